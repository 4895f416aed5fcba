#pragma once
// The prompt service: every modal interaction of a program (message boxes,
// confirmations, input queries, date pick, file dialogs, modal forms) goes
// through the one installed Prompter, so that tests and unattended runs can
// answer them from a script.

#include <QDate>
#include <QFlags>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QDialog;
class QObject;
class QWidget;

namespace zarn::ui {

// Input is not passed to message(): it marks requests for a value (text,
// date, file name) in the log and in a scripted prompter's records.
enum class MessageKind { Info, Warning, Error, Confirm, Input };

enum class Button {
    None = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// "info", "warning", "error", "confirm", "input": the words of the prompt log.
QString kindName(MessageKind kind);
// "ok", "cancel", ...: the words of a prompt script.
QString buttonName(Button b);

// A modal form that offers rows to pick from implements this so that a
// script line `pick <key>` can choose the row whose key equals the value.
class ScriptablePick {
public:
    virtual ~ScriptablePick() = default;
    // Makes the row with that key current; false when there is none.
    virtual bool selectKey(const QString &key) = 0;
};

class Prompter {
public:
    Prompter();
    virtual ~Prompter();
    Prompter(const Prompter &) = delete;
    Prompter &operator=(const Prompter &) = delete;

    // `number` is the message's catalogue number, -1 when it has none; no
    // buttons means Ok.
    Button message(MessageKind kind, int number, const QString &text, Buttons buttons = Button::Ok);
    // The same with some buttons captioned otherwise ("&Customer" on Yes):
    // the answer is still the button, so scripts answer `yes`.
    Button message(MessageKind kind, int number, const QString &text, Buttons buttons, const QMap<Button, QString> &captions);
    std::optional<QString> inputText(int number, const QString &caption, const QString &prompt,
                                     const QString &defaultValue = {});
    // A secret such as a password: typed with echo off. Scripts answer it
    // with `text <value>` like any input; the log and a scripted prompter's
    // records hold the question, never the answer.
    std::optional<QString> inputPassword(int number, const QString &caption, const QString &prompt);
    std::optional<QDate> pickDate(const QString &caption, const QDate &defaultDate = {});
    std::optional<QString> openFile(const QString &caption, const QString &dir = {}, const QString &filter = {});
    std::optional<QString> saveFile(const QString &caption, const QString &dir = {}, const QString &filter = {});
    // An open question whose dialog also offers "Open as read-only"; a script
    // answers it with `file PATH` or `file-read-only PATH`.
    struct OpenedFile {
        QString path;
        bool readOnly = false;
    };
    std::optional<OpenedFile> openFileOfferingReadOnly(const QString &caption, const QString &dir = {},
                                                       const QString &filter = {});
    // Runs a modal form; answers its QDialog result code.
    int runModal(QDialog &dialog);

