#pragma once
// "Excel Price Picker": an item's spreadsheet price list shown read-only,
// the workbook's active sheet first and a tab for each other sheet, cells
// showing their shown text. Double-clicking a cell whose text holds a
// number picks it (only its digits and point count). Nothing in the
// workbook runs; the file is only read.

#include "zarn/db/Money.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class QTabWidget;
class QTableWidget;

namespace zarn::sheets {
class Workbook;
}

namespace zarn::orders {

class TfrmExcelPricePicker : public QDialog {
public:
    // Raises sheets::SheetError when the file cannot be read.
    explicit TfrmExcelPricePicker(const QString &fileName, QWidget *parent = nullptr);
    ~TfrmExcelPricePicker() override;
    // A double-click on a cell of the shown sheet: true (and the dialog
    // closes with OK) when its text gives an amount.
    bool PickCell(int row, int column);
    db::Money Price() const { return price_; }
    QTabWidget *tabs() const { return tabs_; }
    QTableWidget *sheetGrid(int index) const;

private:
    void fillSheet(int index);
    std::unique_ptr<sheets::Workbook> book_;
    QTabWidget *tabs_ = nullptr;
    db::Money price_;
};

// The amount a cell's shown text gives: its digits and point, trimmed;
// nothing when that is no amount.
std::optional<db::Money> PriceFromCellText(const QString &text);

// Installed behind PickExcelPrice: 0 without a dialog when the file does not
// exist or is not named like a workbook.
db::Money PickExcelPriceDialog(const QString &fileName, const QString &item, const QString &description);

} // namespace zarn::orders
