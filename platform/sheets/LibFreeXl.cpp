/*
 * A function-local static resolves the FreeXL table once, even when threads race for it; each call
 * passes through orThrow.
 */
#include "LibFreeXl.h"

namespace zarn::sheets {

const LibFreeXl &freexl()
{
    static const ondemand::OnDemandFunctions<LibFreeXl> loaded(
        QStringLiteral("freexl"), 1,
        [](ondemand::OnDemandLibrary &library, LibFreeXl &functions) { ZARN_FREEXL_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE) });
    return loaded.orThrow<ondemand::LibraryMissing>(QStringLiteral("The .xls reader"));
}

} // namespace zarn::sheets
