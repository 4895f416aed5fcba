/*
 * Runs four small modal dialogs for an order line: the number of duplicate cuts, a child item
 * quantity, a lost-job reason and a UPC lookup. A free function builds each form over the current
 * dialog owner, runs it through the shared prompter and turns the outcome into a plain value, with
 * -1, zero or an empty string standing for a cancel. Checks on typed input throw EZarnException;
 * the form's OK handler catches it, shows the message and stays open. InstallLineTools stores
 * these functions, with those of several other dialogs, in shared answer tables.
 */
#include "zarn/orders/LineTools.h"

#include "../pricing/PricingSupport.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OEAreas.h"
#include "zarn/orders/ChangeUOM.h"
#include "zarn/orders/ConfigOptions.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/orders/ExcelPricePicker.h"
#include "zarn/orders/InvTemplate.h"
#include "zarn/orders/KitDetails.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/QuoteGroupOptions.h"
#include "zarn/orders/CopyDialogs.h"
#include "zarn/orders/SetTextViewer.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace zarn::orders {

namespace {

// Formats a quantity with the display format for labels and messages, or with the plain quantity
// format when display is false, as for text that will be edited and read back. Without a system
// module the format string is empty.
QString qtyText(db::Money value, bool display = true)
{
    TdmSys *sys = dmSys();
    const QString format = sys ? (display ? sys->GetQtyDisplayFormat() : sys->GetQtyFormat()) : QString();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(value), format);
}

void showError(const EZarnException &e)
{
    ui::showMessage(ui::MessageKind::Error, e.number(), e.message());
}

// OK and Cancel on the right, captioned from the catalogue.
QPushButton *addOkCancel(QDialog *dlg, QBoxLayout *row, QPushButton **cancel = nullptr)
{
    auto *box = new QDialogButtonBox(Qt::Vertical, dlg);
    // With ActionRole the button box neither accepts nor closes the dialog, so a caller has to
    // connect the returned button itself and can check the input first. Cancel needs no check and
    // is wired to reject here.
    QPushButton *ok = box->addButton(LoadZarnResString(2000), QDialogButtonBox::ActionRole);
    ok->setObjectName(QStringLiteral("bbnOK"));
    QPushButton *c = box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    c->setObjectName(QStringLiteral("bbnCancel"));
    QObject::connect(c, &QPushButton::clicked, dlg, &QDialog::reject);
    row->addWidget(box);
    if (cancel)
        *cancel = c;
    return ok;
}

} // namespace

// ---- How Many Cuts ---------------------------------------------------------------

int DupCutMaxCount(db::Money remaining, db::Money cutQty)
{
    // A zero cut would divide by zero below, so it allows no cuts at all.
    if (cutQty.isZero())
        return 0;
    // The cut quantity is added back because the existing line counts as one of the cuts. With 10
    // remaining and a cut of 3, 13 / 3 is cut down to 4: the line itself plus three more from the
    // remaining 10.
    return int((remaining + cutQty).raw() / cutQty.raw());
}

// Returns the typed count when it lies between 1 and maxCount. Text that is no whole number, zero
// or less, and too large a count each throw their own message; the last one carries maxCount so
// the user sees the limit.
int CheckDupCutCount(const QString &text, int maxCount)
{
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    if (!ok)
        throw EZarnException(6097);
    if (count <= 0)
        throw EZarnException(6175);
    if (count > maxCount)
        throw EZarnException(6014, {}, {maxCount});
    return count;
}

// The limit is worked out once, when the form is built, and each OK click is checked against it.
TfrmDupCut::TfrmDupCut(db::Money remaining, db::Money cutQty, QWidget *parent)
    : QDialog(parent), maxCount_(DupCutMaxCount(remaining, cutQty))
{
    setObjectName(QStringLiteral("frmDupCut"));
    setWindowTitle(QStringLiteral("How Many Cuts"));
    // CustomizeWindowHint drops the default title bar buttons, leaving a title only, so the user
    // leaves through OK, Cancel or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("How many Cuts?"), this));
    edCount_ = new QLineEdit(QStringLiteral("1"), this);
    edCount_->setObjectName(QStringLiteral("edCount"));
    // Digits, the point, Backspace and Enter only.
    edCount_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edCount_));
    left->addWidget(edCount_);
    row->addLayout(left);
    QPushButton *ok = addOkCancel(this, row);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmDupCut::okClicked);
}

