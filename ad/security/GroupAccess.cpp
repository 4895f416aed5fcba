/*
 * Runs a two-page dialog that lists the user groups and edits the menu rights of one of them. The
 * list comes from a query on UGROUPS; the rights live in rights_, which is loaded when the Rights
 * page opens and takes each click as a pending change until Apply. A tree of modules and main
 * menus picks which pair of shownModule_ and shownMainMenu_ has its items drawn as buttons. page_,
 * switching_ and inserting_ carry the state between calls: the last accepted page, a page turn
 * that must skip the rules, and a new group not yet stored (-2). Leaving the Rights page or
 * closing the window first settles pending rights and the description.
 */
#include "zarn/ad/SecurityForms.h"

#include "FormParts.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace zarn::ad {

using detail::numberedButton;

namespace {

const QString kGroupId = QStringLiteral("ID");

// Per module of the tree: its caption message and the module table's index
// of its program (-1: none, the common rights).
struct ModuleNode {
    const char *code;
    int caption;
    int program;
};
// The order here is the order of the tree's top nodes, so "AP" is the one selected after each
// build. The last number is an index into the module table and not the row: "AD" stands third but
// has index 0.
const ModuleNode kNodes[] = {{"AP", 35, 1}, {"AR", 36, 2}, {"AD", 34, 0}, {"QX", 169, -1}, {"CM", 37, 3}, {"GL", 39, 6},
                             {"IP", 40, 7}, {"JC", 41, 8}, {"OE", 43, 9}, {"RP", 38, 4}, {"SD", 44, 11}};

// Gives a pointer into the static table, or null for a code that is not in it; callers must test
// for null.
const ModuleNode *nodeOf(const QString &module)
{
    for (const ModuleNode &n : kNodes)
        if (module == QLatin1String(n.code))
            return &n;
    return nullptr;
}

// Tree roles: the module code and the main-menu number (kModuleNode on a
// module node; the Window menu is numbered -1).
constexpr int kModuleNode = std::numeric_limits<int>::min();
constexpr int kModuleRole = Qt::UserRole;
constexpr int kMainMenuRole = Qt::UserRole + 1;
// Text for lbDesc, read both when a node becomes current and when the mouse enters it.
constexpr int kDescriptionRole = Qt::UserRole + 2;

// Shows the wait message for the length of a block. The destructor ends it, so an early return or
// an exception cannot leave it standing.
class PleaseWaitScope {
public:
    explicit PleaseWaitScope(int message) { PleaseWait(LoadZarnResString(message)); }
    ~PleaseWaitScope() { PleaseWaitEnd(); }
};

} // namespace

