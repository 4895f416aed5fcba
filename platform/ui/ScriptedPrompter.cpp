#include "zarn/ui/Prompt.h"

#include "zarn/db/OwnedText.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/ScriptableInput.h"
#include "zarn/ui/Unattended.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QPointer>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zarn::ui {

struct ScriptedPrompter::Answer {
    enum class Type { Button, Text, Date, File, Pick, Do, Quit, Keyboard, Shows, Escape, Off, Shot, Mark };
    Type type = Type::Button;
    Button button = Button::None;
    QString value;
    QDate date;
    QString line;
    bool readOnly = false; // `file-read-only`
};

// Marks a prompt in progress, so that the idle driver leaves the script alone.
class ScriptedPrompter::Busy {
public:
    explicit Busy(ScriptedPrompter &p) : p_(p) { ++p_.busy_; }
    ~Busy() { --p_.busy_; }

private:
    ScriptedPrompter &p_;
};

namespace {

bool isSkipped(const QString &line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char('#'));
}

// The lines that work the control with the focus as a user would.
bool isKeyboardWord(const QString &word)
{
    for (const char *w : {"focus", "type", "key", "cell", "dblclick"})
        if (word == QLatin1String(w))
            return true;
    return false;
}

// Keyword and value; the value keeps its inner and trailing spaces, as a
// text answer may need them.
std::pair<QString, QString> splitLine(const QString &line)
{
    QString s = line;
    while (s.endsWith(QLatin1Char('\r')) || s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    s = s.mid(i);
    const int sp = s.indexOf(QLatin1Char(' '));
    if (sp < 0)
        return {s.toLower(), QString()};
    return {s.left(sp).toLower(), s.mid(sp + 1)};
}

QString describe(const QString &caption, const QString &text)
{
    if (caption.isEmpty())
        return text;
    if (text.isEmpty())
        return caption;
    return caption + QStringLiteral(": ") + text;
}

// The tab widget that shows `page` as one of its pages, and its index.
std::pair<QTabWidget *, int> tabOf(QWidget *page)
{
    for (QWidget *w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            return {tabs, tabs->indexOf(page)};
    return {nullptr, -1};
}

// The event-loop level at which the command the script fired last is still
// running, -1 when none is. A command that lets events through (a
// please-wait box painted, a progress step) is not idle: the script waits
// for it to end before it closes a window or starts another command, unless
// the command waits in a loop of its own (a dialog run with exec).
int g_firingLevel = -1;
// The window whose command that is: while it runs, another `do` of the same
// window is for what the command asks next (its output form, say), not a
// second press.
QPointer<QWidget> g_firingWindow;
// The last `do` line carried out, for what a failure says.
QString g_lastDone;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

bool midCommand()
{
    return g_firingLevel >= 0 && loopLevel() == g_firingLevel;
}

// The window a user reaches `target` in: a button's or a page's, an action's
// owner's.
QWidget *windowOfTarget(QObject *target)
{
    if (auto *a = qobject_cast<QAction *>(target))
        target = a->parent();
    auto *w = qobject_cast<QWidget *>(target);
    return w ? w->window() : nullptr;
}

// Defined with the window helpers below.
QString saveShot(QWidget &window, const QString &file);

} // namespace

ScriptedPrompter::ScriptedPrompter(const QStringList &lines, FailureMode mode)
    : lines_(lines), mode_(mode), idleContext_(std::make_unique<QObject>())
{
}

ScriptedPrompter::~ScriptedPrompter() = default;

std::unique_ptr<ScriptedPrompter> ScriptedPrompter::fromFile(const QString &path, FailureMode mode)
{
    QStringList lines;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd())
            lines << in.readLine();
    } else {
        std::fprintf(stderr, "cannot read prompt script %s\n", qPrintable(path));
    }
    return std::make_unique<ScriptedPrompter>(lines, mode);
}

void ScriptedPrompter::addAnswers(const QStringList &lines)
{
    lines_ += lines;
}

int ScriptedPrompter::remaining() const
{
    int n = 0;
    for (int i = next_; i < lines_.size(); ++i)
        if (!isSkipped(lines_.at(i)))
            ++n;
    return n;
}

