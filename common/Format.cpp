/*
 * Fills format texts with places such as "%s", "%-8.2f" or "%1:d" from a list of variants. The
 * text is walked once into a list of places, each tied to the positions of its arguments, and that
 * list is kept per thread; formatImpl then copies the literal runs and puts a rendered, padded
 * value at each place. A place that is malformed or lacks its argument stays in the result as
 * written, without an error. The counting and checking functions use the same place parser, so
 * they agree with the formatter on what a place is. The currency switch is shared by all threads.
 */
#include "zarn/common/Format.h"

#include "zarn/db/Money.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/OwnedText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

namespace zarn {

namespace {

// Off from start-up, as the base kit always ran; ShowCurrencySymbol turns it on.
std::atomic<bool> g_currencySymbolShown{false};

// How often a format text was walked for its places, over every thread.
std::atomic<qint64> formatWalks{0};

struct Directive {
    qsizetype begin = 0;
    // One past the type letter, so begin to end spans the whole place and the next literal run
    // starts at end.
    qsizetype end = 0;
    // In index, width and precision, -1 means not written, which differs from 0: "%.0f" shows no
    // decimals, while "%f" shows two.
    int index = -1;
    bool left = false;
    int width = -1;
    bool widthStar = false;
    int precision = -1;
    bool precisionStar = false;
    QChar type;
};

// Takes letters of either case; parseDirective stores them lowered, so render need only compare
// small letters.
bool isTypeChar(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'd': case 'u': case 'x': case 'e': case 'f': case 'g':
    case 'n': case 'm': case 'p': case 's':
        return true;
    default:
        return false;
    }
}

// Reads digits at `pos`; answers -1 when there are none.
int readNumber(const QString &s, qsizetype &pos)
{
    int value = -1;
    while (pos < s.size() && s[pos].isDigit()) {
        value = (value < 0 ? 0 : value * 10) + s[pos].digitValue();
        // Capped at every digit, so that a long run of digits cannot overflow the int; the
        // remaining digits are still consumed.
        if (value > 100000)
            value = 100000;
        ++pos;
    }
    return value;
}

// Parses a place starting at the '%' at `pos`. Answers nothing when the text
// there is no valid place (it is then kept as written).
std::optional<Directive> parseDirective(const QString &s, qsizetype pos)
{
    Directive directive;
    directive.begin = pos;
    qsizetype p = pos + 1;
    // index, or width when no ':' follows
    if (p < s.size() && s[p] == QLatin1Char('*')) {
        ++p;
        if (p < s.size() && s[p] == QLatin1Char(':'))
            return std::nullopt; // "*:" is not an index
        directive.widthStar = true;
    } else {
        // A number here is an index only when ':' follows. In "%5d" the 5 is read, no ':' is
        // found, and p goes back so that the same digits are read again as the width. In
        // "%0:-8.2f" the index is 0, and the left mark, width 8 and precision 2 follow.
        qsizetype save = p;
        int n = readNumber(s, p);
        if (n >= 0 && p < s.size() && s[p] == QLatin1Char(':')) {
            directive.index = n;
            ++p;
        } else {
            p = save;
        }
    }
    if (!directive.widthStar) {
        if (p < s.size() && s[p] == QLatin1Char('-')) {
            directive.left = true;
            ++p;
        }
        if (p < s.size() && s[p] == QLatin1Char('*')) {
            directive.widthStar = true;
            ++p;
        } else {
            directive.width = readNumber(s, p);
        }
    }
    if (p < s.size() && s[p] == QLatin1Char('.')) {
        ++p;
        if (p < s.size() && s[p] == QLatin1Char('*')) {
            directive.precisionStar = true;
            ++p;
        } else {
            // A dot without digits counts as precision 0.
            directive.precision = readNumber(s, p);
            if (directive.precision < 0)
                directive.precision = 0;
        }
    }
    if (p >= s.size() || !isTypeChar(s[p]))
        return std::nullopt;
    directive.type = s[p].toLower();
    directive.end = p + 1;
    return directive;
}

bool isMoney(const QVariant &v)
{
    return v.userType() == qMetaTypeId<zarn::db::Money>();
}

bool isIntegral(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The text of a value for "%s", and the fallback of render for a value that is no number. Null
// gives an empty text and money shows two decimals. Doubles keep a decimal point in every locale,
// while dates follow the locale's short form.
QString asText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (isMoney(v))
        return v.value<zarn::db::Money>().toString(2);
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return QLocale().toString(v.toDateTime(), QLocale::ShortFormat);
    default:
        return v.toString();
    }
}

