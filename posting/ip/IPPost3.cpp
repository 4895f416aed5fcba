/*
 * Puts the user-facing side of five inventory postings together: purchase orders, quantity
 * adjustments, value adjustments, stock wastage and roll changes. A free entry function builds a
 * controller for one run and hands it to RunPosting, which works through the hooks the controller
 * overrides. Where the user has a choice to make, SelectBatch clears the batch, shows the dialogs
 * and leaves the batch empty on a cancel. The word BATCH is a placeholder: the real choice then
 * sits in controller members, and LoadPosting, AfterLoad or Prepare copies it into the posting
 * object, so selection has to come first. The purchase order picker and the quantity dialog serve
 * those selections.
 */
#include "zarn/posting/IPPost3.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/posting/DatePeriod.h"
#include "zarn/posting/SysObj.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::posting {

namespace {

// Supplies the period that the date and period dialogs of the value adjustments and roll changes
// start from.
QString glPeriodOf(TdmSys &sys)
{
    return sys.Sys()[QStringLiteral("GLPERIOD")].asString();
}

} // namespace

// ---- purchase orders ------------------------------------------------------------------

TdmIPPostPO::TdmIPPostPO(int mode, const QString &number, const QString &userName, const QString &connectPath, bool silent,
                         TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TPostingFrame(number, userName, connectPath, silent, form, std::move(connection)), mode_(mode)
{
}

// Clearing first means a cancelled pick leaves an empty batch. In One mode the picked order number
// is itself the batch; otherwise the numbers go to POList and the batch gets only the placeholder.
void TdmIPPostPO::SelectBatch(QString &batch)
{
    batch.clear();
    if (mode_ == One) {
        PickPurchaseOrder(ConnectionPtr(), batch);
        return;
    }
    using picklists::TPOState;
    if (picklists::CallPickMutliPO(ConnectionPtr(), {TPOState::poUnposted}, {TPOState::poCancelled}, &POList))
        batch = QStringLiteral("BATCH");
}

// Both modes end in LoadPOs. In One mode SelectBatch never touches POList, so the single number is
// added here from Batch().
void TdmIPPostPO::LoadPosting(TAdsIPPOBatch &batch)
{
    if (mode_ == One)
        POList << Batch();
    batch.LoadPOs(POList);
}

// Needs a loaded batch, since the question quotes its line count and total. The number 5164
// identifies the prompt as well as its text, so both uses have to change together.
bool TdmIPPostPO::Ask()
{
    const TAdsIPPOBatch &batch = *Posting();
    return AskToPost(5164, FormatZarnMessage(5164, {LoadZarnResString(40), LoadZarnResString(306), batch.LineCount(),
                                                    BatchMoney(batch.Total())}));
}

// Pairs with CustomText: the singular caption stands before an order number, the plural one before
// a count of loaded orders.
QString TdmIPPostPO::CustomCaption() const
{
    return mode_ == One ? QStringLiteral("P.O. #") : QStringLiteral("P.O.'s");
}

QString TdmIPPostPO::CustomText() const
{
    return mode_ == One ? Batch().trimmed() : QString::number(Posting()->LineCount());
}

TfrmPickPO::TfrmPickPO(db::ConnectionPtr con) : TDocPickBase(std::move(con))
{
    setObjectName(QStringLiteral("frmPickPO"));
}

// The display names here have to match the columns that SetSQL selects, including the alias Total.
// Find entries use qualified names instead, because ID exists in both joined tables and would be
// ambiguous alone. Total is computed in the select list and has no find entry.
void TfrmPickPO::SetUpColumns()
{
    using picklists::FindKind;
    const auto msg = [](int n) { return LoadZarnResString(n); };
    ApplyDesign({QStringLiteral("Purchase Order."), QStringLiteral("Purchase Orders"), QStringLiteral("Number"),
                 {{QStringLiteral("ID")},
                  {QStringLiteral("Company"), 200},
                  {QStringLiteral("Number"), 0, Qt::AlignRight},
                  {QStringLiteral("Date"), 0, Qt::AlignCenter},
                  {QStringLiteral("Total"), 0, Qt::AlignRight, Qt::AlignRight}},
                 {{QStringLiteral("ID"), msg(3015)},
                  {QStringLiteral("Company"), msg(3016)},
                  {QStringLiteral("Number"), msg(3035)},
                  {QStringLiteral("Date"), msg(3002)},
                  {QStringLiteral("Total"), msg(3023)}},
                 {{msg(3015), QStringLiteral("V.ID"), FindKind::Text, QStringLiteral("UPPER(V.ID)")},
                  {msg(3016), QStringLiteral("V.Company"), FindKind::Text, QStringLiteral("UPPER(V.Company)")},
                  {msg(3035), QStringLiteral("I.Number"), FindKind::Text, QStringLiteral("UPPER(I.Number)")},
                  {msg(3002), QStringLiteral("I.\"Date\""), FindKind::Date, QStringLiteral("I.\"Date\"")}},
                 2});
    setWindowTitle(QStringLiteral("Select Purchase Order."));
    SetFieldFormat(QStringLiteral("Total"), QStringLiteral(",0.00"));
}

// A null Posted counts as not posted. COALESCE keeps one null amount from making the whole sum
// null: Cost 100 with a null FedTax gives 100. The inner join leaves out an order whose vendor ID
// has no row in Vend.
void TfrmPickPO::SetSQL()
{
    OpenStatement({QStringLiteral("SELECT V.ID, V.Company, I.Number, I.\"Date\", COALESCE(I.Cost, 0) + COALESCE(I.FedTax, 0) AS Total, "),
                   {QStringLiteral("FROM IP I INNER JOIN Vend V ON I.ID = V.ID"),
                    QStringLiteral("WHERE (I.Posted = FALSE OR I.Posted IS NULL)")},
                   true});
}

// The caller's number is overwritten even on a cancel, so an empty result means that nothing was
// picked.
void PickPurchaseOrder(const db::ConnectionPtr &con, QString &number)
{
    number.clear();
    auto form = picklists::TDocPickBase::Create<TfrmPickPO>(con);
    if (form->ShowPick())
        number = form->GetPurchaseOrder();
}

// The controller lives only for this call, so no selection carries over to a later run. The
// connection is moved into it and can't be used here afterwards.
bool IPPurchaseOrderPostingEntry(const QString &number, const QString &userName, const QString &connectPath, bool silent,
                                 TfrmPostingCommon *form, db::ConnectionPtr connection)
{
    TdmIPPostPO controller(TdmIPPostPO::One, number, userName, connectPath, silent, form, std::move(connection));
    return RunPosting(controller, 5178, FormatZarnMessage(5178, {LoadZarnResString(306)}), silent);
}

// Passes an empty number because the orders come from the multiple picker and travel in POList
// rather than in the batch.
bool IPPurchaseOrderPostingSelectiveEntry(const QString &userName, const QString &connectPath, bool silent,
                                          TfrmPostingCommon *form, db::ConnectionPtr connection)
{
    TdmIPPostPO controller(TdmIPPostPO::Picked, QString(), userName, connectPath, silent, form, std::move(connection));
    return RunPosting(controller, 5178, FormatZarnMessage(5178, {LoadZarnResString(306)}), silent);
}

// ---- quantity adjustments ---------------------------------------------------------------

bool TdmIPPostAD::Ask()
{
    return AskToPost(5098, FormatZarnMessage(5098, {LoadZarnResString(40), Posting()->Batch().trimmed()}));
}

// Decides whether a failure came from the batch having gone. A row in BATCHTTL means it still
// waits, so the result is false and the caller keeps its original failure. With no row the user
// sees message 16030 and the result is true. The batch is bound untrimmed for the lookup and
// trimmed only for display.
bool TdmIPPostAD::toldPostedElsewhere()
{
    if (Connection().scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"),
                            {{QStringLiteral("B"), Posting()->Batch()}})
            .toInt()
        != 0)
        return false;
    DoError(FormatZarnMessage(16030, {Posting()->Batch().trimmed()}));
    return true;
}

