// "Request RMA": the dialog over the return's lines.
#include "zarn/ip/ItemHistRpt.h"
#include "zarn/ip/Returns.h"
#include "zarn/ip/ReturnedStock.h"
#include "zarn/ip/StockLabels.h"

#include "StockForms.h"

#include "zarn/base/GridUtil.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/base/ManualNumbers.h"
#include "zarn/ip/EditPORules.h"
#include "zarn/ip/IPPosting.h"
#include "zarn/ip/POFactorPicks.h"
#include "zarn/ip/SetIPDispatchDate.h"
#include "zarn/ip/StockReturns.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <map>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString rf(const char *s)
{
    return QString::fromLatin1(s);
}

// The item-type pictures of the lines, in pixels.
constexpr int kItemTypePicture = 15;

} // namespace

// Makes the stock routines reachable from the shell. The two registrations bind a string name to a
// callable with a fixed signature, so a renamed routine or a changed parameter is not something
// the compiler can match up with code that looks it up by name.
void InstallStockReturns()
{
    RegisterShellRoutine(rf("ExecuteReturnsForOrder"),
                         std::function<void(QString)>([](QString number) { ExecuteReturnsForOrder(number); }));
    RegisterShellRoutine(rf("ShowStockWastage"), std::function<void()>([] { ShowStockWastage(); }));
    InstallStockLabels();
    InstallReturnStock();
    InstallItemHistoryReport();
}

// The form lives on the stack for the length of the modal run, with the main window as parent. The
// result of runModal is not needed, because the posting and printing happen inside the form's own
// OK action.
void ExecuteReturnsForOrder(const QString &number)
{
    TfrmReturns form(number, TModuleMainWindow::Current());
    ui::prompter().runModal(form);
}

