#pragma once
// What the memo dialog, the memo window and the purge dialog share: short
// texts, their buttons and the money shown.

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"

#include <QPushButton>

namespace zarn::ledgers::memotext {

inline QString rs(const char *text)
{
    return QString::fromLatin1(text);
}

// The message number that names a memo.
inline constexpr int kMemo = 221;

inline QPushButton *button(const char *name, int caption)
{
    auto *b = new QPushButton(LoadZarnResString(caption));
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// In the price display format of Sys.
inline QString moneyText(db::Money m)
{
    const QString format = dmSys() ? dmSys()->GetPriceDisplayFormat() : rs("#,##0.00");
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
}

} // namespace zarn::ledgers::memotext
