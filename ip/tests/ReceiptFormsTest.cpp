// The receipt wizard's forms worked through their widgets on the demo shop:
// stage one, the review and the stage-two dialogs, each rendered offscreen
// to PNG for a person to look at ($ZARN_SCREENSHOT_DIR, else
// zarn-ip-screens in the temporary folder).

#include "IPFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/ip/ReceiptDialogs.h"
#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/test/QuantityCases.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace zarn;
using namespace zarn::ip;

namespace receiptforms {

// The text is taken as Latin-1, one character per byte, so literals passed here must stay plain
// ASCII: an accented letter in a UTF-8 source would come out as two characters.
QString rs(const char *s)
{
    return QLatin1String(s);
}
// Pads on the left with spaces, since the columns hold numbers right-justified and the comparisons
// here are exact: key("7001", 8) is four spaces and then 7001. A string longer than the width
// comes back whole, not cut.
QString key(const char *s, int width)
{
    return QString::fromLatin1(s).rightJustified(width, QLatin1Char(' '));
}

// The widget is left showing afterwards, and a second picture under the same name replaces the
// first, so each call needs its own name. A folder that cannot be made shows up as a failed save.
void shoot(QWidget &w, const QString &name)
{
    // The temporary folder is used only when the variable is not set.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-ip-screens")));
    QDir().mkpath(dir);
    // Showing the widget and handling the waiting events first lets the layout settle, so that the
    // picture has the final sizes.
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(name + rs(".png"))));
}

// Gives each test its own wizard over the demo shop. The base is built before wiz, so dm is there
// when wiz takes it.
class ReceiptForms : public iptest::IPFixture {
protected:
    ReceiptForms() : IPFixture(test::ShopDataset::Kind::Shop), wiz(*dm)
    {
        // A stage-one choice is enabled only when its stage two has a maker. These makers return
        // no stage, which is enough to enable the choices in tests that never run the wizard as
        // far as stage two.
        const auto none = [](TWizardDM &, TWizardData &) -> std::unique_ptr<TWizardStage> { return nullptr; };
        for (int stage : {wsStock, wsCustomer, wsMulti})
            wiz.SetStageMaker(stage, none);
    }
    TWizardDM wiz;
};

