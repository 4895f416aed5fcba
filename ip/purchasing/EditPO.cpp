/*
 * Builds the purchase order window and turns clicks, keys and tab changes into calls on rules_,
 * which holds the header, line and charge datasets and decides what is allowed. An order is opened
 * from the tree on the list page, and the Items, Extras and Notes pages then edit that same open
 * order. Tab changes go through pageChanging, which saves the page being left and puts the old tab
 * back if the save is refused. Dataset and cursor signals lead to RefreshCommands, which
 * recomputes which commands are enabled. Three flags tie the steps together: newOrder_ lets an
 * order be shown without a tree selection, listOutOfDate_ delays rebuilding the tree until the
 * list is shown again, and switching_ silences tab changes made by the code itself.
 */
#include "zarn/ip/EditPO.h"

#include "EditPOShared.h"

#include "zarn/ip/EditPOCorrectCost.h"
#include "zarn/ip/IPTree.h"
#include "zarn/ip/POFactorPicks.h"
#include "zarn/ip/SetIPDispatchDate.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace zarn::ip {

namespace {

using poedit::rs;
using poedit::sysModule;

// The user's level is stored as one character: '7' gives 7, while a letter or an unset character
// gives 0, the lowest level this can return.
int accessLevel()
{
    const QChar c = CurrentModuleUser().accessLevel;
    return c.isDigit() ? c.digitValue() : 0;
}

// Uses the system's price format, the one also set on the grids' money columns, so the header
// totals and the cells read alike.
QString money(Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), sysModule().GetPriceDisplayFormat()); }

} // namespace

// Keeps one editor per main window: the form is tracked under "EditPO", and a second call brings
// the open one forward, with its order and any unsaved typing untouched. Without a main window
// nothing is tracked, so each call opens another top-level form. The form deletes itself on
// closing, so callers must not keep a pointer to it.
void ShowPurchaseOrderEditor()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    if (main) {
        if (QWidget *open = main->trackedWindow(QStringLiteral("EditPO"))) {
            open->activateWindow();
            return;
        }
    }
    auto *form = new TfrmEditPO;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (main) {
        main->trackWindow(QStringLiteral("EditPO"), form);
        main->ShowChildCentred(form);
    } else {
        form->show();
    }
}

// Registers the editor by name, so a caller can open it through the shell without including this
// unit. The string is the contract: renaming it breaks callers that look it up.
void InstallPurchaseOrderEditor()
{
    RegisterShellRoutine(QStringLiteral("ShowPurchaseOrderEditor"), std::function<void()>([] { ShowPurchaseOrderEditor(); }));
}

// The order here matters. rules_ must exist before buildForm, which binds the grids and the memo
// to its datasets, and the labels and actions must exist before the first refreshList and
// RefreshCommands, which write to them.
TfrmEditPO::TfrmEditPO(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmEditPO"));
    setWindowTitle(QStringLiteral("Enter/Edit Purchase Orders"));
    rules_ = std::make_unique<TEditPORules>(sysModule(), CurrentModuleUser().userName, accessLevel(), this);
    buildForm();
    connect(rules_.get(), &TEditPORules::totalsChanged, this, [this] { refreshHeader(); });
    // A line with a cost correction stands out in red.
    dbgItems->dataSetModel()->rowColour = [this](const ui::DataSetModel &m, int row) {
        return corrected_.contains(m.fieldValueAt(row, rs("RecID")).toLongLong()) ? QColor(Qt::red) : QColor();
    };
    // The set belongs to the open order, so it is reloaded when the header moves to another one.
    // actCorrectCost reloads it too, because a correction does not move the header.
    connect(&rules_->IP, &db::DataSet::scrolled, this, [this] { corrected_ = rules_->LinesWithCostCorrection(); });
    // Both signals are needed: a state change covers starting, saving or dropping an edit on the
    // same row, and a scroll covers moving to another row.
    for (db::DataSet *ds : {static_cast<db::DataSet *>(&rules_->IP), static_cast<db::DataSet *>(&rules_->IPDet),
                            static_cast<db::DataSet *>(&rules_->IPDetExtra)}) {
        connect(ds, &db::DataSet::stateChanged, this, [this] { RefreshCommands(); });
        connect(ds, &db::DataSet::scrolled, this, [this] { RefreshCommands(); });
    }
    refreshList();
    RefreshCommands();
    edFind->setFocus();
}

TfrmEditPO::~TfrmEditPO() = default;

