#pragma once
// "Enter / Edit Adjustments": one quantity adjustment batch (BATCHTTL of
// type "IP", held in edit, so locked against every other user, while the
// window is open) and its lines (IPAdjust) in an editable grid, saved one
// by one under the line rules of TAdjustmentRules (with the stock test).
//
// Contract:
// - Opening an existing batch that another user holds raises the
//   lock-owner message ("Record locked by ..."); a missing batch 6006
//   naming 215; a new batch that cannot be made 6232 naming 215.
// - OK saves the pending line and the batch row and closes; a refused line
//   keeps the window open with its message.
// - Kill removes the lines and the batch row in one unit and closes.
// - Load reads a count sheet (StockTakeSheet.h) into lines, "Stock Take
//   Adjustment", and ends with 5045.

#include "zarn/db/Table.h"
#include "zarn/ip/AdjustRules.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace zarn::ui {
class DBEdit;
class DBGrid;
} // namespace zarn::ui

namespace zarn::ip {

// The command: the batch choice (New allowed), then the editor for it.
void ShowAdjustments();

class TfrmAdjustment : public QDialog {
    Q_OBJECT
public:
    // `batch` an IP batch number or "NEW".
    TfrmAdjustment(const QString &batch, const QString &userName, QWidget *parent = nullptr);
    ~TfrmAdjustment() override;

    QString Batch() const;
    TAdjustmentRules &Rules() { return *rules_; }

    db::Table tblBatchTTL, tblIPAdjust;

    void actOK();
    void actAdd();
    void actDelete();
    void actKill();
    void actPrint();
    void actCloneRoll();
    // Pick List on the grid's current cell: the account through the
    // non-inventory account pick, the date through the calendar.
    void actPick();
    // Reads the workbook at `path` into lines; answers the lines added.
    int LoadSheet(const QString &path);
    void actLoad();

    ui::DBEdit *dbeDate = nullptr, *dbePeriod = nullptr, *dbeDesc = nullptr;
    QLabel *lblMessages = nullptr, *lblOnHand = nullptr;
    ui::DBGrid *dbgAdjust = nullptr;
    QPushButton *bbnOK = nullptr, *bbnAdd = nullptr, *bbnDelete = nullptr, *bbnKill = nullptr, *bbnPrint = nullptr,
                *bbnLoad = nullptr, *bbnPick = nullptr, *bbnHelp = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openHeader(const QString &batch);
    void buildForm();
    void refresh();

    QString userName_;
    std::unique_ptr<TAdjustmentRules> rules_;
    bool done_ = false;
};

} // namespace zarn::ip
