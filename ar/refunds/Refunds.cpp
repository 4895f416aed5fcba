/*
 * Shows one refund batch as a modal dialog and turns clicks, keys and focus moves into calls on
 * TRefundBatchRules, which holds the header and refund datasets. Commands go through run, which
 * reports an error instead of letting it escape and then calls refresh. refresh works out button
 * states, labels and the period edit from the datasets and the focus alone, so dataset signals can
 * call it in any order. Entry walks the grid from the customer column to the description, where
 * Enter stores the refund and moves on. The window accepts only after PostRefund or KillBatch has
 * succeeded.
 */
#include "zarn/ar/Refunds.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/BatchGrid.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zarn::ar {

namespace {

QString rw(const char *s) { return QString::fromLatin1(s); }
QString rn(int n) { return LoadZarnResString(n); }
// Handed to messages 5183 and 5184 as their argument when the batch is to be killed.
constexpr int kRefundBatch = 287;

} // namespace

// Open comes before build, because build reads the batch code and binds its edits and grid to the
// header and refunds. When Open raises, the constructor is left and the destructor body does not
// run; ShowRefundBatch catches the error. The signals are connected only after build, hence the
// explicit first refresh.
TfrmRefunds::TfrmRefunds(TdmSys &sys, const QString &batch, QWidget *parent)
    : ledgers::TBatchEntryWindow(parent), rules_(std::make_unique<TRefundBatchRules>(sys))
{
    setObjectName(rw("frmRefunds"));
    setWindowTitle(rw("Enter / Edit Refund Batch"));
    rules_->Open(batch);
    build();
    connect(rules_.get(), &TRefundBatchRules::changed, this, &TfrmRefunds::refresh);
    connect(&rules_->Refunds(), &db::DataSet::stateChanged, this, &TfrmRefunds::refresh);
    connect(&rules_->Refunds(), &db::DataSet::scrolled, this, &TfrmRefunds::refresh);
    connect(&rules_->Refunds(), &db::DataSet::dataChanged, this, &TfrmRefunds::refresh);
    connect(&rules_->Header(), &db::DataSet::dataChanged, this, &TfrmRefunds::refresh);
    refresh();
    CenterFormOnScreen(this);
}

TfrmRefunds::~TfrmRefunds()
{
    // Focus moves while the window goes, after this part of it is gone.
    disconnect(focusWatch_);
    // Close stores data and may raise, and an exception that left a destructor would end the
    // program. The child widgets are deleted later, by the base class, so a refresh set off by
    // Close still finds its labels and grid.
    try {
        rules_->Close();
    } catch (const std::exception &) {
        // what is stored stays; the header's lock goes with the session
    }
}

