/*
 * Checks the scripted prompter, which takes its answers from lines of text, and the widget
 * prompter, whose real Qt dialogs are answered by a timer. It also checks that errors raised in
 * guarded code arrive as messages at the installed prompter. Many scripted cases pair their lines
 * with an Ask, a closure that puts one question and turns the answer into text, so that one loop
 * can compare messages, texts, dates and files alike. The answer has to be arranged before the
 * question is put, since a modal call returns only once its dialog has closed. Logs go to
 * temporary directories and are read back as whole lists of lines, so a line too many fails a test
 * as well as one missing.
 */
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zarn::ui;

namespace {

QString show(const std::optional<QString> &v) { return v ? *v : QStringLiteral("<none>"); }
QString show(const std::optional<QDate> &v) { return v ? v->toString(Qt::ISODate) : QStringLiteral("<none>"); }

// A file that can't be opened reads as no lines, so a log that was never written shows up as a
// mismatch in the caller's comparison.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The newline that ends the last line leaves an empty entry behind it: "a\nb\n" splits into
    // "a", "b" and "". Only that one is dropped, so a blank line logged at the end would still be
    // seen.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    // The assertion returns from this helper alone, which is why it returns void; the calling test
    // runs on with its failure already noted.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

using Ask = std::function<QString(Prompter &)>;

Ask askMessage(Buttons buttons)
{
    // The buttons are captured by value because the closure is kept in a case table and runs long
    // after this call has returned.
    return [buttons](Prompter &p) { return buttonName(p.message(MessageKind::Confirm, 1, QStringLiteral("Q"), buttons)); };
}
Ask askText(const QString &def = {})
{
    return [def](Prompter &p) { return show(p.inputText(2, QStringLiteral("Cap"), QStringLiteral("Prompt"), def)); };
}
Ask askDate(QDate def = {})
{
    return [def](Prompter &p) { return show(p.pickDate(QStringLiteral("When"), def)); };
}
Ask askOpen() { return [](Prompter &p) { return show(p.openFile(QStringLiteral("Open"))); }; }
Ask askSave() { return [](Prompter &p) { return show(p.saveFile(QStringLiteral("Save"))); }; }
Ask askOpenReadOnly()
{
    return [](Prompter &p) {
        const auto f = p.openFileOfferingReadOnly(QStringLiteral("Open"));
        // Path and flag are joined into one string so that a single comparison checks both, as in
        // "/tmp/a.rtf (read-only)".
        return f ? f->path + (f->readOnly ? QStringLiteral(" (read-only)") : QString()) : QStringLiteral("<none>");
    };
}

} // namespace

