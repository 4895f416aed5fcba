/*
 * Lists the users and edits one at a time, with adding, password reset and switching between
 * active and inactive. The form moves between the states Browse, Edit and Insert: typing starts
 * Edit, Add starts Insert, and Post or CancelEdit returns to Browse. loaded_ holds the user as
 * last read, and shownRow lays the widgets' values over it, so comparing the two tells Post what
 * changed. Leaving the Edit page, adding another user and closing the window all go through Post
 * and stop if it fails. The buttons follow the state, the page and the list's current row through
 * updateButtons.
 */
#include "zarn/ad/SecurityForms.h"

#include "FormParts.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using detail::numberedButton;

namespace {

const QString kUsersUser = QStringLiteral("USERNAME");

QString inactiveCaption(bool inactive)
{
    return inactive ? QStringLiteral("Make Active") : QStringLiteral("Make Inactive");
}

} // namespace

TfrmEditUsers::TfrmEditUsers(db::ConnectionPtr con, bool multiAcct, QWidget *parent)
    : QWidget(parent), con_(con), users_(con)
{
    setObjectName(QStringLiteral("frmEditUsers"));
    // The form is destroyed once a close is accepted, so closeEvent has to post a pending edit
    // before accepting.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit User Access Levels"));
    setProperty("HelpContext", 112);
    list_ = std::make_unique<db::Query>(con_);

    pages = detail::twoPages(this, "pgcUsers", tsList, "tsList", QStringLiteral("&List"), tsEdit, "tsEdit",
                             QStringLiteral("&Edit"));

    // List page: the find box and the grid.
    const detail::FindBox find = detail::makeFindBox(tsList, {3060, 3061}, {3060, 3061, 3062});
    edFind = find.find;
    bbnFind = find.findButton;
    rgFindBy = find.findBy;
    rgOrderBy = find.orderBy;
    ckbDesc = find.descending;
    rgFindBy->setCurrentIndex(1);
    rgOrderBy->setCurrentIndex(1);
    ckbInactive = new QCheckBox(QStringLiteral("Inactive"), find.box);
    ckbInactive->setObjectName(QStringLiteral("ckbInactive"));
    // The cast relies on makeFindBox giving the box a QGridLayout; changing the layout type there
    // would break this line.
    static_cast<QGridLayout *>(find.box->layout())->addWidget(ckbInactive, 2, 1);
    dbgUsers = detail::gridUnderFindBox(tsList, find, windowTitle(), "dbgUsers");

    // Edit page: the user's fields.
    edUserName = new QLineEdit(tsEdit);
    edUserName->setObjectName(QStringLiteral("dbeUserName"));
    // Matches the 10 characters of NAMES.USERNAME, as the 30 set for the display name below
    // matches DISPLAYNM.
    edUserName->setMaxLength(10);
    cbLevel = new QComboBox(tsEdit);
    cbLevel->setObjectName(QStringLiteral("dbcbLevel"));
    // One digit per level, because ACLEVEL is a single character. The entry's index equals its
    // level.
    for (int level = 0; level <= 9; ++level)
        cbLevel->addItem(QString::number(level));
    edDisplayName = new QLineEdit(tsEdit);
    edDisplayName->setObjectName(QStringLiteral("dbeDisplayName"));
    edDisplayName->setMaxLength(30);
    cbEntity = new QComboBox(tsEdit);
    cbEntity->setObjectName(QStringLiteral("dblcEntity"));
    // The blank entry must stay at index 0: Backspace in eventFilter selects that index to clear
    // the entity.
    cbEntity->addItem(QString(), QString());
    cbEntity->installEventFilter(this);
    auto *form = new QFormLayout(tsEdit);
    ui::addLabeled(form, LoadZarnResString(107), edUserName);
    ui::addLabeled(form, LoadZarnResString(109), cbLevel);
    ui::addLabeled(form, LoadZarnResString(3061), edDisplayName);
    lblEntity = ui::addLabeled(form, QStringLiteral("Entity"), cbEntity);
    // The entity matters only with several entities.
    lblEntity->setVisible(multiAcct);
    cbEntity->setVisible(multiAcct);
    if (multiAcct)
        ui::runGuarded([&] {
            // DESC is quoted because it is an SQL keyword. The description becomes the visible
            // text and the code the item data, which shownRow reads back.
            db::Query e(con_, QStringLiteral("SELECT ENTITY, \"DESC\" AS D FROM Entity ORDER BY ENTITY"));
            e.open();
            for (e.first(); !e.eof(); e.next())
                cbEntity->addItem(e[QStringLiteral("D")].asString().trimmed(), e[QStringLiteral("ENTITY")].asString().trimmed());
        });

    // One button panel beside both pages.
    bbnOK = numberedButton(2000, "bbnOK", this);
    bbnAdd = numberedButton(2006, "bbnAdd", this);
    bbnDelete = numberedButton(2005, "bbnDelete", this);
    bbnResetPW = numberedButton(2016, "bbnResetPW", this);
    bbnInactive = new QPushButton(inactiveCaption(false), this);
    bbnInactive->setObjectName(QStringLiteral("bbnInactive"));
    bbnHelp = detail::helpButton(112, this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnAdd, bbnDelete, bbnResetPW, bbnInactive, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(pages, 1);
    top->addLayout(buttons);

    detail::connectFindBox(find, this, [this] { LoadList(); });
    connect(ckbInactive, &QCheckBox::toggled, this, [this] { LoadList(); });
    connect(pages, &QTabWidget::currentChanged, this, &TfrmEditUsers::pageChanging);
    connect(list_.get(), &db::DataSet::scrolled, this, &TfrmEditUsers::updateButtons);
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, &TfrmEditUsers::Add);
    // Despite its name, bbnDelete drops the pending edit or new user; it deletes no stored row.
    connect(bbnDelete, &QPushButton::clicked, this, &TfrmEditUsers::CancelEdit);
    connect(bbnResetPW, &QPushButton::clicked, this, &TfrmEditUsers::ResetPassword);
    connect(bbnInactive, &QPushButton::clicked, this, &TfrmEditUsers::ToggleInactive);
    // textEdited, and activated for the boxes below, report the user's own input and not values
    // set by code. Filling the fields in showRow therefore does not start an edit.
    for (QLineEdit *e : {edUserName, edDisplayName})
        connect(e, &QLineEdit::textEdited, this, &TfrmEditUsers::beginEdit);
    for (QComboBox *b : {cbLevel, cbEntity})
        connect(b, &QComboBox::activated, this, &TfrmEditUsers::beginEdit);

    resize(462 + 120, 360);
    LoadList();
}

