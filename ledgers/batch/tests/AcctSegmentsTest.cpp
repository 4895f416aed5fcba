// The account-segment routines, the control and inventory account tests,
// the date and value utilities and F5 in a data-aware edit, as the ledger
// programs call them.

#include "BatchFixture.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/Calc.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Table.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

namespace zarn {
namespace {

using ledgers::batchtest::BatchShop;

// Entity 1/2, natural account 4/4, cost centre 9/3, "-".
AccountLayout wideLayout(bool multiAcct = true)
{
    // Positions count from 1 and leave a column for each separator: in 01-4000-100 the entity is
    // characters 1 to 2, the account 4 to 7 and the cost centre 9 to 11.
    AccountLayout l;
    l.entPos = 1;
    l.entLen = 2;
    l.acctPos = 4;
    l.acctLen = 4;
    l.cstCtrPos = 9;
    l.cstCtrLen = 3;
    l.separator = QStringLiteral("-");
    // BuildFullAccount answers this text in place of an account when two segments claim the same
    // position, as the clash case shows.
    l.locs = QStringLiteral("LOCS");
    l.multiAcct = multiAcct;
    return l;
}

TEST(AccountSegments, BuildAndSplitByPosition)
{
    const AccountLayout l = wideLayout();
    EXPECT_EQ(BuildFullAccount(l, QStringLiteral("01"), QStringLiteral("100"), QStringLiteral("4000")),
              QStringLiteral("01-4000-100"));
    EXPECT_EQ(EntityOfAccount(l, QStringLiteral("01-4000-100")), QStringLiteral("01"));
    EXPECT_EQ(AccountOfAccount(l, QStringLiteral("01-4000-100")), QStringLiteral("4000"));
    EXPECT_EQ(CostCentreOfAccount(l, QStringLiteral("01-4000-100")), QStringLiteral("100"));
    // The text ends before position 9, so a missing cost centre reads as empty, not as part of
    // another segment.
    EXPECT_EQ(CostCentreOfAccount(l, QStringLiteral("01-4000")), QString());
    AccountLayout joined = l;
    // Without a separator the segments are joined in order of position and the unused columns are
    // not padded: positions 1, 4 and 9 still give the nine characters 014000100.
    joined.separator.clear();
    EXPECT_EQ(BuildFullAccount(joined, QStringLiteral("01"), QStringLiteral("100"), QStringLiteral("4000")),
              QStringLiteral("014000100"));
    AccountLayout clash = l;
    clash.cstCtrPos = clash.entPos;
    EXPECT_EQ(BuildFullAccount(clash, QStringLiteral("01"), QStringLiteral("100"), QStringLiteral("4000")),
              QStringLiteral("LOCS"));
    // Only the placeholder EE is replaced, and only when multiAcct is on. A real entity such as 01
    // stays even when 02 is passed.
    EXPECT_EQ(SubstituteEntity(l, QStringLiteral("EE-4000-100"), QStringLiteral("02")), QStringLiteral("02-4000-100"));
    EXPECT_EQ(SubstituteEntity(l, QStringLiteral("01-4000-100"), QStringLiteral("02")), QStringLiteral("01-4000-100"));
    EXPECT_EQ(SubstituteEntity(wideLayout(false), QStringLiteral("EE-4000-100"), QStringLiteral("02")),
              QStringLiteral("EE-4000-100"));
}

TEST(BatchDateAndMoneyUtilities, DaysWeekdaysAndMoney)
{
    // A century year is a leap year only when 400 divides it, so 2000 has 29 days in February and
    // 1900 has 28.
    EXPECT_EQ(DaysOfMonth(2, 2000), 29);
    EXPECT_EQ(DaysOfMonth(2, 1900), 28);
    EXPECT_EQ(DaysOfMonth(12, 2026), 31);
    const QDate friday(2026, 12, 18), monday(2026, 12, 21);
    EXPECT_EQ(AddWeekdays(1, friday), monday);
    // Twenty weekdays are four weeks of five, hence 28 calendar days; from the Friday, one weekday
    // skips the weekend to Monday.
    EXPECT_EQ(AddWeekdays(20, monday), monday.addDays(28));
    EXPECT_EQ(AddWeekdays(0, friday), friday);
    EXPECT_EQ(VariantToMoney(QVariant()), db::Money());
    // A floating value is rounded at the fourth decimal; cutting it off would give 12.3456.
    EXPECT_EQ(VariantToMoney(QVariant(12.34565)), db::Money::parse(QStringLiteral("12.3457")).value());
    EXPECT_EQ(VariantToMoney(QVariant::fromValue(db::Money(7))), db::Money(7));
    EXPECT_EQ(VariantToMoney(QVariant(QStringLiteral("3.5"))), db::Money::parse(QStringLiteral("3.5")).value());
}

class SysAccounts : public BatchShop {
protected:
    // The demo layout: entity 01 at 1, cost centre at 4, natural account at 7.
    QString code(const char *natural, const char *entity = "01", const char *cc = "10") const
    {
        // The arguments run entity, cost centre, natural account, whatever order the layout puts
        // them in. This overload takes no layout, so the Sys one applies.
        return BuildFullAccount(QLatin1String(entity), QLatin1String(cc), QLatin1String(natural));
    }
};

TEST_F(SysAccounts, ProgramRoutinesReadTheSysLayout)
{
    EXPECT_EQ(dm->AcctSeparator(), QStringLiteral("-"));
    // One underscore for each of the entity's two characters, the SQL LIKE pattern for any single
    // character.
    EXPECT_EQ(dm->EntityWildcard(), QStringLiteral("__"));
    EXPECT_EQ(code("2000"), QStringLiteral("01-10-2000"));
    QString assigned;
    AssignAcctNo(assigned, QStringLiteral("02"), QStringLiteral("20"), QStringLiteral("4000"));
    EXPECT_EQ(assigned, QStringLiteral("02-20-4000"));
    EXPECT_EQ(AccountOfAccount(assigned), QStringLiteral("4000"));
    EXPECT_EQ(EntityOfAccount(assigned), QStringLiteral("02"));
    EXPECT_EQ(CostCentreOfAccount(assigned), QStringLiteral("20"));
    // Single entity: the placeholder stays.
    EXPECT_EQ(SubstituteEntity(QStringLiteral("EE-10-4000"), QStringLiteral("02")), QStringLiteral("EE-10-4000"));
}

TEST_F(SysAccounts, ControlAccountsMatchOnTheNaturalAccountUnlessLeftOut)
{
    // A leftover text shows that the call sets the label itself: the caption on a match, empty on
    // a miss.
    QString label = QStringLiteral("stale");
    // Entity 02 and cost centre 30 differ from the defaults of code(), yet 2000 still matches.
    EXPECT_TRUE(dm->IsControlAcct(code("2000", "02", "30"), {}, label));
    EXPECT_EQ(label, LoadZarnResString(228));
    // The list names the control accounts to pass over. With 12 in it 2000 no longer counts, while
    // 1000 still does.
    EXPECT_FALSE(dm->IsControlAcct(code("2000"), {12}, label));
    EXPECT_TRUE(label.isEmpty());
    EXPECT_TRUE(dm->IsControlAcct(code("1000"), {12}, label));
    EXPECT_EQ(label, LoadZarnResString(251));
    EXPECT_FALSE(dm->IsControlAcct(code("4000"), {}, label));
    // An empty control account names no account.
    EXPECT_FALSE(dm->IsControlAcct(QStringLiteral("01-10-"), {}, label));
}

TEST_F(SysAccounts, InventoryAccountsOfAnyEntityAndCostCentreCount)
{
    EXPECT_TRUE(dm->IsInventoryAccount(code("1300", "07", "99")));
    EXPECT_FALSE(dm->IsInventoryAccount(code("4000")));
    // An item's inventory account counts as well.
    con->execute(QStringLiteral("UPDATE Item SET InvAcctS = '05-10-1999' WHERE Item = (SELECT MIN(Item) FROM Item)"));
    // The item holds 05-10-1999 and the question is 01-10-1999, so the match rests on 1999 alone.
    EXPECT_TRUE(dm->IsInventoryAccount(code("1999")));
}

TEST_F(SysAccounts, ZeroGSTCodeIsTheRateMarkedZero)
{
    // All marks are cleared first, so the code found later can only come from the one row marked
    // below.
    con->execute(QStringLiteral("UPDATE GSTRates SET ZeroDefault = FALSE"));
    EXPECT_TRUE(dm->ZeroGSTCode().isEmpty());
    // The key is kept as read for the WHERE clause, since a padded key may need its blanks; the
    // routine's answer is compared trimmed.
    const QString id = value(QStringLiteral("SELECT MIN(ID) FROM GSTRates")).toString();
    con->execute(QStringLiteral("UPDATE GSTRates SET ZeroDefault = TRUE WHERE ID = :I"), {{QStringLiteral("I"), id}});
    EXPECT_EQ(dm->ZeroGSTCode(), id.trimmed());
}

TEST_F(SysAccounts, F5InADataAwareEditWritesTheCalculatorsValue)
{
    // The batch code is right-aligned to eight characters, and locate below has to be given the
    // same leading blanks.
    con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, TOTAL) VALUES ('     777', 'AP', 10)"));
    db::Table batch(con, QStringLiteral("BATCHTTL"));
    // The calculated field is added before the table opens and mirrors TOTAL, giving an edit whose
    // field has no column to write to.
    batch.addCalculatedField(QStringLiteral("Shown"), db::FieldType::Money);
    batch.onCalcFields = [](db::DataSet &d) { d[QStringLiteral("Shown")].setAsMoney(d[QStringLiteral("TOTAL")].asMoney()); };
    batch.open();
    ASSERT_TRUE(batch.locate(QStringLiteral("BATCH"), {QStringLiteral("     777")}));
    ui::DBEdit total(&batch, QStringLiteral("TOTAL"), QStringLiteral("Total"));
    ui::DBEdit shown(&batch, QStringLiteral("Shown"), QStringLiteral("Shown"));
    EXPECT_FALSE(CalcKeyPopup(&total, Qt::Key_F4, {}, true, con));
    // F5 is not taken on the calculated field, just as F4 is not taken on the stored one.
    EXPECT_FALSE(CalcKeyPopup(&shown, Qt::Key_F5, {}, true, con));
    {
        // The script answers the calculator while it is in scope. The calculator starts from the
        // field's 10, so plus, 2, 5 and equals make 35, which btnPut hands back.
        ui::ScopedScriptedPrompter script({QStringLiteral("do btnPlus"), QStringLiteral("do btn2"),
                                           QStringLiteral("do btn5"), QStringLiteral("do btnEquals"),
                                           QStringLiteral("do btnPut")});
        EXPECT_TRUE(CalcKeyPopup(&total, Qt::Key_F5, {}, true, con));
    }
    // The value goes into the row buffer and leaves the table in edit; nothing has been posted
    // yet.
    EXPECT_EQ(batch.state(), db::DataSetState::Edit);
    EXPECT_EQ(batch[QStringLiteral("TOTAL")].asMoney(), db::Money(35));
    // Drops the pending edit, so the 35 is not stored when the table goes out of scope.
    batch.cancel();
}

} // namespace
} // namespace zarn
