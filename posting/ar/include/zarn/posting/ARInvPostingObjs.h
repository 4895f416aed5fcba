#pragma once
// Posting an AR invoice batch: invoices and late charges (TARBatchLine) with
// their revenue and tax lines (TARBatchDetLine), checked and turned into
// one statement list by TCustomARBatch; TADSARBatch loads a stored batch
// (BATCHTTL type "AR", ARBatch, ARBtchDT) and is also used unloaded, filled
// in code, as the order-entry posting's inner AR batch.
//
// Contract: Verify refuses, with EPostingVerifyFail, a batch whose
// documents do not add up, whose customers, dates, periods, accounts, tax
// codes or entities are wrong, or whose tax lines stray more than 0.10 from
// the tax worked out from the rate. Post appends, per document, its AR row,
// the customer's balance bucket, its history, per line a GL line and the
// line history, the relinking of payments keyed against the unposted
// document and the application of unapplied payments waiting for it; then
// the AR control GL lines, the inner GL batch and, for a loaded batch, the
// removal of the stored batch. The GL lines balance: the control lines
// carry the sum of the documents, the line GL lines the sum of their lines,
// which verification holds equal.

#include "zarn/posting/ARBuckets.h"
#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/LedgerDataAccess.h"

#include <QDate>
#include <map>
#include <optional>
#include <utility>

namespace zarn::posting {

class TCustomARBatch;
class TARBatchLine;

// One revenue or tax line of a document.
class TARBatchDetLine : public TBatchDetSubLine {
public:
    explicit TARBatchDetLine(TARBatchLine *line);

    const QDate &Date() const { return date_; }
    int ListOrder() const { return listOrder_; }
    Money Amount() const { return amount_; }
    const QString &Desc() const { return desc_; }
    int DetailID() const { return detailID_; }
    const QString &UserName() const { return userName_; }
    TAccount &Account() { return account_; }
    const TAccount &Account() const { return account_; }
    const QString &TaxCode() const { return taxCode_; }
    const QString &Reference() const { return reference_; }
    // The GST collected account of the system record.
    const TAccount &GSTAccount() const { return gstAccount_; }
    const QString &Source() const { return source_; }
    // Whether the line is on the GST collected account (account segments).
    bool OnGSTAccount() const;

    void SetDate(const QDate &v) { date_ = v; Changed(); }
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetAmount(Money v) { amount_ = v; Changed(); }
    void SetDesc(const QString &v) { desc_ = v; Changed(); }
    void SetDetailID(int v) { detailID_ = v; Changed(); }
    void SetUserName(const QString &v) { userName_ = v; Changed(); }
    void SetAcct(const QString &code) { account_.SetCode(code); Changed(); }
    void SetTaxCode(const QString &v) { taxCode_ = v; Changed(); }
    void SetReference(const QString &v) { reference_ = v; Changed(); }
    void SetSource(const QString &v) { source_ = v; Changed(); }

private:
    QDate date_;
    int listOrder_ = 0;
    Money amount_;
    QString desc_;
    int detailID_ = 0;
    QString userName_;
    TAccount account_;
    QString taxCode_, reference_;
    TAccount gstAccount_;
    QString source_;
};

// One invoice ("IN") or late charge ("LC").
class TARBatchLine : public TBatchDetLineWList {
public:
    explicit TARBatchLine(TCustomARBatch *batch);
    ~TARBatchLine() override;

    const QDate &Date() const { return date_; }
    const QString &InvNo() const { return invNo_; }
    int ListOrder() const { return listOrder_; }
    const QString &Type() const { return type_; }
    const QString &ID() const { return id_; }
    Money Amt() const { return amt_; }
    const QString &Desc() const { return desc_; }
    Money Bal() const { return bal_; }
    const QDate &Due() const { return due_; }
    const QString &OEDT() const { return oedt_; }
    const QString &Reference() const { return reference_; }
    const QString &Entity() const { return entity_; }
    bool PromptPay() const { return promptPay_; }

    void SetDate(const QDate &v) { date_ = v; Changed(); }
    void SetInvNo(const QString &v) { invNo_ = v; Changed(); }
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetType(const QString &v) { type_ = v; Changed(); }
    void SetID(const QString &v) { id_ = v; Changed(); }
    // Moves the difference into the batch total and the entity total.
    void SetAmt(Money v);
    void SetDesc(const QString &v) { desc_ = v; Changed(); }
    void SetBal(Money v) { bal_ = v; Changed(); }
    void SetDue(const QDate &v) { due_ = v; Changed(); }
    void SetOEDT(const QString &v) { oedt_ = v; Changed(); }
    void SetReference(const QString &v) { reference_ = v; Changed(); }
    // Moves Amt from the old entity's total to the new one's.
    void SetEntity(const QString &v);
    void SetPromptPay(bool v) { promptPay_ = v; Changed(); }

