#pragma once
// What a user can read of a window, checked the way the user meets it: the
// name a screen reader announces for each control, the access keys of the
// menus, and whether a stored text fits the control that shows it.

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <string>

namespace zarn::test {

// Whether `w` shows when `root` does; pages a stacked widget (a tab page)
// keeps aside count as shown, as the user reaches them with one click.
inline bool shownWithin(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w; p && p != root; p = p->parentWidget())
        if (p->isHidden() && !qobject_cast<const QStackedWidget *>(p->parentWidget()))
            return false;
    return true;
}

// "QLineEdit dbedPeriod": how a finding names the widget.
inline QString widgetLabel(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// The name a screen reader announces for `w` (its accessible name, else its
// text, else its buddy label's text).
inline QString announcedName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// Every control `root` shows (itself included) that a screen reader would
// announce without a name, and every label inside a group box that shows no
// text (it is read out under the group's name); empty when all are named.
// Parts of a control (a combo box's edit, a view's scroll bars and header)
// count as the control.
inline QStringList unnamedControls(QWidget *root)
{
    QStringList found;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *w : all) {
        if ((w != root && w->isWindow()) || !shownWithin(w, root))
            continue;
        bool part = false;
        for (QWidget *p = w->parentWidget(); p && !part; p = p->parentWidget())
            part = qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QTabBar *>(p)
                   || qobject_cast<QAbstractItemView *>(p);
        if (part || qobject_cast<QScrollBar *>(w) || qobject_cast<QHeaderView *>(w))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const bool empty = label->text().trimmed().isEmpty() && label->pixmap().isNull()
                               && label->accessibleName().isEmpty();
            if (empty && qobject_cast<QGroupBox *>(label->parentWidget()))
                found << widgetLabel(w) + QStringLiteral(" (an empty line in group \"")
                             + static_cast<QGroupBox *>(label->parentWidget())->title() + QStringLiteral("\")");
            continue;
        }
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                             || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                             || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)
                             || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractSlider *>(w);
        if (control && announcedName(w).isEmpty())
            found << widgetLabel(w);
    }
    return found;
}

// Findings as one line for a test's message: "" when there are none.
inline std::string listed(const QStringList &findings)
{
    return findings.join(QStringLiteral("; ")).toStdString();
}

// Items of the menus (and their submenus) whose caption has no '&' access
// key, as "menu bar > System > Message History".
inline QStringList itemsWithoutAccessKey(const QList<QAction *> &actions, const QString &where)
{
    QStringList found;
    for (QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString text = a->text();
        const QString path = where + QStringLiteral(" > ") + QString(text).remove(QLatin1Char('&'));
        bool keyed = false;
        for (int i = 0; i + 1 < text.size() && !keyed; ++i)
            if (text.at(i) == QLatin1Char('&')) {
                if (text.at(i + 1) == QLatin1Char('&'))
                    ++i;
                else
                    keyed = true;
            }
        if (!keyed)
            found << path;
        if (a->menu())
            found << itemsWithoutAccessKey(a->menu()->actions(), path);
    }
    return found;
}

inline QStringList itemsWithoutAccessKey(const QMenuBar &bar)
{
    return itemsWithoutAccessKey(bar.actions(), QStringLiteral("menu bar"));
}

// The width in which `edit` draws its text: its contents less the margin
// the line edit keeps each side of the text.
inline int textAreaWidth(const QLineEdit &edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect text = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins tm = edit.textMargins();
    return text.width() - tm.left() - tm.right() - 4;
}

// Of the trimmed texts the one-column `sql` answers, the one widest in
// `fm`: what a control must show whole.
inline QString widestValue(const db::ConnectionPtr &con, const QString &sql, const QFontMetrics &fm,
                           const db::Params &params = {})
{
    db::Query q(con, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QString widest;
    for (; !q.eof(); q.next()) {
        const QString v = q.fields().front()->asString().trimmed();
        if (fm.horizontalAdvance(v) > fm.horizontalAdvance(widest))
            widest = v;
    }
    return widest;
}

} // namespace zarn::test
