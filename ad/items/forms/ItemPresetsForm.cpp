/*
 * Runs the window where item presets are searched, described and filled with detail lines. The
 * list page shows the presets matching the find box; going to the details page takes the listed
 * one, holds its row and loads its lines. Description edits are stored by PostPreset and grid
 * edits by putLine, while a line still being typed waits in newLine_. The methods share preset_,
 * the current id with 0 for none, the marks dirty_ and inserting_, and presetLock_. Lines carry
 * the preset's id, so page changes, Add and closing all call PostPreset before they go on to a
 * line.
 */
#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "KitFormParts.h"
#include "KitLineParts.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using forms::button;
using forms::openList;
using forms::t;
using namespace kitparts;

namespace {

// The lambda keeps a reference to the connection, so the rules must not outlive it. Grid editing,
// the edit dialog and picking all build their rules here and so accept the same input.
TfrmEditItemLine::Rules presetLineRules(db::Connection &con)
{
    TfrmEditItemLine::Rules rules;
    rules.checkItem = [&con](const QString &item) { return CheckPresetLineItem(con, item); };
    rules.qty = [](const QString &text) { return PresetQtyAsTyped(text); };
    rules.pickTypes = TItemTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit};
    return rules;
}

// Reads the row the query stands on, which must be open and not empty. The preset's id comes from
// the caller because the SELECT in RefreshLines does not return it.
TPresetLine presetLineAt(db::Query &lines, qint64 presetId)
{
    TPresetLine line;
    line.presetId = presetId;
    line.lineId = lines.fieldByName(L("LineID")).value().toLongLong();
    readItemLine(line, lines, "Item");
    return line;
}

} // namespace

// ================================================================ item presets

TfrmItemPresets::TfrmItemPresets(TdmSys &sys, QWidget *parent) : QWidget(parent), sys_(sys)
{
    setObjectName(L("TfrmItemPresets"));
    // Qt deletes the window once a close is accepted, so it must be created on the heap. A close
    // refused in closeEvent leaves it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("Item Presets"));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsList = addPage(pages, "tsList", L("List"));
    tsDetails = addPage(pages, "tsDetails", L("Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsList);
    auto *gbAvailable = new QGroupBox(L("Available Presets"), tsList);
    auto *al = new QVBoxLayout(gbAvailable);
    list_ = std::make_unique<db::Query>(sys.MainCon());
    grid = namedGrid(list_.get(), gbAvailable->title(), gbAvailable, "grdList");
    al->addWidget(grid);
    lv->addWidget(gbAvailable);
    lv->addWidget(descriptionFind(tsList, this, edFind, bbnFind, ckbDesc, t(3007), [this] { RefreshList(); }));
    openOnDoubleClick(grid, pages);

    auto *dv = new QVBoxLayout(tsDetails);
    edDescription = descriptionGroup(dv, tsDetails, L("Details"), L("Description :"), 35);
    auto *gbLines = new QGroupBox(L("Detail Lines"), tsDetails);
    auto *ll = new QHBoxLayout(gbLines);
    lines_ = std::make_unique<db::Query>(sys.MainCon());
    gridLines = namedGrid(lines_.get(), gbLines->title(), gbLines, "grdLines");
    ll->addWidget(gridLines);
    auto *arrows = new QVBoxLayout;
    const auto arrow = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setMaximumWidth(36);
        return b;
    };
    bbnFirst = arrow("bbnFirst", "|<");
    bbnUp = arrow("bbnUp", "<");
    bbnDown = arrow("bbnDown", ">");
    bbnLast = arrow("bbnLast", ">|");
    for (QPushButton *b : {bbnFirst, bbnUp, bbnDown, bbnLast})
        arrows->addWidget(b);
    arrows->addStretch();
    ll->addLayout(arrows);
    dv->addWidget(gbLines);
    // A double click on "I" or "Q" turns the mark over; on the item it acts
    // as Pick.
    wireLineClicks(gridLines, this, [this](int column) { return ToggleLineFlag(column); });
    // Enter goes from the item to the description and on column by column;
    // from "Q" a new line is next.
    linesEditor_ = itemLinesEditor<TPresetLine>(
        *gridLines, "Item", {{L("Item"), L("Descript")}, {L("PickQty"), {}}},
        [this] { return presetLineAt(*lines_, preset_); }, [this] { return presetLineRules(*sys_.MainCon()); },
        [this](TPresetLine l) { putLine(l); });
    // A row begun from the keyboard goes through Add, so it meets the same PostPreset check as one
    // begun with the button.
    typeNewRows(linesEditor_, newLine_, *lines_, "LineID", [this] { Add(); }, [this] { RefreshLines(); });
    // After the editor's, so that this window's keys of the grid come first.
    gridLines->installEventFilter(this);

    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnAdd = button(2006, this, "bbnAdd");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnOption = new QPushButton(L("Add Option"), this);
    bbnOption->setObjectName(L("bbnOption"));
    bbnHelp = helpButton(this);
    bbnCancel = button(2005, this, "bbnCancel");
    auto *editLine = editLineButton(this);
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnAdd, editLine, bbnDelete, bbnOption, bbnHelp, bbnCancel}));
    // Pick fills the item cell the grid is on.
    wireLinePick(bbnPick, this, *linesEditor_);
    // OK only closes. The storing happens in closeEvent, so closing by the window frame saves in
    // the same way.
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    onClick(bbnAdd, this, [this] { Add(); });
    onClick(editLine, this, [this] { EditLine(); });
    onClick(bbnDelete, this, [this] { Delete(); });
    onClick(bbnCancel, this, [this] { Cancel(); });
    onClick(bbnOption, this, [this] { AddOption(); });
    onClick(bbnFirst, this, [this] { Move(TLineMove::First); });
    onClick(bbnUp, this, [this] { Move(TLineMove::Up); });
    onClick(bbnDown, this, [this] { Move(TLineMove::Down); });
    onClick(bbnLast, this, [this] { Move(TLineMove::Last); });
    markEdits(edDescription, this, dirty_, [this] { updateButtons(); });
    // QTabWidget emits currentChanged when its first tab is added. Connected any earlier, showPage
    // could run before the widgets and queries it uses exist.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    // Must follow the creation of all buttons, since it ends in updateButtons, which uses them
    // without a null test.
    RefreshList();
    resize(600, 440);
}

