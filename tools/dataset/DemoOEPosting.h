#pragma once
// Demo documents waiting for order-entry invoice posting: a cash sale of a
// private customer (tax included) and an invoice on account of a builder,
// each with a stock item issued from its cost layer, completed through the
// order engine and not posted. Their customers and numbers are below so
// tests find them without counting every demo document.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoCashSaleCustomer = "  1002";
inline constexpr const char *kDemoOnAccountCustomer = "  1008";

void AddDemoOEPosting(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
