#pragma once
// The printed order documents, declared with the layout engine under their
// report names and reading the working tables of TOEDocData through its
// connection names and field aliases. The standard document serves quotes,
// orders, invoices and credit notes alike: the company, bill-to and ship-to,
// one line per document line (a kit as one line, cut rows under their line)
// with tax-inclusive prices, totals, payments, balance, notes and terms with
// the due date; one document per page run.

#include "zarn/layout/Layout.h"

#include <QString>

namespace zarn::orders {

// Report names of the print kinds.
inline const QString kReportStandard = QStringLiteral("OEDocs_Standard");
inline const QString kReportCustomInvoice = QStringLiteral("OEDoc_CustomInv");
inline const QString kReportSetText = QStringLiteral("OEDocs_SetText");
inline const QString kReportPickingSlip = QStringLiteral("OEDoc_PickingSlip");
inline const QString kReportCostSheet = QStringLiteral("OEDoc_Cost");
inline const QString kReportRemittance = QStringLiteral("OEDocs_Remittance");
inline const QString kReportCombinedCost = QStringLiteral("OEDoc_CombiCost");
inline const QString kReportFileInfo = QStringLiteral("OEDocs_FileInfo");

struct TCustomInvoiceChoice;

layout::TLayout OEDocStandardLayout();
// The standard document in the columns the custom invoice options chose,
// with their custom text under the balance.
layout::TLayout OEDocCustomInvoiceLayout(const TCustomInvoiceChoice &choice);
// One descriptive text (the set-text row) instead of the lines.
layout::TLayout OEDocSetTextLayout();
// The ticked stock lines with bin and cut location; no prices.
layout::TLayout OEDocPickingSlipLayout();
// Every non-kit line with cost, price and margin.
layout::TLayout OEDocCostSheetLayout();
// Payments and charges, totals and balance; no lines.
layout::TLayout OEDocRemittanceLayout();
// A quote group's member quotes, each with its totals, cost and margin and
// its non-kit lines, then the group's summed totals.
layout::TLayout OEDocCombinedCostLayout();
// What the shop ordered for the document (item, vendor, purchase order and
// its dates) and the docket and dye batch of its rolls; no prices.
layout::TLayout OEDocFileInfoLayout();

// Makes sure the layouts of this file are declared (a static library keeps
// its registrations only when something in their file is used).
void EnsureOEDocLayouts();

} // namespace zarn::orders
