/*
 * Chooses the customers who get a statement and gathers the rows printed for them.
 * StatementHeaderSql writes the customer query, SelectStatementCustomers runs it and filters by
 * what is owed, and the resulting ids can go to PrepareTransactions, which matches each customer's
 * ledger through MatchCustomerTransactions. PrepareOpenItems works straight from open ledger rows
 * instead. Both split their rows at a period end, which CurrentARPeriodEnd can supply, and fill in
 * job details from one TLookups. RunStatementAging stands apart and starts the aging procedure in
 * the database.
 */
#include "StatementSupport.h"
#include "zarn/ar/Statements.h"

#include "zarn/ar/UpdateARBalances.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace zarn::ar {

using stmt::rs;
using stmt::mv;

namespace {

// An exact, case-sensitive comparison, so the type must already be trimmed.
bool isOne(const QString &type, std::initializer_list<const char *> types)
{
    return std::any_of(types.begin(), types.end(), [&](const char *t) { return type == QLatin1String(t); });
}

struct TOrderDoc {
    QString jobno;
    bool posted = false;
};

// Every order document's job and posted state, and every job's
// description: read once per run.
struct TLookups {
    QHash<QString, TOrderDoc> docs; // type + number
    QHash<QString, QString> jobs;

    explicit TLookups(db::Connection &con)
    {
        db::Query q(con.shared_from_this(), rs("SELECT [TYPE], NUMBER, JOBNO, POSTED FROM OE"));
        q.open();
        for (; !q.eof(); q.next())
            docs.insert(q[rs("TYPE")].asString().trimmed() + QLatin1Char('|') + q[rs("NUMBER")].asString().trimmed(),
                        {q[rs("JOBNO")].asString(), q[rs("POSTED")].asBoolean()});
        db::Query j(con.shared_from_this(), rs("SELECT JOBNO, [DESC] FROM Jobs"));
        j.open();
        for (; !j.eof(); j.next())
            jobs.insert(j[rs("JOBNO")].asString().trimmed(), j[rs("DESC")].asString());
    }

    // Answers null for an unknown document. The pointer leads into docs and is good only as long
    // as this object lives unchanged.
    const TOrderDoc *doc(const QString &type, const QString &number) const
    {
        auto it = docs.constFind(type.trimmed() + QLatin1Char('|') + number.trimmed());
        return it == docs.constEnd() ? nullptr : &it.value();
    }

    // JOBNO and JOBDESC from the row's order document; answers the document.
    const TOrderDoc *fill(TStatementItem &item) const
    {
        // A row without a document type has no order document; it keeps its job fields as they
        // are.
        if (item.oedt.trimmed().isEmpty())
            return nullptr;
        const TOrderDoc *d = doc(item.oedt, item.invno);
        if (d) {
            item.jobno = d->jobno;
            item.jobdesc = jobs.value(d->jobno.trimmed());
        }
        return d;
    }
};

// Copies the ledger columns of the current record. Type and oedt are trimmed for later
// comparisons; the job fields are left for TLookups::fill.
TStatementItem itemOf(db::Query &q)
{
    TStatementItem i;
    i.id = q[rs("ID")].asString();
    i.reference = q[rs("REFERENCE")].asString();
    i.invno = q[rs("INVNO")].asString();
    i.date = q[rs("DATE")].asDate();
    i.desc = q[rs("DESC")].asString();
    i.bal = q[rs("BAL")].asMoney();
    i.amount = q[rs("AMT")].asMoney();
    i.type = q[rs("TYPE")].asString().trimmed();
    i.oedt = q[rs("OEDT")].asString().trimmed();
    return i;
}

} // namespace

