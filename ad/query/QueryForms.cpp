// The query builder's table choice, set-up form and bracket partner.
#include "zarn/ad/SuperQuery.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QString f(const char *t) { return QString::fromLatin1(t); }

// Auto-default is off because a QPushButton inside a QDialog otherwise becomes a candidate for
// Enter, and Enter typed in a value box would press it.
QPushButton *formButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QListWidget *fieldList(const char *name, QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumHeight(180);
    return l;
}

// A radio group of captions laid out in `row`; each button named
// <prefix><index>.
QList<QRadioButton *> radioGroup(QGroupBox *box, const char *prefix, const QStringList &captions,
                                 const std::function<void(int)> &clicked, QBoxLayout *row)
{
    // The group is a child of `box`, so it lives as long as the buttons and keeps them exclusive.
    auto *group = new QButtonGroup(box);
    QList<QRadioButton *> out;
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], box);
        r->setObjectName(QLatin1String(prefix) + QString::number(i));
        // The button id is the caption's position, and that number is what the click handlers
        // store as Logic or Comparison. Reordering captions therefore changes the meaning of
        // stored numbers.
        group->addButton(r, i);
        row->addWidget(r);
        out << r;
    }
    // idClicked fires for clicks but not for setChecked, so checkRadio can show a stored choice
    // without calling the handler.
    QObject::connect(group, &QButtonGroup::idClicked, box, clicked);
    return out;
}

// A condition kind's group: its comparisons in a row on top, then the rows
// of value boxes the caller adds beside the labels "Value 1 :" and "Value 2 :".
struct ValueGroup {
    QGroupBox *box;
    QGridLayout *grid;
    // Kept in id order, so a stored Comparison can index the list directly.
    QList<QRadioButton *> radios;
    QLabel *label1, *label2;
};

// Builds the frame shared by the condition groups: row 0 holds the comparison buttons across all
// `columns`, and column 0 of rows 1 and 2 holds the labels. The caller places its boxes from
// column 1 on, or deletes the labels if its kind has no use for them.
ValueGroup valueGroup(QWidget *parent, const char *title, const char *name, const char *prefix, SQKind kind,
                      const std::function<void(int)> &clicked, int columns)
{
    ValueGroup g;
    g.box = new QGroupBox(QLatin1String(title), parent);
    g.box->setObjectName(QLatin1String(name));
    g.grid = new QGridLayout(g.box);
    auto *row = new QHBoxLayout;
    g.radios = radioGroup(g.box, prefix, SQComparisonCaptions(kind), clicked, row);
    g.grid->addLayout(row, 0, 0, 1, columns);
    g.label1 = new QLabel(f("Value 1 :"), g.box);
    g.label2 = new QLabel(f("Value 2 :"), g.box);
    g.grid->addWidget(g.label1, 1, 0);
    g.grid->addWidget(g.label2, 2, 0);
    return g;
}

// A maxLength of 0 leaves QLineEdit's own limit in place.
QLineEdit *valueBox(const char *name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// An index outside the group changes nothing, so the button checked before stays checked.
void checkRadio(const QList<QRadioButton *> &group, int index)
{
    if (index >= 0 && index < group.size())
        group[index]->setChecked(true);
}

} // namespace

// The topic number goes on the form itself as a dynamic property, while the button only carries
// its kind.
QPushButton *SQHelpButton(QWidget *form, int topic)
{
    form->setProperty("HelpContext", topic);
    auto *b = formButton("bbnHelp", LoadZarnResString(2003), form);
    b->setProperty("buttonKind", f("Help"));
    b->setEnabled(false); // no help file is installed
    return b;
}

// ---- table choice -------------------------------------------------------------

