#include "InvText.h"
#include "zarn/ap/InvBatchRules.h"
#include "zarn/ap/InvoiceHold.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/RecurringObj.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <utility>

namespace zarn::ap {

namespace {

using invtext::cents;
using invtext::moneyOf;
using invtext::rs;
const QString kHeaderTable = QStringLiteral("BATCHTTL");
constexpr int kBatchLabel = 215;
constexpr int kInvoiceLabel = 7;
constexpr int kAccountLabel = 82;
const char *const kDiscountText = "Prompt Payment Discount for Inv : ";
const char *const kTaxText = "GST for : ";
const char *const kWithholdingText = "To W/Holding Tax Account : ";

db::Money typedAmount(const QString &t)
{
    const auto m = db::typedMoney(t.trimmed());
    if (!m)
        throw EZarnException(6087);
    return cents(*m);
}

} // namespace

// ---- terms and amounts --------------------------------------------------------------

QString OrdinalSuffix(int n)
{
    switch (n) {
    case 1:
    case 21:
    case 31: return rs("st");
    case 2:
    case 22: return rs("nd");
    case 3:
    case 23: return rs("rd");
    default: return rs("th");
    }
}

QDate DueDateOnDayOfMonth(const QDate &date, int day, const QDate &currentDue, TDueDateWarnings &warnings)
{
    const QDate month = QDate(date.year(), date.month(), 1).addMonths(1);
    if (day > month.daysInMonth()) {
        if (warnings.first && warnings.ask) {
            const QString text = ZarnFormat(LoadZarnResString(9043),
                                            {day, OrdinalSuffix(day), LoadZarnResString(5191 + month.month())});
            if (warnings.ask(9043, text))
                warnings.first = false;
        }
        day = month.daysInMonth();
    }
    const QDate unmoved(month.year(), month.month(), std::max(day, 1));
    QDate due = unmoved;
    if (due.dayOfWeek() == Qt::Sunday)
        due = due.addDays(-2);
    else if (due.dayOfWeek() == Qt::Saturday)
        due = due.addDays(-1);
    if (due != unmoved && warnings.second && warnings.ask && currentDue.isValid() && currentDue != due) {
        const QString format = db::shortDateFormat();
        const QString text = ZarnFormat(LoadZarnResString(9044), {unmoved.toString(format), due.toString(format)});
        if (warnings.ask(9044, text))
            warnings.second = false;
    }
    return due;
}

QDate VendorDueDate(const QDate &date, const QVariant &defaultDay, bool useXDate, const QDate &currentDue,
                    TDueDateWarnings &warnings)
{
    if (!date.isValid())
        return currentDue;
    if (defaultDay.isNull() || !defaultDay.isValid())
        return AddWeekdays(20, date);
    if (!useXDate)
        return AddWeekdays(defaultDay.toInt(), date);
    return DueDateOnDayOfMonth(date, defaultDay.toInt(), currentDue, warnings);
}

QDate DefaultBatchDate(const QDate &start, const QDate &end, const QDate &today)
{
    if (end.isValid() && today >= end)
        return end;
    if (start.isValid() && today > start)
        return today;
    return start.isValid() ? start : today;
}

db::Money TaxOfInclusive(db::Money amount, double rate)
{
    return cents(amount.dividedBy(rate + 100.0).multipliedBy(rate));
}

TDiscountSplit SplitDiscount(db::Money discount, double rate)
{
    if (discount.isZero())
        return {};
    const db::Money tax = cents(discount.multipliedBy(rate).dividedBy(100.0 + rate));
    return {tax, cents(discount - tax)};
}

// ---- the batch ---------------------------------------------------------------------

TInvBatchRules::TInvBatchRules(TdmSys &sys, bool generalLedger, QObject *parent)
    : QObject(parent), sys_(sys), gl_(generalLedger)
{
    setObjectName(rs("InvBatchRules"));
}

TInvBatchRules::~TInvBatchRules()
{
    try {
        Close();
    } catch (...) {
        // closing only releases
    }
}

db::Connection &TInvBatchRules::Con() const
{
    return *sys_.MainCon();
}

void TInvBatchRules::SetUserName(const QString &name)
{
    userName_ = name;
    taxRight_ = !name.isEmpty() && CheckRights(name, invtext::kRightTaxTreatment, Con());
}

QString TInvBatchRules::natural(const QString &acct) const
{
    return AccountOfAccount(AccountLayout::Of(sys_), acct).trimmed();
}

QString TInvBatchRules::sysAccount(const char *field) const
{
    const QString acct = sys_.Sys()[QLatin1String(field)].asString();
    if (!multiAcct_ || !invoices_ || !invoices_->isActive())
        return acct;
    const AccountLayout layout = AccountLayout::Of(sys_);
    if (!EntityOfAccount(layout, acct).trimmed().toUpper().startsWith(QLatin1Char('E')))
        return acct;
    return BuildFullAccount(layout, invoiceEntity(), CostCentreOfAccount(layout, acct), AccountOfAccount(layout, acct));
}

void TInvBatchRules::checkSystemAccounts()
{
    const AccountLayout layout = AccountLayout::Of(sys_);
    const struct {
        const char *field;
        int label;
    } accounts[] = {{"FEDTXACCTI", 489}, {"WHOLDTAXGL", 257}, {"APACCT", 228}, {"APHoldAcct", 513}, {"APDiscountAcct", 536}};
    const auto row = [this](const QString &acct) {
        return Con().row(rs("SELECT ACCT, HEADER FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), acct.toUpper()}});
    };
    for (const auto &a : accounts) {
        const QString acct = sys_.Sys()[QLatin1String(a.field)].asString();
        if (AccountOfAccount(layout, acct).trimmed().isEmpty())
            throw EZarnException(6105, {a.label});
        if (multiAcct_ && EntityOfAccount(layout, acct).trimmed().toUpper().startsWith(QLatin1Char('E'))) {
            db::Query e(sys_.MainCon(), rs("SELECT ENTITY, [DESC] FROM ENTITY ORDER BY ENTITY"));
            e.open();
            for (; !e.eof(); e.next()) {
                const QVariantList r = row(BuildFullAccount(layout, e[rs("ENTITY")].asString(),
                                                            CostCentreOfAccount(layout, acct), AccountOfAccount(layout, acct)));
                if (r.isEmpty())
                    throw EZarnException(6108, {a.label}, {e[rs("DESC")].asString().trimmed()});
                if (r.value(1).toBool())
                    throw EZarnException(6109, {a.label}, {e[rs("DESC")].asString().trimmed()});
            }
            continue;
        }
        const QVariantList r = row(acct);
        if (r.isEmpty())
            throw EZarnException(6006, {a.label});
        if (r.value(1).toBool())
            throw EZarnException(6062, {a.label});
    }
    for (const auto &[field, label] : {std::pair{"FEDTAX", 258}, std::pair{"WHOLDTAXPC", 259}}) {
        const db::Field &rate = sys_.Sys()[QLatin1String(field)];
        if (rate.isNull())
            throw EZarnException(6105, {label});
        if (rate.asFloat() < 0 || rate.asFloat() > 100)
            throw EZarnException(6085, {label});
    }
}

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
    sys_.Sys().refresh();
    multiAcct_ = gl_ && sys_.Sys()[rs("MULTIACCT")].asBoolean();
    if (gl_)
        checkSystemAccounts();
    header_ = std::make_unique<db::Table>(sys_.MainCon(), kHeaderTable);
    header_->setIndexName(rs("PK_BATCH"));
    auto *headerRules = new ledgers::TBatchHeaderRules(*header_, sys_, rs("AP"), rs("AP"));
    header_->open();
    if (batch.trimmed().compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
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
                ledgers::SetUnchecked(period, [&] { period.clear(); });
            }
            header_->post();
        } catch (const std::exception &) {
            if (header_->state() != db::DataSetState::Browse)
                header_->cancel();
            throw EZarnException(6232, {kBatchLabel}, {}, std::current_exception());
        }
    } else if (!header_->findKey({ledgers::RightAligned(batch, 8, true)})) {
        throw EZarnException(6006, {kBatchLabel});
    }
    sys_.EditRecord(*header_);
    batch_ = (*header_)[rs("BATCH")].asString();
    (*header_)[rs("PERIOD")].onValidate = [this](db::Field &f) {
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
        QDate placed = date.asDate();
        if (date.isNull())
            placed = today >= start && today <= end ? today : DefaultBatchDate(start, end, today);
        else if (placed < start || placed > end)
            placed = DefaultBatchDate(start, end, today);
        if (placed != date.asDate())
            ledgers::SetUnchecked(date, [&] { date.setAsDate(placed); });
    };
    (*header_)[rs("TOTAL")].onSetText = [](db::Field &f, const QString &t) {
        if (t.trimmed().isEmpty())
            f.clear();
        else
            f.setAsMoney(typedAmount(t));
    };
    openDataSets();
    if (gl_) {
        if (Con().scalar(rs("SELECT COUNT(*) FROM GSTRATES")).toInt() == 0)
            throw EZarnException(6055, {260});
        if (Con().scalar(rs("SELECT COUNT(*) FROM ACCT")).toInt() == 0)
            throw EZarnException(6055, {261});
    }
}

