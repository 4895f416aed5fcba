// A user's first contact with the programs, each run as a real process: a
// second start of the launcher, --help, the runtime folder a program makes
// when the session has none, and the log-on file of a new dataset.
#include "LauncherTestData.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SingleInstance.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Connection.h"
#include "zarn/launcher/LogOn.h"
#include "zarn/launcher/PickDataSet.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarn;
using launchertest::LauncherData;

namespace {

// What a finished run left.
struct Ended {
    int exitCode = -1;
    QString out, err;
    QString log; // its prompt log: one line per message or question
};

// A program with its own settings folder and prompt files, sharing one
// runtime folder with the other programs of its test.
struct ProgramRun {
    QString config;  // XDG_CONFIG_HOME
    QString runtime; // XDG_RUNTIME_DIR; empty: unset
    QTemporaryDir scratch;
    QProcess process;
    QMap<QString, QString> more; // further variables; an empty value removes one

    // Starts `program` with `args`; `script` answers its questions, none:
    // it waits for a user, as a copy on a desktop does.
    void start(const QString &program, const QStringList &args, const QStringList &script = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (runtime.isEmpty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("ZARN_PROMPT_SCRIPT"));
        env.insert(QStringLiteral("ZARN_PROMPT_LOG"), logFile());
        if (!script.isEmpty()) {
            QFile s(scratch.filePath(QStringLiteral("script")));
            s.open(QIODevice::WriteOnly);
            s.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
            s.close();
            env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), s.fileName());
        }
        for (auto it = more.constBegin(); it != more.constEnd(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        process.setProcessEnvironment(env);
        process.start(program, args);
    }

    Ended finish()
    {
        Ended r;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        }
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        r.log = log();
        return r;
    }

    QString log() const
    {
        QFile l(logFile());
        return l.open(QIODevice::ReadOnly) ? QString::fromUtf8(l.readAll()) : QString();
    }

    Ended run(const QString &program, const QStringList &args, const QStringList &script = {})
    {
        start(program, args, script);
        return finish();
    }

    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QString logFile() const { return scratch.filePath(QStringLiteral("log")); }
};

QString bin(const char *program)
{
    return test::binDir() + QLatin1Char('/') + QLatin1String(program);
}

// A settings folder listing the test dataset as its only one.
void listDataSet(const QString &config, const QString &path, const QString &description)
{
    const QString folder = config + QStringLiteral("/Halvorn/Zarn");
    QDir().mkpath(folder);
    launcher::RegisterDataSet(IniFile(folder + QStringLiteral("/Zarn.INI")), path, description);
}

// Waits until a program listens in `runtime`: its one-copy socket is there.
bool listening(const QString &runtime)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        for (const QFileInfo &f : QDir(runtime).entryInfoList({QStringLiteral("zarn-*")}, QDir::System))
            if (!f.fileName().endsWith(QLatin1String(".lock")))
                return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

