// The floors' own code, compiled once at the benches' optimisation; each
// bench holds only its statements and the reading of its rows.
#include "CInterface.h"

namespace zarn::bench {

// Sets either lite_ or pg_, and the other methods choose their engine by testing them. A failed
// connection ends the process in fail(), so no half-open floor is left to a caller.
CFloor::CFloor(const QString &path)
{
    if (path.startsWith(QLatin1String("postgresql://")) || path.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(path);
        // The path keeps its leading slash, so "/shop" becomes dbname=shop; a URL without a port
        // gets 5432.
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
        // "sqlite:" is seven characters long, so "sqlite:shop.db" opens shop.db.
        const QString file = path.startsWith(QLatin1String("sqlite:")) ? path.mid(7) : path;
        // Without the create flag a missing file is an error, not a new empty database to be
        // measured by mistake.
        if (sqlite3_open_v2(file.toUtf8().constData(), &lite_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(lite_));
        sqlite3_busy_timeout(lite_, 10000);
        // As the data layer sets up its own connections.
        for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA synchronous=NORMAL",
                                   "PRAGMA cache_size=-32768"})
            plain(pragma);
    }
}

CFloor::~CFloor()
{
    // Statements go before their connection, because sqlite3_close refuses to close while any is
    // still prepared. On PostgreSQL the prepared statements end with the session.
    for (auto &[sql, stmt] : liteStatements_)
        sqlite3_finalize(stmt);
    if (lite_)
        sqlite3_close(lite_);
    if (pg_)
        PQfinish(pg_);
}

int CFloor::run(const char *sql, const QStringList &values, std::vector<QStringList> *rows)
{
    if (!pg_)
        return runLite(sql, values, rows);
    // A queued write has no answer yet, so 0 is returned and an error in it shows only at a later
    // flush.
    if (pipelining_ && !rows && isWrite(sql)) {
        queue(sql, values, false);
        return 0;
    }
    // Writes still waiting go out first, so that this statement sees their effect and the order of
    // the calls is kept.
    flush();
    return runPg(sql, values, rows);
}

int CFloor::each(const char *sql, const QStringList &values, const std::function<void(const Row &)> &row, int limit)
{
    Row at;
    int n = 0;
    if (lite_) {
        sqlite3_stmt *stmt = liteStatement(sql);
        // Named and kept although not read again: the statement points into these bytes until its
        // bindings are cleared below. The row callback must not run the same SQL on this floor, as
        // it would share this statement in mid-read.
        const std::vector<QByteArray> bound = bindLite(stmt, values);
        at.lite_ = stmt;
        int rc = SQLITE_DONE;
        // With a limit of 2 the loop stops after the second row without stepping again, leaving rc
        // at SQLITE_ROW; that is why the check below accepts it besides SQLITE_DONE.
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
    // The limit is part of the text, so each different limit is prepared as a statement of its
    // own. The whole answer is in memory before the first row is handed on, and the bytes a Row
    // gives out end with PQclear.
    PGresult *r = execPg(text, values);
    at.pg_ = r;
    for (n = 0; n < PQntuples(r); ++n) {
        at.row_ = n;
        row(at);
    }
    PQclear(r);
    return n;
}

void CFloor::writeMany(const char *sql, const std::vector<QStringList> &rows)
{
    if (lite_) {
        for (const QStringList &r : rows)
            runLite(sql, r, nullptr);
        return;
    }
    // Queued whether or not pipelining_ is set; the flush below means nothing is left waiting on
    // return.
    for (const QStringList &r : rows)
        queue(sql, r, true);
    flush();
}

// Sends what is queued, so that the count is that of the last write given. Call it straight after
// the write: on PostgreSQL a read through execPg() sets pgChanges_ too.
int CFloor::changes()
{
    flush();
    return lite_ ? sqlite3_changes(lite_) : pgChanges_;
}

void CFloor::plain(const char *sql)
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

// The verb is compared in capitals and must open the text, followed by a space; anything else
// simply runs at once. RETURNING is kept out because a queued write's rows would be lost.
bool CFloor::isWrite(const char *sql)
{
    const std::string_view text(sql);
    const std::string_view verb = text.substr(0, text.find(' '));
    return (verb == "INSERT" || verb == "UPDATE" || verb == "DELETE") && text.find("RETURNING") == std::string_view::npos;
}

void CFloor::queue(const std::string &sql, const QStringList &values, bool emptyIsNull)
{
    // The name is fetched now, while the connection is outside pipeline mode, since PQprepare
    // waits for its answer and is not allowed inside it. The values are copied because the
    // caller's list may be gone when they are sent.
    Queued q{pgName(sql), {}, emptyIsNull};
    for (const QString &v : values)
        q.values.push_back(v.toUtf8());
    queued_.push_back(std::move(q));
    if (queued_.size() >= kDepth)
        flush();
}

// Enters and leaves pipeline mode within one call, so the blocking calls elsewhere find the
// connection in its ordinary state. Answers come back in the order sent: for each write a result
// and then a null, and one sync result after them all.
void CFloor::flush()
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
        // Overwritten by each answer, so the last write's count remains.
        pgChanges_ = std::atoi(PQcmdTuples(r));
        PQclear(r);
        PQclear(PQgetResult(pg_)); // the end of this write's answers
    }
    PGresult *sync = PQgetResult(pg_);
    if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC)
        fail(PQresultErrorMessage(sync));
    PQclear(sync);
    // Leaving the mode succeeds only once every result has been taken, the sync included.
    if (PQexitPipelineMode(pg_) != 1)
        fail(PQerrorMessage(pg_));
    queued_.clear();
}

