#include "DatasetCommand.h"
#include "DemoReportLib.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::test::ShopDataset;
using zarn::test::TestDataset;

namespace {

// The dataset path to create: a new file beside the fixture's for SQLite (the
// fixture's own file exists already), the fixture's empty database otherwise.
QString freshPath(const TestDataset &ds)
{
    return ds.isPostgres() ? ds.path() : ds.tempDir() + QStringLiteral("/new.db");
}

int datasetCount(db::Connection &con, const QString &sql)
{
    return con.scalar(sql).toInt();
}

} // namespace

TEST(DatasetCommand, CreatesEverythingAFirstStartNeeds)
{
    TestDataset ds;
    tools::CreateOptions opt;
    opt.path = freshPath(ds);
    opt.demo = true;
    opt.adminPassword = QStringLiteral("Secret9");
    opt.today = QDate(2026, 12, 16);
    const auto r = tools::createDataset(opt);
    EXPECT_FALSE(r.passwordGenerated);

    auto con = db::Connection::open(opt.path);
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM Sys")), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString(), QStringLiteral("2612"));
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM ModVers WHERE MajorNo = 5 AND MinorNo = 4 AND ReleaseNo = 9 "
                                         "AND UpdateNo = 1 AND SQLNo = 2")),
              tools::moduleCodes().size());
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM Periods WHERE Period LIKE '26%'")), 12);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT \"END\" FROM Periods WHERE Period = '2602'")).toString().left(10),
              QStringLiteral("2026-02-28"));

    // The administrator's password is kept as a hash of its upper-case form,
    // and the rights start every module and change the dataset.
    const QString hash = con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'ADMIN'")).toString();
    EXPECT_FALSE(hash.contains(QLatin1String("SECRET9")));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("SECRET9"), hash));
    // The demo manager's password is made for this dataset, not built in.
    EXPECT_EQ(r.managerUser, QStringLiteral("MANAGER"));
    EXPECT_EQ(r.managerPassword.size(), 12);
    const QString managerHash =
        con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'MANAGER'")).toString();
    EXPECT_TRUE(VerifyPassword(r.managerPassword.toUpper(), managerHash));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("KOWHAI"), managerHash));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("SECRET8"), hash));
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM LEVELS V JOIN LISTS L ON L.\"GROUP\" = V.\"GROUP\" "
                                         "WHERE V.USERNAME = 'ADMIN' AND L.MODULE = 'QX' AND (L.MENU BETWEEN 7 AND 16 OR L.MENU = 25)")),
              11);
    EXPECT_GT(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM CUST")), 5);
    // The demo's counter clerk logs on at level 3 in the group "Sales
    // Counter", which starts Order Entry and Contact Management only.
    ASSERT_EQ(r.clerkUser, QStringLiteral("AROHA"));
    ASSERT_EQ(r.clerkPassword.size(), 12);
    const QVariantList clerk = con->row(QStringLiteral("SELECT ACLEVEL, PASSWORD FROM NAMES WHERE USERNAME = 'AROHA'"));
    ASSERT_EQ(clerk.size(), 2);
    EXPECT_EQ(clerk.value(0).toString(), QStringLiteral("3"));
    EXPECT_TRUE(VerifyPassword(r.clerkPassword, clerk.value(1).toString()));
    const QString clerkRight = QStringLiteral("SELECT COUNT(*) FROM LEVELS V JOIN UGROUPS G ON G.ID = V.\"GROUP\" "
                                              "JOIN LISTS L ON L.\"GROUP\" = V.\"GROUP\" WHERE V.USERNAME = 'AROHA' "
                                              "AND G.DESCRIPT = 'Sales Counter' AND L.MODULE = '%1' AND L.MENU = %2");
    const struct {
        const char *module;
        int menu;
        int held;
    } clerkCases[] = {{"QX", 14, 1}, {"QX", 10, 1}, {"QX", 7, 0}, {"QX", 25, 0}, {"OE", 2, 1}, {"CM", 2, 1}, {"AD", 49, 0}};
    for (const auto &c : clerkCases)
        EXPECT_EQ(datasetCount(*con, clerkRight.arg(QLatin1String(c.module)).arg(c.menu)), c.held) << c.module << " " << c.menu;
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE USERNAME = 'AROHA' AND \"GROUP\" = 0")), 0);
    // The demo's PDFs and e-mailed documents go to folders of the user's own
    // data folder, which only the user may enter; never a shared one.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const auto &[column, folder] : {std::pair{"PDFPath", "PDF"}, std::pair{"MailTemp", "Mail"}}) {
        const QString kept = con->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(column))).toString().trimmed();
        EXPECT_EQ(kept, QDir(data).filePath(QStringLiteral("Halvorn/Zarn/") + QLatin1String(folder))) << column;
        EXPECT_TRUE(QFileInfo(kept).isDir()) << column;
        EXPECT_EQ(QFile::permissions(kept) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << column;
    }
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, RefusesAnExistingDatasetAndChangesNothing)
{
    TestDataset ds;
    tools::CreateOptions opt;
    opt.path = freshPath(ds);
    const auto first = tools::createDataset(opt);
    EXPECT_TRUE(first.passwordGenerated);
    EXPECT_EQ(first.adminPassword.size(), 12);

    QByteArray before;
    if (!ds.isPostgres()) {
        QFile f(opt.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    EXPECT_THROW(tools::createDataset(opt), tools::DatasetCommandError);
    if (!ds.isPostgres()) {
        QFile f(opt.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
    auto con = db::Connection::open(opt.path);
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM NAMES")), 1);
    EXPECT_TRUE(VerifyPassword(first.adminPassword.toUpper(),
                               con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES")).toString()));
}

namespace {

struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

QProcess *startDatasetCommand(const QStringList &args, QObject *parent)
{
    auto *p = new QProcess(parent);
    p->start(zarn::test::binDir() + QStringLiteral("/zarn-dataset"), args);
    return p;
}

CommandRun finish(QProcess *p)
{
    CommandRun r;
    EXPECT_TRUE(p->waitForFinished(180000));
    r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    r.out = QString::fromUtf8(p->readAllStandardOutput());
    r.err = QString::fromUtf8(p->readAllStandardError());
    return r;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A demo dataset made for 1 January of the year before the clock's: its
// periods are that year's and the year before's (the last one closed), its
// documents are made on that day, and every other date it holds lies around
// that day, none in the clock's year.
TEST(DatasetCommand, ADemoMadeForADayOfAnotherYearIsDatedAroundThatDay)
{
    TestDataset ds;
    const QString path = freshPath(ds);
    const QDate today(QDate::currentDate().year() - 1, 1, 1);
    QObject owner;
    const CommandRun r = finish(startDatasetCommand({QStringLiteral("create"), path, QStringLiteral("--demo"),
                                                     QStringLiteral("--admin-password"), QStringLiteral("Pw1"),
                                                     QStringLiteral("--today"), today.toString(Qt::ISODate)},
                                                    &owner));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QLatin1String("Created "))) << r.out.toStdString();

    auto con = db::Connection::open(path);
    const auto yy = [](int year) { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); };
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString(), yy(today.year()) + QStringLiteral("01"));
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM Periods")), 24);
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM Periods WHERE Period LIKE '%1%'").arg(yy(today.year()))), 12);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT MIN(Period) FROM Periods WHERE Closed = 'Y'")).toString(),
              yy(today.year() - 1) + QStringLiteral("12"));
    // The documents are made on the day; last year's quotes 400 days before.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT MAX([DATE]) FROM OE")).toString().left(10), today.toString(Qt::ISODate));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT MIN([DATE]) FROM OE")).toString().left(10),
              today.addDays(-400).toString(Qt::ISODate));
    // Every date column of every other table: from those 400 days before to
    // the weeks after.
    const db::Params around{{QStringLiteral("from"), today.addDays(-400)}, {QStringLiteral("after"), today.addDays(61)}};
    QStringList outside;
    for (const db::TableDef *t : db::SchemaRegistry::instance().tables()) {
        if (t->name.compare(QLatin1String("Periods"), Qt::CaseInsensitive) == 0)
            continue;
        for (const db::FieldDef &f : t->fields)
            if ((f.type == db::FieldType::Date || f.type == db::FieldType::DateTime)
                && con->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 < :from OR %2 >= :after")
                                   .arg(con->quoteIdent(t->name), con->quoteIdent(f.name)),
                               around)
                           .toInt()
                       > 0)
                outside << t->name + QLatin1Char('.') + f.name;
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral(", ")).toStdString();

    // The first day of a period and a year holds what other days hold.
    const db::Params day{{QStringLiteral("D"), today}};
    // The counter's payments of the day in a batch of their own, though the
    // keyed payment batch is dated that day too.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCHTYPE = 'PA' AND [DATE] = :D AND "
                                         "([DESC] IS NULL OR [DESC] = '')"),
                          day)
                  .toInt(),
              1);
    // The batch held meanwhile is let go: no lock outlives the making.
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM zarn_locks")), 0);
    // Last year's early invoice the only posted sale of its seller in its
    // period, so that the year-on-year summary shows its own amount.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE O, OE L, PERIODS P WHERE L.TYPE = 'I' AND "
                                         "L.NUMBER = :N AND L.REQDDATE BETWEEN P.[START] AND P.[END] AND "
                                         "O.SALESMAN = L.SALESMAN AND O.TYPE IN ('I', 'C') AND O.POSTED = TRUE AND "
                                         "O.REQDDATE BETWEEN P.[START] AND P.[END]"),
                          {{QStringLiteral("N"), QLatin1String(tools::kDemoLastYearInvoice)}})
                  .toInt(),
              1);
    // No special that began before the day ends on it: completing a
    // document priced on one would ask for a new price.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SALE WHERE STARTDT < :D AND ENDDT = :D"), day).toInt(), 0);
}