// The first launcher waits at its log-on, as a copy on the desktop of the
// same user does. A second of the same installation and settings file brings
// it forward and says so; one from another installation folder, or with
// another settings file (another home folder), is another program and logs
// on by itself.
TEST(SecondLauncher, BringsTheFirstForwardOnlyForTheSameInstallationAndSettings)
{
    LauncherData data;
    QTemporaryDir runtime, configA, configB, otherInstallation;
    listDataSet(configA.path(), data.ds.path(), QStringLiteral("Shop A"));
    listDataSet(configB.path(), data.ds.path(), QStringLiteral("Shop B"));
    const QString copy = launchertest::installCopy(QStringLiteral("kvomain"), otherInstallation.path());
    ASSERT_FALSE(copy.isEmpty());

    ProgramRun first;
    first.config = configA.path();
    first.runtime = runtime.path();
    first.start(bin("kvomain"), {});
    ASSERT_TRUE(listening(runtime.path())) << first.process.readAllStandardError().toStdString();
    // It listens before it has chosen its dataset; a second copy is told
    // the one it chose, which its settings file then names.
    const IniFile settingsA(configA.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
    const QDeadlineTimer chosen(60000);
    while (ReadIniDataSet(settingsA).path.isEmpty() && !chosen.hasExpired())
        QThread::msleep(50);
    ASSERT_FALSE(ReadIniDataSet(settingsA).path.isEmpty()) << first.process.readAllStandardError().toStdString();

    const QString logOn = QStringLiteral("\t%1\t").arg(launcher::kUserNameQuestion); // asked for the user name
    const QString place = QStringLiteral("Shop A (%1)").arg(db::displayPath(data.ds.path()));
    struct Case {
        const char *name;
        QString program;
        QString config;
        bool handsOver;
    };
    const Case cases[] = {
        {"same installation and settings", bin("kvomain"), configA.path(), true},
        {"another installation folder", copy, configA.path(), false},
        {"another settings file", bin("kvomain"), configB.path(), false},
    };
    for (const Case &c : cases) {
        ProgramRun second;
        second.config = c.config;
        second.runtime = runtime.path();
        const Ended r = second.run(c.program, {}, {QStringLiteral("text ADMIN"), QStringLiteral("text admin"),
                                                   QStringLiteral("quit")});
        EXPECT_EQ(r.exitCode, 0) << c.name << r.err.toStdString() << r.log.toStdString();
        if (c.handsOver) {
            // One line on standard error, nothing asked.
            EXPECT_EQ(r.err, QStringLiteral("kvomain: %1\n").arg(FormatZarnMessage(16013, {QStringLiteral("Tarrowdale"), place})))
                << c.name;
            EXPECT_TRUE(r.err.contains(QLatin1String("Tarrowdale is already running for this user on the dataset Shop A")));
            EXPECT_TRUE(r.log.isEmpty()) << c.name << r.log.toStdString();
        } else {
            EXPECT_FALSE(r.err.contains(QLatin1String("already running"))) << c.name << r.err.toStdString();
            EXPECT_TRUE(r.log.contains(logOn)) << c.name << r.log.toStdString();
            EXPECT_FALSE(r.log.contains(QLatin1String("Logon failed"))) << c.name << r.log.toStdString();
        }
    }
    EXPECT_FALSE(first.process.waitForFinished(0)) << "the first copy ended";
}

// A copy that holds the lock but does not answer (hung, or still starting)
// is named with the dataset of the settings file it shares: a message box
// and a line on standard error, and the start ends with 1.
TEST(SecondLauncher, ACopyThatDoesNotAnswerIsNamedInAMessage)
{
    LauncherData data; // its settings and runtime folders, its dataset "Test shop"
    QLockFile held(InstancePath(kLauncherTitle) + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));

    ProgramRun second;
    second.config = data.config.path();
    second.runtime = data.runtime.path();
    const Ended r = second.run(bin("kvomain"), {}, {QStringLiteral("ok")});
    const QString text =
        FormatZarnMessage(16014, {QStringLiteral("Tarrowdale"), QStringLiteral("Test shop (%1)").arg(db::displayPath(data.ds.path()))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.log, QStringLiteral("warning\t16014\t%1\n").arg(text));
    EXPECT_EQ(r.err, QStringLiteral("kvomain: %1\n").arg(text));
    EXPECT_TRUE(text.startsWith(QLatin1String("Tarrowdale is already running for this user on the dataset Test shop")));
}

// Every program a user starts answers --help with its usage and the
// environment it reads, and starts nothing: without a display a window would
// end it, and no runtime folder is made.
TEST(ProgramHelp, EveryProgramPrintsItsUsageAndEnvironmentAndEnds)
{
    QTemporaryDir temp;
    for (const char *program : {"kvomain", "kvooe", "kvoar", "kvogl", "kvocm", "kvoip", "kvoap", "zarn-dataset", "zarn-demo"}) {
        ProgramRun run;
        run.config = temp.filePath(QStringLiteral("config"));
        run.more = {{QStringLiteral("QT_QPA_PLATFORM"), QString()}, {QStringLiteral("DISPLAY"), QString()},
                    {QStringLiteral("WAYLAND_DISPLAY"), QString()}, {QStringLiteral("TMPDIR"), temp.path()}};
        for (const char *option : {"--help", "-h"}) {
            const Ended r = run.run(bin(program), {QLatin1String(option)});
            EXPECT_EQ(r.exitCode, 0) << program << option << r.err.toStdString();
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: %1 ").arg(QLatin1String(program)))) << r.out.toStdString();
            for (const char *variable : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "ZARN_PROMPT_SCRIPT", "ZARN_PROMPT_LOG",
                                         "ZARN_PDF_PRINTER", "ZARN_SHOT_DIR"})
                EXPECT_TRUE(r.out.contains(QLatin1String(variable))) << program << " lacks " << variable;
            EXPECT_TRUE(r.err.isEmpty()) << program << r.err.toStdString();
            EXPECT_TRUE(r.log.isEmpty()) << program;
        }
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{})
        << "something started";
}

