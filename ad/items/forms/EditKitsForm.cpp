/*
 * Runs the window in which kits are listed, edited and given their component lines, on three tab
 * pages: 0 the list, 1 the kit's fields, 2 its lines. showPage() is the gate between them: it
 * stores a pending new line and the edited kit before the user may go on, and sends him back when
 * that fails. Leaving the list locks the current kit and loads it; returning releases the lock.
 * Cell edits pass through putLine(), and a line still being typed lives in newLine_ until it can
 * be stored. The buttons are worked out afresh by updateButtons() after each change of state.
 */
#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "KitFormParts.h"
#include "KitLineParts.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/ad/NewItemNo.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QLineEdit>
#include <QComboBox>
#include <QTabWidget>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zarn::ad {

using forms::button;
using forms::findGroup;
using forms::openList;
using forms::t;
using forms::wireFind;
using namespace kitparts;

namespace {

// The item check keeps a reference to the connection, so the connection must outlive whatever
// holds these rules.
TfrmEditItemLine::Rules kitLineRules(db::Connection &con)
{
    TfrmEditItemLine::Rules rules;
    rules.checkItem = [&con](const QString &item) { return CheckKitLineItem(con, item); };
    rules.qty = [](const QString &text) { return KitQtyAsTyped(text); };
    rules.pickTypes = TItemTypes{itLabour, itNonInventory, itStockItem};
    return rules;
}

// Reads the row the query stands on. The kit number is not among the selected columns, so the
// caller hands it in; without it the line could not be stored under its kit.
TKitLine kitLineAt(db::Query &lines, const QString &kitNo)
{
    TKitLine line;
    line.id = lines.fieldByName(L("ID")).value().toLongLong();
    line.kitNo = kitNo;
    readItemLine(line, lines, "ITEM");
    return line;
}

} // namespace

// ================================================================ kits

