#pragma once
// The data module of one order document (quote, order, invoice, credit note,
// quote group or member quote): the header table, its lines with their kit
// components, cuts and notes, the reference tables they look up, and the
// rules that fire when a field or a row changes: new documents and header
// rules, line pricing and costing, document totals and margins, and the
// entry rules of quantities, prices, cuts, kit components, notes and areas.
//
// The module holds no widget. It sees its editor only through
// INewInvEditor and the program's main window only through INewInvMainWindow;
// tests, the demo data and the benchmarks use the headless ones below.
//
// Everything runs on the program connection (TdmSys::MainCon) except the
// module's own short transactions, which use a clone of it (dbTrans). The
// header is saved with SaveHeader as one unit of work: the header row, the
// customer's work in progress, the job status row and the member quotes'
// status commit together or not at all.

#include "zarn/common/DocTypes.h"
#include "zarn/db/KeyLookup.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/orders/DocumentTotals.h"
#include "zarn/orders/KeptFields.h"
#include "zarn/orders/ProgramMainWindow.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QWidget>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

class TdmCommCalcBase;
using db::Money;

// What the data module reads of and tells its document editor.
class INewInvEditor {
public:
    virtual ~INewInvEditor() = default;
    // The kind the editor works on (FDocType).
    virtual TDocType DocType() const = 0;
    // Item index and text of the ship-to list: 0 blank, 1 the billing
    // address, 2 and more the customer's delivery addresses by description.
    virtual int ShipToChoiceIndex() const = 0;
    virtual QString ShipToChoiceText() const = 0;
    // The editor has chosen the line's stock location already (FItemLocChosen).
    virtual bool ItemLocChosen() const = 0;
    // The customer's document tree must be rebuilt (FReloadTree).
    virtual void SetReloadTree(bool reload) = 0;
    // The label under the cut list (lblTotCutQuantity).
    virtual void SetCutTotalText(const QString &text) = 0;
    virtual QString CutTotalText() const = 0;
    // Puts the line grid's (or cut grid's) current column on a field.
    virtual void FocusLineColumn(const QString &field) = 0;
    virtual void FocusCutColumn(const QString &field) = 0;
    // The critical-path tree: the title its root shows (the template's
    // description), and new texts for the root and for a stage's node.
    virtual QString CPTitle() const { return {}; }
    virtual void SetCPRootText(const QString &) {}
    virtual void SetCPNodeText(int /*stageID*/, const QString &) {}
};


// An editor without a window.
class THeadlessEditor : public INewInvEditor {
public:
    TDocType docType = dtQuote;
    int shipToIndex = 0;
    QString shipToText;
    bool itemLocChosen = false;
    bool reloadTree = false;
    QString cutTotalText;
    QString focusedLineColumn, focusedCutColumn;

    TDocType DocType() const override { return docType; }
    int ShipToChoiceIndex() const override { return shipToIndex; }
    QString ShipToChoiceText() const override { return shipToText; }
    bool ItemLocChosen() const override { return itemLocChosen; }
    void SetReloadTree(bool reload) override { reloadTree = reload; }
    void SetCutTotalText(const QString &text) override { cutTotalText = text; }
    QString CutTotalText() const override { return cutTotalText; }
    void FocusLineColumn(const QString &field) override { focusedLineColumn = field; }
    void FocusCutColumn(const QString &field) override { focusedCutColumn = field; }
    QString cpTitle, cpRootText;
    QMap<int, QString> cpNodeTexts;
    QString CPTitle() const override { return cpTitle; }
    void SetCPRootText(const QString &text) override { cpRootText = text; }
    void SetCPNodeText(int stageID, const QString &text) override { cpNodeTexts[stageID] = text; }
};

// A main window without a window.
class THeadlessMainWindow : public INewInvMainWindow {
public:
    QString userName = QStringLiteral("ADMIN");
    QString userEntity;
    QChar accessLevel = QLatin1Char('9');
    bool useTrueCosts = false;
    bool useMarginsForCostPlus = true;

