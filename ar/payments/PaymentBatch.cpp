/*
 * Builds and drives the window in which a batch of payments, and the allocations of each payment
 * to documents, is entered and edited. The window holds widgets and key handling, while the data
 * and its rules sit in rules_, whose Payments, Allocations and Header datasets feed the grids and
 * bands. Keys, buttons and double-clicks call the rules, mostly inside run. Dataset signals then
 * come back to refreshTotals and updateCommands, which work out labels and enabled states anew
 * from the dataset states. Entry runs in a cycle: a stored payment opens an allocation while money
 * remains, and a fully allocated payment opens the next one. The batch must be open before the
 * widgets are built, and the grids must exist before their editors.
 */
#include "PaymentText.h"
#include "zarn/ar/PaymentBatch.h"

#include "zarn/ledgers/BatchHeader.h"
#include "zarn/ledgers/BatchFind.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ledgers/BatchBands.h"
#include "zarn/ledgers/BatchGrid.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include "zarn/base/ModuleStart.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zarn::ar {

namespace {

using paytext::rs;
using paytext::res;

// The function-local static is made on first use, so a caller that sets it during static
// initialisation finds it constructed. It starts empty, which showDetails takes as "nothing to
// show".
std::function<void(const QString &)> &accountDetailCall()
{
    static std::function<void(const QString &)> call;
    return call;
}

} // namespace

// Replaces the call for every payment batch window, as there is one per process. An empty function
// turns the Details button into a click without effect.
void SetPaymentAccountDetailCall(std::function<void(const QString &)> call)
{
    accountDetailCall() = std::move(call);
}

// The batch is opened before build, which takes fields and the entity setting from the rules. The
// signals are connected only after that, so nothing emitted while opening or building reaches
// these slots; the explicit refreshTotals at the end fills the labels the first time.
TfrmPaymentBatch::TfrmPaymentBatch(TdmSys &sys, const QString &batch, QWidget *parent)
    : ledgers::TBatchEntryWindow(parent), rules_(std::make_unique<TPaymentBatchRules>(sys))
{
    setObjectName(rs("frmPaymentBatch"));
    priceFormat_ = sys.GetPriceDisplayFormat();
    rules_->Open(batch);
    build();
    setWindowTitle(rs("Enter / Edit Payment Batch : ") + rules_->Batch().trimmed());
    connect(rules_.get(), &TPaymentBatchRules::totalsChanged, this, &TfrmPaymentBatch::refreshTotals);
    connect(&rules_->Payments(), &db::DataSet::stateChanged, this, &TfrmPaymentBatch::updateCommands);
    connect(&rules_->Payments(), &db::DataSet::scrolled, this, &TfrmPaymentBatch::refreshTotals);
    connect(&rules_->Allocations(), &db::DataSet::stateChanged, this, &TfrmPaymentBatch::updateCommands);
    connect(&rules_->Allocations(), &db::DataSet::dataChanged, this, &TfrmPaymentBatch::refreshTotals);
    refreshTotals();
    CenterFormOnScreen(this);
}

// The body runs before rules_ is destroyed, so the datasets are closed while their owner still
// exists.
TfrmPaymentBatch::~TfrmPaymentBatch()
{
    rules_->closeQuietly();
}

namespace {


// The grid's columns in order, `width` pixels of text each.
ui::DBGrid *columnGrid(db::DataSet &ds, const QString &name, const QString &caption, const QList<ledgers::TGridColumn> &columns)
{
    return ledgers::EntryGrid(ds, name, caption, columns, ledgers::GridWidth::Text);
}

} // namespace

