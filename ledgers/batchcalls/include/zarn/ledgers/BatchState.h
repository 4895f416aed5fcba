#pragma once
// What the ledger programs' windows read of their batches at start and as
// they are shown: a part of the kit, so the windows read it before the
// library of their commands loads.

#include <QString>

namespace zarn::ledgers {

// Whether any batch of the type exists, and whether any has its journal
// printed.
void CheckBatchesOfType(const QString &batchType, bool &anyBatch, bool &journalPrinted);

} // namespace zarn::ledgers
