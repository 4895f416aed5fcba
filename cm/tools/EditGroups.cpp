/*
 * Builds the contact manager's customer group editor and a read-only list of macros, and registers
 * the commands that open these two and the quick calculator. The editor keeps two datasets on
 * GROUPS: a query that the search fills and the grid shows, and a table that takes the changes.
 * Moving in the query carries the table to the same group, except while a row is being changed.
 * Adding and editing open the table's row in a field dialog, then search again and return to that
 * group. A check before each post refuses blank descriptions and duplicate group numbers.
 */
#include "zarn/cm/EditGroups.h"

#include "zarn/base/EditFields.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CMMain.h"
#include "zarn/cm/QuickCalcForm.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// GROUP is a reserved word in SQL, so statements put the column in double quotes; dataset calls
// take the bare name.
const QString kGroup = QStringLiteral("GROUP");

// An open row must not be moved away from, so followList, the buttons and closeEvent all ask this
// first.
bool editingRow(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

QPushButton *button(int text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The table is opened before the search box and grid are built, and RunSearch comes last, because
// it uses the edit fields, the grid, the buttons and the table's position.
TfrmEditGroups::TfrmEditGroups(db::ConnectionPtr con, QWidget *parent)
    : QWidget(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmEditGroups"));
    // The window frees itself when closed, so code that opens it must not delete it or keep a
    // plain pointer past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit ") + LoadZarnResString(451));

    list_ = std::make_unique<db::Query>(con_);
    groups_ = std::make_unique<db::Table>(con_, QStringLiteral("GROUPS"));
    groups_->setIndexName(QStringLiteral("PK_GROUP"));
    groups_->onNewRecord = [](db::DataSet &ds) { TSysNumbers(ds.connectionPtr()).SetNextGroupNumber(ds[kGroup]); };
    groups_->beforePost = [this](db::DataSet &ds) { checkRow(ds); };
    groups_->open();
    groups_->fieldByName(kGroup).visible = false;
    groups_->fieldByName(QStringLiteral("DESCRIPT")).displayLabel = LoadZarnResString(3007);

    auto *findBox = new QGroupBox(LoadZarnResString(5033), this);
    find_ = new QLineEdit(findBox);
    find_->setObjectName(QStringLiteral("edFind"));
    findBy_ = new QComboBox(findBox);
    findBy_->setObjectName(QStringLiteral("cbFindBy"));
    findBy_->addItem(LoadZarnResString(3007));
    orderBy_ = new QComboBox(findBox);
    orderBy_->setObjectName(QStringLiteral("cbOrderBy"));
    orderBy_->addItem(LoadZarnResString(3007));
    descending_ = new QCheckBox(LoadZarnResString(5036), findBox);
    descending_->setObjectName(QStringLiteral("cbDescending"));
    findButton_ = button(2007, "btnFind", findBox);
    findButton_->setEnabled(false);
    auto *findLay = new QGridLayout(findBox);
    findLay->addWidget(find_, 0, 0, 1, 2);
    findLay->addWidget(findButton_, 0, 2);
    findLay->addWidget(ui::buddyLabel(LoadZarnResString(5034), findBy_, findBox), 1, 0);
    findLay->addWidget(findBy_, 1, 1);
    findLay->addWidget(ui::buddyLabel(LoadZarnResString(5035), orderBy_, findBox), 2, 0);
    findLay->addWidget(orderBy_, 2, 1);
    findLay->addWidget(descending_, 2, 2);

    auto *listBox = new QGroupBox(QStringLiteral("Available ") + LoadZarnResString(451), this);
    grid_ = new ui::DBGrid(listBox->title(), listBox);
    grid_->setObjectName(QStringLiteral("dbgGroups"));
    auto *listLay = new QVBoxLayout(listBox);
    listLay->addWidget(grid_);

    ok_ = button(2000, "btnOK", this);
    edit_ = button(2027, "btnEdit", this);
    add_ = button(2006, "btnAdd", this);
    delete_ = button(2004, "btnDelete", this);
    help_ = button(2003, "btnHelp", this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ok_, edit_, add_, delete_, help_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(findBox);
    left->addWidget(listBox, 1);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    // Clearing the box brings the whole list back at once. Text of blanks alone only disables the
    // button and leaves the list as it was.
    connect(find_, &QLineEdit::textChanged, this, [this](const QString &text) {
        findButton_->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            RunSearch();
    });
    // Return follows the button's state, so an empty or blank box starts no search.
    connect(find_, &QLineEdit::returnPressed, this, [this] {
        if (findButton_->isEnabled())
            RunSearch();
    });
    connect(findButton_, &QPushButton::clicked, this, &TfrmEditGroups::RunSearch);
    // Clearing a filled box raises textChanged with empty text, which already reruns the search;
    // no separate call is needed here.
    connect(findBy_, &QComboBox::currentIndexChanged, find_, &QLineEdit::clear);
    connect(orderBy_, &QComboBox::currentIndexChanged, this, &TfrmEditGroups::RunSearch);
    connect(descending_, &QCheckBox::toggled, this, &TfrmEditGroups::RunSearch);
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(add_, &QPushButton::clicked, this, [this] { Add(); });
    connect(edit_, &QPushButton::clicked, this, [this] { Edit(); });
    // Delete passes its errors on after ending the wait notice. They are caught here because an
    // exception must not travel through Qt's signal delivery.
    connect(delete_, &QPushButton::clicked, this, [this] {
        try {
            Delete();
        } catch (const std::exception &e) {
            ui::showError(e);
        }
    });
    connect(list_.get(), &db::DataSet::scrolled, this, &TfrmEditGroups::followList);
    connect(groups_.get(), &db::DataSet::stateChanged, this, &TfrmEditGroups::updateButtons);
    RunSearch();
}

// Closes the query, rebuilds its text from the controls and opens it again. The condition goes in
// before the ordering, and both sides are upper-cased: typing " north " searches for NORTH and
// finds "North Shore".
void TfrmEditGroups::RunSearch()
{
    const QString text = find_->text().trimmed();
    // The condition that is true for every row lets a further one be added with AND. The catch
    // block below picks these three entries by position, so keep their order if the statement
    // changes.
    QStringList sql{QStringLiteral("SELECT G.\"GROUP\", G.DESCRIPT, UPPER(G.DESCRIPT) SORTFLD"),
                    QStringLiteral("FROM GROUPS G"), QStringLiteral("WHERE 0=0")};
    const QString order = descending_->isChecked() ? QStringLiteral("ORDER BY SORTFLD DESC")
                                                   : QStringLiteral("ORDER BY SORTFLD");
    list_->close();
    list_->clearParams();
    if (!text.isEmpty() && findBy_->currentIndex() == 0) {
        // The typed text is bound, and matches itself: quotes, '%' and '_'.
        sql << QStringLiteral("AND UPPER(G.DESCRIPT) LIKE :FIND");
        list_->setParam(QStringLiteral("FIND"), db::likeContains(text.toUpper()));
    }
    sql << order;
    list_->setSql(sql);
    try {
        list_->open();
    } catch (const std::exception &) {
        // The list stays empty until the next search.
        list_->close();
        // The filter and its parameter are dropped together, leaving a statement that can be
        // opened without a bound value.
        list_->clearParams();
        list_->setSql(QStringList{sql.at(0), sql.at(1), sql.at(2), order});
    }
    // After a failed open there are no fields to set up, so the captions and hidden columns are
    // skipped.
    if (list_->isActive()) {
        list_->fieldByName(kGroup).visible = false;
        list_->fieldByName(QStringLiteral("SORTFLD")).visible = false;
        list_->fieldByName(QStringLiteral("DESCRIPT")).displayLabel = LoadZarnResString(3007);
    }
    grid_->bind(list_.get());
    followList();
}

// Puts the edit table on the group selected in the list. It holds still while a row is being
// changed, since moving would take the table off that row. The buttons are refreshed in either
// case, also for an empty list.
void TfrmEditGroups::followList()
{
    if (list_->isActive() && !list_->isEmpty() && !editingRow(*groups_))
        groups_->locate(kGroup, {list_->fieldByName(kGroup).value()});
    updateButtons();
}

void TfrmEditGroups::updateButtons()
{
    const bool editing = editingRow(*groups_);
    const bool rows = list_->isActive() && !list_->isEmpty();
    add_->setEnabled(!editing);
    edit_->setEnabled(!editing && rows);
    delete_->setEnabled(!editing && rows);
}

// Reruns the search so that a saved change shows, then looks for the group again. A group that the
// current search text leaves out is not found.
void TfrmEditGroups::positionOn(const QVariant &group)
{
    RunSearch();
    if (list_->isActive() && group.isValid())
        list_->locate(kGroup, {group});
}

// Runs before each post of the table; a throw here stops the row from being saved. The description
// is tested first, then the number.
void TfrmEditGroups::checkRow(db::DataSet &ds)
{
    if (ds.fieldByName(QStringLiteral("DESCRIPT")).asString().trimmed().isEmpty())
        throw EZarnException(6009, {}, {QStringLiteral("\r") + LoadZarnResString(162) + QStringLiteral(".")});
    const QVariant group = ds.fieldByName(kGroup).value();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM GROUPS WHERE \"GROUP\" = :G");
    db::Params params{{QStringLiteral("G"), group}};
    // A row being edited is already stored, so it must be left out of the count. Saving group 5
    // unchanged would otherwise count 1, its own row, and be refused as a duplicate. A new row is
    // not stored yet, so there a count of 1 is a real duplicate.
    if (ds.state() == db::DataSetState::Edit) {
        sql += QStringLiteral(" AND %1 <> :R").arg(QLatin1String(db::RecNoColumn));
        params.insert(QStringLiteral("R"), ds.recordNumber());
    }
    if (con_->scalar(sql, params).toLongLong() > 0)
        throw EZarnException(6004, {450});
}

// Shared end of Add and Edit, which must have opened the row first. If the dialog leaves the row
// open, the list is not searched again and only the buttons change.
void TfrmEditGroups::editRow()
{
    ShowEditFields(*groups_, LoadZarnResString(451));
    if (!editingRow(*groups_))
        positionOn(groups_->fieldByName(kGroup).value());
    updateButtons();
}

void TfrmEditGroups::Add()
{
    groups_->append();
    editRow();
}

void TfrmEditGroups::Edit()
{
    // The table is placed on the selected group again before editing, so the row opened is the one
    // the user sees marked.
    if (list_->isActive() && !list_->isEmpty())
        groups_->locate(kGroup, {list_->fieldByName(kGroup).value()});
    groups_->edit();
    editRow();
}

// Asks first, then refuses a group that CUSTGRPS still refers to. The group number is taken from
// the list before any of this, and the table is located by it; if the row is gone by then, nothing
// is deleted and the new search shows that.
void TfrmEditGroups::Delete()
{
    if (!list_->isActive() || list_->isEmpty())
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {450})))
        return;
    const QVariant group = list_->fieldByName(kGroup).value();
    PleaseWait(LoadZarnResString(5014, {450}));
    try {
        const qint64 used = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTGRPS C WHERE C.\"GROUP\" = :G"),
                                         {{QStringLiteral("G"), group}})
                                .toLongLong();
        if (used > 0)
            throw EZarnException(6047, {}, {LoadZarnResString(450), used, LoadZarnResString(52)});
        if (groups_->locate(kGroup, {group}))
            groups_->deleteRecord();
    } catch (...) {
        // The wait notice must end on both paths, before the error reaches the button's handler
        // and is shown.
        PleaseWaitEnd();
        throw;
    }
    PleaseWaitEnd();
    RunSearch();
    if (list_->isActive())
        list_->first();
}

