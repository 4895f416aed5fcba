#pragma once
// A module program run as a process for a test: a dataset made by the
// dataset command (first start or the demo shop), a settings file naming it,
// a prompt script, and what the program logged, traced and wrote to stderr.
// run() starts the program with its words and a log-on ticket; issueTicket()
// issues one for ADMIN at level 9.

#include "zarn/base/IniFile.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Settings.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <utility>
#include <vector>

namespace zarn::test {

// The script lines that make a whole quote in the open document editor, its
// customer chosen: New, Quote, the salesperson and an existing job of the demo
// shop picked, a status, one line of 12 GRIPPER-LM, then OK.
inline QStringList WholeQuoteScript()
{
    return {
        QStringLiteral("do actNew"),
        QStringLiteral("do rbCreate11"),
        QStringLiteral("ok"),
        QStringLiteral("yes"), // 5250: make it
        QStringLiteral("focus dbeSalesman"),
        QStringLiteral("do actPick"),
        QStringLiteral("pick Hemi Walker"),
        QStringLiteral("focus dbeJobNo"),
        QStringLiteral("do actPick"),
        QStringLiteral("no"), // an existing job
        QStringLiteral("pick 1003"),
        QStringLiteral("focus dblcStatus"),
        QStringLiteral("key Down"), // a quote needs a status
        QStringLiteral("do tsDetails"),
        QStringLiteral("do actAdd"),
        QStringLiteral("do actPick"),
        QStringLiteral("pick GRIPPER-LM"),
        QStringLiteral("key Return"), // on to the quantity
        QStringLiteral("type 12"),
        QStringLiteral("key Return"),
        QStringLiteral("do actOK"),
    };
}

// The script lines that give the demo order's vinyl line (its third, no
// installer yet) the layer's booking of the order, in the open document
// editor: the installer pick opens "Edit Schedule", the layer is found and
// its Schedule page shown, `weeksAhead` weeks on the booking's cell (the
// `weekday`-th column from Sunday, the day's first slot) shows `customer`
// and Enter chooses it; No to changing the other lines, then OK.
inline QStringList DemoOrderInstallerPickScript(const QString &customer, int weeksAhead, int weekday)
{
    QStringList lines{
        QStringLiteral("do tsDetails"),
        QStringLiteral("focus dbgOEDet"),
        QStringLiteral("key Down"),
        QStringLiteral("key Down"),
        QStringLiteral("shows LAB-VINYL"),
    };
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("key Right");
    lines << QStringLiteral("shows ") // the installer column, empty yet
          << QStringLiteral("do actPick") << QStringLiteral("focus edFind") << QStringLiteral("type Kereama")
          << QStringLiteral("key Return") << QStringLiteral("focus dbgVend")
          << QStringLiteral("key Return"); // its Schedule page
    for (int i = 0; i < weeksAhead; ++i)
        lines << QStringLiteral("do sbnFFwdS");
    lines << QStringLiteral("focus sagSchedule");
    for (int i = 0; i < weekday; ++i)
        lines << QStringLiteral("key Right");
    lines << QStringLiteral("shows ") + customer << QStringLiteral("key Return") // chosen: the booking shown
          << QStringLiteral("do bbnOK") << QStringLiteral("no") // 5383: the other lines keep theirs
          << QStringLiteral("do actOK");
    return lines;
}

class ModuleProgramTest : public ::testing::Test {
protected:
    explicit ModuleProgramTest(QString program, ShopDataset::Kind kind = ShopDataset::Kind::FirstStart)
        : program_(std::move(program)), made(kind)
    {
        path = made.path();
        con = db::Connection::open(path);
        QDir().mkpath(config.path() + QStringLiteral("/Halvorn/Zarn"));
        IniFile ini(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
        ini.writeString(kIniSetup, kIniDataSet, path);
        ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Demo shop"));
    }

    struct Run {
        int exitCode = -1;
        QStringList log; // kind, number, text
        QStringList trace;
        QString errors; // what the program wrote to stderr
    };

    Run run(const QStringList &arguments, const QString &ticket, const QStringList &script)
    {
        return runProgram(program_, arguments, ticket, script);
    }

    // Another program of the suite on the same dataset and settings.
    Run runProgram(const QString &program, const QStringList &arguments, const QString &ticket,
                   const QStringList &script)
    {
        const QString scriptFile = made.tempDir() + QStringLiteral("/script.txt");
        const QString logFile = made.tempDir() + QStringLiteral("/prompts.log");
        const QString traceFile = made.tempDir() + QStringLiteral("/trace.txt");
        for (const QString &f : {logFile, traceFile})
            QFile::remove(f);
        QFile s(scriptFile);
        s.open(QIODevice::WriteOnly | QIODevice::Truncate);
        s.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
        s.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A run that takes pictures for people (ZARN_SHOT_DIR) keeps the
        // display it was given; every other run is off screen.
        if (!env.contains(QStringLiteral("ZARN_SHOT_DIR")) || !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), scriptFile);
        env.insert(QStringLiteral("ZARN_PROMPT_LOG"), logFile);
        env.insert(QStringLiteral("ZARN_POSTING_TRACE"), traceFile);
        for (const auto &[name, value] : environment)
            env.insert(name, value);
        env.remove(QString::fromLatin1(kLogonTicketVariable));
        env.remove(QString::fromLatin1(kLogonTicketFileVariable));
        if (!ticket.isEmpty())
            HandLogonTicket(env, ticket);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QDir(binDir()).filePath(program), arguments);
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitCode();
        r.errors = QString::fromUtf8(p.readAllStandardError());
        for (const QString &file : {logFile, traceFile}) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                (file == logFile ? r.log : r.trace) =
                    QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        return r;
    }

    QString issueTicket()
    {
        return IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    }

    // Set over the run's own environment (a real display in place of the
    // offscreen one, a probe's log).
    std::vector<std::pair<QString, QString>> environment;
    const QString program_;
    ShopDataset made;
    QString path;
    db::ConnectionPtr con;
    QTemporaryDir config;
    QTemporaryDir runtime;
};

} // namespace zarn::test
