#pragma once
// Track layouts without a window: the geometry of a layout drawn to scale
// (segments of a length in millimetres, each turning from the heading of the
// one before), its SIZES text, the arithmetic of the ready-made layout
// templates (depths, mirror sides filled in, the rest of the cut), the
// pictures drawn of both, and the moving of stored layouts with their cuts.
// The designer and the templates wizard are thin forms over these.

#include "zarn/db/Connection.h"

#include <QChar>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace zarn::orders {

// The "New " dialog's answer: drawing size in pixels (1 to 250), the scale
// entry (0 to 3) and the cut length in millimetres.
struct TNewTrackSettings {
    int Width = 125;
    int Height = 125;
    int Scale = 0;
    int Length = 0;
};

// One drawn segment of a layout, in pixels of the drawing.
struct TTrackSegment {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QChar Letter;      // A, B, C ...
    QChar JointLetter; // a for the second segment, b for the third ...; none on the first
    int LabelX = 0, LabelY = 0;
};

// One step of a template: a length and a turn from the heading before it
// (degrees, positive clockwise on the screen).
struct TTrackStep {
    int Length = 0;
    int Turn = 0;
    bool operator==(const TTrackStep &) const = default;
};

// One drawn segment of a template in the wizard's 406 x 182 picture; the
// dashed one (PenStyle 1) is the depth Y, not a segment of the track.
struct TTemplateSegment {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int MidX = 0, MidY = 0;
    QChar Letter;
    int PenStyle = 0;
};

// The smaller value plus half the difference, in integers.
int MidValue(int a, int b);
// Millimetres per pixel of a scale entry: 10, 20, 50, 100 (10 out of range).
int TrackScaleMM(int scaleIndex);
// An offset in pixels: first taken at four decimals, then rounded to a whole
// pixel with halves to even.
int TrackPixelOffset(double offset);
// Where a segment of `lengthMM` ends that starts at `from` with the heading
// (degrees clockwise from straight up; 90 points right) turned by `turn`:
// length div scale pixels along the new heading.
QPoint TrackEndPoint(QPoint from, int heading, int turn, int lengthMM, int scaleMM);
// The inside angle at a joint of that turn.
int TrackInsideAngle(int turn);
// SIZES lines: "A : 500 mm" and "a : 90 °".
QString TrackSegmentLine(QChar letter, const QString &typedLength);
QString TrackJointLine(QChar jointLetter, int insideAngle);
// "New " dialog: whole width and height of 1 to 250 and a whole length
// other than 0.
bool TrackSettingsValid(const QString &width, const QString &height, const QString &length);
// A whole number as typed (digits, optionally signed); nullopt otherwise.
std::optional<int> TrackWholeNumber(const QString &text);

// A layout being drawn: the designer's arithmetic.
class TTrackLayout {
public:
    void Start(int cutLengthMM, int scaleMM);
    // What the entry of a length and a turn gives: whether Save may be
    // pressed, the remaining length and the pending end point.
    struct TPending {
        bool Valid = false; // both whole numbers
        bool CanSave = false;
        double Remaining = 0;
        QPoint End;
        int Length = 0;
        int Turn = 0;
    };
    TPending Pending(const QString &length, const QString &turn) const;
    // Adds the pending segment (whatever Save's state) and its SIZES lines;
    // true when the layout now uses the whole cut length.
    bool Accept(const QString &length, const QString &turn);
    // Moves everything drawn by dx, dy pixels.
    void Shift(int dx, int dy);

    double CutLength = 0;
    double UsedLength = 0;
    int ScaleMM = 10;
    int Heading = 90;
    QPoint Current;
    bool StartPlaced = false;
    QPoint Interior;
    bool InteriorPlaced = false;
    QList<TTrackSegment> Segments;
    QStringList Sizes;
    bool Complete() const { return UsedLength == CutLength; }
    double Remaining() const { return CutLength - UsedLength; }
};

// The templates wizard's stage two without a window.
class TTrackTemplateCalc {
public:
    explicit TTrackTemplateCalc(int availLength) : Avail(availLength) {}
    // Stage two afresh for a template (1 to 10): steps discarded, nothing used.
    void Start(int templateNo);
    static QList<TTemplateSegment> BuildTemplate(int templateNo);

    bool Complete() const { return Avail == Used; }
    bool HasEntry() const { return !Complete() && Index < Segments.size(); }
    QChar Letter() const;
    bool IsDepthEntry() const { return HasEntry() && Letter() == QLatin1Char('Y'); }
    int LowerBound() const;
    // edLengthChange: whether Save may be pressed and what "Remaining :"
    // shows (nullopt for "N/A").
    struct TCheck {
        bool CanSave = false;
        std::optional<int> Remaining;
    };
    TCheck Check(const QString &text) const;
    // Saves the current entry with V and then every entry the template
    // fills itself. Nothing happens once complete.
    void Save(int v);
    // The value the template puts in the current entry, if it fills it.
    std::optional<int> FilledValue() const;

    int Avail = 0;
    int Template = 0;
    int Used = 0;
    int Index = 0;
    int Depth = 0;
    int Phi = 0, R = 0, M1 = 0, M2 = 0;
    QList<TTemplateSegment> Segments;
    QList<TTrackStep> Steps;

private:
    void SaveOne(int v);
    int TurnOf(QChar letter, int v);
};

// ---- pictures ---------------------------------------------------------------
// The interior mark TRCK_INTERIOR: 9 x 20, transparent around the mark.
QImage TrackInteriorMark();
// The designer's drawing (white, start dot, segments, the pending segment
// with its turn arc when `pending` is given).
void PaintTrackLayout(QPainter &p, const TTrackLayout &layout, const TTrackLayout::TPending *pending);
// The stored picture: width x height, segments and letters in 8-point Arial,
// joint letters 7 pixels up, the interior mark.
QImage TrackLayoutPicture(const TTrackLayout &layout, int width, int height);
// A template's picture in the wizard's 406 x 182 box; `current` is the
// segment drawn aqua (-1 none).
void PaintTrackTemplate(QPainter &p, const QList<TTemplateSegment> &segments, int current);
// The stage-one picture of a template, 200 x 80.
QImage TrackTemplateThumbnail(int templateNo);

// ---- stored layouts -------------------------------------------------------------
// Stores a finished layout as the cut's one `tracks` row (a PNG picture of
// width x height, the SIZES lines, the cut length) and marks the cut's
// TrackID, in one unit of work; a row the cut left under another document
// is replaced.
void StoreTrackLayout(db::Connection &con, const QString &docNumber, const QString &docType, int cutID,
                      const TTrackLayout &layout, int width, int height);
// Moves the layouts of the given cuts to another document, on the caller's
// connection and inside its transaction (or one of its own).
void MoveTrackLayouts(db::Connection &con, const QList<double> &cutIDs, const QString &newNumber,
                      const QString &newType);

} // namespace zarn::orders
