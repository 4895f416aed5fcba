/*
 * Supplies the fallback bodies for the settings, lookups, number sources and SQL builders that
 * posting asks of its data layer. Nearly all of them throw "Abstract Error" through one helper, so
 * a layer has to provide whatever its postings really use, and a gap shows only when the operation
 * is called. NextGLReferences and NextReferences are the exceptions: they work by calling their
 * single-number counterparts. No state is kept here, and the throwing methods leave their
 * reference arguments untouched.
 */
#include "zarn/posting/DataAccess.h"

#include "zarn/common/ZarnException.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;

namespace {
// Raised by an operation the data layer in use does not provide.
[[noreturn]] void abstractError()
{
    // When a DoVerify runs into this, TCustomBatch::Verify hands "Abstract Error" to OnError, or
    // lets the exception through when no handler is set.
    throw EZarnException(QStringLiteral("Abstract Error"));
}
} // namespace

// The helper is [[noreturn]], which is why this and the other value-returning methods can end
// without a return statement.
bool TdmCustomDataAccess::GetAllowCustCashAccts()
{
    abstractError();
}

// The string passed in keeps its old contents, so a caller that catches the exception must not
// take it for an account.
void TdmCustomDataAccess::GetAPAcct(QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetAPGSTCalc()
{
    abstractError();
}

void TdmCustomDataAccess::GetAPHoldAcct(QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetAPMemoPrn()
{
    abstractError();
}

void TdmCustomDataAccess::GetAPPeriod(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetARAcct(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetARDiscAcct(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetARHoldAcct(QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetARMemoPrn()
{
    abstractError();
}

void TdmCustomDataAccess::GetARPeriod(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetCSHAcct(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetFedTxAcct(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetFedTxAcctI(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetGLPeriod(QString &)
{
    abstractError();
}

// Throwing instead of answering 0 keeps an operation that is not provided from passing for a real
// setting; the same holds for false in the bool getters.
int TdmCustomDataAccess::GetInvValue()
{
    abstractError();
}

bool TdmCustomDataAccess::GetMultiLoc()
{
    abstractError();
}

void TdmCustomDataAccess::GetPtyCshAcct(QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetRefToBank()
{
    abstractError();
}

void TdmCustomDataAccess::GetRptPdStart(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetSuspAcct(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetWholdTaxGL(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetInvSrkAcct(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetAPDiscountAcct(QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetWageLayerFromSD()
{
    abstractError();
}

void TdmCustomDataAccess::GetDefaultEntity(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::NextBatchNumber(QString &)
{
    abstractError();
}

Money TdmCustomDataAccess::NextGLReference()
{
    abstractError();
}

// Calls NextGLReference count times and keeps the order: a count of 3 gives three references, the
// first drawn at index 0. Zero or less gives an empty list without a call, so nothing is thrown
// even where NextGLReference is not provided. If a later call throws, the references already drawn
// are lost with the local vector.
std::vector<Money> TdmCustomDataAccess::NextGLReferences(int count)
{
    std::vector<Money> refs;
    for (int i = 0; i < count; ++i)
        refs.push_back(NextGLReference());
    return refs;
}

void TdmCustomDataAccess::NextSubGroupNumber(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::NextInvoiceNumber(QString &)
{
    abstractError();
}

void TdmCustomDataAccess::NextReference(QString &)
{
    abstractError();
}

std::vector<QString> TdmCustomDataAccess::NextReferences(int count)
{
    std::vector<QString> refs;
    for (int i = 0; i < count; ++i) {
        // Declared inside the loop so that each NextReference call starts from an empty string,
        // not from the previous reference.
        QString ref;
        NextReference(ref);
        refs.push_back(ref);
    }
    return refs;
}

double TdmCustomDataAccess::NextCutID()
{
    abstractError();
}

double TdmCustomDataAccess::NextOEDetRecordNo(const QString &, const QString &)
{
    abstractError();
}

void TdmCustomDataAccess::CheckControlAccounts(const TAccount &, int, TControlAccounts, const TAccountInfo &)
{
    abstractError();
}

// Takes the account by non-const reference, unlike CheckControlAccounts, so an implementation may
// alter the caller's object.
void TdmCustomDataAccess::VerifyAccount(TAccount &, int)
{
    abstractError();
}

// The three overloads do not forward to one another: a layer that provides only this one still
// throws for the two with bool references. Declaring one of them in a derived class also hides the
// others there, unless a using declaration brings them back.
bool TdmCustomDataAccess::AccountExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::AccountExists(const QString &, bool &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::AccountExists(const QString &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::PeriodExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetPeriodClosed(const QString &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::IsDateInPeriod(const QString &, const QDate &)
{
    abstractError();
}

// The two dates have the same type, so swapped arguments still compile; neither is set before the
// throw.
void TdmCustomDataAccess::GetPeriodDates(const QString &, QDate &, QDate &)
{
    abstractError();
}

void TdmCustomDataAccess::GetPriorPeriod(const QString &, QString &, bool)
{
    abstractError();
}

QDate TdmCustomDataAccess::DateInPeriod(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetBatchTotal(const QString &, Money &)
{
    abstractError();
}

bool TdmCustomDataAccess::CustomerExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetCustomerCompany(const QString &, QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetCustomerInactive(const QString &, bool &)
{
    abstractError();
}

// The unique_ptr reference lets an implementation hand an object over to the caller. Here it keeps
// whatever it held, so a pointer reused from an earlier lookup still shows the earlier customer
// after a throw.
bool TdmCustomDataAccess::GetCustomerInfo(const QString &, std::unique_ptr<TCustomerInfo> &)
{
    abstractError();
}

bool TdmCustomDataAccess::EntityExists(const QString &)
{
    abstractError();
}

void TdmCustomDataAccess::GetEntityList(QStringList &)
{
    abstractError();
}

bool TdmCustomDataAccess::ItemExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetItemType(const QString &, int &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetItemVendor(const QString &, QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetItemInfo(const QString &, std::unique_ptr<TItemInfo> &)
{
    abstractError();
}

Money TdmCustomDataAccess::GetItemOnhand(const QString &)
{
    abstractError();
}

// Does not fall back on the overload without the int, not even for 0; a layer has to provide each
// by itself.
Money TdmCustomDataAccess::GetItemOnhand(const QString &, int)
{
    abstractError();
}

bool TdmCustomDataAccess::JobExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetJobDesc(const QString &, QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::OEDocExists(const QString &, const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetOEInfo(const QString &, const QString &, std::unique_ptr<TOEInfo> &)
{
    abstractError();
}

bool TdmCustomDataAccess::SalesPersonExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetSalesPersonInfo(const QString &, std::unique_ptr<TSalesPersonInfo> &)
{
    abstractError();
}

bool TdmCustomDataAccess::GSTCodeExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetGSTRate(const QString &, Money &)
{
    abstractError();
}

bool TdmCustomDataAccess::TermsExist(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetTermsMode(const QString &, qint16 &, qint16 &)
{
    abstractError();
}

bool TdmCustomDataAccess::VendorExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetVendorInfo(const QString &, std::unique_ptr<TVendorInfo> &)
{
    abstractError();
}

bool TdmCustomDataAccess::CommissionExists(const QString &, const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetARInfo(const QString &, const QString &, const QString &, quint8, std::unique_ptr<TARInfo> &)
{
    abstractError();
}

// Separate from the overload with the quint8: neither fills in a default for the other, so a layer
// whose callers use both needs both.
bool TdmCustomDataAccess::GetARInfo(const QString &, const QString &, const QString &, std::unique_ptr<TARInfo> &)
{
    abstractError();
}

void TdmCustomDataAccess::GetItemCostLayers(const QString &, TItemCostLines &, int)
{
    abstractError();
}

void TdmCustomDataAccess::GetItemCostLayers(const QString &, TItemCostLines &, const TItemCostLineClass &, int)
{
    abstractError();
}

Money TdmCustomDataAccess::GetUnpostedOrderQty(const QString &)
{
    abstractError();
}

Money TdmCustomDataAccess::GetUnpostedOrderQty(const QString &, int)
{
    abstractError();
}

bool TdmCustomDataAccess::HasItemCuts(const QString &, const QString &, int)
{
    abstractError();
}

// The count is left as passed in, not zeroed, so after a throw it says nothing about the
// documents.
void TdmCustomDataAccess::CountARDocuments(const QString &, const QString &, int &)
{
    abstractError();
}

// Adds no statement before throwing, but those the caller had already put in the list stay there;
// after a caught exception that list is not a complete posting.
void TdmCustomDataAccess::AddPostedGLBatchSQL(TSQLLines &, const QString &, const QString &, const QString &, const QString &, Money)
{
    abstractError();
}

void TdmCustomDataAccess::AddCompleteCPStageSQL(const QString &, const QString &, int, TSQLLines &)
{
    abstractError();
}

// Five strings stand in a row, and the statement list comes last, not first as in
// AddPostedGLBatchSQL and AddItemCopySQL. The compiler does not notice two strings in the wrong
// order.
void TdmCustomDataAccess::CopyOEHeaderSQL(const QString &, const QString &, const QString &, const QString &, const QString &, TSQLLines &)
{
    abstractError();
}

void TdmCustomDataAccess::AddItemCopySQL(TSQLLines &, const QString &, const QString &, int, quint8)
{
    abstractError();
}

// Throws rather than answering false, which a caller would read as a missing record and could act
// on.
bool TdmCustomDataAccess::CustBalExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::APInvSeqExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::ARDocExists(const QString &, const QString &, const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetARDueDate(const QString &, const QString &, const QString &, QDate &)
{
    abstractError();
}

bool TdmCustomDataAccess::POExists(const QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetPOReceipt(const QString &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::POLineExists(int)
{
    abstractError();
}

bool TdmCustomDataAccess::GetPOLineItem(int, QString &)
{
    abstractError();
}

// Both flags are plain bool references, so the caller's order has to match the implementation's; a
// swap compiles.
bool TdmCustomDataAccess::GetPOLineStatus(int, bool &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetPOExtraStatus(int, bool &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::ItemLocExists(const QString &, int)
{
    abstractError();
}

bool TdmCustomDataAccess::GetItemLocOnhand(const QString &, int, Money &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetSalesPersonDiscontinued(const QString &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetVendorCompany(const QString &, QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetVendorFlags(const QString &, bool &, bool &, bool &)
{
    abstractError();
}

bool TdmCustomDataAccess::GetOEJobNo(const QString &, const QString &, QString &)
{
    abstractError();
}

bool TdmCustomDataAccess::ItemCostExists(int)
{
    abstractError();
}

// Unlike GetItemInfo, this takes an existing TItemCostLine by reference, so the caller creates and
// owns the object that an implementation fills.
bool TdmCustomDataAccess::GetItemCostLine(int, TItemCostLine &)
{
    abstractError();
}

} // namespace zarn::posting
