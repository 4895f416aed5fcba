/*
 * Writes Qt values and Money readably into test messages, through the PrintTo overloads that
 * GoogleTest finds by the argument's namespace. Strings and byte arrays end up in quoted(), while
 * lists and variants hand their contents to the overload for the type inside.
 */
#include "zarn/test/Printers.h"

#include "zarn/db/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <cstdio>
#include <ostream>

namespace {

// In double quotes, with quotes, backslashes and control characters escaped
// as in C; other characters as they are (UTF-8), so that "Einträge" reads so.
void quoted(const QByteArray &utf8, std::ostream *os)
{
    *os << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they
            // would count as below 0x20 and be escaped. Byte 0x1B comes out as \x1B.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                *os << hex;
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}

} // namespace

void PrintTo(const QString &s, std::ostream *os)
{
    quoted(s.toUtf8(), os);
}

void PrintTo(QLatin1String s, std::ostream *os)
{
    // Converting first turns Latin-1 into proper UTF-8: the single byte 0xE9 is written as the two
    // bytes C3 A9.
    PrintTo(QString(s), os);
}

void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    // Two items print as { "a", "b" } and an empty list as {}.
    for (qsizetype i = 0; i < l.size(); ++i) {
        *os << (i ? ", " : " ");
        PrintTo(l.at(i), os);
    }
    *os << (l.isEmpty() ? "}" : " }");
}

void PrintTo(const QByteArray &b, std::ostream *os)
{
    quoted(b, os);
}

void PrintTo(const QVariant &v, std::ostream *os)
{
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << v.metaType().name() << ", ";
    const int type = v.metaType().id();
    // Tested before the types, so a typed variant without a value prints as QVariant(QString,
    // null) and not like an empty string.
    if (v.isNull())
        *os << "null";
    else if (type == QMetaType::QString)
        PrintTo(v.toString(), os);
    else if (type == QMetaType::QStringList)
        PrintTo(v.toStringList(), os);
    else if (type == QMetaType::QByteArray)
        PrintTo(v.toByteArray(), os);
    else if (v.metaType() == QMetaType::fromType<zarn::db::Money>())
        zarn::db::PrintTo(v.value<zarn::db::Money>(), os);
    else if (v.canConvert<QString>())
        *os << v.toString().toStdString();
    else
        *os << "...";
    *os << ')';
}

void PrintTo(const QDate &d, std::ostream *os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("invalid date"));
}

void PrintTo(const QTime &t, std::ostream *os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("invalid time"));
}

void PrintTo(const QDateTime &t, std::ostream *os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("invalid date and time"));
}

namespace zarn::db {

// Stands in Money's own namespace, because lookup by argument type searches there.
void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.toString(Money::Decimals).toStdString();
}

} // namespace zarn::db
