/*
 * Runs the window in which a batch of receivables invoices and their lines is entered, saved,
 * recalled or discarded, and the small dialog that asks which tax an invoice's lines take. Grids,
 * buttons and keys call the batch rules, whose header, invoices and lines are the shared state;
 * signals from them bring the totals and the buttons up to date. Entry runs across an invoice,
 * stores it, asks the tax question if a split is pending, then takes lines until nothing remains
 * and a new invoice begins. The batch must be open before the controls are built on its datasets.
 */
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

// A function-local static is created on first use, so the call can be set from start-up code
// whatever the order in which globals are initialised. It is empty until set.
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
    // With these hints the frame has a title but no close button, so the user answers by a button
    // or by Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto *group = new QGroupBox(rs("Select Tax to Use"));
    // The box and its buttons have different object names in the two variants, so code that looks
    // them up by name must know which one is open.
    group->setObjectName(withholding ? rs("gbWith") : rs("gbStandard"));
    auto *gl = new QVBoxLayout(group);
    struct TAnswer {
        const char *name;
        int caption;
        ui::Button result;
    };
    // Each answer carries the dialog result it closes with. The No result belongs to withholding
    // tax, so the standard variant has no button that gives it.
    const QList<TAnswer> answers =
        withholding ? QList<TAnswer>{{"bbnGST", 2055, ui::Button::Yes},
                                     {"bbnWithHolding", 2056, ui::Button::No},
                                     {"bbnNone", 2057, ui::Button::Cancel}}
                    : QList<TAnswer>{{"bbnGST2", 2055, ui::Button::Yes}, {"bbnNone2", 2057, ui::Button::Cancel}};
    for (const TAnswer &a : answers) {
        auto *b = new QPushButton(res(a.caption));
        b->setObjectName(QLatin1String(a.name));
        b->setFixedSize(161, 25);
        // Copied to a local because the click handler outlives the loop and the answer list.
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

// Returns Yes, No or Cancel as an int and nothing else, so callers need no case for a plain
// rejection.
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
    // Replaces the call set before. With an empty function the window's details button does
    // nothing.
    accountDetailCall() = std::move(call);
}

// The order matters: the user name is set before the batch is opened, and the batch is opened
// before build, which reads MultiAcct and places the datasets in grids. The signals are connected
// after build, so the totals need one explicit refresh at the end.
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
    // Another current invoice has its own amount, remainder, customer and date check, so the
    // labels follow the cursor and not just changes of data.
    connect(&rules_->Invoices(), &db::DataSet::scrolled, this, &TfrmInvoiceBatch::refreshTotals);
    connect(&rules_->Lines(), &db::DataSet::stateChanged, this, &TfrmInvoiceBatch::updateCommands);
    connect(&rules_->Lines(), &db::DataSet::dataChanged, this, &TfrmInvoiceBatch::refreshTotals);
    connect(&rules_->Lines(), &db::DataSet::scrolled, this, &TfrmInvoiceBatch::refreshTotals);
    refreshTotals();
    CenterFormOnScreen(this);
}

TfrmInvoiceBatch::~TfrmInvoiceBatch()
{
    // Done while both the rules and the grids still exist: the rules are destroyed next, as a
    // member, and the child widgets last, by the QWidget base.
    rules_->closeQuietly();
}