// Creates the widgets and wires them once. The tabs must be added in the order of pgPOs, pgItems,
// pgExtras and the notes page, because those constants are used directly as tab indexes.
void TfrmEditPO::buildForm()
{
    TdmSys &sys = sysModule();
    resize(900, 560);
    auto *root = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    root->addWidget(pcMain, 1);

    // The list page.
    tsPOs = new QWidget;
    tsPOs->setObjectName(QStringLiteral("tsPOs"));
    auto *lp = new QVBoxLayout(tsPOs);
    auto *findRow = new QHBoxLayout;
    auto *findBy = new QGroupBox(QStringLiteral("Find By"), tsPOs);
    auto *fb = new QGridLayout(findBy);
    rgFind = new QButtonGroup(this);
    const char *choices[] = {"Vendor #", "Vendor", "PO #", "OE Doc #", "Customer #", "Date"};
    // Each radio button's id is the search kind handed to TIPTree::Find, not its position.
    // "Vendor" stands second but has id 6. The two arrays run in parallel, so a new choice needs
    // an entry in both and a higher loop limit. The index sets the place: "OE Doc #" has i = 3, so
    // it goes to row 1, column 0.
    const int kinds[] = {0, 6, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        auto *b = new QRadioButton(QLatin1String(choices[i]), findBy);
        b->setObjectName(QStringLiteral("rbFind%1").arg(kinds[i]));
        rgFind->addButton(b, kinds[i]);
        fb->addWidget(b, i / 3, i % 3);
    }
    rgFind->button(0)->setChecked(true);
    findRow->addWidget(findBy);
    edFind = new QLineEdit(tsPOs);
    edFind->setObjectName(QStringLiteral("edFind"));
    bbnFind = new QPushButton(LoadZarnResString(2007), tsPOs);
    bbnFind->setObjectName(QStringLiteral("bbnFind"));
    bbnFindAgain = new QPushButton(LoadZarnResString(2017), tsPOs);
    bbnFindAgain->setObjectName(QStringLiteral("bbnFindAgain"));
    edFind->setAccessibleName(ui::plainCaption(bbnFind->text()));
    findRow->addWidget(edFind, 1);
    findRow->addWidget(bbnFind);
    findRow->addWidget(bbnFindAgain);
    lp->addLayout(findRow);
    tvPurchaseOrders = new QTreeWidget(tsPOs);
    tvPurchaseOrders->setObjectName(QStringLiteral("tvPurchaseOrders"));
    tvPurchaseOrders->setHeaderHidden(true);
    lp->addWidget(tvPurchaseOrders, 1);
    lblStatus = new QLabel(tsPOs);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lp->addWidget(lblStatus);
    connect(edFind, &QLineEdit::textChanged, this, [this] { bbnFind->setEnabled(!edFind->text().trimmed().isEmpty()); });
    // Enter goes through the button's enabled state, so a blank search does nothing here either.
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            bbnFind->click();
    });
    // Text typed for one kind of search means nothing for another. Clearing it also turns the Find
    // button off through textChanged. idClicked comes only from a user's click, so checking a
    // button from code leaves the text alone.
    connect(rgFind, &QButtonGroup::idClicked, this, [this] { edFind->clear(); });
    connect(bbnFind, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actFind(); }); });
    connect(bbnFindAgain, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actFindAgain(); }); });
    connect(tvPurchaseOrders, &QTreeWidget::currentItemChanged, this, [this] { ui::runGuarded([this] { nodeChosen(); }); });
    // Only an order node leads to the Items page; other nodes keep the tree's usual double-click
    // behaviour. The order itself is opened by pageChanging, which the index change triggers.
    connect(tvPurchaseOrders, &QTreeWidget::itemDoubleClicked, this, [this] {
        const TIPTreeNodeData *d = TIPTree::NodeData(tvPurchaseOrders->currentItem());
        if (d && d->Kind == inkOrder)
            pcMain->setCurrentIndex(pgItems);
    });
    pcMain->addTab(tsPOs, QStringLiteral("P.O.'s"));
    tvPurchaseOrders->setAccessibleName(pcMain->tabText(pgPOs));

    // The header group of the order pages.
    const auto header = [this](QWidget *page) {
        auto *g = new QGroupBox(QStringLiteral("Current Vendor"), page);
        auto *gl = new QGridLayout(g);
        auto *v = new QLabel(g), *n = new QLabel(g), *s = new QLabel(g), *t = new QLabel(g), *tot = new QLabel(g),
             *d = new QLabel(g);
        gl->addWidget(v, 0, 0);
        gl->addWidget(n, 0, 1);
        gl->addWidget(d, 1, 0);
        gl->addWidget(s, 0, 2);
        gl->addWidget(t, 1, 2);
        gl->addWidget(tot, 2, 2);
        return std::tuple{g, v, n, s, t, tot, d};
    };

    tsItems = new QWidget;
    tsItems->setObjectName(QStringLiteral("tsItems"));
    auto *ip = new QVBoxLayout(tsItems);
    // Only one header group is built, starting on the Items page. pageChanging moves it between
    // Items and Extras, so these label pointers stay valid on both.
    auto [g1, v1, n1, s1, t1, tot1, d1] = header(tsItems);
    lblVendor = v1;
    lblNumber = n1;
    lblSubTotal = s1;
    lblTax = t1;
    lblTotal = tot1;
    lblDates = d1;
    for (auto [l, name] : {std::pair{lblVendor, "lblVendor"}, std::pair{lblNumber, "lblNumber"},
                           std::pair{lblSubTotal, "lblSubTotal"}, std::pair{lblTax, "lblTax"},
                           std::pair{lblTotal, "lblTotal"}, std::pair{lblDates, "lblDates"}})
        l->setObjectName(QLatin1String(name));
    gbCurrentVendor = g1;
    gbCurrentVendor->setObjectName(QStringLiteral("gbCurrentVendor"));
    ip->addWidget(g1);
    // Captions, formats and read-only flags are set on the dataset's fields rather than on the
    // grid, so they are in place before the grid is created over them.
    db::Table &lines = rules_->IPDet;
    const std::pair<const char *, int> lineTitles[] = {{"ITEM", 3008}, {"DESC", 3037}, {"UOfM", 3143},   {"QTY", 3150},
                                                       {"COST", 3039}, {"EXTEND", 3040}, {"Taxable", 3125}};
    for (const auto &[f, t] : lineTitles)
        lines[QLatin1String(f)].displayLabel = LoadZarnResString(t);
    lines[rs("ForSample")].displayLabel = QStringLiteral("S");
    lines[rs("Status")].displayLabel = QStringLiteral("S");
    for (const char *f : {"COST", "EXTEND"})
        lines[QLatin1String(f)].displayFormat = sys.GetPriceDisplayFormat();
    lines[rs("QTY")].displayFormat = sys.GetQtyDisplayFormat();
    // The unit and total are the rules' to set (a read-only field refuses
    // them too); only the status is calculated.
    lines[rs("Status")].readOnly = true;
    dbgItems = new ui::DBGrid(&lines, QStringLiteral("Items"), tsItems);
    dbgItems->setObjectName(QStringLiteral("dbgItems"));
    // The widths below are matched to these columns by position, so a column added or moved here
    // needs the same change in lineWidths. ItemType gets width 0 there and is then passed to
    // ShowItemTypePictures, which shows it as a picture.
    dbgItems->dataSetModel()->setColumns({rs("ITEM"), rs("ItemType"), rs("DESC"), rs("UOfM"), rs("QTY"), rs("ForSample"),
                                          rs("COST"), rs("EXTEND"), rs("Taxable"), rs("Status")});
    const int lineWidths[] = {110, 0, 260, 50, 70, 20, 70, 80, 45, 20};
    for (int c = 0; c < int(std::size(lineWidths)); ++c)
        dbgItems->setColumnTextWidth(c, lineWidths[c]);
    orders::ShowItemTypePictures(*dbgItems, lines, rs("ItemType"), 16);
    ip->addWidget(dbgItems, 1);
    lblFactor = new QLabel(tsItems);
    lblFactor->setObjectName(QStringLiteral("lblFactor"));
    ip->addWidget(lblFactor);
    pcMain->addTab(tsItems, QStringLiteral("Items"));

    tsExtras = new QWidget;
    tsExtras->setObjectName(QStringLiteral("tsExtras"));
    auto *ep = new QVBoxLayout(tsExtras);
    db::Table &extras = rules_->IPDetExtra;
    const std::pair<const char *, int> extraTitles[] = {{"Descript", 3007}, {"Cost", 3039}, {"Taxable", 3125}, {"Acct", 3050}};
    for (const auto &[f, t] : extraTitles)
        extras[QLatin1String(f)].displayLabel = LoadZarnResString(t);
    extras[rs("Status")].displayLabel = QStringLiteral("S");
    extras[rs("Status")].readOnly = true;
    extras[rs("Cost")].displayFormat = sys.GetPriceDisplayFormat();
    // Accounts are typed under the system's own mask, so the layout of an account number is not
    // fixed here.
    extras[rs("Acct")].editMask = sys.GetEditMask();
    dbgExtras = new ui::DBGrid(&extras, QStringLiteral("Extras"), tsExtras);
    dbgExtras->setObjectName(QStringLiteral("dbgExtras"));
    dbgExtras->dataSetModel()->setColumns({rs("Descript"), rs("Acct"), rs("Cost"), rs("Taxable"), rs("Status")});
    // The signal belongs to the selection model, not the grid. Qt replaces that object when a view
    // gets a new model, so a later setModel would silently drop these connections.
    for (ui::DBGrid *grid : {dbgItems, dbgExtras})
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { RefreshCommands(); });
    const int extraWidths[] = {300, 150, 80, 45, 20};
    for (int c = 0; c < 5; ++c)
        dbgExtras->setColumnTextWidth(c, extraWidths[c]);
    ep->addWidget(dbgExtras, 1);
    pcMain->addTab(tsExtras, QStringLiteral("Extras"));
    // Must run after both grids exist and before the actions are created. RefreshCommands uses
    // linesEditor_ without a null test and relies on actNewA still being null until the editors
    // are there.
    buildGridKeys();

    tsNotes = new QWidget;
    tsNotes->setObjectName(QStringLiteral("tsNotes"));
    auto *np = new QVBoxLayout(tsNotes);
    // The memo edits the COMMENTS field of the order header, so notes are saved when the header is
    // posted, by SavePage on leaving the tab or by closing the window.
    dbmNotes = new ui::DBMemo(&rules_->IP, rs("COMMENTS"), QStringLiteral("Notes"), tsNotes);
    dbmNotes->setObjectName(QStringLiteral("dbmNotes"));
    np->addWidget(dbmNotes);
    pcMain->addTab(tsNotes, QStringLiteral("Notes"));

    // The button panel.
    auto *panel = new QHBoxLayout;
    // Makes an action and a matching button. The click triggers the action and the button copies
    // the action's enabled state, so the rest of the code only sets the action. The button's name
    // swaps the "act" prefix for "bbn": "actKill" gives "bbnKill". The command runs guarded, and
    // RefreshCommands follows even when it failed, since a command that stopped half way may still
    // have changed a dataset's state.
    const auto command = [&](QAction *&a, const char *name, const QString &caption, void (TfrmEditPO::*run)()) {
        a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("bbn") + QLatin1String(name).mid(3));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        if (run)
            connect(a, &QAction::triggered, this, [this, run] {
                ui::runGuarded([this, run] { (this->*run)(); });
                RefreshCommands();
            });
        panel->addWidget(b);
    };
    command(actOKA, "actOK", LoadZarnResString(2000), nullptr);
    // Closing is wired by hand rather than through run, so no RefreshCommands follows it;
    // closeEvent does the saving.
    connect(actOKA, &QAction::triggered, this, [this] { close(); });
    command(actNewA, "actNew", LoadZarnResString(2048), &TfrmEditPO::actNew);
    command(actAddA, "actAdd", LoadZarnResString(2006), &TfrmEditPO::actAdd);
    command(actDeleteA, "actDelete", LoadZarnResString(2004), &TfrmEditPO::actDelete);
    command(actKillA, "actKill", LoadZarnResString(2072), &TfrmEditPO::actKill);
    command(actPrintA, "actPrint", LoadZarnResString(2009), &TfrmEditPO::actPrint);
    command(actPickA, "actPick", LoadZarnResString(2002), &TfrmEditPO::actPick);
    command(actCancelLineA, "actCancelLine", LoadZarnResString(2073), &TfrmEditPO::actCancelLine);
    command(actChangeA, "actChange", LoadZarnResString(2146), &TfrmEditPO::actChange);
    command(actRMAA, "actRMA", QStringLiteral("Request RMA"), &TfrmEditPO::actRMA);
    command(actAddPresetA, "actAddPreset", QStringLiteral("Add Presets"), &TfrmEditPO::actAddPreset);
    command(actHelpA, "actHelp", LoadZarnResString(2003), nullptr);
    root->addLayout(panel);

    pmCosting = new QMenu(this);
    mniPickCost = pmCosting->addAction(QStringLiteral("Pick Costing Level"));
    mniPickCost->setObjectName(QStringLiteral("mniPickCost"));
    mniPickOrderFactor = pmCosting->addAction(QStringLiteral("Pick Order Factor"));
    mniPickOrderFactor->setObjectName(QStringLiteral("mniPickOrderFactor"));
    actCorrectCostA = pmCosting->addAction(QStringLiteral("Correct Cost"));
    actCorrectCostA->setObjectName(QStringLiteral("actCorrectCost"));
    connect(mniPickCost, &QAction::triggered, this, [this] { ui::runGuarded([this] { rules_->PickCostLevel(); }); });
    connect(mniPickOrderFactor, &QAction::triggered, this, [this] { ui::runGuarded([this] { rules_->PickOrderFactor(); }); });
    connect(actCorrectCostA, &QAction::triggered, this, [this] { ui::runGuarded([this] { actCorrectCost(); }); });
    dbgItems->setContextMenuPolicy(Qt::CustomContextMenu);
    // The states are recomputed just before the menu appears, so they match the current line. The
    // point arrives in viewport coordinates, hence the mapping through the viewport rather than
    // the grid, whose origin also takes in the headers.
    connect(dbgItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        RefreshCommands();
        pmCosting->popup(dbgItems->viewport()->mapToGlobal(p));
    });

    // Connected last on purpose. QTabWidget emits currentChanged when its first tab is added, and
    // pageChanging would then run on a half-built form.
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int to) { pageChanging(to); });
}

