#pragma once
#include "zarn/db/Connection.h"

#include <QList>
#include <QVariantMap>

namespace zarn::db {

// Every row of a read-only statement, each as its column names in capitals
// and their values; the parameters are bound.
QList<QVariantMap> RowsOf(Connection &con, const QString &sql, const Params &params);

} // namespace zarn::db
