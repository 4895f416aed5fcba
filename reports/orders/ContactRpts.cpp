// The pending messages report and the prospect master list.
#include "zarn/reports/ContactReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SchedulerReports.h"
#include "zarn/reports/ReportUtils.h"

namespace zarn::reports {

namespace uContactRpts {

using enum TAlignment;

// The column name goes in as a Latin-1 view without a copy, so the caller's characters need only
// last for the call. Outer blanks are cut off here, which lets callers test the result for
// emptiness: a padded, blank ID counts as no ID in the lead report.
QString field(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// The date in the short date format and the time beside it; empty without
// a date.
QString stamp(db::Query &q, const char *date, const char *time)
{
    // Both a null and the zero date count as no date, and the time is then left out too, even if
    // its column holds one. With a date, a blank parts the two: a ten-character date and a
    // five-character time come to 16, the width of the Sent and Completed columns.
    const db::Field &d = q[QLatin1String(date)];
    if (d.isNull() || IsZeroDate(d.asDate()))
        return {};
    return FieldDate(d) + QLatin1Char(' ') + field(q, time);
}

// The dialog decides which messages are wanted; this class turns a row of its query into six
// cells. The widths, alignments, headings and the rule string, with one character for a column,
// describe the same columns by position, so a new column has to go into all four lists and into
// the Row call. The widths add up to 146 characters, and the page is set to landscape.
class TPendRpt : public TUnitRpt {
public:
    TPendRpt()
        : TUnitRpt(QStringLiteral("Pending Messages Report"),
                   {{35, 35, 16, 35, 16, 9},
                    {taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify, taCenter},
                    {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Sent"), QStringLiteral("Subject"),
                     QStringLiteral("Completed"), QStringLiteral("Follow Up")},
                    QStringLiteral("======")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    bool MakeReport() override
    {
        // The query belongs to the dialog. Its statement is built anew from the controls just
        // before the walk, so a second run follows choices changed since the first.
        auto &form = Dialog<TfrmPendRpt>();
        form.PendingSql().ApplyTo(*form.qryPending_);
        // FROM and TO hold user names, which are turned into display names through the dialog's
        // map; nothing is looked up in the database while the rows are read.
        return WalkQuery(*form.qryPending_, [&](db::Query &q) {
            Row({form.DisplayName(field(q, "FROM")), form.DisplayName(field(q, "TO")), stamp(q, "CREATEDATE", "CREATETIME"),
                 field(q, "ACTION"), stamp(q, "COMPDATE", "COMPTIME"),
                 q[QStringLiteral("FOLLOWUP")].asBoolean() ? QStringLiteral("Yes") : QStringLiteral("No")});
        });
    }
};

// A prospect takes two printed lines and an empty one: name over contact and address over town,
// with the phone number and the flags on the first line. Six parallel entries describe the
// columns, whose widths come to 132 characters.
class TProspectRpt : public TUnitRpt {
public:
    TProspectRpt()
        : TUnitRpt(QStringLiteral("Prospect Master List"),
                   {{6, 36, 59, 15, 8, 8},
                    {taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify, taCenter, taCenter},
                    {QStringLiteral("ID #"), QStringLiteral("Company Name"), QStringLiteral("Address"),
                     QStringLiteral("Phone #"), QStringLiteral("Late Fee"), QStringLiteral("Inactive")},
                    QStringLiteral("======")})
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmProspectRpt>();
        // The query outlives a run, so a result left open from an earlier one is closed before the
        // text changes. This statement carries no values to bind, which is why a plain string is
        // enough where the other dialogs in this file hand over a TReportSql.
        form.qryProspect_->close();
        form.qryProspect_->setSql(form.ProspectSql());
        const QString blank(QStringLiteral(" "));
        // Shows a flag as a star or as nothing, so a set flag stands out in an otherwise empty
        // column.
        const auto star = [](db::Query &q, const char *n) {
            return q[QLatin1String(n)].asBoolean() ? QStringLiteral("*") : QString();
        };
        return WalkQuery(*form.qryProspect_, [&](db::Query &q) {
            // BusRes decides the form of the name. When set, the company stands alone; when clear,
            // title, first name and company are joined with blanks, so Mr, John and Smith print as
            // Mr John Smith, with Company supplying the last part.
            const QString name = q[QStringLiteral("BusRes")].asBoolean()
                                     ? field(q, "Company")
                                     : ConcatWithSeperator({field(q, "Title"), field(q, "FirstName"), field(q, "Company")},
                                                           blank);
            Row({field(q, "ID"), name, ConcatWithSeperator({field(q, "Addr1"), field(q, "Addr2")}, blank),
                 field(q, "Phone"), star(q, "Late"), star(q, "Inactive")});
            // Cells find their columns by position, so this second line also needs six of them,
            // with empty strings for the number, phone and flag columns.
            Row({QString(), field(q, "Contact"),
                 ConcatWithSeperator({field(q, "City"), field(q, "Zip"), field(q, "State")}, blank), QString(), QString(),
                 QString()});
            AddLine(QString());
        });
    }
};

// Prints leads of customers and of prospects in one list. The C column tells them apart with a
// star for a customer, and ID # then holds the customer's number, otherwise the prospect's. A long
// comment continues on further rows. The eight widths add up to 147 characters, on a landscape
// page.
class TLeadDetailsRpt : public TUnitRpt {
public:
    TLeadDetailsRpt()
        : TUnitRpt(QStringLiteral("Lead Details"),
                   // A source code and a day of nine letters are wider than nine digits.
                   {{6, 1, 30, 10, 10, 30, 10, 50},
                    {taRightJustify, taCenter, taLeftJustify, taCenter, taLeftJustify, taLeftJustify, taLeftJustify,
                     taLeftJustify},
                    {QStringLiteral("ID #"), QStringLiteral("C"), QStringLiteral("Company"), QStringLiteral("Date"),
                     QStringLiteral("Type"), QStringLiteral("Source"), QStringLiteral("Day"), QStringLiteral("Comments")},
                    QStringLiteral("========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmLeadDetailsRpt>();
        form.DataSql().ApplyTo(*form.qryData_);
        const QString blank(QStringLiteral(" "));
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            // A lead without a customer is a prospect's.
            const bool customer = !q[QStringLiteral("ID")].isNull() && !field(q, "ID").isEmpty();
            // The statement returns two sets of name columns that differ in their first letter,
            // and this prefix chooses between them: COMPANY is read as CCOMPANY for a customer and
            // as PCOMPANY for a prospect.
            const char *p = customer ? "C" : "P";
            // The prefixed name sits in a temporary byte array that lives until the end of the
            // return expression, by which time field has finished with it. Keeping the pointer in
            // a variable of its own would leave it dangling.
            const auto col = [&](const char *name) { return field(q, (QByteArray(p) + name).constData()); };
            const QString name = q[QString::fromLatin1(p) + QStringLiteral("BUSRES")].asBoolean()
                                     ? col("COMPANY")
                                     : ConcatWithSeperator({col("TITLE"), col("FIRSTNAME"), col("COMPANY")}, blank);
            // The 50 is the width of the Comments column, so the two change together. The first
            // piece goes on the lead's own row and is taken off the list, which leaves the
            // remaining pieces to the loop below; an empty list gives an empty cell.
            QStringList pieces = WrapWords(q[QStringLiteral("COMMENTS")].asString(), 50);
            Row({customer ? field(q, "ID") : field(q, "ProspectID"), customer ? QStringLiteral("*") : QString(), name,
                 FieldDate(q[QStringLiteral("DATE")]), field(q, "SOURCECODE"), field(q, "LEADDESC"), field(q, "DAY"),
                 pieces.isEmpty() ? QString() : pieces.takeFirst()});
            // A comment wrapped into three pieces prints one full row and two of these, which hold
            // text in the eighth cell alone.
            for (const QString &piece : pieces)
                Row({QString(), QString(), QString(), QString(), QString(), QString(), QString(), piece});
        });
    }
};

// Serves two dialogs. The flag given here chooses the title, while MakeReport asks the dialog for
// its own flag to choose the row layout; GetReportClass passes created_ along, which keeps title
// and rows in step.
class TConvertedRpt : public TUnitRpt {
public:
    explicit TConvertedRpt(bool created)
        : TUnitRpt(created ? QStringLiteral("Customers Created Report.") : QStringLiteral("Converted Prospects."),
                   {{10, 30, 30, 20, 20, 10},
                    {taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify},
                    {QStringLiteral("Cust ID #"), QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("City"),
                     QStringLiteral("Phone"), QStringLiteral("Date")},
                    QStringLiteral("======")})
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmConvertedCustomers>();
        form.DataSql().ApplyTo(*form.qryData_);
        // The dialog builds its statement from this same flag, and the two column sets differ:
        // TITLE and CREATEDATE come with one, CONVERTED with the other. Reading a row by the wrong
        // layout would ask for columns that are not there.
        const bool created = form.Created();
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            const bool business = q[QStringLiteral("BUSRES")].asBoolean();
            if (created) {
                Row({field(q, "ID"),
                     CustomerReportName(field(q, "COMPANY"), field(q, "TITLE"), field(q, "FIRSTNAME"), business),
                     field(q, "ADDR1"), field(q, "CITY"), field(q, "PHONE"), FieldDate(q[QStringLiteral("CREATEDATE")])});
                // Leaves the callback for this row, not the report. The code below reads
                // CONVERTED, which the statement for created customers does not select.
                return;
            }
            // A business puts its company first; either way an empty part
            // leaves no blank behind.
            const QString name = business ? field(q, "COMPANY") + QLatin1Char(' ') + field(q, "FIRSTNAME")
                                          : field(q, "FIRSTNAME") + QLatin1Char(' ') + field(q, "COMPANY");
            // This date is printed in a fixed day, month, year form and not through FieldDate,
            // with leading zeros: the fifth of March starts with 05/03.
            const db::Field &converted = q[QStringLiteral("CONVERTED")];
            Row({field(q, "ID"), name.trimmed(), field(q, "ADDR1"), field(q, "CITY"), field(q, "PHONE"),
                 converted.isNull() ? QString() : converted.asDate().toString(QStringLiteral("dd/MM/yyyy"))});
        });
    }
};

} // namespace uContactRpts

