/*
 * Asks two single-value queries about one batch type on the main connection and turns each into
 * yes or no: a null answer, which is what no matching row leaves, means no.
 */
#include "zarn/ledgers/BatchState.h"

#include "zarn/ledgers/ProgramSys.h"

namespace zarn::ledgers {

void CheckBatchesOfType(const QString &batchType, bool &anyBatch, bool &journalPrinted)
{
    const db::ConnectionPtr &con = ProgramSys().MainCon();
    const db::Params type{{QStringLiteral("BatchType"), batchType}};
    anyBatch = !con->scalar(QStringLiteral("SELECT B.BATCH FROM BATCHTTL B WHERE B.BATCHTYPE = :BatchType"), type)
                    .isNull();
    journalPrinted =
        !con->scalar(QStringLiteral("SELECT B.BATCH FROM BATCHTTL B WHERE B.BATCHTYPE = :BatchType AND B.PRNJRNL = TRUE"),
                     type)
             .isNull();
}

} // namespace zarn::ledgers
