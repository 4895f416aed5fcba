/*
 * Helpers for driving and observing windows from a script: a table of command updaters keyed by
 * window, marks appended to log files, a test for visible content, and access to grid cells. For a
 * cell, gridOfFocus finds the view, scriptedCell turns text into an index, and
 * doubleClickCurrentCell clicks whatever cell is current, so the caller must make the index
 * current in between. The updater table is shared by the whole program and has no lock.
 */
#include "zarn/ui/Unattended.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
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
    // The pointer serves only as a key and is not dereferenced later, because the window is
    // already being destroyed when the lambda runs. Registering the same window again replaces its
    // updater without a second connection.
    const QObject *key = &window;
    if (!updaters().contains(key))
        QObject::connect(&window, &QObject::destroyed, [key] { updaters().remove(key); });
    updaters().insert(key, std::move(updateCommands));
}

std::function<void()> commandUpdater(const QObject *window)
{
    // An unknown window gives an empty function, which the caller must test for, since calling it
    // throws.
    return updaters().value(window);
}

void writeScriptMark(const QString &text)
{
    for (const char *log : {"ZARN_FIT_LOG", "ZARN_PRINT_FIT_LOG"}) {
        const QString file = qEnvironmentVariable(log);
        if (file.isEmpty())
            continue;
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            f.write((QStringLiteral("mark\t") + text + QLatin1Char('\n')).toUtf8());
    }
}

bool showsSomething(const QWidget &window)
{
    // The frames that only hold other controls, and the parts of a frame.
    static const char *const bare[] = {"QWidget",     "QFrame",     "QStackedWidget", "QSplitter",
                                       "QSplitterHandle", "QScrollArea", "QScrollBar", "QSizeGrip",
                                       "QRubberBand", "QFocusFrame", "QMdiArea"};
    // The search is recursive, so skipping a container still leaves its contents to be checked.
    // isVisibleTo also works while the window itself is not shown yet.
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(&window))
            continue;
        // The exact class name is compared, so a QFrame subclass with its own Q_OBJECT counts as
        // content, while one without it reports its base's name and is skipped.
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

QAbstractItemView *gridOfFocus(QWidget *focus)
{
    // Focus often sits on a view's viewport or cell editor, hence the climb. It ends at the
    // window, so a dialog opened over a grid does not find that grid.
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view;
        else if (w->isWindow())
            break;
    return nullptr;
}

QModelIndex scriptedCell(QAbstractItemView &view, const QString &value, QString *why)
{
    QAbstractItemModel *model = view.model();
    const QString words = value.trimmed();
    const qsizetype gap = words.indexOf(QLatin1Char(' '));
    bool isRow = false;
    // Only the first space splits: "3 Unit Price" gives row index 2 and the column name "Unit
    // Price".
    const int row = words.left(gap).toInt(&isRow) - 1;
    const QString columnName = gap < 0 ? QString() : words.mid(gap + 1).trimmed();
    if (!model || !isRow || row < 0 || columnName.isEmpty()) {
        *why = QStringLiteral("'cell %1' names no row and column").arg(words);
        return {};
    }
    // A model that loads lazily counts only the rows fetched so far, so batches are fetched until
    // the row exists or the model has no more.
    while (row >= model->rowCount() && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    if (row >= model->rowCount()) {
        *why = QStringLiteral("the grid has %1 rows, not %2").arg(model->rowCount()).arg(row + 1);
        return {};
    }
    bool isNumber = false;
    // A number is a position counted from 1, so "2" gives index 1. Other text converts to 0,
    // leaving -1, which the title search below reads as not found yet.
    int column = columnName.toInt(&isNumber) - 1;
    if (!isNumber)
        for (int c = 0; c < model->columnCount() && column < 0; ++c) {
            QString title = model->headerData(c, Qt::Horizontal).toString();
            title.remove(QLatin1Char('&'));
            if (title.trimmed().compare(columnName, Qt::CaseInsensitive) == 0)
                column = c;
        }
    if (column < 0 || column >= model->columnCount()) {
        *why = QStringLiteral("the grid has no column '%1'").arg(columnName);
        return {};
    }
    return model->index(row, column);
}

void doubleClickCurrentCell(QAbstractItemView &view)
{
    // visualRect answers in viewport coordinates, which is why the events go to the viewport and
    // not to the view.
    const QPoint at = view.visualRect(view.currentIndex()).center();
    const QPoint global = view.viewport()->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &e);
    };
    // This is the order in which Qt delivers a real double-click. Each send is synchronous, so a
    // modal dialog opened by a handler holds this function until it closes.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

} // namespace zarn::ui
