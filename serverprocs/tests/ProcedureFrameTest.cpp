// What every server procedure shares, seen from the caller's statement: the
// progress row and callback, the error the caller gets, the input row and
// what RowsAffected reports.

#include "ServerProcsFixture.h"
#include "zarn/serverprocs/ProcedureFrame.h"
#include "zarn/serverprocs/Sessions.h"

#include "zarn/db/Errors.h"

#include <thread>

namespace zarn::aep::test {
namespace {

// Calls different server procedures by SQL and checks the behaviour they have in common. The first
// tests follow the Progress row, both through the callback and from a second connection, and then
// compare the errors a caller receives with the ones raised inside. The later tests leave the
// single statement and look at the registry, which ties each connection to a session module. Those
// tests depend on order: a session is looked up after a procedure has run on its connection, and
// the library has to be started again after it was ended.
class ProcedureFrame : public ServerProcsTest {
protected:
    // A progress row as the caller adds it, and the key as read back.
    QVariant progressRow(int current, int max)
    {
        const QDateTime at = QDateTime::currentDateTime();
        con->execute(QStringLiteral("INSERT INTO Progress (ID, [Current], [Max]) VALUES (:ID, :C, :M)"),
                     {{QStringLiteral("ID"), at}, {QStringLiteral("C"), current}, {QStringLiteral("M"), max}});
        // The row is found again by its Max, so a test must choose a value that no other progress
        // row has, such as 77 or 9.
        return scalar(QStringLiteral("SELECT ID FROM Progress WHERE [Max] = :M"), {{QStringLiteral("M"), max}});
    }
    QVariantList progress(const QVariant &key)
    {
        return con->row(QStringLiteral("SELECT [Current], [Max] FROM Progress WHERE ID = :ID"), {{QStringLiteral("ID"), key}});
    }
    // Returns the error so that a test can check its code and text. A statement that succeeds is
    // recorded as a failure, and an empty error is returned so that the caller's checks can still
    // run.
    db::DbError failure(const QString &sql, const db::Params &p = {})
    {
        try {
            con->execute(sql, p);
        } catch (const db::DbError &e) {
            return e;
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return db::DbError(QString());
    }
};

TEST_F(ProcedureFrame, TheProgressRowEndsWithEveryCustomerCountedAndAnotherConnectionSeesItMeanwhile)
{
    for (const char *c : {"  9801", "  9802", "  9803"})
        customer(QLatin1String(c));
    // The aging goes over all customers of the dataset, not only the three added here, so the
    // expected count is read and not written down.
    const int customers = count(QStringLiteral("SELECT COUNT(*) FROM Cust"));
    // 5 and 77 are values the run must overwrite: the callback has to start at 0 with the true
    // number of customers.
    const QVariant key = progressRow(5, 77);
    ASSERT_TRUE(key.isValid());
    // A separate connection is needed to show that each step can be seen by others while the
    // procedure is still running. Reading over con would not show that.
    auto other = con->clone();
    QList<QPair<int, int>> seen;
    QList<int> seenElsewhere;
    const db::ProcedureProgress before = db::setProcedureProgress([&](int current, int max) {
        seen.append({current, max});
        seenElsewhere.append(other->scalar(QStringLiteral("SELECT [Current] FROM Progress WHERE ID = :ID"),
                                           {{QStringLiteral("ID"), key}})
                                 .toInt());
    });
    ageReceivables(false, {}, key);
    // The callback refers to local variables of this test, so the earlier one must be put back
    // before they go out of scope.
    db::setProcedureProgress(before);
    const QVariantList row = progress(key);
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].toInt(), customers);
    EXPECT_EQ(row[1].toInt(), customers);
    // With N customers the callback is called for 0, 1 and on to N, which makes N + 1 calls.
    ASSERT_EQ(seen.size(), customers + 1) << "the start and every customer";
    EXPECT_EQ(seen.first(), qMakePair(0, customers));
    EXPECT_EQ(seen.last(), qMakePair(customers, customers));
    // The value read over the second connection at each call must equal the one just reported, so
    // the row is written before the callback is made.
    for (int i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seenElsewhere[i], seen[i].first) << "step " << i;
}

TEST_F(ProcedureFrame, ProgressIdZeroOrAnUnknownOneLeavesEveryProgressRowAlone)
{
    customer(QStringLiteral("  9804"));
    const QVariant key = progressRow(7, 9);
    // Zero means no progress at all, and the timestamp belongs to no row. Neither may fail the
    // aging, nor make it write to the row with 7 and 9.
    for (const QVariant &id : {QVariant(0), QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)))}) {
        ageReceivables(false, {}, id);
        agePayables(false, id);
        const QVariantList row = progress(key);
        ASSERT_EQ(row.size(), 2);
        EXPECT_EQ(row[0].toInt(), 7);
        EXPECT_EQ(row[1].toInt(), 9);
    }
}

