#pragma once
// What the Inventory/Purchasing program's posting commands find waiting in
// the demo: an unposted stock purchase order (a stock item and freight), a
// quantity adjustment batch that takes tiles from two cost layers, a cost
// raise of a roll among the value adjustments, and a job's invoice, made and
// posted as the shop makes one, whose stock taken to the job and returned is
// recorded. Their keys are below so tests find them without counting every
// demo row.

#include <QDate>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoWastageCustomer = "  1005";

struct DemoIPPostingKeys {
    QString purchaseOrder; // right-justified to 10
    QString batch;         // right-justified to 8
    QString invoice;       // right-justified to 8
};

DemoIPPostingKeys AddDemoIPPosting(TdmSys &sys, const QDate &today);

// The demo's keys as the dataset holds them.
DemoIPPostingKeys FindDemoIPPosting(TdmSys &sys);

} // namespace zarn::tools
