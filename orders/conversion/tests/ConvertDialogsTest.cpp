// The dialogs of the conversion and the editor's small order-entry dialogs:
// split quantity, new job, delete reason, deposits, the order check and the
// order-line tree with its splits.

#include "ConvertFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/OEOrders.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/OrderEntryDialogs.h"
#include "zarn/test/RowText.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;
using db::Money;

// Two ways of driving a dialog alternate in these tests. A form built directly lets its widgets
// and methods be checked one by one, while the Execute functions open the dialog themselves and so
// need a scripted answer queued beforehand. Data is written through the fixture's connection, and
// results are read back with SQL rather than taken from the form.
class ConvertDialogsTest : public ConvertTest {};

TEST_F(ConvertDialogsTest, SplitQuantityAcceptsUpToTheLimitAndNamesEachRefusal)
{
    // Default and limit are both 10, so the offered quantity is itself acceptable. The limit is
    // inclusive: 10 passes and 10.01 is refused.
    TfrmSplitQty form(Money(10), Money(10));
    EXPECT_EQ(form.edQty->text().trimmed(), QStringLiteral("10.00"));
    struct Case {
        const char *typed;
        int message; // -1: accepted
    };
    // Each kind of refusal has its own message: above the limit 6016, zero 6013, not a number
    // 6097. The accepted value comes last, after the same form has survived three refusals.
    for (const Case &c : {Case{"10.01", 6016}, Case{"0", 6013}, Case{"abc", 6097}, Case{"10", -1}}) {
        (*prompts)->clearRecords();
        // The refusal opens a message box while click() is still running, so its answer has to be
        // queued before the click.
        if (c.message >= 0)
            (*prompts)->addAnswers({QStringLiteral("ok")}); // the refusal's message
        // The form is reused, so its result is cleared before each click. Otherwise an earlier
        // result could be taken for the outcome of this case.
        form.setResult(0);
        form.edQty->setText(QLatin1String(c.typed));
        form.bbnOK->click();
        if (c.message < 0) {
            EXPECT_EQ(form.result(), QDialog::Accepted) << c.typed;
            EXPECT_EQ(form.GetQty(), Money(10));
        } else {
            EXPECT_EQ(lastMessage(), c.message) << c.typed;
            EXPECT_NE(form.result(), QDialog::Accepted) << c.typed;
        }
    }
    // Blank text is stopped earlier than the other bad input: OK goes off, so there is no click
    // and no message to answer.
    form.edQty->setText(QStringLiteral("  "));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    (*prompts)->clearRecords();
    ui::ScopedScriptedPrompter cancel({QStringLiteral("cancel")});
    // Zero can stand for "cancelled" because a typed 0 is refused with 6013 and never leaves the
    // dialog as an accepted quantity.
    EXPECT_TRUE(ExecuteSplitQtyDialog(Money(10), Money(10)).isZero());
}

TEST_F(ConvertDialogsTest, NewJobCutsTheDefaultAndWritesTheJob)
{
    // The text has 29 characters and the added "!" makes 30. The form keeps the first 25, which
    // end in the "c" of "chars".
    const QString longText = QStringLiteral("A description of thirty chars");
    TfrmNewJob form(longText + QStringLiteral("!"));
    EXPECT_EQ(form.edJobDesc->text(), longText.left(25));
    EXPECT_EQ(form.edJobDesc->maxLength(), 25);
    // Spaces alone do not count as a description, so a job cannot be created with a blank one.
    form.edJobDesc->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.bbnOK->isEnabled());

    // The script only presses OK, so the default text becomes the description. At 23 characters it
    // is below the limit of 25 and reaches the JOBS row uncut.
    ui::ScopedScriptedPrompter ok({QStringLiteral("ok")});
    const QString job = CreateNewJobDialog(QStringLiteral("Convert Ltd - 1 Mill Rd"));
    ASSERT_FALSE(job.trimmed().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT [DESC] FROM JOBS WHERE JOBNO = :J"), {{QStringLiteral("J"), job}}).toString(),
              QStringLiteral("Convert Ltd - 1 Mill Rd"));
    // An empty job number is how the caller learns of the cancel, which is why the accepted run
    // above insists on a number that is not blank.
    ui::ScopedScriptedPrompter cancel({QStringLiteral("cancel")});
    EXPECT_TRUE(CreateNewJobDialog(QStringLiteral("x")).isEmpty());
}

