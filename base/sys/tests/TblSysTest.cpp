/*
 * Exercises the system data module and the free functions around it against a fresh dataset per
 * test. Most tests write settings or rows through the dataset's own connection, then create a
 * TdmSys on the same path and compare what it reports. The order matters where a setting is read
 * on connecting: the Sys row has to be in place before Create or ConnectDataSet. The first living
 * TdmSys also serves as the process-wide dmSys(), which some free functions use for their
 * connection, so each test must let its modules go before the next one starts.
 */
#include "SysTestData.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zarn;
using systest::SysDataset;
using systest::SysRow;

namespace {

// Gives the number of the EZarnException that the work raises, or 0 when it returns normally.
// Exceptions of other types pass through and fail the test.
int numberOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

} // namespace

struct FormatCase {
    int qtyDec, prcDec;
    const char *qty, *qtyDisplay, *price, *priceDisplay;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FormatCase. Failures then name the two settings instead of dumping the bytes of the struct.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << "QTYDEC " << c.qtyDec << ", PRCDEC " << c.prcDec;
}

class SysFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SysFormats, FollowTheDecimalPlaces)
{
    const FormatCase c = GetParam();
    // The decimal places go into the Sys row before the module is created, as the formats are to
    // come from the stored settings.
    SysRow row;
    row.qtyDec = c.qtyDec;
    row.prcDec = c.prcDec;
    SysDataset data(row);
    auto dm = TdmSys::Create(data.ds.path());
    EXPECT_EQ(dm->GetQtyFormat(), QLatin1String(c.qty));
    EXPECT_EQ(dm->GetQtyDisplayFormat(), QLatin1String(c.qtyDisplay));
    EXPECT_EQ(dm->GetPriceFormat(), QLatin1String(c.price));
    EXPECT_EQ(dm->GetPriceDisplayFormat(), QLatin1String(c.priceDisplay));
}

// A price format has three sections, for positive, negative and zero, while a quantity format has
// one. With PRCDEC 2 each price section ends in ".00", with 0 the point goes as well; QTYDEC 3
// gives "0.000". The display forms add the thousands comma in front.
INSTANTIATE_TEST_SUITE_P(Cases, SysFormats,
                         ::testing::Values(FormatCase{0, 2, "0", ",0", "0.00;-0.00;0.00", ",0.00;-,0.00;,0.00"},
                                           FormatCase{3, 0, "0.000", ",0.000", "0;-0;0", ",0;-,0;,0"}),
                         [](const auto &info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, hence "Qty0Prc2" and "Qty3Prc0".
                             return "Qty" + std::to_string(info.param.qtyDec) + "Prc" + std::to_string(info.param.prcDec);
                         });

TEST(TdmSys, LayersModeOutsideZeroToTwoReadsAsZero)
{
    SysDataset data;
    TdmSys dm;
    // One module is connected three times, so each connection has to read the setting anew. The
    // stored 2 is kept, while 3 and -1 fall outside the range and read as 0; the 2 comes first so
    // that a value left over from it would show.
    for (const auto &[stored, mode] : {std::pair{2, 2}, std::pair{3, 0}, std::pair{-1, 0}}) {
        data.con->execute(QStringLiteral("UPDATE Sys SET NewInvLayers = :V"), {{QStringLiteral("V"), stored}});
        dm.ConnectDataSet(data.ds.path());
        EXPECT_EQ(dm.NewInvLayersMode(), mode) << stored;
    }
}

TEST(TdmSys, NoEntityLengthTurnsMultipleEntitiesOffOnOpen)
{
    SysRow row;
    row.entLen = 0;
    row.multiAcct = true;
    SysDataset data(row);
    auto dm = TdmSys::Create(data.ds.path());
    EXPECT_FALSE(dm->MultiAcct());
    // Reading through the other connection shows that the switch was saved in the dataset and not
    // just changed in the module's memory. The module must also have left edit mode, or it would
    // go on holding the Sys row.
    EXPECT_FALSE(data.con->scalar(QStringLiteral("SELECT MULTIACCT FROM Sys")).toBool());
    EXPECT_EQ(dm->Sys().state(), db::DataSetState::Browse);
}

