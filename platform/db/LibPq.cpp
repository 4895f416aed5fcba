#include "LibPq.h"
#include "zarn/db/Errors.h"

namespace zarn::db {

const LibPq &pq()
{
    static const OnDemandFunctions<LibPq> loaded(QStringLiteral("pq"), 5, [](OnDemandLibrary &library, LibPq &functions) {
        ZARN_LIBPQ_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE)
    });
    if (!loaded.loaded())
        throw DbError(QStringLiteral("The PostgreSQL client could not be loaded: ") + loaded.error());
    return loaded.functions();
}

} // namespace zarn::db
