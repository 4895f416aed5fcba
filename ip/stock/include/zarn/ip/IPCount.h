#pragma once
// "Physical Inventory Count": the stock take of one count batch (BATCHTTL of
// type "PC", held in edit while the window is open) over TStockTake. The
// form is also the variance report's parameter form: its class, sub-class,
// option and batch controls make the report's options block.
//
// Contract: Set writes the current row's count (one unit); Restore, Adjust
// and Kill as TStockTake says; Adjust is enabled only after Variation ran
// since the last Set or change of the list; every refusal is a message.

#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Table.h"
#include "zarn/ip/StockTake.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace zarn::reportcontrols {
class TKvoRptAllCmb;
class TKvoRptCheckGroup;
class TKvoRptNVC;
} // namespace zarn::reportcontrols

namespace zarn::ui {
class DBEdit;
class DBGrid;
} // namespace zarn::ui

namespace zarn::ip {

// The command: the batch choice (New allowed), then the form for it.
void ShowPhysicalCount();

class TfrmPhysicalCount : public TKvoRptForm {
    Q_OBJECT
public:
    TfrmPhysicalCount(const QString &batch, const QString &userName, QWidget *parent = nullptr);
    ~TfrmPhysicalCount() override;

    TStockTake &Take() { return *take_; }
    QString Batch() const;

    void actSet();
    void actRestore();
    void actVariation();
    void actAdjust();
    void actKill();
    void actFind();
    void actOK();
    // Reopens the list from the choosers and options.
    void reopen();

    db::Table tblBatchTTL;
    reportcontrols::TKvoRptAllCmb *rptClass = nullptr, *rptSubClass = nullptr;
    reportcontrols::TKvoRptCheckGroup *rptOptions = nullptr;
    reportcontrols::TKvoRptNVC *nvcBatch = nullptr;
    ui::DBEdit *dbeDesc = nullptr;
    ui::DBGrid *dbgCount = nullptr;
    QLineEdit *edNewQty = nullptr, *edFind = nullptr;
    QPushButton *bbnSet = nullptr, *bbnRestore = nullptr, *bbnVariation = nullptr, *bbnAdjust = nullptr,
                *bbnKill = nullptr, *bbnFind = nullptr, *bbnOK = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openHeader(const QString &batch);
    void buildForm();
    void refresh();
    void showCount();

    QString userName_;
    std::unique_ptr<TStockTake> take_;
    bool done_ = false;
    bool columnsSet_ = false;
};

} // namespace zarn::ip
