// The label wizard as its user works it: the sheet's geometry, the presets in
// the settings file and the resets between pages, what fits on a label, the
// layout and label data of a run, and the print pages.
#include "LabelFixture.h"

#include "zarn/base/Print.h"
#include "zarn/layout/LayoutDocument.h"
#include "zarn/test/LikeFindCases.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

using namespace zarn;
using namespace zarn::ad;
using zarn::labeltest::s;

namespace {

// Derives from the shared fixture only to give these tests their own suite name; googletest builds
// a new LabelWizard object for each test, so members such as ini and made are not carried over.
class LabelWizard : public labeltest::LabelFixture {};

// One sheet and what Recalculate must make of it. The fields left out here, such as the gaps and
// the row count, keep the TPageValues defaults.
struct GeometryCase {
    int pageWidth, marginLeft, marginRight, columns;
    int labelWidth;
    double labelHeight;
    int columnLimit, rowLimit;
    bool next;
};

TEST(LabelGeometry, ThePageDerivesTheLabelAndItsLimitsWithHalvesToEven)
{
    // The default gaps are 2 mm, so 210 - 20 - 2 * 2 = 186 mm over three columns gives 62, and 210
    // - 20 - 5 * 2 = 180 over six gives 30. Seven columns leave 178 mm: 178 / 7 is cut to 25, and
    // 178 div 30 = 5 is below the seven asked for, so Next goes off. The limit thus depends on the
    // column count itself, through the gaps.
    const GeometryCase cases[] = {
        {210, 10, 10, 3, 62, 32.88, 6, 52, true},
        {210, 10, 10, 6, 30, 32.88, 6, 52, true},
        {210, 10, 10, 7, 25, 32.88, 5, 52, false},
    };
    for (const GeometryCase &c : cases) {
        TPageValues v;
        v.pageWidth = c.pageWidth;
        v.marginLeft = c.marginLeft;
        v.marginRight = c.marginRight;
        v.columns = c.columns;
        const TPageGeometry g = Recalculate(v);
        EXPECT_EQ(g.labelWidth, c.labelWidth) << c.columns;
        // With eight rows the height is (297 - 20 - 7 * 2) / 8 = 32.875, which is a tie at two
        // places and goes to the even 32.88.
        EXPECT_DOUBLE_EQ(g.labelHeight, c.labelHeight) << c.columns;
        EXPECT_EQ(g.rowLimit, c.rowLimit) << c.columns;
        EXPECT_EQ(g.columnLimit, c.columnLimit) << c.columns;
        EXPECT_EQ(g.nextEnabled, c.next) << c.columns;
    }
    // 186 div 30 with three columns and 180 div 30 with six.
    TPageValues three;
    EXPECT_EQ(Recalculate(three).columnLimit, 6);
    // These ties go opposite ways: 32.875 rises to 32.88 and 32.865 drops to 32.86, because the
    // last digit kept must be even.
    EXPECT_DOUBLE_EQ(RoundHalfEven(32.875, 2), 32.88);
    EXPECT_DOUBLE_EQ(RoundHalfEven(32.865, 2), 32.86);
    // The wizard's factor is a little below 1 / 25.4 = 0.03937008, so 297 mm becomes 11.68697
    // inches instead of 11.69291. Expected positions in these tests have to be built with the same
    // factor or they miss the 1e-12 tolerance.
    EXPECT_DOUBLE_EQ(MmToInches(297), 297 * 0.03935006);
}

// The check of one edit when the focus leaves it. A message of 0 means the text was accepted;
// other values are the number of the refusal, with the text to be put into it.
struct CheckCase {
    TPageEdit edit;
    QStringList texts; // in TPageEdit order
    int message;
    QString argument;
};

TEST(LabelGeometry, LeavingAnEditRefusesWhatDoesNotFitAndSaysWhy)
{
    const QStringList a4{s("210"), s("297"), s("10"), s("10"), s("10"), s("10"), s("2"), s("2"), s("3"), s("8")};
    // Copies the A4 texts and replaces one, so each case differs from a good sheet in a single
    // edit. The index follows TPageEdit order: width, height, left, right, top, bottom, column
    // gap, row gap, columns, rows.
    auto with = [&](int at, const char *text) {
        QStringList t = a4;
        t[at] = s(text);
        return t;
    };
    QStringList margins = a4;
    // 105 + 105 uses up all 210 mm of the page width, so no label can have any width.
    margins[2] = s("105");
    margins[3] = s("105");
    // Two kinds of refusal are told apart. 6097 is for a text that is no whole number, such as
    // 12.5 or x; 6171 is for a number that leaves no room. A row gap of 40 takes 7 * 40 = 280 mm
    // between eight rows, more than the 277 mm left inside the margins.
    const CheckCase cases[] = {
        {TPageEdit::MarginLeft, a4, 0, {}},
        {TPageEdit::MarginLeft, margins, 6171, {}},
        {TPageEdit::PageWidth, with(0, "20"), 6013, s("20")},
        {TPageEdit::MarginTop, with(4, "12.5"), 6097, {}},
        {TPageEdit::CSpace, with(6, "x"), 6097, {}},
        {TPageEdit::RSpace, with(7, "40"), 6171, {}},
    };
    for (const CheckCase &c : cases) {
        const TPageCheck r = CheckPageEdit(c.edit, c.texts);
        // The joined texts go into the failure output, since several cases share the same edit or
        // message.
        EXPECT_EQ(r.message, c.message) << c.texts.join(s(" ")).toStdString();
        EXPECT_EQ(r.argument, c.argument);
    }
}

TEST_F(LabelWizard, ThePageSetUpShowsTheLabelAndPutsA4BackAfterCustom)
{
    // The page keeps a reference to the wizard, so w is declared first and outlives it.
    auto w = wizard();
    TfrmPageSetup page(*w);
    page.LoadFromData();
    EXPECT_EQ(page.edLabelWidth->text(), s("62"));
    EXPECT_EQ(page.edLabelHeight->text(), s("32.88"));
    EXPECT_EQ(page.udColumns->maximum(), 6);
    EXPECT_EQ(page.udRows->maximum(), 52);
    // A change of the spin box recalculates at once, without leaving the edit: 180 mm over six
    // columns is 30, and six is still within the limit, so Next stays on.
    page.udColumns->setValue(6);
    EXPECT_EQ(page.edLabelWidth->text(), s("30"));
    EXPECT_TRUE(page.bbnNext->isEnabled());
    page.cbPaper->setCurrentText(s("Custom"));
    EXPECT_TRUE(page.edWidth->isEnabled());
    // This width must be lost when A4 is chosen again; without it the check for 210 would pass
    // even if the paper choice left the edits alone.
    page.edWidth->setText(s("150"));
    page.cbPaper->setCurrentText(s("A4"));
    EXPECT_EQ(page.edWidth->text(), s("210"));
    EXPECT_EQ(page.edHeight->text(), s("297"));
    EXPECT_FALSE(page.edWidth->isEnabled());
    // Answers the two message boxes that the failing checks below raise and records them. It has
    // to be in place before the first of them.
    ui::ScopedScriptedPrompter p({"ok", "ok"});
    page.edLeft->setText(s("105"));
    page.edRight->setText(s("105"));
    EXPECT_FALSE(page.CheckEdit(TPageEdit::MarginLeft));
    page.edLeft->setText(s("12.5"));
    EXPECT_FALSE(page.CheckEdit(TPageEdit::MarginLeft));
    // The record keeps the order of the boxes: first no room for a label, then a margin that is
    // not a whole number.
    EXPECT_EQ(numbers(*p), (QList<int>{6171, 6097}));
}

TEST_F(LabelWizard, PresetsLiveInTheSettingsFileAndDeletingOneMovesTheLaterOnesDown)
{
    {
        // This wizard starts with no presets saved, so it shows the built-in defaults. The block
        // ends its life before the test opens the same settings file itself.
        auto w = wizard();
        EXPECT_EQ(w->PageOne().Paper(), s("A4"));
        EXPECT_EQ(w->PageOne().PageWidth(), 210);
        EXPECT_EQ(w->PageOne().LabelColumns(), 3);
        EXPECT_EQ(w->PageOne().LabelRows(), 8);
    }
    IniFile file(ini);
    auto w = wizard();
    // Sheets 1 to 4 get 5, 6, 7 and 8 rows, so a moved section can be recognised by its row count
    // as well as by its name.
    for (int i = 1; i <= 4; ++i) {
        w->PageOne().SetLabelRows(i + 4);
        SavePreset(file, s("Sheet %1").arg(i), w->PageOne());
    }
    // Presets are numbered from 1 without gaps. Removing 2 copies 3 into 2 and 4 into 3, then
    // drops section 4 and lowers Count to 3; a success returns 0.
    EXPECT_EQ(DeletePreset(file, 2), 0);
    EXPECT_EQ(file.readInteger(kLWData, s("Count"), 0), 3);
    EXPECT_EQ(file.readString(s("LWPreset2"), s("NAME")), s("Sheet 3"));
    // Row count 7 came from i = 3, which shows that the whole section moved and not just its NAME.
    EXPECT_EQ(file.readInteger(s("LWPreset2"), s("LabelRows"), 0), 7);
    EXPECT_EQ(file.readString(s("LWPreset3"), s("NAME")), s("Sheet 4"));
    EXPECT_FALSE(file.sectionExists(s("LWPreset4")));
    // Number 0 is no deletable preset: it is refused with a message number and nothing is removed.
    EXPECT_EQ(DeletePreset(file, 0), 6174);

    TfrmPresets dialog(w.get());
    // Three presets are left, yet the list has four rows: row 0 is an extra entry that stands for
    // number 0, so a preset's row equals its number.
    EXPECT_EQ(dialog.lbPresets->count(), 4);
    // Names are compared without regard to case, so this one clashes with the saved Sheet 3 and
    // Save goes off.
    dialog.edName->setText(s("sheet 3"));
    EXPECT_FALSE(dialog.bbnSave->isEnabled());
    dialog.edName->setText(s("Sheet 5"));
    EXPECT_TRUE(dialog.bbnSave->isEnabled());
    ui::ScopedScriptedPrompter p({"ok"});
    dialog.lbPresets->setCurrentRow(0);
    EXPECT_FALSE(dialog.bbnDelete->isEnabled());
    // QAbstractButton::click does nothing on a disabled button, so it is enabled by hand to reach
    // the handler, which must refuse row 0 on its own account as well.
    dialog.bbnDelete->setEnabled(true);
    dialog.bbnDelete->click();
    EXPECT_EQ(numbers(*p), QList<int>{6174});

    // Set Default, then a new wizard starts from it.
    w->PageOne().SetMarginLeft(12);
    // The default sheet has its own section beside the numbered presets, so writing it leaves
    // Count and the presets as they are.
    w->PageOne().WriteSection(file, kLWDefault);
    EXPECT_EQ(wizard()->PageOne().MarginLeft(), 12);
}

TEST_F(LabelWizard, AChangedSheetClearsTheDataSetUpAndLeavingPageTwoResetsThePrintValues)
{
    auto w = wizard();
    // The first Next of page 1 sets the label size.
    TfrmPageSetup page(*w);
    page.LoadFromData();
    // This has to come before page 2 is stored. The label size goes from unset to 62 by 32.88
    // here, which counts as a change of the sheet and would clear page 2.
    page.StoreData(true);
    w->PageTwo().Store(s("ITEM"), {s("ITEM")}, false, {}, false, true, 56, 0);
    w->PageThree().Copies = 4;
    // The values are the same as in the first Store, yet Copies must fall from 4 to 1. Store
    // resets page 3 on every call, so code that sets print values has to do so after it.
    w->PageTwo().Store(s("ITEM"), {s("ITEM")}, false, {}, false, true, 56, 0);
    EXPECT_EQ(w->PageThree().Copies, 1);
    EXPECT_EQ(w->PageThree().PrintWhich, 2);
    // Next on page 1 without a change keeps page 2.
    page.LoadFromData();
    page.StoreData(true);
    EXPECT_EQ(w->PageTwo().TableName, s("ITEM"));
    // Eight rows become seven, which alters the label height; this time the stored table and
    // fields no longer suit the sheet and are emptied.
    page.udRows->setValue(7);
    page.StoreData(true);
    EXPECT_TRUE(w->PageTwo().TableName.isEmpty());
    EXPECT_TRUE(w->PageTwo().Fields.isEmpty());

    // A wizard for samples works on a fixed table, so a changed sheet must leave its name in place
    // where the ordinary wizard's is cleared.
    auto sample = wizard(true);
    sample->PageOne().SetMarginTop(12);
    EXPECT_EQ(sample->PageTwo().TableName, s("Item"));
}

// used is measured in the same unit as TDataFit::H, which gives 124 for a label of 32.88 mm and 94
// for one of 25 mm.
struct FitCase {
    int width;
    double height;
    bool company, barcode;
    int fieldsThatFit;
    int used;
};

TEST(LabelFit, TheExampleOffersOnlyWhatStillFitsOnTheLabel)
{
    // The totals work out at 13 for a line, company or field, and 70 for the bar code. The first
    // case is 13 + 70 + 3 * 13 = 122 of 124. The second is 13 + 4 * 13 = 65 and stops at four
    // fields although a fifth would give just 78. The third is 70 + 13 = 83, and one more line
    // would make 96 of 94.
    const FitCase cases[] = {
        {62, 32.88, true, true, 3, 122},
        {62, 32.88, true, false, 4, 65},
        {62, 25, false, true, 1, 83},
    };
    for (const FitCase &c : cases) {
        TDataFit fit(c.width, c.height);
        // Company and bar code are taken first because the fields get what is left. A refusal here
        // would make the count below meaningless, hence ASSERT.
        ASSERT_TRUE(fit.SetCompany(c.company));
        ASSERT_TRUE(fit.SetBarcode(c.barcode));
        int added = 0;
        // Add returns false without using any room once nothing more fits, which ends the loop.
        while (fit.Add())
            ++added;
        EXPECT_EQ(added, c.fieldsThatFit) << c.height;
        EXPECT_EQ(fit.Used(), c.used) << c.height;
    }
    TDataFit two(62, 25);
    EXPECT_EQ(two.H(), 94);
    two.Add();
    two.Add();
    // The order works the other way round too: two fields already take 26, and 26 + 70 = 96
    // exceeds 94, so the bar code is the one refused.
    EXPECT_FALSE(two.SetBarcode(true));
    // Width decides here, not height: at 50 mm the bar code is not offered even though the height
    // is that of the A4 label.
    EXPECT_FALSE(TDataFit(50, 32.88).BarcodeVisible());
    EXPECT_EQ(TDataFit(62, 32.88).H(), 124);
}

TEST_F(LabelWizard, TheDataPageSizesTheBarCodeByTheFieldAndRefusesAnEmptyField)
{
    EXPECT_EQ(BarcodeLengthOf(s("ITEM"), s("PRICE")), 12);
    EXPECT_EQ(BarcodeLengthOf(s("ITEM"), s("ITEM")), 15);
    auto w = wizard();
    // The label size is set by hand because page 1, whose Next normally stores it, is not run in
    // this test.
    w->PageOne().SetLabelWidth(62);
    w->PageOne().SetLabelHeight(32.88);
    TfrmDataSetup page(*w);
    page.LoadFromData();
    page.cbTable->setCurrentText(s("ITEM"));
    // Four additions are tried below and the fourth must fail for lack of room, so the table has
    // to offer more than four fields.
    ASSERT_GT(page.lbAvailable->count(), 4);
    page.cbCompany->setChecked(true);
    page.cbBarcode->setChecked(true);
    EXPECT_TRUE(page.gbBarcode->isVisibleTo(&page));
    // With company and bar code ticked, three fields fill 122 of the 124 available, as in the fit
    // test. The fourth AddSelected leaves the list at three.
    for (int i = 0; i < 4; ++i) {
        page.lbAvailable->setCurrentRow(0);
        page.AddSelected();
    }
    EXPECT_EQ(page.lbSelected->count(), 3);
    EXPECT_FALSE(page.bbnAdd->isEnabled());
    page.cbBarcodeField->setCurrentText(s("PRICE"));
    EXPECT_EQ(page.BarcodeLength, 12);
    page.cbBarcodeField->setCurrentText(s("ITEM"));
    EXPECT_EQ(page.BarcodeLength, 15);
    // The first entry is the empty choice. The bar code stays ticked, so Next finds a bar code
    // without a field and must say so.
    page.cbBarcodeField->setCurrentIndex(0);
    ui::ScopedScriptedPrompter p({"ok"});
    page.bbnNext->click();
    EXPECT_EQ(numbers(*p), QList<int>{6170});
}

// Fills pages 1 and 2 for an A4 label without showing any page. The range field is set last
// because Store resets the print values; callers set theirs after this call for the same reason.
void sheet(TLabelWizard &w, const QStringList &fields, const QString &range = {})
{
    w.PageOne().SetLabelWidth(62);
    w.PageOne().SetLabelHeight(32.88);
    w.PageTwo().Store(s("ITEM"), fields, false, {}, false, true, 56, 0);
    w.PageThree().RangeField = range;
}

TEST_F(LabelWizard, TheSheetIsLaidOutWithTheWizardsOwnMillimetre)
{
    auto w = wizard();
    sheet(*w, {s("ITEM"), s("DESC")});
    // Four positions are to be passed over before the first label, which gives skipCount 4 and a
    // dbSkip band to fill them.
    w->PageThree().StartLabel = 5;
    const TLabelLayout built = BuildLayout(*w);
    const layout::TLayoutBand *label = built.layout.Band(s("dbLabel"));
    ASSERT_NE(label, nullptr);
    // The height comes from the page: 263 mm over eight rows is 32.875 mm, or 1.29363 inches, kept
    // to four places. Converting the shown 32.88 would give 1.2938 instead.
    EXPECT_DOUBLE_EQ(label->height, 1.2936);
    // This is 8 * 0.03935006: the 10 mm margin less the 2 mm row gap, since the gap is part of the
    // label band.
    EXPECT_NEAR(built.layout.region.top, 0.31480048, 1e-12);
    EXPECT_NEAR(label->gap, 2 * 0.03935006, 1e-12);
    EXPECT_EQ(built.skipCount, 4);
    ASSERT_NE(built.layout.Band(s("dbSkip")), nullptr);
    // Without a row gap nothing is taken off the margin and the region starts at the full 10 mm.
    // Page 2 is stored again afterwards because a change of the sheet can clear it.
    w->PageOne().SetLabelRSpace(0);
    sheet(*w, {s("ITEM")});
    EXPECT_NEAR(BuildLayout(*w).layout.region.top, 10 * 0.03935006, 1e-12);
}

TEST_F(LabelWizard, ALabelOf80MmOrMoreStandsTheBarCodeBesideTheFieldsWithItsOwnWidth)
{
    struct Case {
        int labelWidth;
        bool side;
    };
    // 62 is below the limit, 80 sits exactly on it and 100 is above, so a test for more than 80
    // would fail on the middle case.
    for (const Case c : {Case{62, false}, Case{80, true}, Case{100, true}}) {
        SCOPED_TRACE(c.labelWidth);
        auto w = wizard();
        w->PageOne().SetLabelWidth(c.labelWidth);
        w->PageOne().SetLabelHeight(32.88);
        TfrmDataSetup page(*w);
        page.LoadFromData();
        page.cbTable->setCurrentText(s("ITEM"));
        page.cbBarcode->setChecked(true);
        page.cbBarcodeField->setCurrentText(s("ITEM"));
        // value(0) gives a null item instead of an index out of range if the table has no DESC.
        page.lbAvailable->setCurrentItem(page.lbAvailable->findItems(s("DESC"), Qt::MatchFixedString).value(0));
        page.AddSelected();
        ASSERT_EQ(page.lbSelected->count(), 1);
        // A width of its own can be set just where the bar code stands beside the fields; above
        // them the control is hidden.
        EXPECT_EQ(page.udBarcodeWidth->isVisibleTo(&page), c.side);
        if (c.side) {
            // The bar code may take three quarters of the label: 60 mm of 80 and 75 mm of 100. The
            // 41 set below is within both.
            EXPECT_EQ(page.udBarcodeWidth->maximum(), int(RoundHalfEven(c.labelWidth * 0.75, 0)));
            page.udBarcodeWidth->setValue(41);
            // The field lines start 4 pixels right of the resized bar code.
            EXPECT_EQ(page.lblField[0]->x(), 6 + MmToPixels(41) + 3);
            EXPECT_EQ(page.lblField[0]->y(), 4);
        } else {
            EXPECT_EQ(page.lblField[0]->x(), 12);
            EXPECT_EQ(page.lblField[0]->y(), 4 + 70);
        }
        // BuildLayout reads the wizard and not the page, so the choices have to be stored before
        // it is called.
        page.StoreData();
        EXPECT_EQ(w->PageTwo().BarcodeOnTop, !c.side);

        const TLabelLayout built = BuildLayout(*w);
        const layout::TLayoutBand *label = built.layout.Band(s("dbLabel"));
        ASSERT_NE(label, nullptr);
        const layout::TLayoutItem *bars = nullptr, *desc = nullptr;
        // The bar code is found by its kind and the description by its field, so their order in
        // the band does not matter.
        for (const layout::TLayoutItem &item : label->items) {
            if (item.kind == layout::TItemKind::Code39)
                bars = &item;
            else if (item.field == s("DESC"))
                desc = &item;
        }
        // Both pointers are read below, so a missing item has to stop the test here.
        ASSERT_NE(bars, nullptr);
        ASSERT_NE(desc, nullptr);
        const double inset = MmToInches(2);
        if (c.side) {
            // The field starts past the 41 mm bar code and a 2 mm space, all moved in by the 2 mm
            // inset, and on the same height as the bars.
            EXPECT_NEAR(desc->x, inset + MmToInches(41 + 2), 1e-12);
            EXPECT_DOUBLE_EQ(desc->y, bars->y);
        } else {
            EXPECT_NEAR(desc->x, inset, 1e-12);
            // On a narrow label the field keeps the left edge and stands 0.75 inch below the top
            // of the bars.
            EXPECT_DOUBLE_EQ(desc->y, bars->y + 0.75);
        }
    }
}

// Sums the finds over all output pages, which are numbered from 1. The text is matched as a part
// of longer ones, so LBL-1 would also count LBL-10; callers pick texts that are not contained in
// each other.
int countText(const layout::TLayoutDocument &doc, const QString &text)
{
    int n = 0;
    for (int page = 1; page <= doc.OutputPageCount(); ++page)
        n += int(doc.Dump(page).count(text));
    return n;
}

TEST_F(LabelWizard, RangesCompareByTheFieldsTypeAndCopiesAndLabelsEachRepeatTheRecords)
{
    addItem("LBL-9", "Cat's Eye", 9);
    addItem("LBL-10", "Dog Rose", 10);
    addItem("LBL-11", "Eagle", 11);
    auto w = wizard();
    // The range field need not be printed: PRICE chooses the records while the labels show ITEM
    // and DESC.
    sheet(*w, {s("ITEM"), s("DESC")}, s("PRICE"));
    w->PageThree().PrintAll = false;
    // As texts, 9 sorts after 10 and this range would be empty. Compared as numbers it holds 9 and
    // 10 and leaves out 11.
    w->PageThree().RangeStart = s("9");
    w->PageThree().RangeStop = s("10");
    auto doc = LayOutLabels(*w);
    EXPECT_EQ(countText(*doc, s("LBL-9")), 1);
    EXPECT_EQ(countText(*doc, s("LBL-10")), 1);
    EXPECT_EQ(countText(*doc, s("LBL-11")), 0);

    w->PageThree().RangeField = s("DESC");
    // The bounds differ from the stored text in case and by a trailing blank, and the record must
    // still be found.
    w->PageThree().RangeStart = s("cat's eye");
    w->PageThree().RangeStop = s("Cat's Eye ");
    // Three labels for the record in each of two copies make 3 * 2 = 6.
    w->PageThree().LabelsEach = 3;
    w->PageThree().Copies = 2;
    doc = LayOutLabels(*w);
    EXPECT_EQ(countText(*doc, s("Cat's Eye")), 6);
    EXPECT_EQ(countText(*doc, s("LBL-10")), 0);

    // The range field equal to the bar code's is selected once.
    w->PageTwo().Store(s("ITEM"), {s("DESC")}, true, s("ITEM"), false, true, 56, 15);
    w->PageThree().RangeField = s("ITEM");
    EXPECT_EQ(BuildDataQuery(*w).sql.count(s(".[ITEM]")), 2); // column and order

    w->PageThree().RangeField = s("PRICE");
    w->PageThree().PrintAll = false;
    // A bound that is not a number is refused while the query is built, before any record is read.
    // ADD_FAILURE catches the case where nothing is thrown.
    w->PageThree().RangeStart = s("ten");
    w->PageThree().RangeStop = s("11");
    try {
        BuildDataQuery(*w);
        ADD_FAILURE() << "built";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6097);
    }
    // These bounds are good numbers but match no price, so the refusal comes from the layout and
    // has a different number.
    w->PageThree().RangeStart = s("500000");
    w->PageThree().RangeStop = s("500001");
    try {
        LayOutLabels(*w);
        ADD_FAILURE() << "laid out";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6002);
    }
}

