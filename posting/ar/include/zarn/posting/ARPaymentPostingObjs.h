#pragma once
// Posting an AR payment batch ("PA"): payments (TARPaymentLine) and how
// each is split over invoices, orders or the account (TPaymentDetail),
// checked and turned into one statement list by TCustomARPaymentBatch;
// TAdsARPaymentBatch loads a stored batch (BATCHTTL, PAYMENTS, PAYDET).
//
// Contract: Verify refuses, with EPostingVerifyFail, payments and
// allocations that do not add up, name unknown customers, types or
// documents, pay more than an invoice owes, or give a discount with no
// document (6273, as the entry does). Post appends, per
// allocation, the lowered invoice balance (guarded: the run fails when the
// balance is below the amount by then), discount, payment and unapplied
// rows of AR, a Banking row, the customer's balance or credit, the order's
// critical-path stage and the prompt-payment discount earned by paying an
// invoice in full by its due date; then the GL journal: one AR control
// credit and one debit per cash account, payment group and entity, per
// payment for held and one-at-a-time types, the discount and the
// prompt-payment lines. Debits equal credits on every run. A loaded batch's
// PAYMENTS, PAYDET and BATCHTTL rows are removed in the same list.

#include "zarn/posting/ARBuckets.h"
#include "zarn/posting/DataAccess.h"
#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/LedgerDataAccess.h"

#include <QDate>
#include <QHashFunctions>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace zarn::posting {

class TCustomARPaymentBatch;
class TARPaymentLine;

// One allocation of a payment.
class TPaymentDetail : public TBatchDetSubLine {
public:
    explicit TPaymentDetail(TARPaymentLine *payment);

    const QString &InvNo() const { return invNo_; }
    int ListOrder() const { return listOrder_; }
    Money PDToday() const { return pdToday_; }
    Money Discount() const { return discount_; }
    const QString &ARRef() const { return arRef_; }
    int DetailID() const { return detailID_; }
    bool FromPosted() const { return fromPosted_; }
    const QString &OEDT() const { return oedt_; }

    void SetInvNo(const QString &v) { invNo_ = v; Changed(); }
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetPDToday(Money v) { pdToday_ = v; Changed(); }
    void SetDiscount(Money v) { discount_ = v; Changed(); }
    void SetARRef(const QString &v) { arRef_ = v; Changed(); }
    void SetDetailID(int v) { detailID_ = v; Changed(); }
    void SetFromPosted(bool v) { fromPosted_ = v; Changed(); }
    void SetOEDT(const QString &v) { oedt_ = v; Changed(); }

    void Verify() override;

private:
    TARPaymentLine *payment() const;
    QString invNo_;
    int listOrder_ = 0;
    Money pdToday_, discount_;
    QString arRef_;
    int detailID_ = 0;
    bool fromPosted_ = false;
    QString oedt_;
};

// One payment.
class TARPaymentLine : public TBatchDetLineWList {
public:
    explicit TARPaymentLine(TCustomARPaymentBatch *batch);
    ~TARPaymentLine() override;

    int Name() const { return name_; }
    const QDate &Date() const { return date_; }
    int ListOrder() const { return listOrder_; }
    const QString &ExpyDate() const { return expyDate_; }
    const QString &ID() const { return id_; }
    Money Amount() const { return amount_; }
    const QString &CustAcct() const { return custAcct_; }
    const QString &Branch() const { return branch_; }
    const QString &Bank() const { return bank_; }
    bool Hold() const { return hold_; }
    const QString &Acc() const { return acc_; }
    const QString &AccName() const { return accName_; }
    const QString &Reference() const { return reference_; }
    const QString &Entity() const { return entity_; }
    const QString &Check() const { return check_; }
    const QString &Type() const { return type_; }
    // The PAYOPS description of Type; empty when there is none.
    const QString &TypeDesc() const { return typeDesc_; }

