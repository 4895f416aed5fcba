/*
 * Puts an invoice batch on screen: a header band, a grid of invoices and, when the general ledger
 * is installed, a second grid with the current invoice's lines. The window leaves the batch's data
 * and rules to a TInvBatchRules object; the buttons, keys and grid editors call it through run(),
 * and the signals of its data sets come back to refresh totals, columns and enabled commands.
 * Dialogs built elsewhere are reached through a shared table of callbacks, tested for presence
 * before the matching commands are enabled. OpenInvoiceBatch asks for a batch and ShowInvoiceBatch
 * runs the window modally on it.
 */
#include "InvText.h"
#include "zarn/ap/InvBatch2.h"

#include "InvBatchPicks.h"

#include "zarn/ap/APTaxDefaults.h"
#include "zarn/ledgers/Batch.h"
#include "zarn/ap/InvoiceDialogs.h"
#include "zarn/ap/InvoiceHold.h"
#include "zarn/ap/CutCharge.h"
#include "zarn/ap/ManagePO.h"
#include "zarn/ledgers/SaveBtch.h"
#include "zarn/ap/WorkOrderCheck.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/picklists/BookingInvoiceJobPicks.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/ledgers/BatchBands.h"
#include "zarn/ledgers/BatchGrid.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace zarn::ap {

namespace {

using invtext::res;
using invtext::rs;
// ShowInvoiceBatch asks for this module; the answer decides whether the window gets a lines grid,
// a period and the ledger's check messages.
constexpr int kGeneralLedger = 6;
// With this module installed, setLineColumns adds the TAXCODE column to the lines.
constexpr int kJobCosting = 8;

} // namespace

// ---- the answer table -------------------------------------------------------------------

TAPInvoiceDialogAnswers &APInvoiceDialogAnswers()
{
    // A function-local static is built on the first call, so the table can be filled or read from
    // any unit whatever the order of static initialisation. Each caller gets the same object by
    // reference, so an entry assigned later is seen by a window already open.
    static TAPInvoiceDialogAnswers answers;
    return answers;
}

// Must run before a batch window needs these dialogs. An entry left empty is not an error:
// updateCommands, updatePick and EnterLines test for it and switch off what depends on it.
// showAPInvoices is not assigned here, and the Details button stays disabled while it is empty.
void InstallAPInvoiceDialogs()
{
    // The work-order, enquiry and job dialogs are built by their own units,
    // which add themselves here.
    APInvoiceDialogAnswers().manageInvoicePOs = ManageInvoicePOs;
    APInvoiceDialogAnswers().chargeExtraToCut = ChargeExtraToCut;
    APInvoiceDialogAnswers().checkWorkOrder = CheckWorkOrder;
    APInvoiceDialogAnswers().pickVendorJobNo = picklists::PickVendorJobNo;
}

// ---- the batch window ---------------------------------------------------------------------

TfrmInvBatch2::TfrmInvBatch2(TdmSys &sys, const QString &batch, bool generalLedger, QWidget *parent)
    : ledgers::TBatchEntryWindow(parent), rules_(std::make_unique<TInvBatchRules>(sys, generalLedger))
{
    setObjectName(rs("frmInvBatch2"));
    priceFormat_ = sys.GetPriceDisplayFormat();
    rules_->SetUserName(CurrentModuleUser().userName);
    // The due-date warnings carry "do not ask again": the box's Ignore.
    rules_->DueWarnings().ask = [](int number, const QString &text) {
        // True means the clerk pressed Ignore, whose caption is replaced by resource 5204; Ok
        // answers false, so the warning may come again.
        return ui::prompter().message(ui::MessageKind::Warning, number, text, ui::Button::Ok | ui::Button::Ignore,
                                      {{ui::Button::Ignore, LoadZarnResString(5204)}}) == ui::Button::Ignore;
    };
    // The batch has to be open before build(), which sets display formats on the fields of the
    // invoice and line data sets and hands those sets to the grids.
    rules_->Open(batch);
    build();
    setWindowTitle(rs("Enter / Edit Invoice Batch : ") + rules_->Batch().trimmed());
    // Passing this as the context object ends the connection when the window is destroyed, so the
    // lambda cannot run on a dead window.
    connect(rules_.get(), &TInvBatchRules::totalsChanged, this, [this] {
        refreshTotals();
        updateCommands();
    });
    connect(&rules_->Invoices(), &db::DataSet::stateChanged, this, &TfrmInvBatch2::updateCommands);
    // Another invoice can belong to another kind of vendor, so the line columns are settled first,
    // then the totals and commands that describe the new current row.
    connect(&rules_->Invoices(), &db::DataSet::scrolled, this, [this] {
        setLineColumns();
        refreshTotals();
        updateCommands();
    });
    // An edit to a field can change which extra column the lines need. Calling on each change is
    // cheap, since setLineColumns returns at once when the kind of column is the same.
    connect(&rules_->Invoices(), &db::DataSet::fieldChanged, this, [this] { setLineColumns(); });
    if (rules_->HasLines()) {
        connect(&rules_->Lines(), &db::DataSet::stateChanged, this, &TfrmInvBatch2::updateCommands);
        connect(&rules_->Lines(), &db::DataSet::dataChanged, this, &TfrmInvBatch2::refreshTotals);
        connect(&rules_->Lines(), &db::DataSet::scrolled, this, &TfrmInvBatch2::refreshTotals);
    }
    // Open() ran before these connections existed, so the first state of the window is filled in
    // by hand.
    setLineColumns();
    refreshTotals();
    updateCommands();
    // A Qt view gets a new selection model whenever its model is set, so this connection must come
    // after build() has given the grids their data.
    connect(invGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmInvBatch2::updatePick);
    if (lineGrid_)
        connect(lineGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmInvBatch2::updatePick);
    // focusChanged reports every focus move in the application. When the Pick button itself takes
    // the focus nothing is recomputed: updatePick would find neither a header field nor the lines
    // grid and would judge by the invoice grid's column, losing the state that belonged to the
    // field just left.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (btnPick_ && focusWidget() != btnPick_)
            updatePick();
    });
    CenterFormOnScreen(this);
}

