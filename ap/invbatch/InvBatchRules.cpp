/*
 * Enforces AP's rules on a supplier invoice batch: its header, its invoices and their distribution
 * lines. Open loads or creates the header, attaches the field hooks and opens the datasets; after
 * that the checks run as fields change and rows are posted. Posting an invoice sets BAL, the
 * target its lines must reach, and posting a line may move tax and write the prompt-payment
 * entries. The flags generating_, loading_, settingDefaults_ and changingAmount_ tell the hooks
 * that a value comes from the program rather than the clerk, so code that sets one must also reset
 * it when something throws.
 */
#include "InvText.h"
#include "zarn/ap/InvBatchRules.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace zarn::ap {

namespace {

using invtext::cents;
using invtext::kAccountLabel;
using invtext::kInvoiceLabel;
using invtext::kTaxText;
using invtext::kWithholdingText;
using invtext::rs;
const QString kHeaderTable = QStringLiteral("BATCHTTL");
constexpr int kBatchLabel = 215;

// An amount typed into the header, an invoice or a line, to the cent.
void setTypedAmount(db::Field &f, const QString &t)
{
    ledgers::SetTypedMoney(f, t, true);
}

// Lines marked "D" are the purchase-order matching's, not the invoice's; a
// supplier invoice's lines add up to its balance, the discount taken off; a
// recalled invoice takes its discount from the vendor again; a line being
// changed is stored before the invoice is left; a recall only appends.
ledgers::TDocBatchNames apNames()
{
    return {.prefix = rs("AP"), .documents = rs("APBatch"), .lines = rs("APBtchDT"), .liveLines = rs("BATCH <> 'D'"),
            .distributed = rs("BAL"), .savedLines = rs("RABTCHDT"), .savedLineCodeWidth = 8,
            .savedColumns = rs("ID, ENTITY, INVNO, [DESC], [DATE], DUEDATE, AMT, [TYPE]"),
            .savedFixedColumns = rs(", DISCOUNT"), .savedFixedValues = rs(", 0"),
            .savedLineColumns = rs("[DATE], AMOUNT, [DESC], ACCT, TAXCODE, ListOrder"), .documentsLabel = 1020,
            .linesLabel = 1015, .openLineKeepsDocument = false, .recallUnchecked = true};
}

} // namespace

// ---- the batch ---------------------------------------------------------------------

TInvBatchRules::TInvBatchRules(TdmSys &sys, bool generalLedger, QObject *parent)
    : TDocBatchRules(sys, apNames(), parent), gl_(generalLedger)
{
    setObjectName(rs("InvBatchRules"));
}

TInvBatchRules::~TInvBatchRules()
{
    // Closed here, while the rules' own hooks still stand.
    closeQuietly();
}

// An empty name has no tax right. Without that right rebalanceTax adjusts the tax lines as lines
// are posted; with it they stay as the user leaves them.
void TInvBatchRules::SetUserName(const QString &name)
{
    userName_ = name;
    taxRight_ = !name.isEmpty() && CheckRights(name, invtext::kRightTaxTreatment, Con());
}

// Comparing natural accounts lets an account be recognised whatever its entity or cost centre.
QString TInvBatchRules::natural(const QString &acct) const
{
    return AccountOfAccount(AccountLayout::Of(sys_), acct).trimmed();
}

// With the invoices open, the configured account is adapted to the current invoice's entity;
// before that it is returned as configured.
QString TInvBatchRules::sysAccount(const char *field) const
{
    const QString acct = sys_.Sys()[QLatin1String(field)].asString();
    if (!invoices_ || !invoices_->isActive())
        return acct;
    return entityAccount(acct, invoiceEntity());
}

void TInvBatchRules::checkSystemAccounts()
{
    for (const auto &[field, label] : {std::pair{"FEDTXACCTI", 489}, std::pair{"WHOLDTAXGL", 257}, std::pair{"APACCT", 228},
                                       std::pair{"APHoldAcct", 513}, std::pair{"APDiscountAcct", 536}})
        checkSystemAccount(field, label, true);
    checkRate("FEDTAX", 258);
    checkRate("WHOLDTAXPC", 259);
}

