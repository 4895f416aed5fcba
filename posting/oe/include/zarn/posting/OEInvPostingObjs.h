#pragma once
// Posting completed order-entry invoices and credit notes: one batch
// (TCustomOEInvBatch) of documents (TOEInvoice) with their lines
// (TOEDetail), the stock issued to each line (TIssuedStockLine) and the
// installer bookings of the document (TSDBooking); TADSOEInvBatch loads the
// documents of a key list (TOEDocList) from OE, OEDet, IssuedStock and
// Booking.
//
// Contract: the batch has no stored header; its period and date are the
// ones the user confirms. Verify refuses, with EPostingVerifyFail, the first
// document that may not post (unknown or discontinued people, codes and
// items, wrong signs, totals that do not add up, issued stock that does not
// match). Post appends, in one list: per document the sale (an inner AR
// batch document when on account, else cash-sale GL lines), per line the
// cost of sale, issue totals, job-costing rows and the credit-note stock
// return, the wage cost of bookings, the commission date, the customer's
// work in progress and the posted flag; then the inner AR and GL batches;
// last the item activity rows, which carry the GL batch number as a bound
// value. A customer without a balance row gets one in the same list.
// LineTax and NetAmount are the tax and the net amount of a line.

#include "zarn/db/Params.h"
#include "zarn/posting/ARInvPostingObjs.h"

#include <QDate>
#include <QList>
#include <QSet>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zarn::posting {

class TCustomOEInvBatch;
class TOEInvoice;
class TOEDetail;

// The keys of the documents a posting run takes, in the order chosen.
class TOEDocList {
public:
    struct TOEDoc {
        QString Type, Number;
    };
    void Add(const QString &type, const QString &number) { docs_.append({type, number}); }
    void Clear() { docs_.clear(); }
    int Count() const { return int(docs_.size()); }
    const TOEDoc &Doc(int index) const { return docs_.at(index); }

private:
    QList<TOEDoc> docs_;
};

// The documents of a run, a block at a time: each kind of row is read or
// checked in one statement per block, not one per document.
constexpr int OEDocumentBlock = 500;

// Runs `read` once per block of the documents, each block well inside what
// either backend binds in one statement: `where` follows the number column
// ("IN (...) AND %1 IN (...)", its %1 the type column to name) and `params`
// binds it. It chooses every number with every type of the block, so a
// reader keys what it reads by type and number.
void ForOEDocumentBlocks(const TOEDocList &docs,
                         const std::function<void(const QString &where, const db::Params &params)> &read);

// One IssuedStock row of a line.
struct TIssuedStockLine {
    QString Item;
    Money Qty, UnitCost, UnitBuff;
    QDate Date;
    int ItemLoc = 0;
    TOEDetail *Line = nullptr;
};

// One installer booking of the document.
struct TSDBooking {
    QString VendID;
    QDate BegDate, EndDate;
    int StartTime = 0, FinishTime = 0; // minutes of the day
    // (FinishTime - StartTime) / 60 per day, times the days booked.
    Money Hours() const;
};

class TSDBookingList {
public:
    TSDBooking &Add()
    {
        items_.append(TSDBooking{});
        return items_.last();
    }
    int Count() const { return int(items_.size()); }
    const TSDBooking &Item(int index) const { return items_.at(index); }

private:
    QList<TSDBooking> items_;
};

class TOEDetail : public TBatchDetSubLine {
public:
    explicit TOEDetail(TOEInvoice *doc);

    const QString &Item() const { return item_; }
    int ItemLoc() const { return itemLoc_; }
    Money QtyShip() const { return qtyShip_; }
    Money Price() const { return price_; }
    Money Extend() const { return extend_; }
    Money Cost() const { return cost_; }
    Money SalesCost() const { return salesCost_; }
    const QString &Taxable() const { return taxable_; }
    int RecordNo() const { return recordNo_; }
    const QString &Desc() const { return desc_; }
    const QString &POStatus() const { return poStatus_; }
    Money Rounding() const { return rounding_; }
    int ListOrder() const { return listOrder_; }
    const QString &ParentVend() const { return parentVend_; }

