#pragma once
// The trace line a test posting library writes for each call it gets: the
// export's name, its texts in argument order, then `rest` (numbers, flags,
// dates) and whether a window was passed, tab-separated, appended to the
// file ZARN_POSTING_TRACE names. Callers' tests read these lines back.

#include "zarn/base/PostingAbi.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace zarn::postingtrace {

// A date as a trace line shows it: its day number with six decimals and a
// '.', whatever the user's LC_NUMERIC (which printf's "%f" would follow).
struct TraceDate {
    explicit TraceDate(double date)
    {
        const auto r = std::to_chars(text, text + sizeof text - 1, date, std::chars_format::fixed, 6);
        *(r.ec == std::errc() ? r.ptr : text) = '\0';
    }
    char text[48];
};

inline void WriteTraceLine(const char *call, const void *window, std::initializer_list<const ZarnShortString *> texts,
                           const char *rest = "")
{
    const char *file = std::getenv("ZARN_POSTING_TRACE");
    if (!file || !*file)
        return;
    std::FILE *f = std::fopen(file, "a");
    if (!f)
        return;
    std::fputs(call, f);
    for (const ZarnShortString *s : texts) {
        std::fputc('\t', f);
        if (s) // an argument the signature lacks is an empty field
            std::fwrite(s->text, 1, s->length, f);
    }
    std::fprintf(f, "%s\t%d\n", rest, window ? 1 : 0);
    std::fclose(f);
}

} // namespace zarn::postingtrace
