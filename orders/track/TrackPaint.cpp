#include "zarn/orders/TrackLayout.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

namespace zarn::orders {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kAqua(0, 255, 255);

// Letters are placed by their top-left corner, as text is written on a bitmap.
void letterAt(QPainter &p, int x, int y, QChar letter)
{
    // Text needs the fonts of a graphical program; a command-line one (the
    // dataset command) draws the lines alone.
    if (letter.isNull() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QRect box(x, y, 40, 40);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString(letter));
}

QFont letterFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

void drawSegments(QPainter &p, const TTrackLayout &layout, int jointRise)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        p.setFont(letterFont());
    for (const TTrackSegment &s : layout.Segments) {
        p.setPen(QPen(kSilver, 1, Qt::SolidLine));
        p.drawLine(s.X1, s.Y1, s.X2, s.Y2);
        p.setPen(Qt::black);
        letterAt(p, s.LabelX, s.LabelY, s.Letter);
        letterAt(p, s.X1 - 5, s.Y1 - jointRise, s.JointLetter);
    }
}

// Qt's angles run counter-clockwise from three o'clock; headings clockwise
// from twelve.
int qtAngle(int heading)
{
    return 90 - heading;
}

int normalised(int degrees)
{
    return ((degrees % 360) + 360) % 360;
}

} // namespace

QImage TrackInteriorMark()
{
    QImage img(9, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A short shaft and a head pointing into the room.
    p.setPen(QPen(Qt::blue, 1));
    p.drawLine(4, 0, 4, 12);
    p.drawLine(3, 0, 5, 0);
    p.setBrush(Qt::blue);
    p.drawPolygon(QPolygon({QPoint(0, 12), QPoint(8, 12), QPoint(4, 19)}));
    return img;
}

void PaintTrackLayout(QPainter &p, const TTrackLayout &layout, const TTrackLayout::TPending *pending)
{
    const QRect all(0, 0, p.device()->width(), p.device()->height());
    p.fillRect(all, Qt::white);
    if (layout.StartPlaced) {
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        p.drawEllipse(layout.Current, 2, 2);
        p.setBrush(Qt::NoBrush);
    }
    drawSegments(p, layout, 5);
    if (!pending || !pending->Valid)
        return;
    p.setPen(QPen(kSilver, 1, Qt::DashLine));
    p.drawLine(layout.Current, pending->End);
    if (std::abs(pending->Turn) >= 179)
        return;
    // The turn: from the way back to the new way, counter-clockwise for a
    // turn to the right, the other way round otherwise.
    const int back = qtAngle(layout.Heading - 180), ahead = qtAngle(layout.Heading + pending->Turn);
    const int start = pending->Turn > 0 ? back : ahead;
    const int span = pending->Turn > 0 ? normalised(ahead - back) : normalised(back - ahead);
    p.setPen(QPen(Qt::blue, 1, Qt::SolidLine));
    p.drawArc(QRect(layout.Current.x() - 25, layout.Current.y() - 25, 50, 50), start * 16, span * 16);
}

QImage TrackLayoutPicture(const TTrackLayout &layout, int width, int height)
{
    QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawSegments(p, layout, 7);
    if (layout.InteriorPlaced)
        p.drawImage(layout.Interior, TrackInteriorMark());
    return img;
}

void PaintTrackTemplate(QPainter &p, const QList<TTemplateSegment> &segments, int current)
{
    p.fillRect(QRect(0, 0, p.device()->width(), p.device()->height()), Qt::white);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        p.setFont(letterFont());
    for (int i = 0; i < segments.size(); ++i) {
        const TTemplateSegment &s = segments.at(i);
        const QColor colour = i == current ? kAqua : QColor(Qt::black);
        p.setPen(QPen(colour, 1, s.PenStyle == 1 ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(s.X1, s.Y1, s.X2, s.Y2);
        p.setPen(colour);
        letterAt(p, s.MidX - 5, s.MidY - 6, s.Letter);
    }
}

QImage TrackTemplateThumbnail(int templateNo)
{
    QImage img(200, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shape of the 406 x 182 picture, shrunk to fit.
    const double sx = 200.0 / 406.0, sy = 80.0 / 182.0;
    for (const TTemplateSegment &s : TTrackTemplateCalc::BuildTemplate(templateNo)) {
        QPen pen(s.PenStyle == 1 ? QColor(Qt::gray) : QColor(Qt::black), s.PenStyle == 1 ? 1 : 2,
                 s.PenStyle == 1 ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(QPointF(s.X1 * sx, s.Y1 * sy), QPointF(s.X2 * sx, s.Y2 * sy));
    }
    return img;
}

} // namespace zarn::orders
