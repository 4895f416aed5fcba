// A program run with ZARN_PROMPT_SCRIPT takes its answers from the file, logs
// what it showed to ZARN_PROMPT_LOG, ends with code 3 when the lines run out
// and with code 4 at once when a line cannot be carried out, saying why.
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

struct ProbeRun {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList log;
    qint64 ms = 0;
};

ProbeRun runProbe(const QStringList &args, const QStringList &script, const QString &shotDir = QString(),
                  const std::map<QString, QString> &environment = {})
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
    env.remove(QStringLiteral("ZARN_SHOT_DIR"));
    if (!shotDir.isEmpty())
        env.insert(QStringLiteral("ZARN_SHOT_DIR"), shotDir);
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(zarn::test::binDir() + QStringLiteral("/zarn_prompt_probe"), args);
    ProbeRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.ms = clock.elapsed();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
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
        {{},
         {"ok"},
         3,
         "",
         {"info\t100\tFirst message", "confirm\t6004\tSecond?", "error\t-\tprompt script: no scripted answer for: Second?"}},
        // Esc takes a message's Cancel, else its No, else its OK, and cancels an input.
        {{},
         {"esc", "esc", "esc"},
         0,
         "first=ok\nsecond=no\nname=<none>\n",
         {"info\t100\tFirst message", "confirm\t6004\tSecond?", "input\t7\tCustomer name"}},
        {{"window"}, {"do btnHello", "ok", "quit"}, 0, "hello=ok\n", {"info\t42\tHello"}},
        {{"window"},
         {"do btnHello", "ok"},
         3,
         "hello=ok\n",
         {"info\t42\tHello", "error\t-\tprompt script: the program is idle and the script has no more lines"}},
        {{"window"}, {"do btnHello"}, 3, "", {"info\t42\tHello", "error\t-\tprompt script: no scripted answer for: Hello"}},
        // While the window's command still works, the next line of its name
        // is for the form the command runs next, not a second press.
        {{"window"}, {"do btnPrint", "do btnPrint", "quit"}, 0, "print pressed\nform=1\n", {}},
        // Keys reach the focused control, as a user's would: the one shown,
        // not a hidden one of the same name.
        {{"window"}, {"focus edName", "type Fred 2", "key Return", "quit"}, 0, "typed=Fred 2\n", {}},
        // What the focused control shows is read, and a difference ends the run.
        {{"window"}, {"focus edName", "type Fred", "shows Fred", "key Return", "quit"}, 0, "typed=Fred\n", {}},
        {{"window"},
         {"focus edName", "type Fred", "shows Fred 2", "key Return", "quit"},
         4,
         "",
         {"error\t-\tprompt script: 'edName' shows 'Fred', not 'Fred 2'"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.args.join(' ') + " | " + c.script.join(QLatin1Char('|'))).toStdString());
        const ProbeRun r = runProbe(c.args, c.script);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.log, c.log);
    }
}

