// The demo shop's orders to be turned into one invoice: a customer with two
// orders on two jobs, the first with a line of carpet laid in three cuts
// bought on one purchase order, and a deposit of 500 received without a
// document.

#include "zarn/orders/ConvertOrders.h"
#include "../pricing/PricingSupport.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/sqlstatements/SQLBuilders.h"

#include <QDate>

namespace zarn::orders {

namespace {


// Column names go in square brackets because several of them, such as DESC and DATE, are SQL
// keywords. The table name goes in as given, and the values travel as statement parameters.
void insert(db::Connection &con, const char *table, const QList<std::pair<const char *, QVariant>> &values)
{
    sqlstatements::TSQLInsert ins(s(table));
    for (const auto &[column, value] : values)
        ins.Add(QLatin1Char('[') + s(column) + QLatin1Char(']'), value);
    const sqlstatements::TSQLStatement st = ins.Statement();
    con.execute(st.Text, st.Params);
}

} // namespace

// Does nothing unless both the customer and the carpet exist. That check comes before any number
// is drawn, so an early return uses up no counter.
void AddDemoConversionOrders(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // Keys are stored padded on the left: "1007" at width 6 becomes two blanks and 1007, the same
    // form as the job literals below.
    const QString customer = RightJustify(s("1007"), 6);
    const QString carpet = RightJustify(s("ASPEN-OAT"), 15);
    if (!con.scalar(s("SELECT COUNT(*) FROM CUST WHERE ID = :C"), {{s("C"), customer}}).toInt()
        || !con.scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), carpet}}).toInt())
        return;
    // Numbers first: the counters write on their own.
    TSysNumbers numbers(sys);
    // Trimmed before padding, so the key is 8 wide however the counter pads its own result.
    const QString first = RightJustify(numbers.NextOrderNumber(8).trimmed(), 8);
    const QString second = RightJustify(numbers.NextOrderNumber(8).trimmed(), 8);
    const QString po = NumberText(numbers.TakeSysNumber(s("IPPURCHORD"), 99999999), 10);
    const QString reference = RightJustify(numbers.NextReference(6).trimmed(), 6);
    QList<double> cuts;
    for (int i = 0; i < 3; ++i)
        cuts << numbers.NextCutNumber();

    // Everything from here to commit() is one transaction. A failure in between still leaves the
    // numbers drawn above used up.
    db::Transaction tx(con);
    const struct {
        const char *job, *desc;
    } jobs[] = {{"  1004", "Waitemata stairwells"}, {"  1005", "Waitemata unit 3 bedrooms"}};
    for (const auto &j : jobs)
        insert(con, "JOBS", {{"JOBNO", s(j.job)}, {"DESC", s(j.desc)}});
    // Writes an order's header and its note. No totals are set here; they are worked out once the
    // lines exist. The dates tell a story: order 14 days ago, purchase 13, deposit 10.
    const auto order = [&](const QString &number, const char *job, const char *site) {
        insert(con, "OE", {{"TYPE", s("O")}, {"NUMBER", number}, {"ID", customer}, {"DATE", today.addDays(-14)},
                           {"SALESMAN", s("Hemi Walker")}, {"JOBNO", s(job)}, {"SHIPTO1", s("Waitemata Property Management Ltd")},
                           {"SHIPTO2", s(site)}, {"SHIPTO3", s("Takapuna")}, {"TAXINCL", false}, {"ONACCOUNT", true}});
        insert(con, "OENOTE", {{"TYPE", s("O")}, {"NUMBER", number},
                               {"COMMENTS", s("Keys from the building manager, Anita Sharma.")}});
    };
    order(first, "  1004", "15 Hurstmere Road stairwells");
    order(second, "  1005", "15 Hurstmere Road unit 3");
    // Price and cost are per unit, while EXTEND is the whole line: 9 at 149 gives 1341, and 4.5 at
    // 129 gives 580.50. Status and purchase order number are variants so that a line can leave
    // them null.
    const auto line = [&](const QString &number, int recordNo, const QString &item, const char *desc, double qty,
                          double price, double cost, const QVariant &status, const QVariant &poNumber) {
        insert(con, "OEDet", {{"TYPE", s("O")}, {"NUMBER", number}, {"RECORDNO", recordNo}, {"LISTORDER", recordNo},
                              {"ITEM", item}, {"DESC", s(desc)}, {"QTYSHIP", qty}, {"QTYORDER", qty},
                              {"PRICE", QVariant::fromValue(db::Money::fromDouble(price))},
                              {"EXTEND", QVariant::fromValue(db::Money::fromDouble(qty * price))},
                              {"COST", QVariant::fromValue(db::Money::fromDouble(cost))},
                              {"SALESCOST", QVariant::fromValue(db::Money::fromDouble(cost))}, {"TAXABLE", s("S")},
                              {"POSTATUS", status}, {"PONUMBER", poNumber}});
    };
    // The quantity of 9 has to equal the three cuts of 3.0 written below, and record number 1 is
    // what their PARENTREC and PORecordNo refer to.
    line(first, 1, carpet, "Aspen Wool Loop 3.66m Oatmeal", 9, 149, 78.5, s("U"), po);
    // This line was not bought in, so its purchase status and number stay null.
    line(second, 1, RightJustify(s("TASMAN-SLATE"), 15), "Tasman Wool Twist 3.66m Slate", 4.5, 129, 66, {}, {});
    // PONUMBER changes meaning between tables: in OEDet it holds the purchase order, but here it
    // holds the sales order the goods were bought for, with POTYPE as that order's type.
    insert(con, "IP", {{"NUMBER", po}, {"TYPE", s("P")}, {"DATE", today.addDays(-13)}, {"PONUMBER", first},
                       {"POTYPE", s("O")}, {"CUSTID", customer}});
    const char *const rooms[] = {"Ground floor flight", "First floor flight", "Second floor flight"};
    for (int i = 0; i < 3; ++i) {
        insert(con, "ItemCuts", {{"CUTID", cuts[i]}, {"TYPE", s("O")}, {"NUMBER", first}, {"PARENTREC", 1}, {"ITEM", carpet},
                                 {"QUANTITY", 3.0}, {"LOCNDESC", s(rooms[i])}});
        insert(con, "IPDet", {{"NUMBER", po}, {"TYPE", s("P")}, {"ITEM", carpet}, {"DESC", s("Aspen Wool Loop 3.66m Oatmeal")},
                              {"QTY", 3.0}, {"CUTID", cuts[i]}, {"PONumber", first}, {"POType", s("O")}, {"PORecordNo", 1}});
    }
    // The balance equals the amount, so none of the deposit has been used yet. The row names the
    // customer but neither order.
    insert(con, "AR", {{"ID", customer}, {"REFERENCE", reference}, {"DATE", today.addDays(-10)},
                       {"DESC", s("Deposit on stairwells and unit 3")}, {"TYPE", s("UN")},
                       {"AMT", QVariant::fromValue(db::Money(500))}, {"BAL", QVariant::fromValue(db::Money(500))}});
    // Runs after all lines are in, and on the connection that holds the transaction, so it reads
    // the uncommitted rows and its totals are committed with them.
    for (const QString &n : {first, second})
        RecalcDocumentTotalsOn(sys.MainCon(), n, s("O"), false);
    tx.commit();
}

} // namespace zarn::orders