    QString UserName() const override { return userName; }
    QString UserEntity() const override { return userEntity; }
    QChar AccessLevel() const override { return accessLevel; }
    bool UseTrueCosts() const override { return useTrueCosts; }
    bool UseMarginsForCostPlus() const override { return useMarginsForCostPlus; }
};

// Calls the engine makes into the item pickers; an empty function answers as
// Cancel would. The pickers' own library installs them.
struct TNewInvPickers {
    // The item list pick started at `start`, without the types in
    // `excludedTypes`; the picked code, empty when cancelled.
    std::function<QString(const QString &start, const QList<int> &excludedTypes)> pickItem;
    // The stock-location pick of one item (zero-stock box clear); False when
    // cancelled, else the chosen location in `itemLoc`.
    std::function<bool(const QString &item, int &itemLoc)> pickLocation;
    // "Pick Stock Item to Assign": a roll of the item and its location;
    // False when cancelled.
    std::function<bool(const QString &item, QString &stockItem, int &itemLoc)> stockItemToAssign;
};
TNewInvPickers &NewInvPickers();

// The pictures of the critical-path tree's nodes.
enum TCPPicture {
    cpRoot = 0,
    cpBranchOpen = 1,
    cpBranchInProgress = 2,
    cpBranchDone = 3,
    cpBranchLate = 4,
    cpTaskWaiting = 5,
    cpTaskCurrent = 6,
    cpTaskDone = 7,
    cpTaskLate = 8,
    cpTaskDelayed = 9,
    cpSystemTask = 10,
};

// What completing a stage did.
struct TCPCompletion {
    bool delayed = false;   // it took longer than scheduled: the delay entry follows
    int currentStage = -1;  // the new current stage (CP_STAGE), -1 when the path is finished
    QMap<int, int> pictures; // stage ID -> its new picture
};

// A line as its stock sees it.
struct TStockLine {
    QString type, number;
    double recordNo = 0;
    QString item; // right-justified
    int itemLoc = 0;
    double qty = 0;
    Money cost, salesCost;
};

// A cost layer of a stock item: what is left of one receipt.
struct TCostLayer {
    int key = 0;
    QDate date;
    double qty = 0;
    Money unitCost, unitBuff;
    int itemLoc = 0, ipDetId = 0;
};

class TdmNewInv : public QObject {
    Q_OBJECT
public:
    TdmNewInv(TdmSys &sys, INewInvEditor &editor, INewInvMainWindow &mainWindow, QObject *parent = nullptr);
    ~TdmNewInv() override;

    // ---- datasets ---------------------------------------------------------
    db::Table tblOE_;          // header, PK_NUMBER_TYPE
    db::Table tblCust_;        // the header's customer
    db::Table tblOENote_;      // document note
    db::Query qryOEDet_;       // top-level lines, live, in ListOrder
    db::Table tblOEDtKits_;    // components of the current line
    db::Table tblKitsCalc_;    // components by range, for calculated fields
    db::Table tblOEDetTest_;   // every line of the header, for the totals
    db::Table tblOEDeTestKit_; // their components
    db::Table tblOEDTNote_;    // notes of the current line
    db::Query qryItemCuts_;    // cuts of the current line, live
    db::Query qrySales_;       // specials running today
    db::Table tblItem_, tblVend_, tblGSTRates_, tblSalesmen_, tblEntity_, tblJobs_, tblShipTo_, tblItemClass_,
        tblFinance_, tblCstCtr_, tblArea_, tblTracks_, tblItemDet_, tblIPReserve_, tblItemLocations_, tblKits_;
    db::ConnectionPtr dbTrans;

