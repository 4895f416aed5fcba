/*
 * Fills one process-wide table of client function pointers and hands out references to it.
 */
#include "LibPq.h"
#include "zarn/db/Errors.h"

namespace zarn::db {

const LibPq &pq()
{
    // Being a local static, it is built once, even when threads race here.
    static const ondemand::OnDemandFunctions<LibPq> loaded(
        QStringLiteral("pq"), 5,
        [](ondemand::OnDemandLibrary &library, LibPq &functions) { ZARN_LIBPQ_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE) });
    return loaded.orThrow<DbError>(QStringLiteral("The PostgreSQL client"));
}

} // namespace zarn::db
