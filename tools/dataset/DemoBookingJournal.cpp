#include "DemoBookingJournal.h"
#include "DemoJournal.h"
#include "SupplierInvoiceBatch.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString bjText(const char *s) { return QString::fromLatin1(s); }

} // namespace

void AddDemoBookingJournal(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString apAcct = con.scalar(bjText("SELECT APACCT FROM Sys")).toString();
    // The laying job's contractor and customer, and the measurer.
    const QVariantList laid = con.row(bjText("SELECT VENDID, CUSTID FROM Booking WHERE ID = 'LB0001'"));
    // The paid job's document: the shop's first invoice (the laid order's
    // own bookings are the layer's and the measurer's only).
    const QVariantList invoice = con.row(bjText("SELECT NUMBER, \"TYPE\" FROM OE WHERE \"TYPE\" = 'I' ORDER BY NUMBER"));
    const QVariantList measure = con.row(bjText("SELECT VENDID FROM Booking WHERE ID = 'LB0002'"));
    if (apAcct.trimmed().isEmpty() || laid.isEmpty() || measure.isEmpty())
        return;
    // The contract installers' account beside the payables control.
    const QString costs = apAcct.left(apAcct.size() - 4) + bjText("5200");
    const QString installer = laid.value(0).toString(), measurer = measure.value(0).toString();

    db::Transaction tx(con);
    const struct {
        const char *id;
        const QString &vend;
        int begin, end, start, finish;
        bool withDocument;
        const char *todo;
    } bookings[] = {{kDemoPaidLaying, installer, -6, -5, 480, 1020, true, "Lay lounge and hall carpet"},
                    {kDemoPaidMeasure, measurer, -4, -4, 540, 600, false, "Measure bedrooms"}};
    for (const auto &b : bookings)
        con.execute(bjText("INSERT INTO Booking (ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, TODO, OEINV, "
                           "OEDT, Confirmed, PaidFor) VALUES (:I, :V, :C, :B, :E, :S, :F, :T, :N, :D, :Y, :Y)"),
                    {{bjText("I"), bjText(b.id)},
                     {bjText("V"), b.vend},
                     {bjText("C"), laid.value(1)},
                     {bjText("B"), today.addDays(b.begin)},
                     {bjText("E"), today.addDays(b.end)},
                     {bjText("S"), b.start},
                     {bjText("F"), b.finish},
                     {bjText("T"), bjText(b.todo)},
                     {bjText("N"), b.withDocument ? invoice.value(0) : QVariant(QString())},
                     {bjText("D"), b.withDocument ? invoice.value(1) : QVariant(QString())},
                     {bjText("Y"), true}});

    tx.commit();

    // The contractors' invoices (and the installer's credit note) on the
    // contract installers' account, each quoting its booking, made in the
    // AP invoice batch and posted by the payables.
    const QString apPeriod = con.scalar(bjText("SELECT APPERIOD FROM Sys")).toString();
    const struct {
        const QString &vend;
        const char *invc, *desc;
        int days;
        qint64 cents; // < 0 a credit note
    } rows[] = {
        {installer, kDemoPaidLaying, "Laying invoice - lounge and hall", -3, 25000},
        {measurer, kDemoPaidMeasure, "Measure fee - bedrooms", -2, 10000},
        {installer, "CN0118", "Credit note - unused underlay", -1, -4000},
    };
    SupplierInvoiceBatch batch{bjText(kDemoJournalBatch), bjText("Contractor invoices"), apPeriod,
                               DemoDayInPeriod(sys, apPeriod, today), {}};
    for (const auto &r : rows) {
        const QDate date = DemoDayInPeriod(sys, apPeriod, today.addDays(r.days));
        const db::Money amount = db::Money::fromRaw(r.cents * (db::Money::Scale / 100));
        batch.invoices.push_back({r.vend, bjText(r.invc), bjText(r.desc), date, date.addDays(20),
                                  {{costs, bjText(r.desc), bjText("E"), amount}}});
    }
    PostDemoSupplierInvoices(sys, batch);
}

} // namespace zarn::tools
