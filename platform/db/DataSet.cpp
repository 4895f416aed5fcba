/*
 * Keeps a small window of rows read from a source and moves a current row through it, with
 * editing, record locks, client filters, calculated fields and master-detail links on top. Field
 * objects hold no values: their reads go through bufferValue, which picks the edited row, the
 * window's row or the calculated values, while setValue writes into the edit row. Moves first post
 * an open edit, then fetch a batch when the window runs out. A detail whose master moved is
 * usually only marked, and settle rereads it when it is next used. The free functions at the top
 * convert, parse and format values by field type, and share one short date format.
 */
#include "zarn/db/DataSet.h"
#include "Internal.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <optional>
#include <atomic>
#include <cmath>

namespace zarn::db {

namespace {

// One setting for the whole process: reading typed dates, showing dates and Field::asString all
// take it from here, so a change shows the next time a value is formatted.
QString g_dateFormat = QStringLiteral("dd/MM/yyyy");

// Strips the plain space only; tabs and line ends at the end of the text stay.
QString rtrim(const QString &s)
{
    int n = s.size();
    // Counting down to 0 also covers a text of nothing but blanks, which comes out empty.
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// The digits of `s` from `from` to `to` as a number, or -1 when one is no
// ASCII digit.
int digitsAt(QStringView s, int from, int to)
{
    int n = 0;
    for (int i = from; i < to; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // For "2024" the value grows 2, 20, 202, 2024. The callers pass at most four digits, so an
        // int cannot overflow.
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Reads the date part of a text: the stored form first, then ISO, then the user's short format. A
// text none of them fits gives an invalid QDate, not an exception.
QDate parseDate(const QString &t)
{
    const QString s = t.trimmed();
    // The stored form, yyyy-MM-dd, read directly: dates are read by the
    // thousand and the general parser costs many times more. Anything else
    // (and a year 0) goes the general way.
    const QStringView head = QStringView(s).left(10);
    // The -1 is handed down the chain: a wrong dash makes the year -1, which makes month and day
    // -1 and sends the text the general way. "2024-03-05 10:15" still reads as 5 March 2024,
    // because only the first ten characters are looked at.
    const int year = head.size() == 10 && head[4] == u'-' && head[7] == u'-' ? digitsAt(head, 0, 4) : -1;
    const int month = year > 0 ? digitsAt(head, 5, 7) : -1, day = month >= 0 ? digitsAt(head, 8, 10) : -1;
    // Digits in the right places may still be no date: "2024-13-01" passes the digit checks, and
    // QDate itself turns it down.
    QDate d = day >= 0 ? QDate(year, month, day) : QDate::fromString(head, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, g_dateFormat);
    // The short format is tried on the whole trimmed text, since such a date need not be ten
    // characters long.
    return d;
}

// Tries the fixed formats in turn, then Qt's ISO reader, then the short date format with hours and
// minutes. The result is invalid when nothing fits.
QDateTime parseDateTime(const QString &t)
{
    const QString s = t.trimmed();
    // A format has to match the whole text, so a value with seconds cannot be taken by the shorter
    // "HH:mm" form and lose them.
    for (const char *f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                          "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime d = QDateTime::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // Takes the forms the list lacks, such as a time followed by Z or by an offset.
    QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(s, g_dateFormat + QStringLiteral(" HH:mm"));
    return d;
}

// Decides in setText whether typed text is read in the user's number notation.
bool isNumeric(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::AutoInc ||
           t == FieldType::Double || t == FieldType::Money;
}

// Number formats of the kind "0.00", ",0.00;-,0.00;,0.00", "#,##0.00",
// parsed once: a report formats every value of a column by the same format,
// so the parse is kept for the few formats a thread uses in turn.
struct NumberSection {
    QString before, after; // literal text around the digits
    // Taken as a fixed number of places: apply prints all of them, whether the format wrote '0' or
    // '#'.
    int decimals = 0;
    bool thousands = false;
    bool hasDigits = false; // a section without digit places is shown as it is
    // Filled only when hasDigits is false; before and after are filled only when it is true.
    QString literal;
};

// Up to three sections divided by ';': the first for positive values and for whatever has no
// section of its own, the second for negative values, the third for zero.
struct NumberFormat {
    NumberSection sections[3];
    int count = 1;

    explicit NumberFormat(const QString &format)
    {
        const QStringList parts = format.split(QLatin1Char(';'));
        // A split gives at least one part, even for an empty format, so sections[0] is there to
        // use. Parts after the third are ignored.
        count = int(std::min<qsizetype>(3, parts.size()));
        for (int i = 0; i < count; ++i)
            sections[i] = parse(parts.at(i));
    }

    // For "-$#,##0.00" this gives before "-$", two decimals, grouping on and an empty after. A
    // section such as "none" has no digit places and becomes a literal.
    static NumberSection parse(const QString &sec)
    {
        NumberSection n;
        const int dot = int(sec.indexOf(QLatin1Char('.')));
        // Counts the places straight after the first point and stops at the first other character,
        // so text behind the number adds nothing.
        if (dot >= 0)
            for (int i = dot + 1; i < sec.size() && (sec[i] == QLatin1Char('0') || sec[i] == QLatin1Char('#')); ++i)
                ++n.decimals;
        n.thousands = sec.contains(QLatin1Char(','));
        // The first run of these characters is the place of the number; what stands left and right
        // of it is kept as literal text.
        static const QRegularExpression digitPart(QStringLiteral("[#0,.]+"));
        const auto m = digitPart.match(sec);
        n.hasDigits = m.hasMatch();
        if (n.hasDigits) {
            n.before = sec.left(m.capturedStart());
            n.after = sec.mid(m.capturedEnd());
        } else {
            n.literal = sec;
        }
        return n;
    }

    // The sign and zero tests use the double, while a money amount takes its digits from the Money
    // value and so does not pass through floating point. The money argument counts only when
    // isMoney is set.
    QString apply(double value, Money money, bool isMoney) const
    {
        const bool negSection = value < 0 && count > 1;
        // With one section, negative and zero values fall back to it, and the minus then comes
        // from the digits themselves.
        const NumberSection &sec = negSection ? sections[1] : value == 0 && count > 2 ? sections[2] : sections[0];
        if (!sec.hasDigits)
            return sec.literal;
        QString digits;
        // A negative section writes its own sign or brackets, so the number is turned positive
        // first. For -1234.5 and "0.00;-0.00" the digits are "1234.50" and the minus comes from
        // the section's text; without the turn there would be two.
        if (isMoney) {
            Money m = money.rounded(sec.decimals);
            if (negSection)
                m = -m;
            digits = m.toString(sec.decimals);
        } else {
            const double v = roundHalfAway(negSection ? -value : value, sec.decimals);
            digits = QString::number(v, 'f', sec.decimals);
        }
        if (sec.thousands)
            digits = groupedNumber(digits);
        // Literal text around the digits (a leading '-' or '$') is kept; the
        // digits are shown with the user's separators, as they are typed back.
        return sec.before + shownNumber(digits) + sec.after;
    }
};

// Looks through eight slots of this thread and parses the format into the next slot when it is not
// among them. The reference lasts only until that slot is used again, so it is meant for use at
// once, as formatNumber does. Being thread_local, the slots need no lock.
const NumberFormat &parsedNumberFormat(const QString &format)
{
    struct Kept {
        QString format;
        std::optional<NumberFormat> parsed;
    };
    static thread_local std::array<Kept, 8> kept;
    static thread_local size_t nextSlot = 0;
    // An unused slot has an empty format text, so without the test of parsed a request for an
    // empty format would match it and read a value that is not there.
    for (Kept &k : kept)
        if (k.parsed && k.format == format)
            return *k.parsed;
    // The slots are filled in a ring: a ninth format takes the place of the first, however often
    // that one was used.
    Kept &k = kept[nextSlot];
    nextSlot = (nextSlot + 1) % kept.size();
    k.format = format;
    k.parsed.emplace(format);
    return *k.parsed;
}

QString formatNumber(double value, const QString &format, Money money, bool isMoney)
{
    return parsedNumberFormat(format).apply(value, money, isMoney);
}

// Names what was typed and where, so that the user sees what to correct.
ValueError notANumber(const QString &typed, const QString &what)
{
    const QStringList args{typed, what};
    return ValueError(16121, args, QStringLiteral("'%1' is not a valid number for %2.").arg(args[0], args[1]));
}

// An amount typed into a money field, by the one rule of typed amounts: a
// value the field cannot hold is refused with why, never kept as 0.
Money typedFieldAmount(const QString &typed, const QString &what)
{
    const TypedAmount a = typedAmount(typed);
    switch (a.fault) {
    case TypedFault::None:
        return a.value;
    case TypedFault::NotANumber:
        throw notANumber(typed, what);
    // The limits are shown as the same amount with and without a minus, in two decimals.
    case TypedFault::OutOfRange: {
        const QString largest = kLargestAmount.toString(2);
        const QStringList args{QLatin1Char('-') + largest, largest, what};
        throw ValueError(6048, args, QStringLiteral("The value must be between %1 and %2 (%3).").arg(args[0], args[1], args[2]));
    }
    case TypedFault::BelowSmallest:
        break;
    }
    // Reached by the one case that breaks out of the switch. One raw unit is the smallest amount a
    // Money can hold, so it is the one named to the user.
    const QStringList args{typed, what, Money::fromRaw(1).toString(Money::Decimals)};
    throw ValueError(16041, args, QStringLiteral("%1 is too small for a %2: the smallest kept is %3.").arg(args[0], args[1], args[2]));
}

} // namespace

// Maps the type the driver reports to a field type. Small, money and auto-increment fields do not
// come out of here, since the driver's types do not tell them apart; a source that knows better
// has to set them itself.
FieldType fieldTypeOf(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Double;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        // A declared length makes a text a String, which is cut to size and loses trailing blanks
        // in coerceToField. Without a length it is a Memo and keeps them. Types not listed above
        // land here too.
        return f.length() > 0 ? FieldType::String : FieldType::Memo;
    }
}

// Writes only the columns whose value differs, so what others changed in the remaining columns of
// the record is left alone. newValues needs an entry for each definition; oldValues may be
// shorter, and a missing entry counts as null.
void updateByRecNo(Connection &con, const QString &table, const std::vector<FieldDef> &defs, const QVariantList &oldValues,
                   const QVariantList &newValues, qint64 recNo)
{
    QStringList sets;
    Params p;
    for (int i = 0; i < int(defs.size()); ++i) {
        const QVariant &now = newValues[i];
        const QVariant was = oldValues.value(i);
        // Null is compared apart from the value, because a typed null can compare equal to the
        // zero of its type. Without this, a change from null to 0 would not be written.
        if (now == was && now.isNull() == was.isNull())
            continue;
        // Placeholders are numbered by column, so a column name with blanks or quotes has no part
        // in them. Changes in columns 0 and 3 give ":zu0" and ":zu3".
        const QString name = QStringLiteral("zu") + QString::number(i);
        sets << con.quoteIdent(defs[size_t(i)].name) + QStringLiteral(" = :") + name;
        p.insert(name, now);
    }
    // Nothing differs: no statement is run, and the connection is not told of a change.
    if (sets.isEmpty())
        return;
    p.insert(QStringLiteral("zrn"), recNo);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :zrn")
                            .arg(con.quoteIdent(table), sets.join(QStringLiteral(", ")), QLatin1String(RecNoColumn));
    // The row is found by its record number alone, so zero rows touched means it is no longer
    // there.
    if (con.executeNative(sql, p) == 0)
        throw DbError(QStringLiteral("The record was deleted by another user."), sql);
    // Comes after the test above, so an update that found no record is not noted.
    con.noteTrackedChange();
}

// Unlike the update, this does not look at the number of rows touched: a record that is already
// gone is no error here.
void deleteByRecNo(Connection &con, const QString &table, qint64 recNo)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :zrn").arg(con.quoteIdent(table), QLatin1String(RecNoColumn));
    con.executeNative(sql, {{QStringLiteral("zrn"), recNo}});
    con.noteTrackedChange();
}

// An empty format is ignored, so the last usable one stays in force.
void setShortDateFormat(const QString &format)
{
    if (!format.isEmpty())
        g_dateFormat = format;
}

QString shortDateFormat()
{
    return g_dateFormat;
}

// Reads a date typed with any separators, such as "5.3.24" or "5-3-2024", taking the order of its
// parts from the short date format. Two parts mean day and month of this year. Returns nullopt for
// anything that is no real date.
std::optional<QDate> readShortDate(const QString &s)
{
    // The order of day, month and year follows the short date format.
    const QString format = shortDateFormat();
    QList<QChar> order;
    // Only the first appearance of each letter counts: "dd/MM/yyyy" gives d, m, y and "yyyy-MM-dd"
    // gives y, m, d.
    for (QChar c : format) {
        const QChar u = c.toLower();
        if ((u == QLatin1Char('d') || u == QLatin1Char('m') || u == QLatin1Char('y')) && !order.contains(u))
            order << u;
    }
    // A format that lacks one of the three letters says nothing certain about the order, so day,
    // month, year is used.
    if (order.size() != 3)
        order = {QLatin1Char('d'), QLatin1Char('m'), QLatin1Char('y')};
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    const QStringList parts = s.trimmed().split(separators, Qt::SkipEmptyParts);
    // Letters are refused outright, since the split treats them as separators: "5a3" would
    // otherwise read as 5 March.
    if (parts.size() < 2 || parts.size() > 3 || s.trimmed().contains(letters))
        return std::nullopt;
    int day = 0, month = 0, year = QDate::currentDate().year();
    int part = 0;
    for (QChar which : order) {
        if (which == QLatin1Char('y') && parts.size() == 2)
            continue; // day and month alone: this year
        if (part >= parts.size())
            return std::nullopt;
        // The part number moves on only when a part is used, so a year left out does not shift day
        // and month.
        const int v = parts[part++].toInt();
        if (which == QLatin1Char('d'))
            day = v;
        else if (which == QLatin1Char('m'))
            month = v;
        else
            year = v;
    }
    // With three parts, the parts and the order match one to one, so the length of the year's own
    // text tells whether the century was typed. "0024" is four characters and stays year 24.
    if (parts.size() == 3 && parts[order.indexOf(QLatin1Char('y'))].size() <= 2) {
        const int now = QDate::currentDate().year();
        year += (now / 100) * 100;
        // The window reaches fifty years ahead. In 2030, "80" becomes 2080 and stays, while "81"
        // becomes 2081, lies beyond 2080 and turns into 1981.
        if (year > now + 50)
            year -= 100;
    }
    // QDate turns down days such as 31 February. A number too long for an int reads as 0 and is
    // refused here as well.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Whether a value already is what converting it for the field would give
// (the common case of a value read): it is then kept as it stands.
static bool keptAsIs(FieldType type, int size, const QVariant &v)
{
    // Asks for the very type, not one that converts to it: a 64-bit number in an Integer field
    // still goes through the conversion.
    const auto of = [&](QMetaType t) { return v.metaType() == t && !v.isNull(); };
    switch (type) {
    case FieldType::String: {
        if (!of(QMetaType::fromType<QString>()))
            return false;
        const QString &t = *static_cast<const QString *>(v.constData());
        // These tests mirror the String case of coerceToField: length, trailing blank and NUL. A
        // rule added there has to be added here too, or values would slip past it.
        return (size <= 0 || t.size() <= size) && (t.isEmpty() || t.back() != QLatin1Char(' ')) && !t.contains(QChar());
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return of(QMetaType::fromType<int>());
    case FieldType::LargeInt:
        return of(QMetaType::fromType<qlonglong>());
    case FieldType::Double:
        return of(QMetaType::fromType<double>());
    case FieldType::Money:
        return of(QMetaType::fromType<Money>());
    default:
        return false;
    }
}

// Moves a value that is already right instead of copying it; anything else goes to the overload
// below. The caller's variant may be empty afterwards.
QVariant coerceToField(FieldType type, int size, QVariant &&v)
{
    if (keptAsIs(type, size, v))
        return std::move(v);
    return coerceToField(type, size, static_cast<const QVariant &>(v));
}

// Brings a value to the type its field keeps. Null comes back as an untyped null for every field
// type. Text that does not convert does not throw: it gives 0 in a number field and null in a
// money field, so typed text has to be checked before it gets here, as setText does.
QVariant coerceToField(FieldType type, int size, const QVariant &v)
{
    if (keptAsIs(type, size, v))
        return v;
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::String: {
        // A NUL ends a text on one backend and is refused by the other:
        // it is removed on both alike.
        QString s = rtrim((v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toString(4) : v.toString()).remove(QChar()));
        // Trimmed again after the cut, which may end on a blank: "abc def" cut to 4 is "abc ",
        // kept as "abc".
        if (size > 0 && s.size() > size)
            s = rtrim(s.left(size));
        return s;
    }
    // Keeps its trailing blanks and has no length limit, unlike a String.
    case FieldType::Memo:
        return v.toString().remove(QChar());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().toInt();
        // Whole-number division drops the fraction toward zero: 2.99 gives 2 and -2.99 gives -2.
        if (v.userType() == qMetaTypeId<Money>())
            return int(v.value<Money>().raw() / Money::Scale);
        return v.toInt();
    case FieldType::LargeInt:
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().toLongLong();
        if (v.userType() == qMetaTypeId<Money>())
            return qlonglong(v.value<Money>().raw() / Money::Scale);
        return v.toLongLong();
    case FieldType::Double:
        if (v.userType() == qMetaTypeId<Money>())
            return v.value<Money>().toDouble();
        return v.toDouble();
    case FieldType::Money: {
        if (v.userType() == qMetaTypeId<Money>())
            return v;
        // Whole numbers are scaled directly and do not pass through a double. What is neither a
        // listed number type nor Money is read from its text form.
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QVariant::fromValue(Money::fromDouble(v.toDouble()));
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QVariant::fromValue(Money::fromRaw(v.toLongLong() * Money::Scale));
        default: {
            auto m = Money::parse(v.toString());
            return m ? QVariant::fromValue(*m) : QVariant();
        }
        }
    }
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return parseDate(v.toString());
    case FieldType::Time:
        if (v.typeId() == QMetaType::QTime)
            return v;
        // Twelve characters are "HH:mm:ss.zzz", so "12:34:56.789012" is read as "12:34:56.789" and
        // finer fractions are dropped.
        return QTime::fromString(v.toString().left(12), Qt::ISODateWithMs);
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // A date alone stands for midnight of that day.
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        return parseDateTime(v.toString());
    case FieldType::Boolean:
        // Text counts as true only in these spellings, in any case; any other text is false.
        // Values of other types follow QVariant's own rule.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("y") ||
                   s == QLatin1String("yes");
        }
        return v.toBool();
    case FieldType::Blob:
        return v.toByteArray();
    }
    return v;
}

// Turns a value into what the user sees; null shows as an empty text. An empty format picks the
// default of the type, and format has no effect on booleans and texts.
QString formatValue(FieldType type, const QVariant &v, const QString &format)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Money: {
        // Both forms are handed on: the double picks the section of the format, the Money gives
        // the digits.
        const Money m = v.value<Money>();
        return formatNumber(m.toDouble(), format.isEmpty() ? QStringLiteral("0.00") : format, m, true);
    }
    case FieldType::Double:
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3,
        // not 0.30000000000000004.
        if (format.isEmpty())
            return shownNumber(QString::number(v.toDouble(), 'g', 15));
        return formatNumber(v.toDouble(), format, Money(), false);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        if (format.isEmpty())
            return QString::number(v.toLongLong());
        return formatNumber(double(v.toLongLong()), format, Money(), false);
    case FieldType::Date:
        return v.toDate().toString(format.isEmpty() ? g_dateFormat : format);
    case FieldType::DateTime:
        return v.toDateTime().toString(format.isEmpty() ? g_dateFormat + QStringLiteral(" HH:mm") : format);
    case FieldType::Time:
        return v.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm") : format);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// ---- Field -----------------------------------------------------------------

QVariant Field::value() const
{
    return ds_->bufferValue(index_);
}

// The accessors read the value where it is kept, without a copy of it.
bool Field::isNull() const
{
    const QVariant &v = ds_->bufferValue(index_);
    return !v.isValid() || v.isNull();
}

// A plain text form, not the one for display: money has four decimals whatever displayFormat says,
// and neither displayFormat nor onGetText is used.
QString Field::asString() const
{
    const QVariant &v = ds_->bufferValue(index_);
    if (v.isNull())
        return {};
    if (type_ == FieldType::Money)
        return v.value<Money>().toString(4);
    if (type_ == FieldType::Date)
        return v.toDate().toString(g_dateFormat);
    return v.toString();
}

int Field::asInteger() const
{
    const QVariant &v = ds_->bufferValue(index_);
    // Money is rounded to whole units before the division, so the division has no fraction left to
    // drop.
    return type_ == FieldType::Money ? int(v.value<Money>().rounded(0).raw() / Money::Scale) : v.toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant &v = ds_->bufferValue(index_);
    return type_ == FieldType::Money ? v.value<Money>().rounded(0).raw() / Money::Scale : v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant &v = ds_->bufferValue(index_);
    return type_ == FieldType::Money ? v.value<Money>().toDouble() : v.toDouble();
}

Money Field::asMoney() const
{
    const QVariant &v = ds_->bufferValue(index_);
    // A value already kept as Money is read in place; others are converted, and null or unreadable
    // ones come out as a Money of its default value.
    if (v.metaType() == QMetaType::fromType<Money>())
        return *static_cast<const Money *>(v.constData());
    const QVariant m = coerceToField(FieldType::Money, 0, v);
    return m.isNull() ? Money() : m.value<Money>();
}

QDate Field::asDate() const
{
    return coerceToField(FieldType::Date, 0, value()).toDate();
}

QDateTime Field::asDateTime() const
{
    return coerceToField(FieldType::DateTime, 0, value()).toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant &v = ds_->bufferValue(index_);
    if (v.metaType() == QMetaType::fromType<bool>())
        return *static_cast<const bool *>(v.constData());
    return coerceToField(FieldType::Boolean, 0, v).toBool();
}

// Every change of a value by assignment comes through here: the checks, the conversion to the
// field's type, onValidate, onChange, then the signal. Outside a calculation the dataset has to be
// in edit or insert mode.
void Field::setValue(const QVariant &v)
{
    ds_->requireEditable();
    // The two sides are kept apart: calculated and lookup fields take values only while
    // onCalcFields runs, data fields only while it does not. So a calculation cannot change the
    // record it is computed from.
    if (kind_ != FieldKind::Data && !ds_->inCalc_)
        throw DbError(QStringLiteral("Field %1 cannot be modified.").arg(name_));
    if (kind_ == FieldKind::Data && ds_->inCalc_)
        throw DbError(QStringLiteral("Field %1 cannot be modified while fields are calculated.").arg(name_));
    if (readOnly && !ds_->inCalc_)
        throw DbError(QStringLiteral("Field %1 cannot be modified.").arg(name_));
    QVariant &slot = ds_->buffer(index_);
    if (ds_->inCalc_) {
        // A calculated value has no rules to refuse it: nothing to put back.
        slot = coerceToField(type_, size_, v);
        return;
    }
    // A copy, since the slot is overwritten before onValidate looks at the field: the handler
    // reads the new value through the field itself.
    const QVariant old = slot;
    slot = coerceToField(type_, size_, v);
    if (onValidate) {
        try {
            onValidate(*this);
        } catch (...) {
            // The slot is looked up again instead of using the reference from above, since the
            // handler may have touched the buffer in the meantime. The dataset is not marked
            // modified by a refused value.
            ds_->buffer(index_) = old;
            throw;
        }
    }
    ds_->modified_ = true;
    if (onChange)
        onChange(*this);
    // Marked before the signal, so a listener that reads a calculated field gets it figured from
    // the new value.
    ds_->calculateLater();
    emit ds_->fieldChanged(index_);
}

QString Field::displayText() const
{
    if (onGetText)
        return onGetText(*this);
    return formatValue(type_, value(), displayFormat);
}

// Takes text as the user typed it, checks it by the field's type and passes the result to
// setValue. An onSetText handler replaces all of this. Unlike coerceToField, text that is no
// number or no date is refused with an exception.
void Field::setText(const QString &text)
{
    if (onSetText) {
        onSetText(*this, text);
        return;
    }
    const QString t = text.trimmed();
    // Texts are passed on untrimmed, so leading blanks stay; an emptied text field becomes an
    // empty text, while the other types become null below.
    if (type_ == FieldType::String || type_ == FieldType::Memo) {
        setValue(text);
        return;
    }
    if (t.isEmpty()) {
        setValue(QVariant());
        return;
    }
    QVariant parsed;
    if (isNumeric(type_)) {
        // Typed in the user's notation, as the field shows it.
        const QString shownName = displayLabel.isEmpty() ? name_ : displayLabel;
        if (type_ == FieldType::Money) {
            parsed = QVariant::fromValue(typedFieldAmount(t, shownName));
        } else if (type_ == FieldType::Double) {
            // A quantity is a finite number: "inf" and "nan" are no value.
            const auto d = typedDouble(t);
            if (!d || !std::isfinite(*d))
                throw notANumber(t, shownName);
            parsed = *d;
        } else {
            bool ok = false;
            // Text that is no number becomes an empty string, which toLongLong refuses, so one
            // test of ok covers both that and a number out of range.
            parsed = typedNumberText(t).value_or(QString()).toLongLong(&ok);
            if (!ok)
                throw DbError(QStringLiteral("'%1' is not a valid value for field %2.").arg(text, name_));
        }
    } else if (type_ == FieldType::Date || type_ == FieldType::DateTime) {
        // The short format has the first say, then ISO. A date-and-time field also takes a date
        // here, which setValue turns into midnight of that day.
        QDate d = QDate::fromString(t, g_dateFormat);
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' is not a valid date.").arg(text));
        parsed = d;
    } else {
        parsed = t;
    }
    setValue(parsed);
}

// ---- DataSet ---------------------------------------------------------------

DataSet::DataSet(ConnectionPtr con, QObject *parent) : QObject(parent), con_(std::move(con)) {}

// Takes itself out of both sides of the master-detail link, so that neither a master nor a detail
// is left with a pointer to a dataset that is gone.
DataSet::~DataSet()
{
    releaseLock();
    if (master_)
        master_->removeDetail(this);
    for (DataSet *d : details_)
        d->master_ = nullptr;
}

// Closed first, because close gives the record lock back through the connection that took it.
void DataSet::setConnection(ConnectionPtr con)
{
    if (isActive())
        close();
    con_ = std::move(con);
}

// Opens the source, fits the field objects to its columns and reads the first rows. Does nothing
// when already open.
void DataSet::open()
{
    if (isActive())
        return;
    if (!con_)
        throw DbError(QStringLiteral("The dataset has no connection."));
    if (beforeOpen)
        beforeOpen(*this);
    std::vector<FieldDef> defs;
    // Runs before fields_ is touched, so a source that fails to open leaves the fields of the last
    // time in place.
    openSource(defs);
    // Keep field objects across re-opens so that forms can hold them.
    std::vector<std::unique_ptr<Field>> old;
    old.swap(fields_);
    // Finds an earlier field of the same kind by name, in any case. Taking it leaves a null
    // pointer in old, which is why each entry is tested before use.
    auto take = [&](const QString &name, FieldKind kind) -> std::unique_ptr<Field> {
        for (auto &f : old)
            if (f && f->kind_ == kind && f->name_.compare(name, Qt::CaseInsensitive) == 0)
                return std::move(f);
        return nullptr;
    };
    // Type and size are set anew even on a kept field, since the source may have changed; its
    // handlers and formats stay.
    for (const FieldDef &d : defs) {
        auto f = take(d.name, FieldKind::Data);
        if (!f) {
            f = std::make_unique<Field>();
            f->name_ = d.name;
        }
        f->ds_ = this;
        f->type_ = d.type;
        f->size_ = d.size;
        f->kind_ = FieldKind::Data;
        fields_.push_back(std::move(f));
    }
    // The dividing line for field indexes: below it they point into a row's values, from it on
    // into calcValues_ after subtracting it. Data fields therefore have to come first.
    dataFieldCount_ = int(fields_.size());
    // Calculated and lookup fields move behind the data fields. Data fields the source no longer
    // has stay in old and are destroyed with it, so pointers to those do not last.
    for (auto &f : old)
        if (f && f->kind_ != FieldKind::Data)
            fields_.push_back(std::move(f));
    // Fields added before the open were numbered without the data columns, so all are numbered
    // again.
    for (int i = 0; i < int(fields_.size()); ++i)
        fields_[size_t(i)]->index_ = i;
    indexFieldNames();
    // Set before first(), whose scroll events may already read fields or ask whether the dataset
    // is open.
    state_ = DataSetState::Browse;
    batch_ = 64; // one screen of a grid
    followPending_ = false;
    first();
    emit stateChanged();
    if (afterOpen)
        afterOpen(*this);
}

// An open edit is cancelled, not posted. The field objects stay, so forms may keep their pointers
// until the next open.
void DataSet::close()
{
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        cancel();
    releaseLock();
    closeSource();
    window_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    followPending_ = calcPending_ = false;
    calcValues_.clear();
    state_ = DataSetState::Inactive;
    emit stateChanged();
    if (afterClose)
        afterClose(*this);
}

// Posts an open edit, reads the source again and goes back to the same record, or to the first one
// when that record is gone.
void DataSet::refresh()
{
    checkBrowseMode();
    const Row *r = currentRow();
    // A copy, since the row pointed to belongs to the window, which is replaced below.
    const std::optional<Row> keep = r ? std::optional<Row>(*r) : std::nullopt;
    reopenSource();
    if (keep) {
        if (auto again = fetchBookmark(bookmarkOf(*keep))) {
            positionOn(*again);
            emit dataChanged();
            return;
        }
    }
    resetWindow();
    emit dataChanged();
}

// Puts values that were stored by another way into the current row without reading it again. The
// window then holds just this row, and moving on reads its neighbours afresh. A calculated field
// is refused, because its value is not part of the row.
void DataSet::showStored(const std::vector<std::pair<QString, QVariant>> &stored)
{
    checkBrowseMode();
    const Row *r = currentRow();
    if (!r)
        throw DbError(QStringLiteral("There is no current record to show."));
    Row now = *r;
    for (const auto &[name, value] : stored) {
        const Field &f = fieldByName(name);
        if (f.index_ >= dataFieldCount_)
            throw DbError(QStringLiteral("Field %1 is not stored.").arg(name));
        now.values[f.index_] = coerceToField(f.type_, f.size_, value);
    }
    positionOn(now);
    emit dataChanged();
}

void DataSet::resetWindow()
{
    if (!isActive())
        return;
    // Cancelled here, or first() would post the edit through checkBrowseMode.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        cancel();
    first();
}

std::vector<DataSet::Row> DataSet::filterRows(std::vector<Row> rows)
{
    if (!hasClientFilter())
        return rows;
    std::vector<Row> out;
    for (Row &r : rows)
        if (acceptsRow(r))
            out.push_back(std::move(r));
    return out;
}

// An expression set by setFilter does not count: only the two callbacks are run row by row on this
// side.
bool DataSet::hasClientFilter() const
{
    return filtered_ && (filterCallback_ || onFilterRecord);
}

// Makes the tested row the only row of the window for a moment, in browse state, so that the
// callbacks can read it through the ordinary fields, calculated ones included.
bool DataSet::acceptsRow(const Row &r)
{
    if (!hasClientFilter())
        return true;
    // The callback reads fields of the row under test.
    std::vector<Row> saveWin;
    saveWin.swap(window_);
    const int saveCur = cur_;
    const DataSetState saveState = state_;
    window_.push_back(r);
    cur_ = 0;
    state_ = DataSetState::Browse;
    computeCalculated();
    bool ok = true;
    try {
        if (filterCallback_)
            ok = filterCallback_(*this);
        // Both callbacks have to agree, and the second is not asked about a row the first refused.
        if (ok && onFilterRecord)
            ok = onFilterRecord(*this);
    } catch (...) {
        window_.swap(saveWin);
        cur_ = saveCur;
        state_ = saveState;
        calcPending_ = true;
        throw;
    }
    window_.swap(saveWin);
    cur_ = saveCur;
    state_ = saveState;
    calcPending_ = true; // the calculated values are the tested row's
    return ok;
}

// Reads on until at least one row passes the filter; an empty result therefore means the end, not
// just a batch without a match. It may return fewer than n rows.
std::vector<DataSet::Row> DataSet::fetchFilteredAfter(const Row &r, int n)
{
    Row anchor = r;
    for (;;) {
        std::vector<Row> rows = fetchAfter(anchor, n);
        if (rows.empty())
            return rows;
        // Taken before filtering, which moves rows out. Going on from the last row read, not the
        // last accepted, gets past a batch that was refused as a whole.
        anchor = rows.back();
        rows = filterRows(std::move(rows));
        if (!rows.empty())
            return rows;
    }
}

std::vector<DataSet::Row> DataSet::fetchFilteredBefore(const Row &r, int n)
{
    Row anchor = r;
    for (;;) {
        std::vector<Row> rows = fetchBefore(anchor, n);
        if (rows.empty())
            return rows;
        // The rows come in the order of the result, so the front one is the farthest back and the
        // next read goes on before it.
        anchor = rows.front();
        rows = filterRows(std::move(rows));
        if (!rows.empty())
            return rows;
    }
}

// Also forgets that the end was read, so noteEndRead has to be called after it and not before.
void DataSet::fillWindow(std::vector<Row> rows, int current)
{
    window_ = std::move(rows);
    cur_ = window_.empty() ? -1 : current;
    endRead_ = false;
}

void DataSet::noteEndRead(std::size_t rowsRead, int asked)
{
    // Fewer rows than asked (no client filter dropping any): the result ends
    // with this window, while nothing is written on the connection.
    if (hasClientFilter() || rowsRead >= std::size_t(asked))
        return;
    endRead_ = true;
    // Any later change on the connection moves its step on and makes this note void, since a new
    // row may then follow. Asked for 64 rows and given 20, next() stops after the twentieth
    // without a statement while the step is the same.
    endReadStep_ = con_->changeStep();
}

void DataSet::first()
{
    // Called before checkBrowseMode, whose settle would otherwise reread the window through
    // first() and have the same rows read twice.
    catchUp(); // the rows are read afresh below
    checkBrowseMode();
    if (beforeScroll && isActive() && !window_.empty())
        beforeScroll(*this);
    std::vector<Row> rows = filterRows(fetchFirst(batch_));
    // The filter refused the whole first batch. It is read once more, unfiltered, to get the row
    // from which the search goes on.
    if (rows.empty() && hasClientFilter()) {
        std::vector<Row> probe = fetchFirst(batch_);
        if (!probe.empty())
            rows = fetchFilteredAfter(probe.back(), batch_);
    }
    const std::size_t read = rows.size();
    fillWindow(std::move(rows), 0);
    noteEndRead(read, batch_);
    // bof is set although there is a current row; eof is set only when there are no rows at all.
    bof_ = true;
    eof_ = window_.empty();
    doScrolled();
}

// The mirror of first(): reads the last batch, stands on its last row and searches backward when
// the filter refused all of it.
void DataSet::last()
{
    catchUp();
    checkBrowseMode();
    if (beforeScroll && !window_.empty())
        beforeScroll(*this);
    std::vector<Row> rows = filterRows(fetchLast(batch_));
    if (rows.empty() && hasClientFilter()) {
        std::vector<Row> probe = fetchLast(batch_);
        if (!probe.empty())
            rows = fetchFilteredBefore(probe.front(), batch_);
    }
    const int n = int(rows.size());
    // With no rows n - 1 is -1, which is also what fillWindow sets for an empty window.
    fillWindow(std::move(rows), n - 1);
    eof_ = true;
    bof_ = window_.empty();
    doScrolled();
}

// Steps inside the window while it can and reads the next batch only past its end. At the end the
// current row stays and eof is set, so a loop on eof sees the last row once.
void DataSet::next()
{
    checkBrowseMode();
    if (window_.empty()) {
        eof_ = true;
        return;
    }
    if (cur_ + 1 < int(window_.size())) {
        if (beforeScroll)
            beforeScroll(*this);
        ++cur_;
        bof_ = eof_ = false;
        doScrolled();
        return;
    }
    // The last window read was the end of the result: no statement to learn
    // that nothing follows.
    if (endRead_ && endReadStep_ == con_->changeStep()) {
        eof_ = true;
        return;
    }
    // A walk reads ever larger batches, 128, 256 and so on up to 2048, while one that stops early
    // has read little.
    batch_ = std::min(batch_ * 2, 2048);
    std::vector<Row> rows = fetchFilteredAfter(window_.back(), batch_);
    if (rows.empty()) {
        eof_ = true;
        return;
    }
    // Told only now, when a row to move to is known, so running into the end raises no scroll
    // event.
    if (beforeScroll)
        beforeScroll(*this);
    const std::size_t read = rows.size();
    fillWindow(std::move(rows), 0);
    noteEndRead(read, batch_);
    bof_ = eof_ = false;
    doScrolled();
}

// The mirror of next(): past the front it reads the batch before and stands on its last row. At
// the start the current row stays and bof is set.
void DataSet::prior()
{
    checkBrowseMode();
    if (window_.empty()) {
        bof_ = true;
        return;
    }
    if (cur_ > 0) {
        if (beforeScroll)
            beforeScroll(*this);
        --cur_;
        bof_ = eof_ = false;
        doScrolled();
        return;
    }
    batch_ = std::min(batch_ * 2, 2048);
    std::vector<Row> rows = fetchFilteredBefore(window_.front(), batch_);
    if (rows.empty()) {
        bof_ = true;
        return;
    }
    if (beforeScroll)
        beforeScroll(*this);
    const int n = int(rows.size());
    fillWindow(std::move(rows), n - 1);
    bof_ = eof_ = false;
    doScrolled();
}

// Returns the rows really moved, negative for a move back. From row 9 of 10, moveBy(5) steps to
// row 10, finds the second step leaves the bookmark as it was, and returns 1.
int DataSet::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !eof_) {
        const Bookmark b = bookmark();
        next();
        if (bookmark() == b)
            break;
        --distance;
        ++moved;
    }
    while (distance < 0 && !bof_) {
        const Bookmark b = bookmark();
        prior();
        if (bookmark() == b)
            break;
        ++distance;
        --moved;
    }
    return moved;
}

