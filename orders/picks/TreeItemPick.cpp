/*
 * Runs a dialog for picking one item from a tree, with a search box, tree filters and a second tab
 * for availability. The constructor reads the settings, builds the widgets and only then attaches
 * the tree object to tvItems. The tree reports back through OnClick to TreeClick, which fills the
 * panels and decides whether bbnOK is enabled. That enabled state is the shared sign that an item
 * is loaded: GetItem, selectKey, double-click and PageChanging test it. Searches run on the tree
 * through ui::runGuarded, and editing the search text or choosing another radio button resets the
 * find buttons.
 */
#include "zarn/orders/TreeItemPick.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemAvailability.h"
#include "zarn/orders/ItemDetails.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/orders/ItemTree.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/ui/ValueLabel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Search field codes of the Find By entries: Item, Description, Dye Batch,
// Old #, Full Desc.
constexpr int FindFields[] = {0, 1, 3, 5, 6};

} // namespace

// settings_ is read through con_ because the con parameter has already been moved from. This needs
// con_ to be declared before settings_ in the class, since members are initialised in declaration
// order.
TfrmTreeItemPick::TfrmTreeItemPick(db::ConnectionPtr con, const QString &userName, const QString &Start,
                                   const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock,
                                   const QString &Vendor, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), settings_(TOutputSettings::Read(*con_))
{
    settingUp_ = true;
    setObjectName(QStringLiteral("frmTreeItemPick"));
    setWindowTitle(QStringLiteral("Item Pick List"));
    resize(769, 452);
    auto *main = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    main->addWidget(pcMain);
    auto *itemsPage = new QWidget(pcMain);
    pcMain->addTab(itemsPage, QStringLiteral("Items"));
    tsAvailability = new TAvailabilityPage(con_, settings_, pcMain);
    // This page must stay second: ShowAvailability and PageChanging refer to it as index 1.
    pcMain->addTab(tsAvailability, QStringLiteral("Availability"));
    BuildItemsPage(itemsPage);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    main->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after both tabs are added. The first addTab already changes the current page, and
    // PageChanging would then use tsAvailability before it was created.
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmTreeItemPick::PageChanging);

    // The stored find type goes in first because rgFindClick may replace it. With findBy 4 the
    // type ends up as index 1 whatever DefFindType held; with a negative findBy, entry 0 is
    // selected but the stored type stays.
    rgType->SetItemIndex(settings_.DefFindType);
    rgFindIn->SetItemIndex(settings_.DefFindIn);
    const int findBy = DefaultFindBy(userName);
    rgFind->SetItemIndex(findBy < 0 ? 0 : findBy);
    if (findBy >= 0)
        rgFindClick();

    ckbZero->setEnabled(Types.contains(itRollStock));
    ckbShowSamples->setEnabled(Types.contains(itSample));
    // Starts checked when samples are among Types, so that a SwitchClick caused by another box
    // does not remove itSample from the tree.
    ckbShowSamples->setChecked(ckbShowSamples->isEnabled());

    FTree = new TdmItemTree(con_, tvItems, Types, NoOrderingOnly, Vendor, this);
    FTree->OnClick = [this] { TreeClick(); };
    TreeClick();
    // ShowZeroStock has no effect unless Types includes itRollStock. setChecked does not emit
    // clicked, so SwitchClick has to be called by hand to pass the state to the tree.
    if (ckbZero->isEnabled() && ShowZeroStock) {
        ckbZero->setChecked(true);
        SwitchClick();
    }
    connect(ckbZero, &QCheckBox::clicked, this, &TfrmTreeItemPick::SwitchClick);
    connect(ckbDiscontinued, &QCheckBox::clicked, this, &TfrmTreeItemPick::SwitchClick);
    connect(ckbShowSamples, &QCheckBox::clicked, this, &TfrmTreeItemPick::SwitchClick);
    if (!Start.trimmed().isEmpty())
        FTree->LocateItem(Start);
    // With one stock location there is no bin per location to hide.
    if (settings_.MultiLoc)
        pnlDetails->HideRow(TItemDetails::Bin);
    edFind->setFocus();
    settingUp_ = false;
}

TfrmTreeItemPick::~TfrmTreeItemPick()
{
    // Deleted here, while tvItems still exists; the QDialog base destroys the child widgets only
    // after this body has run.
    delete FTree;
}