void TInvBatchRules::loadVendors() const
{
    // Read once per pass over the batch: the vendor columns of every row
    // come from here, not from a statement per row.
    vendors_.clear();
    db::Query q(sys_.MainCon(), rs("SELECT ID, COMPANY, ACCT, CONTRACTOR, SERVICE, InActive, WageContractor, USEXDATE, "
                                   "DEFAULTDAY, PROMPTDISC, HourlyRate FROM VEND"));
    q.open();
    for (; !q.eof(); q.next()) {
        TVendor v;
        v.company = q[rs("COMPANY")].asString();
        v.acct = q[rs("ACCT")].asString();
        v.contractor = q[rs("CONTRACTOR")].asBoolean();
        v.service = q[rs("SERVICE")].asBoolean();
        v.inactive = q[rs("InActive")].asBoolean();
        v.wage = q[rs("WageContractor")].asBoolean();
        v.useXDate = q[rs("USEXDATE")].asBoolean();
        v.defaultDay = q[rs("DEFAULTDAY")].isNull() ? QVariant() : QVariant(q[rs("DEFAULTDAY")].asInteger());
        v.promptDisc = q[rs("PROMPTDISC")].asFloat();
        v.hasRate = !q[rs("HourlyRate")].isNull();
        v.hourlyRate = q[rs("HourlyRate")].asFloat();
        vendors_.insert(q[rs("ID")].asString(), v);
    }
    vendorsLoaded_ = true;
}

const TInvBatchRules::TVendor *TInvBatchRules::vendor(const QString &id) const
{
    if (id.trimmed().isEmpty())
        return nullptr;
    if (!vendorsLoaded_)
        loadVendors();
    auto it = vendors_.constFind(id);
    if (it == vendors_.constEnd()) {
        // A vendor added since: read again once.
        loadVendors();
        it = vendors_.constFind(id);
    }
    return it == vendors_.constEnd() ? nullptr : &*it;
}

void TInvBatchRules::RefreshHolds()
{
    held_.clear();
    db::Query q(sys_.MainCon(), rs("SELECT H.REFERENCE FROM APHOLD H INNER JOIN APBatch B ON B.REFERENCE = H.REFERENCE "
                                   "WHERE B.BATCH = :B"));
    q.setParam(rs("B"), batch_);
    q.open();
    for (; !q.eof(); q.next())
        held_.insert(q[rs("REFERENCE")].asString());
}

void TInvBatchRules::openDataSets()
{
    invoices_ = std::make_unique<db::Query>(sys_.MainCon(),
                                            rs("SELECT * FROM APBatch WHERE Batch = :Batch ORDER BY ListOrder"));
    invoices_->setRequestLive(true);
    invoices_->setParam(rs("Batch"), batch_);
    invoices_->addCalculatedField(rs("VENDDSP"), db::FieldType::String, 45);
    invoices_->addCalculatedField(rs("ONHOLD"), db::FieldType::Boolean);
    invoices_->addCalculatedField(rs("DATECHECK"), db::FieldType::String, 30);
    invoices_->onCalcFields = [this](db::DataSet &ds) {
        const TVendor *v = vendor(ds[rs("ID")].asString());
        ds[rs("VENDDSP")].setAsString(v ? v->company : QString());
        ds[rs("ONHOLD")].setAsBoolean(held_.contains(ds[rs("REFERENCE")].asString()));
        const QDate date = ds[rs("DATE")].asDate();
        ds[rs("DATECHECK")].setAsString(!gl_ || !date.isValid() || dateInBatchPeriod(date) ? QString()
                                                                                           : LoadZarnResString(6123));
    };
    // Rows re-read or changed make a new pass, which reads the period again.
    QObject::connect(invoices_.get(), &db::DataSet::dataChanged, invoices_.get(), [this] { periodSpan_.reset(); });
    attachInvoiceEvents();
    RefreshHolds();
    try {
        invoices_->open();
    } catch (const std::exception &) {
        throw EZarnException(6115, {1020}, {}, std::current_exception());
    }
    if (gl_) {
        lines_ = std::make_unique<db::Query>(
            sys_.MainCon(), rs("SELECT * FROM APBtchDT WHERE Reference = :REFERENCE AND Batch <> 'D' ORDER BY ListOrder"));
        lines_->setRequestLive(true);
        lines_->setMasterSource(invoices_.get(), rs("REFERENCE"));
        lines_->addCalculatedField(rs("ACCTDSP"), db::FieldType::String, 45);
        lines_->addCalculatedField(rs("USESTOCK"), db::FieldType::Boolean);
        lines_->onCalcFields = [this](db::DataSet &ds) {
            const QString acct = ds[rs("ACCT")].asString();
            ds[rs("ACCTDSP")].setAsString(ledgers::AccountDescription(Con(), acct));
            ds[rs("USESTOCK")].setAsBoolean(!ds[rs("STOCKPO")].asString().trimmed().isEmpty());
        };
        attachLineEvents();
        try {
            lines_->open();
        } catch (const std::exception &) {
            throw EZarnException(6115, {1015}, {}, std::current_exception());
        }
    }
    sumInvoices();
    sumLines();
}

void TInvBatchRules::Close()
{
    ledgers::CloseEntrySets({lines_.get(), invoices_.get()}, header_.get());
}

void TInvBatchRules::commit(db::Transaction &tx)
{
    if (beforeCommit)
        beforeCommit();
    tx.commit();
}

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

void TInvBatchRules::sumInvoices()
{
    invoicesTotal_ = cents(moneyOf(Con().scalar(rs("SELECT SUM(AMT) FROM APBatch WHERE BATCH = :B"), {{rs("B"), batch_}})));
    if (invoices_ && invoices_->state() == db::DataSetState::Edit)
        invoicesTotal_ -= editedAmount_;
    emit totalsChanged();
}

void TInvBatchRules::LinesRewritten()
{
    if (lines_)
        lines_->refresh();
    sumLines();
}

void TInvBatchRules::sumLines()
{
    linesTotal_ = {};
    firstEntity_.clear();
    if (gl_ && invoices_ && invoices_->isActive() && !invoices_->isEmpty() &&
        invoices_->state() != db::DataSetState::Insert) {
        const QString ref = (*invoices_)[rs("REFERENCE")].asString();
        const qint64 own = lines_ && lines_->state() == db::DataSetState::Edit ? lines_->recordNumber() : 0;
        linesTotal_ = moneyOf(Con().scalar(
            QStringLiteral("SELECT SUM(AMOUNT) FROM APBtchDT WHERE REFERENCE = :R AND BATCH <> 'D' AND %1 <> :N")
                .arg(QLatin1String(db::RecNoColumn)),
            {{rs("R"), ref}, {rs("N"), own}}));
        if (!multiAcct_) {
            const QString first = Con().scalar(rs("SELECT TOP 1 ACCT FROM APBtchDT WHERE REFERENCE = :R AND BATCH <> 'D' "
                                                  "ORDER BY ListOrder"),
                                               {{rs("R"), ref}})
                                      .toString();
            if (!first.trimmed().isEmpty())
                firstEntity_ = EntityOfAccount(AccountLayout::Of(sys_), first).trimmed();
        }
    }
    emit totalsChanged();
}

db::Money TInvBatchRules::Available() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty())
        return {};
    return cents((*invoices_)[rs("BAL")].asMoney());
}

db::Money TInvBatchRules::Remaining() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty())
        return {};
    return cents((*invoices_)[rs("BAL")].asMoney() - linesTotal_);
}

bool TInvBatchRules::InvoiceHasLines() const
{
    if (!gl_ || !invoices_ || !invoices_->isActive() || invoices_->isEmpty() ||
        invoices_->state() == db::DataSetState::Insert)
        return false;
    return Con()
               .scalar(rs("SELECT COUNT(*) FROM APBtchDT WHERE REFERENCE = :R AND BATCH <> 'D'"),
                       {{rs("R"), (*invoices_)[rs("REFERENCE")].asString()}})
               .toInt() > 0;
}

bool TInvBatchRules::FullyDistributed() const
{
    if (!gl_ || !invoices_ || !invoices_->isActive() || invoices_->isEmpty() ||
        invoices_->state() == db::DataSetState::Insert)
        return true;
    if (lines_->state() != db::DataSetState::Browse)
        return false;
    return Remaining().isZero();
}

bool TInvBatchRules::LinesPending() const
{
    return gl_ && invoices_ && invoices_->isActive() && !invoices_->isEmpty() &&
           invoices_->state() == db::DataSetState::Browse && (noLinesNoted_ || !InvoiceHasLines());
}

bool TInvBatchRules::CurrentHeld() const
{
    return invoices_ && invoices_->isActive() && !invoices_->isEmpty() &&
           invoices_->state() != db::DataSetState::Insert && held_.contains((*invoices_)[rs("REFERENCE")].asString());
}

QString TInvBatchRules::invoiceEntity() const
{
    return (*invoices_)[rs("ENTITY")].asString();
}

bool TInvBatchRules::VendorService() const
{
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    return v && v->service;
}

bool TInvBatchRules::VendorContractor() const
{
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    return v && v->contractor;
}

bool TInvBatchRules::FromBooking() const
{
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    return v && v->contractor && v->wage && v->hasRate && sys_.Sys()[rs("WageLayerFromSD")].asBoolean();
}

// ---- invoices --------------------------------------------------------------------------

