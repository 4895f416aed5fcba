/*
 * Runs modal dialogs in which the user types a purchase-order, invoice or job number or lets the
 * program choose one. A purchase-order or invoice number is looked up in its register when the
 * edit is left and again on OK; a free one closes the dialog, and Autogen closes it with no
 * number. The job dialog looks the number up as the text changes to enable OK, and its Autogen
 * draws a number itself. The Ask functions at the end show a dialog and hand the result back
 * through their number argument.
 */
#include "zarn/base/ManualNumbers.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn {

namespace {

constexpr int kMargin = 4;

// Letters a to z typed into the edit become capitals.
void capitaliseTyping(QLineEdit *edit)
{
    // textEdited comes only from the user's editing, not from setText(), so the setText() below
    // does not call this again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        QString upper = text;
        for (QChar &c : upper)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
        if (upper == text)
            return;
        // setText() puts the cursor at the end. Letters are swapped one for one, so the old
        // position still fits; without it, typing in the middle would jump.
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

// Group box with a message line and a labelled edit, and the two buttons
// stacked on the right; the window fits its contents and is centred.
void layOutNumberDialog(QDialog *dlg, QGroupBox *group, QLabel *message, QLabel *label, QLineEdit *edit,
                        QPushButton *ok, QPushButton *other)
{
    message->adjustSize();
    label->adjustSize();
    const int top = dlg->fontMetrics().height() + kMargin;
    message->move(kMargin, top);
    const int editTop = message->geometry().bottom() + 2 * kMargin;
    const int editHeight = edit->sizeHint().height();
    label->move(kMargin, editTop + (editHeight - label->height()) / 2);
    const int groupWidth = message->width() + 2 * kMargin;
    const int editLeft = label->geometry().right() + 1 + kMargin;
    // right() is the last pixel inside, hence the + 1. With a message 200 wide and a label 80
    // wide, groupWidth is 208, the edit starts at 4 + 80 + 4 = 88 and gets 208 - 88 - 8 = 112. A
    // label 190 wide would leave only 2, so the edit takes the minimum of 16 and the group below
    // grows to 198 + 16 + 8 = 222.
    edit->setGeometry(editLeft, editTop, qMax(4 * kMargin, groupWidth - editLeft - 2 * kMargin), editHeight);
    group->setGeometry(kMargin, kMargin, qMax(groupWidth, edit->geometry().right() + 1 + 2 * kMargin),
                       edit->geometry().bottom() + 1 + 2 * kMargin);

    auto *panel = new QWidget(dlg);
    auto *buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(kMargin, kMargin, 0, 0);
    buttons->addWidget(ok);
    buttons->addWidget(other);
    buttons->addStretch();
    panel->adjustSize();
    panel->move(group->geometry().right() + 1, 0);
    panel->resize(panel->width(), group->geometry().bottom() + 1);
    dlg->setFixedSize(group->geometry().right() + 1 + panel->width() + kMargin, group->geometry().bottom() + 1 + kMargin);
    CenterForm(dlg);
}

} // namespace

// ---- purchase-order and invoice numbers ----------------------------------------

TfrmManualNumber::TfrmManualNumber(int word, const QString &table, const QString &field, bool records,
                                   const Names &names, db::ConnectionPtr con, QWidget *parent, const QString &type)
    : QDialog(parent), word_(word), field_(field), type_(type), records_(records),
      register_(std::make_unique<db::Table>(std::move(con), table))
{
    // The index has to match the key check() looks up: the field alone, as in PK_PONO, or field
    // and type, as in PK_NUMBER_TYPE.
    register_->setIndexName(type.isEmpty() ? QStringLiteral("PK_") + field : QStringLiteral("PK_%1_TYPE").arg(field));
    register_->open();

    const QString wordText = LoadZarnResString(word);
    setWindowTitle(QStringLiteral("Manual ") + wordText);
    group = new QGroupBox(wordText, this);
    group->setObjectName(QLatin1String(names.group));
    lbMessage = new QLabel(QStringLiteral("Please enter the ") + wordText, group);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbLabel = new QLabel(wordText + QStringLiteral(" :"), group);
    lbLabel->setObjectName(QStringLiteral("lbLabel"));
    edit = new QLineEdit(group);
    edit->setObjectName(QLatin1String(names.edit));
    lbLabel->setBuddy(edit);
    edit->setAccessibleName(wordText);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    bbnOK->setEnabled(false);
    bbnAutogen = new QPushButton(LoadZarnResString(2008), this);
    bbnAutogen->setObjectName(QLatin1String(names.autogen));
    layOutNumberDialog(this, group, lbMessage, lbLabel, edit, bbnOK, bbnAutogen);

    capitaliseTyping(edit);
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString &text) { bbnOK->setEnabled(!text.trimmed().isEmpty()); });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmManualNumber::accept);
    // Autogen is a plain reject, the same as Escape: number_ stays empty and choosing a number is
    // left to the caller.
    connect(bbnAutogen, &QPushButton::clicked, this, &TfrmManualNumber::reject);
    edit->installEventFilter(this);
    edit->setFocus();
}

