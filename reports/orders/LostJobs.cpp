// The lost jobs report: the jobs lost in a date range, counted and valued by
// the competitor (or reason) text, this month's beside the whole range's,
// each count also as a share of all, and a grand total.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/reports/ZarnReports.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uLostJobs {

using enum TAlignment;

// One group's (or all groups') counts and values.
struct TSummaryObj {
    int MonthCount = 0;
    int RangeCount = 0;
    db::Money MonthValue;
    db::Money RangeValue;
    void Add(const TSummaryObj &other)
    {
        MonthCount += other.MonthCount;
        RangeCount += other.RangeCount;
        MonthValue += other.MonthValue;
        RangeValue += other.RangeValue;
    }
};

// A count as per cent of all (a total of none counts as one).
QString Share(int count, int total)
{
    return QString::number(RoundTo2DP(double(count) / double(total == 0 ? 1 : total) * 100.0), 'f', 2);
}

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Lost Jobs Report"),
                   // The shares take their room from the counts and values, which have more
                   // than they need, so that their headings print whole.
                   {{30, 9, 13, 11, 9, 13, 11},
                    {taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify,
                     taRightJustify},
                    {QStringLiteral("Reason / Competitor"), QStringLiteral("MTD Jobs"), QStringLiteral("MTD Value"),
                     QStringLiteral("% Total MTD"), QStringLiteral("YTD Jobs"), QStringLiteral("YTD Value"),
                     QStringLiteral("% Total YTD")},
                    QStringLiteral("=======")})
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmLostJobs>();
        const QDate today = QDate::currentDate();
        TReportSql sql({QStringLiteral("SELECT LSTATUS, COMPETITOR, JVALUE, UPPER(COMPETITOR) SORTFLD"),
                        QStringLiteral("FROM JOBQSTATUS"), QStringLiteral("WHERE (LSTATUS IS NOT NULL)")});
        sql.AndBetween(QStringLiteral("LSTATUS"), form.StartDate(), form.EndDate());
        sql.Add(QStringLiteral("ORDER BY SORTFLD"));
        sql.ApplyTo(*form.qryJobQStatus_);

        // The groups in the order met: a change of text, even of case only,
        // starts a new one.
        QList<std::pair<QString, TSummaryObj>> groups;
        TSummaryObj total;
        const QString fmt = form.PriceFormat;
        return WalkQuery(
            *form.qryJobQStatus_,
            [&](db::Query &q) {
                const QString competitor = q[QStringLiteral("COMPETITOR")].asString();
                if (groups.isEmpty() || groups.last().first != competitor)
                    groups.append({competitor, {}});
                TSummaryObj &g = groups.last().second;
                const QDate lost = q[QStringLiteral("LSTATUS")].asDate();
                const db::Money value = q[QStringLiteral("JVALUE")].asMoney();
                if (lost.year() == today.year() && lost.month() == today.month()) {
                    ++g.MonthCount;
                    g.MonthValue += value;
                }
                ++g.RangeCount;
                g.RangeValue += value;
            },
            [&] {
                if (groups.isEmpty())
                    return;
                for (const auto &[name, g] : groups)
                    total.Add(g);
                const auto line = [&](const QString &name, const TSummaryObj &s) {
                    Row({name, QString::number(s.MonthCount), MoneyText(s.MonthValue, fmt),
                         Share(s.MonthCount, total.MonthCount), QString::number(s.RangeCount),
                         MoneyText(s.RangeValue, fmt), Share(s.RangeCount, total.RangeCount)});
                };
                for (const auto &[name, g] : groups)
                    line(name.trimmed(), g);
                AddSeparators(Columns.Widths, QStringLiteral(" ======"));
                line(QString(), total);
            });
    }
};

} // namespace uLostJobs

TfrmLostJobs::TfrmLostJobs(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmLostJobs"));
    setWindowTitle(QStringLiteral("Lost Jobs Report"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    qryJobQStatus_ = new db::Query(Connection, QString(), this);
    qryJobQStatus_->setObjectName(QStringLiteral("qryJobQStatus_"));
    FinishLayout();
}

void TfrmLostJobs::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

std::unique_ptr<TKvoReport_Package> TfrmLostJobs::GetReportClass()
{
    return std::make_unique<uLostJobs::TRpt>();
}

} // namespace zarn::reports
