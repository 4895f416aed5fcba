#pragma once
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QString>

namespace zarn::ip {

// The order's header totals: the lines and extra charges not cancelled, each
// taxed at its purchase tax rate (rounded to two decimals per row); a row
// without a known tax code counts with no tax. Read on `con`, so a unit of
// work that changed the lines sees its own changes.
struct TPOTotals {
    db::Money subTotal, tax;
};
TPOTotals ComputePOTotals(db::Connection &con, const QString &number);

} // namespace zarn::ip
