// The track layout designer, "New " and "Layout Templates." driven without a
// user on the demo shop's curtain-track order: what the windows show, what OK
// stores, and a layout that follows its cut to another document.

#include "zarn/orders/TrackDesigner.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OutputSettings.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Where the pictures of the windows go, to be looked at.
void shoot(QWidget &w, const QString &name)
{
    // ZARN_SCREENSHOT_DIR picks the folder; unset or empty, it falls back to a folder under the
    // system's temp directory.
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zarn-track-screens"));
    QDir().mkpath(dir);
    w.show();
    w.adjustSize();
    // Runs the pending show, layout and paint events first, so the grab takes the window at its
    // adjusted size. The result of save is ignored, so a folder that cannot be written to never
    // fails a test.
    QCoreApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name));
}

// Each test gets a fresh fixture with its own shop dataset, so rows that one test changes don't
// reach the next. The tests rely on the first cut having a stored layout and the second having
// none: opening the first shows a layout, opening the second asks for a new one.
class TrackDesigner : public ::testing::Test {
protected:
    void SetUp() override
    {
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
        // The order by CutID fixes which cut is cuts[0] and which is cuts[1]; the tests address
        // them by position.
        db::Query q(con, QStringLiteral("SELECT Number, CutID FROM ItemCuts WHERE Item LIKE '%TRACK-BAY' ORDER BY CutID"));
        q.open();
        // A fatal assertion in SetUp makes gtest skip the test body, so no test indexes an empty
        // cut list.
        ASSERT_FALSE(q.isEmpty()) << "the demo shop has no track order";
        order = q[QStringLiteral("Number")].asString();
        for (; !q.eof(); q.next())
            cuts << int(q[QStringLiteral("CutID")].asFloat());
        ASSERT_EQ(cuts.size(), 2);
        // The expected texts use the shop's own quantity format, so they follow its settings
        // instead of a fixed number of decimals.
        qtyFormat = TOutputSettings::Read(*con).QtyFormat;
    }

    // Counts by cut alone, whatever document the row names, so a row left under another number
    // counts too.
    int rows(int cut)
    {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM tracks WHERE CutID = :C"), {{QStringLiteral("C"), double(cut)}})
            .toInt();
    }
    QString mm(double v) const { return FormatQty(v, qtyFormat) + QStringLiteral(" mm"); }

    // A new layout of the second cut, "New " answered with the length.
    std::unique_ptr<TfrmTrackDesigner> newLayout(int length, const QString &docNumber = {}, const QString &docType = QStringLiteral("O"))
    {
        // Lives only inside this helper: the two answers serve the "New " dialog and are gone when
        // the form is returned. A later dialog needs a prompter of its own.
        ui::ScopedScriptedPrompter answers({QStringLiteral("text %1").arg(length), QStringLiteral("ok")});
        auto form = TfrmTrackDesigner::Create(con, docNumber.isEmpty() ? order : docNumber, docType, cuts[1]);
        // Nothing left over proves that "New " opened and took both the length and the OK.
        EXPECT_EQ(answers->remaining(), 0);
        return form;
    }
    // Types a segment but doesn't accept it, so a test can look at the pending state first. "New"
    // has to be enabled, since Qt ignores a click on a disabled button.
    static void segment(TfrmTrackDesigner &f, const QString &length, const QString &turn)
    {
        f.bbnNew->click();
        f.edLength->setText(length);
        f.edAngle->setText(turn);
    }
    // The click carries no position, so the move must come first to set the pointer it uses. The
    // same pair places the start point and, after bbnSetInter, the interior mark.
    static void startAt(TfrmTrackDesigner &f, QPoint at)
    {
        f.pbTrackMouseMove(at);
        f.pbTrackClick();
    }

    // Declared before sys and con: members are destroyed in reverse order, so the connection and
    // the system module go before the dataset they were opened on.
    test::ShopDataset ds;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
    QString order, qtyFormat;
    QList<int> cuts;
};