// The order matters: the widgets come first, then the connections, then buildTree and LoadGroups.
// buildTree selects a node, and the handler connected by then sets the items' heading and
// description.
TfrmGroupAccess::TfrmGroupAccess(db::ConnectionPtr con, const QString &programFolder, QWidget *parent)
    : QDialog(parent), con_(con), folder_(programFolder), rights_(con)
{
    setObjectName(QStringLiteral("frmGroupAccess"));
    setWindowTitle(LoadZarnResString(8131));
    list_ = std::make_unique<db::Query>(con_);

    pages = detail::twoPages(this, "nbkGroups", tsGroups, "tsGroups", QStringLiteral("Groups"), tsRights, "tsRights",
                             QStringLiteral("Rights"));

    // There is one find-by and one order-by choice, both the description, so LoadGroups reads
    // neither combo box, only the text and Descending.
    const detail::FindBox find = detail::makeFindBox(tsGroups, {3007}, {3007});
    edFind = find.find;
    bbnFind = find.findButton;
    rgFindBy = find.findBy;
    rgOrderBy = find.orderBy;
    ckbDesc = find.descending;
    dbgGroups = detail::gridUnderFindBox(tsGroups, find, LoadZarnResString(8131), "dbgGroups");

    // Rights page: the description, the module tree, the items and the
    // explanation of what the mouse is over.
    edDescription = new QLineEdit(tsRights);
    edDescription->setObjectName(QStringLiteral("dbeDescript"));
    edDescription->setMaxLength(30);
    tvTree = new QTreeWidget(tsRights);
    tvTree->setObjectName(QStringLiteral("tvtree"));
    tvTree->setAccessibleName(pages->tabText(pages->indexOf(tsRights)));
    tvTree->setHeaderHidden(true);
    // Without mouse tracking itemEntered would come only while a mouse button is held, and the
    // hover explanation would not follow the mouse.
    tvTree->setMouseTracking(true);
    gbItems = new QLabel(tsRights);
    gbItems->setObjectName(QStringLiteral("gbRights"));
    auto *scroll = new QScrollArea(tsRights);
    scroll->setWidgetResizable(true);
    ckbItems = new QWidget;
    ckbItems->setObjectName(QStringLiteral("ckbItems"));
    ckbItems->setContextMenuPolicy(Qt::CustomContextMenu);
    itemsLayout_ = new QVBoxLayout(ckbItems);
    itemsLayout_->setSpacing(0);
    // This stretch stays the last entry of the layout for good: showItems inserts the buttons
    // before it and never removes it.
    itemsLayout_->addStretch();
    scroll->setWidget(ckbItems);
    lbDesc = new QLabel(tsRights);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setWordWrap(true);
    lbDesc->setMinimumHeight(36);
    auto *descForm = new QFormLayout;
    ui::addLabeled(descForm, LoadZarnResString(162), edDescription);
    auto *itemsCol = new QVBoxLayout;
    itemsCol->addWidget(gbItems);
    itemsCol->addWidget(scroll, 1);
    auto *split = new QHBoxLayout;
    split->addWidget(tvTree, 2);
    split->addLayout(itemsCol, 3);
    auto *rightsLay = new QVBoxLayout(tsRights);
    rightsLay->addLayout(descForm);
    rightsLay->addLayout(split, 1);
    rightsLay->addWidget(lbDesc);

    bbnOK = numberedButton(2000, "bbnOK", this);
    bbnAdd = numberedButton(2006, "bbnAdd", this);
    bbnDelete = numberedButton(2004, "bbnDelete", this);
    bbnApply = numberedButton(2032, "bbnApply", this);
    bbnPrint = numberedButton(2009, "bbnPrint", this);
    // The group-rights listing is not built: its button stays off.
    bbnPrint->setEnabled(false);
    bbnHelp = detail::helpButton(0, this);
    // Stays off until SetItem records a change.
    bbnApply->setEnabled(false);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnAdd, bbnDelete, bbnApply, bbnPrint, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(pages, 1);
    top->addLayout(buttons);

    detail::connectFindBox(find, this, [this] { LoadGroups(); });
    // Connected after both pages were added, since adding the first tab also emits currentChanged.
    // The signal comes after the tab has turned, so pageChanging can refuse only by turning back.
    connect(pages, &QTabWidget::currentChanged, this, &TfrmGroupAccess::pageChanging);
    // OK does not call Apply. accept() leads to done(), which asks about pending rights and posts
    // the description before the window closes.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnAdd, &QPushButton::clicked, this, &TfrmGroupAccess::Add);
    connect(bbnDelete, &QPushButton::clicked, this, &TfrmGroupAccess::Delete);
    connect(bbnApply, &QPushButton::clicked, this, &TfrmGroupAccess::Apply);
    // A new group is made once it is described, so that its rights can be
    // given at once rather than after choosing it again.
    connect(edDescription, &QLineEdit::editingFinished, this, [this] {
        // Only a new group is posted here. A changed description of an existing group waits for
        // Apply, for leaving the page or for closing the window.
        if (inserting_ == -2 && !edDescription->text().trimmed().isEmpty())
            postDescription();
    });
    // The item is null when the tree is cleared. A module node has no items of its own, so it
    // empties the shown pair; a main-menu node goes through SelectMainMenu.
    connect(tvTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        lbDesc->setText(item->data(0, kDescriptionRole).toString());
        const QString module = item->data(0, kModuleRole).toString();
        const int mainMenu = item->data(0, kMainMenuRole).toInt();
        if (mainMenu == kModuleNode) {
            gbItems->setText(item->text(0));
            shownModule_.clear();
            shownMainMenu_ = -1;
            showItems();
        } else {
            SelectMainMenu(module, mainMenu);
        }
    });
    connect(tvTree, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem *item) { lbDesc->setText(item->data(0, kDescriptionRole).toString()); });
    connect(ckbItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Select All"), this, [this] { SelectAll(true); });
        menu.addAction(QStringLiteral("Select None"), this, [this] { SelectAll(false); });
        menu.exec(ckbItems->mapToGlobal(at));
    });

    resize(677 + 110, 455);
    buildTree(false);
    LoadGroups();
    CenterFormOnScreen(this);
}