TfrmItemPresets::~TfrmItemPresets() = default;

// A row counts as typed once any cell is filled: a flag alone is enough, and so is a quantity of
// 0, since only null is tested there. Item and description holding just spaces do not count. A
// false result stops the page change or the close that asked.
bool TfrmItemPresets::postNewLine()
{
    const bool typed = newLine_ && (!newLine_->item.trimmed().isEmpty() || !newLine_->descript.trimmed().isEmpty() ||
                                    newLine_->pickItem || newLine_->pickQty || !newLine_->qty.isNull());
    return postNewRow<TPresetLine>(*sys_.MainCon(), newLine_, typed,
                                   [](db::Connection &c, TPresetLine &l) { StoreItemPresetLine(c, l); });
}

void TfrmItemPresets::RefreshList()
{
    openList(*list_, ItemPresetListQuery(edFind->text(), ckbDesc->isChecked()));
    // Hidden from the grid but still in the query: PresetID is read by the locate below and by
    // Delete.
    hideFields(*list_, {"PresetID", "SORTFLD"});
    label(*list_, "Descript", t(3007));
    grid->bind(list_.get());
    // Puts the cursor back on the current preset after the query is run again. With 0 there is
    // none to find.
    if (preset_)
        list_->locate(L("PresetID"), {preset_});
    updateButtons();
}

void TfrmItemPresets::RefreshLines()
{
    lines_->close();
    lines_->clearParams();
    // The LEFT JOIN keeps a line whose item is not in ITEM; its TYPE and UOFMSALES are then null.
    // newLine_ is passed along so that the row being typed shows up with the stored ones.
    openItemLines(*lines_,
                  L("SELECT P.LineID, P.Item, I.TYPE, P.Descript, I.UOFMSALES, P.Qty, P.PickItem, P.PickQty, P.ListOrder, "
                    "0 AS NEWROW FROM PresetDetails P LEFT JOIN ITEM I ON I.ITEM = P.Item WHERE P.PresetID = :P"),
                  newLine_, L(", 0"), L("ListOrder"));
    lines_->setParam(L("P"), preset_);
    lines_->open();
    hideFields(*lines_, {"LineID", "ListOrder", "NEWROW"});
    showItemLines(*gridLines, *lines_, "Item", t(3007));
    followCell(*gridLines, this, rowMoved_, columnMoved_, [this] { updateButtons(); });
    updateButtons();
}

