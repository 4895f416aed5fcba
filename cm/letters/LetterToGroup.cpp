/*
 * Writes one letter file for each ticked customer from a chosen template. Filters, search and sort
 * order rebuild the customer list from the database, while the ticks live apart in ticked_, keyed
 * by the stored ID, so they outlast a rebuild. The check marks on screen are only drawn from that
 * list. Code that changes ticked_ must therefore call ShowTicks and UpdateOK afterwards, and OK
 * then works through ticked_, including customers the current filter hides.
 */
#include "WordFill.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::cm::letters {

namespace {

// The list's columns, in the order of the find-by and order-by choices.
const char *const ListColumns[5] = {"ID", "COMPANY", "ADDR1", "CITY", "PHONE"};
// Runs parallel to ListColumns: entry i is the title of column i, in the grid as well as in both
// sets of radio buttons.
const int ListTitles[5] = {3026, 3027, 3043, 3044, 3045};
// These follow the five data columns 0 to 4 and make up the seven columns the grid is created
// with.
constexpr int ColInactive = 5, ColTick = 6;

// The reference to an array of exactly five lets the compiler refuse any other size. Button i
// stands for ListColumns[i].
QGroupBox *choiceBox(int title, QRadioButton *(&buttons)[5], const QString &prefix, QWidget *parent)
{
    auto *box = new QGroupBox(LoadZarnResString(title), parent);
    auto *lay = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < 5; ++i) {
        buttons[i] = new QRadioButton(LoadZarnResString(ListTitles[i]), box);
        buttons[i]->setObjectName(prefix + QString::number(i));
        group->addButton(buttons[i], i);
        lay->addWidget(buttons[i]);
    }
    // Preset to COMPANY before the signals are connected, so it does not set off a rebuild.
    buttons[1]->setChecked(true);
    return box;
}

// Gives the index into ListColumns, falling back to 1, the same choice as the preset.
int checkedOf(QRadioButton *const (&buttons)[5])
{
    for (int i = 0; i < 5; ++i)
        if (buttons[i]->isChecked())
            return i;
    return 1;
}

} // namespace