TEST(ScriptedPrompter, AnswersEachKindOfQuestion)
{
    struct Case {
        QStringList script;
        Ask ask;
        QString expected;
    };
    // Blanks before an answer and its letter case don't matter ("  IGNORE"), and empty lines and #
    // lines are passed over. What follows "text " is kept to the last blank, so "Smith & Co "
    // keeps its trailing one. A bare "text" answers with an empty string even when the default is
    // "x", while "ok" takes the default.
    const Case cases[] = {
        {{"yes"}, askMessage(Button::Yes | Button::No), "yes"},
        {{"no"}, askMessage(Button::Yes | Button::No), "no"},
        {{"ok"}, askMessage(Button::Ok), "ok"},
        {{"retry"}, askMessage(Button::Abort | Button::Retry | Button::Ignore), "retry"},
        {{"  IGNORE"}, askMessage(Button::Abort | Button::Retry | Button::Ignore), "ignore"},
        {{"", "# a comment", "cancel"}, askMessage(Button::Ok | Button::Cancel), "cancel"},
        {{"text Smith & Co "}, askText(), "Smith & Co "},
        {{"text"}, askText("x"), ""},
        {{"ok"}, askText("Default"), "Default"},
        {{"cancel"}, askText("Default"), "<none>"},
        {{"date 2024-02-29"}, askDate(), "2024-02-29"},
        {{"ok"}, askDate(QDate(2023, 1, 2)), "2023-01-02"},
        {{"cancel"}, askDate(), "<none>"},
        {{"file /tmp/a b.txt"}, askOpen(), "/tmp/a b.txt"},
        {{"cancel"}, askSave(), "<none>"},
        {{"file /tmp/a.rtf"}, askOpenReadOnly(), "/tmp/a.rtf"},
        {{"file-read-only /tmp/a.rtf"}, askOpenReadOnly(), "/tmp/a.rtf (read-only)"},
        {{"cancel"}, askOpenReadOnly(), "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.join(QLatin1Char('|')).toStdString());
        ScriptedPrompter p(c.script);
        EXPECT_EQ(c.ask(p), c.expected);
        // Nothing may be left over: in the case with an empty line and a comment, one question
        // uses up all three lines.
        EXPECT_EQ(p.remaining(), 0);
    }
}

TEST(ScriptedPrompter, AnswerThatDoesNotFitThrows)
{
    struct Case {
        QString line;
        Ask ask;
    };
    // A line has to suit the question and not just be a known word: "ok" fails when only Yes and
    // No are offered, month 13 is no date, and "file-read-only" fits only the question that offers
    // the read-only choice.
    const Case cases[] = {
        {"ok", askMessage(Button::Yes | Button::No)},
        {"text x", askMessage(Button::Ok)},
        {"yes", askText()},
        {"date 2024-13-01", askDate()},
        {"file /x", askDate()},
        {"text /x", askOpen()},
        {"file-read-only /x", askOpen()},
        {"file-read-only /x", askSave()},
        {"yes", askOpenReadOnly()},
        {"pick A", askMessage(Button::Ok)},
        {"frobnicate", askMessage(Button::Ok)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ScriptedPrompter p({c.line});
        EXPECT_THROW(c.ask(p), PromptScriptError);
    }
}

TEST(ScriptedPrompter, RecordsWhatWasAsked)
{
    ScriptedPrompter p({"yes", "text A", "ok"});
    p.message(MessageKind::Confirm, 6004, QStringLiteral("Delete the row?"), Button::Yes | Button::No);
    p.inputText(12, QStringLiteral("Find"), QStringLiteral("Customer number"));
    // Asked without buttons, to show below that the record then holds Ok alone. The number -1
    // stands for no number and is recorded as it is.
    p.message(MessageKind::Warning, -1, QStringLiteral("Careful"));

    const auto &r = p.records();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].kind, MessageKind::Confirm);
    EXPECT_EQ(r[0].number, 6004);
    EXPECT_EQ(r[0].text, QStringLiteral("Delete the row?"));
    EXPECT_EQ(r[0].buttons, Button::Yes | Button::No);
    EXPECT_EQ(r[1].kind, MessageKind::Input);
    EXPECT_EQ(r[1].number, 12);
    // An input question is recorded by its prompt text; the caption "Find" is not what the
    // record's text holds.
    EXPECT_EQ(r[1].text, QStringLiteral("Customer number"));
    EXPECT_EQ(r[2].kind, MessageKind::Warning);
    EXPECT_EQ(r[2].number, -1);
    EXPECT_EQ(r[2].buttons, Buttons(Button::Ok));
}

TEST(ScriptedPrompter, RunningDryThrows)
{
    ScriptedPrompter p({"ok"});
    p.message(MessageKind::Info, 1, QStringLiteral("One"));
    // Caught by hand instead of with EXPECT_THROW because the wording counts too: it names the
    // question that found no answer.
    try {
        p.message(MessageKind::Confirm, 2, QStringLiteral("Save changes?"), Button::Yes | Button::No);
        FAIL() << "expected the script to run dry";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "no scripted answer for: Save changes?");
    }
    // The question was still recorded.
    EXPECT_EQ(p.records().size(), 2);
}

