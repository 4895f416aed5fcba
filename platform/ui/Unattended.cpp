#include "zarn/ui/Unattended.h"

#include <QHash>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace zarn::ui {

namespace {

QHash<const QObject *, std::function<void()>> &updaters()
{
    static QHash<const QObject *, std::function<void()>> u;
    return u;
}

} // namespace

void registerCommandWindow(QWidget &window, std::function<void()> updateCommands)
{
    const QObject *key = &window;
    if (!updaters().contains(key))
        QObject::connect(&window, &QObject::destroyed, [key] { updaters().remove(key); });
    updaters().insert(key, std::move(updateCommands));
}

std::function<void()> commandUpdater(const QObject *window)
{
    return updaters().value(window);
}

bool showsSomething(const QWidget &window)
{
    // The frames that only hold other controls, and the parts of a frame.
    static const char *const bare[] = {"QWidget",     "QFrame",     "QStackedWidget", "QSplitter",
                                       "QSplitterHandle", "QScrollArea", "QScrollBar", "QSizeGrip",
                                       "QRubberBand", "QFocusFrame", "QMdiArea"};
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(&window))
            continue;
        const char *cls = w->metaObject()->className();
        if (std::any_of(std::begin(bare), std::end(bare), [cls](const char *b) { return qstrcmp(cls, b) == 0; }))
            continue;
        if (auto *label = qobject_cast<const QLabel *>(w);
            label && label->text().trimmed().isEmpty() && label->pixmap().isNull() && !label->movie())
            continue;
        return true;
    }
    return false;
}

} // namespace zarn::ui
