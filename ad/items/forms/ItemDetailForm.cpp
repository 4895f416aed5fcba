/*
 * Builds and drives the item window: a tree of items on one page, and detail, history, sales and
 * availability pages that show the row chosen there. The data module dm_ holds the item table;
 * controls bind to it, and its state changes run UpdateActions, which sets the buttons. Page
 * changes go through GoToPage, which calls leavePage and then enterPage: leaving Edit finds the
 * item, entering Detail puts its row in edit, leaving Detail posts it. SetupForItemType shapes
 * Detail by item type, and the user's rights and the two costing options are then laid over that.
 */
#include "zarn/ad/ItemDetailForm.h"

#include "../ItemText.h"
#include "zarn/ad/ItemRules.h"

#include "zarn/ad/ItemFactorForms.h"
#include "zarn/ad/ItemNewDialogs.h"
#include "zarn/base/Calc.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/OutputSettings.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QString msg(int n)
{
    return LoadZarnResString(n);
}

// An index without a button is passed over, so a stored default outside the group leaves the
// present choice standing. Checking a button this way does not emit idClicked, so a caller has to
// carry out itself what the click handler would have done.
void check(QButtonGroup *g, int index)
{
    if (QAbstractButton *b = g->button(index))
        b->setChecked(true);
}

const orders::TItemNodeData *dataOf(const QTreeWidgetItem *n)
{
    return orders::TdmItemTree::NodeData(n);
}

// Decides whether the Availability tab is offered: treeClicked hands the result to showDetailTabs,
// so a labour or sample item gets Detail, History and Sales Detail but no Availability.
bool ownsStock(int type)
{
    return type == itProduct || type == itRollStock || type == itStockItem || type == itShortEnd;
}

} // namespace

// ------------------------------------------------------------------ legend

TfrmItemLegend::TfrmItemLegend(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(s("Item Legend"));
    auto *v = new QVBoxLayout(this);
    gbLegend = new QGroupBox(s("Legend"), this);
    // Six rows of 16 pixels and 30 more for the title and edges, 126 in all, matching the row step
    // used in paintEvent.
    gbLegend->setMinimumSize(300, 6 * 16 + 30);
    v->addWidget(gbLegend);
}

// Draws the rows by hand on this widget rather than with labels. The group box is a direct child,
// so its geometry is already in the coordinates the painter uses.
void TfrmItemLegend::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    // The larger inset at the top, 20 against 8 elsewhere, keeps the white area below the group
    // box's title.
    const QRect box = gbLegend->geometry().adjusted(8, 20, -8, -8);
    p.setPen(palette().color(QPalette::Dark));
    p.fillRect(box, Qt::white);
    p.drawRect(box);
    p.setPen(Qt::black);
    // The tree's node pictures by type, then its three overlays.
    const QStringList left{msg(142), msg(143), msg(144), msg(145), msg(146), msg(567)};
    // The texts and types of a column are read by the same index, so an entry added to one list
    // needs its partner in the other and a higher loop bound.
    const int leftTypes[] = {itProduct, itRollStock, itSample, itLabour, itNonInventory, itStockItem};
    const QStringList right{msg(504), msg(387), msg(576), s("Discontinued"), s("Zero on Hand"), s("On Special")};
    const int rightTypes[] = {itKit, itExpenseItem, itShortEnd, itProduct, itProduct, itProduct};
    for (int i = 0; i < 6; ++i) {
        const int y = box.top() + 4 + i * 16;
        orders::TdmItemTree::ItemIcon(leftTypes[i], 0).paint(&p, box.left() + 4, y, 16, 16);
        p.drawText(box.left() + 24, y + 12, left.at(i));
        // The second argument picks the overlay: rows 0 to 2 pass 0 for the plain type picture,
        // while rows 3, 4 and 5 pass 1, 2 and 3 to show the overlays on the product picture.
        orders::TdmItemTree::ItemIcon(rightTypes[i], i < 3 ? 0 : i - 2).paint(&p, box.center().x() + 4, y, 16, 16);
        p.drawText(box.center().x() + 24, y + 12, right.at(i));
    }
}

// ------------------------------------------------------------------ window

TfrmItemDetail::TfrmItemDetail(TdmSys &sys, QWidget *parent) : QWidget(parent), sys_(sys)
{
    // The wait cursor covers the whole construction. Restore takes it off in its destructor, so it
    // also goes when something further down throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    setWindowTitle(s("Item Detail"));
    // The data module has to exist before the pages are built, because their controls are bound to
    // its tables and queries as they are created.
    dm_ = std::make_unique<TDMItemDet>(sys, this);
    const ModuleUser &user = CurrentModuleUser();
    // A level that is not recognised counts as 0, which fails both tests for more than 4: the one
    // for New and the one that keeps the costing groups visible.
    accessLevel_ = IsAccessLevel(user.accessLevel) ? user.accessLevel.digitValue() : 0;
    // Right 22 covers the true costs and 23 the buffered ones. applyRights hides each set by its
    // own right, while special costing and Excel pricing need both, which is what mayCost_
    // records.
    const auto holds = [&](int menu) { return CheckRights(user.userName, menu, *sys.MainCon()); };
    costsTrue_ = holds(22);
    costsBuffered_ = holds(23);
    mayCost_ = costsTrue_ && costsBuffered_;

    auto *v = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    v->addWidget(pcMain);
    // The order of both lists has to match the pg constants, since those index pageWidgets here
    // and serve as tab indexes in pcMain later.
    const QStringList pages{s("Edit"), s("Detail"), s("History"), s("Sales Detail"), s("Availablity")};
    QWidget *pageWidgets[5];
    const char *const pageNames[] = {"tsEdit", "tsDetail", "tsHistory", "tsSalesDetail", "tsAvailability"};
    for (int i = 0; i < 5; ++i) {
        pageWidgets[i] = new QWidget(pcMain);
        pageWidgets[i]->setObjectName(QLatin1String(pageNames[i]));
        pcMain->addTab(pageWidgets[i], pages.at(i));
    }
    buildEditPage(pageWidgets[pgEdit]);
    // Fills edits_ through addRow and addCheck, so it has to run before the loop that installs the
    // event filter on what it finds there.
    buildDetailPage(pageWidgets[pgDetail]);
    // The calculator key, the key filters and Backspace on the lists.
    for (QWidget *w : std::as_const(edits_))
        w->installEventFilter(this);
    buildHistoryPage(pageWidgets[pgHistory]);
    buildSalesPage(pageWidgets[pgSalesDetail]);
    buildAvailabilityPage(pageWidgets[pgAvailability]);
    // Comes after the pages, because from here on a focus or state change calls UpdateActions,
    // which reads edFind, pcDetail and the costing check boxes.
    buildButtons();
    resize(751 + 300, 472 + 200);
    applyRights();

    // Works on tvItems, so it is made once the Edit page stands. Handlers wired on that page reach
    // the tree through this pointer.
    tree_ = std::make_unique<orders::TdmItemTree>(
        sys.MainCon(), tvItems,
        TItemTypes{itProduct, itRollStock, itSample, itLabour, itNonInventory, itStockItem, itExpenseItem, itShortEnd},
        false, QString());
    // Ties the panels and the visible tabs to the node that was clicked.
    tree_->OnClick = [this] { treeClicked(); };

    // Find defaults: the system's, then the first right held decides Find By.
    const orders::TOutputSettings settings = orders::TOutputSettings::Read(*sys.MainCon());
    // These defaults go in before setFindBy, which may overrule them: if right 18 is held, the
    // search by item number forces Starting and All Cat. whatever the settings say.
    check(bgFindType, settings.DefFindType);
    check(bgFindIn, settings.DefFindIn);
    int findBy = 1;
    // The pairs are tried in order and the first right held wins: a user with 19 and 20 gets
    // Description, index 1. With none of them held, the 1 set above stands as well.
    for (const auto &[menu, index] : {std::pair{18, 0}, {19, 1}, {20, 3}, {21, 5}, {78, 6}})
        if (holds(menu)) {
            findBy = index;
            break;
        }
    setFindBy(findBy);

    // Starting state with several locations. Afterwards treeClicked shows the panel's bin line for
    // short ends, and SetupForItemType decides the Detail page's row by type.
    if (sys.MultiLoc()) {
        if (QWidget *w = FieldRow(s("BinLocation")))
            w->hide();
        itemPanel.value(s("BinLocation"))->parentWidget()->hide();
    }
    // The tab widget has already moved when this runs, so the old page is put back first and
    // GoToPage decides whether the move takes place. switching_ keeps that correction from being
    // taken for another click.
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (switching_)
            return;
        const int from = page_;
        switching_ = true;
        pcMain->setCurrentIndex(from);
        switching_ = false;
        GoToPage(index);
    });
    // No item is chosen yet, so the window opens with the Edit tab alone and its panels hidden.
    showDetailTabs(false, false);
    pnlItemSummary->hide();
    pnlItemDetails->hide();
    gbLocations->hide();
    UpdateActions();
}

// Lets go of the tree helper first, while the tree widget and the data module it may reach are
// still alive.
TfrmItemDetail::~TfrmItemDetail()
{
    tree_.reset();
}