bool DataSet::eof() const
{
    // The flag may belong to the rows of the master's former record, so these are brought up to
    // date first.
    settle();
    return eof_;
}

bool DataSet::bof() const
{
    settle();
    return bof_;
}

bool DataSet::isEmpty() const
{
    settle();
    // A new record being entered counts as a row, even when nothing is stored yet.
    return window_.empty() && state_ != DataSetState::Insert;
}

// Without a client filter the source counts. With one, the whole result is read and tested row by
// row, which is costly on a large table.
qint64 DataSet::recordCount()
{
    if (!isActive())
        return 0;
    settle();
    if (!hasClientFilter())
        return countRows();
    qint64 n = 0;
    std::vector<Row> rows = fetchFirst(256);
    while (!rows.empty()) {
        const Row lastRow = rows.back();
        for (const Row &r : rows)
            if (acceptsRow(r))
                ++n;
        rows = fetchAfter(lastRow, 1024);
    }
    return n;
}

// The place of the current row in the result, counted from 1; 0 while inserting or with no row.
// Not to be mixed up with recordNumber, which gives the number the record itself carries.
qint64 DataSet::recNo()
{
    if (state_ == DataSetState::Insert)
        return 0;
    settle();
    const Row *r = currentRow();
    return r ? countBefore(*r) + 1 : 0;
}

