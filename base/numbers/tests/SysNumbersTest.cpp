/*
 * Checks that numbers taken from the counters in the one Sys row are handed out once, wrap after
 * their limit and survive competing programs. The tests set a counter with setSys, take through
 * numbers, and read the column back with sysValue, so both the handed value and the stored one are
 * pinned. The tests between programs start zarn_number_taker and talk to it line by line: it
 * reports a state such as READY or LOCKED, and the test answers with "go" or "commit". Waiting for
 * those lines is what fixes the order of events between the processes, so a reply must be read
 * before the next step relies on it. The last tests cover numbers that follow the highest one
 * already stored in a table.
 */
#include "NumbersFixture.h"

#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/TestDataset.h"

#include <QProcess>
#include <QSet>
#include <QTimer>

using namespace zarn;
using numtest::NumbersTest;
using numtest::raisedNumber;

namespace {

// The next line the program writes, without its line end.
QString readLine(QProcess &p)
{
    // Loops because data may arrive without a complete line. Each wait is limited to 60 seconds;
    // when it runs out or the process ends, the marker text with the program's error output is
    // returned, so the caller's comparison fails and shows the cause instead of hanging.
    while (!p.canReadLine())
        if (!p.waitForReadyRead(60000))
            return QStringLiteral("<no line: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readLine()).trimmed();
}

// An ASSERT that fails here leaves only this helper, not the test. The caller's next readLine then
// gets no line and returns its marker text, which ends the test there.
void startTaker(QProcess &p, const QStringList &args)
{
    p.start(test::binDir() + QStringLiteral("/zarn_number_taker"), args);
    ASSERT_TRUE(p.waitForStarted()) << p.errorString().toStdString();
}

// QProcess buffers what is written, and no event loop runs in these tests to pass it on, so the
// wait is what gets the line to the program.
void send(QProcess &p, const char *line)
{
    p.write(line);
    p.waitForBytesWritten();
}

// Kills rather than asks, as the program may be sitting on a lock. The wait makes sure the process
// is gone before the test takes a number again.
void stop(QProcess &p)
{
    p.kill();
    p.waitForFinished();
}

} // namespace

// ---- taking a number --------------------------------------------------------------------

TEST_F(NumbersTest, TakeHandsOutTheValueReadAndStoresTheNext)
{
    // handed is what the take returns, after what the counter holds once it is done.
    struct Case {
        QVariant stored;
        double max, handed, after;
    };
    // The counter holds the next number to hand out: a stored 5 gives 5 and leaves 6. An empty
    // counter counts as 0. At or above the limit the stored value is still handed out as it
    // stands, and the counter restarts at 1, not 0.
    const Case cases[] = {
        {9999999, 9999999, 9999999, 1}, // the limit itself is handed out once
        {5, 9999999, 5, 6},
        {0, 9999999, 0, 1},
        {QVariant(), 9999999, 0, 1},
        {12345678, 9999999, 12345678, 1}, // above the limit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        setSys(QStringLiteral("OEQUOTE"), c.stored);
        EXPECT_EQ(numbers.TakeSysNumber(QStringLiteral("OEQUOTE"), c.max), c.handed);
        EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toDouble(), c.after);
        // A take must not leave the shared Sys dataset in an edit.
        EXPECT_EQ(dm->Sys().state(), db::DataSetState::Browse);
    }
}

// One statement moves the counter on and hands back what it held; no other
// column of Sys is written, so what another program stored meanwhile stays,
// and the connection knows Sys changed.
TEST_F(NumbersTest, TakingANumberIsOneStatementThatWritesOnlyItsCounter)
{
    setSys(QStringLiteral("OEQUOTE"), 5);
    setSys(QStringLiteral("OEORDER"), 70);
    auto other = db::Connection::open(data.ds.path());
    // Written through a second connection after this one set OEORDER to 70. A take that wrote the
    // whole row back from older values would turn the 71 into 70 and lose REINIT.
    other->execute(QStringLiteral("UPDATE Sys SET OEORDER = 71, REINIT = :T"), {{QStringLiteral("T"), true}});
    db::Connection &con = *dm->MainCon();
    // Both marks are read after the setup, so the differences below cover the take alone.
    const quint64 step = con.changeStep();
    const quint64 statements = con.statementCount();
    EXPECT_EQ(numbers.TakeSysNumber(QStringLiteral("OEQUOTE"), 9999999), 5);
    // Compared before the sysValue calls, so that reading the counter back cannot add to the
    // count.
    EXPECT_EQ(con.statementCount() - statements, 1u);
    EXPECT_TRUE(con.changedSince(step, {QStringLiteral("SYS")}));
    EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toDouble(), 6);
    EXPECT_EQ(sysValue(QStringLiteral("OEORDER")).toDouble(), 71);
    EXPECT_TRUE(sysValue(QStringLiteral("REINIT")).toBool());
    EXPECT_EQ(dm->Sys().state(), db::DataSetState::Browse);
}

