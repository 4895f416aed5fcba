// The requested stock report: order-document lines whose stock was requested
// but not yet ordered, with a required date in a range, grouped by required
// date or by the item's vendor, quantity, cost and extension in purchase
// units. A factor of 0 counts as 1 for the cost as for the quantity, so such
// a line shows its selling-unit figures rather than a zero cost.
#include "zarn/reports/StockReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QLocale>

namespace zarn::reports {

namespace uRequestedRpt {

using enum TAlignment;

// The columns leave out what the group heading already says: by vendor the rows show the required
// date, by date they show the vendor's number and name. That makes 11 columns or 12, and the ten
// shared ones must stay in step with the cells in MakeReport.
TColumns layout(bool byVendor)
{
    TColumns c;
    const auto add = [&c](int width, TAlignment align, const char *caption) { AddColumn(c, width, align, caption); };
    if (byVendor) {
        add(10, taCenter, "Required");
    } else {
        add(6, taRightJustify, "Vend #");
        add(25, taLeftJustify, "Vendor");
    }
    add(1, taCenter, "T");
    add(8, taRightJustify, "OE Doc. #");
    add(6, taRightJustify, "Job #");
    add(6, taRightJustify, "Cust #");
    add(25, taLeftJustify, "Customer");
    add(15, taRightJustify, "Item #");
    add(25, taLeftJustify, "Description");
    add(12, taRightJustify, "Quantity");
    add(12, taRightJustify, "Cost");
    add(12, taRightJustify, "Extend");
    return c;
}

class TRpt : public TStockRpt {
public:
    // Starts with the vendor layout, which matches the order the form preselects; AfterFormShow
    // sets the one really chosen.
    TRpt() : TStockRpt(QStringLiteral("Requested Stock Report."), layout(true), TKvoReportOrientation::roLandscape) {}

    // The base class's step runs first, so the columns and the width set here are the ones that
    // remain.
    void AfterFormShow() override
    {
        TUnitRpt::AfterFormShow();
        Columns = layout(Dialog<TfrmRequestedReport>().ByVendor());
        ReportWidth = Columns.Width();
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmRequestedReport>();
        const bool byVendor = form.ByVendor();
        Columns = layout(byVendor);
        ReportWidth = Columns.Width();
        // The query is closed before it gets its new statement, so a result left from an earlier
        // run is not read again.
        form.qryData_->close();
        form.Statement().ApplyTo(*form.qryData_);
        bool first = true;
        QString current;
        const auto text = [](db::Query &q, const char *f) { return q[QLatin1String(f)].asString().trimmed(); };
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            // The group key is the column the statement sorts by first, so equal keys come one
            // after the other.
            const QString group = byVendor ? text(q, "VENDID") : q[QStringLiteral("PODATE")].asString();
            // The first flag is needed besides the comparison: an item without a vendor can give
            // an empty key, which equals the initial value of current, and its group would then
            // have no heading.
            if (first || group != current) {
                if (!first)
                    AddLine(QString());
                if (byVendor)
                    AddLine(QStringLiteral("Vendor : ") + text(q, "VENDID") + QStringLiteral(" - ") + text(q, "COMPANY"));
                else
                    AddLine(QStringLiteral("Required By : ") +
                            QLocale().toString(q[QStringLiteral("PODATE")].asDate(), QLocale::LongFormat));
                AddLine(QString());
                first = false;
                current = group;
            }
            // Converts from selling to purchase units: the quantity is divided by the factor and
            // the cost multiplied by it. With 24 units at 1.50 and a factor of 12, the row shows 2
            // at 18.00, extended to 36.00. A null factor is treated like 0.
            const double factor = DivideOK(q[QStringLiteral("FACTOR")].isNull() ? 0 : q[QStringLiteral("FACTOR")].asFloat());
            const db::Money qty = q[QStringLiteral("QTYSHIP")].isNull()
                                      ? db::Money()
                                      : db::Money::fromDouble(q[QStringLiteral("QTYSHIP")].asFloat()).dividedBy(factor);
            const db::Money cost =
                RoundTo2DP(q[QStringLiteral("COST")].isNull() ? db::Money()
                                                              : db::Money::fromDouble(q[QStringLiteral("COST")].asFloat())
                                                                    .multipliedBy(factor));
            // The extension uses the rounded cost, so it agrees with the figures printed beside
            // it. A cost of 0.3333 and a factor of 10 give 3.33, and a quantity of 3 extends to
            // 9.99, where the unrounded cost would give 10.00.
            const db::Money extend = RoundTo2DP(cost.multipliedBy(qty.toDouble()));
            // With BUSRES set the company stands alone; otherwise title and first name are put
            // before it.
            const QString company =
                q[QStringLiteral("BUSRES")].asBoolean()
                    ? text(q, "CCOMPANY")
                    : ConcatWithSeperator({text(q, "TITLE"), text(q, "FIRSTNAME"), text(q, "CCOMPANY")}, QStringLiteral(" "));
            QStringList cells;
            if (byVendor)
                cells << FieldDate(q[QStringLiteral("PODATE")]);
            else
                cells << text(q, "VENDID") << text(q, "COMPANY");
            // These ten cells serve both layouts, in the order of the columns layout adds last.
            cells << text(q, "TYPE") << text(q, "NUMBER") << text(q, "JOBNO") << text(q, "CUSTID") << company
                  << text(q, "ITEM") << text(q, "DESC") << MoneyText(qty, form.QtyFormat)
                  << MoneyText(cost, form.PriceFormat) << MoneyText(extend, form.PriceFormat);
            Row(cells);
        });
    }
};

} // namespace uRequestedRpt

