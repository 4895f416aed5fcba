#pragma once
// The statements of a stock movement: the stock columns of Item and ItemDet,
// the movement history (ItemAct), cost layers (ItemCost), the location row of
// an item (ItemDet), the log of received goods (Receipted) and the cut pieces
// of order lines (ItemCuts). Each builder appends its statements to a list in
// the order they must run; nothing runs here (RunSQLLines does, in one unit
// of work).
//
// Contract:
// - Every value is bound: a bin location or docket number with a quote is
//   stored as typed, and numbers and dates do not depend on the locale.
// - ItemDet is written, and ItemLoc columns are filled, only when the dataset
//   keeps stock per location and the movement names a location other than 0
//   (TStockPlace::perLocation()); otherwise only Item is touched. The
//   movement history is the posting engine's row, which keeps any location
//   other than 0 that the movement names.
// - A null OnHand (or OnOrder, or month and year total) counts as 0; the new
//   value is rounded to two decimals by the statement.
// - The guarded issue changes no row when there is too little stock; as a
//   checked statement it then fails the whole list (with `refusal` as the
//   reason when one is given).
// - Unit costs and quantities of a cost layer are rounded to two decimals
//   before they are bound.

#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>

namespace zarn::ip {

using db::Money;
using sqlstatements::TSQLLines;

// Where stock moves: the item (as stored, right-justified), and its location
// when the dataset keeps stock per location.
struct TStockPlace {
    QString Item;
    qint32 ItemLoc = 0;
    bool MultiLoc = false;

    bool perLocation() const { return MultiLoc && ItemLoc != 0; }
};

// Receipt into stock: OnHand, MTD_Rcpts and YTD_Rcpts raised by `qty`, InQty
// (ROUND(qty, 2) when `roundInQty`), PONumber and InDate set; on Item, then
// the same six on the item's ItemDet row.
void AddReceiptSQL(TSQLLines &lines, const TStockPlace &place, Money qty, const QString &poNumber, const QDate &date,
                   bool roundInQty = false);
// Issue from stock: OnHand lowered by `qty` on Item (and ItemDet).
void AddIssueSQL(TSQLLines &lines, const TStockPlace &place, Money qty);
// Guarded issue: OnHand lowered by `qty` only where OnHand >= qty.
void AddGuardedIssueSQL(TSQLLines &lines, const TStockPlace &place, Money qty, const QString &refusal = {});
// On order: lowered by `qty` when goods arrive, raised when they go back on
// order (a return). Item only: there is no on-order quantity per location.
void AddOnOrderSQL(TSQLLines &lines, const QString &item, Money qty, bool backOnOrder = false);

// The bin a roll is kept in, on Item (and ItemDet).
void AddBinLocationSQL(TSQLLines &lines, const TStockPlace &place, const QString &bin);

// Movement history (ItemAct), written by the posting engine's builder.
struct TStockMovement {
    TStockPlace Place;
    QDate Date;
    Money Qty;
    QString TransCode, Desc;
    Money Cost;
    QString UserName, Batch;
};
void AddMovementSQL(TSQLLines &lines, const TStockMovement &m);
// The history text of a receipt: "Rcpt on P.O. # : " and the trimmed number.
QString ReceiptMovementText(const QString &poNumber);

// Cost layer (ItemCost) of goods received at a unit cost.
struct TCostLayer {
    TStockPlace Place;
    QDate Date;
    Money UnitCost, UnitBuff, Qty;
    qint32 IPDetID = 0;
};
void AddCostLayerSQL(TSQLLines &lines, const TCostLayer &c);

// The ItemDet row of an item that first gets stock at a location.
void AddLocationRowSQL(TSQLLines &lines, const QString &item, qint32 itemLoc);

// Received goods (Receipted); the order columns only for a multi order
// (`ForMultiOrder`).
struct TReceiptLog {
    TStockPlace Place;
    QString PONumber;
    Money Qty;
    bool ForMultiOrder = false;
    QString OENumber, OEType;
    double OERecordNo = 0;
    qint32 IPDetID = 0;
    QDate Date; // the receipt's day; none: today
};
void AddReceiptLogSQL(TSQLLines &lines, const TReceiptLog &r);

// Cut pieces: a cut moved to another order line; its quantity changed; all
// cuts of an order line pointed at another roll; a new cut (its CutID taken
// before, from the system's cut counter).
void AddCutMoveSQL(TSQLLines &lines, double cutID, double parentRec);
void AddCutQuantitySQL(TSQLLines &lines, double cutID, Money qty);
void AddCutsToItemSQL(TSQLLines &lines, const QString &item, const QString &number, const QString &type, double parentRec);
struct TItemCut {
    QString Type, Number;
    double ParentRec = 0;
    QString Item, CutLocn;
    Money Quantity;
    QString LocnDesc, Vendor;
    qint32 TrackID = 0;
    double CutID = 0;
};
void AddCutInsertSQL(TSQLLines &lines, const TItemCut &cut);

} // namespace zarn::ip
