/*
 * Runs a physical stock count under a batch: the user picks or creates the batch, types counted
 * quantities against a list of stock items, prints a variance report and then adjusts the stock.
 * The form owns the batch header table, while a TStockTake built on the same batch holds the list
 * and does the counting, restoring, adjusting and killing. Filters reopen the list, scrolling it
 * loads the current row's count into the quantity box, and the buttons go through one guarded path
 * that ends in refresh. The header must be open before the TStockTake is made, and the controls
 * must exist before the list is opened.
 */
#include "zarn/ip/IPCount.h"

#include "StockForms.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/ip/AdjustRules.h"
#include "zarn/ip/VarianceRpt.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

TdmSys &countSys()
{
    return StockSys();
}

// Rows counted in this batch are drawn in red, selected or not.
class TCountDelegate : public ui::DataGridDelegate {
public:
    // The batch text is kept as passed in and compared with the mark exactly, padding included, so
    // it must be the untrimmed number that Batch() returns.
    TCountDelegate(ui::DBGrid *grid, QString batch) : ui::DataGridDelegate(grid), batch_(std::move(batch)) {}
    // Model column holding the mark; -1 turns the colouring off.
    int markColumn = -1;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option arrives const, so the colours are changed on a copy and the base class paints
        // from that.
        QStyleOptionViewItem cell = option;
        // The mark is read from the same row whichever cell is being painted, so the whole row
        // changes colour and not just one cell.
        if (markColumn >= 0 && index.sibling(index.row(), markColumn).data().toString() == batch_) {
            cell.palette.setColor(QPalette::Text, Qt::red);
            // Selected text is drawn with HighlightedText, so a counted row needs both roles
            // changed; the pale tint stays readable on a selection background.
            cell.palette.setColor(QPalette::HighlightedText, QColor(255, 200, 200));
        }
        ui::DataGridDelegate::paint(painter, cell, index);
    }

private:
    QString batch_;
};

// The grid's columns; the last, the mark, is not shown.
QStringList countColumns(TdmSys &sys)
{
    // The order here fixes the grid's column numbers. Mark must stay last, because buildForm and
    // reopen both find it as size - 1: column 8 of nine without locations, column 9 of ten when
    // ItemLoc is added.
    QStringList columns{QStringLiteral("Class"), QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("UOfMSales")};
    if (sys.MultiLoc())
        columns << QStringLiteral("ItemLoc");
    columns << QStringLiteral("OnHand") << QStringLiteral("BinLocation") << QStringLiteral("SupplyLot")
            << QStringLiteral("LocalRefNo") << QStringLiteral("Mark");
    return columns;
}

} // namespace

void ShowPhysicalCount()
{
    // The result may be an existing number or the word NEW, which openHeader turns into a fresh
    // batch. An empty result ends the call before any form is built.
    const QString batch = ledgers::SelectBatchOrNew(QStringLiteral("PC"), true, 0);
    if (batch.isEmpty())
        return;
    TfrmPhysicalCount form(batch, CurrentModuleUser().userName, TModuleMainWindow::Current());
    ui::prompter().runModal(form);
}

// Each step needs the one before: Batch() reads the number from the opened header, buildForm binds
// the grid to the list owned by take_, and reopen reads its filters from the controls. An
// exception in openHeader leaves the constructor, so no form is shown for a header that could not
// be opened.
TfrmPhysicalCount::TfrmPhysicalCount(const QString &batch, const QString &userName, QWidget *parent)
    : TKvoRptForm(parent), tblBatchTTL(countSys().MainCon(), QStringLiteral("BATCHTTL")), userName_(userName)
{
    setObjectName(QStringLiteral("frmPhysicalCount"));
    tblBatchTTL.setIndexName(QStringLiteral("PK_BATCH"));
    tblBatchTTL.open();
    openHeader(batch);
    take_ = std::make_unique<TStockTake>(countSys(), Batch(), userName_);
    take_->SetHeader(&tblBatchTTL);
    buildForm();
    setWindowTitle(QStringLiteral("Physical Inventory Count : ") + Batch().trimmed());
    PleaseWait(LoadZarnResString(5000));
    // The guard takes the wait message down even when opening the list throws.
    const auto waited = qScopeGuard([] { PleaseWaitEnd(); });
    reopen();
    refresh();
}