// Works out every button afresh from the page, the cursor and the marks, so it can be called after
// any change. On a stored line it also asks MaxListOrder through the connection each time.
void TfrmItemPresets::updateButtons()
{
    const bool details = pages->currentIndex() == 1;
    const bool listAny = list_->isActive() && !list_->isEmpty();
    const bool linesAny = details && lines_->isActive() && !lines_->isEmpty();
    // The row being typed has no order and no options yet.
    const bool stored = linesAny && !onNewRow(*lines_, "LineID");
    // On the details page Add posts the preset first, so a description is required. On the list
    // page it starts a new preset and is always open.
    bbnAdd->setEnabled(!details || !edDescription->text().trimmed().isEmpty());
    bbnDelete->setEnabled(details ? linesAny : listAny);
    bbnCancel->setEnabled(dirty_ || inserting_);
    bbnOption->setEnabled(stored && lines_->fieldByName(L("PickItem")).value().toBool());
    bbnPick->setEnabled(linesAny && workingInColumn(*gridLines, "Item"));
    // The constructor keeps this button only in a local variable, so it is found by object name.
    // If that name changed, the test would skip it silently and the button would stop following
    // the line.
    if (auto *edit = findChild<QPushButton *>(L("bbnEditLine")))
        edit->setEnabled(stored);
    const int order = stored ? lines_->fieldByName(L("ListOrder")).value().toInt() : 0;
    const int top = stored ? MaxListOrder(*sys_.MainCon(), preset_) : 0;
    bbnFirst->setEnabled(stored && order != 1);
    bbnUp->setEnabled(stored && order != 1);
    bbnDown->setEnabled(stored && order != top);
    bbnLast->setEnabled(stored && order != top);
}

// Stores the trimmed description. Callers go on to the lines only when this returns true, because
// a line needs preset_ to name a stored preset.
bool TfrmItemPresets::PostPreset()
{
    return postRecord<qint64>(
        *sys_.MainCon(), dirty_, inserting_, preset_, presetLock_, "Presets", "PresetID",
        [this](qint64 id) { return StoreItemPreset(*sys_.MainCon(), id, edDescription->text().trimmed()); },
        [this] { updateButtons(); });
}

// Changes the tab from code. A plain setCurrentIndex would emit currentChanged and start showPage,
// with its saving and loading, from within itself.
void TfrmItemPresets::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

void TfrmItemPresets::showPage(int page)
{
    showListOrRecord(
        page, [this](int p) { setPage(p); }, presetLock_, inserting_, *list_,
        [this] { return PostPreset() && postNewLine(); }, [this] { RefreshList(); },
        [this] {
            // Has to come before RefreshLines, which binds preset_ as the preset whose lines are
            // read.
            holdListRecord(*sys_.MainCon(), *list_, "Presets", "PresetID", "Descript", presetLock_, preset_, newLine_,
                           edDescription, dirty_);
            RefreshLines();
        });
}

void TfrmItemPresets::Add()
{
    if (pages->currentIndex() == 0) {
        startNewRecord(preset_, presetLock_, inserting_, newLine_, edDescription, [this](int p) { setPage(p); },
                       [this] { RefreshLines(); });
        updateButtons();
        return;
    }
    if (!PostPreset())
        return;
    TPresetLine fresh;
    // Read only after PostPreset, since the id of a new preset can be settled by that store.
    fresh.presetId = preset_;
    openNewRow(newLine_, fresh, *linesEditor_, L("Item"), [this] { RefreshLines(); });
    updateButtons();
}

// Works on stored lines only, as the line is addressed in PresetDetails by its LineID, which the
// row being typed does not have yet.
void TfrmItemPresets::EditLine()
{
    if (pages->currentIndex() != 1 || lines_->isEmpty() || onNewRow(*lines_, "LineID"))
        return;
    TPresetLine line;
    line.presetId = preset_;
    if (editItemGridLine<TPresetLine>(
            *sys_.MainCon(), line, &TPresetLine::lineId, *lines_, "PresetDetails", "LineID", t(508),
            presetLineRules(*sys_.MainCon()), "Item", [](db::Connection &c, TPresetLine &l) { StoreItemPresetLine(c, l); },
            [this] { RefreshLines(); }))
        updateButtons();
}

