// AP cheque runs, memos and credit applications.

#include "APPostingFixture.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/test/WatchedStatements.h"
#include "zarn/ui/Prompt.h"

#include <algorithm>
#include <map>

namespace zarn::posting::aptest {
namespace {

using APChequePosting = APPostingFixture;

// Each row of the table is posted as a run of its own: a batch, one invoice and one cheque. A
// refused run must leave all three as they were, and a posted one must clear them, so the same
// checks serve both outcomes.
TEST_F(APChequePosting, ChequeRulesTableOfCases)
{
    // An empty error means the run is expected to post; any other text must be the whole of what
    // the run reports.
    struct Case {
        const char *name;
        bool printed, isVoid;
        double bal, paid;
        QString error;
    };
    // The third row's message names S00003, the sequence made from its place in the table, so a
    // case put in before it changes the expected text.
    const std::vector<Case> cases = {
        {"batch not printed", false, false, 100, 100, message(6225, {249})},
        {"a void cheque", true, true, 100, 100, message(6227)},
        {"paid above the balance", true, false, 50, 100, message(6229, {}, {QStringLiteral("S00003")})},
        {"paid in full", true, false, 100, 100, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The width of 8 pads the number with blanks on the left, so the first case gets "
        // 73001", the same form as the batch literals in the other tests.
        const QString batch = QStringLiteral("%1").arg(73000 + ++n, 8);
        const QString seq = QStringLiteral("S%1").arg(n, 5, 10, QLatin1Char('0'));
        chequeHeader(batch, c.printed);
        posted(V1, QStringLiteral("C%1").arg(n, 5, 10, QLatin1Char('0')), seq, c.bal, c.bal, c.paid, batch);
        cheque(batch, V1, QStringLiteral("10%1").arg(n), c.paid, seq, false, c.isVoid);
        const bool ok = c.error.isEmpty();
        EXPECT_EQ(postCheques(batch), ok);
        EXPECT_EQ(errorText(), c.error);
        const db::Params s{{QStringLiteral("s"), seq}};
        // Paid in full goes from 100 to 0. The cheque of 100 on a balance of 50 must leave 50, not
        // -50.
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT BAL FROM AP WHERE INVSEQ = :s"), s), ok ? c.bal - c.paid : c.bal);
        // Posting removes the waiting cheque and the batch header. After a refusal both are still
        // there, so the batch can be run again.
        EXPECT_EQ(count(QStringLiteral("CHECKS"), QStringLiteral("BATCH = '%1'").arg(batch)), ok ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = '%1'").arg(batch)), ok ? 0 : 1);
        if (ok) {
            const auto [debits, credits] = glSums(batch);
            EXPECT_DOUBLE_EQ(debits, c.paid);
            EXPECT_DOUBLE_EQ(credits, c.paid);
            // The prepared amount is set back to NULL, not to zero; a zero left in PDTODAY fails
            // here.
            EXPECT_EQ(value(QStringLiteral("SELECT PDTODAY FROM AP WHERE INVSEQ = :s"), s).isNull(), true);
        }
    }
}

// Two cheques to one vendor: two bank credits, or one "for V" line by payee.
TEST_F(APChequePosting, BankCreditsPerChequeOrPerPayee)
{
    // Both rounds run on the same data, so each has its own batch, and the prefix N or P keeps the
    // references, sequences and cheque numbers of one round apart from the other's.
    for (const bool byPayee : {false, true}) {
        SCOPED_TRACE(byPayee ? "by payee" : "by cheque");
        const QString batch = byPayee ? QStringLiteral("   73102") : QStringLiteral("   73101");
        const QString p = byPayee ? QStringLiteral("P") : QStringLiteral("N");
        chequeHeader(batch, true);
        posted(V1, p + QStringLiteral("R001"), p + QStringLiteral("S0001"), 40, 40, 40, batch);
        posted(V1, p + QStringLiteral("R002"), p + QStringLiteral("S0002"), 60, 60, 60, batch);
        cheque(batch, V1, p + QStringLiteral("201"), 40, p + QStringLiteral("S0001"));
        cheque(batch, V1, p + QStringLiteral("202"), 60, p + QStringLiteral("S0002"));
        ASSERT_TRUE(postCheques(batch, true, byPayee)) << errorText().toStdString();
        const db::Params b{{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("1000")}};
        // Account 1000 is the bank account given to the run. Cheques of 40 and 60 make two rows
        // there, or a single one when joined by payee.
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :b AND ACCT = :a"), b), byPayee ? 1 : 2);
        if (byPayee) {
            // The joined line carries the number of the first cheque, P201. Only the start of the
            // text is compared, up to where the payee follows.
            EXPECT_TRUE(value(QStringLiteral("SELECT \"DESC\" FROM GL WHERE BATCH = :b AND ACCT = :a"), b)
                            .toString()
                            .startsWith(QStringLiteral("## Cheque # ") + p + QStringLiteral("201 for V : ")));
        }
        // Joining the bank credits changes the ledger alone: the payables still get one payment
        // row for each invoice, two in either round.
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("\"TYPE\" = 'PA' AND BATCH = :b"), {{QStringLiteral("b"), batch}}), 2);
    }
}

// A vendor paid by bank transfer: one EFT row of the three cheques' sum;
// an account failing its check digits refuses the run.
TEST_F(APChequePosting, ThreeChequesToAnEFTVendorMakeOneEFTRow)
{
    // The error is empty for the account that passes. The two accounts differ in one digit only,
    // so nothing but the check digits can tell them apart.
    struct Case {
        const char *name, *account;
        QString error;
    };
    int n = 0;
    for (const Case &c : {Case{"valid account", "01-0001-0000010-00", {}},
                          Case{"failing check digits", "01-0001-0000011-00",
                               QStringLiteral("EFT Bank Account number for Vendor # %1 is not valid.").arg(V2.trimmed())}}) {
        SCOPED_TRACE(c.name);
        // The same vendor is used in both rounds, so the second update replaces the account that
        // the first round posted with.
        exec(QStringLiteral("UPDATE VEND SET EFTACCT = :a, EFTCODE = 'BENCH' WHERE ID = :v"),
             {{QStringLiteral("a"), QLatin1String(c.account)}, {QStringLiteral("v"), V2}});
        const QString batch = QStringLiteral("%1").arg(73200 + ++n, 8);
        chequeHeader(batch, true);
        // The cheques are 10, 20 and 30, which gives the 60 expected in the single EFT row. The
        // round number is part of each sequence and cheque number, such as E10001 and 511, so the
        // rounds do not collide.
        for (int i = 1; i <= 3; ++i) {
            const QString seq = QStringLiteral("E%1%2").arg(n).arg(i, 4, 10, QLatin1Char('0'));
            posted(V2, seq, seq, 10.0 * i, 10.0 * i, 10.0 * i, batch);
            cheque(batch, V2, QStringLiteral("5%1%2").arg(n).arg(i), 10.0 * i, seq);
        }
        const bool ok = c.error.isEmpty();
        EXPECT_EQ(postCheques(batch), ok);
        EXPECT_EQ(errorText(), c.error);
        const db::Params b{{QStringLiteral("b"), batch}};
        // A refusal must leave no EFT row at all, not even one for part of the cheques.
        EXPECT_EQ(count(QStringLiteral("EFTDetails"), QStringLiteral("BATCH = :b"), b), ok ? 1 : 0);
        if (ok) {
            EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMOUNT FROM EFTDetails WHERE BATCH = :b"), b), 60);
        }
    }
}

// A run posted on a later day than the one it was made for: its EFT row is
// dated as the run and its ledger lines, not with the clock, for a prepared
// run (the batch's date) and a manual one (the date the clerk gave).
TEST_F(APChequePosting, AnEFTPaymentIsDatedAsItsRunNotByTheClock)
{
    // The run's date has to differ from today, or a row dated by the clock would look just like a
    // row dated by the run and the test would prove nothing.
    ASSERT_NE(Day, QDate::currentDate());
    exec(QStringLiteral("UPDATE VEND SET EFTACCT = '01-0001-0000010-00', EFTCODE = 'BENCH' WHERE ID = :v"),
         {{QStringLiteral("v"), V1}});
    // Both kinds of run pay the same vendor 45. They differ in where the date comes from and in
    // how the batch is named.
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared" : "manual");
        if (prepared) {
            chequeHeader(QStringLiteral("   73301"), true);
            posted(V1, QStringLiteral("DR001"), QStringLiteral("DS0001"), 45, 45, 45, QStringLiteral("   73301"));
            cheque(QStringLiteral("   73301"), V1, QStringLiteral("601"), 45, QStringLiteral("DS0001"));
        } else {
            manualCheque(QStringLiteral("DR002"), QStringLiteral("DS0002"), QStringLiteral("602"), 45);
        }
        // An empty batch with prepared set to false starts the manual run.
        ASSERT_TRUE(postCheques(prepared ? QStringLiteral("   73301") : QString(), prepared)) << errorText().toStdString();
        const QString reference = prepared ? QStringLiteral("DR001") : QStringLiteral("DR002");
        // The batch is read back from the payment row because a manual run is posted under a new
        // number that is not known beforehand. For the prepared run this gives 73301 again.
        const db::Params b{{QStringLiteral("b"), value(QStringLiteral("SELECT BATCH FROM AP WHERE \"TYPE\" = 'PA' AND "
                                                                      "REFERENCE = :r"),
                                                       {{QStringLiteral("r"), reference}})}};
        EXPECT_EQ(value(QStringLiteral("SELECT POSTED FROM EFTDetails WHERE BATCH = :b"), b).toDate(), Day);
        // The earliest and the latest date are both compared with the run's day, which leaves no
        // room for a ledger line of the batch with another date in between.
        EXPECT_EQ(value(QStringLiteral("SELECT MIN(\"DATE\") FROM GL WHERE BATCH = :b"), b).toDate(), Day);
        EXPECT_EQ(value(QStringLiteral("SELECT MAX(\"DATE\") FROM GL WHERE BATCH = :b"), b).toDate(), Day);
    }
}

// The balance read when the run was loaded is checked again as it is paid:
// an invoice another program paid part of meanwhile stops the run, and
// nothing of it is written.
TEST_F(APChequePosting, AnInvoicePaidElsewhereSinceTheRunWasLoadedStopsTheRun)
{
    // The invoice of 100 is to be paid in full, so any fall in its balance after loading makes the
    // payment too large.
    const QString batch = QStringLiteral("   73401");
    chequeHeader(batch, true);
    posted(V1, QStringLiteral("GR0001"), QStringLiteral("GS0001"), 100, 100, 100, batch);
    cheque(batch, V1, QStringLiteral("701"), 100, QStringLiteral("GS0001"));
    // The controller is built here and Open and Execute are called one by one, since the change to
    // the invoice has to land between loading and posting.
    form = std::make_unique<TfrmPostingCommon>();
    TdmAPPreparedCheques controller(batch, true, ds.path(), QStringLiteral("ADMIN"), true, form.get(), con,
                                    {acct("1000"), false, Period, Day});
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    // A separate connection plays the other program. It takes the balance from 100 to 40 while the
    // loaded run still means to pay 100.
    ds.connect()->execute(QStringLiteral("UPDATE AP SET BAL = 40 WHERE INVSEQ = 'GS0001'"));
    EXPECT_FALSE(controller.Execute());
    // The refusal comes from the posting statements themselves, not from the rules checked
    // beforehand, so the last line of the log is the general failure text.
    EXPECT_EQ(form->Log().constLast().Text, QStringLiteral("SQL Failed."));
    const db::Params b{{QStringLiteral("b"), batch}};
    // The other program's 40 must stand: neither put back to 100 nor brought down to -60.
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("GR0001")), 40);
    // No payment of the run's invoice (the demo's own history has one of its own).
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("\"TYPE\" = 'PA' AND REFERENCE = 'GR0001'")), 0);
    // The failing statement has to undo the whole unit: no ledger line and no cheque history
    // remain, while the cheque and its batch header are still waiting.
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("ChecksHist"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("CHECKS"), QStringLiteral("BATCH = :b"), b), 1);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 1);
}

