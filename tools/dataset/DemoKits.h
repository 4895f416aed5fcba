#pragma once
// The demo's stair kit, stair preset and stairs invoice template, made through
// the rules the Administration editors store with: the kit KIT-STAIRS has a
// labour line, a stock-item line and an "I" line whose options
// are two underlays; the preset lists a carpet, the laying and the kit; the
// template has a picked carpet line and a fixed laying line.

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoKitName = "Stair runner fitting kit";
inline constexpr const char *kDemoItemPresetName = "Stair runner package";
inline constexpr const char *kDemoInvTemplateName = "Stairs";

void AddDemoKits(TdmSys &sys);

} // namespace zarn::tools
