/*
 * Answers the posting code's questions about settings, accounts, periods, items, customers,
 * vendors and documents, using a connection cloned from the caller's. The Sys and Periods tables
 * are opened on first use and kept open, while the other lookups run a short query each. Period
 * dates, prior periods and the control accounts' segments are cached in the object, and
 * NextBatchNumber ends the life of the last of these. The lookups by key that return bool answer a
 * missing row with false, and GetItemOnhand throws instead. The functions at the end write nothing
 * themselves but put statements into the caller's TSQLLines, reading what they need beforehand.
 */
#include "zarn/posting/ADSDataAccess.h"
#include "AccessRows.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ManualNumbers.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/orders/CPSystemUpdate.h"
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/posting/SQLHelpers.h"

#include <QScopeGuard>

namespace zarn::posting {

using sqlstatements::OEInsertSQL;
using sqlstatements::TOEInsertValues;
using sqlstatements::TSQLInsert;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace rows;

namespace {

// Text 153 names a period, 139 an item, 325 an item location, 43 a document.
constexpr int kPeriodText = 153, kItemText = 139, kItemLocText = 325, kDocumentText = 43;

} // namespace

// Everything in this class runs on the clone, so callerCon is needed only during construction and
// must not be null.
TdmADSDataAccess::TdmADSDataAccess(const db::ConnectionPtr &callerCon) : con_(callerCon->clone())
{
    // The user name is handed over explicitly after cloning, so that con_ carries the same name as
    // the caller's connection.
    con_->setUserName(callerCon->userName());
}

TdmADSDataAccess::~TdmADSDataAccess() = default;

// ---- long-lived tables --------------------------------------------------------

db::Table &TdmADSDataAccess::sys()
{
    // Creating and opening are tested apart: the table object is made once, but is opened again if
    // something has closed it since the last call.
    if (!sys_)
        sys_ = std::make_unique<db::Table>(con_, QStringLiteral("Sys"));
    if (!sys_->isActive())
        sys_->open();
    return *sys_;
}

db::Table &TdmADSDataAccess::periods()
{
    // One Periods table serves all callers, and each findKey moves its position. Fields have to be
    // read right after the search, before another period is looked up.
    if (!periods_) {
        periods_ = std::make_unique<db::Table>(con_, QStringLiteral("Periods"));
        // The index is named before the table is opened because periodDates and GetPeriodClosed
        // search with findKey on the period code.
        periods_->setIndexName(QStringLiteral("PK_PERIOD"));
    }
    if (!periods_->isActive())
        periods_->open();
    return *periods_;
}

// Reads from the open Sys table and runs no query of its own. The only explicit refresh of that
// table is in NextBatchNumber, so between batches a setting comes from the row as the table holds
// it.
QString TdmADSDataAccess::sysText(const char *field)
{
    return sys()[QLatin1String(field)].asString();
}

bool TdmADSDataAccess::sysFlag(const char *field)
{
    return sys()[QLatin1String(field)].asBoolean();
}

TSysNumbers &TdmADSDataAccess::numbers()
{
    // One TSysNumbers is kept for the life of this object and works on con_, not on the caller's
    // connection.
    if (!numbers_)
        numbers_ = std::make_unique<TSysNumbers>(con_);
    return *numbers_;
}

// ---- system settings -----------------------------------------------------------

bool TdmADSDataAccess::GetAllowCustCashAccts() { return sysFlag("AllowCustCashAccts"); }
// The account and period getters overwrite their argument in any case; a setting left empty gives
// an empty string, which the caller has to test for.
void TdmADSDataAccess::GetAPAcct(QString &Acct) { Acct = sysText("APAcct"); }
bool TdmADSDataAccess::GetAPGSTCalc() { return sysFlag("APGSTCalc"); }
void TdmADSDataAccess::GetAPHoldAcct(QString &Acct) { Acct = sysText("APHoldAcct"); }
bool TdmADSDataAccess::GetAPMemoPrn() { return sysFlag("APMemoPrn"); }
void TdmADSDataAccess::GetAPPeriod(QString &Period) { Period = sysText("APPeriod"); }
void TdmADSDataAccess::GetARAcct(QString &Acct) { Acct = sysText("ARAcct"); }
void TdmADSDataAccess::GetARDiscAcct(QString &Acct) { Acct = sysText("ARDiscAcct"); }
void TdmADSDataAccess::GetARHoldAcct(QString &Acct) { Acct = sysText("ARHoldAcct"); }
bool TdmADSDataAccess::GetARMemoPrn() { return sysFlag("ARMemoPrn"); }
void TdmADSDataAccess::GetARPeriod(QString &Period) { Period = sysText("ARPeriod"); }
void TdmADSDataAccess::GetCSHAcct(QString &Acct) { Acct = sysText("CSHAcct"); }
void TdmADSDataAccess::GetFedTxAcct(QString &Acct) { Acct = sysText("FedTxAcct"); }
void TdmADSDataAccess::GetFedTxAcctI(QString &Acct) { Acct = sysText("FedTxAcctI"); }
void TdmADSDataAccess::GetGLPeriod(QString &Period) { Period = sysText("GLPeriod"); }
// GetItemCostLayers reads this as a switch: 0 lists the newest cost layers first, any other value
// the oldest first.
int TdmADSDataAccess::GetInvValue() { return sys()[QStringLiteral("InvValue")].asInteger(); }
// Decides whether GetItemCostLayers may filter by location and whether AddItemCopySQL adds an
// ItemDet row.
bool TdmADSDataAccess::GetMultiLoc() { return sysFlag("MultiLoc"); }
void TdmADSDataAccess::GetPtyCshAcct(QString &Acct) { Acct = sysText("PtyCshAcct"); }
bool TdmADSDataAccess::GetRefToBank() { return sysFlag("RefToBank"); }
void TdmADSDataAccess::GetRptPdStart(QString &Period) { Period = sysText("RptPdStart"); }
void TdmADSDataAccess::GetSuspAcct(QString &Acct) { Acct = sysText("SuspAcct"); }
void TdmADSDataAccess::GetWholdTaxGL(QString &Acct) { Acct = sysText("WholdTaxGL"); }
void TdmADSDataAccess::GetInvSrkAcct(QString &Acct) { Acct = sysText("InvSrkAcct"); }
void TdmADSDataAccess::GetAPDiscountAcct(QString &Acct) { Acct = sysText("APDiscountAcct"); }
bool TdmADSDataAccess::GetWageLayerFromSD() { return sysFlag("WageLayerFromSD"); }

void TdmADSDataAccess::GetDefaultEntity(QString &Entity)
{
    // Cleared first because the callback runs only for a row that was found: with no entity marked
    // OEDefault the result is empty. If several are marked, the ORDER BY makes the lowest code
    // win, so the answer doesn't vary between calls.
    Entity.clear();
    firstRow(con_, QStringLiteral("SELECT Entity FROM Entity WHERE OEDefault = TRUE ORDER BY Entity"), {},
             [&](db::Query &q) { Entity = str(q, "Entity"); });
}

// ---- next numbers ------------------------------------------------------------------
// Each is taken through TSysNumbers on this module's own connection: the Sys
// row is locked for at most two seconds, the counter stored and the row
// posted at once, outside the posting's transaction.

void TdmADSDataAccess::NextBatchNumber(QString &Batch)
{
    Batch = numbers().NextBatchNumber(8);
    // The counter was moved through TSysNumbers and not through this table, so an open Sys table
    // is read again. If it was never opened there is nothing out of date.
    if (sys_)
        sys_->refresh();
    // Without a remembered layout controlParts must rebuild its list at the next check. Control
    // accounts changed in the settings therefore take effect from the next batch on, at the
    // latest.
    controlLayout_.reset();
}

// As the number is taken outside the posting's transaction, a posting that rolls back doesn't give
// it back, and the references may show gaps.
Money TdmADSDataAccess::NextGLReference()
{
    return numbers().NextGLReference();
}

std::vector<Money> TdmADSDataAccess::NextGLReferences(int count)
{
    return numbers().NextGLReferences(count);
}

void TdmADSDataAccess::NextSubGroupNumber(QString &Number)
{
    Number = numbers().NextSubGroupNumber(15);
}

void TdmADSDataAccess::NextInvoiceNumber(QString &Number)
{
    // The dialog checks the order documents' invoices, the loop takes the
    // counter again while its number is an invoice's already.
    Number = numbers().NextInvoiceNumber(8, InvoiceRegister::OEInvoices);
}

void TdmADSDataAccess::NextReference(QString &Reference)
{
    Reference = numbers().NextReference(6);
}

std::vector<QString> TdmADSDataAccess::NextReferences(int count)
{
    return numbers().NextReferences(6, count);
}

double TdmADSDataAccess::NextCutID()
{
    return numbers().NextCutNumber();
}

double TdmADSDataAccess::NextOEDetRecordNo(const QString &DocType, const QString &Number)
{
    double next = 1;
    firstRow(con_,
             QStringLiteral("SELECT TOP 1 RecordNo FROM OEDet WHERE Number = :Number AND \"Type\" = :Type "
                            "ORDER BY RecordNo DESC"),
             {{QStringLiteral("Number"), Number}, {QStringLiteral("Type"), DocType}},
             [&](db::Query &q) { next = q[QStringLiteral("RecordNo")].asFloat() + 1; });
    return next;
}

// ---- account checks ------------------------------------------------------------------

const std::vector<QString> &TdmADSDataAccess::controlParts(const TAccountInfo &layout)
{
    // The cached segments were cut out under one account layout and are right for that layout
    // only. A field added to TAccountInfo that changes how a code is split has to be compared here
    // too, or a stale list would be returned.
    const auto same = [](const TAccountInfo &a, const TAccountInfo &b) {
        return a.AcctPos == b.AcctPos && a.AcctLen == b.AcctLen && a.CstCtrPos == b.CstCtrPos &&
               a.CstCtrLen == b.CstCtrLen && a.MaskChar == b.MaskChar && a.EntPos == b.EntPos &&
               a.EntLen == b.EntLen && a.MultiAcct == b.MultiAcct && a.Entity1st == b.Entity1st;
    };
    if (controlLayout_ && same(*controlLayout_, layout))
        return controlParts_;
    // The list is rebuilt in the order of kControlAccountFields, one entry for each field, even an
    // empty one. CheckControlAccounts relies on this, as it uses the same index for both.
    controlParts_.clear();
    for (const ControlAccountField &c : kControlAccountFields) {
        // The account object only serves to split the code: it gets the full code from the
        // settings and gives back the natural account segment under this layout.
        TAccount a(&layout);
        a.SetCode(sysText(c.field));
        controlParts_.push_back(a.AcctPart());
    }
    // Kept as a copy, so a later call with another TAccountInfo object of equal content still
    // finds the cache valid.
    controlLayout_ = layout;
    return controlParts_;
}

// Refuses an account whose natural segment is that of a control account the caller hasn't allowed.
// Cost centre and entity play no part: if ARAcct has the segment 1200, then 1200 is refused under
// any cost centre unless Allowed contains that control account. The message carries CaptionID for
// the field being checked and the label of the control account that was hit.
void TdmADSDataAccess::CheckControlAccounts(const TAccount &Account, int CaptionID, TControlAccounts Allowed,
                                            const TAccountInfo &Info)
{
    // Splits a single setting afresh, without the cache, since the two GST accounts are compared
    // before the list of all segments is fetched.
    auto segment = [&](const char *column) {
        TAccount a(&Info);
        a.SetCode(sysText(column));
        return a.AcctPart();
    };
    // One natural account for both GST accounts: allowing either allows it.
    if ((Allowed.Contains(caFedTxAcct) || Allowed.Contains(caFedTxAcctI)) &&
        segment("FedTxAcct") == segment("FedTxAcctI")) {
        // Allowed came in by value, so widening it here doesn't reach the caller's set.
        Allowed.Include(caFedTxAcct);
        Allowed.Include(caFedTxAcctI);
    }
    // The system's table of control accounts, numbered as TControlAccount.
    const std::vector<QString> &parts = controlParts(Info);
    for (int i = 0; i < int(kControlAccountFields.size()); ++i) {
        // The cast holds only while kControlAccountFields has the order of TControlAccount. An
        // entry inserted in one but not in the other would check accounts against the wrong
        // permission.
        const auto ca = TControlAccount(i);
        const ControlAccountField &c = kControlAccountFields[i];
        // caSuspAcct is passed over whether or not the caller allows it, so an account is never
        // refused for matching it.
        if (ca == caSuspAcct || Allowed.Contains(ca))
            continue;
        const QString &control = parts[size_t(i)];
        // A control account the settings leave empty names no account.
        if (!control.trimmed().isEmpty() && control == Account.AcctPart())
            throw EPostingVerifyFail(6202, {CaptionID, c.label});
    }
}

// Returns quietly if the account can be posted to, and throws if it doesn't exist or is a header
// account. With MultiAcct on, an entity code that begins with E in either case stands for all
// entities, and the account must then pass in each of them.
void TdmADSDataAccess::VerifyAccount(TAccount &Account, int CaptionID)
{
    bool header = false;
    if (sysFlag("MultiAcct") && Account.GetEntity().startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) {
        db::Query q(con_, QStringLiteral("SELECT Entity, [Desc] FROM Entity ORDER BY Entity"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // The caller's account is changed in place. After a full pass it holds the last entity
            // in order and no longer the E it came with; after a failure it holds the entity that
            // failed.
            Account.SetEntity(str(q, "Entity"));
            // The first entity that fails ends the loop. 6108 reports a missing account and 6109 a
            // header account, both with the entity's description so the user can tell which one is
            // meant.
            if (!AccountExists(Account.GetFullCode(), header))
                throw EPostingVerifyFail(6108, {CaptionID}, {str(q, "Desc")});
            if (header)
                throw EPostingVerifyFail(6109, {CaptionID}, {str(q, "Desc")});
        }
        return;
    }
    // The same two tests for a single entity have their own messages, 6006 for a missing account
    // and 6062 for a header, as there is no entity to name.
    if (!AccountExists(Account.GetFullCode(), header))
        throw EPostingVerifyFail(6006, {CaptionID});
    if (header)
        throw EPostingVerifyFail(6062, {CaptionID});
}

// The other two overloads end here. Header and InvAcct are written only if the account is found,
// so callers that look at them after a false result need to have set them beforehand.
bool TdmADSDataAccess::AccountExists(const QString &Acct, bool &Header, bool &InvAcct)
{
    return firstRow(con_, QStringLiteral("SELECT Header, InvAcct FROM Acct WHERE Acct = :Acct"), one("Acct", Acct),
                    [&](db::Query &q) {
                        Header = flag(q, "Header");
                        InvAcct = flag(q, "InvAcct");
                    });
}

// Drops both flags: a header account counts as existing here, which is not enough for posting.
// VerifyAccount makes the full test.
bool TdmADSDataAccess::AccountExists(const QString &Acct)
{
    bool header = false, inv = false;
    return AccountExists(Acct, header, inv);
}

bool TdmADSDataAccess::AccountExists(const QString &Acct, bool &Header)
{
    bool inv = false;
    return AccountExists(Acct, Header, inv);
}

// ---- periods ---------------------------------------------------------------------------

bool TdmADSDataAccess::PeriodExists(const QString &Period)
{
    // Goes through the date cache, so asking for a period also loads its dates for the calls that
    // follow.
    return periodDates(Period) != nullptr;
}

// The closed state is read from the table each time and is not part of the cached PeriodDates, so
// closing a period isn't hidden by the cache. For an unknown period the result is false and Closed
// keeps its old value, so the return value has to be tested first.
bool TdmADSDataAccess::GetPeriodClosed(const QString &Period, bool &Closed)
{
    if (!periods().findKey({Period}))
        return false;
    // Only an exact Y means closed; an empty field or any other text means open.
    Closed = periods()[QStringLiteral("Closed")].asString() == QLatin1String("Y");
    return true;
}

// Returns a pointer into the cache, or null if there is no such period. The entry belongs to this
// object, so callers read it and don't keep it beyond the object's life.
const TdmADSDataAccess::PeriodDates *TdmADSDataAccess::periodDates(const QString &period)
{
    if (const auto it = periodDates_.find(period); it != periodDates_.end())
        return &it->second;
    // A miss is not remembered, so a period added later is found by the next call. A hit stays
    // cached with the dates it had when first read.
    if (!periods().findKey({period}))
        return nullptr;
    return &periodDates_.emplace(period, PeriodDates{periods()[QStringLiteral("Start")].asDate(),
                                                     periods()[QStringLiteral("End")].asDate()})
                .first->second;
}

bool TdmADSDataAccess::IsDateInPeriod(const QString &Period, const QDate &Date)
{
    const PeriodDates *dates = periodDates(Period);
    // An unknown period is an error and not a plain no; otherwise the caller would blame the date
    // for a wrong period.
    if (!dates)
        throw EZarnException(6006, {kPeriodText});
    // Both ends belong to the period: the first and the last day give true, the day after the last
    // gives false.
    return dates->start <= Date && Date <= dates->end;
}

void TdmADSDataAccess::GetPeriodDates(const QString &Period, QDate &Start, QDate &End)
{
    const PeriodDates *dates = periodDates(Period);
    // Thrown before anything is assigned, so Start and End are unchanged after a failure.
    if (!dates)
        throw EZarnException(6006, {kPeriodText});
    Start = dates->start;
    End = dates->end;
}

// Finds the highest period code below the given one. Codes are compared as text, so they must sort
// in the order of time. With Skip13 the pattern leaves out four-character codes ending in 13: if
// 0112, 0113 and 0201 exist, the period before 0201 is 0112 with Skip13 and 0113 without it.
void TdmADSDataAccess::GetPriorPeriod(const QString &Period, QString &Prior, bool Skip13)
{
    Prior.clear();
    // The test is needed because the query only asks for a smaller code and would find a neighbour
    // even for a period that doesn't exist.
    if (!periodDates(Period))
        throw EZarnException(6006, {kPeriodText});
    // Skip13 is part of the key, as the same period can have two different answers.
    if (const auto it = priorPeriods_.find({Period, Skip13}); it != priorPeriods_.end()) {
        Prior = it->second;
        return;
    }
    Prior = Period; // the first period has none before it
    // Skip13 walks the periods without the thirteenth (closing) periods.
    const QString sql = Skip13 ? QStringLiteral("SELECT TOP 1 Period FROM Periods WHERE Period < :P "
                                                "AND Period NOT LIKE '__13' ORDER BY Period DESC")
                               : QStringLiteral("SELECT TOP 1 Period FROM Periods WHERE Period < :P ORDER BY Period DESC");
    firstRow(con_, sql, one("P", Period), [&](db::Query &q) { Prior = str(q, "Period"); });
    // The answer for the first period is cached as well. It is the period itself, so a caller that
    // walks backwards has to stop when Prior equals Period.
    priorPeriods_.emplace(std::pair{Period, Skip13}, Prior);
}

// Suggests a date for entry in the period. Unlike IsDateInPeriod it doesn't throw for an unknown
// period but falls back on today, so a result is no proof that the period exists.
QDate TdmADSDataAccess::DateInPeriod(const QString &Period)
{
    const QDate today = QDate::currentDate();
    const PeriodDates *dates = periodDates(Period);
    if (!dates)
        return today;
    // The system data module's rule, so both answer alike.
    return PeriodDefaultDate(dates->start, dates->end, today);
}

// ---- lookups by key ----------------------------------------------------------------------

bool TdmADSDataAccess::GetBatchTotal(const QString &Batch, Money &Total)
{
    // Total is written only if the batch has a row. After false it still holds what the caller put
    // there, and a total of zero comes with true.
    return firstRow(con_, QStringLiteral("SELECT Total FROM BatchTTL WHERE Batch = :B"),
                    one("B", norm("BATCHTTL", "BATCH", Batch)), [&](db::Query &q) { Total = money(q, "Total"); });
}

bool TdmADSDataAccess::GetCustomerCompany(const QString &ID, QString &Company)
{
    // Emptied before the query, so an unknown customer never leaves the name of an earlier one in
    // the caller's variable.
    Company.clear();
    return firstRow(con_, QStringLiteral("SELECT Company FROM Cust WHERE ID = :ID"), one("ID", norm("CUST", "ID", ID)),
                    [&](db::Query &q) { Company = str(q, "Company"); });
}

// Built on GetCustomerInfo, so both go by the same key. Inactive stays as it was if the customer
// is unknown.
bool TdmADSDataAccess::GetCustomerInactive(const QString &ID, bool &Inactive)
{
    std::unique_ptr<TCustomerInfo> info;
    if (!GetCustomerInfo(ID, info))
        return false;
    Inactive = info->Inactive;
    return true;
}

bool TdmADSDataAccess::GetCustomerInfo(const QString &ID, std::unique_ptr<TCustomerInfo> &Info)
{
    return firstRow(con_,
                    QStringLiteral("SELECT Inactive, PromptPay, UseDiffCashAcct, CashAcct FROM Cust WHERE ID = :ID"),
                    one("ID", norm("CUST", "ID", ID)), [&](db::Query &q) {
                        // The info object is fetched inside the callback, which runs only for a
                        // found row. Callers should therefore go by the return value and not by
                        // whether Info is set, since it may still hold the result of an earlier
                        // call.
                        TCustomerInfo &i = made(Info);
                        i.Inactive = flag(q, "Inactive");
                        i.PromptPay = flag(q, "PromptPay");
                        i.UseDiffCashAcct = flag(q, "UseDiffCashAcct");
                        i.CashAcct = str(q, "CashAcct");
                    });
}

bool TdmADSDataAccess::CustomerExists(const QString &ID)
{
    // The name is fetched and thrown away; a customer without a company name still exists, as the
    // row decides and not the text.
    QString company;
    return GetCustomerCompany(ID, company);
}

bool TdmADSDataAccess::EntityExists(const QString &Entity)
{
    return firstRow(con_, QStringLiteral("SELECT Entity FROM Entity WHERE Entity = :E"), one("E", Entity));
}

// Adds to what List already holds and doesn't clear it, so a caller that wants the entities alone
// passes an empty list.
void TdmADSDataAccess::GetEntityList(QStringList &List)
{
    db::Query q(con_, QStringLiteral("SELECT Entity FROM Entity ORDER BY Entity"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        List << str(q, "Entity");
}

bool TdmADSDataAccess::GetItemType(const QString &Item, int &ItemType)
{
    return firstRow(con_, QStringLiteral("SELECT \"Type\" FROM Item WHERE Item = :I"), one("I", norm("ITEM", "ITEM", Item)),
                    [&](db::Query &q) { ItemType = q[QStringLiteral("Type")].asInteger(); });
}

bool TdmADSDataAccess::ItemExists(const QString &Item)
{
    int type = 0;
    // The type is only a by-product here; every type, including 0, counts as an existing item.
    return GetItemType(Item, type);
}

bool TdmADSDataAccess::GetItemVendor(const QString &Item, QString &Vendor)
{
    Vendor.clear();
    return firstRow(con_, QStringLiteral("SELECT Vendor FROM Item WHERE Item = :I"), one("I", norm("ITEM", "ITEM", Item)),
                    [&](db::Query &q) { Vendor = str(q, "Vendor"); });
}

bool TdmADSDataAccess::GetItemInfo(const QString &Item, std::unique_ptr<TItemInfo> &Info)
{
    // The key as given: callers pass the item number as stored.
    return firstRow(con_,
                    QStringLiteral("SELECT Taxable, \"Type\", TaxableBuy, UOFMSales, PayComm, InvAcct, RevAcct, CosAcct, "
                                   "Entity, Cost, BuffCost, DisContD, ParentItem, [Desc], Vendor, NoOrdering "
                                   "FROM Item WHERE Item = :I"),
                    one("I", Item), [&](db::Query &q) {
                        // The field names must match the select list above: a new member of
                        // TItemInfo needs its column added in both places.
                        TItemInfo &i = made(Info);
                        i.Taxable = str(q, "Taxable");
                        i.ItemType = q[QStringLiteral("Type")].asInteger();
                        i.TaxableBuy = str(q, "TaxableBuy");
                        i.UOFMSales = str(q, "UOFMSales");
                        i.PayComm = flag(q, "PayComm");
                        i.InvAcct = str(q, "InvAcct");
                        i.RevAcct = str(q, "RevAcct");
                        i.CosAcct = str(q, "CosAcct");
                        i.Entity = str(q, "Entity");
                        i.Cost = money(q, "Cost");
                        i.BuffCost = money(q, "BuffCost");
                        i.DisContD = flag(q, "DisContD");
                        i.ParentItem = str(q, "ParentItem");
                        i.Desc = str(q, "Desc");
                        i.Vendor = str(q, "Vendor");
                        i.NoOrdering = flag(q, "NoOrdering");
                    });
}

// Throws for an unknown item, because zero is a proper stock quantity and couldn't be told from a
// missing row in the return value.
Money TdmADSDataAccess::GetItemOnhand(const QString &Item)
{
    Money onhand;
    if (!firstRow(con_, QStringLiteral("SELECT Onhand FROM Item WHERE Item = :I"), one("I", Item),
                  [&](db::Query &q) { onhand = Money::fromDouble(q[QStringLiteral("Onhand")].asFloat()); }))
        throw EZarnException(6006, {kItemText});
    return onhand;
}

// The quantity at one location, taken from ItemDet where the overload above reads the item's total
// from Item. GetItemLocOnhand asks for the same row but answers false where this one throws, for
// callers to whom a missing location is no error.
Money TdmADSDataAccess::GetItemOnhand(const QString &Item, int ItemLoc)
{
    Money onhand;
    if (!firstRow(con_, QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                  {{QStringLiteral("I"), Item}, {QStringLiteral("L"), ItemLoc}},
                  [&](db::Query &q) { onhand = Money::fromDouble(q[QStringLiteral("Onhand")].asFloat()); }))
        throw EZarnException(6006, {kItemLocText});
    return onhand;
}

bool TdmADSDataAccess::GetJobDesc(const QString &JobNo, QString &Desc)
{
    Desc.clear();
    // Desc is a keyword of SQL, as Type, Date and Key are or may be, so these columns stand in
    // brackets or double quotes throughout the queries.
    return firstRow(con_, QStringLiteral("SELECT [Desc] FROM Jobs WHERE JobNo = :J"), one("J", norm("JOBS", "JOBNO", JobNo)),
                    [&](db::Query &q) { Desc = str(q, "Desc"); });
}

bool TdmADSDataAccess::JobExists(const QString &JobNo)
{
    QString desc;
    return GetJobDesc(JobNo, desc);
}

// A document is known by its number and type together; the same number may occur under another
// type. The number is used as given, whereas OEDocExists and GetOEJobNo pass it through norm
// first.
bool TdmADSDataAccess::GetOEInfo(const QString &DocType, const QString &Number, std::unique_ptr<TOEInfo> &Info)
{
    return firstRow(con_,
                    QStringLiteral("SELECT ID, SalesMan, Posted, Entity, SubTotal, FedTax FROM OE "
                                   "WHERE Number = :N AND \"Type\" = :T"),
                    {{QStringLiteral("N"), Number}, {QStringLiteral("T"), DocType}}, [&](db::Query &q) {
                        TOEInfo &i = made(Info);
                        i.ID = str(q, "ID");
                        i.SalesMan = str(q, "SalesMan");
                        i.Posted = flag(q, "Posted");
                        i.Entity = str(q, "Entity");
                        i.SubTotal = money(q, "SubTotal");
                        i.FedTax = money(q, "FedTax");
                    });
}

bool TdmADSDataAccess::OEDocExists(const QString &DocType, const QString &Number)
{
    return firstRow(con_, QStringLiteral("SELECT Number FROM OE WHERE Number = :N AND \"Type\" = :T"),
                    {{QStringLiteral("N"), norm("OE", "NUMBER", Number)}, {QStringLiteral("T"), DocType}});
}

bool TdmADSDataAccess::GetSalesPersonInfo(const QString &SalesMan, std::unique_ptr<TSalesPersonInfo> &Info)
{
    return firstRow(con_, QStringLiteral("SELECT CostCenter, DiscontD FROM SalesMen WHERE SalesMan = :S"),
                    one("S", SalesMan), [&](db::Query &q) {
                        TSalesPersonInfo &i = made(Info);
                        i.CostCenter = str(q, "CostCenter");
                        i.DiscontD = flag(q, "DiscontD");
                    });
}

bool TdmADSDataAccess::SalesPersonExists(const QString &SalesMan)
{
    std::unique_ptr<TSalesPersonInfo> info;
    return GetSalesPersonInfo(SalesMan, info);
}

bool TdmADSDataAccess::GetGSTRate(const QString &Code, Money &Rate)
{
    // A rate of zero still returns true, so a zero-rated code isn't mistaken for an unknown one.
    return firstRow(con_, QStringLiteral("SELECT Rate FROM GSTRates WHERE ID = :C"), one("C", Code),
                    [&](db::Query &q) { Rate = Money::fromDouble(q[QStringLiteral("Rate")].asFloat()); });
}

bool TdmADSDataAccess::GSTCodeExists(const QString &Code)
{
    Money rate;
    return GetGSTRate(Code, rate);
}

bool TdmADSDataAccess::GetTermsMode(const QString &Terms, qint16 &Mode, qint16 &Day)
{
    // Terms are found by their description, the text that documents carry, so the text must match
    // the one in the Terms table.
    return firstRow(con_, QStringLiteral("SELECT Mode, Day FROM Terms WHERE [Desc] = :D"), one("D", Terms),
                    [&](db::Query &q) {
                        Mode = qint16(q[QStringLiteral("Mode")].asInteger());
                        Day = qint16(q[QStringLiteral("Day")].asInteger());
                    });
}

bool TdmADSDataAccess::TermsExist(const QString &Terms)
{
    qint16 mode = 0, day = 0;
    return GetTermsMode(Terms, mode, day);
}

bool TdmADSDataAccess::GetVendorInfo(const QString &ID, std::unique_ptr<TVendorInfo> &Info)
{
    return firstRow(con_,
                    QStringLiteral("SELECT Inactive, Service, Contractor, WageContractor, Company, EFTAcct, EFTCode, "
                                   "EFTSmtPrt, EFTSmtRef, HourlyRate FROM Vend WHERE ID = :ID"),
                    one("ID", norm("VEND", "ID", ID)), [&](db::Query &q) {
                        TVendorInfo &i = made(Info);
                        i.Inactive = flag(q, "Inactive");
                        i.Service = flag(q, "Service");
                        i.Contractor = flag(q, "Contractor");
                        i.WageContractor = flag(q, "WageContractor");
                        i.Company = str(q, "Company");
                        i.EFTAcct = str(q, "EFTAcct");
                        i.EFTCode = str(q, "EFTCode");
                        i.EFTSmtPrt = str(q, "EFTSmtPrt");
                        i.EFTSmtRef = str(q, "EFTSmtRef");
                        i.HourlyRate = money(q, "HourlyRate");
                    });
}

bool TdmADSDataAccess::VendorExists(const QString &ID)
{
    std::unique_ptr<TVendorInfo> info;
    return GetVendorInfo(ID, info);
}

bool TdmADSDataAccess::CommissionExists(const QString &Number, const QString &DocType)
{
    return firstRow(con_, QStringLiteral("SELECT Number FROM Commissn WHERE Number = :N AND DocType = :T"),
                    {{QStringLiteral("N"), Number}, {QStringLiteral("T"), DocType}});
}

bool TdmADSDataAccess::GetSalesPersonDiscontinued(const QString &SalesMan, bool &Discontinued)
{
    std::unique_ptr<TSalesPersonInfo> info;
    if (!GetSalesPersonInfo(SalesMan, info))
        return false;
    // Reached only when the row was found, so Discontinued isn't touched for an unknown
    // salesperson.
    Discontinued = info->DiscontD;
    return true;
}

bool TdmADSDataAccess::GetVendorCompany(const QString &ID, QString &Company)
{
    Company.clear();
    std::unique_ptr<TVendorInfo> info;
    if (!GetVendorInfo(ID, info))
        return false;
    Company = info->Company;
    return true;
}

// The three flags are set together or not at all: an unknown vendor returns false before the first
// assignment.
bool TdmADSDataAccess::GetVendorFlags(const QString &ID, bool &Inactive, bool &Service, bool &Contractor)
{
    std::unique_ptr<TVendorInfo> info;
    if (!GetVendorInfo(ID, info))
        return false;
    Inactive = info->Inactive;
    Service = info->Service;
    Contractor = info->Contractor;
    return true;
}

bool TdmADSDataAccess::GetOEJobNo(const QString &DocType, const QString &Number, QString &JobNo)
{
    JobNo.clear();
    return firstRow(con_, QStringLiteral("SELECT JobNo FROM OE WHERE Number = :N AND \"Type\" = :T"),
                    {{QStringLiteral("N"), norm("OE", "NUMBER", Number)}, {QStringLiteral("T"), DocType}},
                    [&](db::Query &q) { JobNo = str(q, "JobNo"); });
}

// Fills a line the caller owns. The key isn't put into the line, as the caller has it already;
// GetItemCostLayers, which finds the keys itself, does set it.
bool TdmADSDataAccess::GetItemCostLine(int Key, TItemCostLine &Line)
{
    return firstRow(con_,
                    QStringLiteral("SELECT [Date], Item, Qty, UnitCost, UnitBuff, ItemLoc FROM ItemCost WHERE [Key] = :K"),
                    one("K", Key), [&](db::Query &q) {
                        Line.SetDate(q[QStringLiteral("Date")].asDate());
                        Line.SetItem(str(q, "Item"));
                        Line.SetQty(Money::fromDouble(q[QStringLiteral("Qty")].asFloat()));
                        Line.SetUnitCost(money(q, "UnitCost"));
                        Line.SetUnitBuff(money(q, "UnitBuff"));
                        Line.ItemLoc = q[QStringLiteral("ItemLoc")].asInteger();
                    });
}

bool TdmADSDataAccess::ItemCostExists(int Key)
{
    TItemCostLine line;
    return GetItemCostLine(Key, line);
}

bool TdmADSDataAccess::CustBalExists(const QString &CustID)
{
    return firstRow(con_, QStringLiteral("SELECT CustID FROM CustBal WHERE CustID = :C"),
                    one("C", norm("CustBal", "CUSTID", CustID)));
}

bool TdmADSDataAccess::APInvSeqExists(const QString &InvSeq)
{
    return firstRow(con_, QStringLiteral("SELECT InvSeq FROM AP WHERE InvSeq = :S"), one("S", norm("AP", "INVSEQ", InvSeq)));
}

// The three values together name the document, and all three must match exactly. An empty
// Reference is compared as such here, while GetARInfo leaves a blank one out of its condition.
bool TdmADSDataAccess::GetARDueDate(const QString &ID, const QString &InvNo, const QString &Reference, QDate &Due)
{
    return firstRow(con_, QStringLiteral("SELECT Due FROM AR WHERE ID = :ID AND InvNo = :InvNo AND Reference = :Ref"),
                    {{QStringLiteral("ID"), ID}, {QStringLiteral("InvNo"), InvNo}, {QStringLiteral("Ref"), Reference}},
                    [&](db::Query &q) { Due = q[QStringLiteral("Due")].asDate(); });
}

bool TdmADSDataAccess::ARDocExists(const QString &ID, const QString &InvNo, const QString &Reference)
{
    QDate due;
    return GetARDueDate(ID, InvNo, Reference, due);
}

bool TdmADSDataAccess::GetPOReceipt(const QString &Number, bool &POReceipt)
{
    return firstRow(con_, QStringLiteral("SELECT PORECEIPT FROM IP WHERE NUMBER = :N"), one("N", norm("IP", "NUMBER", Number)),
                    [&](db::Query &q) { POReceipt = flag(q, "PORECEIPT"); });
}

bool TdmADSDataAccess::POExists(const QString &Number)
{
    // Whether the order is a receipt doesn't matter for its existence, so the flag is dropped.
    bool receipt = false;
    return GetPOReceipt(Number, receipt);
}

bool TdmADSDataAccess::GetPOLineItem(int RecID, QString &Item)
{
    Item.clear();
    return firstRow(con_, QStringLiteral("SELECT ITEM FROM IPDet WHERE RecID = :R"), one("R", RecID),
                    [&](db::Query &q) { Item = str(q, "ITEM"); });
}

bool TdmADSDataAccess::POLineExists(int RecID)
{
    QString item;
    return GetPOLineItem(RecID, item);
}

// Ordinary lines and extra lines are kept in two tables, IPDet and IPDetExtra, each with its own
// RecID. The caller must know which kind it has, as this function and GetPOExtraStatus would each
// look up the number in their own table.
bool TdmADSDataAccess::GetPOLineStatus(int RecID, bool &PaidFor, bool &Cancelled)
{
    return firstRow(con_, QStringLiteral("SELECT PaidFor, CANCELLED FROM IPDet WHERE RecID = :R"), one("R", RecID),
                    [&](db::Query &q) {
                        PaidFor = flag(q, "PaidFor");
                        Cancelled = flag(q, "CANCELLED");
                    });
}

bool TdmADSDataAccess::GetPOExtraStatus(int RecID, bool &PaidFor, bool &Cancelled)
{
    return firstRow(con_, QStringLiteral("SELECT PaidFor, Cancelled FROM IPDetExtra WHERE RecID = :R"), one("R", RecID),
                    [&](db::Query &q) {
                        PaidFor = flag(q, "PaidFor");
                        Cancelled = flag(q, "Cancelled");
                    });
}

// OnHand is unchanged if the item has no row for the location, so the false result must not be
// read as a quantity of zero.
bool TdmADSDataAccess::GetItemLocOnhand(const QString &Item, int ItemLoc, Money &OnHand)
{
    return firstRow(con_, QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                    {{QStringLiteral("I"), Item}, {QStringLiteral("L"), ItemLoc}},
                    [&](db::Query &q) { OnHand = Money::fromDouble(q[QStringLiteral("Onhand")].asFloat()); });
}

bool TdmADSDataAccess::ItemLocExists(const QString &Item, int ItemLoc)
{
    Money onhand;
    return GetItemLocOnhand(Item, ItemLoc, onhand);
}

namespace {

// Ends in WHERE so that each user appends its own condition. It has to select every column
// readARInfo reads, and also ID, which ARInvoicesOf takes from the row itself.
const char kARInfoColumns[] = "SELECT ID, Bal, Entity, Due, \"Type\", Amt, InvNo, OEDT, Reference, [Date] FROM AR WHERE ";

// Copies the current row and moves nothing, so it serves both the single lookup and the loop over
// many rows. The customer's ID isn't copied, which is why ARInvoicesOf keeps it beside the info.
void readARInfo(db::Query &q, TARInfo &i)
{
    i.Bal = money(q, "Bal");
    i.Entity = str(q, "Entity");
    i.Due = q[QStringLiteral("Due")].asDate();
    i.DocType = str(q, "Type");
    i.Amt = money(q, "Amt");
    i.InvNo = str(q, "InvNo");
    i.OEDT = str(q, "OEDT");
    i.Reference = str(q, "Reference");
    i.Date = q[QStringLiteral("Date")].asDate();
}

} // namespace

// Searches in one of two ways. If ID or InvNo is given, both are compared, an empty one as empty
// text, and Reference narrows the search unless it is blank. If both are empty, Reference alone
// decides. Types is a set of bits that limits the document types; with none of the three bits set,
// documents of any type match.
bool TdmADSDataAccess::GetARInfo(const QString &ID, const QString &InvNo, const QString &Reference, quint8 Types,
                                 std::unique_ptr<TARInfo> &Info)
{
    QStringList types;
    if (Types & arInvoices)
        types << QStringLiteral("(\"Type\" = 'IN')");
    if (Types & arLateCharges)
        types << QStringLiteral("(\"Type\" = 'LC')");
    if (Types & arUnapplied)
        types << QStringLiteral("(\"Type\" = 'UN')");
    QString where;
    db::Params p;
    if (!ID.isEmpty() || !InvNo.isEmpty()) {
        where = QStringLiteral("ID = :ID AND InvNo = :InvNo");
        p = {{QStringLiteral("ID"), ID}, {QStringLiteral("InvNo"), InvNo}};
        // A reference of blanks counts as not given. The condition and its parameter are added
        // together, so the query has no parameter without a value.
        if (!Reference.trimmed().isEmpty()) {
            where += QStringLiteral(" AND Reference = :Reference");
            p.insert(QStringLiteral("Reference"), Reference);
        }
    } else {
        where = QStringLiteral("Reference = :Reference");
        p = one("Reference", Reference);
    }
    // The outer brackets are needed because AND binds tighter than OR. For arInvoices |
    // arLateCharges the text becomes AND (("Type" = 'IN') OR ("Type" = 'LC')); without them any
    // late charge would match, whatever its customer.
    if (!types.isEmpty())
        where += QStringLiteral(" AND (") + types.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return firstRow(con_, QLatin1String(kARInfoColumns) + where, p, [&](db::Query &q) { readARInfo(q, made(Info)); });
}

// Fetches the invoices and late charges of many references at once, the same two types as the
// GetARInfo overload without Types. A reference may give no row or several, so the result doesn't
// run parallel to References; callers match the rows by Info.Reference. No match at all gives an
// empty vector, not an empty optional.
std::optional<std::vector<TARRow>> TdmADSDataAccess::ARInvoicesOf(const QStringList &References)
{
    std::vector<TARRow> found;
    eachRowIn(con_,
              QLatin1String(kARInfoColumns) +
                  QStringLiteral("Reference IN (%1) AND ((\"Type\" = 'IN') OR (\"Type\" = 'LC'))"),
              References, [&](db::Query &q) {
                  // The row starts with its ID and an empty Info, which the shared reader then
                  // fills.
                  TARRow row{str(q, "ID"), {}};
                  readARInfo(q, row.Info);
                  found.push_back(std::move(row));
              });
    return found;
}

bool TdmADSDataAccess::GetARInfo(const QString &ID, const QString &InvNo, const QString &Reference,
                                 std::unique_ptr<TARInfo> &Info)
{
    // Unapplied documents are left out by default; a caller that wants them must pass arUnapplied
    // to the other overload.
    return GetARInfo(ID, InvNo, Reference, arInvoices | arLateCharges, Info);
}

// ---- queries -----------------------------------------------------------------------------

void TdmADSDataAccess::GetItemCostLayers(const QString &Item, TItemCostLines &List, int ItemLoc)
{
    // The plain version supplies a factory for ordinary lines; callers that need a derived line
    // class pass their own to the overload below.
    GetItemCostLayers(Item, List, [] { return std::make_unique<TItemCostLine>(); }, ItemLoc);
}

// Lists the cost layers of an item in the order in which the valuation uses them up, so the caller
// can take quantities from the front. The lines are appended to List, which isn't cleared.
void TdmADSDataAccess::GetItemCostLayers(const QString &Item, TItemCostLines &List,
                                         const TItemCostLineClass &LineClass, int ItemLoc)
{
    const bool multiLoc = GetMultiLoc();
    // Location 0 asks for the layers of all locations, and without MultiLoc the location is
    // ignored altogether. The filter and its parameter both depend on this one flag, so they can't
    // get out of step.
    const bool perLocation = multiLoc && ItemLoc != 0;
    QString sql = QStringLiteral("SELECT I.[Date], I.Item, I.Qty, I.UnitCost, I.UnitBuff, I.[Key] FROM ItemCost I "
                                 "WHERE I.Item = :Item");
    if (perLocation)
        sql += QStringLiteral(" AND I.ItemLoc = :ItemLoc");
    // Oldest first unless the valuation takes the newest first; the key keeps
    // layers of one day in the order they were added.
    sql += GetInvValue() != 0 ? QStringLiteral(" ORDER BY I.[Date], I.[Key]") : QStringLiteral(" ORDER BY I.[Date] DESC, I.[Key] DESC");
    db::Query q(con_, sql);
    q.setParam(QStringLiteral("Item"), Item);
    if (perLocation)
        q.setParam(QStringLiteral("ItemLoc"), ItemLoc);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // A new object for each row, as List takes ownership of it below. The factory must not
        // return null, since the line is used at once.
        std::unique_ptr<TItemCostLine> line = LineClass();
        line->SetDate(q[QStringLiteral("Date")].asDate());
        line->SetItem(str(q, "Item"));
        line->SetQty(Money::fromDouble(q[QStringLiteral("Qty")].asFloat()));
        line->SetUnitCost(money(q, "UnitCost"));
        line->SetUnitBuff(money(q, "UnitBuff"));
        line->SetKey(q[QStringLiteral("Key")].asInteger());
        // The query doesn't select the location, so the line gets the one that was asked for. It
        // is 0 if the layers of all locations were read.
        if (multiLoc)
            line->ItemLoc = ItemLoc;
        List.push_back(std::move(line));
    }
}

Money TdmADSDataAccess::GetUnpostedOrderQty(const QString &Item)
{
    return Money::fromDouble(
        con_->scalar(QStringLiteral("SELECT SUM(D.QtyShip) FROM OEDet D INNER JOIN OE O ON D.Number = O.Number AND "
                                    "D.\"Type\" = O.\"Type\" WHERE D.Item = :I AND O.\"Type\" IN ('O', 'I', 'C') "
                                    "AND IFNULL(O.Posted, FALSE) = FALSE"),
                     one("I", Item))
            .toDouble());
}

// The same sum for one location. A location of 0 is compared like any other value here and doesn't
// mean all locations, as it does in GetItemCostLayers; the overload above is the one for the
// total.
Money TdmADSDataAccess::GetUnpostedOrderQty(const QString &Item, int ItemLoc)
{
    return Money::fromDouble(
        con_->scalar(QStringLiteral("SELECT SUM(D.QtyShip) FROM OEDet D INNER JOIN OE O ON D.Number = O.Number AND "
                                    "D.\"Type\" = O.\"Type\" WHERE D.Item = :I AND D.ItemLoc = :L AND "
                                    "O.\"Type\" IN ('O', 'I', 'C') AND IFNULL(O.Posted, FALSE) = FALSE"),
                     {{QStringLiteral("I"), Item}, {QStringLiteral("L"), ItemLoc}})
            .toDouble());
}

bool TdmADSDataAccess::HasItemCuts(const QString &Number, const QString &DocType, int ParentRec)
{
    // ParentRec ties the cuts to one line of the document, so cuts on its other lines don't count.
    return con_->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND \"Type\" = :T AND "
                                       "ParentRec = :P"),
                        {{QStringLiteral("N"), Number}, {QStringLiteral("T"), DocType}, {QStringLiteral("P"), ParentRec}})
               .toInt() != 0;
}

// Counts across all customers, since the condition has no ID in it. Count is set in any case, to 0
// if there is no match.
void TdmADSDataAccess::CountARDocuments(const QString &Reference, const QString &DocType, int &Count)
{
    Count = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM AR WHERE Reference = :R AND \"Type\" = :T"),
                         {{QStringLiteral("R"), Reference}, {QStringLiteral("T"), DocType}})
                .toInt();
}

