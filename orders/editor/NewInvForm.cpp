/*
 * Runs the invoice editor window: a tab widget with an Edit page for picking a customer and
 * document, and further pages that work on the document opened from it. A page change goes through
 * one protocol: the current page is left first, which may store data or refuse by throwing, and
 * then the target is shown and entered. Leaving the Edit page is what opens the selected document,
 * by reopening the data module's datasets in order. The flags changing_, retabbing_ and
 * shownIndex_ tell a requested change from one the code makes itself, and docOpen_ and
 * docReadOnly_ decide which commands and tabs are available. Closing stores pending edits page by
 * page and can still be refused. The last routine registers a factory that builds the editor and
 * shows it.
 */
#include "zarn/orders/NewInvForm.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/orders/DocTree.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvValidate.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/orders/NewInvCriticalPathPage.h"
#include "zarn/orders/NewInvCutsPage.h"
#include "zarn/orders/NewInvDetailsPage.h"
#include "zarn/orders/NewInvHeaderPage.h"
#include "zarn/orders/NewInvNotesPage.h"
#include "zarn/orders/QuotePrint.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

const QString kCaption = QStringLiteral("Invoices / Orders / Quotes / Credits");

// Rights of the common rights the editor asks.
constexpr int kRightChangeDate = 41;
constexpr int kRightCommission = 53;
constexpr int kRightCosts = 3;
constexpr int kRightOnAccount = 77;
constexpr int kRightProcessPO = 12;

// Reads the flag from the system record at each call, so nothing is cached here; the results kept
// in shows_ and the FCan fields are as old as their last reading.
bool sysFlag(const char *field)
{
    return dmSys()->Sys()[QLatin1String(field)].asBoolean();
}

} // namespace