TEST_F(ConvertDialogsTest, DeleteReasonIsRequiredAndLogged)
{
    // This form is never executed; it only shows how the title and the OK button behave. The
    // number is passed with its leading spaces, and the title shows it without them.
    TfrmDeleteInvoice form(QStringLiteral("     123"), QStringLiteral("I"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Delete Invoice # : 123"));
    form.dbmReason->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.dbmReason->setPlainText(QStringLiteral("Typed twice"));
    EXPECT_TRUE(form.bbnOK->isEnabled());

    // The count is compared with the one taken after the cancel, so the check holds whatever rows
    // DelInvoices already has.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM DelInvoices"));
    {
        // The "do" answer presses the button of that name. The braces end this script before the
        // next one is set up.
        ui::ScopedScriptedPrompter cancel({QStringLiteral("do bbnCancel")});
        EXPECT_FALSE(ExecuteDeleteDocumentDialog(QStringLiteral("     123"), QStringLiteral("I"), QStringLiteral("admin")));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DelInvoices")), before);
    // A "text" answer goes through the form's enterText, which types the reason and then presses
    // OK, so one answer completes the dialog.
    ui::ScopedScriptedPrompter ok({QStringLiteral("text Wrong customer")});
    EXPECT_TRUE(ExecuteDeleteDocumentDialog(QStringLiteral("     123"), QStringLiteral("I"), QStringLiteral("admin")));
    EXPECT_EQ(value(QStringLiteral("SELECT REASON FROM DelInvoices WHERE NUMBER = '     123' AND TYPE = 'I'")).toString(),
              QStringLiteral("Wrong customer"));
}

TEST_F(ConvertDialogsTest, DepositsOfferOnlyUntouchedPaymentsAndSplitOrTransferWhole)
{
    // The invoice row has to exist, because a transfer holds its document and is refused with
    // 16080 when the document is gone.
    InsertRow(*con, QStringLiteral("OE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", num("ZI1")}, {"ID", Customer}});
    // No payment: no dialog (an unanswered dialog would raise here).
    ExecuteDepositTransferDialog(Customer, num("ZI1"), QStringLiteral("I"));
    // Writes one "UN" payment. Amount, balance and OEDT are the values that vary, since they
    // decide whether a payment is still untouched.
    const auto ar = [&](const char *ref, double amt, double bal, const QVariant &oedt) {
        con->execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, TYPE, AMT, BAL, OEDT, \"DATE\", \"DESC\") "
                                    "VALUES (:C, :R, 'UN', :A, :B, :O, :D, 'Deposit')"),
                     {{QStringLiteral("C"), Customer}, {QStringLiteral("R"), QLatin1String(ref)},
                      {QStringLiteral("A"), amt}, {QStringLiteral("B"), bal}, {QStringLiteral("O"), oedt},
                      {QStringLiteral("D"), QDate(2026, 12, 1)}});
    };
    // Only ZR1 qualifies: its balance equals its amount and it belongs to no document. ZR2 has 200
    // of its 300 used, and ZR3 is whole but already carries the OEDT of an order.
    ar("ZR1", 500, 500, {});
    ar("ZR2", 300, 100, {});
    ar("ZR3", 50, 50, QStringLiteral("O"));
    TfrmPayTransfer form(con, Customer, QStringLiteral("I"), num("ZI1"));
    EXPECT_EQ(form.References(), QStringList({QStringLiteral("ZR1")}));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    try {
        // The amount must be below the balance. Keeping 500 of 500 would leave a rest of 0 for the
        // second payment, so the split is refused.
        form.Split(QStringLiteral("ZR1"), Money(500));
        FAIL();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Amount is more then Payment Balance."));
    }
    // Ticked before the split on purpose: the list changes when the payment is divided, and the
    // tick has to survive that.
    form.Toggle(QStringLiteral("ZR1"));
    form.Split(QStringLiteral("ZR1"), Money(200));
    const QStringList refs = form.References();
    ASSERT_EQ(refs.size(), 2);
    // The new reference is generated, so it is found as the one that is not ZR1, without assuming
    // an order in the list.
    const QString added = refs.at(0) == QStringLiteral("ZR1") ? refs.at(1) : refs.at(0);
    // 500 split at 200 leaves 200 on ZR1 and puts 300 on the new payment, so the sum stays the
    // same.
    EXPECT_EQ(value(QStringLiteral("SELECT AMT FROM AR WHERE REFERENCE = 'ZR1'")).toDouble(), 200.0);
    EXPECT_EQ(value(QStringLiteral("SELECT BAL FROM AR WHERE REFERENCE = :R"), {{QStringLiteral("R"), added}}).toDouble(), 300.0);
    EXPECT_EQ(added.size(), 6);
    EXPECT_EQ(form.Ticked(), QStringList({QStringLiteral("ZR1")})); // still ticked after the split
    // The new part arrives without a tick. Unless it is ticked here, only the 200 would go to the
    // invoice and the count below would be 1.
    form.Toggle(added);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.Transfer();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = :N AND OEDT = 'I'"), {{QStringLiteral("N"), num("ZI1")}}), 2);
}

