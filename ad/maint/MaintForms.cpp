// The windows of the posted-data corrections and their menu routines.
#include "zarn/ad/MaintForms.h"

#include "zarn/ad/ADMain.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/Format.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

// Takes Latin-1 literals only; text from elsewhere, such as an exception's message, needs its own
// decoding.
QString f(const char *text) { return QString::fromLatin1(text); }

// An invalid date gives an empty text, so a missing date shows as a blank cell or label.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(db::shortDateFormat()) : QString(); }

QPushButton *button(QWidget *owner, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit *edit(QWidget *owner, const char *name)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A titled group of choices, starting on the first.
picklists::TPickRadioGroup *radioGroup(QWidget *owner, const char *name, const QString &title, const QStringList &items)
{
    auto *g = new picklists::TPickRadioGroup(owner);
    g->setObjectName(QLatin1String(name));
    g->setTitle(title);
    g->SetItems(items);
    g->SetItemIndex(0);
    return g;
}

// An edit whose leaving runs `leave` once per change of its text.
void onLeave(QLineEdit *e, const std::function<void()> &leave)
{
    QObject::connect(e, &QLineEdit::editingFinished, e, [e, leave] {
        // Enter emits editingFinished, and losing the focus emits it again. The flag is cleared
        // before `leave` runs because a message box opened there takes the focus and would
        // otherwise start the same check a second time. setText also clears the flag, so a value
        // set by code does not trigger `leave`; code that sets one calls the check itself.
        if (e->isModified()) {
            e->setModified(false);
            leave();
        }
    });
}

} // namespace

// ---- Move Posted Batch --------------------------------------------------

TfrmBatchMover::TfrmBatchMover(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(f("frmBatchMover"));
    setWindowTitle(f("Move Posted Batch "));
    edFrom = edit(this, "edFrom");
    edTo = edit(this, "edTo");
    edBatch = edit(this, "edBatch");
    edDate = edit(this, "edDate");
    lblBatch = new QLabel(f("Batch # :"), this);
    lblDate = new QLabel(f("New :"), this);
    lblOldDate = new QLabel(this);
    lblOldDate->setObjectName(f("lblOldDate"));
    bbnOK = button(this, "bbnOK", LoadZarnResString(2000));
    bbnCancel = button(this, "bbnCancel", LoadZarnResString(2001));
    bbnPick = button(this, "bbnPick", LoadZarnResString(2002));
    // The button must not take the focus when clicked, because bbnPickClick decides what to pick
    // from the edit that has it.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(LoadZarnResString(8126), edFrom);
    form->addRow(lblBatch, edBatch);
    form->addRow(QString(), lblOldDate);
    form->addRow(LoadZarnResString(8127), edTo);
    form->addRow(lblDate, edDate);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnPick);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    lblBatch->setBuddy(edBatch);
    lblDate->setBuddy(edDate);
    // Batch and new date stay closed until the period each depends on has been accepted: SetFrom
    // opens the batch, SetTo opens the date.
    lblBatch->setEnabled(false);
    edBatch->setEnabled(false);
    lblDate->setEnabled(false);
    edDate->setEnabled(false);
    lblOldDate->setVisible(false);
    onLeave(edFrom, [this] { SetFrom(edFrom->text()); });
    onLeave(edTo, [this] { SetTo(edTo->text()); });
    onLeave(edBatch, [this] { SetBatch(edBatch->text()); });
    onLeave(edDate, [this] { SetDate(edDate->text()); });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmBatchMover::bbnOKClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmBatchMover::bbnPickClick);
    // Each change of a text renews the OK button, and the filter sees the focus changes and double
    // clicks of the four edits.
    for (QLineEdit *e : {edFrom, edTo, edBatch, edDate}) {
        connect(e, &QLineEdit::textChanged, this, &TfrmBatchMover::updateOK);
        e->installEventFilter(this);
    }
    updateOK();
}

// Pick serves the edit that has the focus; a double click on an edit picks
// for it as well.
bool TfrmBatchMover::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        bbnPick->setEnabled(event->type() == QEvent::FocusIn);
    else if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        // The focus has to move first, since bbnPickClick looks only at which edit has it.
        static_cast<QLineEdit *>(watched)->setFocus();
        bbnPickClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Offers the list that fits the focused edit: open periods for From and To, the from-period's
// posted batches, or a calendar. A picked value goes through the same Set method as a typed one,
// called directly because setText leaves the edit unmodified and leaving it would check nothing.
void TfrmBatchMover::bbnPickClick()
{
    ui::runGuarded([this] {
        QString picked;
        if (edFrom->hasFocus() || edTo->hasFocus()) {
            QLineEdit *e = edFrom->hasFocus() ? edFrom : edTo;
            if (picklists::CallPickPeriod(con_, picklists::PeriodScope::OpenOnly, picked) && !picked.trimmed().isEmpty()) {
                e->setText(picked.trimmed());
                e == edFrom ? SetFrom(picked) : SetTo(picked);
            }
        } else if (edBatch->hasFocus()) {
            // The from-period's batches, read afresh, with their totals.
            picked = ExecuteDocPick(
                con_,
                QStringLiteral("SELECT G.[Date], G.Batch, G.Source, SUM(G.Debit) DEBIT, SUM(G.Credit) CREDIT FROM GL G "
                               "WHERE TRIM(G.Period) = '%1'")
                    .arg(AddQuotes(from_.trimmed())),
                QStringLiteral("GROUP BY G.Batch, G.Source, G.[Date]"), f("General Ledger Batch"), 1,
                ResStrings({3002, 3079, 3099, 3080, 3081}), ResStrings({3002, 3079, 3099}), {QStringLiteral("G.[Date]"), QStringLiteral("G.Batch"), QStringLiteral("G.Source")},
                QStringLiteral("BATCH"));
            // A cancelled or blank pick leaves the accepted batch as it was.
            if (!picked.trimmed().isEmpty()) {
                edBatch->setText(picked.trimmed());
                SetBatch(picked);
            }
        } else if (edDate->hasFocus()) {
            picked = PickCalendar1(edDate->text());
            if (!picked.isEmpty()) {
                edDate->setText(picked);
                SetDate(picked);
            }
        }
    });
}