TfrmEditKits::TfrmEditKits(TdmSys &sys, QWidget *parent) : QWidget(parent), sys_(sys)
{
    setObjectName(L("TfrmEditKits"));
    // The window frees itself once a close is accepted; when closeEvent() refuses, it stays open
    // with its entries.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Edit Kits"));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsList = addPage(pages, "tsList", L("&List"));
    tsEdit = addPage(pages, "tsEdit", L("&Edit"));
    tsDetails = addPage(pages, "tsDetails", L("&Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsList);
    list_ = std::make_unique<db::Query>(sys.MainCon());
    grid = namedGrid(list_.get(), t(512), tsList, "grdList");
    lv->addWidget(grid);
    // Default choice 1 is the second entry, so both index tests in RefreshList() give false at
    // first and the list does not start by kit number.
    lv->addWidget(findGroup(tsList, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, {t(3008), t(3085)}, 1));
    wireFind(this, edFind, bbnFind, cbFindBy, cbOrderBy, ckbDesc, [this] { RefreshList(); });
    openOnDoubleClick(grid, pages);

    auto *ef = new QFormLayout(tsEdit);
    const auto edit = [this](const char *name, int width) {
        auto *e = new QLineEdit(tsEdit);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(width);
        // textEdited comes from typing and not from setText(), so filling the boxes in code does
        // not mark the kit as changed. Code that changes a box on the user's behalf must set
        // dirty_ itself.
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!loading_)
                dirty_ = true;
            updateButtons();
        });
        return e;
    };
    edItem = edit("edItem", 15);
    edDesc = edit("edDesc", 35);
    edVendor = edit("edVendor", 6);
    edUPC = edit("edUPC", 13);
    edUOFMSales = edit("edUOFMSales", 6);
    edFamily = edit("edFamily", 35);
    edColour = edit("edColour", 35);
    // Family, colour and UPC are typed in upper case; family and UPC take
    // only the characters their codes are made of.
    const auto upperCase = [this](QLineEdit *e) {
        // setText() puts the cursor at the end, so its place is restored; otherwise a letter typed
        // in the middle of "ABC" would throw the cursor behind the C. The call does not emit
        // textEdited, so this does not run again for its own change.
        connect(e, &QLineEdit::textEdited, this, [e](const QString &text) {
            if (text != text.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(text.toUpper());
                e->setCursorPosition(at);
            }
        });
    };
    upperCase(edFamily);
    upperCase(edColour);
    upperCase(edUPC);
    // Lower case must pass the validator, because it judges the text before the handler above
    // turns it into capitals. A pattern of capitals alone would swallow such keystrokes.
    edFamily->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[ ().0-9A-Za-z]*")), edFamily));
    edUPC->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[.0-9A-Za-z]*")), edUPC));
    lbVendorName = new QLabel(tsEdit);
    lbVendorName->setObjectName(L("lbVendorName"));
    ckbDiscontd = new QCheckBox(tsEdit);
    ckbDiscontd->setObjectName(L("ckbDiscontd"));
    ef->addRow(L("Kit Number :"), edItem);
    ef->addRow(L("Description :"), edDesc);
    auto *vendorRow = new QHBoxLayout;
    vendorRow->addWidget(edVendor);
    vendorRow->addWidget(lbVendorName, 1);
    ef->addRow(L("Vendor :"), vendorRow);
    ef->addRow(L("UPC :"), edUPC);
    ef->addRow(L("Unit Of Sales :"), edUOFMSales);
    ef->addRow(L("Discontinued :"), ckbDiscontd);
    auto *grouping = new QGroupBox(L("Grouping"), tsEdit);
    auto *gf = new QFormLayout(grouping);
    const auto choice = [this, grouping](const char *name) {
        auto *cb = new QComboBox(grouping);
        cb->setObjectName(QLatin1String(name));
        // activated is emitted for the user's choice, not when the index is set in code, so
        // loading a kit does not count as an edit.
        connect(cb, &QComboBox::activated, this, [this] {
            if (!loading_)
                dirty_ = true;
            updateButtons();
        });
        return cb;
    };
    cbCategory = choice("cbCategory");
    cbClass = choice("cbClass");
    cbSubClass = choice("cbSubClass");
    // The code column comes first and the text second; fields() reads the code back through
    // currentData().
    fillChoice(cbCategory, sys.MainCon(), L("SELECT CatID, Descript FROM ItemCat ORDER BY Descript"));
    fillChoice(cbClass, sys.MainCon(), L("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASSDESC"));
    fillChoice(cbSubClass, sys.MainCon(), L("SELECT SUBCLASS, CLASSDESC FROM SUBCLASS ORDER BY CLASSDESC"));
    gf->addRow(L("Category :"), cbCategory);
    gf->addRow(L("Class :"), cbClass);
    gf->addRow(L("Subclass :"), cbSubClass);
    gf->addRow(L("Family :"), edFamily);
    gf->addRow(L("Colour :"), edColour);
    ef->addRow(grouping);

    auto *dv = new QVBoxLayout(tsDetails);
    auto *gbLines = new QGroupBox(L("Item in Kit"), tsDetails);
    auto *gl = new QVBoxLayout(gbLines);
    // This query stays closed until the Details page is first shown, which is why updateButtons()
    // asks isActive() before it looks at the rows.
    lines_ = std::make_unique<db::Query>(sys.MainCon());
    gridLines = namedGrid(lines_.get(), gbLines->title(), gbLines, "grdLines");
    gl->addWidget(gridLines);
    dv->addWidget(gbLines);
    // A double click on "I" or "Q" turns the mark over; on the item it acts
    // as Pick List.
    wireLineClicks(gridLines, this, [this](int column) { return ToggleLineFlag(column); });
    // Enter goes item, quantity, "I", "Q"; from "Q" or any other column a
    // new line is next.
    linesEditor_ = itemLinesEditor<TKitLine>(
        *gridLines, "ITEM",
        {{L("ITEM"), L("Qty")}, {L("Qty"), L("PickItem")}, {L("PickItem"), L("PickQty")}, {L("PickQty"), {}},
         {L("TYPE"), {}}, {L("Descript"), {}}, {L("UOFMSALES"), {}}},
        [this] { return kitLineAt(*lines_, kit_); }, [this] { return kitLineRules(*sys_.MainCon()); },
        [this](TKitLine l) { putLine(l); });
    typeNewRows(linesEditor_, newLine_, *lines_, "ID", [this] { Add(); }, [this] { RefreshLines(); });
    // After the editor's, so that this window's keys of the grid come first.
    gridLines->installEventFilter(this);

    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnHelp = helpButton(this);
    bbnDelete = button(2004, this, "bbnDelete");
    bbnRenumber = button(2150, this, "bbnRenumber");
    bbnOptions = new QPushButton(L("Add Options"), this);
    bbnOptions->setObjectName(L("bbnOptions"));
    auto *editLine = editLineButton(this);
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnAdd, editLine, bbnDelete, bbnRenumber, bbnOptions, bbnHelp}));
    // A click on Pick List must not take the focus: its handler tells the vendor box from the line
    // grid by edVendor->hasFocus().
    bbnPick->setFocusPolicy(Qt::NoFocus);
    // OK has no saving of its own; close() leads to closeEvent(), which stores the kit and the
    // pending line or keeps the window open.
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    onClick(bbnAdd, this, [this] { Add(); });
    onClick(editLine, this, [this] { EditLine(); });
    onClick(bbnDelete, this, [this] { Delete(); });
    connect(bbnRenumber, &QPushButton::clicked, this, [this] { Renumber(); });
    onClick(bbnOptions, this, [this] { AddOptions(); });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        // Pick List serves the vendor box and the item cell of the lines.
        if (!edVendor->hasFocus()) {
            linesEditor_->pickCurrent();
            return;
        }
        ui::runGuarded([this] {
            QString picked = typed(edVendor->text(), 6);
            if (picklists::CallVendorPick(sys_.MainCon(), picked, picklists::TVendorWhat::vwAll)) {
                edVendor->setText(picked.trimmed());
                // setText() emits no textEdited, so the picked vendor has to be marked as an edit
                // here or it would not be saved.
                dirty_ = true;
                edVendor->setFocus();
            }
        });
    });
    connect(ckbDiscontd, &QCheckBox::clicked, this, [this] { DiscontinuedClicked(); });
    connect(edVendor, &QLineEdit::editingFinished, this, [this] {
        ui::runGuarded([this] {
            const QString v = typed(edVendor->text(), 6);
            // The old name goes first, so a refused vendor does not leave another vendor's name
            // beside the box.
            lbVendorName->clear();
            try {
                CheckKitVendor(*sys_.MainCon(), v);
            } catch (...) {
                // The box is emptied before the exception travels on to runGuarded(), so the
                // refused code is already gone when the error is dealt with.
                edVendor->clear();
                throw;
            }
            lbVendorName->setText(
                sys_.MainCon()->scalar(L("SELECT COMPANY FROM VEND WHERE ID = :V"), {{L("V"), v}}).toString());
        });
    });
    // The number is typed for a new kit alone; a stored kit changes its number through Renumber().
    // A refused number is cleared, an accepted one is shown trimmed.
    connect(edItem, &QLineEdit::editingFinished, this, [this] {
        if (!inserting_)
            return;
        const QString n = typed(edItem->text(), 15);
        if (!ui::runGuarded([&] { CheckNewKitNumber(*sys_.MainCon(), n); }))
            edItem->clear();
        else
            edItem->setText(n.trimmed());
    });
    edVendor->installEventFilter(this);
    // Connected only now because adding the first tab already emits currentChanged, and showPage()
    // needs the queries, boxes and buttons built above. RefreshList() follows for the same reason:
    // it ends in updateButtons(), which touches nearly all of them.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    RefreshList();
    edFind->setFocus();
    resize(640, 440);
}