// Both end dates belong to the period. The span is cached because this runs for each calculated
// row; it is read again when the period differs or after the invoices' data changes. A period that
// is not found leaves invalid dates, and every date then fails.
bool TInvBatchRules::dateInBatchPeriod(const QDate &date) const
{
    const QString period = (*header_)[rs("PERIOD")].asString();
    if (!periodSpan_ || periodSpan_->period != period) {
        const QVariantList p = Con().row(rs("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), period}});
        periodSpan_ = PeriodSpan{period, p.value(0).toDate(), p.value(1).toDate()};
    }
    return periodSpan_->start.isValid() && periodSpan_->end.isValid() && periodSpan_->start <= date &&
           date <= periodSpan_->end;
}

void TInvBatchRules::Open(const QString &batch)
{
    // Settings are refreshed first, because multiAcct_ and the account checks depend on them.
    // Those checks run before a header is created, and only with the general ledger.
    sys_.Sys().refresh();
    multiAcct_ = gl_ && sys_.Sys()[rs("MULTIACCT")].asBoolean();
    if (gl_)
        checkSystemAccounts();
    header_ = std::make_unique<db::Table>(sys_.MainCon(), kHeaderTable);
    header_->setIndexName(rs("PK_BATCH"));
    auto *headerRules = new ledgers::TBatchHeaderRules(*header_, sys_, rs("AP"), rs("AP"));
    header_->open();
    // The word NEW, in any case, creates a batch; any other text is aligned to the key's width of
    // 8 and must be found.
    if (batch.trimmed().compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
        // Whatever fails in this block reaches the caller as message 6232 with the first error
        // attached as its cause. That includes the unknown and closed period errors raised inside
        // it.
        try {
            header_->append();
            db::Field &period = (*header_)[rs("PERIOD")];
            if (gl_) {
                const QVariantList p = Con().row(rs("SELECT START, [END], CLOSED FROM PERIODS WHERE PERIOD = :P"),
                                                 {{rs("P"), headerRules->CurrentPeriod()}});
                if (p.isEmpty())
                    throw EZarnException(6006, {153});
                if (p.value(2).toString().trimmed() == QLatin1String("Y"))
                    throw EZarnException(6120);
                db::Field &date = (*header_)[rs("DATE")];
                ledgers::SetUnchecked(date, [&] {
                    date.setAsDate(DefaultBatchDate(p.value(0).toDate(), p.value(1).toDate(), QDate::currentDate()));
                });
            } else {
                // Without the general ledger a batch has no period, so the field is emptied with
                // its checks bypassed.
                ledgers::SetUnchecked(period, [&] { period.clear(); });
            }
            header_->post();
        } catch (const std::exception &) {
            // Drops the half-filled header, so the table is not left in insert state when the
            // error goes out.
            if (header_->state() != db::DataSetState::Browse)
                header_->cancel();
            throw EZarnException(6232, {kBatchLabel}, {}, std::current_exception());
        }
    } else if (!header_->findKey({ledgers::RightAligned(batch, 8, true)})) {
        throw EZarnException(6006, {kBatchLabel});
    }
    sys_.EditRecord(*header_);
    // The number is taken from the record, not from the argument, since a new batch has only just
    // received one.
    batch_ = (*header_)[rs("BATCH")].asString();
    // The hooks are attached after a new header has been posted, so filling in its defaults does
    // not pass through them.
    attachHeaderFields();
    openDataSets();
    // Without the general ledger no tax or account is read.
    if (gl_)
        checkTaxTables();
}

void TInvBatchRules::attachHeaderFields()
{
    (*header_)[rs("PERIOD")].onValidate = [this](db::Field &f) {
        // With the general ledger, a period must exist and be open, and it cannot change once the
        // batch holds invoices, whose dates were checked against it.
        if (!gl_)
            return;
        const QVariantList p = Con().row(rs("SELECT CLOSED FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), f.asString()}});
        if (p.isEmpty())
            throw EZarnException(6006, {153});
        if (p.value(0).toString().trimmed() == QLatin1String("Y"))
            throw EZarnException(6120);
        if (invoices_ && invoices_->isActive() && !invoices_->isEmpty())
            throw EZarnException(6235, {153, 246});
    };
    (*header_)[rs("PERIOD")].onChange = [this](db::Field &f) {
        const QVariantList p = Con().row(rs("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), f.asString()}});
        if (p.isEmpty())
            return;
        db::Field &date = (*header_)[rs("DATE")];
        const QDate start = p.value(0).toDate(), end = p.value(1).toDate();
        const QDate today = QDate::currentDate();
        // Keeps the batch date inside the new period. For 1 to 31 March, 15 March stays while 20
        // April is replaced by the default date; an empty date becomes today if today falls in the
        // period, and the default otherwise.
        QDate placed = date.asDate();
        if (date.isNull())
            placed = today >= start && today <= end ? today : DefaultBatchDate(start, end, today);
        else if (placed < start || placed > end)
            placed = DefaultBatchDate(start, end, today);
        // The date is written without its checks, and only if it moved, so an unchanged date does
        // not count as an edit.
        if (placed != date.asDate())
            ledgers::SetUnchecked(date, [&] { date.setAsDate(placed); });
    };
    (*header_)[rs("TOTAL")].onSetText = setTypedAmount;
}

void TInvBatchRules::addDocumentFields(db::Query &documents)
{
    documents.addCalculatedField(rs("VENDDSP"), db::FieldType::String, 45);
    documents.addCalculatedField(rs("ONHOLD"), db::FieldType::Boolean);
    documents.addCalculatedField(rs("DATECHECK"), db::FieldType::String, 30);
    documents.onCalcFields = [this](db::DataSet &ds) {
        // An unknown vendor shows an empty name rather than failing, because this runs while rows
        // are being displayed.
        const TVendor *v = vendor(ds[rs("ID")].asString());
        ds[rs("VENDDSP")].setAsString(v ? v->company : QString());
        ds[rs("ONHOLD")].setAsBoolean(held_.contains(ds[rs("REFERENCE")].asString()));
        const QDate date = ds[rs("DATE")].asDate();
        // The warning text appears only for a valid date outside the period; with no general
        // ledger or no date the column stays empty.
        ds[rs("DATECHECK")].setAsString(!gl_ || !date.isValid() || dateInBatchPeriod(date) ? QString()
                                                                                           : LoadZarnResString(6123));
    };
    // Rows re-read or changed make a new pass, which reads the period again.
    QObject::connect(&documents, &db::DataSet::dataChanged, &documents, [this] { periodSpan_.reset(); });
    // Fills the set that ONHOLD is looked up in.
    RefreshHolds();
}

void TInvBatchRules::addLineFields(db::Query &lines)
{
    lines.addCalculatedField(rs("ACCTDSP"), db::FieldType::String, 45);
    lines.addCalculatedField(rs("USESTOCK"), db::FieldType::Boolean);
    lines.onCalcFields = [this](db::DataSet &ds) {
        const QString acct = ds[rs("ACCT")].asString();
        ds[rs("ACCTDSP")].setAsString(ledgers::AccountDescription(Con(), acct));
        ds[rs("USESTOCK")].setAsBoolean(!ds[rs("STOCKPO")].asString().trimmed().isEmpty());
    };
    // Deleting through the dataset passes through this hook, which protects the discount lines.
    lines.beforeDelete = [this](db::DataSet &) { deletingLine(); };
}

// Gives 0 for an empty batch and -1 when the query fails, and callers rely on the difference:
// canMove refuses downward moves on -1, while a new invoice is placed at 1 in either case.
int TInvBatchRules::MaxListOrder() const
{
    try {
        return Con()
            .scalar(rs("SELECT IFNULL(MAX([ListOrder]), 0) iMax FROM APBatch WHERE [Batch] = :Batch "), {{rs("Batch"), batch_}})
            .toInt();
    } catch (const std::exception &) {
        return -1;
    }
}

// The lines have to add up to the balance, not to AMT. With no current invoice the answer is zero.
db::Money TInvBatchRules::Available() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty())
        return {};
    return cents((*invoices_)[rs("BAL")].asMoney());
}

// True when the tax question still has to be answered: either ClearLines has reopened it or the
// invoice has no lines. An invoice being edited is not pending, since its amount may still change.
bool TInvBatchRules::LinesPending() const
{
    return gl_ && invoices_ && invoices_->isActive() && !invoices_->isEmpty() &&
           invoices_->state() == db::DataSetState::Browse && (linesPending_ || !InvoiceHasLines());
}

// ---- invoices --------------------------------------------------------------------------

void TInvBatchRules::attachDocumentFields(db::DataSet &ds)
{
    periodSpan_.reset(); // a new pass reads the period's dates again
    ds[rs("ID")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 6, true)); };
    ds[rs("ID")].onValidate = [this](db::Field &f) { validateVendor(f); };
    ds[rs("ID")].onChange = [this](db::Field &f) {
        // The due date is worked out only while the invoice is being entered or changed, and only
        // once there is a vendor to take it from.
        if (!f.asString().trimmed().isEmpty() && invoices_->state() != db::DataSetState::Browse)
            computeDue();
    };
    ds[rs("DATE")].onValidate = [this](db::Field &f) {
        if (gl_)
            checkInPeriod(f);
    };
    ds[rs("DATE")].onChange = [this](db::Field &f) {
        // invoiceNew sets the date under settingDefaults_, so a due date carried over from the
        // last invoice is not recalculated here.
        if (!gl_ || invoices_->state() == db::DataSetState::Browse || settingDefaults_)
            return;
        // Only an invoice already stored passes its new date on; one being inserted has nothing to
        // carry it to.
        if (invoices_->state() == db::DataSetState::Edit)
            carryDate(f.asDate());
        if (!(*invoices_)[rs("ID")].asString().trimmed().isEmpty())
            computeDue();
    };
    ds[rs("DUEDATE")].onValidate = [this](db::Field &f) {
        // The due date may equal the invoice date but not come before it. invoiceBeforePost
        // repeats the test, because DATE can be changed after DUEDATE was accepted.
        const QDate date = (*invoices_)[rs("DATE")].asDate();
        if (!f.isNull() && date.isValid() && f.asDate() < date)
            throw EZarnException(6242, {240, 4});
    };
    ds[rs("INVNO")].onChange = [this](db::Field &f) {
        const QString number = f.asString();
        const QString id = (*invoices_)[rs("ID")].asString();
        if (loading_ || settingDefaults_ || number.trimmed().isEmpty())
            return;
        // Looks for the same vendor and number among posted invoices and in every open batch,
        // leaving out this invoice's own reference. A match only warns, so the clerk may keep the
        // number.
        const db::Params params{{rs("I"), id}, {rs("N"), number}, {rs("R"), (*invoices_)[rs("REFERENCE")].asString()}};
        const bool posted =
            Con().scalar(rs("SELECT COUNT(*) FROM AP WHERE ID = :I AND INVNO = :N AND REFERENCE <> :R"), params).toInt() > 0;
        const bool open =
            Con().scalar(rs("SELECT COUNT(*) FROM APBatch WHERE ID = :I AND INVNO = :N AND REFERENCE <> :R"), params).toInt() > 0;
        if (posted || open)
            ui::showMessage(ui::MessageKind::Warning, 6241, LoadZarnResString(6241));
    };
    ds[rs("ENTITY")].onValidate = [this](db::Field &f) { validateEntity(f); };
    ds[rs("AMT")].onSetText = setTypedAmount;
    ds[rs("AMT")].onValidate = [this](db::Field &f) {
        // An empty amount passes here and is reported as missing when the invoice is posted.
        if (f.isNull() || settingDefaults_)
            return;
        // Existing lines were distributed against the old amount, so typing over it is refused. A
        // change made under changingAmount_ is let through.
        if (!changingAmount_ && InvoiceHasLines())
            throw EZarnException(6235, {6, kInvoiceLabel});
        // A booking may start at zero because addBookingLine works out its amount later.
        if (cents(f.asMoney()).isZero() && !FromBooking())
            throw EZarnException(6238, {kInvoiceLabel});
    };
    ds[rs("AMT")].onChange = [this](db::Field &f) { amountChanged(f); };
    attachDiscountField(ds);
}

// The stored discount is money in both views; percentView_ only changes how it is shown and typed.
// With AMT 200.00, a stored 5.00 shows as 2.50, and typing 2.5 stores 5.00.
void TInvBatchRules::attachDiscountField(db::DataSet &ds)
{
    ds[rs("DISCOUNT")].onGetText = [this](const db::Field &f) {
        const QString format = sys_.GetPriceDisplayFormat();
        if (!percentView_)
            return db::formatValue(db::FieldType::Money, f.value(), format);
        const db::Money amt = f.dataSet()[rs("AMT")].asMoney();
        // A zero amount shows zero percent, which avoids dividing by it.
        const db::Money pc = amt.isZero() || f.asMoney().isZero()
                                 ? db::Money()
                                 : db::Money::fromDouble(f.asMoney().toDouble() / amt.toDouble() * 100.0).rounded(2);
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(pc), format);
    };
    ds[rs("DISCOUNT")].onSetText = [this](db::Field &f, const QString &t) {
        // Clearing the text stores a zero discount, not a null.
        if (t.trimmed().isEmpty()) {
            f.setAsMoney({});
            return;
        }
        const auto typed = db::typedMoney(t.trimmed());
        if (!typed)
            throw EZarnException(6097);
        if (!percentView_) {
            f.setAsMoney(cents(*typed));
            return;
        }
        const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
        f.setAsMoney(amt.isZero() || typed->isZero() ? db::Money() : cents(amt.multipliedBy(typed->toDouble() / 100.0)));
    };
    ds[rs("DISCOUNT")].onValidate = [this](db::Field &f) {
        // Program changes skip these tests, because they may set the discount while AMT is between
        // its old and new value.
        if (changingAmount_ || settingDefaults_)
            return;
        // The discount is part of the balance the lines were written against, so it is fixed once
        // there are lines.
        if (InvoiceHasLines())
            throw EZarnException(6235, {116, kInvoiceLabel});
        const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
        if (amt < db::Money())
            throw EZarnException(6243);
        if (f.asMoney() < db::Money())
            throw EZarnException(6198);
        // The discount must stay below the amount: on 100.00, 99.99 passes and 100.00 is refused.
        // Zero is allowed.
        if (!f.asMoney().isZero() && f.asMoney() >= amt)
            throw EZarnException(6244, {116, 6});
    };
}

void TInvBatchRules::invoiceNew(db::DataSet &ds)
{
    // Defaults are not typing: the flag keeps the date, amount, discount and duplicate-number
    // hooks quiet while they are filled in.
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { settingDefaults_ = false; });
    ds[rs("BATCH")].setAsString(batch_);
    ds[rs("DATE")].setAsDate((*header_)[rs("DATE")].asDate());
    TSysNumbers(sys_).SetNextReference(ds[rs("REFERENCE")]);
    ds[rs("TYPE")].setAsString(rs("IN"));
    ds[rs("HasPO")].setAsBoolean(false);
    if (!lastDescription_.isEmpty())
        ds[rs("DESC")].setAsString(lastDescription_);
    // The dates of the last invoice added replace the batch date set above, so a run of similar
    // invoices keeps its dates.
    if (lastDate_.isValid())
        ds[rs("DATE")].setAsDate(lastDate_);
    if (lastDueDate_.isValid())
        ds[rs("DUEDATE")].setAsDate(lastDueDate_);
    if (multiAcct_)
        ds[rs("ENTITY")].setAsString(sys_.GetDefaultEntity());
    // Amounts remembered from the previous invoice must not be taken for this one's.
    lastAmount_ = {};
    editedAmount_ = {};
}

