#pragma once
// The PDF-backed printer for the life of the object: every print job goes to
// `path`, in a folder of its own that goes with the object.

#include "zarn/base/Print.h"

#include <QTemporaryDir>

namespace zarn::test {

struct ScopedPdfPrinter {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("printer.pdf"));
    ScopedPdfPrinter() { DeclarePdfPrinter(path); }
    ~ScopedPdfPrinter() { DeclarePdfPrinter({}); }
    ScopedPdfPrinter(const ScopedPdfPrinter &) = delete;
    ScopedPdfPrinter &operator=(const ScopedPdfPrinter &) = delete;
};

} // namespace zarn::test
