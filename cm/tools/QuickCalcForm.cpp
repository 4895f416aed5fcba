/*
 * Runs a calculator window over one data object, which holds a header record and a table of item
 * lines. Keys, double clicks and buttons become edits of those two data sets; the amounts are read
 * back from the data object, and its signals lead to showTotals and updateState. Prices follow
 * either a price level or a customer, and that choice is locked as soon as a line exists or is
 * being entered. bindGrid lays out the columns again when the cost or tax display changes, so the
 * form and the cell delegate find cells by field name and not by a remembered position.
 */
#include "zarn/cm/QuickCalcForm.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/QuickCalcPrint.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Common right that shows costs.
constexpr int kRightShowCosts = 3;

// The caption is loaded by number, while the object name is a fixed text, so finding a button by
// name does not depend on its caption. The parent widget owns the button.
QPushButton *commandButton(int text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// These names serve both for field lookup and for comparison with columnField, which answers in
// upper case. ImgIndex is in mixed case, so a direct comparison has to convert it first.
const QString kLineItem = QStringLiteral("ITEM");
const QString kLineQty = QStringLiteral("QTY");
const QString kLinePrice = QStringLiteral("PRICE");
const QString kLineCost = QStringLiteral("COST");
const QString kPicture = QStringLiteral("ImgIndex");
const QString kOnSale = QStringLiteral("ONSALE");

// A new row that is not yet posted counts as well as an existing row under change. Callers use
// this to decide whether to post first, or whether a row must be opened before writing to it.
bool editing(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

// The window's own pictures of the item types: a coloured tile with the
// type's initial, on fuchsia that is drawn transparent.
std::vector<QPixmap> itemPictures()
{
    // The order matters: cells choose a picture by its number and paint lets 0 to 7 through, which
    // matches the eight entries here. Inserting an entry in the middle would shift the pictures
    // after it.
    const std::pair<QColor, char> looks[] = {{QColor(40, 110, 200), 'P'}, {QColor(150, 90, 30), 'R'},
                                             {QColor(120, 120, 120), 'S'}, {QColor(30, 140, 60), 'L'},
                                             {QColor(110, 60, 160), 'N'}, {QColor(200, 120, 20), 'I'},
                                             {QColor(180, 40, 120), 'K'}, {QColor(90, 90, 40), 'E'}};
    std::vector<QPixmap> out;
    for (const auto &[colour, letter] : looks) {
        QImage image(15, 15, QImage::Format_ARGB32);
        // This fill must stay the same colour as the one given to the mask below, which makes
        // exactly matching pixels transparent. A tile colour equal to it would vanish as well.
        image.fill(QColor(255, 0, 255));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(1, 1, 13, 13), 3, 3);
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 15, 15), Qt::AlignCenter, QString(QLatin1Char(letter)));
        // The painter would otherwise stay active until the end of the loop body, so it is ended
        // by hand before the image is converted.
        p.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));
        out.push_back(pixmap);
    }
    return out;
}

