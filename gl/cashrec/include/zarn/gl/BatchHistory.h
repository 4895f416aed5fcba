#pragma once
// The reconciliation's drill-downs: the received payments of one AR payment
// batch ("Payment Batch # : ") and the cheques of one AP cheque batch
// ("Cheque Batch # : "), read-only, with ticks (not stored) and the sum of
// the ticked amounts, for matching part of a batch against the statement.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDialog>
#include <QSet>

class QLabel;
class QTableWidget;

namespace zarn::gl {

class TfrmBatchHistory : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Payments, Cheques };
    TfrmBatchHistory(db::ConnectionPtr con, Kind kind, const QString &batch, QWidget *parent = nullptr);

    // Ticks an unticked row, unticks a ticked one; nothing on an empty list.
    void Toggle(int row);
    void All();
    void None();
    db::Money TickTotal() const { return total_; }
    int RowCount() const;

    QTableWidget *grid = nullptr;
    QLabel *lbTotal = nullptr;

private:
    void showTotal();
    std::vector<db::Money> amounts_;
    QSet<int> ticked_;
    db::Money total_;
    int tickColumn_ = 0;
};

void ShowPaymentBatchHistory(const QString &batch);
void ShowChequeBatchHistory(const QString &batch);

} // namespace zarn::gl