// Puts the tree on the left and the summary, item panel, locations, search and filters on the
// right. The handlers wired at the end use tree_, which the constructor makes later, so building
// the page must not start a search or toggle a filter.
void TfrmItemDetail::buildEditPage(QWidget *page)
{
    auto *h = new QHBoxLayout(page);
    auto *gbItems = new QGroupBox(s("Items"), page);
    auto *gv = new QVBoxLayout(gbItems);
    tvItems = new QTreeWidget(gbItems);
    tvItems->setObjectName(s("tvItems"));
    tvItems->setHeaderHidden(true);
    // A tree's mouse events arrive at its viewport, so the filter goes there; eventFilter uses it
    // for the Ctrl-drag that regroups items.
    tvItems->viewport()->installEventFilter(this);
    tvItems->setAcceptDrops(true);
    tvItems->viewport()->setAcceptDrops(true);
    gv->addWidget(tvItems);
    h->addWidget(gbItems, 1);
    auto *right = new QVBoxLayout;
    h->addLayout(right, 1);

    pnlItemSummary = new QGroupBox(page);
    auto *sf = new QFormLayout(pnlItemSummary);
    // Hands both labels back through the references, so that fillSummary can show or hide a
    // caption together with its value.
    const auto pair = [&](const char *caption, QLabel *&lb, QLabel *&value) {
        lb = new QLabel(s(caption), pnlItemSummary);
        value = new QLabel(pnlItemSummary);
        sf->addRow(lb, value);
    };
    pair("Class :", lbClass, lbSumClass);
    pair("Subclass :", lbSubClass, lbSumSubClass);
    pair("Family :", lbFamily, lbSumFamily);
    pair("Colour :", lbColour, lbSumColour);
    right->addWidget(pnlItemSummary);

    pnlItemDetails = new QGroupBox(page);
    auto *pf = new QFormLayout(pnlItemDetails);
    // The second text of a pair is a field name of the item table. It becomes the key in
    // itemPanel, and treeClicked reads the field by that key, so a pair added here is filled
    // without further code.
    const std::pair<const char *, const char *> panel[] = {
        {"ID # :", "LITEM"},          {"Description :", "DESC"}, {"Vendor :", "VEND_DSP"},
        {"Bin Location :", "BinLocation"}, {"Dye Batch :", "SUPPLYLOT"}, {"Roll # :", "LOCALREFNO"},
        {"Unit of M. :", "UOFMSALES"}, {"On Hand :", "ONHAND"},  {"On Order :", "ONORDER"},
        {"Pricing :", "Pricetype"},   {"Docket # :", "SUPPLYRFNO"}, {"Reserved :", "IPReserve"}};
    for (const auto &[caption, field] : panel) {
        auto *row = new QWidget(pnlItemDetails);
        auto *rh = new QHBoxLayout(row);
        rh->setContentsMargins(0, 0, 0, 0);
        auto *value = new QLabel(row);
        value->setObjectName(s("lbl") + QLatin1String(field));
        rh->addWidget(new QLabel(s(caption), row));
        rh->addWidget(value, 1);
        pf->addRow(row);
        itemPanel.insert(QLatin1String(field), value);
    }
    right->addWidget(pnlItemDetails);

    gbLocations = new QGroupBox(s("Location Details"), page);
    auto *lv = new QVBoxLayout(gbLocations);
    // Starts without a data set; treeClicked binds it to the item's location rows when several
    // locations are in use.
    grdLocations = new ui::DBGrid(s("Location Details"), gbLocations);
    lv->addWidget(grdLocations);
    right->addWidget(gbLocations);

    gbFind = new QGroupBox(msg(2007), page);
    auto *fh = new QHBoxLayout(gbFind);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(s("edFind"));
    btnFind = new QPushButton(msg(2007), gbFind);
    btnFindAgain = new QPushButton(msg(2017), gbFind);
    btnNextFamily = new QPushButton(msg(2138), gbFind);
    btnFind->setObjectName(s("btnFind"));
    btnFindAgain->setObjectName(s("btnFindAgain"));
    btnNextFamily->setObjectName(s("btnNextFamily"));
    fh->addWidget(edFind, 1);
    fh->addWidget(btnFind);
    fh->addWidget(btnFindAgain);
    fh->addWidget(btnNextFamily);
    right->addWidget(gbFind);
    auto *radios = new QHBoxLayout;
    // The position in the list is the button's id. setFindBy tests for 0 and 6, the rights table
    // in the constructor names others, and Find passes the id to the search, so the order must not
    // change.
    rgFindBy = ItemRadioGroup(msg(5034),
                          {s("Item"), s("Description"), s("Roll #"), s("Dye Batch"), s("Docket #"), s("Old #"),
                           s("Full Desc.")},
                          bgFindBy, page, s("rbFindBy"), 2);
    rgFindType = ItemRadioGroup(msg(5038), {s("Starting"), s("Containing"), s("Ending")}, bgFindType, page,
                            s("rbFindType"));
    // Id 1, All Cat., is the value Find turns into the flag for searching every category.
    rgFindIn = ItemRadioGroup(msg(5039), {s("This Cat."), s("All Cat.")}, bgFindIn, page, s("rbFindIn"));
    radios->addWidget(rgFindBy);
    radios->addWidget(rgFindType);
    radios->addWidget(rgFindIn);
    right->addLayout(radios);
    gbShow = new QGroupBox(s("Show"), page);
    auto *shh = new QHBoxLayout(gbShow);
    cbZeroStock = new QCheckBox(s("Zero Stock"), gbShow);
    cbDiscontinued = new QCheckBox(s("Discontinued "), gbShow);
    shh->addWidget(cbZeroStock);
    shh->addWidget(cbDiscontinued);
    right->addWidget(gbShow);
    right->addStretch();

    connect(edFind, &QLineEdit::textChanged, this, [this] { findTextChanged(); });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        // Enter obeys the button's state, so it does nothing while the search text is blank.
        if (btnFind->isEnabled())
            Find();
    });
    connect(btnFind, &QPushButton::clicked, this, [this] { Find(); });
    connect(btnFindAgain, &QPushButton::clicked, this, [this] {
        // UpdateActions follows because the step may have changed whether the tree still has a
        // hit, and Find Again and Next Family depend on that.
        ui::runGuarded([this] { tree_->FindNext(); });
        UpdateActions();
    });
    connect(btnNextFamily, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] { tree_->FindNextFamily(); });
        UpdateActions();
    });
    connect(bgFindBy, &QButtonGroup::idClicked, this, [this](int id) { setFindBy(id); });
    // Text typed for another kind of search is dropped. If there was some, the change signal also
    // closes the search that was running.
    connect(bgFindType, &QButtonGroup::idClicked, this, [this](int) { edFind->clear(); });
    connect(bgFindIn, &QButtonGroup::idClicked, this, [this](int) { edFind->clear(); });
    connect(cbZeroStock, &QCheckBox::toggled, this, [this](bool on) {
        // The filter changes which nodes the tree holds, so the panels and tabs are worked out
        // again from whatever node is current afterwards.
        tree_->SetShowZeroStock(on);
        treeClicked();
    });
    connect(cbDiscontinued, &QCheckBox::toggled, this, [this](bool on) {
        tree_->SetShowDiscontinued(on);
        treeClicked();
    });
}

// Selects the search field and the settings that go with it. It serves both the opening default
// and a click on the group, so the two cannot drift apart. Index 6, the full description, switches
// to Containing but leaves the category choice as it is.
void TfrmItemDetail::setFindBy(int index)
{
    check(bgFindBy, index);
    // Find by item number always looks from the start, in every category.
    if (index == 0) {
        check(bgFindIn, 1);
        check(bgFindType, 0);
    } else if (index == 6) {
        check(bgFindType, 1);
    }
    edFind->clear();
}

// Editing the text ends the search it belonged to, so Find Again and Next Family go off until Find
// has a new hit.
void TfrmItemDetail::findTextChanged()
{
    if (tree_)
        tree_->CloseSearch();
    UpdateActions();
}

// Blank text is ignored, but other text goes to the tree untrimmed. A search without a match is
// thrown as message 6077 inside the guard, so the buttons are still updated afterwards.
void TfrmItemDetail::Find()
{
    if (edFind->text().trimmed().isEmpty())
        return;
    ui::runGuarded([this] {
        if (!tree_->Search(edFind->text(), bgFindBy->checkedId(), bgFindType->checkedId(), bgFindIn->checkedId() == 1))
            throw EZarnException(6077);
    });
    UpdateActions();
}

// Lays caption and control into the row that is already the control's parent, then records both
// under the column's upper-case name: rows_ to show or hide the line, edits_ to enable the control
// and to find its column when a key is pressed. The layout is returned so that addField can add a
// second edit. Since a later entry replaces an earlier one, a column belongs on the page once.
QHBoxLayout *TfrmItemDetail::addRow(QWidget *box, const char *column, const QString &caption, QWidget *control)
{
    QWidget *row = control->parentWidget();
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, row);
    label->setMinimumWidth(110);
    h->addWidget(label);
    h->addWidget(control, 1);
    box->layout()->addWidget(row);
    rows_.insert(QString::fromLatin1(column).toUpper(), row);
    edits_.insert(QString::fromLatin1(column).toUpper(), control);
    return h;
}

// Creates the bound edit inside a row of its own and lets addRow place and register it. The
// returned row is the widget to hide, not the edit, as the caption has to go with it.
QWidget *TfrmItemDetail::addField(QWidget *box, const char *column, const QString &caption, bool readOnly)
{
    auto *row = new QWidget(box);
    auto *edit = new ui::DBEdit(&dm_->tblItem_, QLatin1String(column), caption, row);
    edit->setObjectName(s("ed") + QLatin1String(column));
    edit->setReadOnly(readOnly);
    QHBoxLayout *h = addRow(box, column, caption, edit);
    // An account or the vendor shows its name beside it, in the same row.
    const QString upper = QString::fromLatin1(column).toUpper();
    // For REVACCT this looks for the field REVACCTDESC, for the vendor VENDNAME. Where the table
    // has no such field the row keeps its one edit.
    const QString desc = upper == s("VENDOR") ? s("VENDNAME") : upper + s("DESC");
    if ((upper.contains(s("ACCT")) || upper == s("VENDOR")) && dm_->tblItem_.findField(desc)) {
        // This second edit is for display and is not entered in edits_, so it gets no key filter
        // and stays disabled when SetupForItemType enables the column.
        auto *d = new ui::DBEdit(&dm_->tblItem_, desc, caption, row);
        d->setReadOnly(true);
        d->setEnabled(false);
        h->addWidget(d, 1);
    }
    return row;
}

// The item column stores the list's key while the combo shows the display field. Null is allowed,
// and for entity, category, class and subclass DetailKey uses that to clear the choice with
// Backspace.
QWidget *TfrmItemDetail::addLookup(QWidget *box, const char *column, const QString &caption, db::DataSet &list,
                                   const char *key, const char *display)
{
    auto *row = new QWidget(box);
    auto *combo = new ui::DBLookupCombo(&dm_->tblItem_, QLatin1String(column), caption, row);
    combo->setObjectName(s("cb") + QLatin1String(column));
    combo->setListSource(&list, QLatin1String(key), QLatin1String(display));
    combo->setAllowNull(true);
    addRow(box, column, caption, combo);
    return row;
}

// The check box carries its own caption, so it is entered as both row and edit. Hiding the row and
// disabling the edit therefore act on the same widget.
ui::DBCheckBox *TfrmItemDetail::addCheck(QWidget *box, const char *column, const QString &caption)
{
    auto *cb = new ui::DBCheckBox(&dm_->tblItem_, QLatin1String(column), caption, box);
    cb->setObjectName(s("cb") + QLatin1String(column));
    box->layout()->addWidget(cb);
    rows_.insert(QString::fromLatin1(column).toUpper(), cb);
    edits_.insert(QString::fromLatin1(column).toUpper(), cb);
    return cb;
}