TEST(DatasetCommand, CreationsStartedAtOnceMakeOneDatasetAndOnlyTheMakerSaysCreated)
{
    TestDataset ds;
    const QString path = freshPath(ds);
    QObject owner;
    QList<QProcess *> runs;
    for (int i = 0; i < 4; ++i)
        runs << startDatasetCommand({QStringLiteral("create"), path, QStringLiteral("--admin-password"),
                                     QStringLiteral("Pw%1").arg(i)},
                                    &owner);
    int made = 0;
    QString maker;
    for (int i = 0; i < runs.size(); ++i) {
        const CommandRun r = finish(runs[i]);
        if (r.exitCode == 0) {
            ++made;
            maker = QStringLiteral("PW%1").arg(i);
            EXPECT_TRUE(r.out.startsWith(QLatin1String("Created "))) << r.out.toStdString();
        } else {
            EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
            EXPECT_FALSE(r.out.contains(QLatin1String("Created"))) << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(QLatin1String("already exists"))) << r.err.toStdString();
        }
    }
    ASSERT_EQ(made, 1);
    // Nothing of the losing runs is left behind.
    if (!ds.isPostgres()) {
        EXPECT_EQ(QDir(ds.tempDir()).entryList({QStringLiteral("*new.db*")}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("new.db")});
    }
    auto con = db::Connection::open(path);
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM Sys")), 1);
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM ModVers")), tools::moduleCodes().size());
    EXPECT_TRUE(VerifyPassword(maker, con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES")).toString()));
}

// The administrator's password read from standard input or a file is in no
// process list: the command's line names only where it comes from. An empty
// one is refused and nothing is made.
TEST(DatasetCommand, ThePasswordFromStandardInputOrAFileIsInNoProcessList)
{
    QTemporaryDir folder;
    const QString passwordFile = folder.filePath(QStringLiteral("pw.txt"));
    {
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("FromAFile7\n");
    }
    struct Case {
        const char *source; // "-": standard input
        const char *given;  // written to standard input
        const char *password;
    };
    const Case cases[] = {{"-", "QuietPw42\r\n", "QUIETPW42"}, {"file", "", "FROMAFILE7"}, {"-", "\n", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        TestDataset ds;
        const QString path = freshPath(ds);
        const QString source = QLatin1String(c.source) == QLatin1String("-") ? QStringLiteral("-") : passwordFile;
        QObject owner;
        QProcess *p = startDatasetCommand({QStringLiteral("create"), path, QStringLiteral("--admin-password-file"), source},
                                          &owner);
        ASSERT_TRUE(p->waitForStarted());
        if (source == QLatin1String("-")) {
            // While it runs, waiting for its input, the process list shows
            // where the password comes from, never the password.
            QByteArray shown;
            for (int wait = 0; wait < 200 && !shown.contains("--admin-password-file"); ++wait) {
                QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(p->processId()));
                if (cmdline.open(QIODevice::ReadOnly))
                    shown = cmdline.readAll();
                if (!shown.contains("--admin-password-file"))
                    QThread::msleep(50);
            }
            EXPECT_TRUE(shown.contains("--admin-password-file")) << shown.toStdString();
            EXPECT_FALSE(shown.contains("QuietPw42"));
        }
        p->write(c.given);
        p->closeWriteChannel();
        const CommandRun r = finish(p);
        if (!c.password) {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, QStringLiteral("zarn-dataset: no password could be read from standard input\n"));
            EXPECT_FALSE(r.out.contains(QLatin1String("Created")));
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QLatin1String("password"), Qt::CaseInsensitive)) << "none generated, none shown";
        auto con = db::Connection::open(path);
        EXPECT_TRUE(VerifyPassword(QLatin1String(c.password),
                                   con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'ADMIN'")).toString()));
    }
}

TEST(DatasetCommand, UpgradeRefusesWhatIsNotOneOfOursOrIsNewerAndChangesNothing)
{
    TestDataset ds;
    const QString path = freshPath(ds);
    struct Case {
        const char *name;
        std::function<void(db::Connection &)> spoil; // on a made dataset; empty: a foreign file
        const char *says;
    };
    const std::vector<Case> cases = {
        {"no Sys row", [](db::Connection &c) { c.execute(QStringLiteral("DELETE FROM Sys")); }, "no system row"},
        {"no version mark", [](db::Connection &c) { c.execute(QStringLiteral("DELETE FROM ZarnMeta")); }, "no version mark"},
        {"newer", [](db::Connection &c) { c.execute(QStringLiteral("UPDATE ZarnMeta SET MetaValue = '99'")); }, "newer"},
        {"no Sys table", [](db::Connection &c) { c.execute(QStringLiteral("DROP TABLE Sys")); }, "no system tables"},
    };
    for (const Case &c : cases) {
        {
            TestDataset fresh;
            tools::CreateOptions opt;
            opt.path = freshPath(fresh);
            opt.adminPassword = QStringLiteral("x");
            tools::createDataset(opt);
            auto con = db::Connection::open(opt.path);
            c.spoil(*con);
            const int tables = datasetCount(*con, fresh.isPostgres()
                                               ? QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'")
                                               : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"));
            const QString meta = con->scalar(QStringLiteral("SELECT MAX(MetaValue) FROM ZarnMeta")).toString();
            try {
                tools::upgradeDataset(opt.path);
                ADD_FAILURE() << c.name;
            } catch (const tools::DatasetCommandError &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.says))) << c.name << ": " << e.what();
            }
            EXPECT_EQ(datasetCount(*con, fresh.isPostgres()
                                      ? QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'")
                                      : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")),
                      tables)
                << c.name;
            EXPECT_EQ(con->scalar(QStringLiteral("SELECT MAX(MetaValue) FROM ZarnMeta")).toString(), meta) << c.name;
        }
    }
    if (ds.isPostgres())
        return;
    // Files that are not datasets at all stay byte for byte as they were.
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {{"empty", QByteArray()}, {"other", QByteArray()}};
    for (const auto &f : files) {
        const QString file = ds.tempDir() + QLatin1Char('/') + QLatin1String(f.name) + QStringLiteral(".db");
        QFile(file).open(QIODevice::WriteOnly);
        if (QLatin1String(f.name) != QLatin1String("empty")) {
            QProcess sqlite;
            sqlite.start(QStringLiteral("sqlite3"), {file, QStringLiteral("CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x');")});
            ASSERT_TRUE(sqlite.waitForFinished());
            ASSERT_EQ(sqlite.exitCode(), 0);
        }
        const QByteArray before = fileBytes(file);
        const CommandRun r = finish(startDatasetCommand({QStringLiteral("upgrade"), file}, nullptr));
        EXPECT_EQ(r.exitCode, 1) << f.name;
        EXPECT_TRUE(r.err.contains(QLatin1String("not a dataset of this program"))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QLatin1String("Upgraded"))) << r.out.toStdString();
        EXPECT_EQ(fileBytes(file), before) << f.name;
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal"))) << f.name;
    }
}

