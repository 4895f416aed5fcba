// Counter payments: the day's payment batch, the amount still owed, the AR
// reference a payment carries, the card and cheque rules and the receipt.

#include "../../picks/tests/OutputFixture.h"

#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Locales.h"
#include "zarn/test/Racers.h"
#include "zarn/test/RowHolder.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Keys are stored right-justified, customers six characters wide and document numbers eight, so
// the leading blanks belong to the key.
const QString kPayingCustomer = QStringLiteral("  2001");
const QString kPostedInvoice = QStringLiteral("    5001");
const QString kOpenOrder = QStringLiteral("    6001");

// Declares a PDF file as the printer for as long as the object lives and takes it back at the end,
// so a later test that needs no printer does not find this one. A test that presses OK on a valid
// form keeps one alive until it has read the printed text.
struct ReceiptPdfPrinter {
    // Declared before `path`, whose initialiser asks it for a file name; members are made in the
    // order they are declared.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("printer.pdf"));
    ReceiptPdfPrinter() { DeclarePdfPrinter(path); }
    ~ReceiptPdfPrinter() { DeclarePdfPrinter({}); }
    QString text() const { return test::pdfText(path); }
};

// The numbers of the messages a scripted prompter was shown.
QList<int> shownNumbers(const ui::ScriptedPrompter &p)
{
    QList<int> n;
    for (const auto &r : p.records())
        n << r.number;
    return n;
}

} // namespace

// Gives each test a dataset with one active customer, a posted invoice, an order not posted, four
// payment methods, one bank and one card type. The invoice's total and its AR balance differ on
// purpose, so a test can tell which of them an amount was read from. The helpers write further
// rows, build payments to hand to RecordCounterPayment, and read back what was recorded.
class PaymentReceiptTest : public OutputTest {
protected:
    void SetUp() override
    {
        // The base comes first: the inserts below need the dataset it opens.
        OutputTest::SetUp();
        insert(QStringLiteral("ENTITY"), {{"ENTITY", QStringLiteral("E1")}, {"DESC", QStringLiteral("Shop")}});
        insert(QStringLiteral("CUST"), {{"ID", kPayingCustomer}, {"COMPANY", QStringLiteral("Harbour Builders")},
                                        {"FIRSTNAME", QStringLiteral("Tui")}, {"BUSRES", true},
                                        {"InActive", false}, {"PromptPay", false}});
        // Sub-total 400 and tax 60 make 460, the AMT of the AR row below, but that row's BAL is
        // 100. An amount owed of 460 would show that the document's total was used where the
        // balance belongs.
        insert(QStringLiteral("OE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", kPostedInvoice}, {"ID", kPayingCustomer},
                                      {"POSTED", true}, {"ENTITY", QStringLiteral("E1")},
                                      {"SUBTOTAL", QVariant::fromValue(db::Money(400))},
                                      {"FEDTAX", QVariant::fromValue(db::Money(60))}, {"DATE", QDate::currentDate()}});
        // Not posted and without an AR row, so what it owes comes from its own total: 200 + 30 =
        // 230.
        insert(QStringLiteral("OE"), {{"TYPE", QStringLiteral("O")}, {"NUMBER", kOpenOrder}, {"ID", kPayingCustomer},
                                      {"POSTED", false}, {"SUBTOTAL", QVariant::fromValue(db::Money(200))},
                                      {"FEDTAX", QVariant::fromValue(db::Money(30))}});
        // AR0077 is the reference a payment on this invoice should carry. The customer has
        // PromptPay off, so the due date ten days ahead takes nothing off the balance.
        insert(QStringLiteral("AR"), {{"ID", kPayingCustomer}, {"INVNO", kPostedInvoice}, {"TYPE", QStringLiteral("IN")},
                                      {"REFERENCE", QStringLiteral("AR0077")},
                                      {"BAL", QVariant::fromValue(db::Money(100))},
                                      {"AMT", QVariant::fromValue(db::Money(460))},
                                      {"Due", QDate::currentDate().addDays(10)}});
        // The descriptions become "A way", "R way" and so on, which the printed receipt is
        // searched for. UseHolding is set for the cheque method "C" and no other.
        for (const char *t : {"A", "C", "R", "E"})
            insert(QStringLiteral("PAYOPS"), {{"TYPE", QLatin1String(t)}, {"DESC", QLatin1String(t) + QStringLiteral(" way")},
                                              {"UseHolding", QString::fromLatin1(t) == QLatin1String("C")}});
        // The keys differ between the bank (1) and the card type (2), so the key stored with a
        // payment tells which entry was chosen.
        insert(QStringLiteral("PAYOPSDET"), {{"KEY", 1}, {"TYPE", QStringLiteral("C")}, {"DESC", QStringLiteral("ANZ")}});
        insert(QStringLiteral("PAYOPSDET"), {{"KEY", 2}, {"TYPE", QStringLiteral("R")}, {"DESC", QStringLiteral("Visa")}});
        dm->Sys().refresh();
    }

    // A payment by method "A", on account unless a document is named. `amount` must be readable as
    // money, because the parsed result is used without a check. The receipt number is the same
    // each time, so tests that record several payments also rely on a repeated number being
    // accepted.
    TReceiptPayment payment(const QString &amount, const QString &doc = {}, const QString &type = {},
                            const QString &user = QStringLiteral("ann"))
    {
        TReceiptPayment p;
        p.customerID = kPayingCustomer;
        p.docNumber = doc;
        p.docType = type;
        p.payType = QStringLiteral("A");
        p.receiptNo = QStringLiteral("R-1");
        p.amount = *db::Money::parse(amount);
        p.userName = user;
        return p;
    }
    // The refresh makes the open Sys record show the new value; without it the code under test
    // could still work from the one read earlier.
    void sysFlag(const char *field, bool on)
    {
        setSys(QLatin1String(field), on);
        dm->Sys().refresh();
    }
    QString arPeriod() { return dm->Sys()[QStringLiteral("ARPERIOD")].asString(); }
    int count(const QString &sql) { return con->scalar(sql).toInt(); }
    // A posted invoice of the paying customer whose AR balance is `owed`.
    QString newPostedInvoice(int n, db::Money owed)
    {
        // `n` makes both the number and the reference: 0 gives "    7000" and AR7000, 1 gives "
        // 7001" and AR7001. Use a different `n` for each invoice within one test.
        const QString number = RightJustify(QString::number(7000 + n), 8);
        insert(QStringLiteral("OE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", number}, {"ID", kPayingCustomer},
                                      {"POSTED", true}, {"ENTITY", QStringLiteral("E1")},
                                      {"SUBTOTAL", QVariant::fromValue(owed)}, {"FEDTAX", QVariant::fromValue(db::Money())}});
        // BAL, AMT and the document's total are all `owed`, so nothing counts as paid yet.
        insert(QStringLiteral("AR"), {{"ID", kPayingCustomer}, {"INVNO", number}, {"TYPE", QStringLiteral("IN")},
                                      {"REFERENCE", QStringLiteral("AR%1").arg(7000 + n)}, {"BAL", QVariant::fromValue(owed)},
                                      {"AMT", QVariant::fromValue(owed)}, {"Due", QDate::currentDate().addDays(10)}});
        return number;
    }
    // What the payments recorded against a document add up to, and how many.
    db::Money paidOn(const QString &number)
    {
        db::Query q(con, QStringLiteral("SELECT SUM(PDTODAY) AS Paid FROM PAYDET WHERE INVNO = :N"));
        q.setParam(QStringLiteral("N"), number);
        q.open();
        return q[QStringLiteral("Paid")].asMoney();
    }
    db::Money paidBy(const QString &reference)
    {
        // A payment has one allocation row, found by the payment's own reference, so the first
        // record is the whole answer.
        db::Query q(con, QStringLiteral("SELECT PDTODAY FROM PAYDET WHERE PAYREF = :R"));
        q.setParam(QStringLiteral("R"), reference);
        q.open();
        return q[QStringLiteral("PDTODAY")].asMoney();
    }
    int paymentsOn(const QString &number)
    {
        // Counts allocation rows, so a payment written twice shows here even where a sum alone
        // might be explained otherwise.
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYDET WHERE INVNO = :N"), {{QStringLiteral("N"), number}})
            .toInt();
    }
    // Uses the price format the form and its messages use, so a test compares text with text and
    // does not depend on how many decimals or which separators that format has.
    QString shownMoney(db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dm->GetPriceDisplayFormat()); }
    // A counter's form in a program of its own, for `number`, with `amount` typed.
    QStringList counter(const QString &number, const QString &amount)
    {
        // The order is the one PaymentRacer reads its arguments in: path, customer, number, type,
        // amount. The type is fixed to "I", so `number` has to be a posted or unposted invoice.
        return {ds.path(), kPayingCustomer, number, QStringLiteral("I"), amount};
    }
};