// The label starts empty and is filled by showTotals. Right alignment with a shared minimum width
// keeps amounts of different length lined up in their column.
QLabel *amount(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

// The order of construction matters. The data object comes first because the customer editor, the
// text callbacks and bindGrid all reach into it. The signals are connected near the end, when the
// widgets their handlers touch exist, and the two closing calls bring the totals and the enabled
// states in line with the starting data.
TfrmQuickCalc::TfrmQuickCalc(TdmSys &sys, const QString &userName, bool trueCosts, QWidget *parent)
    : QWidget(parent), sys_(sys), pictures_(itemPictures())
{
    setObjectName(QStringLiteral("frmQuickCalc"));
    // The window deletes itself when closed, so it has to be created with new. The OK button
    // merely closes it, which therefore also ends the calculation and its data.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quick Calc"));
    data_ = std::make_unique<TQuickCalcData>(sys, TQuickCalcData::Options{trueCosts, QDate::currentDate()});

    useBox_ = new QGroupBox(QStringLiteral("Use"), this);
    usePriceLevel_ = new QRadioButton(QStringLiteral("Price Level"), useBox_);
    usePriceLevel_->setObjectName(QStringLiteral("rbPriceLevel"));
    useCustomer_ = new QRadioButton(QStringLiteral("Customer"), useBox_);
    useCustomer_->setObjectName(QStringLiteral("rbCustomer"));
    // Checked before toggled is connected, so useChanged does not run here. The matching start
    // state, with the customer box hidden, is set by hand further down.
    usePriceLevel_->setChecked(true);
    auto *useLay = new QHBoxLayout(useBox_);
    useLay->addWidget(usePriceLevel_);
    useLay->addWidget(useCustomer_);

    levelBox_ = new QGroupBox(QStringLiteral("Price Level"), this);
    priceLevel_ = new QComboBox(levelBox_);
    priceLevel_->setObjectName(QStringLiteral("cbPriceLevel"));
    for (const char *l : {"A", "B", "C", "D", "E"})
        priceLevel_->addItem(QLatin1String(l));
    gstInc_ = new QCheckBox(levelBox_);
    gstInc_->setObjectName(QStringLiteral("cbGstInc"));
    auto *levelLay = new QHBoxLayout(levelBox_);
    levelLay->addWidget(ui::buddyLabel(QStringLiteral("Price Level :"), priceLevel_, levelBox_));
    levelLay->addWidget(priceLevel_);
    levelLay->addWidget(ui::buddyLabel(QStringLiteral("GST Inc :"), gstInc_, levelBox_));
    levelLay->addWidget(gstInc_);
    levelLay->addStretch();

    customerBox_ = new QGroupBox(QStringLiteral("Customer"), this);
    customer_ = new ui::DBEdit(&data_->header(), QStringLiteral("ID"), QStringLiteral("Customer ID # :"), customerBox_);
    customer_->setObjectName(QStringLiteral("edCustomer"));
    customer_->installEventFilter(this);
    company_ = new QLabel(customerBox_);
    auto *custLay = new QHBoxLayout(customerBox_);
    custLay->addWidget(ui::buddyLabel(QStringLiteral("Customer ID # :"), customer_, customerBox_));
    custLay->addWidget(customer_);
    custLay->addWidget(company_, 1);
    customerBox_->hide();

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    showCosts_ = new QCheckBox(QStringLiteral("Show Costs"), options);
    showCosts_->setObjectName(QStringLiteral("cbShowCosts"));
    auto *optLay = new QHBoxLayout(options);
    optLay->addWidget(showCosts_);
    // Without the right the whole box is hidden. The check box inside starts unchecked and cannot
    // be reached by the user, so the cost columns stay out of the grid.
    options->setVisible(CheckRights(userName, kRightShowCosts));

    auto *items = new QGroupBox(QStringLiteral("Items"), this);
    db::Table &l = data_->lines();
    // EXTEND and COSTEXT can share a title because bindGrid shows one or the other, not both. The
    // PRICE title is just the starting one; the tax check box and the choice of a customer replace
    // it.
    const std::pair<const char *, int> titles[] = {{"ITEM", 3008}, {"DESC", 3037}, {"QTY", 3038}, {"PRICE", 3086},
                                                   {"EXTEND", 3040}, {"MARGIND", 3211}, {"MARGINP", 3190},
                                                   {"COST", 3188}, {"COSTEXT", 3040}};
    for (const auto &[name, title] : titles)
        l.fieldByName(QLatin1String(name)).displayLabel = LoadZarnResString(title);
    l.fieldByName(kPicture).displayLabel = QStringLiteral(" ");
    // The stored cost is written by the pricing; the grid only shows it.
    for (const char *name : {"DESC", "EXTEND", "COSTEXT", "MARGIND", "MARGINP", "ImgIndex"})
        l.fieldByName(QLatin1String(name)).readOnly = true;
    // The cell text is not taken from the stored field: the data object is asked for the amount to
    // show, and the field argument is ignored. The extension below works the same way, while costs
    // and margins are formatted from their stored values.
    l.fieldByName(kLinePrice).onGetText = [this](const db::Field &) {
        return data_->shownPrice().toString(2);
    };
    l.fieldByName(QStringLiteral("EXTEND")).onGetText = [this](const db::Field &) {
        return data_->shownExtension().toString(2);
    };
    for (const char *name : {"COST", "COSTEXT", "MARGIND", "MARGINP"})
        l.fieldByName(QLatin1String(name)).onGetText = [](const db::Field &f) { return f.asMoney().toString(2); };
    grid_ = new ui::DBGrid(QStringLiteral("Items"), items);
    grid_->setObjectName(QStringLiteral("dbgItems"));
    // A view does not take ownership of its delegate, so the replaced one must be deleted by hand.
    // That happens after the new delegate is set, so the grid never points at a deleted object.
    QAbstractItemDelegate *stock = grid_->itemDelegate();
    cells_ = new TQuickCalcCells(grid_, this);
    grid_->setItemDelegate(cells_);
    delete stock;
    grid_->setEditing(true);
    // Both filters are needed: key presses arrive at the grid itself, mouse events at its
    // viewport. eventFilter tells them apart by the watched object.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    bindGrid();
    auto *itemsLay = new QVBoxLayout(items);
    itemsLay->addWidget(grid_);

    auto *totals = new QGroupBox(QStringLiteral("Totals"), this);
    auto *totLay = new QGridLayout(totals);
    subTotalCaption_ = new QLabel(QStringLiteral("Sub Total :"), totals);
    gstCaption_ = new QLabel(QStringLiteral("GST :"), totals);
    subTotal_ = amount(totals);
    gst_ = amount(totals);
    total_ = amount(totals);
    total_->setObjectName(QStringLiteral("lblTotal"));
    margin_ = amount(totals);
    marginP_ = amount(totals);
    totLay->addWidget(subTotalCaption_, 0, 0);
    totLay->addWidget(subTotal_, 0, 1);
    totLay->addWidget(gstCaption_, 1, 0);
    totLay->addWidget(gst_, 1, 1);
    totLay->addWidget(new QLabel(QStringLiteral("Total :"), totals), 2, 0);
    totLay->addWidget(total_, 2, 1);
    totLay->addWidget(new QLabel(QStringLiteral("Margin :"), totals), 0, 2);
    totLay->addWidget(margin_, 0, 3);
    totLay->addWidget(new QLabel(QStringLiteral("Margin % :"), totals), 1, 2);
    totLay->addWidget(marginP_, 1, 3);

    ok_ = commandButton(2000, "btnOK", this);
    delete_ = commandButton(2004, "btnDelete", this);
    clear_ = commandButton(2033, "btnClear", this);
    print_ = commandButton(2009, "btnPrint", this);
    pick_ = commandButton(2002, "btnPick", this);
    // Pick List acts on the control that has the focus: the button leaves it there.
    pick_->setFocusPolicy(Qt::NoFocus);
    help_ = commandButton(2003, "btnHelp", this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ok_, delete_, clear_, print_, pick_, help_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(useBox_);
    left->addWidget(levelBox_);
    left->addWidget(customerBox_);
    left->addWidget(options);
    left->addWidget(items, 1);
    left->addWidget(totals);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    resize(790, 520);

    // The two radio buttons exclude each other, so this one toggles whichever of them is clicked,
    // and a single connection covers both directions.
    connect(usePriceLevel_, &QRadioButton::toggled, this, [this] { useChanged(); });
    connect(priceLevel_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // While the customer box is on screen the combo must not overwrite the customer's price
        // code. Before the window is shown neither box is visible, and the change is then written.
        // The letter comes from the position: index 2 gives 'C'.
        if (levelBox_->isVisible() || !customerBox_->isVisible())
            data_->header().fieldByName(QStringLiteral("PRICE_CODE")).setAsString(QString(QLatin1Char(char('A' + index))));
    });
    connect(gstInc_, &QCheckBox::toggled, this, [this](bool on) {
        data_->header().fieldByName(QStringLiteral("TAXINC")).setAsBoolean(on);
        // The title is changed before bindGrid sets up the columns again, and showTotals follows
        // because the sub total is hidden when tax is included.
        data_->lines().fieldByName(kLinePrice).displayLabel = LoadZarnResString(on ? 3186 : 3187);
        bindGrid();
        showTotals();
    });
    connect(showCosts_, &QCheckBox::toggled, this, [this](bool on) {
        data_->header().fieldByName(QStringLiteral("SHOWCOSTS")).setAsBoolean(on);
        bindGrid();
        showTotals();
    });
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(delete_, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(clear_, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions that leave a slot, so a failure is reported here and the
        // window stays usable.
        try {
            data_->clearLines();
        } catch (const std::exception &e) {
            ui::showError(e);
        }
    });
    connect(print_, &QPushButton::clicked, this, &TfrmQuickCalc::print);
    connect(pick_, &QPushButton::clicked, this, &TfrmQuickCalc::pickList);
    // Whether Pick List is enabled depends on which control has the focus, so focus moves across
    // the application have to trigger a new check.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateState(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateState(); });
    connect(data_.get(), &TQuickCalcData::totalsChanged, this, &TfrmQuickCalc::showTotals);
    connect(&data_->lines(), &db::DataSet::stateChanged, this, &TfrmQuickCalc::updateState);
    connect(&data_->lines(), &db::DataSet::dataChanged, this, &TfrmQuickCalc::updateState);
    connect(&data_->header(), &db::DataSet::fieldChanged, this, [this] {
        company_->setText(data_->header().fieldByName(QStringLiteral("COMPANY")).asString());
        // This can set off the check box handler, which writes TAXINC back to the header. The
        // exchange ends there, because toggled is emitted only when the checked state really
        // changes.
        gstInc_->setChecked(data_->header().fieldByName(QStringLiteral("TAXINC")).asBoolean());
        updateState();
    });
    connect(data_.get(), &TQuickCalcData::customerSet, this, [this](bool chosen) {
        const bool taxInc = data_->header().fieldByName(QStringLiteral("TAXINC")).asBoolean();
        // Three cases: with no customer the title goes back to 3086; with a customer it is 3186 if
        // TAXINC is set and 3187 if not. A customer's tax setting can thus change the title
        // without a click on the check box.
        data_->lines().fieldByName(kLinePrice).displayLabel = LoadZarnResString(!chosen ? 3086 : taxInc ? 3186 : 3187);
        bindGrid();
    });
    showTotals();
    updateState();
}

TfrmQuickCalc::~TfrmQuickCalc()
{
    // Hiding the window as it goes moves the focus; the data is gone by then.
    disconnect(qApp, nullptr, this, nullptr);
    // The grid is a child widget and is deleted by the base class, after this body and after the
    // form's own members. A signal from its selection model at that point would run updateState on
    // members that no longer exist.
    if (grid_->selectionModel())
        disconnect(grid_->selectionModel(), nullptr, this, nullptr);
}

// Switching in either direction starts from the same state: no customer, level A, tax not
// included. Existing lines are not affected, because updateState disables the choice while there
// are any. The boxes are swapped last: going from level C to Customer, the combo handler still
// sees the level box and writes the same 'A' again.
void TfrmQuickCalc::useChanged()
{
    const bool level = usePriceLevel_->isChecked();
    db::Table &h = data_->header();
    h.fieldByName(QStringLiteral("ID")).clear();
    h.fieldByName(QStringLiteral("PRICE_CODE")).setAsString(QStringLiteral("A"));
    h.fieldByName(QStringLiteral("TAXINC")).setAsBoolean(false);
    priceLevel_->setCurrentIndex(0);
    gstInc_->setChecked(false);
    levelBox_->setVisible(level);
    customerBox_->setVisible(!level);
    updateState();
}

// Derives the enabled states afresh from the data, the focus and the radio buttons, and keeps no
// state of its own. It can therefore be called after any event, in any order and more than once.
void TfrmQuickCalc::updateState()
{
    if (!data_)
        return;
    db::Table &l = data_->lines();
    // The local flag hides the helper of the same name for the rest of this method, so the state
    // test is written out here.
    const bool editing = l.state() == db::DataSetState::Edit || l.state() == db::DataSetState::Insert;
    const bool lines = !l.isEmpty();
    // Prices of the lines belong to the choice they were made under.
    const bool locked = lines || editing;
    useBox_->setEnabled(!locked);
    levelBox_->setEnabled(!locked);
    customerBox_->setEnabled(!locked);
    // An ID made up of blanks counts as no customer. In customer mode the grid then stays
    // disabled, so no line can be entered before there is a customer to price it for.
    const bool customerChosen = !data_->header().fieldByName(QStringLiteral("ID")).asString().trimmed().isEmpty();
    grid_->setEnabled(usePriceLevel_->isChecked() || customerChosen);
    // One button does two jobs: deleteLine cancels a row that is open and deletes one that is
    // posted. The caption follows the same test.
    delete_->setText(LoadZarnResString(editing ? 2005 : 2004));
    delete_->setEnabled(lines || editing);
    clear_->setEnabled(lines);
    print_->setEnabled(lines);
    pick_->setEnabled(pickAllowed());
}

// Picking works in two places: the customer field, and the ITEM column of the grid. pickList
// relies on the same rules, so a change here affects the button, the double click and the pick
// itself.
bool TfrmQuickCalc::pickAllowed() const
{
    if (customer_->hasFocus() && customer_->isEnabled() && customerBox_->isVisible())
        return true;
    // An open cell editor holds the focus itself, as a descendant of the grid. The ancestor test
    // keeps Pick List available while an item is being typed.
    return grid_->isEnabled() && (grid_->hasFocus() || grid_->viewport()->hasFocus() || grid_->isAncestorOf(QApplication::focusWidget()))
           && grid_->currentIndex().isValid() && columnField(grid_->currentIndex().column()) == kLineItem;
}

// May be called repeatedly. It notes the current field, binds the lines, lays out the columns for
// the present cost setting and then returns to that field if it is still shown.
void TfrmQuickCalc::bindGrid()
{
    const bool costs = showCosts_ && showCosts_->isChecked();
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    // The name is read before the new binding, because a column number alone is not enough: column
    // 4 is PRICE or COST depending on the check box. Ticking Show Costs while on PRICE finds no
    // such field afterwards, and the focus step is skipped; on ITEM it is found again.
    const QString at = grid_->dataSetModel() ? columnField(column) : QString();
    grid_->bind(&data_->lines());
    // The Part's order; costs take the price and extension columns.
    grid_->dataSetModel()->setColumns({kLineItem, kPicture, QStringLiteral("DESC"), kLineQty, costs ? kLineCost : kLinePrice,
                                       costs ? QStringLiteral("COSTEXT") : QStringLiteral("EXTEND"),
                                       QStringLiteral("MARGIND"), QStringLiteral("MARGINP"), kOnSale});
    // The flag must stay in the model even though nobody sees the column: the delegate reads it to
    // colour the lines that are on sale.
    grid_->setColumnHidden(columnOf(kOnSale), true);
    grid_->setColumnWidth(columnOf(kPicture), 22);
    // Room for the whole line across the window; the description takes what is left.
    const int digit = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths are counted in digits, so they follow the font. With a digit 7 pixels wide, ITEM asks
    // for 84, the description for 140 and the number columns for 56 each.
    grid_->setColumnTextWidth(0, digit * 12);
    grid_->setColumnTextWidth(2, digit * 20);
    // Columns 3 to 7 run from the quantity to the margin percentage; column 8 is the hidden sale
    // flag. These positions must be kept in step with the list given to setColumns.
    for (int c = 3; c < 8; ++c)
        grid_->setColumnTextWidth(c, digit * 8);
    ui::widenToColumns(*grid_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateState(); });
    if (!at.isEmpty() && columnOf(at) >= 0)
        focusColumn(at);
}

