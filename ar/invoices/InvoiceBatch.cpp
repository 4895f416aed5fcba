#include "InvoiceText.h"
#include "zarn/ar/InvoiceBatch.h"

#include "zarn/ledgers/BatchHeader.h"
#include "zarn/ledgers/BatchFind.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/SaveBtch.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ledgers/BatchGrid.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace zarn::ar {

namespace {

using invtext::res;
using invtext::rs;
using ledgers::EntryGrid;
using ledgers::TGridColumn;
using ledgers::ToGridColumn;
using ledgers::TypeIntoGrid;

std::function<void(const QString &)> &accountDetailCall()
{
    static std::function<void(const QString &)> call;
    return call;
}

} // namespace

// ---- Tax Defaults -----------------------------------------------------------------------

TfrmTaxDefaults::TfrmTaxDefaults(bool withholding, QWidget *parent) : QDialog(parent)
{
    setObjectName(rs("frmTaxDefaults"));
    setWindowTitle(rs("Tax Defaults"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *group = new QGroupBox(rs("Select Tax to Use"));
    group->setObjectName(withholding ? rs("gbWith") : rs("gbStandard"));
    auto *gl = new QVBoxLayout(group);
    struct TAnswer {
        const char *name;
        int caption;
        ui::Button result;
    };
    const QList<TAnswer> answers =
        withholding ? QList<TAnswer>{{"bbnGST", 2055, ui::Button::Yes},
                                     {"bbnWithHolding", 2056, ui::Button::No},
                                     {"bbnNone", 2057, ui::Button::Cancel}}
                    : QList<TAnswer>{{"bbnGST2", 2055, ui::Button::Yes}, {"bbnNone2", 2057, ui::Button::Cancel}};
    for (const TAnswer &a : answers) {
        auto *b = new QPushButton(res(a.caption));
        b->setObjectName(QLatin1String(a.name));
        b->setFixedSize(161, 25);
        const int result = int(a.result);
        // No tax is the default: Enter chooses it.
        const bool isDefault = a.result == ui::Button::Cancel;
        b->setDefault(isDefault);
        b->setAutoDefault(isDefault);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        gl->addWidget(b);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    lay->addWidget(group);
    CenterFormOnScreen(this);
}

int TaxDefaultsDialog(bool withholding)
{
    TfrmTaxDefaults dialog(withholding, ui::dialogOwner());
    const int result = ui::prompter().runModal(dialog);
    // Escape, or a script that closes it, answers as no tax.
    return result == int(ui::Button::Yes) || result == int(ui::Button::No) ? result : int(ui::Button::Cancel);
}

// ---- the batch window ---------------------------------------------------------------------

void SetInvoiceAccountDetailCall(std::function<void(const QString &)> call)
{
    accountDetailCall() = std::move(call);
}

TfrmInvoiceBatch::TfrmInvoiceBatch(TdmSys &sys, const QString &batch, QWidget *parent)
    : ledgers::TBatchEntryWindow(parent), rules_(std::make_unique<TInvoiceBatchRules>(sys))
{
    setObjectName(rs("frmInvoiceBatch"));
    priceFormat_ = sys.GetPriceDisplayFormat();
    rules_->SetUserName(CurrentModuleUser().userName);
    rules_->Open(batch);
    build();
    setWindowTitle(rs("Enter / Edit Invoice Batch : ") + rules_->Batch().trimmed());
    // The commands follow the totals too: a row is at rest before its totals are.
    connect(rules_.get(), &TInvoiceBatchRules::totalsChanged, this, [this] {
        refreshTotals();
        updateCommands();
    });
    connect(&rules_->Invoices(), &db::DataSet::stateChanged, this, &TfrmInvoiceBatch::updateCommands);
    connect(&rules_->Invoices(), &db::DataSet::scrolled, this, &TfrmInvoiceBatch::refreshTotals);
    connect(&rules_->Lines(), &db::DataSet::stateChanged, this, &TfrmInvoiceBatch::updateCommands);
    connect(&rules_->Lines(), &db::DataSet::dataChanged, this, &TfrmInvoiceBatch::refreshTotals);
    connect(&rules_->Lines(), &db::DataSet::scrolled, this, &TfrmInvoiceBatch::refreshTotals);
    refreshTotals();
    CenterFormOnScreen(this);
}

TfrmInvoiceBatch::~TfrmInvoiceBatch()
{
    try {
        rules_->Close();
    } catch (const std::exception &) {
        // what is stored stays; the header's lock goes with the session
    }
}

void TfrmInvoiceBatch::build()
{
    auto *top = new QGridLayout(this);
    auto *header = new QGroupBox(rs("Batch Information"));
    auto *form = new QFormLayout(header);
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
    top->addWidget(header, 0, 0);

    auto *messages = new QGroupBox(rs("Messages"));
    auto *ml = new QVBoxLayout(messages);
    for (QLabel **l : {&lblDateCheck_, &lblInvDateCheck_, &lblPerCheck_}) {
        *l = new QLabel;
        (*l)->setStyleSheet(rs("color: #b00000"));
        ml->addWidget(*l);
    }
    top->addWidget(messages, 0, 1);

    auto *totals = new QGroupBox(rs("Totals"));
    auto *tl = new QFormLayout(totals);
    lblInvoices_ = new QLabel;
    lblAvailable_ = new QLabel;
    lblRemaining_ = new QLabel;
    lblInvoices_->setObjectName(rs("lblTotalInvoices"));
    lblAvailable_->setObjectName(rs("lblInvoiceTotal"));
    lblRemaining_->setObjectName(rs("lbRemaining"));
    tl->addRow(rs("Invoices :"), lblInvoices_);
    tl->addRow(rs("Available :"), lblAvailable_);
    tl->addRow(rs("Remaining :"), lblRemaining_);
    top->addWidget(totals, 0, 2);

    auto *info = new QGroupBox(rs("Info"));
    auto *il = new QFormLayout(info);
    lblCustomer_ = new QLabel;
    lblCustomer_->setObjectName(rs("lblCustomer"));
    lblAccount_ = new QLabel;
    lblAccount_->setObjectName(rs("lblAccount"));
    il->addRow(rs("Customer :"), lblCustomer_);
    il->addRow(rs("Account :"), lblAccount_);
    top->addWidget(info, 1, 0, 1, 3);

    // Invoices with the arrows that move the current one.
    auto *invBox = new QGroupBox(rs("Invoices"));
    auto *invLay = new QHBoxLayout(invBox);
    db::Query &inv = rules_->Invoices();
    const bool multi = rules_->MultiAcct();
    QList<ledgers::TGridColumn> columns{{rs("ID"), 3026, 46},
                           {rs("INVNO"), 3036, 55},
                           {rs("DATE"), 3002, 60},
                           {rs("DESC"), 3007, multi ? 194 : 235},
                           {rs("AMT"), 3003, 65}};
    if (multi)
        columns.insert(3, {rs("ENTITY"), 3006, 40});
    inv[rs("AMT")].displayFormat = priceFormat_;
    // Given as text widths, the columns keep them when a typed invoice has
    // the grid read its rows again.
    invGrid_ = ledgers::EntryGrid(inv, rs("dbgBatch"), rs("Invoices"), columns, ledgers::GridWidth::Text);
    invGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *change = new QAction(rs("Change Amount"), this);
    change->setObjectName(rs("mniChangeAmount"));
    connect(change, &QAction::triggered, this, &TfrmInvoiceBatch::ChangeAmount);
    invGrid_->addAction(change);
    invLay->addWidget(invGrid_, 1);
    auto *arrowsBox = new QVBoxLayout;
    const struct {
        const char *name, *caption;
        TInvoiceBatchRules::Move move;
    } arrows[] = {{"sbFirst", "First", TInvoiceBatchRules::Move::First},
                  {"sbPrior", "Up", TInvoiceBatchRules::Move::Prior},
                  {"sbNext", "Down", TInvoiceBatchRules::Move::Next},
                  {"sbLast", "Last", TInvoiceBatchRules::Move::Last}};
    for (const auto &a : arrows) {
        auto *b = new QPushButton(QLatin1String(a.caption));
        b->setObjectName(QLatin1String(a.name));
        b->setAutoDefault(false);
        const auto mv = a.move;
        connect(b, &QPushButton::clicked, this, [this, mv] { run([this, mv] { rules_->Reorder(mv); }); });
        arrows_ << b;
        arrowsBox->addWidget(b);
    }
    arrowsBox->addStretch();
    invLay->addLayout(arrowsBox);
    top->addWidget(invBox, 2, 0, 1, 3);

    auto *lineBox = new QGroupBox(rs("Details"));
    auto *lineLay = new QVBoxLayout(lineBox);
    db::Query &l = rules_->Lines();
    l[rs("AMOUNT")].displayFormat = priceFormat_;
    lineGrid_ = ledgers::EntryGrid(l, rs("dbgDetail"), rs("Details"),
                           {{rs("ACCT"), 3050, 70}, {rs("DESC"), 3007, 235}, {rs("AMOUNT"), 3003, 65},
                            {rs("TAXCODE"), 3125, 25}},
                           ledgers::GridWidth::Text); // the narrow tax code still shows its title whole
    lineLay->addWidget(lineGrid_);
    attachEditors();
    // After the editors: the window's own keys come first.
    invGrid_->installEventFilter(this);
    lineGrid_->installEventFilter(this);
    top->addWidget(lineBox, 3, 0, 1, 2);

    auto *find = new QGroupBox(res(5033));
    find->setObjectName(rs("gbFind"));
    auto *fl = new QGridLayout(find);
    edtFind_ = new QLineEdit;
    edtFind_->setObjectName(rs("edtFind"));
    edtFind_->setAccessibleName(res(5033));
    cmbFindBy_ = new QComboBox;
    cmbFindBy_->setObjectName(rs("rgFindby"));
    cmbFindBy_->setAccessibleName(res(5034));
    cmbFindBy_->addItems({res(3026), res(3027), res(3036), res(3002), res(3007), res(3003)});
    cmbFindBy_->setCurrentIndex(2);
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
    connect(edtFind_, &QLineEdit::returnPressed, this, [this] { FindInvoice(false); });
    connect(btnFind_, &QPushButton::clicked, this, [this] { FindInvoice(false); });
    connect(btnFindAgain_, &QPushButton::clicked, this, [this] { FindInvoice(true); });
    btnFindAgain_->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    const QList<QPushButton *> made = ledgers::BatchButtons(
        {{&btnPick_, "btnPick", 2002}, {&btnAdd_, "btnAdd", 2006}, {&btnDelete_, "btnDelete", 2004},
         {nullptr, "btnHelp", 2003}, {&btnSave_, "bbnSave", 2058}, {&btnRecall_, "bbnLoad", 2059},
         {&btnOk_, "btnOK", 2000}, {&btnKill_, "btnKill", 2060}, {&btnDetails_, "bbnDetails", 2129}});
    for (QPushButton *b : made)
        buttons->addWidget(b);
    top->addLayout(buttons, 4, 0, 1, 3);
    // The control it picks for keeps the focus.
    btnPick_->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, &TfrmInvoiceBatch::updatePick);
    for (ui::DBGrid *grid : {invGrid_, lineGrid_})
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmInvoiceBatch::updatePick);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmInvoiceBatch::Ok);
    connect(btnKill_, &QPushButton::clicked, this, &TfrmInvoiceBatch::KillBatch);
    connect(btnPick_, &QPushButton::clicked, this, &TfrmInvoiceBatch::pick);
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmInvoiceBatch::add);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmInvoiceBatch::remove);
    connect(btnSave_, &QPushButton::clicked, this, &TfrmInvoiceBatch::SaveBatch);
    connect(btnRecall_, &QPushButton::clicked, this, &TfrmInvoiceBatch::RecallBatch);
    connect(btnDetails_, &QPushButton::clicked, this, [this] {
        const QString id = rules_->Invoices()[rs("ID")].asString();
        if (accountDetailCall())
            run([&] { accountDetailCall()(id); });
    });
    updateCommands();
    updatePick();
}