TEST_F(TrackDesigner, AnLOfTheCutLengthWithItsInteriorMarkIsStoredByOKAndShownAgain)
{
    // 800 mm is split below into 500 and 300. At 10 mm a pixel, A runs from (20,20) to (70,20) and
    // B down to (70,50), well inside the 125 x 125 drawing.
    auto f = newLayout(800);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->IsNew());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("New Layout"));
    EXPECT_EQ(f->lbDesc->text(), QStringLiteral("Bedroom bay window"));
    EXPECT_EQ(f->lbLength->text(), mm(800));
    EXPECT_FALSE(f->bbnOK->isEnabled());
    EXPECT_FALSE(f->bbnNew->isEnabled());
    EXPECT_EQ(f->panelPrompt->text(), QStringLiteral("Click the start point"));
    startAt(*f, {20, 20});
    EXPECT_TRUE(f->bbnNew->isEnabled());
    EXPECT_TRUE(f->bbnTemplate->isEnabled());

    segment(*f, QStringLiteral("500"), QStringLiteral("0"));
    EXPECT_EQ(f->lbAvail->text(), mm(300));
    f->bbnAccept->click();
    EXPECT_FALSE(f->bbnSetInter->isEnabled());
    // One millimetre more than the 300 left: the remaining length goes to -1 and is shown as such,
    // while the accept button is disabled.
    segment(*f, QStringLiteral("301"), QStringLiteral("90"));
    EXPECT_FALSE(f->bbnAccept->isEnabled()); // beyond the cut
    EXPECT_EQ(f->lbAvail->text(), mm(-1));
    EXPECT_EQ(f->lbAngleDSP->text(), QStringLiteral("90"));
    f->edLength->setText(QStringLiteral("300"));
    EXPECT_TRUE(f->bbnAccept->isEnabled());
    f->bbnAccept->click();
    // The joint line stands between the two segments it joins. The turn of 0 before A gets no
    // line, as the first segment has no joint.
    EXPECT_EQ(f->mmSizes->toPlainText(), QStringLiteral("A : 500 mm\na : 90 \u00B0\nB : 300 mm"));
    EXPECT_FALSE(f->bbnNew->isEnabled());
    EXPECT_TRUE(f->bbnSetInter->isEnabled());
    // Using the whole length isn't enough for OK; the interior mark must be placed as well.
    EXPECT_FALSE(f->bbnOK->isEnabled());
    EXPECT_EQ(f->panelPrompt->text(), QStringLiteral("The layout uses the whole cut length"));

    // Called directly because a click on the disabled button would never reach accept(), which has
    // to refuse by itself.
    f->accept(); // refused: no interior mark yet
    EXPECT_EQ(rows(cuts[1]), 0);
    f->bbnSetInter->click();
    EXPECT_EQ(f->panelPrompt->text(), QStringLiteral("Click the interior side"));
    // Below A and left of B, in the inner corner of the L.
    startAt(*f, {40, 30});
    EXPECT_TRUE(f->bbnOK->isEnabled());
    EXPECT_EQ(f->panelPrompt->text(), QStringLiteral("Done."));
    f->bbnOK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);

    db::Query stored(con, QStringLiteral("SELECT OENUMBER, OEDT, BLOB, SIZES, LENGTH FROM tracks WHERE CutID = :C"));
    stored.setParam(QStringLiteral("C"), double(cuts[1]));
    stored.open();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored[QStringLiteral("OENUMBER")].asString(), order);
    EXPECT_EQ(stored[QStringLiteral("OEDT")].asString(), QStringLiteral("O"));
    EXPECT_EQ(stored[QStringLiteral("SIZES")].asString(), QStringLiteral("A : 500 mm\na : 90 \u00B0\nB : 300 mm"));
    EXPECT_EQ(stored[QStringLiteral("LENGTH")].asFloat(), 800.0);
    const QByteArray png = stored[QStringLiteral("BLOB")].value().toByteArray();
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(png, "PNG"));
    // The size is the default of "New ", which the script left alone; the stored picture has
    // exactly the drawing's size.
    EXPECT_EQ(picture.size(), QSize(125, 125));
    EXPECT_EQ(QColor(picture.pixel(25, 20)), QColor(192, 192, 192)); // along A
    EXPECT_EQ(QColor(picture.pixel(70, 48)), QColor(192, 192, 192)); // down B
    // The cut's TrackID is set to the cut's own ID, in step with the stored row.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT TrackID FROM ItemCuts WHERE CutID = :C"), {{QStringLiteral("C"), double(cuts[1])}})
                  .toInt(),
              cuts[1]);
    f.reset();

    // Reopened: shown, not drawn, and OK writes nothing.
    ui::ScopedScriptedPrompter none;
    auto again = TfrmTrackDesigner::Create(con, order, QStringLiteral("O"), cuts[1]);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsNew());
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Edit Layout"));
    EXPECT_EQ(again->lbAvail->text(), mm(0));
    EXPECT_EQ(again->lbLength->text(), mm(800));
    EXPECT_EQ(again->mmSizes->toPlainText(), QStringLiteral("A : 500 mm\na : 90 \u00B0\nB : 300 mm"));
    // isVisible() is true only once the window itself is shown, so the visibility checks need this
    // call.
    again->show();
    EXPECT_TRUE(again->dbIM->isVisible());
    EXPECT_FALSE(again->dbIM->pixmap().isNull());
    EXPECT_FALSE(again->pbTrack->isVisible());
    EXPECT_TRUE(again->bbnOK->isEnabled());
    // Changes the row behind the open form. Had OK stored the layout again, the sizes would no
    // longer read "kept".
    con->execute(QStringLiteral("UPDATE tracks SET SIZES = 'kept' WHERE CutID = :C"), {{QStringLiteral("C"), double(cuts[1])}});
    again->bbnOK->click();
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(rows(cuts[1]), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT SIZES FROM tracks WHERE CutID = :C"), {{QStringLiteral("C"), double(cuts[1])}})
                  .toString(),
              QStringLiteral("kept"));
}

