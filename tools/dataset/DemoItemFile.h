#pragma once
// The demo's item made as a user makes one in the item file: the
// description template "Family Colour", the product BERBER / SAND under it,
// numbered by the save with its "Default" order factor, and a roll of it
// holding 30 metres.

#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoTemplateName = "Family Colour";

// Answers the product's number as the item file stores it.
QString AddDemoItemFile(TdmSys &sys);

} // namespace zarn::tools
