#include "zarn/launcher/LogOn.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::launcher {

namespace {

void closeQuietly(db::DataSet &ds)
{
    try {
        ds.close();
    } catch (...) {
        // only releases
    }
}

// The NAMES table standing on the user's row; false when there is none.
bool openUser(db::Table &names, const QString &userName)
{
    names.open();
    return FindFieldValue(names[QStringLiteral("USERNAME")], userName.trimmed(), true);
}

} // namespace

TfrmLogOn::TfrmLogOn(const QString &prompt, bool password, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmLogOn"));
    setWindowTitle(caption);
    gbPrompt = new QGroupBox(prompt);
    edText = new QLineEdit;
    edText->setAccessibleName(prompt);
    if (password)
        edText->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(gbPrompt))->addWidget(edText);
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnOK->setDefault(true);
    bbnOK->setEnabled(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(gbPrompt, 1);
    layout->addLayout(buttons);
    setFixedWidth(340);
    connect(edText, &QLineEdit::textChanged, this, [this](const QString &t) { bbnOK->setEnabled(!t.isEmpty()); });
    connect(edText, &QLineEdit::returnPressed, this, [this] {
        if (bbnOK->isEnabled())
            accept();
    });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterFormOnScreen(this);
    edText->setFocus();
}

QString TfrmLogOn::text() const
{
    return edText->text();
}

QString LogOnPrompt(int promptNumber, int captionNumber, bool password)
{
    ui::Prompter &p = ui::prompter();
    if (dynamic_cast<ui::WidgetPrompter *>(&p)) {
        TfrmLogOn form(LoadZarnResString(promptNumber), password, LoadZarnResString(captionNumber));
        return p.runModal(form) == QDialog::Accepted ? form.text() : QString();
    }
    return p.inputText(promptNumber, LoadZarnResString(captionNumber), LoadZarnResString(promptNumber)).value_or(QString());
}

bool FindFieldValue(db::Field &field, const QString &value, bool ignoreCase)
{
    db::LocateOptions options;
    options.caseInsensitive = ignoreCase;
    return field.dataSet().locate(field.name(), {value}, options);
}

LogOnUser CheckLogOn(const db::ConnectionPtr &con, const QString &userName, const QString &password)
{
    db::Table names(con, QStringLiteral("NAMES"));
    LogOnUser user;
    if (!openUser(names, userName)) {
        closeQuietly(names);
        return user;
    }
    const bool passwordMatches = VerifyPassword(password.toUpper(), names[QStringLiteral("PASSWORD")].asString());
    const QString level = names[QStringLiteral("ACLEVEL")].asString();
    if (passwordMatches && !names[QStringLiteral("InActive")].asBoolean() && !level.isEmpty()) {
        user.level = level.at(0);
        user.userName = names[QStringLiteral("USERNAME")].asString().left(kUserNameLength);
        user.displayName = names[QStringLiteral("DISPLAYNM")].asString().left(kDisplayNameLength);
    }
    closeQuietly(names);
    return user;
}

bool StorePassword(const db::ConnectionPtr &con, const QString &userName, const QString &oldPassword,
                   const QString &newPassword)
{
    db::Table names(con, QStringLiteral("NAMES"));
    bool stored = false;
    try {
        if (openUser(names, userName) && VerifyPassword(oldPassword.toUpper(), names[QStringLiteral("PASSWORD")].asString())) {
            names.edit();
            names[QStringLiteral("PASSWORD")].setAsString(EncodePassword(newPassword.toUpper()));
            names.post();
            stored = true;
        }
    } catch (...) {
        closeQuietly(names);
        throw;
    }
    closeQuietly(names);
    return stored;
}

} // namespace zarn::launcher