// Adds Item Details, Pricing, Ordering and Image in that order. UpdateActions tests for sub-page 2
// and 3 by number, so a page inserted before them would switch the wrong buttons. The connections
// at the end look their controls up in edits_, which means the fields must have been added by
// then.
void TfrmItemDetail::buildDetailPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    pcDetail = new QTabWidget(page);
    v->addWidget(pcDetail);
    // The parent needs a layout before this is called. The group gets a vertical one of its own,
    // since addRow and addCheck add to whatever layout the box has.
    const auto group = [](QWidget *parent, const QString &title) {
        auto *g = new QGroupBox(title, parent);
        new QVBoxLayout(g);
        parent->layout()->addWidget(g);
        return g;
    };
    // A sub-page of two columns of groups.
    const auto subPage = [this](const QString &title) {
        auto *page = new QWidget(pcDetail);
        auto *h = new QHBoxLayout(page);
        auto *left = new QWidget(page), *right = new QWidget(page);
        new QVBoxLayout(left);
        new QVBoxLayout(right);
        h->addWidget(left);
        h->addWidget(right);
        // The object name is the title without its spaces: Item Details becomes tsItemDetails.
        page->setObjectName(s("ts") + QString(title).remove(QLatin1Char(' ')));
        pcDetail->addTab(page, title);
        return std::pair{left, right};
    };
    const auto [dl, dr] = subPage(s("Item Details"));
    QGroupBox *general = group(dl, s("General"));
    addField(general, "ITEM", s("Item # :"));
    addField(general, "DESC", s("Description :"));
    addField(general, "PARENTITEM", s("Parent :"), true);
    addField(general, "ItemDescription", s(""), true);
    addField(general, "BinLocation", s("Bin Loctn :"));
    addLookup(general, "ENTITY", s("Entity :"), dm_->tblEntity_, "ENTITY", "DESC");
    addField(general, "ITEMMSTR", s("Old # :"));
    addField(general, "UPCCODE", s("UPC :"));
    addCheck(general, "DEBIT", s("Debit :  "));
    cbDiscontd = addCheck(general, "DISCONTD", s("Discontinued :"));
    addCheck(general, "REMINDER", s("Reminder :"));
    addCheck(general, "CANAPPRO", s("Allow on Appro :"));
    addCheck(general, "NoPriceBk", s("No Price Book Change :"));
    addCheck(general, "NoOrdering", s("No Ordering :"));
    QGroupBox *grouping = group(dr, s("Grouping"));
    addLookup(grouping, "Category", s("Category :"), dm_->tblItemCat_, "CatID", "Descript");
    addLookup(grouping, "CLASS", s("Class :"), dm_->tblItemClass_, "CLASS", "CLASSDESC");
    addLookup(grouping, "SUBCLASS", s("Subclass :"), dm_->tblSubClass_, "SUBCLASS", "CLASSDESC");
    addField(grouping, "SORTKEY", s("Family :"));
    addField(grouping, "SORTCOLOUR", s("Colour :"));
    QGroupBox *vendorRef = group(dr, s("Vendor Reference Details"));
    addField(vendorRef, "LOCALREFNO", s("Roll # :"));
    addField(vendorRef, "SUPPLYLOT", s("Dye Lot # :"));
    addField(vendorRef, "SUPPLYRFNO", s("Docket # :"));
    addField(vendorRef, "VENDOR", s("Vendor :"));
    // Its visibility follows the REMINDER box, through the box's toggled signal and once more in
    // enterPage.
    gbReminder = group(dl, s("Reminder"));
    // The memo is entered in neither map; it comes and goes with its group.
    gbReminder->layout()->addWidget(new ui::DBMemo(&dm_->tblItem_, s("REMINDER_T"), s("Reminder"), gbReminder));

    // Pricing.
    const auto [pl, pr] = subPage(s("Pricing"));
    QGroupBox *prices = group(pl, s("Prices"));
    const char *const letters[] = {"A", "B", "C", "D", "E"};
    for (const char *l : letters) {
        const QString caption = QLatin1String(l) == s("A") ? s("A (RRP)") : QLatin1String(l);
        // The column name is a temporary that lives until the call returns, so addField must not
        // keep the pointer.
        addField(prices, (std::string("PRICE_") + l).c_str(), caption);
        addField(prices, (std::string("DESC_") + l).c_str(), caption + s(" Desc"));
    }
    // Five cost levels, used by products, stock items, samples, labour, non-inventory and expense
    // items. Roll stock and short ends have the single pair of costs in the group after it;
    // SetupForItemType shows one or the other.
    gbProductCosting = group(pr, s("Product Costing"));
    for (const char *l : letters) {
        addField(gbProductCosting, (std::string("COST_") + l).c_str(), s("Cost :") + QLatin1String(l));
        addField(gbProductCosting, (std::string("BUFFCOST_") + l).c_str(), s("Buff Cost :") + QLatin1String(l));
    }
    gbStockCosting = group(pr, s("Stock Costing"));
    addField(gbStockCosting, "COST", s("Cost :"));
    addField(gbStockCosting, "BUFFCOST", s("Buff Cost :"));
    QGroupBox *other = group(pl, s("Other "));
    addField(other, "PRICE", s("Sales Min :"));
    cbSpecialCosting = addCheck(other, "POPUP", s("Special Costing :"));
    addCheck(other, "PAYCOMM", s("Pay Commission :"));
    addLookup(other, "CommRate", s("Comm. Rate :"), dm_->tblItemComm_, "ID", "Descript");
    gbExcel = group(pl, s("Excel Pricing"));
    cbUseExcel = addCheck(gbExcel, "USEXL", s("Use Excel"));
    addField(gbExcel, "XLPRICELST", s("Excel Price List :"));
    addField(gbExcel, "XLDISCOUNT", s("Discount for Cost :"));

    // Ordering.
    const auto [ol, orr] = subPage(s("Ordering"));
    QGroupBox *ord = group(ol, s("Ordering"));
    addField(ord, "UOFMSALES", s("UoM Sales :"));
    addField(ord, "UOFMORDERS", s("UoM Orders :"));
    addField(ord, "FACTOR", s("Factor :"));
    addField(ord, "MIN", s("Min / Max :"));
    addField(ord, "MAX", s("Max :"));
    addField(ord, "SUBCOST", s("S/C Cost :"));
    QGroupBox *codes = group(ol, s("Item Type Codes"));
    addField(codes, "TYPECODE1", s("Type 1 :"));
    addField(codes, "TYPECODE2", s("Type 2 :"));
    addField(codes, "TYPECODE3", s("Type 3 :"));
    QGroupBox *accts = group(orr, s("GL Accounts (Normal / Customer Order)"));
    addField(accts, "REVACCT", s("Revenue :"));
    addField(accts, "COSACCT", s("Cost/Sales :"));
    addField(accts, "INVACCT", s("Inventory :"));
    QGroupBox *tax = group(orr, s("Tax Rates"));
    addLookup(tax, "TAXABLE", s("Sell :"), dm_->tblGSTRATES_, "ID", "TAXDESC");
    addLookup(tax, "TaxableBuy", s("Buy :"), dm_->tblGSTRATES_, "ID", "TAXDESC");
    // These three column names end in S, and PickAccount relies on that ending to tell them from
    // the normal accounts.
    gbStockAccounts = group(orr, s("GL Accounts (Stock Orders)"));
    addField(gbStockAccounts, "REVACCTS", s("Revenue :"));
    addField(gbStockAccounts, "COSACCTS", s("Cost/Sales :"));
    addField(gbStockAccounts, "INVACCTS", s("Inventory :"));

    // Image.
    auto *image = new QWidget(pcDetail);
    auto *iv = new QVBoxLayout(image);
    lbImage = new QLabel(image);
    lbImage->setMinimumSize(200, 150);
    cbStretch = new QCheckBox(s("Stretch Image"), image);
    iv->addWidget(lbImage, 1);
    iv->addWidget(cbStretch);
    image->setObjectName(s("tsImage"));
    pcDetail->addTab(image, s("Image"));

    // Leaving one of these twenty edits passes its level and letter to CascadeLettered, with a
    // flag that is true for the description columns. The lambda copies level and l, which point to
    // string literals and so outlast the loop.
    for (const char *level : {"PRICE_", "DESC_", "COST_", "BUFFCOST_"})
        for (const char *l : letters) {
            const QString column = QLatin1String(level) + QLatin1String(l);
            const bool text = QLatin1String(level) == s("DESC_");
            if (auto *e = qobject_cast<ui::DBEdit *>(FieldEdit(column)))
                connect(e, &QLineEdit::editingFinished, this, [this, level, l, text] {
                    // After a cancel the page can still be open with the row in browse, so it is
                    // put in edit first. The state is tested again afterwards: if that attempt
                    // failed, nothing is written.
                    if (dm_->tblItem_.state() == db::DataSetState::Browse)
                        ui::runGuarded([this] { sys_.EditRecord(dm_->tblItem_); });
                    if (dm_->tblItem_.state() != db::DataSetState::Browse)
                        CascadeLettered(dm_->tblItem_, QLatin1String(level), QLatin1Char(*l), text);
                });
        }
    // Ticking the box zeroes the ten lettered costs and the two stock costs of a row being edited;
    // unticking it does not bring them back. The signal is clicked rather than toggled, so loading
    // an item whose box is ticked leaves its costs alone.
    connect(cbSpecialCosting, &QCheckBox::clicked, this, [this](bool on) {
        if (on && dm_->tblItem_.state() != db::DataSetState::Browse)
            for (const char *f : {"COST_A", "COST_B", "COST_C", "COST_D", "COST_E", "BUFFCOST_A", "BUFFCOST_B",
                                  "BUFFCOST_C", "BUFFCOST_D", "BUFFCOST_E", "COST", "BUFFCOST"})
                dm_->tblItem_[QLatin1String(f)].setAsFloat(0);
        specialCostingShown();
    });
    // Works like special costing but clears the five prices too, 17 fields in all, because both
    // prices and costs are closed to typing while Use Excel is on.
    connect(cbUseExcel, &QCheckBox::clicked, this, [this](bool on) {
        if (on && dm_->tblItem_.state() != db::DataSetState::Browse)
            for (const char *f : {"PRICE_A", "PRICE_B", "PRICE_C", "PRICE_D", "PRICE_E", "COST_A", "COST_B", "COST_C",
                                  "COST_D", "COST_E", "BUFFCOST_A", "BUFFCOST_B", "BUFFCOST_C", "BUFFCOST_D",
                                  "BUFFCOST_E", "COST", "BUFFCOST"})
                dm_->tblItem_[QLatin1String(f)].setAsFloat(0);
        useExcelShown();
    });
    connect(cbDiscontd, &QCheckBox::clicked, this, [this](bool on) { DiscontinuedClicked(on); });
    // A new item's old number starts as its number.
    connect(qobject_cast<QLineEdit *>(FieldEdit(s("ITEM"))), &QLineEdit::editingFinished, this, [this] {
        // An old number that is already filled in is kept, and a blank item number copies nothing.
        // Outside edit and insert the row must not be written to, hence the test of the state.
        db::Table &t = dm_->tblItem_;
        if ((t.state() == db::DataSetState::Edit || t.state() == db::DataSetState::Insert) &&
            !t[s("ITEM")].asString().trimmed().isEmpty() && t[s("ITEMMSTR")].asString().trimmed().isEmpty())
            t[s("ITEMMSTR")].setAsString(t[s("ITEM")].asString());
    });
    // The commission rate shows with the box where the shop pays by item.
    connect(qobject_cast<QCheckBox *>(FieldEdit(s("PAYCOMM"))), &QCheckBox::toggled, this, [this](bool on) {
        FieldRow(s("CommRate"))->setVisible(on && sys_.Sys()[s("CommMode")].asInteger() == 1);
    });
    connect(qobject_cast<QCheckBox *>(FieldEdit(s("REMINDER"))), &QCheckBox::toggled, gbReminder,
            &QWidget::setVisible);
    // The picture label and the enabled states are not bound to the table, so they have to be
    // brought up to date when it moves to another row.
    connect(&dm_->tblItem_, &db::DataSet::scrolled, this, [this] {
        refreshPicture();
        specialCostingShown();
        useExcelShown();
    });
    connect(cbStretch, &QCheckBox::toggled, this, [this] { refreshPicture(); });
}

// Everything here is a read-only edit bound straight to the item table. The figures follow the
// current row by themselves, which is why enterPage and leavePage have no case for this page.
void TfrmItemDetail::buildHistoryPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *movement = new QGroupBox(s("Movement"), page);
    auto *g = new QGridLayout(movement);
    const QStringList cols{s("Last :"), s("Date :"), s("MTD :"), s("YTD :")};
    for (int c = 0; c < 4; ++c)
        g->addWidget(new QLabel(cols.at(c), movement), 0, c + 1);
    // Element 0 is the caption of the row; 1 to 4 are field names in the order of the column
    // headings, which lets c serve as both array index and grid column.
    const std::array<std::array<const char *, 5>, 3> rows{{{"Adjustment", "ADJQTY", "ADJDATE", "MTD_ADJ", "YTD_ADJ"},
                                                           {"Issued", "OUTQTY", "OUTDATE", "MTD_ISSUE", "YTD_ISSUE"},
                                                           {"Receipts", "DSP_INQTY", "INDATE", "MTD_RCPTS", "YTD_RCPTS"}}};
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(QLatin1String(rows[r][0]), movement), r + 1, 0);
        for (int c = 1; c < 5; ++c) {
            auto *e = new ui::DBEdit(&dm_->tblItem_, QLatin1String(rows[r][c]), QLatin1String(rows[r][0]), movement);
            e->setReadOnly(true);
            g->addWidget(e, r + 1, c);
        }
    }
    v->addWidget(movement);
    auto *current = new QGroupBox(s("Current Figures"), page);
    auto *f = new QFormLayout(current);
    for (const auto &[caption, field] : {std::pair{"On Hand :", "ONHAND"}, {"On Order :", "ONORDER"}}) {
        auto *e = new ui::DBEdit(&dm_->tblItem_, QLatin1String(field), QLatin1String(caption), current);
        e->setReadOnly(true);
        f->addRow(QLatin1String(caption), e);
    }
    v->addWidget(current);
    v->addStretch();
}

