// Users, group rights and the users of groups, through their windows as an
// administrator works them, on a dataset the dataset command made: what each
// refusal says, what every change leaves in NAMES, SALESMEN, UGROUPS, LISTS
// and LEVELS, and that a password is only ever stored as its hash.

#include "ADFixture.h"

#include "zarn/ad/SecurityForms.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/Readable.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

using namespace zarn;
using namespace zarn::ad;

namespace {

// Message numbers come out in the order shown. Input prompts are left out, because they ask for
// text and have no number worth comparing. An empty list therefore means that no message box was
// shown.
QList<int> numbers(const ui::ScriptedPrompter &p)
{
    QList<int> out;
    for (const ui::PromptRecord &r : p.records())
        if (r.kind != ui::MessageKind::Input)
            out << r.number;
    return out;
}

// The password a message 8062 showed.
QString shownPassword(const ui::ScriptedPrompter &p)
{
    // The pattern is tied to the end of the message, so the closing full stop stays outside the
    // capture: "reset to Ab3x." gives "Ab3x". If the wording of 8062 changes, the match fails and
    // the result is an empty string.
    static const QRegularExpression shown(QStringLiteral("reset to (\\S+)\\.$"));
    for (const ui::PromptRecord &r : p.records())
        if (r.number == 8062)
            return shown.match(r.text).captured(1);
    // Without a message 8062 the password is empty. Callers check the length before they rely on
    // it, as an empty string is contained in any hash text.
    return {};
}

// Helpers for the tests that work a window and then read the tables behind it. The refusing
// trigger makes a write fail part way, which shows whether a change of several tables is undone as
// a whole.
class Security : public adtest::ADFixture {
protected:
    // The database refuses every `operation` (INSERT, UPDATE) of `table`
    // whose row meets `when` (a condition on NEW, in both dialects).
    void refuse(const QString &table, const QString &operation, const QString &when)
    {
        // The name comes from the table alone, so a test can refuse one operation per table. A
        // second call for the same table would fail on the trigger name already in use.
        const QString name = QStringLiteral("refuse_") + table.toLower();
        if (con().backend() == db::Backend::SQLite) {
            // ABORT undoes only the failing statement and leaves the transaction open. Earlier
            // writes of the same unit go away only if the code under test rolls them back, which
            // is what the tests want to see.
            con().execDirect(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(name, operation, table, when),
                             table);
        } else {
            // A PostgreSQL trigger can only call a function, so the condition moves into the
            // function body, and the function has to exist before the trigger names it. RETURN NEW
            // lets the other rows through; returning null from a BEFORE trigger would silently
            // skip them.
            con().execDirect(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN "
                                            "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                                 .arg(name, when),
                             table);
            // FOR EACH ROW is needed because NEW holds a row only in a row-level trigger, and the
            // condition is written on NEW.
            con().execDirect(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                                 .arg(name, operation, table.toLower()),
                             table);
        }
    }
    db::ConnectionPtr conPtr() { return dm->MainCon(); }
    int count(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toInt(); }
    // Reads the user names from the window's own data set, in the order the window lists them, so
    // a test sees what the administrator sees and not what a query of its own would find.
    QStringList listed(TfrmEditUsers &f)
    {
        QStringList names;
        for (f.list().first(); !f.list().eof(); f.list().next())
            names << f.list().fieldByName(QStringLiteral("USERNAME")).asString();
        // The walk ends past the last row. Going back to the first leaves the window on a real
        // user, as its actions work on the current row.
        f.list().first();
        return names;
    }
    // The salesperson's own name and the user name are separate columns. The link to a user is
    // UserName alone, so "Hemi Walker" belongs to HEMI only through that column.
    void salesPerson(const QString &name, const QString &user, const QString &entity)
    {
        con().execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, UserName, ENTITY, DISCONTD) VALUES (:S, :U, :E, :F)"),
                      {{QStringLiteral("S"), name}, {QStringLiteral("U"), user}, {QStringLiteral("E"), entity},
                       {QStringLiteral("F"), false}});
    }
};

// ADMIN is hidden whatever the case of its letters and even when inactive users are shown, but by
// its whole name only: admin2 begins with the same letters and stays listed.
TEST_F(Security, TheUserListNeverShowsADMINAndShowsInactiveUsersOnlyWhenAsked)
{
    systest::insertUser(con(), QStringLiteral("admin2"), QStringLiteral("5"));
    systest::insertUser(con(), QStringLiteral("Admin"), QStringLiteral("5"), true);
    systest::insertUser(con(), QStringLiteral("O'NEIL"), QStringLiteral("3"));
    systest::insertUser(con(), QStringLiteral("GONE"), QStringLiteral("3"), true);
    TfrmEditUsers form(conPtr(), false);
    // findBy 0 looks in the user name and 1 in the name; an empty find text lists everyone. The
    // find "o'n" must match O'NEIL without regard to case, and its quote would break a statement
    // that pasted the text in unescaped.
    const struct {
        const char *what;
        bool inactive;
        int findBy;
        const char *find;
        QStringList names;
    } cases[] = {
        {"active users", false, 1, "", {"admin2", "O'NEIL"}},
        {"with the inactive", true, 1, "", {"admin2", "GONE", "O'NEIL"}},
        {"a find by user name with a quote", true, 0, "o'n", {"O'NEIL"}},
        {"a find by name", false, 1, "NEIL DISP", {"O'NEIL"}},
        {"ADMIN found by its name", true, 0, "admin", {"admin2"}},
    };
    // One window serves all the cases, so each sets every control again. A setting left out would
    // carry over from the case before.
    for (const auto &c : cases) {
        form.ckbInactive->setChecked(c.inactive);
        form.rgFindBy->setCurrentIndex(c.findBy);
        form.rgOrderBy->setCurrentIndex(0);
        form.edFind->setText(QLatin1String(c.find));
        form.LoadList();
        QStringList got = listed(form);
        // Sorting here frees the check from the order the database's collation gives. It ignores
        // case to agree with the expected lists: by character code GONE and O'NEIL would come
        // before admin2, since capitals sort ahead of small letters.
        got.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, c.names) << c.what;
    }
}