// Without a model or a field the answer is an empty string, which matches none of the field names,
// so callers need no separate check.
QString TfrmQuickCalc::columnField(int column) const
{
    // Upper case: a backend may answer the temporary table's names in lower case.
    const db::Field *f = grid_->dataSetModel() ? grid_->dataSetModel()->fieldAt(column) : nullptr;
    return f ? f->name().toUpper() : QString();
}

// Case is ignored, so mixed-case names can be passed as they are. The result is -1 without a model
// or when the field is not among the columns, as with PRICE while costs are shown; callers must
// expect that.
int TfrmQuickCalc::columnOf(const QString &field) const
{
    ui::DataSetModel *m = grid_->dataSetModel();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->fieldAt(c) && m->fieldAt(c)->name().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void TfrmQuickCalc::focusColumn(const QString &field)
{
    ui::DataSetModel *m = grid_->dataSetModel();
    const int column = columnOf(field);
    // This also covers a missing model, since columnOf answers -1 then. Below this point the model
    // pointer can be used.
    if (column < 0)
        return;
    // A row being inserted takes precedence over the current one. With neither, row 0 is tried,
    // and the check against the row count turns that into no move at all when the grid is empty.
    int row = m->insertRow() >= 0 ? m->insertRow() : grid_->currentIndex().row();
    if (row < 0)
        row = 0;
    if (row >= m->rowCount())
        return;
    grid_->setCurrentIndex(m->index(row, column));
}

// Returns true when the key has been dealt with, which makes eventFilter withhold it from the
// grid. Enter walks from ITEM to QTY to PRICE and on to a new line; with costs shown there is no
// PRICE column, so QTY leads straight to the new line.
bool TfrmQuickCalc::gridKey(int key)
{
    db::Table &l = data_->lines();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // On an empty table Enter starts the first line. The state test keeps a first row that is
        // open but not yet posted from being answered with another append.
        if (l.isEmpty() && !editing(l)) {
            l.append();
            focusColumn(kLineItem);
            return true;
        }
        const QString at = columnField(grid_->currentIndex().column());
        if (at == kLineItem)
            focusColumn(kLineQty);
        else if (at == kLineQty && !showCosts_->isChecked())
            focusColumn(kLinePrice);
        else if (at == kLineQty || at == kLinePrice || at == kLineCost)
            nextLine();
        else
            return false;
        return true;
    }
    case Qt::Key_Insert:
        // With a row already open or no row at all, the key is left to the grid.
        if (editing(l) || l.isEmpty())
            return false;
        // Called while the existing row is still current; after insert the new row would have
        // taken its place.
        data_->markInsert();
        l.insert();
        focusColumn(kLineItem);
        return true;
    case Qt::Key_F4:
        addPreset();
        return true;
    default: return false;
    }
}

