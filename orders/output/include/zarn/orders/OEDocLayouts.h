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

layout::TLayout OEDocStandardLayout();

// Makes sure the layouts of this file are declared (a static library keeps
// its registrations only when something in their file is used).
void EnsureOEDocLayouts();

} // namespace zarn::orders
