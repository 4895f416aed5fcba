#pragma once
// The demo shop's books made whole after every other demo row is written:
// what the demo puts in the receivables, payables and stock ledgers without
// a posting stands in the general ledger too, brought forward against
// retained earnings in the journal batch "Opening balances" that the GL
// posting posts, so that each control account opens at what its sub-ledger
// holds.

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The description of the batch that brings the balances forward.
inline constexpr const char *kDemoOpeningBatchDesc = "Opening balances";

// The reporting period set to the current GL period, so that postings move
// the account totals and the trial balance reads true figures.
void SetDemoReportingPeriod(TdmSys &sys);
void AddDemoLedgerOpening(TdmSys &sys);

} // namespace zarn::tools
