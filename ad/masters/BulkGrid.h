#pragma once
// Small pieces the bulk item windows share: read-only grids of text rows
// with a tick column, the vendor look-up of a typed ID, and the way a
// window shows itself.

#include "zarn/db/Connection.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

namespace zarn::ad::bulk {

// A read-only grid with `titles`, whole rows selected.
QTableWidget *makeGrid(const QStringList &titles, QWidget *parent);
// Replaces the rows; the column `tickColumn` (-1 none) shows a tick box.
void fillGrid(QTableWidget *grid, const QList<QStringList> &rows, int tickColumn = -1);
void setTick(QTableWidget *grid, int row, int column, bool ticked);
bool ticked(const QTableWidget *grid, int row, int column);

// A typed vendor ID trimmed, upper-cased and right-justified in 6; raises
// 6006 (29) when not on file and, when `refuseInactive`, 6564 when inactive.
// `company` receives the vendor's name.
QString checkVendor(db::Connection &con, const QString &typed, bool refuseInactive, QString *company = nullptr);

// A child window centred in the main window's free area (a plain window
// without one).
void showChild(QWidget *form);

} // namespace zarn::ad::bulk
