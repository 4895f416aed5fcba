/*
 * Turns the state of the payables batches and cheques into enabled or disabled menu commands, and
 * runs the postings that change that state. The constructor registers conditions that read a
 * shared set of flags; RefreshBatchState fills those flags from the database and then has the
 * commands decided again. Menu opening, window activation, postings and the period update lead
 * back to it, so a new condition needs its flag set there.
 */
#include "zarn/ap/APMain.h"

#include "zarn/base/ReportLibrary.h"
#include "zarn/ap/ChkChk.h"
#include "zarn/ledgers/BatchState.h"
#include "zarn/ledgers/PostingClient.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

namespace zarn::ap {

namespace {

const ModuleMenuMap &apMap()
{
    // Static because the function returns a reference, which would dangle if it named an ordinary
    // local.
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("AP"));
    return map ? *map : none;
}

// Common rights (module QX): posting memos before their journal, posting
// cheques before theirs.
constexpr int kRightPostMemos = 29;
constexpr int kRightPostCheques = 30;
constexpr int kPeriodHelp = 23;

const QString kBatchesPending =
    QStringLiteral("There are still one or more unposted Batches.\rAre you sure you want to change Periods?");

const char *const kOutputs[] = {"mniPrinter", "mniPDF", "mniExcel", "mniEmail"};

} // namespace

void InstallAPReportProvider()
{
    InstallReportLibraryProvider();
}

TfrmAPMain::TfrmAPMain(QWidget *parent) : TModuleMainWindow(apMap(), QStringLiteral("Accounts Payable"), parent)
{
    setObjectName(QStringLiteral("frmAPMain"));
    const ModuleUser &user = CurrentModuleUser();
    FUserName = user.userName;
    AccessLevel = IsAccessLevel(user.accessLevel) ? user.accessLevel : QLatin1Char('0');
    UserEntity = user.entity;
    UserDisplayName = user.displayName;

    // The conditions capture this and read the flags when they are evaluated, so they follow later
    // refreshes without being registered again.
    setCondition(QStringLiteral("mnuInvBatchJournal"), [this] { return apBatch_; });
    setCondition(QStringLiteral("mnuInvPostBatch"), [this] { return apBatch_; });
    setCondition(QStringLiteral("mnuChkCashReq"), [this] { return prepared_; });
    setCondition(QStringLiteral("mnuChkChkPrt"), [this] { return prepared_; });
    setCondition(QStringLiteral("mnuChkChkReprt"), [this] { return prepared_ && preparedPrinted_; });
    setCondition(QStringLiteral("mnuChkVoid"), [this] { return prepared_ && preparedPrinted_; });
    setCondition(QStringLiteral("mniChequeJournalPrep"), [this] { return preparedPrinted_; });
    setCondition(QStringLiteral("mniChequeJournalManual"), [this] { return manual_; });
    // Right 30 replaces the printed journal but not the printed cheques: with preparedPrinted_
    // true and preparedJournal_ false the command is on only for a user with the right; with
    // preparedPrinted_ false it is off for everyone.
    setCondition(QStringLiteral("mniChequePostPrep"), [this] { return preparedPrinted_ && (preparedJournal_ || right30_); });
    setCondition(QStringLiteral("mniChequePostManual"), [this] { return manualJournaled_ || (manual_ && right30_); });
    setCondition(QStringLiteral("mnuChkCRDRPost"), [this] { return memoPrinted_ || right29_; });

    // Every posting call is guarded: a close under a running call would
    // destroy the owner of the library's window.
    setHandler(QStringLiteral("mnuInvPostBatch"), [this] { post([] { ledgers::PostAPInvoices(); }); });
    setHandler(QStringLiteral("mniChequePostPrep"), [this] { post([] { ledgers::PostPreparedCheques(); }); });
    setHandler(QStringLiteral("mniChequePostManual"), [this] { post([] { ledgers::PostManualCheques(); }); });
    setHandler(QStringLiteral("mnuChkCRDRPost"), [this] { post([] { ledgers::PostAPDrCrMemos(); }); });
    setHandler(QStringLiteral("mnuGenAPPerUpd"), [this] { updateAPPeriod(); });

    for (const char *name : {"mnuInv", "mnuChk"})
        if (QMenu *m = menu(QLatin1String(name)))
            connect(m, &QMenu::aboutToShow, this, &TfrmAPMain::RefreshBatchState);
    // The hidden Output choices behave as one radio group.
    for (const char *name : kOutputs)
        if (QAction *a = action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, [this, a] {
                // Setting every item, the clicked one included, keeps it checked when the user
                // picks it a second time. setChecked does not emit triggered, so the loop does not
                // start itself again.
                for (const char *other : kOutputs)
                    if (QAction *o = action(QLatin1String(other)))
                        o->setChecked(o == a);
            });
    RefreshBatchState();
}