void TfrmRefunds::build()
{
    auto *top = new QGridLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    const QString money = rules_->Sys().GetPriceDisplayFormat();

    auto *header = new QGroupBox(rw("Batch"));
    header->setObjectName(rw("gbBatch"));
    auto *form = new QFormLayout(header);
    db::Table &h = rules_->Header();
    auto *batchLabel = new QLabel(rules_->Batch().trimmed());
    batchLabel->setObjectName(rw("lblBatch"));
    form->addRow(rw("Batch # :"), batchLabel);
    const struct {
        const char *label, *field, *caption, *name;
    } edits[] = {{"Date :", "DATE", "Date", "edtDate"},
                 {"Period :", "PERIOD", "Period", "edtPeriod"},
                 {"Desc :", "DESC", "Desc", "edtDesc"}};
    for (const auto &e : edits) {
        auto *edit = new ui::DBEdit(&h, QLatin1String(e.field), QLatin1String(e.caption));
        edit->setObjectName(QLatin1String(e.name));
        form->addRow(QLatin1String(e.label), edit);
        // Only this edit is kept, since refresh switches it on and off and compares the focus with
        // it. The date edit is recognised by its object name instead.
        if (QLatin1String(e.field) == QLatin1String("PERIOD"))
            edtPeriod_ = edit;
    }
    top->addWidget(header, 0, 0);

    auto *messages = new QGroupBox(rw("Messages"));
    messages->setObjectName(rw("gbMessages"));
    auto *ml = new QVBoxLayout(messages);
    for (QLabel **l : {&lblDateCheck_, &lblPerCheck_, &lblRefundDate_}) {
        *l = new QLabel;
        (*l)->setStyleSheet(rw("color: #b00000"));
        ml->addWidget(*l);
    }
    lblDateCheck_->setObjectName(rw("lblDateCheck"));
    lblPerCheck_->setObjectName(rw("lblPerCheck"));
    lblRefundDate_->setObjectName(rw("lblRefundDateCheck"));
    ml->addStretch();
    top->addWidget(messages, 0, 1);

    auto *customer = new QGroupBox(rw("Customer"));
    customer->setObjectName(rw("gbCustomer"));
    auto *cl = new QVBoxLayout(customer);
    lblCompany_ = new QLabel;
    lblCompany_->setObjectName(rw("lblCompany"));
    lblCompany_->setMinimumWidth(300);
    cl->addWidget(lblCompany_);
    top->addWidget(customer, 1, 0, 1, 2);

    auto *refunds = new QGroupBox(rw("Refunds"));
    refunds->setObjectName(rw("gbRefunds"));
    auto *rl = new QVBoxLayout(refunds);
    db::Query &q = rules_->Refunds();
    q[rw("AMT")].displayFormat = money;
    // Each entry is field, title number and width. Enter walks the columns in this order and
    // stores the refund at DESC, so a column placed after DESC would not be reached by Enter.
    grid_ = ledgers::EntryGrid(q, rw("dbgRefunds"), rw("Refunds"),
                          {{rw("ID"), 3026, 44}, {rw("INVNO"), 3036, 56}, {rw("AMT"), 3003, 64}, {rw("DATE"), 3002, 58}, {rw("DESC"), 3007, 210}});
    // The description takes what the grid has left.
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumSize(560, 220);
    // Lets eventFilter see the grid's keys before the grid acts on them.
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { Pick(); });
    rl->addWidget(grid_);
    top->addWidget(refunds, 2, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    // The buttons stand in this order. Help has no member to fill because nothing else in this
    // window refers to it.
    const QList<QPushButton *> made = ledgers::BatchButtons(
        {{&btnPick_, "btnPick", 2002}, {&btnOk_, "btnOK", 2000}, {&btnKill_, "btnKill", 2060},
         {&btnAdd_, "btnAdd", 2006}, {nullptr, "btnHelp", 2003}, {&btnDelete_, "btnDelete", 2004}});
    for (QPushButton *b : made)
        buttons->addWidget(b);
    top->addLayout(buttons, 3, 0, 1, 2);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmRefunds::Ok);
    connect(btnKill_, &QPushButton::clicked, this, &TfrmRefunds::KillBatch);
    connect(btnPick_, &QPushButton::clicked, this, &TfrmRefunds::Pick);
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmRefunds::Add);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmRefunds::Delete);
    // Pick serves the customer, invoice and date columns and the date and
    // period edits; it takes no focus, so that it sees where the user is.
    btnPick_->setFocusPolicy(Qt::NoFocus);
    // The selection model belongs to the grid's present model. Giving the grid another model would
    // replace it and lose this connection.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmRefunds::refresh);
    // The application object outlives the window, so the connection is kept for the destructor to
    // cut.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &TfrmRefunds::refresh);
}

// Ok can run from here while a refund is in edit and btnOk_ is disabled; PostRefund then does the
// saving.
void TfrmRefunds::closeRefused()
{
    Ok();
}

// The refresh also follows failed work, so the buttons match whatever state the datasets were left
// in.
void TfrmRefunds::run(const std::function<void()> &work)
{
    ui::runGuarded(work);
    refresh();
}