TEST_F(ReceiptForms, StageOneTakesAnOrderOverAnInvoiceFillsFromTheChosenPOAndRefusedEntriesKeepNextFromLeaving)
{
    // Adds an invoice with the number of an existing order, for the same customer. The inner
    // SELECT runs before the insert, while the order is still the row it finds.
    con().execute(rs("INSERT INTO OE (NUMBER, TYPE, ID, COMPLETE) VALUES (:N, 'I', :C, FALSE)"),
                  {{rs("N"), key("7001", 8)}, {rs("C"), con().scalar(rs("SELECT ID FROM OE WHERE NUMBER = :N"), {{rs("N"), key("7001", 8)}})}});
    // From here two OE rows carry 7001, so the subquery needs TYPE = 'O' to give a single row.
    // Purchase order 5009 now points at that order's customer, which lets choosing it fill in the
    // customer and the document.
    con().execute(rs("UPDATE IP SET CUSTID = (SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'O') WHERE NUMBER = :P"),
                  {{rs("N"), key("7001", 8)}, {rs("P"), key("5009", 10)}});
    ui::ScopedScriptedPrompter p({rs("ok"), rs("ok")});
    TfrmWizardStage1 w(wiz, wiz.StageOne);
    w.LoadStage();
    EXPECT_TRUE(w.typeChoices[rcCustomer]->isChecked()) << "starts on Customer / RMA";
    EXPECT_TRUE(w.typeChoices[rcCustomer]->isEnabled());
    EXPECT_FALSE(w.bbnNext->isEnabled()) << "no order named yet";

    // Typed by hand, a number both order and invoice is the order.
    w.dbeInvNO->setText(rs("7001"));
    // CommitEntries moves the typed texts into Source; until it is called the fields keep their
    // earlier values.
    ASSERT_TRUE(w.CommitEntries());
    EXPECT_EQ(w.Source()[rs("InvType")].asString(), rs("O"));

    // Choosing the order fills customer, document and return mark.
    w.dbePONO->setText(rs("5009"));
    EXPECT_TRUE(w.bbnNext->isEnabled()) << "text alone enables Next";
    ASSERT_TRUE(w.CommitEntries());
    // The field holds the padded key while the entry shows it trimmed, so the two are compared
    // with different strings.
    EXPECT_EQ(w.Source()[rs("PONO")].asString(), key("5009", 10));
    EXPECT_EQ(w.dbePONO->text(), rs("5009")) << "shown trimmed";
    EXPECT_FALSE(w.Source()[rs("CustID")].asString().trimmed().isEmpty());
    EXPECT_EQ(w.Source()[rs("InvNO")].asString(), key("7001", 8));
    EXPECT_EQ(w.lblInvDsp->text(), rs("7001"));
    EXPECT_EQ(w.lblSalesPerson->text(), rs("Hemi Walker"));
    EXPECT_FALSE(w.lblVendor->text().isEmpty());
    shoot(w, rs("receipt-stage1"));

    // A stock order is refused for a customer receipt, and Next stays.
    w.dbePONO->setText(rs("5001"));
    // Next commits the entries itself. The refusal of 5001 leaves the result at wrCancel, the
    // value the form has until it is left, and the field still holds 5009.
    w.bbnNext->click();
    EXPECT_EQ(w.WizardResult(), wrCancel) << "still open";
    ASSERT_FALSE(p->records().isEmpty());
    EXPECT_EQ(p->records().last().number, 6332);
    EXPECT_EQ(w.Source()[rs("PONO")].asString(), key("5009", 10)) << "the old value kept";

    // The refused text has to be replaced before Next can succeed.
    w.dbePONO->setText(rs("5009"));
    w.bbnNext->click();
    EXPECT_EQ(w.WizardResult(), wrNext);
    // Leaving by Next hands the values on in wiz.StageOne, the number in its padded form, where
    // the later stages read them.
    EXPECT_EQ(wiz.StageOne.PONumber, key("5009", 10));
    EXPECT_EQ(wiz.StageOne.POKind, 1);
    EXPECT_EQ(wiz.StageOne.OEDocType, rs("O"));
}

TEST_F(ReceiptForms, AChoiceWithoutItsStageTwoIsDisabledAndTheBackOrderEntryFollowsTheChoice)
{
    // A wizard of its own, because the fixture's already has makers for all three stage twos.
    TWizardDM bare(*dm);
    bare.SetStageMaker(wsStock, [](TWizardDM &, TWizardData &) -> std::unique_ptr<TWizardStage> { return nullptr; });
    TfrmWizardStage1 w(bare, bare.StageOne);
    // Indexed by choice: with a maker for wsStock alone, only choices 1 and 4 can be taken. The
    // loop reads up to rcCustomerBackOrder, so a choice added to the range needs an entry here as
    // well.
    const bool expected[] = {false, true, false, false, true, false, false};
    for (int i = 0; i <= rcCustomerBackOrder; ++i)
        EXPECT_EQ(w.typeChoices[i]->isEnabled(), expected[i]) << w.typeChoices[i]->text().toStdString();
    // LoadStage fills the widgets from StageOne, so the values are set before it. With a
    // back-order choice the number appears in dbeBackNo, and the order and customer entries are
    // off.
    bare.StageOne.TypeChoice = rcStockBackOrder;
    bare.StageOne.PONumber = key("5005", 10);
    bare.StageOne.BackOrder = true;
    w.LoadStage();
    EXPECT_TRUE(w.dbeBackNo->isEnabled());
    EXPECT_FALSE(w.dbePONO->isEnabled());
    EXPECT_FALSE(w.dbeCustID->isEnabled());
    EXPECT_EQ(w.dbeBackNo->text(), rs("5005"));
    EXPECT_TRUE(w.lblInvDsp->isHidden()) << "no document information for a stock choice";
}

