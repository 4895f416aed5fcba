// The financial report preparation dialog.
#include "zarn/gl/FinPrep.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Procedures.h"
#include "zarn/gl/GLDialogs.h"
#include "zarn/gl/GLText.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::gl {

namespace {

} // namespace

// Seeds both period edits from the Sys row. A missing value gives an empty edit, and OK then stays
// off until the edit is filled.
TfrmFinPrepDlg2::TfrmFinPrepDlg2(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(rs("frmFinPrepDlg2"));
    setWindowTitle(rs("Financial Report Preparation"));
    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    h->addLayout(left, 1);
    auto *range = new QGroupBox(rs("Period Range"), this);
    auto *form = new QFormLayout(range);
    const QVariantList sys = con_->row(rs("SELECT RPTPDSTART, RPTPDEND FROM Sys"));
    dbeStart = new QLineEdit(sys.value(0).toString(), range);
    dbeEnd = new QLineEdit(sys.value(1).toString(), range);
    dbeStart->setObjectName(rs("dbeStart"));
    dbeEnd->setObjectName(rs("dbeEnd"));
    for (QLineEdit *e : {dbeStart, dbeEnd}) {
        e->setMaxLength(4);
        connect(e, &QLineEdit::textChanged, this, [this] { PDChange(); });
        // The result is dropped here, so a wrong period brings up its message without holding the
        // focus in the edit; bbnOKClick repeats the check before a run. During a run the check is
        // skipped, as a message would cut across the progress box.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!running_)
                mtblUser_PDValidate(e);
        });
    }
    form->addRow(rs("Starting Period :"), dbeStart);
    form->addRow(rs("Ending Period :"), dbeEnd);
    left->addWidget(range);
    auto *notes = new QGroupBox(rs("Notes"), this);
    auto *nv = new QVBoxLayout(notes);
    auto *text = new QLabel(rs("The periods  entered determine the periods for all of the General Ledger reports."), notes);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    nv->addWidget(text);
    left->addWidget(notes);
    const GLButtons b = AddButtonColumn(this, h, {GLButton::Pick, GLButton::OK, GLButton::Cancel, GLButton::Help});
    bbnPick = b.pick;
    bbnOK = b.ok;
    bbnCancel = b.cancel;
    bbnHelp = b.help;
    bbnPick->setEnabled(false);
    // Pick serves the period edit that had the focus last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The signal covers the whole application. When focus leaves the program `now` is null and
        // Pick keeps its state. Pick itself is exempt from the switch-off, since it would
        // otherwise be disabled on taking the focus, before its click arrived.
        if (now == dbeStart || now == dbeEnd) {
            picking_ = static_cast<QLineEdit *>(now);
            bbnPick->setEnabled(!running_);
        } else if (now && now != bbnPick) {
            bbnPick->setEnabled(false);
        }
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmFinPrepDlg2::reject);
    // The edits got their text before textChanged was connected, so OK's first state has to be
    // worked out here.
    PDChange();
}

void TfrmFinPrepDlg2::PDChange()
{
    bbnOK->setEnabled(!running_ && !dbeStart->text().trimmed().isEmpty() && !dbeEnd->text().trimmed().isEmpty());
}

