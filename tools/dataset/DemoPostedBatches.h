#pragma once
// The ledger lines of the posted batches the Administration program's
// transfers and corrections work on, posted by the GL posting after the
// demo's rows are written: the supplier invoice "DEMO" whose GST is 15 % of
// the 150.00 it includes, the journal "GJDEMO" to move to another period and
// the cheque batch "CHQDEMO" to give another day, each in the first day of
// its ledger's current period.

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

void AddDemoPostedBatches(TdmSys &sys);

} // namespace zarn::tools
