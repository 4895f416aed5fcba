#include "DemoPostedSales.h"

#include "../DemoData.h"
#include "DemoJournal.h"
#include "DemoOEPosting.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

namespace zarn::tools {

namespace {

QString ps(const char *s) { return QString::fromLatin1(s); }

// Invoices numbered from `first` on, as the shop's counter would number
// them had it stood there; the counter is put back after.
QStringList numberedFrom(TdmSys &sys, const QDate &today, int first, const std::vector<DemoSale> &sales)
{
    db::Connection &con = *sys.MainCon();
    const QString counter = QLatin1String(counters::Invoice.field);
    const QVariant saved = con.scalar(ps("SELECT %1 FROM Sys").arg(counter));
    con.execute(ps("UPDATE Sys SET %1 = :N").arg(counter), {{ps("N"), first}});
    sys.Sys().refresh();
    const QStringList numbers = AddCompletedDemoInvoices(sys, today, sales);
    con.execute(ps("UPDATE Sys SET %1 = :N").arg(counter), {{ps("N"), saved}});
    sys.Sys().refresh();
    return numbers;
}

QString customer(int id) { return QString::number(id).rightJustified(6); }

} // namespace

void AddDemoPostedSales(TdmSys &sys, const QDate &today)
{
    // Six days ago and three days ago (this month's first day at the
    // earliest), so that each paid invoice is paid on two days.
    const QDate sixDaysAgo = daysAgoThisMonth(today, 6), threeDaysAgo = daysAgoThisMonth(today, 3);
    // The builders' customers, each with their own salesperson; the
    // customers of the clearance job delivered to its site.
    const QStringList builders = numberedFrom(
        sys, today, kDemoPostedSalesDocument,
        {{customer(9372), ps("581"), {{"R-TASMAN-01", 10, "", "129.00"}, {"S-HARBOUR-01", 3.2, "", "69.00"}},
          ps("Hemi Walker"), sixDaysAgo},
         {customer(9373), ps("582"), {{"R-VINOAK-01", 4, "", "69.00"}}, ps("Mei Lin Chen"), today}});
    // Households are priced with GST included: 149.00 and 69.00 a metre
    // before it.
    std::vector<DemoSale> clearance{
        {customer(1009), ps("580"), {{"R-ASPEN-01", 10, "", "171.35"}, {"S-HARBOUR-01", 3.2, "", "79.35"}},
         ps("Hemi Walker"), threeDaysAgo},
        {customer(1004), ps("580"), {{"R-VINOAK-01", 6, "", "79.35"}}, ps("Mei Lin Chen"), threeDaysAgo}};
    for (DemoSale &s : clearance) {
        s.street = ps("14 Totara Crescent");
        s.town = ps("Tarrowdale");
    }
    // The new-home household's vinyl goes on account, to be paid later.
    clearance.back().onAccount = true;
    QStringList cleared;
    {
        // The Aspen roll is partly reserved: the salesperson is told so
        // when the line takes it, and goes on. Any other question stops the
        // demo.
        ui::ScopedScriptedPrompter told({ps("ok")});
        cleared = numberedFrom(sys, today, kDemoVendorSalesDocument, clearance);
    }
    PostDemoDocuments(sys, ps("The month's posted roll sales"), builders + cleared);

    // The builder's invoice on account paid by cheque and then at the
    // counter by EFTPOS, against the receivable the posting gave it, as the
    // entry's pick gives it; the refurbishment paid on completion, so the
    // posting took its invoice in cash, and the new home's is owed. Fixed references, so that
    // the numbers later demo rows take stay as they were.
    const QString period = sys.Sys()[ps("ARPERIOD")].asString();
    const QString builder = customer(9372), invoice = builders.value(0);
    const QString receivable =
        sys.MainCon()
            ->scalar(ps("SELECT REFERENCE FROM AR WHERE ID = :I AND INVNO = :N AND [TYPE] = 'IN'"),
                     {{ps("I"), builder}, {ps("N"), invoice}})
            .toString();
    const auto paid = [&](const char *ref, const char *method, const char *receipt, qint64 dollars, const QDate &day) {
        return DemoPayment{builder,    QLatin1String(method), QLatin1String(receipt), QLatin1String(ref),
                           receivable, invoice,               db::Money(dollars),     DemoDayInPeriod(sys, period, day)};
    };
    PostDemoPayments(sys, ps("The builder's payments of invoice %1").arg(invoice.trimmed()),
                     QLatin1String(kDemoRollSalesPaymentBatch), ps("Matai Builders paid"), DemoDayInPeriod(sys, period, today),
                     false,
                     {paid("RSP001", "C", "CHQ 3318", 1000, sixDaysAgo),
                      paid("RSP002", "E", "EFT 88120", 500, daysAgoThisMonth(today, 2))});
}

} // namespace zarn::tools
