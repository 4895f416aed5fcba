// Stand-in until the critical-path engine is built: no update runs.
#include "zarn/orders/CPDailyUpdate.h"

namespace zarn::orders {

void StartCPDailyUpdate()
{
}

} // namespace zarn::orders
