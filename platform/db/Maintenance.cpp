// Whole-dataset maintenance: exclusive use, backup, pack and reindex.

#include "Internal.h"
#include "zarn/db/Connection.h"
#include "zarn/db/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace zarn::db {

// Counts sessions apart from this connection and the pool's spares. sessionId_ is compared with a
// server process id on PostgreSQL and with a zarn_sessions id on SQLite, so :me and the spare ids
// serve both queries.
bool Connection::otherSessionsActive()
{
    // This program's kept clones are idle and its own, not another's.
    Params params{{QStringLiteral("me"), sessionId_}};
    QStringList spares;
    if (const std::shared_ptr<ConnectionPool> pool = pool_.lock())
        for (const qint64 spare : pool->spareSessions()) {
            // Two spares give the placeholders :spare0 and :spare1; the parameter names are the
            // same without the colon, hence mid(1).
            spares << QStringLiteral(":spare%1").arg(spares.size());
            params.insert(spares.last().mid(1), spare);
        }
    // With no spares there must be no clause at all, since an empty "NOT IN ()" is a syntax error
    // in PostgreSQL. The column comes only from the two literals below.
    const auto notSpare = [&](const char *column) {
        return spares.isEmpty() ? QString()
                                : QStringLiteral(" AND %1 NOT IN (%2)").arg(QLatin1String(column), spares.join(QStringLiteral(", ")));
    };
    // Limiting the count to client backends keeps the server's own workers, such as autovacuum,
    // from passing for another program.
    if (backend_ == Backend::PostgreSQL) {
        QSqlQuery q = prepareNative(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                   "AND pid <> :me AND backend_type = 'client backend'")
                                        + notSpare("pid"),
                                    params);
        execNative(q, QStringLiteral("sessions"));
        return q.next() && q.value(0).toInt() > 0;
    }
    // Must come before the count, or rows left by ended sessions would count as users.
    clearDeadSessions();
    QSqlQuery q = prepareNative(QStringLiteral("SELECT COUNT(*) FROM zarn_sessions WHERE id <> :me") + notSpare("id"),
                                params);
    execNative(q, QStringLiteral("sessions"));
    return q.next() && q.value(0).toInt() > 0;
}

// Takes no lock: the answer holds for the moment of the call.
void Connection::requireExclusive()
{
    if (otherSessionsActive())
        throw DbError(QStringLiteral("The dataset is in use by another program."));
}

QString Connection::backupTo(const QString &folder)
{
    // A whole copy of the dataset: only this user may read it, whatever the
    // umask, and it is never written through a link.
    MakePrivateFolder(folder);
    QDir dir(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (backend_ == Backend::SQLite) {
        // A dataset file shop.db gives a name like shop-20250131-142530.db. The stamp ends at
        // seconds, so a second backup within the same second meets the same name and is refused.
        const QString target = dir.absoluteFilePath(QStringLiteral("%1-%2.db").arg(QFileInfo(file_).completeBaseName(), stamp));
        if (QFileInfo::exists(target))
            throw DbError(QStringLiteral("The backup file %1 exists already.").arg(target));
        // VACUUM INTO fills an empty file, keeping its mode.
        CreatePrivateFile(target);
        try {
            QSqlQuery q = prepareNative(QStringLiteral("VACUUM INTO :target"), {{QStringLiteral("target"), target}});
            execNative(q, QStringLiteral("backup"));
        } catch (...) {
            // The file exists from CreatePrivateFile on, so a failed copy would otherwise leave an
            // empty or partial file that looks like a backup.
            QFile::remove(target);
            throw;
        }
        return target;
    }
    QUrl url(path_);
    // The URL path starts with a slash: "/shop" names the database "shop".
    const QString db = url.path().mid(1);
    const QString target = dir.absoluteFilePath(QStringLiteral("%1-%2.dump").arg(db, stamp));
    // Made before pg_dump starts, so that the dump is written into a file that already has the
    // private mode.
    CreatePrivateFile(target);
    // The wait below has no time limit and nobody can answer a prompt, so --no-password makes
    // pg_dump fail instead of asking. Port 5432 applies when the URL names none.
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--file=") + target,
                     QStringLiteral("--host=") + url.host(), QStringLiteral("--port=") + QString::number(url.port(5432)),
                     QStringLiteral("--no-password")};
    const QString user = QUrlQuery(url).queryItemValue(QStringLiteral("user"));
    if (!user.isEmpty())
        args << QStringLiteral("--username=") + user;
    args << QStringLiteral("--dbname=") + db;
    QProcess dump;
    dump.start(QStringLiteral("pg_dump"), args);
    // Three separate failures: the program did not start, it crashed, or it ended with an error
    // code.
    if (!dump.waitForFinished(-1) || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(target);
        throw DbError(QStringLiteral("The backup failed: %1").arg(QString::fromLocal8Bit(dump.readAllStandardError()).trimmed()));
    }
    return target;
}

void Connection::pack(const QString &table)
{
    // Both SQLite and PostgreSQL refuse VACUUM inside a transaction.
    if (inTransaction())
        throw DbError(QStringLiteral("A dataset cannot be packed inside a transaction."));
    // SQLite's VACUUM has no form for a single table, so there a given name is ignored and the
    // whole file is packed.
    if (backend_ == Backend::SQLite || table.isEmpty())
        execDirect(QStringLiteral("VACUUM"), QStringLiteral("pack"));
    else
        execDirect(QStringLiteral("VACUUM %1").arg(quoteIdent(table)), QStringLiteral("pack"));
}

void Connection::reindex(const QString &table)
{
    if (table.isEmpty()) {
        // PostgreSQL wants the database named, and it must be the connected one; the name is taken
        // from the URL as in backupTo.
        execDirect(backend_ == Backend::SQLite ? QStringLiteral("REINDEX")
                                               : QStringLiteral("REINDEX DATABASE %1").arg(quoteIdent(QUrl(path_).path().mid(1))),
                   QStringLiteral("reindex"));
        return;
    }
    // In SQLite a bare name after REINDEX may also mean a collation or an index, so the name is
    // checked to be a table first.
    if (!tableExists(table))
        throw DbError(QStringLiteral("Table %1 does not exist.").arg(table));
    execDirect(QStringLiteral("REINDEX %1%2").arg(backend_ == Backend::SQLite ? QString() : QStringLiteral("TABLE "), quoteIdent(table)),
               QStringLiteral("reindex"));
}

} // namespace zarn::db
