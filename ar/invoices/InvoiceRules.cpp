/*
 * Keeps the entry rules of a batch of invoices and their account lines, held in two linked live
 * queries, from opening to posting, deleting and copying to or from saved batches. Open must run
 * first: it checks the tax settings, opens the batch header, then opens the invoices and the lines
 * that follow the current invoice by REFERENCE. Most rules live in callbacks hung on those two
 * sets, so a field change, a post or a scroll triggers them, and the public methods mainly steer
 * the sets and wrap writes in transactions. invoicesTotal_ and linesTotal_ are running sums that
 * leave out the row being edited until it is posted or cancelled. The flags deleting_, killing_
 * and changingAmount_ lift particular checks while a method does something those checks would
 * otherwise refuse.
 */
#include "InvoiceText.h"
#include "zarn/ar/InvoiceRules.h"

#include "zarn/ledgers/BatchHeader.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/RecurringObj.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>
#include <cmath>
#include <utility>

namespace zarn::ar {

namespace {

using invtext::moneyOf;
using invtext::rs;
// Label numbers passed along with a message number, so one message serves several subjects: 6006,
// for instance, is thrown with kBatchLabel and with kAccountLabel.
constexpr int kBatchLabel = 215;
constexpr int kInvoiceLabel = 7;
constexpr int kAccountLabel = 82;

db::Money cents(db::Money m) { return m.rounded(2); }
// Compares sizes without regard to sign, so a negative invoice can be held to the same limit as a
// positive one in lineBeforePost.
db::Money absolute(db::Money m) { return m < db::Money() ? -m : m; }

} // namespace

// Takes the tax out of an amount that already includes it; rate is a percentage. For 50.00 at 7
// the net is 50 * 100 / 107 = 46.7290, the tax 3.2710 becomes 3.27, and the net returned is 46.73.
TTaxSplit SplitTax(db::Money amount, double rate)
{
    // The net held to money precision first, then the tax to the cent.
    const db::Money net = amount.multipliedBy(100.0 / (100.0 + rate)).rounded(4);
    const db::Money tax = cents(amount - net);
    // The net comes from the rounded tax by subtraction, not from the net above, so for an amount
    // in whole cents the two parts add up to it exactly.
    return {tax, cents(amount - tax)};
}

// Works out the due date from payment terms: mode 0 counts days from the invoice date, mode 1
// names a day in the following month. With no valid date or another mode the due date passed in
// comes back unchanged.
QDate TermsDueDate(int mode, int day, const QDate &date, const QDate &due)
{
    if (!date.isValid())
        return due;
    if (mode == 0)
        return date.addDays(day);
    if (mode == 1) {
        // Stepping from the first of the month means a date such as 31 January cannot slip when
        // the month is added, and December rolls into January of the next year.
        const QDate next = QDate(date.year(), date.month(), 1).addMonths(1);
        // The day is held within the target month: day 31 for an invoice of 15 January 2023 gives
        // 28 February 2023, and a day of 0 gives the 1st.
        return QDate(next.year(), next.month(), std::clamp(day, 1, next.daysInMonth()));
    }
    return due;
}

// Brings a typed invoice number to its stored form of eight upper-case characters, right-aligned
// with blanks. With prefixing on and prefix "S", "123" becomes "S123" and is stored with four
// blanks in front. Blank input gives an empty string, which invoiceBeforePost then reports as
// missing.
QString ARInvoiceNumber(const QString &typed, bool prefixed, const QString &prefix)
{
    QString number = typed.trimmed();
    if (number.isEmpty())
        return {};
    // Just the first character of the prefix counts, and it is left off when the number already
    // starts with it, so running a stored number through again does not double it.
    if (prefixed && !prefix.isEmpty() && number.at(0) != prefix.at(0))
        number = prefix.left(1) + number;
    // The true argument cuts a longer number to its first eight characters instead of letting it
    // run over.
    return number.rightJustified(8, QLatin1Char(' '), true).toUpper();
}

// ---- the batch ---------------------------------------------------------------------

TInvoiceBatchRules::TInvoiceBatchRules(TdmSys &sys, QObject *parent) : QObject(parent), sys_(sys)
{
    setObjectName(rs("InvoiceBatchRules"));
}

// An exception leaving a destructor would end the program, so whatever Close throws is swallowed
// here.
TInvoiceBatchRules::~TInvoiceBatchRules()
{
    try {
        Close();
    } catch (...) {
        // closing only releases
    }
}

db::Connection &TInvoiceBatchRules::Con() const
{
    return *sys_.MainCon();
}

// Gives an empty string until a header is open, so callers can ask at any time.
QString TInvoiceBatchRules::Period() const
{
    return header_ && header_->isActive() ? (*header_)[rs("PERIOD")].asString() : QString();
}

// Tells whether the tax account in the settings stands for one account per entity. That is so when
// several entities are kept and the entity part of FEDTXACCT starts with E; the real entity is
// then filled in by taxAccountFor.
bool TInvoiceBatchRules::taxPlaceholder() const
{
    const QString taxAcct = sys_.Sys()[rs("FEDTXACCT")].asString();
    return multiAcct_ && EntityOfAccount(AccountLayout::Of(sys_), taxAcct).trimmed().toUpper().startsWith(QLatin1Char('E'));
}

QString TInvoiceBatchRules::taxAccountFor(const QString &entity) const
{
    const QString taxAcct = sys_.Sys()[rs("FEDTXACCT")].asString();
    if (!taxPlaceholder())
        return taxAcct;
    const AccountLayout layout = AccountLayout::Of(sys_);
    // Only the entity part is exchanged; the cost centre and the account part stay as the settings
    // have them.
    return BuildFullAccount(layout, entity, CostCentreOfAccount(layout, taxAcct), AccountOfAccount(layout, taxAcct));
}

// Stops the batch from opening unless the tax account is present and the rate is usable, because
// ApplyTaxDefaults and typedAccount later build on both without testing them again.
void TInvoiceBatchRules::checkTaxSettings()
{
    db::Table &s = sys_.Sys();
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString taxAcct = s[rs("FEDTXACCT")].asString();
    // A full account can be non-blank and still lack its account part, so both are tested.
    if (taxAcct.trimmed().isEmpty() || AccountOfAccount(layout, taxAcct).trimmed().isEmpty())
        throw EZarnException(6105, {256});
    // Compares in upper case on both sides, so letter case in the settings does not matter.
    const auto exists = [this](const QString &acct) {
        return Con().scalar(rs("SELECT COUNT(*) FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), acct.toUpper()}}).toInt() > 0;
    };
    // With a placeholder, the account must exist for every row of ENTITY, since an invoice may be
    // entered for any of them. The first entity without one is named in the message.
    if (taxPlaceholder()) {
        db::Query e(sys_.MainCon(), rs("SELECT ENTITY, [DESC] FROM ENTITY ORDER BY ENTITY"));
        e.open();
        for (; !e.eof(); e.next())
            if (!exists(BuildFullAccount(layout, e[rs("ENTITY")].asString(), CostCentreOfAccount(layout, taxAcct),
                                         AccountOfAccount(layout, taxAcct))))
                throw EZarnException(6108, {256}, {e[rs("DESC")].asString().trimmed()});
    } else if (!exists(taxAcct)) {
        throw EZarnException(6006, {256});
    }
    const db::Field &rate = s[rs("FEDTAX")];
    // A rate never filled in is refused, while a rate of 0 is accepted, as is 100.
    if (rate.isNull())
        throw EZarnException(6105, {258});
    if (rate.asFloat() < 0 || rate.asFloat() > 100)
        throw EZarnException(6085, {258});
}

// Loads the batch and must precede the other editing calls. Settings come first, then the header,
// then the two data sets, because each step reads what the one before it has set.
void TInvoiceBatchRules::Open(const QString &batch)
{
    // Rereads the settings row first, so multiAcct_ and the tax checks use its present values.
    sys_.Sys().refresh();
    multiAcct_ = sys_.Sys()[rs("MULTIACCT")].asBoolean();
    checkTaxSettings();
    ledgers::TBatchHeaderOpen open;
    open.batch = batch;
    open.type = rs("AR");
    // Kept as a function because the invoices are not open yet at this point; it looks at them
    // when it is called and answers false until they exist.
    open.hasRows = [this] { return invoices_ && invoices_->isActive() && !invoices_->isEmpty(); };
    open.rowsLabel = 246;
    header_ = ledgers::OpenBatchHeader(sys_, open);
    // Taken from the header row that was opened and not from the argument; every later query
    // filters by this value.
    batch_ = (*header_)[rs("BATCH")].asString();
    // Fallback for customers without terms of their own. If several rows are marked as default,
    // the first by description wins.
    defaultTerms_ = Con().scalar(rs("SELECT TOP 1 [DESC] FROM TERMS WHERE [DEFAULT] = TRUE ORDER BY [DESC]")).toString();
    openDataSets();
    // A line needs both a tax code and an account, so with either table empty no line could be
    // entered.
    if (Con().scalar(rs("SELECT COUNT(*) FROM GSTRATES")).toInt() == 0)
        throw EZarnException(6055, {260});
    if (Con().scalar(rs("SELECT COUNT(*) FROM ACCT")).toInt() == 0)
        throw EZarnException(6055, {261});
}

// Builds both queries in a fixed order: calculated fields and callbacks first, then open, since
// afterOpen is what hangs the rules on the fields. The lines come second because they take the
// invoice set as their master.
void TInvoiceBatchRules::openDataSets()
{
    invoices_ = std::make_unique<db::Query>(sys_.MainCon(),
                                            rs("SELECT * FROM ARBatch WHERE Batch = :Batch ORDER BY ListOrder"));
    invoices_->setRequestLive(true);
    invoices_->setParam(rs("Batch"), batch_);
    invoices_->addCalculatedField(rs("Cust_DSP"), db::FieldType::String, 50);
    invoices_->addCalculatedField(rs("Terms"), db::FieldType::String, 35);
    invoices_->addCalculatedField(rs("DateCheck"), db::FieldType::String, 40);
    // Fills the display columns from the customer and the period. The lookups run for each row
    // calculated, so anything added here is paid for once per row.
    invoices_->onCalcFields = [this](db::DataSet &ds) {
        const QString id = ds[rs("ID")].asString();
        const bool known = !id.trimmed().isEmpty();
        ds[rs("Cust_DSP")].setAsString(known ? ledgers::BatchCustomerName(Con(), id) : QString());
        ds[rs("Terms")].setAsString(
            known ? Con().scalar(rs("SELECT TERMS FROM CUST WHERE ID = :I"), {{rs("I"), id}}).toString() : QString());
        // Flags a stored date that lies outside the batch period, which the check on entry cannot
        // catch if the row was written some other way. A row without a date is not flagged.
        const QDate date = ds[rs("DATE")].asDate();
        ds[rs("DateCheck")].setAsString(!date.isValid() || IsDateInPeriod(sys_.Periods(), Period(), date)
                                            ? QString()
                                            : LoadZarnResString(6123));
    };
    attachInvoiceEvents();
    try {
        invoices_->open();
    } catch (const std::exception &) {
        // The original error travels along as the nested cause, while the message names the set
        // that failed to open.
        throw EZarnException(6115, {1035}, {}, std::current_exception());
    }
    lines_ = std::make_unique<db::Query>(sys_.MainCon(),
                                         rs("SELECT * FROM ARBtchDT WHERE Reference = :REFERENCE ORDER BY ListOrder"));
    lines_->setRequestLive(true);
    // Ties the :REFERENCE parameter to the current invoice, so the lines shown follow it.
    lines_->setMasterSource(invoices_.get(), rs("REFERENCE"));
    lines_->addCalculatedField(rs("AcctDesc"), db::FieldType::String, 40);
    lines_->onCalcFields = [this](db::DataSet &ds) {
        const QString acct = ds[rs("ACCT")].asString();
        ds[rs("AcctDesc")].setAsString(ledgers::AccountDescription(Con(), acct));
    };
    attachLineEvents();
    try {
        lines_->open();
    } catch (const std::exception &) {
        throw EZarnException(6115, {1036}, {}, std::current_exception());
    }
    sumInvoices();
    sumLines();
}

void TInvoiceBatchRules::Close()
{
    // The lines are listed ahead of the invoices they depend on. After an Open that failed early
    // some of these pointers are still null.
    ledgers::CloseEntrySets({lines_.get(), invoices_.get()}, header_.get());
}

// The single way a transaction is committed in this class. beforeCommit runs while the transaction
// is still open, and if it throws, the commit is not reached.
void TInvoiceBatchRules::commit(db::Transaction &tx)
{
    if (beforeCommit)
        beforeCommit();
    tx.commit();
}

// Recomputes the batch total from the table; between calls the invoice callbacks keep it current
// by adding and subtracting.
void TInvoiceBatchRules::sumInvoices()
{
    invoicesTotal_ = cents(moneyOf(Con().scalar(rs("SELECT SUM(AMT) FROM ARBATCH WHERE BATCH = :B"), {{rs("B"), batch_}})));
    // The table still holds the old amount of an invoice in edit, so it is taken off here just as
    // beforeEdit does. With invoices of 100 and 50 and the second in edit the total is 100;
    // posting it at 70 gives 170, cancelling gives 150.
    if (invoices_ && invoices_->state() == db::DataSetState::Edit)
        invoicesTotal_ -= editedAmount_;
    emit totalsChanged();
}

// Recomputes the line total of the current invoice, and in single-entity books the entity its
// lines must share. Both are empty when there is no invoice or when it is new and unsaved.
void TInvoiceBatchRules::sumLines()
{
    linesTotal_ = {};
    firstEntity_.clear();
    if (invoices_ && invoices_->isActive() && !invoices_->isEmpty() &&
        invoices_->state() != db::DataSetState::Insert) {
        const QString ref = (*invoices_)[rs("REFERENCE")].asString();
        // A line in edit is left out by its record number, matching what beforeEdit of the lines
        // takes off. Without this its amount would be counted twice when it is posted.
        const qint64 own = lines_ && lines_->state() == db::DataSetState::Edit ? lines_->recordNumber() : 0;
        linesTotal_ = moneyOf(Con().scalar(QStringLiteral("SELECT SUM(AMOUNT) FROM ARBTCHDT WHERE REFERENCE = :R AND %1 <> :N")
                                               .arg(QLatin1String(db::RecNoColumn)),
                                           {{rs("R"), ref}, {rs("N"), own}}));
        // The first line in list order fixes the entity that checkAccount then demands of the
        // others.
        if (!multiAcct_) {
            const QString first =
                Con().scalar(rs("SELECT TOP 1 ACCT FROM ARBTCHDT WHERE REFERENCE = :R ORDER BY ListOrder"), {{rs("R"), ref}})
                    .toString();
            if (!first.trimmed().isEmpty())
                firstEntity_ = EntityOfAccount(AccountLayout::Of(sys_), first).trimmed();
        }
    }
    emit totalsChanged();
}

// What is still to be distributed. While a line is in edit its old amount counts as undistributed,
// because linesTotal_ leaves it out.
db::Money TInvoiceBatchRules::Remaining() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty())
        return {};
    return cents((*invoices_)[rs("AMT")].asMoney() - linesTotal_);
}

// Asks the table and not the open line set, so a line still being entered does not count. An
// invoice not yet saved has none by definition.
bool TInvoiceBatchRules::InvoiceHasLines() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty() || invoices_->state() == db::DataSetState::Insert)
        return false;
    return Con()
               .scalar(rs("SELECT COUNT(*) FROM ARBTCHDT WHERE REFERENCE = :R"),
                       {{rs("R"), (*invoices_)[rs("REFERENCE")].asString()}})
               .toInt() > 0;
}

