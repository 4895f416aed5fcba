// The rules of a payment batch, driven through its datasets with no widget:
// proposed allocations, the checks of payments and allocations, the list
// order, and moving and merging payments between batches.

#include "zarn/ar/PaymentRules.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Schema.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/RowHolder.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

// Shortens the literals below. The text is read as Latin-1, so a literal with characters outside
// that set would come out wrong.
QString s(const char *t) { return QString::fromLatin1(t); }
// The parse result is dereferenced unchecked, so the text must be a valid amount. Amounts are
// written as text rather than as doubles so that a cent such as the one in "100.01" is exact.
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// The number a call raised; 0 when it raised nothing.
int raised(const std::function<void()> &call, QList<int> *inserted = nullptr, QVariantList *args = nullptr)
{
    // Only EZarnException and what derives from it becomes a number; another exception passes
    // through and fails the test. The two lists are written only when something is raised, so a
    // list reused by a caller keeps its earlier content after a call that raised nothing.
    try {
        call();
    } catch (const EZarnException &e) {
        if (inserted)
            *inserted = e.inserted();
        if (args)
            *args = e.args();
        return e.number();
    }
    return 0;
}

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own dataset,
// connection and customer, and the batch codes of one test cannot collide with those of another.
class PaymentBatch : public ::testing::Test {
protected:
    // Sets up what the rows below share: the current period, a date inside it and one customer.
    // The dataset must exist before TdmSys opens its path, which the order of the members
    // guarantees.
    PaymentBatch() : dm(TdmSys::Create(made.path()))
    {
        period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
        const QVariant start = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}});
        // The day after the start, so a period that starts on the 1st gives the 2nd. Without a
        // valid start the date of today is used.
        inPeriod = start.toDate().isValid() ? start.toDate().addDays(1) : QDate::currentDate();
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, ENTITY, InActive) VALUES (:I, 'Tasman Flooring', "
                        "'Ana', :E, FALSE)"),
                      {{s("I"), customer}, {s("E"), entity()}});
    }

    db::Connection &con() { return *dm->MainCon(); }
    // The lowest code, so repeated calls agree and the customer, the invoices and the payments
    // written here share one entity.
    QString entity() { return con().scalar(s("SELECT TOP 1 ENTITY FROM ENTITY ORDER BY ENTITY")).toString(); }

    // Writes a header straight into BATCHTTL, past the rules. A default total is stored as NULL,
    // which the rules treat differently from an amount. PRNJRNL starts as TRUE so that a test can
    // see it being cleared.
    QString addBatch(const QString &code, const QString &type = s("PA"), QVariant total = {}, QString inPeriodOf = {})
    {
        con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], TOTAL, PRNJRNL, CLOSING) "
                        "VALUES (:B, :T, :P, :D, :A, TRUE, FALSE)"),
                      {{s("B"), code.rightJustified(8)},
                       {s("T"), type},
                       {s("P"), inPeriodOf.isEmpty() ? period : inPeriodOf},
                       {s("D"), inPeriod},
                       {s("A"), total}});
        // Callers keep the padded code because their queries compare with the stored one: "B1"
        // becomes six spaces and "B1". A code longer than eight characters would not be cut.
        return code.rightJustified(8);
    }

    // A posted invoice of the customer, owing `balance`.
    void addInvoice(const QString &invNo, const QString &ref, const char *balance, const QDate &due = {})
    {
        // BAL and AMT take the same parameter, so the invoice starts with nothing paid. INVNO is
        // padded to eight characters here but REFERENCE is stored as given, so a caller that wants
        // a right-aligned reference pads it itself. A missing due date becomes NULL.
        con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], OEDT, ENTITY, Due) "
                        "VALUES (:I, :R, :N, :D, 'Invoice', :A, :A, 'IN', 'I', :E, :U)"),
                      {{s("I"), customer},
                       {s("R"), ref},
                       {s("N"), invNo.rightJustified(8)},
                       {s("D"), inPeriod},
                       {s("A"), QVariant::fromValue(m(balance))},
                       {s("E"), entity()},
                       {s("U"), due.isValid() ? QVariant(due) : QVariant()}});
    }

    // What another unposted payment of the customer already gives a document.
    void allocatedElsewhere(const QString &invNo, const char *amount)
    {
        // The counter goes up once for each call and names both rows: the first call gives
        // reference X00001 in batch O1, the second X00002 in O2.
        const QString ref = s("X%1").arg(++others, 5, 10, QLatin1Char('0'));
        const QString other = addBatch(s("O%1").arg(others));
        con().execute(s("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], AMOUNT, [DATE], ENTITY, HOLD, ListOrder) "
                        "VALUES (:B, :R, :I, 'A', :A, :D, :E, FALSE, 1)"),
                      {{s("B"), other}, {s("R"), ref}, {s("I"), customer}, {s("A"), QVariant::fromValue(m(amount))},
                       {s("D"), inPeriod}, {s("E"), entity()}});
        // The rows bypass the rules, so a document can be taken up completely without a check.
        // ARREF is 'ZZ', which is no reference of an added invoice; the rules therefore have to
        // find this amount through the padded INVNO.
        con().execute(s("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder) "
                        "VALUES (:R, 'ZZ', :N, :A, 0, FALSE, 'P', 1)"),
                      {{s("R"), ref}, {s("N"), invNo.rightJustified(8)}, {s("A"), QVariant::fromValue(m(amount))}});
    }

    // Replaces the rules object of an earlier call, together with its datasets and its
    // beforeCommit hook. The returned reference, like a reference taken from Payments() or
    // Allocations(), ends with the next open or rules.reset().
    TPaymentBatchRules &open(const QString &batch)
    {
        rules = std::make_unique<TPaymentBatchRules>(*dm);
        rules->Open(batch);
        return *rules;
    }

    // A stored payment of the customer, not yet allocated.
    void pay(const char *amount, QChar method = QLatin1Char('A'), const QDate &date = {})
    {
        // AddPayment refuses to leave a payment that is not fully allocated, so the previous one
        // must be balanced before this is called again. The fields go through setText and
        // MethodKey, as typed input does, so their checks run here too.
        rules->AddPayment();
        rules->Payments()[s("ID")].setText(customer);
        rules->MethodKey(method);
        // Without a date the payment keeps whatever AddPayment put there.
        if (date.isValid())
            rules->Payments()[s("DATE")].setAsDate(date);
        rules->Payments()[s("AMOUNT")].setText(s(amount));
        rules->PostPayment();
    }

    // The payment stored with one unapplied allocation of its whole amount.
    void payUnapplied(const char *amount)
    {
        pay(amount);
        // A new allocation already proposes the whole remainder, so storing it unchanged balances
        // the payment and lets the next one be added. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(rules->AddAllocation());
        rules->PostAllocation();
    }

    db::Money field(db::DataSet &ds, const char *name) { return ds[QLatin1String(name)].asMoney(); }

    // Reads the stored rows rather than the open dataset, so it shows the order that was really
    // saved. Payments are told apart by CHECK, where the tests put a receipt text; a payment
    // without one gives an empty entry.
    QStringList listOrder(const QString &batch)
    {
        QStringList out;
        db::Query q(dm->MainCon(), s("SELECT [CHECK] FROM PAYMENTS WHERE BATCH = :B ORDER BY ListOrder"));
        q.setParam(s("B"), batch);
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("CHECK")].asString().trimmed();
        return out;
    }

    // The order of declaration matters: the dataset is built first and destroyed last, the
    // connection lives inside that span, and the rules, which hold a reference to *dm, go before
    // it.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    std::unique_ptr<TPaymentBatchRules> rules;
    // Padded to six characters as the CUST row stores it. The payment test types "9901" and
    // expects this form back.
    const QString customer = s("  9901");
    QString period;
    QDate inPeriod;
    int others = 0;
};

