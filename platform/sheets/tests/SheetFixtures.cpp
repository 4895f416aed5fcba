/*
 * Builds the workbooks and raw files that the sheet tests read, and gives them access to the
 * single members of a zip package. Workbooks are written with libxlsxwriter and closed first; what
 * that library does not write is then patched in by taking a member out, editing its XML as text
 * and putting it back. Each zip helper opens and closes the archive itself, so calls share nothing
 * but the file on disk. The password-protected file is laid out byte by byte without either
 * library. Most failures are raised as gtest assertions, so the helpers belong inside a running
 * test.
 */
#include "SheetFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstring>

namespace zarn::sheets::test {

namespace {

// A function of its own because ASSERT_EQ returns from the function it stands in.
void check(lxw_error e)
{
    ASSERT_EQ(e, LXW_NO_ERROR) << lxw_strerror(e);
}

} // namespace

// The second sheet is made the active one, so that a test can tell the active sheet from the
// first. libxlsxwriter counts rows and columns from 0; the notes at the line ends give the cell
// addresses.
void WriteSampleWorkbook(const QString &path)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet *prices = workbook_add_worksheet(wb, "Prices");
    lxw_worksheet *stock = workbook_add_worksheet(wb, "Stock take");
    // The formats belong to the workbook and are freed with it, so none may be used after
    // workbook_close.
    auto fmt = [&](const char *code) {
        lxw_format *f = workbook_add_format(wb);
        format_set_num_format(f, code);
        return f;
    };
    worksheet_write_string(prices, 0, 0, "First sheet", nullptr);
    worksheet_write_number(prices, 2, 3, 19.95, nullptr);

    worksheet_write_string(stock, 0, 0, "Item", nullptr);                        // A1
    worksheet_write_number(stock, 1, 1, 1234.5, fmt("$#,##0.00"));                // B2
    worksheet_write_number(stock, 2, 1, -1234.5, fmt("#,##0.00;(#,##0.00)"));     // B3
    worksheet_write_number(stock, 3, 1, 0.155, fmt("0.0%"));                      // B4
    lxw_datetime when = {2023, 3, 15, 0, 0, 0};
    worksheet_write_datetime(stock, 4, 1, &when, fmt("d/mm/yyyy"));               // B5
    worksheet_write_boolean(stock, 5, 1, 1, nullptr);                             // B6
    // libxlsxwriter does not calculate: the last argument is the result saved with the formula,
    // and it has to be kept in step with the cells by hand, as 2469 is twice the 1234.5 in B2.
    worksheet_write_formula_str(stock, 6, 1, "=1/0", nullptr, "#DIV/0!");         // B7
    worksheet_write_formula_num(stock, 7, 1, "=B2*2", nullptr, 2469);             // B8
    // A blank with a format is stored as a cell with a style and no value, unlike a cell that is
    // not there at all.
    worksheet_write_blank(stock, 8, 1, fmt("0.00"));                              // B9
    worksheet_write_number(stock, 9, 1, 0.30000000000000004, nullptr);           // B10
    // A text that looks like a number: read as one, it would lose its last zero.
    worksheet_write_string(stock, 2, 2, "12.50", nullptr);                        // C3
    worksheet_write_formula_str(stock, 10, 1, "=A1&\"s\"", nullptr, "Items");     // B11
    worksheet_write_number(stock, 11, 1, 42, fmt("[$\xE2\x82\xAC-2] #,##0.00"));  // B12
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_rich_string_tuple run1 = {bold, (char *)"bold"};
    lxw_rich_string_tuple run2 = {nullptr, (char *)" plain"};
    // The list of runs ends with a null pointer. A run with a null format, as run2, has the
    // default font.
    lxw_rich_string_tuple *runs[] = {&run1, &run2, nullptr};
    worksheet_write_rich_string(stock, 12, 1, runs, nullptr);                     // B13
    worksheet_activate(stock);
    // The package is written only at close, so the patches below must come after it.
    check(workbook_close(wb));
    // libxlsxwriter saves an error result as text; Excel marks it an error.
    QByteArray xml = ZipMember(path, QStringLiteral("xl/worksheets/sheet2.xml"));
    // Checked first because replace would silently do nothing if the library wrote the cell
    // another way.
    ASSERT_TRUE(xml.contains("t=\"str\"><f>1/0</f>"));
    xml.replace("t=\"str\"><f>1/0</f>", "t=\"e\"><f>1/0</f>");
    ReplaceZipMember(path, QStringLiteral("xl/worksheets/sheet2.xml"), xml);
    // A phonetic guide on the rich text, as Japanese editions save one.
    QByteArray sst = ZipMember(path, QStringLiteral("xl/sharedStrings.xml"));
    ASSERT_TRUE(sst.contains("> plain</t></r></si>"));
    // The guide is not part of the cell's text: a reader that joined every t element would give
    // "bold plainPHONETIC".
    sst.replace("> plain</t></r></si>", "> plain</t></r><rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>");
    ReplaceZipMember(path, QStringLiteral("xl/sharedStrings.xml"), sst);
}

