/*
 * Provides the screens that change many items at once: a dialog that discontinues items, a dialog
 * that moves items out of a bin and a window that sets a reminder, plus the shell routines that
 * open them. The discontinue and reminder screens narrow the choice step by step to a family and
 * its items. Lists such as families_ and items_ run parallel to the grid rows, so a row number is
 * also a list index. Writing is left to the rule functions, called through ui::runGuarded after a
 * confirmation, and the shown list is then read again.
 */
#include "BulkGrid.h"
#include "MasterText.h"
#include "zarn/ad/BulkItemForms.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ad {

using masters::s;

namespace {

// Code and description rows of a look-up, in code order.
QList<QPair<QString, QString>> lookUp(db::Connection &con, const QString &sql, const db::Params &params = {})
{
    // The first column is the code and the second, when the statement has one, the description; a
    // one-column statement gives empty descriptions. Statements that select a code and a count use
    // the same shape, and their callers ignore the second value. The connection must be held by a
    // shared pointer, since the query takes a share of it.
    QList<QPair<QString, QString>> rows;
    db::Query q(con.shared_from_this(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows.append({q.fields().at(0)->asString(), q.fields().size() > 1 ? q.fields().at(1)->asString() : QString()});
    return rows;
}

// An entry shows the description, or the trimmed code when there is none. The code itself goes
// into the item data untrimmed, because it is later bound in WHERE clauses against the stored
// columns. The box ends with nothing selected.
void fillCombo(QComboBox *cmb, const QList<QPair<QString, QString>> &rows)
{
    // A combo box selects its first entry by itself when one is added to an empty box, so without
    // the blocker the change handlers would run halfway through the fill. As they do not run at
    // all, a caller has to refresh the lower levels itself, which CategoryChanged and ClassChanged
    // do through SubClassChanged.
    const QSignalBlocker b(cmb);
    cmb->clear();
    for (const auto &[code, desc] : rows)
        cmb->addItem(desc.isEmpty() ? code.trimmed() : desc, code);
    cmb->setCurrentIndex(-1);
}

// It begins with AND, so the WHERE clause before it must already hold a condition; the text before
// it must end in a space and the text after it must begin with one. A null DiscontD counts as
// still active.
const QString kActive = s("AND ((DiscontD = False) OR (DiscontD IS NULL))");

} // namespace

// ---- bulk discontinue ------------------------------------------------------

TfrmBulkItemDiscontinue::TfrmBulkItemDiscontinue(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(s("frmBulkItemDiscontinue"));
    setWindowTitle(s("Bulk Item Discontinue"));
    auto *root = new QVBoxLayout(this);
    auto *pick = new QHBoxLayout;
    root->addLayout(pick);
    cmbCategory = new QComboBox(this);
    cmbClass = new QComboBox(this);
    cmbSubClass = new QComboBox(this);
    for (auto [label, cmb] : {std::pair{"Category :", cmbCategory}, {"Class :", cmbClass}, {"Sub Class :", cmbSubClass}}) {
        pick->addWidget(ui::buddyLabel(QLatin1String(label), cmb, this));
        pick->addWidget(cmb, 1);
    }
    auto *lists = new QHBoxLayout;
    root->addLayout(lists, 1);
    auto *gf = new QGroupBox(s("Families"), this);
    auto *gfl = new QVBoxLayout(gf);
    dbgFamilies = bulk::makeGrid({LoadZarnResString(3162)}, gf);
    dbgFamilies->setObjectName(s("dbgFamilies"));
    dbgFamilies->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gfl->addWidget(dbgFamilies);
    lists->addWidget(gf);
    auto *gi = new QGroupBox(s("Items"), this);
    auto *gil = new QVBoxLayout(gi);
    // Five columns, with the type picture at index 1 and the tick at index 4. ShowFamily and
    // refreshTicks use these numbers directly, so a column added here must be carried through to
    // both.
    dbgItems = bulk::makeGrid({LoadZarnResString(3008), QString(), LoadZarnResString(3007), LoadZarnResString(3087),
                               LoadZarnResString(3202)},
                              gi);
    dbgItems->setObjectName(s("dbgItems"));
    dbgItems->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    dbgItems->setColumnWidth(1, 28); // the type picture
    bulk::fitColumns(dbgItems, {15, 0, 35, 10, 1});
    gil->addWidget(dbgItems);
    lists->addWidget(gi, 2);
    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addStretch();
    bbnDiscontinue = new QPushButton(LoadZarnResString(2159), this);
    bbnDiscontinue->setObjectName(s("bbnDiscontinue"));
    buttons->addWidget(bbnDiscontinue);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(s("bbnOK"));
    buttons->addWidget(bbnOK);
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding the
    // two actions below is all the menu needs.
    dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(s("All"), dbgItems);
    auto *none = new QAction(s("None"), dbgItems);
    dbgItems->addAction(all);
    dbgItems->addAction(none);
    connect(all, &QAction::triggered, this, [this] { SetAll(true); });
    connect(none, &QAction::triggered, this, [this] { SetAll(false); });
    connect(cmbCategory, &QComboBox::currentIndexChanged, this, [this] { CategoryChanged(); });
    connect(cmbClass, &QComboBox::currentIndexChanged, this, [this] { ClassChanged(); });
    connect(cmbSubClass, &QComboBox::currentIndexChanged, this, [this] { SubClassChanged(); });
    // The signal also carries the column and the former cell; the lambda takes just the new row.
    // That row is -1 when the grid loses its current cell, which ShowFamily treats as no family.
    connect(dbgFamilies, &QTableWidget::currentCellChanged, this, [this](int row) { ShowFamily(row); });
    connect(dbgItems, &QTableWidget::cellDoubleClicked, this, [this](int row) { ToggleItem(row); });
    connect(bbnDiscontinue, &QPushButton::clicked, this, [this] { actDiscontinueExecute(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The fill is silent, so no category is chosen at the start and the class and sub class boxes
    // stay empty until the user picks one.
    fillCombo(cmbCategory, lookUp(*con_, s("SELECT CatID, Descript FROM ItemCat ORDER BY CatID")));
    resize(820, 480);
    refreshTicks();
}

// Offers the classes with at least one active item in the chosen category. The sub class box is
// emptied first, so the closing call to SubClassChanged finds no selection and clears the families
// and items of the former category.
void TfrmBulkItemDiscontinue::CategoryChanged()
{
    fillCombo(cmbSubClass, {});
    const QString cat = cmbCategory->currentData().toString();
    QList<QPair<QString, QString>> classes;
    for (const auto &[cls, qty] :
         lookUp(*con_, s("SELECT Class, Count(Class) Qty FROM Item WHERE Category = :Cat ") + kActive + s(" GROUP BY Class ORDER BY Class"),
                {{s("Cat"), cat}}))
        classes.append({cls, con_->scalar(s("SELECT ClassDesc FROM ItemClass WHERE Class = :C"), {{s("C"), cls}}).toString()});
    fillCombo(cmbClass, classes);
    SubClassChanged();
}

// One level below CategoryChanged: the sub classes come from the active items of category and
// class together. fillCombo leaves none selected, so the closing call empties both grids until one
// is picked.
void TfrmBulkItemDiscontinue::ClassChanged()
{
    QList<QPair<QString, QString>> subs;
    for (const auto &[sub, qty] :
         lookUp(*con_, s("SELECT SubClass, Count(Class) Qty FROM Item WHERE Category = :Cat AND Class = :Class ") + kActive
                           + s(" GROUP BY SubClass ORDER BY SubClass"),
                {{s("Cat"), cmbCategory->currentData().toString()}, {s("Class"), cmbClass->currentData().toString()}}))
        subs.append({sub, con_->scalar(s("SELECT ClassDesc FROM SubClass WHERE SubClass = :C"), {{s("C"), sub}}).toString()});
    fillCombo(cmbSubClass, subs);
    SubClassChanged();
}

// The end of the combo chain, run by the user's pick as well as by the two handlers above it. With
// no sub class selected the query is skipped and both grids end up empty.
void TfrmBulkItemDiscontinue::SubClassChanged()
{
    families_.clear();
    if (cmbSubClass->currentIndex() >= 0)
        for (const auto &[family, qty] :
             lookUp(*con_, s("SELECT SortKey, Count(Class) Qty FROM Item WHERE Category = :Cat AND Class = :Class AND "
                             "SubClass = :Sub ") + kActive + s(" GROUP BY SortKey ORDER BY SortKey"),
                    {{s("Cat"), cmbCategory->currentData().toString()},
                     {s("Class"), cmbClass->currentData().toString()},
                     {s("Sub"), cmbSubClass->currentData().toString()}}))
            families_ << family;
    QList<QStringList> rows;
    // families_ keeps the sort key as stored, for the query in ShowFamily; the trimmed, mixed-case
    // form is for the eye and must not be bound.
    for (const QString &f : families_)
        rows << QStringList{MixedCase(f.trimmed())};
    bulk::fillGrid(dbgFamilies, rows);
    if (!rows.isEmpty())
        dbgFamilies->setCurrentCell(0, 0);
    // Called outright as well, since setCurrentCell signals nothing when row 0 is already current.
    // With no families, -1 clears the items.
    ShowFamily(rows.isEmpty() ? -1 : 0);
}

void TfrmBulkItemDiscontinue::ShowFamily(int row)
{
    // The ticks hold within the family shown only.
    ticked_.clear();
    items_.clear();
    QList<QStringList> rows;
    QList<int> types;
    // A row of -1, or one past the list, skips the query and leaves an empty grid with no ticks.
    if (row >= 0 && row < families_.size()) {
        db::Query q(con_, s("SELECT I.Item, I.[Desc], I.Onhand, I.Type FROM Item I WHERE Category = :Cat AND Class = :Class "
                            "AND SubClass = :Sub AND SortKey = :SortKey ") + kActive + s(" ORDER BY Item"));
        q.setParam(s("Cat"), cmbCategory->currentData().toString());
        q.setParam(s("Class"), cmbClass->currentData().toString());
        q.setParam(s("Sub"), cmbSubClass->currentData().toString());
        q.setParam(s("SortKey"), families_[row]);
        q.open();
        // One pass fills items_, types and rows together, so an index means the same item in all
        // three. items_ keeps the code as stored for the later update, while the grid shows it
        // trimmed. The two blank cells are the places of the picture and the tick.
        for (q.first(); !q.eof(); q.next()) {
            items_ << q[s("Item")].asString();
            types << q[s("Type")].asInteger();
            rows << QStringList{items_.last().trimmed(), QString(), q[s("Desc")].asString(),
                                QString::number(q[s("Onhand")].asFloat(), 'f', 2), QString()};
        }
    }
    bulk::fillGrid(dbgItems, rows, 4);
    for (int r = 0; r < types.size(); ++r)
        bulk::setTypePicture(dbgItems, r, 1, types[r]);
    refreshTicks();
}

// ticked_ holds item codes rather than row numbers, so the row is passed together with items_.
void TfrmBulkItemDiscontinue::ToggleItem(int row)
{
    bulk::toggle(ticked_, items_, row);
    refreshTicks();
}

// Ticking all copies the codes of the shown family, so the menu does not reach items of another
// one.
void TfrmBulkItemDiscontinue::SetAll(bool ticked)
{
    ticked_ = ticked ? items_ : QStringList();
    refreshTicks();
}

// Has to follow a change of ticked_ or items_, so that the tick column and the button stay in step
// with the lists.
void TfrmBulkItemDiscontinue::refreshTicks()
{
    bulk::showTicks(dbgItems, 4, items_, ticked_);
    bbnDiscontinue->setEnabled(!ticked_.isEmpty());
}

void TfrmBulkItemDiscontinue::actDiscontinueExecute()
{
    if (ticked_.isEmpty())
        return;
    if (!ui::confirm(8465, FormatZarnMessage(8465, {int(ticked_.size())})))
        return;
    // No to the first question stops the run, whereas No to this one goes on and leaves the
    // samples as they are.
    const bool samples = ui::confirm(8466, LoadZarnResString(8466));
    ui::runGuarded([&] { DiscontinueItems(*con_, ticked_, samples); });
    // Runs whether or not the update went through. kActive leaves out the items just discontinued,
    // and the old ticks go with the old list.
    ShowFamily(dbgFamilies->currentRow());
}

// ---- bin locations ---------------------------------------------------------

TfrmItemBinShuffler::TfrmItemBinShuffler(db::ConnectionPtr con, bool multiLoc, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), multiLoc_(multiLoc)
{
    setObjectName(s("frmItemBinShuffler"));
    setWindowTitle(s("Update Bin Locations"));
    auto *root = new QVBoxLayout(this);
    auto *gb = new QGroupBox(s("Bin Location"), this);
    auto *gbl = new QHBoxLayout(gb);
    gbl->addWidget(new QLabel(s("Bin :"), gb));
    edBin = new QLineEdit(gb);
    edBin->setObjectName(s("edBin"));
    edBin->setMaxLength(15);
    gbl->addWidget(edBin);
    bbnFind = new QPushButton(LoadZarnResString(2007), gb);
    bbnFind->setObjectName(s("bbnFind"));
    gbl->addWidget(bbnFind);
    gbl->addStretch();
    root->addWidget(gb);
    auto *gi = new QGroupBox(s("Items"), this);
    auto *gil = new QVBoxLayout(gi);
    // The grid has eight columns with several locations and seven without, because the location
    // name goes in after the item. actFindExecute builds its cells in the same order, so the two
    // must change together.
    QStringList titles{LoadZarnResString(3008)};
    if (multiLoc_)
        titles << LoadZarnResString(3131);
    titles << LoadZarnResString(3007) << LoadZarnResString(3248) << LoadZarnResString(3145) << LoadZarnResString(3146)
           << LoadZarnResString(3087) << LoadZarnResString(3154);
    dbgItems = bulk::makeGrid(titles, gi);
    dbgItems->setObjectName(s("dbgItems"));
    dbgItems->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The description takes the spare width; the location column pushes it from index 1 to 2.
    dbgItems->horizontalHeader()->setSectionResizeMode(multiLoc_ ? 2 : 1, QHeaderView::Stretch);
    gil->addWidget(dbgItems);
    root->addWidget(gi, 1);
    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addStretch();
    bbnUpdate = new QPushButton(LoadZarnResString(2128), this);
    bbnUpdate->setObjectName(s("bbnUpdate"));
    buttons->addWidget(bbnUpdate);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(s("bbnOK"));
    buttons->addWidget(bbnOK);
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setEnabled(false);
    buttons->addWidget(help);
    connect(edBin, &QLineEdit::textChanged, this, [this] { updateActions(); });
    // Return does not go through the button, so the button's state is asked here.
    connect(edBin, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            actFindExecute();
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { actFindExecute(); });
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { actUpdateExecute(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The cursor always lands in the new-bin column.
    connect(dbgItems, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0 && column != newBinColumn())
            dbgItems->setCurrentCell(row, newBinColumn());
    });
    // Typed text goes straight into rows_, from which UpdateBins writes; trimming and upper case
    // are left to that function. The range check covers a change raised while the grid and rows_
    // differ in length.
    connect(dbgItems, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column == newBinColumn() && row >= 0 && row < rows_.size())
            rows_[row].newBin = dbgItems->item(row, column)->text();
    });
    resize(860, 440);
    updateActions();
}

// The new bin is the last column in both layouts: index 7 with several locations, 6 without.
int TfrmItemBinShuffler::newBinColumn() const { return dbgItems->columnCount() - 1; }

void TfrmItemBinShuffler::updateActions()
{
    bbnFind->setEnabled(!edBin->text().trimmed().isEmpty());
    bbnUpdate->setEnabled(!rows_.isEmpty());
}

// Searches for the typed bin and rebuilds the grid from rows_. Should FindBin throw, the
// assignment is not reached and rows_ keeps its former list. The category, class and sub class
// names are looked up row by row, so three small queries run for each row found.
void TfrmItemBinShuffler::actFindExecute()
{
    if (edBin->text().trimmed().isEmpty())
        return;
    ui::runGuarded([&] { rows_ = FindBin(*con_, multiLoc_, edBin->text()); });
    QList<QStringList> rows;
    const auto look = [this](const QString &sql, const QString &code) {
        return con_->scalar(sql, {{s("C"), code}}).toString();
    };
    for (const BinRow &r : rows_) {
        QStringList cells{r.item.trimmed()};
        if (multiLoc_)
            cells << r.locName;
        cells << r.desc << look(s("SELECT Descript FROM ItemCat WHERE CatID = :C"), r.category)
              << look(s("SELECT ClassDesc FROM ItemClass WHERE Class = :C"), r.cls)
              << look(s("SELECT ClassDesc FROM SubClass WHERE SubClass = :C"), r.subClass) << QString::number(r.onHand, 'f', 2)
              << r.newBin;
        rows << cells;
    }
    bulk::fillGrid(dbgItems, rows);
    // Only the new bin may be typed.
    const QSignalBlocker b(dbgItems);
    // QTableWidget reports a change of an item's flags as a cell change; the blocker keeps that
    // from the handler that writes newBin.
    for (int r = 0; r < rows.size(); ++r)
        dbgItems->item(r, newBinColumn())->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // The blocker is still in force, so the cursor handler set up in the constructor stays quiet;
    // the cell is in the new-bin column already and needs no moving.
    if (!rows.isEmpty())
        dbgItems->setCurrentCell(0, newBinColumn());
    updateActions();
}

void TfrmItemBinShuffler::actUpdateExecute()
{
    if (rows_.isEmpty())
        return;
    if (!ui::confirm(8467, LoadZarnResString(8467)))
        return;
    ui::runGuarded([&] { UpdateBins(*con_, multiLoc_, edBin->text(), rows_); });
    // Searching again drops the items that have moved elsewhere and shows the stored bin for those
    // that remain.
    actFindExecute();
}

// ---- bulk reminder ---------------------------------------------------------

TfrmBulkItemReminder::TfrmBulkItemReminder(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    // The window frees itself on closing, so it must be created with new, as openChild does, and
    // not as a local variable.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(s("frmBulkItemReminder"));
    setWindowTitle(s("Bulk Item Reminder"));
    auto *root = new QVBoxLayout(this);
    auto *sel = new QGroupBox(s("Select Family"), this);
    auto *sl = new QHBoxLayout(sel);
    edVend = new QLineEdit(sel);
    edVend->setObjectName(s("edVend"));
    edVend->setMaxLength(6);
    sl->addWidget(ui::buddyLabel(LoadZarnResString(29) + s(" :"), edVend, sel));
    sl->addWidget(edVend);
    bbnPick = new QPushButton(LoadZarnResString(2002), sel);
    bbnPick->setObjectName(s("bbnPick"));
    // A click must not take the focus from edVend: eventFilter disables this button on FocusOut,
    // and it would go dead before the click was complete.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    sl->addWidget(bbnPick);
    lblCompany = new QLabel(sel);
    sl->addWidget(lblCompany, 1);
    cmbClass = new QComboBox(sel);
    cmbClass->setObjectName(s("cmbClass"));
    sl->addWidget(ui::buddyLabel(s("Class :"), cmbClass, sel));
    sl->addWidget(cmbClass, 1);
    root->addWidget(sel);
    auto *lists = new QHBoxLayout;
    root->addLayout(lists, 1);
    auto *gf = new QGroupBox(s("Families"), this);
    auto *gfl = new QVBoxLayout(gf);
    dbgFamilies = bulk::makeGrid({LoadZarnResString(3162)}, gf);
    dbgFamilies->setObjectName(s("dbgFamilies"));
    dbgFamilies->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gfl->addWidget(dbgFamilies);
    lists->addWidget(gf);
    auto *gi = new QGroupBox(s("Items"), this);
    auto *gil = new QVBoxLayout(gi);
    // Four columns, as no quantity on hand is shown here; the tick therefore sits at index 3,
    // which ShowFamily and refreshTicks rely on.
    dbgItems = bulk::makeGrid({LoadZarnResString(3008), QString(), LoadZarnResString(3007), LoadZarnResString(3202)}, gi);
    dbgItems->setObjectName(s("dbgItems"));
    dbgItems->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    dbgItems->setColumnWidth(1, 28); // the type picture
    bulk::fitColumns(dbgItems, {15, 0, 35, 1});
    gil->addWidget(dbgItems);
    lists->addWidget(gi, 2);
    auto *rem = new QGroupBox(s("Reminder"), this);
    auto *rl = new QVBoxLayout(rem);
    memReminder = new QPlainTextEdit(rem);
    memReminder->setObjectName(s("memReminder"));
    memReminder->setMaximumHeight(80);
    rl->addWidget(memReminder);
    root->addWidget(rem);
    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addStretch();
    bbnUpdate = new QPushButton(LoadZarnResString(2128), this);
    bbnUpdate->setObjectName(s("bbnUpdate"));
    buttons->addWidget(bbnUpdate);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(s("bbnOK"));
    buttons->addWidget(bbnOK);
    dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *all = new QAction(s("&All"), dbgItems);
    auto *none = new QAction(s("&None"), dbgItems);
    dbgItems->addAction(all);
    dbgItems->addAction(none);
    connect(all, &QAction::triggered, this, [this] { SetAll(true); });
    connect(none, &QAction::triggered, this, [this] { SetAll(false); });
    // bbnPick starts out disabled, and eventFilter is what enables it.
    edVend->installEventFilter(this);
    // Typing raises textEdited but setText does not, so a vendor put in by actPickExecute does not
    // pass through here.
    connect(edVend, &QLineEdit::textEdited, this, [this] {
        // A changed vendor closes everything below it.
        vendor_.clear();
        lblCompany->clear();
        classes_.clear();
        {
            // Emptying the box would otherwise run cmbClassChange by itself; the call below runs
            // it once, when vendor_, classes_ and the box are all empty.
            const QSignalBlocker b(cmbClass);
            cmbClass->clear();
        }
        cmbClassChange();
    });
    // Both Return and the loss of focus raise this signal, so it can come twice for one vendor;
    // edVendExit ignores the repeat.
    connect(edVend, &QLineEdit::editingFinished, this, [this] { edVendExit(); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { actPickExecute(); });
    connect(cmbClass, &QComboBox::currentIndexChanged, this, [this] { cmbClassChange(); });
    connect(dbgFamilies, &QTableWidget::currentCellChanged, this, [this](int row) { ShowFamily(row); });
    connect(dbgItems, &QTableWidget::cellDoubleClicked, this, [this](int row) { ToggleItem(row); });
    connect(memReminder, &QPlainTextEdit::textChanged, this, [this] { UpdateActions(); });
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { actUpdateExecute(); });
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    resize(820, 520);
    UpdateActions();
}

// Keeps the pick button live just while the vendor field has the focus, and opens the pick list on
// a double click in it. The base class has the last word, so the field still handles these events
// in its usual way.
bool TfrmBulkItemReminder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edVend) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            bbnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick)
            actPickExecute();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmBulkItemReminder::actPickExecute()
{
    QString id = edVend->text();
    if (picklists::CallVendorPick(con_, id, picklists::TVendorWhat::vwAll)) {
        edVend->setText(id.trimmed());
        // Without this, picking the vendor that is already loaded would meet the early return in
        // edVendExit and leave the classes as they were.
        vendor_.clear();
        edVendExit();
    }
}

void TfrmBulkItemReminder::edVendExit()
{
    const QString typed = edVend->text().trimmed();
    // An empty field or the vendor already loaded is left alone; otherwise merely tabbing through
    // the field would reload the classes and drop the chosen one. The typed text is put in upper
    // case and through RightJustify before comparing, so vendor_ must be held in that form.
    if (typed.isEmpty() || (!vendor_.isEmpty() && RightJustify(typed.toUpper(), 6) == vendor_))
        return;
    QString company, id;
    // The id goes into a local first, so a refused vendor leaves vendor_ and the classes
    // untouched; the cursor returns to the field with the text selected for retyping.
    if (!ui::runGuarded([&] { id = bulk::checkVendor(*con_, typed, false, &company); })) {
        edVend->setFocus();
        edVend->selectAll();
        return;
    }
    vendor_ = id;
    lblCompany->setText(company);
    classes_.clear();
    // Held to the end of the method, as the first class added would select itself and run
    // cmbClassChange before the user had chosen.
    const QSignalBlocker b(cmbClass);
    cmbClass->clear();
    for (const auto &[cls, qty] :
         lookUp(*con_, s("SELECT Class, Count(Class) Qty FROM Item WHERE Vendor = :Vendor ") + kActive
                           + s(" AND Type in (0,1,3,4,5) GROUP BY Class ORDER BY Class"),
                {{s("Vendor"), vendor_}})) {
        // classes_ and the box grow together, so the combo index finds the code; the box itself
        // carries just the description.
        classes_.append({cls});
        cmbClass->addItem(con_->scalar(s("SELECT ClassDesc FROM ItemClass WHERE Class = :C"), {{s("C"), cls}}).toString());
    }
    cmbClass->setCurrentIndex(-1);
}

// Reads the families of the chosen class. With no vendor or no class the query is skipped, which
// is how the edit handler uses this method to clear both grids. The type list is the same here, in
// edVendExit and in ShowFamily; if they differed, a class or family could be offered with no items
// behind it.
void TfrmBulkItemReminder::cmbClassChange()
{
    families_.clear();
    const int c = cmbClass->currentIndex();
    if (!vendor_.isEmpty() && c >= 0 && c < classes_.size())
        for (const auto &[family, qty] :
             lookUp(*con_, s("SELECT SortKey, Count(Class) Qty FROM Item WHERE Vendor = :Vendor AND Class = :Class AND "
                             "Type IN (0,1,3,4,5) ") + kActive + s(" GROUP BY SortKey ORDER BY SortKey"),
                    {{s("Vendor"), vendor_}, {s("Class"), classes_[c].code}}))
            families_ << family;
    QList<QStringList> rows;
    for (const QString &f : families_)
        rows << QStringList{MixedCase(f.trimmed())};
    bulk::fillGrid(dbgFamilies, rows);
    if (!rows.isEmpty())
        dbgFamilies->setCurrentCell(0, 0);
    ShowFamily(rows.isEmpty() ? -1 : 0);
}

void TfrmBulkItemReminder::ShowFamily(int row)
{
    ticked_.clear();
    items_.clear();
    QList<QStringList> rows;
    QList<int> types;
    const int c = cmbClass->currentIndex();
    // The class index is checked along with the row, since classes_[c] is read below and the box
    // may have no selection.
    if (row >= 0 && row < families_.size() && c >= 0 && c < classes_.size()) {
        db::Query q(con_, s("SELECT I.Item, I.[Desc], I.Onhand, I.Type FROM Item I WHERE Vendor = :Vendor AND Class = :Class "
                            "AND SortKey = :SortKey AND Type IN (0,1,3,4,5) ") + kActive + s(" ORDER BY Item"));
        q.setParam(s("Vendor"), vendor_);
        q.setParam(s("Class"), classes_[c].code);
        q.setParam(s("SortKey"), families_[row]);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            items_ << q[s("Item")].asString();
            types << q[s("Type")].asInteger();
            rows << QStringList{items_.last().trimmed(), QString(), q[s("Desc")].asString(), QString()};
        }
    }
    bulk::fillGrid(dbgItems, rows, 3);
    for (int r = 0; r < types.size(); ++r)
        bulk::setTypePicture(dbgItems, r, 1, types[r]);
    if (!rows.isEmpty())
        dbgItems->setCurrentCell(0, 0);
    refreshTicks();
}