// The body runs before the members and child widgets go, so a signal raised while the rules close
// still finds the labels and buttons in place.
TfrmInvBatch2::~TfrmInvBatch2()
{
    rules_->closeQuietly();
}

// The layout grid has five rows: header, messages and totals; vendor and account; invoices; lines
// beside Find; buttons. Without the general ledger lineGrid_ and lineEditor_ are not created, so
// code that uses them has to test lineGrid_ or HasLines() first.
void TfrmInvBatch2::build()
{
    const bool gl = rules_->GeneralLedger();
    auto *top = new QGridLayout(this);
    // The payables' form writes "Desc." and has a period only with the general ledger.
    top->addWidget(ledgers::BatchHeaderBand(rules_->Header(), priceFormat_, this, gl, rs("Desc.")), 0, 0);

    QGroupBox *messages = ledgers::BatchMessagesBand({&lblDateCheck_, &lblPerCheck_});
    // Its messages are named, and shown only with the ledger whose checks they are.
    messages->setObjectName(rs("gbMessages"));
    lblDateCheck_->setObjectName(rs("lblDateCheck"));
    lblPerCheck_->setObjectName(rs("lblPerCheck"));
    messages->setVisible(gl);
    top->addWidget(messages, 0, 1);

    // "Remaining" and the account are the ledger's: their captions are kept to hide them without it.
    QLabel *remainingCaption = nullptr, *accountCaption = nullptr;
    top->addWidget(ledgers::LabelBand(rs("Totals"), {{&lblInvoices_, "Invoices :", "lblTotalInvoices"},
                                            {&lblAvailable_, "Available :", "lblInvoiceTotal"},
                                            {&lblRemaining_, "Remaining :", "lbRemaining", &remainingCaption}}),
                   0, 2);
    top->addWidget(ledgers::LabelBand(rs("Info"), {{&lblVendor_, "Vendor :", "lblVendor"},
                                          {&lblAccount_, "Account :", "lblAccount", &accountCaption}}),
                   1, 0, 1, 3);
    // The two caption pointers are filled by the LabelBand calls above, so this loop has to come
    // after both.
    for (QWidget *w : {static_cast<QWidget *>(remainingCaption), static_cast<QWidget *>(lblRemaining_),
                       static_cast<QWidget *>(accountCaption), static_cast<QWidget *>(lblAccount_)})
        w->setVisible(gl);

    // Invoices with the arrows that move the current one.
    auto *invBox = new QGroupBox(rs("Invoices"));
    auto *invLay = new QGridLayout(invBox);
    db::Query &inv = rules_->Invoices();
    const bool multi = rules_->MultiAcct();
    // Each entry gives field, caption resource and width. The description gives up 40 when several
    // entities are in use, which is what the ENTITY column then takes: 170 + 40 = 210, so both
    // layouts come to 556.
    QList<ledgers::TGridColumn> columns{{rs("ID"), 3015, 46},      {rs("DATE"), 3002, 60},   {rs("DUEDATE"), 3078, 60},
                           {rs("INVNO"), 3036, 55},   {rs("DESC"), 3007, multi ? 170 : 210},
                           {rs("AMT"), 3003, 65},     {rs("DISCOUNT"), 3123, 60}};
    if (multi)
        columns.insert(1, {rs("ENTITY"), 3006, 40});
    inv[rs("AMT")].displayFormat = priceFormat_;
    inv[rs("DISCOUNT")].displayFormat = priceFormat_;
    invGrid_ = ledgers::EntryGrid(inv, rs("dbgBatch"), rs("Invoices"));
    ledgers::SetGridColumns(invGrid_, inv, columns);
    // Held invoices are red; other rows give an invalid QColor, which is no colour. The value is
    // read by row from the model, not from the current record, and Hold() repaints the viewport
    // after changing it.
    invGrid_->dataSetModel()->rowColour = [](const ui::DataSetModel &m, int row) {
        return m.fieldValueAt(row, rs("ONHOLD")).toBool() ? QColor(Qt::red) : QColor();
    };
    invEditor_ = new ui::LineGridEditor(invGrid_, invoiceColumns(), this);
    // The window opens wide enough for every invoice column.
    ui::widenToColumns(*invGrid_);
    invEditor_->setEscape([this](int) { return escapeRow(invGrid_); });
    invEditor_->setLineEnd([this](int) { return invoiceDone(); });
    invGrid_->installEventFilter(this);
    ledgers::GridCommand(invGrid_, this, rs("Change Amount"), rs("mniChangeAmount"), [this] { ChangeAmount(); });
    invLay->addWidget(invGrid_, 0, 0);
    ckbPercent_ = new QCheckBox(rs("Show Discount as Percentage"));
    ckbPercent_->setObjectName(rs("ckbPercent"));
    // The rules switch first, so that the reload reads DISCOUNT under the new view; the repaint
    // follows.
    connect(ckbPercent_, &QCheckBox::toggled, this, [this](bool on) {
        rules_->SetPercentView(on);
        invGrid_->dataSetModel()->reload();
        invGrid_->viewport()->update();
    });
    invLay->addWidget(ckbPercent_, 1, 0);
    // The discount check box lies under the grid, the arrows each named for assistive technology.
    invLay->addLayout(ledgers::ArrowColumn(arrows_, [this](ledgers::ListMove m) { run([this, m] { rules_->Reorder(m); }); },
                                  {.accessibleNames = true}),
                      0, 1);
    top->addWidget(invBox, 2, 0, 1, 3);

    gbDetails_ = new QGroupBox(rs("Details"), this);
    gbDetails_->setObjectName(rs("gbDetails"));
    auto *lineLay = new QVBoxLayout(gbDetails_);
    // The one place where the lines grid is made. Without the ledger the box stays hidden and is
    // never put into the layout.
    if (gl) {
        db::Query &l = rules_->Lines();
        l[rs("AMOUNT")].displayFormat = priceFormat_;
        lineGrid_ = ledgers::EntryGrid(l, rs("dbgDetail"), rs("Details"));
        lineEditor_ = new ui::LineGridEditor(lineGrid_, lineColumns(), this);
        lineEditor_->setEscape([this](int) { return escapeRow(lineGrid_); });
        lineEditor_->setLineEnd([this](int) { return lineDone(); });
        lineGrid_->installEventFilter(this);
        // The stock column's double click takes or drops the stock order; the
        // other columns' double click is their pick.
        connect(lineGrid_, &QAbstractItemView::doubleClicked, this, [this] {
            if (currentFieldName(lineGrid_) == QLatin1String("STOCKPO"))
                StockOrder();
        });
        lineLay->addWidget(lineGrid_);
        top->addWidget(gbDetails_, 3, 0, 1, 2);
    } else {
        gbDetails_->hide();
    }

    // The order of these captions is a contract: FindInvoice casts the index of the chosen one
    // straight to TInvBatchRules::FindBy. An entry added, removed or moved here needs the same
    // change in that enum.
    ledgers::TFindGroupOptions findOptions{"gbFind", "edFind", "rgFindby",
                            {res(3015), res(3016), res(3002), res(3078), res(3036), res(3007), res(3003)}, 4};
    // Return finds only while Find is on: the payables' find waits for the whole form to be at rest.
    findOptions.returnWhenOn = true;
    find_ = ledgers::BatchFindGroup(this, findOptions, [this](bool again) { FindInvoice(again); }, [this] { updateCommands(); });
    top->addWidget(find_.box, 3, 2);

    // The payables' fourteen commands stand in two rows of seven.
    top->addLayout(ledgers::BatchButtonRow({{&btnPick_, "btnPick", 2002}, {&btnAdd_, "btnAdd", 2006},
                                   {&btnDelete_, "btnDelete", 2004}, {&btnClear_, "btnClear", 2033},
                                   {&btnHold_, "bbnHold", 2053}, {&btnEditHold_, "bbnEditHold", 2140},
                                   {&btnWO_, "bbnWO", 2086}, {&btnDetails_, "bbnDetails", 2129},
                                   {nullptr, "btnHelp", 2003}, {&btnSave_, "bbnSave", 2058},
                                   {&btnRecall_, "bbnLoad", 2059}, {&btnKillSaved_, "bbnKillSaved", 2160},
                                   {&btnOk_, "btnOK", 2000}, {&btnKill_, "btnKill", 2060}},
                                  7),
                   4, 0, 1, 3);
    // Clear and the work-order button act on an invoice's lines, so they are hidden without the
    // ledger; updateCommands keeps them disabled in that case as well.
    btnClear_->setVisible(gl);
    btnWO_->setVisible(gl);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmInvBatch2::Ok);
    connect(btnKill_, &QPushButton::clicked, this, &TfrmInvBatch2::KillBatch);
    connect(btnPick_, &QPushButton::clicked, this, &TfrmInvBatch2::Pick);
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmInvBatch2::add);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmInvBatch2::remove);
    connect(btnSave_, &QPushButton::clicked, this, &TfrmInvBatch2::SaveBatch);
    connect(btnRecall_, &QPushButton::clicked, this, &TfrmInvBatch2::RecallBatch);
    connect(btnKillSaved_, &QPushButton::clicked, this, &TfrmInvBatch2::DeleteSavedBatch);
    connect(btnHold_, &QPushButton::clicked, this, &TfrmInvBatch2::Hold);
    connect(btnEditHold_, &QPushButton::clicked, this, &TfrmInvBatch2::EditHold);
    connect(btnClear_, &QPushButton::clicked, this, [this] {
        run([this] {
            rules_->ClearLines();
            invGrid_->setFocus();
            toColumn(invGrid_, rs("AMT"));
        });
    });
    connect(btnWO_, &QPushButton::clicked, this, [this] {
        run([this] {
            // The dialogs get just the invoice reference and the line's DetailID, so an edit still
            // pending in the line must be stored before the id is read and the dialog opened.
            // LinesRewritten afterwards tells the rules that the lines may have been changed from
            // outside the grid.
            rules_->PostLine();
            const QString ref = rules_->Invoices()[rs("REFERENCE")].asString();
            const qint64 id = rules_->Lines()[rs("DetailID")].asLargeInt();
            // Neither callback is tested here. updateCommands enables this button only when the
            // one that suits the vendor is set, checkWorkOrder for a contractor and
            // chargeExtraToCut for others, so both places must choose by VendorContractor().
            const auto &a = APInvoiceDialogAnswers();
            if (rules_->VendorContractor())
                a.checkWorkOrder(ref, id);
            else
                a.chargeExtraToCut(ref, id);
            rules_->LinesRewritten();
        });
    });
    connect(btnDetails_, &QPushButton::clicked, this, [this] {
        // The lambda below takes id by reference, which holds because run() calls it before
        // returning. eventFilter relies on the same thing when it reads stay.
        const QString id = rules_->Invoices()[rs("ID")].asString();
        run([&] { APInvoiceDialogAnswers().showAPInvoices(id); });
    });
}

