// kvosd as a process: its start-up gates, the user's menus and a schedule
// editor open when the program ends, on a dataset made by the dataset
// command. That the open editor keeps its command off is read in the
// window's own test (SDMainTest.cpp), where the window decides it.

#include "zarn/db/Query.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace zarn;

namespace {

class SDProgram : public test::ModuleProgramTest {
protected:
    SDProgram() : ModuleProgramTest(QStringLiteral("kvosd"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(SDProgram, StartedByHandItSaysItBelongsToTheMainMenu)
{
    const Run r = run({}, QString(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tScheduler must be started from the Main Menu."));
}

TEST_F(SDProgram, AnotherSqlNumberOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET SQLNo = 3 WHERE Module = 'SD'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

// The real program: a script's do of the command the open editor turned
// off ends the run at once, naming it.
TEST_F(SDProgram, AnOpenScheduleEditorKeepsTheSchedulerCommandOff)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniScheduler"), QStringLiteral("do btnEditVend"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("'btnEditVend' is disabled"))) << qPrintable(r.errors);
}

TEST_F(SDProgram, QuitWithAScheduleEditorOpenEndsCleanly)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("admin")}, issueTicket(),
                      {QStringLiteral("do mniScheduler"), QStringLiteral("do tsSchedule"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
}

TEST_F(SDProgram, HistoryAndLookupBookingsOpenFromTheToolsMenu)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniToolsHistory"), QStringLiteral("do bbnCancel"),
                       QStringLiteral("do sbLookUpBookings"), QStringLiteral("do bbnCancel"),
                       QStringLiteral("do mniLookupBookings"), QStringLiteral("do bbnCancel"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
}

// As a new user would: the installer's week after next on the Schedule page,
// a free cell booked for a demo customer with Enter, the booking moved a day
// on with the keyboard, then deleted and found again in History.
TEST_F(SDProgram, ANewUserBooksMovesAndDeletesAnInstallerBookingAndFindsItInHistory)
{
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking")).toInt();
    // The week after next from its Sunday: booked on the Wednesday, moved
    // to the Thursday at the same start, then deleted into history.
    QDate sunday = QDate::currentDate().addDays(14);
    sunday = sunday.addDays(-(sunday.dayOfWeek() % 7));
    const QDate thursday = sunday.addDays(4);
    const QString company =
        con->scalar(QStringLiteral("SELECT UPPER(COMPANY) FROM CUST WHERE ID = '  1002'")).toString().trimmed();
    const QStringList script{
        QStringLiteral("do mniScheduler"),
        QStringLiteral("focus edFind"),
        QStringLiteral("type Kereama"),
        QStringLiteral("key Return"),
        QStringLiteral("focus dbgVend"),
        QStringLiteral("key Return"), // the Schedule page
        QStringLiteral("do sbnFFwdS"),
        QStringLiteral("do sbnFFwdS"),
        QStringLiteral("focus sagSchedule"),
        QStringLiteral("key Right"),
        QStringLiteral("key Right"),
        QStringLiteral("key Right"), // Wednesday, the day's first slot
        QStringLiteral("key Return"),
        QStringLiteral("focus edCustID"),
        QStringLiteral("type 1002"),
        QStringLiteral("key Tab"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do mniMoveBooking"),
        QStringLiteral("do spFowardDay"),
        QStringLiteral("do bbnPlaceBooking"),
        QStringLiteral("focus sgBookings"),
        QStringLiteral("key Return"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("focus sagSchedule"),
        QStringLiteral("key Right"), // Thursday, where it went
        QStringLiteral("do ppmiDeleteBkng"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("yes"), // 5002
        QStringLiteral("do mniToolsHistory"),
        QStringLiteral("focus dbgBookings"),
        QStringLiteral("shows Dave Kereama Flooring Installs"), // the latest booking first
        QStringLiteral("key Right"),
        QStringLiteral("shows ") + company,
        QStringLiteral("key Right"),
        QStringLiteral("shows ") + thursday.toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("key Right"),
        QStringLiteral("shows ") + QString(QChar(0x2714)), // deleted
        QStringLiteral("do bbnCancel"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking")).toInt(), before);
    db::Query hist(con, QStringLiteral("SELECT ID, VENDID, BEGDATE, STARTTIME, FINISHTIME FROM BookingHist WHERE CUSTID = '  1002' "
                                       "AND Deleted = TRUE AND ID <> 'LH0001'"));
    hist.open();
    ASSERT_FALSE(hist.eof()) << "no deleted booking of the customer in history";
    const QString id = hist[QStringLiteral("ID")].asString();
    EXPECT_EQ(hist[QStringLiteral("VENDID")].asString(), QStringLiteral("  2006"));
    EXPECT_EQ(hist[QStringLiteral("BEGDATE")].asDate(), sunday.addDays(4));
    EXPECT_EQ(hist[QStringLiteral("STARTTIME")].asInteger(), 480);
    hist.next();
    EXPECT_TRUE(hist.eof());
    QStringList acts;
    db::Query a(con, QStringLiteral("SELECT TransCode, \"Desc\" FROM BookingAct WHERE BKHistID = :I ORDER BY \"Date\", TransCode"));
    a.setParam(QStringLiteral("I"), id);
    for (a.open(); !a.eof(); a.next())
        acts << a[QStringLiteral("TransCode")].asString().trimmed() + QLatin1Char(' ') + a[QStringLiteral("Desc")].asString();
    const QString moved = QStringLiteral("E Moved from %1 08:00 to %2 08:00")
                              .arg(sunday.addDays(3).toString(QStringLiteral("dd/MM/yyyy")),
                                   sunday.addDays(4).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(acts.contains(QStringLiteral("A Booking added"))) << qPrintable(acts.join(QLatin1Char('\n')));
    EXPECT_TRUE(acts.contains(moved)) << qPrintable(acts.join(QLatin1Char('\n')));
    EXPECT_TRUE(acts.contains(QStringLiteral("D Booking deleted"))) << qPrintable(acts.join(QLatin1Char('\n')));
}

// The discipline filter picked in the list pick narrows the contractors and
// is there again at the next start: the program keeps it in the settings
// file when it ends.
TEST_F(SDProgram, APickedDisciplineNarrowsTheListAndIsKeptForTheNextStart)
{
    const QStringList script{
        QStringLiteral("do mniScheduler"),
        QStringLiteral("focus edDisciplineL"),
        QStringLiteral("do bbnPick"),
        QStringLiteral("pick Measurer"),
        QStringLiteral("focus dbgVend"),
        QStringLiteral("shows ") + QStringLiteral("  2007"), // the measurer alone
        QStringLiteral("do bbnOK"),                           // the editor closed
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const IniFile ini(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
    const auto kept = ini.readSectionValues(QStringLiteral("SchedulerDisciplines"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().second, QStringLiteral("Measurer"));
    // Started again, the box reads it before anything is picked.
    const Run again = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                          {QStringLiteral("do mniScheduler"), QStringLiteral("focus edDisciplineL"),
                           QStringLiteral("shows Measurer"), QStringLiteral("quit")});
    EXPECT_EQ(again.exitCode, 0) << qPrintable(again.errors);
}

// As a new user would: the Week View, the tiler's prospect booking of this
// Tuesday carried with the keys to the carpet layer and confirmed; the
// Booking List on a day of next week's three-day job lists it; quitting with
// the week view open ends cleanly.
TEST_F(SDProgram, ANewUserDragsABookingToAnotherInstallerInTheWeekViewAndListsTheThreeDayJob)
{
    // The grid's rows: the active contractors by upper-cased company.
    QStringList rows;
    db::Query v(con, QStringLiteral("SELECT ID FROM Vend WHERE CONTRACTOR IS TRUE AND INACTIVE IS NOT TRUE "
                                    "ORDER BY UPPER(COMPANY), ID"));
    for (v.open(); !v.eof(); v.next())
        rows << v[QStringLiteral("ID")].asString();
    const QString tiler = QStringLiteral("  2009"), layer = QStringLiteral("  2006");
    ASSERT_TRUE(rows.contains(tiler) && rows.contains(layer));
    QStringList script{QStringLiteral("do sbWeekView")};
    // The demo dates this week's bookings from Monday while the week view's
    // weeks begin on Sunday: on a Sunday the user steps back to the week just
    // gone, where the layer's paid laying of six days ago holds Tuesday.
    const bool sunday = QDate::currentDate().dayOfWeek() == Qt::Sunday;
    if (sunday)
        script << QStringLiteral("do sbnRwndS");
    script << QStringLiteral("focus sgData");
    for (int i = 0; i < rows.indexOf(tiler); ++i)
        script << QStringLiteral("key Down");
    script << QStringLiteral("key Right") << QStringLiteral("key Right") // Tuesday
           << QStringLiteral("key Space");
    const int steps = rows.indexOf(layer) - rows.indexOf(tiler);
    for (int i = 0; i < std::abs(steps); ++i)
        script << (steps > 0 ? QStringLiteral("key Down") : QStringLiteral("key Up"));
    if (sunday)
        script << QStringLiteral("key Right"); // the layer's free Wednesday
    script << QStringLiteral("key Return") << QStringLiteral("yes"); // 18018
    // Next week's Tuesday, the middle day of the tiler's job.
    const QDate today = QDate::currentDate();
    const QDate tuesday = today.addDays(1 - today.dayOfWeek()).addDays(8);
    script << QStringLiteral("do sbBookingList");
    const int days = int(today.daysTo(tuesday));
    for (int i = 0; i < days / 7; ++i)
        script << QStringLiteral("do actForwardWeek");
    for (int i = 0; i < days % 7; ++i)
        script << QStringLiteral("do actForwardDay");
    // The list's first row: the names of that day's bookings, upper-cased in order.
    std::vector<std::pair<QString, QString>> names; // customer, contractor
    db::Query b(con, QStringLiteral("SELECT C.COMPANY, C.TITLE, C.FIRSTNAME, C.BUSRES, V.COMPANY AS VC FROM Booking B "
                                    "JOIN CUST C ON C.ID = B.CUSTID JOIN Vend V ON V.ID = B.VENDID "
                                    "WHERE B.BEGDATE <= :D AND B.ENDDATE >= :D UNION ALL "
                                    "SELECT P.COMPANY, P.TITLE, P.FIRSTNAME, P.BUSRES, V.COMPANY AS VC FROM Booking B "
                                    "JOIN PROSPECT P ON P.ID = B.PROSPECTID JOIN Vend V ON V.ID = B.VENDID "
                                    "WHERE B.CUSTID IS NULL AND B.BEGDATE <= :D AND B.ENDDATE >= :D"));
    b.setParam(QStringLiteral("D"), tuesday);
    for (b.open(); !b.eof(); b.next()) {
        QStringList parts;
        if (!b[QStringLiteral("BUSRES")].asBoolean())
            parts << b[QStringLiteral("TITLE")].asString().trimmed() << b[QStringLiteral("FIRSTNAME")].asString().trimmed();
        parts << b[QStringLiteral("COMPANY")].asString().trimmed();
        parts.removeAll(QString());
        names.emplace_back(parts.join(QLatin1Char(' ')), b[QStringLiteral("VC")].asString());
    }
    std::stable_sort(names.begin(), names.end(), [](const auto &x, const auto &y) { return x.first.toUpper() < y.first.toUpper(); });
    ASSERT_FALSE(names.empty());
    const auto tilerRow = std::find_if(names.begin(), names.end(), [](const auto &n) {
        return n.second == QStringLiteral("Coastline Tiling Contractors");
    });
    ASSERT_NE(tilerRow, names.end()) << "the tiler's three-day job meets that day";
    script << QStringLiteral("focus sgBookings") << QStringLiteral("key Right");
    for (auto it = names.begin(); it != tilerRow; ++it)
        script << QStringLiteral("key Down");
    script << QStringLiteral("shows Coastline Tiling Contractors");
    script << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT VENDID FROM Booking WHERE ID = 'WV0003'")).toString(), layer);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKID = 'WV0003' AND TransCode = 'M'")).toInt(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKID = 'WV0003' AND TransCode = 'E'")).toInt(), sunday ? 1 : 0)
        << "a move to another day is noted as a change of its dates";
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(QStringLiteral("18018"))) << qPrintable(r.log.join(QLatin1Char('\n')));
}

// As a new user would: the customers with bookings since the start of last
// month exported and read back; last month's finished jobs purged to
// history while this week's stay; the e-mail window open when the program
// is quit.
TEST_F(SDProgram, ANewUserExportsCustomersPurgesLastMonthAndQuitsWithTheEmailWindowOpen)
{
    const QDate today = QDate::currentDate();
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate upTo = qMin(lastMonth.addMonths(1).addDays(-1), monday.addDays(-1));
    const QString file = config.path() + QStringLiteral("/ruvo");
    const QStringList script{
        QStringLiteral("do sbCustToRuvo"),
        QStringLiteral("focus edStart"),
        QStringLiteral("key Ctrl+A"),
        QStringLiteral("type ") + lastMonth.toString(QStringLiteral("d/MM/yyyy")),
        QStringLiteral("focus edFileName"),
        QStringLiteral("type ") + file,
        QStringLiteral("focus edEnd"),
        QStringLiteral("do actOK"),
        QStringLiteral("ok"), // 5045
        QStringLiteral("do mniToolsPurge"),
        QStringLiteral("focus edDate"),
        QStringLiteral("key Ctrl+A"),
        QStringLiteral("type ") + upTo.toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("do bbnOK"),
        QStringLiteral("yes"), // 18012
        QStringLiteral("do btnVemail"),
        QStringLiteral("quit"),
    };
    QStringList due;
    db::Query q(con, QStringLiteral("SELECT ID FROM Booking WHERE ENDDATE <= :D ORDER BY ID"));
    q.setParam(QStringLiteral("D"), upTo);
    for (q.open(); !q.eof(); q.next())
        due << q[QStringLiteral("ID")].asString();
    ASSERT_TRUE(due.contains(QStringLiteral("PM0001"))) << "last month's measure is due";
    const int live = con->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking")).toInt();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    // The file, read back: one element a customer of last month's and this
    // month's bookings.
    QFile xml(file + QStringLiteral(".xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString text = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?><customerdatabase><customer id=")));
    for (const char *id : {"PM0001", "PM0003"}) {
        const QString cust = con->scalar(QStringLiteral("SELECT CUSTID FROM BookingHist WHERE ID = :I"),
                                         {{QStringLiteral("I"), QLatin1String(id)}})
                                 .toString();
        EXPECT_EQ(text.count(QStringLiteral("<customer id=\"%1\">").arg(cust)), 1) << id;
    }
    for (const QString &id : due) {
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE ID = :I"), {{QStringLiteral("I"), id}}).toInt(),
                  1)
            << qPrintable(id);
        if (id.startsWith(QLatin1String("PM"))) {
            EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKHistID = :I AND BKID IS NULL"),
                                  {{QStringLiteral("I"), id}})
                          .toInt(),
                      1)
                << "its activity follows it: " << qPrintable(id);
        }
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking")).toInt(), live - int(due.size()));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE ID = 'WV0003'")).toInt(), 1) << "this week's live";
}

// As a new user would: Add Multiple Down Time with its first contractor
// ticked with Space, Sundays for two weeks from today by default.
TEST_F(SDProgram, ANewUserGivesTheFirstContractorSundaysOffFromTheToolBar)
{
    const QString first = con->scalar(QStringLiteral("SELECT MIN(ID) FROM Vend WHERE CONTRACTOR IS TRUE")).toString();
    const QStringList script{
        QStringLiteral("do sbMulti"),
        QStringLiteral("focus edDesc"),
        QStringLiteral("type Family days"),
        QStringLiteral("focus dbgContractors"),
        QStringLiteral("key Space"),
        QStringLiteral("do actOK"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QVariantList row = con->row(QStringLiteral("SELECT VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING "
                                                     "FROM Vdowntm WHERE DESCRIPT = 'Family days'"));
    ASSERT_FALSE(row.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(row.at(0).toString(), first);
    EXPECT_EQ(row.at(1).toDate(), today);
    EXPECT_EQ(row.at(2).toDate(), today.addDays(-(today.dayOfWeek() % 7)).addDays(7)) << "the Sunday a week on";
    EXPECT_EQ(quint32(row.at(5).toDouble()), (3u << 22) | (1u << 4) | (1u << 10)) << "weekly on Sunday";
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Vdowntm WHERE DESCRIPT = 'Family days'")).toInt(), 1);
}

} // namespace
