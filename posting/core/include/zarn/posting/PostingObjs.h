#pragma once
// Small value objects every posting kind uses. None reads or writes the
// database.
//
// TAccountInfo: the layout of account codes (where the entity, cost-centre
// and account segments stand and what separates them), filled from the
// system settings. TAccount: one account code split by that layout, with the
// rule that decides which entity a code posts to in a multi-entity ledger.
// An account only borrows its layout: once the layout object is gone the
// account reports no layout and an empty full code, never a dangling one.
// TEntityList, TTaxLines and TAccountList: money totals per entity, per tax
// code and per account code, kept in order of first use; keys compare
// exactly (case counts).

#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zarn::posting {

using db::Money;

// A rule that failed while a posting object was verified. Built from a
// message number (with the texts it inserts) or from a finished text.
class EPostingVerifyFail : public EZarnException {
public:
    using EZarnException::EZarnException;
};

class TAccountInfo {
public:
    TAccountInfo() = default;
    // A copy is a layout of its own: accounts linked to the original do not
    // follow the copy.
    TAccountInfo(const TAccountInfo &other);
    TAccountInfo &operator=(const TAccountInfo &other);

    // 1-based positions and lengths of the three segments in a code.
    qint16 AcctPos = 0, AcctLen = 0;
    qint16 CstCtrPos = 0, CstCtrLen = 0;
    QChar MaskChar; // separator between segments; null when none is set
    qint16 EntPos = 0, EntLen = 0;
    bool MultiAcct = false; // several entities share one ledger
    bool Entity1st = false;

    // Underscores as wide as the segment: a code holding them matches every
    // entity or cost centre in a LIKE comparison.
    QString BlankEntity() const;
    QString BlankCostCentre() const;

    // Alive while this layout is; accounts hold it to learn of its end.
    std::weak_ptr<const void> LifeToken() const { return life_; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

class TAccount {
public:
    // (account segment before, account segment after)
    using TAccountChange = std::function<void(const QString &, const QString &)>;

    explicit TAccount(const TAccountInfo *layout = nullptr);

    // The layout, or none once it was freed.
    const TAccountInfo *AccountInfo() const;
    const QString &AcctPart() const { return acctPart_; }
    const QString &Code() const { return code_; }
    const QString &CostCentre() const { return costCentre_; }
    const QString &Entity() const { return entity_; }
    bool KeepCodeEntity() const { return keepCodeEntity_; }

    // Stores the code and takes its three segments as entity, cost centre
    // and account; clears KeepCodeEntity; tells OnChange.
    void SetCode(const QString &code);
    void SetEntity(const QString &entity) { entity_ = entity; }
    void SetCostCentre(const QString &costCentre) { costCentre_ = costCentre; }
    void SetKeepCodeEntity(bool keep) { keepCodeEntity_ = keep; }
    void SetOnChange(TAccountChange onChange) { onChange_ = std::move(onChange); }

    // The part of Code at the segment's place (empty without a layout).
    QString AcctSegment() const;
    QString CstCtrSegment() const;
    QString EntitySegment() const;

    // The code to post to: the chosen entity, the cost centre and the account
    // joined in the order of their places, separated by the mask character.
    QString GetFullCode() const;
    // The entity the account resolves to.
    QString GetEntity() const;

    // Empties the texts and the flag; OnChange is not told.
    void Clear();
    // Copies the layout, texts and flag of `source`; tells OnChange.
    void Assign(const TAccount &source);

private:
    QString segment(qint16 pos, qint16 len) const;
    bool placeholderEntity() const;

    const TAccountInfo *layout_ = nullptr;
    std::weak_ptr<const void> layoutLife_;
    QString acctPart_, code_, costCentre_, entity_;
    TAccountChange onChange_;
    bool keepCodeEntity_ = false;
};

// Money totals per entity. Kinds derive their own list and totals to add
// fields: TotalClass makes the kind's total.
class TEntityList {
public:
    class TEntityTotal {
    public:
        explicit TEntityTotal(TEntityList *owner) : owner_(owner) {}
        virtual ~TEntityTotal() = default;

        TEntityList *Owner() const { return owner_; }
        Money Amount() const { return amount_; }
        const QString &Entity() const { return entity_; }
        Money Debit() const { return debit_; }
        Money Credit() const { return credit_; }
        void SetAmount(Money v) { amount_ = v; }
        void SetEntity(const QString &v) { entity_ = v; }
        void SetDebit(Money v) { debit_ = v; }
        void SetCredit(Money v) { credit_ = v; }

    private:
        TEntityList *owner_;
        Money amount_;
        QString entity_;
        Money debit_, credit_;
    };

    TEntityList() = default;
    virtual ~TEntityList();
    TEntityList(const TEntityList &) = delete;
    TEntityList &operator=(const TEntityList &) = delete;

    // A new, empty total of the list's kind, owned by this list.
    virtual std::unique_ptr<TEntityTotal> TotalClass();
    // None for an index outside the list.
    virtual TEntityTotal *Item(int index) const;
    virtual TEntityTotal *FindOrAdd(const QString &entity);
    int Count() const { return int(totals_.size()); }
    void Clear() { totals_.clear(); }

private:
    std::vector<std::unique_ptr<TEntityTotal>> totals_;
};
using TEntityTotal = TEntityList::TEntityTotal;

class TTaxLine {
public:
    Money Debit() const { return debit_; }
    Money Credit() const { return credit_; }
    const QString &TaxCode() const { return taxCode_; }
    // The detail amounts carrying the code, and the part posted as tax.
    Money Amount() const { return amount_; }
    Money TaxAmount() const { return taxAmount_; }
    void SetDebit(Money v) { debit_ = v; }
    void SetCredit(Money v) { credit_ = v; }
    void SetTaxCode(const QString &v) { taxCode_ = v; }
    void SetAmount(Money v) { amount_ = v; }
    void SetTaxAmount(Money v) { taxAmount_ = v; }

private:
    Money debit_, credit_;
    QString taxCode_;
    Money amount_, taxAmount_;
};

class TTaxLines {
public:
    TTaxLine *FindOrAdd(const QString &taxCode);
    int Count() const { return int(lines_.size()); }
    TTaxLine *Item(int index) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::unique_ptr<TTaxLine>> lines_;
};

// Totals per account code, one per payment group.
class TAccountList {
public:
    class TAccountTotal {
    public:
        explicit TAccountTotal(const QString &account) : account_(account) {}
        const QString &Account() const { return account_; }
        Money DebitCardTotal() const { return debitCard_; }
        Money EFTPOSTotal() const { return eftpos_; }
        Money CashTotal() const { return cash_; }
        Money FinanceTotal() const { return finance_; }
        Money CreditCardTotal() const { return creditCard_; }
        void SetDebitCardTotal(Money v) { debitCard_ = v; }
        void SetEFTPOSTotal(Money v) { eftpos_ = v; }
        void SetCashTotal(Money v) { cash_ = v; }
        void SetFinanceTotal(Money v) { finance_ = v; }
        void SetCreditCardTotal(Money v) { creditCard_ = v; }

    private:
        QString account_;
        Money debitCard_, eftpos_, cash_, finance_, creditCard_;
    };

    TAccountTotal *FindOrAdd(const QString &account);
    int Count() const { return int(totals_.size()); }
    TAccountTotal *Item(int index) const;
    void Clear() { totals_.clear(); }

private:
    std::vector<std::unique_ptr<TAccountTotal>> totals_;
};
using TAccountTotal = TAccountList::TAccountTotal;

} // namespace zarn::posting
