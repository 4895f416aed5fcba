#pragma once
// Demo documents waiting for order-entry invoice posting: a cash sale of a
// private customer (tax included) and an invoice on account of a builder,
// each with a stock item issued from its cost layer, completed through the
// order engine and not posted. Their customers and numbers are below so
// tests find them without counting every demo document.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *kDemoCashSaleCustomer = "  1002";
inline constexpr const char *kDemoOnAccountCustomer = "  1008";

void AddDemoOEPosting(TdmSys &sys, const QDate &today);

// Invoices made and completed through the order engine as a salesperson
// makes them, dated `today` (or their own date) and not posted: completing
// issues their stock items from their cost layers. Answers their numbers.
struct DemoSaleLine {
    const char *item;
    double qty;
    const char *installer; // "" for none
    const char *price = nullptr; // typed over the engine's price; null: the engine's
};
struct DemoSale {
    QString customer, job; // as stored
    std::vector<DemoSaleLine> lines;
    QString salesman = QStringLiteral("Hemi Walker");
    QDate date = {}; // invalid: `today`
    bool internal = false;
    QString street = {}, town = {}; // the delivery address typed; empty: the customer's
    std::optional<bool> onAccount = {}; // ticked or unticked on account; none: as the customer is
    QString terms = {};             // chosen; empty: the customer's
};
QStringList AddCompletedDemoInvoices(TdmSys &sys, const QDate &today, const std::vector<DemoSale> &sales);

} // namespace zarn::tools
