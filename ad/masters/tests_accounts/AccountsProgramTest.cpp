// The chart of accounts as a new user meets it, in the real Administration
// program driven by a script: an account added under the demo header, the
// workroom cost centre renamed, and the program quit with both windows open.

#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Drives the program once through a script, then checks the rows it left in the database. Each
// focus step comes before the type and key steps meant for that control, so the order of the list
// matters. The account is added before the cost centre is renamed, so the rename has a newly saved
// row to carry along. The queries run once the program has ended.
class AccountsProgram : public test::ModuleProgramTest {
protected:
    AccountsProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
    QVariant value(const QString &sql) { return con->scalar(sql); }
};

TEST_F(AccountsProgram, AnAccountAddedUnderTheDemoHeaderAndTheWorkroomCostCentreRenamed)
{
    // The two Backspaces clear the two-character code 03 before 04 is typed; without them the new
    // digits would join the old ones.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuGenCOAEdit"),
                          QStringLiteral("focus edFind"),
                          QStringLiteral("type workroom prem"),
                          QStringLiteral("do actFind"),
                          QStringLiteral("do actAdd"),
                          QStringLiteral("focus cmbCostCenter"),
                          QStringLiteral("key Down"),
                          QStringLiteral("key Down"),
                          QStringLiteral("key Down"),
                          QStringLiteral("focus cmbAcct"),
                          QStringLiteral("type 6513"),
                          QStringLiteral("focus dbeDescription"),
                          QStringLiteral("type Workroom Water"),
                          QStringLiteral("do actOK"),
                          QStringLiteral("do mniAcctEditCostCentres"),
                          QStringLiteral("focus edFindCode"),
                          QStringLiteral("type 03"),
                          QStringLiteral("do bbnFind"),
                          QStringLiteral("do bbnEdit"),
                          QStringLiteral("focus edCSTCTR"),
                          QStringLiteral("key End"),
                          QStringLiteral("key Backspace"),
                          QStringLiteral("key Backspace"),
                          QStringLiteral("type 04"),
                          QStringLiteral("do btnOK"),
                          QStringLiteral("quit"),
                      });
    // Stops at a failed run, since the queries below would then only show its after-effects.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    // The rename must change Parent as well as Acct, or the row would still name 01-03-6510, a
    // header that is gone.
    EXPECT_EQ(value(QStringLiteral("SELECT Parent FROM Acct WHERE Acct = '01-04-6513'")).toString(),
              QStringLiteral("01-04-6510"));
    EXPECT_EQ(value(QStringLiteral("SELECT [Type] FROM Acct WHERE Acct = '01-04-6513'")).toString(), QStringLiteral("EX"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Acct WHERE Acct LIKE '01-03-%'")).toInt(), 0);
    // The script never touches 6511, so its budget row shows that the rename reaches existing
    // accounts in a second table.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BUDGET WHERE ACCT = '01-04-6511'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CSTCTR WHERE CSTCTR = '04'")).toInt(), 1);
}

} // namespace
