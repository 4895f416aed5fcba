// The cancelled purchase orders report: each recorded cancellation of an
// order marked cancelled, with its customer, vendor, who cancelled and the
// reason given.
#include "zarn/reports/InventoryReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SchedulerReports.h"

namespace zarn::reports {

namespace uCancelledRpt {

using enum TAlignment;

// The reason wraps by words at a fixed count, not at a font's pixel width,
// so the printed lines never depend on the screen.
constexpr int kReasonWidth = 121;

// Lists cancellations by having the form build one statement from its date range and walking the
// result a single time. Each row gives one line of columns, followed by the reason when one is
// stored; nothing is carried from row to row and there are no totals. MakeReport looks its values
// up by the statement's aliases, so the two have to be changed together.
QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Cancelled PO Report"),
                   {{6, 30, 8, 10, 6, 30, 12, 30},
                    {taRightJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taLeftJustify,
                     taCenter, taLeftJustify},
                    {QStringLiteral("Cust #"), QStringLiteral("Customer"), QStringLiteral("Inv #"), QStringLiteral("PO #"),
                     QStringLiteral("Vend #"), QStringLiteral("Vendor"), QStringLiteral("Cancelled"), QStringLiteral("By")},
                    QStringLiteral("========")})
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmCancelledRpt>();
        form.Statement().ApplyTo(*form.qryData_);
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            // BUSRES chooses the form of the name: the company alone when true, otherwise title,
            // first name and company joined by spaces.
            const QString customer = q[QStringLiteral("BUSRES")].asBoolean()
                                         ? text(q, "COMPANY")
                                         : ConcatWithSeperator({text(q, "TITLE"), text(q, "FIRSTNAME"), text(q, "COMPANY")},
                                                               QStringLiteral(" "));
            // ID is the vendor's number here, as the statement renames the customer's to CUST;
            // likewise COMPANY is the customer's and VENDC the vendor's.
            Row({text(q, "CUST"), customer, text(q, "INV"), text(q, "PO"), text(q, "ID"), text(q, "VENDC"),
                 FieldDate(q[QStringLiteral("CADATE")]), text(q, "USER")});
            // A null reason ends the row with no blank line after it; one stored as empty text
            // still prints its label and the blank line.
            if (q[QStringLiteral("REASON")].isNull())
                return;
            const QStringList reason = WrapWords(q[QStringLiteral("REASON")].asString(), kReasonWidth);
            // value(0) gives an empty string if the wrapping yields nothing. The label adds 8
            // characters, so a full first line takes 129 of the 139 that the columns and their
            // gaps fill.
            AddLine(QStringLiteral("Reason: ") + reason.value(0));
            for (qsizetype i = 1; i < reason.size(); ++i)
                AddLine(reason[i]);
            AddLine(QString());
        });
    }
};

} // namespace uCancelledRpt

TfrmCancelledRpt::TfrmCancelledRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmCancelledRpt"));
    setWindowTitle(QStringLiteral("Cancelled PO Report Options"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("d MMMM yyyy");
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

void TfrmCancelledRpt::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

TReportSql TfrmCancelledRpt::Statement() const
{
    // The joins are inner ones, so a cancellation whose vendor or customer row is missing is not
    // listed. An order with several OEIPCANCEL rows appears once for each.
    TReportSql sql({QStringLiteral("SELECT I.ID, D.ID CUST, I.[DATE] IPDATE, D.INV, D.PO, D.[DATE] CADATE, D.[USER], D.REASON,"),
                    QStringLiteral(" V.COMPANY VENDC, C.COMPANY, C.FIRSTNAME, C.BUSRES, C.TITLE"),
                    QStringLiteral("FROM ((IP I INNER JOIN OEIPCANCEL D ON I.NUMBER = D.PO) INNER JOIN VEND V ON I.ID = V.ID) "
                                   "INNER JOIN CUST C ON D.ID = C.ID"),
                    QStringLiteral("WHERE I.CANCELED = TRUE")});
    // The cancelling moment carries a time: the last day counts whole.
    sql.And(QStringLiteral("D.[DATE] >= %1").arg(sql.Bind(StartDate())));
    // With an end date of 31 March the limit is 1 April, exclusive, so a cancellation at 17:40 on
    // the 31st is kept.
    sql.And(QStringLiteral("D.[DATE] < %1").arg(sql.Bind(EndDate().addDays(1))));
    sql.Add(QStringLiteral("ORDER BY D.[DATE], D.PO"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmCancelledRpt::GetReportClass()
{
    return std::make_unique<uCancelledRpt::TRpt>();
}

} // namespace zarn::reports
