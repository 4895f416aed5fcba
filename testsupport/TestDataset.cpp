#include "zarn/test/TestDataset.h"

#include "KeptForTheApplication.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <stdexcept>

namespace zarn::test {

namespace {

QString serverUri()
{
    return qEnvironmentVariable("ZARN_TEST_DB");
}

// A session on the maintenance database of `uri`.
struct SharedSession {
    explicit SharedSession(const QString &uri) : uri(uri), session(uri) {}
    QString uri;
    ServerSession session;
};

// The main thread's session, kept until the application ends (see
// KeptForTheApplication). Every test copies a dataset and drops it again:
// a session of its own for each would cost the server a backend's start
// each time.
std::shared_ptr<SharedSession> adminSession(const QString &uri)
{
    return KeptForTheApplication<SharedSession>::get([&](const SharedSession &kept) { return kept.uri == uri; },
                                                     [&] { return std::make_shared<SharedSession>(uri); });
}

// Runs one statement on the server's maintenance database; answers the
// first column of its rows.
QStringList adminExec(const QString &adminUri, const QString &sql)
{
    return adminSession(adminUri)->session.column(sql);
}

} // namespace

ServerSession::ServerSession(const QString &uri)
{
    static QAtomicInt sessions;
    name_ = QStringLiteral("zarn_admin_%1").arg(sessions.fetchAndAddRelaxed(1));
    const QUrl url(uri.isEmpty() ? serverUri() : uri);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setDatabaseName(url.path().mid(1).isEmpty() ? QStringLiteral("postgres") : url.path().mid(1));
    db.setUserName(QUrlQuery(url).queryItemValue(QStringLiteral("user")));
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw std::runtime_error("cannot reach the test server: " + error.toStdString());
    }
}

ServerSession::~ServerSession()
{
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

QStringList ServerSession::column(const QString &sql)
{
    QStringList column;
    QSqlQuery query(QSqlDatabase::database(name_, false));
    if (!query.exec(sql))
        throw std::runtime_error("admin statement failed: " + query.lastError().text().toStdString());
    while (query.next())
        column << query.value(0).toString();
    return column;
}

void TestDataset::nameDatabase()
{
    postgres_ = true;
    adminUri_ = serverUri();
    dbName_ = QStringLiteral("zt_%1_%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->generate());
    QUrl url(adminUri_);
    url.setPath(QLatin1Char('/') + dbName_);
    path_ = url.toString();
}

TestDataset::TestDataset()
{
    if (onTestServer()) {
        nameDatabase();
        adminExec(adminUri_, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(dbName_));
    } else {
        path_ = dir_.filePath(QStringLiteral("zarn.db"));
        db::Connection::open(path_, true); // creates the empty file
    }
}

TestDataset::TestDataset(const QString &source)
{
    if (onTestServer()) {
        nameDatabase();
        const QString name = QUrl(source).path().mid(1);
        // Names come from the fixture, never from outside; quoted all the same.
        // A copy of the files costs the server about a third of what a copy
        // through its write-ahead log does (the default since 15), on the
        // throwaway test cluster whose writes are not kept anyway.
        adminExec(adminUri_,
                  QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" STRATEGY FILE_COPY").arg(dbName_, name));
    } else {
        path_ = dir_.filePath(QStringLiteral("zarn.db"));
        if (!QFile::copy(source, path_))
            throw std::runtime_error("cannot copy the dataset " + source.toStdString());
        QFile(path_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TestDataset::~TestDataset()
{
    if (postgres_) {
        try {
            adminExec(adminUri_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dbName_));
        } catch (...) {
        }
    }
}

db::ConnectionPtr TestDataset::connect() const
{
    return db::Connection::open(path_);
}

QString binDir()
{
    return QCoreApplication::applicationDirPath();
}

bool onTestServer()
{
    return serverUri().startsWith(QLatin1String("postgres"));
}

void serverExec(const QString &sql)
{
    adminExec(serverUri(), sql);
}

QStringList serverColumn(const QString &sql)
{
    return adminExec(serverUri(), sql);
}

} // namespace zarn::test
