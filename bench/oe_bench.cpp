// Order Entry tools speed: the work-in-progress update over 10,000 and
// 100,000 customers (one unposted invoice each), and the integrity report
// over 1,000 and 10,000 completed invoices of three lines. Prints the count
// of runs each figure is the best of, then "name: seconds" per size and the
// ratio of the larger to the smaller, which should stay near 10; and each
// figure again as "name floor: ours floor ratio" beside a floor on the
// database's C interface (sqlite3 or libpq, CInterface.h), measured by turns.
//
//   zarn-bench-oe [postgresql://...]
//
// Without an argument the dataset is a SQLite file.
//
// The floors:
// - wip update: the same two set statements (the missing balances added,
//   every balance's WIP summed from its documents) in one unit. Its writes
//   are the very values ours writes, so it commits them.
// - integrity report: the same look-up tables read into hashes, the
//   documents read in the report's order, and per document its record
//   number, its record lock taken and given back as ours takes it (a row
//   of zarn_locks, with the server's advisory lock on PostgreSQL), its
//   lines, each item once per run, and the issued stock of stock lines; the
//   same checks and sums done here, each problem as a text line of the
//   report's columns, and the system's tax and cash accounts checked last.
//   Once ours has corrected what it could, it writes nothing else.
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Money.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/oe/OEIntegrityRpt.h"
#include "zarn/oe/UpdateWIP.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <cstdio>

using namespace zarn;

namespace {

// Adds customers numbered `from` up to `from + count - 1`, so a later call with a higher `from`
// extends the set instead of remaking it. The one document of each has 100 + 15, so the WIP update
// should give these customers 115.
void makeCustomers(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    for (int c = from; c < from + count; ++c) {
        const QString id = QString::number(c).rightJustified(6);
        con.execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES (:I, :C)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("C"), QStringLiteral("Bench customer %1").arg(c)}});
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, POSTED) VALUES (:I, 'O', :N, 100, 15, FALSE)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("N"), QStringLiteral("W%1").arg(c).rightJustified(8)}});
    }
    // The floor reads through a connection of its own, which sees these rows only once they are
    // committed.
    tx.commit();
}

// The three lines of 2 at 50 extend to 100 each and so agree with the stored subtotal of 300; the
// tax of 45 is 15% of that. COMPLETE true and POSTED false are what the report's query selects on.
void makeInvoices(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    for (int d = from; d < from + count; ++d) {
        // Padded to eight characters, B7 with six blanks before it. The report later looks
        // documents up by this exact text, blanks included.
        const QString number = QStringLiteral("B%1").arg(d).rightJustified(8);
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, COST, SALESCOST, POSTED, COMPLETE, "
                                   "SALESMAN, TERMS) VALUES ('1001', 'I', :N, 300, 45, 0, 0, FALSE, TRUE, 'Hemi Walker', '')"),
                    {{QStringLiteral("N"), number}});
        // Record numbers run from 1 within a document. Together with type and number they identify
        // a line when its extension is corrected or its issued stock is read.
        for (int l = 1; l <= 3; ++l)
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyShip, Price, Extend, Cost, "
                                       "SalesCost, Taxable, Rounding) VALUES ('I', :N, :R, :I, 'Bench', 2, 50, 100, 0, 0, 'S', 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("R"), double(l)},
                         {QStringLiteral("I"), QStringLiteral("ASPEN-OAT").rightJustified(15)}});
    }
    tx.commit();
}

// The WIP update on the C interface: the same two statements, one unit.
void floorWip(bench::CFloor &c)
{
    c.begin();
    // Must come before the update, which changes existing balance rows only. NOT EXISTS lets the
    // statement be repeated: a second run over the same customers adds nothing.
    c.run("INSERT INTO custbal (custid, wip, balance, future, \"current\", over30, over60, over90, credit) "
          "SELECT c.id, 0, 0, 0, 0, 0, 0, 0, 0 FROM cust c WHERE NOT EXISTS (SELECT 1 FROM custbal b WHERE b.custid = c.id)");
    // A customer without open documents sums to NULL, which COALESCE turns into 0, so an old WIP
    // figure is cleared and not left standing. A document whose posted flag is NULL counts as
    // unposted. Balances whose customer is not in cust are left alone.
    c.run("UPDATE custbal SET wip = COALESCE((SELECT SUM(o.subtotal + o.fedtax) FROM oe o WHERE o.id = custbal.custid "
          "AND o.type IN ('I', 'C', 'O') AND (o.posted = FALSE OR o.posted IS NULL)), 0) "
          "WHERE EXISTS (SELECT 1 FROM cust c WHERE c.id = custbal.custid)");
    c.commit();
}