// Last chance to store a header edit still pending when the form goes away. A destructor must not
// let the exception out, so a failed post drops the edit instead.
TfrmPhysicalCount::~TfrmPhysicalCount()
{
    if (tblBatchTTL.isActive() && tblBatchTTL.state() != db::DataSetState::Browse) {
        try {
            tblBatchTTL.post();
        } catch (const std::exception &) {
            tblBatchTTL.cancel();
        }
    }
}

// Returns the number as stored, which may carry padding; callers trim it for titles and messages
// but pass it untrimmed as a key. It is empty while the table is closed.
QString TfrmPhysicalCount::Batch() const
{
    return tblBatchTTL.isActive() ? tblBatchTTL[QStringLiteral("BATCH")].asString() : QString();
}

// Leaves the table on the wanted batch and then asks for it to be edited, whether the record was
// just created or found. Each kind of failure gets its own message number, with the underlying
// exception attached where there is one.
void TfrmPhysicalCount::openHeader(const QString &batch)
{
    TdmSys &sys = countSys();
    if (batch == QLatin1String("NEW")) {
        try {
            // The period is read before the append, so a failure here leaves no half-made record
            // behind.
            const QString period = sys.Sys()[QStringLiteral("GLPERIOD")].asString();
            tblBatchTTL.append();
            tblBatchTTL[QStringLiteral("PERIOD")].setAsString(period);
            // The number goes straight into the field of the record being inserted, so it must
            // come after append and before post.
            TSysNumbers(sys).SetNextBatchNumber(tblBatchTTL[QStringLiteral("BATCH")]);
            tblBatchTTL[QStringLiteral("BATCHTYPE")].setAsString(QStringLiteral("PC"));
            tblBatchTTL[QStringLiteral("CLOSING")].setAsBoolean(false);
            tblBatchTTL[QStringLiteral("PRNJRNL")].setAsBoolean(false);
            tblBatchTTL[QStringLiteral("DATE")].setAsDate(NewBatchDate(sys, period));
            tblBatchTTL.post();
        } catch (const std::exception &) {
            // A failure after append leaves the record in insert state, and it has to be cancelled
            // before the error is passed on.
            if (tblBatchTTL.state() != db::DataSetState::Browse)
                tblBatchTTL.cancel();
            throw EZarnException(6232, {215}, {}, std::current_exception());
        }
    } else if (!tblBatchTTL.findKey({batch})) {
        throw EZarnException(6006, {215});
    }
    try {
        // A record just posted is back in browse state, so the new batch needs this step as much
        // as a found one does.
        sys.EditRecord(tblBatchTTL);
    } catch (const std::exception &) {
        throw EZarnException(6156, {}, {batch.trimmed()}, std::current_exception());
    }
}

