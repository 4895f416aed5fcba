#pragma once
// Small dialogs cheque preparation, manual cheques and the invoice enquiry
// share: the pick of vendors with open invoices, marking those who already
// have amounts to pay in the cheque batch, and the edit of an open
// invoice's due date (and, where the caller allows, its number).

#include "zarn/picklists/DocPickBase.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::db {
class DataSet;
}

namespace zarn::ap {

// Vendors with open invoices (type "IN", balance not zero) and their total;
// "Done" keeps those with an amount to pay in the batch. The find text is
// bound to its LIKE, never written into the statement.
class TfrmChequePickVendor : public picklists::TDocPickBase {
    Q_OBJECT
public:
    TfrmChequePickVendor(db::ConnectionPtr conn, const QString &batch);
    QString VendorID() const { return FieldText(QStringLiteral("ID")); }
    // Whether the vendor of a listed row has an amount to pay in the batch.
    bool HasCheque(int row) const;

    QCheckBox *ckbDone = nullptr;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
    bool CellTicked(int row, int column) const override;

private:
    QString batch_;
    QSet<QString> withCheque_;
};

// True and the vendor's code when one was picked; `vendor` is emptied first.
bool PickChequeVendor(const db::ConnectionPtr &conn, const QString &batch, QString &vendor);

// The caller's data set, on an AP invoice row, edited: OK posts it, anything
// else cancels it; the number edit shows only when `showInvoiceNumber`.
class TfrmNumDue : public QDialog {
    Q_OBJECT
public:
    TfrmNumDue(db::DataSet &invoice, bool showInvoiceNumber, QWidget *parent = nullptr);

    QLabel *lblInvno = nullptr, *lblDue = nullptr;
    QLineEdit *dbeInvno = nullptr;
    QDateEdit *dbeDue = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

private:
    db::DataSet &invoice_;
};

void EditInvoiceInfo(db::DataSet &invoice, bool showInvoiceNumber, int helpContext);

} // namespace zarn::ap