// The outcome stays false whether or not the batch is found; the extra lookup only adds an
// explanation for the user. It runs after a failed check, so a normal run doesn't pay for the
// query.
bool TdmIPPostAD::Verify()
{
    if (TPostingFrame::Verify())
        return true;
    toldPostedElsewhere();
    return false;
}

// A batch that vanished between the checks and the posting becomes a plain false, as the user has
// already been told. For other failures the bare throw passes on the same exception with its own
// type and details.
bool TdmIPPostAD::Post()
{
    try {
        return TPostingFrame::Post();
    } catch (const EZarnException &) {
        // The layers are read as the lines are built, after the checks.
        if (toldPostedElsewhere())
            return false;
        throw;
    }
}

// Reads both the form and the loaded posting, so neither may be missing when this runs.
void TdmIPPostAD::ShowBatchInfo()
{
    TfrmPostingCommon &form = *PostingForm();
    form.setWindowTitle(QStringLiteral("Posting IP Adjustments..."));
    form.SetInfoItems(TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiPeriod);
    form.SetBatchText(Posting()->Batch().trimmed());
    form.SetPeriodText(Posting()->Period());
}

bool IPAdjustmentPostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                              TfrmPostingCommon *form, db::ConnectionPtr connection)
{
    TdmIPPostAD controller(batch, userName, connectPath, false, form, std::move(connection));
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(14124)}));
}

