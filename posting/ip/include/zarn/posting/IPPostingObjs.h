#pragma once
// The inventory postings: purchase orders (TCustomIPPOBatch), quantity
// adjustment batches (TCustomIPAdjustBatch), value adjustments
// (TCustomIPValueAdjustBatch), the stock wastage of an invoice
// (TCustomIPStockWastageBatch) and the roll change of a posted invoice line
// (TCustomADChangeRoll, which books its stock movement through an inner
// adjustment batch). The TAds... classes load them from the database.
//
// Contract: as every posting object, nothing here writes; Post appends the
// statements in execution order. Quantities and amounts are bound with four
// decimals. Every statement that decides on stock read before the unit
// (a layer's quantity, an item's on-hand quantity, an order's or a line's
// state) carries that reading as its condition and is checked: when another
// program changed it meanwhile the statement changes no row and the whole
// unit rolls back. Each run first claims what it posts (the purchase order
// still unposted, the stored batch still there, the pending value lines
// still pending, the invoice's wastage not yet returned), so that of two
// programs posting the same thing one posts and the other is told why.
// Items, tax rates and accounts are read once per run of equal keys.

#include "zarn/posting/GLPostingObjs.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <map>
#include <optional>
#include <vector>

namespace zarn::posting {

// The run's look-ups of codes that do not change while a batch posts.
class TIPLookups {
public:
    explicit TIPLookups(const TCustomBatch &batch) : batch_(batch) {}
    const TItemInfo *ItemInfo(const QString &item);
    int ItemType(const QString &item); // -1 when not found
    bool GSTRate(const QString &code, Money &rate);
    // Found, header, inventory account.
    struct AcctState {
        bool found = false, header = false, inventory = false;
    };
    const AcctState &Account(const QString &code);
    void Clear();

private:
    const TCustomBatch &batch_;
    std::map<QString, std::optional<TItemInfo>> items_;
    std::map<QString, std::optional<Money>> rates_;
    std::map<QString, AcctState> accounts_;
};

// Exact product of two four-decimal amounts, rounded half away from zero to
// four decimals.
Money MulMoney(Money a, Money b);

// ---- purchase orders ------------------------------------------------------------------

class TIPLine;
class TCustomIPPOBatch;

class TIPDetLine : public TBatchDetSubLine {
public:
    using TBatchDetSubLine::TBatchDetSubLine;
    QString Item;
    int ItemType = -1;
    Money Qty, Cost, Extend, Factor, FedTax;
    QString Taxable, PONumber, POType;
    int RecID = 0;
    void SetItem(const QString &item);
    Money LineTax();
    void Verify() override;
    TIPLine *PO() const;
};

class TIPDetExtraLine : public TBatchDetSubLine {
public:
    explicit TIPDetExtraLine(TBatchDetLine *line);
    QString Descript;
    Money Cost;
    QString Taxable;
    int RecID = 0;
    TAccount Account;
    Money ExtraTax();
    void Verify() override;
    TIPLine *PO() const;
};

class TIPLine : public TBatchDetLineWList {
public:
    using TBatchDetLineWList::TBatchDetLineWList;
    QString ID, Type, Number, PONumber, POType;
    Money Cost() const { return cost_; }
    Money FedTax() const { return fedTax_; }
    void SetCost(Money v);
    void SetFedTax(Money v);
    TIPDetLine *Detail(int i) const { return static_cast<TIPDetLine *>(SubLine(i)); }
    TIPDetLine *AddDetail() { return static_cast<TIPDetLine *>(AddSubLine()); }
    TIPDetExtraLine *AddExtra();
    int ExtraCount() const { return int(extras_.size()); }
    TIPDetExtraLine *Extra(int i) const { return extras_.at(size_t(i)).get(); }
    void ClearSubLines() override;
    void Verify() override;
    TCustomIPPOBatch *POBatch() const;

protected:
    std::unique_ptr<TBatchDetSubLine> SubLineClass() override;

private:
    void verifyOrderLines(const QString &number, const QString &type);
    Money cost_, fedTax_;
    std::vector<std::unique_ptr<TIPDetExtraLine>> extras_;
};

class TCustomIPPOBatch : public TCustomBatchWList {
public:
    TCustomIPPOBatch() : lookups_(*this) {}
    TIPLine *PO(int i) const { return static_cast<TIPLine *>(Line(i)); }
    TIPLine *AddPO() { return static_cast<TIPLine *>(AddLine()); }
    virtual void LoadPOs(const QStringList &list);
    void Post(sqlstatements::TSQLLines &lines) override;
    TIPLookups &Lookups() { return lookups_; }
    void Clear() override;
    void StatusText(const QString &text) const { Status(text); }

protected:
    friend class TIPLine;
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;
    void Moved(Money delta) { AddToTotal(delta); }

private:
    void completeStages(sqlstatements::TSQLLines &lines, const QString &number, const QString &type, const QString &po);
    TIPLookups lookups_;
};

class TAdsIPPOBatch : public TCustomIPPOBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void LoadPOs(const QStringList &list) override;

private:
    db::ConnectionPtr con_;
};

