#pragma once
// The opening-stock lines of LoadOpenStock: their field rules, the import
// from a workbook and the post that turns them into roll items under their
// products and one unposted "IP" adjustment batch.
//
// The import keeps row after row (each a saved staging row, its A cell
// marked "Done"); a refused value stops it at that row, the rows before
// staying staged and marked. The post is one unit of work: every new item,
// stock row and adjustment with its batch, or nothing; numbers are taken
// before it. Rows it passes over (a new item number in use, a product gone)
// stay staged.

#include "zarn/ad/PriceListLoads.h"

#include <QDate>

namespace zarn::db {
class Table;
}

namespace zarn::ad {

// Attaches the field and row rules to a LoadOpenStock table (not yet open).
class TLoadOpenStockRules {
public:
    TLoadOpenStockRules(TdmSys &sys, db::Table &staging);

private:
    TdmSys &sys_;
    db::Table &t_;
};

// The sheet's date cell: a date cell's own date, else a date typed in the
// short date format, else today.
QDate OpeningStockSheetDate(const sheets::Sheet &sheet, int row, const QDate &today);

// Reads the active sheet from row 2 into `staging` (open, its rules
// attached) and saves the workbook's "Done" marks, also when a refused
// value stops it (then raised after the save).
OpeningStockImport ImportOpeningStock(TdmSys &sys, db::Table &staging, const QString &path);

// Posts every staged row for `userName`. Lines another program posts
// meanwhile are not posted twice: with none left, no batch is made.
OpeningStockPost PostOpeningStock(TdmSys &sys, const QString &userName);

} // namespace zarn::ad
