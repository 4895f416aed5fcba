// Ledger writes: keeps a copy of each ledger's open rows as a period closes
// (APAGEHIST, ARAGEHIST), a snapshot for the aging reports rather than a
// posting.
#include "zarn/ledgers/UpdatePd.h"

#include "BatchCommon.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ledgers {

namespace {

// The snapshot statement of each ledger with aging history: the period code,
// then the open items' columns in the history table's order.
QString snapshotInsert(const QString &module)
{
    // The INSERT and SELECT lists pair up by position, so a column added to one must go into the
    // other at the same place. Rows with a zero or null balance are left out. The comparison is
    // case-sensitive and relies on the constructor having upper-cased the module.
    if (module == QLatin1String("AP"))
        return QStringLiteral(
            "INSERT INTO APAGEHIST (PERIOD, ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, PDTODAY, MPDTODAY, "
            "DUEDATE, \"CHECK\", CKDATE, DATEPD, \"TYPE\", DISCOUNT, INVSEQ, ENTITY, BATCH, CKBATCH, CustID) "
            "SELECT :Period, ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, PDTODAY, MPDTODAY, DUEDATE, "
            "\"CHECK\", CKDATE, DATEPD, \"TYPE\", DISCOUNT, INVSEQ, ENTITY, BATCH, CKBATCH, CustID "
            "FROM AP WHERE (BAL <> 0) AND (NOT BAL IS NULL)");
    if (module == QLatin1String("AR"))
        return QStringLiteral(
            "INSERT INTO ARAGEHIST (PERIOD, ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", UNAPPLAMT, "
            "ENTITY, BATCH, OEDT) "
            "SELECT :Period, ID, REFERENCE, INVNO, \"DATE\", \"DESC\", BAL, AMT, \"TYPE\", UNAPPLAMT, ENTITY, BATCH, OEDT "
            "FROM AR WHERE (BAL <> 0) AND (NOT BAL IS NULL)");
    // An empty text doubles as the answer "no history for this ledger": the constructor hides the
    // check box on it and bbnOKClick skips the snapshot.
    return {};
}

} // namespace

// The module is taken in any case: "ap" gives module_ "AP" and sysField_ "APPERIOD", the Sys
// column read here and written by bbnOKClick.
TfrmUpdatePd::TfrmUpdatePd(const QString &module, int helpContext, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), module_(module.toUpper()),
      sysField_(module.toUpper() + QStringLiteral("PERIOD")), helpContext_(helpContext)
{
    setObjectName(QStringLiteral("frmUpdatePd"));
    setWindowTitle(ZarnFormat(LoadZarnResString(5157), {module_}));
    TdmSys &sys = ProgramSys();

    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto *group = new QGroupBox(QStringLiteral("Period"), this);
    auto *groupLayout = new QVBoxLayout(group);
    edPeriod = new QLineEdit(group);
    edPeriod->setObjectName(QStringLiteral("edPeriod"));
    edPeriod->setMaxLength(4);
    edPeriod->setAccessibleName(QStringLiteral("Period"));
    const QString current = sys.Sys()[sysField_].asString();
    edPeriod->setText(current);
    // The caption names the period in force when the dialog opens and does not follow what is
    // typed, because the history is filed under the period being left, not the new one.
    cbHistory = new QCheckBox(QStringLiteral("Create History for %1").arg(current), group);
    cbHistory->setObjectName(QStringLiteral("cbHistory"));
    // The general ledger keeps no aging history.
    cbHistory->setVisible(!snapshotInsert(module_).isEmpty());
    groupLayout->addWidget(edPeriod);
    groupLayout->addWidget(cbHistory);
    top->addWidget(group);

    const DialogButtons buttons = PickOkCancelHelp(this);
    bbnPick = buttons.pick;
    bbnOK = buttons.ok;
    bbnCancel = buttons.cancel;
    bbnHelp = buttons.help;
    top->addLayout(buttons.layout);

    connect(edPeriod, &QLineEdit::textChanged, this,
            [this](const QString &t) { bbnOK->setEnabled(!t.trimmed().isEmpty()); });
    // The text was set before textChanged was connected, so the button's first state has to be
    // worked out here.
    bbnOK->setEnabled(!current.trimmed().isEmpty());
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The filter uses bbnPick, so it goes on only once the buttons exist.
    edPeriod->installEventFilter(this);
    CenterFormOnScreen(this);
}