// The payment grid with its two menu commands, double-click and reorder arrows. The object names
// given to the commands are the ones updateCommands looks up, so a renamed command would no longer
// be switched on and off.
QGroupBox *TfrmPaymentBatch::buildPayments()
{
    db::Query &p = rules_->Payments();
    const bool multi = rules_->MultiAcct();
    QList<ledgers::TGridColumn> columns{{rs("ID"), 3026, 46},    {rs("PayMethod"), 3134, multi ? 97 : 138},
                           {rs("DATE"), 3002, 60},  {rs("CHECK"), 3135, 60},
                           {rs("AMOUNT"), 3003, 75}, {rs("HOLD"), 3232, 16}};
    // With entities in use, ENTITY goes in at index 3, between DATE and CHECK. PayMethod is 97
    // instead of 138 wide then, and the 41 pixels it gives up make room for the 40 of the new
    // column.
    if (multi)
        columns.insert(3, {rs("ENTITY"), 3006, 40});
    p[rs("AMOUNT")].displayFormat = priceFormat_;
    payGrid_ = columnGrid(p, rs("dbgPayments"), rs("Payments"), columns);
    connect(payGrid_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { gridDoubleClicked(payGrid_, index); });
    ledgers::GridCommand(payGrid_, this, rs("Change Amount"), rs("mniChangeAmount"), [this] { ChangeAmount(); });
    ledgers::GridCommand(payGrid_, this, rs("Move to Another Batch"), rs("mniMoveToBatch"), [this] { MoveToAnotherBatch(); });
    ledgers::TArrowLook look;
    // The payment batch's arrows keep a dialog button's Enter and frame.
    look.autoDefault = true;
    // A move goes through run like the other commands, so an exception from Reorder is handled
    // there and not thrown through Qt's signal code.
    QVBoxLayout *arrows =
        ledgers::ArrowColumn(arrows_, [this](ledgers::ListMove m) { run([this, m] { rules_->Reorder(m); }); }, look);
    return ledgers::GridWithArrows(rs("Payments"), payGrid_, arrows);
}

QGroupBox *TfrmPaymentBatch::buildDetails()
{
    auto *box = new QGroupBox(rs("Details"));
    auto *lay = new QVBoxLayout(box);
    db::Query &a = rules_->Allocations();
    a[rs("PDTODAY")].displayFormat = priceFormat_;
    a[rs("DISCOUNT")].displayFormat = priceFormat_;
    detGrid_ = columnGrid(a, rs("dbgDetails"), rs("Details"),
                          {{rs("OEDT"), 3070, 30}, {rs("INVNO"), 3036, 50}, {rs("PDTODAY"), 3003, 75},
                           {rs("DISCOUNT"), 3123, 75}});
    lay->addWidget(detGrid_);
    return box;
}

// Order matters here. The bands and grids come first, then the editors on the grids, then the find
// group and the button row, and last the connections, which use the button pointers filled in by
// the row.
void TfrmPaymentBatch::build()
{
    auto *top = new QGridLayout(this);
    top->addWidget(ledgers::BatchHeaderBand(rules_->Header(), priceFormat_, this, true, rs("Desc")), 0, 0);
    top->addWidget(ledgers::BatchMessagesBand({&lblDateCheck_, &lblPayDateCheck_, &lblPerCheck_}), 0, 1);
    top->addWidget(ledgers::LabelBand(rs("Totals"), {{&lblPayments_, "Payments :", "lblPaymentsTotal"},
                                                {&lblAvailable_, "Available :"},
                                                {&lblRemaining_, "Remaining :", "lblRemaining"}}),
                   0, 2);
    top->addWidget(ledgers::LabelBand(rs("Info"), {{&lblCustomer_, "Customer :", "lblCustomer"}}), 1, 0, 1, 3);

    top->addWidget(buildPayments(), 2, 0, 1, 3);
    top->addWidget(buildDetails(), 3, 0, 1, 2);
    // Needs both grids. Qt calls the event filter installed last first, so installing the window's
    // own filter after this line lets paymentsKey see a key before the payment editor does.
    attachEditors();
    // After the editors: the window's own keys come first.
    payGrid_->installEventFilter(this);

    // The payments' find has its box unnamed and its column list named cmbFindBy.
    find_ = ledgers::BatchFindGroup(this,
                               {nullptr, "edtFind", "cmbFindBy",
                                {res(3026), res(3027), rs("Method"), res(3002), res(3135), res(3003)}},
                               [this](bool again) { FindPayment(again); }, [this] { updateCommands(); });
    top->addWidget(find_.box, 3, 2);

    top->addLayout(ledgers::BatchButtonRow({{&btnPick_, "btnPick", 2002}, {&btnAdd_, "btnAdd", 2006},
                                       {&btnDelete_, "btnDelete", 2004}, {nullptr, "btnHelp", 2003},
                                       {&btnDoc_, "btnDoc", 2116}, {&btnOk_, "btnOK", 2000},
                                       {&btnKill_, "btnKill", 2060}, {&btnDetails_, "btnDetails", 2129}}),
                   4, 0, 1, 3);
    // Whether Pick applies depends on the widget with the focus, and that changes without a signal
    // from this window, so the application's signal is used.
    connect(qApp, &QApplication::focusChanged, this, &TfrmPaymentBatch::updatePick);
    // Moving between cells of one grid changes no focus, so the current cell is watched as well.
    for (ui::DBGrid *grid : {payGrid_, detGrid_})
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmPaymentBatch::updatePick);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmPaymentBatch::Ok);
    connect(btnKill_, &QPushButton::clicked, this, &TfrmPaymentBatch::KillBatch);
    connect(btnPick_, &QPushButton::clicked, this, &TfrmPaymentBatch::pick);
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmPaymentBatch::add);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmPaymentBatch::remove);
    connect(btnDoc_, &QPushButton::clicked, this, &TfrmPaymentBatch::findCustomerByDocument);
    connect(btnDetails_, &QPushButton::clicked, this, &TfrmPaymentBatch::showDetails);
    // An earlier call would have returned at once, because btnOk_ was still null; this one sets
    // the first real state.
    updateCommands();
    updatePick();
}

