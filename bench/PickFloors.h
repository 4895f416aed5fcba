#pragma once
// Floors the item pick benches share: the details panel's read of an item
// and a plain table showing the rows a pick read.

#include "CInterface.h"

#include <QTableWidget>
#include <vector>

namespace zarn::bench {

// An item's details as the pick's panel reads them.
inline void floorItemDetails(CFloor &c, const QString &item)
{
    c.run("SELECT i.item, i.\"desc\", i.type, i.uofmsales, i.onhand, i.onorder, i.supplylot, i.localrefno, i.binlocation, "
          "i.sortkey, i.sortcolour, i.popup, i.usexl, i.xlpricelst, v.company, g.taxdesc, c.classdesc, s.classdesc, "
          "(SELECT SUM(r.quantity) FROM ipreserve r WHERE r.item = i.item) "
          "FROM (((item i LEFT OUTER JOIN vend v ON v.id = i.vendor) LEFT OUTER JOIN gstrates g ON g.id = i.taxable) "
          "LEFT OUTER JOIN itemclass c ON c.class = i.class) LEFT OUTER JOIN subclass s ON s.subclass = i.subclass "
          "WHERE i.item = ?",
          {item});
}

// The pick's rows in a plain table, its first nine columns.
inline void showRows(QTableWidget &table, const std::vector<QStringList> &rows)
{
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int col = 0; col < 9; ++col)
            table.setItem(r, col, new QTableWidgetItem(rows[size_t(r)].value(col)));
}

} // namespace zarn::bench