TfrmEditUsers::~TfrmEditUsers() = default;

// Runs the query the find box describes and falls back to a plain one if it cannot be opened. The
// labels and columns are set again after each load because the fields belong to the newly opened
// query.
void TfrmEditUsers::LoadList()
{
    UserListChoice choice;
    choice.findBy = rgFindBy->currentIndex();
    choice.orderBy = rgOrderBy->currentIndex();
    choice.descending = ckbDesc->isChecked();
    choice.inactive = ckbInactive->isChecked();
    choice.find = edFind->text();
    db::Params params;
    const QStringList sql = TUserAdmin::ListSql(choice, params);
    detail::setQuery(*list_, sql, params);
    try {
        list_->open();
    } catch (const std::exception &) {
        // Every user as stored, without conditions or order.
        list_->close();
        // The fallback statement has no parameters, so those of the failed query are removed
        // first.
        list_->clearParams();
        list_->setSql(QStringLiteral("SELECT USERNAME, ACLEVEL, DISPLAYNM, InActive FROM NAMES"));
        list_->open();
    }
    // The sort column is looked up with findField and tested, because the fallback query does not
    // return it.
    if (db::Field *f = list_->findField(QStringLiteral("SORTFLD")))
        f->visible = false;
    list_->fieldByName(kUsersUser).displayLabel = LoadZarnResString(3060);
    list_->fieldByName(QStringLiteral("DISPLAYNM")).displayLabel = LoadZarnResString(3061);
    list_->fieldByName(QStringLiteral("ACLEVEL")).displayLabel = LoadZarnResString(3063);
    list_->fieldByName(QStringLiteral("InActive")).displayLabel = QStringLiteral("I");
    dbgUsers->bind(list_.get());
    // This order fixes the column numbers used below: 1 is DISPLAYNM, 2 is ACLEVEL and 3 is
    // InActive.
    dbgUsers->dataSetModel()->setColumns({kUsersUser, QStringLiteral("DISPLAYNM"), QStringLiteral("ACLEVEL"), QStringLiteral("InActive")});
    // The name takes the room; the level and the mark keep to their width.
    dbgUsers->horizontalHeader()->setStretchLastSection(false);
    dbgUsers->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgUsers->setColumnTextWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("00")));
    dbgUsers->setColumnTextWidth(3, fontMetrics().horizontalAdvance(QStringLiteral("00")));
    updateButtons();
}

