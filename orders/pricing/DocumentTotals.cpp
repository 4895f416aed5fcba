/*
 * Adds up the money of an order document: the amount before tax, the tax, costs and commission,
 * with separate sums for installation and for items that pay commission. Walk goes through the
 * document's lines, sums ordinary lines directly and kits through their component rows, and can
 * record a share per top-level line; LineShare works out the share of a single line. Both set
 * taxInclusive_ and then reach add, which draws tax fractions and item facts from what earlier
 * lines have already looked up. StoreDocumentTotals writes the finished sums into the document's
 * row.
 */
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

} // namespace

// Items and rates get look-ups of their own, built from the tables' connections and not from the
// tables, so gathering facts for a line does not move items_, which FindItem positions.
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

// Holds each name that RowFields::bind asks for, so a table opened with these fields can be bound.
// Both quantities are listed because the document type decides which one is used. A field added to
// bind belongs here too.
const QStringList &TDocumentTotalsWalk::LineFields()
{
    static const QStringList fields{QStringLiteral("Type"),     QStringLiteral("Number"),     QStringLiteral("RecordNo"),
                                    QStringLiteral("ParentRec"), QStringLiteral("Item"),       QStringLiteral("QtyOrder"),
                                    QStringLiteral("QtyShip"),   QStringLiteral("Price"),      QStringLiteral("Extend"),
                                    QStringLiteral("Cost"),      QStringLiteral("SalesCost"),  QStringLiteral("Taxable"),
                                    QStringLiteral("TaxableBuy"), QStringLiteral("Rounding")};
    return fields;
}

// Looks the fields up by name once; the pointers then read whichever row ds stands on, so one
// binding serves a whole loop. ds must outlive the binding. qtyField is QtyShip or QtyOrder, and
// the rest of the walk sees just qty.
void TDocumentTotalsWalk::RowFields::bind(db::DataSet &ds, const char *qtyField)
{
    row = &ds;
    const auto field = [&](const char *name) { return &ds.fieldByName(QLatin1String(name)); };
    type = field("Type");
    number = field("Number");
    recordNo = field("RecordNo");
    parentRec = field("ParentRec");
    item = field("Item");
    qty = field(qtyField);
    price = field("Price");
    extend = field("Extend");
    cost = field("Cost");
    salesCost = field("SalesCost");
    taxable = field("Taxable");
    taxableBuy = field("TaxableBuy");
    rounding = field("Rounding");
}

// Walk starts with this, so that a pass works from item and rate rows read anew and not from
// values changed since the pass before.
void TDocumentTotalsWalk::Forget()
{
    itemFacts_.forget();
    rates_.forget();
    fractions_.clear();
}

// Returns a reference to lastFacts_, which the next call for a different item overwrites. Callers
// must be done with the facts, and with pointers into their row, before they ask about another
// item.
const TDocumentTotalsWalk::ItemFacts &TDocumentTotalsWalk::itemFacts(const QString &item)
{
    // What was drawn from the look-up's rows stands while it keeps them and
    // this connection writes nothing: passes over one document ask it once
    // per item, not once per pass.
    db::KeyLookup &items = sharedItems_ ? *sharedItems_ : itemFacts_;
    if (const quint64 step = lines_.connection().changeStep();
        step != seenStep_ || &items != seenOf_ || items.generation() != seenGeneration_) {
        seenItems_.clear();
        lastItemKnown_ = false;
        seenStep_ = step;
        seenOf_ = &items;
        seenGeneration_ = items.generation();
    }
    // isKit, commission and add can each ask about the same line's item in turn; the repeats are
    // answered here without a search.
    if (lastItemKnown_ && item == lastItem_)
        return lastFacts_;
    auto seen = seenItems_.constFind(item);
    // A blank or unknown item is stored as well, with found unset, so it costs one look-up and not
    // one per line.
    if (seen == seenItems_.cend()) {
        ItemFacts facts;
        const QVariantList *row = item.trimmed().isEmpty() ? nullptr : items.find({RightJustify(item, 15)});
        if (items.generation() != seenGeneration_) { // the look-up dropped what it had read
            seenItems_.clear();
            seenGeneration_ = items.generation();
        }
        if (row) {
            // Column positions belong to one look-up. sharedItems_ may hold its columns in another
            // order than itemFacts_, so they are worked out again when the source changes.
            if (factsOf_ != &items) {
                typeAt_ = items.columnIndex(QStringLiteral("TYPE"));
                payCommAt_ = items.columnIndex(QStringLiteral("PAYCOMM"));
                taxableBuyAt_ = items.columnIndex(QStringLiteral("TaxableBuy"));
                factsOf_ = &items;
            }
            facts = {true, row->value(typeAt_).toInt(), row->value(payCommAt_).toBool(),
                     row->value(taxableBuyAt_).toString(), *row};
        }
        seen = seenItems_.insert(item, facts);
    }
    lastFacts_ = *seen;
    lastItem_ = item;
    lastItemKnown_ = true;
    return lastFacts_;
}