// Closing saves a row still open. If the post fails, for example on a blank description, the event
// is ignored and the window stays with the user's entries.
void TfrmEditGroups::closeEvent(QCloseEvent *event)
{
    if (editingRow(*groups_)) {
        try {
            groups_->post();
        } catch (const std::exception &e) {
            ui::showError(e);
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

TfrmCMPrefs::TfrmCMPrefs(db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCMPrefs"));
    setWindowTitle(QStringLiteral("List Documents"));
    setProperty("HelpContext", 13);
    macros_ = std::make_unique<db::Table>(std::move(con), QStringLiteral("MACROS"));
    macros_->setIndexName(QStringLiteral("PK_DESCRIPT"));
    macros_->setReadOnly(true);
    macros_->open();
    // All columns are hidden first and two are shown again, so a column added to MACROS stays out
    // of the grid until it is named here.
    for (const auto &f : macros_->fields())
        f->visible = false;
    macros_->fieldByName(QStringLiteral("DESCRIPT")).visible = true;
    macros_->fieldByName(QStringLiteral("DESCRIPT")).displayLabel = LoadZarnResString(3074);
    macros_->fieldByName(QStringLiteral("MacroName")).visible = true;
    macros_->fieldByName(QStringLiteral("MacroName")).displayLabel = LoadZarnResString(3161);
    grid_ = new ui::DBGrid(macros_.get(), windowTitle(), this);
    grid_->setObjectName(QStringLiteral("dbgDocs"));
    grid_->horizontalHeader()->setStretchLastSection(true);
    ui::widenToColumns(*grid_);
    auto *ok = button(2000, "btnOK", this);
    auto *help = button(2003, "btnHelp", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grid_);
    lay->addLayout(buttons);
    resize(560, 320);
}

// Each command looks up the main window when it runs, not when it is registered, and the two that
// need it do nothing without one. Call this before the commands are asked for by name.
void InstallCMTools()
{
    RegisterShellRoutine(QStringLiteral("ShowEditGroups"), std::function<void()>([] {
        TfrmCMMain *main = CMMain();
        if (!main)
            return;
        auto *form = new TfrmEditGroups(dmSys()->MainCon());
        QMdiSubWindow *child = main->ShowChildCentred(form);
        main->trackWindow(QStringLiteral("EditGroups"), child);
    }));
    RegisterShellRoutine(QStringLiteral("ShowQuickCalc"), std::function<void()>([] {
        TfrmCMMain *main = CMMain();
        if (!main)
            return;
        QAction *trueCost = main->action(QStringLiteral("mnuTrueCost"));
        // The menu's check mark is read as the form opens and handed over as a plain value; a
        // missing action counts as unchecked.
        auto *form = new TfrmQuickCalc(*dmSys(), main->UserName(), trueCost && trueCost->isChecked());
        form->setEntity(main->UserEntity());
        QMdiSubWindow *child = main->ShowChildCentred(form);
        main->trackWindow(QStringLiteral("QuickCalc"), child);
    }));
    RegisterShellRoutine(QStringLiteral("ShowDocumentList"), std::function<void()>([] {
        // The dialog lives on the stack, so it and its table last just as long as the modal run.
        TfrmCMPrefs form(dmSys()->MainCon(), ui::dialogOwner());
        ui::prompter().runModal(form);
    }));
}

} // namespace zarn::cm
