/*
 * Keeps window positions and toolbar visibility in the INI file and works out starting sizes for a
 * main window. A position is stored as text under a key made of program and form id; loading
 * parses it, tests it against a desktop rectangle and only then applies it. The short overloads
 * supply the shared INI file and the program's key name and leave the work to the longer ones. The
 * sizing arithmetic works on plain rectangles, apart from the widgets.
 */
#include "zarn/base/WindowState.h"

#include "zarn/base/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace zarn {

namespace {

std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QScreen *screenOf(QWidget *form)
{
    QScreen *s = form ? form->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QRect desktopFor(QWidget *form)
{
    // An embedded form's geometry is relative to its parent, so it is measured against the
    // parent's contents and not the screen.
    if (form && !form->isWindow() && form->parentWidget())
        return form->parentWidget()->contentsRect();
    QScreen *s = screenOf(form);
    // The virtual geometry spans the screens that make up one desktop, so a form left on a second
    // monitor still counts as visible.
    return s ? s->virtualGeometry() : QRect();
}

} // namespace

std::optional<FormPosition> ParseFormPosition(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 4 && parts.size() != 5)
        return std::nullopt;
    // The state defaults to 1, so "10,20,300,200" loads as a normal window. One part that is not a
    // number rejects the whole value.
    int v[5] = {0, 0, 0, 0, 1};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        auto n = number(parts[i]);
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    return FormPosition{QRect(v[0], v[1], v[2], v[3]), v[4]};
}

QString FormatFormPosition(const FormPosition &p)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(p.rect.left())
        .arg(p.rect.top())
        .arg(p.rect.width())
        .arg(p.rect.height())
        .arg(p.state);
}

QString FormPositionKey(const QString &program, const QString &formId)
{
    return program + QLatin1Char('.') + formId;
}

bool PositionOnDesktop(const QRect &rect, const QRect &desktop)
{
    // With no usable desktop rectangle there is nothing to test against, and the position is
    // accepted.
    if (!desktop.isValid())
        return true;
    // Edges are taken as left + width because QRect::right() is one less. On a desktop from 0 and
    // 1920 wide, a left of 1919 passes and 1920 fails.
    if (rect.left() >= desktop.left() + desktop.width() || rect.top() >= desktop.top() + desktop.height())
        return false;
    // Wholly off to the left or above: as unusable as beyond the right.
    if (rect.left() + rect.width() <= desktop.left() || rect.top() + rect.height() <= desktop.top())
        return false;
    return true;
}

bool LoadFormPosition(QWidget *form, const QString &formId, const IniFile &ini, const QString &program,
                      const QRect &desktop)
{
    if (!form)
        return false;
    const QString value = ini.readString(kIniWindows, FormPositionKey(program, formId));
    if (value.isEmpty())
        return false;
    const auto pos = ParseFormPosition(value);
    if (!pos || !PositionOnDesktop(pos->rect, desktop))
        return false;
    form->setGeometry(pos->rect);
    // Only the maximised state is put back; a form saved minimised (2) opens at its stored
    // rectangle.
    if (pos->state == 3)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return true;
}

bool LoadFormPosition(QWidget *form, const QString &formId)
{
    return LoadFormPosition(form, formId, ZarnIni(), ProgramKeyName(), desktopFor(form));
}

bool SaveFormPosition(QWidget *form, const QString &formId, IniFile ini, const QString &program)
{
    if (!form)
        return false;
    FormPosition p;
    p.state = form->isMaximized() ? 3 : form->isMinimized() ? 2 : 1;
    p.rect = form->geometry();
    // A maximised or minimised window stores the rectangle it would return to, so that its
    // ordinary size is not lost.
    if (form->isWindow() && p.state != 1 && form->normalGeometry().isValid())
        p.rect = form->normalGeometry();
    if (!p.rect.isValid())
        return false;
    return ini.writeString(kIniWindows, FormPositionKey(program, formId), FormatFormPosition(p));
}

bool SaveFormPosition(QWidget *form, const QString &formId)
{
    return SaveFormPosition(form, formId, ZarnIni(), ProgramKeyName());
}

bool LoadToolbarState(const IniFile &ini, const QString &program)
{
    // An unreadable file gives false here, before the true passed below can come into play.
    if (ini.state() == IniFile::State::Unreadable)
        return false;
    return ini.readBool(kIniToolbar, program, true);
}

bool LoadToolbarState()
{
    return LoadToolbarState(ZarnIni(), ProgramKeyName());
}

bool SaveToolbarState(bool visible, IniFile ini, const QString &program)
{
    return ini.writeBool(kIniToolbar, program, visible);
}

bool SaveToolbarState(QWidget *, bool visible)
{
    return SaveToolbarState(visible, ZarnIni(), ProgramKeyName());
}

FittedWindow FitMainWindowToDesktop(const QRect &screen, const QRect &available)
{
    const QRect avail = available.isValid() ? available : screen;
    const int leftMargin = qMax(0, avail.left() - screen.left());
    const int topMargin = qMax(0, avail.top() - screen.top());
    const int rightMargin = qMax(0, (screen.left() + screen.width()) - (avail.left() + avail.width()));
    const int bottomMargin = qMax(0, (screen.top() + screen.height()) - (avail.top() + avail.height()));

    FittedWindow fit;
    // The margins are what the desktop's bars take, plus 10 pixels on each side. A 1920 x 1080
    // screen with a 40 pixel bar at the bottom gives 1900 x 1020, placed at 10,10.
    int w = screen.width() - leftMargin - rightMargin - 20;
    int h = screen.height() - topMargin - bottomMargin - 20;
    if (screen.width() > 659) {
        w = qMax(w, 640);
        h = qMax(h, 480);
    } else {
        fit.maximise = true;
    }
    fit.rect = QRect(screen.left() + leftMargin + 10, screen.top() + topMargin + 10, w, h);
    return fit;
}

void SizeMainFormToDesktop(QWidget *form)
{
    // screenOf accepts a null form, so the test for one can come after it.
    QScreen *s = screenOf(form);
    if (!form || !s)
        return;
    const FittedWindow fit = FitMainWindowToDesktop(s->geometry(), s->availableGeometry());
    form->setGeometry(fit.rect);
    if (fit.maximise)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
}

QRect StartSizeRect(const QRect &workArea, int size, const QSize &current)
{
    static const QSize sizes[] = {{640, 480}, {800, 600}, {1024, 768}};
    QSize s = current;
    // A size outside 0 to 2 keeps the current size. Otherwise each side is limited separately:
    // size 1 in an 800 x 560 work area gives 800 x 560.
    if (size >= 0 && size <= 2)
        s = sizes[size].boundedTo(workArea.size());
    return QRect(workArea.topLeft(), s);
}

void SetStartSize(QWidget *form, int size)
{
    QScreen *s = screenOf(form);
    if (!form || !s)
        return;
    form->setGeometry(StartSizeRect(s->availableGeometry(), size, form->size()));
}

} // namespace zarn
