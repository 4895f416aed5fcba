/*
 * Puts reservations, recurring batches, samples and quotes into a test dataset with plain SQL,
 * runs the launcher's notice writing on it, and checks both the PENDING rows it leaves and the
 * changes to the source rows. The fixture's helpers write through data.con, while the code under
 * test works through dm, connected in SetUp. Dates are offsets from today, so the cases hold on
 * whatever day they run. Several tests run the writing twice, because a launcher may start many
 * times in a day and must not repeat a notice. One test starts two separate processes on the same
 * dataset to check the same thing under concurrency.
 */
#include "LauncherTestData.h"

#include "zarn/ledgers/RecurringObj.h"
#include "zarn/db/Query.h"
#include "zarn/launcher/Notices.h"
#include "zarn/test/TestDataset.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::launcher;

namespace {

struct Notice {
    QString to, from, action, notes;
};

class NoticesTest : public ::testing::Test {
protected:
    // The pointer is borrowed from data and never deleted here; the tests pass *dm straight to the
    // notice functions, so the connection has to exist before a test body runs.
    void SetUp() override { dm = &data.connectDm(); }

    void exec(const QString &sql, const db::Params &params = {}) { data.con->execute(sql, params); }
    QVariant scalar(const QString &sql, const db::Params &params = {}) { return data.con->scalar(sql, params); }