TEST_F(ReceiptForms, PickFillsTheFocusedEntryFromTheListOfItsChoice)
{
    // The scripted answer stands for the user choosing 5011 in the list that Pick opens.
    ui::ScopedScriptedPrompter p({rs("pick 5011")});
    TfrmWizardStage1 w(wiz, wiz.StageOne);
    w.LoadStage();
    w.typeChoices[rcStock]->click();
    EXPECT_FALSE(w.dbeCustID->isEnabled()) << "no customer for a stock receipt";
    EXPECT_TRUE(w.lblInvDsp->isHidden());
    w.show();
    // Qt reports a focus widget only for the active window, so the form is activated and the
    // events handled before the focus is checked.
    QApplication::setActiveWindow(&w);
    w.dbePONO->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.dbePONO);
    EXPECT_TRUE(w.bbnPick->isEnabled()) << "on while an entry has the focus";
    // Pick works on the entry that has the focus, so dbePONO must still have it here.
    w.bbnPickClick();
    EXPECT_EQ(w.Source()[rs("PONO")].asString(), key("5011", 10));
    EXPECT_EQ(w.lblPODsp->text(), rs("5011"));
    // Clear makes the field null and not merely blank, and with no order named Next goes off
    // again.
    w.bbnClear->click();
    EXPECT_TRUE(w.Source()[rs("PONO")].isNull());
    EXPECT_FALSE(w.bbnNext->isEnabled());

    // Enter in a filled entry moves on: the customer's to the order entry of
    // a customer receipt, the order's to Next.
    w.typeChoices[rcCustomer]->click();
    // The form is activated again, as the pick may have taken the activation away.
    QApplication::setActiveWindow(&w);
    w.dbeCustID->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.dbeCustID);
    // Real key events are sent instead of setText, because the test is about what Enter and
    // leaving the entry do. Leaving stores 1001 padded to six characters.
    QTest::keyClicks(w.dbeCustID, rs("1001"));
    QTest::keyClick(w.dbeCustID, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.dbePONO);
    EXPECT_EQ(w.Source()[rs("CustID")].asString(), key("1001", 6)) << "stored on leaving";
    QTest::keyClicks(w.dbePONO, rs("5009"));
    QTest::keyClick(w.dbePONO, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.bbnNext);
    EXPECT_EQ(w.Source()[rs("PONO")].asString(), key("5009", 10));
}

// Stage one and the review as the user works them, the stages between
// scripted: the demo's stock order chosen by typing, the review read, Prev
// back to stage two, then on to the end.
TEST_F(ReceiptForms, TheWizardRunsFromTheTypedOrderThroughTheReviewWithTheRealForms)
{
    // Must come before the makers below, which then replace the real stock and receipt stages with
    // scripted ones.
    InstallReceiptWizardForms(wiz);
    QStringList trail;
    // A stage without a form: it notes its name and gives a fixed answer. It keeps a reference to
    // the trail, so the list must outlive the run.
    struct Scripted : TWizardStage {
        Scripted(QStringList &trail, QString name, TWizardResult answer) : trail(trail), name(std::move(name)), answer(answer) {}
        TWizardResult Execute() override
        {
            trail << name;
            return answer;
        }
        QStringList &trail;
        QString name;
        TWizardResult answer;
    };
    // By the time stage two is made, the wizard must already hold the order and have loaded its
    // one line.
    wiz.SetStageMaker(wsStock, [&trail](TWizardDM &dm, TWizardData &) {
        EXPECT_EQ(dm.HeldPO(), key("5001", 10));
        EXPECT_EQ(dm.StageTwoStock.LineCount(), 1);
        return std::make_unique<Scripted>(trail, rs("stock"), wrNext);
    });
    int receipts = 0;
    // The first receipt stage ends the run with wrDone. A further one would cancel, so a wizard
    // that wrongly came back would still stop, with an extra "receipt" in the trail.
    wiz.SetStageMaker(wsReceipt, [&trail, &receipts](TWizardDM &, TWizardData &) {
        return std::make_unique<Scripted>(trail, rs("receipt"), ++receipts == 1 ? wrDone : wrCancel);
    });
    // Traced: type 1 and order 5001 with Next lead to stock, which answers wrNext and brings the
    // review; Prev goes back to stock, which brings the review again; the last Next leads to
    // receipt. Hence "stock stock receipt".
    ui::ScopedScriptedPrompter p({rs("do rgType1"), rs("focus dbePONO"), rs("type 5001"), rs("do bbnNext"),
                                  rs("do bbnPrev"), rs("do bbnNext")});
    wiz.Run();
    EXPECT_EQ(trail.join(QLatin1Char(' ')), rs("stock stock receipt"));
    EXPECT_EQ(wiz.StageOne.TypeChoice, int(rcStock));
    EXPECT_EQ(wiz.StageOne.PONumber, key("5001", 10));
    // The order held during the run is let go at its end.
    EXPECT_TRUE(wiz.HeldPO().isEmpty());
    EXPECT_EQ(p->remaining(), 0);
}

