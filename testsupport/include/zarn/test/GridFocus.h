#pragma once
// A grid cell found by the field its column shows, and a table of focus
// cases for a command that follows the focus (a window's Pick button): each
// control (a grid's cursor put on a field) given the focus, then the button
// read as the user sees it.

#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>

namespace zarn::test {

// The cell of `field` on the grid's current row; invalid when no column shows it.
inline QModelIndex FieldCell(ui::DBGrid *grid, const char *field)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (const db::Field *f = grid->dataSetModel()->fieldAt(c); f && f->name() == QLatin1String(field))
            return grid->model()->index(std::max(0, grid->currentIndex().row()), c);
    return {};
}

struct FocusCase {
    QWidget *control;
    const char *field; // a grid's column, else null
    bool on;
};

inline void ExpectOnWhereFocused(const QAbstractButton *button, std::initializer_list<FocusCase> cases)
{
    for (const FocusCase &c : cases) {
        c.control->setFocus();
        if (auto *grid = qobject_cast<ui::DBGrid *>(c.control); grid && c.field)
            grid->setCurrentIndex(FieldCell(grid, c.field));
        QApplication::processEvents();
        EXPECT_EQ(button->isEnabled(), c.on) << c.control->objectName().toStdString() << " " << (c.field ? c.field : "");
    }
}

} // namespace zarn::test
