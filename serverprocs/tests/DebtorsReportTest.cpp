// The salesperson debtors preparation on the caller's temporary tables.

#include "ServerProcsFixture.h"

#include "zarn/db/Errors.h"

namespace zarn::aep::test {
namespace {

using db::Money;


const QString kCust = QStringLiteral("  9951");

// Prepares one customer whose ledger covers three cases: lines belonging to a document, a charge
// without one, and an unapplied amount. The procedure fills the tables and the tests read the sums
// back.
class DebtorsReport : public ServerProcsTest {
protected:
    void SetUp() override
    {
        ServerProcsTest::SetUp();
        // The temporary tables belong to this connection. The procedure can reach them by name
        // because it runs on its caller's connection.
        con->execute(QStringLiteral("CREATE TABLE #Assigned (ID Char(6), INVNO Char(8), OEDT Char(1), [DATE] Date, "
                                    "POSTED Logical, SALESMAN Char(30), TERMS Char(35), [IN] Money, PA Money, CR Money, "
                                    "DR Money, UN Money)"));
        con->execute(QStringLiteral("CREATE TABLE #UnAssigned (ID Char(6), INVNO Char(8), [IN] Money, PA Money, CR Money, "
                                    "DR Money, UN Money)"));
        con->execute(QStringLiteral("CREATE TABLE #Sales (SalesPerson Char(30))"));
        con->execute(QStringLiteral("CREATE TABLE #Terms (Terms Char(35))"));
        customer(kCust);
        // The number equals that of the R51 ledger lines below, which ties them to this document.
        // The required date lies 14 days after the invoice line's date, so a test can tell which
        // of the two was taken.
        con->execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, SALESMAN, TERMS, POSTED, REQDDATE, SUBTOTAL, FEDTAX) "
                                    "VALUES (:ID, 'I', '   D9951', 'PAT', 'Net 30', TRUE, :D, 200, 0)"),
                     {{QStringLiteral("ID"), kCust}, {QStringLiteral("D"), kCurrentStart.addDays(14)}});
        // R51 comes to 200 invoiced, 50 paid and 20 credited, the figures expected in #Assigned.
        ar(kCust, QStringLiteral("R51"), QStringLiteral("   D9951"), kCurrentStart, QStringLiteral("IN"), 200, QStringLiteral("Invoice"),
           QStringLiteral("I"));
        ar(kCust, QStringLiteral("R51"), QStringLiteral("   D9951"), kCurrentStart.addDays(3), QStringLiteral("PA"), 50);
        ar(kCust, QStringLiteral("R51"), QStringLiteral("   D9951"), kCurrentStart.addDays(4), QStringLiteral("CR"), 20);
        // No document bears the number LC52, so this charge and its payment have to end up in
        // #UnAssigned.
        ar(kCust, QStringLiteral("R52"), QStringLiteral("LC52"), kCurrentStart, QStringLiteral("LC"), 10);
        ar(kCust, QStringLiteral("R52"), QStringLiteral("LC52"), kCurrentStart.addDays(1), QStringLiteral("PA"), 10);
        // The closing 30 is the balance still open of the 80, so 50 counts as used.
        ar(kCust, QStringLiteral("R53"), QStringLiteral("UN53"), kCurrentStart, QStringLiteral("UN"), 80, QStringLiteral("Unapplied"),
           QString(), 30);
    }
    void run(const QString &assigned, int what)
    {
        // Only the name for the assigned rows and the selection vary between tests; the other
        // tables and both flags are fixed.
        con->execute(QStringLiteral("EXECUTE PROCEDURE OEDebtorsReport(:A, '#UnAssigned', '#Sales', '#Terms', :W, TRUE, TRUE)"),
                     {{QStringLiteral("A"), assigned}, {QStringLiteral("W"), what}});
    }
    QString sums(const QString &table, const QString &invNo)
    {
        // A number bound as NULL would match no row by plain comparison, so COALESCE turns it into
        // empty text.
        const QVariantList r = con->row(QStringLiteral("SELECT [IN], PA, CR, DR, UN FROM %1 WHERE ID = :ID AND INVNO = COALESCE(:N, '')")
                                            .arg(table),
                                        {{QStringLiteral("ID"), kCust}, {QStringLiteral("N"), invNo}});
        QStringList out;
        for (const QVariant &v : r)
            out << Money::fromDouble(v.toDouble()).toString(0);
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(DebtorsReport, DocumentsAndLedgerItemsAreSummedIntoAssignedAndUnassignedRows)
{
    run(QStringLiteral("#Assigned"), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #Assigned WHERE ID = :ID"), {{QStringLiteral("ID"), kCust}}), 1);
    EXPECT_EQ(sums(QStringLiteral("#Assigned"), QStringLiteral("   D9951")), QStringLiteral("200 50 20 0 0"));
    const QVariantList doc = con->row(QStringLiteral("SELECT SALESMAN, TERMS, [DATE], POSTED, OEDT FROM #Assigned WHERE ID = :ID"),
                                      {{QStringLiteral("ID"), kCust}});
    // Stops the test here if the row is missing or short, before the list is indexed up to 4.
    ASSERT_EQ(doc.size(), 5);
    EXPECT_EQ(doc[0].toString(), QStringLiteral("PAT"));
    EXPECT_EQ(doc[1].toString(), QStringLiteral("Net 30"));
    EXPECT_EQ(doc[2].toDate(), kCurrentStart.addDays(14)) << "a posted document's required date";
    EXPECT_TRUE(doc[3].toBool());
    // The LC charge of 10 is summed under DR, not IN, and its payment of 10 under PA.
    EXPECT_EQ(sums(QStringLiteral("#UnAssigned"), QStringLiteral("LC52")), QStringLiteral("0 10 0 10 0"));
    EXPECT_EQ(sums(QStringLiteral("#UnAssigned"), QString()), QStringLiteral("0 0 0 0 50")) << "Amt - Bal on an empty number";
    // One row is for LC52 and one for the empty number; the R51 lines must not turn up here as
    // well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #UnAssigned WHERE ID = :ID"), {{QStringLiteral("ID"), kCust}}), 2);
}

TEST_F(DebtorsReport, UnpostedOnlyLeavesNoUnassignedRow)
{
    run(QStringLiteral("#Assigned"), 2);
    // The same ledger gives two unassigned rows when the selection is 0, so the empty table comes
    // from the 2 passed above.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #UnAssigned")), 0);
}

TEST_F(DebtorsReport, ATableThatIsNotTheCallersTemporaryOneIsRefusedAndNothingIsWritten)
{
    const int ledger = count(QStringLiteral("SELECT COUNT(*) FROM AR"));
    // Adding both columns reveals a changed amount or balance that the row count alone would miss.
    const Money ledgerSum = money(QStringLiteral("SELECT SUM(Amt) + SUM(Bal) FROM AR"));
    // A lasting table under the name a temporary "#Decoy" would have.
    con->execDirect(QStringLiteral("CREATE TABLE zt_decoy (ID varchar(6), INVNO varchar(8))"), QStringLiteral("decoy"));
    con->execDirect(QStringLiteral("INSERT INTO zt_decoy (ID, INVNO) VALUES ('  9951', 'KEEP')"), QStringLiteral("decoy"));
    // In turn: a lasting table, a temporary name never created, a real temporary name with a
    // second statement appended, and a temporary name whose stored form exists only as a lasting
    // table.
    for (const QString &name : {QStringLiteral("AR"), QStringLiteral("#Missing"), QStringLiteral("#Assigned; DROP TABLE AR"),
                                QStringLiteral("#Decoy")}) {
        try {
            run(name, 0);
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.code(), 1) << name.toStdString();
            // The message repeats the name exactly as passed, and code 1 marks a failure without a
            // code of its own.
            EXPECT_EQ(e.message(), QStringLiteral("OEDebtorsReport: Assigned (%1) is not a temporary table of this connection.")
                                       .arg(name));
        }
        // Checked after each name, so that damage shows up right behind the call that caused it.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR")), ledger);
        EXPECT_EQ(money(QStringLiteral("SELECT SUM(Amt) + SUM(Bal) FROM AR")), ledgerSum) << "the ledger as it was";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #UnAssigned")), 0) << "nothing written";
        // Fails if the row was removed, and the query itself needs the table to be there still.
        EXPECT_EQ(con->execDirect(QStringLiteral("SELECT INVNO FROM zt_decoy"), QStringLiteral("decoy")).next(), true)
            << "the lasting table keeps its row";
    }
}

} // namespace
} // namespace zarn::aep::test