TfrmGroupAccess::~TfrmGroupAccess() = default;

// A module that is not in the table, or has program -1 such as "QX", counts as installed, because
// there is no program file to look for.
bool TfrmGroupAccess::ModuleInstalled(const QString &module) const
{
    const ModuleNode *n = nodeOf(module);
    if (!n || n->program < 0)
        return true;
    if (module == QLatin1String("RP")) {
        // The custom-reports program beside this one, or in its folder "rp".
        const QString program = QString::fromLatin1(ModuleTableEntry(n->program).program);
        return ModuleExeInAppDir(n->program, folder_)
               || QFileInfo::exists(QDir(folder_).filePath(QStringLiteral("../rp/") + program));
    }
    // The qualifier is needed: inside this method the plain name finds the member of the same
    // name, which takes one argument and hides the free function.
    return zarn::ModuleInstalled(n->program, folder_);
}

// Rebuilds the whole tree. With withMenus the main menus come from rights_, so the group's rights
// must be loaded first; without it only the module nodes are made.
void TfrmGroupAccess::buildTree(bool withMenus)
{
    tvTree->clear();
    for (const ModuleNode &n : kNodes) {
        const QString module = QLatin1String(n.code);
        auto *node = new QTreeWidgetItem(tvTree, {LoadZarnResString(n.caption)});
        node->setData(0, kModuleRole, module);
        node->setData(0, kMainMenuRole, kModuleNode);
        // The test for -1 comes first because ModuleInstalled answers true for such a module,
        // which would give it the text of an installed program.
        const QString description = n.program < 0 ? LoadZarnResString(8105)
                                    : ModuleInstalled(module) ? FormatZarnMessage(8103, {LoadZarnResString(n.caption)})
                                                              : LoadZarnResString(8104);
        node->setData(0, kDescriptionRole, description.left(254));
        if (!withMenus)
            continue;
        for (const MainMenuRights &m : rights_.MainMenus(module)) {
            auto *child = new QTreeWidgetItem(node, {m.caption});
            child->setData(0, kModuleRole, module);
            child->setData(0, kMainMenuRole, m.mainMenu);
            child->setData(0, kDescriptionRole, m.description.left(254));
        }
    }
    // Runs the currentItemChanged handler, which clears the shown pair, so no item buttons are
    // left after any rebuild.
    if (tvTree->topLevelItemCount() > 0)
        tvTree->setCurrentItem(tvTree->topLevelItem(0));
}

