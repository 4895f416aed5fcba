/*
 * Prepares the ground a schedule test stands on: a fixture that opens a dataset of its own for
 * each test, and free functions that pack recurrence words for down time rows. SetUp connects to
 * the dataset first and then creates the system module on its path. The helpers write rows through
 * that connection with plain SQL, past the scheduler's forms, so a test can set up clashing or
 * half-finished states directly and read the outcome back with count and scalar.
 */
#pragma once
// A dataset made by the dataset command, the program's system data module on
// it, and words and rows of the contractor schedule.

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/test/ShopDataset.h"

#include <QDate>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zarn::scheduling::test {

// Bits 22 and 23, set in the words of the three functions below. Under them, bit 0 marks a monthly
// word, bits 1 to 3 hold the nth, the interval starts at bit 4, and the weekdays or day range
// start at bit 10.
inline constexpr quint32 DialogBits = 3u << 22;

// Weekdays 1 (Sunday) to 7 (Saturday).
inline quint32 weekly(int every, std::initializer_list<int> weekdays)
{
    // The interval must stay below 64, because its field ends where Sunday's bit 10 begins.
    // weekly(2, {Mon, Fri}) gives 2 << 4 = 32, bit 11 = 2048 and bit 15 = 32768, so 34848 on top
    // of DialogBits.
    quint32 w = DialogBits | (quint32(every) << 4);
    for (int d : weekdays)
        w |= 1u << (9 + d);
    return w;
}
inline quint32 monthlyNth(int nth, int every, std::initializer_list<int> weekdays)
{
    // Keep nth below 7, the value that marks a day range in monthlyRange. monthlyNth(2, 1, {Tue})
    // adds 1 + 4 to weekly's 16 + 4096, giving 4117 on top of DialogBits.
    return weekly(every, weekdays) | 1u | (quint32(nth) << 1);
}
inline quint32 monthlyRange(int first, int last, int every)
{
    // The first day uses the bits that hold weekdays in the other forms, so the 7 in the nth field
    // tells them apart. The last day has bits 17 to 21, just enough for 31.
    return DialogBits | 1u | (7u << 1) | (quint32(every) << 4) | (quint32(first) << 10) | (quint32(last) << 17);
}

// The contractor the tests book.
inline const QString vend = QStringLiteral("    V1");

inline constexpr int Sun = 1, Mon = 2, Tue = 3, Wed = 4, Thu = 5, Fri = 6, Sat = 7;

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = ds.connect();
        sys = TdmSys::Create(ds.path());
    }
    void TearDown() override { sys.reset(); }

    // Times are minutes after midnight: 600 to 720 is 10:00 to 12:00. The vend parameter hides the
    // constant of the same name.
    void addBooking(const QString &id, const QString &vend, const QDate &b, const QDate &e, int start, int finish,
                    const QString &table = QStringLiteral("Booking"))
    {
        // A table name cannot be a bound parameter, so it goes into the text while the values are
        // bound. The order link and the Confirmed flag are not set here; a test that needs them
        // updates the row afterwards.
        con->execute(QStringLiteral("INSERT INTO %1 (ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME) "
                                    "VALUES (:I, :V, '  1001', :B, :E, :S, :F)")
                         .arg(table),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("V"), vend},
                      {QStringLiteral("B"), b},
                      {QStringLiteral("E"), e},
                      {QStringLiteral("S"), start},
                      {QStringLiteral("F"), finish}});
    }
    // The word is bound as a double, which holds any 32-bit value exactly, so it reads back
    // unchanged.
    void addDownTime(const QString &id, const QString &vend, const QDate &b, const QDate &e, int start, int finish,
                     quint32 word, const QString &descript = QStringLiteral("Off"))
    {
        con->execute(QStringLiteral("INSERT INTO Vdowntm (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, "
                                    "RECURRING, DESCRIPT) VALUES (:I, :V, :B, :E, :S, :F, :R, :D)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("V"), vend},
                      {QStringLiteral("B"), b},
                      {QStringLiteral("E"), e},
                      {QStringLiteral("S"), start},
                      {QStringLiteral("F"), finish},
                      {QStringLiteral("R"), double(word)},
                      {QStringLiteral("D"), descript}});
    }
    QVariant scalar(const QString &sql, const db::Params &params = {}) { return con->scalar(sql, params); }

    void addContractor(const QString &id, const QString &company)
    {
        con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR) VALUES (:I, :C, TRUE)"),
                     {{QStringLiteral("I"), id}, {QStringLiteral("C"), company}});
    }
    // Also reads a single integer column. NULL turns into 0, so an expected 0 does not prove that
    // a row exists.
    int count(const QString &sql, const db::Params &params = {}) { return con->scalar(sql, params).toInt(); }

    // A stage of an order's critical path at the top level.
    struct StageRow {
        int id, position, event;
        bool done;
    };
    // An order of customer 1001 with a path of `stages`; `current` is its
    // current stage, begun today.
    void addStagedOrder(const QString &number, const std::vector<StageRow> &stages, int current)
    {
        // CP_Stage takes the id of a stage, not its position. If `current` matches no stage, every
        // ASDate stays null.
        con->execute(QStringLiteral("INSERT INTO OE (Number, Type, ID, CP_ID, CP_Stage) VALUES (:N, 'O', '  1001', 1, :S)"),
                     {{QStringLiteral("N"), number}, {QStringLiteral("S"), current}});
        for (const StageRow &s : stages)
            con->execute(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Parent, Position, SDays, ADays, "
                                        "Descript, ASDate, Complete, Delayed, SysEvent) "
                                        "VALUES (:N, 'O', :I, 0, :P, 10, 0, :D, :A, :C, FALSE, :E)"),
                         {{QStringLiteral("N"), number},
                          {QStringLiteral("I"), s.id},
                          {QStringLiteral("P"), s.position},
                          {QStringLiteral("D"), QStringLiteral("Stage %1").arg(s.id)},
                          {QStringLiteral("A"), s.id == current ? QVariant(QDate::currentDate())
                                                                : QVariant(QMetaType(QMetaType::QDate))},
                          {QStringLiteral("C"), s.done},
                          {QStringLiteral("E"), s.event}});
    }
    // No order, stage, booking, activity or down time left.
    void clearSchedule()
    {
        // Contractors, customers, items, order lines and order notes stay, so a test that repeats
        // rounds with those must delete them itself.
        for (const char *table : {"OE", "CPOEDetails", "Booking", "BookingAct", "Vdowntm"})
            con->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    // Declared first so that it is destroyed last, after the connection and the module opened on
    // it.
    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
    std::unique_ptr<TdmSys> sys;
};

} // namespace zarn::scheduling::test
