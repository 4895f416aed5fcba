// Whole-of-flooring commission: margin bands for customer types B and C, a
// bonus per unit above the item's level-A price for types D and R.

#include "zarn/orders/CommCalc.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ZarnException.h"

namespace zarn::orders {

namespace {

bool bandedType(const QString &type)
{
    return type == QLatin1String("B") || type == QLatin1String("C");
}

bool bonusType(const QString &type)
{
    return type == QLatin1String("D") || type == QLatin1String("R");
}

} // namespace

void TdmCommCalcTotalFlooring::OpenTables()
{
    TdmCommCalcBase::OpenTables();
}

void TdmCommCalcTotalFlooring::BeginPass()
{
    TdmCommCalcBase::BeginPass();
    itemComms_.forget();
}

// Types B and C are rated by margin band, D and R by bonus. The type is looked at only after
// lineEarns has passed, so an unknown type raises the exception only on a line that would earn.
Money TdmCommCalcTotalFlooring::lineCommission(db::DataSet *line, const char *priceField)
{
    Money qty;
    if (!lineEarns(line, qty))
        return {};
    const QString type = custType();
    const Money price = (*line)[QLatin1String(priceField)].asMoney();
    if (bandedType(type))
        return MarginCommission(qty, price, (*line)[QStringLiteral("SalesCost")].asMoney());
    if (bonusType(type))
        return PriceBonusCommission(qty, price);
    throw EZarnException(QStringLiteral("Unknown Customer Type."));
}

Money TdmCommCalcTotalFlooring::LineCommission()
{
    return lineCommission(lines_, "Price");
}

Money TdmCommCalcTotalFlooring::KitLineCommission()
{
    return lineCommission(kitLines_, "Price");
}

// The customer type decides here, not CommOnTotals: types other than B and C keep the rounded sum
// of the lines, while B and C are rated afresh on commP against Comm_BC. findCustomer runs first
// because custType reads cust_.
Money TdmCommCalcTotalFlooring::documentCommission(Money lineTotal, Money commP)
{
    if (!header_ || !header_->isActive() || header_->isEmpty() || !findCustomer())
        return {};
    if (!bandedType(custType()))
        return RoundTo2DP(lineTotal);
    if (!sellerEarns())
        return {};
    return MarginCommissionOnTotal(commP, headerMoney("Comm_BC"));
}

Money TdmCommCalcTotalFlooring::DocumentCommission(Money lineTotal)
{
    if (!header_ || !header_->isActive() || header_->isEmpty())
        return {};
    return documentCommission(lineTotal, headerMoney("Comm_P"));
}

// Needs item_ from lineEarns. With a level-A price of 20, a price of 26 and a scale of limit 5, 10
// percent and 0.25 flat, the 6 over is held to 5, giving 0.50 + 0.25 = 0.75 a unit and 3.00 for 4
// units. At exactly 20 the flat part is still paid; below 20 nothing is.
Money TdmCommCalcTotalFlooring::PriceBonusCommission(Money qty, Money price)
{
    if (qty.isZero())
        return {};
    const QVariant rate = item_.value(1);
    const QVariantList *scale = rate.isNull() ? nullptr : itemComms_.find({rate.toInt()});
    if (!scale)
        return {};
    Money over = price - item_.value(2).value<Money>();
    if (over < Money())
        return {};
    const Money most = scale->value(0).value<Money>();
    if (over > most)
        over = most;
    const Money perUnit = RoundTo2DP(over.multipliedBy(scale->value(1).toDouble() / 100)) + scale->value(2).value<Money>();
    return RoundTo2DP(perUnit.multipliedBy(qty.toDouble()));
}

Money TdmCommCalcTotalFlooring::MarginCommission(Money qty, Money price, Money cost)
{
    return marginBandCommission(qty, price, cost);
}

// The total serves both as the selling price for the margin and as the amount rated. Zero is
// stopped before a margin is taken.
Money TdmCommCalcTotalFlooring::MarginCommissionOnTotal(Money extended, Money cost)
{
    if (extended.isZero())
        return {};
    return bandCommission(extended, CalcMargin(extended, cost));
}

Money TdmCommCalcTotalFlooringDiscounts::DiscountLineCommissionTF()
{
    return lineCommission(lines_, "DiscPrice");
}

Money TdmCommCalcTotalFlooringDiscounts::DiscountDocumentCommissionTF(Money lineTotal, Money discCommP)
{
    return documentCommission(lineTotal, discCommP);
}

} // namespace zarn::orders
