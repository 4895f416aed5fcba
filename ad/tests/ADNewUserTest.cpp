// A new user as the shop meets one: the administrator adds KIM in the real
// Administration program (as a script drives it), gives her level 3 and puts
// her in the demo's "Sales Counter" group; KIM logs on at the launcher with
// the password the program showed once, must choose her own, and then has
// Order Entry and not Administration. And the program ends, by Exit and by
// being told to quit, with the users window open.

#include "../../launcher/tests/LauncherTestData.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/SecMenu.h"
#include "zarn/launcher/LogOn.h"
#include "zarn/launcher/MainMenu.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ADNewUser : public test::ModuleProgramTest {
protected:
    ADNewUser() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
    const QStringList admin{QStringLiteral("9"), QStringLiteral("ADMIN")};
};

TEST_F(ADNewUser, KimIsAddedAndAssignedThenLogsOnWithHerOwnPasswordToOrderEntryOnly)
{
    const Run r = run(admin, issueTicket(),
                      {
                          QStringLiteral("do mnuSysUserAccess"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus dbeUserName"),
                          QStringLiteral("type KIM"),
                          QStringLiteral("focus dbcbLevel"),
                          QStringLiteral("type 3"),
                          QStringLiteral("focus dbeDisplayName"),
                          QStringLiteral("type Kim Tane"),
                          QStringLiteral("do tsList"),
                          QStringLiteral("ok"), // the one-time password, shown once
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do mniAssignUSers"),
                          QStringLiteral("focus edFind"),
                          QStringLiteral("type KIM"),
                          QStringLiteral("key Return"),
                          QStringLiteral("do tsGroups"),
                          QStringLiteral("focus lbAvail"),
                          QStringLiteral("type Sales"),
                          QStringLiteral("do sbAddOne"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do Exit1"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    ASSERT_EQ(r.log.size(), 1) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^info\t8062\tThe password has been reset to (\\S+)\\.$")).match(r.log.first());
    ASSERT_TRUE(shown.hasMatch()) << qPrintable(r.log.first());
    const QString password = shown.captured(1);

    const QVariantList kim = con->row(QStringLiteral("SELECT ACLEVEL, DISPLAYNM, PASSWORD, MustChange FROM NAMES WHERE USERNAME = 'KIM'"));
    ASSERT_EQ(kim.size(), 4);
    EXPECT_EQ(kim.value(0).toString(), QStringLiteral("3"));
    EXPECT_EQ(kim.value(1).toString(), QStringLiteral("Kim Tane"));
    EXPECT_FALSE(kim.value(2).toString().contains(password));
    EXPECT_TRUE(kim.value(3).toBool());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT G.DESCRIPT FROM LEVELS V JOIN UGROUPS G ON G.ID = V.\"GROUP\" "
                                         "WHERE V.USERNAME = 'KIM'"))
                  .toString(),
              QStringLiteral("Sales Counter"));

    // At the launcher, as the shop's own programs are installed.
    const systest::ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    const systest::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    QTemporaryDir modules;
    launchertest::installFakeModules(modules.path());
    TdmSys dm;
    dm.ConnectDataSet(path);
    launcher::TfrmMainMenu window(modules.path());
    ui::ScopedScriptedPrompter p({QStringLiteral("text kim"), QStringLiteral("text ") + password,
                                  QStringLiteral("ok"), // 16016: choose a new one
                                  QStringLiteral("text Carpet99"), QStringLiteral("text Carpet99"),
                                  QStringLiteral("ok")}); // 16007: changed
    window.LogOn();
    EXPECT_EQ(launchertest::messageNumbers(*p), (QList<int>{16016, 16007}));
    EXPECT_EQ(window.AccessLevel(), QLatin1Char('3'));
    EXPECT_EQ(window.UserName(), QStringLiteral("KIM"));
    EXPECT_TRUE(window.ModuleButton(ModuleIndex(QStringLiteral("OE")))->isEnabled());
    EXPECT_TRUE(window.ModuleButton(ModuleIndex(QStringLiteral("CM")))->isEnabled());
    EXPECT_FALSE(window.ModuleButton(ModuleIndex(QStringLiteral("AD")))->isEnabled());
    EXPECT_FALSE(window.ModuleButton(ModuleIndex(QStringLiteral("GL")))->isEnabled());
    EXPECT_TRUE(UserMenuRights(*con, QStringLiteral("OE"), QStringLiteral("KIM")).contains(2));
    EXPECT_FALSE(con->scalar(QStringLiteral("SELECT MustChange FROM NAMES WHERE USERNAME = 'KIM'")).toBool());
    // The one-time password opens nothing any more.
    EXPECT_FALSE(launcher::CheckLogOn(dm.MainCon(), QStringLiteral("KIM"), password).loggedOn());
}

TEST_F(ADNewUser, TheProgramEndsByExitAndByQuitWithTheUsersWindowOpen)
{
    for (const char *last : {"do Exit1", "quit"}) {
        const Run r = run(admin, issueTicket(), {QStringLiteral("do mnuSysUserAccess"), QStringLiteral("focus dbgUsers"),
                                                 QLatin1String(last)});
        EXPECT_EQ(r.exitCode, 0) << last << ": " << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
        EXPECT_TRUE(r.log.isEmpty()) << last << ": " << qPrintable(r.log.join(QLatin1Char('\n')));
    }
}

} // namespace