TEST_F(PaymentReceiptTest, TheFirstPaymentOfTheDayMakesAPaBatchAndTheSecondAddsToIt)
{
    // Nothing has been recorded yet, so no batch of today exists and one must be appended. The
    // second call has to find that batch by itself, since no batch is passed in.
    const TRecordedPayment first = RecordCounterPayment(*dm, payment(QStringLiteral("25.50")));
    EXPECT_TRUE(first.newBatch);
    const TRecordedPayment second = RecordCounterPayment(*dm, payment(QStringLiteral("10")));
    EXPECT_FALSE(second.newBatch);
    EXPECT_EQ(second.batch, first.batch);
    db::Query b(con, QStringLiteral("SELECT * FROM BATCHTTL"));
    b.open();
    ASSERT_EQ(b.recordCount(), 1);
    EXPECT_EQ(b[QStringLiteral("BATCHTYPE")].asString(), QStringLiteral("PA"));
    EXPECT_EQ(b[QStringLiteral("DATE")].asDate(), QDate::currentDate());
    EXPECT_EQ(b[QStringLiteral("PERIOD")].asString(), CurrentARPeriod(*dm, QDate::currentDate()));
    // The batch total is kept up with each payment: 25.50 + 10 = 35.50.
    EXPECT_EQ(b[QStringLiteral("TOTAL")].asMoney(), *db::Money::parse(u"35.50"));
    EXPECT_FALSE(b[QStringLiteral("PRNJRNL")].asBoolean());
    EXPECT_FALSE(b[QStringLiteral("CLOSING")].asBoolean());
    // On account: no document on the allocation, a reference of its own.
    db::Query d(con, QStringLiteral("SELECT D.*, P.BATCH, P.ListOrder AS PL FROM PAYDET D INNER JOIN PAYMENTS P "
                                    "ON P.REFERENCE = D.PAYREF ORDER BY P.ListOrder"));
    // Joined through PAYREF, which ties an allocation to its payment, and ordered by ListOrder so
    // that the first record is the first payment.
    d.open();
    ASSERT_EQ(d.recordCount(), 2);
    EXPECT_TRUE(d[QStringLiteral("INVNO")].asString().trimmed().isEmpty());
    EXPECT_TRUE(d[QStringLiteral("OEDT")].asString().trimmed().isEmpty());
    EXPECT_FALSE(d[QStringLiteral("FROMPOSTED")].asBoolean());
    // No AR row stands behind a payment on account, yet ARREF must not stay blank; FROMPOSTED
    // false marks that the reference does not belong to a posted invoice.
    EXPECT_FALSE(d[QStringLiteral("ARREF")].asString().trimmed().isEmpty());
    // ListOrder counts the payments within the batch, 1 and then 2.
    EXPECT_EQ(d[QStringLiteral("PL")].asInteger(), 1);
    d.next();
    EXPECT_EQ(d[QStringLiteral("PL")].asInteger(), 2);
}

TEST_F(PaymentReceiptTest, WithUserBatchesTwoUsersGetTwoBatchesNamedInCapitals)
{
    // Set before the first payment, because the flag decides which batch a payment may go into.
    sysFlag("USEUSRNMPY", true);
    const auto ann = RecordCounterPayment(*dm, payment(QStringLiteral("5"), {}, {}, QStringLiteral("ann")));
    const auto bob = RecordCounterPayment(*dm, payment(QStringLiteral("7"), {}, {}, QStringLiteral("Bob")));
    // The same user in other letters. Names are compared in capitals, so "ANN" finds the batch
    // that "ann" opened instead of making a third.
    const auto ann2 = RecordCounterPayment(*dm, payment(QStringLiteral("1"), {}, {}, QStringLiteral("ANN")));
    EXPECT_NE(ann.batch, bob.batch);
    EXPECT_EQ(ann2.batch, ann.batch);
    // The user's name in capitals is kept in the batch's DESC, whatever case was handed over:
    // "ann" is stored as ANN and "Bob" as BOB.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT [DESC] FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), ann.batch}})
                  .toString(),
              QStringLiteral("ANN"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT [DESC] FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), bob.batch}})
                  .toString(),
              QStringLiteral("BOB"));
}