    // RESERVED is set outright and is not added up from IPReserve, so a test must choose a figure
    // that covers the reservations it adds afterwards.
    void item(const QString &code, const QString &desc, double reserved)
    {
        exec(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], RESERVED, ONHAND) VALUES (:I, :D, :R, 100)"),
             {{QStringLiteral("I"), code}, {QStringLiteral("D"), desc}, {QStringLiteral("R"), reserved}});
    }
    // Writes the IPReserve row alone and leaves ITEM.RESERVED as it was. The item need not exist,
    // which lets a test make an orphaned reservation. The UserName stored here, SMITH, is the one
    // the expiry notice is addressed to.
    void reservation(int no, const QString &item, double qty, const QDate &expiry, const QString &notes = {})
    {
        exec(QStringLiteral("INSERT INTO IPReserve (RESERVENO, ITEM, QUANTITY, RESDATE, EXPIRYDATE, NOTES, UserName) "
                            "VALUES (:No, :I, :Q, :R, :E, :N, 'SMITH')"),
             {{QStringLiteral("No"), no}, {QStringLiteral("I"), item}, {QStringLiteral("Q"), qty},
              {QStringLiteral("R"), today.addDays(-30)}, {QStringLiteral("E"), expiry}, {QStringLiteral("N"), notes}});
    }
    double reserved(const QString &item)
    {
        return scalar(QStringLiteral("SELECT RESERVED FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item}}).toDouble();
    }
    // The table name is pasted into the text because SQL parameters can stand for values but not
    // for identifiers.
    int count(const QString &table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

    // Reads back all of PENDING and, on the way, checks that every notice is still open and was
    // created today. Sorting by ACTION makes the indexes n[0], n[1] in the tests depend on the
    // subject text and not on the order of writing.
    std::vector<Notice> notices()
    {
        db::Query q(data.con, QStringLiteral("SELECT \"TO\", \"FROM\", ACTION, NOTES, COMPLETE, CREATEDATE FROM PENDING ORDER BY ACTION"));
        q.open();
        std::vector<Notice> out;
        for (; !q.eof(); q.next()) {
            EXPECT_FALSE(q[QStringLiteral("COMPLETE")].asBoolean());
            EXPECT_EQ(q[QStringLiteral("CREATEDATE")].asDate(), QDate::currentDate());
            out.push_back({q[QStringLiteral("TO")].asString(), q[QStringLiteral("FROM")].asString(),
                           q[QStringLiteral("ACTION")].asString(), q[QStringLiteral("NOTES")].asString()});
        }
        return out;
    }
    // The date form expected inside notice texts; it takes 10 characters, which counts towards the
    // length of a subject.
    static QString shown(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

    launchertest::LauncherData data;
    TdmSys *dm = nullptr;
    // Fixed once per test, so the rows, the date handed to the notice code and the expected texts
    // agree.
    const QDate today = QDate::currentDate();
};

// Expiry is strict: reservation 1 ended yesterday and goes, reservation 2 ends today and stays.
// Releasing takes the quantity off the item's RESERVED, 10.5 - 2.25 = 8.25. Reservation 3 is
// deleted too, but with its item gone there is no stock to correct and no notice is written.
TEST_F(NoticesTest, AnExpiredReservationIsReleasedOnceWithOneNotice)
{
    item(QStringLiteral("CARPET1"), QStringLiteral("Berber twist"), 10.5);
    reservation(1, QStringLiteral("CARPET1"), 2.25, today.addDays(-1), QStringLiteral("Hold for Mrs Brown"));
    reservation(2, QStringLiteral("CARPET1"), 3, today);
    reservation(3, QStringLiteral("GHOST"), 1, today.addDays(-5)); // its item is gone
    // The second pass must find nothing to do; releasing again would lower RESERVED further or add
    // a second notice.
    for (int start = 0; start < 2; ++start)
        WriteAutomaticNotices(*dm, today);

    EXPECT_DOUBLE_EQ(reserved(QStringLiteral("CARPET1")), 8.25);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RESERVENO FROM IPReserve")).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("IPReserve")), 1);
    const std::vector<Notice> n = notices();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].to, QStringLiteral("SMITH"));
    EXPECT_EQ(n[0].from, QStringLiteral("Admin"));
    // The subject is cut to its 50 characters (and trailing blanks go).
    EXPECT_EQ(n[0].action, QStringLiteral("Item Reserve Exipired for Item # CARPET1 - Berber"));
    // The notes keep the whole description that the subject had to cut, and the reservation's own
    // notes follow after two carriage returns.
    EXPECT_EQ(n[0].notes, QStringLiteral("This is an automatic notice that the reservation of 2.25 for Item # CARPET1 - "
                                         "Berber twist expired on the %1.\r\rHold for Mrs Brown")
                              .arg(shown(today.addDays(-1))));
}

// Notice, deletion and stock change must stand or fall together. Without PENDING the notice cannot
// be written, so the reservation must still be there and RESERVED must still be 10, or stock would
// be released with nobody told.
TEST_F(NoticesTest, AFailedNoticeLeavesTheReservationAndTheStockAlone)
{
    item(QStringLiteral("CARPET1"), QStringLiteral("Berber twist"), 10);
    reservation(1, QStringLiteral("CARPET1"), 4, today.addDays(-1));
    exec(QStringLiteral("DROP TABLE PENDING"));
    EXPECT_ANY_THROW(NoticeExpiredReservations(*dm, today));
    EXPECT_EQ(count(QStringLiteral("IPReserve")), 1);
    EXPECT_DOUBLE_EQ(reserved(QStringLiteral("CARPET1")), 10);
}

// Both processes see the same 20 expired reservations. Released once each they take 20 * 1.5 = 30
// off 100, leaving 70; a reservation handled by both would show as a lower figure or as more than
// 20 notices.
TEST_F(NoticesTest, TwoLaunchersStartingTogetherReleaseEachReservationOnce)
{
    item(QStringLiteral("ROLL7"), QStringLiteral("Loop pile"), 100);
    for (int no = 1; no <= 20; ++no)
        reservation(no, QStringLiteral("ROLL7"), 1.5, today.addDays(-no));
    QProcess a, b;
    const QString noticer = test::binDir() + QStringLiteral("/zarn_launcher_noticer");
    // start() does not wait for the program to end, so the two overlap; waiting on the first
    // before starting the second would remove the contest.
    a.start(noticer, {data.ds.path()});
    b.start(noticer, {data.ds.path()});
    for (QProcess *p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        // The program returns 1 on an exception, so this also demands that neither run fails
        // because the other is busy with the same rows.
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_DOUBLE_EQ(reserved(QStringLiteral("ROLL7")), 70);
    EXPECT_EQ(count(QStringLiteral("IPReserve")), 0);
    EXPECT_EQ(count(QStringLiteral("PENDING")), 20);
}

TEST_F(NoticesTest, BatchRemindersAreSentOnceAndAdvanced)
{
    // The two rules differ in bit 11 alone: with it a next date can be worked out, without it
    // there is none.
    const quint32 weeklyMonday = (1u << 4) | (1u << 11);
    const quint32 noDays = 1u << 4; // yields no further date
    struct Batch {
        const char *code;
        const char *desc;
        bool use;
        int dueIn;
        int before;
        quint32 rule;
    };
    // Rent is due in 3 days with 3 days' warning, so the limit is inclusive; Lease, due in 4, is a
    // day too early. Accruals is long overdue but has reminders switched off. Levy is already past
    // its date and is still reminded.
    const Batch batches[] = {
        {"AP00000001", "Rent", true, 3, 3, weeklyMonday},
        {"AP00000002", "Lease", true, 4, 3, weeklyMonday},
        {"GL00000001", "Accruals", false, -10, 0, weeklyMonday},
        {"AR00000001", "Levy", true, -1, 0, noDays},
    };
    for (const Batch &b : batches)
        exec(QStringLiteral("INSERT INTO RBTCHHD (BATCH, [DESC], UseReminder, Who, NextLoad, RecuringInfo, Before) "
                            "VALUES (:B, :D, :U, 'JONES', :N, :R, :F)"),
             {{QStringLiteral("B"), QLatin1String(b.code)}, {QStringLiteral("D"), QLatin1String(b.desc)},
              {QStringLiteral("U"), b.use}, {QStringLiteral("N"), today.addDays(b.dueIn)},
              {QStringLiteral("R"), b.rule}, {QStringLiteral("F"), b.before}});
    WriteAutomaticNotices(*dm, today);
    WriteAutomaticNotices(*dm, today);

    const std::vector<Notice> n = notices();
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].action, QStringLiteral("Reminder - Batch : Levy is Due on : %1.").arg(shown(today.addDays(-1))));
    EXPECT_EQ(n[1].action, QStringLiteral("Reminder - Batch : Rent is Due on : %1.").arg(shown(today.addDays(3))));
    EXPECT_EQ(n[1].notes, QStringLiteral("This is an automatic reminder that AP recuring Batch Rent is due on the %1")
                              .arg(shown(today.addDays(3))));
    EXPECT_EQ(n[1].to, QStringLiteral("JONES"));
    // The next date is counted from the old due date, not from the day the reminder went out.
    // Moving it on is what keeps the second run quiet.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NextLoad FROM RBTCHHD WHERE BATCH = 'AP00000001'")).toDate(),
              ledgers::TRecurring(weeklyMonday).NextDate(today.addDays(3)));
    // With no further date NextLoad becomes null, which ends the reminders for this batch.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NextLoad FROM RBTCHHD WHERE BATCH = 'AR00000001'")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT NextLoad FROM RBTCHHD WHERE BATCH = 'AP00000002'")).toDate(), today.addDays(4));
}

