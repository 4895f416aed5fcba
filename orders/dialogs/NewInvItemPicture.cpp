/*
 * Draws small lettered badges for item types and paints them in a view column. An item type is
 * first turned into an index into a fixed table of looks, and the index into a pixmap; the
 * delegate gets its index per row from a function given at creation. An index of -1 runs through
 * all of this as "no picture".
 */
#include "zarn/orders/NewInvItemPicture.h"

#include <QApplication>
#include <QPainter>

namespace zarn::orders {

namespace {

struct Look {
    QColor colour;
    QChar letter;
};

// Product, roll, sample, labour, non-stock, stock item, kit, short end.
const Look kLooks[] = {
    {QColor(0x2e, 0x6d, 0xb4), QLatin1Char('P')}, {QColor(0x8a, 0x5a, 0x20), QLatin1Char('R')},
    {QColor(0x7a, 0x3e, 0x9d), QLatin1Char('S')}, {QColor(0x2f, 0x8f, 0x46), QLatin1Char('L')},
    {QColor(0x60, 0x60, 0x60), QLatin1Char('N')}, {QColor(0xb0, 0x6a, 0x10), QLatin1Char('I')},
    {QColor(0xb4, 0x2e, 0x2e), QLatin1Char('K')}, {QColor(0x8a, 0x5a, 0x20), QLatin1Char('E')},
};

} // namespace

// Types 0 to 6 are their own index; 8 takes the eighth look, index 7. Type 7 and the rest have no
// picture.
int ItemPictureIndex(int itemType)
{
    if (itemType >= 0 && itemType <= 6)
        return itemType;
    return itemType == 8 ? 7 : -1;
}

QPixmap ItemPicture(int index)
{
    // Answers a null pixmap, which the delegate tests for before drawing.
    if (index < 0 || index >= int(std::size(kLooks)))
        return {};
    QPixmap pm(15, 15);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kLooks[index].colour);
    // The half-pixel inset keeps the 14-pixel shape centred in the 15-pixel square.
    p.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 3, 3);
    QFont f = p.font();
    // Sized in pixels, not points, so the letter fits the badge at any screen resolution.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    // The badge was drawn without a pen to have no outline; text needs one again.
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 15, 15), Qt::AlignCenter, QString(kLooks[index].letter));
    return pm;
}

TItemPictureDelegate::TItemPictureDelegate(QObject *parent, std::function<int(int row)> pictureOfRow)
    : QStyledItemDelegate(parent), pictureOfRow_(std::move(pictureOfRow))
{
}

void TItemPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool focused = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus);
    // The base class paint is not called, so the background is filled here and no cell text
    // appears. A selected row without focus keeps the plain background.
    painter->fillRect(option.rect, focused ? option.palette.highlight() : option.palette.base());
    const QPixmap pm = ItemPicture(pictureOfRow_ ? pictureOfRow_(index.row()) : -1);
    if (!pm.isNull())
        painter->drawPixmap(option.rect.left() + 1, option.rect.top() + 2, pm);
}

} // namespace zarn::orders