// The upgrade tests below take an older dataset as a copy of one the
// command made once for the run (the demo shop, or what a first start
// finds), with the parts an older dataset lacks taken away.
TEST(DatasetCommand, ARestoredCounterStartsAboveTheHighestNumberInUse)
{
    ShopDataset ds(ShopDataset::Kind::Shop);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID) VALUES ('    9041', 'Q', 'X')"));
    con->execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (77, 'G')"));
    con->execute(QStringLiteral("INSERT INTO ItemFactors (FactorID, Item, Descript) VALUES (77777, 'X', 'Default')"));
    const struct {
        const char *counter;
        qint64 next;
    } cases[] = {{"OEQUOTE", 9042}, {"OEINVOICE", 9042}, {"NEXTGROUP", 78}, {"NEXTFACTOR", 77778}};
    for (const auto &c : cases)
        con->execute(QStringLiteral("ALTER TABLE Sys DROP COLUMN %1").arg(QLatin1String(c.counter)));
    const QStringList changes = tools::upgradeDataset(opt.path);
    for (const auto &c : cases) {
        EXPECT_TRUE(changes.contains(QStringLiteral("column Sys.%1 added").arg(QLatin1String(c.counter)))) << c.counter;
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(c.counter))).toLongLong(), c.next)
            << c.counter;
    }
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, UpgradeGivesAnOlderDatasetsCustomersAnEmptyCreationDateThatANewCustomerFills)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES ('  C901', 'Older Customer')"));
    con->execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                        .arg(con->quoteIdent(QStringLiteral("CUST")), con->quoteIdent(QStringLiteral("CreateDate"))),
                    QStringLiteral("CUST"));
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("column CUST.CreateDate added"))) << changes.join(QLatin1Char(',')).toStdString();
    con = db::Connection::open(opt.path);
    EXPECT_TRUE(con->scalar(QStringLiteral("SELECT CreateDate FROM CUST WHERE ID = '  C901'")).isNull());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  C901'")).toString(), QStringLiteral("Older Customer"));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, UpgradeAddsTheDownTimeTableAndTheBookingCounterStartsAboveEveryBookingNumber)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QStringLiteral("Vdowntm"))), QStringLiteral("Vdowntm"));
    con->execute(QStringLiteral("INSERT INTO Booking (ID, VENDID) VALUES ('    40', '  V1')"));
    con->execute(QStringLiteral("INSERT INTO BookingHist (ID, VENDID) VALUES ('   977', '  V1')"));
    con->execute(QStringLiteral("ALTER TABLE Sys DROP COLUMN NEXTBOOKID"));
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("column Sys.NEXTBOOKID added"))) << changes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(con->tableExists(QStringLiteral("Vdowntm")));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT NEXTBOOKID FROM Sys")).toLongLong(), 978);
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

