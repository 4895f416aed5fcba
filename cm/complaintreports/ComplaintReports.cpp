/*
 * Prints two complaint reports, those still outstanding and those completed after their required
 * date, with one form and one report class steered by a flag. A shell routine opens the form,
 * which asks for users or for a date range. Choice() carries the answers to TComplaintsReport,
 * which takes its columns, SQL and rows from them. The dates are edited in a row of a temporary
 * table that the form makes and drops. The form's own checks stop a missing or reversed date range
 * before the report is built.
 */
#include "zarn/cm/ComplaintReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace zarn::cm {

namespace {

QString cr(const char *text)
{
    return QString::fromLatin1(text);
}

// A business puts the company first, others the first name: "Harbour Tiles" and "Ann" give
// "Harbour Tiles Ann" or "Ann Harbour Tiles". The outer trim removes the joining space when one
// part is empty.
QString customerName(const QString &company, const QString &first, bool business)
{
    return business ? (company.trimmed() + QLatin1Char(' ') + first.trimmed()).trimmed()
                    : (first.trimmed() + QLatin1Char(' ') + company.trimmed()).trimmed();
}

} // namespace

TComplaintsReport::TComplaintsReport(TComplaintsChoice choice) : choice_(std::move(choice))
{
    Title = cr("Complaints Report");
    SetOrientation(TKvoReportOrientation::roLandscape);
    using enum TAlignment;
    // Read from the member, since the parameter has already been moved into it.
    const bool o = choice_.outstanding;
    // Heading, width and alignment of each column. The order must match the row built in
    // MakeReport(), where the same flag picks the two dates: raised and required for outstanding
    // complaints, required and completed for late ones.
    const std::tuple<const char *, int, TAlignment> cols[] = {
        {"Raised By", 20, taLeftJustify},
        {"Actioned By", 20, taLeftJustify},
        {o ? "Raised" : "Required", 10, taCenter},
        {o ? "Required" : "Completed", 10, taCenter},
        {"Customer", 20, taLeftJustify},
        {"Document", 20, taLeftJustify},
        {"Nature of Complaint", 25, taLeftJustify},
        {"Reason", 10, taLeftJustify},
        {"Details", 30, taLeftJustify},
        {"Est. Cost ($)", 13, taRightJustify}}; // as wide as its heading
    for (const auto &[title, width, align] : cols) {
        titles_ << QLatin1String(title);
        widths_ << quint8(width);
        aligns_ << align;
    }
    // Known as soon as the object is built: the notes are broken to this width, and
    // runComplaints() reads it without running the report.
    ReportWidth = CalcWidth(widths_);
}

// Builds the SQL with placeholders and puts their values in params, so user names and dates never
// become part of the text. Two users give "AND ACTIONBY IN (:U0, :U1)" with the values U0 and U1.
// The caller must set each of them on the query.
QString TComplaintsReport::SelectSql(const TComplaintsChoice &c, db::Params &params)
{
    // Entries left from an earlier call would name parameters this SQL does not have.
    params.clear();
    QStringList s{cr("SELECT * FROM COMP")};
    if (c.outstanding) {
        s << cr("WHERE DATE_COMP IS NULL");
        // An empty list means no restriction and brings the complaints of all users; SetOK() keeps
        // the form from sending one by accident.
        if (!c.users.isEmpty()) {
            QStringList marks;
            for (int i = 0; i < c.users.size(); ++i) {
                marks << cr(":U%1").arg(i);
                params.insert(cr("U%1").arg(i), c.users.at(i).trimmed());
            }
            s << cr("AND ACTIONBY IN (%1)").arg(marks.join(cr(", ")));
        }
    } else {
        // Late means completed after the required date, so a complaint finished on that very day
        // is left out. A row without a completion date fails the comparison and does not appear.
        // BETWEEN takes in both the start and the end day.
        s << cr("WHERE DATE_COMP > DATE_ACTIO") << cr("AND DATE_COMP BETWEEN :START AND :END");
        params.insert(cr("START"), c.start);
        params.insert(cr("END"), c.end);
    }
    s << cr("ORDER BY DATE_RAISE");
    return s.join(QLatin1Char('\n'));
}