// Insert counts as well as Edit, so a new row not yet stored is treated as pending work.
bool TfrmNewInv::editing(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

// The order of the calls matters. The user context sets main_, which the data module is given by
// reference; commands and pages must exist before the button panel looks up their actions; and the
// show rules change actions and a page that have to be there already. Opening the start document
// comes last because it runs the page protocol on the finished window.
TfrmNewInv::TfrmNewInv(const QString &customerID, bool viewOnly, const QString &docType, const QString &docNumber,
                       QWidget *parent)
    : ui::DataForm(parent), FViewOnly(viewOnly), FStartCustomerID(customerID), FStartDocNumber(docNumber),
      FStartDocType(docType)
{
    setObjectName(QStringLiteral("frmNewInv"));
    // An accepted close deletes the form, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    readUserContext();
    FDataModule = std::make_unique<TdmNewInv>(*dmSys(), *this, *main_, this);
    createCommands();
    createPages();
    buildButtonPanel();
    applyShowRules();
    // The main window's margins choice stays disabled for as long as this form lives; the
    // destructor enables it again.
    main_->SetUseMarginsEnabled(false);
    // The filter sits on the application so that it also sees keys sent to child widgets and
    // clicks on the tab bar. It must be removed in the destructor.
    qApp->installEventFilter(this);
    // 681 x 372 at the least; our pages' controls may ask for more.
    const QSize least = minimumSizeHint().expandedTo(QSize(681, 372));
    resize(least);
    // The width is fixed while the height has just a lower bound, so the window can grow downwards
    // but not sideways.
    setFixedWidth(least.width());
    setMinimumHeight(least.height());
    for (TNewInvPageIndex p : {TNewInvPageIndex::Header, TNewInvPageIndex::Details, TNewInvPageIndex::Notes,
                               TNewInvPageIndex::Cuts, TNewInvPageIndex::CriticalPath})
        setTab(p, false);
    moveButtonPanel(TNewInvPageIndex::Edit);
    resetCaption();
    openAtStart();
}

TfrmNewInv::~TfrmNewInv()
{
    // Removed first, so that no event reaches the filter while the form is being taken apart.
    qApp->removeEventFilter(this);
    // A program's window that is itself being destroyed has already let go
    // of being the program's window: it is not called back.
    if (main_ && (headlessMain_ || ProgramMainWindow() == main_))
        main_->SetUseMarginsEnabled(true);
    CloseDocumentCreate();
    if (IsTemplateMode())
        EndTemplateMode();
    // The tree goes while the data module and the child widgets still exist; both are destroyed
    // after this body.
    delete FDocTree;
    FDocTree = nullptr;
}

// Leaves main_ non-null in either case, which the constructor and applyShowRules rely on when they
// use it unchecked.
void TfrmNewInv::readUserContext()
{
    main_ = ProgramMainWindow();
    if (!main_) {
        headlessMain_ = std::make_unique<THeadlessMainWindow>();
        main_ = headlessMain_.get();
    }
    FUserName = main_->UserName();
    FUserEntity = main_->UserEntity();
    FAccessLevel = main_->AccessLevel();
    FCanChangeDate = HasRight(kRightChangeDate);
    FCanChangeCost = sysFlag("COSTCHANGE");
    // Access level 9 may change the salesman whatever the system flag says; lower levels depend on
    // SALECHANGE.
    FCanChangeSalesman = FAccessLevel == QLatin1Char('9') || sysFlag("SALECHANGE");
}

bool TfrmNewInv::HasRight(int right) const
{
    return main_ && main_->HasRight(right);
}

// Fills the table that FrameShows answers from, then brings the actions and the details page into
// line with it. It must run after createPages, since the margins and purchase order actions are
// made by the pages.
void TfrmNewInv::applyShowRules()
{
    // The level is a character, so '4' gives 4: the margins command shows (above 2) but the
    // cost-plus fields do not (6 or more). A character that is not a digit gives -1 and hides
    // both.
    const int level = FAccessLevel.digitValue();
    db::Connection &con = *dmSys()->MainCon();
    shows_[TNewInvShow::GSTTotal] = GSTTotalShown(dmSys()->Sys()[QStringLiteral("FEDTAX")].asFloat());
    shows_[TNewInvShow::SubTotal] = true;
    shows_[TNewInvShow::ExtendedDesc] = sysFlag("EXTNDDESC");
    // Kept in sight while no Job Costing program exists: the job number is
    // a required field of every document and only this page fills it.
    shows_[TNewInvShow::JobNumber] = true;
    shows_[TNewInvShow::Entity] = sysFlag("MULTIACCT");
    // With a single cost centre there is nothing to choose, so the field appears from two rows up.
    shows_[TNewInvShow::CostCentre] = con.scalar(QStringLiteral("SELECT COUNT(*) FROM CstCtr")).toInt() > 1;
    shows_[TNewInvShow::CostPlus] = level >= 6;
    shows_[TNewInvShow::OnAccount] = HasRight(kRightOnAccount);
    shows_[TNewInvShow::OverAllCommission] = HasRight(kRightCommission);
    shows_[TNewInvShow::CostViews] = HasRight(kRightCosts);
    shows_[TNewInvShow::POCost] = sysFlag("PRTPOCOSTS");
    shows_[TNewInvShow::MarginsCommand] = level > 2;
    shows_[TNewInvShow::UseMargins] = main_->UseMarginsForCostPlus();

    // Actions the pages made: captions by the user's rights and the main
    // window's choice.
    if (QAction *a = FrameAction(QStringLiteral("actMargins"))) {
        a->setText(LoadZarnResString(shows_[TNewInvShow::UseMargins] ? 2101 : 2102));
        a->setVisible(shows_[TNewInvShow::MarginsCommand]);
    }
    if (QAction *a = FrameAction(QStringLiteral("actProcessPO")))
        a->setText(LoadZarnResString(HasRight(kRightProcessPO) ? 2108 : 2094));
    // The pages made before the rules were known apply them now.
    if (tsDetails)
        tsDetails->ApplyShows();
}

// An element without a stored rule counts as shown. A page that asks while it is being constructed
// therefore gets true for everything, and the details page has to apply the rules again at the end
// of applyShowRules.
bool TfrmNewInv::FrameShows(TNewInvShow what) const
{
    return shows_.value(what, true);
}

void TfrmNewInv::TaxInclusiveChanged(bool taxInclusive)
{
    tsDetails->TaxInclusiveChanged(taxInclusive);
}

// Each command gets a name, a caption, a handler and, where it is not always available, a
// condition for being enabled. Conditions read the current page and docOpen_, so selectPage
// refreshes the commands after every change of page.
void TfrmNewInv::createCommands()
{
    const auto onPage = [this](std::initializer_list<TNewInvPageIndex> pages) {
        for (TNewInvPageIndex p : pages)
            if (CurrentPage() == p)
                return true;
        return false;
    };
    // True for an open document that may be changed; a posted document or a view-only editor
    // disables the commands built on it.
    const auto editable = [this] { return docOpen_ && !DocumentReadOnly(); };
    addCommand(QStringLiteral("actPick"), LoadZarnResString(2002), [this] {
        if (CurrentPage() == TNewInvPageIndex::Edit) {
            // The customer pick only while the customer edit has the focus.
            if (focusWidget() == dbedCustID)
                pickCustomer();
        } else if (TNewInvPage *p = page(CurrentPage()))
            p->Pick();
    }, [this, editable] {
        // The command stays enabled on the Edit page even when the focus is elsewhere; the handler
        // then does nothing.
        if (CurrentPage() == TNewInvPageIndex::Edit)
            return true;
        const TNewInvPage *p = page(CurrentPage());
        return p && p->CanPick() && editable();
    });
    addCommand(QStringLiteral("actDelete"), LoadZarnResString(2004), [this] {
        if (TNewInvPage *p = page(CurrentPage()))
            p->DeleteCurrent();
    }, [this, editable] {
        const TNewInvPage *p = page(CurrentPage());
        return p && p->CanDelete() && editable();
    });
    // Goes through closeEvent, so pending edits are stored and the document is validated just as
    // when the window is closed by its frame.
    addCommand(QStringLiteral("actOK"), LoadZarnResString(2000), [this] { close(); });
    addCommand(QStringLiteral("actHelp"), LoadZarnResString(2003), [] {});
    addCommand(QStringLiteral("actKill"), LoadZarnResString(2111), [this] { Kill(); }, [onPage, editable] {
        return editable() && onPage({TNewInvPageIndex::Header, TNewInvPageIndex::Details});
    });
    // Printing asks for an open document but not an editable one, so posted and viewed documents
    // can be printed too.
    addCommand(QStringLiteral("actPrint"), LoadZarnResString(2009), [this] { Print(); }, [this, onPage] {
        return docOpen_ && onPage({TNewInvPageIndex::Header, TNewInvPageIndex::Details, TNewInvPageIndex::Notes});
    });
    addCommand(QStringLiteral("actNew"), LoadZarnResString(2048), [this] { NewDocument(); }, [this, onPage] {
        return onPage({TNewInvPageIndex::Edit}) && !FDataModule->CustomerChoice().isEmpty() && customerActive();
    });
    addCommand(QStringLiteral("actFindDoc"), LoadZarnResString(2116), [this] { FindDocument(); },
               [onPage] { return onPage({TNewInvPageIndex::Edit}); });
    addCommand(QStringLiteral("actFind"), LoadZarnResString(2007), [this] { Find(); }, [this, onPage] {
        // The commands are created before the pages, so edFind is tested before its text is read.
        return onPage({TNewInvPageIndex::Edit}) && !FDataModule->CustomerChoice().isEmpty() && edFind
            && !edFind->text().trimmed().isEmpty();
    });
    addCommand(QStringLiteral("actFindAgain"), LoadZarnResString(2017), [this] { FindAgain(); },
               [this, onPage] { return onPage({TNewInvPageIndex::Edit}) && findAgainEnabled_; });
    for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&FDataModule->tblOE_, &FDataModule->qryOEDet_})
        commands().watch(ds);
}

