/*
 * Checks how a module program is started, from its command-line words and logon ticket to its
 * single running copy and its main window. The first tests call the library in this process
 * against a temporary dataset. The ModuleProgram tests then run the probe program for real and
 * judge it by exit code, standard output, standard error and the message numbers it writes to a
 * prompt log. Both kinds steer the code through environment variables, a settings file under
 * XDG_CONFIG_HOME and rows in the dataset, so these must be in place before a guard is built or a
 * probe is started.
 */
#include "SysTestData.h"

#include "zarn/test/ShopDataset.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Settings.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SingleInstance.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zarn;
using systest::ScopedEnv;
using systest::SysDataset;

TEST(LaunchedWithLevel, NeedsAFirstWordStartingWithADigit)
{
    EXPECT_TRUE(LaunchedWithLevel({QStringLiteral("9"), QStringLiteral("SMITH")}));
    // The word need not be a number as a whole: "0x" passes on its first character alone.
    EXPECT_TRUE(LaunchedWithLevel({QStringLiteral("0x")}));
    EXPECT_FALSE(LaunchedWithLevel({QStringLiteral("A"), QStringLiteral("SMITH")}));
    // An empty first word has no first character to judge, and the name after it does not make up
    // for that.
    EXPECT_FALSE(LaunchedWithLevel({QString(), QStringLiteral("SMITH")}));
    EXPECT_FALSE(LaunchedWithLevel({}));
    EXPECT_FALSE(LaunchedWithLevel({QStringLiteral("\u0669")})); // a digit, but not 0 to 9
}

TEST(StandardModule, ComesFromTheSuitesOneModuleTable)
{
    struct Case {
        const char *code;
        const char *title;
        // The code as the module gives it back, in capitals whatever the case it was asked in:
        // "cm" gives "CM". An unknown code gives empty texts and the number 0.
        const char *stored;
        int nameNumber;
    };
    const Case cases[] = {
        {"OE", "Order Entry", "OE", 43},       {"cm", "Contact Manager", "CM", 37},
        {"Sd", "Scheduler", "SD", 44},         {"ad", "Administration", "AD", 34},
        {"FA", "", "", 0}, // in the launcher's table, but no program of the suite
        {"PR", "", "", 0},                     {"XX", "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const ModuleInfo m = StandardModule(QString::fromLatin1(c.code));
        EXPECT_EQ(m.title, QString::fromLatin1(c.title));
        EXPECT_EQ(m.code, QString::fromLatin1(c.stored));
        EXPECT_EQ(m.nameNumber, c.nameNumber);
        // The number 0 marks the codes that StandardModule() does not know. They skip the table
        // lookups, because one of them, FA, does have an entry in the launcher's table.
        if (c.nameNumber) {
            // The launcher starts the program under the same title its gates use.
            const int index = ModuleIndex(QString::fromLatin1(c.code));
            // Fatal on purpose: a negative index must not go on to ModuleTableEntry() in the next
            // line.
            ASSERT_GE(index, 0);
            EXPECT_EQ(QString::fromLatin1(ModuleTableEntry(index).title), m.title);
            EXPECT_EQ(LoadZarnResString(c.nameNumber), m.title);
        }
    }
}

TEST(OpenIniDataSet, CaptionNamesTheDataSetEvenWithoutADescription)
{
    SysDataset data;
    QTemporaryDir config;
    // Set before GetZarnIniFile() is asked for its path, so that the test writes to the temporary
    // folder and not to the settings of whoever runs it.
    ScopedEnv env("XDG_CONFIG_HOME", config.path());
    IniFile ini(GetZarnIniFile());
    ini.writeString(kIniSetup, kIniDataSet, data.ds.path());
    // This object is never passed to OpenIniDataSet(), yet SysOpen() is true after the call: the
    // dataset is opened on the TdmSys that exists at the time, so it has to be made first.
    TdmSys dm;
    // The blanks around the title are trimmed before the suffix is added: " Order Entry " and
    // "Order Entry" both end up with two spaces before the bracket. Without a description the
    // bracket stays, with nothing after the colon.
    EXPECT_EQ(OpenIniDataSet(QStringLiteral(" Order Entry ")), QStringLiteral("Order Entry  (DataSet : )"));
    EXPECT_TRUE(dm.SysOpen());
    // The description is read from the settings again at each call, so the second caption shows it
    // although the dataset is already open.
    ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Main shop"));
    EXPECT_EQ(OpenIniDataSet(QStringLiteral("Order Entry")), QStringLiteral("Order Entry  (DataSet : Main shop)"));
}

TEST(OpenIniDataSet, EachModuleProgramsCaptionNamesItAndTheDataSet)
{
    SysDataset data;
    QTemporaryDir config;
    ScopedEnv env("XDG_CONFIG_HOME", config.path());
    IniFile ini(GetZarnIniFile());
    ini.writeString(kIniSetup, kIniDataSet, data.ds.path());
    ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Demo shop"));
    TdmSys dm;
    const std::pair<const char *, const char *> cases[] = {
        {"AR", "Accounts Receivable  (DataSet : Demo shop)"},
        {"GL", "General Ledger  (DataSet : Demo shop)"},
        {"IP", "Inventory Purchasing  (DataSet : Demo shop)"},
    };
    for (const auto &[code, caption] : cases)
        EXPECT_EQ(OpenIniDataSet(StandardModule(QLatin1String(code)).windowCaption()), QLatin1String(caption)) << code;
    // Title and window caption are two different texts for this module: the title has a slash
    // where the caption above has a space. Code that compares or looks up one must not be given
    // the other.
    EXPECT_EQ(StandardModule(QStringLiteral("IP")).title, QStringLiteral("Inventory/Purchasing"));
}

// Gives each ticket test a new dataset with two users: SMITH, active at level 7, and GONE, whom
// the last argument makes inactive. As the fixture is built anew for every test, the row counts of
// LOGONTICKETS start from an empty table.
class LogonTicketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        systest::insertUser(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"));
        systest::insertUser(*data.con, QStringLiteral("GONE"), QStringLiteral("9"), true);
    }
    SysDataset data;
};

