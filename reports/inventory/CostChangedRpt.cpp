// The changed costs report: purchase-order lines that keep an old cost, with
// the current, old and variance cost and extension; a flat list.
#include "zarn/reports/InventoryReports.h"

#include "zarn/reportcontrols/KvoRptDate.h"

#include <QLocale>

namespace zarn::reports {

namespace uCostChangedRpt {

using enum TAlignment;

// Trimming here keeps padding stored in character fields from taking up room in columns as narrow
// as one character.
QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// The widths, alignments, captions and rule are parallel lists of fifteen entries: entry n of each
// belongs to column n, and the cells given to Row follow the same order. A column added to one
// list has to be added to the others, and to the band widths in Header.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Purchase Order Changed Costs Report."),
                   // The vendor ID and the document number are as wide as their headings.
                   {{8, 25, 10, 1, 10, 15, 25, 10, 10, 12, 12, 12, 12, 12, 12},
                    {taRightJustify, taLeftJustify, taRightJustify, taCenter, taRightJustify, taRightJustify, taLeftJustify,
                     taCenter, taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify,
                     taRightJustify},
                    {QStringLiteral("Vendor #"), QStringLiteral("Vendor"), QStringLiteral("PO #"), QStringLiteral("T"),
                     QStringLiteral("Document #"), QStringLiteral("Item #"), QStringLiteral("Item Description"),
                     QStringLiteral("Changed"), QStringLiteral("Quantity"), QStringLiteral("Cost"), QStringLiteral("Extended"),
                     QStringLiteral("Cost"), QStringLiteral("Extended"), QStringLiteral("Cost"), QStringLiteral("Extended")},
                    QStringLiteral("===============")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // The band widths are worked out by hand from the column widths. The first nine columns take
    // 8+25+10+1+10+15+25+10+10 = 114, and the 8 gaps of one between them make 122. Each band
    // covers a cost and an extension, 12+1+12 = 25. If a column width changes and these numbers do
    // not, the bands no longer stand over their pairs.
    void Header() override
    {
        TKvoReport_Package::Header();
        AddCols({122, 25, 25, 25}, {taCenter, taCenter, taCenter, taCenter},
                {QString(), QStringLiteral("Current"), QStringLiteral("Old"), QStringLiteral("Variance")}, true);
        AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, true);
        AddSeparators(Columns.Widths, Columns.Rule);
    }

    // The dialog builds the statement from its choices at the moment of the run, and WalkQuery
    // passes the rows to the lambda one by one. Its result is handed on as the result of the
    // report.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmCostChangedRpt>();
        form.Statement().ApplyTo(*form.qryData_);
        const QString price = form.PriceFormat;
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            // Money precision throughout; the variance extension from the
            // variance cost just worked out.
            const db::Money qty = db::Money::fromDouble(q[QStringLiteral("QTY")].asFloat());
            const db::Money cost = db::Money::fromDouble(q[QStringLiteral("COST")].asFloat());
            const db::Money old = db::Money::fromDouble(q[QStringLiteral("OLDCOST")].asFloat());
            // A rise in cost is positive, a fall negative. With a quantity of 10, a cost of 5.50
            // and an old cost of 5.00 the variance is 0.50, the old extension 50.00 and the
            // variance extension 5.00.
            const db::Money variance = cost - old;
            // NUMBER, the key of the order, goes under "PO #", and PONUMBER under "Document #".
            // The current extension is the stored EXTEND, while the old and variance extensions
            // are multiplied out here from the quantity.
            Row({text(q, "ID"), text(q, "COMPANY"), text(q, "NUMBER"), text(q, "POTYPE"), text(q, "PONUMBER"),
                 text(q, "ITEM"), text(q, "DESC"), FieldDate(q[QStringLiteral("COSTCHANGE")]),
                 MoneyText(qty, form.QtyFormat), MoneyText(cost, price),
                 MoneyText(db::Money::fromDouble(q[QStringLiteral("EXTEND")].asFloat()), price), MoneyText(old, price),
                 MoneyText(old.multipliedBy(qty.toDouble()), price), MoneyText(variance, price), MoneyText(variance.multipliedBy(qty.toDouble()), price)});
        });
    }
};

} // namespace uCostChangedRpt