// Both refusals are tried twice on the same window, first through Post and then by turning to the
// list page, since an edit can end either way.
TEST_F(Security, AUserIsRefusedWithTheReasonAndStaysInEdit)
{
    systest::insertUser(con(), QStringLiteral("BOB"), QStringLiteral("3"));
    // BOB is already stored, so the name "bob" is refused only if the comparison ignores case.
    const struct {
        const char *name;
        int message;
        const char *text;
    } cases[] = {
        {"", 6009, "The following must be filled in:\rUser Name."},
        {"bob", 6004, "This User Name already exists."},
    };
    for (const auto &c : cases) {
        // A new window for each case, because a refused one stays in edit with its rejected text.
        TfrmEditUsers form(conPtr(), false);
        form.Add();
        ASSERT_EQ(form.pages->currentWidget(), form.tsEdit);
        form.edUserName->setText(QLatin1String(c.name));
        // The scripted answers must be in place before the call that prompts. There is one answer
        // for the one box expected.
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        EXPECT_FALSE(form.Post()) << c.name;
        ASSERT_EQ(p->records().size(), 1);
        EXPECT_EQ(p->records().first().number, c.message);
        EXPECT_TRUE(p->records().first().text.startsWith(QLatin1String(c.text))) << qPrintable(p->records().first().text);
        EXPECT_TRUE(form.Editing());
        // Leaving the page posts, and is refused the same way.
        ui::ScopedScriptedPrompter again({QStringLiteral("ok")});
        form.pages->setCurrentWidget(form.tsList);
        EXPECT_EQ(form.pages->currentWidget(), form.tsEdit);
        EXPECT_EQ(numbers(*again), QList<int>{c.message});
    }
    // Counting by the upper-cased name catches a "bob" stored beside BOB, which a count of the
    // exact name would miss.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NAMES WHERE UPPER(USERNAME) = 'BOB'")), 1);
}

// Follows one user from adding to a reset. The password can be read only from message 8062, so the
// test takes it from there and checks it against the stored hash.
TEST_F(Security, ANewOrResetUserGetsAOneTimePasswordShownOnceAndStoredAsItsHash)
{
    TfrmEditUsers form(conPtr(), false);
    form.Add();
    EXPECT_EQ(form.cbLevel->currentText(), QStringLiteral("0"));
    form.edUserName->setText(QStringLiteral("KIM"));
    form.cbLevel->setCurrentText(QStringLiteral("3"));
    form.edDisplayName->setText(QStringLiteral("Kim Tane"));
    ui::ScopedScriptedPrompter added({QStringLiteral("ok")});
    ASSERT_TRUE(form.Post());
    EXPECT_EQ(numbers(*added), QList<int>{8062});
    const QString first = shownPassword(*added);
    // Stops the test if no password was found in the message. With an empty one the checks below
    // would prove nothing.
    ASSERT_EQ(first.size(), 12);
    EXPECT_EQ(form.ListedUser(), QStringLiteral("KIM"));
    const QVariantList row = con().row(QStringLiteral("SELECT PASSWORD, ACLEVEL, MustChange FROM NAMES WHERE USERNAME = 'KIM'"));
    // An empty row means the user was not stored. The check keeps the column tests from reading
    // missing values as null.
    ASSERT_EQ(row.size(), 3);
    // The stored text is the encoded argon2id form, which carries its own random salt. The same
    // password hashes differently each time, so it has to be checked by VerifyPassword and cannot
    // be compared as text.
    EXPECT_TRUE(row.value(0).toString().startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(row.value(0).toString().contains(first));
    EXPECT_TRUE(VerifyPassword(first, row.value(0).toString()));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("3"));
    EXPECT_TRUE(row.value(2).toBool());

    // Reset: No changes nothing; Yes gives another one-time password.
    ui::ScopedScriptedPrompter declined({QStringLiteral("no")});
    form.ResetPassword();
    EXPECT_EQ(numbers(*declined), QList<int>{8061});
    // Adding the user has already set MustChange. It is cleared here so that finding it true
    // afterwards proves that the reset set it again.
    con().execute(QStringLiteral("UPDATE NAMES SET MustChange = :F WHERE USERNAME = 'KIM'"), {{QStringLiteral("F"), false}});
    // Two answers, in the order of the boxes: yes to the question 8061, then ok to the new
    // password in 8062.
    ui::ScopedScriptedPrompter reset({QStringLiteral("yes"), QStringLiteral("ok")});
    form.ResetPassword();
    EXPECT_EQ(numbers(*reset), (QList<int>{8061, 8062}));
    const QString second = shownPassword(*reset);
    EXPECT_NE(second, first);
    const QVariantList after = con().row(QStringLiteral("SELECT PASSWORD, MustChange FROM NAMES WHERE USERNAME = 'KIM'"));
    EXPECT_TRUE(VerifyPassword(second, after.value(0).toString()));
    // The earlier password must stop working, or a reset would leave two ways in.
    EXPECT_FALSE(VerifyPassword(first, after.value(0).toString()));
    EXPECT_TRUE(after.value(1).toBool());
    // The installation's one default password is no longer what anyone gets.
    EXPECT_FALSE(VerifyPassword(LoadZarnResString(8060), after.value(0).toString()));
}