// The currentChanged signal is connected last: adding the first tab already changes the current
// index, and that must not start the page protocol.
void TfrmNewInv::createPages()
{
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsEdit = new QWidget;
    // The page has a name of its own because the tab around it takes the name tsEdit in the loop
    // below.
    tsEdit->setObjectName(QStringLiteral("tsEditPage"));
    tsHeader = new TNewInvHeaderPage(*this);
    tsDetails = new TNewInvDetailsPage(*this);
    tsNotes = new TNewInvNotesPage(*this);
    tsCuts = new TNewInvCutsPage(*this);
    tsCriticalPath = new TNewInvCriticalPathPage(*this);
    // The order here must match TNewInvPageIndex, because a page index is cast straight to a tab
    // index and to a position in tabs_. The captions list runs in parallel and must be changed
    // along with it.
    const std::pair<QWidget *, const char *> pages[] = {{tsEdit, "tsEdit"},   {tsHeader, "tsHeader"},
                                                        {tsDetails, "tsDetails"}, {tsNotes, "tsNotes"},
                                                        {tsCuts, "tsCuts"},   {tsCriticalPath, "tsCriticalPath"}};
    const QStringList captions{QStringLiteral("Edit"),  QStringLiteral("Header"),        QStringLiteral("Details"),
                               QStringLiteral("Notes"), QStringLiteral("P.O.'s / Cuts"), QStringLiteral("Critical Path")};
    int i = 0;
    for (const auto &[w, name] : pages) {
        // Each tab holds its page and, while shown, the button panel beside it.
        auto *tab = new QWidget;
        tab->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout(tab);
        row->setContentsMargins(2, 2, 2, 2);
        row->addWidget(w, 1);
        pcMain->addTab(tab, captions[i++]);
        tabs_ << tab;
    }
    buildEditPage();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcMain);
    // The arrow keys of a focused tab bar would change the page unasked.
    pcMain->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Whatever changes the page (a click, a key, an accessible press, a
    // caller's setCurrentIndex) comes through the protocol.
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmNewInv::tabChanged);
}

// The panel is built without a parent and is placed in a tab by moveButtonPanel. Names without an
// action are skipped, so a command that no page supplies simply leaves no button.
void TfrmNewInv::buildButtonPanel()
{
    pnlButtons = new QWidget;
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *column = new QVBoxLayout(pnlButtons);
    column->setContentsMargins(0, 0, 0, 0);
    // The panel holds these commands in this order; the pages' other
    // commands (line moves, line menu) live beside their own controls.
    const QStringList order{QStringLiteral("actPick"),    QStringLiteral("actDelete"),  QStringLiteral("actOK"),
                            QStringLiteral("actHelp"),    QStringLiteral("actKill"),    QStringLiteral("actPrint"),
                            QStringLiteral("actMargins"), QStringLiteral("actAging"),   QStringLiteral("actAdd"),
                            QStringLiteral("actDelMulti"), QStringLiteral("actNew"),    QStringLiteral("actFindDoc")};
    for (const QString &name : order) {
        QAction *a = FrameAction(name);
        if (!a)
            continue;
        auto *b = new QToolButton(pnlButtons);
        // The first three letters are replaced, so actPick gives btnPick.
        b->setObjectName(QStringLiteral("btn") + name.mid(3));
        // The button follows its action's text, enabled state and visibility, so later changes
        // such as the margins caption need no extra work here.
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(b);
    }
    column->addStretch(1);
}

// There is one panel for all tabs, and it travels to the page being shown. Nothing happens when it
// is already there.
void TfrmNewInv::moveButtonPanel(TNewInvPageIndex p)
{
    QWidget *tab = tabs_.value(static_cast<int>(p));
    if (!tab || pnlButtons->parentWidget() == tab)
        return;
    // Adding the panel to this layout makes the tab its new parent and so takes it out of the tab
    // that held it before.
    tab->layout()->addWidget(pnlButtons);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    pnlButtons->show();
}

