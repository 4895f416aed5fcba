/*
 * Lets the user try other prices on a stored document and watch margins, commission and totals
 * before saving. The constructor loads the lines through bbnRestoreClick into model_, which holds
 * the trial values, and the grid and totals are redrawn from it after each change. Cell edits go
 * straight to the model, while a value in the change boxes waits for Apply. The database is
 * written only by commitLines, after the user confirms Commit; closing with OK saves nothing.
 */
#include "zarn/orders/WhatIf.h"

#include "PricingSupport.h"
#include "zarn/base/Calc.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {


// The modes in the order of the change box, with their texts.
const TWhatIfMode kModes[5] = {TWhatIfMode::SellingPrice, TWhatIfMode::CostMargin, TWhatIfMode::CostMarkup,
                               TWhatIfMode::OverallMargin, TWhatIfMode::OverallMarkup};
// These labels, the object names below and boxes_ share the index of kModes, so a new mode or
// another order has to be made in all of them.
const char *const kBoxLabels[5] = {"Selling Price :", "Cost + Margin :", "Cost + Markup :", "Overall Margin :",
                                   "Overall Markup :"};
const char *const kWhatIfBoxNames[5] = {"edSellingPrice", "edCostMargin", "edCostMarkup", "edOverallMargin", "edOverallMarkup"};

// Gives the message number of the text naming the waiting change. The numbers do not follow the
// order of the boxes, so they cannot be worked out from the index. 5327 is also the text shown
// when no change is waiting.
int modeText(TWhatIfMode m)
{
    switch (m) {
    case TWhatIfMode::SellingPrice: return 5321;
    case TWhatIfMode::OverallMargin: return 5322;
    case TWhatIfMode::CostMargin: return 5323;
    case TWhatIfMode::OverallMarkup: return 5324;
    case TWhatIfMode::CostMarkup: return 5325;
    }
    return 5327;
}

// The reverse of kModes. A mode that is not in the table lands on box 0, the selling price.
int boxOf(TWhatIfMode m)
{
    for (int i = 0; i < 5; ++i)
        if (kModes[i] == m)
            return i;
    return 0;
}

// The first four stand in the left half of the totals and the rest in the right. showTotals
// supplies its values in this order, and the constructor hides entries 0 and 5 by index.
const char *const kWhatIfTotalLabels[8] = {"Subtotal :", "GST :", "Total :", "Overall Margin (%) :", "Overall Markup (%) :",
                                     "Overall Commission ($) :", "Overall Cost ($) :", "Profit ($) :"};

// The column order of the grid, which the titles in the constructor and the texts in fillGrid must
// follow. Columns from wQty on are right-aligned as numbers, so a new text column belongs before
// it.
enum WhatIfColumn { wFix, wItem, wType, wLoc, wDesc, wQty, wPrice, wExt, wCost, wMargin, wMarkup, wComm, wCount };




} // namespace