// ---- pages -----------------------------------------------------------------

bool TfrmEditPO::SavePage(int page)
{
    // Returns false when a post throws. The line or charge goes first, and if it is refused the
    // exception skips the header post and leaves newOrder_ as it was. Datasets in Browse state
    // have nothing pending and are left alone. The list page has nothing to save, so it succeeds
    // at once.
    return ui::runGuarded([&] {
        TEditPORules &r = *rules_;
        if (page == pgItems && r.IPDet.state() != db::DataSetState::Browse)
            r.IPDet.post();
        if (page == pgExtras && r.IPDetExtra.state() != db::DataSetState::Browse)
            r.IPDetExtra.post();
        if (page != pgPOs && r.IP.state() != db::DataSetState::Browse)
            r.IP.post();
        if (page != pgPOs)
            newOrder_ = false;
    });
}

// currentChanged arrives after the tab has already switched, so a refusal has to switch back.
// page_ is the page the rest of the code believes in, and it moves only once the change is
// accepted.
void TfrmEditPO::pageChanging(int to)
{
    if (switching_)
        return;
    const int from = page_;
    // Restoring the old tab emits currentChanged again; switching_ makes that nested call return
    // at once instead of trying to save or open a second time.
    const auto stay = [&] {
        switching_ = true;
        pcMain->setCurrentIndex(from);
        switching_ = false;
    };
    if (from == pgPOs && to != pgPOs) {
        const TIPTreeNodeData *d = TIPTree::NodeData(tvPurchaseOrders->currentItem());
        // newOrder_ is tested first, so an order just raised or shown by number is not replaced by
        // whatever the tree has selected. Otherwise the selected node must be an order and must
        // open, or the list stays in front.
        if (!newOrder_ && !(d && d->Kind == inkOrder && rules_->OpenOrder(d->Key))) {
            stay();
            return;
        }
    } else if (!SavePage(from)) {
        stay();
        return;
    }
    page_ = to;
    if (to == pgPOs) {
        if (listOutOfDate_) {
            // The number is read before the rebuild because refreshList selects the first node,
            // and nodeChosen may then open a different order. Find then looks for the remembered
            // number, under a search kind the radio buttons do not offer.
            const QString number = rules_->Number();
            refreshList();
            tree_->Find(number, 5);
            listOutOfDate_ = false;
        }
        tvPurchaseOrders->setFocus();
    } else {
        // The vendor group moves onto the page that shows it.
        if (to == pgItems || to == pgExtras) {
            // The cast relies on both pages being built with a QVBoxLayout. insertWidget gives the
            // group the new page as parent and so takes it off the old one; index 0 keeps it above
            // the grid.
            auto *layout = static_cast<QVBoxLayout *>(pcMain->widget(to)->layout());
            layout->insertWidget(0, gbCurrentVendor);
            gbCurrentVendor->show();
        } else {
            gbCurrentVendor->hide();
        }
        refreshHeader();
    }
    RefreshCommands();
}