// Reads the list anew and goes back to the group it stood on, if that is still listed. The group
// is taken before the query is closed, as ListedGroup gives -1 for a closed one.
void TfrmGroupAccess::LoadGroups()
{
    const qint64 current = ListedGroup();
    const QString text = edFind->text().trimmed();
    QStringList sql{QStringLiteral("SELECT U.ID, U.DESCRIPT, UPPER(U.DESCRIPT) AS SORTFLD"), QStringLiteral("FROM UGROUPS U")};
    list_->close();
    list_->clearParams();
    if (!text.isEmpty()) {
        sql << QStringLiteral("WHERE UPPER(U.DESCRIPT) LIKE :FIND");
        // Both sides are in upper case, so the search ignores case: "adm" is looked for as "ADM"
        // within the upper-case description.
        list_->setParam(QStringLiteral("FIND"), db::likeContains(text.toUpper()));
    }
    sql << (ckbDesc->isChecked() ? QStringLiteral("ORDER BY SORTFLD DESC") : QStringLiteral("ORDER BY SORTFLD"));
    list_->setSql(sql);
    try {
        list_->open();
    } catch (const std::exception &) {
        // If the full query fails, a plain list without search or order is shown instead. A
        // failure of this second open is not caught here and goes to the caller.
        list_->close();
        list_->clearParams();
        list_->setSql(QStringLiteral("SELECT ID, DESCRIPT FROM UGROUPS"));
        list_->open();
    }
    list_->fieldByName(kGroupId).visible = false;
    // The sort column is missing after the plain query, hence the test; the ID column is in both.
    if (db::Field *f = list_->findField(QStringLiteral("SORTFLD")))
        f->visible = false;
    list_->fieldByName(QStringLiteral("DESCRIPT")).displayLabel = LoadZarnResString(3007);
    dbgGroups->bind(list_.get());
    dbgGroups->horizontalHeader()->setStretchLastSection(true);
    if (current >= 0)
        PositionOn(current);
    // postDescription also reloads the list while the Rights page is up, and Delete must stay off
    // there.
    bbnDelete->setEnabled(pages->currentWidget() == tsGroups && ListedGroup() >= 0);
}

// The ID of the row the list stands on, or -1 when the query is closed, empty or past its end.
// Callers take any negative value as no group.
qint64 TfrmGroupAccess::ListedGroup() const
{
    if (!list_->isActive() || list_->isEmpty() || list_->eof())
        return -1;
    return list_->fieldByName(kGroupId).asLargeInt();
}

bool TfrmGroupAccess::PositionOn(qint64 group)
{
    return list_->isActive() && list_->locate(kGroupId, {group});
}

void TfrmGroupAccess::Add()
{
    // Nothing is stored yet: -2 makes postDescription add a group instead of renaming one.
    inserting_ = -2; // numbered when described
    edDescription->clear();
    detail::showPageQuietly(pages, pages->indexOf(tsRights), switching_);
    // The quiet turn skips pageChanging, so page_ has to be set by hand; otherwise a later refusal
    // would go back to the wrong page.
    page_ = pages->currentIndex();
    setWindowTitle(LoadZarnResString(8092));
    bbnAdd->setEnabled(false);
    bbnDelete->setEnabled(false);
    rights_.Load(-1);
    // Rights cannot be chosen before the group has an ID; postDescription turns the tree on again
    // once the group is added.
    tvTree->setEnabled(false);
    edDescription->setFocus();
}

