#include "InvoiceText.h"
#include "zarn/ar/InvoiceRules.h"

#include "zarn/ledgers/BatchHeader.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"

#include <QScopeGuard>
#include <cmath>
#include <utility>

namespace zarn::ar {

namespace {

using invtext::rs;
constexpr int kInvoiceLabel = 7;
constexpr int kAccountLabel = 82;

db::Money cents(db::Money m) { return m.rounded(2); }
db::Money absolute(db::Money m) { return m < db::Money() ? -m : m; }

} // namespace

TTaxSplit SplitTax(db::Money amount, double rate)
{
    // The net held to money precision first, then the tax to the cent.
    const db::Money net = amount.multipliedBy(100.0 / (100.0 + rate)).rounded(4);
    const db::Money tax = cents(amount - net);
    return {tax, cents(amount - tax)};
}

QDate TermsDueDate(int mode, int day, const QDate &date, const QDate &due)
{
    if (!date.isValid())
        return due;
    if (mode == 0)
        return date.addDays(day);
    if (mode == 1) {
        const QDate next = QDate(date.year(), date.month(), 1).addMonths(1);
        return QDate(next.year(), next.month(), std::clamp(day, 1, next.daysInMonth()));
    }
    return due;
}

QString ARInvoiceNumber(const QString &typed, bool prefixed, const QString &prefix)
{
    QString number = typed.trimmed();
    if (number.isEmpty())
        return {};
    if (prefixed && !prefix.isEmpty() && number.at(0) != prefix.at(0))
        number = prefix.left(1) + number;
    return number.rightJustified(8, QLatin1Char(' '), true).toUpper();
}

// ---- the batch ---------------------------------------------------------------------

namespace {

// The saved lines keep where they came from (SOURCE).
ledgers::TDocBatchNames arNames()
{
    return {.prefix = rs("AR"), .documents = rs("ARBATCH"), .lines = rs("ARBTCHDT"), .distributed = rs("AMT"),
            .savedLines = rs("SVARBTCHDT"), .savedColumns = rs("ID, INVNO, [DESC], [DATE], AMT, BAL, [TYPE], ENTITY"),
            .savedLineColumns = rs("[DATE], AMOUNT, [DESC], ACCT, SOURCE, TAXCODE, ListOrder"), .documentsLabel = 1035,
            .linesLabel = 1036};
}

// An amount as typed into the invoice or a line: AR keeps the places typed.
void setTypedAmount(db::Field &f, const QString &t)
{
    ledgers::SetTypedMoney(f, t, false);
}

} // namespace

TInvoiceBatchRules::TInvoiceBatchRules(TdmSys &sys, QObject *parent) : TDocBatchRules(sys, arNames(), parent)
{
    setObjectName(rs("InvoiceBatchRules"));
}

TInvoiceBatchRules::~TInvoiceBatchRules()
{
    // Closed here, while the rules' own hooks still stand.
    closeQuietly();
}

bool TInvoiceBatchRules::taxPlaceholder() const
{
    return entityPlaceholder(sys_.Sys()[rs("FEDTXACCT")].asString());
}

QString TInvoiceBatchRules::taxAccountFor(const QString &entity) const
{
    return entityAccount(sys_.Sys()[rs("FEDTXACCT")].asString(), entity);
}

void TInvoiceBatchRules::checkTaxSettings()
{
    // AR's tax account need only exist: a header account is refused on the line.
    checkSystemAccount("FEDTXACCT", 256, false);
    checkRate("FEDTAX", 258);
}

void TInvoiceBatchRules::Open(const QString &batch)
{
    sys_.Sys().refresh();
    multiAcct_ = sys_.Sys()[rs("MULTIACCT")].asBoolean();
    checkTaxSettings();
    ledgers::TBatchHeaderOpen open;
    open.batch = batch;
    open.type = rs("AR");
    open.hasRows = [this] { return invoices_ && invoices_->isActive() && !invoices_->isEmpty(); };
    open.rowsLabel = 246;
    header_ = ledgers::OpenBatchHeader(sys_, open);
    batch_ = (*header_)[rs("BATCH")].asString();
    defaultTerms_ = Con().scalar(rs("SELECT TOP 1 [DESC] FROM TERMS WHERE [DEFAULT] = TRUE ORDER BY [DESC]")).toString();
    openDataSets();
    checkTaxTables();
}

void TInvoiceBatchRules::addDocumentFields(db::Query &documents)
{
    documents.addCalculatedField(rs("Cust_DSP"), db::FieldType::String, 50);
    documents.addCalculatedField(rs("Terms"), db::FieldType::String, 35);
    documents.addCalculatedField(rs("DateCheck"), db::FieldType::String, 40);
    documents.onCalcFields = [this](db::DataSet &ds) {
        const QString id = ds[rs("ID")].asString();
        const bool known = !id.trimmed().isEmpty();
        ds[rs("Cust_DSP")].setAsString(known ? ledgers::BatchCustomerName(Con(), id) : QString());
        ds[rs("Terms")].setAsString(
            known ? Con().scalar(rs("SELECT TERMS FROM CUST WHERE ID = :I"), {{rs("I"), id}}).toString() : QString());
        const QDate date = ds[rs("DATE")].asDate();
        ds[rs("DateCheck")].setAsString(periodCheck(date));
    };
}

void TInvoiceBatchRules::addLineFields(db::Query &lines)
{
    lines.addCalculatedField(rs("AcctDesc"), db::FieldType::String, 40);
    lines.onCalcFields = [this](db::DataSet &ds) {
        const QString acct = ds[rs("ACCT")].asString();
        ds[rs("AcctDesc")].setAsString(ledgers::AccountDescription(Con(), acct));
    };
}

// ---- invoices --------------------------------------------------------------------------

void TInvoiceBatchRules::attachDocumentFields(db::DataSet &ds)
{
    ds[rs("ID")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 6)); };
    ds[rs("ID")].onValidate = [this](db::Field &f) { validateCustomer(f); };
    ds[rs("ID")].onChange = [this](db::Field &f) {
        if (!multiAcct_ || f.asString().trimmed().isEmpty() || invoices_->state() == db::DataSetState::Browse)
            return;
        const QString entity = Con().scalar(rs("SELECT ENTITY FROM CUST WHERE ID = :I"), {{rs("I"), f.asString()}}).toString();
        if (!entity.trimmed().isEmpty() && entity != invoiceEntity())
            (*invoices_)[rs("ENTITY")].setAsString(entity);
    };
    ds[rs("INVNO")].onSetText = [this](db::Field &f, const QString &t) {
        f.setValue(ARInvoiceNumber(t, sys_.Sys()[rs("PREFXARINV")].asBoolean(), sys_.Sys()[rs("ARINVPREFX")].asString()));
    };
    ds[rs("DATE")].onValidate = [this](db::Field &f) { checkInPeriod(f); };
    ds[rs("DATE")].onChange = [this](db::Field &f) {
        if (invoices_->state() == db::DataSetState::Browse)
            return;
        computeDue();
        if (invoices_->state() == db::DataSetState::Edit && !settingDefaults_)
            carryDate(f.asDate());
    };
    ds[rs("ENTITY")].onValidate = [this](db::Field &f) { validateEntity(f); };
    ds[rs("AMT")].onSetText = setTypedAmount;
    ds[rs("AMT")].onValidate = [this](db::Field &f) {
        if (f.isNull())
            return;
        if (cents(f.asMoney()).isZero())
            throw EZarnException(6238, {kInvoiceLabel});
        if (!changingAmount_ && InvoiceHasLines())
            throw EZarnException(6235, {6, kInvoiceLabel});
    };
}

