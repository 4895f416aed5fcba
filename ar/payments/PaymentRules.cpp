/*
 * Keeps a batch of customer payments and the allocations of each payment to invoices and orders
 * consistent while they are entered. Open loads the batch header and then two live queries,
 * payments as master and allocations as detail. Their dataset and field events do most of the
 * checking and keep the running totals paymentsTotal_ and allocatedTotal_ in step. The public
 * methods drive those queries, and most of those that change stored rows do so in a transaction
 * that runs the beforeCommit hook last. The flags killing_, deleting_ and changingAmount_ suspend
 * particular checks while a method moves rows itself. Merging two batches works on the tables
 * alone, without an open batch.
 */
#include "PaymentText.h"
#include "zarn/ar/PaymentRules.h"

#include "zarn/ledgers/BatchHeader.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Schema.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>
#include <QSet>
#include <utility>

namespace zarn::ar {

namespace {

using paytext::rs;
// Wraps an amount as a Money variant for a statement parameter, so that it is not turned into a
// double on the way.
QVariant moneyValue(db::Money m) { return QVariant::fromValue(m); }
const QString kHeaderTable = QStringLiteral("BATCHTTL");
// Label numbers that are passed as arguments to messages and errors.
constexpr int kBatchLabel = 215;
constexpr int kPaymentsLabel = 283;

// Amounts are rounded to two decimals before they are compared or stored, so that a stray fraction
// such as 0.004 does not count as a difference.
db::Money cents(db::Money m) { return m.rounded(2); }

// A sum or amount read by a statement: exact where the backend gives text.
db::Money moneyOf(const QVariant &v)
{
    // SUM over no rows gives NULL, which counts as zero here.
    if (v.isNull() || !v.isValid())
        return {};
    if (v.canConvert<db::Money>() && v.userType() == qMetaTypeId<db::Money>())
        return v.value<db::Money>();
    // The text is parsed first, and the double serves as a fallback when the text is no valid
    // amount.
    return db::Money::parse(v.toString()).value_or(db::Money::fromDouble(v.toDouble()));
}

// The name a customer is shown by: a business's company then first name,
// anyone else's first name then company.
QString customerDisplay(db::Connection &con, const QString &id)
{
    db::Query q(con.shared_from_this(), QStringLiteral("SELECT COMPANY, FIRSTNAME, BUSRES FROM CUST WHERE ID = :I"));
    q.setParam(QStringLiteral("I"), id);
    q.open();
    if (q.isEmpty())
        return {};
    const QString company = q[QStringLiteral("COMPANY")].asString().trimmed();
    const QString first = q[QStringLiteral("FIRSTNAME")].asString().trimmed();
    // With a blank company or first name the joining space is left at one end, and the outer trim
    // removes it.
    return (q[QStringLiteral("BUSRES")].asBoolean() ? company + QLatin1Char(' ') + first
                                                     : first + QLatin1Char(' ') + company)
        .trimmed();
}

// The record number of a batch header, 0 when there is none.
qint64 recNoOf(db::Connection &con, const QString &batch)
{
    // With no such batch the scalar holds no number and toLongLong gives 0, which take() reads as
    // a missing header.
    return con.scalar(QStringLiteral("SELECT %1 FROM BATCHTTL WHERE BATCH = :B").arg(QLatin1String(db::RecNoColumn)),
                      {{rs("B"), batch}})
        .toLongLong();
}

// Holds the header rows a unit of work changes, and lets them go with it.
class HeaderLocks {
public:
    explicit HeaderLocks(db::Connection &con) : con_(con) {}
    // Each unlock has its own try block, so that one failure neither skips the remaining rows nor
    // lets an exception leave the destructor, which would end the program.
    ~HeaderLocks()
    {
        for (qint64 recNo : std::as_const(held_)) {
            try {
                con_.unlockRecord(kHeaderTable, recNo);
            } catch (...) {
                // the session's locks go with it
            }
        }
    }
    // A copy would unlock the same rows a second time, possibly while the first holder still works
    // on them.
    HeaderLocks(const HeaderLocks &) = delete;
    HeaderLocks &operator=(const HeaderLocks &) = delete;

