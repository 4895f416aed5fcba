#pragma once
// "Stock Clean Up": the item kinds, a class and an on-hand limit; Run lists
// the small remainders, Make Batch writes them off in one adjustment batch
// (StockCleanUp.h). Any change of a choice turns Make Batch off until the
// next Run.

#include "zarn/db/Query.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn::reportcontrols {
class TKvoRptAllCmb;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

void ShowStockCleanUp();

class TfrmStockUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStockUpdate(const QString &userName, QWidget *parent = nullptr);

    void actRun();
    void actMake();
    // The batch Make Batch wrote last; empty when none.
    const QString &MadeBatch() const { return made_; }

    db::Query qryItem_;
    QRadioButton *rbAll = nullptr, *rbRoll = nullptr, *rbStock = nullptr;
    QLineEdit *edLike = nullptr;
    reportcontrols::TKvoRptAllCmb *rptItemClass = nullptr;
    ui::DBGrid *dbgupdate = nullptr;
    QPushButton *bbnRun = nullptr, *bbnMake = nullptr, *bbnHelp = nullptr, *bbnOK = nullptr;

private:
    void changed();
    QString userName_, made_;
};

} // namespace zarn::ip
