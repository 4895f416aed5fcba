/*
 * Puts dialogs in front of actions that need permission: a manager's password for margins and
 * deletions, one shared password for customers on credit hold, and a checklist to tick before a
 * sale. The Execute and Check routines at the end are the way in: each builds its dialog on the
 * program connection, runs it through the prompter and turns the outcome into a return value. The
 * password dialogs share one TOverrideTries object, so wrong attempts carry over from one dialog
 * to the next. Results of the password dialogs go to OverrideLog, whether granted or refused.
 */
#include "zarn/orders/OverrideGates.h"

#include "PricingSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

using db::Params;


// Message boxes of the gates: errors with OK only.
void errorBox(int number, const QVariantList &args = {})
{
    ui::showMessage(ui::MessageKind::Error, number, FormatZarnMessage(number, args));
}


// The Sys row's text field; empty without a Sys row.
QString sysText(const db::ConnectionPtr &con, const QString &field)
{
    // A column name cannot be bound as a parameter, so it is put into the statement as text; pass
    // fixed names only.
    return con->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(field)).toString();
}

// Adds the OK and Cancel column. Cancel is connected to reject here, but OK is handed back
// unconnected, because each dialog has its own test to pass before it may accept.
QPushButton *addGateButtons(QDialog *dlg, QBoxLayout *layout, QPushButton **ok)
{
    auto *box = new QDialogButtonBox(Qt::Vertical, dlg);
    *ok = box->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    (*ok)->setObjectName(QStringLiteral("btnOK"));
    QPushButton *cancel = box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    layout->addWidget(box);
    return cancel;
}

} // namespace

// ---- tries --------------------------------------------------------------------

TOverrideTries &TOverrideTries::instance()
{
    // One object for the whole process: the counts survive the closing of a dialog and are lost
    // when the program ends.
    static TOverrideTries tries;
    return tries;
}

// Says whether a password may be tried for this key now. Below FreeTries wrong attempts it always
// may; from then on WaitSeconds must have passed since the last wrong one. If FreeTries were 3,
// the third wrong attempt would start the wait. Waiting does not reset the count, so one more
// wrong attempt starts the wait again.
bool TOverrideTries::MayTry(const QString &key) const
{
    auto it = tries_.find(key.toUpper());
    if (it == tries_.end() || it->second.wrong < FreeTries)
        return true;
    return it->second.last.secsTo(now()) >= WaitSeconds;
}

void TOverrideTries::Failed(const QString &key)
{
    // The first wrong attempt creates the entry. Keys are put in capitals here and in the other
    // two methods, so the spelling of a user name makes no separate count.
    Count &c = tries_[key.toUpper()];
    ++c.wrong;
    c.last = now();
}

void TOverrideTries::Succeeded(const QString &key) { tries_.erase(key.toUpper()); }

// Writes one row per decision. The callers here use kind M for margin, D for deletion and H for
// credit hold. Longer texts are cut before binding, so a customer key of eight characters is
// logged by its first six.
void LogOverride(const db::ConnectionPtr &con, const QString &kind, const QString &manager, const QString &docType,
                 const QString &docNumber, const QString &customer, bool granted)
{
    con->execute(QStringLiteral("INSERT INTO OverrideLog (LogTime, UserName, Kind, Manager, DocType, DocNumber, "
                                "Customer, Granted) VALUES (:T, :U, :K, :M, :DT, :DN, :C, :G)"),
                 {{s("T"), QDateTime::currentDateTime()},
                  {s("U"), con->userName().left(10)},
                  {s("K"), kind},
                  {s("M"), manager.left(10)},
                  {s("DT"), docType.left(1)},
                  {s("DN"), docNumber.left(8)},
                  {s("C"), customer.left(6)},
                  {s("G"), granted}});
}

// ---- manager override -------------------------------------------------------