// Works out the account and description a line would have under another entity and returns them;
// the row itself is not written. Cost centre and natural account stay as they were.
TInvBatchRules::TMovedLine TInvBatchRules::moveLine(const db::DataSet &row, const QString &entity)
{
    const AccountLayout layout = AccountLayout::Of(sys_);
    // Each rebuilt account is held to every rule a typed one meets, as the
    // lines are generated (the discount line keeps its account).
    generating_ = true;
    const auto done = qScopeGuard([this] { generating_ = false; });
    const QString old = row[rs("ACCT")].asString();
    const QString acct = BuildFullAccount(layout, entity, CostCentreOfAccount(layout, old), AccountOfAccount(layout, old));
    // The line's facts come from the row passed in, with the new entity, because the current line
    // and invoice may not match them yet.
    checkAccount(acct, {row[rs("STOCKPO")].asString(), row[rs("IPDetExtraID")].asLargeInt(), entity}, false);
    // The tax and withholding lines name their accounts, which moved with them.
    QString desc = row[rs("DESC")].asString();
    // The description is rewritten only if it still contains the generated wording, so text typed
    // by the clerk is kept.
    if (AccountOfAccount(layout, acct) == AccountOfAccount(layout, sys_.Sys()[rs("FEDTXACCTI")].asString()) &&
        desc.contains(QLatin1String(kTaxText)))
        desc = QLatin1String(kTaxText) + EntityOfAccount(layout, acct) + rs(" for Inv : ") +
               (*invoices_)[rs("INVNO")].asString().trimmed();
    else if (AccountOfAccount(layout, acct) == AccountOfAccount(layout, sys_.Sys()[rs("WHOLDTAXGL")].asString()) &&
             desc.contains(rs("To W/Holding Tax Account ")))
        desc = QLatin1String(kWithholdingText) + acct;
    return {acct, desc};
}

