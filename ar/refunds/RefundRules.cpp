/*
 * Runs the entry of customer refunds in one batch: it opens the batch header and its REFUNDS rows,
 * checks what goes into them and limits each amount to what the ledger row in AR can still give
 * back. Open comes first, since the commands work on the queries it creates. Checks are hung on
 * the refunds query as event handlers, so a value is tested when its field is set and the whole
 * row again when it is posted. Saving and deleting run in a transaction that also clears PRNJRNL
 * on the batch, and the changed signal tells listeners to read the state again.
 */
#include "zarn/ar/RefundRules.h"

#include "zarn/ledgers/BatchHeader.h"
#include "zarn/ledgers/BatchFind.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>

namespace zarn::ar {

namespace {

QString rf(const char *s) { return QString::fromLatin1(s); }
constexpr int kReceivable = 270;
constexpr int kRefundsLabel = 269;

db::Money cents(db::Money m) { return m.rounded(2); }

// Trimming and upper-casing let a padded or lower-case type match; ledgerRow relies on this
// because it passes the raw column value.
bool refundable(const QString &type)
{
    const QString t = type.trimmed().toUpper();
    return t == QLatin1String("UN") || t == QLatin1String("IN") || t == QLatin1String("LC");
}

} // namespace

// For an invoice or late charge the credit is the part already settled: amount 300 with balance
// 100 gives 200. When the amount is negative the open balance itself is the credit, so amount -50
// with balance -50 gives 50. Types other than the three tested give zero.
db::Money AvailableCredit(const QString &type, db::Money amount, db::Money balance)
{
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("UN"))
        return balance;
    if (t == QLatin1String("IN") || t == QLatin1String("LC"))
        return amount >= db::Money() ? amount - balance : -balance;
    return {};
}

TRefundBatchRules::TRefundBatchRules(TdmSys &sys, QObject *parent) : QObject(parent), sys_(sys)
{
    setObjectName(rf("RefundBatchRules"));
}

// Close can post a pending refund and so can throw, and an exception leaving a destructor would
// end the program.
TRefundBatchRules::~TRefundBatchRules()
{
    try {
        Close();
    } catch (...) {
        // closing only releases
    }
}

db::Connection &TRefundBatchRules::Con() const
{
    return *sys_.MainCon();
}

QString TRefundBatchRules::Period() const
{
    return header_ && header_->isActive() ? (*header_)[rf("PERIOD")].asString() : QString();
}

// Answers false without a query while no batch has been opened.
bool TRefundBatchRules::HasRefunds() const
{
    return !batch_.isEmpty() &&
           Con().scalar(rf("SELECT COUNT(*) FROM REFUNDS WHERE BATCH = :B"), {{rf("B"), batch_}}).toInt() > 0;
}

void TRefundBatchRules::Open(const QString &batch)
{
    sys_.Sys().refresh();
    multiAcct_ = sys_.Sys()[rf("MULTIACCT")].asBoolean();
    ledgers::TBatchHeaderOpen open;
    open.batch = batch;
    open.type = rf("RE");
    open.hasRows = [this] { return HasRefunds(); };
    open.rowsLabel = kRefundsLabel;
    open.lockedMessage = 6156;
    open.keepDateInPeriod = false;
    header_ = ledgers::OpenBatchHeader(sys_, open);
    batch_ = (*header_)[rf("BATCH")].asString();
    // Until a refund is posted, the header's date is the default for new rows; afterPost then
    // moves it to the date last saved.
    lastDate_ = (*header_)[rf("DATE")].asDate();
    openRefunds();
}

void TRefundBatchRules::openRefunds()
{
    refunds_ = std::make_unique<db::Query>(
        sys_.MainCon(), rf("SELECT * FROM REFUNDS WHERE BATCH = :Batch ORDER BY %1").arg(QLatin1String(db::RecNoColumn)));
    refunds_->setRequestLive(true);
    refunds_->setParam(rf("Batch"), batch_);
    refunds_->addCalculatedField(rf("DATECHECK"), db::FieldType::String, 30);
    // DATECHECK stays empty when the row has no valid date or the date lies in the batch's period;
    // otherwise it carries the text of message 6123, the same number the DATE check throws.
    refunds_->onCalcFields = [this](db::DataSet &ds) {
        const QDate date = ds[rf("DATE")].asDate();
        ds[rf("DATECHECK")].setAsString(!date.isValid() || IsDateInPeriod(sys_.Periods(), Period(), date)
                                            ? QString()
                                            : LoadZarnResString(6123));
    };
    // Handlers go on before the open because afterOpen is what attaches the field handlers; opened
    // first, the fields would have no checks.
    attachEvents();
    refunds_->open();
}

