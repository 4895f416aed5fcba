// The payables invoice purge: which invoices are candidates, the report of
// them, the question after it, and the refusal while another program is
// connected.

#include "APFixture.h"

#include "zarn/ap/APPurge.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/RowHolder.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QThread>

using namespace zarn;

namespace {

// Fixture for the purge: row() writes single payables rows, and ledger() builds the set that most
// tests share, measured against one cut-off date. Settled means a zero balance on the invoice and
// on its other rows alike.
class Purge : public aptest::APMainFixture {
protected:
    // One AP row; a vendor's unless `customer` is given.
    void row(const char *ref, const char *type, const QDate &date, int amount, int balance, const char *customer = "")
    {
        // A customer's row has a null ID and its code in CUSTID. The invoice number is the same on
        // all rows, so rows are tied together by reference and not by number.
        con().execute(QStringLiteral("INSERT INTO AP (ID, CUSTID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL) "
                                     "VALUES (:ID, :C, :R, '  INV-1', :T, :D, :X, :A, :B)"),
                      {{QStringLiteral("ID"), *customer ? QString() : QStringLiteral("  2001")},
                       {QStringLiteral("C"), QLatin1String(customer)},
                       {QStringLiteral("R"), QLatin1String(ref)},
                       {QStringLiteral("T"), QLatin1String(type)},
                       {QStringLiteral("D"), date},
                       {QStringLiteral("X"), QStringLiteral("Row %1").arg(QLatin1String(type))},
                       {QStringLiteral("A"), amount},
                       {QStringLiteral("B"), balance}});
    }
    int rows(const char *ref)
    {
        // Counts rows, not invoices: P00001 gives 2, its invoice and its payment.
        return con().scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE REFERENCE = :R"), {{QStringLiteral("R"), QLatin1String(ref)}}).toInt();
    }
    // Two purgeable invoices (one a customer's), and three that must stay.
    void ledger()
    {
        row("P00001", "IN", QDate(2024, 3, 1), 100, 0);
        row("P00001", "PA", QDate(2024, 3, 20), -100, 0);
        row("P00002", "IN", QDate(2024, 4, 1), 50, 0, "  1001");
        row("P00002", "PA", QDate(2024, 4, 2), -50, 0, "  1001");
        // Paid before the cut-off, its payment dated on it.
        row("S00001", "IN", QDate(2024, 5, 1), 70, 0);
        // The cut-off day itself is excluded: a payment dated 1 January 2025 keeps the whole
        // invoice, though the invoice is from May 2024.
        row("S00001", "PA", cutOff, -70, 0);
        // The invoice shows no balance, another row of it does.
        row("S00002", "IN", QDate(2024, 5, 1), 80, 0);
        // The invoice row alone looks settled at 0; the -10 still open on the credit is what keeps
        // S00002.
        row("S00002", "CR", QDate(2024, 5, 2), -10, -10);
        // Still owed.
        row("S00003", "IN", QDate(2024, 5, 1), 90, 90);
    }
    const QDate cutOff{2025, 1, 1};
};

TEST_F(Purge, OnlyInvoicesWhoseEveryRowIsSettledBeforeTheCutOffAreCandidates)
{
    ledger();
    EXPECT_EQ(ap::APPurgeCandidates(con(), cutOff), (QStringList{"P00001", "P00002"}));
    // 15 March falls between the invoice of 1 March and its payment of 20 March, so the date of
    // the invoice is not enough. P00002 is from April and is out as well.
    EXPECT_TRUE(ap::APPurgeCandidates(con(), QDate(2024, 3, 15)).isEmpty()) << "the payment is after this cut-off";
}

TEST_F(Purge, AReferenceIsListedOnceForEachOfItsInvoicesAndRowsWithoutOneStandAlone)
{
    ledger();
    // Two invoices of one reference, both paid.
    row("P00003", "IN", QDate(2024, 6, 1), 40, 0);
    // Candidates are listed per IN row, so P00003 is expected twice below.
    row("P00003", "IN", QDate(2024, 6, 2), 60, 0);
    row("P00003", "PA", QDate(2024, 6, 3), -100, 0);
    // A row of no date keeps its reference.
    row("S00004", "IN", QDate(2024, 6, 1), 30, 0);
    // An invalid QDate is stored as no date, which can't count as before the cut-off, so S00004 is
    // not a candidate.
    row("S00004", "PA", QDate(), -30, 0);
    // Rows without a reference share none: an owed one keeps nothing else.
    for (const auto &[balance, day] : {std::pair{0, QDate(2024, 7, 1)}, std::pair{25, QDate(2024, 7, 2)}})
        con().execute(QStringLiteral("INSERT INTO AP (ID, \"TYPE\", \"DATE\", AMT, BAL) VALUES ('  2001', 'IN', :D, 25, :B)"),
                      {{QStringLiteral("D"), day}, {QStringLiteral("B"), balance}});
    QStringList candidates = ap::APPurgeCandidates(con(), cutOff);
    // A null and an empty QString compare equal, so this takes out the entry without a reference
    // and checks that there was just one. The owed row of 25 must not appear, nor hold back the
    // settled one.
    EXPECT_EQ(candidates.removeAll(QString()), 1) << "the settled row without a reference, where the backend orders none";
    EXPECT_EQ(candidates, (QStringList{"P00001", "P00002", "P00003", "P00003"}));
}

TEST_F(Purge, TheReportListsEachInvoiceWithItsRowsAndCountsInvoices)
{
    ledger();
    ap::TAPPurgeReport report({QStringLiteral("P00001"), QStringLiteral("P00002")}, cutOff);
    const QStringList lines = aptest::purgeReportLines(report);
    const QString company = con().scalar(QStringLiteral("SELECT COMPANY FROM VEND WHERE ID = '  2001'")).toString().trimmed();
    const QString customer = con().scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1001'")).toString().trimmed();
    // Two invoice lines, their four rows and the total make seven lines at least.
    ASSERT_GE(lines.size(), 7) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("2001||%1|INV-1|||||100.00").arg(company));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("||||IN|"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("||||PA|"))) << lines[2].toStdString();
    // The star in the second field marks a customer's invoice; for the vendor's above it is empty.
    EXPECT_EQ(lines[3], QStringLiteral("1001|*|%1|INV-1|||||50.00").arg(customer));
    // The total adds the invoice amounts only, 100 + 50. Adding the payments too would bring it to
    // zero.
    EXPECT_EQ(lines.last(), QStringLiteral("Total for (2) Invoices|150.00"));
}