void TfrmInvoiceBatch::run(const std::function<void()> &work)
{
    ui::runGuarded(work);
    refreshTotals();
    updateCommands();
}

void TfrmInvoiceBatch::refreshTotals()
{
    if (!lblInvoices_)
        return;
    const auto money = [this](db::Money m) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(m.rounded(2)), priceFormat_);
    };
    lblInvoices_->setText(money(rules_->InvoicesTotal()));
    db::Query &inv = rules_->Invoices();
    const bool any = inv.isActive() && !(inv.isEmpty() && inv.state() == db::DataSetState::Browse);
    lblAvailable_->setText(any ? money(inv[rs("AMT")].asMoney()) : QString());
    lblRemaining_->setText(any ? money(rules_->Remaining()) : QString());
    lblCustomer_->setText(any ? inv[rs("Cust_DSP")].asString() : QString());
    db::Query &l = rules_->Lines();
    const bool anyLine = l.isActive() && !(l.isEmpty() && l.state() == db::DataSetState::Browse);
    lblAccount_->setText(anyLine ? l[rs("AcctDesc")].asString() : QString());
    db::Table &h = rules_->Header();
    if (h.isActive()) {
        lblDateCheck_->setText(h[rs("DateCheck")].asString());
        lblPerCheck_->setText(h[rs("PerCheck")].asString());
    }
    lblInvDateCheck_->setText(any ? inv[rs("DateCheck")].asString() : QString());
}

