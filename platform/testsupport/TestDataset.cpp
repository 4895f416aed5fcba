/*
 * Gives a test a database of its own. If ZARN_TEST_DB starts with "postgres", the constructor
 * creates a uniquely named database on that server and the destructor drops it; otherwise a file
 * under dir_ is used. Either way path_ says where it is, and connect opens it.
 */
#include "zarn/test/TestDataset.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <stdexcept>

namespace zarn::test {

namespace {

// Runs one statement on the server's maintenance database.
void adminExec(const QString &adminUri, const QString &sql)
{
    QUrl url(adminUri);
    const QString name = QStringLiteral("zarn_admin_%1").arg(QRandomGenerator::global()->generate());
    {
        // The inner block destroys db and query before removeDatabase, which requires that no copy
        // of the connection is in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        // mid(1) drops the leading slash of the path.
        db.setDatabaseName(url.path().mid(1).isEmpty() ? QStringLiteral("postgres") : url.path().mid(1));
        QUrlQuery q(url);
        db.setUserName(q.queryItemValue(QStringLiteral("user")));
        if (!db.open())
            throw std::runtime_error("cannot reach the test server: " + db.lastError().text().toStdString());
        QSqlQuery query(db);
        if (!query.exec(sql))
            throw std::runtime_error("admin statement failed: " + query.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

TestDataset::TestDataset()
{
    const QString env = qEnvironmentVariable("ZARN_TEST_DB");
    if (env.startsWith(QLatin1String("postgres"))) {
        postgres_ = true;
        adminUri_ = env;
        dbName_ = QStringLiteral("zt_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate());
        // template0 accepts an encoding that differs from the server's default.
        adminExec(adminUri_, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(dbName_));
        QUrl url(adminUri_);
        // Only the path changes; host, port and user stay as given.
        url.setPath(QLatin1Char('/') + dbName_);
        path_ = url.toString();
    } else {
        path_ = dir_.filePath(QStringLiteral("zarn.db"));
        db::Connection::open(path_, true); // creates the empty file
    }
}

TestDataset::~TestDataset()
{
    if (postgres_) {
        // An exception leaving a destructor would end the test program. FORCE closes sessions that
        // are still connected.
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

} // namespace zarn::test