void ScriptedPrompter::fail(int exitCode, const QString &why)
{
    if (mode_ == FailureMode::Throw)
        throw PromptScriptError(why.toStdString());
    const QString said = QStringLiteral("prompt script: ") + why;
    std::fprintf(stderr, "%s\n", qPrintable(said));
    writePromptLog(qEnvironmentVariable("ZARN_PROMPT_LOG"), MessageKind::Error, -1, said);
    std::fflush(nullptr);
    // No orderly shutdown: the program is stuck in a modal question.
    std::_Exit(exitCode);
}

void ScriptedPrompter::quitNow()
{
    if (mode_ == FailureMode::Throw)
        throw PromptScriptError("the script asked to quit inside a prompt");
    std::fflush(nullptr);
    std::_Exit(0);
}

ScriptedPrompter::Answer ScriptedPrompter::take(const QString &question)
{
    while (next_ < lines_.size() && isSkipped(lines_.at(next_)))
        ++next_;
    if (next_ >= lines_.size())
        fail(ExitScriptRanOut, QStringLiteral("no scripted answer for: %1").arg(question));
    Answer a;
    a.line = lines_.at(next_++);
    const auto [word, value] = splitLine(a.line);
    static const std::pair<const char *, Button> buttons[] = {
        {"ok", Button::Ok},       {"cancel", Button::Cancel}, {"yes", Button::Yes},      {"no", Button::No},
        {"abort", Button::Abort}, {"retry", Button::Retry},   {"ignore", Button::Ignore},
    };
    for (const auto &[name, b] : buttons)
        if (word == QLatin1String(name)) {
            a.type = Answer::Type::Button;
            a.button = b;
            return a;
        }
    a.value = value;
    if (word == QLatin1String("text")) {
        a.type = Answer::Type::Text;
    } else if (word == QLatin1String("date")) {
        a.type = Answer::Type::Date;
        a.date = QDate::fromString(value.trimmed(), Qt::ISODate);
        if (!a.date.isValid())
            fail(ExitScriptMismatch, QStringLiteral("not a date in script line '%1'").arg(a.line));
    } else if (word == QLatin1String("file")) {
        a.type = Answer::Type::File;
    } else if (word == QLatin1String("file-read-only")) {
        a.type = Answer::Type::File;
        a.readOnly = true;
    } else if (word == QLatin1String("pick")) {
        a.type = Answer::Type::Pick;
    } else if (word == QLatin1String("do")) {
        a.type = Answer::Type::Do;
        a.value = value.trimmed();
    } else if (word == QLatin1String("quit")) {
        a.type = Answer::Type::Quit;
    } else if (isKeyboardWord(word)) {
        a.type = Answer::Type::Keyboard;
    } else if (word == QLatin1String("shows")) {
        a.type = Answer::Type::Shows;
    } else if (word == QLatin1String("esc")) {
        a.type = Answer::Type::Escape;
    } else if (word == QLatin1String("off")) {
        a.type = Answer::Type::Off;
        a.value = value.trimmed();
    } else if (word == QLatin1String("shot")) {
        a.type = Answer::Type::Shot;
        a.value = value.trimmed();
    } else if (word == QLatin1String("mark")) {
        // Never an answer: no question takes it, so the run ends as out of step.
        a.type = Answer::Type::Mark;
    } else {
        fail(ExitScriptMismatch, QStringLiteral("unknown script line '%1'").arg(a.line));
    }
    return a;
}

void ScriptedPrompter::record(MessageKind kind, int number, const QString &text, Buttons buttons)
{
    // Owned: a text of the posting library is gone once the library is freed,
    // and the records are read after the call.
    records_.append(PromptRecord{kind, number, db::ownedText(text), buttons});
}

Button ScriptedPrompter::doMessage(MessageKind kind, int number, const QString &text, Buttons buttons)
{
    Busy busy(*this);
    record(kind, number, text, buttons);
    Answer a = take(text);
    if (a.type == Answer::Type::Quit)
        quitNow();
    if (a.type == Answer::Type::Escape)
        for (const Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ok})
            if (buttons.testFlag(b)) {
                a.type = Answer::Type::Button;
                a.button = b;
                break;
            }
    if (a.type != Answer::Type::Button || !buttons.testFlag(a.button))
        fail(ExitScriptMismatch, QStringLiteral("scripted answer '%1' does not fit: %2").arg(a.line, text));
    return a.button;
}

std::optional<QString> ScriptedPrompter::doInputText(int number, const QString &caption, const QString &prompt,
                                                     const QString &defaultValue)
{
    return textAnswer(number, caption, prompt, defaultValue);
}

