/*
 * Edits one batch of stock adjustments in a modal window: a header row in BATCHTTL and the
 * IPAdjust lines that carry its batch number. The constructor finds or creates the header first,
 * then narrows the lines to it. Posting, deleting and cloning lines and killing the batch go
 * through rules_, which works on the same tblIPAdjust as the grid. The header stays in edit while
 * the window is up, so OK, Print and the close box post the open line first and the header after
 * it. done_ marks a finished window, so closeEvent does not save again.
 */
#include "zarn/ip/Adjust.h"

#include "StockForms.h"
#include "zarn/ip/AdjustRpt.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/ledgers/Batch.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/sheets/Workbook.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// Text number handed to both header errors, 6232 when a batch cannot be created and 6006 when it
// is not found.
constexpr int kTextBatch = 215;

TdmSys &sysModule()
{
    return StockSys();
}

} // namespace

void ShowAdjustments()
{
    // The answer is an existing batch number, or "NEW", which openHeader turns into a fresh header
    // row. An empty answer ends the call before any table is opened.
    const QString batch = ledgers::SelectBatchOrNew(QStringLiteral("IP"), true, 0);
    if (batch.isEmpty())
        return;
    TModuleMainWindow *main = TModuleMainWindow::Current();
    TfrmAdjustment form(batch, CurrentModuleUser().userName, main);
    // One adjustment window at a time: its command is off while it is open.
    if (main)
        main->trackWindow(QStringLiteral("Adjustment"), &form);
    ui::prompter().runModal(form);
}

