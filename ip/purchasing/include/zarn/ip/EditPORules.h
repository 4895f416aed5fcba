#pragma once
// The rules of the purchase-order editor without its window: the order
// (IP), its lines (IPDet) and extra charges (IPDetExtra) as tables on the
// program's connection, with the events that check and fill them. The
// window (EditPO.h) shows these tables; tests drive them directly.
//
// Contract:
// - Item entry on a line (ITEM set) checks, in this order: exists (6006
//   naming 139), not discontinued (6356), the order's vendor (6309), a kind
//   that can be ordered (6310), NoOrdering (6579); then unit, factor and
//   cost: expense items from FACTOR and COST_A, PopUp items keyed, UseXL
//   items from the price list less XLDisCount, all others from their factor
//   rows (one taken, several picked; a cancelled pick drops the entry
//   silently). EnterItem is that one routine, shared by every stock-order
//   line form.
// - A change of QTY, COST or Taxable recomputes EXTEND and the unit tax; a
//   QTY change moves a factor-table line into the quantity band it falls in.
// - Saving a line or a charge checks what is missing (6009 with the list)
//   and then recomputes the header totals: the sum of the rounded taxes of
//   the live lines and charges. The totals shown follow a line or charge as
//   it is typed, before it is saved.
// - Kill deletes every line, every charge and the header in one unit of
//   work; 6314 only when that unit fails, and then nothing is deleted.
// - Change Vendor writes the header and Item.Vendor in one unit.
// - Cancel Line writes the line, the header totals and state, the item and
//   the customer document's line, cuts and totals in one unit; a record
//   another user holds gives 6317, any other failure 6318, nothing written.
// - The order is edited as it is stored: another program holding it is
//   named (the lock-owner message), and notes another user saved since the
//   window showed them refuse the edit (8081) and are shown, so no typing
//   is saved over them.
// - Every refusal is an EZarnException with its message number.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"
#include "zarn/ip/POTotals.h"
#include "zarn/sqlstatements/IPStates.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

using db::Money;

// What the rules ask the user, replaceable by tests; each defaults to its
// dialog.
struct TEditPOAsk {
    // An order factor of the item (CallPickOrderFactor); false on Cancel.
    std::function<bool(const QString &item, int &factorId)> orderFactor;
    // A price from the item's price-list workbook (PickExcelPrice).
    std::function<Money(const QString &file, const QString &item, const QString &desc)> excelPrice;
    // Preset extras of the vendor (CallPickPOExtras); false on Cancel.
    std::function<bool(const QString &vendor, QList<int> &ids)> presets;
};

// Required date of a new order: today + PODAYS, weekend to Monday.
QDate NewPORequiredDate(const QDate &today, int poDays);

// The item entry every stock-order line form shares (the editor's lines and
// the multiple stock order's list): the item checked in the contract's order
// (`vendorCheck`, when given, after the discontinued test, with the item's
// vendor) and the line's Factor, UOfM, BuffCost and COST filled from its
// ordering rule. Description, tax code and vendor are the caller's to set.
struct TPOItemFacts {
    QString item, vendor, desc, taxableBuy;
    bool usesFactor = false;
};
TPOItemFacts EnterPOItem(db::Connection &con, const TEditPOAsk &ask, db::DataSet &line, const QString &typed,
                         const std::function<void(const QString &vendor)> &vendorCheck = {});
// Factor, UOfM, BuffCost and COST from an order-factor row of the line's item
// (6006 naming 208 when gone, "Factor is not for this Item." otherwise).
void ApplyPOFactorRow(db::Connection &con, db::DataSet &line, int factorId);
// True when the item's lines are costed from its factor rows.
bool POItemUsesFactor(db::Connection &con, const QString &item);
// An item number as typed: trimmed, upper-cased, right-justified to 15.
QString POItemKey(const QString &typed);
// The one factor row whose quantity band holds `qty`, none when not exactly one.
struct TPOQtyBand {
    double factor = 0;
    QString unit;
    Money buff, cost;
};
std::optional<TPOQtyBand> POQuantityBand(db::Connection &con, const QString &item, double factor, double qty);

class TEditPORules : public QObject {
    Q_OBJECT
public:
    // `accessLevel` the user's digit 0 to 9.
    TEditPORules(TdmSys &sys, const QString &userName, int accessLevel, QObject *parent = nullptr);
    ~TEditPORules() override;

    TdmSys &Sys() const { return sys_; }
    db::Connection &Con() const;
    TEditPOAsk &Ask() { return ask_; }
    int AccessLevel() const { return accessLevel_; }