QAction *TfrmPaymentBatch::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

// Fills the totals, customer and date check labels from the current rows. It changes no data, so
// it can be called after any step.
void TfrmPaymentBatch::refreshTotals()
{
    const auto money = [this](db::Money m) { return ledgers::BandMoney(m, priceFormat_); };
    lblPayments_->setText(money(rules_->PaymentsTotal()));
    db::Query &p = rules_->Payments();
    // True when there is a payment to show. A new row in an empty batch counts, since the state is
    // then not Browse; an empty dataset in Browse does not, and the payment labels go blank
    // instead of showing zero.
    const bool any = p.isActive() && !(p.isEmpty() && p.state() == db::DataSetState::Browse);
    lblAvailable_->setText(any ? money(p[rs("AMOUNT")].asMoney()) : QString());
    lblRemaining_->setText(any ? money(rules_->Remaining()) : QString());
    lblCustomer_->setText(any ? p[rs("Cust_DSP")].asString() : QString());
    db::Table &h = rules_->Header();
    // With the header closed, the two header checks keep their last text.
    if (h.isActive()) {
        lblDateCheck_->setText(h[rs("DateCheck")].asString());
        lblPerCheck_->setText(h[rs("PerCheck")].asString());
    }
    lblPayDateCheck_->setText(any ? p[rs("DateCheck")].asString() : QString());
}

// Derives each enabled state from the states of both datasets and the balance. It is a slot for
// both datasets' state changes and also the find group's callback.
void TfrmPaymentBatch::updateCommands()
{
    // The find group is built before the button row, so its callback may come while btnOk_ is
    // null.
    if (!btnOk_ || !rules_->Payments().isActive())
        return;
    db::Query &p = rules_->Payments();
    db::Query &a = rules_->Allocations();
    const bool payBrowse = p.state() == db::DataSetState::Browse;
    const bool detBrowse = a.state() == db::DataSetState::Browse;
    // The balance is asked for only when neither dataset is being edited; a row in edit therefore
    // counts as not balanced, whatever its amounts.
    const bool balanced = payBrowse && detBrowse && rules_->PaymentBalanced();
    btnOk_->setEnabled(balanced);
    // An empty batch can be killed even when it does not count as balanced.
    btnKill_->setEnabled(balanced || (payBrowse && detBrowse && p.isEmpty()));
    // The allocations are not greyed when off, as the invoice lines are.
    ledgers::EnableBatchGrids(payGrid_, detGrid_, {payBrowse, detBrowse, balanced, p.isEmpty()}, false);
    // The button cancels while a row is being edited and deletes otherwise. The payment is tested
    // first, so with both datasets in edit the caption is 2005, the payment's.
    btnDelete_->setText(res(!payBrowse ? 2005 : !detBrowse ? 2001 : 2004));
    btnAdd_->setEnabled(payBrowse && detBrowse);
    btnDetails_->setEnabled(!p.isEmpty() && !p[rs("ID")].asString().trimmed().isEmpty());
    btnDoc_->setEnabled(payBrowse || p.state() != db::DataSetState::Browse);
    for (QPushButton *b : std::as_const(arrows_))
        b->setEnabled(balanced && !p.isEmpty());
    // A find moves to another payment, so it waits for balance as the arrows do, and it needs more
    // than blanks to look for.
    find_.find->setEnabled(balanced && !find_.edit->text().trimmed().isEmpty());
    for (const char *name : {"mniChangeAmount", "mniMoveToBatch"})
        if (QAction *act = action(QLatin1String(name)))
            act->setEnabled(balanced && !p.isEmpty());
}