// Without XDG_RUNTIME_DIR a program keeps its locks in a folder of the
// user's own under TMPDIR, says nothing about it, and never uses a folder
// someone else planted under that name. Each program waits at the message
// its start ends with, holding its one-copy lock.
TEST(RuntimeFolder, WithoutOneAProgramMakesItsOwnAndTrustsNoOtherQuietly)
{
    enum class Before { Nothing, LooseFolder, PlantedLink };
    struct Case {
        const char *program;
        Before before;
        int message; // the message its start ends with
    };
    const Case cases[] = {
        {"kvomain", Before::Nothing, 6019}, // no dataset listed
        {"kvooe", Before::LooseFolder, 6044}, // not started by the launcher
        {"kvomain", Before::PlantedLink, 6019},
    };
    for (const Case &c : cases) {
        QTemporaryDir temp, elsewhere, config;
        const QString shared = temp.filePath(QStringLiteral("zarn-runtime-%1").arg(::geteuid()));
        if (c.before == Before::LooseFolder) {
            ASSERT_TRUE(QDir().mkdir(shared));
            ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
        } else if (c.before == Before::PlantedLink) {
            ASSERT_TRUE(QFile::link(elsewhere.path(), shared));
        }
        ProgramRun run;
        run.config = config.path();
        run.more = {{QStringLiteral("TMPDIR"), temp.path()}};
        run.start(bin(c.program), {});
        const QString shown = QStringLiteral("\t%1\t").arg(c.message);
        const QDeadlineTimer deadline(60000);
        QFile log(run.logFile());
        while (!(log.open(QIODevice::ReadOnly) && log.readAll().contains(shown.toUtf8())) && !deadline.hasExpired()) {
            log.close();
            QThread::msleep(50);
        }
        // The folder in use: the shared name, or a private one beside it.
        QString used = shared;
        if (c.before == Before::PlantedLink) {
            const QStringList own = QDir(temp.path()).entryList({QStringLiteral("zarn-runtime-*-*")}, QDir::Dirs);
            ASSERT_EQ(own.size(), 1);
            used = temp.filePath(own.first());
        }
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(used).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u) << c.program;
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(QDir(used).entryList({QStringLiteral("zarn-*.lock")}, QDir::Files | QDir::Hidden).size(), 1)
            << c.program << ": the one-copy lock lives there";
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "the link was followed";

        run.process.kill();
        const Ended r = run.finish();
        EXPECT_TRUE(r.log.contains(shown)) << c.program << r.log.toStdString();
        if (c.before == Before::PlantedLink) {
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("%1: %2 is not a private folder of this user; using %3\n")
                                             .arg(QLatin1String(c.program), shared, used)))
                << r.err.toStdString();
        } else {
            // (The offscreen screen of the tests says its own piece.)
            EXPECT_FALSE(r.err.contains(QLatin1String("QStandardPaths"))) << c.program << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(QLatin1String("XDG_RUNTIME_DIR"))) << c.program << r.err.toStdString();
        }
    }
}