// Writes the query for the customers of one statement kind and adds the bound keys to params, so
// the caller must bind the same params to this text. The inner join to CUSTBAL leaves out
// customers without a row there, whatever the kind.
QString StatementHeaderSql(const TStatementOptions &o, db::Params &params)
{
    // The transaction kind needs no DISTINCT because its UNION already removes equal rows.
    const bool transaction = o.kind == TStatementKind::Transaction;
    const QString select = rs("SELECT ") + (transaction ? QString() : rs("DISTINCT ")) +
                           (o.orderById ? rs("C.ID, UPPER(C.ID) SORTFLD") : rs("C.ID, UPPER(C.COMPANY) SORTFLD"));
    QStringList extra;
    // Customers and customer types exclude each other: byCustType decides which list is used, and
    // the matching "all" flag drops the condition.
    if (!o.byCustType && !o.allCustomers)
        extra << rs("AND ") + stmt::KeyCondition(rs("C.ID"), o.customers, rs("K"), params);
    if (o.byCustType && !o.allTypes)
        extra << rs("AND ") + stmt::KeyCondition(rs("C.CUSTTYPE"), o.custTypes, rs("T"), params);
    const QString conditions = extra.join(QLatin1Char(' '));
    const QString openItemFrom = rs("FROM ((CUST C INNER JOIN AR A ON C.ID = A.ID) INNER JOIN CUSTBAL B ON C.ID = B.CUSTID)");
    QStringList sql;
    switch (o.kind) {
    case TStatementKind::OpenItem:
        sql << select << openItemFrom << rs("WHERE A.BAL <> 0") << rs("AND A.[TYPE] IN ('IN', 'LC')") << conditions;
        break;
    case TStatementKind::BoughtForward:
        sql << select << rs("FROM ((CUST C INNER JOIN STMT S ON C.ID = S.ID) INNER JOIN CUSTBAL B ON C.ID = B.CUSTID)")
            << rs("WHERE 0=0") << conditions;
        break;
    case TStatementKind::Transaction:
        // A customer qualifies by an open invoice or by an unposted order document with a nonzero
        // total. Both halves repeat the same conditions and share their bound names.
        sql << select << openItemFrom << rs("WHERE A.BAL > 0") << rs("AND A.[TYPE] IN ('IN', 'LC')") << conditions
            << rs("UNION") << select
            << rs("FROM ((CUST C INNER JOIN OE O ON C.ID = O.ID) INNER JOIN CUSTBAL B ON C.ID = B.CUSTID)")
            << rs("WHERE O.[TYPE] IN ('I', 'C')") << rs("AND ((O.POSTED = FALSE) OR (O.POSTED IS NULL))")
            << rs("AND (O.SUBTOTAL + O.FEDTAX <> 0)") << conditions;
        break;
    }
    sql << rs("ORDER BY SORTFLD");
    return sql.join(QLatin1Char('\n'));
}

