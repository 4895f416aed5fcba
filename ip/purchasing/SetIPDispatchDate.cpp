/*
 * Asks for the dates, dispatch method and ship-to address of a purchase order in one modal dialog
 * and hands the answers back through reference parameters. The constructor builds the controls,
 * fills the lists, sets the starting values and only then connects the signals. From there each
 * edit or choice runs SetOK, which looks only at whether fields are filled, while checkEdit judges
 * their content when an edit is left and again on OK. The results are read straight from the
 * controls, so CallSetIPDispatchDate fetches them while the dialog still exists, and only after it
 * was accepted.
 */
#include "zarn/ip/SetIPDispatchDate.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// Twelve consecutive texts, January first: list row 0 loads 5192 and row 11 loads 5203.
constexpr int kFirstMonthText = 5192;
constexpr int kDateText = 4;

QString text(int number)
{
    return LoadZarnResString(number);
}

QString shortDate(const QDate &d)
{
    return d.toString(db::shortDateFormat());
}

bool blank(const QLineEdit *e)
{
    return e->text().trimmed().isEmpty();
}

// The rows of a set-up table, by ID: (ID, Description).
QList<std::pair<int, QString>> lookupRows(const QString &table)
{
    QList<std::pair<int, QString>> rows;
    TdmSys *dm = dmSys();
    // Without a connection the list comes back empty instead of raising. If dispatches are in use,
    // no method can then be chosen and OK stays off.
    if (!dm || !dm->MainCon())
        return rows;
    db::Table t(dm->MainCon()->shared_from_this(), table);
    t.setIndexName(QStringLiteral("PK_ID"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        rows.append({t[QStringLiteral("ID")].asInteger(), t[QStringLiteral("Description")].asString()});
    t.close();
    return rows;
}

} // namespace

TfrmSetIPDispatchDate::TfrmSetIPDispatchDate(const QDate &proposed, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetIPDispatchDate"));
    setWindowTitle(QStringLiteral("Select Dispatch Date"));
    TdmSys *dm = dmSys();
    int defaultShipTo = 0;
    // When the system table cannot be opened, defaultShipTo stays 0, which selects "Default"
    // further down.
    if (dm && dm->SysOpen()) {
        useDispatches_ = dm->Sys()[QStringLiteral("UseIPDispatches")].asBoolean();
        defaultShipTo = dm->Sys()[QStringLiteral("DEFPOADDR")].asInteger();
    }

    gbDispatch_ = new QGroupBox(QStringLiteral("Dispatch Information"), this);
    gbDispatch_->setObjectName(QStringLiteral("gbDispatch"));
    cmbMethod_ = new QComboBox(gbDispatch_);
    cmbMethod_->setObjectName(QStringLiteral("cmbMethod"));
    ckbUseExactDate_ = new QCheckBox(QStringLiteral("Use Exact Date"), gbDispatch_);
    ckbUseExactDate_->setObjectName(QStringLiteral("ckbUseExactDate"));
    ckbUseExactDate_->setChecked(true);
    lblExact_ = new QLabel(QStringLiteral("Date :"), gbDispatch_);
    edExact_ = new QLineEdit(gbDispatch_);
    edExact_->setObjectName(QStringLiteral("edExact"));
    lblMonth_ = new QLabel(QStringLiteral("Month :"), gbDispatch_);
    cmbMonth_ = new QComboBox(gbDispatch_);
    cmbMonth_->setObjectName(QStringLiteral("cmbMonth"));
    lblYear_ = new QLabel(QStringLiteral("Year :"), gbDispatch_);
    edYear_ = new QLineEdit(gbDispatch_);
    edYear_->setObjectName(QStringLiteral("edYear"));
    // Digits and a full stop while typing; a whole number on leaving.
    edYear_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edYear_));
    auto *method = new QLabel(QStringLiteral("Method :"), gbDispatch_);
    method->setBuddy(cmbMethod_);
    lblExact_->setBuddy(edExact_);
    lblMonth_->setBuddy(cmbMonth_);
    lblYear_->setBuddy(edYear_);
    // The approximate controls share the place of the exact ones.
    auto *dispatch = new QGridLayout(gbDispatch_);
    dispatch->addWidget(method, 0, 0);
    dispatch->addWidget(cmbMethod_, 0, 1);
    dispatch->addWidget(ckbUseExactDate_, 1, 1);
    dispatch->addWidget(lblExact_, 2, 0);
    dispatch->addWidget(edExact_, 2, 1);
    dispatch->addWidget(lblMonth_, 2, 0);
    dispatch->addWidget(cmbMonth_, 2, 1);
    dispatch->addWidget(lblYear_, 3, 0);
    dispatch->addWidget(edYear_, 3, 1);

    auto *gbRequired = new QGroupBox(QStringLiteral("Required Date"), this);
    gbRequired->setObjectName(QStringLiteral("gbRequired"));
    edRequired_ = new QLineEdit(gbRequired);
    edRequired_->setObjectName(QStringLiteral("edRequired"));
    auto *required = new QGridLayout(gbRequired);
    auto *requiredLabel = new QLabel(QStringLiteral("Date :"), gbRequired);
    requiredLabel->setBuddy(edRequired_);
    required->addWidget(requiredLabel, 0, 0);
    required->addWidget(edRequired_, 0, 1);

    auto *gbShipTo = new QGroupBox(QStringLiteral("Ship To"), this);
    gbShipTo->setObjectName(QStringLiteral("gbShipTo"));
    cmbShipTo_ = new QComboBox(gbShipTo);
    cmbShipTo_->setObjectName(QStringLiteral("cmbShipTo"));
    auto *shipTo = new QGridLayout(gbShipTo);
    auto *whereLabel = new QLabel(QStringLiteral("Where :"), gbShipTo);
    whereLabel->setBuddy(cmbShipTo_);
    shipTo->addWidget(whereLabel, 0, 0);
    shipTo->addWidget(cmbShipTo_, 0, 1);

    bbnPick_ = new QPushButton(text(2002), this);
    bbnPick_->setObjectName(QStringLiteral("bbnPick"));
    bbnPick_->setFocusPolicy(Qt::NoFocus); // the date edit keeps the focus while it is picked for
    // Off until eventFilter sees one of the date edits gain the focus.
    bbnPick_->setEnabled(false);
    bbnOK_ = new QPushButton(text(2000), this);
    bbnOK_->setObjectName(QStringLiteral("bbnOK"));
    bbnOK_->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bbnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bbnPick_);
    buttons->addStretch();
    buttons->addWidget(bbnOK_);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbDispatch_);
    layout->addWidget(gbRequired);
    layout->addWidget(gbShipTo);
    layout->addLayout(buttons);
    // Ties the window to its size hint, so it shrinks or grows as rows are hidden and shown, and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Must come before the indexes are set below: a row cannot be selected in a combo box that is
    // still empty.
    fillLists();
    // Rows count from 0 and months from 1, so a proposal in March selects row 2. An invalid
    // proposal selects no month and leaves the year and both date edits blank.
    cmbMonth_->setCurrentIndex(proposed.isValid() ? proposed.month() - 1 : -1);
    edYear_->setText(proposed.isValid() ? QString::number(proposed.year()) : QString());
    edExact_->setText(shortDate(proposed));
    edRequired_->setText(shortDate(proposed));
    // 0 the default address, 2 the first warehouse; anything else chooses nothing.
    cmbShipTo_->setCurrentIndex(defaultShipTo == 0 ? 0 : defaultShipTo == 2 && cmbShipTo_->count() > 1 ? 1 : -1);
    gbDispatch_->setVisible(useDispatches_);
    // Called by hand because the box was ticked before its signal was connected; this hides the
    // month and year controls at the start.
    ckbUseExactDateClick();

    connect(ckbUseExactDate_, &QCheckBox::toggled, this, &TfrmSetIPDispatchDate::ckbUseExactDateClick);
    for (QLineEdit *e : {edExact_, edYear_, edRequired_})
        connect(e, &QLineEdit::textChanged, this, &TfrmSetIPDispatchDate::SetOK);
    for (QComboBox *c : {cmbMethod_, cmbShipTo_, cmbMonth_})
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmSetIPDispatchDate::SetOK);
    // The year edit is watched for its leaving check only; the calendar handling in eventFilter
    // passes it over.
    for (QLineEdit *e : {edExact_, edRequired_, edYear_})
        e->installEventFilter(this);
    connect(bbnPick_, &QPushButton::clicked, this, &TfrmSetIPDispatchDate::pick);
    connect(bbnOK_, &QPushButton::clicked, this, &TfrmSetIPDispatchDate::bbnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetOK();
}