    // 6095 naming `what` when another session holds it; 6006 (215) when gone.
    void take(const QString &batch, int what)
    {
        // The record number is read before the lock is held, so callers read the header again
        // after take() before they rely on its contents.
        const qint64 recNo = recNoOf(con_, batch);
        if (recNo <= 0)
            throw EZarnException(6006, {kBatchLabel});
        try {
            con_.lockRecord(kHeaderTable, recNo);
        } catch (const db::RecordLockedError &) {
            // The lock error travels along as the cause of the 6095.
            throw EZarnException(6095, {what}, {}, std::current_exception());
        }
        // Noted after the lock succeeded, so the destructor does not unlock a row that another
        // session holds.
        held_ << recNo;
    }

private:
    db::Connection &con_;
    QList<qint64> held_;
};

// The header fields that decide whether payments may move between two batches. The flag found
// tells a missing header from one with blank fields.
struct THeaderRow {
    bool found = false;
    QString type, period;
};

THeaderRow headerRow(db::Connection &con, const QString &batch)
{
    db::Query q(con.shared_from_this(), rs("SELECT BATCHTYPE, PERIOD FROM BATCHTTL WHERE BATCH = :B"));
    q.setParam(rs("B"), batch);
    q.open();
    THeaderRow r;
    if (q.isEmpty())
        return r;
    r.found = true;
    // The type is trimmed because it is compared with the literal 'PA'. The period stays as
    // stored, since it is compared with other stored periods.
    r.type = q[rs("BATCHTYPE")].asString().trimmed();
    r.period = q[rs("PERIOD")].asString();
    return r;
}

} // namespace

// Case does not matter: 'c' is accepted as 'C', while 'x' is refused.
bool IsPaymentMethodKey(QChar key)
{
    return QStringLiteral("ACDEFRT").contains(key.toUpper());
}

// ---- the batch ---------------------------------------------------------------------

TPaymentBatchRules::TPaymentBatchRules(TdmSys &sys, QObject *parent) : QObject(parent), sys_(sys)
{
    setObjectName(rs("PaymentBatchRules"));
}

TPaymentBatchRules::~TPaymentBatchRules()
{
    try {
        Close();
    } catch (...) {
        // closing only releases
    }
}

// The connection comes from sys_ on each call, so no reference to it has to be kept in step.
db::Connection &TPaymentBatchRules::Con() const
{
    return *sys_.MainCon();
}

// Without an open header the period is empty rather than an error.
QString TPaymentBatchRules::Period() const
{
    return header_ && header_->isActive() ? (*header_)[rs("PERIOD")].asString() : QString();
}

// Compares the batch's period with the system row that Open refreshed. The answer decides whether
// an allocation is tied to a ledger row by reference or just by document number.
bool TPaymentBatchRules::InCurrentPeriod() const
{
    return Period() == sys_.Sys()[rs("ARPERIOD")].asString();
}

// The system row is refreshed first because multiAcct_ and the period test are read from it.
// multiAcct_ must be set before the data sets open, since their events depend on it.
void TPaymentBatchRules::Open(const QString &batch)
{
    sys_.Sys().refresh();
    multiAcct_ = sys_.Sys()[rs("MULTIACCT")].asBoolean();
    ledgers::TBatchHeaderOpen open;
    open.batch = batch;
    open.type = rs("PA");
    // The header may ask this later, so it reads payments_ through this at that time and checks
    // the pointer, which is still empty during a first Open.
    open.hasRows = [this] { return payments_ && payments_->isActive() && !payments_->isEmpty(); };
    open.rowsLabel = kPaymentsLabel;
    header_ = ledgers::OpenBatchHeader(sys_, open);
    // The batch number is taken from the header row and not from the argument, so that the later
    // statements use the key as it is stored.
    batch_ = (*header_)[rs("BATCH")].asString();
    openDataSets();
}

// Payments open before allocations because the allocation query takes its parameter from the
// current payment. The totals come last, when both sets can be read.
void TPaymentBatchRules::openDataSets()
{
    payments_ = std::make_unique<db::Query>(sys_.MainCon(),
                                            rs("SELECT * FROM Payments WHERE Batch = :Batch ORDER BY ListOrder"));
    payments_->setRequestLive(true);
    payments_->setParam(rs("Batch"), batch_);
    payments_->addCalculatedField(rs("Cust_DSP"), db::FieldType::String, 50);
    payments_->addCalculatedField(rs("PayMethod"), db::FieldType::String, 20);
    payments_->addCalculatedField(rs("DateCheck"), db::FieldType::String, 40);
    // Runs for each calculated row and looks up the customer's name and the method's description.
    // DateCheck holds a warning text for a date outside the batch's period and is empty for a good
    // or missing date.
    payments_->onCalcFields = [this](db::DataSet &ds) {
        const QString id = ds[rs("ID")].asString();
        ds[rs("Cust_DSP")].setAsString(id.trimmed().isEmpty() ? QString()
                                                              : customerDisplay(Con(), id));
        const QString type = ds[rs("TYPE")].asString();
        ds[rs("PayMethod")].setAsString(
            type.isEmpty() ? QString()
                           : Con().scalar(rs("SELECT [DESC] FROM PAYOPS WHERE [TYPE] = :T"), {{rs("T"), type}}).toString());
        const QDate date = ds[rs("DATE")].asDate();
        ds[rs("DateCheck")].setAsString(!date.isValid() || IsDateInPeriod(sys_.Periods(), Period(), date)
                                            ? QString()
                                            : LoadZarnResString(6123));
    };
    // The events must be attached before open(), because afterOpen is where the field handlers are
    // set.
    attachPaymentEvents();
    try {
        payments_->open();
    } catch (const std::exception &) {
        throw EZarnException(6115, {1030}, {}, std::current_exception());
    }
    allocations_ = std::make_unique<db::Query>(sys_.MainCon(),
                                               rs("SELECT * FROM PayDet WHERE PayRef = :REFERENCE ORDER BY ListOrder"));
    allocations_->setRequestLive(true);
    // The current payment's REFERENCE fills the parameter of the same name, so the allocations
    // shown follow the payment.
    allocations_->setMasterSource(payments_.get(), rs("REFERENCE"));
    attachAllocationEvents();
    try {
        allocations_->open();
    } catch (const std::exception &) {
        throw EZarnException(6115, {1031}, {}, std::current_exception());
    }
    sumPayments();
    sumAllocations();
}

void TPaymentBatchRules::Close()
{
    // The detail set is listed before its master, and the header is handed over separately.
    ledgers::CloseEntrySets({allocations_.get(), payments_.get()}, header_.get());
}

// Totals the stored payments of the batch. While one is being edited its old amount is left out,
// just as beforeEdit does: with 100 and 50 stored and the 50 in edit, the total is 100 until the
// post adds the new amount.
void TPaymentBatchRules::sumPayments()
{
    paymentsTotal_ =
        cents(moneyOf(Con().scalar(rs("SELECT SUM(AMOUNT) FROM PAYMENTS WHERE BATCH = :B"), {{rs("B"), batch_}})));
    if (payments_ && payments_->state() == db::DataSetState::Edit)
        paymentsTotal_ -= editedAmount_;
    emit totalsChanged();
}

// Sums the stored allocations of the current payment without the one being edited. With 30 and 20
// stored and the 20 in edit, the result is 30. Outside an edit the excluded record number is 0,
// which stands for no row.
db::Money TPaymentBatchRules::allocatedByOthers() const
{
    if (!payments_ || !payments_->isActive() || payments_->isEmpty())
        return {};
    const qint64 own =
        allocations_ && allocations_->state() == db::DataSetState::Edit ? allocations_->recordNumber() : 0;
    return moneyOf(Con().scalar(QStringLiteral("SELECT SUM(PDTODAY) FROM PAYDET WHERE PAYREF = :R AND %1 <> :N")
                                    .arg(QLatin1String(db::RecNoColumn)),
                                {{rs("R"), (*payments_)[rs("REFERENCE")].asString()}, {rs("N"), own}}));
}

// Refreshes the cached sum that Remaining() uses. It has to run after each change of payment, of
// allocations or of their edit state.
void TPaymentBatchRules::sumAllocations()
{
    allocatedTotal_ = allocatedByOthers();
    emit totalsChanged();
}

// What the current allocation may still take. A payment of 100 with allocations of 30 and 20 gives
// 50, and 70 while the 20 is being edited, because allocatedTotal_ then leaves that row out.
db::Money TPaymentBatchRules::Remaining() const
{
    if (!payments_ || !payments_->isActive() || payments_->isEmpty())
        return {};
    return cents((*payments_)[rs("AMOUNT")].asMoney() - allocatedTotal_);
}

// Counts the stored rows, so an allocation that is still being inserted does not count.
bool TPaymentBatchRules::PaymentHasAllocations() const
{
    if (!payments_ || !payments_->isActive() || payments_->isEmpty())
        return false;
    return Con()
               .scalar(rs("SELECT COUNT(*) FROM PAYDET WHERE PAYREF = :R"),
                       {{rs("R"), (*payments_)[rs("REFERENCE")].asString()}})
               .toInt() > 0;
}

// A payment that is not yet stored counts as balanced, as does having none at all. Otherwise it
// needs at least one allocation and a remainder of zero. The sum is read from the table and not
// from allocatedTotal_, so a stale cache cannot let an unbalanced payment pass.
bool TPaymentBatchRules::PaymentBalanced() const
{
    if (!payments_ || !payments_->isActive() || payments_->isEmpty() ||
        payments_->state() == db::DataSetState::Insert)
        return true;
    return PaymentHasAllocations() && cents((*payments_)[rs("AMOUNT")].asMoney() - allocatedByOthers()).isZero();
}

int TPaymentBatchRules::MaxListOrder() const
{
    return ledgers::NextListOrder(Con(), rs("PAYMENTS"), rs("BATCH"), batch_) - 1;
}

// ---- payments --------------------------------------------------------------------------

void TPaymentBatchRules::attachPaymentEvents()
{
    db::Query &p = *payments_;
    p.onNewRecord = [this](db::DataSet &ds) { paymentNew(ds); };
    // Takes the old amount out of the total, to be followed by afterPost adding the new one or
    // afterCancel putting the old one back. With a total of 150, editing a 50 gives 100, posting
    // it as 70 gives 170 and cancelling gives 150.
    p.beforeEdit = [this](db::DataSet &ds) {
        editedAmount_ = ds[rs("AMOUNT")].asMoney();
        editingPayment_ = true;
        paymentsTotal_ -= editedAmount_;
        emit totalsChanged();
    };
    p.beforePost = [this](db::DataSet &ds) { paymentBeforePost(ds); };
    p.afterPost = [this](db::DataSet &ds) { paymentAfterPost(ds); };
    // A cancelled insert took nothing out of the total, so the amount goes back just for an edit.
    p.afterCancel = [this](db::DataSet &) {
        if (editingPayment_)
            paymentsTotal_ += editedAmount_;
        editingPayment_ = false;
        insertPending_ = false;
        emit totalsChanged();
    };
    // The exception from the check keeps the cursor on an unbalanced payment. The two flags let
    // deletes, reloads and searches move the cursor freely.
    p.beforeScroll = [this](db::DataSet &) {
        if (!killing_ && !deleting_)
            CheckCanLeavePayment();
    };
    // Another payment is current now, so the cached sum belongs to the former one until it is read
    // again.
    p.afterScroll = [this](db::DataSet &) { sumAllocations(); };
    p.afterOpen = [this](db::DataSet &ds) {
        ds[rs("ID")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 6)); };
        ds[rs("ID")].onValidate = [this](db::Field &f) { validateCustomer(f); };
        // A new customer drops the chosen method. In a batch with several entities the payment
        // also takes the customer's entity, unless the customer has none or it is already set.
        ds[rs("ID")].onChange = [this](db::Field &f) {
            db::DataSet &row = *payments_;
            if (f.asString().trimmed().isEmpty())
                return;
            row[rs("TYPE")].clear();
            if (multiAcct_) {
                const QString entity =
                    Con().scalar(rs("SELECT ENTITY FROM CUST WHERE ID = :I"), {{rs("I"), f.asString()}}).toString();
                if (!entity.trimmed().isEmpty() && entity != row[rs("ENTITY")].asString())
                    row[rs("ENTITY")].setAsString(entity);
            }
        };
        // The account, name and expiry details belong to the former method, so they go even when
        // the method is just being emptied.
        ds[rs("TYPE")].onChange = [this](db::Field &f) {
            db::DataSet &row = *payments_;
            for (const char *detail : {"ACC", "NAME", "ACCNAME", "EXPYDATE"})
                row[QLatin1String(detail)].clear();
            if (f.asString().isEmpty())
                return;
            // With no matching row in PAYOPS the result is invalid and HOLD keeps its value.
            const QVariant holding =
                Con().scalar(rs("SELECT UseHolding FROM PAYOPS WHERE [TYPE] = :T"), {{rs("T"), f.asString()}});
            if (holding.isValid())
                row[rs("HOLD")].setAsBoolean(holding.toBool());
        };
        // An empty date passes here and is reported by paymentBeforePost, together with the other
        // missing fields.
        ds[rs("DATE")].onValidate = [this](db::Field &f) {
            if (!f.isNull() && !IsDateInPeriod(sys_.Periods(), Period(), f.asDate()))
                throw EZarnException(6123);
        };
        ds[rs("ENTITY")].onValidate = [this](db::Field &f) {
            if (f.asString().trimmed().isEmpty())
                return;
            if (Con().scalar(rs("SELECT COUNT(*) FROM ENTITY WHERE ENTITY = :E"), {{rs("E"), f.asString()}}).toInt() == 0)
                throw EZarnException(6006, {90});
            // The stored entity is the yardstick, so typing the same one again is accepted. A
            // different one is refused once the payment has allocations to posted documents.
            const QString ref = (*payments_)[rs("REFERENCE")].asString();
            const QString stored =
                Con().scalar(rs("SELECT ENTITY FROM PAYMENTS WHERE REFERENCE = :R"), {{rs("R"), ref}}).toString();
            if (stored != f.asString() &&
                Con()
                        .scalar(rs("SELECT COUNT(*) FROM PAYDET WHERE PAYREF = :R AND FROMPOSTED = TRUE"), {{rs("R"), ref}})
                        .toInt() > 0)
                throw EZarnException(6267);
        };
        // Blank text becomes null and not zero, so that paymentBeforePost reports the amount as
        // missing instead of validateAmount refusing a zero.
        ds[rs("AMOUNT")].onSetText = [](db::Field &f, const QString &t) {
            if (t.trimmed().isEmpty()) {
                f.clear();
                return;
            }
            const auto m = db::typedMoney(t.trimmed());
            if (!m)
                throw EZarnException(6087);
            f.setAsMoney(cents(*m));
        };
        ds[rs("AMOUNT")].onValidate = [this](db::Field &f) { validateAmount(f); };
    };
}