void TfrmInvoiceBatch::updateCommands()
{
    if (!btnOk_ || !rules_->Invoices().isActive())
        return;
    db::Query &inv = rules_->Invoices();
    db::Query &l = rules_->Lines();
    const bool invBrowse = inv.state() == db::DataSetState::Browse;
    const bool lineBrowse = l.state() == db::DataSetState::Browse;
    const bool balanced = invBrowse && lineBrowse && rules_->LinesBalanced() && (inv.isEmpty() || rules_->InvoiceHasLines());
    for (QPushButton *b : {btnOk_, btnKill_, btnSave_, btnRecall_})
        b->setEnabled(balanced || (invBrowse && lineBrowse && inv.isEmpty()));
    btnAdd_->setEnabled(invBrowse && lineBrowse);
    invGrid_->setEnabled(lineBrowse && (balanced || !invBrowse || inv.isEmpty()));
    lineGrid_->setEnabled(invBrowse && !inv.isEmpty());
    lineGrid_->setStyleSheet(lineGrid_->isEnabled() ? QString() : rs("color: grey"));
    btnDelete_->setText(res(invBrowse && lineBrowse ? 2004 : 2005));
    btnDetails_->setEnabled(!inv.isEmpty() && !inv[rs("ID")].asString().trimmed().isEmpty());
    for (QPushButton *b : std::as_const(arrows_))
        b->setEnabled(balanced && !inv.isEmpty());
    btnFind_->setEnabled(balanced && !edtFind_->text().trimmed().isEmpty());
    if (QAction *act = findChild<QAction *>(rs("mniChangeAmount")))
        act->setEnabled(invBrowse && lineBrowse && rules_->InvoiceHasLines());
}