TEST_F(LogonTicketTest, OnlyTheUsersLiveTicketCounts)
{
    // Issued with level 9 although NAMES holds 7 for SMITH, so that the check below can tell which
    // of the two is used.
    const QString ticket = IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("9"), std::chrono::hours(12));
    EXPECT_EQ(ticket.size(), 64);
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM LOGONTICKETS WHERE TICKETHASH = :T"),
                               {{QStringLiteral("T"), ticket}}).toInt(), 0); // never stored as issued

    // The name is compared without regard to case, and the user comes back with the name as NAMES
    // spells it.
    const auto user = CheckLogonTicket(*data.con, QStringLiteral("smith"), ticket);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->userName, QStringLiteral("SMITH"));
    EXPECT_EQ(user->accessLevel, QLatin1Char('7')); // NAMES decides, not the issuer
    EXPECT_EQ(user->displayName, QStringLiteral("SMITH Display"));

    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("JONES"), ticket));
    // The length is right and 63 characters agree, which is still not enough: the whole ticket has
    // to match.
    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), ticket.left(63) + QLatin1Char('x')));
    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), QString()));
    // Withdrawing works at once: the ticket that passed above is refused in the next line, long
    // before its 12 hours are over.
    WithdrawLogonTicket(*data.con, ticket);
    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), ticket));
}

// Each way a ticket fails names its reason, so that a refusal can say it.
TEST_F(LogonTicketTest, TheVerdictNamesWhyATicketDoesNotHoldTableOfCases)
{
    const QString live = IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::hours(1));
    const QString gone = IssueLogonTicket(*data.con, QStringLiteral("GONE"), QStringLiteral("9"), std::chrono::hours(1));
    const QString withdrawn =
        IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::hours(1));
    // A withdrawn ticket leaves nothing to recognise it by. Its verdict is Missing with an empty
    // holder, the same as for an empty ticket.
    WithdrawLogonTicket(*data.con, withdrawn);
    // Last: issuing clears out what has expired.
    const QString expired =
        IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::seconds(-60));
    const struct {
        const char *user;
        QString ticket;
        TicketVerdict verdict;
        // The user the ticket was issued to, whoever presents it: JONES with SMITH's live ticket
        // gives OtherUser and the holder SMITH. JONES is not even in NAMES here, so that verdict
        // rests on the ticket's holder and not on looking up the caller.
        const char *holder;
    } cases[] = {
        {"smith", live, TicketVerdict::Valid, "SMITH"},
        {"SMITH", expired, TicketVerdict::Expired, "SMITH"},
        {"JONES", live, TicketVerdict::OtherUser, "SMITH"},
        {"GONE", gone, TicketVerdict::Barred, "GONE"},
        {"SMITH", withdrawn, TicketVerdict::Missing, ""},
        {"SMITH", QString(), TicketVerdict::Missing, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.ticket.left(8).toStdString());
        const TicketCheck check = ExamineLogonTicket(*data.con, QLatin1String(c.user), c.ticket);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.holder, QLatin1String(c.holder));
        // The user is filled in for a valid ticket and for no other verdict, so a caller can go by
        // its presence alone, as the tests of CheckLogonTicket() do.
        EXPECT_EQ(check.user.has_value(), c.verdict == TicketVerdict::Valid);
    }
}

TEST_F(LogonTicketTest, ExpiredTicketsAndInactiveUsersAreRefused)
{
    // A negative validity puts the expiry 60 seconds into the past, which gives an expired ticket
    // without waiting.
    const QString expired = IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::seconds(-60));
    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), expired));
    // Issuing does not look at whether the user is active; the check does. This issue also removes
    // SMITH's expired row, so of two tickets issued one is left. The row that stays is GONE's:
    // being refused does not delete a ticket.
    const QString inactive = IssueLogonTicket(*data.con, QStringLiteral("GONE"), QStringLiteral("9"), std::chrono::hours(1));
    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("GONE"), inactive));
    // Issuing clears out what has expired.
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM LOGONTICKETS")).toInt(), 1);
}