// Places items_ on the item's row and tells whether it is there. The key is the item
// right-justified to 15 characters, the same form itemFacts searches with. If the table already
// stands on that row in browse state, no search is made.
bool TDocumentTotalsWalk::FindItem(const QString &item)
{
    if (item.trimmed().isEmpty())
        return false;
    const QString key = RightJustify(item, 15);
    if (items_.state() == db::DataSetState::Browse && !items_.eof() && items_[QStringLiteral("ITEM")].asString() == key)
        return true;
    return items_.findKey({key});
}

// A rate in percent as a fraction held to four decimals; 0 for a blank or
// unknown code.
double TDocumentTotalsWalk::taxFraction(const QString &code)
{
    // A plain scan is enough for the few codes a document uses. Codes are compared exactly as
    // stored, untrimmed.
    for (const auto &[known, fraction] : fractions_)
        if (known == code)
            return fraction;
    const QVariantList *rate = code.trimmed().isEmpty() ? nullptr : rates_.find({code});
    const double fraction = rate ? TaxFractionOfRate(rate->value(0).toDouble()) : 0.0;
    // The 0 of an unknown code is kept too, so it is not looked up again until fractions_ is
    // cleared.
    fractions_.emplace_back(code, fraction);
    return fraction;
}

// Without a calculator the commission is zero. The item row found here is handed over if the
// calculator reads items through the same shared look-up; otherwise it gets just the line and
// finds the item itself.
Money TDocumentTotalsWalk::commission(TdmCommCalcBase *calc, db::DataSet &row, const RowFields &fields)
{
    if (!calc)
        return {};
    if (!calc->ReadsItemsThrough(sharedItems_))
        return calc->CommissionOf(row);
    const ItemFacts &item = itemFacts(fields.item->asString());
    return calc->CommissionOf(row, item.found ? &item.row : nullptr);
}