ui::DBGrid *TfrmInvoiceBatch::focusedGrid() const
{
    const QWidget *focus = focusWidget();
    return focus && (focus == lineGrid_ || lineGrid_->isAncestorOf(focus)) ? lineGrid_ : invGrid_;
}

ui::LineGridEditor *TfrmInvoiceBatch::editorOf(ui::DBGrid *grid) const
{
    return grid == lineGrid_ ? lineEditor_ : invEditor_;
}

void TfrmInvoiceBatch::toColumn(ui::DBGrid *grid, const QString &field)
{
    ledgers::ToGridColumn(grid, field);
}

void TfrmInvoiceBatch::EnterLines()
{
    // Asked once: the focus may come back to the lines while it is open.
    if (askingTax_)
        return;
    askingTax_ = true;
    const auto asked = qScopeGuard([this] { askingTax_ = false; });
    run([this] {
        if (!rules_->TaxSplitPending())
            return;
        const int answer = TaxDefaultsDialog(false);
        rules_->ApplyTaxDefaults(answer == int(ui::Button::Yes)      ? TInvoiceBatchRules::TaxAnswer::TaxDefaults
                                 : answer == int(ui::Button::Cancel) ? TInvoiceBatchRules::TaxAnswer::NoTax
                                                                     : TInvoiceBatchRules::TaxAnswer::Other);
        lineGrid_->setFocus();
        toColumn(lineGrid_, rs("ACCT"));
    });
}