// The rules object comes first, because the grid, the labels and the signal handlers below work on
// its line table. Signals are connected after the widgets they touch exist, and the closing
// showCurrent fills the labels without waiting for a scroll.
TfrmReturns::TfrmReturns(const QString &poNumber, QWidget *parent) : QDialog(parent)
{
    setObjectName(rf("frmReturns"));
    setWindowTitle(rf("Request RMA"));
    TdmSys &sys = StockSys();
    rules_ = std::make_unique<TReturnsRules>(sys, poNumber, CurrentModuleUser().userName);
    db::Table &l = rules_->Lines();

    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *order = new QGroupBox(LoadZarnResString(9), this);
    auto *orderBox = new QVBoxLayout(order);
    // The columns are read by position below: 0 company, 1 phone, 2 fax. With no vendor row the
    // list is empty, value() yields an invalid variant and the labels show their captions alone.
    const QVariantList vend = sys.MainCon()->row(rf("SELECT COMPANY, PHONE, FAX FROM VEND WHERE ID = :I"),
                                                 {{rf("I"), rules_->Vendor()}});
    const auto label = [&](const char *name, const QString &text, QWidget *box, QVBoxLayout *into) {
        auto *w = new QLabel(text, box);
        w->setObjectName(QLatin1String(name));
        into->addWidget(w);
        return w;
    };
    lblNumber = label("lblNumber", rf("P.O. # : ") + poNumber.trimmed(), order, orderBox);
    lblVendor = label("lblVendor", rf("Vendor : ") + rules_->Vendor().trimmed() + rf(" - ") + vend.value(0).toString().trimmed(),
                      order, orderBox);
    lblPhone = label("lblPhone", rf("Phone : ") + vend.value(1).toString().trimmed(), order, orderBox);
    lblFax = label("lblFax", rf("Fax : ") + vend.value(2).toString().trimmed(), order, orderBox);
    left->addWidget(order);

    auto *gbLines = new QGroupBox(rf("Lines"), this);
    gbLines->setObjectName(rf("gbLines"));
    auto *linesBox = new QVBoxLayout(gbLines);
    dbgLines = new ui::DBGrid(&l, gbLines->title(), gbLines);
    dbgLines->setObjectName(rf("dbgLines"));
    QStringList columns{rf("Item"), rf("ItemType"), rf("ShortName"), rf("Desc"), rf("UofM"), rf("Qty"),
                        rf("Cost"),  rf("Extend"),   rf("ReturnQty"), rf("Tick")};
    // The location name has no use with a single location. Dropping it shifts the later columns,
    // so Tick is at index 9 with locations and 8 without; code that needs a column finds it by
    // field name.
    if (!sys.MultiLoc())
        columns.removeAll(rf("ShortName"));
    dbgLines->dataSetModel()->setColumns(columns);
    dbgLines->setEditing(true);
    dbgLines->setMinimumSize(760, 220);
    linesBox->addWidget(dbgLines);
    // These three start blank and are filled by showCurrent from the line under the cursor.
    lblRoll = label("lblRoll", QString(), gbLines, linesBox);
    lblDyeBatch = label("lblDyeBatch", QString(), gbLines, linesBox);
    lblFactor = label("lblFactor", QString(), gbLines, linesBox);
    left->addWidget(gbLines, 1);
    root->addLayout(left, 1);

    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnCancel = StockButton(LoadZarnResString(2001), "bbnCancel", this);
    bbnHelp = StockButton(LoadZarnResString(2003), "bbnHelp", this);
    bbnChangeUofM = StockButton(rf("Change Unit Of Measure"), "bbnChangeUofM", this);
    root->addLayout(StockButtonColumn(this, {{bbnOK, [this] { actOKExecute(); }},
                                             {bbnCancel, [this] { reject(); }},
                                             {bbnHelp, [] {}},
                                             {bbnChangeUofM, [this] { actChangeUofM(); }}}));
    auto *changeUofM = new QAction(rf("Change Unit Of Measure"), dbgLines);
    changeUofM->setObjectName(rf("actChangeUofM"));
    // The menu entry goes through runGuarded, because an exception must not leave a slot and pass
    // through Qt's event loop.
    connect(changeUofM, &QAction::triggered, this, [this] { ui::runGuarded([this] { actChangeUofM(); }); });
    dbgLines->addAction(changeUofM);
    // With this policy Qt builds the grid's right-click menu from the actions added to it, so no
    // menu code is needed.
    dbgLines->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(dbgLines, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const db::Field *f = dbgLines->dataSetModel()->fieldAt(index.column());
        if (f && f->name().compare(QLatin1String("Tick"), Qt::CaseInsensitive) == 0)
            toggleTick();
    });
    dbgLines->installEventFilter(this);
    connect(&l, &db::DataSet::scrolled, this, [this] { showCurrent(); });
    connect(&l, &db::DataSet::stateChanged, this, [this] { RefreshCommands(); });
    // The loop below looks widths up with at(), which throws for a name that is not here. A column
    // added to the list above therefore needs an entry in this map too; the spare ShortName entry
    // does no harm when that column is dropped.
    const std::map<QString, int> widths{{rf("Item"), 110},   {rf("ItemType"), 27}, {rf("ShortName"), 70}, {rf("Desc"), 250},
                                        {rf("UofM"), 40},    {rf("Qty"), 60},      {rf("Cost"), 60},      {rf("Extend"), 70},
                                        {rf("ReturnQty"), 60}, {rf("Tick"), 30}};
    for (int c = 0; c < columns.size(); ++c)
        dbgLines->setColumnTextWidth(c, widths.at(columns[c]));
    // The item type as its picture, not its name.
    orders::ShowItemTypePictures(*dbgLines, l, rf("ItemType"), kItemTypePicture);
    StretchGridColumn(dbgLines, &l[rf("Desc")]);
    resize(1000, 480);
    CenterFormOnScreen(this);
    showCurrent();
    RefreshCommands();
}

TfrmReturns::~TfrmReturns() = default;

// Shows the details of the current line that have no grid column. An empty table has no record to
// read, so its fields are left alone and the texts become blank.
void TfrmReturns::showCurrent()
{
    db::Table &l = rules_->Lines();
    const bool any = !l.isEmpty();
    lblRoll->setText(rf("Roll # : ") + (any ? l[rf("LocalRefNo")].asString().trimmed() : QString()));
    lblDyeBatch->setText(rf("Dye Batch : ") + (any ? l[rf("SupplyLot")].asString().trimmed() : QString()));
    lblFactor->setText(any ? l[rf("Factor_DSP")].asString() : QString());
    RefreshCommands();
}