// Fills a new payment before the user types. The hold starts as true and is replaced by the
// method's own setting when a type is chosen.
void TPaymentBatchRules::paymentNew(db::DataSet &ds)
{
    ds[rs("BATCH")].setAsString(batch_);
    ds[rs("DATE")].setAsDate((*header_)[rs("DATE")].asDate());
    ds[rs("HOLD")].setAsBoolean(true);
    TSysNumbers(sys_).SetNextReference(ds[rs("REFERENCE")]);
    if (!multiAcct_) {
        // Set without the entity's check, as the batch has one entity.
        db::Field &entity = ds[rs("ENTITY")];
        // The guard puts the check back even when the lookup or the assignment throws. Without it
        // the entity field would stay unchecked for the rest of the session.
        const auto check = std::exchange(entity.onValidate, nullptr);
        const auto restore = qScopeGuard([&] { entity.onValidate = check; });
        entity.setAsString(Con().scalar(rs("SELECT TOP 1 ENTITY FROM ENTITY ORDER BY ENTITY")).toString());
    }
}

// Runs when the customer field is set. A blank number passes, since paymentBeforePost reports it;
// an unknown or inactive customer is refused.
void TPaymentBatchRules::validateCustomer(db::Field &f)
{
    const QString id = f.asString();
    if (id.trimmed().isEmpty())
        return;
    db::Query cust(sys_.MainCon(), rs("SELECT InActive FROM CUST WHERE ID = :I"));
    cust.setParam(rs("I"), id);
    cust.open();
    if (cust.isEmpty())
        throw EZarnException(6006, {27});
    if (cust[rs("InActive")].asBoolean())
        throw EZarnException(6545);
    // The allocations were looked up among this customer's documents, so the customer of a stored
    // payment cannot change while it has any. Entering the stored number again is accepted.
    if (payments_->state() == db::DataSetState::Edit) {
        const QString ref = (*payments_)[rs("REFERENCE")].asString();
        const QString stored = Con().scalar(rs("SELECT ID FROM PAYMENTS WHERE REFERENCE = :R"), {{rs("R"), ref}}).toString();
        if (stored != id && PaymentHasAllocations())
            throw EZarnException(6235, {27, kPaymentsLabel});
    }
}

// The amount is open to change on a new payment, on one without allocations, and during
// ChangeAmount, which sets changingAmount_. In those cases null passes and is caught when posting,
// while zero and negative amounts have errors of their own.
void TPaymentBatchRules::validateAmount(db::Field &f)
{
    if (changingAmount_ || payments_->state() == db::DataSetState::Insert || !PaymentHasAllocations()) {
        if (f.isNull())
            return;
        if (f.asMoney().isZero())
            throw EZarnException(6238, {kPaymentsLabel});
        if (f.asMoney() < db::Money())
            throw EZarnException(6268, {kPaymentsLabel});
        return;
    }
    // Reached for a stored payment with allocations, whose sum would no longer match a new amount.
    throw EZarnException(6235, {6, kPaymentsLabel});
}

// Gathers all the missing fields before it throws, so that the user sees them in one message. The
// entity is asked for just when multiAcct_ is set.
void TPaymentBatchRules::paymentBeforePost(db::DataSet &ds)
{
    QList<int> missing;
    if (ds[rs("ID")].asString().trimmed().isEmpty())
        missing << 92;
    if (ds[rs("TYPE")].asString().trimmed().isEmpty())
        missing << 273;
    if (ds[rs("DATE")].isNull())
        missing << 4;
    if (multiAcct_ && ds[rs("ENTITY")].asString().trimmed().isEmpty())
        missing << 90;
    if (ds[rs("AMOUNT")].isNull())
        missing << 6;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});
    // A card number is kept as its last four digits, as the counter keeps it.
    if (ds[rs("TYPE")].asString() == QLatin1String("R")) {
        const QString acc = ds[rs("ACC")].asString();
        const QString kept = orders::CardNumberLastFour(acc);
        if (kept != acc)
            ds[rs("ACC")].setAsString(kept);
    }
    // An edited payment keeps its place; a new one gets its list position here.
    if (ds.state() == db::DataSetState::Insert) {
        const int next = ledgers::NextListOrder(Con(), rs("PAYMENTS"), rs("BATCH"), batch_);
        // Makes room at the chosen place before the row is stored. With rows 1 to 4 and an insert
        // at 2, next is 5, rows 2 to 4 become 3 to 5 and the new row gets 2. PostPayment's
        // transaction holds both the shift and the post, so neither stays without the other.
        if (insertPending_ && insertPosition_ > 0 && insertPosition_ < next) {
            Con().execute(rs("UPDATE Payments SET ListOrder = ListOrder + 1 WHERE Batch = :B AND ListOrder >= :P"),
                          {{rs("B"), batch_}, {rs("P"), insertPosition_}});
            ds[rs("ListOrder")].setAsInteger(insertPosition_);
        } else {
            ds[rs("ListOrder")].setAsInteger(next);
        }
    }
}