// A block of numbers is what as many single takes would hand out: one
// statement while the block stays within the limit, one by one (wrapping
// after the limit, or from an empty counter) otherwise.
TEST_F(NumbersTest, ABlockOfNumbersIsWhatSingleTakesWouldHandOut)
{
    struct Case {
        const char *name;
        QVariant stored;
        double max;
        int count;
        std::vector<double> handed;
        double after;
        quint64 statements;
    };
    // With 7 stored and a limit of 8, four numbers are 7, 8, 1, 2 and the counter ends at 3. From
    // 5 the block 5 to 8 fits the limit exactly, yet the counter must then go to 1 and not 9, so
    // this too is taken one by one. A count of 0 touches nothing.
    const Case cases[] = {
        {"within the limit", 5, 9999999, 4, {5, 6, 7, 8}, 9, 1},
        {"up to the limit", 5, 8, 4, {5, 6, 7, 8}, 1, 4},
        {"past the limit", 7, 8, 4, {7, 8, 1, 2}, 3, 4},
        {"an empty counter", QVariant(), 9999999, 2, {0, 1}, 2, 3},
        {"none", 5, 9999999, 0, {}, 5, 0},
    };
    db::Connection &con = *dm->MainCon();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setSys(QStringLiteral("OEQUOTE"), c.stored);
        const quint64 before = con.statementCount();
        EXPECT_EQ(numbers.TakeSysNumbers(QStringLiteral("OEQUOTE"), c.max, c.count), c.handed);
        // Counts of 0 and 1 are exact, as they prove the single statement or none. For the one by
        // one cases the figure is only a lower bound.
        if (c.statements <= 1)
            EXPECT_EQ(con.statementCount() - before, c.statements);
        else
            EXPECT_GE(con.statementCount() - before, c.statements);
        EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toDouble(), c.after);
        EXPECT_EQ(dm->Sys().state(), db::DataSetState::Browse);
    }
}

