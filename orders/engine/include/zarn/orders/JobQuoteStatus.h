#pragma once
// The job's quote-status row (JOBQSTATUS): its value and the date of the
// status a quote of the job was given. Shared by the document editor's save
// and every other unit that makes a quote.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zarn::orders {

// Finds the job's row (waiting a little for another quote of the job saving
// it, then 6034) or appends one; sets JVALUE to `subTotal` and, by the first
// letter of `status`, dates its column `today`. A lost job ("L") also takes
// the competitor `lostReason` answers. Runs on `con` inside whatever
// transaction it holds.
void WriteJobQuoteStatus(const db::ConnectionPtr &con, const QString &jobNo, db::Money subTotal,
                         const QString &status, const QDate &today, const std::function<QString()> &lostReason);

} // namespace zarn::orders
