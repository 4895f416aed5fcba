#pragma once
// The demo's order factor preset "Broadloom Rolls": a full roll of 30 and a
// half roll of 15 metres, each with its quantity range, ready to be loaded
// into a product's order factors.

namespace zarn::db {
class Connection;
}

namespace zarn::tools {

inline constexpr const char *kDemoFactorPresetName = "Broadloom Rolls";

void AddDemoFactorPreset(db::Connection &con);

} // namespace zarn::tools
