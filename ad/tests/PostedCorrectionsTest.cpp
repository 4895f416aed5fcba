// Corrections to posted data on the demo shop: moving a posted batch to
// another period, re-dating a cheque batch within its period, and changing
// the invoice an unapplied receipt names. Each test reads the rows back.
#include "ADFixture.h"

#include "zarn/ad/MaintForms.h"
#include "zarn/ad/PostedCorrections.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/AccountSumsFollowGL.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zarn::adtest {

namespace {

// Reads the text as Latin-1, so it suits the plain literals of these tests. Texts that may go
// beyond Latin-1, such as those of the find cases, go through QString::fromUtf8 instead.
QString s(const char *text) { return QString::fromLatin1(text); }
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Runs the work and turns its outcome into one number to compare: 0 when nothing was thrown, the
// exception's number when it has one, and -1 for a refusal without a number, so that it can't be
// mistaken for success. An exception of another type isn't caught here and fails the test.
int refusal(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number() ? e.number() : -1;
    }
    return 0;
}

// Like refusal, but for errors told apart by their wording. An empty result means the work went
// through, so comparing with a non-empty text also proves that something was thrown.
QString refusalText(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.message();
    }
    return {};
}

} // namespace

// Shared ground for the correction tests: three periods far in the future, a writer of posted
// batches, and readers of the period and date a batch ended up with. Tests post with gl(), run a
// correction, then read back through periodOf() and dateOf(). The batch number must be justified
// the same way on writing and reading, otherwise the readers find no rows.
class PostedCorrections : public ADFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the three periods are put back
    // before every test body, whatever an earlier test did to them.
    PostedCorrections() : ADFixture(test::ShopDataset::Kind::Shop)
    {
        // Three periods of a year nobody posts in: two open, one closed.
        period("9901", d(2099, 1, 1), d(2099, 1, 31), "");
        period("9902", d(2099, 2, 1), d(2099, 2, 28), "");
        period("9903", d(2099, 3, 1), d(2099, 3, 31), "Y");
    }
    db::ConnectionPtr conp() { return dm->MainCon(); }
    // A period counts as open when its closed mark is empty and as closed with "Y". START and END
    // are the bounds that the date checks are tested against, so they must not overlap between
    // periods.
    void period(const char *p, const QDate &start, const QDate &end, const char *closed)
    {
        // Deleting first leaves exactly one row for the period, even if the database already holds
        // one from an earlier run.
        con().execute(s("DELETE FROM PERIODS WHERE PERIOD = :P"), {{s("P"), s(p)}});
        con().execute(s("INSERT INTO PERIODS (PERIOD, START, \"END\", CLOSED) VALUES (:P, :S, :E, :C)"),
                      {{s("P"), s(p)}, {s("S"), start}, {s("E"), end}, {s("C"), s(closed)}});
    }
    // Posts one ledger row and the rows that go with it: the batch header, a tax summary row and
    // an item activity row. Only GL and ItemAct carry the date, and only GL, the header and
    // TaxSummary carry the period, which is why the tests read dates from some tables and periods
    // from others. The invoice number goes into the ledger's InvC, through which a companion batch
    // can be recognised.
    void gl(const char *batch, const char *source, const char *period, const QDate &date, const char *invc = "",
            double debit = 10)
    {
        con().execute(s("INSERT INTO GL (Batch, Source, Period, [Date], InvC, Acct, Debit, Credit) "
                        "VALUES (:B, :S, :P, :D, :I, '1000', :DR, 0)"),
                      {{s("B"), RightJustify(s(batch), 8)},
                       {s("S"), s(source)},
                       {s("P"), s(period)},
                       {s("D"), date},
                       {s("I"), s(invc)},
                       {s("DR"), debit}});
        // The NOT EXISTS keeps a single header when the same batch is given a second ledger row.
        // The tax and item rows below have no such guard and are added on every call.
        con().execute(s("INSERT INTO PstdGLBatch (Batch, Source, Period, Total) SELECT :B, :S, :P, 0 "
                        "WHERE NOT EXISTS (SELECT 1 FROM PstdGLBatch WHERE Batch = :B)"),
                      {{s("B"), RightJustify(s(batch), 8)}, {s("S"), s(source)}, {s("P"), s(period)}});
        con().execute(s("INSERT INTO TaxSummary (TaxCode, Batch, Period, Debit, Credit) VALUES ('G', :B, :P, 1, 0)"),
                      {{s("B"), RightJustify(s(batch), 8)}, {s("P"), s(period)}});
        con().execute(s("INSERT INTO ItemAct (Item, [Date], TransCode, Batch, Qty) VALUES ('X', :D, 'S', :B, 1)"),
                      {{s("B"), RightJustify(s(batch), 8)}, {s("D"), date}});
    }
    // Takes the smallest period among the batch's rows. The tests move batches forward, so a row
    // left behind shows: with one row in 9902 and one still in 9901 the result is 9901. A batch
    // without rows gives an empty text. The table name is put into the SQL because a name can't be
    // bound as a parameter.
    QString periodOf(const char *table, const char *batch)
    {
        return con()
            .scalar(QStringLiteral("SELECT MIN(Period) FROM %1 WHERE Batch = :B").arg(QLatin1String(table)),
                    {{s("B"), RightJustify(s(batch), 8)}})
            .toString();
    }
    // Uses the earliest date for the same reason as periodOf: after a move to a later day, a
    // single row that kept the old date would be the one returned. Without rows the date is
    // invalid and equals no expected date.
    QDate dateOf(const char *table, const char *batch)
    {
        return con()
            .scalar(QStringLiteral("SELECT MIN([Date]) FROM %1 WHERE Batch = :B").arg(QLatin1String(table)),
                    {{s("B"), RightJustify(s(batch), 8)}})
            .toDate();
    }
};

// The check functions are called directly, without a window, so that each rule is seen by its own
// number. One number can serve two rules: 6006 stands for an unknown period as well as an unknown
// batch.
TEST_F(PostedCorrections, EachWrongPeriodOrBatchIsRefusedWithItsOwnMessage)
{
    gl("GJ1", "GJ", "9901", d(2099, 1, 10));
    gl("GJ2", "GJ", "9902", d(2099, 2, 10));
    struct Case {
        const char *what;
        std::function<void()> work;
        // The number refusal() must give; 0 means the check lets the value through. A blank
        // to-period is let through too, so passing CheckMovePeriod doesn't prove that a period was
        // chosen. For the dates, 31 January is one day before 9902 begins and is refused, while 2
        // February lies inside it.
        int number;
    } cases[] = {
        {"same period", [&] { CheckMovePeriod(conp(), s("9901"), s("9901")); }, 6088},
        {"closed period", [&] { CheckMovePeriod(conp(), s("9903"), s("9901")); }, 6120},
        {"unknown period", [&] { CheckMovePeriod(conp(), s("9977"), s("9901")); }, 6006},
        {"empty period", [&] { CheckMovePeriod(conp(), s("  "), s("9901")); }, 0},
        {"unposted batch", [&] { CheckMoveBatch(conp(), s("NOPE"), s("9901")); }, 6006},
        {"another period's batch", [&] { CheckMoveBatch(conp(), s("GJ2"), s("9901")); }, 6122},
        {"its own batch, typed short", [&] { CheckMoveBatch(conp(), s("gj1"), s("9901")); }, 0},
        {"date outside the to-period", [&] { CheckMoveDate(conp(), s("9902"), d(2099, 1, 31)); }, 6123},
        {"date inside the to-period", [&] { CheckMoveDate(conp(), s("9902"), d(2099, 2, 2)); }, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.work), c.number) << c.what;
    // The mover window offers this same day as its default date once the to-period is set.
    EXPECT_EQ(PeriodEnd(conp(), s("9902")), d(2099, 2, 28));
}

TEST_F(PostedCorrections, AJournalBatchMovesOnlyItsLedgerTaxAndItemRows)
{
    gl("GJ1", "GJ", "9901", d(2099, 1, 10));
    // A payables row that happens to carry the journal's batch number. It is there to be left
    // alone: the batch's source is GJ, so the move must not touch AP just because the number
    // matches.
    con().execute(s("INSERT INTO AP (ID, Reference, Batch, Type, [Date], Amt) VALUES ('V1', 'R1', :B, 'IN', :D, 5)"),
                  {{s("B"), RightJustify(s("GJ1"), 8)}, {s("D"), d(2099, 1, 10)}});
    // The caller gives only the batch, the new period and the new date. The source comes back in
    // the result, read from the posted data, and decides which subledger moves along.
    const MoveResult r = MovePostedBatch(conp(), s("GJ1"), s("9902"), d(2099, 2, 20));
    EXPECT_EQ(r.source, s("GJ"));
    EXPECT_EQ(periodOf("GL", "GJ1"), s("9902"));
    EXPECT_EQ(dateOf("GL", "GJ1"), d(2099, 2, 20));
    EXPECT_EQ(periodOf("PstdGLBatch", "GJ1"), s("9902"));
    EXPECT_EQ(periodOf("TaxSummary", "GJ1"), s("9902"));
    EXPECT_EQ(dateOf("ItemAct", "GJ1"), d(2099, 2, 20));
    EXPECT_EQ(dateOf("AP", "GJ1"), d(2099, 1, 10)) << "a journal batch leaves the payables alone";
}

