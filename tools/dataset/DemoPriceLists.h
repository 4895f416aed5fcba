#pragma once
// The spreadsheet loads' demo: the real descriptions of Tasman Carpet Mills'
// products prepared, and beside the dataset its price list
// (demo-pricelist.xlsx: five of its six products, one new product, the
// sixth left out to be offered for discontinuation) and an opening-stock
// sheet (demo-openingstock.xlsx: two rolls of its carpets).

#include "zarn/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zarn::tools {

inline constexpr const char *kDemoPriceListFile = "demo-pricelist.xlsx";
inline constexpr const char *kDemoOpeningStockFile = "demo-openingstock.xlsx";

// A one-sheet workbook of `rows` from row 1, column A: a QString cell holds
// text, a number a number, a QDate a date; a null value leaves the cell
// empty.
void WriteLoadWorkbook(const QString &path, const QString &sheetName, const QList<QVariantList> &rows);

void AddDemoPriceLists(db::Connection &con, const QString &folder, const QDate &today);

} // namespace zarn::tools