// Refunds are finished before the header, since PostRefund writes PRNJRNL through header_ and
// needs it still open. The isActive tests make a second call harmless.
void TRefundBatchRules::Close()
{
    if (refunds_ && refunds_->isActive()) {
        if (refunds_->state() != db::DataSetState::Browse)
            PostRefund();
        refunds_->close();
    }
    if (header_ && header_->isActive()) {
        if (header_->state() == db::DataSetState::Edit)
            header_->post();
        header_->close();
    }
}

QString TRefundBatchRules::CustomerName() const
{
    if (!refunds_ || !refunds_->isActive())
        return {};
    const QString id = (*refunds_)[rf("ID")].asString();
    return id.trimmed().isEmpty() ? QString() : ledgers::BatchCustomerName(Con(), id);
}

// ---- events ----------------------------------------------------------------------

void TRefundBatchRules::attachEvents()
{
    db::Query &q = *refunds_;
    q.onNewRecord = [this](db::DataSet &ds) { refundNew(ds); };
    // Keeps the amount as it stood before the edit, so that LeftToRefund does not count this row
    // against itself. Post, cancel and a new row set it back to zero.
    q.beforeEdit = [this](db::DataSet &ds) { startAmount_ = ds[rf("AMT")].asMoney(); };
    q.beforePost = [this](db::DataSet &ds) { beforePost(ds); };
    q.afterPost = [this](db::DataSet &ds) {
        lastDate_ = ds[rf("DATE")].asDate();
        startAmount_ = {};
        emit changed();
    };
    q.afterCancel = [this](db::DataSet &) {
        startAmount_ = {};
        emit changed();
    };
    q.afterScroll = [this](db::DataSet &) { emit changed(); };
    q.afterOpen = [this](db::DataSet &ds) {
        ds[rf("ID")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 6, true)); };
        ds[rf("ID")].onValidate = [this](db::Field &f) { validateCustomer(f); };
        ds[rf("ID")].onChange = [this](db::Field &) { emit changed(); };
        // Filled from the ledger row only: what is typed there is ignored.
        ds[rf("INVNO")].onSetText = [](db::Field &, const QString &) {};
        // The customer must be set before the reference, because the ledger row is looked up by
        // both.
        ds[rf("REFERENCE")].onValidate = [this](db::Field &f) {
            if (!ledgerRow((*refunds_)[rf("ID")].asString(), f.asString()).found)
                throw EZarnException(6006, {kReceivable});
        };
        ds[rf("REFERENCE")].onChange = [this](db::Field &f) { referenceChanged(f); };
        // An amount is accepted only after a reference has filled INVNO, as the limit depends on
        // the ledger row. Text that is no amount is refused with 6087.
        ds[rf("AMT")].onSetText = [this](db::Field &f, const QString &t) {
            if ((*refunds_)[rf("INVNO")].asString().trimmed().isEmpty())
                throw EZarnException(6249);
            const auto m = db::typedMoney(t.trimmed());
            if (!m)
                throw EZarnException(6087);
            f.setAsMoney(*m);
        };
        ds[rf("AMT")].onValidate = [this](db::Field &f) { validateAmount(f); };
        for (const char *name : {"AMT", "DESC", "DATE"})
            ds[QLatin1String(name)].onChange = [this](db::Field &) { emit changed(); };
        ds[rf("DATE")].onValidate = [this](db::Field &f) {
            if (!f.isNull() && !IsDateInPeriod(sys_.Periods(), Period(), f.asDate()))
                throw EZarnException(6123);
        };
    };
}

void TRefundBatchRules::refundNew(db::DataSet &ds)
{
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { settingDefaults_ = false; });
    startAmount_ = {};
    ds[rf("BATCH")].setAsString(batch_);
    // The last date is carried over only while it lies in the batch's period; otherwise DATE stays
    // empty and beforePost asks for it.
    if (lastDate_.isValid() && IsDateInPeriod(sys_.Periods(), Period(), lastDate_)) {
        db::Field &date = ds[rf("DATE")];
        ledgers::SetUnchecked(date, [&] { date.setAsDate(lastDate_); });
    }
}

// An empty ID passes here and is caught by beforePost. Any other must exist in CUST, not be
// inactive and have at least one row in AR.
void TRefundBatchRules::validateCustomer(db::Field &f)
{
    const QString id = f.asString();
    if (id.trimmed().isEmpty())
        return;
    db::Query cust(sys_.MainCon(), rf("SELECT InActive FROM CUST WHERE ID = :I"));
    cust.setParam(rf("I"), id);
    cust.open();
    if (cust.isEmpty())
        throw EZarnException(6006, {27});
    if (cust[rf("InActive")].asBoolean())
        throw EZarnException(6545);
    if (Con().scalar(rf("SELECT COUNT(*) FROM AR WHERE ID = :I"), {{rf("I"), id}}).toInt() == 0)
        throw EZarnException(6191);
}

