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
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

std::function<void(const QString &)> &accountDetailCall()
{
    static std::function<void(const QString &)> call;
    return call;
}

} // namespace

void SetPaymentAccountDetailCall(std::function<void(const QString &)> call)
{
    accountDetailCall() = std::move(call);
}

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

TfrmPaymentBatch::~TfrmPaymentBatch()
{
    try {
        rules_->Close();
    } catch (const std::exception &) {
        // what is stored stays; the header's lock goes with the session
    }
}

QGroupBox *TfrmPaymentBatch::buildHeader()
{
    auto *box = new QGroupBox(rs("Batch Information"));
    auto *form = new QFormLayout(box);
    db::Table &h = rules_->Header();
    h[rs("TOTAL")].displayFormat = priceFormat_;
    const struct {
        const char *label, *field, *caption, *name;
    } edits[] = {{"Date :", "DATE", "Date", "edtDate"},
                 {"Period :", "PERIOD", "Period", "edtPeriod"},
                 {"Total :", "TOTAL", "Total", "edtTotal"},
                 {"Desc :", "DESC", "Desc", "edtDesc"}};
    for (const auto &e : edits) {
        auto *edit = new ui::DBEdit(&h, QLatin1String(e.field), QLatin1String(e.caption));
        edit->setObjectName(QLatin1String(e.name));
        // A double-click on the date or the period picks.
        edit->installEventFilter(this);
        form->addRow(QLatin1String(e.label), edit);
    }
    return box;
}

namespace {

using ledgers::GridWidth;
using ledgers::TGridColumn;

// The grid's columns in order, `width` pixels of text each.
ui::DBGrid *columnGrid(db::DataSet &ds, const QString &name, const QString &caption, const QList<ledgers::TGridColumn> &columns)
{
    return ledgers::EntryGrid(ds, name, caption, columns, ledgers::GridWidth::Text);
}

} // namespace

