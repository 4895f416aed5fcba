#include "LauncherTestData.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/common/Messages.h"
#include "zarn/launcher/LogOn.h"
#include "zarn/launcher/MainMenu.h"
#include "zarn/launcher/MessagesWindow.h"
#include "zarn/test/Racers.h"

#include <QAction>
#include <QDateTime>
#include <QProcess>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::launcher;
using launchertest::LauncherData;

namespace {

class LogOnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        systest::insertUser(*data.con, QStringLiteral("SMITH"), QStringLiteral("3"));
        launchertest::setPassword(*data.con, QStringLiteral("SMITH"), QStringLiteral("Secret"));
        systest::insertUser(*data.con, QStringLiteral("GONE"), QStringLiteral("9"), true);
        launchertest::setPassword(*data.con, QStringLiteral("GONE"), QStringLiteral("secret"));
        systest::insertUser(*data.con, QStringLiteral("NOLEVEL"), QString());
        launchertest::setPassword(*data.con, QStringLiteral("NOLEVEL"), QStringLiteral("secret"));
        systest::insertUser(*data.con, QStringLiteral("LONGPW"), QStringLiteral("5"));
        launchertest::setPassword(*data.con, QStringLiteral("LONGPW"), QStringLiteral("abcdefghijklmno"));
        // Every common right but the Administration button (7) and Change DataSet (25).
        systest::grant(*data.con, QStringLiteral("SMITH"), 2, QStringLiteral("QX"), {8, 9, 10, 11, 12, 13, 14, 15, 16});
        launchertest::installFakeModules(modules.path());
        data.connectDm();
    }

    // Logs on through the prompts with the given answers.
    std::unique_ptr<TfrmMainMenu> logOn(const QString &user, const QString &password, const QStringList &more = {})
    {
        auto window = std::make_unique<TfrmMainMenu>(modules.path());
        ui::ScopedScriptedPrompter p(QStringList{QStringLiteral("text ") + user, QStringLiteral("text ") + password} + more);
        window->LogOn();
        lastMessages = launchertest::messageTexts(*p);
        return window;
    }

    LauncherData data;
    QTemporaryDir modules;
    QStringList lastMessages;
};

TEST_F(LogOnTest, CheckLogOnMatchesNamesAndPasswords)
{
    struct Case {
        const char *user;
        const char *password;
        char level;
        const char *storedName;
    };
    const Case cases[] = {
        {"smith", "secret", '3', "SMITH"}, // any case of name and password
        {"SMITH", "SECRET", '3', "SMITH"},
        {"Smith", "Secret", '3', "SMITH"},
        {"SMITH", "secrets", 'X', ""},
        {"SMYTH", "secret", 'X', ""},
        {"GONE", "secret", 'X', ""},    // inactive
        {"NOLEVEL", "secret", 'X', ""}, // no access level
    };
    for (const Case &c : cases) {
        const LogOnUser u = CheckLogOn(data.con, QLatin1String(c.user), QLatin1String(c.password));
        EXPECT_EQ(u.level, QLatin1Char(c.level)) << c.user << " " << c.password;
        EXPECT_EQ(u.userName, QLatin1String(c.storedName)) << c.user;
    }
}

TEST(LogOnDelay, NoneForTheFirstFewFailuresThenDoublingUpToHalfAMinute)
{
    const std::pair<int, int> cases[] = {{-1, 0},    {0, 0},     {2, 0},     {3, 1000},  {4, 2000},
                                         {5, 4000}, {7, 16000}, {8, 30000}, {50, 30000}};
    for (const auto &[failures, ms] : cases)
        EXPECT_EQ(LogOnDelay(failures).count(), ms) << failures;
}

