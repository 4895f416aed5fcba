#pragma once
// The rules of quantity adjustment lines (IPAdjust under a BATCHTTL batch of
// type "IP"), without a window: the values a line shows, its checks, the
// stock test and the units of work of the batch editor.
//
// Contract:
// - The stock test: projected = on hand + the saved lines of every batch for
//   the item (at the line's location when stock is kept per location) - the
//   line's stored quantity + its new quantity. A product (type 0) may not be
//   left above 0 (6171); roll stock, samples, stock items and short ends may
//   not go below 0 (6175); other types are not tested.
// - Saving a line is one unit of work: the stock row (ItemDet at the line's
//   location when stock is kept per location, else Item) is written to first,
//   so the database holds it for this unit; then the sums are read and the
//   line written. Two workstations saving lines of one roll wait for each
//   other, and the second sums the first's line: they cannot together take
//   the roll below zero.
// - Kill deletes every line of the batch and then the batch row, in one
//   unit; a failure leaves both.
// - Clone Roll writes the copy of the line's item (and its ItemDet row at
//   the line's location) in one unit; the number is taken first.
// - Every refusal is an EZarnException with its message number.
// - Values reach SQL only bound.

#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

using db::Money;

// Item numbers as typed: trimmed, upper-cased, right-justified to 15.
QString ItemKey(const QString &typed);

// Whether the stock of an item of `type` is held per location: with
// MULTILOC, roll stock and stock items are.
bool StockPerLocation(bool multiLoc, int type);

// The stock a line is tested against, read on `con`.
struct TLineStock {
    bool found = false;   // the item exists
    int type = -1;
    bool perLocation = false;
    Money onHand;         // ItemDet.Onhand or Item.ONHAND
    Money pending;        // the saved lines of every batch
    QString binLocation;
};
TLineStock ReadLineStock(db::Connection &con, bool multiLoc, const QString &item, int itemLoc);

// The stock test inside the caller's unit of work on `con`: takes the stock
// row, sums and raises 6171 or 6175. `lineRecNo` the stored line being
// changed (0 for a new one), whose stored quantity is left out.
void TestAdjustedStock(db::Connection &con, bool multiLoc, const QString &item, int itemLoc, qint64 lineRecNo,
                       Money newQty);

// The checks of one line, apart from any dataset.
struct TAdjustLine {
    QString Item;
    int ItemLoc = 0;
    QDate Date;
    QString Desc;
    Money Qty;
    QString Acct;
    qint64 RecNo = 0; // the stored line being changed; 0 for a new one
};
// An entered item: it exists (6006 naming 139), is no kit (6310), is held
// in stock (6305) and its inventory account has a natural segment (6105).
void CheckAdjustItem(db::Connection &con, const QString &item);
// A line's account: it exists (6006 naming 82), is no header (6062) and no
// inventory account (6576), differs in its natural segment from the item's
// inventory account (6540) and, with several entities, is of the item's
// entity (6059).
void CheckAdjustAccount(TdmSys &sys, const QString &acct, const QString &item);
// The account a new line of an item is charged to: the entity and cost
// centre of its inventory account with the natural segment of the shrinkage
// account.
QString ShrinkageAccountOf(TdmSys &sys, const QString &invAcct);
// What is missing (6009 with the list), the entity (6203) and the stock test,
// inside the caller's unit of work (TestAdjustedStock).
void CheckAdjustLine(TdmSys &sys, const TAdjustLine &line);

class TAdjustmentRules : public QObject {
    Q_OBJECT
public:
    // `lines` the batch's IPAdjust rows (a table or live query on the
    // program's connection), open.
    TAdjustmentRules(db::DataSet &lines, TdmSys &sys, const QString &batch, const QString &userName);

    const QString &Batch() const { return batch_; }
    db::Connection &Con() const;

    // Saves the line in edit as one unit of work (checks, stock test, row).
    void PostLine();
    // Deletes the current line (asks 5002 naming 305 when `ask`).
    bool DeleteLine(bool ask);
    // Kill: the two questions, then every line and the batch row in one
    // unit; `header` is the batch row held in edit, which is let go first.
    // True when the batch is gone.
    bool KillBatch(db::DataSet &header);
    // Clone Roll of the current line's item: the new item's number.
    QString CloneRoll();

    // Saves a line with the values a sheet row gives, "A" and the
    // shrinkage account, under the same checks and stock test as the
    // editor's lines, in one unit; a refusal writes nothing and raises.
    void AddCountedLine(const QString &item, int itemLoc, Money qty, const QString &desc);

    // The description the next new line takes.
    QString LastDesc() const { return lastDesc_; }
    void SetLoading(bool on) { loading_ = on; }
    bool Loading() const { return loading_; }

private:
    void attach();
    void checkLine(db::DataSet &ds);
    void itemEntered(db::Field &f);

    QPointer<db::DataSet> lines_;
    TdmSys &sys_;
    QString batch_, userName_;
    QString lastDesc_;
    bool loading_ = false;
    bool killing_ = false;
    bool inUnit_ = false;
};

// Reads the active sheet of the count workbook at `path` (StockTakeSheet.h)
// into lines of `rules`, "Stock Take Adjustment", from row 2: an empty item
// cell, an item that does not exist or (per location) a location that is
// not one of the item's ends the load, with the lines added so far kept; a
// row whose quantities are no numbers, or whose line is refused, is passed
// over. Only numbers are read from the workbook; nothing in it runs. Answers
// the lines added; a workbook that cannot be read raises SheetError.
int LoadStockTakeSheet(TAdjustmentRules &rules, TdmSys &sys, const QString &path);

} // namespace zarn::ip