// Departments are numbered by the group counter, which runs past 32 bits:
// an older dataset's 32-bit department columns are widened and then hold
// the counter's highest number.
TEST(DatasetCommand, UpgradeWidensTheDepartmentNumbersToHoldTheGroupCountersRange)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    if (pg)
        for (const char *table : {"GROUPS", "CustGrps"})
            con->execDirect(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE INTEGER")
                                .arg(con->quoteIdent(QLatin1String(table)), con->quoteIdent(QStringLiteral("GROUP"))),
                            QLatin1String(table));
    con->execute(QStringLiteral("INSERT INTO GROUPS (\"GROUP\", DESCRIPT) VALUES (12, 'Builders')"));
    const QStringList changes = tools::upgradeDataset(opt.path);
    for (const char *table : {"GROUPS", "CustGrps"})
        EXPECT_EQ(changes.contains(QStringLiteral("column %1.GROUP widened").arg(QLatin1String(table))), pg)
            << changes.join(QLatin1Char(',')).toStdString();
    const qint64 highest = 9999999999999;
    con->execute(QStringLiteral("INSERT INTO GROUPS (\"GROUP\", DESCRIPT) VALUES (:G, 'Last')"), {{QStringLiteral("G"), highest}});
    con->execute(QStringLiteral("INSERT INTO CustGrps (CUST, \"GROUP\") VALUES ('  5001', :G)"), {{QStringLiteral("G"), highest}});
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT \"GROUP\" FROM GROUPS WHERE DESCRIPT = 'Last'")).toLongLong(), highest);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT C.\"GROUP\" FROM CustGrps C WHERE C.CUST = '  5001'")).toLongLong(), highest);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT DESCRIPT FROM GROUPS WHERE \"GROUP\" = 12")).toString(), QStringLiteral("Builders"));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

