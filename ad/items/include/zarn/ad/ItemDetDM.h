#pragma once
// The item data module: the item being edited (tblItem_ over ITEM) with the
// look-up tables item maintenance reads, all on the program's connection,
// and the rules that hang on the item's dataset events (TItemRules). It has
// no window: the item detail window binds its controls to these datasets and
// hears what it must redraw through the hooks below; tests drive it alone.
//
// Contract:
// - Typed keys are normalised on entry: ITEM, VENDOR, ITEMMSTR trimmed,
//   upper-cased and right-justified to their width (empty clears them; ITEM
//   and ITEMMSTR show trimmed); SORTKEY upper-cased (empty stays an empty
//   text); SORTCOLOUR upper-cased, right-justified to 35 when it begins with
//   a digit; UPCCODE upper-cased, empty clears it.
// - Every refusal is an EZarnException with its message number; a refused
//   field keeps its value and the row stays in its state.
// - Post, Delete and ChangeItemNumber each run as one unit of work on the
//   program's connection: the row, its numbers, its order factors and what
//   the save passes on to rolls and samples (or, for a delete, its factors
//   and stock rows; for a renumbering, every column that names the item)
//   are written together or not at all.
// - NeedTreeRefresh is set by a save that changes what the item tree shows
//   and cleared whenever the whole row changes (scroll, open, refresh).

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zarn {
class TdmSys;
class TSysNumbers;
}

namespace zarn::ad {

class TItemRules;

// One colour of a family to make: the number asked for (empty: the save
// numbers it), the colour and its number.
struct TProdDetails {
    QString ItemNo, Colour, ColourNo;
};
// Samples to make: `Copies` of each source, grouped as given.
struct TSamplesRun {
    QString Category, ItemClass, SubClass, Entity;
    int Copies = 1;
    QStringList Sources;
};
// The conversions between a product and a stock item, which the unit that
// converts registers (they write through the posting statements): true when
// the item was converted; refusals and failures raise.
struct TType5Conversions {
    std::function<bool(TdmSys &, const QString &item)> ToType5, FromType5;
};
TType5Conversions &Type5Conversions();
// Item numbers trimmed, joined by a comma and a carriage return.
QString ItemsMadeText(const QStringList &items);

// The item's "Default" order factor, as a new product or stock item gets it
// when saved: its unit of ordering, factor and level-A costs, numbered by
// `numbers` and written on `con`.
struct TDefaultFactor {
    QString item;
    QVariant unit, factor, cost, buffCost;
};
void AddDefaultOrderFactor(db::Connection &con, TSysNumbers &numbers, const TDefaultFactor &f);

// What the module asks of the user; tests may replace them.
struct TItemDetAsk {
    // A new number for the item `current` of `itemType` (AskNewItemNo);
    // false on Cancel.
    std::function<bool(int itemType, const QString &current, QString &itemNo)> newItemNo;
};

class TDMItemDet : public QObject {
    Q_OBJECT
public:
    // Opens every dataset (the first table that cannot be opened raises the
    // database error). `owner` is the item detail window, or null.
    explicit TDMItemDet(TdmSys &sys, QObject *owner = nullptr);
    ~TDMItemDet() override;

    TdmSys &Sys() const { return sys_; }
    db::Connection &Con() const;
    TItemRules &Rules() const { return *rules_; }
    TItemDetAsk &Ask() { return ask_; }

    db::Table tblItem_;
    db::Table tblItemLookup_; // second cursor on ITEM: uniqueness, copies, names
    db::Table tblRolls_;      // children of a product
    db::Table tblItemDet_;    // stock per location of the current item (MULTILOC only)
    db::Table tblIPReserve_;
    db::Table tblOEDet_;
    db::Table tblVend_, tblCust_;
    db::Table tblItemClass_, tblSubClass_, tblItemCat_, tblGSTRATES_, tblEntity_, tblItemComm_;
    db::Table tblItemTemplate_, tblItemFactors_, tblItemLoc_;
    db::Query qryAcctLook_; // posting accounts with their descriptions

    // Moves to an item; false when there is none.
    bool FindItem(const QString &item);
    // The current item's number, trimmed.
    QString CurrentItem() const;