// True when there is nothing to balance, including an unsaved new invoice. Amounts are compared to
// the cent.
bool TInvoiceBatchRules::LinesBalanced() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty() || invoices_->state() == db::DataSetState::Insert)
        return true;
    // An open line may still change its amount, so the invoice does not pass as balanced until the
    // line is posted or cancelled.
    if (lines_->state() != db::DataSetState::Browse)
        return false;
    return cents((*invoices_)[rs("AMT")].asMoney() - linesTotal_).isZero();
}

QString TInvoiceBatchRules::invoiceEntity() const
{
    return (*invoices_)[rs("ENTITY")].asString();
}

// ---- invoices --------------------------------------------------------------------------

void TInvoiceBatchRules::attachInvoiceEvents()
{
    db::Query &p = *invoices_;
    p.onNewRecord = [this](db::DataSet &ds) { invoiceNew(ds); };
    // Takes the old amount out of the total until the outcome is known: afterPost adds the new
    // amount, afterCancel puts the old one back.
    p.beforeEdit = [this](db::DataSet &ds) {
        editedAmount_ = ds[rs("AMT")].asMoney();
        editingInvoice_ = true;
        invoicesTotal_ -= editedAmount_;
        emit totalsChanged();
    };
    p.beforePost = [this](db::DataSet &ds) { invoiceBeforePost(ds); };
    p.afterPost = [this](db::DataSet &ds) { invoiceAfterPost(ds); };
    p.afterCancel = [this](db::DataSet &) {
        // A cancelled new invoice was never taken off the total, so the amount is restored only
        // after an edit.
        if (editingInvoice_)
            invoicesTotal_ += editedAmount_;
        editingInvoice_ = false;
        insertPending_ = false;
        emit totalsChanged();
    };
    // Throwing here keeps the user on an invoice that has no lines or is out of balance. Methods
    // that move the cursor themselves set deleting_ or killing_ to pass.
    p.beforeScroll = [this](db::DataSet &) {
        if (!killing_ && !deleting_)
            CheckCanLeaveInvoice();
    };
    p.afterScroll = [this](db::DataSet &) { sumLines(); };
    p.afterOpen = [this](db::DataSet &ds) {
        // Customer ids are compared as stored, padded on the left to six characters, so typed text
        // is padded before it is validated.
        ds[rs("ID")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 6)); };
        ds[rs("ID")].onValidate = [this](db::Field &f) { validateCustomer(f); };
        // Takes over the customer's entity when several are kept. Setting ENTITY fires its own
        // validation, which on a saved invoice also moves the lines.
        ds[rs("ID")].onChange = [this](db::Field &f) {
            if (!multiAcct_ || f.asString().trimmed().isEmpty() || invoices_->state() == db::DataSetState::Browse)
                return;
            const QString entity =
                Con().scalar(rs("SELECT ENTITY FROM CUST WHERE ID = :I"), {{rs("I"), f.asString()}}).toString();
            if (!entity.trimmed().isEmpty() && entity != invoiceEntity())
                (*invoices_)[rs("ENTITY")].setAsString(entity);
        };
        ds[rs("INVNO")].onSetText = [this](db::Field &f, const QString &t) {
            f.setValue(ARInvoiceNumber(t, sys_.Sys()[rs("PREFXARINV")].asBoolean(),
                                       sys_.Sys()[rs("ARINVPREFX")].asString()));
        };
        ds[rs("DATE")].onValidate = [this](db::Field &f) {
            if (!f.isNull() && !IsDateInPeriod(sys_.Periods(), Period(), f.asDate()))
                throw EZarnException(6123);
        };
        // A new date changes the due date, and on a saved invoice it is written through to the
        // lines at once, not when the invoice is posted.
        ds[rs("DATE")].onChange = [this](db::Field &f) {
            if (invoices_->state() == db::DataSetState::Browse)
                return;
            computeDue();
            if (invoices_->state() == db::DataSetState::Edit && !settingDefaults_)
                carryDate(f.asDate());
        };
        ds[rs("ENTITY")].onValidate = [this](db::Field &f) { validateEntity(f); };
        ds[rs("AMT")].onSetText = [](db::Field &f, const QString &t) {
            // Blank text clears the field to null, which is reported as missing when the invoice
            // is posted; text that is no amount is refused right away.
            if (t.trimmed().isEmpty()) {
                f.clear();
                return;
            }
            const auto m = db::typedMoney(t.trimmed());
            if (!m)
                throw EZarnException(6087);
            f.setAsMoney(*m);
        };
        ds[rs("AMT")].onValidate = [this](db::Field &f) {
            if (f.isNull())
                return;
            // Tested after rounding, so 0.004 is refused as zero too.
            if (cents(f.asMoney()).isZero())
                throw EZarnException(6238, {kInvoiceLabel});
            // Once lines exist, changing the amount would upset their balance, so it must go
            // through ChangeAmount, which sets changingAmount_ and reopens a line.
            if (!changingAmount_ && InvoiceHasLines())
                throw EZarnException(6235, {6, kInvoiceLabel});
        };
    };
}