// Sets up the purchase and order lists with two radio groups each. A click in one of the groups
// ends in openSalesLists, which reads all four, so the handlers only have to settle the status
// group first.
void TfrmItemDetail::buildSalesPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *po = new QGroupBox(s("Purchase Order Details"), page);
    auto *pv = new QHBoxLayout(po);
    grdIPHist = new ui::DBGrid(&dm_->qryIPHist_, s("Purchase Order Details"), po);
    pv->addWidget(grdIPHist, 1);
    auto *pr = new QVBoxLayout;
    pr->addWidget(ItemRadioGroup(s("Type"),
                             {s("Customer"), s("Cust B/O"), s("Stock"), s("Stock B/O"), s("Multi "), s("Multi B/O")},
                             bgIPType, po, s("rbIPType")));
    pr->addWidget(ItemRadioGroup(s("Status"), {s("Unposted"), s("Posted"), s("Receipted"), s("Closed"), s("Cancelled")},
                             bgIPStatus, po, s("rbIPStatus")));
    pv->addLayout(pr);
    v->addWidget(po);
    auto *oe = new QGroupBox(s("Order Entry Details"), page);
    auto *ov = new QHBoxLayout(oe);
    grdRollHistory = new ui::DBGrid(&dm_->qryRollHistory_, s("Order Entry Details"), oe);
    InstallGridPaint(grdRollHistory);
    ov->addWidget(grdRollHistory, 1);
    auto *orr = new QVBoxLayout;
    orr->addWidget(ItemRadioGroup(s("Doc Type"),
                              {s("Credits"), s("Invoices"), s("Orders"), s("Quotes"), s("All C / I / O")}, bgDocType,
                              oe, s("rbDocType")));
    orr->addWidget(ItemRadioGroup(s("Status"), {s("Unposted"), s("Posted")}, bgDocStatus, oe, s("rbDocStatus")));
    ov->addLayout(orr);
    v->addWidget(oe);
    // Opens on posted customer purchase orders and on the combined document list. That list takes
    // no status, so the group starts on Unposted and disabled, the same state the document type
    // handler would give it.
    check(bgIPType, 0);
    check(bgIPStatus, 1);
    check(bgDocType, 4);
    check(bgDocStatus, 0);
    bgDocStatus->button(0)->parentWidget()->setEnabled(false);
    connect(bgIPType, &QButtonGroup::idClicked, this, [this](int id) {
        QWidget *status = bgIPStatus->button(0)->parentWidget();
        // The customer and stock back orders are listed with the status Receipted, so the choice
        // is set to 2 and locked. Going to an unlocked type frees the group but leaves the status
        // where it was.
        if (id == 1 || id == 3) {
            check(bgIPStatus, 2);
            status->setEnabled(false);
        } else {
            status->setEnabled(true);
        }
        openSalesLists();
    });
    connect(bgIPStatus, &QButtonGroup::idClicked, this, [this](int) { openSalesLists(); });
    connect(bgDocType, &QButtonGroup::idClicked, this, [this](int id) {
        QWidget *status = bgDocStatus->button(0)->parentWidget();
        // Credits and invoices, ids 0 and 1, can be split by status. From Orders upwards the
        // choice goes back to Unposted and is locked.
        if (id >= 2) {
            check(bgDocStatus, 0);
            status->setEnabled(false);
        } else {
            status->setEnabled(true);
        }
        openSalesLists();
    });
    connect(bgDocStatus, &QButtonGroup::idClicked, this, [this](int) { openSalesLists(); });
}

// Copies the radio choices into the data module, which builds its queries from them, and then
// opens both. Columns are hidden and captioned only after that, because they are addressed by the
// index of a field in the opened query.
void TfrmItemDetail::openSalesLists()
{
    dm_->IPHistType = bgIPType->checkedId();
    dm_->IPHistStatus = bgIPStatus->checkedId();
    dm_->RollHistDocType = bgDocType->checkedId();
    dm_->RollHistStatus = bgDocStatus->checkedId();
    ui::runGuarded([this] {
        dm_->OpenIPHist();
        dm_->OpenRollHistory();
    });
    for (const char *f : {"PONUMBER", "CUSTID", "CUST"})
        if (dm_->qryIPHist_.isActive())
            if (db::Field *field = dm_->qryIPHist_.findField(QLatin1String(f)))
                grdIPHist->setColumnHidden(field->index(), !dm_->IPHistCustomerColumns);
    // Quotes are ordered, not shipped: their quantity column is the other one.
    const bool quotes = dm_->RollHistDocType == 3;
    if (db::Field *f = dm_->qryRollHistory_.findField(s("QTYSHIP")))
        grdRollHistory->setColumnHidden(f->index(), quotes);
    if (db::Field *f = dm_->qryRollHistory_.findField(s("QTYORDER")))
        grdRollHistory->setColumnHidden(f->index(), !quotes);
    // The heading comes from the data module after the opening, as it names the unit the
    // quantities are in.
    if (db::Field *f = dm_->qryIPHist_.findField(s("SALEQTY")))
        grdIPHist->model()->setHeaderData(f->index(), Qt::Horizontal, dm_->SalesUnitQtyCaption);
}

// Only lays out the labels and grids. showAvailability fills them each time the page is entered,
// and leavePage closes the three queries again.
void TfrmItemDetail::buildAvailabilityPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    lbAvailHeader = new QLabel(page);
    v->addWidget(lbAvailHeader);
    auto *figs = new QHBoxLayout;
    // Runs over the addresses of the member pointers, so that one loop can create the labels and
    // store them in their members.
    for (QLabel **l : {&lbPhysical, &lbOnOrderFig, &lbReservedFig, &lbForecast, &lbAvailable}) {
        *l = new QLabel(page);
        figs->addWidget(*l);
    }
    v->addLayout(figs);
    // Box and grid go back through the references, because showAvailability hides and resizes the
    // boxes and hides columns in the grids.
    const auto grid = [&](QGroupBox *&box, ui::DBGrid *&g, const QString &title, db::DataSet *ds) {
        box = new QGroupBox(title, page);
        auto *bv = new QVBoxLayout(box);
        g = new ui::DBGrid(ds, title, box);
        bv->addWidget(g);
        v->addWidget(box);
    };
    grid(gbReserved, grdReserved, s("Reserved"), &dm_->qryReserved_);
    grid(gbOnOrder, grdOnOrder, s("On Order"), &dm_->qryOnOrder_);
    lbOnOrderTotal = new QLabel(gbOnOrder);
    gbOnOrder->layout()->addWidget(lbOnOrderTotal);
    grid(gbStock, grdStock, s("Stock"), &dm_->qryStock_);
}

// Opens the three queries before anything else, since the totals and captions used further down
// are read from the data module after them.
void TfrmItemDetail::showAvailability()
{
    db::Table &t = dm_->tblItem_;
    const int type = t[s("TYPE")].asInteger();
    dm_->OpenOnOrder();
    dm_->OpenStock();
    dm_->OpenReserved();
    // Helper columns of the statements stay out of sight.
    const auto hide = [](ui::DBGrid *g, db::DataSet &ds, const char *field, bool hidden = true) {
        if (db::Field *f = ds.findField(QLatin1String(field)))
            g->setColumnHidden(f->index(), hidden);
    };
    // The location's name is hidden when there is just one location; the other columns passed to
    // this lambda are hidden in either case.
    hide(grdStock, dm_->qryStock_, "SHORTNAME", !sys_.MultiLoc());
    hide(grdStock, dm_->qryStock_, "ITEMLOC");
    hide(grdReserved, dm_->qryReserved_, "ITEMTYPE");
    for (const char *f : {"PONUMBER", "QTYREC", "QTY", "FACTOR"})
        hide(grdOnOrder, dm_->qryOnOrder_, f);
    if (db::Field *f = dm_->qryOnOrder_.findField(s("SALEQTY")))
        grdOnOrder->model()->setHeaderData(f->index(), Qt::Horizontal, dm_->SalesUnitQtyCaption);
    // Purchases concern products and stock items. For other types the on-order list, its figure
    // and the forecast are taken away, and the grids that remain are 150 high instead of 100.
    const bool withOrders = type == itProduct || type == itStockItem;
    gbOnOrder->setVisible(withOrders);
    lbOnOrderFig->setVisible(withOrders);
    lbForecast->setVisible(withOrders);
    for (QGroupBox *g : {gbReserved, gbOnOrder, gbStock})
        g->setFixedHeight(withOrders ? 100 : 150);
    lbOnOrderTotal->setText(dm_->OnOrderTotalCaption);
    lbAvailHeader->setText(t[s("ITEM")].asString().trimmed() + s("  ") + t[s("DESC")].asString().trimmed() + s("  ") +
                           t[s("ClassDesc")].asString().trimmed());
    const double S = dm_->StockOnHandTotal.toDouble(), O = dm_->OnOrderTotal.toDouble(),
                 R = dm_->ReservedTotal.toDouble(), R1 = dm_->ReservedRollTotal.toDouble();
    const double onHand = t[s("ONHAND")].asFloat();
    // A product adds the stock total to its own on-hand figure, a stock item takes off what is
    // reserved, and other types show on hand as it stands. A stock item with 30 on hand and 10
    // reserved has 20 available.
    const double available = type == itProduct ? onHand + S : type == itStockItem ? onHand - R : onHand;
    const double factor = t[s("FACTOR")].asFloat();
    const QString fmt = sys_.GetQtyDisplayFormat();
    const QString sales = t[s("UOFMSALES")].asString().trimmed(), orders = t[s("UOFMORDERS")].asString().trimmed();
    // Writes a quantity in sales units and, if the factor is not 1, in order units as well: 24
    // with a factor of 12 gives 24 / 2. A factor of 0 divides by 1, so both figures are then the
    // same.
    const auto figure = [&](QLabel *l, const char *caption, double qty) {
        const QString q = db::formatValue(db::FieldType::Double, qty, fmt);
        if (factor != 1) {
            const double per = qty / (factor == 0 ? 1 : factor);
            // All the texts go into a single arg call, so a percent sign inside a unit name is not
            // taken for a place marker.
            l->setText(s("%1 : %2 %3 / %4 %5")
                           .arg(QLatin1String(caption), q, sales, db::formatValue(db::FieldType::Double, per, fmt), orders));
        } else {
            l->setText(s("%1 : %2 %3").arg(QLatin1String(caption), q, sales));
        }
    };
    // With S 40, O 25, R 10 and R1 5, Physical comes to 45 and the forecast to 5 + 40 + 25 - 10 =
    // 60.
    figure(lbReservedFig, "Reserved", R);
    figure(lbPhysical, "Physical", S + R1);
    figure(lbOnOrderFig, "On Order", O);
    figure(lbForecast, "Forcast", R1 + S + O - R);
    figure(lbAvailable, "Available", available);
}

