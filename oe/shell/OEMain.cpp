/*
 * Sets up the Order Entry main window and ties its menu items to the routines they run. The base
 * window gets the OE menu map, the constructor then sets ticks and a condition from the current
 * user's rights, and setHandlers() hooks up the items that need arguments or the user's name.
 * Printing, purging and the editor are called by name through CallShellRoutine, while posting goes
 * straight to the PostOEInvoices functions under a guard.
 */
#include "zarn/oe/OEMain.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ReportLibrary.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/oe/OEPosting.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zarn::oe {

namespace {

// The empty static map keeps the returned reference valid when no OE map is found.
const ModuleMenuMap &oeMap()
{
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("OE"));
    return map ? *map : none;
}

// Common rights (module QX) that set the System switches.
constexpr int kRightTrueCost = 4;
constexpr int kRightMarkupPricing = 51;

} // namespace

void InstallOEReportProvider()
{
    InstallReportLibraryProvider();
}

TfrmOEMain::TfrmOEMain(QWidget *parent)
    : TDocumentMainWindow(oeMap(), QStringLiteral("Order Entry"), parent)
{
    setObjectName(QStringLiteral("frmOEMain"));
    const ModuleUser &user = CurrentModuleUser();
    FUserName = user.userName;
    FAccessLevel = user.accessLevel;
    FUserEntity = user.entity;
    FDisplayName = user.displayName;

    action(QStringLiteral("mnuTrueCost"))->setChecked(CheckRights(FUserName, kRightTrueCost));
    // This replaces the tick the menu map gives. Right 51 works in reverse: a user who has it
    // starts with mnuUseMargins unticked.
    action(QStringLiteral("mnuUseMargins"))->setChecked(!CheckRights(FUserName, kRightMarkupPricing));
    setCondition(QStringLiteral("mnuUseMargins"),
                 [this] { return FAccessLevel == QLatin1Char('9') && MarginsEnabled(); });
    setHandlers();
    orders::SetProgramMainWindow(this);
}

TfrmOEMain::~TfrmOEMain()
{
    // The editor reaches this window while it is destroyed: it goes first.
    DestroyChildren();
    // Another window may have registered itself since, and its pointer must stay.
    if (orders::ProgramMainWindow() == this)
        orders::SetProgramMainWindow(nullptr);
}

// Item names are those of the OE menu map, odd spellings included, so a rename has to be made in
// both places.
void TfrmOEMain::setHandlers()
{
    setHandler(QStringLiteral("mnuSalEnt"), [] { CallShellRoutine<void>(QStringLiteral("OpenInvoiceEditor")); });
    // The last argument is the document type, 5 for credits and 4 for quotes, as in the selective
    // list below.
    setHandler(QStringLiteral("Credits1"), [this] { printAll(17, 4, 5); });
    setHandler(QStringLiteral("mnuSalPrtQte"), [this] { printAll(11, 4, 4); });
    setHandler(QStringLiteral("mnuSalPrtRmt"), [this] { printAll(377, 5, 1); });
    setHandler(QStringLiteral("mnuSalPrtInv"), [] { CallShellRoutine<bool, int>(QStringLiteral("PrintAllDocuments"), 1); });
    const std::pair<const char *, int> selective[] = {
        {"mniPrintSelCredits", 5}, {"mniPrintSelInvoices", 1}, {"mniPrintSelQuotes", 4}};
    // docType is captured by value, as the handlers outlive this array.
    for (const auto &[name, docType] : selective)
        setHandler(QLatin1String(name), [docType] {
            CallShellRoutine<bool, int>(QStringLiteral("PrintSelectiveDocuments"), docType);
        });
    setHandler(QStringLiteral("mniSalePurgeNormal"), [] { CallShellRoutine<void, bool>(QStringLiteral("ShowOEPurge"), false); });
    setHandler(QStringLiteral("mniSalePurgeStock"), [] { CallShellRoutine<void, bool>(QStringLiteral("ShowOEPurge"), true); });
    setHandler(QStringLiteral("mniRepJobCostDetail"),
               [] { CallShellRoutine<bool, bool>(QStringLiteral("ShowJobCostReport"), true); });
    setHandler(QStringLiteral("mniRepJobCost"),
               [] { CallShellRoutine<bool, bool>(QStringLiteral("ShowJobCostReport"), false); });

    setHandler(QStringLiteral("All1"), [this] { post(&PostOEInvoicesAll); });
    setHandler(QStringLiteral("mniSalesPostAllByUser"), [this] { post(&PostOEInvoicesByUser); });
    setHandler(QStringLiteral("mniSalesPostAllByDepartment"), [this] { post(&PostOEInvoicesByDepartment); });
    setHandler(QStringLiteral("mnuAttemptPOst"), [this] { post(&PostOEInvoicesPostable); });
    setHandler(QStringLiteral("mnuSelectPost"), [this] { post(&PostOEInvoicesSelective); });
}

// kindMessage is the number of a message that goes into question 17000; kind and docType go on to
// the print routine. Answering no prints nothing.
void TfrmOEMain::printAll(int kindMessage, int kind, int docType)
{
    if (!ui::confirm(17000, FormatZarnMessage(17000, QList<int>{kindMessage}, QVariantList{})))
        return;
    CallShellRoutine<int, QWidget *, int, int, int, int>(QStringLiteral("PrintSeveralDocumentsFromType"), this, kind, 0, 0,
                                                          docType);
}

void TfrmOEMain::post(bool (*routine)(const QString &, const QString &, bool))
{
    // Named so that it lives until the routine has returned; an unnamed guard would end at once.
    const PostingGuard guard(*this);
    TdmSys *dm = dmSys();
    // With no data module or no connection the path passed on is empty.
    routine(FUserName, dm && dm->MainCon() ? dm->MainCon()->path() : QString(), false);
}

} // namespace zarn::oe