// What the integrity report takes from the open system, as ours has it
// at hand before it runs.
struct ReportSettings {
    // Splits an account into entity, cost centre and natural account, and joins such parts again,
    // for the account checks.
    AccountLayout layout;
    // multiAcct demands a known entity on the document and tests accounts under every entity;
    // multiLoc demands a location on stock lines; jobCosting demands a known job.
    bool multiAcct = false, multiLoc = false, jobCosting = false;
};

// The interface hands values over as text, and the two databases spell a true flag differently: 1
// from SQLite, t from libpq. Other text, the empty one included, counts as false.
bool isTrue(const QString &v)
{
    return v == QLatin1String("1") || v == QLatin1String("t") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Text that does not parse as an amount, such as an empty one, becomes zero, so the sums and
// comparisons need no case for it.
Money money(const QString &v)
{
    return Money::parse(v).value_or(Money());
}

// Used both when a look-up table is filled and when it is asked, so codes match whatever their
// padding or letter case: "  1001" and "1001" give the same key. Leaving it out on one side would
// report good codes as not on file.
QString upKey(const QString &s)
{
    return s.trimmed().toUpper();
}

// The key of a table's advisory locks on PostgreSQL, as the data layer
// makes it.
qint32 tableKey(const QString &table)
{
    // An FNV-1a hash taken over UTF-16 units; the unsigned type makes the multiplication wrap
    // modulo 2^32. Changing a constant gives another key, and the floor would then no longer meet
    // the data layer's locks.
    quint32 h = 2166136261u;
    for (QChar ch : table)
        h = (h ^ ch.unicode()) * 16777619u;
    // The two-key form of PostgreSQL's advisory locks takes signed 32-bit integers, so hashes from
    // 2^31 up have to become negative to pass the cast.
    return qint32(h);
}

// The integrity report on the C interface. Answers the problem lines.
int floorIntegrity(bench::CFloor &c, const ReportSettings &set)
{
    // One buffer shared by all the small look-up queries below. Each call of `read` overwrites it,
    // so a result has to be used up before the next call.
    std::vector<QStringList> rows;
    const auto read = [&](const char *sql) -> std::vector<QStringList> & {
        rows.clear();
        c.run(sql, {}, &rows);
        return rows;
    };
    const auto keys = [&](const char *sql) {
        QSet<QString> out;
        for (const QStringList &r : read(sql))
            out.insert(upKey(r[0]));
        return out;
    };
    // Maps a code to its flag, so one look-up tells three cases apart: missing, present and clear,
    // present and set. When two rows share a key, the later one stands.
    const auto flags = [&](const char *sql) {
        QHash<QString, bool> out;
        for (const QStringList &r : read(sql))
            out.insert(upKey(r[0]), isTrue(r[1]));
        return out;
    };
    const QSet<QString> cstCtrs = keys("SELECT cstctr FROM cstctr"), terms = keys("SELECT \"desc\" FROM terms"),
                        jobs = keys("SELECT jobno FROM jobs"), entities = keys("SELECT entity FROM entity");
    // Kept as a list beside the set: the set answers whether an entity exists, the list gives the
    // ones to build accounts for, in a fixed order.
    QStringList entityList;
    for (const QStringList &r : read("SELECT entity FROM entity ORDER BY entity"))
        entityList << r[0].trimmed();
    QSet<QString> commissions;
    for (const QStringList &r : read("SELECT number, doctype FROM commissn"))
        commissions.insert(upKey(r[0].trimmed() + QLatin1Char('|') + r[1].trimmed()));
    const QHash<QString, bool> salesmen = flags("SELECT salesman, discontd FROM salesmen"),
                               customers = flags("SELECT id, inactive FROM cust"),
                               vendors = flags("SELECT id, inactive FROM vend"), headers = flags("SELECT acct, header FROM acct");
    QHash<QString, double> rates;
    for (const QStringList &r : read("SELECT id, rate FROM gstrates"))
        rates.insert(upKey(r[0]), r[1].toDouble());
    QHash<int, QString> locations;
    for (const QStringList &r : read("SELECT id, shortname FROM itemlocations"))
        locations.insert(r[0].toInt(), r[1].trimmed());

    std::vector<QStringList> docs;
    // The code below reads these columns by position, so a column added in the middle shifts the
    // rest. The outer joins keep documents whose sales person or customer is missing, which are
    // among the problems to report. The order brings a sales person's documents together, so one
    // heading serves them all.
    c.run("SELECT o.type, o.number, o.id, o.subtotal, o.fedtax, o.salestax, o.cost, o.salescost, o.terms, o.jobno, "
          "o.entity, o.taxincl, o.internal, o.stocktrans, o.costcenter, o.salesman AS docsalesman, s.salesman, "
          "s.department, c.company FROM oe o LEFT OUTER JOIN salesmen s ON o.salesman = s.salesman "
          "LEFT OUTER JOIN cust c ON c.id = o.id WHERE o.complete = TRUE AND (o.posted = FALSE OR o.posted IS NULL) "
          "AND TRIM(o.type) IN ('I', 'C') ORDER BY s.department, s.salesman, o.type, o.number",
          {}, &docs);
    QStringList report{QStringLiteral("%1 documents to check.").arg(docs.size())};
    struct Item {
        int type = 0;
        QString rev, inv, cos;
    };
    // Items already looked up in this run. An empty optional records that the item is not on file,
    // so a missing item is not queried again either.
    QHash<QString, std::optional<Item>> items;
    QString lastSalesman, lastDepartment;
    // The record lock of a document, as the data layer takes it.
    const QString session = QString::number(900000 + getpid() % 100000);
    const QString lockKey = QString::number(tableKey(QStringLiteral("oe")));
    const QString host = QSysInfo::machineHostName(), pid = QString::number(getpid());
    // Counts the calls of `add`; the lines on the system's accounts at the end are not included.
    int problems = 0;

    for (const QStringList &doc : docs) {
        // Number and customer stay as stored, since blanks matter when the number goes back into a
        // query; the type is trimmed for comparing, while queries get doc[0]. The salesman in
        // column 16 comes from the joined table and serves the headings, the one in column 15 is
        // the document's own and is the one checked.
        const QString type = doc[0].trimmed(), number = doc[1], id = doc[2], salesman = doc[16].trimmed(),
                      department = doc[17].trimmed(), costCentre = doc[14].trimmed(), docSalesman = doc[15].trimmed(),
                      docTerms = doc[8].trimmed(), jobNo = doc[9].trimmed(), entity = doc[10].trimmed();
        const bool taxIncl = isTrue(doc[11]), internal = isTrue(doc[12]), stockTrans = isTrue(doc[13]);
        const auto add = [&](const QString &text, bool fixed = false) {
            // Headings are written with the first problem of a sales person, not with the first
            // document, so people without problems take no lines.
            if (salesman != lastSalesman) {
                report << QString();
                if (department != lastDepartment)
                    report << QStringLiteral("Department : ") + department;
                report << QStringLiteral("Sales Person : ") + salesman << QString();
                lastSalesman = salesman;
                lastDepartment = department;
            }
            ++problems;
            // Fixed columns of 1, 10, 6, 25, 80 and 1 characters with a blank between, 128 in all.
            // The company and the text are cut to their width; a longer number or customer would
            // push the line wider. The star marks a value that was corrected.
            report << type.leftJustified(1) + QLatin1Char(' ') + number.trimmed().rightJustified(10) + QLatin1Char(' ')
                    + id.trimmed().rightJustified(6) + QLatin1Char(' ') + doc[18].trimmed().leftJustified(25, u' ', true)
                    + QLatin1Char(' ') + text.left(80).leftJustified(80) + QLatin1Char(' ')
                    + (fixed ? QStringLiteral("*") : QStringLiteral(" "));
        };
        std::vector<QStringList> recNo;
        // The lock is held on the record number, which the main query does not fetch, so it costs
        // one query per document.
        c.run("SELECT zrecno FROM oe WHERE number = ? AND type = ?", {number, doc[0]}, &recNo);
        const QString rec = recNo.empty() ? QString() : recNo.front().value(0);
        bool canFix;
        if (c.postgres()) {
            std::vector<QStringList> taken;
            // The try form answers at once instead of waiting, so a document held by another
            // session is still checked but not corrected.
            c.run("SELECT pg_try_advisory_lock(CAST(? AS integer), CAST(? AS integer))", {lockKey, rec}, &taken);
            canFix = !taken.empty() && isTrue(taken.front().value(0));
            if (canFix) {
                c.run("INSERT INTO zarn_locks (tbl, recno, session, pid, host, oslogin, username) VALUES (?, ?, ?, ?, ?, ?, ?) "
                      "ON CONFLICT (tbl, recno) DO NOTHING",
                      {QStringLiteral("oe"), rec, session, pid, host, QString(), QString()});
                // The lock row is ours only when the insert was not ignored.
                canFix = c.changes() == 1;
            }
        } else {
            // An existing row for the same record makes the insert do nothing, and the change
            // count of 0 then says the record is taken.
            c.run("INSERT OR IGNORE INTO zarn_locks (tbl, recno, session) VALUES (?, ?, ?)", {QStringLiteral("oe"), rec, session});
            canFix = c.changes() == 1;
        }
        // Answers whether the statement was sent, which callers pass on as the star. Without the
        // lock nothing is written and the problem is reported as still open.
        const auto write = [&](const char *sql, const QStringList &values) {
            if (canFix)
                c.run(sql, values);
            return canFix;
        };

        if (!costCentre.isEmpty() && !cstCtrs.contains(upKey(costCentre)))
            add(QStringLiteral("Cost Centre not on file."));
        else if (costCentre.isEmpty())
            add(QStringLiteral("Cost Centre not set."));
        if (!docSalesman.isEmpty()) {
            const auto sm = salesmen.constFind(upKey(docSalesman));
            if (sm == salesmen.cend())
                add(QStringLiteral("Sales Person not on file."));
            else if (*sm)
                add(QStringLiteral("Sales Person is discontinued."));
        } else {
            add(QStringLiteral("Sales Person not set."));
        }
        std::vector<QStringList> lines;
        // Also read by position. Column 7, the record number, is passed on as text to the
        // correction and to the issued stock query.
        c.run("SELECT type, item, \"desc\", taxable, postatus, parentvend, qtyship, recordno, itemloc, price, extend, cost, "
              "salescost, rounding FROM oedet WHERE number = ? AND type = ? ORDER BY number, type, recordno",
              {number, doc[0]}, &lines);
        // The checks go on without lines: the computed totals are then zero, so a stored subtotal
        // of 300 is reported again further down.
        if (lines.empty())
            add(QStringLiteral("The document has no lines."));
        if (!docTerms.isEmpty() && !terms.contains(upKey(docTerms)))
            add(QStringLiteral("Terms not on file."));
        else if (docTerms.isEmpty())
            add(QStringLiteral("Terms not set."));
        if (!id.trimmed().isEmpty()) {
            const auto cu = customers.constFind(upKey(id));
            if (cu == customers.cend())
                add(QStringLiteral("Customer not on file."));
            else if (*cu)
                add(QStringLiteral("The customer is inactive."));
        } else {
            add(QStringLiteral("Customer not set."));
        }
        // Two separate tests, so an empty entity normally counts as two problems, not set and not
        // on file. The job test below works alike.
        if (set.multiAcct) {
            if (entity.isEmpty())
                add(QStringLiteral("Entity not set."));
            if (!entities.contains(upKey(entity)))
                add(QStringLiteral("Entity not on file."));
        }
        if (set.jobCosting) {
            if (jobNo.isEmpty())
                add(QStringLiteral("Job not set."));
            if (!jobs.contains(upKey(jobNo)))
                add(QStringLiteral("Job not on file."));
        }
        if (!commissions.contains(upKey(number.trimmed() + QLatin1Char('|') + type)))
            add(QStringLiteral("Commission not set."));

        Money subtotal, tax, cost, salesCost;
        // Tests the account a posting would need, not the item's account as it stands: its natural
        // part is kept and the document's cost centre put in. With multiAcct this is repeated per
        // entity, so one account missing under three entities gives three problems. Only existence
        // is tested here, not whether the account is a header.
        const auto checkAccount = [&](const QString &acct, const char *label, const QString &item) {
            if (acct.isEmpty()) {
                add(QStringLiteral("%1 account not set on item # : %2").arg(QLatin1String(label), item));
                return;
            }
            const QString natural = AccountOfAccount(set.layout, acct);
            // Without multiAcct the entity comes from the item's own account, so a single account
            // is built.
            const QStringList ents = set.multiAcct ? entityList : QStringList{EntityOfAccount(set.layout, acct)};
            for (const QString &e : ents) {
                const QString built = BuildFullAccount(set.layout, e, costCentre, natural);
                if (!headers.contains(upKey(built)))
                    add(QStringLiteral("%1 account %2 on item # : %3 not on file").arg(QLatin1String(label), built, item));
            }
        };
        for (const QStringList &l : lines) {
            const QString lineType = l[0].trimmed(), item = l[1].trimmed(), taxable = l[3].trimmed(),
                          poStatus = l[4].trimmed(), parentVend = l[5].trimmed();
            const double qty = l[6].toDouble();
            const int loc = l[8].toInt();
            const Money price = money(l[9]), extend = money(l[10]), lineCost = money(l[11]), lineSalesCost = money(l[12]),
                        rounding = money(l[13]);
            // The extension the line should have, 50 times 2 giving 100.00. It is compared with
            // the stored one and, unless tax is included, added to the subtotal.
            const Money amount = RoundTo2DP(price.multipliedBy(qty));
            // Items are keyed padded to fifteen characters, so ASPEN-OAT gets six blanks in front,
            // as makeInvoices stored it.
            const QString key = RightJustify(item, 15);
            auto known = items.find(key);
            // Asked once per item and run. The bench's invoices all name one item, so their 30,000
            // lines at the larger size cost a single query here.
            if (known == items.end()) {
                std::vector<QStringList> found;
                c.run("SELECT type, revacct, invacct, cosacct FROM item WHERE item = ?", {key}, &found);
                std::optional<Item> row;
                if (!found.empty())
                    row = Item{found[0][0].toInt(), found[0][1].trimmed(), found[0][2].trimmed(), found[0][3].trimmed()};
                known = items.insert(key, row);
            }
            if (!*known) {
                add(QStringLiteral("Item # : %1 not on file.").arg(item));
                // Leaves the line out of the totals as well. With one of three lines of 100
                // unknown, the subtotal comes to 200 and the stored 300 is reported too.
                continue;
            }
            const int t = (*known)->type;
            // Kits and expense items get their own message and skip the location and account
            // checks, but the rest of the line's checks and its amounts still count.
            if (IsKit(t)) {
                add(QStringLiteral("Item # : %1 is a kit.").arg(item));
            } else if (IsExpenseItem(t)) {
                add(QStringLiteral("Item # : %1 is an expense item.").arg(item));
            } else {
                if (IsStock(t) && set.multiLoc) {
                    if (loc == 0)
                        add(QStringLiteral("Location not set on item # : %1").arg(item));
                    else {
                        std::vector<QStringList> n;
                        c.run("SELECT COUNT(*) FROM itemdet WHERE item = ? AND itemloc = ?", {key, QString::number(loc)}, &n);
                        if (n.empty() || n[0][0].toInt() == 0)
                            add(QStringLiteral("Item # : %1 is not at %2.").arg(item, locations.value(loc)));
                    }
                }
                checkAccount((*known)->rev, "Revenue", item);
                // Revenue is needed for each item that gets here, cost of sales and inventory
                // accounts only for those that carry inventory.
                if (IsInventory(t)) {
                    checkAccount((*known)->cos, "Cost of sales", item);
                    checkAccount((*known)->inv, "Inventory", item);
                }
            }
            if (!parentVend.isEmpty()) {
                const auto v = vendors.constFind(upKey(parentVend));
                if (v == vendors.cend())
                    add(QStringLiteral("Contractor # : %1 on item # : %2 not on file.").arg(parentVend, item));
                else if (*v)
                    add(QStringLiteral("Contractor # : %1 on item # : %2 is inactive.").arg(parentVend, item));
            } else if (IsLabour(t)) {
                add(QStringLiteral("Contractor on item # : %1 is not set.").arg(item));
            }
            // The rate as a fraction, 15 on file giving 0.15. It stays 0 when the code is empty or
            // unknown, so such a line adds no tax to the total.
            double r = 0;
            if (!taxable.isEmpty()) {
                const auto g = rates.constFind(upKey(taxable));
                if (g == rates.cend())
                    add(QStringLiteral("Tax rate not on file."));
                else
                    r = *g / 100.0;
            } else {
                add(QStringLiteral("Tax not set on %1.").arg(l[2].trimmed()));
            }
            if (taxIncl) {
                // Goes through the price with tax, less the line's rounding, and takes the tax out
                // again. At 50, quantity 2, 15% and no rounding: 57.50 each, 115 together, 115 /
                // 1.15 = 100.00 net and 17.25 / 1.15 = 15.0000 tax.
                const Money p = price.multipliedBy(1 + r) - rounding;
                subtotal += RoundTo2DP(p.multipliedBy(qty).dividedBy(1 + r));
                tax += RoundToXDP(p.multipliedBy(qty * r).dividedBy(1 + r), 4);
            } else {
                // Tax keeps four decimals per line and is rounded to two only for the document's
                // total, so small line amounts do not each lose their fraction.
                tax += RoundToXDP(price.multipliedBy(qty * r), 4);
                subtotal += amount;
            }
            cost += RoundTo2DP(lineCost.multipliedBy(qty));
            salesCost += RoundTo2DP(lineSalesCost.multipliedBy(qty));
            if (RoundTo2DP(extend) != amount) {
                const Money diff = extend - amount;
                // Differences under 0.5 are corrected, larger ones only reported: 100.30 against
                // 100.00 is rewritten, 100.50 is not. The size is tested first, so `write` is not
                // reached for a large one.
                const bool fixed = (diff < Money() ? -diff : diff) < Money::fromDouble(0.5)
                    && write("UPDATE oedet SET extend = ? WHERE number = ? AND type = ? AND recordno = ?",
                             {amount.toString(4), number, doc[0], l[7]});
                add(QStringLiteral("Extended %1 stored as %2.").arg(amount.toString(), extend.toString()), fixed);
            }
            if (poStatus == QLatin1String("P") || poStatus == QLatin1String("U"))
                add(QStringLiteral("Item # : %1 is on a purchase order.").arg(item));
            if (IsInvProduct(t))
                add(QStringLiteral("Item # : %1 is an inventory product.").arg(item));
            if (stockTrans) {
                if (IsLabour(t))
                    add(QStringLiteral("Item # : %1 is labour.").arg(item));
                else if (IsNonInvProduct(t))
                    add(QStringLiteral("Item # : %1 is a non-inventory product.").arg(item));
            }
            // Credits and internal documents are exempt from needing issued stock.
            if (IsStockItem(t) && type != QLatin1String("C") && !internal) {
                std::vector<QStringList> issued;
                c.run("SELECT item, qty, unitcost, unitbuff FROM issuedstock WHERE type = ? AND number = ? AND recordno = ?",
                      {doc[0], number, l[7]}, &issued);
                double issuedQty = 0;
                for (const QStringList &i : issued) {
                    if (i[0].trimmed() != item)
                        add(QStringLiteral("Issued %1 for item # : %2.").arg(i[0].trimmed(), item));
                    if (money(i[2]) != lineCost)
                        add(QStringLiteral("Issued cost of item # : %1 differs.").arg(item));
                    if (money(i[3]) != lineSalesCost)
                        add(QStringLiteral("Issued sales cost of item # : %1 differs.").arg(item));
                    // A line may be filled from several issues, so their quantities are summed
                    // before comparing: two issues of 1 match a quantity of 2.
                    issuedQty += i[1].toDouble();
                }
                if (issued.empty())
                    add(QStringLiteral("No stock issued for item # : %1.").arg(item));
                else if (!SameAmount(issuedQty, qty))
                    add(QStringLiteral("Issued quantity of item # : %1 differs.").arg(item));
            }
            if (!IsNonInventory(t) && !internal) {
                // The sign is judged by the line's own type, not the document's. A quantity of
                // zero passes both tests.
                if (lineType == QLatin1String("C") && qty > 0)
                    add(QStringLiteral("Credit of item # : %1 is positive.").arg(item));
                else if (lineType != QLatin1String("C") && qty < 0)
                    add(QStringLiteral("Sale of item # : %1 is negative.").arg(item));
            }
            const TItemType kind = GetItemType(t);
            if (kind != itLabour && kind != itNonInventory && lineCost == Money())
                add(QStringLiteral("Cost not set on item # : %1").arg(item));
            if (internal && poStatus != QLatin1String("Z") && kind != itLabour && kind != itNonInventory)
                add(QStringLiteral("Item # : %1 on an internal document.").arg(item));
        }
        // The statement given must take the value, the number and the type in that order. Equality
        // is judged at two decimals, so 300.004 against 300.00 is no problem. compareRounded
        // chooses whether the stored value is rounded before the 0.5 limit is applied.
        const auto total = [&](const char *sql, Money stored, Money computed, const char *what, bool compareRounded) {
            if (RoundTo2DP(stored) == RoundTo2DP(computed))
                return;
            const Money diff = (compareRounded ? RoundTo2DP(stored) : stored) - computed;
            const bool fixed = (diff < Money() ? -diff : diff) < Money::fromDouble(0.5)
                && write(sql, {computed.toString(4), number, doc[0]});
            add(QStringLiteral("%1 %2 stored as %3.").arg(QLatin1String(what), computed.toString(), stored.toString()), fixed);
        };
        total("UPDATE oe SET subtotal = ? WHERE number = ? AND type = ?", money(doc[3]), subtotal, "Subtotal", false);
        // The sum of the lines' four-decimal taxes is rounded here; three lines of 15.0000 give
        // the 45.00 stored by makeInvoices.
        total("UPDATE oe SET fedtax = ? WHERE number = ? AND type = ?", money(doc[4]), RoundTo2DP(tax), "Tax", true);
        total("UPDATE oe SET cost = ? WHERE number = ? AND type = ?", money(doc[6]), cost, "Cost", false);
        total("UPDATE oe SET salescost = ? WHERE number = ? AND type = ?", money(doc[7]), salesCost, "Sales cost", false);
        // Tests the stored amounts as read at the start, not the totals just computed, and so does
        // the stock transfer check after it.
        if (internal && money(doc[3]) + money(doc[4]) + money(doc[5]) != Money())
            add(QStringLiteral("An internal document with amounts."));
        if (stockTrans && money(doc[6]) != money(doc[3]))
            add(QStringLiteral("A stock transfer whose cost is not its subtotal."));

        if (canFix) {
            // The row goes before the advisory lock. The other way round, another session could
            // get the advisory lock while this row still stands, and its own insert would be
            // ignored. Naming the session keeps other sessions' rows out of the delete.
            c.run("DELETE FROM zarn_locks WHERE tbl = ? AND recno = ? AND session = ?", {QStringLiteral("oe"), rec, session});
            if (c.postgres())
                c.run("SELECT pg_advisory_unlock(CAST(? AS integer), CAST(? AS integer))", {lockKey, rec});
        }
    }

    // The system's tax and cash accounts.
    report << QString() << QString(123, QLatin1Char('-')) << QString();
    QStringList codes;
    for (const char *sql : {"SELECT fedtxacct FROM sys", "SELECT cshacct FROM sys"}) {
        // `read` fills `rows`, and the condition is evaluated first, so `rows` already holds this
        // query's answer when its first value is taken.
        const QString code = read(sql).empty() ? QString() : rows.front().value(0).trimmed();
        codes << code;
        if (code.isEmpty())
            report << QStringLiteral("Account not set.");
    }
    for (const QString &code : std::as_const(codes)) {
        if (code.isEmpty())
            continue;
        const QString ent = EntityOfAccount(set.layout, code);
        QStringList built;
        // With multiAcct, an account whose entity part begins with E, in either case, is tested
        // once for every entity; other accounts are tested as they stand.
        if (set.multiAcct && !ent.isEmpty() && ent.startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) {
            for (const QString &e : std::as_const(entityList))
                built << BuildFullAccount(set.layout, e, CostCentreOfAccount(set.layout, code), AccountOfAccount(set.layout, code));
        } else {
            built << code;
        }
        for (const QString &b : std::as_const(built)) {
            // Unlike the item accounts, these are also refused when they are headers.
            const auto a = headers.constFind(upKey(b));
            if (a == headers.cend())
                report << QStringLiteral("Account %1 not on file.").arg(b);
            else if (*a)
                report << QStringLiteral("Account %1 is a header.").arg(b);
        }
    }
    // The report's text is dropped here; building it is part of the work being timed.
    return problems;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScopedScriptedPrompter prompts;
    // Has to be in the environment before the dataset below is made.
    if (argc > 1)
        qputenv("ZARN_TEST_DB", argv[1]);
    test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    bench::printRepetitions(3);
    // A second connection to the same database, beside the one ours uses.
    bench::CFloor cfloor(ds.path());
    // Read once here, so the floor's times do not include fetching the settings.
    ReportSettings settings{AccountLayout::Of(*sys), sys->MultiAcct(), sys->MultiLoc(), ModuleInstalled(8)};
    double wipFloor[2] = {}, rptFloor[2] = {};

    double wip[2] = {};
    int made = 0;
    const int customers[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        // Adds only what is missing: 10,000 customers from 200000, then 90,000 from 210000, which
        // makes 100,000. This happens outside the timed part.
        makeCustomers(*con, 200000 + made, customers[i] - made);
        made = customers[i];
        std::tie(wip[i], wipFloor[i]) = bench::bestOfTurns([&] { oe::UpdateCustomerWIP(*con); }, [&] { floorWip(cfloor); }, 3, 0);
        std::printf("wip update %d customers: %.3f\n", customers[i], wip[i]);
        // Shows each figure as soon as it is known, also when the output goes to a pipe and would
        // otherwise sit in the buffer.
        std::fflush(stdout);
    }
    std::printf("wip update ratio: %.1f\n", wip[1] / wip[0]);

    double rpt[2] = {};
    // Invoices are counted from zero again: 1,000 from B0 in the first round, then 9,000 from
    // B1000.
    made = 0;
    const int documents[2] = {1000, 10000};
    for (int i = 0; i < 2; ++i) {
        makeInvoices(*con, made, documents[i] - made);
        made = documents[i];
        // Read-only once the first run corrected what it could.
        int floorProblems = 0;
        std::tie(rpt[i], rptFloor[i]) = bench::bestOfTurns(
            [&] {
                oe::TOEIntegrityRpt report(con);
                report.DoReport(60, 200);
            },
            [&] { floorProblems = floorIntegrity(cfloor, settings); }, 3, 0);
        // Sent to the error stream so that the figures on standard output stay on their own. The
        // count is that of the floor's last run and is shown only, not compared with ours.
        std::fprintf(stderr, "floor's problems for %d documents: %d\n", documents[i], floorProblems);
        std::printf("integrity report %d documents: %.3f\n", documents[i], rpt[i]);
        std::fflush(stdout);
    }
    std::printf("integrity report ratio: %.1f\n", rpt[1] / rpt[0]);
    for (int i = 0; i < 2; ++i) {
        const QByteArray name = "wip update " + QByteArray::number(customers[i]) + " customers floor";
        bench::printAgainst(name.constData(), wip[i], wipFloor[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const QByteArray name = "integrity report " + QByteArray::number(documents[i]) + " documents floor";
        bench::printAgainst(name.constData(), rpt[i], rptFloor[i]);
    }
    return 0;
}
