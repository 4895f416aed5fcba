// The stock test of adjustment lines and the units of work of a batch.
#include "StockFixture.h"

#include "zarn/db/Transaction.h"
#include "zarn/test/QuantityCases.h"
#include "zarn/test/Racers.h"

namespace zarn::iptest {
namespace {

class AdjustmentLines : public StockFixture {};

TEST_F(AdjustmentLines, TheStockTestCountsThePendingLinesOfEveryBatchAndOnlyTheChangeOfAnEditedLine)
{
    // Each case on a fresh pair of batches of the 30 m Aspen roll (or the
    // Aspen product, none on hand): what stands pending in another batch,
    // then what is saved here in turn, with the message each must give.
    struct Step {
        double qty;
        int refused;     // 0: saved
        bool editsLast = false;
    };
    struct Case {
        const char *what;
        QString item;
        double elsewhere;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"all 30 written off", kAspenRoll, 0, {{-30, 0}}},
        {"one hundredth more", kAspenRoll, 0, {{-30.01, 6175}}},
        {"another batch's -4 counts", kAspenRoll, -4, {{-26.01, 6175}, {-26, 0}}},
        {"an edit from -5 to -8 tests -3", kAspenRoll, -20, {{-5, 0}, {-8, 0, true}, {-11, 6175, true}}},
        {"a product may go down", kAspen, 0, {{-5, 0}}},
        {"a product may not go above nothing", kAspen, 0, {{1, 6171}}},
    };
    // The product holds nothing itself: its stock is in its rolls.
    con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = 0 WHERE ITEM = :K"), {{QStringLiteral("K"), kAspen}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString other = newBatch(), mine = newBatch();
        if (c.elsewhere != 0) {
            BatchLines o(*dm, other);
            ASSERT_EQ(o.save(c.item, c.elsewhere), 0);
        }
        BatchLines b(*dm, mine);
        for (const Step &s : c.steps)
            EXPECT_EQ(s.editsLast ? b.change(s.qty) : b.save(c.item, s.qty), s.refused) << s.qty;
        // Nothing refused was kept; the stock itself waits for the posting.
        int kept = 0;
        for (const Step &s : c.steps)
            kept += (s.refused == 0 && !s.editsLast) ? 1 : 0;
        EXPECT_EQ(linesOf(mine), kept);
        EXPECT_DOUBLE_EQ(onHand(c.item), c.item == kAspenRoll ? 30.0 : 0.0);
        con().execute(QStringLiteral("DELETE FROM IPAdjust"));
    }
}

// An adjustment's quantity as typed, by the one rule of every quantity: kept
// to the cent, or refused with the rule's message and the line as it was.
TEST_F(AdjustmentLines, ATypedQuantityIsKeptOrRefusedByTheOneRuleOfQuantities)
{
    BatchLines b(*dm, newBatch());
    for (const test::QuantityCase &c : test::kQuantityCases) {
        SCOPED_TRACE(c.typed);
        b.lines.append();
        int refused = 0;
        try {
            b.lines[QStringLiteral("QTY")].setText(QLatin1String(c.typed));
        } catch (const EZarnException &e) {
            refused = e.number();
        }
        EXPECT_EQ(refused, c.refused);
        if (c.refused) {
            EXPECT_TRUE(b.lines[QStringLiteral("QTY")].isNull());
        } else {
            EXPECT_EQ(b.lines[QStringLiteral("QTY")].asMoney(), db::Money::fromDouble(c.kept));
        }
        b.lines.cancel();
    }
}

TEST_F(AdjustmentLines, PerLocationTheStockOfTheLinesLocationIsTested)
{
    multiLoc();
    const int loc = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE")).toInt();
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    // Locations come with the lines here, as from a count sheet.
    b.rules().SetLoading(true);
    // The roll has no stock elsewhere: at another location nothing may go.
    EXPECT_EQ(b.save(kAspenRoll, -1, loc + 1), 6175);
    EXPECT_EQ(b.save(kAspenRoll, -30, loc), 0);
    EXPECT_EQ(b.save(kAspenRoll, -0.01, loc), 6175);
    // A roll line without a location is refused as incomplete.
    EXPECT_EQ(b.save(kAspenRoll, -1), 6009);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT ItemLoc FROM IPAdjust WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toInt(), loc);
}