TEST_F(PaymentReceiptTest, ABatchAnotherProgramHoldsIsPassedOver)
{
    const auto first = RecordCounterPayment(*dm, payment(QStringLiteral("5")));
    QProcess holder;
    // Another program now keeps the batch's row in edit. A holder within this program would not
    // do, since the case is about a lock held over a different connection.
    test::holdRow(holder, ds.path(), QStringLiteral("BATCHTTL"), QStringLiteral("PK_BATCH"), {first.batch});
    // A fatal failure inside a helper returns from the helper alone. Stopping here keeps the test
    // from going on without the row being held.
    if (HasFatalFailure())
        return;
    // Recorded while the row is held. It must neither wait for the holder nor fail, but open a
    // second batch for the same day.
    const auto second = RecordCounterPayment(*dm, payment(QStringLiteral("6")));
    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(second.newBatch);
    EXPECT_NE(second.batch, first.batch);
    // The later batch of today takes the next payment.
    EXPECT_EQ(RecordCounterPayment(*dm, payment(QStringLiteral("1"))).batch, second.batch);
    // Three payments but two batches: once the holder is gone, the last payment joined an existing
    // batch.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")), 2);
    // The held batch still totals its own 5. The 6 was passed on to the new batch, and the 1
    // followed it there although the first batch was free again by then.
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"),
                                 {{QStringLiteral("B"), first.batch}})
                         .toDouble(),
                     5.0);
}

TEST_F(PaymentReceiptTest, APostedInvoiceOwesItsBalanceLessUnpostedPaymentsAndTheAmountIsChecked)
{
    // The payment stays unposted, so the invoice's AR balance is still 100 and the 30 counts
    // through its allocation row: 100 - 30 = 70.
    RecordCounterPayment(*dm, payment(QStringLiteral("30"), kPostedInvoice, QStringLiteral("I")));
    TfrmPaymentReceipt form(*dm, kPayingCustomer, kPostedInvoice, QStringLiteral("I"));
    EXPECT_EQ(form.Owed(), db::Money(70));
    EXPECT_EQ(form.owedLabel()->text(), QStringLiteral("70.00"));
    // `typed` is judged against 70 owed. 80 lies above it, while 70 itself is allowed, so the
    // limit is inclusive. `message` 0 means accepted, and `inserted` is the text number the
    // message carries, 0 where the test does not look at it.
    const struct {
        const char *typed;
        int message;
        int inserted;
    } cases[] = {{"80", 6347, 0}, {"0", 6106, 6}, {"abc", 6087, 0}, {"70", 0, 0}, {"12.5", 0, 0}};
    for (const auto &c : cases) {
        try {
            // Both ways out are checked: returning normally is right when no message is expected,
            // and an exception must carry the expected number. A case therefore cannot pass by
            // ending the other way.
            CheckPaidAmount(QLatin1String(c.typed), true, form.Owed(), dm->GetPriceDisplayFormat());
            EXPECT_EQ(c.message, 0) << c.typed;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.message) << c.typed;
            if (c.inserted) {
                EXPECT_EQ(e.inserted(), QList<int>{c.inserted}) << c.typed;
            }
            // The refusal has to name the amount owed, so the clerk sees what would be accepted.
            if (c.message == 6347) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("70.00"))) << qPrintable(e.message());
            }
        }
    }
    // The form shows the refusal when the box is left.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    // 80 is above the 70 owed. PaidLeft reports the refusal through the prompter and answers false
    // instead of letting the exception out.
    form.edPaid()->setText(QStringLiteral("80"));
    EXPECT_FALSE(form.PaidLeft());
    EXPECT_EQ(shownNumbers(*script), QList<int>{6347});
}

TEST_F(PaymentReceiptTest, OnAccountNeverChecksAnAmountOwedAndOtherDocumentsOweTheirTotal)
{
    TfrmPaymentReceipt order(*dm, kPayingCustomer, kOpenOrder, QStringLiteral("O"));
    // No AR balance exists for an order, so its total counts: sub-total 200 plus tax 30.
    EXPECT_EQ(order.Owed(), db::Money(230));
    // With `checkOwed` false the amount owed is not looked at: 5000 passes although zero is handed
    // over as owed. The rules on zero and on the largest payment still hold.
    EXPECT_EQ(CheckPaidAmount(QStringLiteral("5000"), false, db::Money(), {}), db::Money(5000));
    TfrmPaymentReceipt onAccount(*dm, kPayingCustomer, {}, {});
    // The form has not been shown, so isVisible would be false for every label. isVisibleTo asks
    // whether the label would appear if the form were, which tells the two forms apart.
    EXPECT_FALSE(onAccount.owedLabel()->isVisibleTo(&onAccount));
    EXPECT_TRUE(order.owedLabel()->isVisibleTo(&order));
}

// A document not posted owes its total less what its printed document lists
// as paid: the payments recorded against it and the deposits given to it
// whole. The form shows it, a cent more is refused when typed and again
// under the recording's lock.
TEST_F(PaymentReceiptTest, ADocumentNotPostedOwesItsTotalLessItsPaymentsAndDeposits)
{
    const struct {
        const char *paid;     // recorded at the counter first, "" for none
        const char *deposit;  // AR "UN" given to the order: AMT/BAL, "" for none
        const char *owed;
    } cases[] = {
        {"", "", "230.00"},
        {"30", "", "200.00"},
        {"", "50/50", "180.00"},
        {"30", "50/50", "150.00"},
        {"", "50/20", "230.00"}, // a deposit already partly used elsewhere is not listed
    };
    // Each round starts from 230 again. Allocations and deposits of the round before are removed;
    // without that the full payment at the end of a round would leave nothing owed for the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.paid) + " " + c.deposit);
        con->execute(QStringLiteral("DELETE FROM PAYDET"));
        con->execute(QStringLiteral("DELETE FROM AR WHERE TYPE = 'UN'"));
        if (*c.paid)
            RecordCounterPayment(*dm, payment(QLatin1String(c.paid), kOpenOrder, QStringLiteral("O")));
        // The text before the slash is the deposit's AMT and that after it its BAL. "50/50" is a
        // deposit still whole, and 230 - 50 = 180. "50/20" has been partly used, so it takes
        // nothing off and 230 stays owed.
        if (*c.deposit) {
            const QStringList amounts = QString::fromLatin1(c.deposit).split(QLatin1Char('/'));
            insert(QStringLiteral("AR"), {{"ID", kPayingCustomer}, {"INVNO", kOpenOrder}, {"OEDT", QStringLiteral("O")},
                                          {"TYPE", QStringLiteral("UN")}, {"REFERENCE", QStringLiteral("DEP001")},
                                          {"AMT", QVariant::fromValue(*db::Money::parse(amounts[0]))},
                                          {"BAL", QVariant::fromValue(*db::Money::parse(amounts[1]))}});
        }
        // With 30 paid and a whole deposit of 50 the sum is 230 - 30 - 50 = 150.
        const db::Money owed = *db::Money::parse(QString::fromLatin1(c.owed));
        TfrmPaymentReceipt form(*dm, kPayingCustomer, kOpenOrder, QStringLiteral("O"));
        EXPECT_EQ(form.Owed(), owed);
        EXPECT_EQ(form.owedLabel()->text(), shownMoney(owed));
        {
            ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
            // A raw value of 100 is one cent, since amounts carry four decimals. For 230.00 owed
            // the box gets 230.01, written in the notation of the locale because that is how the
            // box is read.
            form.edPaid()->setText(db::shownNumber((owed + db::Money::fromRaw(100)).toString(2)));
            EXPECT_FALSE(form.PaidLeft());
            EXPECT_EQ(shownNumbers(*script), QList<int>{6347});
        }
        try {
            // Goes round the form, so the refusal must come from the recording itself, with its
            // own number and not the 6347 of the form.
            RecordCounterPayment(*dm, payment((owed + db::Money::fromRaw(100)).toString(2), kOpenOrder, QStringLiteral("O")));
            ADD_FAILURE() << "recorded above what is owed";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), kOwedChangedMessage);
            EXPECT_TRUE(e.message().contains(shownMoney(owed))) << qPrintable(e.message());
        }
        // The exact amount owed must go through. This also shows that the refused attempt left
        // nothing behind: an allocation of it would have lowered what is owed and made this
        // payment too large.
        RecordCounterPayment(*dm, payment(owed.toString(2), kOpenOrder, QStringLiteral("O")));
    }
}