// Works for inserts and edits alike, because beforeEdit has already taken the old amount out of
// the total.
void TPaymentBatchRules::paymentAfterPost(db::DataSet &ds)
{
    paymentsTotal_ += ds[rs("AMOUNT")].asMoney();
    editingPayment_ = false;
    insertPending_ = false;
    // A changed payment makes the printed journal out of date. The flag is cleared in the table
    // and in the open header row, which holds its own value.
    Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
    (*header_)[rs("PRNJRNL")].setAsBoolean(false);
    emit totalsChanged();
}

// The hook runs inside the transaction as its last step, so an exception from it prevents the
// commit.
void TPaymentBatchRules::commit(db::Transaction &tx)
{
    if (beforeCommit)
        beforeCommit();
    tx.commit();
}

// The row is appended at the end in any case. With atCurrent the current position is noted before
// append() leaves that row, and paymentBeforePost uses it to place the new payment there.
void TPaymentBatchRules::AddPayment(bool atCurrent)
{
    payments_->checkBrowseMode();
    CheckCanLeavePayment();
    insertPending_ = false;
    insertPosition_ = 0;
    if (atCurrent && !payments_->isEmpty()) {
        insertPending_ = true;
        insertPosition_ = (*payments_)[rs("ListOrder")].asInteger();
    }
    payments_->append();
}

// On an empty list this starts a new payment; otherwise it edits the current one. The number goes
// in as text so that the field's own handler aligns it.
void TPaymentBatchRules::SetCustomer(const QString &id)
{
    if (payments_->state() == db::DataSetState::Browse) {
        if (payments_->isEmpty())
            AddPayment();
        else
            payments_->edit();
    }
    (*payments_)[rs("ID")].setText(id);
}

// The result tells whether the key was used, so the caller can pass on a key that was not. In an
// empty list no method key is taken.
bool TPaymentBatchRules::MethodKey(QChar key)
{
    if (!IsPaymentMethodKey(key))
        return false;
    if (payments_->state() == db::DataSetState::Browse) {
        if (payments_->isEmpty())
            return false;
        payments_->edit();
    }
    (*payments_)[rs("TYPE")].setAsString(QString(key.toUpper()));
    return true;
}

bool TPaymentBatchRules::NeedsMethodDetails() const
{
    const QString type = (*payments_)[rs("TYPE")].asString();
    return type == QLatin1String("C") || type == QLatin1String("R");
}

// Payments of type T are left as they are. The test for an empty list also looks at the state,
// because a first payment still being inserted may be toggled.
bool TPaymentBatchRules::ToggleHold()
{
    if (payments_->isEmpty() && payments_->state() == db::DataSetState::Browse)
        return false;
    if ((*payments_)[rs("TYPE")].asString() == QLatin1String("T"))
        return false;
    if (payments_->state() == db::DataSetState::Browse)
        payments_->edit();
    db::Field &hold = (*payments_)[rs("HOLD")];
    hold.setAsBoolean(!hold.asBoolean());
    return true;
}

void TPaymentBatchRules::PostPayment()
{
    if (payments_->state() == db::DataSetState::Browse)
        return;
    // Both values are read before the post, since paymentAfterPost clears insertPending_ and the
    // refresh needs the reference to find the row again.
    const QString ref = (*payments_)[rs("REFERENCE")].asString();
    const bool inserted = insertPending_;
    {
        db::Transaction tx(Con());
        payments_->post();
        commit(tx);
    }
    // Inserting in the middle renumbered other rows directly in the table, so the open set must be
    // read again to show the new order.
    if (inserted)
        refreshPayments(ref);
}

void TPaymentBatchRules::CancelPayment()
{
    if (payments_->state() != db::DataSetState::Browse)
        payments_->cancel();
    // The sum is read again even when there was nothing to cancel.
    sumAllocations();
}

// True means that the payment is gone, false that there was none or the user declined. A payment
// not yet stored is just cancelled, without a question.
bool TPaymentBatchRules::DeletePayment(bool ask)
{
    if (payments_->state() == db::DataSetState::Insert) {
        CancelPayment();
        return true;
    }
    if (payments_->isEmpty())
        return false;
    if (ask && !killing_ && !ui::confirm(5002, LoadZarnResString(5002, {281})))
        return false;
    // Cancelling puts the old amount back into the total before it is subtracted below. With a
    // total of 150 and a 50 in edit, the total goes from 100 to 150 here and ends at 100.
    if (payments_->state() == db::DataSetState::Edit)
        payments_->cancel();
    // Deleting moves the cursor, and the balance check on leaving a payment must not stop that.
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    // Read now, because these values are gone once the row is deleted.
    const QString ref = (*payments_)[rs("REFERENCE")].asString();
    const int order = (*payments_)[rs("ListOrder")].asInteger();
    const db::Money amount = (*payments_)[rs("AMOUNT")].asMoney();
    {
        db::Transaction tx(Con());
        // The allocations go first, while the payment they refer to still exists.
        Con().execute(rs("DELETE FROM PAYDET WHERE PAYREF = :R"), {{rs("R"), ref}});
        payments_->deleteRecord();
        // The list stays numbered from 1 without gaps.
        Con().execute(rs("UPDATE Payments SET ListOrder = ListOrder - 1 WHERE Batch = :B AND ListOrder > :L"),
                      {{rs("B"), batch_}, {rs("L"), order}});
        commit(tx);
    }
    // Changed after the commit, so that a failed delete leaves the total as it was.
    paymentsTotal_ -= amount;
    refreshPayments(QString());
    return true;
}

// A payment still being inserted may be left as far as this check goes, since it cannot have
// allocations before it is stored.
void TPaymentBatchRules::CheckCanLeavePayment() const
{
    if (!payments_ || payments_->state() == db::DataSetState::Insert)
        return;
    if (!PaymentBalanced())
        throw EZarnException(6266, {kPaymentsLabel});
}

// Reloads the payments and returns to the given one. deleting_ is set because reloading and
// locating scroll through rows, which would otherwise set off the balance check. An empty
// reference skips the search.
void TPaymentBatchRules::refreshPayments(const QString &reference)
{
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    payments_->refresh();
    if (!reference.isEmpty())
        payments_->locate(rs("REFERENCE"), {reference});
    sumAllocations();
    emit totalsChanged();
}

void TPaymentBatchRules::Reorder(Move m)
{
    payments_->checkBrowseMode();
    if (payments_->isEmpty())
        return;
    const int l = (*payments_)[rs("ListOrder")].asInteger();
    const QString r = (*payments_)[rs("REFERENCE")].asString();
    {
        db::Transaction tx(Con());
        // When the payment does not move, the method returns before the commit and without a
        // reload.
        if (!ledgers::MoveInList(Con(), rs("PAYMENTS"), rs("BATCH"), batch_, rs("REFERENCE"), r, l, m))
            return;
        commit(tx);
    }
    refreshPayments(r);
}

