#pragma once
// Rows the loads write: one bound INSERT of named columns.

#include "zarn/db/Connection.h"

#include <QVariantMap>

namespace zarn::ad {

// INSERT INTO table of `values`' columns, every value bound.
void InsertRow(db::Connection &con, const QString &table, const QVariantMap &values);
bool ItemExists(db::Connection &con, const QString &item);

} // namespace zarn::ad
