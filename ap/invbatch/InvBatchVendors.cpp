/*
 * Keeps the VEND rows in memory by ID and applies them to the current invoice. The lookups and
 * field handlers go through vendor(), which fills the cache on first use. Due date and discount
 * are written back with SetUnchecked, while validateVendor rejects a vendor by throwing.
 */
#include "InvText.h"
#include "zarn/ap/InvBatchRules.h"

#include "zarn/ledgers/BatchRows.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"

namespace zarn::ap {

using invtext::cents;
using invtext::kInvoiceLabel;
using invtext::rs;

// What an invoice takes from its vendor: the vendor's kind, its terms (the
// due date) and its prompt-payment discount, read once per pass over the
// batch.

void TInvBatchRules::loadVendors() const
{
    // Read once per pass over the batch: the vendor columns of every row
    // come from here, not from a statement per row.
    vendors_.clear();
    db::Query q(sys_.MainCon(), rs("SELECT ID, COMPANY, ACCT, CONTRACTOR, SERVICE, InActive, WageContractor, USEXDATE, "
                                   "DEFAULTDAY, PROMPTDISC, HourlyRate FROM VEND"));
    q.open();
    for (; !q.eof(); q.next()) {
        TVendor v;
        v.company = q[rs("COMPANY")].asString();
        v.acct = q[rs("ACCT")].asString();
        v.contractor = q[rs("CONTRACTOR")].asBoolean();
        v.service = q[rs("SERVICE")].asBoolean();
        v.inactive = q[rs("InActive")].asBoolean();
        v.wage = q[rs("WageContractor")].asBoolean();
        v.useXDate = q[rs("USEXDATE")].asBoolean();
        // Null is kept apart from 0 because VendorDueDate treats a missing day as its own case.
        v.defaultDay = q[rs("DEFAULTDAY")].isNull() ? QVariant() : QVariant(q[rs("DEFAULTDAY")].asInteger());
        v.promptDisc = q[rs("PROMPTDISC")].asFloat();
        // Records whether a rate was entered at all; FromBooking tests this, not the amount.
        v.hasRate = !q[rs("HourlyRate")].isNull();
        v.hourlyRate = q[rs("HourlyRate")].asFloat();
        vendors_.insert(q[rs("ID")].asString(), v);
    }
    vendorsLoaded_ = true;
}

// Returns null for a blank or unknown ID. The pointer leads into vendors_, so it must not be kept
// across a loadVendors call, which clears the map.
const TInvBatchRules::TVendor *TInvBatchRules::vendor(const QString &id) const
{
    if (id.trimmed().isEmpty())
        return nullptr;
    if (!vendorsLoaded_)
        loadVendors();
    auto it = vendors_.constFind(id);
    if (it == vendors_.constEnd()) {
        // A vendor added since: read again once.
        loadVendors();
        it = vendors_.constFind(id);
    }
    return it == vendors_.constEnd() ? nullptr : &*it;
}

bool TInvBatchRules::VendorService() const
{
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    return v && v->service;
}

bool TInvBatchRules::VendorContractor() const
{
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    return v && v->contractor;
}

// An unknown vendor gives false, as does any one of the vendor flags or the system setting being
// off.
bool TInvBatchRules::FromBooking() const
{
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    return v && v->contractor && v->wage && v->hasRate && sys_.Sys()[rs("WageLayerFromSD")].asBoolean();
}

void TInvBatchRules::computeDue()
{
    db::DataSet &inv = *invoices_;
    const TVendor *v = vendor(inv[rs("ID")].asString());
    if (!v)
        return;
    const QDate current = inv[rs("DUEDATE")].asDate();
    // With an invalid invoice date this returns the current due date, so nothing is written below.
    const QDate due = VendorDueDate(inv[rs("DATE")].asDate(), v->defaultDay, v->useXDate, current, warnings_);
    if (due.isValid() && due != current) {
        db::Field &f = inv[rs("DUEDATE")];
        ledgers::SetUnchecked(f, [&] { f.setAsDate(due); });
    }
}

void TInvBatchRules::amountChanged(db::Field &f)
{
    const db::Money former = lastAmount_;
    // Updated before the early return, so the next change scales from the true previous amount
    // even when defaults are being set.
    lastAmount_ = f.asMoney();
    if (settingDefaults_ || f.isNull() || f.asMoney() <= db::Money())
        return;
    db::Field &discount = (*invoices_)[rs("DISCOUNT")];
    db::Money d = discount.asMoney();
    // In percent view the discount keeps its ratio: 10.00 on 200.00 becomes 15.00 on 300.00. A
    // former amount of zero has no ratio and gives zero.
    if (percentView_)
        d = former.isZero() || d.isZero() ? db::Money() : cents(d.multipliedBy(f.asMoney().toDouble() / former.toDouble()));
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    // A vendor's own percentage overrides the scaled or typed discount: 2.5 on 300.00 gives 7.50.
    if (v && v->promptDisc != 0)
        d = cents(f.asMoney().multipliedBy(v->promptDisc / 100.0));
    // A null discount is written even when the result is zero.
    if (d != discount.asMoney() || discount.isNull())
        ledgers::SetUnchecked(discount, [&] { discount.setAsMoney(d); });
}

void TInvBatchRules::validateVendor(db::Field &f)
{
    // A blank ID passes, so the field can be emptied.
    const QString id = f.asString();
    if (id.trimmed().isEmpty())
        return;
    loadVendors(); // a vendor changed elsewhere counts as it is now
    const TVendor *v = vendor(id);
    if (!v)
        throw EZarnException(6006, {29});
    if (v->inactive)
        throw EZarnException(6564);
    // With gl_ set, the vendor is fixed once the invoice has lines.
    if (gl_ && InvoiceHasLines())
        throw EZarnException(6235, {29, kInvoiceLabel});
}

} // namespace zarn::ap