TfrmRequestedReport::TfrmRequestedReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmRequestedReport"));
    setWindowTitle(QStringLiteral("Requested Report"));
    DateCheck = TDateCheck::dcEndAfter;
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    // The whole of the current month.
    const QDate today = QDate::currentDate();
    // The last day comes from the calendar, so February ends on the 28th or the 29th as the year
    // requires.
    tblUser_->fieldByName(QStringLiteral("END")).setAsDate(QDate(today.year(), today.month(), today.daysInMonth()));
    rptOrderBy = new TKvoRptRadioGroup(pnlForm);
    rptOrderBy->setObjectName(QStringLiteral("rptOrderBy"));
    rptOrderBy->setTitle(QStringLiteral("Order By"));
    rptOrderBy->DisplayLabel = QStringLiteral("Ordered By");
    rptOrderBy->SetItems({QStringLiteral("Required Date"), QStringLiteral("Vendor")});
    // Index 1 is Vendor, counting from 0; GetReportDefaults uses the same index, so the form and
    // its stored default start out alike.
    rptOrderBy->SetItemIndex(1);
    AddControl(rptOrderBy);
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

// The outer joins keep a requested line even when its document, item, vendor or customer record is
// missing, with those cells left empty. The vendor is the one on the item record, not one named on
// the order line. The aliases tell apart columns that share a name: VENDID and CUSTID, COMPANY and
// CCOMPANY.
TReportSql TfrmRequestedReport::Statement() const
{
    TReportSql sql({QStringLiteral("SELECT D.NUMBER, D.TYPE, D.ITEM, D.[DESC], D.PODATE, D.COST, D.QTYSHIP, V.ID VENDID, "
                                   "V.COMPANY, O.ID CUSTID, I.FACTOR, O.JOBNO,"),
                    QStringLiteral("  C.COMPANY CCOMPANY, C.FIRSTNAME, C.BUSRES, C.TITLE"),
                    QStringLiteral("FROM (((OEDET D LEFT OUTER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE)"),
                    QStringLiteral("  LEFT OUTER JOIN ITEM I ON D.ITEM = I.ITEM)"),
                    QStringLiteral("  LEFT OUTER JOIN VEND V ON I.VENDOR = V.ID)"),
                    QStringLiteral("  LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                    QStringLiteral("WHERE D.POSTATUS = 'Q'")});
    sql.AndBetween(QStringLiteral("D.PODATE"), StartDate(), EndDate());
    // The first sort column has to be the one MakeReport groups by, otherwise a heading would be
    // repeated each time the key came back. The other of the two sorts the rows within a group.
    sql.Add(ByVendor() ? QStringLiteral("ORDER BY VENDID, D.PODATE, D.NUMBER") : QStringLiteral("ORDER BY D.PODATE, VENDID, D.NUMBER"));
    return sql;
}

void TfrmRequestedReport::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptOrderBy"), QStringLiteral("Order By"));
    // The same items in the same order as the form's radio group, because the choice is kept as an
    // index.
    order.SetLines({QStringLiteral("Required Date"), QStringLiteral("Vendor")});
    order.ItemIndex = 1;
}

std::unique_ptr<TKvoReport_Package> TfrmRequestedReport::GetReportClass()
{
    return std::make_unique<uRequestedRpt::TRpt>();
}

} // namespace zarn::reports