TfrmMgrOverRide::TfrmMgrOverRide(const db::ConnectionPtr &con, QWidget *parent) : QDialog(parent), con_(con)
{
    setObjectName(QStringLiteral("frmMgrOverRide"));
    setWindowTitle(QStringLiteral("Manager Override"));
    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    mmWarning_ = new QPlainTextEdit(this);
    mmWarning_->setObjectName(QStringLiteral("mmWarning"));
    mmWarning_->setReadOnly(true);
    mmWarning_->setFixedHeight(70);
    left->addWidget(mmWarning_);
    auto *lblManager = new QLabel(QStringLiteral("Authorised by "), this);
    cbManager_ = new QComboBox(this);
    cbManager_->setObjectName(QStringLiteral("cbManager"));
    auto *lblPassword = new QLabel(QStringLiteral("Override Password"), this);
    edOverride_ = new QLineEdit(this);
    edOverride_->setObjectName(QStringLiteral("edOverride"));
    edOverride_->setEchoMode(QLineEdit::Password);
    edOverride_->setMaxLength(kPasswordLength);
    left->addWidget(lblManager);
    left->addWidget(cbManager_);
    left->addWidget(lblPassword);
    left->addWidget(edOverride_);
    row->addLayout(left);
    addGateButtons(this, row, &btnOK_);
    // These connections need btnOK_ to exist, so they follow addGateButtons(). LoadManagers()
    // comes last because filling the list already triggers updateOk().
    connect(btnOK_, &QPushButton::clicked, this, &TfrmMgrOverRide::OkClicked);
    connect(edOverride_, &QLineEdit::textChanged, this, &TfrmMgrOverRide::updateOk);
    connect(cbManager_, &QComboBox::currentIndexChanged, this, &TfrmMgrOverRide::updateOk);
    connect(edOverride_, &QLineEdit::returnPressed, this, [this] {
        if (btnOK_->isEnabled())
            OkClicked();
    });
    LoadManagers();
}

TfrmMgrOverRide::TfrmMgrOverRide(const db::ConnectionPtr &con, const QString &docType, QWidget *parent)
    : TfrmMgrOverRide(con, parent)
{
    setWarning(FormatZarnMessage(5367, {GetDocName(GetDocType(docType))}));
}

// Chooses the warning by whether someone has approved a margin before: with no name it states the
// minimum margin, otherwise the approved margin and who approved it. The caller takes ownership of
// the returned form.
TfrmMgrOverRide *TfrmMgrOverRide::CreateForMargin(const db::ConnectionPtr &con, const QString &approvedBy,
                                                   db::Money minMargin, db::Money approvedMargin, QWidget *parent)
{
    auto *form = new TfrmMgrOverRide(con, parent);
    form->setWarning(approvedBy.isEmpty() ? FormatZarnMessage(5268, {priceText(minMargin)})
                                          : FormatZarnMessage(5270, {priceText(approvedMargin), approvedBy}));
    return form;
}

void TfrmMgrOverRide::setWarning(const QString &text)
{
    // Carriage returns are removed, so a line end of two characters in the message text becomes a
    // single newline.
    mmWarning_->setPlainText(QString(text).replace(QLatin1Char('\r'), QString()));
}

QString TfrmMgrOverRide::WarningText() const { return mmWarning_->toPlainText(); }

// Lists the users of access level 9 who are not marked inactive; a null InActive counts as active.
// The display name is the visible text and the user name is the item's data, which the password
// check uses.
void LoadManagerList(const db::ConnectionPtr &con, QComboBox *list)
{
    list->clear();
    db::Query q(con, QStringLiteral("SELECT USERNAME, DISPLAYNM FROM NAMES WHERE ACLEVEL = :L "
                                    "AND (InActive IS NULL OR InActive = :F) ORDER BY DISPLAYNM"));
    q.setParam(s("L"), s("9"));
    q.setParam(s("F"), false);
    q.open();
    for (q.first(); !q.eof(); q.next())
        list->addItem(q[s("DISPLAYNM")].asString(), q[s("USERNAME")].asString());
    // A combo box selects its first entry when it is filled. Clearing the selection makes the user
    // pick a manager, since OK stays disabled without one.
    list->setCurrentIndex(-1);
}

QStringList ManagerListNames(const QComboBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

// Ignores case and trims the name passed in, but not the stored one. Without a match it returns
// false and leaves the current selection alone.
bool SelectManagerByKey(QComboBox *list, const QString &userName)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toString().compare(userName.trimmed(), Qt::CaseInsensitive) == 0) {
            list->setCurrentIndex(i);
            return true;
        }
    return false;
}

void TfrmMgrOverRide::LoadManagers()
{
    LoadManagerList(con_, cbManager_);
    btnOK_->setEnabled(false);
    cbManager_->setFocus();
}

QStringList TfrmMgrOverRide::ManagerNames() const { return ManagerListNames(cbManager_); }

QString TfrmMgrOverRide::GetManager() const { return cbManager_->currentText(); }

QString TfrmMgrOverRide::ManagerUserName() const { return cbManager_->currentData().toString(); }

bool TfrmMgrOverRide::selectKey(const QString &key) { return SelectManagerByKey(cbManager_, key); }

void TfrmMgrOverRide::enterText(const QString &text) { edOverride_->setText(text); }

