#pragma once
// Choosing a stored batch for a posting call: the "Select Batch" dialog of
// one batch type on the posting's own connection, without a New button.

#include "zarn/db/Connection.h"

#include <QString>

namespace zarn::posting {

// Empties `batch`, then sets it to the chosen batch when the user presses OK
// (left empty on Cancel or for an empty list).
void SelectPostingBatch(const QString &batchType, bool journalPrintedOnly, const db::ConnectionPtr &con,
                        bool printedOnly, QString &batch);

} // namespace zarn::posting
