// A posting library for the Order Entry tests: each order-entry export tries
// to close the program's main windows while it runs and appends
// "<export>\t<closed 0|1>" to the file ZARN_POSTING_TRACE names; with
// ZARN_POSTING_PROBE_RAISE=1 it then raises.
#include "zarn/base/PostingAbi.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

bool probe(const char *name)
{
    bool closed = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            closed = w->close() || closed;
    if (const char *file = std::getenv("ZARN_POSTING_TRACE"); file && *file)
        if (std::FILE *f = std::fopen(file, "a")) {
            std::fprintf(f, "%s\t%d\n", name, closed ? 1 : 0);
            std::fclose(f);
        }
    if (const char *raise = std::getenv("ZARN_POSTING_PROBE_RAISE"); raise && raise[0] == '1')
        throw std::runtime_error("the posting run failed");
    return false;
}

} // namespace

#define ZARN_CLOSE_PROBE(name)                                                                                         \
    ZARN_POSTING_EXPORT bool name(void *, const ZarnShortString *, const ZarnShortString *, bool)                      \
    {                                                                                                                  \
        return probe(#name);                                                                                           \
    }

ZARN_CLOSE_PROBE(OEInvoicePostingAll)
ZARN_CLOSE_PROBE(OEInvoicePostingAllByUser)
ZARN_CLOSE_PROBE(OEInvoicePostingAllByDepartment)
ZARN_CLOSE_PROBE(OEInvoicePostingAllPostable)
ZARN_CLOSE_PROBE(OEInvoicePostingSelective)
