#pragma once

#include "zarn/db/Connection.h"

#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The floor-plan import's demo: a design program's file of three items
// written into `folder`, two of its item numbers remembered as shop items,
// and a customer whose phone is the file's. Answers the file's path.
QString AddDemoFloorPlan(TdmSys &sys, const QString &folder);

// The file's name inside the folder.
inline constexpr const char *kDemoFloorPlanFile = "Skivra demo plan.xml";

} // namespace zarn::tools