TEST_F(ReceiptForms, TheReviewListsTheStockLinesOfTheDemoOrder)
{
    // The order number is set first because LoadStockLines loads the lines of the order named in
    // StageOne.
    wiz.StageOne.PONumber = key("5001", 10);
    wiz.LoadStockLines();
    TfrmWizardStage3 w(wiz, wiz.StageTwoStock);
    w.LoadStage();
    // An assertion and not an expectation, since item(0) and the last item are used straight after
    // it.
    ASSERT_GT(w.lbToDo->count(), 3);
    EXPECT_EQ(w.lbToDo->item(0)->text(), FormatZarnMessage(14032, {rs("ASPEN-OAT")}));
    EXPECT_EQ(w.lbToDo->item(w.lbToDo->count() - 1)->text(), LoadZarnResString(14050));
    shoot(w, rs("receipt-review"));
    w.bbnPrev->click();
    EXPECT_EQ(w.WizardResult(), wrBack);

    // The same wizard is turned to a customer order: number and kind are both set before
    // LoadCustomerLines.
    wiz.StageOne.PONumber = key("5009", 10);
    wiz.StageOne.POKind = 1;
    wiz.LoadCustomerLines();
    TfrmWizardStage3 c(wiz, wiz.StageTwoCust);
    c.LoadStage();
    ASSERT_GT(c.lbToDo->count(), 3);
    EXPECT_EQ(c.lbToDo->item(0)->text(), FormatZarnMessage(14077, {rs("Harbour Nylon Cut Pile 3.66m Navy")}));
    EXPECT_FALSE(c.lbToDo->findItems(FormatZarnMessage(14096, {rs("Roll No # 1")}), Qt::MatchExactly).isEmpty());
    shoot(c, rs("receipt-review-customer"));
}

// Stage one's values are read with their captions, an empty one by its
// caption alone (not by its box's title); stage two shows the demo order's
// codes and descriptions whole.
TEST_F(ReceiptForms, EachValueIsReadByItsCaptionAndTheOrdersLinesShowWhole)
{
    TfrmWizardStage1 one(wiz, wiz.StageOne);
    one.LoadStage();
    one.show();
    // With no vendor the label's accessible name is the caption alone; once an order is chosen it
    // is the caption, a space and the vendor's name.
    EXPECT_EQ(one.lblVendor->text(), QString());
    EXPECT_EQ(one.lblVendor->accessibleName(), rs("Vendor :"));
    EXPECT_EQ(one.lblShips[3]->accessibleName(), rs("Ship to :"));
    ui::ScopedScriptedPrompter p;
    one.typeChoices[rcStock]->click();
    one.dbePONO->setText(rs("5001"));
    ASSERT_TRUE(one.CommitEntries());
    ASSERT_FALSE(one.lblVendor->text().isEmpty());
    EXPECT_EQ(one.lblVendor->accessibleName(), rs("Vendor : ") + one.lblVendor->text());

    wiz.StageOne.PONumber = key("5001", 10);
    wiz.LoadStockLines();
    TfrmWizardStage2Stock two(wiz, wiz.StageTwoStock);
    two.LoadStage();
    two.show();
    // The columns can be measured for cut-off text only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&two));
    QStringList cut;
    // Only faults in grdLines count here; those of other widgets are passed over.
    for (const ui::FitFault &f : ui::fitFaults(two))
        if (f.object == rs("grdLines"))
            cut << f.line();
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QLatin1Char('\n')));
}