TEST_F(PostedCorrections, AnARBatchTakesTheOrderEntryBatchOfItsInvoicesButNotAnUnrelatedNextOne)
{
    // AR batch 5000 with invoice INV77, whose order-entry ledger rows are in
    // batch 5002; batch 5001 is another posting's order-entry batch.
    gl("5000", "AR", "9901", d(2099, 1, 10), "INV77");
    gl("5001", "OE", "9901", d(2099, 1, 10), "OTHER1");
    gl("5002", "OE", "9901", d(2099, 1, 10), "INV77");
    // This receivables row ties the two batches together: it belongs to batch 5000 and names
    // INV77, and the ledger rows of batch 5002 carry INV77 in InvC. Without it nothing would lead
    // from 5000 to 5002.
    con().execute(s("INSERT INTO AR (ID, Reference, Batch, Type, InvNo, OEDT, [Date], Amt, Bal) "
                    "VALUES ('ZZ1', 'R77', :B, 'IN', 'INV77', 'I', :D, 10, 10)"),
                  {{s("B"), RightJustify(s("5000"), 8)}, {s("D"), d(2099, 1, 10)}});
    const MoveResult r = MovePostedBatch(conp(), s("5000"), s("9902"), d(2099, 2, 5));
    // Batch 5001 directly follows 5000 and is an order-entry batch as well, so choosing the
    // companion by the next number would take the wrong one. The invoice decides: 5001 holds
    // OTHER1 and 5002 holds INV77.
    EXPECT_EQ(r.companions, QStringList{RightJustify(s("5002"), 8)});
    EXPECT_EQ(dateOf("AR", "5000"), d(2099, 2, 5));
    // The companion moves in the three tables that carry a period. Its item activity keeps its
    // date, unlike that of the batch named in the call, as the two checks after the loop show.
    for (const char *table : {"GL", "PstdGLBatch", "TaxSummary"}) {
        EXPECT_EQ(periodOf(table, "5002"), s("9902")) << table;
        EXPECT_EQ(periodOf(table, "5001"), s("9901")) << table << ": the unrelated batch stays";
    }
    EXPECT_EQ(dateOf("ItemAct", "5002"), d(2099, 1, 10)) << "the companion's item activity stays";
    EXPECT_EQ(dateOf("ItemAct", "5000"), d(2099, 2, 5));
}

// Drives the window by its own methods, without an event loop. The fields open up in order: the
// from-period enables the batch, the to-period fills the date, and OK stays off until the batch is
// accepted.
TEST_F(PostedCorrections, TheMoverDialogFillsTheLastDayAndMovesOnYes)
{
    gl("GJ1", "GJ", "9901", d(2099, 1, 10));
    // The answers are used in the order the prompts appear: "ok" for the refusal of the same
    // period, "yes" for the question before the move, and "ok" for the message after it. An added
    // or dropped prompt would shift the later answers.
    ui::ScopedScriptedPrompter prompts({s("ok"), s("yes"), s("ok")});
    TfrmBatchMover form(conp());
    EXPECT_FALSE(form.edBatch->isEnabled());
    EXPECT_TRUE(form.SetFrom(s("9901")));
    EXPECT_TRUE(form.edBatch->isEnabled());
    EXPECT_FALSE(form.SetTo(s("9901")));
    // A refused to-period is also wiped from its box, so the value that failed can't be taken for
    // a chosen one.
    EXPECT_EQ(form.edTo->text(), QString());
    EXPECT_TRUE(form.SetTo(s("9902")));
    EXPECT_EQ(*db::readShortDate(form.edDate->text()), d(2099, 2, 28));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    EXPECT_TRUE(form.SetBatch(s("gj1")));
    // isHidden is asked rather than isVisible because the window is never shown here: a child of a
    // window that isn't shown reports itself as not visible, even when its own state is to be
    // shown.
    EXPECT_FALSE(form.lblOldDate->isHidden());
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.bbnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(periodOf("GL", "GJ1"), s("9902"));
    EXPECT_EQ(dateOf("GL", "GJ1"), d(2099, 2, 28));
    // An ASSERT, because the lines after it index into the records and must not run on a shorter
    // list.
    ASSERT_EQ(prompts->records().size(), 3);
    EXPECT_EQ(prompts->records().at(0).number, 6088);
    EXPECT_EQ(prompts->records().at(1).number, 8123);
}

TEST_F(PostedCorrections, AChequeBatchIsFoundTypedShortAndReDatedWithinItsPeriod)
{
    gl("CHQ1", "AP", "9901", d(2099, 1, 10));
    // The batch gets two payables rows, this payment of type PA and an invoice row of type IN. The
    // new date has to reach both, which the count of 2 further down checks.
    con().execute(s("INSERT INTO AP (ID, Reference, Batch, Type, [Date], Amt) VALUES "
                    "('V1', 'R1', :B, 'PA', :D, 5)"),
                  {{s("B"), RightJustify(s("CHQ1"), 8)}, {s("D"), d(2099, 1, 10)}});
    con().execute(s("INSERT INTO AP (ID, Reference, Batch, Type, [Date], Amt) VALUES "
                    "('V1', 'R1', :B, 'IN', :D, 5)"),
                  {{s("B"), RightJustify(s("CHQ1"), 8)}, {s("D"), d(2099, 1, 10)}});
    // A posted batch without any payables payment. It exists in the ledger, yet FindChequeBatch
    // must refuse it just like an unknown number.
    gl("GJ9", "GJ", "9901", d(2099, 1, 10));
    // The returned batch holds the full justified number and the present date. The two later calls
    // take this value, not the typed text, so the lookup has to come first.
    const ChequeBatch b = FindChequeBatch(conp(), s("chq1"));
    EXPECT_EQ(b.batch, RightJustify(s("CHQ1"), 8));
    EXPECT_EQ(b.date, d(2099, 1, 10));
    EXPECT_EQ(refusal([&] { FindChequeBatch(conp(), s("GJ9")); }), 6006);
    // The batch lies in 9901, which ends on 31 January, so 3 February is refused although it falls
    // in another open period: a cheque batch may change its day but not its period. The refusal is
    // compared by text here.
    EXPECT_EQ(refusalText([&] { CheckChequeDate(conp(), b, d(2099, 2, 3)); }),
              s("Date is not in the selected Batch's Period."));
    ChangeChequeBatchDate(conp(), b, d(2099, 1, 20));
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM AP WHERE Batch = :B AND [Date] = :D"),
                           {{s("B"), b.batch}, {s("D"), d(2099, 1, 20)}})
                  .toInt(),
              2);
    // The ledger must follow the payables to the new day, while its period stays as it was.
    EXPECT_EQ(dateOf("GL", "CHQ1"), d(2099, 1, 20));
    EXPECT_EQ(periodOf("GL", "CHQ1"), s("9901"));
}

// The new date depends on the batch: it can be entered only after a batch has been found, and it
// goes away when the batch is cleared, so a date meant for one batch can't be applied to another.
TEST_F(PostedCorrections, TheChequeDialogKeepsOKOffForTheSameDateAndClearsTheDateWithTheBatch)
{
    gl("CHQ1", "AP", "9901", d(2099, 1, 10));
    con().execute(s("INSERT INTO AP (ID, Reference, Batch, Type, [Date], Amt) VALUES ('V1', 'R1', :B, 'PA', :D, 5)"),
                  {{s("B"), RightJustify(s("CHQ1"), 8)}, {s("D"), d(2099, 1, 10)}});
    ui::ScopedScriptedPrompter prompts({s("ok")});
    TfrmChequeDateMaint form(conp());
    EXPECT_FALSE(form.edNewDate->isEnabled());
    form.edBatch->setText(s("chq1"));
    // Setting the text doesn't move the focus, so the exit handler is called by hand. It returns
    // true when the batch was accepted and false when it was refused, as for NOSUCH below.
    EXPECT_TRUE(form.edBatchExit());
    EXPECT_TRUE(form.edNewDate->isEnabled());
    // OK is expected to follow the text of the date box at once, with no further call. The date is
    // written in the format the program itself reads, so the test doesn't depend on the machine's
    // date settings.
    form.edNewDate->setText(d(2099, 1, 10).toString(db::shortDateFormat()));
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "the same date";
    form.edNewDate->setText(d(2099, 1, 11).toString(db::shortDateFormat()));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.edBatch->clear();
    form.edBatchExit();
    EXPECT_EQ(form.edNewDate->text(), QString());
    EXPECT_FALSE(form.edNewDate->isEnabled());
    // The single scripted "ok" is meant for the message this number raises. Clearing the batch
    // just before must therefore pass without a prompt.
    form.edBatch->setText(s("NOSUCH"));
    EXPECT_FALSE(form.edBatchExit());
    EXPECT_EQ(prompts->records().last().number, 6006);
}

