#pragma once
// The stock take of a count batch (BATCHTTL of type "PC"), without a window:
// the list of countable stock, the count of a row, Set, Restore, Adjust and
// Kill.
//
// Contract:
// - A row of the list is an item (samples and short ends, and every stock
//   item without stock per location) or, with stock per location, an item
//   at a location (roll stock and stock items; one of them with no location
//   row is a row of the item, ItemLoc 0, on the item's own stock). Its mark
//   (IPBatch of Item or ItemDet) names the count batch that has a line for it.
// - Set is one unit of work: the row's line (QTY = count - on hand, "Shrinkage"
//   against the shrinkage account) and its mark are written together, or the
//   line is changed, or, when the count equals the on hand again, the line
//   deleted and the mark cleared. A negative count raises 6503.
// - Restore (clear the marks, delete the lines), Adjust (clear the marks,
//   the batch becomes "IP") and Kill (marks, lines, then the batch row) are
//   one unit each. Kill also deletes the batch's lines: none stays pending.
// - Adjust is possible only after the variance report ran since the last Set
//   or change of the list (AdjustAllowed()).
// - Class, sub-class and batch values reach SQL bound.

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"

#include <QString>
#include <memory>

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

struct TStockTakeFilter {
    QString Class, SubClass; // empty: all
    bool HideZero = false, OnlyVariances = false;
};

// The list's statement and its values.
QString StockTakeListSQL(bool multiLoc, const TStockTakeFilter &filter);

class TStockTake {
public:
    // `batch` an existing count batch; `userName` for new lines.
    TStockTake(TdmSys &sys, const QString &batch, const QString &userName);
    ~TStockTake();

    const QString &Batch() const { return batch_; }
    // The batch row a form holds in edit: Adjust posts it as "IP" (with its
    // description), Kill lets it go first.
    void SetHeader(db::DataSet *header) { header_ = header; }
    db::Query &List() { return *list_; }
    // (Re)opens the list; Adjust is off again.
    void OpenList(const TStockTakeFilter &filter);

    // Of the list's current row.
    bool HasVariance() const;
    db::Money OnHand() const;
    db::Money Count() const;
    // Sets the count of the current row (the list is re-read).
    void Set(db::Money count);

    bool HasLines() const;
    void Restore();
    // The variance report ran: Adjust may follow.
    void ReportRan() { adjustAllowed_ = true; }
    bool AdjustAllowed() const { return adjustAllowed_; }
    // 6308 without lines; else the batch becomes an adjustment batch.
    void Adjust();
    // Marks, lines and the batch row, after the two questions; true when gone.
    bool Kill();

private:
    bool perLocation() const;
    void clearMarks();

    TdmSys &sys_;
    QString batch_, userName_;
    std::unique_ptr<db::Query> list_;
    db::DataSet *header_ = nullptr;
    bool adjustAllowed_ = false;
};

} // namespace zarn::ip