// Runs `accept`; a refusal is shown and the edit gets its old value back.
bool TfrmBatchMover::guard(QLineEdit *e, QString &kept, const std::function<QString()> &accept)
{
    // `kept` changes only when `accept` succeeds, so the members hold accepted values while the
    // edits may hold text still being typed. The value is kept as `accept` returned it but shown
    // trimmed, which is why the callers trim the members before testing or showing them. Clearing
    // the modified flag on both paths stops the same entry from being checked again on leaving.
    QString value;
    if (!ui::runGuarded([&] { value = accept(); })) {
        e->setText(kept);
        e->setModified(false);
        return false;
    }
    kept = value;
    e->setText(value.trimmed());
    e->setModified(false);
    return true;
}

// Checks the period together with the accepted To period, so the two can be entered in either
// order. On a refusal nothing else changes; the batch and its old date are dropped only after
// success.
bool TfrmBatchMover::SetFrom(const QString &typed)
{
    if (!guard(edFrom, from_, [&] { return CheckMovePeriod(con_, typed, to_); }))
        return false;
    const bool on = !from_.trimmed().isEmpty();
    lblBatch->setEnabled(on);
    edBatch->setEnabled(on);
    // A batch was checked within its from-period, so it cannot be carried over to another one and
    // has to be entered again.
    batch_.clear();
    edBatch->clear();
    lblOldDate->setVisible(false);
    updateOK();
    return true;
}

// The counterpart of SetFrom, checked against the accepted From period. An emptied period closes
// the date edit and clears the date; an accepted one replaces any date entered before, because
// that date was checked against the earlier period.
bool TfrmBatchMover::SetTo(const QString &typed)
{
    if (!guard(edTo, to_, [&] { return CheckMovePeriod(con_, typed, from_); }))
        return false;
    const bool on = !to_.trimmed().isEmpty();
    lblDate->setEnabled(on);
    edDate->setEnabled(on);
    // The new date starts on the last day of the period moved to.
    date_ = on ? dateText(PeriodEnd(con_, to_)) : QString();
    edDate->setText(date_);
    updateOK();
    return true;
}

// Looks the batch up within the accepted from-period and shows its present date beside it.
bool TfrmBatchMover::SetBatch(const QString &typed)
{
    // `accept` can return only a text, so the whole record is carried out of the lambda here for
    // the date label below.
    PostedBatch found;
    if (!guard(edBatch, batch_, [&] {
            found = CheckMoveBatch(con_, typed, from_);
            return found.batch;
        }))
        return false;
    lblOldDate->setText(dateText(found.date));
    lblOldDate->setVisible(!batch_.trimmed().isEmpty());
    updateOK();
    return true;
}

// An empty entry is accepted and clears the date. Any other must be readable in the short date
// format and pass the check against the To period; a failure of either throws inside guard, which
// brings the earlier date back.
bool TfrmBatchMover::SetDate(const QString &typed)
{
    return guard(edDate, date_, [&] {
        if (typed.trimmed().isEmpty())
            return QString();
        const std::optional<QDate> d = db::readShortDate(typed);
        if (!d)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        CheckMoveDate(con_, to_, *d);
        // Written back in the short format whatever way it was typed, so that bbnOKClick can read
        // date_ again when it posts.
        return dateText(*d);
    });
}

// Tests only that all four edits hold something. Whether the values are acceptable is settled when
// an edit is left, and in bbnOKClick for an edit not yet left.
void TfrmBatchMover::updateOK()
{
    bbnOK->setEnabled(!edFrom->text().trimmed().isEmpty() && !edTo->text().trimmed().isEmpty() &&
                      !edBatch->text().trimmed().isEmpty() && !edDate->text().trimmed().isEmpty());
}

// The entries are checked in the order of their dependence: periods first, then the batch, which
// is looked up in the from-period, then the date, which is checked against the to-period. The
// short circuit stops at the first refusal, so only one message appears.
void TfrmBatchMover::bbnOKClick()
{
    // Entries still being typed are checked first; a refusal keeps the dialog.
    if ((edFrom->isModified() && !SetFrom(edFrom->text())) || (edTo->isModified() && !SetTo(edTo->text())) ||
        (edBatch->isModified() && !SetBatch(edBatch->text())) || (edDate->isModified() && !SetDate(edDate->text())))
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, 8123,
                        ZarnFormat(LoadZarnResString(8123), {batch_.trimmed(), from_.trimmed(), to_.trimmed()}),
                        ui::Button::Yes | ui::Button::No) == ui::Button::Yes) {
        // Caught here and not by runGuarded, so that the error's own text can be set into message
        // 6124.
        try {
            MovePostedBatch(con_, batch_, to_, *db::readShortDate(date_));
            ui::showMessage(ui::MessageKind::Info, 8124, LoadZarnResString(8124));
        } catch (const std::exception &e) {
            ui::showMessage(ui::MessageKind::Error, 6124,
                            ZarnFormat(LoadZarnResString(6124), {QString::fromUtf8(e.what())}));
        }
    }
    accept();
}