    // ---- private state (public so the editor and tests can read it) ------
    QString FUserName, FUserEntity;
    bool FUserCanRepeatQty = false;
    std::unique_ptr<TdmCommCalcBase> FCommCalc;
    QString FOldItem;
    int FOldItemLoc = 0;
    double FOldQty = 0, FEditQty = 0, FLastLineQty = 0;
    QString FOldJobNo, FOldStatus;
    bool FStatusChanged = false;
    db::DataSetState FOEStateBeforePost = db::DataSetState::Browse;
    bool FPrintedPending = false;
    QString FGroupNumber;
    bool FPriceFromRules = false, FSplitting = false, FNoQtyCheck = false, FMultiDelete = false,
         FQuietLinePost = false, FSuppressTotals = false;
    // The highest list place among the open document's lines: read when
    // first asked after the header moved (an open that only shows its
    // lines never needs it), then kept until set again.
    int MaxListOrder();
    void SetMaxListOrder(int order) { maxListOrder_ = order; }
    std::optional<int> maxListOrder_ = 0;
    bool FInsertBefore = false;
    int FInsertBeforeOrder = 0;
    // Each top-level line's share of the totals and their sum, as of the
    // last totals pass and the line posts since, for the document named by
    // sharesOf_: a line post adjusts the totals by its own old and new share.
    std::map<double, TDocumentTotals> lineShares_;
    TDocumentTotals sharesSum_;
    QString sharesOf_;
    double FOldCutQty = 0, FCutCopyQty = 0;
    int FCutCopies = 0;
    QString FCutCopyLocnDesc;
    bool FCutCopyPending = false, FCutCopying = false;

    // ---- new document and header rules ------------------------------------
    // The editor's customer choice: trimmed, upper-cased and right-justified;
    // an unknown customer raises 6006 with 27 and keeps the old choice.
    void SetCustomerChoice(const QString &text);
    const QString &CustomerChoice() const { return customerChoice_; }
    // The customer's billing text (BillTo).
    QString CustomerBillTo(const QString &custId);
    // Appends the header of a new document for the chosen customer; it stays
    // in insert state for the editor.
    void NewDocument(TDocType kind, const QString &groupNumber = {});
    void ApplyShipToChoice();
    // Opens an existing document (the header positioned, lines read).
    bool OpenDocument(const QString &number, TDocType kind);
    // Puts the header into edit (the before-edit rules run).
    void EditHeader();
    // Saves the header in one unit of work: the header row, the customer's
    // work in progress (new total - old total as stored), the job status
    // row and the member quotes' status. A new header, or one given to
    // another customer, holds that customer's row in the unit and is refused
    // with 16052 when another program deleted the customer meanwhile.
    void SaveHeader();
    void CancelHeader();
    // Typed job number: trimmed, upper-cased and right-justified.
    void SetJobNoText(const QString &text);

    // ---- pricing ------------------------------------------------------------
    QChar GetPriceLevel();
    QChar GetCostLevel(const QString &item, const QString &vendor);
    Money GetItemCost();
    // How many times the lines' calculated fields looked their fields up by
    // name (once for a dataset while it stays open).
    int LineCalcFieldFinds() const { return lineCalcFields_.finds() + lineItemsDoc_.finds(); }
    // How many times the lines' items were looked up by key (for tests of a walk's cost).
    quint64 LineItemFinds() const { return lineItems_.finds(); }
    // Items kept from those the lines were read with, for tests.
    quint64 LineItemsKept() const { return lineItems_.keptRows(); }
    // How many times the lines' calculated fields were figured.
    int LineCalcRuns() const { return lineCalcRuns_; }
    Money CalcLinePrice();
    // Sets the current line's item by its code and runs the item-change
    // steps; a code not in ITEM opens the item pick.
    void SetLineItem(const QString &text);
    // Sets the current line's installer and runs its checks and costs.
    void SetLineInstaller(const QString &text);
    void ChangeExtended();
    // Scales every line's price to the new total and recomputes the totals,
    // in one unit of work: a failure leaves the lines and totals as they were.
    // A posted document's prices are refused (16040), as are its lines'
    // changes by every action below.
    void RepriceToTotal(Money oldTotal, Money newTotal);
    // Test seam: called inside the reprice's unit of work before it commits.
    std::function<void()> onRepriceWrites;
    // Price and recommended price under the floor rule.
    void SetPriceAndRRP(Money price, Money rrp);

    // ---- totals -------------------------------------------------------------
    void RecalcTotals();
    bool CheckMinimumMargin();
    // Test seam: called for each line the totals visit.
    std::function<void(db::DataSet &line)> onTotalsLine;