// Fits the lines grid to the current invoice. With a purchase order, a contractor's invoice shows
// JOBNO unless it came from a booking, and one from a vendor who is neither contractor nor service
// shows STOCKPO. All other invoices, and an empty batch, show no extra column.
void TfrmInvBatch2::setLineColumns()
{
    if (!lineGrid_)
        return;
    db::Query &inv = rules_->Invoices();
    QString kind;
    if (!inv.isEmpty() && inv[rs("HasPO")].asBoolean()) {
        if (rules_->VendorContractor() && !rules_->FromBooking())
            kind = rs("JOBNO");
        else if (!rules_->VendorContractor() && !rules_->VendorService())
            kind = rs("STOCKPO");
    }
    // The flag matters on the first call: lineKind_ starts empty, and so is the kind of an invoice
    // without an order, so comparing the kinds alone would leave the grid without its columns.
    // Later calls with the same kind return here and leave the grid's columns as they are.
    if (kind == lineKind_ && lineColumnsSet_)
        return;
    lineKind_ = kind;
    lineColumnsSet_ = true;
    QList<ledgers::TGridColumn> columns{{rs("ACCT"), 3050, 70}, {rs("DESC"), 3007, kind.isEmpty() ? 280 : 220}, {rs("AMOUNT"), 3003, 65}};
    // Position 2 lies between the description and the amount. The description asks for 220 instead
    // of 280 to make room for the 55 of this column.
    if (!kind.isEmpty())
        columns.insert(2, {kind, kind == QLatin1String("JOBNO") ? 3000 : 3035, 55});
    if (ModuleInstalled(kJobCosting))
        columns.append({rs("TAXCODE"), 3125, 25});
    ledgers::SetGridColumns(lineGrid_, rules_->Lines(), columns);
    // The description takes what the other columns leave, so every column
    // of a line is in view.
    QHeaderView *header = lineGrid_->horizontalHeader();
    // Header section c is taken to show columns[c], so this loop must run over the same list that
    // SetGridColumns was given.
    for (int c = 0; c < columns.size(); ++c)
        header->setSectionResizeMode(c, columns[c].field == QLatin1String("DESC") ? QHeaderView::Stretch
                                                                                : QHeaderView::Interactive);
}

