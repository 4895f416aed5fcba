// The customer receipted stock report: what arrived on customer purchase
// orders, by the salesperson of the customer's document; posted invoices'
// receipts of a range, or every receipt whose document is not yet posted.
#include "zarn/reports/PurchaseOrderReports.h"

#include "zarn/reportcontrols/KvoRptDate.h"

#include <QRadioButton>

#include <optional>

namespace zarn::reports {

namespace uCustRecptStock {

using enum TAlignment;

QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// Thirteen columns, described by parallel lists in the order of the cells in Row; the rule is
// given its length of 13 to match. There is no Header override here, as the columns need no band
// line above them.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Customer Receipted Stock."),
                   {{10, 6, 25, 10, 15, 25, 12, 12, 12, 1, 8, 6, 25},
                    {taRightJustify, taRightJustify, taLeftJustify, taCenter, taRightJustify, taLeftJustify,
                     taRightJustify, taRightJustify, taRightJustify, taCenter, taRightJustify, taRightJustify,
                     taLeftJustify},
                    {QStringLiteral("P.O. #"), QStringLiteral("Vend. #"), QStringLiteral("Vendor"), QStringLiteral("Date"),
                     QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                     QStringLiteral("Cost"), QStringLiteral("Extended"), QStringLiteral("T"), QStringLiteral("Doc. #"),
                     QStringLiteral("Cust. #"), QStringLiteral("Customer")},
                    QString(13, QLatin1Char('='))},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // The rows arrive sorted by salesperson, and the group headings depend on that: a heading is
    // written where the value differs from the row before, so an unsorted statement would repeat
    // headings.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmCustRecptStock>();
        form.Statement().ApplyTo(*form.qryData_);
        // Optional, so that "no row seen yet" differs from an empty salesperson. A plain empty
        // string would equal a blank first salesperson, and that group would get no heading.
        std::optional<QString> salesman;
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            const QString own = q[QStringLiteral("SALESMAN")].asString();
            // An unset optional equals no string, so the first row opens a group. For the
            // salespersons "", "", "AB" this writes a heading at the first and third rows, with a
            // blank line before the third. A NULL field read as a null string still equals an
            // empty one in Qt, so both stay in one group.
            if (salesman != own) {
                if (salesman)
                    AddLine(QString());
                AddLine(QStringLiteral("Sales Person : ") + own);
                AddLine(QString());
                salesman = own;
            }
            const double qty = q[QStringLiteral("QTY")].asFloat();
            const db::Money cost = q[QStringLiteral("COST")].asMoney();
            // The extension is worked out here from the item's cost and the received quantity: 4
            // received at 12.50 gives 50.00. The cells must keep the order of the column lists in
            // the constructor.
            Row({text(q, "PONUMBER"), text(q, "VENDID"), q[QStringLiteral("VENDCOMPANY")].asString(),
                 FieldDate(q[QStringLiteral("RECEIPTED")]), text(q, "ITEM"), q[QStringLiteral("DESC")].asString(),
                 MoneyText(db::Money::fromDouble(qty), form.PriceFormat), MoneyText(cost, form.PriceFormat),
                 // The money precision of the product, not rounded further.
                 MoneyText(cost.multipliedBy(qty), form.PriceFormat), text(q, "DT"), text(q, "OEDOC"),
                 text(q, "CUSTID"), q[QStringLiteral("CUSTCOMPANY")].asString()});
        });
    }
};

} // namespace uCustRecptStock