qint64 DataSet::recordNumber() const
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return editRow_.recNo;
    settle();
    const Row *r = currentRow();
    return r ? r->recNo : 0;
}

Bookmark DataSet::bookmark() const
{
    settle();
    const Row *r = currentRow();
    // No current row gives -1, which gotoBookmark and bookmarkValid turn down without a read.
    return r ? bookmarkOf(*r) : -1;
}

// The row is fetched before anything moves, so a bookmark whose record is gone returns false and
// leaves the current row where it is.
bool DataSet::gotoBookmark(Bookmark b)
{
    checkBrowseMode();
    if (b < 0)
        return false;
    std::optional<Row> r = fetchBookmark(b);
    if (!r)
        return false;
    if (beforeScroll && !window_.empty())
        beforeScroll(*this);
    positionOn(*r);
    return true;
}

bool DataSet::bookmarkValid(Bookmark b)
{
    settle();
    return b >= 0 && fetchBookmark(b).has_value();
}

// Moves to a record with the given key values, named in one text divided by ';'. When it returns
// false no scroll has taken place, though an open edit has been posted.
bool DataSet::locate(const QString &keyFields, const QVariantList &values, LocateOptions opt)
{
    checkBrowseMode();
    const QStringList names = splitFields(keyFields);
    std::optional<Row> r = findFirst(names, values, opt);
    while (r && !acceptsRow(*r)) {
        // Rare: a client filter hides the first match; walk on.
        std::vector<Row> more = fetchAfter(*r, 64);
        r.reset();
        for (Row &m : more) {
            bool match = true;
            for (int i = 0; i < names.size() && match; ++i) {
                Field *f = findField(names[i]);
                if (!f || f->index_ >= dataFieldCount_)
                    match = false;
                else
                    match = m.values[f->index_] == coerceToField(f->type_, f->size_, values.value(i));
            }
            if (match && acceptsRow(m)) {
                r = m;
                break;
            }
        }
        if (!r)
            return false;
    }
    if (!r)
        return false;
    if (beforeScroll && !window_.empty())
        beforeScroll(*this);
    positionOn(*r);
    return true;
}