    // ---- lines, cuts and areas ---------------------------------------------
    double CalcTaxRounding(const QString &taxCode, Money price);
    int GetMaxListOrder();
    void ShowCutTotal();
    // Appends a new top-level line (the new-record rules run).
    void AppendLine();
    // Posts the current line (the before-post and after-post rules run) in
    // one unit of work. What a kit line's new components need of the user
    // (the dynamic kit's options, each stock component's location) is asked
    // before that unit begins; a cancelled kit configuration saves nothing.
    // A posted document's lines are refused (16040).
    void PostLine();
    // Test seam: called when the line's questions have been asked, before
    // its unit of work begins.
    std::function<void()> onLineAsked;
    // The tax rate of a code in percent, 0 for a blank or unknown code.
    double TaxRate(const QString &code);
    bool TaxCodeKnown(const QString &code);

    // ---- line actions and ordering -------------------------------------------
    // Assigns a roll of the line's item to all or part of the line.
    void AssignStock();
    // Splits a quantity off the current line into a new line.
    void SplitLine();
    // Asks a new cost for the current line (and its purchase order).
    void ChangeCost();
    // Another price level for the current line (or its kit's components).
    void ChoosePriceLevel();
    // Replaces the current line's item by a picked one (with stock: rolls
    // too), or a roll by its parent item; the line keeps its price.
    void ReplaceItem(bool withStock);
    void RevertToParent();
    // Appends the ticked lines of an item preset.
    void AddPresetLines(int presetId);
    // Another unit of measure for the current line; True when it changed.
    bool ChangeLineUOM();
    // Lines whose special has ended are priced again through the expired
    // special dialog.
    void RepriceExpiredSales();
    // Checks the lines ticked for ordering and queues them or raises their
    // purchase orders.
    void ProcessPOs();

    // ---- deleting ---------------------------------------------------------------
    // Deletes the current line after its questions; its stock, cuts, notes,
    // components, bookings and deleted-stock row in one unit of work.
    void DeleteLine();
    // Deletes the chosen lines without a question per line.
    void DeleteChosenLines(const QList<double> &recordNos);
    // Deletes the document after every question; False when stopped or when
    // it failed (the failure shown, nothing changed).
    bool DeleteDocument();

    // ---- saving and completing ----------------------------------------------
    // The stored totals of a quote group: the sums over its member quotes of
    // the customer, to two decimals.
    void UpdateQuoteGroupTotals();
    // The editor's Complete box: checks the document and asks the prices of
    // lines whose special ended first, then writes those prices, turns kits
    // into their components, issues an invoice's stock (or returns it when
    // unticked), recomputes the totals and stores COMPLETE and CMPLUSER (a
    // new header is saved with them), all in one unit of work. A refusal or
    // a failure changes nothing stored. A posted document keeps its
    // completion (16040), checked in the unit against the stored header.
    void CompleteDocument(bool ticked);
    // Test seams: called once the completion's checks (the stock read
    // among them) and questions have passed, before its unit of work
    // begins; and inside that unit after its lines and stock are written,
    // before the header is.
    std::function<void()> onCompletionChecked;
    std::function<void()> onCompletionWrites;
    // Test seam: inside a document delete's unit, once everything is
    // written, before it commits.
    std::function<void()> onDeleteWrites;

    // ---- stock ----------------------------------------------------------------
    // Keeps the stock of the current line's items in step with its save
    // (False) or delete (True); joins the unit of work of that write.
    void UpdateLineOnHand(bool deleting);
    // The issue of the current line of a completed invoice after it changed.
    void UpdateLineStock(bool deleting);
    // Issues the current line from its item's cost layers at one layer cost;
    // the rest goes to a new line (splitAllowed) or is cut off (6509).
    void IssueLineStock(bool splitAllowed, bool &split);
    // Gives every issue row of the current line back to the layers of `item`.
    void ReturnIssuedStock(const QString &item, int itemLoc);
    // Moves `rest` of the current line's quantity to a new line.
    void SplitLineForIssue(double rest);
    // Issues (complete) or returns the stock of every stock line of the open
    // invoice in one unit of work; False, with the error shown, when it fails.
    bool IssueDocumentStock(bool complete);
    // Gives a quantity back to an item that is not costed from layers.
    void AdjustLineOnHand(const QString &item, int itemLoc, double qty);