TfrmManualNumber::~TfrmManualNumber() = default;

void TfrmManualNumber::check()
{
    const QString text = edit->text();
    const int size = register_->fieldByName(field_).size();
    if (text.size() > size)
        throw EZarnException(6003, {word_}, {size + 1});
    if (type_.isEmpty()) {
        if (register_->findKey({text.trimmed()}))
            throw EZarnException(6004, {word_});
        return;
    }
    // With a type the key is the number right-justified to the field's size, and the edit is
    // changed to that form, so the user sees the number as it was looked up. accept() still
    // returns the trimmed text.
    const QString key = RightJustify(text.trimmed(), size);
    if (edit->text() != key)
        edit->setText(key);
    if (register_->findKey({key, type_}))
        throw EZarnException(6004, {word_});
}

bool TfrmManualNumber::checkShown()
{
    // A message box takes the focus from the edit, and that FocusOut would start a second check
    // from eventFilter(). The flag holds it off, and the guard clears it on every way out.
    checking_ = true;
    const auto done = qScopeGuard([this] { checking_ = false; });
    if (ui::runGuarded([this] { check(); }))
        return true;
    edit->selectAll();
    edit->setFocus();
    return false;
}

bool TfrmManualNumber::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::FocusOut && !checking_) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only the user's move to another control counts as leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !edit->text().isEmpty())
            checkShown();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmManualNumber::accept()
{
    const QString number = edit->text().trimmed();
    // Checked here even if leaving the edit did so already: Enter pressed in the edit gets here
    // without a FocusOut.
    if (number.isEmpty() || !checkShown())
        return;
    // A purchase-order number is added to its register at once, so a later lookup finds it used.
    // If that fails, cancel() drops the half-made record and the dialog stays open; number_ is set
    // only past this point.
    if (records_ && !ui::runGuarded([&] {
            register_->append();
            register_->fieldByName(field_).setAsString(number);
            register_->post();
        })) {
        register_->cancel();
        return;
    }
    number_ = number;
    QDialog::accept();
}

// mode changes only the word shown in the texts; the register and its field are the same for both.
TfrmManualPONo::TfrmManualPONo(int mode, db::ConnectionPtr con, QWidget *parent)
    : TfrmManualNumber(mode == 0 ? 10 : 570, QStringLiteral("PONOS"), QStringLiteral("PONO"), true,
                       {"gbPO", "edPONo", "bbnAutogen"}, std::move(con), parent)
{
    setObjectName(QStringLiteral("frmManualPONo"));
}

// Nothing is recorded here (the false): the number is only looked up. INVNOS is searched by number
// alone, OE by number and type.
TfrmManualInvNo::TfrmManualInvNo(db::ConnectionPtr con, QWidget *parent, InvoiceRegister reg)
    : TfrmManualNumber(8, reg == InvoiceRegister::InvNos ? QStringLiteral("INVNOS") : QStringLiteral("OE"),
                       reg == InvoiceRegister::InvNos ? QStringLiteral("INVNO") : QStringLiteral("NUMBER"), false,
                       {"gbInvoice", "edInvNo", "bbnAutoGen"}, std::move(con), parent,
                       reg == InvoiceRegister::InvNos ? QString() : QStringLiteral("I"))
{
    setObjectName(QStringLiteral("frmManualInvNo"));
}

// ---- job numbers --------------------------------------------------------------------