namespace {

// The process's time zone for a while (POSIX zone strings need no zone files).
class ScopedZone {
public:
    // Both members read TZ before the body overwrites it. The flag is needed because qgetenv()
    // gives an empty value both for an empty variable and for one that is not set.
    explicit ScopedZone(const char *tz) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        // Makes the C library take over the new zone now; localtime_r() is not bound to read TZ
        // again by itself.
        tzset();
    }
    ~ScopedZone()
    {
        // An unset TZ must become unset again, not empty: unset means the system's own zone, while
        // an empty value is commonly read as UTC.
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

} // namespace

TEST_F(LogonTicketTest, ExpiryIsTheSameMomentWhateverTheZonesOfIssuerAndChecker)
{
    struct Case {
        const char *issuerZone;
        const char *checkerZone;
        int validitySeconds;
        bool live;
    };
    // POSIX zone strings count westwards, so AHEAD-14 is UTC+14 and BEHIND+12 is UTC-12, 26 hours
    // apart. If plain wall-clock times were stored and compared, the third case would expire at
    // UTC+13 by the issuer's clock and be checked at UTC-12, so it would seem live for another 25
    // hours. The fourth case would fail the other way round, a live ticket seeming 25 hours old.
    const Case cases[] = {
        {"UTC0", "UTC0", 3600, true},        {"UTC0", "UTC0", -60, false},
        {"AHEAD-14", "BEHIND+12", -3600, false}, // expired an hour ago everywhere
        {"BEHIND+12", "AHEAD-14", 3600, true},   // live for an hour everywhere
        {"AHEAD-14", "AHEAD-14", -3600, false},  {"BEHIND+12", "UTC0", 600, true},
    };
    for (const Case &c : cases) {
        QString ticket;
        {
            // The block ends the issuer's zone before the checker's begins, so each side works in
            // its own zone, as two computers would.
            ScopedZone zone(c.issuerZone);
            ticket = IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::seconds(c.validitySeconds));
        }
        ScopedZone zone(c.checkerZone);
        EXPECT_EQ(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), ticket).has_value(), c.live)
            << c.issuerZone << " -> " << c.checkerZone << " " << c.validitySeconds;
    }
}

TEST_F(LogonTicketTest, ALauncherFarAheadKeepsOtherUsersLiveTickets)
{
    QString live;
    {
        ScopedZone zone("BEHIND+12");
        live = IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::hours(1));
    }
    {
        ScopedZone zone("AHEAD-14");
        // This issue clears out expired rows while the clock reads UTC+14. Compared by wall clock,
        // SMITH's ticket from UTC-12 would seem long past and be deleted with them. The count of 2
        // below shows that both rows survive.
        IssueLogonTicket(*data.con, QStringLiteral("GONE"), QStringLiteral("9"), std::chrono::hours(1));
    }
    EXPECT_TRUE(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), live).has_value());
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM LOGONTICKETS")).toInt(), 2);
}

TEST(SingleInstanceGuard, ASecondGuardOfTheTitleAndSettingsCallsTheFirstForwardAndLearnsItsDataset)
{
    QTemporaryDir runtime, config, otherConfig;
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    // The temporary settings folder starts empty, so the folder of the settings file is made
    // before the dataset is written into it.
    QDir().mkpath(ZarnIniFolder());
    WriteIniDataSet({QStringLiteral("/data/shop.db"), QStringLiteral("Shop")});
    SingleInstanceGuard first(QStringLiteral("Order Entry"));
    ASSERT_FALSE(first.IsAlreadyRunning());
    // Attached before any further guard is built, because the call to the first copy is over by
    // the time the later guard says that it is already running. The test runs no event loop of its
    // own in between.
    QSignalSpy raised(&first, &SingleInstanceGuard::raiseRequested);
    SingleInstanceGuard other(QStringLiteral("Contact Manager"));
    EXPECT_FALSE(other.IsAlreadyRunning());
    {
        // Another settings file is another user's world: its own copy.
        ScopedEnv elsewhere("XDG_CONFIG_HOME", otherConfig.path());
        // The title and the runtime folder are the same as for the first guard; the settings
        // folder alone makes this a separate copy. The block restores the variable before the
        // second guard is built.
        SingleInstanceGuard beside(QStringLiteral("Order Entry"));
        EXPECT_FALSE(beside.IsAlreadyRunning());
    }
    SingleInstanceGuard second(QStringLiteral("Order Entry"));
    EXPECT_TRUE(second.IsAlreadyRunning());
    // Exactly one call: the guards for the other title and for the other settings folder have not
    // disturbed the first copy.
    EXPECT_EQ(raised.size(), 1);
    // It has no window to show.
    EXPECT_TRUE(second.runningCopy().answered);
    EXPECT_FALSE(second.runningCopy().raised);
    // As long as setDataSet() has not been called, the text comes from the settings file: the
    // description, then the path in brackets.
    EXPECT_EQ(second.runningCopy().dataSet, QStringLiteral("Shop (/data/shop.db)"));

    first.setDataSet(QStringLiteral("Where it works"));
    // A guard built after the change learns the new text, so the running copy answers with what it
    // works on now and not with what it had at its start.
    SingleInstanceGuard third(QStringLiteral("Order Entry"));
    EXPECT_TRUE(third.IsAlreadyRunning());
    EXPECT_EQ(third.runningCopy().dataSet, QStringLiteral("Where it works"));
}

