/*
 * Re-prices a copy of an order document's lines and keeps its totals in step. Load takes the
 * lines, values them and builds the summary; a typed price, margin or markup then changes one
 * line, while Apply spreads a target over the free lines. Price changes go through setPrice, which
 * takes the line's old share out of the summary, revalues the line and adds the new share. Load
 * and the Apply methods finish with RecalcSummary, which rebuilds the totals from the lines. Line
 * indexes are not range-checked, so callers must pass valid ones.
 */
#include "zarn/orders/WhatIfModel.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"

namespace zarn::orders {

namespace {

Money P(Money a, Money b) { return db::heldProduct(a, b); }
Money Q(Money a, Money b) { return db::heldQuotient(a, b); }
Money R2(Money v) { return RoundTo2DP(v); }
const Money Hundred(100);
const Money One(1);

bool shippedKind(const QString &letter)
{
    TDocType t = GetDocType(letter);
    return t == dtInvoice || t == dtOrder || t == dtCreditNote;
}

// (a - b) / d x 100, held; 0 when d is 0.
Money percentOf(Money diff, Money d) { return d.isZero() ? Money() : Q(P(diff, Hundred), d); }

// Text that is not an amount raises 6097. The Enter methods call this before they touch a line, so
// a bad entry changes nothing.
Money parseTyped(const QString &text)
{
    auto v = db::typedMoney(text);
    if (!v)
        throw EZarnException(6097);
    return *v;
}

} // namespace

// A negative itemType counts as no kit and never reaches IsKit.
bool TWhatIfLine::isKit() const { return itemType >= 0 && IsKit(itemType); }

// Price 200 and cost 150 give 50 x 100 / 200 = 25. A zero price or cost gives 0, so a document
// without costs does not show a margin of 100.
Money TWhatIfSummary::margin() const
{
    if (sumPrice.isZero() || sumCost.isZero())
        return Money();
    return percentOf(sumPrice - sumCost, sumPrice);
}

// The same difference as the margin, but over cost: price 100 and cost 80 give 25.
Money TWhatIfSummary::markup() const
{
    if (sumPrice.isZero() || sumCost.isZero() || sumPrice == sumCost)
        return Money();
    return percentOf(sumPrice - sumCost, sumCost);
}

// A rate of 10 becomes 0.1. With no tax found the result is 0, so the factor 1 + r used by the
// callers is 1 and the price passes through unchanged.
Money TWhatIfModel::RateFraction(bool found, Money rate) { return found ? Q(rate, Hundred) : Money(); }

bool TWhatIfModel::shipped() const { return shippedKind(docType); }

Money TWhatIfModel::componentQty(const TWhatIfComponent &c) const { return shipped() ? c.qtyShip : c.qtyOrder; }

// Derives a line's quantity, kit sums, cost, extension, commission and image from its stored
// fields. It must run before setMarginMarkup and addLine, which read calcCost and qty.
void TWhatIfModel::value(TWhatIfLine &l)
{
    l.qty = shippedKind(l.type) ? l.qtyShip : l.qtyOrder;
    // The kit sums are added to below, and a line is valued again after a price change, so they
    // must start from zero.
    l.kitPrice = l.kitCost = l.kitSalesCost = l.kitPriceInc = l.kitExtInc = Money();
    Money cost = l.cost, salesCost = l.salesCost;
    if (l.isKit() && !l.qty.isZero() && l.recordNo != 0) {
        // The line's own type picks qty above; the document's type picks this quantity and those
        // of the components.
        Money pq = shipped() ? l.qtyShip : l.qtyOrder;
        for (const TWhatIfComponent &c : l.components) {
            // Component quantity per kit: 6 components on 2 kits give ratio 3, so a component
            // price of 5 adds 15 to the price of one kit.
            Money ratio = Q(componentQty(c), pq);
            l.kitPrice += P(c.price, ratio);
            l.kitCost += P(c.cost, ratio);
            l.kitSalesCost += P(c.salesCost, ratio);
            if (c.taxFound) {
                Money inc = P(P(c.price, One + Q(c.rate, Hundred)) - c.rounding, ratio);
                l.kitPriceInc += inc;
                l.kitExtInc += P(pq, inc);
            }
        }
        cost = l.kitCost;
        salesCost = l.kitSalesCost;
    }
    // calcCost is the cost behind margins, markups and cost totals. It and ext are set before
    // lineCommission runs, so the callback can read both.
    l.calcCost = trueCosts ? cost : salesCost;
    l.ext = R2(P(l.qty, l.unitPrice()));
    l.comm = lineCommission ? lineCommission(l) : Money();
    int t = l.itemType;
    // Types 0 to 6 are their own image index, type 8 takes image 7, and others, 7 included, get
    // -1.
    l.imageIndex = (t >= 0 && t <= 6) ? t : (t == 8 ? 7 : -1);
}

void TWhatIfModel::setMarginMarkup(TWhatIfLine &l)
{
    Money p = l.unitPrice(), c = l.calcCost;
    bool zero = p.isZero() || c.isZero();
    l.margin = zero ? Money() : percentOf(p - c, p);
    l.markup = (zero || p == c) ? Money() : percentOf(p - c, c);
}

// Gives a line's amount before tax and its tax, the tax left unrounded. A kit with a quantity and
// a record number is summed from its components; other lines, including kits that lack either, use
// their own price and rate.
TWhatIfModel::Contribution TWhatIfModel::contribution(const TWhatIfLine &l) const
{
    Contribution out;
    if (l.isKit() && !l.qty.isZero() && l.recordNo != 0) {
        for (const TWhatIfComponent &c : l.components) {
            Money ratio = Q(componentQty(c), l.qty);
            Money r = RateFraction(c.taxFound, c.rate);
            if (taxInclusive) {
                Money f = One + r;
                Money g = P(c.price, f) - c.rounding;
                // l.qty x ratio brings the component back to its quantity on the whole line. The
                // zero test above keeps the divisor of ratio from being zero.
                Money qg = P(P(l.qty, ratio), g);
                out.amount += R2(Q(qg, f));
                out.tax += Q(P(qg, r), f);
            } else {
                Money qp = P(P(l.qty, c.price), ratio);
                out.amount += qp;
                out.tax += P(qp, r);
            }
        }
        return out;
    }
    Money r = RateFraction(l.taxFound, l.rate);
    if (taxInclusive) {
        Money f = One + r;
        // g is the unit price with tax. Price 9.09 at rate 10 with rounding -0.001 gives 9.999 +
        // 0.001 = 10; for quantity 3 the amount is 30 / 1.1 = 27.27 and the tax 2.727...
        Money g = P(l.price, f) - l.rounding;
        out.amount = R2(Q(P(l.qty, g), f));
        out.tax = Q(P(P(r, l.qty), g), f);
    } else {
        out.amount = l.ext;
        out.tax = P(P(r, l.qty), l.price);
    }
    return out;
}

// Adds a line to the summary (sign +1) or takes it out (-1). Taking out recomputes the same
// figures, so it is exact only while the line and the settings are as they were when it was added.
// commP and commBC are not touched here.
void TWhatIfModel::addLine(const TWhatIfLine &l, int sign)
{
    Contribution c = contribution(l);
    auto add = [&](Money &field, Money v) { field += sign > 0 ? v : -v; };
    add(summary_.subTotal, c.amount);
    add(runningTax_, c.tax);
    // Tax is summed unrounded and rounded only for the summary; rounding line by line would let
    // cents drift as lines are taken out and put back.
    summary_.gst = R2(runningTax_);
    add(summary_.price, l.unitPrice());
    add(summary_.cost, l.calcCost);
    add(summary_.sumPrice, R2(P(l.qty, l.unitPrice())));
    add(summary_.sumCost, R2(P(l.qty, l.calcCost)));
    add(summary_.comm, l.comm);
}

// Only the id, sales person and type come from the header; the totals are rebuilt from the lines.
// docType, taxInclusive, trueCosts and the commission callbacks are read here, so they must be set
// beforehand.
void TWhatIfModel::Load(std::vector<TWhatIfLine> lines, const TWhatIfSummary &header)
{
    lines_ = std::move(lines);
    summary_ = TWhatIfSummary();
    summary_.id = header.id;
    summary_.salesMan = header.salesMan;
    summary_.type = header.type;
    runningTax_ = Money();
    edited_ = false;
    for (TWhatIfLine &l : lines_) {
        if (l.isKit())
            l.fixed = true;
        value(l);
        setMarginMarkup(l);
        addLine(l, +1);
    }
    RecalcSummary();
}

// The order matters: the old share leaves the summary before any field changes, and the new one
// enters after value and setMarginMarkup have run. lines_ is not resized, so references held by
// callers stay valid.
void TWhatIfModel::setPrice(int i, Money price, bool keepRounding, Money rounding)
{
    TWhatIfLine &l = lines_[size_t(i)];
    addLine(l, -1);
    l.price = price;
    // The rounding belongs to one typed price with tax; a price reached any other way must not
    // inherit it.
    l.rounding = keepRounding ? rounding : Money();
    l.extend = R2(P(l.qty, l.price));
    value(l);
    setMarginMarkup(l);
    addLine(l, +1);
    edited_ = true;
}

bool TWhatIfModel::EnterPrice(int i, const QString &text)
{
    Money v = parseTyped(text);
    TWhatIfLine &l = lines_[size_t(i)];
    if (l.isKit())
        return false;
    l.qty = shippedKind(l.type) ? l.qtyShip : l.qtyOrder;
    // With a tax code on the line, the typed amount includes tax; with a blank one it is taken as
    // the price before tax.
    if (taxInclusive && !l.taxable.trimmed().isEmpty()) {
        Money rate = l.taxFound ? l.rate : Money();
        Money price = R2(Q(P(v, Hundred), Hundred + rate));
        // Keeps what rounding the net price to cents lost. Typed 10 at rate 10 gives price 9.09
        // and rounding 9.999 - 10 = -0.001, so ShownPrice gives back exactly 10.
        Money rounding = P(price, One + Q(rate, Hundred)) - v;
        setPrice(i, price, true, rounding);
    } else {
        setPrice(i, R2(v), false, Money());
    }
    return true;
}

// In money mode the entry is an amount per unit added to cost. As a percentage it is a share of
// the price: cost 75 at 25 gives 75 / 0.75 = 100. Kits are refused with false, since their price
// comes from components.
bool TWhatIfModel::EnterMargin(int i, const QString &text)
{
    Money v = parseTyped(text);
    TWhatIfLine &l = lines_[size_t(i)];
    if (l.isKit())
        return false;
    if (moneyMode) {
        setPrice(i, l.calcCost + v, false, Money());
    } else {
        // At 100 the divisor below would be zero, and above it negative.
        if (v >= Hundred)
            throw EZarnException(6014, {}, {100});
        setPrice(i, Q(l.calcCost, One - Q(v, Hundred)), false, Money());
    }
    return true;
}

// The percentage is taken on cost, so cost 80 at 25 gives 100. No upper limit is needed here
// because nothing is divided by it.
bool TWhatIfModel::EnterMarkup(int i, const QString &text)
{
    Money v = parseTyped(text);
    TWhatIfLine &l = lines_[size_t(i)];
    if (l.isKit())
        return false;
    setPrice(i, moneyMode ? l.calcCost + v : P(l.calcCost, One + Q(v, Hundred)), false, Money());
    return true;
}

void TWhatIfModel::SetFixed(int i, bool fixed)
{
    TWhatIfLine &l = lines_[size_t(i)];
    l.fixed = l.isKit() ? true : fixed;
}

// The share is taken out while the line still exists. Lines after i move down by one index.
bool TWhatIfModel::DeleteLine(int i)
{
    if (lines_[size_t(i)].isKit())
        return false;
    addLine(lines_[size_t(i)], -1);
    lines_.erase(lines_.begin() + i);
    return true;
}

// Raises 6013 for a target that is too low and 6014 for one too high. A percentage margin must
// stay below 100 because it ends up in the divisor 1 - a / 100; a markup may be exactly 100. Apply
// does not repeat these checks.
void TWhatIfModel::CheckTarget(TWhatIfMode mode, Money v, bool moneyMode, bool creditNote)
{
    const Money zero;
    switch (mode) {
    case TWhatIfMode::SellingPrice:
        if (creditNote) {
            if (v >= zero)
                throw EZarnException(6014, {}, {0});
        } else if (v <= zero) {
            throw EZarnException(6013, {}, {0});
        }
        return;
    case TWhatIfMode::OverallMargin:
        if (v <= zero)
            throw EZarnException(6013, {}, {0});
        if (!moneyMode && v >= Hundred)
            throw EZarnException(6014, {}, {100});
        return;
    case TWhatIfMode::CostMargin:
        if (v < zero)
            throw EZarnException(6013, {}, {0});
        if (!moneyMode && v >= Hundred)
            throw EZarnException(6014, {}, {100});
        return;
    case TWhatIfMode::CostMarkup:
    case TWhatIfMode::OverallMarkup:
        if (v < zero)
            throw EZarnException(6013, {}, {0});
        if (!moneyMode && v > Hundred)
            throw EZarnException(6014, {}, {100});
        return;
    }
}

bool TWhatIfModel::Apply(TWhatIfMode mode, Money a)
{
    switch (mode) {
    case TWhatIfMode::SellingPrice: return ApplySellingPrice(a);
    case TWhatIfMode::OverallMargin: return ApplyOverallMargin(a);
    case TWhatIfMode::CostMargin: ApplyCostMargin(a); return true;
    case TWhatIfMode::CostMarkup: ApplyCostMarkup(a); return true;
    case TWhatIfMode::OverallMarkup: return ApplyOverallMarkup(a);
    }
    return false;
}

// Starts p and c from zero, then sums either rounded extensions or bare unit figures of the free
// lines.
void TWhatIfModel::sumFreeLines(bool withQuantities, Money &p, Money &c) const
{
    p = c = Money();
    for (const TWhatIfLine &l : lines_) {
        if (!isFree(l))
            continue;
        p += withQuantities ? R2(P(l.qty, l.unitPrice())) : l.unitPrice();
        c += withQuantities ? R2(P(l.qty, l.calcCost)) : l.calcCost;
    }
}

// Scales the free lines so that the document's total with tax reaches a. Returns false, with
// nothing changed, when a, the total or the free lines' share is zero.
bool TWhatIfModel::ApplySellingPrice(Money a)
{
    if (a.isZero() || summary_.total().isZero())
        return false;
    Money f;
    for (const TWhatIfLine &l : lines_) {
        if (!isFree(l))
            continue;
        Money r = RateFraction(l.taxFound, l.rate);
        if (taxInclusive) {
            Money fac = One + r;
            Money g = P(l.price, fac) - l.rounding;
            f += R2(Q(P(l.qty, g), fac)) + Q(P(P(r, l.qty), g), fac);
        } else {
            f += l.ext + R2(P(r, l.ext));
        }
    }
    if (f.isZero())
        return false;
    // Lines that are not free keep their part, so the free ones must cover the rest. Total 300
    // with 200 free and target 250 gives (250 - 100) / 200 = 0.75. It is fixed before the loop
    // because setPrice moves the summary.
    Money h = Q(a - (summary_.total() - f), f);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TWhatIfLine &l = lines_[i];
        if (isFree(l) && !l.qty.isZero())
            setPrice(int(i), R2(Q(P(l.extend, h), l.qty)), false, Money());
    }
    // The cents the scaling missed go to the first free lines.
    Money t = R2(a - (summary_.subTotal + summary_.gst));
    for (size_t i = 0; i < lines_.size() && !t.isZero(); ++i) {
        const TWhatIfLine &l = lines_[i];
        if (!isFree(l) || l.qty.isZero())
            continue;
        // The whole remainder is offered to one line at a time. With quantity 3, one cent on 30.00
        // gives 10.003, rounds back to 10.00 and leaves the cent for the next line; quantity 1 can
        // take it. Cents may remain if no line can.
        setPrice(int(i), R2(Q(l.extend + t, l.qty)), false, Money());
        t = R2(a - (summary_.subTotal + summary_.gst));
    }
    RecalcSummary();
    return true;
}