QWidget *TfrmNewInv::ButtonPanelPage() const
{
    return pnlButtons ? pnlButtons->parentWidget() : nullptr;
}

// Goes as far as the start values allow. Without a customer the focus goes to the customer field;
// with a customer alone the form stays on the Edit page; with a number and type as well, the
// document is looked up and opened.
void TfrmNewInv::openAtStart()
{
    if (FStartCustomerID.trimmed().isEmpty()) {
        dbedCustID->setFocus();
        return;
    }
    ui::runGuarded([this] {
        SetCustomerID(FStartCustomerID);
        if (FStartDocNumber.trimmed().isEmpty() || FStartDocType.trimmed().isEmpty())
            return;
        // The number is justified to a width of 8 and the type put in upper case before the
        // lookup, so the caller may pass both as typed.
        if (FDocTree->Locate(RightJustify(FStartDocNumber.trimmed(), 8), FStartDocType.trimmed().toUpper())) {
            FDocType = GetDocType(FStartDocType);
            // Leaving the Edit page opens the document just located; if that fails, the form stays
            // on the Edit page.
            ShowPage(TNewInvPageIndex::Header);
        }
    });
}

// Gives null for the Edit page, which is a plain widget and not a TNewInvPage. Callers either test
// the result or have dealt with Edit beforehand.
TNewInvPage *TfrmNewInv::page(TNewInvPageIndex index) const
{
    switch (index) {
    case TNewInvPageIndex::Header: return tsHeader;
    case TNewInvPageIndex::Details: return tsDetails;
    case TNewInvPageIndex::Notes: return tsNotes;
    case TNewInvPageIndex::Cuts: return tsCuts;
    case TNewInvPageIndex::CriticalPath: return tsCriticalPath;
    case TNewInvPageIndex::Edit: break;
    }
    return nullptr;
}

TNewInvPageIndex TfrmNewInv::CurrentPage() const
{
    return static_cast<TNewInvPageIndex>(pcMain->currentIndex());
}

void TfrmNewInv::setTab(TNewInvPageIndex p, bool visible)
{
    // Hiding the shown tab moves the tab widget on by itself: no page is left
    // through the protocol then.
    const bool was = retabbing_;
    retabbing_ = true;
    pcMain->setTabVisible(static_cast<int>(p), visible);
    // The earlier value is put back instead of false, so a call made while another is under way
    // does not end the outer one's protection.
    retabbing_ = was;
}

bool TfrmNewInv::TabVisible(TNewInvPageIndex p) const
{
    return pcMain->isTabVisible(static_cast<int>(p));
}

// ---- page-change protocol ------------------------------------------------------

void TfrmNewInv::tabChanged(int index)
{
    // shownIndex_ is the page last accepted. A signal for that same page needs no action, and a
    // negative index means there is no current tab.
    if (index < 0 || index == shownIndex_)
        return;
    // The code itself is moving the tabs, so the change is only recorded. Outside the protocol the
    // button panel has to follow here; within it, selectPage moves the panel.
    if (changing_ || retabbing_) {
        shownIndex_ = index;
        if (retabbing_ && !changing_)
            moveButtonPanel(static_cast<TNewInvPageIndex>(index));
        return;
    }
    // Back to the page shown, then the protocol decides.
    changing_ = true;
    // The old page must be current again, because changePage asks CurrentPage which page to leave.
    // Going from tab 1 to tab 3, the widget is set back to 1, page 1 is left, and only then does
    // selectPage move to 3 and shownIndex_ become 3.
    pcMain->setCurrentIndex(shownIndex_);
    changing_ = false;
    ui::runGuarded([&] { ShowPage(static_cast<TNewInvPageIndex>(index)); });
}

void TfrmNewInv::tabClicked(int index)
{
    if (index >= 0 && index != pcMain->currentIndex())
        ShowPage(static_cast<TNewInvPageIndex>(index));
}

// The tab widget's own page keys: +1 for the next page, -1 for the previous.
int TfrmNewInv::pageKeyStep(int key)
{
    // Modifiers are not looked at here; eventFilter calls this with Ctrl held. Shift with Tab
    // arrives as Backtab, which is why that key steps back.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_PageDown: return 1;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp: return -1;
    default: return 0;
    }
}

// Looks for the nearest visible and enabled tab in the given direction, wrapping at the ends. Only
// the first one found is asked for: if leaving the current page is refused, no further tab is
// tried.
void TfrmNewInv::stepPage(int step)
{
    const int count = pcMain->count();
    for (int i = 1; i < count; ++i) {
        // Adding count keeps the sum from going negative. With 6 tabs, tab 0 current and a step of
        // -1, the tabs tried are 5, 4, 3, 2 and 1.
        const int index = (pcMain->currentIndex() + step * i + count) % count;
        if (pcMain->isTabVisible(index) && pcMain->isTabEnabled(index)) {
            ui::runGuarded([&] { ShowPage(static_cast<TNewInvPageIndex>(index)); });
            return;
        }
    }
}