// Every getter takes its own counter with its own limit and words the number
// as its callers need it.
TEST_F(NumbersTest, EveryCounterWrapsAfterItsLimit)
{
    using Take = std::function<QString(TSysNumbers &, db::Table &)>;
    // The three helpers bring getters and setters of different shapes to one signature, so that
    // one loop can drive them. They capture by value, since the returned function outlives the
    // helper's own parameters.
    const auto text = [](QString (TSysNumbers::*get)(int), int len) -> Take {
        return [=](TSysNumbers &n, db::Table &) { return (n.*get)(len); };
    };
    // The number is read back from the field it was set in, so the check covers what the record
    // would hold.
    const auto intoText = [](void (TSysNumbers::*set)(db::Field &), const char *field) -> Take {
        return [=](TSysNumbers &n, db::Table &t) {
            (n.*set)(t[QLatin1String(field)]);
            return t[QLatin1String(field)].asString();
        };
    };
    // AREA serves only as a numeric field to write to. Formatting with 'f' and no decimals keeps
    // large numbers out of exponent notation, so they compare as plain digits.
    const auto intoNumber = [](void (TSysNumbers::*set)(db::Field &)) -> Take {
        return [=](TSysNumbers &n, db::Table &t) {
            (n.*set)(t[QStringLiteral("AREA")]);
            return QString::number(t[QStringLiteral("AREA")].asFloat(), 'f', 0);
        };
    };
    struct Case {
        const char *name;
        SysCounter counter;
        Take take;
        int width; // 0: a number, not a text
    };
    // A setter's width goes with the field it fills: 8 for NUMBER, 6 for JOBNO and ID, 15 for
    // TAXAUTH. That is why NextPONumber is asked for 10 characters while SetNextPONumber gives 8
    // from the same counter.
    const Case cases[] = {
        {"NextQuoteNumber", counters::Quote, text(&TSysNumbers::NextQuoteNumber, 8), 8},
        {"SetNextQuoteNumber", counters::Quote, intoText(&TSysNumbers::SetNextQuoteNumber, "NUMBER"), 8},
        {"NextOrderNumber", counters::Order, text(&TSysNumbers::NextOrderNumber, 8), 8},
        {"SetNextOrderNumber", counters::Order, intoText(&TSysNumbers::SetNextOrderNumber, "NUMBER"), 8},
        {"NextBackOrderNumber", counters::BackOrder, text(&TSysNumbers::NextBackOrderNumber, 8), 8},
        {"SetNextBackOrderNumber", counters::BackOrder, intoText(&TSysNumbers::SetNextBackOrderNumber, "NUMBER"), 8},
        {"NextCreditNumber", counters::Credit, text(&TSysNumbers::NextCreditNumber, 8), 8},
        {"SetNextCreditNumber", counters::Credit, intoText(&TSysNumbers::SetNextCreditNumber, "NUMBER"), 8},
        {"NextBatchNumber", counters::Batch, text(&TSysNumbers::NextBatchNumber, 8), 8},
        {"SetNextBatchNumber", counters::Batch, intoText(&TSysNumbers::SetNextBatchNumber, "NUMBER"), 8},
        {"NextReference", counters::Reference, text(&TSysNumbers::NextReference, 6), 6},
        {"SetNextReference", counters::Reference, intoText(&TSysNumbers::SetNextReference, "JOBNO"), 6},
        {"NextCustomerNumber", counters::Customer, text(&TSysNumbers::NextCustomerNumber, 6), 6},
        {"SetNextCustomerNumber", counters::Customer, intoText(&TSysNumbers::SetNextCustomerNumber, "ID"), 6},
        {"NextSubGroupNumber", counters::SubGroup, text(&TSysNumbers::NextSubGroupNumber, 15), 15},
        {"SetNextSubGroupNumber", counters::SubGroup, intoText(&TSysNumbers::SetNextSubGroupNumber, "TAXAUTH"), 15},
        {"SetNextAppNumber", counters::App, intoText(&TSysNumbers::SetNextAppNumber, "JOBNO"), 6},
        {"SetNextReceiptNumber", counters::Receipt, intoText(&TSysNumbers::SetNextReceiptNumber, "NUMBER"), 8},
        {"SetNextVendorNumber", counters::Vendor, intoText(&TSysNumbers::SetNextVendorNumber, "ID"), 6},
        {"SetNextKitNumber", counters::Kit, intoText(&TSysNumbers::SetNextKitNumber, "TAXAUTH"), 15},
        {"SetNextItemNumber", counters::Item, intoText(&TSysNumbers::SetNextItemNumber, "TAXAUTH"), 15},
        {"NextBookingID", counters::Booking, [](TSysNumbers &n, db::Table &) { return n.NextBookingID(); }, 6},
        {"NextCutNumber", counters::Cut,
         [](TSysNumbers &n, db::Table &) { return QString::number(n.NextCutNumber(), 'f', 0); }, 0},
        {"SetNextCutNumber", counters::Cut, intoNumber(&TSysNumbers::SetNextCutNumber), 0},
        {"SetNextGroupNumber", counters::Group, intoNumber(&TSysNumbers::SetNextGroupNumber), 0},
        {"SetNextReserveNumber", counters::Reserve, intoNumber(&TSysNumbers::SetNextReserveNumber), 0},
        {"NextGLReference", counters::GLReference,
         [](TSysNumbers &n, db::Table &) { return QString::number(n.NextGLReference().toDouble(), 'f', 0); }, 0},
        {"NextPONumber", counters::PurchaseOrder, text(&TSysNumbers::NextPONumber, 10), 10},
        {"SetNextPONumber", counters::PurchaseOrder, intoText(&TSysNumbers::SetNextPONumber, "NUMBER"), 8},
        {"NextInvoiceNumber", counters::Invoice, text(&TSysNumbers::NextInvoiceNumber, 8), 8},
        {"SetNextInvoiceNumber", counters::Invoice, intoText(&TSysNumbers::SetNextInvoiceNumber, "NUMBER"), 8},
        {"SetNextJobNumber", counters::Job, intoText(&TSysNumbers::SetNextJobNumber, "JOBNO"), 6},
    };
    // Automatic numbering, so that nothing asks.
    for (const char *flag : {"AUTOGPONO", "AUTOGINVNO", "GENJOBNO"})
        setSys(QLatin1String(flag), true);
    // The setters need a record open for editing. This one is appended, reused for each case and
    // cancelled at the end, so no document is stored.
    db::Table target(data.con, QStringLiteral("OE"));
    target.open();
    target.append();
    const auto expected = [](double value, int width) {
        return width > 0 ? NumberText(value, width) : QString::number(value, 'f', 0);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString field = QLatin1String(c.counter.field);
        // Starting one below the limit lets two takes show both the ordinary step and the wrap.
        // With a limit of 100 they hand out 99 and then 100, and the counter goes from 99 to 100
        // to 1.
        setSys(field, c.counter.limit - 1);
        EXPECT_EQ(c.take(numbers, target), expected(c.counter.limit - 1, c.width));
        EXPECT_EQ(sysValue(field).toDouble(), c.counter.limit);
        EXPECT_EQ(c.take(numbers, target), expected(c.counter.limit, c.width));
        EXPECT_EQ(sysValue(field).toDouble(), 1);
    }
    target.cancel();
}

