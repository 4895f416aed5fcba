/*
 * Completes one or more stages of an order's path and collects the SQL that records it. Execute
 * checks the order and the stages in the database, loads the path when the first open stage turns
 * up, and completes stages in memory, each ID starting from the current stage the one before it
 * left. The changed columns and the order's new CP_Stage then go into lines_ as statements.
 */
#include "zarn/orders/CPSystemUpdate.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/CPDelayForms.h"

#include <optional>
#include <utility>

namespace zarn::orders {

namespace {

// Message `number` naming the order ("Order" and its number).
[[noreturn]] void raiseForOrder(int number, const QString &docNumber)
{
    throw EZarnException(number, {19}, {docNumber.trimmed()});
}

} // namespace

TdmCPSystemUpdateSQL::TdmCPSystemUpdateSQL(const QString &number, const QString &type, const db::ConnectionPtr &program,
                                           const db::ConnectionPtr &connection, sqlstatements::TSQLLines &lines, int stageID)
    : TdmCPSystemUpdateSQL(number, type, program, connection, lines, std::vector<int>{stageID})
{
}

// Without a connection a clone of the program's is used, so program may be null only when
// connection is given.
TdmCPSystemUpdateSQL::TdmCPSystemUpdateSQL(const QString &number, const QString &type, const db::ConnectionPtr &program,
                                           const db::ConnectionPtr &connection, sqlstatements::TSQLLines &lines,
                                           std::vector<int> stageIDs)
    : number_(number), type_(type), con_(connection ? connection : program->clone()), lines_(lines),
      stageIDs_(std::move(stageIDs))
{
}

void TdmCPSystemUpdateSQL::Execute()
{
    if (type_ != QLatin1String("O"))
        throw EZarnException(6282);
    db::Query oe(con_, QStringLiteral("SELECT CP_ID, CP_Stage FROM OE WHERE Number = :N AND Type = :T"));
    oe.setParam(QStringLiteral("N"), number_);
    oe.setParam(QStringLiteral("T"), type_);
    oe.open();
    if (oe.eof())
        raiseForOrder(6118, number_);
    if (oe[QStringLiteral("CP_ID")].asInteger() == 0)
        raiseForOrder(6283, number_);
    int current = oe[QStringLiteral("CP_Stage")].isNull() ? 0 : oe[QStringLiteral("CP_Stage")].asInteger();
    // The current stage each completion leaves; unset while none moved it.
    std::optional<int> moved;
    for (const int stageID : stageIDs_) {
        // A stage of -1 stands for a finished path, so the IDs left in the list are not even
        // looked up.
        if (current == -1)
            break;
        db::Query stage(con_, QStringLiteral("SELECT Complete FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND ID = :I"));
        stage.setParam(QStringLiteral("N"), number_);
        stage.setParam(QStringLiteral("T"), type_);
        stage.setParam(QStringLiteral("I"), stageID);
        stage.open();
        if (stage.eof())
            raiseForOrder(6284, number_);
        // Once the path is read, an earlier stage of this list may have
        // completed this one: the path in memory says.
        const TCPNode *known = root_ ? root_->FindNode(stageID) : nullptr;
        if (known ? known->Complete() : stage[QStringLiteral("Complete")].asBoolean())
            continue;
        // Loaded once: a second load would throw away the completions made for earlier IDs.
        if (!root_) {
            root_ = std::make_unique<TCPRoot>(con_);
            root_->Load(number_, type_);
        }
        if (current == stageID) {
            CompleteStage(stageID);
        } else {
            // Open stages from the current one to the target complete in path order. With current
            // 4, target 7 and the path 1, 2 (3, 4), 5 (6, 7), 8 the indexes run from 3 to 6: 4, 6
            // and 7 are completed here, and branches 2 and 5 follow from 4 and 7. A current stage
            // that is not in the path gives -1 and skips the loop.
            const int from = root_->IndexOf(root_->FindNode(current));
            const int to = root_->IndexOf(root_->FindNode(stageID));
            if (from >= 0 && to >= 0 && from < to) {
                for (int i = from; i <= to; ++i) {
                    TCPNode *n = root_->GetNode(i);
                    // Branches complete through their last child.
                    if (!n->IsBranch() && !n->Complete())
                        CompleteStage(n->ID());
                }
            }
        }
        const int at = root_->IndexOf(root_->FindNode(stageID));
        if (at == root_->GetCount() - 1) {
            moved = -1;
        } else {
            // The new current stage is the first open leaf after the target, 8 in the example
            // above.
            for (int i = at + 1; i < root_->GetCount(); ++i) {
                const TCPNode *n = root_->GetNode(i);
                if (!n->IsBranch() && !n->Complete()) {
                    moved = n->ID();
                    break;
                }
            }
        }
        if (moved)
            current = *moved;
    }
    // No path was loaded, so no stage was completed and there is nothing to write.
    if (!root_)
        return;
    // Taken once after the last ID, so a stage touched by several completions still gets a single
    // UPDATE.
    for (const sqlstatements::TSQLStatement &s : root_->ChangeStatements())
        lines_.AddSQL(s);
    if (!moved)
        return;
    lines_.AddSQL(QStringLiteral("UPDATE OE SET CP_Stage = :S WHERE Number = :N AND Type = :T"),
                  {{QStringLiteral("N"), number_}, {QStringLiteral("T"), type_}, {QStringLiteral("S"), *moved}});
}

void TdmCPSystemUpdateSQL::CompleteStage(int id)
{
    TCPNode *node = root_->FindNode(id);
    // FindNode answers the root for the root's own ID, and the root is not a stage.
    if (!node || node == root_.get())
        throw EZarnException(QStringLiteral("CP Stage not found."));
    node->SetComplete(true);
    // Compared after SetComplete, which has just worked out the actual days.
    if (node->SDays() < node->ADays())
        ShowCPDelayed(lines_, number_, type_, con_, node->ADays(), id);
}

void CompleteCPStage(const QString &OENumber, const QString &OEType, const db::ConnectionPtr &program,
                     const db::ConnectionPtr &connection, sqlstatements::TSQLLines &SQLLines, int StageID)
{
    TdmCPSystemUpdateSQL dm(OENumber, OEType, program, connection, SQLLines, StageID);
    dm.Execute();
}

void CompleteCPStages(const QString &OENumber, const QString &OEType, const db::ConnectionPtr &program,
                      const db::ConnectionPtr &connection, sqlstatements::TSQLLines &SQLLines, const std::vector<int> &StageIDs)
{
    TdmCPSystemUpdateSQL dm(OENumber, OEType, program, connection, SQLLines, StageIDs);
    dm.Execute();
}

} // namespace zarn::orders
