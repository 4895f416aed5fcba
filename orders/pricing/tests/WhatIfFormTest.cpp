// The what-if form on a quote of the demo shop: Apply and Restore, the
// commit question, the commit in one unit (a failing write leaves every
// line as it was), kits never written, the credit note's negative target and
// the tax-inclusive labels; the cost and commission columns by the user's rights.

#include "zarn/orders/WhatIf.h"

#include "TestUserContext.h"

#include "zarn/common/Messages.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;
using zarn::orders::test::TTestUserContext;

namespace {

// Fixture for a what-if form over a document stored in the shop dataset. SetUp opens the database
// and adds the master records; a test then stores a document, builds the form with form(), drives
// its boxes, grid and buttons, and reads either the form or the OEDet table back. document() has
// to come before form(), because it sets type_ and the form opens the document by that type.
// Answers to questions have to be queued in prompts before the call that asks them.
class WhatIfForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
        con->execute(QStringLiteral("INSERT INTO GSTRates (ID, RATE) VALUES ('Z10', 10)"));
        // Type 0 makes these two ordinary items; the kit below has type 6, the value the demo
        // order query further down also uses to find a kit line.
        for (const char *item : {"ZA", "ZPART"})
            con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE) VALUES (:I, 0)"), {{"I", QString::fromLatin1(item)}});
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE) VALUES ('ZKIT', 6)"));
    }
    void document(const char *type, bool taxIncl = false)
    {
        type_ = QString::fromLatin1(type);
        // The header's SUBTOTAL is stored as 0 although the lines add up to 55, so the 55.00 the
        // tests expect can only come from the lines.
        con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, TAXINCL, SUBTOTAL) VALUES ('  Z902', :T, 'X', :I, 0)"),
                     {{"T", type_}, {"I", taxIncl}});
        // Working lines: 2 x 10 + 1 x 20 + the kit's 15 = 55. Record 4 has record 3 as its parent,
        // which makes it the kit's component; its 15 is not counted again.
        line(1, 0, "ZA", 2, 10, 6);
        line(2, 0, "ZA", 1, 20, 12);
        line(3, 0, "ZKIT", 1, 15, 9);
        line(4, 3, "ZPART", 1, 15, 9);
    }
    // Stores one line of the current document. The quantity goes into both ordered and shipped,
    // the cost into both cost fields, and Extend is the plain product, so record 1 gets 2 x 10 =
    // 20. With no tax code and zero rounding, the price shown is the price stored.
    void line(int rec, int parent, const char *item, double qty, double price, double cost)
    {
        con->execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, ListOrder, Item, [Desc], QtyOrder, "
                                    "QtyShip, Price, Extend, Cost, SalesCost, Taxable, Rounding) VALUES ('  Z902', :T, :R, :P, "
                                    ":R, :I, :I, :Q, :Q, :PR, :X, :C, :C, '', 0)"),
                     {{"T", type_}, {"R", rec}, {"P", parent}, {"I", QString::fromLatin1(item)}, {"Q", qty}, {"PR", price},
                      {"X", qty * price}, {"C", cost}});
    }
    // Reads the stored prices from the table, not from the form, so a test sees what a commit
    // really wrote. The result is ordered by record number and includes the kit's component: index
    // 0 is record 1, index 3 is record 4.
    QList<double> prices()
    {
        QList<double> out;
        db::Query q(con, QStringLiteral("SELECT Price FROM OEDet WHERE Number = '  Z902' ORDER BY RecordNo"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q[QStringLiteral("Price")].asFloat();
        return out;
    }
    // The constructor already loads the document and may show a message, so rows, user context and
    // queued answers must be in place before this call.
    std::unique_ptr<TfrmWhatif> form() { return std::make_unique<TfrmWhatif>(con, QStringLiteral("  Z902"), type_); }
    // Types a selling-price target and applies it.
    void applyTarget(TfrmWhatif &f, const char *target)
    {
        // setText on a line edit does not count as typing in Qt, so BoxEdited is called by hand to
        // tell the form that this box now holds a target.
        f.changeBox(TWhatIfMode::SellingPrice)->setText(QString::fromLatin1(target));
        f.BoxEdited(TWhatIfMode::SellingPrice);
        // A failed assertion here leaves only this helper, before Apply is pressed; the calling
        // test goes on and its own checks then fail too.
        ASSERT_TRUE(f.BoxLeft(TWhatIfMode::SellingPrice));
        f.bbnApplyClick();
    }

    // Shared by document(), line() and form(). Tests that do not call document() set it
    // themselves.
    QString type_;
    // Members are destroyed in reverse order, so the connection, the system object and the
    // prompter go before the dataset that holds their files. Keep the dataset declared ahead of
    // them.
    zarn::test::ShopDataset ds;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
};

TEST_F(WhatIfForm, RestoreAfterApplyBringsBackTheStoredTotalsAndDisablesCommit)
{
    document("Q");
    auto f = form();
    // Four rows are stored, but records 3 and 4 make one working line.
    ASSERT_EQ(f->grid()->rowCount(), 3) << "the kit's component is not a working line";
    EXPECT_EQ(f->TotalText(QStringLiteral("Subtotal :")), "55.00");
    EXPECT_FALSE(f->commitButton()->isEnabled());
    EXPECT_FALSE(f->applyButton()->isEnabled());
    f->changeBox(TWhatIfMode::SellingPrice)->setText(QStringLiteral("95"));
    f->BoxEdited(TWhatIfMode::SellingPrice);
    // Typing a target only changes the mode label and enables Apply; the totals stay as they are
    // until Apply is pressed.
    EXPECT_EQ(f->modeLabel()->text(), LoadZarnResString(5321));
    EXPECT_TRUE(f->applyButton()->isEnabled());
    f->bbnApplyClick();
    EXPECT_EQ(f->TotalText(QStringLiteral("Subtotal :")), "95.00");
    EXPECT_EQ(f->modeLabel()->text(), LoadZarnResString(5327));
    EXPECT_TRUE(f->commitButton()->isEnabled());
    EXPECT_FALSE(f->applyButton()->isEnabled());
    // Apply uses the target up: the box is empty again, and Apply stays disabled until something
    // new is typed.
    EXPECT_TRUE(f->changeBox(TWhatIfMode::SellingPrice)->text().isEmpty());
    f->bbnRestoreClick();
    EXPECT_EQ(f->TotalText(QStringLiteral("Subtotal :")), "55.00");
    EXPECT_FALSE(f->commitButton()->isEnabled());
}

TEST_F(WhatIfForm, NoToTheQuestionChangesNothingAndYesWritesEveryLineButTheKit)
{
    document("Q");
    auto f = form();
    applyTarget(*f, "95");
    (*prompts)->addAnswers({"no"});
    f->bbnCommitClick();
    // A dialog's result is 0 until it is closed with another value, so this is read together with
    // Committed().
    EXPECT_EQ(f->result(), 0) << "still open";
    EXPECT_FALSE(f->Committed());
    EXPECT_EQ(prices(), (QList<double>{10, 20, 15, 15}));
    (*prompts)->addAnswers({"yes"});
    f->bbnCommitClick();
    EXPECT_TRUE(f->Committed());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const QList<double> after = prices();
    // The kit's 15 is fixed, so 80 of the 95 must come from lines worth 40: the factor is 2 and
    // the price of 10 should move to about 20. The test asks only that it moved.
    EXPECT_NE(after[0], 10);
    EXPECT_EQ(after[2], 15) << "the kit line is not written";
    EXPECT_EQ(after[3], 15) << "nor its component";
    const double extend = con->scalar(QStringLiteral("SELECT Extend FROM OEDet WHERE Number = '  Z902' AND RecordNo = 1")).toDouble();
    // Extend must be written together with the price, as quantity 2 times the new price rounded to
    // cents.
    EXPECT_DOUBLE_EQ(extend, std::round(2 * after[0] * 100) / 100);
}

TEST_F(WhatIfForm, AFailingWriteLeavesEveryLineAsBefore)
{
    document("Q");
    auto f = form();
    applyTarget(*f, "95");
    // Failing at record 2 leaves a line ahead of it in the document. That record 1 still holds 10
    // afterwards shows that the whole commit is undone, not just that the failing line is skipped.
    f->onCommitLine = [](double recordNo) {
        if (recordNo == 2)
            throw std::runtime_error("injected failure");
    };
    (*prompts)->addAnswers({"yes", "ok"});
    // The first answer is for the commit question, the second for the message about the failure.
    // The exception must not leave this call, or the test itself would fail.
    f->bbnCommitClick();
    EXPECT_FALSE(f->Committed());
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(prices(), (QList<double>{10, 20, 15, 15}));
}

TEST_F(WhatIfForm, ACreditNoteTakesOnlyANegativeTarget)
{
    document("C");
    auto f = form();
    // A credit note refuses zero with the same message as a positive target, and text that is no
    // number has a message of its own. The -1 is a filler, since no message is looked up for a
    // value that is taken.
    const struct {
        const char *text;
        bool taken;
        int number;
    } cases[] = {{"50", false, 6014}, {"0", false, 6014}, {"abc", false, 6097}, {"-50", true, -1}};
    for (const auto &c : cases) {
        (*prompts)->clearRecords();
        if (!c.taken)
            (*prompts)->addAnswers({"ok"});
        f->changeBox(TWhatIfMode::SellingPrice)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(f->BoxLeft(TWhatIfMode::SellingPrice), c.taken) << c.text;
        if (!c.taken) {
            // The records are cleared on each pass, so the single one found belongs to this value.
            ASSERT_EQ((*prompts)->records().size(), 1);
            EXPECT_EQ((*prompts)->records()[0].number, c.number) << c.text;
        }
    }
}

TEST_F(WhatIfForm, ATaxInclusiveDocumentHidesTheSubtotalAndNamesItsColumns)
{
    document("Q", true);
    auto f = form();
    EXPECT_FALSE(f->TotalShown(QStringLiteral("Subtotal :")));
    EXPECT_TRUE(f->TotalShown(QStringLiteral("Total :")));
    // Columns 6 and 8 keep their places on a tax-inclusive document and only change their
    // headings; without tax included, column 6 is headed by message 3086.
    EXPECT_EQ(f->grid()->horizontalHeaderItem(6)->text(), LoadZarnResString(3186));
    EXPECT_EQ(f->grid()->horizontalHeaderItem(8)->text(), LoadZarnResString(3189));
}

TEST_F(WhatIfForm, CostsNeedRightThreeAndCommissionRightFiftyThree)
{
    document("Q");
    // Each of these two users gets one right only, so a mix-up of the two rights would show. ADMIN
    // is granted nothing here and still sees both columns.
    zarn::orders::test::ZarnGrantRight(*con, QStringLiteral("ZCOST"), 3);
    zarn::orders::test::ZarnGrantRight(*con, QStringLiteral("ZCOMM"), 53);
    const struct {
        const char *user;  // nullptr: a program without a main window
        bool cost, commission;
    } cases[] = {{"ADMIN", true, true}, {"ZCOST", true, false}, {"ZCOMM", false, true}, {"ZCLERK", false, false},
                 {nullptr, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user ? c.user : "none");
        // Declared before the form so that it exists when the form is built and outlives it. For
        // the null case no context is made, and both columns must be hidden.
        std::unique_ptr<TTestUserContext> user;
        if (c.user)
            user = std::make_unique<TTestUserContext>(QString::fromLatin1(c.user), QLatin1Char('9'));
        auto f = form();
        f->show();
        // Finds a column by its heading, so the checks do not depend on column positions; -1 means
        // that no column has that heading.
        const auto column = [&](int title) {
            for (int i = 0; i < f->grid()->columnCount(); ++i)
                if (f->grid()->horizontalHeaderItem(i)->text() == LoadZarnResString(title))
                    return i;
            return -1;
        };
        ASSERT_GE(column(3039), 0);
        EXPECT_EQ(!f->grid()->isColumnHidden(column(3039)), c.cost);
        EXPECT_EQ(!f->grid()->isColumnHidden(column(3197)), c.commission);
        EXPECT_EQ(f->TotalShown(QStringLiteral("Overall Commission ($) :")), c.commission);
        // Only the cost column depends on right 3; the overall cost total is expected for each of
        // the users, and without one.
        EXPECT_TRUE(f->TotalShown(QStringLiteral("Overall Cost ($) :")));
        if (c.user && !c.cost && !c.commission) {
            EXPECT_TRUE(f->grab().save(QDir(zarn::test::artifactDir()).filePath(QStringLiteral("whatif-norights.png"))));
        }
    }
}

TEST_F(WhatIfForm, MarginsFollowTheMainWindowsTrueCostChoice)
{
    document("Q");
    for (const bool trueCosts : {false, true}) {
        TTestUserContext user(QStringLiteral("ADMIN"), QLatin1Char('9'), trueCosts);
        // The choice is read while the form is built, so a temporary form inside the lifetime of
        // this user is enough.
        EXPECT_EQ(form()->model().trueCosts, trueCosts);
    }
}

TEST_F(WhatIfForm, ADocumentWithoutLinesSaysSoAndTakesNoInput)
{
    con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, SUBTOTAL) VALUES ('  Z902', 'Q', 'X', 0)"));
    type_ = QStringLiteral("Q");
    (*prompts)->addAnswers({"ok"});
    // The message comes from the constructor, which is why its answer is queued first.
    auto f = form();
    ASSERT_EQ((*prompts)->records().size(), 1);
    EXPECT_EQ((*prompts)->records()[0].number, 6002);
    EXPECT_FALSE(f->changeBox(TWhatIfMode::SellingPrice)->isEnabled());
    EXPECT_FALSE(f->restoreButton()->isEnabled());
}

