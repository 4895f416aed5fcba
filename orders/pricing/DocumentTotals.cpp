#include "zarn/orders/DocumentTotals.h"
#include "PricingSupport.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/orders/CommCalc.h"

#include <set>

namespace zarn::orders {

namespace {

Money round2(double v)
{
    return Money::fromDouble(RoundTo2DP(v));
}

double number(const db::DataSet &ds, const char *field)
{
    return ds[QLatin1String(field)].asFloat();
}


QString text(const db::DataSet &ds, const char *field)
{
    return ds[QLatin1String(field)].asString();
}

} // namespace

TDocumentTotalsWalk::TDocumentTotalsWalk(db::Table &lines, db::Table &kits, db::Table &items, db::Table &taxRates)
    : lines_(lines),
      kits_(kits),
      items_(items),
      taxRates_(taxRates),
      itemFacts_(items.connectionPtr(), QStringLiteral("ITEM"), {QStringLiteral("ITEM")},
                 {QStringLiteral("TYPE"), QStringLiteral("PAYCOMM"), QStringLiteral("TaxableBuy")}),
      rates_(taxRates.connectionPtr(), QStringLiteral("GSTRates"), {QStringLiteral("ID")}, {QStringLiteral("RATE")})
{
}

const QStringList &TDocumentTotalsWalk::LineFields()
{
    static const QStringList fields{QStringLiteral("Type"),     QStringLiteral("Number"),     QStringLiteral("RecordNo"),
                                    QStringLiteral("ParentRec"), QStringLiteral("Item"),       QStringLiteral("QtyOrder"),
                                    QStringLiteral("QtyShip"),   QStringLiteral("Price"),      QStringLiteral("Extend"),
                                    QStringLiteral("Cost"),      QStringLiteral("SalesCost"),  QStringLiteral("Taxable"),
                                    QStringLiteral("TaxableBuy"), QStringLiteral("Rounding")};
    return fields;
}

const QVariantList *TDocumentTotalsWalk::itemFacts(const QString &item)
{
    return item.trimmed().isEmpty() ? nullptr : itemFacts_.find({RightJustify(item, 15)});
}

bool TDocumentTotalsWalk::FindItem(const QString &item)
{
    if (item.trimmed().isEmpty())
        return false;
    const QString key = RightJustify(item, 15);
    if (items_.state() == db::DataSetState::Browse && !items_.eof() && text(items_, "ITEM") == key)
        return true;
    return items_.findKey({key});
}

// A rate in percent as a fraction held to four decimals; 0 for a blank or
// unknown code.
double TDocumentTotalsWalk::taxFraction(const QString &code)
{
    const QVariantList *rate = code.trimmed().isEmpty() ? nullptr : rates_.find({code});
    if (!rate)
        return 0;
    return Money::fromDouble(rate->value(0).toDouble() / 100).toDouble();
}

void TDocumentTotalsWalk::add(TDocumentTotals &t, db::DataSet &row, double k, bool component, Money commission)
{
    const Money price = fieldMoney(row, "Price");
    const double r = taxFraction(text(row, "Taxable"));
    if (taxInclusive_) {
        const double p = price.toDouble() * (1 + r) - number(row, "Rounding");
        t.subTotal += round2(p * k / (1 + r));
        t.tax += Money::fromDouble(p * k * r / (1 + r));
    } else {
        t.subTotal += component ? Money::fromDouble(price.toDouble() * k) : fieldMoney(row, "Extend");
        t.tax += Money::fromDouble(price.toDouble() * k * r);
    }
    const Money cost = round2(fieldMoney(row, "Cost").toDouble() * k);
    const Money salesCost = round2(fieldMoney(row, "SalesCost").toDouble() * k);
    t.cost += cost;
    t.salesCost += salesCost;
    t.commission += commission;
    const QVariantList *item = itemFacts(text(row, "Item"));
    if (!item)
        return;
    QString buyCode = component ? QString() : text(row, "TaxableBuy");
    if (buyCode.trimmed().isEmpty())
        buyCode = item->value(2).toString();
    const bool labour = IsLabour(item->value(0).toInt());
    const bool payComm = item->value(1).toBool();
    const double rb = taxFraction(buyCode);
    t.costTax += round2(fieldMoney(row, "Cost").toDouble() * k * rb);
    t.buffTax += round2(fieldMoney(row, "SalesCost").toDouble() * k * rb);
    const Money extended = round2(price.toDouble() * k);
    if (labour) {
        t.installP += extended;
    } else {
        t.installTC += cost;
        t.installBC += salesCost;
    }
    if (payComm) {
        t.commTC += cost;
        t.commBC += salesCost;
        t.commP += extended;
    }
}

TDocumentTotals TDocumentTotalsWalk::LineShare(db::DataSet &line, bool taxInclusive, const QString &docType,
                                               TdmCommCalcBase *calc)
{
    taxInclusive_ = taxInclusive;
    const char *qtyField = CountsQtyShip(GetDocType(docType)) ? "QtyShip" : "QtyOrder";
    TDocumentTotals t;
    const double q = number(line, qtyField);
    if (!isKit(line)) {
        add(t, line, q, false, calc ? calc->CommissionOf(line) : Money());
        return t;
    }
    const QVariantList key{text(line, "Number"), text(line, "Type"), number(line, "RecordNo")};
    kits_.setRange(key, key);
    if (!kits_.isActive())
        kits_.open();
    for (kits_.first(); !kits_.eof(); kits_.next())
        addComponent(t, kits_, q, qtyField, calc);
    return t;
}

bool TDocumentTotalsWalk::isKit(db::DataSet &line)
{
    const QVariantList *item = itemFacts(text(line, "Item"));
    return item && IsKit(item->value(0).toInt());
}

void TDocumentTotalsWalk::addComponent(TDocumentTotals &t, db::DataSet &component, double kitQty, const char *qtyField,
                                       TdmCommCalcBase *calc)
{
    // A kit of quantity 0 gives its components ratio 0.
    const double k = qFuzzyIsNull(kitQty) ? 0.0
                                          : Money::fromDouble(number(component, qtyField) / kitQty).toDouble() * kitQty;
    add(t, component, k, true, calc ? calc->CommissionOf(component) : Money());
}

TDocumentTotals TDocumentTotalsWalk::Walk(bool taxInclusive, const QString &docType, TdmCommCalcBase *calc)
{
    itemFacts_.forget();
    rates_.forget();
    if (calc)
        calc->BeginPass();
    if (shares)
        shares->clear();
    taxInclusive_ = taxInclusive;
    const char *qtyField = CountsQtyShip(GetDocType(docType)) ? "QtyShip" : "QtyOrder";
    TDocumentTotals t;
    // Opening, or moving to the first row, reads the lines afresh.
    if (lines_.isActive())
        lines_.first();
    else
        lines_.open();
    // The components are among the document's rows: a kit line's quantity is
    // kept and a component summed when its kit line has been passed; one
    // stored before its kit line waits for a second walk, not a read per kit.
    std::map<double, double> kitQty;
    std::set<double> waiting; // components' RecordNo
    const auto addKitPart = [&](double kit, double kitQuantity) {
        TDocumentTotals share;
        addComponent(share, lines_, kitQuantity, qtyField, calc);
        if (shares)
            (*shares)[kit] += share;
        t += share;
    };
    for (; !lines_.eof(); lines_.next()) {
        if (onLine)
            onLine(lines_);
        const double recordNo = number(lines_, "RecordNo");
        if (!lines_[QStringLiteral("ParentRec")].isNull()) {
            const double kit = number(lines_, "ParentRec");
            if (const auto found = kitQty.find(kit); found != kitQty.end())
                addKitPart(kit, found->second);
            else
                waiting.insert(recordNo);
            continue;
        }
        TDocumentTotals share;
        if (isKit(lines_))
            kitQty[recordNo] = number(lines_, qtyField);
        else
            add(share, lines_, number(lines_, qtyField), false, calc ? calc->CommissionOf(lines_) : Money());
        if (shares)
            (*shares)[recordNo] += share;
        t += share;
    }
    if (waiting.empty() || kitQty.empty())
        return t.rounded();
    for (lines_.first(); !lines_.eof(); lines_.next()) {
        if (lines_[QStringLiteral("ParentRec")].isNull() || !waiting.contains(number(lines_, "RecordNo")))
            continue;
        const double kit = number(lines_, "ParentRec");
        if (const auto found = kitQty.find(kit); found != kitQty.end())
            addKitPart(kit, found->second);
    }
    return t.rounded();
}

TDocumentTotals &TDocumentTotals::operator+=(const TDocumentTotals &o)
{
    subTotal += o.subTotal, tax += o.tax, cost += o.cost, salesCost += o.salesCost, commission += o.commission;
    installTC += o.installTC, installBC += o.installBC, installP += o.installP;
    commTC += o.commTC, commBC += o.commBC, commP += o.commP, costTax += o.costTax, buffTax += o.buffTax;
    return *this;
}

TDocumentTotals &TDocumentTotals::operator-=(const TDocumentTotals &o)
{
    subTotal -= o.subTotal, tax -= o.tax, cost -= o.cost, salesCost -= o.salesCost, commission -= o.commission;
    installTC -= o.installTC, installBC -= o.installBC, installP -= o.installP;
    commTC -= o.commTC, commBC -= o.commBC, commP -= o.commP, costTax -= o.costTax, buffTax -= o.buffTax;
    return *this;
}

TDocumentTotals TDocumentTotals::rounded() const
{
    TDocumentTotals t = *this;
    t.subTotal = RoundTo2DP(t.subTotal);
    t.tax = RoundTo2DP(t.tax);
    t.cost = RoundTo2DP(t.cost);
    t.salesCost = RoundTo2DP(t.salesCost);
    return t;
}

void StoreDocumentTotals(db::DataSet &oe, const TDocumentTotals &t, bool keepSubTotal, TdmCommCalcBase &calc)
{
    if (!keepSubTotal) {
        oe[QStringLiteral("SUBTOTAL")].setAsMoney(t.subTotal);
        oe[QStringLiteral("FEDTAX")].setAsMoney(t.tax);
    }
    const std::pair<const char *, Money> sums[] = {
        {"COST", t.cost},           {"SALESCOST", t.salesCost}, {"INSTALL_TC", t.installTC},
        {"INSTALL_BC", t.installBC}, {"INSTALL_P", t.installP},   {"COMM_TC", t.commTC},
        {"COMM_BC", t.commBC},       {"COMM_P", t.commP},         {"COSTFEDTAX", t.costTax},
        {"BUFFFEDTAX", t.buffTax},
    };
    for (const auto &[field, value] : sums)
        oe[QLatin1String(field)].setAsMoney(value);
    oe[QStringLiteral("SALESCOMIS")].setAsMoney(calc.DocumentCommission(t.commission));
}

} // namespace zarn::orders
