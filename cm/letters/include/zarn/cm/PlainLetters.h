#pragma once
// The expiring specials' and quotes' letters as plain text, for when no Word
// document can be made: one letter per run of rows of the same customer and
// salesperson, cut to the clipboard and handed to "Document Create".

#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zarn::cm {

enum class TLetterKind { Specials, Quotes };

// One row of the letters' working table.
struct TLetterRow {
    QString ID;
    QString Type;
    QString Number;
    QString Item; // specials only
    QDate SaleDate;
    QDate EndDate;
    QString Cust;
    QString Addr1, Addr2, Addr3;
    QString Phone;
    QString SalesPerson;
    db::Money Total; // quotes only
};

// The letters' text, dated `today`.
QString PlainTextLetters(TLetterKind kind, const QList<TLetterRow> &rows, const QDate &today);
// Puts the text on the clipboard and opens the writer with "Document Create"
// and the hint to paste it.
void HandPlainTextLetters(const QString &text);

} // namespace zarn::cm