void TfrmRefunds::refresh()
{
    if (!btnOk_ || !rules_->Refunds().isActive())
        return;
    db::Query &q = rules_->Refunds();
    const bool browse = q.state() == db::DataSetState::Browse;
    // Editing differs from the dataset state: a new refund with nothing typed is not in Browse,
    // yet these three stay enabled because Editing is false.
    for (QPushButton *b : {btnOk_, btnKill_, btnAdd_})
        b->setEnabled(!rules_->Editing());
    btnDelete_->setText(rn(browse ? 2004 : 2005));
    edtPeriod_->setEnabled(browse && q.isEmpty());
    // A refund being added to an empty batch counts as a row: with no rows but a state other than
    // Browse, any is true and the customer and date check are shown.
    const bool any = !(q.isEmpty() && browse);
    lblCompany_->setText(any ? rules_->CustomerName() : QString());
    db::Table &h = rules_->Header();
    if (h.isActive()) {
        lblDateCheck_->setText(h[rw("DateCheck")].asString());
        lblPerCheck_->setText(h[rw("PerCheck")].asString());
    }
    lblRefundDate_->setText(any ? q[rw("DATECHECK")].asString() : QString());
    const QWidget *focus = focusWidget();
    const QString field = currentField();
    // Pick is on in the date edit, in the period edit while that is enabled, and in the grid on
    // ID, INVNO or DATE. No focus counts as the grid, and so does a cell editor, being its
    // descendant. On AMT it is on only when the batch is empty; in the description edit it is off.
    btnPick_->setEnabled(
        (focus && (focus->objectName() == QLatin1String("edtDate") || (focus == edtPeriod_ && edtPeriod_->isEnabled()))) ||
        ((!focus || focus == grid_ || grid_->isAncestorOf(focus)) &&
         (q.isEmpty() || field == QLatin1String("ID") || field == QLatin1String("INVNO") || field == QLatin1String("DATE"))));
}

// Empty when the current column has no field, so comparisons with a field name simply fail.
QString TfrmRefunds::currentField() const
{
    const db::Field *f = grid_->dataSetModel()->fieldAt(grid_->currentIndex().column());
    return f ? f->name() : QString();
}

void TfrmRefunds::toColumn(const QString &field)
{
    ledgers::ToGridColumn(grid_, field);
}

// The focus decides first, then the grid column. A return inside leaves only the lambda, so run
// still refreshes. After a pick in the grid the cursor goes on to the next column: ID to INVNO,
// INVNO to AMT, DATE to DESC.
void TfrmRefunds::Pick()
{
    run([this] {
        db::Table &h = rules_->Header();
        const QWidget *focus = focusWidget();
        if (focus && focus->objectName() == QLatin1String("edtDate")) {
            if (const auto date = ui::prompter().pickDate(rn(3002), h[rw("DATE")].asDate()))
                h[rw("DATE")].setAsDate(*date);
            return;
        }
        if (focus && focus->objectName() == QLatin1String("edtPeriod")) {
            QString period = h[rw("PERIOD")].asString();
            if (picklists::CallPickPeriod(rules_->Sys().MainCon(), picklists::PeriodScope::IncludeClosed, period))
                h[rw("PERIOD")].setText(period);
            return;
        }
        db::Query &q = rules_->Refunds();
        const QString field = currentField();
        if (field == QLatin1String("INVNO")) {
            // Invoices are listed for one customer, so without one there is nothing to pick from.
            const QString id = q[rw("ID")].asString();
            if (id.trimmed().isEmpty())
                return;
            DocPickSetup setup;
            // Offers rows with something to refund by the ledger alone: an invoice of 200 with
            // balance 120 is listed, one still owing its full 200 is not, and a credit with
            // balance -100 is. Refunds already made are not taken off here; SetReference does that
            // when it proposes the amount.
            setup.sql = rw("SELECT REFERENCE, INVNO, AR.\"DATE\", AR.\"DESC\", AR.BAL, AR.AMT  FROM AR WHERE ID = :Customer "
                           "AND ((AR.\"TYPE\" = 'UN' AND BAL > 0.0) OR (AR.\"TYPE\" = 'IN' AND BAL <> AMT AND AMT > 0) "
                           "OR (AR.\"TYPE\" = 'IN' AND BAL < 0))");
            setup.params = {{rw("Customer"), id}};
            setup.title = rw("Invoice");
            setup.keyFields = rw("REFERENCE");
            setup.hiddenFields = {rw("REFERENCE")};
            // One title for each selected column, the hidden REFERENCE included, hence 3036 twice.
            // The find captions pair with findFields, which leaves REFERENCE out, so there are
            // five.
            setup.columnTitles = ResStrings({3036, 3036, 3002, 3007, 3076, 3003});
            setup.findFields = {rw("INVNO"), rw("AR.\"DATE\""), rw("AR.\"DESC\""), rw("BAL"), rw("AMT")};
            setup.findCaptions = ResStrings({3036, 3002, 3007, 3076, 3003});
            setup.radioCaptions = setup.findCaptions;
            QVariant picked;
            if (!RunDocPick(rules_->Sys().MainCon(), setup, picked))
                return;
            rules_->SetReference(picked.toString());
            grid_->setFocus();
            toColumn(rw("AMT"));
            return;
        }
        if (field == QLatin1String("DATE")) {
            if (const auto date = ui::prompter().pickDate(rn(3002), q[rw("DATE")].asDate())) {
                // A stored refund must be put into edit before its date is set, and an empty batch
                // has no row to edit. A refund already being entered takes the date directly.
                if (q.state() == db::DataSetState::Browse) {
                    if (q.isEmpty())
                        return;
                    q.edit();
                }
                q[rw("DATE")].setAsDate(*date);
                grid_->setFocus();
                toColumn(rw("DESC"));
            }
            return;
        }
        // In an empty batch this also serves AMT and DESC; INVNO and DATE have returned above.
        if (field == QLatin1String("ID") || q.isEmpty()) {
            QString id = q[rw("ID")].asString().trimmed();
            if (!picklists::CallCustomerPick(rules_->Sys().MainCon(), id, rules_->MultiAcct(), CurrentModuleUser().entity,
                                             false, false))
                return;
            rules_->SetCustomer(id);
            grid_->setFocus();
            toColumn(rw("INVNO"));
        }
    });
}

