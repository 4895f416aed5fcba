#pragma once
// The dialogs the supplier invoice batch opens that other units build:
// purchase-order matching, the work-order check and the extra charges of a
// cut, the AP invoice enquiry of one vendor and a vendor's job pick. Each is
// an entry of the answer table that InstallAPInvoiceDialogs() fills at the
// program's start; an empty entry answers as Cancel would, and the batch
// form keeps the command that needs it off ("Has Purchase Order" unticked
// and off, the work-order button, Details and the job Pick), so that no
// path ends in silence.

#include "zarn/db/Connection.h"

#include <QString>
#include <functional>

namespace zarn::ap {

struct TAPInvoiceDialogAnswers {
    // The invoice's lines rewritten from purchase order `poNumber`; true
    // when they were. `hasTax`: the tax-defaults answer was tax defaults.
    std::function<bool(const QString &reference, const QString &poNumber, bool hasTax)> manageInvoicePOs;
    std::function<void(const QString &reference, qint64 detailId)> checkWorkOrder;
    std::function<void(const QString &reference, qint64 detailId)> chargeExtraToCut;
    std::function<void(const QString &vendor)> showAPInvoices;
    // A job number of the vendor's; false when none was picked.
    std::function<bool(const db::ConnectionPtr &conn, const QString &vendor, QString &jobNo)> pickVendorJobNo;
};
TAPInvoiceDialogAnswers &APInvoiceDialogAnswers();

// Fills the table with the dialogs this program holds; called by kvoap at
// start: the purchase-order matching, the work-order check, the cut
// charges and the vendor's job pick; the enquiry stays empty.
void InstallAPInvoiceDialogs();

} // namespace zarn::ap