// Closes the form only for a valid count. The text is selected again on failure so that the next
// typing replaces it. An entry such as 2.5 gets past the validator, which accepts the point, but
// fails the whole-number conversion and is caught here.
void TfrmDupCut::okClicked()
{
    try {
        CheckDupCutCount(edCount_->text(), maxCount_);
    } catch (const EZarnException &e) {
        edCount_->selectAll();
        edCount_->setFocus();
        showError(e);
        return;
    }
    accept();
}

// Reads the box again instead of keeping the checked number. After an accepted run the text has
// already passed CheckDupCutCount; at other times unreadable text gives 0.
int TfrmDupCut::GetCount() const
{
    bool ok = false;
    const int count = edCount_->text().trimmed().toInt(&ok);
    return ok ? count : 0;
}

int AskDuplicateCutsDialog(db::Money remaining, db::Money cutQty)
{
    // With less remaining than one cut there is no room for a duplicate, so the user isn't asked.
    // When remaining equals the cut, the limit is 2 and the question makes sense.
    if (remaining < cutQty || cutQty.isZero())
        return -1;
    TfrmDupCut form(remaining, cutQty, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return -1;
    const int count = form.GetCount();
    // A count of 1 is just the line that already exists, so it is reported like a cancel. Callers
    // get -1 or a count of at least 2.
    return count == 1 ? -1 : count;
}

// ---- Assign Child Item Quantity ------------------------------------------------------

bool CheckChildQty(const QString &text, db::Money qty, db::Money maxQty, db::Money &amount)
{
    // The amount is written before the checks, so it holds the typed value even when one of them
    // throws.
    amount = db::Money::fromDouble(TypedLineQuantity(text));
    if (amount <= db::Money())
        throw EZarnException(6013, {}, {0});
    if (amount > maxQty)
        throw EZarnException(6016, {}, {qtyText(maxQty)});
    // True asks the caller to confirm an amount above what was wanted. With qty 5 and maxQty 8,
    // typing 4 gives false, 6 gives true and 9 has already thrown. When qty is at or above maxQty
    // the result can't be true.
    return amount > std::min(qty, maxQty);
}

TfrmChildQty::TfrmChildQty(db::Money qty, db::Money maxQty, QWidget *parent)
    : QDialog(parent), qty_(qty), maxQty_(maxQty)
{
    setObjectName(QStringLiteral("frmChildQty"));
    setWindowTitle(QStringLiteral("Assign Child Item Quantity"));
    auto *row = new QHBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Child Quantity"), this);
    auto *grid = new QVBoxLayout(group);
    auto *lbOnHand = new QLabel(QStringLiteral("Available : ") + qtyText(maxQty), group);
    lbOnHand->setObjectName(QStringLiteral("lbOnHand"));
    grid->addWidget(lbOnHand);
    grid->addWidget(new QLabel(QStringLiteral("To Allocate :"), group));
    // Starts with the wanted quantity, held down to what is available, in the plain format because
    // the text is parsed again on OK.
    edQty_ = new QLineEdit(qtyText(std::min(qty, maxQty), false), group);
    edQty_->setObjectName(QStringLiteral("edQty"));
    grid->addWidget(edQty_);
    row->addWidget(group);
    bbnOK_ = addOkCancel(this, row);
    connect(bbnOK_, &QPushButton::clicked, this, &TfrmChildQty::bbnOKClick);
    // Blank text disables OK, and the Enter handler below looks at the button's state, so both
    // ways of finishing follow the same rule.
    connect(edQty_, &QLineEdit::textChanged, this, [this] { bbnOK_->setEnabled(!edQty_->text().trimmed().isEmpty()); });
    connect(edQty_, &QLineEdit::returnPressed, this, [this] {
        if (bbnOK_->isEnabled())
            bbnOKClick();
    });
}

// Invalid input shows its message and keeps the form open. An amount above the wanted quantity
// needs a yes first, and a no also returns to the form with the text unchanged.
void TfrmChildQty::bbnOKClick()
{
    db::Money amount;
    bool above = false;
    try {
        above = CheckChildQty(edQty_->text(), qty_, maxQty_, amount);
    } catch (const EZarnException &e) {
        showError(e);
        return;
    }
    if (above && !ui::confirm(5379, LoadZarnResString(5379)))
        return;
    accept();
}

db::Money TfrmChildQty::GetQty() const
{
    return db::Money::fromDouble(TypedLineQuantity(edQty_->text()));
}

// Zero means cancelled. It can't be mistaken for an answer, since CheckChildQty refuses zero and
// less before the form accepts.
db::Money ExecuteChildQtyDialog(db::Money qty, db::Money maxQty)
{
    TfrmChildQty form(qty, maxQty, ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.GetQty() : db::Money();
}

// ---- Select Job Lost Reason ---------------------------------------------------------------

TfrmLostReason::TfrmLostReason(const db::ConnectionPtr &con, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLostReason"));
    setWindowTitle(QStringLiteral("Select Job Lost Reason"));
    auto *row = new QHBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Lost Job"), this);
    auto *inner = new QVBoxLayout(group);
    cbReason_ = new QComboBox(group);
    cbReason_->setObjectName(QStringLiteral("cbReason"));
    cbReason_->setMaxVisibleItems(7);
    inner->addWidget(cbReason_);
    row->addWidget(group);
    bbnOK_ = addOkCancel(this, row);
    connect(bbnOK_, &QPushButton::clicked, this, &QDialog::accept);
    db::Query q(con, QStringLiteral("SELECT COMPETITOR FROM COMPETITOR ORDER BY COMPETITOR"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbReason_->addItem(q[QStringLiteral("COMPETITOR")].asString().trimmed());
    // OK follows the selection. The items were added before the signal was connected, so the state
    // is set once by hand below; with no competitors in the table the index is -1 and OK stays
    // disabled.
    auto update = [this] { bbnOK_->setEnabled(cbReason_->currentIndex() >= 0); };
    connect(cbReason_, &QComboBox::currentIndexChanged, this, update);
    update();
}

QString TfrmLostReason::Reason() const
{
    return cbReason_->currentIndex() >= 0 ? cbReason_->currentText() : QString();
}

// An empty string means the user cancelled.
QString AskLostReasonDialog()
{
    TfrmLostReason form(programConnection(), ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.Reason() : QString();
}

// ---- UPC Code --------------------------------------------------------------------------------------

namespace {
// Enter ends a scanned code at once; Escape cancels.
class UpcKeys : public QObject {
public:
    // The form is the parent and so owns the filter. The finish callback decides whether there is
    // anything to finish.
    UpcKeys(TfrmUPCReader *form, std::function<void()> finish) : QObject(form), finish_(std::move(finish)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finish_();
            // Reporting the key as handled keeps Enter from reaching the dialog as well, where it
            // could press a default button. Other keys, Escape among them, pass through to the
            // normal handling.
            return true;
        }
        return false;
    }

private:
    std::function<void()> finish_;
};
} // namespace

TfrmUPCReader::TfrmUPCReader(const db::ConnectionPtr &con, QWidget *parent) : QDialog(parent), con_(con)
{
    setObjectName(QStringLiteral("frmUPCReader"));
    setWindowTitle(QStringLiteral("UPC Code"));
    auto *row = new QHBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Enter UPC"), this);
    auto *inner = new QVBoxLayout(group);
    edUPC_ = new QLineEdit(group);
    edUPC_->setObjectName(QStringLiteral("edUPC"));
    edUPC_->setMaxLength(13);
    inner->addWidget(edUPC_);
    row->addWidget(group);
    bbnOK_ = addOkCancel(this, row);
    bbnOK_->setEnabled(false);
    connect(bbnOK_, &QPushButton::clicked, this, &TfrmUPCReader::finish);
    connect(edUPC_, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Upper-case entry, as codes are stored.
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so its position is kept and restored for
            // someone typing in the middle of the code. The same call raises textChanged again,
            // but the text is upper case by then and the nested call stops there.
            const int pos = edUPC_->cursorPosition();
            edUPC_->setText(t.toUpper());
            edUPC_->setCursorPosition(pos);
        }
        bbnOK_->setEnabled(!edUPC_->text().trimmed().isEmpty());
    });
    // A scanner that ends its code with Enter finishes the form without a click. Enter on a blank
    // box is swallowed and does nothing.
    edUPC_->installEventFilter(new UpcKeys(this, [this] {
        if (!edUPC_->text().trimmed().isEmpty())
            finish();
    }));
}

// Looks the code up in ITEM and keeps the item number found. The previous result is cleared first,
// so a failed lookup can't leave an old item behind. On no match the text is selected for the next
// scan before the error is thrown.
void TfrmUPCReader::CheckCode()
{
    item_.clear();
    const QString code = edUPC_->text();
    if (code.trimmed().isEmpty())
        return;
    const QVariant found = con_->scalar(QStringLiteral("SELECT ITEM FROM ITEM WHERE UPCCODE = :C"),
                                        {{QStringLiteral("C"), code}});
    if (!found.isValid() || found.isNull()) {
        edUPC_->setFocus();
        edUPC_->selectAll();
        throw EZarnException(6006, {139});
    }
    item_ = found.toString();
}

// Shared by the OK button and the Enter key. Both are held back while the box is blank, so an
// accepted form has been through a lookup that found an item.
void TfrmUPCReader::finish()
{
    try {
        CheckCode();
    } catch (const EZarnException &e) {
        showError(e);
        return;
    }
    accept();
}

QString ReadUPCCodeDialog()
{
    TfrmUPCReader form(programConnection(), ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.GetItem() : QString();
}

// Drops every character but 0 to 9 and the point, so "$1,250.50" becomes "1250.50". Minus signs go
// too, and repeated points stay, so the result isn't necessarily a number. The two arguments must
// be different strings, because result is emptied before text is read.
void KeepDigitsAndPoint(const QString &text, QString &result)
{
    result.clear();
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            result += c;
}

void InstallLineTools()
{
    OrderDialogAnswers().duplicateCuts = AskDuplicateCutsDialog;
    OrderDialogAnswers().childQty = ExecuteChildQtyDialog;
    OrderDialogAnswers().lostReason = AskLostReasonDialog;
    EditorDialogAnswers().upcCode = ReadUPCCodeDialog;
    EditorDialogAnswers().setTextTemplate = ExecuteSetTextTemplateDialog;
    EditorDialogAnswers().editAreas = ExecuteEditAreasDialog;
    CopyDialogAnswers().quoteGroupOptions = ExecuteQuoteGroupOptionsDialog;
    OrderDialogAnswers().dynamicKit = ConfigDynKitDialog;
    OrderDialogAnswers().itemPreset = ConfigItemPresetDialog;
    EditorDialogAnswers().viewKitDetails = ExecuteViewKitDetailsDialog;
    EditorDialogAnswers().selectInvoiceTemplate = SelectInvoiceTemplateDialog;
    EditorDialogAnswers().startTemplateForm = StartTemplateFormDialog;
    EditorDialogAnswers().pickTemplateLine = PickTemplateLineDialog;
    EditorDialogAnswers().endTemplateForm = EndTemplateFormDialog;
    OrderDialogAnswers().excelPrice = PickExcelPriceDialog;
    OrderDialogAnswers().changeLineUOM = ExecuteChangeLineUOMDialog;
}

} // namespace zarn::orders
