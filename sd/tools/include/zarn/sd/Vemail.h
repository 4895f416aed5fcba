#pragma once
// Each contractor's bookings of a span of days written into one plain-text
// e-mail, its body kept as a file in the mail folder of the system settings,
// listed, looked at, edited and sent through the SMTP server of the user's
// settings.

#include "zarn/base/VemailSetup.h"
#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace zarn::sd {

// A prepared e-mail.
struct TVemail {
    QString To, Subject, BodyFile;
    QString Company; // as the list shows it
};

// <folder>/<company, blanks as "_", only letters, digits, "_" and "-"
// kept>_<MMdd>.vml: always a file directly inside the folder.
QString VemailBodyFileName(const QString &mailFolder, const QString &company, const QDate &start);

// The body of the contractor's bookings that meet start..end (one that
// covers the whole span too); empty when there is none.
QStringList VemailBody(const db::ConnectionPtr &con, const QString &vendID, const QString &company, const QDate &start,
                       const QDate &end, bool includeDetails);

// One e-mail for every contractor with an address and bookings in the span,
// in ID order, each body written to its file. Raises 6376 without a mail
// folder, 6377 when it cannot be made.
QList<TVemail> CreateVendorEmails(const db::ConnectionPtr &con, const QDate &start, const QDate &end, bool includeDetails);

// Sends one e-mail: no recipient raises 6022 (naming text 340), no server or
// sender set up raises 6378; addresses and subject must hold no line break.
// `status` is told each line of the conversation.
void SendVemail(const base::SmtpSettings &smtp, const QStringList &to, const QStringList &cc, const QString &subject,
                const QString &body, const std::function<void(const QString &)> &status = {},
                const std::function<void(qint64 sent, qint64 total)> &progress = {});

// The status panel's text for a transfer: 5223 with the bytes sent and the
// whole, 5222 with the bytes sent while the whole is not known.
QString TransferText(qint64 sent, qint64 total);

class TfrmVemail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVemail(const QDate &start, QWidget *parent = nullptr);
    ~TfrmVemail() override;

    const QList<TVemail> &Emails() const { return emails_; }
    QDate WorkingStart() const { return start_; }
    QDate WorkingEnd() const { return end_; }
    void SetWorkingSpan(const QDate &start, const QDate &end);
    const base::SmtpSettings &Smtp() const { return smtp_; }
    void SetSmtp(const base::SmtpSettings &smtp) { smtp_ = smtp; }

    void actCreateExecute();
    void actSendExecute();
    void actSendAllExecute();
    void actDeleteExecute();
    void actDeleteAllExecute();
    void actSetupExecute();
    void PickWorkingDate(bool start);
    // Shows the selected e-mail (or empties the fields).
    void ShowSelected();

    QListWidget *lbVemails;
    QPlainTextEdit *MemoTo, *MemoCC, *MemoBody, *MemoServerStatus;
    QLineEdit *edSubject, *edWorkingStart, *edWorkingEnd;
    QCheckBox *ckbIncDetails;
    QLabel *lblProgress;
    // Every text the status panel showed during the last send.
    QStringList ProgressShown;
    QPushButton *btnCreate, *btnSend, *btnSendAll, *btnDelete, *btnDeleteAll, *btnSetup, *btnExit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sends the shown e-mail; true when the server took it.
    bool sendShown();
    QMenuBar *makeMenus();
    void removeSelected();
    void storeRecipient();

    db::ConnectionPtr con_;
    base::SmtpSettings smtp_;
    QDate start_, end_;
    QList<TVemail> emails_;
};

// The program's "&Email" command: the span from tomorrow to the day after.
void EmailContractorBookings();
void EmailContractorBookings(const QDate &start);

} // namespace zarn::sd
