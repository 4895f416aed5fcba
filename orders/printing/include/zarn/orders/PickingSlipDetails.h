#pragma once
// "Select Picking Slip Details": which lines of an order document go onto
// its picking slip. Lists only the lines whose item is a product, roll,
// sample, stock item or short end (types 0, 1, 2, 5, 8), all ticked at
// first; a double click or Space toggles a line, the pop-up menu ticks all
// or none, and OK is enabled only while a line is ticked.

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QPushButton;
class QTreeWidget;

namespace zarn::orders {

class TfrmPickingSlipDetails : public QDialog {
    Q_OBJECT
public:
    // `docType` is the one-letter document type of OEDet.TYPE.
    TfrmPickingSlipDetails(const QString &docNumber, const QString &docType, QWidget *parent = nullptr);

    // The record numbers of the ticked lines, in ticking order.
    const QList<int> &GetSelection() const { return selection_; }
    bool IsTicked(int row) const;
    void Toggle();   // the current line
    void mniAllClick();
    void mniNoneClick();

    QTreeWidget *dbgItems;
    QAction *mniAll, *mniNone;
    QPushButton *bbnOK, *bbnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refresh();

    QList<int> selection_;
};

// On OK: `lines` (when given) cleared and filled with the ticked record
// numbers; True. Cancel leaves `lines` as it was.
bool ExecutePickingSlipDetails(const QString &docNumber, const QString &docType, QList<int> *lines);

} // namespace zarn::orders