    void SetItem(const QString &v) { item_ = v; Changed(); }
    void SetItemLoc(int v) { itemLoc_ = v; Changed(); }
    // These four keep the document's tax lines right.
    void SetQtyShip(Money v);
    void SetPrice(Money v);
    void SetRounding(Money v);
    void SetTaxable(const QString &v);
    void SetExtend(Money v) { extend_ = v; Changed(); }
    void SetCost(Money v) { cost_ = v; Changed(); }
    void SetSalesCost(Money v) { salesCost_ = v; Changed(); }
    void SetRecordNo(int v) { recordNo_ = v; Changed(); }
    void SetDesc(const QString &v) { desc_ = v; Changed(); }
    void SetPOStatus(const QString &v) { poStatus_ = v; Changed(); }
    void SetListOrder(int v) { listOrder_ = v; Changed(); }
    void SetParentVend(const QString &v) { parentVend_ = v; Changed(); }

    TIssuedStockLine &AddIssuedStock();
    const QList<TIssuedStockLine> &IssuedStock() const { return issued_; }

    TOEInvoice *Document() const;
    // The GST of the line, to four decimals; 0 without a tax code.
    Money LineTax() const;
    // The line's amount before tax, to two decimals.
    Money NetAmount() const;
    // With Quiet, answers false at the first refusal; else raises it.
    bool VerifyLine(bool quiet);

private:
    void taxChange(int sign);
    void verifyLine();
    void verifyAccounts(int kind, const TItemInfo &info);

    QString item_;
    int itemLoc_ = 0;
    Money qtyShip_, price_, extend_, cost_, salesCost_;
    QString taxable_;
    int recordNo_ = 0;
    QString desc_, poStatus_;
    Money rounding_;
    int listOrder_ = 0;
    QString parentVend_;
    QList<TIssuedStockLine> issued_;
};

class TOEInvoice : public TBatchDetLineWList {
public:
    explicit TOEInvoice(TCustomOEInvBatch *batch);
    ~TOEInvoice() override;

    QString ID, Type, Number, SalesMan;
    QDate Date;
    Money Cost, SalesCost, SalesComis;
    bool OnAccount = false, Printed = false, Closed = false, Complete = false, TaxIncl = false, Internal = false,
         StockTrans = false;
    QString Terms, JobNo, Entity, CostCenter;

    Money SubTotal() const { return subTotal_; }
    Money SalesTax() const { return salesTax_; }
    Money FedTax() const { return fedTax_; }
    // Each moves the difference into the batch total.
    void SetSubTotal(Money v);
    void SetSalesTax(Money v);
    void SetFedTax(Money v);

    TOEDetail *Detail(int index) const { return static_cast<TOEDetail *>(SubLine(index)); }
    TOEDetail *AddDetail() { return static_cast<TOEDetail *>(AddSubLine()); }
    // One per tax code: the sum of the line taxes of that code.
    TTaxLines &TaxLines() { return taxLines_; }
    TSDBookingList &Bookings() { return bookings_; }
    TSDBooking &AddBooking() { return bookings_.Add(); }

    TCustomOEInvBatch *OEBatch() const;
    bool VerifyInvoice(bool quiet);
    bool CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const override;

protected:
    std::unique_ptr<TBatchDetSubLine> SubLineClass() override;

private:
    void verifyInvoice();
    void moved(Money delta);
    Money subTotal_, salesTax_, fedTax_;
    TTaxLines taxLines_;
    TSDBookingList bookings_;
};

class TCustomOEInvBatch : public TCustomBatchWithGL {
public:
    TCustomOEInvBatch();
    ~TCustomOEInvBatch() override;

    TOEInvoice *Invoice(int index) const { return static_cast<TOEInvoice *>(Line(index)); }
    TOEInvoice *AddInvoice() { return static_cast<TOEInvoice *>(AddLine()); }
    // The receivables batch of the documents sold on account, made on first
    // use with its own batch number.
    TCustomARBatch &ARBatch();
    bool HasARBatch() const { return bool(arBatch_); }
    // Drops every document that fails its checks.
    void RemoveUnpostable();
    // Marks the batch loaded; the database loader fills it first.
    virtual void LoadDocuments(const TOEDocList &docs);

    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;