    // ---- the cuts page ----------------------------------------------------------------
    // The cuts of the current line added up.
    double CutTotal();
    // The display formats of quantities and prices.
    QString QtyDisplayFormat() const;
    QString PriceDisplayFormat() const;

    // ---- critical path ------------------------------------------------------------
    // The stages of the open document's critical path (CPOEDetails): only
    // the header's document, following it as it moves.
    db::Table tblCPD_{db::ConnectionPtr(), QStringLiteral("CPOEDetails")};
    enum class TCPDOrder { ParentPosition, ID, SysEvent };
    void SetCPDOrder(TCPDOrder order);
    // Asks for a template ("Critical Path") and copies its stages onto the
    // open document, CP_ID and CP_STAGE with them in one unit of work (the
    // header saved, then back into edit). False when none was chosen. A
    // branch of the first chain without stages raises 6391 and attaches
    // nothing.
    bool AttachCriticalPath();
    // The same with the template chosen.
    void AttachCriticalPathTemplate(int templateId);
    // Branch days after stage `id` changed: each ancestor's SDAYS becomes
    // the days of its children (actual for the complete ones, scheduled for
    // the others); the editor's tree is relabelled.
    void UpdateCPScheduledDays(int id);
    // Completes the current stage `id` today: the following stages are
    // planned again, the next task starts, finished branches close and
    // CP_STAGE moves on; the stages and the header are written in one unit
    // of work (the header saved, then back into edit).
    TCPCompletion CompleteCPStageToday(int id);
    // The stage's node text: actual days when complete, else scheduled.
    static QString CPNodeText(const db::DataSet &stage);

    // While a unit of work of this module holds the document as not posted
    // (holdUnposted).
    class TUnpostedHold {
    public:
        explicit TUnpostedHold(int &holds) : holds_(holds) { ++holds_; }
        ~TUnpostedHold() { --holds_; }
        TUnpostedHold(const TUnpostedHold &) = delete;
        TUnpostedHold &operator=(const TUnpostedHold &) = delete;

    private:
        int &holds_;
    };

    // The document's kind as the editor carries it.
    TDocType DocType() const;
    // The system data module the document works under.
    TdmSys &Sys() const { return sys_; }
    // The day the module takes as today: the clock's, unless a day was set
    // (a dataset made for another day writes its documents on that day);
    // setting it reads the specials running on that day.
    QDate Today() const { return today_.isValid() ? today_ : QDate::currentDate(); }
    void SetToday(const QDate &day);

private:
    void createDatasets();
    void openCriticalPath();
    void saveHeaderWith(const std::function<void()> &write);
    void relabelCPTree(int total);
    void wireHeaderRules();
    void wireHeaderFields();
    void wireLineRules();
    void wireLineFields();
    void wireCutRules();
    void wireOtherRules();
    void openDatasets();
    void quoteGroupRepair();

    // Header rules.
    void headerBeforeEdit();
    void headerBeforePost();
    void checkRequiredHeaderFields();
    // The next number of the kind into the header being made.
    void takeNumber(TDocType kind);
    // Inside the unit that inserts the header: a number stored meanwhile by
    // another program is not used twice. Read with the check: whether notes
    // or a commission row are stored under the number kept already (a
    // document of that number removed before), so that the save writes them
    // without asking again.
    struct TStoredUnderNumber {
        bool note = true, commission = true;
    };
    TStoredUnderNumber keepNumberDistinct();
    // The gates the editor puts on the header (Printed for level 9, the
    // date for right 41, On Account for right 77), checked against what is
    // stored or, for a new header, what the engine put there; refuses with
    // the gate's message.
    void checkHeaderGates();
    bool hasRight(int right) const;
    void writeJobStatus();
    void addWorkInProgress(const QString &custId, Money amount);
    // Holds the customer's row for the rest of the unit of work; 16052 when
    // the customer is gone.
    void holdCustomer(const QString &custId);
    // Writes the header's totals into its stored row and moves the stored
    // customer's work in progress by the change, in the caller's unit of
    // work: the stored totals follow the stored lines. No stored row, nothing.
    void storeHeaderTotals();
    // The header's totals from its lines' shares.
    void applyTotals(const TDocumentTotals &t);
    // After one line's post: the totals adjusted by that line's share.
    void lineTotalsAfterPost(db::DataSet &line);
    QString sharesKey() const;
    void headerCalcFields(db::DataSet &ds);

