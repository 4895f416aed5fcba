/*
 * Shows an Excel price list in a window and returns the price the user double-clicks. The entry
 * function checks the file, builds the dialog and runs it; the dialog opens the workbook and makes
 * one tab per sheet. A sheet's cells are read into its grid when its tab is first shown. A
 * double-click turns the cell's displayed text into Money, and success closes the dialog. When no
 * price is chosen the caller gets a default Money.
 */
#include "zarn/orders/ExcelPricePicker.h"
#include "../pricing/PricingSupport.h"

#include "zarn/orders/LineTools.h"
#include "zarn/sheets/Address.h"
#include "zarn/sheets/Workbook.h"
#include "zarn/ui/Prompt.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {
// Cells shown at most, so a huge sheet cannot stall the dialog.
constexpr int kMaxRows = 5000;
// Cells past row 5000 or past column 200, which is GR, are not loaded and so cannot be picked.
constexpr int kMaxColumns = 200;
} // namespace

// Works on displayed text, so "$232.00" gives 232.00. Text that leaves nothing after filtering,
// such as a plain word, gives no price.
std::optional<db::Money> PriceFromCellText(const QString &text)
{
    QString kept;
    KeepDigitsAndPoint(text, kept);
    kept = kept.trimmed();
    if (kept.isEmpty())
        return std::nullopt;
    return db::Money::parse(kept);
}

// The workbook is opened before any widget is built, so a SheetError leaves the constructor at
// once and is handled by PickExcelPriceDialog.
TfrmExcelPricePicker::TfrmExcelPricePicker(const QString &fileName, QWidget *parent)
    : QDialog(parent), book_(sheets::Workbook::open(fileName, sheets::Workbook::Access::Read))
{
    setObjectName(s("frmExcelPricePicker"));
    setWindowTitle(s("Excel Price Picker"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(s("OleContainer"));
    tabs_->setTabPosition(QTabWidget::South);
    layout->addWidget(tabs_, 1);
    auto *status = new QStatusBar(this);
    status->setObjectName(s("StatusBar"));
    auto *hint = new QLabel(s("Double Click on the Price that you want to use"), status);
    hint->setObjectName(s("StatusText"));
    status->addWidget(hint, 1);
    status->setSizeGripEnabled(true);
    layout->addWidget(status);
    // Tabs are added in sheet order, because the tab index is later used as the sheet index.
    for (const QString &name : book_->sheetNames()) {
        auto *grid = new QTableWidget(tabs_);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tabs_->addTab(grid, name);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { PickCell(r, c); });
    }
    // Sheets are read when first shown.
    connect(tabs_, &QTabWidget::currentChanged, this, &TfrmExcelPricePicker::fillSheet);
    // Setting the index a tab widget already has sends no signal, so when the active sheet is the
    // current tab it is filled by hand. Otherwise setCurrentIndex triggers the fill.
    const int active = book_->activeSheetIndex();
    if (active == tabs_->currentIndex())
        fillSheet(active);
    tabs_->setCurrentIndex(active);
    resize(760, 520);
}

TfrmExcelPricePicker::~TfrmExcelPricePicker() = default;

QTableWidget *TfrmExcelPricePicker::sheetGrid(int index) const
{
    // An index without a tab, such as -1, gives null, which both callers test for.
    return qobject_cast<QTableWidget *>(tabs_->widget(index));
}

void TfrmExcelPricePicker::fillSheet(int index)
{
    QTableWidget *grid = sheetGrid(index);
    if (!grid || grid->property("filled").toBool())
        return;
    grid->setProperty("filled", true);
    sheets::Sheet &sheet = book_->sheet(index);
    const int rows = std::min(sheet.lastRow(), kMaxRows), columns = std::min(sheet.lastColumn(), kMaxColumns);
    grid->setRowCount(rows);
    grid->setColumnCount(columns);
    for (int c = 1; c <= columns; ++c) {
        const QString letters = sheets::ColumnLetters(c);
        grid->setHorizontalHeaderItem(c - 1, new QTableWidgetItem(letters));
    }
    // Sheet cells count from 1 and grid cells from 0, so B2 lands in grid position (1, 1). Empty
    // cells get no item, which PickCell treats as nothing to pick.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            const sheets::Cell cell = sheet.cell(r, c);
            if (cell.isEmpty())
                continue;
            auto *item = new QTableWidgetItem(cell.shownText());
            if (cell.kind() == sheets::CellKind::Number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r - 1, c - 1, item);
        }
}

// Returns false and leaves the dialog open when the cell is empty or holds no price, so the user
// can try another.
bool TfrmExcelPricePicker::PickCell(int row, int column)
{
    QTableWidget *grid = sheetGrid(tabs_->currentIndex());
    const QTableWidgetItem *item = grid ? grid->item(row, column) : nullptr;
    if (!item)
        return false;
    const auto price = PriceFromCellText(item->text());
    if (!price)
        return false;
    price_ = *price;
    accept();
    return true;
}

db::Money PickExcelPriceDialog(const QString &fileName, const QString &item, const QString &description)
{
    if (!QFileInfo::exists(fileName) || !fileName.toUpper().contains(s(".XLS")))
        return {};
    // Declared outside the try block so that the form outlives it; only building the form is
    // guarded, not running it.
    std::unique_ptr<TfrmExcelPricePicker> made;
    try {
        made = std::make_unique<TfrmExcelPricePicker>(fileName, ui::dialogOwner());
    } catch (const sheets::SheetError &e) {
        // The caller keeps its ordinary price.
        ui::showMessage(ui::MessageKind::Error, -1, e.message());
        return {};
    }
    TfrmExcelPricePicker &form = *made;
    form.setWindowTitle(form.windowTitle() + s(" for : ") + item.trimmed() + s(" - ") + description.trimmed());
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.Price() : db::Money();
}

} // namespace zarn::orders