TEST(ScriptedPrompter, FileScriptAndLog)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("answers.txt"));
    const QString log = dir.filePath(QStringLiteral("prompts.log"));
    writeLines(script, {"yes", "ok", "text Jones", "cancel", "file /data/out.csv"});

    // The failure mode is given as Throw so that the sixth question, for which the file has no
    // line, can be checked as an exception.
    auto p = ScriptedPrompter::fromFile(script, ScriptedPrompter::FailureMode::Throw);
    // Set before the first question, so that the log holds all six.
    p->setLogFile(log);
    EXPECT_EQ(p->message(MessageKind::Confirm, 6004, QStringLiteral("Text"), Button::Yes | Button::No), Button::Yes);
    EXPECT_EQ(p->message(MessageKind::Info, -1, QStringLiteral("Two\nlines\tand a tab")), Button::Ok);
    EXPECT_EQ(show(p->inputText(7, QStringLiteral("Customer"), QStringLiteral("Customer name"))), "Jones");
    EXPECT_EQ(show(p->pickDate(QStringLiteral("Due date"))), "<none>");
    EXPECT_EQ(show(p->saveFile(QStringLiteral("Export to"))), "/data/out.csv");
    EXPECT_THROW(p->message(MessageKind::Error, 9, QStringLiteral("Unanswered")), PromptScriptError);

    // Each row is kind, number and text with tabs between them. A newline or tab inside a text is
    // written as \n or \t, which keeps a message to one row of three fields. Number -1 becomes
    // "-", as do the date and file questions, which take no number and log their caption. The
    // unanswered question is there too, so it is logged although it throws. The prompter is still
    // alive here, so the rows must reach the file without waiting for its end.
    EXPECT_EQ(readLines(log), QStringList({
                                  "confirm\t6004\tText",
                                  "info\t-\tTwo\\nlines\\tand a tab",
                                  "input\t7\tCustomer name",
                                  "input\t-\tDue date",
                                  "input\t-\tExport to",
                                  "error\t9\tUnanswered",
                              }));
}

TEST(ScriptedPrompter, LogFileFromEnvironment)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("env.log"));
    qputenv("ZARN_PROMPT_LOG", log.toLocal8Bit());
    {
        ScriptedPrompter p({"ok"});
        // Cleared as soon as the prompter exists: the path must have been taken at construction
        // for the next check to hold, and prompters made by later tests don't inherit this log.
        qunsetenv("ZARN_PROMPT_LOG");
        EXPECT_EQ(p.logFile(), log);
        p.message(MessageKind::Warning, 55, QStringLiteral("Low stock"));
    }
    EXPECT_EQ(readLines(log), QStringList({"warning\t55\tLow stock"}));
}

TEST(ShowError, ReachesThePrompterAsError)
{
    struct Case {
        std::function<void()> raise;
        int records;
        int number;
        QString text;
    };
    // An ordinary exception gives one message, numbered only if it was made with a number.
    // SilentAbort gives none, so its number and text are not looked at.
    const Case cases[] = {
        {[] { throw zarn::db::DbError(QStringLiteral("Name is required"), QStringLiteral("INSERT ...")); }, 1, -1,
         "Name is required"},
        {[] { throw zarn::db::RecordLockedError(QStringLiteral("Cust"), 5); }, 1, -1,
         "Record 5 of Cust is locked by another user."},
        {[] { throw std::runtime_error("disk full"); }, 1, -1, "disk full"},
        {[] { throw zarn::db::SilentAbort(); }, 0, 0, {}},
        {[] { throw zarn::EZarnException(6002); }, 1, 6002, zarn::LoadZarnResString(6002)},
        {[] { throw zarn::EZarnException(QStringLiteral("Made from a text")); }, 1, -1, "Made from a text"},
        {[] {
             // The cause's text goes on a line of its own below the outer one: message 6008, a
             // newline, then "disk full". In the next case the cause is a SilentAbort, and that
             // silences the outer exception as well.
             throw zarn::EZarnException(6008, {}, {},
                                        std::make_exception_ptr(zarn::db::DbError(QStringLiteral("disk full"))));
         },
         1, 6008, zarn::LoadZarnResString(6008) + QStringLiteral("\ndisk full")},
        {[] { throw zarn::EZarnException(6008, {}, {}, std::make_exception_ptr(zarn::db::SilentAbort())); }, 0, 0,
         {}},
    };
    for (const Case &c : cases) {
        ScopedScriptedPrompter script({"ok"});
        // The result is false for whatever was thrown, even where no message is shown.
        EXPECT_EQ(runGuarded(c.raise), false);
        // Has to stop the test on a mismatch, as the checks below index the first record.
        ASSERT_EQ(script->records().size(), c.records);
        if (c.records) {
            EXPECT_EQ(script->records()[0].kind, MessageKind::Error);
            EXPECT_EQ(script->records()[0].number, c.number);
            EXPECT_EQ(script->records()[0].text, c.text);
        }
    }
}

