#pragma once
// A payables invoice's prompt-payment discount lost at its due date, as one
// unit of work: per discount line (APPromptPay) a GL row, its sign deciding
// the side, dated Today in Period on the invoice's batch, source "AP" (a
// debit line names the supplier, or the customer when there is none, and
// says "Expird Disc " before its description), and what they add to the
// accounts' sums as every posting moves them (read on `con`); the discount
// lines removed; the invoice's BAL raised by the sum of the debit lines and its DISCOUNT
// cleared, checked again inside the unit (DISCOUNT still not 0: another
// program may have expired it); and a DR row "Expired Discount for " the
// invoice's description, of that sum. When the invoice update changes no
// row the unit fails on it (db::StatementListError) and writes nothing; the
// answer is that update's line in `Lines`, so the caller can tell the
// invoice expired meanwhile from any other failure of the unit.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zarn::posting {

using db::Money;

struct TExpiredDiscountLine {
    Money Amount;
    QString Desc, Acct, DRCR, TaxCode; // DRCR "D" for a debit line
};
struct TExpiredDiscountValues {
    QString Reference, ID, CustID, InvNo, Batch, Entity, Desc; // the invoice's
    QDate Date;                                                // the invoice's
    QDate Today;
    QString Period, UserName;
    std::vector<TExpiredDiscountLine> Lines;
    std::vector<Money> Refs; // a GL reference per line, taken before the unit
};
int AddExpiredDiscountSQL(sqlstatements::TSQLLines &Lines, db::Connection &con, const TExpiredDiscountValues &v);

} // namespace zarn::posting