// ---- quantity adjustments -------------------------------------------------------------

class TCustomIPAdjustBatch;

class TIPAdjustLine : public TBatchDetLine {
public:
    explicit TIPAdjustLine(TCustomBatch *batch);
    const QString &Item() const { return item_; }
    void SetItem(const QString &item);
    int ItemType = -1;
    Money ItemUnitCost;
    int ItemLoc = 0;
    QDate Date;
    Money Qty;
    QString TransCode, Desc;
    TAccount Account;
    QString UserName;
    int ListOrder = 0;
    int StockKey = 0;
    void Verify() override;
    TCustomIPAdjustBatch *AdjustBatch() const;

private:
    QString item_;
};

// One cost layer as the batch leaves it, line by line.
class TItemCostChanges : public TItemCostLine {
public:
    bool IsNew = false;
    Money Remaining;
    TIPAdjustLine *Line = nullptr;
    void SetQty(Money v) override
    {
        Qty = v;
        Remaining = v;
    }
};

class TCustomIPAdjustBatch : public TCustomBatchWithGL {
public:
    TCustomIPAdjustBatch() : lookups_(*this) {}
    TIPAdjustLine *AdjustLine(int i) const { return static_cast<TIPAdjustLine *>(Line(i)); }
    TIPAdjustLine *AddAdjustLine() { return static_cast<TIPAdjustLine *>(AddLine()); }
    Money ItemQty(const QString &item) const;
    Money ItemLocQty(const QString &item, int itemLoc) const;
    Money LayerQty(int stockKey) const;
    bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const override;
    void Post(sqlstatements::TSQLLines &lines) override;
    void Clear() override;
    void ResetVerify() override;
    TIPLookups &Lookups() { return lookups_; }
    bool MultiLoc();
    // The stock of the item (ItemLoc -1) or of its location as this
    // verification first read it: a batch checks many lines of one item.
    // Outside a verification it is read afresh.
    Money OnHandAsVerified(const QString &item, int itemLoc = -1);

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    using Layers = std::vector<std::unique_ptr<TItemCostChanges>>;
    void stockUpdate(sqlstatements::TSQLLines &lines, TIPAdjustLine &line);
    void stockUpdates(sqlstatements::TSQLLines &lines);
    void costLayers(sqlstatements::TSQLLines &lines, TIPAdjustLine &line);
    void take(sqlstatements::TSQLLines &lines, TIPAdjustLine &line, Layers &list, size_t at, Money &toTake);
    void activity(sqlstatements::TSQLLines &lines, const TIPAdjustLine &line, Money qty, Money cost);
    void glPair(const TIPAdjustLine &line, Money cost, Money qty);
    void insertSorted(Layers &list, std::unique_ptr<TItemCostChanges> layer);
    struct Sums {
        std::map<QString, Money> item;
        std::map<std::pair<QString, int>, Money> itemLoc;
        std::map<int, Money> layer;
    };
    const Sums &sums() const;
    mutable std::unique_ptr<Sums> sums_;
    mutable int sumsLines_ = -1;
    std::map<QString, Layers> layers_;
    std::vector<QString> keyOrder_;
    // The stock a run moves of one item (ItemLoc -1) or one item's location,
    // in the order first met: the lowest and highest the running change
    // reaches line by line, its sum, and the last line.
    struct StockMove {
        QString item;
        int itemLoc = -1, itemType = -1;
        Money sum, low, high, lastQty;
        QDate lastDate;
    };
    std::vector<StockMove> moves_;
    std::map<std::pair<QString, int>, size_t> moveIndex_;
    std::map<std::pair<QString, int>, Money> *onHandAsked_ = nullptr; // while a verification runs
    TIPLookups lookups_;
    std::optional<bool> multiLoc_;
    bool anyGL_ = false;
};

class TAdsIPAdjustBatch : public TCustomIPAdjustBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

// ---- value adjustments ----------------------------------------------------------------

class TCustomIPValueAdjustBatch;

class TIPValueAdjustLine : public TBatchDetLine {
public:
    explicit TIPValueAdjustLine(TCustomBatch *batch);
    const QString &Item() const { return item_; }
    void SetItem(const QString &item);
    int ItemType = -1;
    int ItemLoc = 0;
    QDate Date;
    Money Cost, BuffCost, Qty;
    bool MakeNew = false, ToShortEnd = false, ZeroAdj = false;
    QString NewItem;
    int NewItemLoc = 0;
    int StockKey = 0;
    QString TransCode, Desc;
    TAccount Account;
    QString UserName;
    qint64 RecNo = 0; // the row it was loaded from
    void Verify() override;
    TCustomIPValueAdjustBatch *ValueBatch() const;

private:
    QString item_;
};

