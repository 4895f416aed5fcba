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
    openLookups();
    if (!tblItemComm_.isActive()) {
        tblItemComm_.setIndexName(QStringLiteral("PK_ID"));
        tblItemComm_.setReadOnly(true);
        tblItemComm_.open();
    }
}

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

Money TdmCommCalcTotalFlooring::documentCommission(Money lineTotal, Money commP)
{
    if (!header_ || !header_->isActive() || header_->isEmpty()
        || !tblCust_.findKey({(*header_)[QStringLiteral("ID")].asString()}))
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

Money TdmCommCalcTotalFlooring::PriceBonusCommission(Money qty, Money price)
{
    if (qty.isZero())
        return {};
    const db::Field &rate = tblItem_[QStringLiteral("CommRate")];
    if (rate.isNull() || !tblItemComm_.findKey({rate.asInteger()}))
        return {};
    Money over = price - tblItem_[QStringLiteral("PRICE_A")].asMoney();
    if (over < Money())
        return {};
    const Money most = tblItemComm_[QStringLiteral("BonusMax")].asMoney();
    if (over > most)
        over = most;
    const Money perUnit = RoundTo2DP(over.multipliedBy(tblItemComm_[QStringLiteral("BonusRate")].asFloat() / 100))
        + tblItemComm_[QStringLiteral("Base")].asMoney();
    return RoundTo2DP(perUnit.multipliedBy(qty.toDouble()));
}

Money TdmCommCalcTotalFlooring::MarginCommission(Money qty, Money price, Money cost)
{
    return marginBandCommission(qty, price, cost);
}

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
