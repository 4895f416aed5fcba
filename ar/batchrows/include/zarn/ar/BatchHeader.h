#pragma once
// The BATCHTTL header an AR batch form holds in edit (so locked) while the
// batch is worked on, with the period rules every such form keeps: another
// period only while the batch holds no rows, only one that exists (6006
// (153)) and is open (6120); the batch date follows the batch into another
// period (DateInPeriod); a changed control total clears PRNJRNL. A sum read by a statement is turned into money here
// too, exact where the backend gives text.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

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
// checks of ap::TBatchHeaderRules for the AR module attached.
std::unique_ptr<db::Table> OpenBatchHeader(TdmSys &sys, const TBatchHeaderOpen &open);

// A sum or amount read by a statement; null reads as zero.
db::Money MoneyOf(const QVariant &v);

} // namespace zarn::ar
