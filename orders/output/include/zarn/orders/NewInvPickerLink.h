#pragma once
// Connects the order engine's item-pick call to the item pickers. A program
// that opens documents for editing calls this once at start-up; until then
// the engine answers an unknown item as a cancelled pick would.

namespace zarn::orders {

void InstallNewInvPickers();

} // namespace zarn::orders
