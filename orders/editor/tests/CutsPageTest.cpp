// The P.O.'s / Cuts page over a roll line of an order: the cuts grid, the
// purchase-order options and leaving the page.

#include "EngineFixture.h"
#include "TestFrame.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Query.h"
#include "zarn/orders/NewInvCutsPage.h"
#include "zarn/ui/DataControls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QVBoxLayout>

namespace zarn::orders::test {

namespace {

// The data module's editor, writing the cut total into the page as the
// editor frame does.
class PageEditor : public THeadlessEditor {
public:
    // Null until SetUp has built the page and again from the start of TearDown. While it is null
    // the overrides use the base class alone.
    TNewInvCutsPage *page = nullptr;
    void SetCutTotalText(const QString &text) override
    {
        // The base call keeps the text in cutTotalText, which CutTotalText falls back on while
        // there is no page.
        THeadlessEditor::SetCutTotalText(text);
        if (page)
            page->SetCutTotalText(text);
    }
    QString CutTotalText() const override { return page ? page->CutTotalText() : cutTotalText; }
    void FocusCutColumn(const QString &field) override
    {
        THeadlessEditor::FocusCutColumn(field);
        if (page)
            page->FocusCutColumn(field);
    }
};

// Sets up a saved order with one line of quantity 5 and the cuts page over it; that 5 is what the
// tests measure their cuts against. Tests call PageEntered themselves, because the page takes up
// the line's state on entry, and then work through the widgets or the cuts data set.
class CutsPageTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        makeModules();
        // The module from makeModules talks to the inherited editor. It is replaced by one that
        // talks to pageEditor, so that cut totals reach the page.
        dm = std::make_unique<TdmNewInv>(*sys, pageEditor, mainWindow);
        // Both editor objects carry the document kind, since the inherited one stays in use beside
        // pageEditor.
        pageEditor.docType = editor.docType = dtOrder;
        dm->SetCustomerChoice(cust("TBUS"));
        dm->NewDocument(dtOrder);
        // The header cannot be saved without a salesman, and it is saved before a line is added to
        // it.
        dm->tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Test Seller"));
        dm->SetJobNoText(QStringLiteral("j1"));
        dm->SaveHeader();
        addLine(item("TPROD"), 5);
        frame = std::make_unique<TestFrame>(*dm, dtOrder);
        page = new TNewInvCutsPage(*frame, frame.get());
        (new QVBoxLayout(frame.get()))->addWidget(page);
        pageEditor.page = page;
    }
    void TearDown() override
    {
        // Cleared before the frame deletes the page, so that a total written during the rest of
        // the teardown does not go through a dangling pointer.
        pageEditor.page = nullptr;
        frame.reset();
        EngineTest::TearDown();
    }

    void addCut(double qty, const QString &location = QStringLiteral("Bay 1"))
    {
        // Cuts go in through the data set and not by SQL, so the module's handling of a new cut,
        // the total included, runs as it does for a user.
        db::DataSet &cuts = dm->qryItemCuts_;
        cuts.append();
        cuts[QStringLiteral("Quantity")].setAsFloat(qty);
        cuts[QStringLiteral("LocnDesc")].setAsString(location);
        cuts.post();
    }
    void setPOStatus(const QString &status)
    {
        exec(QStringLiteral("UPDATE OEDet SET POStatus = :S WHERE Number = :N AND Type = :T"),
             doc({{QStringLiteral("S"), status}}));
        // The update goes past the data set, which would keep showing the old status without a
        // refresh.
        dm->qryOEDet_.refresh();
    }
    QStringList storedCuts(const char *column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; callers pass
        // literals. Sorting by CutID gives the values a fixed order for list comparisons.
        db::Query q(sys->MainCon(), QStringLiteral("SELECT %1 FROM ItemCuts WHERE Number = :N AND Type = :T ORDER BY CutID")
                                        .arg(QLatin1String(column)));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), QStringLiteral("O"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.fields().front()->asString();
        return out;
    }
    Money lineMoney(const char *column)
    {
        db::Query q(sys->MainCon(), QStringLiteral("SELECT %1 FROM OEDet WHERE Number = :N AND Type = :T").arg(QLatin1String(column)));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), QStringLiteral("O"));
        q.open();
        // Reads the first row only, which is enough because the fixture's order has a single line.
        return q.fields().front()->asMoney();
    }
    void key(QWidget *w, Qt::Key k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    void leave(QWidget *w)
    {
        // The event is sent straight to the widget, so the page's handling of a left box runs
        // without the window needing real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &out);
    }
    // Gives 1 when the page refuses to be left by throwing SilentAbort, and 0 when it lets go.
    // Another kind of exception passes through and fails the test.
    int leavingRaises()
    {
        try {
            page->PageLeaving();
        } catch (const db::SilentAbort &) {
            return 1;
        }
        return 0;
    }

    PageEditor pageEditor;
    std::unique_ptr<TestFrame> frame;
    TNewInvCutsPage *page = nullptr;
};