// A blank edit passes, because PDChange already keeps OK off for it. The throw stays inside
// runGuarded, whose result tells the caller whether the period was found.
bool TfrmFinPrepDlg2::mtblUser_PDValidate(QLineEdit *edit)
{
    const QString pd = edit->text().trimmed();
    if (pd.isEmpty())
        return true;
    return ui::runGuarded([&] {
        if (con_->scalar(rs("SELECT COUNT(*) FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), pd}}).toInt() == 0)
            throw EZarnException(6006, {153});
    });
}

void TfrmFinPrepDlg2::bbnPickClick()
{
    // With no period edit focused so far, the pick goes to the starting period.
    QLineEdit *edit = picking_ ? picking_ : dbeStart;
    QString period = edit->text().trimmed();
    // setText runs PDChange but does not emit editingFinished, so OK's own check is the one a
    // picked period is sure to meet.
    if (picklists::CallPickPeriod(con_, picklists::PeriodScope::OpenOnly, period))
        edit->setText(period);
}

void TfrmFinPrepDlg2::bbnOKClick()
{
    // This method is public and can be called without the button, so the button's state is tested
    // again; that also rules out blank periods below.
    if (running_ || !bbnOK->isEnabled())
        return;
    if (!mtblUser_PDValidate(dbeStart) || !mtblUser_PDValidate(dbeEnd))
        return;
    const QString start = dbeStart->text().trimmed(), end = dbeEnd->text().trimmed();
    // The periods are compared as text, character by character, which orders codes of equal
    // length: "0203" comes after "0112".
    if (start > end) {
        ui::runGuarded([] { throw EZarnException(6007, {153, 153}); });
        return;
    }
    if (start != end && !ui::confirm(13049, LoadZarnResString(13049)))
        return;
    StartPreparation();
}

void TfrmFinPrepDlg2::ProgressChanged(int current, int max)
{
    if (!progress_ || max == 0)
        return;
    // The percent is cut to a whole number: 2 of 3 gives 66. A repeated percent returns before any
    // repainting, so 1 of 300, which gives 0, leaves the box as it started.
    const int percent = int(double(current) / double(max) * 100.0);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    progress_->UpdateProgress(percent);
    // Paints the box; the user's clicks wait for the end of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmFinPrepDlg2::StartPreparation()
{
    // Set before anything is shown, because PDChange, reject, closeEvent and the focus handler all
    // go by this flag while events are processed during the run.
    running_ = true;
    lastPercent_ = 0;
    PDChange();
    bbnPick->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progress_ = new TfrmProgress_Package(rs("Please Wait..."));
    progress_->show();
    // The run's own Progress row, keyed by the time it began; a run that
    // began in the same millisecond as another takes the next one.
    QDateTime at = QDateTime::currentDateTime();
    // Stays null until the Progress row has been inserted, so a failure before that skips the
    // delete below.
    QVariant key;
    QString failure;
    try {
        while (con_->scalar(rs("SELECT COUNT(*) FROM Progress WHERE ID = :ID"), {{rs("ID"), at}}).toInt() > 0)
            at = at.addMSecs(1);
        con_->execute(rs("INSERT INTO Progress (ID, [Current], [Max]) VALUES (:ID, 0, 0)"), {{rs("ID"), at}});
        // The ID is read back so that the procedure and the delete use the value as the database
        // returns it; if the lookup finds no row, the local time is used.
        key = con_->scalar(rs("SELECT ID FROM Progress WHERE ID = :ID"), {{rs("ID"), at}});
        if (key.isNull())
            key = at;
        // The callback captures this dialog and is installed outside it, so the former one is put
        // back on success and on failure alike. Left in place, it would be called after the dialog
        // is gone.
        const db::ProcedureProgress before =
            db::setProcedureProgress([this](int current, int max) { ProgressChanged(current, max); });
        try {
            con_->execute(rs("EXECUTE PROCEDURE GLFinPrep(:Start, :End, :ProgressID)"),
                          {{rs("Start"), dbeStart->text().trimmed()}, {rs("End"), dbeEnd->text().trimmed()}, {rs("ProgressID"), key}});
        } catch (...) {
            db::setProcedureProgress(before);
            throw;
        }
        db::setProcedureProgress(before);
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const db::DbError *>(&e);
        failure = db ? db->message() : QString::fromUtf8(e.what());
    }
    // An error here is ignored so that it can neither hide the run's own result nor skip the steps
    // below that restore the cursor and the buttons.
    if (!key.isNull())
        con_->executeIgnoringError(rs("DELETE FROM Progress WHERE ID = :ID"), {{rs("ID"), key}});
    delete progress_;
    progress_ = nullptr;
    QApplication::restoreOverrideCursor();
    // Cleared before PDChange, which reads it to give OK back. Pick comes back when a period edit
    // next takes the focus.
    running_ = false;
    PDChange();
    if (!failure.isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 13090, ZarnFormat(LoadZarnResString(13090), {failure}));
        return;
    }
    accept();
}

// Cancel and Escape both arrive here. They are ignored during a run because StartPreparation is
// still executing on this dialog.
void TfrmFinPrepDlg2::reject()
{
    if (running_)
        return;
    QDialog::reject();
}

void TfrmFinPrepDlg2::closeEvent(QCloseEvent *event)
{
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RunFinancialReportPreparation()
{
    // The dialog's result is not needed, since the preparation runs inside it before it closes.
    RunGLRoutine([](TdmSys &dm) {
        TfrmFinPrepDlg2 form(dm.MainCon(), ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::gl
