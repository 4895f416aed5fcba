// kvooe run unattended on the demo shop: a quote's line of the kit whose
// underlay is chosen per job asks its components, and they count in the
// quote's totals; a preset adds its ticked lines; an order made from the
// demo quote group carries the member lines ticked on the way.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"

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

// New, Order from the builder's quote group: "Confirm Quote Options" lists
// both member quotes; the first is ticked whole, the second only for its
// carpet, and OK stores the ticks. The order holds those three lines, their
// quantities as its quantities to supply.
TEST_F(OELineOptions, AnOrderFromTheQuoteGroupHoldsTheTickedMemberLines)
{
    const QString group = con->scalar(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'G' AND ID = '  1006'"))
                              .toString();
    ASSERT_FALSE(group.isEmpty());
    ASSERT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEQuoteGrps WHERE PARENT = :P AND ParentType = 'G'"),
                          {{QStringLiteral("P"), group}})
                  .toInt(),
              2);
    const QStringList script{
        QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"),
        QStringLiteral("key Return"), QStringLiteral("do actNew"), QStringLiteral("do rbCreate19"), // an order
        QStringLiteral("do rbCreateFrom13"), // from a quote group
        QStringLiteral("pick ") + group.trimmed(), QStringLiteral("yes"), // 5250: make it
        // Rows: the first quote and its two lines, the second and its three.
        QStringLiteral("text 1"), QStringLiteral("text 5"), QStringLiteral("do bbnOk"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet D JOIN OEQuoteGrps G ON G.QUOTE = D.Number "
                                         "AND D.Type = 'M' WHERE G.PARENT = :P AND D.QGConfirm = :T"),
                          {{QStringLiteral("P"), group}, {QStringLiteral("T"), true}})
                  .toInt(),
              3);
    const QString order = con->scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'O' AND ID = '  1006' "
                                                     "ORDER BY zrecno DESC"))
                              .toString();
    db::Query lines(con, QStringLiteral("SELECT Item, QtyShip FROM OEDet WHERE Number = :N AND Type = 'O' "
                                        "AND ParentRec IS NULL ORDER BY ListOrder, RecordNo"));
    lines.setParam(QStringLiteral("N"), order);
    lines.open();
    QStringList got;
    for (lines.first(); !lines.eof(); lines.next())
        got << lines[QStringLiteral("Item")].asString().trimmed() + QLatin1Char(' ')
                   + QString::number(lines[QStringLiteral("QtyShip")].asFloat());
    EXPECT_EQ(got, (QStringList{QStringLiteral("KAURI-SAND 30"), QStringLiteral("LAB-CARPET 30"),
                                QStringLiteral("ASPEN-OAT 26")}))
        << qPrintable(r.log.join(QLatin1Char('\n')));
}

} // namespace