TfrmLetterToGroup::TfrmLetterToGroup(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(s("frmLetterToGroup"));
    setWindowTitle(s("Send Letter To Group"));
    templates_ = LetterTemplates(*con_);

    auto *groupBox = new QGroupBox(LoadZarnResString(451), this);
    auto *groupLay = new QVBoxLayout(groupBox);
    cbGroups = new QComboBox(groupBox);
    cbGroups->setObjectName(s("cbGroups"));
    // The invalid QVariant marks the entry that stands for no group; Rebuild tests for it and
    // leaves out the join.
    cbGroups->addItem(s("All"), QVariant());
    {
        db::Query q(con_, s("SELECT [GROUP], DESCRIPT FROM GROUPS ORDER BY [GROUP]"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            cbGroups->addItem(q[s("DESCRIPT")].asString().trimmed(), q[s("GROUP")].asLargeInt());
    }
    groupLay->addWidget(cbGroups);

    auto *custBox = new QGroupBox(s("Available ") + LoadZarnResString(52), this);
    auto *custLay = new QVBoxLayout(custBox);
    dbgCustomers = new QTableWidget(0, 7, custBox);
    dbgCustomers->setObjectName(s("dbgCustomers"));
    dbgCustomers->setAccessibleName(custBox->title());
    dbgCustomers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCustomers->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCustomers->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCustomers->verticalHeader()->hide();
    QStringList heads;
    for (int t : ListTitles)
        heads << LoadZarnResString(t);
    heads << s("I") << LoadZarnResString(3202);
    dbgCustomers->setHorizontalHeaderLabels(heads);
    // Needed for the Space key, which eventFilter turns into a tick.
    dbgCustomers->installEventFilter(this);
    // With this policy the grid shows its own actions, All and None, as its context menu.
    dbgCustomers->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *actAll = new QAction(s("All"), dbgCustomers);
    actAll->setObjectName(s("actAll"));
    auto *actNone = new QAction(s("None"), dbgCustomers);
    actNone->setObjectName(s("actNone"));
    dbgCustomers->addAction(actAll);
    dbgCustomers->addAction(actNone);
    custLay->addWidget(dbgCustomers);

    auto *findBox = new QGroupBox(LoadZarnResString(5033), this);
    auto *findLay = new QHBoxLayout(findBox);
    edFind = new QLineEdit(findBox);
    edFind->setObjectName(s("edFind"));
    bbnFind = new QPushButton(LoadZarnResString(2007), findBox);
    bbnFind->setObjectName(s("bbnFind"));
    bbnFind->setEnabled(false);
    findLay->addWidget(edFind, 1);
    findLay->addWidget(bbnFind);
    QGroupBox *findBy = choiceBox(5034, rbFindBy, s("rbFindBy"), this);
    QGroupBox *orderBy = choiceBox(5035, rbOrderBy, s("rbOrderBy"), this);
    ckbDesc = new QCheckBox(LoadZarnResString(5036), this);
    ckbDesc->setObjectName(s("ckbDesc"));
    ckbInactive = new QCheckBox(s("Inactive"), this);
    ckbInactive->setObjectName(s("ckbInactive"));

    auto *tplBox = new QGroupBox(s("Available ") + LoadZarnResString(395), this);
    auto *tplLay = new QVBoxLayout(tplBox);
    dbgTemplates = MakeTemplateGrid(templates_, {0, 1, 2}, {3203, 3161, 3075}, s("dbgTemplates"), tplBox);
    tplLay->addWidget(dbgTemplates);

    QHBoxLayout *buttons = DialogButtons(this, bbnOK, bbnCancel, &bbnHelp);

    auto *side = new QVBoxLayout;
    side->addWidget(groupBox);
    side->addWidget(findBox);
    auto *choices = new QHBoxLayout;
    choices->addWidget(findBy);
    choices->addWidget(orderBy);
    side->addLayout(choices);
    side->addWidget(ckbDesc);
    side->addWidget(ckbInactive);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(side);
    top->addWidget(custBox, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 3);
    lay->addWidget(tplBox, 1);
    lay->addLayout(buttons);

    // Wraps a member function so that it runs under ui::runGuarded. The result takes no arguments,
    // so it fits signals that carry some, such as toggled(bool), because Qt drops the extra ones.
    // The slot is copied into the inner lambda, which outlives this call.
    const auto guarded = [this](void (TfrmLetterToGroup::*slot)()) {
        return [this, slot] { ui::runGuarded([this, slot] { (this->*slot)(); }); };
    };
    // Connected only after the combo box is filled, since its first item changes the current index
    // and would start a rebuild too early.
    connect(cbGroups, &QComboBox::currentIndexChanged, this, guarded(&TfrmLetterToGroup::GroupChanged));
    for (int i = 0; i < 5; ++i) {
        // A change of choice fires twice, once for the button going off and once for the one going
        // on; the test keeps it to a single rebuild.
        connect(rbOrderBy[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ui::runGuarded([this] { Rebuild(); });
        });
        // Clearing a field that held text also rebuilds the list through textChanged; a field
        // already empty sends no signal.
        connect(rbFindBy[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                edFind->clear();
        });
    }
    connect(ckbDesc, &QCheckBox::toggled, this, guarded(&TfrmLetterToGroup::Rebuild));
    connect(ckbInactive, &QCheckBox::toggled, this, guarded(&TfrmLetterToGroup::Rebuild));
    // Typing alone does not search, it only enables the button. Emptying the field, or leaving
    // just spaces in it, brings back the unfiltered list at once.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.trimmed().isEmpty())
            ui::runGuarded([this] { Rebuild(); });
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            ui::runGuarded([this] { Rebuild(); });
    });
    connect(bbnFind, &QPushButton::clicked, this, guarded(&TfrmLetterToGroup::Rebuild));
    connect(dbgCustomers, &QTableWidget::cellDoubleClicked, this, guarded(&TfrmLetterToGroup::ToggleCurrent));
    connect(actAll, &QAction::triggered, this, guarded(&TfrmLetterToGroup::TickAll));
    connect(actNone, &QAction::triggered, this, guarded(&TfrmLetterToGroup::TickNone));
    connect(bbnOK, &QPushButton::clicked, this, guarded(&TfrmLetterToGroup::bbnOKClick));
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 560);
    // First fill of the list, as nothing in the setup above has triggered one.
    Rebuild();
    UpdateOK();
}

