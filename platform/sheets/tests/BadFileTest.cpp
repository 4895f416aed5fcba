// Broken, protected, hostile and foreign files: one clear error naming the
// file, nothing written, the file as it was.
#include "SheetFixtures.h"

#include <zarn/sheets/Workbook.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>

#include <functional>

using namespace zarn::sheets;
using namespace zarn::sheets::test;

namespace {

// The file is closed when f goes out of scope, so callers can reopen it by path at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Encrypts every member of the zip at `path` with a password.
void encryptMembers(const QString &path)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &error);
    ASSERT_NE(z, nullptr);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // Traditional encryption is tried first, and AES-256 only when libzip refuses it, so
        // either build of the library yields a protected member.
        if (zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, "secret") != 0) {
            ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "secret"), 0);
        }
    }
    // libzip encrypts and writes the members at close; until then the file on disk is unchanged.
    ASSERT_EQ(zip_close(z), 0);
}

// make puts the bad file at the path it is given. limits keeps its defaults except in the cases
// that test a cap.
struct BadFile {
    const char *name;
    std::function<void(const QString &path)> make;
    SheetError::Kind kind;
    Limits limits = {};
};

TEST(SheetBadFiles, EachGivesOneClearErrorNamingItAndNothingIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString samplePath = dir.filePath(QStringLiteral("sample.bin"));
    WriteSampleWorkbook(samplePath);
    // The sample is built once and kept as bytes; each case that needs it writes its own copy
    // under its own name.
    const QByteArray sample = FileBytes(samplePath);
    QFile::remove(samplePath);
    // This is the sheet the sample leaves active, so the read of A1 below is what reaches damage
    // placed in it.
    const QString stockSheet = QStringLiteral("xl/worksheets/sheet2.xml");

    Limits fewEntries;
    fewEntries.maxEntries = 5;
    // The sample's active sheet stores 14 cells (A1, B2 to B13 and C3), well over this cap.
    Limits fewCells;
    fewCells.maxCells = 5;
    Limits smallParts;
    smallParts.maxPartBytes = 1000;

    // Cutting the sample in half loses the zip's central directory, which stands at the end of the
    // file.
    const BadFile cases[] = {
        {"truncated.xlsx", [&](const QString &p) { writeFile(p, sample.left(sample.size() / 2)); },
         SheetError::Kind::Damaged},
        {"empty.xlsx", [&](const QString &p) { writeFile(p, {}); }, SheetError::Kind::Damaged},
        {"password.xlsx", [&](const QString &p) { writeFile(p, EncryptedPackageFile()); },
         SheetError::Kind::Encrypted},
        {"zipcrypto.xlsx",
         [&](const QString &p) {
             writeFile(p, sample);
             encryptMembers(p);
         },
         SheetError::Kind::Encrypted},
        {"bomb.xlsx",
         [&](const QString &p) {
             writeFile(p, sample);
             QByteArray xml = ZipMember(p, stockSheet);
             // 40 MiB of spaces stays below maxPartBytes (512 MiB), but equal bytes deflate at
             // around a thousand to one, past the maxRatio of 250. It also passes the 16 MiB
             // allowed for one stretch between tags, and either cap is told as TooLarge.
             xml.replace("<sheetData>", "<sheetData>" + QByteArray(40 << 20, ' '));
             ReplaceZipMember(p, stockSheet, xml);
         },
         SheetError::Kind::TooLarge},
        {"dtd.xlsx",
         [&](const QString &p) {
             writeFile(p, sample);
             QByteArray xml = ZipMember(p, QStringLiteral("xl/workbook.xml"));
             // The entities are only declared, never used in the workbook's content: the
             // declaration alone must be refused.
             xml.replace("<workbook ", "<!DOCTYPE workbook [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                                      "\"&lol;&lol;&lol;&lol;\">]>\n<workbook ");
             ReplaceZipMember(p, QStringLiteral("xl/workbook.xml"), xml);
         },
         SheetError::Kind::Dtd},
        {"sheetdtd.xlsx",
         [&](const QString &p) {
             writeFile(p, sample);
             // A sheet is parsed on first use, so this DTD is met by the cell read and not while
             // the workbook's own part is parsed.
             QByteArray xml = ZipMember(p, stockSheet);
             xml.replace("<worksheet ", "<!DOCTYPE worksheet SYSTEM \"http://example.invalid/x.dtd\">\n<worksheet ");
             ReplaceZipMember(p, stockSheet, xml);
         },
         SheetError::Kind::Dtd},
        {"notes.xlsx", [&](const QString &p) { writeFile(p, "Item,Price\nCARPET,12.50\n"); },
         SheetError::Kind::Foreign},
        {"archive.xlsx",
         [&](const QString &p) {
             writeFile(p, sample);
             int error = 0;
             // ZIP_TRUNCATE drops the sample's members, which leaves a sound zip with no workbook
             // in it.
             zip_t *z = zip_open(QFile::encodeName(p).constData(), ZIP_TRUNCATE, &error);
             ASSERT_NE(z, nullptr);
             // Static because libzip reads the buffer at zip_close and, with 0 as the last
             // argument below, neither copies nor frees it.
             static const char text[] = "hello";
             zip_file_add(z, "hello.txt", zip_source_buffer(z, text, 5, 0), 0);
             ASSERT_EQ(zip_close(z), 0);
         },
         SheetError::Kind::Foreign},
        {"entries.xlsx", [&](const QString &p) { writeFile(p, sample); }, SheetError::Kind::TooLarge, fewEntries},
        {"cells.xlsx", [&](const QString &p) { writeFile(p, sample); }, SheetError::Kind::TooLarge, fewCells},
        {"parts.xlsx", [&](const QString &p) { writeFile(p, sample); }, SheetError::Kind::TooLarge, smallParts},
        {"missing.xlsx", [&](const QString &) {}, SheetError::Kind::NotFound},
    };

    for (const BadFile &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        c.make(path);
        const QByteArray before = FileBytes(path);
        // Taken after the bad file is made, so a difference later can only come from the library.
        // Hidden files are listed too, to catch a leftover temporary file with a dot name. For
        // missing.xlsx the bytes are empty before and after, and this list is what shows that no
        // file was created.
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            // Opened for writing, since that is the mode in which a failed open could leave
            // something behind.
            const auto wb = Workbook::open(path, Workbook::Access::ReadWrite, c.limits);
            // Opening does not parse the sheet; this read does, so both calls stand inside the
            // try.
            wb->activeSheet().cell(QStringLiteral("A1"));
            ADD_FAILURE() << c.name << " was read";
        } catch (const SheetError &e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.message().toStdString();
            EXPECT_EQ(e.path(), path) << c.name;
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.name))) << e.message().toStdString();
        }
        EXPECT_EQ(FileBytes(path), before) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore) << c.name;
    }
}