// The commands of a window with an update handler, driven as a module
// program's are: one the handler holds off ends the run at once, naming it,
// where the wait for an action still to come would have run to the idle
// limit; one the handler lets on runs though it was off until the handler
// ran; `esc` closes the child window in front, which must show something;
// and a program that ends before its script is caught.
TEST(Unattended, MainWindowCommandsOffOnEscapedAndASilentEnd)
{
    struct Case {
        QStringList script;
        int exitCode;
        QString out;
        QString said; // on stderr and as the last line of the log; empty for none
    };
    const Case cases[] = {
        {{"do actOff", "quit"}, 4, "", "prompt script: 'actOff' is disabled"},
        {{"do actLate", "quit"}, 0, "late\n", ""},
        {{"off actOff", "do actLate", "quit"}, 0, "late\n", ""},
        {{"off actOpen", "quit"}, 4, "", "prompt script: 'actOpen' is on"},
        {{"off actMissing", "quit"}, 4, "", "prompt script: no action or button named 'actMissing'"},
        {{"do actOpen", "esc", "do actOpen", "esc", "do actLate", "quit"}, 0, "late\n", ""},
        {{"do actEmpty", "esc", "quit"}, 4, "", "prompt script: the window 'Child' shows nothing"},
        {{"do actEnd", "do actLate", "quit"}, 4, "",
         "prompt script: the program ended before its script, after 'do actEnd'; next line 'do actLate'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.join(QLatin1Char('|')).toStdString());
        const ProbeRun r = runProbe({QStringLiteral("commands")}, c.script);
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(r.err);
        EXPECT_EQ(r.out, c.out);
        if (c.said.isEmpty()) {
            EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
            continue;
        }
        EXPECT_TRUE(r.err.contains(c.said)) << qPrintable(r.err);
        ASSERT_FALSE(r.log.isEmpty());
        EXPECT_EQ(r.log.last(), QStringLiteral("error\t-\t") + c.said);
        // Ended at once, not after the script's idle limit of 30 s.
        EXPECT_LT(r.ms, 15000);
    }
}

QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// `mark` puts its text into each fit log once what the line before it
// started is done, so that what a command laid out stands between its mark
// and the next; met by a question still waiting, it ends the run as out of
// step and marks nothing.
TEST(Unattended, AMarkStandsInTheFitLogsBetweenWhatTheCommandsAroundItWrote)
{
    QTemporaryDir dir;
    const QString windows = dir.filePath(QStringLiteral("windows.log"));
    const QString printed = dir.filePath(QStringLiteral("printed.log"));
    const std::map<QString, QString> logs = {{QStringLiteral("ZARN_FIT_LOG"), windows},
                                             {QStringLiteral("ZARN_PRINT_FIT_LOG"), printed}};
    const ProbeRun r = runProbe({QStringLiteral("commands")},
                                {QStringLiteral("mark first"), QStringLiteral("do actOpen"), QStringLiteral("esc"),
                                 QStringLiteral("mark second command"), QStringLiteral("quit")},
                                QString(), logs);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QStringList walked = fileLines(windows);
    ASSERT_GE(walked.size(), 3) << qPrintable(walked.join(QLatin1Char('\n')));
    EXPECT_EQ(walked.first(), QStringLiteral("mark\tfirst"));
    EXPECT_TRUE(walked.value(1).startsWith(QStringLiteral("window\t"))) << qPrintable(walked.value(1));
    EXPECT_EQ(walked.last(), QStringLiteral("mark\tsecond command"));
    EXPECT_EQ(fileLines(printed), (QStringList{QStringLiteral("mark\tfirst"), QStringLiteral("mark\tsecond command")}));

    QFile::remove(printed);
    const ProbeRun early =
        runProbe({QStringLiteral("window")}, {QStringLiteral("do btnHello"), QStringLiteral("mark early")}, QString(), logs);
    EXPECT_EQ(early.exitCode, 4);
    ASSERT_FALSE(early.log.isEmpty());
    EXPECT_EQ(early.log.last(), QStringLiteral("error\t-\tprompt script: scripted answer 'mark early' does not fit: Hello"));
    EXPECT_TRUE(fileLines(printed).isEmpty()) << qPrintable(fileLines(printed).join(QLatin1Char('\n')));
}

// `shot` saves the window in front as a PNG picture, a relative name in the
// folder ZARN_SHOT_DIR names; the picture shows the window (its button and
// edit drawn, not one blank colour). One that cannot be saved ends the run,
// saying where.
TEST(Unattended, AShotSavesThePictureOfTheWindowInFrontAndOneThatCannotBeSavedEndsTheRun)
{
    QTemporaryDir dir;
    const QString absolute = dir.filePath(QStringLiteral("front.png"));
    const ProbeRun r = runProbe({QStringLiteral("window")},
                                {QStringLiteral("shot ") + absolute, QStringLiteral("shot pictures/named.png"),
                                 QStringLiteral("quit")},
                                dir.path());
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    for (const QString &file : {absolute, dir.filePath(QStringLiteral("pictures/named.png"))}) {
        const QImage picture(file);
        ASSERT_FALSE(picture.isNull()) << qPrintable(file);
        EXPECT_GT(picture.width(), 20);
        EXPECT_GT(picture.height(), 20);
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_TRUE(drawn) << qPrintable(file) << " is one colour";
    }

    // A file where the folder should be.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unsaveable = dir.filePath(QStringLiteral("blocker/x.png"));
    const ProbeRun refused = runProbe({QStringLiteral("window")}, {QStringLiteral("shot ") + unsaveable, QStringLiteral("quit")});
    EXPECT_EQ(refused.exitCode, 4);
    ASSERT_FALSE(refused.log.isEmpty());
    EXPECT_TRUE(refused.log.last().startsWith(QStringLiteral("error\t-\tprompt script: the picture of ")))
        << qPrintable(refused.log.last());
    EXPECT_TRUE(refused.log.last().endsWith(unsaveable)) << qPrintable(refused.log.last());
}

// `cell` puts a grid's current cell by its line and its column's number or
// title, `dblclick` double-clicks it; a cell the grid does not have ends the
// run, saying why.
TEST(Unattended, CellPutsTheGridsCurrentCellAndDblclickDoubleClicksIt)
{
    using namespace zarn::ui;
    struct Lines : QDialog {
        QTableWidget *grid = new QTableWidget(3, 2, this);
        QPoint clicked{-1, -1};
        Lines()
        {
            grid->setObjectName(QStringLiteral("grdLines"));
            grid->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("&Qty")});
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 2; ++c)
                    grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r + 1).arg(c + 1)));
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            connect(grid, &QAbstractItemView::doubleClicked, this,
                    [this](const QModelIndex &i) { clicked = {i.row(), i.column()}; });
            auto *take = new QPushButton(QStringLiteral("Take"), this);
            take->setObjectName(QStringLiteral("btnTake"));
            connect(take, &QPushButton::clicked, this, &QDialog::accept);
            auto *column = new QVBoxLayout(this);
            column->addWidget(grid);
            column->addWidget(take);
        }
    };
    {
        ScopedScriptedPrompter script({"focus grdLines", "cell 2 qty", "shows 2.2", "cell 3 1", "shows 3.1", "dblclick",
                                       "cell 1 Item", "do btnTake"});
        Lines dlg;
        EXPECT_EQ(prompter().runModal(dlg), QDialog::Accepted);
        EXPECT_EQ(dlg.clicked, QPoint(2, 0));
        EXPECT_EQ(dlg.grid->currentIndex(), dlg.grid->model()->index(0, 0));
        EXPECT_EQ(script->remaining(), 0);
    }
    struct Refused {
        const char *line;
        const char *why;
    } const refused[] = {
        {"cell 9 Qty", "the grid has 3 rows, not 9"},
        {"cell 1 Colour", "the grid has no column 'Colour'"},
        {"cell Qty", "'cell Qty' names no row and column"},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.line);
        ScopedScriptedPrompter script({"focus grdLines", r.line});
        script->setIdleTimeout(200);
        Lines dlg;
        try {
            prompter().runModal(dlg);
            ADD_FAILURE() << "no refusal";
        } catch (const PromptScriptError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QLatin1String(r.why))) << e.what();
        }
    }
}
