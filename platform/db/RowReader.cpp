#include "RowReader.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Money.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <limits>
#include <sqlite3.h>

namespace zarn::db {

RowReader::RowReader(QSqlQuery &q) : q_(&q)
{
    // Floating values come as the driver's default policy gives them; any
    // other policy is left to the driver.
    const QSql::NumericalPrecisionPolicy policy = q.numericalPrecisionPolicy();
    if (!q.isActive() || !q.isSelect() || (policy != QSql::LowPrecisionDouble && policy != QSql::HighPrecision))
        return;
    const QSqlResult *result = q.result();
    const QVariant handle = result ? result->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return;
    stmt_ = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (!stmt_)
        return;
    const QSqlRecord rec = q.record();
    nullTypes_.reserve(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i)
        nullTypes_.push_back(rec.field(i).metaType());
}

bool RowReader::next()
{
    if (!stmt_)
        return q_->next();
    if (done_)
        return false;
    if (!started_) {
        started_ = true;
        // A statement that has run stands on its first row once it has been
        // stepped; one that has not been stepped yet is moved by the query,
        // which then leaves it on that row too.
        if (sqlite3_stmt_busy(stmt_))
            return true;
        if (q_->next() && sqlite3_stmt_busy(stmt_))
            return true;
        done_ = true;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    done_ = true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3 *db = sqlite3_db_handle(stmt_);
    throw DbError(QStringLiteral("Reading the rows failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))), q_->lastQuery());
}

QVariant RowReader::value(int column) const
{
    if (!stmt_)
        return q_->value(column);
    if (column < 0 || column >= int(nullTypes_.size()))
        return QVariant();
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL:
        return QVariant(nullTypes_[size_t(column)]);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, column)), sqlite3_column_bytes(stmt_, column));
    default: {
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt_, column));
        return QString(text, sqlite3_column_bytes16(stmt_, column) / qsizetype(sizeof(QChar)));
    }
    }
}

QVariant RowReader::fieldValue(int column, FieldType type) const
{
    if (stmt_ && column >= 0 && column < int(nullTypes_.size())) {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return QVariant(); // a null is no value whatever the field's type
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt_, column);
            switch (type) {
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::AutoInc:
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    return QVariant(int(v));
                break;
            case FieldType::LargeInt:
                return QVariant(qlonglong(v));
            case FieldType::Boolean:
                return QVariant(v != 0);
            case FieldType::Double:
                return QVariant(double(v));
            case FieldType::Money:
                return QVariant::fromValue(Money::fromRaw(v * Money::Scale));
            default:
                break;
            }
            break;
        }
        case SQLITE_FLOAT:
            if (type == FieldType::Double)
                return QVariant(sqlite3_column_double(stmt_, column));
            if (type == FieldType::Money)
                return QVariant::fromValue(Money::fromDouble(sqlite3_column_double(stmt_, column)));
            break;
        default:
            break;
        }
    }
    return coerceToField(type, 0, value(column));
}

} // namespace zarn::db