// ---- statements added to the posting's list -------------------------------------------------

void TdmADSDataAccess::AddCompleteCPStageSQL(const QString &OENumber, const QString &OEDT, int StageID, TSQLLines &Lines)
{
    // con_ is passed for both connections the function takes, so whatever it reads comes from this
    // object's clone.
    orders::CompleteCPStage(OENumber, OEDT, con_, con_, Lines, StageID);
}

void TdmADSDataAccess::AddPostedGLBatchSQL(TSQLLines &Lines, const QString &Batch, const QString &Desc,
                                           const QString &Source, const QString &Period, Money Total)
{
    PstdGLBatchInsertSQL(Lines, *con_, {Batch, Desc, Source, Period, Total});
}

// Adds the insert of a new order header made from an existing one. Customer, job, addresses, terms
// and cost-plus settings come from the source, while number, type, user and date are new. Only the
// header is copied; the lines of the document are left to the caller.
void TdmADSDataAccess::CopyOEHeaderSQL(const QString &Number, const QString &DocType, const QString &NewNumber,
                                       const QString &NewType, const QString &UserName, TSQLLines &Lines)
{
    TOEInsertValues v;
    const bool found = firstRow(
        con_,
        QStringLiteral("SELECT * FROM OE WHERE Number = :N AND \"Type\" = :T"),
        {{QStringLiteral("N"), Number}, {QStringLiteral("T"), DocType}}, [&](db::Query &q) {
            v.ID = str(q, "ID");
            v.JobNo = str(q, "JobNo");
            v.SalesMan = str(q, "SalesMan");
            v.CostCenter = str(q, "CostCenter");
            v.TaxAuth = str(q, "TaxAuth");
            v.ShipTo1 = str(q, "ShipTo1");
            v.ShipTo2 = str(q, "ShipTo2");
            v.ShipTo3 = str(q, "ShipTo3");
            v.ShipTo4 = str(q, "ShipTo4");
            v.ShipTo5 = str(q, "ShipTo5");
            v.ShipTo6 = str(q, "ShipTo6");
            // Comments is looked for before it is read, because the star select gives whatever
            // columns the table has. The other fields are taken to exist.
            v.Comments = q.findField(QStringLiteral("Comments")) ? str(q, "Comments") : QString();
            v.Terms = str(q, "Terms");
            v.Entity = str(q, "Entity");
            v.ReferdBy = str(q, "ReferdBy");
            v.Status = str(q, "Status");
            v.DefPOAddr = q[QStringLiteral("DefPOAddr")].asInteger();
            v.Closed = flag(q, "Closed");
            v.OnAccount = flag(q, "OnAccount");
            v.TaxIncl = flag(q, "TaxIncl");
            v.UseCostPlus = flag(q, "UseCostPlus");
            v.CostPlusPer = q[QStringLiteral("CostPlusPer")].asFloat();
            v.CostPlusType = q[QStringLiteral("CostPlusType")].asInteger();
            // The new document keeps a pointer to its origin, taken from the row read and so in
            // the form in which the database holds it.
            v.NumberFrom = str(q, "Number");
            v.TypeFrom = str(q, "Type");
        });
    // Thrown before anything is added to Lines, so a missing source leaves the caller's list as it
    // was.
    if (!found)
        throw EZarnException(6006, {kDocumentText});
    // Set after the copy, so these values hold whatever the source had: the new document is dated
    // today and marked internal and complete, even if the source wasn't.
    v.Number = NewNumber;
    v.Type = NewType;
    v.CmplUser = UserName;
    v.Date = QDate::currentDate();
    v.Internal = true;
    v.Complete = true;
    TSQLStatement s;
    OEInsertSQL(v, s);
    Lines.AddSQL(s);
}