// Searches the rows of the open set and compares the calculated name and method as they are shown.
// Amounts are compared at two decimals.
bool TPaymentBatchRules::Find(FindBy by, const QString &text, bool again)
{
    payments_->checkBrowseMode();
    const ledgers::TFindValue wanted = ledgers::ReadFindText(text, by == FindBy::Date     ? ledgers::FindKind::Date
                                                 : by == FindBy::Amount ? ledgers::FindKind::Amount
                                                                        : ledgers::FindKind::Text);
    const auto matches = [&](db::DataSet &ds) {
        const auto contains = [&](const char *field) {
            return ds[QLatin1String(field)].asString().toUpper().contains(wanted.text);
        };
        switch (by) {
        case FindBy::Customer: return contains("ID");
        case FindBy::Name: return contains("Cust_DSP");
        case FindBy::Method: return contains("PayMethod");
        case FindBy::Receipt: return contains("CHECK");
        case FindBy::Date: return ds[rs("DATE")].asDate() == wanted.date;
        case FindBy::Amount: return cents(ds[rs("AMOUNT")].asMoney()) == wanted.amount;
        }
        return false;
    };
    // The check is made once here, on the payment being left, because deleting_ switches it off
    // for the scrolling that follows.
    CheckCanLeavePayment();
    deleting_ = true; // passing over payments is no leaving of the current one
    const auto done = qScopeGuard([this] { deleting_ = false; });
    return ledgers::FindRow(*payments_, again, matches);
}

// The way to change the amount of a payment that already has allocations. Rounding comes first, so
// that 0.004 is refused as zero.
void TPaymentBatchRules::ChangeAmount(db::Money amount)
{
    amount = cents(amount);
    if (amount.isZero())
        throw EZarnException(6238, {kPaymentsLabel});
    if (amount < db::Money())
        throw EZarnException(6268, {kPaymentsLabel});
    // Lets validateAmount accept the change. The guard resets it on each way out, so ordinary
    // editing stays refused afterwards.
    changingAmount_ = true;
    const auto done = qScopeGuard([this] { changingAmount_ = false; });
    payments_->edit();
    try {
        (*payments_)[rs("AMOUNT")].setAsMoney(amount);
        PostPayment();
    } catch (...) {
        // The post may have failed before or after leaving the edit state, so the row is cancelled
        // just when it is still open. The caller gets the original error.
        if (payments_->state() != db::DataSetState::Browse)
            payments_->cancel();
        throw;
    }
    // The new amount usually leaves the allocations short or over, so the first one is opened for
    // editing. Changing a payment with one allocation of 100 to 120 gives a remainder of 20 here,
    // and of 120 once that allocation is in edit and left out of the sum.
    sumAllocations();
    allocations_->refresh();
    allocations_->first();
    if (!allocations_->isEmpty())
        allocations_->edit();
    sumAllocations();
}

// Creates an empty payment batch in the same period, as MoveToBatch requires. It commits on its
// own, so the new batch stays even if no payment is moved to it.
QString TPaymentBatchRules::NewBatchForMove()
{
    const QString code = SysNumbers().NextBatchNumber(8);
    db::Transaction tx(Con());
    Con().execute(rs("INSERT INTO BatchTTL (Batch, [Date], BatchType, Period, CLOSING, PRNJRNL) "
                     "VALUES (:B, :D, 'PA', :P, FALSE, FALSE)"),
                  {{rs("B"), code}, {rs("D"), QDate::currentDate()}, {rs("P"), Period()}});
    commit(tx);
    return code;
}