std::optional<QString> ScriptedPrompter::doInputPassword(int number, const QString &caption, const QString &prompt)
{
    return textAnswer(number, caption, prompt, {});
}

std::optional<QString> ScriptedPrompter::textAnswer(int number, const QString &caption, const QString &prompt,
                                                    const QString &defaultValue)
{
    Busy busy(*this);
    const QString question = describe(caption, prompt);
    record(MessageKind::Input, number, prompt.isEmpty() ? caption : prompt, Button::Ok | Button::Cancel);
    const Answer a = take(question);
    switch (a.type) {
    case Answer::Type::Text: return a.value;
    case Answer::Type::Escape: return std::nullopt;
    case Answer::Type::Quit: quitNow();
    case Answer::Type::Button:
        if (a.button == Button::Ok)
            return defaultValue;
        if (a.button == Button::Cancel)
            return std::nullopt;
        break;
    default: break;
    }
    fail(ExitScriptMismatch, QStringLiteral("scripted answer '%1' does not fit: %2").arg(a.line, question));
}

std::optional<QDate> ScriptedPrompter::doPickDate(const QString &caption, const QDate &defaultDate)
{
    Busy busy(*this);
    record(MessageKind::Input, -1, caption, Button::Ok | Button::Cancel);
    const Answer a = take(caption);
    switch (a.type) {
    case Answer::Type::Date: return a.date;
    case Answer::Type::Escape: return std::nullopt;
    case Answer::Type::Quit: quitNow();
    case Answer::Type::Button:
        if (a.button == Button::Ok)
            return defaultDate.isValid() ? defaultDate : QDate::currentDate();
        if (a.button == Button::Cancel)
            return std::nullopt;
        break;
    default: break;
    }
    fail(ExitScriptMismatch, QStringLiteral("scripted answer '%1' does not fit: %2").arg(a.line, caption));
}

ScriptedPrompter::Answer ScriptedPrompter::fileLine(const QString &caption)
{
    record(MessageKind::Input, -1, caption, Button::Ok | Button::Cancel);
    Answer a = take(caption);
    if (a.type == Answer::Type::Escape) {
        a.type = Answer::Type::Button;
        a.button = Button::Cancel;
    }
    if (a.type == Answer::Type::File || (a.type == Answer::Type::Button && a.button == Button::Cancel))
        return a;
    if (a.type == Answer::Type::Quit)
        quitNow();
    fail(ExitScriptMismatch, QStringLiteral("scripted answer '%1' does not fit: %2").arg(a.line, caption));
}

std::optional<QString> ScriptedPrompter::fileAnswer(const QString &caption)
{
    Busy busy(*this);
    const Answer a = fileLine(caption);
    if (a.type != Answer::Type::File)
        return std::nullopt;
    // Only the open question that offers the box can be answered read-only.
    if (a.readOnly)
        fail(ExitScriptMismatch, QStringLiteral("scripted answer '%1' does not fit: %2").arg(a.line, caption));
    return a.value;
}

std::optional<Prompter::OpenedFile> ScriptedPrompter::doOpenFileOfferingReadOnly(const QString &caption,
                                                                                const QString &, const QString &)
{
    Busy busy(*this);
    const Answer a = fileLine(caption);
    if (a.type != Answer::Type::File)
        return std::nullopt;
    return OpenedFile{a.value, a.readOnly};
}

std::optional<QString> ScriptedPrompter::doOpenFile(const QString &caption, const QString &, const QString &)
{
    return fileAnswer(caption);
}

std::optional<QString> ScriptedPrompter::doSaveFile(const QString &caption, const QString &, const QString &)
{
    return fileAnswer(caption);
}