TfrmAPMain::~TfrmAPMain()
{
    // Must happen here: once this body ends, FUserName and the other members are destroyed, and a
    // child deleted later by the base class could no longer read them.
    DestroyChildren();
}

TfrmAPMain *TfrmAPMain::Instance()
{
    return qobject_cast<TfrmAPMain *>(TModuleMainWindow::Current());
}

void TfrmAPMain::RefreshBatchState()
{
    TdmSys *dm = dmSys();
    bool unusedPrinted = false;
    // Cleared first, so that without a connection the commands go off rather than keeping an old
    // answer.
    apBatch_ = memoPrinted_ = right29_ = right30_ = false;
    ChequeStatus cheques;
    if (dm && dm->MainCon()) {
        ui::runGuarded([&] {
            ledgers::CheckBatchesOfType(QStringLiteral("AP"), apBatch_, unusedPrinted);
            cheques = GetChequeStatus(*dm->MainCon());
            if (dm->SysOpen()) {
                // Without the refresh, APMEMOPRN would be the value from the last read of the row.
                dm->Sys().refresh();
                memoPrinted_ = dm->Sys()[QStringLiteral("APMEMOPRN")].asBoolean();
            }
        });
        if (!FUserName.isEmpty()) {
            right29_ = CheckRights(FUserName, kRightPostMemos);
            right30_ = CheckRights(FUserName, kRightPostCheques);
        }
    }
    voided_ = cheques.voided;
    manual_ = cheques.manual;
    prepared_ = cheques.prepared;
    manualJournaled_ = cheques.manualJournaled;
    preparedPrinted_ = cheques.preparedPrinted;
    preparedJournal_ = cheques.preparedJournal;
    RefreshCommands();
}

bool TfrmAPMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        RefreshBatchState();
    return TModuleMainWindow::event(event);
}

void TfrmAPMain::post(const std::function<void()> &call)
{
    {
        // The inner block ends the guard before RefreshBatchState runs, so the commands are
        // decided with the posting over.
        const PostingGuard guard(*this);
        ui::runGuarded(call);
    }
    RefreshBatchState();
}

void TfrmAPMain::updateAPPeriod()
{
    TdmSys *dm = dmSys();
    if (!dm || !dm->MainCon())
        return;
    // Three batch types raise the question, not only 'AP', so apBatch_ cannot stand in for this
    // count.
    const int pending =
        dm->MainCon()
            ->scalar(QStringLiteral("SELECT Count(Batch) Batches FROM BatchTTL WHERE BatchType IN ('AP', 'CK', 'MC')"))
            .toInt();
    if (pending > 0 &&
        ui::showMessage(ui::MessageKind::Warning, -1, kBatchesPending, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    CallShellRoutine<bool, QString, int>(QStringLiteral("UpdateModulePeriod"), QStringLiteral("AP"), kPeriodHelp);
    RefreshStatus();
    RefreshBatchState();
}

} // namespace zarn::ap
