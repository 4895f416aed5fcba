#pragma once
// Carries SQL written in the old server's dialect over to SQLite or
// PostgreSQL: [Name] and "Name" identifiers, TOP n, IIF, IFNULL, two-argument
// ISNULL, TRUE/FALSE, '+' between texts, #temporary names, a trailing ';'.
// Anything it cannot carry over raises SqlTranslateError naming the construct.
// Every LIKE gets the same explicit ESCAPE '\' on both backends, and UPPER
// and LOWER change every letter, not only ASCII ones, on both.

#include "zarn/db/Params.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zarn::db {

enum class Dialect { SQLite, PostgreSQL };

// Looks up whether a bare column name is a text column (for '+' between
// texts). May be empty; then only literals and text functions count as text.
using TextColumnTest = bool (*)(const QString &column);

QString translateSql(const QString &oldSql, Dialect dialect, TextColumnTest isTextColumn = nullptr);

// Typed text made to match itself inside a LIKE pattern: '%', '_' and the
// escape character '\' each get the escape character before them.
QString likeEscape(const QString &text);
// The LIKE pattern of a find: rows holding the typed text anywhere, as itself.
inline QString likeContains(const QString &text)
{
    return QLatin1Char('%') + likeEscape(text) + QLatin1Char('%');
}

// ":<prefix>0, :<prefix>1, ..." for an IN list, each value bound into
// `params` under its own name.
QString boundList(const QStringList &values, const QString &prefix, Params &params);

// The legal name a '#' temporary table name maps to on both backends
// ("#Temp1" -> "zt_temp1").
QString temporaryTableName(const QString &hashName);

// True when `name` is one of the '#' temporary names.
inline bool isTemporaryName(const QString &name) { return name.startsWith(QLatin1Char('#')); }

} // namespace zarn::db
