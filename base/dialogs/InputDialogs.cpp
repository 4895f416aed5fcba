// Text, number and date questions, asked through the prompt service.
#include "zarn/base/SmallDialogs.h"

#include "DialogSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/NumberText.h"
#include "zarn/ui/Prompt.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <optional>

namespace zarn {

namespace {

const QString kSelectDate = QStringLiteral("Select Date");

constexpr int kMargin = 4;
// In pixels; number mode uses this fixed width, while text mode works its width out from the
// length limit.
constexpr int kNumberEditWidth = 80;

// The box in number mode; the checked text on OK.
std::optional<QString> askNumber(const QString &caption, const QString &prompt, const QString &text, bool nonNegative,
                                 bool allowZero, int helpCtx)
{
    // accept() closes the box only after checkShown() has passed the text. The callers rely on
    // that when they dereference typedDouble() without a test.
    TfrmInputQuery box(caption, prompt, text, TfrmInputQuery::NumberCheck{nonNegative, allowZero}, helpCtx);
    if (ui::prompter().runModal(box) != QDialog::Accepted)
        return std::nullopt;
    return box.value();
}

} // namespace

// ---- TfrmInputQuery --------------------------------------------------------------

TfrmInputQuery::TfrmInputQuery(const QString &caption, const QString &prompt, const QString &value, int helpCtx,
                               QWidget *parent)
    : QDialog(parent)
{
    // Makes the shared widgets but gives them no positions. Each constructor that delegates here
    // must call layOut() itself, after it has set whatever affects the width.
    setObjectName(QStringLiteral("frmInputQuery"));
    setWindowTitle(caption);
    gbDialog = new QGroupBox(prompt, this);
    gbDialog->setObjectName(QStringLiteral("gbDialog"));
    lbPrompt = new QLabel(prompt + QStringLiteral(" :"), gbDialog);
    lbPrompt->setObjectName(QStringLiteral("lbPrompt"));
    edValue = new QLineEdit(value, gbDialog);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setAccessibleName(prompt);
    lbPrompt->setBuddy(edValue);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true); // Enter in the edit acts as OK
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    // A context of 0 means no Help button, and layOut() then leaves it out of the height.
    bbnHelp->setVisible(helpCtx != 0);
    connect(bbnOK, &QPushButton::clicked, this, &TfrmInputQuery::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmInputQuery::reject);
    edValue->installEventFilter(this);
}

// Text mode: check_ stays empty, so OK takes whatever was typed. A maxLen of 0 or less means no
// limit and the edit's usual width.
TfrmInputQuery::TfrmInputQuery(const QString &caption, const QString &prompt, const QString &value, int maxLen,
                               int helpCtx, QWidget *parent)
    : TfrmInputQuery(caption, prompt, value, helpCtx, parent)
{
    int width = edValue->sizeHint().width();
    if (maxLen > 0) {
        // Also cuts a starting value that is longer than the limit.
        edValue->setMaxLength(maxLen);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The string holds 52 letters. With an average of 7 pixels, a maxLen of 10 gives 10 * (7 +
        // 2) = 90 pixels.
        const int average = edValue->fontMetrics().horizontalAdvance(letters) / 52;
        width = maxLen * (average + 2);
    }
    layOut(width);
    edValue->selectAll();
}

TfrmInputQuery::TfrmInputQuery(const QString &caption, const QString &prompt, const QString &value, NumberCheck check,
                               int helpCtx, QWidget *parent)
    : TfrmInputQuery(caption, prompt, value, helpCtx, parent)
{
    // Setting check_ turns on the test both in accept() and when the focus leaves the edit.
    check_ = check;
    layOut(kNumberEditWidth);
    edValue->selectAll();
}

// Places everything by hand from left to right: the label's width sets where the edit starts, the
// edit sets the size of the group box, and the group box sets where the button column stands. The
// order of the steps therefore matters.
void TfrmInputQuery::layOut(int editWidth)
{
    lbPrompt->adjustSize();
    // Leaves one line of text for the group box title.
    const int top = fontMetrics().height() + kMargin;
    const int editHeight = edValue->sizeHint().height();
    lbPrompt->move(kMargin, top + (editHeight - lbPrompt->height()) / 2);
    // QRect::right() is the last pixel inside, hence the + 1. A label at x 4 that is 60 wide has
    // right() 63, so the edit starts at 63 + 1 + 4 = 68.
    edValue->setGeometry(lbPrompt->geometry().right() + 1 + kMargin, top, editWidth, editHeight);
    gbDialog->setGeometry(kMargin, kMargin, edValue->geometry().right() + 1 + kMargin,
                          edValue->geometry().bottom() + 1 + 2 * kMargin);

    auto *panel = new QWidget(this);
    auto *buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(kMargin, kMargin, 0, 0);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    panel->adjustSize();
    panel->move(gbDialog->geometry().right() + 1, 0);
    // The client ends 4 pixels below the lowest visible button.
    const QPushButton *lowest = bbnHelp->isVisibleTo(this) ? bbnHelp : bbnCancel;
    // Button geometry is relative to the panel, so the panel's own y is added. The button was
    // chosen with isVisibleTo() because isVisible() is false for all of them until the dialog is
    // shown.
    const int buttonsBottom = panel->y() + lowest->geometry().bottom() + 1;
    setFixedSize(gbDialog->geometry().right() + 1 + panel->width() + kMargin,
                 qMax(gbDialog->geometry().bottom() + 1, buttonsBottom) + kMargin);
    CenterFormOnScreen(this);
}

QString TfrmInputQuery::value() const
{
    return edValue->text();
}

// Takes the same path as a user would, so in number mode a refused text leaves the box open.
void TfrmInputQuery::enterText(const QString &text)
{
    edValue->clear();
    edValue->insert(text); // as typed: no more than the edit takes
    bbnOK->click();
}

bool TfrmInputQuery::checkShown()
{
    if (!check_)
        return true;
    // Showing the error takes the focus from the edit. Without this flag that FocusOut would start
    // a second check inside the first.
    checking_ = true;
    // Clears the flag on each way out, including an exception of another type that the catch below
    // lets pass.
    const auto done = qScopeGuard([this] { checking_ = false; });
    try {
        // Called only for its exceptions; the number itself is read again later from the text.
        CheckInputNumber(edValue->text(), check_->nonNegative, check_->allowZero);
        return true;
    } catch (const EZarnException &e) {
        ui::showError(e);
        edValue->setFocus();
        edValue->selectAll();
    }
    return false;
}

bool TfrmInputQuery::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edValue && event->type() == QEvent::FocusOut && !checking_) {
        // Moving to Cancel is let through unchecked, otherwise a bad number would stand in the way
        // of giving up.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only the user's move to another control counts as leaving the edit.
        // A refusal keeps the focus and the selected text in the edit: the
        // edit does not take its leave.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && focusWidget() != bbnCancel
            && !checkShown())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Checks here as well, because Enter can accept the box without the focus ever leaving the edit.
