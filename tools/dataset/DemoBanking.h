#pragma once
// The demo shop's received payments of today as posting leaves them in
// Banking: cash, a cheque and a card in one batch, and in a second batch a
// customer who banks to a cash account of its own (its BankList row, the
// shop allowing customer cash accounts). What the deposit slip and the
// office banking list print.

#include "zarn/base/TblSys.h"

#include <QDate>

namespace zarn::tools {

void AddDemoBanking(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