// ---- AP Cheque Batch Dates ----------------------------------------------

TfrmChequeDateMaint::TfrmChequeDateMaint(db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent), con_(std::move(con))
{
    setObjectName(f("frmChequeDateMaint"));
    setWindowTitle(f("Cheque Batch Date Maintenance "));
    edBatch = edit(this, "edBatch");
    edNewDate = edit(this, "edNewDate");
    lblOldDate = new QLabel(this);
    lblOldDate->setObjectName(f("lblOldDate"));
    lblNewDate = new QLabel(f("Date :"), this);
    bbnOK = button(this, "bbnOK", LoadZarnResString(2000));
    bbnCancel = button(this, "bbnCancel", LoadZarnResString(2001));
    bbnPick = button(this, "bbnPick", LoadZarnResString(2002));
    // Keeps the focus in the edit, which the click handler below asks about.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    auto *form = new QFormLayout;
    form->addRow(f("Batch :"), edBatch);
    form->addRow(f("Old Date :"), lblOldDate);
    lblNewDate->setBuddy(edNewDate);
    form->addRow(lblNewDate, edNewDate);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnPick);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    // No new date can be typed until edBatchExit has found a batch to compare it with.
    edNewDate->setEnabled(false);
    lblNewDate->setEnabled(false);
    onLeave(edBatch, [this] { edBatchExit(); });
    onLeave(edNewDate, [this] { edNewDateExit(); });
    connect(edNewDate, &QLineEdit::textChanged, this, &TfrmChequeDateMaint::updateOK);
    connect(edBatch, &QLineEdit::textChanged, this, &TfrmChequeDateMaint::updateOK);
    connect(bbnOK, &QPushButton::clicked, this, &TfrmChequeDateMaint::actOKExecute);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Pick serves the batch only and does nothing while the new date has the focus. setText leaves
    // the edit unmodified, so the lookup is called here directly.
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        QString batch;
        if (!edNewDate->hasFocus() && picklists::CallPickPostedChequeBatch(con_, batch)) {
            edBatch->setText(batch);
            edBatchExit();
        }
    });
    updateOK();
}

// Turns the batch text into batch_, the record that everything else in the dialog relies on. Empty
// text is accepted and clears the dialog; a failed lookup leaves no batch, closes the date edit
// and returns false; a found batch opens the date edit. A new date already typed survives a change
// from one batch to another.
bool TfrmChequeDateMaint::edBatchExit()
{
    edBatch->setModified(false);
    if (edBatch->text().trimmed().isEmpty()) {
        batch_.reset();
        lblOldDate->clear();
        edNewDate->clear();
        edNewDate->setEnabled(false);
        lblNewDate->setEnabled(false);
        updateOK();
        return true;
    }
    const bool ok = ui::runGuarded([&] {
        // Dropped before the lookup: if FindChequeBatch throws, the assignment below never
        // happens, and the earlier batch would otherwise stay behind a text that no longer names
        // it.
        batch_.reset();
        batch_ = FindChequeBatch(con_, edBatch->text());
    });
    if (!ok) {
        lblOldDate->clear();
        edNewDate->setEnabled(false);
        lblNewDate->setEnabled(false);
        // Sends the user back to the refused entry; the text stays for correction, unlike in the
        // batch mover, which restores the old value.
        edBatch->setFocus();
        updateOK();
        return false;
    }
    edBatch->setText(batch_->batch.trimmed());
    lblOldDate->setText(dateText(batch_->date));
    edNewDate->setEnabled(true);
    lblNewDate->setEnabled(true);
    updateOK();
    return true;
}

// With no date or no batch there is nothing to check, so the result is true. That means only that
// nothing was refused; actOKExecute still asks OKEnabled whether the entries are complete.
bool TfrmChequeDateMaint::edNewDateExit()
{
    edNewDate->setModified(false);
    if (edNewDate->text().trimmed().isEmpty() || !batch_)
        return true;
    const bool ok = ui::runGuarded([&] {
        const std::optional<QDate> d = db::readShortDate(edNewDate->text());
        if (!d)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        CheckChequeDate(con_, *batch_, *d);
    });
    if (!ok)
        edNewDate->setFocus();
    return ok;
}

// Asks for a found batch and a readable date that differs from the batch's own. For a batch dated
// 3 May, typing 3 May keeps OK disabled and 4 May enables it. It runs at each change of text, so
// it shows no message and does not ask CheckChequeDate.
bool TfrmChequeDateMaint::OKEnabled() const
{
    if (!batch_ || edBatch->text().trimmed().isEmpty())
        return false;
    const std::optional<QDate> d = db::readShortDate(edNewDate->text());
    return d && *d != batch_->date;
}

void TfrmChequeDateMaint::updateOK() { bbnOK->setEnabled(OKEnabled()); }