// NEXTCP works the other way round from the counters above: it holds the last number handed out,
// so the take adds one first and stores what it returns.
TEST_F(NumbersTest, CriticalPathIdsHandOutWhatTheyStore)
{
    struct Case {
        QVariant stored;
        int handed;
    };
    // A stored 5 gives 6 and leaves 6. Empty and 0 both give 1, and after 32767 the numbers start
    // again at 1.
    const Case cases[] = {{QVariant(), 1}, {0, 1}, {5, 6}, {32766, 32767}, {32767, 1}};
    db::Table target(data.con, QStringLiteral("OE"));
    target.open();
    target.append();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        setSys(QStringLiteral("NEXTCP"), c.stored);
        // The returned id, the field and the counter must agree, so all three are compared with
        // the same value.
        EXPECT_EQ(numbers.NextCPID(target[QStringLiteral("CP_ID")]), c.handed);
        EXPECT_EQ(target[QStringLiteral("CP_ID")].asInteger(), c.handed);
        EXPECT_EQ(sysValue(QStringLiteral("NEXTCP")).toInt(), c.handed);
    }
    target.cancel();
}

// ---- between programs ---------------------------------------------------------------------

TEST_F(NumbersTest, SysHeldByAnotherProgramFailsWith6034AndKeepsTheCounter)
{
    setSys(QStringLiteral("OEQUOTE"), 41);
    QProcess holder;
    startTaker(holder, {data.ds.path(), QStringLiteral("hold")});
    // LOCKED tells that the other program has the lock; taking a number before that line could
    // succeed.
    ASSERT_EQ(readLine(holder), QStringLiteral("LOCKED"));

    // The braces matter: with QString() in their place this line would declare a function, not an
    // object.
    EZarnException e(QString{});
    EXPECT_EQ(raisedNumber([&] { numbers.NextQuoteNumber(8); }, &e), 6034);
    EXPECT_EQ(e.args().value(0).toString(), QStringLiteral("Sys"));
    // Read while the other program still holds Sys, so the lock stops a take but not a read.
    EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toDouble(), 41);
    EXPECT_EQ(dm->Sys().state(), db::DataSetState::Browse);

    // Once the holder is gone the number is there.
    stop(holder);
    // The same 41 comes out now, so the failed take used up no number.
    EXPECT_EQ(numbers.NextQuoteNumber(8), NumberText(41, 8));
}

// A run holding thousands of documents holds a lock it takes past its few
// hundred as the owner row alone; Sys held so stops a number being taken
// as Sys held in an editor does.
TEST_F(NumbersTest, SysHeldByItsRowAloneElsewhereFailsWith6034AndKeepsTheCounter)
{
    setSys(QStringLiteral("OEQUOTE"), 41);
    // The setting is static and so shared by the connections of this process. At 0 the holder's
    // lock is already past the allowance and is held by its row alone; the old value is put back
    // before the take, which then runs under the usual setting.
    const int was = db::Connection::setServerRecordLocks(0);
    // A connection of its own, so that the lock belongs to another holder than the one taking the
    // number.
    auto holder = data.con->clone();
    const qint64 sysRow = holder->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(db::RecNoColumn))).toLongLong();
    holder->lockRecord(QStringLiteral("Sys"), sysRow);
    db::Connection::setServerRecordLocks(was);

    EXPECT_EQ(raisedNumber([&] { numbers.NextQuoteNumber(8); }), 6034);
    EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toDouble(), 41);

    holder->unlockRecord(QStringLiteral("Sys"), sysRow);
    EXPECT_EQ(numbers.NextQuoteNumber(8), NumberText(41, 8));
}

