/*
 * Asks the user what kind of item to create and hands the collected answers to the callbacks
 * reached through ItemBuilders(), which do the building. ShowNewItemDialog() is the entry: it
 * works out the cost rights and runs the main dialog, whose accept() either builds one item
 * directly or opens a follow-up dialog for a product family, several rolls or samples. The dialogs
 * share one TDMItemDet by reference, for connections, system settings and the chosen template.
 * Each accept() validates, asks for confirmation, builds under ui::runGuarded and calls
 * QDialog::accept() only on success, so a refused or failed step leaves the dialog open with its
 * input.
 */
#include "zarn/ad/ItemNewDialogs.h"

#include "../ItemText.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/Prompt.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QButtonGroup>
#include <QSet>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

// The stretch goes in first, so buttons added to the returned row are pushed to the right edge.
QHBoxLayout *buttonRow(QVBoxLayout *v)
{
    auto *h = new QHBoxLayout;
    h->addStretch();
    v->addLayout(h);
    return h;
}

// The query must return the key first and the caption second. The key is kept as the entry's data
// exactly as read, while the caption is trimmed for display.
void fillList(QComboBox *box, const db::ConnectionPtr &con, const char *sql)
{
    box->clear();
    // The leading entry has empty data and becomes current by itself. The accept() methods and
    // Find() read that empty data as "nothing chosen".
    box->addItem(QString(), QString());
    db::Query q(con, QLatin1String(sql));
    q.open();
    for (; !q.eof(); q.next())
        box->addItem(q.fields().at(1)->asString().trimmed(), q.fields().at(0)->asString());
}

} // namespace

// The button ids equal the index in entries, so checkedId() can be used as an entry number by the
// callers. The group is handed back through the reference and belongs to the returned box. columns
// must be at least 1.
QGroupBox *ItemRadioGroup(const QString &title, const QStringList &entries, QButtonGroup *&group, QWidget *parent,
                          const QString &name, int columns)
{
    auto *box = new QGroupBox(title, parent);
    auto *grid = new QGridLayout(box);
    group = new QButtonGroup(box);
    // Rounds up, so a last, partly filled column still fits: 8 entries in 2 columns give (8 + 1) /
    // 2 = 4 rows. An empty list gives 0 rows, but then the loop with its modulo never runs.
    const int rows = (int(entries.size()) + columns - 1) / columns;
    for (int i = 0; i < entries.size(); ++i) {
        auto *b = new QRadioButton(entries.at(i), box);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        // Fills downwards first, then across: with 4 rows, entry 5 lands in row 1, column 1.
        grid->addWidget(b, i % rows, i / rows);
    }
    return box;
}

TItemBuilders &ItemBuilders()
{
    // Created on the first call and returned by reference, so a builder set by one caller is the
    // one that the dialogs use afterwards.
    static TItemBuilders builders;
    return builders;
}

// Translates the checked id of the Type group into an item type. Entry 7 gives itShortEnd, while
// -1, which QButtonGroup reports when nothing is checked, and 8 both give itNone.
int NewItemTypeOfEntry(int entry)
{
    // The order must match the captions passed for the Type group in the TfrmItemDetNewDlg
    // constructor. Adding a type means extending both lists and the bound of 8 below.
    static const int types[] = {itProduct, itRollStock, itLabour, itSample, itNonInventory, itStockItem, itExpenseItem,
                                itShortEnd};
    return entry >= 0 && entry < 8 ? types[entry] : itNone;
}

// ----------------------------------------------------------------- New Item

