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
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace zarn::bench {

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
    void commit() { plain("COMMIT"); }

    // Runs `sql` with `values` for its placeholders, reading every column of
    // every row it answers as text; the rows, each as its columns, when
    // `rows` is given.
    int run(const char *sql, const QStringList &values = {}, std::vector<QStringList> *rows = nullptr)
    {
        return pg_ ? runPg(sql, values, rows) : runLite(sql, values, rows);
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

    [[noreturn]] static void fail(const char *why)
    {
        std::fprintf(stderr, "C-interface floor: %s\n", why);
        std::exit(2);
    }

    int runLite(const char *sql, const QStringList &values, std::vector<QStringList> *rows)
    {
        sqlite3_stmt *&stmt = liteStatements_[sql];
        if (!stmt && sqlite3_prepare_v3(lite_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(lite_));
        std::vector<QByteArray> bound;
        for (int i = 0; i < values.size(); ++i) {
            bound.push_back(values[i].toUtf8());
            sqlite3_bind_text(stmt, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_STATIC);
        }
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

    int runPg(const char *sql, const QStringList &values, std::vector<QStringList> *rows)
    {
        auto named = pgStatements_.find(sql);
        if (named == pgStatements_.end()) {
            // `?` numbered as PostgreSQL numbers its parameters.
            QByteArray text;
            int number = 0;
            for (const char *c = sql; *c; ++c)
                text += *c == '?' ? "$" + QByteArray::number(++number) : QByteArray(1, *c);
            const QByteArray name = "floor" + QByteArray::number(int(pgStatements_.size()));
            PGresult *made = PQprepare(pg_, name.constData(), text.constData(), 0, nullptr);
            if (PQresultStatus(made) != PGRES_COMMAND_OK)
                fail(PQresultErrorMessage(made));
            PQclear(made);
            named = pgStatements_.emplace(sql, name).first;
        }
        std::vector<QByteArray> bound;
        std::vector<const char *> params;
        for (const QString &v : values)
            bound.push_back(v.toUtf8());
        for (const QByteArray &b : bound)
            params.push_back(b.constData());
        PGresult *r = PQexecPrepared(pg_, named->second.constData(), int(params.size()), params.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(PQresultErrorMessage(r));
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
    sqlite3 *lite_ = nullptr;
    PGconn *pg_ = nullptr;
    std::map<std::string, sqlite3_stmt *> liteStatements_;
    std::map<std::string, QByteArray> pgStatements_;
};

} // namespace zarn::bench
