#pragma once
// The demo shop's order documents: quote statuses, jobs, a delivery address,
// a running and an ended special, the area list, and a tax-inclusive quote, a
// cost-plus quote, an order, an order with a kit line and an installer, a
// completed invoice and for the same builder an earlier invoice to post, an order, a
// credit note and a quote group with a member quote, all made through the
// document data module, with the cost layers of the stock items and a kit.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"

#include <QDate>
#include <QVariantMap>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// Adds them to the dataset the system data module is connected to. The
// demo writers make their rows and documents on `today`, the day the
// dataset is made for, whatever the clock says. Answers the number of the
// builder's earlier invoice, completed: the caller posts it through the
// order-entry posting, which these areas sit below.
QString AddDemoDocuments(TdmSys &sys, const QDate &today);

// Critical-path templates, an order with its path under way and a roll line
// of it delivered in cuts.
void AddDemoEditorDocuments(TdmSys &sys, const QDate &today);

// An order of curtain track cut in two, the first cut with a stored L layout.
void AddDemoTrackOrder(TdmSys &sys, const QDate &today);

// A quote line on a special that ended last week, the sales check list with
// one customer marked for checks, and the manager DemoManager, who approves
// overrides with the password given.
inline const QString DemoManager = QStringLiteral("MANAGER");
void AddDemoPricing(TdmSys &sys, const QString &managerPassword, const QDate &today);

class TdmNewInv;

// One line of the document open in `dm`, entered as a salesperson enters it:
// the item, its installer when given, the quantity (shipped where the kind
// counts shipped quantities, else ordered), posted.
void AppendDemoLine(TdmNewInv &dm, TDocType kind, const char *item, double qty, const char *installer);

// Demo documents take their numbers from the shop's automatic numbering
// without asking; the setting it returns is put back by RestoreDemoNumbering.
QVariant UseDemoAutoNumbers(TdmSys &sys);
void RestoreDemoNumbering(TdmSys &sys, const QVariant &saved);

// Adds one row of `table` with the values bound (column -> value).
void InsertRow(db::Connection &con, const QString &table, const QVariantMap &values);

} // namespace zarn::orders