TEST_F(Purge, NoAfterTheListLeavesEveryRowAndYesRemovesOnlyTheCandidates)
{
    ledger();
    // The ledger is filled once, so the refused pass has to come first: the second needs the rows
    // it left in place.
    for (const bool yes : {false, true}) {
        ap::TfrmAPPurge d;
        d.edDate->setText(cutOff.toString(db::shortDateFormat()));
        d.ckbShowReport->setChecked(true);
        // The list in the output dialog, cancelled; then the question.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnCancel"), yes ? QStringLiteral("yes") : QStringLiteral("no")});
        d.bbnOK->click();
        QList<int> asked;
        for (const auto &r : script->records())
            asked << r.number;
        EXPECT_TRUE(asked.contains(5176)) << yes;
        EXPECT_EQ(rows("P00001"), yes ? 0 : 2);
        EXPECT_EQ(rows("P00002"), yes ? 0 : 2);
        for (const char *stays : {"S00001", "S00002", "S00003"})
            EXPECT_GT(rows(stays), 0) << stays;
    }
    // Nothing left to purge: said so.
    ap::TfrmAPPurge d;
    // The purge above has removed the two candidates and the S rows don't qualify, so the dialog
    // has only its message to show.
    d.edDate->setText(cutOff.toString(db::shortDateFormat()));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    d.bbnOK->click();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 5175);
}

TEST_F(Purge, AnInvalidCutOffIsRefusedAndTheDialogStays)
{
    ap::TfrmAPPurge d;
    d.edDate->setText(QStringLiteral("31/31/2024x"));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    d.bbnOK->click();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 6023);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(Purge, AnotherProgramConnectedStopsThePurgeAndNothingIsDeleted)
{
    ledger();
    // A second program on the dataset, holding one of the AP rows in edit.
    QProcess other;
    // The held row is S00003, not the P00001 to be purged, so the refusal can't depend on a lock
    // on the purged invoice's own rows.
    test::holdRow(other, made.path(), QStringLiteral("AP"), QStringLiteral("REFERENCE"), {QStringLiteral("S00003")});
    ASSERT_TRUE(con().otherSessionsActive());
    try {
        ap::PurgeAPInvoices(con(), {QStringLiteral("P00001")}, cutOff);
        // Reached only if nothing was thrown; FAIL then ends the test before the later checks.
        FAIL() << "purged while another program was connected";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6115);
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("The Accounts Payable table could not be opened. It may be in use by another user."));
    }
    EXPECT_EQ(rows("P00001"), 2);
    other.kill();
    other.waitForFinished();
    // A server's session ends a moment after its program lets go.
    for (int i = 0; i < 100 && con().otherSessionsActive(); ++i)
        QThread::msleep(50);
    // The wait above polls up to 100 times at 50 ms, about five seconds, and ends as soon as the
    // session is gone. A session still open would make the purge below throw.
    ASSERT_FALSE(con().otherSessionsActive());
    // The listed references are checked against the cut-off again: S00001 has its payment on that
    // day and stays. The result counts invoices, so it is 1 although two rows go.
    EXPECT_EQ(ap::PurgeAPInvoices(con(), {QStringLiteral("P00001"), QStringLiteral("S00001")}, cutOff), 1);
    EXPECT_EQ(rows("P00001"), 0);
    EXPECT_EQ(rows("S00001"), 2) << "not a candidate, though listed";
}

} // namespace