// Fills a new invoice with its defaults. settingDefaults_ marks that the values come from here and
// not from the user, and the guard clears it even if a lookup throws.
void TInvoiceBatchRules::invoiceNew(db::DataSet &ds)
{
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { settingDefaults_ = false; });
    ds[rs("BATCH")].setAsString(batch_);
    db::Field &date = ds[rs("DATE")];
    ledgers::SetUnchecked(date, [&] { date.setAsDate((*header_)[rs("DATE")].asDate()); });
    // No customer is chosen yet, so this normally uses the default terms.
    computeDue();
    TSysNumbers(sys_).SetNextReference(ds[rs("REFERENCE")]);
    ds[rs("TYPE")].setAsString(rs("IN"));
    // The description of the invoice added before is offered again; invoiceBeforePost remembers it
    // on each insert.
    if (!lastDescription_.isEmpty())
        ds[rs("DESC")].setAsString(lastDescription_);
    // With a single entity the user is not asked for one, so the first by code is filled in.
    if (!multiAcct_) {
        db::Field &entity = ds[rs("ENTITY")];
        ledgers::SetUnchecked(entity, [&] {
            entity.setAsString(Con().scalar(rs("SELECT TOP 1 ENTITY FROM ENTITY ORDER BY ENTITY")).toString());
        });
    }
}