// Reads from the first matching record without moving the current one. One result field gives its
// value, several give a list in the order named, and no match gives null. A closed dataset is
// opened, which lets lookup fields use one nobody opened.
QVariant DataSet::lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields)
{
    if (!isActive())
        open();
    settle();
    std::optional<Row> r = findFirst(splitFields(keyFields), values, {});
    if (!r)
        return QVariant();
    QVariantList out;
    for (const QString &n : splitFields(resultFields)) {
        Field *f = findField(n);
        if (!f)
            throw DbError(QStringLiteral("Field %1 not found.").arg(n));
        // The row found carries data fields only, so a calculated result field comes out as null.
        out << (f->index_ < dataFieldCount_ ? r->values[f->index_] : QVariant());
    }
    return out.size() == 1 ? out.first() : QVariant(out);
}

QString DataSet::displayTextOf(const Field &field, const RowSnapshot &row) const
{
    if (!field.onGetText)
        return formatValue(field.type(), field.index() < row.values.size() ? row.values.at(field.index()) : QVariant(),
                           field.displayFormat);
    // While this is set, bufferValue answers from the given row, so a handler that reads other
    // fields gets those of the same row. The small guard clears it even when the handler throws.
    shownRow_ = &row.values;
    struct Reset {
        const QVariantList *&slot;
        ~Reset() { slot = nullptr; }
    } reset{shownRow_};
    return field.onGetText(field);
}