// Opens an order by its number, without going through the tree. newOrder_ is raised only around
// the tab change, so pageChanging accepts leaving the list, and is lowered again so that the next
// move follows the tree selection. The result is read from page_, not from the tab call, because
// pageChanging can refuse when the page being left fails to save.
bool TfrmEditPO::ShowOrder(const QString &number)
{
    if (!rules_->OpenOrder(number))
        return false;
    newOrder_ = true; // leaving the list is allowed for the order just chosen
    if (pcMain->currentIndex() == pgItems) {
        refreshHeader(); // already on the page: no page change shows it
        RefreshCommands();
    }
    pcMain->setCurrentIndex(pgItems);
    newOrder_ = false;
    return page_ == pgItems;
}

// Fills the group from the open order, and does nothing while none is loaded. It also runs on
// totalsChanged, so the figures follow the typing. The total is added here from the two amounts
// shown: a sub total of 100.00 and tax of 5.00 give 105.00.
void TfrmEditPO::refreshHeader()
{
    TEditPORules &r = *rules_;
    if (r.IP.isEmpty())
        return;
    // The header holds only the vendor's ID, so the name is looked up in VEND and trimmed for
    // display.
    const QString vend = r.Con()
                             .scalar(rs("SELECT COMPANY FROM VEND WHERE ID = :V"), {{rs("V"), r.IP[rs("ID")].asString()}})
                             .toString()
                             .trimmed();
    lblVendor->setText(r.Vendor() + QStringLiteral(" - ") + vend);
    lblNumber->setText((r.IP[rs("RMA")].asBoolean() ? QStringLiteral("R.M.A. # : ") : QStringLiteral("P.O. # : "))
                       + r.Number().trimmed());
    // As typed: a line or charge not yet saved counts as it stands.
    const TEditPORules::TTotals shown = r.ShownTotals();
    const Money sub = shown.subTotal, tax = shown.tax;
    lblSubTotal->setText(QStringLiteral("Sub Total : ") + money(sub));
    lblTax->setText(QStringLiteral("GST : ") + money(tax));
    lblTotal->setText(QStringLiteral("Total : ") + money(sub + tax));
    lblDates->setText(QStringLiteral("Date : ") + r.IP[rs("DATE")].displayText() + QStringLiteral("   Required : ")
                      + r.IP[rs("RequiredDate")].displayText());
}