TEST_F(LogOnTest, RepeatedFailuresWaitLongerThenLockAlikeForUnknownUsersAndWrongPasswordsEvenAfterARestart)
{
    QList<qint64> waits;
    const LogOnWaitFunction previous = SetLogOnWait([&](std::chrono::milliseconds d) { waits << d.count(); });
    // The waits of `n` tries, and the minutes of the lock the last met.
    int lockedFor = 0;
    const auto tries = [&](const db::ConnectionPtr &con, const QString &user, const QString &password, int n) {
        waits.clear();
        for (int i = 0; i < n; ++i) {
            const LogOnUser u = CheckLogOn(con, user, password);
            EXPECT_EQ(u.level, kLoggedOff) << user.toStdString();
            lockedFor = u.lockedMinutes;
        }
        return waits;
    };
    const QList<qint64> wrongPassword = tries(data.con, QStringLiteral("smith"), QStringLiteral("wrong"), 6);
    EXPECT_EQ(lockedFor, 5) << "the fifth failure locks the name";
    const QList<qint64> unknownUser = tries(data.con, QStringLiteral("NOBODY"), QStringLiteral("secret"), 6);
    EXPECT_EQ(lockedFor, 5);
    EXPECT_EQ(wrongPassword, (QList<qint64>{1000, 2000})) << "a locked name waits for nothing";
    EXPECT_EQ(unknownUser, wrongPassword);

    // A restarted program honours the lock; even the right password is refused.
    auto restarted = db::Connection::open(data.ds.path());
    EXPECT_TRUE(tries(restarted, QStringLiteral("SMITH"), QStringLiteral("secret"), 1).isEmpty());
    EXPECT_EQ(lockedFor, 5);
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT FAILS FROM LOGONFAILS WHERE USERNAME = 'SMITH'")).toInt(), 5)
        << "tries while locked are not counted";
    // Once the lock has run out the right password logs on and clears the count.
    restarted->execute(QStringLiteral("UPDATE LOGONFAILS SET LASTFAIL = :T WHERE USERNAME = 'SMITH'"),
                       {{QStringLiteral("T"), QDateTime::currentDateTimeUtc().addSecs(-301).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    waits.clear();
    const LogOnUser back = CheckLogOn(restarted, QStringLiteral("SMITH"), QStringLiteral("secret"));
    EXPECT_EQ(back.level, QLatin1Char('3'));
    EXPECT_EQ(back.lockedMinutes, 0);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_TRUE(tries(restarted, QStringLiteral("SMITH"), QStringLiteral("wrong"), 3).isEmpty());
    // Other names are counted on their own.
    EXPECT_EQ(tries(restarted, QStringLiteral("ADMIN"), QStringLiteral("wrong"), 1), QList<qint64>{});
    SetLogOnWait(previous);
}

// Five wrong passwords tried by two programs at once lock the name for every
// program: this one's log-on says for how long, and the administrators are
// told once.
TEST_F(LogOnTest, WrongPasswordsFromTwoProgramsAtOnceLockTheUserForEveryProgram)
{
    data.con->execute(QStringLiteral("DELETE FROM LEVELS WHERE \"GROUP\" = 0"));
    data.con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('ADMIN', 0)"));
    const int pendingBefore = data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING")).toInt();
    QProcess first, second;
    const QStringList args{data.ds.path(), QStringLiteral("smith"), QStringLiteral("wrong"), QStringLiteral("3")};
    test::startRacer(first, QStringLiteral("zarn_launcher_logon_racer"), args);
    test::startRacer(second, QStringLiteral("zarn_launcher_logon_racer"), args);
    first.write("go\n");
    second.write("go\n");
    QStringList outcomes;
    for (QProcess *p : {&first, &second}) {
        p->waitForBytesWritten(10000);
        for (int i = 0; i < 3; ++i)
            outcomes << QString::fromStdString(test::nextLine(*p));
        p->waitForFinished(60000);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(outcomes.count(QStringLiteral("failed")), 5) << outcomes.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(outcomes.count(QStringLiteral("locked 5")), 1) << outcomes.join(QLatin1Char(',')).toStdString();

    // This program is refused too, right password and all, and says for how long.
    auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"), {QStringLiteral("ok")});
    EXPECT_FALSE(window->findChild<QAction *>(QStringLiteral("mniLogOff"))->isEnabled());
    ASSERT_EQ(lastMessages.size(), 1);
    EXPECT_EQ(lastMessages.first(), FormatZarnMessage(19487, {QStringLiteral("SMITH"), QStringLiteral("5")}));
    EXPECT_TRUE(lastMessages.first().contains(QLatin1String("5 more minute")));
    // The administrators get one message, whichever program locked the name.
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING")).toInt(), pendingBefore + 1);
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING WHERE UPPER(TRIM(\"TO\")) = 'ADMIN' AND ACTION = :A"),
                               {{QStringLiteral("A"), FormatZarnMessage(19488, {QStringLiteral("SMITH"), QStringLiteral("5")})}})
                  .toInt(),
              1);
}

// A new password shorter than the shortest a user may choose is refused with
// its message; the password set before still logs on.
TEST_F(LogOnTest, AOneCharacterNewPasswordIsRefusedWithItsMessage)
{
    auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"));
    const QString before = data.con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'SMITH'")).toString();
    ui::ScopedScriptedPrompter p({QStringLiteral("text secret"), QStringLiteral("text a"), QStringLiteral("text a"),
                                  QStringLiteral("ok")});
    window->ChangePassword();
    EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{19486});
    EXPECT_EQ(launchertest::messageTexts(*p), QStringList{FormatZarnMessage(19486, {QStringLiteral("8")})});
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'SMITH'")).toString(), before);
    EXPECT_FALSE(StorePassword(data.con, QStringLiteral("SMITH"), QStringLiteral("secret"), QStringLiteral("a")));
    EXPECT_FALSE(StorePassword(data.con, QStringLiteral("SMITH"), QStringLiteral("secret"), QStringLiteral("seven77")));
    EXPECT_EQ(CheckLogOn(data.con, QStringLiteral("SMITH"), QStringLiteral("secret")).level, QLatin1Char('3'))
        << "a password set before keeps working";
    EXPECT_TRUE(StorePassword(data.con, QStringLiteral("SMITH"), QStringLiteral("secret"), QStringLiteral("eight888")));
}

TEST_F(LogOnTest, TheWaitAfterRepeatedFailuresLeavesAnUnattendedScriptsNextLineForWhatFollows)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("quit")});
    p->startIdleDriver();
    // The fourth failure waits a second, the program's own way.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CheckLogOn(data.con, QStringLiteral("SMITH"), QStringLiteral("wrong")).level, kLoggedOff);
    EXPECT_EQ(p->remaining(), 1);
}

