/*
 * Reads and writes users, security groups, memberships and menu rights in NAMES, LEVELS, UGROUPS,
 * LISTS and SALESMEN, and builds the SQL for the two user lists. The permission checks rest on
 * actingUser, which reads the session user's groups through the same connection as the write it
 * guards. Where a decision must hold until commit, an UPDATE that sets a column to itself locks
 * the row first, then come the reads and checks, then the writes. TGroupRights alone keeps working
 * state between calls: Load fills a menu tree, Change edits that tree and a pending list in
 * memory, and Apply writes the list and reads the grants back. Load therefore has to come before
 * Change and Apply.
 */
#include "zarn/ad/SecurityData.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Transaction.h"

#include <QSet>

namespace zarn::ad {

namespace {

const QString kU = QStringLiteral("U");
const QString kG = QStringLiteral("G");

// A blank entity is bound as null, so the column holds no value instead of an empty string.
QVariant entityValue(const QString &entity)
{
    const QString e = entity.trimmed();
    return e.isEmpty() ? QVariant() : QVariant(e);
}

// Rows whose InActive is false; a user stored without the mark is active.
const QString kActive = QStringLiteral("(N.InActive IS NULL OR N.InActive = :InActiveNo)");

// Builds the list put into message 6009: a carriage return before each text and a comma after it,
// the last comma then replaced by a full stop. Two numbers give two lines, the first ending in a
// comma and the second in a full stop.
QString missingList(const QList<int> &numbers)
{
    QString text;
    for (int n : numbers)
        text += QLatin1Char('\r') + LoadZarnResString(n) + QLatin1Char(',');
    text.chop(1);
    return text + QLatin1Char('.');
}

// The user a change is made by: the session's user (the log-on ticket's),
// never a name the caller passes, with his groups read inside the unit
// that writes, so that a membership taken away meanwhile counts.
struct Actor {
    QString name; // upper case; empty when no one has logged on
    QSet<qint64> groups;
    // With nobody logged on the set is empty, so this is false and the checks treat the session as
    // an ordinary user.
    bool admin() const { return groups.contains(kAdminGroup); }
    // The test for an empty name keeps a blank userName from matching a session in which nobody
    // has logged on.
    bool is(const QString &userName) const { return !name.isEmpty() && userName.trimmed().toUpper() == name; }
};

Actor actingUser(const db::ConnectionPtr &con)
{
    Actor a{CurrentModuleUser().userName.trimmed().toUpper(), {}};
    if (a.name.isEmpty())
        return a;
    // Both sides are compared in upper case, since the ticket may spell the name in another case
    // than LEVELS does.
    db::Query q(con, QStringLiteral("SELECT \"GROUP\" AS G FROM LEVELS WHERE UPPER(USERNAME) = :U"));
    q.setParam(kU, a.name);
    q.open();
    for (q.first(); !q.eof(); q.next())
        a.groups.insert(q[QStringLiteral("G")].asLargeInt());
    q.close();
    return a;
}

bool inAdminGroup(db::Connection &con, const QString &userName)
{
    return con.scalar(QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE UPPER(USERNAME) = :U AND \"GROUP\" = :G"),
                      {{kU, userName.trimmed().toUpper()}, {kG, kAdminGroup}})
               .toInt()
           > 0;
}

// A member of group 0 is changed, reset or marked only by another member.
void checkMayChangeUser(db::Connection &con, const Actor &actor, const QString &userName)
{
    // The actor's own groups are tested first, so the lookup of the other user is run only for an
    // actor outside group 0.
    if (!actor.admin() && inAdminGroup(con, userName))
        throw EZarnException(19482);
}

// Nobody sets his own level; only a member of group 0 gives level 9.
void checkMaySetLevel(const Actor &actor, const QString &userName, const QString &was, const QString &level)
{
    // An unchanged level passes before either refusal. A user can thus save other fields of his
    // own row, and an actor outside group 0 is not stopped here by a level 9 that was already
    // stored.
    if (level.trimmed() == was.trimmed())
        return;
    if (actor.is(userName))
        throw EZarnException(19484);
    if (level.trimmed() == QLatin1String("9") && !actor.admin())
        throw EZarnException(19483);
}

} // namespace

// ---- users --------------------------------------------------------------------

TUserAdmin::TUserAdmin(db::ConnectionPtr con) : con_(std::move(con)) {}