// A split keeps the payment with the amount asked and adds the rest as an
// unapplied payment of its own under a new reference: same customer, date,
// description, batch and entity, nothing given to a document. Every column
// of both rows.
TEST_F(ConvertDialogsTest, ASplitPaymentKeepsItsRowsEveryColumnAndTheRestGetsANewReference)
{
    // Sorting by record number puts the original payment first and the added one second. The
    // replacement of the generated reference in after[1] relies on this order.
    const auto rows = [&] {
        db::Query q(con, QStringLiteral("SELECT * FROM AR WHERE ID = :C ORDER BY %1").arg(QLatin1String(db::RecNoColumn)));
        q.setParam(QStringLiteral("C"), Customer);
        return zarn::test::RowTexts(q, {"ID", "REFERENCE", "INVNO", "DATE", "DESC", "BAL", "AMT", "TYPE", "OEDT", "BATCH",
                                        "ENTITY", "UNAPPLAMT", "Due"});
    };
    const struct {
        const char *what;
        QVariant batch, entity, desc;
        QStringList after; // the new reference shown as NEW
    } cases[] = {
        {"batch and entity", QStringLiteral("     PA7"), QStringLiteral("E001"), QStringLiteral("Deposit"),
         {QStringLiteral("' ZCONV'|'ZR1'|-|2026-12-01|'Deposit'|200.00|200.00|'UN'|-|'     PA7'|'E001'|-|-"),
          QStringLiteral("' ZCONV'|'NEW'|-|2026-12-01|'Deposit'|300.00|300.00|'UN'|-|'     PA7'|'E001'|-|-")}},
        // An empty entity or description is left out of the new row.
        {"no batch, an empty entity and description", QVariant(), QStringLiteral(""), QStringLiteral(""),
         {QStringLiteral("' ZCONV'|'ZR1'|-|2026-12-01|''|200.00|200.00|'UN'|-|-|''|-|-"),
          QStringLiteral("' ZCONV'|'NEW'|-|2026-12-01|-|300.00|300.00|'UN'|-|-|-|-|-")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the reference ZR1, so the customer's payments are cleared first. What
        // remains after the split is then exactly the two rows compared.
        con->execute(QStringLiteral("DELETE FROM AR WHERE ID = :C"), {{QStringLiteral("C"), Customer}});
        con->execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, TYPE, AMT, BAL, \"DATE\", \"DESC\", BATCH, ENTITY) "
                                    "VALUES (:C, 'ZR1', 'UN', 500, 500, :D, :X, :B, :E)"),
                     {{QStringLiteral("C"), Customer}, {QStringLiteral("D"), QDate(2026, 12, 1)},
                      {QStringLiteral("X"), c.desc}, {QStringLiteral("B"), c.batch}, {QStringLiteral("E"), c.entity}});
        TfrmPayTransfer form(con, Customer, QStringLiteral("I"), num("ZI1"));
        form.Split(QStringLiteral("ZR1"), Money(200));
        QStringList after = rows();
        ASSERT_EQ(after.size(), 2);
        const QString added = value(QStringLiteral("SELECT REFERENCE FROM AR WHERE ID = :C AND REFERENCE <> 'ZR1'"),
                                    {{QStringLiteral("C"), Customer}})
                                  .toString();
        EXPECT_EQ(added.size(), 6);
        // The quotes are part of the search text, so only the whole reference value is replaced
        // and not the same characters inside another column.
        after[1].replace(QStringLiteral("'%1'").arg(added), QStringLiteral("'NEW'"));
        EXPECT_EQ(after, c.after);
    }
}

