// Lists of statements run in order. On PostgreSQL the writes of a list go to
// the server in batches (the client library's pipeline mode): a posting runs
// tens of thousands of small writes, and waiting for each one's answer cost
// more than the server's work on it.

#include "zarn/db/Connection.h"
#include "zarn/db/Procedures.h"
#include "zarn/db/StatementList.h"
#include "Internal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <cmath>
#include "LibPq.h"

namespace zarn::db {

namespace {

// Writes sent before their answers are read: enough that a run of thousands
// waits for the server a few dozen times, few enough that the answers (a
// line each) never fill what the socket holds while none is read.
constexpr size_t kBatchDepth = 256;

// The server's numbers of the types a value's text depends on.
constexpr unsigned kInt8 = 20, kInt2 = 21, kInt4 = 23, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184;

// The server's session counts in universal time: a moment the driver sends
// with its zone means there the same day and time as written without one.
bool sessionInUtc(const PGconn *server)
{
    const char *zone = pq().PQparameterStatus(server, "TimeZone");
    if (!zone)
        return false;
    static const QRegularExpression utc(QStringLiteral("^(Etc/)?(UTC|UCT|GMT|Universal|Zulu|GMT0|Greenwich)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return utc.match(QLatin1String(zone)).hasMatch();
}

StatementListError failedAt(const std::vector<Statement> &list, size_t i, const QString &why)
{
    return StatementListError(QStringLiteral("Statement %1 failed: %2\n%3").arg(i + 1).arg(why, list[i].sql), int(i),
                              list[i].sql);
}

// A refusal as the driver reports one: the server's message and its SQLSTATE.
QSqlError serverError(const PGresult *result, const PGconn *server)
{
    const char *state = result ? pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = state ? QString::fromLatin1(state) : QString();
    QString text = QString::fromUtf8(result ? pq().PQresultErrorMessage(result) : pq().PQerrorMessage(server));
    if (text.trimmed().isEmpty())
        text = QString::fromUtf8(pq().PQerrorMessage(server));
    if (!code.isEmpty())
        text += QStringLiteral("(%1)").arg(code);
    return QSqlError(QStringLiteral("The server refused the statement."), text, QSqlError::StatementError, code);
}

// Only writes go in batches: their answers are a line each, and none is read
// by the statements after it.
bool isPlainWrite(const QString &nativeSql)
{
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(nativeSql).hasMatch();
}

// A value as text for a parameter of the server's type `type`, as the driver
// would have written it into the statement; false when only the driver can
// bind it alike (bytes, a text holding a NUL, a moment the session would
// move into another zone).
bool serverText(const QVariant &v, unsigned type, bool utcSession, QByteArray &out)
{
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        if (s.contains(QChar(0)))
            return false;
        out = s.toUtf8();
        return true;
    }
    case QMetaType::Bool:
        out = v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        out = v.toString().toLatin1();
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        // The driver's number becomes an integer parameter rounded half away
        // from zero, where the text of a fraction would be refused.
        if (type == kInt2 || type == kInt4 || type == kInt8) {
            if (std::fabs(d) >= 9.0e18)
                return false;
            out = QByteArray::number(qint64(std::llround(d)));
        } else {
            out = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        }
        return true;
    }
    case QMetaType::QDate:
        out = static_cast<const QDate *>(v.constData())->toString(Qt::ISODate).toLatin1();
        return true;
    case QMetaType::QTime:
        out = QLocale::c().toString(*static_cast<const QTime *>(v.constData()), u"hh:mm:ss.zzz").toLatin1();
        return true;
    case QMetaType::QDateTime: {
        // The driver sends the moment in universal time, with its zone.
        const QDateTime utc = static_cast<const QDateTime *>(v.constData())->toUTC();
        if (type == kTimestampTz)
            out = (QLocale::c().toString(utc, u"yyyy-MM-ddThh:mm:ss.zzz") + QLatin1Char('Z')).toLatin1();
        else if (utcSession && type == kTimestamp)
            out = QLocale::c().toString(utc, u"yyyy-MM-dd hh:mm:ss.zzz").toLatin1();
        else if (utcSession && type == kDate)
            out = utc.date().toString(Qt::ISODate).toLatin1();
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void Connection::executeAll(const std::vector<Statement> &statements, const std::function<void(size_t, int)> &ran)
{
    pg_conn *server = backend_ == Backend::PostgreSQL && txDepth_ > 0 ? pgConnOf(db_.driver()) : nullptr;
    size_t i = 0;
    while (i < statements.size()) {
        if (server) {
            if (const size_t done = runBatched(server, statements, i, ran)) {
                i += done;
                continue;
            }
        }
        int n = 0;
        try {
            n = execute(statements[i].sql, statements[i].params);
        } catch (const DbError &e) {
            throw failedAt(statements, i, e.message());
        }
        ran(i, n);
        ++i;
    }
}

Connection::Prepared *Connection::batchable(pg_conn *server, const std::vector<Statement> &statements, size_t i,
                                            const QString &nativeSql)
{
    auto it = prepared_.find(nativeSql);
    if (it != prepared_.end() && it->second.batched != Prepared::Batched::Unknown)
        return it->second.batched == Prepared::Batched::Ready ? &it->second : nullptr;
    Prepared &kept = keptStatement(nativeSql, false);
    if (!isPlainWrite(nativeSql) || changesSchema(nativeSql)) {
        kept.batched = Prepared::Batched::Never;
        return nullptr;
    }
    // Each occurrence its own parameter, as the driver numbers them, so that
    // a name used in two places may take two types.
    QString text;
    std::vector<qsizetype> occurrence;
    qsizetype copied = 0;
    eachPlaceholder(nativeSql, [&](qsizetype at, qsizetype length, const QString &name) {
        text += QStringView(nativeSql).mid(copied, at - copied);
        text += QLatin1Char('$') + QString::number(occurrence.size() + 1);
        occurrence.push_back(kept.names.indexOf(name));
        copied = at + length;
    });
    text += QStringView(nativeSql).mid(copied);
    const QByteArray name = "zarn_batched_" + QByteArray::number(++serverNames_);
    ++prepares_;
    const auto refused = [&](PGresult *result) {
        const QSqlError e = serverError(result, server);
        pq().PQclear(result);
        ++statements_;
        noteWrites(nativeSql, -1);
        return failedAt(statements, i, statementError(e, statements[i].sql, backend_).message());
    };
    PGresult *made = pq().PQprepare(server, name.constData(), text.toUtf8().constData(), int(occurrence.size()), nullptr);
    if (pq().PQresultStatus(made) != PGRES_COMMAND_OK)
        throw refused(made);
    pq().PQclear(made);
    PGresult *described = pq().PQdescribePrepared(server, name.constData());
    if (pq().PQresultStatus(described) != PGRES_COMMAND_OK) {
        staleServerNames_.push_back(name);
        throw refused(described);
    }
    std::vector<unsigned> types(occurrence.size(), 0);
    for (int p = 0; p < pq().PQnparams(described) && size_t(p) < types.size(); ++p)
        types[size_t(p)] = pq().PQparamtype(described, p);
    pq().PQclear(described);
    kept.serverName = name;
    kept.occurrence = std::move(occurrence);
    kept.serverTypes = std::move(types);
    kept.batched = Prepared::Batched::Ready;
    return &kept;
}

size_t Connection::runBatched(pg_conn *server, const std::vector<Statement> &statements, size_t from,
                              const std::function<void(size_t, int)> &ran)
{
    // The driver leaves the end of its last statement's answer unread until
    // it sends the next: read it, as the driver itself would then. Only a
    // healthy unit of work takes a batch; one refusing all but its end is
    // left to the driver.
    if (pq().PQpipelineStatus(server) != PQ_PIPELINE_OFF)
        return 0;
    if (pq().PQtransactionStatus(server) == PQTRANS_ACTIVE)
        while (PGresult *rest = pq().PQgetResult(server))
            pq().PQclear(rest);
    if (pq().PQtransactionStatus(server) != PQTRANS_INTRANS)
        return 0;
    while (!staleServerNames_.empty()) {
        pq().PQclear(pq().PQexec(server, ("DEALLOCATE " + staleServerNames_.back()).constData()));
        staleServerNames_.pop_back();
    }
    struct Batched {
        Prepared *kept;
        QString native;
        std::vector<QByteArray> texts;
        std::vector<bool> null;
    };
    std::vector<Batched> batch;
    const bool utcSession = sessionInUtc(server);
    for (size_t i = from; i < statements.size() && batch.size() < kBatchDepth; ++i) {
        const Statement &s = statements[i];
        QString procedure;
        QStringList args;
        if (s.params.isEmpty() || parseProcedureCall(s.sql, procedure, args))
            break;
        QString native = translate(s.sql);
        // A statement not yet prepared waits for every one before it to run.
        auto it = prepared_.find(native);
        if (!batch.empty() && (it == prepared_.end() || it->second.batched == Prepared::Batched::Unknown))
            break;
        Prepared *kept = batchable(server, statements, i, native);
        if (!kept)
            break;
        Batched b{kept, std::move(native), std::vector<QByteArray>(kept->occurrence.size()),
                  std::vector<bool>(kept->occurrence.size(), true)};
        bool bindable = true;
        for (size_t p = 0; p < kept->occurrence.size() && bindable; ++p) {
            const QVariant *v = kept->occurrence[p] >= 0 ? keptValue(*kept, kept->occurrence[p], s.params) : nullptr;
            QVariant converted;
            const QVariant &value = v ? dbValue(*v, converted) : converted;
            if (boundAsNull(value))
                continue;
            b.null[p] = false;
            bindable = serverText(value, kept->serverTypes[p], utcSession, b.texts[p]);
        }
        if (!bindable)
            break;
        batch.push_back(std::move(b));
    }
    if (batch.empty() || !pq().PQenterPipelineMode(server))
        return 0;

    bool sent = true;
    for (const Batched &b : batch) {
        std::vector<const char *> values(b.texts.size());
        for (size_t p = 0; p < values.size(); ++p)
            values[p] = b.null[p] ? nullptr : b.texts[p].constData();
        if (!pq().PQsendQueryPrepared(server, b.kept->serverName.constData(), int(values.size()), values.data(), nullptr,
                                 nullptr, 0)) {
            sent = false;
            break;
        }
    }
    if (!pq().PQpipelineSync(server))
        sent = false;

    // Each statement's answers end with a null; the batch's with its sync.
    std::vector<int> rows(batch.size(), -1);
    size_t failed = batch.size();
    QSqlError error;
    size_t k = 0;
    for (;;) {
        PGresult *r = pq().PQgetResult(server);
        if (!r) {
            if (++k > batch.size() || pq().PQstatus(server) != CONNECTION_OK)
                break;
            continue;
        }
        const ExecStatusType status = pq().PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            pq().PQclear(r);
            break;
        }
        if (k < batch.size()) {
            if (status == PGRES_COMMAND_OK)
                rows[k] = QByteArray(pq().PQcmdTuples(r)).toInt();
            else if (status == PGRES_TUPLES_OK)
                rows[k] = 0;
            else if (status != PGRES_PIPELINE_ABORTED && failed == batch.size()) {
                failed = k;
                error = serverError(r, server);
            }
        }
        pq().PQclear(r);
    }
    pq().PQexitPipelineMode(server);
    if (failed == batch.size() && (!sent || std::find(rows.begin(), rows.end(), -1) != rows.end())) {
        failed = size_t(std::find(rows.begin(), rows.end(), -1) - rows.begin());
        if (failed == batch.size())
            failed = batch.size() - 1;
        error = serverError(nullptr, server);
    }

    for (size_t b = 0; b < batch.size(); ++b) {
        const size_t i = from + b;
        ++statements_;
        if (watcher_)
            watcher_(batch[b].native);
        if (b == failed) {
            noteWrites(batch[b].native, -1);
            const DbError e = statementError(error, statements[i].sql, backend_);
            // The server re-plans a write itself; a refusal of its changed
            // columns still drops every kept statement, as the driver's would.
            if (isStalePlanError(error))
                forgetPrepared();
            throw failedAt(statements, i, e.message());
        }
        noteWrites(batch[b].native, rows[b]);
        noteTrackedChange();
        ran(i, rows[b]);
    }
    return batch.size();
}

} // namespace zarn::db