TEST_F(AdjustmentLines, KillDeletesEveryLineAndTheBatchRowTogether)
{
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    ASSERT_EQ(b.save(kAspenRoll, -2), 0);
    ASSERT_EQ(b.save(kAspenRoll, -3), 0);
    db::Table header(dm->MainCon(), QStringLiteral("BATCHTTL"));
    header.setIndexName(QStringLiteral("PK_BATCH"));
    header.open();
    ASSERT_TRUE(header.findKey({batch}));
    dm->EditRecord(header);
    prompts->addAnswers({QStringLiteral("no")});
    EXPECT_FALSE(b.rules().KillBatch(header));
    EXPECT_EQ(linesOf(batch), 2);
    prompts->addAnswers({QStringLiteral("yes"), QStringLiteral("yes")});
    EXPECT_TRUE(b.rules().KillBatch(header));
    EXPECT_EQ(linesOf(batch), 0);
    EXPECT_FALSE(con().scalar(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).isValid());
}

TEST_F(AdjustmentLines, CloningARollTwiceGivesTwoNewRollsWithoutStock)
{
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    ASSERT_EQ(b.save(kAspenRoll, -2), 0);
    prompts->addAnswers({QStringLiteral("yes")});
    const QString first = b.rules().CloneRoll();
    b.lines.cancel();
    ASSERT_TRUE(b.lines.locate(QStringLiteral("ITEM"), {kAspenRoll}));
    prompts->addAnswers({QStringLiteral("yes")});
    const QString second = b.rules().CloneRoll();
    b.lines.cancel();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    for (const QString &item : {first, second}) {
        EXPECT_TRUE(item.trimmed().startsWith(QLatin1Char('R'))) << item.toStdString();
        const QVariantList row = con().row(QStringLiteral("SELECT ONHAND, PARENTITEM, SUPPLYLOT, ONORDER FROM ITEM WHERE ITEM = :K"),
                                           {{QStringLiteral("K"), item}});
        ASSERT_EQ(row.size(), 4);
        EXPECT_DOUBLE_EQ(row[0].toDouble(), 0.0);
        EXPECT_EQ(row[1].toString().trimmed(), QStringLiteral("ASPEN-OAT"));
        EXPECT_EQ(row[2].toString(), QStringLiteral("DL4471"));
        EXPECT_TRUE(row[3].isNull());
    }
}

TEST_F(AdjustmentLines, TwoWorkstationsCannotTogetherTakeARollBelowZero)
{
    // Held: this workstation's unit has taken the roll and saved -20; the
    // other waits for it and then counts it.
    {
        const QString mine = newBatch(), theirs = newBatch();
        QProcess racer;
        test::startRacer(racer, QStringLiteral("zarn_ipstock_racer"), {ds.path(), theirs, QStringLiteral("R-ASPEN-01"), QStringLiteral("-20")});
        BatchLines b(*dm, mine);
        {
            db::Transaction tx(con());
            b.lines.append();
            b.lines[QStringLiteral("ITEM")].setAsString(kAspenRoll);
            b.lines[QStringLiteral("QTY")].setAsMoney(qty(-20));
            b.lines[QStringLiteral("DESC")].setAsString(QStringLiteral("Held"));
            b.lines.post();
            racer.write("go\n");
            racer.waitForBytesWritten(10000);
            test::expectWaitingFor(racer, con());
            tx.commit();
        }
        EXPECT_EQ(test::lastWord(racer), QStringLiteral("refused 6175"));
        EXPECT_EQ(linesOf(mine), 1);
        EXPECT_EQ(linesOf(theirs), 0);
        con().execute(QStringLiteral("DELETE FROM IPAdjust"));
    }
    // Raced: whoever comes first saves, the other is refused.
    for (int round = 0; round < test::raceRounds(2); ++round) {
        const QString a = newBatch(), b = newBatch();
        const QStringList said = test::race({{QStringLiteral("zarn_ipstock_racer"), {ds.path(), a, QStringLiteral("R-ASPEN-01"), QStringLiteral("-20")}},
                                             {QStringLiteral("zarn_ipstock_racer"), {ds.path(), b, QStringLiteral("R-ASPEN-01"), QStringLiteral("-20")}}});
        EXPECT_EQ(said.count(QStringLiteral("saved")), 1) << said.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(said.count(QStringLiteral("refused 6175")), 1) << said.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(linesOf(a) + linesOf(b), 1);
        con().execute(QStringLiteral("DELETE FROM IPAdjust"));
    }
}

} // namespace
} // namespace zarn::iptest