QGroupBox *TfrmPaymentBatch::buildPayments()
{
    auto *box = new QGroupBox(rs("Payments"));
    auto *lay = new QHBoxLayout(box);
    db::Query &p = rules_->Payments();
    const bool multi = rules_->MultiAcct();
    QList<ledgers::TGridColumn> columns{{rs("ID"), 3026, 46},    {rs("PayMethod"), 3134, multi ? 97 : 138},
                           {rs("DATE"), 3002, 60},  {rs("CHECK"), 3135, 60},
                           {rs("AMOUNT"), 3003, 75}, {rs("HOLD"), 3232, 16}};
    if (multi)
        columns.insert(3, {rs("ENTITY"), 3006, 40});
    p[rs("AMOUNT")].displayFormat = priceFormat_;
    payGrid_ = columnGrid(p, rs("dbgPayments"), rs("Payments"), columns);
    connect(payGrid_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { gridDoubleClicked(payGrid_, index); });
    payGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *change = new QAction(rs("Change Amount"), this);
    change->setObjectName(rs("mniChangeAmount"));
    connect(change, &QAction::triggered, this, &TfrmPaymentBatch::ChangeAmount);
    auto *move = new QAction(rs("Move to Another Batch"), this);
    move->setObjectName(rs("mniMoveToBatch"));
    connect(move, &QAction::triggered, this, &TfrmPaymentBatch::MoveToAnotherBatch);
    payGrid_->addAction(change);
    payGrid_->addAction(move);
    lay->addWidget(payGrid_, 1);
    auto *arrowsBox = new QVBoxLayout;
    const struct {
        const char *name, *caption;
        TPaymentBatchRules::Move move;
    } arrows[] = {{"sbFirst", "First", TPaymentBatchRules::Move::First},
                  {"sbPrior", "Up", TPaymentBatchRules::Move::Prior},
                  {"sbNext", "Down", TPaymentBatchRules::Move::Next},
                  {"sbLast", "Last", TPaymentBatchRules::Move::Last}};
    for (const auto &a : arrows) {
        auto *b = new QPushButton(QLatin1String(a.caption));
        b->setObjectName(QLatin1String(a.name));
        const auto m = a.move;
        connect(b, &QPushButton::clicked, this, [this, m] { run([this, m] { rules_->Reorder(m); }); });
        arrows_ << b;
        arrowsBox->addWidget(b);
    }
    arrowsBox->addStretch();
    lay->addLayout(arrowsBox);
    return box;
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

void TfrmPaymentBatch::build()
{
    auto *top = new QGridLayout(this);
    top->addWidget(buildHeader(), 0, 0);

    auto *messages = new QGroupBox(rs("Messages"));
    auto *ml = new QVBoxLayout(messages);
    for (QLabel **l : {&lblDateCheck_, &lblPayDateCheck_, &lblPerCheck_}) {
        *l = new QLabel;
        (*l)->setStyleSheet(rs("color: #b00000"));
        ml->addWidget(*l);
    }
    top->addWidget(messages, 0, 1);

    auto *totals = new QGroupBox(rs("Totals"));
    auto *tl = new QFormLayout(totals);
    lblPayments_ = new QLabel;
    lblAvailable_ = new QLabel;
    lblRemaining_ = new QLabel;
    lblPayments_->setObjectName(rs("lblPaymentsTotal"));
    lblRemaining_->setObjectName(rs("lblRemaining"));
    tl->addRow(rs("Payments :"), lblPayments_);
    tl->addRow(rs("Available :"), lblAvailable_);
    tl->addRow(rs("Remaining :"), lblRemaining_);
    top->addWidget(totals, 0, 2);

    auto *info = new QGroupBox(rs("Info"));
    auto *il = new QFormLayout(info);
    lblCustomer_ = new QLabel;
    lblCustomer_->setObjectName(rs("lblCustomer"));
    il->addRow(rs("Customer :"), lblCustomer_);
    top->addWidget(info, 1, 0, 1, 3);

    top->addWidget(buildPayments(), 2, 0, 1, 3);
    top->addWidget(buildDetails(), 3, 0, 1, 2);
    attachEditors();
    // After the editors: the window's own keys come first.
    payGrid_->installEventFilter(this);

    auto *find = new QGroupBox(res(5033));
    auto *fl = new QGridLayout(find);
    edtFind_ = new QLineEdit;
    edtFind_->setObjectName(rs("edtFind"));
    edtFind_->setAccessibleName(res(5033));
    cmbFindBy_ = new QComboBox;
    cmbFindBy_->setObjectName(rs("cmbFindBy"));
    cmbFindBy_->setAccessibleName(res(5034));
    cmbFindBy_->addItems({res(3026), res(3027), rs("Method"), res(3002), res(3135), res(3003)});
    btnFind_ = new QPushButton(res(2007));
    btnFind_->setObjectName(rs("btnFind"));
    btnFindAgain_ = new QPushButton(res(2017));
    btnFindAgain_->setObjectName(rs("btnFindAgain"));
    fl->addWidget(edtFind_, 0, 0, 1, 2);
    fl->addWidget(new QLabel(res(5034)), 1, 0);
    fl->addWidget(cmbFindBy_, 1, 1);
    fl->addWidget(btnFind_, 2, 0);
    fl->addWidget(btnFindAgain_, 2, 1);
    top->addWidget(find, 3, 2);
    connect(edtFind_, &QLineEdit::textChanged, this, [this] {
        btnFindAgain_->setEnabled(false);
        updateCommands();
    });
    connect(edtFind_, &QLineEdit::returnPressed, this, [this] { FindPayment(false); });
    connect(cmbFindBy_, &QComboBox::currentIndexChanged, edtFind_, &QLineEdit::clear);
    connect(btnFind_, &QPushButton::clicked, this, [this] { FindPayment(false); });
    connect(btnFindAgain_, &QPushButton::clicked, this, [this] { FindPayment(true); });
    btnFindAgain_->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    const QList<QPushButton *> made = ledgers::BatchButtons(
        {{&btnPick_, "btnPick", 2002}, {&btnAdd_, "btnAdd", 2006}, {&btnDelete_, "btnDelete", 2004},
         {nullptr, "btnHelp", 2003}, {&btnDoc_, "btnDoc", 2116}, {&btnOk_, "btnOK", 2000},
         {&btnKill_, "btnKill", 2060}, {&btnDetails_, "btnDetails", 2129}});
    for (QPushButton *b : made)
        buttons->addWidget(b);
    top->addLayout(buttons, 4, 0, 1, 3);
    // The grid it picks for keeps the focus.
    btnPick_->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, &TfrmPaymentBatch::updatePick);
    for (ui::DBGrid *grid : {payGrid_, detGrid_})
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmPaymentBatch::updatePick);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmPaymentBatch::Ok);
    connect(btnKill_, &QPushButton::clicked, this, &TfrmPaymentBatch::KillBatch);
    connect(btnPick_, &QPushButton::clicked, this, &TfrmPaymentBatch::pick);
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmPaymentBatch::add);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmPaymentBatch::remove);
    connect(btnDoc_, &QPushButton::clicked, this, &TfrmPaymentBatch::findCustomerByDocument);
    connect(btnDetails_, &QPushButton::clicked, this, &TfrmPaymentBatch::showDetails);
    updateCommands();
    updatePick();
}