void TInvBatchRules::attachInvoiceEvents()
{
    db::Query &p = *invoices_;
    p.onNewRecord = [this](db::DataSet &ds) { invoiceNew(ds); };
    p.beforeEdit = [this](db::DataSet &ds) {
        editedAmount_ = ds[rs("AMT")].asMoney();
        lastAmount_ = editedAmount_;
        editingInvoice_ = true;
        invoicesTotal_ -= editedAmount_;
        emit totalsChanged();
    };
    p.beforePost = [this](db::DataSet &ds) { invoiceBeforePost(ds); };
    p.afterPost = [this](db::DataSet &ds) { invoiceAfterPost(ds); };
    p.afterCancel = [this](db::DataSet &) {
        if (editingInvoice_)
            invoicesTotal_ += editedAmount_;
        editingInvoice_ = false;
        insertPending_ = false;
        emit totalsChanged();
    };
    p.beforeScroll = [this](db::DataSet &) {
        if (!killing_ && !deleting_ && !loading_)
            CheckCanLeaveInvoice();
    };
    p.afterScroll = [this](db::DataSet &) {
        noLinesNoted_ = false;
        sumLines();
    };
    p.afterOpen = [this](db::DataSet &ds) {
        periodSpan_.reset(); // a new pass reads the period's dates again
        ds[rs("ID")].onSetText = [](db::Field &f, const QString &t) { f.setValue(ledgers::RightAligned(t, 6, true)); };
        ds[rs("ID")].onValidate = [this](db::Field &f) { validateVendor(f); };
        ds[rs("ID")].onChange = [this](db::Field &f) {
            if (!f.asString().trimmed().isEmpty() && invoices_->state() != db::DataSetState::Browse)
                computeDue();
        };
        ds[rs("DATE")].onValidate = [this](db::Field &f) {
            if (gl_ && !f.isNull() && !IsDateInPeriod(sys_.Periods(), (*header_)[rs("PERIOD")].asString(), f.asDate()))
                throw EZarnException(6123);
        };
        ds[rs("DATE")].onChange = [this](db::Field &f) {
            if (!gl_ || invoices_->state() == db::DataSetState::Browse || settingDefaults_)
                return;
            if (invoices_->state() == db::DataSetState::Edit)
                carryDate(f.asDate());
            if (!(*invoices_)[rs("ID")].asString().trimmed().isEmpty())
                computeDue();
        };
        ds[rs("DUEDATE")].onValidate = [this](db::Field &f) {
            const QDate date = (*invoices_)[rs("DATE")].asDate();
            if (!f.isNull() && date.isValid() && f.asDate() < date)
                throw EZarnException(6242, {240, 4});
        };
        ds[rs("INVNO")].onChange = [this](db::Field &f) {
            const QString number = f.asString();
            const QString id = (*invoices_)[rs("ID")].asString();
            if (loading_ || settingDefaults_ || number.trimmed().isEmpty())
                return;
            const db::Params params{{rs("I"), id}, {rs("N"), number}, {rs("R"), (*invoices_)[rs("REFERENCE")].asString()}};
            const bool posted =
                Con().scalar(rs("SELECT COUNT(*) FROM AP WHERE ID = :I AND INVNO = :N AND REFERENCE <> :R"), params).toInt() > 0;
            const bool open =
                Con().scalar(rs("SELECT COUNT(*) FROM APBatch WHERE ID = :I AND INVNO = :N AND REFERENCE <> :R"), params).toInt() > 0;
            if (posted || open)
                ui::showMessage(ui::MessageKind::Warning, 6241, LoadZarnResString(6241));
        };
        ds[rs("ENTITY")].onValidate = [this](db::Field &f) { validateEntity(f); };
        ds[rs("AMT")].onSetText = [](db::Field &f, const QString &t) {
            if (t.trimmed().isEmpty())
                f.clear();
            else
                f.setAsMoney(typedAmount(t));
        };
        ds[rs("AMT")].onValidate = [this](db::Field &f) {
            if (f.isNull() || settingDefaults_)
                return;
            if (!changingAmount_ && InvoiceHasLines())
                throw EZarnException(6235, {6, kInvoiceLabel});
            if (cents(f.asMoney()).isZero() && !FromBooking())
                throw EZarnException(6238, {kInvoiceLabel});
        };
        ds[rs("AMT")].onChange = [this](db::Field &f) { amountChanged(f); };
        ds[rs("DISCOUNT")].onGetText = [this](const db::Field &f) {
            const QString format = sys_.GetPriceDisplayFormat();
            if (!percentView_)
                return db::formatValue(db::FieldType::Money, f.value(), format);
            const db::Money amt = f.dataSet()[rs("AMT")].asMoney();
            const db::Money pc = amt.isZero() || f.asMoney().isZero()
                                     ? db::Money()
                                     : db::Money::fromDouble(f.asMoney().toDouble() / amt.toDouble() * 100.0).rounded(2);
            return db::formatValue(db::FieldType::Money, QVariant::fromValue(pc), format);
        };
        ds[rs("DISCOUNT")].onSetText = [this](db::Field &f, const QString &t) {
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
            if (changingAmount_ || settingDefaults_)
                return;
            if (InvoiceHasLines())
                throw EZarnException(6235, {116, kInvoiceLabel});
            const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
            if (amt < db::Money())
                throw EZarnException(6243);
            if (f.asMoney() < db::Money())
                throw EZarnException(6198);
            if (!f.asMoney().isZero() && f.asMoney() >= amt)
                throw EZarnException(6244, {116, 6});
        };
    };
}

void TInvBatchRules::invoiceNew(db::DataSet &ds)
{
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { settingDefaults_ = false; });
    ds[rs("BATCH")].setAsString(batch_);
    ds[rs("DATE")].setAsDate((*header_)[rs("DATE")].asDate());
    TSysNumbers(sys_).SetNextReference(ds[rs("REFERENCE")]);
    ds[rs("TYPE")].setAsString(rs("IN"));
    ds[rs("HasPO")].setAsBoolean(false);
    if (!lastDescription_.isEmpty())
        ds[rs("DESC")].setAsString(lastDescription_);
    if (lastDate_.isValid())
        ds[rs("DATE")].setAsDate(lastDate_);
    if (lastDueDate_.isValid())
        ds[rs("DUEDATE")].setAsDate(lastDueDate_);
    if (multiAcct_)
        ds[rs("ENTITY")].setAsString(sys_.GetDefaultEntity());
    lastAmount_ = {};
    editedAmount_ = {};
}

void TInvBatchRules::computeDue()
{
    db::DataSet &inv = *invoices_;
    const TVendor *v = vendor(inv[rs("ID")].asString());
    if (!v)
        return;
    const QDate current = inv[rs("DUEDATE")].asDate();
    const QDate due = VendorDueDate(inv[rs("DATE")].asDate(), v->defaultDay, v->useXDate, current, warnings_);
    if (due.isValid() && due != current) {
        db::Field &f = inv[rs("DUEDATE")];
        ledgers::SetUnchecked(f, [&] { f.setAsDate(due); });
    }
}

void TInvBatchRules::amountChanged(db::Field &f)
{
    const db::Money former = lastAmount_;
    lastAmount_ = f.asMoney();
    if (settingDefaults_ || f.isNull() || f.asMoney() <= db::Money())
        return;
    db::Field &discount = (*invoices_)[rs("DISCOUNT")];
    db::Money d = discount.asMoney();
    if (percentView_)
        d = former.isZero() || d.isZero() ? db::Money() : cents(d.multipliedBy(f.asMoney().toDouble() / former.toDouble()));
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    if (v && v->promptDisc != 0)
        d = cents(f.asMoney().multipliedBy(v->promptDisc / 100.0));
    if (d != discount.asMoney() || discount.isNull())
        ledgers::SetUnchecked(discount, [&] { discount.setAsMoney(d); });
}

void TInvBatchRules::carryDate(const QDate &date)
{
    // Every line keeps its invoice's date: all of them or none.
    try {
        db::Transaction tx(Con());
        Con().execute(rs("UPDATE APBtchDT SET [DATE] = :D WHERE REFERENCE = :R"),
                      {{rs("D"), date}, {rs("R"), (*invoices_)[rs("REFERENCE")].asString()}});
        commit(tx);
    } catch (const std::exception &) {
        throw EZarnException(6236, {4}, {}, std::current_exception());
    }
}

void TInvBatchRules::validateVendor(db::Field &f)
{
    const QString id = f.asString();
    if (id.trimmed().isEmpty())
        return;
    loadVendors(); // a vendor changed elsewhere counts as it is now
    const TVendor *v = vendor(id);
    if (!v)
        throw EZarnException(6006, {29});
    if (v->inactive)
        throw EZarnException(6564);
    if (gl_ && InvoiceHasLines())
        throw EZarnException(6235, {29, kInvoiceLabel});
}

