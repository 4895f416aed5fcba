#pragma once
// The outgoing mail server and the sender address: per-user settings in
// Zarn.INI, section SMTPSETUP, and the small dialog that edits them.

#include "zarn/base/IniFile.h"
#include "zarn/base/Settings.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zarn::base {

inline const QString kIniSmtpSetup = QStringLiteral("SMTPSETUP");
inline const QString kIniSmtpHost = QStringLiteral("SMTP");
inline const QString kIniSmtpSender = QStringLiteral("EMAIL");

struct SmtpSettings {
    QString host;   // may carry ":port"
    QString sender;
};
// Empty values when the file or a key is missing.
SmtpSettings ReadSmtpSettings(const zarn::IniFile &ini = zarn::ZarnIni());
bool WriteSmtpSettings(const SmtpSettings &settings, zarn::IniFile ini = zarn::ZarnIni());

// "SMTP Setup": both values must be given before OK can close it.
class TfrmVemailSetup : public QDialog {
    Q_OBJECT
public:
    TfrmVemailSetup(const QString &host, const QString &sender, QWidget *parent = nullptr);

    // The OK rule: both trimmed texts non-empty.
    bool CanAccept() const;
    // Refuses to close with OK while the rule does not hold (also when a
    // script answers the dialog).
    void accept() override;

    QGroupBox *gbDetails;
    QLineEdit *edSMTPServer;
    QLineEdit *edEmailAddress;
    QPushButton *bbnOK;
    QPushButton *bbnHelp;
    QPushButton *bbnCancel;

private:
    void updateOK();
};

// Edits both values; true and the new values (trimmed) on OK.
bool RunVemailSetup(QString &host, QString &sender);

} // namespace zarn::base
