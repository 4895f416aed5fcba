#pragma once
#include "zarn/db/Schema.h"

#include <QSqlField>
#include <QString>
#include <sys/types.h>

namespace zarn::db {
// Start time of a process as the kernel counts it, so that a reused process
// id is not taken for the process that held a lock; empty when it is gone.
QString processStartTime(pid_t pid);
// The field type of a result column the schema does not declare.
FieldType fieldTypeOf(const QSqlField &f);
} // namespace zarn::db
