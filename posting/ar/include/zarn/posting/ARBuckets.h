#pragma once
// The customer balance buckets of CustBal, moved by every receivables
// posting (invoices, payments, refunds and the order-entry posting).
//
// Contract: appends statements only; nothing is read but the AR period and
// the period table. A document dated after the current AR period goes to
// FUTURE and leaves BALANCE alone; in the period to CURRENT; one period back
// (thirteenth periods skipped) to OVER30, two back to OVER60, older to
// OVER90 - each of the last four with BALANCE. Amounts are added, or taken
// away when `subtract`; every UPDATE rounds to the cent and names the
// customer by CUSTID, so a customer without a CustBal row fails the run.

#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

namespace zarn::sqlstatements {
class TSQLLines;
}

namespace zarn::posting {

class TdmCustomDataAccess;

// `date` is the document's own date, also when a payment, discount or
// application later moves its amount: the amount left owing stays aged by
// the document, as the balance recompute ages it. `movedOn`, the date of
// such a movement, puts it in FUTURE instead when it lies after the AR
// period (the recompute counts a movement dated later there).
// `checkPeriod`: refuse (6006[157]) an AR period the period table lacks
// before its dates are read; the adding postings ask for it.
void AddCustBalBucketSQL(sqlstatements::TSQLLines &lines, TdmCustomDataAccess &da, const QString &custID, db::Money amount,
                         const QDate &date, bool subtract, bool checkPeriod, const QDate &movedOn = {});
// CREDIT of the customer moved by `amount` (negative lowers it).
void AddCustCreditSQL(sqlstatements::TSQLLines &lines, const QString &custID, db::Money amount);

// The bucket moves of a whole run summed per customer and column, for a
// batch that moves the same customers' buckets document after document: on
// PostgreSQL a row updated thousands of times in one unit costs more each
// time. Add chooses the bucket and adds the status line at once, as
// AddCustBalBucketSQL does; Write appends one UPDATE per customer (in the
// order first met) with the sums, ending at the same values.
class TCustBalMoves {
public:
    void Add(sqlstatements::TSQLLines &lines, TdmCustomDataAccess &da, const QString &custID, db::Money amount, const QDate &date,
             bool subtract, bool checkPeriod, const QDate &movedOn = {});
    void Write(sqlstatements::TSQLLines &lines);
    void Clear();

private:
    struct Customer {
        QString custID;
        std::vector<std::pair<QString, db::Money>> columns; // in the order first moved
    };
    std::vector<Customer> customers_;
    std::map<QString, size_t> at_;
};

} // namespace zarn::posting
