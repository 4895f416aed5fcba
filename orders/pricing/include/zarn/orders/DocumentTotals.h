#pragma once
// The totals rule of an order document, shared by the document data module
// and the stand-alone recalculation: one walk over the document's top-level
// lines (a kit line counts through its components, each scaled by its ratio
// to the kit's quantity) that sums sub-total, sales tax, costs, installation
// and commissionable figures, purchase tax and commission, and a store step
// that writes them into the header row.
//
// Sales tax is summed at four decimals per line and rounded to cents once;
// costs, installation and commission parts are rounded to cents per line. A
// kit line of quantity 0 has ratio 0: its components add nothing.

#include "zarn/db/KeyLookup.h"
#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QHash>

#include <functional>
#include <map>
#include <vector>

namespace zarn::orders {

class TdmCommCalcBase;
using db::Money;

struct TDocumentTotals {
    Money subTotal, tax, cost, salesCost, commission;
    Money installTC, installBC, installP, commTC, commBC, commP, costTax, buffTax;

    // Shares of lines add and come off exactly (fixed-point sums).
    TDocumentTotals &operator+=(const TDocumentTotals &o);
    TDocumentTotals &operator-=(const TDocumentTotals &o);
    bool operator==(const TDocumentTotals &o) const = default;
    // The document's figures from the sum of its lines' shares: sub-total,
    // tax and costs rounded to cents.
    TDocumentTotals rounded() const;
};

class TDocumentTotalsWalk {
public:
    // lines: every OEDet row of the document (index FK_NUMBER_TYPE, kept to
    // the document by a master link or range); kits: OEDet on
    // FK_NUMBER_TYPE_PARENTREC; items: ITEM on PK_ITEM; taxRates: GSTRates on
    // PK_ID. The walk moves lines and kits; it reads each item and tax rate
    // once per pass (only the columns it sums) and leaves items and taxRates
    // where they were. A whole pass reads the components among the lines, not
    // kit by kit.
    TDocumentTotalsWalk(db::Table &lines, db::Table &kits, db::Table &items, db::Table &taxRates);

    // The OEDet columns a pass and the commission of its lines read: lines
    // and kits tables kept for the totals need read no others
    // (db::Table::setFieldSubset).
    static const QStringList &LineFields();

    // Called for each line visited, before it is summed.
    std::function<void(db::DataSet &line)> onLine;
    // When set, Walk also gives each top-level line's share by its RecordNo.
    std::map<double, TDocumentTotals> *shares = nullptr;

    // Sums the document of type letter `docType`. Commission comes from
    // `calc` (made over `lines` and `kits`); without one it is 0. Reads only:
    // a failure part-way leaves nothing half-stored.
    TDocumentTotals Walk(bool taxInclusive, const QString &docType, TdmCommCalcBase *calc);

    // One top-level line's share, before the document's rounding: the current
    // row of `line` (of the lines' shape), a kit line through its components.
    // The shares of a document's lines add up to what Walk sums, so totals
    // can follow one line's change without a pass over the others.
    TDocumentTotals LineShare(db::DataSet &line, bool taxInclusive, const QString &docType, TdmCommCalcBase *calc);

    // The item's row made current; false for a blank or missing item.
    bool FindItem(const QString &item);

    // A tax code's rate as the fraction a line's tax is taken with (0 for a
    // blank or unknown code), read through the rates this walk keeps.
    double TaxFraction(const QString &code) { return taxFraction(code); }

    // Reads the items' TYPE, PAYCOMM and TaxableBuy through `items` (a
    // look-up of ITEM by ITEM asking at least those columns), which its owner
    // keeps and forgets: a pass then reads only the items not read yet.
    void ShareItemLookUp(db::KeyLookup *items) { sharedItems_ = items; }

