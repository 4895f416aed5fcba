#pragma once
// How a failing comparison shows Qt's values and our money: as the text they
// hold, not as bytes. GoogleTest looks for PrintTo in the namespace of the
// type compared (the global one for Qt's types), and only among declarations
// its translation unit has seen, so the build puts this header at the head of
// every file that compiles against GoogleTest (cmake/BuildSpeed.cmake); the
// bodies are in the test support library every test program links.

#include <QtCore/qcontainerfwd.h>
#include <QtCore/qstringfwd.h>
#include <iosfwd>

class QString;
class QVariant;
class QByteArray;
class QDate;
class QTime;
class QDateTime;

// "text": quotes, backslashes and control characters escaped as in C.
void PrintTo(const QString &s, std::ostream *os);
// As a QString: a test's expected text is often a QLatin1String.
void PrintTo(QLatin1String s, std::ostream *os);
// { "a", "b" }
void PrintTo(const QStringList &l, std::ostream *os);
void PrintTo(const QByteArray &b, std::ostream *os);
// QVariant(int, 5); QVariant() when it holds nothing.
void PrintTo(const QVariant &v, std::ostream *os);
// ISO 8601, or "invalid date" and the like.
void PrintTo(const QDate &d, std::ostream *os);
void PrintTo(const QTime &t, std::ostream *os);
void PrintTo(const QDateTime &t, std::ostream *os);

namespace zarn::db {
class Money;
// Four decimals: 12.3400.
void PrintTo(const Money &m, std::ostream *os);
} // namespace zarn::db
