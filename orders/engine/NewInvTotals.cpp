// Document totals, tax and margins: the totals pass over every line and kit
// component, the header's and the lines' calculated fields, and the
// minimum-margin check of a header save.

#include "NewInvSupport.h"

#include "zarn/orders/CommCalc.h"
#include "zarn/orders/DocumentTotals.h"
#include "zarn/orders/OrderDialogs.h"

#include <QScopeGuard>
#include <optional>

namespace zarn::orders {

namespace {

// Works out a document's totals in two ways and fills the fields calculated from them.
// RecalcTotals walks every line and keeps each line's unrounded share; lineTotalsAfterPost then
// swaps the share of one posted line, as long as sharesOf_ still equals sharesKey(). Both store
// through applyTotals. Items, rates and classes looked up on the way are kept between calls, so a
// change of document or of the header fields in the key must drop them, which keepLookUpsFor does.
// headerCalcFields and lineCalcFields derive margins and costs from the stored figures, and
// CheckMinimumMargin reads that margin.
Money round2(double v)
{
    return Money::fromDouble(RoundTo2DP(v));
}

// The sales margin of a header: the loss is measured against the cost.
Money salesMargin(Money s, Money c)
{
    // Both cases divide by the larger figure: sales of 80 against a cost of 100 give -20, and 100
    // against 80 give 20. The cost can be zero here when sales are negative, hence DivideOK.
    if (s < c)
        return round2(-(c - s).toDouble() / DivideOK(c).toDouble() * 100);
    if (s > c)
        return round2((s - c).toDouble() / s.toDouble() * 100);
    return {};
}

} // namespace

// Besides answering, this leaves tblGSTRates_ on the code's row, and TaxRate and CalcTaxRounding
// read RATE from there right after it. A blank code is not looked up.
bool TdmNewInv::TaxCodeKnown(const QString &code)
{
    return !code.trimmed().isEmpty() && tblGSTRates_.findKey({code});
}

double TdmNewInv::TaxRate(const QString &code)
{
    return TaxCodeKnown(code) ? number(tblGSTRates_, "RATE") : 0.0;
}

// Gives what rounding the taxed price drops or adds: 9.99 at 10 percent is 10.989, rounded to
// 10.99, so the answer is -0.001.
double TdmNewInv::CalcTaxRounding(const QString &taxCode, Money price)
{
    if (!TaxCodeKnown(taxCode))
        return 0;
    const Money p = price.multipliedBy(number(tblGSTRates_, "RATE") / 100 + 1);
    return (p - RoundTo2DP(p)).toDouble();
}

Money TdmNewInv::lineAmountBeforeTax(Money price, double qty, double rounding, const QString &code)
{
    const bool inclusive = flag(tblOE_, "TAXINCL");
    // The rate as the totals read it, through the rates they keep.
    double fraction = 0.0;
    // An existing walk supplies the fraction, so a line's amount and the totals agree on the rate.
    // For prices without tax both the fraction and the rounding stay 0.
    if (inclusive)
        fraction = totalsWalk_ ? totalsWalk_->TaxFraction(code) : TaxCodeKnown(code) ? TaxFractionOfRate(TaxRate(code)) : 0.0;
    return LineAmountBeforeTax(price, qty, inclusive ? rounding : 0.0, fraction, inclusive);
}

Money TdmNewInv::lineAmountBeforeTax(db::DataSet &line)
{
    return lineAmountBeforeTax(money(line, "Price"), lineQty(line), number(line, "Rounding"), text(line, "Taxable"));
}

// `key` must hold N, T and R as lineKey builds them. The quantity is given separately, so a line
// can be valued at a quantity it doesn't have yet, as a split needs.
Money TdmNewInv::storedLineAmountBeforeTax(const db::Params &key, double qty)
{
    return StoredLineAmountBeforeTax(*sys_.MainCon(), key.value(QStringLiteral("N")).toString(),
                                     key.value(QStringLiteral("T")).toString(), key.value(QStringLiteral("R")).toDouble(), qty);
}

void TdmNewInv::RecalcTotals()
{
    if (tblOE_.isReadOnly() || !tblOE_.isActive())
        return;
    if (!editing(tblOE_))
        sys_.EditRecord(tblOE_);
    // A line still being edited isn't stored, so no pass runs now.
    if (editing(qryOEDet_))
        return;
    // The whole pass runs before anything is stored: a failure part-way
    // leaves the header's totals as they were. It reads what the line rules
    // look up afresh, but for the items, kept for the document (lineItem);
    // the line posts after it use what it read.
    forgetLineLookUps();
    lookUpsOf_ = sharesKey();
    TDocumentTotalsWalk &walk = totalsWalk();
    walk.onLine = onTotalsLine;
    std::map<double, TDocumentTotals> shares;
    walk.shares = &shares;
    // `shares` is a local map, and the walk outlives this call. The guard clears the pointer on a
    // throw too, or the walk would keep one to a map that is gone.
    const auto unhook = qScopeGuard([&] { walk.shares = nullptr; });
    // Cleared before the walk and set again as the last step, so a pass that fails leaves no valid
    // shares and the next posted line runs the whole pass.
    sharesOf_.clear();
    const TDocumentTotals t = walk.Walk(flag(tblOE_, "TAXINCL"), text(tblOE_, "TYPE"), FCommCalc.get());
    applyTotals(t);
    lineShares_ = std::move(shares);
    sharesSum_ = {};
    for (const auto &[recordNo, share] : lineShares_)
        sharesSum_ += share;
    sharesOf_ = sharesKey();
}

// The separator keeps neighbouring fields apart; without it a number 12 with type 3 would give the
// same text as 1 with 23.
QString TdmNewInv::sharesKey() const
{
    // The shares depend on the document and on the header fields every line's
    // share reads.
    return QStringList{text(tblOE_, "NUMBER"), text(tblOE_, "TYPE"), tblOE_[QStringLiteral("TAXINCL")].asString(),
                       text(tblOE_, "ID"), text(tblOE_, "SALESMAN")}
        .join(QChar(0x1f));
}

void TdmNewInv::keepLookUpsFor()
{
    const QString key = sharesKey();
    if (key == lookUpsOf_)
        return;
    forgetLineLookUps();
    lookUpsOf_ = key;
}

void TdmNewInv::forgetLineLookUps()
{
    priceCodes_.forget();
    itemClassKept_ = false;
    if (totalsWalk_)
        totalsWalk_->Forget();
    FCommCalc->BeginPass();
}

// Finds an item's facts among those kept for the current document, filling them when the number or
// type has changed. A blank item gives null but still brings the kept items up to date, which
// totalsWalk relies on.
const QVariantList *TdmNewInv::lineItem(const QString &item)
{
    const auto header = lineItemsDoc_.of(tblOE_);
    const QString number = header[0].asString(), type = header[1].asString();
    if (!lineItemsKept_ || number != lineItemsNumber_ || type != lineItemsType_) {
        lineItems_.forget();
        lineItemsKept_ = true;
        lineItemsNumber_ = number;
        lineItemsType_ = type;
        // The items of the document's lines in one read; a line keyed later
        // reads its item alone. Those the lines were read with serve as they
        // stand; then only kits' components are left to read.
        std::vector<QVariantList> joined;
        quint64 step = 0;
        const bool withLines = qryOEDet_.joinedOfAll([&](const QVariantList &j) { joined.push_back(j); }, &step);
        bool kits = false;
        // The first value of each joined row is the item's code and the facts follow it, so an
        // index such as liType is one higher here.
        for (const QVariantList &j : joined) {
            lineItems_.keep(j.front(), j.mid(1), step);
            kits = kits || (!j.front().isNull() && IsKit(j.value(1 + liType).toInt()));
        }
        if (!withLines || kits)
            lineItems_.readAll(withLines ? QStringLiteral("SELECT Item FROM OEDet WHERE Number = :zNumber AND Type = :zType "
                                                          "AND ParentRec IS NOT NULL")
                                         : QStringLiteral("SELECT Item FROM OEDet WHERE Number = :zNumber AND Type = :zType"),
                               {{QStringLiteral("zNumber"), number}, {QStringLiteral("zType"), type}});
    }
    return item.trimmed().isEmpty() ? nullptr : lineItems_.find({RightJustify(item, 15)});
}

QVariant TdmNewInv::lineItemValue(const QVariantList &row, const char *column) const
{
    return lineItems_.value(row, QLatin1String(column));
}

TDocumentTotalsWalk &TdmNewInv::totalsWalk()
{
    if (!totalsWalk_) {
        totalsWalk_ = std::make_unique<TDocumentTotalsWalk>(tblOEDetTest_, tblOEDeTestKit_, tblItem_, tblGSTRates_);
        totalsWalk_->ShareItemLookUp(&lineItems_);
    }
    lineItem({}); // the items kept are the document's
    return *totalsWalk_;
}

// On true, tblItemClass_ stands on the class's row. The kept answer is used only if ITEMCLASS is
// unchanged since, and a kept true also needs the table still on that row, since other code may
// have moved it.
bool TdmNewInv::locateItemClass(const QString &itemClass)
{
    keepLookUpsFor();
    db::Connection &con = *sys_.MainCon();
    // What the last search found (or that it found nothing) holds while
    // nothing here wrote the classes.
    if (itemClassKept_ && itemClassKey_ == itemClass && !con.changedSince(itemClassStep_, {QStringLiteral("ITEMCLASS")})) {
        if (!itemClassFound_)
            return false;
        if (tblItemClass_.state() == db::DataSetState::Browse && !tblItemClass_.eof()
            && text(tblItemClass_, "CLASS") == itemClass)
            return true;
    }
    itemClassFound_ = tblItemClass_.findKey({itemClass});
    itemClassKept_ = true;
    itemClassKey_ = itemClass;
    itemClassStep_ = con.changeStep();
    return itemClassFound_;
}

// Does the work of RecalcTotals for one stored line. Without valid shares, for a kit component or
// for a line without a record number it falls back on the whole pass.
void TdmNewInv::lineTotalsAfterPost(db::DataSet &line)
{
    if (tblOE_.isReadOnly() || !tblOE_.isActive())
        return;
    // A kit component changes its kit line's share: the whole pass finds it.
    if (sharesOf_.isEmpty() || sharesOf_ != sharesKey() || !line[QStringLiteral("ParentRec")].isNull()
        || line[QStringLiteral("RecordNo")].isNull()) {
        RecalcTotals();
        return;
    }
    if (!editing(tblOE_))
        sys_.EditRecord(tblOE_);
    if (editing(qryOEDet_))
        return;
    if (onTotalsLine)
        onTotalsLine(line);
    // The customer, sales person, bands, items and rates the last pass read
    // serve this line too.
    keepLookUpsFor();
    const TDocumentTotals share =
        totalsWalk().LineShare(line, flag(tblOE_, "TAXINCL"), text(tblOE_, "TYPE"), FCommCalc.get());
    const double recordNo = number(line, "RecordNo");
    TDocumentTotals sum = sharesSum_;
    // A line posted for the first time has no old share to take off. With a sum of 100, an old
    // share of 20 and a new one of 25, the total becomes 105.
    if (const auto old = lineShares_.find(recordNo); old != lineShares_.end())
        sum -= old->second;
    sum += share;
    // Rounding is applied to the figures handed on, while the kept sum stays unrounded, so
    // repeated posts don't pile up rounding differences. The kept shares change only after the
    // header has taken the totals.
    applyTotals(sum.rounded());
    lineShares_[recordNo] = share;
    sharesSum_ = sum;
}

void TdmNewInv::applyTotals(const TDocumentTotals &t)
{
    db::DataSet &oe = tblOE_;
    StoreDocumentTotals(oe, t, false, *FCommCalc);
    if (oe[QStringLiteral("FINANCE")].isNull()) {
        oe[QStringLiteral("FINANCETOT")].clear();
    } else {
        // The percentage is taken of the SUBTOTAL just stored, so StoreDocumentTotals must run
        // first: 200.00 at 1.5 percent gives 3.00. A code not found in tblFinance_ gives 0.
        const double percent = tblFinance_.findKey({number(oe, "FINANCE")}) ? number(tblFinance_, "PERCENT") : 0.0;
        oe[QStringLiteral("FINANCETOT")].setAsMoney(round2(money(oe, "SUBTOTAL").toDouble() * percent / 100));
    }
}

// Margin is measured on sales and markup on cost: sales of 125 against a cost of 100 give a margin
// of 20, a markup of 25 and a difference of 25. A zero cost gives a markup of 0.
void TdmNewInv::headerCalcFields(db::DataSet &oe)
{
    const Money s = money(oe, "SUBTOTAL");
    const Money c = main_.UseTrueCosts() ? money(oe, "COST") : money(oe, "SALESCOST");
    oe[QStringLiteral("TOTAL")].setAsMoney(s + money(oe, "FEDTAX"));
    oe[QStringLiteral("SALESMARGIN")].setAsMoney(salesMargin(s, c));
    oe[QStringLiteral("SALESMARGIND")].setAsMoney(s - c);
    oe[QStringLiteral("MARKUP")].setAsMoney(c.isZero() ? Money() : Money::fromDouble((s.toDouble() / c.toDouble() - 1) * 100));
    const QString centre = text(oe, "CostCenter");
    oe[QStringLiteral("DSP_CostCenter")].setAsString(
        !centre.trimmed().isEmpty() && tblCstCtr_.findKey({centre}) ? text(tblCstCtr_, "DESC") : QString());
}

bool TdmNewInv::CheckMinimumMargin()
{
    if (!sysFlag(sys_, "INVMARGIN"))
        return true;
    const Money subTotal = money(tblOE_, "SUBTOTAL");
    const Money margin = money(tblOE_, "SALESMARGIN");
    const Money minimum = Money::fromDouble(sysNumber(sys_, "MININVMGN"));
    if (subTotal < Money() || flag(tblOE_, "INTERNAL") || flag(tblOE_, "STOCKTRANS") || margin >= minimum)
        return true;
    const int lines = sys_.MainCon()
                          ->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"),
                                   {{QStringLiteral("N"), text(tblOE_, "NUMBER")}, {QStringLiteral("T"), text(tblOE_, "TYPE")}})
                          .toInt();
    if (lines == 0)
        return true;
    // The value -1 tells the dialog that there is no earlier approval.
    Money approved = Money(-1);
    if (!tblOE_[QStringLiteral("MARGIN")].isNull()) {
        approved = Money::fromDouble(number(tblOE_, "MARGIN"));
        // An approval holds until the margin drops below it: with a minimum of 20 and 15 approved,
        // 16 passes without asking and 14 asks again.
        if (margin >= approved)
            return true;
    }
    // The manager who approved before names the earlier approval.
    QString approvedBy = text(tblOE_, "APPROVEDBY");
    if (!ExecuteMarginOverride(approvedBy, minimum, approved))
        return false;
    tblOE_[QStringLiteral("APPROVEDBY")].setAsString(approvedBy);
    // The margin actually reached is stored, not the minimum, and becomes the bar for the next
    // save.
    tblOE_[QStringLiteral("MARGIN")].setAsFloat(margin.toDouble());
    return true;
}