// Derives the due date from the customer's terms, or from the default terms if the customer has
// none. If neither is found, or the terms row does not exist, the due date stays as it is.
void TInvoiceBatchRules::computeDue()
{
    db::DataSet &inv = *invoices_;
    QString terms;
    const QString id = inv[rs("ID")].asString();
    if (!id.trimmed().isEmpty())
        terms = Con().scalar(rs("SELECT TERMS FROM CUST WHERE ID = :I"), {{rs("I"), id}}).toString();
    if (terms.trimmed().isEmpty())
        terms = defaultTerms_;
    if (terms.trimmed().isEmpty())
        return;
    db::Query t(sys_.MainCon(), rs("SELECT Mode, Day FROM TERMS WHERE [DESC] = :D"));
    t.setParam(rs("D"), terms);
    t.open();
    if (t.isEmpty())
        return;
    const QDate due = TermsDueDate(int(t[rs("Mode")].asInteger()), int(t[rs("Day")].asInteger()),
                                   inv[rs("DATE")].asDate(), inv[rs("Due")].asDate());
    if (due.isValid())
        inv[rs("Due")].setAsDate(due);
}

// Writes straight to the table, so an already loaded line set still shows the old date until it is
// read again.
void TInvoiceBatchRules::carryDate(const QDate &date)
{
    // Every line keeps its invoice's date: all of them or none.
    try {
        db::Transaction tx(Con());
        Con().execute(rs("UPDATE ARBTCHDT SET [DATE] = :D WHERE REFERENCE = :R"),
                      {{rs("D"), date}, {rs("R"), (*invoices_)[rs("REFERENCE")].asString()}});
        commit(tx);
    } catch (const std::exception &) {
        throw EZarnException(6236, {4}, {}, std::current_exception());
    }
}

void TInvoiceBatchRules::validateCustomer(db::Field &f)
{
    const QString id = f.asString();
    // Blank passes here because invoiceBeforePost reports all missing fields together.
    if (id.trimmed().isEmpty())
        return;
    db::Query cust(sys_.MainCon(), rs("SELECT InActive FROM CUST WHERE ID = :I"));
    cust.setParam(rs("I"), id);
    cust.open();
    if (cust.isEmpty())
        throw EZarnException(6006, {27});
    if (cust[rs("InActive")].asBoolean())
        throw EZarnException(6545);
}

// Checks the entity and, on a saved invoice, moves its lines to that entity at the same time. If a
// single line has no valid account there, the whole change is refused with the cause nested in the
// error.
void TInvoiceBatchRules::validateEntity(db::Field &f)
{
    const QString entity = f.asString();
    if (entity.trimmed().isEmpty())
        return;
    const AccountLayout layout = AccountLayout::Of(sys_);
    ledgers::CheckInvoiceEntity(Con(), layout, entity);
    // A new invoice has no saved lines to move.
    if (invoices_->state() != db::DataSetState::Edit)
        return;
    // The lines move with the invoice, all of them or none.
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    try {
        db::Transaction tx(Con());
        db::Query q(sys_.MainCon(),
                    QStringLiteral("SELECT %1 RN, ACCT, [DESC] FROM ARBTCHDT WHERE REFERENCE = :R").arg(QLatin1String(db::RecNoColumn)));
        q.setParam(rs("R"), ref);
        q.open();
        const QString taxNatural = AccountOfAccount(layout, sys_.Sys()[rs("FEDTXACCT")].asString());
        // Collects the new values first, so every account is checked before the first line is
        // updated and the query is not reading rows while they change.
        struct TMoved {
            qint64 recNo;
            QString acct, desc;
        };
        QList<TMoved> moved;
        for (; !q.eof(); q.next()) {
            const QString old = q[rs("ACCT")].asString();
            // Cost centre and account part are kept and the entity exchanged; typedAccount then
            // puts the tax account in its proper form for that entity.
            const QString acct =
                typedAccount(BuildFullAccount(layout, entity, CostCentreOfAccount(layout, old), AccountOfAccount(layout, old)), entity);
            // False keeps the check from recording an entity in firstEntity_ as a side effect.
            checkAccount(acct, entity, false);
            QString desc = q[rs("DESC")].asString();
            // The description of a tax line carries the account number, so it is rewritten to
            // match the new account. A tax line whose text the user has replaced keeps that text.
            if (AccountOfAccount(layout, acct) == taxNatural && desc.contains(QLatin1String(kTaxLineText)))
                desc = QLatin1String(kTaxLineText) + acct;
            moved.append({q[rs("RN")].asLargeInt(), acct, desc});
        }
        for (const TMoved &m : std::as_const(moved))
            Con().execute(QStringLiteral("UPDATE ARBTCHDT SET ACCT = :A, [DESC] = :D WHERE %1 = :N").arg(QLatin1String(db::RecNoColumn)),
                          {{rs("A"), m.acct}, {rs("D"), m.desc.left(40)}, {rs("N"), m.recNo}});
        commit(tx);
    } catch (const std::exception &) {
        throw EZarnException(6236, {90}, {}, std::current_exception());
    }
}

// Last check before an invoice is written. Missing fields are gathered in a list so that the user
// hears of all of them at once.
void TInvoiceBatchRules::invoiceBeforePost(db::DataSet &ds)
{
    QList<int> missing;
    if (ds[rs("ID")].asString().trimmed().isEmpty())
        missing << 27;
    if (ds[rs("INVNO")].asString().trimmed().isEmpty())
        missing << 8;
    if (ds[rs("DATE")].isNull())
        missing << 4;
    if (multiAcct_ && ds[rs("ENTITY")].asString().trimmed().isEmpty())
        missing << 90;
    if (ds[rs("AMT")].isNull())
        missing << 6;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});
    // The balance is set equal to the amount on each post, so a changed amount carries over to it.
    ds[rs("BAL")].setAsMoney(ds[rs("AMT")].asMoney());
    if (ds.state() == db::DataSetState::Insert) {
        const int next = ledgers::NextListOrder(Con(), rs("ARBATCH"), rs("BATCH"), batch_);
        // Makes room for an invoice inserted in the middle. If the next free order is 4 and the
        // position is 2, the rows at 2 and 3 move to 3 and 4 and the new one takes 2. A position
        // outside the list falls through to appending.
        if (insertPending_ && insertPosition_ > 0 && insertPosition_ < next) {
            Con().execute(rs("UPDATE ARBatch SET ListOrder = ListOrder + 1 WHERE Batch = :B AND ListOrder >= :P"),
                          {{rs("B"), batch_}, {rs("P"), insertPosition_}});
            ds[rs("ListOrder")].setAsInteger(insertPosition_);
        } else {
            ds[rs("ListOrder")].setAsInteger(next);
        }
        lastDescription_ = ds[rs("DESC")].asString();
    }
}