// Creates the row of buttons and wires them. Their enabled states are left to UpdateActions, apart
// from Help, which is switched off here for good.
void TfrmItemDetail::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *h = new QHBoxLayout(panel);
    int n = 0;
    const char *const names[] = {"btnNew",     "btnPick",    "btnCancel",  "btnDelete", "btnPrint",
                                 "btnLoad",    "btnPreset",  "btnConvert", "btnRenumber", "btnDetails",
                                 "btnFactors", "btnRepair",  "btnLegend",  "btnOK",     "btnHelp"};
    // Takes the object name from names by a running count, so the calls must keep the order of
    // that array. A button added without its name there would shift the names of those after it.
    const auto button = [&](const QString &caption) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(QLatin1String(names[n++]));
        h->addWidget(b);
        return b;
    };
    btnNew = button(msg(2048));
    btnPick = button(msg(2002));
    btnCancel = button(msg(2005));
    btnDelete = button(msg(2004));
    btnPrint = button(msg(2009));
    btnLoad = button(msg(2042));
    btnPreset = button(msg(2047));
    btnConvert = button(msg(2012));
    btnRenumber = button(msg(2150));
    btnDetails = button(msg(2129));
    btnFactors = button(s("Factors"));
    btnRepair = button(s("Repair"));
    btnLegend = button(s("Legend"));
    h->addStretch();
    btnOK = button(msg(2000));
    btnHelp = button(msg(2003));
    layout()->addWidget(panel);
    // OK has no saving of its own: close() leads to closeEvent, which posts a row still being
    // edited.
    connect(btnOK, &QPushButton::clicked, this, [this] { close(); });
    connect(btnLegend, &QPushButton::clicked, this, [this] { ShowLegend(); });
    connect(btnNew, &QPushButton::clicked, this, [this] { NewItem(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { cancelEdit(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteItem(); });
    connect(btnPreset, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { preset(); }); });
    connect(btnConvert, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { convert(); }); });
    connect(btnRepair, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { repair(); }); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { loadPicture(); }); });
    connect(btnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    connect(btnRenumber, &QPushButton::clicked, this, [this] {
        // The change of number is tried after a Yes and not before, and the closing message
        // appears only if ChangeItemNumber reports success.
        if (ui::showMessage(ui::MessageKind::Warning, 8458, msg(8458), ui::Button::Yes | ui::Button::No) ==
                ui::Button::Yes &&
            dm_->ChangeItemNumber())
            ui::showMessage(ui::MessageKind::Info, 5045, msg(5045));
    });
    connect(btnDetails, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // Pending changes are posted first and the row is then taken into edit again, so the
            // stock views open on saved data.
            if (dm_->tblItem_.state() != db::DataSetState::Browse)
                dm_->Post();
            sys_.EditRecord(dm_->tblItem_);
            ItemBuilders().ShowStockViews(*dm_);
        });
    });
    connect(btnFactors, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // The editor is given just the item number, so what is still unsaved in the row has to
            // be posted before it opens.
            if (dm_->tblItem_.state() != db::DataSetState::Browse)
                dm_->Post();
            TfrmEditItemFactor editor(sys_, dm_->CurrentItem(), this);
            ui::prompter().runModal(editor);
        });
    });
    // Print is the sales detail report of the item, a routine the query
    // area registers; there is no help file, so Help stays off.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] { CallShellRoutine<void, QString>(QStringLiteral("RunSalesDetailReport"), dm_->CurrentItem()); });
    });
    btnHelp->setEnabled(false);
    // Pick acts on the edit that has the focus, so the button takes none.
    btnPick->setFocusPolicy(Qt::NoFocus);
    // Whether Pick is on depends on the edit that has the focus, so the buttons are worked out
    // again when it moves. With this as the context object the connection ends with the window.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
    connect(&dm_->tblItem_, &db::DataSet::stateChanged, this, [this] { UpdateActions(); });
}

// Hides and disables but turns nothing on. That is why it can run again after SetupForItemType has
// shown rows by type, and why it has to come after it.
void TfrmItemDetail::applyRights()
{
    const bool sc = CheckRights(CurrentModuleUser().userName, 24, *sys_.MainCon());
    if (!sc)
        FieldRow(s("SUBCOST"))->hide();
    for (const char *l : {"A", "B", "C", "D", "E"}) {
        if (!costsTrue_)
            FieldRow(s("COST_") + QLatin1String(l))->hide();
        if (!costsBuffered_)
            FieldRow(s("BUFFCOST_") + QLatin1String(l))->hide();
    }
    if (!costsTrue_)
        FieldRow(s("COST"))->hide();
    if (!costsBuffered_)
        FieldRow(s("BUFFCOST"))->hide();
    // Ticking either box zeroes true and buffered costs alike, so a user who lacks one of the two
    // rights may use neither.
    if (!mayCost_) {
        cbSpecialCosting->setEnabled(false);
        cbUseExcel->setEnabled(false);
    }
}

// Works out the buttons afresh from the page, the row's state, the item type and the focus. It
// changes nothing but enabled states, so it can be called as often as needed; a step that alters
// one of those inputs without a signal has to call it.
void TfrmItemDetail::UpdateActions()
{
    const bool onEdit = page_ == pgEdit, onDetail = page_ == pgDetail;
    const db::DataSetState st = dm_->tblItem_.state();
    const int type = dm_->tblItem_.isActive() ? dm_->tblItem_[s("TYPE")].asInteger() : -1;
    btnFind->setEnabled(!edFind->text().trimmed().isEmpty());
    // The test for tree_ covers calls that arrive before the constructor has made the tree.
    const bool hit = tree_ && tree_->HasSearchHit();
    btnFindAgain->setEnabled(hit);
    btnNextFamily->setEnabled(hit);
    // A new item picks from these lists, so New stays off while one of them is empty.
    const bool tablesFilled = !dm_->tblItemCat_.isEmpty() && !dm_->tblItemClass_.isEmpty() &&
                              !dm_->tblSubClass_.isEmpty() && !dm_->tblVend_.isEmpty() && !dm_->qryAcctLook_.isEmpty();
    // The builders come with the unit that makes items; New waits for them.
    btnNew->setEnabled(onEdit && accessLevel_ > 4 && tablesFilled && ItemBuilders().Registered());
    btnCancel->setEnabled(onDetail && (st == db::DataSetState::Edit || st == db::DataSetState::Insert));
    btnDelete->setEnabled(onDetail && st != db::DataSetState::Insert);
    // The numbers are positions of sub-pages: 3 is Image, 2 is Ordering, as added by
    // buildDetailPage.
    btnLoad->setEnabled(onDetail && pcDetail->currentIndex() == 3);
    btnPreset->setEnabled(onDetail && pcDetail->currentIndex() == 2);
    // Needs a type that can be turned into another, a row that has been saved at least once, and a
    // registered routine to do the work.
    btnConvert->setEnabled(onDetail && !ConvertTargets(type).isEmpty() && st != db::DataSetState::Insert &&
                           bool(ItemBuilders().ChangeItemType));
    btnDetails->setEnabled(onDetail && bool(ItemBuilders().ShowStockViews) &&
                           ((sys_.MultiLoc() && IsStock(type)) || IsStockItem(type)));
    btnRenumber->setEnabled(onDetail && st == db::DataSetState::Edit);
    btnPrint->setEnabled(page_ == pgSalesDetail && ShellRoutineRegistered(QStringLiteral("RunSalesDetailReport")));
    // Factors are not offered while special costing or Use Excel is ticked; the boxes are read
    // rather than the table, so an unsaved tick counts at once.
    btnFactors->setEnabled(onDetail && pcDetail->currentIndex() == 2 && (type == itProduct || type == itStockItem) &&
                           !cbSpecialCosting->isChecked() && !cbUseExcel->isChecked());
    btnRepair->setEnabled(onDetail && IsInvProduct(type) && st != db::DataSetState::Insert);
    QWidget *f = focusWidget();
    bool pickable = false;
    for (const char *c : {"VENDOR", "XLPRICELST"})
        pickable = pickable || (f && f == FieldEdit(QLatin1String(c)));
    // The account picker lives outside this window's area; the program
    // registers it, and until then the account edits offer no Pick.
    pickable = pickable || (!ItemAccountPickFor(f).isEmpty() && AccountPicksRegistered());
    btnPick->setEnabled(onDetail && pickable);
}

// Availability needs both arguments to be true. The Edit tab is not touched, so there is a page to
// go back to.
void TfrmItemDetail::showDetailTabs(bool shown, bool availability)
{
    pcMain->setTabVisible(pgDetail, shown);
    pcMain->setTabVisible(pgHistory, shown);
    pcMain->setTabVisible(pgSalesDetail, shown);
    pcMain->setTabVisible(pgAvailability, shown && availability);
}

// Brings panels and tabs into line with the current node. The tabs go off first and come back only
// for an item, so a class or a family never leads to the Detail page.
void TfrmItemDetail::treeClicked()
{
    showDetailTabs(false, false);
    QTreeWidgetItem *node = tvItems->currentItem();
    const orders::TItemNodeData *d = dataOf(node);
    // Placeholders and categories have no summary, so all three panels go.
    if (!node || !d || d->Kind == orders::inkPlaceholder || d->Kind == orders::inkCategory) {
        pnlItemDetails->hide();
        pnlItemSummary->hide();
        gbLocations->hide();
        return;
    }
    fillSummary();
    if (d->Kind != orders::inkItem) {
        pnlItemDetails->hide();
        gbLocations->hide();
        return;
    }
    // Puts the item table on the row of this node. The type, the panel labels and the location
    // grid after it read from there, so it has to come first.
    dm_->FindItem(d->Key);
    const int type = dm_->tblItem_[s("TYPE")].asInteger();
    for (auto it = itemPanel.begin(); it != itemPanel.end(); ++it)
        it.value()->setText(dm_->tblItem_[it.key()].displayText().trimmed());
    pnlItemDetails->show();
    pnlItemSummary->show();
    if (sys_.MultiLoc()) {
        // Location rows are shown for roll stock and stock items; a short end shows its bin line
        // in the panel instead.
        gbLocations->setVisible(type == itRollStock || type == itStockItem);
        itemPanel.value(s("BinLocation"))->parentWidget()->setVisible(type == itShortEnd);
        grdLocations->bind(&dm_->tblItemDet_);
    }
    showDetailTabs(true, ownsStock(type));
    UpdateActions();
}

// Hides all the labels, then climbs from the node to the root and shows each level it meets. A
// colour node gives Colour, Family, Subclass and Class, while a class node gives Class alone.
void TfrmItemDetail::fillSummary()
{
    for (QLabel *l : {lbClass, lbSumClass, lbSubClass, lbSumSubClass, lbFamily, lbSumFamily, lbColour, lbSumColour})
        l->hide();
    QTreeWidgetItem *node = tvItems->currentItem();
    const orders::TItemNodeData *d = dataOf(node);
    pnlItemSummary->setVisible(d && d->Kind != 0);
    // Kinds are compared by their order: what lies below a class has no level to show here.
    if (!d || d->Kind < orders::inkClass)
        return;
    for (QTreeWidgetItem *n = node; n; n = n->parent()) {
        const orders::TItemNodeData *nd = dataOf(n);
        if (!nd)
            continue;
        const auto show = [](QLabel *a, QLabel *b, const QString &text) {
            a->show();
            b->show();
            b->setText(text);
        };
        switch (nd->Kind) {
        case orders::inkClass: show(lbClass, lbSumClass, n->text(0)); break;
        case orders::inkSubClass: show(lbSubClass, lbSumSubClass, n->text(0)); break;
        case orders::inkFamily: show(lbFamily, lbSumFamily, nd->Key); break;
        case orders::inkColour: show(lbColour, lbSumColour, nd->Key.trimmed()); break;
        default: break;
        }
    }
}

// The return value tells whether the item was located. The category step runs in either case and
// does not affect it.
bool TfrmItemDetail::SelectItem(const QString &item)
{
    const bool found = tree_->LocateItem(item);
    tree_->FindCategoryNode();
    return found;
}

int TfrmItemDetail::CurrentPage() const
{
    return page_;
}

// Changes page in two guarded halves. leavePage can refuse by returning false or by throwing, and
// then neither page_ nor the tab has changed. Otherwise the tab moves and enterPage prepares the
// new page. Asking for the current page returns true without doing anything.
bool TfrmItemDetail::GoToPage(int page)
{
    if (page == page_)
        return true;
    if (QWidget *f = focusWidget())
        f->clearFocus(); // the edit's exit rules run first
    bool ok = false;
    const bool ran = ui::runGuarded([&] { ok = leavePage(page_); });
    if (!ran || !ok)
        return false;
    const int from = page_;
    // Set before the tab moves and before enterPage, because UpdateActions reads page_ and can be
    // reached from both through focus and state changes.
    page_ = page;
    switching_ = true;
    pcMain->setCurrentIndex(page);
    switching_ = false;
    bool entered = true;
    if (!ui::runGuarded([&] { enterPage(page); }))
        entered = false;
    // Only Detail is undone when entering it fails. Another page stays in front, and the caller
    // still gets false.
    if (!entered && page == pgDetail) {
        // A refused visit (the row held elsewhere) goes back to Edit.
        page_ = from == pgDetail ? pgEdit : from;
        switching_ = true;
        pcMain->setCurrentIndex(page_);
        switching_ = false;
        enterPage(page_);
    }
    UpdateActions();
    return entered;
}