TEST(TdmSys, EmptyDateFormatIsFilledOnceAndAStoredOneIsKept)
{
    // A data module sets the process's date format; the next test of the
    // process must not inherit this dataset's odd one.
    struct RestoreFormat {
        QString format = db::shortDateFormat();
        ~RestoreFormat() { db::setShortDateFormat(format); }
    } restore;
    SysRow row;
    row.dateFormat.clear();
    SysDataset data(row);
    const QString machine = QtDateFormatToPicture(QLocale::system().dateFormat(QLocale::ShortFormat));
    // The machine's own short format is taken when its picture has at most 10 characters, so
    // "dd.mm.yyyy" just fits; a longer one gives way to dd/mm/yyyy. The expectation is worked out
    // here because it depends on the machine running the test.
    const QString expected = machine.size() <= 10 ? machine : QStringLiteral("dd/mm/yyyy");
    {
        // This module ends with the block, so the second one below connects afresh and must keep
        // the stored yyyy/mm/dd instead of filling in the machine's format again.
        auto dm = TdmSys::Create(data.ds.path());
        EXPECT_EQ(dm->Sys()[QStringLiteral("DATEFORMAT")].asString(), expected);
        EXPECT_EQ(db::shortDateFormat(), DatePictureToQt(expected));
    }
    data.con->execute(QStringLiteral("UPDATE Sys SET DATEFORMAT = 'yyyy/mm/dd'"));
    auto dm = TdmSys::Create(data.ds.path());
    EXPECT_EQ(dm->Sys()[QStringLiteral("DATEFORMAT")].asString(), QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(db::shortDateFormat(), QStringLiteral("yyyy/MM/dd"));
}

TEST(TdmSys, DatePicturesTranslateBothWays)
{
    // A stored picture writes months as "m", but in Qt lower-case "m" means minutes, so the months
    // have to change case on the way over and back while days and years stay as they are.
    EXPECT_EQ(DatePictureToQt(QStringLiteral("dd/mm/yyyy")), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(DatePictureToQt(QStringLiteral("d-mmm-yy")), QStringLiteral("d-MMM-yy"));
    EXPECT_EQ(QtDateFormatToPicture(QStringLiteral("M/d/yy")), QStringLiteral("m/d/yy"));
}

// A second data module in the same process (the posting library's, a test's
// next one) never takes a name the first gave out.
TEST(TdmSys, TemporaryTableNamesAreNeverGivenTwiceInOneProcess)
{
    // The names are gathered across both modules, the first of which is gone before the second is
    // made. Six distinct names out of two times three mean that the numbering outlives a module.
    QStringList names;
    for (int module = 0; module < 2; ++module) {
        TdmSys dm;
        for (int i = 0; i < 3; ++i)
            names << dm.NextTempTableName();
    }
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 6) << names.join(QLatin1Char(' ')).toStdString();
    for (const QString &n : names)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#Temp[1-9][0-9]*$")).match(n).hasMatch()) << n.toStdString();
    // Skips the five characters of "#Temp" to compare the numbers: two calls in a row on one
    // module give neighbouring numbers.
    EXPECT_EQ(names[1].mid(5).toInt(), names[0].mid(5).toInt() + 1);
}

TEST(TdmSys, FirstDataModuleIsTheProgramsOne)
{
    // Holds only if no module of an earlier test is still alive in this process. Inside the block
    // the second module must not displace the first, and once both are destroyed the pointer has
    // to be null again rather than dangling.
    EXPECT_EQ(dmSys(), nullptr);
    {
        TdmSys first;
        TdmSys second;
        EXPECT_EQ(dmSys(), &first);
    }
    EXPECT_EQ(dmSys(), nullptr);
}

TEST(TdmSys, ConnectionFailuresRaise6017AndLeaveSysClosed)
{
    SysDataset data;
    const QString missingFile = data.ds.tempDir() + QStringLiteral("/nothing.db");
    TdmSys dm;
    EXPECT_EQ(numberOf([&] { dm.ConnectDataSet(missingFile); }), 6017);
    EXPECT_FALSE(dm.SysOpen());

    // The file now exists and opens, but its settings row is missing. This has to fail with the
    // same number as the missing file, on a module that has already failed once, and with the
    // underlying reason kept in the inner message.
    data.con->execute(QStringLiteral("DELETE FROM Sys"));
    try {
        dm.ConnectDataSet(data.ds.path());
        FAIL() << "a dataset without its settings row connected";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6017);
        EXPECT_FALSE(e.innerMessage().isEmpty());
    }
    EXPECT_FALSE(dm.SysOpen());
}

