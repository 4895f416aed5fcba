// The survey report: per contractor, the posted invoices required in a date
// range that hold a line the contractor supplies, with the customer, the
// ship-to address and phone, by salesperson: a call list for asking
// customers about each contractor's work.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include <QCheckBox>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uSurveyRpt {

using enum TAlignment;

// One constant for the check box and for the option in GetReportDefaults(), so that the two texts
// can't drift apart.
const QString kPagePerContractor = QStringLiteral("One Contractor per page");

class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Survey Report"),
                   {{35, 50, 15, 10, 10},
                    {taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taCenter},
                    {QStringLiteral("Customer"), QStringLiteral("Ship to Address"), QStringLiteral("Phone"),
                     QStringLiteral("Invoice #"), QStringLiteral("Date")},
                    QStringLiteral("=====")})
    {
    }

protected:
    // Prints in a single pass over sorted rows, with a heading wherever the contractor or
    // salesperson differs from the row before. DISTINCT folds an invoice's lines of one contractor
    // together: three lines supplied by the same vendor give one row, while lines of two vendors
    // give a row under each.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmSurveyRpt>();
        // The group holds a single item, so index 0 is the page option; a missing box counts as
        // unticked.
        const bool pagePerContractor = form.rptOptions->CheckBox(0) && form.rptOptions->CheckBox(0)->isChecked();
        // The customer's name and phone by a join; an invoice gives a row
        // for each contractor supplying one of its lines.
        TReportSql sql({QStringLiteral("SELECT DISTINCT O.NUMBER, O.ID, O.REQDDATE, O.SALESMAN, O.SHIPTO1, O.SHIPTO2, "
                                       "O.SHIPTO3, O.SHIPTO4, O.SHIPTO5, O.SHIPTO6, V.ID VID, V.COMPANY, "
                                       "UPPER(V.COMPANY) SORTFLD, UPPER(O.SALESMAN) SORTSALES, C.COMPANY CUST_COMPANY, "
                                       "C.PHONE CUST_PHONE"),
                        QStringLiteral("FROM OE O INNER JOIN OEDET D ON (O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)"),
                        QStringLiteral("  INNER JOIN VEND V ON D.PARENTVEND = V.ID"),
                        QStringLiteral("  LEFT OUTER JOIN CUST C ON C.ID = O.ID"),
                        QStringLiteral("WHERE O.POSTED = TRUE"), QStringLiteral("AND O.TYPE = 'I'")});
        sql.AndBetween(QStringLiteral("O.REQDDATE"), form.StartDate(), form.EndDate());
        sql.AndList(QStringLiteral("V.ID"), *form.rptlbContractor);
        // VID after the company name keeps two contractors of the same name apart; without it
        // their rows could mix and the headings would alternate. The salesperson comes next
        // because it is the inner group.
        sql.Add(QStringLiteral("ORDER BY SORTFLD, VID, SORTSALES, O.REQDDATE, O.NUMBER"));
        sql.ApplyTo(*form.qryAnalysis_);

        // Tells the first row from the rest, as the remembered contractor and salesman are still
        // empty then and may equal a row's own empty value. With no rows, no heading is printed.
        bool any = false;
        QString contractor, salesman;
        // Remembers the untrimmed value, since the walk compares it with the field as read; only
        // the printed text is trimmed.
        const auto salesHeading = [&](db::Query &q) {
            salesman = q[QStringLiteral("SALESMAN")].asString();
            AddLine(QStringLiteral("Sales Person : ") + salesman.trimmed());
            AddLine(QString());
        };
        // Goes on to the salesperson's heading, so each contractor names its salesperson again
        // even when the same one ended the group before.
        const auto contractorHeading = [&](db::Query &q) {
            contractor = q[QStringLiteral("VID")].asString();
            AddLine(QStringLiteral("Contractor : ") + FieldText(q, "COMPANY"));
            AddLine(QString());
            salesHeading(q);
        };
        return WalkQuery(*form.qryAnalysis_, [&](db::Query &q) {
            // The contractor is tested before the salesperson: a change of contractor prints both
            // headings, so a change of salesperson on the same row needs no branch of its own.
            if (!any) {
                contractorHeading(q);
            } else if (q[QStringLiteral("VID")].asString() != contractor) {
                // Comes before the new heading, so that the heading opens the next page or,
                // without the option, follows one blank line.
                if (pagePerContractor)
                    FillOut();
                else
                    AddLine(QString());
                contractorHeading(q);
            } else if (q[QStringLiteral("SALESMAN")].asString() != salesman) {
                AddLine(QString());
                salesHeading(q);
            }
            any = true;
            // The first line leads even when empty; the others only when
            // they say something, one blank before each.
            QString address = FieldText(q, "SHIPTO1");
            // With "12 High St" in SHIPTO1, nothing in SHIPTO2 and "Leeds" in SHIPTO3, the address
            // becomes "12 High St Leeds", without a double blank for the empty part.
            for (const char *name : {"SHIPTO2", "SHIPTO3", "SHIPTO4", "SHIPTO5", "SHIPTO6"}) {
                const QString part = FieldText(q, name);
                if (!part.isEmpty())
                    address += QLatin1Char(' ') + part;
            }
            // The address is the call list's point: longer than its column
            // it goes on over the lines below rather than being cut.
            AddColsWrapped(Columns.Widths, Columns.Aligns,
                           {FieldText(q, "CUST_COMPANY"), address, FieldText(q, "CUST_PHONE"), FieldText(q, "NUMBER"),
                            FieldDate(q[QStringLiteral("REQDDATE")])});
        });
    }
};

} // namespace uSurveyRpt