// The first call creates the tree and later ones rebuild it in place, so tree_ is set from the
// constructor on and the find commands can use it untested. Selecting the first node fires
// nodeChosen, which may open an order; callers that need the current one must note its number
// first.
void TfrmEditPO::refreshList()
{
    if (!tree_) {
        tree_ = std::make_unique<TIPTree>(tvPurchaseOrders, sysModule().MainCon());
        tree_->Build();
    } else {
        tree_->Rebuild();
    }
    lblStatus->clear();
    if (tvPurchaseOrders->topLevelItemCount())
        tvPurchaseOrders->setCurrentItem(tvPurchaseOrders->topLevelItem(0));
    edFind->clear();
    // Set explicitly because clearing a box that is already empty emits no textChanged. Find Again
    // goes off as well, since the previous search ran on the old nodes.
    bbnFind->setEnabled(false);
    bbnFindAgain->setEnabled(false);
}

// Opens the selected order straight away, so commands used from the list act on it before any page
// is shown. On a node that is not an order the status is cleared and the open datasets are left as
// they were.
void TfrmEditPO::nodeChosen()
{
    const TIPTreeNodeData *d = TIPTree::NodeData(tvPurchaseOrders->currentItem());
    if (!d || d->Kind != inkOrder) {
        lblStatus->clear();
        return;
    }
    rules_->OpenOrder(d->Key);
    // Indexed by the node's State, so the order of the numbers matters: State 0 shows text 5061
    // and State 2 shows 5057. A State of 6 or more has no text and shows blank.
    const int texts[] = {5061, 5059, 5057, 5060, 5058, 5062};
    lblStatus->setText(d->State < 6 ? LoadZarnResString(texts[d->State]) : QString());
    RefreshCommands();
}

// The one place where enabled states are set. It derives them all afresh from the page and the
// rules, so it can be called at any time and in any order. It runs on each scroll, state change
// and cell change and includes a query for the sales unit, so slow work added here would be felt
// while typing.
void TfrmEditPO::RefreshCommands()
{
    // Signals can arrive while buildForm is still running; until the first action exists there is
    // nothing to set.
    if (!actNewA)
        return;
    TEditPORules &r = *rules_;
    const bool list = page_ == pgPOs;
    actNewA->setEnabled(r.CanNew(list));
    // Add and Delete serve both grids, so each pairs a page with that page's own rule. On the list
    // and notes pages both are off.
    actAddA->setEnabled((page_ == pgItems && r.CanAddLine()) || (page_ == pgExtras && r.CanAddExtra()));
    actDeleteA->setEnabled((page_ == pgItems && r.CanDeleteLine()) || (page_ == pgExtras && r.CanDeleteExtra()));
    actKillA->setEnabled(r.CanKill(list));
    actPrintA->setEnabled(!list && !r.IP.isEmpty());
    // Pick is for the cell under the cursor: an item of a stock order, an
    // account, a tax code.
    actPickA->setEnabled(!r.IP.isEmpty() && !r.Posted() && buttonPick(pageEditor()));
    actCancelLineA->setEnabled(page_ == pgItems && r.CanCancelLine());
    actChangeA->setEnabled(r.CanChangeVendor(list));
    // The returns form is another unit's; until it registers, the command is off.
    const QString kind = r.Kind();
    // An order qualifies when its kind is blank, P or M, it is not cancelled and its PORECEIPT
    // field is set. The isEmpty test comes before the field is read, so no value is taken from an
    // empty header.
    actRMAA->setEnabled(page_ == pgItems && ShellRoutineRegistered(QStringLiteral("ExecuteReturnsForOrder"))
                        && (kind.isEmpty() || kind == QLatin1String("P") || kind == QLatin1String("M")) && !r.Cancelled()
                        && !r.IP.isEmpty() && r.IP[rs("PORECEIPT")].asBoolean());
    actAddPresetA->setEnabled(page_ == pgExtras && r.CanAddExtra());
    actCorrectCostA->setEnabled(page_ == pgItems && r.CanCorrectCost());
    mniPickCost->setEnabled(page_ == pgItems && r.CanPickCostLevel());
    mniPickOrderFactor->setEnabled(page_ == pgItems && r.CanPickOrderFactor());
    // The sample mark applies to stock orders only, so its column disappears for the others;
    // toggleSample refuses them as well.
    dbgItems->setColumnHidden(linesEditor_->columnOf(rs("ForSample")), !r.IsStockOrder());
    if (!r.IPDet.isEmpty() && !r.IPDet[rs("UOfM")].isNull()) {
        const QString qf = sysModule().GetQtyDisplayFormat();
        const double f = r.IPDet[rs("Factor")].isNull() ? 0 : r.IPDet[rs("Factor")].value().toDouble();
        const double q = r.IPDet[rs("QTY")].isNull() ? 0 : r.IPDet[rs("QTY")].value().toDouble();
        const QString sales = r.Con()
                                  .scalar(rs("SELECT UOFMSales FROM ITEM WHERE ITEM = :I"), {{rs("I"), r.IPDet[rs("ITEM")].asString()}})
                                  .toString()
                                  .trimmed();
        const QString unit = r.IPDet[rs("UOfM")].asString().trimmed();
        // Spells out the line's unit in the item's sales unit. With unit CASE, factor 12, sales
        // unit EA and quantity 3 it reads "1 CASE = 12 EA. 3 CASE = 36 EA.", apart from the number
        // format. A null factor counts as 0, and a null or zero quantity drops the second
        // sentence.
        QString text = QStringLiteral("1 %1 = %2 %3.").arg(unit, db::formatValue(db::FieldType::Double, f, qf), sales);
        if (q != 0)
            text += QStringLiteral(" %1 %2 = %3 %4.")
                        .arg(db::formatValue(db::FieldType::Double, q, qf), unit,
                             db::formatValue(db::FieldType::Double, q * f, qf), sales);
        lblFactor->setText(text);
    } else {
        lblFactor->clear();
    }
}

