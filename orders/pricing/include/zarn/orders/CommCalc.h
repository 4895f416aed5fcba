#pragma once
// Commission calculators of order documents. A caller makes one for a
// document with CreateCommissionCalculator over its header row, its lines and
// (where it has them) the kit components of the current line, and asks it for
// the commission of the current line, of the current component and of the
// whole document. The calculator never moves the caller's datasets: it reads
// fields of their current rows by name (header: ID, SalesMan, Type, Comm_P,
// Comm_BC; lines and components: Item, QtyShip, QtyOrder, Price, SalesCost)
// and looks customers, sales people, items, margin bands and commission
// scales up on the connection it was given. Each of those is read once per
// key and kept until BeginPass or until the connection writes its table, so
// a pass over a long document reads each once, and the line posts between
// two passes use what the pass read.
//
// Two modes, chosen by Sys.CommMode: 0 pays a percentage of the extended
// price from the margin bands (TdmCommCalcNormal), 1 pays by customer type,
// bands for B and C and a bonus above the level-A price for D and R
// (TdmCommCalcTotalFlooring). The discount classes add the same answers on a
// line's discounted price (DiscPrice) for the discounts dialog.
//
// A margin above every band (no MARGINS row at or above its whole number)
// earns rate 0 in every calculator.

#include "zarn/db/DataSet.h"
#include "zarn/db/KeyLookup.h"
#include "zarn/db/Money.h"
#include "zarn/orders/KeptFields.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>

namespace zarn::orders {

using db::Money;

class TdmCommCalcBase {
public:
    virtual ~TdmCommCalcBase();
    TdmCommCalcBase(const TdmCommCalcBase &) = delete;
    TdmCommCalcBase &operator=(const TdmCommCalcBase &) = delete;

    // Makes a calculator of class Calc and opens its tables. Header, Lines and
    // KitLines may be null (absent); the caller owns the result, and the
    // datasets must outlive it. Owner is the caller's object, kept for
    // reference only.
    template <typename Calc>
    static std::unique_ptr<Calc> Create(db::ConnectionPtr con, db::DataSet *header, db::DataSet *lines,
                                        db::DataSet *kitLines, QObject *owner)
    {
        std::unique_ptr<Calc> calc(new Calc(std::move(con), header, lines, kitLines, owner));
        calc->OpenTables();
        return calc;
    }

    virtual void SetCommOnTotals(bool value) { commOnTotals_ = value; }
    bool CommOnTotals() const { return commOnTotals_; }
    virtual void OpenTables() {}
    // Starts a pass over a document: what was read before is read again.
    virtual void BeginPass();
    // Reads the lines' items (PAYCOMM, CommRate and PRICE_A) through `items`
    // (a look-up of ITEM by ITEM asking at least those columns), which its
    // owner keeps and forgets across passes. `at`: where those columns stand
    // in its rows, when the owner knows; else they are found by name.
    void ShareItemLookUp(db::KeyLookup *items, std::array<int, 3> at = {-1, -1, -1})
    {
        sharedItems_ = items;
        sharedAt_ = at;
    }
    // Whether the lines' items are read through `items`: a row of it may then
    // be given to CommissionOf in place of a look-up.
    bool ReadsItemsThrough(const db::KeyLookup *items) const { return items && sharedItems_ == items; }
    // Commission of the current row of Lines, of KitLines, and of the whole
    // document given the sum of its line and component commissions.
    virtual Money LineCommission() = 0;
    virtual Money KitLineCommission() = 0;
    virtual Money DocumentCommission(Money lineTotal) = 0;
    // The line rule on the current row of any dataset of the lines' shape
    // (a grid's own query beside the lines the calculator was made with).
    Money CommissionOf(db::DataSet &row) { return lineCommission(&row, "Price"); }
    // The same, the row's item as the shared look-up reads it given by the
    // caller that has just found it (nullptr: no such item), so that it is
    // not found again.
    Money CommissionOf(db::DataSet &row, const QVariantList *itemFacts);
    // How many times the header's and the lines' fields were looked up by
    // name (once per dataset while it stays open; for tests of the cost).
    int FieldFinds() const { return headerFields_.finds() + lineFields_.finds(); }

protected:
    TdmCommCalcBase(db::ConnectionPtr con, db::DataSet *header, db::DataSet *lines, db::DataSet *kitLines,
                    QObject *owner);

    // The header's customer and sales person found (cust_, salesman_), and
    // the sales person earns commission.
    bool sellerEarns();
    // The header's customer found into cust_.
    bool findCustomer();
    // sellerEarns, and the line's item found (item_) and paying commission;
    // `qty` is the line's shipped or ordered quantity by the document type.
    bool lineEarns(db::DataSet *line, Money &qty);
    // The margin band rule on an extended amount: the rate of the seller's
    // column for the customer's type, from the band at or above the whole
    // part of `margin`, applied to `extended` and rounded to cents.
    Money bandCommission(Money extended, Money margin);
    // Extended = qty x price rounded to cents; banded on the margin of the
    // price (negated for a negative quantity) against the unit cost.
    Money marginBandCommission(Money qty, Money price, Money cost);
    QString custType();
    Money headerMoney(const char *field) const;
    // The commission of the row's line at the price in `priceField`.
    virtual Money lineCommission(db::DataSet *line, const char *priceField) = 0;