QStringList TUserAdmin::ListSql(const UserListChoice &choice, db::Params &params)
{
    // A column name cannot be bound as a parameter, so the sort expression is picked from this
    // fixed array. The index is clamped: -1 sorts by user name and 7 by level.
    static const char *const sorts[] = {"UPPER(N.USERNAME)", "UPPER(N.DISPLAYNM)", "N.ACLEVEL"};
    const QString sort = QLatin1String(sorts[qBound(0, choice.orderBy, 2)]);
    // The sort expression is selected as SORTFLD as well, so that ORDER BY can name the alias
    // whichever column was chosen.
    QStringList sql{QStringLiteral("SELECT N.USERNAME, N.ACLEVEL, N.DISPLAYNM, N.InActive, %1 AS SORTFLD").arg(sort),
                    QStringLiteral("FROM NAMES N"), QStringLiteral("WHERE UPPER(N.USERNAME) <> 'ADMIN'")};
    // The parameter is added only together with the condition that names it; the statement and
    // params have to stay in step. FIND below follows the same rule.
    if (!choice.inactive) {
        sql << QStringLiteral("AND ") + kActive;
        params.insert(QStringLiteral("InActiveNo"), false);
    }
    const QString find = choice.find.trimmed().toUpper();
    if (!find.isEmpty()) {
        sql << (choice.findBy == 0 ? QStringLiteral("AND UPPER(N.USERNAME) LIKE :FIND")
                                   : QStringLiteral("AND UPPER(N.DISPLAYNM) LIKE :FIND"));
        params.insert(QStringLiteral("FIND"), db::likeContains(find));
    }
    sql << (choice.descending ? QStringLiteral("ORDER BY SORTFLD DESC") : QStringLiteral("ORDER BY SORTFLD"));
    return sql;
}

std::optional<UserRow> TUserAdmin::Read(const QString &userName) const
{
    const QVariantList r = con_->row(QStringLiteral("SELECT USERNAME, ACLEVEL, DISPLAYNM, ENTITY, InActive FROM NAMES "
                                                    "WHERE USERNAME = :U"),
                                     {{kU, userName}});
    if (r.isEmpty())
        return std::nullopt;
    // Only the entity is trimmed; the other texts come back as stored. Save compares a fresh Read
    // with the caller's `loaded` field by field, so `loaded` should be an unedited result of this
    // method. A null InActive reads as false, which agrees with kActive.
    return UserRow{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString().trimmed(),
                   r.value(4).toBool()};
}

void TUserAdmin::Check(const UserRow &row, const QString &original) const
{
    // Both fields are tested before anything is thrown, so one message can name both.
    QList<int> missing;
    if (row.userName.trimmed().isEmpty())
        missing << 107;
    if (row.level.trimmed().isEmpty())
        missing << 109;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {missingList(missing)});
    // Another row than the one being posted.
    db::Params p{{QStringLiteral("N"), row.userName.trimmed().toUpper()}};
    QString sql = QStringLiteral("SELECT COUNT(*) FROM NAMES WHERE UPPER(USERNAME) = :N");
    // Leaving out the edited row lets a user keep his name or change only its case: for "bob"
    // becoming "Bob" the count is 0, where his own row would otherwise make it 1.
    if (!original.isEmpty()) {
        sql += QStringLiteral(" AND USERNAME <> :O");
        p.insert(QStringLiteral("O"), original);
    }
    const int others = con_->scalar(sql, p).toInt();
    if (others > 0)
        throw EZarnException(6004, {107});
}

bool TUserAdmin::lockUser(const QString &userName)
{
    // The UPDATE changes no value but takes the row's lock, and its row count tells whether the
    // user exists. Call it inside an open transaction, or the lock is gone before the next
    // statement. The name must match as stored, case included.
    return con_->execute(QStringLiteral("UPDATE NAMES SET USERNAME = USERNAME WHERE USERNAME = :U"), {{kU, userName}}) > 0;
}

