#pragma once
// The printed quick calculation: the layout "CM_QuickCalc" over the header
// and its lines, offered to the layout under the names the layout reads
// (rvdsQuickCalcHeader, rvDSQuickCalcDetail), and the print run itself.

#include "zarn/cm/QuickCalc.h"
#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutRun.h"

namespace zarn::cm {

extern const QString kQuickCalcReport;
extern const QString kQuickCalcHeaderConnection;
extern const QString kQuickCalcDetailConnection;

layout::TLayout QuickCalcLayout();
// The table fields under the names the layout reads.
const layout::TAliasMap &QuickCalcHeaderAliases();
const layout::TAliasMap &QuickCalcDetailAliases();

// Prints the calculation. Without any printer the user is told (6547) and
// nothing runs. A line being typed is posted first, so that it prints (a
// new line with no item yet is dropped); a refused line stops the print
// with its reason. True when the pages went to
// a printer or a file.
bool PrintQuickCalc(TdmSys &sys, TQuickCalcData &data,
                    layout::TLayoutDestination destination = layout::TLayoutDestination::Preview,
                    const QString &file = {});

} // namespace zarn::cm
