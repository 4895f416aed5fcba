/*
 * Draws small pictures for item types and states, and shows them in trees, grids and a legend. The
 * item, kind and overlay pictures go through one pixmap cache, while the folder is drawn directly.
 * A full item picture is the kind picture with the overlay painted on top, each part cached in its
 * own right. The grid helper and the legend use these same functions, so a type looks alike in
 * both.
 */
#include "zarn/orders/ItemPictures.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/ui/DataControls.h"

#include <QIcon>
#include <QPainter>
#include <QPixmapCache>
#include <QPainterPath>
#include <QPalette>
#include <cmath>

namespace zarn::orders {

namespace {

struct Kind {
    QColor colour;
    QChar letter;
};

Kind kindOf(int code)
{
    switch (code) {
    case 0: return {QColor(0x2e, 0x7d, 0x32), u'P'}; // product
    case 1: return {QColor(0x15, 0x65, 0xc0), u'R'}; // roll stock
    case 2: return {QColor(0x8e, 0x24, 0xaa), u'S'}; // sample
    case 3: return {QColor(0xef, 0x6c, 0x00), u'L'}; // labour
    case 4: return {QColor(0x00, 0x83, 0x8f), u'N'}; // non-inventory
    case 5: return {QColor(0x5d, 0x40, 0x37), u'I'}; // stock item
    case 6: return {QColor(0x37, 0x47, 0x4f), u'K'}; // kit
    case 7: return {QColor(0x75, 0x75, 0x75), u'E'}; // expense
    case 8: return {QColor(0x43, 0x9d, 0xb9), u'T'}; // short end
    // The null letter marks an unknown code, for which drawKindPicture gives the folder instead of
    // a lettered tile.
    default: return {QColor(0xc9, 0xa2, 0x27), QChar()};
    }
}

// A picture drawn once for its key and the font it is drawn in: a grid
// paints one per row it shows, each time it paints.
template <class Draw>
QPixmap remembered(const QString &name, Draw &&draw)
{
    // The name must hold every value the drawing depends on, or one picture would be returned for
    // another. The slashes keep the numbers apart: code 1 with overlay 12 differs from code 11
    // with overlay 2.
    const QString key = name + QFont().key();
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = draw();
    QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace

QPixmap FolderPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x9c, 0x7a, 0x16));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    // At size 16 the body starts at y 4.8 and the tab runs from 2.88 to 5.12, so the two overlap
    // and read as one shape.
    p.drawRect(QRectF(1, size * 0.3, size - 2, size * 0.6));
    p.drawRect(QRectF(1, size * 0.18, size * 0.45, size * 0.14));
    return pm;
}

static QPixmap drawKindPicture(int code, int size)
{
    const Kind k = kindOf(code);
    if (k.letter.isNull())
        return FolderPicture(size);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(k.colour.darker(140));
    p.setBrush(k.colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 2, 2);
    QFont f = p.font();
    // The letter is scaled with the tile, 11 pixels high at size 16. The size must stay above 5,
    // as a font needs a positive pixel size.
    f.setPixelSize(size - 5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(k.letter));
    return pm;
}

static QPixmap drawOverlayPicture(int overlay, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark fills the lower right corner so that the kind's letter stays readable: at size 16
    // it runs from 7.2 to 15.5 both ways.
    const QRectF corner(size * 0.45, size * 0.45, size * 0.55 - 0.5, size * 0.55 - 0.5);
    switch (overlay) {
    case ovDiscontinued:
        p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), 2));
        p.drawLine(corner.topLeft(), corner.bottomRight());
        p.drawLine(corner.topRight(), corner.bottomLeft());
        break;
    case ovZeroOnHand:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(corner);
        p.drawLine(QPointF(corner.left() + 1, corner.center().y()), QPointF(corner.right() - 1, corner.center().y()));
        break;
    case ovOnSpecial: {
        p.setPen(QColor(0xb2, 0x6a, 0x00));
        p.setBrush(QColor(0xff, 0xd5, 0x4f));
        QPainterPath star;
        const QPointF c = corner.center();
        const double r = corner.width() / 2;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting at the top, with outer and inner radius taking
            // turns. The sine is subtracted because y grows downwards.
            const double a = M_PI / 2 + i * M_PI / 5;
            const double rr = i % 2 ? r * 0.45 : r;
            const QPointF pt(c.x() + rr * std::cos(a), c.y() - rr * std::sin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
        break;
    }
    default:
        break;
    }
    return pm;
}

QPixmap ItemKindPicture(int code, int size)
{
    return remembered(QStringLiteral("zarn-kind/%1/%2/").arg(code).arg(size), [&] { return drawKindPicture(code, size); });
}

QPixmap ItemOverlayPicture(int overlay, int size)
{
    return remembered(QStringLiteral("zarn-overlay/%1/%2/").arg(overlay).arg(size),
                      [&] { return drawOverlayPicture(overlay, size); });
}

QPixmap ItemPicture(int code, int overlay, int size)
{
    return remembered(QStringLiteral("zarn-item/%1/%2/%3/").arg(code).arg(overlay).arg(size), [&] {
        QPixmap pm = ItemKindPicture(code, size);
        if (overlay != ovNone) {
            // Painting detaches this pixmap from the cached kind picture, which therefore stays
            // without the overlay.
            QPainter p(&pm);
            p.drawPixmap(0, 0, ItemOverlayPicture(overlay, size));
        }
        return pm;
    });
}

TItemLegend::TItemLegend(QList<TLegendEntry> entries, QWidget *parent) : QWidget(parent), entries_(std::move(entries))
{
    setMinimumHeight(sizeHint().height());
}

QSize TItemLegend::sizeHint() const
{
    // Six lines of 16 pixels with a margin of 2 above and below make 100.
    return {260, 2 + 6 * 16 + 2};
}

void TItemLegend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    for (int i = 0; i < entries_.size(); ++i) {
        const TLegendEntry &e = entries_.at(i);
        // Entries fill the left column first. Entry 7 goes to the right column at y = 2 + 1 * 16 =
        // 18.
        const int x = i < 6 ? 2 : width() / 2;
        const int y = 2 + (i % 6) * 16;
        p.drawPixmap(x, y, e.typeCode >= 0 ? ItemKindPicture(e.typeCode, 16) : ItemOverlayPicture(e.overlay, 16));
        p.drawText(QRect(x + 18, y, width() / 2 - 20, 16), Qt::AlignVCenter | Qt::AlignLeft, e.text);
    }
}

// The grid must already have its model; without one only the field's title and text are blanked.
void ShowItemTypePictures(ui::DBGrid &grid, db::DataSet &ds, const QString &typeField, int size)
{
    db::Field &type = ds.fieldByName(typeField);
    type.displayLabel = QStringLiteral(" "); // a picture column, no title
    type.onGetText = [](const db::Field &) { return QString(); };
    ui::DataSetModel *model = grid.dataSetModel();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c) == &type)
            grid.setColumnWidth(c, size + 12);
    grid.setIconSize(QSize(size, size));
    // The field name and size are captured by value because the model calls this long after the
    // function has returned. The column is found by name at each call, so it may be moved.
    model->cellDecoration = [typeField, size](const ui::DataSetModel &m, int row, int column) -> QVariant {
        const db::Field *f = m.fieldAt(column);
        if (!f || f->name().compare(typeField, Qt::CaseInsensitive) != 0)
            return {};
        const QVariant v = m.valueAt(row, column);
        if (v.isNull() || v.toInt() < 0 || v.toInt() > itKit)
            return {};
        return QIcon(ItemPicture(v.toInt(), ovNone, size));
    };
}

} // namespace zarn::orders