// Refills the labels from the rules and keeps no figures of its own, so it can be called at any
// time and as often as signals arrive. The tests for a missing label and an inactive data set let
// early and late calls pass.
void TfrmInvBatch2::refreshTotals()
{
    if (!lblInvoices_)
        return;
    const auto money = [this](db::Money m) { return ledgers::BandMoney(m, priceFormat_); };
    lblInvoices_->setText(money(rules_->InvoicesTotal()));
    db::Query &inv = rules_->Invoices();
    if (!inv.isActive())
        return;
    // Nothing is shown only when the set is both empty and at rest. While the first invoice of a
    // new batch is being typed the set can still count as empty, but its state is not Browse, so
    // the amounts and vendor of that row appear. The lines below use the same test for the
    // account.
    const bool any = !(inv.isEmpty() && inv.state() == db::DataSetState::Browse);
    lblAvailable_->setText(any ? money(rules_->Available()) : QString());
    lblRemaining_->setText(any ? money(rules_->Remaining()) : QString());
    lblVendor_->setText(any ? inv[rs("VENDDSP")].asString() : QString());
    if (rules_->HasLines()) {
        db::Query &l = rules_->Lines();
        const bool anyLine = l.isActive() && !(l.isEmpty() && l.state() == db::DataSetState::Browse);
        lblAccount_->setText(anyLine ? l[rs("ACCTDSP")].asString() : QString());
    }
    db::Table &h = rules_->Header();
    // The check texts are read only with the ledger, since their box is hidden without it.
    if (h.isActive() && rules_->GeneralLedger()) {
        lblDateCheck_->setText(h[rs("DateCheck")].asString());
        lblPerCheck_->setText(h[rs("PerCheck")].asString());
    }
}

// Works out all enabled states from the present state of the two data sets, with no memory of
// earlier calls. The flags build on each other: saved means a stored invoice is current,
// distributed that its amount is spread over lines, and atRest that the whole batch may be left,
// saved or replaced.
void TfrmInvBatch2::updateCommands()
{
    if (!btnOk_ || !rules_->Invoices().isActive())
        return;
    db::Query &inv = rules_->Invoices();
    const bool gl = rules_->HasLines();
    const bool invBrowse = inv.state() == db::DataSetState::Browse;
    // Without the ledger there are no lines that could be in edit, so this half of the test counts
    // as met.
    const bool lineBrowse = !gl || rules_->Lines().state() == db::DataSetState::Browse;
    const bool saved = invBrowse && !inv.isEmpty();
    // Counted once a refresh: every rule below asks it of the stored invoice.
    const bool hasLines = saved && rules_->InvoiceHasLines();
    // The last part is separate from FullyDistributed(): with the ledger, a stored invoice that
    // has no lines does not count as distributed, whatever that call answers. An empty batch and a
    // window without lines skip this demand.
    const bool distributed = invBrowse && lineBrowse && rules_->FullyDistributed() && (inv.isEmpty() || !gl || hasLines);
    // An empty batch with nothing in edit is at rest even if FullyDistributed() says no, so it can
    // still be closed or loaded from a saved batch.
    const bool atRest = distributed || (invBrowse && lineBrowse && inv.isEmpty());
    btnOk_->setEnabled(atRest);
    btnSave_->setEnabled(atRest);
    btnRecall_->setEnabled(atRest);
    // Kill Batch waits for the first stored invoice.
    btnKill_->setEnabled(atRest && !inv.isEmpty());
    // Add does not wait for the invoice to be distributed, just for both grids to have no row in
    // edit.
    btnAdd_->setEnabled(invBrowse && lineBrowse);
    // An invoice without lines leaves the invoices open: its lines are asked for when the lines grid is entered.
    const bool noLinesYet = lineBrowse && saved && !hasLines;
    ledgers::EnableBatchGrids(invGrid_, lineGrid_, {invBrowse, lineBrowse, distributed || noLinesYet, inv.isEmpty()}, true);
    // The button has two roles, matching the cancel and the delete that remove() passes for each
    // grid: caption 2004 when both sets are at rest, 2005 while a row is being entered or changed.
    btnDelete_->setText(res(invBrowse && lineBrowse ? 2004 : 2005));
    // The vendor's ID is what the dialog is called with, so a row whose vendor is still blank
    // keeps the button off.
    btnDetails_->setEnabled(APInvoiceDialogAnswers().showAPInvoices && !inv.isEmpty() &&
                            !inv[rs("ID")].asString().trimmed().isEmpty());
    const bool held = saved && rules_->CurrentHeld();
    btnHold_->setText(res(held ? 2054 : 2053));
    btnHold_->setEnabled(saved && lineBrowse);
    btnEditHold_->setEnabled(held && lineBrowse);
    btnClear_->setEnabled(gl && hasLines);
    // The button needs a line tied to a job or to a stock order, and the dialog that suits the
    // vendor. A filled JOBNO is enough by itself; a filled STOCKPO with an IPDetID of 0 is not.
    bool wo = false;
    if (gl && saved && !rules_->Lines().isEmpty()) {
        const db::Query &l = rules_->Lines();
        const bool job = !l[rs("JOBNO")].asString().trimmed().isEmpty();
        const bool stock = !l[rs("STOCKPO")].asString().trimmed().isEmpty() && l[rs("IPDetID")].asInteger() != 0;
        const auto &a = APInvoiceDialogAnswers();
        wo = (job || stock) && (rules_->VendorContractor() ? bool(a.checkWorkOrder) : bool(a.chargeExtraToCut));
    }
    btnWO_->setEnabled(wo);
    // The arrows stop at the ends of the list. Of three invoices, the one with ListOrder 1 has the
    // first two arrows off and the one with 3 the last two; a single invoice has all four off,
    // since 1 is both first and highest. The zeros used without a stored invoice have no effect,
    // because canMove is then false.
    const int order = saved ? inv[rs("ListOrder")].asInteger() : 0;
    const int highest = saved ? rules_->MaxListOrder() : 0;
    const bool canMove = distributed && saved;
    arrows_[0]->setEnabled(canMove && order != 1);
    arrows_[1]->setEnabled(canMove && order != 1);
    arrows_[2]->setEnabled(canMove && order != highest);
    arrows_[3]->setEnabled(canMove && order != highest);
    find_.find->setEnabled(invBrowse && lineBrowse && !find_.edit->text().trimmed().isEmpty());
    // The action is found by the object name given to GridCommand in build(). If the two names
    // differ, the test fails quietly and the menu command is no longer switched on and off.
    if (QAction *act = findChild<QAction *>(rs("mniChangeAmount")))
        act->setEnabled(invBrowse && lineBrowse && !inv.isEmpty());
    btnKillSaved_->setEnabled(atRest);
    updatePick();
}

