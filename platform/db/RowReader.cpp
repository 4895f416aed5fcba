#include "RowReader.h"
#include "Internal.h"
#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Money.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QDate>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "LibPq.h"
#include <sqlite3.h>

namespace zarn::db {

QSqlQuery RowReader::prepareWhole(Connection &con, const QString &nativeSql, const Params &params)
{
    QSqlQuery q = con.prepareCached(nativeSql, params);
    if (con.backend() == Backend::PostgreSQL)
        q.setForwardOnly(false);
    return q;
}

LiteSelect::~LiteSelect()
{
    sqlite3_finalize(stmt);
}

RowReader::RowReader(QSqlQuery &q) : q_(&q)
{
    readFrom(q);
}

RowReader::RowReader(Connection &con, const QString &nativeSql, const Params &params, const QString &contextSql)
{
    lite_ = con.runLiteSelect(nativeSql, params, contextSql);
    if (lite_) {
        stmt_ = lite_->stmt;
        columns_ = sqlite3_column_count(stmt_);
        started_ = done_ = !lite_->hasRow;
        return;
    }
    own_.emplace(prepareWhole(con, nativeSql, params));
    con.execNative(*own_, contextSql);
    q_ = &*own_;
    readFrom(*own_);
}

RowReader::~RowReader()
{
    if (lite_)
        sqlite3_reset(stmt_);
    else if (own_)
        own_->finish();
}

namespace {
// A declared column type as the driver reads it.
QMetaType declaredType(const char *declared)
{
    const QByteArray type = QByteArray(declared).toLower();
    if (type == "integer" || type == "int")
        return QMetaType(QMetaType::Int);
    if (type == "double" || type == "float" || type == "real" || type.startsWith("numeric"))
        return QMetaType(QMetaType::Double);
    if (type == "blob")
        return QMetaType(QMetaType::QByteArray);
    if (type == "boolean" || type == "bool")
        return QMetaType(QMetaType::Bool);
    return QMetaType(QMetaType::QString);
}

// An undeclared column (an expression) is typed by its value in the row
// stood on, as the driver types it by the first row.
QMetaType valueType(int kind)
{
    switch (kind) {
    case SQLITE_INTEGER:
        return QMetaType(QMetaType::Int);
    case SQLITE_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQLITE_BLOB:
        return QMetaType(QMetaType::QByteArray);
    case SQLITE_TEXT:
        return QMetaType(QMetaType::QString);
    default:
        return QMetaType();
    }
}
} // namespace

QSqlRecord RowReader::record() const
{
    if (!lite_)
        return q_ ? q_->record() : QSqlRecord();
    // A statement made again by the engine after another program changed
    // the table may answer other columns.
    if (lite_->record && lite_->record->count() == columns_)
        return *lite_->record;
    QSqlRecord rec;
    bool fixed = true;
    const bool onRow = sqlite3_stmt_busy(stmt_) && !done_;
    for (int i = 0; i < columns_; ++i) {
        QString name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
        name.remove(QLatin1Char('"'));
        const char *declared = sqlite3_column_decltype(stmt_, i);
        const bool isDeclared = declared && *declared;
        fixed = fixed && isDeclared;
        rec.append(QSqlField(name, isDeclared ? declaredType(declared) : onRow ? valueType(sqlite3_column_type(stmt_, i)) : QMetaType()));
    }
    if (fixed)
        lite_->record = rec;
    return rec;
}

void RowReader::readFrom(QSqlQuery &q)
{
    // Floating values come as the driver's default policy gives them; any
    // other policy is left to the driver.
    const QSql::NumericalPrecisionPolicy policy = q.numericalPrecisionPolicy();
    if (!q.isActive() || !q.isSelect() || (policy != QSql::LowPrecisionDouble && policy != QSql::HighPrecision))
        return;
    const QSqlResult *result = q.result();
    const QVariant handle = result ? result->handle() : QVariant();
    // The handle is named by the client's own struct, or by its typedef.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "pg_result*") == 0 || qstrcmp(handle.typeName(), "PGresult*") == 0)) {
        readPgResult(*static_cast<PGresult *const *>(handle.constData()), q, policy);
        return;
    }
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return;
    stmt_ = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (stmt_)
        columns_ = sqlite3_column_count(stmt_);
}

int RowReader::columnCount() const
{
    return native() ? columns_ : record().count();
}

QMetaType RowReader::nullType(int column) const
{
    if (nullTypes_.empty()) {
        const QSqlRecord rec = record();
        nullTypes_.reserve(size_t(rec.count()));
        for (int i = 0; i < rec.count(); ++i)
            nullTypes_.push_back(rec.field(i).metaType());
    }
    return column >= 0 && column < int(nullTypes_.size()) ? nullTypes_[size_t(column)] : QMetaType();
}