// Builds the window from top to bottom: header and totals, invoices, lines beside the find box,
// then the buttons. The button and pick states are set last, when every control they touch exists.
void TfrmInvoiceBatch::build()
{
    auto *top = new QGridLayout(this);
    top->addWidget(ledgers::BatchHeaderBand(rules_->Header(), priceFormat_, this, true, rs("Desc")), 0, 0);
    top->addWidget(ledgers::BatchMessagesBand({&lblDateCheck_, &lblInvDateCheck_, &lblPerCheck_}), 0, 1);
    top->addWidget(ledgers::LabelBand(rs("Totals"), {{&lblInvoices_, "Invoices :", "lblTotalInvoices"},
                                                {&lblAvailable_, "Available :", "lblInvoiceTotal"},
                                                {&lblRemaining_, "Remaining :", "lbRemaining"}}),
                   0, 2);
    top->addWidget(ledgers::LabelBand(rs("Info"), {{&lblCustomer_, "Customer :", "lblCustomer"},
                                              {&lblAccount_, "Account :", "lblAccount"}}),
                   1, 0, 1, 3);

    // Invoices with the arrows that move the current one.
    db::Query &inv = rules_->Invoices();
    // With several entities the description gives up 41 of its 235 to make room for the ENTITY
    // column of 40, so the grid keeps about the same width.
    const bool multi = rules_->MultiAcct();
    QList<ledgers::TGridColumn> columns{{rs("ID"), 3026, 46},
                           {rs("INVNO"), 3036, 55},
                           {rs("DATE"), 3002, 60},
                           {rs("DESC"), 3007, multi ? 194 : 235},
                           {rs("AMT"), 3003, 65}};
    // Index 3 puts the entity between the date and the description; attachEditors inserts its
    // editor column at the same index.
    if (multi)
        columns.insert(3, {rs("ENTITY"), 3006, 40});
    inv[rs("AMT")].displayFormat = priceFormat_;
    // Given as text widths, the columns keep them when a typed invoice has
    // the grid read its rows again.
    invGrid_ = ledgers::EntryGrid(inv, rs("dbgBatch"), rs("Invoices"), columns, ledgers::GridWidth::Text);
    ledgers::GridCommand(invGrid_, this, rs("Change Amount"), rs("mniChangeAmount"), [this] { ChangeAmount(); });
    QVBoxLayout *arrows =
        ledgers::ArrowColumn(arrows_, [this](ledgers::ListMove m) { run([this, m] { rules_->Reorder(m); }); });
    top->addWidget(ledgers::GridWithArrows(rs("Invoices"), invGrid_, arrows), 2, 0, 1, 3);

    auto *lineBox = new QGroupBox(rs("Details"));
    auto *lineLay = new QVBoxLayout(lineBox);
    db::Query &l = rules_->Lines();
    l[rs("AMOUNT")].displayFormat = priceFormat_;
    lineGrid_ = ledgers::EntryGrid(l, rs("dbgDetail"), rs("Details"),
                           {{rs("ACCT"), 3050, 70}, {rs("DESC"), 3007, 235}, {rs("AMOUNT"), 3003, 65},
                            {rs("TAXCODE"), 3125, 25}},
                           ledgers::GridWidth::Text); // the narrow tax code still shows its title whole
    lineLay->addWidget(lineGrid_);
    // Needs both grids, so it comes after the second one is made.
    attachEditors();
    // After the editors: the window's own keys come first.
    invGrid_->installEventFilter(this);
    lineGrid_->installEventFilter(this);
    top->addWidget(lineBox, 3, 0, 1, 2);

    // The captions stand in the order of the find choices. FindInvoice casts the chosen index
    // straight to the rules' FindBy, so a change to this order needs the same change there.
    ledgers::TFindGroupOptions findOptions{"gbFind", "edtFind", "rgFindby",
                                {res(3026), res(3027), res(3036), res(3002), res(3007), res(3003)}, 2};
    // Another column keeps the text typed in the receivables' invoice find.
    findOptions.columnClears = false;
    find_ = ledgers::BatchFindGroup(this, findOptions, [this](bool again) { FindInvoice(again); },
                               [this] { updateCommands(); });
    top->addWidget(find_.box, 3, 2);

    top->addLayout(ledgers::BatchButtonRow({{&btnPick_, "btnPick", 2002}, {&btnAdd_, "btnAdd", 2006},
                                       {&btnDelete_, "btnDelete", 2004}, {nullptr, "btnHelp", 2003},
                                       {&btnSave_, "bbnSave", 2058}, {&btnRecall_, "bbnLoad", 2059},
                                       {&btnOk_, "btnOK", 2000}, {&btnKill_, "btnKill", 2060},
                                       {&btnDetails_, "bbnDetails", 2129}}),
                   4, 0, 1, 3);
    // Whether Pick applies depends on the focused widget, so every focus change in the application
    // is followed. The connection ends when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, &TfrmInvoiceBatch::updatePick);
    // Moving between cells of one grid does not change the focus, so the current cell is followed
    // as well.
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
        // Read at the click, so the account shown is that of the invoice current at that moment.
        const QString id = rules_->Invoices()[rs("ID")].asString();
        if (accountDetailCall())
            run([&] { accountDetailCall()(id); });
    });
    updateCommands();
    updatePick();
}

