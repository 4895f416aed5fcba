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
    explicit CFloor(const QString &path)
    {
        if (path.startsWith(QLatin1String("postgresql://")) || path.startsWith(QLatin1String("postgres://"))) {
            const QUrl url(path);
            QByteArray info = "host=" + url.host().toUtf8() + " port=" + QByteArray::number(url.port(5432))
                + " dbname=" + url.path().mid(1).toUtf8();
            const QUrlQuery q(url);
            if (q.hasQueryItem(QStringLiteral("user")))
                info += " user=" + q.queryItemValue(QStringLiteral("user")).toUtf8();
            pg_ = PQconnectdb(info.constData());
            if (PQstatus(pg_) != CONNECTION_OK)
                fail(PQerrorMessage(pg_));
            // Costed as the data layer's sessions are.
            plain("SET random_page_cost = 1.1");
        } else {
            const QString file = path.startsWith(QLatin1String("sqlite:")) ? path.mid(7) : path;
            if (sqlite3_open_v2(file.toUtf8().constData(), &lite_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                fail(sqlite3_errmsg(lite_));
            sqlite3_busy_timeout(lite_, 10000);
            // As the data layer sets up its own connections.
            for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA synchronous=NORMAL",
                                       "PRAGMA cache_size=-32768"})
                plain(pragma);
        }
    }
    ~CFloor()
    {
        for (auto &[sql, stmt] : liteStatements_)
            sqlite3_finalize(stmt);
        if (lite_)
            sqlite3_close(lite_);
        if (pg_)
            PQfinish(pg_);
    }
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
    int run(const char *sql, const QStringList &values = {}, std::vector<QStringList> *rows = nullptr)
    {
        if (!pg_)
            return runLite(sql, values, rows);
        if (pipelining_ && !rows && isWrite(sql)) {
            queue(sql, values, false);
            return 0;
        }
        flush();
        return runPg(sql, values, rows);
    }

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
    int each(const char *sql, const QStringList &values, const std::function<void(const Row &)> &row, int limit = 0)
    {
        Row at;
        int n = 0;
        if (lite_) {
            sqlite3_stmt *stmt = liteStatement(sql);
            const std::vector<QByteArray> bound = bindLite(stmt, values);
            at.lite_ = stmt;
            int rc = SQLITE_DONE;
            while ((limit == 0 || n < limit) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                row(at);
                ++n;
            }
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                fail(sqlite3_errmsg(lite_));
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            return n;
        }
        flush();
        // The server sends only the rows asked for, as the data layer asks.
        const std::string text =
            limit > 0 ? "SELECT * FROM (" + std::string(sql) + ") zq LIMIT " + std::to_string(limit) : std::string(sql);
        PGresult *r = execPg(text, values);
        at.pg_ = r;
        for (n = 0; n < PQntuples(r); ++n) {
            at.row_ = n;
            row(at);
        }
        PQclear(r);
        return n;
    }

    // Runs the write `sql` once per entry of `rows`, each its values: on
    // SQLite the one prepared statement stepped per row, on PostgreSQL the
    // writes sent in batches (the pipeline), as the data layer sends the
    // writes of a unit of work.
    void writeMany(const char *sql, const std::vector<QStringList> &rows)
    {
        if (lite_) {
            for (const QStringList &r : rows)
                runLite(sql, r, nullptr);
            return;
        }
        for (const QStringList &r : rows)
            queue(sql, r, true);
        flush();
    }

    // Rows the last write changed, as a program checks a guarded update.
    int changes()
    {
        flush();
        return lite_ ? sqlite3_changes(lite_) : pgChanges_;
    }

