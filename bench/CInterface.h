#pragma once
// Floors on the database's own C interface: sqlite3 or libpq, on a connection
// of their own to the bench's dataset, each statement prepared once and run
// with its values as text. A bench compares an engine step with these, not
// with our own data layer, so the figure says how far we are from what the
// database itself costs.
//
// Statements are written once for both: `?` placeholders (numbered for
// PostgreSQL here), unquoted table and column names, and reserved words
// quoted in lower case ("desc", "date"), which both read alike.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libpq-fe.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarn::bench {

// Keys looked up by the bytes a row gives, so that a key seen before makes
// no copy of its text.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
template <class Value>
using ByBytes = std::unordered_map<std::string, Value, BytesHash, std::equal_to<>>;

class CFloor {
public:
    // `path` as the data layer takes it: a SQLite file, or a postgresql:// URL.
    explicit CFloor(const QString &path);
    ~CFloor();
    CFloor(const CFloor &) = delete;
    CFloor &operator=(const CFloor &) = delete;

    bool postgres() const { return pg_ != nullptr; }

    void begin() { plain("BEGIN"); }
    void commit()
    {
        flush();
        pipelining_ = false;
        plain("COMMIT");
    }
    // Undoes the unit begun, for a floor whose writes must not stay.
    void rollback()
    {
        flush();
        pipelining_ = false;
        plain("ROLLBACK");
    }
    // Until the unit's commit, the writes given to run() (INSERT, UPDATE or
    // DELETE answering no rows) go to PostgreSQL in batches without waiting
    // for each answer, as the data layer pipelines the writes of a unit of
    // work; a read, a count of changes, the commit or a full batch sends
    // those waiting first. SQLite runs each at once: it has no round trip.
    void pipelineWrites() { pipelining_ = pg_ != nullptr; }

    // Runs `sql` with `values` for its placeholders, reading every column of
    // every row it answers as text; the rows, each as its columns, when
    // `rows` is given.
    int run(const char *sql, const QStringList &values = {}, std::vector<QStringList> *rows = nullptr);

    // One row of an answer, read column by column as the engine holds it:
    // a number read as a number makes no text on SQLite.
    class Row {
    public:
        int columns() const { return lite_ ? sqlite3_column_count(lite_) : PQnfields(pg_); }
        bool isNull(int c) const
        {
            return lite_ ? sqlite3_column_type(lite_, c) == SQLITE_NULL : PQgetisnull(pg_, row_, c) != 0;
        }
        long long integer(int c) const
        {
            if (lite_)
                return sqlite3_column_int64(lite_, c);
            const char *v = PQgetvalue(pg_, row_, c);
            return *v == 't' ? 1 : std::strtoll(v, nullptr, 10); // a boolean comes as t or f
        }
        double number(int c) const
        {
            return lite_ ? sqlite3_column_double(lite_, c) : std::strtod(PQgetvalue(pg_, row_, c), nullptr);
        }
        // The value's text where the engine keeps it, valid until the next row.
        std::string_view bytes(int c) const
        {
            if (lite_) {
                const auto *v = reinterpret_cast<const char *>(sqlite3_column_text(lite_, c));
                return {v ? v : "", size_t(sqlite3_column_bytes(lite_, c))};
            }
            return {PQgetvalue(pg_, row_, c), size_t(PQgetlength(pg_, row_, c))};
        }
        QString text(int c) const
        {
            const std::string_view v = bytes(c);
            return QString::fromUtf8(v.data(), qsizetype(v.size()));
        }
        // A day both engines give as text beginning yyyy-MM-dd; none when
        // empty or NULL.
        QDate date(int c) const
        {
            const std::string_view v = bytes(c);
            int y = 0, m = 0, d = 0;
            if (v.size() < 10 || std::from_chars(v.data(), v.data() + 4, y).ptr != v.data() + 4 ||
                std::from_chars(v.data() + 5, v.data() + 7, m).ptr != v.data() + 7 ||
                std::from_chars(v.data() + 8, v.data() + 10, d).ptr != v.data() + 10)
                return {};
            return QDate(y, m, d);
        }

    private:
        friend class CFloor;
        sqlite3_stmt *lite_ = nullptr;
        const PGresult *pg_ = nullptr;
        int row_ = 0;
    };

    // Runs `sql`, handing each row to `row` as it is read, and answers the
    // rows read. With a `limit`, only that many rows are read and the
    // statement let go, as a window reads the screen it shows.
    int each(const char *sql, const QStringList &values, const std::function<void(const Row &)> &row, int limit = 0);

    // Runs the write `sql` once per entry of `rows`, each its values: on
    // SQLite the one prepared statement stepped per row, on PostgreSQL the
    // writes sent in batches (the pipeline), as the data layer sends the
    // writes of a unit of work.
    void writeMany(const char *sql, const std::vector<QStringList> &rows);

    // Rows the last write changed, as a program checks a guarded update.
    int changes();

private:
    void plain(const char *sql);

    static bool isWrite(const char *sql);

    // A write waiting to be sent: its prepared statement and values.
    struct Queued {
        QByteArray name;
        std::vector<QByteArray> values;
        bool emptyIsNull = false; // an empty value sent as NULL, as a date takes no empty text
    };
    static constexpr size_t kDepth = 256; // as deep as the data layer's batches

    void queue(const std::string &sql, const QStringList &values, bool emptyIsNull);

    // The writes waiting, sent in one pipeline and their answers checked.
    void flush();

    [[noreturn]] static void fail(const char *why);

    sqlite3_stmt *liteStatement(const char *sql);

    // The values bound as text; the texts are kept by the caller while the
    // statement runs.
    static std::vector<QByteArray> bindLite(sqlite3_stmt *stmt, const QStringList &values);

    int runLite(const char *sql, const QStringList &values, std::vector<QStringList> *rows);

    // `sql` prepared once on the server and run with `values`; the caller
    // clears the answer.
    // The name of `sql` prepared on the server, prepared on first use.
    QByteArray pgName(const std::string &sql);

    PGresult *execPg(const std::string &sql, const QStringList &values);

    int runPg(const char *sql, const QStringList &values, std::vector<QStringList> *rows);

    // The server's numbers of the types read as numbers.
    static constexpr unsigned kPgBool = 16, kPgInt8 = 20, kPgInt2 = 21, kPgInt4 = 23, kPgFloat4 = 700, kPgFloat8 = 701,
                              kPgNumeric = 1700;
    // What the reads took, kept so that no read is left out as unused.
    long long touched_ = 0;
    int pgChanges_ = 0;
    bool pipelining_ = false;
    std::vector<Queued> queued_;
    sqlite3 *lite_ = nullptr;
    PGconn *pg_ = nullptr;
    std::map<std::string, sqlite3_stmt *> liteStatements_;
    std::map<std::string, QByteArray> pgStatements_;
};

} // namespace zarn::bench
