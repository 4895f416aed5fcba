/*
 * Lets an operator pick a user on one page and move groups between a held list and an available
 * list on the other, and registers the shell routines that open the security windows. The grid's
 * query supplies the user, whose name is copied into user_ when the Groups page opens. From then
 * on the moves work on that copy and on groups_, read once by the constructor. Each move is
 * written to the database before the lists change, so there is nothing to save on closing. The
 * TfrmAssignUsers constructor must build the widgets before it connects signals and loads the
 * list.
 */
#include "zarn/ad/SecurityForms.h"

#include "FormParts.h"

#include "zarn/ad/ADMain.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using detail::numberedButton;

namespace {

const QString kMembersUser = QStringLiteral("USERNAME");
const QString kAssignCaption = QStringLiteral("Assign Users to Groups");

// The group a list entry stands for.
qint64 groupOf(const QListWidgetItem *item)
{
    // The number was stored under Qt::UserRole by fillGroups. It is read as 64 bits because group
    // numbers can exceed 32; -1 stands for no entry.
    return item ? item->data(Qt::UserRole).toLongLong() : -1;
}

void selectFirst(QListWidget *list)
{
    if (list->count() > 0)
        list->setCurrentRow(0);
}

} // namespace

// Builds both pages, then the button column, then the connections, and loads the data last. The
// order matters because LoadUsers reads the find box and updateMoves reads both group lists.
TfrmAssignUsers::TfrmAssignUsers(db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent), con_(con), members_(con)
{
    setObjectName(QStringLiteral("frmAssignUsers"));
    setWindowTitle(kAssignCaption);
    list_ = std::make_unique<db::Query>(con_);

    pages = detail::twoPages(this, "nbkUsers", tsUsers, "tsUsers", QStringLiteral("Users"), tsGroups, "tsGroups",
                             QStringLiteral("Groups"));

    const detail::FindBox find =
        detail::makeFindBox(tsUsers, {3060, 3061, 3062}, {3060, 3061, 3062}, "rgFindBy", "rgOrderby");
    edFind = find.find;
    bbnFind = find.findButton;
    rgFindBy = find.findBy;
    rgOrderby = find.orderBy;
    ckbDesc = find.descending;
    // Index 1 is the second choice, labelled by string 3061, which LoadUsers also puts over
    // DISPLAYNM. It is set before the find box is connected, so it starts no query.
    rgFindBy->setCurrentIndex(1);
    rgOrderby->setCurrentIndex(1);
    dbgUsers = detail::gridUnderFindBox(tsUsers, find, kAssignCaption, "dbgUsers");

    lbCurrent = new QListWidget(tsGroups);
    lbCurrent->setObjectName(QStringLiteral("lbCurrent"));
    // A sorted list places an added item by its text, not at the end. The move methods therefore
    // select a moved group by its item and never by a row number.
    lbCurrent->setSortingEnabled(true);
    lbAvail = new QListWidget(tsGroups);
    lbAvail->setObjectName(QStringLiteral("lbAvail"));
    lbAvail->setSortingEnabled(true);
    sbAddOne = new QPushButton(QStringLiteral("<"), tsGroups);
    sbAddOne->setObjectName(QStringLiteral("sbAddOne"));
    sbAddOne->setAccessibleName(QStringLiteral("Add to the current groups"));
    sbRemOne = new QPushButton(QStringLiteral(">"), tsGroups);
    sbRemOne->setObjectName(QStringLiteral("sbRemOne"));
    sbRemOne->setAccessibleName(QStringLiteral("Remove from the current groups"));
    auto *currentCol = new QVBoxLayout;
    currentCol->addWidget(ui::buddyLabel(QStringLiteral("Current Groups"), lbCurrent, tsGroups));
    currentCol->addWidget(lbCurrent, 1);
    auto *availCol = new QVBoxLayout;
    availCol->addWidget(ui::buddyLabel(QStringLiteral("Available Groups"), lbAvail, tsGroups));
    availCol->addWidget(lbAvail, 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(sbAddOne);
    moves->addWidget(sbRemOne);
    moves->addStretch();
    auto *groupsLay = new QHBoxLayout(tsGroups);
    groupsLay->addLayout(currentCol, 1);
    groupsLay->addLayout(moves);
    groupsLay->addLayout(availCol, 1);

    bbnOK = numberedButton(2000, "bbnOK", this);
    bbnPrint = numberedButton(2009, "bbnPrint", this);
    // The security-groups listing is not built: its button stays off.
    bbnPrint->setEnabled(false);
    bbnHelp = detail::helpButton(0, this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnHelp, bbnPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(pages, 1);
    top->addLayout(buttons);

    detail::connectFindBox(find, this, [this] { LoadUsers(); });
    // Connected once all widgets exist, since pageChanging clears the group lists and sets the
    // move buttons.
    connect(pages, &QTabWidget::currentChanged, this, &TfrmAssignUsers::pageChanging);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbAddOne, &QPushButton::clicked, this, &TfrmAssignUsers::AddOne);
    connect(sbRemOne, &QPushButton::clicked, this, &TfrmAssignUsers::RemoveOne);
    connect(lbAvail, &QListWidget::itemDoubleClicked, this, &TfrmAssignUsers::AddOne);
    connect(lbCurrent, &QListWidget::itemDoubleClicked, this, &TfrmAssignUsers::RemoveOne);

    // What a group is called is read once, as the dialog opens.
    ui::runGuarded([&] { groups_ = members_.Groups(); });
    resize(510 + 110, 360);
    LoadUsers();
    updateMoves();
    CenterFormOnScreen(this);
}

TfrmAssignUsers::~TfrmAssignUsers() = default;

// Rebuilds the query from the find box and binds it to the grid. If opening fails, the error is
// reported and the labels and binding are skipped, because there are no fields to look up;
// ListedUser then returns an empty name.
void TfrmAssignUsers::LoadUsers()
{
    db::Params params;
    const QStringList sql =
        TGroupMembers::ListSql(rgFindBy->currentIndex(), rgOrderby->currentIndex(), ckbDesc->isChecked(), edFind->text(), params);
    detail::setQuery(*list_, sql, params);
    if (!ui::runGuarded([&] { list_->open(); }))
        return;
    list_->setReadOnly(true);
    list_->fieldByName(kMembersUser).displayLabel = LoadZarnResString(3060);
    list_->fieldByName(QStringLiteral("DISPLAYNM")).displayLabel = LoadZarnResString(3061);
    list_->fieldByName(QStringLiteral("ACLEVEL")).displayLabel = LoadZarnResString(3062);
    dbgUsers->bind(list_.get());
    dbgUsers->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// Tests that a current row exists before reading the field. The empty result is what pageChanging
// takes as "no user to show groups for".
QString TfrmAssignUsers::ListedUser() const
{
    if (!list_->isActive() || list_->isEmpty() || list_->eof())
        return {};
    return list_->fieldByName(kMembersUser).asString();
}

// Letter case is ignored, so "anna" finds a user stored as "ANNA". Returns false when the list is
// not open or has no such user.
bool TfrmAssignUsers::PositionOn(const QString &userName)
{
    db::LocateOptions options;
    options.caseInsensitive = true;
    return list_->isActive() && list_->locate(kMembersUser, {userName}, options);
}

// Changing the page runs pageChanging before setCurrentWidget returns, and that may switch back
// when no user is listed. The page is therefore compared afterwards to tell whether the change
// held.
bool TfrmAssignUsers::ShowGroups()
{
    pages->setCurrentWidget(tsGroups);
    return pages->currentWidget() == tsGroups;
}

void TfrmAssignUsers::ShowUsers()
{
    pages->setCurrentWidget(tsUsers);
}

// Qt sends currentChanged after the page has already changed, so a refusal has to switch back to
// page_, the last accepted page. The switching_ test keeps that switch from being handled as a new
// change.
void TfrmAssignUsers::pageChanging(int index)
{
    if (switching_)
        return;
    if (pages->widget(index) == tsGroups) {
        user_ = ListedUser();
        if (user_.isEmpty()) {
            detail::refusePageChange(8115);
            detail::showPageQuietly(pages, page_, switching_);
            return;
        }
        // Read while the query still stands on the chosen user; the title then shows this name
        // while user_ keeps the key used for the moves.
        display_ = list_->fieldByName(QStringLiteral("DISPLAYNM")).asString().trimmed();
        fillGroups();
        setWindowTitle(QStringLiteral("Assign Groups to : ") + display_);
    } else {
        // Leaving the Groups page drops the user and both lists, so AddOne and RemoveOne have
        // nothing to act on until a user is taken again.
        lbCurrent->clear();
        lbAvail->clear();
        user_.clear();
        setWindowTitle(kAssignCaption);
    }
    page_ = index;
    updateMoves();
}

void TfrmAssignUsers::fillGroups()
{
    lbCurrent->clear();
    lbAvail->clear();
    QList<qint64> held;
    ui::runGuarded([&] { held = members_.GroupsOf(user_); });
    // Each known group goes into exactly one list. With groups 1, 2 and 3 and a user holding 2,
    // group 2 is put under current and 1 and 3 under available.
    for (const auto &[id, description] : groups_) {
        auto *item = new QListWidgetItem(description);
        item->setData(Qt::UserRole, id);
        (held.contains(id) ? lbCurrent : lbAvail)->addItem(item);
    }
    selectFirst(lbCurrent);
    selectFirst(lbAvail);
}

// Enables a move button only on the Groups page and when its source list has a current entry, so
// emptying a list turns its button off.
void TfrmAssignUsers::updateMoves()
{
    const bool onGroups = pages->currentWidget() == tsGroups;
    sbAddOne->setEnabled(onGroups && lbAvail->currentItem());
    sbRemOne->setEnabled(onGroups && lbCurrent->currentItem());
}

void TfrmAssignUsers::AddOne()
{
    QListWidgetItem *item = lbAvail->currentItem();
    if (!item || user_.isEmpty())
        return;
    // A refused move leaves both lists as they were.
    if (!ui::runGuarded([&] { members_.Add(user_, groupOf(item)); }))
        return;
    // takeItem gives up the list's ownership without deleting the item, and addItem hands it to
    // the other list. The group number stored in the item moves with it.
    lbAvail->takeItem(lbAvail->row(item));
    lbCurrent->addItem(item);
    lbCurrent->setCurrentItem(item);
    selectFirst(lbAvail);
    updateMoves();
}

// Mirror of AddOne: the membership is removed from the database first, and the entry changes lists
// only if that succeeded.
void TfrmAssignUsers::RemoveOne()
{
    QListWidgetItem *item = lbCurrent->currentItem();
    if (!item || user_.isEmpty())
        return;
    if (!ui::runGuarded([&] { members_.Remove(user_, groupOf(item)); }))
        return;
    lbCurrent->takeItem(lbCurrent->row(item));
    lbAvail->addItem(item);
    lbAvail->setCurrentItem(item);
    selectFirst(lbCurrent);
    updateMoves();
}

// The routines look up the main window and data module when they run, not when they are
// registered, and return quietly if what they need is absent. Editing users opens a child window
// of the main form, while the other two run as modal dialogs that live on the stack until closed.
void InstallADSecurity()
{
    RegisterShellRoutine(QStringLiteral("ShowEditUsers"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        auto *form = new TfrmEditUsers(dm->MainCon(), dm->MultiAcct());
        QMdiSubWindow *child = main->ShowChildCentred(form);
        main->trackWindow(QStringLiteral("EditUsers"), child);
    }));
    RegisterShellRoutine(QStringLiteral("ShowSecurityGroups"), std::function<void()>([] {
        TdmSys *dm = dmSys();
        if (!dm)
            return;
        // The main window is optional here: without it the application's own directory serves as
        // the program folder.
        const TfrmAdMain *main = TfrmAdMain::Instance();
        TfrmGroupAccess form(dm->MainCon(), main ? main->ProgramFolder() : QCoreApplication::applicationDirPath(),
                             ui::dialogOwner());
        ui::prompter().runModal(form);
    }));
    RegisterShellRoutine(QStringLiteral("ShowAssignUsers"), std::function<void()>([] {
        TdmSys *dm = dmSys();
        if (!dm)
            return;
        TfrmAssignUsers form(dm->MainCon(), ui::dialogOwner());
        ui::prompter().runModal(form);
    }));
}

} // namespace zarn::ad