TfrmManualJobNo::TfrmManualJobNo(TSysNumbers &numbers, QWidget *parent)
    : QDialog(parent), numbers_(numbers), jobs_(std::make_unique<db::Table>(numbers.connection(), QStringLiteral("JOBS")))
{
    setObjectName(QStringLiteral("frmManualJobNo"));
    jobs_->setIndexName(QStringLiteral("PK_JOBNO"));
    jobs_->open();
    jobNoSize_ = jobs_->fieldByName(QStringLiteral("JOBNO")).size();

    setWindowTitle(QStringLiteral("Manual Job Number"));
    gbJobNo = new QGroupBox(QStringLiteral("Job Number"), this);
    gbJobNo->setObjectName(QStringLiteral("gbJobNo"));
    lbMessage = new QLabel(QStringLiteral("Please Enter the new Job Number"), gbJobNo);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbLabel = new QLabel(QStringLiteral("New Job Number :"), gbJobNo);
    lbLabel->setObjectName(QStringLiteral("lbLabel"));
    edJobNumber = new QLineEdit(gbJobNo);
    edJobNumber->setObjectName(QStringLiteral("edJobNumber"));
    edJobNumber->setAccessibleName(QStringLiteral("New Job Number"));
    lbLabel->setBuddy(edJobNumber);
    bbnOK = new QPushButton(QStringLiteral("&OK"), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    bbnAuto = new QPushButton(QStringLiteral("&Autogen"), this);
    bbnAuto->setObjectName(QStringLiteral("bbnAuto"));
    layOutNumberDialog(this, gbJobNo, lbMessage, lbLabel, edJobNumber, bbnOK, bbnAuto);

    connect(edJobNumber, &QLineEdit::textChanged, this, &TfrmManualJobNo::updateOK);
    connect(bbnOK, &QPushButton::clicked, this, &TfrmManualJobNo::accept);
    connect(bbnAuto, &QPushButton::clicked, this, &TfrmManualJobNo::autogen);
    updateOK();
    edJobNumber->setFocus();
}

TfrmManualJobNo::~TfrmManualJobNo() = default;

void TfrmManualJobNo::updateOK()
{
    const QString text = edJobNumber->text().trimmed();
    bool enabled = !text.isEmpty() && text.size() <= jobNoSize_;
    // The lookup runs only when the length is right, and a number already in JOBS just leaves OK
    // disabled, without a message. If the lookup itself fails, OK is disabled as well: a number
    // that could not be checked counts as used.
    if (enabled && !ui::runGuarded([&] { enabled = !jobs_->findKey({RightJustify(text.toUpper(), jobNoSize_)}); }))
        enabled = false;
    bbnOK->setEnabled(enabled);
}

void TfrmManualJobNo::accept()
{
    updateOK(); // another program may have used the number meanwhile
    if (!bbnOK->isEnabled())
        return;
    number_ = edJobNumber->text();
    // closing_ has to be set before the dialog closes, since closeEvent() ignores a close while it
    // is false.
    closing_ = true;
    QDialog::accept();
}

void TfrmManualJobNo::autogen()
{
    QString number;
    // Draws numbers until one is not in JOBS: if the counter gives 101, 102 and 103 and the first
    // two are in use, 103 is the result. On an error the dialog stays open and number_ is
    // unchanged.
    if (!ui::runGuarded([&] {
            do
                number = NumberText(numbers_.TakeSysNumber(QLatin1String(counters::Job.field), counters::Job.limit),
                                    jobNoSize_);
            while (jobs_->findKey({number}));
        }))
        return;
    number_ = number.trimmed();
    closing_ = true;
    QDialog::reject();
}

void TfrmManualJobNo::reject()
{
    // Escape and the window's close box do not close it.
    if (closing_)
        QDialog::reject();
}

void TfrmManualJobNo::closeEvent(QCloseEvent *event)
{
    if (closing_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// ---- asking -------------------------------------------------------------------------

void AskManualPONumber(int mode, QString &number, TSysNumbers &numbers)
{
    TfrmManualPONo dlg(mode, numbers.connection());
    // Closed with Autogen or Escape, the dialog gives an empty number, which also overwrites
    // whatever the caller passed in.
    number = ui::prompter().runModal(dlg) == QDialog::Accepted ? dlg.Number() : QString();
}

void AskManualInvoiceNumber(QString &number, TSysNumbers &numbers, InvoiceRegister reg)
{
    TfrmManualInvNo dlg(numbers.connection(), nullptr, reg);
    number = ui::prompter().runModal(dlg) == QDialog::Accepted ? dlg.Number() : QString();
}

void AskManualJobNumber(QString &number, TSysNumbers &numbers)
{
    // Owned by the main window, unlike the other two.
    TfrmManualJobNo dlg(numbers, ui::dialogOwner());
    // The result is not looked at: autogen() ends in Rejected and yet has a number, so Number()
    // counts in both cases.
    ui::prompter().runModal(dlg);
    number = dlg.Number();
}

} // namespace zarn