// A runtime folder too deep for a local socket's path still lets a second
// copy call the first forward.
TEST(SingleInstanceGuard, ARuntimeFolderTooDeepForASocketStillLetsTheSecondCallTheFirst)
{
    QTemporaryDir base, config;
    // On Linux the path of a local socket has room for 108 bytes, terminator included. The folder
    // name of 110 characters is too long for that by itself, whatever the temporary folder is
    // called.
    const QString runtime = base.path() + QStringLiteral("/") + QString(110, QLatin1Char('r'));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Qt takes a runtime folder only this user may enter.
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    QDir().mkpath(ZarnIniFolder());
    WriteIniDataSet({QStringLiteral("/data/shop.db"), QStringLiteral("Shop")});
    SingleInstanceGuard first(QStringLiteral("Order Entry"));
    ASSERT_FALSE(first.IsAlreadyRunning());
    SingleInstanceGuard second(QStringLiteral("Order Entry"));
    EXPECT_TRUE(second.IsAlreadyRunning());
    EXPECT_TRUE(second.runningCopy().answered);
    EXPECT_EQ(second.runningCopy().dataSet, QStringLiteral("Shop (/data/shop.db)"));
}

// The running copy listens in place of what a copy that died left at its
// socket's path, on a socket only its user may call, and takes it away when
// it ends: the next start is the running copy.
TEST(SingleInstanceGuard, ItsSocketReplacesALeftOneIsItsUsersOnlyAndGoesWithIt)
{
    QTemporaryDir runtime, config;
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    QDir().mkpath(ZarnIniFolder());
    WriteIniDataSet({QStringLiteral("/data/shop.db"), QStringLiteral("Shop")});
    const QString title = QStringLiteral("Order Entry");
    // Worked out after both variables are set, since the path depends on them. A value taken
    // earlier would point to another place than the guards use.
    const QByteArray path = QFile::encodeName(InstancePath(title));
    {
        // A plain file stands in for the leftover socket. Binding a local socket to a path that
        // exists fails, so the guard has to clear it away before it can listen.
        QFile left(QString::fromUtf8(path));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    struct stat st {};
    {
        SingleInstanceGuard first(title);
        ASSERT_FALSE(first.IsAlreadyRunning());
        // lstat() looks at the path itself and would report a link as a link, so the next check
        // proves that the socket is really there.
        ASSERT_EQ(::lstat(path.constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        // The mask drops the file type bits and leaves the permissions: reading and writing for
        // the owner, nothing for group and others. On Linux, connecting to a socket takes the
        // right to write to it.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        SingleInstanceGuard second(title);
        EXPECT_TRUE(second.IsAlreadyRunning());
        EXPECT_TRUE(second.runningCopy().answered);
        EXPECT_EQ(second.runningCopy().dataSet, QStringLiteral("Shop (/data/shop.db)"));
    }
    // Both guards ended with the block, the second before the first, so nothing may be left at the
    // path by now.
    EXPECT_NE(::lstat(path.constData(), &st), 0) << "the socket outlives its copy";
    SingleInstanceGuard next(title);
    EXPECT_FALSE(next.IsAlreadyRunning());
}

// Runs the probe module program as a real process.
class ModuleProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        systest::insertUser(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"));
        // Grants the launcher's rights to both probe modules, so that a test about a missing right
        // has to take it away, and the other tests are not refused for want of one.
        systest::grant(*data.con, QStringLiteral("SMITH"), 1, QStringLiteral("QX"), launcherRights());
        QDir().mkpath(config.path() + QStringLiteral("/Halvorn/Zarn"));
        setDataSet(data.ds.path());
        // Stored in the fixture's dataset. A test that points the settings to another dataset
        // needs a ticket issued there.
        ticket = IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::hours(1));
    }

    void setDataSet(const QString &path)
    {
        IniFile(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI")).writeString(kIniSetup, kIniDataSet, path);
    }

    struct Run {
        // Stays -1 for a program that crashed or was killed, which keeps such an end apart from
        // the exit codes 0 and 1 that the tests expect.
        int exitCode = -1;
        QString output;
        QString errors; // standard error
        QList<int> messages; // numbers, in the order shown
        QStringList texts;
    };

    // Builds the probe's environment in layers, and the order counts. Prompt and ticket variables
    // inherited from the shell are removed first, then probeEnv may override the defaults, and the
    // ticket is handed over last. A null ticket means a start without any ticket.
    QProcessEnvironment environment(const QString &ticketValue, const QString &module = QStringLiteral("OE"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("ZARN_PROBE_MODULE"), module);
        env.remove(QStringLiteral("ZARN_PROMPT_SCRIPT"));
        env.remove(QStringLiteral("ZARN_PROMPT_LOG"));
        env.remove(QString::fromLatin1(kLogonTicketVariable));
        env.remove(QString::fromLatin1(kLogonTicketFileVariable));
        // Comes after the defaults so that a test can replace one of them, such as XDG_CONFIG_HOME
        // for a second settings folder.
        for (auto it = probeEnv.begin(); it != probeEnv.end(); ++it)
            env.insert(it.key(), it.value());
        if (!ticketValue.isNull())
            HandLogonTicket(env, ticketValue);
        return env;
    }

    // A run that must end by itself; `answers` are its prompt script.
    Run run(const QStringList &args, const QString &ticketValue, const QStringList &answers = {},
            const QString &module = QStringLiteral("OE"))
    {
        // The counter goes up here and is used again for the log, so script1 belongs to log1. With
        // a new log for each run, messages of an earlier run cannot be read as this one's.
        const QString script = scratch.filePath(QStringLiteral("script%1").arg(++runs));
        const QString log = scratch.filePath(QStringLiteral("log%1").arg(runs));
        QFile s(script);
        s.open(QIODevice::WriteOnly);
        s.write(answers.join(QLatin1Char('\n')).toUtf8());
        s.close();
        QProcessEnvironment env = environment(ticketValue, module);
        env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), script);
        env.insert(QStringLiteral("ZARN_PROMPT_LOG"), log);
        // Makes the probe end by itself after starting. A test that needs a copy to stay open
        // starts the process directly, without this variable.
        env.insert(QStringLiteral("ZARN_PROBE_QUIT"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(probe(), args);
        Run r;
        // A probe that hangs, for instance on a message without an answer, is killed after a
        // minute and waited for. The failure is recorded, but the function still returns a result
        // with the exit code -1.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the probe did not end";
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Standard output is trimmed, standard error is not: the tests compare the first without a
        // line end and the second with its "\n".
        r.output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        r.errors = QString::fromUtf8(p.readAllStandardError());
        QFile l(log);
        // No log file means that no message was shown, and the lists then stay empty.
        if (l.open(QIODevice::ReadOnly))
            for (const QByteArray &line : l.readAll().split('\n'))
                if (!line.isEmpty()) {
                    // A line holds fields separated by tabs; the second is the message number and
                    // the third its text. value() gives an empty field on a short line, which
                    // turns into the number 0 instead of an access out of range.
                    const QList<QByteArray> parts = line.split('\t');
                    r.messages.append(parts.value(1).toInt());
                    r.texts.append(QString::fromUtf8(parts.value(2)));
                }
        return r;
    }

    static QString probe() { return test::binDir() + QStringLiteral("/zarn_module_probe"); }

    IniFile ini() const { return IniFile(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI")); }

    SysDataset data;
    QTemporaryDir config, runtime, scratch;
    QString ticket;
    int runs = 0;
    QMap<QString, QString> probeEnv; // more settings of the probe

    // The launcher's rights to the probe's modules (OE and CM).
    static QList<int> launcherRights()
    {
        return {ModuleTableEntry(ModuleIndex(QStringLiteral("OE"))).right,
                ModuleTableEntry(ModuleIndex(QStringLiteral("CM"))).right};
    }
};

TEST_F(ModuleProgram, LauncherGateNeedsALevelDigitFirst)
{
    const QString orderEntry = LoadZarnResString(43);
    // The ticket is good in all three runs, so the refusal can come only from the words: no digit,
    // an empty first word, no words at all.
    for (const QStringList &args : {QStringList{QStringLiteral("A"), QStringLiteral("SMITH")},
                                    QStringList{QString(), QStringLiteral("SMITH")}, QStringList{}}) {
        // One answer for the one message expected. Runs that should show no message get no
        // answers.
        const Run r = run(args, ticket, {QStringLiteral("ok")});
        EXPECT_NE(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.messages, QList<int>{6044});
        EXPECT_TRUE(r.texts.value(0).contains(orderEntry)) << r.texts.value(0).toStdString();
        EXPECT_FALSE(r.output.contains(QLatin1String("STARTED")));
    }
    const Run r = run({QStringLiteral("9"), QStringLiteral("SMITH"), QStringLiteral("John")}, ticket);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, QStringLiteral("STARTED SMITH 7")); // the level comes from NAMES
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST_F(ModuleProgram, StartsOnlyWithALiveTicketOfThatUser)
{
    systest::insertUser(*data.con, QStringLiteral("JONES"), QStringLiteral("3"));
    // Puts JONES into group 1 with no rights added. The rights already granted to that group are
    // what let the last run of this test start.
    systest::grant(*data.con, QStringLiteral("JONES"), 1, QStringLiteral("QX"), {}); // SMITH's group
    const QString expired = IssueLogonTicket(*data.con, QStringLiteral("SMITH"), QStringLiteral("7"), std::chrono::seconds(-1));
    const QString jones = IssueLogonTicket(*data.con, QStringLiteral("JONES"), QStringLiteral("3"), std::chrono::hours(1));
    const QStringList words{QStringLiteral("9"), QStringLiteral("SMITH")};
    // A ticket one character off (never the same character again).
    const QString altered = ticket.left(63) + (ticket.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0'));
    // No ticket, a changed one, an expired one and another user's all end in the same message,
    // 6044, and none gets as far as printing anything.
    for (const QString &bad : {QString(), altered, expired, jones}) {
        const Run r = run(words, bad, {QStringLiteral("ok")});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.messages, QList<int>{6044});
        EXPECT_TRUE(r.output.isEmpty()) << r.output.toStdString();
    }
    // The same ticket that was refused for SMITH starts the probe for JONES, so it was the name
    // that did not fit. Name and level are again those of NAMES: "jones" and 1 on the command line
    // become JONES and 3.
    EXPECT_EQ(run({QStringLiteral("1"), QStringLiteral("jones")}, jones).output, QStringLiteral("STARTED JONES 3"));
}

// The launcher's right to the module, as its button decides: held, the
// probe starts; withdrawn, it ends with 6044 like any other start the
// launcher did not allow.
TEST_F(ModuleProgram, StartsOnlyForAUserWithTheLaunchersRightToTheModule)
{
    const QStringList words{QStringLiteral("7"), QStringLiteral("SMITH")};
    struct Case {
        const char *module;
        bool granted;
    };
    // The granted cases must come first: a withheld case deletes the right from the fixture's
    // dataset, and nothing puts it back.
    const Case cases[] = {{"OE", true}, {"CM", true}, {"OE", false}, {"CM", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.module) + (c.granted ? " granted" : " withheld"));
        const QString code = QLatin1String(c.module);
        const int right = ModuleTableEntry(ModuleIndex(code)).right;
        if (!c.granted)
            data.con->execute(QStringLiteral("DELETE FROM LISTS WHERE MODULE = 'QX' AND MENU = :M"),
                              {{QStringLiteral("M"), right}});
        // Asks the library directly about the same dataset before the probe is run, so a
        // difference between the rule and the program's use of it shows up.
        EXPECT_EQ(MayStartModule(*data.con, QStringLiteral("smith"), code), c.granted);
        const Run r = run(words, ticket, c.granted ? QStringList() : QStringList{QStringLiteral("ok")}, code);
        if (c.granted) {
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(r.output, QStringLiteral("STARTED SMITH 7"));
            EXPECT_TRUE(r.messages.isEmpty());
        } else {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.messages, QList<int>{6044});
            EXPECT_TRUE(r.output.isEmpty()) << r.output.toStdString();
        }
    }
    // A module without a right of its own needs none; an unknown code is
    // never started.
    EXPECT_TRUE(HoldsModuleRight({}, ModuleIndex(QStringLiteral("AD"))) ==
                (ModuleTableEntry(ModuleIndex(QStringLiteral("AD"))).right == 0));
    // A negative index stands for no module, and no list of rights makes up for that.
    EXPECT_FALSE(HoldsModuleRight({1, 2, 3}, -1));
    EXPECT_FALSE(MayStartModule(*data.con, QStringLiteral("SMITH"), QStringLiteral("XX")));
}

// The ticket's file is taken once, and only when it is a plain file of this
// user that no one else may read, reached without following a link.
TEST(LogonTicketFile, OnlyAPrivateFileOfThisUserHandsATicket)
{
    QTemporaryDir elsewhere;
    ScopedEnv tmp("TMPDIR", elsewhere.path());
    const QString ticket(64, QLatin1Char('a'));
    // Hands the ticket into a child's environment, then copies the file's name into this process,
    // because TakeLogonTicket() reads the process's own variables. The "old" value planted first
    // shows that handing over removes a ticket left in the plain variable.
    const auto handed = [&] {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kLogonTicketVariable), QStringLiteral("old"));
        const QString file = HandLogonTicket(env, ticket);
        EXPECT_FALSE(env.contains(QString::fromLatin1(kLogonTicketVariable)));
        EXPECT_EQ(env.value(QString::fromLatin1(kLogonTicketFileVariable)), file);
        qputenv(kLogonTicketFileVariable, QFile::encodeName(file));
        return file;
    };
    enum class Change { None, Readable, Link };
    const std::pair<Change, bool> cases[] = {{Change::None, true}, {Change::Readable, false}, {Change::Link, false}};
    for (const auto &[change, taken] : cases) {
        SCOPED_TRACE(int(change));
        const QString file = handed();
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        if (change == Change::Readable)
            QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadOther);
        QString link;
        // The file behind the link stays private and unchanged, so the refusal in this case is due
        // to the link alone.
        if (change == Change::Link) {
            link = elsewhere.filePath(QStringLiteral("link"));
            QFile::link(file, link);
            qputenv(kLogonTicketFileVariable, QFile::encodeName(link));
        }
        // A ticket given directly in the environment must never be used. In the refused cases the
        // result has to be empty and not this text, and the variable is cleared all the same.
        qputenv(kLogonTicketVariable, "from the environment");
        EXPECT_EQ(TakeLogonTicket(), taken ? ticket : QString());
        EXPECT_TRUE(qEnvironmentVariableIsEmpty(kLogonTicketFileVariable));
        EXPECT_TRUE(qEnvironmentVariableIsEmpty(kLogonTicketVariable));
        EXPECT_EQ(QFile::exists(file), !taken) << "removed once taken; a link or a readable file is left alone";
        EXPECT_TRUE(TakeLogonTicket().isEmpty()) << "read once";
        // A refused file is still there and has to be removed by the test; for one that was taken
        // this does nothing.
        QFile::remove(file);
        if (!link.isEmpty())
            QFile::remove(link);
    }
}

