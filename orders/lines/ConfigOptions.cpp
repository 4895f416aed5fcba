/*
 * Lets the user choose which rows of a kit or an item preset to use, and change the item or
 * quantity where a row permits it. TConfigOptions holds the rows and enforces the rules;
 * TfrmConfigOptions shows them in a grid. Each edit, pick or tick goes to the model first, then
 * fill() redraws the grid from it, so a refused entry reverts to the stored value. BuildKit or
 * BuildPreset must load the rows before the dialog is run. The two functions at the end do this
 * and hand back the rows.
 */
#include "zarn/orders/ConfigOptions.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/orders/DocumentGuards.h"

#include "../pricing/PricingSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {
// Fixed positions counted from the left. CfgUofM exists just in the preset grid; in the kit grid
// column 3 is the quantity, which is why quantity and tick are found through qtyColumn() and
// tickColumn().
enum ConfigColumn { CfgItem = 0, CfgType = 1, CfgDescript = 2, CfgUofM = 3 };
constexpr int kKitRight = 54;
constexpr int kPresetRight = 75;

bool userHolds(int right)
{
    return CheckRights(CurrentModuleUser().userName, right);
}
} // namespace

// ---- the rows ------------------------------------------------------------------------------

TConfigOptions::TConfigOptions(const db::ConnectionPtr &con, Kind kind) : con_(con), kind_(kind) {}

// idField names the key column, which differs between the queries: ID for kits, LineID for
// presets. The LEFT JOIN keeps rows whose item has no ITEM record; their TYPE is null and becomes
// -1.
TConfigOption TConfigOptions::optionOf(const db::DataSet &q, const QString &idField, bool ticked)
{
    TConfigOption o{q[s("Item")].asString(), q[s("Descript")].asString(), q[idField].asInteger(),
                    db::Money::fromDouble(q[s("Qty")].asFloat()), q[s("PickItem")].asBoolean(),
                    q[s("PickQty")].asBoolean(), ticked,
                    q[s("TYPE")].isNull() ? -1 : q[s("TYPE")].asInteger(), q[s("UOFMSales")].asString()};
    return o;
}

void TConfigOptions::LoadKit(const QString &kitItem, bool ticked)
{
    rows_.clear();
    db::Query q(con_, s("SELECT K.ITEM, K.Descript, K.ID, K.Qty, K.PickItem, K.PickQty, I.TYPE, I.UOFMSales "
                        "FROM KITS K LEFT JOIN ITEM I ON I.ITEM = K.ITEM WHERE K.KITNO = :K ORDER BY K.ID"));
    q.setParam(s("K"), kitItem);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows_ << optionOf(q, s("ID"), ticked);
    // ticked_ caches the number of ticked rows and must follow every change of a tick, because the
    // OK button is enabled from that count.
    ticked_ = ticked ? int(rows_.size()) : 0;
}

QString TConfigOptions::LoadPreset(int presetId, bool ticked)
{
    // Checked before rows_ is cleared, so an unknown preset throws and leaves the previously
    // loaded rows in place.
    const QVariant descript = con_->scalar(s("SELECT Descript FROM Presets WHERE PresetID = :P"), {{s("P"), presetId}});
    if (!descript.isValid())
        throw EZarnException(6006, {}, {s("Item Preset")});
    rows_.clear();
    db::Query q(con_, s("SELECT P.Item, P.Descript, P.LineID, P.Qty, P.PickItem, P.PickQty, I.TYPE, I.UOFMSales "
                        "FROM PresetDetails P LEFT JOIN ITEM I ON I.ITEM = P.Item "
                        "WHERE P.PresetID = :P ORDER BY P.ListOrder, P.LineID"));
    q.setParam(s("P"), presetId);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows_ << optionOf(q, s("LineID"), ticked);
    ticked_ = ticked ? int(rows_.size()) : 0;
    // Starts at 1, matching the text the quantity box is created with; SetPresetQuantity replaces
    // it when OK is pressed.
    presetQty_ = db::Money(1);
    return descript.toString().trimmed();
}

// Brings typed text into the form used for item lookups: trimmed, upper-cased and right-justified
// to 15, so "ab12" becomes eleven blanks and "AB12". Blank input gives an empty string, not a
// padded one, and SetItem relies on that to recognise a cleared cell.
QString TConfigOptions::ItemSetText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    return RightJustify(text.trimmed().toUpper(), 15);
}

