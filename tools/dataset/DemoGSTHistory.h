#pragma once
// The demo shop's posted GST: three GL journal batches, one in each of the
// three periods before the current GL period, posted by the GL posting (the
// ledger rows, the posted-batch row and the tax summary per tax code), so
// that the tax returns and their details report have figures to show.

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

void AddDemoGSTHistory(TdmSys &sys);

} // namespace zarn::tools