// Creates the widgets of the first tab and connects their signals. It has to run before the
// constructor sets the radio indexes or creates FTree, as both use pointers assigned here.
void TfrmTreeItemPick::BuildItemsPage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    tvItems = new QTreeWidget(page);
    tvItems->setObjectName(QStringLiteral("tvItems"));
    tvItems->setAccessibleName(LoadZarnResString(5080));
    layout->addWidget(tvItems, 3);
    auto *right = new QVBoxLayout;
    layout->addLayout(right, 2);

    auto *gbFind = new QGroupBox(LoadZarnResString(5033), page);
    auto *fl = new QVBoxLayout(gbFind);
    edFind = new QLineEdit(gbFind);
    edFind->setAccessibleName(LoadZarnResString(5033));
    edFind->installEventFilter(this);
    fl->addWidget(edFind);
    auto *fb = new QHBoxLayout;
    bbnFind = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind->setObjectName(QStringLiteral("bbnFind"));
    bbnFindAgain = new QPushButton(LoadZarnResString(2017), gbFind);
    bbnFindAgain->setObjectName(QStringLiteral("bbnFindAgain"));
    bbnFindFamily = new QPushButton(LoadZarnResString(2138), gbFind);
    bbnFindFamily->setObjectName(QStringLiteral("bbnFindFamily"));
    for (QPushButton *b : {bbnFind, bbnFindAgain, bbnFindFamily}) {
        // An empty edit field sends no textChanged at startup, so the disabled state is set
        // explicitly.
        b->setEnabled(false);
        fb->addWidget(b);
    }
    fl->addLayout(fb);
    auto *radios = new QHBoxLayout;
    rgType = new picklists::TPickRadioGroup(gbFind);
    rgType->setTitle(QStringLiteral("Find Type"));
    // The position of each caption is the value handed to Search, and DefFindType uses the same 0
    // to 2 range. Reordering the captions would change what a stored setting means.
    rgType->SetItems({QStringLiteral("Starting"), QStringLiteral("Containing"), QStringLiteral("Ending")});
    rgFindIn = new picklists::TPickRadioGroup(gbFind);
    rgFindIn->setTitle(QStringLiteral("Find in"));
    rgFindIn->SetItems({QStringLiteral("This Cat."), QStringLiteral("All Cat.")});
    rgFind = new picklists::TPickRadioGroup(gbFind);
    rgFind->setTitle(LoadZarnResString(5034));
    // These five captions run parallel to FindFields. Choosing "Old #", index 3, searches field
    // code 5, so an entry added or moved here needs the same change there and in the index tests
    // of rgFindClick.
    rgFind->SetItems({LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3089), QStringLiteral("Old #"),
                      QStringLiteral("Full Desc.")});
    radios->addWidget(rgFind);
    radios->addWidget(rgType);
    radios->addWidget(rgFindIn);
    fl->addLayout(radios);
    right->addWidget(gbFind);

    auto *switches = new QHBoxLayout;
    ckbZero = new QCheckBox(QStringLiteral("Zero Stock"), page);
    ckbDiscontinued = new QCheckBox(QStringLiteral("Discontinued "), page);
    ckbShowSamples = new QCheckBox(QStringLiteral("Samples"), page);
    switches->addWidget(ckbZero);
    switches->addWidget(ckbDiscontinued);
    switches->addWidget(ckbShowSamples);
    right->addLayout(switches);

    pnlSummary = new QGroupBox(page);
    auto *sl = new QFormLayout(pnlSummary);
    // The label pointers are taken by reference so that the helper can fill the members directly.
    // Captions are kept as well as values because FillSummary hides and shows them in pairs.
    const auto pair = [&](QFormLayout *form, const QString &caption, QLabel *&cap, QLabel *&val) {
        cap = new QLabel(caption, form->parentWidget());
        val = ui::newValueLabel(form->parentWidget());
        cap->setBuddy(val);
        form->addRow(cap, val);
    };
    pair(sl, QStringLiteral("Class :"), lblClassCaption, lblClass);
    pair(sl, QStringLiteral("Subclass :"), lblSubClassCaption, lblSubClass);
    pair(sl, QStringLiteral("Family :"), lblFamilyCaption, lblFamily);
    pair(sl, QStringLiteral("Colour :"), lblColourCaption, lblColour);
    right->addWidget(pnlSummary);

    pnlDetails = new TItemDetails({TItemDetails::Item, TItemDetails::Desc, TItemDetails::Vendor, TItemDetails::Tax,
                                   TItemDetails::Unit, TItemDetails::OnHand, TItemDetails::OnOrder, TItemDetails::Reserved,
                                   TItemDetails::DyeBatch, TItemDetails::Roll, TItemDetails::Bin, TItemDetails::PriceType,
                                   TItemDetails::PriceList},
                                  page);
    right->addWidget(pnlDetails);

    auto *gbLegend = new QGroupBox(LoadZarnResString(5063), page);
    auto *ll = new QVBoxLayout(gbLegend);
    ll->addWidget(new TItemLegend({{0, ovNone, LoadZarnResString(142)},
                                   {1, ovNone, LoadZarnResString(143)},
                                   {2, ovNone, LoadZarnResString(144)},
                                   {3, ovNone, LoadZarnResString(145)},
                                   {4, ovNone, LoadZarnResString(146)},
                                   {7, ovNone, LoadZarnResString(567)},
                                   {5, ovNone, LoadZarnResString(504)},
                                   {6, ovNone, LoadZarnResString(387)},
                                   {8, ovNone, LoadZarnResString(576)},
                                   {-1, ovDiscontinued, QStringLiteral("Discontinued")},
                                   {-1, ovZeroOnHand, QStringLiteral("Zero on Hand")},
                                   {-1, ovOnSpecial, QStringLiteral("On Special")}},
                                  gbLegend));
    right->addWidget(gbLegend);
    right->addStretch();

    // Any edit ends the current search, so the two continue buttons wait for the next successful
    // Find. Text made up only of blanks leaves bbnFind disabled.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFindAgain->setEnabled(false);
        bbnFindFamily->setEnabled(false);
        bbnFind->setEnabled(!text.trimmed().isEmpty());
    });
    connect(bbnFind, &QPushButton::clicked, this, &TfrmTreeItemPick::Find);
    connect(bbnFindAgain, &QPushButton::clicked, this, &TfrmTreeItemPick::FindAgain);
    connect(bbnFindFamily, &QPushButton::clicked, this, &TfrmTreeItemPick::FindNextFamily);
    connect(rgFind, &picklists::TPickRadioGroup::clicked, this, &TfrmTreeItemPick::rgFindClick);
    connect(rgType, &picklists::TPickRadioGroup::clicked, this, &TfrmTreeItemPick::ClearFind);
    connect(rgFindIn, &picklists::TPickRadioGroup::clicked, this, &TfrmTreeItemPick::ClearFind);
    connect(tvItems, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        const TItemNodeData *d = TdmItemTree::NodeData(node);
        // Double-clicking a grouping node must not close the dialog, and an item whose details
        // could not be shown is refused just as the OK button would refuse it.
        if (d && d->Kind == inkItem && bbnOK->isEnabled())
            accept();
    });
}

