/*
 * Prints the JC entries of a range of jobs, either entry by entry with a total for each job or as
 * one line per job with income, expense and their difference. A dialog collects the range first;
 * the report owns that dialog and reads the range from it while printing, so the dialog has to be
 * accepted before the report runs. The range is kept as two job numbers padded to a fixed width,
 * and the edits merely display it. Typed and picked numbers pass through the same setters, which
 * check a changed number against JOBS and then redraw the dialog.
 */
#include "zarn/oe/JobCostReport.h"

#include "AnalysisKit.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

using analysis::s;

namespace {

constexpr int kJobNoSize = 6;

const TWidths &detailWidths()
{
    // These add up to 86, and so does the special row for the job total in MakeReport (8, 25, 10,
    // 19, 12, 12). A change here needs a matching change there, or the totals no longer stand
    // under the amounts.
    static const TWidths w{8, 25, 10, 25, 6, 12};
    return w;
}
const TAligns &detailAligns()
{
    using enum TAlignment;
    static const TAligns a{taRightJustify, taLeftJustify, taCenter, taLeftJustify, taCenter, taRightJustify};
    return a;
}
const TWidths &summaryWidths()
{
    static const TWidths w{8, 25, 14, 14, 14};
    return w;
}
const TAligns &summaryAligns()
{
    using enum TAlignment;
    static const TAligns a{taRightJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify};
    return a;
}

QString jobDesc(const QString &jobNo)
{
    return analysis::LookupText(*dmSys()->MainCon(), s("JOBS"), s("JOBNO"), s("\"DESC\""), jobNo);
}

bool jobExists(const QString &jobNo)
{
    return dmSys()->MainCon()->scalar(s("SELECT COUNT(*) FROM JOBS WHERE JOBNO = :J"), {{s("J"), jobNo}}).toInt() > 0;
}

} // namespace

TfrmOEJCSD::TfrmOEJCSD(bool detail, QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(s("frmOEJCSD"));
    setWindowTitle(detail ? s("Job Cost Detail Report") : s("Job Cost Summary Report"));
    auto *layout = new QHBoxLayout(this);
    auto *gb = new QGroupBox(s("Job Range"), this);
    gb->setObjectName(s("gbJobnumbes"));
    auto *grid = new QGridLayout(gb);
    dbeStart = new QLineEdit(gb);
    dbeStart->setObjectName(s("dbeStart"));
    dbeEnd = new QLineEdit(gb);
    dbeEnd->setObjectName(s("dbeEnd"));
    lbStartDesc = new QLabel(gb);
    lbEndDesc = new QLabel(gb);
    for (QLineEdit *e : {dbeStart, dbeEnd}) {
        e->setMaxLength(kJobNoSize);
        e->installEventFilter(this);
    }
    grid->addWidget(new QLabel(s("Start :"), gb), 0, 0);
    grid->addWidget(dbeStart, 0, 1);
    grid->addWidget(lbStartDesc, 0, 2);
    grid->addWidget(new QLabel(s("End :"), gb), 1, 0);
    grid->addWidget(dbeEnd, 1, 1);
    grid->addWidget(lbEndDesc, 1, 2);
    layout->addWidget(gb);
    auto *buttons = new QVBoxLayout;
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnCancel = analysis::Button(this, 2001, "bbnCancel");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    bbnPick = analysis::Button(this, 2002, "bbnPick");
    // Clicking Pick must leave the focus in the edit: pick() asks which edit has it, and losing it
    // would disable this button before the click is complete.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    rptNVCStart = new reportcontrols::TKvoRptNVC(this);
    rptNVCStart->setObjectName(s("rptNVCStart"));
    rptNVCStart->DisplayLabel = s("Starting Job Number");
    rptNVCStart->OnGetFooter = [this](QObject *, QString &text) { text = start_; };
    rptNVCend = new reportcontrols::TKvoRptNVC(this);
    rptNVCend->setObjectName(s("rptNVCend"));
    rptNVCend->DisplayLabel = s("Ending Job Number");
    rptNVCend->OnGetFooter = [this](QObject *, QString &text) { text = end_; };

    // The newest job alone, to begin with.
    const QString last = dmSys()->MainCon()->scalar(s("SELECT MAX(JOBNO) FROM JOBS")).toString();
    // With no jobs in the table MAX yields null, the range stays empty and setOK keeps OK
    // disabled.
    start_ = end_ = last;
    showRange();
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    adjustSize();
}

// Turns typed text into the form used as a key: 42 becomes four blanks followed by 42. Empty input
// is allowed and gives an empty string without a lookup. A number that differs from the previous
// one must exist in JOBS; otherwise the exception leaves the caller's value untouched.
QString TfrmOEJCSD::stored(const QString &typed, const QString &previous) const
{
    // Right-justified, job numbers compare in number order as text.
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return QString();
    const QString value = RightJustify(t, kJobNoSize);
    // An unchanged number was checked when it was first stored or came from JOBS itself, so merely
    // tabbing through an edit costs no existence query.
    if (value == previous)
        return value;
    if (!jobExists(value))
        throw EZarnException(6006, QList<int>{1});
    return value;
}