// Inside an open unit of work a take that finds Sys held elsewhere waits
// without running the program's events, then fails as it does outside one.
TEST_F(NumbersTest, AWaitForSysInsideAUnitOfWorkRunsNoEvents)
{
    setSys(QStringLiteral("OEQUOTE"), 41);
    QProcess holder;
    startTaker(holder, {data.ds.path(), QStringLiteral("hold")});
    ASSERT_EQ(readLine(holder), QStringLiteral("LOCKED"));
    bool ran = false;
    // Due at once, so it fires as soon as anything processes events. That makes ran a witness for
    // the whole wait.
    QTimer::singleShot(0, [&] { ran = true; });
    {
        // Opened on the main connection, the one the take uses. The inner block closes the
        // transaction before the checks that follow.
        db::Transaction tx(*dm->MainCon());
        EXPECT_EQ(raisedNumber([&] { numbers.NextQuoteNumber(8); }), 6034);
    }
    EXPECT_FALSE(ran);
    // Shows that the timer was live all along; without this the check above would also pass for a
    // timer that could never fire.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    stop(holder);
    EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toDouble(), 41);
}

TEST_F(NumbersTest, TwoProgramsTakingAtOnceNeverShareANumber)
{
    constexpr int kEach = 500;
    setSys(QStringLiteral("OEQUOTE"), 1);
    QProcess takers[2];
    // One takes on its own connection, the other on clones it lets go and
    // is handed again.
    for (int i = 0; i < 2; ++i) {
        QStringList args{data.ds.path(), QStringLiteral("take"), QString::number(kEach)};
        if (i == 1)
            args << QStringLiteral("pooled");
        startTaker(takers[i], args);
        // Both programs must be up and ready before either is told to go, or the first could
        // finish its numbers before the second begins and nothing would compete.
        ASSERT_EQ(readLine(takers[i]), QStringLiteral("READY"));
    }
    for (QProcess &p : takers)
        send(p, "go\n");
    // A set drops duplicates, so a number handed out twice leaves it smaller than the 1000 lines
    // read.
    QSet<int> all;
    for (QProcess &p : takers) {
        int taken = 0;
        for (; taken < kEach; ++taken) {
            const QString line = readLine(p);
            bool ok = false;
            const int n = line.toInt(&ok);
            // Shows the line that was not a number, which may be readLine's marker with the
            // program's error output.
            ASSERT_TRUE(ok) << line.toStdString();
            all.insert(n);
        }
        // The pooled taker writes one more line after its numbers, telling that its many clones
        // came down to one session.
        if (&p == &takers[1]) {
            EXPECT_EQ(readLine(p), QStringLiteral("SESSIONS 1"));
        }
        p.waitForFinished();
        EXPECT_EQ(p.exitCode(), 0);
    }
    // 1..1000, each once, and the counter after the last.
    EXPECT_EQ(all.size(), 2 * kEach);
    // Together with the size this rules out gaps and strays as well as repeats.
    for (int n = 1; n <= 2 * kEach; ++n)
        EXPECT_TRUE(all.contains(n)) << n;
    EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toInt(), 2 * kEach + 1);
}

// A unit of work takes its numbers on its own connection inside its
// transaction; another program asking meanwhile waits and gets the next one.
TEST_F(NumbersTest, ANumberTakenInsideAnOpenTransactionIsNotHandedOutTwice)
{
    setSys(QStringLiteral("OEQUOTE"), 1);
    QProcess inTx, other;
    // Started and ready before the transaction opens, because a program starting during a write
    // can be kept waiting while it opens the dataset, as the next test shows. Here only the take
    // itself is to wait.
    startTaker(other, {data.ds.path(), QStringLiteral("take"), QStringLiteral("1")});
    ASSERT_EQ(readLine(other), QStringLiteral("READY"));
    startTaker(inTx, {data.ds.path(), QStringLiteral("take-in-tx")});
    ASSERT_EQ(readLine(inTx), QStringLiteral("TOOK 1"));
    send(other, "go\n");
    // An ungranted entry in pg_locks shows that the other program is now waiting. The loop also
    // ends if that program stops or writes something early, so it cannot spin forever on a
    // failure.
    if (data.ds.isPostgres()) {
        // Let the other program reach the row before the transaction ends.
        while (data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")).toInt() == 0 &&
               other.state() == QProcess::Running && !other.waitForReadyRead(20))
            ;
    }
    send(inTx, "commit\n");
    // The transaction took 1, so the waiting program must see the committed counter and get 2.
    EXPECT_EQ(readLine(other), QStringLiteral("2"));
    inTx.waitForFinished();
    other.waitForFinished();
    EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toInt(), 3);
}