// Answers the customer ids in print order, each once, after applying the balance limits.
QStringList SelectStatementCustomers(db::Connection &con, const TStatementOptions &o)
{
    db::Params params;
    db::Query q(con.shared_from_this(), StatementHeaderSql(o, params));
    stmt::bindAll(q, params);
    q.open();
    QStringList ids;
    QSet<QString> seen;
    for (; !q.eof(); q.next()) {
        const QString id = q[rs("ID")].asString();
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    // With all balances and credits wanted no customer can be excluded, so the ledger need not be
    // added up.
    if (o.allBalances && o.includeCredits)
        return ids;
    // What each customer owes is read from the ledger now: balances stored by
    // an update long ago, or never, would choose the wrong customers.
    const std::map<QString, CustomerARBalance> owed = CustomerARBalancesNow(con, ids);
    QStringList chosen;
    for (const QString &id : ids) {
        const auto it = owed.find(id);
        // A customer missing from the map owes nothing.
        const db::Money due = it == owed.end() ? db::Money() : it->second.Due();
        // The limit itself is not enough: with a minimum of 10, a due of 10.00 is left out and
        // 10.01 chosen. With credits included, -10.01 is chosen as well. Under allBalances only
        // customers in credit drop out, because credits are not wanted at this point.
        const bool wanted = o.allBalances ? due >= db::Money()
                                          : due > o.minBalance || (o.includeCredits && due < -o.minBalance);
        if (wanted)
            chosen << id;
    }
    return chosen;
}

// The end date of the period that Sys names as current for AR. Throws 6006 if there is no such
// period or its end is not a date.
QDate CurrentARPeriodEnd(db::Connection &con)
{
    const QVariantList row =
        con.row(rs("SELECT P.[END] FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"));
    if (row.isEmpty() || !row.first().toDate().isValid())
        throw EZarnException(6006, QList<int>{157});
    return row.first().toDate();
}

// Gathers the charges, credits and payments that share an invoice's reference or number into one
// item per invoice, and puts what is left over into one "Unallocated." item. Each ledger row
// counts once at most. The order of the ledger matters, since the first invoice to match a row
// takes it, and types must come in trimmed.
TStatementItems MatchCustomerTransactions(const QString &id, const std::vector<TLedgerRow> &ledger)
{
    // Pointers to the rows not yet used. Erasing from this list leaves the ledger itself
    // untouched, so the loop over it can go on.
    std::vector<const TLedgerRow *> work;
    work.reserve(ledger.size());
    for (const TLedgerRow &r : ledger)
        work.push_back(&r);
    const db::Money zero;
    TStatementItems out;
    for (const TLedgerRow &r : ledger) {
        if (!isOne(r.type, {"IN", "LC"}) || !(r.amount > zero))
            continue;
        TStatementItem t;
        t.id = id;
        t.reference = r.reference;
        t.invno = r.invno;
        t.date = r.date;
        t.desc = r.desc;
        t.bal = r.bal;
        t.amount = r.amount;
        t.type = r.type;
        t.oedt = r.oedt;
        // Starts at minus the amount because the invoice also matches its own row, which adds it
        // back. If an earlier invoice has already taken that row, the minus stays and cancels it:
        // IN 100 and LC 20 with one number give 120 on the first item and 20 - 20 = 0 on the
        // second.
        t.adjust = -r.amount;
        const QString ref = r.reference.trimmed();
        const QString inv = r.invno.trimmed().toUpper();
        // What matches counts for this invoice and leaves the work rows.
        std::erase_if(work, [&](const TLedgerRow *w) {
            // Either key is enough for a match; only a row that differs in both stays behind. Rows
            // of types not named below stay too.
            if (w->reference.trimmed() != ref && w->invno.trimmed().toUpper() != inv)
                return false;
            if (isOne(w->type, {"IN", "LC", "DR"}))
                t.adjust += w->amount;
            else if (w->type == QLatin1String("CR"))
                t.adjust -= w->amount;
            else if (isOne(w->type, {"PA", "PP", "UN"}))
                t.payments += w->amount;
            else
                return false;
            return true;
        });
        out.push_back(std::move(t));
    }
    if (!work.empty()) {
        TStatementItem u;
        u.id = id;
        u.desc = rs("Unallocated.");
        // Any nonzero value would do: it only carries this item past the removal of settled
        // invoices below, and the final balance overwrites it.
        u.bal = db::Money(-1);
        // Tells whether a remaining row of the given type has the same reference and a zero
        // balance. A settled DR and UN pair is left out on both sides, so neither shows up as
        // unallocated.
        const auto zeroOfType = [&](const TLedgerRow *self, const char *type) {
            return std::any_of(work.begin(), work.end(), [&](const TLedgerRow *o) {
                return o != self && o->type == QLatin1String(type) && o->bal == zero &&
                       o->reference.trimmed() == self->reference.trimmed();
            });
        };
        for (const TLedgerRow *w : work) {
            // Only invoices without a positive amount can still be here, since the others have
            // matched at least themselves.
            if (isOne(w->type, {"IN", "LC"}))
                u.adjust += w->amount;
            else if (w->type == QLatin1String("CR"))
                u.adjust -= w->amount;
            else if (w->type == QLatin1String("PA"))
                u.payments += w->amount;
            else if (w->type == QLatin1String("DR")) {
                if (!(w->bal == zero && zeroOfType(w, "UN")))
                    u.adjust += w->amount;
            } else if (w->type == QLatin1String("UN")) {
                if (!(w->bal == zero && zeroOfType(w, "DR")))
                    u.payments += w->amount;
            }
        }
        // No item is added when adjustments and payments are both zero.
        if (u.adjust != zero || u.payments != zero)
            out.push_back(std::move(u));
    }
    // Settled invoices go; the rest show what is left of them.
    std::erase_if(out, [&](const TStatementItem &t) { return t.bal == zero; });
    // This must follow the removal, which goes by the balance stored in the ledger. For IN 100, CR
    // 10 and PA 30, adjust is -100 + 100 - 10 = -10 and payments 30, so 100 - 30 - 10 leaves 60.
    // An unallocated payment of 40 shows -40.
    for (TStatementItem &t : out)
        t.bal = t.amount - t.payments + t.adjust;
    return out;
}

// Sorts the open ledger rows into payments, current and future items. A choice by customer type is
// not applied here, so rows of other customers can be among them; each item carries its id.
TOpenItemData PrepareOpenItems(db::Connection &con, const TStatementOptions &o, const QDate &periodEnd)
{
    db::Params params;
    QString sql = rs("SELECT * FROM AR A WHERE A.[TYPE] IN ('IN', 'LC', 'UN') AND A.BAL <> 0");
    if (!o.byCustType && !o.allCustomers)
        sql += rs(" AND ") + stmt::KeyCondition(rs("A.ID"), o.customers, rs("K"), params);
    sql += rs(" ORDER BY A.[DATE]");
    db::Query q(con.shared_from_this(), sql);
    stmt::bindAll(q, params);
    q.open();
    const TLookups look(con);
    TOpenItemData out;
    for (; !q.eof(); q.next()) {
        TStatementItem i = itemOf(q);
        const TOrderDoc *d = look.fill(i);
        // Unapplied rows go to payments whatever their date. Those whose order document is posted
        // also carry their balance in pstpay.
        if (i.type == QLatin1String("UN")) {
            if (d && d->posted)
                i.pstpay = i.bal;
            out.payments.push_back(std::move(i));
        } else if (i.date > periodEnd) {
            out.future.push_back(std::move(i));
        } else {
            out.current.push_back(std::move(i));
        }
    }
    return out;
}

// Builds matched invoices for the customers in headerIds, in that order, and adds the unposted
// order documents as work in progress.
TTransactionData PrepareTransactions(db::Connection &con, const TStatementOptions &o, const QStringList &headerIds,
                                     const QDate &periodEnd)
{
    // The whole ledger of the selected customers in one read, by customer.
    QHash<QString, std::vector<TLedgerRow>> ledgers;
    // A set, because every ledger row is tested against it. Ids are compared untrimmed, exactly as
    // the queries return them.
    const QSet<QString> wanted(headerIds.begin(), headerIds.end());
    {
        db::Params params;
        QString sql = rs("SELECT ID, REFERENCE, INVNO, [DATE], [DESC], AMT, [TYPE], BAL, OEDT FROM AR A WHERE 0=0");
        if (!o.byCustType && !o.allCustomers)
            sql += rs(" AND ") + stmt::KeyCondition(rs("A.ID"), o.customers, rs("K"), params);
        // The date order within a customer decides which invoice takes a shared row in
        // MatchCustomerTransactions: the earliest.
        sql += rs(" ORDER BY A.ID, A.[DATE]");
        db::Query q(con.shared_from_this(), sql);
        stmt::bindAll(q, params);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString id = q[rs("ID")].asString();
            if (!wanted.contains(id))
                continue;
            ledgers[id].push_back({q[rs("REFERENCE")].asString(), q[rs("INVNO")].asString(),
                                   q[rs("TYPE")].asString().trimmed(), q[rs("DESC")].asString(),
                                   q[rs("OEDT")].asString().trimmed(), q[rs("DATE")].asDate(), q[rs("AMT")].asMoney(),
                                   q[rs("BAL")].asMoney()});
        }
    }
    const TLookups look(con);
    TTransactionData out;
    for (const QString &id : headerIds) {
        // A customer without ledger rows gets an empty ledger and so no items. The items hold
        // copies, not pointers into the ledger, and may be moved out.
        for (TStatementItem &t : MatchCustomerTransactions(id, ledgers.value(id))) {
            look.fill(t);
            // The unallocated item has no date and so belongs to the current ones.
            if (t.date.isValid() && t.date > periodEnd)
                out.future.push_back(std::move(t));
            else
                out.current.push_back(std::move(t));
        }
    }
    // Work in progress: the unposted order invoices and credits.
    db::Params params;
    // A document whose subtotal or tax is NULL has a NULL total, which fails the comparison with
    // zero and is left out. These rows are not limited to headerIds.
    QString sql = rs("SELECT O.ID, O.[TYPE], O.NUMBER, O.[DATE], O.SUBTOTAL + O.FEDTAX AS TOTAL, O.JOBNO FROM OE O "
                     "WHERE ((O.POSTED = FALSE) OR (O.POSTED IS NULL)) AND O.[TYPE] IN ('I', 'C') "
                     "AND (O.SUBTOTAL + O.FEDTAX) <> 0");
    if (!o.byCustType && !o.allCustomers)
        sql += rs(" AND ") + stmt::KeyCondition(rs("O.ID"), o.customers, rs("K"), params);
    // Documents of one day by number, so that two runs print alike on every backend.
    sql += rs(" ORDER BY O.[DATE], O.NUMBER, O.[TYPE]");
    db::Query q(con.shared_from_this(), sql);
    stmt::bindAll(q, params);
    q.open();
    for (; !q.eof(); q.next()) {
        TStatementItem w;
        // Marks that no balance was worked out for this item; only its amount is filled.
        w.hasBal = false;
        w.id = q[rs("ID")].asString();
        w.invno = q[rs("NUMBER")].asString();
        w.date = q[rs("DATE")].asDate();
        w.oedt = q[rs("TYPE")].asString().trimmed();
        w.desc = (w.oedt == QLatin1String("I") ? rs("Order Entry Invoice : ") : rs("Order Entry Credit : ")) +
                 w.invno.trimmed();
        w.amount = q[rs("TOTAL")].asMoney();
        w.jobno = q[rs("JOBNO")].asString();
        // The job number comes with the row itself, so only the description is looked up.
        w.jobdesc = look.jobs.value(w.jobno.trimmed());
        out.wip.push_back(std::move(w));
    }
    return out;
}