// Puts a line editor on each grid and ties its column picks, Enter and Esc to the rules. The
// column lists name dataset fields, not captions.
void TfrmPaymentBatch::attachEditors()
{
    using Column = ui::LineGridColumn;
    // Pick runs by the button or a double-click, on the columns that have one.
    constexpr unsigned picks = ui::PickByButton | ui::PickByDoubleClick;
    QList<Column> payment{
        Column(rs("ID")).picked([this](int, const QString &current) { return ledgers::PickBatchCustomer(rules_->Sys(), current); }, picks),
        Column(rs("PayMethod")),
        Column(rs("DATE")).picked([this](int, const QString &) { return pickDate(); }, picks),
        Column(rs("CHECK")), Column(rs("AMOUNT"), ui::CellKind::Money), Column(rs("HOLD"))};
    if (rules_->MultiAcct())
        payment.insert(2, Column(rs("ENTITY")).picked(
                              [this](int, const QString &) { return ledgers::PickBatchEntity(rules_->Sys().MainCon()); }, picks));
    payEditor_ = new ui::LineGridEditor(payGrid_, payment);
    // The method and the hold flag take their own keys.
    payEditor_->setAllowed([](int, const QString &field) {
        // A false here keeps the editor out of these columns. paymentsKey serves them: a letter
        // chooses the method and the space bar toggles the hold flag.
        return field != QLatin1String("PayMethod") && field != QLatin1String("HOLD");
    });
    // Enter on the hold flag stores the payment and goes to its allocations.
    payEditor_->setLineEnd(runsOnEnter([this] { paymentEntered(); }));
    // Enter on the amount, or on the document of an unapplied or unposted
    // document's allocation, stores the allocation.
    const auto stores = runsOnEnter([this] { allocationEntered(); });
    detEditor_ = new ui::LineGridEditor(
        detGrid_,
        {Column(rs("OEDT")),
         Column(rs("INVNO"))
             .picked([this](int, const QString &) { return pickDocument(); }, picks)
             .onEnter([this, stores](int row) {
                 // With ARREF filled, the test is false and stores is not run, so Enter on INVNO
                 // does not store the row; the amount column's Enter does.
                 return rules_->Allocations()[rs("ARREF")].asString().trimmed().isEmpty() && stores(row);
             }),
         Column(rs("PDTODAY"), ui::CellKind::Money).onEnter(stores), Column(rs("DISCOUNT"), ui::CellKind::Money)});
    // The kind comes from the document only.
    detEditor_->setAllowed([](int, const QString &field) { return field != QLatin1String("OEDT"); });
    // Esc puts back the row being changed as it is stored.
    payEditor_->setEscape(ledgers::EscapeBy(payGrid_, rules_->Payments(), [this] { run([this] { rules_->CancelPayment(); }); }));
    detEditor_->setEscape(ledgers::EscapeBy(detGrid_, rules_->Allocations(), [this] { run([this] { rules_->CancelAllocation(); }); }));
    followStoredCells({payEditor_, detEditor_});
}

// Passes the same arguments as pick, so that the button is on for the cells where a pick would
// run. Change the two together.
void TfrmPaymentBatch::updatePick()
{
    if (btnPick_)
        btnPick_->setEnabled(
            ledgers::BatchPickOn(focusWidget(), rules_->Header(), {payEditor_, detEditor_}, rules_->Payments().isEmpty()));
}

// RunBatchPick finds out from the focus what to pick for; the lambda is how a chosen customer gets
// into the payment.
void TfrmPaymentBatch::pick()
{
    run([this] {
        ledgers::RunBatchPick(focusWidget(), rules_->Header(), {payEditor_, detEditor_}, rules_->Payments().isEmpty(),
                     [this](const QString &id) { rules_->SetCustomer(id); });
    });
}

