// The e-mail dialog for generated files, single and batch mode.

#include "zarn/orders/RaveEmail.h"

#include "zarn/base/KvoRepEmail.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SmtpMail.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/VemailSetup.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// The message naming a kind's table in 5153 and 6006.
int kindName(int personKind)
{
    // The result is a message number, not text, and 0 means the kind has no table of its own.
    // FindEmailPerson tests for that 0 before it builds any SQL.
    switch (personKind) {
    case epkCustomer: return 27;
    case epkProspect: return 28;
    case epkVendor: return 29;
    default: return 0;
    }
}

// Called from the status callback while SendMail is still running. Paint and other pending events
// are handled, but clicks and keys stay queued, so no second handler can start in the middle of a
// send.
void keepPainting()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPushButton *makeButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false); // Enter in an address box does not send
    return b;
}

// The list item carries its TEmail as a bare void pointer under Qt::UserRole. Deleting the item
// does not free the e-mail, so whoever takes an item out must delete both. A null item gives null.
TEmail *emailOf(const QListWidgetItem *item)
{
    return item ? static_cast<TEmail *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

} // namespace

// A TEmail owns the generated file named in FileName and removes it when it dies, whether it was
// sent or not. Files listed in Attachments alone, such as those added with Browse, are left on
// disk.
TEmail::~TEmail()
{
    if (!FileName.isEmpty() && QFile::exists(FileName))
        QFile::remove(FileName);
}

// A kind without a table gives an empty person and runs no query, so such documents can still be
// e-mailed to a typed address. A known kind whose ID has no row throws 6006, with the table's
// message number as its argument.
TEmailPerson FindEmailPerson(int personKind, const QString &personId)
{
    const int name = kindName(personKind);
    if (name == 0)
        return {};
    const bool vendor = personKind == epkVendor;
    db::Query q(dmSys()->MainCon());
    // A table name cannot be bound as a parameter, so it is put into the text from two fixed
    // names, while the ID goes in as :I. The vendor query reads fewer columns, which is why the
    // name below tests vendor before it touches BUSRES.
    q.setSql(vendor ? QStringLiteral("SELECT ID, COMPANY, EMAIL FROM VEND WHERE ID = :I")
                    : QStringLiteral("SELECT ID, COMPANY, FIRSTNAME, BUSRES, EMAIL, TITLE FROM %1 WHERE ID = :I")
                          .arg(personKind == epkCustomer ? QStringLiteral("CUST") : QStringLiteral("PROSPECT")));
    q.setParam(QStringLiteral("I"), personId);
    q.open();
    if (q.eof())
        throw EZarnException(6006, {name});
    TEmailPerson p;
    p.DSP_ID = q[QStringLiteral("ID")].asString().trimmed();
    const QString company = q[QStringLiteral("COMPANY")].asString().trimmed();
    // Vendors and rows marked BUSRES go by COMPANY alone. For the others the title, first name and
    // COMPANY are joined with blanks: "Dr", "Ann" and "Lee" become "Dr Ann Lee".
    if (vendor || q[QStringLiteral("BUSRES")].asBoolean())
        p.DSP_NAME = company;
    else
        p.DSP_NAME = ConcatWithSeperator(QStringList{q[QStringLiteral("TITLE")].asString().trimmed(),
                                                     q[QStringLiteral("FIRSTNAME")].asString().trimmed(), company},
                                         QStringLiteral(" "));
    p.EMAIL = q[QStringLiteral("EMAIL")].asString().trimmed();
    return p;
}

// ---- construction --------------------------------------------------------------

TfrmRaveEmail::TfrmRaveEmail(QWidget *parent) : QDialog(parent)
{
    build();
}

