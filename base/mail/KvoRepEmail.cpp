#include "zarn/base/KvoRepEmail.h"

#include "DialogParent.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace zarn::base {

namespace {

EmailAddressPicker &pickerSlot()
{
    static EmailAddressPicker picker;
    return picker;
}

void keepPainting()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The "please wait" box shown while a message goes out.
class PleaseWaitBox {
public:
    explicit PleaseWaitBox(const QString &message)
        : box_(std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint))
    {
        box_->setObjectName(QStringLiteral("frmPlsWait"));
        box_->setWindowTitle(QGuiApplication::applicationDisplayName());
        auto *gb = new QGroupBox(LoadZarnResString(5003), box_.get());
        gb->setObjectName(QStringLiteral("gbPleaseWait"));
        status_ = new QLabel(message, gb);
        status_->setObjectName(QStringLiteral("lblStatus"));
        status_->setMinimumWidth(240);
        (new QVBoxLayout(gb))->addWidget(status_);
        auto *layout = new QVBoxLayout(box_.get());
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(gb);
        box_->adjustSize();
        CenterFormOnScreen(box_.get());
        box_->show();
        keepPainting();
    }

    void setMessage(const QString &message)
    {
        status_->setText(message);
        keepPainting();
    }

private:
    std::unique_ptr<QWidget> box_;
    QLabel *status_;
};

QPushButton *makeButton(int number, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(number), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false); // Enter in an address field does not send
    return b;
}

QLineEdit *makeEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(320);
    return e;
}

} // namespace

void setEmailAddressPicker(EmailAddressPicker picker)
{
    pickerSlot() = std::move(picker);
}

bool hasEmailAddressPicker()
{
    return bool(pickerSlot());
}

const VendorEmailRecordPickDef &VendorEmailRecordPick()
{
    static const VendorEmailRecordPickDef def{
        QStringLiteral("SELECT V.ID, V.COMPANY, V.EMAIL FROM VEND V WHERE 0=0 AND V.EMAIL <> ''"),
        QStringLiteral("Vendor email address"),
        QStringLiteral("EMAIL"),
        {QStringLiteral("V.ID"), QStringLiteral("V.COMPANY")},
        {3015, 3016},
        {3015, 3016, 3030},
        1,
    };
    return def;
}

// ---- TfrmKvoRepEmail ---------------------------------------------------------

TfrmKvoRepEmail::TfrmKvoRepEmail(const QString &attachment, const QString &subject, QWidget *parent)
    : TfrmKvoRepEmail(attachment, subject, nullptr, false, parent)
{
}

TfrmKvoRepEmail::TfrmKvoRepEmail(const QString &attachment, const QString &subject,
                                 zarn::db::Connection *connection, bool reportLibrary, QWidget *parent)
    : QDialog(parent), attachment_(attachment), connection_(connection), reportLibrary_(reportLibrary)
{
    build(subject);
    adjustSize();
    CenterForm(this);
    LoadINI();
}

void TfrmKvoRepEmail::build(const QString &subject)
{
    setObjectName(QStringLiteral("frmKvoRepEmail"));
    setWindowTitle(LoadZarnResString(5015) + subject);

    pnlForm = new QWidget(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    gbDetails = new QGroupBox(QStringLiteral("Details"), pnlForm);
    gbDetails->setObjectName(QStringLiteral("gbDetails"));
    edTo = makeEdit("edTo", gbDetails);
    edCC = makeEdit("edCC", gbDetails);
    edBCC = makeEdit("edBCC", gbDetails);
    edSubject = makeEdit("edSubject", gbDetails);
    edSubject->setText(subject);
    auto *grid = new QGridLayout(gbDetails);
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"To :", edTo}, {"CC :", edCC}, {"BCC :", edBCC}, {"Subject :", edSubject}};
    int row = 0;
    for (const auto &[text, edit] : rows) {
        auto *label = new QLabel(QLatin1String(text), gbDetails);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
    }

    gbMessage = new QGroupBox(QStringLiteral("Message"), pnlForm);
    gbMessage->setObjectName(QStringLiteral("gbMessage"));
    mmMessage = new QPlainTextEdit(gbMessage);
    mmMessage->setObjectName(QStringLiteral("mmMessage"));
    mmMessage->setAccessibleName(gbMessage->title());
    mmMessage->setTabChangesFocus(true);
    mmMessage->setMinimumHeight(150);
    (new QVBoxLayout(gbMessage))->addWidget(mmMessage);

    auto *formLayout = new QVBoxLayout(pnlForm);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(gbDetails);
    formLayout->addWidget(gbMessage, 1);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    bbnOK = makeButton(2050, "bbnOK", pnlButtons);
    bbnCancel = makeButton(2001, "bbnCancel", pnlButtons);
    bbnPick = makeButton(2002, "bbnPick", pnlButtons);
    bbnSetup = makeButton(2011, "bbnSetup", pnlButtons);
    bbnHelp = makeButton(2003, "bbnHelp", pnlButtons);
    // Clicking Pick must leave the focus in the address field it fills.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnPick->setHidden(!hasEmailAddressPicker() || (reportLibrary_ && !connection_));
    bbnHelp->hide(); // no help context
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnSetup, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();

    gbLog = new QGroupBox(QStringLiteral("Log"), this);
    gbLog->setObjectName(QStringLiteral("gbLog"));
    lbLog = new QListWidget(gbLog);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    lbLog->setAccessibleName(gbLog->title());
    lbLog->setMinimumSize(420, 240);
    (new QVBoxLayout(gbLog))->addWidget(lbLog);
    gbLog->hide();

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(pnlForm, 1);
    root->addWidget(pnlButtons);
    root->addWidget(gbLog, 1);

    connect(bbnOK, &QPushButton::clicked, this, [this] { guarded(&TfrmKvoRepEmail::bbnOKClick); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { guarded(&TfrmKvoRepEmail::bbnPickClick); });
    connect(bbnSetup, &QPushButton::clicked, this, [this] { guarded(&TfrmKvoRepEmail::bbnSetupClick); });
    for (QLineEdit *e : {edTo, edCC, edBCC}) {
        connect(e, &QLineEdit::textChanged, this, &TfrmKvoRepEmail::ToFieldChange);
        e->installEventFilter(this);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Another window taking the focus (the pick itself) changes nothing.
        if (!now || now->window() != this)
            return;
        if (now == edTo || now == edCC || now == edBCC)
            EnablePick();
        else
            DisablePick();
    });
}

