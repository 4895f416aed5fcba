// The open purchase orders report: closed orders that payables has not
// docketed and that are not cancelled (an empty flag counts as not set),
// with the vendor's name; the cost column and its total only for users who
// hold the cost right.
#include "zarn/reports/InventoryReports.h"

#include "zarn/base/ModuleStart.h"

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uIPOpenPO {

using enum TAlignment;

TColumns layout(bool costs)
{
    TColumns c{{10, 10, 42},
               {taCenter, taRightJustify, taLeftJustify},
               {QStringLiteral("Date"), QStringLiteral("P.O. #"), QStringLiteral("Vendor")},
               QStringLiteral("===")};
    if (costs) {
        c.Widths << 12;
        c.Aligns << taRightJustify;
        c.Captions << QStringLiteral("Cost");
        c.Rule += QLatin1Char('=');
    }
    return c;
}

class TRpt : public TUnitRpt {
public:
    TRpt() : TUnitRpt(QStringLiteral("Open Purchase Order Report"), layout(false)) {}

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmOpenPORpt>();
        // Asked once a run, before the first line lays out the columns.
        showCosts_ = CheckRights(form.UserName, 3, *form.Connection);
        Columns = layout(showCosts_);
        ReportWidth = Columns.Width();
        db::Money total;
        return WalkQuery(
            *form.qryIP_,
            [&](db::Query &q) {
                QStringList texts{FieldDate(q[QStringLiteral("DATE")]), q[QStringLiteral("NUMBER")].asString().trimmed(),
                                  q[QStringLiteral("COMPANY")].asString().trimmed()};
                if (showCosts_)
                    texts << FieldMoney(q[QStringLiteral("COST")], form.PriceFormat);
                Row(texts);
                total += q[QStringLiteral("COST")].asMoney();
            },
            [&] {
                if (!showCosts_ || LineCount() == 0)
                    return;
                AddSeparators(Columns.Widths, QStringLiteral("   ="));
                AddCols(Columns.Widths, Columns.Aligns,
                        {QString(), QString(), QStringLiteral("Total"), MoneyText(total, form.PriceFormat)});
            });
    }

private:
    bool showCosts_ = false;
};

} // namespace uIPOpenPO

using namespace uIPOpenPO;

TfrmOpenPORpt::TfrmOpenPORpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnNoDialogReport(std::move(connection), owner, userName)
{
    // The vendor comes with the row: a missing vendor prints no name.
    qryIP_ = new db::Query(Connection,
                           QStringList{QStringLiteral("SELECT I.ID, I.NUMBER, I.[DATE], I.COST, V.COMPANY"),
                                       QStringLiteral("FROM IP I LEFT OUTER JOIN VEND V ON V.ID = I.ID"),
                                       QStringLiteral("WHERE ((I.CANCELED = FALSE) OR (I.CANCELED IS NULL))"),
                                       QStringLiteral("AND I.CLOSED = TRUE"),
                                       QStringLiteral("AND ((I.APDOCKET = FALSE) OR (I.APDOCKET IS NULL))"),
                                       QStringLiteral("ORDER BY I.[DATE], I.NUMBER")}
                               .join(QLatin1Char('\n')),
                           this);
    qryIP_->setObjectName(QStringLiteral("qryIP_"));
    qryIP_->open();
}

std::unique_ptr<TKvoReport_Package> TfrmOpenPORpt::GetReportClass()
{
    return std::make_unique<uIPOpenPO::TRpt>();
}

} // namespace zarn::reports