void TInvBatchRules::validateEntity(db::Field &f)
{
    const QString entity = f.asString();
    if (entity.trimmed().isEmpty() || settingDefaults_)
        return;
    const AccountLayout layout = AccountLayout::Of(sys_);
    ledgers::CheckInvoiceEntity(Con(), layout, entity);
    if (!gl_ || invoices_->state() != db::DataSetState::Edit)
        return;
    // The lines move with the invoice, all of them or none.
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    try {
        db::Transaction tx(Con());
        // Each rebuilt account is held to every rule a typed one meets, as
        // the lines are generated (the discount line keeps its account).
        generating_ = true;
        const auto done = qScopeGuard([this] { generating_ = false; });
        db::Query q(sys_.MainCon(),
                    QStringLiteral("SELECT %1 RN, ACCT, [DESC], STOCKPO, IPDetExtraID FROM APBtchDT WHERE REFERENCE = :R")
                        .arg(QLatin1String(db::RecNoColumn)));
        q.setParam(rs("R"), ref);
        q.open();
        const QString taxNatural = AccountOfAccount(layout, sys_.Sys()[rs("FEDTXACCTI")].asString());
        const QString holdNatural = AccountOfAccount(layout, sys_.Sys()[rs("WHOLDTAXGL")].asString());
        const QString invNo = (*invoices_)[rs("INVNO")].asString().trimmed();
        for (; !q.eof(); q.next()) {
            const QString old = q[rs("ACCT")].asString();
            const QString acct =
                BuildFullAccount(layout, entity, CostCentreOfAccount(layout, old), AccountOfAccount(layout, old));
            checkAccount(acct, {q[rs("STOCKPO")].asString(), q[rs("IPDetExtraID")].asLargeInt(), entity}, false);
            QString desc = q[rs("DESC")].asString();
            if (AccountOfAccount(layout, acct) == taxNatural && desc.contains(QLatin1String(kTaxText)))
                desc = QLatin1String(kTaxText) + EntityOfAccount(layout, acct) + rs(" for Inv : ") + invNo;
            else if (AccountOfAccount(layout, acct) == holdNatural && desc.contains(rs("To W/Holding Tax Account ")))
                desc = QLatin1String(kWithholdingText) + acct;
            Con().execute(QStringLiteral("UPDATE APBtchDT SET ACCT = :A, [DESC] = :D WHERE %1 = :N")
                              .arg(QLatin1String(db::RecNoColumn)),
                          {{rs("A"), acct}, {rs("D"), desc.left(40)}, {rs("N"), q[rs("RN")].asLargeInt()}});
        }
        commit(tx);
    } catch (const std::exception &) {
        throw EZarnException(6236, {90}, {}, std::current_exception());
    }
}

void TInvBatchRules::invoiceBeforePost(db::DataSet &ds)
{
    const bool booking = FromBooking();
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
    ledgers::SetUnchecked(ds[rs("AMT")], [&] { ds[rs("AMT")].setAsMoney(amt); });
    ds[rs("BAL")].setAsMoney(cents(amt - ds[rs("DISCOUNT")].asMoney()));
    if (ds[rs("FullInv")].isNull() && !gl_)
        ds[rs("FullInv")].setAsMoney(amt);
    if (ds.state() == db::DataSetState::Insert) {
        const int next = MaxListOrder() + 1;
        if (insertPending_ && insertPosition_ > 0 && insertPosition_ < next) {
            Con().execute(rs("UPDATE APBatch SET ListOrder = ListOrder + 1 WHERE Batch = :B AND ListOrder >= :P"),
                          {{rs("B"), batch_}, {rs("P"), insertPosition_}});
            ds[rs("ListOrder")].setAsInteger(insertPosition_);
        } else {
            ds[rs("ListOrder")].setAsInteger(std::max(next, 1));
        }
        lastDescription_ = ds[rs("DESC")].asString();
        lastDate_ = ds[rs("DATE")].asDate();
        lastDueDate_ = ds[rs("DUEDATE")].asDate();
    }
}

void TInvBatchRules::invoiceAfterPost(db::DataSet &ds)
{
    invoicesTotal_ += ds[rs("AMT")].asMoney();
    editingInvoice_ = false;
    insertPending_ = false;
    Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
    ledgers::SetUnchecked((*header_)[rs("PRNJRNL")], [this] { (*header_)[rs("PRNJRNL")].setAsBoolean(false); });
    emit totalsChanged();
}

void TInvBatchRules::AddInvoice(bool atCurrent)
{
    if (lines_)
        lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    if (!loading_)
        CheckCanLeaveInvoice();
    insertPending_ = false;
    insertPosition_ = 0;
    if (atCurrent && !invoices_->isEmpty()) {
        insertPending_ = true;
        insertPosition_ = (*invoices_)[rs("ListOrder")].asInteger();
    }
    deleting_ = true; // the check above was the leaving's
    const auto done = qScopeGuard([this] { deleting_ = false; });
    invoices_->append();
    sumLines();
}

void TInvBatchRules::PostInvoice()
{
    if (invoices_->state() == db::DataSetState::Browse)
        return;
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    const bool inserted = insertPending_;
    {
        db::Transaction tx(Con());
        invoices_->post();
        commit(tx);
    }
    if (inserted)
        refreshInvoices(ref);
    sumLines();
    noLinesNoted_ = gl_ && !InvoiceHasLines();
}

void TInvBatchRules::CancelInvoice()
{
    if (invoices_->state() != db::DataSetState::Browse) {
        deleting_ = true;
        const auto done = qScopeGuard([this] { deleting_ = false; });
        invoices_->cancel();
    }
    sumLines();
}

bool TInvBatchRules::DeleteInvoice(bool ask)
{
    if (invoices_->state() == db::DataSetState::Insert) {
        CancelInvoice();
        return true;
    }
    if (invoices_->isEmpty())
        return false;
    if (ask && !killing_ && !ui::confirm(5002, LoadZarnResString(5002, {gl_ ? 262 : kInvoiceLabel})))
        return false;
    if (lines_ && lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
    if (invoices_->state() == db::DataSetState::Edit)
        invoices_->cancel();
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    const int order = (*invoices_)[rs("ListOrder")].asInteger();
    const db::Money amount = (*invoices_)[rs("AMT")].asMoney();
    {
        db::Transaction tx(Con());
        const db::Params r{{rs("R"), ref}};
        Con().execute(rs("DELETE FROM APBtchDT WHERE REFERENCE = :R"), r);
        Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), r);
        Con().execute(rs("DELETE FROM APHOLD WHERE REFERENCE = :R"), r);
        invoices_->deleteRecord();
        // The list stays numbered from 1 without gaps.
        Con().execute(rs("UPDATE APBatch SET ListOrder = ListOrder - 1 WHERE Batch = :B AND ListOrder > :L"),
                      {{rs("B"), batch_}, {rs("L"), order}});
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    held_.remove(ref);
    invoicesTotal_ -= amount;
    noLinesNoted_ = false;
    refreshInvoices(QString());
    return true;
}

void TInvBatchRules::CheckCanLeaveInvoice() const
{
    if (!gl_ || !invoices_ || !invoices_->isActive() || invoices_->isEmpty() ||
        invoices_->state() == db::DataSetState::Insert)
        return;
    if (!InvoiceHasLines())
        throw EZarnException(5185);
    if (lines_->state() == db::DataSetState::Browse && !Remaining().isZero())
        throw EZarnException(6266, {kInvoiceLabel});
}

void TInvBatchRules::refreshInvoices(const QString &reference)
{
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    invoices_->refresh();
    if (!reference.isEmpty())
        invoices_->locate(rs("REFERENCE"), {reference});
    sumLines();
    emit totalsChanged();
}

bool TInvBatchRules::ChangeAmount(db::Money amount)
{
    if (cents(amount).isZero())
        throw EZarnException(6238, {kInvoiceLabel});
    if (lines_)
        lines_->checkBrowseMode();
    changingAmount_ = true;
    const auto done = qScopeGuard([this] { changingAmount_ = false; });
    if (invoices_->state() == db::DataSetState::Browse)
        invoices_->edit();
    db::DataSet &inv = *invoices_;
    const db::Money oldAmt = inv[rs("AMT")].asMoney(), oldFull = inv[rs("FullInv")].asMoney(),
                    oldDiscount = inv[rs("DISCOUNT")].asMoney();
    try {
        inv[rs("AMT")].setAsMoney(cents(amount));
        inv[rs("FullInv")].setAsMoney(cents(amount));
        if (amount < db::Money())
            inv[rs("DISCOUNT")].setAsMoney({});
        PostInvoice();
    } catch (const std::exception &) {
        if (invoices_->state() != db::DataSetState::Browse) {
            settingDefaults_ = true;
            const auto back = qScopeGuard([this] { settingDefaults_ = false; });
            inv[rs("AMT")].setAsMoney(oldAmt);
            inv[rs("FullInv")].setAsMoney(oldFull);
            inv[rs("DISCOUNT")].setAsMoney(oldDiscount);
        }
        throw;
    }
    noLinesNoted_ = false;
    if (lines_) {
        lines_->refresh();
        lines_->first();
        if (!lines_->isEmpty())
            lines_->edit();
    }
    sumLines();
    return true;
}

