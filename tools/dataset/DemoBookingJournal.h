#pragma once
// The demo shop's contractor invoices for the booking journals: two paid
// bookings (the installer's two-day laying job and a measure visit) whose
// invoices the payables ledger posted this week to the contract installers'
// cost account, and an installer's credit note that is no booking: supplier
// invoices of one AP invoice batch, each quoting its booking as the
// invoice number, posted by the AP invoice posting.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

// The AP invoice batch, and so the ledger batch, they were posted in.
inline constexpr const char *kDemoJournalBatch = "    9804";
inline constexpr const char *kDemoPaidLaying = "BJ0001";
inline constexpr const char *kDemoPaidMeasure = "BJ0002";

void AddDemoBookingJournal(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
