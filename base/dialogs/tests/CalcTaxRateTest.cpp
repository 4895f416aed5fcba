// The calculator's tax rate, read from the settings row of a dataset made
// by the dataset command.

#include "zarn/test/ShopDataset.h"
#include "zarn/base/Calc.h"

#include <gtest/gtest.h>

using namespace zarn;

TEST(CalculatorTaxRate, ReadsTheSettingsRowAndFallsBackOnlyWhenItCannot)
{
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    const db::ConnectionPtr con = db::Connection::open(made.path());
    struct Case {
        const char *what;
        std::function<void()> arrange;
        double expected;
    };
    // The cases share one dataset and run in order, each on what the one before left: the new rate
    // is read before the UPDATE, and the UPDATE needs the row that the DELETE then removes. A
    // stored rate of 0 is a real answer and must not become 12.5.
    const std::vector<Case> cases = {
        {"a new dataset's rate, never set", [] {}, 0.0},
        {"a rate set", [&] { con->execute(QStringLiteral("UPDATE Sys SET FEDTAX = 15")); }, 15.0},
        {"no settings row", [&] { con->execute(QStringLiteral("DELETE FROM Sys")); }, 12.5},
    };
    for (const Case &c : cases) {
        c.arrange();
        EXPECT_EQ(CalculatorTaxPercent(con), c.expected) << c.what;
    }
    // A null connection counts as a rate that cannot be read, so it gives 12.5 as well.
    EXPECT_EQ(CalculatorTaxPercent(nullptr), 12.5);
}