void TfrmBulkItemReminder::ToggleItem(int row)
{
    bulk::toggle(ticked_, items_, row);
    refreshTicks();
}

void TfrmBulkItemReminder::SetAll(bool ticked)
{
    ticked_ = ticked ? items_ : QStringList();
    refreshTicks();
}

// Goes on to UpdateActions because the ticks are one of the conditions of the update button.
void TfrmBulkItemReminder::refreshTicks()
{
    bulk::showTicks(dbgItems, 3, items_, ticked_);
    UpdateActions();
}

// Asks for shown items, at least one tick and a text that is more than blanks. It runs on a change
// of the text as well as from refreshTicks.
void TfrmBulkItemReminder::UpdateActions()
{
    bbnUpdate->setEnabled(!items_.isEmpty() && !ticked_.isEmpty() && !memReminder->toPlainText().trimmed().isEmpty());
}

void TfrmBulkItemReminder::actUpdateExecute()
{
    // Works the button state out afresh and then uses it as the test, so the conditions stand in
    // one place.
    UpdateActions();
    if (!bbnUpdate->isEnabled())
        return;
    if (!ui::confirm(8475, FormatZarnMessage(8475, {int(ticked_.size())})))
        return;
    // The text goes in as typed, line breaks included; blanks are trimmed for the button test but
    // not for the update.
    ui::runGuarded([&] { SetReminders(*con_, ticked_, memReminder->toPlainText()); });
    // Reading the family again clears the ticks, while the text stays in the box for use on the
    // next family.
    ShowFamily(dbgFamilies->currentRow());
}