void TfrmChequeDateMaint::actOKExecute()
{
    // The batch goes first because the date is checked against batch_. The date check is repeated
    // even for an unmodified edit, since the batch may have changed after the date was entered.
    // OKEnabled comes last because both checks let empty entries pass.
    if ((edBatch->isModified() && !edBatchExit()) || !edNewDateExit() || !OKEnabled())
        return;
    const QString question = QStringLiteral("Are you sure you want to change the dates on Cheque Batch %1 to %2?")
                                 .arg(batch_->batch.trimmed(), edNewDate->text().trimmed());
    if (ui::showMessage(ui::MessageKind::Confirm, -1, question, ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;
    if (!ui::runGuarded([&] { ChangeChequeBatchDate(con_, *batch_, *db::readShortDate(edNewDate->text())); }))
        return; // the dialog stays open
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    accept();
}

// ---- AR Change Payment Invoice No. ---------------------------------------

TfrmARUNInvNoChange::TfrmARUNInvNoChange(db::ConnectionPtr con, QWidget *parent)
    : QWidget(parent), con_(std::move(con))
{
    setObjectName(f("frmARUNInvNoChange"));
    // The window is made with new by its menu routine, which does not wait for it, so it has to
    // free itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(f("AR Change Payment Invoice Number"));
    edCustID = edit(this, "edCustID");
    edFind = edit(this, "edFind");
    lblName = new QLabel(this);
    lblName->setObjectName(f("lblName"));
    // The index of a choice is cast to PaymentFind in both groups, so the order of these items
    // must keep to the values of that enum.
    const QStringList items{LoadZarnResString(3002), LoadZarnResString(3036), LoadZarnResString(3007),
                            LoadZarnResString(3003)};
    rgFind = radioGroup(this, "rgFind", LoadZarnResString(5034), items);
    rgFind->SetItemIndex(1);
    rgOrder = radioGroup(this, "rgOrder", LoadZarnResString(5035), items);
    rgOrder->SetItemIndex(1);
    cbDescending = new QCheckBox(LoadZarnResString(5036), this);
    cbDescending->setObjectName(f("cbDescending"));
    dbgUN = new QTableWidget(0, 5, this);
    dbgUN->setObjectName(f("dbgUN"));
    dbgUN->setAccessibleName(f("Unapplied Payments"));
    dbgUN->setHorizontalHeaderLabels({LoadZarnResString(3002), LoadZarnResString(3036), LoadZarnResString(3007),
                                      LoadZarnResString(3003), LoadZarnResString(3076)});
    dbgUN->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgUN->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgUN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgUN->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The description, third of the five columns, takes the spare width; the others fit their
    // contents.
    dbgUN->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    dbgUN->horizontalHeader()->setMinimumSectionSize(60);
    dbgUN->setContextMenuPolicy(Qt::ActionsContextMenu);
    bbnOK = button(this, "bbnOK", LoadZarnResString(2000));
    bbnFind = button(this, "bbnFind", LoadZarnResString(2007));
    bbnPick = button(this, "bbnPick", LoadZarnResString(2002));
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnChange = button(this, "actChange", f("Change Invoice Number"));
    bbnClear = button(this, "actClear", f("Clear Invoice Number"));

    auto *cust = new QHBoxLayout;
    cust->addWidget(ui::buddyLabel(LoadZarnResString(27), edCustID, this));
    cust->addWidget(edCustID);
    cust->addWidget(lblName, 1);
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    auto *findText = new QVBoxLayout;
    findText->addWidget(edFind);
    findText->addWidget(cbDescending);
    findText->addStretch();
    auto *find = new QHBoxLayout(gbFind);
    find->addLayout(findText, 1);
    find->addWidget(rgFind);
    find->addWidget(rgOrder);
    auto *left = new QVBoxLayout;
    left->addLayout(cust);
    left->addWidget(gbFind);
    left->addWidget(dbgUN, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnFind, bbnPick, bbnChange, bbnClear})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    resize(760, 420);

    // The name goes at the first change of the ID, so that it never stands beside an ID it does
    // not belong to.
    connect(edCustID, &QLineEdit::textChanged, lblName, &QLabel::clear);
    onLeave(edCustID, [this] { edCustIDExit(); });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { ui::runGuarded([this] { LoadPayments(); }); });
    // Emptying the find text brings the full list back at once. Any other text waits for Enter or
    // the Find button, which saves a query for each key typed.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.trimmed().isEmpty())
            ui::runGuarded([this] { LoadPayments(); });
        updateActions();
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { LoadPayments(); }); });
    // Emptying the edit reloads the list through textChanged. If it is empty already, no signal
    // comes and the list stays as it is.
    connect(rgFind, &picklists::TPickRadioGroup::clicked, edFind, &QLineEdit::clear);
    connect(rgOrder, &picklists::TPickRadioGroup::clicked, this, [this] { ui::runGuarded([this] { LoadPayments(); }); });
    connect(cbDescending, &QCheckBox::toggled, this, [this] { ui::runGuarded([this] { LoadPayments(); }); });
    connect(dbgUN, &QTableWidget::currentCellChanged, this, &TfrmARUNInvNoChange::updateActions);
    connect(bbnChange, &QPushButton::clicked, this, &TfrmARUNInvNoChange::actChangeExecute);
    connect(bbnClear, &QPushButton::clicked, this, &TfrmARUNInvNoChange::actClearExecute);
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    // The picked ID takes the same path as a typed one. The focus then goes to the grid, where the
    // payment is chosen next.
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        QString id;
        if (picklists::CallCustomerPick(con_, id, dmSys() && dmSys()->Sys()[f("MULTIACCT")].asBoolean(), QString(),
                                        true, false)) {
            edCustID->setText(id);
            edCustIDExit();
            dbgUN->setFocus();
        }
    });
    // Pick serves the customer edit only, while it has the focus.
    bbnPick->setEnabled(false);
    edCustID->installEventFilter(this);
    updateActions();
}

