#pragma once
#include <QString>
#include <sys/types.h>

namespace zarn::db {
// Start time of a process as the kernel counts it, so that a reused process
// id is not taken for the process that held a lock; empty when it is gone.
QString processStartTime(pid_t pid);
} // namespace zarn::db
