// A program run with ZARN_PROMPT_SCRIPT takes its answers from the file, logs
// what it showed to ZARN_PROMPT_LOG, and ends with code 3 when the lines run
// out.
#include "zarn/test/TestDataset.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProbeRun {
    int exitCode = -1;
    QString out;
    QStringList log;
};

ProbeRun runProbe(const QStringList &args, const QStringList &script)
{
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("script.txt"));
    const QString logPath = dir.filePath(QStringLiteral("prompts.log"));
    QFile s(scriptPath);
    if (!s.open(QIODevice::WriteOnly))
        return {};
    s.write((script.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    s.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), scriptPath);
    env.insert(QStringLiteral("ZARN_PROMPT_LOG"), logPath);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(zarn::test::binDir() + QStringLiteral("/zarn_prompt_probe"), args);
    ProbeRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    QFile l(logPath);
    if (l.open(QIODevice::ReadOnly)) {
        r.log = QString::fromUtf8(l.readAll()).split(QLatin1Char('\n'));
        if (!r.log.isEmpty() && r.log.last().isEmpty())
            r.log.removeLast();
    }
    return r;
}

} // namespace

TEST(Unattended, ScriptAnswersAndLog)
{
    struct Case {
        QStringList args;
        QStringList script;
        int exitCode;
        QString out;
        QStringList log;
    };
    const Case cases[] = {
        {{},
         {"ok", "yes", "text Fred Bloggs"},
         0,
         "first=ok\nsecond=yes\nname=Fred Bloggs\n",
         {"info\t100\tFirst message", "confirm\t6004\tSecond?", "input\t7\tCustomer name"}},
        {{}, {"ok"}, 3, "", {"info\t100\tFirst message", "confirm\t6004\tSecond?"}},
        {{"window"}, {"do btnHello", "ok", "quit"}, 0, "hello=ok\n", {"info\t42\tHello"}},
        {{"window"}, {"do btnHello", "ok"}, 3, "hello=ok\n", {"info\t42\tHello"}},
        {{"window"}, {"do btnHello"}, 3, "", {"info\t42\tHello"}},
        // Keys reach the focused control, as a user's would.
        {{"window"}, {"focus edName", "type Fred 2", "key Return", "quit"}, 0, "typed=Fred 2\n", {}},
        // What the focused control shows is read, and a difference ends the run.
        {{"window"}, {"focus edName", "type Fred", "shows Fred", "key Return", "quit"}, 0, "typed=Fred\n", {}},
        {{"window"}, {"focus edName", "type Fred", "shows Fred 2", "key Return", "quit"}, 4, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.args.join(' ') + " | " + c.script.join(QLatin1Char('|'))).toStdString());
        const ProbeRun r = runProbe(c.args, c.script);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.log, c.log);
    }
}
