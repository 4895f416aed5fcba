/*
 * Drives the General Ledger main window: its constructor binds menu names to conditions and
 * handlers, most of which hand the work to registered shell routines or ledger functions. Two
 * cached flags, whether batches exist and whether their journal is printed, decide the print and
 * post commands. RefreshBatchState re-reads them on window activation, when the entry menu opens
 * and after printing, editing or posting.
 */
#include "zarn/gl/GLMain.h"

#include "zarn/base/ReportLibrary.h"
#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/UpdatePd.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Posting.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QMenu>

namespace zarn::gl {

namespace {

const ModuleMenuMap &glMap()
{
    // The map is returned by reference, so the empty fallback has to be static to outlive the
    // call.
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("GL"));
    return map ? *map : none;
}

constexpr int kUpdatePeriodHelp = 38;

} // namespace

const char *const kUnpostedBatchesWarning =
    "There are still one or more unposted Batches.\rAre you sure you want to change Periods?";

void InstallGLReportProvider()
{
    InstallReportLibraryProvider();
}

bool PostGLJournals(const QString &batch, const QString &userName, const QString &connectPath)
{
    return CallPostingBatch(QStringLiteral("GLJournalPosting"), batch, userName, connectPath);
}

TfrmGLMain::TfrmGLMain(QWidget *parent) : TModuleMainWindow(glMap(), QStringLiteral("General Ledger"), parent)
{
    setObjectName(QStringLiteral("frmGLMain"));
    const ModuleUser &user = CurrentModuleUser();
    FUserName = user.userName;
    // A null access level becomes the character '0', so later checks have a real character to
    // compare.
    FAccessLevel = user.accessLevel.isNull() ? QLatin1Char('0') : user.accessLevel;
    FUserEntity = user.entity;
    FDisplayName = user.displayName;

    setCondition(QStringLiteral("mnuEntGenJournal"), [this] { return anyBatch_; });
    setCondition(QStringLiteral("mnuEntPost"), [this] { return journalPrinted_; });
    // Country code 1 looks for ShowGSTReturnAU; other codes, including the 0 used while the system
    // is not open, look for ShowGSTReturn. The handler below picks between the same two names, so
    // change both together.
    setCondition(QStringLiteral("mniGSTReturn"), [] {
        TdmSys *dm = dmSys();
        const int code = dm && dm->SysOpen() ? dm->CountryCode() : 0;
        return ShellRoutineRegistered(code == 1 ? QStringLiteral("ShowGSTReturnAU") : QStringLiteral("ShowGSTReturn"));
    });
    setHandler(QStringLiteral("mnuEntGenJournal"), [this] {
        CallShellRoutine<bool, QString>(QStringLiteral("PrintGeneralJournal"), QString());
        RefreshBatchState();
    });
    setHandler(QStringLiteral("mnuPostSelective"), [this] { PostSelective(); });
    setHandler(QStringLiteral("mnuGenUpdateGLPeriod"), [this] { UpdateGLPeriod(); });
    setHandler(QStringLiteral("mniGSTReturn"), [] {
        TdmSys *dm = dmSys();
        CallShellRoutine<void>(dm && dm->CountryCode() == 1 ? QStringLiteral("ShowGSTReturnAU")
                                                             : QStringLiteral("ShowGSTReturn"));
    });
    setHandler(QStringLiteral("mnuEntEdit"), [this] {
        CallShellRoutine<void>(QStringLiteral("EditGLBatch"));
        RefreshBatchState();
    });
    if (QMenu *entry = menu(QStringLiteral("mnuEnt")))
        connect(entry, &QMenu::aboutToShow, this, &TfrmGLMain::RefreshBatchState);
    RefreshBatchState();
}

TfrmGLMain::~TfrmGLMain()
{
    // Done here, while this class's members still exist; by the time the base destructor runs they
    // are gone.
    DestroyChildren();
}

TfrmGLMain *TfrmGLMain::Instance()
{
    return qobject_cast<TfrmGLMain *>(TModuleMainWindow::Current());
}

void TfrmGLMain::RefreshBatchState()
{
    // Both start false, so without an open system the print and post conditions answer false
    // rather than keep old values.
    bool any = false, printed = false;
    TdmSys *dm = dmSys();
    if (dm && dm->SysOpen())
        ui::runGuarded([&] { ledgers::CheckBatchesOfType(QStringLiteral("GL"), any, printed); });
    anyBatch_ = any;
    journalPrinted_ = printed;
    RefreshCommands();
}

void TfrmGLMain::PostSelective()
{
    {
        // The inner block releases the guard before the batch state is read again.
        const PostingGuard guard(*this);
        TdmSys *dm = dmSys();
        PostGLJournals(QString(), FUserName, dm && dm->MainCon() ? dm->MainCon()->path() : QString());
    }
    RefreshBatchState();
}

void TfrmGLMain::UpdateGLPeriod()
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    // IP and PC batches count as well as GL ones. With 0 waiting no question is asked; with 3, any
    // answer but Yes leaves the period unchanged.
    const int waiting =
        dm->MainCon()
            ->scalar(QStringLiteral("SELECT Count(Batch) Batches FROM BatchTTL WHERE BatchType IN ('GL', 'IP', 'PC');"))
            .toInt();
    if (waiting > 0 &&
        ui::prompter().message(ui::MessageKind::Warning, -1, QLatin1String(kUnpostedBatchesWarning),
                               ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    if (ledgers::UpdateModulePeriod(QStringLiteral("GL"), kUpdatePeriodHelp))
        RefreshStatus();
}

bool TfrmGLMain::event(QEvent *e)
{
    // The base class handles the event first, and its result is returned unchanged by the refresh.
    const bool handled = TModuleMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        RefreshBatchState();
    return handled;
}

} // namespace zarn::gl