// The gaps are there for tests that write: D3 is missing between two stored cells, B5 likewise,
// and row 4 is missing between two rows. C3 and C5 hold the formulas, and the styled cells show
// whether a style is kept.
void WriteStyledWorkbook(const QString &path, bool macro)
{
    // Declared here and not in the macro branch, so that the macro file still exists when
    // workbook_close builds the package.
    QTemporaryDir tmp;
    lxw_workbook_options options = {};
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    ASSERT_NE(wb, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Stock");
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    format_set_num_format(bold, "0.00");
    lxw_format *filled = workbook_add_format(wb);
    format_set_bg_color(filled, LXW_COLOR_YELLOW);
    worksheet_write_string(ws, 0, 0, "Item", bold);            // A1
    worksheet_write_string(ws, 0, 1, "Number", bold);          // B1
    worksheet_write_string(ws, 2, 0, "CARPET 1", nullptr);     // A3
    worksheet_write_number(ws, 2, 1, 5, bold);                 // B3
    worksheet_write_formula_num(ws, 2, 2, "=B3*2", bold, 10);  // C3
    worksheet_write_string(ws, 2, 4, "after", nullptr);        // E3
    worksheet_write_string(ws, 4, 0, "CARPET 2", filled);      // A5
    worksheet_write_formula_num(ws, 4, 2, "=B3*3", nullptr, 15); // C5
    worksheet_write_string(ws, 5, 0, "CARPET 3", nullptr);     // A6 (row 4 stays missing)
    if (macro) {
        const QString bin = tmp.filePath(QStringLiteral("vbaProject.bin"));
        QFile f(bin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 macro bytes kept as they are", 50));
        f.close();
        check(workbook_add_vba_project(wb, QFile::encodeName(bin).constData()));
    }
    check(workbook_close(wb));

    // libxlsxwriter writes no calculation chain; add the one Excel would.
    QByteArray types = ZipMember(path, QStringLiteral("[Content_Types].xml"));
    // A part needs three things to belong to the package: its content type here, a relationship
    // from the workbook, and the member itself. The target of the relationship is relative to the
    // xl folder.
    types.replace("</Types>", "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                              "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/></Types>");
    QByteArray rels = ZipMember(path, QStringLiteral("xl/_rels/workbook.xml.rels"));
    rels.replace("</Relationships>", "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/"
                                     "officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>"
                                     "</Relationships>");
    ReplaceZipMember(path, QStringLiteral("[Content_Types].xml"), types);
    ReplaceZipMember(path, QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    // The chain lists the sheet's two formula cells. C5 names no sheet index and so takes that of
    // the entry before it.
    ReplaceZipMember(path, QStringLiteral("xl/calcChain.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                     "<c r=\"C3\" i=\"1\"/><c r=\"C5\"/></calcChain>");
}

// Gives the members unpacked and in archive order, so two files can be compared member by member.
QList<QPair<QString, QByteArray>> ZipMembers(const QString &path)
{
    QList<QPair<QString, QByteArray>> members;
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << " as a zip";
        return members;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        members.append({QString::fromUtf8(st.name), data});
    }
    // Nothing was changed, so the archive is closed without writing.
    zip_discard(z);
    return members;
}

// Unpacks the whole package on each call, which is fine for small fixtures. A missing member and
// an empty one both give an empty array.
QByteArray ZipMember(const QString &path, const QString &name)
{
    for (const auto &m : ZipMembers(path))
        if (m.first == name)
            return m.second;
    return {};
}

void ReplaceZipMember(const QString &path, const QString &name, const QByteArray &data)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &error);
    ASSERT_NE(z, nullptr);
    // libzip reads the buffer at close: keep a copy alive until then
    void *copy = std::malloc(size_t(data.size()));
    std::memcpy(copy, data.constData(), size_t(data.size()));
    // The final 1 hands the copy over to libzip, which releases it with free(); that is why it
    // comes from malloc and not from new.
    zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    // Overwrites a member of that name or adds a new one, which is how the calculation chain gets
    // in.
    ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A workbook saved with a password is not a zip but a compound file with the streams
// EncryptionInfo and EncryptedPackage. After the 512-byte header, sector n starts at (n + 1) *
// 512: sector 0 is the FAT, 1 the directory, 2 to 9 and 10 to 17 the two streams.
QByteArray EncryptedPackageFile()
{
    constexpr int kSector = 512;
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD, kNone = 0xFFFFFFFF;
    QByteArray file(kSector * 19, '\0'); // header, FAT, directory, 2 × 8 data sectors
    auto put16 = [&](int at, quint16 v) { std::memcpy(file.data() + at, &v, 2); };
    auto put32 = [&](int at, quint32 v) { std::memcpy(file.data() + at, &v, 4); };
    std::memcpy(file.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(0x18, 0x3E);
    put16(0x1A, 3);
    put16(0x1C, 0xFFFE);
    put16(0x1E, 9);
    put16(0x20, 6);
    put32(0x2C, 1);      // FAT sectors
    put32(0x30, 1);      // first directory sector
    put32(0x38, 4096);   // mini stream cutoff
    put32(0x3C, kEnd);   // no mini FAT
    put32(0x44, kEnd);   // no DIFAT sectors
    put32(0x4C, 0);      // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        put32(0x4C + 4 * i, kFree);
    const int fat = kSector; // sector 0
    // 128 entries of four bytes fill the one FAT sector exactly; all start as free.
    for (int i = 0; i < 128; ++i)
        put32(fat + 4 * i, kFree);
    put32(fat + 0, kFat);
    put32(fat + 4, kEnd);
    // Each entry names the next sector of its stream. 2 leads to 3 and so on to 9, which ends the
    // first chain; 10 to 17 form the second. Eight sectors make 4096 bytes, which just reaches the
    // cutoff set above, so the streams lie in ordinary sectors and no mini FAT is needed.
    for (int s = 2; s < 18; ++s)
        put32(fat + 4 * s, (s == 9 || s == 17) ? kEnd : quint32(s + 1));
    const int dir = 2 * kSector; // sector 1
    // Writes one 128-byte directory entry, four to a sector. The name is stored in 16-bit units
    // and its length in bytes with the terminator, so "Root Entry" gives 2 * (10 + 1) = 22.
    auto entry = [&](int index, const char *name, quint8 type, quint32 right, quint32 child, quint32 start,
                     quint32 size) {
        const int at = dir + 128 * index;
        int len = 0;
        for (; name[len]; ++len)
            put16(at + 2 * len, quint16(name[len]));
        put16(at + 64, quint16(2 * (len + 1)));
        file[at + 66] = char(type);
        file[at + 67] = 1;
        put32(at + 68, kNone);
        put32(at + 72, right);
        put32(at + 76, child);
        put32(at + 116, start);
        put32(at + 120, size);
    };
    // The root's child is entry 1, and entry 2 hangs on its right. Siblings are ordered by name
    // length first, so EncryptionInfo (14 letters) comes before EncryptedPackage (16).
    entry(0, "Root Entry", 5, kNone, 1, kEnd, 0);
    entry(1, "EncryptionInfo", 2, 2, kNone, 2, 4096);
    entry(2, "EncryptedPackage", 2, kNone, kNone, 10, 4096);
    // The unused fourth entry gets empty links, because zeros would point to entry 0.
    for (int i = 3; i < 4; ++i) {
        put32(dir + 128 * i + 68, kNone);
        put32(dir + 128 * i + 72, kNone);
        put32(dir + 128 * i + 76, kNone);
    }
    // Fills both streams, from sector 2 on, with a repeating byte pattern. There is nothing in
    // them to decrypt, so only the file's structure and stream names can tell what it is.
    for (int i = 3 * kSector; i < file.size(); ++i)
        file[i] = char(i * 37);
    return file;
}

} // namespace zarn::sheets::test
