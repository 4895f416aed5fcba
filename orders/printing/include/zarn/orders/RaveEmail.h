#pragma once
// The e-mail dialog for files the program has just generated (order
// document PDFs, letters). Single mode: one e-mail with one attachment,
// addressed to a customer, prospect or vendor whose address is filled in.
// Batch mode: a list of prepared e-mails (TEmail), one per generated file,
// each reviewed and sent on its own or all at once; a sent e-mail leaves the
// list and its file is deleted, and the dialog deletes the files of the
// e-mails still listed when it goes. Every e-mail goes out through the one
// sending path, base::SendMail, with the host and sender of the settings
// file. A failed send raises EZarnException 6026 and leaves the dialog as it
// was: in Send All, the failed e-mail and those after it stay listed.

#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zarn::base {
struct MailMessage;
}

namespace zarn::orders {

// Person kinds of an addressee: 0 none, 1 customer, 2 prospect, 3 vendor.
enum TEmailPersonKind { epkNone = 0, epkCustomer = 1, epkProspect = 2, epkVendor = 3 };

// One prepared e-mail of a batch. Deletes FileName, when it still exists,
// as it goes.
class TEmail {
public:
    TEmail() = default;
    ~TEmail();
    TEmail(const TEmail &) = delete;
    TEmail &operator=(const TEmail &) = delete;

    QStringList Attachments; // starts with the generated file
    QString BlindCopyTo;     // addresses separated by ";"
    QStringList Body;
    QString EMailAddress; // recipients separated by ";"
    QString PersonID;
    QString Subject;
    QString Title; // the subject it was prepared with; the window caption
    int PersonKind = epkNone;
    QString CopyTo;
    QString FileName;

    void SetEMailAddress(const QString &address) { EMailAddress = address; }
};

// An addressee as the person box shows it.
struct TEmailPerson {
    QString DSP_ID;
    QString DSP_NAME;
    QString EMAIL;
};
// Finds the person of that kind on the main connection; raises
// EZarnException 6006 (with the kind's name) when there is none.
TEmailPerson FindEmailPerson(int personKind, const QString &personId);

class TfrmRaveEmail : public QDialog {
    Q_OBJECT
public:
    // Single mode.
    TfrmRaveEmail(const QString &attachment, const QString &subject, const QString &personId, int personKind,
                  QWidget *parent = nullptr);
    // Batch mode.
    static TfrmRaveEmail *CreateMulti(QWidget *parent = nullptr);
    ~TfrmRaveEmail() override;

    bool IsBatch() const { return batch_; }

    // Batch: one prepared e-mail (6006 and nothing added when the addressee
    // is missing).
    void AddEmail(const QString &attachment, const QString &subject, const QString &personId, int personKind);
    // Batch: shows the first e-mail and runs the dialog modally (6179 when
    // nothing was prepared); answers the modal result.
    int ShowBatch();
    int EmailCount() const;
    TEmail *Email(int index) const;
    // The generated files whose e-mails went out, in sending order.
    const QStringList &SentFiles() const { return sentFiles_; }

    void LoadSMTPSettings();
    // Send and Send All enabled as the boxes and the settings allow.
    void UpdateEnabling();
    bool OthersHaveRecipients() const;
    // Stores the boxes into the shown e-mail and shows the selected one.
    void lbMultiEmailsClick();
    // Asks about an empty subject or message, then sends the shown e-mail.
    void bbnOKClick();
    void bbnSendAllClick();
    void bbnSetupClick();
    void bbnBrowseClick();
    // Backspace in the attachments box with the caret at `caret`.
    void RemoveAttachmentAt(int caret);
    void ShowAttachments();
    // The attachments of the shown e-mail (single mode: the dialog's).
    QStringList &CurrentAttachments();

    QGroupBox *gbEmails, *gbDetails, *gbPerson, *gbMessage, *gbLog;
    QListWidget *lbMultiEmails, *lbLog;
    QLineEdit *edTo, *edCC, *edBCC, *edSubject, *edAttachments;
    QLabel *lblID, *lblName;
    QPlainTextEdit *mmMessage;
    QWidget *pnlButtons;
    QPushButton *bbnSendAll, *bbnOK, *bbnCancel, *bbnSetup, *bbnBrowse, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TfrmRaveEmail(QWidget *parent);
    void build();
    void ShowPerson(int personKind, const QString &personId);
    void StoreShown();
    void EnableGroups(bool on);
    void RemoveCurrentEmail();
    bool CheckSubjectsAndMessages();
    // Sends one message; failures raise EZarnException 6026.
    void Send(const base::MailMessage &message);
    base::MailMessage Compose(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                              const QString &body, const QStringList &attachments) const;
    void guarded(void (TfrmRaveEmail::*handler)());

    bool batch_ = false;
    QStringList attachments_; // single mode
    QString personId_;
    int personKind_ = epkNone;
    QString host_, sender_;
    int shown_ = -1;
    bool othersHaveRecipients_ = true;
    QStringList sentFiles_;
};

// Single mode, modal, freed: true when the e-mail was sent.
bool ShowEmailDocumentDialog(const QString &attachment, const QString &subject, const QString &personId,
                             int personKind);
// As above; after a send `messageText` receives the message typed.
bool ShowEmailDocumentGetMessage(const QString &attachment, const QString &subject, const QString &personId,
                                 int personKind, QString &messageText);
// As above; after a send `address` receives the To box it went to, else it
// is emptied.
bool ShowEmailDocumentGetAddress(const QString &attachment, const QString &subject, const QString &personId,
                                 QString &address, int personKind);
// A batch dialog the caller owns.
TfrmRaveEmail *NewEmailBatch();

} // namespace zarn::orders