TRefundBatchRules::TLedgerRow TRefundBatchRules::ledgerRow(const QString &id, const QString &reference) const
{
    TLedgerRow row;
    db::Query q(sys_.MainCon(),
                rf("SELECT REFERENCE, ENTITY, INVNO, BAL, AMT, [TYPE] FROM AR WHERE ID = :I AND REFERENCE = :R"));
    q.setParam(rf("I"), id);
    q.setParam(rf("R"), reference);
    q.open();
    // An invoice and the payments on it share its reference: the row a
    // refund can draw on is the one asked for.
    for (; !q.eof(); q.next()) {
        // The first row read is taken, and replaced only when it is not refundable and a later one
        // is. PA followed by IN ends with IN, while IN followed by PA keeps IN.
        const bool better = !row.found || (!refundable(row.type) && refundable(q[rf("TYPE")].asString()));
        if (!better)
            continue;
        row.found = true;
        row.type = q[rf("TYPE")].asString().trimmed().toUpper();
        row.invNo = q[rf("INVNO")].asString();
        row.entity = q[rf("ENTITY")].asString();
        row.reference = q[rf("REFERENCE")].asString();
        row.amount = q[rf("AMT")].asMoney();
        row.balance = q[rf("BAL")].asMoney();
    }
    return row;
}

// The sum covers the customer's refunds of this invoice in every batch, not just the open one.
// Both sides are trimmed, so padding does not split the total.
db::Money TRefundBatchRules::refundedOf(const QString &id, const QString &invNo) const
{
    return ledgers::MoneyOf(Con().scalar(rf("SELECT SUM(AMT) TOTAL FROM REFUNDS WHERE TRIM(ID) = :I AND TRIM(INVNO) = :N"),
                                {{rf("I"), id.trimmed()}, {rf("N"), invNo.trimmed()}}));
}

// Credit less the refunds already entered, leaving out the stored amount of the row being edited.
// With a credit of 200, refunds adding up to 80 and 30 of that from this row, 200 - (80 - 30)
// leaves 150. An unknown reference gives zero.
db::Money TRefundBatchRules::LeftToRefund(const QString &id, const QString &reference) const
{
    const TLedgerRow row = ledgerRow(id, reference);
    if (!row.found)
        return {};
    // A ledger row without an invoice number is counted under its reference; referenceChanged
    // stores INVNO by the same rule, and the two must agree or earlier refunds would not be found.
    const QString invNo = row.invNo.trimmed().isEmpty() ? row.reference : row.invNo;
    return cents(AvailableCredit(row.type, row.amount, row.balance) - (refundedOf(id, invNo) - startAmount_));
}

void TRefundBatchRules::referenceChanged(db::Field &f)
{
    db::DataSet &ds = *refunds_;
    const QString id = ds[rf("ID")].asString();
    const TLedgerRow row = ledgerRow(id, f.asString());
    if (!row.found)
        return;
    ds[rf("ENTITY")].setAsString(row.entity);
    ds[rf("INVNO")].setAsString(row.invNo.trimmed().isEmpty() ? row.reference : row.invNo);
    db::Field &amt = ds[rf("AMT")];
    // Proposes the whole remaining credit as the amount. This can be zero, which validateAmount
    // refuses with 6013.
    const db::Money left = LeftToRefund(id, row.reference);
    ledgers::SetUnchecked(amt, [&] { amt.setAsMoney(left); });
    emit changed();
}

void TRefundBatchRules::validateAmount(db::Field &f)
{
    if (f.isNull())
        return;
    // Rounded to cents before the tests, so 0.004 counts as zero and is refused.
    const db::Money amount = cents(f.asMoney());
    if (amount.isZero())
        throw EZarnException(6013, {}, {rf("0")});
    if (amount < db::Money())
        throw EZarnException(6198);
    db::DataSet &ds = *refunds_;
    const QString id = ds[rf("ID")].asString();
    const TLedgerRow row = ledgerRow(id, ds[rf("REFERENCE")].asString());
    if (!row.found)
        throw EZarnException(6006, {kReceivable});
    if (!refundable(row.type))
        throw EZarnException(6248, {kReceivable});
    if (amount > LeftToRefund(id, row.reference))
        throw EZarnException(6189);
}