TEST_F(ModuleProgram, VersionAndConnectionFailuresEndWith6583)
{
    // Gives the module a version number in the dataset that the program does not accept. The
    // ticket is good, so the refusal comes from the version check, with 6583 alone.
    data.con->execute(QStringLiteral("UPDATE ModVers SET SQLNo = 3 WHERE Module = 'OE'"));
    const QStringList words{QStringLiteral("9"), QStringLiteral("SMITH")};
    Run r = run(words, ticket, {QStringLiteral("ok")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.messages, QList<int>{6583});

    setDataSet(scratch.filePath(QStringLiteral("missing.db")));
    // Two answers for two messages: 6017 for the failed opening, then 6583 for the end of the
    // start.
    r = run(words, ticket, {QStringLiteral("ok"), QStringLiteral("ok")});
    EXPECT_NE(r.exitCode, 0);
    // The outer brackets keep the preprocessor from splitting the list at its comma into two macro
    // arguments.
    EXPECT_EQ(r.messages, (QList<int>{6017, 6583}));
    EXPECT_FALSE(QFile::exists(scratch.filePath(QStringLiteral("missing.db"))));
}

TEST_F(ModuleProgram, ASecondCopyRaisesTheFirstWhileAnotherModuleStartsBesideIt)
{
    QProcess first;
    QProcessEnvironment env = environment(ticket);
    // The first copy starts minimized, so that being called forward has a visible effect: it
    // prints RESTORED.
    env.insert(QStringLiteral("ZARN_PROBE_MINIMIZED"), QStringLiteral("1"));
    first.setProcessEnvironment(env);
    first.start(probe(), {QStringLiteral("9"), QStringLiteral("SMITH")});
    QByteArray out;
    // Collects output until the wanted text has come, the program ends or 30 seconds pass without
    // any. What was read is kept between calls, so text that arrived together with an earlier line
    // is still found.
    const auto readLine = [&](const QByteArray &want) {
        while (!out.contains(want) && first.waitForReadyRead(30000))
            out += first.readAllStandardOutput();
        return out.contains(want);
    };
    ASSERT_TRUE(readLine("STARTED SMITH 7")) << out.toStdString();

    const Run second = run({QStringLiteral("9"), QStringLiteral("SMITH")}, ticket);
    // Finding a running copy that comes forward counts as success. The next test shows the other
    // outcome, exit code 1, when the copy does not answer.
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.output.isEmpty()) << second.output.toStdString();
    EXPECT_TRUE(readLine("RESTORED")) << out.toStdString();
    // Not in silence: one line, naming where the first works; no message box.
    const QString said = FormatZarnMessage(16013, {QStringLiteral("Tarrowdale Order Entry"), db::displayPath(data.ds.path())});
    EXPECT_EQ(second.errors, QStringLiteral("zarn_module_probe: %1\n").arg(said));
    EXPECT_TRUE(second.messages.isEmpty());

    const Run beside = run({QStringLiteral("9"), QStringLiteral("SMITH")}, ticket, {}, QStringLiteral("CM"));
    EXPECT_EQ(beside.output, QStringLiteral("STARTED SMITH 7"));

    // The same module with another settings file (another home folder) is
    // another program to its user.
    QTemporaryDir otherConfig;
    QDir().mkpath(otherConfig.path() + QStringLiteral("/Halvorn/Zarn"));
    IniFile(otherConfig.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI")).writeString(kIniSetup, kIniDataSet, data.ds.path());
    // Only the settings folder changes; the runtime folder stays the shared one. The entry is
    // removed again below so that the last run competes with the first copy's place.
    probeEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), otherConfig.path());
    EXPECT_EQ(run({QStringLiteral("9"), QStringLiteral("SMITH")}, ticket).output, QStringLiteral("STARTED SMITH 7"));
    probeEnv.remove(QStringLiteral("XDG_CONFIG_HOME"));

    // A copy that died without cleaning up does not block the next start.
    first.kill();
    first.waitForFinished();
    EXPECT_EQ(run({QStringLiteral("9"), QStringLiteral("SMITH")}, ticket).output, QStringLiteral("STARTED SMITH 7"));
}