// Fills the labels from the current invoice and line and blanks those that have no row to show, so
// figures of an earlier row do not stay behind.
void TfrmInvoiceBatch::refreshTotals()
{
    if (!lblInvoices_)
        return;
    const auto money = [this](db::Money m) { return ledgers::BandMoney(m, priceFormat_); };
    lblInvoices_->setText(money(rules_->InvoicesTotal()));
    db::Query &inv = rules_->Invoices();
    // An empty dataset still counts when it is not in Browse: the first invoice being typed is not
    // stored yet, but its amount and customer are shown. Empty and in Browse means there is no row
    // at all.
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

// Derives the state of the controls afresh from the two datasets, so it can be called after any
// change and in any order. It does nothing until the buttons exist and the invoices are open.
void TfrmInvoiceBatch::updateCommands()
{
    if (!btnOk_ || !rules_->Invoices().isActive())
        return;
    db::Query &inv = rules_->Invoices();
    db::Query &l = rules_->Lines();
    const bool invBrowse = inv.state() == db::DataSetState::Browse;
    const bool lineBrowse = l.state() == db::DataSetState::Browse;
    // Balanced means that no row is being changed, the lines agree with the invoice, and the
    // invoice has lines. An empty batch is excused from the last condition.
    const bool balanced = invBrowse && lineBrowse && rules_->LinesBalanced() && (inv.isEmpty() || rules_->InvoiceHasLines());
    // An empty batch at rest enables these even if the rules do not report its lines as balanced,
    // so a new batch can be closed, discarded or recalled into.
    for (QPushButton *b : {btnOk_, btnKill_, btnSave_, btnRecall_})
        b->setEnabled(balanced || (invBrowse && lineBrowse && inv.isEmpty()));
    btnAdd_->setEnabled(invBrowse && lineBrowse);
    ledgers::EnableBatchGrids(invGrid_, lineGrid_, {invBrowse, lineBrowse, balanced, inv.isEmpty()}, true);
    // While a row is being changed the button has another caption, since remove also hands over
    // the calls that cancel a row.
    btnDelete_->setText(res(invBrowse && lineBrowse ? 2004 : 2005));
    btnDetails_->setEnabled(!inv.isEmpty() && !inv[rs("ID")].asString().trimmed().isEmpty());
    // An empty batch can count as balanced but has no invoice to move, hence the second condition.
    for (QPushButton *b : std::as_const(arrows_))
        b->setEnabled(balanced && !inv.isEmpty());
    find_.find->setEnabled(balanced && !find_.edit->text().trimmed().isEmpty());
    // Found by name because build keeps no pointer to the menu command.
    if (QAction *act = findChild<QAction *>(rs("mniChangeAmount")))
        act->setEnabled(invBrowse && lineBrowse && rules_->InvoiceHasLines());
}

// Uses the window's own focusWidget, which remembers the last focused child even while another
// window is active.
ui::DBGrid *TfrmInvoiceBatch::focusedGrid() const
{
    return ledgers::FocusedGrid(focusWidget(), invGrid_, lineGrid_);
}

// Whatever is not the line grid, null included, gets the invoice editor, so callers must check the
// grid first.
ui::LineGridEditor *TfrmInvoiceBatch::editorOf(ui::DBGrid *grid) const
{
    return grid == lineGrid_ ? lineEditor_ : invEditor_;
}

void TfrmInvoiceBatch::toColumn(ui::DBGrid *grid, const QString &field)
{
    ledgers::ToGridColumn(grid, field);
}

// Asks which tax the lines of a new invoice take and hands the answer to the rules. It is queued
// from eventFilter and from invoiceEntered, so it can arrive twice for one invoice; it returns if
// the question is open or no split is pending any more.
void TfrmInvoiceBatch::EnterLines()
{
    // Asked once: the focus may come back to the lines while it is open.
    if (askingTax_)
        return;
    askingTax_ = true;
    // Clears the flag on every way out, the early return and an exception included; otherwise the
    // question would never be asked again in this window.
    const auto asked = qScopeGuard([this] { askingTax_ = false; });
    run([this] {
        if (!rules_->TaxSplitPending())
            return;
        // Escape comes back as Cancel and so becomes NoTax, the same as the button for no tax.
        const int answer = TaxDefaultsDialog(false);
        rules_->ApplyTaxDefaults(answer == int(ui::Button::Yes)      ? TInvoiceBatchRules::TaxAnswer::TaxDefaults
                                 : answer == int(ui::Button::Cancel) ? TInvoiceBatchRules::TaxAnswer::NoTax
                                                                     : TInvoiceBatchRules::TaxAnswer::Other);
        lineGrid_->setFocus();
        toColumn(lineGrid_, rs("ACCT"));
    });
}

// Puts an editor on each grid and ties the end of a row and Escape to the rules. Picks return no
// value when nothing was chosen.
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
    // The same place as in the grid's column list in build, before the description.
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
    invEditor_->setLineEnd(runsOnEnter([this] { invoiceEntered(); }));
    lineEditor_->setLineEnd(runsOnEnter([this] { lineEntered(); }));
    // Esc puts back the row being changed as it is stored.
    invEditor_->setEscape(ledgers::EscapeBy(invGrid_, rules_->Invoices(), [this] { run([this] { rules_->CancelInvoice(); }); }));
    lineEditor_->setEscape(ledgers::EscapeBy(lineGrid_, rules_->Lines(), [this] { run([this] { rules_->CancelLine(); }); }));
    followStoredCells({invEditor_, lineEditor_});
}

