// Broken, protected, hostile and foreign files: one clear error naming the
// file, nothing written, the file as it was.
#include "SheetFixtures.h"

#include <zarn/sheets/Workbook.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

using namespace zarn::sheets;
using namespace zarn::sheets::test;

namespace {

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
        if (zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, "secret") != 0) {
            ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "secret"), 0);
        }
    }
    ASSERT_EQ(zip_close(z), 0);
}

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
    const QByteArray sample = FileBytes(samplePath);
    QFile::remove(samplePath);
    const QString stockSheet = QStringLiteral("xl/worksheets/sheet2.xml");

    Limits fewEntries;
    fewEntries.maxEntries = 5;
    Limits fewCells;
    fewCells.maxCells = 5;
    Limits smallParts;
    smallParts.maxPartBytes = 1000;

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
             xml.replace("<sheetData>", "<sheetData>" + QByteArray(40 << 20, ' '));
             ReplaceZipMember(p, stockSheet, xml);
         },
         SheetError::Kind::TooLarge},
        {"dtd.xlsx",
         [&](const QString &p) {
             writeFile(p, sample);
             QByteArray xml = ZipMember(p, QStringLiteral("xl/workbook.xml"));
             xml.replace("<workbook ", "<!DOCTYPE workbook [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                                      "\"&lol;&lol;&lol;&lol;\">]>\n<workbook ");
             ReplaceZipMember(p, QStringLiteral("xl/workbook.xml"), xml);
         },
         SheetError::Kind::Dtd},
        {"sheetdtd.xlsx",
         [&](const QString &p) {
             writeFile(p, sample);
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
             zip_t *z = zip_open(QFile::encodeName(p).constData(), ZIP_TRUNCATE, &error);
             ASSERT_NE(z, nullptr);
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
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            const auto wb = Workbook::open(path, Workbook::Access::ReadWrite, c.limits);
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

} // namespace