TEST_F(LogOnTest, ANewPasswordLongerThanTheLogOnTakesIsRefused)
{
    auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"));
    const QString before = data.con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'SMITH'")).toString();
    ui::ScopedScriptedPrompter p({QStringLiteral("text secret"), QStringLiteral("text abcdefghijklmnop"),
                                  QStringLiteral("text abcdefghijklmnop"), QStringLiteral("ok")});
    window->ChangePassword();
    EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{16008});
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'SMITH'")).toString(), before);
    EXPECT_FALSE(StorePassword(data.con, QStringLiteral("SMITH"), QStringLiteral("secret"), QStringLiteral("abcdefghijklmnop")));
    EXPECT_TRUE(StorePassword(data.con, QStringLiteral("SMITH"), QStringLiteral("secret"), QStringLiteral("abcdefghijklmno")));
}

TEST_F(LogOnTest, LogOnTakesTheStoredNameAndIssuesATicket)
{
    auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"));
    EXPECT_TRUE(lastMessages.isEmpty()) << lastMessages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->UserName(), QStringLiteral("SMITH"));
    EXPECT_EQ(window->AccessLevel(), QLatin1Char('3'));
    EXPECT_EQ(window->DisplayName(), QStringLiteral("SMITH Display"));
    ASSERT_FALSE(window->LogonTicket().isEmpty());
    EXPECT_TRUE(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), window->LogonTicket()).has_value());

    const QString ticket = window->LogonTicket();
    window->LogOff();
    EXPECT_EQ(window->AccessLevel(), kLoggedOff);
    EXPECT_FALSE(CheckLogonTicket(*data.con, QStringLiteral("SMITH"), ticket).has_value());
}