// A clerk may decline every deposit: OK waits for a tick, but Cancel is on
// from the start and closes the dialog giving nothing to the invoice.
TEST_F(ConvertDialogsTest, AClerkDeclinesTheDepositsWithCancelAndNothingIsGiven)
{
    InsertRow(*con, QStringLiteral("OE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", num("ZI1")}, {"ID", Customer}});
    con->execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, TYPE, AMT, BAL, \"DATE\", \"DESC\") "
                                "VALUES (:C, 'ZR1', 'UN', 100, 100, :D, 'Deposit')"),
                 {{QStringLiteral("C"), Customer}, {QStringLiteral("D"), QDate(2026, 12, 1)}});
    {
        TfrmPayTransfer form(con, Customer, QStringLiteral("I"), num("ZI1"));
        // The button is not a public member of the form and is looked up by its object name, the
        // same name the script uses further down.
        auto *cancel = form.findChild<QPushButton *>(QStringLiteral("bbnCancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(form.bbnOK->isEnabled());
        EXPECT_TRUE(cancel->isEnabled());
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnCancel")});
    ExecuteDepositTransferDialog(Customer, num("ZI1"), QStringLiteral("I"));
    EXPECT_EQ(script->remaining(), 0) << "the dialog was shown and cancelled";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = :N"), {{QStringLiteral("N"), num("ZI1")}}), 0);
    // The payment must be as it was before: no document type and the full balance of 100, so it
    // can be offered again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE REFERENCE = 'ZR1' AND OEDT IS NULL AND BAL = 100")), 1);
}

// What the dialog offered is checked again when OK gives it: a deposit
// another user gave elsewhere meanwhile, or a document another user deleted,
// refuses the whole transfer with why, and nothing is given.
TEST_F(ConvertDialogsTest, ADepositTakenOrADocumentDeletedMeanwhileRefusesTheTransfer)
{
    InsertRow(*con, QStringLiteral("OE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", num("ZI1")}, {"ID", Customer}});
    // Two payments are needed to show that nothing is given in part. ZR2 is the one that changes,
    // while ZR1 stays free and would go through if each were transferred on its own.
    for (const char *ref : {"ZR1", "ZR2"})
        con->execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, TYPE, AMT, BAL, \"DATE\", \"DESC\") "
                                    "VALUES (:C, :R, 'UN', 100, 100, :D, 'Deposit')"),
                     {{QStringLiteral("C"), Customer}, {QStringLiteral("R"), QLatin1String(ref)},
                      {QStringLiteral("D"), QDate(2026, 12, 1)}});
    // Counts only payments given to invoice ZI1. In the first case ZR2 belongs to order ZO9, which
    // does not count here.
    const auto given = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = :N AND OEDT = 'I'"), {{QStringLiteral("N"), num("ZI1")}});
    };
    const struct {
        const char *meanwhile;
        int message;
        const char *named;
    } cases[] = {
        {"UPDATE AR SET INVNO = '    ZO9', OEDT = 'O' WHERE REFERENCE = 'ZR2'", 16081, "ZR2"},
        {"UPDATE AR SET BAL = 40 WHERE REFERENCE = 'ZR2'", 16081, "ZR2"},
        {"DELETE FROM OE WHERE NUMBER = '     ZI1' AND TYPE = 'I'", 16080, "ZI1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // Undoes the previous case: both payments are free again and their balance is back to the
        // full amount, as the offer requires.
        con->execute(QStringLiteral("UPDATE AR SET INVNO = NULL, OEDT = NULL, BAL = AMT WHERE TYPE = 'UN'"));
        TfrmPayTransfer form(con, Customer, QStringLiteral("I"), num("ZI1"));
        ASSERT_EQ(form.References(), QStringList({QStringLiteral("ZR1"), QStringLiteral("ZR2")}));
        form.Toggle(QStringLiteral("ZR1"));
        form.Toggle(QStringLiteral("ZR2"));
        // Runs after the form has read and ticked the payments, so the form now holds an outdated
        // picture and only a new check inside Transfer can notice it.
        con->execute(QLatin1String(c.meanwhile));
        try {
            form.Transfer();
            ADD_FAILURE() << "transferred";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.message);
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.message().toStdString();
        }
        EXPECT_EQ(given(), 0);
        // ZR1 was free and ticked in each case, so finding it without a document shows that the
        // refusal covers the whole transfer.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE REFERENCE = 'ZR1' AND INVNO IS NULL")), 1);
    }
}

