#pragma once
// General-ledger lines reach the ledger through a GL batch object only: a
// stored journal batch (TADSGLBatch, loaded from BATCHTTL/BatchDet) or the
// inner GL batch of every ledger kind (TCustomBatchWithGL::GLBatch).
//
// Contract: the line setters keep the batch's debit and credit totals, its
// Total (their mean) and its tax totals by code up to date, and mark the
// batch unverified. Verify applies the ledger's rules (balance to the cent,
// an open period, dates in it, known sources, customers, vendors, accounts
// and tax codes); Post appends, in order, the posted-batch record, the
// batch history, per line its GL row (with a reference drawn now, outside
// the posting's transaction), the account and period totals and its history
// line, then the tax summary rows and, for a stored batch, its removal.
//
// The tax summary holds, per code, the tax-inclusive amounts the return
// takes its fraction of: the code's lines with the GST posted on them. A
// line on a GST account (collected or paid) that carries no code, as a
// journal keyed by hand leaves it, takes the one code with a non-zero rate
// on its side of the batch before it is posted; with none or several it
// stays uncoded.

#include "zarn/db/Connection.h"
#include "zarn/posting/CustomBatch.h"

#include <QDate>
#include <map>
#include <vector>
#include <memory>

namespace zarn::posting {

// The right that lets a user post a batch whose journal is not printed.
inline constexpr int kPostOverrideRight = 27;

class TCustomGLBatch;

class TGLBatchLine : public TBatchDetLine {
public:
    explicit TGLBatchLine(TCustomGLBatch *batch);
    ~TGLBatchLine() override;

    Money Debit() const { return debit_; }
    Money Credit() const { return credit_; }
    const QDate &Date() const { return date_; }
    const QString &Source() const { return source_; }
    const QString &InvC() const { return invC_; }
    int ListOrder() const { return listOrder_; }
    int IntID1() const { return intID1_; }
    const QString &ID() const { return id_; }
    const QString &Period() const { return period_; }
    const QString &Desc() const { return desc_; }
    TAccount &Account() const { return *account_; }
    int DetailID() const { return detailID_; }
    const QString &UserName() const { return userName_; }
    const QString &TaxCode() const { return taxCode_; }
    bool Reversing() const { return reversing_; }
    bool MiscCash() const { return miscCash_; }

    void SetDebit(Money v);
    void SetCredit(Money v);
    void SetSource(const QString &v);
    void SetTaxCode(const QString &v);
    void SetDate(const QDate &v) { date_ = v; Changed(); }
    void SetInvC(const QString &v) { invC_ = v; Changed(); }
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetIntID1(int v) { intID1_ = v; Changed(); }
    void SetID(const QString &v) { id_ = v; Changed(); }
    void SetPeriod(const QString &v) { period_ = v; Changed(); }
    void SetDesc(const QString &v) { desc_ = v; Changed(); }
    // The line takes ownership of `account`.
    void SetAccount(std::unique_ptr<TAccount> account);
    void SetDetailID(int v) { detailID_ = v; Changed(); }
    void SetUserName(const QString &v) { userName_ = v; Changed(); }
    void SetReversing(bool v) { reversing_ = v; Changed(); }
    void SetMiscCash(bool v) { miscCash_ = v; Changed(); }

    // Its own period when reversing, else the batch's.
    QString PostingPeriod() const;

private:
    void taxContribution(int sign);
    TCustomGLBatch *glBatch() const;

    Money debit_, credit_;
    QDate date_;
    QString source_, invC_;
    int listOrder_ = 0, intID1_ = 0;
    QString id_, period_, desc_;
    std::unique_ptr<TAccount> account_;
    int detailID_ = 0;
    QString userName_, taxCode_;
    bool reversing_ = false, miscCash_ = false;
};

class TCustomGLBatch : public TCustomBatchWList {
public:
    TCustomGLBatch() = default;
    ~TCustomGLBatch() override;

    TTaxLines &TaxLines();
    bool HasTaxLines() const { return taxLines_ && taxLines_->Count() > 0; }
    Money CreditTotal() const { return creditTotal_; }
    Money DebitTotal() const { return debitTotal_; }
    int NextListOrder() const { return nextListOrder_; }
    bool SkipPstdGLBatch() const { return skipPstdGLBatch_; }
    void SetSkipPstdGLBatch(bool v) { skipPstdGLBatch_ = v; }

    TGLBatchLine *AddGLLine();
    TGLBatchLine *GLLine(int index) const;

    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;
    bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const override;

protected:
    std::unique_ptr<TBatchDetLine> LineClass() override;
    bool DoVerify() override;
    // Whether the user holds menu right `menu`, and whether a GLHist row
    // exists for the account and period: the database's answers.
    virtual bool UserHasRight(int menu) = 0;
    virtual bool GLHistExists(const QString &acct, const QString &period) = 0;

private:
    friend class TGLBatchLine;
    void addTotals(Money debit, Money credit);
    // The account parts of the GST collected and paid accounts.
    QStringList gstAccountParts();
    // Gives a GST line keyed without a tax code the code it was paid or
    // collected for, so that the tax summary holds tax-inclusive amounts.
    void codeUncodedGSTLines(const QStringList &gstAccounts);
    // Per tax code, what its lines on the GST accounts add to its debit and
    // credit sides: the tax the batch posted for the code.
    std::map<QString, std::pair<Money, Money>> postedTaxByCode(const QStringList &gstAccounts) const;
    std::unique_ptr<TTaxLines> taxLines_;
    Money creditTotal_, debitTotal_;
    int nextListOrder_ = 1;
    bool skipPstdGLBatch_ = false;
};

// A GL batch on the database: loads stored batches and answers the rights
// and history questions on its connection.
class TADSGLBatch : public TCustomGLBatch {
public:
    TADSGLBatch() = default;
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    const db::ConnectionPtr &Connection() const { return con_; }
    // Reads the batch's header and lines; "Batch not found." when absent.
    void Load() override;

protected:
    bool UserHasRight(int menu) override;
    bool GLHistExists(const QString &acct, const QString &period) override;

private:
    db::ConnectionPtr con_;
};

// The base of every ledger kind: its ledger lines go through one inner GL
// batch, made on first use and kept until Clear.
class TCustomBatchWithGL : public TCustomBatchWList {
public:
    ~TCustomBatchWithGL() override;
    bool HasGLBatch() const { return bool(glBatch_); }
    TCustomGLBatch &GLBatch();
    void Clear() override;

protected:
    // The kind's database batch, on its own connection and data access.
    virtual std::unique_ptr<TCustomGLBatch> CreateGLBatch() = 0;

private:
    std::unique_ptr<TCustomGLBatch> glBatch_;
};

} // namespace zarn::posting