// A program started while another holds a write transaction for longer than
// any single database wait opens the dataset and takes its numbers once the
// write ends: nothing aborts.
TEST_F(NumbersTest, AProgramStartedDuringALongWriteWaitsAndThenTakesItsNumbers)
{
    setSys(QStringLiteral("OEQUOTE"), 1);
    QProcess inTx, late;
    startTaker(inTx, {data.ds.path(), QStringLiteral("take-in-tx")});
    ASSERT_EQ(readLine(inTx), QStringLiteral("TOOK 1"));
    startTaker(late, {data.ds.path(), QStringLiteral("take"), QStringLiteral("2")});
    // Only checked where the dataset is not on PostgreSQL.
    if (!data.ds.isPostgres()) {
        // Still waiting to open after eleven seconds, and still alive.
        EXPECT_FALSE(late.waitForReadyRead(11000));
        // waitForReadyRead also returns false when the process has ended, so the state is what
        // tells waiting from having given up.
        EXPECT_EQ(late.state(), QProcess::Running) << late.readAllStandardError().toStdString();
    }
    send(inTx, "commit\n");
    ASSERT_TRUE(inTx.waitForFinished(20000));
    EXPECT_EQ(inTx.exitCode(), 0);
    ASSERT_EQ(readLine(late), QStringLiteral("READY")) << late.readAllStandardError().toStdString();
    send(late, "go\n");
    EXPECT_EQ(readLine(late), QStringLiteral("2"));
    EXPECT_EQ(readLine(late), QStringLiteral("3"));
    ASSERT_TRUE(late.waitForFinished(20000));
    EXPECT_EQ(late.exitCode(), 0) << late.readAllStandardError().toStdString();
    // 1 went to the transaction, 2 and 3 to the late program, which leaves 4 as the next.
    EXPECT_EQ(sysValue(QStringLiteral("OEQUOTE")).toInt(), 4);
}

// ---- line and factor numbers ----------------------------------------------------------------

TEST_F(NumbersTest, NextLineRecordNoFollowsTheDocumentsHighestLine)
{
    const auto line = [&](const char *type, const char *number, int recordNo) {
        insert(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo) VALUES (:T, :N, :R)"),
               {{QStringLiteral("T"), QLatin1String(type)},
                {QStringLiteral("N"), QLatin1String(number)},
                {QStringLiteral("R"), recordNo}});
    };
    // The gap is deliberate: the answer is the highest plus one, 6, where counting the lines would
    // give 4.
    for (int r : {1, 2, 5})
        line("I", "    1001", r);
    line("O", "    1001", 9);  // same number, other kind
    line("I", "    1002", 12); // other document
    EXPECT_EQ(numbers.NextLineRecordNo(QStringLiteral("I"), QStringLiteral("    1001")), 6);
    // No line of kind Q exists for this number, so numbering starts at 1.
    EXPECT_EQ(numbers.NextLineRecordNo(QStringLiteral("Q"), QStringLiteral("    1001")), 1);
    // A quote in the number reaches the database as a value.
    EXPECT_EQ(numbers.NextLineRecordNo(QStringLiteral("I"), QStringLiteral("1' OR '1'='1")), 1);
}

TEST_F(NumbersTest, NextFactorIdFollowsTheHighest)
{
    // Must come before the inserts, as it covers the empty table. Afterwards 3 and 7 give 8: the
    // gap between them is not filled.
    EXPECT_EQ(numbers.NextFactorID(), 1);
    for (int id : {3, 7})
        insert(QStringLiteral("INSERT INTO ItemFactors (FactorID, Item) VALUES (:F, 'ROLL')"), {{QStringLiteral("F"), id}});
    EXPECT_EQ(numbers.NextFactorID(), 8);
}