TEST_F(ConvertDialogsTest, AnOrderWithoutAJobIsNamedAndTheDialogStaysOpen)
{
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addOrder(num("ZO2"), QString());
    addLine(num("ZO1"), 1, 1, 10);
    addLine(num("ZO2"), 1, 1, 10);
    addOrder(num("ZO3"), QStringLiteral("   ZJ1"));
    // ZO3 has a job but a subtotal of 0, so it is missing from the offer for another reason than
    // ZO2, which has no job.
    con->execute(QStringLiteral("UPDATE OE SET SUBTOTAL = 0 WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), num("ZO3")}});
    // The order without a job is not in the job join, so it is checked when typed.
    TfrmPickOrders form(con, Customer, dtOrder, dtInvoice);
    EXPECT_EQ(form.Offered(), QStringList({num("ZO1")}));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.SetTicked({num("ZO1")});
    EXPECT_TRUE(form.bbnOK->isEnabled());
    EXPECT_TRUE(form.CheckSelection());
    try {
        form.CheckOrder(num("ZO2"));
        FAIL();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6537);
        EXPECT_TRUE(e.message().contains(QStringLiteral("ZO2"))) << e.message().toStdString();
        // The problem's own text, ended by one stop.
        EXPECT_TRUE(e.message().endsWith(FormatZarnMessage(6105, {152}, {}))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral(".."))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral(".,"))) << e.message().toStdString();
    }
    // Through OK the problem is shown and the dialog stays open.
    con->execute(QStringLiteral("UPDATE OE SET JOBNO = NULL WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), num("ZO1")}});
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // The form is shown without running its own event loop, so click() returns here and
    // isVisible() can tell whether OK closed it.
    form.show();
    form.bbnOK->click();
    EXPECT_EQ(lastMessage(), 6537);
    // The box the user reads names the order and ends its problem with one stop.
    const QString shown = (**prompts).records().constLast().text;
    EXPECT_TRUE(shown.contains(num("ZO1").trimmed())) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(FormatZarnMessage(6105, {152}, {}))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral(".."))) << shown.toStdString();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ConvertDialogsTest, AnOrderHeldByAnotherProgramNamesItsHolderAndIsLetGoAfterTheCheck)
{
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addLine(num("ZO1"), 1, 1, 10);
    // Another program (its own connection and session) has the order open.
    db::ConnectionPtr other = ds.connect();
    other->setUserName(QStringLiteral("other"));
    db::Table held(other, QStringLiteral("OE"));
    // The index gives findKey its fields, so the key values must follow its order: number first,
    // then type.
    held.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    held.open();
    ASSERT_TRUE(held.findKey({num("ZO1"), QStringLiteral("O")}));
    // Starting the edit is what takes the record lock. It lasts until cancel() further down.
    held.edit();
    // The holder is named by operating system login and not by the connection's user name, so
    // "other" is not expected in the text.
    const QString holderText = QStringLiteral("Record locked by ") + db::currentOsLogin();
    TfrmPickOrders form(con, Customer, dtOrder, dtInvoice);
    form.SetTicked({num("ZO1")});
    try {
        form.CheckOrder(num("ZO1"));
        FAIL() << "a held order passed the check";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.args(), QVariantList{db::currentOsLogin()});
        EXPECT_TRUE(e.message().startsWith(holderText)) << e.message().toStdString();
    }
    // Through OK the holder is shown and the dialog stays open.
    (*prompts)->addAnswers({QStringLiteral("ok")});
    form.show();
    form.bbnOK->click();
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_TRUE((*prompts)->records().last().text.startsWith(holderText)) << (*prompts)->records().last().text.toStdString();
    EXPECT_TRUE(form.isVisible());
    // Once let go the order passes, and the check's own edit is dropped again:
    // the other program can take the order back at once.
    held.cancel();
    EXPECT_TRUE(form.CheckSelection());
    // Editing again from the other connection proves that the passed check kept no lock on the
    // order.
    EXPECT_NO_THROW(held.edit());
    // The lock has to be given up once more, because the click on OK repeats the check and would
    // otherwise find the order held.
    held.cancel();
    form.bbnOK->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ConvertDialogsTest, LineTreeGraysPartsAndSplitsLinesAndCuts)
{
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addLine(num("ZO1"), 1, 6, 10, {2, 4});
    addLine(num("ZO1"), 2, 10, 5, {3});
    con->execute(QStringLiteral("UPDATE OE SET SUBTOTAL = 110, FEDTAX = 11 WHERE NUMBER = :N AND TYPE = 'O'"),
                 {{QStringLiteral("N"), num("ZO1")}});
    TfrmPickOrderLines form(con, {num("ZO1")}, dtOrder, dtInvoice);
    QTreeWidgetItem *order = form.chkList->topLevelItem(0);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->text(0), QStringLiteral("Order # ZO1 - Lounge"));
    ASSERT_EQ(order->childCount(), 2);
    // Everything starts ticked, so removing one cut is enough to make its line partly ticked, and
    // through the line the order as well.
    order->child(0)->child(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(order->child(0)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(order->checkState(0), Qt::PartiallyChecked);
    TOEOrders picked;
    form.FillOrders(picked);
    ASSERT_EQ(picked.GetCount(), 1);
    EXPECT_FALSE(picked.Order(0)->Whole);
    ASSERT_EQ(picked.Order(0)->GetCount(), 2);
    // The line with the unticked cut is not whole and lists the one cut still picked. The
    // untouched second line is marked whole, though the order itself is not.
    EXPECT_FALSE(picked.Order(0)->Line(0)->Whole);
    EXPECT_EQ(picked.Order(0)->Line(0)->GetCount(), 1);
    EXPECT_TRUE(picked.Order(0)->Line(1)->Whole);
    form.resize(760, 360);
    form.grab().save(ds.tempDir() + QStringLiteral("/pick-order-lines.png"));
    if (qEnvironmentVariableIsSet("ZARN_SHOT_DIR"))
        form.grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QStringLiteral("/pick-order-lines.png"));

    // Split 10 into 4: 6 stay, a line of 4 last, the cuts go, WIP moves by the difference.
    OrderDialogAnswers().splitQty = [](Money, Money) { return Money(4); };
    // Read before the split, because the check is on the change in WIP and not on a fixed figure.
    const double wipBefore = value(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), Customer}}).toDouble();
    (*prompts)->addAnswers({QStringLiteral("yes")}); // the cuts go
    ASSERT_TRUE(form.SplitLine(num("ZO1"), 2));
    const db::Params o{{QStringLiteral("N"), num("ZO1")}};
    EXPECT_EQ(value(QStringLiteral("SELECT QTYSHIP FROM OEDet WHERE NUMBER = :N AND TYPE = 'O' AND RECORDNO = 2"), o).toDouble(), 6.0);
    // The extension follows the reduced quantity: 6 at 5 is 30, down from 50.
    EXPECT_EQ(value(QStringLiteral("SELECT EXTEND FROM OEDet WHERE NUMBER = :N AND TYPE = 'O' AND RECORDNO = 2"), o).toDouble(), 30.0);
    // The part split off becomes a line of its own with record number 3, the next after 1 and 2.
    EXPECT_EQ(value(QStringLiteral("SELECT QTYSHIP FROM OEDet WHERE NUMBER = :N AND TYPE = 'O' AND RECORDNO = 3"), o).toDouble(), 4.0);
    EXPECT_EQ(value(QStringLiteral("SELECT LISTORDER FROM OEDet WHERE NUMBER = :N AND TYPE = 'O' AND RECORDNO = 3"), o).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE NUMBER = :N AND TYPE = 'O' AND PARENTREC = 2"), o), 0);
    // Stored 110 + 11; recalculated 60 + 50 and 10% tax: no change.
    const double total = value(QStringLiteral("SELECT SUBTOTAL + FEDTAX FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), o).toDouble();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), Customer}}).toDouble(),
                     wipBefore + total - 121.0);
    // The tree is filled again by the split itself: the two lines have become three without a call
    // to FillTree here.
    EXPECT_EQ(form.chkList->topLevelItem(0)->childCount(), 3);

    // A cut split: the line keeps its quantity, the cut is two.
    OrderDialogAnswers().splitQty = [](Money, Money) { return Money(1); };
    ASSERT_TRUE(form.SplitCut(900001));
    EXPECT_EQ(value(QStringLiteral("SELECT QUANTITY FROM ItemCuts WHERE CUTID = 900001")).toDouble(), 1.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE NUMBER = :N AND TYPE = 'O' AND PARENTREC = 1"), o), 3);
    // The whole quantity changes nothing.
    OrderDialogAnswers().splitQty = [](Money q, Money) { return q; };
    // Splitting off everything would leave nothing on the original cut, so it counts as no split
    // and returns False, just as a cancel would give no quantity.
    EXPECT_FALSE(form.SplitCut(900001));
    // The answers are reached through a function and not owned by this test, so the replaced one
    // is cleared before the test ends.
    OrderDialogAnswers().splitQty = nullptr;
}