pg_conn *pgConnOf(const QSqlDriver *driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

void RowReader::readPgResult(PGresult *result, QSqlQuery &q, QSql::NumericalPrecisionPolicy policy)
{
    // A query read forward only may hold one row at a time from the server.
    if (!result || q.isForwardOnly() || pq().PQresultStatus(result) != PGRES_TUPLES_OK)
        return;
    // Texts as the driver reads them on a connection that speaks UTF-8.
    const PGconn *pgCon = pgConnOf(q.driver());
    const char *encoding = pgCon ? pq().PQparameterStatus(pgCon, "client_encoding") : nullptr;
    if (!encoding || (qstricmp(encoding, "UTF8") != 0 && qstricmp(encoding, "UNICODE") != 0))
        return;
    std::vector<PgKind> kinds;
    const int columns = pq().PQnfields(result);
    kinds.reserve(size_t(std::max(columns, 0)));
    for (int i = 0; i < columns; ++i) {
        // The server's own type numbers of the built-in types.
        switch (pq().PQftype(result, i)) {
        case 16: // boolean
            kinds.push_back(PgKind::Bool);
            break;
        case 21: // smallint
        case 23: // integer
            kinds.push_back(PgKind::Int);
            break;
        case 20: // bigint
            kinds.push_back(PgKind::LargeInt);
            break;
        case 700: // real
        case 701: // double precision
            kinds.push_back(PgKind::Floating);
            break;
        case 1700: // numeric
            kinds.push_back(policy == QSql::HighPrecision ? PgKind::NumericText : PgKind::Numeric);
            break;
        case 25:   // text
        case 1042: // character
        case 1043: // character varying
            kinds.push_back(PgKind::Text);
            break;
        case 1082: // date
            kinds.push_back(PgKind::Date);
            break;
        default:
            return; // read by the driver
        }
    }
    columns_ = columns;
    pg_ = result;
    pgRows_ = pq().PQntuples(result);
    pgKinds_ = std::move(kinds);
}

QString RowReader::pgText(int column, const char *bytes, int size) const
{
    if (pgTexts_.empty())
        pgTexts_.resize(size_t(columns_));
    PgText &last = pgTexts_[size_t(column)];
    if (last.size != size || (last.bytes != bytes && std::memcmp(last.bytes, bytes, size_t(size)) != 0)) {
        last.text = QString::fromUtf8(bytes, size);
        last.size = size;
    }
    last.bytes = bytes;
    return last.text;
}

QString RowReader::liteText(int column, const char *bytes, int size) const
{
    // A row read alone (a key's look-up of a wide row) keeps nothing.
    if (!pastFirstRow_)
        return QString::fromUtf8(bytes, size);
    if (liteTexts_.empty())
        liteTexts_.resize(size_t(columns_));
    LiteText &last = liteTexts_[size_t(column)];
    if (!last.made || last.bytes.size() != size_t(size) || std::memcmp(last.bytes.data(), bytes, size_t(size)) != 0) {
        last.text = QString::fromUtf8(bytes, size);
        last.bytes.assign(bytes, size_t(size));
        last.made = true;
    }
    return last.text;
}

QVariant RowReader::pgValue(int column) const
{
    if (pq().PQgetisnull(pg_, pgRow_, column))
        return QVariant(nullType(column));
    const char *text = pq().PQgetvalue(pg_, pgRow_, column);
    switch (pgKinds_[size_t(column)]) {
    case PgKind::Bool:
        return QVariant(text[0] == 't');
    case PgKind::Int:
        return QVariant(int(std::strtol(text, nullptr, 10)));
    case PgKind::LargeInt:
        return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
    case PgKind::Floating:
    case PgKind::Numeric: {
        if (std::strcmp(text, "NaN") == 0)
            return QVariant(std::nan(""));
        if (std::strcmp(text, "Infinity") == 0)
            return QVariant(std::numeric_limits<double>::infinity());
        if (std::strcmp(text, "-Infinity") == 0)
            return QVariant(-std::numeric_limits<double>::infinity());
        return QVariant(QByteArray::fromRawData(text, pq().PQgetlength(pg_, pgRow_, column)).toDouble());
    }
    case PgKind::NumericText:
        return QString::fromLatin1(text, pq().PQgetlength(pg_, pgRow_, column));
    case PgKind::Text:
        return QString::fromUtf8(text, pq().PQgetlength(pg_, pgRow_, column));
    case PgKind::Date:
        return QVariant(QDate::fromString(QString::fromLatin1(text, pq().PQgetlength(pg_, pgRow_, column)), Qt::ISODate));
    }
    return QVariant();
}

bool RowReader::next()
{
    if (pg_) {
        if (pgRow_ + 1 >= pgRows_) {
            pgRow_ = pgRows_;
            return false;
        }
        ++pgRow_;
        return true;
    }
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
        if (q_ && q_->next() && sqlite3_stmt_busy(stmt_))
            return true;
        done_ = true;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        pastFirstRow_ = true;
        return true;
    }
    done_ = true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3 *db = sqlite3_db_handle(stmt_);
    throw DbError(QStringLiteral("Reading the rows failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))),
                  q_ ? q_->lastQuery() : QString::fromUtf8(sqlite3_sql(stmt_)));
}

QVariant RowReader::value(int column) const
{
    if (pg_)
        return column >= 0 && column < int(pgKinds_.size()) && pgRow_ >= 0 && pgRow_ < pgRows_ ? pgValue(column) : QVariant();
    if (!stmt_)
        return q_->value(column);
    if (column < 0 || column >= columns_)
        return QVariant();
    return liteValue(column, sqlite3_column_type(stmt_, column));
}

QVariant RowReader::liteValue(int column, int kind) const
{
    switch (kind) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL:
        return QVariant(nullType(column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, column)), sqlite3_column_bytes(stmt_, column));
    default: {
        // The stored UTF-8 as it lies in the row: asking the engine for
        // UTF-16 would have it convert into a buffer of its own first.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
    }
    }
}