// ---- commands --------------------------------------------------------------

void TfrmEditPO::actNew()
{
    TEditPORules &r = *rules_;
    if (!r.CanNew(page_ == pgPOs))
        return;
    TdmSys &sys = sysModule();
    // Only a proposal, worked out from today and the system's PODAYS setting; the dialog's own
    // date is what the order gets.
    const QDate required = NewPORequiredDate(QDate::currentDate(), sys.Sys()[rs("PODAYS")].asInteger());
    TfrmSetIPDispatchDate dispatch(required, this);
    if (ui::prompter().runModal(dispatch) != QDialog::Accepted)
        return;
    TEditPORules::TNewOrder o;
    o.required = dispatch.RequiredDate();
    o.shipMode = dispatch.ShipMode();
    o.warehouse = dispatch.WarehouseID();
    o.exact = dispatch.Exact();
    o.dispatch = dispatch.DispatchDate();
    o.method = dispatch.MethodID();
    // Yes and No carry their own captions here: Yes picks a vendor directly, No picks an item and
    // takes the vendor from it. Cancel leaves with nothing written.
    const ui::Button b = ui::prompter().message(ui::MessageKind::Confirm, 14013, LoadZarnResString(14013),
                                                ui::Button::Yes | ui::Button::No | ui::Button::Cancel,
                                                {{ui::Button::Yes, LoadZarnResString(2075)},
                                                 {ui::Button::No, LoadZarnResString(2076)}});
    if (b == ui::Button::Yes) {
        // The result is not tested here because a cancelled pick leaves the vendor blank, which
        // the check after the branches catches.
        picklists::CallVendorPick(sys.MainCon(), o.vendor, picklists::TVendorWhat::vwVendNoSerice);
    } else if (b == ui::Button::No) {
        QString item;
        orders::PickItem(QString(), TItemTypes{itProduct, itStockItem, itExpenseItem}, false, true, QString(), item);
        if (item.trimmed().isEmpty())
            return;
        o.item = item;
        o.vendor = r.VendorOfItem(item);
    } else {
        return;
    }
    if (o.vendor.trimmed().isEmpty())
        return;
    // Every check before anything is written.
    r.CheckNewOrderVendor(o.vendor);
    const QString number = r.NewOrderNumber();
    r.RaiseNewOrder(o, number);
    // Both flags must be set before the tab changes, because pageChanging runs inside
    // setCurrentIndex. newOrder_ keeps it from opening the tree's selection over the new order,
    // and listOutOfDate_ brings the order into the tree on the next return to the list.
    listOutOfDate_ = true;
    newOrder_ = true;
    pcMain->setCurrentIndex(pgItems);
}

// Checks the rules itself because appendRow calls it as well as the button. The appended row is
// only pending: it is stored when the user leaves the page, starts another row or closes the
// window.
void TfrmEditPO::actAdd()
{
    if (page_ == pgItems && rules_->CanAddLine()) {
        rules_->IPDet.append();
        dbgItems->setFocus();
    } else if (page_ == pgExtras && rules_->CanAddExtra()) {
        rules_->IPDetExtra.append();
        dbgExtras->setFocus();
    }
}

void TfrmEditPO::actDelete()
{
    if (page_ == pgItems)
        rules_->DeleteLine();
    else if (page_ == pgExtras)
        rules_->DeleteExtra();
}

void TfrmEditPO::actKill()
{
    if (!rules_->KillOrder())
        return;
    refreshList();
    // The order is gone, so the tab is switched with pageChanging silenced; otherwise it would try
    // to save the page being left. As that call returns early, page_ has to be set by hand.
    switching_ = true;
    pcMain->setCurrentIndex(pgPOs);
    switching_ = false;
    page_ = pgPOs;
}

void TfrmEditPO::actPrint()
{
    // Saved first so that the printout, which is given only the order's kind, vendor and number,
    // includes what was just typed. If the save throws, nothing is printed.
    rules_->SaveAll();
    TEditPORules &r = *rules_;
    if (orders::PrintPurchaseOrders(r.Kind(), r.Vendor(), r.Number(), QString(), false)) {
        // The order is marked as printed only when the print call reports success, so a cancelled
        // print leaves the mark unchanged.
        sysModule().EditRecord(r.IP);
        r.IP[rs("PRINTED")].setAsBoolean(true);
        r.IP.post();
    }
}

void TfrmEditPO::actPick()
{
    if (rules_->Posted())
        return;
    if (ui::LineGridEditor *editor = pageEditor(); buttonPick(editor))
        editor->pickCurrent();
}