TEST(TdmSys, VersionCheckComparesAllFiveNumbers)
{
    SysDataset data;
    // The five numbers are major, minor, release, update and SQL number, in that order.
    systest::insertVersion(*data.con, QStringLiteral("GL"), {5, 4, 9, 1, 3});
    auto dm = TdmSys::Create(data.ds.path());
    EXPECT_TRUE(dm->CheckModuleVersion(QStringLiteral("OE"), kBuiltInVersion));
    EXPECT_FALSE(dm->CheckModuleVersion(QStringLiteral("GL"), kBuiltInVersion)); // SQL number only
    EXPECT_FALSE(dm->CheckModuleVersion(QStringLiteral("AP"), kBuiltInVersion)); // no row
    EXPECT_FALSE(dm->CheckModuleVersion(QString(), kBuiltInVersion));
    // The checks above read ModVers and must leave the table closed, whether or not a row was
    // found.
    EXPECT_FALSE(dm->ModVers().isActive());
}

// Holds the Sys row locked from a second connection: the holder table stays in edit while the
// module under test tries to edit the same row. Members are destroyed in reverse order, so the
// table goes before its connection and the dataset goes last.
class LockedSys : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = TdmSys::Create(data.ds.path());
        holderCon = data.ds.connect();
        // Differs from the login of the operating system on purpose of the last test of this
        // fixture, which expects the lock message to give the login and not this name.
        holderCon->setUserName(QStringLiteral("holder"));
        holder = std::make_unique<db::Table>(holderCon, QStringLiteral("Sys"));
        holder->open();
        holder->edit();
    }
    void TearDown() override
    {
        // One test releases the lock itself, so there may be no edit left to cancel.
        if (holder->state() == db::DataSetState::Edit)
            holder->cancel();
    }

    SysDataset data;
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr holderCon;
    std::unique_ptr<db::Table> holder;
};

TEST_F(LockedSys, RetryPastTheTimeOutRaises6034NamingTheTable)
{
    try {
        // With a time-out of 0 the row, which stays locked throughout, must lead to the exception.
        // Its single argument is the table's name, and the table has to be back in browse mode,
        // ready for another try.
        EditWithRetry(dm->Sys(), 0);
        FAIL() << "edited a locked row";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6034);
        ASSERT_EQ(e.args().size(), 1);
        EXPECT_EQ(e.args().first().toString(), QStringLiteral("Sys"));
    }
    EXPECT_EQ(dm->Sys().state(), db::DataSetState::Browse);
}

TEST_F(LockedSys, RetryKeepsEventsRunningAndSucceedsOnceTheLockGoes)
{
    // The timer lives on this same thread, so the lock can go only if EditWithRetry lets events
    // run while it waits. A plain sleep would block the timer and the wait would run into its
    // limit.
    QTimer::singleShot(300, [this] { holder->cancel(); });
    EditWithRetry(dm->Sys(), 30);
    EXPECT_EQ(dm->Sys().state(), db::DataSetState::Edit);
    dm->Sys().cancel();
}

TEST_F(LockedSys, EditRecordNamesTheHoldersLogin)
{
    try {
        dm->EditRecord(dm->Sys());
        FAIL() << "edited a locked row";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.args(), QVariantList{db::currentOsLogin()});
        EXPECT_TRUE(e.message().contains(db::currentOsLogin()));
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Record locked by ")));
        // The original database error travels inside the raised one, so a caller can still tell a
        // lock from other failures.
        EXPECT_THROW(std::rethrow_exception(e.inner()), db::RecordLockedError);
    }
}