TEST_F(LabelWizard, StartLabelFivePrintsTheFirstLabelOnTheFifthPosition)
{
    addItem("LBL-A", "Anchor", 1);
    auto w = wizard();
    // The range is narrowed to this one item, so the sheet holds a single label and its place can
    // be read without doubt.
    sheet(*w, {s("ITEM")}, s("ITEM"));
    w->PageThree().PrintAll = false;
    w->PageThree().RangeStart = s("LBL-A");
    w->PageThree().RangeStop = s("LBL-A");
    w->PageThree().StartLabel = 5;
    auto doc = LayOutLabels(*w);
    const QStringList lines = doc->Dump(1).split(QLatin1Char('\n'));
    QString at;
    for (const QString &l : lines)
        if (l.contains(s("LBL-A")))
            at = l;
    // If the item was not printed, the coordinates below would be read as 0 and the failure would
    // mislead.
    ASSERT_FALSE(at.isEmpty());
    // Fifth position of three columns: second row, middle column.
    const QStringList parts = at.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The third and fourth parts of a dump line are the position in inches.
    const double x = parts.value(2).toDouble();
    const double y = parts.value(3).toDouble();
    // One cell is (210 - 20 - 4) / 3 = 62 mm. The middle column starts at 10 + 62 + 2 = 74 mm,
    // which lies between the bounds of 72 and 134 mm checked here.
    const double cell = (MmToInches(210) - MmToInches(20) - 2 * MmToInches(2)) / 3;
    EXPECT_GT(x, MmToInches(10) + cell);
    EXPECT_LT(x, MmToInches(10) + 2 * cell);
    // One label height below the top margin rules out the first row.
    EXPECT_GT(y, MmToInches(10) + 1.2936);
}