class TCustomIPValueAdjustBatch : public TCustomBatchWithGL {
public:
    TCustomIPValueAdjustBatch() : lookups_(*this) {}
    TIPValueAdjustLine *ValueLine(int i) const { return static_cast<TIPValueAdjustLine *>(Line(i)); }
    TIPValueAdjustLine *AddValueLine() { return static_cast<TIPValueAdjustLine *>(AddLine()); }
    Money ItemQty(const QString &item) const;
    Money ItemLocQty(const QString &item, int itemLoc) const;
    void Post(sqlstatements::TSQLLines &lines) override;
    TIPLookups &Lookups() { return lookups_; }
    void Clear() override;
    // The inner GL batch's number, known once Post has begun.
    const QString &GLNumber() const { return glNumber_; }

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    void makeItem(sqlstatements::TSQLLines &lines, TIPValueAdjustLine &line, int kind);
    void moveStock(sqlstatements::TSQLLines &lines, TIPValueAdjustLine &line);
    void costChange(sqlstatements::TSQLLines &lines, TIPValueAdjustLine &line, const QString &x);
    void splitActivity(sqlstatements::TSQLLines &lines, TIPValueAdjustLine &line);
    void glPair(TIPValueAdjustLine &line);
    TIPLookups lookups_;
    QString glNumber_;
};

class TAdsIPValueAdjustBatch : public TCustomIPValueAdjustBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

protected:
    std::unique_ptr<TCustomGLBatch> CreateGLBatch() override;

private:
    db::ConnectionPtr con_;
};

// ---- stock wastage --------------------------------------------------------------------

class TCustomIPStockWastageBatch;

class TStockWastageLine : public TBatchDetLine {
public:
    using TBatchDetLine::TBatchDetLine;
    const QString &Item() const { return item_; }
    void SetItem(const QString &item);
    int ItemType = -1;
    int ItemLoc = 0;
    Money QtyShip, Cost, SalesCost;
    Money ActualTaken, ActualReturned;
    bool TakenMissing = true, ReturnedMissing = true;
    QString Desc;
    Money Wastage() const;
    void Verify() override;
    TCustomIPStockWastageBatch *WastageBatch() const;

private:
    QString item_;
};

struct TNewOEDetLine {
    Money Cost, Qty, SalesCost;
    int ItemLoc = 0;
    QString Item, Desc;
};

class TCustomIPStockWastageBatch : public TCustomBatchWList {
public:
    TCustomIPStockWastageBatch() : lookups_(*this) {}
    QString OENumber, OEType;
    QString ActivityBatch;
    QDate ActivityDate;
    TStockWastageLine *WasteLine(int i) const { return static_cast<TStockWastageLine *>(Line(i)); }
    TStockWastageLine *AddWasteLine() { return static_cast<TStockWastageLine *>(AddLine()); }
    Money ItemWastage(const QString &item) const;
    Money ItemLocWastage(const QString &item, int itemLoc) const;
    void Post(sqlstatements::TSQLLines &lines) override;
    TIPLookups &Lookups() { return lookups_; }
    // The costing-only invoice's number, once Post has made one.
    const QString &CostingInvoice() const { return costingInvoice_; }

protected:
    bool DoVerify() override;
    std::unique_ptr<TBatchDetLine> LineClass() override;

private:
    void stockUpdate(sqlstatements::TSQLLines &lines, const TStockWastageLine &line);
    void costHandling(sqlstatements::TSQLLines &lines, const TStockWastageLine &line, std::vector<TNewOEDetLine> &costing);
    TIPLookups lookups_;
    std::map<QString, std::vector<std::unique_ptr<TItemCostChanges>>> layers_;
    QString costingInvoice_;
};

class TAdsIPStockWastageBatch : public TCustomIPStockWastageBatch {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }
    void Load() override;

private:
    db::ConnectionPtr con_;
};

// ---- roll change on a posted invoice --------------------------------------------------

class TCustomADChangeRoll : public TCustomBatch {
public:
    TCustomADChangeRoll() { SetDescription(QStringLiteral("Change Posted Invoice Roll")); }
    QString OENumber, OEType, NewItem;
    int RecordNo = 0, ItemLoc = 0;
    Money NewQty;
    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;
    TCustomIPAdjustBatch &AdjustBatch();
    bool HasAdjustBatch() const { return bool(adjust_); }

protected:
    bool DoVerify() override;
    virtual std::unique_ptr<TCustomIPAdjustBatch> CreateAdjustBatch() = 0;

private:
    void adjustmentLines(const TOEDetLineComplete &old, const TItemInfo &oldInfo);
    void headerTotals(sqlstatements::TSQLLines &lines, const TOEDetLineComplete &old, const TItemInfo &oldInfo,
                      const TItemInfo &newInfo);
    void newCut(sqlstatements::TSQLLines &lines, const TItemInfo &newInfo, int parentRec, Money qty);
    std::unique_ptr<TCustomIPAdjustBatch> adjust_;
};

class TAdsADChangeRoll : public TCustomADChangeRoll {
public:
    void SetConnection(db::ConnectionPtr con) { con_ = std::move(con); }

protected:
    std::unique_ptr<TCustomIPAdjustBatch> CreateAdjustBatch() override;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::posting
