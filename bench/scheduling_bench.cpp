// Clash-test speed: a booking's and a down-time row's test against a
// contractor with 1 and with 10 years of bookings (two a working day) and
// down time (a day off each month, Friday afternoons all along). The week
// tested lies at the end of the history and meets the same rows at both
// sizes, so both tests should cost the same. The free-contractor search
// asks the same of 50 contractors with a booking every working day: one
// statement for the day, whatever their past. Fresh dataset made by the
// dataset command (SQLite). Prints "name years: seconds", then
// "name ratio: 10y/1y", then each figure beside its floor on SQLite's own C
// interface (CInterface.h) as "name years vs floor: ours floor ratio". The
// clash tests' floors run the same statement of the contractor's rows that
// meet the week and test each row as ours does; the search's floor runs the
// same two statements over the 50 contractors and keeps those left free;
// the vendor view's floor runs the same three statements (colours, the
// day's bookings with their parties, the down time) and lays the texts,
// hints and colours on the items of a plain QTableWidget of the view's time
// rows, cleared in place each run as ours's grid is; the week view's floor
// runs the same two statements per contractor, lays the rows on the seven
// days in plain structs and asks a plain QTableWidget to repaint, as ours
// keeps its weeks in memory and its grid draws them when painted. The
// floors' tables live across runs and are never shown, as ours's views are
// not. Ours and its floor run by turns.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/scheduling/BookingSearch.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/sd/WeekView.h"

#include <QTemporaryDir>
#include <QColor>
#include <QTableWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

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

