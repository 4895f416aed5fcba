// Posted supplier-invoice lines given the job or stock order they were
// posted without, with the job costs and ledger corrections that follow.
// Ledger writes: the job number on posted supplier-invoice lines
// (APBtchDtHist) and the tick on the hold account's receipt rows its
// correcting batch clears (GL REC); the correcting batch's own rows go through
// the posting builders.
#include "zarn/ad/PostedCorrections.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/posting/GLRowsSQL.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/LedgerSQL.h"

namespace zarn::ad {

namespace {

QString t(const char *text) { return QString::fromLatin1(text); }

// The column name is put into the statement text because a name cannot be bound as a parameter, so
// callers here pass only literals. A null column comes back as an empty string.
QString sysText(const db::ConnectionPtr &con, const char *field)
{
    return con->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field))).toString();
}

// A tax account of the Sys row under any entity, as a LIKE pattern.
QString taxPattern(const db::ConnectionPtr &con, const char *field)
{
    // Only the entity segment is replaced by the wildcard. The cost centre and account segments
    // stay as set up, so the pattern finds the tax account under whichever entity a line was
    // posted.
    const QString acct = sysText(con, field);
    return BuildFullAccount(dmSys()->EntityWildcard(), CostCentreOfAccount(acct), AccountOfAccount(acct));
}

} // namespace

// Turns the typed vendor into the form used as a key, upper case and right justified to six, and
// returns that form in the result. LoadNoJobPurchases compares the ID with plain equality, so it
// has to be given this value and not the typed text.
NoJobVendor CheckNoJobVendor(const db::ConnectionPtr &con, const QString &typed)
{
    const QString id = RightJustify(typed.trimmed().toUpper(), 6);
    const QVariantList row =
        con->row(t("SELECT COMPANY, SERVICE, Contractor FROM Vend WHERE ID = :ID"), {{t("ID"), id}});
    // Must come before the SERVICE test: value(1) of an empty list is an invalid variant that
    // reads as false, so an unknown vendor would otherwise get through.
    if (row.isEmpty())
        throw EZarnException(6006, {29});
    if (row.value(1).toBool())
        throw EZarnException(6110);
    return NoJobVendor{id, row.value(0).toString(), row.value(2).toBool()};
}

// Joins invoice headers to their lines by Reference and keeps the lines that have neither a job
// nor a stock order, counting null and empty alike. Tax lines are left out through the two account
// patterns. A blank search text adds no condition, so all of the vendor's open lines are listed.
QList<NoJobPurchase> LoadNoJobPurchases(const db::ConnectionPtr &con, const QString &vendorID, PurchaseFind findBy,
                                        const QString &findText, PurchaseFind orderBy, bool descending)
{
    const QString text = findText.trimmed();
    db::Params params{{t("ID"), vendorID}, {t("T1"), taxPattern(con, "FEDTXACCTI")},
                      {t("T2"), taxPattern(con, "WHOLDTAXGL")}};
    QString where;
    if (!text.isEmpty()) {
        if (findBy == PurchaseFind::Date) {
            // Text that cannot be read as a short date stops the search, and the message shows the
            // expected format in capitals.
            const std::optional<QDate> d = db::readShortDate(text);
            if (!d)
                throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
            where = t(" AND A.[Date] = :F");
            params.insert(t("F"), *d);
        } else {
            where = findBy == PurchaseFind::InvNo ? t(" AND UPPER(A.InvNo) LIKE :F") : t(" AND UPPER(A.[Desc]) LIKE :F");
            // Both the column and the search text are upper-cased, which makes the match
            // independent of case.
            params.insert(t("F"), db::LikePattern::Contains(text.toUpper()));
        }
    }
    // Indexed by the integer value of PurchaseFind, so the entries must stay in the order of its
    // enumerators. A new enumerator needs an entry here, since the index is not range-checked.
    static const char *const sortOf[] = {"UPPER(A.InvNo)", "A.[Date]", "UPPER(A.[Desc])"};
    // DESC applies to the chosen column only. LINENO stays ascending as the tie-breaker, so lines
    // with equal sort values keep a fixed order.
    const QString sql =
        QStringLiteral("SELECT D.%1 AS LINENO, A.ID, A.Batch, A.InvNo, A.[Desc], A.[Date], D.Amount, D.Acct, "
                       "D.Reference, A.Entity FROM APBatchHist A INNER JOIN APBtchDTHist D ON A.Reference = D.Reference "
                       "WHERE (D.JobNo IS NULL OR D.JobNo = '') AND (D.StockPO IS NULL OR D.StockPO = '') "
                       "AND A.ID = :ID AND NOT (D.Acct LIKE :T1) AND NOT (D.Acct LIKE :T2)")
            .arg(QLatin1String(db::RecNoColumn)) +
        where +
        QStringLiteral(" ORDER BY %1%2, LINENO").arg(QLatin1String(sortOf[int(orderBy)]), descending ? t(" DESC") : QString());
    db::Query q(con, sql);
    // F is in the map only when the condition using it was added, so the names bound match the
    // placeholders in the text.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<NoJobPurchase> out;
    for (q.first(); !q.eof(); q.next()) {
        NoJobPurchase p;
        // The record number identifies the line from here on: PostJobAssignments looks up the
        // assignment by it and updates the history row through it.
        p.recNo = q[t("LINENO")].asLargeInt();
        p.id = q[t("ID")].asString();
        p.batch = q[t("Batch")].asString();
        p.invNo = q[t("InvNo")].asString();
        p.desc = q[t("Desc")].asString();
        p.date = q[t("Date")].asDate();
        p.amount = q[t("Amount")].asMoney();
        p.acct = q[t("Acct")].asString();
        p.reference = q[t("Reference")].asString();
        p.entity = q[t("Entity")].asString();
        out << p;
    }
    return out;
}

