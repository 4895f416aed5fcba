/*
 * Prints one of four stage lists, one line per stage: starting in a date range, delayed, overdue
 * or in progress. A single dialog class and a single report class serve all four, and the
 * TCPListKind given at construction picks the date range, the query conditions and the last
 * columns. The report owns the dialog; RunCPReport shows it and, once it is accepted, starts the
 * report, whose MakeReport takes the SQL and its parameters from the dialog. MakeCPBody and
 * RunCPReport also serve the job progress report.
 */
#include "zarn/oe/CPJobReports.h"
#include "zarn/oe/CPWidgets.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/oe/CPChoices.h"
#include "zarn/oe/CPDateParams.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

namespace {

using A = TAlignment;

// The three lists run in parallel: entry n of each describes column n, so they must stay equally
// long.
struct Layout {
    TWidths widths;
    TAligns aligns;
    QStringList headings;
};

// Starts with eight columns common to all kinds, then adds the scheduled days and the kind's own
// tail. JobsOn ends up with 11 columns whose widths add up to 139, the other kinds with 12 columns
// and 147. The cells built in MakeReport must come out at the same count.
Layout layoutOf(TCPListKind kind)
{
    Layout l{{1, 8, 20, 10, 12, 20, 20, 20},
             {A::taCenter, A::taRightJustify, A::taLeftJustify, A::taCenter, A::taRightJustify, A::taLeftJustify,
              A::taLeftJustify, A::taLeftJustify},
             {QStringLiteral("T"), QStringLiteral("Doc #"), QStringLiteral("Customer"), QStringLiteral("Date"),
              QStringLiteral("Total"), QStringLiteral("Job"), QStringLiteral("CP Name"), QStringLiteral("Task")}};
    l.widths << 8;
    l.aligns << A::taRightJustify;
    l.headings << QStringLiteral("Days (S)");
    if (kind == TCPListKind::JobsOn) {
        l.widths << 10 << 10;
        l.aligns << A::taCenter << A::taCenter;
        l.headings << QStringLiteral("Start (P)") << QStringLiteral("End (P)");
    } else {
        l.widths << 8 << 10 << 10;
        l.aligns << A::taRightJustify << A::taCenter << A::taCenter;
        l.headings << QStringLiteral("Days (A)") << QStringLiteral("Start (A)")
                   << (kind == TCPListKind::Delayed ? QStringLiteral("End (A)") : QStringLiteral("End (P)"));
    }
    return l;
}

// BUSRES decides which name comes first: when set, COMPANY then FIRSTNAME, otherwise FIRSTNAME
// then COMPANY. The final trim drops the joining blank when one of the two is empty.
QString customerDisplay(const db::Query &q)
{
    const QString company = q[QStringLiteral("COMPANY")].asString().trimmed();
    const QString first = q[QStringLiteral("FIRSTNAME")].asString().trimmed();
    const QString joined = q[QStringLiteral("BUSRES")].asBoolean() ? company + QLatin1Char(' ') + first
                                                                   : first + QLatin1Char(' ') + company;
    return joined.trimmed();
}

} // namespace

// ---- the dialog ------------------------------------------------------------------