// True means the user chose not to go on, so the callers stop the page change or the closing. The
// question comes up for roll stock and stock items with several locations when no location row
// exists; an answer other than Yes counts as refusal.
bool TfrmItemDetail::missingLocationsRefused()
{
    const int type = dm_->tblItem_[s("TYPE")].asInteger();
    if (!sys_.MultiLoc() || (type != itRollStock && type != itStockItem))
        return false;
    // The rows are counted in the database, and both callers post the item before they get here,
    // so its number is already stored.
    if (sys_.MainCon()->scalar(s("SELECT COUNT(*) FROM ItemDet WHERE Item = :I"),
                               {{s("I"), dm_->tblItem_[s("ITEM")].asString()}})
            .toInt() > 0)
        return false;
    return ui::showMessage(ui::MessageKind::Warning, -1,
                           s("There are no Locations set up for this Item.\rAre you sure you want to continue?"),
                           ui::Button::Yes | ui::Button::No) != ui::Button::Yes;
}

// Ends the work of the page being left. False or an exception keeps the window there; GoToPage
// treats the two alike.
bool TfrmItemDetail::leavePage(int page)
{
    db::Table &t = dm_->tblItem_;
    switch (page) {
    case pgEdit: {
        // The other pages all show one item, so leaving Edit needs an item node, not a class or a
        // family.
        const orders::TItemNodeData *d = tree_->Selected();
        if (!d || d->Kind != orders::inkItem)
            return false;
        // Places the table on the chosen item for the page that follows. If the number is not
        // found, message 6006 stops the change.
        if (!dm_->FindItem(d->Key))
            throw EZarnException(6006, {139});
        return true;
    }
    case pgDetail:
        // If Post throws, the exception reaches the guard in GoToPage and the window stays on
        // Detail with the row still open.
        if (t.state() == db::DataSetState::Edit || t.state() == db::DataSetState::Insert)
            dm_->Post();
        return !missingLocationsRefused();
    case pgSalesDetail:
        dm_->qryIPHist_.close();
        dm_->qryRollHistory_.close();
        return true;
    case pgAvailability:
        dm_->qryOnOrder_.close();
        dm_->qryStock_.close();
        dm_->qryReserved_.close();
        return true;
    default: return true;
    }
}

// Prepares a page that has just come to the front. Both GoToPage and NewItem call it, each with
// page_ already set.
void TfrmItemDetail::enterPage(int page)
{
    db::Table &t = dm_->tblItem_;
    switch (page) {
    case pgEdit:
        // The rebuild replaces the nodes, so the item's number is read beforehand and used to find
        // its new node afterwards.
        if (dm_->NeedTreeRefresh) {
            const QString item = dm_->CurrentItem();
            tree_->Rebuild();
            tree_->LocateItem(item);
        }
        treeClicked();
        if (edFind->isVisible())
            edFind->setFocus();
        break;
    case pgDetail: {
        // The visit holds the row: edit takes its lock until it is left.
        if (t.state() != db::DataSetState::Edit && t.state() != db::DataSetState::Insert)
            sys_.EditRecord(t);
        // The edits that may receive the focus, ITEM and DESC, are on the first sub-page, so that
        // page is brought to the front before.
        pcDetail->setCurrentIndex(0);
        auto *itemEdit = FieldEdit(s("ITEM"));
        // The number can be typed on a new row only; on an existing one it is changed through
        // Renumber. The focus goes to the number if it is open, otherwise to the description.
        itemEdit->setEnabled(t.state() == db::DataSetState::Insert);
        (itemEdit->isEnabled() ? itemEdit : FieldEdit(s("DESC")))->setFocus();
        SetupForItemType(t[s("TYPE")].asInteger(), t[s("ONHAND")].asFloat());
        // Set here as well as by the check box, whose toggled signal does not come when the box
        // already had the same state.
        gbReminder->setVisible(t[s("REMINDER")].asBoolean());
        break;
    }
    case pgSalesDetail: openSalesLists(); break;
    case pgAvailability: showAvailability(); break;
    default: break;
    }
}

// Shapes the Detail page in three passes: a reset to the common layout, what the type uses, then
// access level, rights and costing options. The reset is needed because the widgets keep what the
// previous type left behind. onHand decides whether fields that affect existing stock are locked.
void TfrmItemDetail::SetupForItemType(int itemType, double onHand)
{
    const auto row = [this](const char *c) { return FieldRow(QLatin1String(c)); };
    // A column without a row is passed over, so the lists may name a field that is not on the
    // page.
    const auto show = [&](std::initializer_list<const char *> cols, bool on) {
        for (const char *c : cols)
            if (QWidget *w = row(c))
                w->setVisible(on);
    };
    const auto enable = [&](std::initializer_list<const char *> cols, bool on) {
        for (const char *c : cols)
            if (QWidget *w = FieldEdit(QLatin1String(c)))
                w->setEnabled(on);
    };
    // Remembered for useExcelShown, which runs at other times too and has to leave an expense
    // item's prices off.
    layoutType_ = itemType;
    const char *const grouping[] = {"Category", "CLASS", "SUBCLASS", "SORTKEY", "SORTCOLOUR"};
    show({"PARENTITEM", "ItemDescription", "CANAPPRO", "LOCALREFNO", "SUPPLYLOT", "SUPPLYRFNO", "NoOrdering", "ENTITY",
          "BinLocation", "UPCCODE", "POPUP", "COSACCT", "INVACCT", "PAYCOMM", "UOFMORDERS", "FACTOR", "MIN", "MAX",
          "SUBCOST", "CommRate"},
         false);
    for (QWidget *g : {static_cast<QWidget *>(gbProductCosting), static_cast<QWidget *>(gbStockCosting),
                       static_cast<QWidget *>(gbStockAccounts), static_cast<QWidget *>(gbExcel)})
        g->hide();
    show({"REMINDER", "REVACCT", "UOFMSALES"}, true);
    for (const char *c : grouping)
        FieldEdit(QLatin1String(c))->setEnabled(true);
    enable({"PRICE", "PRICE_A", "PRICE_B", "PRICE_C", "PRICE_D", "PRICE_E", "ENTITY", "INVACCT"}, true);
    enable({"COST", "BUFFCOST"}, itemType != itRollStock);
    const bool multiAcct = sys_.MultiAcct(), multiLoc = sys_.MultiLoc();
    const bool empty = onHand == 0;
    // The entity shows when there are several account sets and can be changed while nothing is on
    // hand. With 3 on hand it is visible but locked.
    const auto entityRule = [&] {
        show({"ENTITY"}, multiAcct);
        enable({"ENTITY"}, empty);
    };
    // The inventory account is open at zero on hand and locked otherwise, negative figures
    // included.
    const auto stockAccounts = [&] {
        show({"COSACCT", "INVACCT"}, true);
        enable({"INVACCT"}, empty);
    };
    switch (itemType) {
    case itProduct:
        show({"NoOrdering", "UPCCODE", "POPUP", "COSACCT", "INVACCT", "UOFMORDERS", "FACTOR", "MIN", "MAX", "SUBCOST",
              "PAYCOMM"},
             true);
        gbProductCosting->show();
        gbStockAccounts->show();
        gbExcel->show();
        break;
    case itRollStock:
        // A roll shows its grouping and its costs but takes no changes to them here. Its parent
        // and vendor references appear, and its single bin goes when there are several locations.
        show({"PARENTITEM", "ItemDescription", "CANAPPRO", "LOCALREFNO", "SUPPLYLOT", "SUPPLYRFNO", "PAYCOMM"}, true);
        gbStockCosting->show();
        enable({"COST", "BUFFCOST"}, false);
        for (const char *c : grouping)
            FieldEdit(QLatin1String(c))->setEnabled(false);
        entityRule();
        show({"BinLocation"}, !multiLoc);
        stockAccounts();
        break;
    case itSample:
        show({"PARENTITEM", "ItemDescription", "BinLocation"}, true);
        gbProductCosting->show();
        entityRule();
        stockAccounts();
        break;
    case itLabour:
    case itNonInventory:
        gbProductCosting->show();
        gbExcel->show();
        show({"POPUP", "PAYCOMM"}, true);
        break;
    case itStockItem:
        show({"NoOrdering", "UPCCODE", "UOFMORDERS", "FACTOR", "MIN", "MAX", "SUBCOST", "PAYCOMM"}, true);
        gbProductCosting->show();
        stockAccounts();
        show({"BinLocation"}, !multiLoc);
        break;
    case itExpenseItem:
        // An expense item has no sales side: revenue account, sales unit, reminder and prices go
        // off, leaving the order unit, the cost account and the lettered costs.
        show({"REMINDER", "UOFMSALES", "REVACCT"}, false);
        enable({"PRICE", "PRICE_A", "PRICE_B", "PRICE_C", "PRICE_D", "PRICE_E"}, false);
        gbProductCosting->show();
        show({"UOFMORDERS", "COSACCT"}, true);
        break;
    case itShortEnd:
        show({"ItemDescription", "LOCALREFNO", "SUPPLYLOT", "SUPPLYRFNO", "BinLocation", "PAYCOMM"}, true);
        gbStockCosting->show();
        // Unlike those of a roll, a short end's costs can be typed, but only while none of it is
        // on hand.
        enable({"COST", "BUFFCOST"}, empty);
        entityRule();
        stockAccounts();
        show({"REMINDER"}, false);
        break;
    default: break;
    }
    // Has to follow the switch, which shows a costing group by type without regard to the user's
    // level.
    if (accessLevel_ <= 4) {
        gbProductCosting->hide();
        gbStockCosting->hide();
    }
    // The rights hide their costs for good, whatever the type shows.
    applyRights();
    // The order of these two matters. With Use Excel ticked and special costing not, the first
    // enables the lettered costs and the second disables them again; the other way round they
    // would end up open.
    specialCostingShown();
    useExcelShown();
}

// Closes the ten lettered costs while special costing is on. The Use Excel box is set only when it
// is not ticked, so the two options exclude each other while a ticked Excel box keeps its state
// and can be cleared.
void TfrmItemDetail::specialCostingShown()
{
    if (!dm_->tblItem_.isActive())
        return;
    const bool on = dm_->tblItem_[s("POPUP")].asBoolean();
    for (const char *level : {"COST_", "BUFFCOST_"})
        for (const char *l : {"A", "B", "C", "D", "E"})
            if (QWidget *w = FieldEdit(QLatin1String(level) + QLatin1String(l)))
                w->setEnabled(!on);
    if (!dm_->tblItem_[s("USEXL")].asBoolean())
        cbUseExcel->setEnabled(!on && mayCost_);
}

// Closes prices and costs while Use Excel is on and shows its two extra rows. With Excel off, the
// costs open again unless special costing holds them closed.
void TfrmItemDetail::useExcelShown()
{
    if (!dm_->tblItem_.isActive())
        return;
    const bool on = dm_->tblItem_[s("USEXL")].asBoolean();
    // An expense item's prices stay off whatever the box says.
    const bool expense = layoutType_ == itExpenseItem;
    for (const char *level : {"COST_", "BUFFCOST_", "PRICE_"})
        for (const char *l : {"A", "B", "C", "D", "E"})
            if (QWidget *w = FieldEdit(QLatin1String(level) + QLatin1String(l))) {
                const bool price = QLatin1String(level) == s("PRICE_");
                if (price && expense)
                    w->setEnabled(false);
                else if (on || price || !dm_->tblItem_[s("POPUP")].asBoolean())
                    w->setEnabled(!on);
            }
    FieldRow(s("XLPRICELST"))->setVisible(on);
    FieldRow(s("XLDISCOUNT"))->setVisible(on);
    // While special costing is ticked and Excel is not, its box is left as it is, so the tick can
    // be taken back.
    if (!dm_->tblItem_[s("POPUP")].asBoolean() || on)
        cbSpecialCosting->setEnabled(!on && mayCost_);
}