void TfrmInvBatch2::updatePick()
{
    // Pick is offered only where there is something to pick from.
    const QWidget *focus = focusWidget();
    bool on = false;
    // These are the object names of the header's editors. Pick() tests the same two names, so a
    // renamed editor must be changed in both methods.
    if (focus && (focus->objectName() == QLatin1String("edtDate") || focus->objectName() == QLatin1String("edtPeriod"))) {
        on = true;
    } else if (lineGrid_ && focusedGrid() == lineGrid_) {
        const QString f = currentFieldName(lineGrid_);
        on = f == QLatin1String("ACCT") || f == QLatin1String("TAXCODE") ||
             (f == QLatin1String("JOBNO") && bool(APInvoiceDialogAnswers().pickVendorJobNo));
        // A line still being inserted may be picked into freely. On other lines the list is
        // refused as soon as IPDetID or IPDetExtraID is not 0, even where the column has a list.
        if (on && !rules_->Lines().isEmpty() && rules_->Lines().state() != db::DataSetState::Insert) {
            // The form's own discount lines and purchase-order lines keep their values.
            const db::Query &l = rules_->Lines();
            on = l[rs("IPDetID")].asInteger() == 0 && l[rs("IPDetExtraID")].asInteger() == 0;
        }
    } else {
        const QString f = currentFieldName(invGrid_);
        // An empty name means that no column is current, as in a grid without rows. Pick stays on
        // for it because Pick() then adds an invoice and goes to its ID.
        on = f.isEmpty() || f == QLatin1String("ID") || f == QLatin1String("DATE") || f == QLatin1String("DUEDATE") ||
             f == QLatin1String("ENTITY");
    }
    btnPick_->setEnabled(on);
}

ui::DBGrid *TfrmInvBatch2::focusedGrid() const
{
    return ledgers::FocusedGrid(focusWidget(), invGrid_, lineGrid_);
}

void TfrmInvBatch2::toColumn(ui::DBGrid *grid, const QString &field)
{
    ledgers::ToGridColumn(grid, field);
}

// Asks how a new invoice is to be taxed and linked, applies the answer and puts the cursor on the
// first line. It is reached through queued calls from invoiceDone and from eventFilter, and one
// press of Enter can queue both: the second arrives while the dialog is open and is stopped by
// askingTax_.
void TfrmInvBatch2::EnterLines()
{
    // Asked once: the focus may come back to the lines while it is open.
    if (askingTax_ || !rules_->HasLines())
        return;
    askingTax_ = true;
    // The guard clears the flag on each way out, exceptions included; a flag left set would keep
    // the dialog from opening again in this window.
    const auto asked = qScopeGuard([this] { askingTax_ = false; });
    run([this] {
        // Tested again although the callers test it too: the call is queued, and the invoice may
        // have changed or got its lines in the meantime.
        if (!rules_->LinesPending())
            return;
        int choice = 0;
        bool hasLink = false;
        // The matching of an order is a later dialog's: until it is there an
        // ordinary vendor's invoice cannot be linked.
        const bool ordinary = !rules_->VendorService() && !rules_->VendorContractor() && !rules_->FromBooking();
        const bool matching = bool(APInvoiceDialogAnswers().manageInvoicePOs);
        {
            TfrmAPTaxDefaults dialog(rules_->VendorService(), rules_->VendorContractor(), rules_->FromBooking(),
                                     rules_->TaxRight(), ui::dialogOwner());
            if (ordinary && !matching) {
                dialog.ckbHasPO->setChecked(false);
                dialog.ckbHasPO->setEnabled(false);
            }
            if (ui::prompter().runModal(dialog) != QDialog::Accepted)
                return;
            // The answers are copied out because the dialog is destroyed at the end of this inner
            // block, before a picker opens.
            choice = dialog.Choice();
            hasLink = dialog.HasLink();
        }
        const db::ConnectionPtr con = rules_->Sys().MainCon();
        const QString vendor = rules_->Invoices()[rs("ID")].asString();
        QString booking, po;
        if (hasLink && rules_->FromBooking()) {
            if (!picklists::CallPickBooking(con, picklists::TBookingPickOps{picklists::TBookingPickOp::boHidePaid,
                                                                            picklists::TBookingPickOp::boNotInAPBatch},
                                            vendor, booking))
                booking.clear();
        } else if (hasLink && ordinary) {
            picklists::TPOStates must{picklists::TPOState::poReceipted};
            picklists::TPOStates not_{picklists::TPOState::poPaid, picklists::TPOState::poCancelled};
            if (!picklists::CallPickPO(con, must, not_, po, vendor))
                po.clear();
        }
        // A cancelled picker does not stop the work: the tax answer is still applied, with hasLink
        // true and an empty booking or order number. The dialog's choice is cast directly, so its
        // numbering and the TaxChoice enum must stay in step.
        rules_->ApplyTaxAnswer(TInvBatchRules::TaxChoice(choice), hasLink, booking, po);
        // po can be filled only for an ordinary vendor whose link was ticked, and that box is
        // cleared and disabled while no matching dialog is installed. After a match the lines are
        // reread; if an invoice of 500 has 420 matched, the 80 left gets a new line to be filled
        // in.
        if (!po.isEmpty() && APInvoiceDialogAnswers().manageInvoicePOs(
                                 rules_->Invoices()[rs("REFERENCE")].asString(), po, choice == 0)) {
            rules_->LinesRewritten();
            if (!rules_->Remaining().isZero())
                rules_->AddLine();
        }
        // The answer can give the invoice an order and with it another column, so the columns are
        // settled before the cursor is placed on ACCT.
        setLineColumns();
        lineGrid_->setFocus();
        toColumn(lineGrid_, rs("ACCT"));
    });
}

