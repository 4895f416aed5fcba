#pragma once
// The program-wide busy wait, set for a test and put back after it.

#include "zarn/db/Connection.h"

#include <utility>

namespace zarn::db {

struct BusyWaitScope {
    BusyWait saved = Connection::busyWait();
    explicit BusyWaitScope(BusyWait w) { Connection::setBusyWait(std::move(w)); }
    ~BusyWaitScope() { Connection::setBusyWait(saved); }
};

} // namespace zarn::db