TEST_F(LabelWizard, UnprintedSamplesArePrintedAndListedOnceAndDiscontinuedOnesNever)
{
    addItem("SMP-NEW", "New sample", 1, 2);
    addItem("SMP-OLD", "Old sample", 1, 2, true);
    auto w = wizard(true);
    w->PageOne().SetLabelWidth(62);
    w->PageOne().SetLabelHeight(32.88);
    w->PageTwo().Store(s("Item"), {s("ITEM"), s("DESC")}, false, {}, false, true, 56, 0);
    w->PageThree().RangeField = s("Item");
    const QString pdf = QDir(made.tempDir()).filePath(s("labels.pdf"));
    DeclarePdfPrinter(pdf);
    // The declared printer outlives the test body unless it is taken back, and the test without a
    // printer relies on there being none. The guard also runs when an ASSERT leaves early.
    const auto undeclare = qScopeGuard([] { DeclarePdfPrinter({}); });
    const int before = value(s("SELECT COUNT(*) FROM PRINTEDSAMPLES")).toInt();
    // Printing with choices 0 and 1 must not add to PRINTEDSAMPLES; just the unprinted choice, 2,
    // marks what it prints.
    for (quint8 which : {quint8(0), quint8(1)}) {
        w->PageThree().PrintWhich = which;
        if (which == 1 && before == 0)
            continue;
        TfrmLWSamplePrintSetup page(*w);
        page.LoadFromData();
        page.bbnPrint->click();
        EXPECT_EQ(value(s("SELECT COUNT(*) FROM PRINTEDSAMPLES")).toInt(), before);
    }
    w->PageThree().PrintWhich = 2;
    // Laying out alone marks nothing, so the print page below still finds SMP-NEW as unprinted.
    auto doc = LayOutLabels(*w);
    EXPECT_EQ(countText(*doc, s("SMP-NEW")), 1);
    EXPECT_EQ(countText(*doc, s("SMP-OLD")), 0);
    TfrmLWSamplePrintSetup page(*w);
    page.LoadFromData();
    page.bbnPrint->click();
    EXPECT_EQ(page.result(), int(QDialog::Accepted));
    // Exactly one row, so the sample is neither missed nor entered twice, and the discontinued one
    // gets none.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM PRINTEDSAMPLES WHERE ITEM = 'SMP-NEW'")).toInt(), 1);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM PRINTEDSAMPLES WHERE ITEM = 'SMP-OLD'")).toInt(), 0);
    // A second run finds none.
    ui::ScopedScriptedPrompter p({"ok"});
    TfrmLWSamplePrintSetup again(*w);
    again.LoadFromData();
    again.bbnPrint->click();
    EXPECT_EQ(numbers(*p), QList<int>{6476});
    ASSERT_FALSE(p->records().isEmpty());
    // The reason is part of the message: the text of 6002 for no records stands inside 6476.
    EXPECT_TRUE(p->records().first().text.contains(LoadZarnResString(6002)));
}