// The rows of SALESMEN that carry the user's name follow his inactive mark and his entity in both
// directions. The row of OTHER is there to show that nobody else's salesperson is touched.
TEST_F(Security, TheSalespersonRowsFollowTheUsersMarkAndEntity)
{
    systest::insertUser(con(), QStringLiteral("HEMI"), QStringLiteral("3"));
    salesPerson(QStringLiteral("Hemi Walker"), QStringLiteral("HEMI"), QStringLiteral("E1"));
    salesPerson(QStringLiteral("Someone Else"), QStringLiteral("OTHER"), QStringLiteral("E1"));
    // Value 0 of the row is the discontinued mark and value 1 the entity; the checks below pick
    // them by these positions.
    const auto salesRow = [this](const char *name) {
        return con().row(QStringLiteral("SELECT DISCONTD, ENTITY FROM SALESMEN WHERE SALESMAN = :S"),
                         {{QStringLiteral("S"), QLatin1String(name)}});
    };
    TfrmEditUsers form(conPtr(), true);
    form.rgOrderBy->setCurrentIndex(0);
    ASSERT_TRUE(form.PositionOn(QStringLiteral("HEMI")));
    EXPECT_EQ(form.bbnInactive->text(), QStringLiteral("Make Inactive"));
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
        form.ToggleInactive();
        EXPECT_EQ(numbers(*p), QList<int>{8065});
    }
    EXPECT_TRUE(salesRow("Hemi Walker").value(0).toBool());
    // Marking the user inactive also takes him off the list at once, so the box for inactive users
    // has to be ticked before he can be positioned on and made active again.
    EXPECT_FALSE(form.PositionOn(QStringLiteral("HEMI"))) << "an inactive user is listed only when asked";
    form.ckbInactive->setChecked(true);
    ASSERT_TRUE(form.PositionOn(QStringLiteral("HEMI")));
    EXPECT_EQ(form.bbnInactive->text(), QStringLiteral("Make Active"));
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("yes")});
        form.ToggleInactive();
        EXPECT_EQ(numbers(*p), QList<int>{8064});
    }
    EXPECT_FALSE(salesRow("Hemi Walker").value(0).toBool());

    // A new display name alone leaves the salesperson rows; no entity nulls theirs.
    ASSERT_TRUE(form.PositionOn(QStringLiteral("HEMI")));
    form.pages->setCurrentWidget(form.tsEdit);
    ASSERT_EQ(form.edUserName->text(), QStringLiteral("HEMI"));
    form.edDisplayName->setText(QStringLiteral("Hemi W."));
    // In Qt, setText does not emit textEdited, which is kept for typing by the user. The signal is
    // sent by hand so that the window takes the field as changed.
    form.edDisplayName->textEdited(form.edDisplayName->text());
    ASSERT_TRUE(form.Post());
    EXPECT_EQ(salesRow("Hemi Walker").value(1).toString(), QStringLiteral("E1"));
    form.pages->setCurrentWidget(form.tsEdit);
    form.cbEntity->setCurrentIndex(0);
    // As with the text field, setCurrentIndex does not emit activated, which Qt sends only for a
    // choice by the user. Entry 0 of the list is the one for no entity, stored as null.
    form.cbEntity->activated(0);
    ASSERT_TRUE(form.Post());
    EXPECT_TRUE(salesRow("Hemi Walker").value(1).isNull());
    // Only rows linked to HEMI may lose their entity. An update without the user name in its
    // condition would empty this one too.
    EXPECT_EQ(salesRow("Someone Else").value(1).toString(), QStringLiteral("E1"));
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT DISPLAYNM FROM NAMES WHERE USERNAME = 'HEMI'")).toString(),
              QStringLiteral("Hemi W."));

    // Another administrator changed the user meanwhile: nothing is overwritten.
    form.pages->setCurrentWidget(form.tsEdit);
    form.edDisplayName->setText(QStringLiteral("Mine"));
    form.edDisplayName->textEdited(form.edDisplayName->text());
    // This write goes past the window, after it has loaded the user and before it posts. The
    // stored level is now 7 while the window still holds the 3 it read, and that difference is
    // what Post has to notice.
    con().execute(QStringLiteral("UPDATE NAMES SET ACLEVEL = '7' WHERE USERNAME = 'HEMI'"));
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    EXPECT_FALSE(form.Post());
    EXPECT_EQ(numbers(*p), QList<int>{8063});
    // The name from the earlier post must still stand. "Mine" here would mean that the refused
    // post had written its row all the same.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT DISPLAYNM FROM NAMES WHERE USERNAME = 'HEMI'")).toString(),
              QStringLiteral("Hemi W."));
}

// The user's row and his salesperson rows change together or not at all.
TEST_F(Security, AUsersChangeAndItsSalespersonRowsAreOneUnitOfWork)
{
    systest::insertUser(con(), QStringLiteral("HEMI"), QStringLiteral("3"));
    salesPerson(QStringLiteral("Hemi Walker"), QStringLiteral("HEMI"), QStringLiteral("E1"));
    // Only the salesperson part is made to fail, and the user's own row could be written. If the
    // two were not in one transaction, the change in NAMES would be left behind for the checks
    // below to find.
    refuse(QStringLiteral("SALESMEN"), QStringLiteral("UPDATE"), QStringLiteral("NEW.UserName = 'HEMI'"));
    TUserAdmin users(conPtr());
    EXPECT_ANY_THROW(users.ToggleInactive(QStringLiteral("HEMI"), false));
    const std::optional<UserRow> loaded = users.Read(QStringLiteral("HEMI"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->inactive);
    // Save is given the row as it was read and the row as wanted, so the loaded one is copied and
    // left unchanged.
    UserRow moved = *loaded;
    moved.entity = QStringLiteral("E2");
    EXPECT_ANY_THROW(users.Save(*loaded, moved));
    EXPECT_EQ(users.Read(QStringLiteral("HEMI"))->entity, QStringLiteral("E1"));
    EXPECT_FALSE(con().scalar(QStringLiteral("SELECT DISCONTD FROM SALESMEN WHERE UserName = 'HEMI'")).toBool());
}

// One loop runs both groups through the same steps, so the difference in the messages comes from
// the group alone.
TEST_F(Security, GroupZeroIsNeverDeletedAndADeletedGroupTakesItsRightsAndMembers)
{
    systest::insertUser(con(), QStringLiteral("CLERK"), QStringLiteral("3"));
    // This grant gives the group its rights in LISTS and CLERK his place in LEVELS. The group's
    // own row in UGROUPS is inserted separately, so all three tables hold something to delete.
    systest::grant(con(), QStringLiteral("CLERK"), 40, QStringLiteral("OE"), {1, 2});
    con().execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (40, 'Counter')"));
    TfrmGroupAccess form(conPtr(), adtest::ProgramFolders(adtest::ProgramFolders::all()).bin());
    for (qint64 group : {qint64(0), qint64(40)}) {
        ASSERT_TRUE(form.PositionOn(group));
        ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("ok")});
        form.Delete();
        // The question 5002 comes first for either group. Group 0 is refused with 6103 only after
        // the yes; for group 40 the second answer is left unused.
        EXPECT_EQ(numbers(*p), group == 0 ? (QList<int>{5002, 6103}) : QList<int>{5002}) << group;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UGROUPS WHERE ID = 0")), 1);
    // Group 0 must keep its rights as well as its row. A delete that cleared LISTS before it was
    // refused would show here.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = 0")), 0);
    for (const char *sql : {"SELECT COUNT(*) FROM UGROUPS WHERE ID = 40", "SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = 40",
                            "SELECT COUNT(*) FROM LEVELS WHERE \"GROUP\" = 40"})
        EXPECT_EQ(count(QLatin1String(sql)), 0) << sql;
}

