#pragma once
// What the receivables and payables debit/credit memo postings share: the
// "D" and "C" sums of a run (in all and per entity), the control-account GL
// lines that balance them, the checks of a memo's own GL account and the
// removal of exactly the memo rows a run loaded; the run itself
// (TCustomDRCRBatch: checked, claimed, posted and loaded the same way for
// both ledgers) and the application of marked open items
// (TCustomApplyBatch). Each ledger fills in only what it does its own way.

#include "zarn/db/Money.h"
#include "zarn/posting/CustomBatch.h"
#include "zarn/posting/DataAccess.h"
#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/PostingObjs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zarn::db {
class Query;
}

namespace zarn::sqlstatements {
class TSQLLines;
}

namespace zarn::posting {

class TMemoTotals {
public:
    // Moves `delta` into the sum of `drcr` ("D" or "C"; anything else counts
    // nowhere) and, when `entity` is set, into that entity's sum.
    void Move(const QString &drcr, const QString &entity, db::Money delta);
    db::Money Debit() const { return debit_; }
    db::Money Credit() const { return credit_; }
    void Clear();

    // The control account's lines: per entity total with multiple entities,
    // else once for the run; each sum only when not 0. `creditsDebited`: the
    // "C" sum is debited and the "D" sum credited (payables), else the
    // other way round (receivables).
    struct TControl {
        QString code, period, userName, source, desc;
        QDate date;
        bool creditsDebited = true;
    };
    void AddControlLines(TCustomGLBatch &gl, const TAccountInfo *info, const TControl &control) const;

private:
    db::Money debit_, credit_;
    std::unique_ptr<TEntityList> entities_; // Debit: the "D" sum, Credit: the "C" sum
};

class TCustomDRCRBatch;

// One memo: its "D" or "C", amount and entity, each change counted in the
// run's totals (and the memo's own amount taken out when it goes); the
// columns every memo row has and what its document gives.
class TMemoLineBase : public TBatchDetLine {
public:
    explicit TMemoLineBase(TCustomDRCRBatch *batch);
    ~TMemoLineBase() override;
    const QString &DRCR() const { return drcr_; }
    db::Money Amount() const { return amount_; }
    const QString &Entity() const { return entity_; }
    void SetDRCR(const QString &v);
    void SetAmount(db::Money v);
    void SetEntity(const QString &v);

    QDate Date;
    QString ID, Desc, Reference, InvNo;
    qint64 RecNo = 0; // the memo row
    TAccount Account;

    // The memo's checks, its ledger's own among them.
    void Verify() override;
    // The document and the party as the posting window names them:
    // "Invoice : 1234 for Vendor : V1".
    virtual QString Described() const = 0;

protected:
    // The status line shown as the memo is checked.
    virtual QString CheckingText() const;
    // The party named on the memo (6006, 6545 ...).
    virtual void VerifyParty() = 0;
    // The document the memo adjusts: exactly one of it.
    virtual void VerifyDocument() = 0;

private:
    void count(int sign);
    TCustomDRCRBatch *run_;
    TMemoTotals *totals_;
    QString drcr_;
    db::Money amount_;
    QString entity_;
};

// A memo's GL account: set (6105[82]), on file (6006[82]), no header
// (6062[82]), a control account only of `allowed`, no item inventory
// account.
void VerifyMemoAccount(TdmCustomDataAccess &da, const TAccount &account, TControlAccounts allowed,
                       const TAccountInfo &info);

// Deletes the memo rows of `table` a run loaded, by record number, each
// checked: a memo added while the run was made ready stays for the next.
void AddMemoRemovalSQL(sqlstatements::TSQLLines &lines, const QString &table, const QList<qint64> &recNos);

// A run of every memo waiting in a ledger's memo table, posted at once under
// a new batch number: each memo's document balance moved, a "DR" or "CR"
// ledger row, a GL line on the memo's account, the control account's lines
// that balance them, and exactly the memo rows loaded removed. The run
// claims each memo first in the unit by its record number, Reference, DRCR
// and Amt as loaded, so that a second program posting the same memos
// meanwhile, or a memo removed or given another document, side or amount
// meanwhile, refuses the run (16037) and nothing is posted twice; a change
// to any other column is not seen.
class TCustomDRCRBatch : public TCustomBatchWithGL {
public:
    TCustomDRCRBatch();
    ~TCustomDRCRBatch() override;
    db::Money CreditTotal() const { return totals_.Credit(); }
    db::Money DebitTotal() const { return totals_.Debit(); }
    TMemoLineBase *MemoLine(int i) const { return static_cast<TMemoLineBase *>(Line(i)); }
    // The connection the memos are loaded from; the inner GL batch works on
    // it too.
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;
    // Each loaded memo claimed as it was loaded (16037 with the run's word):
    // memos are not a stored batch, so the header claim does not serve.
    void AddClaimSQL(sqlstatements::TSQLLines &lines) override;