TfrmWhatif::TfrmWhatif(db::ConnectionPtr con, const QString &docNumber, const QString &docType, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), number_(docNumber), type_(docType)
{
    setObjectName(s("frmWhatif"));
    setWindowTitle(s("What if"));
    // The header query stays open with the dialog: the commission calculator is handed a pointer
    // to it, and bbnRestoreClick reads customer and salesman from it.
    header_ = std::make_unique<db::Query>(con_, s("SELECT * FROM OE WHERE NUMBER = :N AND TYPE = :T"));
    header_->setParam(s("N"), docNumber);
    header_->setParam(s("T"), docType);
    header_->open();
    if (header_->isEmpty())
        throw EZarnException(6006, {}, {26});
    model_.taxInclusive = (*header_)[s("TAXINCL")].asBoolean();
    model_.trueCosts = ProgramUsesTrueCosts();
    model_.exclCost = con_->scalar(s("SELECT EXCLCOST FROM Sys")).toBool();
    model_.docType = docType;
    calc_ = CreateCommissionCalculator(con_, header_.get(), nullptr, nullptr, this);
    // The model asks for commissions through these two callbacks. They and the flags above are set
    // before the first load, so the first figures already use them.
    model_.lineCommission = [this](const TWhatIfLine &l) { return commissionOf(l); };
    model_.documentCommission = [this](Money lineTotal) { return calc_->DocumentCommission(lineTotal); };

    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    buildChangeBox(left);

    auto *details = new QGroupBox(s("Details"), this);
    auto *dl = new QVBoxLayout(details);
    grid_ = new QTableWidget(0, wCount, details);
    grid_->setObjectName(s("dbgWhatif"));
    const bool incl = model_.taxInclusive;
    // The tax-inclusive cost title appears only when the document includes tax and EXCLCOST is
    // off.
    const int costTitle = model_.exclCost ? 3039 : incl ? 3189 : 3039;
    // One title number for each column in WhatIfColumn order; -1 leaves the heading of the picture
    // column blank.
    const int titles[wCount] = {3208, 3008, -1, 3131, 3007, 3038, incl ? 3186 : 3086, 3040, costTitle, 3211, 3250, 3197};
    QStringList heads;
    for (int t : titles)
        heads << (t < 0 ? QString() : LoadZarnResString(t));
    grid_->setHorizontalHeaderLabels(heads);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(wDesc, QHeaderView::Stretch);
    grid_->horizontalHeader()->setDefaultSectionSize(74);
    grid_->setColumnWidth(wFix, 36);
    grid_->setColumnWidth(wType, 22);
    grid_->setColumnWidth(wItem, 100);
    // Costs need right 3, commission right 53 (its total goes too, below).
    const bool seesCommission = ProgramUserHasRight(53);
    grid_->setColumnHidden(wCost, !ProgramUserHasRight(3));
    grid_->setColumnHidden(wComm, !seesCommission);
    // The location column is hidden only when dmSys() gives an object and its MultiLoc() is false.
    // Without that object it stays.
    TdmSys *sys = dmSys();
    if (sys && !sys->MultiLoc())
        grid_->setColumnHidden(wLoc, true);
    ui::setColumnStored(*grid_, wItem, s("ITEM"), s("ITEM"));
    ui::fitColumnTitles(*grid_);
    ui::stretchColumnStored(*grid_, wDesc, s("OEDet"), s("DESC"));
    grid_->setAccessibleName(details->title());
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(grid_);
        menu.addAction(s("All"), this, [this] { FixAll(true); });
        menu.addAction(s("None"), this, [this] { FixAll(false); });
        menu.exec(grid_->viewport()->mapToGlobal(at));
    });
    // This signal also fires for cells the program writes, which is why cellEdited looks at
    // filling_ first.
    connect(grid_, &QTableWidget::cellChanged, this, &TfrmWhatif::cellEdited);
    // Gives the picture for a row, or -1 for none. The row is checked against the model because
    // the two can differ for a moment, as between deleting a line and refilling the grid.
    grid_->setItemDelegateForColumn(wType, new TItemPictureDelegate(grid_, [this](int r) {
        const auto &lines = model_.lines();
        if (r < 0 || r >= int(lines.size()) || lines[size_t(r)].item.trimmed().isEmpty())
            return -1;
        return lines[size_t(r)].imageIndex;
    }));
    grid_->installEventFilter(this);
    dl->addWidget(grid_);
    left->addWidget(details, 1);

    auto *totals = new QGroupBox(s("Totals"), this);
    auto *tl = new QGridLayout(totals);
    // Four totals to a column: entry 5 sits in row 1 of the right half, with its label in grid
    // column 2 and its value in column 3.
    for (int i = 0; i < 8; ++i) {
        auto *label = new QLabel(QString::fromLatin1(kWhatIfTotalLabels[i]), totals);
        auto *value = new QLabel(totals);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(90);
        tl->addWidget(label, i % 4, (i / 4) * 2);
        tl->addWidget(value, i % 4, (i / 4) * 2 + 1);
        totalLabels_ << label;
        totals_ << value;
    }
    // A tax-inclusive document shows no subtotal.
    totalLabels_[0]->setVisible(!incl);
    totals_[0]->setVisible(!incl);
    totalLabels_[5]->setVisible(seesCommission);
    totals_[5]->setVisible(seesCommission);
    left->addWidget(totals);
    row->addLayout(left, 1);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *ok = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok->setObjectName(s("btnOK"));
    btnApply_ = buttons->addButton(LoadZarnResString(2032), QDialogButtonBox::ActionRole);
    btnApply_->setObjectName(s("bbnApply"));
    btnRestore_ = buttons->addButton(LoadZarnResString(2123), QDialogButtonBox::ActionRole);
    btnRestore_->setObjectName(s("bbnRestore"));
    btnCommit_ = buttons->addButton(LoadZarnResString(2124), QDialogButtonBox::ActionRole);
    btnCommit_->setObjectName(s("bbnCommit"));
    buttons->addButton(LoadZarnResString(2003), QDialogButtonBox::HelpRole)->setObjectName(s("btnHelp"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnApply_, &QPushButton::clicked, this, &TfrmWhatif::bbnApplyClick);
    connect(btnRestore_, &QPushButton::clicked, this, &TfrmWhatif::bbnRestoreClick);
    connect(btnCommit_, &QPushButton::clicked, this, &TfrmWhatif::bbnCommitClick);
    row->addWidget(buttons, 0, Qt::AlignTop);
    btnApply_->setEnabled(false);
    resize(980, 560);
    // The first load comes last because it fills the grid and totals and switches buttons and
    // boxes, which must all exist by then.
    bbnRestoreClick();
}

