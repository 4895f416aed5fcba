#pragma once
// Connects the order engine's item-pick and location-pick calls to their
// pickers. A program that opens documents for editing calls this once at
// start-up; until then the engine answers both as cancelled picks would.

namespace zarn::orders {

void InstallNewInvPickers();

} // namespace zarn::orders