// An invoice a cheque pays nothing of: no payment row, but its prepared
// columns are cleared with the others'.
TEST_F(APChequePosting, AnInvoicePaidNothingGetsNoPaymentRowButIsCleared)
{
    const QString batch = QStringLiteral("   73301");
    chequeHeader(batch, true);
    posted(V1, QStringLiteral("ZR0001"), QStringLiteral("ZS0001"), 50, 50, 50, batch);
    // This invoice has a balance of 30 and a prepared payment of 0, yet it belongs to the batch
    // like the one that is paid.
    posted(V1, QStringLiteral("ZR0002"), QStringLiteral("ZS0002"), 30, 30, 0, batch);
    // The cheque lists its invoices as sequences of six characters run together without a
    // separator, so a sequence of another length would shift the ones after it.
    cheque(batch, V1, QStringLiteral("601"), 50, QStringLiteral("ZS0001ZS0002"));
    ASSERT_TRUE(postCheques(batch)) << errorText().toStdString();
    // Only ZS0001 gets a payment row; a row of 0.00 for ZS0002 would make the count two.
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("\"TYPE\" = 'PA' AND BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("ZR0002")), 30);
    // If the clearing went by payment rows alone, ZS0002 would stay tied to a batch that is
    // already posted.
    EXPECT_TRUE(value(QStringLiteral("SELECT CKBATCH FROM AP WHERE INVSEQ = 'ZS0002'")).isNull());
    // The history keeps the cheque's full list of invoices, the unpaid one included.
    EXPECT_EQ(value(QStringLiteral("SELECT InvNumbers FROM ChecksHist WHERE BATCH = :b"), {{QStringLiteral("b"), batch}})
                  .toString(),
              QStringLiteral("ZS0001ZS0002"));
}

// Manual cheques wait under one shared batch key until they are posted. The run moves them to a
// batch number of its own, under which the payment, the cheque history and the posted batch can be
// found.
TEST_F(APChequePosting, ManualChequesCarryTheNewBatchAndLeaveNoAPMANRow)
{
    manualCheque(QStringLiteral("MR001"), QStringLiteral("MS0001"), QStringLiteral("301"), 80);
    ASSERT_TRUE(postCheques(QString(), false)) << errorText().toStdString();
    // Both the cheque and the header under the shared key must be gone, or the next manual run
    // would find this cheque again.
    EXPECT_EQ(count(QStringLiteral("CHECKS"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), Apman}}), 0);
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), Apman}}), 0);
    // The new number is known only to the run, so it is taken from the payment row of the invoice.
    const QString batch = value(QStringLiteral("SELECT BATCH FROM AP WHERE \"TYPE\" = 'PA' AND REFERENCE = 'MR001'")).toString();
    // Batch keys are padded with blanks, so the value is trimmed before it is compared with the
    // bare name.
    EXPECT_NE(batch.trimmed(), QStringLiteral("APMAN"));
    EXPECT_EQ(count(QStringLiteral("ChecksHist"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("MR001")), 0);
}