// Puts the query together from the current choices, refills the grid, then restores the ticks and
// the current row. Only names from ListColumns are written into the SQL text; the group and the
// search text go in as parameters.
void TfrmLetterToGroup::Rebuild()
{
    const int order = checkedOf(rbOrderBy);
    // SORTFLD is the chosen column in capitals, so "adams" and "Adams" sort together. The ORDER BY
    // at the end refers to it by this name.
    QStringList sql{s("SELECT C.ID, C.COMPANY, C.ADDR1, C.CITY, C.PHONE, C.Inactive, UPPER(C.%1) SORTFLD")
                        .arg(s(ListColumns[order]))};
    db::Params params;
    const QVariant group = cbGroups->currentData();
    if (group.isValid()) {
        sql << s("FROM CUST C INNER JOIN CUSTGRPS G ON C.ID = G.CUST") << s("WHERE G.[GROUP] = :GROUP");
        params.insert(s("GROUP"), group);
    } else {
        // The condition that is true for every row lets the later parts begin with AND, just as
        // they do after the group condition.
        sql << s("FROM CUST C") << s("WHERE 0=0");
    }
    // A customer never marked either way counts as active.
    if (!ckbInactive->isChecked())
        sql << s("AND (C.Inactive = FALSE OR C.Inactive IS NULL)");
    const QString find = edFind->text().trimmed();
    // Both sides are put in capitals, so the search ignores case: "ann" on COMPANY is matched
    // against UPPER(C.COMPANY) as "ANN".
    if (!find.isEmpty()) {
        sql << s("AND UPPER(C.%1) LIKE :FIND").arg(s(ListColumns[checkedOf(rbFindBy)]));
        params.insert(s("FIND"), db::likeContains(find.toUpper()));
    }
    sql << (ckbDesc->isChecked() ? s("ORDER BY SORTFLD DESC") : s("ORDER BY SORTFLD"));
    // Must be read before the rows are cleared, since the key of the current row is stored in the
    // grid itself. It stays empty when there is no current row.
    const QString keep = dbgCustomers->currentRow() >= 0 && dbgCustomers->item(dbgCustomers->currentRow(), 0)
                             ? dbgCustomers->item(dbgCustomers->currentRow(), 0)->data(Qt::UserRole).toString()
                             : QString();
    db::Query q(con_, sql.join(QLatin1Char(' ')));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Comes after the query has opened, so a query that throws leaves the old list standing.
    dbgCustomers->setRowCount(0);
    int row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        dbgCustomers->insertRow(row);
        for (int c = 0; c < 5; ++c)
            dbgCustomers->setItem(row, c, new QTableWidgetItem(q[s(ListColumns[c])].asString().trimmed()));
        // The ID as stored (right-aligned in its width): the key of the ticks.
        dbgCustomers->item(row, 0)->setData(Qt::UserRole, q[s("ID")].asString());
        auto *inactive = new QTableWidgetItem;
        // Without the user-checkable flag a click cannot change the mark, which keeps the grid
        // from drifting away from ticked_. The same holds for the tick column below.
        inactive->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        inactive->setCheckState(q[s("Inactive")].asBoolean() ? Qt::Checked : Qt::Unchecked);
        dbgCustomers->setItem(row, ColInactive, inactive);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        dbgCustomers->setItem(row, ColTick, tick);
    }
    ShowTicks();
    const QStringList ids = ListedIDs();
    // indexOf gives -1 when the former customer is no longer listed, and the first row becomes
    // current instead.
    const int at = int(ids.indexOf(keep));
    if (!ids.isEmpty())
        dbgCustomers->setCurrentCell(at >= 0 ? at : 0, 0);
    dbgCustomers->resizeColumnsToContents();
}

// Returns the stored IDs in grid order, not the trimmed text shown in column 0. They have to be
// the same strings as in ticked_, or the lookups there would miss.
QStringList TfrmLetterToGroup::ListedIDs() const
{
    QStringList out;
    for (int r = 0; r < dbgCustomers->rowCount(); ++r)
        out << dbgCustomers->item(r, 0)->data(Qt::UserRole).toString();
    return out;
}