TEST_F(LogOnTest, ASixteenthPasswordCharacterIsDropped)
{
    auto window = logOn(QStringLiteral("longpw"), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(window->AccessLevel(), QLatin1Char('5'));
}

TEST_F(LogOnTest, FailuresSayLogonFailedAndLeaveEverythingOff)
{
    for (const auto &[user, password] : {std::pair{"SMITH", "wrong"}, std::pair{"NOBODY", "secret"},
                                         std::pair{"GONE", "secret"}, std::pair{"NOLEVEL", "secret"}}) {
        auto window = logOn(QLatin1String(user), QLatin1String(password), {QStringLiteral("ok")});
        EXPECT_EQ(lastMessages, QStringList{QStringLiteral("Logon failed.")}) << user;
        EXPECT_EQ(window->AccessLevel(), kLoggedOff);
        EXPECT_TRUE(window->UserName().isEmpty());
        EXPECT_TRUE(window->LogonTicket().isEmpty());
        EXPECT_FALSE(window->ModuleButton(1)->isEnabled());
        EXPECT_FALSE(window->mniLogOff->isEnabled());
        EXPECT_TRUE(window->mniLogOn->isEnabled());
    }
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM LOGONTICKETS")).toInt(), 0);
}

TEST_F(LogOnTest, RightsOfModuleQXEnableTheButtons)
{
    auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"));
    EXPECT_FALSE(window->ModuleButton(0)->isEnabled()); // Administration: no menu 7
    EXPECT_FALSE(window->ModuleAction(0)->isEnabled());
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11})
        EXPECT_TRUE(window->ModuleButton(i)->isEnabled()) << i;
    for (int i : {5, 10}) // Fixed Assets and Payroll need their program only
        EXPECT_TRUE(window->ModuleButton(i)->isEnabled()) << i;
    EXPECT_FALSE(window->mniChangeDataSet->isEnabled());
    EXPECT_TRUE(window->mniChangePassword->isEnabled());
    EXPECT_TRUE(window->mnuSystem->menuAction()->isEnabled());

    auto admin = logOn(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_TRUE(admin->ModuleButton(0)->isEnabled());
    EXPECT_TRUE(admin->mniChangeDataSet->isEnabled());
}

TEST_F(LogOnTest, AButtonNeedsItsProgram)
{
    QFile::remove(QDir(modules.path()).filePath(QStringLiteral("kvoap")));
    QFile::remove(QDir(modules.path()).filePath(QStringLiteral("kvofa")));
    auto window = logOn(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_FALSE(window->ModuleButton(1)->isEnabled());
    EXPECT_FALSE(window->ModuleButton(5)->isEnabled());
    EXPECT_TRUE(window->ModuleButton(2)->isEnabled());
}

TEST_F(LogOnTest, ChangePasswordStoresANewHashOnlyWhenEverythingMatches)
{
    auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"));
    const QString before = data.con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'SMITH'")).toString();
    struct Case {
        QStringList answers;
        int message;
    };
    const Case refused[] = {
        {{QStringLiteral("text wrong"), QStringLiteral("text newpass1"), QStringLiteral("text newpass1")}, 16008},
        {{QStringLiteral("text secret"), QStringLiteral("text newpass1"), QStringLiteral("text NEWPASS1")}, 16008}, // repeat differs in case
    };
    for (const Case &c : refused) {
        ui::ScopedScriptedPrompter p(c.answers + QStringList{QStringLiteral("ok")});
        window->ChangePassword();
        EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{c.message});
    }
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'SMITH'")).toString(), before);

    ui::ScopedScriptedPrompter p({QStringLiteral("text SECRET"), QStringLiteral("text Carpet99"), QStringLiteral("text Carpet99"),
                                  QStringLiteral("ok")});
    window->ChangePassword();
    EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{16007});
    const QString stored = data.con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'SMITH'")).toString();
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$")));
    EXPECT_EQ(CheckLogOn(data.con, QStringLiteral("SMITH"), QStringLiteral("carpet99")).level, QLatin1Char('3'));
    EXPECT_EQ(CheckLogOn(data.con, QStringLiteral("SMITH"), QStringLiteral("secret")).level, kLoggedOff);
}

