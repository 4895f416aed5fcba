// The returned stock report: the stock taken off deleted document lines,
// either returned to stock within a range of return dates (by return date)
// or still outstanding, deleted within the range (by deletion date, so that
// the open entries read oldest first rather than in the order of their empty
// return dates). The users print by their display names, found whatever the
// case of the stored name.
#include "zarn/reports/InventoryReports.h"

#include "zarn/reportcontrols/KvoRptDate.h"

#include <QHash>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uIPReturnedStock {

using enum TAlignment;

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Returned Stock Report"),
                   {{15, 25, 1, 8, 12, 10, 10, 25, 10, 25},
                    {taRightJustify, taLeftJustify, taCenter, taRightJustify, taRightJustify, taRightJustify, taCenter,
                     taLeftJustify, taCenter, taLeftJustify},
                    {QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("T"), QStringLiteral("Doc. #"),
                     QStringLiteral("Quantity"), QStringLiteral("P.O. #"), QStringLiteral("Deleted"), QStringLiteral("By"),
                     QStringLiteral("Returned"), QStringLiteral("By")},
                    QStringLiteral("==========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmReturnedStockRpt>();
        // The display names, read once a run and looked up by the upper-cased name.
        QHash<QString, QString> names;
        {
            db::Query q(form.Connection, QStringLiteral("SELECT USERNAME, DISPLAYNM FROM NAMES"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                names.insert(q[QStringLiteral("USERNAME")].asString().trimmed().toUpper(),
                             q[QStringLiteral("DISPLAYNM")].asString().trimmed());
            q.close();
        }
        const auto display = [&](db::Query &q, const char *field) {
            const QString user = q[QLatin1String(field)].asString().trimmed().toUpper();
            return user.isEmpty() ? QString() : names.value(user);
        };
        const bool returned = form.rptShowing->ItemIndex() == 0;
        TReportSql sql({QStringLiteral("SELECT D.ITEM, D.DELDATE, D.OEDT, D.OEDOC, D.OEDTDESC, D.QTY, D.PONO, "
                                       "D.USERNAME, D.RETDATE, D.RETUSER"),
                        QStringLiteral("FROM DELSTOCK D"),
                        returned ? QStringLiteral("WHERE D.RETURNED = TRUE")
                                 : QStringLiteral("WHERE ((D.RETURNED = FALSE) OR (D.RETURNED IS NULL))")});
        sql.AndBetween(returned ? QStringLiteral("D.RETDATE") : QStringLiteral("D.DELDATE"), form.StartDate(),
                       form.EndDate());
        sql.Add(returned ? QStringLiteral("ORDER BY D.RETDATE, D.DELDATE, D.[KEY]")
                         : QStringLiteral("ORDER BY D.DELDATE, D.[KEY]"));
        form.qryData_->close();
        sql.ApplyTo(*form.qryData_);
        const auto str = [](db::Query &q, const char *field) { return q[QLatin1String(field)].asString().trimmed(); };
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            Row({str(q, "ITEM"), str(q, "OEDTDESC"), str(q, "OEDT"), str(q, "OEDOC"),
                 q[QStringLiteral("QTY")].isNull()
                     ? QString()
                     : MoneyText(db::Money::fromDouble(q[QStringLiteral("QTY")].asFloat()), form.QtyFormat),
                 str(q, "PONO"), FieldDate(q[QStringLiteral("DELDATE")]), display(q, "USERNAME"),
                 FieldDate(q[QStringLiteral("RETDATE")]), display(q, "RETUSER")});
        });
    }
};

} // namespace uIPReturnedStock

TfrmReturnedStockRpt::TfrmReturnedStockRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmReturnedStockRpt"));
    setWindowTitle(QStringLiteral("Returned Stock Report"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptShowing = new TKvoRptRadioGroup(pnlForm);
    rptShowing->setObjectName(QStringLiteral("rptShowing"));
    rptShowing->setTitle(QStringLiteral("Show"));
    rptShowing->DisplayLabel = QStringLiteral("Showing");
    rptShowing->SetItems({QStringLiteral("Returned"), QStringLiteral("Outstanding")});
    rptShowing->SetItemIndex(0);
    AddControl(rptShowing);
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

void TfrmReturnedStockRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    auto &show = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptShowing"), QStringLiteral("Show"));
    show.SetLines({QStringLiteral("Returned"), QStringLiteral("Outstanding")});
    show.ItemIndex = 0;
}

std::unique_ptr<TKvoReport_Package> TfrmReturnedStockRpt::GetReportClass()
{
    return std::make_unique<uIPReturnedStock::TRpt>();
}

} // namespace zarn::reports