// Defined here, where db::Query is a complete type, as destroying the unique_ptr members requires.
TfrmWhatif::~TfrmWhatif() = default;

void TfrmWhatif::buildChangeBox(QBoxLayout *into)
{
    auto *box = new QGroupBox(s("Change"), this);
    auto *g = new QGridLayout(box);
    // The boxes run down three rows and then start a second group, with three grid columns for
    // label, box and unit. Box 4 is in row 1 with its label in column 3.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QString::fromLatin1(kBoxLabels[i]), box), i % 3, (i / 3) * 3);
        boxes_[i] = new QLineEdit(box);
        boxes_[i]->setObjectName(QString::fromLatin1(kWhatIfBoxNames[i]));
        g->addWidget(boxes_[i], i % 3, (i / 3) * 3 + 1);
        // The selling price is an amount and gets no unit label, so units_ runs one behind boxes_.
        if (i > 0) {
            units_[i - 1] = new QLabel(s("(%)"), box);
            g->addWidget(units_[i - 1], i % 3, (i / 3) * 3 + 2);
        }
        const TWhatIfMode mode = kModes[i];
        // textEdited comes from the user's typing only; clearing or setting a box in code does not
        // announce a new change.
        connect(boxes_[i], &QLineEdit::textEdited, this, [this, mode] { BoxEdited(mode); });
        boxes_[i]->installEventFilter(this);
        connect(boxes_[i], &QLineEdit::editingFinished, this, [this, mode] {
            // editingFinished can come with Enter and again when the focus leaves. The modified
            // flag limits the check to fresh input, and it is cleared before BoxLeft so that a
            // message taking the focus does not start a second check.
            if (boxes_[boxOf(mode)]->isModified()) {
                boxes_[boxOf(mode)]->setModified(false);
                if (!BoxLeft(mode))
                    boxes_[boxOf(mode)]->setFocus();
            }
        });
    }
    g->addWidget(new QLabel(s("What if to Apply :"), box), 2, 3);
    lbWhatif_ = new QLabel(s("None."), box);
    lbWhatif_->setObjectName(s("lbWhatif"));
    g->addWidget(lbWhatif_, 2, 4, 1, 2);
    cbMoney_ = new QCheckBox(s("Margin / Markup as $"), box);
    cbMoney_->setObjectName(s("cbMoney"));
    g->addWidget(cbMoney_, 3, 0, 1, 3);
    connect(cbMoney_, &QCheckBox::toggled, this, [this](bool on) {
        model_.moneyMode = on;
        for (QLabel *u : units_)
            u->setText(on ? s("($)") : s("(%)"));
        // A number typed as a percentage would mean something else as an amount, so the four
        // margin and markup boxes are emptied. The selling price keeps its value.
        for (int i = 1; i < 5; ++i)
            boxes_[i]->clear();
        fillGrid();
    });
    into->addWidget(box);
}

QLineEdit *TfrmWhatif::changeBox(TWhatIfMode mode) const { return boxes_[boxOf(mode)]; }