void TfrmInputQuery::accept()
{
    if (checkShown())
        QDialog::accept();
}

// Unreadable text and a forbidden zero share message 6097; a forbidden negative gets 6503. With
// nonNegative set "-5" is refused, without it the result is -5.
double CheckInputNumber(const QString &text, bool nonNegative, bool allowZero)
{
    const auto v = db::typedDouble(text);
    if (!v)
        throw EZarnException(6097);
    if (nonNegative && *v < 0)
        throw EZarnException(6503);
    if (!allowZero && *v == 0)
        throw EZarnException(6097);
    return *v;
}

// value supplies the starting text and is written only on OK.
bool InputText(const QString &caption, const QString &prompt, QString &value, int maxLen, int helpCtx)
{
    TfrmInputQuery box(caption, prompt, value, maxLen, helpCtx);
    if (ui::prompter().runModal(box) != QDialog::Accepted)
        return false;
    value = box.value();
    return true;
}

bool InputFloat(const QString &caption, const QString &prompt, double &value, bool nonNegative, bool allowZero,
                int helpCtx)
{
    // The number is rounded to two decimals before it is shown, so 3.14159 starts as 3.14. OK
    // returns what the edit holds, not the earlier value.
    const QString shown = db::shownNumber(QString::number(value, 'f', 2));
    const auto text = askNumber(caption, prompt, shown, nonNegative, allowZero, helpCtx);
    if (!text)
        return false;
    value = *db::typedDouble(*text);
    return true;
}

bool InputCurrency(const QString &caption, const QString &prompt, db::Money &value, bool nonNegative,
                   bool allowZero, int helpCtx)
{
    const auto text = askNumber(caption, prompt, db::shownNumber(value.toString(2)), nonNegative, allowZero, helpCtx);
    if (!text)
        return false;
    // Exact when it reads as an amount; otherwise through the number read.
    const auto exact = db::typedMoney(*text);
    // The dereference holds because askNumber() returned text that typedDouble() had already read.
    value = exact ? *exact : db::Money::fromDouble(*db::typedDouble(*text));
    return true;
}

// Text that does not parse as a date starts the calendar at today. A dismissed calendar gives an
// empty string.
QString PickCalendar1(const QString &dateText)
{
    const auto d = ui::prompter().pickDate(kSelectDate, detail::parseShortDate(dateText).value_or(QDate::currentDate()));
    return d ? d->toString(db::shortDateFormat()) : QString();
}

// Differs from PickCalendar1 when dismissed: the result is then today's date, so a caller cannot
// tell that from a pick of today.
QDate PickCalendar2(const QString &dateText)
{
    const auto d = ui::prompter().pickDate(kSelectDate, detail::parseShortDate(dateText).value_or(QDate::currentDate()));
    return d ? *d : QDate::currentDate();
}

// A null or invalid field starts the calendar at today. The row is left pending after a pick;
// posting it is up to the caller.
bool PickCalendar(db::Field &field)
{
    QDate start = field.isNull() ? QDate() : field.asDate();
    if (!start.isValid())
        start = QDate::currentDate();
    const auto d = ui::prompter().pickDate(kSelectDate, start);
    if (!d)
        return false;
    db::DataSet &ds = field.dataSet();
    // Done only after a date was picked, so a dismissed calendar does not put the dataset into
    // Edit.
    if (ds.state() != db::DataSetState::Edit && ds.state() != db::DataSetState::Insert)
        ds.edit();
    field.setAsDate(*d);
    return true;
}

} // namespace zarn