    // Pricing.
    void itemChanged();
    bool lineOnSale();
    bool floorApplies();
    void askCostAtEntry(bool taxInclusive);
    void itemWarnings();
    Money specialLevel(const QString &group, QChar level);
    Money itemLevel(const QString &group, QChar level);

    // Lines.
    void lineCalcFields(db::DataSet &ds);
    void lineBeforePost(db::DataSet &ds);
    void lineAfterPost(db::DataSet &ds);
    void extendedDescription(db::DataSet &line);
    double lineQty(db::DataSet &line) const;
    // A line's amount before tax (its Extend), by the rule the document's
    // sub-total and the ledger take it: of a row of the lines' shape, of a
    // price, quantity, tax rounding and code, or of a stored line (key :N,
    // :T, :R) at quantity `qty`.
    Money lineAmountBeforeTax(db::DataSet &line);
    Money lineAmountBeforeTax(Money price, double qty, double rounding, const QString &code);
    Money storedLineAmountBeforeTax(const db::Params &key, double qty);
    QString lineQtyField() const;
    bool itemIsKit(db::DataSet &line);
    int itemTypeOf(const QString &item);
    bool locateItem(const QString &item);
    void validateQtyShip(db::Field &f);
    void itemCheck(db::Field &f);
    // On hand of an item: at the location for roll stock with several
    // locations, else the item's.
    double stockOnHand(const QString &item, int itemLoc);
    QString locationShortName(int itemLoc);
    void setQtyText(db::Field &f, const QString &text);
    QString qtyText(const db::Field &f);
    void setPriceText(db::Field &f, const QString &text);
    QString priceText(const db::Field &f);
    QString extendText(const db::Field &f);
    QString costWithTaxText(const db::Field &f);
    void validatePrice(db::Field &f);
    void costChanged(db::Field &f);

    // Line actions.
    void addCut(double parentRec, const QString &item, const QString &locnDesc, double qty);
    bool confirmReplacement(const QString &newItem, bool isKit);
    bool lineItemReplaceable(db::DataSet &line);
    void putNewItem(const QString &newItem, const QVariant &itemLoc, bool keepPrice);

    // Deleting.
    void moveBookingsToHistory(const QVariant &layDate, const QVariant &layTime);
    bool askLineDelete(db::DataSet &line, bool &moveBookings);
    void writeLineDelete(db::DataSet &line, bool moveBookings);
    void deleteLineQuietly();

    // Saving and completing.
    db::Params headerKey() const;
    void headerAfterPost(bool inserting);
    void copyGroupToMembers();
    void checkCompletion();
    void explodeKits();
    // A line's price after its special ended, as the expired-special dialog gave it.
    struct TExpiredPrice {
        double recordNo = 0;
        Money price, cost, salesCost;
        QVariant rounding, extend;
    };
    QList<TExpiredPrice> askExpiredPrices();
    void writeExpiredPrices(const QList<TExpiredPrice> &prices);