void TfrmOEJCSD::SetStart(const QString &typed)
{
    try {
        start_ = stored(typed, start_);
    } catch (...) {
        // Puts the last accepted number back over the refused text; the exception then goes on so
        // that bbnOKClick stops before accept().
        showRange();
        throw;
    }
    showRange();
}

void TfrmOEJCSD::SetEnd(const QString &typed)
{
    try {
        end_ = stored(typed, end_);
    } catch (...) {
        showRange();
        throw;
    }
    showRange();
}

// Rebuilds what the dialog shows from start_ and end_ alone. The edits receive the padded number,
// which stored() trims and pads again to the same value.
void TfrmOEJCSD::showRange()
{
    dbeStart->setText(start_);
    dbeEnd->setText(end_);
    lbStartDesc->setText(start_.isEmpty() ? QString() : jobDesc(start_));
    lbEndDesc->setText(end_.isEmpty() ? QString() : jobDesc(end_));
    setOK();
}

void TfrmOEJCSD::setOK() { bbnOK->setEnabled(!start_.trimmed().isEmpty() && !end_.trimmed().isEmpty()); }

// Leaving an edit is what stores its text. The event is passed on to the base class afterwards
// rather than swallowed here.
bool TfrmOEJCSD::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit == dbeStart || edit == dbeEnd) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut) {
            bbnPick->setEnabled(false);
            const QString typed = edit->text();
            ui::runGuarded([this, edit, typed] { edit == dbeStart ? SetStart(typed) : SetEnd(typed); });
        } else if (event->type() == QEvent::MouseButtonDblClick)
            ui::runGuarded([this] { pick(); });
    }
    return TKvoRptForm::eventFilter(watched, event);
}

void TfrmOEJCSD::pick()
{
    // Noted before the picker opens, because its window takes the focus away from the edit and the
    // question could no longer be answered afterwards.
    const bool start = dbeStart->hasFocus();
    if (!start && !dbeEnd->hasFocus())
        return;
    // Only jobs that have entries are offered.
    const QString job = ExecuteDocPick(dmSys()->MainCon(),
                                       s("SELECT J.JOBNO, D.\"DESC\" FROM JC J INNER JOIN JOBS D ON J.JOBNO = D.JOBNO WHERE 0=0"),
                                       s("GROUP BY J.JOBNO, D.\"DESC\""), s("Job Number"), 1,
                                       ResStrings({3000, 3001}), ResStrings({3000, 3001}),
                                       {s("J.JOBNO"), s("D.\"DESC\"")}, s("JOBNO"));
    if (job.isEmpty())
        return;
    if (start)
        SetStart(job);
    else
        SetEnd(job);
}

void TfrmOEJCSD::bbnOKClick()
{
    // A pending edit is stored first, refused as leaving the edit refuses it.
    SetStart(dbeStart->text());
    SetEnd(dbeEnd->text());
    // Comparing as text is right only because both numbers are padded alike: unpadded, 9 would
    // come after 10. Equal numbers pass and select a single job.
    if (QString::compare(start_, end_) > 0)
        throw EZarnException(6007, {}, {start_.trimmed(), end_.trimmed()});
    accept();
}

