/*
 * Routes questions and messages to one process-wide Prompter, created on first use from the
 * environment or replaced through setPrompter. The public Prompter methods write a log line where
 * they have something to log and then call the matching do... method, which does the asking. The
 * free functions build on prompter(): showError turns an exception into a message, and runGuarded
 * runs work and reports what it throws. PromptScriptError is passed on to the caller instead of
 * being shown.
 */
#include "zarn/ui/Prompt.h"
#include "zarn/ui/Unattended.h"

#include "zarn/db/Errors.h"

#include <QDialog>
#include <QFile>

namespace zarn::ui {

namespace {

// Returned by reference so that setPrompter can swap the pointer in place; null until something is
// installed.
std::unique_ptr<Prompter> &installed()
{
    static std::unique_ptr<Prompter> p;
    return p;
}

ErrorDescriber &installedDescriber()
{
    static ErrorDescriber d;
    return d;
}

ShownMessageCheck &installedMessageCheck()
{
    static ShownMessageCheck c;
    return c;
}

// One line per entry: tabs and line breaks inside the text would split it.
QString logSafe(QString text)
{
    // The pair must go first, or "\r\n" would come out as two "\\n" marks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

} // namespace

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Info: return QStringLiteral("info");
    case MessageKind::Warning: return QStringLiteral("warning");
    case MessageKind::Error: return QStringLiteral("error");
    case MessageKind::Confirm: return QStringLiteral("confirm");
    case MessageKind::Input: return QStringLiteral("input");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

QString buttonName(Button b)
{
    switch (b) {
    case Button::None: return QStringLiteral("none");
    case Button::Ok: return QStringLiteral("ok");
    case Button::Cancel: return QStringLiteral("cancel");
    case Button::Yes: return QStringLiteral("yes");
    case Button::No: return QStringLiteral("no");
    case Button::Abort: return QStringLiteral("abort");
    case Button::Retry: return QStringLiteral("retry");
    case Button::Ignore: return QStringLiteral("ignore");
    }
    return {};
}

// The variable is read once per prompter, so changing it later does not affect one that already
// exists.
Prompter::Prompter() : logFile_(qEnvironmentVariable("ZARN_PROMPT_LOG")) {}

Prompter::~Prompter() = default;

void Prompter::log(MessageKind kind, int number, const QString &text) const
{
    writePromptLog(logFile_, kind, number, text);
}

// Appends kind, number and text separated by tabs; a negative number is written as "-". An error
// numbered -1 with a line break between a and b becomes "error", "-" and "a\\nb" on one line. An
// empty file name turns logging off, and a file that cannot be opened is passed over silently so
// the prompt itself still goes ahead.
void writePromptLog(const QString &file, MessageKind kind, int number, const QString &text)
{
    if (file.isEmpty())
        return;
    // Opened per line so that the log is complete however the program ends.
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = kindName(kind) + QLatin1Char('\t')
                         + (number < 0 ? QStringLiteral("-") : QString::number(number)) + QLatin1Char('\t')
                         + logSafe(text) + QLatin1Char('\n');
    f.write(line.toUtf8());
}

Button Prompter::message(MessageKind kind, int number, const QString &text, Buttons buttons)
{
    // An empty set of buttons would leave no way to answer, so it becomes Ok.
    if (!buttons)
        buttons = Button::Ok;
    // Runs before logging and showing, so if the check throws, the message is neither logged nor
    // shown.
    if (installedMessageCheck())
        installedMessageCheck()(number, text);
    log(kind, number, text);
    return doMessage(kind, number, text, buttons);
}

Button Prompter::message(MessageKind kind, int number, const QString &text, Buttons buttons, const QMap<Button, QString> &captions)
{
    // doMessage takes no captions, so they are held in the member for this one call. The local
    // Reset clears them on return and also when an exception passes through.
    captions_ = captions;
    struct Reset {
        QMap<Button, QString> &c;
        ~Reset() { c.clear(); }
    } reset{captions_};
    return message(kind, number, text, buttons);
}

std::optional<QString> Prompter::inputText(int number, const QString &caption, const QString &prompt,
                                           const QString &defaultValue)
{
    // Logs the question before it is asked, using the caption when there is no prompt. Neither the
    // default nor the answer is written here.
    log(MessageKind::Input, number, prompt.isEmpty() ? caption : prompt);
    return doInputText(number, caption, prompt, defaultValue);
}

std::optional<QString> Prompter::inputPassword(int number, const QString &caption, const QString &prompt)
{
    log(MessageKind::Input, number, prompt.isEmpty() ? caption : prompt);
    return doInputPassword(number, caption, prompt);
}

std::optional<QDate> Prompter::pickDate(const QString &caption, const QDate &defaultDate)
{
    // These dialogs have no message number; -1 shows as "-" in the log.
    log(MessageKind::Input, -1, caption);
    return doPickDate(caption, defaultDate);
}

std::optional<QString> Prompter::openFile(const QString &caption, const QString &dir, const QString &filter)
{
    log(MessageKind::Input, -1, caption);
    return doOpenFile(caption, dir, filter);
}

std::optional<QString> Prompter::saveFile(const QString &caption, const QString &dir, const QString &filter)
{
    log(MessageKind::Input, -1, caption);
    return doSaveFile(caption, dir, filter);
}

std::optional<Prompter::OpenedFile> Prompter::openFileOfferingReadOnly(const QString &caption, const QString &dir,
                                                                      const QString &filter)
{
    log(MessageKind::Input, -1, caption);
    return doOpenFileOfferingReadOnly(caption, dir, filter);
}

std::optional<Prompter::OpenedFile> Prompter::doOpenFileOfferingReadOnly(const QString &caption, const QString &dir,
                                                                        const QString &filter)
{
    // Falls back on the plain open dialog: a chosen path is returned with the flag false, and no
    // path stays no answer.
    const auto path = doOpenFile(caption, dir, filter);
    if (!path)
        return std::nullopt;
    return OpenedFile{*path, false};
}

int Prompter::runModal(QDialog &dialog)
{
    return doRunModal(dialog);
}

// The reference is good only while this prompter stays installed. After setPrompter(nullptr), the
// next call chooses from the environment again.
Prompter &prompter()
{
    if (!installed())
        installPrompterFromEnvironment();
    return *installed();
}

std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p)
{
    // After the swap p holds the previous prompter, possibly null. A caller that ignores the
    // result destroys it.
    std::swap(installed(), p);
    return p;
}

void installPrompterFromEnvironment()
{
    const QString script = qEnvironmentVariable("ZARN_PROMPT_SCRIPT");
    if (script.isEmpty()) {
        setPrompter(std::make_unique<WidgetPrompter>());
        return;
    }
    auto p = ScriptedPrompter::fromFile(script, ScriptedPrompter::FailureMode::ExitProgram);
    // Called while p still owns the object, since the next line moves it away.
    p->startIdleDriver();
    setPrompter(std::move(p));
}

ScopedScriptedPrompter::ScopedScriptedPrompter(const QStringList &answers)
    : ScopedScriptedPrompter(std::make_unique<ScriptedPrompter>(answers))
{
}

// current_ is a plain pointer taken before ownership moves to the installed slot. Nested scopes
// must end in reverse order, or an outer one would restore the wrong prompter.
ScopedScriptedPrompter::ScopedScriptedPrompter(std::unique_ptr<ScriptedPrompter> prompter) : current_(prompter.get())
{
    previous_ = setPrompter(std::move(prompter));
}

ScopedScriptedPrompter::~ScopedScriptedPrompter()
{
    // The scripted prompter comes back as the unused result and is destroyed here. If none was
    // installed before, null is restored and the next prompter() call creates one.
    setPrompter(std::move(previous_));
}

Button showMessage(MessageKind kind, int number, const QString &text, Buttons buttons)
{
    return prompter().message(kind, number, text, buttons);
}

bool confirm(int number, const QString &text)
{
    // Any answer other than Yes counts as a refusal.
    return prompter().message(MessageKind::Confirm, number, text, Button::Yes | Button::No) == Button::Yes;
}

void showError(const std::exception &e)
{
    // A silent abort ends here, before the describer could give it a text.
    if (dynamic_cast<const db::SilentAbort *>(&e))
        return;
    // Thrown again as a copy so that a failing script reaches the caller and is not put to the
    // same prompter as a message.
    if (auto *scriptError = dynamic_cast<const PromptScriptError *>(&e))
        throw *scriptError;
    int number = -1;
    QString text;
    // The describer has first say and may silence the error. With none installed, or when it
    // returns nothing, a DbError supplies its own message and anything else its what() text, both
    // without a number.
    const std::optional<ErrorDescription> described =
        installedDescriber() ? installedDescriber()(e) : std::nullopt;
    if (described) {
        if (described->silent)
            return;
        number = described->number;
        text = described->text;
    } else if (auto *dbError = dynamic_cast<const db::DbError *>(&e)) {
        number = -1;
        text = dbError->message();
    } else {
        number = -1;
        text = QString::fromLocal8Bit(e.what());
    }
    prompter().message(MessageKind::Error, number, text, Button::Ok);
}

ErrorDescriber setErrorDescriber(ErrorDescriber describer)
{
    // Hands back the former describer so that a caller can restore it later.
    ErrorDescriber previous = std::move(installedDescriber());
    installedDescriber() = std::move(describer);
    return previous;
}

ShownMessageCheck setShownMessageCheck(ShownMessageCheck check)
{
    ShownMessageCheck previous = std::move(installedMessageCheck());
    installedMessageCheck() = std::move(check);
    return previous;
}

// True means the work ran to its end. False means an exception was handed to showError, which may
// have shown nothing, as for a silent abort. Exceptions not derived from std::exception pass
// through.
bool runGuarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const PromptScriptError &) {
        // This handler must stand before the general one, since the first matching handler wins.
        throw;
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}

} // namespace zarn::ui