// A manual cheque entered while a run is in progress is not one the run
// posted: it stays, with its invoice unpaid, for the next run (the manual
// cheque entry makes the batch header again when it next needs it).
TEST_F(APChequePosting, AManualChequeEnteredDuringTheRunStaysForTheNext)
{
    manualCheque(QStringLiteral("MR003"), QStringLiteral("MS0003"), QStringLiteral("303"), 80);
    // This invoice exists before the run is loaded, but with nothing to pay on it; its cheque is
    // entered only later.
    posted(V1, QStringLiteral("MR004"), QStringLiteral("MS0004"), 25, 25, 0);
    form = std::make_unique<TfrmPostingCommon>();
    TdmAPPreparedCheques controller(QString(), false, ds.path(), QStringLiteral("ADMIN"), true, form.get(), con,
                                    {acct("1000"), false, Period, Day});
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    {
        // The late entry goes through a connection of its own and does two things: it sets 25 to
        // be paid on the invoice and adds cheque 304 under the same key as cheque 303. The block
        // ends that connection's use here before the run goes on.
        auto other = ds.connect();
        other->execute(QStringLiteral("UPDATE AP SET MPDTODAY = 25 WHERE INVSEQ = 'MS0004'"));
        other->execute(QStringLiteral("INSERT INTO CHECKS (BATCH, ID, \"CHECK\", AMOUNT, \"DATE\", INVNUMBERS, MANUAL, VOID, "
                                      "REPRINT) VALUES (:b, :id, '304', 25, :d, 'MS0004', TRUE, FALSE, FALSE)"),
                       {{QStringLiteral("b"), Apman}, {QStringLiteral("id"), V1}, {QStringLiteral("d"), Day}});
    }
    // The late cheque must not make the run fail either: it posts what it loaded and leaves the
    // rest alone.
    ASSERT_TRUE(controller.Execute()) << errorText().toStdString();
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("MR003")), 0);
    // Had the run picked its cheques by the batch key again while posting, this invoice would have
    // gone from 25 to 0.
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("MR004")), 25);
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("\"TYPE\" = 'PA' AND REFERENCE = 'MR004'")), 0);
    // Cheque 304 still waits under the shared key, so clearing the posted cheques must not empty
    // that whole batch.
    EXPECT_EQ(value(QStringLiteral("SELECT \"CHECK\" FROM CHECKS WHERE BATCH = :b"), {{QStringLiteral("b"), Apman}}).toString(),
              QStringLiteral("304"));
}

