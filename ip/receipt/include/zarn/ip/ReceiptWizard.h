#pragma once
// The receipt wizard's engine, without a widget: the data module that shares
// one purchase order between the stages (TWizardDM), the stage data objects,
// the loaders that fill the stage-two objects from the database, the check
// that a purchase order may be received in the chosen mode, the postings
// (one roll made or reused per group of order lines) and the run loop.
//
// The run loop shows one stage after the other through the makers its data
// module is given by stage number (SetStageMaker; the program gives the real
// forms, tests script their stages so). The makers belong to the one data
// module, so that one run leaves nothing behind for the next. A stage without
// a maker is not reachable: stage one offers only the type choices whose
// stage two is there (ChoiceAvailable).
//
// One purchase order, one workstation: leaving stage one with Next puts the
// order's IP row into edit through TdmSys::EditRecord, and the row stays held
// until the wizard leaves that order (back at stage one, Run Again, Done,
// Cancel or an error). A row another workstation holds refuses Next with
// "Record locked by ..." and stage one shows again.
//
// Quantities and amounts are fixed-point with four decimals (db::Money);
// item keys and document numbers are kept as stored (right-justified).

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QString>
#include <QStringList>
#include <QList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zarn::ip {

using db::Money;

enum TWizardResult : quint8 { wrNext = 0, wrBack = 1, wrCancel = 2, wrDone = 3, wrRunAgain = 4 };

// What to do with a quantity that arrived other than ordered.
enum TDiffAction : quint8 {
    daNone = 0,
    daKeepOnOrder = 1,
    daCancelKeepCost = 2,
    daCancelChangeCost = 3,
    daExtraStockKeepCost = 4,
    daExtraStockChangeCost = 5,
    daNotArrived = 6,
    daExtraInvoiceKeepCost = 7,
    daExtraInvoiceChangeCost = 8,
};
// "Keep on Order" ... "Add Extra to Invoice (Change Unit Cost)"; empty for 0
// and any other code.
QString DiffActionText(int code);
// The code of an action text; 0 when it names none.
int DiffActionOfText(const QString &text);

// Stage-one type choices (the index of rgType).
enum TReceiptChoice : int {
    rcAny = 0,
    rcStock = 1,
    rcMulti = 2,
    rcCustomer = 3,
    rcStockBackOrder = 4,
    rcMultiBackOrder = 5,
    rcCustomerBackOrder = 6,
};

class TWizardData {
public:
    virtual ~TWizardData() = default;
    virtual void Clear() = 0;
};

class TWizardStageOne : public TWizardData {
public:
    TWizardStageOne() { TWizardStageOne::Clear(); }
    void Clear() override;

    bool BackOrder = false;
    QString OEDocType, OEDocNo, PONumber, CustID;
    int TypeChoice = rcCustomer;
    quint8 POKind = 0; // 0 stock, 1 customer ("P"), 2 multi ("M")
    bool RMA = false;
};

class TWizardStageTwoStock : public TWizardData {
public:
    struct TIPDetRoll {
        QString Roll, DyeBatch;
        Money Qty, RealQty, BuffCost;
        QString BinLoc, Entity;
        int ItemLoc = 0;
        Money TrueCost;
        QString SampleClass, SampleCat;
    };
    struct TIPLine {
        std::vector<std::unique_ptr<TIPDetRoll>> Rolls;
        qint64 IPDetID = 0;
        Money RealQty;
        QString Desc, Item;
        bool DiffArrived = false;
        Money DiffQty;
        quint8 DiffAction = daNone;
        QString Docket;
        bool AssignToItem = false;
        QString AssignItem;
        Money Cost;
        double Factor = 0;
        Money BuffCost, Extend;
        QString UofMSales, UofMOrders;
        Money TrueCost;
        bool ToSample = false;

        int AddRoll();
        int RollCount() const { return int(Rolls.size()); }
        TIPDetRoll &Roll(int i) const { return *Rolls.at(size_t(i)); }
    };

    TWizardStageTwoStock() { TWizardStageTwoStock::Clear(); }
    void Clear() override;
    int AddLine();
    int LineCount() const { return int(Lines.size()); }
    TIPLine &Line(int i) const { return *Lines.at(size_t(i)); }

    bool BackOrder = false;
    QString PONumber, Vendor;
    std::vector<std::unique_ptr<TIPLine>> Lines;
};

class TWizardStageTwoCust : public TWizardData {
public:
    struct TCutLine {
        qint64 IPDetID = 0;
        Money QtyOrder, QtySale;
        double Factor = 0;
        QString Description;
        bool DiffArrived = false;
        Money DiffQty;
        quint8 DiffReason = daNone;
        double CutID = 0;
    };
    struct TOELine {
        std::vector<std::unique_ptr<TCutLine>> Cuts;
        QString Number, Type;
        double RecordNo = 0;
        QString Item, Desc;
        Money Qty, Price, Cost, OrigCost, BuffCost;
        bool Arrived = true;
        QString DyeBatch, Docket, Roll, BinLoc, Entity;
        int ItemLoc = 0;
        bool AssignToItem = false;
        QString AssignItem, TaxCode, CostCenter;
        bool UseSeperateRoll = false;

        int AddCut();
        int CutCount() const { return int(Cuts.size()); }
        TCutLine &Cut(int i) const { return *Cuts.at(size_t(i)); }
    };
    struct TPosting {
        QString Item, Desc; // upper case
        Money Cost, BuffCost;
        QString TaxCode;
        bool Separate = false;
        const TOELine *Line = nullptr; // the line it was made for
        // Filled by the receipt.
        bool Created = false;
        QString NewItem, InvAcct, Entity;
        QList<int> Locations;
        // The review's roll name ("Roll No # 1", or the item); empty until named.
        QString RollName;

