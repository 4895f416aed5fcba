#pragma once
// Another program holding one row in edit, as another user's window would,
// until the QProcess is killed: a real second process, so the lock is
// another session's on either backend.

#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/test/TestDataset.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace zarn::test {

// Starts `holder` on the row of `table` whose `index` has the values `key`
// and returns once it holds the row (a fatal failure when it does not).
inline void holdRow(QProcess &holder, const QString &dataset, const QString &table, const QString &index,
                    const QStringList &key)
{
    holder.start(binDir() + QStringLiteral("/zarn_row_holder"), QStringList{dataset, table, index} + key);
    ASSERT_TRUE(holder.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && holder.waitForReadyRead(20000))
        out += holder.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("LOCKED")) << out.toStdString() << holder.readAllStandardError().toStdString();
}

// Returns once `con` can take the row of `table` with record number `recNo`
// itself (a failure after ten seconds). PostgreSQL frees an ended program's
// locks when it sees the connection end, a moment after the process has gone.
inline void waitUntilRowIsFree(db::Connection &con, const QString &table, qint64 recNo)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            con.lockRecord(table, recNo);
            con.unlockRecord(table, recNo);
            return;
        } catch (const db::RecordLockedError &) {
            if (waited.elapsed() > 10000) {
                ADD_FAILURE() << "the row is still held after its holder ended";
                return;
            }
            QThread::msleep(20);
        }
    }
}

// Ends `holder` and returns once `con` can take the row itself.
inline void letRowGo(QProcess &holder, db::Connection &con, const QString &table, qint64 recNo)
{
    holder.kill();
    holder.waitForFinished();
    waitUntilRowIsFree(con, table, recNo);
}

} // namespace zarn::test