void TfrmNewInv::ShowPage(TNewInvPageIndex target)
{
    changePage(target);
}

// Returns true once the old page has been left and the target selected, even if entering the
// target then reported an error. False means the page did not change. Asking for the current page
// skips the leaving but enters it again.
bool TfrmNewInv::changePage(TNewInvPageIndex target)
{
    // Leaving or entering a page can lead to another request for a page; it is refused until the
    // first one has finished.
    if (changing_)
        return false;
    const TNewInvPageIndex from = CurrentPage();
    try {
        changing_ = true;
        if (from != target)
            leavePage(from);
    } catch (const std::exception &e) {
        changing_ = false;
        ui::showError(e);
        return false;
    }
    changing_ = false;
    selectPage(target);
    return true;
}

// Expects the old page to have been left already. The tab is made visible before it becomes
// current, and changing_ stays set throughout so that tabChanged only records the new index.
void TfrmNewInv::selectPage(TNewInvPageIndex target)
{
    changing_ = true;
    setTab(target, true);
    pcMain->setCurrentIndex(static_cast<int>(target));
    try {
        enterPage(target);
    } catch (const std::exception &e) {
        // The old page is already gone at this point, so an error on entry is reported and the
        // target stays shown.
        ui::showError(e);
    }
    moveButtonPanel(target);
    changing_ = false;
    // Comes last, so that the conditions see the new page and the state its entry has left behind.
    commands().updateNow();
}

// An exception from any branch vetoes the page change; changePage shows it and keeps the current
// page.
void TfrmNewInv::leavePage(TNewInvPageIndex p)
{
    TdmNewInv &dm = *FDataModule;
    switch (p) {
    case TNewInvPageIndex::Edit:
        leaveEditPage();
        return;
    case TNewInvPageIndex::Header:
        tsHeader->PageLeaving(); // the notes, then the header
        return;
    case TNewInvPageIndex::Details:
        tsDetails->PageLeaving(); // the line's notes, the line, template mode
        // The line is stored before its header, the same detail-first order as in postPending.
        saveHeaderIfEditing();
        return;
    case TNewInvPageIndex::Notes:
        tsNotes->PageLeaving();
        return;
    case TNewInvPageIndex::Cuts:
        tsCuts->PageLeaving();
        // Checked before the note is posted, so a wrong total keeps the user on the cuts with the
        // note still in edit.
        CheckCutTotal();
        if (editing(dm.tblOEDTNote_))
            dm.tblOEDTNote_.post();
        return;
    case TNewInvPageIndex::CriticalPath:
        tsCriticalPath->PageLeaving();
        return;
    }
}

void TfrmNewInv::leaveEditPage()
{
    // Without a document selected there is nothing to open, so the change of page is given up.
    if (!documentNodeSelected())
        throw db::SilentAbort();
    TdmNewInv &dm = *FDataModule;
    FDocType = GetDocType(dm.tblOE_[QStringLiteral("TYPE")].asString());
    // Comes before OpenDocument closes any dataset, so a refusal here leaves the tree and the
    // header as they were.
    checkSalesman();
    OpenDocument();
}

void TfrmNewInv::checkSalesman()
{
    TdmNewInv &dm = *FDataModule;
    const QString salesman = dm.tblOE_[QStringLiteral("SALESMAN")].asString();
    bool known = dm.tblSalesmen_.findKey({salesman});
    // With several entities the user sees his entity's salespeople and those
    // without one.
    if (known && dmSys()->MultiAcct() && !FUserEntity.isEmpty()) {
        // findKey has placed the table on the salesman found, so this is that person's entity. For
        // a user of entity A, a salesman of A or with a blank entity passes and one of B is
        // refused.
        const QString entity = dm.tblSalesmen_[QStringLiteral("ENTITY")].asString().trimmed();
        known = entity.isEmpty() || entity == FUserEntity;
    }
    if (!known)
        throw EZarnException(6430, {}, {salesman});
}

// Entering Edit ends work on the document and settles the tree; entering another page puts the
// header into edit where allowed and then lets the page prepare itself.
void TfrmNewInv::enterPage(TNewInvPageIndex p)
{
    if (QAction *aging = FrameAction(QStringLiteral("actAging")))
        aging->setText(LoadZarnResString(2103));
    TdmNewInv &dm = *FDataModule;
    if (p == TNewInvPageIndex::Edit) {
        resetCaption();
        for (TNewInvPageIndex t : {TNewInvPageIndex::Notes, TNewInvPageIndex::Cuts, TNewInvPageIndex::CriticalPath})
            setTab(t, false);
        // Kept before docOpen_ is cleared, because the tree reload below needs to know whether the
        // user is coming back from a document.
        const bool hadDocument = docOpen_;
        docOpen_ = false;
        if (FReloadTree) {
            // Clears the reload request when the block is left, also by an exception, so that a
            // failed reload is not repeated at each return to this page.
            struct Clear {
                bool &flag;
                ~Clear() { flag = false; }
            } clear{FReloadTree};
            // Number and type are read before the reload, which may change the row the header
            // table stands on.
            const QString number = dm.tblOE_.isActive() ? dm.tblOE_[QStringLiteral("NUMBER")].asString() : QString();
            const QString type = dm.tblOE_.isActive() ? dm.tblOE_[QStringLiteral("TYPE")].asString() : QString();
            if (!FDocTree->Docs().CustomerID().isEmpty())
                FDocTree->ReloadCustomer(dm.CustomerChoice());
            else
                FDocTree->ShowCustomer(dm.CustomerChoice());
            // The document that was open is selected again if it can still be found. If none was
            // open, or it has gone, the selection is cleared.
            if (!hadDocument || number.isEmpty() || !FDocTree->Locate(number, type))
                nodeClicked(nullptr);
        }
        nodeClicked(tvDocTree->currentItem());
        return;
    }
    // A header already in edit or insert is left alone, so what has been typed survives moving
    // between Header and Details.
    if ((p == TNewInvPageIndex::Header || p == TNewInvPageIndex::Details) && !DocumentReadOnly()
        && dm.tblOE_.state() == db::DataSetState::Browse)
        dm.EditHeader();
    page(p)->PageEntered();
    UpdateTabs();
}

