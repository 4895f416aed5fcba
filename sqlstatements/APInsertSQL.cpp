/*
 * Turns one set of payables values into a single INSERT on AP: the values run down a TInsertRow
 * chain, and the closing into call hands the result to the caller's Statement.
 */
#include "zarn/sqlstatements/APInsertSQL.h"

#include "zarn/sqlstatements/InsertRow.h"

namespace zarn::sqlstatements {

void APInsertSQL(const TAPInsertValues &v, TSQLStatement &Statement)
{
    // Bal, Amt, Discount and FullInv go through money, so a zero amount has its column named too.
    TInsertRow("AP")
        .textIfNotBlank("ID", v.ID)
        .textIfNotBlank("InvNo", v.InvNo)
        .text("Reference", v.Reference)
        .text("InvSeq", v.InvSeq)
        .textIfNotBlank(R"("Desc")", v.Desc)
        .text(R"("Type")", v.Type)
        .text("Batch", v.Batch)
        .textIfNotBlank("Entity", v.Entity)
        // Delimited: CHECK is a keyword on both servers.
        .textIfNotBlank(R"("Check")", v.Check)
        .date(R"("Date")", v.Date)
        .dateIfSet("DueDate", v.DueDate)
        .dateIfSet("CKDate", v.CKDate)
        .dateIfSet("DatePD", v.DatePD)
        .money("Bal", v.Bal)
        .money("Amt", v.Amt)
        .money("Discount", v.Discount)
        .money("FullInv", v.FullInv)
        .textIfNotBlank("CustID", v.CustID)
        .into(Statement);
}

} // namespace zarn::sqlstatements