// Completes the bookkeeping that beforeEdit began. The PRNJRNL flag is cleared in the table and in
// the open header row, so that the two agree.
void TInvoiceBatchRules::invoiceAfterPost(db::DataSet &ds)
{
    invoicesTotal_ += ds[rs("AMT")].asMoney();
    editingInvoice_ = false;
    insertPending_ = false;
    Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
    (*header_)[rs("PRNJRNL")].setAsBoolean(false);
    emit totalsChanged();
}

// Starts a new invoice, at the end or at the place of the current one. Open lines are settled
// before the invoice, since the balance check needs both sets in browse state.
void TInvoiceBatchRules::AddInvoice(bool atCurrent)
{
    lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    CheckCanLeaveInvoice();
    insertPending_ = false;
    insertPosition_ = 0;
    if (atCurrent && !invoices_->isEmpty()) {
        insertPending_ = true;
        // Only noted here; the rows are shifted in invoiceBeforePost, so cancelling the new
        // invoice leaves the order untouched.
        insertPosition_ = (*invoices_)[rs("ListOrder")].asInteger();
    }
    deleting_ = true; // the check above was the leaving's
    const auto done = qScopeGuard([this] { deleting_ = false; });
    invoices_->append();
    sumLines();
}

void TInvoiceBatchRules::SetCustomer(const QString &id)
{
    // Makes sure there is a record to write to: a new invoice if the batch is empty, otherwise the
    // current one in edit.
    if (invoices_->state() == db::DataSetState::Browse) {
        if (invoices_->isEmpty())
            AddInvoice();
        else
            invoices_->edit();
    }
    (*invoices_)[rs("ID")].setText(id);
}

// Saves the invoice in one transaction together with what its callbacks write, that is the shifted
// order and the cleared PRNJRNL flag.
void TInvoiceBatchRules::PostInvoice()
{
    if (invoices_->state() == db::DataSetState::Browse)
        return;
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    // Read before posting, because invoiceAfterPost clears insertPending_.
    const bool inserted = insertPending_;
    {
        db::Transaction tx(Con());
        invoices_->post();
        commit(tx);
    }
    // An invoice inserted in the middle changes the order of the rows, so the set is read again
    // and the same invoice found by its reference.
    if (inserted)
        refreshInvoices(ref);
    sumLines();
    // An invoice without lines still awaits the tax question that ApplyTaxDefaults answers.
    taxSplitPending_ = !InvoiceHasLines();
}

void TInvoiceBatchRules::CancelInvoice()
{
    if (invoices_->state() != db::DataSetState::Browse) {
        // Cancelling can move the cursor, and a half-entered invoice must not be held to the
        // balance check.
        deleting_ = true;
        const auto done = qScopeGuard([this] { deleting_ = false; });
        invoices_->cancel();
    }
    sumLines();
}

// Removes the current invoice with its lines. An unsaved one is simply cancelled, without asking.
// False means that there was nothing to delete or the user declined.
bool TInvoiceBatchRules::DeleteInvoice(bool ask)
{
    if (invoices_->state() == db::DataSetState::Insert) {
        CancelInvoice();
        return true;
    }
    if (invoices_->isEmpty())
        return false;
    if (ask && !killing_ && !ui::confirm(5002, LoadZarnResString(5002, {262})))
        return false;
    if (lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
    // Cancelling the edit first puts the old amount back into the total and the field, so the
    // amount taken off below is the saved one.
    if (invoices_->state() == db::DataSetState::Edit)
        invoices_->cancel();
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    // Reference, order and amount are read now, since the row is gone once deleteRecord has run.
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    const int order = (*invoices_)[rs("ListOrder")].asInteger();
    const db::Money amount = (*invoices_)[rs("AMT")].asMoney();
    {
        db::Transaction tx(Con());
        Con().execute(rs("DELETE FROM ARBTCHDT WHERE REFERENCE = :R"), {{rs("R"), ref}});
        invoices_->deleteRecord();
        // The list stays numbered from 1 without gaps.
        Con().execute(rs("UPDATE ARBatch SET ListOrder = ListOrder - 1 WHERE Batch = :B AND ListOrder > :L"),
                      {{rs("B"), batch_}, {rs("L"), order}});
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    // Changed after the commit, so a failed delete leaves the total as it was.
    invoicesTotal_ -= amount;
    taxSplitPending_ = false;
    refreshInvoices(QString());
    return true;
}

// Throws when the current invoice is saved but has no lines or does not balance. An empty set or
// an unsaved invoice passes.
void TInvoiceBatchRules::CheckCanLeaveInvoice() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty() || invoices_->state() == db::DataSetState::Insert)
        return;
    if (!InvoiceHasLines())
        throw EZarnException(5185);
    if (!LinesBalanced())
        throw EZarnException(6266, {kInvoiceLabel});
}

// Reads the invoices again and returns to the given one; an empty reference skips the search. The
// guard sets deleting_ to false and not to its former value, so a caller that had set the flag
// cannot count on it afterwards.
void TInvoiceBatchRules::refreshInvoices(const QString &reference)
{
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    invoices_->refresh();
    if (!reference.isEmpty())
        invoices_->locate(rs("REFERENCE"), {reference});
    sumLines();
    emit totalsChanged();
}

// The one way to change the amount of an invoice that has lines. On success the first line is left
// in edit so the difference can be settled there; on failure it returns false. A zero amount
// throws instead.
bool TInvoiceBatchRules::ChangeAmount(db::Money amount)
{
    if (cents(amount).isZero())
        throw EZarnException(6238, {kInvoiceLabel});
    lines_->checkBrowseMode();
    changingAmount_ = true;
    const auto done = qScopeGuard([this] { changingAmount_ = false; });
    if (invoices_->state() == db::DataSetState::Browse)
        invoices_->edit();
    // Filled by beforeEdit with the saved amount, so it must be read after the edit has begun.
    const db::Money old = editedAmount_;
    try {
        (*invoices_)[rs("AMT")].setAsMoney(amount);
        PostInvoice();
    } catch (const std::exception &) {
        // The old amount back; the invoice stays in edit.
        if (invoices_->state() != db::DataSetState::Browse)
            (*invoices_)[rs("AMT")].setAsMoney(old);
        return false;
    }
    taxSplitPending_ = false;
    lines_->refresh();
    lines_->first();
    // With the amount raised from 100 to 120 and lines of 60 and 40, the 60 goes into edit,
    // linesTotal_ is 40 and Remaining gives 80 for that line.
    if (!lines_->isEmpty())
        lines_->edit();
    sumLines();
    return true;
}

// Moves the current invoice within the list. When MoveInList reports no move, the method returns
// before the commit and the header flag stays as it is.
void TInvoiceBatchRules::Reorder(Move m)
{
    invoices_->checkBrowseMode();
    if (invoices_->isEmpty())
        return;
    CheckCanLeaveInvoice();
    const int l = (*invoices_)[rs("ListOrder")].asInteger();
    const QString r = (*invoices_)[rs("REFERENCE")].asString();
    {
        db::Transaction tx(Con());
        if (!ledgers::MoveInList(Con(), rs("ARBATCH"), rs("BATCH"), batch_, rs("REFERENCE"), r, l, m))
            return;
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    refreshInvoices(r);
}

// Searches the invoices by one field, continuing from a former search if again is set. Text fields
// match on any part, dates exactly and amounts to the cent.
bool TInvoiceBatchRules::Find(FindBy by, const QString &text, bool again)
{
    invoices_->checkBrowseMode();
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
        case FindBy::InvoiceNo: return contains("INVNO");
        case FindBy::Description: return contains("DESC");
        case FindBy::Date: return ds[rs("DATE")].asDate() == wanted.date;
        case FindBy::Amount: return cents(ds[rs("AMT")].asMoney()) == wanted.amount;
        }
        return false;
    };
    // Asked once before the search, as the scroll check is switched off while rows are passed
    // over.
    CheckCanLeaveInvoice();
    deleting_ = true; // passing over invoices is no leaving of the current one
    const auto done = qScopeGuard([this] { deleting_ = false; });
    return ledgers::FindRow(*invoices_, again, matches);
}

