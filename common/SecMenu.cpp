/*
 * Keeps actions and widgets that carry a menu number disabled unless the user holds the right to
 * that number. ApplyRights first denies the numbered items under the root, then reads the user's
 * rights from the database and grants them one by one. Denied items stay watched, actions by
 * signal and widgets by event filter, so that other code enabling one has it disabled again.
 * denied_ holds the items to keep off and granted_ the numbers allowed.
 */
#include "zarn/common/SecMenu.h"

#include "zarn/db/Query.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace zarn {

namespace {

void setItemEnabled(QObject *item, bool enabled)
{
    if (auto *action = qobject_cast<QAction *>(item))
        action->setEnabled(enabled);
    else if (auto *widget = qobject_cast<QWidget *>(item))
        widget->setEnabled(enabled);
}

// An EnabledChange event does not say which way the state went, so eventFilter asks here and
// reacts only when the item was turned on.
bool explicitlyEnabled(const QObject *item)
{
    if (auto *action = qobject_cast<const QAction *>(item))
        return action->isEnabled();
    if (auto *widget = qobject_cast<const QWidget *>(item))
        return !widget->testAttribute(Qt::WA_Disabled);
    return false;
}

} // namespace

void SetMenuNumber(QObject *item, int menuNumber)
{
    // A submenu's entry is greyed out through its action, so the number is put on that action and
    // not on the QMenu.
    if (auto *menu = qobject_cast<QMenu *>(item))
        item = menu->menuAction();
    if (item)
        item->setProperty(kMenuNumberProperty, menuNumber);
}

int MenuNumber(const QObject *item)
{
    return item ? item->property(kMenuNumberProperty).toInt() : 0;
}

namespace {

// The held rights among `menus`, or every held right when `menus` is null.
QList<int> heldRights(db::Connection &con, const QString &module, const QString &userName, const QList<int> *menus)
{
    db::Query q(con.shared_from_this());
    QStringList sql{QStringLiteral("SELECT DISTINCT L.MENU"),
                    QStringLiteral("FROM LEVELS V INNER JOIN LISTS L ON V.\"GROUP\" = L.\"GROUP\""),
                    QStringLiteral("WHERE UPPER(L.MODULE) = :Module"),
                    QStringLiteral("AND UPPER(V.USERNAME) = UPPER(:UserName)")};
    if (menus) {
        // An empty list asks about no menus, so the answer is empty without a query; a null
        // pointer instead leaves the filter out and asks for every right.
        if (menus->isEmpty())
            return {};
        QStringList places;
        // One named parameter is made per menu, so two menus give "AND L.MENU IN (:Menu0,
        // :Menu1)"; the loop further down must bind the same names.
        for (int i = 0; i < menus->size(); ++i)
            places << QStringLiteral(":Menu%1").arg(i);
        sql << QStringLiteral("AND L.MENU IN (%1)").arg(places.join(QStringLiteral(", ")));
    }
    q.setSql(sql);
    q.setParam(QStringLiteral("Module"), module.trimmed().toUpper());
    q.setParam(QStringLiteral("UserName"), userName);
    if (menus)
        for (int i = 0; i < menus->size(); ++i)
            q.setParam(QStringLiteral("Menu%1").arg(i), menus->at(i));
    q.open();
    QList<int> out;
    for (; !q.eof(); q.next())
        out.append(q[QStringLiteral("MENU")].asInteger());
    q.close();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

QList<int> UserMenuRights(db::Connection &con, const QString &module, const QString &userName)
{
    return heldRights(con, module, userName, nullptr);
}

QList<int> UserMenuRightsAmong(db::Connection &con, const QString &module, const QString &userName,
                               const QList<int> &menus)
{
    return heldRights(con, module, userName, &menus);
}

TKvoSecMenu::TKvoSecMenu(QObject *menuRoot)
    : QObject(menuRoot), root_(menuRoot)
{
    setObjectName(QStringLiteral("SecMenu"));
}

TKvoSecMenu::~TKvoSecMenu() = default;

QList<QObject *> TKvoSecMenu::securedItems() const
{
    QList<QObject *> found;
    if (!root_)
        return found;
    QList<QWidget *> widgets = root_->findChildren<QWidget *>();
    if (auto *w = qobject_cast<QWidget *>(root_.data()))
        widgets.prepend(w);
    for (QAction *a : root_->findChildren<QAction *>())
        found.append(a);
    for (QWidget *w : widgets) {
        found.append(w);
        // A widget can show actions owned by an object outside the root, which findChildren
        // misses. Others are found twice, hence the `seen` set below.
        for (QAction *a : w->actions())
            found.append(a);
    }
    QList<QObject *> out;
    QSet<QObject *> seen;
    for (QObject *o : found)
        if (MenuNumber(o) > 0 && !seen.contains(o)) {
            seen.insert(o);
            out.append(o);
        }
    return out;
}

void TKvoSecMenu::deny(QObject *item)
{
    denied_.insert(item);
    // Unique connections let deny run again on the same item, as each ReApplySecruity does,
    // without stacking up handlers.
    connect(item, &QObject::destroyed, this, &TKvoSecMenu::itemDestroyed, Qt::UniqueConnection);
    if (auto *action = qobject_cast<QAction *>(item))
        connect(action, &QAction::enabledChanged, this, &TKvoSecMenu::actionEnabledChanged, Qt::UniqueConnection);
    else
        item->installEventFilter(this); // installing twice keeps one filter
    setItemEnabled(item, false);
}

void TKvoSecMenu::ReApplySecruity()
{
    // Grants from an earlier user must go first, since IsAllowed answers from this set.
    granted_.clear();
    for (QObject *item : securedItems())
        deny(item);
}

void TKvoSecMenu::CanAccessTag(int menuNumber)
{
    if (menuNumber <= 0)
        return;
    granted_.insert(menuNumber);
    for (QObject *item : securedItems())
        if (MenuNumber(item) == menuNumber) {
            // The item leaves denied_ before it is enabled; otherwise the signal handler or event
            // filter would disable it again at once.
            denied_.remove(item);
            setItemEnabled(item, true);
        }
}

void TKvoSecMenu::ApplyRights(const QString &userName)
{
    // Denying comes before the query, so without a connection, or if the query throws, the
    // numbered items stay disabled.
    ReApplySecruity();
    if (con_)
        for (int menu : UserMenuRights(*con_, module_, userName))
            CanAccessTag(menu);
    emit rightsApplied();
}

bool TKvoSecMenu::IsAllowed(const QObject *item) const
{
    const int number = MenuNumber(item);
    // Items without a number are not secured and count as allowed.
    return number <= 0 || granted_.contains(number);
}

void TKvoSecMenu::actionEnabledChanged(bool enabled)
{
    auto *action = qobject_cast<QAction *>(sender());
    // Disabling emits the signal once more, but with `enabled` false, so this does not loop.
    if (enabled && action && denied_.contains(action))
        action->setEnabled(false);
}

void TKvoSecMenu::itemDestroyed(QObject *item)
{
    // By the time `destroyed` is emitted the derived parts are gone, so the pointer serves only as
    // a key. Removing it keeps a later object at the same address from being taken for denied.
    denied_.remove(item);
}

bool TKvoSecMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && denied_.contains(watched) && explicitlyEnabled(watched))
        setItemEnabled(watched, false);
    return QObject::eventFilter(watched, event);
}

} // namespace zarn