// Does nothing for an item that has a parent or a row that is not being edited. The question is
// 8076 when the box was ticked and 8077 when it was cleared.
void TfrmItemDetail::DiscontinuedClicked(bool ticked)
{
    db::Table &t = dm_->tblItem_;
    if (!t[s("PARENTITEM")].asString().trimmed().isEmpty() ||
        (t.state() != db::DataSetState::Edit && t.state() != db::DataSetState::Insert))
        return;
    // Asked now, written by the item's own save in its unit of work.
    const bool samples = ui::confirm(ticked ? 8076 : 8077, msg(ticked ? 8076 : 8077));
    // The answer waits in the rules object until the row is posted; cancelEdit clears it, so it
    // cannot slip into a later save.
    dm_->Rules().SetPendingDiscontinue(ticked, samples);
}

// Shows the stored picture or hides the label. The button's caption changes with it, since the
// same button loads a picture when there is none and removes the one that is there.
void TfrmItemDetail::refreshPicture()
{
    db::Table &t = dm_->tblItem_;
    if (!t.isActive())
        return;
    const QByteArray bytes = t[s("IMAGE")].value().toByteArray();
    btnLoad->setText(msg(bytes.isEmpty() ? 2042 : 2033));
    if (bytes.isEmpty()) {
        lbImage->hide();
        return;
    }
    picture_.loadFromData(bytes, "PNG");
    // Stretching fills the label at its present size and does not keep the proportions. picture_
    // itself stays at full size, so clearing the box brings the original back.
    lbImage->setPixmap(cbStretch->isChecked() ? picture_.scaled(lbImage->size()) : picture_);
    lbImage->show();
}

// A file that gives no PNG data changes nothing. The conversion comes before the row is put in
// edit, and it is needed because refreshPicture reads the stored bytes as PNG.
void TfrmItemDetail::LoadPictureFile(const QString &fileName)
{
    const QByteArray png = PictureAsPng(fileName);
    if (png.isEmpty())
        return;
    sys_.EditRecord(dm_->tblItem_);
    dm_->tblItem_[s("IMAGE")].setValue(png);
    refreshPicture();
}

// With a picture stored, it asks and clears the field; without one, it lets the user choose a
// file. After the question it returns whatever the answer, so removing and loading take two
// clicks.
void TfrmItemDetail::loadPicture()
{
    db::Table &t = dm_->tblItem_;
    if (!t[s("IMAGE")].value().toByteArray().isEmpty()) {
        if (ui::confirm(8138, msg(8138))) {
            sys_.EditRecord(t);
            t[s("IMAGE")].setValue(QVariant());
            refreshPicture();
        }
        return;
    }
    const std::optional<QString> file = ui::prompter().openFile(
        s("Open Picture"), QString(),
        s("All (*.bmp *.jpg *.png);;Bitmaps (*.bmp);;JPG Files (*.jpg);;Portable Network Graphics (*.png)"));
    if (file && !file->isEmpty())
        LoadPictureFile(*file);
}

// Chooses by the edit that has the focus: vendor, account or Excel price list. With the focus
// elsewhere nothing happens.
void TfrmItemDetail::pick()
{
    QWidget *f = focusWidget();
    if (f == FieldEdit(s("VENDOR"))) {
        QString vendor = dm_->tblItem_[s("VENDOR")].asString();
        if (picklists::CallVendorPick(sys_.MainCon(), vendor, picklists::TVendorWhat::vwAll)) {
            // Put in edit after the choice and not before, so a pick that is given up leaves a row
            // in browse untouched.
            sys_.EditRecord(dm_->tblItem_);
            dm_->tblItem_[s("VENDOR")].setText(vendor);
        }
    } else if (const QString field = ItemAccountPickFor(f); !field.isEmpty()) {
        PickAccount(field);
    } else if (f == FieldEdit(s("XLPRICELST"))) {
        const QString stored = dm_->tblItem_[s("XLPRICELST")].asString().trimmed();
        // The dialog starts in the folder of the list already stored, or at the system's setting
        // if the item has none.
        const QString start = stored.isEmpty() ? sys_.Sys()[s("XLPRICELST")].asString() : QFileInfo(stored).path();
        const std::optional<QString> file = ui::prompter().openFile(
            s("Select Excel Price list for the Vendor"), start, s("Excel Files (*.xls *.xlsx)"));
        if (file && !file->isEmpty()) {
            sys_.EditRecord(dm_->tblItem_);
            dm_->tblItem_[s("XLPRICELST")].setAsString(*file);
        }
    }
}

// Gives the account column an edit belongs to, or an empty text. UpdateActions and pick both ask
// it, so the button is on for the same edits that the action handles.
QString TfrmItemDetail::ItemAccountPickFor(const QWidget *w) const
{
    if (!w)
        return {};
    for (const char *c : {"REVACCT", "COSACCT", "INVACCT", "REVACCTS", "COSACCTS", "INVACCTS"})
        if (w == FieldEdit(QLatin1String(c)))
            return QLatin1String(c);
    return {};
}

// Both routines have to be there, because PickAccount calls the one for inventory accounts and the
// other for revenue and cost of sales.
bool AccountPicksRegistered()
{
    return ShellRoutineRegistered(s("PickAcctOfType")) && ShellRoutineRegistered(s("PickInventoryAcct"));
}

// Lets the registered routine choose an account and stores it. A blank answer leaves the field as
// it was.
void TfrmItemDetail::PickAccount(const QString &field)
{
    if (!AccountPicksRegistered())
        return;
    db::Table &t = dm_->tblItem_;
    const QString start = t[field].asString();
    // The stock-order accounts are shared by every entity; the normal ones of a
    // roll or sample belong to the item's own account set.
    const int type = t[s("TYPE")].asInteger();
    // REVACCTS ends in S and REVACCT does not, so the last letter is enough to tell the groups
    // apart.
    const bool stockGroup = field.endsWith(QLatin1Char('S'));
    // With several account sets, a roll's INVACCT is picked within the item's entity, while its
    // INVACCTS, or the INVACCT of a product, is picked with none given.
    const QString entity = !stockGroup && sys_.MultiAcct() && (type == itRollStock || type == itSample)
                               ? t[s("ENTITY")].asString()
                               : QString();
    QString chosen;
    // Inventory accounts have a routine of their own. Of the rest, REV columns ask for the kind IN
    // and the cost of sales columns for EX.
    if (field.startsWith(s("INV")))
        chosen = CallShellRoutine<QString, QString, QString>(s("PickInventoryAcct"), start, entity);
    else
        chosen = CallShellRoutine<QString, QString, QString, QString>(s("PickAcctOfType"), start, entity,
                                                                      field.startsWith(s("REV")) ? s("IN") : s("EX"));
    if (chosen.trimmed().isEmpty())
        return;
    sys_.EditRecord(t);
    t[field].setAsString(chosen);
}

// Lists the account presets whose type matches the item's group and writes the chosen one into the
// row. A pick that is given up returns before the row is touched.
void TfrmItemDetail::preset()
{
    const QString group = PresetGroup(dm_->tblItem_[s("TYPE")].asInteger());
    QVariant id;
    if (!PickRecordRes(sys_.MainCon(), s("SELECT A.ID, A.DESCRIPT FROM ACCTPSET A WHERE A.\"TYPE\" = ") + group,
                       msg(508), s("ID"), id, 0, {3241, 3242}, {s("A.ID"), s("A.DESCRIPT")}, {3241, 3242}))
        return;
    ApplyAccountPreset(sys_, dm_->tblItem_, id.toString());
}

// Turns the item into another type, or makes a short end from it as a new item. ChangeItemType
// does the work and reports through made whether a new item came of it.
void TfrmItemDetail::convert()
{
    db::Table &t = dm_->tblItem_;
    quint8 to = 255;
    // 255 stands for no choice, both as the starting value here and as what the dialog returns
    // when nothing is checked.
    if (!ItemBuilders().ChangeItemType || !SelectConvertType(quint8(t[s("TYPE")].asInteger()), to) || to == 255)
        return;
    // A short end becomes an item of its own, so changes still pending in this row are saved
    // before it is made.
    if (to == itShortEnd && t.state() != db::DataSetState::Browse)
        dm_->Post();
    QString made;
    if (!ItemBuilders().ChangeItemType(*dm_, to, made))
        return;
    // Type and on hand may both be different now, and the page's layout depends on the two.
    SetupForItemType(t[s("TYPE")].asInteger(), t[s("ONHAND")].asFloat());
    // A number in made means the tree lacks a node: it is rebuilt and moved to the new item.
    // Without one the type changed in place and a plain message is enough.
    if (!made.trimmed().isEmpty()) {
        ui::showMessage(ui::MessageKind::Info, -1, s("New Short End made.\rItem # %1.").arg(made.trimmed()));
        tree_->Rebuild();
        tree_->LocateItem(made);
    } else {
        ui::showMessage(ui::MessageKind::Info, 5045, msg(5045));
    }
}

// On hand decides which fields are locked, so the layout is set again after a recount. A roll
// corrected from 3 to 0, for example, opens its inventory account.
void TfrmItemDetail::repair()
{
    if (dm_->RecalcOnHandOnOrder())
        SetupForItemType(dm_->tblItem_[s("TYPE")].asInteger(), dm_->tblItem_[s("ONHAND")].asFloat());
}

// Giving up a new row leaves nothing to show, so the window goes back to Edit. An existing item
// stays on Detail with its row in browse.
void TfrmItemDetail::cancelEdit()
{
    // Read before cancel(), which ends the insert state.
    const bool inserting = dm_->tblItem_.state() == db::DataSetState::Insert;
    dm_->Rules().ClearPendingDiscontinue();
    dm_->tblItem_.cancel();
    if (inserting)
        GoToPage(pgEdit);
    UpdateActions();
}

void TfrmItemDetail::deleteItem()
{
    if (!ui::confirm(5002, FormatZarnMessage(5002, {}, {})))
        return;
    // The page change sits behind Delete in the same guard, so a delete that fails leaves the item
    // open on Detail.
    ui::runGuarded([this] {
        dm_->Delete();
        GoToPage(pgEdit);
    });
}

// Tests the button itself, so a call from elsewhere meets the same conditions as a click.
void TfrmItemDetail::NewItem()
{
    if (!btnNew->isEnabled())
        return;
    if (!ShowNewItemDialog(this, *dm_))
        return;
    // The row's state tells what the dialog did: in browse, items were made and saved; in edit or
    // insert, one new row is waiting to be filled in.
    const db::DataSetState st = dm_->tblItem_.state();
    if (st != db::DataSetState::Edit && st != db::DataSetState::Insert) {
        // A set was made and saved: the tree shows it.
        tree_->Rebuild();
        return;
    }
    // One new row started: only its Detail page until it is saved.
    pcMain->setTabVisible(pgDetail, true);
    pcMain->setTabVisible(pgHistory, false);
    pcMain->setTabVisible(pgSalesDetail, false);
    pcMain->setTabVisible(pgAvailability, false);
    // Set directly and not through GoToPage, because leaving Edit looks up the item selected in
    // the tree, and that would take the table off the new row.
    page_ = pgDetail;
    switching_ = true;
    pcMain->setCurrentIndex(pgDetail);
    switching_ = false;
    ui::runGuarded([this] { enterPage(pgDetail); });
    UpdateActions();
}

// Made on the first call and kept: closing the legend only hides it, and as a child it goes with
// this window.
void TfrmItemDetail::ShowLegend()
{
    if (!legend_)
        legend_ = new TfrmItemLegend(this);
    legend_->show();
    legend_->raise();
}