// Does not return, so callers need not free results or reset statements on their error paths.
void CFloor::fail(const char *why)
{
    std::fprintf(stderr, "C-interface floor: %s\n", why);
    std::exit(2);
}

sqlite3_stmt *CFloor::liteStatement(const char *sql)
{
    // A reference into the map, so the statement prepared below is stored by the same call and
    // found again next time.
    sqlite3_stmt *&stmt = liteStatements_[sql];
    if (!stmt && sqlite3_prepare_v3(lite_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(lite_));
    return stmt;
}

std::vector<QByteArray> CFloor::bindLite(sqlite3_stmt *stmt, const QStringList &values)
{
    std::vector<QByteArray> bound;
    bound.reserve(size_t(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        bound.push_back(values[i].toUtf8());
        // SQLITE_STATIC makes SQLite keep the pointer without copying. Returning the vector moves
        // the arrays and leaves their bytes where they are. Placeholders count from 1, hence i +
        // 1.
        sqlite3_bind_text(stmt, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_STATIC);
    }
    return bound;
}

// Answers the number of rows read, which is 0 for a plain write. With `rows` given, a NULL becomes
// an empty string, as in runPg().
int CFloor::runLite(const char *sql, const QStringList &values, std::vector<QStringList> *rows)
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
    // The cached statement must be reset before it can be bound again, and its bindings cleared
    // before `bound` is destroyed.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return n;
}

QByteArray CFloor::pgName(const std::string &sql)
{
    auto named = pgStatements_.find(sql);
    if (named == pgStatements_.end()) {
        // `?` numbered as PostgreSQL numbers its parameters.
        QByteArray text;
        int number = 0;
        // "A = ? AND B = ?" becomes "A = $1 AND B = $2". Every question mark is replaced, even
        // within quotes, so a statement may hold none but its placeholders.
        for (const char c : sql)
            text += c == '?' ? "$" + QByteArray::number(++number) : QByteArray(1, c);
        // The map's size before the insertion makes the name unique: floor0, then floor1.
        const QByteArray name = "floor" + QByteArray::number(int(pgStatements_.size()));
        PGresult *made = PQprepare(pg_, name.constData(), text.constData(), 0, nullptr);
        if (PQresultStatus(made) != PGRES_COMMAND_OK)
            fail(PQresultErrorMessage(made));
        PQclear(made);
        named = pgStatements_.emplace(sql, name).first;
    }
    return named->second;
}

PGresult *CFloor::execPg(const std::string &sql, const QStringList &values)
{
    const QByteArray name = pgName(sql);
    std::vector<QByteArray> bound;
    std::vector<const char *> params;
    for (const QString &v : values)
        bound.push_back(v.toUtf8());
    for (const QByteArray &b : bound)
        params.push_back(b.constData());
    // Null lengths and formats mean that the values are zero-terminated text, and the final 0 asks
    // for text answers. The caller owns the result and must clear it.
    PGresult *r = PQexecPrepared(pg_, name.constData(), int(params.size()), params.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(PQresultErrorMessage(r));
    pgChanges_ = std::atoi(PQcmdTuples(r));
    return r;
}

int CFloor::runPg(const char *sql, const QStringList &values, std::vector<QStringList> *rows)
{
    PGresult *r = execPg(sql, values);
    const int n = PQntuples(r), columns = PQnfields(r);
    // A column's type is the same in every row, so it is looked up once per answer.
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

} // namespace zarn::bench