TEST_F(NoticesTest, ALongBatchNameGivesWaySoTheReminderKeepsItsDueDateWhole)
{
    const QString desc = QStringLiteral("Monthly rent for the Ponsonby showroom");
    exec(QStringLiteral("INSERT INTO RBTCHHD (BATCH, [DESC], UseReminder, Who, NextLoad, RecuringInfo, Before) "
                        "VALUES ('AP00000009', :D, TRUE, 'JONES', :N, 0, 3)"),
         {{QStringLiteral("D"), desc}, {QStringLiteral("N"), today.addDays(2)}});
    WriteAutomaticNotices(*dm, today);
    const std::vector<Notice> n = notices();
    ASSERT_EQ(n.size(), 1u);
    const QString due = shown(today.addDays(2));
    // The fixed words, the date and the full stop take 43 of the 50 characters, leaving 7 for the
    // name: six letters and the ellipsis.
    EXPECT_EQ(n[0].action, QStringLiteral("Reminder - Batch : Monthl\u2026 is Due on : %1.").arg(due));
    EXPECT_EQ(n[0].action.size(), 50);
    // The subject is full; the notes hold the description whole.
    EXPECT_EQ(n[0].notes, QStringLiteral("This is an automatic reminder that AP recuring Batch %1 is due on the %2").arg(desc, due));
}