// A quote group has no Details tab, and Critical Path appears for orders only. The Cuts tab
// depends on the item of the current line, so this has to run again when the line changes.
void TfrmNewInv::UpdateTabs()
{
    if (!docOpen_)
        return;
    const bool group = FDocType == dtQuoteGroup;
    setTab(TNewInvPageIndex::Header, true);
    setTab(TNewInvPageIndex::Details, !group);
    setTab(TNewInvPageIndex::Notes, true);
    setTab(TNewInvPageIndex::CriticalPath, FDocType == dtOrder);
    bool cuts = false;
    const TNewInvPageIndex p = CurrentPage();
    if (!group && (p == TNewInvPageIndex::Details || p == TNewInvPageIndex::Cuts)) {
        db::DataSet &line = FDataModule->qryOEDet_;
        if (line.isActive() && !line.isEmpty()) {
            const QVariant type = dmSys()->MainCon()->scalar(QStringLiteral("SELECT TYPE FROM ITEM WHERE ITEM = :I"),
                                                             {{QStringLiteral("I"), line[QStringLiteral("Item")].asString()}});
            // The null test matters because a null converts to 0, which is one of the two types
            // that have cuts. An item that is not found therefore shows no Cuts tab.
            cuts = type.isValid() && !type.isNull() && (type.toInt() == 0 || type.toInt() == 1);
        }
    }
    // The Cuts tab stays while it is the current page: hiding it would make the tab widget move on
    // without leaving the page through the protocol.
    setTab(TNewInvPageIndex::Cuts, cuts || p == TNewInvPageIndex::Cuts);
}

// ---- opening a document ------------------------------------------------------------

QString TfrmNewInv::DocumentCaption(const QString &verb, TDocType type, const QString &number, const QString &company)
{
    // With verb Edit and number "     123", the result is Edit, the document's name, " # 123 - "
    // and the company.
    return verb + QLatin1Char(' ') + GetDocName(type) + QStringLiteral(" # ") + number.trimmed() + QStringLiteral(" - ")
        + company;
}

// Reopens the document the header table stands on, with the access it allows. The datasets are
// closed, given their read-only settings and opened again, then positioned by number and type; the
// pages are told last, when header and totals are ready.
void TfrmNewInv::OpenDocument()
{
    TdmNewInv &dm = *FDataModule;
    // Type, number and posted flag are copied first, because the header table is closed below and
    // its fields go with it.
    const QString type = dm.tblOE_[QStringLiteral("TYPE")].asString();
    const QString number = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    const bool posted = dm.tblOE_[QStringLiteral("POSTED")].asBoolean();
    // An unfinished header edit is dropped here, not stored.
    if (editing(dm.tblOE_))
        dm.tblOE_.cancel();
    // The header is closed last, after the datasets that hang on it, and opened first below.
    for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&dm.tblOENote_, &dm.qryItemCuts_, &dm.tblOEDTNote_,
                                                                &dm.qryOEDet_, &dm.tblOE_})
        ds->close();
    // A posted document is read-only even in an editor opened for editing. Header and lines follow
    // this flag, while the notes follow FViewOnly alone.
    docReadOnly_ = FViewOnly || posted;
    dm.tblOE_.setReadOnly(docReadOnly_);
    // Notes stay writable on a posted document, but not when the editor was
    // opened for viewing.
    dm.tblOENote_.setReadOnly(FViewOnly);
    dm.tblOEDTNote_.setReadOnly(FViewOnly);
    dm.qryOEDet_.setRequestLive(!docReadOnly_);
    dm.tblOE_.open();
    dm.tblOENote_.open();
    dm.qryOEDet_.open();
    dm.tblOEDTNote_.open();
    dm.qryItemCuts_.open();
    FDocType = GetDocType(type);
    if (!dm.OpenDocument(number, FDocType))
        throw EZarnException(6006, {}, {GetDocName(FDocType)});
    // While EditHeader runs the document does not count as open, so UpdateTabs does nothing and
    // the editing commands stay disabled. If EditHeader throws, it stays that way.
    docOpen_ = false;
    if (!docReadOnly_)
        dm.EditHeader();
    docOpen_ = true;
    const QString company = dm.tblCust_.isActive() ? dm.tblCust_[QStringLiteral("COMPANY")].asString() : QString();
    setWindowTitle(DocumentCaption(docReadOnly_ ? QStringLiteral("View") : QStringLiteral("Edit"), FDocType, number, company));
    // Recalculating writes to the header, so it is left out for a document that may not be
    // changed.
    if (!docReadOnly_)
        dm.RecalcTotals();
    tsHeader->RefillCustomerAddresses(false);
    for (TNewInvPageIndex p : {TNewInvPageIndex::Header, TNewInvPageIndex::Details, TNewInvPageIndex::Notes,
                               TNewInvPageIndex::Cuts, TNewInvPageIndex::CriticalPath})
        page(p)->DocumentOpened();
    UpdateTabs();
}