TEST_F(ProcedureFrame, AFailureReachesTheCallerWithItsTextAsRaisedAndCodeOne)
{
    // The doubled quote is SQL's way to write one quote inside a literal, so the procedure
    // receives #No'Such and the message must show it with a single quote.
    const db::DbError e = failure(QStringLiteral("EXECUTE PROCEDURE OEDebtorsReport('#No''Such', '#B', '#C', '#D', 0, TRUE, TRUE)"));
    EXPECT_EQ(e.code(), 1);
    EXPECT_EQ(e.message(), QStringLiteral("OEDebtorsReport: Assigned (#No'Such) is not a temporary table of this connection."));
}

TEST_F(ProcedureFrame, ADatabaseErrorInsideReachesTheCallerWithTheServersOwnCodeAndText)
{
    con->execute(QStringLiteral("INSERT INTO Booking (ID, VendID, BegDate, EndDate) VALUES ('  B802', '  V806', :D, :D)"),
                 {{QStringLiteral("D"), kCurrentStart}});
    // From here on the server itself refuses to delete a booking, so the purge fails on a database
    // error and not on one the procedure raises.
    refuseDeletes(QStringLiteral("Booking"));
    // What the caller gets from the same refusal without a procedure.
    const db::DbError direct = failure(QStringLiteral("DELETE FROM Booking WHERE ID = '  B802'"));
    ASSERT_NE(direct.code(), 0);
    // If the server's code were 1 too, the test could not tell an error passed through from one
    // the frame had given its own code.
    ASSERT_NE(direct.code(), 1) << "a code of the server's own, not the one the frame gives";
    const db::DbError e = failure(QStringLiteral("EXECUTE PROCEDURE BookingPurge(:C)"), {{QStringLiteral("C"), kCurrentEnd}});
    EXPECT_EQ(e.code(), direct.code());
    EXPECT_EQ(e.message(), direct.message());
    EXPECT_TRUE(e.message().contains(QLatin1String("deletes refused"))) << e.message().toStdString();
}

TEST_F(ProcedureFrame, AMissingOrIllTypedArgumentIsNamed)
{
    struct Case {
        const char *sql;
        const char *named;
    };
    // The cases cover an empty argument list, a list that ends one short (six values, with
    // ProgressID as the seventh), and text where a date or an integer is needed. The message names
    // the procedure and the column, and quotes a value it could not read.
    const Case cases[] = {
        {"EXECUTE PROCEDURE BookingPurge()", "BookingPurge: the input column CutOff is missing."},
        {"EXECUTE PROCEDURE PrepARAging('2026-03-01', '2026-03-31', '2026-02-01', '2026-01-01', FALSE, '')",
         "PrepARAging: the input column ProgressID is missing."},
        {"EXECUTE PROCEDURE BookingPurge('soon')", "BookingPurge: the input column CutOff is not a date (soon)."},
        {"EXECUTE PROCEDURE OEDebtorsReport('#A', '#B', '#C', '#D', 'all', TRUE, TRUE)",
         "OEDebtorsReport: the input column What is not an integer (all)."},
    };
    for (const Case &c : cases) {
        const db::DbError e = failure(QLatin1String(c.sql));
        EXPECT_EQ(e.message(), QLatin1String(c.named)) << c.sql;
        EXPECT_EQ(e.code(), 1) << c.sql;
    }
}

