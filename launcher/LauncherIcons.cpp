/*
 * Draws the launcher's pictures in code: a lettered, rounded tile for a module, and 18 by 14
 * pictures that stand for the text in a list cell. TPictureDelegate ties the second kind to a
 * view: its chooser turns the cell's display text into a ListPicture, ListPixmap paints that, and
 * the delegate centres it where the text would have been. Pictures are painted afresh on every
 * call and none is kept.
 */
#include "zarn/launcher/LauncherIcons.h"

#include "zarn/base/KvoUtil.h"

#include <QPainter>
#include <QPainterPath>

namespace zarn::launcher {

namespace {

struct Tile {
    const char *code;
    QRgb colour;
};

// By module row: ad ap ar cm rp fa gl ip jc oe pr sd.
constexpr Tile kTiles[] = {
    {"AD", 0x5b6b7d}, {"AP", 0xb5543c}, {"AR", 0x3d8b5a}, {"CM", 0x3f6fb0}, {"RP", 0x7a5aa8}, {"FA", 0x8a8f96},
    {"GL", 0x2f7f86}, {"IP", 0xc08a2e}, {"JC", 0x9c4f7c}, {"OE", 0x2e6e9e}, {"PR", 0x8a8f96}, {"SD", 0x5d8f3a},
};

void drawEnvelope(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawRect(r);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    // For the Message envelope, 10 high with its top at 2.5, the flap's point lies at 2.5 + 6 =
    // 8.5, a little below the middle at 7.5.
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.6);
    flap.lineTo(r.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

} // namespace

QIcon ModuleIcon(int index)
{
    // Clamped, so that a number outside the table still gets a tile: -1 gives AD and 12 gives SD.
    const Tile &t = kTiles[qBound(0, index, int(std::size(kTiles)) - 1)];
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 48);
    // The table's colours carry no alpha; QColor ignores the alpha of a QRgb, so the tile is
    // opaque all the same.
    const QColor base(t.colour);
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2.5, 2.5, 43, 43), 8, 8);
    QFont f = p.font();
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, QString::fromLatin1(t.code));
    return QIcon(pm);
}

QPixmap ListPixmap(ListPicture picture)
{
    QPixmap pm(18, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case ListPicture::Message:
        drawEnvelope(p, QRectF(1.5, 2.5, 15, 10), QColor(0xf3, 0xe6, 0xb5));
        break;
    case ListPicture::DocMessage:
        p.setPen(QPen(QColor(0x55, 0x66, 0x77), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 0.5, 8, 11));
        // Drawn second, so that the envelope covers the lower left corner of the sheet.
        drawEnvelope(p, QRectF(0.5, 4.5, 12, 9), QColor(0xf3, 0xe6, 0xb5));
        break;
    case ListPicture::Complaint: {
        QPainterPath tri;
        tri.moveTo(9, 0.5);
        tri.lineTo(17, 13.5);
        tri.lineTo(1, 13.5);
        tri.closeSubpath();
        p.setPen(QPen(QColor(0xa0, 0x40, 0x20), 1));
        p.setBrush(QColor(0xf0, 0xa0, 0x30));
        p.drawPath(tri);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(9, 5), QPointF(9, 9));
        p.drawPoint(QPointF(9, 11.5));
        break;
    }
    }
    return pm;
}

TPictureDelegate::TPictureDelegate(Chooser choose, QObject *parent)
    : QStyledItemDelegate(parent), choose_(choose)
{
}

void TPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // Cleared after initStyleOption, which fills it from the model; otherwise the style would draw
    // the words under the picture.
    plain.text.clear();
    QStyle *style = plain.widget ? plain.widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    const QPixmap pm = ListPixmap(choose_(index.data(Qt::DisplayRole).toString()));
    const QRect r = QStyle::alignedRect(option.direction, Qt::AlignCenter, pm.size(), option.rect);
    painter->drawPixmap(r, pm);
}

QSize TPictureDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Leaves 3 pixels at each side and 2 above and below the 18 by 14 picture.
    return QSize(24, 18);
}

} // namespace zarn::launcher