QString TConfigOptions::Item(int row) const { return rows_.value(row).item; }

// Returns false when the row's item is fixed. All checks come before the first assignment, so a
// throw leaves the row as it was. The row index is not checked here; callers must pass one that
// exists.
bool TConfigOptions::SetItem(int row, const QString &typed)
{
    TConfigOption &o = rows_[row];
    if (!o.pickItem)
        return false;
    const QString item = ItemSetText(typed);
    // Clearing the cell is allowed without a lookup. The row itself stays, with its id,
    // description, quantity and tick, so an item can be chosen for it again.
    if (item.isEmpty()) {
        o.item.clear();
        o.itemType = -1;
        o.uofmSales.clear();
        return true;
    }
    db::Query found(con_, s("SELECT \"DESC\", TYPE, UOFMSales FROM ITEM WHERE ITEM = :I"));
    found.setParam(s("I"), item);
    found.open();
    if (found.eof())
        throw EZarnException(6006, {139});
    const bool kit = kind_ == Kit;
    // Existing in ITEM is not enough: the item must also be listed as an option for this very row,
    // identified by o.id in KitDetails or PresetOptions.
    const QVariant allowed =
        con_->scalar(kit ? s("SELECT COUNT(*) FROM KitDetails WHERE KitID = :K AND Item = :I")
                         : s("SELECT COUNT(*) FROM PresetOptions WHERE LineID = :K AND Item = :I"),
                     {{s("K"), o.id}, {s("I"), item}});
    if (allowed.toInt() == 0)
        throw EZarnException(kit ? s("Item is not an option for this Kit.") : s("Item is not an option for this Preset."));
    // Description, type and sales unit are taken over together with the item, so the picture and
    // text in the grid match the new choice. The quantity is kept.
    o.item = item;
    o.descript = found[s("DESC")].asString();
    o.itemType = found[s("TYPE")].asInteger();
    o.uofmSales = found[s("UOFMSales")].asString();
    return true;
}

// Returns false when the row's quantity is fixed. The test for zero or less applies to kit rows;
// this method adds no such test for presets.
bool TConfigOptions::SetQty(int row, const QString &typed)
{
    TConfigOption &o = rows_[row];
    if (!o.pickQty)
        return false;
    // A kit's row is kept per kit to four decimals, a preset's to cents.
    const double value = TypedLineQuantity(typed, kind_ == Kit ? 4 : kLineQtyDecimals);
    if (kind_ == Kit && value <= 0)
        throw EZarnException(6013, {}, {0});
    o.qty = db::Money::fromDouble(value);
    return true;
}

// Adjusts the count by one instead of recounting. The row must exist.
void TConfigOptions::Toggle(int row)
{
    TConfigOption &o = rows_[row];
    o.ticked = !o.ticked;
    ticked_ += o.ticked ? 1 : -1;
}

void TConfigOptions::All(bool ticked)
{
    for (TConfigOption &o : rows_)
        o.ticked = ticked;
    ticked_ = ticked ? int(rows_.size()) : 0;
}

// Blank text leaves the quantity unchanged, while zero or a negative value throws. The value is
// read with four decimals.
void TConfigOptions::SetPresetQuantity(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return;
    const db::Money value = db::Money::fromDouble(TypedLineQuantity(typed, 4));
    if (value <= db::Money())
        throw EZarnException(6406, {}, {0});
    presetQty_ = value;
}

// Returns all rows in load order, unticked ones too, so the receiver has to look at the ticked
// flag. Preset quantities are multiplied by the number required: 1.25 on the row with 3 required
// gives 3.75. Kit quantities pass through unscaled.
QList<TConfigRow> TConfigOptions::Rows() const
{
    QList<TConfigRow> out;
    for (const TConfigOption &o : rows_) {
        // The product rounded once, to cents: a four-decimal step first
        // would turn 0.12495 into 0.1250 and then 0.13.
        const double qty = kind_ == Preset ? RoundTo2DP(o.qty.toDouble() * presetQty_.toDouble()) : o.qty.toDouble();
        out << TConfigRow{o.item, o.descript, qty, o.ticked};
    }
    return out;
}

// ---- the dialog ----------------------------------------------------------------------------------