// Single mode keeps the path in attachments_ and makes no TEmail, so closing this dialog does not
// delete the file; it stays with the caller.
TfrmRaveEmail::TfrmRaveEmail(const QString &attachment, const QString &subject, const QString &personId,
                             int personKind, QWidget *parent)
    : TfrmRaveEmail(parent)
{
    gbEmails->hide();
    bbnSendAll->hide();
    LoadSMTPSettings();
    attachments_ = QStringList{attachment};
    ShowAttachments();
    setWindowTitle(FormatZarnMessage(5152, {subject}));
    edSubject->setText(subject);
    personId_ = personId;
    personKind_ = personKind;
    // A missing addressee ends here: the dialog is never shown.
    ShowPerson(personKind, personId);
    // With epkNone the To box stays empty, and OK stays disabled until an address is typed.
    // Otherwise setting the text fires textChanged, which brings UpdateEnabling up to date.
    if (personKind != epkNone)
        edTo->setText(FindEmailPerson(personKind, personId).EMAIL);
    adjustSize();
    CenterFormOnScreen(this);
}

// Makes an empty batch dialog on the heap. The caller fills it with AddEmail and then calls
// ShowBatch; it is not shown here.
TfrmRaveEmail *TfrmRaveEmail::CreateMulti(QWidget *parent)
{
    auto *d = new TfrmRaveEmail(parent);
    // Set before LoadSMTPSettings, because that ends in UpdateEnabling, which reads batch_.
    d->batch_ = true;
    d->LoadSMTPSettings();
    d->adjustSize();
    CenterFormOnScreen(d);
    return d;
}

TfrmRaveEmail::~TfrmRaveEmail()
{
    // E-mails not sent take their generated files with them.
    QSignalBlocker block(lbMultiEmails);
    // With signals blocked and shown_ at -1, nothing can store box text into an e-mail that is
    // being deleted below.
    shown_ = -1;
    // The e-mails go first, while the items still hold their pointers; clear() then frees the
    // items.
    for (int i = lbMultiEmails->count() - 1; i >= 0; --i)
        delete emailOf(lbMultiEmails->item(i));
    lbMultiEmails->clear();
}