    // Every message and input request is appended to this file, one line
    // each; taken from ZARN_PROMPT_LOG when the prompter is made.
    void setLogFile(const QString &path) { logFile_ = path; }
    const QString &logFile() const { return logFile_; }

protected:
    // Captions of the message being shown, for prompters that draw buttons.
    const QMap<Button, QString> &buttonCaptions() const { return captions_; }
    virtual Button doMessage(MessageKind kind, int number, const QString &text, Buttons buttons) = 0;
    virtual std::optional<QString> doInputText(int number, const QString &caption, const QString &prompt,
                                               const QString &defaultValue) = 0;
    virtual std::optional<QString> doInputPassword(int number, const QString &caption, const QString &prompt) = 0;
    virtual std::optional<QDate> doPickDate(const QString &caption, const QDate &defaultDate) = 0;
    virtual std::optional<QString> doOpenFile(const QString &caption, const QString &dir,
                                              const QString &filter) = 0;
    virtual std::optional<QString> doSaveFile(const QString &caption, const QString &dir,
                                              const QString &filter) = 0;
    // Prompters without a read-only box answer the plain open question.
    virtual std::optional<OpenedFile> doOpenFileOfferingReadOnly(const QString &caption, const QString &dir,
                                                                 const QString &filter);
    virtual int doRunModal(QDialog &dialog) = 0;

private:
    void log(MessageKind kind, int number, const QString &text) const;
    QString logFile_;
    QMap<Button, QString> captions_;
};

// Real dialogs, run with exec().
class WidgetPrompter : public Prompter {
protected:
    Button doMessage(MessageKind kind, int number, const QString &text, Buttons buttons) override;
    std::optional<QString> doInputText(int number, const QString &caption, const QString &prompt,
                                       const QString &defaultValue) override;
    std::optional<QString> doInputPassword(int number, const QString &caption, const QString &prompt) override;
    std::optional<QDate> doPickDate(const QString &caption, const QDate &defaultDate) override;
    std::optional<QString> doOpenFile(const QString &caption, const QString &dir, const QString &filter) override;
    std::optional<QString> doSaveFile(const QString &caption, const QString &dir, const QString &filter) override;
    std::optional<OpenedFile> doOpenFileOfferingReadOnly(const QString &caption, const QString &dir,
                                                         const QString &filter) override;
    int doRunModal(QDialog &dialog) override;
};

// A script answer that is missing or does not fit the question.
class PromptScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a prompter was asked, for tests to inspect.
struct PromptRecord {
    MessageKind kind = MessageKind::Info;
    int number = -1;
    QString text;    // message text, or the prompt/caption of an input request
    Buttons buttons; // Ok|Cancel for input requests
};

// Answers from a list of script lines, in order:
//   ok | cancel | yes | no | abort | retry | ignore
//   text <value> | date <YYYY-MM-DD> | file <path> | pick <key>
//   do <objectName> (an action, a button, or a tab widget's page) | quit
//   focus <objectName> | type <text> | key <key, e.g. Return or F4>
//   shows <text> (the control with the focus shows exactly that: an edit's
//   text, a box's, a grid's current cell; else the run ends as a mismatch)
// The keyboard lines also answer a form run modally, as its user works it.
// Blank lines and lines starting with '#' are skipped. Tests use it with
// FailureMode::Throw; unattended runs read the lines from ZARN_PROMPT_SCRIPT
// and end the program instead (exit code 3 when the lines run out, 4 when an
// answer does not fit or a named action cannot be found).
class ScriptedPrompter : public Prompter {
public:
    enum class FailureMode { Throw, ExitProgram };
    static constexpr int ExitScriptRanOut = 3;
    static constexpr int ExitScriptMismatch = 4;

    explicit ScriptedPrompter(const QStringList &lines = {}, FailureMode mode = FailureMode::Throw);
    ~ScriptedPrompter() override;
    // Reads every line of the file; an unreadable file gives no lines.
    static std::unique_ptr<ScriptedPrompter> fromFile(const QString &path, FailureMode mode);

    void addAnswers(const QStringList &lines);
    int remaining() const;
    const QList<PromptRecord> &records() const { return records_; }
    void clearRecords() { records_.clear(); }

    // Unattended runs: once the program is idle, carry out `do`, `quit` and
    // the keyboard lines (`focus` a control, `type` into the focused one,
    // press a `key` there); end the program when the lines run out while
    // idle.
    void startIdleDriver();
    // How long a named action may take to appear or be enabled, and how long
    // an answer may wait for its question while the program is idle.
    void setIdleTimeout(int ms) { idleTimeoutMs_ = ms; }

protected:
    Button doMessage(MessageKind kind, int number, const QString &text, Buttons buttons) override;
    std::optional<QString> doInputText(int number, const QString &caption, const QString &prompt,
                                       const QString &defaultValue) override;
    std::optional<QString> doInputPassword(int number, const QString &caption, const QString &prompt) override;
    std::optional<QDate> doPickDate(const QString &caption, const QDate &defaultDate) override;
    std::optional<QString> doOpenFile(const QString &caption, const QString &dir, const QString &filter) override;
    std::optional<QString> doSaveFile(const QString &caption, const QString &dir, const QString &filter) override;
    std::optional<OpenedFile> doOpenFileOfferingReadOnly(const QString &caption, const QString &dir,
                                                         const QString &filter) override;
    int doRunModal(QDialog &dialog) override;

private:
    struct Answer;
    std::optional<QString> textAnswer(int number, const QString &caption, const QString &prompt,
                                      const QString &defaultValue);
    class Busy;
    Answer take(const QString &question);
    std::optional<QString> fileAnswer(const QString &caption);
    Answer fileLine(const QString &caption);
    [[noreturn]] void fail(int exitCode, const QString &why);
    [[noreturn]] void quitNow();
    void record(MessageKind kind, int number, const QString &text, Buttons buttons);
    QObject *findTarget(QWidget *scope, const QString &objectName, QString *why) const;
    static void fire(QObject *target);
    bool canUseKeyboard(const QString &word, const QString &value, QString *why);
    static void useKeyboard(const QString &word, const QString &value);
    // Whether the focused control shows `expected`; else why not.
    static bool focusShows(const QString &expected, QString *why);
    static constexpr int kShowsWaitMs = 2000;
    void idleStep();
    void scheduleIdle(int ms);

