#pragma once
// FreeXL's functions the .xls reader calls, loaded when the first .xls
// workbook is read rather than at every program's start.

#include "zarn/ondemand/OnDemandLibrary.h"

#include <freexl.h>

namespace zarn::sheets {

#define ZARN_FREEXL_FUNCTIONS(F)                                                                                       \
    F(freexl_close)                                                                                                    \
    F(freexl_get_cell_value)                                                                                           \
    F(freexl_get_info)                                                                                                 \
    F(freexl_get_worksheet_name)                                                                                       \
    F(freexl_open)                                                                                                     \
    F(freexl_select_active_worksheet)                                                                                  \
    F(freexl_worksheet_dimensions)

struct LibFreeXl {
    ZARN_FREEXL_FUNCTIONS(ZARN_ON_DEMAND_SLOT)
};

// FreeXL's functions, loaded on the first call; ondemand::LibraryMissing
// naming what is missing when FreeXL cannot be loaded.
const LibFreeXl &freexl();

} // namespace zarn::sheets