// Moves the current payment to the end of another batch of the same type and period. Its
// allocations need no change, because they refer to the payment by reference and not to the batch.
void TPaymentBatchRules::MoveToBatch(const QString &typed)
{
    payments_->checkBrowseMode();
    if (payments_->isEmpty())
        return;
    const QString target = ledgers::RightAligned(typed, 8, true);
    const QString ref = (*payments_)[rs("REFERENCE")].asString();
    const int order = (*payments_)[rs("ListOrder")].asInteger();
    const db::Money amount = (*payments_)[rs("AMOUNT")].asMoney();
    db::Connection &con = Con();
    {
        // Declared before the transaction, so that it is destroyed after it. The target's header
        // thus stays locked until the transaction has ended.
        HeaderLocks locks(con);
        db::Transaction tx(con);
        locks.take(target, 494);
        // Read under the lock, so the type and period cannot change between this check and the
        // commit.
        const THeaderRow row = headerRow(con, target);
        if (!row.found || target == batch_)
            throw EZarnException(6006, {kBatchLabel});
        if (row.type != QLatin1String("PA"))
            throw EZarnException(6332, {kBatchLabel, 10024});
        if (row.period != Period())
            throw EZarnException(6493);
        const int next = ledgers::NextListOrder(con, rs("PAYMENTS"), rs("BATCH"), target);
        // The target's total grows only when it was set; its journal must
        // be printed again.
        con.execute(rs("UPDATE BATCHTTL SET TOTAL = CASE WHEN TOTAL IS NULL THEN NULL ELSE TOTAL + :A END, "
                       "PRNJRNL = FALSE WHERE BATCH = :T"),
                    {{rs("A"), moneyValue(amount)}, {rs("T"), target}});
        // Any count but one means that the payment is no longer in this batch. The exception then
        // leaves the target's raised total uncommitted too.
        if (con.execute(rs("UPDATE PAYMENTS SET BATCH = :T, ListOrder = :L WHERE REFERENCE = :R AND BATCH = :B"),
                        {{rs("T"), target}, {rs("L"), next}, {rs("R"), ref}, {rs("B"), batch_}}) != 1)
            throw EZarnException(6006, {281});
        // Closes the gap in this batch: when the payment at 2 of 5 moves away, rows 3 to 5 become
        // 2 to 4.
        con.execute(rs("UPDATE Payments SET ListOrder = ListOrder - 1 WHERE Batch = :B AND ListOrder > :L"),
                    {{rs("B"), batch_}, {rs("L"), order}});
        con.execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    (*header_)[rs("PRNJRNL")].setAsBoolean(false);
    // The total and the open set follow after the commit, so a failed move changes neither.
    paymentsTotal_ -= amount;
    refreshPayments(QString());
    payments_->first();
}

// Deletes the whole batch with its payments, allocations and header. killing_ lets an unbalanced
// payment be left while this happens.
void TPaymentBatchRules::KillBatch()
{
    killing_ = true;
    const auto done = qScopeGuard([this] { killing_ = false; });
    // Pending edits are dropped, detail before master, so that closing the sets has nothing left
    // to store.
    if (allocations_->state() != db::DataSetState::Browse)
        allocations_->cancel();
    if (payments_->state() != db::DataSetState::Browse)
        payments_->cancel();
    db::Connection &con = Con();
    {
        db::Transaction tx(con);
        if (!ledgers::DeleteBatchRows(con, batch_, rs("PAYMENTS"), rs("PAYDET"), rs("PAYREF")))
            throw EZarnException(6006, {kBatchLabel});
        commit(tx);
    }
    // The sets are closed once the delete is committed, so after a failed delete they are still
    // open.
    allocations_->close();
    payments_->close();
    // The row is gone: letting it go only frees its lock.
    header_->cancel();
    header_->close();
    paymentsTotal_ = {};
}

// Asks when the header's total is not set, and asks a different question when it differs from the
// sum of the payments. The result is the user's answer, or true without a question when both
// agree.
bool TPaymentBatchRules::ConfirmTotals() const
{
    const db::Field &total = (*header_)[rs("TOTAL")];
    if (total.isNull())
        return ui::confirm(5186, LoadZarnResString(5186));
    if (cents(total.asMoney()) != cents(paymentsTotal_))
        return ui::confirm(5207, LoadZarnResString(5207));
    return true;
}

// Turns allocations made to unposted invoices into ones to posted documents, once such an invoice
// appears in the ledger with an open balance.
void TPaymentBatchRules::Relink()
{
    // Holds what is needed from one allocation after the query has been closed.
    struct TLink {
        qint64 recNo;
        QString invNo, id, entity;
    };
    db::Connection &con = Con();
    // The rows are collected first and updated afterwards, because the update changes OEDT and
    // FROMPOSTED, on which the query selects.
    QList<TLink> links;
    {
        db::Query q(sys_.MainCon(),
                    QStringLiteral("SELECT D.%1 RN, D.INVNO, P.ID, P.ENTITY FROM PAYDET D INNER JOIN PAYMENTS P "
                                   "ON P.REFERENCE = D.PAYREF WHERE P.BATCH = :B AND D.OEDT = 'I' "
                                   "AND ((D.FROMPOSTED = FALSE) OR (D.FROMPOSTED IS NULL))")
                        .arg(QLatin1String(db::RecNoColumn)));
        q.setParam(rs("B"), batch_);
        q.open();
        for (; !q.eof(); q.next())
            if (!q[rs("INVNO")].asString().trimmed().isEmpty())
                links.append({q[rs("RN")].asLargeInt(), q[rs("INVNO")].asString(), q[rs("ID")].asString(),
                              q[rs("ENTITY")].asString()});
    }
    const bool current = InCurrentPeriod();
    db::Transaction tx(con);
    for (const TLink &l : std::as_const(links)) {
        // Both sides are trimmed and in upper case, so the alignment of the number does not matter
        // in the comparison.
        db::Params params{{rs("ID"), l.id}, {rs("N"), l.invNo.trimmed().toUpper()}};
        QString sql = rs("SELECT A.REFERENCE FROM AR A WHERE A.TYPE = 'IN' AND A.ID = :ID AND A.BAL > 0 "
                         "AND UPPER(TRIM(A.INVNO)) = :N");
        if (multiAcct_) {
            sql += rs(" AND A.ENTITY = :ENTITY");
            params.insert(rs("ENTITY"), l.entity);
        }
        // Kept as the ledger keeps it, so that the posting finds the invoice by it.
        const QString ref = con.scalar(sql, params).toString();
        // Not posted yet, already paid, or of another entity: the allocation stays as it is.
        if (ref.trimmed().isEmpty())
            continue;
        // In the current period the allocation is tied to the ledger row by its reference. In
        // another period just the type changes, in line with the INVNO check, which also passes no
        // reference then.
        if (current)
            con.execute(QStringLiteral("UPDATE PAYDET SET OEDT = 'P', ARREF = :R, FROMPOSTED = TRUE WHERE %1 = :N")
                            .arg(QLatin1String(db::RecNoColumn)),
                        {{rs("R"), ref}, {rs("N"), l.recNo}});
        else
            con.execute(QStringLiteral("UPDATE PAYDET SET OEDT = 'P' WHERE %1 = :N").arg(QLatin1String(db::RecNoColumn)),
                        {{rs("N"), l.recNo}});
    }
    commit(tx);
}

// ---- allocations ---------------------------------------------------------------------

void TPaymentBatchRules::attachAllocationEvents()
{
    db::Query &a = *allocations_;
    // An allocation needs a stored payment that is not being edited and has something left.
    // SilentAbort stops the insert without a message, and AddAllocation turns it into false.
    a.beforeInsert = [this](db::DataSet &) {
        if (payments_->isEmpty() || payments_->state() != db::DataSetState::Browse || Remaining() <= db::Money())
            throw db::SilentAbort();
    };
    a.onNewRecord = [this](db::DataSet &ds) { allocationNew(ds); };
    // From now on the edited row is left out of the sum, so Remaining() includes the amount it
    // holds.
    a.afterEdit = [this](db::DataSet &) { sumAllocations(); };
    a.beforePost = [this](db::DataSet &ds) { allocationBeforePost(ds); };
    a.afterPost = [this](db::DataSet &) { sumAllocations(); };
    a.afterCancel = [this](db::DataSet &) { sumAllocations(); };
    a.afterDelete = [this](db::DataSet &) { sumAllocations(); };
    a.afterOpen = [this](db::DataSet &ds) {
        ds[rs("INVNO")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 8, true)); };
        ds[rs("INVNO")].onValidate = [this](db::Field &f) {
            const QString invNo = f.asString();
            if (invNo.trimmed().isEmpty()) {
                (*allocations_)[rs("OEDT")].clear();
                return;
            }
            // No reference is known when a number is typed, so posted documents and unposted
            // orders are both searched.
            const TDocument doc = findDocument(invNo, std::nullopt);
            if (!doc.found)
                throw EZarnException(6006, {7});
            if (multiAcct_ && doc.entity.trimmed() != (*payments_)[rs("ENTITY")].asString().trimmed())
                throw EZarnException(6203, {7, kPaymentsLabel});
            // An empty reference tells applyDocument to treat the document as not tied to the
            // ledger, which is the case for unposted orders and outside the current period.
            applyDocument(doc, !doc.ref.trimmed().isEmpty() && InCurrentPeriod() ? doc.ref : QString());
        };
        for (const char *money : {"PDTODAY", "DISCOUNT"}) {
            ds[QLatin1String(money)].onSetText = [](db::Field &f, const QString &t) {
                // Blank text counts as zero here, unlike a payment's own amount, where it becomes
                // null.
                const auto m = db::typedMoney(t.trimmed().isEmpty() ? QStringLiteral("0") : t.trimmed());
                if (!m)
                    throw EZarnException(6087);
                f.setAsMoney(cents(*m));
            };
            ds[QLatin1String(money)].onValidate = [this](db::Field &f) { validateAllocationAmount(f); };
        }
    };
}

// Proposes the whole remainder of the payment as the amount, so allocatedTotal_ must be current
// before a row is added.
void TPaymentBatchRules::allocationNew(db::DataSet &ds)
{
    ds[rs("PAYREF")].setAsString((*payments_)[rs("REFERENCE")].asString());
    ds[rs("PDTODAY")].setAsMoney(Remaining());
    ds[rs("DISCOUNT")].setAsMoney({});
    ds[rs("FROMPOSTED")].setAsBoolean(false);
}

// Looks for an open document of the payment's customer. A reference with text limits the search to
// that ledger row. Without one, unposted orders and invoices are searched as well, and their
// reference comes back empty. docType is 'P' for a ledger row and the order's own type otherwise.
TPaymentBatchRules::TDocument TPaymentBatchRules::findDocument(const QString &invNo,
                                                               const std::optional<QString> &ref) const
{
    const QString customer = (*payments_)[rs("ID")].asString();
    const QString entity = (*payments_)[rs("ENTITY")].asString();
    QString sql = rs("SELECT A.InvNo INVNO, A.Reference REF, A.Bal TOTAL, A.Entity ENTITY, 'P' DOCTYPE, A.Due "
                     "FROM AR A WHERE A.Type IN ('IN','LC') AND A.ID = :C AND A.Bal > 0 AND UPPER(A.InvNo) = :N");
    if (multiAcct_)
        sql += rs(" AND A.Entity = :E");
    if (ref)
        sql += rs(" AND UPPER(TRIM(A.Reference)) = :R");
    if (!ref || ref->trimmed().isEmpty()) {
        // An unposted order has no balance yet, so its total is the tax plus the subtotal, and its
        // date stands in for the due date.
        sql += rs(" UNION ALL SELECT O.Number INVNO, '' REF, O.FedTax + O.SubTotal TOTAL, O.Entity ENTITY, "
                  "O.Type DOCTYPE, O.[Date] Due FROM OE O WHERE O.Posted = FALSE AND O.Type IN ('I','O') "
                  "AND O.ID = :C AND UPPER(O.Number) = :N");
        if (multiAcct_)
            sql += rs(" AND O.Entity = :E");
    }
    db::Query q(sys_.MainCon(), sql);
    q.setParam(rs("C"), customer);
    q.setParam(rs("N"), ledgers::RightAligned(invNo, 8, true));
    // The entity and reference parameters are set under the same conditions that put them into the
    // statement.
    if (multiAcct_)
        q.setParam(rs("E"), entity);
    if (ref)
        q.setParam(rs("R"), ref->trimmed().toUpper());
    q.open();
    TDocument d;
    if (q.isEmpty())
        return d;
    d.found = true;
    d.invNo = q[rs("INVNO")].asString();
    d.ref = q[rs("REF")].asString();
    d.total = q[rs("TOTAL")].asMoney();
    d.entity = q[rs("ENTITY")].asString();
    d.docType = q[rs("DOCTYPE")].asString().trimmed();
    d.due = q[rs("Due")].asDate();
    return d;
}

