// The posting library's system data module on a given connection.

#include "zarn/posting/SysObj.h"

#include "zarn/db/DataSet.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"

#include <QProcess>
#include "SysHolder.h"

#include <gtest/gtest.h>

namespace zarn::posting {
namespace {

class PostingSys : public ::testing::Test {
protected:
    void SetUp() override { con = ds.connect(); }
    void setSys(const QString &field, const QVariant &v)
    {
        con->execute(QStringLiteral("UPDATE Sys SET [%1] = :V").arg(field), {{QStringLiteral("V"), v}});
    }
    QVariant sys(const char *field) { return con->scalar(QStringLiteral("SELECT [%1] FROM Sys").arg(QLatin1String(field))); }

    test::ShopDataset ds;
    db::ConnectionPtr con;
};

TEST_F(PostingSys, OpeningSettlesTheRowButLeavesTheProgramsDateFormatAlone)
{
    const QString programFormat = db::shortDateFormat();
    setSys(QStringLiteral("DATEFORMAT"), QString());
    setSys(QStringLiteral("MULTIACCT"), true);
    setSys(QStringLiteral("ENTLEN"), 0);
    setSys(QStringLiteral("PRCDEC"), 3);
    setSys(QStringLiteral("QTYDEC"), 0);
    {
        TdmSys dm(con);
        EXPECT_FALSE(sys("DATEFORMAT").toString().trimmed().isEmpty());
        EXPECT_FALSE(sys("MULTIACCT").toBool());
        EXPECT_FALSE(dm.MultiAcct());
        EXPECT_EQ(dm.GetPriceDisplayFormat(), QStringLiteral(",0.000;-,0.000;,0.000"));
        EXPECT_EQ(dm.GetQtyFormat(), QStringLiteral("0"));
        EXPECT_EQ(dm.NextTempTableName(), QStringLiteral("#Temp1"));
        EXPECT_EQ(dm.NextTempTableName(), QStringLiteral("#Temp2"));
    }
    // A date format already there is kept, and the program's stays its own.
    setSys(QStringLiteral("DATEFORMAT"), QStringLiteral("yyyy/mm/dd"));
    TdmSys again(con);
    EXPECT_EQ(sys("DATEFORMAT").toString(), QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(db::shortDateFormat(), programFormat);
    EXPECT_EQ(TdmSys(con).NextTempTableName(), QStringLiteral("#Temp1"));
}

TEST_F(PostingSys, ASettledRowIsNotWrittenSoItOpensWhileAnotherProgramHoldsIt)
{
    setSys(QStringLiteral("DATEFORMAT"), QStringLiteral("dd/mm/yyyy"));
    setSys(QStringLiteral("MULTIACCT"), false);
    setSys(QStringLiteral("ENTLEN"), 0);
    setSys(QStringLiteral("MASKCHAR"), QStringLiteral("-"));
    QProcess holder;
    holdSys(holder, ds.path());
    if (HasFatalFailure())
        return;
    std::unique_ptr<TdmSys> dm;
    EXPECT_NO_THROW(dm = std::make_unique<TdmSys>(con));
    EXPECT_EQ(dm->AcctSeparator(), QLatin1Char('-'));
    holder.kill();
    holder.waitForFinished();
}

} // namespace
} // namespace zarn::posting