bool TfrmUpdatePd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edPeriod) {
        switch (event->type()) {
        case QEvent::FocusIn: bbnPick->setEnabled(true); break;
        case QEvent::FocusOut:
            // Going to Pick keeps Pick usable; the pick validates what it fills.
            if (QApplication::focusWidget() != bbnPick) {
                // Qt has already moved the focus when FocusOut arrives, so focusWidget() above
                // names the widget gaining it, or is null when none does; both a null and any
                // widget but Pick lead to the check.
                bbnPick->setEnabled(false);
                edPeriodExit();
            }
            break;
        // Returning true consumes the double-click, so the edit does not also select a word.
        case QEvent::MouseButtonDblClick: ui::runGuarded([this] { pick(); }); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Throws 6006 when PERIODS has no such row and 6120 when the period is closed; returning normally
// means it may be used. The flag is trimmed and upper-cased first, so "y " counts as closed.
void TfrmUpdatePd::checkPeriod(const QString &period) const
{
    const QVariant closed = ProgramSys().MainCon()->scalar(
        QStringLiteral("SELECT CLOSED FROM PERIODS WHERE PERIOD = :Period"), {{QStringLiteral("Period"), period}});
    if (!closed.isValid())
        throw EZarnException(6006, {153});
    if (closed.toString().trimmed().toUpper() == QLatin1String("Y"))
        throw EZarnException(6120);
}

// A blank period passes, so leaving the empty field raises no message; bbnOKClick tests for blank
// itself. Only EZarnException is turned into a message and false, other exceptions go on to the
// caller.
bool TfrmUpdatePd::edPeriodExit()
{
    const QString period = edPeriod->text().trimmed();
    if (period.isEmpty())
        return true;
    try {
        checkPeriod(period);
        return true;
    } catch (const EZarnException &e) {
        ui::showError(e);
        edPeriod->setFocus();
        edPeriod->selectAll();
        return false;
    }
}

// Open periods only are offered. The IS NULL test is needed because comparing a null CLOSED with
// 'Y' is never true in SQL and would drop those rows. Without a choice the edit keeps its text.
void TfrmUpdatePd::pick()
{
    QVariant chosen;
    if (PickRecordRes(ProgramSys().MainCon(),
                      QStringLiteral("SELECT P.PERIOD, P.START, P.\"END\" FROM PERIODS P "
                                     "WHERE ((UPPER(CLOSED) <> 'Y') OR (CLOSED IS NULL)) "),
                      QStringLiteral("Period"), QStringLiteral("PERIOD"), chosen, 0, {3054, 3055, 3056},
                      {QStringLiteral("PERIOD"), QStringLiteral("START"), QStringLiteral("END")}, {3054, 3055, 3056}))
        edPeriod->setText(chosen.toString().trimmed());
}

void TfrmUpdatePd::bbnOKClick()
{
    // Checked again here because Enter can press OK while the focus is still in the edit, with no
    // FocusOut to trigger the check.
    if (edPeriod->text().trimmed().isEmpty() || !edPeriodExit())
        return;
    TdmSys &sys = ProgramSys();
    db::Table &tblSys = sys.Sys();
    // Read before the post, after which the row holds the new period. With 0003 stored and 0004
    // typed, Sys ends at 0004 and the history is filed under 0003.
    const QString oldPeriod = tblSys[sysField_].asString();
    // 6034 after 5 seconds when another user holds the row: nothing changes.
    EditWithRetry(tblSys, 5);
    try {
        tblSys[sysField_].setAsString(edPeriod->text().trimmed());
        tblSys.post();
    } catch (...) {
        // Takes the row out of edit mode before the failure goes on, and the dialog stays open.
        tblSys.cancel();
        throw;
    }
    // The period change stands from here on, whatever the history does.
    if (!snapshotInsert(module_).isEmpty() && cbHistory->isChecked())
        takeSnapshot(oldPeriod);
    // Reached also when the snapshot was declined or failed with a reported error, so acceptance
    // tells that the period changed, not that history was written.
    accept();
}

// Copies the balances as they stand now under the old period's code. The caller has already
// checked that the module has a snapshot statement, so the table name built here is APAGEHIST or
// ARAGEHIST.
void TfrmUpdatePd::takeSnapshot(const QString &oldPeriod)
{
    const db::ConnectionPtr &con = ProgramSys().MainCon();
    const QString table = module_ + QStringLiteral("AGEHIST");
    const db::Params period{{QStringLiteral("Period"), oldPeriod}};
    try {
        const bool exists = con->scalar(QStringLiteral("SELECT PERIOD FROM %1 WHERE PERIOD = :Period").arg(table),
                                        period)
                                .isValid();
        // Any answer but No replaces the snapshot.
        if (exists && ui::showMessage(ui::MessageKind::Confirm, 5158, ZarnFormat(LoadZarnResString(5158), {oldPeriod}),
                                      ui::Button::Yes | ui::Button::No) == ui::Button::No)
            return;
        // The old snapshot goes only when the new one is written.
        db::Transaction unit(*con);
        // Deleting first keeps a repeated run from doubling the period's rows; it matches nothing
        // on a first run.
        con->execute(QStringLiteral("DELETE FROM %1 WHERE PERIOD = :Period").arg(table), period);
        if (beforeHistoryInsert)
            beforeHistoryInsert();
        con->execute(snapshotInsert(module_), period);
        unit.commit();
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const std::exception &e) {
        QString cause = QString::fromUtf8(e.what());
        if (const auto *z = dynamic_cast<const EZarnException *>(&e))
            cause = z->message();
        else if (const auto *d = dynamic_cast<const db::DbError *>(&e))
            cause = d->message();
        // Shown rather than rethrown, since the new period is already posted and the caller must
        // still close the dialog.
        ui::showError(EZarnException(6180, {}, {cause}));
        return;
    }
    ui::showMessage(ui::MessageKind::Info, 5159, ZarnFormat(LoadZarnResString(5159), {oldPeriod}));
}

// True once the dialog was accepted, false when it was cancelled.
bool UpdateModulePeriod(const QString &module, int helpContext)
{
    TfrmUpdatePd dlg(module, helpContext);
    return ui::prompter().runModal(dlg) == QDialog::Accepted;
}

void InstallModulePeriodRoutine()
{
    RegisterShellRoutine(QStringLiteral("UpdateModulePeriod"), std::function<bool(QString, int)>([](QString module, int help) {
                             return UpdateModulePeriod(module, help);
                         }));
}

} // namespace zarn::ledgers
