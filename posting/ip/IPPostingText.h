#pragma once
// What the inventory postings share inside the library: their refusals and
// how amounts reach the log texts and the statements.

#include "zarn/db/Money.h"
#include "zarn/posting/PostingObjs.h"

#include <QVariant>

namespace zarn::posting::ipposting {

[[noreturn]] inline void fail(int number, const QList<int> &inserted = {}, const QVariantList &args = {})
{
    throw EPostingVerifyFail(number, inserted, args);
}
[[noreturn]] inline void failText(const QString &text)
{
    throw EPostingVerifyFail(text);
}
// An amount for a "%m" place of a log text.
inline QVariant moneyArg(db::Money m)
{
    return QVariant::fromValue(m.toDouble());
}
// A quantity for a "%f" place of a log text.
inline QVariant qtyArg(db::Money m)
{
    return QVariant::fromValue(m.toDouble());
}
// A quantity or amount bound to a statement: exact, four decimals.
inline QVariant bound(db::Money m)
{
    return QVariant::fromValue(m);
}

} // namespace zarn::posting::ipposting

namespace zarn::posting {
class TAccount;
class TCustomBatch;
class TIPLookups;
struct TItemInfo;
// The offset and inventory accounts of a quantity or value adjustment line
// (EPostingVerifyFail at the first rule that fails): the offset account
// complete, found, no header, no inventory account and no control account
// but inventory shrinkage; the item's inventory account complete, not the
// offset account, found, no header, an inventory account, no control
// account; with entities in account codes, the offset account of the
// item's entity.
void VerifyAdjustmentAccounts(const TCustomBatch &batch, TIPLookups &look, const TAccount &offsetAccount, const TItemInfo &info);
} // namespace zarn::posting