void TInvBatchRules::Reorder(Move m)
{
    invoices_->checkBrowseMode();
    if (invoices_->isEmpty())
        return;
    CheckCanLeaveInvoice();
    const int l = (*invoices_)[rs("ListOrder")].asInteger();
    const QString r = (*invoices_)[rs("REFERENCE")].asString();
    const int highest = MaxListOrder();
    if (((m == Move::First || m == Move::Prior) && l <= 1) || ((m == Move::Next || m == Move::Last) && (highest < 0 || l >= highest)))
        return;
    {
        db::Transaction tx(Con());
        // Positions here never have gaps: the neighbour is the next number.
        ledgers::MoveInList(Con(), rs("APBatch"), rs("Batch"), batch_, rs("Reference"), r, l, m, ledgers::ListNeighbour::Adjacent);
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    refreshInvoices(r);
}

bool TInvBatchRules::Find(FindBy by, const QString &text, bool again)
{
    invoices_->checkBrowseMode();
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return true;
    QDate date;
    db::Money amount;
    if (by == FindBy::Date || by == FindBy::DueDate) {
        const auto d = db::readShortDate(typed);
        if (!d)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        date = *d;
    } else if (by == FindBy::Amount) {
        amount = typedAmount(typed);
    }
    const QString upper = typed.toUpper();
    const auto matches = [&](db::DataSet &ds) {
        const auto contains = [&](const char *field) { return ds[QLatin1String(field)].asString().toUpper().contains(upper); };
        switch (by) {
        case FindBy::Vendor: return contains("ID");
        case FindBy::VendorName: return contains("VENDDSP");
        case FindBy::InvoiceNo: return contains("INVNO");
        case FindBy::Description: return contains("DESC");
        case FindBy::Date: return ds[rs("DATE")].asDate() == date;
        case FindBy::DueDate: return ds[rs("DUEDATE")].asDate() == date;
        case FindBy::Amount: return cents(ds[rs("AMT")].asMoney()) == amount;
        }
        return false;
    };
    CheckCanLeaveInvoice();
    deleting_ = true; // passing over invoices is no leaving of the current one
    const auto done = qScopeGuard([this] { deleting_ = false; });
    db::Query &inv = *invoices_;
    const db::Bookmark start = inv.bookmark();
    if (again)
        inv.next();
    else
        inv.first();
    if (!(again && inv.eof()))
        for (; !inv.eof(); inv.next())
            if (matches(inv)) {
                sumLines();
                return true;
            }
    inv.gotoBookmark(start);
    sumLines();
    return false;
}

void TInvBatchRules::KillBatch()
{
    killing_ = true;
    const auto done = qScopeGuard([this] { killing_ = false; });
    if (lines_ && lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
    if (invoices_->state() != db::DataSetState::Browse)
        invoices_->cancel();
    {
        db::Transaction tx(Con());
        const db::Params b{{rs("B"), batch_}};
        const QString refs = rs("(SELECT REFERENCE FROM APBatch WHERE BATCH = :B)");
        Con().execute(rs("DELETE FROM APBtchDT WHERE REFERENCE IN ") + refs, b);
        Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE IN ") + refs, b);
        Con().execute(rs("DELETE FROM APHOLD WHERE REFERENCE IN ") + refs, b);
        Con().execute(rs("DELETE FROM APBatch WHERE BATCH = :B"), b);
        if (Con().execute(rs("DELETE FROM BATCHTTL WHERE BATCH = :B"), b) == 0)
            throw EZarnException(6006, {kBatchLabel});
        commit(tx);
    }
    if (lines_)
        lines_->close();
    invoices_->close();
    // The row is gone: letting it go only frees its lock.
    header_->cancel();
    header_->close();
    invoicesTotal_ = {};
    held_.clear();
}

bool TInvBatchRules::ConfirmTotals() const
{
    const db::Field &total = (*header_)[rs("TOTAL")];
    if (total.isNull())
        return ui::confirm(5186, LoadZarnResString(5186));
    if (cents(total.asMoney()) != cents(invoicesTotal_))
        return ui::confirm(5187, LoadZarnResString(5187, {kInvoiceLabel}));
    return true;
}

// ---- holds -----------------------------------------------------------------------------

QString TInvBatchRules::heldByName() const
{
    return Con().scalar(rs("SELECT DISPLAYNM FROM NAMES WHERE USERNAME = :U"), {{rs("U"), userName_}}).toString();
}

void TInvBatchRules::HoldInvoice(const std::function<void(db::DataSet &)> &edit)
{
    invoices_->checkBrowseMode();
    if (invoices_->isEmpty() || invoices_->state() != db::DataSetState::Browse)
        return;
    const db::DataSet &inv = *invoices_;
    const QString ref = inv[rs("REFERENCE")].asString();
    db::Table holds(sys_.MainCon(), rs("APHOLD"));
    holds.setIndexName(rs("FK_REFERENCE"));
    holds.open();
    holds.append();
    holds[rs("REFERENCE")].setAsString(ref);
    holds[rs("HELDON")].setAsDate(QDate::currentDate());
    holds[rs("HELDBY")].setAsString(heldByName());
    holds[rs("VENDOR")].setAsString(inv[rs("ID")].asString());
    holds[rs("INVNO")].setAsString(inv[rs("INVNO")].asString());
    holds[rs("BAL")].setAsMoney(inv[rs("BAL")].asMoney());
    holds[rs("BATCH")].setAsString(batch_);
    if (edit)
        edit(holds);
    {
        db::Transaction tx(Con());
        // Checked again inside the unit: another session may have held it.
        if (Con().scalar(rs("SELECT COUNT(*) FROM APHOLD WHERE REFERENCE = :R"), {{rs("R"), ref}}).toInt() == 0)
            holds.post();
        else
            holds.cancel();
        commit(tx);
    }
    RefreshHolds();
    refreshInvoices(ref);
}

void TInvBatchRules::HoldInvoice(const QString &reason)
{
    HoldInvoice([&reason](db::DataSet &h) { h[rs("REASON")].setAsString(reason); });
}

void TInvBatchRules::EditHold(const std::function<void(db::DataSet &)> &edit)
{
    if (invoices_->isEmpty())
        return;
    db::Table holds(sys_.MainCon(), rs("APHOLD"));
    holds.setIndexName(rs("FK_REFERENCE"));
    holds.open();
    if (!holds.findKey({(*invoices_)[rs("REFERENCE")].asString()}))
        return;
    sys_.EditRecord(holds);
    edit(holds);
    db::Transaction tx(Con());
    holds.post();
    commit(tx);
}

bool TInvBatchRules::ReleaseHold(const std::function<bool(db::DataSet &)> &release)
{
    if (invoices_->isEmpty())
        return false;
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    bool released = false;
    if (release) {
        db::Table holds(sys_.MainCon(), rs("APHOLD"));
        holds.setIndexName(rs("FK_REFERENCE"));
        holds.open();
        if (holds.findKey({ref}))
            released = release(holds);
    } else {
        db::Transaction tx(Con());
        released = MoveHoldToHistory(Con(), ref);
        commit(tx);
    }
    RefreshHolds();
    refreshInvoices(ref);
    return released;
}

// ---- lines ---------------------------------------------------------------------------

QString TInvBatchRules::typedAccount(const QString &typed) const
{
    if (!multiAcct_)
        return typed;
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString nat = AccountOfAccount(layout, typed).trimmed();
    for (const char *field : {"FEDTXACCTI", "WHOLDTAXGL", "APHoldAcct"})
        if (!nat.isEmpty() && nat == natural(sys_.Sys()[QLatin1String(field)].asString()))
            return sysAccount(field);
    return BuildFullAccount(layout, invoiceEntity(), CostCentreOfAccount(layout, typed), AccountOfAccount(layout, typed));
}

bool TInvBatchRules::lineLinked() const
{
    if (!lines_ || lines_->state() == db::DataSetState::Insert)
        return false;
    const qint64 id = (*lines_)[rs("DetailID")].asLargeInt();
    return Con().scalar(rs("SELECT COUNT(*) FROM APBtchDtOE WHERE APDetailID = :I"), {{rs("I"), id}}).toInt() +
               Con().scalar(rs("SELECT COUNT(*) FROM APBtchDtOEDet WHERE APBatchDetID = :I"), {{rs("I"), id}}).toInt() >
           0;
}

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
    const QVariantList row = Con().row(rs("SELECT ACCT, HEADER FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), acct.toUpper()}});
    if (row.isEmpty())
        throw EZarnException(6006, {kAccountLabel});
    if (row.value(1).toBool())
        throw EZarnException(6062, {kAccountLabel});
    const auto sysNatural = [this](const char *field) { return natural(sys_.Sys()[QLatin1String(field)].asString()); };
    if (nat == sysNatural("APACCT"))
        throw EZarnException(6202, {kAccountLabel, 35});
    if (nat == sysNatural("APDiscountAcct") && !generating_ && !loading_)
        throw EZarnException(6202, {kAccountLabel, 536});
    if (nat == sysNatural("APHoldAcct") && (line.stockPO.trimmed().isEmpty() || line.extraChargeId != 0))
        throw EZarnException(6202, {kAccountLabel, 513});
    if ((VendorContractor() || !(*invoices_)[rs("HasPO")].asBoolean()) && sys_.IsInventoryAccount(acct))
        throw EZarnException(rs("Account is an Item Inventory Account."));
    const QString own = EntityOfAccount(layout, acct).trimmed();
    if (multiAcct_) {
        const struct {
            const char *field;
            int label;
        } system[] = {{"FEDTXACCTI", 489}, {"WHOLDTAXGL", 257}, {"APHoldAcct", 513}};
        for (const auto &s : system) {
            if (nat != sysNatural(s.field))
                continue;
            const QString sysAcct = sys_.Sys()[QLatin1String(s.field)].asString();
            if (EntityOfAccount(layout, sysAcct).trimmed().toUpper().startsWith(QLatin1Char('E'))) {
                if (own != line.entity.trimmed())
                    throw EZarnException(6203, {kAccountLabel, kInvoiceLabel});
            } else if (acct != sysAcct) {
                throw EZarnException(6245, {kAccountLabel, s.label});
            }
            return;
        }
        if (own != line.entity.trimmed())
            throw EZarnException(6203, {kAccountLabel, kInvoiceLabel});
        return;
    }
    if (!firstEntity_.isEmpty()) {
        if (own != firstEntity_)
            throw EZarnException(6203, {kAccountLabel, 264});
    } else if (remember) {
        firstEntity_ = own;
    }
}

void TInvBatchRules::checkJob(const QString &job)
{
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
    if (onOrder > 0)
        return;
    if (Con().scalar(rs("SELECT COUNT(*) FROM JOBS WHERE JOBNO = :J"), {{rs("J"), job}}).toInt() == 0)
        throw EZarnException(6006, {1});
}

void TInvBatchRules::attachLineEvents()
{
    db::Query &l = *lines_;
    l.beforeInsert = [this](db::DataSet &) {
        if (invoices_->isEmpty() || invoices_->state() != db::DataSetState::Browse || (!generating_ && Remaining().isZero()))
            throw db::SilentAbort();
    };
    l.onNewRecord = [this](db::DataSet &ds) { lineNew(ds); };
    l.beforeEdit = [this](db::DataSet &ds) {
        keptAmount_ = ds[rs("AMOUNT")].asMoney();
        keptTaxCode_ = ds[rs("TAXCODE")].asString();
        editingLine_ = true;
        linesTotal_ -= keptAmount_;
        emit totalsChanged();
    };
    l.beforePost = [this](db::DataSet &ds) { lineBeforePost(ds); };
    l.afterPost = [this](db::DataSet &ds) { lineAfterPost(ds); };
    l.afterCancel = [this](db::DataSet &) {
        if (editingLine_)
            linesTotal_ += keptAmount_;
        editingLine_ = false;
        emit totalsChanged();
    };
    l.beforeDelete = [this](db::DataSet &) {
        if (!deleting_ && !generating_ && discountLine())
            throw EZarnException(6202, {kAccountLabel, 536});
    };
    l.afterOpen = [this](db::DataSet &ds) {
        ds[rs("ACCT")].editMask = sys_.GetEditMask();
        const auto guardDiscount = [this] {
            if (!generating_ && !loading_ && discountLine())
                throw EZarnException(6202, {kAccountLabel, 536});
        };
        ds[rs("ACCT")].onSetText = [this](db::Field &f, const QString &t) { f.setValue(typedAccount(t.trimmed())); };
        ds[rs("ACCT")].onValidate = [this, guardDiscount](db::Field &f) {
            guardDiscount();
            if (!generating_ && (*lines_)[rs("IPDetID")].asInteger() + (*lines_)[rs("IPDetExtraID")].asInteger() != 0)
                throw EZarnException(6358);
            checkAccount(f.asString(), true);
        };
        ds[rs("TAXCODE")].onSetText = [](db::Field &f, const QString &t) { f.setValue(t.trimmed().toUpper()); };
        ds[rs("TAXCODE")].onValidate = [this, guardDiscount](db::Field &f) {
            guardDiscount();
            const QString code = f.asString().trimmed();
            if (!code.isEmpty() &&
                Con().scalar(rs("SELECT COUNT(*) FROM GSTRATES WHERE ID = :I"), {{rs("I"), code}}).toInt() == 0)
                throw EZarnException(6006, {219});
        };
        ds[rs("AMOUNT")].onSetText = [](db::Field &f, const QString &t) {
            if (t.trimmed().isEmpty())
                f.clear();
            else
                f.setAsMoney(typedAmount(t));
        };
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
            if (!f.asString().trimmed().isEmpty() && !(*lines_)[rs("JOBNO")].asString().trimmed().isEmpty())
                throw EZarnException(6237, {1});
        };
    };
}

void TInvBatchRules::ToggleStockPO(const std::function<bool(QString &)> &pick)
{
    if (!lines_ || lines_->isEmpty())
        return;
    db::Query &l = *lines_;
    if (!l[rs("JOBNO")].asString().trimmed().isEmpty())
        throw EZarnException(6237, {1});
    if (l.state() == db::DataSetState::Browse)
        l.edit();
    if (!l[rs("STOCKPO")].asString().trimmed().isEmpty()) {
        l[rs("STOCKPO")].clear();
        return;
    }
    QString number;
    if (!pick || !pick(number) || number.trimmed().isEmpty())
        return;
    l[rs("STOCKPO")].setAsString(number.trimmed());
    // Paid through the goods-received holding account, by the account rules.
    l[rs("ACCT")].setText(sysAccount("APHoldAcct"));
}

void TInvBatchRules::lineNew(db::DataSet &ds)
{
    const db::DataSet &inv = *invoices_;
    ds[rs("DATE")].setAsDate(inv[rs("DATE")].asDate());
    ds[rs("REFERENCE")].setAsString(inv[rs("REFERENCE")].asString());
    ds[rs("BATCH")].setAsString(batch_);
    ds[rs("DRCR")].setAsString(rs("D"));
    ds[rs("SOURCE")].setAsString(rs("AP"));
    ds[rs("TAXCODE")].setAsString(sys_.DefaultGSTCode());
    ds[rs("USERNAME")].setAsString(userName_);
    ds[rs("IPDetID")].setAsInteger(0);
    ds[rs("IPDetExtraID")].setAsInteger(0);
    ds[rs("IsExtraCharge")].setAsBoolean(false);
}

void TInvBatchRules::lineBeforePost(db::DataSet &ds)
{
    QList<int> missing;
    if (natural(ds[rs("ACCT")].asString()).isEmpty())
        missing << kAccountLabel;
    if (ds[rs("DESC")].asString().trimmed().isEmpty())
        missing << 162;
    if (ds[rs("AMOUNT")].isNull())
        missing << 6;
    if (ds[rs("TAXCODE")].asString().trimmed().isEmpty())
        missing << 219;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});
    if (ds.state() == db::DataSetState::Insert)
        ds[rs("ListOrder")].setAsInteger(
            Con()
                .scalar(rs("SELECT IFNULL(MAX(ListOrder), 0) FROM APBtchDT WHERE REFERENCE = :R"),
                        {{rs("R"), (*invoices_)[rs("REFERENCE")].asString()}})
                .toInt() +
            1);
}