TEST_F(ReceiptForms, TheQuantityDifferenceDialogRefusesWhatItsActionCannotTake)
{
    // One answer for each of the three refused cases below.
    ui::ScopedScriptedPrompter p({rs("ok"), rs("ok"), rs("ok")});
    {
        TfrmWizard3DiffQty d(false, {0, Money(10), Money()}, false);
        EXPECT_FALSE(d.bbnOK->isEnabled());
        d.ChooseAction(daNotArrived);
        EXPECT_TRUE(d.bbnOK->isEnabled()) << "nothing to type";
        EXPECT_FALSE(d.edNew->isEnabled());
        EXPECT_EQ(d.Result().NewQty, Money());
        shoot(d, rs("receipt-diffqty"));
    }
    // The dialog starts from a quantity of 10. Keeping the rest on order takes 6 and extra stock
    // takes 12, but both refuse 10 itself, where there is no difference to act on. A refusal of 0
    // marks an accepted entry.
    const struct {
        int code;
        const char *typed;
        bool ok;
        int refusal;
    } cases[] = {{daKeepOnOrder, "10", false, 6347}, {daKeepOnOrder, "6", true, 0},
                 {daExtraStockKeepCost, "10", false, 6348}, {daExtraStockKeepCost, "12", true, 0},
                 {daCancelKeepCost, "x", false, 6097}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared so that the count of one message below belongs to this case alone.
        p->clearRecords();
        TfrmWizard3DiffQty d(false, {0, Money(10), Money()}, false);
        d.ChooseAction(c.code);
        d.edNew->setText(QLatin1String(c.typed));
        EXPECT_EQ(d.bbnOK->isEnabled(), c.ok);
        EXPECT_EQ(d.edNewExit(), c.ok);
        if (c.refusal) {
            ASSERT_EQ(p->records().size(), 1);
            EXPECT_EQ(p->records().last().number, c.refusal);
        }
    }
    // The last argument marks samples: 2.5 is below 10 but still keeps OK off because it is not
    // whole.
    TfrmWizard3DiffQty samples(false, {0, Money(10), Money()}, true);
    samples.ChooseAction(daKeepOnOrder);
    samples.edNew->setText(rs("2.5"));
    EXPECT_FALSE(samples.bbnOK->isEnabled()) << "samples come whole";
}

TEST_F(ReceiptForms, ARollSplitOfThirtyIsReadyOnlyWhenNothingIsLeftUnused)
{
    picklists::TCurrencyList pieces;
    pieces.Add(Money(30));
    // The unused figure is the roll's 30 less the pieces. One piece of 30 leaves 0 and OK is on;
    // typing 10 leaves 20 and turns it off; adding a second piece of 20 brings it back to 0.
    TfrmWizard3SplitRoll d(pieces, true, false, Money(30));
    EXPECT_TRUE(d.bbnOK->isEnabled());
    EXPECT_EQ(d.lblUnused->text(), rs("0.0000"));
    d.TypePiece(rs("10"));
    EXPECT_EQ(d.lblUnused->text(), rs("20.0000"));
    EXPECT_FALSE(d.bbnOK->isEnabled());
    ASSERT_TRUE(d.edQtyExit());
    d.bbnAddClick();
    EXPECT_FALSE(d.bbnOK->isEnabled());
    d.TypePiece(rs("20"));
    EXPECT_EQ(d.lblUnused->text(), rs("0.0000"));
    ASSERT_TRUE(d.edQtyExit());
    EXPECT_TRUE(d.bbnOK->isEnabled());
    EXPECT_EQ(d.Pieces(), (QList<Money>{Money(10), Money(20)}));
    EXPECT_EQ(d.lbRolls->count(), 2);
    shoot(d, rs("receipt-splitroll"));
    d.bbnDeleteClick();
    EXPECT_FALSE(d.bbnOK->isEnabled()) << "a delete always needs a new entry";

    picklists::TCurrencyList one;
    one.Add(Money(5));
    // With these flags Add stays off even though a piece of 2.5 leaves most of the 30 unused.
    TfrmWizard3SplitRoll single(one, false, true, Money(30));
    EXPECT_FALSE(single.bbnAdd->isEnabled()) << "one piece only";
    single.TypePiece(rs("2.5"));
    EXPECT_FALSE(single.bbnAdd->isEnabled());
}

