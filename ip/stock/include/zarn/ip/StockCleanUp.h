#pragma once
// Stock clean-up without a window: the list of small remainders (on hand
// above 0 and not above a limit) and one adjustment batch that writes them
// off, each line "Write Off Roll".
//
// Contract:
// - The limit: empty raises 6068 (naming 217 and 302), text that is no
//   number 6097, a number not above 0 6013. Class and limit reach SQL bound.
// - Make Batch takes the batch number first, then writes the header and
//   every line in one unit of work: a failing line leaves no batch (the
//   number stays taken).

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"

#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

enum class TCleanUpKind { AllItems = 0, RollStock = 1, StockItems = 2 };

// The validated limit of a typed text.
db::Money CleanUpLimit(const QString &typed);

// The list's statement: the limit bound as :Limit, the class as :Cls.
QString CleanUpListSQL(bool multiLoc, TCleanUpKind kind, bool withClass);

// Opens `list` for the choices; 6002 when it finds nothing.
void RunCleanUp(db::Query &list, TdmSys &sys, TCleanUpKind kind, const QString &classKey, db::Money limit);

// The batch of every listed row, after 14022; its number, or empty when the
// user said No.
QString MakeCleanUpBatch(db::Query &list, TdmSys &sys, const QString &userName);

} // namespace zarn::ip