// Replaces the dialog's own accept, so that accepting from outside also goes through the password
// check. OkClicked() calls QDialog::accept() by its full name; a plain accept() would come back
// here without end.
void TfrmMgrOverRide::accept()
{
    if (btnOK_->isEnabled())
        OkClicked();
}

void TfrmMgrOverRide::updateOk()
{
    // A password made of blanks alone counts as empty.
    btnOK_->setEnabled(!edOverride_->text().trimmed().isEmpty() && cbManager_->currentIndex() >= 0);
}

// Checks the waiting time, then the user, then the password, and closes the dialog as accepted
// only if all three pass. An unknown user is reported without counting as a wrong attempt.
void TfrmMgrOverRide::OkClicked()
{
    const QString user = ManagerUserName();
    TOverrideTries &tries = TOverrideTries::instance();
    if (!tries.MayTry(user)) {
        errorBox(5003);
        edOverride_->clear();
        reject();
        return;
    }
    const QString hash = con_->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE UPPER(USERNAME) = :U"),
                                      {{s("U"), user.toUpper()}})
                             .toString();
    // The first query gives an empty string both for a missing user and for a null password, so
    // the row count is needed to tell them apart.
    const bool found = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM NAMES WHERE UPPER(USERNAME) = :U"),
                                    {{s("U"), user.toUpper()}})
                           .toInt()
                       > 0;
    if (!found) {
        errorBox(6006, {24});
        return;
    }
    const QString typed = edOverride_->text();
    edOverride_->clear();
    // The typed text is put in capitals before the check, so its case does not matter.
    if (VerifyPassword(typed.toUpper(), hash)) {
        tries.Succeeded(user);
        QDialog::accept();
        return;
    }
    tries.Failed(user);
    errorBox(6416);
    // Two limits apply: attempts_ belongs to this dialog, the shared count to the user. With
    // attempts_ at 3, the third wrong password closes the dialog; it closes sooner if earlier
    // dialogs have used up the user's free tries.
    if (--attempts_ <= 0 || !tries.MayTry(user))
        reject();
}

// ---- credit hold --------------------------------------------------------------

TfrmCreditHold::TfrmCreditHold(const db::ConnectionPtr &con, const QString &customerID, QWidget *parent)
    : QDialog(parent), con_(con), customer_(customerID)
{
    setObjectName(QStringLiteral("frmCreditHold"));
    setWindowTitle(QStringLiteral("Credit Hold!"));
    // A null CREDITHOLD reads as not on hold. A missing customer would look the same, so the row
    // count is taken too and an unknown customer throws.
    const QVariant hold = con_->scalar(QStringLiteral("SELECT CREDITHOLD FROM CUST WHERE ID = :I"), {{s("I"), customerID}});
    const bool exists = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :I"), {{s("I"), customerID}})
                            .toInt() > 0;
    if (!exists)
        throw EZarnException(6006, {}, {27});
    onHold_ = hold.toBool();
    auto *row = new QHBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Enter Password"), this);
    auto *inner = new QVBoxLayout(group);
    inner->addWidget(new QLabel(LoadZarnResString(5225), group));
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Password :"), group));
    edtMrgOvrRide_ = new QLineEdit(group);
    edtMrgOvrRide_->setObjectName(QStringLiteral("edtMrgOvrRide"));
    edtMrgOvrRide_->setEchoMode(QLineEdit::Password);
    edtMrgOvrRide_->setMaxLength(kPasswordLength);
    // Typing is turned to capitals.
    connect(edtMrgOvrRide_, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            // setText() moves the cursor to the end, so its position is put back for typing in the
            // middle of the text. It does not emit textEdited, so this handler does not call
            // itself.
            const int pos = edtMrgOvrRide_->cursorPosition();
            edtMrgOvrRide_->setText(t.toUpper());
            edtMrgOvrRide_->setCursorPosition(pos);
        }
    });
    line->addWidget(edtMrgOvrRide_);
    inner->addLayout(line);
    row->addWidget(group);
    QPushButton *ok = nullptr;
    addGateButtons(this, row, &ok);
    connect(ok, &QPushButton::clicked, this, &TfrmCreditHold::OkClicked);
    connect(edtMrgOvrRide_, &QLineEdit::returnPressed, this, &TfrmCreditHold::OkClicked);
    edtMrgOvrRide_->setFocus();
}

