// The critical-path reports over the demo shop, as a new user finds them.
#include "zarn/base/TblSys.h"
#include "zarn/db/DataSet.h"
#include "zarn/oe/CPBulkUpdate.h"
#include "zarn/oe/CPDelayGraph.h"
#include "zarn/oe/CPJobProgress.h"
#include "zarn/oe/CPJobReports.h"
#include "zarn/charts/Chart.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace zarn::oe::test {
namespace {

TEST(CPReportsDemo, TheDemoShopShowsEveryCriticalPathReport)
{
    // Declared first and so destroyed last: the demo files must outlast the system object and the
    // connection opened on them.
    zarn::test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    ui::ScopedScriptedPrompter prompts;

    // Documents with running paths, a quote among them; the finished invoice is not.
    TfrmCPBulkUpDate bulk(con);
    QStringList types;
    for (const auto &r : bulk.Rows())
        types << r.type;
    EXPECT_EQ(types.size(), 5) << qPrintable(types.join(QLatin1Char(',')));
    EXPECT_TRUE(types.contains(QStringLiteral("Q")));

    TCPJobsReport overdue(TCPListKind::Overdue, con);
    overdue.DoReport(60, 200);
    int overdueRows = 0;
    // The column headings are lines of the same kind as the data. They are told apart by "Doc #"
    // in column 1, and without that test an empty report would still count a row.
    for (int i = 0; i < overdue.LineCount(); ++i)
        if (overdue.Line(i).kind == TLineType::liColumns && overdue.Line(i).texts.value(1) != QLatin1String("Doc #"))
            ++overdueRows;
    EXPECT_GE(overdueRows, 1);

    TCPJobProgressReport progress(con);
    ASSERT_GE(progress.Dialog().Rows().size(), 3u);
    progress.DoReport(60, 200);
    int marked = 0;
    // The report covers one chosen order, and an order has one current stage, so exactly one line
    // may carry ">" in column 0.
    for (int i = 0; i < progress.LineCount(); ++i)
        if (progress.Line(i).kind == TLineType::liColumns && progress.Line(i).texts.value(0) == QLatin1String(">"))
            ++marked;
    EXPECT_EQ(marked, 1);

    TfrmCPDelayGraph graph(con);
    graph.rptShowing->Button(2)->click();
    graph.ShowGraph();
    // No date option is chosen, so the whole history counts. The slices must add up to its 12
    // delays, spread over 4 reasons; a lost or doubled row would change the sum.
    double counted = 0;
    const charts::TChartSeries &pie = graph.dbchrtDelays->series(0);
    for (int i = 0; i < pie.count(); ++i)
        counted += pie.point(i).value;
    EXPECT_EQ(counted, 12);
    EXPECT_EQ(pie.count(), 4);
}

} // namespace
} // namespace zarn::oe::test