// An older dataset kept a complaint's estimated cost as a floating-point
// number and had no plan mark on the document notes and no customer links.
TEST(DatasetCommand, UpgradeMakesTheComplaintCostMoneyAndAddsThePlanMarkAndTheCustomerLinks)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    const QString comp = con->quoteIdent(QStringLiteral("COMP")), cost = con->quoteIdent(QStringLiteral("ESTCOST"));
    con->execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(comp, cost), QStringLiteral("COMP"));
    con->execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(comp, cost, pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL")),
                    QStringLiteral("COMP"));
    con->execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                        .arg(con->quoteIdent(QStringLiteral("OENOTE")), con->quoteIdent(QStringLiteral("PlanIsPDF"))),
                    QStringLiteral("OENOTE"));
    con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QStringLiteral("CustRelate"))), QStringLiteral("CustRelate"));
    con->execute(QStringLiteral("INSERT INTO COMP (CUSTID, ESTCOST) VALUES ('  5001', 12.3456)"));
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("column COMP.ESTCOST made a money column"))) << changes.join(QLatin1Char(',')).toStdString();
    db::Query cost12(con, QStringLiteral("SELECT ESTCOST FROM COMP WHERE CUSTID = '  5001'"));
    cost12.open();
    EXPECT_EQ(cost12[QStringLiteral("ESTCOST")].asMoney(), db::Money::fromRaw(123456));
    con->execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, PlanIsPDF) VALUES ('O', '       1', :T)"), {{QStringLiteral("T"), true}});
    con->execute(QStringLiteral("INSERT INTO CustRelate (CUSTID, RELATED) VALUES ('  5001', '  5002')"));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, UpgradeMakesTheSampleLoansPriceMoney)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    const QString loans = con->quoteIdent(QStringLiteral("SAMPLEIO")), price = con->quoteIdent(QStringLiteral("Price"));
    con->execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(loans, price), QStringLiteral("SAMPLEIO"));
    con->execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(loans, price, pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL")),
                    QStringLiteral("SAMPLEIO"));
    con->execute(QStringLiteral("INSERT INTO SAMPLEIO (ID, Price) VALUES ('  5001', 99.95)"));
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("column SAMPLEIO.Price made a money column"))) << changes.join(QLatin1Char(',')).toStdString();
    db::Query loan(con, QStringLiteral("SELECT Price FROM SAMPLEIO WHERE ID = '  5001'"));
    loan.open();
    EXPECT_EQ(loan[QStringLiteral("Price")].asMoney(), db::Money::fromRaw(999500));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, AnAdministratorPasswordLongerThanTheLogOnTakesIsRefused)
{
    TestDataset ds;
    const struct {
        const char *password;
        bool made;
    } cases[] = {{"abcdefghijklmno", true}, {"abcdefghijklmnop", false}};
    for (const auto &c : cases) {
        TestDataset fresh;
        tools::CreateOptions opt;
        opt.path = freshPath(fresh);
        opt.adminPassword = QLatin1String(c.password);
        if (!c.made) {
            EXPECT_THROW(tools::createDataset(opt), tools::DatasetCommandError) << c.password;
            if (!fresh.isPostgres())
                EXPECT_FALSE(QFile::exists(opt.path));
            else
                EXPECT_FALSE(db::Connection::open(opt.path)->tableExists(QStringLiteral("Sys")));
            continue;
        }
        tools::createDataset(opt);
        auto con = db::Connection::open(opt.path);
        // What the log-on takes of the typed text matches.
        EXPECT_TRUE(VerifyPassword(QString::fromLatin1(c.password).left(kPasswordLength).toUpper(),
                                   con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES")).toString()));
    }
}

TEST(DatasetCommand, APathWithAPasswordIsRefusedAndTheCommandNeverPrintsIt)
{
    for (const char *cmd : {"create", "upgrade"}) {
        const CommandRun r = finish(startDatasetCommand(
            {QLatin1String(cmd), QStringLiteral("postgresql://ann:s3cretPW@127.0.0.1:1/shop")}, nullptr));
        EXPECT_EQ(r.exitCode, 1) << cmd;
        EXPECT_TRUE(r.err.contains(QLatin1String("~/.pgpass"))) << r.err.toStdString();
        EXPECT_FALSE((r.out + r.err).contains(QLatin1String("s3cretPW"))) << cmd;
    }
}

TEST(DatasetCommand, AFileWhoseNameStartsWithPostgresIsMadeAsAFile)
{
    TestDataset ds;
    QProcess p;
    p.setWorkingDirectory(ds.tempDir());
    p.start(zarn::test::binDir() + QStringLiteral("/zarn-dataset"),
            {QStringLiteral("create"), QStringLiteral("postgres-shop.db"), QStringLiteral("--admin-password"), QStringLiteral("x")});
    const CommandRun r = finish(&p);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(ds.tempDir() + QStringLiteral("/postgres-shop.db")));
}

TEST(DatasetCommand, UpgradeHashesACreditHoldPasswordKeptInTheClear)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    if (pg)  // the width of a dataset made before the password was hashed
        con->execDirect(QStringLiteral("ALTER TABLE \"sys\" ALTER COLUMN \"mgrovrride\" TYPE VARCHAR(10)"),
                        QStringLiteral("Sys"));
    con->execute(QStringLiteral("UPDATE Sys SET MGROVRRIDE = :P"), {{QStringLiteral("P"), QStringLiteral("OPEN")}});
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("credit-hold password hashed")));
    EXPECT_EQ(changes.contains(QStringLiteral("column Sys.MGROVRRIDE widened")), pg);
    const QString stored = con->scalar(QStringLiteral("SELECT MGROVRRIDE FROM Sys")).toString();
    EXPECT_TRUE(VerifyPassword(QStringLiteral("OPEN"), stored));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("open"), stored));
    // A hashed value is left alone.
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT MGROVRRIDE FROM Sys")).toString(), stored);
}