// 500 and 200 of 800 leave 100 mm: another segment may still be added, but neither the interior
// mark nor OK is offered, and Cancel writes no row.
TEST_F(TrackDesigner, LengthsShortOfTheCutCannotBeCompleted)
{
    auto f = newLayout(800);
    ASSERT_TRUE(f);
    startAt(*f, {20, 20});
    segment(*f, QStringLiteral("500"), QStringLiteral("0"));
    f->bbnAccept->click();
    segment(*f, QStringLiteral("200"), QStringLiteral("90"));
    f->bbnAccept->click();
    EXPECT_EQ(f->lbAvail->text(), mm(100));
    EXPECT_TRUE(f->bbnNew->isEnabled());
    EXPECT_FALSE(f->bbnSetInter->isEnabled());
    EXPECT_FALSE(f->bbnOK->isEnabled());
    f->bbnCancel->click();
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_EQ(rows(cuts[1]), 0);
}

TEST_F(TrackDesigner, ScaleAndShortSegmentsAndThePendingTurnArePictured)
{
    auto f = newLayout(800);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->panelScale->text(), QStringLiteral("1 px : 10 mm"));
    startAt(*f, {20, 30});
    segment(*f, QStringLiteral("55"), QStringLiteral("0"));
    f->bbnAccept->click();
    // 55 div 10 is 5 whole pixels, so the segment ends at 20 + 5 = 25. The used length keeps the
    // full 55 mm, which leaves 745: rounding in the drawing never reaches the arithmetic.
    EXPECT_EQ(f->Layout().Segments.at(0).X2, 25);
    EXPECT_EQ(f->Layout().UsedLength, 55);
    EXPECT_EQ(f->lbAvail->text(), mm(745));
}