TfrmItemDetNewDlg::TfrmItemDetNewDlg(TDMItemDet &dm, bool mayEnterCosts, QWidget *parent)
    : QDialog(parent), dm_(dm), mayCost_(mayEnterCosts)
{
    setWindowTitle(s("New Item"));
    auto *v = new QVBoxLayout(this);
    gbType = ItemRadioGroup(s("Type"),
                     {s("Product"), s("Roll Stock"), s("Labour "), s("Sample"), s("Non Inventory"), s("Stock Item"),
                      s("Expense Item"), s("Short End")},
                     rgType, this, s("rbType"), 2);
    gbSource = ItemRadioGroup(s("Source"), {s("Scratch"), s("Existing")}, rgSource, this, s("rbSource"), 1);
    gbMake = ItemRadioGroup(s("Make"), {s("Single"), s("Multiple")}, rgMake, this, s("rbMake"), 1);
    gbCopyPrice = ItemRadioGroup(s("Copy Price"), {s("Yes"), s("No")}, rgCopyPrice, this, s("rbCopyPrice"), 1);
    gbSourceItem = new QGroupBox(s("Source Item"), this);
    edSourceItem = new QLineEdit(gbSourceItem);
    edSourceItem->setObjectName(s("edSourceItem"));
    (new QHBoxLayout(gbSourceItem))->addWidget(edSourceItem);
    gbTemplate = new QGroupBox(s("Item Template"), this);
    auto *tf = new QFormLayout(gbTemplate);
    cbTemplate = new QComboBox(gbTemplate);
    // "(None)" carries an empty ID, which accept() passes on to SetTemplateID() like any other
    // choice.
    cbTemplate->addItem(s("(None)"), QString());
    {
        // The extra block ends the query's lifetime as soon as the combo is filled.
        db::Query q(dm.Sys().MainCon(), s("SELECT ID, Template FROM ItemTmpl ORDER BY Template"));
        q.open();
        for (; !q.eof(); q.next())
            cbTemplate->addItem(q[s("Template")].asString().trimmed(), q[s("ID")].asString());
    }
    tf->addRow(s("Template :"), cbTemplate);
    for (QWidget *w : {gbType, gbSource, gbMake, gbSourceItem, gbCopyPrice, gbTemplate})
        v->addWidget(w);
    QHBoxLayout *h = buttonRow(v);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnOK->setObjectName(s("bbnOK"));
    bbnCancel->setObjectName(s("bbnCancel"));
    bbnPick->setObjectName(s("bbnPick"));
    h->addWidget(bbnOK);
    h->addWidget(bbnCancel);
    h->addWidget(bbnPick);
    rgType->button(0)->setChecked(true);
    rgSource->button(0)->setChecked(true);
    rgMake->button(0)->setChecked(true);
    const int copy = dm.Sys().Sys()[s("PRICECOPY")].asInteger();
    // A PRICECOPY of 1 preselects No; other values preselect Yes.
    rgCopyPrice->button(copy == 1 ? 1 : 0)->setChecked(true);
    // accept() reaches the three follow-up dialogs only through these members. Each returns true
    // when its dialog was accepted, which means that its own build succeeded. The dialogs live on
    // the stack, so they are gone before their parent is.
    showFamily = [this](const QString &source) {
        TfrmItemDetNewFamily d(dm_, source, this);
        return ui::prompter().runModal(d) == QDialog::Accepted;
    };
    showRolls = [this](const QString &source) {
        TfrmItemDetNewStock d(dm_, source, this);
        return ui::prompter().runModal(d) == QDialog::Accepted;
    };
    showSamples = [this] {
        TfrmItemDetNewSamples d(dm_, this);
        return ui::prompter().runModal(d) == QDialog::Accepted;
    };
    // idClicked comes from clicks, not from setChecked(). That is why Layout() can switch radio
    // buttons itself without calling itself again.
    connect(rgType, &QButtonGroup::idClicked, this, [this] { Layout(true); });
    connect(rgSource, &QButtonGroup::idClicked, this, [this] { Layout(false); });
    connect(rgMake, &QButtonGroup::idClicked, this, [this](int id) {
        // Multiple (id 1) forces Copy Price to Yes and locks it. Going back to Single unlocks the
        // box and leaves the answer as it stands.
        rgCopyPrice->button(0)->setChecked(id == 1 ? true : rgCopyPrice->button(0)->isChecked());
        gbCopyPrice->setEnabled(id == 0);
        UpdateOk();
    });
    connect(rgCopyPrice, &QButtonGroup::idClicked, this, [this] { UpdateOk(); });
    connect(edSourceItem, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    // Typing only updates the OK button; the database lookup waits until the field is left or
    // Enter is pressed.
    connect(edSourceItem, &QLineEdit::editingFinished, this, [this] { CheckSource(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // accept() is virtual, so this reaches the override below, which decides whether the dialog
    // may close.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The pick offers what the new type may start from.
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        // The default covers Product, Roll Stock and Sample. The other types must stay in step
        // with the tests in CheckSource(), otherwise the pick could offer an item that is refused
        // right afterwards.
        TItemTypes types{itProduct};
        switch (NewItemTypeOfEntry(rgType->checkedId())) {
        case itLabour: types = {itLabour}; break;
        case itNonInventory: types = {itNonInventory}; break;
        case itStockItem: types = {itStockItem}; break;
        case itExpenseItem: types = {itExpenseItem}; break;
        case itShortEnd: types = {itProduct, itRollStock, itShortEnd}; break;
        default: break;
        }
        // Starts out as the present text, so an untouched value compares equal below and neither
        // rewrites the field nor triggers a new check.
        QString item = edSourceItem->text();
        orders::PickItem(edSourceItem->text(), types, false, true, QString(), item);
        if (item != edSourceItem->text()) {
            edSourceItem->setText(item);
            CheckSource();
        }
    });
    // No radio button has been clicked yet, so the visibility of the boxes and the state of OK
    // must be set once by hand.
    Layout(false);
}

// Shows the boxes that fit the checked type and source. It first hides the optional ones and
// enables Source, and the switch then brings back what is needed, so nothing lingers from the
// previous type.
void TfrmItemDetNewDlg::Layout(bool typeClicked)
{
    gbCopyPrice->hide();
    gbSourceItem->hide();
    gbMake->hide();
    gbSource->setEnabled(true);
    // A source chosen for one type may not fit another, so a new type starts again from Scratch
    // with an empty source. This has to come before the switch, where Roll Stock and Sample force
    // Existing.
    if (typeClicked) {
        rgSource->button(0)->setChecked(true);
        edSourceItem->clear();
    }
    const int type = NewItemTypeOfEntry(rgType->checkedId());
    const bool existing = rgSource->checkedId() == 1;
    switch (type) {
    case itProduct:
        gbCopyPrice->setVisible(existing);
        gbSourceItem->setVisible(existing);
        gbMake->setVisible(existing);
        // Make returns to Single whenever the product layout is redone, so Copy Price must be
        // enabled again too: an earlier click on Multiple may have locked it.
        rgMake->button(0)->setChecked(true);
        gbCopyPrice->setEnabled(true);
        break;
    case itRollStock:
        // A roll is made from an existing item, so the source is fixed to Existing and the user
        // cannot change it.
        rgSource->button(1)->setChecked(true);
        gbSource->setEnabled(false);
        gbSourceItem->show();
        gbMake->show();
        rgMake->button(0)->setChecked(true);
        break;
    case itSample:
        // Samples take their sources from their own dialog, so the source item box stays hidden
        // here and the text in it is not required.
        rgSource->button(1)->setChecked(true);
        gbSource->setEnabled(false);
        break;
    default:
        gbCopyPrice->setVisible(existing);
        gbSourceItem->setVisible(existing);
        break;
    }
    adjustSize();
    // Clearing the source text above already ran UpdateOk() through textChanged, but with the
    // layout half done. This call settles the button on the final state.
    UpdateOk();
}

void TfrmItemDetNewDlg::UpdateOk()
{
    bool ok = true;
    // isHidden() reflects an explicit hide(), whereas isVisible() would also be false while the
    // dialog itself is not shown yet, as during the call from the constructor.
    if (!gbSourceItem->isHidden() && edSourceItem->text().trimmed().isEmpty())
        ok = false;
    // Without both cost rights a new item takes its costs from a source.
    if ((rgSource->checkedId() == 0 || rgCopyPrice->checkedId() == 1) && !mayCost_)
        ok = false;
    bbnOK->setEnabled(ok);
}

// Normalises the typed source number and checks that it exists and suits the chosen type. Returns
// false after showing the refusal. An empty field passes, because UpdateOk() already keeps OK
// disabled for it.
bool TfrmItemDetNewDlg::CheckSource()
{
    const QString typed = edSourceItem->text().trimmed();
    if (typed.isEmpty())
        return true;
    const QString item = RightJustify(typed.toUpper(), 15);
    // The normalised text is written back because accept() and the pick read the field again, and
    // the source handed on must be the same string that was looked up.
    edSourceItem->setText(item);
    try {
        const QVariant t = dm_.Con().scalar(s("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
        // An invalid result means that no row has this number, which is different from a row whose
        // type is 0.
        if (!t.isValid())
            throw EZarnException(6006, {139});
        const int source = t.toInt();
        const int type = NewItemTypeOfEntry(rgType->checkedId());
        bool fits = false;
        switch (type) {
        case itLabour: fits = IsLabour(source); break;
        case itNonInventory: fits = IsNonInvProduct(source); break;
        case itStockItem: fits = IsStockItem(source); break;
        case itExpenseItem: fits = IsExpenseItem(source); break;
        // A short end may start from a product, a roll or another short end, the same three types
        // that the pick offers.
        case itShortEnd: fits = source == itProduct || source == itRollStock || source == itShortEnd; break;
        // Product, Roll Stock and Sample end up here, since they have no case of their own.
        default: fits = IsInvProduct(source); break;
        }
        if (!fits)
            throw EZarnException(6075, {}, {GetItemTypeName(source)});
        return true;
    } catch (const EZarnException &e) {
        ui::showError(e);
        edSourceItem->setFocus();
        return false;
    }
}

// Picks the way to build from type, source and make. Existing products in multiple go to the
// family dialog, rolls in multiple to the roll dialog and samples to the sample dialog; the rest
// is one item built after a confirmation.
void TfrmItemDetNewDlg::accept()
{
    // Checked again because the text may not fit any more. The test is skipped while the box is
    // hidden, since no source is used then.
    if (!gbSourceItem->isHidden() && !CheckSource())
        return;
    const int type = NewItemTypeOfEntry(rgType->checkedId());
    // Must precede the build: the builders receive no template argument, only dm_, which carries
    // the choice.
    dm_.SetTemplateID(cbTemplate->currentData().toString());
    const bool existing = rgSource->checkedId() == 1, multiple = rgMake->checkedId() == 1;
    const QString source = edSourceItem->text();
    // Stays false when a follow-up dialog is cancelled, the confirmation is refused or the guarded
    // code throws, and the dialog then remains open.
    bool done = false;
    ui::runGuarded([&] {
        if (type == itProduct && existing && multiple)
            done = showFamily(source);
        else if (type == itRollStock && multiple)
            done = showRolls(source);
        else if (type == itSample)
            done = showSamples();
        else if (ui::confirm(5040, FormatZarnMessage(5040, {GetItemTypeName(type)}))) {
            // The last argument is true when Copy Price stands at Yes, whose button id is 0.
            if (existing)
                done = ItemBuilders().NewItemFromExisting(dm_, source, type, rgCopyPrice->checkedId() == 0);
            else {
                ItemBuilders().NewBlankItem(dm_, type);
                done = true;
            }
        }
    });
    if (done)
        QDialog::accept();
}

bool ShowNewItemDialog(QWidget *owner, TDMItemDet &dm)
{
    const QString user = CurrentModuleUser().userName;
    // Entering costs needs both rights, 22 and 23; having only one counts as having none.
    const bool mayCost = CheckRights(user, 22, *dm.Sys().MainCon()) && CheckRights(user, 23, *dm.Sys().MainCon());
    TfrmItemDetNewDlg dlg(dm, mayCost, owner);
    return ui::prompter().runModal(dlg) == QDialog::Accepted;
}

// ---------------------------------------------------------- New Product Family

TfrmItemDetNewFamily::TfrmItemDetNewFamily(TDMItemDet &dm, const QString &source, QWidget *parent)
    : QDialog(parent), dm_(dm), source_(source)
{
    setWindowTitle(s("New Product Family"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    const auto edit = [&](const char *caption, int width, const char *name) {
        auto *e = new QLineEdit(this);
        e->setMaxLength(width);
        e->setObjectName(QLatin1String(name));
        // textEdited is emitted for typing but not for setText(), so writing the capitals back
        // does not call this handler again.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) { e->setText(t.toUpper()); });
        f->addRow(QLatin1String(caption), e);
        return e;
    };
    // The maximum lengths 35, 15 and 15 equal the field widths of the entries built in Add(). A
    // longer value would push the later fields out of place, so both must change together.
    edColour = edit("New Colour :", 35, "edColour");
    edNumber = edit("Number :", 15, "edNumber");
    edItem = edit("Item # :", 15, "edItem");
    v->addLayout(f);
    lbEntries = new QListWidget(this);
    v->addWidget(lbEntries);
    QHBoxLayout *h = buttonRow(v);
    bbnAdd = new QPushButton(LoadZarnResString(2018), this);
    bbnClear = new QPushButton(LoadZarnResString(2019), this);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    for (QPushButton *b : {bbnAdd, bbnClear, bbnOK, bbnCancel})
        h->addWidget(b);
    bbnAdd->setObjectName(s("bbnAdd"));
    bbnOK->setObjectName(s("bbnOK"));
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Add(); }); });
    connect(bbnClear, &QPushButton::clicked, this, [this] {
        if (ui::confirm(8068, LoadZarnResString(8068))) {
            // entries and lbEntries run in parallel, row for row, and must be cleared together.
            entries.clear();
            lbEntries->clear();
        }
    });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    lbEntries->setContextMenuPolicy(Qt::ActionsContextMenu);
    mniDelete = new QAction(s("Delete"), lbEntries);
    mniDelete->setObjectName(s("mniDelete"));
    lbEntries->addAction(mniDelete);
    const auto menuState = [this] { mniDelete->setEnabled(lbEntries->count() > 0); };
    // The Delete action depends on the row count alone. Clearing the list resets the model instead
    // of removing rows, hence the third connection.
    connect(lbEntries->model(), &QAbstractItemModel::rowsInserted, this, menuState);
    connect(lbEntries->model(), &QAbstractItemModel::rowsRemoved, this, menuState);
    connect(lbEntries->model(), &QAbstractItemModel::modelReset, this, menuState);
    menuState();
    connect(mniDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
}

void TfrmItemDetNewFamily::DeleteSelected()
{
    const int row = lbEntries->currentRow();
    // A list can have a current row that is not selected, so both are tested. The row test comes
    // first because there is no current item to ask when the row is -1.
    if (row < 0 || !lbEntries->currentItem()->isSelected() ||
        !ui::confirm(5002, LoadZarnResString(5002, {139})))
        return;
    entries.removeAt(row);
    // takeItem() only detaches the item and passes ownership to the caller, so it must be deleted
    // here. The same row has just left entries, which keeps both lists aligned.
    delete lbEntries->takeItem(row);
}

// Appends one product to the family. Colour and number are required and a blank one simply ends
// the call; the item number is optional. A number already in use is thrown as an exception, which
// the runGuarded around the button's handler receives.
void TfrmItemDetNewFamily::Add()
{
    const QString colour = edColour->text().trimmed(), number = edNumber->text().trimmed();
    if (colour.isEmpty() || number.isEmpty())
        return;
    QString item = edItem->text().trimmed().toUpper();
    if (!item.isEmpty()) {
        item = RightJustify(item, 15);
        // A number counts as taken if it is in the ITEM table or was entered earlier in this
        // dialog, since the earlier entries have not been built yet and the table cannot know
        // them.
        bool taken = dm_.Con().scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), item}}).toInt() > 0;
        for (const QString &e : std::as_const(entries))
            if (RightJustify(e.mid(54, 15).trimmed().toUpper(), 15) == item)
                taken = true;
        if (taken)
            throw EZarnException(6004, {123});
    }
    // Fixed-width record: colour at 0 to 34, number at 37 to 51 and item at 54 to 68, with ", "
    // between them. The mid() and left() calls here and in accept() rely on these offsets: 35 + 2
    // = 37 and 37 + 15 + 2 = 54.
    const QString entry = colour.leftJustified(35, QLatin1Char(' ')) + s(", ") + number.leftJustified(15, QLatin1Char(' ')) +
                          s(", ") + item.leftJustified(15, QLatin1Char(' '));
    // Compares the whole record, so the same colour and number may appear again with a different
    // item number. The fields are left filled for correction.
    if (entries.contains(entry)) {
        ui::showError(EZarnException(6079));
        return;
    }
    entries << entry;
    lbEntries->addItem(colour + s(", ") + entry.mid(37).trimmed());
    edColour->clear();
    edNumber->clear();
    edItem->clear();
    edColour->setFocus();
}