QDate dateOf(const QString &text)
{
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// "?, ?, ..." for `n` values.
QByteArray places(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += i ? ", ?" : "?";
    return out;
}

// The booking clash on the C interface: the contractor's bookings that
// meet the days, each tested against the times.
bool floorBookingClash(bench::CFloor &c, int start, int finish, const QDate &begin, const QDate &end, const QString &ownID,
                       const QString &vend)
{
    std::vector<QStringList> rows;
    c.run("SELECT id, starttime, finishtime, begdate, enddate FROM booking WHERE vendid = ? AND enddate >= ? "
          "AND begdate <= ? ORDER BY enddate, id",
          {vend, begin.toString(Qt::ISODate), end.toString(Qt::ISODate)}, &rows);
    for (const QStringList &r : rows)
        if (r[0] != ownID && scheduling::DatesOverlap(begin, end, dateOf(r[3]), dateOf(r[4])) &&
            scheduling::TimesOverlap(start, finish, r[1].toInt(), r[2].toInt()))
            return true;
    return false;
}

// The down-time clash on the C interface: as the booking clash, and a row
// that meets the times clashes on a day its rule selects.
bool floorDownTimeClash(bench::CFloor &c, int start, int finish, const QDate &begin, const QDate &end,
                        const QString &ownID, const QString &vend)
{
    std::vector<QStringList> rows;
    c.run("SELECT id, starttime, finishtime, begdate, enddate, recurring FROM vdowntm WHERE vendid = ? AND enddate >= ? "
          "AND begdate <= ? ORDER BY enddate, id",
          {vend, begin.toString(Qt::ISODate), end.toString(Qt::ISODate)}, &rows);
    for (const QStringList &r : rows) {
        const QDate rb = dateOf(r[3]), re = dateOf(r[4]);
        if (r[0] == ownID || !scheduling::DatesOverlap(begin, end, rb, re) ||
            !scheduling::TimesOverlap(start, finish, r[1].toInt(), r[2].toInt()))
            continue;
        const quint32 word = quint32(r[5].toDouble());
        bool clash = word == 0;
        for (QDate d = qMax(begin, rb), last = qMin(end, re); !clash && d <= last; d = d.addDays(1))
            clash = scheduling::RecurrenceSelectsDay(word, rb, d);
        if (clash)
            return true;
    }
    return false;
}

// The free-contractor search on the C interface: the contractors' bookings
// and down time that end on or after the day, in one statement each.
int floorFree(bench::CFloor &c, const QByteArray &bookings, const QByteArray &downTime, const QStringList &ids,
              const QDate &day, int start, int finish)
{
    QStringList values = ids;
    values << day.toString(Qt::ISODate);
    std::set<QString> busy;
    std::vector<QStringList> rows;
    c.run(bookings.constData(), values, &rows);
    for (const QStringList &r : rows)
        if (dateOf(r[1]) <= day && scheduling::TimesOverlap(start, finish, r[2].toInt(), r[3].toInt()))
            busy.insert(r[0]);
    rows.clear();
    c.run(downTime.constData(), values, &rows);
    for (const QStringList &r : rows) {
        const QDate begin = dateOf(r[1]);
        const quint32 word = quint32(r[4].toDouble());
        if (begin > day || !scheduling::TimesOverlap(start, finish, r[2].toInt(), r[3].toInt()))
            continue;
        if (word == 0 || scheduling::RecurrenceSelectsDay(word, begin, day))
            busy.insert(r[0]);
    }
    int free = 0;
    for (const QString &id : ids)
        free += busy.count(id) ? 0 : 1;
    return free;
}

// A date's ISO text as the engine keeps it, read without a copy.
QDate isoDate(std::string_view v)
{
    if (v.size() < 10)
        return {};
    const auto digits = [v](size_t at, size_t count) {
        int n = 0;
        for (size_t i = at; i < at + count; ++i)
            n = n * 10 + (v[i] - '0');
        return n;
    };
    return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

// A boolean as either engine writes it: 1, t or true.
bool truth(std::string_view v)
{
    const auto lower = [](char ch) { return char(std::tolower(static_cast<unsigned char>(ch))); };
    return v == "1" || (v.size() == 1 && lower(v[0]) == 't') ||
           (v.size() == 4 && lower(v[0]) == 't' && lower(v[1]) == 'r' && lower(v[2]) == 'u' && lower(v[3]) == 'e');
}

// The item of a cell, made the first time the cell is painted, as ours
// makes its own.
QTableWidgetItem *cellItem(QTableWidget &table, int row, int col)
{
    QTableWidgetItem *it = table.item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        table.setItem(row, col, it);
    }
    return it;
}

// The vendor view's grid as a plain table: its time rows, a column a
// contractor, each painted cell's band shown by its item's text,
// background and tooltip.
struct FloorGrid {
    std::vector<scheduling::TTimeSlot> times;
    QTableWidget table;

    // Empty again, the items kept, as ours clears its cells.
    void clear()
    {
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c)
                if (QTableWidgetItem *it = table.item(r, c)) {
                    it->setText(QString());
                    it->setBackground(QBrush());
                    it->setToolTip(QString());
                }
    }

    // A band from the slot that holds its start to the one that holds its finish.
    void paint(int col, int start, int finish, const QString &shortText, const QBrush &brush, const QString &hint,
               bool downTime)
    {
        bool open = false;
        for (size_t r = 0; r < times.size(); ++r) {
            const scheduling::TTimeSlot &s = times[r];
            if (!open && s.StartMin <= start && start < s.FinishMin) {
                open = true;
                cellItem(table, int(r), col)->setText(shortText);
            } else if (open && !shortText.isEmpty() && !downTime) {
                cellItem(table, int(r), col)->setText(QString());
            }
            if (open) {
                QTableWidgetItem *it = cellItem(table, int(r), col);
                it->setBackground(brush);
                if (!hint.isEmpty() || !downTime)
                    it->setToolTip(hint);
                if (s.StartMin < finish && finish <= s.FinishMin)
                    return;
            }
        }
    }
};

struct FloorFillSql {
    QByteArray colors, bookings, downTime;
};