void TfrmRaveEmail::build()
{
    setObjectName(QStringLiteral("frmRaveEmail"));
    gbEmails = new QGroupBox(QStringLiteral("Emails"), this);
    gbEmails->setObjectName(QStringLiteral("gbEmails"));
    lbMultiEmails = new QListWidget(gbEmails);
    lbMultiEmails->setObjectName(QStringLiteral("lbMultiEmails"));
    lbMultiEmails->setAccessibleName(gbEmails->title());
    lbMultiEmails->setMinimumWidth(200);
    (new QVBoxLayout(gbEmails))->addWidget(lbMultiEmails);

    gbDetails = new QGroupBox(QStringLiteral("Details"), this);
    gbDetails->setObjectName(QStringLiteral("gbDetails"));
    auto *grid = new QGridLayout(gbDetails);
    const std::pair<const char *, const char *> rows[] = {{"To :", "edTo"},
                                                          {"CC :", "edCC"},
                                                          {"BCC :", "edBCC"},
                                                          {"Subject :", "edSubject"},
                                                          {"Attachments :", "edAttachments"}};
    // Addresses of the member pointers, in the same order as rows above, so that the loop can
    // create each box and store it in its field. A new row needs an entry in both arrays and a
    // higher loop limit.
    QLineEdit **edits[] = {&edTo, &edCC, &edBCC, &edSubject, &edAttachments};
    for (int r = 0; r < 5; ++r) {
        auto *e = new QLineEdit(gbDetails);
        e->setObjectName(QLatin1String(rows[r].second));
        e->setMinimumWidth(320);
        auto *label = new QLabel(QLatin1String(rows[r].first), gbDetails);
        label->setBuddy(e);
        grid->addWidget(label, r, 0);
        grid->addWidget(e, r, 1);
        *edits[r] = e;
    }
    // The attachments box shows a list of names rather than free text; eventFilter decides which
    // keys and clicks reach it.
    edAttachments->installEventFilter(this);

    gbPerson = new QGroupBox(this);
    gbPerson->setObjectName(QStringLiteral("gbPerson"));
    auto *pgrid = new QGridLayout(gbPerson);
    lblID = new QLabel(gbPerson);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblName = new QLabel(gbPerson);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setMinimumWidth(180);
    pgrid->addWidget(new QLabel(QStringLiteral("ID # :"), gbPerson), 0, 0);
    pgrid->addWidget(lblID, 0, 1);
    pgrid->addWidget(new QLabel(QStringLiteral("Name :"), gbPerson), 1, 0);
    pgrid->addWidget(lblName, 1, 1);
    pgrid->setRowStretch(2, 1);

    gbMessage = new QGroupBox(QStringLiteral("Message"), this);
    gbMessage->setObjectName(QStringLiteral("gbMessage"));
    mmMessage = new QPlainTextEdit(gbMessage);
    mmMessage->setObjectName(QStringLiteral("mmMessage"));
    mmMessage->setAccessibleName(gbMessage->title());
    // Tab moves on to the next control instead of putting a tab character into the message.
    mmMessage->setTabChangesFocus(true);
    mmMessage->setMinimumHeight(140);
    (new QVBoxLayout(gbMessage))->addWidget(mmMessage);

    gbLog = new QGroupBox(QStringLiteral("Log"), this);
    gbLog->setObjectName(QStringLiteral("gbLog"));
    lbLog = new QListWidget(gbLog);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    lbLog->setAccessibleName(gbLog->title());
    lbLog->setMinimumHeight(80);
    (new QVBoxLayout(gbLog))->addWidget(lbLog);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    bbnSendAll = makeButton(LoadZarnResString(2051), "bbnSendAll", pnlButtons);
    bbnOK = makeButton(LoadZarnResString(2050), "bbnOK", pnlButtons);
    bbnCancel = makeButton(LoadZarnResString(2001), "bbnCancel", pnlButtons);
    bbnSetup = makeButton(LoadZarnResString(2011), "bbnSetup", pnlButtons);
    bbnBrowse = makeButton(QStringLiteral("Browse"), "bbnBrowse", pnlButtons);
    bbnHelp = makeButton(LoadZarnResString(2003), "bbnHelp", pnlButtons);
    bbnHelp->hide(); // no help context
    // Browse serves the attachments box and must not take its focus.
    bbnBrowse->setFocusPolicy(Qt::NoFocus);
    // Stays off until the focusChanged handler below sees the attachments box take the focus.
    bbnBrowse->setEnabled(false);
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    for (QPushButton *b : {bbnSendAll, bbnOK, bbnCancel, bbnSetup, bbnBrowse, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();

    // Emails at the left; Details and the person box, then Message and Log
    // under them; the buttons at the right.
    auto *root = new QGridLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(gbEmails, 0, 0, 3, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(gbDetails, 1);
    top->addWidget(gbPerson);
    root->addLayout(top, 0, 1);
    root->addWidget(gbMessage, 1, 1);
    root->addWidget(gbLog, 2, 1);
    root->addWidget(pnlButtons, 0, 2, 3, 1);
    root->setColumnStretch(1, 1);
    root->setRowStretch(1, 1);

    connect(bbnOK, &QPushButton::clicked, this, [this] { guarded(&TfrmRaveEmail::bbnOKClick); });
    connect(bbnSendAll, &QPushButton::clicked, this, [this] { guarded(&TfrmRaveEmail::bbnSendAllClick); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnSetup, &QPushButton::clicked, this, [this] { guarded(&TfrmRaveEmail::bbnSetupClick); });
    connect(bbnBrowse, &QPushButton::clicked, this, [this] { guarded(&TfrmRaveEmail::bbnBrowseClick); });
    // To is the one box whose text decides whether sending is possible. CC, BCC and an empty
    // subject do not disable the buttons; the subject is asked about when sending.
    connect(edTo, &QLineEdit::textChanged, this, &TfrmRaveEmail::UpdateEnabling);
    // This signal also fires when code changes the current row. Methods that move the row
    // themselves therefore block the list's signals and, where the e-mail must be shown, call
    // lbMultiEmailsClick directly.
    connect(lbMultiEmails, &QListWidget::currentRowChanged, this,
            [this] { guarded(&TfrmRaveEmail::lbMultiEmailsClick); });
    // A focus change to nothing or to another window leaves Browse as it was, so switching away
    // does not disable it. Passing this as the context ends the connection when the dialog is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this)
            bbnBrowse->setEnabled(now == edAttachments);
    });
}

// Button, list and double-click handlers throw EZarnException freely. Calling them through here
// keeps those exceptions inside ui::runGuarded's call instead of letting them start directly in a
// Qt slot.
void TfrmRaveEmail::guarded(void (TfrmRaveEmail::*handler)())
{
    zarn::ui::runGuarded([&] { (this->*handler)(); });
}

void TfrmRaveEmail::ShowPerson(int personKind, const QString &personId)
{
    if (personKind == epkNone) {
        gbPerson->hide();
        return;
    }
    // Message 5153 takes the number of another message as its argument, so the title names the
    // kind of person through kindName.
    gbPerson->setTitle(LoadZarnResString(5153, {kindName(personKind)}));
    const TEmailPerson p = FindEmailPerson(personKind, personId);
    lblID->setText(p.DSP_ID);
    lblName->setText(p.DSP_NAME);
    // The labels need showing again because RemoveCurrentEmail hides them when a batch runs empty.
    lblID->show();
    lblName->show();
    gbPerson->show();
}

// ---- settings and enabling -------------------------------------------------------

void TfrmRaveEmail::LoadSMTPSettings()
{
    const base::SmtpSettings s = base::ReadSmtpSettings();
    host_ = s.host;
    sender_ = s.sender;
    // A blank host or sender keeps both send buttons off, so the state must be worked out again
    // after each change of these two fields.
    UpdateEnabling();
}

// The shown e-mail is skipped because its current address is in edTo and may not be stored yet;
// UpdateEnabling checks that box itself. With stored addresses "a@x", "" and "b@y" and shown_ at
// 1, the answer is true. An empty list also gives true.
bool TfrmRaveEmail::OthersHaveRecipients() const
{
    for (int i = 0; i < lbMultiEmails->count(); ++i)
        if (i != shown_ && emailOf(lbMultiEmails->item(i))->EMailAddress.trimmed().isEmpty())
            return false;
    return true;
}

void TfrmRaveEmail::UpdateEnabling()
{
    // Tests for blank text only; the form of an address is not checked here.
    const bool ready = !edTo->text().trimmed().isEmpty() && !host_.trimmed().isEmpty() && !sender_.trimmed().isEmpty();
    // In a batch a filled To box is not enough: one of its e-mails must also be on show, since
    // sending ends by removing that entry from the list.
    bbnOK->setEnabled(ready && (!batch_ || shown_ >= 0));
    othersHaveRecipients_ = OthersHaveRecipients();
    bbnSendAll->setEnabled(batch_ && ready && shown_ >= 0 && othersHaveRecipients_);
}

void TfrmRaveEmail::bbnSetupClick()
{
    // Setup edits copies, so cancelling leaves the settings in use untouched.
    QString host = host_, sender = sender_;
    if (!base::RunVemailSetup(host, sender))
        return;
    host_ = host;
    sender_ = sender;
    // The dialog takes up the new settings before they are written, so they hold for this dialog
    // even if the write throws.
    UpdateEnabling();
    base::WriteSmtpSettings({host, sender});
}

// ---- batch -------------------------------------------------------------------------

void TfrmRaveEmail::AddEmail(const QString &attachment, const QString &subject, const QString &personId,
                             int personKind)
{
    // The lookup comes before the TEmail is made for a second reason: deleting a TEmail deletes
    // its file, and after a failed lookup the file must still be the caller's. Once added, the
    // file belongs to the batch.
    const TEmailPerson person = FindEmailPerson(personKind, personId); // 6006: nothing is added
    auto *e = new TEmail;
    e->Subject = subject;
    // Title keeps the subject as first given for the window caption, while Subject follows what
    // the user types.
    e->Title = subject;
    e->FileName = attachment;
    e->PersonID = personId;
    e->PersonKind = personKind;
    e->Attachments = QStringList{attachment};
    e->EMailAddress = person.EMAIL;
    auto *item = new QListWidgetItem(subject);
    item->setData(Qt::UserRole, QVariant::fromValue<void *>(e));
    // Adding an entry must not show it; ShowBatch does that once the list is filled.
    QSignalBlocker block(lbMultiEmails);
    lbMultiEmails->addItem(item);
}

int TfrmRaveEmail::EmailCount() const { return lbMultiEmails->count(); }

// An index outside the list gives null, since QListWidget::item returns null there and emailOf
// passes it on.
TEmail *TfrmRaveEmail::Email(int index) const { return emailOf(lbMultiEmails->item(index)); }

int TfrmRaveEmail::ShowBatch()
{
    if (lbMultiEmails->count() == 0)
        throw EZarnException(6179);
    {
        // The row is set silently and the handler called once by hand. It thus runs even if row 0
        // was already current, and what it throws reaches ShowBatch's caller rather than going
        // through guarded.
        QSignalBlocker block(lbMultiEmails);
        lbMultiEmails->setCurrentRow(0);
    }
    lbMultiEmailsClick();
    return ui::prompter().runModal(*this);
}

// Copies the edit boxes back into the e-mail at shown_, and does nothing when none is shown.
// Attachments are left out because CurrentAttachments lets Browse and Backspace change the
// e-mail's own list at once.
void TfrmRaveEmail::StoreShown()
{
    TEmail *e = shown_ >= 0 ? Email(shown_) : nullptr;
    if (!e)
        return;
    e->EMailAddress = edTo->text();
    e->CopyTo = edCC->text();
    e->BlindCopyTo = edBCC->text();
    e->Subject = edSubject->text();
    e->Body = mmMessage->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives a list with one empty string, so an empty message is stored as
    // an empty list instead.
    if (mmMessage->toPlainText().isEmpty())
        e->Body.clear();
    // A blank subject gets the text of 5154 in the list so that the entry can be seen and picked;
    // the stored Subject stays blank.
    lbMultiEmails->item(shown_)->setText(e->Subject.trimmed().isEmpty() ? LoadZarnResString(5154) : e->Subject);
}

void TfrmRaveEmail::lbMultiEmailsClick()
{
    // Must come before shown_ changes. The boxes still hold the previous e-mail's text, and
    // storing it after the switch would overwrite the newly picked one.
    StoreShown();
    const int row = lbMultiEmails->currentRow();
    if (row < 0)
        return;
    // Set before the boxes are filled: edTo's textChanged runs UpdateEnabling, and ShowAttachments
    // finds its list through shown_.
    shown_ = row;
    const TEmail *e = Email(row);
    edTo->setText(e->EMailAddress);
    edCC->setText(e->CopyTo);
    edBCC->setText(e->BlindCopyTo);
    edSubject->setText(e->Subject);
    setWindowTitle(FormatZarnMessage(5152, {e->Title}));
    mmMessage->setPlainText(e->Body.join(QLatin1Char('\n')));
    ShowAttachments();
    ShowPerson(e->PersonKind, e->PersonID);
    UpdateEnabling();
}

// Takes the e-mail just sent out of the batch, notes its file name in sentFiles_, and shows a
// neighbour. When none is left, the groups are disabled and the person box is blanked.
void TfrmRaveEmail::RemoveCurrentEmail()
{
    const int row = lbMultiEmails->currentRow() >= 0 ? lbMultiEmails->currentRow() : shown_;
    // Cleared first, so that the StoreShown inside lbMultiEmailsClick below does not write the
    // sent e-mail's text into its neighbour.
    shown_ = -1;
    if (row < 0)
        return;
    QListWidgetItem *item;
    {
        QSignalBlocker block(lbMultiEmails);
        // takeItem hands the item to the caller, so both it and its TEmail are deleted here. The
        // file name is copied out before the TEmail goes.
        item = lbMultiEmails->takeItem(row);
    }
    sentFiles_ << emailOf(item)->FileName;
    delete emailOf(item); // deletes the sent file
    delete item;
    if (lbMultiEmails->count() == 0) {
        lbMultiEmails->clearSelection();
        EnableGroups(false);
        gbPerson->setTitle({});
        lblID->hide();
        lblName->hide();
        UpdateEnabling();
        return;
    }
    {
        QSignalBlocker block(lbMultiEmails);
        // Prefers the entry above the removed one: after row 2 goes, row 1 is picked; after row 0
        // goes, the old row 1, now at 0, is picked.
        lbMultiEmails->setCurrentRow(std::max(0, row - 1));
    }
    lbMultiEmailsClick();
}

// Asks at most one question about subjects and one about messages for the whole batch, not one per
// e-mail. It reads the stored e-mails, so StoreShown must have run first.
bool TfrmRaveEmail::CheckSubjectsAndMessages()
{
    bool noSubject = false, noMessage = false;
    for (int i = 0; i < EmailCount(); ++i) {
        noSubject = noSubject || Email(i)->Subject.trimmed().isEmpty();
        // Lines are joined with nothing between them and trimmed, so a message made of blank lines
        // counts as empty.
        noMessage = noMessage || Email(i)->Body.join(QString()).trimmed().isEmpty();
    }
    if (noSubject && !ui::confirm(5155, LoadZarnResString(5155)))
        return false;
    if (noMessage && !ui::confirm(5156, LoadZarnResString(5156)))
        return false;
    return true;
}

// ---- attachments ---------------------------------------------------------------------

QStringList &TfrmRaveEmail::CurrentAttachments()
{
    // Stands in when a batch shows no e-mail, since a reference must be returned. It is cleared on
    // each such call, so nothing added to it carries over.
    static QStringList none;
    if (!batch_)
        return attachments_;
    TEmail *e = shown_ >= 0 ? Email(shown_) : nullptr;
    if (!e) {
        none.clear();
        return none;
    }
    return e->Attachments;
}

// The box shows file names while the list keeps full paths: "/out/inv.pdf" and "/docs/terms.pdf"
// appear as "inv.pdf;terms.pdf". The box is rebuilt from the list and not read back as paths.
void TfrmRaveEmail::ShowAttachments()
{
    QStringList names;
    for (const QString &path : CurrentAttachments())
        names << QFileInfo(path).fileName();
    edAttachments->setText(names.join(QLatin1Char(';')));
}

void TfrmRaveEmail::RemoveAttachmentAt(int caret)
{
    QStringList &list = CurrentAttachments();
    const QString text = edAttachments->text();
    if (text.isEmpty() || list.isEmpty())
        return;
    if (!text.contains(QLatin1Char(';')))
        list.clear();
    else if (caret < text.size()) {
        // The semicolons left of the caret give the entry's index. In "a.pdf;b.pdf;c.pdf" with the
        // caret at 7, the left part is "a.pdf;b" with one semicolon, so index 1, b.pdf, goes. With
        // the caret at the end the last entry goes, without counting.
        const int index = int(text.left(caret).count(QLatin1Char(';')));
        if (index < list.size())
            list.removeAt(index);
    } else
        list.removeLast();
    ShowAttachments();
}

void TfrmRaveEmail::bbnBrowseClick()
{
    const auto file = ui::prompter().openFile(QStringLiteral("Attach a file"));
    // Cancelling the file choice, or naming something that is not a regular file, adds nothing.
    if (!file || !QFileInfo(*file).isFile())
        return;
    CurrentAttachments() << *file;
    ShowAttachments();
}

bool TfrmRaveEmail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edAttachments) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            guarded(&TfrmRaveEmail::bbnBrowseClick);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Backspace removes a whole attachment rather than one character. The key itself is
            // then swallowed below, so the box does not also edit its own text.
            if (key->key() == Qt::Key_Backspace)
                RemoveAttachmentAt(edAttachments->cursorPosition());
            // Typing is swallowed; moving the caret is not.
            const bool moves = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right
                            || key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Tab
                            || key->key() == Qt::Key_Backtab;
            return !moves;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- sending ---------------------------------------------------------------------------

void TfrmRaveEmail::EnableGroups(bool on)
{
    // The log is left out so that it stays readable while the rest is disabled. The buttons are
    // switched separately by SendingState.
    for (QWidget *w : {static_cast<QWidget *>(gbDetails), static_cast<QWidget *>(gbPerson),
                       static_cast<QWidget *>(gbMessage), static_cast<QWidget *>(gbEmails)})
        w->setEnabled(on);
}

base::MailMessage TfrmRaveEmail::Compose(const QString &to, const QString &cc, const QString &bcc,
                                          const QString &subject, const QString &body,
                                          const QStringList &attachments) const
{
    // Takes its texts as arguments instead of reading the boxes, because OK sends what is on
    // screen while Send All sends stored e-mails.
    base::MailMessage m;
    m.host = host_;
    m.sender = sender_;
    // Blanks around an address go and empty pieces are skipped: "a@x;b@y;" is two.
    base::TfrmKvoRepEmail::AddEmailsToList(to, m.to);
    base::TfrmKvoRepEmail::AddEmailsToList(cc, m.cc);
    base::TfrmKvoRepEmail::AddEmailsToList(bcc, m.bcc);
    m.subject = subject;
    m.body = body;
    // Checked here so that a file gone since it was attached stops the e-mail before SendMail is
    // called.
    for (const QString &path : attachments)
        if (!QFileInfo(path).isFile())
            throw EZarnException(QStringLiteral("Attachment for email not found."));
    m.attachments = attachments;
    return m;
}

void TfrmRaveEmail::Send(const base::MailMessage &message)
{
    try {
        base::MailEvents events;
        // Each status text becomes a log line, is scrolled into view and painted at once; without
        // keepPainting the log would not repaint until control returned to the event loop.
        events.status = [this](const QString &text) {
            lbLog->addItem(text);
            lbLog->scrollToBottom();
            keepPainting();
        };
        events.workEnd = [] { PleaseWait(LoadZarnResString(5045)); };
        base::SendMail(message, events);
    } catch (const base::MailError &e) {
        // Mail errors are turned into the program's own exception, with the mail text as argument
        // of 6026, so the click handlers need no knowledge of MailError.
        throw EZarnException(6026, {}, {e.text()});
    }
}

namespace {
// Groups and buttons off while sending; back on, and the please-wait box
// gone, whatever happens.
class SendingState {
public:
    SendingState(std::function<void(bool)> enable, QWidget *buttons) : enable_(std::move(enable)), buttons_(buttons)
    {
        enable_(false);
        buttons_->setEnabled(false);
    }
    ~SendingState()
    {
        enable_(true);
        buttons_->setEnabled(true);
        // Also reached when Compose throws before PleaseWait was called.
        PleaseWaitEnd();
    }

private:
    std::function<void(bool)> enable_;
    QWidget *buttons_;
};
} // namespace

// Sends straight from the boxes, so edits not yet stored in the e-mail are included. Answering no
// to either question leaves the dialog open with nothing sent. If Compose or Send throws, the
// e-mail stays in place and can be tried again.
void TfrmRaveEmail::bbnOKClick()
{
    if (edSubject->text().trimmed().isEmpty() && !ui::confirm(5017, LoadZarnResString(5017)))
        return;
    if (mmMessage->toPlainText().trimmed().isEmpty() && !ui::confirm(5018, LoadZarnResString(5018)))
        return;
    {
        // This block must end before RemoveCurrentEmail runs. The destructor enables the groups,
        // which would undo the disabling done there when the last e-mail is gone.
        SendingState sending([this](bool on) { EnableGroups(on); }, pnlButtons);
        lbLog->clear();
        const base::MailMessage m = Compose(edTo->text(), edCC->text(), edBCC->text(), edSubject->text(),
                                            mmMessage->toPlainText(), CurrentAttachments());
        PleaseWait(LoadZarnResString(5019));
        Send(m);
    }
    if (!batch_) {
        done(QDialog::Accepted);
        return;
    }
    RemoveCurrentEmail();
}

void TfrmRaveEmail::bbnSendAllClick()
{
    // The check and the loop below read the stored e-mails, so what is still in the boxes has to
    // be stored first.
    StoreShown();
    if (!CheckSubjectsAndMessages())
        return;
    {
        SendingState sending([this](bool on) { EnableGroups(on); }, pnlButtons);
        keepPainting();
        {
            QSignalBlocker block(lbMultiEmails);
            lbMultiEmails->setCurrentRow(0);
        }
        shown_ = 0;
        PleaseWait(LoadZarnResString(5019));
        lbLog->clear();
        // Takes the first entry until none is left. Each e-mail leaves the list as soon as it is
        // sent: if the second of three fails, the exception ends the loop with the second and
        // third still listed, and the first is not sent again.
        while (lbMultiEmails->count() > 0) {
            const TEmail *e = Email(0);
            Send(Compose(e->EMailAddress, e->CopyTo, e->BlindCopyTo, e->Subject, e->Body.join(QLatin1Char('\n')),
                         e->Attachments));
            {
                QSignalBlocker block(lbMultiEmails);
                lbMultiEmails->setCurrentRow(0);
            }
            shown_ = 0;
            // Deletes the TEmail that e points to, so e must not be used after this call.
            RemoveCurrentEmail();
        }
    }
    // Reached once every e-mail has been sent; an exception in the loop leaves the dialog open.
    done(QDialog::Accepted);
}

// ---- entries -------------------------------------------------------------------------------

bool ShowEmailDocumentGetMessage(const QString &attachment, const QString &subject, const QString &personId,
                                 int personKind, QString &messageText)
{
    // The constructor can throw 6006 for a missing person, and that goes to the caller before
    // anything is shown.
    TfrmRaveEmail dialog(attachment, subject, personId, personKind, ui::dialogOwner());
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    // Written after acceptance only; on cancel the caller's text keeps its old value.
    messageText = dialog.mmMessage->toPlainText();
    return true;
}

bool ShowEmailDocumentDialog(const QString &attachment, const QString &subject, const QString &personId,
                             int personKind)
{
    QString unused;
    return ShowEmailDocumentGetMessage(attachment, subject, personId, personKind, unused);
}

bool ShowEmailDocumentGetAddress(const QString &attachment, const QString &subject, const QString &personId,
                                 QString &address, int personKind)
{
    // Unlike the message text above, the address is emptied first, so after a cancel the caller
    // does not find an old one in it.
    address.clear();
    TfrmRaveEmail dialog(attachment, subject, personId, personKind, ui::dialogOwner());
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    // This is the To box as the user left it, which may differ from the person's stored address
    // and may hold several addresses separated by semicolons.
    address = dialog.edTo->text().trimmed();
    return true;
}

TfrmRaveEmail *NewEmailBatch() { return TfrmRaveEmail::CreateMulti(ui::dialogOwner()); }

} // namespace zarn::orders