// Cuts the records back into trimmed fields and passes them to MakeFamily() in the order item,
// colour, number, which differs from the order in which they are stored.
void TfrmItemDetNewFamily::accept()
{
    if (entries.isEmpty() || !ui::confirm(8069, FormatZarnMessage(8069, {int(entries.size())})))
        return;
    TNewFamilyInfo info;
    info.SourceItem = source_;
    for (const QString &e : std::as_const(entries))
        info.AddProduct(e.mid(54, 15).trimmed(), e.left(35).trimmed(), e.mid(37, 15).trimmed());
    if (ui::runGuarded([&] { ItemBuilders().MakeFamily(dm_, info); }))
        QDialog::accept();
}

// ------------------------------------------------------ Make Multiple Stock Items

TfrmItemDetNewStock::TfrmItemDetNewStock(TDMItemDet &dm, const QString &source, QWidget *parent)
    : QDialog(parent), dm_(dm), source_(source)
{
    setWindowTitle(s("Make Multiple Stock Items"));
    auto *v = new QVBoxLayout(this);
    auto *details = new QGroupBox(s("Details"), this);
    auto *f = new QFormLayout(details);
    auto *quantity = new QWidget(details);
    auto *ql = new QHBoxLayout(quantity);
    ql->setContentsMargins(0, 0, 0, 0);
    edQuantity = new QLineEdit(s("2"), quantity);
    edQuantity->setObjectName(s("edQuantity"));
    ql->addWidget(edQuantity, 1);
    // The up-down beside the quantity.
    udQuantityUp = new QToolButton(quantity);
    udQuantityDown = new QToolButton(quantity);
    udQuantityUp->setArrowType(Qt::UpArrow);
    udQuantityDown->setArrowType(Qt::DownArrow);
    udQuantityUp->setObjectName(s("udQuantityUp"));
    udQuantityDown->setObjectName(s("udQuantityDown"));
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    for (QToolButton *b : {udQuantityUp, udQuantityDown}) {
        // Holding an arrow down keeps emitting clicked, so the quantity goes on stepping.
        b->setAutoRepeat(true);
        // Without focus of their own, the arrows do not pull it from the edit, so stepping does
        // not fire editingFinished and its check.
        b->setFocusPolicy(Qt::NoFocus);
        arrows->addWidget(b);
    }
    ql->addLayout(arrows);
    f->addRow(s("Quantity :"), quantity);
    cbEntity = new QComboBox(details);
    if (dm.Sys().MultiAcct()) {
        // The combo is filled and shown only with several accounts. Otherwise it stays empty and
        // its current data reads as an empty string in accept().
        fillList(cbEntity, dm.Sys().MainCon(), "SELECT ENTITY, \"DESC\" FROM Entity ORDER BY \"DESC\"");
        f->addRow(s("Entity :"), cbEntity);
    } else {
        cbEntity->hide();
    }
    v->addWidget(details);
    // With stock by location the rolls are made at the locations ticked.
    lbLocations = new QListWidget(this);
    if (dm.Sys().MultiLoc()) {
        auto *gbLocations = new QGroupBox(s("Locations"), this);
        (new QVBoxLayout(gbLocations))->addWidget(lbLocations);
        db::Query q(dm.Sys().MainCon(), s("SELECT ID, FullName FROM ItemLocations ORDER BY ID"));
        q.open();
        for (; !q.eof(); q.next()) {
            auto *entry = new QListWidgetItem(q[s("FullName")].asString().trimmed(), lbLocations);
            // The ID travels with the entry, so accept() can collect the ticked locations without
            // another query.
            entry->setData(Qt::UserRole, q[s("ID")].asInteger());
            entry->setCheckState(Qt::Unchecked);
        }
        v->addWidget(gbLocations);
    } else {
        lbLocations->hide();
    }
    QHBoxLayout *h = buttonRow(v);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    h->addWidget(bbnOK);
    h->addWidget(bbnCancel);
    connect(edQuantity, &QLineEdit::editingFinished, this, [this] { CheckQuantity(); });
    connect(udQuantityUp, &QToolButton::clicked, this, [this] { StepQuantity(1); });
    connect(udQuantityDown, &QToolButton::clicked, this, [this] { StepQuantity(-1); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the result within 2 to 100, the same limits as CheckQuantity(). Stepping up from 100 stays
// at 100, stepping down from 50 gives 49, and text that is not a whole number becomes 2.
void TfrmItemDetNewStock::StepQuantity(int delta)
{
    bool ok = false;
    const int q = edQuantity->text().trimmed().toInt(&ok);
    edQuantity->setText(QString::number(std::clamp(ok ? q + delta : 2, 2, 100)));
}

// Refuses text that is not a whole number, then values below 2 and above 100, each with its own
// message, and puts the focus back on the field. So 1 and 101 are refused, while 2 and 100 pass.
bool TfrmItemDetNewStock::CheckQuantity()
{
    bool ok = false;
    const int q = edQuantity->text().trimmed().toInt(&ok);
    std::optional<EZarnException> refusal;
    if (!ok)
        refusal.emplace(6097);
    else if (q < 2)
        refusal.emplace(6013, QList<int>{}, QVariantList{2});
    else if (q > 100)
        refusal.emplace(6014, QList<int>{}, QVariantList{100});
    if (refusal) {
        ui::showError(*refusal);
        edQuantity->setFocus();
        return false;
    }
    return true;
}

void TfrmItemDetNewStock::accept()
{
    if (!CheckQuantity())
        return;
    // An entity and a location are needed where the shop keeps them.
    bool ticked = false;
    // Without stock by location the list is empty, so this loop and the one that collects the
    // locations do nothing.
    for (int i = 0; i < lbLocations->count(); ++i)
        ticked = ticked || lbLocations->item(i)->checkState() == Qt::Checked;
    // A missing entity or location ends the call without a message, and only where the matching
    // setting is on.
    if ((dm_.Sys().MultiAcct() && cbEntity->currentData().toString().isEmpty()) || (dm_.Sys().MultiLoc() && !ticked))
        return;
    // The conversion cannot fail here, because CheckQuantity() has just accepted the same text.
    const int q = edQuantity->text().trimmed().toInt();
    if (!ui::confirm(8134, FormatZarnMessage(8134, {q})))
        return;
    TNewRollsInfo info;
    info.SourceItem = source_;
    info.Quantity = q;
    info.Entity = cbEntity->currentData().toString();
    for (int i = 0; i < lbLocations->count(); ++i)
        if (lbLocations->item(i)->checkState() == Qt::Checked)
            info.Locations << lbLocations->item(i)->data(Qt::UserRole).toInt();
    if (ui::runGuarded([&] { ItemBuilders().MakeRolls(dm_, info); }))
        QDialog::accept();
}

// ----------------------------------------------------------- Make new Samples

TfrmItemDetNewSamples::TfrmItemDetNewSamples(TDMItemDet &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setWindowTitle(s("Make new Samples"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    grdAvailable = new QTableWidget(0, 2, this);
    grdAvailable->setHorizontalHeaderLabels({LoadZarnResString(3008), LoadZarnResString(3037)});
    grdSelected = new QTableWidget(0, 3, this);
    grdSelected->setHorizontalHeaderLabels({s("Item #"), s("Description"), LoadZarnResString(3067)});
    for (QTableWidget *g : {grdAvailable, grdSelected}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    auto *gbAvailable = new QGroupBox(s("Available Products"), this);
    (new QVBoxLayout(gbAvailable))->addWidget(grdAvailable);
    auto *gbSelected = new QGroupBox(s("Selected Products"), this);
    (new QVBoxLayout(gbSelected))->addWidget(grdSelected);
    auto *gbInformation = new QGroupBox(s("Information"), this);
    auto *inf = new QFormLayout(gbInformation);
    lblVendor = new QLabel(gbInformation);
    lblVendor->setObjectName(s("lblVendor"));
    inf->addRow(s("Vendor :"), lblVendor);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(gbAvailable, 1);
    leftColumn->addWidget(gbInformation);
    top->addLayout(leftColumn);
    top->addWidget(gbSelected);
    v->addLayout(top);
    auto *bottom = new QHBoxLayout;
    auto *gbSelection = new QGroupBox(s("Selection"), this);
    auto *sf = new QFormLayout(gbSelection);
    cbSelClass = new QComboBox(gbSelection);
    cbSelSubClass = new QComboBox(gbSelection);
    edFind = new QLineEdit(gbSelection);
    bbnFind = new QPushButton(LoadZarnResString(2007), gbSelection);
    sf->addRow(s("Class :"), cbSelClass);
    sf->addRow(s("Subclass :"), cbSelSubClass);
    sf->addRow(s("Find :"), edFind);
    sf->addRow(bbnFind);
    auto *gbOptions = new QGroupBox(s("New Sample Options"), this);
    auto *of = new QFormLayout(gbOptions);
    edCopies = new QLineEdit(s("1"), gbOptions);
    cbCategory = new QComboBox(gbOptions);
    cbClass = new QComboBox(gbOptions);
    cbSubClass = new QComboBox(gbOptions);
    of->addRow(s("Copies :"), edCopies);
    of->addRow(s("Category :"), cbCategory);
    of->addRow(s("Class :"), cbClass);
    of->addRow(s("Subclass :"), cbSubClass);
    cbEntity = new QComboBox(gbOptions);
    if (dm.Sys().MultiAcct()) {
        fillList(cbEntity, dm.Sys().MainCon(), "SELECT ENTITY, \"DESC\" FROM Entity ORDER BY \"DESC\"");
        of->addRow(s("Entity :"), cbEntity);
    } else {
        cbEntity->hide();
    }
    bottom->addWidget(gbSelection);
    bottom->addWidget(gbOptions);
    v->addLayout(bottom);
    const db::ConnectionPtr con = dm.Sys().MainCon();
    // Class and subclass are each listed twice: one pair filters the available products, the other
    // is given to the new samples. Filling them before the signals are connected avoids a search
    // for every list that loads.
    fillList(cbSelClass, con, "SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASSDESC");
    fillList(cbClass, con, "SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASSDESC");
    fillList(cbSelSubClass, con, "SELECT SUBCLASS, CLASSDESC FROM SUBCLASS ORDER BY CLASSDESC");
    fillList(cbSubClass, con, "SELECT SUBCLASS, CLASSDESC FROM SUBCLASS ORDER BY CLASSDESC");
    fillList(cbCategory, con, "SELECT CatID, Descript FROM ItemCat ORDER BY Descript");
    QHBoxLayout *h = buttonRow(v);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    h->addWidget(bbnOK);
    h->addWidget(bbnCancel);
    connect(cbSelClass, &QComboBox::currentIndexChanged, this, [this] { Find(); });
    connect(cbSelSubClass, &QComboBox::currentIndexChanged, this, [this] { Find(); });
    connect(bbnFind, &QPushButton::clicked, this, [this] { Find(); });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { Find(); });
    // Column c of the selected grid takes the data stored under UserRole + c, which Find() lays
    // down as item, description and colour. A double-click does not look for the product first, so
    // a product may be selected more than once.
    connect(grdAvailable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const int at = grdSelected->rowCount();
        grdSelected->insertRow(at);
        for (int c = 0; c < 3; ++c)
            grdSelected->setItem(at, c, new QTableWidgetItem(grdAvailable->item(row, 0)->data(Qt::UserRole + c).toString()));
    });
    connect(grdSelected, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { grdSelected->removeRow(row); });
    grdSelected->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *addAll = new QAction(s("Add All Products"), grdSelected);
    auto *removeAll = new QAction(s("Remove All Products"), grdSelected);
    addAll->setObjectName(s("mniAddAll"));
    removeAll->setObjectName(s("mniRemoveAll"));
    grdSelected->addAction(addAll);
    grdSelected->addAction(removeAll);
    connect(addAll, &QAction::triggered, this, [this] {
        // Unlike the double-click, this skips products that are already selected. Both sides
        // compare the item number as read from the database, padding included.
        QSet<QString> chosen;
        for (int r = 0; r < grdSelected->rowCount(); ++r)
            chosen << grdSelected->item(r, 0)->text();
        for (int r = 0; r < grdAvailable->rowCount(); ++r) {
            const QTableWidgetItem *a = grdAvailable->item(r, 0);
            if (chosen.contains(a->data(Qt::UserRole).toString()))
                continue;
            const int at = grdSelected->rowCount();
            grdSelected->insertRow(at);
            for (int c = 0; c < 3; ++c)
                grdSelected->setItem(at, c, new QTableWidgetItem(a->data(Qt::UserRole + c).toString()));
        }
    });
    connect(removeAll, &QAction::triggered, this, [this] { grdSelected->setRowCount(0); });
    mniChangeColour = new QAction(LoadZarnResString(8072), grdSelected);
    mniChangeDesc = new QAction(LoadZarnResString(8074), grdSelected);
    mniChangeColour->setObjectName(s("mniChangeColour"));
    mniChangeDesc->setObjectName(s("mniChangeDesc"));
    grdSelected->addAction(mniChangeColour);
    grdSelected->addAction(mniChangeDesc);
    // The argument is the column of the selected grid to edit: 2 is the colour, 1 the description.
    connect(mniChangeColour, &QAction::triggered, this, [this] { ChangeSelected(2); });
    connect(mniChangeDesc, &QAction::triggered, this, [this] { ChangeSelected(1); });
    const auto menuState = [this] { UpdateMenu(); };
    // The signal belongs to the application, which outlives the dialog; passing this as context
    // ends the connection when the dialog is destroyed.
    connect(qApp, &QApplication::focusChanged, this, menuState);
    connect(grdSelected->model(), &QAbstractItemModel::rowsInserted, this, menuState);
    connect(grdSelected->model(), &QAbstractItemModel::rowsRemoved, this, menuState);
    UpdateMenu();
    connect(grdAvailable, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is -1 when no cell is current. The item can also be null for a moment, between
        // insertRow() and setItem() in Find().
        const QTableWidgetItem *a = row >= 0 ? grdAvailable->item(row, 0) : nullptr;
        lblVendor->setText(a ? a->data(Qt::UserRole + 3).toString().trimmed() : QString());
    });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both filters still stand on their blank entry, so this first call leaves the available grid
    // empty until a class and a subclass are chosen.
    Find();
}

// The change actions work on the current row of the selected grid, so they are enabled only while
// that grid has the focus and holds rows.
void TfrmItemDetNewSamples::UpdateMenu()
{
    const bool on = grdSelected->hasFocus() && grdSelected->rowCount() > 0;
    mniChangeColour->setEnabled(on);
    mniChangeDesc->setEnabled(on);
}

// Edits the text of one cell in the selected grid. The product itself is not touched: the changed
// text only reaches the builder through AddSource() in accept().
void TfrmItemDetNewSamples::ChangeSelected(int column)
{
    const int row = grdSelected->currentRow();
    if (row < 0 || !grdSelected->item(row, column))
        return;
    const bool colour = column == 2;
    const std::optional<QString> typed =
        ui::prompter().inputText(colour ? 8072 : 8074, LoadZarnResString(colour ? 8072 : 8074),
                                 LoadZarnResString(colour ? 8073 : 8075), grdSelected->item(row, column)->text());
    // No value means that the prompt was cancelled, whereas an empty string is an answer and is
    // stored.
    if (!typed)
        return;
    QString value = *typed;
    if (colour) {
        // A numbered colour lines up with the others; a named one is kept in capitals.
        bool number = false;
        (void)value.trimmed().toLongLong(&number);
        // "42" counts as a number and is aligned to 15, while "red" becomes "RED". Digits too long
        // for a 64-bit integer fail the conversion and take the second path, which leaves them as
        // typed.
        value = number ? RightJustify(value.trimmed(), 15) : value.toUpper();
    }
    grdSelected->item(row, column)->setText(value);
}

// Reloads the available products from the current filters. The grid is emptied first, so with
// class or subclass missing it stays empty instead of showing the previous result.
void TfrmItemDetNewSamples::Find()
{
    grdAvailable->setRowCount(0);
    const QString cls = cbSelClass->currentData().toString(), sub = cbSelSubClass->currentData().toString();
    if (cls.isEmpty() || sub.isEmpty())
        return;
    // The inner join leaves out items without a matching vendor. Sorted is the description in
    // capitals, so the order does not depend on case.
    QStringList sql{s("SELECT i.Item, i.[Desc], i.SortColour, v.Company, UPPER(i.[Desc]) Sorted"),
                    s("FROM Item i INNER JOIN Vend v ON i.Vendor = v.ID"), s("WHERE i.Type = 0"),
                    s("AND i.Discontd = FALSE"), s("AND i.Class = :C"), s("AND i.Subclass = :S")};
    db::Params p{{s("C"), cls}, {s("S"), sub}};
    const QString find = edFind->text().trimmed().toUpper();
    if (!find.isEmpty()) {
        // The condition and its parameter are added together, so the statement never names :F
        // without a value. The search text is in capitals to match the UPPER() around the column.
        sql << s("AND UPPER(i.[Desc]) LIKE :F");
        p.insert(s("F"), db::LikePattern::Contains(find));
    }
    sql << s("ORDER BY Sorted");
    db::Query q(dm_.Sys().MainCon(), sql.join(QLatin1Char('\n')));
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (; !q.eof(); q.next()) {
        const int at = grdAvailable->rowCount();
        grdAvailable->insertRow(at);
        // The visible text is trimmed, but the roles keep the values as read, because these go
        // into the selected grid and from there to the builder. The fourth, the company, only
        // feeds the vendor label.
        auto *item = new QTableWidgetItem(q[s("Item")].asString().trimmed());
        item->setData(Qt::UserRole, q[s("Item")].asString());
        item->setData(Qt::UserRole + 1, q[s("Desc")].asString());
        item->setData(Qt::UserRole + 2, q[s("SortColour")].asString());
        item->setData(Qt::UserRole + 3, q[s("Company")].asString());
        grdAvailable->setItem(at, 0, item);
        grdAvailable->setItem(at, 1, new QTableWidgetItem(q[s("Desc")].asString().trimmed()));
    }
}

// Checks the copies first, with a message for text that is not a whole number and another for zero
// or less. A missing product, category, class, subclass or required entity just ends the call.
void TfrmItemDetNewSamples::accept()
{
    bool ok = false;
    const int copies = edCopies->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::showError(EZarnException(6012));
        return;
    }
    if (copies <= 0) {
        ui::showError(EZarnException(6013, {}, {0}));
        return;
    }
    if (grdSelected->rowCount() == 0 || cbCategory->currentData().toString().isEmpty() ||
        cbClass->currentData().toString().isEmpty() || cbSubClass->currentData().toString().isEmpty() ||
        (dm_.Sys().MultiAcct() && cbEntity->currentData().toString().isEmpty()))
        return;
    // Copies apply to each selected row: 3 rows with 2 copies ask about 6 samples. A product
    // selected twice counts twice.
    if (!ui::confirm(-1, s("Are you sure that you want to make these %1 Samples?").arg(grdSelected->rowCount() * copies)))
        return;
    TNewSamplesInfo info;
    info.Copies = copies;
    info.Category = cbCategory->currentData().toString();
    info.ItemClass = cbClass->currentData().toString();
    info.SubClass = cbSubClass->currentData().toString();
    if (dm_.Sys().MultiAcct())
        info.Entity = cbEntity->currentData().toString();
    // Each place that adds a selected row fills its three cells, so none of these items is null.
    // The texts include changes made through ChangeSelected().
    for (int r = 0; r < grdSelected->rowCount(); ++r)
        info.AddSource(grdSelected->item(r, 0)->text(), grdSelected->item(r, 1)->text(), grdSelected->item(r, 2)->text());
    if (ui::runGuarded([&] { ItemBuilders().MakeSamples(dm_, info); }))
        QDialog::accept();
}

} // namespace zarn::ad
