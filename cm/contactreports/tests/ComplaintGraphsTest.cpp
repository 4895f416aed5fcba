/*
 * Drives the complaint graph window as a user would and checks what its chart holds. The tests
 * insert complaints with the complaint helper, build a window on the fixture's connection, show it
 * and click OK. Rows must be in the table before the click, because that is when the query runs.
 * The window's starting range, first of this month to today, decides which rows count.
 */
#include "ContactReportFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/cm/ComplaintGraphs.h"

#include <QComboBox>
#include <QPushButton>

namespace zarn::cm::test {
namespace {

class ComplaintGraphsTest : public ContactReportTest {
protected:
    void complaint(const QString &nature, int reason, const QDate &raised, const db::Params &blamed = {})
    {
        QString columns = QStringLiteral("NATURE, REASON, DATE_RAISE");
        QString values = QStringLiteral(":N, :R, :D");
        db::Params params{{"N", nature}, {"R", reason}, {"D", raised}};
        // One pass adds the column, its placeholder and its value, so both lists stay in step. The
        // key serves as column name and bind name: Reason_Product adds the column Reason_Product
        // and the value :Reason_Product.
        for (auto it = blamed.cbegin(); it != blamed.cend(); ++it) {
            columns += QStringLiteral(", ") + it.key();
            values += QStringLiteral(", :") + it.key();
            params.insert(it.key(), it.value());
        }
        exec(QStringLiteral("INSERT INTO COMP (%1) VALUES (%2)").arg(columns, values), params);
    }
    static QStringList points(const charts::TChartSeries &s)
    {
        QStringList out;
        for (int i = 0; i < s.count(); ++i)
            out << QStringLiteral("%1=%2").arg(s.point(i).label).arg(s.point(i).value);
        return out;
    }
};

TEST_F(ComplaintGraphsTest, NatureReasonAndBreakDownCountTheirGroupsWithinTheRangeBothEndsIncluded)
{
    exec(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", SORTKEY) VALUES ('WOOL', 'Wool', 'CARPETS')"));
    exec(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES ('    I1', 'Quick Layers')"));
    complaint(QStringLiteral("Late"), 0, firstOfMonth, {{"Reason_Product", QStringLiteral("WOOL")}});
    // GONE has no ITEM row, so this complaint counts by nature and by reason but drops out of the
    // product break down, which gives CARPETS=1. Installer I9, without a VEND row, does the same
    // further down.
    complaint(QStringLiteral("Late"), 0, today, {{"Reason_Product", QStringLiteral("GONE")}});
    complaint(QStringLiteral("Late"), 1, today, {{"Reason_Installer", QStringLiteral("    I1")}});
    complaint(QStringLiteral("Late"), 1, today, {{"Reason_Installer", QStringLiteral("    I9")}});
    complaint(QStringLiteral("Late"), 2, today, {{"Reason_SalesPerson", QStringLiteral("SAM")}});
    // One day before the range. If it were counted, a Rude group would appear and SAM would stand
    // at 2.
    complaint(QStringLiteral("Rude"), 2, firstOfMonth.addDays(-1), {{"Reason_SalesPerson", QStringLiteral("SAM")}});
    struct Case {
        TComplaintGrouping grouping;
        const char *caption;
        int reason;
        QString title;
        QStringList points;
    };
    // The second case passes Nature with the reason caption and still expects reasons, since the
    // caption picks the column. The five Late rows then split 2 + 2 + 1.
    const Case cases[] = {
        {TComplaintGrouping::Nature, "Complaints Graphed by Nature.", 0, "Complaints by Nature.", {"Late=5"}},
        {TComplaintGrouping::Nature, "Complaints Graphed by Reason.", 0, "Complaints by Reason.",
         {"Product.=2", "Layer.=2", "Sales Person.=1"}},
        {TComplaintGrouping::Breakdown, "Complaints Graphed by Reason", 0, "Complaints by Reason.", {"CARPETS=1"}},
        {TComplaintGrouping::Breakdown, "Complaints Graphed by Reason", 1, "Complaints by Reason.", {"Quick Layers=1"}},
        {TComplaintGrouping::Breakdown, "Complaints Graphed by Reason", 2, "Complaints by Reason.", {"SAM=1"}},
    };
    for (const Case &c : cases) {
        TfrmComplaintGraph form(c.grouping, QLatin1String(c.caption), con);
        form.show();
        if (form.cmbReason)
            form.cmbReason->setCurrentIndex(c.reason);
        form.bbnOK->click();
        // Ends the test here when no chart came up, before the series are read.
        ASSERT_TRUE(form.ChartShown()) << c.caption;
        EXPECT_EQ(points(form.chComplaints->series(0)), c.points) << c.caption << c.reason;
        EXPECT_EQ(points(form.chComplaints->series(1)), c.points);
        EXPECT_EQ(form.chComplaints->titleLines(), QStringList{c.title});
        EXPECT_EQ(form.chComplaints->shownSeries(), &form.chComplaints->series(0));
        if (c.points.size() == 1) {
            // One group: a full pie.
            EXPECT_EQ(form.chComplaints->series(1).total(), form.chComplaints->series(1).point(0).value);
        }
    }
}

TEST_F(ComplaintGraphsTest, NothingInTheRangeSays6002AndClosesTheWindow)
{
    complaint(QStringLiteral("Late"), 0, firstOfMonth.addDays(-3));
    TfrmComplaintGraph form(TComplaintGrouping::Nature, QStringLiteral("Complaints Graphed by Nature."), con);
    form.show();
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // The 6002 message comes up inside this click, so its answer has to be queued beforehand.
    form.bbnOK->click();
    EXPECT_EQ((*prompts)->records().last().number, 6002);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.ChartShown());
}

} // namespace
} // namespace zarn::cm::test