    // What names a ledger's memo run and what it is checked by.
    struct TMemoLedger {
        QString code;       // "AP": the source, the ledger, and its memo table "APMemo"
        QString name;       // "Accounts Payable", in the headings
        QString postedText; // the control lines' description, before the date
        int overrideRight;  // posts a run whose memo journal is not printed
        int runWord;        // the run, in 6145 and 16037
        bool (TdmCustomDataAccess::*journalPrinted)();
        void (TdmCustomDataAccess::*controlAccount)(QString &);
        int zeroAmountMessage;           // 6105 or 6200, with the amount's word
        TControlAccounts memoAccounts;   // control accounts a memo may post to
        // The control account takes the "C" sum on its debit side (and a
        // credit memo's own account its credit side), else the other way.
        bool creditsDebited;
    };
    virtual const TMemoLedger &Ledger() const = 0;

protected:
    bool DoVerify() override;
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;
    // The run's own checks before the memos', in the ledger's order.
    virtual void VerifyRun(TdmCustomDataAccess &da) = 0;
    // The rights to post, else the memo journal printed (6145).
    void VerifyJournalPrinted();
    // The balance of the memo's document moved, with its status line.
    virtual void AddBalanceMoveSQL(sqlstatements::TSQLLines &lines, const TMemoLineBase &memo) = 0;
    // The memo's "DR" or "CR" ledger row under the run's batch, with its
    // status line.
    virtual void AddLedgerRowSQL(sqlstatements::TSQLLines &lines, const TMemoLineBase &memo) = 0;
    // What else moves with each memo; nothing unless the ledger says.
    virtual void AddAfterMemoSQL(sqlstatements::TSQLLines &, const TMemoLineBase &) {}

    // Adds a memo for every row of the memo table in its order: the shared
    // columns read here, `ownColumns` and the memo's document by `readOwn`.
    void LoadMemos(const QString &ownColumns, const std::function<void(TMemoLineBase &, db::Query &)> &readOwn);
    const db::ConnectionPtr &Connection() const { return con_; }

private:
    friend class TMemoLineBase;
    void addMemoAccountLine(TCustomGLBatch &gl, const TMemoLineBase &memo);
    TMemoTotals totals_;
    db::ConnectionPtr con_;
};

// A memo run whose memos are `TLine`s.
template <class TLine>
class TMemoRunOf : public TCustomDRCRBatch {
protected:
    std::unique_ptr<TBatchDetLine> LineClass() override { return std::make_unique<TLine>(this); }
};

// ---- applications of marked open items ---------------------------------------------------

// One open item marked to be applied: a credit or payment that settles, or
// an invoice it settles.
class TApplyLine : public TBatchDetLine {
public:
    using TBatchDetLine::TBatchDetLine;
    QString ID, Reference, InvNo, Desc, Entity;
    QDate Date;
    db::Money Bal, Amt;
    // What the item is marked to apply.
    virtual db::Money Marked() const = 0;
};

// Applying what a party's credits (or payments) were marked to settle of
// its open invoices: the settling and the settled sums must agree (6222)
// and not be 0 (6223); each item is moved by its mark inside the unit
// (guarded by the ledger), the mark cleared and a "DR" or "CR" row written
// under the batch of the ledger's code and period; no GL lines.
class TCustomApplyBatch : public TCustomBatch {
public:
    ~TCustomApplyBatch() override;
    // The connection the marked items are loaded from.
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

    // What names a ledger's application.
    struct TApplyLedger {
        QString code;        // "AP": the source and the batch's first letters
        QString heading;     // "Accounts Payable Unapplied Credits"
        QString description; // of the posted batch
        int settlingWord;    // the settling items, in 6222
        void (TdmCustomDataAccess::*period)(QString &);
    };
    virtual const TApplyLedger &Ledger() const = 0;

protected:
    TApplyLine *AddItem(bool settling);
    virtual std::unique_ptr<TApplyLine> ItemClass() = 0;
    bool DoVerify() override;
    // The application date against the period; nothing unless the ledger
    // dates its applications.
    virtual void VerifyApplicationDate(TdmCustomDataAccess &, const QString &) {}
    // How an item is named in the status lines.
    virtual QString Word(const TApplyLine &item, bool settling) const = 0;
    // Checks one item; answers its mark as the two sums count it: what a
    // settling item settles, what an invoice is settled by.
    virtual db::Money VerifyItem(const TApplyLine &item, bool settling) = 0;
    // The item moved by its mark, its mark cleared, its row; `today` is
    // the day the run posts, taken once for all its items.
    virtual void AddApplicationSQL(sqlstatements::TSQLLines &lines, const TApplyLine &item, bool settling,
                                   const QDate &today) = 0;

    // Adds the marked items of both lists: `sql(settling)` selects them by
    // :Party, the shared columns are read here and the ledger's own by
    // `readOwn`.
    void LoadItems(const std::function<QString(bool settling)> &sql, const QString &party,
                   const std::function<void(TApplyLine &, db::Query &)> &readOwn);

private:
    std::vector<std::unique_ptr<TApplyLine>> settling_, invoices_;
    db::ConnectionPtr con_;
};

// An application whose items are `TItem`s.
template <class TItem>
class TApplyOf : public TCustomApplyBatch {
protected:
    std::unique_ptr<TApplyLine> ItemClass() override { return std::make_unique<TItem>(this); }
};

} // namespace zarn::posting
