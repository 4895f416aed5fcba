#pragma once
// "Delete multiple lines": the document's top-level lines (those whose item
// is in ITEM) with a tick each; a double-click ticks or unticks a line. OK
// is offered while a line is ticked and asks once for the count before it
// closes; the chosen record numbers come back in the order they were ticked.

#include "zarn/db/Query.h"

#include <QDialog>
#include <QList>

class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::orders {

class TdmNewInv;

class TfrmNewInvMultiDel : public QDialog {
    Q_OBJECT
public:
    TfrmNewInvMultiDel(TdmNewInv &dataModule, const QString &docType, const QString &docNumber,
                       QWidget *parent = nullptr);

    // Ticks the line of `recordNo`, or unticks it when ticked.
    void ToggleLine(double recordNo);
    const QList<double> &Ticked() const { return ticked_; }
    // OK: asks "Are you sure ..."; Yes closes with OK, No keeps the form.
    void ConfirmOK();

    ui::DBGrid *dbgLines;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void calcFields(db::DataSet &ds);
    void updateOK();

    QString docType_;
    db::Query qryLines_;
    QList<double> ticked_;
};

// Shows the dialog; on OK fills `lines` with the chosen record numbers and
// answers True.
bool ExecuteMultiLineDelete(TdmNewInv &dataModule, const QString &docNumber, const QString &docType,
                            QList<double> &lines);

} // namespace zarn::orders