// Two programs that loaded the manual cheques before either posted: the
// second finds the run gone and pays nothing again.
TEST_F(APChequePosting, AManualRunPostedByAnotherProgramSinceItWasLoadedPaysOnce)
{
    manualCheque(QStringLiteral("MR002"), QStringLiteral("MS0002"), QStringLiteral("302"), 80);
    const TChequeRunChoices choices{acct("1000"), false, Period, Day};
    // Each run logs to a form of its own, so that the refusal can be read from the second log
    // alone.
    TfrmPostingCommon firstForm, secondForm;
    TdmAPPreparedCheques first(QString(), false, ds.path(), QStringLiteral("ADMIN"), true, &firstForm, con, choices);
    // The second run works on a connection of its own, as another program would.
    TdmAPPreparedCheques second(QString(), false, ds.path(), QStringLiteral("ADMIN"), true, &secondForm, ds.connect(), choices);
    first.Open();
    second.Open();
    // Both must be loaded before either posts. If the second were opened after the first had
    // posted, it would find no cheques and the clash would never arise.
    ASSERT_TRUE(first.Loaded() && second.Loaded());
    ASSERT_TRUE(first.Execute());
    EXPECT_FALSE(second.Execute());
    // All error lines of the second run are gathered and compared as a list, so a further error
    // beside the expected one also fails the test.
    QStringList refused;
    for (const TLine &l : secondForm.Log())
        if (l.Kind == TLine::Error)
            refused << l.Text;
    EXPECT_EQ(refused, QStringList{message(16030, {}, {QStringLiteral("APMAN")})});
    // An invoice of 80 paid twice would stand at -80. The single payment row and single history
    // row below show that the second run added nothing.
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("MR002")), 0);
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("\"TYPE\" = 'PA' AND REFERENCE = 'MR002'")), 1);
    EXPECT_EQ(count(QStringLiteral("ChecksHist"), QStringLiteral("\"CHECK\" = '302'")), 1);
}