void TInvBatchRules::invoiceBeforePost(db::DataSet &ds)
{
    // A booking may be stored without an invoice number or amount, as both can be filled in later
    // from the booking.
    const bool booking = FromBooking();
    // Missing fields are collected first, so the clerk sees them all in one message.
    QList<int> missing;
    if (ds[rs("ID")].asString().trimmed().isEmpty())
        missing << 29;
    if (ds[rs("DATE")].isNull())
        missing << 4;
    if (ds[rs("DUEDATE")].isNull())
        missing << 240;
    if (!booking && ds[rs("INVNO")].asString().trimmed().isEmpty())
        missing << 8;
    if (ds[rs("DESC")].asString().trimmed().isEmpty())
        missing << 162;
    if (!booking && (ds[rs("AMT")].isNull() || cents(ds[rs("AMT")].asMoney()).isZero()))
        missing << 6;
    if (multiAcct_ && ds[rs("ENTITY")].asString().trimmed().isEmpty())
        missing << 90;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});
    if (ds[rs("DUEDATE")].asDate() < ds[rs("DATE")].asDate())
        throw EZarnException(6242, {240, 4});
    // The balance follows every change of the amount or discount: the
    // withholding and a changed amount included, or the lines generated for
    // AMT - DISCOUNT could never balance against it.
    const db::Money amt = cents(ds[rs("AMT")].asMoney());
    // The rounded amount is written without checks, since the AMT validation refuses any change
    // once the invoice has lines.
    ledgers::SetUnchecked(ds[rs("AMT")], [&] { ds[rs("AMT")].setAsMoney(amt); });
    // For AMT 115.00 and a discount of 11.50 the balance is 103.50.
    ds[rs("BAL")].setAsMoney(cents(amt - ds[rs("DISCOUNT")].asMoney()));
    // With the general ledger, FullInv is set when the tax question is answered. That step does
    // not apply without it, so the full amount is stored here.
    if (ds[rs("FullInv")].isNull() && !gl_)
        ds[rs("FullInv")].setAsMoney(amt);
    if (ds.state() == db::DataSetState::Insert) {
        // New invoices go to the end: after a highest order of 7 comes 8, and the lower bound of 1
        // covers an empty batch and a failed lookup.
        placeNewInvoice(ds, std::max(MaxListOrder() + 1, 1));
        // Only a newly added invoice sets the dates offered next; editing an old one leaves them
        // alone.
        lastDate_ = ds[rs("DATE")].asDate();
        lastDueDate_ = ds[rs("DUEDATE")].asDate();
    }
}