// A copy that holds the lock without answering (hung, or still starting)
// cannot be brought forward: the start says so in a message box naming the
// dataset of the settings file both use, and on standard error.
TEST_F(ModuleProgram, ACopyThatDoesNotAnswerIsNamedInAMessage)
{
    // Set in this process too, so that InstancePath() gives the same path here as in the probe,
    // which gets the same two folders.
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    QLockFile held(InstancePath(StandardModule(QStringLiteral("OE")).title) + QStringLiteral(".lock"));
    // The test itself holds the lock and listens on no socket. The probe therefore finds the place
    // taken and nobody to answer, as with a copy that hangs.
    ASSERT_TRUE(held.tryLock(0));
    const Run r = run({QStringLiteral("9"), QStringLiteral("SMITH")}, ticket, {QStringLiteral("ok")});
    const QString said = FormatZarnMessage(16014, {QStringLiteral("Tarrowdale Order Entry"), db::displayPath(data.ds.path())});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.messages, QList<int>{16014});
    EXPECT_EQ(r.texts.value(0), said);
    EXPECT_EQ(r.errors, QStringLiteral("zarn_module_probe: %1\n").arg(said));
    EXPECT_TRUE(r.output.isEmpty()) << r.output.toStdString();
}

TEST_F(ModuleProgram, ADatasetMadeByTheDatasetCommandPassesEveryGate)
{
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    const QString path = made.path();
    auto con = db::Connection::open(path);
    setDataSet(path);
    // Issued through the new dataset's connection, since tickets are kept in the dataset that the
    // program opens. The fixture's own ticket is not known there.
    const QString adminTicket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));

    const QStringList words{QStringLiteral("9"), QStringLiteral("ADMIN"), QStringLiteral("Administrator")};
    Run ok = run(words, adminTicket);
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.output.startsWith(QLatin1String("STARTED ADMIN 9"))) << ok.output.toStdString();
    EXPECT_TRUE(ok.messages.isEmpty());

    // Spoiled only after a good start, so the same words and ticket show that the version alone
    // makes the difference.
    con->execute(QStringLiteral("UPDATE ModVers SET SQLNo = 3 WHERE Module = 'OE'"));
    Run refused = run(words, adminTicket, {QStringLiteral("ok")});
    EXPECT_EQ(refused.messages, QList<int>{6583});
    EXPECT_FALSE(refused.output.contains(QLatin1String("STARTED")));
}