TEST_F(NoticesTest, OverdueSamplesNameTheCustomerOrProspect)
{
    exec(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, UserName) VALUES ('Jo Bloggs', 'JO')"));
    struct Sample {
        const char *item;
        const char *cust;
        const char *prospect;
        int dueIn; // 99: no due date
        bool returned;
        bool lost;
    };
    // S1 was due yesterday. S2 has no due date and still counts as overdue. S3 is back, S4 is lost
    // and S5 is due tomorrow, so those three give no notice.
    const Sample samples[] = {
        {"S1", "C1", "", -1, false, false}, {"S2", "", "P1", 99, false, false}, {"S3", "C1", "", -9, true, false},
        {"S4", "C1", "", -9, false, true},  {"S5", "C1", "", 1, false, false},
    };
    // Empty strings and the 99 marker are stored as nulls, so each sample has either a customer or
    // a prospect, and S2 has a truly missing date.
    for (const Sample &s : samples)
        exec(QStringLiteral("INSERT INTO SAMPLEIO (Item, ID, ProspectID, DateOut, Due, DateReturn, Lost, Messaged, Salesman) "
                            "VALUES (:I, :C, :P, :O, :D, :R, :L, FALSE, 'Jo Bloggs')"),
             {{QStringLiteral("I"), QLatin1String(s.item)},
              {QStringLiteral("C"), *s.cust ? QVariant(QLatin1String(s.cust)) : QVariant()},
              {QStringLiteral("P"), *s.prospect ? QVariant(QLatin1String(s.prospect)) : QVariant()},
              {QStringLiteral("O"), today.addDays(-20)},
              {QStringLiteral("D"), s.dueIn == 99 ? QVariant() : QVariant(today.addDays(s.dueIn))},
              {QStringLiteral("R"), s.returned ? QVariant(today) : QVariant()},
              {QStringLiteral("L"), s.lost}});
    WriteAutomaticNotices(*dm, today);
    WriteAutomaticNotices(*dm, today);
    const std::vector<Notice> n = notices();
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].action, QStringLiteral("Sample # S1 is overdue."));
    EXPECT_EQ(n[0].notes, QStringLiteral("This is an automatic notice that Sample # S1 for Customer # C1 issued %1 was due back %2.")
                              .arg(shown(today.addDays(-20)), shown(today.addDays(-1))));
    // A missing due date leaves a gap before the full stop.
    EXPECT_EQ(n[1].notes, QStringLiteral("This is an automatic notice that Sample # S2 for Prospect # P1 issued %1 was due back .")
                              .arg(shown(today.addDays(-20))));
    // The sample holds the salesman's name; the notice goes to the user name found for it in
    // SALESMEN.
    EXPECT_EQ(n[1].to, QStringLiteral("JO"));
    // Messaged is set on the two noticed samples only, which stops the second run from repeating
    // them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE Messaged = TRUE")).toInt(), 2);
}

