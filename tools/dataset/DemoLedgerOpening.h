#pragma once
// The demo shop's books made whole after every other demo row is written:
// what the demo puts in the receivables ledger without a posting stands in
// the general ledger too, as receivables brought forward, and the reporting
// period is set, so that postings move the account totals and the trial
// balance reads true figures.

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The description of the batch that brings the receivables forward.
inline constexpr const char *kDemoOpeningBatchDesc = "Opening balances";

void AddDemoLedgerOpening(TdmSys &sys);

} // namespace zarn::tools