// The open row is posted before the new one is added. If posting throws, neither the append nor
// the move of focus happens, so the user stays on the row that was refused.
void TfrmQuickCalc::nextLine()
{
    db::Table &l = data_->lines();
    if (editing(l))
        l.post();
    l.append();
    focusColumn(kLineItem);
}

// An open row is posted first, before either dialog appears. Leaving a dialog without a choice
// adds nothing, but that row remains posted.
void TfrmQuickCalc::addPreset()
{
    db::Table &l = data_->lines();
    if (editing(l))
        l.post();
    int preset = 0;
    if (!picklists::CallPickItemPreset(sys_.MainCon(), preset))
        return;
    orders::TfrmConfigItemPreset dialog(preset);
    if (dialog.ShowModal() != 1)
        return;
    std::vector<TQuickCalcData::PresetLine> rows;
    // Ticked rows are gathered first and handed over in one call. Quantities arrive as floating
    // point and are rounded to two decimals, so 2.678 becomes 2.68.
    for (dialog.First(); !dialog.IsEof(); dialog.Next())
        if (dialog.IsTicked())
            rows.push_back({dialog.GetItem(), db::Money::fromDouble(dialog.GetQty()).rounded(2)});
    data_->addPresetLines(rows);
    focusColumn(kLineItem);
}

