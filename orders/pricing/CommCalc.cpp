#include "zarn/orders/CommCalc.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"

#include <cmath>

namespace zarn::orders {

namespace {

bool usable(const db::DataSet *ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

} // namespace

TdmCommCalcBase::TdmCommCalcBase(db::ConnectionPtr con, db::DataSet *header, db::DataSet *lines,
                                 db::DataSet *kitLines, QObject *owner)
    : con_(std::move(con)),
      header_(header),
      lines_(lines),
      kitLines_(kitLines),
      owner_(owner),
      tblCust_(con_, QStringLiteral("CUST")),
      tblSalesmen_(con_, QStringLiteral("SALESMEN")),
      tblItem_(con_, QStringLiteral("ITEM")),
      tblMargins_(con_, QStringLiteral("MARGINS"))
{
    tblCust_.setIndexName(QStringLiteral("PK_ID"));
    tblSalesmen_.setIndexName(QStringLiteral("PK_SALESMAN"));
    tblItem_.setIndexName(QStringLiteral("PK_ITEM"));
    tblMargins_.setIndexName(QStringLiteral("PK_MARGIN"));
    for (db::Table *t : {&tblCust_, &tblSalesmen_, &tblItem_, &tblMargins_})
        t->setReadOnly(true);
}

TdmCommCalcBase::~TdmCommCalcBase() = default;

void TdmCommCalcBase::openLookups()
{
    for (db::Table *t : {&tblItem_, &tblSalesmen_, &tblCust_, &tblMargins_})
        if (!t->isActive())
            t->open();
}

Money TdmCommCalcBase::headerMoney(const char *field) const
{
    return (*header_)[QLatin1String(field)].asMoney();
}

QString TdmCommCalcBase::custType()
{
    return tblCust_[QStringLiteral("CUSTTYPE")].asString();
}

bool TdmCommCalcBase::sellerEarns()
{
    if (!usable(header_))
        return false;
    if (!tblCust_.findKey({(*header_)[QStringLiteral("ID")].asString()}))
        return false;
    if (!tblSalesmen_.findKey({(*header_)[QStringLiteral("SalesMan")].asString()}))
        return false;
    return tblSalesmen_[QStringLiteral("EarnsComm")].asBoolean();
}

bool TdmCommCalcBase::lineEarns(db::DataSet *line, Money &qty)
{
    if (!usable(header_) || !usable(line))
        return false;
    if (!sellerEarns())
        return false;
    const QString item = (*line)[QStringLiteral("Item")].asString();
    if (item.trimmed().isEmpty() || !tblItem_.findKey({RightJustify(item, 15)}))
        return false;
    if (!tblItem_[QStringLiteral("PAYCOMM")].asBoolean())
        return false;
    const bool shipped = CountsQtyShip(GetDocType((*header_)[QStringLiteral("Type")].asString()));
    qty = (*line)[shipped ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].asMoney();
    return true;
}

Money TdmCommCalcBase::bandCommission(Money extended, Money margin)
{
    const QString coms = tblSalesmen_[QStringLiteral("COMS")].asString();
    if (coms.size() < 8)
        return {};
    const QString type = custType();
    QChar column;
    for (int i = 0; i < 4; ++i) {
        if (coms.mid(2 * i, 1) == type) {
            column = coms.at(2 * i + 1);
            break;
        }
    }
    static const QString columns = QStringLiteral("ABCD");
    const qsizetype c = column.isNull() ? -1 : columns.indexOf(column);
    if (c < 0)
        return {};
    // The band at the whole margin or, failing that, the next one above.
    const double key = std::trunc(margin.toDouble());
    tblMargins_.findNearest({key});
    if (tblMargins_.eof())
        return {};
    const double rate = tblMargins_[QStringLiteral("COM") + columns.at(c)].asFloat();
    return RoundTo2DP(extended.multipliedBy(rate / 100));
}

Money TdmCommCalcBase::marginBandCommission(Money qty, Money price, Money cost)
{
    const Money extended = RoundTo2DP(price.multipliedBy(qty.toDouble()));
    if (extended.isZero())
        return {};
    const Money sell = qty < Money() ? -price : price;
    return bandCommission(extended, CalcMargin(sell, cost));
}

// ---- mode 0 ----------------------------------------------------------------

void TdmCommCalcNormal::OpenTables()
{
    TdmCommCalcBase::OpenTables();
    openLookups();
}

Money TdmCommCalcNormal::lineCommission(db::DataSet *line, const char *priceField)
{
    Money qty;
    if (!lineEarns(line, qty))
        return {};
    return CalcCommission(qty, (*line)[QLatin1String(priceField)].asMoney(),
                          (*line)[QStringLiteral("SalesCost")].asMoney());
}

Money TdmCommCalcNormal::LineCommission()
{
    return lineCommission(lines_, "Price");
}

Money TdmCommCalcNormal::KitLineCommission()
{
    return lineCommission(kitLines_, "Price");
}

Money TdmCommCalcNormal::DocumentCommission(Money lineTotal)
{
    if (!CommOnTotals())
        return RoundTo2DP(lineTotal);
    if (!sellerEarns())
        return {};
    return CalcCommission(Money(1), headerMoney("Comm_P"), headerMoney("Comm_BC"));
}

Money TdmCommCalcNormal::CalcCommission(Money qty, Money price, Money cost)
{
    return marginBandCommission(qty, price, cost);
}

Money TdmCommCalcNormalDiscount::DiscountLineCommission()
{
    return lineCommission(lines_, "DiscPrice");
}

Money TdmCommCalcNormalDiscount::DiscountDocumentCommission(Money lineTotal, Money discCommP)
{
    if (!CommOnTotals())
        return RoundTo2DP(lineTotal);
    if (!sellerEarns())
        return {};
    // A discount changes prices, not costs.
    return CalcCommission(Money(1), discCommP, headerMoney("Comm_BC"));
}

// ---- factories ---------------------------------------------------------------

namespace {

// Sys.CommMode, checked: 0 or 1.
int commissionMode(db::Connection &con)
{
    const int mode = con.scalar(QStringLiteral("SELECT CommMode FROM Sys")).toInt();
    if (mode != 0 && mode != 1)
        throw EZarnException(6560);
    return mode;
}

bool commissionOnTotals(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT INVTOTCOMM FROM Sys")).toBool();
}

} // namespace

std::unique_ptr<TdmCommCalcBase> CreateCommissionCalculator(db::ConnectionPtr con, db::DataSet *header,
                                                            db::DataSet *lines, db::DataSet *kitLines,
                                                            QObject *owner)
{
    const int mode = commissionMode(*con);
    const bool onTotals = commissionOnTotals(*con);
    std::unique_ptr<TdmCommCalcBase> calc;
    if (mode == 0)
        calc = TdmCommCalcBase::Create<TdmCommCalcNormal>(con, header, lines, kitLines, owner);
    else
        calc = TdmCommCalcBase::Create<TdmCommCalcTotalFlooring>(con, header, lines, kitLines, owner);
    calc->SetCommOnTotals(onTotals);
    return calc;
}

TDiscountCommission CreateDiscountCommissionCalculator(db::ConnectionPtr con, db::DataSet *header,
                                                       db::DataSet *lines, QObject *owner)
{
    const int mode = commissionMode(*con);
    const bool onTotals = commissionOnTotals(*con);
    TDiscountCommission d;
    if (mode == 0) {
        auto calc = TdmCommCalcBase::Create<TdmCommCalcNormalDiscount>(con, header, lines, nullptr, owner);
        TdmCommCalcNormalDiscount *c = calc.get();
        d.lineCommission = [c] { return c->DiscountLineCommission(); };
        d.documentCommission = [c](Money total, Money commP) { return c->DiscountDocumentCommission(total, commP); };
        d.calc = std::move(calc);
    } else {
        auto calc = TdmCommCalcBase::Create<TdmCommCalcTotalFlooringDiscounts>(con, header, lines, nullptr, owner);
        TdmCommCalcTotalFlooringDiscounts *c = calc.get();
        d.lineCommission = [c] { return c->DiscountLineCommissionTF(); };
        d.documentCommission = [c](Money total, Money commP) { return c->DiscountDocumentCommissionTF(total, commP); };
        d.calc = std::move(calc);
    }
    d.calc->SetCommOnTotals(onTotals);
    return d;
}

} // namespace zarn::orders