// Stores the description: adds the group when inserting_ is -2, otherwise renames the loaded group
// if the trimmed text differs from the listed one. An error is shown and gives false, which
// callers take as a reason to stay.
bool TfrmGroupAccess::postDescription()
{
    const QString text = edDescription->text().trimmed();
    try {
        if (inserting_ == -2) {
            const qint64 id = rights_.AddGroup(text);
            // Set right after the group is added, so that if a later step here throws, the next
            // call does not add it a second time.
            inserting_ = -1;
            LoadGroups();
            PositionOn(id);
            rights_.Load(id);
            buildTree(true);
            tvTree->setEnabled(true);
            setWindowTitle(FormatZarnMessage(8093, {text}));
        } else if (rights_.group() >= 0) {
            const QString stored = list_->isActive() ? list_->fieldByName(QStringLiteral("DESCRIPT")).asString().trimmed() : QString();
            if (text != stored) {
                rights_.RenameGroup(rights_.group(), text);
                LoadGroups();
                PositionOn(rights_.group());
            }
        }
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    return true;
}

void TfrmGroupAccess::Delete()
{
    const qint64 group = ListedGroup();
    if (group < 0 || pages->currentWidget() != tsGroups)
        return;
    if (ui::showMessage(ui::MessageKind::Warning, 5002, FormatZarnMessage(5002, {170}, {}),
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    {
        const PleaseWaitScope wait(8107);
        if (!ui::runGuarded([&] { rights_.DeleteGroup(group); }))
            return;
    }
    LoadGroups();
}

// The page change runs pageChanging before setCurrentWidget returns, so the page current
// afterwards tells whether it was accepted.
bool TfrmGroupAccess::ShowRights()
{
    pages->setCurrentWidget(tsRights);
    return pages->currentWidget() == tsRights;
}

bool TfrmGroupAccess::ShowGroups()
{
    pages->setCurrentWidget(tsGroups);
    return pages->currentWidget() == tsGroups;
}

void TfrmGroupAccess::pageChanging(int index)
{
    // Set while showPageQuietly turns the page. Without this test, going back after a refusal
    // would run the rules again for the page returned to.
    if (switching_)
        return;
    // page_ is updated only at the end of this method, so during a refusal it still names the page
    // being left.
    const auto stay = [this] { detail::showPageQuietly(pages, page_, switching_); };
    if (pages->widget(index) == tsRights) {
        const qint64 group = ListedGroup();
        if (group < 0 && inserting_ != -2) {
            detail::refusePageChange(8115);
            return stay();
        }
        edDescription->setText(list_->fieldByName(QStringLiteral("DESCRIPT")).asString().trimmed());
        setWindowTitle(FormatZarnMessage(8093, {edDescription->text()}));
        bbnAdd->setEnabled(false);
        bbnDelete->setEnabled(false);
        tvTree->setEnabled(true);
        bool loaded = false;
        {
            const PleaseWaitScope wait(8106);
            loaded = ui::runGuarded([&] { rights_.Load(group); });
        }
        buildTree(loaded);
        if (!loaded)
            return stay();
    } else {
        // Pending changes keep the page until applied; a new group keeps it
        // until it is described.
        if (rights_.HasPending()) {
            detail::refusePageChange(8114);
            return stay();
        }
        if (!postDescription())
            return stay();
        inserting_ = -1;
        buildTree(false);
        setWindowTitle(LoadZarnResString(8131));
        bbnAdd->setEnabled(true);
        bbnDelete->setEnabled(ListedGroup() >= 0);
        shownModule_.clear();
        shownMainMenu_ = -1;
        showItems();
    }
    page_ = index;
}

// Shows the items of one main menu, for a click in the tree or a direct call. A pair unknown to
// rights_ changes nothing.
void TfrmGroupAccess::SelectMainMenu(const QString &module, int mainMenu)
{
    const MainMenuRights *node = rights_.FindMainMenu(module, mainMenu);
    if (!node)
        return;
    shownModule_ = module;
    shownMainMenu_ = mainMenu;
    const ModuleNode *n = nodeOf(module);
    gbItems->setText((n ? LoadZarnResString(n->caption) : module) + QStringLiteral(" : ") + node->caption);
    lbDesc->setText(node->description);
    // The tree stands on the main menu shown.
    for (int i = 0; i < tvTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tvTree->topLevelItem(i);
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem *child = top->child(c);
            // Making the child current runs this method again through the tree's handler. Skipping
            // the item that is already current ends that second call without a third.
            if (child != tvTree->currentItem() && child->data(0, kModuleRole).toString() == module
                && child->data(0, kMainMenuRole).toInt() == mainMenu) {
                top->setExpanded(true);
                tvTree->setCurrentItem(child);
            }
        }
    }
    showItems();
}

// Draws the buttons anew from rights_, which holds the state; the buttons are only a view of it.
// With no main menu shown the area is left empty.
void TfrmGroupAccess::showItems()
{
    while (itemsLayout_->count() > 1) {
        QLayoutItem *item = itemsLayout_->takeAt(0);
        delete item->widget();
        delete item;
    }
    // An empty module is the sign that nothing is shown. The number cannot be, since -1 is also
    // the Window menu's number.
    const MainMenuRights *node = shownModule_.isEmpty() ? nullptr : rights_.FindMainMenu(shownModule_, shownMainMenu_);
    if (!node)
        return;
    const bool exclusive = TGroupRights::Exclusive(shownModule_, shownMainMenu_);
    const bool installed = ModuleInstalled(shownModule_);
    int row = 0;
    for (const RightItem &item : node->items) {
        QAbstractButton *b = exclusive ? static_cast<QAbstractButton *>(new QRadioButton(item.caption, ckbItems))
                                       : static_cast<QAbstractButton *>(new QCheckBox(item.caption, ckbItems));
        b->setObjectName(QStringLiteral("item%1").arg(item.menu));
        // Radio buttons of one parent would otherwise uncheck each other, and a checked one could
        // not be clicked off. Here rights_ decides what is checked.
        b->setAutoExclusive(false);
        // setChecked does not emit clicked, so filling in the state never reaches SetItem.
        b->setChecked(item.granted);
        b->setToolTip(item.explanation);
        b->setProperty("explanation", item.explanation);
        // Greyed: group 0's own rights, and a module whose program is not here.
        const bool locked = rights_.Locked(shownModule_, shownMainMenu_, item.menu);
        b->setEnabled(!locked && installed);
        const int menu = item.menu;
        connect(b, &QAbstractButton::clicked, this, [this, menu](bool checked) { SetItem(menu, checked); });
        itemsLayout_->insertWidget(row++, b);
    }
}

// Records one click as a pending change; nothing is stored before Apply. The items are redrawn
// even when Change gives false, so the buttons show what rights_ holds and not what the click
// left.
void TfrmGroupAccess::SetItem(int menu, bool granted)
{
    if (shownModule_.isEmpty() || !ModuleInstalled(shownModule_))
        return;
    if (rights_.Change(shownModule_, shownMainMenu_, menu, granted))
        bbnApply->setEnabled(true);
    showItems();
}

// Does nothing for an exclusive main menu, where the items are alternatives.
void TfrmGroupAccess::SelectAll(bool granted)
{
    const MainMenuRights *node = shownModule_.isEmpty() ? nullptr : rights_.FindMainMenu(shownModule_, shownMainMenu_);
    if (!node || TGroupRights::Exclusive(shownModule_, shownMainMenu_))
        return;
    // The numbers are copied first, because each SetItem changes rights_ and redraws the items
    // while the loop is running.
    QList<int> menus;
    for (const RightItem &item : node->items)
        menus << item.menu;
    for (int menu : menus)
        SetItem(menu, granted);
}

bool TfrmGroupAccess::Apply()
{
    // The description goes first; if it is refused, the rights are not applied either and stay
    // pending.
    if (!postDescription())
        return false;
    bool applied = false;
    {
        const PleaseWaitScope wait(8109);
        applied = ui::runGuarded([&] { rights_.Apply(); });
    }
    // Applied: nothing is pending. Refused: the changes stay pending and
    // Apply stays on for another try.
    bbnApply->setEnabled(rights_.HasPending());
    showItems();
    return applied;
}

// Every way of closing the dialog by accept or reject passes here, and returning early keeps it
// open. The pending question comes first, so any answer but Yes also leaves the description
// unposted; Yes goes on without applying the rights.
void TfrmGroupAccess::done(int r)
{
    if (rights_.HasPending()
        && ui::showMessage(ui::MessageKind::Warning, 8108, LoadZarnResString(8108), ui::Button::Yes | ui::Button::No)
               != ui::Button::Yes)
        return;
    // A group added and left without a description is not made.
    const bool nothingToPost = inserting_ == -2 && edDescription->text().trimmed().isEmpty();
    // On the Groups page there is nothing to post, as leaving the Rights page already did it. For
    // a new group, blank text closes without adding one, while "Clerks" is added first.
    if (pages->currentWidget() == tsRights && !nothingToPost && !postDescription())
        return;
    QDialog::done(r);
}

} // namespace zarn::ad