TEST_F(LabelWizard, WithoutAPrinterNothingIsPrintedOrMarked)
{
    addItem("SMP-NP", "No printer sample", 1, 2);
    auto w = wizard(true);
    sheet(*w, {s("ITEM")}, s("Item"));
    w->PageThree().PrintWhich = 2;
    // A real printer would take the job and spend paper, and the refusal could not be seen.
    if (PrinterInstalled())
        GTEST_SKIP() << "this machine has a printer";
    ui::ScopedScriptedPrompter p({"ok"});
    TfrmLWSamplePrintSetup page(*w);
    page.LoadFromData();
    page.bbnPrint->click();
    EXPECT_EQ(numbers(*p), QList<int>{6547});
    // The sample has to stay unmarked, or a later run with a printer would pass it over.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM PRINTEDSAMPLES WHERE ITEM = 'SMP-NP'")).toInt(), 0);
}

TEST_F(LabelWizard, ThePrintPageLimitsTheStartLabelAndTheRangeNeedsBothBounds)
{
    addItem("LBL-9", "Cat's Eye", 9);
    addItem("LBL-10", "Dog Rose", 10);
    auto w = wizard();
    sheet(*w, {s("ITEM"), s("PRICE")});
    TfrmPrintOptions page(*w);
    page.LoadFromData();
    // Three columns by eight rows give 24 positions; a start beyond that would be off the sheet.
    EXPECT_EQ(page.udStartLabel->maximum(), 24);
    page.cbPrintAll->setChecked(false);
    EXPECT_FALSE(page.bbnPreview->isEnabled());
    page.edStart->setText(s("9"));
    // One bound is not enough: the buttons come on when both edits hold text.
    EXPECT_FALSE(page.bbnPrint->isEnabled());
    page.edEnd->setText(s("10"));
    EXPECT_TRUE(page.bbnPrint->isEnabled());
    ASSERT_EQ(page.rbOrder.size(), 2);
    // Bounds typed for one field mean nothing for another, so choosing a new order empties them
    // and the buttons go off again.
    page.rbOrder[1]->click(); // Price
    EXPECT_TRUE(page.edStart->text().isEmpty());
    EXPECT_FALSE(page.bbnPrint->isEnabled());
    page.edStart->setText(s("9"));
    page.edEnd->setText(s("10"));
    EXPECT_TRUE(page.CheckRange()); // numbers, not texts
    // 11 to 10 runs backwards. The texts are good numbers, so the refusal is for the range and not
    // for the input.
    page.edStart->setText(s("11"));
    ui::ScopedScriptedPrompter p({"ok"});
    EXPECT_FALSE(page.CheckRange());
    EXPECT_EQ(numbers(*p), QList<int>{6171});
}