// Starts from group 40 holding the menus 18 and 78 of QX and nothing of OE. The expected lists in
// the tests are reckoned from that state.
class GroupRights : public Security {
protected:
    void SetUp() override
    {
        con().execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (40, 'Counter')"));
        for (int menu : {18, 78})
            con().execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (40, 'QX', :N)"),
                          {{QStringLiteral("N"), menu}});
    }
    // Rows are read straight from LISTS and not made unique, so a right stored twice shows twice
    // and fails the comparison. The fixed order lets callers compare whole lists.
    QList<int> held(const char *module, qint64 group = 40)
    {
        QList<int> menus;
        db::Query q(conPtr(), QStringLiteral("SELECT MENU FROM LISTS WHERE \"GROUP\" = :G AND MODULE = :M ORDER BY MENU"));
        q.setParam(QStringLiteral("G"), group);
        q.setParam(QStringLiteral("M"), QLatin1String(module));
        q.open();
        for (q.first(); !q.eof(); q.next())
            menus << q[QStringLiteral("MENU")].asInteger();
        return menus;
    }
};

// The cases build on one another, and each expected list is the whole state after its Apply. QX
// goes from 18 and 78 to 20, then to 14 and 20; OE goes from nothing to 1 and 2, then to 1.
// Changing their order changes the results.
TEST_F(GroupRights, ApplyWritesWhatTheTicksEndedAs)
{
    const struct {
        const char *what;
        // Menu 20 of QX is one of a set of choices, so ticking it takes 18 away. Menu 78 goes with
        // it when the change is applied, which is why the second case ends with 20 alone.
        QList<std::tuple<const char *, int, int, bool>> ticks; // module, main menu, menu, granted
        QList<int> qx, oe;
    } cases[] = {
        {"ticked and unticked again", {{"OE", 1, 2, true}, {"OE", 1, 2, false}}, {18, 78}, {}},
        {"one find field of the pickers", {{"QX", 17, 20, true}}, {20}, {}},
        {"items of two modules", {{"OE", 1, 1, true}, {"OE", 1, 2, true}, {"QX", 6, 14, true}}, {14, 20}, {1, 2}},
        {"an item taken away", {{"OE", 1, 2, false}}, {14, 20}, {1}},
    };
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    TfrmGroupAccess form(conPtr(), folders.bin());
    ASSERT_TRUE(form.PositionOn(40));
    for (const auto &c : cases) {
        ASSERT_TRUE(form.ShowRights()) << c.what;
        for (const auto &[module, mainMenu, menu, granted] : c.ticks) {
            // The main menu has to be selected first. SetItem is given only the menu number and
            // works on the items now shown.
            form.SelectMainMenu(QLatin1String(module), mainMenu);
            form.SetItem(menu, granted);
        }
        // Enabled even in the first case, whose two ticks cancel out. A touched item counts as
        // pending though it ends as it began.
        EXPECT_TRUE(form.bbnApply->isEnabled()) << c.what;
        {
            ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
            EXPECT_FALSE(form.ShowGroups()) << c.what << ": pending changes keep the page";
            EXPECT_EQ(numbers(*p), QList<int>{8114}) << c.what;
        }
        ASSERT_TRUE(form.Apply()) << c.what;
        EXPECT_FALSE(form.bbnApply->isEnabled());
        EXPECT_EQ(held("QX"), c.qx) << c.what;
        EXPECT_EQ(held("OE"), c.oe) << c.what;
        // With the changes stored, the same call that was refused above now succeeds and leaves
        // the window ready for the next case.
        ASSERT_TRUE(form.ShowGroups()) << c.what;
    }
    // The find fields show as one choice: only 20 of them is on.
    ASSERT_TRUE(form.ShowRights());
    form.SelectMainMenu(QStringLiteral("QX"), 17);
    // The buttons are made anew for the main menu shown and are found by object name, "item"
    // followed by the menu number.
    const auto *dye = form.ckbItems->findChild<QAbstractButton *>(QStringLiteral("item20"));
    const auto *item = form.ckbItems->findChild<QAbstractButton *>(QStringLiteral("item18"));
    ASSERT_TRUE(dye && item);
    // The class matters here: radio buttons tell the administrator that choosing one field drops
    // the other, where check boxes would suggest that several can be held.
    EXPECT_STREQ(dye->metaObject()->className(), "QRadioButton");
    EXPECT_TRUE(dye->isChecked());
    EXPECT_FALSE(item->isChecked());
}

