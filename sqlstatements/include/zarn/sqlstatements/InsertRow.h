#pragma once
// One INSERT written column by column, with the conditions the insert
// builders of the ledgers, histories and stock tables leave a column out on.
// Every value is bound; the statement is the table's TSQLInsert, so a text
// longer than its column is cut to the column's declared size.

#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace zarn::sqlstatements {

class TInsertRow {
public:
    explicit TInsertRow(const char *table) : ins_(QLatin1String(table)) {}

    TInsertRow &text(const char *col, const QString &v) { return add(col, v); }
    // Left out when blank once trimmed; the untrimmed text is written.
    TInsertRow &textIfNotBlank(const char *col, const QString &v) { return v.trimmed().isEmpty() ? *this : add(col, v); }
    // Left out only when empty; blanks are content.
    TInsertRow &textIfNotEmpty(const char *col, const QString &v) { return v.isEmpty() ? *this : add(col, v); }
    TInsertRow &money(const char *col, db::Money v) { return add(col, QVariant::fromValue(v)); }
    // Left out at 0 unless `zeroWritten`; negatives are written.
    TInsertRow &moneyIfNotZero(const char *col, db::Money v, bool zeroWritten = false)
    {
        return v.isZero() && !zeroWritten ? *this : money(col, v);
    }
    TInsertRow &real(const char *col, double v) { return add(col, v); }
    TInsertRow &integer(const char *col, qint32 v) { return add(col, v); }
    TInsertRow &integerIfNotZero(const char *col, qint32 v) { return v == 0 ? *this : integer(col, v); }
    TInsertRow &date(const char *col, const QDate &v) { return add(col, v); }
    TInsertRow &dateIfSet(const char *col, const QDate &v) { return v.isValid() ? date(col, v) : *this; }
    TInsertRow &flag(const char *col, bool v) { return add(col, v); }

    void into(TSQLStatement &statement) const { statement = ins_.Statement(); }

private:
    TInsertRow &add(const char *col, const QVariant &v)
    {
        ins_.Add(QLatin1String(col), v);
        return *this;
    }
    TSQLInsert ins_;
};

} // namespace zarn::sqlstatements