TfrmCPRptJobs::TfrmCPRptJobs(TCPListKind kind, const db::ConnectionPtr &con, QWidget *parent)
    : TKvoRptForm(parent), kind_(kind), con_(con)
{
    setObjectName(QStringLiteral("frmCPRptJobs"));
    switch (kind) {
    case TCPListKind::JobsOn:
        setWindowTitle(QStringLiteral("Orders Starting On"));
        break;
    case TCPListKind::Delayed:
        setWindowTitle(QStringLiteral("Orders that were Delayed"));
        break;
    default:
        setWindowTitle(TCPJobsReport::TitleOf(kind));
    }
    auto *main = new QVBoxLayout(this);
    // Only these two kinds have a date range. For the others rptDates and dates_ must stay null,
    // which is what the pick button, accept and DataSql test.
    if (kind == TCPListKind::JobsOn || kind == TCPListKind::Delayed) {
        rptDates = new reportcontrols::TKvoRptDateRng(this);
        rptDates->setObjectName(QStringLiteral("rptDates"));
        const QString label = kind == TCPListKind::JobsOn ? QStringLiteral("Date Range") : QStringLiteral("Finished Between");
        rptDates->setTitle(label);
        rptDates->DisplayLabel = label;
        const QDate today = QDate::currentDate();
        // JobsOn starts out with tomorrow alone, Delayed with the first of this month up to today:
        // on 14 May that is 15 May to 15 May, or 1 May to 14 May.
        dates_ = kind == TCPListKind::JobsOn
                     ? std::make_unique<TCPDateParams>(con_, *rptDates, today.addDays(1), today.addDays(1))
                     : std::make_unique<TCPDateParams>(con_, *rptDates, FirstOfThisMonth(today), today);
        main->addWidget(rptDates);
    }
    rptOptions = new reportcontrols::TKvoRptRadioGroup(this);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->setTitle(QStringLiteral("Tasks Reported On"));
    rptOptions->DisplayLabel = QStringLiteral("Tasks Reported On");
    rptOptions->SetItems({QStringLiteral("Reportable Tasks"), QStringLiteral("Any task")});
    rptOptions->SetItemIndex(0);
    main->addWidget(rptOptions);
    rptTasks = new reportcontrols::TKvoRptAllCmb(this);
    rptTasks->setObjectName(QStringLiteral("rptTasks"));
    rptDepartments = new reportcontrols::TKvoRptAllCmb(this);
    rptDepartments->setObjectName(QStringLiteral("rptDepartments"));
    FillCPTaskChoices(con_, *rptTasks, *rptDepartments);
    LinkCPTaskChoices(*rptTasks, *rptDepartments, {});
    main->addWidget(rptTasks);
    main->addWidget(rptDepartments);
    auto *buttons = new QHBoxLayout;
    bbnPick = CPButton(this, 2002, "bbnPick");
    bbnPick->setVisible(rptDates != nullptr);
    if (dates_)
        dates_->AttachPick(bbnPick);
    else
        bbnPick->setEnabled(false);
    bbnOK = CPButton(this, 2000, "bbnOK");
    bbnCancel = CPButton(this, 2001, "bbnCancel");
    bbnHelp = CPButton(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    buttons->addWidget(bbnPick);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    main->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    rptOptions->OnClick = [this](QObject *) { optionsChanged(); };
    adjustSize();
}

TfrmCPRptJobs::~TfrmCPRptJobs() = default;

// "Any task" hides both choices and first sets them back to All, because DataSql reads them
// whether or not they are visible. Going back to reportable tasks shows them with All still
// ticked.
void TfrmCPRptJobs::optionsChanged()
{
    const bool reportable = rptOptions->ItemIndex() == 0;
    if (!reportable) {
        rptTasks->SetAllChecked(true);
        rptDepartments->SetAllChecked(true);
    }
    rptTasks->setVisible(reportable);
    rptDepartments->setVisible(reportable);
    adjustSize();
}

// Without a date range there is nothing to check. When Check throws, the base accept is not
// reached, so RunCPReport does not get to start the report.
void TfrmCPRptJobs::accept()
{
    // The dialog stays open on a refused date.
    if (dates_ && !ui::runGuarded([this] { dates_->Check(); }))
        return;
    TKvoRptForm::accept();
}

// Returns the statement and puts the values for its named parameters into params. The two must
// agree, since BindCPParams sets every entry of params on the query; a name added to one has to be
// added to the other.
QString TfrmCPRptJobs::DataSql(db::Params &params, const QDate &today) const
{
    const bool jobsOn = kind_ == TCPListKind::JobsOn;
    // The inner joins drop a stage whose document, customer or job is not found. CPMMaster is
    // joined with LEFT JOIN, so a missing master only leaves the CP Name empty. The aliases P and
    // O are also handed to AddCPChoiceConditions below.
    QStringList sql = {
        QStringLiteral("SELECT O.CP_ID, P.OENUMBER, P.OEDT, P.SDAYS, P.ADAYS, P.DESCRIPT, P.PSDATE, P.PEDATE, P.ASDATE, "
                       "P.AEDATE, O.SALESMAN, O.[DATE] AS DOCDATE, O.SUBTOTAL + O.FEDTAX AS TOTAL, O.ID, O.JOBNO, "
                       "C.COMPANY, C.FIRSTNAME, C.BUSRES, J.[DESC] AS JOBDESC, M.DESCRIPT AS CPNAME"),
        QStringLiteral("FROM CPOEDETAILS P JOIN OE O ON O.NUMBER = P.OENUMBER AND O.TYPE = P.OEDT "
                       "JOIN CUST C ON C.ID = O.ID JOIN JOBS J ON J.JOBNO = O.JOBNO "
                       "LEFT JOIN CPMMaster M ON M.ID = O.CP_ID"),
        kind_ == TCPListKind::Delayed ? QStringLiteral("WHERE P.COMPLETE = TRUE") : QStringLiteral("WHERE P.COMPLETE = FALSE"),
    };
    if (rptOptions->ItemIndex() == 0)
        sql << QStringLiteral("AND P.REPORT = TRUE");
    switch (kind_) {
    case TCPListKind::JobsOn:
        sql << QStringLiteral("AND P.PSDATE BETWEEN :DSTART AND :DEND");
        break;
    case TCPListKind::Delayed:
        sql << QStringLiteral("AND P.DELAYED = TRUE") << QStringLiteral("AND P.AEDATE BETWEEN :DSTART AND :DEND");
        break;
    // Started, not ended and due before today. The comparison is strict: on the 10th, a stage due
    // on the 9th is listed and one due on the 10th is not.
    case TCPListKind::Overdue:
        sql << QStringLiteral("AND NOT (P.ASDATE IS NULL)") << QStringLiteral("AND P.AEDATE IS NULL")
            << QStringLiteral("AND P.PEDATE < :TODAY");
        params.insert(QStringLiteral("TODAY"), today);
        break;
    case TCPListKind::InProgress:
        sql << QStringLiteral("AND NOT (P.ASDATE IS NULL)") << QStringLiteral("AND P.AEDATE IS NULL");
        break;
    }
    // dates_ exists for just the two kinds whose conditions name :DSTART and :DEND.
    if (dates_) {
        params.insert(QStringLiteral("DSTART"), dates_->Start());
        params.insert(QStringLiteral("DEND"), dates_->End());
    }
    AddCPChoiceConditions(*rptTasks, *rptDepartments, QStringLiteral("P"), QStringLiteral("O"), sql, params);
    sql << (jobsOn ? QStringLiteral("ORDER BY P.PSDATE") : QStringLiteral("ORDER BY P.ASDATE"));
    return sql.join(QLatin1Char('\n'));
}

// ---- the writer ------------------------------------------------------------------

QString TCPJobsReport::TitleOf(TCPListKind kind)
{
    switch (kind) {
    case TCPListKind::JobsOn:
        return QStringLiteral("Order Job Starting On");
    case TCPListKind::Delayed:
        return QStringLiteral("Order Jobs that were Delayed");
    case TCPListKind::Overdue:
        return QStringLiteral("Order Jobs that are Overdue");
    case TCPListKind::InProgress:
        break;
    }
    return QStringLiteral("Order Jobs that are in Progress");
}

TCPJobsReport::TCPJobsReport(TCPListKind kind, const db::ConnectionPtr &con) : kind_(kind)
{
    Title = TitleOf(kind);
    SetOrientation(TKvoReportOrientation::roLandscape);
    ReportWidth = CalcWidth(layoutOf(kind).widths);
    auto dialog = std::make_unique<TfrmCPRptJobs>(kind, con);
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

void TCPJobsReport::Header()
{
    TKvoReport::Header();
    const Layout l = layoutOf(kind_);
    AddColsFixedWidths(l.widths, l.aligns, l.headings, true);
    AddSeparators(l.widths, QString(l.widths.size(), QLatin1Char('=')));
}

bool TCPJobsReport::MakeReport()
{
    const Layout l = layoutOf(kind_);
    const QString priceFormat = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
    // Taken once, so the overdue condition and the day counts in the lines use the same date even
    // if the run passes midnight.
    const QDate today = QDate::currentDate();
    MakeCPBody(*this, [&] {
        db::Params params;
        db::Query q(dialog_->Connection(), dialog_->DataSql(params, today));
        BindCPParams(q, params);
        q.open();
        PleaseWait(LoadZarnResString(5001));
        bool any = false;
        for (; !q.eof(); q.next()) {
            any = true;
            QStringList texts = {q[QStringLiteral("OEDT")].asString(),
                                 q[QStringLiteral("OENUMBER")].asString().trimmed(),
                                 customerDisplay(q),
                                 CPShortDate(q[QStringLiteral("DOCDATE")].asDate()),
                                 db::formatValue(db::FieldType::Money,
                                                 QVariant::fromValue(q[QStringLiteral("TOTAL")].asMoney()), priceFormat),
                                 q[QStringLiteral("JOBDESC")].asString().trimmed(),
                                 q[QStringLiteral("CPNAME")].asString().trimmed(),
                                 q[QStringLiteral("DESCRIPT")].asString().trimmed(),
                                 QString::number(q[QStringLiteral("SDAYS")].asInteger())};
            switch (kind_) {
            case TCPListKind::JobsOn:
                texts << CPShortDate(q[QStringLiteral("PSDATE")].asDate()) << CPShortDate(q[QStringLiteral("PEDATE")].asDate());
                break;
            case TCPListKind::Delayed:
                texts << QString::number(q[QStringLiteral("ADAYS")].asInteger())
                      << CPShortDate(q[QStringLiteral("ASDATE")].asDate()) << CPShortDate(q[QStringLiteral("AEDATE")].asDate());
                break;
            // Overdue and InProgress stages have no actual end, so their actual days are counted
            // from the start to today: begun on the 3rd, a stage shows 7 on the 10th. The query
            // has already left out rows without a start date.
            default: {
                const QDate started = q[QStringLiteral("ASDATE")].asDate();
                texts << QString::number(started.daysTo(today)) << CPShortDate(started)
                      << CPShortDate(q[QStringLiteral("PEDATE")].asDate());
            }
            }
            AddColsFixedWidths(l.widths, l.aligns, texts);
            // Lets pending events through between lines, so a long list does not freeze the
            // program.
            QCoreApplication::processEvents();
        }
        return any;
    }, QStringLiteral("T : Document Type"));
    return true;
}

// Frames the printing of a report with the wait message and the closing legend. rows prints the
// lines and returns whether the legend should follow; FillOut runs in both cases. A std::exception
// first ends the wait message, so that it does not stay up, and then goes on as error 6005 with
// the original text.
void MakeCPBody(TKvoReport &report, const std::function<bool()> &rows, const QString &lastLegend)
{
    try {
        PleaseWait(LoadZarnResString(5000));
        if (rows()) {
            report.AddLine(QString());
            report.AddLine(QStringLiteral("Legend"));
            report.AddSeparators({6}, QStringLiteral("="));
            for (const QString &line : {QStringLiteral("A : Actual"), QStringLiteral("P : Proposed"),
                                        QStringLiteral("S : Scheduled"), lastLegend})
                report.AddLine(line);
        }
        report.FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
}

// Does nothing when the report has no form or the user cancels.
void RunCPReport(TKvoReport &report)
{
    if (TKvoRptForm *form = report.Form(); form && ui::prompter().runModal(*form) == QDialog::Accepted)
        report.RunReport();
}

// The kind is the one difference between this command and the three after it. They take their
// connection from dmSys(), which must exist by then.
void RunJobsOnReport()
{
    TCPJobsReport report(TCPListKind::JobsOn, dmSys()->MainCon());
    RunCPReport(report);
}

void RunJobsDelayedReport()
{
    TCPJobsReport report(TCPListKind::Delayed, dmSys()->MainCon());
    RunCPReport(report);
}

void RunJobsOverdueReport()
{
    TCPJobsReport report(TCPListKind::Overdue, dmSys()->MainCon());
    RunCPReport(report);
}

// This list contains the overdue stages too, as its conditions are those of Overdue without the
// limit on the proposed end.
void RunJobsInProgressReport()
{
    TCPJobsReport report(TCPListKind::InProgress, dmSys()->MainCon());
    RunCPReport(report);
}

} // namespace zarn::oe
