#pragma once
// The plain-text quote F6 puts on the clipboard when no word processor is
// driven: the quote-print rows (the document's top-level lines, or each
// member's for a group) and the text they make.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zarn::orders {

struct TQuotePrintRow {
    QString SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, PHONE;
    QString QUOTE; // the (member) quote's number
    QString AREA;  // its area's description
    QString ITEM, DESC;
    double QTYORDER = 0;
    db::Money PRICE, EXTEND;
};

// The rows of document `number` of `kind`, ordered by QUOTE then line order;
// a quote group gives its members' lines. Every value is bound.
QList<TQuotePrintRow> FillQuotePrint(db::Connection &con, const QString &number, TDocType kind);

// The clipboard text of the rows; empty without rows.
QString QuotePrintText(const QList<TQuotePrintRow> &rows, const QString &docNumber, const QDate &today,
                       const QString &priceFormat, const QString &qtyFormat);

// True when the word-processor setting names our writer ("winword.exe", any case).
bool WordProcIsWriter(const QString &wordProc);

} // namespace zarn::orders