    // The run's look-ups of codes that do not change while a batch posts,
    // each asked of the data access once per code: null or false when the
    // code is unknown (or there is no data access).
    const TItemInfo *ItemInfo(const QString &item);
    bool GSTRate(const QString &code, Money &rate);
    const TSalesPersonInfo *SalesPersonInfo(const QString &salesMan);
    const TVendorInfo *VendorInfo(const QString &vendor);
    // A yes/no look-up (`what` names it: cost centre, terms, job ...).
    bool CodeKnown(const char *what, const QString &code, const std::function<bool(TdmCustomDataAccess &)> &ask);
    // An invoice before a credit note is exchanged only when its type and
    // its number are both the greater.
    bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const override;

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;
    virtual std::unique_ptr<TCustomARBatch> CreateARBatch() = 0;
    // Which of the batch's documents are still on file and which have their
    // commission row, read for one verification of every document at once
    // (keys as DocumentKey gives them); none: each is asked of the data
    // access as it is verified.
    struct TDocumentFacts {
        QSet<QString> OnFile, WithCommission;
    };
    virtual std::optional<TDocumentFacts> ReadDocumentFacts() { return std::nullopt; }

public:
    static QString DocumentKey(const QString &type, const QString &number);

private:
    friend class TOEInvoice;
    void moved(Money delta) { AddToTotal(delta); }
    void postDocument(sqlstatements::TSQLLines &lines, sqlstatements::TSQLLines &activity, TOEInvoice &doc, int position);
    void postReceivables(TOEInvoice &doc);
    void postCashSale(sqlstatements::TSQLLines &lines, TOEInvoice &doc);
    void postLine(sqlstatements::TSQLLines &lines, sqlstatements::TSQLLines &activity, TOEInvoice &doc, TOEDetail &line);
    void postBookings(sqlstatements::TSQLLines &lines, TOEInvoice &doc);
    // Whether the document makes a receivables document (on account with a
    // line of some net amount).
    bool makesReceivable(const TOEInvoice &doc) const;
    QString nextReference();
    // Verifies each document with the facts read for all of them.
    template <typename Each>
    void withDocumentFacts(const Each &each);
    TGLBatchLine *addGL(const TOEInvoice &doc, const QString &desc, std::unique_ptr<TAccount> account, Money amount,
                        bool debit);
    std::unique_ptr<TAccount> ruleAccount(const TOEInvoice &doc, const QString &code) const;
    std::unique_ptr<TAccount> fixedAccount(const TOEInvoice &doc, const QString &code) const;
    QString costCode(const TOEInvoice &doc, const QString &entity) const;

    std::unique_ptr<TCustomARBatch> arBatch_;
    std::map<QString, std::optional<TItemInfo>> itemInfos_;
    std::map<QString, std::optional<Money>> gstRates_;
    std::map<QString, std::optional<TSalesPersonInfo>> salesPeople_;
    std::map<QString, std::optional<TVendorInfo>> vendors_;
    std::map<QString, bool> known_;
    std::optional<TDocumentFacts> facts_;
    // The run's customers and terms as posting asks them, and the
    // receivables references taken as one block.
    std::map<QString, std::optional<TCustomerInfo>> customers_;
    std::map<QString, std::optional<std::pair<qint16, qint16>>> termsModes_;
    TARUnappliedByDocument deposits_; // the cash sales' deposits, for one Post
    std::map<QString, std::optional<QString>> jobDescs_;
    std::deque<QString> references_;
    // Each customer's work in progress taken off by the documents, in the
    // order the customers come.
    std::vector<std::pair<QString, Money>> wipMoves_;
    std::map<QString, size_t> wipAt_;
};

// The batch on the database: loads documents by key; its AR and GL batches
// work on the same connection.
class TADSOEInvBatch : public TCustomOEInvBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    const db::ConnectionPtr &Connection() const { return con_; }
    // Documents not found are skipped.
    void LoadDocuments(const TOEDocList &docs) override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;
    std::unique_ptr<TCustomARBatch> CreateARBatch() override;
    std::optional<TDocumentFacts> ReadDocumentFacts() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
