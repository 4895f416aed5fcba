#pragma once
// Column widths of the item grids that are not dataset grids (a dataset
// grid sizes its own, DataControls.h).

class QString;
class QTableView;

namespace zarn::ui {

// Widens `column` of `view` to the widest of its shown values (at most
// kWidestShownChars of text) and its title, never narrowing it.
void growColumnToContents(QTableView &view, int column);
// Keeps `view` at least as wide as its shown columns, its frame and its
// scroll bar need, so that none lies hidden behind a sideways scroll.
void widenToColumns(QTableView &view);

// The characters `table`.`field` stores (its declared size); 0 when the
// schema declares no such text field.
int storedChars(const QString &table, const QString &field);
// Gives `column` of `view` room for `chars` characters of stored text (at
// most kWidestShownChars) within the cell's margins, and never less than
// its title needs.
void setColumnChars(QTableView &view, int column, int chars);
// setColumnChars for the stored width of `table`.`field`, the column's source.
void setColumnStored(QTableView &view, int column, const QString &table, const QString &field);
// For a grid whose `column` takes the room its other columns leave: keeps
// `view` wide enough that the column has the stored width of
// `table`.`field` besides the others as they are now set.
void stretchColumnStored(QTableView &view, int column, const QString &table, const QString &field);
// Gives each column of `view` at least the room its title needs.
void fitColumnTitles(QTableView &view);

} // namespace zarn::ui
