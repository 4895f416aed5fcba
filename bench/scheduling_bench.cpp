// Clash-test speed: a booking's and a down-time row's test against a
// contractor with 1 and with 10 years of bookings (two a working day) and
// down time (a day off each month, Friday afternoons all along). The week
// tested lies at the end of the history and meets the same rows at both
// sizes, so both tests should cost the same. The free-contractor search
// asks the same of 50 contractors with a booking every working day: one
// statement for the day, whatever their past. Fresh dataset made by the
// dataset command (SQLite). Prints "name years: seconds", then
// "name ratio: 10y/1y".

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/scheduling/BookingSearch.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/sd/WeekView.h"

#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 5;
constexpr int kCallsPerRun = 200;
const QString kVend = QStringLiteral("    V1");
const QDate kLast(2030, 12, 31);

int nextId = 1;
QString id()
{
    return QString::number(nextId++).rightJustified(6);
}

// The years from `firstYear` to the one before `untilYear` (not measured).
void storeYears(db::Connection &con, int firstYear, int untilYear)
{
    db::Transaction tx(con);
    for (QDate d(firstYear, 1, 1); d.year() < untilYear; d = d.addDays(1)) {
        if (d.day() == 15)
            con.execute(QStringLiteral("INSERT INTO Vdowntm (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, "
                                       "RECURRING, DESCRIPT) VALUES (:I, :V, :D, :D, 480, 1020, 0, 'Day off')"),
                        {{QStringLiteral("I"), id()}, {QStringLiteral("V"), kVend}, {QStringLiteral("D"), d}});
        if (d.dayOfWeek() > 5)
            continue;
        for (const int start : {540, 780})
            con.execute(QStringLiteral("INSERT INTO Booking (ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, "
                                       "FINISHTIME) VALUES (:I, :V, '  1001', :D, :D, :S, :F)"),
                        {{QStringLiteral("I"), id()},
                         {QStringLiteral("V"), kVend},
                         {QStringLiteral("D"), d},
                         {QStringLiteral("S"), start},
                         {QStringLiteral("F"), start + 120}});
    }
    tx.commit();
}

constexpr int kContractors = 50;
QStringList contractors()
{
    QStringList ids{kVend};
    for (int v = 2; v <= kContractors; ++v)
        ids << QStringLiteral("V%1").arg(v).rightJustified(6);
    return ids;
}

// The other contractors' years: one booking every working day.
void storeOthers(db::Connection &con, int firstYear, int untilYear)
{
    db::Transaction tx(con);
    const QStringList ids = contractors();
    for (QDate d(firstYear, 1, 1); d.year() < untilYear; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        for (int v = 1; v < ids.size(); ++v)
            con.execute(QStringLiteral("INSERT INTO Booking (ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, "
                                       "FINISHTIME) VALUES (:I, :V, '  1001', :D, :D, 540, 660)"),
                        {{QStringLiteral("I"), id()}, {QStringLiteral("V"), ids.at(v)}, {QStringLiteral("D"), d}});
    }
    tx.commit();
}

void print(const char *name, int years, double seconds)
{
    std::printf("%s %dy: %.4f\n", name, years, seconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.demo = false, .quiet = false, .logOn = false, .repetitions = kRuns});
    db::Connection &con = shop.con();
    // Friday afternoons off over the whole history.
    const quint32 fridays = (3u << 22) | (1u << 4) | (1u << 15);
    con.execute(QStringLiteral("INSERT INTO Vdowntm (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, RECURRING, "
                               "DESCRIPT) VALUES (:I, :V, :B, :E, 780, 1020, :R, 'Fridays')"),
                {{QStringLiteral("I"), id()},
                 {QStringLiteral("V"), kVend},
                 {QStringLiteral("B"), QDate(2021, 1, 1)},
                 {QStringLiteral("E"), kLast},
                 {QStringLiteral("R"), double(fridays)}});
    // The week tested: Monday to Friday before the last days off; 17:00 to
    // 18:00 meets nothing, so every row that meets the days is read.
    const QDate from(2030, 12, 16), to(2030, 12, 20);
    for (const QString &v : contractors())
        con.execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR) VALUES (:I, :I, TRUE)"),
                    {{QStringLiteral("I"), v}});
    double booking[2] = {}, downTime[2] = {}, free[2] = {}, fill[2] = {}, week[2] = {};
    // The schedule editor keeps its filters in a settings file of its own here.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    int index = 0;
    for (const int years : {1, 10}) {
        storeYears(con, 2031 - years, index == 0 ? 2031 : 2030);
        storeOthers(con, 2031 - years, index == 0 ? 2031 : 2030);
        con.execute(QStringLiteral("ANALYZE"));
        QString message;
        bool clash = false;
        booking[index] = bench::bestOf(
            [&] {
                for (int i = 0; i < kCallsPerRun; ++i)
                    clash |= scheduling::VendorBookingClash(1020, 1080, message, from, to, QString(), kVend);
            },
            kRuns);
        downTime[index] = bench::bestOf(
            [&] {
                for (int i = 0; i < kCallsPerRun; ++i)
                    clash |= scheduling::VendorDownTimeClash(1020, 1080, message, from, to, QString(), kVend);
            },
            kRuns);
        int listed = 0;
        free[index] = bench::bestOf(
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    listed = int(scheduling::FreeContractors(con, contractors(), from.addDays(2), 1020, 1080).size());
            },
            kRuns);
        // The Vendor view of one day over every contractor.
        scheduling::TScheduleEditor editor;
        editor.SetViewBy(true);
        editor.SetScheduleDate(from.addDays(2));
        editor.showPage(1);
        fill[index] = bench::bestOf(
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    editor.FillSchedule();
            },
            kRuns);
        // The week view's reload of every contractor's week.
        sd::TfrmWeekView weekView;
        weekView.SetWeekDate(from);
        week[index] = bench::bestOf(
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    weekView.ReloadWeeks();
            },
            kRuns);
        if (clash || listed != kContractors || int(editor.ScheduleColumns.size()) != kContractors ||
            int(weekView.Weeks().size()) != kContractors) {
            std::fprintf(stderr, "the tested week clashes\n");
            return 1;
        }
        print("booking clash", years, booking[index]);
        print("down-time clash", years, downTime[index]);
        print("free-contractor search", years, free[index]);
        print("vendor-view fill", years, fill[index]);
        print("week-view reload", years, week[index]);
        ++index;
    }
    std::printf("booking clash ratio: %.2f\n", booking[1] / booking[0]);
    std::printf("down-time clash ratio: %.2f\n", downTime[1] / downTime[0]);
    std::printf("free-contractor search ratio: %.2f\n", free[1] / free[0]);
    std::printf("vendor-view fill ratio: %.2f\n", fill[1] / fill[0]);
    std::printf("week-view reload ratio: %.2f\n", week[1] / week[0]);
    return 0;
}
