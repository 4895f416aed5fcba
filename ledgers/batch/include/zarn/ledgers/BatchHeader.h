#pragma once
// The BATCHTTL header an AR batch form holds in edit (so locked) while the
// batch is worked on, with the period rules every such form keeps: another
// period only while the batch holds no rows, only one that exists (6006
// (153)) and is open (6120); the batch date follows the batch into another
// period (DateInPeriod); a changed control total clears PRNJRNL. A sum read by a statement is turned into money here
// too, exact where the backend gives text.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QEvent;
class QObject;
class QWidget;

namespace zarn::ui {
class LineGridEditor;
}

namespace zarn {
class TdmSys;
}

namespace zarn::ledgers {

struct TBatchHeaderOpen {
    QString batch;              // a code, or "NEW" for a new header
    QString type;               // "AR", "PA", "RE"
    std::function<bool()> hasRows; // the batch holds rows: its period stays
    int rowsLabel = 0;          // the text naming those rows in 6235
    // Where the header cannot be put into edit: that error as it is (0), or
    // this number with the batch code.
    int lockedMessage = 0;
    // A new period keeps a batch date that lies in it; else the date is
    // placed from today alone.
    bool keepDateInPeriod = true;
};

// The header of `open.batch` (6006 (215) when missing) or a new one (6232
// (215) when it cannot be stored), held in edit, with the header defaults and
// checks of TBatchHeaderRules for the AR module attached.
std::unique_ptr<db::Table> OpenBatchHeader(TdmSys &sys, const TBatchHeaderOpen &open);

// Pick on the header's `field`: the calendar on DATE, the open periods on
// PERIOD ("AR Period"); the choice is set as typed. True when one was set;
// any other field picks nothing.
bool PickBatchHeaderField(db::Table &header, const QString &field);
// The field of `w` when it is the data-aware edit of the header's DATE or
// PERIOD, the two edits a batch window's Pick serves; empty otherwise.
QString HeaderPickField(const QWidget *w, const db::Table &header);
// A double-click on one of those two edits: the edit takes the focus and
// `pick` runs; true when `event` was such a double-click.
bool HeaderDoubleClicked(QObject *watched, const QEvent *event, const db::Table &header,
                         const std::function<void()> &pick);
// Whether a batch window's Pick is on for `focus`: in the header's date or
// period edit, or in a grid whose editor has a pick on the current cell;
// with `firstEmpty` the first grid has no rows, and Pick begins its first.
bool BatchPickOn(const QWidget *focus, const db::Table &header, const QList<ui::LineGridEditor *> &editors,
                 bool firstEmpty);
// Pick as a batch window runs it for `focus`: the header's date or period,
// else the current cell's pick of the grid the focus is in; in an empty
// first grid the customer pick, whose choice `begin` takes as the first
// row's customer.
void RunBatchPick(const QWidget *focus, db::Table &header, const QList<ui::LineGridEditor *> &editors,
                  bool firstEmpty, const std::function<void(const QString &)> &begin);
// A batch grid's Esc: `cancel` (the rules' own, which keeps the totals) while
// `rows` has a row being changed, the grid staying on its column; true when
// it ran.
std::function<bool(int row)> EscapeBy(QAbstractItemView *grid, db::DataSet &rows, std::function<void()> cancel);
// The customer pick of a batch grid's customer column, from `current`: the
// customer chosen, or nothing.
std::optional<QString> PickBatchCustomer(TdmSys &sys, const QString &current);

// A sum or amount read by a statement; null reads as zero.
db::Money MoneyOf(const QVariant &v);

} // namespace zarn::ledgers
