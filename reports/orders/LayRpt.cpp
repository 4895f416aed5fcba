// The lay report: the invoices whose lay date falls in a date range and
// that have lines for a contractor, per lay date (and per entity, a page
// each, with several entities), with the lay address, the total and what is
// still owed.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reports/SalesReports.h"

#include <QHash>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uLayRpt {

using enum TAlignment;

QString text(db::Query &q, const char *name)
{
    return FieldText(q, name);
}

// The widths, alignments and headings are parallel lists of six, and Row below fills its cells in
// the same order. A column added or moved in one of them has to change in all of them.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Lay Report - Jobs with Lay Dates"),
                   {{25, 25, 60, 10, 10, 10},
                    {taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify},
                    {QStringLiteral("Company"), QStringLiteral("Customer"), QStringLiteral("Lay Address"),
                     QStringLiteral("Invoice #"), QStringLiteral("Total"), QStringLiteral("Balance")},
                    QStringLiteral("======")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // Two lookups are read first, payments by invoice and lay addresses by customer, so that the
    // walk over the main query needs no further statement for a row. The choices come from the
    // dialog's own controls, which must therefore still exist when the report runs.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmLayRpt>();
        const QString fmt = form.PriceFormat;
        // Entity headings need both several entities and a visible entity picker; with the picker
        // hidden the report runs on by lay date alone.
        const bool multi = form.MultiAcct && !form.rptEntity->isHidden();
        // What each invoice has been paid and applied, read once a run.
        QHash<std::pair<QString, QString>, db::Money> paid;
        {
            // The sums are keyed by customer and invoice number together, so equal numbers under
            // two customers stay apart. Both parts are kept as stored, without trimming, and the
            // lookup at the end of the walk must use them the same way.
            db::Query q(form.Connection,
                        QStringList{QStringLiteral("SELECT A.ID, A.INVNO, SUM(AMT) AMOUNT"), QStringLiteral("FROM AR A"),
                                    QStringLiteral("WHERE (INVNO IS NOT NULL AND INVNO <> '')"),
                                    QStringLiteral("AND (TYPE = 'UN' OR TYPE = 'PA')"), QStringLiteral("GROUP BY A.ID, A.INVNO")}
                            .join(QLatin1Char('\n')));
            q.open();
            for (; !q.eof(); q.next())
                paid.insert({q[QStringLiteral("ID")].asString(), q[QStringLiteral("INVNO")].asString()},
                            q[QStringLiteral("AMOUNT")].asMoney());
        }
        const QHash<QString, QStringList> shipTo = ReadFirstShipTo(form.Connection);

        TReportSql sql({QStringLiteral("SELECT D.NUMBER, O.ID, O.LAYDATE, O.SUBTOTAL, O.FEDTAX, O.ENTITY, D.PARENTVEND, "
                                       "C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, C.PHONE, V.COMPANY VCOMPANY, E.[DESC] ENTITYDESC"),
                        QStringLiteral("FROM OEDET D INNER JOIN OE O ON (D.TYPE = O.TYPE AND D.NUMBER = O.NUMBER)"),
                        QStringLiteral("  LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                        QStringLiteral("  LEFT OUTER JOIN VEND V ON V.ID = D.PARENTVEND"),
                        QStringLiteral("  LEFT OUTER JOIN ENTITY E ON E.ENTITY = O.ENTITY"),
                        QStringLiteral("WHERE D.PARENTVEND <> '' AND D.PARENTVEND IS NOT NULL")});
        // These conditions extend the WHERE clause begun above, so they have to be added before
        // the GROUP BY and ORDER BY text.
        sql.And(QStringLiteral("O.TYPE = 'I'"));
        sql.AndBetween(QStringLiteral("O.LAYDATE"), form.StartDate(), form.EndDate());
        sql.AndList(QStringLiteral("D.PARENTVEND"), *form.rptContractors);
        form.AndEntity(sql, QStringLiteral("O.ENTITY"));
        // Grouping folds an invoice's lines for one contractor into one row. An invoice with three
        // lines for one contractor and one for another gives two rows, each with the whole
        // invoice's total. A plain column added to the SELECT must be added here too, or the
        // statement is rejected.
        sql.Add(QStringLiteral("GROUP BY D.NUMBER, O.ID, O.LAYDATE, O.SUBTOTAL, O.FEDTAX, O.ENTITY, D.PARENTVEND, "
                               "C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, C.PHONE, V.COMPANY, E.[DESC]"));
        sql.Add(QStringLiteral("ORDER BY O.LAYDATE, D.PARENTVEND, O.ID, D.NUMBER"));
        sql.ApplyTo(*form.qryAnalysis_);

        // What the previous row left behind: whether there was one, its lay date and its entity.
        // The walk compares each row with these to decide which headings to print.
        bool any = false;
        QDate layDate;
        QString entity;
        const auto dayHeading = [&](const QDate &d) {
            AddLine(QStringLiteral("Installations for : ") + QLocale().toString(d, QLocale::ShortFormat));
            AddLine(QString());
        };
        return WalkQuery(*form.qryAnalysis_, [&](db::Query &q) {
            const QDate day = q[QStringLiteral("LAYDATE")].asDate();
            const QString e = q[QStringLiteral("ENTITY")].asString();
            if (!any) {
                if (multi) {
                    AddLine(QStringLiteral("Entity : ") + text(q, "ENTITYDESC"));
                    AddLine(QString());
                }
                dayHeading(day);
            } else if (multi && e != entity) {
                // Each entity starts a page.
                FillOut();
                AddLine(QStringLiteral("Entity : ") + text(q, "ENTITYDESC"));
                AddLine(QString());
                dayHeading(day);
            } else if (day != layDate) {
                AddLine(QString());
                dayHeading(day);
            }
            // Updated only after the comparisons above, which need the previous row's values.
            any = true;
            layDate = day;
            entity = e;
            const QString id = q[QStringLiteral("ID")].asString();
            // The lookup is by customer, so a customer's invoices all show the same lay address.
            // With no entry the list comes back empty and the customer's own address lines are
            // used instead; the phone is the customer's in both cases.
            const QStringList site = shipTo.value(id);
            const QString address = site.isEmpty()
                                        ? QStringList{text(q, "ADDR1"), text(q, "ADDR2"), text(q, "CITY")}.join(QLatin1Char(' ')) +
                                              QStringLiteral("  Ph: ") + text(q, "PHONE")
                                        : site.join(QLatin1Char(' ')) + QStringLiteral(" Ph: ") + text(q, "PHONE");
            const db::Money total = q[QStringLiteral("SUBTOTAL")].asMoney() + q[QStringLiteral("FEDTAX")].asMoney();
            const QString number = q[QStringLiteral("NUMBER")].asString();
            // The number is trimmed for print only; the payment lookup takes it as stored. An
            // invoice without payments finds no entry and gets a default amount.
            Row({text(q, "VCOMPANY"), text(q, "COMPANY"), address, number.trimmed(), MoneyText(total, fmt),
                 MoneyText(total - paid.value({id, number}), fmt)});
        });
    }
};

} // namespace uLayRpt

TfrmLayRpt::TfrmLayRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmLayRpt"));
    setWindowTitle(QStringLiteral("Lay Report"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptContractors = NewContractorList(pnlForm);
    AddControl(rptContractors);
    AddEntity();
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    // OK needs a contractor choice: either all are checked or at least one is in the list.
    rptContractors->OnChange = [this](QObject *) {
        pnlButtons->SetOK(rptContractors->GetAllChecked() || rptContractors->GetCount() > 0);
    };
    FinishLayout();
}

void TfrmLayRpt::GetReportDefaults(TDefaultList &defaults)
{
    // Cleared first, so that filling the same list again does not double its items. The item name
    // rptDates is the one the constructor gives the date range.
    defaults.Clear();
    AddContractorDefault(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    AddEntityDefault(defaults);
}

std::unique_ptr<TKvoReport_Package> TfrmLayRpt::GetReportClass()
{
    return std::make_unique<uLayRpt::TRpt>();
}

} // namespace zarn::reports
