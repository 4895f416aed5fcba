#pragma once
// Helpers shared by the pricing units.

#include "zarn/db/Connection.h"

namespace zarn::orders {

// The program's connection (TdmSys::MainCon); an EZarnException when the
// program has none.
db::ConnectionPtr programConnection();

} // namespace zarn::orders