void TfrmRefunds::Add()
{
    run([this] {
        rules_->AddRefund();
        grid_->setFocus();
        toColumn(rw("ID"));
    });
}

void TfrmRefunds::Delete()
{
    run([this] { rules_->DeleteRefund(); });
}

void TfrmRefunds::KillBatch()
{
    // Both questions need a Yes. A failed kill is thrown on to run, so canClose_ stays unset and
    // accept is not reached.
    run([this] {
        if (ui::showMessage(ui::MessageKind::Confirm, 5183, LoadZarnResString(5183, {kRefundBatch}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {kRefundBatch}),
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        hide();
        try {
            rules_->KillBatch();
        } catch (...) {
            show();
            throw;
        }
        canClose_ = true;
        accept();
    });
}

// When PostRefund raises, the two lines after it are skipped and the window stays open.
void TfrmRefunds::Ok()
{
    run([this] {
        rules_->PostRefund();
        canClose_ = true;
        accept();
    });
}

// Returning true keeps the key from the grid. In INVNO a letter is swallowed, while arrow keys,
// which carry no text, and Tab, whose text is not printable, pass through.
bool TfrmRefunds::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            run([this] { enterKey(); });
            return true;
        }
        // The grid's own row delete asks as Delete does.
        if (e->key() == Qt::Key_Delete && e->modifiers().testFlag(Qt::ControlModifier)) {
            Delete();
            return true;
        }
        // The invoice number is chosen, never typed.
        if (currentField() == QLatin1String("INVNO") && !e->text().isEmpty() && e->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRefunds::enterKey()
{
    ui::DataSetModel *model = grid_->dataSetModel();
    // With no current cell the index gives -1, which becomes 0. The step right stops at the last
    // column, so DATE, column 3, leads to DESC, column 4.
    const int column = std::max(0, grid_->currentIndex().column());
    if (currentField() != QLatin1String("DESC")) {
        const int row = std::max(0, grid_->currentIndex().row());
        grid_->setCurrentIndex(model->index(row, std::min(column + 1, model->columnCount() - 1)));
        return;
    }
    db::Query &q = rules_->Refunds();
    // Must come before next: if the store raises, the cursor stays on the refund that was refused.
    rules_->PostRefund();
    // The next refund, or a new one after the last.
    q.next();
    if (q.eof())
        rules_->AddRefund();
    toColumn(rw("ID"));
}

// Empty text changes no cell and only presses Enter.
void TfrmRefunds::enterText(const QString &text)
{
    grid_->setFocus();
    if (!text.isEmpty() && !grid_->dataSetModel()->setData(grid_->currentIndex(), text, Qt::EditRole))
        return; // refused: the message has been shown, the cell stays
    run([this] { enterKey(); });
}

void ShowRefundBatch(const QString &batch)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    // The form lives inside the guard, so errors from opening the batch are caught here, and its
    // destructor closes the batch as soon as the modal run ends.
    ui::runGuarded([&] {
        TfrmRefunds form(*sys, batch, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

void EditRefundBatch()
{
    const QString batch = ledgers::SelectBatchOrNew(rw("RE"), true, 0);
    if (batch.isEmpty())
        return;
    ShowRefundBatch(batch);
}

} // namespace zarn::ar