TfrmAdjustment::TfrmAdjustment(const QString &batch, const QString &userName, QWidget *parent)
    : QDialog(parent),
      tblBatchTTL(sysModule().MainCon(), QStringLiteral("BATCHTTL")),
      tblIPAdjust(sysModule().MainCon(), QStringLiteral("IPAdjust")),
      userName_(userName)
{
    setObjectName(QStringLiteral("frmAdjustment"));
    tblBatchTTL.setIndexName(QStringLiteral("PK_BATCH"));
    tblBatchTTL.open();
    // Has to run before the lines are set up: the range, the rules and the title all take their
    // batch from Batch(), and for "NEW" the number exists only once the header has been written.
    openHeader(batch);

    TdmSys &sys = sysModule();
    tblIPAdjust.setIndexName(QStringLiteral("FK_BATCH"));
    tblIPAdjust.addCalculatedField(QStringLiteral("ItemDesc"), db::FieldType::String, 35);
    tblIPAdjust.addCalculatedField(QStringLiteral("OnHand"), db::FieldType::Money);
    tblIPAdjust.addCalculatedField(QStringLiteral("NewOnHand"), db::FieldType::Money);
    // Runs for a line whenever its calculated fields are needed, so a blank item leaves before any
    // query is made. With 100 on hand and -20 pending, NewOnHand shows 80.
    tblIPAdjust.onCalcFields = [&sys](db::DataSet &ds) {
        const QString item = ds[QStringLiteral("ITEM")].asString();
        if (item.trimmed().isEmpty())
            return;
        db::Connection &con = *sys.MainCon();
        ds[QStringLiteral("ItemDesc")].setAsString(
            con.scalar(QStringLiteral("SELECT \"DESC\" FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), item}}).toString());
        const TLineStock s = ReadLineStock(con, sys.MultiLoc(), item, ds[QStringLiteral("ItemLoc")].asInteger());
        ds[QStringLiteral("OnHand")].setAsMoney(s.onHand);
        // With stock kept per location, a line whose location is still 0 has no stock figure to
        // add to, so NewOnHand stays empty until a location is entered.
        if (!(s.perLocation && ds[QStringLiteral("ItemLoc")].asInteger() == 0))
            ds[QStringLiteral("NewOnHand")].setAsMoney(s.onHand + s.pending);
    };
    tblIPAdjust.open();
    // The same batch at both ends of the FK_BATCH index leaves just this batch's lines visible. An
    // empty result is normal for a new batch.
    tblIPAdjust.setRange({Batch()}, {Batch()});
    rules_ = std::make_unique<TAdjustmentRules>(tblIPAdjust, sys, Batch(), userName_);
    buildForm();
    setWindowTitle(QStringLiteral("Enter / Edit Adjustments : ") + Batch().trimmed());
    // Connected only after the form is built, so changes made during set-up do not reach
    // refresh(); the direct call below gives the first display.
    connect(&tblIPAdjust, &db::DataSet::stateChanged, this, [this] { refresh(); });
    connect(&tblIPAdjust, &db::DataSet::scrolled, this, [this] { refresh(); });
    refresh();
}

TfrmAdjustment::~TfrmAdjustment()
{
    // A line still being edited here was not posted by OK or the close box, so it is dropped,
    // while the header below is saved.
    if (tblIPAdjust.isActive() && tblIPAdjust.state() != db::DataSetState::Browse)
        tblIPAdjust.cancel();
    // The batch row is saved (with its description) and its lock let go.
    if (tblBatchTTL.isActive() && tblBatchTTL.state() != db::DataSetState::Browse) {
        // An exception leaving a destructor would end the program, so a failed post is swallowed
        // and the header edit is cancelled instead.
        try {
            tblBatchTTL.post();
        } catch (const std::exception &) {
            tblBatchTTL.cancel();
        }
    }
}

QString TfrmAdjustment::Batch() const
{
    // The number is returned as stored, blanks included, because it serves as a key for the range
    // and the report; only the window title trims it.
    return tblBatchTTL.isActive() ? tblBatchTTL[QStringLiteral("BATCH")].asString() : QString();
}

void TfrmAdjustment::openHeader(const QString &batch)
{
    TdmSys &sys = sysModule();
    if (batch == QLatin1String("NEW")) {
        try {
            tblBatchTTL.append();
            tblBatchTTL[QStringLiteral("DATE")].setAsDate(QDate::currentDate());
            tblBatchTTL[QStringLiteral("PERIOD")].setAsString(sys.Sys()[QStringLiteral("GLPERIOD")].asString());
            // Writes the next number straight into the BATCH field of the appended row. It has to
            // precede the post, since the header is keyed by that field.
            TSysNumbers(sys).SetNextBatchNumber(tblBatchTTL[QStringLiteral("BATCH")]);
            tblBatchTTL[QStringLiteral("BATCHTYPE")].setAsString(QStringLiteral("IP"));
            tblBatchTTL[QStringLiteral("CLOSING")].setAsBoolean(false);
            tblBatchTTL[QStringLiteral("PRNJRNL")].setAsBoolean(false);
            tblBatchTTL.post();
        } catch (const std::exception &) {
            // The appended row is cancelled only if the post did not complete. The cause travels
            // inside the new exception, so the original error is not lost.
            if (tblBatchTTL.state() != db::DataSetState::Browse)
                tblBatchTTL.cancel();
            throw EZarnException(6232, {kTextBatch}, {}, std::current_exception());
        }
    } else if (!tblBatchTTL.findKey({batch})) {
        throw EZarnException(6006, {kTextBatch});
    }
    // Both paths end with the header in edit, which holds it for this window until it is posted or
    // cancelled.
    sys.EditRecord(tblBatchTTL);
}

void TfrmAdjustment::buildForm()
{
    TdmSys &sys = sysModule();
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto *info = new QGroupBox(QStringLiteral("Batch Information"), this);
    auto *grid = new QGridLayout(info);
    dbeDate = new ui::DBEdit(&tblBatchTTL, QStringLiteral("DATE"), LoadZarnResString(4), info);
    dbeDate->setObjectName(QStringLiteral("dbeDate"));
    dbePeriod = new ui::DBEdit(&tblBatchTTL, QStringLiteral("PERIOD"), QStringLiteral("Period"), info);
    dbePeriod->setObjectName(QStringLiteral("dbePeriod"));
    dbeDesc = new ui::DBEdit(&tblBatchTTL, QStringLiteral("DESC"), LoadZarnResString(162), info);
    dbeDesc->setObjectName(QStringLiteral("dbeDesc"));
    // Each call fills two grid columns, label then editor: the period, given column 2, has its
    // label in 2 and its editor in 3.
    const auto row = [&](int r, int c, const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption + QStringLiteral(" :"), info);
        l->setBuddy(w);
        grid->addWidget(l, r, c);
        grid->addWidget(w, r, c + 1);
    };
    row(0, 0, LoadZarnResString(4), dbeDate);
    row(0, 2, QStringLiteral("Period"), dbePeriod);
    row(1, 0, LoadZarnResString(162), dbeDesc);
    left->addWidget(info);

    auto *messages = new QGroupBox(QStringLiteral("Messages"), this);
    auto *mbox = new QVBoxLayout(messages);
    lblMessages = new QLabel(messages);
    lblMessages->setObjectName(QStringLiteral("lblMessages"));
    lblMessages->setStyleSheet(QStringLiteral("color: red"));
    lblOnHand = new QLabel(messages);
    lblOnHand->setObjectName(QStringLiteral("lblOnHand"));
    mbox->addWidget(lblMessages);
    mbox->addWidget(lblOnHand);
    left->addWidget(messages);

    const std::pair<const char *, QString> titles[] = {
        {"ITEM", LoadZarnResString(3008)}, {"ItemLoc", LoadZarnResString(516)}, {"DATE", LoadZarnResString(4)},
        {"DESC", LoadZarnResString(162)},  {"QTY", LoadZarnResString(302)},    {"ACCT", LoadZarnResString(82)},
        {"OnHand", LoadZarnResString(3087)}, {"NewOnHand", QStringLiteral("New On Hand")}};
    for (const auto &[field, title] : titles)
        tblIPAdjust[QLatin1String(field)].displayLabel = title;
    for (const char *f : {"QTY", "OnHand", "NewOnHand"})
        tblIPAdjust[QLatin1String(f)].displayFormat = sys.GetPriceDisplayFormat();
    tblIPAdjust[QStringLiteral("OnHand")].readOnly = true;
    tblIPAdjust[QStringLiteral("NewOnHand")].readOnly = true;
    auto *lines = new QGroupBox(QStringLiteral("Adjustments"), this);
    auto *lbox = new QVBoxLayout(lines);
    dbgAdjust = new ui::DBGrid(&tblIPAdjust, QStringLiteral("Adjustments"), lines);
    dbgAdjust->setObjectName(QStringLiteral("dbgAdjust"));
    QStringList columns{QStringLiteral("ITEM")};
    // Without stock per location the location column is not there at all.
    if (sys.MultiLoc())
        columns << QStringLiteral("ItemLoc");
    columns << QStringLiteral("DATE") << QStringLiteral("DESC") << QStringLiteral("QTY") << QStringLiteral("ACCT")
            << QStringLiteral("OnHand") << QStringLiteral("NewOnHand");
    dbgAdjust->dataSetModel()->setColumns(columns);
    dbgAdjust->setEditing(true);
    dbgAdjust->setMinimumWidth(760);
    dbgAdjust->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *clone = new QAction(QStringLiteral("Clone Roll"), dbgAdjust);
    clone->setObjectName(QStringLiteral("mniCloneRoll"));
    // Qt does not support exceptions that leave a slot, so the action runs inside runGuarded, as
    // the double click below does.
    connect(clone, &QAction::triggered, this, [this] { ui::runGuarded([this] { actCloneRoll(); }); });
    dbgAdjust->addAction(clone);
    lbox->addWidget(dbgAdjust);
    left->addWidget(lines, 1);

    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnAdd = StockButton(QStringLiteral("&New"), "bbnAdd", this);
    bbnDelete = StockButton(LoadZarnResString(2004), "bbnDelete", this);
    bbnPrint = StockButton(QStringLiteral("&Print"), "bbnPrint", this);
    bbnLoad = StockButton(QStringLiteral("&Load"), "bbnLoad", this);
    bbnKill = StockButton(QStringLiteral("&Kill Batch"), "bbnKill", this);
    bbnPick = StockButton(QStringLiteral("Pick &List"), "bbnPick", this);
    bbnHelp = StockButton(LoadZarnResString(2003), "bbnHelp", this);
    root->addLayout(StockButtonColumn(this, {{bbnOK, [this] { actOK(); }},
                                             {bbnAdd, [this] { actAdd(); }},
                                             {bbnDelete, [this] { actDelete(); }},
                                             {bbnPrint, [this] { actPrint(); }},
                                             {bbnLoad, [this] { actLoad(); }},
                                             {bbnKill, [this] { actKill(); }},
                                             {bbnPick, [this] { actPick(); }},
                                             {bbnHelp, {}}}));
    connect(dbgAdjust, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { actPick(); }); });
    // The help file is not part of this program: the button says so.
    bbnHelp->setEnabled(false);
    resize(980, 520);
}