// ---- saving and closing ------------------------------------------------------------

void TfrmNewInv::saveHeaderIfEditing()
{
    if (editing(FDataModule->tblOE_))
        FDataModule->SaveHeader();
}

// Takes the shipped or the ordered quantity depending on the document type; with no current line
// the quantity is 0.
double TfrmNewInv::lineQuantity()
{
    db::DataSet &line = FDataModule->qryOEDet_;
    if (!line.isActive() || line.isEmpty())
        return 0;
    return line[CountsQtyShip(FDocType) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].asFloat();
}

void TfrmNewInv::CheckCutTotal()
{
    // An empty or unreadable total counts as 0 and passes, so cuts are optional. A total of 12
    // against a line quantity of 10 raises message 6415.
    const double total = db::typedDouble(CutTotalText()).value_or(0);
    if (total != 0 && !SameAmount(total, lineQuantity()))
        throw EZarnException(6415);
}

// An exception from one page ends the pass, and the pages after it are not stored; closeQuery then
// refuses the close.
void TfrmNewInv::postPending()
{
    // Details before their masters: storing a master row starts its details
    // afresh, which would drop a line or cut still being typed. Each page
    // stores what it edits.
    for (TNewInvPageIndex p : {TNewInvPageIndex::Cuts, TNewInvPageIndex::Details, TNewInvPageIndex::Notes,
                               TNewInvPageIndex::CriticalPath, TNewInvPageIndex::Header})
        page(p)->PostPending();
}

// Stores everything pending and then decides whether the window may close. A failure is shown to
// the user and keeps the window open with the data still in it.
bool TfrmNewInv::closeQuery()
{
    const TNewInvPageIndex p = CurrentPage();
    try {
        // Needed just for the current Cuts page, since leaving that page by a tab change has
        // already made this check.
        if (p == TNewInvPageIndex::Cuts)
            CheckCutTotal();
        postPending();
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    // The document is validated when closing from Header or Details, and the result of that
    // validation decides whether the window closes.
    if (docOpen_ && (p == TNewInvPageIndex::Header || p == TNewInvPageIndex::Details))
        return ExecuteDocumentValidation(FDataModule->tblOE_, FDataModule->qryOEDet_);
    return true;
}

void TfrmNewInv::closeEvent(QCloseEvent *event)
{
    // Once a close has been accepted, closing_ keeps a second close event from storing and
    // validating again.
    if (!closing_ && !closeQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

// ---- function keys ---------------------------------------------------------------------

bool TfrmNewInv::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // The application filter sees the keys of all windows, so the widget must be this form or
        // lie inside it. A function key with a modifier is not taken. When FormKey returns false,
        // the key goes on to the widget as usual.
        if (w && (w == this || isAncestorOf(w)) && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12
            && key->modifiers() == Qt::NoModifier)
            return FormKey(key);
        // Page keys work with Ctrl held and the focus somewhere inside the tab widget. They are
        // consumed here, so the tab widget's own handling does not change the page as well.
        if (w && pcMain->isAncestorOf(w) && key->modifiers() & Qt::ControlModifier)
            if (const int step = pageKeyStep(key->key())) {
                stepPage(step);
                return true;
            }
    }
    // Pages change only through the protocol: a click on another tab asks
    // for that page, and the tab bar follows only when it is given.
    if (watched == pcMain->tabBar()) {
        // Turning the wheel over the tab bar would otherwise change the page.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto *m = static_cast<QMouseEvent *>(event);
            const int index = pcMain->tabBar()->tabAt(m->position().toPoint());
            // Clicks beside the tabs or on the current tab change nothing, so they are left to the
            // tab bar.
            if (index < 0 || index == pcMain->currentIndex())
                return false;
            // A single left press asks for the page. Other buttons and the second press of a
            // double click are swallowed without effect.
            if (m->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
                tabClicked(index);
            return true;
        }
    }
    return ui::DataForm::eventFilter(watched, event);
}

// F9 and F6 belong to the form on Header and Details while a document is open; the current page
// gets the other keys. F6 on a credit note is consumed without doing anything.
bool TfrmNewInv::FormKey(QKeyEvent *event)
{
    const TNewInvPageIndex p = CurrentPage();
    const bool headerOrDetails = p == TNewInvPageIndex::Header || p == TNewInvPageIndex::Details;
    if (event->key() == Qt::Key_F9 && headerOrDetails && docOpen_) {
        ui::runGuarded([this] { PaymentReceipt(); });
        return true;
    }
    if (event->key() == Qt::Key_F6 && headerOrDetails && docOpen_) {
        if (FDocType != dtCreditNote)
            ui::runGuarded([this] { QuoteLetter(); });
        return true;
    }
    TNewInvPage *current = page(p);
    bool used = false;
    // The Edit page has no page object, so used stays false there and the key is passed on.
    ui::runGuarded([&] { used = current && current->FormKey(event); });
    return used;
}

// Hands the document over as a letter in one of two ways: straight to the word processor when it
// is Writer, otherwise as text on the clipboard for the user to paste.
void TfrmNewInv::QuoteLetter()
{
    TdmNewInv &dm = *FDataModule;
    if (!DocumentReadOnly()) {
        dm.RecalcTotals();
        if (editing(dm.tblOE_)) {
            // Stored and put back into edit, so that the letter, which is read through the
            // database connection, includes the latest changes.
            dm.SaveHeader();
            dm.EditHeader();
        }
    }
    const QString number = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    if (WordProcIsWriter(dm.Sys().Sys()[QStringLiteral("WORDPROC")].asString())) {
        // The header was put back into edit just above, so for an editable document it is stored
        // once more and stays out of edit while the letter is made.
        const bool wasEditing = !DocumentReadOnly() && editing(dm.tblOE_);
        if (wasEditing)
            dm.SaveHeader();
        // The header goes back into edit and the notes are read again
        // whatever the letter did.
        auto restore = qScopeGuard([&] {
            if (wasEditing && !editing(dm.tblOE_))
                dm.EditHeader();
            if (dm.tblOENote_.isActive()) {
                dm.tblOENote_.close();
                dm.tblOENote_.open();
            }
        });
        ShowQuoteGroupToWord(number, FDocType);
        return;
    }
    const QList<TQuotePrintRow> rows = FillQuotePrint(*dm.Sys().MainCon(), number, FDocType);
    // Stops before the clipboard is touched, so its contents survive when there is nothing to
    // print.
    if (rows.isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 6420,
                        FormatZarnMessage(6420, QList<int>{354}, QVariantList{GetDocName(FDocType)}));
        return;
    }
    QApplication::clipboard()->setText(
        QuotePrintText(rows, number, dm.Today(), dm.PriceDisplayFormat(), dm.QtyDisplayFormat()));
    ShowDocumentCreate(117, QStringLiteral("Clear this and press Ctrl + V"));
}

