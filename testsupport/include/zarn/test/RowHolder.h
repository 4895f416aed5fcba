#pragma once
// Another program holding one row in edit, as another user's window would,
// until the QProcess is killed: a real second process, so the lock is
// another session's on either backend.

#include "zarn/test/TestDataset.h"

#include <QProcess>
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

} // namespace zarn::test
