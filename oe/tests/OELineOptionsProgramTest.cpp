// kvooe run unattended on the demo shop: a quote's line of the kit whose
// underlay is chosen per job asks its components, and they count in the
// quote's totals.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class OELineOptions : public test::ModuleProgramTest {
protected:
    OELineOptions() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(OELineOptions, ADynamicKitAsksItsComponentsAndTheyCountInTheTotals)
{
    QStringList script{QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"),
                       QStringLiteral("key Return")};
    for (const QString &line : test::WholeQuoteScript()) {
        if (line == QStringLiteral("pick GRIPPER-LM")) {
            script << QStringLiteral("pick KIT-UND-CHOICE");
            continue;
        }
        if (line == QStringLiteral("type 12")) {
            script << QStringLiteral("type 10") << QStringLiteral("key Return")
                   // The kit's options: every row ticked, then OK.
                   << QStringLiteral("do actAll") << QStringLiteral("do bbnOK");
            continue;
        }
        if (line == QStringLiteral("key Return") && script.last() == QStringLiteral("do bbnOK"))
            continue;
        script << line;
    }
    script << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QString number =
        con->scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' ORDER BY zrecno DESC")).toString();
    const auto total = [&](const char *where) {
        return con
            ->scalar(QStringLiteral("SELECT SUM(Extend) FROM OEDet WHERE Number = :N AND Type = 'Q' AND ") +
                         QLatin1String(where),
                     {{QStringLiteral("N"), number}})
            .toDouble();
    };
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'Q' "
                                         "AND ParentRec IS NOT NULL"),
                          {{QStringLiteral("N"), number}})
                  .toInt(),
              2);
    EXPECT_GT(total("ParentRec IS NOT NULL"), 0.0);
    // The kit's price is its components' (the kit line itself sells at 0).
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'Q'"),
                            {{QStringLiteral("N"), number}})
                    .toDouble(),
                total("ParentRec IS NOT NULL"), 0.005);
}

// F4 on a quote's lines: the demo room package is picked, every row ticked
// and wanted twice; its three lines come at twice their quantities.
TEST_F(OELineOptions, APresetAddsItsTickedLines)
{
    const QString preset = con->scalar(QStringLiteral("SELECT PresetID FROM Presets WHERE Descript = :D"),
                                       {{QStringLiteral("D"), QStringLiteral("Carpeted bedroom package")}})
                               .toString();
    ASSERT_FALSE(preset.isEmpty());
    QStringList script{QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"),
                       QStringLiteral("key Return")};
    for (const QString &line : test::WholeQuoteScript()) {
        if (line == QStringLiteral("do actOK"))
            script << QStringLiteral("key F4") << QStringLiteral("pick ") + preset << QStringLiteral("do actAll")
                   << QStringLiteral("text 2")
                   << QStringLiteral("do bbnOK");
        script << line;
    }
    script << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QString number =
        con->scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' ORDER BY zrecno DESC")).toString();
    for (const char *item : {"KAURI-SAND", "UND-FOAM10", "LAB-CARPET"})
        EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT SUM(QtyOrder) FROM OEDet WHERE Number = :N AND Type = 'Q' "
                                                    "AND Item LIKE :I"),
                                     {{QStringLiteral("N"), number}, {QStringLiteral("I"), QStringLiteral("%") + QLatin1String(item)}})
                             .toDouble(),
                         28.0)
            << item;
}

} // namespace
