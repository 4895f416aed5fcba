/*
 * Checks how account codes are split and put together again, and how the lists of totals find
 * their entries. Most account tests share one layout: SetCode cuts a code into segments by it, and
 * GetFullCode joins them again with the entity the ledger's rule picks. An account borrows its
 * layout, so the layout must outlive it for a code to come out. The totals tests rely on FindOrAdd
 * returning the same entry for the same key.
 */
#include "zarn/posting/PostingObjs.h"

#include <gtest/gtest.h>

namespace zarn::posting {
namespace {

// Entity at 1 (2 wide), cost centre at 4 (3 wide), account at 8 (4 wide).
TAccountInfo layout(bool multi)
{
    // In "01-100-4000" this gives "01" at 1 to 2, "100" at 4 to 6 and "4000" at 8 to 11; places 3
    // and 7 hold the separators.
    TAccountInfo i;
    i.EntPos = 1;
    i.EntLen = 2;
    i.CstCtrPos = 4;
    i.CstCtrLen = 3;
    i.AcctPos = 8;
    i.AcctLen = 4;
    i.MaskChar = QLatin1Char('-');
    i.MultiAcct = multi;
    return i;
}

TEST(TAccount, CodesSplitIntoSegmentsAndTheEntityRuleChoosesTheEntity)
{
    // In a multi-entity ledger the entity set afterwards wins, unless the keep flag is on and the
    // code's own entity is real; E1 and e1 count as placeholders. In a single ledger the full code
    // keeps its own entity while GetEntity returns the one set, so the two can differ: 01 against
    // 02. A blank entity of underscores wins in both ledgers, even over the keep flag.
    const struct {
        bool multi;
        const char *code;
        const char *entity; // set after the code; nullptr: none
        bool keep;
        const char *fullCode;
        const char *resolved; // GetEntity
    } cases[] = {
        {false, "01-100-4000", nullptr, false, "01-100-4000", "01"},
        {true, "01-100-4000", nullptr, false, "01-100-4000", "01"},
        {true, "E1-100-4000", "02", false, "02-100-4000", "02"},
        {true, "e1-100-4000", "02", false, "02-100-4000", "02"},
        {true, "E1-100-4000", "02", true, "02-100-4000", "02"}, // a placeholder never keeps
        {true, "01-100-4000", "02", false, "02-100-4000", "02"},
        {true, "01-100-4000", "02", true, "01-100-4000", "01"},
        {false, "01-100-4000", "02", false, "01-100-4000", "02"}, // single ledger: the code's own
        {false, "01-100-4000", "__", false, "__-100-4000", "__"},
        {true, "01-100-4000", "__", true, "__-100-4000", "__"},
    };
    for (const auto &c : cases) {
        const TAccountInfo info = layout(c.multi);
        TAccount a(&info);
        a.SetCode(QLatin1String(c.code));
        EXPECT_EQ(a.EntitySegment(), QString::fromLatin1(c.code).left(2)) << c.code;
        EXPECT_EQ(a.CstCtrSegment(), QStringLiteral("100"));
        EXPECT_EQ(a.AcctSegment(), QStringLiteral("4000"));
        EXPECT_EQ(a.AcctPart(), QStringLiteral("4000"));
        EXPECT_EQ(a.CostCentre(), QStringLiteral("100"));
        // Entity and flag have to follow SetCode, which takes the entity from the code and clears
        // the flag.
        if (c.entity)
            a.SetEntity(QLatin1String(c.entity));
        a.SetKeepCodeEntity(c.keep);
        EXPECT_EQ(a.GetFullCode(), QLatin1String(c.fullCode)) << c.code << " " << (c.entity ? c.entity : "-");
        EXPECT_EQ(a.GetEntity(), QLatin1String(c.resolved)) << c.code << " " << (c.entity ? c.entity : "-");
    }
}

TEST(TAccount, BlankSegmentsAreUnderscoresAsWideAsTheSegment)
{
    const TAccountInfo info = layout(false);
    EXPECT_EQ(info.BlankEntity(), QStringLiteral("__"));
    EXPECT_EQ(info.BlankCostCentre(), QStringLiteral("___"));
    TAccount a(&info);
    a.SetCode(QStringLiteral("01-100-4000"));
    // The full code takes the cost centre from this field and not from the stored code, which
    // still reads 100.
    a.SetCostCentre(info.BlankCostCentre());
    EXPECT_EQ(a.GetFullCode(), QStringLiteral("01-___-4000"));
}

TEST(TAccount, SegmentsJoinInTheOrderOfTheirPlaces)
{
    const struct {
        // Places of the account, cost centre and entity. In the second case they are 1, 9 and 6,
        // so the entity comes between the other two: 4000, 01, 100.
        qint16 acct, cc, ent;
        const char *code;
        const char *fullCode;
    } cases[] = {
        // account first, then the lower of the other two
        {1, 6, 10, "4000-100-01", "4000-100-01"},
        {1, 9, 6, "4000-01-100", "4000-01-100"},
        {8, 1, 5, "100-01-4000", "100-01-4000"},
    };
    for (const auto &c : cases) {
        TAccountInfo info;
        info.AcctPos = c.acct;
        info.AcctLen = 4;
        info.CstCtrPos = c.cc;
        info.CstCtrLen = 3;
        info.EntPos = c.ent;
        info.EntLen = 2;
        info.MaskChar = QLatin1Char('-');
        TAccount a(&info);
        a.SetCode(QLatin1String(c.code));
        EXPECT_EQ(a.GetFullCode(), QLatin1String(c.fullCode)) << c.code;
    }

    TAccountInfo same = layout(false);
    same.CstCtrPos = same.EntPos; // two segments at one place describe no code
    TAccount a(&same);
    a.SetCode(QStringLiteral("01-100-4000"));
    EXPECT_EQ(a.GetFullCode(), QString());
}

TEST(TAccount, AFreedLayoutLeavesTheAccountWithoutLayoutAndAnEmptyCode)
{
    // Held by pointer so the layout can be freed while both accounts are still alive.
    auto info = std::make_unique<TAccountInfo>(layout(true));
    TAccount a(info.get());
    a.SetCode(QStringLiteral("01-100-4000"));
    TAccount copy;
    // Assign links the copy to the same layout, so it loses its codes together with the original.
    copy.Assign(a);
    ASSERT_EQ(copy.GetFullCode(), QStringLiteral("01-100-4000"));
    info.reset();
    EXPECT_EQ(a.AccountInfo(), nullptr);
    EXPECT_EQ(a.GetFullCode(), QString());
    EXPECT_EQ(copy.GetFullCode(), QString());
    EXPECT_EQ(a.AcctSegment(), QString());
    // The entity was stored as text when the code was set, so it survives the layout, unlike
    // AcctSegment, which needs the places to cut the code.
    EXPECT_EQ(a.GetEntity(), QStringLiteral("01")); // without layout: the entity as set
}

TEST(TAccount, SetCodeAndAssignTellTheChangeOfTheAccountSegmentAndClearDoesNot)
{
    const TAccountInfo info = layout(true);
    TAccount a(&info);
    QStringList seen;
    // Records each change as "before>after"; the first has nothing before it and reads ">4000".
    a.SetOnChange([&](const QString &before, const QString &after) { seen << before + QLatin1Char('>') + after; });
    a.SetCode(QStringLiteral("01-100-4000"));
    a.SetKeepCodeEntity(true);
    a.SetCode(QStringLiteral("01-100-5000"));
    EXPECT_FALSE(a.KeepCodeEntity()); // a new code drops the flag
    TAccount other(&info);
    other.SetCode(QStringLiteral("02-200-6000"));
    other.SetKeepCodeEntity(true);
    a.Assign(other);
    // Assign takes the flag over from its source, where SetCode would clear it.
    EXPECT_TRUE(a.KeepCodeEntity());
    EXPECT_EQ(a.GetFullCode(), QStringLiteral("02-200-6000"));
    a.Clear();
    // Compared after Clear, so a fourth entry here would mean that Clear had told the callback.
    EXPECT_EQ(seen, QStringList({QStringLiteral(">4000"), QStringLiteral("4000>5000"), QStringLiteral("5000>6000")}));
    EXPECT_EQ(a.Code(), QString());
    EXPECT_EQ(a.Entity(), QString());
    EXPECT_FALSE(a.KeepCodeEntity());
}

TEST(Totals, FindOrAddKeysCompareExactlyAndKeepTheOrderOfFirstUse)
{
    TTaxLines tax;
    TTaxLine *x = tax.FindOrAdd(QStringLiteral("X"));
    TTaxLine *lower = tax.FindOrAdd(QStringLiteral("x"));
    EXPECT_NE(x, lower);
    // The same address after another key was added: the list holds its entries by pointer, so
    // growing does not move them.
    EXPECT_EQ(tax.FindOrAdd(QStringLiteral("X")), x);
    ASSERT_EQ(tax.Count(), 2);
    EXPECT_EQ(tax.Item(1)->TaxCode(), QStringLiteral("x"));
    EXPECT_EQ(tax.Item(2), nullptr);
    EXPECT_TRUE(x->Debit().isZero() && x->Credit().isZero() && x->Amount().isZero() && x->TaxAmount().isZero());

    TEntityList entities;
    EXPECT_EQ(entities.Item(0), nullptr);
    TEntityTotal *e = entities.FindOrAdd(QStringLiteral("02"));
    e->SetAmount(Money(5));
    entities.FindOrAdd(QStringLiteral("01"));
    // Finding an existing key must return its entry with the amount intact, not a fresh one.
    EXPECT_EQ(entities.FindOrAdd(QStringLiteral("02"))->Amount(), Money(5));
    EXPECT_EQ(e->Owner(), &entities);
    ASSERT_EQ(entities.Count(), 2);
    // 02 was used first, so 01 stands second; the list is not sorted by key.
    EXPECT_EQ(entities.Item(1)->Entity(), QStringLiteral("01"));
    // Clear destroys the totals, so e must not be used from here on.
    entities.Clear();
    EXPECT_EQ(entities.Count(), 0);

    TAccountList accounts;
    TAccountTotal *t = accounts.FindOrAdd(QStringLiteral("01-100-4000"));
    EXPECT_EQ(t->Account(), QStringLiteral("01-100-4000"));
    for (Money m : {t->DebitCardTotal(), t->EFTPOSTotal(), t->CashTotal(), t->FinanceTotal(), t->CreditCardTotal()})
        EXPECT_TRUE(m.isZero());
    EXPECT_EQ(accounts.FindOrAdd(QStringLiteral("01-100-4000")), t);
    EXPECT_EQ(accounts.Count(), 1);
}

// A kind that adds a field to its entity totals.
class TTaxedEntities : public TEntityList {
public:
    class TTaxedTotal : public TEntityTotal {
    public:
        using TEntityTotal::TEntityTotal;
        Money Tax;
    };
    // FindOrAdd creates its entries through this override; passing this makes the new total's
    // Owner the derived list.
    std::unique_ptr<TEntityTotal> TotalClass() override { return std::make_unique<TTaxedTotal>(this); }
};

TEST(Totals, AKindsEntityListMakesTotalsOfItsOwnClass)
{
    TTaxedEntities list;
    // The dynamic cast gives null for a plain TEntityTotal, so the next check fails if the list
    // ignored the override.
    auto *t = dynamic_cast<TTaxedEntities::TTaxedTotal *>(list.FindOrAdd(QStringLiteral("01")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Entity(), QStringLiteral("01"));
}

} // namespace
} // namespace zarn::posting