// Adds one row to t at quantity k. For a component, k comes from the kit ratio and the stored
// Extend and TaxableBuy are passed over. Tax is summed without rounding to cents, which is left to
// rounded().
void TDocumentTotalsWalk::add(TDocumentTotals &t, const RowFields &row, double k, bool component, Money commission)
{
    const Money price = row.price->asMoney();
    const double r = taxFraction(row.taxable->asString());
    if (taxInclusive_) {
        // p is the unit price with tax. Price 100, fraction 0.1, rounding 0.01 and k 2 give p =
        // 109.99; the amount before tax is 219.98 / 1.1 = 199.98 and the tax 219.98 x 0.1 / 1.1 =
        // 19.9982, which together round back to 219.98.
        const double p = price.toDouble() * (1 + r) - row.rounding->asFloat();
        t.subTotal += LineAmountBeforeTax(price, k, row.rounding->asFloat(), r, true);
        t.tax += Money::fromDouble(p * k * r / (1 + r));
    } else {
        t.subTotal += component ? Money::fromDouble(price.toDouble() * k) : row.extend->asMoney();
        t.tax += Money::fromDouble(price.toDouble() * k * r);
    }
    const Money unitCost = row.cost->asMoney(), unitSalesCost = row.salesCost->asMoney();
    const Money cost = round2(unitCost.toDouble() * k);
    const Money salesCost = round2(unitSalesCost.toDouble() * k);
    t.cost += cost;
    t.salesCost += salesCost;
    t.commission += commission;
    const ItemFacts &item = itemFacts(row.item->asString());
    // A line whose item is not on file still counts in the subtotal, tax, costs and commission
    // added above, but not in the sums below, which depend on the item's type and flags.
    if (!item.found)
        return;
    // The line's own buying tax code goes first; a blank one, and the code of a component, is
    // replaced by the item's.
    QString buyCode = component ? QString() : row.taxableBuy->asString();
    if (buyCode.trimmed().isEmpty())
        buyCode = item.taxableBuy;
    const bool labour = IsLabour(item.type);
    const bool payComm = item.payComm;
    const double rb = taxFraction(buyCode);
    t.costTax += round2(unitCost.toDouble() * k * rb);
    t.buffTax += round2(unitSalesCost.toDouble() * k * rb);
    const Money extended = round2(price.toDouble() * k);
    // Labour gives its selling price to the installation sums and other items give their costs, so
    // a line feeds one side or the other.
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

// The result is not rounded to cents, matching the shares that Walk records, so the two can be
// added to or taken from each other. Components come from kits_ here, not from lines_, and kits_
// is left ranged to this line.
TDocumentTotals TDocumentTotalsWalk::LineShare(db::DataSet &line, bool taxInclusive, const QString &docType,
                                               TdmCommCalcBase *calc)
{
    fractions_.clear();
    taxInclusive_ = taxInclusive;
    const char *qtyField = CountsQtyShip(GetDocType(docType)) ? "QtyShip" : "QtyOrder";
    RowFields row;
    row.bind(line, qtyField);
    TDocumentTotals t;
    const double q = row.qty->asFloat();
    if (!isKit(row)) {
        add(t, row, q, false, commission(calc, line, row));
        return t;
    }
    // Equal start and end keys narrow kits_ to the rows of this one kit line.
    const QVariantList key{row.number->asString(), row.type->asString(), row.recordNo->asFloat()};
    kits_.setRange(key, key);
    if (!kits_.isActive())
        kits_.open();
    RowFields component;
    component.bind(kits_, qtyField);
    for (kits_.first(); !kits_.eof(); kits_.next())
        addComponent(t, component, q, calc);
    return t;
}

// A line with an unknown item is not a kit and is summed as an ordinary line.
bool TDocumentTotalsWalk::isKit(const RowFields &line)
{
    const ItemFacts &item = itemFacts(line.item->asString());
    return item.found && IsKit(item.type);
}

// The ratio of component to kit is held to four decimals before it is multiplied back. 6 in a kit
// of 2 gives 3 x 2 = 6, while 1 in a kit of 3 gives 0.3333 x 3 = 0.9999.
void TDocumentTotalsWalk::addComponent(TDocumentTotals &t, const RowFields &component, double kitQty,
                                       TdmCommCalcBase *calc)
{
    // A kit of quantity 0 gives its components ratio 0.
    const double k = qFuzzyIsNull(kitQty) ? 0.0
                                          : Money::fromDouble(component.qty->asFloat() / kitQty).toDouble() * kitQty;
    add(t, component, k, true, commission(calc, *component.row, component));
}

// Totals the whole document in one walk, or two if a component is stored before its kit. onLine is
// called during the first walk alone, so a row is reported once.
TDocumentTotals TDocumentTotalsWalk::Walk(bool taxInclusive, const QString &docType, TdmCommCalcBase *calc)
{
    Forget();
    if (calc)
        calc->BeginPass();
    // The map is optional. It is keyed by the RecordNo of the top-level line, and a component's
    // amounts go to its kit's entry.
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
    RowFields row;
    row.bind(lines_, qtyField);
    // The components are among the document's rows: a kit line's quantity is
    // kept and a component summed when its kit line has been passed; one
    // stored before its kit line waits for a second walk, not a read per kit.
    std::map<double, double> kitQty;
    std::set<double> waiting; // components' RecordNo
    // Works on the row lines_ stands on now. The share is built apart from t because the same
    // amounts go to both the kit's entry and the total.
    const auto addKitPart = [&](double kit, double kitQuantity) {
        TDocumentTotals share;
        addComponent(share, row, kitQuantity, calc);
        if (shares)
            (*shares)[kit] += share;
        t += share;
    };
    for (; !lines_.eof(); lines_.next()) {
        if (onLine)
            onLine(lines_);
        const double recordNo = row.recordNo->asFloat();
        if (!row.parentRec->isNull()) {
            const double kit = row.parentRec->asFloat();
            if (const auto found = kitQty.find(kit); found != kitQty.end())
                addKitPart(kit, found->second);
            else
                waiting.insert(recordNo);
            continue;
        }
        TDocumentTotals share;
        // A kit line adds nothing of its own; its components carry the money. Its quantity is
        // noted because their ratio depends on it.
        if (isKit(row))
            kitQty[recordNo] = row.qty->asFloat();
        else
            add(share, row, row.qty->asFloat(), false, commission(calc, lines_, row));
        if (shares)
            (*shares)[recordNo] += share;
        t += share;
    }
    // With component 3 stored before its kit 5, the first walk finds no kit 5 and puts 3 in
    // waiting; the second walk adds it. With nothing waiting, or no kit on the document, there is
    // nothing left to add.
    if (waiting.empty() || kitQty.empty())
        return t.rounded();
    for (lines_.first(); !lines_.eof(); lines_.next()) {
        // The test on waiting keeps components that were added in the first walk from being
        // counted twice.
        if (row.parentRec->isNull() || !waiting.contains(row.recordNo->asFloat()))
            continue;
        const double kit = row.parentRec->asFloat();
        if (const auto found = kitQty.find(kit); found != kitQty.end())
            addKitPart(kit, found->second);
    }
    return t.rounded();
}

// 12.5 percent becomes 0.125. Both ways of reading a rate go through here, so they give the same
// fraction for the same rate.
double TaxFractionOfRate(double percent)
{
    return Money::fromDouble(percent / 100).toDouble();
}

double TaxFractionOf(db::Connection &con, const QString &code)
{
    if (code.trimmed().isEmpty())
        return 0.0;
    const QVariant rate = con.scalar(QStringLiteral("SELECT Rate FROM GSTRates WHERE ID = :I"), {{QStringLiteral("I"), code}});
    return rate.isValid() && !rate.isNull() ? TaxFractionOfRate(rate.toDouble()) : 0.0;
}

// For a document priced without tax, the rounding and tax code are ignored and no rate is read. An
// empty result row reads as zeros and gives an amount of 0.
Money StoredLineAmountBeforeTax(db::Connection &con, const QString &number, const QString &type, double recordNo,
                                double qty)
{
    const QVariantList row = con.row(QStringLiteral("SELECT D.Price, D.Rounding, D.Taxable, O.TaxIncl FROM OEDet D "
                                                    "INNER JOIN OE O ON O.Number = D.Number AND O.Type = D.Type "
                                                    "WHERE D.Number = :N AND D.Type = :T AND D.RecordNo = :R"),
                                     {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("R"), recordNo}});
    const bool inclusive = row.value(3).toBool();
    return LineAmountBeforeTax(Money::fromDouble(row.value(0).toDouble()), qty, inclusive ? row.value(1).toDouble() : 0.0,
                               inclusive ? TaxFractionOf(con, row.value(2).toString()) : 0.0, inclusive);
}

