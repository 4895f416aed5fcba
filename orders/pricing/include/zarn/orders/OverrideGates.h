#pragma once
// The gates that stop a salesperson until someone with authority agrees:
// the manager override (a margin below the minimum, a deletion without the
// right), the credit-hold password for a new invoice and the sales check
// list. Passwords are checked against stored Argon2id hashes of the
// upper-cased entry and never logged. Wrong tries are counted for the
// program run (per manager; one count for credit hold): after three, the
// next try waits until 60 s after the last wrong one, so reopening the
// dialog gives no fresh tries. Every override asked writes one OverrideLog
// row (never a password).

#include "zarn/base/OverridePassword.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>
#include <map>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zarn::orders {

// Counts of wrong tries for the program run.
class TOverrideTries {
public:
    static TOverrideTries &instance();
    static constexpr int FreeTries = 3;
    static constexpr int WaitSeconds = 60;
    // False while `key` has used its free tries and the last wrong one is
    // under a minute old.
    bool MayTry(const QString &key) const;
    void Failed(const QString &key);
    void Succeeded(const QString &key);
    void Reset() { tries_.clear(); }
    // The clock; tests set their own.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

private:
    struct Count { int wrong = 0; QDateTime last; };
    std::map<QString, Count> tries_;
};

// The key of the credit-hold count.
inline const QString kCreditHoldKey = QStringLiteral("*CREDITHOLD");

// Writes one OverrideLog row: kind "M" margin, "D" deletion, "H" credit hold.
void LogOverride(const db::ConnectionPtr &con, const QString &kind, const QString &manager, const QString &docType,
                 const QString &docNumber, const QString &customer, bool granted);

// The managers who may approve overrides (active users of level 9) into a
// list, by display name with the user name as data, none chosen; the names
// offered; and choosing one by user name in any letter case.
void LoadManagerList(const db::ConnectionPtr &con, QComboBox *list);
QStringList ManagerListNames(const QComboBox *list);
bool SelectManagerByKey(QComboBox *list, const QString &userName);

// "Manager Override". A script picks the manager by user name and types
// the password as text; OK, from a script as from the button, closes only
// after the password was checked.
class TfrmMgrOverRide : public QDialog, public ui::ScriptablePick, public ui::ScriptableInput {
    Q_OBJECT
public:
    // Deletion of a document of that type letter (text 5367).
    TfrmMgrOverRide(const db::ConnectionPtr &con, const QString &docType, QWidget *parent = nullptr);
    // A margin below the minimum (texts 5268 / 5270).
    static TfrmMgrOverRide *CreateForMargin(const db::ConnectionPtr &con, const QString &approvedBy,
                                            db::Money minMargin, db::Money approvedMargin, QWidget *parent = nullptr);
    // Display name of the chosen manager.
    QString GetManager() const;
    QString ManagerUserName() const;
    QString WarningText() const;
    // The managers offered, by display name.
    QStringList ManagerNames() const;

    QComboBox *managers() const { return cbManager_; }
    QLineEdit *password() const { return edOverride_; }
    QPushButton *okButton() const { return btnOK_; }
    int Attempts() const { return attempts_; }

    bool selectKey(const QString &key) override;
    void enterText(const QString &text) override;
    void accept() override;

public slots:
    void OkClicked();

private:
    TfrmMgrOverRide(const db::ConnectionPtr &con, QWidget *parent);
    void setWarning(const QString &text);
    void LoadManagers();
    void updateOk();

    db::ConnectionPtr con_;
    QPlainTextEdit *mmWarning_;
    QComboBox *cbManager_;
    QLineEdit *edOverride_;
    QPushButton *btnOK_;
    int attempts_ = 3;
};

// "Credit Hold!". OK closes only through the password check.
class TfrmCreditHold : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    // EZarnException 6006 (27) for a customer that does not exist.
    TfrmCreditHold(const db::ConnectionPtr &con, const QString &customerID, QWidget *parent = nullptr);
    bool IsOnHold() const { return onHold_; }
    QLineEdit *password() const { return edtMrgOvrRide_; }
    void enterText(const QString &text) override;
    void accept() override { OkClicked(); }

public slots:
    void OkClicked();

private:
    db::ConnectionPtr con_;
    QString customer_;
    bool onHold_ = false;
    QLineEdit *edtMrgOvrRide_;
};

// "Sales Check".
class TfrmSalesCheck : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSalesCheck(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    bool HasChecks() const;
    QListWidget *checks() const { return cblChecks_; }
    QPushButton *okButton() const { return btnOK_; }

private:
    QListWidget *cblChecks_;
    QPushButton *btnOK_;
    int ticked_ = 0;
};

// The entry routines; they answer the stand-ins of the document editor.
bool ExecuteMarginOverrideDialog(QString &approvedBy, db::Money minMargin, db::Money approvedMargin);
bool ExecuteDeleteOverrideDialog(const QString &docType);
bool CheckCreditHoldDialog(const QString &customerID);
int ExecuteSalesCheckDialog();

// The credit-hold password as saved in Sys.MGROVRRIDE (the system defaults
// set it).
using zarn::EncodeOverridePassword;

} // namespace zarn::orders
