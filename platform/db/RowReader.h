#pragma once
#include "zarn/db/Params.h"
#include "zarn/db/Schema.h"

#include <QMetaType>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3_stmt;
struct pg_result;

namespace zarn::db {

class Connection;

// A select prepared on SQLite itself, kept by the connection beside the
// driver's statement of the same text and shared with the reader reading it:
// run this way, a statement is not described column by column again at
// every run, nor its first row copied, as the driver does. A write of bound
// values is kept the same way, for its statement and places alone.
struct LiteSelect {
    LiteSelect() = default;
    LiteSelect(const LiteSelect &) = delete;
    LiteSelect &operator=(const LiteSelect &) = delete;
    ~LiteSelect();
    sqlite3_stmt *stmt = nullptr;
    std::vector<int> index; // each kept place's parameter number
    bool hasRow = false;    // the last run stands on a row
    // The columns as the driver describes them, kept where no column's type
    // hangs on the row read.
    std::optional<QSqlRecord> record;
};

// Reads the rows of a select that has run. On SQLite each value is taken
// straight off the engine's statement, and on PostgreSQL off the whole result
// the client holds, as the driver itself would give it, without the driver's
// per-row cache of values: a long result read whole costs a good part less.
// Otherwise (a result read row by row from the server, a column of a type
// not read here, another driver) the rows come through the query.
class RowReader {
public:
    // A statement kept prepared on `con` for its text, whose rows are all
    // read at once: on PostgreSQL it hands over its whole result, which the
    // reader takes straight off the client rather than row by row through
    // the driver.
    static QSqlQuery prepareWhole(Connection &con, const QString &nativeSql, const Params &params);
    explicit RowReader(QSqlQuery &q);
    // Runs `nativeSql` with `params` as one of the connection's kept
    // statements and stands before its first row: on SQLite straight on the
    // engine, elsewhere as prepareWhole gives it. The statement is let go,
    // free for the next reader, with the reader.
    RowReader(Connection &con, const QString &nativeSql, const Params &params, const QString &contextSql);
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // Moves to the next row; false once there is none.
    bool next();
    QVariant value(int column) const;
    // The value as a field of `type` holds it: coerceToField of value(),
    // taken without the round trip where the engine's own type says it.
    QVariant fieldValue(int column, FieldType type) const;
    // Values fieldValue has converted by the general rule (coerceToField)
    // rather than straight from the engine's own kind, for tests.
    static quint64 valuesConvertedGenerally();
    // Whether the values come off the engine's statement or result.
    bool native() const { return stmt_ != nullptr || pg_ != nullptr; }
    // The result's columns: off the engine when native, without the
    // driver describing every column again.
    int columnCount() const;
    // The result's columns as the driver describes them.
    QSqlRecord record() const;

private:
    void readFrom(QSqlQuery &q);
    QSqlQuery *q_ = nullptr;
    std::shared_ptr<LiteSelect> lite_;
    std::optional<QSqlQuery> own_;
    sqlite3_stmt *stmt_ = nullptr;
    // PostgreSQL: the result, the row stood on, and how each column reads.
    enum class PgKind { Bool, Int, LargeInt, Floating, Numeric, NumericText, Text, Date };
    pg_result *pg_ = nullptr;
    int pgRow_ = -1;
    int pgRows_ = 0;
    std::vector<PgKind> pgKinds_;
    // Each column's last text made, with the bytes it was made from: a text
    // repeated from row to row (a document's number on every line) is
    // shared rather than made again.
    struct PgText {
        const char *bytes = nullptr;
        int size = -1;
        QString text;
    };
    mutable std::vector<PgText> pgTexts_;
    QString pgText(int column, const char *bytes, int size) const;
    // The same for SQLite, whose bytes last only until the next step: a copy
    // of them is kept to compare.
    struct LiteText {
        std::string bytes;
        bool made = false;
        QString text;
    };
    mutable std::vector<LiteText> liteTexts_;
    bool pastFirstRow_ = false; // SQLite: a second row has been stepped to
    QString liteText(int column, const char *bytes, int size) const;
    QVariant pgValue(int column) const;
    // SQLite: the value as value() gives it, its kind already asked.
    QVariant liteValue(int column, int kind) const;
    void readPgResult(pg_result *result, QSqlQuery &q, QSql::NumericalPrecisionPolicy policy);
    bool started_ = false;
    bool done_ = false;
    int columns_ = 0;
    // A null value carries its column's type, as the driver gives it; the
    // types are asked for only when a null is read whole.
    mutable std::vector<QMetaType> nullTypes_;
    QMetaType nullType(int column) const;
};

} // namespace zarn::db
