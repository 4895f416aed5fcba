/*
 * Loads and saves the outgoing mail host and sender address, and lets the user edit them in a
 * modal dialog. The dialog works on its own copies: RunVemailSetup fills it from the caller's
 * strings and writes them back after OK, so storing the result through WriteSmtpSettings is left
 * to the caller. One rule, CanAccept, governs both the state of the OK button and whether accept
 * may close the dialog.
 */
#include "zarn/base/VemailSetup.h"

#include "DialogParent.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::base {

SmtpSettings ReadSmtpSettings(const zarn::IniFile &ini)
{
    // Keys are read case-blind; "Email" as written by older set-ups matches.
    return {ini.readString(kIniSmtpSetup, kIniSmtpHost), ini.readString(kIniSmtpSetup, kIniSmtpSender)};
}

// The host is written first, and a failure there skips the sender. A false result can therefore
// mean that the new host is already written beside the old sender.
bool WriteSmtpSettings(const SmtpSettings &settings, zarn::IniFile ini)
{
    return ini.writeString(kIniSmtpSetup, kIniSmtpHost, settings.host)
        && ini.writeString(kIniSmtpSetup, kIniSmtpSender, settings.sender);
}

TfrmVemailSetup::TfrmVemailSetup(const QString &host, const QString &sender, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVemailSetup"));
    setWindowTitle(QStringLiteral("SMTP Setup"));

    gbDetails = new QGroupBox(QStringLiteral("Outgoing mail server"), this);
    gbDetails->setObjectName(QStringLiteral("gbDetails"));
    edSMTPServer = new QLineEdit(host, gbDetails);
    edSMTPServer->setObjectName(QStringLiteral("edSMTPServer"));
    edEmailAddress = new QLineEdit(sender, gbDetails);
    edEmailAddress->setObjectName(QStringLiteral("edEmailAddress"));
    edSMTPServer->setMinimumWidth(220);
    auto *form = new QFormLayout(gbDetails);
    auto *lblServer = new QLabel(QStringLiteral("SMTP Server :"), gbDetails);
    auto *lblAddress = new QLabel(QStringLiteral("E-mail address :"), gbDetails);
    lblServer->setBuddy(edSMTPServer);
    lblAddress->setBuddy(edEmailAddress);
    form->addRow(lblServer, edSMTPServer);
    form->addRow(lblAddress, edEmailAddress);

    auto *pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    bbnOK = new QPushButton(LoadZarnResString(2000), pnlButtons);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    bbnHelp = new QPushButton(LoadZarnResString(2003), pnlButtons);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp->hide(); // no help context
    bbnCancel = new QPushButton(LoadZarnResString(2001), pnlButtons);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);
    buttons->addWidget(bbnCancel);
    buttons->addStretch();

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(gbDetails, 1);
    root->addWidget(pnlButtons);

    connect(bbnOK, &QPushButton::clicked, this, &TfrmVemailSetup::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edSMTPServer, &QLineEdit::textChanged, this, &TfrmVemailSetup::updateOK);
    connect(edEmailAddress, &QLineEdit::textChanged, this, &TfrmVemailSetup::updateOK);
    // Both edits received their text before textChanged was connected, so the first state of the
    // button has to be set by hand.
    updateOK();
    adjustSize();
    CenterForm(this);
}

// Trimming makes a field of blanks count as empty: a host of "  " gives false even with an address
// filled in.
bool TfrmVemailSetup::CanAccept() const
{
    return !edSMTPServer->text().trimmed().isEmpty() && !edEmailAddress->text().trimmed().isEmpty();
}

void TfrmVemailSetup::accept()
{
    // Returning without calling the base leaves the dialog open and its result unchanged.
    if (CanAccept())
        QDialog::accept();
}

void TfrmVemailSetup::updateOK()
{
    bbnOK->setEnabled(CanAccept());
}

bool RunVemailSetup(QString &host, QString &sender)
{
    TfrmVemailSetup dlg(host, sender, DialogParent());
    if (zarn::ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    // CanAccept trims only for its own test, so the edits still hold the blanks: " mail.example "
    // becomes "mail.example" here. On cancel neither string is touched.
    host = dlg.edSMTPServer->text().trimmed();
    sender = dlg.edEmailAddress->text().trimmed();
    return true;
}

} // namespace zarn::base
