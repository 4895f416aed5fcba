#pragma once
// Late charges: one unposted AR invoice batch holding, for every customer
// marked LATE, a late-charge document (type "LC") of ARLATEFEE percent of
// what is overdue (invoices and late charges due before today) less the
// customer's unapplied credits, when that reaches LATEFEEMIN and is above
// 0.00; its one line goes to LATEACCT (the entity placeholder filled) on the
// zero tax code. "Generate Late Charge Batch" (TfrmLateChg) runs it.
//
// Contract: the customers and their credits are read in one pass each; the
// batch number and the references are taken first, then the header, the
// documents and their lines are written in one db::Transaction, so a
// failure leaves no part of a batch. Nothing is written when nobody
// qualifies.

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

// The batch code written, empty when nobody qualifies. `today` decides what
// is overdue and dates the batch; `beforeCommit` runs inside the unit.
QString GenerateLateCharges(TdmSys &sys, const QString &userName, const QDate &today,
                            const std::function<void()> &beforeCommit = {});

class TfrmLateChg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLateChg(TdmSys &sys, QWidget *parent = nullptr);
    // The batch the last OK wrote, empty when none.
    QString Generated() const { return generated_; }

private:
    TdmSys &sys_;
    QString generated_;
};

// "&Generate Late Charge Batch": the dialog, modal.
void ShowLateChargeBatch();

} // namespace zarn::ar