QString TfrmEditUsers::ListedUser() const
{
    if (!list_->isActive() || list_->isEmpty() || list_->eof())
        return {};
    return list_->fieldByName(kUsersUser).asString();
}

// Refreshes the buttons whether or not the user is found, since the Inactive button's caption
// depends on the current row.
bool TfrmEditUsers::PositionOn(const QString &userName)
{
    db::LocateOptions options;
    options.caseInsensitive = true;
    const bool found = list_->isActive() && list_->locate(kUsersUser, {userName}, options);
    updateButtons();
    return found;
}

// Only Browse with a loaded user turns into Edit. A new user stays in Insert however much is
// typed, so Post still adds it and does not try to save over an existing row.
void TfrmEditUsers::beginEdit()
{
    if (state_ == State::Browse && !loaded_.userName.isEmpty())
        state_ = State::Edit;
    updateButtons();
}

// Starts from loaded_ so that whatever the widgets do not show is carried through unchanged. The
// entity box takes part even when hidden, which keeps a user's entity in a set-up without several
// entities.
UserRow TfrmEditUsers::shownRow() const
{
    UserRow row = loaded_;
    row.userName = edUserName->text().trimmed();
    row.level = cbLevel->currentText();
    row.displayName = edDisplayName->text().trimmed();
    row.entity = cbEntity->currentData().toString();
    return row;
}

void TfrmEditUsers::showRow(const UserRow &row)
{
    edUserName->setText(row.userName);
    // findText returns -1 for a level not in the list, and qMax turns that into index 0, so a
    // blank level shows as "0".
    cbLevel->setCurrentIndex(qMax(0, cbLevel->findText(row.level.trimmed())));
    edDisplayName->setText(row.displayName);
    // An entity no longer in the list is still the user's until changed.
    if (cbEntity->findData(row.entity.trimmed()) < 0)
        cbEntity->addItem(row.entity.trimmed(), row.entity.trimmed());
    cbEntity->setCurrentIndex(cbEntity->findData(row.entity.trimmed()));
}

// Posts a pending edit first and stops if that fails. The page is then switched quietly, so
// pageChanging does not run and page_ has to be updated here.
void TfrmEditUsers::Add()
{
    if (!Post())
        return;
    state_ = State::Insert;
    loaded_ = UserRow{};
    loaded_.level = QStringLiteral("0");
    showRow(loaded_);
    detail::showPageQuietly(pages, pages->indexOf(tsEdit), switching_);
    page_ = pages->currentIndex();
    edUserName->setFocus();
    updateButtons();
}

