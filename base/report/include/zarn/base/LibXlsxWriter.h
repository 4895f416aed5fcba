#pragma once
// libxlsxwriter's functions the spreadsheet outputs call (a report to a
// spreadsheet, the stock-take sheet, the demo price lists), loaded when the
// first workbook is written rather than at every program's start.

#include "zarn/ondemand/OnDemandLibrary.h"

#include <xlsxwriter.h>

namespace zarn {

#define ZARN_LIBXLSXWRITER_FUNCTIONS(F)                                                                                \
    F(format_set_align)                                                                                                \
    F(format_set_bold)                                                                                                 \
    F(format_set_num_format)                                                                                           \
    F(lxw_name_to_col)                                                                                                 \
    F(lxw_name_to_col_2)                                                                                               \
    F(lxw_strerror)                                                                                                    \
    F(workbook_add_format)                                                                                             \
    F(workbook_add_worksheet)                                                                                          \
    F(workbook_close)                                                                                                  \
    F(workbook_new)                                                                                                    \
    F(workbook_new_opt)                                                                                                \
    F(worksheet_merge_range)                                                                                           \
    F(worksheet_set_column)                                                                                            \
    F(worksheet_write_blank)                                                                                           \
    F(worksheet_write_number)                                                                                          \
    F(worksheet_write_string)

struct LibXlsxWriter {
    ZARN_LIBXLSXWRITER_FUNCTIONS(ZARN_ON_DEMAND_SLOT)
};

// libxlsxwriter's functions, loaded on the first call; ondemand::LibraryMissing
// naming what is missing when it cannot be loaded.
const LibXlsxWriter &xlsxwriter();

} // namespace zarn
