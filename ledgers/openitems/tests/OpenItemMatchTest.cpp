// The open-item matcher on the demo shop's payables: a guarded mark is
// written only while its row keeps the balance it was read with.

#include "zarn/ledgers/OpenItemMatch.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::ledgers {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

class OpenItemMatch : public ::testing::Test {
protected:
    OpenItemMatch() : dm(TdmSys::Create(made.path()))
    {
        TOpenItemLedger l;
        l.table = "AP";
        l.markField = "ToApply";
        l.order = "%1";
        l.texts = {{"ID", &TOpenItem::id}};
        l.guardField = "Bal";
        l.changed = 17303;
        l.wrongSign = 6198;
        l.overBalance = 6189;
        match = std::make_unique<TOpenItemMatch>(*dm, l);
        // The demo's Drapery House: a credit of 100 against invoices of 60 and 70.
        match->Select(s("ID"), s("  2005"), s("Bal <> 0 AND Amt < 0"), s("Bal <> 0 AND Amt > 0"));
    }

    int rowOf(const char *ref) const
    {
        const std::vector<TOpenItem> &list = match->Items(TSide::AppliedTo);
        for (int i = 0; i < int(list.size()); ++i)
            if (list[std::size_t(i)].reference == QLatin1String(ref))
                return i;
        return -1;
    }
    QVariant stored(const char *ref)
    {
        return dm->MainCon()->scalar(s("SELECT ToApply FROM AP WHERE REFERENCE = :R"), {{s("R"), QLatin1String(ref)}});
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    std::unique_ptr<TOpenItemMatch> match;
};

TEST_F(OpenItemMatch, AMarkOnARowWhoseBalanceMovedMeanwhileIsRefusedAndTheListsAreReadAgain)
{
    ASSERT_GE(rowOf("DAP202"), 0);
    // Another user pays part of the invoice after the list was read.
    auto other = dm->MainCon()->clone();
    other->execute(s("UPDATE AP SET Bal = 45 WHERE REFERENCE = 'DAP202'"));
    try {
        match->SetMark(TSide::AppliedTo, rowOf("DAP202"), m("30"));
        ADD_FAILURE() << "the mark was taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 17303);
    }
    EXPECT_TRUE(stored("DAP202").isNull()) << "nothing written";
    EXPECT_EQ(match->Item(TSide::AppliedTo, rowOf("DAP202")).bal, m("45")) << "the list holds the new balance";
    match->SetMark(TSide::AppliedTo, rowOf("DAP202"), m("30"));
    EXPECT_EQ(db::Money::fromDouble(stored("DAP202").toDouble()), m("30"));
}

} // namespace
} // namespace zarn::ledgers