void TfrmReturns::toggleTick()
{
    // Taken before the toggle, because a reload can move or clear the grid's current cell.
    // Afterwards the index is built anew from row and column, as an old QModelIndex must not be
    // used once its model has been reset.
    const QModelIndex at = dbgLines->currentIndex();
    ui::runGuarded([this] { rules_->ToggleTick(); });
    // A line left in edit shows its buffer already; a reload would lose it.
    if (rules_->Lines().state() == db::DataSetState::Browse)
        dbgLines->dataSetModel()->reload();
    // The cell stays where the user ticked.
    if (at.isValid())
        dbgLines->setCurrentIndex(dbgLines->model()->index(at.row(), at.column()));
    RefreshCommands();
}

bool TfrmReturns::eventFilter(QObject *watched, QEvent *event)
{
    // Space on the Tick column ticks as a double-click does.
    if (watched == dbgLines && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // With no current cell the column is -1, hence the null check on the field.
        const db::Field *f = dbgLines->dataSetModel()->fieldAt(dbgLines->currentIndex().column());
        if (f && f->name().compare(QLatin1String("Tick"), Qt::CaseInsensitive) == 0) {
            toggleTick();
            // Swallows the key, so the grid does not also act on the space that has just toggled
            // the line.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Brings the buttons in line with the rules: OK needs at least one ticked line, and the unit
// button follows the current line. It must run after a tick, a scroll or a change of edit state,
// since the buttons do not follow the rules by themselves.
void TfrmReturns::RefreshCommands()
{
    if (!bbnOK)
        return;
    bbnOK->setEnabled(rules_->TickCount() > 0);
    bbnHelp->setEnabled(false);
    bbnChangeUofM->setEnabled(rules_->CanChangeUofM());
}

void TfrmReturns::actChangeUofM()
{
    // Tested again here because RefreshCommands disables the button but not the context menu
    // action, which can still be triggered.
    if (!rules_->CanChangeUofM())
        return;
    int factorId = 0;
    // The pick returns its choice through factorId; a false result leaves the line's unit as it
    // was.
    if (!CallPickOrderFactor(StockSys().MainCon(), rules_->Lines()[rf("Item")].asString(), factorId))
        return;
    rules_->ChangeUofM(factorId);
    dbgLines->dataSetModel()->reload();
    showCurrent();
}

// Carries the return through in a fixed order: dispatch details, RMA number, the run, the posting
// of its batch, then the offer to print. The user's answers are gathered before Run writes the
// documents.
void TfrmReturns::actOKExecute()
{
    if (rules_->TickCount() <= 0)
        return;
    ui::runGuarded([this] {
        TdmSys &sys = StockSys();
        // The line being edited is checked as leaving it would.
        rules_->Lines().checkBrowseMode();
        TReturnDispatch d;
        d.RequiredDate = NewPORequiredDate(QDate::currentDate(), sys.Sys()[rf("PODAYS")].asInteger());
        // Leaving here ends just the guarded lambda: no RMA number has been taken, the dialog
        // stays open and the lines after runGuarded still execute.
        if (!CallSetIPDispatchDate(d.RequiredDate, d.Exact, d.DispatchDate, d.MethodID, d.ShipMode, d.WarehouseID))
            return;
        QString rma;
        {
            TSysNumbers numbers(sys);
            // TakeRMANumber returns an empty string for a number already in use, having told the
            // user, so the question is put again. typed is declared inside the loop and starts
            // empty on each round.
            while (rma.isEmpty()) {
                QString typed;
                AskManualPONumber(1, typed, numbers);
                rma = rules_->TakeRMANumber(typed);
            }
        }
        const TReturnResult made = rules_->Run(d, rma);
        const QString path = sys.MainCon()->path();
        // Must follow Run, which commits the batch this call posts by its number.
        CallIPAdjustmentPosting(made.Batch, CurrentModuleUser().userName, path);
        if (ui::showMessage(ui::MessageKind::Info, -1, made.Confirmation, ui::Button::Yes | ui::Button::No) == ui::Button::Yes) {
            if (!PrinterInstalled())
                ui::showMessage(ui::MessageKind::Error, 6547, FormatZarnMessage(6547));
            else
                orders::PrintPurchaseOrders(rf("P"), rules_->Vendor(), made.RMA, QString(), false);
        }
        // Reached whether or not the user prints; a missing printer gives a message and the form
        // still closes, as the RMA exists by then.
        accept();
    });
    // Run walks the table to its end, so the cursor is put back on the first line and the grid
    // reloaded to match.
    rules_->Lines().first();
    dbgLines->dataSetModel()->reload();
}

} // namespace zarn::ip