void TfrmInvBatch2::Pick()
{
    // The payables' own Pick: the period's own list, and an empty grid gets its first row to pick into.
    run([this] {
        const db::ConnectionPtr con = rules_->Sys().MainCon();
        const QWidget *focus = focusWidget();
        db::Table &h = rules_->Header();
        // The header's date and period are written straight to the header record, not through a
        // grid editor. A cancelled list gives an empty optional and leaves the field as it was.
        if (focus && focus->objectName() == QLatin1String("edtDate")) {
            if (const auto date = ui::prompter().pickDate(res(3002), h[rs("DATE")].asDate()))
                h[rs("DATE")].setAsDate(*date);
            return;
        }
        if (focus && focus->objectName() == QLatin1String("edtPeriod")) {
            if (const auto period = invpicks::Period(con))
                h[rs("PERIOD")].setText(*period);
            return;
        }
        ui::DBGrid *grid = focusedGrid();
        // An empty grid gets the row the choice goes into first.
        if (grid->model()->rowCount() == 0) {
            if (grid == lineGrid_) {
                // AddLine can refuse by answering false; there is then no row to pick into and the
                // command ends.
                if (!rules_->AddLine())
                    return;
                toColumn(lineGrid_, rs("ACCT"));
            } else {
                rules_->AddInvoice();
                toColumn(invGrid_, rs("ID"));
            }
        }
        (grid == lineGrid_ ? lineEditor_ : invEditor_)->pickCurrent();
    });
}

// Describes how each invoice column is edited. ENTITY is listed even when the grid does not show
// it, so the same list serves both layouts.
QList<ui::LineGridColumn> TfrmInvBatch2::invoiceColumns()
{
    using ui::CellKind;
    using ui::LineGridColumn;
    const db::ConnectionPtr con = rules_->Sys().MainCon();
    // Makes the pick function of one date column. The stored lambda may keep the bare pointer in
    // field because the callers pass string literals. The starting date is read when the calendar
    // opens, so it belongs to the invoice current at that moment.
    const auto date = [this](const char *field, int caption) {
        return [this, field, caption](int, const QString &) {
            return invpicks::Date(caption, rules_->Invoices()[QLatin1String(field)].asDate());
        };
    };
    return {picked(rs("ID"), [con](int, const QString &) { return invpicks::Vendor(con); }),
            picked(rs("ENTITY"), [con](int, const QString &) { return invpicks::Entity(con); }),
            picked(rs("DATE"), date("DATE", 3002)),
            picked(rs("DUEDATE"), date("DUEDATE", 3078)),
            LineGridColumn(rs("INVNO")),
            LineGridColumn(rs("DESC")),
            LineGridColumn(rs("AMT"), CellKind::Money),
            LineGridColumn(rs("DISCOUNT"), CellKind::Money)};
}

// STOCKPO is read-only as a cell: its value changes through StockOrder(), on a double click or the
// space bar. The job and account lists read the current invoice when they open, so they follow the
// clerk from row to row.
QList<ui::LineGridColumn> TfrmInvBatch2::lineColumns()
{
    using ui::CellKind;
    using ui::LineGridColumn;
    const db::ConnectionPtr con = rules_->Sys().MainCon();
    return {picked(rs("ACCT"),
                   [this](int, const QString &) {
                       return invpicks::Account(rules_->Lines()[rs("ACCT")].asString(),
                                                rules_->Invoices()[rs("ENTITY")].asString());
                   }),
            LineGridColumn(rs("DESC")),
            picked(rs("JOBNO"),
                   [this, con](int, const QString &) -> std::optional<QString> {
                       // The entry is looked up at each pick. No dialog and a cancelled one both
                       // give nullopt, which means no choice was made and differs from choosing an
                       // empty text.
                       const auto &pickJob = APInvoiceDialogAnswers().pickVendorJobNo;
                       QString job;
                       if (!pickJob || !pickJob(con, rules_->Invoices()[rs("ID")].asString(), job))
                           return std::nullopt;
                       return job;
                   }),
            LineGridColumn(rs("STOCKPO"), CellKind::ReadOnly),
            LineGridColumn(rs("AMOUNT"), CellKind::Money),
            picked(rs("TAXCODE"), [con](int, const QString &) { return invpicks::TaxCode(con); })};
}

ui::LineGridColumn TfrmInvBatch2::picked(const QString &field, std::function<std::optional<QString>(int, const QString &)> pick)
{
    // Pick, or a double click on the cell, opens the column's list.
    return ui::LineGridColumn(field).picked(std::move(pick), ui::PickByButton | ui::PickByDoubleClick);
}

bool TfrmInvBatch2::invoiceDone()
{
    // Enter on the invoice's last column stores it and goes on to its lines,
    // or without the ledger to the next invoice.
    run([this] {
        // The invoice has to be stored before its lines are entered. If storing throws, the steps
        // below are skipped and the cursor is not moved on.
        rules_->PostInvoice();
        if (!lineGrid_) {
            rules_->AddInvoice();
            toColumn(invGrid_, rs("ID"));
            return;
        }
        lineGrid_->setFocus();
        toColumn(lineGrid_, rs("ACCT"));
        // Queued, so that the modal dialog opens after this key press has been handled and not in
        // the middle of it.
        if (rules_->LinesPending())
            QMetaObject::invokeMethod(this, &TfrmInvBatch2::EnterLines, Qt::QueuedConnection);
    });
    return true;
}