    db::ConnectionPtr con_;
    db::DataSet *header_;
    db::DataSet *lines_;
    db::DataSet *kitLines_;
    QObject *owner_;
    // The rows found last: CUST (CUSTTYPE), SALESMEN (EarnsComm, COMS), ITEM
    // (PAYCOMM, CommRate, PRICE_A).
    QVariantList cust_, salesman_, item_;
    // The header's and a line's fields the rules read for every line.
    enum THeaderField { hfID, hfSalesMan, hfType, hfFields };
    enum TLineField { lfItem, lfQtyShip, lfQtyOrder, lfSalesCost, lfFields };
    KeptFields<hfFields> headerFields_{{"ID", "SalesMan", "Type"}};
    KeptFields<lfFields> lineFields_{{"Item", "QtyShip", "QtyOrder", "SalesCost"}};

private:
    db::KeyLookup custs_, salesmen_, items_;
    db::KeyLookup *sharedItems_ = nullptr;
    std::array<int, 3> sharedAt_{-1, -1, -1};
    // The current line's item as CommissionOf was given it.
    bool itemGiven_ = false;
    const QVariantList *givenItem_ = nullptr;
    // MARGINS rows (MARGIN, COMA..COMD) with a margin, in index order.
    std::vector<std::array<double, 5>> bands_; // MARGIN, then COMA to COMD
    bool bandsRead_ = false;
    quint64 bandsStep_ = 0;
    // sellerEarns' last answer, for its customer and sales person.
    bool sellerKnown_ = false, sellerEarns_ = false;
    quint64 sellerStep_ = 0;
    QString sellerId_, sellerName_;
    bool commOnTotals_ = false;
};

// Mode 0: a percentage of the extended price from the margin bands.
class TdmCommCalcNormal : public TdmCommCalcBase {
public:
    void OpenTables() override;
    Money LineCommission() override;
    Money KitLineCommission() override;
    Money DocumentCommission(Money lineTotal) override;
    // The margin band rule; Cost is a unit cost.
    virtual Money CalcCommission(Money qty, Money price, Money cost);

protected:
    using TdmCommCalcBase::TdmCommCalcBase;
    friend class TdmCommCalcBase;
    Money lineCommission(db::DataSet *line, const char *priceField) override;
};

// Mode 1: bands for customer types B and C, a price bonus for D and R.
class TdmCommCalcTotalFlooring : public TdmCommCalcBase {
public:
    void OpenTables() override;
    Money LineCommission() override;
    Money KitLineCommission() override;
    Money DocumentCommission(Money lineTotal) override;
    virtual Money PriceBonusCommission(Money qty, Money price);
    virtual Money MarginCommission(Money qty, Money price, Money cost);
    virtual Money MarginCommissionOnTotal(Money extended, Money cost);

protected:
    using TdmCommCalcBase::TdmCommCalcBase;
    friend class TdmCommCalcBase;
    // "Unknown Customer Type." for a type other than B, C, D and R.
    Money lineCommission(db::DataSet *line, const char *priceField) override;
    Money documentCommission(Money lineTotal, Money commP);
    db::KeyLookup itemComms_{con_, QStringLiteral("ItemComm"), {QStringLiteral("ID")},
                             {QStringLiteral("BonusMax"), QStringLiteral("BonusRate"), QStringLiteral("Base")}};

public:
    void BeginPass() override;
};

// Mode 0 on discounted prices: the line's DiscPrice in place of its Price.
class TdmCommCalcNormalDiscount : public TdmCommCalcNormal {
public:
    Money DiscountLineCommission();
    // LineTotal: the discounted line commissions; DiscCommP: the discounted
    // extended price of the commissionable lines.
    Money DiscountDocumentCommission(Money lineTotal, Money discCommP);

protected:
    using TdmCommCalcNormal::TdmCommCalcNormal;
    friend class TdmCommCalcBase;
};

// Mode 1 on discounted prices.
class TdmCommCalcTotalFlooringDiscounts : public TdmCommCalcTotalFlooring {
public:
    Money DiscountLineCommissionTF();
    Money DiscountDocumentCommissionTF(Money lineTotal, Money discCommP);

protected:
    using TdmCommCalcTotalFlooring::TdmCommCalcTotalFlooring;
    friend class TdmCommCalcBase;
};

// The calculator of the installation's mode (Sys.CommMode 0 or 1), with the
// commission-on-totals flag from Sys.INVTOTCOMM; any other mode raises
// EZarnException 6560 and makes nothing.
std::unique_ptr<TdmCommCalcBase> CreateCommissionCalculator(db::ConnectionPtr con, db::DataSet *header,
                                                            db::DataSet *lines, db::DataSet *kitLines,
                                                            QObject *owner);

// A discount calculator of the installation's mode, with its two answers
// bound: the current line's commission at its DiscPrice, and the document's
// commission after discounts (LineTotal, DiscCommP). The inherited
// LineCommission gives the undiscounted figure.
struct TDiscountCommission {
    std::unique_ptr<TdmCommCalcBase> calc;
    std::function<Money()> lineCommission;
    std::function<Money(Money lineTotal, Money discCommP)> documentCommission;
};
TDiscountCommission CreateDiscountCommissionCalculator(db::ConnectionPtr con, db::DataSet *header,
                                                       db::DataSet *lines, QObject *owner);

} // namespace zarn::orders
