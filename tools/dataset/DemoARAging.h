#pragma once
// The demo shop's receivables aging and statements (ARAGING, Stmt), made
// once by the aging procedure for the current receivables period, over 30
// and over 60 days from the two periods before it.

#include "zarn/db/Connection.h"

namespace zarn::tools {

void RunDemoARAging(db::Connection &con);

} // namespace zarn::tools