bool TfrmInvBatch2::lineDone()
{
    // Enter on a line's last column stores it; then a next line while the
    // invoice is not all distributed, else the next invoice.
    run([this] {
        rules_->PostLine();
        // With an invoice of 300 and a first line of 100, 200 remains and a second line opens;
        // once that line takes the 200, the cursor goes on to a new invoice. The new invoice also
        // opens if something remains but AddLine refuses.
        if (!rules_->Remaining().isZero() && rules_->AddLine()) {
            toColumn(lineGrid_, rs("ACCT"));
            return;
        }
        rules_->AddInvoice();
        invGrid_->setFocus();
        toColumn(invGrid_, rs("ID"));
    });
    return true;
}

bool TfrmInvBatch2::escapeRow(ui::DBGrid *grid)
{
    // Esc with nothing typed: the row not yet stored goes back to what is.
    // The payables' own: the cursor is not put back on its column, as the receivables' Esc puts it.
    const bool lines = grid == lineGrid_;
    db::DataSet &ds = lines ? static_cast<db::DataSet &>(rules_->Lines()) : rules_->Invoices();
    // False tells the editor that there was nothing to cancel; true, below, that the row's pending
    // entry was dealt with here.
    if (ds.state() == db::DataSetState::Browse)
        return false;
    run([this, lines] {
        if (lines)
            rules_->CancelLine();
        else
            rules_->CancelInvoice();
    });
    return true;
}

void TfrmInvBatch2::StockOrder()
{
    run([this] {
        const QString vendor = rules_->Invoices()[rs("ID")].asString();
        // The rules decide whether an order is taken or dropped and use this callback to ask for a
        // number. A closed list answers false and leaves number untouched. vendor is taken by
        // reference, so the callback must not be kept after ToggleStockPO returns.
        rules_->ToggleStockPO([this, &vendor](QString &number) {
            const auto picked = invpicks::StockOrder(rules_->Sys().MainCon(), vendor);
            if (picked)
                number = *picked;
            return picked.has_value();
        });
    });
}

void TfrmInvBatch2::add()
{
    run([this] {
        // The second test counts without the ledger, when lineGrid_ is null and a null answer from
        // focusedGrid() would compare equal to it. With no invoice there is nothing for a line to
        // belong to, so Add makes an invoice even from the lines grid.
        if (focusedGrid() == lineGrid_ && lineGrid_ && !rules_->Invoices().isEmpty())
            ledgers::AddBatchRow(lineGrid_, rs("ACCT"), [this] { rules_->AddLine(); });
        else
            ledgers::AddBatchRow(invGrid_, rs("ID"), [this] { rules_->AddInvoice(); });
    });
}

void TfrmInvBatch2::remove()
{
    run([this] {
        // Without the general ledger the invoices have no lines.
        ledgers::DeleteBatchRow({&rules_->Invoices(), [this] { rules_->CancelInvoice(); }, [this] { rules_->DeleteInvoice(); }},
                       {rules_->HasLines() ? &rules_->Lines() : nullptr, [this] { rules_->CancelLine(); },
                        [this] { rules_->DeleteLine(); }},
                       focusedGrid() == lineGrid_ && lineGrid_);
    });
}

void TfrmInvBatch2::FindInvoice(bool again)
{
    run([this, again] {
        ledgers::ShowFound(find_, rules_->Find(TInvBatchRules::FindBy(find_.by->currentIndex()), find_.edit->text(), again));
    });
}

void TfrmInvBatch2::Hold()
{
    run([this] {
        // One button both holds and releases, and the choice rests on CurrentHeld(), as its
        // caption in updateCommands does. The rules supply the hold records and the dialogs work
        // on them; releasing also hands back the dialog's answer.
        if (rules_->CurrentHeld())
            rules_->ReleaseHold([](db::DataSet &holds) { return ReleaseInvoiceHold(holds); });
        else
            rules_->HoldInvoice([](db::DataSet &holds) { EditInvoiceHold(holds); });
        invGrid_->viewport()->update();
    });
}

void TfrmInvBatch2::EditHold()
{
    run([this] { rules_->EditHold([](db::DataSet &holds) { EditInvoiceHold(holds); }); });
}

void TfrmInvBatch2::ChangeAmount()
{
    run([this] {
        db::Query &inv = rules_->Invoices();
        if (inv.isEmpty())
            return;
        // A blank amount asks again here; the receivables' window calls it no amount.
        ledgers::AskChangedAmount(inv[rs("AMT")].asMoney(), true, [this](db::Money amount) {
            // A changed amount can upset the distribution: an invoice of 200 with a line of 200,
            // raised to 250, has 50 left over. So the cursor goes to the line amounts after a
            // change that was accepted.
            if (rules_->ChangeAmount(amount) && lineGrid_) {
                lineGrid_->setFocus();
                toColumn(lineGrid_, rs("AMOUNT"));
            }
        });
    });
}

// Shared by saving over, loading and deleting a saved batch; nullopt means the list was closed
// without a choice. UPPER lets a code such as "ap01" match as well, and DESC stands in brackets
// because it is a reserved word in SQL.
std::optional<QString> TfrmInvBatch2::pickSaved(const QString &title)
{
    QVariant picked;
    if (!PickRecordRes(rules_->Sys().MainCon(), rs("SELECT R.BATCH, R.[DESC] FROM RBTCHHD R WHERE UPPER(R.BATCH) LIKE  'AP%'"),
                       title, rs("BATCH"), picked, 0, {3079, 3007}, {rs("BATCH"), rs("DESC")}, {3079, 3007}))
        return std::nullopt;
    return picked.toString();
}

void TfrmInvBatch2::SaveBatch()
{
    run([this] {
        // The payables' batch is checked for invoices tied to purchase orders first, and starts with no description.
        ledgers::SaveInvoiceBatch({rules_->Invoices().isEmpty(), [this] { rules_->CheckCanSave(); }, rs("AP"), QString(), 3,
                          [this](const QString &description, const ledgers::RecurringBatchReminder &r) {
                              rules_->SaveAsNew({description, r.useReminder, r.who, r.word, r.before});
                          },
                          [this] { return pickSaved(rs("Accounts Payable Batch to Replace.")); },
                          [this](const QString &code) { rules_->ReplaceSaved(code); }});
    });
}