void TdmNewInv::lineCalcFields(db::DataSet &line)
{
    if (calcOff_)
        return;
    ++lineCalcRuns_;
    // Run for every line the grid shows: its fields are found once.
    const auto f = lineCalcFields_.of(line);
    const QString item = f[lcItem].asString();
    // The item as read with the line while it is the line's item and its
    // row stands as read; else as lineItem finds it. A copy: the look-ups
    // below may read other items.
    std::optional<QVariantList> facts;
    const QVariantList *joined = &line == &qryOEDet_ ? qryOEDet_.joinedOfCurrent() : nullptr;
    if (joined && !joined->constFirst().isNull() && rightJustifiedAs(joined->constFirst().toString(), item, 15)) {
        // The row's facts are cut out of the joined list once and reused while the list is the
        // same shared one. Holding a copy in lineFactsOf_ keeps that data alive, so the test can't
        // match another list placed at the same address.
        if (!joined->isSharedWith(lineFactsOf_)) {
            lineFactsOf_ = *joined;
            lineFacts_ = joined->mid(1);
        }
        facts = lineFacts_;
    } else if (const QVariantList *row = lineItem(item))
        facts = *row;
    const int type = facts ? facts->value(liType).toInt() : -1;
    const bool kit = IsKit(type);
    const Money lineCost = f[lcCost].asMoney();
    if (!kit) {
        // The item's cost reads the lines' current row; for them its facts
        // are those found above.
        const Money itemCost = lineCost.isZero() ? (&line == &qryOEDet_ ? itemCostOf(facts ? &*facts : nullptr) : GetItemCost())
                                                 : Money();
        f[lcCostCalc].setAsMoney(!lineCost.isZero() ? lineCost : itemCost);
    }
    const double q = (CountsQtyShip(DocType()) ? f[lcQtyShip] : f[lcQtyOrder]).asFloat();
    f[lcDSPQty].setAsFloat(q);
    Money cost = lineCost, salesCost = f[lcSalesCost].asMoney(), price = f[lcPrice].asMoney();
    if (kit && !qFuzzyIsNull(q) && !f[lcRecordNo].isNull()) {
        // While the line is being edited its components still have quantities for the earlier kit
        // quantity, so the amount per kit is taken from FEditQty and not from the new figure.
        const double parentQty = editing(line) ? FEditQty : q;
        double calcPrice = 0, kitCost = 0, kitSalesCost = 0, priceInc = 0, extendInc = 0;
        const QVariantList key{f[lcNumber].asString(), f[lcType].asString(), f[lcRecordNo].asFloat()};
        if (!tblKitsCalc_.isActive())
            tblKitsCalc_.open();
        tblKitsCalc_.setRange(key, key);
        const char *qtyField = CountsQtyShip(DocType()) ? "QtyShip" : "QtyOrder";
        for (tblKitsCalc_.first(); !tblKitsCalc_.eof(); tblKitsCalc_.next()) {
            // This is the component's quantity in one kit: 6 for a line of 2 kits gives 3, and at
            // a price of 4.00 it adds 12.00 to the price of the kit.
            const double d = Money::fromDouble(number(tblKitsCalc_, qtyField) / DivideOK(parentQty)).toDouble();
            calcPrice += money(tblKitsCalc_, "Price").toDouble() * d;
            kitCost += d * money(tblKitsCalc_, "Cost").toDouble();
            kitSalesCost += d * money(tblKitsCalc_, "SalesCost").toDouble();
            const QString code = text(tblKitsCalc_, "Taxable");
            if (TaxCodeKnown(code)) {
                // Tax is added and the stored rounding taken off for each unit: 3 per kit at 10.00
                // with 10 percent tax and no rounding add 33.00 per kit, or 66.00 for 2 kits. A
                // component whose tax code is unknown adds nothing to these two figures.
                const double inc = d * (money(tblKitsCalc_, "Price").toDouble() * (1 + TaxRate(code) / 100)
                                        - number(tblKitsCalc_, "Rounding"));
                priceInc += inc;
                extendInc += q * inc;
            }
        }
        f[lcCalcPrice].setAsMoney(Money::fromDouble(calcPrice));
        f[lcKitPriceInc].setAsMoney(Money::fromDouble(priceInc));
        f[lcKitExtendInc].setAsMoney(Money::fromDouble(extendInc));
        price = Money::fromDouble(calcPrice);
        cost = Money::fromDouble(kitCost);
        salesCost = Money::fromDouble(kitSalesCost);
    }
    // The kit's costs have replaced the line's own by now, so the cost, amounts and margin below
    // cover kits and single items alike.
    const Money dispCost = main_.UseTrueCosts() ? cost : salesCost;
    f[lcDispCost].setAsMoney(dispCost);
    f[lcExtendCost].setAsMoney(round2(dispCost.toDouble() * q));
    f[lcExtendCalc].setAsMoney(round2(q * price.toDouble()));
    QString roll;
    if ((type == itRollStock || type == itShortEnd) && facts) {
        QStringList parts;
        const QString lot = facts->value(liSupplyLot).toString().trimmed();
        const QString rollNo = facts->value(liLocalRefNo).toString().trimmed();
        if (!lot.isEmpty())
            parts << QStringLiteral("Dye Batch : ") + lot;
        if (!rollNo.isEmpty())
            parts << QStringLiteral("Roll # : ") + rollNo;
        roll = parts.join(QStringLiteral(", "));
    }
    f[lcRollDSP].setAsString(roll);
    const double d = dispCost.toDouble(), p = price.toDouble();
    double margin = 0;
    if (main_.UseMarginsForCostPlus()) {
        // A price of 125 against a cost of 100 gives 20, and 80 against 100 gives -20, the loss
        // being measured on the cost. The tests for zero keep a free line from dividing by zero.
        if (p >= d)
            margin = qFuzzyCompare(p, d) || qFuzzyIsNull(p) ? 0 : RoundTo2DP((p - d) / p * 100);
        else
            margin = RoundTo2DP(-(d - p) / (qFuzzyIsNull(d) ? 1 : d) * 100);
    } else if (!qFuzzyIsNull(d) && !qFuzzyIsNull(p)) {
        // Here the figure is a markup on cost, so 125 against 100 gives 25, and it stays 0 when
        // either side is zero.
        margin = RoundToXDP((p / d - 1) * 100, 4);
    }
    f[lcMargin].setAsFloat(margin);
    f[lcCommission].setAsMoney(FCommCalc->CommissionOf(line, facts ? &*facts : nullptr));
    // Types 0 to 6 are their own index and 8 takes the free place 7; type 7, or an item not found,
    // gives -1.
    f[lcImIndex].setAsInteger(type >= 0 && type <= 6 ? type : type == 8 ? 7 : -1);
    QString bin;
    if (!QStringView(item).trimmed().isEmpty()) {
        // With several locations the bin belongs to the item at the line's location; otherwise it
        // comes from the facts already found, without another read.
        if (sys_.MultiLoc())
            bin = tblItemDet_.findKey({RightJustify(item, 15), f[lcItemLoc].asInteger()}) ? text(tblItemDet_, "BinLocation")
                                                                                          : QString();
        else if (facts)
            bin = facts->value(liBinLocation).toString();
    }
    f[lcBinLocation].setAsString(bin);
    const QString desc = f[lcDesc].asString();
    f[lcCalcDesc].setAsString(bin.trimmed().isEmpty() ? desc : desc + QStringLiteral(" Bin. : ") + bin);
}

} // namespace zarn::orders