TfrmEditKits::~TfrmEditKits() = default;

bool TfrmEditKits::eventFilter(QObject *watched, QEvent *event)
{
    // Pick List depends on where the focus is, so the buttons are worked out again when it moves.
    // The event itself is passed on and not swallowed.
    if ((watched == edVendor || watched == gridLines) && focusMoves(event)) {
        const bool r = QWidget::eventFilter(watched, event);
        updateButtons();
        return r;
    }
    // A double click on the vendor box opens the vendor pick, as Pick does.
    if (watched == edVendor && event->type() == QEvent::MouseButtonDblClick && edVendor->isEnabled()) {
        // Emitting the signal runs the handler even while the button is disabled; click() would do
        // nothing then.
        emit bbnPick->clicked();
        return true;
    }
    if (watched == gridLines && spaceOnFlag(event, *gridLines)) {
        ui::runGuarded([this] { ToggleLineFlag(gridLines->currentIndex().column()); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The double click and the space key both come here, so a turned mark takes the same way through
// putLine() as a typed cell.
bool TfrmEditKits::ToggleLineFlag(int column)
{
    return toggleLineFlag<TKitLine>(
        *gridLines, *lines_, column, [this] { return kitLineAt(*lines_, kit_); }, [this](TKitLine l) { putLine(l); });
}

void TfrmEditKits::putLine(TKitLine line)
{
    // The new row waits until the cells the rules require are filled.
    const bool whole = (!line.item.trimmed().isEmpty() || line.pickItem) && (!line.qty.isNull() || line.pickQty) &&
                       !line.descript.trimmed().isEmpty();
    // A line with no item but "I" set, no quantity but "Q" set and the description "Frame" is
    // whole. Take "Q" away and it is not, as the quantity is then missing.
    putGridLine<TKitLine>(
        *sys_.MainCon(), *gridLines, *lines_, line, &TKitLine::id, newLine_, whole, "KITS", "ID",
        [](db::Connection &c, TKitLine &l) { StoreKitLine(c, l); }, [this] { RefreshLines(); });
    updateButtons();
}

// Stores the pending new line before the page is left or the window closes; false keeps the user
// where he is. Without a pending line the flag passed on is false.
bool TfrmEditKits::postNewLine()
{
    // A row counts as typed once it differs from what Add() put there. Quantity 1 and nothing else
    // is untouched; quantity 2, an emptied quantity or a set mark makes it typed. The local flag
    // hides the function typed() inside this method.
    const bool typed = newLine_ && (!newLine_->item.trimmed().isEmpty() || !newLine_->descript.trimmed().isEmpty() ||
                                    newLine_->pickItem || newLine_->pickQty || newLine_->qty.isNull() ||
                                    newLine_->qty.toDouble() != 1.0);
    return postNewRow<TKitLine>(*sys_.MainCon(), newLine_, typed,
                                [](db::Connection &c, TKitLine &l) { StoreKitLine(c, l); });
}

void TfrmEditKits::RefreshList()
{
    openList(*list_, KitListQuery(cbFindBy->currentIndex() == 0, edFind->text(), cbOrderBy->currentIndex() == 0,
                                  ckbDesc->isChecked()));
    hideFields(*list_, {"SORTFLD"});
    label(*list_, "ITEM", t(3008));
    label(*list_, "DESC", t(3037));
    grid->bind(list_.get());
    // Reopening the query loses the current row, so the kit last worked on is looked up again.
    // kit_ is empty before the first kit is opened and after a deletion.
    if (!kit_.isEmpty())
        list_->locate(L("ITEM"), {kit_});
    updateButtons();
}

void TfrmEditKits::RefreshLines()
{
    lines_->close();
    lines_->clearParams();
    // The left join keeps lines whose item is chosen later: they have no matching ITEM row and
    // show an empty type and unit. An inner join would drop them from the grid.
    openItemLines(*lines_,
                  L("SELECT K.ID, K.ITEM, I.TYPE, K.Descript, I.UOFMSALES, K.Qty, K.PickItem, K.PickQty, 0 AS NEWROW "
                    "FROM KITS K LEFT JOIN ITEM I ON I.ITEM = K.ITEM WHERE K.KITNO = :K"),
                  newLine_, QString(), L("ID"));
    lines_->setParam(L("K"), kit_);
    lines_->open();
    hideFields(*lines_, {"ID", "NEWROW"});
    showItemLines(*gridLines, *lines_, "ITEM", t(3037));
    followCell(*gridLines, this, rowMoved_, columnMoved_, [this] { updateButtons(); });
    updateButtons();
}

// Fills the Edit page from the stored kit and makes it the current one. An empty number gives a
// blank kit, as needed by Add() and by cancelling a new kit. A pending line is dropped, since it
// belonged to the kit shown before.
void TfrmEditKits::loadKit(const QString &item)
{
    loading_ = true;
    const TKit k = item.isEmpty() ? TKit{} : ReadKit(*sys_.MainCon(), item);
    kit_ = k.item;
    newLine_.reset();
    edItem->setText(k.item.trimmed());
    edDesc->setText(k.desc.trimmed());
    edVendor->setText(k.vendor.trimmed());
    // The company is looked up only when the kit has a vendor; otherwise the label is simply
    // emptied.
    lbVendorName->setText(k.vendor.isEmpty() ? QString()
                                             : sys_.MainCon()
                                                   ->scalar(L("SELECT COMPANY FROM VEND WHERE ID = :V"), {{L("V"), k.vendor}})
                                                   .toString());
    edUPC->setText(k.upc.trimmed());
    edUOFMSales->setText(k.uofmSales.trimmed());
    ckbDiscontd->setChecked(k.discontinued);
    choose(cbCategory, k.category);
    choose(cbClass, k.cls);
    choose(cbSubClass, k.subClass);
    edFamily->setText(k.family.trimmed());
    edColour->setText(k.colour.trimmed());
    // Cleared after the boxes are filled, so the kit starts as unchanged and an earlier answer
    // about its components does not carry over.
    dirty_ = false;
    passDiscontinued_ = false;
    loading_ = false;
    updateButtons();
}

TKit TfrmEditKits::fields() const
{
    TKit k;
    // For a stored kit the key comes from kit_, because the box shows it trimmed and is not the
    // place to change it.
    k.item = inserting_ ? typed(edItem->text(), 15) : kit_;
    k.desc = edDesc->text().trimmed();
    k.vendor = typed(edVendor->text(), 6);
    // Capitals are made again here because text set by loadKit() does not pass the handler that
    // does so while typing; a UPC stored as "ab1" is saved as "AB1".
    k.upc = edUPC->text().trimmed().toUpper();
    k.uofmSales = edUOFMSales->text().trimmed();
    k.discontinued = ckbDiscontd->isChecked();
    k.category = cbCategory->currentData().toString();
    k.cls = cbClass->currentData().toString();
    k.subClass = cbSubClass->currentData().toString();
    k.family = edFamily->text().trimmed().toUpper();
    k.colour = edColour->text().trimmed().toUpper();
    return k;
}

// Saves the kit if there is something to save. True means the caller may go on, which includes the
// case of nothing to do; false means the store failed and the user must stay on the kit.
bool TfrmEditKits::PostKit()
{
    if (!editingKit())
        return true;
    return ui::runGuarded([this] {
        TKit k = fields();
        // If this throws, the flags below keep their values, so the kit still counts as edited and
        // a later try stores it again.
        StoreKit(sys_, k, inserting_, passDiscontinued_);
        // Remembered before the flags are cleared: a new kit can be locked only now that its row
        // exists, while a stored one was locked when it was opened.
        const bool wasNew = inserting_;
        inserting_ = dirty_ = passDiscontinued_ = false;
        kit_ = k.item;
        edItem->setText(kit_.trimmed());
        if (wasNew)
            kitLock_ = std::make_unique<TRowLock>(*sys_.MainCon(), L("ITEM"), L("ITEM"), kit_);
        updateButtons();
    });
}

// For page changes made by the code itself, such as sending the user back after a failed save. The
// buttons are set here because those paths return before showPage() reaches its own update.
void TfrmEditKits::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

// Runs after the tab has changed, so refusing means going back. For a new kit, moving from Edit to
// Details skips the locking step as inserting_ is set, stores the kit, which also locks it, and
// then opens its lines.
void TfrmEditKits::showPage(int page)
{
    if (page != 2 && !postNewLine()) {
        setPage(2);
        return;
    }
    if (page == 0) {
        if (!PostKit()) {
            setPage(1);
            return;
        }
        // Released on the way to the list, after the kit is stored, so that the next kit opened
        // gets a lock of its own.
        kitLock_.reset();
        RefreshList();
        edFind->setFocus();
        return;
    }
    // A held lock or a kit being made means a kit is already open; moving between Edit and Details
    // must not load it again.
    if (!kitLock_ && !inserting_) {
        // Leaving the list opens the kit of its current row, held.
        if (list_->isEmpty()) {
            setPage(0);
            return;
        }
        const QString item = list_->fieldByName(L("ITEM")).value().toString();
        if (!ui::runGuarded([&] {
                // Locked before it is read, so the values shown are those of a row already held.
                kitLock_ = std::make_unique<TRowLock>(*sys_.MainCon(), L("ITEM"), L("ITEM"), item);
                loadKit(item);
            })) {
            // loadKit() may fail after the lock was taken. A lock left here would make the next
            // page change believe a kit is open.
            kitLock_.reset();
            setPage(0);
            return;
        }
    }
    if (page == 2) {
        // Lines refer to the kit by its number, so a new kit has to be stored before its lines can
        // be shown or added.
        if (!PostKit()) {
            setPage(1);
            return;
        }
        RefreshLines();
    } else {
        cbClass->setFocus();
    }
    updateButtons();
}

void TfrmEditKits::updateButtons()
{
    const int page = pages->currentIndex();
    const bool linesAny = lines_->isActive() && !lines_->isEmpty();
    bbnAdd->setEnabled(page != 1);
    bbnDelete->setEnabled(page == 1 || (page == 2 && linesAny));
    // On the Edit page the one button serves two ends, and its caption must follow the same test
    // as Delete(): cancel while the kit is being edited, delete otherwise.
    bbnDelete->setText(page == 1 && editingKit() ? t(2005) : t(2004));
    bbnRenumber->setEnabled(page == 1 && !inserting_);
    // Options belong to a stored line, so the row still being typed is excluded even when its "I"
    // is set. The row tests come first, as the field is read only when there is a row.
    bbnOptions->setEnabled(page == 2 && linesAny && lines_->fieldByName(L("PickItem")).value().toBool() &&
                           !onNewRow(*lines_, "ID"));
    // The edit button has no member of its own and is found by its object name.
    if (auto *edit = findChild<QPushButton *>(L("bbnEditLine")))
        edit->setEnabled(page == 2 && linesAny);
    edItem->setEnabled(inserting_);
    bbnPick->setEnabled(edVendor->hasFocus() || (page == 2 && linesAny && workingInColumn(*gridLines, "ITEM")));
}

void TfrmEditKits::Add()
{
    if (pages->currentIndex() == 0) {
        kitLock_.reset();
        loadKit(QString());
        // Set before setPage(), whose button update enables the number box from it; a disabled box
        // could not take the focus.
        inserting_ = true;
        setPage(1);
        edItem->setEnabled(true);
        edItem->setFocus();
        updateButtons();
        return;
    }
    if (pages->currentIndex() != 2 || kit_.isEmpty())
        return;
    // A new kit line starts with quantity 1.
    TKitLine fresh;
    fresh.kitNo = kit_;
    // postNewLine() compares with this same value to recognise an untouched row, so the two must
    // change together.
    fresh.qty = 1.0;
    openNewRow(newLine_, fresh, *linesEditor_, L("ITEM"), [this] { RefreshLines(); });
    updateButtons();
}

void TfrmEditKits::EditLine()
{
    // The row still being typed is filled in its cells; it has no stored record to open in the
    // line window.
    if (pages->currentIndex() != 2 || lines_->isEmpty() || onNewRow(*lines_, "ID"))
        return;
    TKitLine line;
    line.kitNo = kit_;
    if (editItemGridLine<TKitLine>(
            *sys_.MainCon(), line, &TKitLine::id, *lines_, "KITS", "ID", t(387), kitLineRules(*sys_.MainCon()), "ITEM",
            [](db::Connection &c, TKitLine &l) { StoreKitLine(c, l); }, [this] { RefreshLines(); }))
        updateButtons();
}

// Does what the button says at the time: cancels the edit or deletes the kit on the Edit page,
// deletes a line on Details. On the list it does nothing.
void TfrmEditKits::Delete()
{
    db::Connection &con = *sys_.MainCon();
    const int page = pages->currentIndex();
    if (page == 1 && editingKit()) {
        // Cancel: the kit as stored, or no kit at all for a new one.
        const bool wasNew = inserting_;
        // Cleared before loadKit(), which updates the buttons from this flag.
        inserting_ = false;
        loadKit(wasNew ? QString() : kit_);
        if (wasNew) {
            kitLock_.reset();
            setPage(0);
            RefreshList();
        }
        updateButtons();
        return;
    }
    if (page == 1) {
        if (!ui::confirm(5002, LoadZarnResString(5002, {387})))
            return;
        DeleteKit(con, kit_);
        kitLock_.reset();
        // Emptied so that RefreshList() does not look for the deleted kit.
        kit_.clear();
        setPage(0);
        RefreshList();
        return;
    }
    if (page == 2)
        deleteGridLine<qint64>(
            con, newLine_, *lines_, "KITS", "ID", 139, [](db::Connection &c, qint64 id) { DeleteKitLine(c, id); },
            [this] { RefreshLines(); });
}

// Remembers whether the components shall follow the kit's mark. Each click asks again and the last
// answer counts: yes to the first question and no to the second leaves the components alone.
void TfrmEditKits::DiscontinuedClicked()
{
    if (loading_)
        return;
    dirty_ = true;
    // The components follow only when the kit is saved, in its unit of work;
    // a cancel leaves them as they are.
    const int question = ckbDiscontd->isChecked() ? 8136 : 8137;
    passDiscontinued_ = ui::confirm(question, LoadZarnResString(question));
    updateButtons();
}

// Gives the kit a new number, asking until one is accepted, the user gives up or another kind of
// error ends it.
void TfrmEditKits::Renumber()
{
    if (!ui::confirm(8458, LoadZarnResString(8458)))
        return;
    // Edits are stored first, because the fields are read anew from the database after the change
    // and would otherwise be lost.
    if (!PostKit())
        return;
    for (;;) {
        QString answer;
        if (!AskNewItemNo(itKit, answer, kit_))
            return;
        const QString to = typed(answer, 15);
        try {
            RenumberKit(*sys_.MainCon(), kit_, to);
        } catch (const EZarnException &e) {
            // These two errors lead back to the question for another number. Others are shown
            // inside message 6533 and end the attempt.
            if (e.number() == 6532 || e.number() == 6004) {
                ui::showError(e);
                continue;
            }
            ui::showError(EZarnException(6533, {}, {e.message()}));
            return;
        } catch (const std::exception &e) {
            ui::showError(EZarnException(6533, {}, {QString::fromUtf8(e.what())}));
            return;
        }
        kit_ = to;
        // Both the fields and the lines are read again, as everything on display was fetched under
        // the old number.
        loadKit(kit_);
        RefreshLines();
        return;
    }
}

void TfrmEditKits::AddOptions()
{
    if (lines_->isEmpty() || !lines_->fieldByName(L("PickItem")).value().toBool() || onNewRow(*lines_, "ID"))
        return;
    // The options hang on the line's ID, which a row not yet stored does not have; hence the test
    // above.
    ShowKitOptions(lines_->fieldByName(L("ID")).value().toLongLong());
}

void TfrmEditKits::closeEvent(QCloseEvent *event)
{
    // The kit is stored before its line, and a failure there leaves the line untried. The base
    // class sees the event only when closeSaved() agrees.
    if (closeSaved(event, PostKit() && postNewLine(), kitLock_))
        QWidget::closeEvent(event);
}

// Without both the main window and the system data module there is nowhere to show the window and
// no connection to give it, so nothing happens.
void OpenKits()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    TdmSys *dm = dmSys();
    if (!main || !dm)
        return;
    main->trackWindow(L("EditKits"), inFront(main->ShowChildCentred(new TfrmEditKits(*dm))));
}

} // namespace zarn::ad
