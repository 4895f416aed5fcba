#pragma once
// The entry routines of the contact reports, registered with the program
// shell under the names the main windows' commands call.

namespace zarn::cm {

// Contact Management: the lead, place, quote conversion, dispatch, sales
// item query and complaint graph commands.
void InstallContactReports();
// Order Entry: "Sales Item &Query" and "Quote Conversion Rate".
void InstallOrderEntryContactReports();

} // namespace zarn::cm