QAction *TfrmPaymentBatch::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void TfrmPaymentBatch::run(const std::function<void()> &work)
{
    ui::runGuarded(work);
    refreshTotals();
    updateCommands();
}

void TfrmPaymentBatch::refreshTotals()
{
    const auto money = [this](db::Money m) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(m.rounded(2)), priceFormat_);
    };
    lblPayments_->setText(money(rules_->PaymentsTotal()));
    db::Query &p = rules_->Payments();
    const bool any = p.isActive() && !(p.isEmpty() && p.state() == db::DataSetState::Browse);
    lblAvailable_->setText(any ? money(p[rs("AMOUNT")].asMoney()) : QString());
    lblRemaining_->setText(any ? money(rules_->Remaining()) : QString());
    lblCustomer_->setText(any ? p[rs("Cust_DSP")].asString() : QString());
    db::Table &h = rules_->Header();
    if (h.isActive()) {
        lblDateCheck_->setText(h[rs("DateCheck")].asString());
        lblPerCheck_->setText(h[rs("PerCheck")].asString());
    }
    lblPayDateCheck_->setText(any ? p[rs("DateCheck")].asString() : QString());
}

void TfrmPaymentBatch::updateCommands()
{
    if (!btnOk_ || !rules_->Payments().isActive())
        return;
    db::Query &p = rules_->Payments();
    db::Query &a = rules_->Allocations();
    const bool payBrowse = p.state() == db::DataSetState::Browse;
    const bool detBrowse = a.state() == db::DataSetState::Browse;
    const bool balanced = payBrowse && detBrowse && rules_->PaymentBalanced();
    btnOk_->setEnabled(balanced);
    btnKill_->setEnabled(balanced || (payBrowse && detBrowse && p.isEmpty()));
    payGrid_->setEnabled(detBrowse && (balanced || !payBrowse || p.isEmpty()));
    detGrid_->setEnabled(payBrowse && !p.isEmpty());
    btnDelete_->setText(res(!payBrowse ? 2005 : !detBrowse ? 2001 : 2004));
    btnAdd_->setEnabled(payBrowse && detBrowse);
    btnDetails_->setEnabled(!p.isEmpty() && !p[rs("ID")].asString().trimmed().isEmpty());
    btnDoc_->setEnabled(payBrowse || p.state() != db::DataSetState::Browse);
    for (QPushButton *b : std::as_const(arrows_))
        b->setEnabled(balanced && !p.isEmpty());
    btnFind_->setEnabled(balanced && !edtFind_->text().trimmed().isEmpty());
    for (const char *name : {"mniChangeAmount", "mniMoveToBatch"})
        if (QAction *act = action(QLatin1String(name)))
            act->setEnabled(balanced && !p.isEmpty());
}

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
        return field != QLatin1String("PayMethod") && field != QLatin1String("HOLD");
    });
    // Enter on the hold flag stores the payment and goes to its allocations.
    payEditor_->setLineEnd([this](int) {
        run([this] { paymentEntered(); });
        return true;
    });
    // Enter on the amount, or on the document of an unapplied or unposted
    // document's allocation, stores the allocation.
    const auto stores = [this](int) {
        run([this] { allocationEntered(); });
        return true;
    };
    detEditor_ = new ui::LineGridEditor(
        detGrid_,
        {Column(rs("OEDT")),
         Column(rs("INVNO"))
             .picked([this](int, const QString &) { return pickDocument(); }, picks)
             .onEnter([this, stores](int row) {
                 return rules_->Allocations()[rs("ARREF")].asString().trimmed().isEmpty() && stores(row);
             }),
         Column(rs("PDTODAY"), ui::CellKind::Money).onEnter(stores), Column(rs("DISCOUNT"), ui::CellKind::Money)});
    // The kind comes from the document only.
    detEditor_->setAllowed([](int, const QString &field) { return field != QLatin1String("OEDT"); });
    // Esc puts back the row being changed as it is stored.
    payEditor_->setEscape(ledgers::EscapeBy(payGrid_, rules_->Payments(), [this] { run([this] { rules_->CancelPayment(); }); }));
    detEditor_->setEscape(ledgers::EscapeBy(detGrid_, rules_->Allocations(), [this] { run([this] { rules_->CancelAllocation(); }); }));
    for (ui::LineGridEditor *editor : {payEditor_, detEditor_})
        connect(editor, &ui::LineGridEditor::cellStored, this, [this] {
            refreshTotals();
            updateCommands();
        });
}