bool TWhatIfModel::ApplyOverallMargin(Money a)
{
    Money p, c;
    sumFreeLines(true, p, c);
    if (p.isZero())
        return false;
    // The price total that gives the margin on the whole document's cost: cost 90 at 25 percent
    // needs 120.
    Money target = moneyMode ? a + summary_.sumCost : Q(summary_.sumCost, One - Q(a, Hundred));
    // With sumPrice 100, of which 80 is free, a target of 120 gives (120 - 20) / 80 = 1.25 for the
    // free lines.
    Money u = Q(target - (summary_.sumPrice - p), p);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TWhatIfLine &l = lines_[i];
        if (isFree(l) && !l.qty.isZero())
            setPrice(int(i), R2(Q(P(u, l.extend), l.qty)), false, Money());
    }
    RecalcSummary();
    return true;
}

// Prices each free line from its own cost, so no document total is involved. Lines with quantity
// zero keep their price.
void TWhatIfModel::ApplyCostMargin(Money a)
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TWhatIfLine &l = lines_[i];
        if (isFree(l) && !l.qty.isZero())
            setPrice(int(i), R2(moneyMode ? l.calcCost + a : Q(l.calcCost, One - Q(a, Hundred))), false, Money());
    }
    RecalcSummary();
}

void TWhatIfModel::ApplyCostMarkup(Money a)
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TWhatIfLine &l = lines_[i];
        if (isFree(l) && !l.qty.isZero())
            setPrice(int(i), R2(moneyMode ? l.calcCost + a : P(l.calcCost, One + Q(a, Hundred))), false, Money());
    }
    RecalcSummary();
}