// A dataset made before the purchase-order state indexes gets them, each
// holding only its state's orders.
TEST(DatasetCommand, UpgradeAddsThePurchaseOrderStateIndexes)
{
    ShopDataset ds(ShopDataset::Kind::Shop);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    const QStringList names{"EDIT-UNPOS", "EDIT-POSTD", "EDIT-BACK", "EDIT-RECEP", "EDIT-CLOSD", "EDIT-CANCL"};
    for (const QString &name : names)
        con->execute(QStringLiteral("DROP INDEX %1").arg(con->quoteIdent(pg ? QStringLiteral("ip_") + name.toLower() : QStringLiteral("IP_") + name)));
    const QStringList changes = tools::upgradeDataset(opt.path);
    for (const QString &name : names) {
        EXPECT_TRUE(changes.contains(QStringLiteral("index IP_%1 created").arg(name))) << name.toStdString();
        const QString definition =
            con->scalar(pg ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = :N")
                           : QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = :N"),
                        {{QStringLiteral("N"), pg ? QStringLiteral("ip_") + name.toLower() : QStringLiteral("IP_") + name}})
                .toString()
                .toUpper();
        EXPECT_TRUE(definition.contains(QStringLiteral("WHERE"))) << definition.toStdString();
    }
    // The demo's orders: one in each state.
    for (const QString &name : names) {
        db::Table t(con, QStringLiteral("IP"));
        t.setIndexName(name);
        t.open();
        EXPECT_GE(t.recordCount(), 1) << name.toStdString();
    }
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, UpgradeAddsTheAgingTablesAndGivesThePayablesAgingPaymentDates)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    // As an older dataset had them: no aging lines or progress rows, and the
    // last payments of APAging kept as amounts.
    for (const char *table : {"ARAGING", "ARAgingDet", "STMTDET", "APAgingDet", "Progress"})
        con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QLatin1String(table))), QLatin1String(table));
    for (const char *column : {"LastPmt", "FLastPmt"}) {
        const QString t = con->quoteIdent(QStringLiteral("APAging")), c = con->quoteIdent(QLatin1String(column));
        con->execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, c), QStringLiteral("APAging"));
        con->execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 NUMERIC(19,4)").arg(t, c), QStringLiteral("APAging"));
    }
    con->execute(QStringLiteral("INSERT INTO APAging (ID, LastPmt) VALUES ('  V1', 12.5)"));
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("table APAging made anew with payment dates"))) << changes.join(QLatin1Char(',')).toStdString();
    for (const char *table : {"ARAGING", "ARAgingDet", "STMTDET", "APAgingDet", "Progress"})
        EXPECT_TRUE(con->tableExists(QLatin1String(table))) << table;
    con->execute(QStringLiteral("INSERT INTO APAging (ID, LastPmt, FLastPmt) VALUES ('  V2', :D, :D)"),
                 {{QStringLiteral("D"), QDate(2026, 3, 4)}});
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT LastPmt FROM APAging WHERE ID = '  V2'")).toDate(), QDate(2026, 3, 4));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM APAging")).toInt(), 1) << "the prepared rows go with the old table";
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

