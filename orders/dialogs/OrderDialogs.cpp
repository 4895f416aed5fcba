#include "zarn/orders/OrderDialogs.h"

namespace zarn::orders {

TOrderDialogAnswers &OrderDialogAnswers()
{
    static TOrderDialogAnswers answers;
    return answers;
}

bool ExecuteMarginOverride(QString &approvedBy, db::Money approvedMargin, db::Money minMargin)
{
    const auto &a = OrderDialogAnswers().marginOverride;
    return a ? a(approvedBy, approvedMargin, minMargin) : false;
}

void AskLostReason(QString &reason)
{
    const auto &a = OrderDialogAnswers().lostReason;
    reason = a ? a() : QString();
}

db::Money PickExcelPrice(const QString &fileName, const QString &item, const QString &description)
{
    const auto &a = OrderDialogAnswers().excelPrice;
    return a ? a(fileName, item, description) : db::Money();
}

int AskDuplicateCuts(db::Money qty, db::Money maxQty)
{
    const auto &a = OrderDialogAnswers().duplicateCuts;
    return a ? a(qty, maxQty) : -1;
}

} // namespace zarn::orders