// Gives the date back as text in the short date format, because a column's pick returns cell text.
// Cancelling gives nullopt.
std::optional<QString> TfrmPaymentBatch::pickDate()
{
    const auto date = ui::prompter().pickDate(res(3002), rules_->Payments()[rs("DATE")].asDate());
    if (!date)
        return std::nullopt;
    return date->toString(db::shortDateFormat());
}

// Returns nullopt even after a choice: SetPickedDocument has already written the values, and a
// returned text would be a second entry for the cell. That is also why labels and commands are
// refreshed here by hand.
std::optional<QString> TfrmPaymentBatch::pickDocument()
{
    // The document's number, reference and kind go in together, by the rules.
    db::Query &p = rules_->Payments();
    QString invNo, kind, ref;
    if (PickPaymentDocument(p[rs("ID")].asString(), p[rs("ENTITY")].asString(), invNo, kind, ref))
        rules_->SetPickedDocument(invNo, ref, kind);
    refreshTotals();
    updateCommands();
    return std::nullopt;
}

// Adds an allocation or a payment, depending on the grid in use. With no payment there is nothing
// to allocate, so a payment is added even from the allocation grid.
void TfrmPaymentBatch::add()
{
    run([this] {
        const QWidget *focus = focusWidget();
        // An allocation is added only from the grid itself, and keeps the grid's column.
        if ((focus == detGrid_ || focus == detGrid_->viewport()) && !rules_->Payments().isEmpty())
            ledgers::AddBatchRow(detGrid_, QString(), [this] { rules_->AddAllocation(); });
        else
            ledgers::AddBatchRow(payGrid_, rs("ID"), [this] { rules_->AddPayment(); });
    });
}

// Hands over, for each dataset, how to cancel an edit and how to delete a row, because the same
// button does both. The last argument tells whether the allocation grid has the focus.
void TfrmPaymentBatch::remove()
{
    run([this] {
        const QWidget *focus = focusWidget();
        ledgers::DeleteBatchRow({&rules_->Payments(), [this] { rules_->CancelPayment(); }, [this] { rules_->DeletePayment(); }},
                           {&rules_->Allocations(), [this] { rules_->CancelAllocation(); },
                            [this] { rules_->DeleteAllocation(); }},
                           focus == detGrid_ || focus == detGrid_->viewport());
    });
}

// A cancelled find returns false, and the payment's customer stays as it is.
void TfrmPaymentBatch::findCustomerByDocument()
{
    run([this] {
        QString id;
        if (FindCustomerByDocument(id))
            rules_->SetCustomer(id);
    });
}

// The ID is copied before the call, so the row may change while the details are open.
void TfrmPaymentBatch::showDetails()
{
    const QString id = rules_->Payments()[rs("ID")].asString();
    if (accountDetailCall())
        run([&] { accountDetailCall()(id); });
}

void TfrmPaymentBatch::FindPayment(bool again)
{
    run([this, again] {
        // The combo's index is cast straight to FindBy, so the captions given to the find group in
        // build must stay in the order of that enum.
        const auto by = TPaymentBatchRules::FindBy(find_.by->currentIndex());
        ledgers::ShowFound(find_, rules_->Find(by, find_.edit->text(), again));
    });
}

// Asks for a new amount for a payment that has allocations, until one is accepted or the prompt is
// cancelled.
void TfrmPaymentBatch::ChangeAmount()
{
    run([this] {
        if (!rules_->PaymentHasAllocations())
            return;
        db::Query &p = rules_->Payments();
        QString text = db::formatValue(db::FieldType::Money, QVariant::fromValue(p[rs("AMOUNT")].asMoney()), rs("0.00"));
        for (;;) {
            const auto typed = ui::prompter().inputText(5359, LoadZarnResString(5359, {6}), res(6), text);
            if (!typed)
                return;
            // Kept outside the loop's scope, so a refused entry is offered again for correction
            // and not the stored amount.
            text = *typed;
            if (text.trimmed().isEmpty())
                continue;
            const auto amount = db::typedMoney(text.trimmed());
            try {
                // Text that gives no amount is raised as 6087, to take the same path as a refusal
                // by the rules.
                if (!amount)
                    throw EZarnException(6087);
                rules_->ChangeAmount(*amount);
                return;
            } catch (const EZarnException &e) {
                // These three numbers mean another try: the message is shown and the loop asks
                // again. Any other error leaves the loop and goes to run.
                if (e.number() != 6087 && e.number() != 6238 && e.number() != 6268)
                    throw;
                ui::showError(e);
            }
        }
    });
}