QString TUserAdmin::Add(const UserRow &row)
{
    const QString password = GeneratePassword();
    db::Transaction tx(*con_);
    Check(row, QString());
    // A new user has no earlier level, so "0" stands in for it: level 0 passes as unchanged, 5
    // passes for another person, and 9 needs an actor in group 0.
    checkMaySetLevel(actingUser(con_), row.userName, QStringLiteral("0"), row.level);
    con_->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, PASSWORD, ACLEVEL, DISPLAYNM, ENTITY, InActive, MustChange) "
                                 "VALUES (:U, :P, :L, :D, :E, :F, :T)"),
                  {{kU, row.userName.trimmed()},
                   {QStringLiteral("P"), EncodePassword(password)},
                   {QStringLiteral("L"), row.level.trimmed()},
                   {QStringLiteral("D"), row.displayName.trimmed()},
                   {QStringLiteral("E"), entityValue(row.entity)},
                   {QStringLiteral("F"), false},
                   {QStringLiteral("T"), true}});
    tx.commit();
    // The clear password leaves the method only after the commit, so the caller never shows one
    // for a user that was not stored.
    return password;
}

void TUserAdmin::Save(const UserRow &loaded, const UserRow &row)
{
    db::Transaction tx(*con_);
    // The lock comes before the read, so the row compared with `loaded` cannot be changed by
    // another session before this unit ends. A missing user and a changed one both end in 8063.
    const std::optional<UserRow> stored = lockUser(loaded.userName) ? Read(loaded.userName) : std::nullopt;
    if (!stored || *stored != loaded)
        throw EZarnException(8063);
    Check(row, loaded.userName);
    const Actor actor = actingUser(con_);
    checkMayChangeUser(*con_, actor, loaded.userName);
    // The level is judged against the stored row and the old name. Renaming himself in the same
    // save does not let a user get round the rule about his own level.
    checkMaySetLevel(actor, loaded.userName, stored->level, row.level);
    const QString name = row.userName.trimmed();
    // InActive is not written here, although it takes part in the comparison above; ToggleInactive
    // is the method that changes it.
    con_->execute(QStringLiteral("UPDATE NAMES SET USERNAME = :N, ACLEVEL = :L, DISPLAYNM = :D, ENTITY = :E "
                                 "WHERE USERNAME = :U"),
                  {{QStringLiteral("N"), name},
                   {QStringLiteral("L"), row.level.trimmed()},
                   {QStringLiteral("D"), row.displayName.trimmed()},
                   {QStringLiteral("E"), entityValue(row.entity)},
                   {kU, loaded.userName}});
    // This comparison is case-sensitive, so a change of case alone also moves the dependent rows.
    // They are looked up by exact name elsewhere, as in GroupsOf, and would be lost to the user
    // otherwise.
    if (name != loaded.userName) {
        // The user keeps his groups and his salesperson rows under the new name.
        const db::Params rename{{QStringLiteral("N"), name}, {kU, loaded.userName}};
        con_->execute(QStringLiteral("UPDATE LEVELS SET USERNAME = :N WHERE USERNAME = :U"), rename);
        con_->execute(QStringLiteral("UPDATE SALESMEN SET UserName = :N WHERE UserName = :U"), rename);
    }
    // This has to follow the rename, because the salesperson rows are found under the new name by
    // now. Read has already trimmed the stored entity, so trimmed text is compared with trimmed
    // text.
    if (row.entity.trimmed() != stored->entity)
        con_->execute(QStringLiteral("UPDATE SALESMEN SET ENTITY = :E WHERE UserName = :U"),
                      {{QStringLiteral("E"), entityValue(row.entity)}, {kU, name}});
    tx.commit();
}

bool TUserAdmin::ToggleInactive(const QString &userName, bool wasInactive)
{
    db::Transaction tx(*con_);
    const std::optional<UserRow> stored = lockUser(userName) ? Read(userName) : std::nullopt;
    // If another administrator has toggled the mark since the caller read it, toggling again would
    // undo that change, so the call is refused instead.
    if (!stored || stored->inactive != wasInactive)
        throw EZarnException(8063);
    checkMayChangeUser(*con_, actingUser(con_), userName);
    const bool now = !wasInactive;
    // One parameter set serves both updates, so the user's InActive and his salesperson rows'
    // DISCONTD get the same value.
    const db::Params p{{QStringLiteral("F"), now}, {kU, userName}};
    con_->execute(QStringLiteral("UPDATE NAMES SET InActive = :F WHERE USERNAME = :U"), p);
    con_->execute(QStringLiteral("UPDATE SALESMEN SET DISCONTD = :F WHERE UserName = :U"), p);
    tx.commit();
    return now;
}

