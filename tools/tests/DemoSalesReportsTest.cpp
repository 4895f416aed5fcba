// The demo's sales of its current month as three sales reports print them: one summing
// the documents' sub-totals, one listing every line, one summing the lines'
// amounts by item class. They give one total; and the month's completed
// documents, posted, bring the sales accounts what their lines add up to.
#include "ReportUnitTest.h"
#include "ShopTrading.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/posting/OEPost3.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/ui/Prompt.h"

#include <functional>

namespace zarn::test {
namespace {

using db::Money;

class DemoMonthSales : public ReportUnitTest {};

// The amount `index` (from 0, past a count in brackets) after `label` on
// the report's line that starts with it.
Money totalAfter(const QString &text, const QString &label, int index)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString l = line.simplified();
        if (!l.startsWith(label))
            continue;
        for (const QString &word : l.mid(label.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!word.startsWith(QLatin1Char('(')))
                if (const auto m = Money::parse(QString(word).remove(QLatin1Char(','))); m && index-- == 0)
                    return *m;
    }
    return Money::fromDouble(-1e9);
}

TEST_F(DemoMonthSales, TheThreeSalesReportsOfTheMonthGiveOneTotalAndThePostedDocumentsLinesAreWhatTheLedgerTakes)
{
    // The month is the demo's current period, whichever day it was made for.
    const QString period = con->scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString();
    const auto bound = [&](const char *field) {
        return con->scalar(QStringLiteral("SELECT [%1] FROM PERIODS WHERE PERIOD = :P").arg(QLatin1String(field)),
                           {{QStringLiteral("P"), period}})
            .toDate();
    };
    const QDate start = bound("START"), end = bound("END");
    ASSERT_TRUE(start.isValid()) << qPrintable(period);
    ASSERT_EQ(start.day(), 1);
    ASSERT_EQ(end, start.addMonths(1).addDays(-1));
    // Every line of the month's invoices and credits adds up to its document.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE O WHERE O.TYPE IN ('I', 'C') AND O.[DATE] BETWEEN :S AND :E "
                                         "AND ABS(O.SUBTOTAL - (SELECT COALESCE(SUM(D.EXTEND), 0) FROM OEDet D WHERE "
                                         "D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE)) > 0.001"),
                          {{QStringLiteral("S"), start}, {QStringLiteral("E"), end}})
                  .toInt(),
              0);

    const struct {
        const char *what, *label;
        int column; // of the sales among the total's amounts
        std::function<QString()> printed;
    } reports[] = {
        {"customer sales summary (documents)", "Grand Total", 0,
         [&] {
             auto form = dialog<reports::TfrmSalesByCustomerSummary>();
             range(*form, start, end);
             return reportText(*form);
         }},
        {"customer sales detail (lines)", "Grand Total", 0,
         [&] {
             auto form = dialog<reports::TfrmSalesByCustomerDetail>();
             range(*form, start, end);
             return reportText(*form);
         }},
        // Quantity and cost come before the sales.
        {"sales analysis (line amounts by class)", "Grand Total", 2,
         [&] {
             auto form = dialog<reports::TfrmAnalyseSales>();
             form->rptDocType->Button(0)->click(); // invoices and credits
             range(*form, start, end);
             return reportText(*form);
         }},
    };
    std::vector<std::pair<const char *, Money>> totals;
    for (const auto &r : reports) {
        const QString text = r.printed();
        totals.push_back({r.what, totalAfter(text, QLatin1String(r.label), r.column)});
        ASSERT_NE(totals.back().second, Money::fromDouble(-1e9)) << r.what << "\n" << text.toStdString();
    }

    // One total, whichever way the month is summed.
    for (const auto &[what, total] : totals)
        EXPECT_EQ(total.rounded(2), totals.front().second.rounded(2)) << what << " against " << totals.front().first;

    // The month's completed documents posted as the clerk posts them: what
    // the sales accounts take is what those documents' lines add up to.
    const db::Params month{{QStringLiteral("S"), start}, {QStringLiteral("E"), end}, {QStringLiteral("P"), period}};
    const auto ledgerSales = [&] {
        return Money::fromDouble(
            con->scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)), 0) FROM GL G, Sys S "
                                       "WHERE G.SOURCE = 'OE' AND G.PERIOD = :P AND G.TAXCODE IS NOT NULL AND G.TAXCODE <> '' "
                                       "AND G.ACCT <> S.FEDTXACCT"),
                        month)
                .toDouble());
    };
    const QString waiting = QStringLiteral("FROM OE O WHERE O.TYPE IN ('I', 'C') AND O.[DATE] BETWEEN :S AND :E AND "
                                           "O.COMPLETE = TRUE AND (O.POSTED = FALSE OR O.POSTED IS NULL)");
    const int toPost = con->scalar(QStringLiteral("SELECT COUNT(*) ") + waiting, month).toInt();
    const Money lines = Money::fromDouble(
        con->scalar(QStringLiteral("SELECT COALESCE(SUM(D.EXTEND), 0) FROM OEDet D WHERE EXISTS (SELECT 1 %1 AND "
                                   "O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)")
                        .arg(waiting),
                    month)
            .toDouble());
    ASSERT_GT(toPost, 2);
    const Money before = ledgerSales();
    {
        auto sys = TdmSys::Create(ds.path());
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
        posting::TfrmPostingCommon window;
        posting::TdmOEPostPick pick(ds.path(), sys->MainCon());
        pick.SetUserName(QStringLiteral("ADMIN"));
        pick.SetSilent(true);
        pick.SetPostingForm(&window);
        ui::ScopedScriptedPrompter confirm({QStringLiteral("do bbnOK")});
        EXPECT_TRUE(pick.Run(posting::TdmOEPostPick::AllPostable));
        SetCurrentModuleUser({});
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) ") + waiting, month).toInt(), 0)
        << "every completed document of the month posted";
    EXPECT_EQ((ledgerSales() - before).rounded(2), lines.rounded(2)) << toPost << " documents posted";
    RecordProperty("december_sales", totals.front().second.toString(2).toStdString());
}