TEST_F(WhatIfForm, TheDemoKitOrderIsRepricedByAnOverallMargin)
{
    TTestUserContext admin(QStringLiteral("ADMIN"), QLatin1Char('9'));
    db::Query q(con, QStringLiteral("SELECT D.Number FROM OEDet D JOIN ITEM I ON I.ITEM = D.Item WHERE D.Type = 'O' "
                                    "AND I.TYPE = 6 ORDER BY D.Number"));
    q.open();
    ASSERT_FALSE(q.isEmpty()) << "the demo shop has an order with a kit line";
    type_ = QStringLiteral("O");
    // Built directly because form() opens the fixture's own number. The query is left on its first
    // row, the lowest order number that has a kit line.
    TfrmWhatif f(con, q[QStringLiteral("Number")].asString(), type_);
    ASSERT_GE(f.grid()->rowCount(), 2);
    EXPECT_EQ(f.grid()->item(0, 0)->checkState(), Qt::Checked) << "a kit starts fixed";
    f.changeBox(TWhatIfMode::OverallMargin)->setText(QStringLiteral("45"));
    f.BoxEdited(TWhatIfMode::OverallMargin);
    f.bbnApplyClick();
    EXPECT_TRUE(f.commitButton()->isEnabled());
    f.show();
    EXPECT_TRUE(f.grab().save(QDir(zarn::test::artifactDir()).filePath(QStringLiteral("whatif.png"))));
}

