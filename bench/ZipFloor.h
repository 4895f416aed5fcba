#pragma once
// The package reads the document floors share: an entry of a zip package
// (a workbook's or a letter's part) read whole through libzip.

#include <QByteArray>
#include <zip.h>

namespace zarn::bench {

// An entry of the package whole, or empty when it is not there.
inline QByteArray zipPart(zip_t *z, const char *name)
{
    zip_stat_t st;
    zip_file_t *f = zip_stat(z, name, 0, &st) == 0 ? zip_fopen(z, name, 0) : nullptr;
    if (!f)
        return {};
    QByteArray data(qsizetype(st.size), '\0');
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    return data;
}

} // namespace zarn::bench