// Copies rows by position for a view, leaving the current row alone; offset counts from 0. With a
// client filter, positions count accepted rows only: offset 10 and count 5 passes over ten
// accepted rows and returns the next five.
std::vector<DataSet::RowSnapshot> DataSet::rowsAt(qint64 offset, int count)
{
    std::vector<RowSnapshot> out;
    if (!isActive() || count <= 0)
        return out;
    settle();
    std::vector<Row> rows;
    if (hasClientFilter()) {
        qint64 skip = offset;
        std::vector<Row> chunk = fetchFirst(256);
        while (!chunk.empty() && int(rows.size()) < count) {
            // Copied before the loop, which may move this very row into the result, while the next
            // read still needs it as its start.
            const Row lastRow = chunk.back();
            for (Row &r : chunk) {
                if (!acceptsRow(r))
                    continue;
                if (skip > 0) {
                    --skip;
                    continue;
                }
                if (int(rows.size()) < count)
                    rows.push_back(std::move(r));
            }
            chunk = fetchAfter(lastRow, 1024);
        }
    } else {
        rows = fetchAt(offset, count);
    }
    for (Row &r : rows) {
        RowSnapshot s;
        s.bookmark = bookmarkOf(r);
        s.values = r.values;
        // Appends the calculated values behind the data values, so that a field's index fits the
        // snapshot just as it fits the dataset.
        computeCalculatedFor(s.values);
        out.push_back(std::move(s));
    }
    return out;
}