TEST_F(LabelWizard, ThePickListFindsByTheFieldsTypeAndSaysWhyWhenItCannot)
{
    addItem("LBL-9", "Cat's Eye", 9);
    auto w = wizard();
    // The find buttons follow the order of this list, so index 1 is PRICE and index 2 is INDATE.
    TfrmLWRangePick pick(*w, s("Range Start"), {s("ITEM"), s("PRICE"), s("INDATE")}, s("ITEM"));
    EXPECT_EQ(pick.windowTitle(), s("Select Range Start"));
    pick.rbFindBy[1]->click();
    pick.edFind->setText(s("9"));
    pick.bbnFind->click();
    ASSERT_EQ(pick.grdResults->rowCount(), 1);
    // Value takes the field name in any case: item finds the ITEM column.
    EXPECT_EQ(pick.Value(s("item")).toString(), s("LBL-9"));
    ui::ScopedScriptedPrompter p({"ok", "ok"});
    pick.rbFindBy[1]->click();
    pick.edFind->setText(s("nine"));
    pick.bbnFind->click();
    pick.rbFindBy[2]->click();
    pick.edFind->setText(s("not a date"));
    pick.bbnFind->click();
    // The message depends on the type searched: 6097 for a bad number and 6023 for a bad date.
    EXPECT_EQ(numbers(*p), (QList<int>{6097, 6023}));
    // An empty table behind the list says so.
    exec(s("DELETE FROM PRINTEDSAMPLES"));
    try {
        // An empty table is refused in the constructor, so no dialog comes up that would have
        // nothing to pick.
        TfrmLWRangePick empty(*w, s("Range End"), {s("ITEM")}, s("PRINTEDSAMPLES"));
        ADD_FAILURE() << "shown";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6002);
    }
}