// The focus decides what is picked, with the customer field tested first. This works from the
// button because clicking it does not take the focus away.
void TfrmQuickCalc::pickList()
{
    ui::runGuarded([this] {
        if (customer_->hasFocus() && customerBox_->isVisible()) {
            db::Table &h = data_->header();
            QString id = h.fieldByName(QStringLiteral("ID")).asString();
            if (!picklists::CallCustomerPick(sys_.MainCon(), id, sys_.MultiAcct(), entity_, false, false))
                return;
            // Only a header at rest needs to be opened for editing; one that is already open is
            // written to directly.
            if (h.state() == db::DataSetState::Browse)
                h.edit();
            h.fieldByName(QStringLiteral("ID")).setText(id);
            return;
        }
        if (!pickAllowed())
            return;
        db::Table &l = data_->lines();
        QString item;
        // An empty table has no current row to read, so the pick starts without an item in that
        // case.
        orders::PickItem(l.isEmpty() ? QString() : l.fieldByName(kLineItem).asString().trimmed(),
                         TItemTypes{itProduct, itRollStock, itLabour, itNonInventory, itStockItem, itShortEnd}, false,
                         false, QString(), item);
        if (item.trimmed().isEmpty())
            return;
        // The row is opened after an item has been chosen, so backing out of the pick leaves
        // neither a blank new line nor an opened one.
        if (!editing(l)) {
            if (l.isEmpty())
                l.append();
            else
                l.edit();
        }
        l.fieldByName(kLineItem).setText(item);
        focusColumn(kLineItem);
    });
    updateState();
}