TEST_F(PaymentReceiptTest, APostedInvoiceOfTheCurrentPeriodIsPaidThroughItsArReference)
{
    // The batch is new and booked to the current period, so the payment may point straight at the
    // invoice's AR row. Its reference is taken over and FROMPOSTED is set.
    const auto current = RecordCounterPayment(*dm, payment(QStringLiteral("10"), kPostedInvoice, QStringLiteral("I")));
    EXPECT_TRUE(current.fromPosted);
    EXPECT_EQ(current.arRef, QStringLiteral("AR0077"));
    db::Query d(con, QStringLiteral("SELECT * FROM PAYDET WHERE PAYREF = :R"));
    d.setParam(QStringLiteral("R"), current.reference);
    d.open();
    EXPECT_EQ(d[QStringLiteral("ARREF")].asString(), QStringLiteral("AR0077"));
    EXPECT_TRUE(d[QStringLiteral("FROMPOSTED")].asBoolean());
    EXPECT_EQ(d[QStringLiteral("INVNO")].asString(), kPostedInvoice);
    EXPECT_EQ(d[QStringLiteral("OEDT")].asString(), QStringLiteral("I"));

    // Today's batch booked to another period: a new reference, not posted.
    con->execute(QStringLiteral("UPDATE BATCHTTL SET PERIOD = 'ZZ99'"));
    // Still 90 owed, so the amount is no obstacle. The batch is found by its day and type, not its
    // period, which is why the same one comes back although its period has changed.
    const auto other = RecordCounterPayment(*dm, payment(QStringLiteral("10"), kPostedInvoice, QStringLiteral("I")));
    EXPECT_EQ(other.batch, current.batch);
    // What changes is the link: a batch of another period does not carry the invoice's own
    // reference, so a fresh one is given and FROMPOSTED stays false.
    EXPECT_FALSE(other.fromPosted);
    EXPECT_NE(other.arRef, QStringLiteral("AR0077"));
    EXPECT_FALSE(other.arRef.trimmed().isEmpty());
}

TEST_F(PaymentReceiptTest, GeneratedReceiptNumbersNeedNoTypingAndAreStored)
{
    // Set before the form is made, as the receipt box is already filled and disabled when the form
    // is first looked at.
    sysFlag("GENRECEIPT", true);
    ReceiptPdfPrinter printer;
    TfrmPaymentReceipt form(*dm, kPayingCustomer, {}, {});
    EXPECT_EQ(form.edReceiptNo()->text(), QStringLiteral("(Auto Generated.)"));
    EXPECT_FALSE(form.edReceiptNo()->isEnabled());
    ASSERT_TRUE(form.ChooseMethod(QStringLiteral("A")));
    form.edPaid()->setText(QStringLiteral("12"));
    // A method and an amount are enough here. Nothing was typed as receipt number, and OK must not
    // wait for one.
    EXPECT_TRUE(form.OKEnabled());
    // Answers the receipt's output dialog by pressing its print button, so that bbnOKClick can run
    // to its end without a user.
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
    ASSERT_TRUE(form.bbnOKClick()) << shownNumbers(*script).size();
    // One payment is in the table, so the scalar is its receipt number. The stored text, the
    // recorded result, the box and the printed page must agree; the box and the page are compared
    // with it trimmed.
    const QString stored = con->scalar(QStringLiteral("SELECT [CHECK] FROM PAYMENTS")).toString();
    EXPECT_FALSE(stored.trimmed().isEmpty());
    EXPECT_EQ(stored, form.Recorded().receiptNo);
    EXPECT_EQ(form.edReceiptNo()->text(), stored.trimmed());
    EXPECT_TRUE(printer.text().contains(stored.trimmed()));
}

TEST_F(PaymentReceiptTest, CardExpiryMustBeAMonthNotYetPast)
{
    // A fixed day, so that the table of cases does not age.
    const QDate today(2026, 6, 15);
    // The month of `today` itself is still good, and the month before it is past. A month of one
    // digit is accepted. Months 13 and 00, an empty text and a wrong separator are no expiry at
    // all and give 6023 instead of 6362.
    const struct {
        const char *typed;
        int message;
    } cases[] = {{"05/2026", 6362}, {"12/2025", 6362}, {"06/2026", 0}, {"1/2031", 0},
                 {"13/2030", 6023}, {"00/2030", 6023}, {"", 6023},         {"6-2026", 6023}};
    for (const auto &c : cases) {
        try {
            CheckCardExpiry(QLatin1String(c.typed), today);
            EXPECT_EQ(c.message, 0) << c.typed;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.message) << c.typed;
        }
    }
}

TEST_F(PaymentReceiptTest, AMissingCardTypeOrBankWritesNothing)
{
    ReceiptPdfPrinter printer;
    // `inserted` is the text the message must contain, and it also tells the loop which group
    // belongs to the method: 372 goes with the card group, 373 with the cheque group.
    const struct {
        const char *method;
        int inserted;
    } cases[] = {{"R", 372}, {"C", 373}};
    for (const auto &c : cases) {
        TfrmPaymentReceipt form(*dm, kPayingCustomer, {}, {});
        form.ChooseMethod(QLatin1String(c.method));
        EXPECT_EQ(form.gbCard()->isVisibleTo(&form), c.inserted == 372);
        EXPECT_EQ(form.gbCheque()->isVisibleTo(&form), c.inserted == 373);
        // Receipt number and amount are filled, so neither of them can be the reason for the
        // refusal. The card type or bank is left unchosen.
        form.edReceiptNo()->setText(QStringLiteral("R-9"));
        form.edPaid()->setText(QStringLiteral("20"));
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(form.bbnOKClick());
        // One message and no more: the check stops at the first missing entry. It is an ASSERT
        // because the record is read by index below.
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().at(0).number, 6360);
        EXPECT_TRUE(script->records().at(0).text.contains(LoadZarnResString(c.inserted)));
    }
    // No batch either. The fields are checked before recording begins, so a refusal does not leave
    // an empty batch for the day.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")), 0);
}