        void AddLocation(int itemLoc);
        bool HasLocation(int itemLoc) const { return Locations.contains(itemLoc); }
    };

    TWizardStageTwoCust() { TWizardStageTwoCust::Clear(); }
    void Clear() override;
    int AddLine();
    int LineCount() const { return int(Lines.size()); }
    TOELine &Line(int i) const { return *Lines.at(size_t(i)); }
    int PostingCount() const { return int(Postings.size()); }
    TPosting &Posting(int i) const { return *Postings.at(size_t(i)); }

    // One posting per group of lines that share a roll, in line order.
    void BuildPostings();
    // The posting of `line`; null when none serves it.
    TPosting *FindPosting(const TOELine &line) const;

    bool BackOrder = false;
    QString PONumber;
    bool Multi = false, RMA = false;
    QString Vendor;
    std::vector<std::unique_ptr<TOELine>> Lines;
    std::vector<std::unique_ptr<TPosting>> Postings;
};

// One stage as the run loop sees it: filled from its data, shown, and its
// result read. TWizardForm is the widget kind; tests script their own.
class TWizardStage {
public:
    virtual ~TWizardStage() = default;
    virtual void LoadStage() {}
    // Shows the stage modally and answers its result (wrCancel when closed
    // by its frame).
    virtual TWizardResult Execute() = 0;
};

class TWizardDM;
using TWizardStageMaker = std::function<std::unique_ptr<TWizardStage>(TWizardDM &, TWizardData &)>;

// Stage numbers of the run loop: 0 stage one, 1 stock stage two, 2 customer
// stage two, 3 multi stage two, 4 the review, 5 the receipt.
enum TWizardStageNo : int { wsSelect = 0, wsStock = 1, wsCustomer = 2, wsMulti = 3, wsReview = 4, wsReceipt = 5 };

class TWizardDM {
public:
    explicit TWizardDM(TdmSys &sys);
    ~TWizardDM();
    TWizardDM(const TWizardDM &) = delete;
    TWizardDM &operator=(const TWizardDM &) = delete;

    TdmSys &Sys() const { return sys_; }
    db::Connection &MainCon() const { return *sys_.MainCon(); }

    // Runs the stages until one answers wrCancel or wrDone. Errors of the
    // loaders and stages leave it (the held order is let go first).
    void Run();
    // The maker of a stage of this data module's run.
    void SetStageMaker(int stage, TWizardStageMaker maker);
    bool HasStage(int stage) const;
    // Whether stage-one choice `choice` can go on: its stage two is there
    // ("Any" needs all three).
    bool ChoiceAvailable(int choice) const;
    // The stage the loop shows now (for stages that want to know).
    int CurrentStage() const { return stage_; }

    // False when no IP row has the number; else its kind and back-order mark.
    bool GetPOKind(const QString &poNumber, quint8 &kind, bool &backOrder);
    // The item type of an item key; 255 when it does not exist. The last key
    // and its answer are remembered.
    quint8 ItemTypeOf(const QString &item);

    void LoadStockLines();
    void LoadCustomerLines();
    void ReloadCustomerLines();

    // Holds the IP row of `poNumber` (EditRecord); an order already held is
    // let go first. Raises the lock-owner message when another holds it.
    void HoldPO(const QString &poNumber);
    void ReleasePO();
    // The number of the order held; empty when none.
    QString HeldPO() const;

    TWizardStageOne StageOne;
    TWizardStageTwoStock StageTwoStock;
    // The order as the stock stage two was loaded from it (TReceiptRun's
    // OrderState): the receipt confirms it inside its unit of work.
    QString LoadedOrderState;
    TWizardStageTwoCust StageTwoCust;

private:
    std::unique_ptr<TWizardStage> makeStage(int stage, TWizardData &data);
    TWizardData &dataOf(int stage);

    TdmSys &sys_;
    std::unique_ptr<db::Table> tblIP_; // the held order's row
    std::map<int, TWizardStageMaker> makers_;
    int stage_ = wsSelect;
    QString lastItem_;
    quint8 lastItemType_ = 255;
    bool haveLastItem_ = false;
};

// Raises the first reason, in a fixed order, why the purchase order cannot
// be received in the chosen mode; returns when it can.
void ValidateReceiptPO(TWizardDM &dm, const QString &poNumber, bool customerKind, bool anyKind, bool multiKind,
                       bool backOrder);
// The stage-one choice's flags, as stage one passes them.
void ValidateReceiptPOForChoice(TWizardDM &dm, const QString &poNumber, int choice, bool backOrderEntry);

// The review's lines of what the receipt is about to do (blank lines and the
// separator included). Raises "Internal Error." for an arrived order line
// that no posting serves.
// Each line with the message it was made from (0 for a blank line, the
// separator and a roll name).
struct TReviewLine {
    int number = 0;
    QString text;
};
QList<TReviewLine> ReviewLines(TWizardDM &dm, const TWizardStageTwoStock &data);
// The customer form rebuilds the postings first; `buildPostings` false
// takes them as they are.
QList<TReviewLine> ReviewLines(TWizardDM &dm, TWizardStageTwoCust &data, bool buildPostings = true);
inline const QString kReviewSeparator = QStringLiteral("-------------------------------------");

} // namespace zarn::ip