void DataSet::setFilter(const QString &expression)
{
    filterText_ = expression;
    // While filtering is off the text is only remembered, and the rows shown stay.
    if (isActive() && filtered_) {
        resetWindow();
        emit dataChanged();
    }
}

void DataSet::setFilterCallback(std::function<bool(DataSet &)> accept)
{
    filterCallback_ = std::move(accept);
    if (isActive() && filtered_) {
        resetWindow();
        emit dataChanged();
    }
}

void DataSet::setFiltered(bool on)
{
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (isActive()) {
        resetWindow();
        emit dataChanged();
    }
}

// The name caches hold plain pointers to fields, so this has to run whenever fields_ changes,
// before a name is looked up again.
void DataSet::indexFieldNames()
{
    fieldsByName_.clear();
    nameHits_.fill({});
    latin1Hits_.fill({});
    latin1Found_.clear();
    // Of two fields with the same name the first stays, so a data field wins over a calculated
    // one.
    for (const auto &f : fields_)
        fieldsByName_.try_emplace(f->name_, f.get());
}

Field *DataSet::findField(const QString &name) const
{
    // Rules name a field as it is declared nearly always, by the same text
    // again and again (a literal): the text last found at that address is
    // checked first, then one hash look-up; another spelling of it is found
    // by comparing.
    NameHit &hit = nameHits_[(quintptr(name.constData()) >> 4) % nameHits_.size()];
    // The same address may hold another text by now, so the name is compared as well.
    if (hit.text == name.constData() && hit.field->name_ == name)
        return hit.field;
    if (const auto it = fieldsByName_.find(name); it != fieldsByName_.end()) {
        hit = {name.constData(), it->second};
        return it->second;
    }
    // A spelling that differs in case is not remembered, so it costs this walk at each call.
    for (const auto &f : fields_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

namespace {
// Counts for the whole process, atomic because datasets may work on several threads at once.
std::atomic<quint64> latin1NamesMade{0};
std::atomic<quint64> lookupKeySplits{0};
} // namespace

quint64 DataSet::lookupKeysSplit()
{
    return lookupKeySplits;
}

quint64 DataSet::latin1NamesLookedUp()
{
    return latin1NamesMade;
}

// Spares building a QString for a name given as a literal: first a small table, then a map, both
// by the address of the text, then the ordinary look-up. The shift by 58 leaves six bits, slots 0
// to 63, so the table needs at least 64 entries.
Field *DataSet::findField(QLatin1StringView name) const
{
    // Checked by the text itself: the address may hold another name by now.
    // Literals lie side by side: the address is mixed so that neighbours
    // fall in different places.
    Latin1Hit &hit = latin1Hits_[size_t((quint64(quintptr(name.data())) * 0x9E3779B97F4A7C15ull) >> 58)];
    if (hit.text == name.data() && hit.field->name_ == name)
        return hit.field;
    if (const auto it = latin1Found_.find(name.data()); it != latin1Found_.end() && it->second->name_ == name) {
        hit = {name.data(), it->second};
        return it->second;
    }
    ++latin1NamesMade;
    Field *f = findField(QString(name));
    // Only the exact spelling is remembered, since both checks above compare exactly and would
    // pass over any other.
    if (f && f->name_ == name) {
        hit = {name.data(), f};
        // Names from passing buffers must not pile up.
        if (latin1Found_.size() >= 1024)
            latin1Found_.clear();
        latin1Found_[name.data()] = f;
    }
    return f;
}

Field &DataSet::fieldByName(QLatin1StringView name) const
{
    Field *f = findField(name);
    if (!f)
        throw DbError(QStringLiteral("Field %1 not found.").arg(name));
    return *f;
}

// While the dataset is open its field list is complete, so a missing name is a plain no. While it
// is closed the source is asked, and its answer may also be that it cannot tell.
std::optional<bool> DataSet::hasField(const QString &name) const
{
    if (findField(name))
        return true;
    if (isActive())
        return false;
    return declaresDataField(name);
}

Field &DataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DbError(QStringLiteral("Field %1 not found.").arg(name));
    return *f;
}

// One name gives the value itself, several give a list in the order named; an unknown name throws.
QVariant DataSet::fieldValues(const QString &names) const
{
    const QStringList list = splitFields(names);
    if (list.size() == 1)
        return fieldByName(list.first()).value();
    QVariantList out;
    for (const QString &n : list)
        out << fieldByName(n).value();
    return out;
}

Field &DataSet::addCalculatedField(const QString &name, FieldType type, int size)
{
    if (isActive())
        throw DbError(QStringLiteral("Fields are added before the dataset opens."));
    auto f = std::make_unique<Field>();
    f->ds_ = this;
    f->name_ = name;
    f->type_ = type;
    f->size_ = size;
    f->kind_ = FieldKind::Calculated;
    // Holds only until the dataset opens, when the data fields are put in front and all indexes
    // are given anew.
    f->index_ = int(fields_.size());
    fields_.push_back(std::move(f));
    indexFieldNames();
    return *fields_.back();
}

// The key names are those of this dataset, the lookup names those of the other, matched by
// position. The other dataset is not owned and has to live as long as this field is used.
Field &DataSet::addLookupField(const QString &name, FieldType type, int size, DataSet *lookupDataSet,
                               const QString &keyFields, const QString &lookupKeyFields, const QString &lookupResultField)
{
    Field &f = addCalculatedField(name, type, size);
    f.kind_ = FieldKind::Lookup;
    f.lookupDataSet = lookupDataSet;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = lookupResultField;
    return f;
}

// Ties this dataset to a master, or unties it when master is null. An open dataset is read again
// at once.
void DataSet::setMasterSource(DataSet *master, const QString &masterFields, const QString &detailFields)
{
    if (master_)
        master_->removeDetail(this);
    master_ = master;
    masterFields_ = splitFields(masterFields);
    // With no detail names given, both sides use the same field names.
    detailFields_ = detailFields.isEmpty() ? masterFields_ : splitFields(detailFields);
    if (master_)
        master_->addDetail(this);
    followPending_ = false;
    if (isActive()) {
        masterChanged();
        reopenSource();
        resetWindow();
    }
}

void DataSet::addDetail(DataSet *d)
{
    details_.push_back(d);
}

void DataSet::removeDetail(DataSet *d)
{
    details_.erase(std::remove(details_.begin(), details_.end(), d), details_.end());
}

void DataSet::notifyDetails()
{
    for (DataSet *d : details_) {
        if (!d->isActive())
            continue;
        if (d->followsEagerly()) {
            // Cleared first, or first(), called by resetWindow, would open the source a second
            // time through catchUp.
            d->followPending_ = false;
            d->masterChanged();
            d->reopenSource();
            d->resetWindow();
        } else {
            // Read again when used: a view listening below reads it at once.
            d->followPending_ = true;
        }
        emit d->dataChanged();
    }
}

// A detail follows at once while a row of it is edited (the edit is dropped
// as the master moves) or when its own scroll event or a detail of its own
// must see every row.
bool DataSet::followsEagerly() const
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert || afterScroll)
        return true;
    // Asked all the way down: a grandchild that has to see every row makes the details between
    // follow at once as well.
    return std::any_of(details_.begin(), details_.end(), [](const DataSet *d) { return d->isActive() && d->followsEagerly(); });
}