// A piece of a roll as typed, by the one rule of every quantity: kept to its
// decimals, or refused with the rule's message and the piece as it was.
TEST_F(ReceiptForms, ATypedPieceIsKeptOrRefusedByTheOneRuleOfQuantities)
{
    for (const test::QuantityCase &c : test::kQuantityCases) {
        SCOPED_TRACE(c.typed);
        // Made afresh for each case, so the records read below hold only this case's messages.
        ui::ScopedScriptedPrompter p({rs("ok")});
        picklists::TCurrencyList pieces;
        pieces.Add(Money(30));
        TfrmWizard3SplitRoll d(pieces, true, false, Money(30));
        d.TypePiece(QLatin1String(c.typed));
        EXPECT_EQ(d.edQtyExit(), c.refused == 0);
        QList<int> shown;
        for (const ui::PromptRecord &r : p->records())
            shown << r.number;
        // An accepted quantity must show no message at all, a refused one exactly its own.
        EXPECT_EQ(shown, c.refused ? QList<int>{c.refused} : QList<int>{});
        // After a refusal the piece is still the 30 it started with.
        EXPECT_EQ(d.Pieces().value(0), c.refused ? Money(30) : Money::fromDouble(c.kept));
    }
}

TEST_F(ReceiptForms, TheRollPickHidesEmptyRollsUntilZeroStockIsTickedAndFindsPercentAsItself)
{
    const QString product = con().scalar(rs("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{rs("I"), key("R-ASPEN-01", 15)}}).toString();
    // The added roll has no stock, a "%" in its description and a "_" in its reference, which
    // gives both the stock filter and the search something to find. DESC is quoted because it is a
    // reserved word in SQL.
    con().execute(rs("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PARENTITEM, ONHAND, LOCALREFNO) VALUES (:I, 'Empty 100%', 1, :P, 0, 'R_9')"),
                  {{rs("I"), key("R-ASPEN-EMPTY", 15)}, {rs("P"), product}});
    auto pick = picklists::TDocPickBase::Create<TfrmPickRollItem>(conPtr(), product, false, false, std::nullopt);
    // Counted before the box is touched, with the empty roll included; unticking it must then lose
    // exactly one row.
    const qint64 all = pick->qryList_->recordCount();
    EXPECT_GE(all, 2);
    pick->ckbZeroStock->setChecked(false);
    pick->CallSetSQL();
    EXPECT_EQ(pick->qryList_->recordCount(), all - 1) << "the empty roll hidden";
    pick->ckbZeroStock->setChecked(true);
    const struct {
        const char *find;
        // "%" and "_" are wildcards in a LIKE pattern. "100%" must find just the added roll, while
        // "6%M" and "Y_1" must find nothing, since no roll holds those characters as written.
        qint64 rows;
    } finds[] = {{"100%", 1}, {"6%M", 0}, {"Y_1", 0}, {"EMPTY", 1}};
    for (const auto &f : finds) {
        SCOPED_TRACE(f.find);
        pick->edFind->setText(QLatin1String(f.find));
        pick->CallSetSQL();
        EXPECT_EQ(pick->qryList_->recordCount(), f.rows) << "\"%\" and \"_\" match themselves";
    }
    pick->edFind->setText(rs("100%"));
    pick->CallSetSQL();
    shoot(*pick, rs("receipt-pickroll"));
}

// Reads the state of document 7001 straight from the tables, so the tests see what the split
// stored and not what the dialog shows.
class ReceiptSplitCuts : public ReceiptForms {
protected:
    double qtyShip() { return con().scalar(rs("SELECT QTYSHIP FROM OEDET WHERE NUMBER = :N AND RECORDNO = 1"), {{rs("N"), key("7001", 8)}}).toDouble(); }
    // The number of cuts attached to one line of the document; 0 also when there is no such line.
    int cutsOn(int record)
    {
        return con().scalar(rs("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND ParentRec = :R"),
                            {{rs("N"), key("7001", 8)}, {rs("R"), record}})
            .toInt();
    }
};

TEST_F(ReceiptSplitCuts, MovingTwoOfThreeCutsMakesANewLineOfTheirQuantityAndAllTickedKeepsOKOff)
{
    ui::ScopedScriptedPrompter p({rs("yes")});
    TfrmWizardSplitCuts d(nullptr, Money(1), 1, rs("P"), key("7001", 8), rs("O"));
    ASSERT_EQ(d.dbgCuts->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        d.ToggleCut(r);
    // Moving every cut would leave the old line with none, so OK needs at least one cut unticked.
    // The second toggle of row 2 takes its tick off again.
    EXPECT_FALSE(d.bbnOK->isEnabled()) << "every cut ticked";
    d.ToggleCut(2);
    EXPECT_TRUE(d.bbnOK->isEnabled());
    shoot(d, rs("receipt-splitcuts"));
    d.bbnOKClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(qtyShip(), 10.0) << "30 less the two cuts";
    EXPECT_EQ(cutsOn(1), 1) << "the third cut stays";
    EXPECT_EQ(cutsOn(2), 2);
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT QTYSHIP FROM OEDET WHERE NUMBER = :N AND RECORDNO = 2"), {{rs("N"), key("7001", 8)}}).toDouble(),
                     20.0);
}

TEST_F(ReceiptSplitCuts, OnAMultiOrderThePurchaseOrderLinesOfTheMovedCutsFollowThemToTheNewLine)
{
    ui::ScopedScriptedPrompter p({rs("yes")});
    // Differs from the test above in the "M" argument, with which the split also updates the
    // purchase order's lines.
    TfrmWizardSplitCuts d(nullptr, Money(1), 1, rs("M"), key("7001", 8), rs("O"));
    d.ToggleCut(0);
    d.bbnOKClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(con().scalar(rs("SELECT PORecordNo FROM IPDet WHERE CUTID = 9101")).toInt(), 2);
    EXPECT_TRUE(con().scalar(rs("SELECT PORecordNo FROM IPDet WHERE CUTID = 9102")).isNull());
    EXPECT_DOUBLE_EQ(qtyShip(), 20.0);
}

TEST_F(ReceiptSplitCuts, AFailingStatementSaysSoAndChangesNothing)
{
    // What another program changes behind the open dialog: each makes one
    // statement of the move change no row.
    const struct {
        // The undo statement puts the data back, so that the next case starts from the same rows.
        const char *what, *sql, *undo;
        double qtyShip;
    } cases[] = {
        {"a ticked cut renumbered", "UPDATE ItemCuts SET CutID = 99999 WHERE CutID = 9101",
         "UPDATE ItemCuts SET CutID = 9101 WHERE CutID = 99999", 30},
        {"a ticked cut moved to another line", "UPDATE ItemCuts SET ParentRec = 7 WHERE CutID = 9102",
         "UPDATE ItemCuts SET ParentRec = 1 WHERE CutID = 9102", 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // "yes" agrees to the split and "ok" closes the message about its failure.
        ui::ScopedScriptedPrompter p({rs("yes"), rs("ok")});
        TfrmWizardSplitCuts d(nullptr, Money(1), 1, rs("P"), key("7001", 8), rs("O"));
        d.ToggleCut(0);
        d.ToggleCut(1);
        // Run after the ticks and before OK, so the dialog acts on cuts that are no longer as it
        // read them.
        con().execute(QLatin1String(c.sql));
        d.bbnOKClick();
        EXPECT_NE(d.result(), QDialog::Accepted) << "stays open";
        ASSERT_FALSE(p->records().isEmpty());
        EXPECT_TRUE(p->records().last().text.startsWith(rs("Unable to split Detail line."))) << qPrintable(p->records().last().text);
        EXPECT_DOUBLE_EQ(qtyShip(), c.qtyShip);
        EXPECT_EQ(cutsOn(2), 0);
        EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM OEDET WHERE NUMBER = :N"), {{rs("N"), key("7001", 8)}}).toInt(), 1);
        con().execute(QLatin1String(c.undo));
    }
}

TEST_F(ReceiptForms, TheWarningListAsksWhetherToGoOn)
{
    TfrmWarnings w({rs("ASPEN-OAT: no docket number.")});
    EXPECT_EQ(w.lbWarnings->count(), 1);
    EXPECT_EQ(w.bbnYes->text(), LoadZarnResString(2084));
    shoot(w, rs("receipt-warnings"));
    // ShowWarnings puts its question to the prompter, so the script must be in place before the
    // call; "no" comes back as mrNo.
    ui::ScopedScriptedPrompter p({rs("no")});
    EXPECT_EQ(ShowWarnings({rs("one")}), mrNo);
}

} // namespace receiptforms
