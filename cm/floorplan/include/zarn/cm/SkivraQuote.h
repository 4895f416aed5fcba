#pragma once
// What the import wizard's stages hand on, and the quote made from them: the
// customer (new or existing), the quote header with its terms note, one line
// per mapped file item that has a quantity, the totals and the job's quote
// status, all in one unit of work on a connection of its own.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zarn {
class TdmSys;
}

namespace zarn::cm {

// The new customer as the customer stage leaves it.
struct TStageThreeInfo {
    QString ID, Title, FirstName, Company, Addr1, Addr2, City, Zip, State, ZipCode, Phone, Fax, PhoneW, AltPhone,
        Email, Contact, Terms, Price_Code, CompanyID, CustType, Entity, CashAcct;
    bool Taxable = false, BusRes = false, CreditHold = false, Late = false, OnAccount = false, TaxInc = false,
         MarkInvComplete = false, PromptPay = false, UseDiffCashAcct = false;
};

// One line of the mapping stage.
struct TStageFourItem {
    QString ZarnUofM, ZarnDesc, ZarnItem;
    db::Money Quantity, ZarnFactor;
    QString ItemNumber, ItemName, UoM;
    db::Money Price, Cost;
};

class TStageFourInfo {
public:
    int Count() const { return int(items_.size()); }
    TStageFourItem &Items(int i) { return items_[i]; }
    const TStageFourItem &Items(int i) const { return items_[i]; }
    TStageFourItem &AddItem()
    {
        items_.append(TStageFourItem{});
        return items_.last();
    }
    void Clear() { items_.clear(); }
    const QList<TStageFourItem> &all() const { return items_; }

private:
    QList<TStageFourItem> items_;
};

// The one rule of what reaches the quote, for the summary and the build: a
// mapped item with a quantity above 0.
bool ReachesQuote(const TStageFourItem &item);

struct TStageFiveInfo {
    bool ZarnPricing = true;
    QString SalesPerson, JobNo, Status;
    db::Money Margin;
    bool UseCostPlus = false;
};

// Everything one line's price is made from.
struct SkivraPriceInputs {
    bool useCostPlus = false;
    int costPlusType = 0;     // the header's stored type: 0 markup, 1 margin
    db::Money percent;        // CostPlusPer with cost plus, else DEFCOSTMGN
    db::Money salesCost;      // the line's sales cost
    bool onSale = false;
    bool salePricesAsValue = false;
    db::Money salePrice;      // the sale's Price_ of the price code
    db::Money salePercent;    // the sale's PER_ of the price code
    db::Money codePrice;      // the item's Price_ of the price code
    db::Money itemPrice;      // the item's Price
};
// The unit price of a line priced by the shop's own prices, to cents.
db::Money SkivraLinePrice(const SkivraPriceInputs &in);
// What keeps a tax-inclusive price at cents: price x (1 + rate/100) less its
// value to cents; 0 without a rate.
double SkivraTaxRounding(std::optional<double> rate, db::Money price);

struct SkivraQuoteInput {
    bool makeNew = false;
    QString customerID;            // the existing customer, without makeNew
    TStageThreeInfo three;         // the new customer, with makeNew
    TStageFourInfo four;
    TStageFiveInfo five;
    bool useMargins = false;       // the main window's "Use &Margins for Cost+ Pricing"
    QString userEntity;
    QDate today = QDate::currentDate();
    // The competitor of a lost job, asked before the unit of work begins.
    QString competitor;
    // Called with each step's name inside the unit of work; a test makes a
    // step fail here.
    std::function<void(const QString &step)> step;
};

struct SkivraQuoteResult {
    QString customerID;
    QString quoteNumber;
};

// Takes the customer and quote numbers on the program's connection, then
// writes the quote in one transaction on a clone of it. Any failure rolls
// the whole unit back and passes on (the numbers taken stay taken).
SkivraQuoteResult BuildSkivraQuote(TdmSys &sys, const SkivraQuoteInput &input);

// The wizard's last step: asks the lost-job question first, builds the quote
// under the please-wait box, then opens the editor on it, or, when one is
// already open (`editorOpen`), says which quote was made. A failure is shown
// as "Unable to create new Quote based on Skivra File..." Answers whether a
// quote was made.
bool BuildQuoteFromSkivraFile(TdmSys &sys, SkivraQuoteInput input, const std::function<bool()> &editorOpen);

} // namespace zarn::cm