// Add opens the rights page before there is a group to hold rights. The group's row comes into
// being when the description is finished, and only then can the tree be used.
TEST_F(GroupRights, ANewGroupsRightsTreeOpensOnceItIsDescribedAndItsTicksAreStored)
{
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    TfrmGroupAccess form(conPtr(), folders.bin());
    ASSERT_TRUE(form.ShowGroups());
    form.bbnAdd->click();
    ASSERT_EQ(form.pages->currentWidget(), form.tsRights);
    EXPECT_FALSE(form.tvTree->isEnabled()) << "no group to give rights to yet";
    form.edDescription->setText(QStringLiteral("Cutters"));
    // Setting text from code does not emit editingFinished, so the signal that makes the window
    // store the group is sent by hand.
    Q_EMIT form.edDescription->editingFinished();
    // The program chooses the group's number, so it is looked up by description. The check below
    // stops the test if no row was stored.
    const qint64 id = count(QStringLiteral("SELECT ID FROM UGROUPS WHERE DESCRIPT = 'Cutters'"));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(form.tvTree->isEnabled());
    EXPECT_GT(form.tvTree->topLevelItem(0)->childCount(), 0) << "the tree lists the new group's menus";
    EXPECT_EQ(zarn::test::announcedName(form.tvTree), QStringLiteral("Rights")) << "read by its page's caption";
    form.SelectMainMenu(QStringLiteral("OE"), 1);
    auto *item = form.ckbItems->findChild<QAbstractButton *>(QStringLiteral("item2"));
    ASSERT_TRUE(item);
    // A disabled button ignores click(), and the test would go on to apply nothing. Stopping here
    // shows the real cause.
    ASSERT_TRUE(item->isEnabled());
    // A real click tests the path from the button to the pending changes, which SetItem would pass
    // by.
    item->click();
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(held("OE", id), QList<int>{2});
    ASSERT_TRUE(form.ShowGroups());
    // The description was stored once when its editing finished. Apply and the return to the list
    // must take up that row and not insert a second.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UGROUPS WHERE DESCRIPT = 'Cutters'")), 1) << "made once";
}

// Group 0 must not lose the rights needed to give rights back. The rule is tried three ways: the
// greyed buttons, SetItem called directly, and SelectAll.
TEST_F(GroupRights, GroupZeroKeepsItsSecurityMenuAndTheAdministrationButton)
{
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    TfrmGroupAccess form(conPtr(), folders.bin());
    ASSERT_TRUE(form.PositionOn(0));
    ASSERT_TRUE(form.ShowRights());
    // Menus 53 and 54 of AD and 7 of QX are fixed for group 0. QX 14 and AD 2 are ordinary rights
    // beside them and show that the others can still be taken away.
    const struct {
        const char *module;
        int mainMenu, menu;
        bool greyed;
    } cases[] = {{"AD", 52, 53, true}, {"AD", 52, 54, true}, {"QX", 6, 7, true}, {"QX", 6, 14, false}, {"AD", 1, 2, false}};
    for (const auto &c : cases) {
        form.SelectMainMenu(QLatin1String(c.module), c.mainMenu);
        auto *b = form.ckbItems->findChild<QAbstractButton *>(QStringLiteral("item%1").arg(c.menu));
        ASSERT_TRUE(b) << c.module << c.menu;
        EXPECT_TRUE(b->isChecked()) << c.module << c.menu;
        EXPECT_EQ(b->isEnabled(), !c.greyed) << c.module << c.menu;
        // Called for the greyed items too. This does not go through the button, so a disabled
        // button alone would not keep the right.
        form.SetItem(c.menu, false);
    }
    form.SelectMainMenu(QStringLiteral("AD"), 52);
    // Clearing the whole menu covers 53 and 54 in one step, and must leave both in place.
    form.SelectAll(false);
    ASSERT_TRUE(form.Apply());
    EXPECT_TRUE(held("AD", 0).contains(53));
    EXPECT_TRUE(held("AD", 0).contains(54));
    EXPECT_TRUE(held("QX", 0).contains(7));
    EXPECT_FALSE(held("QX", 0).contains(14));
    EXPECT_FALSE(held("AD", 0).contains(2));
}

// Works on the data class without a window. A failed Apply has two duties: the database is as
// before, and the changes are still there to try again.
TEST_F(GroupRights, AnApplyThatFailsWritesNothingAndKeepsItsChangesPending)
{
    // The last right is refused by the database.
    refuse(QStringLiteral("LISTS"), QStringLiteral("INSERT"), QStringLiteral("NEW.MENU = 99"));
    TGroupRights rights(conPtr());
    rights.Load(40);
    rights.Change(QStringLiteral("OE"), 1, 2, true);
    rights.Change(QStringLiteral("QX"), 17, 20, true);
    // Menu 99 is given last so that the other changes may already be written when the trigger
    // refuses it. Only a rollback of the whole unit then leaves the group as it was.
    rights.Change(QStringLiteral("OE"), 1, 99, true);
    EXPECT_ANY_THROW(rights.Apply());
    EXPECT_EQ(held("OE"), QList<int>{});
    EXPECT_EQ(held("QX"), (QList<int>{18, 78}));
    // Granting 20 puts its whole set of choices among the changes: 20 on, and 18, 19 and 21 off.
    // With the two of OE that makes six. The 78 that Apply also removes is not counted.
    EXPECT_EQ(rights.Pending().size(), 6); // OE 2, QX 18 to 21, OE 99
    // Once the database takes it, the same changes go in.
    rights.Change(QStringLiteral("OE"), 1, 99, false);
    // Only menu 99 was changed since the failure. That OE 2 and QX 20 now go in shows they were
    // kept from the first attempt. Taking 99 away inserts no row, so the trigger stays quiet.
    rights.Apply();
    EXPECT_EQ(held("OE"), QList<int>{2});
    EXPECT_EQ(held("QX"), QList<int>{20});
    EXPECT_FALSE(rights.HasPending());

    // A group deleted meanwhile takes nothing.
    rights.Change(QStringLiteral("OE"), 1, 3, true);
    // Only the group's own row goes; its rights stay in LISTS. Apply therefore has to look for the
    // row in UGROUPS, as finding old rights says nothing about the group.
    con().execute(QStringLiteral("DELETE FROM UGROUPS WHERE ID = 40"));
    try {
        rights.Apply();
        // Reached only if Apply did not throw. The try block is used because the number of the
        // exception has to be checked as well as its type.
        ADD_FAILURE() << "applied to a deleted group";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 8066);
    }
    EXPECT_EQ(held("OE"), QList<int>{2});
    EXPECT_TRUE(rights.HasPending());
}