void TfrmInvBatch2::RecallBatch()
{
    run([this] {
        const auto code = pickSaved(rs("Accounts Payable Batch to Load."));
        if (!code)
            return;
        // The message comes after the recall, so it is not shown if RecallSaved throws.
        rules_->RecallSaved(*code);
        ui::showMessage(ui::MessageKind::Info, 5191, res(5191));
    });
}

void TfrmInvBatch2::DeleteSavedBatch()
{
    run([this] {
        const auto code = pickSaved(rs("Accounts Payable Batch to Delete."));
        if (!code)
            return;
        // Any answer but Yes, closing the box included, leaves the saved batch in place.
        if (ui::showMessage(ui::MessageKind::Confirm, -1, rs("Are you sure you want to delete this Saved batch?"),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        rules_->DeleteSaved(*code);
        ui::showMessage(ui::MessageKind::Info, 5045, res(5045));
    });
}

void TfrmInvBatch2::KillBatch()
{
    killBatch(246, [this] { rules_->KillBatch(); });
}

// The order matters. A pending line is settled before its invoice, and an untouched new invoice is
// cancelled before the invoices are settled, so a blank row is not treated as an entry. The window
// closes only if no step throws and ConfirmTotals agrees.
void TfrmInvBatch2::Ok()
{
    run([this] {
        if (rules_->HasLines())
            rules_->Lines().checkBrowseMode();
        // The row Enter opened after a balanced invoice, left untouched, is no invoice.
        db::Query &inv = rules_->Invoices();
        if (inv.state() == db::DataSetState::Insert && inv[rs("ID")].asString().trimmed().isEmpty())
            rules_->CancelInvoice();
        inv.checkBrowseMode();
        rules_->CheckCanLeaveInvoice();
        if (rules_->ConfirmTotals())
            leave();
    });
}

// Watches both grids for focus and keys. Entering the lines of an invoice that has none yet brings
// up the tax question, and leaving them stores the current line and checks the balance. Keys
// handled here answer true so that the grid does not act on them too; everything else goes on to
// QDialog.
bool TfrmInvBatch2::eventFilter(QObject *watched, QEvent *event)
{
    if (lineGrid_ && watched == lineGrid_ && event->type() == QEvent::FocusIn && rules_->LinesPending())
        QMetaObject::invokeMethod(this, &TfrmInvBatch2::EnterLines, Qt::QueuedConnection);
    // Tells whether a loss of focus means the clerk is done with the lines. It casts the event to
    // a focus event, so it may be called only after the type was found to be FocusOut, as the
    // order of the tests below ensures.
    const auto userLeaves = [this, event] {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // The form's buttons (Delete, Clear, OK ...) act on the lines themselves.
        const QWidget *to = QApplication::focusWidget();
        if (to && isAncestorOf(to) && qobject_cast<const QPushButton *>(to))
            return false;
        // Nor is the cell's own editor a way out of the grid.
        if (to && lineGrid_->isAncestorOf(to))
            return false;
        // Switching to another window or opening a popup such as a menu is not leaving: the clerk
        // comes back to the same line.
        return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
    };
    if (lineGrid_ && watched == lineGrid_ && event->type() == QEvent::FocusOut && userLeaves()) {
        // Leaving the lines stores the one being edited and, unless the form
        // is at work, says when the invoice does not add up.
        bool stay = false;
        run([this, &stay] {
            stay = true; // a line that cannot be stored keeps the grid
            rules_->PostLine();
            // Reached only when the line was stored. An invoice of 300 with 250 on its lines has
            // 50 remaining and keeps the clerk in the grid with a message; an invoice that has no
            // lines at all lets the clerk go.
            stay = !rules_->Invoices().isEmpty() && rules_->InvoiceHasLines() && !rules_->Remaining().isZero();
            if (stay)
                ui::showMessage(ui::MessageKind::Error, 6266, LoadZarnResString(6266, {7}));
        });
        // Queued, because the focus is still on its way to the other widget while this event is
        // handled; the grid takes it back once that move is finished.
        if (stay)
            QMetaObject::invokeMethod(lineGrid_, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && (watched == invGrid_ || watched == lineGrid_)) {
        auto *e = static_cast<QKeyEvent *>(event);
        // The Insert key is the one caller that passes true to AddInvoice; the Add button, Pick
        // and Enter call it without an argument.
        if (watched == invGrid_ && e->key() == Qt::Key_Insert) {
            run([this] {
                rules_->AddInvoice(true);
                toColumn(invGrid_, rs("ID"));
            });
            return true;
        }
        // The keyboard's counterpart to the double click on the stock column set up in build().
        if (watched == lineGrid_ && e->key() == Qt::Key_Space && currentFieldName(lineGrid_) == QLatin1String("STOCKPO")) {
            StockOrder();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Types text into the focused grid as if from the keyboard. If the grid does not take the text, no
// Enter follows, so the cursor stays put. sendEvent delivers before it returns and does not take
// ownership, so the key event can live on the stack.
void TfrmInvBatch2::enterText(const QString &text)
{
    ui::DBGrid *grid = focusedGrid();
    if (!ledgers::TypeIntoGrid(grid, text))
        return;
    // Then Enter, as the clerk presses it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &enter);
}

void ShowInvoiceBatch(const QString &batch)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        // The form lives on the stack: it is tracked before it is run, and its destructor closes
        // the rules when the block ends, also when an exception passes through.
        TfrmInvBatch2 form(*sys, batch, ModuleInstalled(kGeneralLedger), ui::dialogOwner());
        // The payables' own rule: one batch window at a time, its command off while it lives.
        if (TModuleMainWindow *main = TModuleMainWindow::Current())
            main->trackWindow(rs("InvoiceBatch"), &form);
        ui::prompter().runModal(form);
    });
}

void OpenInvoiceBatch()
{
    // An empty code means that no batch was chosen, and no window opens.
    const QString batch = ledgers::SelectBatchOrNew(rs("AP"), true, 0);
    if (batch.isEmpty())
        return;
    ShowInvoiceBatch(batch);
}

} // namespace zarn::ap