// Makes Enter in the search field start a search, using the same enabled test as the button.
bool TfrmTreeItemPick::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFind && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (bbnFind->isEnabled())
                Find();
            // The key is swallowed even when there is nothing to search for. Otherwise it would go
            // on to the dialog, where Enter presses the default button and could close it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Clearing non-empty text fires textChanged, whose handler disables the three find buttons. If the
// field is already empty no signal comes, but the buttons are then disabled anyway.
void TfrmTreeItemPick::ClearFind()
{
    edFind->clear();
}

// Drops the old search text and presets the find type for two of the fields: index 0 gets
// "Starting" and index 4 gets "Containing". The other fields keep the current type.
void TfrmTreeItemPick::rgFindClick()
{
    ClearFind();
    if (rgFind->ItemIndex() == 0)
        rgType->SetItemIndex(0);
    else if (rgFind->ItemIndex() == 4)
        rgType->SetItemIndex(1);
}

void TfrmTreeItemPick::Find()
{
    // Keeps the index inside the five entries of FindFields; with no button selected, -1 becomes
    // 0.
    const int findBy = qBound(0, rgFind->ItemIndex(), 4);
    bool found = false;
    // A failed call returns before the found test, so an error is not also reported as "not
    // found". The find buttons keep their state in that case.
    if (!ui::runGuarded([&] {
            found = FTree->Search(edFind->text(), FindFields[findBy], qMax(0, rgType->ItemIndex()), rgFindIn->ItemIndex() == 1);
        }))
        return;
    if (found) {
        bbnFindAgain->setEnabled(true);
        bbnFindFamily->setEnabled(true);
    } else {
        ui::showMessage(ui::MessageKind::Error, 6077, LoadZarnResString(6077));
    }
}

// The button stays enabled until the guarded call fails. Such a failure leaves bbnFindFamily as it
// was, whereas a failure in FindNextFamily disables both buttons.
void TfrmTreeItemPick::FindAgain()
{
    if (!ui::runGuarded([this] { FTree->FindNext(); }))
        bbnFindAgain->setEnabled(false);
}

void TfrmTreeItemPick::FindNextFamily()
{
    if (!ui::runGuarded([this] { FTree->FindNextFamily(); })) {
        bbnFindAgain->setEnabled(false);
        bbnFindFamily->setEnabled(false);
    }
}