// A run of many cheques to two vendors, one paid by bank transfer, reads
// the vendors and the invoices it pays in as many statements for fifty
// cheques as for five; every invoice is paid off, the transfer vendor's
// cheques make one EFT row of their sum, and the GL balances.
TEST_F(APChequePosting, VendorsAndInvoicesAreReadAsOftenForFiftyChequesAsForFive)
{
    // Only V2 is set to be paid by bank transfer here; the cheques to V1 must not add to the EFT
    // sum.
    exec(QStringLiteral("UPDATE VEND SET EFTACCT = '01-0001-0000010-00', EFTCODE = 'BENCH' WHERE ID = :v"),
         {{QStringLiteral("v"), V2}});
    // The vendors, and the invoices as the run is loaded (not the existence
    // check of each invoice); on PostgreSQL a result read on past its first
    // page is the same read, not counted again.
    const QRegularExpression reads(
        QStringLiteral("^(?!.*\\)\\s+zq\\s+OFFSET\\s+\\d+\\s*$)\\s*SELECT\\b(.*\\b(FROM|JOIN)\\s+[\"\\[]?VEND[\"\\]]?(\\s|$)|"
                       "(.*\\bSELECT)?\\s+InvNo,\\s*InvSeq,\\s*Reference\\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The number of matching statements, kept by the size of the run, so that both sizes can be
    // compared after the loop.
    std::map<int, int> asked;
    // The batches are 74005 and 74050, and the marks K and L keep the sequences and cheque numbers
    // of the two sizes apart.
    for (const int cheques : {5, 50}) {
        SCOPED_TRACE(cheques);
        const QString batch = QStringLiteral("%1").arg(74000 + cheques, 8);
        const QChar mark = cheques == 5 ? QLatin1Char('K') : QLatin1Char('L');
        chequeHeader(batch, true);
        double transferred = 0;
        for (int i = 1; i <= cheques; ++i) {
            const QString seq = QStringLiteral("%1%2").arg(mark).arg(i, 5, 10, QLatin1Char('0'));
            // Odd cheques go to V1 and even ones to V2. With five cheques, numbers 2 and 4 are
            // transferred, 12 + 14 = 26; with fifty, the even ones come to 900.
            const QString &vendor = i % 2 ? V1 : V2;
            posted(vendor, seq, seq, 10.0 + i, 10.0 + i, 10.0 + i, batch);
            cheque(batch, vendor, QStringLiteral("%1%2").arg(mark).arg(i, 4, 10, QLatin1Char('0')), 10.0 + i, seq);
            transferred += i % 2 ? 0 : 10.0 + i;
        }
        form = std::make_unique<TfrmPostingCommon>();
        TdmAPPreparedCheques controller(batch, true, ds.path(), QStringLiteral("ADMIN"), true, form.get(), con,
                                        {acct("1000"), false, Period, Day});
        bool done = false;
        {
            // The watch begins before Open, because loading already reads the invoices, and ends
            // with the block, so that neither the setup nor the checks below are counted. It
            // covers the connection passed in and the one the controller's data access holds,
            // since a read may go through either.
            test::WatchedStatements watched(
                reads, {con.get(), dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get()});
            controller.Open();
            done = controller.Loaded() && controller.Execute();
            asked[cheques] = watched.count();
        }
        // Checked only once the watch has ended; a run that stopped early would also have asked
        // less and made the counts meaningless.
        ASSERT_TRUE(done) << errorText().toStdString();
        const QString mine = QStringLiteral("INVSEQ LIKE '%1%'").arg(mark);
        EXPECT_EQ(count(QStringLiteral("AP"), mine + QStringLiteral(" AND \"TYPE\" = 'IN' AND BAL = 0")), cheques);
        const db::Params b{{QStringLiteral("b"), batch}};
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("\"TYPE\" = 'PA' AND BATCH = :b"), b), cheques);
        EXPECT_EQ(count(QStringLiteral("CHECKS"), QStringLiteral("BATCH = :b"), b), 0);
        EXPECT_EQ(count(QStringLiteral("EFTDetails"), QStringLiteral("BATCH = :b"), b), 1);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMOUNT FROM EFTDetails WHERE BATCH = :b"), b), transferred);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, credits);
        // Cheque i pays 10 + i, so five cheques come to 50 + 15 = 65 and fifty to 500 + 1275 =
        // 1775.
        EXPECT_DOUBLE_EQ(debits, 10.0 * cheques + cheques * (cheques + 1) / 2.0);
    }
    // Without this lower bound, a pattern that matched nothing would give 0 for both sizes and the
    // equality below would pass without proving anything.
    EXPECT_GE(asked[5], 3);
    EXPECT_EQ(asked[50], asked[5]);
}