    // Forgets the tax rates read and the items read through its own
    // look-up; a pass does so first. Items read through a shared look-up
    // stand until its owner forgets them.
    void Forget();

private:
    // The columns a pass reads of one dataset of the lines' shape, found by
    // name once per pass rather than for every value of every row.
    struct RowFields {
        db::DataSet *row = nullptr;
        db::Field *type = nullptr, *number = nullptr, *recordNo = nullptr, *parentRec = nullptr, *item = nullptr,
                  *qty = nullptr, *price = nullptr, *extend = nullptr, *cost = nullptr, *salesCost = nullptr,
                  *taxable = nullptr, *taxableBuy = nullptr, *rounding = nullptr;
        // `qtyField` is QtyShip or QtyOrder by the document type.
        void bind(db::DataSet &ds, const char *qtyField);
    };

    // What a pass needs of an item: TYPE, PAYCOMM and TaxableBuy.
    struct ItemFacts {
        bool found = false;
        int type = 0;
        bool payComm = false;
        QString taxableBuy;
        QVariantList row; // as the look-up read it
    };
    // The facts of a line's item (not found for a blank or missing item);
    // lines of one item in a row ask the look-up once.
    const ItemFacts &itemFacts(const QString &item);
    double taxFraction(const QString &code);
    // A row's commission: the calculator is given the row's item as the walk
    // read it when both read items through one look-up, so that a row's item
    // is looked up once, not twice.
    Money commission(TdmCommCalcBase *calc, db::DataSet &row, const RowFields &fields);
    // Whether the row's item is a kit.
    bool isKit(const RowFields &line);
    // A component's share, scaled by its ratio to its kit's quantity.
    void addComponent(TDocumentTotals &t, const RowFields &component, double kitQty, TdmCommCalcBase *calc);
    void add(TDocumentTotals &t, const RowFields &row, double qty, bool component, Money commission);

    db::Table &lines_, &kits_, &items_, &taxRates_;
    db::KeyLookup itemFacts_, rates_;
    db::KeyLookup *sharedItems_ = nullptr;
    QString lastItem_;
    ItemFacts lastFacts_;
    bool lastItemKnown_ = false;
    // The items met, by the line's own text: an item of many lines or passes
    // is looked up once. Kept while the look-up keeps its rows (its
    // generation) and the connection writes nothing.
    QHash<QString, ItemFacts> seenItems_;
    quint64 seenStep_ = 0, seenGeneration_ = 0;
    const db::KeyLookup *seenOf_ = nullptr;
    // Where the facts stand in the rows of the item look-up last used.
    const db::KeyLookup *factsOf_ = nullptr;
    int typeAt_ = -1, payCommAt_ = -1, taxableBuyAt_ = -1;
    std::vector<std::pair<QString, double>> fractions_; // tax codes read this pass
    bool taxInclusive_ = false;
};

// A line's amount before tax, as the document's sub-total and the ledger
// take it. On a tax-inclusive document it is what is left of the line's
// tax-inclusive amount, (price x (1 + fraction) - rounding) x qty, once the
// tax in it is taken out, to cents: the inclusive unit price shown is the
// one charged, so price x qty before tax may be a cent or more away from
// it. Otherwise it is price x qty to cents. `fraction` is the rate / 100
// held to four decimals (0 for a blank or unknown code).
Money LineAmountBeforeTax(Money price, double qty, double rounding, double fraction, bool taxInclusive);
// The rate of `percent` as the fraction a line's tax is taken with.
double TaxFractionOfRate(double percent);
// The fraction of a tax code's rate in GSTRates; 0 for a blank or unknown code.
double TaxFractionOf(db::Connection &con, const QString &code);
// A stored line's amount before tax at quantity `qty`: its own price, tax
// rounding and code, on its document's tax-inclusive or exclusive terms.
Money StoredLineAmountBeforeTax(db::Connection &con, const QString &number, const QString &type, double recordNo,
                                double qty);

// Writes the sums into the header row, which must be in edit or insert
// state: SUBTOTAL and FEDTAX (unless keepSubTotal), COST, SALESCOST, the
// installation, commissionable and purchase-tax figures, then SALESCOMIS from
// the calculator's document commission (which may read the COMM_ figures
// just stored).
void StoreDocumentTotals(db::DataSet &header, const TDocumentTotals &totals, bool keepSubTotal,
                         TdmCommCalcBase &calc);

} // namespace zarn::orders
