#pragma once
// The Administration program's main window: the module shell built from the
// AD menu map, the user it serves (from the user's NAMES row at log-on, never
// from the command line) and the module-presence rules.
//
// Module rules, re-decided with the rights (at creation and after the group
// rights or the users of groups were edited): a module is installed when its
// program is beside this one or in its sibling folder, present when it is in
// this program's folder only.
//   AR or OE not installed: the customer items, areas, channels, suburbs,
//     lead sources, terms, walk-in conversion and the sales tax table off;
//   AP, IP or SD not installed: the vendor items, areas, suburbs, terms and
//     disciplines off;
//   OE not installed: the whole Item menu, kits, sales people, cut locations,
//     departments, margins and quote status off, and "Edit Sales Checks" on
//     only while Sys.SALESCHK holds;
//   CM not present: areas, channels, lead sources, suburbs and terms off, and
//     the same rule for "Edit Sales Checks";
//   OE or CM not present: "Edit &Jobs" off.
// "Edit Item Locations" is on only with several locations (Sys.MULTILOC);
// "Edit Item Commission Rates" is shown only when Sys.CommMode is 1.
//
// Commands whose work belongs to other units run routines registered with the
// shell (ShellRoutines.h), each without arguments or result; until a routine
// is registered its command stays off. An editor of which only one may be
// open tells the shell with trackWindow(kind, form), the kind being its
// class name without the leading "Tfrm" (EditTerms, EditUsers, ...).
//   General: ShowMailingLabels, ShowEditArea, ShowEditChannel, ShowEditMargins,
//     OpenBankAccounts (ViewAcctsDlg), ShowCPDesigner, ShowEditCPActions,
//     ShowEditCPBlame, ShowEditCPReasons, ShowNonWorkingDays, ShowEditLoction,
//     ShowEditDepartment, OpenDisciplines (Discipline),
//     ShowEditIPDispatchMethods, ShowEditWordExtra, ShowEditFinanceRate,
//     ShowPerEdit, ShowInvTemplateControls, ShowEditJobs, OpenKits (EditKits),
//     ShowEditLeadSources, ShowEditCompetitors, ShowEditCompNat,
//     ShowEditBankNames, ShowEditCreditCards, ShowEditPaymentTypes,
//     ShowEditPOTypes, ShowEditIPDetExtraMaster, ShowEditQuoteStatus,
//     ShowEditSalesChecks, OpenSalesPeople (EditSls),
//     ShowEditSetTextTemplates, ShowEditStates, ShowEditSuburb,
//     ShowEditTaxRates, ShowEditTerms, ShowEditWareHouse, ShowBulkVendInactive,
//     OpenVendors (EditVend)
//   Accounts: OpenGLAccounts (EditAcct), ShowEditCostCenters, ShowEditEntities
//   Customers: ShowBulkCustInactive, OpenCustomers (EditCust),
//     ShowEditCustTypes, OpenConvertWalkInCustomers (ConvCust)
//   Item: RunLabelWizard, ShowBulkItemDiscontinue, ShowBulkItemReminder,
//     ShowBulkItemUpdateByClass, ShowBulkItemUpdate, ShowBulkItemUpdateByVendor,
//     ShowEditAcctPreSets, ShowEditItemCategories, ShowEditItemClass,
//     ShowEditItemComm, OpenItemDetail (ItemDetail), ShowEditItemLocations,
//     ShowItemPresets, ShowItemTemplate, ShowEditItemTypes,
//     ShowEditItemSubClass, ShowEditItemFactorPresets, ShowPrepareItems,
//     ShowPriceLists, ShowNewItems, ShowLoadOpeningStock, ShowSpecials,
//     RunSampleBarCodeWizard, ShowItemBinShuffler
//   Maintenance: ShowChequeBatchDates, ShowAPVendorInvoiceTransfer,
//     ShowAPPaymentTransfer, ShowARUNInvNoChange, ShowARCustomerTransfer,
//     ShowMissingJobNumbers, ShowChangeProduct, ShowChangeStockParent,
//     ShowCopyQuotes, ShowMovePostedBatch, ShowOrderTransfer,
//     ShowQuoteTransfer, ShowSuperQuery, ShowTransferSamples,
//     ShowPurchaseOrderTransfer
//   System: ShowSystemDefaults (Prefs), ShowEditUsers (EditUsers), RunReindex
//   Security: ShowSecurityGroups, ShowAssignUsers (modal; the rights and
//     module rules are applied again afterwards)
// The listings (vendors, chart of accounts, customers, item integrity, item
// master lists, price list) name no report yet and stay off.

#include "zarn/base/ModuleShell.h"

#include <QSet>

namespace zarn::ad {

// The report catalogue as the shell's report commands see it.
void InstallADReportProvider();
// Registers the routines this program's own units answer.
void InstallADRoutines();

class TfrmAdMain : public TModuleMainWindow {
    Q_OBJECT
public:
    explicit TfrmAdMain(QWidget *parent = nullptr);
    ~TfrmAdMain() override;

    // The user context, fixed at creation: the logged-on user and the
    // entity of the user's NAMES row (empty when none).
    QString UserName;
    QString UserEntity;

    // The main window of the running program; null when none.
    static TfrmAdMain *Instance();

    // Where the module rules look for the other programs (this program's
    // folder unless told otherwise); the rules are decided again.
    void SetProgramFolder(const QString &folder);
    const QString &ProgramFolder() const { return folder_; }
    // The rights of module AD and the module rules, decided again.
    void ReApplySecurity();

private:
    void decideModuleRules();
    bool ruledOff(const QString &name) const { return off_.contains(name); }

    QString folder_;
    QSet<QString> off_;
    bool salesChecksNeedSys_ = false;
    bool salesChecks_ = false;
    bool multiLoc_ = false;
};

} // namespace zarn::ad
