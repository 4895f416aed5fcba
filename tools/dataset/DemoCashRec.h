#pragma once
// The demo shop's bank reconciliation and year end: the main cheque account
// in the bank list on the cash account, this period's banked deposits and an
// AP cheque batch on it (open, to tick), and last year's income, expense
// and balance-sheet rows, so that the closing batch has work to do.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The bank number and the batches the demo writes.
inline constexpr const char *kDemoRecBank = "01";
inline constexpr const char *kDemoRecDepositBatch = "    9801";
inline constexpr const char *kDemoRecChequeBatch = "    9802";
inline constexpr const char *kDemoLastYearBatch = "    9803";

void AddDemoCashRec(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
