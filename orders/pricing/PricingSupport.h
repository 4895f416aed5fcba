#pragma once
// Helpers shared by the pricing units.

#include "zarn/db/Connection.h"

namespace zarn::orders {

// The program's connection (TdmSys::MainCon); an EZarnException when the
// program has none.
db::ConnectionPtr programConnection();

// The main window's "Use True Costs For Margin Reports" (its checked action
// mnuTrueCost); false in a program without one.
bool programUsesTrueCosts();

} // namespace zarn::orders