// ---- allocations

struct AllocationCase {
    const char *name;
    // Amounts as text for m(). A nullptr means there is no such row, which is not the same as an
    // amount of zero.
    const char *payment, *open, *takenElsewhere, *promptPay;
    int dueDays; // due date from the payment date; no due date when below -100
    // The amount expected once the document is named; nullptr when the document is refused, as
    // nothing is then compared.
    const char *proposed;
    // The expected message number, 0 when the document is accepted.
    int refused;
};

// The proposal is the smaller of two remainders. With 150.00 open and 120.00 given by another
// unposted payment, 30.00 is left, less than the payment of 100.00. A prompt pay of 5.00 lowers
// 105.00 to 100.00 when the invoice is due on the payment date, but no longer when it was due the
// day before.
TEST_F(PaymentBatch, AnAllocationProposesWhatRemainsOfThePaymentAndOfTheDocument)
{
    const AllocationCase cases[] = {
        {"open less than the payment", "100.00", "60.00", nullptr, nullptr, -1000, "60.00", 0},
        {"part taken elsewhere", "100.00", "150.00", "120.00", nullptr, -1000, "30.00", 0},
        {"all taken elsewhere", "100.00", "150.00", "150.00", nullptr, -1000, nullptr, 6477},
        {"prompt pay still open", "200.00", "105.00", nullptr, "5.00", 0, "100.00", 0},
        {"prompt pay past its date", "200.00", "105.00", nullptr, "5.00", -1, "105.00", 0},
    };
    // One batch serves the whole table, so each case has to leave its payment balanced before the
    // next pay() can add another.
    const QString batch = addBatch(s("B1"));
    open(batch);
    int n = 0;
    for (const AllocationCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString invNo = s("T%1").arg(++n);
        // Right-aligned, as the ledger numbers its references.
        const QString ref = s("%1").arg(900 + n, 6);
        // The -1000 in the table stands for no due date; other values are days from inPeriod,
        // which is also the payment date given to pay() below.
        addInvoice(invNo, ref, c.open, c.dueDays < -100 ? QDate() : inPeriod.addDays(c.dueDays));
        if (c.promptPay)
            con().execute(s("INSERT INTO ARPromptPay (Reference, Debit, Credit) VALUES (:R, :D, 0)"),
                          {{s("R"), ref}, {s("D"), QVariant::fromValue(m(c.promptPay))}});
        if (c.takenElsewhere)
            allocatedElsewhere(invNo, c.takenElsewhere);
        pay(c.payment, QLatin1Char('A'), inPeriod);
        ASSERT_TRUE(rules->AddAllocation());
        // Before a document is named the allocation proposes the full payment; SetDocument then
        // replaces that amount by what the document can take.
        EXPECT_EQ(field(rules->Allocations(), "PDTODAY"), m(c.payment)) << "a new allocation takes what remains";
        EXPECT_EQ(raised([&] { rules->SetDocument(invNo); }), c.refused);
        if (!c.refused) {
            EXPECT_EQ(field(rules->Allocations(), "PDTODAY"), m(c.proposed));
            EXPECT_EQ(rules->Allocations()[s("ARREF")].asString(), ref) << "the reference as the ledger keeps it";
            EXPECT_TRUE(rules->Allocations()[s("FROMPOSTED")].asBoolean());
            EXPECT_EQ(rules->Allocations()[s("OEDT")].asString(), s("P"));
            rules->PostAllocation();
        } else {
            // The refused allocation is still open for input. Clearing its document turns it into
            // an unapplied one, which the block below stores.
            rules->SetDocument(QString());
        }
        // What is left stays on the account unapplied, so the payment can be left.
        if (rules->Remaining() > db::Money()) {
            const db::Money left = rules->Remaining();
            // Browse means the allocation was stored and a new one is needed. In any other state
            // the refused one is still open and is used again.
            if (rules->Allocations().state() == db::DataSetState::Browse) {
                ASSERT_TRUE(rules->AddAllocation());
            }
            EXPECT_EQ(field(rules->Allocations(), "PDTODAY"), left);
            rules->PostAllocation();
        }
        EXPECT_TRUE(rules->PaymentBalanced());
    }
}

