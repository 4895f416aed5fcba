#pragma once
// The report e-mail dialog: addresses a message with a report file attached
// and sends it through the mail server of the settings file. The report
// library's variant (TfrmKvoRepEmail_Package) picks on its own connection
// and can send without being shown.

#include "zarn/base/SmtpMail.h"
#include "zarn/base/VemailSetup.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zarn::db {
class Connection;
}

namespace zarn::base {

// Shows the e-mail dialog modally for `attachment` (a file the caller owns
// and deletes afterwards) with `subject`, and frees it.
void RunKvoRepEmail(const QString &attachment, const QString &subject);
// The report library's variant: `connection` serves the Pick button; without
// one the button is hidden.
void RunKvoRepEmail_Package(const QString &attachment, const QString &subject, zarn::db::Connection *connection);

// ---- address picks -----------------------------------------------------------

// The address books of the three-way question: Yes, Cancel (or closing the
// question) and No.
enum class PickSource { Customer, Prospect, Vendor };

struct EmailPickRequest {
    PickSource source = PickSource::Customer;
    // The dialog's own connection (report library); null: the program's main
    // connection.
    zarn::db::Connection *connection = nullptr;
    // The report library picks vendors with its vendor e-mail pick; the
    // programs with the record pick of VendorEmailRecordPick().
    bool reportLibrary = false;
};

// Answers the picked address, empty when nothing was picked.
using EmailAddressPicker = std::function<QString(const EmailPickRequest &)>;
// Filled by the pick-list library at start-up; an empty function removes it.
// Without a picker the Pick button is hidden.
void setEmailAddressPicker(EmailAddressPicker picker);
bool hasEmailAddressPicker();

// The programs' vendor choice: a record pick over this query.
struct VendorEmailRecordPickDef {
    QString sql;
    QString caption;
    QString resultField;
    QStringList findFields;
    QList<int> findCaptions; // message numbers
    QList<int> columnTitles; // message numbers
    int defaultChoice = 1;
};
const VendorEmailRecordPickDef &VendorEmailRecordPick();

// ---- the dialog --------------------------------------------------------------

class TfrmKvoRepEmail : public QDialog {
    Q_OBJECT
public:
    TfrmKvoRepEmail(const QString &attachment, const QString &subject, QWidget *parent = nullptr);

    // Host and sender from the settings file, then the Send rule.
    void LoadINI();
    // The Send rule: To, host and sender all given (trimmed).
    void ToFieldChange();
    void EnablePick();
    void DisablePick();
    // The three-way question, the pick, and the address put into the active
    // address field. Does nothing unless an address field is active.
    void bbnPickClick();
    // The set-up dialog; on OK the values are taken over and saved.
    void bbnSetupClick();
    // Asks about an empty subject or body, then sends and closes with OK.
    // A failure restores the dialog and raises EZarnException 6026 with the
    // error's text.
    void bbnOKClick();

    // Cuts `text` at each ";" into addresses without the blanks around them,
    // skipping empty pieces, and appends them to `list`.
    static void AddEmailsToList(const QString &text, QStringList &list);

    const QString &host() const { return host_; }
    const QString &sender() const { return sender_; }
    const QString &attachment() const { return attachment_; }
    // Each setter applies the Send rule.
    void SetHost(const QString &host);
    void SetSender(const QString &sender);
    void SetAttachment(const QString &attachment);
    QString GetToField() const;
    QString GetCCField() const;
    QString GetBCCField() const;
    void SetToField(const QString &text);
    void SetCCField(const QString &text);
    void SetBCCField(const QString &text);

    // The message as the fields describe it now.
    MailMessage ComposeMessage() const;

    QWidget *pnlForm;
    QGroupBox *gbDetails;
    QLineEdit *edTo;
    QLineEdit *edCC;
    QLineEdit *edBCC;
    QLineEdit *edSubject;
    QGroupBox *gbMessage;
    QPlainTextEdit *mmMessage;
    QGroupBox *gbLog;
    QListWidget *lbLog;
    QWidget *pnlButtons;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnPick;
    QPushButton *bbnSetup;
    QPushButton *bbnHelp;

protected:
    // The report library's variant: picks on `connection`.
    TfrmKvoRepEmail(const QString &attachment, const QString &subject, zarn::db::Connection *connection,
                    bool reportLibrary, QWidget *parent);

    // Steps 2 to 5 of a send: with `quiet` no box, log or message is shown
    // and the error is raised as MailError; otherwise the log view runs and
    // the error is raised as EZarnException 6026. Closes with OK on success.
    void SendMessage(bool quiet);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(const QString &subject);
    QLineEdit *activeAddressEdit() const;
    void showLogView(bool on);
    void idSMTPStatus(const QString &text);
    void guarded(void (TfrmKvoRepEmail::*handler)());

    QString attachment_;
    QString host_;
    QString sender_;
    zarn::db::Connection *connection_ = nullptr;
    bool reportLibrary_ = false;
    QSize formSize_;
};

// The report library's variant.
class TfrmKvoRepEmail_Package : public TfrmKvoRepEmail {
    Q_OBJECT
public:
    TfrmKvoRepEmail_Package(const QString &attachment, const QString &subject, zarn::db::Connection *connection,
                            QWidget *parent = nullptr);

    // Shown: as bbnOKClick's send (errors raise 6026) and true. Hidden (the
    // unattended run): sends without any box, log or message and answers
    // false on any error; LastError() then tells why.
    bool Send();
    const QString &LastError() const { return lastError_; }

private:
    QString lastError_;
};

} // namespace zarn::base