// Supplies two steps to the shared changeAmount: one that sets the new values and one that puts
// the old ones back. The old values are captured at the start of the first step, so the second
// depends on it having run.
bool TInvBatchRules::ChangeAmount(db::Money amount)
{
    // The full amount and the discount follow it; a refusal is raised.
    db::DataSet &inv = *invoices_;
    db::Money oldAmt, oldFull, oldDiscount;
    return changeAmount(
        amount,
        [&] {
            oldAmt = inv[rs("AMT")].asMoney();
            oldFull = inv[rs("FullInv")].asMoney();
            oldDiscount = inv[rs("DISCOUNT")].asMoney();
            inv[rs("AMT")].setAsMoney(cents(amount));
            inv[rs("FullInv")].setAsMoney(cents(amount));
            // A discount is not allowed on a negative amount, so it is cleared along with the
            // change.
            if (amount < db::Money())
                inv[rs("DISCOUNT")].setAsMoney({});
        },
        [&] {
            // Restoring must not be refused: the invoice may have lines, and the AMT and DISCOUNT
            // checks would otherwise reject the old values.
            settingDefaults_ = true;
            const auto back = qScopeGuard([this] { settingDefaults_ = false; });
            inv[rs("AMT")].setAsMoney(oldAmt);
            inv[rs("FullInv")].setAsMoney(oldFull);
            inv[rs("DISCOUNT")].setAsMoney(oldDiscount);
        },
        true);
}

