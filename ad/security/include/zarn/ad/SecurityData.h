#pragma once
// Users, security groups and their rights as the Administration program keeps
// them, without windows: every change is one unit of work with its values
// bound, and what a change was decided on is read again inside the unit that
// writes it (the row it changes is locked first), so that two administrators
// at work at once never leave half of either's change, nor duplicate rows.
//
// Passwords are never kept or shown in clear: a new or reset user gets a
// random one-time password, stored as its hash, that the caller shows once;
// the user's next log-on must choose a new one (NAMES.MustChange).
//
// Who may change whom is decided here, not in the windows, for the user of
// the session (CurrentModuleUser, the log-on ticket's user) with his groups
// read inside the unit: only a member of group 0 moves users into or out of
// group 0, changes, marks or resets a member of group 0, or gives level 9;
// nobody changes his own groups, his own level or the rights of a group he
// belongs to. Each refusal is an EZarnException naming why.

#include "zarn/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zarn::ad {

// The administrators' group: it cannot be deleted, keeps at least one
// member, the launcher's Administration right and the Security menu.
inline constexpr qint64 kAdminGroup = 0;

// One user as the user editor shows it.
struct UserRow {
    QString userName;
    QString level;
    QString displayName;
    QString entity; // empty: none
    bool inactive = false;
    bool operator==(const UserRow &) const = default;
};

// How the users are listed: find by user name (0) or name (1); order by
// user name (0), name (1) or level (2).
struct UserListChoice {
    int findBy = 1;
    int orderBy = 1;
    bool descending = false;
    bool inactive = false; // inactive users listed too
    QString find;
};

class TUserAdmin {
public:
    explicit TUserAdmin(db::ConnectionPtr con);

    // The list query (USERNAME, ACLEVEL, DISPLAYNM, InActive, SORTFLD); the
    // user named ADMIN, in any case, is never in it. The find text is bound.
    static QStringList ListSql(const UserListChoice &choice, db::Params &params);

    // The stored user; none when there is no such user.
    std::optional<UserRow> Read(const QString &userName) const;
    // Refuses a row that cannot be posted: 6009 listing a blank user name
    // (107) or level (109); 6004 (107) when another user has the name in any
    // case. `original` is the stored name of the row being edited (empty for
    // a new one).
    void Check(const UserRow &row, const QString &original) const;
    // A new user: level as given (19483 for level 9 unless the session's user
    // is in group 0), a one-time password. Answers the password (to be shown
    // once).
    QString Add(const UserRow &row);
    // Saves the user read as `loaded`: 8063 when the stored row is no longer
    // what was read. The salesperson rows of the user follow a change of
    // entity (null for none), and the user's groups and salesperson rows a
    // change of name. 19482 for a member of group 0 unless the session's
    // user is one too; 19484 for a change of his own level, 19483 for level 9.
    void Save(const UserRow &loaded, const UserRow &row);
    // Marks the user inactive, or active again (from what was read as
    // `wasInactive`; 8063 when that is no longer so); the user's salesperson
    // rows are marked discontinued alike. Answers the new mark. 19482 as for
    // Save.
    bool ToggleInactive(const QString &userName, bool wasInactive);
    // A one-time password for the user, answered to be shown once; 19482 as
    // for Save.
    QString ResetPassword(const QString &userName);

private:
    // Locks the user's row for this unit; false when there is none.
    bool lockUser(const QString &userName);

    db::ConnectionPtr con_;
};

// One item of the menu catalogue under a main menu.
struct RightItem {
    int menu = 0;
    QString caption;
    QString explanation;
    bool granted = false;
};

// A main menu of one module with its items.
struct MainMenuRights {
    QString module;
    int mainMenu = 0;
    QString caption;
    QString description;
    QList<RightItem> items;
};

struct PendingRight {
    QString module;
    int mainMenu = 0;
    int menu = 0;
    bool granted = false;
};

// The rights of one security group: the catalogue (MENUDESC) with what the
// group holds (LISTS), and the changes made and not yet applied.
class TGroupRights {
public:
    explicit TGroupRights(db::ConnectionPtr con);

    // The module codes of the tree, in order.
    static const QStringList &Modules();
    // Whether the items of a main menu exclude each other (QX 17, 37, 43),
    // and the menu numbers of its range.
    static bool Exclusive(const QString &module, int mainMenu);
    static QList<int> ExclusiveRange(const QString &module, int mainMenu);

    // ---- groups
    // A new group with the next group number; 6009 (162) for a blank
    // description. Answers its number.
    qint64 AddGroup(const QString &description);
    // 6009 (162) for a blank description; 8066 when the group is gone.
    void RenameGroup(qint64 group, const QString &description);
    // 6103 for group 0; the group's rights and memberships go with it.
    void DeleteGroup(qint64 group);

    // ---- rights of one group
    // Reads the catalogue and what `group` holds; drops pending changes.
    void Load(qint64 group);
    qint64 group() const { return group_; }
    QList<MainMenuRights> &MainMenus(const QString &module) { return menus_[Modules().indexOf(module)]; }
    const QList<MainMenuRights> &MainMenus(const QString &module) const { return menus_[Modules().indexOf(module)]; }
    MainMenuRights *FindMainMenu(const QString &module, int mainMenu);
    // Items that cannot be changed for the loaded group: group 0's Security
    // menu of AD and its launcher right to Administration.
    bool Locked(const QString &module, int mainMenu, int menu) const;
    // Ticks or unticks an item: a pending change, the shown state following.
    // A locked item changes nothing (false). In an exclusive main menu the
    // other items of its range become not granted.
    bool Change(const QString &module, int mainMenu, int menu, bool granted);
    const QList<PendingRight> &Pending() const { return pending_; }
    bool HasPending() const { return !pending_.isEmpty(); }
    // Writes the pending changes in one unit, the group's row locked first
    // and each right looked up again inside it; 8066 when the group is gone.
    // After a failure nothing is written and the changes stay pending.
    // 19485 when the session's user belongs to the group.
    void Apply();

private:
    void readGranted();

    db::ConnectionPtr con_;
    qint64 group_ = -1;
    QList<QList<MainMenuRights>> menus_;
    QList<PendingRight> pending_;
};

// The groups of one user (LEVELS), each move written at once.
class TGroupMembers {
public:
    explicit TGroupMembers(db::ConnectionPtr con);

    // Active users only, ADMIN included; the find text bound. findBy and
    // orderBy: 0 log-on name, 1 name, 2 level.
    static QStringList ListSql(int findBy, int orderBy, bool descending, const QString &find, db::Params &params);
    // Every group (ID, description), by number.
    QList<std::pair<qint64, QString>> Groups() const;
    // The groups the user belongs to.
    QList<qint64> GroupsOf(const QString &userName) const;
    // Puts the user in the group (nothing when already in it); 8067 when the
    // user is no longer active or the group is gone; 19481 for the session's
    // own user, 19480 for group 0 unless he is a member of it.
    void Add(const QString &userName, qint64 group);
    // Takes the user out of the group; 6093 when it is group 0's last member
    // (counted inside the unit, group 0's row locked, so that two removals
    // at once cannot empty it); 19481 and 19480 as for Add.
    void Remove(const QString &userName, qint64 group);

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::ad
