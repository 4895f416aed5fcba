// The killed documents report: the invoices and orders users deleted in a
// date range, grouped by the user (whatever the case of the name), each with
// its reason in pieces of the reason column's width.
#include "zarn/reports/OrderJobReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include <QHash>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uKillInvReport {

using enum TAlignment;

// Shared by the column and the splitting of the reasons, so that a piece can't be wider than its
// column.
constexpr int kReasonWidth = 70;

// Prints the rows in one pass, with a heading where the user changes. There are no totals, so
// nothing has to be closed after the last row.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Killed Invoices and Orders."),
                   // The type column holds a letter of the document type.
                   {{TKvoReport::CodeWidth(1), 8, 10, kReasonWidth},
                    {taCenter, taRightJustify, taCenter, taLeftJustify},
                    {QStringLiteral("T"), QStringLiteral("Doc #"), QStringLiteral("Killed"), QStringLiteral("Reason")},
                    QStringLiteral("====")})
    {
    }

protected:
    // Loads the display names, completes the SQL from the dialog's dates and users, then prints.
    // The headings come from the name table in memory, which saves a query for each user.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmKilledInvReport>();
        // The display names read once; a user no longer there shows none.
        QHash<QString, QString> names;
        // The user names are trimmed and put in upper case as keys. The walk treats USER the same
        // way; a difference between the two would leave headings without a name.
        db::Query users(form.Connection, QStringLiteral("SELECT N.USERNAME, N.DISPLAYNM FROM NAMES N"));
        users.open();
        for (; !users.eof(); users.next())
            names.insert(users[QStringLiteral("USERNAME")].asString().trimmed().toUpper(),
                         users[QStringLiteral("DISPLAYNM")].asString().trimmed());
        users.close();

        // SORTFLD is the user name in upper case, so that entries for "Bob" and "BOB" sort
        // together. The condition 0=0 holds for any row and gives the conditions added below a
        // WHERE clause to join.
        TReportSql sql({QStringLiteral("SELECT D.NUMBER, D.TYPE, D.[USER], D.REASON, D.[DATE], UPPER(D.[USER]) SORTFLD"),
                        QStringLiteral("FROM DELINVOICES D"), QStringLiteral("WHERE 0=0")});
        sql.AndBetween(QStringLiteral("D.[DATE]"), form.StartDate(), form.EndDate());
        sql.AndList(QStringLiteral("D.[USER]"), *form.rptUsers);
        // Grouping depends on this order, since a heading is printed when the user differs from
        // the row before. Sorted by the name as written, one user could get several headings.
        sql.Add(QStringLiteral("ORDER BY SORTFLD, NUMBER"));
        sql.ApplyTo(*form.qryData_);

        bool first = true;
        QString current;
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            const QString user = q[QStringLiteral("USER")].asString().trimmed().toUpper();
            // "first" is needed besides the comparison: a blank user name equals the empty
            // starting value, and its rows would otherwise be printed without a heading.
            if (first || user != current) {
                if (!first)
                    AddLine(QString());
                // A name that isn't in the table gives an empty text, so the heading is still
                // printed, with nothing after the colon.
                AddLine(QStringLiteral("User : ") + names.value(user));
                AddLine(QString());
                current = user;
                first = false;
            }
            // A local copy, because SplitAtLength takes the piece it returns off the front of the
            // text it is given.
            QString reason = q[QStringLiteral("REASON")].asString();
            Row({q[QStringLiteral("TYPE")].asString().trimmed(), q[QStringLiteral("NUMBER")].asString().trimmed(),
                 FieldDate(q[QStringLiteral("DATE")]), SplitAtLength(reason, kReasonWidth, false)});
            // The first row is printed outside the loop, so a document without a reason still
            // appears. The rest goes on rows with the other columns blank: a reason of 150
            // characters needs at least three rows, as two hold 140 at most.
            while (!reason.isEmpty())
                Row({{}, {}, {}, SplitAtLength(reason, kReasonWidth, false)});
        });
    }
};

} // namespace uKillInvReport

// Builds the user list and the date range. SetOK is called at the end, because it reads the list
// and the buttons must match its state when the dialog opens.
TfrmKilledInvReport::TfrmKilledInvReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmKilledInvReport"));
    setWindowTitle(QStringLiteral("Killed Invoices and Orders"));
    rptUsers = NewReportAllList(pnlForm, QStringLiteral("rptUsers"));
    rptUsers->SetSQL({QStringLiteral("SELECT N.USERNAME, N.DISPLAYNM"), QStringLiteral("FROM NAMES N")});
    rptUsers->SetKeyField(QStringLiteral("USERNAME"));
    rptUsers->SetDescField(QStringLiteral("DISPLAYNM"));
    rptUsers->FindByFields.Add(QStringLiteral("N.UserName"), LoadZarnResString(3013));
    rptUsers->FindByFields.Add(QStringLiteral("N.DisplayNm"), LoadZarnResString(3014));
    rptUsers->OrderByFields.Add(QStringLiteral("N.UserName"), LoadZarnResString(3013));
    rptUsers->OrderByFields.Add(QStringLiteral("N.DisplayNm"), LoadZarnResString(3014));
    rptUsers->DisplayFields.Add(QStringLiteral("UserName"), LoadZarnResString(3082));
    rptUsers->DisplayFields.Add(QStringLiteral("DisplayNm"), LoadZarnResString(3014));
    rptUsers->setTitle(LoadZarnResString(454));
    rptUsers->SetAllCaption(LoadZarnResString(454));
    rptUsers->PickCaption = LoadZarnResString(454);
    rptUsers->DisplayLabel = LoadZarnResString(454);
    AddControl(rptUsers);
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    // Empty until MakeReport applies its statement. As a child of the dialog it lives as long as
    // the dialog does.
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    // Repeats the test after each change of the list, so that OK follows the choice made.
    rptUsers->OnChange = [this](QObject *) { SetOK(); };
    FinishLayout();
    SetOK();
}

// With neither all users nor a single one picked there is nothing to report on, and OK isn't
// offered.
void TfrmKilledInvReport::SetOK()
{
    pnlButtons->SetOK(rptUsers->GetAllChecked() || rptUsers->GetCount() > 0);
}

// Repeats the control names, the SQL and the find fields of the constructor, so the two have to be
// changed together.
void TfrmKilledInvReport::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    AddAllPickDefault(defaults, QStringLiteral("rptUsers"), LoadZarnResString(454),
                      QStringLiteral("SELECT N.USERNAME, N.DISPLAYNM FROM NAMES N"), QStringLiteral("UserName"),
                      QStringLiteral("DisplayNm"),
                      {{QStringLiteral("N.UserName"), 3013}, {QStringLiteral("N.DisplayNm"), 3014}}, 1);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

// Nothing is passed on: the report gets its dates, users and query from the dialog when it runs.
std::unique_ptr<TKvoReport_Package> TfrmKilledInvReport::GetReportClass()
{
    return std::make_unique<uKillInvReport::TRpt>();
}

} // namespace zarn::reports