TEST_F(ModuleProgram, AMainWindowThatCannotBeMadeIsShownThenEndsWith6583)
{
    // The user passes the gates and the failure comes while the main window is made. It is
    // reported like a failed connection: 6017 with the cause, then 6583.
    probeEnv.insert(QStringLiteral("ZARN_PROBE_THROW"), QStringLiteral("1"));
    const Run r = run({QStringLiteral("7"), QStringLiteral("SMITH")}, ticket, {QStringLiteral("ok"), QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.messages, (QList<int>{6017, 6583}));
}

TEST_F(ModuleProgram, TheMainWindowKeepsItsToolbarAndPositionInTheSettings)
{
    probeEnv.insert(QStringLiteral("ZARN_PROBE_TOOLBAR"), QStringLiteral("1"));
    const QStringList words{QStringLiteral("7"), QStringLiteral("SMITH")};
    struct Case {
        const char *stored;  // WINLTWH value; empty: none
        const char *toolbar; // TOOLBAR value; empty: none
        const char *state;   // the STATE line, empty: not checked (fitted to the desktop)
    };
    // The fifth number of a stored position may be absent, as in the second case. The third case
    // stores nothing and so shows the defaults.
    const std::vector<Case> cases = {
        {"10,20,640,480,1", "0", "STATE 10,20,640,480 0 5.4.9.1"},
        {"30,40,600,400", "1", "STATE 30,40,600,400 1 5.4.9.1"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        IniFile settings = ini();
        // Each run saves both values when it ends, so without erasing them a case would start with
        // what the one before it left.
        settings.eraseSection(QStringLiteral("WINLTWH"));
        settings.eraseSection(QStringLiteral("TOOLBAR"));
        if (*c.stored)
            settings.writeString(QStringLiteral("WINLTWH"), QStringLiteral("zarn_module_probe.MAIN"), QLatin1String(c.stored));
        if (*c.toolbar)
            settings.writeString(QStringLiteral("TOOLBAR"), QStringLiteral("zarn_module_probe"), QLatin1String(c.toolbar));
        const Run r = run(words, ticket);
        EXPECT_EQ(r.exitCode, 0) << c.stored;
        const QStringList lines = r.output.split(QLatin1Char('\n'));
        // Fatal, because the second line is read by its index below. The first line is the STARTED
        // one, the second the window's state.
        ASSERT_EQ(lines.size(), 2) << r.output.toStdString();
        if (*c.state)
            EXPECT_EQ(lines.at(1), QLatin1String(c.state));
        else
            EXPECT_TRUE(lines.at(1).endsWith(QLatin1String(" 1 5.4.9.1"))) << lines.at(1).toStdString(); // shown by default
        // Both are saved when the program ends.
        EXPECT_FALSE(settings.readString(QStringLiteral("WINLTWH"), QStringLiteral("zarn_module_probe.MAIN")).isEmpty());
        // A stored toolbar value comes back unchanged, and a missing one is saved as the default
        // "1". The value was written by another process, so it has to be read after the run has
        // ended.
        EXPECT_EQ(settings.readString(QStringLiteral("TOOLBAR"), QStringLiteral("zarn_module_probe")),
                  *c.toolbar ? QLatin1String(c.toolbar) : QLatin1String("1"));
    }
}