void TfrmInvoiceBatch::attachEditors()
{
    using Column = ui::LineGridColumn;
    // Pick runs by the button or a double-click, on the columns that have one.
    constexpr unsigned picks = ui::PickByButton | ui::PickByDoubleClick;
    QList<Column> invoice{
        Column(rs("ID")).picked([this](int, const QString &current) { return ledgers::PickBatchCustomer(rules_->Sys(), current); }, picks),
        Column(rs("INVNO")).picked([this](int, const QString &) { return pickInvoiceNumber(); }, picks),
        Column(rs("DATE")).picked([this](int, const QString &) { return pickDate(rs("DATE")); }, picks),
        Column(rs("DESC")), Column(rs("AMT"), ui::CellKind::Money)};
    if (rules_->MultiAcct())
        invoice.insert(3, Column(rs("ENTITY")).picked(
                              [this](int, const QString &) { return ledgers::PickBatchEntity(rules_->Sys().MainCon()); }, picks));
    invEditor_ = new ui::LineGridEditor(invGrid_, invoice);
    lineEditor_ = new ui::LineGridEditor(
        lineGrid_,
        {Column(rs("ACCT")).picked([this](int, const QString &current) { return pickAccount(current); }, picks),
         Column(rs("DESC")), Column(rs("AMOUNT"), ui::CellKind::Money),
         Column(rs("TAXCODE")).picked([this](int, const QString &) { return pickTaxCode(); }, picks)});
    // Enter on the amount stores the invoice, on the tax code the line, and goes on.
    invEditor_->setLineEnd([this](int) {
        run([this] { invoiceEntered(); });
        return true;
    });
    lineEditor_->setLineEnd([this](int) {
        run([this] { lineEntered(); });
        return true;
    });
    // Esc puts back the row being changed as it is stored.
    invEditor_->setEscape(ledgers::EscapeBy(invGrid_, rules_->Invoices(), [this] { run([this] { rules_->CancelInvoice(); }); }));
    lineEditor_->setEscape(ledgers::EscapeBy(lineGrid_, rules_->Lines(), [this] { run([this] { rules_->CancelLine(); }); }));
    for (ui::LineGridEditor *editor : {invEditor_, lineEditor_})
        connect(editor, &ui::LineGridEditor::cellStored, this, [this] {
            refreshTotals();
            updateCommands();
        });
}

void TfrmInvoiceBatch::updatePick()
{
    if (btnPick_)
        btnPick_->setEnabled(
            ledgers::BatchPickOn(focusWidget(), rules_->Header(), {invEditor_, lineEditor_}, rules_->Invoices().isEmpty()));
}

void TfrmInvoiceBatch::pick()
{
    run([this] {
        ledgers::RunBatchPick(focusWidget(), rules_->Header(), {invEditor_, lineEditor_}, rules_->Invoices().isEmpty(),
                     [this](const QString &id) { rules_->SetCustomer(id); });
    });
}

std::optional<QString> TfrmInvoiceBatch::pickInvoiceNumber()
{
    // The customer's posted order-entry invoices and credits; the customer is bound.
    db::Query &inv = rules_->Invoices();
    if (inv[rs("ID")].asString().trimmed().isEmpty())
        return std::nullopt;
    DocPickSetup setup;
    setup.sql = rs("SELECT O.NUMBER, O.TYPE, O.\"DATE\", O.JOBNO, J.\"DESC\", O.SUBTOTAL + O.FEDTAX TOTAL "
                   "FROM OE O INNER JOIN JOBS J ON O.JOBNO = J.JOBNO WHERE O.POSTED = TRUE "
                   "AND O.TYPE IN ('I','C') AND TRIM(O.ID) = :Customer");
    setup.params = {{rs("Customer"), inv[rs("ID")].asString().trimmed()}};
    setup.title = res(7);
    setup.keyFields = rs("NUMBER");
    setup.columnTitles = ResStrings({3021, 3147, 3002, 3000, 3001, 3023});
    setup.findFields = {rs("O.NUMBER"), rs("O.\"DATE\""), rs("O.JOBNO"), rs("J.\"DESC\"")};
    setup.findCaptions = ResStrings({3021, 3002, 3000, 3001});
    setup.radioCaptions = setup.findCaptions;
    QVariant picked;
    if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
        return std::nullopt;
    return picked.toString();
}