// With a highest order of 7, the invoice at 1 cannot go up and the one at 7 cannot go down. A
// failed lookup blocks the downward moves only.
bool TInvBatchRules::canMove(Move m, int order) const
{
    const int highest = MaxListOrder();
    return !(((m == Move::First || m == Move::Prior) && order <= 1) ||
             ((m == Move::Next || m == Move::Last) && (highest < 0 || order >= highest)));
}

bool TInvBatchRules::Find(FindBy by, const QString &text, bool again)
{
    // Pending changes are settled before the search moves to another invoice.
    invoices_->checkBrowseMode();
    // Nothing typed finds the current invoice.
    if (text.trimmed().isEmpty())
        return true;
    // In the order of FindBy.
    static const TFindColumn columns[] = {{"ID"},   {"VENDDSP"}, {"DATE", ledgers::FindKind::Date}, {"DUEDATE", ledgers::FindKind::Date},
                                          {"INVNO"}, {"DESC"},    {"AMT", ledgers::FindKind::Amount}};
    // The search kind indexes the table directly, so a new FindBy value needs its column at the
    // same position.
    return findInvoice(again, matcher(columns[int(by)], text));
}

// Entries and holds are keyed by the invoice's reference, so they go with it and leave nothing
// pointing at a deleted invoice.
void TInvBatchRules::deleteInvoiceRows(const QString &reference)
{
    const db::Params r{{rs("R"), reference}};
    Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), r);
    Con().execute(rs("DELETE FROM APHOLD WHERE REFERENCE = :R"), r);
}

void TInvBatchRules::deleteBatchRows()
{
    const db::Params b{{rs("B"), batch_}};
    // The references are looked up in APBatch, so this has to run while the batch's invoices are
    // still there.
    const QString refs = rs("(SELECT REFERENCE FROM APBatch WHERE BATCH = :B)");
    Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE IN ") + refs, b);
    Con().execute(rs("DELETE FROM APHOLD WHERE REFERENCE IN ") + refs, b);
}

// ---- lines ---------------------------------------------------------------------------

QString TInvBatchRules::typedAccount(const QString &typed) const
{
    // With a single entity the account is kept exactly as typed.
    if (!multiAcct_)
        return typed;
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString nat = AccountOfAccount(layout, typed).trimmed();
    // Typing the natural account of tax, withholding or holding gives the configured account,
    // whatever entity or cost centre was typed with it. Other accounts keep their cost centre and
    // take the invoice's entity. The empty test stops a blank entry from matching a blank setting.
    for (const char *field : {"FEDTXACCTI", "WHOLDTAXGL", "APHoldAcct"})
        if (!nat.isEmpty() && nat == natural(sys_.Sys()[QLatin1String(field)].asString()))
            return sysAccount(field);
    return BuildFullAccount(layout, invoiceEntity(), CostCentreOfAccount(layout, typed), AccountOfAccount(layout, typed));
}

// A line counts as linked when either link table refers to its DetailID. A line being inserted is
// not stored yet and cannot be referred to.
bool TInvBatchRules::lineLinked() const
{
    if (!lines_ || lines_->state() == db::DataSetState::Insert)
        return false;
    const qint64 id = (*lines_)[rs("DetailID")].asLargeInt();
    return Con().scalar(rs("SELECT COUNT(*) FROM APBtchDtOE WHERE APDetailID = :I"), {{rs("I"), id}}).toInt() +
               Con().scalar(rs("SELECT COUNT(*) FROM APBtchDtOEDet WHERE APBatchDetID = :I"), {{rs("I"), id}}).toInt() >
           0;
}

// A new line has no stored row and so is never a discount line.
bool TInvBatchRules::discountLine() const
{
    if (!lines_ || lines_->isEmpty() || lines_->state() == db::DataSetState::Insert)
        return false;
    // The stored account: what the line is, not what is being typed into it.
    const QString stored =
        Con()
            .scalar(QStringLiteral("SELECT ACCT FROM APBtchDT WHERE %1 = :I").arg(QLatin1String(db::RecNoColumn)),
                    {{rs("I"), lines_->recordNumber()}})
            .toString();
    return !stored.trimmed().isEmpty() && natural(stored) == natural(sys_.Sys()[rs("APDiscountAcct")].asString());
}

TInvBatchRules::TLineFacts TInvBatchRules::currentLineFacts() const
{
    return {(*lines_)[rs("STOCKPO")].asString(), (*lines_)[rs("IPDetExtraID")].asLargeInt(), invoiceEntity()};
}

