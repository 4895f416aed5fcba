// Ledger writes: the deposits of the demo's sales history (AR), written as
// they stand.
#include "DemoSalesHistory.h"
#include "DemoJournal.h"
#include "DemoOEPosting.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <algorithm>
#include <iterator>

namespace zarn::tools {

namespace {

QString sh(const char *s) { return QString::fromLatin1(s); }
QVariant shMoney(double v) { return QVariant::fromValue(db::Money::fromDouble(v)); }

// The first document number of these rows: a range the other demo
// documents leave free, below their highest number.
constexpr int kFirstNumber = 8601;

struct SoldItem {
    QString item;
    double price, cost;
    int type = 0;
};

} // namespace

void AddDemoSalesHistory(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    QStringList customers;
    {
        db::Query q(sys.MainCon(), sh("SELECT ID FROM CUST ORDER BY ID"));
        for (q.open(); !q.eof() && customers.size() < 4; q.next())
            customers << q[sh("ID")].asString();
    }
    // Sold items of several classes; each gets a category of its class's
    // kind where it has none.
    std::vector<SoldItem> items;
    {
        db::Query q(sys.MainCon(), sh("SELECT ITEM, PRICE, COST, CLASS, TYPE FROM ITEM WHERE TYPE IN (0, 4, 5) "
                                      "AND PRICE > 0 ORDER BY CLASS, ITEM"));
        QString lastClass;
        for (q.open(); !q.eof() && items.size() < 6; q.next()) {
            if (q[sh("CLASS")].asString() == lastClass && items.size() >= 3)
                continue;
            lastClass = q[sh("CLASS")].asString();
            items.push_back({q[sh("ITEM")].asString(), q[sh("PRICE")].asMoney().toDouble(), q[sh("COST")].asMoney().toDouble(),
                             q[sh("TYPE")].asInteger()});
        }
    }
    if (customers.isEmpty() || items.empty())
        return;
    const QStringList people{sh("Hemi Walker"), sh("Mei Lin Chen"), sh("Josh Patterson")};
    db::Transaction tx(con);
    for (const auto &[id, desc] : {std::pair{"FLR", "Floor coverings"}, std::pair{"WIN", "Window furnishings"}})
        con.execute(sh("INSERT INTO ItemCat (CatID, Descript) SELECT :C, :D WHERE NOT EXISTS "
                       "(SELECT 1 FROM ItemCat WHERE CatID = :C)"),
                    {{sh("C"), QLatin1String(id)}, {sh("D"), QLatin1String(desc)}});
    for (size_t i = 0; i < items.size(); ++i)
        con.execute(sh("UPDATE ITEM SET CATEGORY = :C WHERE ITEM = :I AND (CATEGORY IS NULL OR CATEGORY = '')"),
                    {{sh("C"), i % 2 ? sh("WIN") : sh("FLR")}, {sh("I"), items[i].item}});

    // This period's sales are made by the order engine and posted below as
    // the clerk posts them; the earlier ones were posted before the books
    // were opened here, and reached the ledger as the periods' takings and
    // the opening balances.
    const QDate periodStart =
        con.scalar(sh("SELECT P.[START] FROM PERIODS P, Sys S WHERE P.PERIOD = S.ARPERIOD")).toDate();
    std::vector<DemoSale> toPost;
    std::vector<QByteArray> codes; // the item codes the sales to post name
    codes.reserve(64);
    int number = kFirstNumber;
    int record = 0;
    const auto doc = [&](const QString &type, const QString &salesman, const QDate &date, bool posted, bool internal,
                         const std::vector<std::pair<const SoldItem *, double>> &lines) {
        const QString no = QString::number(number++).rightJustified(8);
        if (posted && !internal && type == sh("I") && periodStart.isValid() && date >= periodStart) {
            DemoSale sale{customers[number % customers.size()], sh("   101"), {}, salesman, date};
            for (const auto &[item, qty] : lines) {
                // A product comes on a supplier's order, which this sale
                // has none of: the engine cannot issue it.
                if (item->type == 0)
                    continue;
                codes.push_back(item->item.trimmed().toLatin1());
                sale.lines.push_back({codes.back().constData(), qty, ""});
            }
            if (!sale.lines.empty())
                toPost.push_back(std::move(sale));
            return std::pair{QString(), QString()};
        }
        double subTotal = 0, cost = 0;
        // Each line's amount in cents, as the document engine keeps it.
        for (const auto &[item, qty] : lines) {
            subTotal += db::roundHalfAway(item->price * qty, 2);
            cost += item->cost * qty;
        }
        const QString customer = customers[number % customers.size()];
        // Tax at the demo's 15 %, so that each document prints adding up.
        const double tax = db::roundHalfAway(subTotal * 0.15, 2);
        con.execute(sh("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, \"DATE\", REQDDATE, LAYDATE, SUBTOTAL, FEDTAX, COST, "
                       "SALESCOST, POSTED, COMPLETE, INTERNAL, STOCKTRANS, ENTITY) VALUES (:N, :T, :C, :S, :D, :D, :D, :A, :X, "
                       ":K, :B, :P, :P, :INT, FALSE, '01')"),
                    {{sh("N"), no}, {sh("T"), type}, {sh("C"), customer}, {sh("S"), salesman}, {sh("D"), date},
                     {sh("A"), shMoney(subTotal)}, {sh("X"), shMoney(tax)}, {sh("K"), shMoney(cost)}, {sh("B"), shMoney(cost * 1.05)},
                     {sh("P"), posted}, {sh("INT"), internal}});
        int order = 0;
        for (const auto &[item, qty] : lines)
            con.execute(sh("INSERT INTO OEDET (NUMBER, TYPE, RECORDNO, LISTORDER, ITEM, \"DESC\", QTYORDER, QTYSHIP, PRICE, EXTEND, "
                           "COST, SALESCOST, TAXABLE, ROUNDING) SELECT :N, :T, :R, :L, ITEM, \"DESC\", :Q, :Q, :P, :X, :K, :B, 'S', 0 "
                           "FROM ITEM WHERE ITEM = :I"),
                        {{sh("N"), no}, {sh("T"), type}, {sh("R"), ++record}, {sh("L"), ++order}, {sh("I"), item->item}, {sh("Q"), qty},
                         {sh("P"), shMoney(item->price)}, {sh("X"), shMoney(db::roundHalfAway(item->price * qty, 2))},
                         {sh("K"), shMoney(item->cost)}, {sh("B"), shMoney(item->cost * 1.05)}});
        return std::pair{no, customer};
    };
    // Two years, month by month up to this month: each salesperson an
    // invoice of two lines, and a credit every third month. This month's
    // fall on today at the latest, so that each salesperson has sold this
    // month and this year whatever day the demo is made on.
    const QDate from(today.year() - 1, 1, 1);
    for (QDate month = from; month <= today; month = month.addMonths(1))
        for (int p = 0; p < people.size(); ++p) {
            const QDate day = std::min(QDate(month.year(), month.month(), std::min(5 + 7 * p, month.daysInMonth())), today);
            const SoldItem &a = items[size_t(p + month.month()) % items.size()];
            const SoldItem &b = items[size_t(p + 2 * month.month() + 1) % items.size()];
            doc(sh("I"), people[p], day, true, false, {{&a, 2.0 + p + month.month() % 4}, {&b, 1.0 + month.month() % 3}});
            // Credits wait unposted and not complete: the posting runs of
            // the demo take none of them.
            if (month.month() % 3 == p)
                doc(sh("C"), people[p], day, false, false, {{&a, -1.0}});
        }
    // An internal document (counts nothing in the delivered counts): the
    // shop's own showroom work, done at no charge. The engine takes nothing
    // stocked on one, so its line is the first item sold that is not.
    // It keeps its place in this range, so the documents after it keep
    // their customers, and is made after the sales below, so they keep
    // their numbers.
    ++number;
    std::vector<DemoSale> own;
    const auto service = std::find_if(items.begin(), items.end(), [](const SoldItem &i) { return i.type == itNonInventory; });
    if (service != items.end()) {
        codes.push_back(service->item.trimmed().toLatin1());
        own.push_back(
            {customers[number % customers.size()], sh("   101"), {{codes.back().constData(), 1.0, "", "0"}}, people[0], today});
        own.back().internal = true;
    }
    // An unposted invoice with two deposits against it, already taken into
    // the invoice (nothing left of them), so the receivables still agree
    // with the ledger.
    const auto [unposted, payer] = doc(sh("I"), people[1], today, false, false, {{&items[1], 4.0}});
    int deposits = 0;
    // Each deposit closed by the row that gave it to the invoice, as
    // applying an unapplied payment leaves it.
    for (const double deposit : {50.0, 75.0}) {
        const QString reference = sh("SHDP%1").arg(++deposits, 2, 10, QLatin1Char('0'));
        for (const char *type : {"UN", "DR"})
            con.execute(sh("INSERT INTO AR (ID, INVNO, REFERENCE, TYPE, AMT, BAL, \"DATE\", \"DESC\") "
                           "VALUES (:C, :N, :R, :T, :A, 0, :D, 'Deposit')"),
                        {{sh("C"), payer}, {sh("N"), unposted}, {sh("R"), reference}, {sh("T"), QLatin1String(type)},
                         {sh("A"), shMoney(deposit)}, {sh("D"), today}});
    }

    // Job-costing entries of two jobs.
    for (const auto &[job, desc] : {std::pair{"   101", "Harbour View Apartments"}, std::pair{"   102", "Lakeside Showroom Refit"}})
        con.execute(sh("INSERT INTO JOBS (JOBNO, \"DESC\") SELECT :J, :D WHERE NOT EXISTS (SELECT 1 FROM JOBS WHERE JOBNO = :J)"),
                    {{sh("J"), QLatin1String(job)}, {sh("D"), QLatin1String(desc)}});
    struct Entry {
        const char *job, *type, *desc;
        double amount;
        int daysAgo;
    };
    for (const Entry &e : {Entry{"   101", "IN", "Progress claim 1", 12500, 40}, Entry{"   101", "EX", "Carpet supplied", 6200, 35},
                           Entry{"   101", "EX", "Installation labour", 2100, 30}, Entry{"   101", "IN", "Progress claim 2", 4800, 10},
                           Entry{"   102", "IN", "Deposit", 3000, 20}, Entry{"   102", "EX", "Vinyl planks", 1850, 15}})
        con.execute(sh("INSERT INTO JC (JOBNO, \"DATE\", \"DESC\", TYPE, AMT) VALUES (:J, :D, :X, :T, :A)"),
                    {{sh("J"), QLatin1String(e.job)}, {sh("D"), today.addDays(-e.daysAgo)}, {sh("X"), QLatin1String(e.desc)},
                     {sh("T"), QLatin1String(e.type)}, {sh("A"), shMoney(e.amount)}});

    // A special that ended yesterday and a current one, each with a line
    // sold on it. Ended means before today on the 1st of a month too: a
    // special ending today still runs today, and completing a document
    // priced on it would ask for its new price.
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate ended = today.addDays(-1);
    struct Special {
        const SoldItem *item;
        QDate start, end;
        const char *desc;
    };
    for (const Special &sp : {Special{&items[0], monthStart.addDays(-20), ended, "End of season carpet"},
                              Special{&items[items.size() > 2 ? 2 : 0], today.addDays(-7), today.addDays(14), "Winter blinds"}}) {
        con.execute(sh("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_A, PRICE_B, PRICE_C, PRICE_D, PRICE_E) "
                       "VALUES (:I, :S, :E, :D, :P, :P, :P, :P, :P)"),
                    {{sh("I"), sp.item->item}, {sh("S"), sp.start}, {sh("E"), sp.end}, {sh("D"), QLatin1String(sp.desc)},
                     {sh("P"), db::roundHalfAway(sp.item->price * 0.85, 2)}});
        // Sold at the special's price, marked as sold on special.
        const SoldItem onSale{sp.item->item, db::roundHalfAway(sp.item->price * 0.85, 2), sp.item->cost, sp.item->type};
        const auto [no, customer] = doc(sh("I"), people[2], sp.start, true, false, {{&onSale, 3.0}});
        // One made by the order engine is priced on the special by it.
        if (!no.isEmpty())
            con.execute(sh("UPDATE OEDET SET ONSALE = TRUE, SALEDATE = :D WHERE NUMBER = :N AND TYPE = 'I'"),
                    {{sh("D"), sp.start}, {sh("N"), no}});
    }
    // A customer who buys at price level C.
    con.execute(sh("UPDATE CUST SET PRICE_CODE = 'C' WHERE ID = :C"), {{sh("C"), customers.last()}});
    tx.commit();
    std::move(own.begin(), own.end(), std::back_inserter(toPost));
    PostDemoDocuments(sys, sh("The demo's sales of this period"), AddCompletedDemoInvoices(sys, today, toPost));
}

} // namespace zarn::tools
