#pragma once
// A fresh, empty dataset for one test on the backend chosen by ZARN_TEST_DB:
// unset or "sqlite" gives a SQLite file in a temporary folder; a PostgreSQL
// URI names a server on which a throwaway database is created and dropped.

#include "zarn/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zarn::test {

class TestDataset {
public:
    TestDataset();
    // A copy of `source`: a dataset file on SQLite, a database on the same
    // server on PostgreSQL that no session holds.
    explicit TestDataset(const QString &source);
    ~TestDataset();
    TestDataset(const TestDataset &) = delete;
    TestDataset &operator=(const TestDataset &) = delete;

    // The dataset path, as a program would be given it.
    const QString &path() const { return path_; }
    bool isPostgres() const { return postgres_; }
    // A new connection to the dataset.
    db::ConnectionPtr connect() const;
    // A scratch folder removed with the dataset.
    QString tempDir() const { return dir_.path(); }

private:
    void nameDatabase();

    QTemporaryDir dir_;
    QString path_;
    QString adminUri_;
    QString dbName_;
    bool postgres_ = false;
};

// The folder of the test program (helper programs are built beside it).
QString binDir();

// Whether ZARN_TEST_DB names a PostgreSQL server (else datasets are SQLite
// files).
bool onTestServer();

// A connection to the test server's maintenance database (by default the
// one ZARN_TEST_DB names) for as long as the object lives: what it takes
// with a session-level advisory lock stays taken until then.
class ServerSession {
public:
    explicit ServerSession(const QString &uri = {});
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    // Runs one statement; answers the first column of its rows.
    QStringList column(const QString &sql);

private:
    QString name_;
};

// For the shop fixture: statements and one-value questions on the test
// server's maintenance database (ZARN_TEST_DB).
void serverExec(const QString &sql);
QStringList serverColumn(const QString &sql);

} // namespace zarn::test