// The vendor view of one day on the C interface: the contractors' colours,
// the day's bookings with their customer, prospect and document, and their
// down time, laid on the grid's time rows, a column a contractor.
int floorFill(bench::CFloor &c, const FloorFillSql &sql, FloorGrid &grid, const QStringList &ids, const QDate &day)
{
    grid.clear();
    std::map<QString, QColor> colors;
    c.each(sql.colors.constData(), ids, [&](const bench::CFloor::Row &r) {
        colors[r.text(0)] = scheduling::ContractorColor(int(r.integer(1)));
    });
    QStringList values = ids;
    values << day.toString(Qt::ISODate);
    struct Band {
        QString id, vend, shortText, hint;
        int start, finish;
        QColor color;
        Qt::BrushStyle style;
    };
    std::vector<Band> bands;
    const QString crlf = QStringLiteral("\r\n");
    c.each(sql.bookings.constData(), values, [&](const bench::CFloor::Row &r) {
        if (isoDate(r.bytes(4)) > day)
            return;
        const bool customer = !r.bytes(2).empty();
        const QString oeInv = r.text(9), oeDt = r.text(10);
        const bool linked = !oeInv.trimmed().isEmpty();
        Qt::BrushStyle style = Qt::SolidPattern;
        QString shortText, hint;
        if (!customer) {
            shortText = r.text(16);
            hint = QStringLiteral("Prospect : ") + shortText + crlf + QStringLiteral("Suburb   : ") + r.text(17) + crlf +
                   QStringLiteral("Area     : ") + r.text(18);
            if (linked) {
                hint += crlf + oeDt.left(9).leftJustified(9) + QStringLiteral(" : ") + oeInv;
                const QString sales = r.text(20).trimmed();
                if (!sales.isEmpty())
                    hint += crlf + QStringLiteral("Sales Person : ") + sales;
            }
        } else {
            const QString company = r.text(12);
            shortText = company;
            if (linked && !oeDt.isEmpty() && truth(r.bytes(15)) && !r.isNull(19)) {
                const QString shipTo = r.text(21);
                if (!shipTo.trimmed().isEmpty())
                    shortText = shipTo;
            }
            hint = QStringLiteral("Customer : ") + company + crlf + QStringLiteral("Suburb   : ") + r.text(13) + crlf +
                   QStringLiteral("Area     : ") + r.text(14);
            if (linked) {
                if (oeDt == QLatin1String("I"))
                    style = Qt::DiagCrossPattern;
                hint += crlf + oeDt.left(9).leftJustified(9) + QStringLiteral(" : ") + oeInv;
            }
        }
        hint += crlf + QStringLiteral("Notes     : ") + crlf + r.text(8);
        const QString vend = r.text(1);
        const auto colour = colors.find(vend);
        bands.push_back({r.text(0), vend, shortText, hint, int(r.integer(6)), int(r.integer(7)),
                         colour != colors.end() ? colour->second : scheduling::DefaultBookingColor, style});
    });
    std::stable_sort(bands.begin(), bands.end(), [](const Band &x, const Band &y) { return x.id < y.id; });
    for (const Band &b : bands) {
        const int col = int(ids.indexOf(b.vend));
        if (col >= 0)
            grid.paint(col, b.start, b.finish, b.shortText, QBrush(b.color, b.style), b.hint, false);
    }
    const QBrush down(QColor(240, 240, 240));
    int laid = int(bands.size());
    c.each(sql.downTime.constData(), values, [&](const bench::CFloor::Row &r) {
        const QDate begin = isoDate(r.bytes(2)), end = isoDate(r.bytes(3));
        if (begin > day || day > end)
            return;
        const int col = int(ids.indexOf(r.text(1)));
        if (col < 0 || !scheduling::RecurrenceSelectsDay(quint32(r.number(6)), begin, day))
            return;
        grid.paint(col, int(r.integer(4)), int(r.integer(5)), r.text(7), down, QString(), true);
        ++laid;
    });
    grid.table.viewport()->update();
    return laid;
}

// A booking or down-time row laid on a day of the week view.
struct FloorItem {
    QString id;
    QDate beg, end;
    int start = 0, finish = 0;
    bool downTime = false, confirmed = false, paidFor = false;
    quint32 word = 0;
};