using namespace uContactRpts;

// ---- pending messages -----------------------------------------------------------

TfrmPendRpt::TfrmPendRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    // The object names of the controls are repeated as plain strings in GetReportDefaults, so
    // renaming a control here means renaming its entry there as well.
    setObjectName(QStringLiteral("frmPendRpt"));
    setWindowTitle(QStringLiteral("Pending Messages Report"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptStatus = new TKvoRptRadioGroup(pnlForm);
    rptStatus->setObjectName(QStringLiteral("rptStatus"));
    rptStatus->setTitle(QStringLiteral("Status"));
    rptStatus->DisplayLabel = QStringLiteral("Status");
    rptStatus->SetItems({QStringLiteral("Completed"), QStringLiteral("Pending")});
    // Index 1 is Pending. PendingSql tests for that number and the defaults store it too, so the
    // order of the two captions is part of the query's logic and not just of its looks.
    rptStatus->SetItemIndex(1);
    AddControl(rptStatus);
    // Builds the To and From lists alike, with the form panel as parent; the caller keeps the
    // returned pointer in a member for PendingSql to read.
    const auto users = [this](const QString &name, const QString &caption, const QString &label) {
        auto *c = new TKvoRptAllCmb(pnlForm);
        c->setObjectName(name);
        c->setTitle(caption);
        c->DisplayLabel = label;
        c->SetAllCaption(QStringLiteral("Users"));
        AddControl(c);
        return c;
    };
    rptTo = users(QStringLiteral("rptTo"), QStringLiteral("To"), QStringLiteral("To User"));
    rptFrom = users(QStringLiteral("rptFrom"), QStringLiteral("From"), QStringLiteral("From User"));
    // One pass over NAMES fills the map behind DisplayName and both lists, which show the display
    // name and carry the user name as their key.
    db::Query q(Connection, QStringLiteral("SELECT USERNAME, DISPLAYNM FROM NAMES ORDER BY USERNAME"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString user = field(q, "USERNAME");
        const QString shown = field(q, "DISPLAYNM");
        // The key is stored in upper case because DisplayName asks for it that way: a message from
        // anna finds the user entered as Anna under ANNA.
        names_.insert(user.toUpper(), shown);
        rptTo->AddItem(shown, user);
        rptFrom->AddItem(shown, user);
    }
    q.close();
    // With All ticked, PendingSql adds no condition on the user, so a new dialog starts with the
    // messages of everybody.
    rptTo->SetAllChecked(true);
    rptFrom->SetAllChecked(true);
    rptOptions = new TKvoRptCheckGroup(pnlForm);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->setTitle(QStringLiteral("Options"));
    rptOptions->DisplayLabel = QStringLiteral("Misc Options");
    rptOptions->SetItems({QStringLiteral("Follow Ups")});
    AddControl(rptOptions);
    // Starts without a statement; the writer supplies one from PendingSql when the report is made.
    qryPending_ = new db::Query(Connection, QString(), this);
    qryPending_->setObjectName(QStringLiteral("qryPending_"));
    FinishLayout();
    AddActionList();
}

// Trims and upper-cases the name to match the stored keys. A name that is not in the map gives an
// empty string, not the name itself, so the report cell stays blank.
QString TfrmPendRpt::DisplayName(const QString &user) const
{
    return names_.value(user.trimmed().toUpper());
}

// Reads the controls as they stand at the time of the call. Bind takes a date and returns the text
// that stands for it in the statement. TO and FROM are SQL words, so they need their brackets when
// used as column names.
TReportSql TfrmPendRpt::PendingSql() const
{
    TReportSql sql({QStringLiteral("SELECT * FROM PENDING P")});
    sql.Add(QStringLiteral("WHERE P.CREATEDATE BETWEEN %1 AND %2").arg(sql.Bind(StartDate()), sql.Bind(EndDate())));
    // COMPLETE can be null as well as false, and both count as pending. Without the null test
    // those rows would be lost from both choices, since SQL treats a comparison with null as not
    // true.
    sql.Add(rptStatus->ItemIndex() == 1 ? QStringLiteral("AND ((P.COMPLETE = FALSE) OR (P.COMPLETE IS NULL))")
                                        : QStringLiteral("AND (P.COMPLETE = TRUE)"));
    // Unticked sets no condition, so messages with and without a follow-up both appear; ticked
    // keeps only those that have one.
    if (rptOptions->CheckBox(0)->isChecked())
        sql.Add(QStringLiteral("AND P.FOLLOWUP = TRUE"));
    // The user names are matched without regard to case.
    if (!rptTo->GetAllChecked())
        sql.AndEquals(QStringLiteral("UPPER(P.[TO])"), rptTo->GetKey().trimmed().toUpper());
    // With All ticked the condition is left out altogether, so messages from a sender who is
    // missing from NAMES still appear.
    if (!rptFrom->GetAllChecked())
        sql.AndEquals(QStringLiteral("UPPER(P.[FROM])"), rptFrom->GetKey().trimmed().toUpper());
    sql.Add(QStringLiteral("ORDER BY CreateDate DESC"));
    return sql;
}

// Describes the dialog's choices as a list of defaults, with the same names, captions in the same
// order and the same starting values as the constructor. It clears the list first, so a repeated
// call does not double the entries.
void TfrmPendRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    auto &status = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptStatus"), QStringLiteral("Status"));
    status.SetLines({QStringLiteral("Completed"), QStringLiteral("Pending")});
    status.ItemIndex = 1;
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptOptions"), LoadZarnResString(5280));
    options.Add(QStringLiteral("Follow Ups"), false);
    // The sender's caption is the form's own text.
    const std::pair<const char *, const char *> combos[] = {{"rptTo", "To"}, {"rptFrom", "Form"}};
    // These entries refer to the NAMES table instead of holding a copy of its users, and name the
    // same user and display columns that the constructor reads.
    for (const auto &[name, caption] : combos) {
        auto &c = defaults.Add<TDefaultItemAllCombo>(QLatin1String(name), QLatin1String(caption));
        c.AllCaption = QStringLiteral("Users");
        c.AllChecked = true;
        c.SetMode(TComboMode::cmTable);
        c.TableInfo = {QStringLiteral("NAMES"), QStringLiteral("UserName"), QStringLiteral("DISPLAYNM"),
                       QStringLiteral("PK_UserName")};
    }
}

std::unique_ptr<TKvoReport_Package> TfrmPendRpt::GetReportClass()
{
    return std::make_unique<TPendRpt>();
}

// ---- lead details -----------------------------------------------------------------

TfrmLeadDetailsRpt::TfrmLeadDetailsRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmLeadDetailsRpt"));
    setWindowTitle(QStringLiteral("Lead Detail Report"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    rptSource = NewReportAllList(pnlForm, QStringLiteral("rptSource"));
    // The closing condition is true for every row, so a further one can be added behind it with
    // AND.
    rptSource->SetSQL({QStringLiteral("SELECT DISTINCT SourceCode "), QStringLiteral("FROM CustLead"),
                       QStringLiteral("WHERE 0=0")});
    // The code is both key and description, so what the user sees in the list is the value to
    // match against L.SourceCode.
    rptSource->SetKeyField(QStringLiteral("SourceCode"));
    rptSource->SetDescField(QStringLiteral("SourceCode"));
    rptSource->FindByFields.Add(QStringLiteral("SourceCode"), LoadZarnResString(3097));
    rptSource->OrderByFields.Add(QStringLiteral("SourceCode"), LoadZarnResString(3097));
    rptSource->DisplayFields.Add(QStringLiteral("SourceCode"), LoadZarnResString(3097));
    rptSource->setTitle(LoadZarnResString(210));
    rptSource->SetAllCaption(LoadZarnResString(210));
    rptSource->PickCaption = LoadZarnResString(210);
    rptSource->DisplayLabel = LoadZarnResString(210);
    AddControl(rptSource);
    // From here on a change in the picks decides whether OK is offered; the call at the end of the
    // constructor sets the state before anything has been changed.
    rptSource->OnChange = [this](QObject *) { SetOK(); };
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
    AddActionList();
    SetOK();
}

void TfrmLeadDetailsRpt::SetOK()
{
    pnlButtons->SetOK(ListUsable(*rptSource));
}

// The outer joins keep a lead whose source, customer or prospect row is missing. The column
// aliases starting with C and P are put together from pieces in TLeadDetailsRpt, so a search for
// the full alias will not find that use when one is renamed.
TReportSql TfrmLeadDetailsRpt::DataSql() const
{
    // The borrower's name and the source's description come with the row.
    TReportSql sql({QStringLiteral("SELECT L.ID, L.ProspectID, L.SourceCode, L.LeadCode, L.[Date], L.[Day], L.Comments,"),
                    QStringLiteral("  S.LeadDesc, C.COMPANY CCOMPANY, C.FIRSTNAME CFIRSTNAME, C.TITLE CTITLE, C.BUSRES CBUSRES,"),
                    QStringLiteral("  P.COMPANY PCOMPANY, P.FIRSTNAME PFIRSTNAME, P.TITLE PTITLE, P.BUSRES PBUSRES"),
                    QStringLiteral("FROM CustLead L LEFT OUTER JOIN LeadSrce S ON S.Lead = L.LeadCode"),
                    QStringLiteral("  LEFT OUTER JOIN Cust C ON C.ID = L.ID"),
                    QStringLiteral("  LEFT OUTER JOIN Prospect P ON P.ID = L.ProspectID")});
    // BETWEEN takes in both end dates, and a lead without a date matches no range. The brackets
    // are needed because Date is also an SQL word.
    sql.Add(QStringLiteral("WHERE L.[Date] BETWEEN %1 AND %2").arg(sql.Bind(StartDate()), sql.Bind(EndDate())));
    sql.AndList(QStringLiteral("L.SourceCode"), *rptSource);
    sql.Add(QStringLiteral("ORDER BY L.[Date]"));
    return sql;
}

void TfrmLeadDetailsRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    // Repeats the statement and the caption number of the constructor's list; a change to the
    // codes offered belongs in both places.
    AddAllPickDefault(defaults, QStringLiteral("rptSource"), LoadZarnResString(210),
                      QStringLiteral("SELECT DISTINCT SourceCode FROM CustLead WHERE 0=0"), QStringLiteral("SourceCode"),
                      QStringLiteral("SourceCode"), {{QStringLiteral("SourceCode"), 3097}}, 0);
}

std::unique_ptr<TKvoReport_Package> TfrmLeadDetailsRpt::GetReportClass()
{
    return std::make_unique<TLeadDetailsRpt>();
}

// ---- converted prospects --------------------------------------------------------

TfrmConvertedCustomers::TfrmConvertedCustomers(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TfrmConvertedCustomers(std::move(connection), owner, userName, false)
{
}

// Shared by both dialogs: the public constructor above passes false and TfrmCustCreateRpt passes
// true. The flag then steers the statement, the title and the row layout.
TfrmConvertedCustomers::TfrmConvertedCustomers(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                               bool created)
    : TZarnReportUnit(std::move(connection), owner, userName), created_(created)
{
    if (created) {
        setObjectName(QStringLiteral("frmCustCreateRpt"));
        setWindowTitle(QStringLiteral("Customers Created Report"));
        // The date range is called rptDates in this variant and rptDateRng in the other, and each
        // variant's GetReportDefaults uses its own name. Using one name in the other's defaults
        // would point them at a control that does not exist.
        AddDateRange(QStringLiteral("rptDates"));
        rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
        rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    } else {
        setObjectName(QStringLiteral("frmConvertedCustomers"));
        setWindowTitle(QStringLiteral("Converted Prospects"));
        AddDateRange(QStringLiteral("rptDateRng"));
        rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
        rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    }
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
    AddActionList();
}

TReportSql TfrmConvertedCustomers::DataSql() const
{
    // TITLE is selected here because the writer passes it to CustomerReportName. ID as the second
    // sort key gives customers created on the same day a fixed order.
    if (created_) {
        TReportSql sql({QStringLiteral("SELECT ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ADDR1, PHONE, CreateDate, CITY"),
                        QStringLiteral("FROM CUST")});
        sql.Add(QStringLiteral("WHERE CreateDate BETWEEN %1 AND %2").arg(sql.Bind(StartDate()), sql.Bind(EndDate())));
        sql.Add(QStringLiteral("ORDER BY CreateDate, ID"));
        return sql;
    }
    // A null CONVERTED never lies within the range, so customers without a conversion date drop
    // out and need no test of their own.
    TReportSql sql({QStringLiteral("SELECT C.ID, C.COMPANY, C.FIRSTNAME, C.BUSRES, C.ADDR1, C.CITY, C.CONVERTED, C.PHONE"),
                    QStringLiteral("FROM CUST C")});
    sql.Add(QStringLiteral("WHERE C.CONVERTED BETWEEN %1 AND %2").arg(sql.Bind(StartDate()), sql.Bind(EndDate())));
    return sql;
}

void TfrmConvertedCustomers::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRng"), QStringLiteral("Date Range"));
}

std::unique_ptr<TKvoReport_Package> TfrmConvertedCustomers::GetReportClass()
{
    return std::make_unique<TConvertedRpt>(created_);
}

// ---- customers created ----------------------------------------------------------

TfrmCustCreateRpt::TfrmCustCreateRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TfrmConvertedCustomers(std::move(connection), owner, userName, true)
{
}

// Fills the list itself and does not call the base version, whose entry is for rptDateRng, a
// control this variant lacks.
void TfrmCustCreateRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

// ---- prospect master list -------------------------------------------------------

TfrmProspectRpt::TfrmProspectRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmProspectRpt"));
    setWindowTitle(QStringLiteral("Prospect Master List"));
    rgOrder = new TKvoRptRadioGroup(pnlForm);
    rgOrder->setObjectName(QStringLiteral("rgOrder"));
    rgOrder->setTitle(QStringLiteral("Order By"));
    rgOrder->DisplayLabel = QStringLiteral("Ordered By");
    rgOrder->SetItems({QStringLiteral("Company Name"), QStringLiteral("ID Number")});
    rgOrder->SetItemIndex(0);
    AddControl(rgOrder);
    rptOptions = new TKvoRptCheckGroup(pnlForm);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->setTitle(LoadZarnResString(5021));
    rptOptions->DisplayLabel = LoadZarnResString(5021);
    rptOptions->SetItems({QStringLiteral("Include Inactive")});
    AddControl(rptOptions);
    qryProspect_ = new db::Query(Connection, QString(), this);
    qryProspect_->setObjectName(QStringLiteral("qryProspect_"));
    FinishLayout();
    AddActionList();
}