void TfrmKvoRepEmail::guarded(void (TfrmKvoRepEmail::*handler)())
{
    zarn::ui::runGuarded([&] { (this->*handler)(); });
}

bool TfrmKvoRepEmail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == edTo || watched == edCC || watched == edBCC)) {
        guarded(&TfrmKvoRepEmail::bbnPickClick);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmKvoRepEmail::LoadINI()
{
    const SmtpSettings s = ReadSmtpSettings();
    host_ = s.host;
    sender_ = s.sender;
    ToFieldChange();
}

void TfrmKvoRepEmail::ToFieldChange()
{
    bbnOK->setEnabled(!edTo->text().trimmed().isEmpty() && !host_.trimmed().isEmpty()
                      && !sender_.trimmed().isEmpty());
}

void TfrmKvoRepEmail::EnablePick()
{
    bbnPick->setEnabled(true);
}

void TfrmKvoRepEmail::DisablePick()
{
    bbnPick->setEnabled(false);
}

QLineEdit *TfrmKvoRepEmail::activeAddressEdit() const
{
    QWidget *f = focusWidget();
    for (QLineEdit *e : {edTo, edCC, edBCC})
        if (f == e)
            return e;
    return nullptr;
}

void TfrmKvoRepEmail::bbnPickClick()
{
    QLineEdit *edit = activeAddressEdit();
    if (!edit || !hasEmailAddressPicker() || bbnPick->isHidden())
        return;
    using zarn::ui::Button;
    // The three buttons name the address books they open.
    const Button answer = zarn::ui::prompter().message(zarn::ui::MessageKind::Confirm, 5016, LoadZarnResString(5016),
                                                       Button::Yes | Button::No | Button::Cancel,
                                                       {{Button::Yes, LoadZarnResString(27)},
                                                        {Button::No, LoadZarnResString(29)},
                                                        {Button::Cancel, LoadZarnResString(28)}});
    EmailPickRequest request;
    request.source = answer == Button::Yes ? PickSource::Customer
                   : answer == Button::No  ? PickSource::Vendor
                                           : PickSource::Prospect;
    request.connection = connection_;
    request.reportLibrary = reportLibrary_;
    const QString picked = pickerSlot()(request).trimmed();
    // Nothing picked: the field stays as it was (no stray ";").
    if (picked.isEmpty())
        return;
    if (edit->text().trimmed().isEmpty())
        edit->setText(picked);
    else
        edit->setText(edit->text() + QLatin1Char(';') + picked);
    edit->setFocus();
}

void TfrmKvoRepEmail::bbnSetupClick()
{
    QString host = host_;
    QString sender = sender_;
    if (!RunVemailSetup(host, sender))
        return;
    SetHost(host);
    SetSender(sender);
    WriteSmtpSettings({host, sender});
}

void TfrmKvoRepEmail::bbnOKClick()
{
    if (edSubject->text().trimmed().isEmpty() && !zarn::ui::confirm(5017, LoadZarnResString(5017)))
        return;
    if (mmMessage->toPlainText().trimmed().isEmpty() && !zarn::ui::confirm(5018, LoadZarnResString(5018)))
        return;
    SendMessage(false);
}

void TfrmKvoRepEmail::AddEmailsToList(const QString &text, QStringList &list)
{
    // Blanks around an address go; a line break stays, for the send to refuse.
    const auto blank = [](QChar c) { return c.isSpace() && c != QLatin1Char('\r') && c != QLatin1Char('\n'); };
    for (const QString &piece : text.split(QLatin1Char(';'))) {
        qsizetype from = 0, to = piece.size();
        while (from < to && blank(piece.at(from)))
            ++from;
        while (to > from && blank(piece.at(to - 1)))
            --to;
        if (to > from)
            list << piece.mid(from, to - from);
    }
}

MailMessage TfrmKvoRepEmail::ComposeMessage() const
{
    MailMessage m;
    m.host = host_;
    m.sender = sender_;
    AddEmailsToList(edTo->text(), m.to);
    AddEmailsToList(edCC->text(), m.cc);
    AddEmailsToList(edBCC->text(), m.bcc);
    m.subject = edSubject->text();
    m.body = mmMessage->toPlainText();
    m.attachment = attachment_;
    return m;
}

void TfrmKvoRepEmail::SendMessage(bool quiet)
{
    const MailMessage message = ComposeMessage();
    if (quiet) {
        SendMail(message);
        done(QDialog::Accepted);
        return;
    }
    lbLog->clear();
    bool logShown = false;
    try {
        CheckMailMessage(message); // refused fields are told before anything is shown
        PleaseWaitBox wait(LoadZarnResString(5019));
        showLogView(true);
        logShown = true;
        MailEvents events;
        events.status = [this](const QString &text) { idSMTPStatus(text); };
        events.workEnd = [&wait] { wait.setMessage(LoadZarnResString(5045)); };
        SendMail(message, events);
    } catch (const std::exception &e) {
        if (logShown)
            showLogView(false);
        const auto *mail = dynamic_cast<const MailError *>(&e);
        throw EZarnException(6026, {}, {mail ? mail->text() : QString::fromLocal8Bit(e.what())});
    }
    done(QDialog::Accepted);
}

void TfrmKvoRepEmail::showLogView(bool on)
{
    if (on)
        formSize_ = size();
    pnlForm->setVisible(!on);
    pnlButtons->setVisible(!on);
    gbLog->setVisible(on);
    layout()->activate();
    if (on)
        adjustSize();
    else
        resize(formSize_);
    CenterForm(this);
    keepPainting();
}

void TfrmKvoRepEmail::idSMTPStatus(const QString &text)
{
    lbLog->addItem(text);
    lbLog->scrollToBottom();
    keepPainting();
}

void TfrmKvoRepEmail::SetHost(const QString &host)
{
    host_ = host;
    ToFieldChange();
}

void TfrmKvoRepEmail::SetSender(const QString &sender)
{
    sender_ = sender;
    ToFieldChange();
}

void TfrmKvoRepEmail::SetAttachment(const QString &attachment)
{
    attachment_ = attachment;
}

QString TfrmKvoRepEmail::GetToField() const { return edTo->text(); }
QString TfrmKvoRepEmail::GetCCField() const { return edCC->text(); }
QString TfrmKvoRepEmail::GetBCCField() const { return edBCC->text(); }
void TfrmKvoRepEmail::SetToField(const QString &text) { edTo->setText(text); }
void TfrmKvoRepEmail::SetCCField(const QString &text) { edCC->setText(text); }
void TfrmKvoRepEmail::SetBCCField(const QString &text) { edBCC->setText(text); }

// ---- TfrmKvoRepEmail_Package -------------------------------------------------

TfrmKvoRepEmail_Package::TfrmKvoRepEmail_Package(const QString &attachment, const QString &subject,
                                                 zarn::db::Connection *connection, QWidget *parent)
    : TfrmKvoRepEmail(attachment, subject, connection, true, parent)
{
}

bool TfrmKvoRepEmail_Package::Send()
{
    lastError_.clear();
    if (isVisible()) {
        SendMessage(false);
        return true;
    }
    try {
        SendMessage(true);
        return true;
    } catch (const MailError &e) {
        lastError_ = e.text();
    } catch (const std::exception &e) {
        lastError_ = QString::fromLocal8Bit(e.what());
    }
    return false;
}

// ---- entry points ------------------------------------------------------------

void RunKvoRepEmail(const QString &attachment, const QString &subject)
{
    TfrmKvoRepEmail dlg(attachment, subject, DialogParent());
    zarn::ui::prompter().runModal(dlg);
}

void RunKvoRepEmail_Package(const QString &attachment, const QString &subject, zarn::db::Connection *connection)
{
    TfrmKvoRepEmail_Package dlg(attachment, subject, connection, DialogParent());
    zarn::ui::prompter().runModal(dlg);
}

} // namespace zarn::base
