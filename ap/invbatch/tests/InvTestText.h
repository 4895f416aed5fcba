#pragma once
// Short spellings the supplier-invoice tests share: literal texts, amounts,
// and the message number (with its inserted texts) a call is refused with.

#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"

#include <QList>
#include <QString>
#include <functional>

namespace zarn::ap::invtest {

inline QString s(const char *t) { return QString::fromLatin1(t); }
inline db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// 0 when the call is not refused.
inline int raised(const std::function<void()> &call, QList<int> *inserted = nullptr)
{
    try {
        call();
    } catch (const EZarnException &e) {
        if (inserted)
            *inserted = e.inserted();
        return e.number();
    }
    return 0;
}

} // namespace zarn::ap::invtest