// A C-locale decimal text of `v` with exactly `decimals` decimals, rounded
// half away from zero; nothing when `v` is no number.
std::optional<QString> plainDecimal(const QVariant &v, int decimals)
{
    if (isMoney(v)) {
        const auto m = v.value<zarn::db::Money>();
        // Money can print only as many decimals as it stores, so further ones are added as zeros.
        if (decimals <= zarn::db::Money::Decimals)
            return m.toString(decimals);
        return m.toString(zarn::db::Money::Decimals)
            + QString(decimals - zarn::db::Money::Decimals, QLatin1Char('0'));
    }
    if (isIntegral(v)) {
        QString s = QString::number(v.toLongLong());
        if (decimals > 0)
            s += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return s;
    }
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    double r = decimals <= 9 ? zarn::db::roundHalfAway(d, decimals) : d;
    QString s = QString::number(r, 'f', decimals);
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('.')).remove(QLatin1Char('0')).isEmpty())
        s.remove(0, 1); // no "-0.00"
    return s;
}

// Puts the locale's group and decimal separators into a plain decimal text.
QString localised(const QString &plain, bool grouped)
{
    return zarn::db::shownNumber(grouped ? zarn::db::groupedNumber(plain) : plain);
}

QString render(const Directive &directive, const QVariant &v, int precision)
{
    const char t = char(directive.type.unicode());
    switch (t) {
    case 's': {
        QString s = asText(v);
        if (precision >= 0)
            s.truncate(precision);
        return s;
    }
    case 'd':
    case 'u':
    case 'x': {
        bool ok = false;
        qlonglong n = 0;
        // The division drops the fraction without rounding: money of 2.75 gives 2, and -2.75 gives
        // -2.
        if (isMoney(v)) {
            n = v.value<zarn::db::Money>().raw() / zarn::db::Money::Scale;
            ok = true;
        } else {
            n = v.toLongLong(&ok);
            // A text such as "12.7" fails as a whole number, is then read as a double and cut to
            // 12. A text such as "abc" fails both ways and is shown as it is.
            if (!ok) {
                double d = v.toDouble(&ok);
                if (ok)
                    n = qlonglong(d);
            }
        }
        if (!ok)
            return asText(v);
        bool negative = n < 0;
        QString digits = t == 'x' ? QString::number(quint64(negative ? -n : n), 16).toUpper()
                                  : QString::number(negative ? -(n + 1) + 1ULL : quint64(n));
        // Precision is the least number of digits and does not count the sign: "%.3d" turns -5
        // into "-005".
        if (precision > digits.size())
            digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
        return negative ? QLatin1Char('-') + digits : digits;
    }
    case 'e':
    case 'g': {
        bool ok = false;
        double d = isMoney(v) ? v.value<zarn::db::Money>().toDouble() : v.toDouble(&ok);
        if (!isMoney(v) && !ok)
            return asText(v);
        // Precision counts significant digits, and for 'E' Qt wants the digits after the point,
        // hence one less: "%.3e" shows two decimals. Without a precision both forms show 15
        // significant digits.
        if (t == 'e')
            return QLocale().toString(d, 'E', precision < 0 ? 14 : qMax(0, precision - 1));
        return QLocale().toString(d, 'g', precision < 0 ? 15 : qMax(1, precision));
    }
    case 'f':
    case 'n':
    case 'm': {
        auto plain = plainDecimal(v, precision < 0 ? 2 : precision);
        if (!plain)
            return asText(v);
        QString s = localised(*plain, t != 'f');
        // The minus sign goes before the symbol: with "$" shown, -12.50 becomes "-$12.50".
        if (t == 'm' && CurrencySymbolShown()) {
            const QString symbol = QLocale().currencySymbol();
            if (s.startsWith(QLatin1Char('-')))
                s = QLatin1Char('-') + symbol + s.mid(1);
            else
                s = symbol + s;
        }
        return s;
    }
    case 'p':
        // At least eight capital hex digits, filled with zeros: 255 gives "000000FF".
        return QStringLiteral("%1").arg(v.toULongLong(), 8, 16, QLatin1Char('0')).toUpper();
    default:
        return asText(v);
    }
}