// The demo with everything it leaves waiting posted by the clerk's menu
// commands: in each month the shop invoiced through Order Entry, the sales
// accounts' movements of the month's order-entry batches (credits less
// debits, GST apart) are the month's posted sales as the sales report prints
// them. Invoices typed straight into the receivables are no order-entry
// documents, and the report does not list them.
TEST_F(DemoMonthSales, EachMonthsSalesInTheLedgerAreThePostedSalesTheReportPrints)
{
    {
        auto sys = TdmSys::Create(ds.path());
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
        bench::ShopTrader trader(*sys, ds.path(), artifactDir());
        trader.postWhatWaits();
        SetCurrentModuleUser({});
        EXPECT_EQ(trader.failures().join(QLatin1Char('\n')), QString()) << "the demo's postings";
    }
    QStringList months;
    {
        db::Query q(con, QStringLiteral("SELECT DISTINCT PERIOD FROM GL WHERE SOURCE = 'OE' ORDER BY PERIOD"));
        for (q.open(); !q.eof(); q.next())
            months << q.fields().at(0)->asString();
    }
    ASSERT_TRUE(months.contains(con->scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString()))
        << months.join(QLatin1Char(' ')).toStdString();
    // An internal document carries no value, so its posting writes nothing
    // to the ledger; one with a value is no document the posting takes.
    const QString noValue =
        QStringLiteral("(COALESCE(O.INTERNAL, FALSE) = TRUE AND COALESCE(O.SUBTOTAL, 0) = 0 AND COALESCE(O.FEDTAX, 0) = 0)");
    for (const QString &period : months) {
        const db::Params p{{QStringLiteral("P"), period}};
        const QDate start = con->scalar(QStringLiteral("SELECT [START] FROM PERIODS WHERE PERIOD = :P"), p).toDate();
        const QDate end = con->scalar(QStringLiteral("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), p).toDate();
        const db::Params month{{QStringLiteral("P"), period}, {QStringLiteral("S"), start}, {QStringLiteral("E"), end}};
        const QString posted = QStringLiteral("FROM OE O WHERE O.TYPE IN ('I', 'C') AND O.POSTED = TRUE AND O.[DATE] BETWEEN :S "
                                              "AND :E AND ");
        // Every posted document of the month reached the ledger.
        db::Query missing(con, QStringLiteral("SELECT O.NUMBER ") + posted + QStringLiteral("NOT %1 AND NOT EXISTS (SELECT 1 "
                                                                                         "FROM GL G WHERE G.SOURCE = 'OE' AND "
                                                                                         "G.INVC = O.NUMBER)")
                                                                         .arg(noValue));
        for (auto it = month.begin(); it != month.end(); ++it)
            missing.setParam(it.key(), it.value());
        QStringList outside;
        for (missing.open(); !missing.eof(); missing.next())
            outside << missing.fields().at(0)->asString().trimmed();
        EXPECT_EQ(outside.join(QLatin1Char(' ')), QString()) << "posted in " << period.toStdString() << " without the ledger";

        auto form = dialog<reports::TfrmSalesByCustomerSummary>();
        range(*form, start, end);
        form->rptPostedStatus->Button(1)->click(); // posted
        const QString text = reportText(*form);
        const Money printed = totalAfter(text, QStringLiteral("Grand Total"), 0);
        ASSERT_NE(printed, Money::fromDouble(-1e9)) << period.toStdString() << "\n" << text.toStdString();
        const Money ledger = Money::fromDouble(
            con->scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)), 0) FROM GL G WHERE "
                                       "G.PERIOD = :P AND G.SOURCE = 'OE' AND G.ACCT IN (SELECT ACCT FROM ACCT WHERE [TYPE] = 'IN')"),
                        month)
                .toDouble());
        EXPECT_EQ(ledger.rounded(2), printed.rounded(2))
            << "the sales of " << period.toStdString() << ": printed " << printed.toString(2).toStdString();
        EXPECT_NE(ledger, Money()) << period.toStdString();
        RecordProperty(("sales_" + period).toStdString(),
                       QStringLiteral("ledger %1, printed %2").arg(ledger.toString(2), printed.toString(2))
                           .toStdString());
    }
}

} // namespace
} // namespace zarn::test