// A cap refuses the workbook as soon as it is passed: the damage placed
// after the cap's worth of cells or texts is never reached, while the same
// file under the usual caps is read up to it and told damaged.
TEST(SheetBadFiles, ACapRefusesAsSoonAsItIsPassedNotAfterTheWholePart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Prices");
    char text[32];
    // Each row has nine numbers and every fourth row a text: 18,000 numbers and 500 distinct
    // texts.
    for (int r = 0; r < 2000; ++r) {
        std::snprintf(text, sizeof text, "ITEM %d", r);
        if (r % 4 == 0)
            worksheet_write_string(ws, lxw_row_t(r), 0, text, nullptr);
        for (int c = 1; c < 10; ++c)
            worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), r + c * 0.5, nullptr);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    // Damage near the end of the sheet and of the texts.
    const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    QByteArray sheet = ZipMember(path, sheetPart);
    ASSERT_TRUE(sheet.contains("<row r=\"1990\""));
    // The bad cell comes after some 18,400 good ones. A cap of 1000 is passed in row 109 (108 rows
    // hold 972 numbers and 27 texts), long before it.
    sheet.replace("<row r=\"1990\"", "<row r=\"1989\"><c r=\"Z1989\"><v>not a number</v></c></row><row r=\"1990\"");
    ReplaceZipMember(path, sheetPart, sheet);
    const QString damagedTexts = dir.filePath(QStringLiteral("texts.xlsx"));
    ASSERT_TRUE(QFile::copy(path, damagedTexts));
    QByteArray sst = ZipMember(damagedTexts, QStringLiteral("xl/sharedStrings.xml"));
    ASSERT_TRUE(sst.contains("<si><t>ITEM 1980</t></si>"));
    // The closing tag becomes an opening one, so the XML breaks at the 496th text. This copy also
    // keeps the damaged sheet, so its cases expect the texts to fail first.
    sst.replace("<si><t>ITEM 1980</t></si>", "<si><t>ITEM 1980</t><si>");
    ReplaceZipMember(damagedTexts, QStringLiteral("xl/sharedStrings.xml"), sst);

    Limits fewCells;
    fewCells.maxCells = 1000;
    // and one long text
    const QString longText = dir.filePath(QStringLiteral("long.xlsx"));
    ASSERT_TRUE(QFile::copy(damagedTexts, longText));
    ASSERT_TRUE(sst.contains("<si><t>ITEM 0</t></si>"));
    // sst still holds the broken tag. The long text goes in place of the first one, so its 3000
    // characters pass the 2000-byte run cap before the damage is reached.
    sst.replace("<si><t>ITEM 0</t></si>", "<si><t>" + QByteArray(3000, 'x') + "</t></si>");
    ReplaceZipMember(longText, QStringLiteral("xl/sharedStrings.xml"), sst);
    Limits shortRuns;
    shortRuns.maxTextRunBytes = 2000;

    Limits fewTexts;
    fewTexts.maxCells = 100;
    Limits fewTextBytes;
    // At two bytes a character this allows 1000 characters, used up by fewer than 200 of these
    // short texts.
    fewTextBytes.maxTextBytes = 2000;
    // The same damaged file appears with and without a cap. The Damaged result proves that the
    // damage is there to be found, and the TooLarge one that reading stopped before it.
    const struct {
        QString path;
        Limits limits;
        SheetError::Kind kind;
        const char *says;
    } cases[] = {
        {path, {}, SheetError::Kind::Damaged, "unreadable value in cell Z1989"},
        {path, fewCells, SheetError::Kind::TooLarge, "more than 1000 cells"},
        {damagedTexts, {}, SheetError::Kind::Damaged, "sharedStrings.xml"},
        {damagedTexts, fewTexts, SheetError::Kind::TooLarge, "more than 100 texts"},
        {damagedTexts, fewTextBytes, SheetError::Kind::TooLarge, "texts take more than"},
        {longText, shortRuns, SheetError::Kind::TooLarge, "holds a text of more than"},
    };
    for (const auto &c : cases) {
        try {
            const auto book = Workbook::open(c.path, Workbook::Access::Read, c.limits);
            book->firstSheet().cell(1, 1);
            ADD_FAILURE() << c.says << ": the workbook was read";
        } catch (const SheetError &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QFileInfo(c.path).fileName())) << e.message().toStdString();
        }
    }
}

} // namespace