void TfrmAdjustment::refresh()
{
    // Without this test a call before buildForm has made the buttons would use widgets that do not
    // exist yet.
    if (!bbnOK)
        return;
    TdmSys &sys = sysModule();
    // These checks only inform: they fill the message label and disable nothing. Both can apply at
    // once, one per line, and an empty date skips the period test.
    QStringList checks;
    const QString period = tblBatchTTL[QStringLiteral("PERIOD")].asString();
    const QDate date = tblBatchTTL[QStringLiteral("DATE")].asDate();
    if (date.isValid() && !IsDateInPeriod(sys.Periods(), period, date))
        checks << LoadZarnResString(6123);
    if (period != sys.Sys()[QStringLiteral("GLPERIOD")].asString())
        checks << LoadZarnResString(6177, {300});
    lblMessages->setText(checks.join(QLatin1Char('\n')));
    lblMessages->setVisible(!checks.isEmpty());
    const bool browsing = tblIPAdjust.state() == db::DataSetState::Browse;
    const bool hasLines = !tblIPAdjust.isEmpty();
    // One button has two meanings, and its caption follows the state: in browse it deletes the
    // line, otherwise it cancels the edit, the same split actDelete makes.
    bbnDelete->setText(browsing ? LoadZarnResString(2004) : LoadZarnResString(2005));
    bbnDelete->setEnabled(hasLines || !browsing);
    bbnPrint->setEnabled(hasLines);
    bbnLoad->setEnabled(browsing);
    // The period stays while the batch has lines.
    dbePeriod->setEnabled(!hasLines);
    lblOnHand->setText(hasLines && !tblIPAdjust[QStringLiteral("ITEM")].asString().trimmed().isEmpty()
                           ? LoadZarnResString(3087) + QStringLiteral(" : ") + tblIPAdjust[QStringLiteral("OnHand")].displayText()
                           : QString());
}

