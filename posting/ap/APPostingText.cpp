/*
 * Masks account segments in place, so the pattern keeps the code's length.
 */
#include "APPostingText.h"

#include "zarn/posting/PostingObjs.h"

namespace zarn::posting::appost {

QString AnyEntityAndCostCentre(const QString &code, const TAccountInfo *info)
{
    QString out = code;
    if (!info)
        return out;
    const auto blank = [&out](qint16 pos, qint16 len) {
        // Positions count from 1: pos 5, len 2 masks indexes 4 and 5.
        for (int i = pos - 1; i >= 0 && i < pos - 1 + len && i < out.size(); ++i)
            out[i] = QLatin1Char('_');
    };
    blank(info->EntPos, info->EntLen);
    blank(info->CstCtrPos, info->CstCtrLen);
    return out;
}

} // namespace zarn::posting::appost