void TfrmPhysicalCount::buildForm()
{
    TdmSys &sys = countSys();
    using namespace reportcontrols;
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);
    auto *choices = new QHBoxLayout;
    rptClass = new TKvoRptAllCmb(this);
    rptClass->setObjectName(QStringLiteral("rptClass"));
    rptClass->setTitle(QStringLiteral("Item Class"));
    rptClass->DisplayLabel = QStringLiteral("Item Class");
    rptClass->SetAllCaption(QStringLiteral("Classes"));
    rptSubClass = new TKvoRptAllCmb(this);
    rptSubClass->setObjectName(QStringLiteral("rptSubClass"));
    rptSubClass->setTitle(QStringLiteral("Item Sub Class"));
    rptSubClass->DisplayLabel = QStringLiteral("Item Sub Class");
    rptSubClass->SetAllCaption(QStringLiteral("Sub Classes"));
    {
        db::Query q(sys.MainCon(), QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
        q.open();
        // The description is what the user sees and the code is the key, which reopen hands to the
        // filter through GetKey.
        for (q.first(); !q.eof(); q.next())
            rptClass->AddItem(q[QStringLiteral("CLASSDESC")].asString(), q[QStringLiteral("CLASS")].asString());
        db::Query s(sys.MainCon(), QStringLiteral("SELECT SUBCLASS, CLASSDESC FROM SUBCLASS ORDER BY SUBCLASS"));
        s.open();
        for (s.first(); !s.eof(); s.next())
            rptSubClass->AddItem(s[QStringLiteral("CLASSDESC")].asString(), s[QStringLiteral("SUBCLASS")].asString());
    }
    rptOptions = new TKvoRptCheckGroup(this);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->setTitle(QStringLiteral("Other Options"));
    rptOptions->DisplayLabel = QStringLiteral("Other Options");
    // The order matters: reopen reads box 0 as hiding zero quantities and box 1 as showing only
    // variances.
    rptOptions->SetItems({QStringLiteral("Hide Zero Quantity"), QStringLiteral("Only Show Variances")});
    nvcBatch = new TKvoRptNVC(this);
    nvcBatch->DisplayLabel = QStringLiteral("Batch");
    // Read through the form when the footer is asked for, so the text follows the header and is
    // not a copy taken now.
    nvcBatch->OnGetFooter = [this](QObject *, QString &text) { text = Batch().trimmed(); };
    // Shared by the three filter controls. Reopening runs a query that can throw, hence the guard.
    const auto changed = [this](QObject *) { ui::runGuarded([this] { reopen(); }); };
    rptClass->OnChange = changed;
    rptSubClass->OnChange = changed;
    rptOptions->OnClick = [changed](QObject *s, int) { changed(s); };
    choices->addWidget(rptClass);
    choices->addWidget(rptSubClass);
    choices->addWidget(rptOptions);
    left->addLayout(choices);

    auto *descRow = new QHBoxLayout;
    dbeDesc = new ui::DBEdit(&tblBatchTTL, QStringLiteral("DESC"), LoadZarnResString(162), this);
    dbeDesc->setObjectName(QStringLiteral("dbeDesc"));
    auto *descLabel = new QLabel(LoadZarnResString(162) + QStringLiteral(" :"), this);
    descLabel->setBuddy(dbeDesc);
    descRow->addWidget(descLabel);
    descRow->addWidget(dbeDesc, 1);
    left->addLayout(descRow);

    db::Query &list = take_->List();
    dbgCount = new ui::DBGrid(QStringLiteral("Stock"), this);
    dbgCount->setObjectName(QStringLiteral("dbgCount"));
    dbgCount->setMinimumWidth(760);
    // Bound before the list opens and for good: the list holds every stock
    // item, so its rows are counted as they are read, a page at a time as
    // the grid scrolls, and opening it costs its first page only.
    dbgCount->bind(&list);
    dbgCount->dataSetModel()->setCountAsRead(true);
    // The mark decides the colour of its row; it is not shown itself.
    auto *delegate = new TCountDelegate(dbgCount, Batch());
    // A hidden column is still in the model, so the delegate can go on reading the mark from it.
    delegate->markColumn = int(countColumns(sys).size()) - 1;
    QAbstractItemDelegate *previous = dbgCount->itemDelegate();
    dbgCount->setItemDelegate(delegate);
    // A Qt view does not own its delegate, so setting a new one does not free the old one. It is
    // deleted only after it has been replaced.
    delete previous;
    left->addWidget(dbgCount, 1);
    // Moving to another row replaces whatever was typed in the quantity box with that row's count.
    connect(&list, &db::DataSet::scrolled, this, [this] { showCount(); });

    auto *entry = new QHBoxLayout;
    edNewQty = new QLineEdit(this);
    edNewQty->setObjectName(QStringLiteral("edNewQty"));
    auto *qtyLabel = new QLabel(QStringLiteral("New Quantity :"), this);
    qtyLabel->setBuddy(edNewQty);
    edNewQty->setAccessibleName(QStringLiteral("New Quantity"));
    bbnSet = StockButton(QStringLiteral("&Set"), "bbnSet", this);
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setMaxLength(10);
    edFind->setAccessibleName(QStringLiteral("Find"));
    bbnFind = StockButton(QStringLiteral("&Find"), "bbnFind", this);
    entry->addWidget(qtyLabel);
    entry->addWidget(edNewQty);
    entry->addWidget(bbnSet);
    entry->addStretch();
    entry->addWidget(edFind);
    entry->addWidget(bbnFind);
    left->addLayout(entry);

    auto *buttons = new QVBoxLayout;
    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnVariation = StockButton(QStringLiteral("&Variation"), "bbnVariation", this);
    bbnAdjust = StockButton(QStringLiteral("&Adjust"), "bbnAdjust", this);
    bbnRestore = StockButton(QStringLiteral("&Restore"), "bbnRestore", this);
    bbnKill = StockButton(QStringLiteral("&Kill"), "bbnKill", this);
    for (QPushButton *b : {bbnOK, bbnVariation, bbnAdjust, bbnRestore, bbnKill})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);
    // Ties a button to a member function. The refresh stands outside the guard, so the buttons are
    // brought up to date even after an action has failed.
    const auto on = [this](QPushButton *b, void (TfrmPhysicalCount::*act)()) {
        connect(b, &QPushButton::clicked, this, [this, act] {
            ui::runGuarded([this, act] { (this->*act)(); });
            refresh();
        });
    };
    on(bbnSet, &TfrmPhysicalCount::actSet);
    on(bbnRestore, &TfrmPhysicalCount::actRestore);
    on(bbnVariation, &TfrmPhysicalCount::actVariation);
    on(bbnAdjust, &TfrmPhysicalCount::actAdjust);
    on(bbnKill, &TfrmPhysicalCount::actKill);
    on(bbnFind, &TfrmPhysicalCount::actFind);
    on(bbnOK, &TfrmPhysicalCount::actOK);
    // Enter works like Set, except that an empty box is ignored. Text that is no number still
    // reaches actSet, which shows the error, although the Set button itself is disabled for such
    // text.
    connect(edNewQty, &QLineEdit::returnPressed, this, [this] {
        if (!edNewQty->text().trimmed().isEmpty()) {
            ui::runGuarded([this] { actSet(); });
            refresh();
        }
    });
    connect(edNewQty, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Setting the upper-case text fires this signal again: "ab1" becomes "AB1", and the second
    // pass finds nothing to change, so the recursion ends there.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        const QString up = t.toUpper();
        if (up != t)
            edFind->setText(up);
        refresh();
    });
    resize(1000, 560);
}

