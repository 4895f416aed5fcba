// The report e-mail dialog's Pick button in a program that links the picks:
// the library registered itself when loaded; the question decides the
// address book.

#include "MasterData.h"

#include "zarn/base/KvoRepEmail.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zarn;
using zarn::base::TfrmKvoRepEmail;
using zarn::base::TfrmKvoRepEmail_Package;

namespace {

void pickInto(TfrmKvoRepEmail &dlg, const QStringList &answers)
{
    ui::ScopedScriptedPrompter script(answers);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, 5000));
    dlg.edTo->setFocus();
    ASSERT_FALSE(dlg.bbnPick->isHidden());
    dlg.bbnPick->click();
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(script->records().value(0).number, 5016);
}

} // namespace

TEST_F(MasterData, ReportEmailPickOffersTheThreeAddressBooks)
{
    ASSERT_TRUE(base::hasEmailAddressPicker());
    const auto dm = TdmSys::Create(ds.path());
    struct Case {
        const char *answer;
        const char *address;
    };
    const std::vector<Case> cases = {
        {"yes", "bob@smith.test"},    // customers
        {"cancel", "amy@brown.test"}, // prospects
        {"no", "fit@layers.test"},    // vendors
    };
    for (const Case &c : cases) {
        const QString address = QLatin1String(c.address);
        {
            TfrmKvoRepEmail dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"));
            pickInto(dlg, {QLatin1String(c.answer), QStringLiteral("pick ") + address});
            EXPECT_EQ(dlg.edTo->text(), address) << c.answer;
        }
        {
            // The report library's dialog picks on its own connection.
            TfrmKvoRepEmail_Package dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"), con.get());
            pickInto(dlg, {QLatin1String(c.answer), QStringLiteral("pick ") + address});
            EXPECT_EQ(dlg.edTo->text(), address) << c.answer;
        }
    }
}