// A module program started by hand with a valid ticket starts only for a user
// who holds the launcher's right to its module, as the launcher's button
// does: every menu right inside the module is not enough. The ticket reaches
// the program in a file that is gone once read, never in its environment.
TEST(ModuleRight, EachModuleProgramStartsOnlyForAUserWithTheLaunchersRightToIt)
{
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    auto con = made.connect();
    systest::insertUser(*con, QStringLiteral("CLERK"), QStringLiteral("5"));
    QTemporaryDir config;
    QDir().mkpath(config.filePath(QStringLiteral("Halvorn/Zarn")));
    IniFile(config.filePath(QStringLiteral("Halvorn/Zarn/Zarn.INI"))).writeString(kIniSetup, kIniDataSet, made.path());
    QList<int> everyMenu;
    for (int menu = 1; menu <= 99; ++menu)
        everyMenu << menu;
    struct Case {
        const char *program;
        const char *code;
        const char *name; // in 6044
    };
    const Case cases[] = {
        {"kvogl", "GL", "General Ledger"},
        {"kvoar", "AR", "Accounts Receivable"},
        {"kvooe", "OE", "Order Entry"},
        {"kvocm", "CM", "Contact Manager"},
        {"kvoip", "IP", "Inventory/Purchasing"},
        {"kvoap", "AP", "Accounts Payable"},
    };
    qint64 group = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        const QString code = QLatin1String(c.code);
        const int right = ModuleTableEntry(ModuleIndex(code)).right;
        ASSERT_GT(right, 0);
        systest::grant(*con, QStringLiteral("CLERK"), ++group, code, everyMenu);
        QList<int> otherModules;
        for (int menu = 1; menu <= 30; ++menu)
            if (menu != right)
                otherModules << menu;
        systest::grant(*con, QStringLiteral("CLERK"), ++group, QStringLiteral("QX"), otherModules);
        const auto handTicket = [&](ProgramRun &run) {
            QProcessEnvironment env;
            const QString file = HandLogonTicket(
                env, IssueLogonTicket(*con, QStringLiteral("CLERK"), QStringLiteral("5"), std::chrono::hours(1)));
            run.more.insert(QString::fromLatin1(kLogonTicketFileVariable), file);
            run.more.insert(QString::fromLatin1(kLogonTicketVariable), QString());
            return file;
        };

        const QStringList words{QStringLiteral("5"), QStringLiteral("CLERK")};
        QTemporaryDir runtimeRefused, runtimeStarted, runtimeWaiting;
        ProgramRun refused;
        refused.config = config.path();
        refused.runtime = runtimeRefused.path();
        const QString refusedFile = handTicket(refused);
        const Ended r = refused.run(bin(c.program), words, {QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.log, QStringLiteral("info\t6044\t%1 must be started from the Main Menu.\n").arg(QLatin1String(c.name)));
        EXPECT_FALSE(QFile::exists(refusedFile)) << "the ticket's file is removed once read";

        systest::grant(*con, QStringLiteral("CLERK"), ++group, QStringLiteral("QX"), {right});
        ProgramRun started;
        started.config = config.path();
        started.runtime = runtimeStarted.path();
        handTicket(started);
        const Ended s = started.run(bin(c.program), words, {QStringLiteral("quit")});
        EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
        EXPECT_TRUE(s.log.isEmpty()) << s.log.toStdString();

        // A copy waiting for its user: its environment names only the file,
        // and the file is gone.
        ProgramRun waiting;
        waiting.config = config.path();
        waiting.runtime = runtimeWaiting.path();
        const QString file = handTicket(waiting);
        const QString ticketText = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        }();
        ASSERT_EQ(ticketText.size(), 64);
        waiting.start(bin(c.program), words);
        ASSERT_TRUE(listening(runtimeWaiting.path())) << "the program runs";
        QFile environ(QStringLiteral("/proc/%1/environ").arg(waiting.process.processId()));
        ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
        const QByteArray block = environ.readAll();
        EXPECT_FALSE(block.contains(ticketText.toLatin1())) << "the ticket is in the program's environment";
        EXPECT_TRUE(block.contains(QFile::encodeName(file)));
        EXPECT_FALSE(QFile::exists(file));
        waiting.process.kill();
        waiting.finish();

        con->execute(QStringLiteral("DELETE FROM LISTS WHERE UPPER(MODULE) = 'QX' AND \"GROUP\" > 100"));
        con->execute(QStringLiteral("DELETE FROM LEVELS WHERE USERNAME = 'CLERK'"));
    }
}