TEST_F(NoticesTest, LateQuotesAndMeasures)
{
    exec(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, UserName) VALUES ('Jo Bloggs', 'JO')"));
    struct Quote {
        const char *number;
        const char *type;
        const char *status;
        int age;          // days since the document date
        int statusAge;    // days since the status date (H, C, M); 0 for none
    };
    const Quote quotes[] = {
        {"Q1", "Q", "P", 20, 0}, // late
        {"Q2", "Q", "H", 20, 2}, // quoted hot two days ago: not late
        {"Q3", "Q", "P", 20, 0}, // turned into an order below
        {"Q4", "G", "L", 20, 0}, // lost
        {"M1", "Q", "M", 20, 10}, // measured ten days ago, not quoted
        {"M2", "Q", "M", 20, 1},
    };
    for (const Quote &q : quotes) {
        // The job number ties the quote to its JOBQSTATUS row, where the status dates are kept.
        const QString job = QStringLiteral("J") + QLatin1String(q.number);
        exec(QStringLiteral("INSERT INTO OE (ID, NUMBER, TYPE, STATUS, [DATE], SALESMAN, JOBNO) VALUES ('C1', :N, :T, :S, :D, 'Jo Bloggs', :J)"),
             {{QStringLiteral("N"), QLatin1String(q.number)}, {QStringLiteral("T"), QLatin1String(q.type)},
              {QStringLiteral("S"), QLatin1String(q.status)}, {QStringLiteral("D"), today.addDays(-q.age)},
              {QStringLiteral("J"), job}});
        const QDate statusDate = today.addDays(-q.statusAge);
        // The date goes into the column matching the status letter; an age of 0 leaves both
        // columns null.
        exec(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, HSTATUS, MSTATUS) VALUES (:J, :H, :M)"),
             {{QStringLiteral("J"), job},
              {QStringLiteral("H"), q.statusAge && *q.status == 'H' ? QVariant(statusDate) : QVariant()},
              {QStringLiteral("M"), q.statusAge && *q.status == 'M' ? QVariant(statusDate) : QVariant()}});
    }
    // An order naming Q3 as its source is what marks that quote as converted; the quote's own row
    // is unchanged.
    exec(QStringLiteral("INSERT INTO OE (ID, NUMBER, TYPE, NUMBERFROM, TYPEFROM, [DATE]) VALUES ('C1', 'O1', 'O', 'Q3', 'Q', :D)"),
         {{QStringLiteral("D"), today}});

    WriteAutomaticNotices(*dm, today); // both settings 0: nothing
    EXPECT_EQ(count(QStringLiteral("PENDING")), 0);

    exec(QStringLiteral("UPDATE Sys SET QuoteToOrderDays = 10, MeasureToQuoteDays = 5"));
    // The settings were changed by SQL behind the back of the Sys data that dm holds, so it is
    // read again before the new limits are used.
    dm->Sys().refresh();
    WriteAutomaticNotices(*dm, today);
    WriteAutomaticNotices(*dm, today);
    std::vector<Notice> n = notices();
    QStringList actions;
    for (const Notice &x : n)
        actions << x.action;
    // M1 earns both notices: 20 days old against a limit of 10, and measured 10 days ago against a
    // limit of 5. M2 was measured only yesterday, so it escapes the second, but measuring does not
    // put off the first as a recent hot date does for Q2.
    EXPECT_EQ(actions, (QStringList{QStringLiteral("Quote # M1 has been measured but not quoted."),
                                    QStringLiteral("Quote # M1 has not been converted."),
                                    QStringLiteral("Quote # M2 has not been converted."),
                                    QStringLiteral("Quote # Q1 has not been converted.")}));
    EXPECT_EQ(n[0].notes, QStringLiteral("This is an automatic notice that Quote # M1 for Customer # C1 created on %1 and measured "
                                         "on %2 has not been quoted yet.")
                              .arg(shown(today.addDays(-20)), shown(today.addDays(-10))));
}

} // namespace