// The box typed in last is the one Apply will use. Commit is switched off until then, so a waiting
// value cannot be mistaken for one already in the prices.
void TfrmWhatif::BoxEdited(TWhatIfMode mode)
{
    activeBox_ = boxOf(mode);
    lbWhatif_->setText(LoadZarnResString(modeText(mode)));
    btnApply_->setEnabled(true);
    btnCommit_->setEnabled(false);
}

void TfrmWhatif::clearWhatIf()
{
    btnCommit_->setEnabled(false);
    btnApply_->setEnabled(false);
    lbWhatif_->setText(LoadZarnResString(5327));
}

// Checks a box as the user leaves it and returns false if the value is refused. An emptied box is
// accepted and withdraws the waiting change.
bool TfrmWhatif::BoxLeft(TWhatIfMode mode)
{
    const QString text = boxes_[boxOf(mode)]->text().trimmed();
    if (text.isEmpty()) {
        clearWhatIf();
        return true;
    }
    return ui::runGuarded([&] {
        const auto v = db::typedMoney(text);
        if (!v)
            throw EZarnException(6097);
        // The target is checked against the mode and the current percent or amount setting, with a
        // separate flag for documents of type C.
        TWhatIfModel::CheckTarget(mode, *v, model_.moneyMode, type_.trimmed() == QLatin1String("C"));
    });
}

// Works out the commission of one line at its trial price. A line without a record number, or one
// whose stored row is not found, earns 0.
Money TfrmWhatif::commissionOf(const TWhatIfLine &l)
{
    if (l.recordNo == 0 || !calc_)
        return Money();
    // The line's stored row with the price being tried.
    if (!commRow_)
        commRow_ = std::make_unique<db::Query>(
            con_, s("SELECT Item, QtyShip, QtyOrder, SalesCost, CAST(:P AS DOUBLE PRECISION) AS Price FROM OEDet "
                      "WHERE Number = :N AND Type = :T AND RecordNo = :R"));
    commRow_->close();
    commRow_->setParam(s("P"), l.unitPrice().toDouble());
    commRow_->setParam(s("N"), number_);
    commRow_->setParam(s("T"), type_);
    commRow_->setParam(s("R"), l.recordNo);
    commRow_->open();
    return commRow_->isEmpty() ? Money() : calc_->CommissionOf(*commRow_);
}