// The week view's reload on the C interface: each contractor's bookings and
// down time that meet the week, laid on its seven days in ID order, then
// the plain table that draws them asked to repaint, as ours's grid draws
// its weeks.
int floorWeek(bench::CFloor &c, const QStringList &ids, const QDate &first, std::vector<std::vector<FloorItem>> &days,
              QTableWidget &table)
{
    const QDate last = first.addDays(6);
    const QString from = first.toString(Qt::ISODate), to = last.toString(Qt::ISODate);
    days.assign(size_t(ids.size()) * 7, {});
    int laid = 0;
    std::vector<FloorItem> items;
    for (int v = 0; v < ids.size(); ++v) {
        for (const bool downTime : {false, true}) {
            items.clear();
            c.each(downTime ? "SELECT id, begdate, enddate, starttime, finishtime, recurring FROM vdowntm WHERE vendid = ? "
                              "AND enddate >= ? AND begdate <= ? ORDER BY enddate, id"
                            : "SELECT id, begdate, enddate, starttime, finishtime, confirmed, paidfor FROM booking "
                              "WHERE vendid = ? AND enddate >= ? AND begdate <= ? ORDER BY enddate, id",
                   {ids[v], from, to}, [&](const bench::CFloor::Row &r) {
                       items.push_back({r.text(0), isoDate(r.bytes(1)), isoDate(r.bytes(2)), int(r.integer(3)),
                                        int(r.integer(4)), downTime, downTime || truth(r.bytes(5)),
                                        !downTime && truth(r.bytes(6)), downTime ? quint32(r.integer(5)) : 0});
                   });
            std::stable_sort(items.begin(), items.end(), [](const FloorItem &x, const FloorItem &y) { return x.id < y.id; });
            for (const FloorItem &item : items)
                for (int d = 0; d < 7; ++d) {
                    const QDate day = first.addDays(d);
                    if (day < item.beg || day > item.end ||
                        (downTime && !scheduling::RecurrenceSelectsDay(item.word, item.beg, day)))
                        continue;
                    days[size_t(v * 7 + d)].push_back(item);
                    ++laid;
                }
        }
    }
    table.viewport()->update();
    return laid;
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
    double bookingFloor[2] = {}, downTimeFloor[2] = {}, freeFloor[2] = {}, fillFloor[2] = {}, weekFloor[2] = {};
    bench::CFloor cfloor(shop.path);
    const QByteArray in = places(kContractors);
    const QByteArray freeBookings =
        "SELECT vendid, begdate, starttime, finishtime FROM booking WHERE vendid IN (" + in + ") AND enddate >= ?";
    const QByteArray freeDownTime =
        "SELECT vendid, begdate, starttime, finishtime, recurring FROM vdowntm WHERE vendid IN (" + in + ") AND enddate >= ?";
    FloorFillSql fillSql;
    fillSql.colors = "SELECT id, color FROM vend WHERE id IN (" + in + ")";
    fillSql.bookings = "SELECT b.id, b.vendid, b.custid, b.prospectid, b.begdate, b.enddate, b.starttime, b.finishtime, "
                       "b.note, b.oeinv, b.oedt, b.paidfor, c.company AS ccompany, c.city AS ccity, c.zip AS czip, "
                       "c.busres, p.company AS pcompany, p.city AS pcity, p.zip AS pzip, o.number AS onumber, "
                       "o.salesman, o.shipto1, o.shipto2, o.shipto3, o.shipto4, o.shipto5, o.shipto6, o.jobno, "
                       "o.complete FROM booking b LEFT JOIN cust c ON c.id = b.custid LEFT JOIN prospect p ON "
                       "p.id = b.prospectid LEFT JOIN oe o ON o.number = b.oeinv AND o.type = b.oedt "
                       "WHERE b.vendid IN (" + in + ") AND b.enddate >= ?";
    fillSql.downTime = "SELECT id, vendid, begdate, enddate, starttime, finishtime, recurring, descript FROM vdowntm "
                       "WHERE vendid IN (" + in + ") AND enddate >= ? ORDER BY vendid, enddate, id";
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
        bool floorClash = false;
        std::tie(booking[index], bookingFloor[index]) = bench::bestOfTurns(
            [&] {
                for (int i = 0; i < kCallsPerRun; ++i)
                    clash |= scheduling::VendorBookingClash(1020, 1080, message, from, to, QString(), kVend);
            },
            [&] {
                for (int i = 0; i < kCallsPerRun; ++i)
                    floorClash |= floorBookingClash(cfloor, 1020, 1080, from, to, QString(), kVend);
            },
            kRuns, 1.0);
        std::tie(downTime[index], downTimeFloor[index]) = bench::bestOfTurns(
            [&] {
                for (int i = 0; i < kCallsPerRun; ++i)
                    clash |= scheduling::VendorDownTimeClash(1020, 1080, message, from, to, QString(), kVend);
            },
            [&] {
                for (int i = 0; i < kCallsPerRun; ++i)
                    floorClash |= floorDownTimeClash(cfloor, 1020, 1080, from, to, QString(), kVend);
            },
            kRuns, 1.0);
        int listed = 0, floorListed = 0;
        const QStringList ids = contractors();
        std::tie(free[index], freeFloor[index]) = bench::bestOfTurns(
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    listed = int(scheduling::FreeContractors(con, contractors(), from.addDays(2), 1020, 1080).size());
            },
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    floorListed = floorFree(cfloor, freeBookings, freeDownTime, ids, from.addDays(2), 1020, 1080);
            },
            kRuns, 1.0);
        // The Vendor view of one day over every contractor.
        scheduling::TScheduleEditor editor;
        editor.SetViewBy(true);
        editor.SetScheduleDate(from.addDays(2));
        editor.showPage(1);
        // The floor's table as the view is laid out, never shown as ours's
        // is not: its time rows and its contractors' columns, captioned.
        FloorGrid grid;
        grid.times = editor.ScheduleSlots;
        QStringList columns, captions, rowCaptions;
        for (const scheduling::TScheduleColumn &c : editor.ScheduleColumns) {
            columns << c.ColVendID;
            captions << c.ColCaption;
        }
        for (const scheduling::TTimeSlot &t : grid.times)
            rowCaptions << scheduling::MinutesToTime(t.StartMin).toString(QStringLiteral("HH:mm")) + QStringLiteral("  -  ") +
                               scheduling::MinutesToTime(t.FinishMin).toString(QStringLiteral("HH:mm"));
        grid.table.setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid.table.setRowCount(int(grid.times.size()));
        grid.table.setColumnCount(int(columns.size()));
        grid.table.setHorizontalHeaderLabels(captions);
        grid.table.setVerticalHeaderLabels(rowCaptions);
        int floorLaid = 0;
        std::tie(fill[index], fillFloor[index]) = bench::bestOfTurns(
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    editor.FillSchedule();
            },
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    floorLaid = floorFill(cfloor, fillSql, grid, columns, from.addDays(2));
            },
            kRuns, 1.0);
        // The week view's reload of every contractor's week.
        sd::TfrmWeekView weekView;
        weekView.SetWeekDate(from);
        QStringList weekIds;
        for (const auto &w : weekView.Weeks())
            weekIds << w->VendID;
        // The floor's table as ours's grid: a row a contractor under one
        // for the days, the contractor's name first, eight columns; not shown.
        QTableWidget weekTable(int(weekIds.size()) + 1, 8);
        weekTable.setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int r = 0; r < int(weekView.Weeks().size()); ++r)
            weekTable.setItem(r + 1, 0, new QTableWidgetItem(weekView.Weeks()[size_t(r)]->Company));
        std::vector<std::vector<FloorItem>> days;
        int floorWeekLaid = 0;
        std::tie(week[index], weekFloor[index]) = bench::bestOfTurns(
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    weekView.ReloadWeeks();
            },
            [&] {
                for (int i = 0; i < kCallsPerRun / 10; ++i)
                    floorWeekLaid = floorWeek(cfloor, weekIds, weekView.WeekDate(), days, weekTable);
            },
            kRuns, 1.0);
        if (clash || floorClash || listed != kContractors || floorListed != listed ||
            int(editor.ScheduleColumns.size()) != kContractors || int(weekView.Weeks().size()) != kContractors ||
            floorLaid == 0 || floorWeekLaid == 0) {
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
    std::fflush(stdout);
    for (int i = 0; i < 2; ++i) {
        const QByteArray years = QByteArray::number(i == 0 ? 1 : 10) + "y vs floor";
        bench::printAgainst(("booking clash " + years).constData(), booking[i], bookingFloor[i]);
        bench::printAgainst(("down-time clash " + years).constData(), downTime[i], downTimeFloor[i]);
        bench::printAgainst(("free-contractor search " + years).constData(), free[i], freeFloor[i]);
        bench::printAgainst(("vendor-view fill " + years).constData(), fill[i], fillFloor[i]);
        bench::printAgainst(("week-view reload " + years).constData(), week[i], weekFloor[i]);
    }
    return 0;
}