// A width only widens, it never cuts. An unwritten width is -1 and a star may supply a negative
// one; both leave the text as it is.
QString pad(const QString &s, const Directive &directive, int width)
{
    if (width <= s.size())
        return s;
    QString fill(width - s.size(), QLatin1Char(' '));
    return directive.left ? s + fill : fill + s;
}

// Which arguments a place takes; -1 in widthArg or precisionArg means there is no star. It holds
// positions and not values, so a kept list serves later calls with other arguments.
struct Place {
    Directive directive;
    int widthArg = -1;
    int precisionArg = -1;
    int arg = -1;
    bool resolved = false;
};

// Walks `format`, assigning each place its argument in the way of the format
// strings: an explicit index sets the running position, '*' takes one.
QList<Place> places(const QString &format, qsizetype argCount)
{
    QList<Place> result;
    int next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] != QLatin1Char('%')) {
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            i += 2;
            continue;
        }
        auto directive = parseDirective(format, i);
        // Only the percent sign is passed over; the characters after it are walked again as
        // ordinary text.
        if (!directive) {
            ++i;
            continue;
        }
        Place pl;
        pl.directive = *directive;
        // Later places count on from an explicit index: in "%1:s %s" the places take arguments 1
        // and 2. Stars take theirs before the value, so "%*.*f" reads width, precision and value
        // from 0, 1 and 2.
        if (directive->index >= 0)
            next = directive->index;
        if (directive->widthStar)
            pl.widthArg = next++;
        if (directive->precisionStar)
            pl.precisionArg = next++;
        pl.arg = next++;
        // An unused star position is -1 and lies below any count, so it never holds a place back.
        pl.resolved = pl.arg < argCount && pl.widthArg < argCount && pl.precisionArg < argCount;
        result.append(pl);
        i = directive->end;
    }
    return result;
}

// The places of a format text with `argCount` arguments, walked once per
// text and count: a posting formats the same few texts many thousands of
// times. Kept per thread, started afresh past a bound; answered as a shared
// copy, which a later text cannot move or free. The text is kept as an owned
// copy: a format of the posting library is gone once the library is freed.
QList<Place> placesOf(const QString &format, qsizetype argCount)
{
    // Each text keeps one list per argument count, because whether a place is resolved depends on
    // that count.
    thread_local QHash<QString, std::vector<std::pair<qsizetype, QList<Place>>>> known;
    auto it = known.find(format);
    if (it == known.end()) {
        if (known.size() >= 4096)
            known.clear();
        it = known.insert(db::ownedText(format), {});
    }
    for (const auto &[count, list] : *it)
        if (count == argCount)
            return list;
    ++formatWalks;
    it->emplace_back(argCount, places(format, argCount));
    return it->back().second;
}

// A literal run of the format: "%%" stands for "%" unless kept.
void addLiteral(QString &out, QStringView literal, bool keepEscapes)
{
    if (keepEscapes || !literal.contains(QLatin1Char('%'))) {
        out += literal;
        return;
    }
    QString text = literal.toString();
    text.replace(QLatin1String("%%"), QLatin1String("%"));
    out += text;
}