// ---- value adjustments ------------------------------------------------------------------

TdmIPPostValueAD::TdmIPPostValueAD(const QString &userName, const QString &connectPath, TfrmPostingCommon *form,
                                   db::ConnectionPtr connection)
    : TPostingFrame(QString(), userName, connectPath, false, form, std::move(connection))
{
}

// The dialog starts from the ledger period and writes the user's answers straight into period_ and
// date_. Those members carry the choice; the batch only signals that one was made.
void TdmIPPostValueAD::SelectBatch(QString &batch)
{
    batch.clear();
    if (ShowDatePeriod(QStringLiteral("Period to apply Value Adjustments to."), glPeriodOf(Sys()), period_, date_, 1, 0,
                       ConnectionPtr()) == QDialog::Accepted)
        batch = QStringLiteral("BATCH");
}

// Applied after loading, so the period and date chosen in SelectBatch are the ones the batch ends
// up with. The time is set to midnight because the dialog yields a date only.
void TdmIPPostValueAD::AfterLoad(TAdsIPValueAdjustBatch &batch)
{
    batch.SetPeriod(period_);
    batch.SetDate(QDateTime(date_, QTime(0, 0)));
}

// The order of the two calls matters: the confirmation is asked only once SomethingToPost has
// accepted the line count.
bool TdmIPPostValueAD::Ask()
{
    const int count = Posting()->LineCount();
    return SomethingToPost(count) && AskToPost(5210, FormatZarnMessage(5210, {LoadZarnResString(40), LoadZarnResString(324),
                                                                              count, period_.trimmed()}));
}

QString TdmIPPostValueAD::CustomText() const
{
    return QString::number(Posting()->LineCount());
}

bool IPPostValueAdjustmentEntry(const QString &userName, const QString &connectPath, TfrmPostingCommon *form,
                                db::ConnectionPtr connection)
{
    TdmIPPostValueAD controller(userName, connectPath, form, std::move(connection));
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(14157)}));
}

// ---- stock wastage ----------------------------------------------------------------------

