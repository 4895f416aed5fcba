#pragma once
// A load's workbook: opened to write back when our reader can write it
// (.xlsx, .xlsm), else to read only.

#include "zarn/sheets/Workbook.h"

#include <memory>

namespace zarn::ad {

struct LoadWorkbook {
    std::unique_ptr<sheets::Workbook> book;
    bool writable = false;
};

LoadWorkbook OpenLoadWorkbook(const QString &path);

} // namespace zarn::ad