// A dataset made before the payables postings gets the invoice batch and
// cheque tables with their keys, and the memos' reference index.
TEST(DatasetCommand, UpgradeAddsThePayablesBatchAndChequeTablesAndTheMemoReferenceIndex)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    for (const char *table : {"APBatch", "CHECKS"})
        con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QLatin1String(table))), QLatin1String(table));
    con->execute(QStringLiteral("DROP INDEX %1")
                     .arg(con->quoteIdent(pg ? QStringLiteral("apmemo_fk_reference") : QStringLiteral("APMemo_FK_REFERENCE"))));
    const QStringList changes = tools::upgradeDataset(opt.path);
    for (const char *change : {"table APBatch created", "table CHECKS created", "index APMemo_FK_REFERENCE created"})
        EXPECT_TRUE(changes.contains(QLatin1String(change))) << change << ": " << changes.join(QLatin1Char(',')).toStdString();
    con->execute(QStringLiteral("INSERT INTO APBatch (BATCH, REFERENCE, ListOrder) VALUES ('       9', 'UP0001', 1)"));
    EXPECT_ANY_THROW(con->execute(QStringLiteral("INSERT INTO APBatch (BATCH, REFERENCE, ListOrder) VALUES ('       9', 'UP0001', 2)")))
        << "PK_REFERENCE holds one invoice per reference";
    con->execute(QStringLiteral("INSERT INTO CHECKS (BATCH, ID, \"CHECK\", AMOUNT) VALUES ('       9', '   V1', '100', 10)"));
    db::Table cheques(con, QStringLiteral("CHECKS"));
    cheques.setIndexName(QStringLiteral("FK_BATCH"));
    cheques.open();
    EXPECT_EQ(cheques.recordCount(), 1);
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

// A dataset made before supplier invoice entry gets the prompt-payment
// entries, the released holds and the saved invoice lines.
TEST(DatasetCommand, UpgradeAddsThePromptPaymentHeldHistoryAndSavedLineTables)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    for (const char *table : {"APPromptPay", "APHOLDHIST", "RABTCHDT"})
        con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QLatin1String(table))), QLatin1String(table));
    const QStringList changes = tools::upgradeDataset(opt.path);
    for (const char *change : {"table APPromptPay created", "table APHOLDHIST created", "table RABTCHDT created"})
        EXPECT_TRUE(changes.contains(QLatin1String(change))) << change << ": " << changes.join(QLatin1Char(',')).toStdString();
    con->execute(QStringLiteral("INSERT INTO APHOLDHIST (REFERENCE, CustID, BAL) VALUES ('UP0001', '  1001', 12.5)"));
    con->execute(QStringLiteral("INSERT INTO RABTCHDT (BATCH, REFERENCE, AMOUNT, ListOrder) VALUES ('AP000000', 'UP0002', 10, 1)"));
    con->execute(QStringLiteral("INSERT INTO APPromptPay (AMOUNT, REFERENCE, DRCR) VALUES (2.5, 'UP0002', 'D')"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT CustID FROM APHOLDHIST WHERE REFERENCE = 'UP0001'")).toString(), QStringLiteral("  1001"));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, UpgradeGivesTheARMemosTheirDocumentsType)
{
    TestDataset ds;
    tools::CreateOptions opt;
    opt.path = freshPath(ds);
    opt.adminPassword = QStringLiteral("x");
    tools::createDataset(opt);
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    // As an older dataset had it: memos named their document by reference
    // alone, without the index by reference.
    con->execute(QStringLiteral("DROP INDEX %1").arg(con->quoteIdent(pg ? QStringLiteral("armemo_fk_reference")
                                                                         : QStringLiteral("ARMemo_FK_REFERENCE"))));
    con->execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                        .arg(con->quoteIdent(QStringLiteral("ARMemo")), con->quoteIdent(QStringLiteral("TYPE"))),
                    QStringLiteral("ARMemo"));
    for (const auto &[reference, type] : {std::pair{"UP0001", "IN"}, std::pair{"UP0002", "UN"}, std::pair{"UP0003", "IN"},
                                          std::pair{"UP0003", "UN"}})
        con->execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL) VALUES ('  1001', :R, :R, :T, 10, 10)"),
                     {{QStringLiteral("R"), QLatin1String(reference)}, {QStringLiteral("T"), QLatin1String(type)}});
    for (const char *reference : {"UP0001", "UP0002", "UP0003", "UP0009"})
        con->execute(QStringLiteral("INSERT INTO ARMemo (REFERENCE, DRCR, AMT, ID) VALUES (:R, 'C', 5, '  1001')"),
                     {{QStringLiteral("R"), QLatin1String(reference)}});
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("column ARMemo.TYPE added"), Qt::CaseInsensitive))
        << changes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(changes.contains(QStringLiteral("index ARMemo_FK_REFERENCE created"), Qt::CaseInsensitive))
        << changes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(changes.contains(QStringLiteral("2 AR memos given their document's type"))) << changes.join(QLatin1Char(',')).toStdString();
    const auto typeOf = [&](const char *reference) {
        return con->scalar(QStringLiteral("SELECT \"TYPE\" FROM ARMemo WHERE REFERENCE = :R"), {{QStringLiteral("R"), QLatin1String(reference)}})
            .toString();
    };
    EXPECT_EQ(typeOf("UP0001"), QStringLiteral("IN"));
    EXPECT_EQ(typeOf("UP0002"), QStringLiteral("UN"));
    EXPECT_EQ(typeOf("UP0003"), QString()) << "two documents of that reference: the memo is entered again";
    EXPECT_EQ(typeOf("UP0009"), QString());
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