namespace {

// The action, button or tab page named `objectName` that a user of `scope`
// would reach; null with why not (`off` set to one found but disabled).
QObject *findTargetIn(QWidget *scope, const QString &objectName, QString *why, QObject **off)
{
    auto findIn = [&](QWidget *w) -> QObject * {
        if (!w)
            return nullptr;
        if (auto *self = qobject_cast<QAbstractButton *>(w); self && self->objectName() == objectName)
            return self;
        if (auto *b = w->findChild<QAbstractButton *>(objectName))
            return b;
        if (auto *a = w->findChild<QAction *>(objectName))
            return a;
        // A page of a tab widget: its tab is clicked.
        for (QTabWidget *tabs : w->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->objectName() == objectName && tabs->isTabVisible(i))
                    return tabs->widget(i);
        // Actions owned elsewhere but offered by this window or its widgets.
        QList<QWidget *> widgets = w->findChildren<QWidget *>();
        widgets.prepend(w);
        for (QWidget *c : widgets)
            for (QAction *a : c->actions())
                if (a->objectName() == objectName)
                    return a;
        return nullptr;
    };
    // In a window of child windows the one in front is the one a user
    // works: its buttons come before a same-named button of another child.
    QObject *target = nullptr;
    if (scope)
        for (QMdiArea *area : scope->findChildren<QMdiArea *>())
            if (QMdiSubWindow *front = area->activeSubWindow(); front && !target)
                target = findIn(front);
    if (!target)
        target = findIn(scope);
    if (!target)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != scope && top->isVisible() && (target = findIn(top)))
                break;
    if (!target) {
        *why = QStringLiteral("no action or button named '%1'").arg(objectName);
        return nullptr;
    }
    // A button of a window not shown yet (a dialog still preparing what it
    // shows) is not there for a user to press.
    if (auto *b = qobject_cast<QAbstractButton *>(target); b && !b->window()->isVisible()) {
        *why = QStringLiteral("'%1' is on a window not shown yet").arg(objectName);
        return nullptr;
    }
    bool enabled = false;
    if (auto *a = qobject_cast<QAction *>(target))
        enabled = a->isEnabled();
    else if (auto *b = qobject_cast<QAbstractButton *>(target))
        enabled = b->isEnabled();
    else if (const auto [tabs, index] = tabOf(static_cast<QWidget *>(target)); tabs)
        enabled = tabs->isEnabled() && tabs->isTabEnabled(index);
    if (!enabled) {
        *why = QStringLiteral("'%1' is disabled").arg(objectName);
        if (off)
            *off = target;
        return nullptr;
    }
    return target;
}

} // namespace

QObject *ScriptedPrompter::findTarget(QWidget *scope, const QString &objectName, QString *why) const
{
    return findTargetIn(scope, objectName, why, nullptr);
}

void ScriptedPrompter::fire(QObject *target)
{
    struct Firing {
        int previous = g_firingLevel;
        QPointer<QWidget> previousWindow = g_firingWindow;
        explicit Firing(QObject *target)
        {
            g_firingLevel = loopLevel();
            g_firingWindow = windowOfTarget(target);
        }
        ~Firing()
        {
            g_firingLevel = previous;
            g_firingWindow = previousWindow;
        }
    } firing(target);
    if (auto *a = qobject_cast<QAction *>(target)) {
        a->trigger();
    } else if (auto *b = qobject_cast<QAbstractButton *>(target)) {
        b->click();
    } else if (const auto [tabs, index] = tabOf(static_cast<QWidget *>(target)); tabs) {
        // Clicked as a user would, so that a form that guards its page
        // changes sees the click.
        QTabBar *bar = tabs->tabBar();
        const QPointF at = bar->tabRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
    }
}

