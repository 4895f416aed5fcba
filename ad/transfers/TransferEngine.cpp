// The customer and vendor transfers: what they list, the OK rules, the
// statement lists and their run.
// Ledger writes: a payment moved to another vendor edits its AP rows under
// their record locks; the rows a transfer adds go through the posting
// builders.
#include "zarn/ad/Transfers.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/GLRowsSQL.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/APInsertSQL.h"
#include "zarn/sqlstatements/LedgerSQL.h"

namespace zarn::ad {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

namespace {

QString rs(const char *s) { return QString::fromLatin1(s); }

// "Transfer " and the description, cut to `len`.
QString transferDesc(const QString &desc, int len) { return (rs("Transfer ") + desc).left(len); }

// The result is joined straight into the SQL after IN, so it must remain a fixed list in brackets
// and never hold entered text. Receivables leaves the switch and gets the last list, invoices and
// credits.
QString docTypes(TransferMode mode)
{
    switch (mode) {
    case TransferMode::Quotes:
        return rs("('Q', 'G')");
    case TransferMode::Orders:
        return rs("('O')");
    case TransferMode::Receivables:
        break;
    }
    return rs("('I', 'C')");
}

// Ends in an open WHERE clause with a trailing space, so that users can append further AND
// conditions.
const QString kARSelect = rs("SELECT A.INVNO, A.\"DATE\", A.TYPE, A.\"DESC\", A.BAL, A.AMT, A.BATCH, A.ID, A.REFERENCE, "
                             "A.UNAPPLAMT, A.ENTITY, A.OEDT, A.Due FROM AR A WHERE A.ID = :F ");

TransferGLRow glRowOf(db::Query &q)
{
    TransferGLRow r;
    r.InvC = q[rs("INVC")].asString();
    r.Date = q[rs("DATE")].asDate();
    r.Debit = q[rs("DEBIT")].asMoney();
    r.Credit = q[rs("CREDIT")].asMoney();
    r.Batch = q[rs("BATCH")].asString();
    r.Desc = q[rs("DESC")].asString();
    r.Acct = q[rs("ACCT")].asString();
    r.ID = q[rs("ID")].asString();
    r.Source = q[rs("SOURCE")].asString();
    r.Period = q[rs("PERIOD")].asString();
    return r;
}

// `sources` is joined into the text as it stands and has to be a fixed list in brackets, while the
// id and number are bound. Rows come in REF order, which is also the order in which their
// reversals later get new references.
std::vector<TransferGLRow> glRows(db::Connection &con, const QString &sources, const QString &from,
                                  const QString &number)
{
    db::Query q(con.shared_from_this(),
                rs("SELECT G.INVC, G.\"DATE\", G.DEBIT, G.CREDIT, G.BATCH, G.\"DESC\", G.ACCT, G.ID, G.SOURCE, G.PERIOD "
                   "FROM GL G WHERE G.ID = :F AND G.SOURCE IN ") +
                    sources + rs(" AND G.INVC = :N ORDER BY G.REF"));
    q.setParam(rs("F"), from);
    q.setParam(rs("N"), number);
    q.open();
    std::vector<TransferGLRow> out;
    for (; !q.eof(); q.next())
        out.push_back(glRowOf(q));
    return out;
}

struct PeriodRow {
    QString period;
    QDate start, end;
};

// Lists the periods in order without the thirteenth, recognised by the third and fourth
// characters: "2412" stays and "2413" is dropped. moveBuckets depends on the order, since it takes
// the entries just before the current one as the preceding periods.
std::vector<PeriodRow> periodsNoPd13(db::Connection &con)
{
    db::Query q(con.shared_from_this(), rs("SELECT PERIOD, START, \"END\" FROM PERIODS ORDER BY PERIOD"));
    q.open();
    std::vector<PeriodRow> out;
    for (; !q.eof(); q.next()) {
        const QString p = q[rs("PERIOD")].asString();
        if (p.mid(2, 2) != rs("13"))
            out.push_back({p, q[rs("START")].asDate(), q[rs("END")].asDate()});
    }
    return out;
}

// Both end dates belong to the period.
bool holds(const PeriodRow &p, const QDate &d) { return p.start <= d && d <= p.end; }

// `set` must use :A for the amount, because the customer and the amount are the two values bound
// here.
void custBal(TSQLLines &lines, const QString &set, const QString &cust, Money amount)
{
    lines.AddSQL(rs("UPDATE CustBal SET ") + set + rs(" WHERE CustID = :C"),
                 {{rs("C"), cust}, {rs("A"), QVariant::fromValue(amount)}});
}

// Moves one column (and BALANCE with it when `withBalance`) from `from` to `to`.
void moveBucket(TSQLLines &lines, const QString &column, bool withBalance, const QString &from, const QString &to,
                Money amount)
{
    // The first pass takes the amount from From and the second adds it to To. A null column counts
    // as zero: with 100 moved, 250 at From becomes 150 and a null at To becomes 100.
    for (int side = 0; side < 2; ++side) {
        const QString op = side == 0 ? rs("-") : rs("+");
        QString set = rs("%1 = IFNULL(%1, 0) %2 :A").arg(column, op);
        if (withBalance)
            set += rs(", BALANCE = IFNULL(BALANCE, 0) %1 :A").arg(op);
        custBal(lines, set, side == 0 ? from : to, amount);
    }
}

// The buckets of one moved AR row: unapplied payments in CREDIT, others aged
// by the current AR period (a thirteenth counts as the twelfth).
void moveBuckets(TdmSys &dm, TSQLLines &lines, const TransferARRow &row, const QString &from, const QString &to)
{
    // An AR period of "2413" turns into "2412" here, because the list searched below has no
    // thirteenth period.
    QString p = dm.Sys()[rs("ARPERIOD")].asString();
    if (p.mid(2, 2) == rs("13"))
        p = p.left(3) + rs("2");
    const std::vector<PeriodRow> periods = periodsNoPd13(*dm.MainCon());
    int at = -1;
    for (size_t i = 0; i < periods.size(); ++i)
        if (periods[i].period == p)
            at = int(i);
    // Without the current period no age can be worked out, so the build stops before any bucket
    // line is added for this row.
    if (at < 0)
        throw EZarnException(6006, {157});
    const PeriodRow &cur = periods[size_t(at)];
    // A row dated before the current period began is also part of the brought-forward sum,
    // whichever bucket it falls in.
    const bool bf = cur.start > row.Date;
    // An unapplied payment touches CREDIT and perhaps BFORWARD, but neither BALANCE nor an aged
    // bucket, which is why this branch returns early.
    if (row.Type == rs("UN")) {
        // Credit out of From, brought-forward out of From, then the same into To.
        custBal(lines, rs("CREDIT = IFNULL(CREDIT, 0) - :A"), from, row.Bal);
        if (bf)
            custBal(lines, rs("BFORWARD = IFNULL(BFORWARD, 0) - :A"), from, row.Bal);
        custBal(lines, rs("CREDIT = IFNULL(CREDIT, 0) + :A"), to, row.Bal);
        if (bf)
            custBal(lines, rs("BFORWARD = IFNULL(BFORWARD, 0) + :A"), to, row.Bal);
        return;
    }
    // With June as the current period, a row of 15 May goes to OVER30, one of 10 April to OVER60
    // and one of 1 March to OVER90, each together with BALANCE. A row of 2 July goes to FUTURE,
    // and there BALANCE is left alone.
    if (cur.end >= row.Date) {
        // The default also takes dates that lie in no listed period, and it covers a current
        // period near the start of the list, where the index tests keep the lookups from running
        // below zero.
        QString bucket = rs("OVER90");
        if (holds(cur, row.Date))
            bucket = rs("\"CURRENT\"");
        else if (at >= 1 && holds(periods[size_t(at - 1)], row.Date))
            bucket = rs("OVER30");
        else if (at >= 2 && holds(periods[size_t(at - 2)], row.Date))
            bucket = rs("OVER60");
        moveBucket(lines, bucket, true, from, to, row.Bal);
    } else {
        moveBucket(lines, rs("FUTURE"), false, from, to, row.Bal);
    }
    // Comes on top of the aged bucket: the row of 15 May changes OVER30, BALANCE and BFORWARD on
    // both sides.
    if (bf)
        moveBucket(lines, rs("BFORWARD"), false, from, to, row.Bal);
}

// Adds the row for a new batch. The builders call it before they add ledger rows that carry that
// batch number.
void addBatch(TSQLLines &lines, TdmSys &dm, const QString &batch, const QString &period, const QString &source,
              const QString &desc)
{
    posting::TPstdGLBatchInsertValues v;
    v.Batch = batch;
    v.Desc = desc;
    v.Source = source;
    v.Period = period;
    posting::PstdGLBatchInsertSQL(lines, *dm.MainCon(), v);
}

// The moved item's old row gives up what moved (a checked statement: the row
// must still be there).
void moveBalance(TSQLLines &lines, const sqlstatements::TLedgerBalanceMoveValues &v)
{
    TSQLStatement s;
    sqlstatements::LedgerBalanceMoveSQL(v, s);
    lines.AddSQL(s);
}

// The reversal on the From side and the copy for `to` of one GL line.
void moveGLLine(std::vector<posting::TGLInsertValues> &rows, TSysNumbers &numbers, const TransferGLRow &g,
                const QString &to, const QString &batch, const QString &period, const QString &userName,
                TransferJournal &journal)
{
    // The reversal swaps the two sides and the copy restores them. A line with debit 100 gives
    // From a credit of 100 and To a debit of 100, so each pair leaves the account total unchanged.
    posting::TGLInsertValues v;
    v.ID = g.ID;
    v.Acct = g.Acct;
    v.InvC = g.InvC;
    v.Batch = batch;
    // The stored row takes 39 characters of the text, the journal lines below take 40.
    v.Desc = transferDesc(g.Desc, 39);
    v.Source = g.Source;
    v.Period = period;
    v.UserName = userName;
    v.Date = g.Date;
    v.Debit = g.Credit;
    v.Credit = g.Debit;
    // Reversal and copy each draw their own reference, so the second call further down must not be
    // merged with this one.
    v.Ref = numbers.NextGLReference();
    rows.push_back(v);
    journal.GL.push_back({g.ID, g.InvC, g.Date, g.Credit, g.Debit, period, transferDesc(g.Desc, 40), g.Acct});
    // The same values are used again for To. Account, invoice number, batch, text, source, period,
    // user and date stay as set for the reversal, which is already in `rows`.
    v.ID = to;
    v.Debit = g.Debit;
    v.Credit = g.Credit;
    v.Ref = numbers.NextGLReference();
    rows.push_back(v);
    journal.GL.push_back({to, g.InvC, g.Date, g.Debit, g.Credit, period, transferDesc(g.Desc, 40), g.Acct});
}

// Every GL line of the transfer moved, and what the rows add to the sums.
void moveGLLines(TSQLLines &lines, TdmSys &dm, TSysNumbers &numbers, const std::vector<TransferGLRow> &gl,
                 const QString &to, const QString &batch, const QString &period, const QString &userName,
                 TransferJournal &journal)
{
    // The rows are collected first and handed over in a single call, so the posting builder sees
    // the whole set at once.
    std::vector<posting::TGLInsertValues> rows;
    for (const TransferGLRow &g : gl)
        moveGLLine(rows, numbers, g, to, batch, period, userName, journal);
    posting::AddGLRowsSQL(lines, *dm.MainCon(), rows);
}

} // namespace

// Can return more than one document, as a number may exist under both types of the mode, such as
// an invoice and a credit.
std::vector<TransferDoc> LoadTransferDocs(db::Connection &con, TransferMode mode, const QString &from,
                                          const QString &number)
{
    db::Query q(con.shared_from_this(),
                rs("SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.\"DATE\", O.SUBTOTAL, O.FEDTAX, O.SHIPTO1, O.POSTED "
                   "FROM OE O WHERE O.ID = :F AND O.NUMBER = :N AND O.TYPE IN ") +
                    docTypes(mode));
    q.setParam(rs("F"), from);
    q.setParam(rs("N"), number);
    q.open();
    std::vector<TransferDoc> out;
    for (; !q.eof(); q.next()) {
        TransferDoc d;
        d.Number = q[rs("NUMBER")].asString();
        d.Type = q[rs("TYPE")].asString();
        d.Salesman = q[rs("SALESMAN")].asString();
        d.ShipTo1 = q[rs("SHIPTO1")].asString();
        d.Date = q[rs("DATE")].asDate();
        d.SubTotal = q[rs("SUBTOTAL")].asMoney();
        d.FedTax = q[rs("FEDTAX")].asMoney();
        d.Posted = q[rs("POSTED")].value().toBool();
        out.push_back(d);
    }
    return out;
}

// Lists open items on which nothing has been applied yet, that is where BAL still equals AMT. For
// unassigned payments the number is ignored and all matching UN rows of the customer are listed.
std::vector<TransferARRow> LoadTransferARRows(db::Connection &con, TransferWhat what, const QString &from,
                                              const QString &number)
{
    const bool unassigned = what == TransferWhat::UnAssigned;
    db::Query q(con.shared_from_this(),
                kARSelect + (unassigned ? rs("AND A.TYPE = 'UN' ") : rs("AND A.INVNO = :N ")) +
                    rs("AND A.BAL = A.AMT ORDER BY A.REFERENCE"));
    q.setParam(rs("F"), from);
    // :N appears in the statement only on this path, so it is bound only here.
    if (!unassigned)
        q.setParam(rs("N"), number);
    q.open();
    std::vector<TransferARRow> out;
    for (; !q.eof(); q.next()) {
        TransferARRow r;
        r.InvNo = q[rs("INVNO")].asString();
        r.Date = q[rs("DATE")].asDate();
        r.Type = q[rs("TYPE")].asString();
        r.Desc = q[rs("DESC")].asString();
        r.Bal = q[rs("BAL")].asMoney();
        r.Amt = q[rs("AMT")].asMoney();
        r.Batch = q[rs("BATCH")].asString();
        r.ID = q[rs("ID")].asString();
        r.Reference = q[rs("REFERENCE")].asString();
        r.Entity = q[rs("ENTITY")].asString();
        r.OEDT = q[rs("OEDT")].asString();
        r.Due = q[rs("Due")].asDate();
        out.push_back(r);
    }
    return out;
}

std::vector<TransferGLRow> LoadTransferGLRows(db::Connection &con, const QString &from, const QString &number)
{
    return glRows(con, rs("('AR', 'OE')"), from, number);
}

// Decides from the ticks and totals whether OK may be pressed. `balanceLabel` is set only where
// totals are compared and otherwise keeps its default.
TransferOK ARTransferOK(TransferMode mode, TransferWhat what, const TransferTicks &t)
{
    TransferOK r;
    bool ok = t.fromSet && t.toSet && (!t.numberNeeded || t.numberSet);
    // Totals are compared to the cent, so 100.004 and 100.00 count as equal.
    const auto same = [](Money a, Money b) { return a.rounded(2) == b.rounded(2); };
    // Quotes and orders have no ledger rows to tick; one document and the filled fields are
    // enough.
    if (mode != TransferMode::Receivables) {
        r.ok = ok && t.docs > 0;
        return r;
    }
    switch (what) {
    case TransferWhat::OEInvoices:
        ok = ok && t.docs > 0;
        // A posted invoice has ledger rows, so document, AR and GL totals must agree and at least
        // one row of each must be ticked. An unposted one needs just the document.
        if (t.currentPosted) {
            const bool balanced = same(t.docTotal, t.arTotal) && same(t.arTotal, t.glTotal);
            ok = ok && t.ar > 0 && t.gl > 0 && balanced;
            r.balanceLabel = balanced ? 0 : 1;
        }
        break;
    // No document is involved here, so AR is compared with GL alone.
    case TransferWhat::ARInvoices: {
        const bool balanced = same(t.arTotal, t.glTotal);
        ok = ok && t.ar > 0 && t.gl > 0 && balanced;
        r.balanceLabel = balanced ? 0 : 1;
        break;
    }
    case TransferWhat::UnAssigned:
        ok = ok && t.ar > 0;
        break;
    }
    r.ok = ok;
    return r;
}

// Finds the period that contains the date, without the thirteenth. A date outside every period
// gives the fallback, as does a failed read.
QString TransferPeriodOfDate(db::Connection &con, const QDate &date, const QString &fallback)
{
    try {
        const std::vector<PeriodRow> periods = periodsNoPd13(con);
        // Searched from the end, so that if two periods share a date the later one is taken.
        for (auto it = periods.rbegin(); it != periods.rend(); ++it)
            if (holds(*it, date))
                return it->period;
    } catch (const std::exception &) {
        // Any failure reading the periods leaves the current ledger period.
    }
    return fallback;
}

// Reads the database and draws numbers but writes no transfer rows itself: the changes are
// collected in `lines` for RunTransferLines, and `journal` receives the matching printout rows.
// The order of the lines is the order in which they will run.
void BuildARTransfer(TdmSys &dm, const ARTransferInput &in, TSQLLines &lines, TransferJournal &journal)
{
    db::Connection &con = *dm.MainCon();
    TSysNumbers numbers(dm);
    const bool oe = in.mode != TransferMode::Receivables || in.what == TransferWhat::OEInvoices;
    if (oe) {
        for (const TransferDoc &d : in.docs) {
            // A group brings its members along. Each member's document changes owner under its own
            // QuoteType, then the group rows get the new customer, and the head itself follows
            // with the general update at the end of the loop.
            if (d.Type == rs("G")) {
                db::Query g(dm.MainCon(), rs("SELECT QUOTE, QuoteType FROM OEQuoteGrps WHERE PARENT = :P AND "
                                             "ParentType = :T"));
                g.setParam(rs("P"), d.Number);
                g.setParam(rs("T"), d.Type);
                g.open();
                for (; !g.eof(); g.next())
                    lines.AddSQL(rs("UPDATE OE SET ID = :C WHERE NUMBER = :N AND TYPE = :T"),
                                 {{rs("C"), in.to}, {rs("N"), g[rs("QUOTE")].asString()},
                                  {rs("T"), g[rs("QuoteType")].asString()}});
                lines.AddSQL(rs("UPDATE OEQuoteGrps SET CUSTOMER = :C WHERE PARENT = :N AND ParentType = :T"),
                             {{rs("C"), in.to}, {rs("N"), d.Number}, {rs("T"), d.Type}});
            }
            const db::Params key{{rs("C"), in.to}, {rs("N"), d.Number}, {rs("T"), d.Type}};
            // The update is added only when such purchase orders exist, because the run treats a
            // checked statement that changes no row as a failure.
            if ((d.Type == rs("I") || d.Type == rs("O")) &&
                con.scalar(rs("SELECT COUNT(*) FROM IP WHERE PONUMBER = :N AND POTYPE = :T"),
                           {{rs("N"), d.Number}, {rs("T"), d.Type}})
                        .toInt() > 0)
                lines.AddSQL(rs("UPDATE IP SET CustID = :C WHERE PONUMBER = :N AND POTYPE = :T"), key);
            // Unposted invoices, credits and orders are still part of WIP, credits with the sign
            // turned. An unposted credit of 50 therefore raises the WIP of From by 50 and lowers
            // that of To by 50.
            if (!d.Posted && (d.Type == rs("I") || d.Type == rs("C") || d.Type == rs("O"))) {
                const Money amount = d.Type == rs("C") ? -d.Total() : d.Total();
                custBal(lines, rs("WIP = IFNULL(WIP, 0) - :A"), in.from, amount);
                custBal(lines, rs("WIP = IFNULL(WIP, 0) + :A"), in.to, amount);
            }
            lines.AddSQL(rs("UPDATE OE SET ID = :C WHERE NUMBER = :N AND TYPE = :T"), key);
        }
    }
    // Quotes and orders end here, with no batch drawn and the journal untouched.
    if (in.mode != TransferMode::Receivables)
        return;
    QString batch, period;
    const QString arPeriod = dm.Sys()[rs("ARPERIOD")].asString();
    for (const TransferARRow &row : in.ar) {
        // The first row opens the batch, and its date sets the period for all rows that follow,
        // even if their own dates lie in another one.
        if (batch.isEmpty()) {
            batch = numbers.NextBatchNumber(8);
            period = TransferPeriodOfDate(con, row.Date, arPeriod);
            addBatch(lines, dm, batch, period, rs("AR"), rs("AR Invoice Transfer"));
        }
        // The reversal has to work against the original: an unapplied payment is undone by a DR
        // row, other types by a CR row.
        const QString reversal = row.Type == rs("UN") ? rs("DR") : rs("CR");
        const QString desc = transferDesc(row.Desc, 39);
        posting::TARInsertValues v;
        v.Batch = batch;
        v.Entity = row.Entity;
        v.ID = row.ID;
        v.InvNo = row.InvNo;
        v.Reference = row.Reference;
        v.Type = reversal;
        v.Desc = desc;
        v.Date = row.Date;
        v.Amt = row.Bal;
        v.OEDT = row.OEDT;
        TSQLStatement s;
        posting::ARInsertSQL(v, s);
        lines.AddSQL(s);
        // Shows AMT where the reversal itself was given BAL. The two agree for rows from
        // LoadTransferARRows, which lists an item only while they are equal.
        journal.Ledger.push_back({row.ID, row.InvNo, row.Date, transferDesc(row.Desc, 40), Money(), row.Amt, reversal});
        // From here `v` describes the row for To. The reversal statement was already built and
        // added above, so the changes do not reach it. This row gets a reference of its own and,
        // unlike the reversal, an open balance and a due date.
        v.ID = in.to;
        v.Reference = numbers.NextReference(6);
        v.Type = row.Type;
        v.Bal = row.Bal;
        v.Due = row.Due;
        posting::ARInsertSQL(v, s);
        lines.AddSQL(s);
        journal.Ledger.push_back({in.to, row.InvNo, row.Date, transferDesc(row.Desc, 40), row.Bal, row.Bal, row.Type});
        moveBuckets(dm, lines, row, in.from, in.to);
        // Takes the moved amount off the old open item, which brings a BAL of 100 down to 0. The
        // item is found by its reference and type.
        moveBalance(lines, {.Ledger = sqlstatements::TOpenItemLedger::AR,
                            .Reference = row.Reference,
                            .Type = row.Type,
                            .InvNo = {},
                            .Delta = -row.Bal,
                            .WhenBal = std::nullopt});
    }
    // Covers GL lines moved without any AR row. With no AR date to go by, the period is that of
    // the first GL line.
    if (!in.gl.empty() && batch.isEmpty()) {
        batch = numbers.NextBatchNumber(8);
        period = in.gl.front().Period;
        addBatch(lines, dm, batch, period, rs("AR"), rs("AR Invoice Transfer"));
    }
    moveGLLines(lines, dm, numbers, in.gl, in.to, batch, period, in.userName, journal);
    // Stays empty when neither AR nor GL rows were given.
    journal.Batch = batch;
}

// Runs the collected lines in their order as one unit: either every statement counts or none does.
// A failure reaches the caller as an exception with the original one attached.
void RunTransferLines(const TSQLLines &lines, db::Connection &con)
{
    try {
        // A connection of its own, so that nothing of the program's open
        // work joins the transfer's unit.
        const db::ConnectionPtr trans = con.clone();
        db::Transaction tx(*trans);
        for (int i = 0; i < lines.Count(); ++i) {
            // The list can hold lines of other kinds as well; these are passed over.
            const sqlstatements::TSQLLine &line = lines.Line(i);
            if (line.Kind() != sqlstatements::TSQLLine::Statement)
                continue;
            // A checked statement must change at least one row. This catches an item that
            // disappeared or changed between the build and the run; statements marked NoCheck may
            // change none.
            if (trans->execute(line.Text(), line.Params()) == 0 && !line.NoCheck())
                throw EZarnException(rs("SQL Failed."));
        }
        tx.commit();
    } catch (const EZarnException &e) {
        // A silent abort passes on unchanged, so that the caller can still recognise it and show
        // no message; other failures get the general text.
        if (e.isSilentAbort())
            throw;
        throw EZarnException(rs("There was an error in the Transfer. Changes have been rolled back."),
                             std::current_exception());
    } catch (const std::exception &) {
        throw EZarnException(rs("There was an error in the Transfer. Changes have been rolled back."),
                             std::current_exception());
    }
}

// ---- vendor invoice transfer -------------------------------------------------

void CheckAPTransferInvoice(db::Connection &con, const QString &from, const QString &invNo)
{
    // The row with the lowest reference decides for the invoice: BAL different from AMT means that
    // something has been applied to it, and the transfer is refused.
    const QVariantList row = con.row(rs("SELECT ID, BAL, AMT FROM AP WHERE ID = :F AND INVNO = :N ORDER BY REFERENCE"),
                                     {{rs("F"), from}, {rs("N"), invNo}});
    if (row.isEmpty())
        throw EZarnException(6091, {7, 29});
    // Both values go through Money, so that the comparison does not hang on the binary fractions
    // of a double.
    const auto money = [](const QVariant &v) { return Money::fromDouble(v.toDouble()); };
    if (money(row.value(2)) != money(row.value(1)))
        throw EZarnException(6092);
}

// Repeats the BAL = AMT condition for each row, so an invoice that passed the check can still list
// fewer rows than it has.
std::vector<TransferAPRow> LoadTransferAPRows(db::Connection &con, const QString &from, const QString &invNo)
{
    db::Query q(con.shared_from_this(),
                rs("SELECT * FROM AP WHERE ID = :F AND INVNO = :N AND BAL = AMT ORDER BY REFERENCE"));
    q.setParam(rs("F"), from);
    q.setParam(rs("N"), invNo);
    q.open();
    std::vector<TransferAPRow> out;
    for (; !q.eof(); q.next()) {
        TransferAPRow r;
        r.ID = q[rs("ID")].asString();
        r.Reference = q[rs("REFERENCE")].asString();
        r.InvNo = q[rs("INVNO")].asString();
        r.Desc = q[rs("DESC")].asString();
        r.Check = q[rs("CHECK")].asString();
        r.Type = q[rs("TYPE")].asString();
        r.InvSeq = q[rs("INVSEQ")].asString();
        r.Entity = q[rs("ENTITY")].asString();
        r.CustID = q[rs("CustID")].asString();
        r.Batch = q[rs("BATCH")].asString();
        r.Date = q[rs("DATE")].asDate();
        r.DueDate = q[rs("DUEDATE")].asDate();
        r.CKDate = q[rs("CKDATE")].asDate();
        r.DatePD = q[rs("DATEPD")].asDate();
        r.Bal = q[rs("BAL")].asMoney();
        r.Amt = q[rs("AMT")].asMoney();
        r.PDToday = q[rs("PDTODAY")].asMoney();
        r.MPDToday = q[rs("MPDTODAY")].asMoney();
        r.Discount = q[rs("DISCOUNT")].asMoney();
        r.FullInv = q[rs("FullInv")].asMoney();
        out.push_back(r);
    }
    return out;
}

std::vector<TransferGLRow> LoadTransferAPGLRows(db::Connection &con, const QString &from, const QString &invNo)
{
    return glRows(con, rs("('AP')"), from, invNo);
}

// The totals must be exactly equal here; there is no rounding to the cent as in ARTransferOK.
bool APTransferOK(bool fieldsSet, int apTicked, int glTicked, Money apTotal, Money glTotal)
{
    return fieldsSet && apTicked > 0 && glTicked > 0 && apTotal == glTotal;
}

// The vendor counterpart of BuildARTransfer, with a reversal, a new open item and a balance
// reduction for each AP row, but without balance buckets. It likewise only collects lines, so
// RunTransferLines has to follow.
void BuildAPTransfer(TdmSys &dm, const APTransferInput &in, TSQLLines &lines, TransferJournal &journal)
{
    db::Connection &con = *dm.MainCon();
    TSysNumbers numbers(dm);
    QString batch, period;
    const QString apPeriod = dm.Sys()[rs("APPERIOD")].asString();
    for (const TransferAPRow &row : in.ap) {
        // One batch serves the whole transfer, dated into the period of the first row, or the
        // current AP period if no period contains that date.
        if (batch.isEmpty()) {
            batch = numbers.NextBatchNumber(8);
            period = TransferPeriodOfDate(con, row.Date, apPeriod);
            addBatch(lines, dm, batch, period, rs("AP"), rs("AP Invoice Transfer"));
        }
        const QString desc = transferDesc(row.Desc, 39);
        // The reversal keeps the reference and INVSEQ of the old row, which ties the two together.
        // No open balance is set, in line with the empty amount in the journal.
        sqlstatements::TAPInsertValues c;
        c.ID = row.ID;
        c.InvNo = row.InvNo;
        c.Reference = row.Reference;
        c.InvSeq = row.InvSeq;
        c.Desc = desc;
        c.Type = rs("CR");
        c.Batch = batch;
        c.Entity = row.Entity;
        c.Date = row.Date;
        c.Amt = row.Bal;
        TSQLStatement s;
        sqlstatements::APInsertSQL(c, s);
        lines.AddSQL(s);
        journal.Ledger.push_back({row.ID, row.InvNo, row.Date, transferDesc(row.Desc, 40), Money(), row.Bal, rs("CR")});
        // A fresh set of values rather than `c` changed, so nothing from the reversal can slip
        // into the new item.
        sqlstatements::TAPInsertValues n;
        // INVSEQ and the reference are two separate draws and will differ.
        n.InvSeq = numbers.NextReference(6);
        n.Reference = numbers.NextReference(6);
        n.ID = in.to;
        n.InvNo = row.InvNo;
        n.Desc = desc;
        n.Type = row.Type;
        n.Batch = batch;
        n.Entity = row.Entity;
        n.Check = row.Check;
        n.Date = row.Date;
        n.DueDate = row.DueDate;
        n.CKDate = row.CKDate;
        n.DatePD = row.DatePD;
        n.Bal = row.Bal;
        n.Amt = row.Bal;
        n.FullInv = row.FullInv;
        sqlstatements::APInsertSQL(n, s);
        lines.AddSQL(s);
        journal.Ledger.push_back({in.to, row.InvNo, row.Date, transferDesc(row.Desc, 40), row.Bal, row.Bal, row.Type});
        // Lowers the old invoice by what moved, so that the amount stays open at the new vendor
        // alone.
        moveBalance(lines, {.Ledger = sqlstatements::TOpenItemLedger::AP,
                            .Reference = row.Reference,
                            .Type = rs("IN"),
                            .InvNo = row.InvNo,
                            .Delta = -row.Bal,
                            .WhenBal = std::nullopt,
                            .InvNoAlways = true});
    }
    // Batch and period come from the loop above, so at least one AP row is required whenever GL
    // lines are given. APTransferOK demands exactly that.
    moveGLLines(lines, dm, numbers, in.gl, in.to, batch, period, in.userName, journal);
    journal.Batch = batch;
}

// ---- vendor payment transfer -------------------------------------------------

namespace {

// The first row of `type` under `reference` in the REFERENCE index order.
bool findAP(db::Table &t, const QString &reference, const QString &type)
{
    // The range narrows the table to one reference, and the scan then looks for the type. On
    // success the table is left standing on the row found, which the callers depend on when they
    // read and edit it.
    t.setRange({reference}, {reference});
    for (t.first(); !t.eof(); t.next())
        if (t[rs("TYPE")].asString() == type)
            return true;
    return false;
}

// Three separate cursors on the same AP table, because the payment and both invoices have to be
// held in place and edited at the same time.
struct PaymentRows {
    std::unique_ptr<db::Table> fromInv, pay, toInv;
};

PaymentRows findPaymentRows(const db::ConnectionPtr &con, const QString &payRef, const QString &toRef)
{
    PaymentRows r;
    for (auto *t : {&r.fromInv, &r.pay, &r.toInv}) {
        *t = std::make_unique<db::Table>(con, rs("AP"));
        (*t)->setIndexName(rs("REFERENCE"));
        (*t)->open();
    }
    if (!findAP(*r.pay, payRef, rs("PA")))
        throw EZarnException(6006, {283});
    // A payment and the invoice it was paid on share one reference and differ by type, PA against
    // IN, so the same key finds both.
    if (!findAP(*r.fromInv, payRef, rs("IN")))
        throw EZarnException(6006, {7});
    if (!findAP(*r.toInv, toRef, rs("IN")))
        throw EZarnException(6006, {7});
    return r;
}

void checkAmounts(PaymentRows &r)
{
    // Taking the payment back must not lift the old invoice above its full amount. With AMT 500
    // and BAL 200 a payment of 300 is accepted, while 350 would give 550 and is refused.
    const Money pay = (*r.pay)[rs("AMT")].asMoney();
    if ((*r.fromInv)[rs("AMT")].asMoney() < (*r.fromInv)[rs("BAL")].asMoney() + pay)
        throw EZarnException(6534);
    // The new invoice must have enough left to pay. A payment equal to its balance is accepted and
    // brings it to zero.
    if (pay > (*r.toInv)[rs("BAL")].asMoney())
        throw EZarnException(6535);
}

} // namespace

// Finds the rows and tests the amounts without changing anything; RunPaymentTransfer repeats the
// same two steps before it writes.
void CheckPaymentTransfer(db::Connection &con, const QString &payRef, const QString &toRef)
{
    PaymentRows r = findPaymentRows(con.shared_from_this(), payRef, toRef);
    checkAmounts(r);
}

void RunPaymentTransfer(db::Connection &con, const QString &payRef, const QString &toRef)
{
    const db::ConnectionPtr trans = con.clone();
    // The tables are opened on the cloned connection, since their edits have to belong to the
    // transaction that is started on it below.
    PaymentRows r = findPaymentRows(trans, payRef, toRef);
    checkAmounts(r);
    db::Transaction tx(*trans);
    // One attempt at each row: a row another program holds refuses at once.
    std::vector<db::Table *> edited;
    // All three rows must be in edit before any value changes, so a row that is locked elsewhere
    // stops the move while nothing has been written.
    for (db::Table *t : {r.fromInv.get(), r.pay.get(), r.toInv.get()}) {
        try {
            t->edit();
            edited.push_back(t);
        } catch (const db::RecordLockedError &) {
            // The edits already opened are given up before the rollback, so that their rows do not
            // stay held.
            for (db::Table *e : edited)
                e->cancel();
            tx.rollback();
            throw EZarnException(6034, {35});
        }
    }
    try {
        // The amount leaves one invoice and lands on the other: with a payment of 300, From goes
        // from 200 to 500 and To from 450 to 150, and the two balances still add up to 650. The
        // payment row itself is kept and takes the vendor, reference and invoice number of the new
        // invoice.
        const Money pay = (*r.pay)[rs("AMT")].asMoney();
        (*r.fromInv)[rs("BAL")].setValue(QVariant::fromValue((*r.fromInv)[rs("BAL")].asMoney() + pay));
        (*r.pay)[rs("ID")].setValue((*r.toInv)[rs("ID")].value());
        (*r.pay)[rs("REFERENCE")].setValue((*r.toInv)[rs("REFERENCE")].value());
        (*r.pay)[rs("INVNO")].setValue((*r.toInv)[rs("INVNO")].value());
        (*r.toInv)[rs("BAL")].setValue(QVariant::fromValue((*r.toInv)[rs("BAL")].asMoney() - pay));
        r.fromInv->post();
        r.pay->post();
        r.toInv->post();
        tx.commit();
    } catch (const std::exception &e) {
        // A failure can come after some rows were posted. Those are back in Browse and have no
        // edit to cancel, so just the remaining ones are cancelled.
        for (db::Table *t : edited)
            if (t->state() != db::DataSetState::Browse)
                t->cancel();
        throw EZarnException(6536, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
}

} // namespace zarn::ad