// One allocation stays open through the first refusals, which shows that a refused call leaves the
// row in its input state, where it can be corrected and stored.
TEST_F(PaymentBatch, AnAllocationIsRefusedWhenItCannotBeHeld)
{
    const QString batch = addBatch(s("B1"));
    addInvoice(s("S1"), s("RS0001"), "0.00");
    addInvoice(s("V1"), s("RV0001"), "500.00");
    open(batch);
    pay("100.00");
    ASSERT_TRUE(rules->AddAllocation());
    QList<int> inserted;
    EXPECT_EQ(raised([&] { rules->SetDocument(s("s1")); }, &inserted), 6006) << "a settled invoice is not open";
    EXPECT_EQ(inserted, QList<int>{7});

    // Zero is accepted while typing and refused on storing, while a negative amount is refused at
    // once. 100.01 is one cent above the payment of 100.00.
    rules->Allocations()[s("PDTODAY")].setText(s("0"));
    EXPECT_EQ(raised([&] { rules->PostAllocation(); }), 6270);
    rules->Allocations()[s("PDTODAY")].setText(s("100.01"));
    EXPECT_EQ(raised([&] { rules->PostAllocation(); }), 6240);
    EXPECT_EQ(raised([&] { rules->Allocations()[s("PDTODAY")].setText(s("-5")); }), 6198);

    // Two equal allocations of one payment to one invoice each count the
    // other: the second cannot take the invoice past what it owes.
    rules->Allocations()[s("PDTODAY")].setText(s("50"));
    rules->SetDocument(s("V1"));
    // Typed again because SetDocument has just put its own proposal in place of the 50: the
    // invoice owes 500.00, so the proposal is the full 100.00 of the payment.
    rules->Allocations()[s("PDTODAY")].setText(s("50"));
    rules->PostAllocation();
    ASSERT_TRUE(rules->AddAllocation());
    rules->SetDocument(s("V1"));
    rules->Allocations()[s("PDTODAY")].setText(s("50"));
    rules->PostAllocation();
    // Back to the first of the two equal rows. The invoice owes 500.00 and the other row takes
    // 50.00, so 450.00 is the limit and 450.01 goes one cent past it. The amount is also above the
    // payment, but that check comes on storing.
    rules->Allocations().first();
    rules->Allocations().edit();
    EXPECT_EQ(raised([&] { rules->Allocations()[s("PDTODAY")].setText(s("450.01")); }), 6272)
        << "the other allocation of 50.00 still counts while this one is edited";
}

// In a period before the current one an invoice that is already in AR is not linked by its own
// reference: ARREF stays blank until the allocation is stored, and storing it supplies a new one.
TEST_F(PaymentBatch, InAnEarlierPeriodAPostedInvoiceTakesANewReferenceAndNoDiscount)
{
    // The latest open period before the current one. CLOSED may be NULL, which counts as open, so
    // both forms are tested; a plain comparison with 'Y' would drop the NULL rows.
    const QString earlier =
        con().scalar(s("SELECT MAX(PERIOD) FROM PERIODS WHERE PERIOD < :P AND ((CLOSED <> 'Y') OR (CLOSED IS NULL))"),
                     {{s("P"), period}})
            .toString();
    QString before = earlier;
    if (before.isEmpty()) {
        // The shop starts its year with this period: an open one before it.
        const QDate start = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate();
        // Sorts before other numeric period codes as text. The new period covers the month up to
        // the day before the current one starts, so the two do not overlap.
        before = s("0000");
        con().execute(s("INSERT INTO PERIODS (PERIOD, START, [END], CLOSED) VALUES (:P, :S, :E, 'N')"),
                      {{s("P"), before}, {s("S"), start.addMonths(-1)}, {s("E"), start.addDays(-1)}});
    }
    const QVariant start = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), before}});
    // Must come before addBatch and addInvoice, since both take their date from this member.
    inPeriod = start.toDate();
    const QString batch = addBatch(s("B0"), s("PA"), {}, before);
    addInvoice(s("E1"), s("RE0001"), "80.00");
    open(batch);
    ASSERT_FALSE(rules->InCurrentPeriod());
    pay("80.00");
    ASSERT_TRUE(rules->AddAllocation());
    rules->SetDocument(s("E1"));
    EXPECT_TRUE(rules->Allocations()[s("ARREF")].asString().trimmed().isEmpty());
    EXPECT_FALSE(rules->Allocations()[s("FROMPOSTED")].asBoolean());
    rules->Allocations()[s("PDTODAY")].setText(s("50"));
    // The refused discount leaves the allocation open, so it can still be stored below with the 50
    // typed before.
    EXPECT_EQ(raised([&] { rules->Allocations()[s("DISCOUNT")].setText(s("2")); }), 6273);
    rules->PostAllocation();
    // Read only after PostAllocation, which is where the reference is given. It must differ from
    // RE0001, and FROMPOSTED must still be false.
    const QString arRef = rules->Allocations()[s("ARREF")].asString().trimmed();
    EXPECT_FALSE(arRef.isEmpty());
    EXPECT_NE(arRef, s("RE0001"));
    EXPECT_FALSE(rules->Allocations()[s("FROMPOSTED")].asBoolean());
}

// ---- payments

TEST_F(PaymentBatch, APaymentIsCheckedAsItIsTypedAndStored)
{
    const QString batch = addBatch(s("B1"));
    open(batch);
    rules->AddPayment();
    EXPECT_TRUE(rules->Payments()[s("HOLD")].asBoolean()) << "a new payment starts on hold";
    // Clears the date so that it is missing along with the other required entries. One message
    // must name them all: its single argument is searched for each of the four labels.
    rules->Payments()[s("DATE")].clear();
    QVariantList args;
    EXPECT_EQ(raised([&] { rules->PostPayment(); }, nullptr, &args), 6009);
    ASSERT_EQ(args.size(), 1);
    for (int label : {92, 273, 4, 6})
        EXPECT_TRUE(args.first().toString().contains(LoadZarnResString(label))) << label;
    EXPECT_EQ(raised([&] { rules->Payments()[s("AMOUNT")].setText(s("0")); }), 6238);
    EXPECT_EQ(raised([&] { rules->Payments()[s("AMOUNT")].setText(s("-5")); }), 6268);

    // The short form is typed and the padded one is expected back, since the field stores the
    // customer as CUST has it.
    rules->Payments()[s("ID")].setText(s("9901"));
    EXPECT_EQ(rules->Payments()[s("ID")].asString(), customer);
    EXPECT_FALSE(rules->MethodKey(QLatin1Char('x'))) << "other keys are swallowed";
    EXPECT_TRUE(rules->MethodKey(QLatin1Char('a')));
    EXPECT_EQ(rules->Payments()[s("TYPE")].asString(), s("A"));
    EXPECT_FALSE(rules->Payments()[s("HOLD")].asBoolean()) << "cash does not use the holding account";
    EXPECT_FALSE(rules->NeedsMethodDetails());
    rules->MethodKey(QLatin1Char('r'));
    EXPECT_TRUE(rules->NeedsMethodDetails()) << "a card opens its details";
    rules->Payments()[s("ACC")].setAsString(s("4111 1111 1111 1234"));
    // Changing the method does two things here: it empties ACC and, with "T", fixes the hold flag.
    // ToggleHold reports that by returning false.
    rules->MethodKey(QLatin1Char('T'));
    const bool hold = rules->Payments()[s("HOLD")].asBoolean();
    EXPECT_FALSE(rules->ToggleHold());
    EXPECT_EQ(rules->Payments()[s("HOLD")].asBoolean(), hold) << "a \"T\" payment keeps its hold flag";
    EXPECT_TRUE(rules->Payments()[s("ACC")].asString().isEmpty()) << "a new method clears the details";
    // Back to a method with details. ACC was emptied by the key before, so it is typed a second
    // time.
    rules->MethodKey(QLatin1Char('R'));
    rules->Payments()[s("ACC")].setAsString(s("4111 1111 1111 1234"));
    rules->Payments()[s("DATE")].setAsDate(inPeriod);
    rules->Payments()[s("AMOUNT")].setText(s("25"));
    rules->PostPayment();
    // Storing keeps the last four digits: "4111 1111 1111 1234" is read back from the table as
    // "1234".
    EXPECT_EQ(con().scalar(s("SELECT ACC FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), batch}}).toString().trimmed(),
              s("1234"));
    EXPECT_EQ(rules->PaymentsTotal(), m("25"));
    // addBatch stored TRUE, so FALSE can only come from storing the payment.
    EXPECT_FALSE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), batch}}).toBool())
        << "a stored payment needs the journal again";

    // Not left until it is allocated.
    QList<int> leaving;
    EXPECT_EQ(raised([&] { rules->AddPayment(); }, &leaving), 6266);
    EXPECT_EQ(leaving, QList<int>{283});
    ASSERT_TRUE(rules->AddAllocation());
    rules->PostAllocation();
    // With an allocation in place the customer and the amount are locked, and both attempts raise
    // 6235. The allocation belongs to this customer and adds up to this amount.
    rules->Payments().edit();
    QList<int> inserted;
    EXPECT_EQ(raised([&] { rules->Payments()[s("ID")].setText(s("1006")); }, &inserted), 6235);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(inserted, (QList<int>{27, 283}));
    EXPECT_EQ(raised([&] { rules->Payments()[s("AMOUNT")].setText(s("30")); }), 6235);
    rules->CancelPayment();
    EXPECT_EQ(rules->PaymentsTotal(), m("25")) << "a cancelled edit keeps the stored amount";
}