std::optional<QString> TfrmInvoiceBatch::pickDate(const QString &field)
{
    const auto date = ui::prompter().pickDate(res(3002), rules_->Invoices()[field].asDate());
    if (!date)
        return std::nullopt;
    return date->toString(db::shortDateFormat());
}

std::optional<QString> TfrmInvoiceBatch::pickAccount(const QString &current)
{
    QString acct;
    acctpick::PickPostingAcct(current, rules_->Invoices()[rs("ENTITY")].asString(), acct);
    if (acct.isEmpty() || acct == current)
        return std::nullopt;
    return acct;
}

std::optional<QString> TfrmInvoiceBatch::pickTaxCode()
{
    DocPickSetup setup;
    setup.sql = rs("SELECT G.ID, G.TAXDESC, G.RATE FROM GSTRATES G WHERE 0=0");
    setup.title = rs("Tax Rate");
    setup.keyFields = rs("ID");
    setup.columnTitles = ResStrings({3127, 3128, 3129});
    QVariant picked;
    if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
        return std::nullopt;
    return picked.toString();
}

void TfrmInvoiceBatch::add()
{
    run([this] {
        if (focusedGrid() == lineGrid_ && !rules_->Invoices().isEmpty()) {
            rules_->AddLine();
            lineGrid_->setFocus();
            toColumn(lineGrid_, rs("ACCT"));
            return;
        }
        rules_->AddInvoice();
        invGrid_->setFocus();
        toColumn(invGrid_, rs("ID"));
    });
}

void TfrmInvoiceBatch::remove()
{
    run([this] {
        if (rules_->Lines().state() != db::DataSetState::Browse) {
            rules_->CancelLine();
            return;
        }
        if (rules_->Invoices().state() != db::DataSetState::Browse) {
            rules_->CancelInvoice();
            return;
        }
        if (focusedGrid() == lineGrid_)
            rules_->DeleteLine();
        else
            rules_->DeleteInvoice();
    });
}

void TfrmInvoiceBatch::FindInvoice(bool again)
{
    run([this, again] {
        const bool found = rules_->Find(TInvoiceBatchRules::FindBy(cmbFindBy_->currentIndex()), edtFind_->text(), again);
        btnFindAgain_->setEnabled(found);
        if (!found)
            ui::showMessage(ui::MessageKind::Info, 6077, res(6077));
    });
}

void TfrmInvoiceBatch::ChangeAmount()
{
    run([this] {
        if (!rules_->InvoiceHasLines())
            return;
        db::Query &inv = rules_->Invoices();
        QString text = db::formatValue(db::FieldType::Money, QVariant::fromValue(inv[rs("AMT")].asMoney()), rs("0.00"));
        for (;;) {
            const auto typed = ui::prompter().inputText(5359, LoadZarnResString(5359, {6}), res(6), text);
            if (!typed)
                return;
            text = *typed;
            const auto amount = db::typedMoney(text.trimmed());
            if (!amount) {
                ui::showMessage(ui::MessageKind::Error, 6087, res(6087));
                continue;
            }
            if (amount->rounded(2).isZero()) {
                ui::showMessage(ui::MessageKind::Error, 6238, LoadZarnResString(6238, {7}));
                continue;
            }
            if (rules_->ChangeAmount(*amount)) {
                lineGrid_->setFocus();
                toColumn(lineGrid_, rs("AMOUNT"));
            }
            return;
        }
    });
}

