#pragma once
// The dialogs that let a user type a purchase-order, invoice or job number
// instead of taking the next one from the system counter. Each is shown
// through the prompt service; an empty answer means "take it automatically".
// They work on the connection of the TSysNumbers they are given.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::db {
class Table;
}

namespace zarn {

class TSysNumbers;

// The purchase-order and invoice number dialogs: letters typed become
// capitals, OK needs a number, and a number longer than the register's field
// (message 6003) or already in the register (message 6004) is refused on
// leaving the edit and on OK.
class TfrmManualNumber : public QDialog {
    Q_OBJECT
public:
    ~TfrmManualNumber() override;

    // The trimmed number after OK; empty after Autogen.
    QString Number() const { return number_; }

    QGroupBox *group;
    QLabel *lbMessage;
    QLabel *lbLabel;
    QLineEdit *edit;
    QPushButton *bbnOK;
    QPushButton *bbnAutogen;

    // OK: refuses a number that fails the checks (shown, focus back in the
    // edit), else records it when the dialog keeps a register.
    void accept() override;

protected:
    struct Names {
        const char *group, *edit, *autogen;
    };
    // `word` is the message number that words every caption; `table` and
    // `field` name the register of typed numbers. With a `type`, the register
    // is a document table keyed on (field, TYPE): only its documents of that
    // type count, and the typed number is right-justified to the field's
    // width on leaving the edit, as such keys are stored.
    TfrmManualNumber(int word, const QString &table, const QString &field, bool records, const Names &names,
                     db::ConnectionPtr con, QWidget *parent, const QString &type = {});

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void check(); // raises 6003 or 6004
    bool checkShown();
    void layOut();

    int word_;
    QString field_;
    QString type_;
    bool records_;
    std::unique_ptr<db::Table> register_;
    QString number_;
    bool checking_ = false;
};

class TfrmManualPONo : public TfrmManualNumber {
    Q_OBJECT
public:
    // Mode 0 words the dialog as a purchase-order number, any other mode as
    // a manual number. OK records the number in PONOS.
    TfrmManualPONo(int mode, db::ConnectionPtr con, QWidget *parent = nullptr);
};

// Where a typed invoice number must be new: the register of typed invoice
// numbers (INVNOS), or the order documents' invoices (OE rows of type "I"),
// which the posting library checks.
enum class InvoiceRegister { InvNos, OEInvoices };

class TfrmManualInvNo : public TfrmManualNumber {
    Q_OBJECT
public:
    // Checks the register given; OK records nothing.
    explicit TfrmManualInvNo(db::ConnectionPtr con, QWidget *parent = nullptr,
                             InvoiceRegister reg = InvoiceRegister::InvNos);
};

// Closes only through its buttons. OK is enabled while the text is not
// empty, fits JOBNO and is no job yet; Autogen takes the next job number
// that is not in use.
class TfrmManualJobNo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManualJobNo(TSysNumbers &numbers, QWidget *parent = nullptr);
    ~TfrmManualJobNo() override;

    // The edit's text after OK; the trimmed automatic number after Autogen.
    QString Number() const { return number_; }

    QGroupBox *gbJobNo;
    QLabel *lbMessage;
    QLabel *lbLabel;
    QLineEdit *edJobNumber;
    QPushButton *bbnOK;
    QPushButton *bbnAuto;

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateOK();
    void autogen();

    TSysNumbers &numbers_;
    std::unique_ptr<db::Table> jobs_;
    int jobNoSize_ = 0;
    QString number_;
    bool closing_ = false;
};

// Empty `number` after the call: take the number automatically.
void AskManualPONumber(int mode, QString &number, TSysNumbers &numbers);
void AskManualInvoiceNumber(QString &number, TSysNumbers &numbers,
                            InvoiceRegister reg = InvoiceRegister::InvNos);
void AskManualJobNumber(QString &number, TSysNumbers &numbers);

} // namespace zarn