void TfrmSetIPDispatchDate::fillLists()
{
    for (int m = 0; m < 12; ++m)
        cmbMonth_->addItem(text(kFirstMonthText + m));
    for (const auto &[id, description] : lookupRows(QStringLiteral("IPDispatchMethods")))
        cmbMethod_->addItem(description, id);
    // A combo box selects its first row as soon as one is added. Clearing that makes the user
    // choose a method, since SetOK demands one.
    cmbMethod_->setCurrentIndex(-1);
    // Must stay row 0 and carries no ID: ShipMode takes every later row for a warehouse.
    cmbShipTo_->addItem(QStringLiteral("Default"));
    for (const auto &[id, description] : lookupRows(QStringLiteral("Warehouse")))
        cmbShipTo_->addItem(description, id);
}

void TfrmSetIPDispatchDate::ckbUseExactDateClick()
{
    const bool exact = ckbUseExactDate_->isChecked();
    lblExact_->setVisible(exact);
    edExact_->setVisible(exact);
    for (QWidget *w : std::initializer_list<QWidget *>{lblMonth_, cmbMonth_, lblYear_, edYear_})
        w->setVisible(!exact);
    // The new size has to be settled first, because the centring below uses the window's
    // rectangle.
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    SetOK();
}

void TfrmSetIPDispatchDate::SetOK()
{
    bool ok = !blank(edRequired_) && cmbShipTo_->currentIndex() >= 0;
    // With dispatches off the group is hidden, so its fields must not hold OK back.
    if (useDispatches_)
        ok = ok && cmbMethod_->currentIndex() >= 0 &&
             (ckbUseExactDate_->isChecked() ? !blank(edExact_) : cmbMonth_->currentIndex() >= 0 && !blank(edYear_));
    bbnOK_->setEnabled(ok);
}

