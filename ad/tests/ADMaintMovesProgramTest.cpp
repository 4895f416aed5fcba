// The maintenance moves as a new user meets them, in the real
// Administration program driven by a script: the demo's quote group copied
// to another customer, and one of the demo's lent samples moved.

#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ADMaintMovesProgram : public test::ModuleProgramTest {
protected:
    ADMaintMovesProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
    int count(const QString &sql) { return con->scalar(sql).toInt(); }
};

TEST_F(ADMaintMovesProgram, TheDemoQuoteGroupIsCopiedAndADemoSampleMovedAfterYesWithDoneEachTime)
{
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = '  1002'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mniMaintenaceCopyQuotes"),
                          QStringLiteral("focus dbeFrom"),
                          QStringLiteral("type 1006"),
                          QStringLiteral("focus dbeTo"),
                          QStringLiteral("type 1002"),
                          QStringLiteral("focus dbeInv"),
                          QStringLiteral("type 3"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("yes"),
                          QStringLiteral("ok"),
                          QStringLiteral("do mniMaintTransferSamples"),
                          QStringLiteral("focus dbedFrom"),
                          QStringLiteral("type 1007"),
                          QStringLiteral("focus dbedTo"),
                          QStringLiteral("type 1002"),
                          QStringLiteral("focus dbgSamples"),
                          QStringLiteral("key Space"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("yes"),
                          QStringLiteral("ok"),
                          QStringLiteral("quit"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = '  1002'")), before + 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEQuoteGrps WHERE CUSTOMER = '  1002' AND ParentType = 'G' "
                                   "AND QuoteType = 'M'")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1002'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1007'")), 1);
}

} // namespace
