#pragma once
// "Correct Extended PO Cost": the correct extended cost of a receipted line
// of a customer or multi order, kept as a pending extra for the supplier
// invoice (APBtchDtExtra, one row per line by DetailID = the line's RecID):
// QtyShip +1 when the correction raises the cost (or keeps it), -1 when it
// lowers it, Cost the size of the difference. Clear deletes the row.

#include "zarn/db/Money.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::ip {

class TfrmEditPOCorrectCost : public QDialog {
    Q_OBJECT
public:
    enum Result { crNone, crOK, crClear };
    // A missing line raises 6006 naming 263.
    TfrmEditPOCorrectCost(qint64 recId, QWidget *parent = nullptr);
    Result Answer() const { return answer_; }
    db::Money NewExtended() const;

    QLineEdit *edNewExtended = nullptr;
    QLabel *lblOrder = nullptr, *lblCost = nullptr, *lblReceipted = nullptr, *lblExtend = nullptr, *lblCurrent = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnClear = nullptr;

private:
    Result answer_ = crNone;
};

// Writes the correction of line `recId` for the new extended amount.
void CorrectLineCost(qint64 recId, db::Money newExtended);
// Deletes the line's pending correction.
void ClearLineCost(qint64 recId);
// The dialog, then what it answered.
void ExecuteCorrectCost(qint64 recId, QWidget *parent);

} // namespace zarn::ip