// Reads the document afresh from the database and drops the trial values. The constructor uses it
// for the first load as well.
void TfrmWhatif::bbnRestoreClick()
{
    std::vector<TWhatIfLine> lines;
    db::Query q(con_, s("SELECT D.*, I.TYPE AS ITEMTYPE, I.PayComm AS ITEMPAYCOMM, G.RATE AS TAXRATE, "
                          "L.ShortName AS LOCNAME FROM OEDet D LEFT JOIN ITEM I ON I.ITEM = D.Item "
                          "LEFT JOIN GSTRATES G ON G.ID = D.Taxable LEFT JOIN ItemLocations L ON L.ID = D.ItemLoc "
                          "WHERE D.Number = :N AND D.Type = :T ORDER BY D.ListOrder, D.RecordNo"));
    q.setParam(s("N"), number_);
    q.setParam(s("T"), type_);
    q.open();
    // Components are gathered under their parent's record number and attached after the loop,
    // because the list order does not guarantee that a parent is read before its components.
    std::map<double, std::vector<TWhatIfComponent>> components;
    for (q.first(); !q.eof(); q.next()) {
        // A null parent is read as 0, which marks a line of its own. Only those lines get a grid
        // row.
        const double parent = q[s("ParentRec")].isNull() ? 0 : q[s("ParentRec")].asFloat();
        const QString taxable = q[s("Taxable")].asString();
        // A tax code counts only when the line has one and the join found its rate.
        const bool taxFound = !taxable.trimmed().isEmpty() && !q[s("TAXRATE")].isNull();
        if (parent != 0) {
            TWhatIfComponent c;
            c.item = q[s("Item")].asString();
            c.qtyShip = fieldMoneyOrZero(q[s("QtyShip")]);
            c.qtyOrder = fieldMoneyOrZero(q[s("QtyOrder")]);
            c.price = fieldMoneyOrZero(q[s("Price")]);
            c.cost = fieldMoneyOrZero(q[s("Cost")]);
            c.salesCost = fieldMoneyOrZero(q[s("SalesCost")]);
            c.rounding = fieldMoneyOrZero(q[s("Rounding")]);
            c.taxable = taxable;
            c.taxFound = taxFound;
            c.rate = fieldMoneyOrZero(q[s("TAXRATE")]);
            c.payComm = q[s("ITEMPAYCOMM")].asBoolean();
            components[parent].push_back(c);
            continue;
        }
        TWhatIfLine l;
        l.type = q[s("Type")].asString();
        l.number = q[s("Number")].asString();
        l.item = q[s("Item")].asString();
        l.itemLoc = q[s("ItemLoc")].asInteger();
        l.qtyShip = fieldMoneyOrZero(q[s("QtyShip")]);
        l.qtyOrder = fieldMoneyOrZero(q[s("QtyOrder")]);
        l.extend = fieldMoneyOrZero(q[s("Extend")]);
        l.cost = fieldMoneyOrZero(q[s("Cost")]);
        l.taxable = taxable;
        l.desc = q[s("Desc")].asString();
        l.salesCost = fieldMoneyOrZero(q[s("SalesCost")]);
        l.price = fieldMoneyOrZero(q[s("Price")]);
        l.rounding = fieldMoneyOrZero(q[s("Rounding")]);
        l.recordNo = q[s("RecordNo")].asFloat();
        // -1 marks a line whose item has no type in the item table.
        l.itemType = q[s("ITEMTYPE")].isNull() ? -1 : q[s("ITEMTYPE")].asInteger();
        l.payComm = q[s("ITEMPAYCOMM")].asBoolean();
        l.taxFound = taxFound;
        l.rate = fieldMoneyOrZero(q[s("TAXRATE")]);
        l.shortName = q[s("LOCNAME")].asString();
        // Kits start out fixed, and fillGrid disables their check box, so the user cannot release
        // them one by one.
        l.fixed = l.isKit();
        lines.push_back(l);
    }
    for (TWhatIfLine &l : lines)
        if (auto it = components.find(l.recordNo); it != components.end())
            l.components = it->second;
    TWhatIfSummary head;
    head.id = (*header_)[s("ID")].asString();
    head.salesMan = (*header_)[s("SALESMAN")].asString();
    head.type = type_;
    model_.Load(std::move(lines), head);
    btnCommit_->setEnabled(false);
    fillGrid();
    // With no lines there is nothing to try, so after the message the change boxes, Restore and
    // the grid are switched off.
    if (model_.lines().empty()) {
        ui::showMessage(ui::MessageKind::Error, 6002, FormatZarnMessage(6002));
        for (QLineEdit *b : boxes_)
            b->setEnabled(false);
        btnRestore_->setEnabled(false);
        grid_->setEnabled(false);
    }
}

// Rebuilds the whole grid from the model, so a refused or rounded entry is replaced by what the
// model holds. Any pointer to a cell item is invalid afterwards, as setItem deletes the item it
// replaces.
void TfrmWhatif::fillGrid()
{
    // Each cell written below fires cellChanged. Without this flag the refill would be taken for
    // user input and call itself again.
    filling_ = true;
    const auto &lines = model_.lines();
    grid_->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        const TWhatIfLine &l = lines[size_t(r)];
        const QStringList texts = {QString(),
                                   l.item.trimmed(),
                                   QString(),
                                   l.shortName.trimmed(),
                                   l.desc.trimmed(),
                                   db::shownNumber(QString::number(l.qty.toDouble(), 'f', 2)),
                                   priceText(model_.ShownPrice(r)),
                                   priceText(model_.ShownExtension(r)),
                                   priceText(model_.ShownCost(r)),
                                   twoPlaces(model_.ShownMargin(r)),
                                   twoPlaces(model_.ShownMarkup(r)),
                                   priceText(l.comm)};
        for (int c = 0; c < wCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            // Price, margin and markup can be edited, and only on lines that are not kits.
            const bool editable = !l.isKit() && (c == wPrice || c == wMargin || c == wMarkup);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c >= wQty)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The fix column works through its check mark and takes no text. On a kit it is
            // disabled but still shows its state.
            if (c == wFix) {
                item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                if (l.isKit())
                    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
                item->setCheckState(l.fixed ? Qt::Checked : Qt::Unchecked);
            }
            if (l.isKit() || !editable)
                item->setForeground(c == wFix ? grid_->palette().text() : QBrush(Qt::gray));
            grid_->setItem(r, c, item);
        }
    }
    filling_ = false;
    showTotals();
}