TEST_F(CutsPageTest, ALineOnAPurchaseOrderKeepsItsCuts)
{
    const struct {
        const char *status;
        bool writable;
    } cases[] = {{"U", false}, {"T", true}, {"", true}, {"Q", true}};
    // Only U locks the cuts among these four statuses; T, Q and an empty status leave them open.
    // The page is entered again for each one, since that is when the controls are switched.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        setPOStatus(QLatin1String(c.status));
        page->PageEntered();
        EXPECT_EQ(page->CutsWritable(), c.writable);
        EXPECT_EQ(page->cbVendor->isEnabled(), c.writable);
        EXPECT_EQ(page->cbDesc->isEnabled(), c.writable);
        EXPECT_EQ(page->dblcTaxableBuy->isEnabled(), c.writable);
        EXPECT_EQ(page->lblVendor->isEnabled(), c.writable);
    }
}

TEST_F(CutsPageTest, EnterPastTheLastCutStartsANewOneOnlyWhileTheCutsFallShort)
{
    const struct {
        double cut;
        bool appended;
    } cases[] = {{3, true}, {5, false}};
    // Against the line's 5, a cut of 3 leaves 2 over and Enter opens a new cut; a cut of 5 covers
    // the line and none is started. The cursor returns to the quantity column in both cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cut);
        // The cuts of the case before are removed first, or 3 + 5 would be measured in the second
        // case.
        exec(QStringLiteral("DELETE FROM ItemCuts"));
        dm->qryItemCuts_.refresh();
        page->PageEntered();
        addCut(c.cut);
        page->PageEntered();
        page->dbgItemCuts->setCurrentIndex(page->dbgItemCuts->model()->index(0, 1));
        key(page->dbgItemCuts, Qt::Key_Return);
        EXPECT_EQ(dm->qryItemCuts_.state() == db::DataSetState::Insert, c.appended);
        EXPECT_EQ(page->CurrentColumn(), 0);
        // Drops the blank cut the first case opened, so the data set is not left inserting when
        // the next case deletes and refreshes.
        dm->qryItemCuts_.cancel();
    }
}

TEST_F(CutsPageTest, EnterInTheQuantityMovesToTheLocation)
{
    page->PageEntered();
    addCut(2);
    page->dbgItemCuts->setCurrentIndex(page->dbgItemCuts->model()->index(0, 0));
    key(page->dbgItemCuts, Qt::Key_Return);
    EXPECT_EQ(page->CurrentColumn(), 1);
}

// F5 on a cut's quantity opens the calculator and stores its result.
TEST_F(CutsPageTest, FunctionKeyFiveCalculatesACutsQuantity)
{
    page->PageEntered();
    addCut(2);
    page->dbgItemCuts->setCurrentIndex(page->dbgItemCuts->model()->index(0, 0));
    (*prompts)->addAnswers({QStringLiteral("do btnTimes"), QStringLiteral("do btn3"), QStringLiteral("do btnEquals"),
                            QStringLiteral("do btnPut")});
    // The scripted buttons work on the cut's present quantity: 2 times 3 gives 6, which is put
    // back into the cut.
    key(page->dbgItemCuts, Qt::Key_F5);
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ(dm->qryItemCuts_[QStringLiteral("Quantity")].asFloat(), 6.0);
}