TfrmConfigOptions::TfrmConfigOptions(const db::ConnectionPtr &con, TConfigOptions::Kind kind, QWidget *parent)
    : QDialog(parent), model_(con, kind)
{
    const bool preset = kind == TConfigOptions::Preset;
    setObjectName(preset ? s("frmConfigItemPreset") : s("frmConfigDynKit"));
    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *gb = new QGroupBox(preset ? s("Prest Details") : s("Kit Details"), this);
    gb->setObjectName(s("gbKitsDetails"));
    auto *inner = new QVBoxLayout(gb);
    grid_ = new QTableWidget(gb);
    grid_->setObjectName(preset ? s("dbgItemLines") : s("dbgKits"));
    QStringList headers{LoadZarnResString(3008), s(" "), LoadZarnResString(3007)};
    // The extra unit column gives the preset grid six columns against five for a kit, so quantity
    // is column 4 or 3 and tick is 5 or 4.
    if (preset)
        headers << LoadZarnResString(3143);
    headers << LoadZarnResString(3038) << s("T");
    grid_->setColumnCount(int(headers.size()));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(CfgDescript, QHeaderView::Stretch);
    grid_->setColumnWidth(CfgItem, 110);
    grid_->setColumnWidth(CfgType, 18);
    if (preset)
        grid_->setColumnWidth(CfgUofM, 48);
    // The picture is looked up in the model at paint time, so the type cell itself carries no
    // text. A row without an item yields -1.
    grid_->setItemDelegateForColumn(CfgType, new TItemPictureDelegate(grid_, [this](int r) {
        const TConfigOption &o = model_.Options().value(r);
        return o.item.trimmed().isEmpty() ? -1 : ItemPictureIndex(o.itemType);
    }));
    // A double-click picks or ticks; typing starts an edit where the row allows one.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Lets eventFilter see Return and Enter before the table handles them.
    grid_->installEventFilter(this);
    grid_->setColumnWidth(int(headers.size()) - 2, 80);
    grid_->setColumnWidth(int(headers.size()) - 1, 28);
    ui::setColumnStored(*grid_, CfgItem, s("ITEM"), s("ITEM"));
    ui::fitColumnTitles(*grid_);
    ui::stretchColumnStored(*grid_, CfgDescript, preset ? s("PresetDetails") : s("KITS"), s("Descript"));
    grid_->setAccessibleName(gb->title());
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *actAll = new QAction(s("All"), grid_);
    actAll->setObjectName(s("actAll"));
    auto *actNone = new QAction(s("None"), grid_);
    actNone->setObjectName(s("actNone"));
    grid_->addAction(actAll);
    grid_->addAction(actNone);
    connect(actAll, &QAction::triggered, this, [this] { AllRows(true); });
    connect(actNone, &QAction::triggered, this, [this] { AllRows(false); });
    inner->addWidget(grid_);
    left->addWidget(gb, 1);
    // edQuantity_ is created for presets alone, and the other methods test this pointer to tell
    // which kind of dialog they are in.
    if (preset) {
        auto *gbQuantity = new QGroupBox(s("Number Required"), this);
        auto *q = new QHBoxLayout(gbQuantity);
        q->addWidget(new QLabel(s("Quantity :"), gbQuantity));
        edQuantity_ = new QLineEdit(s("1"), gbQuantity);
        edQuantity_->setObjectName(s("edQuantity"));
        q->addWidget(edQuantity_);
        left->addWidget(gbQuantity);
        connect(edQuantity_, &QLineEdit::textChanged, this, &TfrmConfigOptions::updateOk);
    }
    row->addLayout(left, 1);
    auto *box = new QDialogButtonBox(Qt::Vertical, this);
    // ActionRole does not close the dialog by itself; okClicked validates first and then calls
    // accept().
    bbnOK_ = box->addButton(LoadZarnResString(2000), QDialogButtonBox::ActionRole);
    bbnOK_->setObjectName(s("bbnOK"));
    bbnPick_ = box->addButton(LoadZarnResString(2002), QDialogButtonBox::ActionRole);
    bbnPick_->setObjectName(s("bbnPick"));
    // Pick works on the grid's current cell, so clicking it leaves the focus there.
    bbnPick_->setFocusPolicy(Qt::NoFocus);
    if (preset) {
        QPushButton *cancel = box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
        cancel->setObjectName(s("bbnCancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    row->addWidget(box);
    connect(bbnOK_, &QPushButton::clicked, this, &TfrmConfigOptions::okClicked);
    connect(bbnPick_, &QPushButton::clicked, this, [this] {
        if (PickAllowed())
            PickRow(grid_->currentRow());
    });
    connect(grid_, &QTableWidget::cellChanged, this, &TfrmConfigOptions::cellEdited);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TfrmConfigOptions::doubleClicked);
    connect(grid_, &QTableWidget::currentCellChanged, this, &TfrmConfigOptions::updatePick);
    // PickAllowed depends on the grid having focus, so the button must be re-evaluated on focus
    // changes as well as on cell changes.
    connect(qApp, &QApplication::focusChanged, this, &TfrmConfigOptions::updatePick);
    resize(preset ? 560 : 500, 320);
}

int TfrmConfigOptions::qtyColumn() const { return grid_->columnCount() - 2; }
int TfrmConfigOptions::tickColumn() const { return grid_->columnCount() - 1; }

// True when the grid has focus and its current cell is the item cell of a row whose item may be
// changed. This one rule governs the Pick button, its click handler and the double-click.
bool TfrmConfigOptions::PickAllowed() const
{
    const int row = grid_->currentRow();
    return grid_->hasFocus() && grid_->currentColumn() == CfgItem && row >= 0 && row < int(model_.Options().size())
           && model_.Options().at(row).pickItem;
}

void TfrmConfigOptions::updatePick() { bbnPick_->setEnabled(PickAllowed()); }

// A double-click on a changeable item opens the pick list and one on the tick column flips the
// tick. Elsewhere it does nothing.
void TfrmConfigOptions::doubleClicked(int row, int column)
{
    if (PickAllowed())
        PickRow(row);
    else if (column == tickColumn())
        ToggleRow(row);
}

// Enter steps right until the quantity column, then drops to the first cell of the next row,
// skipping the tick column. In a kit grid that is columns 0, 1, 2, 3 and then 0 one row down. From
// the last row's quantity it moves to OK.
void TfrmConfigOptions::EnterKey()
{
    const int row = grid_->currentRow(), column = grid_->currentColumn();
    if (row < 0)
        return;
    if (column != qtyColumn()) {
        // The limit keeps the cursor in place when it already stands on the tick column.
        grid_->setCurrentCell(row, std::min(column + 1, tickColumn()));
        return;
    }
    if (row + 1 < grid_->rowCount())
        grid_->setCurrentCell(row + 1, CfgItem);
    else
        bbnOK_->setFocus();
}

bool TfrmConfigOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EnterKey();
            // Returning true consumes the key, so neither the table nor the dialog acts on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmConfigOptions::BuildKit(const QString &kitItem)
{
    setWindowTitle(s("Configure options for Kit : %1.").arg(kitItem.trimmed()));
    // The rows start out ticked when CheckRights returns false for the user, and unticked when it
    // returns true. BuildPreset does the same with its own right.
    model_.LoadKit(kitItem, !userHolds(kKitRight));
    fill();
}

void TfrmConfigOptions::BuildPreset(int presetId)
{
    const QString descript = model_.LoadPreset(presetId, !userHolds(kPresetRight));
    setWindowTitle(s("Configure options for Preset : %1.").arg(descript));
    fill();
}

// Rebuilds each cell from the model, then refreshes both buttons. Anything that changes the model
// must call this afterwards, or the grid and the OK button fall out of step with it.
void TfrmConfigOptions::fill()
{
    // Setting items makes the table emit cellChanged. The flag stops cellEdited from treating
    // those as user input, which would call fill() again from inside itself.
    loading_ = true;
    const bool preset = edQuantity_ != nullptr;
    grid_->setRowCount(int(model_.Options().size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const TConfigOption &o = model_.Options().at(r);
        auto cell = [&](int c, const QString &text, bool editable) {
            auto *it = new QTableWidgetItem(text);
            it->setFlags(editable ? (it->flags() | Qt::ItemIsEditable) : (it->flags() & ~Qt::ItemIsEditable));
            // What the kit or preset allows to change is drawn in the window-text colour.
            it->setForeground(editable ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::Text));
            grid_->setItem(r, c, it);
            return it;
        };
        cell(CfgItem, o.item.trimmed(), o.pickItem)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell(CfgType, QString(), false);
        cell(CfgDescript, o.descript.trimmed(), false);
        if (preset)
            cell(CfgUofM, o.uofmSales.trimmed(), false);
        // Shows the row's own quantity; the number required is not multiplied in until Rows() is
        // called.
        cell(qtyColumn(), db::shownNumber(o.qty.toString(4)), o.pickQty)
            ->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell(grid_->columnCount() - 1, o.ticked ? QString(QChar(0x2714)) : QString(), false)
            ->setTextAlignment(Qt::AlignCenter);
    }
    loading_ = false;
    updateOk();
    updatePick();
}

db::ConnectionPtr TfrmConfigOptions::con() const { return model_.Connection(); }

// Handles text the user has entered in an item or quantity cell, the two kinds fill() can make
// editable.
void TfrmConfigOptions::cellEdited(int row, int column)
{
    if (loading_)
        return;
    const QString typed = grid_->item(row, column)->text();
    try {
        if (column == CfgItem)
            model_.SetItem(row, typed);
        else if (column == qtyColumn())
            model_.SetQty(row, typed);
    } catch (const EZarnException &e) {
        ui::showMessage(ui::MessageKind::Error, e.number(), e.message());
    }
    // Runs after success and failure alike: it shows the normalised value when accepted and puts
    // the old one back when refused.
    fill();
}

void TfrmConfigOptions::ToggleRow(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    model_.Toggle(row);
    fill();
}

void TfrmConfigOptions::AllRows(bool ticked)
{
    model_.All(ticked);
    fill();
}

// The row's id decides which pick list is offered. The picked item still goes through SetItem, so
// it meets the same checks as a typed one, and cancelling the list changes nothing.
void TfrmConfigOptions::PickRow(int row)
{
    if (row < 0 || row >= grid_->rowCount() || !model_.Options().at(row).pickItem)
        return;
    QString item;
    const int id = model_.Options().at(row).id;
    const bool picked = edQuantity_ ? picklists::CallPickPresetDetail(con(), id, item)
                                    : picklists::CallPickKitDetail(con(), id, item);
    if (!picked)
        return;
    try {
        model_.SetItem(row, item);
    } catch (const EZarnException &e) {
        ui::showMessage(ui::MessageKind::Error, e.number(), e.message());
    }
    fill();
}

void TfrmConfigOptions::enterText(const QString &text)
{
    // Has no effect for a kit. For a preset, setting a different text emits textChanged, which
    // refreshes the OK button.
    if (edQuantity_)
        edQuantity_->setText(text);
}

// OK needs at least one ticked row and, for a preset, some text in the quantity box. Whether that
// text is a valid number is decided in okClicked.
void TfrmConfigOptions::updateOk()
{
    bool ok = model_.TickedCount() > 0;
    if (edQuantity_)
        ok = ok && !edQuantity_->text().trimmed().isEmpty();
    bbnOK_->setEnabled(ok);
}

// The preset quantity reaches the model here, not while typing. If it is refused, the text is
// selected for retyping and the dialog stays open.
void TfrmConfigOptions::okClicked()
{
    if (edQuantity_) {
        try {
            model_.SetPresetQuantity(edQuantity_->text());
        } catch (const EZarnException &e) {
            edQuantity_->selectAll();
            edQuantity_->setFocus();
            ui::showMessage(ui::MessageKind::Error, e.number(), e.message());
            return;
        }
    }
    accept();
}

// Edits and ticks go into the model as they are made, so a closed window still yields them. The
// return value alone tells whether OK was pressed.
bool ConfigDynKitDialog(const QString &kitItem, QList<TConfigRow> &rows)
{
    TfrmConfigOptions form(programConnection(), TConfigOptions::Kit, ui::dialogOwner());
    form.BuildKit(kitItem);
    const bool ok = ui::prompter().runModal(form) == QDialog::Accepted;
    // The caller uses the rows as they stand, however the window was closed.
    rows = form.Model().Rows();
    return ok;
}

// Unlike the kit version, rows is left untouched when the dialog is cancelled. An unknown preset
// throws before the dialog is run.
bool ConfigItemPresetDialog(int presetId, QList<TConfigRow> &rows)
{
    TfrmConfigOptions form(programConnection(), TConfigOptions::Preset, ui::dialogOwner());
    form.BuildPreset(presetId);
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    rows = form.Model().Rows();
    return true;
}

} // namespace zarn::orders