void TfrmPaymentBatch::updatePick()
{
    if (btnPick_)
        btnPick_->setEnabled(
            ledgers::BatchPickOn(focusWidget(), rules_->Header(), {payEditor_, detEditor_}, rules_->Payments().isEmpty()));
}

void TfrmPaymentBatch::pick()
{
    run([this] {
        ledgers::RunBatchPick(focusWidget(), rules_->Header(), {payEditor_, detEditor_}, rules_->Payments().isEmpty(),
                     [this](const QString &id) { rules_->SetCustomer(id); });
    });
}

std::optional<QString> TfrmPaymentBatch::pickDate()
{
    const auto date = ui::prompter().pickDate(res(3002), rules_->Payments()[rs("DATE")].asDate());
    if (!date)
        return std::nullopt;
    return date->toString(db::shortDateFormat());
}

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

void TfrmPaymentBatch::add()
{
    run([this] {
        const QWidget *focus = focusWidget();
        if ((focus == detGrid_ || focus == detGrid_->viewport()) && !rules_->Payments().isEmpty()) {
            rules_->AddAllocation();
            detGrid_->setFocus();
            return;
        }
        rules_->AddPayment();
        payGrid_->setFocus();
        toColumn(payGrid_, rs("ID"));
    });
}

void TfrmPaymentBatch::remove()
{
    run([this] {
        if (rules_->Allocations().state() != db::DataSetState::Browse) {
            rules_->CancelAllocation();
            return;
        }
        if (rules_->Payments().state() != db::DataSetState::Browse) {
            rules_->CancelPayment();
            return;
        }
        const QWidget *focus = focusWidget();
        if (focus == detGrid_ || focus == detGrid_->viewport())
            rules_->DeleteAllocation();
        else
            rules_->DeletePayment();
    });
}

void TfrmPaymentBatch::findCustomerByDocument()
{
    run([this] {
        QString id;
        if (FindCustomerByDocument(id))
            rules_->SetCustomer(id);
    });
}

void TfrmPaymentBatch::showDetails()
{
    const QString id = rules_->Payments()[rs("ID")].asString();
    if (accountDetailCall())
        run([&] { accountDetailCall()(id); });
}