// Works out the period boundaries and passes them to PrepARAging. Throws 6006 if Sys names no
// existing AR period.
void RunStatementAging(db::Connection &con)
{
    const QVariantList period =
        con.row(rs("SELECT P.[START], P.[END] FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"));
    if (period.size() < 2)
        throw EZarnException(6006, QList<int>{157});
    const QDate start = period[0].toDate();
    // The start of the latest period that begins before the given date. MAX over no rows is NULL,
    // which gives an invalid date, and then one calendar month back is used.
    const auto before = [&con](const QDate &from) {
        const QDate d =
            con.scalar(rs("SELECT MAX([START]) FROM PERIODS WHERE [START] < :S"), {{rs("S"), from}}).toDate();
        return d.isValid() ? d : from.addMonths(-1);
    };
    // Each step goes one period further back. With a current start of 1 March and periods starting
    // on 1 February and 1 January, Over30Start is 1 February and Over60Start 1 January; if the
    // January period were missing, the month step would give the same date.
    const QDate over30 = before(start);
    con.execute(rs("EXECUTE PROCEDURE PrepARAging(:CurrentStart, :CurrentEnd, :Over30Start, :Over60Start, FALSE, '', 0)"),
                {{rs("CurrentStart"), start},
                 {rs("CurrentEnd"), period[1].toDate()},
                 {rs("Over30Start"), over30},
                 {rs("Over60Start"), before(over30)}});
}

} // namespace zarn::ar