    void SetName(int v) { name_ = v; Changed(); }
    void SetDate(const QDate &v) { date_ = v; Changed(); }
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetExpyDate(const QString &v) { expyDate_ = v; Changed(); }
    void SetID(const QString &v) { id_ = v; Changed(); }
    // Moves the difference into the batch total.
    void SetAmount(Money v);
    void SetCustAcct(const QString &v) { custAcct_ = v; Changed(); }
    void SetBranch(const QString &v) { branch_ = v; Changed(); }
    void SetBank(const QString &v) { bank_ = v; Changed(); }
    void SetHold(bool v) { hold_ = v; Changed(); }
    void SetAcc(const QString &v) { acc_ = v; Changed(); }
    void SetAccName(const QString &v) { accName_ = v; Changed(); }
    void SetReference(const QString &v) { reference_ = v; Changed(); }
    void SetEntity(const QString &v) { entity_ = v; Changed(); }
    void SetCheck(const QString &v) { check_ = v; Changed(); }
    // Looks the type's description up when the payment has a batch.
    void SetType(const QString &v);
    // The type with its description already looked up.
    void SetType(const QString &v, const QString &desc);

    TPaymentDetail *Detail(int index) const { return static_cast<TPaymentDetail *>(SubLine(index)); }
    TPaymentDetail *AddDetail() { return static_cast<TPaymentDetail *>(AddSubLine()); }
    bool CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const override;
    // Also empties the payment's own fields.
    void ClearSubLines() override;
    void Verify() override;

protected:
    std::unique_ptr<TBatchDetSubLine> SubLineClass() override;

private:
    TCustomARPaymentBatch *payBatch() const;
    int name_ = 0;
    QDate date_;
    int listOrder_ = 0;
    QString expyDate_, id_;
    Money amount_;
    QString custAcct_, branch_, bank_;
    bool hold_ = false;
    QString acc_, accName_, reference_, entity_, check_, type_, typeDesc_;
};

class TAREntityList;

// The money of one entity: per cash account, and its discount and petty
// cash.
class TAREntityTotal : public TEntityList::TEntityTotal {
public:
    class TAccountTotal {
    public:
        TAccountTotal(TAREntityTotal *owner, const TAccountInfo *info, const QString &account);
        TAREntityTotal *Owner() const { return owner_; }
        Money ETotal() const { return eTotal_; }
        Money ACTotal() const { return acTotal_; }
        Money Discount() const { return discount_; }
        Money PaidTotal() const { return paidTotal_; }
        const TAccount &Account() const { return account_; }
        void SetETotal(Money v) { eTotal_ = v; }
        void SetACTotal(Money v) { acTotal_ = v; }
        // Moves the difference into the owner's discount total.
        void SetDiscount(Money v);
        void SetPaidTotal(Money v) { paidTotal_ = v; }

    private:
        TAREntityTotal *owner_;
        Money eTotal_, acTotal_, discount_, paidTotal_;
        TAccount account_;
    };

    explicit TAREntityTotal(TEntityList *owner) : TEntityTotal(owner) {}
    int AccountCount() const { return int(accounts_.size()); }
    TAccountTotal *AccountTotal(int index) const { return accounts_.at(size_t(index)).get(); }
    // By account segment and cost centre of `account`; added when new.
    TAccountTotal *FindOrAddAccount(const QString &account);
    Money DiscountTotal() const { return discountTotal_; }
    Money PettyCashTotal() const { return pettyCashTotal_; }
    void SetPettyCashTotal(Money v) { pettyCashTotal_ = v; }

private:
    friend class TAccountTotal;
    std::vector<std::unique_ptr<TAccountTotal>> accounts_;
    Money discountTotal_, pettyCashTotal_;
};

class TAREntityList : public TEntityList {
public:
    explicit TAREntityList(const TAccountInfo *info) : info_(info) {}
    const TAccountInfo *AccountInfo() const { return info_; }
    std::unique_ptr<TEntityTotal> TotalClass() override { return std::make_unique<TAREntityTotal>(this); }
    TAREntityTotal *ARItem(int index) const { return static_cast<TAREntityTotal *>(Item(index)); }
    TAREntityTotal *ARFindOrAdd(const QString &entity) { return static_cast<TAREntityTotal *>(FindOrAdd(entity)); }

private:
    const TAccountInfo *info_;
};

// What is left of one invoice while a batch's statements are built.
class TPPBalances {
public:
    Money Balance;
};

class TCustomARPaymentBatch : public TCustomBatchWithGL {
public:
    TCustomARPaymentBatch();
    ~TCustomARPaymentBatch() override;

    TAREntityList &EntityTotals();
    TARPaymentLine *Payment(int index) const { return static_cast<TARPaymentLine *>(Line(index)); }
    TARPaymentLine *AddPayment() { return static_cast<TARPaymentLine *>(AddLine()); }

    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;
    bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const override;