// Inserting places the new payment before the current one and moves that one and its followers
// down. The order is checked in the table, and the dataset must still stand on the new payment
// afterwards.
TEST_F(PaymentBatch, InsertOnTheThirdOfFiveStoresTheNewPaymentThird)
{
    const QString batch = addBatch(s("B1"));
    open(batch);
    for (const char *receipt : {"1", "2", "3", "4", "5"}) {
        // The payment is stored and balanced first, then edited to add its receipt. CHECK is not
        // locked by the allocation, unlike the customer and the amount.
        payUnapplied("10");
        rules->Payments().edit();
        rules->Payments()[s("CHECK")].setAsString(s(receipt));
        rules->PostPayment();
    }
    rules->Payments().first();
    rules->Payments().next();
    // first() and two next() stand on receipt "3", so the insert lands between "2" and "3".
    rules->Payments().next();
    rules->AddPayment(true);
    rules->Payments()[s("ID")].setText(customer);
    rules->MethodKey(QLatin1Char('A'));
    rules->Payments()[s("CHECK")].setAsString(s("new"));
    rules->Payments()[s("AMOUNT")].setText(s("10"));
    rules->PostPayment();
    EXPECT_EQ(listOrder(batch), (QStringList{s("1"), s("2"), s("new"), s("3"), s("4"), s("5")}));
    EXPECT_EQ(rules->Payments()[s("CHECK")].asString().trimmed(), s("new"));
    EXPECT_EQ(rules->PaymentsTotal(), m("60"));

    // The new payment is not allocated yet and could not be left; it has to be balanced before the
    // moves below.
    ASSERT_TRUE(rules->AddAllocation());
    rules->PostAllocation();
    // Last gives 1, 2, 3, 4, 5, new. Then the first payment, "1", moves down by one, which gives
    // 2, 1, 3, 4, 5, new.
    rules->Reorder(TPaymentBatchRules::Move::Last);
    rules->Payments().first();
    rules->Reorder(TPaymentBatchRules::Move::Next);
    EXPECT_EQ(listOrder(batch), (QStringList{s("2"), s("1"), s("3"), s("4"), s("5"), s("new")}));
    // "NE" matches "new" by its beginning and in any case. Searching again starts after the
    // current payment, and as "new" is the last there is nothing left to find.
    EXPECT_TRUE(rules->Find(TPaymentBatchRules::FindBy::Receipt, s("NE"), false));
    EXPECT_EQ(rules->Payments()[s("CHECK")].asString().trimmed(), s("new"));
    EXPECT_FALSE(rules->Find(TPaymentBatchRules::FindBy::Receipt, s("NE"), true));
    EXPECT_EQ(rules->Payments()[s("CHECK")].asString().trimmed(), s("new")) << "no match keeps the position";
}

// The payments come to 40. A header total of NULL raises one question and 99 another; 40 raises
// none. Answering "no" makes ConfirmTotals return false, so the result and the recorded number are
// both checked.
TEST_F(PaymentBatch, OkAsksAboutAnEmptyOrDifferentTotal)
{
    struct {
        QVariant total;
        int asked;
    } cases[] = {{QVariant(), 5186}, {QVariant::fromValue(m("99")), 5207}, {QVariant::fromValue(m("40")), 0}};
    int n = 0;
    for (const auto &c : cases) {
        const QString batch = addBatch(s("K%1").arg(++n), s("PA"), c.total);
        open(batch);
        payUnapplied("40");
        // With an equal total the script is empty, because no question is expected.
        ui::ScopedScriptedPrompter script(c.asked ? QStringList{s("no")} : QStringList{});
        EXPECT_EQ(rules->ConfirmTotals(), c.asked == 0);
        EXPECT_EQ(script->records().isEmpty() ? 0 : script->records().first().number, c.asked);
        rules.reset();
    }
}

// ---- moving and merging

TEST_F(PaymentBatch, AMovedPaymentFollowsTheTargetsLastAndItsTotalGrowsOnlyWhenSet)
{
    for (const bool totalSet : {true, false}) {
        SCOPED_TRACE(totalSet);
        const QString target = addBatch(totalSet ? s("T1") : s("T2"), s("PA"), totalSet ? QVariant::fromValue(m("5")) : QVariant());
        const QString source = addBatch(totalSet ? s("S1") : s("S2"));
        open(source);
        payUnapplied("12.50");
        rules->MoveToBatch(target);
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), target}}).toInt(), 1);
        const QVariant total = con().scalar(s("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), target}});
        if (totalSet)
            EXPECT_EQ(db::Money::fromDouble(total.toDouble()), m("17.50"));
        else
            EXPECT_TRUE(total.isNull());
        EXPECT_FALSE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), target}}).toBool());
        // The open source batch follows the move: its only payment is gone, so its total is zero
        // without opening it again.
        EXPECT_EQ(rules->PaymentsTotal(), db::Money());
        rules.reset();
    }
}