QString TUserAdmin::ResetPassword(const QString &userName)
{
    const QString password = GeneratePassword();
    db::Transaction tx(*con_);
    // With no row to lock there is no user, and the unit ends before a password is written.
    if (!lockUser(userName))
        throw EZarnException(8063);
    checkMayChangeUser(*con_, actingUser(con_), userName);
    con_->execute(QStringLiteral("UPDATE NAMES SET PASSWORD = :P, MustChange = :T WHERE USERNAME = :U"),
                  {{QStringLiteral("P"), EncodePassword(password)}, {QStringLiteral("T"), true}, {kU, userName}});
    tx.commit();
    return password;
}

// ---- group rights -------------------------------------------------------------

TGroupRights::TGroupRights(db::ConnectionPtr con) : con_(std::move(con))
{
    // One empty list per module, in the order of Modules(), makes a module's index valid in menus_
    // even before the first Load.
    for (int i = 0; i < Modules().size(); ++i)
        menus_.append(QList<MainMenuRights>());
}

const QStringList &TGroupRights::Modules()
{
    // The position of a code here is also its index in menus_.
    static const QStringList codes = {QStringLiteral("AP"), QStringLiteral("AR"), QStringLiteral("AD"), QStringLiteral("QX"),
                                      QStringLiteral("CM"), QStringLiteral("GL"), QStringLiteral("IP"), QStringLiteral("JC"),
                                      QStringLiteral("OE"), QStringLiteral("RP"), QStringLiteral("SD")};
    return codes;
}

// The numbers returned are the choices only, without the main menu's own number. An empty list
// means that the items are independent, which is what Exclusive tests.
QList<int> TGroupRights::ExclusiveRange(const QString &module, int mainMenu)
{
    if (module.compare(QLatin1String("QX"), Qt::CaseInsensitive) != 0)
        return {};
    switch (mainMenu) {
    case 17:
        return {18, 19, 20, 21};
    case 37:
        return {38, 39, 40};
    case 43:
        return {44, 45, 46, 47, 48};
    default:
        return {};
    }
}

bool TGroupRights::Exclusive(const QString &module, int mainMenu)
{
    return !ExclusiveRange(module, mainMenu).isEmpty();
}

qint64 TGroupRights::AddGroup(const QString &description)
{
    if (description.trimmed().isEmpty())
        throw EZarnException(6009, {}, {missingList({162})});
    db::Transaction tx(*con_);
    // The number is taken through the same connection, inside the unit that inserts the group's
    // row.
    const auto id = qint64(TSysNumbers(con_).TakeSysNumber(QLatin1String(counters::Group.field), counters::Group.limit));
    con_->execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (:G, :D)"),
                  {{kG, id}, {QStringLiteral("D"), description.trimmed()}});
    tx.commit();
    return id;
}

void TGroupRights::RenameGroup(qint64 group, const QString &description)
{
    if (description.trimmed().isEmpty())
        throw EZarnException(6009, {}, {missingList({162})});
    // A single statement needs no lookup beforehand: a row count of 0 is what tells that the group
    // is gone.
    if (con_->execute(QStringLiteral("UPDATE UGROUPS SET DESCRIPT = :D WHERE ID = :G"),
                      {{kG, group}, {QStringLiteral("D"), description.trimmed()}})
        == 0)
        throw EZarnException(8066);
}

void TGroupRights::DeleteGroup(qint64 group)
{
    if (group == kAdminGroup)
        throw EZarnException(6103);
    db::Transaction tx(*con_);
    // Its members keep no rights of it.
    con_->execute(QStringLiteral("DELETE FROM LISTS WHERE \"GROUP\" = :G"), {{kG, group}});
    con_->execute(QStringLiteral("DELETE FROM LEVELS WHERE \"GROUP\" = :G"), {{kG, group}});
    con_->execute(QStringLiteral("DELETE FROM UGROUPS WHERE ID = :G"), {{kG, group}});
    tx.commit();
}

