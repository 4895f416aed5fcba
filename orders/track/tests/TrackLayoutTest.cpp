// Track layouts without a window: the geometry of a segment, the SIZES lines,
// the "New " settings check and the templates' steps from typed entries.

#include "zarn/orders/TrackLayout.h"

#include <gtest/gtest.h>

using namespace zarn::orders;

namespace {

TEST(TrackGeometry, ASegmentEndsWhereTheHeadingAndTheScaleSay)
{
    // Headings run clockwise with 0 pointing up the screen and 90 to the right, and the turn is
    // added before the segment is drawn. The length becomes whole pixels first: 55 / 10 gives 5,
    // where rounding 5.5 half to even would give 6. For 20 mm at scale 10, heading 90 and turn
    // -60, 2 pixels run at 30 degrees, so x is 1 and y is -1.73, drawn as -2.
    const struct {
        QPoint from;
        int heading, turn, length, scale;
        QPoint end;
    } cases[] = {
        {{50, 200}, 90, -90, 1000, 10, {50, 100}}, // straight up
        {{10, 10}, 90, 0, 55, 10, {15, 10}},       // 55 mm at 10 mm a pixel: 5 pixels
        {{10, 10}, 90, 90, 500, 10, {10, 60}},     // turned right: down the screen
        {{100, 100}, 90, 180, 500, 50, {90, 100}}, // turned back
        {{0, 0}, 90, -60, 20, 10, {1, -2}},        // sin 30 * 2 = 0.99999... taken at four decimals: 1
        {{0, 0}, 0, 30, 10, 10, {0, -1}},          // sin 30 * 1 = 0.5: halves to even give 0
        {{0, 0}, 0, 30, 30, 10, {2, -3}},          // 1.5 goes to 2, cos 30 * 3 = 2.598 to 3
        {{0, 0}, 0, 30, 50, 10, {2, -4}},          // 2.5 goes to 2, 4.33 to 4
        {{0, 0}, 90, 45, 100, 100, {1, 1}},        // 1 pixel at 135 degrees: 0.7071 each way
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrackEndPoint(c.from, c.heading, c.turn, c.length, c.scale), c.end)
            << c.heading << " " << c.turn << " " << c.length;
}

TEST(TrackGeometry, OffsetsAreTakenAtFourDecimalsThenRoundedHalfToEven)
{
    // The two roundings are separate steps. 2.49996 becomes 2.5000 at four decimals and then goes
    // to the even 2, while 0.5001 is still above the half after the first step and goes to 1.
    // Negative offsets mirror the positive ones.
    const struct {
        double offset;
        int pixels;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {0.49999, 0}, {0.499999, 0},
                 {2.49996, 2}, {0.50004, 0}, {0.5001, 1}, {3.7, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(TrackPixelOffset(c.offset), c.pixels) << c.offset;
}

TEST(TrackGeometry, MidValueScaleAndInsideAngle)
{
    // The order of the two ends makes no difference, and an odd sum drops its half: 5 + 8 = 13
    // gives 6.
    EXPECT_EQ(MidValue(20, 350), 185);
    EXPECT_EQ(MidValue(350, 20), 185);
    EXPECT_EQ(MidValue(57, 107), 82);
    EXPECT_EQ(MidValue(5, 8), 6);
    EXPECT_EQ(QList<int>({TrackScaleMM(0), TrackScaleMM(1), TrackScaleMM(2), TrackScaleMM(3)}),
              QList<int>({10, 20, 50, 100}));
    // The inside angle is 180 less the size of the turn, whichever way it goes: -45 gives 135, and
    // going straight on gives 180.
    EXPECT_EQ(TrackInsideAngle(90), 90);
    EXPECT_EQ(TrackInsideAngle(-45), 135);
    EXPECT_EQ(TrackInsideAngle(0), 180);
}

TEST(TrackGeometry, AShortSegmentUsesItsMillimetresThoughItDrawsFewerPixels)
{
    TTrackLayout l;
    l.Start(100, 10);
    l.Current = {10, 10};
    // Accept returns false while some of the total is still to be laid. Here 55 of 100 mm are
    // used, so the layout stays open.
    EXPECT_FALSE(l.Accept(QStringLiteral("55"), QStringLiteral("0")));
    ASSERT_EQ(l.Segments.size(), 1);
    EXPECT_EQ(l.Segments[0].X2 - l.Segments[0].X1, 5);
    // The used length comes from the typed millimetres. Counting back from the 5 pixels drawn
    // would give 50 and leave 50 instead of 45.
    EXPECT_EQ(l.UsedLength, 55);
    EXPECT_EQ(l.Remaining(), 45);
}

TEST(TrackGeometry, AnLGivesTheSizesLinesAndLettersOfItsSegmentsAndJoint)
{
    TTrackLayout l;
    l.Start(800, 10);
    l.Current = {20, 20};
    EXPECT_FALSE(l.Accept(QStringLiteral("500"), QStringLiteral("0")));
    EXPECT_TRUE(l.Accept(QStringLiteral("300"), QStringLiteral("90")));
    // The joint's line stands between the two segments it joins. The first segment has no joint
    // before it, so its turn of 0 adds no line.
    EXPECT_EQ(l.Sizes, QStringList({QStringLiteral("A : 500 mm"), QStringLiteral("a : 90 \u00B0"),
                                    QStringLiteral("B : 300 mm")}));
    // The assertion ends the test here if the count is wrong, before the list is indexed below.
    ASSERT_EQ(l.Segments.size(), 2);
    const TTrackSegment &a = l.Segments[0], &b = l.Segments[1];
    EXPECT_EQ(a.Letter, QLatin1Char('A'));
    EXPECT_TRUE(a.JointLetter.isNull());
    // The label sits 5 pixels left of and 5 above the middle of this segment: the middle is (45,
    // 20), the label (40, 15).
    EXPECT_EQ(QList<int>({a.X1, a.Y1, a.X2, a.Y2, a.LabelX, a.LabelY}), QList<int>({20, 20, 70, 20, 40, 15}));
    EXPECT_EQ(b.Letter, QLatin1Char('B'));
    // A joint's letter is kept by the segment that starts at the joint, not by the one that ends
    // there.
    EXPECT_EQ(b.JointLetter, QLatin1Char('a'));
    EXPECT_EQ(QList<int>({b.X1, b.Y1, b.X2, b.Y2}), QList<int>({70, 20, 70, 50}));
    // The heading adds up over the segments: 90 at the start, plus 0, plus 90.
    EXPECT_EQ(l.Heading, 180);
    EXPECT_EQ(l.Current, QPoint(70, 50));
    EXPECT_TRUE(l.Complete());
}

TEST(TrackGeometry, APendingSegmentCanBeSavedOnlyWithinTheRemainingLength)
{
    // One layout serves all the cases, so Pending must only work out a result and leave the layout
    // as it was. Each case counts from the full 800 mm.
    TTrackLayout l;
    l.Start(800, 10);
    // Valid and CanSave differ in one case: 801 is a proper entry but overruns the total by 1, so
    // it shows -1 and can't be saved. Using up exactly 800 is allowed.
    const struct {
        const char *length, *turn;
        bool valid, canSave;
        double remaining;
    } cases[] = {
        {"500", "0", true, true, 300}, {"800", "45", true, true, 0}, {"801", "0", true, false, -1},
        {"12.5", "0", false, false, 0}, {"500", "x", false, false, 0}, {"", "0", false, false, 0},
        {"0", "0", false, false, 0},    {"-100", "0", false, false, 0}, {"100", "181", false, false, 0},
    };
    for (const auto &c : cases) {
        const TTrackLayout::TPending p = l.Pending(QLatin1String(c.length), QLatin1String(c.turn));
        EXPECT_EQ(p.Valid, c.valid) << c.length << " " << c.turn;
        EXPECT_EQ(p.CanSave, c.canSave) << c.length << " " << c.turn;
        // The remaining length is compared only for a valid entry. The 0 in the other rows is a
        // filler.
        if (c.valid) {
            EXPECT_EQ(p.Remaining, c.remaining) << c.length;
        }
    }
}

TEST(TrackGeometry, NewSettingsNeedWholeSizesUpTo250AndALength)
{
    // Each refused row changes one value of the accepted 125, 125, 800, so a failure points at a
    // single limit.
    const struct {
        const char *width, *height, *length;
        bool ok;
    } cases[] = {
        {"125", "125", "800", true}, {"1", "250", "5", true},  {"0", "125", "800", false},
        {"125", "0", "800", false},  {"251", "125", "800", false}, {"125", "251", "800", false},
        {"12.5", "125", "800", false}, {"125", "125", "0", false}, {"125", "125", "", false},
        {"125", "125", "80.5", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrackSettingsValid(QLatin1String(c.width), QLatin1String(c.height), QLatin1String(c.length)), c.ok)
            << c.width << " " << c.height << " " << c.length;
}

// The wizard's arithmetic: typed entries in order, the steps they give.
TEST(TrackTemplates, TypedEntriesGiveTheStepsOfTheShape)
{
    // The steps of each shape add up to the 3000 mm total, the last or middle one taking what is
    // left. Template 2 is given a depth of 300 and a side of 600: the angle is arcsin(300 / 600) =
    // 30, the far side repeats the 600, and the middle gets 3000 - 2 * 600 = 1800.
    const struct {
        int templateNo;
        QList<int> typed;
        QList<TTrackStep> steps;
    } cases[] = {
        {1, {1000}, {{1000, -90}, {2000, 90}}},
        {2, {300, 600}, {{600, -30}, {1800, 30}, {600, 30}}},
        {3, {300, 100, 600, 1000}, {{100, 0}, {600, -30}, {1000, 30}, {600, 30}, {700, -30}}},
        {4, {500, 200, 424}, {{200, -90}, {424, 45}, {1752, 45}, {424, 45}, {200, 45}}},
        {5, {500, 1000}, {{500, -90}, {1000, 90}, {1500, 90}}},
        {6, {100, 500, 1000, 500}, {{100, 0}, {500, -90}, {1000, 90}, {500, 90}, {900, -90}}},
        {7, {500, 100, 200, 424, 1000},
         {{100, 0}, {200, -90}, {424, 45}, {1000, 45}, {424, 45}, {200, 45}, {652, -90}}},
        {8, {1200}, {{1200, 0}, {1800, 90}}},
        {9, {1200}, {{1200, 90}, {1800, -90}}},
        {10, {1200}, {{1200, 0}, {1800, -90}}},
    };
    for (const auto &c : cases) {
        TTrackTemplateCalc calc(3000);
        calc.Start(c.templateNo);
        for (int v : c.typed) {
            // HasEntry before each value catches a template that asks for too few entries, and
            // Complete after the loop catches one that asks for too many.
            ASSERT_TRUE(calc.HasEntry()) << "template " << c.templateNo;
            EXPECT_TRUE(calc.Check(QString::number(v)).CanSave) << "template " << c.templateNo << " " << v;
            calc.Save(v);
        }
        EXPECT_TRUE(calc.Complete()) << "template " << c.templateNo;
        EXPECT_EQ(calc.Steps, c.steps) << "template " << c.templateNo;
    }
}

TEST(TrackTemplates, RemainingLengthsCountTheMirrorSidesAndLowerBoundsHold)
{
    TTrackTemplateCalc t2(3000);
    t2.Start(2);
    EXPECT_TRUE(t2.IsDepthEntry());
    EXPECT_EQ(t2.LowerBound(), 0);
    EXPECT_FALSE(t2.Check(QStringLiteral("3000")).Remaining.has_value()); // a depth of all there is: N/A
    EXPECT_FALSE(t2.Check(QStringLiteral("3000")).CanSave);
    EXPECT_TRUE(t2.Check(QStringLiteral("300")).CanSave);
    t2.Save(300);
    EXPECT_EQ(t2.Letter(), QLatin1Char('A'));
    // After the depth is saved it becomes the lower bound for the slanted side, which can't be
    // shorter than the height it has to cover.
    EXPECT_EQ(t2.LowerBound(), 300);
    EXPECT_FALSE(t2.Check(QStringLiteral("299")).Remaining.has_value());
    // A length below the bound has no remaining value at all, while one that is too long gives a
    // negative number: 3000 - 2 * 1600 = -200.
    EXPECT_EQ(*t2.Check(QStringLiteral("1600")).Remaining, -200); // both slanted sides counted
    EXPECT_FALSE(t2.Check(QStringLiteral("1600")).CanSave);
    EXPECT_EQ(*t2.Check(QStringLiteral("600")).Remaining, 1800);
    EXPECT_FALSE(t2.Check(QStringLiteral("60.5")).CanSave);

    TTrackTemplateCalc t4(3000);
    t4.Start(4);
    t4.Save(500);
    EXPECT_EQ(*t4.Check(QStringLiteral("200")).Remaining, 2600); // A and E
    t4.Save(200);
    // Saving the upright side of 200 lowers Depth from 500 to 300, the height left for the slanted
    // side.
    EXPECT_EQ(t4.Depth, 300);
    EXPECT_EQ(t4.LowerBound(), 300);
    EXPECT_EQ(*t4.Check(QStringLiteral("424")).Remaining, 3000 - 200 - 2 * 424 - 200); // B, D and E to come
    t4.Save(424);
    // The angle is arcsin(300 / 424), just over 45 degrees, kept as 45.
    EXPECT_EQ(t4.Phi, 45);
    EXPECT_EQ(t4.R, 45);

    TTrackTemplateCalc t7(3000);
    t7.Start(7);
    t7.Save(500);
    t7.Save(100);
    EXPECT_EQ(*t7.Check(QStringLiteral("200")).Remaining, 3000 - 100 - 400);
    t7.Save(200);
    EXPECT_EQ(t7.LowerBound(), 300);
    EXPECT_EQ(*t7.Check(QStringLiteral("424")).Remaining, 3000 - 300 - 848 - 200);
    t7.Save(424);
    // 724 is the sum of the saved 100, 200 and 424. The mirrored 424 and 200 are held back too,
    // which leaves 652, the last step of template 7 in the table above.
    EXPECT_EQ(*t7.Check(QStringLiteral("1000")).Remaining, 3000 - 724 - 1000 - 200 - 424);
}

TEST(TrackTemplates, StartingAgainDiscardsTheSteps)
{
    TTrackTemplateCalc calc(3000);
    calc.Start(5);
    calc.Save(500);
    EXPECT_EQ(calc.Steps.size(), 1);
    // Starting the same template again must clear the steps, the used length and the letter. The
    // total stays the one given to the constructor.
    calc.Start(5);
    EXPECT_TRUE(calc.Steps.isEmpty());
    EXPECT_EQ(calc.Used, 0);
    EXPECT_EQ(calc.Letter(), QLatin1Char('A'));
}

TEST(TrackTemplates, TheShapesComeFromTheTableWithTheDepthDashed)
{
    const QList<TTemplateSegment> s = TTrackTemplateCalc::BuildTemplate(4);
    ASSERT_EQ(s.size(), 6);
    EXPECT_EQ(s[0].Letter, QLatin1Char('Y'));
    EXPECT_EQ(s[0].PenStyle, 1);
    EXPECT_EQ(s[2].Letter, QLatin1Char('B'));
    // The last two numbers are the middle of the line: (50 + 100) / 2 = 75 and (82 + 32) / 2 = 57.
    EXPECT_EQ(QList<int>({s[2].X1, s[2].Y1, s[2].X2, s[2].Y2, s[2].MidX, s[2].MidY}),
              QList<int>({50, 82, 100, 32, 75, 57}));
    EXPECT_EQ(s[2].PenStyle, 0);
    int total = 0;
    for (int t = 1; t <= 10; ++t)
        total += int(TTrackTemplateCalc::BuildTemplate(t).size());
    // One term per template, in order. Templates 2, 3, 4 and 7 have one segment more than they
    // have steps, for the depth line.
    EXPECT_EQ(total, 2 + 4 + 6 + 6 + 3 + 5 + 8 + 2 + 2 + 2);
    EXPECT_TRUE(TTrackTemplateCalc::BuildTemplate(11).isEmpty());
}

} // namespace