// Redraws every mark from ticked_. Each row must already have its tick item, so Rebuild calls this
// only after its fill loop.
void TfrmLetterToGroup::ShowTicks()
{
    for (int r = 0; r < dbgCustomers->rowCount(); ++r)
        dbgCustomers->item(r, ColTick)->setCheckState(
            ticked_.contains(dbgCustomers->item(r, 0)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
}

// Needs at least one ticked customer and one template. Hidden ticks count too, so OK can be
// enabled with no mark in sight.
void TfrmLetterToGroup::UpdateOK()
{
    bbnOK->setEnabled(!ticked_.isEmpty() && !templates_.isEmpty());
}

void TfrmLetterToGroup::GroupChanged()
{
    // Another group starts a new mailing: every tick goes.
    ticked_.clear();
    Rebuild();
    UpdateOK();
}

// Reached by double click and by the Space key; without a current row it does nothing.
void TfrmLetterToGroup::ToggleCurrent()
{
    const int r = dbgCustomers->currentRow();
    if (r < 0)
        return;
    const QString id = dbgCustomers->item(r, 0)->data(Qt::UserRole).toString();
    // removeOne returns false when the ID was not there, and that is the case for adding it. A new
    // tick goes to the end, which also makes it the last letter written.
    if (!ticked_.removeOne(id))
        ticked_.append(id);
    ShowTicks();
    UpdateOK();
}

// Adds the listed customers to the ticks already set. The contains test keeps each ID in the list
// once, so nobody gets two letters and a single removeOne is enough to untick.
void TfrmLetterToGroup::TickAll()
{
    PleaseWait(FormatZarnMessage(5051, {52}, {}));
    const auto waitEnd = qScopeGuard([] { PleaseWaitEnd(); });
    for (const QString &id : ListedIDs())
        if (!ticked_.contains(id))
            ticked_.append(id);
    ShowTicks();
    UpdateOK();
}

void TfrmLetterToGroup::TickNone()
{
    PleaseWait(FormatZarnMessage(5051, {52}, {}));
    const auto waitEnd = qScopeGuard([] { PleaseWaitEnd(); });
    // Only the rows the list shows: ticks of customers outside it stay.
    for (const QString &id : ListedIDs())
        ticked_.removeOne(id);
    ShowTicks();
    UpdateOK();
}

// Returns true for Space so that the grid does not handle the key as well; other events pass on to
// QDialog.
bool TfrmLetterToGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgCustomers && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ui::runGuarded([this] { ToggleCurrent(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Makes a separate document for each ticked customer, in the order of ticking, and saves each one
// before starting the next.
void TfrmLetterToGroup::bbnOKClick()
{
    const TLetterTemplate t = CurrentTemplate(dbgTemplates, templates_);
    const QString userName = CurrentModuleUser().displayName.trimmed();
    PleaseWait(FormatZarnMessage(5339, {452}, {}));
    // Declared before the guard that refers to it, so it still exists when the guard runs on the
    // way out.
    docx::WordApplication app;
    // Whatever happens, the letters made so far are shown and the dialog closes.
    const auto finish = qScopeGuard([this, &app] {
        app.SetVisible(true);
        PleaseWaitEnd();
        accept();
    });
    for (const QString &id : std::as_const(ticked_)) {
        // Read afresh by ID, because the grid lacks several of these fields and the customer may
        // be hidden by the current filter.
        const QVariantMap c = RowOf(*con_,
                                    s("SELECT ID, COMPANY, FIRSTNAME, BUSRES, TITLE, ADDR1, ADDR2, CITY, STATE, ZIP, "
                                      "ZIPCODE FROM CUST WHERE ID = :ID"),
                                    {{s("ID"), id}});
        // A customer deleted since being ticked is passed over without stopping the run.
        if (c.isEmpty())
            continue;
        docx::Document &doc = app.AddDocument(t.MacroName);
        const auto copies = [&doc](const char *field, const QString &value) { FillCopies(doc, s(field), value, true); };
        // The third address line joins city, ZIP, STATE and ZIPCODE with spaces. ZIP and ZIPCODE
        // are separate columns: the first fills ADDRESS_AREA below, the second ADDRESS_ZIPCODE.
        const QString third = ConcatWithSeperator(
            QStringList{Text(c, s("CITY")), Text(c, s("ZIP")), Text(c, s("STATE")), Text(c, s("ZIPCODE"))}, s(" "));
        copies("CUSTID", Text(c, s("ID")));
        copies("COMPANY", Text(c, s("COMPANY")));
        copies("FIRSTNAME", Text(c, s("FIRSTNAME")));
        copies("TITLE", Text(c, s("TITLE")));
        copies("FULLNAME", PersonName(Text(c, s("COMPANY")), Text(c, s("TITLE")), Text(c, s("FIRSTNAME")),
                                      c.value(s("BUSRES")).toBool()));
        copies("ADDRESS_LINE1", Text(c, s("ADDR1")));
        copies("ADDRESS_LINE2", Text(c, s("ADDR2")));
        copies("ADDRESS_LINE3", third);
        copies("ADDRESS_CITY", Text(c, s("CITY")));
        copies("ADDRESS_AREA", Text(c, s("ZIP")));
        copies("ADDRESS_STATE", Text(c, s("STATE")));
        copies("ADDRESS_ZIPCODE", Text(c, s("ZIPCODE")));
        copies("USERNAME", userName);
        // Moves to the TOP bookmark after the fields are filled and before the document is saved.
        doc.GoToBookmark(s("TOP"));
        // The name is made from the template's folder, the customer's ID and the present time.
        const QString file = UniqueLetterPath(t.SavePath, Text(c, s("ID")), QDateTime::currentDateTime());
        doc.SaveAs(file);
        // Added only after SaveAs has returned, so when a later letter throws, the list still
        // names the files already written.
        saved_ << file;
    }
}

// The form lives on the stack and is gone once the modal run returns.
void ShowLetterToGroup()
{
    TfrmLetterToGroup form(dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm::letters