void TInvBatchRules::checkAccount(const QString &acct, const TLineFacts &line, bool remember)
{
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString nat = natural(acct);
    if (nat.isEmpty())
        return; // reported missing when the line is stored
    // The general posting test comes first, and the refusals for particular accounts follow. The
    // control account is refused on any line, because the invoice itself posts there.
    checkAccountPosts(acct);
    const auto sysNatural = [this](const char *field) { return natural(sys_.Sys()[QLatin1String(field)].asString()); };
    if (nat == sysNatural("APACCT"))
        throw EZarnException(6202, {kAccountLabel, 35});
    // Discount lines are written by the program or come back with a recalled batch, so typing that
    // account is refused.
    if (nat == sysNatural("APDiscountAcct") && !generating_ && !loading_)
        throw EZarnException(6202, {kAccountLabel, 536});
    // The holding account needs a stock order on the line, and a line for an extra charge may not
    // use it.
    if (nat == sysNatural("APHoldAcct") && (line.stockPO.trimmed().isEmpty() || line.extraChargeId != 0))
        throw EZarnException(6202, {kAccountLabel, 513});
    // Inventory accounts pass only on an invoice linked to an order whose vendor is not a
    // contractor.
    if ((VendorContractor() || !(*invoices_)[rs("HasPO")].asBoolean()) && sys_.IsInventoryAccount(acct))
        throw EZarnException(rs("Account is an Item Inventory Account."));
    const QString own = EntityOfAccount(layout, acct).trimmed();
    if (!multiAcct_) {
        checkFirstEntity(own, remember);
        return;
    }
    // AP's lines carry three system accounts: tax, withholding and holding.
    {
        const struct {
            const char *field;
            int label;
        } system[] = {{"FEDTXACCTI", 489}, {"WHOLDTAXGL", 257}, {"APHoldAcct", 513}};
        for (const auto &s : system) {
            if (nat != sysNatural(s.field))
                continue;
            const QString sysAcct = sys_.Sys()[QLatin1String(s.field)].asString();
            // A system account set up with an entity placeholder must carry the invoice's entity;
            // one set up in full must match exactly.
            if (entityPlaceholder(sysAcct)) {
                if (own != line.entity.trimmed())
                    throw EZarnException(6203, {kAccountLabel, kInvoiceLabel});
            } else if (acct != sysAcct) {
                throw EZarnException(6245, {kAccountLabel, s.label});
            }
            // Returning here skips the entity test below, since a fully configured system account
            // may belong to a different entity from the invoice.
            return;
        }
        if (own != line.entity.trimmed())
            throw EZarnException(6203, {kAccountLabel, kInvoiceLabel});
    }
}

void TInvBatchRules::checkJob(const QString &job)
{
    // A linked line refuses any change of job, including clearing it, so this test precedes the
    // one for blank.
    if (lineLinked())
        throw EZarnException(6357);
    if (job.trimmed().isEmpty())
        return;
    const QString vendorId = (*invoices_)[rs("ID")].asString();
    const int onOrder =
        Con()
            .scalar(rs("SELECT COUNT(*) FROM IP P INNER JOIN IPDET D ON D.NUMBER = P.NUMBER "
                       "INNER JOIN OE O ON O.NUMBER = P.PONUMBER "
                       "WHERE P.PORECEIPT = TRUE AND ((P.APDOCKET = FALSE) OR (P.APDOCKET IS NULL)) "
                       "AND ((P.CANCELED = FALSE) OR (P.CANCELED IS NULL)) AND P.TYPE = 'P' AND O.TYPE IN ('I','O') "
                       "AND (D.QTYREC IS NULL) AND P.ID = :V AND O.JOBNO = :J"),
                    {{rs("V"), vendorId}, {rs("J"), job}})
            .toInt();
    // A job found on one of the vendor's open receipted orders is accepted without being looked up
    // in JOBS.
    if (onOrder > 0)
        return;
    if (Con().scalar(rs("SELECT COUNT(*) FROM JOBS WHERE JOBNO = :J"), {{rs("J"), job}}).toInt() == 0)
        throw EZarnException(6006, {1});
}

void TInvBatchRules::attachLineFields(db::DataSet &ds)
{
    // Shared by the account, tax code and amount checks, so none of the three can be changed on a
    // discount line by typing.
    const auto guardDiscount = [this] {
        if (!generating_ && !loading_ && discountLine())
            throw EZarnException(6202, {kAccountLabel, 536});
    };
    ds[rs("ACCT")].onSetText = [this](db::Field &f, const QString &t) { f.setValue(typedAccount(t.trimmed())); };
    ds[rs("ACCT")].onValidate = [this, guardDiscount](db::Field &f) {
        guardDiscount();
        // Either id being set ties the line to an order line or extra charge, and its account is
        // then fixed. lineNew sets both to zero so that ordinary lines pass.
        if (!generating_ && (*lines_)[rs("IPDetID")].asInteger() + (*lines_)[rs("IPDetExtraID")].asInteger() != 0)
            throw EZarnException(6358);
        checkAccount(f.asString(), true);
    };
    ds[rs("TAXCODE")].onSetText = [](db::Field &f, const QString &t) { f.setValue(t.trimmed().toUpper()); };
    ds[rs("TAXCODE")].onValidate = [this, guardDiscount](db::Field &f) {
        guardDiscount();
        checkTaxCode(f);
    };
    ds[rs("AMOUNT")].onSetText = setTypedAmount;
    ds[rs("AMOUNT")].onValidate = [this, guardDiscount](db::Field &) {
        guardDiscount();
        if (!generating_ && lineLinked())
            throw EZarnException(6358);
    };
    ds[rs("JOBNO")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 6, true)); };
    ds[rs("JOBNO")].onValidate = [this](db::Field &f) {
        if (!generating_)
            checkJob(f.asString());
    };
    ds[rs("STOCKPO")].onValidate = [this](db::Field &f) {
        // A stock order and a job number exclude each other; ToggleStockPO applies the same rule
        // before it asks for a number.
        if (!f.asString().trimmed().isEmpty() && !(*lines_)[rs("JOBNO")].asString().trimmed().isEmpty())
            throw EZarnException(6237, {1});
    };
}