TEST(TdmSys, DefaultLookUpsReadTheMarkedRow)
{
    SysDataset data;
    // Tables declared elsewhere; made here only while no declaration exists.
    const QList<db::TableDef> minimal{
        {QStringLiteral("GSTRates"),
         {{QStringLiteral("ID"), db::FieldType::String, 3},
          {QStringLiteral("TaxDefault"), db::FieldType::Boolean, 0},
          {QStringLiteral("ZeroDefault"), db::FieldType::Boolean, 0}},
         {}},
        {QStringLiteral("Entity"),
         {{QStringLiteral("Entity"), db::FieldType::String, 4}, {QStringLiteral("OEDefault"), db::FieldType::Boolean, 0}},
         {}},
        {QStringLiteral("CstCtr"),
         {{QStringLiteral("CstCtr"), db::FieldType::String, 9}, {QStringLiteral("Default"), db::FieldType::Boolean, 0}},
         {}},
        {QStringLiteral("ItemLocations"),
         {{QStringLiteral("ID"), db::FieldType::AutoInc, 0}, {QStringLiteral("DefaultLoc"), db::FieldType::Boolean, 0}},
         {}},
    };
    // A table that the schema registry knows is taken to exist in the dataset already; creating it
    // again would fail.
    for (const db::TableDef &def : minimal)
        if (!db::SchemaRegistry::instance().find(def.name))
            for (const QString &sql : db::createTableSql(def, data.ds.isPostgres()))
                data.con->execDirect(sql, sql);

    auto dm = TdmSys::Create(data.ds.path());
    // Without rows the look-ups answer an empty code and 0 instead of raising. The same module is
    // asked again after the inserts, so an empty first answer must not be remembered.
    EXPECT_EQ(dm->DefaultGSTCode(), QString());
    EXPECT_EQ(dm->DefaultLocationID(), 0);

    // Each default is picked by its flag and not by its place: location 5 is stored first but
    // unmarked, so the answer has to be 7. GST and ZR likewise differ only in which of the two
    // flags is set.
    for (const char *sql : {"INSERT INTO GSTRates (ID, TaxDefault, ZeroDefault) VALUES ('GST', TRUE, FALSE)",
                            "INSERT INTO GSTRates (ID, TaxDefault, ZeroDefault) VALUES ('ZR', FALSE, TRUE)",
                            "INSERT INTO Entity (Entity, OEDefault) VALUES ('E2', TRUE)",
                            "INSERT INTO CstCtr (CstCtr, [Default]) VALUES ('100', TRUE)",
                            "INSERT INTO ItemLocations (ID, DefaultLoc) VALUES (5, FALSE)",
                            "INSERT INTO ItemLocations (ID, DefaultLoc) VALUES (7, TRUE)"})
        data.con->execute(QLatin1String(sql));
    EXPECT_EQ(dm->DefaultGSTCode(), QStringLiteral("GST"));
    EXPECT_EQ(dm->ZeroGSTCode(), QStringLiteral("ZR"));
    EXPECT_EQ(dm->GetDefaultEntity(), QStringLiteral("E2"));
    EXPECT_EQ(dm->DefaultCostCentre(), QStringLiteral("100"));
    EXPECT_EQ(dm->DefaultLocationID(), 7);
}