    // Stock.
    TStockLine stockLineOf(db::DataSet &line);
    QList<TCostLayer> costLayers(const QString &item, int itemLoc, const QDate &low, const QDate &high);
    void checkStockLine(const TStockLine &l, bool issuing, int missingItemMessage);
    void moveOnHand(const QString &item, int itemLoc, double qty);
    // Takes `qty` off the line's item (and location) only while that much is
    // on hand; refuses with 6500 otherwise.
    void takeOnHand(const TStockLine &l, double qty);
    double issueFromLayers(TStockLine &l);
    void returnToLayers(const TStockLine &l, const QString &item, int itemLoc);
    double splitOffRows(const TStockLine &l, double rest);
    // Moves the item's quantity on hand where its type keeps one; true when written.
    // With `stored`, the item's code and its quantity on hand as written.
    bool addOnHand(const QString &item, int itemLoc, double qty, std::vector<std::pair<QString, QVariant>> *stored = nullptr);
    void showItemsOnHand(const std::vector<std::pair<QString, QVariant>> &stored);
    QList<TStockLine> documentStockLines();
    void checkDocumentStock(bool complete);
    bool issueDocumentRows(bool complete);

    // Posted documents. Refuses (16040) when the document was posted as this
    // module read it: before any question is asked.
    void refusePostedAsRead();
    // Inside a unit that changes the lines, prices or completion: refuses a
    // document posted as read or as stored, and holds it unposted for the
    // rest of the unit (HoldUnpostedDocument); the line and component posts
    // within the unit then check nothing more.
    [[nodiscard]] TUnpostedHold holdUnposted();
    // The check of a line or component post made outside such a unit.
    void checkUnposted();
    int unpostedHolds_ = 0;
    // The header's completion when its edit began.
    bool completeAtEdit_ = false;

    // Kits.
    // A kit line's new components as asked before the line's unit: the
    // rows of the kit's definition or its dynamic configuration, each with
    // the location picked for it.
    struct TKitComponent {
        QString item, descript;
        double qty = 0;
        int itemLoc = 0;
    };
    struct TKitAnswers {
        QString kitItem;
        QList<TKitComponent> components;
    };
    std::optional<TKitAnswers> kitAnswers_;
    // Whether the current line, as it is about to be saved, is a kit that
    // gets new components.
    bool lineGetsNewComponents(db::DataSet &line);
    // Asks what the new components of `kitItem` need (the dynamic kit's
    // options, then each stock component's location; a cancelled location
    // leaves that component out) and keeps the answers for the save. False
    // when the configuration is cancelled. Never inside a unit of work.
    bool askKitComponents(const QString &kitItem);
    // The current line's questions before its unit: false when cancelled.
    bool askLineQuestions();
    bool lineHasComponents(db::DataSet &line);
    void openKitRows(db::Query &rows, const QString &kitItem);
    void kitAfterPost(db::DataSet &line);
    void kitEditsAfterPost(db::DataSet &line);
    void createKitComponents(db::DataSet &line);
    void scaleKitComponents(db::DataSet &line);
    void kitInstallerChanged(const QString &installer);

    // Cuts and areas.
    double cutTotal();
    void cutNewRecord(db::DataSet &ds);
    void cutBeforeInsert(db::DataSet &ds);
    void cutBeforePost(db::DataSet &ds);
    void cutAfterInsert(db::DataSet &ds);
    void cutBeforeDelete(db::DataSet &ds);
    void areaAfterOpen(db::DataSet &ds);
    void areaBeforeDelete(db::DataSet &ds);

    TdmSys &sys_;
    INewInvEditor &editor_;
    INewInvMainWindow &main_;
    QDate today_;
    QString customerChoice_;
    // The customer a new header was begun for and the on-account default it
    // took: the save's gate compares against it without reading the customer
    // again.
    QString newHeaderCustomer_;
    bool newHeaderOnAccount_ = false;
    // The chosen customer's defaults for a new header, read with the choice
    // and taken by the next new header of that customer (read afresh after).
    struct TNewHeaderDefaults {
        QString id, terms;
        bool onAccount = false, autoComplete = false, taxIncl = false, business = false;
    };
    std::optional<TNewHeaderDefaults> choiceDefaults_;
    std::optional<TNewHeaderDefaults> newHeaderDefaults(const QString &custId, QString *entity = nullptr);
    // The terms' long text into the notes of a header being inserted.
    void writeNewHeaderTerms(bool noteStored);
    TStoredUnderNumber newHeaderStored_;
    // While a new header's row is written: it has no lines yet.
    bool newHeaderPosting_ = false;
    bool cutAllDeleting_ = false;
    bool kitRenumbering_ = false;
    // Kit edits of the line in edit, written when it is saved.
    bool kitComponentsGo_ = false, kitInstallerPending_ = false;
    bool areaReposting_ = false;
    bool calcOff_ = false;
    int lineCalcRuns_ = 0;
    // The item columns a line was read with, and the same without their key
    // as the calculated fields read them: lines of one item share the one
    // list, which is split once for them all.
    QVariantList lineFactsOf_, lineFacts_;
    bool itemLocChosen_ = false;