// Once the invoice balances, the clerk can add no further line. Generated lines are exempt because
// the total is still moving while they are written.
bool TInvBatchRules::mayAddLine() const
{
    return generating_ || !Remaining().isZero();
}

void TInvBatchRules::deletingLine()
{
    // Clearing all lines and generating them are the two cases in which a discount line may go.
    if (!deleting_ && !generating_ && discountLine())
        throw EZarnException(6202, {kAccountLabel, 536});
}

void TInvBatchRules::deleteLineRows(const QString &reference)
{
    // The entries follow the lines once they balance again.
    Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), {{rs("R"), reference}});
}

void TInvBatchRules::lineNew(db::DataSet &ds)
{
    TDocBatchRules::lineNew(ds);
    ds[rs("DRCR")].setAsString(rs("D"));
    ds[rs("IPDetID")].setAsInteger(0);
    ds[rs("IPDetExtraID")].setAsInteger(0);
    ds[rs("IsExtraCharge")].setAsBoolean(false);
    // With no kept code, rebalanceTax takes nothing off when this line is first posted and only
    // adds its tax.
    keptTaxCode_.clear();
}

void TInvBatchRules::lineBeforePost(db::DataSet &ds)
{
    // A supplier invoice's line needs a description of its own.
    refuseBlankLine(ds, true);
    placeNewLine(ds);
}

void TInvBatchRules::lineAfterPost(db::DataSet &ds)
{
    // The order matters: the line is counted first, then tax is moved, which renews the total, and
    // only then can Remaining tell whether the invoice balances and the discount entries are due.
    lineStored(ds);
    if (!generating_ && invoices_->state() == db::DataSetState::Browse) {
        // Recalled lines bring their saved tax amounts with them, so moving tax again would count
        // it twice.
        if (!loading_)
            rebalanceTax(ds[rs("TAXCODE")].asString(), ds[rs("AMOUNT")].asMoney(), ds.recordNumber());
        if (Remaining().isZero())
            writePromptPayEntries();
    }
    emit totalsChanged();
}

void TInvBatchRules::refreshLines()
{
    // The tax line may have moved under the posted one: read them again,
    // staying on the posted line.
    lines_->refresh();
    sumLines();
}

void TInvBatchRules::PostLine()
{
    if (!lines_ || lines_->state() == db::DataSetState::Browse)
        return;
    TDocBatchRules::PostLine();
    // During generation the re-read is left to the end of ApplyTaxAnswer, which does it once for
    // all the lines.
    if (!generating_)
        refreshLines();
}

// ---- saved batches ---------------------------------------------------------------------

void TInvBatchRules::CheckCanSave() const
{
    TDocBatchRules::CheckCanSave();
    db::Query q(sys_.MainCon(), rs("SELECT ID FROM APBatch WHERE BATCH = :B AND HasPO = TRUE"));
    q.setParam(rs("B"), batch_);
    q.open();
    for (; !q.eof(); q.next()) {
        const TVendor *v = vendor(q[rs("ID")].asString());
        // Invoices linked to an order stop the batch from being saved unless the vendor is a
        // contractor; a vendor that cannot be found also stops it.
        if (!v || !v->contractor)
            throw EZarnException(
                rs("Unable to save Batch as a Recuring Batch as there are one or more Purchase Orders in it."));
    }
}

void TInvBatchRules::recallStarting(db::DataSet &inv)
{
    // Neither an old due date nor an old discount may stay on a recalled invoice.
    inv[rs("DUEDATE")].clear();
    inv[rs("DISCOUNT")].setAsMoney({});
}

bool TInvBatchRules::appendRecalledLine()
{
    // Recalled lines are appended without asking mayAddLine here, and the answer is always true.
    lines_->append();
    return true;
}

void TInvBatchRules::recalledLine(const ledgers::TSavedLine &l)
{
    // The saved values become the base for rebalanceTax, so a recalled line that is later posted
    // unchanged moves no tax.
    keptLineAmount_ = l.amount;
    keptTaxCode_ = l.taxCode;
}

void TInvBatchRules::recalled()
{
    // The cursor moves first, because the sum is taken for the invoice it stands on.
    invoices_->first();
    sumLines();
}

} // namespace zarn::ap