// Reads the filters from the controls and opens the list again through the same query object,
// which the grid stays bound to. Titles and the quantity format are put on the fields after the
// open, when the fields can be looked up.
void TfrmPhysicalCount::reopen()
{
    TStockTakeFilter f;
    f.Class = rptClass->GetKey();
    f.SubClass = rptSubClass->GetKey();
    f.HideZero = rptOptions->CheckBox(0) && rptOptions->CheckBox(0)->isChecked();
    f.OnlyVariances = rptOptions->CheckBox(1) && rptOptions->CheckBox(1)->isChecked();
    db::Query &list = take_->List();
    take_->OpenList(f);
    TdmSys &sys = countSys();
    const std::pair<const char *, const char *> titles[] = {{"Class", "Class"},        {"Item", "Item #"},
                                                            {"Desc", "Description"},   {"UOfMSales", "U Of M"},
                                                            {"OnHand", "On Hand"},     {"BinLocation", "Bin"},
                                                            {"SupplyLot", "Dye Batch"}, {"LocalRefNo", "Roll"},
                                                            {"ItemLoc", "Location"}};
    for (const auto &[field, title] : titles)
        if (db::Field *f = list.findField(QLatin1String(field)))
            f->displayLabel = QLatin1String(title);
    if (db::Field *f = list.findField(QStringLiteral("OnHand")))
        f->displayFormat = sys.GetQtyDisplayFormat();
    // Set once the titles are, so that the widths follow them; the fields
    // keep their titles when the list opens again.
    const QStringList columns = countColumns(sys);
    if (!columnsSet_) {
        dbgCount->dataSetModel()->setColumns(columns);
        columnsSet_ = true;
    }
    dbgCount->setColumnHidden(int(columns.size()) - 1, true);
    // Called directly so that the box shows the first row's count without relying on a scroll
    // signal.
    showCount();
    refresh();
}