// A program counts as installed when its folder beside the others holds it. Here only ad and ip
// exist at first, so their items can be ticked while those of Order Entry are grey.
TEST_F(Security, TheRightsTreeTellsWhichProgramsAreInstalledAndGreysTheItemsOfTheOthers)
{
    const adtest::ProgramFolders folders({"ad", "ip"});
    // The custom-reports program in a sibling folder "di" does not count.
    QDir(folders.bin()).mkpath(QStringLiteral("../di"));
    // Opening for writing creates an empty file, which is enough because only its presence counts.
    // The folder must be made first, as opening a file does not create folders.
    QFile(folders.bin() + QStringLiteral("/../di/kvorp")).open(QIODevice::WriteOnly);
    con().execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (40, 'Counter')"));
    TfrmGroupAccess form(conPtr(), folders.bin());
    // Finds a top-level node by its caption and returns the description kept in its data. The text
    // for a missing node keeps a wrong caption from passing as an empty description.
    const auto description = [&form](const QString &caption) {
        for (int i = 0; i < form.tvTree->topLevelItemCount(); ++i)
            if (form.tvTree->topLevelItem(i)->text(0) == caption)
                return form.tvTree->topLevelItem(i)->data(0, Qt::UserRole + 2).toString();
        return QStringLiteral("(no node)");
    };
    EXPECT_EQ(description(QStringLiteral("Inventory/Purchasing")), FormatZarnMessage(8103, {QStringLiteral("Inventory/Purchasing")}));
    EXPECT_EQ(description(QStringLiteral("Order Entry")), LoadZarnResString(8104));
    EXPECT_EQ(description(QStringLiteral("Reports")), LoadZarnResString(8104));
    EXPECT_EQ(description(QStringLiteral("Common Rights")), LoadZarnResString(8105));
    EXPECT_FALSE(form.ModuleInstalled(QStringLiteral("RP")));
    QDir(folders.bin()).mkpath(QStringLiteral("../rp"));
    QFile(folders.bin() + QStringLiteral("/../rp/kvorp")).open(QIODevice::WriteOnly);
    // The same window now finds the program, so the folders are looked at on each call and no
    // answer is kept from when the window opened.
    EXPECT_TRUE(form.ModuleInstalled(QStringLiteral("RP")));

    ASSERT_TRUE(form.PositionOn(40));
    ASSERT_TRUE(form.ShowRights());
    const struct {
        const char *module;
        bool enabled;
    } cases[] = {{"OE", false}, {"IP", true}, {"AD", true}};
    for (const auto &c : cases) {
        const QString module = QLatin1String(c.module);
        ASSERT_FALSE(form.rights().MainMenus(module).isEmpty()) << c.module;
        const MainMenuRights &first = form.rights().MainMenus(module).first();
        form.SelectMainMenu(module, first.mainMenu);
        const auto items = form.ckbItems->findChildren<QAbstractButton *>();
        // Without this check a main menu with no items would pass, since the loop below would have
        // nothing to test.
        ASSERT_FALSE(items.isEmpty()) << c.module;
        for (const QAbstractButton *b : items) {
            EXPECT_EQ(b->isEnabled(), c.enabled) << c.module << " " << qPrintable(b->text());
            EXPECT_FALSE(b->isChecked()) << "a group without rights shows every item unticked";
        }
    }
}

// The moves near the end form one story: group 0 starts with ADMIN alone, gains KIM, then loses
// ADMIN. Each step depends on the members the step before left.
TEST_F(Security, InactiveUsersAreNotOfferedAndGroupZeroKeepsAMember)
{
    systest::insertUser(con(), QStringLiteral("GONE"), QStringLiteral("3"), true);
    systest::insertUser(con(), QStringLiteral("KIM"), QStringLiteral("3"));
    // The level given is 9 whoever acts, though KIM's stored level is 3. The list is searched by
    // the stored level, so acting as KIM does not bring KIM into the find by level 9.
    const auto actAs = [](const char *user) {
        SetCurrentModuleUser({QLatin1String(user), QLatin1String(user), QStringLiteral("E1"), QLatin1Char('9')});
    };
    actAs("KIM");
    TfrmAssignUsers form(conPtr());
    form.rgOrderby->setCurrentIndex(0);
    EXPECT_TRUE(form.PositionOn(QStringLiteral("KIM")));
    EXPECT_FALSE(form.PositionOn(QStringLiteral("GONE")));
    // Found by level: only the level-9 users.
    form.rgFindBy->setCurrentIndex(2);
    form.edFind->setText(QStringLiteral("9"));
    form.LoadUsers();
    EXPECT_TRUE(form.PositionOn(QStringLiteral("ADMIN")));
    EXPECT_FALSE(form.PositionOn(QStringLiteral("KIM")));
    // Nothing listed: the Groups page is refused and says why.
    form.edFind->setText(QStringLiteral("7"));
    form.LoadUsers();
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        EXPECT_FALSE(form.ShowGroups());
        EXPECT_EQ(numbers(*p), QList<int>{8115});
    }
    // The find text must be emptied before the moves. With 7 still in it no user is listed, and
    // positioning on one would fail.
    form.edFind->clear();
    // Makes one move as the given user and compares both the message and the list. A failed ASSERT
    // inside leaves only this function, so the moves after it still run.
    const auto move = [&](const char *who, const char *user, bool add, int refusal) {
        actAs(who);
        // The order is fixed: back to the user page, then onto the user, then to his groups. The
        // group lists are filled for the user who is current when their page opens.
        form.ShowUsers();
        ASSERT_TRUE(form.PositionOn(QLatin1String(user)));
        ASSERT_TRUE(form.ShowGroups());
        // Adding picks from the groups the user is not in and removing from those he is in. Not
        // finding the group in the right list means that an earlier move went wrong.
        QListWidget *from = add ? form.lbAvail : form.lbCurrent;
        const auto found = from->findItems(QStringLiteral("Administrators"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << who << " " << user;
        from->setCurrentItem(found.first());
        const int before = form.lbCurrent->count();
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        add ? form.AddOne() : form.RemoveOne();
        EXPECT_EQ(numbers(*p), refusal ? QList<int>{refusal} : QList<int>{}) << who << " " << user;
        EXPECT_EQ(form.lbCurrent->count(), refusal ? before : before + (add ? 1 : -1)) << "the lists follow what is stored";
    };
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Assign Users to Groups"));
    // KIM is not in group 0, yet the answer is 6093 and not 19480: the rule that the group keeps a
    // member is met before the question of who may change it.
    move("KIM", "ADMIN", false, 6093); // the only member of group 0
    move("KIM", "KIM", true, 19481);   // nobody joins a group himself
    move("ADMIN", "KIM", true, 0);     // a member of group 0 puts KIM in it
    // Group 0 has two members by now, so the refusal comes from the rule about one's own groups
    // and not from the one about the last member.
    move("ADMIN", "ADMIN", false, 19481);
    move("KIM", "ADMIN", false, 0); // either of the two may take the other out
    move("ADMIN", "KIM", false, 6093);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE \"GROUP\" = 0")), 1);
    // The count above shows one member left; this one shows that it is KIM, so the right person
    // was taken out.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LEVELS WHERE USERNAME = 'KIM' AND \"GROUP\" = 0")), 1);
}