using APMemoPosting = APPostingFixture;

// With no memo waiting the run, as the clerk starts it, says there is
// nothing to post instead of asking to post totals of 0.00, and writes
// nothing.
TEST_F(APMemoPosting, WithNothingWaitingTheRunSaysSoInsteadOfAskingToPostNothing)
{
    // Any memos already in the data are removed first, so that the run really has nothing to load.
    exec(QStringLiteral("DELETE FROM APMemo"));
    exec(QStringLiteral("UPDATE Sys SET APMEMOPRN = TRUE"));
    const int gl = count(QStringLiteral("GL"));
    form = std::make_unique<TfrmPostingCommon>();
    // Answers are laid ready for three prompts, so a wrongly asked question would be answered and
    // recorded rather than stop the test.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("ok")});
    // The third argument is false here and true in the other memo runs built by hand: this run is
    // to show its prompts, which are the subject of the test.
    TdmAPDRCRPost controller(QStringLiteral("ADMIN"), ds.path(), false, form.get(), con, Period, Day);
    controller.Open();
    // The run may stop at loading or at posting; either counts as refused.
    EXPECT_FALSE(controller.Loaded() && controller.Execute());
    // Looks for a prompt by its number among those recorded, wherever it came in the sequence.
    const auto shown = [&](int number) {
        const QList<ui::PromptRecord> &r = script->records();
        return std::any_of(r.begin(), r.end(), [number](const ui::PromptRecord &p) { return p.number == number; });
    };
    EXPECT_TRUE(shown(6226));
    EXPECT_FALSE(shown(5161)) << "asked to post 0.00";
    EXPECT_EQ(count(QStringLiteral("GL")), gl);
}

// The first run finds no memo and is refused. The second posts a debit of 10 on an invoice of 100,
// which raises what is owed to 110.
TEST_F(APMemoPosting, ADebitRaisesTheBalanceAndAnEmptyRunIsRefused)
{
    EXPECT_FALSE(postMemos());
    EXPECT_EQ(errorText(), message(6226));
    exec(QStringLiteral("UPDATE Sys SET APMEMOPRN = TRUE"));
    posted(V1, QStringLiteral("DM0001"), QStringLiteral("DS0001"), 100, 100);
    exec(QStringLiteral("INSERT INTO APMemo (REFERENCE, DRCR, AMT, \"DATE\", \"DESC\", ID, ACCT) "
                        "VALUES ('DM0001', 'D', 10, :d, 'Freight missed', :v, :a)"),
         {{QStringLiteral("d"), Day}, {QStringLiteral("v"), V1}, {QStringLiteral("a"), Expense}});
    ASSERT_TRUE(postMemos()) << errorText().toStdString();
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("DM0001")), 110);
    // A posted memo is removed, so it cannot be posted a second time.
    EXPECT_EQ(count(QStringLiteral("APMemo")), 0);
    // The memo was entered without a batch, so the number the run gave it is read from the debit
    // row in the payables.
    const QString batch = value(QStringLiteral("SELECT BATCH FROM AP WHERE \"TYPE\" = 'DR'")).toString();
    // Owing more means a credit of 10 to the payables control account 2000, balanced below by a
    // debit of 10 to the account named on the memo.
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE BATCH = :b AND ACCT = :a"),
                           {{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("2000")}}),
                     10);
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(DEBIT) FROM GL WHERE BATCH = :b AND ACCT = :a"),
                           {{QStringLiteral("b"), batch}, {QStringLiteral("a"), Expense}}),
                     10);
}