void TGroupRights::Load(qint64 group)
{
    group_ = group;
    pending_.clear();
    for (auto &list : menus_)
        list.clear();
    // The order by module and main menu is required, since the loop compares a row only with the
    // last node of its module. Unsorted rows would split one main menu into several nodes.
    db::Query q(con_, QStringLiteral("SELECT MODULE, MAINMENU, MENUITEM, SHORTDESC, LONGDESC FROM MENUDESC "
                                     "ORDER BY MODULE, MAINMENU, SHORTDESC"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString module = q[QStringLiteral("MODULE")].asString().trimmed().toUpper();
        const int index = Modules().indexOf(module);
        // Rows of a module outside Modules() have no place in the tree and are skipped.
        if (index < 0)
            continue;
        const int mainMenu = q[QStringLiteral("MAINMENU")].asInteger();
        const int menu = q[QStringLiteral("MENUITEM")].asInteger();
        QList<MainMenuRights> &list = menus_[index];
        if (list.isEmpty() || list.last().mainMenu != mainMenu)
            list.append(MainMenuRights{module, mainMenu, {}, {}, {}});
        MainMenuRights &node = list.last();
        // Captions are cut to 50 characters and explanations to 254. The right starts as not
        // granted; readGranted sets it at the end of Load.
        RightItem item{menu, q[QStringLiteral("SHORTDESC")].asString().trimmed().left(50),
                       q[QStringLiteral("LONGDESC")].asString().left(254), false};
        // Rows within a main menu are sorted by SHORTDESC, so its own row can turn up after some
        // of its items. That is why it is prepended and not simply appended.
        if (menu == mainMenu) {
            // The main menu's own row names the node; its right comes first.
            node.caption = item.caption;
            node.description = item.explanation;
            // In an exclusive menu the own row still names the node but is not offered as a
            // choice.
            if (!Exclusive(module, mainMenu))
                node.items.prepend(item);
        } else if (!Exclusive(module, mainMenu) || ExclusiveRange(module, mainMenu).contains(menu)) {
            // An exclusive menu takes only the numbers of its range: under QX 17 the item 19 is
            // kept and any number outside 18 to 21 is dropped.
            node.items.append(item);
        }
    }
    q.close();
    for (auto &list : menus_)
        for (MainMenuRights &node : list)
            if (node.caption.isEmpty() && !node.items.isEmpty()) {
                // A menu without a row of its own (the Window menu) is named
                // by the first step of its items' paths ("Window > Tile").
                const QString path = node.items.first().explanation;
                const qsizetype step = path.indexOf(QLatin1String(" > "));
                // For "Window > Tile" the separator is found at 6, which gives "Window". Without a
                // separator, or with one at the very start, the first item's caption is used.
                node.caption = step > 0 ? path.left(step) : node.items.first().caption;
                node.description = node.caption;
            }
    readGranted();
}

void TGroupRights::readGranted()
{
    // What the group holds is read once into keys such as "AD:52", so that setting the ticks needs
    // no query per item. Items without a key are set to false, which clears ticks left from an
    // earlier read.
    QSet<QString> held;
    db::Query q(con_, QStringLiteral("SELECT MODULE, MENU FROM LISTS WHERE \"GROUP\" = :G"));
    q.setParam(kG, group_);
    q.open();
    for (q.first(); !q.eof(); q.next())
        held.insert(q[QStringLiteral("MODULE")].asString().trimmed().toUpper() + QLatin1Char(':')
                    + QString::number(q[QStringLiteral("MENU")].asInteger()));
    q.close();
    for (auto &list : menus_)
        for (MainMenuRights &node : list)
            for (RightItem &item : node.items)
                item.granted = held.contains(node.module + QLatin1Char(':') + QString::number(item.menu));
}

// The pointer leads into menus_ and must not be kept across a Load, which clears these lists. An
// unknown module or main menu gives null.
MainMenuRights *TGroupRights::FindMainMenu(const QString &module, int mainMenu)
{
    const int index = Modules().indexOf(module.trimmed().toUpper());
    if (index < 0)
        return nullptr;
    for (MainMenuRights &node : menus_[index])
        if (node.mainMenu == mainMenu)
            return &node;
    return nullptr;
}

bool TGroupRights::Locked(const QString &module, int mainMenu, int menu) const
{
    if (group_ != kAdminGroup)
        return false;
    const QString m = module.trimmed().toUpper();
    // In AD the whole main menu 52 is locked, whichever item is meant; in QX it is item 7 alone,
    // whatever main menu is passed.
    return (m == QLatin1String("AD") && mainMenu == 52) || (m == QLatin1String("QX") && menu == 7);
}

bool TGroupRights::Change(const QString &module, int mainMenu, int menu, bool granted)
{
    if (Locked(module, mainMenu, menu))
        return false;
    const QString m = module.trimmed().toUpper();
    MainMenuRights *node = FindMainMenu(m, mainMenu);
    // Keeps one pending entry per module and item, so a later change overwrites the state of the
    // earlier one. An item ticked and unticked again stays in the list with its final state, and
    // Apply finds nothing to write if that matches the table. Without a node in the tree the
    // change is still recorded, only not shown.
    const auto record = [&](int number, bool state) {
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const PendingRight &p) {
            return p.module == m && p.menu == number;
        });
        if (it == pending_.end())
            pending_.append(PendingRight{m, mainMenu, number, state});
        else
            it->granted = state;
        if (node)
            for (RightItem &item : node->items)
                if (item.menu == number)
                    item.granted = state;
    };
    // The range is cleared first and the chosen item recorded last, so that its state wins.
    // Change("QX", 17, 19, true) leaves four entries, 18 to 21, of which only 19 is granted.
    for (int other : ExclusiveRange(m, mainMenu))
        record(other, false);
    record(menu, granted);
    return true;
}