// A refund copies its ledger row's entity of four characters: a dataset
// that kept three gets the wider column and stores the four whole.
TEST(DatasetCommand, UpgradeWidensTheRefundEntityToTheLedgerRowsFourCharacters)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    if (pg) // the width of a dataset made before
        con->execDirect(QStringLiteral("ALTER TABLE \"refunds\" ALTER COLUMN \"entity\" TYPE VARCHAR(3)"),
                        QStringLiteral("REFUNDS"));
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_EQ(changes.contains(QStringLiteral("column REFUNDS.ENTITY widened")), pg) << changes.join(QLatin1Char(',')).toStdString();
    con->execute(QStringLiteral("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, ENTITY) VALUES ('       1', '  1001', 'R00001', 'E123')"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ENTITY FROM REFUNDS WHERE REFERENCE = 'R00001'")).toString(), QStringLiteral("E123"));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

// A dataset whose administrators were group 1 gets them as group 0, with
// their rights and members; a dataset that has a group 0 keeps its groups.
TEST(DatasetCommand, UpgradeMakesTheAdministratorsGroupZeroWithItsRightsAndMembers)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    const int adminRights = datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = 0"));
    ASSERT_GT(adminRights, 0);
    // As an earlier program made it.
    for (const char *sql : {"UPDATE UGROUPS SET ID = 1 WHERE ID = 0", "UPDATE LISTS SET \"GROUP\" = 1 WHERE \"GROUP\" = 0",
                            "UPDATE LEVELS SET \"GROUP\" = 1 WHERE \"GROUP\" = 0", "UPDATE Sys SET NEXTGROUP = 2"})
        con->execute(QLatin1String(sql));
    con->execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (7, 'Counter')"));
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('ADMIN', 7)"));

    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("the administrators' group made group 0"))) << changes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT DESCRIPT FROM UGROUPS WHERE ID = 0")).toString(), QStringLiteral("Administrators"));
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = 0")), adminRights);
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE USERNAME = 'ADMIN' AND \"GROUP\" = 0")), 1);
    for (const char *sql : {"SELECT COUNT(*) FROM UGROUPS WHERE ID = 1", "SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = 1",
                            "SELECT COUNT(*) FROM LEVELS WHERE \"GROUP\" = 1"})
        EXPECT_EQ(datasetCount(*con, QLatin1String(sql)), 0) << sql;
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE \"GROUP\" = 7")), 1);

    // With a group 0 there, a group 1 made since is an ordinary group.
    con->execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (1, 'Later')"));
    con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (1, 'OE', 2)"));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT DESCRIPT FROM UGROUPS WHERE ID = 1")).toString(), QStringLiteral("Later"));
    EXPECT_EQ(datasetCount(*con, QStringLiteral("SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = 0")), adminRights);
}

// Cut locations kept their name alone; the upgrade adds the short code and
// gives each location one, unique, from its name.
TEST(DatasetCommand, UpgradeGivesEveryCutLocationAShortCodeOfItsOwn)
{
    ShopDataset ds(ShopDataset::Kind::FirstStart);
    tools::CreateOptions opt;
    opt.path = ds.path();
    auto con = db::Connection::open(opt.path);
    con->execDirect(QStringLiteral("DROP TABLE %1").arg(con->quoteIdent(QStringLiteral("Location"))), QStringLiteral("Location"));
    const db::TableDef old{QStringLiteral("Location"),
                           {{QStringLiteral("DESC"), db::FieldType::String, 30}},
                           {{QStringLiteral("PK_DESC"), {QStringLiteral("DESC")}, true}}};
    for (const QString &sql : db::createTableSql(old, con->backend() == db::Backend::PostgreSQL))
        con->execDirect(sql, QStringLiteral("Location"));
    for (const char *name : {"Shop floor", "Showroom left", "Showroom lower"})
        con->execute(QStringLiteral("INSERT INTO Location (\"DESC\") VALUES (:D)"), {{QStringLiteral("D"), QLatin1String(name)}});
    const QStringList changes = tools::upgradeDataset(opt.path);
    EXPECT_TRUE(changes.contains(QStringLiteral("3 cut locations given a code"))) << changes.join(QLatin1Char(',')).toStdString();
    const struct {
        const char *name, *code;
    } cases[] = {{"Shop floor", "SHOP FLOOR"}, {"Showroom left", "SHOWROOM L"}, {"Showroom lower", "SHOWROOM 2"}};
    for (const auto &c : cases)
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT LOCN FROM Location WHERE \"DESC\" = :D"), {{QStringLiteral("D"), QLatin1String(c.name)}})
                      .toString()
                      .trimmed(),
                  QLatin1String(c.code));
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}
