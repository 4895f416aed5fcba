#pragma once
// Every product and stock item of the demo that has no order factor gets
// the "Default" one the item file's save gives a new item, so that each can
// be ordered from its supplier.

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// Answers how many items were given their factor.
int AddDemoDefaultOrderFactors(TdmSys &sys);

} // namespace zarn::tools
