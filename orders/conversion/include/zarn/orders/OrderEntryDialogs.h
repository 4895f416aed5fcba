#pragma once
// The small order-entry dialogs behind the document editor's stand-ins:
// "Split Item" (a quantity to split off), "Job Description" (a new job),
// "Delete Invoice" (the reason a document is deleted, logged in
// DelInvoices), "Confirm Deposits for Invoice" (unallocated payments taken
// as the new invoice's deposits) and the order and line choosers of the
// orders-to-invoice conversion. InstallOrderEntryDialogs() puts them behind
// the stand-ins.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <functional>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::orders {

class TOEOrders;

// ---- Split Item ---------------------------------------------------------------
class TfrmSplitQty : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    TfrmSplitQty(db::Money qty, db::Money maxQty, QWidget *parent = nullptr);
    // The typed quantity; message 6097 when it is not a number.
    db::Money GetQty() const;
    db::Money Limit() const { return limit_; }
    void enterText(const QString &text) override;
    QLineEdit *edQty;
    QPushButton *bbnOK;

private:
    void bbnOKClick();
    db::Money limit_;
};
// The quantity to split off, 0 when cancelled.
db::Money ExecuteSplitQtyDialog(db::Money qty, db::Money maxQty);

// ---- Job Description --------------------------------------------------------------
class TfrmNewJob : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    explicit TfrmNewJob(const QString &defaultText, QWidget *parent = nullptr);
    QString Description() const;
    void enterText(const QString &text) override;
    QLineEdit *edJobDesc;
    QPushButton *bbnOK;
};
// Asks for a new job's description only (the caller writes the JOBS row in
// its own unit of work); False when cancelled.
bool AskNewJobDescription(const QString &defaultText, QString &description);
// Asks, then appends the JOBS row with the next job number; the number on
// OK, empty otherwise. A failure raises message 6073 (text 152).
QString CreateNewJobDialog(const QString &defaultText);

// ---- Delete Invoice -------------------------------------------------------------
class TfrmDeleteInvoice : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    TfrmDeleteInvoice(const QString &docNumber, const QString &docType, QWidget *parent = nullptr);
    // The reason typed, then OK.
    void enterText(const QString &text) override;
    QPlainTextEdit *dbmReason;
    QPushButton *bbnOK;
};
// True when the reason was logged; the row is written on OK only.
bool ExecuteDeleteDocumentDialog(const QString &docNumber, const QString &docType, const QString &userName);

// ---- Confirm Deposits for Invoice ----------------------------------------------
class TfrmPayTransfer : public QDialog {
    Q_OBJECT
public:
    TfrmPayTransfer(db::ConnectionPtr con, const QString &customerID, const QString &docKind, const QString &docNumber,
                    QWidget *parent = nullptr);
    bool HasPayments() const;
    // The references offered and ticked.
    QStringList References() const;
    QStringList Ticked() const { return ticked_; }
    void Toggle(const QString &reference);
    // Splits the payment in two: it keeps `amount`, a new "UN" payment takes
    // the rest. "Amount is more then Payment Balance." when not below it.
    void Split(const QString &reference, db::Money amount);
    // Ticked payments become the document's deposits, in one unit of work
    // that holds the document: 16080 when it is gone, 16081 when a deposit
    // is no longer free and whole; nothing is given then.
    void Transfer();
    // Test seam: inside the transfer's unit, before it commits.
    std::function<void()> beforeCommit;
    QTreeWidget *dbgPayments;
    QPushButton *bbnOK;

private:
    void refresh();
    db::ConnectionPtr con_;
    QString customerID_, docKind_, docNumber_;
    QStringList ticked_;
};
void ExecuteDepositTransferDialog(const QString &customerID, const QString &docNumber, const QString &docKind);

// ---- the conversion's choosers --------------------------------------------------
class TfrmPickOrders : public QDialog {
    Q_OBJECT
public:
    TfrmPickOrders(db::ConnectionPtr con, const QString &customerID, TDocType fromKind, TDocType newKind,
                   QWidget *parent = nullptr);
    QStringList Offered() const;
    void SetTicked(const QStringList &numbers);
    QStringList Ticked() const;
    // Problems of one order as message 6537; nothing when it may be converted.
    void CheckOrder(const QString &number);
    // Checks every ticked order; False (the first problem shown) when one fails.
    bool CheckSelection();
    QTreeWidget *dbgOrders;
    QPushButton *bbnOK;

private:
    db::ConnectionPtr con_;
    TDocType fromKind_;
};

// The order-line tree: orders, their top-level lines and each line's cuts,
// all ticked at first; a parent is partly ticked when its children differ.
class TfrmPickOrderLines : public QDialog {
    Q_OBJECT
public:
    TfrmPickOrderLines(db::ConnectionPtr con, const QStringList &numbers, TDocType fromKind, TDocType newKind,
                       QWidget *parent = nullptr);
    void FillTree();
    void FillOrders(TOEOrders &picked) const;
    // Splits the line (RecordNo) or the cut (CutID) of the order; the quantity
    // split off is asked first. False when nothing was split.
    bool SplitLine(const QString &number, int recordNo);
    bool SplitCut(int cutID);
    QTreeWidget *chkList;
    QPushButton *bbnOK;

private:
    void updateOK();
    db::ConnectionPtr con_;
    QStringList numbers_;
    TDocType fromKind_;
};

void InstallOrderEntryDialogs();

} // namespace zarn::orders
