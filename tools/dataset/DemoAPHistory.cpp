#include "DemoAPHistory.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/sqlstatements/APInsertSQL.h"

namespace zarn::tools {

namespace {

QString ap(const char *s) { return QString::fromLatin1(s); }
db::Money apMoney(qint64 cents) { return db::Money::fromRaw(cents * 100); }

} // namespace

void AddDemoAPHistory(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // The second and third vendors: the first is left to the tests that
    // enter their own rows for it.
    const QString tasman = con.scalar(ap("SELECT MIN(ID) FROM VEND")).toString();
    const QString southern = con.scalar(ap("SELECT MIN(ID) FROM VEND WHERE ID > :A"), {{ap("A"), tasman}}).toString();
    const QString underlays = con.scalar(ap("SELECT MIN(ID) FROM VEND WHERE ID > :A"), {{ap("A"), southern}}).toString();
    // The refund's customer: the third, away from the ones the receivables
    // demo rows use most.
    const QString first = con.scalar(ap("SELECT MIN(ID) FROM CUST")).toString();
    const QString second = con.scalar(ap("SELECT MIN(ID) FROM CUST WHERE ID > :A"), {{ap("A"), first}}).toString();
    const QString customer = con.scalar(ap("SELECT MIN(ID) FROM CUST WHERE ID > :A"), {{ap("A"), second}}).toString();
    if (southern.isEmpty() || underlays.isEmpty() || customer.isEmpty())
        return;
    const QString customerEntity = con.scalar(ap("SELECT ENTITY FROM CUST WHERE ID = :I"), {{ap("I"), customer}}).toString();

    // Each row's sequence from the reference counter, as the postings take
    // theirs; outside the unit, as numbers always are.
    TSysNumbers numbers = SysNumbers();
    const auto seq = [&numbers] { return numbers.NextReference(6); };
    const QString batch = ap("DEMO");

    sqlstatements::TSQLLines lines;
    const auto add = [&lines](const sqlstatements::TAPInsertValues &v) {
        sqlstatements::TSQLStatement st;
        sqlstatements::APInsertSQL(v, st);
        lines.AddSQL(st);
    };
    // Open: 864.00 of carpet, 40.00 of it credited for a short roll.
    const QDate carpetDate = today.addDays(-24);
    add({southern, ap("SC-20417"), ap(DemoAPOpenInvoice), seq(), ap("Carpet, Harbour Twist 4m"), ap("IN"), batch, {}, {},
         carpetDate, carpetDate.addDays(30), {}, {}, apMoney(82400), apMoney(86400), {}, apMoney(86400), {}});
    add({southern, ap("SC-20417"), ap(DemoAPOpenInvoice), seq(), ap("Credit note CN-311, short roll"), ap("CR"), batch, {},
         {}, today.addDays(-10), {}, {}, {}, {}, apMoney(4000), {}, {}, {}});
    // Open and past due.
    const QDate underlayDate = today.addDays(-40);
    add({underlays, ap("CU-7730"), ap(DemoAPPastDueInvoice), seq(), ap("Underlay, 12 rolls"), ap("IN"), batch, {}, {},
         underlayDate, underlayDate.addDays(30), {}, {}, apMoney(31250), apMoney(31250), {}, apMoney(31250), {}});
    // Paid by cheque last year: the invoice settled, its payment row beside
    // it. December, so that it stays within the demo's 400 days on any day.
    const QDate paidDate(today.year() - 1, 12, 1), paidOn(today.year() - 1, 12, 15);
    add({southern, ap("SC-19022"), ap(DemoAPPaidInvoice), seq(), ap("Vinyl, Seaview range"), ap("IN"), batch, {}, {},
         paidDate, paidDate.addDays(30), {}, paidOn, {}, apMoney(143000), {}, apMoney(143000), {}});
    add({southern, ap("SC-19022"), ap(DemoAPPaidInvoice), seq(), ap("Cheque #1187"), ap("PA"), batch, {}, ap("  1187"),
         paidOn, {}, paidOn, paidOn, {}, apMoney(143000), {}, {}, {}});
    // A refund the shop owes a customer, paid out through the payables.
    const QDate refundDate = today.addDays(-5);
    add({{}, ap("RF-1002"), ap(DemoAPRefund), seq(), ap("Refund, blinds order cancelled"), ap("IN"), batch, customerEntity,
         {}, refundDate, refundDate, {}, {}, apMoney(8500), apMoney(8500), {}, apMoney(8500), customer});

    db::Transaction tx(con);
    sqlstatements::RunSQLLines(lines, con);
    tx.commit();
}

} // namespace zarn::tools