void TGroupRights::Apply()
{
    // group_ is -1 until Load has been called, so an Apply before that does nothing.
    if (group_ < 0 || pending_.isEmpty())
        return;
    {
        db::Transaction tx(*con_);
        // Another administrator's Apply to this group waits here for ours,
        // and then finds the rights as ours left them.
        if (con_->execute(QStringLiteral("UPDATE UGROUPS SET DESCRIPT = DESCRIPT WHERE ID = :G"), {{kG, group_}}) == 0)
            throw EZarnException(8066);
        // The session user's memberships are read after the group's row is locked. Add locks the
        // same row, so nobody can be added to this group between this test and the commit.
        if (actingUser(con_).groups.contains(group_))
            throw EZarnException(19485);
        for (const PendingRight &p : std::as_const(pending_)) {
            const db::Params key{{kG, group_}, {QStringLiteral("M"), p.module}, {QStringLiteral("N"), p.menu}};
            // Looked up anew for each entry, because an earlier entry of this loop may already
            // have deleted or inserted rows, and another administrator may have changed them since
            // Load.
            const bool held = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = :G "
                                                          "AND UPPER(MODULE) = :M AND MENU = :N"),
                                           key)
                                  .toInt()
                              > 0;
            if (held && !p.granted) {
                con_->execute(QStringLiteral("DELETE FROM LISTS WHERE \"GROUP\" = :G AND UPPER(MODULE) = :M AND MENU = :N"),
                              key);
            } else if (!held && p.granted) {
                // The whole set is removed before the new choice goes in, so the group ends with
                // one of them. 78 is cleared too; ExclusiveRange does not list it, so choosing an
                // item here makes no pending entry for it. With 19 chosen and 20 held, 20 goes
                // here and its own entry then finds nothing left to delete.
                if (p.module == QLatin1String("QX") && p.mainMenu == 17)
                    con_->execute(QStringLiteral("DELETE FROM LISTS WHERE UPPER(MODULE) = 'QX' AND \"GROUP\" = :G "
                                                 "AND MENU IN (18, 19, 20, 21, 78)"),
                                  {{kG, group_}});
                con_->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (:G, :M, :N)"), key);
            }
        }
        tx.commit();
    }
    // Reached only after the commit; an exception above skips it, which keeps the changes for
    // another try. The ticks are then read from the table, so they also show what others have
    // stored.
    pending_.clear();
    readGranted();
}

// ---- users in groups ----------------------------------------------------------

TGroupMembers::TGroupMembers(db::ConnectionPtr con) : con_(std::move(con)) {}

QStringList TGroupMembers::ListSql(int findBy, int orderBy, bool descending, const QString &find, db::Params &params)
{
    static const char *const columns[] = {"USERNAME", "DISPLAYNM", "ACLEVEL"};
    QStringList sql{QStringLiteral("SELECT N.USERNAME, N.DISPLAYNM, N.ACLEVEL"), QStringLiteral("FROM NAMES N"),
                    QStringLiteral("WHERE ") + kActive};
    params.insert(QStringLiteral("InActiveNo"), false);
    const QString text = find.trimmed().toUpper();
    if (!text.isEmpty()) {
        // User name and display name match anywhere in the text, but a level must match exactly.
        // Numbers out of range are clamped, so 5 searches by level.
        switch (qBound(0, findBy, 2)) {
        case 0:
            sql << QStringLiteral("AND UPPER(N.USERNAME) LIKE :FIND");
            params.insert(QStringLiteral("FIND"), db::likeContains(text));
            break;
        case 1:
            sql << QStringLiteral("AND UPPER(N.DISPLAYNM) LIKE :FIND");
            params.insert(QStringLiteral("FIND"), db::likeContains(text));
            break;
        default:
            sql << QStringLiteral("AND N.ACLEVEL = :FIND");
            params.insert(QStringLiteral("FIND"), text);
        }
    }
    // Only the array's fixed column names and the DESC word are put into the text here; the find
    // text stays a parameter.
    sql << QStringLiteral("ORDER BY N.%1%2")
               .arg(QLatin1String(columns[qBound(0, orderBy, 2)]), descending ? QStringLiteral(" DESC") : QString());
    return sql;
}

