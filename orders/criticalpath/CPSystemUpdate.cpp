#include "zarn/orders/CPSystemUpdate.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/CPDelayForms.h"

namespace zarn::orders {

namespace {

// Message `number` naming the order ("Order" and its number).
[[noreturn]] void raiseForOrder(int number, const QString &docNumber)
{
    throw EZarnException(number, {19}, {docNumber.trimmed()});
}

} // namespace

TdmCPSystemUpdateSQL::TdmCPSystemUpdateSQL(const QString &number, const QString &type, const db::ConnectionPtr &program,
                                           const db::ConnectionPtr &connection, posting::TSQLLines &lines, int stageID)
    : number_(number), type_(type), con_(connection ? connection : program->clone()), lines_(lines), stageID_(stageID)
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
    const int current = oe[QStringLiteral("CP_Stage")].isNull() ? 0 : oe[QStringLiteral("CP_Stage")].asInteger();
    if (current == -1)
        return;
    db::Query stage(con_, QStringLiteral("SELECT Complete FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND ID = :I"));
    stage.setParam(QStringLiteral("N"), number_);
    stage.setParam(QStringLiteral("T"), type_);
    stage.setParam(QStringLiteral("I"), stageID_);
    stage.open();
    if (stage.eof())
        raiseForOrder(6284, number_);
    if (stage[QStringLiteral("Complete")].asBoolean())
        return;

    root_ = std::make_unique<TCPRoot>(con_);
    root_->Load(number_, type_);
    if (current == stageID_) {
        CompleteStage(stageID_);
    } else {
        const int from = root_->IndexOf(root_->FindNode(current));
        const int to = root_->IndexOf(root_->FindNode(stageID_));
        if (from >= 0 && to >= 0 && from < to) {
            for (int i = from; i <= to; ++i) {
                TCPNode *n = root_->GetNode(i);
                // Branches complete through their last child.
                if (!n->IsBranch() && !n->Complete())
                    CompleteStage(n->ID());
            }
        }
    }
    for (const posting::TSQLStatement &s : root_->ChangeStatements())
        lines_.AddSQL(s);

    const db::Params doc{{QStringLiteral("N"), number_}, {QStringLiteral("T"), type_}};
    const int at = root_->IndexOf(root_->FindNode(stageID_));
    if (at == root_->GetCount() - 1) {
        lines_.AddSQL(QStringLiteral("UPDATE OE SET CP_Stage = -1 WHERE Number = :N AND Type = :T"), doc);
        return;
    }
    for (int i = at + 1; i < root_->GetCount(); ++i) {
        const TCPNode *n = root_->GetNode(i);
        if (!n->IsBranch() && !n->Complete()) {
            db::Params p = doc;
            p.insert(QStringLiteral("S"), n->ID());
            lines_.AddSQL(QStringLiteral("UPDATE OE SET CP_Stage = :S WHERE Number = :N AND Type = :T"), p);
            return;
        }
    }
}

void TdmCPSystemUpdateSQL::CompleteStage(int id)
{
    TCPNode *node = root_->FindNode(id);
    if (!node || node == root_.get())
        throw EZarnException(QStringLiteral("CP Stage not found."));
    node->SetComplete(true);
    if (node->SDays() < node->ADays())
        ShowCPDelayed(lines_, number_, type_, con_, node->ADays(), id);
}

void CompleteCPStage(const QString &OENumber, const QString &OEType, const db::ConnectionPtr &program,
                     const db::ConnectionPtr &connection, posting::TSQLLines &SQLLines, int StageID)
{
    TdmCPSystemUpdateSQL dm(OENumber, OEType, program, connection, SQLLines, StageID);
    dm.Execute();
}

} // namespace zarn::orders
