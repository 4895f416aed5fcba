/*
 * Builds the statements that add AR and GL rows, move a balance in AP or AR, and keep the
 * PstdGLBatch register. Inserts go through TInsertRow; the two updates are composed as text with
 * named parameters. Only PstdGLBatchInsertSQL reads the database, and nothing here writes to it:
 * the batch inserts are queued in the caller's TSQLLines, the rest handed back as statements. A
 * batch's row must exist before PstdGLBatchAddTotalSQL can change its total.
 */
#include "zarn/sqlstatements/LedgerSQL.h"

#include "zarn/db/Schema.h"
#include "zarn/sqlstatements/InsertRow.h"

namespace zarn::sqlstatements {

void ARInsertSQL(const TARInsertValues &v, TSQLStatement &Statement)
{
    TInsertRow("AR")
        .text("Batch", v.Batch)
        .textIfNotBlank("Entity", v.Entity)
        .text("ID", v.ID)
        .textIfNotBlank("InvNo", v.InvNo)
        .text("Reference", v.Reference)
        .text(R"("Type")", v.Type)
        .textIfNotBlank(R"("Desc")", v.Desc)
        .date(R"("Date")", v.Date)
        .money("Amt", v.Amt)
        .moneyIfNotZero("Bal", v.Bal, v.ZeroBalWritten)
        .textIfNotBlank("OEDT", v.OEDT)
        .dateIfSet("Due", v.Due)
        .into(Statement);
}

void GLInsertSQL(const TGLInsertValues &v, TSQLStatement &Statement)
{
    // Desc is cut to 40 characters before the blank test, so a text that starts with 40 blanks
    // counts as blank whatever follows.
    TInsertRow("GL")
        .textIfNotBlank("ID", v.ID)
        .text("Acct", v.Acct)
        .textIfNotBlank("InvC", v.InvC)
        .text("Batch", v.Batch)
        .textIfNotBlank(R"("Desc")", v.Desc.left(40))
        .text("Source", v.Source)
        .text("Period", v.Period)
        .textIfNotBlank("TaxCode", v.TaxCode)
        .text("UserName", v.UserName)
        .date(R"("Date")", v.Date)
        .moneyIfNotZero("Debit", v.Debit)
        .moneyIfNotZero("Credit", v.Credit)
        .money("Ref", v.Ref)
        .flag("Closing", v.Closing)
        .integerIfNotZero("IntID1", v.IntID1)
        .into(Statement);
}

namespace {

// The register's row, let go when the batch's key already holds it: recorded
// before, or by another program's unit meanwhile (a unit not committed yet
// makes this one wait on the key, then let the row go once it commits).
TSQLStatement pstdGLBatchRow(const TPstdGLBatchInsertValues &v)
{
    TSQLStatement s;
    TInsertRow("PstdGLBatch")
        .text("Batch", v.Batch)
        .textIfNotEmpty("[Desc]", v.Desc.left(35))
        .textIfNotEmpty("Source", v.Source)
        .textIfNotEmpty("Period", v.Period)
        .moneyIfNotZero("Total", v.Total)
        .into(s);
    // Appended after into has filled the text. With no conflict target named, a clash on any
    // unique key drops the row without an error.
    s.Text += QStringLiteral(" ON CONFLICT DO NOTHING");
    return s;
}

} // namespace

void PstdGLBatchInsertSQL(TSQLLines &Lines, db::Connection &con, const TPstdGLBatchInsertValues &v)
{
    const QVariant found = con.scalar(QStringLiteral("SELECT Batch FROM PstdGLBatch WHERE Batch = :Batch"),
                                      {{QStringLiteral("Batch"), v.Batch}});
    // A valid result means the batch has its row, and Lines is left as it was; that row's Total is
    // not raised here.
    if (found.isValid())
        return;
    // Read before the unit: two programs making the same batch record at once
    // (the first application of a period) must not fail on its key.
    Lines.AddSQL(pstdGLBatchRow(v), true);
}

void PstdGLBatchInsertIfAbsentSQL(TSQLLines &Lines, const TPstdGLBatchInsertValues &v)
{
    Lines.AddSQL(pstdGLBatchRow(v), true);
}

TSQLStatement PstdGLBatchAddTotalSQL(const QString &Batch, Money Amount)
{
    // COALESCE matters because adding to an empty Total would give NULL again: empty plus 12.50
    // becomes 12.50. A batch with no row updates nothing.
    return {QStringLiteral("UPDATE PstdGLBatch SET Total = ROUND(COALESCE(Total, 0) + :Amount, 2) WHERE Batch = :Batch"),
            {{QStringLiteral("Amount"), QVariant::fromValue(Amount)}, {QStringLiteral("Batch"), Batch}}};
}

void LedgerBalanceMoveSQL(const TLedgerBalanceMoveValues &v, TSQLStatement &Statement)
{
    QString text = QStringLiteral("UPDATE %1 SET BAL = ROUND(COALESCE(BAL, 0) + :Delta, 2) WHERE ")
                       .arg(v.Ledger == TOpenItemLedger::AP ? QLatin1String("AP") : QLatin1String("AR"));
    db::Params params{{QStringLiteral("Delta"), QVariant::fromValue(v.Delta)}};
    // A nonzero RecNo picks the row alone; Reference, Type and InvNo are then ignored.
    if (v.RecNo != 0) {
        text += QStringLiteral("%1 = :RecNo").arg(QLatin1String(db::RecNoColumn));
        params.insert(QStringLiteral("RecNo"), v.RecNo);
    } else {
        text += QStringLiteral("REFERENCE = :Reference AND \"TYPE\" = :Type");
        params.insert(QStringLiteral("Reference"), v.Reference);
        params.insert(QStringLiteral("Type"), v.Type);
        // With InvNoAlways on, an empty InvNo is bound and compared too; with it off, an empty one
        // drops out of the match.
        if (v.InvNoAlways || !v.InvNo.isEmpty()) {
            text += QStringLiteral(" AND INVNO = :InvNo");
            params.insert(QStringLiteral("InvNo"), v.InvNo);
        }
    }
    // Guards against a balance that has moved: with WhenBal 100.00 and Delta -30.00, a BAL of
    // 100.00 becomes 70.00, but one already at 80.00 matches nothing and stays.
    if (v.WhenBal) {
        text += QStringLiteral(" AND BAL = :WhenBal");
        params.insert(QStringLiteral("WhenBal"), QVariant::fromValue(*v.WhenBal));
    }
    Statement = {text, params};
}

} // namespace zarn::sqlstatements