// Each refused destination differs from the source in one respect: M2 in its period, A1 in its
// type, while M1 is the source itself. The codes are typed in lower case and without padding, and
// are still matched to the stored ones.
TEST_F(PaymentBatch, MergeRefusesAnotherPeriodAnotherTypeAndItself)
{
    const QString other =
        con().scalar(s("SELECT MIN(PERIOD) FROM PERIODS WHERE PERIOD <> :P"), {{s("P"), period}}).toString();
    const QString source = addBatch(s("M1"));
    addBatch(s("M2"), s("PA"), {}, other);
    addBatch(s("A1"), s("AR"));
    QList<int> inserted;
    EXPECT_EQ(raised([&] { CheckMergeDestination(con(), source, s("m2")); }), 6493);
    EXPECT_EQ(raised([&] { CheckMergeDestination(con(), source, s("a1")); }, &inserted), 6332);
    EXPECT_EQ(inserted, (QList<int>{215, 10024}));
    EXPECT_EQ(raised([&] { CheckMergeDestination(con(), source, s("m1")); }, &inserted), 6088);
    EXPECT_EQ(inserted, QList<int>{311});
    // A source that does not exist raises the same number as other failed lookups here; the
    // inserted list tells those apart.
    EXPECT_EQ(raised([&] { CheckMergeSource(con(), s("nothere")); }), 6006);
}

// The source's payments keep their order behind the one already in the destination, so the highest
// ListOrder is 1 + 3 = 4. The stored total grows by the three payments of 2, from 1 to 7.
TEST_F(PaymentBatch, MergedPaymentsFollowTheDestinationsLastInOrder)
{
    const QString source = addBatch(s("M1"));
    const QString destination = addBatch(s("M2"), s("PA"), QVariant::fromValue(m("1")));
    const QString empty = addBatch(s("M3"));
    open(destination);
    payUnapplied("1");
    rules.reset();
    open(source);
    for (const char *receipt : {"a", "b", "c"}) {
        payUnapplied("2");
        rules->Payments().edit();
        rules->Payments()[s("CHECK")].setAsString(s(receipt));
        rules->PostPayment();
    }
    // MergeBatches works on the stored rows through the connection, so no batch is left open in
    // the rules while its header is removed.
    rules.reset();
    MergeBatches(con(), s("m1"), s("m2"));
    // The first entry is the destination's own payment, which has no receipt; mid(1) skips it.
    EXPECT_EQ(listOrder(destination).mid(1), (QStringList{s("a"), s("b"), s("c")}));
    EXPECT_EQ(con().scalar(s("SELECT MAX(ListOrder) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), destination}}).toInt(), 4);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), source}}).toInt(), 0);
    EXPECT_EQ(db::Money::fromDouble(
                  con().scalar(s("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), destination}}).toDouble()),
              m("7"));
    EXPECT_FALSE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), destination}}).toBool());

    // An empty source goes; the destination stays as it was.
    con().execute(s("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCH = :B"), {{s("B"), destination}});
    MergeBatches(con(), empty, destination);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), empty}}).toInt(), 0);
    EXPECT_TRUE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), destination}}).toBool());
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), destination}}).toInt(), 4);
    EXPECT_EQ(db::Money::fromDouble(
                  con().scalar(s("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), destination}}).toDouble()),
              m("7"))
        << "an empty source adds nothing to the total";
}

// Both headers must be obtained before the first row changes. If a merge began and then met a held
// header, payments could end up split between the two batches, so the counts of the source are
// checked after each refusal.
TEST_F(PaymentBatch, AHeaderAnotherProgramHoldsStopsAMergeOrMoveBeforeAnythingMoves)
{
    const QString source = addBatch(s("H1"));
    const QString destination = addBatch(s("H2"));
    open(source);
    payUnapplied("3");
    rules.reset();
    struct {
        const char *held;
        // Tells which header could not be had: 493 for the source of the merge, 494 for the
        // destination.
        int what;
    } cases[] = {{"H1", 493}, {"H2", 494}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.held);
        QProcess holder;
        // The row is found by its key, so the code has to be padded as addBatch stored it.
        test::holdRow(holder, made.path(), s("BATCHTTL"), s("PK_BATCH"), {s(c.held).rightJustified(8)});
        QList<int> inserted;
        EXPECT_EQ(raised([&] { MergeBatches(con(), source, destination); }, &inserted), 6095);
        EXPECT_EQ(inserted, QList<int>{c.what});
        // The move is tried with the destination held. The batch is opened just for this and
        // closed again, so that the rules do not stand in the way of the final merge.
        if (c.what == 494) {
            open(source);
            EXPECT_EQ(raised([&] { rules->MoveToBatch(destination); }, &inserted), 6095);
            EXPECT_EQ(inserted, QList<int>{494});
            rules.reset();
        }
        // The holder must let go before the next case and before the last merge. The row is named
        // by its record number here, not by its key, hence the query.
        test::letRowGo(holder, con(), s("BATCHTTL"),
                       con().scalar(QStringLiteral("SELECT %1 FROM BATCHTTL WHERE BATCH = :B").arg(QLatin1String(db::RecNoColumn)),
                                    {{s("B"), s(c.held).rightJustified(8)}})
                           .toLongLong());
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), source}}).toInt(), 1);
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), source}}).toInt(), 1);
    }
    // The same call now succeeds, which shows that the held rows were the reason for the refusals.
    MergeBatches(con(), source, destination);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), destination}}).toInt(), 1);
}

// Two payments are used, so removing just the current one would not be enough.
TEST_F(PaymentBatch, KillBatchRemovesEveryPaymentAllocationAndTheHeader)
{
    const QString batch = addBatch(s("K1"));
    open(batch);
    payUnapplied("4");
    payUnapplied("5");
    rules->KillBatch();
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 0);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 0);
    // Allocations are tied to a payment through PAYREF, so any left behind show up as rows whose
    // payment no longer exists. The check runs over the whole table.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYDET D WHERE NOT EXISTS "
                             "(SELECT 1 FROM PAYMENTS P WHERE P.REFERENCE = D.PAYREF)"))
                  .toInt(),
              0);
}

