#pragma once
// The statement that adds one row to the payables ledger (AP): an invoice, a
// payment, a memo or a refund owed to a customer. The postings write their
// rows through it, and so does the dataset command's demo history, which
// cannot reach the posting engine. Columns stand in a fixed order, every
// value bound; a column marked below is left out, name and value, when:
//   ?  a text that is empty once blanks are trimmed (the text itself is
//      written untrimmed),
//   #  a date that is not set.

#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>

namespace zarn::sqlstatements {

using db::Money;

// AP: ID?, InvNo?, Reference, InvSeq, Desc?, Type, Batch, Entity?, Check?,
// Date, DueDate#, CKDate#, DatePD#, Bal, Amt, Discount, FullInv, CustID?
struct TAPInsertValues {
    QString ID, InvNo, Reference, InvSeq, Desc, Type, Batch, Entity, Check;
    QDate Date, DueDate, CKDate, DatePD;
    Money Bal, Amt, Discount, FullInv;
    QString CustID;
};
void APInsertSQL(const TAPInsertValues &v, TSQLStatement &Statement);

} // namespace zarn::sqlstatements