void TfrmWhatif::showTotals()
{
    const TWhatIfSummary &s = model_.summary();
    // In the order of kWhatIfTotalLabels. Hidden totals are filled in too.
    const QStringList texts = {priceText(s.subTotal),  priceText(s.gst),     priceText(s.total()),
                               twoPlaces(s.margin()),  twoPlaces(s.markup()), priceText(s.comm),
                               priceText(s.sumCost),   priceText(s.profit())};
    for (int i = 0; i < 8; ++i)
        totals_[i]->setText(texts[i]);
}

// Finds a total by its exact label, colon included, and returns an empty text for an unknown one.
QString TfrmWhatif::TotalText(const QString &label) const
{
    for (int i = 0; i < 8; ++i)
        if (totalLabels_[i]->text() == label)
            return totals_[i]->text();
    return {};
}

bool TfrmWhatif::TotalShown(const QString &label) const
{
    for (int i = 0; i < 8; ++i)
        if (totalLabels_[i]->text() == label)
            return totals_[i]->isVisibleTo(this);
    return false;
}

// Takes a user's change to a cell into the model. A refused entry is reported by the guard, and
// the refill at the end puts the model's value back in the cell.
void TfrmWhatif::cellEdited(int row, int column)
{
    if (filling_)
        return;
    const QString text = grid_->item(row, column)->text();
    // Fixing a line changes no price, so it does not enable Commit.
    if (column == wFix) {
        model_.SetFixed(row, grid_->item(row, column)->checkState() == Qt::Checked);
    } else {
        ui::runGuarded([&] {
            if (column == wPrice)
                model_.EnterPrice(row, text);
            else if (column == wMargin)
                model_.EnterMargin(row, text);
            else if (column == wMarkup)
                model_.EnterMarkup(row, text);
        });
        if (model_.edited())
            btnCommit_->setEnabled(true);
    }
    fillGrid();
}