// The allocation was made under the temporary reference NEW001. Relink matches it by invoice
// number to the AR row and replaces OEDT, ARREF and FROMPOSTED with the values of a posted
// invoice.
TEST_F(PaymentBatch, OkRelinksAnAllocationToAnOrderInvoicePostedSince)
{
    const QString batch = addBatch(s("L1"));
    open(batch);
    pay("30");
    const QString payRef = rules->Payments()[s("REFERENCE")].asString();
    // Allocated while the invoice was an order-entry document; posted since.
    con().execute(s("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder) "
                    "VALUES (:R, 'NEW001', '     RL1', 30, 0, FALSE, 'I', 1)"),
                  {{s("R"), payRef}});
    addInvoice(s("RL1"), s("   941"), "30.00");
    int units = 0;
    // The hook runs just before a unit of work commits, so counting its calls counts the commits.
    // More than one would mean that a stop in between could leave the relinking half done.
    rules->beforeCommit = [&] { ++units; };
    rules->Relink();
    EXPECT_EQ(units, 1) << "one unit of work";
    // A new query rather than the open dataset, so the stored values are compared.
    db::Query d(dm->MainCon(), s("SELECT OEDT, ARREF, FROMPOSTED FROM PAYDET WHERE PAYREF = :R"));
    d.setParam(s("R"), payRef);
    d.open();
    EXPECT_EQ(d[s("OEDT")].asString(), s("P"));
    EXPECT_EQ(d[s("ARREF")].asString(), s("   941")) << "the reference as the ledger keeps it";
    EXPECT_TRUE(d[s("FROMPOSTED")].asBoolean());
}

TEST_F(PaymentBatch, AMovedPaymentGoesAfterTheTargetsLastAndTheSourceClosesUp)
{
    const QString target = addBatch(s("T3"));
    const QString source = addBatch(s("S3"));
    // Opens the batch and leaves it open, so after the second call the rules stand on the source.
    // Each payment is balanced before the next is added.
    const auto receipts = [&](const QString &batch, const QStringList &names) {
        open(batch);
        for (const QString &name : names) {
            payUnapplied("7");
            rules->Payments().edit();
            rules->Payments()[s("CHECK")].setAsString(name);
            rules->PostPayment();
        }
    };
    receipts(target, {s("t1"), s("t2")});
    rules.reset();
    receipts(source, {s("a"), s("b"), s("c")});
    rules->Payments().first();
    rules->Payments().next();
    ASSERT_EQ(rules->Payments()[s("CHECK")].asString().trimmed(), s("b"));
    // The stored code is "T3" with padding, the one given is "t3"; the move has to bring it to the
    // stored form itself.
    rules->MoveToBatch(target.trimmed().toLower());
    EXPECT_EQ(listOrder(target), (QStringList{s("t1"), s("t2"), s("b")}));
    EXPECT_EQ(listOrder(source), (QStringList{s("a"), s("c")}));
    // Reads the numbers themselves, since listOrder shows only the sequence and would not reveal a
    // gap such as 1, 3.
    const auto orders = [&](const QString &batch) {
        QList<int> out;
        db::Query q(dm->MainCon(), s("SELECT ListOrder FROM PAYMENTS WHERE BATCH = :B ORDER BY ListOrder"));
        q.setParam(s("B"), batch);
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("ListOrder")].asInteger();
        return out;
    };
    EXPECT_EQ(orders(target), (QList<int>{1, 2, 3}));
    EXPECT_EQ(orders(source), (QList<int>{1, 2})) << "numbered from 1 without a gap";
    EXPECT_EQ(rules->Payments()[s("CHECK")].asString().trimmed(), s("a")) << "the list goes to its first payment";
    // Two payments of 7 remain in the source.
    EXPECT_EQ(rules->PaymentsTotal(), m("14"));
}