void TfrmQuickCalc::print()
{
    ui::runGuarded([this] { PrintQuickCalc(sys_, *data_); });
    updateState();
}

bool TfrmQuickCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The result is assigned only when gridKey returns normally. If it throws, the value
        // remains false and the key is not reported as taken.
        bool taken = false;
        ui::runGuarded([&] { taken = gridKey(key); });
        updateState();
        return taken;
    }
    // The first press of a double click has already made the cell current, so pickAllowed judges
    // the cell under the mouse. Other columns fall through to the normal handling, such as opening
    // an editor.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == customer_ || (watched == grid_->viewport() && pickAllowed()))) {
        pickList();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TQuickCalcCells::TQuickCalcCells(ui::DBGrid *grid, TfrmQuickCalc *form) : ui::DataGridDelegate(grid), form_(form) {}

// The base class fills the option first; the alignment and colours set afterwards would otherwise
// be overwritten.
void TQuickCalcCells::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    ui::DataGridDelegate::initStyleOption(option, index);
    const QString field = form_->columnField(index.column());
    if (field == kLineItem)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const int onSale = form_->columnOf(kOnSale);
    auto *model = qobject_cast<const ui::DataSetModel *>(index.model());
    // The flag is looked up in the same row whatever column is being drawn, so a line on sale
    // turns red as a whole. The edit role gives the value and not its display text. An index from
    // another kind of model leaves the colours alone.
    if (model && onSale >= 0 && model->index(index.row(), onSale).data(Qt::EditRole).toBool()) {
        option->palette.setColor(QPalette::Text, Qt::red);
        option->palette.setColor(QPalette::WindowText, Qt::red);
    }
}