bool TfrmWhatif::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F5 and Ctrl+Delete are consumed here even when there was nothing to calculate or delete,
        // so the grid does not act on them as well.
        if (watched == grid_) {
            if (key->key() == Qt::Key_F5) {
                GridCalculator();
                return true;
            }
            if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
                DeleteCurrentLine();
                return true;
            }
        } else if (key->key() == Qt::Key_F5) {
            for (int i = 0; i < 5; ++i)
                if (watched == boxes_[i]) {
                    BoxCalculator(kModes[i]);
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmWhatif::BoxCalculator(TWhatIfMode mode)
{
    QLineEdit *box = boxes_[boxOf(mode)];
    // A box without a number starts the calculator at 0; the calculator works
    // in C notation, the box in the user's.
    const auto typed = db::typedNumberText(box->text());
    QString result;
    if (!CalcCellText(typed && Money::parse(*typed) ? *typed : QString(), false, result, con_))
        return;
    box->setText(db::shownNumber(result));
    // setText clears the modified flag and does not send textEdited. Both effects of typing are
    // therefore made by hand: the flag, so that the value is checked on leaving the box, and
    // BoxEdited, so that it waits for Apply.
    box->setModified(true);
    BoxEdited(mode);
}

bool TfrmWhatif::GridCalculator()
{
    const int row = grid_->currentRow(), column = grid_->currentColumn();
    QTableWidgetItem *cell = grid_->item(row, column);
    // With no current cell, item() returns null. Cells that cannot be edited, such as those of a
    // kit, get no calculator.
    if (!cell || !(cell->flags() & Qt::ItemIsEditable))
        return false;
    // The shown amount read as typed; not rounded to cents.
    const auto typed = db::typedNumberText(cell->text());
    QString result;
    if (!typed || !CalcCellText(*typed, false, result, con_))
        return false;
    // Writing the text runs cellEdited, whose refill replaces this item, so cell must not be used
    // after this line.
    cell->setText(db::shownNumber(result));
    return true;
}

// Takes the line out of the trial only. commitLines updates the lines still in the model and
// deletes nothing, so the stored line stays as it is and Restore brings it back.
bool TfrmWhatif::DeleteCurrentLine()
{
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(model_.lines().size()) || !model_.DeleteLine(row))
        return false;
    fillGrid();
    // The selection stays on the same row number, or moves up when the last row went: deleting row
    // 4 of five leaves four rows and selects row 3. An emptied grid gives -1, no current cell.
    grid_->setCurrentCell(std::min(row, grid_->rowCount() - 1), grid_->currentColumn());
    return true;
}

void TfrmWhatif::FixAll(bool fixed)
{
    // The model is changed for all lines first and the grid is refilled once at the end.
    for (int i = 0; i < int(model_.lines().size()); ++i)
        model_.SetFixed(i, fixed);
    fillGrid();
}

// Puts the waiting value into the model. If it is refused, the box keeps its text and Apply stays
// enabled for another try.
void TfrmWhatif::bbnApplyClick()
{
    if (activeBox_ < 0)
        return;
    const TWhatIfMode mode = kModes[activeBox_];
    QLineEdit *box = boxes_[activeBox_];
    bool applied = false;
    if (!ui::runGuarded([&] {
            const auto v = db::typedMoney(box->text());
            if (!v)
                throw EZarnException(6097);
            // Checked again although BoxLeft did so, because a refused value can still be in the
            // box: its modified flag is already cleared, and leaving the box a second time does
            // not check it.
            TWhatIfModel::CheckTarget(mode, *v, model_.moneyMode, type_.trimmed() == QLatin1String("C"));
            model_.Apply(mode, *v);
            applied = true;
        }))
        return;
    box->clear();
    btnApply_->setEnabled(false);
    lbWhatif_->setText(LoadZarnResString(5327));
    btnCommit_->setEnabled(applied);
    // The change is used up, so nothing is waiting until a box is edited again.
    activeBox_ = -1;
    fillGrid();
}

// Writes price, extension and rounding of the lines together in one transaction. The commit comes
// after the last line, so an exception on the way leaves before it.
void TfrmWhatif::commitLines()
{
    db::Transaction tx(*con_);
    for (const TWhatIfLine &l : model_.lines()) {
        // Kits are not repriced here, and a line without a record number has no stored row to
        // update.
        if (l.isKit() || l.recordNo == 0)
            continue;
        con_->execute(s("UPDATE OEDet SET Price = :P, Extend = :X, Rounding = :RD "
                          "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                      {{s("P"), QVariant::fromValue(l.price)},
                       {s("X"), QVariant::fromValue(l.ext)},
                       {s("RD"), l.rounding.toDouble()},
                       {s("N"), number_},
                       {s("T"), type_},
                       {s("R"), l.recordNo}});
        // The callback runs inside the open transaction, after the line's update and before the
        // commit.
        if (onCommitLine)
            onCommitLine(l.recordNo);
    }
    tx.commit();
}

void TfrmWhatif::bbnCommitClick()
{
    const QString text = FormatZarnMessage(5326, {GetDocName(type_.trimmed())});
    if (ui::showMessage(ui::MessageKind::Warning, 5326, text, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // If writing fails, the dialog stays open with the trial values still in the model.
    if (!ui::runGuarded([&] { commitLines(); }))
        return;
    // Set only after the lines are written. ExecuteWhatIfDialog relies on it, because OK also ends
    // the dialog as accepted without saving.
    committed_ = true;
    accept();
}

// Returns true only when prices were committed. The guard also covers the constructor, so a
// document that is not found is handled here and gives false.
bool ExecuteWhatIfDialog(const QString &docNumber, TDocType docType)
{
    bool committed = false;
    ui::runGuarded([&] {
        TfrmWhatif form(programConnection(), docNumber, sDocType(docType), ui::dialogOwner());
        ui::prompter().runModal(form);
        // Read while the form still exists; the result of runModal is not used.
        committed = form.Committed();
    });
    return committed;
}

} // namespace zarn::orders