// ---- entry routines --------------------------------------------------------

namespace {

// Opens a form as a window beside the others. The form must be constructible from the connection
// alone. Without a TdmSys nothing opens and the result is null.
template <class Form>
QWidget *openChild()
{
    TdmSys *dm = dmSys();
    if (!dm)
        return nullptr;
    auto *form = new Form(dm->MainCon());
    bulk::showChild(form);
    return form;
}

// Opens a form that holds the caller until it is closed. Extra arguments go between the connection
// and the owner, which is where TfrmItemBinShuffler takes its multiLoc flag. The form is a local
// variable, so one that deletes itself on closing must not be opened this way.
template <class Form, class... Args>
void runModalDialog(Args... args)
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    Form form(dm->MainCon(), args..., ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace

// Ties routine names to the forms they open. The lambdas capture nothing and ask for dmSys() when
// they are called, so registering needs no connection.
void InstallADBulkItems()
{
    RegisterShellRoutine(s("ShowBulkItemUpdate"), std::function<void()>([] { openChild<TfrmBulkItemUpdate>(); }));
    RegisterShellRoutine(s("ShowBulkItemUpdateByVendor"),
                         std::function<void()>([] { openChild<TfrmBulkItemUpdateByVendor>(); }));
    RegisterShellRoutine(s("ShowBulkItemUpdateByClass"), std::function<void()>([] { openChild<TfrmBulkItemUpdateByClass>(); }));
    RegisterShellRoutine(s("ShowSpecials"), std::function<void()>([] { ShowSpecials(); }));
    RegisterShellRoutine(s("ShowBulkItemDiscontinue"),
                         std::function<void()>([] { runModalDialog<TfrmBulkItemDiscontinue>(); }));
    RegisterShellRoutine(s("ShowItemBinShuffler"), std::function<void()>([] {
                             // The location setting has to be read before the dialog is built, so
                             // dm is tested here although runModalDialog makes the same test.
                             TdmSys *dm = dmSys();
                             if (dm)
                                 runModalDialog<TfrmItemBinShuffler>(dm->MultiLoc());
                         }));
    RegisterShellRoutine(s("ShowBulkItemReminder"), std::function<void()>([] { openChild<TfrmBulkItemReminder>(); }));
}

} // namespace zarn::ad