// Money mode works on extended totals, percentage mode on sums of unit prices and costs without
// quantities. p and c must be on the same basis as s and k, or s - p would not be the part held by
// the other lines.
bool TWhatIfModel::ApplyOverallMarkup(Money a)
{
    Money p, c, s, k, target;
    if (moneyMode) {
        sumFreeLines(true, p, c);
        s = summary_.sumPrice;
        k = summary_.sumCost;
        target = a + k;
    } else {
        sumFreeLines(false, p, c);
        s = summary_.price;
        k = summary_.cost;
        target = P(One + Q(a, Hundred), k);
    }
    if (k.isZero() || c.isZero() || p.isZero())
        return false;
    // Unit prices of 100, of which 80 are free, with unit costs of 88 and a markup of 25 give
    // target 110 and factor (110 - 20) / 80 = 1.125.
    Money l = Q(target - (s - p), p);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TWhatIfLine &line = lines_[i];
        if (isFree(line) && !line.qty.isZero())
            setPrice(int(i), R2(P(line.price, l)), false, Money());
    }
    RecalcSummary();
    return true;
}

// Rebuilds the totals from the lines instead of adjusting them, and is where commP and commBC are
// filled. Lines must already be valued, since qty, calcCost and comm are read as they stand.
// runningTax_ is left alone.
void TWhatIfModel::RecalcSummary()
{
    Money sub, tax, priceSum, costSum, extPrice, extCost, commP, commBC, lineComm;
    for (const TWhatIfLine &l : lines_) {
        if (l.isKit() && l.recordNo != 0 && !l.qty.isZero()) {
            for (const TWhatIfComponent &c : l.components) {
                Money ratio = Q(componentQty(c), l.qty);
                Money r = RateFraction(c.taxFound, c.rate);
                Money qr = P(l.qty, ratio);
                Money calc = trueCosts ? c.cost : c.salesCost;
                if (taxInclusive) {
                    Money f = One + r;
                    Money g = P(c.price, f) - c.rounding;
                    sub += R2(Q(P(qr, g), f));
                    tax += P(Q(P(qr, g), f), r);
                } else {
                    sub += P(P(l.qty, c.price), ratio);
                    tax += P(P(P(l.qty, c.price), ratio), r);
                }
                priceSum += R2(P(c.price, ratio));
                costSum += R2(P(calc, ratio));
                extPrice += R2(P(qr, c.price));
                extCost += R2(P(qr, calc));
                // Only commissionable components count. commBC uses salesCost even when trueCosts
                // selects the other cost for the totals.
                if (c.payComm) {
                    commBC += R2(P(qr, c.salesCost));
                    commP += R2(P(qr, c.price));
                }
            }
            continue;
        }
        Money r = RateFraction(l.taxFound, l.rate);
        if (taxInclusive) {
            Money f = One + r;
            Money g = P(l.price, f) - l.rounding;
            sub += R2(Q(P(g, l.qty), f));
            tax += P(Q(P(g, l.qty), f), r);
        } else {
            // extend is the stored extension, as loaded or last set by setPrice; value recomputes
            // ext, not this field.
            sub += l.extend;
            tax += P(P(l.price, l.qty), r);
        }
        if (l.payComm) {
            commBC += R2(P(l.salesCost, l.qty));
            commP += R2(P(l.price, l.qty));
        }
        priceSum += l.price;
        costSum += l.calcCost;
        extPrice += R2(P(l.price, l.qty));
        extCost += R2(P(l.calcCost, l.qty));
        lineComm += l.comm;
    }
    summary_.subTotal = R2(sub);
    summary_.gst = R2(tax);
    summary_.price = priceSum;
    summary_.cost = costSum;
    summary_.sumPrice = extPrice;
    summary_.sumCost = extCost;
    summary_.commP = commP;
    summary_.commBC = commBC;
    // The callback turns the sum of line commissions into the document's commission; without one
    // the sum stands. Kits handled by component above do not add their comm to it.
    summary_.comm = documentCommission ? documentCommission(lineComm) : lineComm;
}