// Moves the current payment to a new or an existing batch. Each cancelled step returns before
// MoveToBatch, the one call that moves it.
void TfrmPaymentBatch::MoveToAnotherBatch()
{
    run([this] {
        if (rules_->Payments().isEmpty())
            return;
        if (!ui::confirm(10053, res(10053)))
            return;
        // The standard buttons carry other captions: Yes stands for a new batch and No for an
        // existing one, so No does not abandon the move. Cancel falls to the last branch, which
        // does.
        const ui::Button where =
            ui::prompter().message(ui::MessageKind::Confirm, 10054, res(10054),
                                   ui::Button::Yes | ui::Button::No | ui::Button::Cancel,
                                   {{ui::Button::Yes, res(2048)}, {ui::Button::No, rs("Existing")}});
        QString target;
        if (where == ui::Button::Yes) {
            target = rules_->NewBatchForMove();
        } else if (where == ui::Button::No) {
            DocPickSetup setup;
            // Offers payment batches of the same period only, without the batch the payment is in.
            setup.sql = rs("SELECT B.BATCH, B.\"DATE\", B.TOTAL FROM BATCHTTL B WHERE B.BATCHTYPE = 'PA' "
                           "AND B.PERIOD = :Period AND B.BATCH <> :Batch");
            setup.params = {{rs("Period"), rules_->Period()}, {rs("Batch"), rules_->Batch()}};
            setup.title = res(215);
            setup.keyFields = rs("BATCH");
            setup.columnTitles = ResStrings({3079, 3002, 3023});
            QVariant picked;
            if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
                return;
            target = picked.toString();
        } else {
            return;
        }
        if (target.trimmed().isEmpty())
            return;
        try {
            rules_->MoveToBatch(target);
        } catch (const EZarnException &e) {
            // 6095 goes on to run as it is. Other errors are shown under message 6546 with their
            // own text on the line below, and the window stays on the batch.
            if (e.number() == 6095)
                throw;
            ui::showMessage(ui::MessageKind::Error, 6546, res(6546) + QLatin1Char('\r') + e.message());
            return;
        }
        ui::showMessage(ui::MessageKind::Info, 10055, FormatZarnMessage(10055, {target.trimmed()}));
    });
}

void TfrmPaymentBatch::KillBatch()
{
    killBatch(282, [this] { rules_->KillBatch(); });
}

// Finishes the batch in a fixed order: end both edits, check the payment, confirm the totals,
// relink, leave. An exception or a declined confirmation stops it before leave, so the window
// stays open.
void TfrmPaymentBatch::Ok()
{
    run([this] {
        // Both edits end first, because the check and the totals are to cover the row being typed
        // as well.
        rules_->Payments().checkBrowseMode();
        rules_->Allocations().checkBrowseMode();
        rules_->CheckCanLeavePayment();
        if (!rules_->ConfirmTotals())
            return;
        // The relinking says what it does while it runs, and the box goes in every case.
        QLabel wait(res(5099), this, Qt::Tool | Qt::FramelessWindowHint);
        wait.setObjectName(rs("lblPleaseWait"));
        wait.show();
        // Relink holds up the event loop, so the box must be painted now. Leaving user input out
        // keeps a click or key from starting another command in between.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        rules_->Relink();
        leave();
    });
}