    // What the line rules look up, kept across the lines of one document:
    // read afresh by each whole totals pass, for another document, customer
    // or sales person, and when this connection writes the table read.
    void keepLookUpsFor();
    void forgetLineLookUps();
    QString lookUpsOf_;
    db::KeyLookup priceCodes_;
    // What the lines' calculated fields, the totals pass and the commission
    // read of a line's item: one read per distinct item, kept for the
    // document (its NUMBER and TYPE) until this connection writes those
    // columns of ITEM or the document is opened again. A whole totals pass
    // reads them only for items not read yet.
    const QVariantList *lineItem(const QString &item);
    QVariant lineItemValue(const QVariantList &row, const char *column) const;
    // The columns lineItems_ asks, by position in its rows.
    enum TLineItemColumn {
        liType, liPayComm, liTaxableBuy, liCommRate, liPriceA, liSupplyLot, liLocalRefNo, liBinLocation,
        liCost, liCostA, liCostB, liCostC, liCostD, liCostE, liColumns
    };
    static const std::array<const char *, liColumns> lineItemColumns;
    // The cost of the current line's item from its facts (as lineItem found
    // them), at the cost level of its type.
    Money itemCostOf(const QVariantList *facts);
    // A cost level as GetCostLevel gives it, for an item of type `type`.
    QChar costLevelOf(int type, const QString &vendor);
    db::KeyLookup lineItems_;
    QString lineItemsNumber_, lineItemsType_;
    bool lineItemsKept_ = false;
    // The fields the lines' calculated fields read and set, by position.
    enum TLineCalcField {
        lcItem, lcCostCalc, lcCost, lcDSPQty, lcSalesCost, lcPrice, lcRecordNo, lcCalcPrice, lcKitPriceInc,
        lcKitExtendInc, lcNumber, lcType, lcDispCost, lcExtendCost, lcExtendCalc, lcRollDSP, lcMargin,
        lcCommission, lcImIndex, lcItemLoc, lcBinLocation, lcCalcDesc, lcDesc, lcQtyShip, lcQtyOrder, lcFields
    };
    static const std::array<const char *, lcFields> lineCalcFieldNames;
    KeptFields<lcFields> lineCalcFields_{lineCalcFieldNames};
    // The header's NUMBER and TYPE, which lineItem checks for every line.
    KeptFields<2> lineItemsDoc_{{"NUMBER", "TYPE"}};
    bool locateItemClass(const QString &itemClass);
    bool itemClassKept_ = false, itemClassFound_ = false;
    QString itemClassKey_;
    quint64 itemClassStep_ = 0;
    // One walk for the whole passes and the line shares between them, so
    // its item and tax-rate look-ups serve both.
    std::unique_ptr<TDocumentTotalsWalk> totalsWalk_;
    TDocumentTotalsWalk &totalsWalk();
    // The document's highest line number and list place as read for the
    // line being inserted (`step`: the connection's change step then), and
    // whether nothing but the line itself was written among the lines
    // before it was stored: then the list place after it is known.
    // Kept (`kept`) for the next line of the document `doc` while the
    // header stays locked here.
    struct TLinePlaces {
        double recordNo = 0;
        int listOrder = 0;
        quint64 step = 0;
        bool kept = false;
        QString doc;
    } linePlaces_;
    bool placesHold_ = false;
    void readLinePlaces();
    // The current line's cuts as last read (its save reads them): how many,
    // and their sum.
    int lineCuts_ = -1;
    double lineCutSum_ = 0;
    void readLineCuts();
};

} // namespace zarn::orders