    // The steps of Post for one allocation, one payment and the batch.
    void AddCashTotals(const TPaymentDetail &detail, Money &perPayment);
    void AddPromptPaymentDiscount(sqlstatements::TSQLLines &lines, const TPaymentDetail &detail, TEntityList &ppTotals,
                                  std::map<QString, TPPBalances> &balances);
    void AddPaymentGLLine(const TARPaymentLine &payment, Money perPayment);
    void AddEntityGLLines();
    void AddPromptPaymentGLLines(TEntityList &ppTotals);
    // Whether the invoice may hold prompt-payment lines: false only for one
    // the batch's read of them (once per Verify and per Post) did not find.
    bool MayHavePromptPay(const QString &arRef) const;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;
    // Whether the user holds common right 32: post a batch whose journal
    // is not printed.
    virtual bool UserMayPostUnprinted();

private:
    friend class TARPaymentLine;
    friend class TPaymentDetail;
    // The invoice or late charge an allocation pays, as GetARInfo finds it:
    // from the batch's read of them (once per Verify and per Post, dropped
    // after) when it covers the reference, else asked alone. False when
    // there is none.
    bool PaidInvoice(const QString &id, const QString &invNo, const QString &arRef, TARInfo &info);
    // What the stored payments pay of an allocation's invoice, as
    // GetInvoicePayments sums it: from the batch's read of the sums (once
    // per Verify, dropped after) when it covers the invoice, else asked alone.
    void InvoicePayments(const QString &id, const QString &invNo, const QString &oedt, Money &paid, Money &discount);
    void amountMoved(Money delta) { AddToTotal(delta); }
    // The cash account the payment's money goes to, entity set.
    TAccount cashAccount(const TARPaymentLine &payment);
    void postDetail(sqlstatements::TSQLLines &lines, const TARPaymentLine &payment, const TPaymentDetail &detail);
    // The references of the invoices the batch's allocations pay, each once.
    QStringList paidReferences() const;
    void readPromptPayReferences(const QStringList &references);
    void readPaidInvoices(const QStringList &references);
    void readInvoicePayments();
    TGLBatchLine *glLine(const QString &account, const QString &entity, const QString &desc);
    QString typeDesc(const QString &type, const char *fallback);

    std::unique_ptr<TAREntityList> entityTotals_;
    // The invoices of the batch with prompt-payment lines, read by Verify
    // (or by Post when none did); nothing when the data access cannot tell.
    std::optional<QSet<QString>> withPromptPay_;
    // A batch pays thousands of invoices: found by hash, not by comparing
    // keys down a tree.
    struct KeyHash {
        size_t operator()(const std::tuple<QString, QString, QString> &k) const
        {
            return qHashMulti(0, std::get<0>(k), std::get<1>(k), std::get<2>(k));
        }
        size_t operator()(const std::pair<QString, QString> &k) const { return qHashMulti(0, k.first, k.second); }
    };
    // The invoices and late charges the batch's allocations pay, by
    // customer, invoice number and reference, read by Verify (or by Post when
    // none did); nothing when the data access cannot tell.
    struct PaidInvoices {
        QSet<QString> asked;
        std::unordered_map<std::tuple<QString, QString, QString>, TARInfo, KeyHash> rows;
    };
    std::optional<PaidInvoices> paidInvoices_;
    // The references the last verification that passed read the two above
    // for: its Post builds on them unless the allocations changed since.
    std::optional<QStringList> verifiedReferences_;
    // The stored payments' sums of the invoices the allocations name, by
    // customer and invoice number, read once per Verify; nothing when the
    // data access cannot tell.
    struct PaidSoFar {
        QSet<QString> asked;
        std::unordered_map<std::pair<QString, QString>, std::vector<TInvoicePaid>, KeyHash> sums;
    };
    std::optional<PaidSoFar> paidSoFar_;
    TCustBalMoves custBalMoves_; // the customers' bucket moves of one Post
    // What verifying asks of each payment's customer, asked once per
    // customer in a run (RunMemo.h): found with its facts, or not found.
    struct Asked {
        std::map<QString, std::optional<TCustomerInfo>> customers;
        std::map<QString, bool> balances;
    } asked_;
};

class TAdsARPaymentBatch : public TCustomARPaymentBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    const db::ConnectionPtr &Connection() const { return con_; }
    // "Batch not found." when the header is missing.
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