// Relies on the order of the kinds, from category up to colour, for what may be dragged. What may
// receive a drop is left to RegroupTargetAccepted, and a node cannot be dropped on itself.
bool TfrmItemDetail::CanDrop(QTreeWidgetItem *source, QTreeWidgetItem *target) const
{
    const orders::TItemNodeData *sd = dataOf(source), *td = dataOf(target);
    return sd && td && source != target && sd->Kind >= orders::inkCategory && sd->Kind <= orders::inkColour &&
           RegroupTargetAccepted(td->Kind);
}

// Regroups all items under the source node to match the target, after asking. The tree is then
// rebuilt and opened where the group has moved to.
void TfrmItemDetail::DropOn(QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    if (!CanDrop(source, target))
        return;
    const orders::TItemNodeData *sd = dataOf(source), *td = dataOf(target);
    QString sourceKind, targetKind;
    orders::ItemTreeKindName(sd->Kind, sourceKind);
    orders::ItemTreeKindName(td->Kind, targetKind);
    // The first name is the kind of the target, since that is the level on which the items change.
    const QString question = s("Are you sure you want to change the %1 of all Items in the %2 %3 to %4")
                                 .arg(targetKind, sourceKind, MixedCase(source->text(0)), MixedCase(target->text(0)));
    if (ui::showMessage(ui::MessageKind::Confirm, -1, question, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // Copied while the nodes still exist: the rebuild below replaces them, and after it source,
    // target and their data must not be used.
    const orders::TItemTreePath sp = tree_->PathOf(source), tp = tree_->PathOf(target);
    const int sk = sd->Kind, tk = td->Kind;
    ui::runGuarded([&] {
        PleaseWait(FormatZarnMessage(5371, {50}));
        // Takes the wait message down however the block ends, an exception from RegroupItems
        // included.
        struct End {
            ~End() { PleaseWaitEnd(); }
        } end;
        RegroupItems(sys_.MainCon(), sp, sk, tp, tk);
    });
    // A guard of its own, so the tree is read again even if the regrouping was broken off.
    ui::runGuarded([&] {
        const orders::TItemTreePath p = MovedPath(sp, tp, tk);
        tree_->Rebuild();
        tree_->LocatePath(p.Category, p.Class, p.SubClass, p.Letter, p.Family, p.Colour);
        tree_->FindCategoryNode();
    });
}

// Cuts the path down to the levels a node of this kind has, then lets the tree go there. For a
// class, subclass, letter, family and colour are cleared, and category and class remain. An
// exception gives null.
QTreeWidgetItem *TfrmItemDetail::NodeAt(const orders::TItemTreePath &path, int kind)
{
    QTreeWidgetItem *found = nullptr;
    ui::runGuarded([&] {
        orders::TItemTreePath p = path;
        if (kind < orders::inkColour)
            p.Colour.clear();
        if (kind < orders::inkFamily)
            p.Family.clear();
        if (kind < orders::inkLetter)
            p.Letter.clear();
        if (kind < orders::inkSubClass)
            p.SubClass.clear();
        if (kind < orders::inkClass)
            p.Class.clear();
        // This moves the tree's selection, and the result is whatever node is current afterwards,
        // so the call is not a mere lookup.
        tree_->LocatePath(p.Category, p.Class, p.SubClass, p.Letter, p.Family, p.Colour);
        found = tvItems->currentItem();
    });
    return found;
}

namespace {

// Set while a key is re-sent upper-cased, so the filter lets it through.
bool retyping = false;

// The columns where F5 opens the calculator, in upper case because DetailKey compares them with
// the keys of edits_. The list is put together on the first call and kept.
const QStringList &calcColumns()
{
    static const QStringList columns = [] {
        QStringList l{s("PRICE"), s("COST"), s("BUFFCOST"), s("SUBCOST"), s("FACTOR")};
        for (QChar c = QLatin1Char('A'); c <= QLatin1Char('E'); c = QChar(c.unicode() + 1)) {
            l << s("PRICE_") + c << s("COST_") + c << s("BUFFCOST_") + c;
            if (c != QLatin1Char('E'))
                l << s("DESC_") + c;
        }
        return l;
    }();
    return columns;
}

} // namespace

// The result goes back to the event filter: true means the key is used up and the edit never sees
// it, false lets it through. F5 comes first, then Backspace on the lookups, then the character
// filter for four text columns.
bool TfrmItemDetail::DetailKey(QWidget *edit, const QString &column, QKeyEvent *k)
{
    // The key sent from the end of this method comes back through eventFilter and has to reach the
    // edit unchanged.
    if (retyping)
        return false;
    const int key = k->key();
    if (key == Qt::Key_F5 && calcColumns().contains(column)) {
        if (auto *e = qobject_cast<ui::DBEdit *>(edit))
            ui::runGuarded([&] { CalcKeyPopup(e, key, k->modifiers(), column != s("FACTOR"), sys_.MainCon()); });
        return true;
    }
    // Empties the lookup in one stroke by storing null. A disabled combo, such as a roll's class,
    // is left alone.
    if (key == Qt::Key_Backspace && qobject_cast<ui::DBLookupCombo *>(edit) && edit->isEnabled() &&
        QStringList{s("ENTITY"), s("CATEGORY"), s("CLASS"), s("SUBCLASS")}.contains(column)) {
        db::Table &t = dm_->tblItem_;
        sys_.EditRecord(t);
        t[column].setValue(QVariant());
        return true;
    }
    if (!QStringList{s("UPCCODE"), s("SORTKEY"), s("SORTCOLOUR"), s("XLDISCOUNT")}.contains(column))
        return false;
    // Erasing and Enter must work whatever characters the column accepts, so they go past the
    // filter.
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)
        return false;
    if (k->modifiers() & Qt::ControlModifier) {
        // Copy and paste pass in the family; the other filtered edits take
        // none of the control keys.
        if (column == s("SORTCOLOUR") || (column == s("SORTKEY") && (key == Qt::Key_C || key == Qt::Key_V)))
            return false;
        return true;
    }
    const QString text = k->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // The filter has three answers: null refuses the character, the same one lets the key pass,
    // and a different one is typed in its place. Where it turns a into A, the first press is
    // dropped and an A is sent.
    const QChar ch = ItemKeyFilter(column, text.at(0));
    if (ch.isNull())
        return true;
    if (ch == text.at(0))
        return false;
    Qt::KeyboardModifiers mods = k->modifiers();
    mods.setFlag(Qt::ShiftModifier, false);
    QKeyEvent upper(QEvent::KeyPress, key, mods, QString(ch));
    // sendEvent does not return until the edit has dealt with the key, so the flag is up for that
    // one event and no other.
    retyping = true;
    QCoreApplication::sendEvent(edit, &upper);
    retyping = false;
    return true;
}

// Serves two kinds of object: the Detail controls, whose column is found by searching edits_
// backwards, and the tree's viewport, where it carries out the Ctrl-drag. A widget that is not in
// edits_ gives an empty column and is passed on.
bool TfrmItemDetail::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        const QString column = edits_.key(static_cast<QWidget *>(o));
        if (!column.isEmpty() && DetailKey(static_cast<QWidget *>(o), column, static_cast<QKeyEvent *>(e)))
            return true;
    }
    if (o == tvItems->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(e);
            QTreeWidgetItem *n = tvItems->itemAt(me->position().toPoint());
            const orders::TItemNodeData *d = dataOf(n);
            // Each press starts afresh, so a drag that was never finished cannot be completed by a
            // later click.
            dragSource_ = nullptr;
            // Only Ctrl with the left button starts a drag, and only on a grouping node. The press
            // is still handed on, so the tree selects as usual.
            if (me->button() == Qt::LeftButton && (me->modifiers() & Qt::ControlModifier) && d &&
                d->Kind >= orders::inkCategory && d->Kind <= orders::inkColour) {
                dragStart_ = me->position().toPoint();
                dragSource_ = n;
            }
        } else if (e->type() == QEvent::MouseButtonRelease && dragSource_) {
            auto *me = static_cast<QMouseEvent *>(e);
            QTreeWidgetItem *target = tvItems->itemAt(me->position().toPoint());
            // Cleared before DropOn opens its question, during which further mouse events may
            // arrive.
            QTreeWidgetItem *source = std::exchange(dragSource_, nullptr);
            // Horizontal and vertical travel are added up: 3 across and 2 down make a drag, 2 and
            // 2 are still a click.
            if ((me->position().toPoint() - dragStart_).manhattanLength() >= 5 && CanDrop(source, target)) {
                DropOn(source, target);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// Saves an open row just as leaving Detail does. A failed post or a No to the missing locations
// keeps the window open; a row in browse is closed without a post.
void TfrmItemDetail::closeEvent(QCloseEvent *e)
{
    db::Table &t = dm_->tblItem_;
    if (page_ == pgDetail && (t.state() == db::DataSetState::Edit || t.state() == db::DataSetState::Insert)) {
        if (!ui::runGuarded([this] { dm_->Post(); })) {
            e->ignore();
            return;
        }
        if (missingLocationsRefused()) {
            e->ignore();
            return;
        }
    }
    QWidget::closeEvent(e);
}

// ------------------------------------------------------------ convert to

bool SelectConvertType(quint8 fromType, quint8 &toType)
{
    QDialog dlg(ui::dialogOwner());
    dlg.setWindowTitle(s("Convert To..."));
    auto *v = new QVBoxLayout(&dlg);
    auto *group = new QGroupBox(s("Item Types"), &dlg);
    auto *gv = new QVBoxLayout(group);
    auto *bg = new QButtonGroup(&dlg);
    // The type number is used as the button's id, so the checked id is the answer without a second
    // list to look it up in.
    const QList<int> targets = ConvertTargets(fromType);
    for (int t : targets) {
        auto *b = new QRadioButton(GetItemTypeName(t), group);
        b->setObjectName(QStringLiteral("rbConvert%1").arg(t));
        bg->addButton(b, t);
        gv->addWidget(b);
    }
    // The height grows with the choices, 14 pixels each and 40 more: three targets give 82.
    group->setFixedHeight(14 * int(targets.size()) + 20 + 20);
    v->addWidget(group);
    auto *h = new QHBoxLayout;
    auto *ok = new QPushButton(msg(2000), &dlg), *cancel = new QPushButton(msg(2001), &dlg),
         *help = new QPushButton(msg(2003), &dlg);
    ok->setObjectName(QStringLiteral("btnConvertOK"));
    // OK waits until a type has been clicked, so that the dialog is not accepted without a choice.
    ok->setEnabled(false);
    help->setEnabled(false);
    h->addWidget(ok);
    h->addWidget(cancel);
    h->addWidget(help);
    v->addLayout(h);
    QObject::connect(bg, &QButtonGroup::idClicked, ok, [ok] { ok->setEnabled(true); });
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    // checkedId is -1 when nothing is checked, and that becomes 255, which convert takes as no
    // choice. After a cancel toType is not touched at all.
    toType = bg->checkedId() < 0 ? 255 : quint8(bg->checkedId());
    return true;
}

// ------------------------------------------------------------ commands

void OpenItemDetail()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    TdmSys *dm = dmSys();
    // Without a main window to hold it or a data module to work with, no form is made.
    if (!main || !dm)
        return;
    auto *form = new TfrmItemDetail(*dm);
    // Closing it (its OK too) frees it, its frame with it; while it is open
    // the main window keeps Edit Item and its button off.
    form->setAttribute(Qt::WA_DeleteOnClose);
    main->trackWindow(s("ItemDetail"), main->ShowChildCentred(form));
}

// Makes the window available under a name, so a menu or button can open it through the shell
// routines without knowing the form's class.
void InstallADItemDetail()
{
    RegisterShellRoutine(s("OpenItemDetail"), std::function<void()>([] { OpenItemDetail(); }));
}

} // namespace zarn::ad