TEST_F(TrackDesigner, AnLWithAPendingTurnShowsTheDashedSegmentAndTheArc)
{
    auto f = newLayout(1200);
    ASSERT_TRUE(f);
    startAt(*f, {20, 20});
    segment(*f, QStringLiteral("500"), QStringLiteral("0"));
    f->bbnAccept->click();
    segment(*f, QStringLiteral("300"), QStringLiteral("90"));
    f->bbnAccept->click();
    // Left unaccepted on purpose, as the arc is drawn only for a pending segment. Its 300 mm
    // already count in the display: 1200 - 500 - 300 - 300 = 100.
    segment(*f, QStringLiteral("300"), QStringLiteral("45"));
    // The inside angle, not the turn: 180 - 45 = 135.
    EXPECT_EQ(f->lbAngleDSP->text(), QStringLiteral("135"));
    EXPECT_EQ(f->lbAvail->text(), mm(100));
    const QImage &d = f->Drawing();
    EXPECT_EQ(QColor(d.pixel(71, 51)), QColor(Qt::red)); // the current point, at the end of B
    // The turn is a blue arc of radius 25 round the current point: behind
    // it (up, along B) and round to the new way (down and to the left).
    int blue = 0;
    for (int x = 0; x < d.width(); ++x)
        for (int y = 0; y < d.height(); ++y)
            blue += QColor(d.pixel(x, y)) == QColor(Qt::blue) ? 1 : 0;
    // An arc of 135 degrees at radius 25 is about 59 pixels long, so 40 leaves room for the way it
    // is rasterised.
    EXPECT_GT(blue, 40);
    EXPECT_EQ(QColor(d.pixel(70, 25)), QColor(Qt::blue));   // 25 up: where it starts
    EXPECT_EQ(QColor(d.pixel(45, 50)), QColor(Qt::blue));   // 25 to the left: on the way round
    // Guards the direction of the sweep: an arc going round the other way from the same start
    // would pass through this point.
    EXPECT_NE(QColor(d.pixel(95, 50)), QColor(Qt::blue));   // not on the right
    shoot(*f, QStringLiteral("track-designer-pending-45.png"));
}

TEST_F(TrackDesigner, NewAsksForWholeSizesAndALengthAndItsCancelAbandonsTheDesigner)
{
    TfrmNewTrack n;
    EXPECT_FALSE(n.bbnOK->isEnabled());
    EXPECT_FALSE(n.edWidth->isEnabled());
    EXPECT_EQ(n.edWidth->text(), QStringLiteral("125"));
    n.edLength->setText(QStringLiteral("800"));
    EXPECT_TRUE(n.bbnOK->isEnabled());
    n.ckbCustom->click();
    EXPECT_TRUE(n.edWidth->isEnabled());
    // Each row breaks one rule: zero, above 250, not whole, or no length. The last holds both
    // limits, 250 and 1, which are still valid. All three edits are set before the button is read,
    // so a row doesn't depend on the one before.
    const struct {
        const char *width, *height, *length;
        bool ok;
    } cases[] = {{"0", "125", "800", false}, {"125", "0", "800", false}, {"251", "125", "800", false},
                 {"125", "12.5", "800", false}, {"125", "125", "0", false}, {"250", "1", "800", true}};
    for (const auto &c : cases) {
        n.edWidth->setText(QLatin1String(c.width));
        n.edHeight->setText(QLatin1String(c.height));
        n.edLength->setText(QLatin1String(c.length));
        EXPECT_EQ(n.bbnOK->isEnabled(), c.ok) << c.width << " " << c.height << " " << c.length;
    }
    // The last row left 250 and 1 in the edits; unticking the box locks them and brings back 125.
    n.ckbCustom->click();
    EXPECT_FALSE(n.edWidth->isEnabled());
    EXPECT_EQ(n.edHeight->text(), QStringLiteral("125"));

    ui::ScopedScriptedPrompter answers({QStringLiteral("cancel")});
    // Cancelling "New " gives a null form rather than an exception, so a caller has to test the
    // pointer.
    EXPECT_FALSE(TfrmTrackDesigner::Create(con, order, QStringLiteral("O"), cuts[1]));
    // Cancelling is an ordinary way out, so no error message may have been prompted.
    for (const ui::PromptRecord &r : answers->records())
        EXPECT_NE(r.kind, ui::MessageKind::Error) << qPrintable(r.text);
    EXPECT_EQ(rows(cuts[1]), 0);
}