// A module program loads the mail client only to send a mail, and the
// PostgreSQL client only for a PostgreSQL dataset: on its way to its main
// window on SQLite neither is loaded, so neither costs every start its
// memory; nor is Qt's network module, whose one use (the one-copy socket)
// is made without it, nor the password library, which a start with a
// ticket does not need, nor Qt Charts, which the first chart a report dialog
// draws loads. The dynamic loader's own log of every library it
// loads, dlopen included, is read after the program ends at its main window.
TEST(StartCost, EveryModuleProgramReachesItsMainWindowWithoutTheClientsItDoesNotUse)
{
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    auto con = made.connect();
    QTemporaryDir config;
    QDir().mkpath(config.filePath(QStringLiteral("Halvorn/Zarn")));
    IniFile(config.filePath(QStringLiteral("Halvorn/Zarn/Zarn.INI"))).writeString(kIniSetup, kIniDataSet, made.path());
    const QString admin = test::ShopDataset::adminUser();
    for (const char *program : {"kvoad", "kvoap", "kvoar", "kvocm", "kvogl", "kvoip", "kvooe", "kvorp", "kvosd"}) {
        SCOPED_TRACE(program);
        QTemporaryDir runtime;
        ProgramRun run;
        run.config = config.path();
        run.runtime = runtime.path();
        QProcessEnvironment env;
        run.more.insert(QString::fromLatin1(kLogonTicketFileVariable),
                        HandLogonTicket(env, IssueLogonTicket(*con, admin, QStringLiteral("9"), std::chrono::hours(1))));
        run.more.insert(QString::fromLatin1(kLogonTicketVariable), QString());
        run.more.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        run.more.insert(QStringLiteral("LD_DEBUG_OUTPUT"), run.scratch.filePath(QStringLiteral("loaded")));
        const Ended e = run.run(bin(program), {QStringLiteral("9"), admin}, {QStringLiteral("quit")});
        EXPECT_EQ(e.exitCode, 0) << e.err.toStdString();
        EXPECT_TRUE(e.log.isEmpty()) << e.log.toStdString();
        QByteArray loaded;
        for (const QFileInfo &f : QDir(run.scratch.path()).entryInfoList({QStringLiteral("loaded.*")}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                loaded += file.readAll();
        }
        ASSERT_TRUE(loaded.contains("libQt6Widgets.so")) << "the loader's log is read";
        EXPECT_FALSE(loaded.contains("libcurl.so")) << "the mail client is loaded at start";
        EXPECT_FALSE(loaded.contains("libQt6Network.so")) << "Qt's network module is loaded at start";
        EXPECT_FALSE(loaded.contains("libsodium.so")) << "the password library is loaded for a ticket's start";
        EXPECT_FALSE(loaded.contains("libQt6Charts.so")) << "Qt Charts is loaded at start";
        if (!made.isPostgres()) {
            EXPECT_FALSE(loaded.contains("libpq.so")) << "the PostgreSQL client is loaded at start on SQLite";
        }
    }
}

// The dataset command keeps the generated password in a file only its owner
// can read, besides showing it once; the launcher's log-on takes it.
TEST(LogOnFile, TheKeptPasswordLogsOn)
{
    test::TestDataset ds;
    const QString path = ds.isPostgres() ? ds.path() : ds.tempDir() + QStringLiteral("/made.db");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("made-logon.txt"));
    ProgramRun made;
    made.config = folder.filePath(QStringLiteral("config"));
    const Ended r = made.run(bin("zarn-dataset"), {QStringLiteral("create"), path, QStringLiteral("--password-file"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("Administrator ADMIN, password (\\S+) ")).match(r.out);
    ASSERT_TRUE(shown.hasMatch()) << r.out.toStdString();
    const QString password = shown.captured(1);
    EXPECT_EQ(r.out.count(password), 1) << "shown once";
    EXPECT_TRUE(r.out.contains(QStringLiteral("kept in %1 (readable only by you)").arg(file))) << r.out.toStdString();

    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(kept.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Administrator ADMIN, password %1\n").arg(password))) << text.toStdString();

    auto con = db::Connection::open(path);
    EXPECT_EQ(launcher::CheckLogOn(con, QStringLiteral("ADMIN"), password).level, QLatin1Char('9'));
    EXPECT_FALSE(launcher::CheckLogOn(con, QStringLiteral("ADMIN"), password + QLatin1Char('x')).loggedOn());
}

namespace {

// The shared libraries of ours that `file` names as needed, and theirs, found
// beside the programs.
QStringList OurLibrariesOf(const QString &file)
{
    QStringList found, queue{file};
    while (!queue.isEmpty()) {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-dW"), queue.takeFirst()});
        readelf.waitForFinished();
        static const QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
        for (const QString &line : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = needed.match(line);
            const QString path = test::binDir() + QLatin1Char('/') + m.captured(1);
            if (m.hasMatch() && QFileInfo::exists(path) && !found.contains(path)) {
                found << path;
                queue << path;
            }
        }
    }
    return found;
}

// Where in `file` the functions lie that run its static set-up at load (one
// per source file or unity unit), and the range of its section of code run
// only at start (empty when it has none).
struct StartUpCode {
    QList<long long> setUp;
    long long from = 0, to = 0;
};

StartUpCode StartUpCodeOf(const QString &file)
{
    StartUpCode code;
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("--defined-only"), file});
    nm.waitForFinished();
    for (const QString &line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() == 3 && f[2].startsWith(QLatin1String("_GLOBAL__sub_I_")))
            code.setUp << f[0].toLongLong(nullptr, 16);
    }
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-SW"), file});
    readelf.waitForFinished();
    static const QRegularExpression section(
        QStringLiteral("\\s\\.text\\.startup\\s+PROGBITS\\s+([0-9a-f]+)\\s+[0-9a-f]+\\s+([0-9a-f]+)\\s"));
    const QRegularExpressionMatch m = section.match(QString::fromLocal8Bit(readelf.readAllStandardOutput()));
    if (m.hasMatch()) {
        code.from = m.captured(1).toLongLong(nullptr, 16);
        code.to = code.from + m.captured(2).toLongLong(nullptr, 16);
    }
    return code;
}

} // namespace