void TInvBatchRules::lineAfterPost(db::DataSet &ds)
{
    const db::Money amount = ds[rs("AMOUNT")].asMoney();
    linesTotal_ += amount;
    editingLine_ = false;
    Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
    ledgers::SetUnchecked((*header_)[rs("PRNJRNL")], [this] { (*header_)[rs("PRNJRNL")].setAsBoolean(false); });
    if (!generating_ && invoices_->state() == db::DataSetState::Browse) {
        if (!loading_)
            rebalanceTax(ds[rs("TAXCODE")].asString(), amount, ds.recordNumber());
        if (Remaining().isZero())
            writePromptPayEntries();
    }
    emit totalsChanged();
}

double TInvBatchRules::rateOf(const QString &code) const
{
    return Con().scalar(rs("SELECT RATE FROM GSTRATES WHERE ID = :I"), {{rs("I"), code.trimmed()}}).toDouble();
}

void TInvBatchRules::rebalanceTax(const QString &postedCode, db::Money postedAmount, qint64 postedRecNo)
{
    if (taxRight_)
        return;
    const bool distributed = Remaining().isZero();
    if (distributed && postedCode.trimmed() == keptTaxCode_.trimmed())
        return;
    const QString postedAcct =
        Con()
            .scalar(QStringLiteral("SELECT ACCT FROM APBtchDT WHERE %1 = :I").arg(QLatin1String(db::RecNoColumn)),
                    {{rs("I"), postedRecNo}})
            .toString();
    const QString taxNatural = natural(sys_.Sys()[rs("FEDTXACCTI")].asString());
    if (postedCode.trimmed().isEmpty() || natural(postedAcct) == taxNatural)
        return;
    db::Query q(sys_.MainCon(), QStringLiteral("SELECT %1 RN, ACCT, TAXCODE, AMOUNT FROM APBtchDT WHERE REFERENCE = :R "
                                               "AND BATCH <> 'D' ORDER BY ListOrder, %1")
                                    .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(rs("R"), (*invoices_)[rs("REFERENCE")].asString());
    q.open();
    bool reduced = keptTaxCode_.trimmed().isEmpty(), raised = false;
    for (; !q.eof() && !(reduced && raised); q.next()) {
        if (natural(q[rs("ACCT")].asString()) != taxNatural)
            continue;
        const QString code = q[rs("TAXCODE")].asString().trimmed();
        db::Money amount = q[rs("AMOUNT")].asMoney();
        bool changed = false;
        if (!reduced && code == keptTaxCode_.trimmed()) {
            amount -= cents(keptAmount_.multipliedBy(rateOf(keptTaxCode_) / 100.0));
            reduced = changed = true;
        }
        if (!raised && code == postedCode.trimmed()) {
            amount += cents(postedAmount.multipliedBy(rateOf(postedCode) / 100.0));
            raised = changed = true;
        }
        if (changed) {
            Con().execute(QStringLiteral("UPDATE APBtchDT SET AMOUNT = :A WHERE %1 = :I").arg(QLatin1String(db::RecNoColumn)),
                          {{rs("A"), QVariant::fromValue(cents(amount))}, {rs("I"), q[rs("RN")].asLargeInt()}});
        }
    }
    // The new sum, the line being posted included.
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    linesTotal_ = moneyOf(Con().scalar(rs("SELECT SUM(AMOUNT) FROM APBtchDT WHERE REFERENCE = :R AND BATCH <> 'D'"),
                                       {{rs("R"), ref}}));
    keptAmount_ = postedAmount;
    keptTaxCode_ = postedCode;
}

void TInvBatchRules::writePromptPayEntries()
{
    const db::DataSet &inv = *invoices_;
    const QString ref = inv[rs("REFERENCE")].asString();
    Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), {{rs("R"), ref}});
    const db::Money discount = inv[rs("DISCOUNT")].asMoney();
    if (discount.isZero())
        return;
    const TDiscountSplit split = SplitDiscount(discount, sys_.Sys()[rs("FEDTAX")].asFloat());
    const QString desc = (QLatin1String(kDiscountText) + inv[rs("INVNO")].asString().trimmed()).left(40);
    const QString defaultCode = sys_.DefaultGSTCode();
    const QString control = sysAccount("APACCT");
    const struct {
        db::Money amount;
        QString acct, drcr;
        QVariant taxCode;
    } rows[] = {{split.net, sysAccount("APDiscountAcct"), rs("D"), defaultCode},
                {split.net, control, rs("C"), QVariant()},
                {split.tax, sysAccount("FEDTXACCTI"), rs("D"), defaultCode},
                {split.tax, control, rs("C"), QVariant()}};
    for (const auto &r : rows)
        Con().execute(rs("INSERT INTO APPromptPay (AMOUNT, [DESC], REFERENCE, DRCR, ACCT, TAXCODE) "
                         "VALUES (:A, :D, :R, :C, :T, :X)"),
                      {{rs("A"), QVariant::fromValue(r.amount)},
                       {rs("D"), desc},
                       {rs("R"), ref},
                       {rs("C"), r.drcr},
                       {rs("T"), r.acct},
                       {rs("X"), r.taxCode}});
}