void TfrmEditPO::actCancelLine()
{
    if (rules_->CancelLine()) {
        listOutOfDate_ = true;
        refreshHeader();
    }
}

void TfrmEditPO::actChange()
{
    TEditPORules &r = *rules_;
    // Tested before the vendor list opens, so the user is not asked for a choice that would be
    // refused. The exception reaches the guard around the command and ends it with nothing
    // changed.
    if (r.SupplierInvoiceLines() > 0)
        throw EZarnException(6574);
    QString vendor;
    if (!picklists::CallVendorPick(sysModule().MainCon(), vendor, picklists::TVendorWhat::vwVendNoSerice) || vendor.isEmpty())
        return;
    r.ChangeVendor(vendor);
    listOutOfDate_ = true;
    refreshHeader();
}

void TfrmEditPO::actRMA()
{
    if (!ShellRoutineRegistered(QStringLiteral("ExecuteReturnsForOrder")))
        return;
    // The routine is found by name, and the template arguments must match the signature it was
    // registered with: no result and one QString, the order number.
    CallShellRoutine<void, QString>(QStringLiteral("ExecuteReturnsForOrder"), rules_->Number());
    listOutOfDate_ = true;
}

void TfrmEditPO::actAddPreset() { rules_->AddPresets(); }

void TfrmEditPO::actCorrectCost()
{
    TEditPORules &r = *rules_;
    if (!r.CanCorrectCost())
        return;
    // The dialog works on the line's RecID rather than on the open dataset, so afterwards the line
    // is read again. corrected_ is reloaded before the refresh, so the repaint already has the new
    // colours.
    ExecuteCorrectCost(r.IPDet[rs("RecID")].asLargeInt(), this);
    corrected_ = r.LinesWithCostCorrection();
    r.IPDet.refresh();
}

void TfrmEditPO::actFind()
{
    // Find Again is offered only after a hit, because FindNext continues from the search that the
    // tree remembers.
    if (tree_->Find(edFind->text().trimmed(), rgFind->checkedId())) {
        bbnFindAgain->setEnabled(true);
    } else {
        bbnFindAgain->setEnabled(false);
        ui::showMessage(ui::MessageKind::Info, 6077, LoadZarnResString(6077));
    }
}

void TfrmEditPO::actFindAgain()
{
    if (!tree_->FindNext()) {
        // Once there is no further match the button goes off, until a new Find succeeds.
        bbnFindAgain->setEnabled(false);
        ui::showMessage(ui::MessageKind::Info, 6077, LoadZarnResString(6077));
    }
}

// ---- the grids' keys -------------------------------------------------------

void TfrmEditPO::buildGridKeys()
{
    using ui::CellKind;
    using ui::LineGridColumn;
    // Picks with these triggers answer the Pick button and a double click. The quantity's
    // converter uses PickByKey alone, so the Pick button stays off in that column.
    const unsigned picks = ui::PickByButton | ui::PickByDoubleClick;
    // Shared by both grids. The code goes in as the current value and comes back as the chosen
    // one; an empty optional means the pick was cancelled and the cell keeps its value.
    const auto taxCode = [](int, const QString &current) -> std::optional<QString> {
        QString code = current.trimmed();
        if (!picklists::CallPickGSTRate(sysModule().MainCon(), code))
            return std::nullopt;
        return code;
    };
    // Each editor is its grid's child, so it goes with the grid.
    // A line: item, description or unit, then quantity, then cost; past the
    // cost a new line.
    linesEditor_ = new ui::LineGridEditor(
        dbgItems,
        {LineGridColumn(rs("ITEM"))
             .then(rs("QTY"))
             .picked([this](int, const QString &typed) { return pickLineItem(typed); }, picks)
             .pickGoesTo(rs("QTY")),
         LineGridColumn(rs("ItemType"), CellKind::ReadOnly).then(rs("QTY")),
         LineGridColumn(rs("DESC")).then(rs("QTY")),
         LineGridColumn(rs("UOfM"), CellKind::ReadOnly).then(rs("QTY")),
         LineGridColumn(rs("QTY"), CellKind::Quantity)
             .then(rs("COST"))
             .picked([this](int, const QString &) { return convertQuantity(); }, ui::PickByKey,
                     QKeySequence(Qt::SHIFT | Qt::Key_F5)),
         // The sample mark is the window's (Space, a double click).
         LineGridColumn(rs("ForSample"), CellKind::ReadOnly).then(rs("COST")),
         // A line's cost is stored as the calculator gives it; a charge's,
         // like its typed text, to the cent.
         LineGridColumn(rs("COST"), CellKind::Money).unrounded().thenNewLine(),
         LineGridColumn(rs("EXTEND"), CellKind::ReadOnly).thenNewLine(),
         LineGridColumn(rs("Taxable")).thenNewLine().picked(taxCode, picks).pickGoesTo(rs("Status")),
         LineGridColumn(rs("Status"), CellKind::ReadOnly).thenNewLine()});
    // After the editor's, so it sees the sample column's keys first.
    dbgItems->installEventFilter(this);
    // The grid gets the key presses but its viewport gets the mouse events, so the filter is
    // needed on both for Space and the double click to work.
    dbgItems->viewport()->installEventFilter(this);
    // Asked at the time of use rather than once, since the open order changes while the editor
    // lives. Lines need a stock order as well; charges need only an order that is not posted.
    linesEditor_->setAllowed([this](int, const QString &) { return !rules_->Posted() && rules_->IsStockOrder(); });
    linesEditor_->setAppend([this] { return appendRow(rules_->IPDet, rules_->CanAddLine()); });
    // A charge: description, account, cost, tax code; past it a new charge.
    extrasEditor_ = new ui::LineGridEditor(
        dbgExtras,
        {LineGridColumn(rs("Descript")).then(rs("Acct")),
         LineGridColumn(rs("Acct"))
             .then(rs("Cost"))
             .picked([](int, const QString &current) -> std::optional<QString> {
                 QString acct;
                 // Limited to the user's own entity, with the cell's text passed in as the
                 // starting value. An empty result is a cancelled pick and leaves the account as
                 // it was.
                 acctpick::PickNonInventoryAcct(current, CurrentModuleUser().entity, acct);
                 if (acct.isEmpty())
                     return std::nullopt;
                 return acct;
             }, picks)
             .pickGoesTo(rs("Cost")),
         LineGridColumn(rs("Cost"), CellKind::Money).then(rs("Taxable")),
         LineGridColumn(rs("Taxable")).thenNewLine().picked(taxCode, picks).pickGoesTo(rs("Status")),
         LineGridColumn(rs("Status"), CellKind::ReadOnly).thenNewLine()});
    extrasEditor_->setAllowed([this](int, const QString &) { return !rules_->Posted(); });
    extrasEditor_->setAppend([this] { return appendRow(rules_->IPDetExtra, rules_->CanAddExtra()); });
}

