#pragma once
// System events that complete stages of an order's critical path. The data
// module loads the order's path, completes the stage (and every unfinished
// stage before it, from the current one), asks why when a stage overran, and
// appends the resulting statements to the caller's list; the caller runs the
// list in one transaction. It writes nothing itself.

#include "zarn/db/Connection.h"
#include "zarn/orders/CPModel.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <memory>
#include <vector>

namespace zarn::orders {

class TdmCPSystemUpdateSQL {
public:
    // Works on `connection`; without one, on a clone of `program` (the
    // program's connection) that it closes again.
    TdmCPSystemUpdateSQL(const QString &number, const QString &type, const db::ConnectionPtr &program,
                         const db::ConnectionPtr &connection, sqlstatements::TSQLLines &lines, int stageID);
    // Several stages completed in the order given, on one reading of the
    // path: each later stage sees the earlier ones complete, and the list
    // gets one statement per changed stage.
    TdmCPSystemUpdateSQL(const QString &number, const QString &type, const db::ConnectionPtr &program,
                         const db::ConnectionPtr &connection, sqlstatements::TSQLLines &lines, std::vector<int> stageIDs);

    // 6282 unless an order; 6118 / 6283 / 6284 for a missing order, path or
    // stage; nothing appended for a finished path or a stage already complete.
    void Execute();
    // Completes one stage with its cascades; an overrun opens the delay dialog.
    void CompleteStage(int id);

private:
    QString number_, type_;
    db::ConnectionPtr con_;
    sqlstatements::TSQLLines &lines_;
    std::vector<int> stageIDs_;
    std::unique_ptr<TCPRoot> root_;
};

void CompleteCPStage(const QString &OENumber, const QString &OEType, const db::ConnectionPtr &program,
                     const db::ConnectionPtr &connection, sqlstatements::TSQLLines &SQLLines, int StageID);
// The stages one after another into one list, as if each were completed
// and written before the next is read.
void CompleteCPStages(const QString &OENumber, const QString &OEType, const db::ConnectionPtr &program,
                      const db::ConnectionPtr &connection, sqlstatements::TSQLLines &SQLLines, const std::vector<int> &StageIDs);

} // namespace zarn::orders
