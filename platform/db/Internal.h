#pragma once
#include "zarn/db/Schema.h"

#include <QSqlField>
#include <QString>
#include <QVariantList>
#include <vector>
#include <sys/types.h>

namespace zarn::db {

class Connection;
// Start time of a process as the kernel counts it, so that a reused process
// id is not taken for the process that held a lock; empty when it is gone.
QString processStartTime(pid_t pid);
// Writes the changed values of one row back by its record number; a row that
// is gone raises DbError.
void updateByRecNo(Connection &con, const QString &table, const std::vector<FieldDef> &defs, const QVariantList &oldValues,
                   const QVariantList &newValues, qint64 recNo);
void deleteByRecNo(Connection &con, const QString &table, qint64 recNo);
// The field type of a result column the schema does not declare.
FieldType fieldTypeOf(const QSqlField &f);
} // namespace zarn::db