TEST_F(TrackDesigner, AMissingCutRaisesItsMessage)
{
    ui::ScopedScriptedPrompter none;
    try {
        // An ID the shop doesn't have. The empty script also means that the cut is looked up
        // before "New " could ask anything.
        TfrmTrackDesigner::Create(con, order, QStringLiteral("O"), 999999);
        FAIL() << "no error";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cut not found."));
    }
}

TEST_F(TrackDesigner, TheDemoOrdersFirstCutShowsItsStoredL)
{
    ui::ScopedScriptedPrompter none;
    auto f = TfrmTrackDesigner::Create(con, order, QStringLiteral("O"), cuts[0]);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->IsNew());
    EXPECT_EQ(f->mmSizes->toPlainText(), QStringLiteral("A : 1200 mm\na : 90 \u00B0\nB : 800 mm"));
    // The sum of the two segments, 1200 + 800.
    EXPECT_EQ(f->lbLength->text(), mm(2000));
}

TEST_F(TrackDesigner, ALayoutFollowsItsCutToAnotherDocumentInsideTheCallersTransaction)
{
    const QString invoice = QStringLiteral("     I99");
    {
        db::Transaction tx(*con);
        // Runs inside the caller's open transaction, so the rollback has to undo it. If the move
        // committed on its own, the type read below would already be I.
        MoveTrackLayouts(*con, {double(cuts[0])}, invoice, QStringLiteral("I"));
        tx.rollback();
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT OEDT FROM tracks WHERE CutID = :C"), {{QStringLiteral("C"), double(cuts[0])}})
                  .toString(),
              QStringLiteral("O"));
    {
        db::Transaction tx(*con);
        MoveTrackLayouts(*con, {double(cuts[0])}, invoice, QStringLiteral("I"));
        tx.commit();
    }
    ui::ScopedScriptedPrompter none;
    // Found under the new number and type: with the empty script, a layout that had stayed behind
    // would have opened "New " instead.
    auto shown = TfrmTrackDesigner::Create(con, invoice, QStringLiteral("I"), cuts[0]);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->IsNew());
    EXPECT_EQ(shown->mmSizes->toPlainText(), QStringLiteral("A : 1200 mm\na : 90 \u00B0\nB : 800 mm"));
}

TEST_F(TrackDesigner, AStaleLayoutUnderAnotherDocumentIsReplacedNotABlockedKey)
{
    // With another number on the row, the designer finds no layout for this order and cut and
    // starts a new one, although the cut still has a row.
    con->execute(QStringLiteral("UPDATE tracks SET OENUMBER = 'OLD' WHERE CutID = :C"), {{QStringLiteral("C"), double(cuts[0])}});
    ui::ScopedScriptedPrompter answers({QStringLiteral("text 600"), QStringLiteral("ok")});
    auto f = TfrmTrackDesigner::Create(con, order, QStringLiteral("O"), cuts[0]);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->IsNew());
    startAt(*f, {20, 20});
    segment(*f, QStringLiteral("600"), QStringLiteral("0"));
    f->bbnAccept->click();
    f->bbnSetInter->click();
    startAt(*f, {30, 30});
    f->bbnOK->click();
    // One row, not two: storing replaced the old one. A single segment has no joint, so the sizes
    // are just the A line.
    EXPECT_EQ(rows(cuts[0]), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT SIZES FROM tracks WHERE CutID = :C"), {{QStringLiteral("C"), double(cuts[0])}})
                  .toString(),
              QStringLiteral("A : 600 mm"));
}

TEST_F(TrackDesigner, TheEditorsCallAnswersThroughTheDesignerOnceInstalled)
{
    // The hook is global to the process. Cleared first, it shows that the call does nothing
    // without a designer, whatever ran before.
    EditorDialogAnswers().trackDesigner = nullptr;
    {
        ui::ScopedScriptedPrompter none;
        ExecuteTrackDesigner(order, QStringLiteral("O"), cuts[0]); // nothing shown
        EXPECT_TRUE(none->records().isEmpty());
    }
    InstallTrackDesigner();
    // One "ok" is enough: this cut has a stored layout, so the designer opens straight away
    // without "New ".
    ui::ScopedScriptedPrompter answers({QStringLiteral("ok")});
    ExecuteTrackDesigner(order, QStringLiteral("O"), cuts[0]);
    EXPECT_EQ(answers->remaining(), 0);
    // Cleared again so that later tests don't find the designer installed.
    EditorDialogAnswers().trackDesigner = nullptr;
}

