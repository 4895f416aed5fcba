/*
 * Turns an expired prompt-payment discount back into balance owed by appending the statements for
 * it to a list: the GL rows with their account totals, the removal of the prompt-pay rows, the
 * raised AP balance and a DR row for the same sum. The changes are only queued, in that order. The
 * index of the balance update is returned so the caller can refer to that statement.
 */
#include "zarn/posting/ExpiredDiscountSQL.h"

#include "zarn/posting/GLRowsSQL.h"
#include "zarn/sqlstatements/APInsertSQL.h"

#include <stdexcept>

namespace zarn::posting {

int AddExpiredDiscountSQL(sqlstatements::TSQLLines &Lines, db::Connection &con, const TExpiredDiscountValues &v)
{
    // Checked before the first AddSQL, so a short Refs leaves Lines unchanged; surplus references
    // are ignored.
    if (v.Refs.size() < v.Lines.size())
        throw std::invalid_argument("AddExpiredDiscountSQL: a GL reference is needed for every discount line");
    Money sum;
    std::vector<sqlstatements::TGLInsertValues> rows;
    for (size_t i = 0; i < v.Lines.size(); ++i) {
        const TExpiredDiscountLine &l = v.Lines[i];
        const bool debitLine = l.DRCR.trimmed().toUpper() == QLatin1String("D");
        // Zero counts as positive. A debit line of -5.00 has debitLine true and positive false, so
        // 5.00 lands in Credit while sum below takes the signed -5.00.
        const bool positive = l.Amount >= Money();
        const Money size = positive ? l.Amount : -l.Amount;
        sqlstatements::TGLInsertValues &g = rows.emplace_back();
        // A debit line's amount goes to the debit side, a credit line's to
        // the credit side; a negative amount to the other.
        (debitLine == positive ? g.Debit : g.Credit) = size;
        if (debitLine) {
            sum += l.Amount;
            g.ID = v.ID.trimmed().isEmpty() ? v.CustID : v.ID;
        }
        g.InvC = v.InvNo;
        g.Date = v.Today;
        g.Period = v.Period;
        g.Batch = v.Batch;
        g.Desc = debitLine ? QStringLiteral("Expird Disc ") + l.Desc : l.Desc;
        g.Acct = l.Acct;
        g.Source = QStringLiteral("AP");
        g.TaxCode = l.TaxCode;
        g.Ref = v.Refs[i];
        g.UserName = v.UserName.left(10);
    }
    AddGLRowsSQL(Lines, con, rows);
    Lines.AddSQL(QStringLiteral("DELETE FROM APPromptPay WHERE REFERENCE = :R"), {{QStringLiteral("R"), v.Reference}},
                 true);
    Lines.AddSQL(QStringLiteral("UPDATE AP SET BAL = BAL + :S, DISCOUNT = 0 WHERE REFERENCE = :R AND \"TYPE\" = 'IN' "
                                "AND DISCOUNT <> 0"),
                 {{QStringLiteral("S"), QVariant::fromValue(sum)}, {QStringLiteral("R"), v.Reference}});
    // Taken straight after the update is added, before the DR insert moves the last index on.
    const int guard = Lines.Count() - 1;
    sqlstatements::TAPInsertValues dr;
    dr.ID = v.ID;
    dr.CustID = v.CustID;
    dr.Reference = v.Reference;
    dr.InvNo = v.InvNo;
    dr.Date = v.Date;
    dr.Desc = (QStringLiteral("Expired Discount for ") + v.Desc).left(40);
    dr.Amt = sum;
    dr.Type = QStringLiteral("DR");
    dr.Entity = v.Entity;
    dr.Batch = v.Batch;
    sqlstatements::TSQLStatement s;
    sqlstatements::APInsertSQL(dr, s);
    Lines.AddSQL(s);
    return guard;
}

} // namespace zarn::posting