TEST_F(PaymentReceiptTest, ACardPaymentKeepsTheLastFourDigitsAndPrintsTheReceipt)
{
    ReceiptPdfPrinter printer;
    TfrmPaymentReceipt form(*dm, kPayingCustomer, kPostedInvoice, QStringLiteral("I"));
    // The method comes first: it decides whether the following choice is looked up among the card
    // types or the banks.
    form.ChooseMethod(QStringLiteral("R"));
    ASSERT_TRUE(form.ChooseDetail(QStringLiteral("Visa")));
    form.edCardNo()->setText(QStringLiteral("4111 1111 1111 1234"));
    form.edCardHolder()->setText(QStringLiteral("T Harbour"));
    // The current month is the earliest expiry still accepted, so the form's check passes on
    // whatever day the test runs.
    form.edExpiry()->setText(QDate::currentDate().toString(QStringLiteral("MM/yyyy")));
    form.edReceiptNo()->setText(QStringLiteral("R-77"));
    form.edPaid()->setText(QStringLiteral("40"));
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
    ASSERT_TRUE(form.bbnOKClick());
    db::Query p(con, QStringLiteral("SELECT * FROM PAYMENTS"));
    p.open();
    // Sixteen digits in groups were typed and four are stored: the rest must not reach the table.
    EXPECT_EQ(p[QStringLiteral("ACC")].asString(), QStringLiteral("1234"));
    EXPECT_EQ(p[QStringLiteral("ACCNAME")].asString(), QStringLiteral("T Harbour"));
    // NAME holds the key of the chosen PAYOPSDET entry, here 2 for Visa, not its text.
    EXPECT_EQ(p[QStringLiteral("NAME")].asInteger(), 2);
    EXPECT_EQ(p[QStringLiteral("TYPE")].asString(), QStringLiteral("R"));
    // Taken over from the invoice, the place where the fixture names E1 for this document.
    EXPECT_EQ(p[QStringLiteral("ENTITY")].asString(), QStringLiteral("E1"));
    const QString text = printer.text();
    // The printer's directory is removed with `printer`, so a copy is put among the artifacts for
    // looking at.
    QFile::copy(printer.path, QDir(test::artifactDir()).filePath(QStringLiteral("PaymentReceipt.pdf")));
    // The receipt shows the amount paid and what is left after it: 100.00 owed less 40.00 gives
    // the $60.00.
    for (const QString &s : {QStringLiteral("Harbour Builders"), QStringLiteral("5001"), QStringLiteral("$40.00"),
                             QStringLiteral("R-77"), QStringLiteral("R way"), QStringLiteral("$60.00")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(PaymentReceiptTest, WithoutAPrinterNothingIsRecorded)
{
    // The refusal can be provoked only where no printer exists, so the test is skipped on a
    // machine that has one.
    if (PrinterInstalled())
        GTEST_SKIP() << "this machine has a printer";
    TfrmPaymentReceipt form(*dm, kPayingCustomer, {}, {});
    form.ChooseMethod(QStringLiteral("A"));
    form.edReceiptNo()->setText(QStringLiteral("R-1"));
    form.edPaid()->setText(QStringLiteral("20"));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    EXPECT_FALSE(form.bbnOKClick());
    // The printer is asked for before anything is written. Were it the other way round, the
    // payment would be in the batch without a receipt for the customer.
    EXPECT_EQ(shownNumbers(*script), QList<int>{6547});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")), 0);
}

TEST_F(PaymentReceiptTest, AFailedWriteLeavesNoRowAndNoBatchTotalChanged)
{
    const auto first = RecordCounterPayment(*dm, payment(QStringLiteral("5")));
    // A payment reference already used makes the detail row's write fail
    // after the batch and the payment row were written.
    con->execute(QStringLiteral("CREATE UNIQUE INDEX T_PAYDET_ARREF ON PAYDET (ARREF)"));
    // Moves the counter back so that numbers already given out come round again. The refresh below
    // is needed for the open Sys record to show the lowered counter.
    con->execute(QStringLiteral("UPDATE Sys SET REFERENCE = REFERENCE - 2"));
    dm->Sys().refresh();
    try {
        RecordCounterPayment(*dm, payment(QStringLiteral("9")));
        ADD_FAILURE() << "the write should fail";
    } catch (const EZarnException &e) {
        // The database's own error is wrapped: the caller sees 6095 whichever row could not be
        // written.
        EXPECT_EQ(e.number(), 6095);
    }
    // One payment, the first. The second's row had been written inside the same transaction and
    // went with it, and the batch total stays 5 instead of 14.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")), 1);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"),
                                 {{QStringLiteral("B"), first.batch}})
                         .toDouble(),
                     5.0);
}

TEST_F(PaymentReceiptTest, TheCustomerMustExistBeActiveAndTheDocumentMustBeTheirs)
{
    // In order: a number the customer has no document for, a customer who does not exist, and one
    // who is inactive. The first two share message 6006, so the number alone does not tell them
    // apart.
    const struct {
        QString customer, number, type;
        int message;
    } cases[] = {{kPayingCustomer, QStringLiteral("    9999"), QStringLiteral("I"), 6006},
                 {QStringLiteral("  9999"), {}, {}, 6006},
                 {QStringLiteral("  2002"), {}, {}, 6545}};
    // Inserted before the loop makes its forms; without the row the third case would give 6006 for
    // a missing customer instead of 6545.
    insert(QStringLiteral("CUST"), {{"ID", QStringLiteral("  2002")}, {"COMPANY", QStringLiteral("Gone Ltd")},
                                    {"InActive", true}});
    for (const auto &c : cases) {
        try {
            // The constructor itself refuses, so no half-open form is left. Reaching the next line
            // means the case was let through.
            TfrmPaymentReceipt form(*dm, c.customer, c.number, c.type);
            ADD_FAILURE() << c.customer.toStdString();
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.message) << c.customer.toStdString();
        }
    }
}