void TInvBatchRules::refreshLines()
{
    // The tax line may have moved under the posted one: read them again,
    // staying on the posted line.
    lines_->refresh();
    sumLines();
}

bool TInvBatchRules::AddLine()
{
    lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    try {
        lines_->append();
    } catch (const db::SilentAbort &) {
        return false;
    }
    keptAmount_ = {};
    keptTaxCode_.clear();
    editingLine_ = false;
    return true;
}

void TInvBatchRules::PostLine()
{
    if (!lines_ || lines_->state() == db::DataSetState::Browse)
        return;
    {
        db::Transaction tx(Con());
        lines_->post();
        commit(tx);
    }
    if (!generating_)
        refreshLines();
}

void TInvBatchRules::CancelLine()
{
    if (lines_ && lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
}

bool TInvBatchRules::DeleteLine(bool ask)
{
    if (lines_->state() == db::DataSetState::Insert) {
        lines_->cancel();
        return true;
    }
    if (lines_->isEmpty())
        return false;
    if (!deleting_ && !generating_ && discountLine())
        throw EZarnException(6202, {kAccountLabel, 536});
    if (ask && !deleting_ && !ui::confirm(5002, LoadZarnResString(5002, {263})))
        return false;
    if (lines_->state() == db::DataSetState::Edit)
        lines_->cancel();
    const qint64 before = lines_->recordCount();
    {
        db::Transaction tx(Con());
        lines_->deleteRecord();
        Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), {{rs("R"), (*invoices_)[rs("REFERENCE")].asString()}});
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    sumLines();
    // Down to one line: the entity it fixed is forgotten.
    if (before == 2)
        firstEntity_.clear();
    return true;
}

void TInvBatchRules::ClearLines()
{
    if (!lines_)
        return;
    CancelLine();
    deleting_ = generating_ = true;
    const auto done = qScopeGuard([this] { deleting_ = generating_ = false; });
    {
        db::Transaction tx(Con());
        const db::Params r{{rs("R"), (*invoices_)[rs("REFERENCE")].asString()}};
        Con().execute(rs("DELETE FROM APBtchDT WHERE REFERENCE = :R"), r);
        Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), r);
        Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
        commit(tx);
    }
    lines_->refresh();
    sumLines();
    noLinesNoted_ = true;
    invoices_->edit();
}

// ---- generated lines -----------------------------------------------------------------

void TInvBatchRules::setInvoiceQuietly(const std::function<void(db::DataSet &)> &set)
{
    // The form's own values: the amount's checks and the totals' bookkeeping
    // stand aside, the stored row still passes beforePost.
    changingAmount_ = true;
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { changingAmount_ = settingDefaults_ = false; });
    if (invoices_->state() == db::DataSetState::Browse)
        invoices_->edit();
    set(*invoices_);
    db::Transaction tx(Con());
    invoices_->post();
    commit(tx);
}

void TInvBatchRules::appendLine(const QString &acct, const QString &desc, db::Money amount, const QString &taxCode,
                                bool post)
{
    lines_->append();
    db::DataSet &l = *lines_;
    l[rs("ACCT")].setAsString(acct);
    l[rs("DESC")].setAsString(desc.left(40));
    l[rs("AMOUNT")].setAsMoney(amount);
    if (!taxCode.isEmpty())
        l[rs("TAXCODE")].setAsString(taxCode);
    if (post)
        PostLine();
}