QString formatImpl(const QString &format, const QVariantList &args, bool partial)
{
    const QList<Place> list = placesOf(format, args.size());
    bool anyLeft = false;
    for (const Place &p : list)
        anyLeft = anyLeft || !p.resolved;
    // A partial fill leaves "%%" as it is for the fill that completes it.
    const bool escape = partial && anyLeft;

    QString out;
    out.reserve(format.size() + 32);
    const QStringView text(format);
    qsizetype pos = 0;
    for (const Place &p : list) {
        addLiteral(out, text.mid(pos, p.directive.begin - pos), escape);
        // Too few arguments are no error: "%s and %s" with only "a" gives "a and %s".
        if (!p.resolved) {
            out += text.mid(p.directive.begin, p.directive.end - p.directive.begin);
        } else {
            // A resolved place has its star and value positions inside the list, so the at() calls
            // here stay in range.
            int width = p.directive.widthStar ? args.at(p.widthArg).toInt() : p.directive.width;
            int precision = p.directive.precisionStar ? args.at(p.precisionArg).toInt() : p.directive.precision;
            QString value = pad(render(p.directive, args.at(p.arg), precision), p.directive, width);
            // Doubled so that the completing fill does not take a percent sign of the value for a
            // place: a partial fill of "%s of %s" with "50%" gives "50%% of %s", and the next fill
            // turns "%%" back into "%". Done after padding, so the width counts the characters
            // finally shown.
            if (escape)
                value.replace(QLatin1Char('%'), QLatin1String("%%"));
            out += value;
        }
        pos = p.directive.end;
    }
    addLiteral(out, text.mid(pos), escape);
    return out;
}

} // namespace

QString ZarnFormat(const QString &format, const QVariantList &args)
{
    return formatImpl(format, args, false);
}

QString ZarnFormatPartial(const QString &format, const QVariantList &args)
{
    return formatImpl(format, args, true);
}

qint64 ZarnFormatWalks()
{
    // Grows only when a thread meets a text and argument count it has not kept, so the same text
    // used on two threads counts twice.
    return formatWalks.load();
}

int ZarnFormatPlaceCount(const QString &format)
{
    // Counts places, not arguments: "%*d" is one place but takes two arguments. The walk bypasses
    // the kept lists and does not raise the count of walks.
    return int(places(format, 0).size());
}

QString ZarnFormatValueKinds(const QString &format)
{
    QString kinds;
    auto put = [&kinds](int arg, QChar kind) {
        if (arg < 0)
            return;
        // Positions that no place has named so far are held by '?': "%1:s" gives "?s", and "%*.*f"
        // gives "ddf". When two places share an argument, the later one decides its letter.
        if (kinds.size() <= arg)
            kinds.append(QString(arg + 1 - kinds.size(), QLatin1Char('?')));
        kinds[arg] = kind;
    };
    for (const Place &p : places(format, 0)) {
        put(p.widthArg, QLatin1Char('d'));
        put(p.precisionArg, QLatin1Char('d'));
        put(p.arg, p.directive.type);
    }
    return kinds;
}

// Stricter than the formatter, which keeps a malformed place as text: "%5q" is refused here, while
// "5% (net)" passes because no letter, digit, star, dash or dot follows the sign.
bool ZarnFormatPlacesValid(const QString &format)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%'))
            continue;
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        if (auto directive = parseDirective(format, i)) {
            // One short of the end, because the loop's own ++i takes the last step.
            i = directive->end - 1;
            continue;
        }
        // A lone percent sign before a blank or at the end is plain text ("Margin %").
        if (i + 1 < format.size() && (format[i + 1].isLetterOrNumber() || format[i + 1] == QLatin1Char('*')
                                      || format[i + 1] == QLatin1Char('-') || format[i + 1] == QLatin1Char('.')))
            return false;
    }
    return true;
}

// Takes effect for the whole process and on later "%m" places only; "%n" and "%f" never show the
// symbol.
void SetCurrencySymbolShown(bool shown)
{
    g_currencySymbolShown = shown;
}

bool CurrencySymbolShown()
{
    return g_currencySymbolShown;
}

} // namespace zarn