// Passes the state of the three check boxes to the tree and then refreshes the panels, because the
// current node may no longer be the same. The continue buttons are disabled so that a new search
// must start on the changed tree.
void TfrmTreeItemPick::SwitchClick()
{
    FTree->SetShowZeroStock(ckbZero->isChecked());
    FTree->SetShowDiscontinued(ckbDiscontinued->isChecked());
    // Starts from the tree's own set so that only itSample changes. With roll stock and samples
    // loaded, unchecking the box leaves roll stock alone. A disabled box changes nothing, so
    // samples cannot be added to a list opened without them.
    TItemTypes types = FTree->ItemTypes();
    if (ckbShowSamples->isEnabled()) {
        if (ckbShowSamples->isChecked())
            types.insert(itSample);
        else
            types.remove(itSample);
    }
    FTree->SetItemTypes(types);
    TreeClick();
    bbnFindAgain->setEnabled(false);
    bbnFindFamily->setEnabled(false);
}

// Brings the panels and bbnOK into line with the current node. OK is disabled first, so each early
// return leaves it off, and only an item that ShowItem finds turns it on again.
void TfrmTreeItemPick::TreeClick()
{
    bbnOK->setEnabled(false);
    QTreeWidgetItem *node = tvItems->currentItem();
    if (!node)
        return;
    const TItemNodeData *d = TdmItemTree::NodeData(node);
    // This test and the inkItem test below depend on the order of the kind enumerators. Kinds up
    // to inkCategory show no panel, those between it and inkItem show the summary only, and
    // inkItem also shows details.
    if (!d || d->Kind <= inkCategory) {
        pnlDetails->hide();
        pnlSummary->hide();
        return;
    }
    FillSummary();
    pnlSummary->show();
    if (d->Kind < inkItem) {
        pnlDetails->hide();
        return;
    }
    const bool found = pnlDetails->ShowItem(*con_, d->Key, settings_);
    pnlDetails->show();
    bbnOK->setEnabled(found);
}

// Hides every label pair, then walks from the current node up to the root and shows a pair for
// each level it meets. A colour node under a family thus shows both, while levels missing from the
// branch stay hidden.
void TfrmTreeItemPick::FillSummary()
{
    for (QLabel *l : {lblClass, lblSubClass, lblFamily, lblColour, lblClassCaption, lblSubClassCaption, lblFamilyCaption,
                      lblColourCaption})
        l->hide();
    const auto show = [](QLabel *cap, QLabel *val, const QString &text) {
        cap->show();
        val->show();
        val->setText(text);
    };
    for (QTreeWidgetItem *n = tvItems->currentItem(); n; n = n->parent()) {
        const TItemNodeData *d = TdmItemTree::NodeData(n);
        if (!d)
            continue;
        switch (d->Kind) {
        case inkClass: show(lblClassCaption, lblClass, n->text(0)); break;
        case inkSubClass: show(lblSubClassCaption, lblSubClass, n->text(0)); break;
        // Family and colour show the node's key, unlike class and subclass, which show the tree
        // text.
        case inkFamily: show(lblFamilyCaption, lblFamily, d->Key); break;
        case inkColour: show(lblColourCaption, lblColour, d->Key.trimmed()); break;
        default: break;
        }
    }
}

// Item is always overwritten, and becomes an empty string when no valid item is loaded.
void TfrmTreeItemPick::GetItem(QString &Item) const
{
    Item = bbnOK->isEnabled() ? pnlDetails->ItemNo() : QString();
}

// Locating the node is not enough: bbnOK must be enabled too, so a key that leads to a grouping
// node gives false. Exceptions derived from std::exception also become false, without a message
// from here.
bool TfrmTreeItemPick::selectKey(const QString &key)
{
    bool found = false;
    try {
        found = FTree->LocateItem(key);
    } catch (const std::exception &) {
        return false;
    }
    return found && bbnOK->isEnabled();
}

bool TfrmTreeItemPick::ShowAvailability()
{
    pcMain->setCurrentIndex(1);
    // currentChanged is delivered during setCurrentIndex, so PageChanging may already have
    // switched back to the first tab. Reading the index again tells the caller whether the page
    // was accepted.
    return pcMain->currentIndex() == 1;
}

// Runs after the tab has changed, so a page is refused by switching back. Availability is read
// afresh on each entry and cleared on leaving, which keeps it from showing an earlier item.
void TfrmTreeItemPick::PageChanging(int index)
{
    if (index == 1) {
        TAvailItem item;
        // The order matters: the item type and number are used only once bbnOK confirms a loaded
        // item, and the database is read last.
        if (!bbnOK->isEnabled() || !TItemAvailability::HasAvailability(pnlDetails->ItemType()) ||
            !item.Read(*con_, pnlDetails->ItemNo())) {
            // Without the blocker, switching back would call this method again with index 0.
            QSignalBlocker block(pcMain);
            pcMain->setCurrentIndex(0);
            return;
        }
        ui::runGuarded([&] { tsAvailability->ShowItem(item); });
    } else {
        tsAvailability->Clear();
    }
}


} // namespace zarn::orders
