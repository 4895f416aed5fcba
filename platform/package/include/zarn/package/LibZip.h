#pragma once
// libzip's functions the packages, the workbook reader and the document
// writer call, loaded when the first package is opened or written: a program
// that never touches a workbook or a document does not map libzip (nor the
// TLS library it brings for encrypted members) at its start.

#include "zarn/ondemand/OnDemandLibrary.h"

#include <zip.h>

namespace zarn::package {

#define ZARN_LIBZIP_FUNCTIONS(F)                                                                                       \
    F(zip_close)                                                                                                       \
    F(zip_delete)                                                                                                      \
    F(zip_discard)                                                                                                     \
    F(zip_error_code_zip)                                                                                              \
    F(zip_fclose)                                                                                                      \
    F(zip_file_add)                                                                                                    \
    F(zip_file_replace)                                                                                                \
    F(zip_fopen)                                                                                                       \
    F(zip_fread)                                                                                                       \
    F(zip_get_error)                                                                                                   \
    F(zip_get_name)                                                                                                    \
    F(zip_get_num_entries)                                                                                             \
    F(zip_name_locate)                                                                                                 \
    F(zip_open)                                                                                                        \
    F(zip_set_file_compression)                                                                                        \
    F(zip_source_buffer)                                                                                               \
    F(zip_source_free)                                                                                                 \
    F(zip_stat)                                                                                                        \
    F(zip_stat_init)                                                                                                   \
    F(zip_strerror)

struct LibZip {
    ZARN_LIBZIP_FUNCTIONS(ZARN_ON_DEMAND_SLOT)
};

// libzip's functions, loaded on the first call; ondemand::LibraryMissing
// naming what is missing when libzip cannot be loaded.
const LibZip &libzip();

} // namespace zarn::package
