#pragma once
// The work-order check of a contractor's invoice line: the job's invoices
// and orders with lines the contractor lays, the labour each allows him,
// and the charge rows that record the difference against one of them as
// the lines of a customer invoice made when the batch posts. A charge row
// is written when it is posted; the first one together with its link
// header, each post and delete one unit of work.

#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

class TWorkOrderRules {
public:
    struct TDocument {
        QString id, type, number, salesman;
        QDate date;
        db::Money subTotal, fedTax;
        db::Money Total() const { return subTotal + fedTax; }
    };
    struct TDocLine {
        QString item, desc, poNumber;
        double qtyShip = 0;
        db::Money cost;
        int itemType = -1; // -1: no such item
        bool labour = false;
        db::Money Extend() const;
    };
    struct TCharge {
        QString item, itemDesc;
        QVariant ship, cost; // null until given
        QVariant itemLoc;
        int itemType = -1;
        db::Money Total() const;
    };

    TWorkOrderRules(TdmSys &sys, const QString &reference, qint64 detailId);

    QString ContractorId() const { return contractor_; }
    QString ContractorName() const { return contractorName_; }
    QString JobNo() const { return jobNo_; }
    QString JobDesc() const { return jobDesc_; }
    db::Money Amount() const { return amount_; }

    const QList<TDocument> &Documents() const { return documents_; }
    int CurrentDocument() const { return document_; }
    void SelectDocument(int index);
    const QList<TDocLine> &DocLines() const { return docLines_; }
    int CurrentLine() const { return line_; }
    void SetCurrentLine(int index) { line_ = index; }

    db::Money WorkOrderTotal() const { return workOrder_; }
    // Posted rows and the one being edited, when it has its values.
    db::Money ExtrasTotal() const;
    db::Money Difference() const { return amount_ - (workOrder_ + ExtrasTotal()); }
    // The extras grid and Add: only when the line differs from the work order.
    bool ChargesOn() const;
    bool AdjustOn() const;
    // Off while charge rows exist that do not balance the difference: the
    // dialog cannot be closed then.
    bool OkOn() const;

    // The selected document's rows for this invoice line, as stored.
    const QList<TCharge> &Charges() const { return charges_; }
    // The row being edited: -1 none, Charges().size() a new one.
    int EditRow() const { return editRow_; }
    const TCharge &Editing() const { return editing_; }
    // Starts a new row (Add, Enter past the last column).
    void Append();
    void Edit(int row);
    void Cancel();
    // Each refuses with its message and keeps the row as it was.
    void SetItem(const QString &text);
    void SetDesc(const QString &text);
    // False when refused silently (no item yet).
    bool SetShip(const QString &text);
    void SetCost(const QString &text);
    // Writes the row being edited; 6009 with what is missing.
    void Post();
    void Delete(int row);
    // A cost correction of the current labour line, posted at once.
    void Adjust(const QString &typed);
    // Closing: posts a row still being edited; false while OK is off.
    bool Close();

    // Tests: runs just before a unit of work commits.
    std::function<void()> beforeCommit;

private:
    void readCharges();
    void write(const QList<TCharge> &rows);

    TdmSys &sys_;
    QString batch_;
    qint64 detailId_;
    QString contractor_, contractorName_, jobNo_, jobDesc_;
    db::Money amount_, workOrder_;
    QList<TDocument> documents_;
    int document_ = -1;
    QList<TDocLine> docLines_;
    int line_ = -1;
    QString header_; // the link header's number; empty without one
    QList<TCharge> charges_;
    int editRow_ = -1;
    TCharge editing_;
};

// The "Check Work Order" window on `rules`, not yet shown.
std::unique_ptr<QDialog> MakeAPWorkOrderCheckDialog(TWorkOrderRules &rules, QWidget *parent = nullptr);
// The dialog on invoice `reference`'s detail line `detailId`.
void CheckWorkOrder(const QString &reference, qint64 detailId);
// The item pick over labour items: the tree for a user holding common right
// 5, else the list; `item` empty when nothing was picked.
void PickLabourItem(const QString &start, QString &item);

} // namespace zarn::ap