    // Saves the row being edited or inserted as one unit of work, then shows
    // what the save has to say (a new item, a price update that failed).
    void Post();
    // Deletes the current item with its factors and stock rows, or refuses.
    void Delete();
    // Renumbers the current item through the new-number dialog; true when
    // the number was changed. Refusals and failures are shown, not raised.
    bool ChangeItemNumber();
    // The new item's first order factor (a copy of the source's factors
    // when it was made from one).
    void AddDefaultItemFactor();
    // Replaces the target's order factors by copies of the source's; only
    // for two different existing items of type 0 or 5.
    void CopyItemFactors(const QString &sourceItem, const QString &targetItem);

    // Making items. A blank or copied item is left inserting for the user;
    // the family, sample and roll builders save each item, report the
    // numbers made with 8071, and on a failure raise 6080 listing those
    // already made (or that none was), the failure inside.
    void NewBlankItem(bool generateNumber, int itemType);
    bool NewItemFromExisting(const QString &sourceItem, int itemType, bool copyPrices);
    void MakeFamily(const QString &sourceItem, const QList<TProdDetails> &colours);
    void MakeSamples(const TSamplesRun &run);
    void MakeRolls(const QString &sourceItem, const QString &entity, const QList<int> &locations, int count);
    // The descriptive columns of the item tblItemLookup_ stands on, into the
    // row being inserted.
    void CopyFromLookupItem();
    QStringList ItemsMade;
    // Test seam: called before each roll of a roll run is saved.
    std::function<void(int index)> beforeRollSaved;

    // Changes the current item's type after 8457 (true when it changed);
    // a usage check that finds rows refuses with its message.
    bool ChangeItemType(int newType);
    // What unposted invoices, credits and orders hold of the item.
    double UnpostedQuantity(const QString &item);

    // The template of the description rules; empty for none.
    const QString &TemplateID() const { return templateId_; }
    void SetTemplateID(const QString &id);

    // State the window reads.
    bool NeedTreeRefresh = false;
    db::Money StockOnHandTotal, OnOrderTotal, ReservedTotal, ReservedRollTotal;

    // Marks of the routines that make or change items.
    bool Building = false;      // account checks and template expansion off
    bool BulkMaking = false;    // the save stops after the default factor
    bool ChangingType = false;  // the save skips the required-value list
    bool CopyFactorsFromSource = false;
    QString SourceItem;

    // Hooks of the owner window: the item-number box enabled or not, and the
    // item tree to rebuild after a delete.
    std::function<void(bool enabled)> setItemNumberEnabled;
    std::function<void()> rebuildTree;

    // The activity views of the current item, each one statement built from
    // the item (bound) and the window's choices as it opens, with the totals
    // above summed after it opened. Children of a product come in by
    // subquery, so a product of a thousand rolls reads as fast as one.
    db::Query qryReserved_, qryOnOrder_, qryStock_, qryRollHistory_, qryIPHist_;
    // Purchase history: Type 0 Customer, 1 Cust B/O, 2 Stock, 3 Stock B/O,
    // 4 Multi, 5 Multi B/O; Status 0 Unposted, 1 Posted, 2 Receipted,
    // 3 Closed, 4 Cancelled.
    int IPHistType = 0, IPHistStatus = 1;
    // Sales history: DocType 0 Credits, 1 Invoices, 2 Orders, 3 Quotes,
    // 4 All; Status 0 Unposted, 1 Posted (not read for All).
    int RollHistDocType = 4, RollHistStatus = 0;
    // What the window's grids show after a view opened.
    QString OnOrderTotalCaption, SalesUnitQtyCaption;
    bool IPHistCustomerColumns = true;
    void OpenReserved();
    void OpenOnOrder();
    void OpenStock();
    void OpenRollHistory();
    void OpenIPHist();
    // Recomputes ONHAND and ONORDER of the current item from the documents
    // after a confirmation; false when the user said No.
    bool RecalcOnHandOnOrder();

private:
    void applyNameRule();
    void runBuilder(int pleaseWaitName, const std::function<void()> &makeAll);
    void standOnSource(const QString &item);
    void saveMade();
    void setUpViews();
    void openDataSets();
    void addItemFields();
    void calcItemFields(db::DataSet &ds);
    void setFormats();
    QString accountDescription(const QString &acct);

    TdmSys &sys_;
    QString templateId_;
    TItemDetAsk ask_;
    std::unique_ptr<TItemRules> rules_;
};

// Entry normalisation of a typed key: trimmed; empty gives an empty text,
// any other text upper-cased and right-justified to `width`.
QString ItemKeyEntry(const QString &typed, int width);
// A typed colour as SORTCOLOUR stores it.
QString ColourEntry(const QString &typed);

} // namespace zarn::ad