void TfrmAdjustment::actOK()
{
    // The line goes first: if it is refused, the exception leaves the header unposted and the
    // window open.
    rules_->PostLine();
    if (tblBatchTTL.state() != db::DataSetState::Browse)
        tblBatchTTL.post();
    done_ = true;
    accept();
}

void TfrmAdjustment::actAdd()
{
    // The current line must be accepted before a new one starts; a refused line stops here and
    // nothing is appended.
    rules_->PostLine();
    tblIPAdjust.append();
    dbgAdjust->setFocus();
}

void TfrmAdjustment::actDelete()
{
    if (tblIPAdjust.state() != db::DataSetState::Browse) {
        tblIPAdjust.cancel();
        return;
    }
    rules_->DeleteLine(true);
}

void TfrmAdjustment::actKill()
{
    // Only a batch that was really killed closes the window. Any other answer leaves it open with
    // the batch as it was shown.
    if (rules_->KillBatch(tblBatchTTL)) {
        done_ = true;
        accept();
    }
}

void TfrmAdjustment::actPrint()
{
    rules_->PostLine();
    if (tblBatchTTL.state() != db::DataSetState::Browse)
        tblBatchTTL.post();
    // The post above ended the header's edit, so it is taken again here; the window goes on after
    // printing and its fields remain bound to a header in edit.
    sysModule().EditRecord(tblBatchTTL);
    PrintAdjustmentReport(Batch());
}