TEST_F(TrackDesigner, ATemplateIsReplayedAsIfEachSegmentWereEntered)
{
    auto f = newLayout(3000);
    ASSERT_TRUE(f);
    startAt(*f, {10, 100});
    // Template 1 goes 100 pixels up from (10,100) and then 200 to the right, ending at x = 210,
    // beyond the default width of 125.
    f->bbnAdjust->click(); // the drawing needs room for 3 m at 10 mm a pixel
    for (int i = 0; i < 25; ++i)
        f->sbSizePW->click();
    EXPECT_EQ(f->pbTrack->width(), 254);
    // The clicks have reached the widest drawing, where the button turns itself off; clicks after
    // that would change nothing.
    EXPECT_FALSE(f->sbSizePW->isEnabled());
    EXPECT_TRUE(f->sbSizeMW->isEnabled());
    f->bbnSaveAdjust->click();
    EXPECT_TRUE(f->bbnTemplate->isEnabled());
    // Must be in place before the click below, which opens the wizard and returns only when it is
    // closed. Only A is typed; the wizard fills B with the rest, 3000 - 1000 = 2000.
    ui::ScopedScriptedPrompter answers(
        {QStringLiteral("do imTrack1"), QStringLiteral("do bbnNext"), QStringLiteral("text 1000"), QStringLiteral("do bbnSave"),
         QStringLiteral("ok")});
    f->bbnTemplate->click();
    EXPECT_EQ(answers->remaining(), 0);
    // The template's first turn, -90, sets the direction of A but leaves no line; only the turn
    // between A and B does.
    EXPECT_EQ(f->Layout().Sizes, QStringList({QStringLiteral("A : 1000 mm"), QStringLiteral("a : 90 \u00B0"),
                                              QStringLiteral("B : 2000 mm")}));
    EXPECT_TRUE(f->bbnSetInter->isEnabled());
    // The heading starts at 90, goes to 0 with the turn of -90 and back to 90 with the second.
    EXPECT_EQ(f->Layout().Heading, 90);
}