    QStringList lines_;
    int next_ = 0;
    FailureMode mode_;
    std::unique_ptr<QObject> idleContext_; // cancels pending idle steps with the prompter
    QList<PromptRecord> records_;
    int busy_ = 0;
    bool idleRunning_ = false;
    int idleTimeoutMs_ = 30000;
    qint64 idleWaitStart_ = -1;
    int idleWaitLine_ = -1;
};

// The window a dialog belongs to: the active modal dialog, else the active
// window, else the program's visible main window; null when there is none.
QWidget *dialogOwner();
// The title of message boxes shown by the real prompter (a number is added
// to it); the application's display name when not set.
void setMessageTitle(const QString &title);

// The installed prompter; made from the environment on first use.
Prompter &prompter();
// Installs `p` and answers the one it replaces.
std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p);
// ZARN_PROMPT_SCRIPT set: answers from that file (and the idle driver runs);
// else real dialogs.
void installPrompterFromEnvironment();

// Installs a scripted prompter for the life of the object (tests).
class ScopedScriptedPrompter {
public:
    explicit ScopedScriptedPrompter(const QStringList &answers = {});
    // A scripted prompter of the caller's own kind.
    explicit ScopedScriptedPrompter(std::unique_ptr<ScriptedPrompter> prompter);
    ~ScopedScriptedPrompter();
    ScopedScriptedPrompter(const ScopedScriptedPrompter &) = delete;
    ScopedScriptedPrompter &operator=(const ScopedScriptedPrompter &) = delete;
    ScriptedPrompter &operator*() const { return *current_; }
    ScriptedPrompter *operator->() const { return current_; }

private:
    ScriptedPrompter *current_;
    std::unique_ptr<Prompter> previous_;
};

// Shorthands on the installed prompter.
Button showMessage(MessageKind kind, int number, const QString &text, Buttons buttons = Button::Ok);
// Yes/No question; true for Yes.
bool confirm(int number, const QString &text);

// The one way an exception reaches the screen: an error message. An
// EZarnException shows its number (none when it was made from a text) and
// its text with the inner exception's; DbError shows its message; any other
// its what(); SilentAbort, and an EZarnException wrapping one, shows
// nothing; PromptScriptError is passed on, so that a broken script fails the
// caller. The common package's ShowZarnException comes here as well.
void showError(const std::exception &e);

// How showError shows an exception this layer does not know: its message
// number (-1 for none) and text, or nothing at all when silent. The package
// that defines such an exception (the common package's EZarnException)
// registers the describer when it loads, so this layer needs none of it.
struct ErrorDescription {
    int number = -1;
    QString text;
    bool silent = false;
};
using ErrorDescriber = std::function<std::optional<ErrorDescription>(const std::exception &)>;
// Answers the describer it replaces.
ErrorDescriber setErrorDescriber(ErrorDescriber describer);

// Called with every message about to be shown, before it is logged; the
// common package registers the check of its catalogue (a numbered text shown
// unfilled although it takes values). Answers the check it replaces.
using ShownMessageCheck = std::function<void(int number, const QString &text)>;
ShownMessageCheck setShownMessageCheck(ShownMessageCheck check);
// Runs `work`; an exception is shown with showError. Answers false when one
// was raised.
bool runGuarded(const std::function<void()> &work);

} // namespace zarn::ui
