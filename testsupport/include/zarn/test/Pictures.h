#pragma once
// What a window's picture shows, read back for a test: the cells a table
// shows within its viewport, the items an open menu offers, and how many
// pixels of an area are drawn in about a colour (text on a plain ground).

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QStringList>
#include <QTableView>
#include <cstdlib>

namespace zarn::test {

// Whether the cell is in the picture of a shown `view`: not hidden, not
// scrolled out of its viewport.
inline bool cellShown(const QTableView &view, int row, int column)
{
    const QAbstractItemModel *model = view.model();
    return model && view.isVisible() && !view.isRowHidden(row) && !view.isColumnHidden(column)
        && view.viewport()->rect().intersects(view.visualRect(model->index(row, column)));
}

// The names of the controls Tab reaches in `w`, in the order it reaches them.
inline QStringList tabOrder(QWidget &w)
{
    QStringList names;
    for (QWidget *at = w.nextInFocusChain(); at && at != &w; at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().isEmpty())
            names << at->objectName();
    return names;
}

// The display texts of the cells `view` shows, row by row.
inline QStringList shownCells(const QTableView &view)
{
    QStringList out;
    if (const QAbstractItemModel *model = view.model())
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (cellShown(view, r, c))
                    out << model->index(r, c).data().toString();
    return out;
}

// The display texts of a list view's rows, first to last, as its model
// gives them to be drawn.
inline QStringList rowTexts(const QAbstractItemView &view)
{
    QStringList out;
    if (const QAbstractItemModel *model = view.model())
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toString();
    return out;
}

// The captions of the open menu's visible, enabled items, '&' left out;
// nothing when the menu is not open.
inline QStringList enabledItems(const QMenu &menu)
{
    QStringList out;
    if (!menu.isVisible())
        return out;
    for (const QAction *a : menu.actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator())
            out << QString(a->text()).remove(QLatin1Char('&'));
    return out;
}

// Pixels of `area` (the whole image when empty) within `tolerance` of
// `colour`, summed over red, green and blue: smoothed edges of text count
// when the tolerance is wide enough.
inline int pixelsNear(const QImage &image, const QColor &colour, QRect area = {}, int tolerance = 240)
{
    area = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                         + std::abs(c.blue() - colour.blue())
                     < tolerance
                 ? 1
                 : 0;
        }
    return n;
}

// The part of `child` a picture of `window` (its grab()) shows: where it
// lies, cut to its parents (a scroll area's viewport shows part of a page).
inline QRect areaIn(const QWidget &window, const QWidget &child)
{
    QRect area(child.mapTo(&window, QPoint()), child.size());
    for (const QWidget *w = child.parentWidget(); w && w != &window; w = w->parentWidget())
        area &= QRect(w->mapTo(&window, QPoint()), w->size());
    return area;
}

} // namespace zarn::test
