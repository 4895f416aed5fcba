#pragma once
// The what-if calculator's pricing model: a private copy of one document's
// top-level lines (kits valued from their components) and a one-row summary
// that follows every change, with grid entry of a price, margin or markup and
// the five repricing modes. Nothing here touches the database; the form loads
// the lines, feeds commission through the two hooks and commits the prices.
//
// Every product and quotient is held to four decimals with halves to even
// (heldProduct / heldQuotient); two-decimal figures are RoundTo2DP of a held
// value. Prices are stored without tax; on a tax-inclusive document the shown
// price is [PRICE x factor] - ROUNDING, ROUNDING reproducing a typed price.

#include "zarn/db/Money.h"

#include <QString>
#include <functional>
#include <vector>

namespace zarn::orders {

using db::Money;

struct TWhatIfComponent {
    QString item;
    Money qtyShip, qtyOrder, price, cost, salesCost, rounding;
    QString taxable;
    bool taxFound = false;  // code not empty and found in GSTRATES
    Money rate;             // GSTRATES.RATE in percent
    bool payComm = false;   // ITEM.PayComm
};

struct TWhatIfLine {
    // stored columns
    bool fixed = false;  // DOIT
    QString type, item, number, desc;
    Money qtyShip, qtyOrder, price, extend, salesCost, cost;
    QString taxable;
    Money margin, markup, rounding;
    double recordNo = 0;
    int itemLoc = 0;
    // looked up
    int itemType = -1;  // ITEM.TYPE; -1 when not found
    QString shortName;
    bool payComm = false;
    bool taxFound = false;
    Money rate;
    std::vector<TWhatIfComponent> components;
    // computed
    Money qty, ext, calcCost, comm, kitPrice, kitCost, kitSalesCost, kitPriceInc, kitExtInc;
    int imageIndex = -1;

    bool isKit() const;
    // Kit price for a kit, else PRICE.
    Money unitPrice() const { return isKit() ? kitPrice : price; }
};

struct TWhatIfSummary {
    Money subTotal, gst, price, cost, sumPrice, sumCost, comm, commP, commBC;
    QString id, salesMan, type;

    Money total() const { return subTotal + gst; }
    Money profit() const { return sumPrice - sumCost; }
    Money margin() const;
    Money markup() const;
};

enum class TWhatIfMode { SellingPrice, OverallMargin, CostMargin, CostMarkup, OverallMarkup };

class TWhatIfModel {
public:
    bool taxInclusive = false;
    bool trueCosts = false;  // "Use True Costs For Margin Reports"
    bool moneyMode = false;  // "Margin / Markup as $"
    bool exclCost = false;   // Sys.EXCLCOST
    QString docType;         // header type letter

    // Commission of one valued line (0 when unset) and of the document from
    // the sum of line commissions (the sum itself when unset); the latter may
    // read summary().commP / commBC, stored just before it is called.
    std::function<Money(const TWhatIfLine &)> lineCommission;
    std::function<Money(Money lineTotal)> documentCommission;

    // Replaces the working lines: running tax to 0, each line valued and
    // added, then the full recalculation. Kits are always fixed.
    void Load(std::vector<TWhatIfLine> lines, const TWhatIfSummary &header);

    const std::vector<TWhatIfLine> &lines() const { return lines_; }
    const TWhatIfSummary &summary() const { return summary_; }
    Money runningTax() const { return runningTax_; }
    // An edited line was posted since the last load.
    bool edited() const { return edited_; }

    // Grid entry on line i. Text not a number: EZarnException 6097; a
    // percent margin of 100 or more: 6014 (100). A kit is refused silently
    // (false); true when the line took the value.
    bool EnterPrice(int i, const QString &text);
    bool EnterMargin(int i, const QString &text);
    bool EnterMarkup(int i, const QString &text);
    // Fix toggle; a kit stays fixed.
    void SetFixed(int i, bool fixed);
    // Deletes a non-kit line, taking its contribution out of the totals.
    bool DeleteLine(int i);

    // The change box's rule for a target: 6013 (0) or 6014 (0 or 100).
    static void CheckTarget(TWhatIfMode mode, Money value, bool moneyMode, bool creditNote);
    // Runs a repricing mode and the full recalculation. False when the mode
    // changed nothing (zero divisor, zero target or total).
    bool Apply(TWhatIfMode mode, Money target);
    bool ApplySellingPrice(Money a);
    bool ApplyOverallMargin(Money a);
    void ApplyCostMargin(Money a);
    void ApplyCostMarkup(Money a);
    bool ApplyOverallMarkup(Money a);
    void RecalcSummary();

    // Shown values of the grid.
    Money ShownPrice(int i) const;
    Money ShownExtension(int i) const;
    Money ShownCost(int i) const;
    Money ShownMargin(int i) const;
    Money ShownMarkup(int i) const;

    // Tax rate fraction r = RATE / 100 held; 0 when not found.
    static Money RateFraction(bool found, Money rate);

private:
    struct Contribution { Money amount, tax; };
    void value(TWhatIfLine &line);
    void setMarginMarkup(TWhatIfLine &line);
    Contribution contribution(const TWhatIfLine &line) const;
    void addLine(const TWhatIfLine &line, int sign);
    // A line changed through takeOut / change / addIn.
    void setPrice(int i, Money price, bool keepRounding, Money rounding);
    bool isFree(const TWhatIfLine &line) const { return !line.fixed && !line.isKit(); }
    // Free-line sums P and C.
    void sumFreeLines(bool withQuantities, Money &p, Money &c) const;
    Money componentQty(const TWhatIfComponent &c) const;
    bool shipped() const;

    std::vector<TWhatIfLine> lines_;
    TWhatIfSummary summary_;
    Money runningTax_;
    bool edited_ = false;
};

} // namespace zarn::orders