// Rounding is what was taken off the unit price with tax to reach the price actually charged.
// Price 9.09, fraction 0.1 and rounding -0.001 give 10.00; 100 of them come to 1000 / 1.1 =
// 909.09, where 9.09 x 100 would give 909.00.
Money LineAmountBeforeTax(Money price, double qty, double rounding, double fraction, bool taxInclusive)
{
    if (!taxInclusive)
        return round2(price.toDouble() * qty);
    const double inclusive = price.toDouble() * (1 + fraction) - rounding;
    return round2(inclusive * qty / (1 + fraction));
}

// A sum added to the struct must be added here and in operator-= alike, or taking a share off
// again will not undo adding it.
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

// Rounds the sums once at the end: three taxes of 0.333 make 0.999 and so 1.00, where rounding
// them singly would make 0.99. The installation and commission-base sums were rounded line by line
// in add, and commission passes through unchanged.
TDocumentTotals TDocumentTotals::rounded() const
{
    TDocumentTotals t = *this;
    t.subTotal = RoundTo2DP(t.subTotal);
    t.tax = RoundTo2DP(t.tax);
    t.cost = RoundTo2DP(t.cost);
    t.salesCost = RoundTo2DP(t.salesCost);
    return t;
}

// Sets fields on the current row of oe and does not post it. keepSubTotal leaves both SUBTOTAL and
// FEDTAX as they stand, while costs and commission are still written.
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
    // The sum of line commissions is not stored directly; the calculator turns it into the
    // document's figure first.
    oe[QStringLiteral("SALESCOMIS")].setAsMoney(calc.DocumentCommission(t.commission));
}

} // namespace zarn::orders