    db::Table IP, IPDet, IPDetExtra;

    // Moves to an order; false when there is none of that number.
    bool OpenOrder(const QString &number);
    QString Number() const;
    QString Vendor() const;
    QString Kind() const; // "", "P" or "M"
    sqlstatements::TIPFlags Flags() const;
    bool IsStockOrder() const { return Kind().trimmed().isEmpty(); }
    bool Posted() const;
    bool Cancelled() const;

    // Command conditions, as the buttons show them.
    bool CanNew(bool listPage) const;
    bool CanAddLine() const;
    bool CanDeleteLine() const;
    bool CanAddExtra() const;
    bool CanDeleteExtra() const;
    bool CanKill(bool listPage) const;
    bool CanChangeVendor(bool listPage);
    bool CanCancelLine() const;
    bool CanCorrectCost();
    bool CanPickCostLevel();
    bool CanPickOrderFactor() const;
    // Supplier-invoice batch lines naming this order.
    int SupplierInvoiceLines();
    // The record numbers of the order's lines that carry a cost correction.
    QSet<qint64> LinesWithCostCorrection();

    // ---- new order ----
    // The vendor check of a new order: 6006 naming 29 when missing, 6564
    // when inactive.
    void CheckNewOrderVendor(const QString &vendor);
    // Vendor of an item picked for a new order, checked as above.
    QString VendorOfItem(const QString &item);
    // The order's number: the counter with AUTOGPONO, else the number asked
    // (again while it is used, 6004; empty falls back to the counter).
    // Nothing written yet.
    QString NewOrderNumber();
    struct TNewOrder {
        QString vendor;
        QDate required;
        int shipMode = 0;
        int warehouse = 0;
        bool exact = false;
        QDate dispatch;
        int method = 0;
        QString item; // a first line's item, when one was picked
    };
    // Writes the header (and the first line when an item was given, through
    // EnterItem) and leaves the order current. The vendor is checked before.
    void RaiseNewOrder(const TNewOrder &order, const QString &number);

    // ---- lines ----
    // Validation and filling of the current line for `item` (in edit).
    void EnterItem(db::DataSet &line, const QString &item);
    // EXTEND and FEDTAX from QTY, COST and Taxable; with `qtyChanged`, the
    // quantity band.
    void CostChanged(db::DataSet &line, bool qtyChanged);
    // Sample mark: an inventory product with factor 1.
    void CheckSample(db::DataSet &line);
    // The checks before a line is saved.
    void CheckLine(db::DataSet &line);
    // Pick Order Factor on the current line.
    void PickOrderFactor();
    // Pick Costing Level on the current line (non-zero answer becomes COST).
    void PickCostLevel();
    // Deletion of the current line; silent when Delete is off.
    void DeleteLine();

    // ---- extras ----
    void CheckExtraAccount(const QString &acct);
    // A cost text: blank clears, no amount 6097, not above zero 6198.
    std::optional<Money> ExtraCostFromText(const QString &text);
    void CheckExtra(db::DataSet &extra);
    // Asks 5002 "Extra"; No keeps it silently. True when deleted.
    bool DeleteExtra();
    // Preset extras of the vendor, added in order; an ID not found is
    // passed over; a preset refused stops with its message.
    int AddPresets();

    // ---- totals ----
    using TTotals = TPOTotals;
    TTotals ComputeTotals();
    // Writes COST and FEDTAX of the header.
    void RecalcTotals();
    // The totals the header shows: the header as saved, moved by the line or
    // charge being typed as it stands against what it held when saved
    // (totalsChanged is emitted at each change of its amount, tax code or
    // state).
    TTotals ShownTotals();

    // ---- whole order ----
    bool KillOrder(); // asks; true when deleted
    void ChangeVendor(const QString &vendor);
    // Cancels the current line (asks first). True when it was cancelled.
    bool CancelLine();
    // Hook for tests: called inside the cancel unit just before its commit.
    std::function<void()> beforeCancelCommit;

    // Saves a pending charge, line and header in that order.
    void SaveAll();
    // Holds the header in edit (its record lock) before a change.
    void HoldHeader();

signals:
    void totalsChanged();

private:
    void attach();
    void applyFactorRow(db::DataSet &line, int factorId);
    void cancelUnit(bool &cancelled);
    QString docText() const;

    TdmSys &sys_;
    QString userName_;
    int accessLevel_ = 0;
    TEditPOAsk ask_;
    bool inCost_ = false;
    bool killing_ = false;
    // The typed header fields as shown when an edit began.
    QVariantList shownHeader_;
};

} // namespace zarn::ip