// Returns what other allocations have already taken from a document, with payments and discounts
// apart. There is no condition on the batch, so the customer's payments in other batches count
// too.
TPaymentBatchRules::TTaken TPaymentBatchRules::takenElsewhere(const QString &invNo) const
{
    // Every other unposted allocation of the customer to the document; the
    // one being edited is left out by its own row, so two equal allocations
    // of one payment still count each other.
    const qint64 own =
        allocations_->state() == db::DataSetState::Edit ? allocations_->recordNumber() : qint64(0);
    db::Query q(sys_.MainCon(),
                QStringLiteral("SELECT SUM(D.PDTODAY) PAID, SUM(D.DISCOUNT) DISCOUNT FROM PAYDET D INNER JOIN PAYMENTS P "
                               "ON P.REFERENCE = D.PAYREF WHERE D.INVNO = :D AND P.ID = :C AND D.%1 <> :N")
                    .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(rs("D"), ledgers::RightAligned(invNo, 8, true));
    q.setParam(rs("C"), (*payments_)[rs("ID")].asString());
    q.setParam(rs("N"), own);
    q.open();
    return {q[rs("PAID")].asMoney(), q[rs("DISCOUNT")].asMoney()};
}

// Nets the prompt-payment lines of a ledger reference as debits less credits. A reference without
// lines gives zero.
db::Money TPaymentBatchRules::promptPay(const QString &ref) const
{
    return moneyOf(
        Con().scalar(rs("SELECT SUM(Debit) - SUM(Credit) Total FROM ARPromptPay WHERE Reference = :R"), {{rs("R"), ref}}));
}

// Fills the current allocation from a document and proposes an amount. The fields are set at the
// end, so an error in the lookups or the amount leaves them untouched.
void TPaymentBatchRules::applyDocument(const TDocument &doc, const QString &ref)
{
    db::DataSet &a = *allocations_;
    // With a reference, the document must be the posted one of that reference.
    const bool fromPosted = !ref.trimmed().isEmpty();
    const TDocument found = fromPosted ? findDocument(doc.invNo, ref) : doc;
    if (!found.found)
        throw EZarnException(6006, {7});
    // The ledger row's reference as it is kept there (numbers right-aligned):
    // the posting and the prompt-payment lines find the document by it.
    const QString arRef = fromPosted ? found.ref : QString();
    // The prompt-payment amount counts when the document is posted and the payment is dated on or
    // before its due date.
    const db::Money prompt = fromPosted && found.due.isValid() && found.due >= (*payments_)[rs("DATE")].asDate()
                                 ? promptPay(arRef)
                                 : db::Money();
    const db::Money open = found.total - prompt;
    const db::Money remainder = Remaining();
    const TTaken taken = takenElsewhere(found.invNo);
    const db::Money takenTotal = taken.paid + taken.discount;
    db::Money amount;
    // The amount is the smaller of what the payment has left and what the document still owes.
    // With 100 open and 20 taken, a remainder of 50 is used in full, since 100 covers 70. A
    // remainder of 90 is cut to 80. With 100 taken nothing is owed, and 6477 is thrown.
    if (open >= remainder + takenTotal)
        amount = remainder;
    else if (open - takenTotal > db::Money())
        amount = open - takenTotal;
    else
        throw EZarnException(6477);
    // PDTODAY is set last because its check reads the reference, the posted flag and the discount
    // of this same row.
    a[rs("OEDT")].setAsString(found.docType);
    a[rs("ARREF")].setAsString(arRef);
    a[rs("FROMPOSTED")].setAsBoolean(fromPosted);
    a[rs("DISCOUNT")].setAsMoney({});
    a[rs("PDTODAY")].setAsMoney(cents(amount));
}

// Shared by PDTODAY and DISCOUNT. The field's name tells which one is being checked, as a discount
// has a further condition.
void TPaymentBatchRules::validateAllocationAmount(db::Field &f)
{
    db::DataSet &a = *allocations_;
    const db::Money value = f.asMoney();
    if (value < db::Money())
        throw EZarnException(6198);
    const bool discount = f.name().compare(QLatin1String("DISCOUNT"), Qt::CaseInsensitive) == 0;
    if (discount && value.isZero())
        return;
    const QString invNo = a[rs("INVNO")].asString();
    const QString arRef = a[rs("ARREF")].asString().trimmed();
    if (!invNo.trimmed().isEmpty()) {
        // The reference narrows the search just for a posted document in the current period.
        // Otherwise ARREF may hold a number given by allocationBeforePost, which names no ledger
        // row.
        const bool byRef = InCurrentPeriod() && a[rs("FROMPOSTED")].asBoolean();
        const TDocument doc = findDocument(invNo, byRef ? std::optional<QString>(arRef) : std::nullopt);
        if (!doc.found)
            throw EZarnException(6271);
        const TTaken taken = takenElsewhere(invNo);
        // All that is taken from the document must fit its total. With a total of 100 and 30 paid
        // plus 5 discount taken elsewhere, this row may hold 60 plus a discount of 5, while 61
        // plus 5 is refused.
        if (doc.total < taken.discount + taken.paid + a[rs("DISCOUNT")].asMoney() + a[rs("PDTODAY")].asMoney())
            throw EZarnException(6272);
    }
    if (discount) {
        // A discount needs a document that is still open in the ledger under the row's reference,
        // so one on an unposted order is refused.
        if (invNo.trimmed().isEmpty() || arRef.isEmpty() || !findDocument(invNo, arRef).found)
            throw EZarnException(6273);
    }
}

void TPaymentBatchRules::allocationBeforePost(db::DataSet &ds)
{
    if (ds[rs("PDTODAY")].isNull())
        throw EZarnException(6009, {}, {ledgers::MissingList({6})});
    const db::Money amount = ds[rs("PDTODAY")].asMoney();
    const db::Money discount = ds[rs("DISCOUNT")].asMoney();
    // The row itself is not in allocatedByOthers, so it is added here. On a payment of 100 with 60
    // allocated elsewhere, 40 passes and 40.01 does not. The discount is left out because it uses
    // none of the payment's money.
    if (cents(amount + allocatedByOthers()) > (*payments_)[rs("AMOUNT")].asMoney())
        throw EZarnException(6240);
    const QString invNo = ds[rs("INVNO")].asString();
    const QString arRef = ds[rs("ARREF")].asString().trimmed();
    // Checks this row alone against the document. When no open ledger document has this reference,
    // the check is passed over.
    if (!invNo.trimmed().isEmpty() && !arRef.isEmpty()) {
        const TDocument doc = findDocument(invNo, arRef);
        if (doc.found && cents(amount + discount) > doc.total)
            throw EZarnException(6269);
    }
    // One of the two may be zero, so a row that holds just a discount can be stored.
    if (amount.isZero() && discount.isZero())
        throw EZarnException(6270);
    // An allocation without a ledger reference gets a number of its own, so a filled ARREF does
    // not prove a posted document. FROMPOSTED is what tells the two apart.
    if (arRef.isEmpty()) {
        ds[rs("FROMPOSTED")].setAsBoolean(false);
        TSysNumbers(sys_).SetNextReference(ds[rs("ARREF")]);
    }
    // A new allocation goes to the end of its payment's list, while an edited one keeps its place.
    if (ds.state() == db::DataSetState::Insert)
        ds[rs("ListOrder")].setAsInteger(
            ledgers::NextListOrder(Con(), rs("PAYDET"), rs("PAYREF"), (*payments_)[rs("REFERENCE")].asString()));
}

bool TPaymentBatchRules::AddAllocation()
{
    // Both sets must be out of editing first, since beforeInsert refuses to add a row while the
    // payment is being edited.
    allocations_->checkBrowseMode();
    payments_->checkBrowseMode();
    try {
        allocations_->append();
    } catch (const db::SilentAbort &) {
        return false;
    }
    // Read again so that Remaining() matches the new row's state.
    sumAllocations();
    return true;
}

void TPaymentBatchRules::SetDocument(const QString &typed)
{
    if (allocations_->state() == db::DataSetState::Browse)
        allocations_->edit();
    (*allocations_)[rs("INVNO")].setText(typed);
}

// Used when the document comes from a list, so that its reference and kind are known, and not just
// its number.
void TPaymentBatchRules::SetPickedDocument(const QString &invNo, const QString &ref, const QString &kind)
{
    if (allocations_->state() == db::DataSetState::Browse)
        allocations_->edit();
    db::DataSet &a = *allocations_;
    db::Field &number = a[rs("INVNO")];
    // The check on the number would search without the reference and could settle on another
    // document with the same number. It is switched off while the number is set, and the guard
    // restores it on each way out.
    auto validate = number.onValidate;
    number.onValidate = nullptr;
    const auto restore = qScopeGuard([&] { number.onValidate = validate; });
    try {
        number.setAsString(ledgers::RightAligned(invNo, 8, true));
        const QString useRef = InCurrentPeriod() ? ref.trimmed() : QString();
        TDocument doc = findDocument(invNo, useRef.isEmpty() ? std::nullopt : std::optional<QString>(useRef));
        if (!doc.found)
            throw EZarnException(6006, {7});
        // This kind takes effect when no reference is used; with one, applyDocument finds the
        // document again and takes the kind from the ledger row.
        if (!kind.trimmed().isEmpty())
            doc.docType = kind.trimmed();
        applyDocument(doc, useRef);
    } catch (...) {
        // Empties the document fields so that no half-filled choice stays in the row. The check on
        // the number is still switched off here, so clearing it does not run it.
        a[rs("OEDT")].clear();
        a[rs("ARREF")].clear();
        number.clear();
        a[rs("FROMPOSTED")].setAsBoolean(false);
        throw;
    }
}

void TPaymentBatchRules::PostAllocation()
{
    if (allocations_->state() == db::DataSetState::Browse)
        return;
    // allocationBeforePost runs inside this transaction, so an error from it or from the hook
    // leaves nothing committed.
    db::Transaction tx(Con());
    allocations_->post();
    commit(tx);
}

void TPaymentBatchRules::CancelAllocation()
{
    if (allocations_->state() != db::DataSetState::Browse)
        allocations_->cancel();
}

// As with payments, an allocation not yet stored is cancelled without a question, and false means
// that nothing was deleted.
bool TPaymentBatchRules::DeleteAllocation(bool ask)
{
    if (allocations_->state() == db::DataSetState::Insert) {
        allocations_->cancel();
        return true;
    }
    if (allocations_->isEmpty())
        return false;
    if (ask && !deleting_ && !ui::confirm(5002, LoadZarnResString(5002, {263})))
        return false;
    if (allocations_->state() == db::DataSetState::Edit)
        allocations_->cancel();
    allocations_->deleteRecord();
    sumAllocations();
    return true;
}

// ---- merging -----------------------------------------------------------------------------

QString CheckMergeSource(db::Connection &con, const QString &typed)
{
    // The typed number is aligned to the stored form first, and that form is returned for the
    // caller to use.
    const QString code = ledgers::RightAligned(typed, 8, true);
    const THeaderRow row = headerRow(con, code);
    if (!row.found)
        throw EZarnException(6006, {kBatchLabel});
    if (row.type != QLatin1String("PA"))
        throw EZarnException(6332, {kBatchLabel, 10024});
    return code;
}

// The destination must itself pass the checks of a source, have the same period and be a different
// batch.
QString CheckMergeDestination(db::Connection &con, const QString &source, const QString &typed)
{
    const QString code = CheckMergeSource(con, typed);
    if (headerRow(con, code).period != headerRow(con, source).period)
        throw EZarnException(6493);
    if (code == ledgers::RightAligned(source, 8, true))
        throw EZarnException(6088, {311});
    return code;
}

// Moves the payments of one batch to the end of another and deletes the emptied header, all in one
// transaction.
void MergeBatches(db::Connection &con, const QString &sourceTyped, const QString &destinationTyped,
                  const std::function<void()> &beforeCommit)
{
    const QString source = ledgers::RightAligned(sourceTyped, 8, true);
    const QString destination = ledgers::RightAligned(destinationTyped, 8, true);
    // Declared before the transaction so that both headers stay locked until it has ended.
    HeaderLocks locks(con);
    db::Transaction tx(con);
    locks.take(source, 493);
    locks.take(destination, 494);
    // Read again under the locks: what was checked when typed may have changed.
    CheckMergeSource(con, source);
    CheckMergeDestination(con, source, destination);
    const db::Params both{{rs("S"), source}, {rs("D"), destination}};
    // An empty source skips the move, and just its header is deleted.
    const int moving = con.scalar(rs("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :S"), both).toInt();
    if (moving > 0) {
        // The shift puts the source's first payment right after the destination's last and keeps
        // the order. With a last of 7 and source rows 1 to 3, the shift is 7 and they become 8 to
        // 10. Rows 3 to 5 are shifted by 5 and also become 8 to 10.
        const int last = ledgers::NextListOrder(con, rs("PAYMENTS"), rs("BATCH"), destination) - 1;
        const int first = con.scalar(rs("SELECT MIN(ListOrder) FROM PAYMENTS WHERE BATCH = :S"), both).toInt();
        // Summed before the update, because afterwards the rows no longer belong to the source.
        const db::Money sum = moneyOf(con.scalar(rs("SELECT SUM(AMOUNT) FROM PAYMENTS WHERE BATCH = :S"), both));
        // All at once, in their order after the destination's last.
        if (con.execute(rs("UPDATE PAYMENTS SET BATCH = :D, ListOrder = ListOrder + :Shift WHERE BATCH = :S"),
                        {{rs("D"), destination}, {rs("S"), source}, {rs("Shift"), last - first + 1}}) != moving)
            throw EZarnException(6546);
        // An unset total counts as zero here, whereas MoveToBatch leaves it unset.
        con.execute(rs("UPDATE BATCHTTL SET TOTAL = IFNULL(TOTAL, 0) + :A, PRNJRNL = FALSE WHERE BATCH = :D"),
                    {{rs("A"), moneyValue(sum)}, {rs("D"), destination}});
    }
    // Deleted after its payments have moved. Any count but one throws, and the move is then not
    // committed either.
    if (con.execute(rs("DELETE FROM BATCHTTL WHERE BATCH = :S"), both) != 1)
        throw EZarnException(6006, {kBatchLabel});
    // The last step before the commit, so an exception from the hook undoes the whole merge.
    if (beforeCommit)
        beforeCommit();
    tx.commit();
}

} // namespace zarn::ar