namespace {
std::atomic<quint64> generalConversions{0};

// A stored text is nearly always as its field keeps it: no NUL, and (a
// fixed-width text) no trailing blank. Told from the bytes, it is made once,
// without the general conversion.
bool storedAsKept(FieldType type, const char *text, int bytes)
{
    return (type == FieldType::String || type == FieldType::Memo) && text && std::memchr(text, 0, size_t(bytes)) == nullptr
           && (type == FieldType::Memo || bytes == 0 || text[bytes - 1] != ' ');
}

// A number as the server writes it ("-12.5", "1.5e+20"), read whole; the
// named values (NaN, Infinity) and anything else are left to the general
// reading.
std::optional<double> plainDouble(const char *text, int bytes)
{
    double d = 0;
    const auto [end, ec] = std::from_chars(text, text + bytes, d);
    if (ec != std::errc() || end != text + bytes || bytes == 0 || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// The day of the server's own form of a date, "yyyy-mm-dd"; any other form
// (a year past 9999, one before the common era) is left to the general
// reading. An impossible day is no valid date, as the general reading gives it.
std::optional<QDate> isoDay(const char *text, int bytes)
{
    if (bytes != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, to[3] = {4, 7, 10};
    for (int p = 0; p < 3; ++p)
        for (int i = from[p]; i < to[p]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    return QDate(parts[0], parts[1], parts[2]);
}
} // namespace

quint64 RowReader::valuesConvertedGenerally()
{
    return generalConversions;
}

QVariant RowReader::fieldValue(int column, FieldType type) const
{
    if (pg_ && column >= 0 && column < int(pgKinds_.size()) && pgRow_ >= 0 && pgRow_ < pgRows_) {
        // A null is no value whatever the field's type, and needs no column
        // types asked for.
        if (pq().PQgetisnull(pg_, pgRow_, column))
            return QVariant();
        const PgKind kind = pgKinds_[size_t(column)];
        const char *text = pq().PQgetvalue(pg_, pgRow_, column);
        const int bytes = pq().PQgetlength(pg_, pgRow_, column);
        switch (kind) {
        case PgKind::Numeric:
        case PgKind::NumericText:
            // An amount from its decimal text, every place kept: through a
            // double a large one could come back a ten-thousandth off.
            if (type == FieldType::Money)
                if (const auto m = parseAmount(QByteArrayView(text, bytes)))
                    return QVariant::fromValue(*m);
            [[fallthrough]];
        case PgKind::Floating:
            // The server's shortest decimal form, read to the nearest double
            // as the general reading does, without a copy of the text.
            if (type == FieldType::Double && kind != PgKind::NumericText)
                if (const auto d = plainDouble(text, bytes))
                    return QVariant(*d);
            break;
        case PgKind::Text:
            if (storedAsKept(type, text, bytes))
                return QVariant(pgText(column, text, bytes));
            break;
        case PgKind::Bool:
            if (type == FieldType::Boolean)
                return QVariant(text[0] == 't');
            break;
        case PgKind::Int:
            if (type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::AutoInc)
                return QVariant(int(std::strtol(text, nullptr, 10)));
            break;
        case PgKind::LargeInt:
            if (type == FieldType::LargeInt)
                return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
            break;
        case PgKind::Date:
            if (type == FieldType::Date)
                if (const auto day = isoDay(text, bytes))
                    return QVariant(*day);
            break;
        }
        ++generalConversions;
        return coerceToField(type, 0, pgValue(column));
    }
    if (stmt_ && column >= 0 && column < columns_) {
        // The engine is asked the value's kind once: each call of its
        // interface takes the connection's lock.
        const int kind = sqlite3_column_type(stmt_, column);
        switch (kind) {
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
        case SQLITE_TEXT:
            if (type == FieldType::String || type == FieldType::Memo) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
                const int bytes = sqlite3_column_bytes(stmt_, column);
                if (storedAsKept(type, text, bytes))
                    return QVariant(liteText(column, text, bytes));
            }
            break;
        default:
            break;
        }
        ++generalConversions;
        return coerceToField(type, 0, liteValue(column, kind));
    }
    ++generalConversions;
    return coerceToField(type, 0, value(column));
}

} // namespace zarn::db
