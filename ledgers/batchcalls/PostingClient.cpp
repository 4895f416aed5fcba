/*
 * Turns each posting command into one call of the posting library. Commands for a batch go through
 * one helper and commands with nothing but the caller through another; the rest fetch the caller
 * themselves because their exports take other arguments. The user and path are read from the main
 * connection at every call, so nothing is kept between calls.
 */
#include "zarn/ledgers/PostingClient.h"

#include "zarn/ledgers/ProgramSys.h"

#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"

namespace zarn::ledgers {

namespace {

// The logged-on user and the dataset path the library opens its own
// connection on.
struct Caller {
    QString user, path;
};

// ProgramSys() throws when no dataset is open, so a posting command stops here before the library
// is called.
Caller caller()
{
    const db::ConnectionPtr &con = ProgramSys().MainCon();
    return {con->userName(), con->path()};
}

bool batchCall(const char *exportName, const QString &batch)
{
    const Caller c = caller();
    return CallPostingBatch(QLatin1String(exportName), batch, c.user, c.path);
}

bool userCall(const char *exportName)
{
    const Caller c = caller();
    return CallPostingUser(QLatin1String(exportName), c.user, c.path);
}

} // namespace

bool PostAPInvoices(const QString &batch) { return batchCall("APInvoicePosting", batch); }
bool PostAPDrCrMemos() { return userCall("APDRCRPosting"); }
bool PostPreparedCheques(const QString &batch) { return batchCall("APPreparedChequesPosting", batch); }
bool PostManualCheques() { return userCall("APManualChequesPosting"); }

bool ApplyAPCredits(const QString &code, bool isCustomer)
{
    const Caller c = caller();
    return CallPostingFunction(code, c.user, c.path, QStringLiteral("APApplyCredits"), isCustomer);
}

bool PostARPayments(const QString &batch) { return batchCall("ARPaymentPosting", batch); }
bool PostARInvoices(const QString &batch) { return batchCall("ARInvoicePosting", batch); }
bool PostARDrCrMemos() { return userCall("ARDRCRPosting"); }

void PostAllARInvoices()
{
    const Caller c = caller();
    CallPostingUserNoResult(QStringLiteral("ARInvoiceAllPosting"), c.user, c.path);
}

bool PostARRefunds(const QString &batch) { return batchCall("ARRefundPosting", batch); }

// The call takes a date with a time, so the day goes over as its midnight.
bool ApplyARUnapplied(const QString &customer, const QDate &date)
{
    const Caller c = caller();
    return CallPostingApplyUN(customer, c.user, c.path, QDateTime(date, QTime(0, 0)));
}

bool ConfirmARPayments(const QDate &postingDate, const PaymentGroups &groups, const QString &entity,
                       const QString &period)
{
    const Caller c = caller();
    // The five flags are plain booleans handed over by position: a swap would still compile and
    // would confirm the wrong payment group.
    return CallPostingPaymentConfirm(QDateTime(postingDate, QTime(0, 0)),
                                     {groups.cashAndCheques, groups.eftpos, groups.creditCards, groups.debitCards,
                                      groups.finance},
                                     entity, period, c.user, c.path);
}

} // namespace zarn::ledgers