// Builds one list of statements for all rows and runs it at the end, so nothing reaches the tables
// through the list until every row has been worked through. The passes queue job costs first, then
// the stock order marks, the history lines and the holding account corrections.
void PostJobAssignments(const db::ConnectionPtr &con, const QList<NoJobPurchase> &rows,
                        const QMap<qint64, JobAssignment> &assignments, const QString &userName)
{
    using namespace posting;
    using sqlstatements::RunSQLLines;
    using sqlstatements::TSQLLines;
    using sqlstatements::TSQLStatement;
    TdmSys &sys = *dmSys();
    TSQLLines lines;
    const bool entityFirst = con->scalar(t("SELECT ENTITY1ST FROM Sys")).toBool();
    const QString mask = sysText(con, "MASKCHAR").left(1);
    // A row without an entry yields a default assignment with blank fields, which each pass skips.
    const auto assigned = [&](const NoJobPurchase &r) { return assignments.value(r.recNo); };

    for (const NoJobPurchase &r : rows) {
        const JobAssignment a = assigned(r);
        if (a.jobNo.trimmed().isEmpty())
            continue;
        TJCInsertValues v;
        v.JobNo = a.jobNo;
        const QString entity = EntityOfAccount(r.acct), cc = CostCentreOfAccount(r.acct);
        // With entity 01, cost centre 200 and mask character "-", this gives 01-200 when the
        // entity comes first and 200-01 otherwise.
        v.CstCtr = entityFirst ? entity + mask + cc : cc + mask + entity;
        v.Desc = r.desc;
        v.Amt = r.amount;
        v.Date = r.date;
        v.Type = t("EX");
        TSQLStatement st;
        JCInsertSQL(v, st);
        lines.AddSQL(st);
    }
    const QString holdAcct = sysText(con, "APHoldAcct");
    // Entity and cost centre are both wildcards, so the receipt rows are found by the account
    // segment alone.
    const QString holdPattern = BuildFullAccount(sys.EntityWildcard(), sys.CostCentreWildcard(), AccountOfAccount(holdAcct));
    for (const NoJobPurchase &r : rows) {
        const QString po = assigned(r).stockPO.trimmed();
        if (po.isEmpty())
            continue;
        const db::Params p{{t("P"), po}};
        lines.AddSQL(t("UPDATE OEDet SET POStatus = 'Z' WHERE PONumber = :P"), p);
        lines.AddSQL(t("UPDATE IP SET APDocket = TRUE WHERE Number = :P"), p);
        lines.AddSQL(t("UPDATE GL SET Rec = 'X' WHERE InvC = :P AND Source = 'IP' AND Acct LIKE :H"),
                     {{t("P"), po}, {t("H"), holdPattern}}, true);
        // A second line naming the same order finds nothing left unpaid and
        // fails the whole post.
        lines.AddSQL(t("UPDATE IPDet SET PaidFor = TRUE WHERE Number = :P AND PaidFor = FALSE"), p);
    }
    // Only the listed line takes the value, found by its record number and
    // still unassigned (another user may have given it one meanwhile).
    for (const NoJobPurchase &r : rows) {
        const JobAssignment a = assigned(r);
        const bool job = !a.jobNo.trimmed().isEmpty();
        if (!job && a.stockPO.trimmed().isEmpty())
            continue;
        // The column name is one of two literals and the value is bound. A job number takes
        // precedence over a stock order in choosing the column.
        lines.AddSQL(QStringLiteral("UPDATE APBtchDtHist SET %1 = :V WHERE %2 = :R AND (JobNo IS NULL OR JobNo = '') "
                                    "AND (StockPO IS NULL OR StockPO = '')")
                         .arg(job ? t("JobNo") : t("StockPO"), QLatin1String(db::RecNoColumn)),
                     {{t("V"), job ? a.jobNo : a.stockPO}, {t("R"), r.recNo}});
    }
    // Stock bought on an expense account moves to the holding account.
    bool batchChecked = false;
    const QString apPeriod = sysText(con, "APPERIOD");
    // Corrections for one AP period share a batch number: period 0604 gives AP0604, justified to
    // eight.
    const QString holdBatch = RightJustify(t("AP") + apPeriod.trimmed(), 8);
    QDate entryDate = QDate::currentDate();
    for (const NoJobPurchase &r : rows) {
        if (assigned(r).stockPO.trimmed().isEmpty())
            continue;
        const QString hold = SubstituteEntity(holdAcct, r.entity);
        if (r.acct.trimmed() == hold.trimmed())
            continue;
        // Done at the first row that needs a correction, so a post without any leaves the batch
        // alone. The batch statement is queued ahead of the rows and totals that refer to it.
        if (!batchChecked) {
            // Looked up on every post: one rolled back leaves no batch row.
            db::Table periods(con, t("Periods"));
            periods.open();
            if (!IsDateInPeriod(periods, apPeriod, entryDate))
                entryDate = con->scalar(t("SELECT \"END\" FROM PERIODS WHERE PERIOD = :P"), {{t("P"), apPeriod}}).toDate();
            PstdGLBatchInsertSQL(lines, *con,
                                 TPstdGLBatchInsertValues{holdBatch, t("Correct AP Holding Account."), t("AP"), apPeriod, {}});
            batchChecked = true;
        }
        std::vector<TGLInsertValues> gl;
        // Writes a balanced pair: for a line of 50.00 the holding account is debited 50.00 and the
        // original account credited 50.00, each side with its own reference.
        for (bool debit : {true, false}) {
            TGLInsertValues &g = gl.emplace_back();
            g.ID = r.id;
            g.Acct = debit ? hold : r.acct;
            g.InvC = r.invNo;
            g.Batch = holdBatch;
            g.Desc = r.desc;
            g.Source = t("AP");
            g.Period = apPeriod;
            g.UserName = userName;
            g.Date = entryDate;
            (debit ? g.Debit : g.Credit) = r.amount;
            g.Ref = SysNumbers().NextGLReference();
        }
        AddGLRowsSQL(lines, *con, gl);
        // The batch total grows by one side of the pair, so the 50.00 line adds 50.00 and not
        // 100.00.
        lines.AddSQL(sqlstatements::PstdGLBatchAddTotalSQL(holdBatch, r.amount));
    }
    try {
        // Only the run is wrapped in the general message, with the original exception kept inside
        // it. Errors raised while the list is being built pass to the caller unchanged.
        RunSQLLines(lines, *con);
    } catch (...) {
        throw EZarnException(t("There was an error in the Transfer. Changes have been rolled back."),
                             std::current_exception());
    }
}

} // namespace zarn::ad