// Returns true when nothing is pending or the write succeeded. On an error the message is shown
// and false tells the caller to stay; a failed Add or Save leaves state_ as it was, so the input
// can be corrected and posted again.
bool TfrmEditUsers::Post()
{
    if (state_ == State::Browse)
        return true;
    const UserRow row = shownRow();
    try {
        if (state_ == State::Insert) {
            const QString password = users_.Add(row);
            state_ = State::Browse;
            LoadList();
            PositionOn(row.userName);
            // Shown this once; only its hash is kept.
            ui::showMessage(ui::MessageKind::Info, 8062, FormatZarnMessage(8062, {password}));
        } else {
            // True when a column shown in the grid changed. If only the entity differs, listed is
            // false but row still differs from loaded_, so the user is saved without reloading the
            // list.
            const bool listed = row.userName != loaded_.userName || row.level != loaded_.level
                                || row.displayName != loaded_.displayName;
            // Text typed and then put back leaves both rows equal, and nothing is written.
            if (row != loaded_)
                users_.Save(loaded_, row);
            state_ = State::Browse;
            if (listed) {
                LoadList();
                PositionOn(row.userName);
            }
        }
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    // The Edit page goes on with the user as stored now.
    loaded_ = users_.Read(row.userName).value_or(UserRow{});
    updateButtons();
    return true;
}

// A cancelled new user has no stored row to return to, so the List page is shown; a cancelled edit
// puts the loaded values back and stays on the Edit page.
void TfrmEditUsers::CancelEdit()
{
    if (state_ == State::Browse)
        return;
    const bool inserting = state_ == State::Insert;
    state_ = State::Browse;
    if (inserting) {
        loaded_ = UserRow{};
        detail::showPageQuietly(pages, pages->indexOf(tsList), switching_);
        page_ = pages->currentIndex();
    } else {
        showRow(loaded_);
    }
    updateButtons();
}

// Runs after Qt has changed the page, so a refusal switches back to page_, which is updated only
// at the end. Entering Edit reads the user afresh; going back to the list posts the edit.
void TfrmEditUsers::pageChanging(int index)
{
    if (switching_)
        return;
    const auto stay = [this] { detail::showPageQuietly(pages, page_, switching_); };
    if (pages->widget(index) == tsEdit) {
        // Nothing to edit: the list is empty.
        if (ListedUser().isEmpty() && state_ != State::Insert) {
            detail::refusePageChange(8115);
            return stay();
        }
        if (state_ == State::Browse) {
            // The user may be gone since the list was loaded. An empty result is reported, and the
            // List page stays.
            const std::optional<UserRow> row = users_.Read(ListedUser());
            if (!row) {
                ui::showError(EZarnException(8063));
                return stay();
            }
            loaded_ = *row;
            showRow(loaded_);
        }
    } else if (!Post()) {
        // The edit stays until it is posted or cancelled.
        return stay();
    }
    page_ = index;
    updateButtons();
}

// Also runs on every move in the list. List actions need the List page and no pending edit, while
// the cancel button is enabled by a pending edit on either page.
void TfrmEditUsers::updateButtons()
{
    const bool onList = pages->currentWidget() == tsList;
    const bool rows = !ListedUser().isEmpty();
    bbnAdd->setEnabled(onList && state_ == State::Browse);
    bbnResetPW->setEnabled(onList && rows && state_ == State::Browse);
    bbnDelete->setEnabled(state_ != State::Browse);
    bbnInactive->setEnabled(onList && rows && state_ == State::Browse);
    if (rows)
        bbnInactive->setText(inactiveCaption(list_->fieldByName(QStringLiteral("InActive")).asBoolean()));
}

void TfrmEditUsers::ToggleInactive()
{
    const QString user = ListedUser();
    if (user.isEmpty())
        return;
    // The mark is read from the list before asking. It chooses the question and is passed on with
    // the user, so the change made is the one the operator confirmed.
    const bool inactive = list_->fieldByName(QStringLiteral("InActive")).asBoolean();
    const int question = inactive ? 8064 : 8065;
    if (!ui::confirm(question, LoadZarnResString(question)))
        return;
    if (!ui::runGuarded([&] { users_.ToggleInactive(user, inactive); }))
        return;
    // The reload loses the current row, so the user is looked up again. The result is ignored,
    // since the changed user may no longer meet the list's conditions.
    LoadList();
    PositionOn(user);
}

// The new password exists in clear only in this local variable and the message, which is skipped
// if the reset fails. Focus returns to the grid even when the question is declined.
void TfrmEditUsers::ResetPassword()
{
    const QString user = ListedUser();
    if (!user.isEmpty() && ui::confirm(8061, LoadZarnResString(8061))) {
        QString password;
        if (ui::runGuarded([&] { password = users_.ResetPassword(user); }))
            ui::showMessage(ui::MessageKind::Info, 8062, FormatZarnMessage(8062, {password}));
    }
    dbgUsers->setFocus();
}

bool TfrmEditUsers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbEntity && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
        // setCurrentIndex does not send activated, so beginEdit is called by hand; otherwise the
        // cleared entity would not count as a change. Returning true keeps the key from the box
        // itself.
        cbEntity->setCurrentIndex(0);
        beginEdit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The OK button also arrives here through close(). A failed Post ignores the event, which keeps
// the window and the input open.
void TfrmEditUsers::closeEvent(QCloseEvent *event)
{
    if (!Post()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace zarn::ad