Money TWhatIfModel::ShownPrice(int i) const
{
    const TWhatIfLine &l = lines_[size_t(i)];
    if (l.isKit())
        return taxInclusive ? l.kitPriceInc : l.kitPrice;
    if (taxInclusive && l.taxFound)
        return P(l.price, One + RateFraction(true, l.rate)) - l.rounding;
    return l.price;
}

Money TWhatIfModel::ShownExtension(int i) const
{
    const TWhatIfLine &l = lines_[size_t(i)];
    if (l.isKit())
        return taxInclusive ? l.kitExtInc : l.ext;
    // Rounded only after multiplying, so three units typed at 10 show 30.00.
    if (taxInclusive && l.taxFound)
        return R2(P(l.qty, P(l.price, One + RateFraction(true, l.rate)) - l.rounding));
    return R2(P(l.qty, l.price));
}

// Tax is added to the cost to match prices shown with tax, unless exclCost asks for the bare cost.
Money TWhatIfModel::ShownCost(int i) const
{
    const TWhatIfLine &l = lines_[size_t(i)];
    if (taxInclusive && l.taxFound && !exclCost)
        return P(l.calcCost, One + RateFraction(true, l.rate));
    return l.calcCost;
}

Money TWhatIfModel::ShownMargin(int i) const
{
    const TWhatIfLine &l = lines_[size_t(i)];
    if (l.isKit()) {
        Money m = (l.kitPrice.isZero() || l.calcCost.isZero()) ? Money() : percentOf(l.kitPrice - l.calcCost, l.kitPrice);
        // Money mode turns the percentage back into an amount per unit: kit price 200 at margin 25
        // shows 50.
        return moneyMode ? Q(P(l.kitPrice, m), Hundred) : m;
    }
    return moneyMode ? Q(P(l.margin, l.price), Hundred) : l.margin;
}

Money TWhatIfModel::ShownMarkup(int i) const
{
    const TWhatIfLine &l = lines_[size_t(i)];
    if (l.isKit()) {
        bool zero = l.kitPrice.isZero() || l.calcCost.isZero() || l.kitPrice == l.calcCost;
        Money k = zero ? Money() : percentOf(l.kitPrice - l.calcCost, l.calcCost);
        return moneyMode ? Q(P(l.calcCost, k), Hundred) : k;
    }
    // The markup is a share of cost, so cost is the base here: 25 percent on 80 shows 20.
    return moneyMode ? Q(P(l.markup, l.calcCost), Hundred) : l.markup;
}

} // namespace zarn::orders