// A complaint without a reason counts as Product, the same as 0. A number outside 0 to 2 leaves
// the column empty.
QString TComplaintsReport::ReasonText(const QVariant &reason)
{
    if (!reason.isValid() || reason.isNull())
        return cr("Product");
    switch (reason.toInt()) {
    case 0: return cr("Product");
    case 1: return cr("Installation");
    case 2: return cr("Sales Person");
    default: return {};
    }
}

void TComplaintsReport::Header()
{
    TKvoReport::Header();
    // The headings are centred over their columns, whatever alignment the values below them have.
    TAligns centred;
    for (int i = 0; i < widths_.size(); ++i)
        centred << TAlignment::taCenter;
    AddColsFixedWidths(widths_, centred, titles_);
    // One fill character for each column, so ten columns take a string of ten.
    AddSeparators(widths_, QString(widths_.size(), QLatin1Char('=')));
}

// Loads user and customer names into maps first, so a complaint row needs no query of its own for
// them, then writes a row and its notes for each complaint. It returns true even when nothing was
// found. Errors from the reading and writing leave as EZarnException, after the page has been
// filled out.
bool TComplaintsReport::MakeReport()
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    const db::ConnectionPtr con = sys->MainCon();
    const QString priceFmt = sys->GetPriceDisplayFormat();
    PleaseWait(LoadZarnResString(5000));
    // Takes the wait message down on each way out, also when an exception passes through.
    const auto waited = qScopeGuard([] { PleaseWaitEnd(); });
    try {
        std::map<QString, QString> users, customers;
        db::Query names(con, cr("SELECT USERNAME, DISPLAYNM FROM NAMES"));
        names.open();
        // Trimmed and in upper case, so a name stored with other case or padding is still found;
        // the look-up below must shape its key the same way. If two names come out equal, the
        // later row wins.
        for (; !names.eof(); names.next())
            users[names[cr("USERNAME")].asString().trimmed().toUpper()] = names[cr("DISPLAYNM")].asString();
        db::Query cust(con, cr("SELECT ID, COMPANY, FIRSTNAME, BUSRES FROM Cust"));
        cust.open();
        for (; !cust.eof(); cust.next())
            customers[cust[cr("ID")].asString()] =
                customerName(cust[cr("COMPANY")].asString(), cust[cr("FIRSTNAME")].asString(), cust[cr("BUSRES")].asBoolean());
        db::Params params;
        db::Query q(con, SelectSql(choice_, params));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        PleaseWait(LoadZarnResString(5001));
        // Gives the display name for the user in a field, or an empty column when the name is not
        // in the map.
        const auto user = [&](const char *field) {
            const auto it = users.find(q[QLatin1String(field)].asString().trimmed().toUpper());
            return it == users.end() ? QString() : it->second;
        };
        const auto date = [&](const char *field) { return q[QLatin1String(field)].asDate().toString(db::shortDateFormat()); };
        for (; !q.eof(); q.next()) {
            const QString docNo = q[cr("DOCNO")].asString();
            QString doc;
            // Without a number the column stays empty. Otherwise it joins type and number, as in
            // "Invoice : 1234", and a type that GetDocType() does not know gets a general text
            // from the resources in place of its name.
            if (!q[cr("DOCNO")].isNull()) {
                const QString type = q[cr("DT")].asString();
                doc = (GetDocType(type) == dtNone ? LoadZarnResString(23) : GetDocName(type)) + cr(" : ") + docNo.trimmed();
            }
            const auto c = customers.find(q[cr("CUSTID")].asString());
            // Ten values in the order of the headings set up in the constructor.
            QStringList row{user("RAISEDBY"),
                            user("ACTIONBY"),
                            choice_.outstanding ? date("DATE_RAISE") : date("DATE_ACTIO"),
                            choice_.outstanding ? date("DATE_ACTIO") : date("DATE_COMP"),
                            c == customers.end() ? QString() : c->second,
                            doc,
                            q[cr("NATURE")].asString(),
                            ReasonText(q[cr("REASON")].value()),
                            q[cr("REASON_EXT")].asString(),
                            db::formatValue(db::FieldType::Double, q[cr("ESTCOST")].asFloat(), priceFmt)};
            // Every value whole, a long one over the lines below.
            AddColsWrapped(widths_, aligns_, row);
            const QString notes = q[cr("NOTES")].asString();
            // The notes run over the full report width below their row, each paragraph broken on
            // its own. Blank paragraphs are dropped, so empty notes add no lines.
            for (const QString &para : notes.split(QRegularExpression(cr("\r\n|\n|\r")), Qt::SkipEmptyParts))
                for (const QString &line : TKvoRptForm::BreakString(para, ReportWidth).split(kOptionLineSeparator))
                    AddLine(line);
            // A blank line parts one complaint from the next.
            AddLine(QString());
        }
        q.close();
    } catch (const EZarnException &) {
        // Caught ahead of the general handler, so an error that already has its own message goes
        // on unchanged instead of being wrapped.
        FillOut();
        throw;
    } catch (const std::exception &e) {
        FillOut();
        // Other errors become message 6005 with their text inserted, and the first exception goes
        // along as the cause.
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    FillOut();
    return true;
}