TEST_F(PaymentReceiptTest, TheFormShowsTheCardGroupForACardAndRendersForALook)
{
    TfrmPaymentReceipt form(*dm, kPayingCustomer, kPostedInvoice, QStringLiteral("I"));
    // Shown for real, so that isVisible below reports what a user would see.
    form.show();
    EXPECT_FALSE(form.gbCard()->isVisible());
    EXPECT_FALSE(form.gbCheque()->isVisible());
    // The order matters: each text goes to the first shown entry still empty. "R" is taken as the
    // method's letter, and choosing it brings up the card group, so "Visa" and the card number
    // find their boxes after the receipt number and the amount.
    form.enterText(QStringLiteral("R"));
    form.enterText(QStringLiteral("R-12"));
    form.enterText(QStringLiteral("45.00"));
    form.enterText(QStringLiteral("Visa"));
    form.enterText(QStringLiteral("4111111111111234"));
    EXPECT_TRUE(form.gbCard()->isVisible());
    EXPECT_FALSE(form.gbCheque()->isVisible());
    EXPECT_EQ(form.edReceiptNo()->text(), QStringLiteral("R-12"));
    EXPECT_EQ(form.edPaid()->text(), QStringLiteral("45.00"));
    EXPECT_EQ(form.edCardNo()->text(), QStringLiteral("4111111111111234"));
    // Holder and expiry are still empty, yet OK is enabled; it does not wait for every card
    // detail.
    EXPECT_TRUE(form.OKEnabled());
    EXPECT_EQ(form.owedLabel()->text(), QStringLiteral("100.00"));
    form.grab().save(QDir(test::artifactDir()).filePath(QStringLiteral("PaymentReceiptCard.png")));
    // Switching from card to cheque swaps the groups; the two are not shown together.
    form.ChooseMethod(QStringLiteral("C"));
    EXPECT_TRUE(form.gbCheque()->isVisible());
    EXPECT_FALSE(form.gbCard()->isVisible());
}

TEST_F(PaymentReceiptTest, AnOpenPromptPaymentDiscountIsNotOwedUntilTheInvoiceIsDue)
{
    // A customer of its own with PromptPay on, as the fixture's customer has it off.
    insert(QStringLiteral("CUST"), {{"ID", QStringLiteral("  2003")}, {"COMPANY", QStringLiteral("Prompt Payers")},
                                    {"BUSRES", true}, {"InActive", false}, {"PromptPay", true}});
    // Both invoices have a balance of 100 and a discount of 5. Due in three days, the discount is
    // still open and 95 is owed; three days overdue, it has lapsed and the full 100 is owed. The
    // discount's label is shown in both cases.
    const struct {
        const char *number;
        int dueInDays;
        int owed;
        bool promptShown;
    } cases[] = {{"    5101", 3, 95, true}, {"    5102", -3, 100, true}};
    for (const auto &c : cases) {
        const QString number = QLatin1String(c.number);
        // Ties the discount to the invoice: the same reference is written to AR and to
        // ARPromptPay, PP5101 for the first case.
        const QString reference = QStringLiteral("PP") + number.right(4);
        insert(QStringLiteral("OE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", number}, {"ID", QStringLiteral("  2003")},
                                      {"POSTED", true}});
        insert(QStringLiteral("AR"), {{"ID", QStringLiteral("  2003")}, {"INVNO", number}, {"TYPE", QStringLiteral("IN")},
                                      {"REFERENCE", reference}, {"BAL", QVariant::fromValue(db::Money(100))},
                                      {"Due", QDate::currentDate().addDays(c.dueInDays)}});
        // DEBIT 5 with CREDIT 0 leaves the whole discount open.
        insert(QStringLiteral("ARPromptPay"), {{"REFERENCE", reference}, {"DEBIT", QVariant::fromValue(db::Money(5))},
                                               {"CREDIT", QVariant::fromValue(db::Money())}});
        TfrmPaymentReceipt form(*dm, QStringLiteral("  2003"), number, QStringLiteral("I"));
        EXPECT_EQ(form.Owed(), db::Money(c.owed)) << c.number;
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblPrompt"))->isVisibleTo(&form), c.promptShown);
    }
}

namespace {

// Stands in for the user the main window serves. The name is in small letters, so the test also
// sees it turned into capitals for the batch.
struct CounterUser : IOrderUserContext {
    QString UserName() const override { return QStringLiteral("bob"); }
    QChar AccessLevel() const override { return QLatin1Char('5'); }
    bool UseTrueCosts() const override { return false; }
};

} // namespace

TEST_F(PaymentReceiptTest, TheUsersBatchNamesTheLoggedOnUserOfTheProgram)
{
    sysFlag("USEUSRNMPY", true);
    ReceiptPdfPrinter printer;
    // Takes one payment on account through a form of its own and answers the name on the batch it
    // went into. The form is made anew in each call, so it works with whichever user context is
    // set at that moment.
    const auto pay = [this] {
        TfrmPaymentReceipt form(*dm, kPayingCustomer, {}, {});
        form.enterText(QStringLiteral("A"));
        form.enterText(QStringLiteral("R-3"));
        form.enterText(QStringLiteral("15"));
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        EXPECT_TRUE(form.bbnOKClick());
        return con->scalar(QStringLiteral("SELECT [DESC] FROM BATCHTTL WHERE BATCH = :B"),
                           {{QStringLiteral("B"), form.Recorded().batch}})
            .toString();
    };
    // Without a main window the program's logged-on user (ANN) ...
    EXPECT_EQ(pay(), QStringLiteral("ANN"));
    // ... with one, the user the main window serves.
    CounterUser bob;
    // A plain pointer to a local object. It must be taken back before `bob` goes out of scope, or
    // later code would ask an object that no longer exists.
    SetProgramUserContext(&bob);
    // Kept in a variable so that the context is reset before the result is checked.
    const QString desc = pay();
    SetProgramUserContext(nullptr);
    EXPECT_EQ(desc, QStringLiteral("BOB"));
    // One batch for each of the two names: the second user did not join the first one's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")), 2);
}