// A memo another user adds while a run is in progress waits for the next.
TEST_F(APMemoPosting, AMemoAddedDuringTheRunStays)
{
    exec(QStringLiteral("UPDATE Sys SET APMEMOPRN = TRUE"));
    posted(V1, QStringLiteral("DM0002"), QStringLiteral("DS0002"), 100, 100);
    // The connection is a parameter because the first memo is entered on the run's own connection
    // and the second on another. The two are alike but for the description, which is how the one
    // left behind is told apart.
    const auto memo = [&](db::Connection &c, const char *desc) {
        c.execute(QStringLiteral("INSERT INTO APMemo (REFERENCE, DRCR, AMT, \"DATE\", \"DESC\", ID, ACCT) "
                                 "VALUES ('DM0002', 'C', 5, :d, :desc, :v, :a)"),
                  {{QStringLiteral("d"), Day}, {QStringLiteral("desc"), QLatin1String(desc)}, {QStringLiteral("v"), V1},
                   {QStringLiteral("a"), Expense}});
    };
    memo(*con, "First credit");
    form = std::make_unique<TfrmPostingCommon>();
    TdmAPDRCRPost controller(QStringLiteral("ADMIN"), ds.path(), true, form.get(), con, Period, Day);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    // Entered after loading and before posting, on the same invoice and for the same amount.
    memo(*ds.connect(), "Second credit");
    ASSERT_TRUE(controller.Execute()) << errorText().toStdString();
    // One credit of 5 brings 100 to 95; 90 would mean the late memo was posted as well.
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("DM0002")), 95);
    EXPECT_EQ(count(QStringLiteral("APMemo")), 1);
    // The count alone would also pass if the run had removed the wrong memo, so the one that stays
    // is checked by its description.
    EXPECT_EQ(value(QStringLiteral("SELECT \"DESC\" FROM APMemo")).toString(), QStringLiteral("Second credit"));
}

// A memo changed by another user after the run loaded it: the run is
// refused as taken meanwhile and nothing posts.
TEST_F(APMemoPosting, AMemoChangedAfterItWasLoadedRefusesTheRunAndNothingIsWritten)
{
    exec(QStringLiteral("UPDATE Sys SET APMEMOPRN = TRUE"));
    posted(V1, QStringLiteral("DM0003"), QStringLiteral("DS0003"), 100, 100);
    exec(QStringLiteral("INSERT INTO APMemo (REFERENCE, DRCR, AMT, \"DATE\", \"DESC\", ID, ACCT) "
                        "VALUES ('DM0003', 'C', 5, :d, 'Credit', :v, :a)"),
         {{QStringLiteral("d"), Day}, {QStringLiteral("v"), V1}, {QStringLiteral("a"), Expense}});
    // The ledger and the posted batches are counted beforehand, since a refused run has no batch
    // number by which its rows could be looked for.
    const int gl = count(QStringLiteral("GL")), batches = count(QStringLiteral("PstdGLBatch"));
    form = std::make_unique<TfrmPostingCommon>();
    TdmAPDRCRPost controller(QStringLiteral("ADMIN"), ds.path(), true, form.get(), con, Period, Day);
    controller.Open();
    ASSERT_TRUE(controller.Loaded());
    // The amount goes from 5 to 50 behind the loaded run. Posting the 5 and then removing the memo
    // would lose the other user's change.
    ds.connect()->execute(QStringLiteral("UPDATE APMemo SET AMT = 50"));
    EXPECT_FALSE(controller.Execute());
    // Taking the last line of an empty log is not allowed, so the test stops here if the run said
    // nothing.
    ASSERT_FALSE(form->Log().isEmpty());
    EXPECT_EQ(form->Log().constLast().Text, message(16037, {9008}));
    // Neither the loaded 5 nor the new 50 may be taken off the invoice.
    EXPECT_DOUBLE_EQ(apBal(QStringLiteral("DM0003")), 100);
    EXPECT_EQ(count(QStringLiteral("APMemo")), 1);
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("REFERENCE = 'DM0003' AND \"TYPE\" = 'CR'")), 0);
    EXPECT_EQ(count(QStringLiteral("GL")), gl);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch")), batches);
}

