/*
 * Runs the Accounts Receivable main window, where the state of the batches decides which journal
 * and posting commands are on. RefreshBatchState reads that state and the user's rights into
 * flags, and the conditions set in the constructor turn the flags into enabled or disabled
 * commands. The handlers call posting functions or routines registered by name with the shell, and
 * those for posting, journals, payment batches and refunds read the state again afterwards. The
 * period update asks about waiting batches first and offers the balance recompute only if the
 * period really changed.
 */
#include "zarn/ar/ARMain.h"

#include "zarn/base/ReportLibrary.h"
#include "zarn/ledgers/BatchState.h"
#include "zarn/ledgers/PostingClient.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QScopeGuard>

namespace zarn::ar {

namespace {

const ModuleMenuMap &arMap()
{
    // Stands in when no AR map is registered. It is static because the function returns a
    // reference that must outlive the call.
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("AR"));
    return map ? *map : none;
}

// Common rights (module QX): posting unprinted payment batches, posting
// memos before their journal.
constexpr int kRightPostUnprintedPayments = 32;
constexpr int kRightPostMemos = 33;
constexpr int kRecalculateAging = 10000;

const QString kPaymentsPending = QStringLiteral(
    "There are still one or more unposted Payment Batches. These can only be posted in the Period in which they were "
    "made.\r\rAre you really sure you want to change Periods?");
const QString kBatchesPending =
    QStringLiteral("There are still one or more unposted Batches.\r\rAre you sure you want to change Periods?");

// The journal commands: item, routine and run. A journal's mark decides
// who may post, so the batch state is read again after each.
struct TJournalCommand {
    const char *item, *routine;
};
constexpr TJournalCommand kJournalItems[] = {{"mnuInvPrintBatchJournal", "PrintARInvoiceBatchJournal"},
                                             {"mnuPayPrtBatchJournal", "PrintARPaymentBatchJournal"},
                                             {"mnuPayCRDRJournal", "PrintARMemoJournal"},
                                             {"PrintRefundBatchJournal1", "PrintRefundBatchJournal"}};

// The types go straight into the SQL, so they must come as a quoted list such as 'AR', 'RE' and
// only from constants in the code.
int countBatches(db::Connection &con, const QString &types)
{
    return con.scalar(QStringLiteral("SELECT Count(Batch) Batches FROM BatchTTL WHERE BatchType IN (%1)").arg(types)).toInt();
}

} // namespace

void InstallARReportProvider()
{
    InstallReportLibraryProvider();
}

TfrmARMain::TfrmARMain(QWidget *parent) : TModuleMainWindow(arMap(), QStringLiteral("Accounts Receivable"), parent)
{
    setObjectName(QStringLiteral("frmARMain"));
    const ModuleUser &user = CurrentModuleUser();
    FUserName = user.userName;
    // A level that is not a recognised one falls back to '0'.
    AccessLevel = IsAccessLevel(user.accessLevel) ? user.accessLevel : QLatin1Char('0');
    UserEntity = user.entity;
    UserDisplayName = user.displayName;

    // Each condition reads the flag at the moment it is asked, so a changed flag shows only once
    // the commands are decided again.
    setCondition(QStringLiteral("mnuInvPrintBatchJournal"), [this] { return arBatch_; });
    setCondition(QStringLiteral("mnuInvPostBatches"), [this] { return arPrinted_; });
    setCondition(QStringLiteral("mnuPayPrtBatchJournal"), [this] { return paBatch_; });
    // The right replaces the printed journal but not the batch: with right 32 and no PA batch,
    // posting stays off.
    setCondition(QStringLiteral("mnuPayPostPayments"), [this] { return paBatch_ && (paPrinted_ || right32_); });
    setCondition(QStringLiteral("mnuPayCRDRPost"), [this] { return memoPrinted_ || right33_; });
    setHandlers();
    for (const char *name : {"mnuInv", "mnuPay"})
        if (QMenu *m = menu(QLatin1String(name)))
            connect(m, &QMenu::aboutToShow, this, &TfrmARMain::RefreshBatchState);
    // The hidden Output choices behave as one radio group.
    for (const char *name : {"mniPrinter", "mniPdf", "mniExcel", "mniEmail"})
        if (QAction *a = action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, [a] { a->setChecked(true); });
    // Sets the commands before the first menu opens or the window is activated.
    RefreshBatchState();
}

TfrmARMain::~TfrmARMain()
{
    // Called while the flags that the conditions and handlers read through this window still
    // exist.
    DestroyChildren();
}