// Allows one attempt per opening: a wrong password closes the dialog. The count runs under one
// fixed key, so the wait it causes holds for all customers.
void TfrmCreditHold::OkClicked()
{
    TOverrideTries &tries = TOverrideTries::instance();
    const QString typed = edtMrgOvrRide_->text().toUpper();
    edtMrgOvrRide_->clear();
    if (!tries.MayTry(kCreditHoldKey)) {
        errorBox(5003);
        reject();
        return;
    }
    const QString stored = sysText(con_, QStringLiteral("MGROVRRIDE"));
    // With no password stored nothing can match, and the attempt is counted as wrong.
    if (!stored.isEmpty() && VerifyPassword(typed, stored)) {
        tries.Succeeded(kCreditHoldKey);
        QDialog::accept();
        return;
    }
    tries.Failed(kCreditHoldKey);
    reject();
}

// Setting text from code does not emit textEdited, so the capitals are made here.
void TfrmCreditHold::enterText(const QString &text) { edtMrgOvrRide_->setText(text.toUpper()); }

// ---- sales check ----------------------------------------------------------------

TfrmSalesCheck::TfrmSalesCheck(const db::ConnectionPtr &con, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSalesCheck"));
    setWindowTitle(QStringLiteral("Sales Check"));
    auto *row = new QHBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Sales Checks"), this);
    auto *inner = new QVBoxLayout(group);
    cblChecks_ = new QListWidget(group);
    cblChecks_->setObjectName(QStringLiteral("cblChecks"));
    inner->addWidget(cblChecks_);
    row->addWidget(group);
    QPushButton *cancel = addGateButtons(this, row, &btnOK_);
    (void)cancel;
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    // DESC is a reserved word in SQL, so the column name has to be quoted.
    db::Query q(con, QStringLiteral("SELECT \"DESC\" FROM SalesChk ORDER BY zrecno"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QListWidgetItem(q[s("DESC")].asString(), cblChecks_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    btnOK_->setEnabled(false);
    // Connected only after the list is filled, since setting the first check states would
    // otherwise be counted. From then on each tick adds one and each untick takes one away; with
    // three rows OK opens at three.
    connect(cblChecks_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        ticked_ += item->checkState() == Qt::Checked ? 1 : -1;
        btnOK_->setEnabled(ticked_ == cblChecks_->count());
    });
    // Height grows with the rows up to 600: five rows of 20 pixels give 180, while thirty would
    // give 680 and are held at 600.
    resize(420, qMin(600, 80 + cblChecks_->sizeHintForRow(0) * qMax(1, cblChecks_->count())));
}

bool TfrmSalesCheck::HasChecks() const { return cblChecks_->count() > 0; }

// ---- entry routines ----------------------------------------------------------------

bool ExecuteMarginOverrideDialog(QString &approvedBy, db::Money minMargin, db::Money approvedMargin)
{
    auto con = programConnection();
    std::unique_ptr<TfrmMgrOverRide> form(
        TfrmMgrOverRide::CreateForMargin(con, approvedBy, minMargin, approvedMargin, ui::dialogOwner()));
    const bool ok = ui::prompter().runModal(*form) == QDialog::Accepted;
    LogOverride(con, s("M"), ok ? form->ManagerUserName() : QString(), QString(), QString(), QString(), ok);
    if (ok)
        approvedBy = form->GetManager();
    return ok;
}

bool ExecuteDeleteOverrideDialog(const QString &docType)
{
    auto con = programConnection();
    TfrmMgrOverRide form(con, docType, ui::dialogOwner());
    const bool ok = ui::prompter().runModal(form) == QDialog::Accepted;
    LogOverride(con, s("D"), ok ? form.ManagerUserName() : QString(), docType, QString(), QString(), ok);
    return ok;
}

// True means the customer stays blocked, the reverse of the other dialogs here. A customer who is
// not on hold gives false at once, with no dialog and no log row.
bool CheckCreditHoldDialog(const QString &customerID)
{
    auto con = programConnection();
    TfrmCreditHold form(con, customerID, ui::dialogOwner());
    if (!form.IsOnHold())
        return false;
    const bool ok = ui::prompter().runModal(form) == QDialog::Accepted;
    LogOverride(con, s("H"), QString(), s("I"), QString(), customerID, ok);
    return !ok;
}

int ExecuteSalesCheckDialog()
{
    auto con = programConnection();
    TfrmSalesCheck form(con, ui::dialogOwner());
    // With an empty list no tick could ever enable OK, so the check counts as passed without being
    // shown. Both passing results are 1, as QDialog::Accepted has that value; cancelling gives 2.
    if (!form.HasChecks())
        return QDialog::Accepted;
    return ui::prompter().runModal(form) == QDialog::Accepted ? 1 : 2;
}

} // namespace zarn::orders