void TInvoiceBatchRules::invoiceNew(db::DataSet &ds)
{
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { settingDefaults_ = false; });
    ds[rs("BATCH")].setAsString(batch_);
    db::Field &date = ds[rs("DATE")];
    ledgers::SetUnchecked(date, [&] { date.setAsDate((*header_)[rs("DATE")].asDate()); });
    computeDue();
    TSysNumbers(sys_).SetNextReference(ds[rs("REFERENCE")]);
    ds[rs("TYPE")].setAsString(rs("IN"));
    if (!lastDescription_.isEmpty())
        ds[rs("DESC")].setAsString(lastDescription_);
    if (!multiAcct_) {
        db::Field &entity = ds[rs("ENTITY")];
        ledgers::SetUnchecked(entity, [&] {
            entity.setAsString(Con().scalar(rs("SELECT TOP 1 ENTITY FROM ENTITY ORDER BY ENTITY")).toString());
        });
    }
}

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

void TInvoiceBatchRules::validateCustomer(db::Field &f)
{
    const QString id = f.asString();
    if (id.trimmed().isEmpty())
        return;
    checkCustomer(id);
}

TInvoiceBatchRules::TMovedLine TInvoiceBatchRules::moveLine(const db::DataSet &row, const QString &entity)
{
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString old = row[rs("ACCT")].asString();
    const QString acct =
        typedAccount(BuildFullAccount(layout, entity, CostCentreOfAccount(layout, old), AccountOfAccount(layout, old)), entity);
    checkAccount(acct, entity, false);
    QString desc = row[rs("DESC")].asString();
    // The tax line names its account, which moved with it.
    if (AccountOfAccount(layout, acct) == AccountOfAccount(layout, sys_.Sys()[rs("FEDTXACCT")].asString()) &&
        desc.contains(QLatin1String(kTaxLineText)))
        desc = QLatin1String(kTaxLineText) + acct;
    return {acct, desc};
}

