// The reconciliation's drill-downs: the ticks and their total, All and
// None, and the rows each history lists.

#include "GLFixture.h"

#include "zarn/gl/BatchHistory.h"
#include "zarn/gl/GLText.h"

#include <QDir>
#include <QLabel>
#include <QTableWidget>

using namespace zarn;
using db::Money;

namespace {

using gl::rs;

using BatchHistory = gltest::GLFixture;

// Drives the batch history window directly on the demo data, first for payments and then for
// cheques. The first test walks one window through a list of steps, so each expected total depends
// on the ticks left by the steps before it. The second makes its own cheque rows and checks whose
// name each row shows.
TEST_F(BatchHistory, TicksSumTheAmountsTickedTwiceIsOpenAndAllGivesTheBatchsSum)
{
    // The demo's banked payments of batch 9701: 45.00, 120.00 and 60.00.
    gl::TfrmBatchHistory w(dm->MainCon(), gl::TfrmBatchHistory::Kind::Payments, rs("    9701"));
    ASSERT_EQ(w.RowCount(), 3);
    EXPECT_EQ(w.windowTitle(), rs("Payment Batch # : 9701"));
    struct Step {
        int toggle; // -1 All, -2 None
        const char *total;
    } steps[] = {{0, "45.00"}, {1, "165.00"}, {1, "45.00"}, {-1, "225.00"}, {-2, "0.00"}, {7, "0.00"}};
    // The running total traced: row 0 gives 45.00, row 1 adds 120.00 for 165.00, row 1 again takes
    // it off, All gives 45 + 120 + 60 = 225.00 and None 0.00. Row 7 does not exist among three
    // rows and must change nothing.
    for (const Step &s : steps) {
        if (s.toggle == -1)
            w.All();
        else if (s.toggle == -2)
            w.None();
        else
            w.Toggle(s.toggle);
        // The computed total and the label are checked apart, so a label that is not refreshed
        // after a tick shows up.
        EXPECT_EQ(w.TickTotal(), *Money::parse(rs(s.total))) << s.toggle;
        EXPECT_EQ(w.lbTotal->text(), rs(s.total)) << s.toggle;
    }
    // One row is ticked again so that the saved picture shows a tick and a total.
    w.Toggle(1);
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-gl-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(rs("gl-payment-batch-history.png"))));
}

TEST_F(BatchHistory, TheChequeHistoryNamesVendorsAndPrivateCustomersWithoutDoubleBlanks)
{
    const QString vendor = scalar(rs("SELECT MIN(ID) FROM VEND")).toString();
    const QString vendorName = scalar(rs("SELECT COMPANY FROM VEND WHERE ID = :I"), {{rs("I"), vendor}}).toString();
    const QString cust = scalar(rs("SELECT MIN(ID) FROM CUST")).toString();
    // With the first name empty, joining title, first name and company by blanks would give "Ms",
    // two blanks and "Ngata"; the test expects a single blank.
    con().execute(rs("UPDATE CUST SET BUSRES = :F, TITLE = 'Ms', FIRSTNAME = '', COMPANY = 'Ngata' WHERE ID = :I"),
                  {{rs("F"), false}, {rs("I"), cust}});
    // Both rows carry the vendor in ID; the second also has a CustID, and then the customer's
    // number and name are expected instead of the vendor's.
    for (const auto &[id, custId, amt] : {std::tuple{vendor, QString(), 10}, {vendor, cust, 15}})
        con().execute(rs("INSERT INTO AP (ID, CustID, \"TYPE\", INVNO, AMT, BATCH, \"CHECK\") "
                         "VALUES (:I, :C, 'PA', 'T1', :A, '   T9802', '000451')"),
                      {{rs("I"), id}, {rs("C"), custId}, {rs("A"), amt}});
    gl::TfrmBatchHistory w(dm->MainCon(), gl::TfrmBatchHistory::Kind::Cheques, rs("   T9802"));
    ASSERT_EQ(w.RowCount(), 2);
    QStringList names;
    for (int r = 0; r < w.RowCount(); ++r)
        names << w.grid->item(r, 0)->text().trimmed() + QLatin1Char(' ') + w.grid->item(r, 1)->text();
    // Both lists are sorted, so the order in which the window lists the rows does not matter.
    names.sort();
    QStringList expected{vendor.trimmed() + QLatin1Char(' ') + vendorName, cust.trimmed() + rs(" Ms Ngata")};
    expected.sort();
    EXPECT_EQ(names, expected);
    w.All();
    // 10 + 15, the amounts of the two rows inserted above.
    EXPECT_EQ(w.TickTotal(), Money(25));
}

} // namespace
