#pragma once
// "Aging": a read-only view of one customer's account as of the last aging
// run, its running balances, and, for an invoice or a credit note, that
// document's account entries with its open balance.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QTableWidget;

namespace zarn::cm {

class TfrmCustAging : public QDialog {
    Q_OBJECT
public:
    // A customer without an ARAGING row raises 6006 (361); without a
    // CustBal row 6006 (272).
    TfrmCustAging(db::ConnectionPtr con, const QString &customerID, db::Money total, const QString &docType,
                  const QString &docNumber, QWidget *parent = nullptr);

    QGroupBox *agingBox() const { return aging_; }
    QGroupBox *documentBox() const { return document_; }
    QLabel *balanceLabel() const { return balance_; }
    QTableWidget *entries() const { return entries_; }
    // The value shown beside an aging label ("Balance :").
    QString shown(const QString &caption) const;

private:
    QGroupBox *aging_, *document_;
    QLabel *balance_;
    QTableWidget *entries_;
    QHash<QString, QLabel *> values_;
};

void ShowCustAging(const QString &customerID, const QString &docNumber, const QString &docType, db::Money total);

// Makes the document editor's Aging open the view.
void InstallCustomerAging();

} // namespace zarn::cm