TEST_F(PostedCorrections, UnappliedPaymentsAreListedFoundAndTheirInvoiceChangedOrCleared)
{
    // Gives the customer number in its stored form, in upper case and padded on the left to six
    // characters: "zq1" becomes three spaces and ZQ1. The receipts below are stored and looked up
    // under this form.
    const QString id = PaymentCustomerID(s("zq1"));
    EXPECT_EQ(id, s("   ZQ1"));
    const auto pay = [&](const char *ref, const char *inv, const char *desc, double bal) {
        con().execute(s("INSERT INTO AR (ID, Reference, Type, InvNo, OEDT, [Desc], [Date], Amt, Bal) "
                        "VALUES (:ID, :R, 'UN', :I, :T, :DS, :D, :A, :A)"),
                      {{s("ID"), id},
                       {s("R"), s(ref)},
                       {s("I"), s(inv)},
                       {s("T"), *inv ? s("I") : QString()},
                       {s("DS"), s(desc)},
                       {s("D"), d(2099, 1, 5)},
                       {s("A"), bal}});
    };
    pay("P1", "ABC123", "first", 50);
    pay("P2", "", "second", -20);
    // A receipt with nothing left to apply. It is missing from every expected list below, also
    // from the one without a search text, so a zero balance alone keeps it out; the negative
    // balance of P2 doesn't.
    pay("P3", "XYZ9", "zero", 0);
    struct Case {
        PaymentFind by;
        const char *text;
        QStringList refs;
        // Tells an empty result from a refused search. The amount 77 matches nothing and gives an
        // empty list with 0, while a text that isn't a number as a whole is refused with 6097,
        // even if it begins with a digit as "1 OR 1=1" does.
        int number;
    } cases[] = {
        {PaymentFind::InvNo, "", {s("P2"), s("P1")}, 0},
        {PaymentFind::InvNo, "abc", {s("P1")}, 0},
        {PaymentFind::Desc, "SEC", {s("P2")}, 0},
        {PaymentFind::Amt, "50", {s("P1")}, 0},
        {PaymentFind::Amt, "77", {}, 0},
        {PaymentFind::Amt, "abc", {}, 6097},
        {PaymentFind::Amt, "1 OR 1=1", {}, 6097},
        {PaymentFind::Date, "notadate", {}, 6023},
    };
    for (const Case &c : cases) {
        QStringList refs;
        const int n = refusal([&] {
            // Ordered by invoice number, the receipt without one comes first, hence P2 before P1
            // in the first case. When the load throws, the loop never starts and refs stays empty.
            for (const UnappliedPayment &p : LoadUnappliedPayments(conp(), id, c.by, s(c.text), PaymentFind::InvNo,
                                                                   false))
                refs << p.reference.trimmed();
        });
        EXPECT_EQ(n, c.number) << c.text;
        EXPECT_EQ(refs, c.refs) << c.text;
    }
    // The two changes cross over: P2, which had no invoice, gets one of type O, and P1 loses
    // ABC123. Both keep their balance, so both must still be listed afterwards.
    ChangePaymentInvoice(conp(), id, s("P2"), s("NEW1"), s("O"));
    ClearPaymentInvoice(conp(), id, s("P1"));
    // Ordered by description this time, which fixes the positions read below: "first" is P1 in row
    // 0 and "second" is P2 in row 1, whatever their invoices now are.
    const QList<UnappliedPayment> rows =
        LoadUnappliedPayments(conp(), id, PaymentFind::InvNo, QString(), PaymentFind::Desc, false);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).invNo, QString());
    EXPECT_EQ(rows.at(1).invNo, s("NEW1"));
    EXPECT_EQ(rows.at(1).oedt, s("O"));
}

