// The override and sales gates on the demo shop: which managers are
// offered, the warning texts, passwords checked against hashes in any
// letter case, tries counted across dialogs with the wait, the credit-hold
// password's case rule, the sales check list and the audit rows.

#include "zarn/orders/OverrideGates.h"

#include "RaisedNumber.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/PasswordHash.h"
#include "zarn/test/ShopDataset.h"

#include <QComboBox>
#include <QTimeZone>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;
using zarn::orders::test::raisedNumber;

namespace {

// Every test gets a fresh dataset and connection, but the try counter is one instance for the
// whole process, so it is reset both before and after each test. The dataset is declared first and
// therefore destroyed last, after the connection and module that use it.
class Gates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripted prompter goes in before the module is created and comes out after it is
        // gone, so no message meets a missing script in between.
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
        const QString add = QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM, ACLEVEL, PASSWORD, InActive) "
                                           "VALUES (:U, :D, :L, :P, :I)");
        const QString hash = zarn::test::passwordHash(QStringLiteral("SECRET"));
        // The three users share one password and differ only in level and the inactive flag: ZMGR
        // is level 9 and active, ZOLD is level 9 but inactive, ZCLERK is active at level 8. A
        // manager list that holds only ZMGR therefore proves both conditions.
        con->execute(add, {{"U", "ZMGR"}, {"D", "Zelda Manager"}, {"L", "9"}, {"P", hash}, {"I", false}});
        con->execute(add, {{"U", "ZOLD"}, {"D", "Zed Former"}, {"L", "9"}, {"P", hash}, {"I", true}});
        con->execute(add, {{"U", "ZCLERK"}, {"D", "Zoe Clerk"}, {"L", "8"}, {"P", hash}, {"I", false}});
        TOverrideTries::instance().Reset();
        // The counter reads its time from the fixture, so time stands still until a test moves the
        // clock member. No test has to sleep through the wait.
        TOverrideTries::instance().now = [this] { return clock; };
    }
    void TearDown() override
    {
        TOverrideTries::instance().Reset();
        // The function set in SetUp captured this fixture, so it must be replaced before the
        // fixture is destroyed.
        TOverrideTries::instance().now = [] { return QDateTime::currentDateTimeUtc(); };
        sys.reset();
        prompts.reset();
    }
    // The numbers of the messages shown since the last call.
    QList<int> shown() { return zarn::orders::test::shownNumbers(**prompts); }
    // Counts the audit rows of one kind with one outcome, so a refusal logged as a grant would not
    // be counted.
    int logRows(const char *kind, bool granted)
    {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM OverrideLog WHERE Kind = :K AND Granted = :G"),
                           {{"K", QString::fromLatin1(kind)}, {"G", granted}})
            .toInt();
    }

    zarn::test::ShopDataset ds;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
    // A fixed start in UTC keeps the added seconds exact, whatever the machine's own date or time
    // zone.
    QDateTime clock = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
};

TEST_F(Gates, OnlyActiveManagersAreOfferedAndTheWarningNamesTheCase)
{
    TfrmMgrOverRide form(con, QStringLiteral("I"));
    const QStringList names = form.ManagerNames();
    EXPECT_TRUE(names.contains(QStringLiteral("Zelda Manager")));
    EXPECT_FALSE(names.contains(QStringLiteral("Zed Former")));
    EXPECT_FALSE(names.contains(QStringLiteral("Zoe Clerk")));
    // No manager has been picked and no password typed yet, so OK has to be off.
    EXPECT_FALSE(form.okButton()->isEnabled());
    EXPECT_EQ(form.WarningText(), FormatZarnMessage(5367, {GetDocName(QStringLiteral("I"))}));

    // The approver's name chooses the wording: an empty one gives the text about the minimum of
    // 15, a given one the text that opens with the margin and ends with the name. The caller owns
    // the returned form, hence the unique_ptr.
    std::unique_ptr<TfrmMgrOverRide> never(TfrmMgrOverRide::CreateForMargin(con, {}, Money(15), Money(-1)));
    EXPECT_TRUE(never->WarningText().startsWith(QStringLiteral("The margin is below the minimum of 15")))
        << never->WarningText().toStdString();
    std::unique_ptr<TfrmMgrOverRide> before(
        TfrmMgrOverRide::CreateForMargin(con, QStringLiteral("Zelda Manager"), Money(15), *Money::parse(u"12.5")));
    EXPECT_TRUE(before->WarningText().startsWith(QStringLiteral("The margin 12.5")));
    EXPECT_TRUE(before->WarningText().endsWith(QStringLiteral("was approved by Zelda Manager.")));
}