TfrmCustRecptStock::TfrmCustRecptStock(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmCustRecptStock"));
    setWindowTitle(QStringLiteral("Customer Receipted Stock"));
    rptShow = new TKvoRptRadioGroup(pnlForm);
    rptShow->setObjectName(QStringLiteral("rptShow"));
    rptShow->DisplayLabel = QStringLiteral("Showing");
    rptShow->setTitle(QStringLiteral("Show"));
    rptShow->SetItems({QStringLiteral("Posted"), QStringLiteral("Unposted")});
    // Posted is the starting choice, which agrees with the date range being visible when the form
    // opens.
    rptShow->SetItemIndex(0);
    // Named, so that an unattended run can choose them.
    rptShow->Button(0)->setObjectName(QStringLiteral("rptShowPosted"));
    rptShow->Button(1)->setObjectName(QStringLiteral("rptShowUnposted"));
    // Attached after the first choice is set, because the handler uses the date range, which is
    // added to the form only below. A click handled before that point would find no control to
    // show or hide.
    rptShow->OnClick = [this](QObject *) { rptShowClick(); };
    AddControl(rptShow);
    AddDateRange(QStringLiteral("rptDates"));
    // The two formats differ on purpose: the same day reads "5 March 2024" when displayed and
    // "05/03/2024" while it is edited.
    rptDateRange->DisplayFormat = QStringLiteral("d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

void TfrmCustRecptStock::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    auto &show = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptShow"), QStringLiteral("Show"));
    show.SetLines({QStringLiteral("Posted"), QStringLiteral("Unposted")});
    show.ItemIndex = 0;
    // Each choice names the date range shown (Posted) or hidden (Unposted).
    for (int choice : {0, 1}) {
        // An option is created for the choice and then fetched through what New returned, so that
        // the dependent item is attached to the stored option and not to a copy.
        TRGOption &option = show.Options.List(show.Options.New(choice));
        auto item = std::make_unique<TOptionalItem>();
        item->SetMode(TOptionalMode::omVisible);
        auto &visible = item->DataAs<TOptionalDataVisible>();
        visible.Name = QStringLiteral("rptDates");
        // True for choice 0 and false for choice 1, the same rule that rptShowClick applies on the
        // form itself. The two have to change together.
        visible.Visible = choice == 0;
        option.Optionals.Add(std::move(item));
    }
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

// The one test of the choice, shared by the click handler, the parameter check and the statement,
// so that these cannot disagree. No choice at all counts as unposted.
bool TfrmCustRecptStock::Posted() const
{
    return rptShow->ItemIndex() == 0;
}

void TfrmCustRecptStock::rptShowClick()
{
    rptDateRange->setVisible(Posted());
}

// The inherited check runs just for posted documents, since the unposted statement does not read
// the dates. Otherwise a date range the user cannot see could hold up the run.
void TfrmCustRecptStock::CheckParams()
{
    if (Posted())
        TZarnReportUnit::CheckParams();
}

// P.NUMBER is the purchase order that received the goods, and P.PONUMBER with P.POTYPE points to
// the customer's document; both are needed in the join, as a number alone need not identify a
// document. A receipt without such a document drops out through the inner join, while a missing
// vendor or customer record merely leaves the name blank.
TReportSql TfrmCustRecptStock::Statement() const
{
    TReportSql sql({QStringLiteral("SELECT R.PONUMBER, R.ITEM, I.[DESC], P.ID VENDID, R.RECEIPTED, R.QTY, I.COST, "
                                   "P.POTYPE DT, P.PONUMBER OEDOC, P.CUSTID, O.SALESMAN,"),
                    QStringLiteral(" V.COMPANY VENDCOMPANY, C.COMPANY CUSTCOMPANY"),
                    QStringLiteral("FROM ((((RECEIPTED R INNER JOIN IP P ON R.PONUMBER = P.NUMBER) "
                                   "INNER JOIN ITEM I ON R.ITEM = I.ITEM)"),
                    QStringLiteral(" INNER JOIN OE O ON (P.PONUMBER = O.NUMBER AND P.POTYPE = O.TYPE))"),
                    QStringLiteral(" LEFT OUTER JOIN VEND V ON V.ID = P.ID) LEFT OUTER JOIN CUST C ON C.ID = P.CUSTID"),
                    QStringLiteral("WHERE P.TYPE = 'P'")});
    // The range applies to the date of the receipt, not to that of the invoice.
    if (Posted()) {
        sql.And(QStringLiteral("O.TYPE = 'I'"));
        sql.And(QStringLiteral("O.POSTED = TRUE"));
        sql.AndBetween(QStringLiteral("R.RECEIPTED"), StartDate(), EndDate());
    } else {
        sql.And(QStringLiteral("O.TYPE IN ('O', 'I')"));
        // A comparison with NULL is not true in SQL, so documents whose flag was never set have to
        // be asked for separately or they would appear under neither choice.
        sql.And(QStringLiteral("((O.POSTED = FALSE) OR (O.POSTED IS NULL))"));
    }
    // No salesperson sorts alike on every backend, as one group.
    sql.Add(QStringLiteral("ORDER BY COALESCE(O.SALESMAN, ''), R.RECEIPTED, R.PONUMBER, R.ITEM"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmCustRecptStock::GetReportClass()
{
    return std::make_unique<uCustRecptStock::TRpt>();
}

} // namespace zarn::reports
