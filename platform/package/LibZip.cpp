/*
 * Loads libzip on the first call and returns its function table, or throws LibraryMissing on each
 * call if that failed.
 */
#include "zarn/package/LibZip.h"

namespace zarn::package {

const LibZip &libzip()
{
    static const ondemand::OnDemandFunctions<LibZip> loaded(
        QStringLiteral("zip"), 4,
        [](ondemand::OnDemandLibrary &library, LibZip &functions) { ZARN_LIBZIP_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE) });
    return loaded.orThrow<ondemand::LibraryMissing>(QStringLiteral("The zip library"));
}

} // namespace zarn::package
