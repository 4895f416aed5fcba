#pragma once
// The rules behind the customer and vendor files of the Administration
// program: typed numbers, the next free number, the fields a save needs, the
// field checks, the inactivation checks (one routine for customers, one for
// vendors, shared by the editors and the bulk tools), the saves and deletes
// (each one unit of work that re-checks what it read inside it) and the
// conversion of a walk-in customer. Every value reaches SQL bound; refusals
// are EZarnException with their message numbers.

#include "zarn/db/Connection.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace zarn {
class TdmSys;
}

namespace zarn::ad {

// Called at the steps of a unit of work, inside it; a test raises from it to
// prove the unit leaves nothing behind.
using MasterStep = std::function<void(const QString &what)>;

// Trimmed, upper-cased and right-justified with blanks to six; blank gives
// empty.
QString TypedMasterId(const QString &typed);

// ---- customers ------------------------------------------------------------

// A typed number of a new customer that is taken already: 6004 (92).
void CheckNewCustomerId(db::Connection &con, const QString &id);
// The CUSTOMER counter of Sys, right-justified to six, past numbers that
// are in CUST already.
QString NextFreeCustomerNumber(const db::ConnectionPtr &con);
// What a customer row lacks, each as a line break, the text and a comma;
// empty when nothing. `postCodeRequired`: the user holds common right 59.
QString CustomerMissingFields(const QVariantMap &row, bool postCodeRequired);
// The fields a new customer starts with (upper-case names).
QVariantMap NewCustomerDefaults(db::Connection &con, const QString &entity);
// Checks and stores the customer row (column names as declared, any case):
// 6009 naming what is missing; a new customer with a blank ID takes the next
// free number after that test; an unticked "Use Different Cash Acct."
// clears CashAcct; a new customer gets its CustBal row in the same unit. A
// typed ID of a new customer is checked again inside it (6004). Answers the
// ID stored.
QString SaveCustomer(const db::ConnectionPtr &con, QVariantMap row, bool inserting, bool postCodeRequired,
                     const MasterStep &step = {});
// The one inactivation check of a customer: the AR balance netted by type
// and its open items (6548), the customer's AP balance and open items
// (6549), unposted orders, invoices and credits (6550), samples out (6551).
void CheckCustomerCanBeInactive(db::Connection &con, const QString &id);
// Asks 8460 (inactive: make active) or 8461; on Yes makes it so, the
// inactivation checks run again inside the unit that holds the row. False
// when not asked Yes; 6006 (27) when the customer is gone.
bool ToggleCustomerInactive(db::Connection &con, const QString &id);
// The bulk tools' write: `id` of CUST (or VEND) made inactive when it is
// there, still active and still passes its inactivation check (vendors:
// both document tests), all inside the one unit that holds the row. False,
// nothing changed, when not.
bool MakeInactiveWhenIdle(db::Connection &con, bool vendor, const QString &id);

// ---- vendors --------------------------------------------------------------

enum class VendorDocs { Supplier, Contractor, Both };

void CheckNewVendorId(db::Connection &con, const QString &id);
QString NextFreeVendorNumber(const db::ConnectionPtr &con);
// `wageHourly`: Sys.WageLayerFromSD.
QString VendorMissingFields(const QVariantMap &row, bool postCodeRequired, bool wageHourly);
QVariantMap NewVendorDefaults();
// The "Type :" choice: 0 supplier, 1 contract, 2 wages, 3 generic layer.
int VendorTypeIndex(const QVariantMap &row);
void SetVendorType(QVariantMap &row, int index);

// Field rules as a typed text is entered; each answers the value to store.
// G/L account: blank segments give empty; else 6006, 6062, 6576 or 6202
// (all with text 82).
QString CheckVendorAccount(TdmSys &sys, db::Connection &con, const QString &typed);
// Prompt payment discount: money (6068 115/116), not below 0 (6013), not
// above 100 (6014).
QVariant CheckPromptDiscount(const QString &typed);
// Due days: blank gives null; an integer (6068 115/117) above 0 (6013); at
// most 31 when due on the nth day.
QVariant CheckDueDays(const QString &typed, bool nthDay);
// Hourly rate: blank gives null; money (6097) above 0 (6013).
QVariant CheckHourlyRate(const QString &typed);
// Electronic-banking account: empty passes; else the bank account check
// with "-" ("Account Number is not valid." when it fails; its own
// refusals pass through).
void CheckEftAccount(const QString &text);
// Discipline: a row of Discpl (6006 111); the placeholder is for suppliers
// only (6067 5037).
void CheckDiscipline(db::Connection &con, const QString &discipline, bool contractor);

QString SaveVendor(const db::ConnectionPtr &con, QVariantMap row, bool inserting, bool postCodeRequired,
                   bool wageHourly, const MasterStep &step = {});
// The one inactivation check of a vendor: its AP balance netted by type and
// its open items (6561); open purchase orders (6563, suppliers and Both);
// unposted order lines naming it as parent vendor (6562, contractors and
// Both).
void CheckVendorCanBeInactive(db::Connection &con, const QString &id, VendorDocs docs);
bool ToggleVendorInactive(db::Connection &con, const QString &id);
// Asks 5002 (29); on Yes runs the reference checks and deletes the vendor
// with its contacts in one unit that holds the row first. False when not
// asked Yes; 6006 (29) when gone.
bool DeleteVendor(db::Connection &con, const QString &id, const MasterStep &step = {});

// ---- walk-in customers ----------------------------------------------------

// Turns walk-in `id` into a customer: the CUST row (default terms, on
// account, late charges, price code A), its CONTACT when a surname is kept,
// a CustBal row and the walk-in's delete, one unit of work. Any failure:
// 6049 carrying the cause (6006 28 when the walk-in is gone, 6050 67 with
// no default terms), nothing changed.
void ConvertWalkIn(db::Connection &con, const QString &id, const MasterStep &step = {});

} // namespace zarn::ad