TEST(TdmSys, DateInPeriodLeavesTheTableAsItWas)
{
    SysDataset data;
    data.con->execute(QStringLiteral("INSERT INTO Periods (PERIOD, START, \"END\") VALUES ('2503', :S, :E)"),
                      {{QStringLiteral("S"), QDate(2025, 3, 1)}, {QStringLiteral("E"), QDate(2025, 3, 31)}});
    auto dm = TdmSys::Create(data.ds.path());
    db::Table &periods = dm->Periods();
    // Both ends belong to the period: 1 and 31 March lie in 2503, 1 April does not. A period
    // without a row contains no date, so 2504 answers false instead of raising.
    EXPECT_TRUE(IsDateInPeriod(periods, QStringLiteral("2503"), QDate(2025, 3, 1)));
    EXPECT_TRUE(IsDateInPeriod(periods, QStringLiteral("2503"), QDate(2025, 3, 31)));
    EXPECT_FALSE(IsDateInPeriod(periods, QStringLiteral("2503"), QDate(2025, 4, 1)));
    EXPECT_FALSE(IsDateInPeriod(periods, QStringLiteral("2504"), QDate(2025, 4, 1)));
    // A table that was closed is closed again after the question, and one opened by the caller
    // stays open.
    EXPECT_FALSE(periods.isActive());
    periods.open();
    EXPECT_TRUE(IsDateInPeriod(periods, QStringLiteral("2503"), QDate(2025, 3, 15)));
    EXPECT_TRUE(periods.isActive());
}

TEST(TdmSys, CostPlusTypeKeepsOnlyMarkupAndMargin)
{
    // 0 and 1 pass through; the values tried on either side, 2 and -5, become -1.
    EXPECT_EQ(IntToCostPlusType(0), 0);
    EXPECT_EQ(IntToCostPlusType(1), 1);
    EXPECT_EQ(IntToCostPlusType(2), -1);
    EXPECT_EQ(IntToCostPlusType(-5), -1);
}

TEST(TdmSys, ThePostingDateOfAPeriodIsTodayOrItsNearestEnd)
{
    SysDataset data;
    // The periods are laid around the current day, since DateInPeriod takes no date and goes by
    // the clock. PeriodDefaultDate, given the day as an argument, must follow the same rule
    // without a table.
    const QDate today = QDate::currentDate();
    const struct {
        const char *period;
        QDate start, end, answer;
    } cases[] = {
        {"P1", today.addDays(-30), today.addDays(-1), today.addDays(-1)}, // ended yesterday: its end
        {"P2", today.addDays(1), today.addDays(30), today.addDays(1)},    // starts tomorrow: its start
        {"P3", today.addDays(-3), today.addDays(3), today},               // today lies in it
    };
    for (const auto &c : cases)
        data.con->execute(QStringLiteral("INSERT INTO Periods (PERIOD, START, \"END\") VALUES (:P, :S, :E)"),
                          {{QStringLiteral("P"), QLatin1String(c.period)}, {QStringLiteral("S"), c.start}, {QStringLiteral("E"), c.end}});
    auto dm = TdmSys::Create(data.ds.path());
    for (const auto &c : cases)
        EXPECT_EQ(dm->DateInPeriod(QLatin1String(c.period)), c.answer) << c.period;
    EXPECT_EQ(dm->DateInPeriod(QStringLiteral("NONE")), today) << "a missing period";
    for (const auto &c : cases)
        EXPECT_EQ(PeriodDefaultDate(c.start, c.end, today), c.answer) << c.period;
}

TEST(TdmSys, TheSegmentMasksComeFromTheStoredEditMask)
{
    SysDataset data;
    // The C++ escapes leave 999\-99\-9999;1;_ in the row. With '-' as the mask character this
    // splits into 999, 99 and 9999, and each part gets the tail ";1;_" back. As ENTITY1ST is false
    // the first segment is the cost centre and the second the entity; the arguments below come in
    // another order, with the account first.
    data.con->execute(QStringLiteral("UPDATE Sys SET EDITMASK = :M, MASKCHAR = '-', ENTITY1ST = FALSE"),
                      {{QStringLiteral("M"), QStringLiteral("999\\-99\\-9999;1;_")}});
    auto dm = TdmSys::Create(data.ds.path());
    QString account, costCentre, entity;
    dm->SplitAcctEditMask(account, costCentre, entity);
    EXPECT_EQ(costCentre, QStringLiteral("999;1;_"));
    EXPECT_EQ(entity, QStringLiteral("99;1;_"));
    EXPECT_EQ(account, QStringLiteral("9999;1;_"));
}