TEST(ShowError, TheCommonPackagesRoutineTakesTheSamePath)
{
    ScopedScriptedPrompter script({"ok"});
    // Called directly, without runGuarded around it, and still expected to reach the script
    // installed above.
    zarn::ShowZarnException(zarn::EZarnException(6002));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].kind, MessageKind::Error);
    EXPECT_EQ(script->records()[0].number, 6002);
    EXPECT_EQ(script->records()[0].text, zarn::LoadZarnResString(6002));
}

TEST(ShowError, BrokenScriptIsNotSwallowed)
{
    ScopedScriptedPrompter script; // no answers
    // Showing the error is itself a question, and the empty script can't answer it. The
    // PromptScriptError this raises must leave runGuarded; if it were handled like the exception
    // being reported, a script that lacks answers would go unnoticed.
    EXPECT_THROW(runGuarded([] { throw std::runtime_error("x"); }), PromptScriptError);
}

namespace {

// A small modal form for scripts to drive. ScriptablePick gives "pick" lines their way in through
// selectKey, and "do" lines find the buttons by object name. The widgets are children of the
// dialog, which deletes them.
class PickDialog : public QDialog, public ScriptablePick {
public:
    PickDialog()
    {
        setWindowTitle(QStringLiteral("Pick a customer"));
        auto *layout = new QVBoxLayout(this);
        list = new QListWidget(this);
        list->addItems({"A", "B", "C"});
        layout->addWidget(list);
        auto *mark = new QPushButton(QStringLiteral("&Mark"), this);
        mark->setObjectName(QStringLiteral("btnMark"));
        // Counts and leaves the form open, so a script can press it repeatedly before another line
        // closes the form.
        connect(mark, &QPushButton::clicked, this, [this] { ++marks; });
        layout->addWidget(mark);
        auto *take = new QPushButton(QStringLiteral("&Take"), this);
        take->setObjectName(QStringLiteral("btnTake"));
        connect(take, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(take);
    }
    bool selectKey(const QString &key) override
    {
        // The key must match a row's whole text. Without a match the current row stays as it was,
        // and the false result is what makes "pick Z" fail further down.
        const auto found = list->findItems(key, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        list->setCurrentItem(found.first());
        return true;
    }
    // With no current row this is an empty string, not a null dereference.
    QString picked() const { return list->currentItem() ? list->currentItem()->text() : QString(); }

    QListWidget *list;
    int marks = 0;
};

} // namespace

TEST(ScriptedPrompter, DrivesModalForms)
{
    struct Case {
        QStringList script;
        int result;
        QString picked; // empty: whatever row the list made current
        int marks;
    };
    // "pick" both selects the row and accepts the form, so no "ok" follows it. In the third case
    // two presses of btnMark bring marks to 2, then "pick C" makes C current and returns Accepted.
    // A "do" line closes the form only if the button does, as btnTake does.
    const Case cases[] = {
        {{"pick B"}, QDialog::Accepted, "B", 0},
        {{"cancel"}, QDialog::Rejected, "", 0},
        {{"do btnMark", "do btnMark", "pick C"}, QDialog::Accepted, "C", 2},
        {{"do btnMark", "ok"}, QDialog::Accepted, "", 1},
        {{"do btnTake"}, QDialog::Accepted, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.join(QLatin1Char('|')).toStdString());
        ScopedScriptedPrompter script(c.script);
        PickDialog dlg;
        EXPECT_EQ(prompter().runModal(dlg), c.result);
        if (!c.picked.isEmpty()) {
            EXPECT_EQ(dlg.picked(), c.picked);
        }
        EXPECT_EQ(dlg.marks, c.marks);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(script->remaining(), 0);
    }
    // No such row, no such button, and an answer no form can take. Each gets a fresh script and
    // form, because the exception ends the run.
    for (const char *line : {"pick Z", "do btnMissing", "text A"}) {
        ScopedScriptedPrompter script({line});
        PickDialog dlg;
        EXPECT_THROW(prompter().runModal(dlg), PromptScriptError) << line;
    }
}

// The keyboard lines work a modal form's own controls, as a user would.
TEST(ScriptedPrompter, TypesIntoAModalFormsControls)
{
    // "Anaa" less the one character Backspace removes leaves "Ana"; btnTake then accepts the form.
    ScopedScriptedPrompter script({"focus edtName", "type Anaa", "key Backspace", "do btnTake"});
    PickDialog dlg;
    auto *name = new QLineEdit(&dlg);
    name->setObjectName(QStringLiteral("edtName"));
    dlg.layout()->addWidget(name);
    EXPECT_EQ(prompter().runModal(dlg), QDialog::Accepted);
    EXPECT_EQ(name->text(), QStringLiteral("Ana"));
    EXPECT_EQ(script->remaining(), 0);

    // This script takes over from the first, which is still in scope. The new form has no edit at
    // all, so the focus line can't find its control.
    ScopedScriptedPrompter missing({"focus edtNothing"});
    PickDialog other;
    missing->setIdleTimeout(200);
    EXPECT_THROW(prompter().runModal(other), PromptScriptError) << "no such control";
}

namespace {

// Answers the next modal dialog as a user would, once it is up.
void whenModal(std::function<void(QWidget *)> answer)
{
    // A modal call blocks its caller but runs an event loop, and that is where this timer fires.
    // So whenModal has to be called before the question. It polls every 10 ms until a modal widget
    // is up.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before the answer runs, as the answer may let events through and a second
            // tick would answer again. The deletion is deferred because this code runs inside the
            // timer's own signal.
            timer->stop();
            timer->deleteLater();
            answer(w);
        }
    });
    timer->start();
}

} // namespace