void TfrmSetIPDispatchDate::checkEdit(QLineEdit *edit) const
{
    const QString typed = edit->text().trimmed();
    // A blank field may be left without a message; SetOK keeps OK off for it instead.
    if (typed.isEmpty())
        return;
    if (edit == edYear_) {
        bool whole = false;
        // The validator lets full stops through, so "20.5" can be typed but is refused here with
        // 6097.
        typed.toInt(&whole);
        if (!whole)
            throw EZarnException(6097);
        return;
    }
    const std::optional<QDate> date = db::readShortDate(typed);
    if (!date)
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    // Today itself is accepted; yesterday is refused.
    if (*date < QDate::currentDate())
        throw EZarnException(6321, {kDateText});
}

void TfrmSetIPDispatchDate::refuse(QWidget *control, const std::exception &e)
{
    ui::showError(e);
    control->setFocus();
    // Also called with the month list, which has no text to select.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
}

// Turns the exception from checkEdit into a shown message and a false result, so neither the event
// loop nor bbnOKClick has to deal with it.
bool TfrmSetIPDispatchDate::leave(QLineEdit *edit)
{
    try {
        checkEdit(edit);
        return true;
    } catch (const std::exception &e) {
        refuse(edit, e);
        return false;
    }
}

bool TfrmSetIPDispatchDate::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && edit != edYear_) {
        if (event->type() == QEvent::FocusIn) {
            // Kept after the focus leaves, so that pick still knows which date was being edited.
            dateFocus_ = edit;
            bbnPick_->setEnabled(true);
        } else if (event->type() == QEvent::FocusOut) {
            bbnPick_->setEnabled(false);
        } else if (event->type() == QEvent::MouseButtonDblClick && edit->hasFocus()) {
            pick();
            // Consumes the double click, so the edit does not also select a word.
            return true;
        }
    }
    // The leaving check runs once the focus has moved, so that its message
    // box does not fight the move.
    if (edit && event->type() == QEvent::FocusOut && isVisible())
        QMetaObject::invokeMethod(this, [this, edit] {
            // Tested again because this runs later: the dialog may have closed meanwhile, or the
            // focus may have come back to the edit.
            if (isVisible() && !edit->hasFocus())
                leave(edit);
        }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void TfrmSetIPDispatchDate::pick()
{
    QLineEdit *edit = dateFocus_ ? dateFocus_ : edRequired_;
    const QString picked = PickCalendar1(edit->text());
    // An empty answer leaves the typed text as it was.
    if (!picked.isEmpty())
        edit->setText(picked);
    edit->setFocus();
}

void TfrmSetIPDispatchDate::bbnOKClick()
{
    if (!bbnOK_->isEnabled())
        return;
    // The leaving checks of every edit shown, as when the focus moves on.
    QList<QLineEdit *> edits{edRequired_};
    // Only the edit that is showing is checked, and it goes first, so a bad dispatch date is
    // reported before a bad required date.
    if (useDispatches_)
        edits.prepend(ckbUseExactDate_->isChecked() ? edExact_ : edYear_);
    // Pressing Enter triggers OK without moving the focus, so the edit being typed in may not have
    // been checked yet. The first refusal ends the loop, giving one message at a time.
    for (QLineEdit *e : edits)
        if (!leave(e))
            return;
    // An approximate date is compared by month, and the focus goes to the control at fault. If
    // today is 15 June 2025, May 2025 is refused at the month, December 2024 at the year, and June
    // 2025 is accepted.
    if (useDispatches_ && !ckbUseExactDate_->isChecked()) {
        const QDate today = QDate::currentDate();
        const int year = edYear_->text().trimmed().toInt();
        const int month = cmbMonth_->currentIndex() + 1;
        const EZarnException early(6321, {kDateText});
        if (year == today.year() && month < today.month()) {
            refuse(cmbMonth_, early);
            return;
        }
        if (year < today.year()) {
            refuse(edYear_, early);
            return;
        }
    }
    accept();
}

// Gives an invalid date when the text is blank or unreadable; bbnOKClick accepts neither.
QDate TfrmSetIPDispatchDate::RequiredDate() const
{
    return db::readShortDate(edRequired_->text().trimmed()).value_or(QDate());
}

bool TfrmSetIPDispatchDate::Exact() const
{
    return ckbUseExactDate_->isChecked();
}

QDate TfrmSetIPDispatchDate::DispatchDate() const
{
    // With dispatches off the hidden box stays ticked, so this branch returns the proposed date
    // the constructor put in the edit.
    if (Exact())
        return db::readShortDate(edExact_->text().trimmed()).value_or(QDate());
    // An approximate dispatch stands for the first of its month: row 2 with 2026 gives 1 March
    // 2026.
    return QDate(edYear_->text().trimmed().toInt(), cmbMonth_->currentIndex() + 1, 1);
}

// 0 means no method chosen, as when dispatches are off and the list is hidden.
int TfrmSetIPDispatchDate::MethodID() const
{
    return cmbMethod_->currentIndex() >= 0 ? cmbMethod_->currentData().toInt() : 0;
}

// 1 for a warehouse, 0 for "Default" or no selection.
int TfrmSetIPDispatchDate::ShipMode() const
{
    return cmbShipTo_->currentIndex() > 0 ? 1 : 0;
}

int TfrmSetIPDispatchDate::WarehouseID() const
{
    return ShipMode() == 1 ? cmbShipTo_->currentData().toInt() : 0;
}

// RequiredDate goes in as the proposal and comes out as the answer. On Cancel the result is false
// and no argument is changed.
bool CallSetIPDispatchDate(QDate &RequiredDate, bool &Exact, QDate &DispatchDate, int &MethodID, int &ShipMode,
                           int &WarehouseID)
{
    // Through the prompt service, so that an unattended run answers it too.
    TfrmSetIPDispatchDate dialog(RequiredDate, ui::dialogOwner());
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    RequiredDate = dialog.RequiredDate();
    Exact = dialog.Exact();
    DispatchDate = dialog.DispatchDate();
    MethodID = dialog.MethodID();
    ShipMode = dialog.ShipMode();
    // For the default address the caller's WarehouseID keeps its old value, so it means something
    // only when ShipMode is 1.
    if (ShipMode == 1)
        WarehouseID = dialog.WarehouseID();
    return true;
}

} // namespace zarn::ip