// The description find of the unapplied payments: '_', '%', '\\' and a
// quote match themselves, so only the payment holding what was typed is
// listed. (The invoice number is too narrow for the table's texts.)
TEST_F(PostedCorrections, ThePaymentFindListsOnlyThePaymentsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    // The customer needs no Cust row here, since the load goes by the ID in AR alone. An ID used
    // only by these tests keeps demo receipts out of the lists.
    const QString id = PaymentCustomerID(s("zq1"));
    const QStringList rows = zarn::test::LikeFindRows();
    // The row's index is put into the reference, as in PL0 and PL1, so a listed receipt can be led
    // back to the text it was stored with.
    for (int i = 0; i < rows.size(); ++i)
        con().execute(s("INSERT INTO AR (ID, Reference, Type, InvNo, OEDT, [Desc], [Date], Amt, Bal) "
                        "VALUES (:ID, :R, 'UN', '', '', :T, :D, 10, 10)"),
                      {{s("ID"), id}, {s("R"), QStringLiteral("PL%1").arg(i)}, {s("T"), rows[i]}, {s("D"), d(2099, 1, 5)}});
    for (const auto &c : zarn::test::kLikeFindCases) {
        QStringList listed;
        // Cutting the two letters PL from the reference leaves the index into rows. Comparing the
        // whole list, not just looking for the expected text, also catches a search that lists too
        // much.
        for (const UnappliedPayment &p :
             LoadUnappliedPayments(conp(), id, PaymentFind::Desc, QString::fromUtf8(c.typed), PaymentFind::InvNo, false))
            listed << rows.value(p.reference.trimmed().mid(2).toInt());
        EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

TEST_F(PostedCorrections, ThePaymentWindowShowsTheCustomersPaymentsAndClearIsOffWithoutAnInvoice)
{
    // The window looks the customer up to show the name, so this test needs one that exists in
    // Cust, unlike the tests that call the load functions directly.
    const QString id = con().scalar(s("SELECT MIN(ID) FROM Cust")).toString();
    ASSERT_FALSE(id.isEmpty());
    con().execute(s("INSERT INTO AR (ID, Reference, Type, InvNo, [Desc], [Date], Amt, Bal) "
                    "VALUES (:ID, 'Q1', 'UN', '', 'no invoice', :D, 9, 9)"),
                  {{s("ID"), id}, {s("D"), d(2099, 1, 5)}});
    ui::ScopedScriptedPrompter prompts;
    TfrmARUNInvNoChange form(conp());
    form.edCustID->setText(id.trimmed().toLower());
    form.edCustIDExit();
    // Leaving the box replaces what was typed, here trimmed and in lower case, by the stored form
    // of the number.
    EXPECT_EQ(form.edCustID->text(), id);
    EXPECT_FALSE(form.lblName->text().isEmpty());
    ASSERT_GE(form.dbgUN->rowCount(), 1);
    // The customer may have other unapplied receipts, so the row is found by its description in
    // column 2 instead of by a fixed position. The -1 survives when no row matches and stops the
    // test at the assertion before the selection.
    int row = -1;
    for (int r = 0; r < form.dbgUN->rowCount(); ++r)
        if (form.dbgUN->item(r, 2)->text() == s("no invoice"))
            row = r;
    ASSERT_GE(row, 0);
    // The two buttons depend on the current row, so a row must be selected first. Changing is
    // possible for a receipt without an invoice, clearing isn't, as there is nothing to clear.
    form.dbgUN->setCurrentCell(row, 1);
    EXPECT_TRUE(form.bbnChange->isEnabled());
    EXPECT_FALSE(form.bbnClear->isEnabled());
}

} // namespace zarn::adtest

namespace zarn::adtest {

namespace {

// The folder comes from ZARN_SCREENSHOT_DIR when that is set, otherwise from the system's
// temporary folder. mkpath also succeeds when the folder already exists, so this can be called for
// every picture.
QString shotDir()
{
    const QString dir =
        qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-ad-screens")));
    QDir().mkpath(dir);
    return dir;
}

// Shows the window, saves a picture of it and returns whether the file was written. The window
// stays shown afterwards, and a later check that a dialog is still visible relies on that.
bool shoot(QWidget &w, const char *name)
{
    // The window gets at least its preferred size, at least its present width, and no less than
    // 420 by 180. A window 300 wide that prefers 350 by 150 becomes 420 by 180.
    w.resize(w.sizeHint().expandedTo(QSize(qMax(420, w.width()), 180)));
    w.show();
    // Lets the pending show and layout events run, so that the picture has the final arrangement.
    QApplication::processEvents();
    return w.grab().save(QDir(shotDir()).filePath(QLatin1String(name)));
}

} // namespace

// The same corrections as above on the postings the demo shop comes with, and the source of two of
// the pictures. No date is set in the mover: the one it fills in by itself must be good enough to
// post.
TEST_F(PostedCorrections, TheDemoShopsPostedJournalMovesAndItsChequeBatchTakesAnotherDay)
{
    const QString gj = RightJustify(s("GJDEMO"), 8);
    const QString from = con().scalar(s("SELECT MIN(Period) FROM GL WHERE Batch = :B"), {{s("B"), gj}}).toString();
    ASSERT_FALSE(from.isEmpty()) << "the demo shop has a posted journal";
    // Another open period of the demo shop to move it to.
    const QString to = con()
                           .scalar(s("SELECT MIN(PERIOD) FROM PERIODS WHERE PERIOD <> :P AND "
                                     "(CLOSED IS NULL OR CLOSED = '')"),
                                   {{s("P"), from}})
                           .toString();
    ASSERT_FALSE(to.isEmpty());
    ui::ScopedScriptedPrompter prompts({s("yes"), s("ok")});
    TfrmBatchMover mover(conp());
    ASSERT_TRUE(mover.SetFrom(from));
    ASSERT_TRUE(mover.SetTo(to));
    ASSERT_TRUE(mover.SetBatch(s("gjdemo")));
    EXPECT_TRUE(shoot(mover, "move-posted-batch.png"));
    mover.bbnOKClick();
    EXPECT_EQ(con().scalar(s("SELECT MIN(Period) FROM GL WHERE Batch = :B"), {{s("B"), gj}}).toString(), to);
    EXPECT_EQ(con().scalar(s("SELECT Period FROM PstdGLBatch WHERE Batch = :B"), {{s("B"), gj}}).toString(), to);

    const ChequeBatch chq = FindChequeBatch(conp(), s("chqdemo"));
    // The next day must still lie in the batch's period, or the date would be refused. This holds
    // as long as the demo cheque batch isn't dated on the last day of its period.
    const QDate next = chq.date.addDays(1);
    // The first two answers have been used up by the mover, so the cheque dialog's question and
    // closing message get their own here.
    prompts->addAnswers({s("yes"), s("ok")});
    TfrmChequeDateMaint dates(conp());
    dates.edBatch->setText(s("chqdemo"));
    ASSERT_TRUE(dates.edBatchExit());
    dates.edNewDate->setText(next.toString(db::shortDateFormat()));
    EXPECT_TRUE(dates.bbnOK->isEnabled());
    EXPECT_TRUE(shoot(dates, "cheque-batch-dates.png"));
    dates.actOKExecute();
    EXPECT_EQ(prompts->records().last().number, 5045);
    EXPECT_EQ(con().scalar(s("SELECT MIN([Date]) FROM AP WHERE Batch = :B"), {{s("B"), chq.batch}}).toDate(), next);
    EXPECT_EQ(con().scalar(s("SELECT MAX([Date]) FROM GL WHERE Batch = :B"), {{s("B"), chq.batch}}).toDate(), next);
}

// Looks up the customer through the receipt, so the test doesn't depend on the customer's number,
// only on the receipt's reference and on the invoice it names.
TEST_F(PostedCorrections, TheDemoShopsPaymentNamingAnInvoiceIsListedWithItsInvoice)
{
    const QString id = con().scalar(s("SELECT ID FROM AR WHERE Reference = 'AH7003' AND Type = 'UN'")).toString();
    ASSERT_FALSE(id.isEmpty());
    ui::ScopedScriptedPrompter prompts;
    TfrmARUNInvNoChange form(conp());
    form.edCustID->setText(id.trimmed());
    form.edCustIDExit();
    QStringList invoices;
    for (int r = 0; r < form.dbgUN->rowCount(); ++r)
        invoices << form.dbgUN->item(r, 1)->text().trimmed();
    EXPECT_TRUE(invoices.contains(s("1"))) << invoices.join(s(",")).toStdString();
    EXPECT_TRUE(shoot(form, "ar-change-payment-invoice.png"));
}

} // namespace zarn::adtest

namespace zarn::adtest {

// Adds purchase lines posted without a job to the correction data. Three vendors cover the three
// cases: NJ1 is a contractor, whose lines take jobs; NJ2 sells stock, and its lines take stock
// orders; NJ3 is a service vendor and is refused. NJ1 and NJ2 each get an invoice with two expense
// lines and a tax line.
class MissingJobNumbers : public PostedCorrections {
protected:
    MissingJobNumbers()
    {
        vendor("NJ1", "Layers Ltd", false, true);
        vendor("NJ2", "Stock Supplies", false, false);
        vendor("NJ3", "Phone Company", true, false);
        // The tax line must use the very account set up in Sys, because that is what lets the
        // loader recognise it and leave it out. With another account each invoice would list three
        // lines instead of two.
        const QString tax = con().scalar(s("SELECT FEDTXACCTI FROM Sys")).toString();
        invoice("NJ1", "RF1", "INV-A", {"5200", "5300"}, tax);
        invoice("NJ2", "RF2", "INV-B", {"5400", "5500"}, tax);
    }
    void vendor(const char *id, const char *company, bool service, bool contractor)
    {
        con().execute(s("INSERT INTO Vend (ID, COMPANY, SERVICE, Contractor) VALUES (:ID, :C, :S, :K)"),
                      {{s("ID"), RightJustify(s(id), 6)}, {s("C"), s(company)}, {s("S"), service}, {s("K"), contractor}});
    }
    // Builds the full account for entity 01 and cost centre 01. Going through BuildFullAccount
    // keeps the accounts in the layout the shop is set up for, which may put either part first.
    QString acct(const char *natural)
    {
        return BuildFullAccount(s("01"), s("01"), s(natural));
    }
    // Writes one header and a detail row of 40 for each account; both carry the same reference and
    // batch, which ties the lines to their invoice. An empty job and no stock order make a line
    // count as unassigned.
    void invoice(const char *vend, const char *ref, const char *inv, std::initializer_list<const char *> naturals,
                 const QString &taxAcct)
    {
        con().execute(s("INSERT INTO APBatchHist (ID, InvNo, Reference, [Desc], Type, Batch, Entity, [Date], Amt) "
                        "VALUES (:ID, :I, :R, 'Goods', 'IN', 'APB1', '01', :D, 100)"),
                      {{s("ID"), RightJustify(s(vend), 6)}, {s("I"), s(inv)}, {s("R"), s(ref)}, {s("D"), d(2099, 1, 3)}});
        QStringList accts;
        for (const char *n : naturals)
            accts << acct(n);
        accts << taxAcct;
        for (const QString &a : accts)
            con().execute(s("INSERT INTO APBtchDTHist (Reference, Batch, Acct, Amount, [Desc], [Date], JobNo, StockPO) "
                            "VALUES (:R, 'APB1', :A, 40, 'line', :D, '', NULL)"),
                          {{s("R"), s(ref)}, {s("A"), a}, {s("D"), d(2099, 1, 3)}});
    }
    // A stock order takes three rows: the order, its detail, and the order line that asked for it.
    // Posting against it marks all three, so the tests can see from APDocket, PaidFor and POStatus
    // whether the order was taken.
    void stockOrder(const char *po)
    {
        con().execute(s("INSERT INTO IP (Number, APDocket) VALUES (:P, FALSE)"), {{s("P"), s(po)}});
        con().execute(s("INSERT INTO IPDet (Number, PaidFor) VALUES (:P, FALSE)"), {{s("P"), s(po)}});
        con().execute(s("INSERT INTO OEDet (Number, Type, PONumber, POStatus) VALUES ('NJDOC', 'O', :P, 'C')"),
                      {{s("P"), s(po)}});
    }
    int count(const char *sql, const db::Params &p = {}) { return con().scalar(s(sql), p).toInt(); }
};

TEST_F(MissingJobNumbers, ContractorsLinesTakeJobsEachOnItsOwnLineAndTaxLinesAreHidden)
{
    // A known vendor can still be refused: NJ3 exists but is a service vendor and gives 6110,
    // while an unknown number gives 6006.
    EXPECT_EQ(refusal([&] { CheckNoJobVendor(conp(), s("nj3")); }), 6110);
    EXPECT_EQ(refusal([&] { CheckNoJobVendor(conp(), s("NOPE")); }), 6006);
    const NoJobVendor v = CheckNoJobVendor(conp(), s("nj1"));
    EXPECT_TRUE(v.contractor);
    EXPECT_FALSE(CheckNoJobVendor(conp(), s("NJ2")).contractor);
    const QList<NoJobPurchase> rows =
        LoadNoJobPurchases(conp(), v.id, PurchaseFind::InvNo, QString(), PurchaseFind::InvNo, false);
    ASSERT_EQ(rows.size(), 2) << "the tax line is left out";
    // Assignments are keyed by the line's record number and hold a job and a stock order, of which
    // only one is filled. Two lines of the same invoice can therefore go to different jobs.
    QMap<qint64, JobAssignment> jobs;
    jobs.insert(rows.at(0).recNo, {s("J1"), QString()});
    jobs.insert(rows.at(1).recNo, {s("J2"), QString()});
    PostJobAssignments(conp(), rows, jobs, s("ADMIN"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM JC WHERE JobNo IN ('J1', 'J2') AND Type = 'EX'"), 2);
    // The account and the reference together pick out one line, since the invoice uses each
    // account once. Had both lines got the same job, one of these two reads would fail.
    EXPECT_EQ(con().scalar(s("SELECT JobNo FROM APBtchDTHist WHERE Acct = :A AND Reference = :R"),
                           {{s("A"), rows.at(0).acct}, {s("R"), rows.at(0).reference}})
                  .toString(),
              s("J1"));
    EXPECT_EQ(con().scalar(s("SELECT JobNo FROM APBtchDTHist WHERE Acct = :A AND Reference = :R"),
                           {{s("A"), rows.at(1).acct}, {s("R"), rows.at(1).reference}})
                  .toString(),
              s("J2"));
    // Once a line has its job it no longer counts as missing one, so the list the user works from
    // empties by itself.
    EXPECT_TRUE(LoadNoJobPurchases(conp(), v.id, PurchaseFind::InvNo, QString(), PurchaseFind::InvNo, false).isEmpty());
}

// A stock order can be paid for by one line only. The second line fails after the first has
// already been worked on, which makes this a test that the whole post is one transaction.
TEST_F(MissingJobNumbers, OneStockOrderOnTwoLinesRollsTheWholePostBack)
{
    stockOrder("PO77");
    const QList<NoJobPurchase> rows =
        LoadNoJobPurchases(conp(), RightJustify(s("NJ2"), 6), PurchaseFind::InvNo, QString(), PurchaseFind::InvNo, false);
    ASSERT_EQ(rows.size(), 2);
    QMap<qint64, JobAssignment> pos;
    pos.insert(rows.at(0).recNo, {QString(), s("PO77")});
    pos.insert(rows.at(1).recNo, {QString(), s("PO77")});
    // Counted beforehand because the demo shop has ledger rows of its own; only an unchanged count
    // shows that the first line's rows are gone as well.
    const int gl = count("SELECT COUNT(*) FROM GL");
    EXPECT_EQ(refusalText([&] { PostJobAssignments(conp(), rows, pos, s("ADMIN")); }),
              s("There was an error in the Transfer. Changes have been rolled back."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM APBtchDTHist WHERE StockPO = 'PO77'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPDet WHERE Number = 'PO77' AND PaidFor = TRUE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL"), gl);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PstdGLBatch WHERE Batch LIKE '%AP%' AND [Desc] = 'Correct AP Holding Account.'"),
              0);

    // After the rolled-back post that would have opened the holding batch,
    // the next post opens it and succeeds.
    pos.remove(rows.at(1).recNo);
    // With only the first line left, the same order is free again, which it wouldn't be if the
    // failed post had left its marks behind.
    PostJobAssignments(conp(), rows, pos, s("ADMIN"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM APBtchDTHist WHERE StockPO = 'PO77'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP WHERE Number = 'PO77' AND APDocket = TRUE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OEDet WHERE PONumber = 'PO77' AND POStatus = 'Z'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PstdGLBatch WHERE [Desc] = 'Correct AP Holding Account.'"), 1);
    // One moved line makes two ledger rows, one taking the amount off the expense account and one
    // putting it on the holding account.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GL WHERE InvC = 'INV-B' AND Source = 'AP'"), 2);
}

// Stock bought on expense accounts moves to the holding account in the
// period's correction batch, whose total grows by each amount moved, counting
// a batch recorded without a total as 0; the sums the trial balance reads
// move as the rows, on the expense accounts and the holding account.
TEST_F(MissingJobNumbers, TheHoldingBatchTotalGrowsByEachLineMoved)
{
    const QString period = con().scalar(s("SELECT APPERIOD FROM Sys")).toString();
    // The correction batch is named after the payables period: AP followed by the period,
    // justified to eight characters. Lines moved within one period thus share a batch, and its
    // total has to grow instead of being set.
    const QString batch = RightJustify(s("AP") + period.trimmed(), 8);
    // The expense accounts must exist in the chart for their sums to be kept and checked. The NOT
    // EXISTS leaves an account the demo shop already has as it is.
    for (const char *natural : {"5400", "5500"})
        con().execute(s("INSERT INTO ACCT (ACCT, [DESC], HEADER) SELECT :A, 'Expenses', FALSE "
                        "WHERE NOT EXISTS (SELECT 1 FROM ACCT WHERE ACCT = :A)"),
                      {{s("A"), acct(natural)}});
    stockOrder("PO81");
    stockOrder("PO82");
    const struct Case {
        const char *name;
        QVariant earlier; // invalid: no batch yet
        // Two lines of 40 are moved, so the total grows by 80: 0 + 80 = 80 for a new batch, 12.5 +
        // 80 = 92.5 on top of an earlier total, and 80 again where the earlier total is NULL. The
        // last case would stay NULL if the amount were simply added in SQL.
        double total;
    } cases[] = {
        {"new batch", QVariant(), 80},
        {"recorded with a total", 12.5, 92.5},
        {"recorded without a total", QVariant(QMetaType(QMetaType::Double)), 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets back what the previous case changed. The lines lose their stock orders and the
        // orders count as unpaid again, otherwise the second case would find no lines to assign.
        con().execute(s("DELETE FROM PstdGLBatch WHERE Batch = :B"), {{s("B"), batch}});
        con().execute(s("UPDATE APBtchDTHist SET StockPO = NULL"));
        con().execute(s("UPDATE IP SET APDocket = FALSE"));
        con().execute(s("UPDATE IPDet SET PaidFor = FALSE WHERE Number IN ('PO81', 'PO82')"));
        // Asks for validity, not for null: the third case holds a null double, which is a valid
        // variant, so its batch is written, with an empty total. Only the first case skips the
        // insert.
        if (c.earlier.isValid())
            con().execute(s("INSERT INTO PstdGLBatch (Batch, [Desc], Source, Period, Total) VALUES (:B, 'Earlier', 'AP', "
                            "(SELECT APPERIOD FROM Sys), :T)"),
                          {{s("B"), batch}, {s("T"), c.earlier}});
        const QList<NoJobPurchase> rows =
            LoadNoJobPurchases(conp(), RightJustify(s("NJ2"), 6), PurchaseFind::InvNo, QString(), PurchaseFind::InvNo, false);
        ASSERT_EQ(rows.size(), 2);
        QMap<qint64, JobAssignment> orders;
        for (int i = 0; i < 2; ++i)
            orders.insert(rows.at(i).recNo, {QString(), s(i ? "PO82" : "PO81")});
        // Must be created before the post, since it compares the account sums with the ledger rows
        // that come after it. The 3 below stands for the accounts touched: two expense accounts
        // and the holding account.
        test::TAccountSumsFollowGL sums(con(), period);
        PostJobAssignments(conp(), rows, orders, s("ADMIN"));
        EXPECT_EQ(sums.Check().size(), 3);
        const QVariantList b = con().row(s("SELECT [Desc], Total FROM PstdGLBatch WHERE Batch = :B"), {{s("B"), batch}});
        ASSERT_EQ(b.size(), 2);
        // An existing batch keeps its description; the standard one is given only when the post
        // opens the batch itself.
        EXPECT_EQ(b[0].toString(), c.earlier.isValid() ? s("Earlier") : s("Correct AP Holding Account."));
        EXPECT_DOUBLE_EQ(b[1].toDouble(), c.total);
        EXPECT_DOUBLE_EQ(con().scalar(s("SELECT SUM(Debit) FROM GL WHERE Batch = :B"), {{s("B"), batch}}).toDouble(), 80);
        // Clears the moved rows after they were checked, so the debits of the next case again add
        // up to 80 and not to 160.
        con().execute(s("DELETE FROM GL WHERE Batch = :B"), {{s("B"), batch}});
    }
}

} // namespace zarn::adtest

namespace zarn::adtest {

// Follows one assignment through the window: made in the grid, kept when the user decides against
// closing, and then posted. Answers are added just before the step that asks for them, which keeps
// each one next to its prompt.
TEST_F(MissingJobNumbers, TheDialogAsksBeforeClosingWithAssignmentsPendingAndPostsThem)
{
    ui::ScopedScriptedPrompter prompts({s("ok")});
    TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
    EXPECT_FALSE(form.SetVendor(s("nj3")));
    EXPECT_EQ(prompts->records().last().number, 6110);
    ASSERT_TRUE(form.SetVendor(s("nj1")));
    ASSERT_EQ(form.dbgData->rowCount(), 2);
    // The fifth column has two titles. For a contractor it is headed as the job, for other vendors
    // as the stock order, so the title shows what Assign will fill in.
    EXPECT_EQ(form.dbgData->horizontalHeaderItem(4)->text(), LoadZarnResString(3000));
    // Assign works on the current row, so the second line is selected first and the first one
    // stays without a job.
    form.dbgData->setCurrentCell(1, 4);
    form.Assign(s("J9"));
    EXPECT_EQ(form.dbgData->item(1, 4)->text(), s("J9"));
    EXPECT_TRUE(form.bbnPost->isEnabled());
    // Besides taking the picture, this shows the window. Without it the check for visibility after
    // reject() would fail, whatever the answer was.
    EXPECT_TRUE(shoot(form, "assign-missing-job-numbers.png"));
    prompts->addAnswers({s("no")});
    form.reject();
    EXPECT_EQ(prompts->records().last().number, 8117);
    EXPECT_TRUE(form.isVisible()) << "No keeps the dialog";
    prompts->addAnswers({s("yes"), s("ok")});
    form.bbnPostClick();
    EXPECT_EQ(prompts->records().last().number, 5045);
    // The posted line has left the list and the other one is still waiting. With nothing pending
    // any more, closing has no assignments left to ask about.
    EXPECT_EQ(form.dbgData->rowCount(), 1);
    EXPECT_EQ(form.PendingCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM APBtchDTHist WHERE JobNo = 'J9'"), 1);
}

} // namespace zarn::adtest

namespace zarn::adtest {

// A screen reader names every box and grid of the correction windows, and
// reads the missing-jobs grid by its titles before a vendor is chosen too:
// the fifth is the stock order, a contractor's job once one is.
TEST_F(PostedCorrections, EveryCorrectionWindowNamesItsBoxesAndGridsAndReadsItsColumnsByTitle)
{
    // Holds functions that make the windows rather than the windows themselves, so that only one
    // exists at a time and each is destroyed before the next is built.
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"mover", [&] { return new TfrmBatchMover(conp()); }},
        {"cheque date", [&] { return new TfrmChequeDateMaint(conp()); }},
        {"payment invoice", [&] { return new TfrmARUNInvNoChange(conp()); }},
        {"missing jobs", [&] { return new TfrmNoJobPurchasesMaint(conp(), s("ADMIN")); }},
    };
    for (const auto &[name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        w->show();
        // Only two kinds of fault count here: a control without a name and a grid column known
        // just by its number. The check may report others about the layout, which this test passes
        // over.
        for (const ui::FitFault &f : ui::fitFaults(*w))
            EXPECT_TRUE(f.kind != s("unnamed") && f.kind != s("numbered")) << name << ": " << qPrintable(f.line());
    }
    TfrmBatchMover mover(conp());
    EXPECT_EQ(mover.lblBatch->buddy(), mover.edBatch);
    TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
    // No vendor is chosen yet, and the column must already have a title; it starts as the stock
    // order and changes below when the contractor 2090 is set.
    EXPECT_EQ(form.dbgData->horizontalHeaderItem(4)->text(), LoadZarnResString(3035));
    ASSERT_TRUE(form.SetVendor(s("2090")));
    EXPECT_EQ(form.dbgData->horizontalHeaderItem(4)->text(), LoadZarnResString(3000));
}

TEST_F(PostedCorrections, TheDemoShopsContractorLineWithoutAJobIsListed)
{
    const NoJobVendor v = CheckNoJobVendor(conp(), s("2090"));
    EXPECT_TRUE(v.contractor);
    QStringList invoices;
    // The search takes part of the invoice number in any case: "rt-3" finds RT-311. The list must
    // hold that one line, so neither other invoices nor a tax line may appear.
    for (const NoJobPurchase &p :
         LoadNoJobPurchases(conp(), v.id, PurchaseFind::InvNo, s("rt-3"), PurchaseFind::InvNo, false))
        invoices << p.invNo.trimmed();
    EXPECT_EQ(invoices, QStringList{s("RT-311")});
}

} // namespace zarn::adtest

namespace zarn::adtest {

// Answering No closes the window too, and with the result Accepted. A caller can't tell from the
// result whether the batch was moved; the posted rows have to be read for that.
TEST_F(PostedCorrections, AnsweringNoClosesTheMoverWithoutAChange)
{
    gl("GJ1", "GJ", "9901", d(2099, 1, 10));
    ui::ScopedScriptedPrompter prompts({s("no")});
    TfrmBatchMover form(conp());
    ASSERT_TRUE(form.SetFrom(s("9901")));
    ASSERT_TRUE(form.SetTo(s("9902")));
    ASSERT_TRUE(form.SetBatch(s("GJ1")));
    form.bbnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The question is the only prompt. A second record would mean that the message shown after a
    // move had appeared as well.
    EXPECT_EQ(prompts->records().size(), 1);
    EXPECT_EQ(periodOf("GL", "GJ1"), s("9901"));
    EXPECT_EQ(dateOf("GL", "GJ1"), d(2099, 1, 10));
}

} // namespace zarn::adtest

namespace zarn::adtest {

// The picks of the corrections, worked through their windows as a user does:
// focus an edit, press Pick, choose a row.

TEST_F(PostedCorrections, TheMoversPicksOfferOpenPeriodsTheFromPeriodsBatchesAndACalendarDate)
{
    gl("GJ1", "GJ", "9901", d(2099, 1, 10));
    gl("GJ2", "GJ", "9902", d(2099, 2, 10));
    {
        // The script is played as one sequence: focus a box, press Pick, choose. The order
        // matters, since the batches offered depend on the from-period, and the date picked last
        // replaces the last day filled in with the to-period.
        ui::ScopedScriptedPrompter prompts({s("focus edFrom"), s("do bbnPick"), s("pick 9901"), s("focus edTo"),
                                            s("do bbnPick"), s("pick 9902"), s("focus edBatch"), s("do bbnPick"),
                                            s("pick GJ1"), s("focus edDate"), s("do bbnPick"), s("date 2099-02-14"),
                                            s("do bbnOK"), s("yes"), s("ok")});
        TfrmBatchMover form(conp());
        EXPECT_FALSE(form.bbnPick->isEnabled()) << "Pick waits for an edit";
        ui::prompter().runModal(form);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Steps left over would mean that the window closed early, so this proves the whole script
        // was played.
        EXPECT_EQ(prompts->remaining(), 0);
    }
    EXPECT_EQ(periodOf("GL", "GJ1"), s("9902"));
    EXPECT_EQ(dateOf("GL", "GJ1"), d(2099, 2, 14));
    EXPECT_EQ(periodOf("GL", "GJ2"), s("9902"));
    EXPECT_EQ(dateOf("GL", "GJ2"), d(2099, 2, 10)) << "the batch not picked stays";

    // What the picks do not offer: a closed period, another period's batch.
    struct Case {
        const char *edit, *key, *why;
    } cases[] = {{"edTo", "9903", "a closed period"}, {"edBatch", "GJ1", "a batch of another period"}};
    for (const Case &c : cases) {
        ui::ScopedScriptedPrompter prompts(
            {s("focus ") + s(c.edit), s("do bbnPick"), s("pick ") + s(c.key)});
        TfrmBatchMover form(conp());
        ASSERT_TRUE(form.SetFrom(s("9901")));
        // Picking a key that the list doesn't hold makes the script fail with an exception, and
        // this is how the test sees that a row isn't offered. Each case gets its own script and
        // window, because the exception breaks off the run.
        EXPECT_THROW(ui::prompter().runModal(form), ui::PromptScriptError) << c.why;
    }
}

TEST_F(PostedCorrections, AMovedReceivablesBatchLeavesItsCustomersBalancesRecomputed)
{
    // A new customer with one invoice of 10 dated in the AR period: current.
    const QString arPeriod = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
    // The invoice is dated on the first day of the receivables period, so it counts as current
    // however the demo shop's periods are set. The assertion stops the test if that period isn't
    // defined.
    const QDate inPeriod =
        con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), arPeriod}}).toDate();
    ASSERT_TRUE(inPeriod.isValid());
    const QString cust = RightJustify(s("ZZB1"), 6);
    con().execute(s("INSERT INTO Cust (ID, Company) VALUES (:ID, 'Balance Moves Ltd')"), {{s("ID"), cust}});
    gl("5100", "AR", arPeriod.toLatin1().constData(), inPeriod, "INV88");
    con().execute(s("INSERT INTO AR (ID, Reference, Batch, Type, InvNo, OEDT, [Date], Amt, Bal) "
                    "VALUES (:ID, 'R88', :B, 'IN', 'INV88', 'I', :D, 10, 10)"),
                  {{s("ID"), cust}, {s("B"), RightJustify(s("5100"), 8)}, {s("D"), inPeriod}});
    // Gives the new customer a first set of balances, so that the check after the move sees a
    // change and not just a first calculation.
    ar::RecomputeCustomerARBalances(con());
    // A missing balance row reads as 0, the same as an empty bucket. That is why the 10 is
    // asserted first: it proves the row exists.
    const auto bucket = [&](const char *column) {
        return con()
            .scalar(QStringLiteral("SELECT %1 FROM CustBal WHERE CUSTID = :ID").arg(QLatin1String(column)),
                    {{s("ID"), cust}})
            .toDouble();
    };
    ASSERT_DOUBLE_EQ(bucket("\"CURRENT\""), 10);
    ASSERT_DOUBLE_EQ(bucket("FUTURE"), 0);
    // Moved to a period after the AR period: the invoice now lies in the future.
    MovePostedBatch(conp(), s("5100"), s("9902"), d(2099, 2, 5));
    EXPECT_DOUBLE_EQ(bucket("\"CURRENT\""), 0);
    EXPECT_DOUBLE_EQ(bucket("FUTURE"), 10);
}

TEST_F(PostedCorrections, ChangeOffersOnlyTheCustomersInvoicesAndOrdersAndStaysOnThePayment)
{
    const QString a = con().scalar(s("SELECT MIN(ID) FROM Cust")).toString();
    const QString b = con().scalar(s("SELECT MAX(ID) FROM Cust")).toString();
    ASSERT_NE(a, b);
    con().execute(s("INSERT INTO Jobs (JobNo, [Desc]) VALUES ('JP1', 'Payment picks')"));
    // Five documents on one job that differ in a single respect from an offered one: an invoice
    // and an order of customer a, and next to them a quote, an internal invoice and an invoice of
    // customer b.
    struct Doc {
        const char *number, *type;
        bool ofB, internal;
    } docs[] = {{"PCI1", "I", false, false}, {"PCO1", "O", false, false}, {"PCQ1", "Q", false, false},
                {"PCN1", "I", false, true},  {"PCB1", "I", true, false}};
    for (const Doc &doc : docs)
        con().execute(s("INSERT INTO OE (Number, Type, ID, JobNo, Internal) VALUES (:N, :T, :ID, 'JP1', :I)"),
                      {{s("N"), s(doc.number)}, {s("T"), s(doc.type)}, {s("ID"), doc.ofB ? b : a},
                       {s("I"), doc.internal}});
    con().execute(s("INSERT INTO AR (ID, Reference, Type, InvNo, [Desc], [Date], Amt, Bal) "
                    "VALUES (:ID, 'PQ1', 'UN', '', 'picked payment', :D, 9, 9)"),
                  {{s("ID"), a}, {s("D"), d(2099, 1, 5)}});
    ui::ScopedScriptedPrompter prompts;
    TfrmARUNInvNoChange form(conp());
    form.edCustID->setText(a.trimmed());
    form.edCustIDExit();
    // Looks for the payment by its description, since its row can shift when the list is loaded
    // again after a change. It returns false when no row is current, so a lost selection stops the
    // test.
    const auto selectPayment = [&] {
        for (int r = 0; r < form.dbgUN->rowCount(); ++r)
            if (form.dbgUN->item(r, 2)->text() == s("picked payment"))
                form.dbgUN->setCurrentCell(r, 1);
        return form.Current() && form.Current()->reference == s("PQ1");
    };
    struct Case {
        const char *key;
        const char *letter; // empty: not offered
    } cases[] = {{"PCQ1", "", /* a quote */}, {"PCN1", "" /* internal */}, {"PCB1", "" /* another customer's */},
                 {"PCI1", "I"},           {"PCO1", "O"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(selectPayment()) << c.key;
        // Another row first, so that staying on the payment is seen.
        form.dbgUN->setCurrentCell(form.dbgUN->currentRow() == 0 ? form.dbgUN->rowCount() - 1 : 0, 1);
        ASSERT_TRUE(selectPayment());
        // Two answers for each attempt: "yes" to the question and then the row to pick. For
        // documents that aren't offered the pick step itself fails.
        prompts->addAnswers({s("yes"), s("pick ") + s(c.key)});
        if (!*c.letter) {
            EXPECT_THROW(form.actChangeExecute(), ui::PromptScriptError) << c.key << " is not offered";
            continue;
        }
        form.actChangeExecute();
        ASSERT_NE(form.Current(), nullptr);
        EXPECT_EQ(form.Current()->reference, s("PQ1")) << "the grid stays on the payment";
        EXPECT_EQ(form.dbgUN->item(form.dbgUN->currentRow(), 1)->text().trimmed(), s(c.key));
        EXPECT_EQ(form.Current()->oedt, s(c.letter));
        EXPECT_EQ(con().scalar(s("SELECT OEDT FROM AR WHERE ID = :ID AND Reference = 'PQ1'"), {{s("ID"), a}}).toString(),
                  s(c.letter));
    }
    // The choice groups: both start on the invoice number; Order By amount
    // with Descending lists the largest amount first.
    EXPECT_EQ(form.rgFind->Items().size(), 4);
    EXPECT_EQ(form.rgFind->ItemIndex(), 1);
    con().execute(s("INSERT INTO AR (ID, Reference, Type, InvNo, [Desc], [Date], Amt, Bal) "
                    "VALUES (:ID, 'PQ2', 'UN', '', 'larger payment', :D, 900, 900)"),
                  {{s("ID"), a}, {s("D"), d(2099, 1, 6)}});
    // Changing the order and ticking the box must reload the list by themselves; no reload is
    // called here. The 900 of PQ2 is meant to be the largest amount of this customer.
    form.rgOrder->SetItemIndex(3);
    form.cbDescending->setChecked(true);
    ASSERT_GE(form.dbgUN->rowCount(), 2);
    EXPECT_EQ(form.dbgUN->item(0, 2)->text(), s("larger payment"));
    for (int r = 1; r < form.dbgUN->rowCount(); ++r)
        EXPECT_GE(form.dbgUN->item(r - 1, 3)->text().toDouble(), form.dbgUN->item(r, 3)->text().toDouble());
}

TEST_F(MissingJobNumbers, TheJobPickOffersTheVendorsJobsAndThePostCostsTheLineToItsCostCentre)
{
    const QString cust = con().scalar(s("SELECT MIN(ID) FROM Cust")).toString();
    // A job belongs to a vendor only through its documents: the job is named on an order, and the
    // order's line names the vendor in ParentVend. Both jobs share one customer, so the vendor is
    // all that sets them apart.
    const auto job = [&](const char *vend, const char *jobNo, const char *doc) {
        con().execute(s("INSERT INTO Jobs (JobNo, [Desc]) VALUES (:J, 'Vendor job')"), {{s("J"), s(jobNo)}});
        con().execute(s("INSERT INTO OE (Number, Type, ID, JobNo) VALUES (:N, 'O', :ID, :J)"),
                      {{s("N"), s(doc)}, {s("ID"), cust}, {s("J"), s(jobNo)}});
        con().execute(s("INSERT INTO OEDet (Number, Type, ParentVend) VALUES (:N, 'O', :V)"),
                      {{s("N"), s(doc)}, {s("V"), RightJustify(s(vend), 6)}});
    };
    job("NJ1", "JV100", "NJDOC1");
    job("NJ2", "JV200", "NJDOC2");
    {
        auto pick = picklists::TDocPickBase::Create<picklists::TfrmPickJobNo>(conp(), RightJustify(s("NJ1"), 6));
        EXPECT_TRUE(pick->selectKey(s("JV100")));
        EXPECT_FALSE(pick->selectKey(s("JV200"))) << "a job of documents another vendor supplied";
    }
    // A contractor's line on entity 02 and cost centre 07.
    const QString acct = BuildFullAccount(s("02"), s("07"), s("5600"));
    con().execute(s("INSERT INTO APBatchHist (ID, InvNo, Reference, [Desc], Type, Batch, Entity, [Date], Amt) "
                    "VALUES (:ID, 'INV-C', 'RF9', 'Fitting', 'IN', 'APB1', '02', :D, 30)"),
                  {{s("ID"), RightJustify(s("NJ1"), 6)}, {s("D"), d(2099, 1, 4)}});
    // The job is NULL here, where the fixture's lines have an empty text. Both have to count as
    // missing a job.
    con().execute(s("INSERT INTO APBtchDTHist (Reference, Batch, Acct, Amount, [Desc], [Date], JobNo, StockPO) "
                    "VALUES ('RF9', 'APB1', :A, 30, 'fitting', :D, NULL, NULL)"),
                  {{s("A"), acct}, {s("D"), d(2099, 1, 4)}});
    {
        // The vendor by its pick, the line by the find box, the job by its pick.
        ui::ScopedScriptedPrompter prompts({s("focus edVendor"), s("do bbnPick"), s("pick NJ1"), s("focus edFind"),
                                            s("type inv-c"), s("key Return"), s("focus dbgData"), s("do bbnPick"),
                                            s("pick JV100"), s("do bbnPost"), s("yes"), s("ok"), s("do bbnOK")});
        TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
        ui::prompter().runModal(form);
        EXPECT_EQ(prompts->remaining(), 0);
        EXPECT_EQ(prompts->records().last().number, 5045);
    }
    EXPECT_EQ(con().scalar(s("SELECT JobNo FROM APBtchDTHist WHERE Reference = 'RF9'")).toString().trimmed(), s("JV100"));
    // NJ1 also has the two lines of INV-A. The find box had narrowed the grid to INV-C, so the job
    // must have gone to that line alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM APBtchDTHist WHERE Reference = 'RF1' AND JobNo = 'JV100'"), 0)
        << "the other invoice's lines keep no job";
    // The expected cost centre is put together from the shop's own settings. With a mask beginning
    // with "-", entity 02 and centre 07 give 02-07 when the entity comes first and 07-02 when it
    // doesn't.
    const bool entityFirst = con().scalar(s("SELECT ENTITY1ST FROM Sys")).toBool();
    const QString mask = con().scalar(s("SELECT MASKCHAR FROM Sys")).toString().left(1);
    EXPECT_EQ(con().scalar(s("SELECT CstCtr FROM JC WHERE JobNo = 'JV100'")).toString().trimmed(),
              entityFirst ? s("02") + mask + s("07") : s("07") + mask + s("02"));
    EXPECT_DOUBLE_EQ(con().scalar(s("SELECT Amt FROM JC WHERE JobNo = 'JV100'")).toDouble(), 30);

    // The vendor pick leaves service vendors out.
    ui::ScopedScriptedPrompter prompts({s("focus edVendor"), s("do bbnPick"), s("pick NJ3")});
    // NJ3 is a service vendor, whose lines can't take jobs, so the pick leaves it out just as
    // CheckNoJobVendor refuses it when typed.
    TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
    EXPECT_THROW(ui::prompter().runModal(form), ui::PromptScriptError);
}

TEST_F(MissingJobNumbers, TheStockOrderPickOffersTheVendorsClosedUnpaidOrdersAndThePostTakesOne)
{
    stockOrder("PONJ1");
    stockOrder("PONJ2");
    stockOrder("PONJ3");
    // Closed and not yet paid; closed and paid; another vendor's.
    con().execute(s("UPDATE IP SET ID = :V, Closed = TRUE WHERE Number IN ('PONJ1', 'PONJ2')"),
                  {{s("V"), RightJustify(s("NJ2"), 6)}});
    // PONJ2 now differs from PONJ1 only in being marked as paid, so its absence from the pick can
    // have no other cause.
    con().execute(s("UPDATE IP SET APDocket = TRUE WHERE Number = 'PONJ2'"));
    con().execute(s("UPDATE IP SET ID = :V, Closed = TRUE WHERE Number = 'PONJ3'"), {{s("V"), RightJustify(s("NJ1"), 6)}});
    for (const char *key : {"PONJ2", "PONJ3"}) {
        ui::ScopedScriptedPrompter prompts({s("focus dbgData"), s("do bbnPick"), s("pick ") + s(key)});
        TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
        ASSERT_TRUE(form.SetVendor(s("nj2")));
        // NJ2 isn't a contractor, so the column and its pick are about stock orders; the same Pick
        // button offers jobs for NJ1.
        EXPECT_EQ(form.dbgData->horizontalHeaderItem(4)->text(), LoadZarnResString(3035));
        EXPECT_THROW(ui::prompter().runModal(form), ui::PromptScriptError) << key << " is not offered";
    }
    ui::ScopedScriptedPrompter prompts({s("focus dbgData"), s("do bbnPick"), s("pick PONJ1"), s("do bbnPost"), s("yes"),
                                        s("ok"), s("do bbnOK")});
    TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
    ASSERT_TRUE(form.SetVendor(s("nj2")));
    // The list ordered by date, newest first, still shows the vendor's lines.
    form.rgOrderBy->SetItemIndex(1);
    form.cbDescending->setChecked(true);
    // Both lines of INV-B must survive the change of order. Only the current one gets the order in
    // the script that follows, hence the count of 1 after posting.
    ASSERT_EQ(form.dbgData->rowCount(), 2);
    ui::prompter().runModal(form);
    EXPECT_EQ(prompts->remaining(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM APBtchDTHist WHERE StockPO = 'PONJ1'"), 1);
    EXPECT_EQ(con().scalar(s("SELECT POStatus FROM OEDet WHERE PONumber = 'PONJ1'")).toString(), s("Z"));
    EXPECT_TRUE(con().scalar(s("SELECT APDocket FROM IP WHERE Number = 'PONJ1'")).toBool());
}

// The description find: '_', '%', '\\' and a quote match themselves, so
// only the lines of the invoice holding them are listed. (The invoice number
// is too narrow for the table's texts.)
TEST_F(MissingJobNumbers, TheDescriptionFindListsOnlyTheInvoicesHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    const QStringList rows = zarn::test::LikeFindRows();
    for (int i = 0; i < rows.size(); ++i) {
        // The reference doubles as the invoice number, because column 0 of the grid shows the
        // invoice. Cutting the three letters RFL from it later leads back to the text stored with
        // that index.
        const QString ref = QStringLiteral("RFL%1").arg(i);
        con().execute(s("INSERT INTO APBatchHist (ID, InvNo, Reference, [Desc], Type, Batch, Entity, [Date], Amt) "
                        "VALUES (:ID, :R, :R, :T, 'IN', 'APB1', '01', :D, 30)"),
                      {{s("ID"), RightJustify(s("NJ1"), 6)}, {s("T"), rows[i]}, {s("R"), ref}, {s("D"), d(2099, 1, 9)}});
        // The searched text stands in the invoice header, while this line only says "line". The
        // find must therefore go by the header's description and still list the lines.
        con().execute(s("INSERT INTO APBtchDTHist (Reference, Batch, Acct, Amount, [Desc], [Date]) "
                        "VALUES (:R, 'APB1', :A, 30, 'line', :D)"),
                      {{s("R"), ref}, {s("A"), acct("5200")}, {s("D"), d(2099, 1, 9)}});
    }
    TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
    ASSERT_TRUE(form.SetVendor(s("nj1")));
    form.rgFindBy->SetItemIndex(2); // description
    for (const auto &c : zarn::test::kLikeFindCases) {
        form.edFind->setText(QString::fromUtf8(c.typed));
        // Lists the lines again for the text just set. One listed line is expected for each
        // search, as each invoice here has a single line.
        form.reload();
        QStringList listed;
        for (int r = 0; r < form.dbgData->rowCount(); ++r)
            listed << rows.value(form.dbgData->item(r, 0)->text().trimmed().mid(3).toInt());
        EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

TEST_F(MissingJobNumbers, TheFindBoxNarrowsAndOrdersTheVendorsLines)
{
    // Two invoices of the contractor, a day apart, of different descriptions.
    con().execute(s("INSERT INTO APBatchHist (ID, InvNo, Reference, [Desc], Type, Batch, Entity, [Date], Amt) "
                    "VALUES (:ID, 'INV-Z', 'RF8', 'Adhesive', 'IN', 'APB1', '01', :D, 30)"),
                  {{s("ID"), RightJustify(s("NJ1"), 6)}, {s("D"), d(2099, 1, 9)}});
    con().execute(s("INSERT INTO APBtchDTHist (Reference, Batch, Acct, Amount, [Desc], [Date]) "
                    "VALUES ('RF8', 'APB1', :A, 30, 'underlay', :D)"),
                  {{s("A"), acct("5200")}, {s("D"), d(2099, 1, 9)}});
    ui::ScopedScriptedPrompter prompts({s("ok")});
    TfrmNoJobPurchasesMaint form(conp(), s("ADMIN"));
    ASSERT_TRUE(form.SetVendor(s("nj1")));
    // Joins the invoice numbers in the order of the grid, so one comparison covers both which
    // lines are listed and how they are sorted. An invoice shows up once for each line.
    const auto invoices = [&] {
        QStringList out;
        for (int r = 0; r < form.dbgData->rowCount(); ++r)
            out << form.dbgData->item(r, 0)->text();
        return out.join(s(","));
    };
    // INV-A appears twice for its two expense lines, its tax line being hidden, and INV-Z once.
    // This is the unfiltered list the cases below start from.
    EXPECT_EQ(invoices(), s("INV-A,INV-A,INV-Z"));
    const QString day = QDate(2099, 1, 9).toString(db::shortDateFormat());
    struct Case {
        // Both choices count from 0 as invoice number, date and description. INV-A is dated 3
        // January and INV-Z 9 January, so ascending dates put INV-Z last, while descending dates
        // or the description put it first.
        int findBy, orderBy;
        bool descending;
        QString text;
        const char *expected;
    } cases[] = {
        {0, 0, false, s("inv-z"), "INV-Z"},              // invoice number, typed in lower case
        {2, 0, false, s("adhes"), "INV-Z"},              // description
        {1, 0, false, day, "INV-Z"},                     // date
        {0, 1, true, QString(), "INV-Z,INV-A,INV-A"},    // by date, newest first
        {0, 1, false, QString(), "INV-A,INV-A,INV-Z"},   // by date
        {0, 2, false, QString(), "INV-Z,INV-A,INV-A"},   // by description: Adhesive before Goods
    };
    for (const Case &c : cases) {
        form.rgFindBy->SetItemIndex(c.findBy);
        form.rgOrderBy->SetItemIndex(c.orderBy);
        form.cbDescending->setChecked(c.descending);
        form.edFind->setText(c.text);
        // Called once all four settings are in place, so the list compared belongs to this case
        // and not to a mix with the one before.
        form.reload();
        EXPECT_EQ(invoices(), s(c.expected)) << c.text.toStdString() << " " << c.orderBy;
    }
    // A date find that is not a date says so.
    form.rgFindBy->SetItemIndex(1);
    // The one scripted "ok" answers the message about the date. The window reports the refusal
    // itself, so reload() returns normally and nothing is thrown at the caller.
    form.edFind->setText(s("soon"));
    form.reload();
    EXPECT_EQ(prompts->records().last().number, 6023);
}

} // namespace zarn::adtest