void TfrmInvoiceBatch::updatePick()
{
    // Takes the same focus, header, editors and empty flag as RunBatchPick in pick; change the two
    // together, or the button's state and its action may disagree.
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

// Offers the documents of the invoice's customer, and gives no value at once if no customer has
// been entered, since the list would have nothing to match.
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
    // Trimmed here as in the statement, so an ID stored with leading blanks, such as "  1001",
    // still matches.
    setup.params = {{rs("Customer"), inv[rs("ID")].asString().trimmed()}};
    setup.title = res(7);
    setup.keyFields = rs("NUMBER");
    // One title for each selected column, in the order of the SELECT. The find fields and their
    // captions below run in parallel too, so a new column means changing each list it appears in.
    setup.columnTitles = ResStrings({3021, 3147, 3002, 3000, 3001, 3023});
    setup.findFields = {rs("O.NUMBER"), rs("O.\"DATE\""), rs("O.JOBNO"), rs("J.\"DESC\"")};
    setup.findCaptions = ResStrings({3021, 3002, 3000, 3001});
    setup.radioCaptions = setup.findCaptions;
    QVariant picked;
    if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
        return std::nullopt;
    return picked.toString();
}

// Opens on the date now in the row and returns the choice as text in the short date format, the
// form a typed cell has.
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
    // The account already in the cell counts as no pick, so choosing it again does not change the
    // row.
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
        // A line needs an invoice to belong to, so in an empty batch Add starts an invoice even
        // when the lines have the focus.
        if (focusedGrid() == lineGrid_ && !rules_->Invoices().isEmpty())
            ledgers::AddBatchRow(lineGrid_, rs("ACCT"), [this] { rules_->AddLine(); });
        else
            ledgers::AddBatchRow(invGrid_, rs("ID"), [this] { rules_->AddInvoice(); });
    });
}

// Hands over the cancel and delete calls of both datasets; the last argument tells whether the
// lines have the focus.
void TfrmInvoiceBatch::remove()
{
    run([this] {
        ledgers::DeleteBatchRow({&rules_->Invoices(), [this] { rules_->CancelInvoice(); }, [this] { rules_->DeleteInvoice(); }},
                           {&rules_->Lines(), [this] { rules_->CancelLine(); }, [this] { rules_->DeleteLine(); }},
                           focusedGrid() == lineGrid_);
    });
}

void TfrmInvoiceBatch::FindInvoice(bool again)
{
    run([this, again] {
        ledgers::ShowFound(find_, rules_->Find(TInvoiceBatchRules::FindBy(find_.by->currentIndex()), find_.edit->text(), again));
    });
}

// Offers a new amount for an invoice that already has lines; without lines it does nothing, as the
// amount can be typed in the grid.
void TfrmInvoiceBatch::ChangeAmount()
{
    run([this] {
        if (!rules_->InvoiceHasLines())
            return;
        // A blank amount is no amount here; the payables' window asks again.
        ledgers::AskChangedAmount(rules_->Invoices()[rs("AMT")].asMoney(), false, [this](db::Money amount) {
            // The focus moves to the line amounts only when the rules report that the amount was
            // changed; otherwise it stays where it was.
            if (rules_->ChangeAmount(amount)) {
                lineGrid_->setFocus();
                toColumn(lineGrid_, rs("AMOUNT"));
            }
        });
    });
}

// Lists the saved batches whose code begins with AR in capitals or small letters. SaveBatch uses
// it to choose the one to replace, RecallBatch the one to load.
std::optional<QString> TfrmInvoiceBatch::pickSaved(const QString &title)
{
    DocPickSetup setup;
    setup.sql = rs("SELECT R.BATCH, R.\"DESC\" FROM RBTCHHD R WHERE UPPER(R.BATCH) LIKE 'AR%'");
    setup.title = title;
    setup.keyFields = rs("BATCH");
    setup.columnTitles = ResStrings({3079, 3007});
    QVariant picked;
    if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
        return std::nullopt;
    return picked.toString();
}

