#pragma once
// Posting an AP invoice batch: supplier invoices (TAPBatchLine) with their
// expense lines (TAPBatchDetLine) and the extra charges that turn part of an
// invoice into an order-entry invoice for a customer
// (TAPInvExtraChargeLine with TAPInvExtraChargeDetail), checked and turned
// into one statement list by TCustomAPBatch; TADSAPBatch loads a stored
// batch (BATCHTTL type "AP", APBatch, APBtchDT, APBtchDtOE, APBtchDtOEDet).
//
// Contract: Verify refuses, with EPostingVerifyFail, the first rule an
// invoice or line breaks, in the order the rules are listed in
// APInvPostingObjs.cpp. Post appends, per invoice, its AP row (and a "CR"
// row of its discount), its history, and per line its GL line, job cost,
// order-line and purchase-order marks, holding-account reconciliation,
// account detail, line history, booking mark and extra-charge invoices;
// then one CheckAndClosePO per purchase order paid, the AP control GL lines
// (the sum of the balances, per entity) and the removal of the stored
// batch. The batch is claimed first, so a second program posting it is
// refused and writes nothing.

#include "zarn/posting/GLPostingObjs.h"

#include <QDate>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace zarn::posting {

class TCustomAPBatch;
class TAPBatchLine;

struct TAPVendorFlags {
    bool inactive = false, service = false, contractor = false;
};

class TAPInvExtraChargeDetail {
public:
    int APBatchDetID = 0;
    QString ParentVend;
    Money Cost;
    int ItemLoc = 0;
    QString ItemDesc, Type, Item, Number;
    Money Ship;
    QString Batch;
};

class TAPInvExtraChargeLine {
public:
    QString APBatchRef, Type, Number, TypeFrom, NumberFrom, Batch;
    int APDetailID = 0;
    TAPInvExtraChargeDetail *AddDetail()
    {
        details_.push_back(std::make_unique<TAPInvExtraChargeDetail>());
        return details_.back().get();
    }
    int DetailCount() const { return int(details_.size()); }
    const TAPInvExtraChargeDetail &Detail(int i) const { return *details_[size_t(i)]; }

private:
    std::vector<std::unique_ptr<TAPInvExtraChargeDetail>> details_;
};

using TAPExtraCharges = std::vector<std::unique_ptr<TAPInvExtraChargeLine>>;

// One expense line of an invoice.
class TAPBatchDetLine : public TBatchDetSubLine {
public:
    explicit TAPBatchDetLine(TAPBatchLine *line);

    const QDate &Date() const { return date_; }
    Money Amount() const { return amount_; }
    const QString &Desc() const { return desc_; }
    const QString &Reference() const { return reference_; }
    const QString &DRCR() const { return drcr_; }
    const QString &JobNo() const { return jobNo_; }
    const TAccount &Account() const { return account_; }
    const TAccount &GSTAccount() const { return gstAccount_; }
    const QString &Source() const { return source_; }
    const QString &StockPO() const { return stockPO_; }
    const QString &TaxCode() const { return taxCode_; }
    const QString &UserName() const { return userName_; }
    int DetailID() const { return detailID_; }
    int ListOrder() const { return listOrder_; }
    int IPDetID() const { return ipDetID_; }
    int IPDetExtraID() const { return ipDetExtraID_; }
    const QString &BookingID() const { return bookingID_; }
    bool IsExtraCharge() const { return isExtraCharge_; }
    // Whether the line's account segment is the GST input account's.
    bool OnGSTAccount() const;

    void SetDate(const QDate &v) { date_ = v; Changed(); }
    void SetAmount(Money v) { amount_ = v; Changed(); }
    void SetDesc(const QString &v) { desc_ = v; Changed(); }
    void SetReference(const QString &v) { reference_ = v; Changed(); }
    void SetDRCR(const QString &v) { drcr_ = v; Changed(); }
    void SetJobNo(const QString &v) { jobNo_ = v; Changed(); }
    void SetAcct(const QString &code) { account_.SetCode(code); Changed(); }
    void SetSource(const QString &v) { source_ = v; Changed(); }
    void SetStockPO(const QString &v) { stockPO_ = v; Changed(); }
    void SetTaxCode(const QString &v) { taxCode_ = v; Changed(); }
    void SetUserName(const QString &v) { userName_ = v; Changed(); }
    void SetDetailID(int v) { detailID_ = v; Changed(); }
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetIPDetID(int v) { ipDetID_ = v; Changed(); }
    void SetIPDetExtraID(int v) { ipDetExtraID_ = v; Changed(); }
    void SetBookingID(const QString &v) { bookingID_ = v; Changed(); }
    void SetIsExtraCharge(bool v) { isExtraCharge_ = v; Changed(); }

    // Line-level extra charges (of a line with a job).
    TAPInvExtraChargeLine *AddExtraCharge();
    const TAPExtraCharges &ExtraCharges() const { return extraCharges_; }

private:
    QDate date_;
    Money amount_;
    QString desc_, reference_, drcr_, jobNo_;
    TAccount account_, gstAccount_;
    QString source_, stockPO_, taxCode_, userName_;
    int detailID_ = 0, listOrder_ = 0, ipDetID_ = 0, ipDetExtraID_ = 0;
    QString bookingID_;
    bool isExtraCharge_ = false;
    TAPExtraCharges extraCharges_;
};