void TInvoiceBatchRules::invoiceBeforePost(db::DataSet &ds)
{
    refuseBlank(ds, {{"ID", 27}, {"INVNO", 8}, {"DATE", 4}, {"ENTITY", 90, multiAcct_}, {"AMT", 6}});
    // A customer invoice carries no discount: its balance is its amount.
    ds[rs("BAL")].setAsMoney(ds[rs("AMT")].asMoney());
    if (ds.state() == db::DataSetState::Insert)
        placeNewInvoice(ds, ledgers::NextListOrder(Con(), rs("ARBATCH"), rs("BATCH"), batch_));
}

void TInvoiceBatchRules::SetCustomer(const QString &id)
{
    editOrAdd(*invoices_, [this] { AddInvoice(); });
    (*invoices_)[rs("ID")].setText(id);
}

bool TInvoiceBatchRules::ChangeAmount(db::Money amount)
{
    // The amount alone changes; a refusal keeps the invoice in edit.
    return changeAmount(
        amount, [&] { (*invoices_)[rs("AMT")].setAsMoney(amount); },
        [this] { (*invoices_)[rs("AMT")].setAsMoney(editedAmount_); }, false);
}

bool TInvoiceBatchRules::Find(FindBy by, const QString &text, bool again)
{
    invoices_->checkBrowseMode();
    // In the order of FindBy.
    static const TFindColumn columns[] = {{"ID"}, {"Cust_DSP"}, {"INVNO"}, {"DATE", ledgers::FindKind::Date}, {"DESC"},
                                          {"AMT", ledgers::FindKind::Amount}};
    return findInvoice(again, matcher(columns[int(by)], text));
}

// ---- lines ---------------------------------------------------------------------------

QString TInvoiceBatchRules::typedAccount(const QString &typed, const QString &entity) const
{
    if (!multiAcct_)
        return typed;
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString taxAcct = sys_.Sys()[rs("FEDTXACCT")].asString();
    const QString natural = AccountOfAccount(layout, typed);
    if (natural != AccountOfAccount(layout, taxAcct))
        return BuildFullAccount(layout, entity, CostCentreOfAccount(layout, typed), natural);
    return taxPlaceholder() ? taxAccountFor(entity) : taxAcct;
}

