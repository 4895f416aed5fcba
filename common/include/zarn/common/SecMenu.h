#pragma once
// Menu security: each rights-controlled command (a QAction, or a button)
// carries its menu number in the property "menuNumber"; the user's security
// groups (LEVELS) are granted menu numbers per module code (LISTS). Items
// numbered above zero are usable only when granted; items numbered 0 or -1,
// and items without a number, are not controlled (a sub-item without a number
// of its own follows its numbered parent menu).
//
// A denied item stays disabled even when an update handler enables it later,
// so that commands enabled on idle cannot slip past the rights.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>

namespace zarn::db {
class Connection;
}

namespace zarn {

inline constexpr const char *kMenuNumberProperty = "menuNumber";

// Gives an action or a button its menu number; for a QMenu, its menu action.
void SetMenuNumber(QObject *item, int menuNumber);
// The item's menu number; 0 when it has none.
int MenuNumber(const QObject *item);

// The menu numbers granted to the user's groups for a module code, user
// names compared without regard to case. Values reach the query as
// parameters. Raises the database's error when the query fails.
QList<int> UserMenuRights(db::Connection &con, const QString &module, const QString &userName);
// The same, asked only about `menus`: read along the menu number's index, so
// its cost follows the rights asked, not every right of every group.
QList<int> UserMenuRightsAmong(db::Connection &con, const QString &module, const QString &userName,
                               const QList<int> &menus);

class TKvoSecMenu : public QObject {
    Q_OBJECT
public:
    // `menuRoot` holds the secured items: its child actions and widgets, and
    // the actions added to any of its widgets. The component is its child.
    explicit TKvoSecMenu(QObject *menuRoot);
    ~TKvoSecMenu() override;

    void setConnection(std::shared_ptr<db::Connection> con) { con_ = std::move(con); }
    void setModule(const QString &module) { module_ = module.trimmed().toUpper(); }
    const QString &module() const { return module_; }

    // Back to the state before any right was applied: every numbered item
    // disabled, nothing granted.
    void ReApplySecruity();
    // Grants one menu number: its items become usable.
    void CanAccessTag(int menuNumber);
    // ReApplySecruity, then CanAccessTag for every number the user holds in
    // this module (none without a connection). A failing query leaves every
    // numbered item disabled and is raised.
    void ApplyRights(const QString &userName);

    bool IsGranted(int menuNumber) const { return granted_.contains(menuNumber); }
    // Whether the item may be used as far as rights go.
    bool IsAllowed(const QObject *item) const;
    const QSet<int> &GrantedNumbers() const { return granted_; }

signals:
    void rightsApplied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void actionEnabledChanged(bool enabled);
    void itemDestroyed(QObject *item);

private:
    QList<QObject *> securedItems() const;
    void deny(QObject *item);

    QPointer<QObject> root_;
    std::shared_ptr<db::Connection> con_;
    QString module_;
    QSet<int> granted_;
    QSet<QObject *> denied_;
};

} // namespace zarn