int ScriptedPrompter::doRunModal(QDialog &dialog)
{
    Busy busy(*this);
    bool done = false;
    const auto conn = QObject::connect(&dialog, &QDialog::finished, idleContext_.get(), [&done] { done = true; });
    dialog.setResult(0);
    // Shown without a nested loop: the script answers instead of a user.
    dialog.show();
    QCoreApplication::processEvents();
    const QString name = dialog.windowTitle().isEmpty() ? dialog.objectName() : dialog.windowTitle();
    auto *input = dynamic_cast<ScriptableInput *>(&dialog);
    if (input)
        record(MessageKind::Input, -1, name, Button::Ok | Button::Cancel);
    while (!done) {
        const Answer a = take(QStringLiteral("form %1").arg(name));
        switch (a.type) {
        case Answer::Type::Pick: {
            auto *pick = dynamic_cast<ScriptablePick *>(&dialog);
            if (!pick)
                fail(ExitScriptMismatch, QStringLiteral("form %1 has no rows to pick").arg(name));
            if (!pick->selectKey(a.value))
                fail(ExitScriptMismatch, QStringLiteral("form %1 has no row with key '%2'").arg(name, a.value));
            dialog.accept();
            break;
        }
        case Answer::Type::Button:
            if (a.button == Button::Ok || a.button == Button::Yes)
                dialog.accept();
            else if (a.button == Button::Cancel || a.button == Button::No || a.button == Button::Abort)
                dialog.reject();
            else
                fail(ExitScriptMismatch, QStringLiteral("scripted answer '%1' does not fit form %2").arg(a.line, name));
            break;
        case Answer::Type::Text:
            if (!input)
                fail(ExitScriptMismatch, QStringLiteral("form %1 takes no text").arg(name));
            input->enterText(a.value);
            break;
        case Answer::Type::Do: {
            QString why;
            QObject *target = findTarget(&dialog, a.value, &why);
            if (!target)
                fail(ExitScriptMismatch, QStringLiteral("form %1: %2").arg(name, why));
            g_lastDone = a.line.trimmed();
            fire(target);
            break;
        }
        case Answer::Type::Keyboard: {
            // A form's own controls worked as a user would, as the idle
            // driver does for a window that is not modal.
            const auto [word, value] = splitLine(a.line);
            QString why;
            QElapsedTimer waited;
            waited.start();
            while (!canUseKeyboard(word, value, &why)) {
                if (waited.elapsed() > idleTimeoutMs_)
                    fail(ExitScriptMismatch, QStringLiteral("form %1: %2").arg(name, why));
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            useKeyboard(word, value);
            break;
        }
        case Answer::Type::Shows: {
            QString why;
            QElapsedTimer waited;
            waited.start();
            while (!focusShows(a.value, &why)) {
                if (waited.elapsed() > kShowsWaitMs)
                    fail(ExitScriptMismatch, QStringLiteral("form %1: %2").arg(name, why));
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            break;
        }
        case Answer::Type::Shot:
            if (const QString why = saveShot(dialog, a.value); !why.isEmpty())
                fail(ExitScriptMismatch, QStringLiteral("form %1: %2").arg(name, why));
            break;
        case Answer::Type::Escape:
            if (!showsSomething(dialog))
                fail(ExitScriptMismatch, QStringLiteral("form %1 shows nothing").arg(name));
            logFitFaults(dialog);
            dialog.reject();
            break;
        case Answer::Type::Quit: quitNow();
        default:
            fail(ExitScriptMismatch, QStringLiteral("scripted answer '%1' does not fit form %2").arg(a.line, name));
        }
        QCoreApplication::processEvents();
    }
    QObject::disconnect(conn);
    return dialog.result();
}

namespace {

QWidget *scriptScope()
{
    QWidget *scope = QApplication::activeModalWidget();
    return scope ? scope : QApplication::activeWindow();
}

// The control of that name a user can see: in the active window first, then
// in any window shown. A window closed but not yet gone may still hold a
// control of the name; it is taken only when no shown one has it, so that the
// caller can say it cannot take the focus.
QWidget *findWidget(const QString &objectName)
{
    QWidget *hidden = nullptr;
    const auto shownIn = [&](QWidget *top) -> QWidget * {
        QList<QWidget *> named = top->findChildren<QWidget *>(objectName);
        if (top->objectName() == objectName)
            named.prepend(top);
        for (QWidget *w : std::as_const(named))
            if (w->isVisible())
                return w;
        if (!hidden && !named.isEmpty())
            hidden = named.first();
        return nullptr;
    };
    if (QWidget *scope = scriptScope())
        if (QWidget *w = shownIn(scope))
            return w;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (QWidget *w = shownIn(top))
                return w;
    return hidden;
}

// The widget a user's keys would reach: the focused one, else the one the
// active window would focus.
QWidget *keyboardTarget()
{
    if (QWidget *w = QApplication::focusWidget())
        return w;
    QWidget *scope = scriptScope();
    return scope ? scope->focusWidget() : nullptr;
}

void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have moved the focus (a cell editor opened, a form closed).
    QWidget *now = keyboardTarget();
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(now ? now : target, &release);
}

// What the control with the focus shows a user: an edit's or a box's text,
// a view's current cell.
std::optional<QString> shownByFocus()
{
    QWidget *w = keyboardTarget();
    if (!w)
        return std::nullopt;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto *view = qobject_cast<QAbstractItemView *>(w))
        return view->currentIndex().data(Qt::DisplayRole).toString();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return std::nullopt;
}

// When `target` is a command of a window with an update handler: what the
// program has posted is done and the handler decides afresh, so that the
// state is the one the program keeps. False for any other target.
bool settleCommand(QObject *target)
{
    const QPointer<QAction> action = qobject_cast<QAction *>(target);
    if (!action || !commandUpdater(action->parent()))
        return false;
    // A window closed by the last line takes its hold on the commands with
    // it only once it is gone.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!action)
        return false;
    if (const std::function<void()> update = commandUpdater(action->parent()))
        update();
    return true;
}

QString windowName(const QWidget &w)
{
    if (!w.windowTitle().isEmpty())
        return w.windowTitle();
    if (!w.objectName().isEmpty())
        return w.objectName();
    return QString::fromLatin1(w.metaObject()->className());
}

bool isMdiFrame(const QWidget *w)
{
    return w && w->findChild<QMdiArea *>();
}

// The window an Esc would close: the modal dialog, else the active window
// when it is not a frame of child windows, else the active child of the
// frame, else another window of the program that is shown.
QWidget *frontWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // A box just hidden may stay the active window until the window system
    // says otherwise.
    QWidget *active = QApplication::activeWindow();
    if (active && !active->isVisible())
        active = nullptr;
    if (active && !isMdiFrame(active))
        return active;
    QList<QWidget *> frames;
    if (active)
        frames << active;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != active && isMdiFrame(top))
            frames << top;
    for (QWidget *frame : std::as_const(frames))
        for (QMdiArea *area : frame->findChildren<QMdiArea *>()) {
            if (QMdiSubWindow *child = area->activeSubWindow(); child && child->isVisible())
                return child;
            const QList<QMdiSubWindow *> children = area->subWindowList(QMdiArea::StackingOrder);
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                if ((*it)->isVisible())
                    return *it;
        }
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !isMdiFrame(top) && (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog))
            return top;
    return nullptr;
}

