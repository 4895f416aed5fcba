// The number getters on a dataset made by the dataset command: a new shop
// has every table they read, and types its invoice and order numbers by hand.

#include "NumbersFixture.h"

#include "zarn/test/ShopDataset.h"
#include "zarn/base/ManualNumbers.h"
#include "zarn/test/TestDataset.h"

using namespace zarn;
using numtest::ScopedTypist;

namespace {

// The order of the members matters: made is built before the constructor body reads its path, and
// it is destroyed last, after numbers and dm, which work on that dataset.
class MadeDatasetNumbers : public ::testing::Test {
protected:
    MadeDatasetNumbers()
    {
        dm = TdmSys::Create(made.path());
        numbers = std::make_unique<TSysNumbers>(*dm);
    }
    db::Connection &con() { return *dm->MainCon(); }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    std::unique_ptr<TSysNumbers> numbers;
};

TEST_F(MadeDatasetNumbers, EveryGetterAnswersOnANewShop)
{
    // An empty typed list means that no number dialog may open, because the typist throws when it
    // has nothing to type. A list holding one empty QString means a single dialog answered with
    // its Autogen button.
    struct Case {
        const char *what;
        std::function<QString()> take;
        QStringList typed;
        QString expected;
    };
    // The cases share one dataset and run in this order. The typed "inv7" comes back in capitals,
    // padded to eight, and the Autogen case after it still gets 1, so typing did not advance the
    // counter.
    const std::vector<Case> cases = {
        {"typed invoice number", [&] { return numbers->NextInvoiceNumber(8); }, {QStringLiteral("inv7")},
         QStringLiteral("    INV7")},
        {"invoice counter after Autogen", [&] { return numbers->NextInvoiceNumber(8); }, {QString()},
         QStringLiteral("       1")},
        {"typed purchase-order number", [&] { return numbers->NextPONumber(10); }, {QStringLiteral("p12")},
         QStringLiteral("       P12")},
        {"quote counter", [&] { return numbers->NextQuoteNumber(8); }, {}, QStringLiteral("       1")},
        {"first order factor", [&] { return QString::number(numbers->NextFactorID()); }, {}, QStringLiteral("1")},
        {"first line of a document",
         [&] { return QString::number(numbers->NextLineRecordNo(QStringLiteral("I"), QStringLiteral("       1"))); },
         {},
         QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        ScopedTypist typist(c.typed);
        EXPECT_EQ(c.take(), c.expected) << c.what;
        // Nothing left to type shows that the dialog really was opened where the case expects one.
        EXPECT_EQ(typist->typedLeft(), 0) << c.what;
    }
    // A typed purchase-order number is kept; a typed invoice number is not.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM PONOS")).toInt(), 1);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM INVNOS")).toInt(), 0);
}

// 4 and 9 leave a gap, so 10 can only come from the highest id: filling the gap would give 1 or 5,
// and counting rows would give 3.
TEST_F(MadeDatasetNumbers, OrderFactorsFollowTheHighest)
{
    for (int id : {4, 9})
        con().execute(QStringLiteral("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor) VALUES (:F, 'ROLL', 'BOX', 2.5)"),
                      {{QStringLiteral("F"), id}});
    EXPECT_EQ(numbers->NextFactorID(), 10);
}

TEST_F(MadeDatasetNumbers, InvoiceNumberDialogRefusesARecordedNumber)
{
    con().execute(QStringLiteral("INSERT INTO INVNOS (INVNO) VALUES ('INV9')"));
    ui::ScopedScriptedPrompter prompter({QStringLiteral("ok")});
    TfrmManualInvNo dlg(dm->MainCon());
    // The dialog is shown without running it modally, so the test can press OK and then look at a
    // dialog that is still open.
    dlg.show();
    // The small letters must still match the stored INV9.
    QTest::keyClicks(dlg.edit, QStringLiteral("inv9"));
    dlg.bbnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompter->records().size(), 1);
    EXPECT_EQ(prompter->records().first().number, 6004);
}

} // namespace
