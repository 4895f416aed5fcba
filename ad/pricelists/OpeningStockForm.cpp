// The "Load Stock" dialog over the staged opening-stock lines.
#include "zarn/ad/OpeningStock.h"
#include "zarn/ad/PriceListForms.h"

#include "LoadText.h"

#include "zarn/base/Calc.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::ad {

using loads::s;

namespace {
// Lets the user build, correct and post staged stock lines in one dialog. The grid and the detail
// edits share one dataset, so a row typed, picked or imported appears in both at once. Button
// clicks run an action under a guard and then refresh which buttons are enabled; the edits feed
// the same actions through an event filter that remembers the last focused edit for Pick. Posting
// and OK first save the row being edited, because the posting routine is not handed the form's
// dataset. Closing does the same and is refused while that row cannot be saved.
QPushButton *stockButton(QWidget *owner, const char *name, int caption)
{
    auto *b = new QPushButton(LoadZarnResString(caption), owner);
    b->setObjectName(s(name));
    b->setAutoDefault(false); // Return walks the details instead
    return b;
}
} // namespace

TfrmLoadOpeningStock::TfrmLoadOpeningStock(TdmSys &sys, QWidget *parent)
    : QDialog(parent), sys_(sys), tblToAdd_(sys.MainCon())
{
    setObjectName(s("frmLoadOpeningStock"));
    setWindowTitle(s("Load Stock"));
    rules_ = std::make_unique<TLoadOpenStockRules>(sys, tblToAdd_);
    tblToAdd_.open();
    tblToAdd_[s("Item")].displayLabel = LoadZarnResString(3008);
    tblToAdd_[s("Description")].displayLabel = LoadZarnResString(3007);
    tblToAdd_[s("Qty")].displayLabel = LoadZarnResString(3038);
    // The lambda returns display text and writes nothing, so a row without a number shows "(Auto
    // Gen.)" while its field stays blank.
    tblToAdd_[s("RNum")].onGetText = [](const db::Field &f) {
        return f.asString().trimmed().isEmpty() ? s("(Auto Gen.)") : f.asString().trimmed();
    };

    dbgItems = new ui::DBGrid(&tblToAdd_, s("Items"), this);
    dbgItems->setObjectName(s("dbgItems"));
    dbgItems->dataSetModel()->setColumns({s("Item"), s("Description"), s("Qty")});
    // Section 1 is Description, the second of the three columns set above, so it takes the spare
    // width.
    dbgItems->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgItems->setMinimumSize(560, 220);
    auto *grid = new QGroupBox(s("Items"), this);
    (new QVBoxLayout(grid))->addWidget(dbgItems);

    gbDetails = new QGroupBox(s("Details"), this);
    gbDetails->setObjectName(s("gbDetails"));
    auto *form = new QGridLayout(gbDetails);
    struct DetailEdit {
        const char *field, *caption;
        bool shown;
    };
    // Entity and Location depend on the system settings. A detail left out gets no edit at all, so
    // lookups in edits for those two can come back null; Item and Date are unconditional.
    const DetailEdit details[] = {{"Item", "Item # :", true},
                                  {"RNum", "New Item # :", true},
                                  {"Description", "Description :", true},
                                  {"Entity", "Entity :", sys.MultiAcct()},
                                  {"ItemLoc", "Location :", sys.MultiLoc()},
                                  {"Qty", "Quantity :", true},
                                  {"Date", "Date :", true},
                                  {"Cost", "Cost :", true},
                                  {"Buff", "Buffered Cost :", true},
                                  {"Dye", "Dye Batch :", true},
                                  {"Roll", "Roll # :", true},
                                  {"BinLoc", "Bin Location :", true}};
    int row = 0;
    for (const DetailEdit &d : details) {
        if (!d.shown)
            continue;
        auto *e = new ui::DBEdit(&tblToAdd_, s(d.field), s(d.caption), gbDetails);
        e->setObjectName(s("dbe") + s(d.field));
        // The filter is what gives an edit its Enter, F5 and double-click handling, and what keeps
        // pickFor_ current.
        e->installEventFilter(this);
        edits.insert(s(d.field), e);
        form->addWidget(new QLabel(s(d.caption), gbDetails), row / 2, (row % 2) * 2);
        form->addWidget(e, row / 2, (row % 2) * 2 + 1);
        ++row;
    }

    bbnOK = stockButton(this, "bbnOK", 2000);
    bbnCancel = stockButton(this, "bbnCancel", 2005);
    bbnPost = stockButton(this, "bbnPost", 2035);
    bbnPick = stockButton(this, "bbnPick", 2002);
    // A click on Pick must not take the focus, so the cursor stays in the edit being filled.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnAdd = stockButton(this, "bbnAdd", 2006);
    bbnDelete = stockButton(this, "bbnDelete", 2004);
    bbnImport = stockButton(this, "bbnImport", 2158);
    bbnClear = stockButton(this, "bbnClear", 2060);
    const std::pair<QPushButton *, std::function<void()>> actions[] = {
        {bbnOK, [this] { actOK(); }},         {bbnCancel, [this] { actCancel(); }},
        {bbnPost, [this] { actPost(); }},     {bbnPick, [this] { actPick(); }},
        {bbnAdd, [this] { actAdd(); }},       {bbnDelete, [this] { actDelete(); }},
        {bbnImport, [this] { actImport(); }}, {bbnClear, [this] { actClear(); }}};
    auto *buttons = new QVBoxLayout;
    for (const auto &[b, run] : actions) {
        // run is captured by copy, since the actions array is gone once the constructor returns.
        // The button states are worked out again after the action, because some of what they
        // depend on may not raise a dataset signal.
        connect(b, &QPushButton::clicked, this, [this, run = run] {
            ui::runGuarded(run);
            updateActions();
        });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(grid, 1);
    left->addWidget(gbDetails);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    connect(&tblToAdd_, &db::DataSet::stateChanged, this, &TfrmLoadOpeningStock::updateActions);
    connect(&tblToAdd_, &db::DataSet::dataChanged, this, &TfrmLoadOpeningStock::updateActions);
    CenterFormOnScreen(this);
    updateActions();
}

// A half-typed row is dropped, not saved. This happens in the body, while the rules object and the
// dataset still exist.
TfrmLoadOpeningStock::~TfrmLoadOpeningStock()
{
    if (tblToAdd_.isActive() && tblToAdd_.state() != db::DataSetState::Browse)
        tblToAdd_.cancel();
}

// Works out the button states from the dataset's state, its row count and pickFor_. It must run
// after a change to any of these; the dataset signals, the event filter and the button handler see
// to that. Add and OK are left alone and stay enabled.
void TfrmLoadOpeningStock::updateActions()
{
    const bool editing =
        tblToAdd_.state() == db::DataSetState::Edit || tblToAdd_.state() == db::DataSetState::Insert;
    const bool rows = !tblToAdd_.isEmpty();
    bbnCancel->setEnabled(editing);
    // Editing counts as well as rows, because Delete also abandons a new row that has not been
    // saved yet.
    bbnDelete->setEnabled(rows || editing);
    bbnClear->setEnabled(rows);
    bbnPost->setEnabled(rows);
    // The import fills the same dataset, so it has to wait until the row being edited is saved or
    // cancelled.
    bbnImport->setEnabled(!editing);
    bbnPick->setEnabled(pickFor_ == edits.value(s("Item")) || pickFor_ == edits.value(s("Date")));
}

// Returning true swallows the event, so Enter handled here does not reach the dialog's own key
// handling. Focus events are noted and passed on, as the edit still needs them.
bool TfrmLoadOpeningStock::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (e->type() == QEvent::FocusIn) {
        pickFor_ = w;
        updateActions();
    } else if (e->type() == QEvent::MouseButtonDblClick &&
               (w == edits.value(s("Item")) || w == edits.value(s("Date")))) {
        // Set again here so that actPick works on the edit that was clicked, whatever was focused
        // before.
        pickFor_ = w;
        ui::runGuarded([this] { actPick(); });
        return true;
    } else if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // F5 in a cost opens the desk calculator on it.
        if (k->key() == Qt::Key_F5 && (w == edits.value(s("Cost")) || w == edits.value(s("Buff")))) {
            ui::runGuarded([&] { CalcKeyPopup(static_cast<ui::DBEdit *>(w), k->key(), k->modifiers(), false); });
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter walks the details; on the last one it saves the row and starts the next.
            const QList<ui::DBEdit *> order = [this] {
                QList<ui::DBEdit *> o;
                for (const char *f : {"Item", "RNum", "Description", "Entity", "ItemLoc", "Qty", "Date", "Cost",
                                      "Buff", "Dye", "Roll", "BinLoc"})
                    if (edits.contains(s(f)))
                        o << edits[s(f)];
                return o;
            }();
            // A widget outside the list gives -1, which fails both tests below and falls through
            // to the default handling.
            const qsizetype at = order.indexOf(static_cast<ui::DBEdit *>(w));
            if (at >= 0 && at + 1 < order.size()) {
                order[at + 1]->setFocus();
                return true;
            }
            if (at + 1 == order.size()) {
                ui::runGuarded([this] { actAdd(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Saving comes first: if the pending row is refused, the exception leaves before append and the
// user stays on that row.
void TfrmLoadOpeningStock::actAdd()
{
    tblToAdd_.checkBrowseMode();
    tblToAdd_.append();
    edits[s("Item")]->setFocus();
}

void TfrmLoadOpeningStock::actCancel()
{
    if (tblToAdd_.state() != db::DataSetState::Browse)
        tblToAdd_.cancel();
}

// A row still being inserted is not in the table yet, so it is cancelled instead of deleted.
void TfrmLoadOpeningStock::actDelete()
{
    if (tblToAdd_.state() == db::DataSetState::Insert)
        return tblToAdd_.cancel();
    if (!tblToAdd_.isEmpty())
        tblToAdd_.deleteRecord();
}

void TfrmLoadOpeningStock::actClear()
{
    if (tblToAdd_.isEmpty())
        return;
    if (ui::showMessage(ui::MessageKind::Warning, 5002, LoadZarnResString(5002, {215}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // The pending edit is dropped after the user agrees, so answering No keeps it.
    if (tblToAdd_.state() != db::DataSetState::Browse)
        tblToAdd_.cancel();
    // There is no WHERE, so the whole staging table is emptied. The statement bypasses the
    // dataset, which would go on showing the old rows without the refresh.
    sys_.MainCon()->execute(s("DELETE FROM LoadOpenStock"));
    tblToAdd_.refresh();
}

void TfrmLoadOpeningStock::actImport()
{
    if (InstalledExcelVersion() <= 0) {
        ui::showMessage(ui::MessageKind::Info, -1, s("Microsoft Excel is not installed."));
        return;
    }
    const QString folder = sys_.Sys()[s("XLPriceLst")].asString().trimmed();
    const std::optional<QString> path = ui::prompter().openFile(s("Open"), folder, LoadWorkbookFilter());
    // An empty result means the user left the file dialog, and nothing is imported.
    if (!path || path->trimmed().isEmpty())
        return;
    Import(*path);
}

void TfrmLoadOpeningStock::Import(const QString &path)
{
    PleaseWait(LoadZarnResString(5000));
    // The guard also runs when the import throws, so the wait notice is taken down on failure too.
    // Refreshing is limited to browse state because it would otherwise disturb the refused row.
    const auto done = qScopeGuard([this] {
        PleaseWaitEnd();
        // A refused row stays open for the user; the rest is read again.
        if (tblToAdd_.state() == db::DataSetState::Browse)
            tblToAdd_.refresh();
    });
    // The import stops at a refused row, which stays open for the user; the
    // rows before are staged and marked.
    ImportOpeningStock(sys_, tblToAdd_, path);
    // Ended ahead of the guard so the notice is gone before the closing message waits for the
    // user.
    PleaseWaitEnd();
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

// Saves the pending row, posts the staged lines under the user's name and keeps the outcome in
// lastPost. The module user's name is preferred; the connection's user name stands in when it is
// empty.
void TfrmLoadOpeningStock::actPost()
{
    tblToAdd_.checkBrowseMode();
    if (tblToAdd_.isEmpty())
        return;
    const QString user = CurrentModuleUser().userName.isEmpty() ? sys_.MainCon()->userName()
                                                                : CurrentModuleUser().userName;
    // Runs on success and on failure alike, so the grid shows what is still staged after the
    // posting.
    const auto refresh = qScopeGuard([this] {
        if (tblToAdd_.state() == db::DataSetState::Browse)
            tblToAdd_.refresh();
    });
    const OpeningStockPost post = PostOpeningStock(sys_, user);
    lastPost = post;
    // With no line passed over a plain message is enough; otherwise it names the batch and the
    // number passed over.
    if (post.passedOver == 0)
        ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    else
        ui::showMessage(ui::MessageKind::Info, 17130,
                        ZarnFormat(LoadZarnResString(17130), {post.batch.trimmed(), post.passedOver}));
}

void TfrmLoadOpeningStock::actOK()
{
    tblToAdd_.checkBrowseMode();
    // Rows still staged at this point need a confirmation; answering no keeps the dialog open,
    // with the pending row already saved.
    if (!tblToAdd_.isEmpty() && !ui::confirm(8147, LoadZarnResString(8147)))
        return;
    closing_ = true;
    accept();
}

// Fills Item or Date from a picker, depending on pickFor_. The dataset is put into edit or insert
// state only after something was chosen, so a dismissed picker leaves the row untouched. With no
// rows there is nothing to edit, so a new one is appended.
void TfrmLoadOpeningStock::actPick()
{
    if (pickFor_ == edits.value(s("Item"))) {
        QString item;
        TItemTypes products;
        products.insert(itProduct);
        orders::PickItem(tblToAdd_[s("Item")].asString(), products, false, true, QString(), item);
        if (!item.trimmed().isEmpty()) {
            if (tblToAdd_.state() == db::DataSetState::Browse)
                tblToAdd_.isEmpty() ? tblToAdd_.append() : tblToAdd_.edit();
            tblToAdd_[s("Item")].setText(item);
        }
    } else if (pickFor_ == edits.value(s("Date"))) {
        if (const std::optional<QDate> d = ui::prompter().pickDate(s("Date"), tblToAdd_[s("Date")].asDate())) {
            if (tblToAdd_.state() == db::DataSetState::Browse)
                tblToAdd_.isEmpty() ? tblToAdd_.append() : tblToAdd_.edit();
            tblToAdd_[s("Date")].setAsDate(*d);
        }
    }
}

void TfrmLoadOpeningStock::closeEvent(QCloseEvent *e)
{
    // A row being edited is saved first; one that cannot be stays open.
    if (!ui::runGuarded([this] { tblToAdd_.checkBrowseMode(); }))
        return e->ignore();
    QDialog::closeEvent(e);
}

// Escape arrives here, so it saves the pending row as closing does, and the dialog stays open if
// that fails.
void TfrmLoadOpeningStock::reject()
{
    if (ui::runGuarded([this] { tblToAdd_.checkBrowseMode(); }))
        QDialog::reject();
}

} // namespace zarn::ad
