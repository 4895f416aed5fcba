// A library in the posting library's place that has none of its calls: the
// programs must answer false without calling anything.

#include "zarn/base/PostingAbi.h"

ZARN_POSTING_EXPORT int ZarnPostingNoCalls()
{
    return 0;
}