TEST(TfrmLogOn, OkNeedsText)
{
    TfrmLogOn form(QStringLiteral("User Name:"), true, QStringLiteral("Log On"));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    EXPECT_EQ(form.edText->echoMode(), QLineEdit::Password);
    form.edText->setText(QStringLiteral("x"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    EXPECT_EQ(form.text(), QStringLiteral("x"));
}

} // namespace

namespace {

// A user given a one-time password by the administrator.
class OneTimeLogOnTest : public LogOnTest {
protected:
    void SetUp() override
    {
        LogOnTest::SetUp();
        data.con->execute(QStringLiteral("UPDATE NAMES SET MustChange = :T WHERE USERNAME = 'SMITH'"),
                          {{QStringLiteral("T"), true}});
    }
    bool mustChange()
    {
        return data.con->scalar(QStringLiteral("SELECT MustChange FROM NAMES WHERE USERNAME = 'SMITH'")).toBool();
    }
};

// The one-time password opens only the change-password prompts: declined,
// repeated wrongly or kept as it was, nobody is logged on and the password
// stays the one-time one; a new password logs on and is the user's from then on.
TEST_F(OneTimeLogOnTest, AOneTimePasswordLogsOnOnlyOnceANewOneIsChosen)
{
    struct Refused {
        const char *why;
        QStringList answers;
    };
    const Refused refused[] = {
        {"declined", {QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("ok")}},
        {"repeated wrongly", {QStringLiteral("ok"), QStringLiteral("text Carpet99"), QStringLiteral("text Carpet88"), QStringLiteral("ok")}},
        {"the same again", {QStringLiteral("ok"), QStringLiteral("text SECRET"), QStringLiteral("text SECRET"), QStringLiteral("ok")}},
    };
    for (const Refused &c : refused) {
        auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"), c.answers);
        EXPECT_EQ(lastMessages, (QStringList{LoadZarnResString(16016), LoadZarnResString(16017)})) << c.why;
        EXPECT_EQ(window->AccessLevel(), kLoggedOff) << c.why;
        EXPECT_TRUE(window->LogonTicket().isEmpty()) << c.why;
        EXPECT_FALSE(window->ModuleButton(9)->isEnabled()) << c.why;
        EXPECT_TRUE(mustChange()) << c.why;
        EXPECT_EQ(CheckLogOn(data.con, QStringLiteral("SMITH"), QStringLiteral("secret")).level, QLatin1Char('3')) << c.why;
    }

    auto window = logOn(QStringLiteral("smith"), QStringLiteral("secret"),
                        {QStringLiteral("ok"), QStringLiteral("text Carpet99"), QStringLiteral("text Carpet99"), QStringLiteral("ok")});
    EXPECT_EQ(lastMessages, (QStringList{LoadZarnResString(16016), LoadZarnResString(16007)}));
    EXPECT_EQ(window->AccessLevel(), QLatin1Char('3'));
    EXPECT_FALSE(window->LogonTicket().isEmpty());
    EXPECT_TRUE(window->ModuleButton(9)->isEnabled());
    EXPECT_FALSE(mustChange());
    EXPECT_EQ(CheckLogOn(data.con, QStringLiteral("SMITH"), QStringLiteral("secret")).level, kLoggedOff);
    const LogOnUser again = CheckLogOn(data.con, QStringLiteral("SMITH"), QStringLiteral("carpet99"));
    EXPECT_EQ(again.level, QLatin1Char('3'));
    EXPECT_FALSE(again.mustChange);
}

} // namespace