TJobCostReport::TJobCostReport(bool detail) : detail_(detail)
{
    Title = detail ? s("Job Cost Detail Report.") : s("Job Cost Summary Report.");
    ReportWidth = CalcWidth(detail ? detailWidths() : summaryWidths());
    auto dialog = std::make_unique<TfrmOEJCSD>(detail, ui::dialogOwner());
    // Taken before the move, after which the unique_ptr is empty. Ownership passes to the report
    // with AdoptForm, and dialog_ just points at the adopted dialog.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

void TJobCostReport::Header()
{
    TKvoReport::Header();
    if (detail_) {
        AddColsFixedWidths(detailWidths(), detailAligns(),
                           {s("Job #"), s("Desciption"), s("Date"), s("Item Description"), s("Type"), s("Amount")}, true);
        // The pattern has one character per column, here a rule under each of the six; a blank
        // leaves its column without one.
        AddSeparators(detailWidths(), s("======"));
    } else {
        AddColsFixedWidths(summaryWidths(), summaryAligns(),
                           {s("Job #"), s("Description"), s("Income"), s("Expense"), s("Total")}, true);
        AddSeparators(summaryWidths(), s("====="));
    }
}

bool TJobCostReport::MakeReport()
{
    const QString format = dmSys()->GetPriceDisplayFormat();
    const auto money = [&format](db::Money m) { return analysis::MoneyText(m, format); };
    analysis::GuardedBody(
        [&] {
            const db::ConnectionPtr con = dmSys()->MainCon();
            db::Query jobs(con, s("SELECT JOBNO, \"DESC\" FROM JOBS WHERE JOBNO BETWEEN :S AND :E ORDER BY JOBNO"));
            jobs.setParam(s("S"), dialog_->Start());
            jobs.setParam(s("E"), dialog_->End());
            jobs.open();
            // The walk below relies on this order matching that of the jobs query and of QString's
            // own comparison. With jobs 5 and 7 and entries for 5, 6 and 7, the entries of 5 are
            // used up first, those of 6 are skipped when 7 comes up, and then those of 7 are read.
            db::Query entries(con, s("SELECT JOBNO, \"DATE\", \"DESC\", TYPE, AMT FROM JC WHERE JOBNO BETWEEN :S AND :E "
                                     "ORDER BY JOBNO, zrecno"));
            entries.setParam(s("S"), dialog_->Start());
            entries.setParam(s("E"), dialog_->End());
            entries.open();
            PleaseWait(LoadZarnResString(5001));
            db::Money grand, income, expense;
            bool printed = false;
            for (; !jobs.eof(); jobs.next()) {
                const QString jobNo = jobs[s("JOBNO")].asString();
                const QString desc = jobs[s("DESC")].asString();
                // Entries come in job order: skip those of jobs outside the list.
                while (!entries.eof() && entries[s("JOBNO")].asString() < jobNo)
                    entries.next();
                db::Money jobTotal, in, ex;
                // Serves twice: job number and description appear on the first entry's line only,
                // and a flag still true after the loop means the job had no entries.
                bool first = true;
                for (; !entries.eof() && entries[s("JOBNO")].asString() == jobNo; entries.next()) {
                    const QString type = entries[s("TYPE")].asString().trimmed();
                    const db::Money amount = entries[s("AMT")].asMoney();
                    if (detail_) {
                        printed = true;
                        // A posting names its document and item in the
                        // entry, longer than the column: it goes on below.
                        AddColsWrapped(detailWidths(), detailAligns(),
                                       {first ? jobNo.trimmed() : QString(), first ? desc.trimmed() : QString(),
                                        entries[s("DATE")].asDate().toString(db::shortDateFormat()),
                                        entries[s("DESC")].asString().trimmed(), type, money(amount)});
                        first = false;
                        // Anything not income lowers the job.
                        jobTotal += type == QLatin1String("IN") ? amount : -amount;
                        QCoreApplication::processEvents();
                    } else if (type == QLatin1String("IN")) {
                        in += amount;
                    } else if (type == QLatin1String("EX")) {
                        // Expenses are added up as positive amounts and subtracted when printed:
                        // IN 500 and EX 120 print as 500, 120 and 380, and the detail report
                        // reaches the same 380 by signs.
                        ex += amount;
                    }
                }
                if (detail_) {
                    if (first)
                        continue; // a job without entries prints nothing
                    // Only the sixth character is a dash, so the rule stands under Amount alone.
                    AddSeparators(detailWidths(), s("     -"));
                    // The label runs left into the empty columns rather than
                    // being cut to the six characters of its own.
                    AddColsFixedWidths({8, 25, 10, 19, 12, 12}, detailAligns(),
                                       {QString(), QString(), QString(), QString(), s("Job Total"), money(jobTotal)});
                    AddLine(QString());
                    grand += jobTotal;
                } else {
                    printed = true;
                    AddColsWrapped(summaryWidths(), summaryAligns(),
                                   {jobNo.trimmed(), desc.trimmed(), money(in), money(ex), money(in - ex)});
                    income += in;
                    expense += ex;
                }
            }
            // An empty range or, in the detail report, jobs that all lack entries leave this
            // false, and the report ends without rule or grand total.
            if (printed) {
                if (detail_) {
                    AddSeparators(detailWidths(), s("     ="));
                    AddColsFixedWidths(detailWidths(), detailAligns(),
                                       {QString(), QString(), QString(), QString(), QString(), money(grand)});
                } else {
                    AddSeparators(summaryWidths(), s("  ==="));
                    AddColsFixedWidths(summaryWidths(), summaryAligns(),
                                       {QString(), QString(), money(income), money(expense), money(income - expense)});
                }
            }
        },
        [this] { FillOut(); });
    return true;
}

// The report object lives until the run is over and keeps the dialog alive with it. False means
// that the dialog was not accepted or that RunReportB returned false.
bool ShowJobCostReport(bool detail)
{
    TJobCostReport report(detail);
    if (ui::prompter().runModal(*report.Dialog()) != QDialog::Accepted)
        return false;
    return report.RunReportB();
}

} // namespace zarn::oe