QString TfrmProspectRpt::ProspectSql() const
{
    QStringList sql{QStringLiteral("SELECT ID, Company, Addr1, Addr2, City, State, Zip, Contact, Phone, Late, Inactive, "
                                   "BusRes, Title, FirstName"),
                    QStringLiteral("FROM Prospect")};
    // This is the statement's one possible condition, so the whole WHERE line comes or goes with
    // the tick.
    if (!rptOptions->CheckBox(0)->isChecked())
        sql << QStringLiteral("WHERE Inactive = False");
    // Only index 1 asks for the number order; any other value, including no selection, sorts by
    // company. ID comes second there so that prospects with equal names keep a fixed order.
    sql << (rgOrder->ItemIndex() == 1 ? QStringLiteral("ORDER BY ID") : QStringLiteral("ORDER BY Company, ID"));
    // The line breaks also keep the clauses apart; joined with nothing between them, the table
    // name would run into the next keyword.
    return sql.join(QLatin1Char('\n'));
}

// The order choice is stored as an index, so its lines must stand in the same order as the items
// of rgOrder, where 0 is the company name and 1 the number.
void TfrmProspectRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgOrder"), QStringLiteral("Order By"));
    order.SetLines({QStringLiteral("Company Name"), QStringLiteral("ID Number")});
    order.ItemIndex = 0;
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptOptions"), LoadZarnResString(5280));
    options.Add(QStringLiteral("Include Inactive"), false);
}

std::unique_ptr<TKvoReport_Package> TfrmProspectRpt::GetReportClass()
{
    return std::make_unique<TProspectRpt>();
}

} // namespace zarn::reports