TEST(TdmSys, AQueryHasRowsOnlyWhenItRunsAndReturnsOne)
{
    SysDataset data;
    auto dm = TdmSys::Create(data.ds.path());
    // QueryHasRows takes no connection, so the test first makes sure that the program's module is
    // the one on this dataset.
    ASSERT_EQ(dmSys(), dm.get());
    data.con->execute(QStringLiteral("INSERT INTO Periods (PERIOD, START, \"END\") VALUES ('2503', :S, :E)"),
                      {{QStringLiteral("S"), QDate(2025, 3, 1)}, {QStringLiteral("E"), QDate(2025, 3, 31)}});
    // False covers two outcomes: a query that runs and finds nothing, here with a quote inside the
    // value, and one that cannot run because its table does not exist. A caller cannot tell them
    // apart from the answer.
    const struct {
        QStringList lines;
        QString period;
        bool rows;
    } cases[] = {
        {{QStringLiteral("SELECT PERIOD FROM Periods"), QStringLiteral("WHERE PERIOD = :P")}, QStringLiteral("2503"), true},
        {{QStringLiteral("SELECT PERIOD FROM Periods"), QStringLiteral("WHERE PERIOD = :P")}, QStringLiteral("25'04"), false},
        {{QStringLiteral("SELECT NOSUCH FROM Nowhere WHERE 1 = :P")}, QStringLiteral("1"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QueryHasRows(c.lines, {{QStringLiteral("P"), c.period}}), c.rows) << qPrintable(c.lines.join(' '));
}

// A multi-line statement runs on the program's connection; one that cannot
// run answers false with the server's reason and, inside a unit of work,
// undoes only itself.
TEST(TdmSys, ExecSQLLinesRunsTheLinesAsOneStatementAndAFailureNeitherRaisesNorSpoilsTheUnit)
{
    SysDataset data;
    auto dm = TdmSys::Create(data.ds.path());
    ASSERT_EQ(dmSys(), dm.get());
    // Counts over the dataset's own connection, not the one that ExecSQLLines uses, so the test
    // sees what has really reached the dataset.
    const auto count = [&] { return data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM Periods WHERE PERIOD = '2503'")).toInt(); };
    data.con->execute(QStringLiteral("INSERT INTO Periods (PERIOD, START, \"END\") VALUES ('2503', :S, :E)"),
                      {{QStringLiteral("S"), QDate(2025, 3, 1)}, {QStringLiteral("E"), QDate(2025, 3, 31)}});
    QString failure;
    EXPECT_FALSE(ExecSQLLines({QStringLiteral("DELETE FROM Nowhere"), QStringLiteral("WHERE PERIOD = :P")},
                              {{QStringLiteral("P"), QStringLiteral("2503")}}, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(count(), 1);
    {
        db::Transaction tx(*dm->MainCon());
        dm->MainCon()->execute(QStringLiteral("UPDATE Periods SET \"END\" = :E WHERE PERIOD = '2503'"),
                               {{QStringLiteral("E"), QDate(2025, 3, 30)}});
        // The failing statement stands between two good ones. The end date of 30 March, set before
        // it, and the start date of 2 March, set after it, must both survive the commit; a failure
        // that spoiled the whole unit would lose them.
        EXPECT_FALSE(ExecSQLLines({QStringLiteral("UPDATE Periods"), QStringLiteral("SET NOSUCH = 1")}));
        EXPECT_TRUE(ExecSQLLines({QStringLiteral("UPDATE Periods"), QStringLiteral("SET START = :S WHERE PERIOD = '2503'")},
                                 {{QStringLiteral("S"), QDate(2025, 3, 2)}}));
        tx.commit();
    }
    const QVariantList row = data.con->row(QStringLiteral("SELECT START, \"END\" FROM Periods WHERE PERIOD = '2503'"));
    EXPECT_EQ(row.value(0).toDate(), QDate(2025, 3, 2));
    EXPECT_EQ(row.value(1).toDate(), QDate(2025, 3, 30));
    EXPECT_TRUE(ExecSQLLines({QStringLiteral("DELETE FROM Periods"), QStringLiteral("WHERE PERIOD = :P")},
                             {{QStringLiteral("P"), QStringLiteral("2503")}}));
    EXPECT_EQ(count(), 0);
}