// One rule for an amount however it comes: typed into the form (left or OK)
// in either notation, or handed to the recording. Rounded to the cent, then
// refused with one message when not above zero, beyond the largest payment or
// not a number at all.
TEST_F(PaymentReceiptTest, TypedAmountsAreRoundedToTheCentOrRefusedWithOneClearMessage)
{
    ReceiptPdfPrinter printer;
    // Rounding comes before the limits. 0.004 becomes 0.00 and is refused as not above zero, while
    // 0.005 becomes 0.01 and passes. 999999999.995 rounds up to 1000000000.00 and so exceeds the
    // largest payment. 1e308 is still a finite number and is merely too large; 1e400 is beyond
    // what a double holds and counts as no amount.
    const struct {
        const char *typed; // '.' stands for the locale's decimal point
        int message;       // 0: recorded
        const char *stored;
    } cases[] = {
        {"0.004", 6106, nullptr},        {"0.005", 0, "0.01"},          {"20.004", 0, "20.00"},
        {"20.005", 0, "20.01"},          {"12.5", 0, "12.50"},          {"999999999.99", 0, "999999999.99"},
        {"999999999.995", 6048, nullptr}, {"1000000000", 6048, nullptr}, {"1000000000000000", 6048, nullptr},
        {"1e15", 6048, nullptr},         {"1e308", 6048, nullptr},      {"-5", 6106, nullptr},
        {"0", 6106, nullptr},            {"abc", 6087, nullptr},        {"inf", 6087, nullptr},
        {"1e400", 6087, nullptr},
    };
    // Counts on across both locales, because the payments of the first stay in the table while the
    // second runs.
    int recorded = 0;
    for (const QLocale &locale : {test::EnglishLocale(), test::GermanLocale()}) {
        // Holds the program's default locale for this round, so the form reads and writes amounts
        // in that notation; it is put back when the round ends.
        test::DefaultLocale guard(locale);
        for (const auto &c : cases) {
            // The same case in the locale's notation: 20.005 is typed as "20,005" in German.
            const QString typed = QString::fromLatin1(c.typed).replace(QLatin1Char('.'), locale.decimalPoint());
            SCOPED_TRACE(typed.toStdString());
            TfrmPaymentReceipt form(*dm, kPayingCustomer, {}, {});
            ASSERT_TRUE(form.ChooseMethod(QStringLiteral("A")));
            form.edReceiptNo()->setText(QStringLiteral("R-5"));
            form.edPaid()->setText(typed);
            if (c.message) {
                // Leaving the box and pressing OK give the same refusal; the
                // box keeps what was typed and nothing is written.
                ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
                EXPECT_FALSE(form.PaidLeft());
                EXPECT_FALSE(form.bbnOKClick());
                EXPECT_EQ(shownNumbers(*script), (QList<int>{c.message, c.message}));
                // The message must name the limit in the price format, so the clerk learns how
                // much one payment may take.
                if (c.message == 6048) {
                    EXPECT_TRUE(script->records().value(0).text.contains(shownMoney(kLargestPayment)))
                        << qPrintable(script->records().value(0).text);
                }
                // A refused text stays exactly as typed, without being rounded or cleared, so it
                // can be corrected.
                EXPECT_EQ(form.edPaid()->text(), typed);
                // Nothing new in the table: the count is still that of the accepted cases so far.
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")), recorded);
                continue;
            }
            const db::Money stored = *db::Money::parse(QString::fromLatin1(c.stored));
            {
                // The script is empty because an accepted amount must raise no message.
                ui::ScopedScriptedPrompter script;
                EXPECT_TRUE(form.PaidLeft());
                EXPECT_TRUE(script->records().isEmpty());
            }
            // Where rounding changed the amount, the box shows what is recorded.
            const bool rounded = db::typedMoney(typed, locale) != stored;
            // "12.5" already equals 12.50 and stays as typed, whereas "20.005" is replaced by
            // 20.01, or "20,01" in German. The clerk thus sees a changed amount before pressing
            // OK.
            EXPECT_EQ(form.edPaid()->text(), rounded ? db::shownNumber(stored.toString(2), locale) : typed);
            ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
            ASSERT_TRUE(form.bbnOKClick());
            ++recorded;
            EXPECT_EQ(paidBy(form.Recorded().reference), stored);
        }
    }
    // Handed to the recording without the form, the same rule.
    for (const auto &c : cases) {
        // Exponent forms are no amount the recording can be handed.
        if (!db::Money::parse(QString::fromLatin1(c.typed)) || QByteArray(c.typed).contains('e'))
            continue;
        SCOPED_TRACE(c.typed);
        try {
            const TRecordedPayment r = RecordCounterPayment(*dm, payment(QLatin1String(c.typed)));
            // Recorded, so the case must be one that expects no message. This has to be an ASSERT:
            // `stored` is null for the refused cases and is read on the next line.
            ASSERT_EQ(c.message, 0);
            EXPECT_EQ(paidBy(r.reference), *db::Money::parse(QString::fromLatin1(c.stored)));
        } catch (const EZarnException &e) {
            // A refusal of an amount that should pass fails here as well, since its expected
            // number is 0.
            EXPECT_EQ(e.number(), c.message);
        }
    }
}

// What was owed when the form opened is checked again when the payment is
// recorded: another counter's payment meanwhile makes this one's refusal
// say what is owed now, and the form stays open with everything typed.
TEST_F(PaymentReceiptTest, APaymentAboveWhatIsOwedNowIsRefusedWithTheAmountOwedAndTheFormKeepsWhatWasTyped)
{
    ReceiptPdfPrinter printer;
    TfrmPaymentReceipt form(*dm, kPayingCustomer, kPostedInvoice, QStringLiteral("I"));
    // The form reads 100 as owed when it opens and keeps it until something makes it read again.
    // The rest of the test depends on this figure being out of date when OK is pressed.
    ASSERT_EQ(form.Owed(), db::Money(100));
    // A cheque is used because it has the most to lose: bank, branch and drawer must all survive
    // the refusal.
    form.ChooseMethod(QStringLiteral("C"));
    ASSERT_TRUE(form.ChooseDetail(QStringLiteral("ANZ")));
    form.edBranch()->setText(QStringLiteral("Queen St"));
    form.edChequeName()->setText(QStringLiteral("T Harbour"));
    form.edReceiptNo()->setText(QStringLiteral("R-8"));
    form.edPaid()->setText(QStringLiteral("100"));
    // Another counter takes 30 against the invoice.
    const auto other = RecordCounterPayment(*dm, payment(QStringLiteral("30"), kPostedInvoice, QStringLiteral("I")));
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        // 100 passes the form's own check against the 100 it still remembers. The recording then
        // reads 70 under its lock and refuses with kOwedChangedMessage.
        EXPECT_FALSE(form.bbnOKClick());
        ASSERT_EQ(shownNumbers(*script), QList<int>{kOwedChangedMessage});
        EXPECT_TRUE(script->records().at(0).text.contains(shownMoney(db::Money(70)))) << qPrintable(script->records().at(0).text);
    }
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    // The refusal also brings the form up to date: 100 - 30 = 70, in the value and in the label.
    EXPECT_EQ(form.Owed(), db::Money(70));
    EXPECT_EQ(form.owedLabel()->text(), shownMoney(db::Money(70)));
    // The amount stays as well, although it is now too large. It is for the clerk to change, not
    // the form.
    for (const auto &[box, typed] : {std::pair{form.edPaid(), "100"}, {form.edReceiptNo(), "R-8"},
                                     {form.edBranch(), "Queen St"}, {form.edChequeName(), "T Harbour"}})
        EXPECT_EQ(box->text(), QLatin1String(typed));
    EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("cbBank"))->currentText(), QStringLiteral("ANZ"));
    // The one allocation is the other counter's; the refused payment wrote none.
    EXPECT_EQ(paymentsOn(kPostedInvoice), 1);
    // What is owed now is what the form takes.
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        // OK again with 100 still in the box. The form now knows of the 70, so its own check
        // refuses with 6347 and the recording is not reached.
        EXPECT_FALSE(form.bbnOKClick());
        EXPECT_EQ(shownNumbers(*script), QList<int>{6347});
    }
    form.edPaid()->setText(QStringLiteral("70"));
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
    ASSERT_TRUE(form.bbnOKClick());
    // The two payments settle the invoice exactly: 30 + 70 = 100.
    EXPECT_EQ(paidOn(kPostedInvoice), db::Money(100));
    EXPECT_NE(form.Recorded().reference, other.reference);
}

