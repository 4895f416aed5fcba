#pragma once
// The GL batch of an instant cheque: the posted-batch register's row "AP
// Instant Cheque" (looked up first, as PstdGLBatchInsertSQL does), a GL row
// for each of its lines (the expense net of tax, the tax, the bank's credit)
// with the vendor and tax code on each, what they add to the accounts' sums
// (as every posting moves them, read on `con`), and one tax summary of the
// amount with its tax and the tax its tax line posted. The payables ledger
// is not written: the cheque pays no invoice.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zarn::posting {

struct TInstantChequeLine {
    QString acct, desc;
    db::Money debit, credit;
};

struct TInstantChequeValues {
    QString Batch, Period, Vendor, TaxCode, UserName;
    QDate Date;
    db::Money Amount, Tax; // the amount with its tax; the tax
    std::vector<TInstantChequeLine> Lines;
    std::vector<db::Money> Refs; // a GL reference per line, taken before the unit
};

void AddInstantChequeSQL(sqlstatements::TSQLLines &Lines, db::Connection &con, const TInstantChequeValues &v);

} // namespace zarn::posting