// A user holding one Security right outside group 0, against himself, an
// administrator and an ordinary user, in the three editors; and an
// administrator doing what the holder may not.
TEST_F(Security, ASecurityRightOutsideGroupZeroRaisesNobodyAndEachRefusalSaysWhy)
{
    con().execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (101, 'Holders')"));
    con().execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (102, 'Clerks')"));
    systest::insertUser(con(), QStringLiteral("HOLDER"), QStringLiteral("5"));
    systest::grant(con(), QStringLiteral("HOLDER"), 101, QStringLiteral("AD"), {49, 53, 54});
    systest::insertUser(con(), QStringLiteral("BOSS"), QStringLiteral("9"));
    // No rights are listed, so this grant serves only to make BOSS a member of group 0. What he
    // may do beyond HOLDER comes from that membership.
    systest::grant(con(), QStringLiteral("BOSS"), kAdminGroup, QStringLiteral("AD"), {});
    systest::insertUser(con(), QStringLiteral("CLERK"), QStringLiteral("3"));
    systest::grant(con(), QStringLiteral("CLERK"), 102, QStringLiteral("OE"), {1});
    // Everything the editors could change.
    const auto stored = [this] {
        // Rows are flattened to text in a fixed order, so the contents before and after a change
        // can be compared as one list. The password hash is among the columns, so a reset that
        // should have been refused shows as well.
        QStringList rows;
        for (const char *sql : {"SELECT USERNAME, PASSWORD, ACLEVEL, DISPLAYNM, InActive FROM NAMES ORDER BY USERNAME",
                                "SELECT USERNAME, \"GROUP\" FROM LEVELS ORDER BY USERNAME, \"GROUP\"",
                                "SELECT \"GROUP\", MODULE, MENU FROM LISTS ORDER BY \"GROUP\", MODULE, MENU"}) {
            db::Query q(conPtr(), QLatin1String(sql));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                QStringList values;
                for (const auto &f : q.fields())
                    values << f->asString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    };
    // An empty level or display name means that the field is left alone, so a case can change one
    // without the other.
    const auto editUser = [this](const char *user, const char *level, const char *display) {
        TfrmEditUsers form(conPtr(), false);
        form.ckbInactive->setChecked(true);
        ASSERT_TRUE(form.PositionOn(QLatin1String(user))) << user;
        form.pages->setCurrentWidget(form.tsEdit);
        if (*level) {
            form.cbLevel->setCurrentText(QLatin1String(level));
            form.cbLevel->activated(form.cbLevel->currentIndex());
        }
        if (*display) {
            form.edDisplayName->setText(QLatin1String(display));
            form.edDisplayName->textEdited(form.edDisplayName->text());
        }
        form.Post();
        // A refused Post leaves the window in edit. Cancelling drops that edit, so that closing
        // the window does not bring up a second message. The result of Post is ignored because the
        // case is judged by its messages and the stored rows.
        form.CancelEdit();
    };
    const auto resetPassword = [this](const char *user) {
        TfrmEditUsers form(conPtr(), false);
        ASSERT_TRUE(form.PositionOn(QLatin1String(user))) << user;
        form.ResetPassword();
    };
    const auto markInactive = [this](const char *user) {
        TfrmEditUsers form(conPtr(), false);
        ASSERT_TRUE(form.PositionOn(QLatin1String(user))) << user;
        form.ToggleInactive();
    };
    const auto moveUser = [this](const char *user, const char *group, bool add) {
        TfrmAssignUsers form(conPtr());
        ASSERT_TRUE(form.PositionOn(QLatin1String(user))) << user;
        ASSERT_TRUE(form.ShowGroups());
        QListWidget *from = add ? form.lbAvail : form.lbCurrent;
        const auto found = from->findItems(QLatin1String(group), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << user << " " << group;
        from->setCurrentItem(found.first());
        add ? form.AddOne() : form.RemoveOne();
    };
    // Declared outside the function below, which holds it by reference, so that the folders last
    // as long as the cases that use them.
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    const auto grantRight = [&](qint64 group) {
        TfrmGroupAccess form(conPtr(), folders.bin());
        ASSERT_TRUE(form.PositionOn(group));
        ASSERT_TRUE(form.ShowRights());
        form.SelectMainMenu(QStringLiteral("OE"), 1);
        form.SetItem(2, true);
        form.Apply();
        form.rights().Load(group); // nothing pending is left to ask about
    };
    const auto has = [this](const char *sql) { return count(QLatin1String(sql)) > 0; };
    // The refusals by number: 19480 changing group 0 from outside it, 19481 one's own groups,
    // 19482 editing an administrator, 19483 giving level 9, 19484 one's own level, 19485 the
    // rights of one's own group. The cases share one dataset and run in order: CLERK ends with
    // level 9 and in group 0, so a case where HOLDER changes him must come before that.
    const struct {
        const char *what;
        const char *actor;
        std::function<void()> change;
        int refusal;             // 0: allowed
        const char *storedCheck; // allowed: a count that must then be 1 or more
    } cases[] = {
        {"puts himself into group 0", "HOLDER", [&] { moveUser("HOLDER", "Administrators", true); }, 19481, nullptr},
        {"takes himself out of his group", "HOLDER", [&] { moveUser("HOLDER", "Holders", false); }, 19481, nullptr},
        {"puts a clerk into group 0", "HOLDER", [&] { moveUser("CLERK", "Administrators", true); }, 19480, nullptr},
        {"takes an administrator out of group 0", "HOLDER", [&] { moveUser("BOSS", "Administrators", false); }, 19480, nullptr},
        {"resets an administrator's password", "HOLDER", [&] { resetPassword("BOSS"); }, 19482, nullptr},
        {"renames an administrator", "HOLDER", [&] { editUser("BOSS", "", "Not the boss"); }, 19482, nullptr},
        {"marks an administrator inactive", "HOLDER", [&] { markInactive("BOSS"); }, 19482, nullptr},
        {"raises his own level", "HOLDER", [&] { editUser("HOLDER", "6", ""); }, 19484, nullptr},
        {"gives himself level 9", "HOLDER", [&] { editUser("HOLDER", "9", ""); }, 19484, nullptr},
        {"gives a clerk level 9", "HOLDER", [&] { editUser("CLERK", "9", ""); }, 19483, nullptr},
        {"grants his own group a right", "HOLDER", [&] { grantRight(101); }, 19485, nullptr},
        {"an administrator grants his own group a right", "BOSS", [&] { grantRight(kAdminGroup); }, 19485, nullptr},
        {"an administrator changes his own level", "BOSS", [&] { editUser("BOSS", "8", ""); }, 19484, nullptr},
        {"renames himself", "HOLDER", [&] { editUser("HOLDER", "", "Holder Two"); }, 0,
         "SELECT COUNT(*) FROM NAMES WHERE USERNAME = 'HOLDER' AND DISPLAYNM = 'Holder Two'"},
        {"gives a clerk level 4", "HOLDER", [&] { editUser("CLERK", "4", ""); }, 0,
         "SELECT COUNT(*) FROM NAMES WHERE USERNAME = 'CLERK' AND ACLEVEL = '4'"},
        {"resets a clerk's password", "HOLDER", [&] { resetPassword("CLERK"); }, 0,
         "SELECT COUNT(*) FROM NAMES WHERE USERNAME = 'CLERK' AND MustChange = TRUE"},
        {"puts a clerk into his group", "HOLDER", [&] { moveUser("CLERK", "Holders", true); }, 0,
         "SELECT COUNT(*) FROM LEVELS WHERE USERNAME = 'CLERK' AND \"GROUP\" = 101"},
        {"grants the clerks' group a right", "HOLDER", [&] { grantRight(102); }, 0,
         "SELECT COUNT(*) FROM LISTS WHERE \"GROUP\" = 102 AND MODULE = 'OE' AND MENU = 2"},
        {"an administrator gives a clerk level 9", "BOSS", [&] { editUser("CLERK", "9", ""); }, 0,
         "SELECT COUNT(*) FROM NAMES WHERE USERNAME = 'CLERK' AND ACLEVEL = '9'"},
        {"an administrator puts a clerk into group 0", "BOSS", [&] { moveUser("CLERK", "Administrators", true); }, 0,
         "SELECT COUNT(*) FROM LEVELS WHERE USERNAME = 'CLERK' AND \"GROUP\" = 0"},
        {"an administrator resets another's password", "BOSS", [&] { resetPassword("HOLDER"); }, 0,
         "SELECT COUNT(*) FROM NAMES WHERE USERNAME = 'HOLDER' AND MustChange = TRUE"},
    };
    for (const auto &c : cases) {
        // The level is 5 for all the actors, BOSS included. He may still do what HOLDER may not,
        // so the outcome does not rest on the level in the session.
        SetCurrentModuleUser({QLatin1String(c.actor), QLatin1String(c.actor), QStringLiteral("E1"), QLatin1Char('5')});
        // Taken anew for each case, because the allowed ones before it have changed the tables.
        const QStringList before = stored();
        // Reset and the inactive mark ask first; every refusal or shown
        // password is one message box.
        const bool asks = QByteArray(c.what).contains("password") || QByteArray(c.what).contains("inactive");
        // Which answers are scripted depends on the words "password" and "inactive" in the case's
        // description. A new case that asks first needs one of them in its text, and one that does
        // not ask must avoid both.
        ui::ScopedScriptedPrompter p(asks ? QStringList{QStringLiteral("yes"), QStringLiteral("ok")}
                                          : QStringList{QStringLiteral("ok")});
        c.change();
        QList<int> refusals;
        // The questions 8061 and 8065 and the password box 8062 belong to the normal course. What
        // remains are refusals, so an allowed case must leave this list empty.
        for (int n : numbers(*p))
            if (n != 8061 && n != 8062 && n != 8065)
                refusals << n;
        if (c.refusal) {
            EXPECT_EQ(refusals, QList<int>{c.refusal}) << c.what;
            // A message alone is not enough: a change that was refused but partly written would
            // differ from the rows taken before it.
            EXPECT_EQ(stored(), before) << c.what << ": nothing is stored";
        } else {
            EXPECT_EQ(refusals, QList<int>{}) << c.what;
            EXPECT_TRUE(has(c.storedCheck)) << c.what;
        }
    }
    // The data layer decides by the session's user, whatever a caller passes.
    SetCurrentModuleUser({QStringLiteral("HOLDER"), QStringLiteral("HOLDER"), QStringLiteral("E1"), QLatin1Char('9')});
    // The windows are left out here and the session claims level 9. The refusal must still come,
    // so the rule is kept by the class that writes and not only by the editors.
    TGroupMembers members(conPtr());
    try {
        members.Add(QStringLiteral("HOLDER"), kAdminGroup);
        ADD_FAILURE() << "joined group 0";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 19481);
    }
}

} // namespace