TEST_F(ProcedureFrame, OnlyTheBookingPurgeAndTheCriticalPathUpdateReportRows)
{
    customer(QStringLiteral("  9805"));
    ar(QStringLiteral("  9805"), QStringLiteral("R9805"), QStringLiteral("I9805"), kCurrentStart, QStringLiteral("IN"), 10);
    vendor(QStringLiteral("  V805"));
    ap(QStringLiteral("  V805"), QStringLiteral("P805"), QStringLiteral("I805"), kCurrentStart, QStringLiteral("IN"), 10);
    EXPECT_EQ(ageReceivables(), 0);
    // Rows were written although the call reported 0, so the zero is what the procedure reports
    // and not a sign that it did nothing.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM ARAGING")), 0);
    EXPECT_EQ(agePayables(false), 0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM APAging")), 0);
    // The report writes into temporary tables that the caller creates and names in the arguments.
    // They must exist on the same connection before the call.
    con->execute(QStringLiteral("CREATE TABLE #A (ID Char(6), INVNO Char(8), OEDT Char(1), [DATE] Date, POSTED Logical, "
                                "SALESMAN Char(30), TERMS Char(35), [IN] Money, PA Money, CR Money, DR Money, UN Money)"));
    con->execute(QStringLiteral("CREATE TABLE #U (ID Char(6), INVNO Char(8), [IN] Money, PA Money, CR Money, DR Money, UN Money)"));
    con->execute(QStringLiteral("CREATE TABLE #S (SalesPerson Char(30))"));
    con->execute(QStringLiteral("CREATE TABLE #T (Terms Char(35))"));
    EXPECT_EQ(con->execute(QStringLiteral("EXECUTE PROCEDURE OEDebtorsReport('#A', '#U', '#S', '#T', 0, TRUE, TRUE)")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM #U")), 0);
    con->execute(QStringLiteral("INSERT INTO Booking (ID, VendID, BegDate, EndDate) VALUES ('  B801', '  V805', :D, :D)"),
                 {{QStringLiteral("D"), kCurrentStart}});
    // The booking ends at the start of the period, before the cut-off at its end, so one row is
    // purged and reported.
    EXPECT_EQ(con->execute(QStringLiteral("EXECUTE PROCEDURE BookingPurge(:C)"), {{QStringLiteral("C"), kCurrentEnd}}), 1);
    con->execute(QStringLiteral("UPDATE Sys SET LASTCPUD = NULL"));
    EXPECT_EQ(con->execute(QStringLiteral("EXECUTE PROCEDURE UpdateCP")), 0) << "no critical path is overdue";
}

// A procedure every connection can run at no cost: nothing is older than 1900.
int purgeNothing(db::Connection &c)
{
    return c.execute(QStringLiteral("EXECUTE PROCEDURE BookingPurge(:C)"), {{QStringLiteral("C"), QDate(1900, 1, 1)}});
}

TEST(ProcedureSessions, TheInterfaceVersionIsTwo) { EXPECT_EQ(GetInterfaceVersion(), 2u); }

TEST_F(ProcedureFrame, EachConnectionWorksInASessionOfItsOwnAndOneShutDownSaysSessionNotFound)
{
    EXPECT_EQ(purgeNothing(*con), 0);
    const quint32 mine = ServerConnectionId(*con);
    ASSERT_NE(SessionRegistry(), nullptr);
    // Comparing addresses shows that the module works on this very connection object and not on
    // one of its own.
    EXPECT_EQ(&SessionRegistry()->SessionModule(mine).DataConn(), con.get());

    // A second connection, and a third on a thread of its own meanwhile.
    db::ConnectionPtr other = ds.connect();
    EXPECT_EQ(purgeNothing(*other), 0);
    const quint32 theirs = ServerConnectionId(*other);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(&SessionRegistry()->SessionModule(theirs).DataConn(), other.get());
    quint32 threads = 0;
    bool ownModule = false;
    // The worker opens its own connection, which ends with the thread. The results go into
    // variables of the test, so they may be read only after the join.
    std::thread worker([&] {
        db::ConnectionPtr c = ds.connect();
        purgeNothing(*c);
        threads = ServerConnectionId(*c);
        ownModule = &SessionRegistry()->SessionModule(threads).DataConn() == c.get();
    });
    worker.join();
    EXPECT_TRUE(ownModule);
    EXPECT_NE(threads, mine);
    EXPECT_NE(threads, theirs);
    // The first session must still lead to its own connection after two others were opened.
    EXPECT_EQ(&SessionRegistry()->SessionModule(mine).DataConn(), con.get());

    // Shut down, the session is gone: its next procedure is refused with
    // 5121, and a second Shutdown says the same; the other goes on.
    EXPECT_EQ(Shutdown(mine, nullptr), 0u);
    try {
        purgeNothing(*con);
        ADD_FAILURE() << "ran without a session";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.code(), int(kSessionNotFound));
        EXPECT_EQ(e.message(), QStringLiteral("Session not found."));
    }
    EXPECT_EQ(Shutdown(mine, nullptr), kSessionNotFound);
    // Ending one session must not touch the others.
    EXPECT_EQ(purgeNothing(*other), 0);

    // A connection that has ended has its session shut down by the next call.
    other.reset();
    auto third = ds.connect();
    EXPECT_EQ(purgeNothing(*third), 0);
    EXPECT_EQ(Shutdown(theirs, nullptr), kSessionNotFound);
}

TEST_F(ProcedureFrame, OnceTheLibrarysEndHasFreedTheRegistryShutdownAnswersZero)
{
    EXPECT_EQ(purgeNothing(*con), 0);
    const quint32 id = ServerConnectionId(*con);
    // Frees the registry while the connection is still open; from here SessionRegistry() gives
    // null, so no module may be looked up until the library is started again.
    LibraryEnd();
    EXPECT_EQ(SessionRegistry(), nullptr);
    EXPECT_EQ(Shutdown(id, nullptr), 0u);
    // With no registry there is nothing to look in, so a number that was never handed out gets 0
    // as well, where a running library would answer kSessionNotFound.
    EXPECT_EQ(Shutdown(id + 1000, nullptr), 0u);
    // Needed before the next procedure, and it also leaves a registry for tests that run later in
    // the same program.
    LibraryStart();
    // A library loaded again starts the connection's session anew.
    EXPECT_EQ(purgeNothing(*con), 0);
    EXPECT_EQ(&SessionRegistry()->SessionModule(ServerConnectionId(*con)).DataConn(), con.get());
}

} // namespace
} // namespace zarn::aep::test