private:
    void plain(const char *sql)
    {
        if (lite_) {
            if (sqlite3_exec(lite_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                fail(sqlite3_errmsg(lite_));
            return;
        }
        PGresult *r = PQexec(pg_, sql);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            fail(PQresultErrorMessage(r));
        PQclear(r);
    }

    static bool isWrite(const char *sql)
    {
        const std::string_view text(sql);
        const std::string_view verb = text.substr(0, text.find(' '));
        return (verb == "INSERT" || verb == "UPDATE" || verb == "DELETE") && text.find("RETURNING") == std::string_view::npos;
    }

    // A write waiting to be sent: its prepared statement and values.
    struct Queued {
        QByteArray name;
        std::vector<QByteArray> values;
        bool emptyIsNull = false; // an empty value sent as NULL, as a date takes no empty text
    };
    static constexpr size_t kDepth = 256; // as deep as the data layer's batches

    void queue(const std::string &sql, const QStringList &values, bool emptyIsNull)
    {
        Queued q{pgName(sql), {}, emptyIsNull};
        for (const QString &v : values)
            q.values.push_back(v.toUtf8());
        queued_.push_back(std::move(q));
        if (queued_.size() >= kDepth)
            flush();
    }

    // The writes waiting, sent in one pipeline and their answers checked.
    void flush()
    {
        if (queued_.empty())
            return;
        if (PQenterPipelineMode(pg_) != 1)
            fail(PQerrorMessage(pg_));
        for (const Queued &q : queued_) {
            std::vector<const char *> params;
            for (const QByteArray &b : q.values)
                params.push_back(q.emptyIsNull && b.isEmpty() ? nullptr : b.constData());
            if (PQsendQueryPrepared(pg_, q.name.constData(), int(params.size()), params.data(), nullptr, nullptr, 0) != 1)
                fail(PQerrorMessage(pg_));
        }
        if (PQpipelineSync(pg_) != 1)
            fail(PQerrorMessage(pg_));
        for (size_t i = 0; i < queued_.size(); ++i) {
            PGresult *r = PQgetResult(pg_);
            if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
                fail(PQresultErrorMessage(r));
            pgChanges_ = std::atoi(PQcmdTuples(r));
            PQclear(r);
            PQclear(PQgetResult(pg_)); // the end of this write's answers
        }
        PGresult *sync = PQgetResult(pg_);
        if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC)
            fail(PQresultErrorMessage(sync));
        PQclear(sync);
        if (PQexitPipelineMode(pg_) != 1)
            fail(PQerrorMessage(pg_));
        queued_.clear();
    }

    [[noreturn]] static void fail(const char *why)
    {
        std::fprintf(stderr, "C-interface floor: %s\n", why);
        std::exit(2);
    }

    sqlite3_stmt *liteStatement(const char *sql)
    {
        sqlite3_stmt *&stmt = liteStatements_[sql];
        if (!stmt && sqlite3_prepare_v3(lite_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(lite_));
        return stmt;
    }

    // The values bound as text; the texts are kept by the caller while the
    // statement runs.
    static std::vector<QByteArray> bindLite(sqlite3_stmt *stmt, const QStringList &values)
    {
        std::vector<QByteArray> bound;
        bound.reserve(size_t(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            bound.push_back(values[i].toUtf8());
            sqlite3_bind_text(stmt, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_STATIC);
        }
        return bound;
    }

    int runLite(const char *sql, const QStringList &values, std::vector<QStringList> *rows)
    {
        sqlite3_stmt *stmt = liteStatement(sql);
        const std::vector<QByteArray> bound = bindLite(stmt, values);
        int n = 0, rc = 0;
        const int columns = sqlite3_column_count(stmt);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++n;
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                if (rows) {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                    row << QString::fromUtf8(text ? text : "");
                    continue;
                }
                // Each value read as the engine holds it, as a program reads
                // its fields, without turning numbers into text.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    (void)sqlite3_column_int64(stmt, c);
                    break;
                case SQLITE_FLOAT:
                    (void)sqlite3_column_double(stmt, c);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    (void)sqlite3_column_text(stmt, c);
                    (void)sqlite3_column_bytes(stmt, c);
                }
            }
            if (rows)
                rows->push_back(row);
        }
        if (rc != SQLITE_DONE)
            fail(sqlite3_errmsg(lite_));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return n;
    }

    // `sql` prepared once on the server and run with `values`; the caller
    // clears the answer.
    // The name of `sql` prepared on the server, prepared on first use.
    QByteArray pgName(const std::string &sql)
    {
        auto named = pgStatements_.find(sql);
        if (named == pgStatements_.end()) {
            // `?` numbered as PostgreSQL numbers its parameters.
            QByteArray text;
            int number = 0;
            for (const char c : sql)
                text += c == '?' ? "$" + QByteArray::number(++number) : QByteArray(1, c);
            const QByteArray name = "floor" + QByteArray::number(int(pgStatements_.size()));
            PGresult *made = PQprepare(pg_, name.constData(), text.constData(), 0, nullptr);
            if (PQresultStatus(made) != PGRES_COMMAND_OK)
                fail(PQresultErrorMessage(made));
            PQclear(made);
            named = pgStatements_.emplace(sql, name).first;
        }
        return named->second;
    }

    PGresult *execPg(const std::string &sql, const QStringList &values)
    {
        const QByteArray name = pgName(sql);
        std::vector<QByteArray> bound;
        std::vector<const char *> params;
        for (const QString &v : values)
            bound.push_back(v.toUtf8());
        for (const QByteArray &b : bound)
            params.push_back(b.constData());
        PGresult *r = PQexecPrepared(pg_, name.constData(), int(params.size()), params.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(PQresultErrorMessage(r));
        pgChanges_ = std::atoi(PQcmdTuples(r));
        return r;
    }

    int runPg(const char *sql, const QStringList &values, std::vector<QStringList> *rows)
    {
        PGresult *r = execPg(sql, values);
        const int n = PQntuples(r), columns = PQnfields(r);
        std::vector<unsigned> types(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            types[size_t(c)] = PQftype(r, c);
        for (int i = 0; i < n; ++i) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                const char *text = PQgetvalue(r, i, c);
                if (rows) {
                    row << QString::fromUtf8(text);
                    continue;
                }
                // Each value read as the SQLite floor reads it: a number as
                // a number (the server sends it as text), the rest as text.
                if (PQgetisnull(r, i, c))
                    continue;
                switch (types[size_t(c)]) {
                case kPgBool:
                    touched_ += *text == 't';
                    break;
                case kPgInt2:
                case kPgInt4:
                case kPgInt8:
                    touched_ += std::strtoll(text, nullptr, 10);
                    break;
                case kPgFloat4:
                case kPgFloat8:
                case kPgNumeric:
                    touched_ += std::strtod(text, nullptr) != 0;
                    break;
                default:
                    touched_ += PQgetlength(r, i, c);
                }
            }
            if (rows)
                rows->push_back(row);
        }
        PQclear(r);
        return n;
    }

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