TfrmCostChangedRpt::TfrmCostChangedRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmCostChangedRpt"));
    setWindowTitle(QStringLiteral("Changed Costs Report"));
    AddDateRange(QStringLiteral("rptDateRng"));
    rptDateRange->DisplayFormat = QLocale().dateFormat(QLocale::LongFormat);
    // Builds one radio group with its first item chosen. The panel is its Qt parent and so deletes
    // it; the returned pointer is kept just to read the choice in Statement.
    const auto radio = [this](const char *name, const char *caption, const QStringList &items) {
        auto *r = new TKvoRptRadioGroup(pnlForm);
        r->setObjectName(QLatin1String(name));
        r->DisplayLabel = QLatin1String(caption);
        r->setTitle(r->DisplayLabel);
        r->SetItems(items);
        r->SetItemIndex(0);
        AddControl(r);
        return r;
    };
    rptrgDateType = radio("rptrgDateType", "Date Type", {QStringLiteral("PO Date"), QStringLiteral("Changed Date")});
    rptrgOrderBy = radio("rptrgOrderBy", "Order By", {QStringLiteral("Vendor"), QStringLiteral("PO Number")});
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

// The names repeat the object names set in the constructor, and the lines stand in the same order
// as the radio items there, because Statement goes by index and not by caption.
void TfrmCostChangedRpt::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRng"), QStringLiteral("Date Range"));
    auto &type = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptrgDateType"), QStringLiteral("Date Type"));
    type.SetLines({QStringLiteral("PO Date"), QStringLiteral("Changed Date")});
    type.ItemIndex = 0;
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptrgOrderBy"), QStringLiteral("Order By"));
    order.SetLines({QStringLiteral("Vendor"), QStringLiteral("PO Number")});
    order.ItemIndex = 0;
}

TReportSql TfrmCostChangedRpt::Statement() const
{
    // Anything but index 1 sorts by vendor, so a group with nothing chosen still gives a valid
    // order.
    const bool byVendor = rptrgOrderBy->ItemIndex() != 1;
    // The sort expression is selected as SORTFLD so that one ORDER BY serves both choices, and
    // UPPER makes the order ignore case. The inner joins drop a line whose order or vendor record
    // is missing. An old cost of zero passes the NULL test and is listed, as is one equal to the
    // current cost, with a variance of zero.
    TReportSql sql({QStringLiteral("SELECT I.ID, I.NUMBER, I.POTYPE, I.PONUMBER, D.ITEM, D.[DESC], D.COST, D.QTY, D.OLDCOST, "
                                   "D.COSTCHANGE, V.COMPANY, D.EXTEND, %1 SORTFLD")
                        .arg(byVendor ? QStringLiteral("UPPER(V.COMPANY)") : QStringLiteral("UPPER(I.NUMBER)")),
                    QStringLiteral("FROM IPDET D INNER JOIN IP I ON D.NUMBER = I.NUMBER INNER JOIN VEND V ON I.ID = V.ID"),
                    QStringLiteral("WHERE D.OLDCOST IS NOT NULL")});
    // The same range from the dialog is applied either to the date of the order or to the date the
    // cost changed.
    sql.AndBetween(rptrgDateType->ItemIndex() == 1 ? QStringLiteral("D.COSTCHANGE") : QStringLiteral("I.[DATE]"), StartDate(),
                   EndDate());
    // The line order within one sort value kept steady across backends.
    sql.Add(QStringLiteral("ORDER BY SORTFLD, I.NUMBER, D.RECID"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmCostChangedRpt::GetReportClass()
{
    return std::make_unique<uCostChangedRpt::TRpt>();
}

} // namespace zarn::reports