// Brings the source of a detail whose master moved up to the master's row;
// true when it did, and the rows read before are then stale.
bool DataSet::catchUp()
{
    if (!followPending_)
        return false;
    if (master_)
        master_->settle(); // its own master may have moved too
    // Asked again, because the master's own reread ends in notifyDetails, which may already have
    // brought this dataset up to date.
    if (!followPending_)
        return false;
    // Cleared before the work, so that reads made on the way do not start it once more.
    followPending_ = false;
    masterChanged();
    reopenSource();
    return true;
}

// Called by the readers before they touch the window. Const because they are; it only brings the
// cached rows to where the master already stands.
void DataSet::settle() const
{
    if (!followPending_)
        return;
    auto *self = const_cast<DataSet *>(this);
    if (self->catchUp())
        self->resetWindow();
}

// The values are figured when a calculated field is next read, so rows passed over without such a
// read cost nothing.
void DataSet::calculateLater()
{
    calcPending_ = true;
}

// The details are told before afterScroll runs, so its handler already finds them on the new
// master row.
void DataSet::doScrolled()
{
    calculateLater();
    emit scrolled();
    notifyDetails();
    if (afterScroll)
        afterScroll(*this);
}

// Makes the row a window of its own. Both flags go to false even on the first or last row, because
// its neighbours are not known until next or prior reads them.
void DataSet::positionOn(const Row &r)
{
    std::vector<Row> w;
    w.push_back(r);
    fillWindow(std::move(w), 0);
    bof_ = eof_ = false;
    doScrolled();
}

QStringList DataSet::splitFields(const QString &names) const
{
    QStringList out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << n.trimmed();
    return out;
}

// The row in the window, not the values being edited. The pointer lasts only until the window
// changes, so callers that read or write in between take a copy.
const DataSet::Row *DataSet::currentRow() const
{
    settle();
    return cur_ >= 0 && cur_ < int(window_.size()) ? &window_[size_t(cur_)] : nullptr;
}

// The writable slot of a field. A data index leads into the edit row and so is valid only while
// editing or inserting; a calculated one makes room for itself.
QVariant &DataSet::buffer(int index)
{
    if (index >= dataFieldCount_) {
        calcValues_.resize(qMax(calcValues_.size(), qsizetype(index - dataFieldCount_ + 1)));
        return calcValues_[index - dataFieldCount_];
    }
    return editRow_.values[index];
}

const QVariant &DataSet::bufferValue(int index) const
{
    // Shared by all calls, so that a missing value can be returned by reference too.
    static const QVariant null;
    // The row being shown comes before everything else, even before an edit or a master that has
    // moved.
    if (shownRow_)
        return index < shownRow_->size() ? (*shownRow_)[index] : null;
    settle();
    if (index >= dataFieldCount_) {
        // While onCalcFields runs, reading a calculated field gives what is there so far; starting
        // the calculation again would not end.
        if (calcPending_ && !inCalc_)
            const_cast<DataSet *>(this)->computeCalculated();
        const int i = index - dataFieldCount_;
        return i < calcValues_.size() ? calcValues_[i] : null;
    }
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return index < editRow_.values.size() ? editRow_.values[index] : null;
    const Row *r = currentRow();
    return r && index < r->values.size() ? r->values[index] : null;
}

