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

// Each test gets its own dataset and connection, and reads and writes Sys by plain SQL, so it sees
// the stored row and not what a TdmSys holds in memory.
class PostingSys : public ::testing::Test {
protected:
    void SetUp() override { con = ds.connect(); }
    // The field name is put into the text because a column name cannot be bound; the value is
    // bound.
    void setSys(const QString &field, const QVariant &v)
    {
        con->execute(QStringLiteral("UPDATE Sys SET [%1] = :V").arg(field), {{QStringLiteral("V"), v}});
    }
    QVariant sys(const char *field) { return con->scalar(QStringLiteral("SELECT [%1] FROM Sys").arg(QLatin1String(field))); }

    // Declared before con, so con is destroyed first and the dataset outlives the test's own hold
    // on the connection.
    test::ShopDataset ds;
    db::ConnectionPtr con;
};

TEST_F(PostingSys, OpeningSettlesTheRowButLeavesTheProgramsDateFormatAlone)
{
    const QString programFormat = db::shortDateFormat();
    // An empty date format and MULTIACCT set to true are the two values that opening must change.
    setSys(QStringLiteral("DATEFORMAT"), QString());
    setSys(QStringLiteral("MULTIACCT"), true);
    setSys(QStringLiteral("ENTLEN"), 0);
    setSys(QStringLiteral("PRCDEC"), 3);
    setSys(QStringLiteral("QTYDEC"), 0);
    QStringList given;
    {
        TdmSys dm(con);
        EXPECT_FALSE(sys("DATEFORMAT").toString().trimmed().isEmpty());
        EXPECT_FALSE(sys("MULTIACCT").toBool());
        EXPECT_FALSE(dm.MultiAcct());
        // PRCDEC 3 gives three decimals in the positive, negative and zero sections; QTYDEC 0
        // gives no decimal point at all.
        EXPECT_EQ(dm.GetPriceDisplayFormat(), QStringLiteral(",0.000;-,0.000;,0.000"));
        EXPECT_EQ(dm.GetQtyFormat(), QStringLiteral("0"));
        // Names come from the process's one count: one after the other, and a
        // later data module never takes one again.
        const QString first = dm.NextTempTableName(), second = dm.NextTempTableName();
        EXPECT_TRUE(first.startsWith(QStringLiteral("#Temp"))) << first.toStdString();
        // mid(5) drops "#Temp", so after "#Temp7" the second name must be "#Temp8".
        EXPECT_EQ(second, QStringLiteral("#Temp%1").arg(first.mid(5).toInt() + 1));
        given = {first, second};
    }
    // A date format already there is kept, and the program's stays its own.
    setSys(QStringLiteral("DATEFORMAT"), QStringLiteral("yyyy/mm/dd"));
    TdmSys again(con);
    EXPECT_EQ(sys("DATEFORMAT").toString(), QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(db::shortDateFormat(), programFormat);
    const QString later = TdmSys(con).NextTempTableName();
    EXPECT_FALSE(given.contains(later)) << later.toStdString();
}

TEST_F(PostingSys, ASettledRowIsNotWrittenSoItOpensWhileAnotherProgramHoldsIt)
{
    setSys(QStringLiteral("DATEFORMAT"), QStringLiteral("dd/mm/yyyy"));
    setSys(QStringLiteral("MULTIACCT"), false);
    setSys(QStringLiteral("ENTLEN"), 0);
    setSys(QStringLiteral("MASKCHAR"), QStringLiteral("-"));
    QProcess holder;
    holdSys(holder, ds.path());
    // An ASSERT inside holdSys returns only from holdSys, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    std::unique_ptr<TdmSys> dm;
    // The row is held at this point, so a constructor that wrote to it would run into the other
    // program's edit.
    EXPECT_NO_THROW(dm = std::make_unique<TdmSys>(con));
    EXPECT_EQ(dm->AcctSeparator(), QLatin1Char('-'));
    holder.kill();
    holder.waitForFinished();
}

} // namespace
} // namespace zarn::posting
