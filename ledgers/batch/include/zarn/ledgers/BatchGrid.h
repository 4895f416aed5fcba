#pragma once
// The grids of the ledger programs' batch entry windows: columns titled by
// numbered texts, typed into as the cursor reaches a cell, the cursor put on
// a field's column, and text typed in from outside the grid.

#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"

#include <QList>
#include <QString>

namespace zarn::ledgers {

struct TGridColumn {
    QString field;
    int title, width;
};

// How a column's width is read: plain pixels, or pixels of text (scaled with
// the grid's font).
enum class GridWidth { Pixels, Text };

// A grid on `ds` named `name`, its cells edited on a key (a double-click is
// the column's own: Pick, or a flag), never on a click.
ui::DBGrid *EntryGrid(db::DataSet &ds, const QString &name, const QString &caption);
// The grid's columns in order, titled by their numbered texts, each `width`
// plus a margin wide.
void SetGridColumns(ui::DBGrid *grid, db::DataSet &ds, const QList<TGridColumn> &columns,
                    GridWidth width = GridWidth::Pixels);
// Both of the above.
ui::DBGrid *EntryGrid(db::DataSet &ds, const QString &name, const QString &caption, const QList<TGridColumn> &columns,
                      GridWidth width = GridWidth::Pixels);

// The cursor on the column of `field` in the current row (the first when
// none); unchanged when the grid shows no such column.
void ToGridColumn(ui::DBGrid *grid, const QString &field);

// Text typed in from outside: refused with a message when the grid is off;
// else the grid takes the focus and the text goes into its current cell.
// False when the grid is off or refused the text (its message shown).
bool TypeIntoGrid(ui::DBGrid *grid, const QString &text);

} // namespace zarn::ledgers
