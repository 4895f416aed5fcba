#pragma once
// After a customer order's receipt: the order's other product lines that no
// purchase order serves can be moved onto a roll in stock, one dialog per
// received line. Each assignment is one unit of work on a clone of the
// program's connection: the roll and the product are locked, the stock is
// checked again on them, then the line, its cuts and the stock change
// together or not at all. OK after an assignment redoes the document's cost
// totals.

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLabel;
class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

class TfrmWizard3RelatedItems : public QDialog {
    Q_OBJECT
public:
    // 6006 (161) when the received line is not there; db::SilentAbort when
    // the document has no related line (the dialog is not shown then).
    TfrmWizard3RelatedItems(TdmSys &sys, const QString &docType, double recordNo, const QString &docNumber,
                            QWidget *parent = nullptr);
    ~TfrmWizard3RelatedItems() override;

    void bbnAssignClick();
    // Recalculates the cost totals when something was assigned; closes.
    void bbnOKClick();
    // The assignment of the current related line onto `roll` (at `itemLoc`
    // with stock locations), as the pick answered; raises the refusal.
    void AssignRoll(const QString &roll, int itemLoc);
    bool Assigned() const { return assigned_; }
    int RelatedCount() const;
    // Moves to the related line with this index (0-based).
    void GoToRelated(int index);
    db::Query &Related() const { return *qryRelated_; }

    QLabel *lblType, *lblItem, *lblNumber, *lblQty;
    ui::DBGrid *grdRelated;
    QPushButton *bbnOK, *bbnAssign, *bbnHelp;

private:
    void openRelated();
    void recalcTotals();

    TdmSys &sys_;
    QString docType_, docNumber_;
    double recordNo_;
    std::unique_ptr<db::Query> qryRelated_;
    bool assigned_ = false;
};

// The cost totals of a document from its lines, as OK of the dialog stores
// them (COST, SALESCOST, INSTALL_TC/BC, COMM_TC/BC, COSTFEDTAX, BUFFFEDTAX).
void RecalcRelatedCostTotals(db::Connection &con, const QString &docType, const QString &docNumber);

// One dialog per record number, in order; a document without related lines
// shows none, and an error is shown and the next line follows.
void AssignRelatedStock(TdmSys &sys, const QString &docType, const QString &docNumber, const QList<double> &recordNos);

} // namespace zarn::ip