void TfrmAdjustment::actCloneRoll()
{
    if (tblIPAdjust[QStringLiteral("ITEM")].asString().trimmed().isEmpty())
        return;
    rules_->CloneRoll();
    dbgAdjust->setFocus();
}

void TfrmAdjustment::actPick()
{
    const QModelIndex at = dbgAdjust->currentIndex();
    // The field is looked up through the model because positions shift: ACCT is column 5 with the
    // location column and 4 without it. With no current cell the name stays empty and nothing is
    // picked.
    const db::Field *field = at.isValid() ? dbgAdjust->dataSetModel()->fieldAt(at.column()) : nullptr;
    const QString column = field ? field->name() : QString();
    TdmSys &sys = sysModule();
    if (column == QLatin1String("ACCT")) {
        const QString acct =
            PickLineAccount(sys, tblIPAdjust[QStringLiteral("ITEM")].asString(), tblIPAdjust[QStringLiteral("ACCT")].asString());
        if (acct.isEmpty())
            return;
        // A line already being edited or inserted keeps its state; only a browsing line is
        // switched to edit. The picked value is not posted here.
        if (tblIPAdjust.state() == db::DataSetState::Browse)
            tblIPAdjust.edit();
        tblIPAdjust[QStringLiteral("ACCT")].setAsString(acct);
    } else if (column == QLatin1String("DATE")) {
        const auto date = ui::prompter().pickDate(LoadZarnResString(4), tblIPAdjust[QStringLiteral("DATE")].asDate());
        if (!date)
            return;
        if (tblIPAdjust.state() == db::DataSetState::Browse)
            tblIPAdjust.edit();
        tblIPAdjust[QStringLiteral("DATE")].setAsDate(*date);
    }
}

int TfrmAdjustment::LoadSheet(const QString &path)
{
    int added = 0;
    try {
        added = LoadStockTakeSheet(*rules_, sysModule(), path);
    } catch (...) {
        ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
        throw;
    }
    // Rereads the lines so that the grid shows what the sheet added. After a failed load this is
    // skipped and the exception goes on to the caller.
    tblIPAdjust.refresh();
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    return added;
}

void TfrmAdjustment::actLoad()
{
    // Saves the open line before the file is chosen, so it stays saved even if the user then
    // leaves the file dialog without a choice.
    rules_->PostLine();
    const auto file = ui::prompter().openFile(QStringLiteral("Open"), {},
                                              QStringLiteral("Excel Spreed Sheet (*.xlsx);;Excel Spread Sheet (97 - 2003) (*.xls)"));
    if (!file)
        return;
    LoadSheet(*file);
}

void TfrmAdjustment::closeEvent(QCloseEvent *event)
{
    if (done_) {
        event->accept();
        return;
    }
    // The close box saves what stands, as OK does; a refused line keeps
    // the window open with its message.
    if (ui::runGuarded([this] {
            rules_->PostLine();
            if (tblBatchTTL.state() != db::DataSetState::Browse)
                tblBatchTTL.post();
        })) {
        // Set before the base class runs, because QDialog answers a close by rejecting the dialog,
        // and a further close event must not post again.
        done_ = true;
        event->accept();
        QDialog::closeEvent(event);
        return;
    }
    // Reached only when posting failed; ignoring the event keeps the window and the unsaved
    // entries on screen.
    event->ignore();
}

} // namespace zarn::ip