// Gathers all empty fields first, so one message names them together. REFERENCE is not listed
// itself: INVNO is filled from the ledger row, so an empty INVNO stands for it.
void TRefundBatchRules::beforePost(db::DataSet &ds)
{
    QList<int> missing;
    if (ds[rf("ID")].asString().trimmed().isEmpty())
        missing << 92;
    if (ds[rf("INVNO")].asString().trimmed().isEmpty())
        missing << 8;
    if (ds[rf("AMT")].isNull())
        missing << 6;
    if (ds[rf("DATE")].isNull())
        missing << 4;
    if (ds[rf("DESC")].asString().trimmed().isEmpty())
        missing << 162;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});
    // Inside the unit: the ledger row taken first, so that another session
    // refunding it waits, then what is left read again.
    const QString id = ds[rf("ID")].asString();
    const QString reference = ds[rf("REFERENCE")].asString();
    Con().execute(rf("UPDATE AR SET BAL = BAL WHERE ID = :I AND REFERENCE = :R"), {{rf("I"), id}, {rf("R"), reference}});
    // The check made when the amount was typed may be out of date, as another session can have
    // saved a refund of the same invoice since.
    if (cents(ds[rf("AMT")].asMoney()) > LeftToRefund(id, reference))
        throw EZarnException(6189);
    Con().execute(rf("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rf("B"), batch_}});
}

// ---- commands ----------------------------------------------------------------------

void TRefundBatchRules::AddRefund()
{
    // A pending refund is saved first; if its checks throw, no new row is started.
    PostRefund();
    refunds_->append();
    emit changed();
}

void TRefundBatchRules::SetCustomer(const QString &id)
{
    if (refunds_->state() == db::DataSetState::Browse) {
        if (refunds_->isEmpty())
            AddRefund();
        else
            refunds_->edit();
    }
    (*refunds_)[rf("ID")].setText(id);
}

// With no refund in the batch there is no customer to look the reference up for, so nothing
// happens.
void TRefundBatchRules::SetReference(const QString &reference)
{
    if (refunds_->state() == db::DataSetState::Browse) {
        if (refunds_->isEmpty())
            return;
        refunds_->edit();
    }
    (*refunds_)[rf("REFERENCE")].setAsString(reference);
}

void TRefundBatchRules::PostRefund()
{
    if (refunds_->state() == db::DataSetState::Browse)
        return;
    // A new refund nothing was typed into (Enter past the last one) goes.
    if (!Editing()) {
        refunds_->cancel();
        return;
    }
    {
        // post runs beforePost inside this transaction, so the hold on the ledger row, the second
        // check and the saved refund belong to one unit. A refusal there throws before the commit.
        db::Transaction tx(Con());
        refunds_->post();
        tx.commit();
    }
    (*header_)[rf("PRNJRNL")].setAsBoolean(false);
}

// An existing row being edited always counts. A new one counts only once ID, REFERENCE, AMT or
// DESC holds something; BATCH and DATE are left out because refundNew fills them itself.
bool TRefundBatchRules::Editing() const
{
    if (!refunds_ || !refunds_->isActive() || refunds_->state() == db::DataSetState::Browse)
        return false;
    const db::Query &q = *refunds_;
    return q.state() != db::DataSetState::Insert || !q[rf("ID")].asString().trimmed().isEmpty() ||
           !q[rf("REFERENCE")].asString().trimmed().isEmpty() || !q[rf("AMT")].isNull() ||
           !q[rf("DESC")].asString().trimmed().isEmpty();
}

void TRefundBatchRules::CancelRefund()
{
    if (refunds_->state() != db::DataSetState::Browse)
        refunds_->cancel();
}

bool TRefundBatchRules::DeleteRefund(bool ask)
{
    // With an edit or insert pending, only that is dropped, without a question, and the stored row
    // stays.
    if (refunds_->state() != db::DataSetState::Browse) {
        CancelRefund();
        return true;
    }
    if (refunds_->isEmpty())
        return false;
    if (ask && !killing_ && !ui::confirm(5002, LoadZarnResString(5002, {kRefundsLabel})))
        return false;
    {
        db::Transaction tx(Con());
        refunds_->deleteRecord();
        Con().execute(rf("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rf("B"), batch_}});
        tx.commit();
    }
    (*header_)[rf("PRNJRNL")].setAsBoolean(false);
    emit changed();
    return true;
}

void TRefundBatchRules::KillBatch()
{
    killing_ = true;
    const auto done = qScopeGuard([this] { killing_ = false; });
    // The pending refund is cancelled, not posted, so its checks cannot stop the batch from being
    // deleted.
    CancelRefund();
    {
        db::Transaction tx(Con());
        Con().execute(rf("DELETE FROM REFUNDS WHERE BATCH = :B"), {{rf("B"), batch_}});
        // No header row deleted means the batch is already gone; the throw comes before the
        // commit.
        if (Con().execute(rf("DELETE FROM BATCHTTL WHERE BATCH = :B"), {{rf("B"), batch_}}) == 0)
            throw EZarnException(6006, {215});
        tx.commit();
    }
    // Both queries are closed here directly, because Close would post a header still in edit,
    // whose row no longer exists.
    refunds_->close();
    // The row is gone: letting it go only frees its lock.
    header_->cancel();
    header_->close();
}

} // namespace zarn::ar
