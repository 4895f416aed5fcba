#pragma once
// The one tick every grid draws for a true logical value: the data grid's
// cell delegate and the base kit's grid painting both call it, so that a
// tick looks the same wherever a yes/no column is shown.

#include <QString>
#include <Qt>

class QColor;
class QPainter;
class QRect;
class QStyleOptionViewItem;

namespace zarn::ui {

// Draws a tick in `cell`, sized to its height and vertically centred, in
// `colour`; placed left, right or centred by the column's `alignment`.
void drawTick(QPainter &painter, const QRect &cell, const QColor &colour, Qt::Alignment alignment = Qt::AlignHCenter);
// The colour a tick takes in a cell: the highlighted-text colour in a
// selected cell (so it shows on the highlight), else the text colour.
QColor tickColour(const QStyleOptionViewItem &option);
// A logical cell: its background and focus as the style draws an item, no
// text, then the tick when `ticked`.
void paintTickCell(QPainter &painter, const QStyleOptionViewItem &option, bool ticked);
// What assistive technology reads for a logical cell: a ticked or an empty
// ballot box.
QString tickText(bool ticked);

} // namespace zarn::ui
