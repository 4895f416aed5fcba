// A procedure library for the tests: loading it registers ProbeDouble, as
// loading the server's procedures registers theirs.
#include "zarn/db/Procedures.h"

namespace {

const bool g_registered = [] {
    zarn::db::registerProcedure(QStringLiteral("ProbeDouble"), [](zarn::db::Connection &, const QVariantList &args) {
        zarn::db::ProcedureResult r;
        r.columns = {QStringLiteral("Doubled")};
        r.rows = {{args.value(0).toLongLong() * 2}};
        return r;
    });
    return true;
}();

} // namespace