bool TfrmARUNInvNoChange::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edCustID && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        bbnPick->setEnabled(event->type() == QEvent::FocusIn);
    else if (watched == edCustID && event->type() == QEvent::MouseButtonDblClick) {
        // Must come before the click: gaining the focus enables the button, and click() does
        // nothing on a disabled one.
        edCustID->setFocus();
        bbnPick->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// custID_ is emptied first and set again only when the customer's row is found, so an empty or
// unknown ID ends with no customer and an empty list. The ID shown is the one PaymentCustomerID
// returns, which may differ from what was typed.
void TfrmARUNInvNoChange::edCustIDExit()
{
    edCustID->setModified(false);
    custID_.clear();
    if (!edCustID->text().trimmed().isEmpty()) {
        const QString id = PaymentCustomerID(edCustID->text());
        edCustID->setText(id);
        const QVariantList row = con_->row(f("SELECT Company, FirstName, Title, BusRes FROM Cust WHERE ID = :ID"),
                                           {{f("ID"), id}});
        if (row.isEmpty()) {
            edCustID->setFocus();
            ui::showMessage(ui::MessageKind::Error, 6006, ZarnFormat(LoadZarnResString(6006), {LoadZarnResString(27)}));
        } else {
            custID_ = id;
            // BusRes true shows the company alone. Otherwise title, first name and company follow
            // in that order, blank ones left out: a row of Company C, FirstName F and Title T
            // gives "T F C", and with a blank title "F C".
            QStringList parts;
            if (row.value(3).toBool())
                parts << row.value(0).toString().trimmed();
            else
                for (int i : {2, 1, 0})
                    if (!row.value(i).toString().trimmed().isEmpty())
                        parts << row.value(i).toString().trimmed();
            // Set after the ID, because a change of the edit's text clears this label.
            lblName->setText(parts.join(QLatin1Char(' ')));
        }
    }
    // Runs for an empty or unknown customer too, which clears the earlier customer's payments from
    // the grid.
    ui::runGuarded([this] { LoadPayments(); });
}

void TfrmARUNInvNoChange::LoadPayments()
{
    // Copied before the rows are cleared, since Current() points into them. showRows uses it to
    // return to the same payment after a new search or sort order.
    const QString keep = Current() ? Current()->reference : QString();
    rows_.clear();
    if (!custID_.isEmpty())
        rows_ = LoadUnappliedPayments(con_, custID_, PaymentFind(rgFind->ItemIndex()), edFind->text(),
                                      PaymentFind(rgOrder->ItemIndex()), cbDescending->isChecked());
    showRows(keep);
}

// Fills the grid from rows_ and makes the payment with `reference` current. The grid rows keep the
// order of rows_, which Current() needs to get from a grid row to its payment.
void TfrmARUNInvNoChange::showRows(const QString &reference)
{
    // Without this, currentCellChanged would run updateActions while the grid is half filled; it
    // is called once at the end.
    const QSignalBlocker block(dbgUN);
    dbgUN->setRowCount(int(rows_.size()));
    // The first row is the fallback. With payments A, B and C and reference B, row 1 becomes
    // current; if B has left the list, row 0 does; an empty list has no current row.
    int current = rows_.isEmpty() ? -1 : 0;
    for (int r = 0; r < rows_.size(); ++r) {
        const UnappliedPayment &p = rows_.at(r);
        // The order here must match the headings set in the constructor.
        const QStringList cells{dateText(p.date), p.invNo, p.desc, QString::number(p.amt, 'f', 2),
                                QString::number(p.bal, 'f', 2)};
        for (int c = 0; c < cells.size(); ++c)
            dbgUN->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        if (p.reference == reference)
            current = r;
    }
    if (current >= 0)
        dbgUN->setCurrentCell(current, 1);
    updateActions();
}

// The pointer leads into rows_ and is good only until the rows are loaded again, so a caller that
// reloads copies what it needs first. Null means that no row is current or the grid's row has no
// payment behind it.
const UnappliedPayment *TfrmARUNInvNoChange::Current() const
{
    const int r = dbgUN->currentRow();
    return r >= 0 && r < rows_.size() ? &rows_.at(r) : nullptr;
}

// Find needs both a customer and a text, Change needs a current payment, and Clear needs one that
// carries an invoice number.
void TfrmARUNInvNoChange::updateActions()
{
    bbnFind->setEnabled(!custID_.isEmpty() && !edFind->text().trimmed().isEmpty());
    bbnChange->setEnabled(Current() != nullptr);
    bbnClear->setEnabled(Current() && !Current()->invNo.isEmpty());
}

// Asks first, then lets the user pick one of the customer's invoices or orders; cancelling either
// changes nothing.
void TfrmARUNInvNoChange::actChangeExecute()
{
    if (!Current())
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, -1,
                        f("Are you sure you want to change the Invoice number for this Payment?"),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    QString number;
    TDocType type = dtNone;
    using picklists::TOEDocOption;
    if (!picklists::CallPickOEDoc(con_, custID_, TDocTypes{dtInvoice, dtOrder}, {},
                                  picklists::TOEDocOptions{TOEDocOption::ooWastagePosted, TOEDocOption::ooInternal,
                                                           TOEDocOption::ooStockTrans},
                                  number, type))
        return;
    // Loading the rows again below would leave the pointer from Current() dangling, so the
    // reference is taken as a copy.
    const QString reference = Current()->reference;
    // Change and reload share one guard: if the change fails, the reload is skipped and the grid
    // keeps its rows and current line.
    ui::runGuarded([&] {
        ChangePaymentInvoice(con_, custID_, reference, number, sDocType(type));
        rows_ = LoadUnappliedPayments(con_, custID_, PaymentFind(rgFind->ItemIndex()), edFind->text(),
                                      PaymentFind(rgOrder->ItemIndex()), cbDescending->isChecked());
        showRows(reference);
    });
}

void TfrmARUNInvNoChange::actClearExecute()
{
    // The same condition as for enabling the button, tested again because the slot relies on a
    // current payment.
    if (!Current() || Current()->invNo.isEmpty())
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, -1,
                        f("Are you sure you want to Clear the Invoice number from this payment?"),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    const QString reference = Current()->reference;
    ui::runGuarded([&] {
        // The payment stays current after the reload, now with a blank invoice number, so that
        // updateActions disables the Clear button.
        ClearPaymentInvoice(con_, custID_, reference);
        rows_ = LoadUnappliedPayments(con_, custID_, PaymentFind(rgFind->ItemIndex()), edFind->text(),
                                      PaymentFind(rgOrder->ItemIndex()), cbDescending->isChecked());
        showRows(reference);
    });
}

// ---- Assign Missing Job Numbers -----------------------------------------

TfrmNoJobPurchasesMaint::TfrmNoJobPurchasesMaint(db::ConnectionPtr con, const QString &userName, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), userName_(userName)
{
    setObjectName(f("frmNoJobPurchasesMaint"));
    setWindowTitle(f("Assign Missing Job Numbers"));
    edVendor = edit(this, "edVendor");
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(f("lblCompany"));
    dbgData = new QTableWidget(0, 5, this);
    dbgData->setObjectName(f("dbgData"));
    dbgData->setAccessibleName(f("Purchases"));
    dbgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgData->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgData->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Before a vendor is chosen the fifth column has the stock order heading; SetVendor sets it
    // again for each vendor.
    setPurchaseTitles(false);
    bbnOK = button(this, "bbnOK", LoadZarnResString(2000));
    bbnPick = button(this, "bbnPick", LoadZarnResString(2002));
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPost = button(this, "bbnPost", LoadZarnResString(2035));
    bbnClear = button(this, "bbnClear", LoadZarnResString(2033));
    bbnClearAll = button(this, "bbnClearAll", LoadZarnResString(2034));
    edFind = edit(this, "edFind");
    bbnFind = button(this, "bbnFind", LoadZarnResString(2007));
    // The chosen index is cast to PurchaseFind for both finding and ordering, so these items must
    // keep the order of that enum.
    const QStringList items{LoadZarnResString(3036), LoadZarnResString(3002), LoadZarnResString(3007)};
    rgFindBy = radioGroup(this, "rgFindBy", LoadZarnResString(5034), items);
    rgOrderBy = radioGroup(this, "rgOrderBy", LoadZarnResString(5035), items);
    cbDescending = new QCheckBox(LoadZarnResString(5036), this);
    cbDescending->setObjectName(f("cbDescending"));
    auto *vend = new QHBoxLayout;
    vend->addWidget(ui::buddyLabel(LoadZarnResString(29), edVendor, this));
    vend->addWidget(edVendor);
    vend->addWidget(lblCompany, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(vend);
    left->addWidget(dbgData, 1);
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    auto *findLayout = new QVBoxLayout(gbFind);
    findLayout->addWidget(edFind);
    findLayout->addWidget(bbnFind);
    findLayout->addWidget(rgFindBy);
    findLayout->addWidget(rgOrderBy);
    findLayout->addWidget(cbDescending);
    findLayout->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnPick, bbnPost, bbnClear, bbnClearAll})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addWidget(gbFind);
    top->addLayout(buttons);
    resize(900, 400);
    onLeave(edVendor, [this] { SetVendor(edVendor->text()); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnPost, &QPushButton::clicked, this, &TfrmNoJobPurchasesMaint::bbnPostClick);
    connect(bbnClear, &QPushButton::clicked, this, &TfrmNoJobPurchasesMaint::bbnClearClick);
    connect(bbnClearAll, &QPushButton::clicked, this, [this] {
        if (ui::showMessage(ui::MessageKind::Confirm, 5048, ZarnFormat(LoadZarnResString(5048), {LoadZarnResString(213)}),
                            ui::Button::Yes | ui::Button::No) == ui::Button::No)
            return;
        // Only the pending assignments go. The rows stay loaded, so redrawing is enough and
        // nothing is read again.
        pending_.clear();
        showRows();
    });
    // Redraws on each move in the grid, because the Clear button depends on whether the new row
    // has something pending. showRows also puts the current cell back in the assignment column; it
    // blocks the grid's signals, so this does not call itself.
    connect(dbgData, &QTableWidget::currentCellChanged, this, [this] { showRows(); });
    // A finished find text, another order or direction reload the list; a
    // find text emptied reloads at once, another Find By column empties it.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        if (t.trimmed().isEmpty())
            reload();
    });
    connect(bbnFind, &QPushButton::clicked, this, &TfrmNoJobPurchasesMaint::reload);
    // Both branches load once. Clearing a text reloads through textChanged, so a reload here as
    // well would query twice; an empty edit sends no signal and needs the direct call.
    connect(rgFindBy, &picklists::TPickRadioGroup::clicked, this, [this] {
        if (edFind->text().isEmpty())
            reload();
        else
            edFind->clear();
    });
    connect(rgOrderBy, &picklists::TPickRadioGroup::clicked, this, &TfrmNoJobPurchasesMaint::reload);
    connect(cbDescending, &QCheckBox::toggled, this, &TfrmNoJobPurchasesMaint::reload);
    bbnFind->setEnabled(false);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmNoJobPurchasesMaint::bbnPickClick);
    // A double click on a row does what the Pick button does, and only when that button is
    // enabled.
    connect(dbgData, &QTableWidget::cellDoubleClicked, this, [this] {
        if (bbnPick->isEnabled())
            bbnPickClick();
    });
    edVendor->installEventFilter(this);
    edFind->installEventFilter(this);
    dbgData->installEventFilter(this);
    showRows();
}

bool TfrmNoJobPurchasesMaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        updatePick();
    else if (event->type() == QEvent::KeyPress && (watched == edVendor || watched == edFind)) {
        // Enter never closes the dialog here: the vendor edit hands on the
        // focus, the find box finds.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is swallowed, so the edit itself does not see Enter. Moving the focus on is
            // what makes the vendor edit finish and SetVendor run.
            if (watched == edVendor)
                focusNextChild();
            else if (bbnFind->isEnabled())
                reload();
            return true;
        }
    }
    else if (watched == edVendor && event->type() == QEvent::MouseButtonDblClick) {
        // bbnPickClick takes the vendor branch only while this edit has the focus.
        edVendor->setFocus();
        bbnPickClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Pick serves the vendor edit while it has the focus, and the grid's
// assignment column while the list holds rows.
void TfrmNoJobPurchasesMaint::updatePick()
{
    const QWidget *focus = QApplication::focusWidget();
    bbnPick->setEnabled(focus == edVendor || (focus == dbgData && vendor_ && !rows_.isEmpty()));
}

// With the focus in the vendor edit it picks a vendor; otherwise it picks a value for the current
// purchase, a job number for a contractor and a purchase order for any other vendor. The value
// becomes pending through Assign and is not posted yet.
void TfrmNoJobPurchasesMaint::bbnPickClick()
{
    ui::runGuarded([this] {
        QString value;
        if (edVendor->hasFocus()) {
            QVariant picked;
            if (PickRecordRes(con_, f("SELECT V.ID, V.COMPANY FROM VEND V WHERE ((V.SERVICE IS NULL) OR (V.SERVICE = FALSE))"),
                              f("Vendor"), f("ID"), picked, 1, {3015, 3016}, {f("V.ID"), f("V.COMPANY")}, {3015, 3016}) &&
                !picked.toString().trimmed().isEmpty()) {
                edVendor->setText(picked.toString().trimmed());
                SetVendor(picked.toString());
            }
            return;
        }
        if (!vendor_ || dbgData->currentRow() < 0)
            return;
        using picklists::TPOState;
        const bool picked = vendor_->contractor
                                ? picklists::PickVendorJobNo(con_, vendor_->id, value)
                                : picklists::CallPickPO(con_, picklists::TPOStates{TPOState::poClosed},
                                                        picklists::TPOStates{TPOState::poPaid}, value, vendor_->id);
        if (picked && !value.trimmed().isEmpty())
            Assign(value);
    });
}

// Replaces the vendor and loads its purchases. An empty entry skips the check and leaves no
// vendor, which empties the list. After a refusal the earlier vendor's ID returns to the edit, and
// its rows and pending assignments stay untouched.
bool TfrmNoJobPurchasesMaint::SetVendor(const QString &typed)
{
    edVendor->setModified(false);
    std::optional<NoJobVendor> found;
    if (!typed.trimmed().isEmpty() && !ui::runGuarded([&] { found = CheckNoJobVendor(con_, typed); })) {
        edVendor->setText(vendor_ ? vendor_->id.trimmed() : QString());
        return false;
    }
    vendor_ = found;
    edVendor->setText(vendor_ ? vendor_->id.trimmed() : QString());
    lblCompany->setText(vendor_ ? vendor_->company : QString());
    // vendor_ has to be set by now, because the title and the rows that reload fetches both depend
    // on it.
    setPurchaseTitles(vendor_ && vendor_->contractor);
    reload();
    return true;
}

void TfrmNoJobPurchasesMaint::setPurchaseTitles(bool contractor)
{
    // The fifth column holds a contractor's job, any other vendor's stock order.
    dbgData->setHorizontalHeaderLabels({LoadZarnResString(3036), LoadZarnResString(3002), LoadZarnResString(3007),
                                        LoadZarnResString(3003), LoadZarnResString(contractor ? 3000 : 3035)});
}

void TfrmNoJobPurchasesMaint::reload()
{
    // Every reload discards what is pending.
    pending_.clear();
    // Cleared before loading, so that a failed load leaves an empty list and not rows of an
    // earlier vendor or search. showRows stands outside the guard and therefore runs in either
    // case.
    rows_.clear();
    if (vendor_)
        ui::runGuarded([this] {
            rows_ = LoadNoJobPurchases(con_, vendor_->id, PurchaseFind(rgFindBy->ItemIndex()), edFind->text(),
                                       PurchaseFind(rgOrderBy->ItemIndex()), cbDescending->isChecked());
        });
    showRows();
}

// Redraws the whole grid from rows_ and pending_ and renews the buttons. It reads nothing from the
// database, so each change of the pending assignments can end with it.
void TfrmNoJobPurchasesMaint::showRows()
{
    const QSignalBlocker block(dbgData);
    // Read before the row count changes, since a shorter list can take the current row away.
    const int current = dbgData->currentRow();
    dbgData->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const NoJobPurchase &p = rows_.at(r);
        // A purchase with nothing pending gets an empty assignment here, which leaves its fifth
        // cell blank.
        const JobAssignment a = pending_.value(p.recNo);
        const QStringList cells{p.invNo.trimmed(), dateText(p.date), p.desc, QString::number(p.amount.toDouble(), 'f', 2),
                                vendor_ && vendor_->contractor ? a.jobNo : a.stockPO};
        for (int c = 0; c < cells.size(); ++c)
            dbgData->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // Keeps the row as near as the list allows: row 7 in a list of 3 becomes row 2, and no current
    // row (-1) becomes row 0. Column 4 is the assignment column.
    if (!rows_.isEmpty())
        dbgData->setCurrentCell(qBound(0, current, int(rows_.size()) - 1), 4);
    bbnPost->setEnabled(!pending_.isEmpty());
    bbnClearAll->setEnabled(!pending_.isEmpty());
    const int r = dbgData->currentRow();
    bbnClear->setEnabled(r >= 0 && r < rows_.size() && pending_.contains(rows_.at(r).recNo));
    updatePick();
}

// Records the value for the current purchase under its recNo, replacing an earlier one. Nothing
// reaches the database until Post.
void TfrmNoJobPurchasesMaint::Assign(const QString &value)
{
    const int r = dbgData->currentRow();
    if (!vendor_ || r < 0 || r >= rows_.size())
        return;
    // A job replaces a pending stock order and the other way round.
    pending_.insert(rows_.at(r).recNo, vendor_->contractor ? JobAssignment{value, QString()}
                                                           : JobAssignment{QString(), value});
    showRows();
}

// Takes back the current row's assignment only; for a row without one, remove() does nothing.
void TfrmNoJobPurchasesMaint::bbnClearClick()
{
    const int r = dbgData->currentRow();
    if (r >= 0 && r < rows_.size())
        pending_.remove(rows_.at(r).recNo);
    showRows();
}

// The question is asked only when something is pending, and anything but Yes keeps the assignments
// for further work.
void TfrmNoJobPurchasesMaint::bbnPostClick()
{
    if (pending_.isEmpty() || ui::showMessage(ui::MessageKind::Confirm, 8118, LoadZarnResString(8118),
                                              ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // Needs rows_ and pending_ as they stand, so it comes before the reload that clears both.
    const bool ok = ui::runGuarded([this] { PostJobAssignments(con_, rows_, pending_, userName_); });
    if (ok)
        ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    reload(); // pending assignments go after a failure too
}

// QDialog's accept and reject both end here, so the OK button, Escape and closing the window all
// ask before pending assignments are lost. Any answer but Yes returns without calling the base,
// which keeps the dialog open.
void TfrmNoJobPurchasesMaint::done(int r)
{
    if (!pending_.isEmpty() &&
        ui::showMessage(ui::MessageKind::Confirm, 8117, LoadZarnResString(8117), ui::Button::Yes | ui::Button::No) !=
            ui::Button::Yes)
        return;
    QDialog::done(r);
}

// ---- The menu routines ----------------------------------------------------

void InstallADMaint()
{
    // The routines fetch dmSys() when they run and not when they are registered, and do nothing if
    // it is null.
    RegisterShellRoutine(f("ShowMovePostedBatch"), std::function<void()>([] {
        if (TdmSys *dm = dmSys()) {
            // The form lives on the stack, so it exists only while runModal runs.
            TfrmBatchMover form(dm->MainCon(), ui::dialogOwner());
            ui::prompter().runModal(form);
        }
    }));
    RegisterShellRoutine(f("ShowChequeBatchDates"), std::function<void()>([] {
        if (TdmSys *dm = dmSys()) {
            TfrmChequeDateMaint form(dm->MainCon(), ui::dialogOwner());
            ui::prompter().runModal(form);
        }
    }));
    RegisterShellRoutine(f("ShowMissingJobNumbers"), std::function<void()>([] {
        TdmSys *dm = dmSys();
        if (!dm)
            return;
        // Supplies the user name that goes along with the posted assignments; without a main
        // window the name is empty.
        TfrmAdMain *main = TfrmAdMain::Instance();
        TfrmNoJobPurchasesMaint form(dm->MainCon(), main ? main->UserName : QString(), ui::dialogOwner());
        ui::prompter().runModal(form);
    }));
    RegisterShellRoutine(f("ShowARUNInvNoChange"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        // Unlike the other three, this window is not modal and is shown as a child of the main
        // window, so it cannot open without one. It is made with new because it has to outlive
        // this routine.
        auto *form = new TfrmARUNInvNoChange(dm->MainCon());
        main->trackWindow(f("ARUNInvNoChange"), main->ShowChildCentred(form));
    }));
}

} // namespace zarn::ad