void TfrmInvoiceBatch::SaveBatch()
{
    run([this] {
        if (rules_->Invoices().isEmpty()) {
            ui::showMessage(ui::MessageKind::Info, 6239, LoadZarnResString(6239, {246}));
            return;
        }
        const ui::Button answer = ui::showMessage(ui::MessageKind::Confirm, 5189, res(5189),
                                                  ui::Button::Yes | ui::Button::No | ui::Button::Cancel);
        if (answer == ui::Button::Yes) {
            QString description = rules_->Header()[rs("DESC")].asString();
            ledgers::RecurringBatchReminder reminder;
            if (ledgers::SaveRecurringBatchDialog(rs("AR"), description, 13, reminder) != QDialog::Accepted)
                return;
            rules_->SaveAsNew({description, reminder.useReminder, reminder.who, reminder.word, reminder.before});
        } else if (answer == ui::Button::No) {
            DocPickSetup setup;
            setup.sql = rs("SELECT R.BATCH, R.\"DESC\" FROM RBTCHHD R WHERE UPPER(R.BATCH) LIKE 'AR%'");
            setup.title = rs("Accounts Receivable Batch to Replace.");
            setup.keyFields = rs("BATCH");
            setup.columnTitles = ResStrings({3079, 3007});
            QVariant picked;
            if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
                return;
            rules_->ReplaceSaved(picked.toString());
        }
    });
}

void TfrmInvoiceBatch::RecallBatch()
{
    run([this] {
        DocPickSetup setup;
        setup.sql = rs("SELECT R.BATCH, R.\"DESC\" FROM RBTCHHD R WHERE UPPER(R.BATCH) LIKE 'AR%'");
        setup.title = rs("Accounts Receiable Batch to Load.");
        setup.keyFields = rs("BATCH");
        setup.columnTitles = ResStrings({3079, 3007});
        QVariant picked;
        if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
            return;
        rules_->RecallSaved(picked.toString());
    });
}

void TfrmInvoiceBatch::KillBatch()
{
    run([this] {
        if (ui::showMessage(ui::MessageKind::Confirm, 5183, LoadZarnResString(5183, {246}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {246}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        rules_->KillBatch();
        canClose_ = true;
        accept();
    });
}

void TfrmInvoiceBatch::Ok()
{
    run([this] {
        rules_->Lines().checkBrowseMode();
        rules_->Invoices().checkBrowseMode();
        rules_->CheckCanLeaveInvoice();
        if (!rules_->ConfirmTotals())
            return;
        canClose_ = true;
        accept();
    });
}

bool TfrmInvoiceBatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineGrid_ && event->type() == QEvent::FocusIn && rules_->TaxSplitPending()) {
        QMetaObject::invokeMethod(this, &TfrmInvoiceBatch::EnterLines, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::MouseButtonDblClick &&
        !ledgers::HeaderPickField(qobject_cast<QWidget *>(watched), rules_->Header()).isEmpty()) {
        static_cast<QWidget *>(watched)->setFocus();
        pick();
        return true;
    }
    if (watched == invGrid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        run([this] { rules_->AddInvoice(true); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmInvoiceBatch::invoiceEntered()
{
    rules_->PostInvoice();
    lineGrid_->setFocus();
    toColumn(lineGrid_, rs("ACCT"));
    // A new invoice's lines begin with the tax question.
    if (rules_->TaxSplitPending())
        QMetaObject::invokeMethod(this, &TfrmInvoiceBatch::EnterLines, Qt::QueuedConnection);
}

void TfrmInvoiceBatch::lineEntered()
{
    rules_->PostLine();
    if (rules_->Remaining() != db::Money() && rules_->AddLine()) {
        toColumn(lineGrid_, rs("ACCT"));
        return;
    }
    rules_->AddInvoice();
    invGrid_->setFocus();
    toColumn(invGrid_, rs("ID"));
}

void TfrmInvoiceBatch::enterText(const QString &text)
{
    ui::DBGrid *grid = focusedGrid();
    if (!ledgers::TypeIntoGrid(grid, text))
        return;
    editorOf(grid)->moveNext();
    refreshTotals();
    updateCommands();
}

void ShowInvoiceBatch(const QString &batch)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        TfrmInvoiceBatch form(*sys, batch, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

void EditARInvoiceBatch()
{
    const QString batch = ledgers::SelectBatchOrNew(rs("AR"), true, 0);
    if (batch.isEmpty())
        return;
    ShowInvoiceBatch(batch);
}

} // namespace zarn::ar