void TfrmItemPresets::Delete()
{
    db::Connection &con = *sys_.MainCon();
    if (pages->currentIndex() == 0) {
        if (list_->isEmpty())
            return;
        if (ui::showMessage(ui::MessageKind::Confirm, 5002, FormatZarnMessage(5002, {L("Item Preset")}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        const qint64 id = list_->fieldByName(L("PresetID")).value().toLongLong();
        // The lock object lives to the end of this block, so the row stays held through both the
        // delete and the list refresh.
        TRowLock held(con, L("Presets"), L("PresetID"), id);
        DeleteItemPreset(con, id);
        // Cleared first, or RefreshList would look for the preset just deleted.
        preset_ = 0;
        RefreshList();
        return;
    }
    deleteGridLine<qint64>(
        con, newLine_, *lines_, "PresetDetails", "LineID", 263,
        [](db::Connection &c, qint64 id) { DeleteItemPresetLine(c, id); }, [this] { RefreshLines(); });
}

// Gives up the unsaved description. A new preset goes back to the list; for a stored one the text
// is read again from Presets. Lines already stored are not undone.
void TfrmItemPresets::Cancel()
{
    // Copied before the marks are cleared, and they are cleared before setPage because
    // updateButtons reads them.
    const bool wasNew = inserting_;
    inserting_ = dirty_ = false;
    if (wasNew) {
        setPage(0);
        RefreshList();
        return;
    }
    if (preset_)
        edDescription->setText(
            sys_.MainCon()->scalar(L("SELECT Descript FROM Presets WHERE PresetID = :P"), {{L("P"), preset_}}).toString());
    updateButtons();
}

void TfrmItemPresets::Move(TLineMove move)
{
    if (lines_->isEmpty() || onNewRow(*lines_, "LineID"))
        return;
    const qint64 id = lines_->fieldByName(L("LineID")).value().toLongLong();
    MovePresetLine(*sys_.MainCon(), id, move);
    RefreshLines();
    // RefreshLines ran the query again, so the moved line is found by its id. The buttons are then
    // set once more, for its new position.
    lines_->locate(L("LineID"), {id});
    updateButtons();
}

// Repeats the conditions that enable bbnOption: options belong to a stored line whose PickItem is
// set.
void TfrmItemPresets::AddOption()
{
    if (lines_->isEmpty() || !lines_->fieldByName(L("PickItem")).value().toBool() || onNewRow(*lines_, "LineID"))
        return;
    ShowPresetOptions(lines_->fieldByName(L("LineID")).value().toLongLong());
}

bool TfrmItemPresets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridLines && focusMoves(event)) {
        // The base class goes first and its answer is passed on, so the focus event still reaches
        // the grid. The buttons follow because Pick depends on working in the item column.
        const bool r = QWidget::eventFilter(watched, event);
        updateButtons();
        return r;
    }
    if (watched == gridLines && spaceOnFlag(event, *gridLines)) {
        ui::runGuarded([this] { ToggleLineFlag(gridLines->currentIndex().column()); });
        // The key is used up here, so the grid does not act on the same Space as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Serves both the double click and the Space key. The changed line goes through putLine, so a flag
// set on the new row waits like any other cell.
bool TfrmItemPresets::ToggleLineFlag(int column)
{
    return toggleLineFlag<TPresetLine>(
        *gridLines, *lines_, column, [this] { return presetLineAt(*lines_, preset_); },
        [this](TPresetLine l) { putLine(l); });
}

// Cell edits, flags and picked items all end here. An item with a description and quantity 0 is
// not whole, so as a new row it stays in newLine_; with quantity 1 it can be stored.
void TfrmItemPresets::putLine(TPresetLine line)
{
    // The new row waits until the cells the rules require are filled.
    const bool whole = !line.item.trimmed().isEmpty() && !line.descript.trimmed().isEmpty() && !line.qty.isNull() &&
                       line.qty.toDouble() != 0;
    putGridLine<TPresetLine>(
        *sys_.MainCon(), *gridLines, *lines_, line, &TPresetLine::lineId, newLine_, whole, "PresetDetails", "LineID",
        [](db::Connection &c, TPresetLine &l) { StoreItemPresetLine(c, l); }, [this] { RefreshLines(); });
    updateButtons();
}

// Returns false when there is no line to take the item, either because the grid is empty or
// because the list page is showing.
bool TfrmItemPresets::PickLineItem(const QString &item)
{
    if (lines_->isEmpty() || pages->currentIndex() != 1)
        return false;
    // Taken as if typed: the item's own description comes with it.
    TPresetLine line = presetLineAt(*lines_, preset_);
    typeIntoLine(line, L("Item"), item, presetLineRules(*sys_.MainCon()));
    putLine(line);
    return true;
}

void TfrmItemPresets::closeEvent(QCloseEvent *event)
{
    // The preset is posted before the new line, and a failure there skips the line. The base
    // handler runs only if closeSaved agrees.
    if (closeSaved(event, PostPreset() && postNewLine(), presetLock_))
        QWidget::closeEvent(event);
}

} // namespace zarn::ad