// `shot <file>`: the picture of `window` saved as PNG; what went wrong, or
// empty. A relative name lands in the folder the run names for pictures,
// so one script serves a test and the guide's pictures alike.
QString saveShot(QWidget &window, const QString &file)
{
    const QString dir = qEnvironmentVariable("ZARN_SHOT_DIR");
    const QString path = QDir::isAbsolutePath(file) || dir.isEmpty() ? file : QDir(dir).filePath(file);
    if (path.isEmpty())
        return QStringLiteral("'shot' names no file");
    QCoreApplication::processEvents();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!window.grab().save(path, "PNG", 0)) // the smallest file: the guide keeps them
        return QStringLiteral("the picture of '%1' cannot be saved to %2").arg(windowName(window), path);
    return {};
}

} // namespace

bool ScriptedPrompter::focusShows(const QString &expected, QString *why)
{
    const QWidget *w = keyboardTarget();
    const auto shown = shownByFocus();
    if (shown == expected)
        return true;
    const QString name = !w ? QString() : w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                       : w->objectName();
    *why = !w       ? QStringLiteral("no control has the focus to show '%1'").arg(expected)
           : !shown ? QStringLiteral("'%1' shows no text to compare with '%2'").arg(name, expected)
                    : QStringLiteral("'%1' shows '%2', not '%3'").arg(name, *shown, expected);
    return false;
}

bool ScriptedPrompter::canUseKeyboard(const QString &word, const QString &value, QString *why)
{
    if (word == QLatin1String("focus")) {
        QWidget *w = findWidget(value.trimmed());
        if (!w) {
            *why = QStringLiteral("no control named '%1'").arg(value.trimmed());
            return false;
        }
        if (!w->isEnabled() || !w->isVisible()) {
            *why = QStringLiteral("'%1' cannot take the focus").arg(value.trimmed());
            return false;
        }
        // Focus given to an inactive window is not noticed by its controls:
        // wait until the window (say, after a closed dialog) is active again.
        if (!w->isActiveWindow()) {
            w->window()->activateWindow();
            *why = QStringLiteral("the window of '%1' does not become active").arg(value.trimmed());
            return false;
        }
        return true;
    }
    if (word == QLatin1String("key") && QKeySequence(value.trimmed()).isEmpty()) {
        *why = QStringLiteral("no key named '%1'").arg(value.trimmed());
        return false;
    }
    // As for focus: keys go to the active window, which a closed dialog may
    // have left without one for a moment.
    if (!QApplication::activeWindow()) {
        if (QWidget *owner = dialogOwner())
            owner->activateWindow();
        *why = QStringLiteral("no window is active for '%1 %2'").arg(word, value);
        return false;
    }
    if (!keyboardTarget()) {
        *why = QStringLiteral("no control has the focus for '%1 %2'").arg(word, value);
        return false;
    }
    if (word == QLatin1String("cell") || word == QLatin1String("dblclick")) {
        QAbstractItemView *view = gridOfFocus(keyboardTarget());
        if (!view) {
            *why = QStringLiteral("no grid has the focus for '%1 %2'").arg(word, value).trimmed();
            return false;
        }
        if (word == QLatin1String("cell"))
            return scriptedCell(*view, value, why).isValid();
        if (!view->currentIndex().isValid()) {
            *why = QStringLiteral("the grid has no current cell to double-click");
            return false;
        }
    }
    return true;
}

