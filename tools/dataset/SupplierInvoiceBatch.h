#pragma once
// A supplier invoice batch saved as the AP invoice batch window saves a
// clerk's: the batch header (journal printed, so ready to post), each invoice
// and its lines, every line on the invoice's reference. The posting is left
// to the AP invoice posting, which makes the payables rows and the ledger's.

#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

struct SupplierInvoiceLine {
    QString acct, desc, taxCode;
    db::Money amount; // < 0 on a credit note
};

struct SupplierInvoice {
    QString vendor, invNo, desc;
    QDate date, dueDate;
    std::vector<SupplierInvoiceLine> lines;
};

struct SupplierInvoiceBatch {
    // Empty: the next batch number.
    QString batch;
    QString desc, period;
    QDate date;
    std::vector<SupplierInvoice> invoices;
};

// Saves `b` in one unit of work; answers its batch number.
QString SaveSupplierInvoiceBatch(TdmSys &sys, const SupplierInvoiceBatch &b);

// Saves `b` and posts it by the AP invoice posting; throws with the
// posting's reason when it refuses (the batch then stays unposted).
QString PostDemoSupplierInvoices(TdmSys &sys, const SupplierInvoiceBatch &b);

} // namespace zarn::tools
