/*
 * Queues the posting of an instant cheque: first the posted-batch record, then a GL row per line
 * with the account totals, and last the tax summary for the whole amount.
 */
#include "zarn/posting/InstantChequeSQL.h"

#include "zarn/posting/GLRowsSQL.h"
#include "zarn/posting/SQLHelpers.h"

#include <stdexcept>

namespace zarn::posting {

void AddInstantChequeSQL(sqlstatements::TSQLLines &Lines, db::Connection &con, const TInstantChequeValues &v)
{
    // Thrown before anything is queued, so Lines stays as it was; references beyond the last line
    // are ignored.
    if (v.Refs.size() < v.Lines.size())
        throw std::invalid_argument("AddInstantChequeSQL: a GL reference is needed for every line");
    const QString source = QStringLiteral("AP");
    PstdGLBatchInsertSQL(Lines, con, {v.Batch, QStringLiteral("AP Instant Cheque"), source, v.Period, {}});
    std::vector<TGLInsertValues> rows;
    for (std::size_t i = 0; i < v.Lines.size(); ++i) {
        TGLInsertValues &g = rows.emplace_back();
        g.Date = v.Date;
        g.Period = v.Period;
        g.Source = source;
        g.Acct = v.Lines[i].acct;
        g.Desc = v.Lines[i].desc;
        g.Debit = v.Lines[i].debit;
        g.Credit = v.Lines[i].credit;
        g.ID = v.Vendor;
        g.TaxCode = v.TaxCode;
        g.Batch = v.Batch;
        // References pair with lines by position, so both lists must be in the same order.
        g.Ref = v.Refs[i];
        g.UserName = v.UserName;
    }
    AddGLRowsSQL(Lines, con, rows);
    sqlstatements::TSQLStatement s;
    TaxSummaryInsertSQL({v.TaxCode, v.Batch, v.Period, v.Amount, {}, v.Tax, {}}, s);
    Lines.AddSQL(s);
}

} // namespace zarn::posting