// The way to change an amount that is already allocated, which typing into AMOUNT refuses. The new
// amount is stored at once and an allocation is opened, because the old allocations no longer add
// up to it.
TEST_F(PaymentBatch, ChangeAmountStoresTheNewAmountAndPutsTheFirstAllocationIntoEdit)
{
    const QString batch = addBatch(s("C1"));
    open(batch);
    payUnapplied("40");
    EXPECT_EQ(raised([&] { rules->ChangeAmount(m("0")); }), 6238);
    EXPECT_EQ(raised([&] { rules->ChangeAmount(m("-1")); }), 6268);
    EXPECT_EQ(rules->Payments()[s("AMOUNT")].asMoney(), m("40")) << "a refused amount keeps the old one";
    rules->ChangeAmount(m("55.5"));
    // 55.5 has an exact binary form, so comparing doubles for equality works here.
    EXPECT_EQ(con().scalar(s("SELECT AMOUNT FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), batch}}).toDouble(), 55.5);
    EXPECT_EQ(rules->PaymentsTotal(), m("55.50"));
    EXPECT_EQ(rules->Allocations().state(), db::DataSetState::Edit) << "the allocations are balanced again by hand";
    // The edited row still shows 40.00. If it counted, Remaining() would be 15.50 instead of the
    // full 55.50 that this row may take.
    EXPECT_EQ(rules->Remaining(), m("55.50")) << "the allocation being edited is left out";
    rules->Allocations()[s("PDTODAY")].setText(s("55.50"));
    rules->PostAllocation();
    EXPECT_TRUE(rules->PaymentBalanced());
}

// The first and third payments share method and amount, so a wrong start or a search that does not
// go on from the current payment gives another receipt.
TEST_F(PaymentBatch, FindLooksForwardByEachChoiceAndSaysWhatItCannotRead)
{
    const QString batch = addBatch(s("F1"));
    open(batch);
    const struct {
        const char *receipt, *amount;
        QChar method;
    } stored[] = {{"R-1", "10", QLatin1Char('A')}, {"R-2", "22.50", QLatin1Char('C')}, {"R-3", "10", QLatin1Char('A')}};
    for (const auto &p : stored) {
        payUnapplied(p.amount);
        rules->Payments().edit();
        rules->Payments()[s("CHECK")].setAsString(s(p.receipt));
        rules->MethodKey(p.method);
        rules->PostPayment();
    }
    using By = TPaymentBatchRules::FindBy;
    // The description is read from the table, so the case does not depend on its wording. The
    // first three letters in lower case must be enough to find it.
    const QString method = con().scalar(s("SELECT [DESC] FROM PAYOPS WHERE [TYPE] = 'C'")).toString();
    const struct {
        const char *name;
        By by;
        QString text;
        bool again;
        const char *found; // the receipt found; nullptr for none
    } cases[] = {
        {"customer number", By::Customer, s("9901"), false, "R-1"},
        {"customer number again", By::Customer, s("9901"), true, "R-2"},
        {"name, any case", By::Name, s("tasman"), false, "R-1"},
        {"method", By::Method, method.left(3).toLower(), false, "R-2"},
        {"receipt", By::Receipt, s("r-3"), false, "R-3"},
        {"amount, equal only", By::Amount, s("22.5"), false, "R-2"},
        {"amount again from the second", By::Amount, s("10"), true, "R-3"},
        {"date", By::Date, inPeriod.toString(db::shortDateFormat()), false, "R-1"},
        {"a quote is only a character", By::Name, s("O'"), false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the first payment, whatever the one before found.
        rules->Payments().first();
        // Moves to the first match, so the search under test has to go past it. For the amount 10
        // this stops on R-1, and searching again skips R-2 with 22.50 and finds R-3.
        if (c.again)
            rules->Find(c.by, c.text, false);
        const QString before = rules->Payments()[s("CHECK")].asString().trimmed();
        const bool found = rules->Find(c.by, c.text, c.again);
        EXPECT_EQ(found, c.found != nullptr);
        // When nothing is found the position must be the one held before the search.
        EXPECT_EQ(rules->Payments()[s("CHECK")].asString().trimmed(), c.found ? s(c.found) : before);
    }
    QVariantList args;
    // No order of day and month makes this a date. The message carries the expected format in
    // capitals as its argument.
    EXPECT_EQ(raised([&] { rules->Find(By::Date, s("31/31/31"), false); }, nullptr, &args), 6023);
    EXPECT_EQ(args.value(0).toString(), db::shortDateFormat().toUpper());
    EXPECT_EQ(raised([&] { rules->Find(By::Amount, s("ten"), false); }), 6087);
}

// A typed text must reach the lookups as a value. Were it joined into the statement, the quote
// would end the string and the condition after it would match other rows, or the statement would
// fail; here each lookup reports "not found" instead.
TEST_F(PaymentBatch, TypedTextsWithQuotesAreLookedUpAndNeverRun)
{
    const QString batch = addBatch(s("Q1"));
    open(batch);
    QList<int> inserted;
    rules->AddPayment();
    EXPECT_EQ(raised([&] { rules->Payments()[s("ID")].setText(s("1' OR '1'='1")); }, &inserted), 6006);
    EXPECT_EQ(inserted, QList<int>{27});
    EXPECT_EQ(raised([&] { rules->Payments()[s("ENTITY")].setAsString(s("E'")); }, &inserted), 6006);
    EXPECT_EQ(inserted, QList<int>{90});
    rules->CancelPayment();
    pay("10");
    ASSERT_TRUE(rules->AddAllocation());
    EXPECT_EQ(raised([&] { rules->SetDocument(s("X' OR '1")); }, &inserted), 6006);
    EXPECT_EQ(inserted, QList<int>{7});
    // Drops the refused document so that the allocation can be stored unapplied and the payment is
    // balanced.
    rules->SetDocument(QString());
    rules->PostAllocation();
    EXPECT_FALSE(rules->Find(TPaymentBatchRules::FindBy::Receipt, s("'; DELETE FROM PAYMENTS; --"), false));
    // The payment is still there after a search text that contains a DELETE statement.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 1);
    EXPECT_EQ(raised([&] { CheckMergeSource(con(), s("A'B")); }, &inserted), 6006);
    EXPECT_EQ(inserted, QList<int>{215});
}

// Thrown by the test seam just before a unit of work would commit.
struct StoppedBeforeCommit {};

// Every row of the batch tables, as text: what a unit of work may change.
QStringList batchRows(db::Connection &con)
{
    // There is no filter by batch, so a change that reaches a batch outside the operation is
    // noticed too. The sort orders are fixed because the two lists are compared line by line.
    const char *const statements[] = {
        "SELECT BATCH, TOTAL, PRNJRNL FROM BATCHTTL ORDER BY BATCH",
        "SELECT BATCH, REFERENCE, ListOrder, AMOUNT FROM PAYMENTS ORDER BY REFERENCE",
        "SELECT PAYREF, ARREF, INVNO, OEDT, FROMPOSTED, PDTODAY, ListOrder FROM PAYDET ORDER BY PAYREF, ListOrder",
    };
    QStringList out;
    for (const char *sql : statements) {
        db::Query q(con.shared_from_this(), s(sql));
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList row;
            // Fields are trimmed and joined, so one changed value changes its line, while a
            // difference in padding alone does not count.
            for (const auto &f : q.fields())
                row << f->asString().trimmed();
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

// Each operation runs to the point just before its commit and is stopped there by an exception.
// The tables must then read as before, and EXPECT_THROW also proves that the operation reached a
// commit at all.
TEST_F(PaymentBatch, AUnitOfWorkStoppedBeforeItCommitsLeavesTheBatchesAsTheyWere)
{
    struct UnitCase {
        const char *name;
        std::function<void(TPaymentBatchRules &, const QString &target)> work;
    };
    // The rules stand on the first of three payments when a case begins. Moving to the first place
    // or up by one would have nothing to do there, so those two go to the last payment first.
    const UnitCase cases[] = {
        {"move", [](TPaymentBatchRules &r, const QString &target) { r.MoveToBatch(target); }},
        {"kill batch", [](TPaymentBatchRules &r, const QString &) { r.KillBatch(); }},
        {"to the first", [](TPaymentBatchRules &r, const QString &) { r.Payments().last(); r.Reorder(TPaymentBatchRules::Move::First); }},
        {"to the last", [](TPaymentBatchRules &r, const QString &) { r.Reorder(TPaymentBatchRules::Move::Last); }},
        {"down one", [](TPaymentBatchRules &r, const QString &) { r.Reorder(TPaymentBatchRules::Move::Next); }},
        {"up one", [](TPaymentBatchRules &r, const QString &) { r.Payments().last(); r.Reorder(TPaymentBatchRules::Move::Prior); }},
        {"relink", [](TPaymentBatchRules &r, const QString &) { r.Relink(); }},
        {"delete a payment", [](TPaymentBatchRules &r, const QString &) { r.DeletePayment(false); }},
        {"insert a payment", [this](TPaymentBatchRules &r, const QString &) {
             // Stands on the second payment, so the insert has to renumber the ones behind it;
             // adding at the end would not touch other rows.
             r.Payments().next();
             r.AddPayment(true);
             r.Payments()[s("ID")].setText(customer);
             r.MethodKey(QLatin1Char('A'));
             r.Payments()[s("AMOUNT")].setText(s("1"));
             r.PostPayment();
         }},
        {"merge", [this](TPaymentBatchRules &r, const QString &target) {
             // The code is copied before the reset because r refers to the object that rules owns
             // and must not be used afterwards. With no rules object left, the stop is passed to
             // MergeBatches as its own argument.
             const QString source = r.Batch();
             rules.reset();
             MergeBatches(con(), source, target, [] { throw StoppedBeforeCommit(); });
         }},
    };
    // Needed by the relinking, which would otherwise find no invoice for the allocation changed
    // below. It is added once and serves all the cases.
    addInvoice(s("UL1"), s("UL0001"), "30.00");
    int n = 0;
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        // The batches of earlier cases remain in the dataset, so each case takes its own codes,
        // UT1 and US1 up to UT10 and US10.
        const QString target = addBatch(s("UT%1").arg(n), s("PA"), QVariant::fromValue(m("3")));
        const QString source = addBatch(s("US%1").arg(n));
        open(target);
        payUnapplied("3");
        rules.reset();
        open(source);
        for (const char *amount : {"10", "20", "30"})
            payUnapplied(amount);
        // One allocation to an order invoice posted since, for the relinking.
        con().execute(s("UPDATE PAYDET SET INVNO = '     UL1', OEDT = 'I' WHERE PAYREF = :R"),
                      {{s("R"), rules->Payments()[s("REFERENCE")].asString()}});
        rules->Payments().first();
        const QStringList before = batchRows(con());
        // Set only after the preparation, which commits work of its own and would be stopped as
        // well. The snapshot above is taken last for the same reason: it must include all of that
        // preparation.
        rules->beforeCommit = [] { throw StoppedBeforeCommit(); };
        EXPECT_THROW(c.work(*rules, target), StoppedBeforeCommit);
        EXPECT_EQ(batchRows(con()), before);
        rules.reset();
    }
}

// The number comes from the highest one in use under the parent, so a gap is not filled: after 2
// is changed to 7 the next is 8, although there are just two payments.
TEST_F(PaymentBatch, NextListOrderFollowsTheHighestOfTheParent)
{
    const QString batch = addBatch(s("N1"));
    EXPECT_EQ(ledgers::NextListOrder(con(), s("PAYMENTS"), s("BATCH"), batch), 1) << "the first of a parent";
    open(batch);
    payUnapplied("1");
    payUnapplied("2");
    EXPECT_EQ(ledgers::NextListOrder(con(), s("PAYMENTS"), s("BATCH"), batch), 3);
    con().execute(s("UPDATE PAYMENTS SET ListOrder = 7 WHERE BATCH = :B AND ListOrder = 2"), {{s("B"), batch}});
    EXPECT_EQ(ledgers::NextListOrder(con(), s("PAYMENTS"), s("BATCH"), batch), 8) << "after the highest, not the count";
    const QString payRef = rules->Payments()[s("REFERENCE")].asString();
    // The same function with another table and parent field: the payment has one allocation, so
    // the next is 2.
    EXPECT_EQ(ledgers::NextListOrder(con(), s("PAYDET"), s("PAYREF"), payRef), 2);
    // An unknown parent is not an error and gives 1, whereas an unknown field or table raises
    // DbError.
    EXPECT_EQ(ledgers::NextListOrder(con(), s("PAYMENTS"), s("BATCH"), s("nothere")), 1);
    EXPECT_THROW(ledgers::NextListOrder(con(), s("PAYMENTS"), s("NOSUCHFIELD"), batch), db::DbError);
    EXPECT_THROW(ledgers::NextListOrder(con(), s("NOSUCHTABLE"), s("BATCH"), batch), db::DbError);
}

// ---- the batch header

TEST(PaymentBatchDate, TheDateIsPlacedInTheNewPeriod)
{
    const QDate start(2031, 3, 1), end(2031, 3, 31);
    struct {
        const char *name;
        QDate date, today, placed;
    } cases[] = {
        {"a date in the period stays", QDate(2031, 3, 10), QDate(2031, 5, 2), QDate(2031, 3, 10)},
        {"today after the end: the end", QDate(2031, 1, 5), QDate(2031, 5, 2), end},
        {"today on the end: the end", QDate(2031, 1, 5), end, end},
        {"today inside: today", QDate(2031, 4, 5), QDate(2031, 3, 17), QDate(2031, 3, 17)},
        {"today before: the start", QDate(2031, 4, 5), QDate(2031, 2, 17), start},
        {"no date, today inside: today", QDate(), QDate(2031, 3, 17), QDate(2031, 3, 17)},
        {"no date, today on the start: the start", QDate(), start, start},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ledgers::DateInPeriod(c.date, start, end, c.today), c.placed) << c.name;
}

// The same rule driven through the header: typing a period moves DATE between the start and end of
// that period, both included, and leaves DateCheck empty.
TEST_F(PaymentBatch, ANewPeriodMovesTheBatchDateIntoIt)
{
    // No header was added under this code, so the rules begin with a new one.
    open(s("NEW"));
    db::Table &h = rules->Header();
    db::Query periods(dm->MainCon(), s("SELECT PERIOD, START, [END] FROM PERIODS WHERE (CLOSED <> 'Y' OR CLOSED IS NULL) "
                                       "AND PERIOD <> :P ORDER BY START"));
    periods.setParam(s("P"), period);
    periods.open();
    // An ASSERT, because without another open period the loop would check nothing.
    ASSERT_FALSE(periods.isEmpty()) << "the shop has open periods besides the current one";
    int tried = 0;
    for (; !periods.eof(); periods.next()) {
        const QString other = periods[s("PERIOD")].asString();
        h[s("PERIOD")].setText(other);
        const QDate date = h[s("DATE")].asDate();
        EXPECT_GE(date, periods[s("START")].asDate()) << other.toStdString();
        EXPECT_LE(date, periods[s("END")].asDate()) << other.toStdString();
        EXPECT_TRUE(h[s("DateCheck")].asString().isEmpty()) << other.toStdString();
        ++tried;
    }
    EXPECT_GT(tried, 0);
    // Back in the current period, a date already there stays.
    h[s("PERIOD")].setText(period);
    const QDate back = h[s("DATE")].asDate();
    EXPECT_TRUE(IsDateInPeriod(dm->Periods(), period, back));
    // A date known to lie in the current period is set, and typing that period once more must not
    // replace it with today or with a limit of the period.
    h[s("DATE")].setAsDate(inPeriod);
    h[s("PERIOD")].setText(period);
    EXPECT_EQ(h[s("DATE")].asDate(), inPeriod);
    rules->KillBatch();
}

} // namespace
} // namespace zarn::ar