// Returning true swallows the event. Keys that paymentsKey declines go on to the filters installed
// earlier, the payment editor's among them.
bool TfrmPaymentBatch::eventFilter(QObject *watched, QEvent *event)
{
    if (ledgers::HeaderDoubleClicked(watched, event, rules_->Header(), [this] { pick(); }))
        return true;
    if (event->type() == QEvent::KeyPress && watched == payGrid_ && paymentsKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Handles the keys the payment grid treats in its own way and returns whether the key is used up.
// enterText calls it too, with an event it makes itself.
bool TfrmPaymentBatch::paymentsKey(QKeyEvent *e)
{
    const db::Field *field = payGrid_->dataSetModel()->fieldAt(payGrid_->currentIndex().column());
    // Insert adds a payment from any column, so it is tested before the column is looked at.
    if (e->key() == Qt::Key_Insert) {
        run([this] { rules_->AddPayment(true); });
        return true;
    }
    // Enter, Esc and the like are the editor's in every column.
    if (!field || e->text().isEmpty() || !e->text().at(0).isPrint())
        return false;
    if (field->name() == QLatin1String("PayMethod")) {
        // The lambda holds the plain event pointer, so it depends on run calling it before it
        // returns. The details open only when MethodKey has accepted the letter.
        run([this, e] {
            if (rules_->MethodKey(e->text().at(0)) && rules_->NeedsMethodDetails())
                ShowPaymentMethodDetails(rules_->Payments());
        });
        // True even for a letter that is no method, so it cannot end up as text in the cell.
        return true;
    }
    if (field->name() == QLatin1String("HOLD")) {
        // Other printable keys are used up without effect.
        if (e->key() == Qt::Key_Space)
            run([this] { rules_->ToggleHold(); });
        return true;
    }
    return false;
}

ui::DBGrid *TfrmPaymentBatch::focusedGrid() const
{
    return ledgers::FocusedGrid(focusWidget(), payGrid_, detGrid_);
}

void TfrmPaymentBatch::toColumn(ui::DBGrid *grid, const QString &field)
{
    ledgers::ToGridColumn(grid, field);
}

ui::LineGridEditor *TfrmPaymentBatch::editorOf(ui::DBGrid *grid) const
{
    return grid == detGrid_ ? detEditor_ : payEditor_;
}

// Stores the payment, then opens an allocation if money remains. With 100.00 remaining, a new row
// is started and the focus goes to its INVNO; with 0.00, or when no row is added, the focus stays
// here.
void TfrmPaymentBatch::paymentEntered()
{
    rules_->PostPayment();
    if (rules_->Remaining() != db::Money() && rules_->AddAllocation()) {
        detGrid_->setFocus();
        toColumn(detGrid_, rs("INVNO"));
    }
}

// Stores the allocation and chooses the next row. With 60.00 remaining, another allocation starts
// at INVNO; with 0.00, or when none can be added, a new payment starts at ID.
void TfrmPaymentBatch::allocationEntered()
{
    rules_->PostAllocation();
    if (rules_->Remaining() != db::Money() && rules_->AddAllocation()) {
        toColumn(detGrid_, rs("INVNO"));
        return;
    }
    rules_->AddPayment();
    payGrid_->setFocus();
    toColumn(payGrid_, rs("ID"));
}

void TfrmPaymentBatch::gridDoubleClicked(ui::DBGrid *grid, const QModelIndex &index)
{
    // The hold flag's own double-click; the picks are the editor's.
    const db::Field *f = grid->dataSetModel()->fieldAt(index.column());
    if (f && f->name() == QLatin1String("HOLD"))
        run([this] { rules_->ToggleHold(); });
}

// Enters a text as if typed in the current cell, then moves on like Enter. An empty text only
// moves.
void TfrmPaymentBatch::enterText(const QString &text)
{
    ui::DBGrid *grid = focusedGrid();
    if (!grid->isEnabled()) {
        ui::showMessage(ui::MessageKind::Error, -1, rs("The %1 grid cannot be typed into now.").arg(grid->accessibleName()));
        return;
    }
    grid->setFocus();
    if (!text.isEmpty()) {
        const QString field = currentFieldName(grid);
        if (grid == payGrid_ && field == QLatin1String("PayMethod")) {
            // Qt's key codes for letters are the upper-case character codes, so "cheque" gives the
            // key C with the text "c". Only the first character is used.
            QKeyEvent key(QEvent::KeyPress, text.at(0).toUpper().unicode(), Qt::NoModifier, text.left(1));
            paymentsKey(&key);
        } else if (!grid->dataSetModel()->setData(grid->currentIndex(), text, Qt::EditRole)) {
            return; // refused: the message has been shown, the cell stays
        }
    }
    editorOf(grid)->moveNext();
    refreshTotals();
    updateCommands();
}

// Does nothing when dmSys gives no system. The window is made inside runGuarded, so an error while
// opening the batch is handled there too.
void ShowPaymentBatch(const QString &batch)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        TfrmPaymentBatch form(*sys, batch, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ar
