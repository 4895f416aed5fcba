/*
 * Paints a boolean item view cell as a tick, or with no mark when false, and offers the same value
 * as a ballot box character. paintTickCell has the style draw the cell without text or check box,
 * then lays drawTick's strokes on top, in the colour that tickColour takes from the selection
 * state.
 */
#include "zarn/ui/TickPaint.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace zarn::ui {

void drawTick(QPainter &painter, const QRect &cell, const QColor &colour, Qt::Alignment alignment)
{
    constexpr int Inset = 3;
    // A 100 by 20 cell gives 20 - 6 = 14. Cells under 12 pixels keep a side of 6 and give up part
    // of the inset.
    const int side = std::max(6, std::min(cell.width(), cell.height()) - 2 * Inset);
    double left = cell.center().x() - side / 2.0;
    if (alignment.testFlag(Qt::AlignLeft))
        left = cell.left() + Inset;
    else if (alignment.testFlag(Qt::AlignRight))
        left = cell.right() - Inset - side;
    const QRectF box(left, cell.center().y() - side / 2.0, side, side);
    QPainterPath tick;
    tick.moveTo(box.left() + side * 0.15, box.top() + side * 0.55);
    tick.lineTo(box.left() + side * 0.40, box.top() + side * 0.80);
    tick.lineTo(box.left() + side * 0.85, box.top() + side * 0.20);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A side of 14 gives a 2 pixel pen; below 10.5 the floor of 1.5 keeps the strokes visible.
    painter.setPen(QPen(colour, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

QColor tickColour(const QStyleOptionViewItem &option)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    return option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
}

void paintTickCell(QPainter &painter, const QStyleOptionViewItem &option, bool ticked)
{
    QStyleOptionViewItem cell = option;
    cell.text.clear();
    // With this feature left on, the style would draw its own check box beside the tick.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *view = cell.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, &painter, view);
    if (ticked)
        drawTick(painter, cell.rect, tickColour(cell), cell.displayAlignment);
}

QString tickText(bool ticked)
{
    return QString(QChar(ticked ? 0x2611 : 0x2610));
}

} // namespace zarn::ui
