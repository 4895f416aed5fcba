/*
 * Joins a fixed catalogue of report names with the dialogs and routines registered for them at run
 * time. RegisterReport fills a registry guarded by one mutex, and GetReportList copies catalogue
 * and registry into entries that the caller owns. FindReportEntry searches such a list, and
 * TZarnReportInfo::Run starts what the entry holds. A catalogue name without a registration is
 * still listed, but has nothing to run.
 */
#include "zarn/reports/ZarnReports.h"

#include <QHash>
#include <QMutex>

namespace zarn::reports {

namespace {

// One line of the fixed list. The name is also the registry key, so changing it here means
// changing it in the matching RegisterReport call too, or that call returns false.
struct CatalogueEntry {
    const char *name;
    TZarnReportCat cat;
    int number; // the mode's number; 1 for a plain dialog
};

using enum TZarnReportCat;

// The catalogue, in list order.
constexpr CatalogueEntry kCatalogue[] = {
    {"Customer Master List", rcAD, 1},
    {"Security Groups Rights Report", rcAD, 1},
    {"Item Integrity Report", rcAD, 1},
    {"Item Master List", rcAD, 1},
    {"Item Listing", rcAD, 1},
    {"Item Price List", rcAD, 1},
    {"Chart Of Accounts", rcAD, 1},
    {"Security Groups Report", rcAD, 1},
    {"Vendor Master List", rcAD, 1},

    {"A/P Aging Report", rcAP, 1},
    {"A/P Holding Account", rcAP, 1},
    {"A/P Invoice Detail Report", rcAP, 1},
    {"A/P Invoice Due Report", rcAP, 1},
    {"A/P Invoice Due Report (Summary)", rcAP, 2},
    {"Purchases Missing Job Numbers", rcAP, 1},
    {"On Hold Report", rcAP, 1},
    {"A/P Purchases By Date", rcAP, 1},
    {"I/P Purchases By Vendor", rcAP, 1},
    {"A/P Purchases By Vendor", rcAP, 1},
    {"Unapplied Credits Report", rcAP, 1},
    {"Unposted A/P Extra Charges", rcAP, 1},

    {"A/R Aging Report", rcAR, 1},
    {"A/R Aging Report (Full)", rcAR, 2},
    {"Banking Detail Report", rcAR, 1},
    {"Customer Balances - With Notes", rcAR, 1},
    {"Unapplied Payments", rcAR, 1},

    {"Account Details by Type", rcGL, 1},
    {"Account Detail Report", rcGL, 1},
    {"Budget Category Report", rcGL, 1},
    {"Budget Variance Report", rcGL, 2},
    {"Balance Sheet", rcGL, 1},
    {"General Ledger", rcGL, 1},
    {"Income Statement (All Periods)", rcGL, 1},
    {"Income Statement", rcGL, 1},
    {"GST Report", rcGL, 1},

    {"Receipted Roll Stock Aging", rcIP, 1},
    {"Purchase Orders : Back Orders", rcIP, 1},
    {"Cancelled PO Report", rcIP, 1},
    {"Purchase Order Changed Costs Report", rcIP, 1},
    {"Customer Movement Report", rcIP, 1},
    {"Customer Receipted Stock", rcIP, 1},
    {"Inventory History Report", rcIP, 1},
    {"Item Activity Report", rcIP, 1},
    {"Inventory Requirements Report", rcIP, 1},
    {"Open Purchase Order Report", rcIP, 1},
    {"Inventory Stocktake Report", rcIP, 1},
    {"Item Listing Report", rcIP, 1},
    {"Purchase Order Report", rcIP, 1},
    {"Customer Purchases By Department", rcIP, 1},
    {"Receipted Item History", rcIP, 1},
    {"Required Orders Detail Report", rcIP, 1},
    {"Requested Stock Report", rcIP, 1},
    {"Returned Stock Report", rcIP, 1},
    {"Unused Items", rcIP, 1},
    {"Stock Check", rcIP, 1},
    {"Stock for Sale (Detail)", rcIP, 1},
    {"Stock for Sale (Summary)", rcIP, 1},
    {"Stock on Hold Report", rcIP, 1},
    {"Stock On Order Report (Detail)", rcIP, 1},
    {"Stock On Order Report (Summary)", rcIP, 1},
    {"Required Orders Summary Report", rcIP, 1},
    {"Stock Wastage Report", rcIP, 1},
    {"Reserved Stock Report", rcIP, 1},

    {"Sales Analysis", rcOE, 1},
    {"Commission Detail Report", rcOE, 1},
    {"Commission Summary Report", rcOE, 1},
    {"Confirmed Work", rcOE, 1},
    {"Salesperson Debtors Report", rcOE, 1},
    {"Document Detail Report", rcOE, 1},
    {"Installation Report", rcOE, 1},
    {"Invoice Integrity Listing", rcOE, 1},
    {"Invoice Summary Report", rcOE, 1},
    {"Invoice Detail Report", rcOE, 2},
    {"Item Sales Report", rcOE, 1},
    {"Killed Invoices and Orders", rcOE, 1},
    {"Lay Report - Jobs with Lay Dates", rcOE, 1},
    {"Lost Jobs Report", rcOE, 1},
    {"Order Entry Document Report", rcOE, 1},
    {"Posted Sales Summary", rcOE, 1},
    {"Quote Summary", rcOE, 2},
    {"Work in Progress Summary", rcOE, 3},
    {"Ready to Post Report", rcOE, 1},
    {"Analyse Products Report", rcOE, 1},
    {"Sales Activity Report (By Sales Person)", rcOE, 1},
    {"Sales Activity Report (Detail)", rcOE, 1},
    {"Sales Activity Report (Summary)", rcOE, 1},
    {"Sales By Category By Sales Person (Summary)", rcOE, 1},
    {"Sales By Category By Sales Person (Detail)", rcOE, 2},
    {"Sales By Class Report", rcOE, 1},
    {"Sales By Class By Department (Summary)", rcOE, 1},
    {"Sales By Class By Department (Detail)", rcOE, 2},
    {"Sales By Class By Sales Person (Summary)", rcOE, 1},
    {"Sales By Class By Sales Person (Detail)", rcOE, 2},
    {"Customer Detail Report", rcOE, 1},
    {"Customer Summary Report", rcOE, 1},
    {"Customer Type Detail Report", rcOE, 1},
    {"Customer Type Summary Report", rcOE, 1},
    {"Department Detail Report", rcOE, 1},
    {"Department Summary Report", rcOE, 1},
    {"Salesperson Detail Report", rcOE, 1},
    {"Sales By Sales Person By Category (Summary)", rcOE, 1},
    {"Sales By Sales Person By Category (Detail)", rcOE, 2},
    {"Salesperson Summary Report", rcOE, 1},
    {"Sales by Vendor Detail", rcOE, 1},
    {"Sales by Vendor", rcOE, 1},
    {"Sales Detail Report", rcOE, 1},
    {"Uninvoiced Orders", rcOE, 1},
    {"Sales By Class By Cost Centre (Summary)", rcOE, 1},
    {"Sales By Class By Cost Centre (Detail)", rcOE, 2},

    {"Survey Report", rcRP, 1},

    {"Converted Prospects", rcCM, 1},
    {"Lead Details", rcCM, 1},
    {"Pending Messages Report", rcCM, 1},
    {"Prospect Master List", rcCM, 1},
    {"Samples Due Back Report", rcCM, 1},
    {"Samples Out", rcCM, 1},
    {"Customers Created Report", rcCM, 1},

    {"Booking Sheet (Summary)", rcSD, 1},
    {"Booking Sheet (Details)", rcSD, 1},
    {"Bookings without OE Documents Assigned", rcSD, 1},
    {"Prospects With Bookings", rcSD, 1},
    {"Schedule Report (By Customter)", rcSD, 1},
    {"Schedule Report", rcSD, 1},
    {"Uninvoiced Bookings", rcSD, 1},
    {"No Stock Assigned Report", rcSD, 1},

    {"Customer Balances", rcShared, 1},
    {"Customer Balances - By Customer Type", rcShared, 2},
    {"Outstanding Balance Report", rcShared, 1},
    {"Document Summary Report", rcShared, 1},
    {"Measurers Report", rcShared, 1},
    {"Posted Sales", rcShared, 1},
    {"Unconfirmed Quotes Report", rcShared, 1},
    {"Status Report", rcShared, 1},
    {"Work In Progress", rcShared, 1},
};

// What a RegisterReport call supplied for one catalogue name.
struct Registration {
    // Shared with the entries GetReportList hands out, so an entry keeps its dialog class even
    // when the registration is replaced or cleared afterwards.
    std::shared_ptr<const TZarnReportClass> dialogClass;
    // May be empty; Run then opens the dialog class instead.
    TReportRoutine report;
    TEmailReportRoutine emailReport;
};

// Guards reportRegistry. The mutex is not recursive, so code that holds it must not call
// GetReportList, FindReportEntry, ReportAvailable or RegisterReport, which lock it themselves.
QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

// Hold registryLock for as long as the returned reference, or an iterator from it, is in use. As a
// local static the table is created on first use, so registering works even during static
// initialization of another unit.
QHash<QString, Registration> &reportRegistry()
{
    static QHash<QString, Registration> entries;
    return entries;
}

// Compares exactly, including case: "GST Report" is found, "GST report" is not. It needs no lock,
// because the catalogue is constant.
bool inCatalogue(const QString &name)
{
    for (const CatalogueEntry &e : kCatalogue)
        if (name == QLatin1String(e.name))
            return true;
    return false;
}

} // namespace

// The category's numeric value is the index into the names, so their order has to follow the
// values of TZarnReportCat. Value 0 gives "Administration"; a value past the last name gives an
// empty string.
QString GetNameOfReportCat(TZarnReportCat cat)
{
    // A new category needs its name at the matching place here, or the names after it shift.
    static const char *const names[] = {"Administration",      "Accounts Payable",   "Accounts Receivable",
                                        "General Ledger",      "Inventory Purchasing", "Job Costing",
                                        "Order Entry",         "Reports",            "Scheduler",
                                        "Contact Management",  "Shared Reports"};
    const int i = int(cat);
    return i >= 0 && i < int(std::size(names)) ? QLatin1String(names[i]) : QString();
}

// A registered routine takes precedence over the dialog class, which is then left for the routine
// to use or ignore. An entry with neither does nothing and raises nothing. The connection is moved
// in one branch only, so it is still whole when that branch is reached.
void TZarnReportInfo::Run(db::ConnectionPtr connection, QWidget *owner, const QString &userName) const
{
    if (Report)
        Report(std::move(connection), owner, userName);
    else if (DataForm)
        TZarnReportBase::RunNormal(*DataForm, std::move(connection), owner, userName);
}

// Replaces the contents of the list with one entry per catalogue line, in catalogue order and not
// in order of registration.
void GetReportList(std::vector<std::unique_ptr<TZarnReportInfo>> &list)
{
    list.clear();
    // Held over the whole loop, so the list shows the registry at one moment, not halfway through
    // a registration or a clear.
    const QMutexLocker lock(&registryLock());
    for (const CatalogueEntry &e : kCatalogue) {
        auto info = std::make_unique<TZarnReportInfo>();
        info->Name = QLatin1String(e.name);
        info->ReportCat = e.cat;
        info->ReportNumber = e.number;
        // Without a registration DataForm, Report and EmailReport stay empty, which is how callers
        // recognise a report that is listed but cannot be run.
        if (const auto it = reportRegistry().constFind(info->Name); it != reportRegistry().constEnd()) {
            info->DataForm = it->dialogClass;
            info->Report = it->report;
            info->EmailReport = it->emailReport;
        }
        list.push_back(std::move(info));
    }
}

// Takes its own copy of the dialog class, so the caller's object need not live on. A second
// registration for the same name replaces the first completely, routines included. The result is
// false, with nothing stored, for a name outside the catalogue.
bool RegisterReport(const QString &name, const TZarnReportClass &dialogClass, TReportRoutine report,
                    TEmailReportRoutine emailReport)
{
    if (!inCatalogue(name))
        return false;
    const QMutexLocker lock(&registryLock());
    reportRegistry().insert(name, {std::make_shared<const TZarnReportClass>(dialogClass), std::move(report),
                             std::move(emailReport)});
    return true;
}

// Accepts a report name or the class name of a registered dialog, as FindReportEntry does. A
// catalogue name without a registration gives false.
bool ReportAvailable(const QString &name)
{
    {
        // The inner block releases the lock before FindReportEntry, which takes it again through
        // GetReportList; holding it any longer would deadlock.
        const QMutexLocker lock(&registryLock());
        if (reportRegistry().contains(name))
            return true;
    }
    // Reached for names that are not registry keys, so a true result here comes from a match on
    // the dialog's class name.
    return FindReportEntry(name) && FindReportEntry(name)->DataForm;
}

// Builds a fresh list on each call and gives one entry of it to the caller; the rest are freed on
// return. The result is null when neither a report name nor a class name matches, so check it
// before use.
std::unique_ptr<TZarnReportInfo> FindReportEntry(const QString &name)
{
    std::vector<std::unique_ptr<TZarnReportInfo>> list;
    GetReportList(list);
    // All report names are tried before any class name, so a report name wins if a dialog class is
    // called the same.
    for (auto &info : list)
        if (info->Name == name)
            return std::move(info);
    // When several reports share a dialog class, the first in catalogue order is returned. The
    // others can be reached only by their report names.
    for (auto &info : list)
        if (info->DataForm && info->DataForm->ClassName == name)
            return std::move(info);
    return nullptr;
}

// Empties the registry but not the catalogue: reports stay listed and cannot be run until they are
// registered again. Entries handed out earlier keep working, as they hold their own copies.
void ClearReportRegistrations()
{
    const QMutexLocker lock(&registryLock());
    reportRegistry().clear();
}

} // namespace zarn::reports