// The wizard's stage two, typed into as a user would.
TEST_F(TrackDesigner, TheTemplatesWizardFillsWhatFollowsAndRefusesWhatDoesNotFit)
{
    // Worked through for 3000 mm. Template 2, depth 300 and A 600: asin(300/600) gives 30 degrees,
    // C mirrors A, and B gets 3000 - 2 x 600 = 1800. Template 4, depth 500, A 200 and B 424:
    // asin((500 - 200)/424) rounds to 45, and the middle gets 3000 - 2 x (200 + 424) = 1752. In
    // the last row the mirrored side doubles 1600, so 200 mm are missing.
    const struct {
        int templateNo;
        QStringList typed;
        bool ok;
        QList<TTrackStep> steps;
        QString remaining; // what "Remaining :" shows after the last typed entry
        bool saveEnabled;
    } cases[] = {
        {1, {QStringLiteral("1000")}, true, {{1000, -90}, {2000, 90}}, QStringLiteral("0 mm"), false},
        {2, {QStringLiteral("300"), QStringLiteral("600")}, true, {{600, -30}, {1800, 30}, {600, 30}}, QStringLiteral("0 mm"), false},
        {4, {QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("424")}, true,
         {{200, -90}, {424, 45}, {1752, 45}, {424, 45}, {200, 45}}, QStringLiteral("0 mm"), false},
        {2, {QStringLiteral("3000")}, false, {}, QStringLiteral("N/A"), false},
        {2, {QStringLiteral("300"), QStringLiteral("1600")}, false, {}, QStringLiteral("-200 mm"), false},
    };
    for (const auto &c : cases) {
        TfrmTrackTemplates w(3000);
        // Templates count from 1, the list of pictures from 0.
        w.imTrack.at(c.templateNo - 1)->click();
        EXPECT_TRUE(w.bbnNext->isEnabled());
        w.bbnNext->click();
        EXPECT_EQ(w.lbType->text(), QStringLiteral("Layout %1").arg(c.templateNo));
        EXPECT_EQ(w.lbAvail->text(), QStringLiteral("3000 mm"));
        for (const QString &v : c.typed) {
            w.edLength->setText(v);
            // A refused value stays in the edit unsaved, so the checks below see the state it
            // caused.
            if (w.bbnSave->isEnabled())
                w.bbnSave->click();
        }
        EXPECT_EQ(w.bbnOK->isEnabled(), c.ok) << "template " << c.templateNo;
        EXPECT_EQ(w.lbRemaining->text(), c.remaining) << "template " << c.templateNo;
        // The window is never shown here, so isVisible() would be false throughout; isVisibleTo()
        // tells whether the control would appear with its window.
        EXPECT_EQ(w.bbnSave->isEnabled() && w.bbnSave->isVisibleTo(&w), c.saveEnabled) << "template " << c.templateNo;
        if (c.ok) {
            EXPECT_FALSE(w.edLength->isVisibleTo(&w));
            EXPECT_EQ(w.Calc.Steps, c.steps) << "template " << c.templateNo;
        } else {
            EXPECT_TRUE(w.edLength->isVisibleTo(&w));
            EXPECT_TRUE(w.lbRemaining->styleSheet().contains(QStringLiteral("red")));
        }
    }
}

TEST_F(TrackDesigner, GoingBackToStageOneOrCancellingLeavesNoSteps)
{
    TfrmTrackTemplates w(3000);
    // Position 4 is template 5, which asks for A first and not for a depth.
    w.imTrack.at(4)->click();
    w.bbnNext->click();
    w.edLength->setText(QStringLiteral("500"));
    w.bbnSave->click();
    EXPECT_EQ(w.Calc.Steps.size(), 1);
    EXPECT_EQ(w.lbLength->text(), QStringLiteral("Length B :"));
    // In stage two the same button leads back to stage one.
    w.bbnNext->click(); // back
    EXPECT_TRUE(w.pnlStageOne->isVisibleTo(&w));
    EXPECT_EQ(w.bbnNext->text(), QStringLiteral("&Next "));
    w.bbnNext->click(); // on again
    // Entering stage two starts it afresh, even for the same template: the saved A is gone and is
    // asked for again.
    EXPECT_TRUE(w.Calc.Steps.isEmpty());
    EXPECT_EQ(w.lbLength->text(), QStringLiteral("Length A :"));

    // Filled beforehand, so the empty list at the end shows that the call cleared it. The script
    // completes the template before cancelling, so finished steps are dropped too.
    QList<TTrackStep> steps{{1, 1}};
    ui::ScopedScriptedPrompter answers({QStringLiteral("do imTrack1"), QStringLiteral("do bbnNext"),
                                        QStringLiteral("text 1000"), QStringLiteral("do bbnSave"), QStringLiteral("cancel")});
    EXPECT_FALSE(ExecuteTrackTemplates(steps, 3000));
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(TrackDesigner, StageTwoOfTemplate4IsPictured)
{
    TfrmTrackTemplates w(3000);
    shoot(w, QStringLiteral("track-templates-stage-one.png"));
    w.imTrack.at(3)->click();
    w.bbnNext->click();
    w.edLength->setText(QStringLiteral("500"));
    // Saves the depth, which this template asks for before any segment and which is no step of the
    // track.
    w.bbnSave->click();
    w.edLength->setText(QStringLiteral("200"));
    // Typing alone saves nothing, so the entry is still A and the picture shows it as the current
    // segment.
    EXPECT_EQ(w.lbLength->text(), QStringLiteral("Length A :"));
    shoot(w, QStringLiteral("track-templates-stage-two-4.png"));
}

} // namespace