TEST_F(Gates, ManagerPasswordInAnyCaseAndThreeWrongTriesWait)
{
    (*prompts)->addAnswers({"ok", "ok", "ok", "ok"});
    {
        TfrmMgrOverRide form(con, QStringLiteral("Q"));
        // The user name is stored as ZMGR, so finding it by "zmgr" shows that the key, like the
        // password, is matched in any letter case.
        ASSERT_TRUE(form.selectKey(QStringLiteral("zmgr")));
        form.password()->setText(QStringLiteral("secret"));
        EXPECT_TRUE(form.okButton()->isEnabled());
        form.OkClicked();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.GetManager(), QStringLiteral("Zelda Manager"));
        EXPECT_TRUE(shown().isEmpty());
    }
    {
        TfrmMgrOverRide form(con, QStringLiteral("Q"));
        form.selectKey(QStringLiteral("ZMGR"));
        for (int i = 0; i < 3; ++i) {
            form.password()->setText(QStringLiteral("wrong"));
            form.OkClicked();
        }
        // Each wrong password gives its own 6416, the third one included; the wait is only met on
        // the next attempt.
        EXPECT_EQ(shown(), (QList<int>{6416, 6416, 6416}));
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    {
        // Reopening gives no fresh tries: even the right password waits.
        TfrmMgrOverRide form(con, QStringLiteral("Q"));
        form.selectKey(QStringLiteral("ZMGR"));
        form.password()->setText(QStringLiteral("SECRET"));
        form.accept();  // a script's "ok" goes through the same check
        // The password is right here, so 5003 instead of 6416 shows that the wait is checked
        // first. With the three messages before it, this one matches the four "ok" answers queued
        // at the start.
        EXPECT_EQ(shown(), (QList<int>{5003}));
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // The clock has not moved since the wrong tries, so going from 9:00:00 to 9:01:01 must be
    // enough to end the wait.
    clock = clock.addSecs(61);
    TfrmMgrOverRide form(con, QStringLiteral("Q"));
    form.selectKey(QStringLiteral("ZMGR"));
    form.password()->setText(QStringLiteral("Secret"));
    form.OkClicked();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(Gates, CreditHoldPasswordIsHashedAndOnlyCapitalsMatch)
{
    const QString customer = con->scalar(QStringLiteral("SELECT MIN(ID) FROM CUST")).toString();
    con->execute(QStringLiteral("UPDATE CUST SET CREDITHOLD = :H WHERE ID = :I"), {{"H", true}, {"I", customer}});
    struct Case { const char *stored, *typed; bool granted; };
    // The typed text counts as capitals while the stored one is taken as it stands: "open" opens a
    // stored "OPEN", but a stored "open" is matched by neither spelling, not even by itself.
    const Case cases[] = {{"OPEN", "open", true}, {"OPEN", "OPEN", true}, {"open", "open", false}, {"OPEN", "SHUT", false}};
    for (const Case &c : cases) {
        // Without the reset, a refused case would leave a wrong try behind for the next one.
        TOverrideTries::instance().Reset();
        con->execute(QStringLiteral("UPDATE Sys SET MGROVRRIDE = :P"),
                     {{"P", EncodeOverridePassword(QString::fromLatin1(c.stored))}});
        TfrmCreditHold form(con, customer);
        EXPECT_TRUE(form.IsOnHold());
        form.enterText(QString::fromLatin1(c.typed));
        form.accept();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.granted) << c.stored << " " << c.typed;
    }
    // An unknown customer is refused in the constructor already. Had nothing been raised,
    // raisedNumber would return 0 and the comparison would fail.
    EXPECT_EQ(raisedNumber([&] { TfrmCreditHold missing(con, QStringLiteral("NOSUCH")); }), 6006);
}

TEST_F(Gates, SalesCheckNeedsEveryTick)
{
    // The list is emptied first so that the count is known: none here, then exactly the two added
    // below.
    con->execute(QStringLiteral("DELETE FROM SalesChk"));
    {
        TfrmSalesCheck none(con);
        EXPECT_FALSE(none.HasChecks());
    }
    for (const char *d : {"Measure checked", "Colour signed off"})
        con->execute(QStringLiteral("INSERT INTO SalesChk (\"DESC\") VALUES (:D)"), {{"D", QString::fromLatin1(d)}});
    TfrmSalesCheck form(con);
    ASSERT_EQ(form.checks()->count(), 2);
    EXPECT_FALSE(form.okButton()->isEnabled());
    form.checks()->item(0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(form.okButton()->isEnabled());
    form.checks()->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(form.okButton()->isEnabled());
    // OK must follow the ticks in both directions, so taking one back turns it off again.
    form.checks()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form.okButton()->isEnabled());
}

TEST_F(Gates, EveryOverrideAskedIsLogged)
{
    (*prompts)->addAnswers({QStringLiteral("text secret"), QStringLiteral("pick ZMGR"), QStringLiteral("cancel")});
    // The text and the pick answer this dialog, which leaves "cancel" for the margin dialog below.
    EXPECT_TRUE(ExecuteDeleteOverrideDialog(QStringLiteral("I")));
    QString by;
    EXPECT_FALSE(ExecuteMarginOverrideDialog(by, Money(15), Money(-1)));
    EXPECT_EQ(logRows("D", true), 1);
    // A cancelled request still leaves a row, with Granted false.
    EXPECT_EQ(logRows("M", false), 1);
    // The log keeps the user name, not the display name that GetManager returns.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Manager FROM OverrideLog WHERE Kind = 'D'")).toString(),
              QStringLiteral("ZMGR"));
    // The typed password is in no record of the prompter.
    for (const ui::PromptRecord &r : (*prompts)->records())
        EXPECT_FALSE(r.text.contains(QStringLiteral("secret"), Qt::CaseInsensitive));
}

} // namespace