TfrmSurveyRpt::TfrmSurveyRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmSurveyRpt"));
    setWindowTitle(QStringLiteral("Survey Report"));
    DateCheck = TDateCheck::dcOrderOnly;
    AddDateRange();
    rptDateRange->DisplayFormat = QLocale().dateFormat(QLocale::LongFormat);
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptlbContractor = NewContractorList(pnlForm);
    rptlbContractor->setObjectName(QStringLiteral("rptlbContractor"));
    // GetReportDefaults() states the same selection for its own list: contractors that are not
    // inactive. A change to the filter or the columns belongs in both places.
    rptlbContractor->SetSQL({QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE, V.ZIP"), QStringLiteral("FROM VEND V"),
                             QStringLiteral("WHERE V.CONTRACTOR = TRUE"), QStringLiteral("AND V.Inactive = FALSE")});
    // The ZIP is added for finding, ordering and display under one caption. The first two name the
    // column with its table alias as the statement does, the display list by its bare result name.
    rptlbContractor->FindByFields.Add(QStringLiteral("V.ZIP"), LoadZarnResString(3041));
    rptlbContractor->OrderByFields.Add(QStringLiteral("V.ZIP"), LoadZarnResString(3041));
    rptlbContractor->DisplayFields.Add(QStringLiteral("ZIP"), LoadZarnResString(3041));
    rptlbContractor->setTitle(LoadZarnResString(45));
    rptlbContractor->PickCaption = LoadZarnResString(45);
    rptlbContractor->SetAllCaption(LoadZarnResString(46));
    AddControl(rptlbContractor);
    rptOptions = new TKvoRptCheckGroup(pnlForm);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->DisplayLabel = QStringLiteral("Options");
    rptOptions->setTitle(rptOptions->DisplayLabel);
    rptOptions->SetItems({uSurveyRpt::kPagePerContractor});
    AddControl(rptOptions);
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    // Picking or clearing contractors decides whether OK is available, so the check runs again on
    // each change the list reports.
    rptlbContractor->OnChange = [this](QObject *) { SetOK(); };
    FinishLayout();
    // The handler only answers later changes, so the button's starting state is set here, once the
    // contractor list exists for SetOK() to read.
    SetOK();
}

// OK needs either the "all" choice or a count above zero: with "all" off and a count of 0 the
// button is disabled, with one contractor it is enabled. It dereferences the contractor list, so
// it must not run before the constructor has made it.
void TfrmSurveyRpt::SetOK()
{
    pnlButtons->SetOK(rptlbContractor->GetAllChecked() || rptlbContractor->GetCount() > 0);
}

void TfrmSurveyRpt::GetReportDefaults(TDefaultList &defaults)
{
    // Emptied first, so that a list already filled doesn't keep its old entries beside the new
    // ones.
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRange"), QStringLiteral("Date Range"));
    AddAllPickDefault(defaults, QStringLiteral("rptlbContractor"), LoadZarnResString(46),
                      QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE, V.ZIP FROM VEND V WHERE CONTRACTOR = TRUE "
                                     "AND V.Inactive = FALSE"),
                      QStringLiteral("ID"), QStringLiteral("Company"),
                      {{QStringLiteral("V.ID"), 3015}, {QStringLiteral("V.COMPANY"), 3016},
                       {QStringLiteral("V.DISCIPLINE"), 3042}, {QStringLiteral("V.ZIP"), 3041}},
                      1);
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptOptions"), LoadZarnResString(5280));
    // Off by default: contractors then follow one another after a blank line.
    options.Add(uSurveyRpt::kPagePerContractor, false);
}

std::unique_ptr<TKvoReport_Package> TfrmSurveyRpt::GetReportClass()
{
    return std::make_unique<uSurveyRpt::TRpt>();
}

} // namespace zarn::reports
