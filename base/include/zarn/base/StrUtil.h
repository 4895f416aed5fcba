#pragma once
// Text routines for fixed-width keys (document, item and period codes are
// stored right-justified with leading blanks), report columns and SQL
// literals. "Blank" means the space character alone unless said otherwise.

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace zarn {

// S without leading blanks, cut to its first 255 characters.
QString LTrim(const QString &s);
// S without trailing blanks.
QString RTrim(const QString &s);

// S without leading and trailing blanks, then cut to its first `len`
// characters or padded with blanks on the left to `len`.
QString RightJustify(const QString &s, int len);
// The same, padded on the right.
QString LeftJustify(const QString &s, int len);

// `count` copies of `ch` (empty for 0 or less).
QString sFill(int count, QChar ch);

// 1-based position of the last `ch` in `s`; -1 when there is none.
int PosR(const QString &s, QChar ch);

// Every single quote doubled, for use inside an SQL string literal.
QString AddQuotes(const QString &s);

// Removes leading and trailing characters up to and including the blank
// (so also carriage returns, line feeds and tabs).
QString TrimControls(const QString &s);

// Takes the leading part of `s` that fits in `len` characters, breaking
// between words; with `stopAtCR` a carriage return also ends the part. `s`
// keeps what is left. Both are trimmed.
QString SplitAtLength(QString &s, int len, bool stopAtCR);

// Trimmed a + sep + trimmed b; when one is empty after trimming, the other
// alone.
QString ConcatWithSeperator(const QString &a, const QString &b, const QString &sep);
// Folds the parts left to right, so empty parts and their separators drop out.
QString ConcatWithSeperator(const QStringList &parts, const QString &sep);
// A customer as reports name it: a business by its company; a person by
// title, first name and company joined by single blanks, empty parts left out.
QString CustomerReportName(const QString &company, const QString &title, const QString &first, bool business);

// S without the locale's thousands separators.
QString StripThousandSeparators(const QString &s, const QLocale &locale = QLocale());

} // namespace zarn