    TARBatchDetLine *DetLine(int index) const { return static_cast<TARBatchDetLine *>(SubLine(index)); }
    TARBatchDetLine *AddDetLine() { return static_cast<TARBatchDetLine *>(AddSubLine()); }
    bool CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const override;
    // Per tax code: the lines' amounts, and the part posted to the GST
    // collected account.
    TTaxLines TaxLines() const;

protected:
    std::unique_ptr<TBatchDetSubLine> SubLineClass() override;

private:
    TCustomARBatch *arBatch() const;
    QDate date_;
    QString invNo_;
    int listOrder_ = 0;
    QString type_, id_;
    Money amt_;
    QString desc_;
    Money bal_;
    QDate due_;
    QString oedt_, reference_, entity_;
    bool promptPay_ = false;
};

class TCustomARBatch : public TCustomBatchWithGL {
public:
    TCustomARBatch();
    ~TCustomARBatch() override;

    // Per entity the sum of the documents' Amt (one total without entity
    // when the ledger has one entity).
    TEntityList &EntityTotals();
    // The rate of the prompt-payment discount lines; nothing sets it, so
    // the prompt-payment step writes nothing.
    Money PromptPayRate() const { return promptPayRate_; }
    void SetPromptPayRate(Money v) { promptPayRate_ = v; }

    TARBatchLine *ARLine(int index) const { return static_cast<TARBatchLine *>(Line(index)); }
    TARBatchLine *AddARLine() { return static_cast<TARBatchLine *>(AddLine()); }

    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;
    // The unapplied payments waiting for a document (its number, type and
    // customer), closed when together they come to no more than limit: each
    // payment's row, its "DR" row and the customer's credit. Returns what
    // was closed, 0 for nothing. A document paid otherwise (a cash sale)
    // calls it before Post, so both share one batch of these rows.
    Money CloseUnapplied(sqlstatements::TSQLLines &lines, const TARDocumentKey &key, const std::vector<TARInvUNLine> &waiting,
                         Money limit);
    bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const override;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;
    // Whether the user holds common right 31: post a batch whose journal
    // is not printed.
    virtual bool UserMayPostUnprinted();

private:
    friend class TARBatchLine;
    void amountMoved(const QString &entity, Money delta);
    QString totalEntity(const QString &entity) const;
    void verifyDocument(TARBatchLine &doc, int position);
    void verifyLineEntity(const TARBatchLine &doc, const TARBatchDetLine &line, const QString &firstEntity);
    void postDocument(sqlstatements::TSQLLines &lines, TARBatchLine &doc, int position);
    void addLineGL(const TARBatchLine &doc, const TARBatchDetLine &line);
    void addPromptPay(sqlstatements::TSQLLines &lines, const TARBatchLine &doc, const TARBatchDetLine &line);
    void relinkPayments(sqlstatements::TSQLLines &lines, const TARBatchLine &doc);
    void applyUnapplied(sqlstatements::TSQLLines &lines, const TARBatchLine &doc);
    void addControlGL();

    // What the documents' checks asked, kept for one verification.
    struct Asked {
        std::map<QString, std::pair<bool, bool>> customers; // found, inactive
        std::map<QString, bool> balances;                   // a CustBal row
        std::map<QDate, bool> inPeriod;
        std::map<QString, bool> taxCodes;
        std::map<QString, Money> gstRates;
        std::map<QString, std::pair<bool, bool>> accounts; // found, header
        std::map<QString, bool> inventory;
    } asked_;

    std::unique_ptr<TEntityList> entityTotals_;
    Money promptPayRate_;
    QString unBatch_; // the batch of the unapplied-payment rows, once per Post
    // The unapplied payments waiting for the documents, read once per Post
    // when the data access can; otherwise each document asks its own.
    std::optional<TARUnappliedByDocument> waiting_;
    // The periods of the payment lines covering the documents, read the
    // same way.
    std::optional<TARPaymentPeriods> paymentPeriods_;
    TCustBalMoves custBalMoves_; // the customers' bucket moves of one Post
};

// The AR batch on the database: loads a stored batch; its inner GL batch
// works on the same connection.
class TADSARBatch : public TCustomARBatch {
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
