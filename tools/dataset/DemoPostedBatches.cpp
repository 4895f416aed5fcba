/*
 * Builds three balanced journals and hands each to PostDemoJournal: a supplier invoice, a general
 * journal and a cheque batch. The account numbers are derived from the cash account in Sys, and
 * each journal is dated the first day of its own ledger's current period. Without a cash account
 * nothing is posted; without the supplier's invoice in AP just the first journal is left out.
 */
#include "DemoPostedBatches.h"
#include "DemoJournal.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"

namespace zarn::tools {

namespace {

QString pb(const char *s) { return QString::fromLatin1(s); }
// Raw units per cent are Scale / 100, so pbCents(13043) is 130.43 with no floating point involved.
db::Money pbCents(qint64 c) { return db::Money::fromRaw(c * (db::Money::Scale / 100)); }

} // namespace

void AddDemoPostedBatches(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    // The columns are read by position below: 0 is the cash account, 1 the GL period, 2 the AP
    // period.
    const QVariantList s = con.row(pb("SELECT CSHACCT, GLPERIOD, APPERIOD FROM Sys"));
    const QString cash = s.value(0).toString();
    if (cash.trimmed().isEmpty())
        return;
    // The other accounts by their account segment, in the cash account's
    // entity and cost centre.
    const QString prefix = cash.left(cash.size() - 4);
    // Swaps the last four characters of the cash account for another code: a cash account of
    // "01-00-1000" would give "01-00-2210" for "2210".
    const auto acct = [&](const char *natural) { return prefix + pb(natural); };
    const auto firstDay = [&](const QString &period) {
        return con.scalar(pb("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{pb("P"), period}}).toDate();
    };
    const QString glPeriod = s.value(1).toString(), apPeriod = s.value(2).toString();

    // The invoice's posting: the purchase and its GST against the payables
    // control, naming the supplier and its invoice.
    const QString vendor = con.scalar(pb("SELECT ID FROM AP WHERE REFERENCE = 'TRV001' AND [TYPE] = 'IN'")).toString();
    if (!vendor.isEmpty()) {
        const QString desc = pb("Underlay, booked to the wrong supplier");
        // The lines must balance: 130.43 + 19.57 = 150.00. The first two name the supplier and its
        // invoice number; the payables line does not.
        PostDemoJournal(sys, {pb("DEMO"),
                              pb("Supplier invoices"),
                              apPeriod,
                              firstDay(apPeriod),
                              {{acct("5000"), desc, pbCents(13043), {}, pb("AP"), pb("S"), vendor, pb("TR-1001")},
                               {acct("2210"), desc, pbCents(1957), {}, pb("AP"), pb("S"), vendor, pb("TR-1001")},
                               {acct("2000"), desc, {}, pbCents(15000), pb("AP")}}});
    }
    const QString desc = pb("Posted for correction");
    PostDemoJournal(sys, {pb("GJDEMO").rightJustified(8),
                          pb("Posted journal"),
                          glPeriod,
                          firstDay(glPeriod),
                          {{acct("6000"), desc, pbCents(4200), {}}, {acct("1000"), desc, {}, pbCents(4200)}}});
    // Takes the same 150.00 out of account 2000 that the supplier invoice put there, against
    // account 1000, and uses the AP period like the invoice.
    PostDemoJournal(sys, {pb("CHQDEMO").rightJustified(8),
                          pb("Posted cheques"),
                          apPeriod,
                          firstDay(apPeriod),
                          {{acct("2000"), desc, pbCents(15000), {}, pb("AP")}, {acct("1000"), desc, {}, pbCents(15000), pb("AP")}}});
}

} // namespace zarn::tools
