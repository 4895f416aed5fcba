#pragma once
// A second program holding the Sys row in edit, as another workstation
// taking a number would, until it is killed.

#include "zarn/test/TestDataset.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace zarn::posting {

inline void holdSys(QProcess &holder, const QString &dataset)
{
    holder.start(test::binDir() + QStringLiteral("/zarn_number_taker"), {dataset, QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(QString::fromUtf8(holder.readLine()).trimmed(), QStringLiteral("LOCKED"));
}

} // namespace zarn::posting
