/*
 * Turns typed lengths and turns into a drawn track, works out the sides of ready-made shapes, and
 * stores the result per cut. A free design goes through Pending, which computes the next segment
 * without changing anything, and Accept, which appends it and moves the current point and heading
 * on. A template goes through Start, then Check and Save for each typed side, and Save adds the
 * sides that follow from earlier ones. Both count lengths in millimetres and positive turns
 * clockwise, while drawings use pixels with y growing downwards.
 */
#include "zarn/orders/TrackLayout.h"

#include "zarn/db/Transaction.h"

#include <QBuffer>

#include <QtMath>
#include <cmath>

namespace zarn::orders {

int MidValue(int a, int b)
{
    return qMin(a, b) + (qMax(a, b) - qMin(a, b)) / 2;
}

// Gives the millimetres one pixel stands for. An index outside 0 to 3 falls back to 10, so
// TrackEndPoint gets a usable divisor.
int TrackScaleMM(int scaleIndex)
{
    static const int mm[] = {10, 20, 50, 100};
    return scaleIndex >= 0 && scaleIndex < 4 ? mm[scaleIndex] : 10;
}

int TrackPixelOffset(double offset)
{
    // Four decimals first, so that 0.49999999 from sin(30) counts as the half it is.
    const double atFour = std::round(offset * 10000.0) / 10000.0;
    // A side of 49 pixels at 30 degrees gives 24.5 and so 24, while 51 pixels give 25.5 and so 26.
    return int(std::nearbyint(atFour)); // the default rounding mode rounds halves to even
}

// Heading 0 points up and 90 to the right, so x takes the sine and y subtracts the cosine. From
// heading 0, a turn of 90 and 500 mm at scale 10 move the point 50 pixels right.
QPoint TrackEndPoint(QPoint from, int heading, int turn, int lengthMM, int scaleMM)
{
    // Integer division: 505 mm at scale 10 is drawn as 50 pixels. A scale of zero or less leaves
    // the point where it is.
    const int pixels = scaleMM > 0 ? lengthMM / scaleMM : 0;
    const double h = qDegreesToRadians(double(heading + turn));
    return {from.x() + TrackPixelOffset(pixels * std::sin(h)), from.y() - TrackPixelOffset(pixels * std::cos(h))};
}

int TrackInsideAngle(int turn)
{
    return 180 - std::abs(turn);
}

QString TrackSegmentLine(QChar letter, const QString &typedLength)
{
    return QString(letter) + QStringLiteral(" : ") + typedLength + QStringLiteral(" mm");
}

QString TrackJointLine(QChar jointLetter, int insideAngle)
{
    return QString(jointLetter) + QStringLiteral(" : ") + QString::number(insideAngle) + QStringLiteral(" \u00B0");
}

// An empty text, 12.5 or a number too big for an int gives no value rather than 0, so callers can
// tell a typed 0 from a bad entry.
std::optional<int> TrackWholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool TrackSettingsValid(const QString &width, const QString &height, const QString &length)
{
    const auto w = TrackWholeNumber(width), h = TrackWholeNumber(height), l = TrackWholeNumber(length);
    return w && h && l && *w >= 1 && *w <= 250 && *h >= 1 && *h <= 250 && *l != 0;
}

// ---- the designer's layout -------------------------------------------------------

void TTrackLayout::Start(int cutLengthMM, int scaleMM)
{
    *this = TTrackLayout();
    CutLength = cutLengthMM;
    ScaleMM = scaleMM;
}

TTrackLayout::TPending TTrackLayout::Pending(const QString &length, const QString &turn) const
{
    TPending p;
    const auto l = TrackWholeNumber(length), t = TrackWholeNumber(turn);
    // A segment is at least a millimetre long: a negative one would give
    // length back to the cut.
    if (!l || !t || *l < 1 || *t < -180 || *t > 180)
        return p;
    p.Valid = true;
    p.Length = *l;
    p.Turn = *t;
    // This may go below zero: with a cut of 3000, 1000 used and 2500 typed it is -500, so Valid is
    // true but CanSave false.
    p.Remaining = CutLength - UsedLength - *l;
    p.CanSave = p.Remaining >= 0;
    p.End = TrackEndPoint(Current, Heading, *t, *l, ScaleMM);
    return p;
}

// Tests Valid alone, so a caller that must stay within the cut looks at CanSave first. Unusable
// input changes nothing and still returns the current Complete().
bool TTrackLayout::Accept(const QString &length, const QString &turn)
{
    const TPending p = Pending(length, turn);
    if (!p.Valid)
        return Complete();
    TTrackSegment s;
    s.X1 = Current.x();
    s.Y1 = Current.y();
    s.X2 = p.End.x();
    s.Y2 = p.End.y();
    s.LabelX = MidValue(s.X1, s.X2) - 5;
    s.LabelY = MidValue(s.Y1, s.Y2) - 5;
    const int n = int(Segments.size());
    // The first segment has no joint behind it, so its turn just sets the direction. For 500 mm,
    // then 300 mm at a turn of 90, Sizes holds A with 500, a with an inside angle of 90, then B
    // with 300.
    if (n > 0) {
        s.JointLetter = QChar(96 + n);
        Sizes << TrackJointLine(s.JointLetter, TrackInsideAngle(p.Turn));
    }
    s.Letter = QChar(65 + n);
    Sizes << TrackSegmentLine(s.Letter, length);
    UsedLength += p.Length;
    Segments << s;
    Heading += p.Turn;
    Current = p.End;
    return Complete();
}

// Current and Interior move along with the segments, so the next segment still joins the last one
// and the mark keeps its place in the drawing.
void TTrackLayout::Shift(int dx, int dy)
{
    Current += QPoint(dx, dy);
    Interior += QPoint(dx, dy);
    for (TTrackSegment &s : Segments) {
        s.X1 += dx;
        s.X2 += dx;
        s.LabelX += dx;
        s.Y1 += dy;
        s.Y2 += dy;
        s.LabelY += dy;
    }
}

// ---- templates -------------------------------------------------------------------

namespace {

struct TShapeLine {
    char letter;
    int x1, y1, x2, y2;
};

// List order is entry order, and Y comes first because later bounds and angles need the depth.
// Check, FilledValue and TurnOf go by these letters, so a change here must be carried into them. A
// number outside 1 to 10 gives an empty list.
const QList<TShapeLine> &shape(int templateNo)
{
    static const QList<TShapeLine> shapes[10] = {
        {{'A', 20, 150, 20, 20}, {'B', 20, 20, 350, 20}},
        {{'Y', 200, 57, 200, 107}, {'A', 50, 107, 100, 57}, {'B', 100, 57, 300, 57}, {'C', 300, 57, 350, 107}},
        {{'Y', 200, 57, 200, 107},
         {'A', 10, 107, 50, 107},
         {'B', 50, 107, 100, 57},
         {'C', 100, 57, 300, 57},
         {'D', 300, 57, 350, 107},
         {'E', 350, 107, 390, 107}},
        {{'Y', 200, 32, 200, 132},
         {'A', 50, 132, 50, 82},
         {'B', 50, 82, 100, 32},
         {'C', 100, 32, 300, 32},
         {'D', 300, 32, 350, 82},
         {'E', 350, 82, 350, 132}},
        {{'A', 50, 132, 50, 32}, {'B', 50, 32, 350, 32}, {'C', 350, 32, 350, 132}},
        {{'A', 10, 132, 50, 132},
         {'B', 50, 132, 50, 32},
         {'C', 50, 32, 350, 32},
         {'D', 350, 32, 350, 132},
         {'E', 350, 132, 390, 132}},
        {{'Y', 200, 32, 200, 132},
         {'A', 20, 132, 50, 132},
         {'B', 50, 132, 50, 82},
         {'C', 50, 82, 100, 32},
         {'D', 100, 32, 300, 32},
         {'E', 300, 32, 350, 82},
         {'F', 350, 82, 350, 132},
         {'G', 350, 132, 380, 132}},
        {{'A', 20, 20, 350, 20}, {'B', 350, 20, 350, 150}},
        {{'A', 20, 20, 20, 150}, {'B', 20, 150, 350, 150}},
        {{'A', 20, 150, 350, 150}, {'B', 350, 150, 350, 20}},
    };
    static const QList<TShapeLine> none;
    return templateNo >= 1 && templateNo <= 10 ? shapes[templateNo - 1] : none;
}

// The angle of a slanted side of length L over the depth, in whole degrees.
int slantAngle(int depth, int length)
{
    if (length == 0)
        return 0;
    // The side is the hypotenuse, so a depth of 50 over a length of 100 gives 30 degrees. The
    // bounds keep asin defined when the side is shorter than the depth.
    const double ratio = qBound(-1.0, double(depth) / length, 1.0);
    return int(std::nearbyint(qRadiansToDegrees(std::asin(ratio))));
}

} // namespace

QList<TTemplateSegment> TTrackTemplateCalc::BuildTemplate(int templateNo)
{
    QList<TTemplateSegment> out;
    for (const TShapeLine &l : shape(templateNo)) {
        TTemplateSegment s;
        s.X1 = l.x1;
        s.Y1 = l.y1;
        s.X2 = l.x2;
        s.Y2 = l.y2;
        s.MidX = MidValue(l.x1, l.x2);
        s.MidY = MidValue(l.y1, l.y2);
        s.Letter = QLatin1Char(l.letter);
        s.PenStyle = l.letter == 'Y' ? 1 : 0;
        out << s;
    }
    return out;
}

void TTrackTemplateCalc::Start(int templateNo)
{
    // Kept aside because the next statement replaces the whole object, clearing what an earlier
    // template left behind.
    const int avail = Avail;
    *this = TTrackTemplateCalc(avail);
    Template = templateNo;
    Segments = BuildTemplate(templateNo);
}

QChar TTrackTemplateCalc::Letter() const
{
    return Index < Segments.size() ? Segments.at(Index).Letter : QChar();
}

// Depends on earlier entries: in templates 4 and 7 TurnOf has already taken the upright side off
// Depth, so a depth of 150 and an upright of 50 need a slanted side of at least 100.
int TTrackTemplateCalc::LowerBound() const
{
    if (IsDepthEntry())
        return 0;
    const char l = Letter().toLatin1();
    // The slanted side must reach the depth; a side is never shorter than 1.
    if ((Template == 2 && l == 'A') || (Template == 3 && l == 'B') || (Template == 4 && l == 'B') ||
        (Template == 7 && l == 'C'))
        return qMax(1, Depth);
    return 1;
}

// Tries a text without saving it. No Remaining means the text cannot be used; a negative one means
// the number is sound but too long.
TTrackTemplateCalc::TCheck TTrackTemplateCalc::Check(const QString &text) const
{
    TCheck c;
    const auto v = TrackWholeNumber(text);
    if (!HasEntry() || !v || *v < LowerBound())
        return c;
    if (IsDepthEntry()) {
        if (*v >= Avail)
            return c;
        c.CanSave = true;
        c.Remaining = Avail;
        return c;
    }
    const int u = Avail - Used, V = *v;
    const char l = Letter().toLatin1();
    int rest = u - V;
    // The mirror sides still to come are counted in advance.
    switch (Template) {
    case 2:
        if (l == 'A')
            rest = u - 2 * V;
        else if (l == 'B')
            rest = u - V - M1;
        break;
    case 3:
        if (l == 'B')
            rest = u - 2 * V;
        else if (l == 'C')
            rest = u - V - M1;
        break;
    case 4:
        // With 1000 available, A = 100 leaves 800, as E will repeat it. B = 200 then leaves 900 -
        // 400 - 100 = 400, which FilledValue gives to C.
        if (l == 'A')
            rest = u - 2 * V;
        else if (l == 'B')
            rest = u - 2 * V - M1;
        else if (l == 'C')
            rest = u - V - M1 - M2;
        break;
    case 7:
        if (l == 'B')
            rest = u - 2 * V;
        else if (l == 'C')
            rest = u - 2 * V - M1;
        else if (l == 'D')
            rest = u - V - M1 - M2;
        break;
    default: break;
    }
    c.Remaining = rest;
    c.CanSave = rest >= 0;
    return c;
}

// Gives the length of a side that earlier entries settle, or nothing if it has to be typed. It
// relies on Used, M1 and M2, so the side before must be saved first.
std::optional<int> TTrackTemplateCalc::FilledValue() const
{
    if (!HasEntry())
        return std::nullopt;
    const char l = Letter().toLatin1();
    const int rest = Avail - Used;
    switch (Template) {
    case 1:
    case 8:
    case 9:
    case 10:
        if (l == 'B')
            return rest;
        break;
    case 2:
        if (l == 'B')
            return rest - M1;
        if (l == 'C')
            return M1;
        break;
    case 3:
        if (l == 'D')
            return M1;
        if (l == 'E')
            return rest;
        break;
    case 4:
        if (l == 'C')
            return rest - M1 - M2;
        if (l == 'D')
            return M2;
        if (l == 'E')
            return M1;
        break;
    case 5:
        if (l == 'C')
            return rest;
        break;
    case 6:
        if (l == 'E')
            return rest;
        break;
    case 7:
        if (l == 'E')
            return M2;
        if (l == 'F')
            return M1;
        if (l == 'G')
            return rest;
        break;
    default: break;
    }
    return std::nullopt;
}

// Besides giving the turn into a side, this records M1, M2, Phi and R for the sides that mirror
// it. It also reduces Depth, so call it once per side and in order. The turns expect a track
// heading right: in template 1, -90 sends A up and 90 brings B back to the right.
int TTrackTemplateCalc::TurnOf(QChar letter, int v)
{
    const char l = letter.toLatin1();
    switch (Template) {
    case 1: return l == 'A' ? -90 : 90;
    case 2:
        if (l == 'A') {
            Phi = slantAngle(Depth, v);
            M1 = v;
            return -Phi;
        }
        return Phi;
    case 3:
        if (l == 'A')
            return 0;
        if (l == 'B') {
            Phi = slantAngle(Depth, v);
            M1 = v;
            return -Phi;
        }
        return l == 'E' ? -Phi : Phi;
    case 4:
        if (l == 'A') {
            // The slanted side covers what the upright leaves of the depth. Depth 150, A = 50 and
            // B = 200 give Phi 30 and R 60, so the headings run 0, 60, 90, 120, 180.
            Depth -= v;
            M1 = v;
            return -90;
        }
        if (l == 'B') {
            Phi = slantAngle(Depth, v);
            R = 90 - Phi;
            M2 = v;
            return R;
        }
        return l == 'E' ? R : Phi;
    case 5: return l == 'A' ? -90 : 90;
    case 6:
        if (l == 'A')
            return 0;
        return l == 'B' || l == 'E' ? -90 : 90;
    case 7:
        switch (l) {
        case 'A': return 0;
        case 'B':
            Depth -= v;
            M1 = v;
            return -90;
        case 'C':
            Phi = slantAngle(Depth, v);
            R = 90 - Phi;
            M2 = v;
            return R;
        case 'D':
        case 'E': return Phi;
        case 'F': return R;
        default: return -90;
        }
    case 8: return l == 'A' ? 0 : 90;
    case 9: return l == 'A' ? 90 : -90;
    case 10: return l == 'A' ? 0 : -90;
    default: return 0;
    }
}

void TTrackTemplateCalc::SaveOne(int v)
{
    // The depth is a measure and not a piece of track, so it adds no step and uses no length.
    if (IsDepthEntry()) {
        Depth = v;
    } else {
        const int turn = TurnOf(Letter(), v);
        Steps << TTrackStep{v, turn};
        Used += v;
    }
    ++Index;
}

void TTrackTemplateCalc::Save(int v)
{
    if (!HasEntry())
        return;
    SaveOne(v);
    // Each pass moves Index on, so this ends at the next side to be typed or after the last. In
    // template 2, with 1000 available, A = 200 brings B = 600 and C = 200.
    while (const auto filled = FilledValue())
        SaveOne(*filled);
}

// ---- stored layouts -----------------------------------------------------------------

void StoreTrackLayout(db::Connection &con, const QString &docNumber, const QString &docType, int cutID,
                      const TTrackLayout &layout, int width, int height)
{
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    TrackLayoutPicture(layout, width, height).save(&out, "PNG");
    const db::Params key{{QStringLiteral("Cut"), double(cutID)}};
    db::Transaction tx(con);
    // One layout per cut: one left behind under another document would
    // block the key.
    con.execute(QStringLiteral("DELETE FROM tracks WHERE CutID = :Cut"), key);
    con.execute(QStringLiteral("INSERT INTO tracks (OENUMBER, OEDT, CutID, BLOB, SIZES, LENGTH) "
                               "VALUES (:Number, :Type, :Cut, :Picture, :Sizes, :Length)"),
                {{QStringLiteral("Number"), docNumber},
                 {QStringLiteral("Type"), docType},
                 {QStringLiteral("Cut"), double(cutID)},
                 {QStringLiteral("Picture"), png},
                 {QStringLiteral("Sizes"), layout.Sizes.join(QLatin1Char('\n'))},
                 {QStringLiteral("Length"), layout.CutLength}});
    // The cut's own number serves as its track number. Sharing the transaction keeps the cut's
    // link and the stored row in step.
    con.execute(QStringLiteral("UPDATE ItemCuts SET TrackID = :Track WHERE CutID = :Cut"),
                {{QStringLiteral("Track"), cutID}, {QStringLiteral("Cut"), double(cutID)}});
    tx.commit();
}

// Rows are found by cut, so the TrackID in ItemCuts stays right and just the owning document
// changes. A cut without a stored layout matches no row.
void MoveTrackLayouts(db::Connection &con, const QList<double> &cutIDs, const QString &newNumber,
                      const QString &newType)
{
    db::Transaction tx(con);
    for (const double cut : cutIDs)
        con.execute(QStringLiteral("UPDATE tracks SET OENUMBER = :Number, OEDT = :Type WHERE CutID = :Cut"),
                    {{QStringLiteral("Number"), newNumber}, {QStringLiteral("Type"), newType}, {QStringLiteral("Cut"), cut}});
    tx.commit();
}

} // namespace zarn::orders