// A program's start reads its code in blocks of 64 KiB: the static set-up of
// every file of a program and of each library it loads (table declarations,
// menu maps, registrations) lies together, so a start reads those few
// blocks rather than a block in nearly every file, which is resident memory
// each start pays for.
TEST(StartCost, TheStaticSetUpOfEachProgramAndLibraryLiesTogether)
{
    const char *const programs[] = {"kvomain", "kvoad", "kvoap", "kvoar", "kvocm",
                                    "kvogl",   "kvoip", "kvooe", "kvorp", "kvosd"};
    QStringList files;
    for (const char *program : programs) {
        files << bin(program);
        for (const QString &lib : OurLibrariesOf(bin(program)))
            if (!files.contains(lib))
                files << lib;
    }
    QStringList checked;
    for (const QString &file : files) {
        const StartUpCode code = StartUpCodeOf(file);
        if (code.setUp.isEmpty())
            continue;
        checked << QFileInfo(file).fileName();
        const std::string name = QFileInfo(file).fileName().toStdString();
        if (code.from >= code.to) {
            ADD_FAILURE() << name << " has no section of start-up code";
            continue;
        }
        for (long long at : code.setUp)
            EXPECT_TRUE(at >= code.from && at < code.to) << name << ": static set-up at " << std::hex << at
                                                          << " outside the start-up code";
    }
    // Read for every program and for the kit's library, whose parts hold
    // most of the table declarations and registrations.
    for (const char *name : programs)
        EXPECT_TRUE(checked.contains(QLatin1String(name))) << name << ": no static set-up read";
    EXPECT_TRUE(checked.contains(QLatin1String("libzarn_kit.so"))) << "libzarn_kit.so: no static set-up read";
}