// Returns null on the list and notes pages, so callers must test it; buttonPick accepts null and
// answers false.
ui::LineGridEditor *TfrmEditPO::pageEditor() const
{
    return page_ == pgItems ? linesEditor_ : page_ == pgExtras ? extrasEditor_ : nullptr;
}

// Having a pick is not enough: it must also answer the button. On an item's quantity the pick
// answers only its key, so this returns false. RefreshCommands and actPick share the test, so the
// button and its action agree.
bool TfrmEditPO::buttonPick(const ui::LineGridEditor *editor) const
{
    if (!editor || !editor->currentHasPick())
        return false;
    const ui::LineGridColumn *c = editor->columnAt(editor->view()->currentIndex().column());
    return c && (c->pickTriggers & ui::PickByButton);
}

// If the pending row is refused, post throws before actAdd and the user stays on that row. rows is
// used only for that save: the new row is added by actAdd according to page_, so the dataset
// passed must be that of the page in front.
bool TfrmEditPO::appendRow(db::DataSet &rows, bool canAdd)
{
    if (!canAdd)
        return false;
    // A new row starts only once the one being typed is saved.
    if (rows.state() != db::DataSetState::Browse)
        rows.post();
    actAdd();
    return true;
}

// Offers the same item types as a new order, but passes the order's vendor to the pick where
// actNew passes none. A blank result counts as cancelled and keeps what was typed.
std::optional<QString> TfrmEditPO::pickLineItem(const QString &typed)
{
    QString item;
    orders::PickItem(typed.trimmed(), TItemTypes{itProduct, itStockItem, itExpenseItem}, false, true, rules_->Vendor(), item);
    if (item.trimmed().isEmpty())
        return std::nullopt;
    return item.trimmed();
}

bool TfrmEditPO::eventFilter(QObject *watched, QEvent *event)
{
    const int sampleColumn = linesEditor_ ? linesEditor_->columnOf(rs("ForSample")) : -1;
    const bool space = watched == dbgItems && event->type() == QEvent::KeyPress
                       && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                       && dbgItems->currentIndex().column() == sampleColumn;
    const bool doubleClick =
        watched == dbgItems->viewport() && event->type() == QEvent::MouseButtonDblClick
        && dbgItems->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).column() == sampleColumn;
    // The test for -1 is essential: an invalid index also has column -1, so without the sample
    // column a click on empty space would count as a hit. Returning true consumes the event, so
    // the grid does not act on the Space or the double click itself.
    if (sampleColumn >= 0 && (space || doubleClick)) {
        ui::runGuarded([this] { toggleSample(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Flips the mark in the pending row and leaves the saving to the usual post. edit() is called only
// from Browse, because a row being typed or inserted is already open for changes.
void TfrmEditPO::toggleSample()
{
    db::Table &lines = rules_->IPDet;
    if (lines.isEmpty() || rules_->Posted() || !rules_->IsStockOrder())
        return;
    if (lines.state() == db::DataSetState::Browse)
        lines.edit();
    db::Field &sample = lines[QStringLiteral("ForSample")];
    sample.setAsBoolean(!sample.asBoolean());
}

std::optional<QString> TfrmEditPO::convertQuantity()
{
    // The quantity typed in another of the item's units, converted to the line's.
    db::Table &lines = rules_->IPDet;
    if (lines.isEmpty() || rules_->Posted() || lines[QStringLiteral("ITEM")].asString().trimmed().isEmpty())
        return std::nullopt;
    // A factor of 0 means none is set, so the calculator is given 1.0 instead, one unit for one.
    const double factor = lines[QStringLiteral("Factor")].asFloat();
    double quantity = lines[QStringLiteral("QTY")].asFloat();
    if (CallFactorCalc(lines[QStringLiteral("ITEM")].asString(), lines[QStringLiteral("UOfM")].asString(), quantity,
                       factor == 0 ? 1.0 : factor)) {
        // The calculator has already put its answer into quantity; the line is opened for editing
        // only now, so a cancelled calculation leaves it untouched.
        if (lines.state() == db::DataSetState::Browse)
            lines.edit();
        lines[QStringLiteral("QTY")].setAsFloat(quantity);
    }
    return std::nullopt; // stored here, unrounded, as the calculator gave it
}

// An ignored close event keeps the window alive, and since deletion on close happens only once the
// close is accepted, the form and its unsaved rows survive for correction.
void TfrmEditPO::closeEvent(QCloseEvent *event)
{
    // Nothing typed is lost: a pending charge, line and header are saved, and
    // a refused save keeps the window open with its reason.
    const bool saved = ui::runGuarded([this] { rules_->SaveAll(); });
    if (!saved) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace zarn::ip
