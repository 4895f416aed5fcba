#pragma once
// Workbooks for the reader's tests, made with libxlsxwriter (and python3's
// xlwt and openpyxl where a test needs another maker or an independent
// reader), and small tools to look inside a package.

#include <zarn/test/Python.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zarn::sheets::test {

// Two sheets, "Prices" then "Stock take", the second active. "Stock take"
// holds a text, numbers in several formats, a date, a boolean, an error
// formula, a formula with its saved result, a styled empty cell, text
// that looks like a number and rich text with a phonetic guide (see the round-trip table of XlsxReadTest).
void WriteSampleWorkbook(const QString &path);

// One sheet "Stock" with styled cells and two formulas (C3, C5) listed in a
// calculation chain; with `macro` an .xlsm holding a macro part.
void WriteStyledWorkbook(const QString &path, bool macro = false);

// Members of a zip in their order: name and unpacked bytes.
QList<QPair<QString, QByteArray>> ZipMembers(const QString &path);
QByteArray ZipMember(const QString &path, const QString &name);
// Writes `path` anew with member `name` replaced by (or added as) `data`.
void ReplaceZipMember(const QString &path, const QString &name, const QByteArray &data);

QByteArray FileBytes(const QString &path);

// python3 with a module, as every reader test runs it.
using zarn::test::RunPython;

// A compound file as a password-protected .xlsx is stored: the streams
// EncryptionInfo and EncryptedPackage.
QByteArray EncryptedPackageFile();

} // namespace zarn::sheets::test