void TInvoiceBatchRules::checkAccount(const QString &acct, const QString &entity, bool remember)
{
    const AccountLayout layout = AccountLayout::Of(sys_);
    if (AccountOfAccount(layout, acct).trimmed().isEmpty())
        return; // reported missing when the line is stored
    checkAccountPosts(acct);
    const QString natural = AccountOfAccount(layout, acct);
    if (natural == AccountOfAccount(layout, sys_.Sys()[rs("ARACCT")].asString()))
        throw EZarnException(6202, {kAccountLabel, 36});
    if (sys_.IsInventoryAccount(acct))
        throw EZarnException(rs("Account is an Item Inventory Account."));
    const QString taxAcct = sys_.Sys()[rs("FEDTXACCT")].asString();
    const QString own = EntityOfAccount(layout, acct).trimmed();
    if (!multiAcct_) {
        checkFirstEntity(own, remember);
        return;
    }
    // AR's one system account on a line is the tax account.
    if (natural != AccountOfAccount(layout, taxAcct) || taxPlaceholder()) {
        if (own != entity.trimmed())
            throw EZarnException(6203, {kAccountLabel, kInvoiceLabel});
    } else if (acct != taxAcct) {
        throw EZarnException(6245, {kAccountLabel, 256});
    }
}

void TInvoiceBatchRules::attachLineFields(db::DataSet &ds)
{
    ds[rs("ACCT")].onSetText = [this](db::Field &f, const QString &t) { f.setValue(typedAccount(t.trimmed(), invoiceEntity())); };
    ds[rs("ACCT")].onValidate = [this](db::Field &f) { checkAccount(f.asString(), invoiceEntity(), true); };
    ds[rs("TAXCODE")].onSetText = [](db::Field &f, const QString &t) { f.setValue(t.trimmed().toUpper()); };
    ds[rs("TAXCODE")].onValidate = [this](db::Field &f) { checkTaxCode(f); };
    ds[rs("AMOUNT")].onSetText = setTypedAmount;
}

bool TInvoiceBatchRules::mayAddLine() const
{
    return cents(linesTotal_) != cents((*invoices_)[rs("AMT")].asMoney());
}

void TInvoiceBatchRules::lineNew(db::DataSet &ds)
{
    TDocBatchRules::lineNew(ds);
    // A new line takes the invoice's description and what is not yet distributed.
    const db::DataSet &inv = *invoices_;
    ds[rs("DESC")].setAsString(inv[rs("DESC")].asString());
    ds[rs("AMOUNT")].setAsMoney(cents(inv[rs("AMT")].asMoney() - linesTotal_));
}

void TInvoiceBatchRules::lineBeforePost(db::DataSet &ds)
{
    refuseBlankLine(ds, false);
    if (absolute(cents(linesTotal_ + ds[rs("AMOUNT")].asMoney())) > absolute((*invoices_)[rs("AMT")].asMoney()))
        throw EZarnException(6240);
    placeNewLine(ds);
}

void TInvoiceBatchRules::ApplyTaxDefaults(TaxAnswer answer)
{
    linesPending_ = false;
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
    const QString taxAcct = taxAccountFor(invoiceEntity());
    const TTaxSplit split = SplitTax(amount, sys_.Sys()[rs("FEDTAX")].asFloat());
    if (!AddLine())
        return;
    (*lines_)[rs("ACCT")].setAsString(taxAcct);
    (*lines_)[rs("DESC")].setAsString((QLatin1String(kTaxLineText) + taxAcct).left(40));
    (*lines_)[rs("AMOUNT")].setAsMoney(split.tax);
    (*lines_)[rs("TAXCODE")].setAsString(sys_.DefaultGSTCode());
    PostLine();
    if (!AddLine())
        return;
    (*lines_)[rs("AMOUNT")].setAsMoney(split.net);
    (*lines_)[rs("DESC")].setAsString(inv[rs("DESC")].asString());
}

} // namespace zarn::ar