// One supplier invoice.
class TAPBatchLine : public TBatchDetLineWList {
public:
    explicit TAPBatchLine(TCustomAPBatch *batch);
    ~TAPBatchLine() override;

    const QString &ID() const { return id_; }
    const QString &Reference() const { return reference_; }
    const QString &InvNo() const { return invNo_; }
    const QString &Desc() const { return desc_; }
    const QDate &Date() const { return date_; }
    const QDate &DueDate() const { return dueDate_; }
    const QString &Type() const { return type_; }
    Money Amt() const { return amt_; }
    Money Bal() const { return bal_; }
    Money Discount() const { return discount_; }
    Money FullInv() const { return fullInv_; }
    const QString &Entity() const { return entity_; }
    int ListOrder() const { return listOrder_; }
    bool HasPO() const { return hasPO_; }
    bool WageLayers() const { return wageLayers_; }

    // Also works out WageLayers from the vendor.
    void SetID(const QString &v);
    void SetReference(const QString &v) { reference_ = v; Changed(); }
    void SetInvNo(const QString &v) { invNo_ = v; Changed(); }
    void SetDesc(const QString &v) { desc_ = v; Changed(); }
    void SetDate(const QDate &v) { date_ = v; Changed(); }
    void SetDueDate(const QDate &v) { dueDate_ = v; Changed(); }
    void SetType(const QString &v) { type_ = v; Changed(); }
    // Moves the difference into the batch total.
    void SetAmt(Money v);
    // Moves the difference into the entity total.
    void SetBal(Money v);
    void SetDiscount(Money v) { discount_ = v; Changed(); }
    void SetFullInv(Money v) { fullInv_ = v; Changed(); }
    void SetEntity(const QString &v);
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetHasPO(bool v) { hasPO_ = v; Changed(); }

    TAPBatchDetLine *DetLine(int index) const { return static_cast<TAPBatchDetLine *>(SubLine(index)); }
    TAPBatchDetLine *AddDetail() { return static_cast<TAPBatchDetLine *>(AddSubLine()); }
    bool CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const override;
    // Invoice-level extra charges.
    TAPInvExtraChargeLine *AddExtraCharge();
    const TAPExtraCharges &ExtraCharges() const { return extraCharges_; }
    // Per tax code: the lines' amounts and the part on the GST input account.
    TTaxLines TaxLines() const;

protected:
    std::unique_ptr<TBatchDetSubLine> SubLineClass() override;

private:
    TCustomAPBatch *apBatch() const;
    QString id_, reference_, invNo_, desc_;
    QDate date_, dueDate_;
    QString type_;
    Money amt_, bal_, discount_, fullInv_;
    QString entity_;
    int listOrder_ = 0;
    bool hasPO_ = false, wageLayers_ = false;
    TAPExtraCharges extraCharges_;
};

class TCustomAPBatch : public TCustomBatchWithGL {
public:
    TCustomAPBatch();
    ~TCustomAPBatch() override;

    // Per entity the sum of the invoices' Bal (one total without entity in
    // a single-entity ledger).
    TEntityList &EntityTotals();
    TAPBatchLine *APLine(int index) const { return static_cast<TAPBatchLine *>(Line(index)); }
    TAPBatchLine *AddAPLine() { return static_cast<TAPBatchLine *>(AddLine()); }
    // Expense lines of every invoice that carry the booking.
    int CountBooking(const QString &bookingID) const;

    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;
    bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const override;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    friend class TAPBatchLine;
    void balMoved(const QString &entity, Money delta);
    void verifyInvoice(TAPBatchLine &inv);
    void verifyLine(const TAPBatchLine &inv, const TAPBatchDetLine &line, const TAPVendorFlags &vendor);
    void verifyLineEntity(const TAPBatchLine &inv, const TAPBatchDetLine &line);
    void verifyInvoiceCharges(const TAPBatchLine &inv);
    void verifyLineCharges(const TAPBatchLine &inv, const TAPBatchDetLine &line);
    void verifyChargeHeader(const TAPInvExtraChargeLine &charge, bool lineLevel, const QString &jobNo);
    void postInvoice(sqlstatements::TSQLLines &lines, TAPBatchLine &inv, int position, QStringList &orders,
                     const std::function<QString()> &nextReference);
    void postLine(sqlstatements::TSQLLines &lines, const TAPBatchLine &inv, const TAPBatchDetLine &line, QStringList &orders);
    void postCharge(sqlstatements::TSQLLines &lines, const TAPInvExtraChargeLine &charge);
    void addControlGL();

    // The vendor's flags, looked up once per verification; none when the
    // vendor is missing.
    const TAPVendorFlags *vendorFlags(const QString &id);

    std::unique_ptr<TEntityList> entityTotals_;
    std::map<QString, TAPVendorFlags> vendors_;
    std::set<QString> checkedAccounts_, taxCodes_;
    std::map<QString, bool> inventoryAccounts_;
    std::map<QString, Money> taxRates_;
    QString holdAcctPart_;
    // Per vendor whether its invoices are wage layers', asked once per load.
    std::map<QString, bool> wageLayers_;
    bool wageLayersOf(const QString &id);
};

class TADSAPBatch : public TCustomAPBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    // "Batch not found." when the header is missing.
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
