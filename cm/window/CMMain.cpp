/*
 * Builds the contact program's main window on top of the shared document window. The constructor
 * copies the logged-on user, sets two menu checks from that user's rights, wires the card and
 * layer commands, and publishes the window through g_main and orders::SetProgramMainWindow. Both
 * card commands go through openCard, which brings a tracked card forward or has a new one made.
 * The destructor takes the child windows down first and then withdraws the window from the orders
 * side.
 */
#include "zarn/cm/CMMain.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ReportLibrary.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace zarn::cm {

namespace {

const ModuleMenuMap &cmMap()
{
    // Static because a reference to it is handed out: with no "CM" map registered, the constructor
    // still gets a valid, empty map.
    static const ModuleMenuMap none;
    const ModuleMenuMap *map = FindMenuMap(QStringLiteral("CM"));
    return map ? *map : none;
}

CardOpener &cardOpener()
{
    // Built on first use, so an opener may be set before any window exists.
    static CardOpener opener;
    return opener;
}

// Turns null by itself once the window is destroyed, so CMMain() never returns a dangling pointer
// and the destructor need not clear it.
QPointer<TfrmCMMain> g_main;

// Common rights (module QX) that set the System flags.
constexpr int kRightTrueCost = 4;
constexpr int kRightMarkupPricing = 51;

} // namespace

void InstallCMReportProvider()
{
    InstallReportLibraryProvider();
}

void SetCardOpener(CardOpener opener)
{
    cardOpener() = std::move(opener);
}

TfrmCMMain *CMMain()
{
    return g_main.data();
}

TfrmCMMain::TfrmCMMain(QWidget *parent)
    : TDocumentMainWindow(cmMap(), QStringLiteral("Contact Manager"), parent)
{
    setObjectName(QStringLiteral("frmCMMain"));
    const ModuleUser &user = CurrentModuleUser();
    FUserName = user.userName;
    // A user without a level counts as '0', which fails the mnuUseMargins condition below; of the
    // digits only '9' passes it.
    FAccessLevel = user.accessLevel.isNull() ? QLatin1Char('0') : user.accessLevel;
    Entity = user.entity;
    FDisplayName = user.displayName;

    action(QStringLiteral("mnuTrueCost"))->setChecked(CheckRights(FUserName, kRightTrueCost));
    // The right works in reverse here: holding it leaves the item unchecked.
    action(QStringLiteral("mnuUseMargins"))->setChecked(!CheckRights(FUserName, kRightMarkupPricing));
    setCondition(QStringLiteral("mnuUseMargins"), [this] { return FAccessLevel.digitValue() > 8 && MarginsEnabled(); });
    // Looks at both sources each time it is asked, so an opener set after the window was built
    // counts too.
    const auto cardsReady = [] { return bool(cardOpener()) || ShellRoutineRegistered(kOpenCardRoutine); };
    setCondition(QStringLiteral("smnuCustomers"), cardsReady);
    setCondition(QStringLiteral("smnuProspects"), cardsReady);
    setHandler(QStringLiteral("smnuCustomers"), [this] { OpenCustomerCard(); });
    setHandler(QStringLiteral("smnuProspects"), [this] { OpenProspectCard(); });
    const std::pair<const char *, int> layers[] = {
        {"mnuRptLayersVend", 0}, {"mnuRptLayersStd", 1}, {"nmuRptLayersNo", 2}, {"mnuLayersSC", 3}};
    // The mode is captured by copy because the handlers outlive this loop.
    for (const auto &[name, mode] : layers)
        setHandler(QLatin1String(name), [mode] { CallShellRoutine<void, int>(QStringLiteral("ExecuteLayersWorkOrder"), mode); });
    // "Sample Information" has no menu item of its own: its button runs the
    // dialog and is never turned off.
    // Kept narrow: its hint names it.
    auto *sampleInfo = new QAction(QStringLiteral("?"), this);
    sampleInfo->setObjectName(QStringLiteral("sbsSampleInfo"));
    sampleInfo->setToolTip(QStringLiteral("Sample Information"));
    toolbar()->addAction(sampleInfo);
    if (QWidget *shown = toolbar()->widgetForAction(sampleInfo))
        shown->setAccessibleName(QStringLiteral("Sample Information"));
    connect(sampleInfo, &QAction::triggered, this, [] { CallShellRoutine<void>(QStringLiteral("ShowSampleInfo")); });
    g_main = this;
    orders::SetProgramMainWindow(this);
}

TfrmCMMain::~TfrmCMMain()
{
    // The single windows go while the whole main window still stands: their
    // going re-decides the commands.
    DestroyChildren();
    for (const QString &kind : {kCustomerCard, kProspectCard, kEditorKind, QStringLiteral("EditGroups"),
                                QStringLiteral("QuickCalc"), QStringLiteral("SkivraImport")})
        delete trackedWindow(kind);
    // A newer window may have registered itself meanwhile; its registration must stay.
    if (orders::ProgramMainWindow() == this)
        orders::SetProgramMainWindow(nullptr);
}

QWidget *TfrmCMMain::CustomerCard() const
{
    return trackedWindow(kCustomerCard);
}

QWidget *TfrmCMMain::ProspectCard() const
{
    return trackedWindow(kProspectCard);
}

void TfrmCMMain::OpenCustomerCard()
{
    openCard(true);
}

void TfrmCMMain::OpenProspectCard()
{
    openCard(false);
}

void TfrmCMMain::openCard(bool isCustomer)
{
    const QString kind = isCustomer ? kCustomerCard : kProspectCard;
    if (QWidget *open = trackedWindow(kind)) {
        open->activateWindow();
        return;
    }
    // An opener that was set wins over the shell routine; with neither, or when the maker returns
    // null, nothing opens.
    QWidget *card = cardOpener() ? cardOpener()(this, isCustomer)
                                 : ShellRoutineRegistered(kOpenCardRoutine)
                                     ? CallShellRoutine<QWidget *, QWidget *, bool>(kOpenCardRoutine, this, isCustomer)
                                     : nullptr;
    if (!card)
        return;
    card->setProperty("Tag", isCustomer ? 1 : 2);
    QMdiSubWindow *child = mdiArea()->addSubWindow(card);
    // Closing must delete the window together with its card; otherwise it would only be hidden and
    // live on.
    child->setAttribute(Qt::WA_DeleteOnClose);
    trackWindow(kind, child);
    child->show();
}

void TfrmCMMain::EditorCreated(QWidget *editor)
{
    TDocumentMainWindow::EditorCreated(editor);
    emit editorOpenChanged(true);
    // Tied to the editor's destruction, not to its hiding; with this as context, the connection
    // ends with the main window.
    connect(editor, &QObject::destroyed, this, [this] { emit editorOpenChanged(false); });
}

} // namespace zarn::cm