// With no edit box yet or an empty list the text is left as it is.
void TfrmPhysicalCount::showCount()
{
    if (!edNewQty || take_->List().isEmpty())
        return;
    // A quantity format of "0" has no decimals, so two are used instead and a count of 12.5 is not
    // shown as a whole number.
    edNewQty->setText(db::formatValue(db::FieldType::Money, QVariant::fromValue(take_->Count()),
                                      countSys().GetQtyFormat() == QLatin1String("0") ? QStringLiteral("0.00")
                                                                                       : countSys().GetQtyFormat()));
}

// Sets the buttons from the present state: Set needs text that parses as an amount, Variation
// needs counted lines, Adjust needs the stock take's permission, and Find needs some text. It
// returns at once while the buttons are not yet built.
void TfrmPhysicalCount::refresh()
{
    if (!bbnOK)
        return;
    bbnSet->setEnabled(db::typedMoney(edNewQty->text().trimmed()).has_value());
    bbnVariation->setEnabled(take_->HasLines());
    bbnAdjust->setEnabled(take_->AdjustAllowed());
    bbnFind->setEnabled(!edFind->text().trimmed().isEmpty());
}

void TfrmPhysicalCount::actSet()
{
    const auto typed = db::typedMoney(edNewQty->text().trimmed());
    if (!typed) {
        ui::showMessage(ui::MessageKind::Error, 6097, LoadZarnResString(6097));
        edNewQty->selectAll();
        edNewQty->setFocus();
        return;
    }
    // The position is taken before Set, which may move the list. From row 5, first() goes to row 1
    // and moveBy(4) returns to row 5.
    const qint64 at = take_->List().recNo();
    take_->Set(*typed);
    // Back on the row that was counted.
    take_->List().first();
    take_->List().moveBy(int(at - 1));
}

void TfrmPhysicalCount::actRestore()
{
    if (!ui::confirm(14003, LoadZarnResString(14003)))
        return;
    take_->Restore();
}

void TfrmPhysicalCount::actVariation()
{
    // Adjust follows the report however its dialog ended.
    const auto allow = qScopeGuard([this] { take_->ReportRan(); });
    PrintVarianceReport(Batch(), this);
}

void TfrmPhysicalCount::actAdjust()
{
    if (!ui::confirm(14005, LoadZarnResString(14005)))
        return;
    // If this throws, the lines below are skipped and the form stays open with done_ still false.
    take_->Adjust();
    ui::showMessage(ui::MessageKind::Info, 14007, LoadZarnResString(14007));
    done_ = true;
    accept();
}

void TfrmPhysicalCount::actKill()
{
    // A false result means nothing was finished, and the form stays open.
    if (take_->Kill()) {
        done_ = true;
        reject();
    }
}

void TfrmPhysicalCount::actFind()
{
    const QString key = ItemKey(edFind->text());
    if (key.isEmpty())
        return;
    db::Query &list = take_->List();
    // The list is in class and description order: Find takes the item's
    // row when the list holds it.
    list.locate(QStringLiteral("Item"), {key});
}

void TfrmPhysicalCount::actOK()
{
    // A post that throws ends up in the button's guard, so the form stays open and the user can
    // correct the header.
    if (tblBatchTTL.state() != db::DataSetState::Browse)
        tblBatchTTL.post();
    done_ = true;
    accept();
}

// A pending header edit is posted before the window closes. If that fails, the close is refused so
// that the edit is not lost; once an action has set done_, the post is skipped.
void TfrmPhysicalCount::closeEvent(QCloseEvent *event)
{
    if (!done_ && tblBatchTTL.state() != db::DataSetState::Browse && !ui::runGuarded([this] { tblBatchTTL.post(); })) {
        event->ignore();
        return;
    }
    done_ = true;
    TKvoRptForm::closeEvent(event);
}

} // namespace zarn::ip