TEST(WidgetPrompter, ShowsRealDialogs)
{
    QTemporaryDir dir;
    WidgetPrompter p;
    p.setLogFile(dir.filePath(QStringLiteral("w.log")));

    QString title;
    // Capturing locals by reference works because the message call below doesn't return before the
    // dialog has been answered.
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(p.message(MessageKind::Confirm, 6004, QStringLiteral("Go on?"), Button::Yes | Button::No), Button::No);
    EXPECT_TRUE(title.endsWith(QStringLiteral("[6004]"))) << title.toStdString();

    // A program's own message title, without touching the application's
    // display name (the window system would append that to every title).
    const QString displayName = QGuiApplication::applicationDisplayName();
    setMessageTitle(QStringLiteral("Tarrowdale v5"));
    whenModal([&](QWidget *w) {
        title = w->windowTitle();
        static_cast<QDialog *>(w)->accept();
    });
    p.message(MessageKind::Info, -1, QStringLiteral("Done."));
    // The title is set by a free function and not held by p, so it is cleared again for whatever
    // runs next.
    setMessageTitle(QString());
    // The exact match also shows that a message numbered -1 gets no bracketed number, unlike the
    // title ending in [6004] above.
    EXPECT_EQ(title, QStringLiteral("Tarrowdale v5"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);

    // Buttons captioned otherwise still answer as themselves.
    QStringList captions;
    // The captions are read while the box exists, in the order Yes, No, Cancel, which gives the
    // indexes 0, 1 and 2 below.
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        for (auto sb : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            captions << box->button(sb)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(p.message(MessageKind::Confirm, 5016, QStringLiteral("Which book?"), Button::Yes | Button::No | Button::Cancel,
                        {{Button::Yes, QStringLiteral("&Customer")}, {Button::Cancel, QStringLiteral("&Prospect")}}),
              Button::Cancel);
    EXPECT_EQ(captions[0], QStringLiteral("&Customer"));
    EXPECT_EQ(captions[2], QStringLiteral("&Prospect"));
    // No was given no caption, and its standard text can vary with style and language, so it is
    // only checked not to have taken the one meant for Yes.
    EXPECT_NE(captions[1], QStringLiteral("&Customer"));

    whenModal([](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(d, nullptr);
        d->setTextValue(QStringLiteral("typed"));
        d->accept();
    });
    EXPECT_EQ(show(p.inputText(7, QStringLiteral("Find"), QStringLiteral("Number"), QStringLiteral("x"))), "typed");

    // Accepted untouched, so the date handed in as the default must come back.
    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    EXPECT_EQ(show(p.pickDate(QStringLiteral("Due"), QDate(2024, 5, 6))), "2024-05-06");

    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QDialog form;
    EXPECT_EQ(p.runModal(form), QDialog::Rejected);

    // Six dialogs ran but five rows are expected: a form run with runModal is not logged as a
    // question. The changed captions don't appear either.
    EXPECT_EQ(readLines(p.logFile()),
              QStringList({"confirm\t6004\tGo on?", "info\t-\tDone.", "confirm\t5016\tWhich book?", "input\t7\tNumber",
                           "input\t-\tDue"}));
}

TEST(WidgetPrompter, TheOpenDialogsReadOnlyBoxIsAnsweredWithTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.rtf"));
    {
        // The file must exist, since an open dialog won't accept a name it can't find; its content
        // doesn't matter, so it stays empty.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    WidgetPrompter p;
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        QString boxText;
        bool boxVisible = false;
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            auto *box = d ? d->findChild<QCheckBox *>(QStringLiteral("cbOpenReadOnly")) : nullptr;
            if (box) {
                // Copied out now, because the dialog can no longer be asked once the call has
                // returned.
                boxText = box->text();
                boxVisible = box->isVisible();
                // One click turns the box on. The second pass leaves it alone and expects false,
                // so the tick must not carry over from the dialog before.
                if (tick)
                    box->click();
                // Typed into the name box, as the user would.
                if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                else
                    d->selectFile(path);
            } else {
                ADD_FAILURE() << "no open dialog with its read-only box: " << w->metaObject()->className();
            }
            // The dialog's own accept checks the chosen file.
            static_cast<QDialog *>(w)->accept();
            // An accepted dialog is hidden by now. One that is still up has turned the file down,
            // and rejecting it lets the blocked call return, so the test fails instead of hanging.
            if (w->isVisible()) {
                ADD_FAILURE() << "the dialog refused the file";
                static_cast<QDialog *>(w)->reject();
            }
        });
        const auto opened = p.openFileOfferingReadOnly(QStringLiteral("Open"), dir.path());
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->path, path);
        EXPECT_EQ(opened->readOnly, tick);
        EXPECT_EQ(boxText, QStringLiteral("Open as &read-only"));
        EXPECT_TRUE(boxVisible);
    }
    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    // Cancelling gives no value at all, not an empty path with the flag off.
    EXPECT_FALSE(p.openFileOfferingReadOnly(QStringLiteral("Open"), dir.path()).has_value());
}