using APApplyCredits = APPostingFixture;

TEST_F(APApplyCredits, CreditsAgainstInvoicesTableOfCases)
{
    // Credits carry negative balances and amounts, invoices positive ones; an empty error means
    // the application posts.
    struct Case {
        const char *name;
        std::vector<std::pair<double, double>> credits, invoices; // balance, to apply
        QString error;
    };
    // The first case nets to zero: -50 against 40 + 10. The second leaves -10 over. In the third
    // the amounts net to zero, so only the credit's own limit of -50 can refuse it. The fourth
    // does not net to zero either, yet the error expected is the one about the invoice, so that
    // rule speaks first.
    const std::vector<Case> cases = {
        {"-30 and -20 against 40 and 10", {{-30, -30}, {-20, -20}}, {{40, 40}, {10, 10}}, {}},
        {"-30 and -20 against 40 alone", {{-30, -30}, {-20, -20}}, {{40, 40}}, message(6222, {17, 7})},
        {"-60 on a balance of -50", {{-50, -60}}, {{60, 60}}, message(6220, {17}, {QStringLiteral("Posted")})},
        {"an invoice's -5.00", {{-50, -50}}, {{60, -5}}, message(6221, {7}, {QStringLiteral("Posted")})},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new vendor for each case, "   701" and on, so that the sums and counts by vendor below
        // see the rows of that case alone.
        const QString vendor = QStringLiteral("%1").arg(++n + 700, 6);
        exec(QStringLiteral("INSERT INTO VEND (ID, COMPANY, InActive, CONTRACTOR, SERVICE) VALUES (:v, 'Credit test', FALSE, "
                            "FALSE, FALSE)"),
             {{QStringLiteral("v"), vendor}});
        int k = 0;
        // The counter k runs on from the credits into the invoices, which keeps the references of
        // a case unique: A1001 and A1002 are credits, A1003 and A1004 invoices.
        for (const auto &[list, sign] : {std::pair{&c.credits, -1}, std::pair{&c.invoices, 1}})
            for (const auto &[bal, toApply] : *list) {
                const QString ref = QStringLiteral("A%1%2").arg(n).arg(++k, 3, 10, QLatin1Char('0'));
                posted(vendor, ref, ref, bal, bal);
                exec(QStringLiteral("UPDATE AP SET ToApply = :t WHERE REFERENCE = :r"),
                     {{QStringLiteral("t"), m(toApply)}, {QStringLiteral("r"), ref}});
                (void)sign;
            }
        const bool ok = c.error.isEmpty();
        // The day is taken before and after the run, because a run that passes midnight may
        // rightly carry either date.
        const QDate before = QDate::currentDate();
        EXPECT_EQ(apply(vendor), ok);
        const QDate after = QDate::currentDate();
        EXPECT_EQ(errorText(), c.error);
        const db::Params v{{QStringLiteral("v"), vendor}};
        if (ok) {
            // Every row of the run carries the one day it was posted on.
            db::Query q(con, QStringLiteral("SELECT DISTINCT \"DATE\" FROM AP WHERE ID = :v AND \"TYPE\" IN ('DR', 'CR')"));
            q.setParam(QStringLiteral("v"), vendor);
            q.open();
            // There must be a first date and, after the next step, no second one: the rows exist
            // and share a single day.
            ASSERT_FALSE(q.eof());
            const QDate day = q[QStringLiteral("DATE")].asDate();
            EXPECT_TRUE(day == before || day == after) << day.toString(Qt::ISODate).toStdString();
            q.next();
            EXPECT_TRUE(q.eof()) << "the rows of one run carry one day";
        }
        // The balances are summed without their signs, so that a credit left open cannot cancel an
        // invoice left open and pass for zero.
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT COALESCE(SUM(ABS(BAL)), 0) FROM AP WHERE ID = :v AND \"TYPE\" = 'IN'"), v),
                         ok ? 0 : [&] {
                             // After a refusal the starting balances must all remain. For the
                             // second case that is 30 + 20 + 40 = 90; the credits are negated to
                             // count as positive.
                             double s = 0;
                             for (const auto &[b, t] : c.credits)
                                 s += -b;
                             for (const auto &[b, t] : c.invoices)
                                 s += b;
                             return s;
                         }());
        // Posting writes one row for every credit and every invoice applied, four in the first
        // case; a refusal writes none.
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("ID = :v AND \"TYPE\" IN ('DR', 'CR')"), v),
                  ok ? int(c.credits.size() + c.invoices.size()) : 0);
    }
}

} // namespace
} // namespace zarn::posting::aptest