TEST_F(PaymentReceiptTest, ADocumentDeletedOrGivenToAnotherCustomerMeanwhileTakesNoPayment)
{
    // Two ways to lose a document while a counter has it open: its customer changes, or its row
    // goes. Both must end in the same message.
    for (const char *change : {"UPDATE OE SET ID = '  2002' WHERE NUMBER = :N AND TYPE = 'O'",
                               "DELETE FROM OE WHERE NUMBER = :N AND TYPE = 'O'"}) {
        SCOPED_TRACE(change);
        insert(QStringLiteral("OE"), {{"TYPE", QStringLiteral("O")}, {"NUMBER", QStringLiteral("    6002")}, {"ID", kPayingCustomer},
                                      {"POSTED", false}, {"SUBTOTAL", QVariant::fromValue(db::Money(50))},
                                      {"FEDTAX", QVariant::fromValue(db::Money())}});
        // Filled in while the document was still the customer's, like a form opened before the
        // change is made.
        TReceiptPayment p = payment(QStringLiteral("50"), QStringLiteral("    6002"), QStringLiteral("O"));
        con->execute(QLatin1String(change), {{QStringLiteral("N"), p.docNumber}});
        try {
            RecordCounterPayment(*dm, p);
            ADD_FAILURE() << "recorded";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), kDocumentGoneMessage);
        }
        // Neither an allocation nor a payment row: the document is checked before anything is
        // kept.
        EXPECT_EQ(paymentsOn(p.docNumber), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")), 0);
        // After the change of customer the row is still there, and the next round inserts the same
        // number again. After the delete there is nothing left to remove and the statement does no
        // harm.
        con->execute(QStringLiteral("DELETE FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), p.docNumber}});
    }
}

// Two counters' programs pay the whole amount owed on one invoice at the
// same moment, round after round: one payment is recorded, the other counter
// is told what is owed now and keeps its form open with its amount.
TEST_F(PaymentReceiptTest, TwoCountersPayingTheWholeAmountOwedAtOnceRecordOnePayment)
{
    const db::Money owed = *db::Money::parse(u"66.02");
    // What the losing counter must print: the message number, nothing owed any more, its own
    // amount still in the box, and the form open.
    const QString refusal = QStringLiteral("refused %1 owed %2 typed 66.02 open").arg(kOwedChangedMessage).arg(shownMoney(db::Money()));
    for (int round = 0; round < test::raceRounds(6); ++round) {
        SCOPED_TRACE(round);
        // A new invoice in each round, "    7000", then "    7001" and so on, as the one before is
        // paid in full.
        const QString number = newPostedInvoice(round, owed);
        // Both programs get the same invoice and the full amount, so there is room for exactly one
        // of the payments.
        const QStringList said = test::race({{QStringLiteral("zarn_orders_payment_racer"), counter(number, QStringLiteral("66.02"))},
                                             {QStringLiteral("zarn_orders_payment_racer"), counter(number, QStringLiteral("66.02"))}});
        const std::string all = said.join(QLatin1Char('|')).toStdString();
        // Which of the two wins is left open, so the answers are counted and not compared by
        // position. A program that failed in some other way matches neither pattern and is caught
        // too.
        EXPECT_EQ(said.filter(QRegularExpression(QStringLiteral("^recorded "))).size(), 1) << all;
        EXPECT_EQ(said.count(refusal), 1) << all;
        EXPECT_EQ(paymentsOn(number), 1) << all;
        // The rows are checked besides the words: one payment of 66.02, not two adding up to
        // 132.04.
        EXPECT_EQ(paidOn(number), owed) << all;
    }
}

// The meeting the race above may or may not make, made on purpose: this
// counter's unit has written its payment but not committed when the other
// counter presses OK; the other waits for it, then sees it.
TEST_F(PaymentReceiptTest, ACounterThatPressesOkWhileAnotherRecordsWaitsAndIsToldWhatIsOwedNow)
{
    const db::Money owed = *db::Money::parse(u"66.02");
    const QString number = newPostedInvoice(0, owed);
    // Declared before the payment whose callback refers to it, and still alive while
    // RecordCounterPayment runs.
    QProcess other;
    // Ready first: on SQLite a program cannot connect while a unit holds the
    // write lock.
    test::startRacer(other, QStringLiteral("zarn_orders_payment_racer"), counter(number, QStringLiteral("66.02")));
    // Stops if the other program did not get ready; the callback would otherwise wait for an
    // answer from a program that is not there.
    ASSERT_FALSE(HasFailure());
    TReceiptPayment p = payment(QStringLiteral("66.02"), number, QStringLiteral("I"));
    // Set at the end of the callback. It shows that the callback ran and that the waiting was
    // really seen, without which the test could pass with no meeting at all.
    bool met = false;
    // Runs when this payment's rows are written but not committed. The other counter is told to
    // press OK and must be seen waiting before the callback returns, because returning lets the
    // unit commit and ends the wait.
    p.beforeCommit = [&] {
        other.write("go\n");
        test::expectWaitingFor(other, *dm->MainCon());
        met = !HasFatalFailure();
    };
    // Once this returns, the commit is done and the other program can go on. It then reads what is
    // owed with this payment included: 66.02 - 66.02 = 0.
    RecordCounterPayment(*dm, p);
    EXPECT_TRUE(met);
    EXPECT_EQ(test::lastWord(other).toStdString(),
              QStringLiteral("refused %1 owed %2 typed 66.02 open").arg(kOwedChangedMessage).arg(shownMoney(db::Money())).toStdString());
    // The other counter's attempt left no row, so the invoice has been paid once and in full.
    EXPECT_EQ(paymentsOn(number), 1);
    EXPECT_EQ(paidOn(number), owed);
}