void TfrmPaymentBatch::FindPayment(bool again)
{
    run([this, again] {
        const auto by = TPaymentBatchRules::FindBy(cmbFindBy_->currentIndex());
        const bool found = rules_->Find(by, edtFind_->text(), again);
        btnFindAgain_->setEnabled(found);
        if (!found)
            ui::showMessage(ui::MessageKind::Info, 6077, res(6077));
    });
}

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
            text = *typed;
            if (text.trimmed().isEmpty())
                continue;
            const auto amount = db::typedMoney(text.trimmed());
            try {
                if (!amount)
                    throw EZarnException(6087);
                rules_->ChangeAmount(*amount);
                return;
            } catch (const EZarnException &e) {
                if (e.number() != 6087 && e.number() != 6238 && e.number() != 6268)
                    throw;
                ui::showError(e);
            }
        }
    });
}

void TfrmPaymentBatch::MoveToAnotherBatch()
{
    run([this] {
        if (rules_->Payments().isEmpty())
            return;
        if (!ui::confirm(10053, res(10053)))
            return;
        const ui::Button where =
            ui::prompter().message(ui::MessageKind::Confirm, 10054, res(10054),
                                   ui::Button::Yes | ui::Button::No | ui::Button::Cancel,
                                   {{ui::Button::Yes, res(2048)}, {ui::Button::No, rs("Existing")}});
        QString target;
        if (where == ui::Button::Yes) {
            target = rules_->NewBatchForMove();
        } else if (where == ui::Button::No) {
            DocPickSetup setup;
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
    run([this] {
        if (ui::showMessage(ui::MessageKind::Confirm, 5183, LoadZarnResString(5183, {282}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {282}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        rules_->KillBatch();
        canClose_ = true;
        accept();
    });
}

void TfrmPaymentBatch::Ok()
{
    run([this] {
        rules_->Payments().checkBrowseMode();
        rules_->Allocations().checkBrowseMode();
        rules_->CheckCanLeavePayment();
        if (!rules_->ConfirmTotals())
            return;
        // The relinking says what it does while it runs, and the box goes in every case.
        QLabel wait(res(5099), this, Qt::Tool | Qt::FramelessWindowHint);
        wait.setObjectName(rs("lblPleaseWait"));
        wait.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        rules_->Relink();
        canClose_ = true;
        accept();
    });
}

bool TfrmPaymentBatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        !ledgers::HeaderPickField(qobject_cast<QWidget *>(watched), rules_->Header()).isEmpty()) {
        static_cast<QWidget *>(watched)->setFocus();
        pick();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == payGrid_ && paymentsKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TfrmPaymentBatch::paymentsKey(QKeyEvent *e)
{
    const db::Field *field = payGrid_->dataSetModel()->fieldAt(payGrid_->currentIndex().column());
    if (e->key() == Qt::Key_Insert) {
        run([this] { rules_->AddPayment(true); });
        return true;
    }
    // Enter, Esc and the like are the editor's in every column.
    if (!field || e->text().isEmpty() || !e->text().at(0).isPrint())
        return false;
    if (field->name() == QLatin1String("PayMethod")) {
        run([this, e] {
            if (rules_->MethodKey(e->text().at(0)) && rules_->NeedsMethodDetails())
                ShowPaymentMethodDetails(rules_->Payments());
        });
        return true;
    }
    if (field->name() == QLatin1String("HOLD")) {
        if (e->key() == Qt::Key_Space)
            run([this] { rules_->ToggleHold(); });
        return true;
    }
    return false;
}

ui::DBGrid *TfrmPaymentBatch::focusedGrid() const
{
    const QWidget *focus = focusWidget();
    return focus && (focus == detGrid_ || detGrid_->isAncestorOf(focus)) ? detGrid_ : payGrid_;
}

void TfrmPaymentBatch::toColumn(ui::DBGrid *grid, const QString &field)
{
    ledgers::ToGridColumn(grid, field);
}

ui::LineGridEditor *TfrmPaymentBatch::editorOf(ui::DBGrid *grid) const
{
    return grid == detGrid_ ? detEditor_ : payEditor_;
}

void TfrmPaymentBatch::paymentEntered()
{
    rules_->PostPayment();
    if (rules_->Remaining() != db::Money() && rules_->AddAllocation()) {
        detGrid_->setFocus();
        toColumn(detGrid_, rs("INVNO"));
    }
}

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