// Fills calcValues_ for the current or edited row: the lookups in field order, then onCalcFields,
// which can thus read the lookup results and change them.
void DataSet::computeCalculated()
{
    // Cleared first, since a key read below may itself be a calculated field and would otherwise
    // start this again.
    calcPending_ = false;
    const int calcCount = int(fields_.size()) - dataFieldCount_;
    if (calcCount <= 0) {
        calcValues_.clear();
        return;
    }
    // Emptied in place: a walk figures every row into the same values.
    if (calcValues_.size() == calcCount)
        std::fill(calcValues_.begin(), calcValues_.end(), QVariant());
    else
        calcValues_ = QVariantList(calcCount);
    // With no row the values stay null, and neither lookups nor the handler run.
    if (!currentRow() && state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    for (int i = dataFieldCount_; i < int(fields_.size()); ++i) {
        Field &f = *fields_[size_t(i)];
        if (f.kind_ != FieldKind::Lookup || !f.lookupDataSet)
            continue;
        QVariantList keys;
        bool anyNull = false;
        // The key's names are split once while they stay as they are.
        if (f.lookupKeysOf_ != f.keyFields || f.lookupKeys_.isEmpty()) {
            f.lookupKeys_ = splitFields(f.keyFields);
            f.lookupKeysOf_ = f.keyFields;
            ++lookupKeySplits;
        }
        for (const QString &k : std::as_const(f.lookupKeys_)) {
            const QVariant v = fieldByName(k).value();
            anyNull = anyNull || v.isNull();
            keys << v;
        }
        // A key with a null part finds nothing by rule, and the other dataset is not asked.
        calcValues_[i - dataFieldCount_] =
            anyNull ? QVariant()
                    : coerceToField(f.type_, f.size_, f.lookupDataSet->lookup(f.lookupKeyFields, keys, f.lookupResultField));
    }
    if (onCalcFields) {
        // Lets setValue write calculated fields and bars data fields. It has to be reset on an
        // exception too, or ordinary edits would be refused from then on.
        inCalc_ = true;
        try {
            onCalcFields(*this);
        } catch (...) {
            inCalc_ = false;
            throw;
        }
        inCalc_ = false;
    }
}

// Adds the calculated values to the end of a row that holds just the data fields, by making it the
// window for a moment. The values of the current row are saved and put back, so it need not be
// figured again.
void DataSet::computeCalculatedFor(QVariantList &values)
{
    const int calcCount = int(fields_.size()) - dataFieldCount_;
    if (calcCount <= 0)
        return;
    Row r;
    r.values = values;
    std::vector<Row> saveWin;
    saveWin.swap(window_);
    const int saveCur = cur_;
    const DataSetState saveState = state_;
    const QVariantList saveCalc = calcValues_;
    const bool savePending = calcPending_;
    window_.push_back(r);
    cur_ = 0;
    state_ = DataSetState::Browse;
    try {
        computeCalculated();
    } catch (...) {
        window_.swap(saveWin);
        cur_ = saveCur;
        state_ = saveState;
        calcValues_ = saveCalc;
        calcPending_ = savePending;
        throw;
    }
    // Has to come before calcValues_ is put back below.
    values += calcValues_;
    window_.swap(saveWin);
    cur_ = saveCur;
    state_ = saveState;
    calcValues_ = saveCalc;
    calcPending_ = savePending;
}

void DataSet::setState(DataSetState s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

void DataSet::requireEditable() const
{
    if (inCalc_)
        return;
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DbError(QStringLiteral("The dataset is not in edit or insert mode."));
}

void DataSet::releaseLock()
{
    if (!locked_)
        return;
    // Cleared before the attempt, so an unlock that fails is not tried again. Table and number
    // were noted when the lock was taken, since the current row may be another by now.
    locked_ = false;
    try {
        if (con_)
            con_->unlockRecord(lockedTable_, lockedRecNo_);
    } catch (const DbError &) {
        // The connection may be gone; its locks go with it.
    }
}

// Each move and read that needs a settled row starts here, so leaving a record saves it. If post
// throws, the exception ends the move and the edit stays open.
void DataSet::checkBrowseMode()
{
    settle();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        post();
}

// Opens the current record for change: lock it, read it again, keep one copy to change and one to
// compare with. An empty dataset starts an insert instead.
void DataSet::edit()
{
    if (!isActive())
        throw DbError(QStringLiteral("The dataset is not open."));
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    settle();
    if (window_.empty()) {
        insert();
        return;
    }
    if (readOnly_ || !canModify())
        throw DbError(QStringLiteral("The dataset cannot be modified."));
    if (beforeEdit)
        beforeEdit(*this);
    const Row current = *currentRow();
    const QString lockName = lockTableName();
    // A source that names no table to lock, or a row without a record number, is edited without a
    // lock.
    if (!lockName.isEmpty() && current.recNo > 0) {
        // Locked before the reread, so no other user of these locks can change the record between
        // the two. locked_ is set only once the lock is held, so a refused one leaves nothing to
        // release.
        con_->lockRecord(lockName, current.recNo);
        locked_ = true;
        lockedTable_ = lockName;
        lockedRecNo_ = current.recNo;
    }
    // Edit what is stored now, not what was read earlier.
    std::optional<Row> fresh = fetchBookmark(bookmarkOf(current));
    if (!fresh) {
        releaseLock();
        throw DbError(QStringLiteral("The record was deleted by another user."));
    }
    // The window gets the fresh row as well, so that after a cancel the user sees what is stored.
    window_[size_t(cur_)] = *fresh;
    editRow_ = *fresh;
    editOrig_ = *fresh;
    modified_ = false;
    setState(DataSetState::Edit);
    calculateLater();
    if (afterEdit)
        afterEdit(*this);
}

void DataSet::insert()
{
    startInsert(false);
}

// Prepares an empty record in the edit row; the window keeps its row, which comes back into view
// when the insert is cancelled. appending only affects where insertBeforeRecNo says the row will
// be shown.
void DataSet::startInsert(bool appending)
{
    if (!isActive())
        throw DbError(QStringLiteral("The dataset is not open."));
    checkBrowseMode();
    if (readOnly_ || !canModify())
        throw DbError(QStringLiteral("The dataset cannot be modified."));
    if (beforeInsert)
        beforeInsert(*this);
    // One null for each data field, so that the slots exist before a handler writes to them.
    editRow_ = Row();
    for (int i = 0; i < dataFieldCount_; ++i)
        editRow_.values << QVariant();
    editOrig_ = editRow_;
    // A detail row starts with its master's key.
    if (master_ && master_->isActive()) {
        for (int i = 0; i < masterFields_.size() && i < detailFields_.size(); ++i) {
            Field *df = findField(detailFields_[i]);
            Field *mf = master_->findField(masterFields_[i]);
            // Written straight to the edit row: no onValidate or onChange runs, and the record
            // does not count as modified by it.
            if (df && mf && df->index_ < dataFieldCount_)
                editRow_.values[df->index_] = coerceToField(df->type_, df->size_, mf->value());
        }
    }
    modified_ = false;
    appending_ = appending;
    // Set before onNewRecord, whose handler fills in defaults through setValue and needs insert
    // mode for that.
    setState(DataSetState::Insert);
    calculateLater();
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        setState(DataSetState::Browse);
        calculateLater();
        throw;
    }
    emit scrolled();
    if (afterInsert)
        afterInsert(*this);
}

void DataSet::append()
{
    startInsert(true);
}

// Where a view should show the new row, counted from 1: in front of the current row, or 1 when
// there is none. An appended row has no such place.
std::optional<qint64> DataSet::insertBeforeRecNo()
{
    if (state_ != DataSetState::Insert || appending_)
        return std::nullopt;
    const Row *r = currentRow();
    return r ? countBefore(*r) + 1 : 1;
}

// Writes the edit row and stands on the stored result. If a check or the write throws, mode,
// values and lock stay as they are, so the user can correct and post again.
void DataSet::post()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // Runs before the check of required fields, so a handler may still fill them in.
    if (beforePost)
        beforePost(*this);
    for (int i = 0; i < dataFieldCount_; ++i) {
        const Field &f = *fields_[size_t(i)];
        if (f.required && f.isNull())
            throw DbError(QStringLiteral("Field %1 must have a value.").arg(f.displayLabel.isEmpty() ? f.name_ : f.displayLabel));
    }
    // An edit that changed nothing writes nothing, but still ends and gives back the lock.
    if (state_ == DataSetState::Insert)
        insertRow(editRow_);
    else if (modified_ || editRow_.values != editOrig_.values)
        updateRow(editOrig_, editRow_);
    releaseLock();
    Row written = editRow_;
    // Browse before moving, or first() would come back here through checkBrowseMode.
    setState(DataSetState::Browse);
    modified_ = false;
    // The row is looked up as stored; when it is not found in the result, the dataset goes to the
    // first row.
    if (std::optional<Row> r = rowAfterWrite(written))
        positionOn(*r);
    else
        first();
    emit dataChanged();
    if (afterPost)
        afterPost(*this);
}

// Drops the edit row. The window still holds the row read earlier, so reads fall back to it
// without a statement.
void DataSet::cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    releaseLock();
    editRow_ = Row();
    modified_ = false;
    setState(DataSetState::Browse);
    calculateLater();
    emit scrolled();
    if (afterCancel)
        afterCancel(*this);
}

void DataSet::deleteRecord()
{
    if (!isActive())
        throw DbError(QStringLiteral("The dataset is not open."));
    // The new record is not stored yet, so giving it up is all there is to delete.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit)
        cancel();
    settle();
    if (window_.empty())
        throw DbError(QStringLiteral("Cannot delete from an empty dataset."));
    if (readOnly_ || !canModify())
        throw DbError(QStringLiteral("The dataset cannot be modified."));
    if (beforeDelete)
        beforeDelete(*this);
    const Row victim = *currentRow();
    const QString lockName = lockTableName();
    // The same lock as for an edit, so a record another user is editing is not deleted under them.
    if (!lockName.isEmpty() && victim.recNo > 0) {
        con_->lockRecord(lockName, victim.recNo);
        locked_ = true;
        lockedTable_ = lockName;
        lockedRecNo_ = victim.recNo;
    }
    // The neighbours are found before the row goes, and found again after:
    // a query's positions shift when a row leaves its result.
    const std::vector<Row> after = fetchFilteredAfter(victim, 1);
    // The row before is looked for only when none follows, that is, when the last row is deleted.
    const std::vector<Row> before = after.empty() ? fetchFilteredBefore(victim, 1) : std::vector<Row>();
    try {
        deleteRow(victim);
    } catch (...) {
        releaseLock();
        throw;
    }
    releaseLock();
    std::optional<Row> neighbour;
    // The row after is preferred, as in a list where the rest moves up. With neither, the dataset
    // is now empty and only its source is read again.
    if (!after.empty() || !before.empty())
        neighbour = rowAfterWrite(after.empty() ? before.front() : after.front());
    else
        reopenSource();
    if (neighbour) {
        // Standing on the row before means the end was deleted: of three rows, deleting the third
        // leaves the second current with eof set.
        fillWindow({*neighbour}, 0);
        bof_ = false;
        eof_ = after.empty();
    } else if (after.empty() && before.empty()) {
        fillWindow({}, -1);
        eof_ = bof_ = true;
    } else {
        // A neighbour was there but could not be found again, so the result is read afresh from
        // the start.
        reopenSource();
        first();
    }
    doScrolled();
    emit dataChanged();
    if (afterDelete)
        afterDelete(*this);
}

} // namespace zarn::db