void pressKey(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the key's whole effect, a modal calculator included, is over when this returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

TEST_F(WhatIfForm, F5OpensTheCalculatorOnAChangeBoxAndOnAnEditableCell)
{
    document("Q");
    auto f = form();
    // An empty box starts the calculator at 0; its result is a typed target.
    QLineEdit *box = f->changeBox(TWhatIfMode::SellingPrice);
    (*prompts)->addAnswers({"do btnPlus", "do btn1", "do btn2", "do btn0", "do btnEquals", "do btnPut"});
    // The scripted buttons work out 0 + 120 and put the result into the box.
    pressKey(box, Qt::Key_F5);
    EXPECT_EQ(box->text(), QStringLiteral("120"));
    EXPECT_EQ(f->modeLabel()->text(), LoadZarnResString(5321));
    EXPECT_TRUE(f->applyButton()->isEnabled());

    // In the grid, the price of the first line (10.00) doubled is entered as typed.
    const int price = 6;
    ASSERT_EQ(f->grid()->horizontalHeaderItem(price)->text(), LoadZarnResString(3086));
    f->grid()->setCurrentCell(0, price);
    (*prompts)->addAnswers({"do btnTimes", "do btn2", "do btnEquals", "do btnPut"});
    pressKey(f->grid(), Qt::Key_F5);
    EXPECT_EQ(f->grid()->item(0, price)->text(), QStringLiteral("20.00"));
    // A price entered in the grid reaches the model at once and enables Commit; no Apply is
    // needed, unlike a target in a change box.
    EXPECT_EQ(f->model().lines()[0].price, db::Money::fromDouble(20));
    EXPECT_TRUE(f->commitButton()->isEnabled());
    EXPECT_EQ((*prompts)->remaining(), 0);
    // The description and the kit's price take nothing: no calculator.
    f->grid()->setCurrentCell(0, 4);
    EXPECT_FALSE(f->GridCalculator());
    // Row 2 is the kit, so the same column that was editable in row 0 refuses the calculator here.
    f->grid()->setCurrentCell(2, price);
    EXPECT_FALSE(f->GridCalculator());
}

TEST_F(WhatIfForm, ADeletedLineKeepsItsStoredPriceAndAKitCannotBeDeleted)
{
    document("Q");
    auto f = form();
    // Each line shows its type's picture, not a number.
    EXPECT_TRUE(f->grid()->item(0, 2)->text().isEmpty());
    f->grid()->setCurrentCell(2, 1);
    pressKey(f->grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->grid()->rowCount(), 3) << "a kit line stays";
    f->grid()->setCurrentCell(1, 1);
    pressKey(f->grid(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(f->grid()->rowCount(), 2);
    EXPECT_EQ(f->TotalText(QStringLiteral("Subtotal :")), "35.00") << "its 20.00 left the totals";
    applyTarget(*f, "70");
    (*prompts)->addAnswers({"yes"});
    f->bbnCommitClick();
    ASSERT_TRUE(f->Committed());
    const QList<double> after = prices();
    EXPECT_NE(after[0], 10);
    // Deleting takes the line out of the calculation only; its stored row is neither removed nor
    // repriced, so prices() still has four entries.
    EXPECT_EQ(after[1], 20) << "the deleted line keeps its stored price";
    EXPECT_EQ(after[2], 15);
}

} // namespace