void ScriptedPrompter::useKeyboard(const QString &word, const QString &value)
{
    if (word == QLatin1String("focus")) {
        QWidget *w = findWidget(value.trimmed());
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (word == QLatin1String("cell")) {
        QAbstractItemView *view = gridOfFocus(keyboardTarget());
        QString why;
        view->setFocus(Qt::OtherFocusReason);
        const QModelIndex cell = scriptedCell(*view, value, &why);
        goToCell(*view, cell.row(), cell.column());
        return;
    }
    if (word == QLatin1String("dblclick")) {
        doubleClickCurrentCell(*gridOfFocus(keyboardTarget()));
        return;
    }
    if (word == QLatin1String("key")) {
        const QKeyCombination k = QKeySequence(value.trimmed())[0];
        sendKey(keyboardTarget(), k.key(), k.keyboardModifiers(), QString());
        return;
    }
    // Typed one key at a time, as the first key may open a cell's editor.
    for (const QChar c : value)
        if (QWidget *target = keyboardTarget())
            sendKey(target, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

void ScriptedPrompter::startIdleDriver()
{
    if (idleRunning_)
        return;
    idleRunning_ = true;
    // A program whose event loop ends with lines of its script still to
    // come ended by itself: a silent end, not the run the script asked for.
    if (QCoreApplication *app = QCoreApplication::instance(); app && mode_ == FailureMode::ExitProgram)
        QObject::connect(app, &QCoreApplication::aboutToQuit, idleContext_.get(), [this] {
            if (remaining() == 0)
                return;
            int n = next_;
            while (isSkipped(lines_.at(n)))
                ++n;
            fail(ExitScriptMismatch, QStringLiteral("the program ended before its script, after '%1'; next line '%2'")
                                         .arg(g_lastDone, lines_.at(n).trimmed()));
        });
    scheduleIdle(0);
}

void ScriptedPrompter::scheduleIdle(int ms)
{
    QTimer::singleShot(ms, idleContext_.get(), [this] { idleStep(); });
}

void ScriptedPrompter::idleStep()
{
    if (!idleRunning_)
        return;
    if (busy_ > 0) {
        scheduleIdle(20);
        return;
    }
    while (next_ < lines_.size() && isSkipped(lines_.at(next_)))
        ++next_;
    if (idleWaitLine_ != next_) {
        idleWaitLine_ = next_;
        idleWaitStart_ = QDateTime::currentMSecsSinceEpoch();
    }
    const qint64 waited = QDateTime::currentMSecsSinceEpoch() - idleWaitStart_;
    if (next_ >= lines_.size()) {
        // A last action may be ending the program by itself: give its loop
        // a moment to return before calling the script short.
        if (waited < 250) {
            scheduleIdle(50);
            return;
        }
        fail(ExitScriptRanOut, QStringLiteral("the program is idle and the script has no more lines"));
    }
    const bool overdue = waited > idleTimeoutMs_;
    const QString line = lines_.at(next_);
    const auto [word, value] = splitLine(line);
    // What the line needs is not there yet: look again shortly, until the
    // wait is over.
    const auto notYet = [&](const QString &why) {
        if (overdue)
            fail(ExitScriptMismatch, why);
        scheduleIdle(50);
    };

    // Lines that act on the program as a whole wait for a command still
    // running; a picture too, so that it shows what the command leaves in
    // front, not a please-wait box on the way.
    if (midCommand() && (word == QLatin1String("quit") || word == QLatin1String("esc") ||
                         word == QLatin1String("off") || word == QLatin1String("shot") ||
                         word == QLatin1String("mark"))) {
        scheduleIdle(20);
        return;
    }
    if (word == QLatin1String("quit")) {
        ++next_;
        idleRunning_ = false;
        QCoreApplication::exit(0);
        return;
    }
    if (isKeyboardWord(word)) {
        QString why;
        if (!canUseKeyboard(word, value, &why))
            return notYet(why);
        ++next_;
        // A key may open a form that runs its own loop; it is driven too. A
        // timer, not a posted call, so that what the key posted (an
        // editor's queued commit) is done before the next line.
        scheduleIdle(20);
        useKeyboard(word, value);
        return;
    }
    if (word == QLatin1String("shows")) {
        // Once the program is idle what it shows is settled but for a queued
        // refocus: a moment's wait, not the long one for an action.
        QString why;
        if (!focusShows(value, &why)) {
            if (waited > kShowsWaitMs)
                fail(ExitScriptMismatch, why);
            scheduleIdle(20);
            return;
        }
        ++next_;
        scheduleIdle(0);
        return;
    }
    if (word == QLatin1String("esc")) {
        QWidget *front = frontWindow();
        if (!front)
            return notYet(QStringLiteral("no window in front for 'esc'"));
        const QWidget *shown = front;
        if (auto *child = qobject_cast<QMdiSubWindow *>(front))
            shown = child->widget();
        if (!shown || !showsSomething(*shown))
            fail(ExitScriptMismatch, QStringLiteral("the window '%1' shows nothing").arg(windowName(*front)));
        logFitFaults(*front);
        // The frame of child windows once, when its first child is closed.
        static QSet<const QWidget *> framesWalked;
        if (QWidget *frame = front->window(); frame != front && !framesWalked.contains(frame)) {
            framesWalked.insert(frame);
            logFitFaults(*frame);
        }
        ++next_;
        scheduleIdle(0);
        front->close();
        return;
    }
    if (word == QLatin1String("mark")) {
        ++next_;
        writeScriptMark(value);
        scheduleIdle(0);
        return;
    }
    if (word == QLatin1String("shot")) {
        QWidget *front = frontWindow();
        if (!front)
            return notYet(QStringLiteral("no window in front for 'shot'"));
        if (const QString why = saveShot(*front, value.trimmed()); !why.isEmpty())
            fail(ExitScriptMismatch, why);
        ++next_;
        scheduleIdle(0);
        return;
    }
    if (word == QLatin1String("off")) {
        const QString name = value.trimmed();
        QString why;
        QObject *off = nullptr;
        QObject *target = findTargetIn(scriptScope(), name, &why, &off);
        if (!target && !off)
            fail(ExitScriptMismatch, why);
        if (settleCommand(target ? target : off))
            target = findTarget(scriptScope(), name, &why);
        if (target)
            fail(ExitScriptMismatch, QStringLiteral("'%1' is on").arg(name));
        ++next_;
        scheduleIdle(0);
        return;
    }
    // Anything else is an answer for a question the program has not asked yet.
    if (word != QLatin1String("do"))
        return notYet(QStringLiteral("the program is idle but the script answers '%1'").arg(line));

    QString why;
    QObject *off = nullptr;
    // The window may still be opening, or the action waiting for its update.
    QObject *target = findTargetIn(scriptScope(), value.trimmed(), &why, &off);
    // A command the main window holds off stays off however long the
    // script waits: the run ends at once, as it does inside a form.
    if (!target && off && !QApplication::activeModalWidget() && !midCommand() && settleCommand(off)) {
        target = findTarget(scriptScope(), value.trimmed(), &why);
        if (!target)
            fail(ExitScriptMismatch, why);
    }
    if (!target)
        return notYet(why);
    if (midCommand() && commandUpdater(target->parent())) {
        scheduleIdle(20);
        return;
    }
    if (midCommand() && windowOfTarget(target) == g_firingWindow)
        return notYet(QStringLiteral("'%1' waits for '%2' of its window to end").arg(line.trimmed(), g_lastDone));
    ++next_;
    // Scheduled first, so that a form the action runs in its own loop is
    // still driven.
    scheduleIdle(0);
    g_lastDone = line.trimmed();
    fire(target);
}

} // namespace zarn::ui