void TInvBatchRules::openExpenseLine(db::Money amount, const QString &taxCode)
{
    const db::DataSet &inv = *invoices_;
    lines_->append();
    db::DataSet &l = *lines_;
    l[rs("DESC")].setAsString(inv[rs("DESC")].asString());
    l[rs("AMOUNT")].setAsMoney(amount);
    if (!taxCode.isEmpty())
        l[rs("TAXCODE")].setAsString(taxCode);
    const TVendor *v = vendor(inv[rs("ID")].asString());
    if (v && !natural(v->acct).isEmpty()) {
        const QVariantList row =
            Con().row(rs("SELECT HEADER FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), v->acct.toUpper()}});
        if (!row.isEmpty() && !row.value(0).toBool()) {
            const AccountLayout layout = AccountLayout::Of(sys_);
            const QString acct = multiAcct_ ? BuildFullAccount(layout, invoiceEntity(), CostCentreOfAccount(layout, v->acct),
                                                               AccountOfAccount(layout, v->acct))
                                            : v->acct;
            db::Field &f = l[rs("ACCT")];
            ledgers::SetUnchecked(f, [&] { f.setAsString(acct); });
        }
    }
    // The open line starts as the kept line: posting it unchanged moves no tax.
    keptAmount_ = amount;
    keptTaxCode_ = l[rs("TAXCODE")].asString();
    editingLine_ = false;
}

void TInvBatchRules::addPromptPaymentLines()
{
    const TDiscountSplit split =
        SplitDiscount((*invoices_)[rs("DISCOUNT")].asMoney(), sys_.Sys()[rs("FEDTAX")].asFloat());
    if (split.net.isZero())
        return;
    const QString desc = QLatin1String(kDiscountText) + (*invoices_)[rs("INVNO")].asString().trimmed();
    appendLine(sysAccount("APDiscountAcct"), desc, -split.net, QString(), true);
    appendLine(sysAccount("FEDTXACCTI"), desc, -split.tax, QString(), true);
}

void TInvBatchRules::addTaxLines(bool openLine)
{
    addPromptPaymentLines();
    const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
    const db::Money tax = TaxOfInclusive(amt, sys_.Sys()[rs("FEDTAX")].asFloat());
    const QString taxAcct = sysAccount("FEDTXACCTI");
    appendLine(taxAcct,
               QLatin1String(kTaxText) + EntityOfAccount(AccountLayout::Of(sys_), taxAcct) + rs(" for Inv : ") +
                   (*invoices_)[rs("INVNO")].asString().trimmed(),
               tax, QString(), true);
    setInvoiceQuietly([&](db::DataSet &inv) { inv[rs("FullInv")].setAsMoney(amt); });
    if (openLine)
        openExpenseLine(amt - tax, QString());
}

void TInvBatchRules::addWithholdingLines()
{
    const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
    addTaxLines(false);
    const db::Money tax = TaxOfInclusive(amt, sys_.Sys()[rs("FEDTAX")].asFloat());
    const db::Money expense = amt - tax;
    const db::Money withheld = -cents(expense.multipliedBy(sys_.Sys()[rs("WHOLDTAXPC")].asFloat() / 100.0));
    const QString acct = sysAccount("WHOLDTAXGL");
    appendLine(acct, QLatin1String(kWithholdingText) + acct, withheld, sys_.ZeroGSTCode(), true);
    setInvoiceQuietly([&](db::DataSet &inv) {
        inv[rs("FullInv")].setAsMoney(amt);
        inv[rs("AMT")].setAsMoney(amt + withheld);
    });
    openExpenseLine(expense, QString());
}

void TInvBatchRules::addNoTaxLines()
{
    const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
    setInvoiceQuietly([&](db::DataSet &inv) { inv[rs("FullInv")].setAsMoney(amt); });
    addPromptPaymentLines();
}

void TInvBatchRules::addBookingLine(const QString &bookingId)
{
    const QVariantList b = Con().row(rs("SELECT BEGDATE, ENDDATE, STARTTIME, FINISHTIME, OEINV, OEDT FROM Booking WHERE ID = :I"),
                                     {{rs("I"), bookingId}});
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    if (b.isEmpty() || !v)
        return;
    const qint64 days = b.value(0).toDate().daysTo(b.value(1).toDate()) + 1;
    const double hours = (b.value(3).toDouble() - b.value(2).toDouble()) / 60.0;
    const db::Money amount = cents(db::Money::fromDouble(v->hourlyRate).multipliedBy(hours * double(days)));
    const bool invoiced = !b.value(4).isNull() && !b.value(4).toString().isEmpty();
    setInvoiceQuietly([&](db::DataSet &inv) {
        inv[rs("FullInv")].setAsMoney(amount);
        inv[rs("AMT")].setAsMoney(amount);
        if (invoiced)
            inv[rs("INVNO")].setAsString(b.value(5).toString() + rs(":") + b.value(4).toString().trimmed());
    });
    openExpenseLine(amount, sys_.ZeroGSTCode());
    db::DataSet &l = *lines_;
    if (invoiced)
        l[rs("DESC")].setAsString((GetDocName(b.value(5).toString()) + rs(" : ") + b.value(4).toString().trimmed()).left(40));
    l[rs("BookingID")].setAsString(bookingId);
    keptTaxCode_ = l[rs("TAXCODE")].asString();
}

void TInvBatchRules::ApplyTaxAnswer(TaxChoice choice, bool hasLink, const QString &bookingId, const QString &poNumber)
{
    if (!lines_ || invoices_->isEmpty())
        return;
    lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    noLinesNoted_ = false;
    const bool service = VendorService(), booking = FromBooking(), contractor = VendorContractor();
    const bool link = !service && hasLink;
    setInvoiceQuietly([&](db::DataSet &inv) { inv[rs("HasPO")].setAsBoolean(link); });
    {
        generating_ = true;
        const auto done = qScopeGuard([this] { generating_ = false; });
        if (booking && link) {
            if (!bookingId.isEmpty())
                addBookingLine(bookingId);
        } else if (!service && !contractor && !booking && link) {
            // The purchase-order matching writes the lines; nothing to do
            // here until it has run (see the answer table).
            Q_UNUSED(poNumber);
        } else if (choice == TaxChoice::NoTax) {
            addNoTaxLines();
        } else if (choice == TaxChoice::Withholding && contractor && !booking && !service) {
            addWithholdingLines();
        } else {
            addTaxLines(true);
        }
    }
    sumLines();
    if (lines_->state() == db::DataSetState::Browse) {
        lines_->refresh();
        lines_->last();
        sumLines();
        if (Remaining().isZero() && InvoiceHasLines()) {
            db::Transaction tx(Con());
            writePromptPayEntries();
            commit(tx);
        }
    }
}

// ---- saved batches ---------------------------------------------------------------------

QString TInvBatchRules::NextSavedCode() const
{
    const QString last = Con().scalar(rs("SELECT MAX(BATCH) FROM RBTCHHD WHERE UPPER(BATCH) LIKE 'AP%'")).toString();
    const int number = last.size() > 2 ? last.mid(2, 8).toInt() + 1 : 0;
    return rs("AP%1").arg(number, 8, 10, QLatin1Char('0'));
}

void TInvBatchRules::CheckCanSave() const
{
    if (Con().scalar(rs("SELECT COUNT(*) FROM APBatch WHERE BATCH = :B"), {{rs("B"), batch_}}).toInt() == 0)
        throw EZarnException(6239, {246});
    db::Query q(sys_.MainCon(), rs("SELECT ID FROM APBatch WHERE BATCH = :B AND HasPO = TRUE"));
    q.setParam(rs("B"), batch_);
    q.open();
    for (; !q.eof(); q.next()) {
        const TVendor *v = vendor(q[rs("ID")].asString());
        if (!v || !v->contractor)
            throw EZarnException(
                rs("Unable to save Batch as a Recuring Batch as there are one or more Purchase Orders in it."));
    }
}

void TInvBatchRules::copyToSaved(const QString &code)
{
    db::Connection &con = Con();
    db::Query inv(sys_.MainCon(), rs("SELECT REFERENCE, ID, ENTITY, INVNO, [DESC], [DATE], DUEDATE, AMT, [TYPE] FROM APBatch "
                                     "WHERE BATCH = :B ORDER BY ListOrder"));
    inv.setParam(rs("B"), batch_);
    inv.open();
    QList<QVariantList> rows;
    for (; !inv.eof(); inv.next())
        rows.append({inv[rs("REFERENCE")].value(), inv[rs("ID")].value(), inv[rs("ENTITY")].value(), inv[rs("INVNO")].value(),
                     inv[rs("DESC")].value(), inv[rs("DATE")].value(), inv[rs("DUEDATE")].value(), inv[rs("AMT")].value(),
                     inv[rs("TYPE")].value()});
    // The references are taken as one block before the rows are written.
    const std::vector<double> refs =
        TSysNumbers(sys_.MainCon()).TakeSysNumbers(QLatin1String(counters::Reference.field), counters::Reference.limit,
                                                   int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList &r = rows[i];
        const QString ref = NumberText(refs[size_t(i)], 6);
        con.execute(rs("INSERT INTO RBATCH (BATCH, REFERENCE, ID, ENTITY, INVNO, [DESC], [DATE], DUEDATE, AMT, DISCOUNT, [TYPE]) "
                       "VALUES (:B, :R, :I, :E, :N, :D, :T, :U, :A, 0, :Y)"),
                    {{rs("B"), code}, {rs("R"), ref}, {rs("I"), r[1]}, {rs("E"), r[2]}, {rs("N"), r[3]}, {rs("D"), r[4]},
                     {rs("T"), r[5]}, {rs("U"), r[6]}, {rs("A"), r[7]}, {rs("Y"), r[8]}});
        if (gl_)
            con.execute(rs("INSERT INTO RABTCHDT (BATCH, REFERENCE, [DATE], AMOUNT, [DESC], ACCT, TAXCODE, ListOrder) "
                           "SELECT :B, :R, [DATE], AMOUNT, [DESC], ACCT, TAXCODE, ListOrder FROM APBtchDT "
                           "WHERE REFERENCE = :O AND BATCH <> 'D'"),
                        {{rs("R"), ref}, {rs("B"), code.left(8)}, {rs("O"), r[0]}});
    }
}

QString TInvBatchRules::SaveAsNew(const TSaved &saved)
{
    invoices_->checkBrowseMode();
    CheckCanSave();
    db::Transaction tx(Con());
    const QString code = NextSavedCode();
    Con().execute(rs("INSERT INTO RBTCHHD (BATCH, [DESC], UseReminder, Who, NextLoad, RecuringInfo, Before) "
                     "VALUES (:B, :D, :U, :W, :N, :I, :F)"),
                  {{rs("B"), code},
                   {rs("D"), saved.description.left(40)},
                   {rs("U"), saved.useReminder},
                   {rs("W"), saved.useReminder ? QVariant(saved.who) : QVariant()},
                   {rs("N"), saved.useReminder ? QVariant(ledgers::TRecurring::Create(saved.word).NextDate(QDate::currentDate()))
                                               : QVariant()},
                   {rs("I"), saved.useReminder ? QVariant(qint64(saved.word)) : QVariant()},
                   {rs("F"), saved.useReminder ? QVariant(saved.before) : QVariant()}});
    copyToSaved(code);
    commit(tx);
    return code;
}

bool TInvBatchRules::ReplaceSaved(const QString &code)
{
    invoices_->checkBrowseMode();
    CheckCanSave();
    db::Transaction tx(Con());
    if (Con().scalar(rs("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = :B AND UPPER(BATCH) LIKE 'AP%'"), {{rs("B"), code}}).toInt() == 0)
        return false;
    Con().execute(rs("DELETE FROM RABTCHDT WHERE REFERENCE IN (SELECT REFERENCE FROM RBATCH WHERE BATCH = :B)"),
                  {{rs("B"), code}});
    Con().execute(rs("DELETE FROM RBATCH WHERE BATCH = :B"), {{rs("B"), code}});
    copyToSaved(code);
    commit(tx);
    return true;
}

void TInvBatchRules::DeleteSaved(const QString &code)
{
    db::Transaction tx(Con());
    const db::Params b{{rs("B"), code}};
    // Its invoices and lines go with it: a code used again later must not
    // recall them.
    Con().execute(rs("DELETE FROM RABTCHDT WHERE REFERENCE IN (SELECT REFERENCE FROM RBATCH WHERE BATCH = :B)"), b);
    Con().execute(rs("DELETE FROM RBATCH WHERE BATCH = :B"), b);
    if (Con().execute(rs("DELETE FROM RBTCHHD WHERE BATCH = :B AND UPPER(BATCH) LIKE 'AP%'"), b) == 0)
        throw EZarnException(6006, {kBatchLabel});
    commit(tx);
}

void TInvBatchRules::RecallSaved(const QString &code)
{
    if (lines_)
        lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    // A recall only appends: invoices whose discount now differs from their
    // saved lines are the user's to even out, as after any load.
    if (Con().scalar(rs("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = :B"), {{rs("B"), code}}).toInt() == 0)
        throw EZarnException(6006, {kBatchLabel});
    const QList<ledgers::TSavedInvoice> saved = ledgers::ReadSavedInvoices(sys_.MainCon(), code, gl_ ? rs("RABTCHDT") : QString());
    loading_ = true;
    const auto done = qScopeGuard([this] { loading_ = false; });
    for (const ledgers::TSavedInvoice &s : std::as_const(saved)) {
        AddInvoice();
        db::DataSet &inv = *invoices_;
        inv[rs("DATE")].setAsDate((*header_)[rs("DATE")].asDate());
        inv[rs("DUEDATE")].clear();
        inv[rs("DISCOUNT")].setAsMoney({});
        inv[rs("ID")].setAsString(s.id);
        inv[rs("INVNO")].setAsString(s.invNo);
        inv[rs("DESC")].setAsString(s.desc);
        inv[rs("AMT")].setAsMoney(s.amount);
        if (multiAcct_)
            inv[rs("ENTITY")].setAsString(s.entity);
        inv[rs("HasPO")].setAsBoolean(false);
        PostInvoice();
        for (const ledgers::TSavedLine &l : s.lines) {
            lines_->append();
            (*lines_)[rs("ACCT")].setAsString(typedAccount(l.acct));
            (*lines_)[rs("DESC")].setAsString(l.desc);
            (*lines_)[rs("AMOUNT")].setAsMoney(l.amount);
            (*lines_)[rs("TAXCODE")].setAsString(l.taxCode);
            keptAmount_ = l.amount;
            keptTaxCode_ = l.taxCode;
            PostLine();
        }
        noLinesNoted_ = false;
    }
    invoices_->first();
    sumLines();
}

} // namespace zarn::ap
