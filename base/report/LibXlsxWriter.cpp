/*
 * Keeps the xlsxwriter function table in a function-local static, so it is set up on the first
 * call and shared by later ones.
 */
#include "zarn/base/LibXlsxWriter.h"

namespace zarn {

const LibXlsxWriter &xlsxwriter()
{
    static const ondemand::OnDemandFunctions<LibXlsxWriter> loaded(
        QStringLiteral("xlsxwriter"), 4, [](ondemand::OnDemandLibrary &library, LibXlsxWriter &functions) {
            ZARN_LIBXLSXWRITER_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE)
        });
    return loaded.orThrow<ondemand::LibraryMissing>(QStringLiteral("The spreadsheet writer"));
}

} // namespace zarn
