// The tax rounding of a price on a tax-inclusive document: what the price
// with tax is over its own value rounded to the cent, for the codes of the
// demo shop and the fixture.
#include "EngineFixture.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

TEST_F(EngineTest, TaxRoundingOfAPriceTableOfCases)
{
    exec(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('G', '12.5 percent', 12.5)"));
    makeModules();
    struct Case {
        const char *name, *code;
        double price, rounding;
    };
    const Case cases[] = {
        {"15 percent to a whole cent", "S", 10.00, 0},
        {"15 percent to a half cent rounds up", "S", 8.70, -0.005},
        {"a negative price's half cent rounds down", "S", -8.70, 0.005},
        {"12.5 percent to a half cent", "G", 1.00, -0.005},
        {"15 percent below the half", "S", 1.01, 0.0015},
        {"10 percent below the half", "T10", 0.33, 0.003},
        {"a price of 0", "S", 0, 0},
        {"a known code of 0 percent on part cents", "Z", 1.005, -0.005},
        {"a code not on file", "Q", 8.70, 0},
        {"no code", "", 8.70, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromDouble(dm->CalcTaxRounding(QLatin1String(c.code), Money::fromDouble(c.price))),
                  Money::fromDouble(c.rounding))
            << c.name;
}