QList<std::pair<qint64, QString>> TGroupMembers::Groups() const
{
    QList<std::pair<qint64, QString>> groups;
    db::Query q(con_, QStringLiteral("SELECT ID, DESCRIPT FROM UGROUPS ORDER BY ID"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        groups.append({q[QStringLiteral("ID")].asLargeInt(), q[QStringLiteral("DESCRIPT")].asString().trimmed()});
    q.close();
    return groups;
}

// The name is matched exactly, unlike in actingUser, so pass it as NAMES stores it.
QList<qint64> TGroupMembers::GroupsOf(const QString &userName) const
{
    QList<qint64> groups;
    db::Query q(con_, QStringLiteral("SELECT \"GROUP\" AS G FROM LEVELS WHERE USERNAME = :U"));
    q.setParam(kU, userName);
    q.open();
    for (q.first(); !q.eof(); q.next())
        groups << q[QStringLiteral("G")].asLargeInt();
    q.close();
    return groups;
}

// Nobody moves himself between groups; only a member of group 0 moves
// anyone into or out of it.
static void checkMayMove(const db::ConnectionPtr &con, const QString &userName, qint64 group)
{
    const Actor actor = actingUser(con);
    // This test comes first, so a member of group 0 who tries to move himself is told 19481 too.
    if (actor.is(userName))
        throw EZarnException(19481);
    if (group == kAdminGroup && !actor.admin())
        throw EZarnException(19480);
}

void TGroupMembers::Add(const QString &userName, qint64 group)
{
    db::Transaction tx(*con_);
    const db::Params key{{kU, userName}, {kG, group}};
    const bool active = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM NAMES N WHERE N.USERNAME = :U AND ") + kActive,
                                     {{kU, userName}, {QStringLiteral("InActiveNo"), false}})
                            .toInt()
                        > 0;
    // The self-assignment locks the group's row until commit, so DeleteGroup cannot take the group
    // away before the membership is written. For a user who is not active the update is not even
    // tried; both cases give 8067.
    if (!active || con_->execute(QStringLiteral("UPDATE UGROUPS SET DESCRIPT = DESCRIPT WHERE ID = :G"), {{kG, group}}) == 0)
        throw EZarnException(8067);
    checkMayMove(con_, userName, group);
    // The group's row is locked by now, so two calls adding the same user run one after the other,
    // and the second finds a count of 1 and inserts nothing.
    if (con_->scalar(QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE USERNAME = :U AND \"GROUP\" = :G"), key).toInt() == 0)
        con_->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, :G)"), key);
    tx.commit();
}

void TGroupMembers::Remove(const QString &userName, qint64 group)
{
    db::Transaction tx(*con_);
    if (group == kAdminGroup) {
        // Two removals from group 0 at once: the second counts after the first.
        con_->execute(QStringLiteral("UPDATE UGROUPS SET DESCRIPT = DESCRIPT WHERE ID = :G"), {{kG, group}});
        // With two members and two removals at once, the first counts 2 and deletes; the second
        // waits for the lock, counts 1 and is refused. The count comes before checkMayMove, so a
        // group 0 with one member answers 6093 whoever asks.
        if (con_->scalar(QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE \"GROUP\" = :G"), {{kG, group}}).toInt() <= 1)
            throw EZarnException(6093);
    }
    checkMayMove(con_, userName, group);
    // When the user is not in the group this deletes no row, and the call ends without an error.
    con_->execute(QStringLiteral("DELETE FROM LEVELS WHERE USERNAME = :U AND \"GROUP\" = :G"), {{kU, userName}, {kG, group}});
    tx.commit();
}

} // namespace zarn::ad