// Supplies the three actions the shared save dialogue can need: store as a new batch with its
// reminder, choose a saved one, and replace it.
void TfrmInvoiceBatch::SaveBatch()
{
    run([this] {
        ledgers::SaveInvoiceBatch(
            {rules_->Invoices().isEmpty(), {}, rs("AR"), rules_->Header()[rs("DESC")].asString(), 13,
             [this](const QString &description, const ledgers::RecurringBatchReminder &r) {
                 rules_->SaveAsNew({description, r.useReminder, r.who, r.word, r.before});
             },
             [this] { return pickSaved(rs("Accounts Receivable Batch to Replace.")); },
             [this](const QString &code) { rules_->ReplaceSaved(code); }});
    });
}

void TfrmInvoiceBatch::RecallBatch()
{
    run([this] {
        // Leaving the list without a choice gives no code, and the current batch stays as it is.
        if (const auto code = pickSaved(rs("Accounts Receiable Batch to Load.")))
            rules_->RecallSaved(*code);
    });
}

void TfrmInvoiceBatch::KillBatch()
{
    killBatch(246, [this] { rules_->KillBatch(); });
}

// Settles the lines before the invoice they belong to, then checks the invoice and the totals. The
// window closes only if ConfirmTotals agrees; an exception from an earlier step skips the closing.
void TfrmInvoiceBatch::Ok()
{
    run([this] {
        rules_->Lines().checkBrowseMode();
        rules_->Invoices().checkBrowseMode();
        rules_->CheckCanLeaveInvoice();
        if (rules_->ConfirmTotals())
            leave();
    });
}

bool TfrmInvoiceBatch::eventFilter(QObject *watched, QEvent *event)
{
    // The question is queued and not opened here, so the focus change is complete before a modal
    // dialog takes the focus away. The event itself goes on to the grid.
    if (watched == lineGrid_ && event->type() == QEvent::FocusIn && rules_->TaxSplitPending()) {
        QMetaObject::invokeMethod(this, &TfrmInvoiceBatch::EnterLines, Qt::QueuedConnection);
    }
    if (ledgers::HeaderDoubleClicked(watched, event, rules_->Header(), [this] { pick(); }))
        return true;
    // Insert is consumed, so the grid does not act on the key as well. The lines are not covered:
    // Insert there is passed on.
    if (watched == invGrid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        run([this] { rules_->AddInvoice(true); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the invoice before the focus moves, so if storing raises an error the cursor stays in the
// invoice.
void TfrmInvoiceBatch::invoiceEntered()
{
    rules_->PostInvoice();
    lineGrid_->setFocus();
    toColumn(lineGrid_, rs("ACCT"));
    // A new invoice's lines begin with the tax question.
    if (rules_->TaxSplitPending())
        QMetaObject::invokeMethod(this, &TfrmInvoiceBatch::EnterLines, Qt::QueuedConnection);
}

// Goes on by what is left of the invoice. With 100 to split, a line of 60 leaves 40 and a new line
// starts; a second line of 40 leaves nothing and the next invoice starts.
void TfrmInvoiceBatch::lineEntered()
{
    rules_->PostLine();
    // Tests for not zero, so a remainder of either sign asks for another line. If the rules add
    // none, entry goes on to a new invoice.
    if (rules_->Remaining() != db::Money() && rules_->AddLine()) {
        toColumn(lineGrid_, rs("ACCT"));
        return;
    }
    rules_->AddInvoice();
    invGrid_->setFocus();
    toColumn(invGrid_, rs("ID"));
}

// Puts text into the current cell of the focused grid and moves on to the next cell. If the grid
// does not take the text, nothing moves and nothing is refreshed.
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
    // The form is constructed inside the guard because its constructor already opens the batch, so
    // an error there is handled like one raised while the window is open.
    ui::runGuarded([&] {
        TfrmInvoiceBatch form(*sys, batch, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

void EditARInvoiceBatch()
{
    const QString batch = ledgers::SelectBatchOrNew(rs("AR"), true, 0);
    // An empty code means that no batch was chosen, so no window opens.
    if (batch.isEmpty())
        return;
    ShowInvoiceBatch(batch);
}

} // namespace zarn::ar