TfrmSQTable::TfrmSQTable(QWidget *parent) : QDialog(parent)
{
    setObjectName(f("frmSQTable"));
    setWindowTitle(f("Super Query - Select Table"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(f("Tables"), this);
    auto *boxLay = new QVBoxLayout(box);
    cbTables = new QComboBox(box);
    cbTables->setObjectName(f("cbTables"));
    cbTables->setEditable(true);
    cbTables->setInsertPolicy(QComboBox::NoInsert);
    // A name typed stays as typed: only OK decides whether it is listed.
    cbTables->setCompleter(nullptr);
    cbTables->addItems(SQOfferedTables());
    // Adding items to an empty combo box selects the first one. Index -1 clears that, so the user
    // has to pick or type a name.
    cbTables->setCurrentIndex(-1);
    cbTables->setMinimumWidth(260);
    boxLay->addWidget(cbTables);
    lay->addWidget(box);
    auto *buttons = new QHBoxLayout;
    bbnOK = formButton("bbnOK", LoadZarnResString(2000), this);
    bbnCancel = formButton("bbnCancel", LoadZarnResString(2001), this);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(SQHelpButton(this, 100));
    lay->addLayout(buttons);
    // Set by hand because the text was cleared before the signal below was connected, so no signal
    // has reported the empty box.
    bbnOK->setEnabled(false);
    connect(cbTables, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { bbnOK->setEnabled(!t.trimmed().isEmpty()); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    CenterForm(this);
}

// Looks the typed name up in the list and, if it is there, runs the set-up form before closing
// this one. An unlisted name shows an error and leaves the dialog open for another try.
void TfrmSQTable::ok()
{
    const QString chosen = cbTables->currentText().trimmed();
    // MatchFixedString compares the whole text without regard to case, so "orders" finds a listed
    // "Orders". The listed spelling from itemText is what gets passed on, not the typed one.
    const int at = cbTables->findText(chosen, Qt::MatchFixedString);
    if (at < 0) {
        ui::showError(EZarnException(6132));
        return;
    }
    // The set-up form runs modally inside the next call, so this dialog is hidden first and
    // accepted only once that form has closed.
    hide();
    ShowQuerySetup(cbTables->itemText(at));
    accept();
}

// The dialog's result is ignored because ok() has already opened the set-up form by the time this
// returns.
void ShowSuperQuery()
{
    TfrmSQTable form(ui::dialogOwner());
    ui::prompter().runModal(form);
}

// Does nothing without a system data module, since the connection comes from it. The form is built
// inside the guarded call because its constructor throws for a table that is not offered.
void ShowQuerySetup(const QString &table)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        TfrmSQMain form(sys->MainCon(), table, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

// ---- bracket partner --------------------------------------------------------------

TfrmSQBracket::TfrmSQBracket(const QStringList &fields, QWidget *parent) : QDialog(parent)
{
    setObjectName(f("frmSQBracket"));
    setWindowTitle(f("Super Query - Add ("));
    auto *lay = new QVBoxLayout(this);
    lbFields = fieldList("lbFields", this);
    lbFields->addItems(fields);
    lay->addWidget(lbFields);
    auto *buttons = new QHBoxLayout;
    bbnOK = formButton("bbnOK", LoadZarnResString(2000), this);
    bbnCancel = formButton("bbnCancel", LoadZarnResString(2001), this);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(SQHelpButton(this, 300));
    lay->addLayout(buttons);
    bbnOK->setEnabled(false);
    // Clearing the current row reports -1, which disables OK again.
    connect(lbFields, &QListWidget::currentRowChanged, this, [this](int row) { bbnOK->setEnabled(row >= 0); });
    connect(lbFields, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(260, 260);
    CenterForm(this);
}

// Matches the whole field name without regard to case. When nothing matches, the current row is
// left alone and the result is false.
bool TfrmSQBracket::selectKey(const QString &key)
{
    const auto found = lbFields->findItems(key, Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    lbFields->setCurrentItem(found.first());
    return true;
}

// Returns the chosen field's name, or an empty string when the dialog is cancelled or has no
// current row. AddBracketPair takes the empty string as "no choice".
QString ChooseBracketPartner(int from, const TSQConditionList &conditions)
{
    TfrmSQBracket form(conditions.PartnerCandidates(from), ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted || !form.lbFields->currentItem())
        return {};
    return form.lbFields->currentItem()->text();
}

// ---- the set-up form ---------------------------------------------------------------

TfrmSQMain::TfrmSQMain(db::ConnectionPtr con, const QString &table, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), query_(std::make_unique<db::Query>(con_))
{
    // Only a listed table is ever named in a statement.
    if (!SQTableOffered(table))
        throw EZarnException(6132);
    // Keeps the registry's spelling rather than the caller's. The field lookups, both option forms
    // and the statement all use this name.
    table_ = db::SchemaRegistry::instance().find(table)->name;
    setObjectName(f("frmSQMain"));
    setWindowTitle(f("Super Query - ") + table_);
    query_->setObjectName(f("qrySQQuery"));

    auto *lay = new QGridLayout(this);
    // The field lists.
    auto *lists = new QHBoxLayout;
    auto *availBox = new QVBoxLayout;
    availBox->addWidget(new QLabel(f("Available :"), this));
    lbAvailable = fieldList("lbAvailable", this);
    availBox->addWidget(lbAvailable);
    lists->addLayout(availBox);
    auto *moves = new QVBoxLayout;
    bbnAdd = formButton("bbnAdd", f("Add >"), this);
    bbnRemove = formButton("bbnRemove", f("< Remove"), this);
    bbnUp = formButton("bbnUp", f("Up"), this);
    bbnDown = formButton("bbnDown", f("Down"), this);
    moves->addStretch();
    for (QPushButton *b : {bbnAdd, bbnRemove, bbnUp, bbnDown})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves);
    auto *searchBox = new QVBoxLayout;
    searchBox->addWidget(new QLabel(f("Searching on :"), this));
    lbSearching = fieldList("lbSearching", this);
    searchBox->addWidget(lbSearching);
    lists->addLayout(searchBox);
    lay->addLayout(lists, 0, 0, 1, 3);

    // Join and brackets.
    gbLogic = new QGroupBox(f("Logic"), this);
    gbLogic->setObjectName(f("gbLogic"));
    // The button index is stored as it is: 0 for AND, 1 for OR, 2 for NAND and 3 for NOR.
    rbLogic = radioGroup(
        gbLogic, "rbLogic", {f("AND"), f("OR"), f("NAND"), f("NOR")},
        [this](int i) {
            // loading_ is true while the form itself fills controls or moves list rows. Handlers
            // that write to conds_ or switch conditions stop on it, so that showing a condition
            // cannot alter one. A current_ of -1 means no condition is being edited.
            if (loading_ || current_ < 0)
                return;
            conds_.Prop(current_).Logic = i;
            rewriteLayout();
        },
        new QVBoxLayout(gbLogic));
    lay->addWidget(gbLogic, 1, 0);
    gbBrackets = new QGroupBox(f("Brackets"), this);
    gbBrackets->setObjectName(f("gbBrackets"));
    auto *bl = new QVBoxLayout(gbBrackets);
    bbnAddBracket = formButton("bbnAddBracket", f("+ ( )"), gbBrackets);
    bbnRemoveBracket = formButton("bbnRemoveBracket", f("- ( )"), gbBrackets);
    bl->addWidget(bbnAddBracket);
    bl->addWidget(bbnRemoveBracket);
    bl->addStretch();
    lay->addWidget(gbBrackets, 1, 1);

    // One group per kind of condition; only the edited one's shows.
    auto *kinds = new QVBoxLayout;
    {
        // Text has a single value, so both labels go and the edit box takes their column as well.
        ValueGroup g = valueGroup(this, "Text", "gbString", "rbString", SQKind::String,
                                  [this](int i) { comparisonClicked(SQKind::String, i); }, 2);
        gbString = g.box;
        rbString = g.radios;
        edString = valueBox("edString", 0, gbString);
        g.grid->addWidget(edString, 1, 0, 1, 2);
        delete g.label1;
        delete g.label2;
        kinds->addWidget(gbString);
    }
    {
        ValueGroup g = valueGroup(this, "Number", "gbNumber", "rbNumber", SQKind::Number,
                                  [this](int i) { comparisonClicked(SQKind::Number, i); }, 2);
        gbNumber = g.box;
        rbNumber = g.radios;
        lblNum1 = g.label1;
        lblNum2 = g.label2;
        edNum1 = valueBox("edNum1", 0, gbNumber);
        edNum2 = valueBox("edNum2", 0, gbNumber);
        g.grid->addWidget(edNum1, 1, 1);
        g.grid->addWidget(edNum2, 2, 1);
        kinds->addWidget(gbNumber);
    }
    {
        // A logical condition is fully described by its comparison, so this group gets no value
        // boxes.
        ValueGroup g = valueGroup(this, "Logical", "gbLogical", "rbLogical", SQKind::Logical,
                                  [this](int i) { comparisonClicked(SQKind::Logical, i); }, 2);
        gbLogical = g.box;
        rbLogical = g.radios;
        delete g.label1;
        delete g.label2;
        kinds->addWidget(gbLogical);
    }
    {
        // This one group serves Date, Time and DateTime, with dates in column 1 and times in
        // column 2. Its handler reports SQKind::Date for all three, and comparisonClicked maps the
        // condition's kind to match.
        ValueGroup g = valueGroup(this, "Date", "gbDate", "rbDate", SQKind::Date,
                                  [this](int i) { comparisonClicked(SQKind::Date, i); }, 3);
        gbDate = g.box;
        rbDate = g.radios;
        lblDate1 = g.label1;
        lblDate2 = g.label2;
        edDate1 = valueBox("edDate1", 10, gbDate);
        edTime1 = valueBox("edTime1", 5, gbDate);
        edDate2 = valueBox("edDate2", 10, gbDate);
        edTime2 = valueBox("edTime2", 5, gbDate);
        g.grid->addWidget(edDate1, 1, 1);
        g.grid->addWidget(edTime1, 1, 2);
        g.grid->addWidget(edDate2, 2, 1);
        g.grid->addWidget(edTime2, 2, 2);
        kinds->addWidget(gbDate);
    }
    kinds->addStretch();
    lay->addLayout(kinds, 1, 2, 2, 1);

    auto *layoutBox = new QGroupBox(f("Query Layout"), this);
    auto *ll = new QVBoxLayout(layoutBox);
    mmLayout = new QTextEdit(layoutBox);
    mmLayout->setObjectName(f("mmLayout"));
    mmLayout->setReadOnly(true);
    mmLayout->setMaximumHeight(70);
    ll->addWidget(mmLayout);
    lay->addWidget(layoutBox, 2, 0, 1, 2);

    // Output and the buttons.
    auto *outBox = new QGroupBox(f("Output"), this);
    auto *ol = new QHBoxLayout(outBox);
    rbTable = new QRadioButton(f("Table"), outBox);
    rbTable->setObjectName(f("rbTable"));
    rbReport = new QRadioButton(f("Report"), outBox);
    rbReport->setObjectName(f("rbReport"));
    ol->addWidget(rbTable);
    ol->addWidget(rbReport);
    bbnTableOps = formButton("bbnTableOps", LoadZarnResString(2037), outBox);
    bbnReportOps = formButton("bbnReportOps", LoadZarnResString(2036), outBox);
    ol->addWidget(bbnTableOps);
    ol->addWidget(bbnReportOps);
    lay->addWidget(outBox, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    bbnOK = formButton("bbnOK", LoadZarnResString(2000), this);
    bbnCancel = formButton("bbnCancel", LoadZarnResString(2001), this);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(SQHelpButton(this, 200));
    lay->addLayout(buttons, 3, 2);

    // The value boxes check their text as the focus leaves them.
    for (QLineEdit *e : {edString, edNum1, edNum2, edDate1, edTime1, edDate2, edTime2})
        e->installEventFilter(this);
    // Text is stored at each keystroke, while numbers, dates and times are stored only when
    // leaveBox accepts them. textEdited does not fire for setText, so loading a condition does not
    // write back. An emptied box is not stored here; leaveBox refuses it when the focus moves on.
    connect(edString, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (current_ >= 0 && !t.isEmpty())
            conds_.Prop(current_).Value1 = t;
    });

    for (const db::FieldDef &fd : SQOfferedFields(table_))
        lbAvailable->addItem(fd.name);
    connect(lbAvailable, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(lbAvailable, &QListWidget::itemDoubleClicked, this, [this] { AddField(); });
    // Row changes made by the code run under loading_ and must not re-enter ChooseCondition, but
    // the buttons still have to follow the new row.
    connect(lbSearching, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!loading_ && row >= 0)
            ChooseCondition(row);
        updateButtons();
    });
    connect(lbSearching, &QListWidget::itemDoubleClicked, this, [this] { RemoveCondition(); });
    connect(bbnAdd, &QPushButton::clicked, this, [this] { AddField(); });
    connect(bbnRemove, &QPushButton::clicked, this, [this] { RemoveCondition(); });
    connect(bbnUp, &QPushButton::clicked, this, [this] { MoveCondition(-1); });
    connect(bbnDown, &QPushButton::clicked, this, [this] { MoveCondition(1); });
    connect(bbnAddBracket, &QPushButton::clicked, this, [this] { AddBracketPair(); });
    connect(bbnRemoveBracket, &QPushButton::clicked, this, [this] { RemoveBracketPair(); });
    // The two output buttons exclude each other, so watching one of them catches both changes.
    connect(rbTable, &QRadioButton::toggled, this, [this] { updateButtons(); });
    connect(bbnTableOps, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ShowTableOptions(); }); });
    connect(bbnReportOps, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ShowReportOptions(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { RunQuery(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Checked after the connections are made, so the matching options button is shown through the
    // same handler that later clicks use.
    rbTable->setChecked(true);
    // No condition is current yet, so there is nothing to edit. showCondition brings back the
    // groups that apply.
    for (QGroupBox *g : {gbString, gbNumber, gbLogical, gbDate, gbLogic, gbBrackets})
        g->hide();
    updateButtons();
    rewriteLayout();
    resize(820, 560);
    CenterForm(this);
}

// Left to Qt, child widgets are deleted in the base class destructor, which runs after members
// such as query_ are gone. Deleting the option forms here puts them first; a form that was never
// opened is null, and deleting null does nothing.
TfrmSQMain::~TfrmSQMain()
{
    // The option forms die with the set-up form, before the query.
    delete tableOps_;
    delete reportOps_;
}

// These are real box contents, not QLineEdit placeholder text, so text() returns them. A format of
// dd/mm/yyyy shows as DD/MM/YYYY, and code reading a box must treat that text as "not filled in".
QString TfrmSQMain::datePlaceholder() const { return db::shortDateFormat().toUpper(); }
QString TfrmSQMain::timePlaceholder() const { return SQTimeFormat().toUpper(); }

// Recomputes each button from the list rows, the output choice and the conditions, so it can be
// called after any change. With three conditions and row 2 chosen, Up is on (2 > 0) and Down is
// off (2 < 2 fails). The bracket buttons follow current_, the condition being edited, not the list
// row.
void TfrmSQMain::updateButtons()
{
    bbnAdd->setEnabled(lbAvailable->currentRow() >= 0 && lbAvailable->currentItem() &&
                       lbAvailable->currentItem()->isSelected());
    const int row = lbSearching->currentRow();
    bbnRemove->setEnabled(row >= 0);
    bbnUp->setEnabled(row > 0);
    bbnDown->setEnabled(row >= 0 && row < lbSearching->count() - 1);
    bbnTableOps->setVisible(rbTable->isChecked());
    bbnReportOps->setVisible(!rbTable->isChecked());
    bbnAddBracket->setVisible(conds_.CanAddBracket(current_));
    bbnRemoveBracket->setVisible(conds_.CanRemoveBracket(current_));
}

// The layout text depends on both conds_ and current_, so call this after changing either.
void TfrmSQMain::rewriteLayout() { mmLayout->setHtml(conds_.LayoutHtml(current_)); }

// Moves a field from the available list to the end of the conditions. lbSearching and conds_ must
// hold the same fields in the same order, because a row in one is used as an index into the other.
void TfrmSQMain::AddField()
{
    QListWidgetItem *item = lbAvailable->currentItem();
    if (!item)
        return;
    // Copied because the list item is deleted below. The field definition belongs to the registry
    // and outlives the item.
    const QString name = item->text();
    const db::TableDef *def = db::SchemaRegistry::instance().find(table_);
    const db::FieldDef *fd = def ? def->field(name) : nullptr;
    if (!fd)
        return;
    delete lbAvailable->takeItem(lbAvailable->row(item));
    conds_.Add(fd->name, fd->type);
    loading_ = true;
    lbSearching->addItem(fd->name);
    // Puts the row back on the condition being edited, or on none when current_ is -1. The added
    // condition is not opened for editing; the user has to click it.
    lbSearching->setCurrentRow(current_);
    loading_ = false;
    // Taking an item out can make a neighbour current. Clearing the row keeps a second Add from
    // moving a field nobody picked.
    lbAvailable->setCurrentRow(-1);
    // A move starts a new type-ahead.
    lbAvailable->keyboardSearch(QString());
    rewriteLayout();
    updateButtons();
}

// Acts on the selected row and leaves no condition current, so the editing groups are hidden until
// another one is chosen. The condition's values are dropped without a completeness check.
void TfrmSQMain::RemoveCondition()
{
    const int row = lbSearching->currentRow();
    if (row < 0)
        return;
    // The name is needed after the condition is gone, to put the field back at the end of the
    // available list.
    const QString name = conds_.At(row).Field;
    conds_.Remove(row);
    loading_ = true;
    delete lbSearching->takeItem(row);
    lbSearching->setCurrentRow(-1);
    loading_ = false;
    lbAvailable->addItem(name);
    current_ = -1;
    for (QGroupBox *g : {gbString, gbNumber, gbLogical, gbDate, gbLogic, gbBrackets})
        g->hide();
    rewriteLayout();
    updateButtons();
}

// Step is -1 for up and 1 for down. Without a selected row, or at either end of the list, nothing
// moves.
void TfrmSQMain::MoveCondition(int step)
{
    const int row = lbSearching->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= conds_.Count())
        return;
    // The conditions and the list are changed together to keep row and index equal. loading_
    // covers the list part, where taking the item out briefly selects another row.
    conds_.Swap(row, to);
    loading_ = true;
    QListWidgetItem *item = lbSearching->takeItem(row);
    lbSearching->insertItem(to, item);
    lbSearching->setCurrentRow(to);
    loading_ = false;
    // current_ follows its condition rather than its position. Moving row 1 down gives to = 2: a
    // current_ of 1 becomes 2, and a current_ of 2 becomes 1.
    if (current_ == row)
        current_ = to;
    else if (current_ == to)
        current_ = row;
    rewriteLayout();
    updateButtons();
}

// Makes the condition at `index` the edited one. It first checks the condition being left, and if
// that one is incomplete it shows an error, puts the list row back and returns false. An index out
// of range also returns false and leaves current_ alone.
bool TfrmSQMain::ChooseCondition(int index)
{
    if (current_ >= 0 && current_ < conds_.Count() && conds_.At(current_).Prop.Incomplete()) {
        ui::showError(EZarnException(6098, {217}));
        // The list has already moved to the clicked row by now. Moving it back without loading_
        // set would call this method again from the row handler.
        loading_ = true;
        lbSearching->setCurrentRow(current_);
        loading_ = false;
        // The focus goes to the kind's first value box; Date and DateTime both start at edDate1.
        const SQKind k = conds_.At(current_).Prop.Kind();
        QLineEdit *first = k == SQKind::String ? edString
                           : k == SQKind::Number ? edNum1
                           : k == SQKind::Time   ? edTime1
                                                 : edDate1;
        first->setFocus();
        return false;
    }
    if (index < 0 || index >= conds_.Count())
        return false;
    current_ = index;
    // The row differs when the call did not come from a click in the list, so the list is brought
    // into step here.
    if (lbSearching->currentRow() != index) {
        loading_ = true;
        lbSearching->setCurrentRow(index);
        loading_ = false;
    }
    showCondition();
    rewriteLayout();
    updateButtons();
    return true;
}

// Fills the controls from the current condition, which must exist, and shows only the group for
// its kind. loading_ is held throughout so that no handler takes the filling for user input.
void TfrmSQMain::showCondition()
{
    const TSQProperty &p = conds_.At(current_).Prop;
    loading_ = true;
    gbLogic->show();
    gbBrackets->show();
    checkRadio(rbLogic, p.Logic);
    const SQKind k = p.Kind();
    gbString->setVisible(k == SQKind::String);
    gbNumber->setVisible(k == SQKind::Number);
    gbLogical->setVisible(k == SQKind::Logical);
    const bool dateLike = k == SQKind::Date || k == SQKind::Time || k == SQKind::DateTime;
    gbDate->setVisible(dateLike);
    switch (k) {
    case SQKind::String:
        checkRadio(rbString, p.Comparison);
        edString->setText(p.Value1);
        break;
    case SQKind::Number:
        checkRadio(rbNumber, p.Comparison);
        edNum1->setText(p.Value1);
        edNum2->setText(p.Value2);
        break;
    case SQKind::Logical:
        checkRadio(rbLogical, p.Comparison);
        break;
    default: {
        gbDate->setTitle(k == SQKind::Date ? f("Date") : k == SQKind::Time ? f("Time") : f("Date Time"));
        checkRadio(rbDate, p.Comparison);
        // Splits a stored value over the two boxes. A DateTime is cut at its first blank, so
        // "1/2/2024 9:30" gives "1/2/2024" and "9:30", while a value without a blank goes wholly
        // to the date box. Whichever half is empty shows its placeholder.
        const auto load = [&](const QString &value, QLineEdit *date, QLineEdit *time) {
            QString d = value, t;
            if (k == SQKind::Time) {
                t = value;
                d.clear();
            } else if (k == SQKind::DateTime) {
                const qsizetype blank = value.indexOf(QLatin1Char(' '));
                d = blank < 0 ? value : value.left(blank);
                t = blank < 0 ? QString() : value.mid(blank + 1);
            }
            date->setText(d.isEmpty() ? datePlaceholder() : d);
            time->setText(t.isEmpty() ? timePlaceholder() : t);
        };
        load(p.Value1, edDate1, edTime1);
        load(p.Value2, edDate2, edTime2);
        break;
    }
    }
    loading_ = false;
    showValueBoxes();
}

// Shows the boxes the comparison needs: none for an empty test, the first value for a plain one,
// both for a between. A Time condition with a between shows both labels and both time boxes but no
// date box. Boxes are only hidden, so their text and the stored values remain.
void TfrmSQMain::showValueBoxes()
{
    if (current_ < 0)
        return;
    const TSQProperty &p = conds_.At(current_).Prop;
    const bool empty = p.IsEmptyComparison();
    const bool between = p.IsBetween();
    switch (p.Kind()) {
    case SQKind::String:
        edString->setVisible(!empty);
        break;
    case SQKind::Number:
        lblNum1->setVisible(!empty);
        edNum1->setVisible(!empty);
        lblNum2->setVisible(between);
        edNum2->setVisible(between);
        break;
    case SQKind::Logical:
        break;
    default: {
        const SQKind k = p.Kind();
        const bool dates = k != SQKind::Time, times = k != SQKind::Date;
        lblDate1->setVisible(!empty);
        edDate1->setVisible(!empty && dates);
        edTime1->setVisible(!empty && times);
        lblDate2->setVisible(between);
        edDate2->setVisible(between && dates);
        edTime2->setVisible(between && times);
        break;
    }
    }
}

// Stores the clicked comparison if the click came from the group belonging to the current
// condition's kind. The values are left as they are; only the visible boxes and the layout text
// change.
void TfrmSQMain::comparisonClicked(SQKind kind, int index)
{
    if (loading_ || current_ < 0)
        return;
    // The date group serves dates, times and both.
    SQKind shown = conds_.At(current_).Prop.Kind();
    if (shown == SQKind::Time || shown == SQKind::DateTime)
        shown = SQKind::Date;
    if (shown != kind)
        return;
    conds_.Prop(current_).Comparison = index;
    showValueBoxes();
    rewriteLayout();
}

// Handles three moments for the value boxes: it filters keys, prepares the text when a box gains
// the focus, and has leaveBox check it when the focus goes elsewhere in the form.
bool TfrmSQMain::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    const bool number = box == edNum1 || box == edNum2;
    const bool date = box == edDate1 || box == edDate2;
    const bool time = box == edTime1 || box == edTime2;
    if (event->type() == QEvent::KeyPress) {
        // Typing after a refusal means the user is correcting the value, so the next OK must count
        // again.
        refusedOnLeave_ = false;
        const auto *ke = static_cast<QKeyEvent *>(event);
        const QString t = ke->text();
        // Only single printable characters are filtered. Backspace, arrows and shortcuts such as
        // paste pass through, so leaveBox still has to check the whole text.
        if (t.size() == 1 && t[0].isPrint() && (number || date || time)) {
            const QChar c = t[0];
            // The ranges rely on character order: '.' to '9' covers the point, the slash and the
            // digits, and '0' to ':' covers the digits and the colon.
            const bool ok = number ? (c.isDigit() || c == QLatin1Char('.'))
                            : date ? (c >= QLatin1Char('.') && c <= QLatin1Char('9'))
                                   : (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char(':')));
            if (!ok)
                return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Undoes what leaving the box put there: the justification of a number, or the placeholder
        // of an unfilled date or time.
        if (number)
            box->setText(box->text().trimmed());
        else if ((date && box->text() == datePlaceholder()) || (time && box->text() == timePlaceholder()))
            box->clear();
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window checks the box:
        // another window taking the focus, or this one going, leaves the
        // typing as it is and says nothing.
        const QWidget *now = QApplication::focusWidget();
        // Cancel is exempt so that the form can be abandoned with a bad value in a box. A box that
        // has just been hidden is skipped, as its value no longer applies.
        if (now && now != bbnCancel && isAncestorOf(now) && box->isVisible() && !checking_) {
            // The box finishes losing the focus first, so that taking it
            // back keeps its text selected.
            box->event(event);
            // A refusal sets the focus back, which makes the control just reached lose it. If that
            // is another value box, this filter runs again, and checking_ keeps it from raising a
            // second error.
            checking_ = true;
            if (!leaveBox(box))
                refusedOnLeave_ = now == bbnOK;
            checking_ = false;
            // The box has already handled this event above, so passing it on would deliver it
            // twice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmSQMain::LeaveValueBox(QLineEdit *box) { return leaveBox(box); }

// Checks one box and stores its value in the current condition. Returns false after a refusal,
// with the focus back in the box and its text selected. With no current condition there is nowhere
// to store a value, and the result is true.
bool TfrmSQMain::leaveBox(QLineEdit *box)
{
    if (current_ < 0)
        return true;
    TSQProperty &p = conds_.Prop(current_);
    // The focus and selection are restored before the message appears, so the user returns to the
    // faulty text when it closes.
    const auto refuse = [&](const EZarnException &e) {
        box->setFocus();
        box->selectAll();
        ui::showError(e);
        return false;
    };
    const QString text = box->text();
    if (box == edString) {
        if (text.isEmpty())
            return refuse(EZarnException(6098, {217}));
        p.Value1 = text;
    } else if (box == edNum1 || box == edNum2) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return refuse(EZarnException(6098, {217}));
        bool ok = false;
        t.toDouble(&ok);
        if (!ok)
            return refuse(EZarnException(6097));
        // The justified text is both shown and stored. FocusIn trims the box again when the user
        // comes back to it.
        const QString shown = RightJustify(t, 16);
        box->setText(shown);
        (box == edNum1 ? p.Value1 : p.Value2) = shown;
    } else {
        const bool date = box == edDate1 || box == edDate2;
        const bool first = box == edDate1 || box == edTime1;
        // An untouched placeholder counts as empty. A box emptied by the user gets its placeholder
        // back first, so that the expected format is visible when the error appears.
        if (text.isEmpty() || text == datePlaceholder() || text == timePlaceholder()) {
            if (text.isEmpty())
                box->setText(date ? datePlaceholder() : timePlaceholder());
            return refuse(EZarnException(6098, {217}));
        }
        if (date && !db::readShortDate(text.trimmed()))
            return refuse(EZarnException(6023, {}, {datePlaceholder()}));
        if (!date && !SQReadTime(text))
            return refuse(EZarnException(6136, {}, {timePlaceholder()}));
        QString &value = first ? p.Value1 : p.Value2;
        const SQKind k = p.Kind();
        if (k == SQKind::Date && date)
            value = text.trimmed();
        else if (k == SQKind::Time && !date)
            value = text.trimmed();
        else if (k == SQKind::DateTime) {
            // A DateTime is stored only once both halves are filled in. Leaving the date while the
            // time still shows its placeholder stores nothing; leaving the time afterwards stores,
            // say, "1/2/2024 9:30". The blank between them is what showCondition splits on.
            QLineEdit *d = first ? edDate1 : edDate2, *t = first ? edTime1 : edTime2;
            if (d->text() != datePlaceholder() && t->text() != timePlaceholder() && !d->text().isEmpty() &&
                !t->text().isEmpty())
                value = d->text().trimmed() + QLatin1Char(' ') + t->text().trimmed();
        }
    }
    return true;
}

void TfrmSQMain::AddBracketPair()
{
    if (!conds_.CanAddBracket(current_))
        return;
    // Candidates start one past the current condition, so a bracket opens here and closes further
    // down.
    const QString partner = ChooseBracketPartner(current_ + 1, conds_);
    if (partner.isEmpty())
        return;
    // The name is enough to find the partner, because a field leaves the available list when it is
    // added and so cannot be added twice.
    conds_.AddBracket(current_, conds_.IndexOf(partner));
    rewriteLayout();
    updateButtons();
}

void TfrmSQMain::RemoveBracketPair()
{
    conds_.RemoveBracket(current_);
    rewriteLayout();
    updateButtons();
}

// The form is created at the first opening and then kept, so its choices survive between openings
// and RunQuery can read them.
void TfrmSQMain::ShowTableOptions()
{
    if (!tableOps_)
        tableOps_ = new TfrmSQTableOps(this, table_);
    ui::prompter().runModal(*tableOps_);
}

// Kept after the first opening, like the table options.
void TfrmSQMain::ShowReportOptions()
{
    if (!reportOps_)
        reportOps_ = new TfrmReportOps(table_, this);
    ui::prompter().runModal(*reportOps_);
}

// Runs the query and hands it to the chosen output. The set-up form is not closed, so the
// conditions can be changed and run again.
void TfrmSQMain::RunQuery()
{
    // The click on OK took the focus from a value box, and that check has already shown an error.
    // This one click is dropped; the flag is cleared so the next one works.
    if (refusedOnLeave_) {
        refusedOnLeave_ = false;
        return;
    }
    // The focus leaving a value box for OK checks it first.
    if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        box && box->window() == this && box->isVisible())
        if (!leaveBox(box))
            return;
    ui::runGuarded([this] {
        // The statement and the output options are checked before query_ is touched, so a failure
        // here leaves it as it was.
        const TSQStatement st = BuildSQStatement(table_, conds_);
        const bool table = rbTable->isChecked();
        // Options that were never opened leave a null pointer, which counts the same as a form
        // with no fields chosen.
        if (table && (!tableOps_ || tableOps_->FieldCount() == 0))
            throw EZarnException(6133);
        if (!table && (!reportOps_ || reportOps_->FieldCount() == 0))
            throw EZarnException(6134);
        // Text is the form of the statement kept for showing, while BoundText is what gets
        // executed, with its values supplied as parameters.
        lastStatement_ = st.Text;
        query_->close();
        query_->setSql(st.BoundText);
        // query_ is reused from run to run, so parameters of the previous statement must go before
        // the new ones are set.
        query_->clearParams();
        for (auto it = st.Params.begin(); it != st.Params.end(); ++it)
            query_->setParam(it.key(), it.value());
        query_->setProperty(kSQShownStatement, st.Text);
        query_->setProperty(kSQTable, table_);
        // Set up before open(), so the query is closed and its text cleared even if opening or the
        // output throws. It also means the output must be finished with the query by the time its
        // call returns.
        const auto done = qScopeGuard([this] {
            query_->close();
            query_->setSql(QString());
        });
        query_->open();
        if (table)
            ShowTableOutput(query_.get(), tableOps_);
        else
            RunQueryReport(query_.get(), reportOps_);
    });
}

} // namespace zarn::ad