void TfrmARMain::setHandlers()
{
    setHandler(QStringLiteral("mnuPostSelective"), [this] { post([] { ledgers::PostARInvoices(); }); });
    setHandler(QStringLiteral("mnuPostAll"), [this] { post([] { ledgers::PostAllARInvoices(); }); });
    setHandler(QStringLiteral("mnuPayPostPayments"), [this] { post([] { ledgers::PostARPayments(); }); });
    setHandler(QStringLiteral("mnuPayCRDRPost"), [this] { post([] { ledgers::PostARDrCrMemos(); }); });
    setHandler(QStringLiteral("PostRefunds1"), [this] { post([] { ledgers::PostARRefunds(); }); });
    setHandler(QStringLiteral("mnuPayPayBatch"), [this] { enterPaymentBatches(); });
    setHandler(QStringLiteral("mnuGenARPeriod"), [this] { updateARPeriod(); });
    for (const TJournalCommand &j : kJournalItems) {
        const QString routine = QLatin1String(j.routine);
        setHandler(QLatin1String(j.item), [this, routine] {
            // The guard reads the state again even when the routine leaves by an exception.
            const auto again = qScopeGuard([this] { RefreshBatchState(); });
            CallShellRoutine<void>(routine);
        });
    }
    setHandler(QStringLiteral("mnuIssueRefunds"), [this] {
        const auto again = qScopeGuard([this] { RefreshBatchState(); });
        CallShellRoutine<void>(QStringLiteral("ShowRefundBatch"));
    });
}

void TfrmARMain::RefreshBatchState()
{
    TdmSys *dm = dmSys();
    // Everything starts as off, so without a database the commands that depend on these flags stay
    // disabled and no old state is kept.
    arBatch_ = arPrinted_ = paBatch_ = paPrinted_ = memoPrinted_ = right32_ = right33_ = false;
    if (dm && dm->MainCon()) {
        ui::runGuarded([&] {
            ledgers::CheckBatchesOfType(QStringLiteral("AR"), arBatch_, arPrinted_);
            ledgers::CheckBatchesOfType(QStringLiteral("PA"), paBatch_, paPrinted_);
            if (dm->SysOpen()) {
                // The printed mark can be changed in the table by other code, such as the
                // write-off's batch, so the row is read again before use.
                dm->Sys().refresh();
                memoPrinted_ = dm->Sys()[QStringLiteral("ARMEMOPRN")].asBoolean();
            }
        });
        right32_ = CheckRights(FUserName, kRightPostUnprintedPayments);
        right33_ = CheckRights(FUserName, kRightPostMemos);
    }
    RefreshCommands();
}

bool TfrmARMain::event(QEvent *event)
{
    // Batches may have changed while another window was active.
    if (event->type() == QEvent::WindowActivate)
        RefreshBatchState();
    return TModuleMainWindow::event(event);
}

void TfrmARMain::post(const std::function<void()> &call)
{
    {
        // The inner block ends the guard before the state is read again.
        const PostingGuard guard(*this);
        ui::runGuarded(call);
    }
    RefreshBatchState();
}

void TfrmARMain::enterPaymentBatches()
{
    CallShellRoutine<void>(QStringLiteral("EnterPaymentBatches"));
    RefreshBatchState();
}

void TfrmARMain::updateARPeriod()
{
    TdmSys *dm = dmSys();
    if (!dm || !dm->MainCon())
        return;
    db::Connection &con = *dm->MainCon();
    dm->Sys().refresh();
    // Kept for the comparison below; the refresh just before makes sure it is the stored period
    // and not an old copy.
    const QString before = dm->Sys()[QStringLiteral("ARPERIOD")].asString();
    const auto agreed = [](const QString &text) {
        return ui::showMessage(ui::MessageKind::Warning, -1, text, ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
    };
    // The question appears only if such batches exist, and a No ends the update. Payment batches
    // come first, then invoice and refund batches, so with both waiting two answers of Yes are
    // needed.
    if (countBatches(con, QStringLiteral("'PA'")) > 0 && !agreed(kPaymentsPending))
        return;
    if (countBatches(con, QStringLiteral("'AR', 'RE'")) > 0 && !agreed(kBatchesPending))
        return;
    // The returned bool is not used; the stored period, read again below, shows whether anything
    // changed.
    CallShellRoutine<bool, QString, int>(QStringLiteral("UpdateModulePeriod"), QStringLiteral("AR"), 9);
    repaint();
    dm->Sys().refresh();
    if (dm->Sys()[QStringLiteral("ARPERIOD")].asString() == before)
        return;
    if (ui::confirm(kRecalculateAging, LoadZarnResString(kRecalculateAging)))
        CallShellRoutine<void>(QStringLiteral("UpdateCustomerARBalancesAuto"));
    RefreshStatus();
    RefreshBatchState();
}

} // namespace zarn::ar