QWidget *TQuickCalcCells::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    // The COST field itself is not read-only, because the pricing has to write to it. Refusing an
    // editor is what keeps the user from typing into the column.
    if (form_->columnField(index.column()) == kLineCost)
        return nullptr;
    return ui::DataGridDelegate::createEditor(parent, option, index);
}

// Gives the look of a cell outside a paint pass: palette and font come from the grid, alignment
// and sale colour from initStyleOption, which is protected in Qt's delegate class.
QStyleOptionViewItem TQuickCalcCells::cellOption(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    option.initFrom(form_->grid());
    initStyleOption(&option, index);
    return option;
}

void TQuickCalcCells::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // columnField answers IMGINDEX, so the constant is converted to match; without that the
    // pictures would be drawn as plain numbers.
    if (form_->columnField(index.column()) != kPicture.toUpper()) {
        ui::DataGridDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected) && form_->grid()->hasFocus();
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const QVariant picture = index.data(Qt::EditRole);
    const int row = index.row();
    const QString item = index.model()->index(row, form_->columnOf(kLineItem)).data(Qt::EditRole).toString();
    // A blank value has to be caught before the conversion, since toInt turns it into 0 and the
    // first picture would appear. A line without an item gets just the background.
    if (picture.toString().trimmed().isEmpty() || item.trimmed().isEmpty())
        return;
    const int n = picture.toInt();
    // There are eight pictures, numbered from 0. A value such as 8 or -1 leaves the cell with its
    // background alone.
    if (n < 0 || n > 7)
        return;
    // The tile is 15 pixels wide and the column 22, so an offset of 2 leaves 5 pixels free on the
    // right.
    painter->drawPixmap(option.rect.left() + 2, option.rect.top() + 2, form_->picture(n));
}

// There are three views. Costs hide the sub total and the GST and put COST in the total; otherwise
// tax-inclusive prices hide just the sub total, and tax-exclusive prices show all three amounts.
// Hidden labels are filled too.
void TfrmQuickCalc::showTotals()
{
    db::Table &h = data_->header();
    const bool costs = showCosts_->isChecked();
    const bool taxInc = h.fieldByName(QStringLiteral("TAXINC")).asBoolean();
    subTotalCaption_->setVisible(!taxInc && !costs);
    subTotal_->setVisible(!taxInc && !costs);
    gstCaption_->setVisible(!costs);
    gst_->setVisible(!costs);
    subTotal_->setText(h.fieldByName(QStringLiteral("SUBTOTAL")).asMoney().toString(2));
    gst_->setText(h.fieldByName(QStringLiteral("GST")).asMoney().toString(2));
    total_->setText(h.fieldByName(costs ? QStringLiteral("COST") : QStringLiteral("TOTAL")).asMoney().toString(2));
    margin_->setText(h.fieldByName(QStringLiteral("MARGIND")).asMoney().toString(2));
    marginP_->setText(h.fieldByName(QStringLiteral("MARGINP")).asMoney().toString(2));
}

// On an existing row under change, the first click drops the changes and a second one deletes the
// row. A new row that was never posted disappears with the first click. The state is refreshed
// afterwards whether or not the data set raised an error.
void TfrmQuickCalc::deleteLine()
{
    db::Table &l = data_->lines();
    try {
        if (l.state() == db::DataSetState::Edit || l.state() == db::DataSetState::Insert)
            l.cancel();
        else if (!l.isEmpty())
            l.deleteRecord();
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    updateState();
}

} // namespace zarn::cm