TEST(PasswordQuestion, AScriptAnswersItAndTheLogHoldsOnlyTheQuestion)
{
    struct Case {
        QString line;
        QString answer;
    };
    const Case cases[] = {
        {QStringLiteral("text Sesame42"), QStringLiteral("Sesame42")},
        {QStringLiteral("cancel"), QStringLiteral("<none>")},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ScriptedPrompter p({c.line});
        p.setLogFile(dir.filePath(QStringLiteral("prompts.log")));
        EXPECT_EQ(show(p.inputPassword(16002, QStringLiteral("System Logon"), QStringLiteral("Enter your password"))),
                  c.answer);
        ASSERT_EQ(p.records().size(), 1);
        EXPECT_EQ(p.records()[0].kind, MessageKind::Input);
        EXPECT_EQ(p.records()[0].text, QStringLiteral("Enter your password"));
        // The whole log is compared, so a row holding the typed password would fail here. Answered
        // or cancelled, the question leaves the same single row.
        EXPECT_EQ(readLines(p.logFile()), QStringList({"input\t16002\tEnter your password"})) << c.line.toStdString();
    }
}

TEST(PasswordQuestion, TheRealDialogTypesWithEchoOff)
{
    QTemporaryDir dir;
    WidgetPrompter p;
    p.setLogFile(dir.filePath(QStringLiteral("w.log")));
    // Starts as Normal so that the check below passes only if the dialog was reached and really
    // hides what is typed.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModal([&](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(d, nullptr);
        echo = d->textEchoMode();
        d->setTextValue(QStringLiteral("Sesame42"));
        d->accept();
    });
    EXPECT_EQ(show(p.inputPassword(16002, QStringLiteral("System Logon"), QStringLiteral("Password"))), "Sesame42");
    EXPECT_EQ(echo, QLineEdit::Password);
    // The question is logged by its prompt, and the text set in the dialog must not appear.
    EXPECT_EQ(readLines(p.logFile()), QStringList({"input\t16002\tPassword"}));
}