// The pick's find on a text field: '_', '%', '\\' and a quote match
// themselves, so only the rows holding them are listed.
TEST_F(LabelWizard, ThePickListFindsOnlyTheRowsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    int n = 0;
    // Each row gets its own item code, LBL-L1 onwards. The temporary byte arrays live until the
    // end of the call, which keeps the pointers good for addItem.
    for (const QString &desc : zarn::test::LikeFindRows())
        addItem(QByteArray("LBL-L" + QByteArray::number(++n)).constData(), desc.toUtf8().constData(), 1);
    auto w = wizard();
    TfrmLWRangePick pick(*w, s("Range Start"), {s("ITEM"), s("DESC")}, s("ITEM"));
    pick.rbFindBy[1]->click();
    for (const auto &c : zarn::test::kLikeFindCases) {
        pick.edFind->setText(QString::fromUtf8(c.typed));
        pick.bbnFind->click();
        QStringList listed;
        for (int r = 0; r < pick.grdResults->rowCount(); ++r)
            listed << pick.grdResults->item(r, 1)->text().trimmed();
        // The list must hold one row and no other, so a wildcard that matched more would fail even
        // with the right row among them.
        EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

} // namespace

namespace {
TEST_F(LabelWizard, TypingAFieldNameInTheAvailableListOffersAdd)
{
    auto w = wizard();
    TfrmPageSetup one(*w);
    one.LoadFromData();
    // Page 1 is stored first for the label size, since page 2 measures what still fits against it.
    one.StoreData(true);
    TfrmDataSetup two(*w);
    two.LoadFromData();
    // The page is shown so that its controls can take the focus and the keys go the way a user's
    // would.
    two.show();
    two.cbTable->setFocus();
    QTest::keyClicks(two.cbTable, s("ITEM"));
    ASSERT_EQ(two.cbTable->currentText(), s("ITEM"));
    for (const char *field : {"ITEM", "DESC"}) {
        two.lbAvailable->setFocus();
        QTest::keyClicks(two.lbAvailable, s(field));
        // Typing must have made an item current; the next line reads it, so a null stops the test.
        ASSERT_NE(two.lbAvailable->currentItem(), nullptr);
        EXPECT_EQ(two.lbAvailable->currentItem()->text(), s(field));
        EXPECT_TRUE(two.bbnAdd->isEnabled());
        // Add is clicked within the loop, so the second name is typed into the list as it stands
        // after the first was moved.
        two.bbnAdd->click();
    }
    ASSERT_EQ(two.lbSelected->count(), 2);
    EXPECT_EQ(two.lbSelected->item(0)->text(), s("ITEM"));
}
} // namespace

