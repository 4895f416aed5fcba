// The bulk item tools as a new user meets them in the real Administration
// program driven by a script: a ten per cent price run over the Berber
// families, which a new quote of the order engine then prices at, a special
// made from tomorrow, and the program quit with the price window still open.

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInv.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

QString s(const char *t) { return QLatin1String(t); }

class BulkItemProgram : public test::ModuleProgramTest {
protected:
    BulkItemProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
    QVariant of(const char *sql, const char *item)
    {
        return con->scalar(QLatin1String(sql), {{s("I"), RightJustify(QLatin1String(item), 15)}});
    }
};

TEST_F(BulkItemProgram, APriceRunByFamilyAndASpecialFromTomorrowAreMadeThroughTheMenus)
{
    const double before = of("SELECT PRICE_A FROM ITEM WHERE ITEM = :I", "BERBER-SAND").toDouble();
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    QStringList script{s("do mniItemBulkPrice"), s("focus edLike"), s("type BERB"), s("do bbnGetItems"),
                       s("do actFamiliesAll"), s("do rbChange0"), s("focus clbPrices")};
    // Focus makes the first entry current; Price A is five further down.
    for (int i = 0; i < 5; ++i)
        script << s("key Down");
    script << s("key Space") << s("focus edValue5") << s("type 10") << s("focus clbPrices") << s("do tsItems")
           << s("do bbnRun") << s("ok") // 5045
           << s("do mniSpecials") << s("focus edFirst") << s("type Berber Loop") << s("focus edStart") << s("type ") + tomorrow
           << s("focus edEnd") << s("type ") + tomorrow << s("focus edDesc") << s("type Tomorrow only") << s("do ckLevel00")
           << s("focus edLevel00") << s("type 10") << s("focus dbgAvailable") << s("key Space") << s("do bbnMake")
           << s("ok") // 8129
           << s("do bbnOK") << s("quit");
    const Run r = run({s("9"), s("ADMIN")}, issueTicket(), script);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(s("\n")));
    EXPECT_TRUE(r.log.join(s("\n")).contains(s("5045"))) << qPrintable(r.log.join(s("\n")));
    EXPECT_NEAR(of("SELECT PRICE_A FROM ITEM WHERE ITEM = :I", "BERBER-SAND").toDouble(), before * 1.1, 0.005);
    EXPECT_NEAR(of("SELECT PRICE_A FROM ITEM WHERE ITEM = :I", "ZBTW-NATURAL-4").toDouble(),
                of("SELECT PRICE_A FROM ITEM WHERE ITEM = :I", "BTW-NATURAL").toDouble(), 0.001);
    // A new quote prices the product at one of its new level prices.
    QList<Money> levels;
    for (const char *level : {"A", "B", "C", "D", "E"})
        levels << VariantToMoney(con->scalar(s("SELECT PRICE_%1 FROM ITEM WHERE ITEM = :I").arg(QLatin1String(level)),
                                             {{s("I"), RightJustify(s("BERBER-SAND"), 15)}}));
    {
        const std::unique_ptr<TdmSys> sys = TdmSys::Create(made.path());
        orders::THeadlessEditor editor;
        orders::THeadlessMainWindow mainWindow;
        orders::TdmNewInv quote(*sys, editor, mainWindow);
        quote.SetCustomerChoice(RightJustify(s("1009"), 6));
        quote.NewDocument(dtQuote, {});
        quote.AppendLine();
        quote.SetLineItem(s("BERBER-SAND"));
        const Money priced = quote.qryOEDet_[s("Price")].asMoney();
        EXPECT_TRUE(levels.contains(priced)) << priced.toString().toStdString();
        EXPECT_EQ(levels.value(0), RoundTo2DP(Money::fromDouble(before * 1.1)));
        quote.qryOEDet_.cancel();
    }
    EXPECT_EQ(con->scalar(s("SELECT COUNT(*) FROM SALE WHERE SALEDESC = 'Tomorrow only' AND STARTDT = :D"),
                          {{s("D"), QDate::currentDate().addDays(1)}})
                  .toInt(),
              1);
}

} // namespace