// Makes either the user list or the date range, never both, and the code further down tests the
// pointers to see which one is there. Throws when there is no system data, before a control is
// built.
TfrmComplaintsReport::TfrmComplaintsReport(bool outstanding, int reportWidth, QWidget *parent)
    : TKvoRptForm(parent), outstanding_(outstanding)
{
    using namespace reportcontrols;
    Q_UNUSED(reportWidth);
    setObjectName(cr("frmComplaintsReport"));
    setWindowTitle(outstanding ? cr("Complaints - Outstanding") : cr("Complaints - Late Actioned"));
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    const db::ConnectionPtr con = sys->MainCon();
    // First of the options block: which report it is.
    auto *reportType = new TKvoRptNVC(this);
    reportType->setObjectName(cr("nvcReportType"));
    reportType->DisplayLabel = cr("Report Type");
    reportType->OnGetFooter = [outstanding](QObject *, QString &text) {
        text = outstanding ? cr("Outstanding Complaints.") : cr("Late Actioned.");
    };
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    if (outstanding) {
        rptUsers = new TKvoADSRptAllListBox(this);
        rptUsers->setObjectName(cr("rptUsers"));
        rptUsers->DisplayLabel = LoadZarnResString(454);
        rptUsers->setTitle(LoadZarnResString(454));
        rptUsers->SetSQL({cr("SELECT USERNAME, DISPLAYNM"), cr("FROM NAMES"), cr("WHERE 0=0")});
        rptUsers->SetADSConnection(con);
        rptUsers->Loaded();
        rptUsers->SetKeyField(cr("USERNAME"));
        rptUsers->SetDescField(cr("DISPLAYNM"));
        rptUsers->DisplayFields.Add(cr("USERNAME"), LoadZarnResString(3082));
        rptUsers->DisplayFields.Add(cr("DISPLAYNM"), LoadZarnResString(3014));
        for (const auto &[column, text] : {std::pair{"USERNAME", 3013}, {"DISPLAYNM", 3014}}) {
            rptUsers->FindByFields.Add(QLatin1String(column), LoadZarnResString(text));
            rptUsers->OrderByFields.Add(QLatin1String(column), LoadZarnResString(text));
        }
        rptUsers->PickCaption = LoadZarnResString(454);
        rptUsers->SetAllCaption(LoadZarnResString(454));
        rptUsers->OKButtonCaption = LoadZarnResString(2000);
        rptUsers->CancelButtonCaption = LoadZarnResString(2001);
        rptUsers->HelpButtonCaption = LoadZarnResString(2003);
        rptUsers->FindButtonCaption = LoadZarnResString(2007);
        rptUsers->FindCaption = LoadZarnResString(5033);
        rptUsers->FindByCaption = LoadZarnResString(5034);
        rptUsers->OrderByCaption = LoadZarnResString(5035);
        rptUsers->DescendingCaption = LoadZarnResString(5036);
        rptUsers->GatheringDataMsg = LoadZarnResString(5000);
        // Starts with everyone chosen, so OK is available at once.
        rptUsers->SetAllChecked(true);
        // Room for the whole text of the "all" box, plus 80 pixels for what stands around it.
        rptUsers->setMinimumWidth(rptUsers->fontMetrics().horizontalAdvance(rptUsers->ckAll->text()) + 80);
        left->addWidget(rptUsers);
    } else {
        // The name is kept because the destructor needs it to drop the table.
        tableName_ = sys->NextTempTableName();
        tblDates_ = OpenDateRangeRow(con, tableName_, cr("START"), cr("END"));
        rptDates = new TKvoRptDateRng(this);
        rptDates->setObjectName(cr("rptDates"));
        rptDates->DisplayLabel = cr("Date Range");
        rptDates->setTitle(cr("Date Range"));
        rptDates->SetDS(tblDates_.get());
        rptDates->SetStartFld(cr("START"));
        rptDates->SetEndFld(cr("END"));
        rptDates->DisplayFormat = cr("dd MMMM yyyy");
        rptDates->SetEditFormat(cr("dd/MM/yyyy"));
        left->addWidget(rptDates);
    }
    left->addStretch();
    root->addLayout(left);
    auto *buttons = new QVBoxLayout;
    const auto button = [this](int text, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    bbnOK = button(2000, "bbnOK");
    bbnOK->setDefault(true);
    bbnCancel = button(2001, "bbnCancel");
    auto *bbnHelp = button(2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnPick = button(2002, "bbnPick");
    // Pick acts on the control that has the focus. If a click moved the focus to the button, the
    // field's exit handler would disable it and the click would find nothing to pick for.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    // Entering a field that can be picked for turns the button on and leaving it turns it off;
    // both kinds of form share these two handlers.
    const auto enablePick = [this](QObject *) { bbnPick->setEnabled(true); };
    const auto disablePick = [this](QObject *) { bbnPick->setEnabled(false); };
    if (rptUsers) {
        rptUsers->OnEnablePick = enablePick;
        rptUsers->OnDisablePick = disablePick;
        rptUsers->OnChange = [this](QObject *) { SetOK(); };
    }
    if (rptDates) {
        // Opens the calendar on the start or the end field of the row. The double-click handlers
        // below go through this same function, so there is one way to pick a date.
        rptDates->OnPick = [this](TKvoRptDateRng *, TActiveDate which) {
            ui::runGuarded([&] { PickCalendar((*tblDates_)[which == TActiveDate::adStart ? cr("START") : cr("END")]); });
        };
        rptDates->OnStartEnter = rptDates->OnEndEnter = enablePick;
        rptDates->OnStartExit = rptDates->OnEndExit = disablePick;
        rptDates->OnStartDblClick = [this](QObject *) { rptDates->OnPick(rptDates, TActiveDate::adStart); };
        rptDates->OnEndDblClick = [this](QObject *) { rptDates->OnPick(rptDates, TActiveDate::adEnd); };
    }
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        if (rptDates && rptDates->EditActive())
            rptDates->CallPick();
        else if (rptUsers && rptUsers->GetFocused())
            ui::runGuarded([this] { rptUsers->CallPick(); });
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the first state of OK now that the list and the button both exist.
    SetOK();
    // Sized before centring, which would otherwise work from an outdated size.
    adjustSize();
    CenterFormOnScreen(this);
}

// The order matters: the control lets go of the row, the connection is copied out of the table
// object, the table is closed, and then it is dropped. The copy has to come first because the
// reset destroys the object it is read from. Exceptions are caught, as one leaving a destructor
// would end the program.
TfrmComplaintsReport::~TfrmComplaintsReport()
{
    if (!tblDates_)
        return;
    try {
        rptDates->SetDS(nullptr);
        const db::ConnectionPtr con = tblDates_->connectionPtr();
        tblDates_.reset();
        con->execute(cr("DROP TABLE %1").arg(tableName_));
    } catch (const std::exception &) {
        // The table goes with its connection anyway.
    }
}

// The date form has no list, so its OK stays enabled. With a list, "All" must be ticked or at
// least one user picked, because an empty choice would be read as everyone.
void TfrmComplaintsReport::SetOK()
{
    bbnOK->setEnabled(!rptUsers || rptUsers->GetAllChecked() || rptUsers->GetCount() > 0);
}

// For the late actioned form: the outstanding one has no date row, and tblDates_ is null there.
void TfrmComplaintsReport::SetDates(const QDate &start, const QDate &end)
{
    (*tblDates_)[cr("START")].setAsDate(start);
    (*tblDates_)[cr("END")].setAsDate(end);
}

// Closes the form and returns true when the input is good; otherwise it shows the message, returns
// false and leaves the form open. The outstanding form has nothing to check here.
bool TfrmComplaintsReport::Accept()
{
    if (!outstanding_) {
        const auto refuse = [](int number, const QList<int> &inserted) {
            ui::showMessage(ui::MessageKind::Error, number, LoadZarnResString(number, inserted));
            return false;
        };
        // Text still being typed must reach the row before the dates are read from it. After a
        // failed start date the end date is not tried, so one mistake is reported at a time.
        bool read = true;
        for (const auto which : {reportcontrols::TActiveDate::adStart, reportcontrols::TActiveDate::adEnd})
            read = read && ui::runGuarded([&] { rptDates->CommitEdit(which); });
        if (!read)
            return false;
        const QDate start = (*tblDates_)[cr("START")].asDate(), end = (*tblDates_)[cr("END")].asDate();
        // A missing start and a missing end share message 6042; the inserted number tells them
        // apart.
        if (!start.isValid())
            return refuse(6042, {32});
        if (!end.isValid())
            return refuse(6042, {33});
        // Equal dates pass and give a range of one day.
        if (end < start)
            return refuse(6007, {4, 4});
    }
    accept();
    return true;
}

TComplaintsChoice TfrmComplaintsReport::Choice() const
{
    TComplaintsChoice c;
    c.outstanding = outstanding_;
    // With "All" ticked, users picked earlier no longer narrow the list.
    if (rptUsers && !rptUsers->GetAllChecked())
        for (int i = 0; i < rptUsers->GetCount(); ++i)
            c.users << rptUsers->GetKeyValue(i);
    // On the outstanding form the dates stay unset, and SelectSql() does not look at them there.
    if (tblDates_) {
        c.start = (*tblDates_)[cr("START")].asDate();
        c.end = (*tblDates_)[cr("END")].asDate();
    }
    return c;
}

namespace {

void runComplaints(bool outstanding)
{
    // Made just to learn the width: the constructor sets up the columns and runs no query.
    TComplaintsReport probe({outstanding, {}, {}, {}});
    TfrmComplaintsReport form(outstanding, probe.ReportWidth, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return;
    TComplaintsReport report(form.Choice());
    // The report gets the address of the form, so the form has to live until the report has run;
    // as the later local, the report is destroyed first.
    report.SetForm(&form);
    report.RunReportB();
}

} // namespace

void ShowOutstandingComplaints()
{
    runComplaints(true);
}

void ShowLateActionedComplaints()
{
    runComplaints(false);
}

// Ties each report to the name the shell calls it by; no form opens until such a command comes.
void InstallComplaintReports()
{
    RegisterShellRoutine(cr("ShowOutstandingComplaints"), std::function<void()>([] { ShowOutstandingComplaints(); }));
    RegisterShellRoutine(cr("ShowLateActionedComplaints"), std::function<void()>([] { ShowLateActionedComplaints(); }));
}

} // namespace zarn::cm