// Deletes the whole batch. Open edits are dropped first, lines before invoices, and killing_ keeps
// the balance check from stopping the clean-up.
void TInvoiceBatchRules::KillBatch()
{
    killing_ = true;
    const auto done = qScopeGuard([this] { killing_ = false; });
    if (lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
    if (invoices_->state() != db::DataSetState::Browse)
        invoices_->cancel();
    db::Connection &con = Con();
    {
        db::Transaction tx(con);
        if (!ledgers::DeleteBatchRows(con, batch_, rs("ARBATCH"), rs("ARBTCHDT"), rs("REFERENCE")))
            throw EZarnException(6006, {kBatchLabel});
        commit(tx);
    }
    lines_->close();
    invoices_->close();
    // The row is gone: letting it go only frees its lock.
    header_->cancel();
    header_->close();
    invoicesTotal_ = {};
}

// Compares the total entered in the header with the sum of the invoices. With no total, or one
// that differs in cents, the user decides and that answer is returned.
bool TInvoiceBatchRules::ConfirmTotals() const
{
    const db::Field &total = (*header_)[rs("TOTAL")];
    if (total.isNull())
        return ui::confirm(5186, LoadZarnResString(5186));
    if (cents(total.asMoney()) != cents(invoicesTotal_))
        return ui::confirm(5187, LoadZarnResString(5187, {kInvoiceLabel}));
    return true;
}

// ---- lines ---------------------------------------------------------------------------

QString TInvoiceBatchRules::typedAccount(const QString &typed, const QString &entity) const
{
    // In single-entity books the account is taken as typed. Otherwise its entity part is replaced
    // by the invoice's, so the user cannot book to another entity by accident.
    if (!multiAcct_)
        return typed;
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString taxAcct = sys_.Sys()[rs("FEDTXACCT")].asString();
    const QString natural = AccountOfAccount(layout, typed);
    // An account is recognised as the tax account by its account part alone. It becomes the
    // entity's own tax account if the setting is a placeholder, or else the one fixed account,
    // whatever entity was typed.
    if (natural != AccountOfAccount(layout, taxAcct))
        return BuildFullAccount(layout, entity, CostCentreOfAccount(layout, typed), natural);
    return taxPlaceholder() ? taxAccountFor(entity) : taxAcct;
}

// Refuses accounts a line may not use: unknown ones, headers, the receivables account, inventory
// accounts and those of the wrong entity. With remember set, the first account accepted on an
// invoice without lines fixes firstEntity_.
void TInvoiceBatchRules::checkAccount(const QString &acct, const QString &entity, bool remember)
{
    const AccountLayout layout = AccountLayout::Of(sys_);
    if (AccountOfAccount(layout, acct).trimmed().isEmpty())
        return; // reported missing when the line is stored
    db::Query q(sys_.MainCon(), rs("SELECT ACCT, HEADER FROM ACCT WHERE UPPER(ACCT) = :A"));
    q.setParam(rs("A"), acct.toUpper());
    q.open();
    if (q.isEmpty())
        throw EZarnException(6006, {kAccountLabel});
    if (q[rs("HEADER")].asBoolean())
        throw EZarnException(6062, {kAccountLabel});
    const QString natural = AccountOfAccount(layout, acct);
    // Compares the account part only, so the same account under another entity or cost centre is
    // refused as well.
    if (natural == AccountOfAccount(layout, sys_.Sys()[rs("ARACCT")].asString()))
        throw EZarnException(6202, {kAccountLabel, 36});
    if (sys_.IsInventoryAccount(acct))
        throw EZarnException(rs("Account is an Item Inventory Account."));
    const QString taxAcct = sys_.Sys()[rs("FEDTXACCT")].asString();
    const QString own = EntityOfAccount(layout, acct).trimmed();
    if (multiAcct_) {
        // Lines must belong to the invoice's entity. The exception is a fixed tax account shared
        // by all entities, which may lie in another one but must then match the setting exactly.
        if (natural != AccountOfAccount(layout, taxAcct) || taxPlaceholder()) {
            if (own != entity.trimmed())
                throw EZarnException(6203, {kAccountLabel, kInvoiceLabel});
        } else if (acct != taxAcct) {
            throw EZarnException(6245, {kAccountLabel, 256});
        }
        return;
    }
    // Without entities on the invoice, the lines are held to each other: the first one sets the
    // entity and the rest must match it.
    if (!firstEntity_.isEmpty()) {
        if (own != firstEntity_)
            throw EZarnException(6203, {kAccountLabel, 264});
    } else if (remember) {
        firstEntity_ = own;
    }
}

void TInvoiceBatchRules::attachLineEvents()
{
    db::Query &l = *lines_;
    // No line can be added without a saved invoice to hang it on, or once the lines already make
    // up its amount. SilentAbort ends the insert without a message, and AddLine turns it into
    // false.
    l.beforeInsert = [this](db::DataSet &) {
        if (invoices_->isEmpty() || invoices_->state() != db::DataSetState::Browse ||
            cents(linesTotal_) == cents((*invoices_)[rs("AMT")].asMoney()))
            throw db::SilentAbort();
    };
    l.onNewRecord = [this](db::DataSet &ds) { lineNew(ds); };
    // Same bookkeeping as for the invoices: the old amount leaves linesTotal_ now, and the post or
    // the cancel brings one back.
    l.beforeEdit = [this](db::DataSet &ds) {
        editedLineAmount_ = ds[rs("AMOUNT")].asMoney();
        editingLine_ = true;
        linesTotal_ -= editedLineAmount_;
        emit totalsChanged();
    };
    l.beforePost = [this](db::DataSet &ds) { lineBeforePost(ds); };
    l.afterPost = [this](db::DataSet &ds) {
        linesTotal_ += ds[rs("AMOUNT")].asMoney();
        editingLine_ = false;
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        (*header_)[rs("PRNJRNL")].setAsBoolean(false);
        emit totalsChanged();
    };
    l.afterCancel = [this](db::DataSet &) {
        if (editingLine_)
            linesTotal_ += editedLineAmount_;
        editingLine_ = false;
        emit totalsChanged();
    };
    l.afterOpen = [this](db::DataSet &ds) {
        ds[rs("ACCT")].editMask = sys_.GetEditMask();
        ds[rs("ACCT")].onSetText = [this](db::Field &f, const QString &t) {
            f.setValue(typedAccount(t.trimmed(), invoiceEntity()));
        };
        ds[rs("ACCT")].onValidate = [this](db::Field &f) { checkAccount(f.asString(), invoiceEntity(), true); };
        ds[rs("TAXCODE")].onSetText = [](db::Field &f, const QString &t) { f.setValue(t.trimmed().toUpper()); };
        ds[rs("TAXCODE")].onValidate = [this](db::Field &f) {
            const QString code = f.asString().trimmed();
            // A blank code passes here and is reported as missing when the line is posted.
            if (!code.isEmpty() &&
                Con().scalar(rs("SELECT COUNT(*) FROM GSTRATES WHERE ID = :I"), {{rs("I"), code}}).toInt() == 0)
                throw EZarnException(6006, {219});
        };
        ds[rs("AMOUNT")].onSetText = [](db::Field &f, const QString &t) {
            if (t.trimmed().isEmpty()) {
                f.clear();
                return;
            }
            const auto m = db::typedMoney(t.trimmed());
            if (!m)
                throw EZarnException(6087);
            f.setAsMoney(*m);
        };
    };
}

// Prepares a new line from its invoice. The amount offered is whatever is left, so an invoice of
// 100 with lines of 60 suggests 40.
void TInvoiceBatchRules::lineNew(db::DataSet &ds)
{
    const db::DataSet &inv = *invoices_;
    ds[rs("DATE")].setAsDate(inv[rs("DATE")].asDate());
    ds[rs("REFERENCE")].setAsString(inv[rs("REFERENCE")].asString());
    ds[rs("BATCH")].setAsString(batch_);
    ds[rs("DESC")].setAsString(inv[rs("DESC")].asString());
    ds[rs("SOURCE")].setAsString(rs("AR"));
    ds[rs("AMOUNT")].setAsMoney(cents(inv[rs("AMT")].asMoney() - linesTotal_));
    ds[rs("TAXCODE")].setAsString(sys_.DefaultGSTCode());
    ds[rs("USERNAME")].setAsString(userName_);
}

void TInvoiceBatchRules::lineBeforePost(db::DataSet &ds)
{
    QList<int> missing;
    // Tests the account part alone, because typedAccount can fill in an entity even when the user
    // typed no account.
    if (AccountOfAccount(AccountLayout::Of(sys_), ds[rs("ACCT")].asString()).trimmed().isEmpty())
        missing << kAccountLabel;
    if (ds[rs("AMOUNT")].isNull())
        missing << 6;
    if (ds[rs("TAXCODE")].asString().trimmed().isEmpty())
        missing << 219;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});
    // linesTotal_ leaves this line out whether it is new or in edit, so the sum is the total after
    // posting. With an invoice of 100 and lines of 60, a line of 40 passes and one of 50 is
    // refused. Comparing sizes applies the limit to negative invoices too.
    if (absolute(cents(linesTotal_ + ds[rs("AMOUNT")].asMoney())) > absolute((*invoices_)[rs("AMT")].asMoney()))
        throw EZarnException(6240);
    // An edited line keeps its place in the list; only a new one gets the next number.
    if (ds.state() == db::DataSetState::Insert)
        ds[rs("ListOrder")].setAsInteger(
            ledgers::NextListOrder(Con(), rs("ARBTCHDT"), rs("REFERENCE"), (*invoices_)[rs("REFERENCE")].asString()));
}