// Adds the insert of a new item that takes its values from SourceItem. Number and type come from
// the arguments and not from the source. Columns missing from the table or from the schema are
// mostly skipped. The helpers differ in what they do with missing values, so choosing one for a
// column decides whether NULL is written or the column is left out.
void TdmADSDataAccess::AddItemCopySQL(TSQLLines &Lines, const QString &SourceItem, const QString &NewItem, int ItemLoc,
                                      quint8 ItemType)
{
    db::Query q(con_, QStringLiteral("SELECT * FROM Item WHERE Item = :I"));
    q.setParam(QStringLiteral("I"), SourceItem);
    q.open();
    if (q.isEmpty())
        throw EZarnException(6006, {kItemText});

    TSQLInsert ins(QStringLiteral("Item"));
    auto value = [&](const QString &f) { return q[f].value(); };
    // Two conditions: the schema has to declare the column and the row read must contain it.
    // Either alone could lead to an insert naming a column that can't be filled.
    auto has = [&](const QString &f) { return declared("ITEM", f) && q.findField(f); };
    // Copied as they are.
    auto copy = [&](const QString &f, const QString &written = {}) {
        // Writes the value even if it is NULL. The second argument is the name used in the insert
        // where it differs from the field's name, as for Desc, which needs brackets there but not
        // when the field is read.
        if (has(f))
            ins.Add(written.isEmpty() ? f : written, value(f));
    };
    // Leaves a NULL column out of the insert altogether, so the database applies its own default
    // instead of an explicit NULL.
    auto copyNotNull = [&](const QString &f) {
        if (has(f) && !q[f].isNull())
            ins.Add(f, value(f));
    };
    // Leaves out empty texts as well as NULL, so the new item doesn't get a blank where the source
    // had nothing to say.
    auto copyNotEmpty = [&](const QString &f) {
        if (has(f) && !q[f].asString().isEmpty())
            ins.Add(f, value(f));
    };
    // Items of type 8 are ordered and sold in the same unit. UOFMOrders, Factor and CanAppro
    // depend on this flag and are the only values it changes.
    const bool shortEnd = ItemType == 8;

    ins.Add(QStringLiteral("Item"), NewItem);
    copy(QStringLiteral("Desc"), QStringLiteral("[Desc]"));
    copy(QStringLiteral("Taxable"));
    copy(QStringLiteral("TaxableBuy"));
    copyNotNull(QStringLiteral("Entity"));
    ins.Add(QStringLiteral("[Type]"), int(ItemType));
    for (const char *f : {"Category", "Class", "Subclass"})
        copy(QLatin1String(f));
    copyNotNull(QStringLiteral("UOFMSales"));
    // The order unit is taken from the sales unit here, and the factor below has to agree with it:
    // a source with a factor of 12 between its units gives a type 8 item with one unit and a
    // factor of 1.
    if (shortEnd)
        ins.Add(QStringLiteral("UOFMOrders"), value(QStringLiteral("UOFMSales")));
    else
        copyNotNull(QStringLiteral("UOFMOrders"));
    ins.Add(QStringLiteral("Factor"), shortEnd ? QVariant(1.0) : value(QStringLiteral("Factor")));
    for (const char *f : {"Vendor", "Cost", "BuffCost"})
        copy(QLatin1String(f));
    for (const char *f : {"Desc_A", "Desc_B", "Desc_C", "Desc_D", "Desc_E"})
        copyNotNull(QLatin1String(f));
    for (const char *f : {"RevAcct", "InvAcct", "CosAcct"})
        copy(QLatin1String(f));
    // Written out instead of using copyNotNull, because Min and Max are also SQL functions and
    // need brackets in the insert, and that helper writes the field name as it stands.
    if (has(QStringLiteral("Min")) && !q[QStringLiteral("Min")].isNull())
        ins.Add(QStringLiteral("[Min]"), value(QStringLiteral("Min")));
    if (has(QStringLiteral("Max")) && !q[QStringLiteral("Max")].isNull())
        ins.Add(QStringLiteral("[Max]"), value(QStringLiteral("Max")));
    for (const char *f : {"Price", "Price_A", "Price_B", "Price_C", "Price_D", "Price_E"})
        copyNotNull(QLatin1String(f));
    copy(QStringLiteral("Debit"));
    for (const char *f : {"SupplyRFNo", "SupplyLot", "LocalRefNo", "TypeCode1", "TypeCode2", "TypeCode3", "ParentVend",
                          "AltVend"})
        copyNotEmpty(QLatin1String(f));
    for (const char *f : {"SortKey", "SortColour", "PayComm"})
        copy(QLatin1String(f));
    // Taken over from the source, except for type 8, which always starts with false.
    if (has(QStringLiteral("CanAppro")))
        ins.Add(QStringLiteral("CanAppro"), shortEnd ? QVariant(false) : value(QStringLiteral("CanAppro")));
    for (const char *f : {"AliasName", "AliasLDesc", "AliasNo", "RealName", "RealLDesc", "RealNo"})
        copyNotEmpty(QLatin1String(f));
    // Only an item of type 1 keeps the parent of its source. For other types the column is left
    // out, even if the source has one.
    if (ItemType == 1)
        copy(QStringLiteral("ParentItem"));
    copyNotNull(QStringLiteral("SubCost"));
    // The rate goes into the insert as an integer, whatever type the source field has, so the
    // generic helper can't be used.
    if (has(QStringLiteral("CommRate")) && !q[QStringLiteral("CommRate")].isNull())
        ins.Add(QStringLiteral("CommRate"), q[QStringLiteral("CommRate")].asInteger());

    // The status text is added ahead of the insert it announces. The number is trimmed for display
    // only; the insert gets NewItem as it was passed.
    Lines.AddStatusFmt(QStringLiteral("Adding Item # : %s."), {NewItem.trimmed()});
    Lines.AddSQL(ins.Statement());
    // With several locations a type 1 item also gets its row in ItemDet, where the stock at each
    // location is looked up. It is added after the item's own insert, so the item comes first when
    // the list is run in order. Other columns are left to their defaults.
    if (GetMultiLoc() && ItemType == 1)
        Lines.AddSQL(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc) VALUES (:Item, :ItemLoc)"),
                     {{QStringLiteral("Item"), NewItem}, {QStringLiteral("ItemLoc"), ItemLoc}});
}

} // namespace zarn::posting