TEST_F(CutsPageTest, ABlankLocationIsStoredAsUnassigned)
{
    page->PageEntered();
    addCut(2, QString());
    addCut(1);
    dm->qryItemCuts_.first();
    // The cuts were changed behind the grid, so its model is reloaded before an index is set on
    // it.
    page->dbgItemCuts->dataSetModel()->reload();
    // Leaving a column of a cut with its location cleared.
    dm->qryItemCuts_.edit();
    // Spaces alone count as blank. The column change below is what triggers the replacement, and
    // PostPending then stores it; the second cut keeps its own location.
    dm->qryItemCuts_[QStringLiteral("LocnDesc")].setAsString(QStringLiteral("  "));
    dm->qryItemCuts_.post();
    page->dbgItemCuts->setCurrentIndex(page->dbgItemCuts->model()->index(0, 0));
    page->dbgItemCuts->setCurrentIndex(page->dbgItemCuts->model()->index(0, 1));
    page->PostPending();
    EXPECT_EQ(storedCuts("LocnDesc"), (QStringList{QStringLiteral("Unassigned"), QStringLiteral("Bay 1")}));
}

TEST_F(CutsPageTest, ANewVendorReachesEveryCut)
{
    page->PageEntered();
    for (double q : {1.0, 2.0, 2.0})
        addCut(q);
    page->cbVendor->click();
    EXPECT_TRUE(page->edPONewVen->isVisibleTo(page));
    // Typed in lower case on purpose: the stored value must be the vendor's ID as vend gives it.
    page->edPONewVen->setText(QStringLiteral("tinst"));
    leave(page->edPONewVen);
    EXPECT_EQ(storedCuts("Vendor"), QStringList(3, vend("TINST")));
    // The vendor goes to the order line as well as to its three cuts.
    EXPECT_EQ(scalar(QStringLiteral("SELECT POVendor FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toString(),
              vend("TINST"));
    EXPECT_EQ(page->lblNewVenName->text(), QStringLiteral("Test Installer"));
}

TEST_F(CutsPageTest, AnUnknownVendorChangesNothing)
{
    page->PageEntered();
    addCut(1);
    page->cbVendor->click();
    page->edPONewVen->setText(QStringLiteral("NOSUCH"));
    (*prompts)->addAnswers({QStringLiteral("ok")});
    leave(page->edPONewVen);
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_EQ((*prompts)->records().last().number, 6006);
    // The ID is compared in its right-justified form of six characters, the width used here for
    // vendor IDs.
    EXPECT_NE(storedCuts("Vendor").value(0), RightJustify(QStringLiteral("NOSUCH"), 6));
}

TEST_F(CutsPageTest, ANewCostMustBeAboveZero)
{
    // Without right 3 the box for a new cost stays hidden, and there would be nothing to click.
    frame->rights = {3};
    page->PageEntered();
    ASSERT_FALSE(page->cbCost->isHidden());
    const Money before = lineMoney("Cost");
    page->cbCost->click();
    page->edPONewCost->setText(QStringLiteral("0"));
    (*prompts)->addAnswers({QStringLiteral("ok")});
    leave(page->edPONewCost);
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_EQ((*prompts)->records().last().number, 6097);
    EXPECT_EQ(lineMoney("Cost"), before);

    // The entry box is still usable after the refusal, so a second value can be typed without
    // clicking the option again.
    page->edPONewCost->setText(QStringLiteral("12.50"));
    leave(page->edPONewCost);
    // A new cost is written to both cost columns of the line, and they must not drift apart.
    for (const char *column : {"Cost", "SalesCost"})
        EXPECT_EQ(lineMoney(column), Money::fromDouble(12.5)) << column;
}

// Right 3 shows the "Change Cost" box, the purchase-order cost setting the
// cost and its caption; read from the widgets of the shown page.
TEST_F(CutsPageTest, TheCostControlsShowByTheRules)
{
    // isVisible is true only when the parents are shown too, so the frame has to be shown before
    // the checks.
    frame->show();
    struct Case {
        bool costRight, poCost;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // The four combinations show that the two settings are independent: the right governs the box,
    // the setting governs the cost and its caption.
    for (const Case &c : cases) {
        frame->rights = c.costRight ? QSet<int>{3} : QSet<int>{};
        frame->shows[TNewInvShow::POCost] = c.poCost;
        page->PageEntered();
        EXPECT_TRUE(page->gbPOOptions->isVisible());
        EXPECT_EQ(page->cbCost->isVisible(), c.costRight) << c.costRight << c.poCost;
        EXPECT_EQ(page->lblCost->isVisible(), c.poCost) << c.costRight << c.poCost;
        EXPECT_EQ(page->lblCostCaption->isVisible(), c.poCost) << c.costRight << c.poCost;
    }
}

TEST_F(CutsPageTest, LeavingWithCutsThatDoNotAddUpIsRefused)
{
    const struct {
        QList<double> cuts;
        bool refused;
    } cases[] = {{{}, false}, {{3}, true}, {{5}, false}, {{2, 3}, false}};
    // No cuts at all is allowed, although 0 is not 5; once there are cuts they have to add up to
    // the line. So 3 is refused, while 5 and 2 + 3 pass.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cuts.size());
        exec(QStringLiteral("DELETE FROM ItemCuts"));
        dm->qryItemCuts_.refresh();
        page->PageEntered();
        for (double q : c.cuts)
            addCut(q);
        (*prompts)->clearRecords();
        if (c.refused)
            (*prompts)->addAnswers({QStringLiteral("ok")});
        EXPECT_EQ(leavingRaises(), c.refused ? 1 : 0);
        // Checked in both directions: message 6415 must appear for a refusal and must not be the
        // last one shown otherwise.
        EXPECT_EQ(!(*prompts)->records().isEmpty() && (*prompts)->records().last().number == 6415, c.refused);
    }
}

TEST_F(CutsPageTest, ANewCutWithoutQuantityIsDroppedOnLeaving)
{
    page->PageEntered();
    // The cut is left in the insert state without a quantity, as when a clerk starts a row and
    // walks away; leaving must neither complain nor store it.
    dm->qryItemCuts_.append();
    EXPECT_EQ(leavingRaises(), 0);
    EXPECT_EQ(storedCuts("CutID").size(), 0);
}

TEST_F(CutsPageTest, TheCutTotalFollowsTheCuts)
{
    page->PageEntered();
    addCut(3);
    // The expected text is built with the module's own quantity format, so the test does not
    // depend on the number of decimals set.
    EXPECT_EQ(page->CutTotalText(), db::formatValue(db::FieldType::Double, 3.0, dm->QtyDisplayFormat()));
}

TEST_F(CutsPageTest, PickInTheLocationColumnChoosesALocation)
{
    // Desc is a reserved word in SQL, hence the brackets.
    exec(QStringLiteral("INSERT INTO Location ([Desc]) VALUES (:D)"), {{QStringLiteral("D"), QStringLiteral("Shelf 9")}});
    page->PageEntered();
    addCut(2);
    page->SetCurrentColumn(0);
    dm->qryItemCuts_.checkBrowseMode();
    // Column 0 is the quantity, which has no list to choose from; column 1 is the location.
    EXPECT_FALSE(page->CanPick());
    page->SetCurrentColumn(1);
    ASSERT_TRUE(page->CanPick());
    (*prompts)->addAnswers({QStringLiteral("pick Shelf 9")});
    page->Pick();
    page->PostPending();
    EXPECT_EQ(storedCuts("LocnDesc"), QStringList{QStringLiteral("Shelf 9")});
    setPOStatus(QStringLiteral("U"));
    page->PageEntered();
    // On a locked line the pick is off even though the location column is still the subject.
    EXPECT_FALSE(page->CanPick());
}

TEST_F(CutsPageTest, DeleteRemovesTheCurrentCutOfAnOpenLine)
{
    page->PageEntered();
    // With no cut on the line there is nothing to delete, so the command is off even on an open
    // line.
    EXPECT_FALSE(page->CanDelete());
    addCut(2);
    addCut(3);
    EXPECT_TRUE(page->CanDelete());
    (*prompts)->addAnswers({QStringLiteral("yes")});
    page->DeleteCurrent();
    // One answer removes one cut: of the two added, one remains.
    EXPECT_EQ(storedCuts("Quantity").size(), 1);
    setPOStatus(QStringLiteral("U"));
    page->PageEntered();
    EXPECT_FALSE(page->CanDelete());
}

} // namespace

} // namespace zarn::orders::test