// Returns false when beforeInsert refuses the line, mostly because the invoice is fully
// distributed. Other errors pass through to the caller.
bool TInvoiceBatchRules::AddLine()
{
    lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    try {
        lines_->append();
    } catch (const db::SilentAbort &) {
        return false;
    }
    return true;
}

void TInvoiceBatchRules::PostLine()
{
    if (lines_->state() == db::DataSetState::Browse)
        return;
    // The transaction also covers the PRNJRNL update that afterPost makes, so line and flag are
    // saved together.
    db::Transaction tx(Con());
    lines_->post();
    commit(tx);
}

void TInvoiceBatchRules::CancelLine()
{
    if (lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
}

// An unsaved line is dropped without asking. False means that there was no line or the user
// declined.
bool TInvoiceBatchRules::DeleteLine(bool ask)
{
    if (lines_->state() == db::DataSetState::Insert) {
        lines_->cancel();
        return true;
    }
    if (lines_->isEmpty())
        return false;
    if (ask && !deleting_ && !ui::confirm(5002, LoadZarnResString(5002, {263})))
        return false;
    // The edit is cancelled first so the row is back to its saved state before it is deleted.
    if (lines_->state() == db::DataSetState::Edit)
        lines_->cancel();
    // Counted before the delete; the test below relies on it being the old number.
    const qint64 before = lines_->recordCount();
    {
        db::Transaction tx(Con());
        lines_->deleteRecord();
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    // Must come before the test below: it sets firstEntity_ again from the remaining line, and
    // that is what is then cleared.
    sumLines();
    // Down to one line: the entity it fixed is forgotten.
    if (before == 2)
        firstEntity_.clear();
    return true;
}

// Enters the first lines of a new invoice according to the answer on tax. In each case the last
// line is left open, without an account, for the user to complete.
void TInvoiceBatchRules::ApplyTaxDefaults(TaxAnswer answer)
{
    taxSplitPending_ = false;
    if (answer == TaxAnswer::Other || invoices_->isEmpty())
        return;
    const db::DataSet &inv = *invoices_;
    const db::Money amount = inv[rs("AMT")].asMoney();
    if (answer == TaxAnswer::NoTax) {
        if (!AddLine())
            return;
        (*lines_)[rs("AMOUNT")].setAsMoney(amount);
        (*lines_)[rs("DESC")].setAsString(inv[rs("DESC")].asString());
        (*lines_)[rs("TAXCODE")].setAsString(sys_.ZeroGSTCode());
        return;
    }
    // Put in full here, with the entity already in place.
    const QString taxAcct = taxAccountFor(invoiceEntity());
    // An invoice of 107.00 at 7 gives a posted tax line of 7.00 and an open line of 100.00.
    const TTaxSplit split = SplitTax(amount, sys_.Sys()[rs("FEDTAX")].asFloat());
    if (!AddLine())
        return;
    (*lines_)[rs("ACCT")].setAsString(taxAcct);
    (*lines_)[rs("DESC")].setAsString((QLatin1String(kTaxLineText) + taxAcct).left(40));
    (*lines_)[rs("AMOUNT")].setAsMoney(split.tax);
    (*lines_)[rs("TAXCODE")].setAsString(sys_.DefaultGSTCode());
    // Must be posted before the next line is added, so that linesTotal_ includes the tax.
    PostLine();
    if (!AddLine())
        return;
    (*lines_)[rs("AMOUNT")].setAsMoney(split.net);
    (*lines_)[rs("DESC")].setAsString(inv[rs("DESC")].asString());
}

// ---- saved batches ---------------------------------------------------------------------

QString TInvoiceBatchRules::NextSavedCode() const
{
    // The highest code as text is also the highest number, because the digits are padded to eight
    // places.
    const QString last =
        Con().scalar(rs("SELECT MAX(BATCH) FROM RBTCHHD WHERE UPPER(BATCH) LIKE 'AR%'")).toString();
    // AR00000041 leads to AR00000042; with no saved batch yet the first code is AR00000000.
    const int number = last.size() > 2 ? last.mid(2, 8).toInt() + 1 : 0;
    return rs("AR%1").arg(number, 8, 10, QLatin1Char('0'));
}

// Copies the invoices and lines of this batch under a saved code. It opens no transaction itself,
// so the caller must hold one, and the callers also make sure there is at least one invoice.
void TInvoiceBatchRules::copyToSaved(const QString &code)
{
    db::Connection &con = Con();
    db::Query inv(sys_.MainCon(),
                  rs("SELECT REFERENCE, ID, INVNO, [DESC], [DATE], AMT, BAL, [TYPE], ENTITY FROM ARBATCH "
                     "WHERE BATCH = :B ORDER BY ListOrder"));
    inv.setParam(rs("B"), batch_);
    inv.open();
    // All rows are read first, because their number decides how many references to take.
    QList<QVariantList> rows;
    for (; !inv.eof(); inv.next())
        rows.append({inv[rs("REFERENCE")].value(), inv[rs("ID")].value(), inv[rs("INVNO")].value(), inv[rs("DESC")].value(),
                     inv[rs("DATE")].value(), inv[rs("AMT")].value(), inv[rs("BAL")].value(), inv[rs("TYPE")].value(),
                     inv[rs("ENTITY")].value()});
    // The references are taken as one block before the rows are written.
    const std::vector<double> refs =
        TSysNumbers(sys_.MainCon()).TakeSysNumbers(QLatin1String(counters::Reference.field), counters::Reference.limit,
                                                   int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList &r = rows[i];
        // The copy gets a new reference, which keeps its lines apart from those of the live
        // invoice.
        const QString ref = NumberText(refs[size_t(i)], 6);
        con.execute(rs("INSERT INTO RBATCH (BATCH, REFERENCE, ID, INVNO, [DESC], [DATE], AMT, BAL, [TYPE], ENTITY) "
                       "VALUES (:B, :R, :I, :N, :D, :T, :A, :L, :Y, :E)"),
                    {{rs("B"), code}, {rs("R"), ref}, {rs("I"), r[1]}, {rs("N"), r[2]}, {rs("D"), r[3]}, {rs("T"), r[4]},
                     {rs("A"), r[5]}, {rs("L"), r[6]}, {rs("Y"), r[7]}, {rs("E"), r[8]}});
        // The lines are copied within the database: r[0] is the old reference that finds them, ref
        // the new one they are stored under.
        con.execute(rs("INSERT INTO SVARBTCHDT (REFERENCE, BATCH, [DATE], AMOUNT, [DESC], ACCT, SOURCE, TAXCODE, ListOrder) "
                       "SELECT :R, :B, [DATE], AMOUNT, [DESC], ACCT, SOURCE, TAXCODE, ListOrder FROM ARBTCHDT "
                       "WHERE REFERENCE = :O"),
                    {{rs("R"), ref}, {rs("B"), code}, {rs("O"), r[0]}});
    }
}

// Saves the batch under a new code and returns that code. An empty batch is refused.
QString TInvoiceBatchRules::SaveAsNew(const TSaved &saved)
{
    invoices_->checkBrowseMode();
    if (Con().scalar(rs("SELECT COUNT(*) FROM ARBATCH WHERE BATCH = :B"), {{rs("B"), batch_}}).toInt() == 0)
        throw EZarnException(6239, {246});
    db::Transaction tx(Con());
    // Taken inside the transaction, so that the code is found and used in one step.
    const QString code = NextSavedCode();
    Con().execute(rs("INSERT INTO RBTCHHD (BATCH, [DESC], UseReminder, Who, NextLoad, RecuringInfo, Before) "
                     "VALUES (:B, :D, :U, :W, :N, :I, :F)"),
                  {{rs("B"), code},
                   {rs("D"), saved.description.left(40)},
                   {rs("U"), saved.useReminder},
                   {rs("W"), saved.useReminder ? QVariant(saved.who) : QVariant()},
                   {rs("N"), saved.useReminder ? QVariant(ledgers::TRecurring::Create(saved.word).NextDate(QDate::currentDate())) : QVariant()},
                   {rs("I"), saved.useReminder ? QVariant(qint64(saved.word)) : QVariant()},
                   {rs("F"), saved.useReminder ? QVariant(saved.before) : QVariant()}});
    copyToSaved(code);
    commit(tx);
    return code;
}

// Overwrites the contents of a saved batch and keeps its header row, description and reminder
// included. Returns false, with nothing changed, if there is no such code starting with AR.
bool TInvoiceBatchRules::ReplaceSaved(const QString &code)
{
    invoices_->checkBrowseMode();
    if (Con().scalar(rs("SELECT COUNT(*) FROM ARBATCH WHERE BATCH = :B"), {{rs("B"), batch_}}).toInt() == 0)
        throw EZarnException(6239, {246});
    db::Transaction tx(Con());
    if (Con().scalar(rs("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = :B AND UPPER(BATCH) LIKE 'AR%'"), {{rs("B"), code}}).toInt() == 0)
        return false;
    // The lines go first, because they are found through the invoices that the next statement
    // deletes.
    Con().execute(rs("DELETE FROM SVARBTCHDT WHERE REFERENCE IN (SELECT REFERENCE FROM RBATCH WHERE BATCH = :B)"),
                  {{rs("B"), code}});
    Con().execute(rs("DELETE FROM RBATCH WHERE BATCH = :B"), {{rs("B"), code}});
    copyToSaved(code);
    commit(tx);
    return true;
}

// Adds the invoices of a saved batch to the open one as if they were typed. Each is posted in its
// own transaction, so an error part way leaves the earlier ones in place. AddInvoice also checks
// that the invoice before it has lines and balances.
void TInvoiceBatchRules::RecallSaved(const QString &code)
{
    lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    if (Con().scalar(rs("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = :B"), {{rs("B"), code}}).toInt() == 0)
        throw EZarnException(6006, {kBatchLabel});
    const QList<ledgers::TSavedInvoice> saved = ledgers::ReadSavedInvoices(sys_.MainCon(), code, rs("SVARBTCHDT"));
    for (const ledgers::TSavedInvoice &s : std::as_const(saved)) {
        AddInvoice();
        db::DataSet &inv = *invoices_;
        // The batch's own date is used, since the saved one may lie outside its period.
        inv[rs("DATE")].setAsDate((*header_)[rs("DATE")].asDate());
        inv[rs("ID")].setAsString(s.id);
        inv[rs("INVNO")].setAsString(s.invNo);
        inv[rs("DESC")].setAsString(s.desc);
        inv[rs("AMT")].setAsMoney(s.amount);
        // Set after the customer, whose entity would otherwise replace the saved one.
        if (multiAcct_)
            inv[rs("ENTITY")].setAsString(s.entity);
        PostInvoice();
        // The lines come from the saved batch, so the tax question that PostInvoice has just
        // raised is dropped.
        taxSplitPending_ = false;
        for (const ledgers::TSavedLine &l : s.lines) {
            // Once the lines make up the amount, AddLine refuses and the remaining saved lines are
            // left out.
            if (!AddLine())
                break;
            (*lines_)[rs("ACCT")].setAsString(typedAccount(l.acct, invoiceEntity()));
            (*lines_)[rs("DESC")].setAsString(l.desc);
            (*lines_)[rs("AMOUNT")].setAsMoney(l.amount);
            (*lines_)[rs("TAXCODE")].setAsString(l.taxCode);
            PostLine();
        }
    }
}

} // namespace zarn::ar
