#pragma once
// Small pieces the bulk item windows share: read-only grids of text rows
// with a tick column, the vendor look-up of a typed ID, and the way a
// window shows itself.

#include "zarn/db/Connection.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <functional>

namespace zarn::ad::bulk {

// A read-only grid with `titles`, whole rows selected; in a group box it is
// named by the box's title.
QTableWidget *makeGrid(const QStringList &titles, QWidget *parent);
// Gives each column of `grid` room for `chars[c]` characters of stored text
// (0 leaves it as it is; a tick column takes 1 and so its title) and its
// title, and keeps the grid wide enough for them all, a stretched one too.
void fitColumns(QTableWidget *grid, const QList<int> &chars);
// Replaces the rows; the column `tickColumn` (-1 none) shows a tick box.
void fillGrid(QTableWidget *grid, const QList<QStringList> &rows, int tickColumn = -1);
void setTick(QTableWidget *grid, int row, int column, bool ticked);
bool ticked(const QTableWidget *grid, int row, int column);
// The picture of item type `type` in a cell (its name as the tip); none for
// a type outside 0 to 8.
void setTypePicture(QTableWidget *grid, int row, int column, int type);
// Ticks or unticks items[row] in `ticked`; nothing outside the rows.
void toggle(QStringList &ticked, const QStringList &items, int row);
// Shows in `column` which of `items` are in `ticked`.
void showTicks(QTableWidget *grid, int column, const QStringList &items, const QStringList &ticked);

// A typed vendor ID trimmed, upper-cased and right-justified in 6; raises
// 6006 (29) when not on file and, when `refuseInactive`, 6564 when inactive.
// `company` receives the vendor's name.
QString checkVendor(db::Connection &con, const QString &typed, bool refuseInactive, QString *company = nullptr);

// Runs `action` when `key` is pressed in `widget` (the key goes no further).
void onKey(QWidget *widget, int key, std::function<void()> action);

// A child window centred in the main window's free area (a plain window
// without one).
void showChild(QWidget *form);

} // namespace zarn::ad::bulk