TdmIPStockWastage::TdmIPStockWastage(const QString &userName, const QString &connectPath, const QString &number,
                                     const QString &docType, TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TPostingFrame(QStringLiteral("BATCH"), userName, connectPath, false, form, std::move(connection)), number_(number),
      docType_(docType)
{
}

// Has to run before the batch loads, because TAdsIPStockWastageBatch::Load selects its lines by
// these two fields. The constructor passes a fixed word as the batch, so nothing else identifies
// the document.
void TdmIPStockWastage::Prepare(TAdsIPStockWastageBatch &batch)
{
    batch.OENumber = number_;
    batch.OEType = docType_;
}

bool TdmIPStockWastage::Ask()
{
    return AskToPost(5170, FormatZarnMessage(5170, {QStringLiteral("Stock Wastage adjustments")}));
}

QString TdmIPStockWastage::CustomCaption() const
{
    return GetDocName(docType_);
}

bool IPStockWastageEntry(const QString &userName, const QString &connectPath, const QString &number, const QString &docType,
                         TfrmPostingCommon *form, db::ConnectionPtr connection)
{
    TdmIPStockWastage controller(userName, connectPath, number, docType, form, std::move(connection));
    return RunPosting(controller, 5045, LoadZarnResString(5045));
}

// ---- roll change --------------------------------------------------------------------------

TdmADChangeRollPost::TdmADChangeRollPost(const QString &number, int itemLoc, int recordNo, const QString &connectPath,
                                         const QString &userName, const QString &newItem, const QString &docType,
                                         TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TPostingFrame(QString(), userName, connectPath, false, form, std::move(connection)), number_(number), newItem_(newItem),
      docType_(docType), itemLoc_(itemLoc), recordNo_(recordNo)
{
}

// Works out how much can move, then asks for the quantity and afterwards for the period. A cancel
// in either dialog returns with the batch still empty, while missing data throws.
void TdmADChangeRollPost::SelectBatch(QString &batch)
{
    batch.clear();
    db::Connection &con = Connection();
    const QVariant shipped = con.scalar(QStringLiteral("SELECT QtyShip FROM OEDet WHERE Number = :N AND \"Type\" = :T AND "
                                                       "RecordNo = :R"),
                                        {{QStringLiteral("N"), number_}, {QStringLiteral("T"), docType_},
                                         {QStringLiteral("R"), recordNo_}});
    // QtyShip is read without COALESCE, so a line with a null quantity is refused just like a
    // missing line. The on-hand queries below turn null into 0, so there a null result means that
    // no row was found.
    if (!shipped.isValid() || shipped.isNull())
        throw EZarnException(6006, {161});
    const QVariant itemOnHand = con.scalar(QStringLiteral("SELECT COALESCE(Onhand, 0) FROM Item WHERE Item = :I"),
                                           {{QStringLiteral("I"), newItem_}});
    if (!itemOnHand.isValid() || itemOnHand.isNull())
        throw EZarnException(6006, {139});
    QVariant onHand = itemOnHand;
    // With several locations the limit is what the one location holds, not the item's overall
    // figure. The item itself must still exist, as the query above has already checked.
    if (Sys().MultiLoc()) {
        onHand = con.scalar(QStringLiteral("SELECT COALESCE(Onhand, 0) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                            {{QStringLiteral("I"), newItem_}, {QStringLiteral("L"), itemLoc_}});
        if (!onHand.isValid() || onHand.isNull())
            throw EZarnException(6006, {516});
    }
    Money qty;
    // A quantity of zero ends the run quietly, just as a cancel does.
    if (!AssignQuantity(qty, Money::fromDouble(shipped.toDouble()), Money::fromDouble(onHand.toDouble())) || qty.isZero())
        return;
    period_ = glPeriodOf(Sys());
    date_ = QDate::currentDate();
    if (ShowDatePeriod(QStringLiteral("Roll Adjustment Batch."), glPeriodOf(Sys()), period_, date_, 1, 0, ConnectionPtr()) !=
        QDialog::Accepted)
        return;
    // Set only after both dialogs were accepted, so moved_ never holds a quantity the user backed
    // out of.
    moved_ = qty;
    batch = QStringLiteral("BATCH");
}

// Relies on a completed SelectBatch for the period, date and quantity. The batch name is blanked
// so that the placeholder word isn't carried into the roll.
void TdmADChangeRollPost::Prepare(TAdsADChangeRoll &roll)
{
    roll.SetBatch(QString());
    roll.SetPeriod(period_);
    roll.SetDate(QDateTime(date_, QTime(0, 0)));
    roll.OENumber = number_;
    roll.OEType = docType_;
    roll.RecordNo = recordNo_;
    roll.NewItem = newItem_;
    roll.ItemLoc = itemLoc_;
    roll.NewQty = moved_;
}

// Widgets are children of the dialog or its boxes, and Qt deletes them with it. The button row
// starts without a parent and gets its owner when it is added to the outer layout.
TfrmChangeProductQty::TfrmChangeProductQty(Money assigned, Money onHand, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeProductQty"));
    setWindowTitle(QStringLiteral("Assign Quantity"));
    // No more can move than is assigned, nor more than is in stock. With 12 assigned and 8 on hand
    // the limit is 8, and the field opens with 8.00.
    largest_ = onHand >= assigned ? assigned : onHand;
    auto *infoBox = new QGroupBox(QStringLiteral("Information"), this);
    // lbAvailQty carries the on-hand figure and lbOnHandQty the assigned one; the captions placed
    // beside them in the grid say the same.
    lbAvailQty = new QLabel(ZarnFormat(QStringLiteral("%.2n"), {onHand.toDouble()}), infoBox);
    lbAvailQty->setObjectName(QStringLiteral("lbAvailQty"));
    lbOnHandQty = new QLabel(ZarnFormat(QStringLiteral("%.2n"), {assigned.toDouble()}), infoBox);
    lbOnHandQty->setObjectName(QStringLiteral("lbOnHandQty"));
    auto *grid = new QGridLayout(infoBox);
    grid->addWidget(new QLabel(QStringLiteral("Currently On Hand :"), infoBox), 0, 0);
    grid->addWidget(lbAvailQty, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Currently Assigned :"), infoBox), 1, 0);
    grid->addWidget(lbOnHandQty, 1, 1);
    auto *moveBox = new QGroupBox(QStringLiteral("Quantity to Move"), this);
    edMove = new QLineEdit(ZarnFormat(QStringLiteral("%.2f"), {largest_.toDouble()}), moveBox);
    edMove->setObjectName(QStringLiteral("edMove"));
    auto *quantity = new QLabel(QStringLiteral("Quantity :"), moveBox);
    quantity->setBuddy(edMove);
    auto *row = new QHBoxLayout(moveBox);
    row->addWidget(quantity);
    row->addWidget(edMove);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(infoBox);
    outer->addWidget(moveBox);
    outer->addLayout(buttons);
    // The enabled state of OK also governs the Enter key, since eventFilter tests it before
    // clicking.
    connect(edMove, &QLineEdit::textChanged, this, [this] { bbnOK->setEnabled(!edMove->text().trimmed().isEmpty()); });
    // OK closes the dialog only through edMoveExit, so a quantity accepted by this route is a
    // number above zero and within largest_.
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        if (edMoveExit())
            accept();
    });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edMove->installEventFilter(this);
    edMove->selectAll();
    edMove->setFocus();
}

// Parsing comes first because the range checks need a value. With a limit of 8, the entry 8
// passes, 0 is refused with 6013 and 8.01 with 6016.
bool TfrmChangeProductQty::edMoveExit()
{
    // The message box takes the focus away from the field. While checking_ is set, eventFilter
    // ignores that loss; without it the same entry would be checked again and reported twice.
    const auto refuse = [this](int number, const QString &text) {
        checking_ = true;
        ui::prompter().message(ui::MessageKind::Error, number, text, ui::Button::Ok);
        edMove->selectAll();
        edMove->setFocus();
        checking_ = false;
        return false;
    };
    const std::optional<Money> typed = Money::parse(edMove->text().trimmed());
    if (!typed)
        return refuse(6097, LoadZarnResString(6097));
    if (*typed <= Money())
        return refuse(6013, FormatZarnMessage(6013, {QStringLiteral("0")}));
    if (*typed > largest_)
        return refuse(6016, FormatZarnMessage(6016, {ZarnFormat(QStringLiteral("%.2n"), {largest_.toDouble()})}));
    return true;
}

// Checks the quantity when the field is left and makes Enter act as OK. The result of the check
// isn't needed on a focus loss, because a refusal puts the focus back by itself.
bool TfrmChangeProductQty::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edMove) {
        // Leaving for a button: the button's own click checks (OK) or needs
        // no check (Cancel), so the user is told once.
        if (event->type() == QEvent::FocusOut && !checking_ && isVisible() && !bbnCancel->underMouse() &&
            !bbnOK->underMouse())
            edMoveExit();
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Moving the focus to OK would trigger the check on leaving, so checking_ is set
            // around it and the click does the checking. Returning true swallows the key;
            // otherwise the dialog could press its default button a second time.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && bbnOK->isEnabled()) {
                checking_ = true;
                bbnOK->setFocus();
                checking_ = false;
                bbnOK->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// On a cancel the result is false and qty keeps its old value. The text is parsed again because
// the dialog stores no number; text that doesn't parse gives zero, which SelectBatch treats as
// nothing to move.
bool AssignQuantity(Money &qty, Money assigned, Money onHand)
{
    TfrmChangeProductQty dlg(assigned, onHand);
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    const std::optional<Money> typed = Money::parse(dlg.edMove->text().trimmed());
    qty = typed ? *typed : Money();
    return true;
}

// This controller takes connectPath before userName, the reverse of the others here. Both are
// strings, so swapping them would still compile.
bool PostRollChange(const QString &number, const QString &docType, const QString &newItem, int itemLoc, int recordNo,
                    const QString &connectPath, const QString &userName, TfrmPostingCommon *form, db::ConnectionPtr connection)
{
    TdmADChangeRollPost controller(number, itemLoc, recordNo, connectPath, userName, newItem, docType, form,
                                   std::move(connection));
    return RunPosting(controller);
}

} // namespace zarn::posting