// ---- interface to the pages ----------------------------------------------------------

int TfrmNewInv::ShipToChoiceIndex() const
{
    // Like the forwarding methods after it, this uses the page pointer directly and so must not be
    // called before createPages has run. The data module gets its reference to the form earlier
    // than that.
    return tsHeader->ShipToChoiceIndex();
}

QString TfrmNewInv::ShipToChoiceText() const
{
    return tsHeader->ShipToChoiceText();
}

void TfrmNewInv::SetCutTotalText(const QString &text)
{
    tsCuts->SetCutTotalText(text);
}

QString TfrmNewInv::CutTotalText() const
{
    // This is the text as shown on the page; CheckCutTotal turns it into a number.
    return tsCuts->CutTotalText();
}

void TfrmNewInv::FocusLineColumn(const QString &field)
{
    tsDetails->FocusLineColumn(field);
}

void TfrmNewInv::FocusCutColumn(const QString &field)
{
    tsCuts->FocusCutColumn(field);
}

QString TfrmNewInv::CPTitle() const
{
    return tsCriticalPath->CPTitle();
}

void TfrmNewInv::SetCPRootText(const QString &text)
{
    tsCriticalPath->SetCPRootText(text);
}

void TfrmNewInv::SetCPNodeText(int stageID, const QString &text)
{
    tsCriticalPath->SetCPNodeText(stageID, text);
}

// commands() is reached through the non-const form, hence the cast. Callers test the result for
// null, since some actions exist only if a page has made them.
QAction *TfrmNewInv::FrameAction(const QString &objectName) const
{
    return const_cast<TfrmNewInv *>(this)->commands().find(objectName);
}

// ---- entry routines --------------------------------------------------------------------

void InstallInvoiceEditor()
{
    // Has to run before a document editor is asked for. The factory shows the new window itself,
    // so its caller need not.
    SetDocumentEditorFactory([](bool viewOnly, const QString &customerID, const QString &docNumber,
                                const QString &docType) -> QWidget * {
        PleaseWait(LoadZarnResString(5000));
        TfrmNewInv *editor = nullptr;
        try {
            // The constructor takes its arguments in another order than the factory. Document type
            // and number are both strings, so swapping them would still compile.
            editor = new TfrmNewInv(customerID, viewOnly, docType, docNumber);
        } catch (...) {
            // The wait message must go on both paths, or it would stay up after a failed
            // construction.
            PleaseWaitEnd();
            throw;
        }
        PleaseWaitEnd();
        // With a main window, that window decides how the editor is shown; without one, the form
        // opens as a window of its own.
        INewInvMainWindow *main = ProgramMainWindow();
        if (main)
            main->ShowEditorWindow(editor);
        else
            editor->show();
        // The form deletes itself once closed, so the caller may use this pointer only while the
        // editor is open.
        return editor;
    });
}

} // namespace zarn::orders
