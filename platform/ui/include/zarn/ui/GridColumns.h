#pragma once
// Column widths of the item grids that are not dataset grids (a dataset
// grid sizes its own, DataControls.h).

class QTableView;

namespace zarn::ui {

// Widens `column` of `view` to the widest of its shown values (at most
// kWidestShownChars of text) and its title, never narrowing it.
void growColumnToContents(QTableView &view, int column);
// Keeps `view` at least as wide as its shown columns, its frame and its
// scroll bar need, so that none lies hidden behind a sideways scroll.
void widenToColumns(QTableView &view);

} // namespace zarn::ui
