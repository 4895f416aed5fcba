/*
 * Builds a tree of header accounts, hangs the posting accounts under it by type, and derives the
 * budget rows from the categories set on the way. The order matters: the budget is selected from
 * the accounts, so their categories must be updated first. These changes are committed together,
 * and the statements are then prepared from them for the current period.
 */
#include "DemoGLReports.h"

#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString gt(const char *s) { return QString::fromLatin1(s); }

} // namespace

void AddDemoGLReports(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    // The shop's codes: entity, cost centre, natural account.
    const QString cash = sys.Sys()[gt("CSHACCT")].asString();
    // Drops the four-character natural account and keeps the rest: a code such as 01-01-5300
    // leaves 01-01-, to which the header numbers are added.
    const QString prefix = cash.left(cash.size() - 4);
    const auto code = [&](const char *natural) { return prefix + QLatin1String(natural); };
    db::Transaction tx(con);
    // The periods' own year and period, as the period editor keeps them.
    for (const QVariantList &p : [&] {
             // The rows are read into a list first, so the query is finished before the loop
             // updates the same table. The year's first two digits go in front of the period: a
             // start in 2026 puts 20 before it.
             QList<QVariantList> rows;
             db::Query q(sys.MainCon(), gt("SELECT PERIOD, START FROM PERIODS WHERE REALPERIOD IS NULL OR REALPERIOD = ''"));
             q.open();
             for (q.first(); !q.eof(); q.next())
                 rows.append({q[gt("PERIOD")].asString(), q[gt("START")].asDate()});
             return rows;
         }())
        if (p[1].toDate().isValid())
            con.execute(gt("UPDATE PERIODS SET REALPERIOD = :R WHERE PERIOD = :P"),
                        {{gt("R"), QString::number(p[1].toDate().year()).left(2) + p[0].toString()}, {gt("P"), p[0]}});
    const struct {
        const char *natural, *desc, *parent;
    } headers[] = {
        {"8000", "Profit and Loss", ""},        {"8100", "Trading Income", "8000"},     {"8200", "Cost of Sales", "8000"},
        {"8300", "Overheads", "8000"},          {"8310", "Freight and Delivery", "8300"}, {"8500", "Balance Sheet", ""},
    };
    // Parents are listed before their children; an empty parent marks a top-level header.
    for (const auto &h : headers)
        con.execute(gt("INSERT INTO ACCT (Acct, [Desc], [Type], Class, Header, InvAcct, Parent) VALUES (:A, :D, '', '', TRUE, FALSE, :P)"),
                    {{gt("A"), code(h.natural)}, {gt("D"), QLatin1String(h.desc)}, {gt("P"), *h.parent ? code(h.parent) : QString()}});
    // Every posting account of every cost centre under its heading, by type.
    const struct {
        const char *type, *parent, *budget;
    } byType[] = {{"IN", "8100", "IN"}, {"CS", "8200", "EX"}, {"AS", "8500", ""}, {"LI", "8500", ""}, {"EQ", "8500", ""}};
    // Balance sheet types get an empty budget category, which keeps them out of the budget below.
    for (const auto &b : byType)
        con.execute(gt("UPDATE ACCT SET Parent = :P, BdgtCat = :B WHERE [Type] = :T AND (Header = FALSE OR Header IS NULL)"),
                    {{gt("P"), code(b.parent)}, {gt("B"), QLatin1String(b.budget)}, {gt("T"), QLatin1String(b.type)}});
    // Expense accounts sit one level deeper, under Freight and Delivery.
    con.execute(gt("UPDATE ACCT SET Parent = :P, BdgtCat = 'EX' WHERE [Type] = 'EX' AND (Header = FALSE OR Header IS NULL)"),
                {{gt("P"), code("8310")}});
    // The budget as "Initialize Budget File" leaves it: a row per budgeted
    // account, no amounts yet.
    con.execute(gt("DELETE FROM BUDGET"));
    con.execute(gt("INSERT INTO BUDGET (ACCT, BDGTCAT) SELECT Acct, BdgtCat FROM ACCT WHERE BdgtCat IS NOT NULL AND BdgtCat <> ''"));
    tx.commit();
    const QString period = sys.Sys()[gt("GLPERIOD")].asString();
    // Start and end are the same period. This runs after the commit, so a failure here leaves the
    // chart and budget in place.
    con.execute(gt("EXECUTE PROCEDURE GLFinPrep(:S, :E, 0)"), {{gt("S"), period}, {gt("E"), period}});
}

} // namespace zarn::tools
