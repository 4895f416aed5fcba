/*
 * Shows cell values as text through spreadsheet number format codes, and converts between date
 * serials and calendar dates. A code is split at its semicolons, each section becomes a list of
 * tokens, and the result is kept in a cache of the calling thread. FormatNumber then picks a
 * section by the value's sign or the section's condition and hands it to the date, fraction or
 * number formatter, while FormatText looks for the text section. Values a formatter cannot show,
 * such as a negative date, fall back to FormatGeneral. Fixed-point digits come from roundedDigits
 * both there and in the number formatter.
 */
#include <zarn/sheets/NumberFormat.h>

#include <QHash>
#include <QList>

#include <charconv>
#include <string_view>

#include <cmath>
#include <optional>

namespace zarn::sheets {

namespace {

// Built-in formats a workbook refers to by id without storing their code.
// 14 and 22 follow the workstation's short date, which is day first here.
struct BuiltIn {
    int id;
    const char *code;
};
constexpr BuiltIn kBuiltIns[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {5, "$#,##0_);($#,##0)"},
    {6, "$#,##0_);[Red]($#,##0)"},
    {7, "$#,##0.00_);($#,##0.00)"},
    {8, "$#,##0.00_);[Red]($#,##0.00)"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/??"},
    {14, "d/mm/yyyy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "d/mm/yyyy h:mm"},
    {37, "#,##0_);(#,##0)"},
    {38, "#,##0_);[Red](#,##0)"},
    {39, "#,##0.00_);(#,##0.00)"},
    {40, "#,##0.00_);[Red](#,##0.00)"},
    {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"},
    {44, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mm:ss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

// Date and Elapsed tokens hold a run of one repeated letter, and the length of the run chooses the
// form shown, so d, dd and ddd stay distinct.
enum class Tok {
    Literal,
    Digit,    // 0 # ?
    Point,
    Comma,
    Percent,
    Exponent, // E+ / E-
    Date,     // y m d h s (runs), minutes resolved later
    Elapsed,  // [h] [mm] [ss]
    AmPm,
    SubSecond, // .0 .00 .000 after seconds
    Text,     // @
    General,
};

struct Token {
    Tok kind;
    QString text; // literal text, date code (lower case), digit char, exponent sign
    // Set only on Date runs of one or two m, after the whole section has been read, since the
    // answer depends on the neighbours on both sides.
    bool minutes = false;
};

struct Condition {
    // Kept as the code writes it, so both <= and =< occur; conditionHolds accepts either order.
    QString op;
    double value = 0;
};

// A fraction ("# ?/?", "?/8"): an optional whole part, the numerator, the
// slash and a denominator of placeholders or a fixed number.
struct Fraction {
    bool showable = true; // false: a code we cannot show, General stands in
    QString prefix, intPattern, separator, numPattern, slash, denPattern, suffix;
    // Above zero for a code such as ?/8; zero means that the denominator is searched for within
    // the width of denPattern.
    qint64 fixedDen = 0;
};

// The tokens stand in the order of the code. The fraction is looked for only when isDate is false,
// because the slashes of d/mm/yyyy are plain separators.
struct Section {
    QList<Token> tokens;
    std::optional<Condition> condition;
    std::optional<Fraction> fraction;
    bool isDate = false;
    bool hasText = false;
};

// Reads the fraction in a section's tokens, when its slash stands right
// after digit placeholders.
std::optional<Fraction> parseFraction(const QList<Token> &tk)
{
    // Only the first literal holding a slash is considered. In a code such as 0" per/x" other text
    // stands between the placeholder and the slash, so there is no fraction and the section stays
    // an ordinary number.
    qsizetype k = 0;
    qsizetype slashAt = -1;
    for (; k < tk.size(); ++k)
        if (tk[k].kind == Tok::Literal && (slashAt = tk[k].text.indexOf(u'/')) >= 0)
            break;
    if (k == tk.size() || k == 0 || tk[k - 1].kind != Tok::Digit)
        return std::nullopt;
    const QString &lit = tk[k].text;
    if (!lit.left(slashAt).trimmed().isEmpty())
        return std::nullopt;
    Fraction f;
    for (const Token &t : tk)
        if (t.kind == Tok::Point || t.kind == Tok::Exponent || t.kind == Tok::Percent || t.kind == Tok::General
            || t.kind == Tok::Text)
            f.showable = false;
    // left of the slash: prefix, whole part, separator, numerator
    qsizetype j = k - 1;
    // For # ?/? the walk to the left takes ? as the numerator, the blank as the separator and # as
    // the whole part. For ?/? the whole part stays empty and the numerator carries the full value,
    // so 1.5 shows as 3/2.
    while (j >= 0 && tk[j].kind == Tok::Digit)
        f.numPattern.prepend(tk[j--].text);
    if (j >= 1 && tk[j].kind == Tok::Literal && (tk[j - 1].kind == Tok::Digit || tk[j - 1].kind == Tok::Comma)) {
        f.separator = tk[j--].text;
        while (j >= 0 && (tk[j].kind == Tok::Digit || tk[j].kind == Tok::Comma)) {
            if (tk[j].kind == Tok::Digit)
                f.intPattern.prepend(tk[j].text);
            --j;
        }
    }
    // Whatever remains on the left must be literal text, such as a sign or a unit; any other token
    // makes the code unshowable.
    for (qsizetype p = 0; p <= j; ++p) {
        if (tk[p].kind == Tok::Literal)
            f.prefix += tk[p].text;
        else
            f.showable = false;
    }
    // right of the slash: spaces, then placeholders or a fixed number
    QString rest = lit.mid(slashAt + 1);
    qsizetype spaces = 0;
    while (spaces < rest.size() && rest[spaces] == u' ')
        ++spaces;
    // Spaces around the slash are kept as part of it, so they appear in the result and count
    // towards the blank room left for whole numbers.
    f.slash = lit.left(slashAt + 1) + rest.left(spaces);
    rest = rest.mid(spaces);
    qsizetype next = k + 1;
    if (rest.isEmpty()) {
        while (next < tk.size() && tk[next].kind == Tok::Digit)
            f.denPattern += tk[next++].text;
        if (f.denPattern.isEmpty())
            f.showable = false;
    } else if (rest[0] >= u'1' && rest[0] <= u'9') {
        qsizetype d = 0;
        while (d < rest.size() && rest[d].isDigit())
            ++d;
        QString digits = rest.left(d);
        rest = rest.mid(d);
        // The digits 1 to 9 arrive as literal text but 0 arrives as a placeholder token, so ?/100
        // is the literal /1 followed by two 0 tokens. They are joined here into one denominator.
        if (rest.isEmpty())
            while (next < tk.size() && tk[next].kind == Tok::Digit && tk[next].text == u"0") {
                digits += u'0';
                ++next;
            }
        // Nine digits at most keep the conversion and the later multiplication well inside 64
        // bits; a longer number gives zero and so General.
        f.fixedDen = digits.size() <= 9 ? digits.toLongLong() : 0;
        if (f.fixedDen == 0)
            f.showable = false;
        f.suffix = rest;
    } else {
        f.showable = false;
    }
    for (; next < tk.size(); ++next) {
        if (tk[next].kind == Tok::Literal)
            f.suffix += tk[next].text;
        else
            f.showable = false;
    }
    // Seven placeholders limit the denominator to 9999999, which also bounds the arithmetic in
    // nearestFraction.
    if (f.denPattern.size() > 7 || f.numPattern.isEmpty())
        f.showable = false;
    return f;
}

QList<QString> splitSections(const QString &code)
{
    // Semicolons inside quotes, after a backslash or in brackets do not split. Even an empty code
    // gives one part, so chooseSection has a section to point at. Quotes and backslashes stay in
    // the parts because parseSection interprets them again.
    QList<QString> parts;
    QString cur;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            cur += c;
            if (c == u'"')
                quoted = false;
        } else if (c == u'\\' && i + 1 < code.size()) {
            cur += c;
            cur += code[++i];
        } else if (c == u'"') {
            quoted = true;
            cur += c;
        } else if (c == u'[') {
            bracket = true;
            cur += c;
        } else if (c == u']') {
            bracket = false;
            cur += c;
        } else if (c == u';' && !bracket) {
            parts.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.append(cur);
    return parts;
}

bool startsWithCi(const QString &s, qsizetype i, QLatin1StringView word)
{
    return QStringView(s).mid(i).startsWith(word, Qt::CaseInsensitive);
}

Section parseSection(const QString &s)
{
    Section sec;
    // Neighbouring literal characters are merged into one token. parseFraction relies on this: it
    // expects the separator, and the slash with the text around it, to be single tokens.
    auto literal = [&](const QString &t) {
        if (!sec.tokens.isEmpty() && sec.tokens.last().kind == Tok::Literal)
            sec.tokens.last().text += t;
        else
            sec.tokens.append({Tok::Literal, t});
    };
    // Each branch leaves i on the last character it used, as the loop then steps past it; that is
    // why the seven letters of General add only six.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            // A quote without its partner runs to the end of the section, and so does an open
            // bracket below.
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                literal(QString(s[++i]));
        } else if (c == u'_') {
            // An underscore asks for a gap as wide as the next character. One space stands for it
            // and that character is skipped, so 1234 under #,##0_) ends in a blank and not in a
            // bracket.
            literal(QStringLiteral(" "));
            ++i;
        } else if (c == u'*') {
            ++i; // fill character: a cell of fixed width is not ours to fill
        } else if (c == u'[') {
            const qsizetype end = s.indexOf(u']', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            const QString inner = s.mid(i + 1, stop - i - 1);
            i = stop;
            const QString li = inner.toLower();
            // The text between the dollar sign and the dash is shown and the locale after it is
            // dropped: [$kr-41D] shows kr, and [$-409] shows nothing.
            if (inner.startsWith(u'$')) {
                const qsizetype dash = inner.indexOf(u'-');
                literal(inner.mid(1, dash < 0 ? -1 : dash - 1));
            } else if (!li.isEmpty() && (li.count(u'h') == li.size() || li.count(u'm') == li.size()
                                         || li.count(u's') == li.size())) {
                // Brackets holding only h, only m or only s ask for a running total that does not
                // wrap at a day, an hour or a minute.
                sec.tokens.append({Tok::Elapsed, li});
                sec.isDate = true;
            } else if (!inner.isEmpty() && QStringLiteral("<>=").contains(inner[0])) {
                qsizetype k = 0;
                while (k < inner.size() && QStringLiteral("<>=").contains(inner[k]))
                    ++k;
                // [>=100] becomes the operator >= and the value 100. If the rest does not read as
                // a number, the section is left without a condition.
                bool ok = false;
                const double v = inner.mid(k).trimmed().toDouble(&ok);
                if (ok)
                    sec.condition = Condition{inner.left(k), v};
            }
            // colours and anything else in brackets show nothing
        } else if (startsWithCi(s, i, QLatin1StringView("general"))) {
            sec.tokens.append({Tok::General, {}});
            i += 6;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            sec.tokens.append({Tok::Digit, QString(c)});
        } else if (c == u'.') {
            // The meaning of a point depends on what came before it: in mm:ss.0 the section is
            // already a date, so .0 becomes fractions of a second, while in 0.00 it is the decimal
            // point.
            if (sec.isDate && i + 1 < s.size() && s[i + 1] == u'0') {
                qsizetype k = i + 1;
                while (k < s.size() && s[k] == u'0')
                    ++k;
                sec.tokens.append({Tok::SubSecond, s.mid(i + 1, k - i - 1)});
                i = k - 1;
            } else {
                sec.tokens.append({Tok::Point, {}});
            }
        } else if (c == u',') {
            sec.tokens.append({Tok::Comma, {}});
        } else if (c == u'%') {
            sec.tokens.append({Tok::Percent, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            // Only the sign is stored. An e with no sign after it is not an exponent and falls
            // through to literal text.
            sec.tokens.append({Tok::Exponent, QString(s[i + 1])});
            ++i;
        } else if (startsWithCi(s, i, QLatin1StringView("am/pm"))) {
            // The marker has to be consumed whole, or the m of am and pm would be read as month
            // runs.
            sec.tokens.append({Tok::AmPm, s.mid(i, 5)});
            sec.isDate = true;
            i += 4;
        } else if (startsWithCi(s, i, QLatin1StringView("a/p"))) {
            sec.tokens.append({Tok::AmPm, s.mid(i, 3)});
            sec.isDate = true;
            i += 2;
        } else if (lc == u'y' || lc == u'm' || lc == u'd' || lc == u'h' || lc == u's') {
            qsizetype k = i;
            while (k < s.size() && s[k].toLower() == lc)
                ++k;
            sec.tokens.append({Tok::Date, s.mid(i, k - i).toLower()});
            sec.isDate = true;
            i = k - 1;
        } else if (c == u'@') {
            sec.tokens.append({Tok::Text, {}});
            sec.hasText = true;
        } else {
            literal(QString(c));
        }
    }
    // An m run next to hours or seconds counts minutes.
    QList<qsizetype> dateIdx;
    // Elapsed tokens count as neighbours too, so that [h]:mm reads its mm as minutes. In d/mm/yyyy
    // h:mm the first mm stands between d and y and remains a month, while the second follows h and
    // becomes minutes. Runs of three or more m are months wherever they stand.
    for (qsizetype k = 0; k < sec.tokens.size(); ++k)
        if (sec.tokens[k].kind == Tok::Date || sec.tokens[k].kind == Tok::Elapsed)
            dateIdx.append(k);
    for (qsizetype j = 0; j < dateIdx.size(); ++j) {
        Token &t = sec.tokens[dateIdx[j]];
        if (t.kind != Tok::Date || t.text[0] != u'm' || t.text.size() > 2)
            continue;
        const bool afterHour = j > 0 && sec.tokens[dateIdx[j - 1]].text.startsWith(u'h');
        const bool beforeSecond = j + 1 < dateIdx.size() && sec.tokens[dateIdx[j + 1]].text.startsWith(u's');
        t.minutes = afterHour || beforeSecond;
    }
    if (!sec.isDate)
        sec.fraction = parseFraction(sec.tokens);
    return sec;
}

QList<Section> parseCodeUncached(const QString &code)
{
    QList<Section> sections;
    for (const QString &part : splitSections(code))
        sections.append(parseSection(part));
    return sections;
}

// A workbook uses a handful of formats over many cells: each is parsed once
// per thread.
const QList<Section> &parseCode(const QString &code)
{
    // The returned reference points into this cache. A later call on the same thread with a new
    // code may move or clear the entries, so a caller must finish with one result before it parses
    // another code.
    thread_local QHash<QString, QList<Section>> cache;
    auto it = cache.constFind(code);
    if (it == cache.constEnd()) {
        // Files can bring any number of distinct codes, so the cache is emptied once it holds more
        // than 4096 of them.
        if (cache.size() > 4096)
            cache.clear();
        it = cache.insert(code, parseCodeUncached(code));
    }
    return *it;
}

bool conditionHolds(const Condition &c, double v)
{
    if (c.op == u"<")
        return v < c.value;
    if (c.op == u"<=" || c.op == u"=<")
        return v <= c.value;
    if (c.op == u">")
        return v > c.value;
    if (c.op == u">=" || c.op == u"=>")
        return v >= c.value;
    if (c.op == u"<>")
        return v != c.value;
    // Reached for = and for any other mix of these characters that is not listed above.
    return v == c.value;
}

// The section a number shows through, and whether its minus sign is shown.
std::pair<int, bool> chooseSection(const QList<Section> &secs, double v)
{
    // Sections before the text section count.
    int numeric = 0;
    // Counts at most three sections and stops at a closing text section: 0;@ has one numeric
    // section, 0;-0;;@ has three. A text section that stands alone still counts, so that there is
    // something to choose.
    while (numeric < secs.size() && numeric < 3
           && !(secs[numeric].hasText && numeric == secs.size() - 1 && numeric > 0))
        ++numeric;
    if (numeric == 0)
        return {0, true};
    // When the first section has a condition, the conditions decide and not the sign. Under
    // [>=100]0;0.0 the value 150 takes the first section, and 20 takes the second because that one
    // has no condition and receives what is left.
    if (secs[0].condition) {
        if (conditionHolds(*secs[0].condition, v))
            return {0, false};
        if (numeric > 1 && secs[1].condition && conditionHolds(*secs[1].condition, v))
            return {1, false};
        if (numeric > 2)
            return {2, false};
        if (numeric > 1 && !secs[1].condition)
            return {1, false};
        return {0, true};
    }
    // The second section draws negatives in its own way, so no minus is added: -5 under 0;(0)
    // shows as (5). With a single section the minus has to come from the formatter.
    if (v < 0 && numeric >= 2)
        return {1, false};
    if (v == 0 && numeric >= 3)
        return {2, false};
    return {0, true};
}

// Digits of |v| rounded half away from zero to `decimals` places, after
// taking the 15 significant digits a workbook keeps. Answers the integer
// digits (no leading zeros; empty for zero) and exactly `decimals` fraction
// digits.
void roundedDigits(double v, int decimals, QString &intPart, QString &fracPart)
{
    v = std::fabs(v);
    intPart.clear();
    fracPart.clear();
    if (v == 0 || !std::isfinite(v)) {
        fracPart = QString(decimals, u'0');
        return;
    }
    char buffer[48];
    // Writing 15 significant digits first removes binary noise: 2.675 is stored slightly below its
    // decimal value, but its digits become 267500000000000 and two decimals then give 2.68.
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
    const std::string_view e(buffer, size_t(done.ptr - buffer)); // d.dddddddddddddde±XX
    QString digits(15, u'0');
    digits[0] = QLatin1Char(e[0]);
    // Index 1 of the text is the point, so the fraction digits start at index 2.
    for (int k = 0; k < 14; ++k)
        digits[k + 1] = QLatin1Char(e[size_t(k) + 2]);
    int exp = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is skipped by hand.
    std::from_chars(e.data() + e.find('e') + (e[e.find('e') + 1] == '+' ? 2 : 1), e.data() + e.size(), exp);
    int pointAt = exp + 1; // digits before the decimal point
    // Counts the leading digits that survive. For 0.001 with one decimal it is 1 - 3 + 1 = -1, so
    // even the first digit lies beyond the rounding place and the result is zero.
    const int keep = pointAt + decimals;
    if (keep < 0) {
        fracPart = QString(decimals, u'0');
        return;
    }
    if (keep < digits.size()) {
        // keep may be 0 here: 0.06 with one decimal has no digit left after the cut, yet its 6
        // rounds up and the carry below produces the 1 of 0.1.
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[k] == u'9') {
                digits[k] = u'0';
                --k;
            }
            if (k >= 0) {
                digits[k] = QChar(digits[k].unicode() + 1);
            } else {
                // The carry ran through every kept digit, so the number grows by one place: 9.96
                // with one decimal goes from 99 to 00 to 100, and the point moves to give 10.0.
                digits.prepend(u'1');
                ++pointAt;
            }
        }
    }
    // Place the point: pad with zeros on either side as needed.
    if (pointAt <= 0) {
        // 0.05 with two decimals keeps the digit 5 with the point one place further left; one zero
        // in front gives the fraction 05.
        digits.prepend(QString(-pointAt, u'0'));
        pointAt = 0;
    }
    if (digits.size() < pointAt + decimals)
        digits.append(QString(pointAt + decimals - digits.size(), u'0'));
    intPart = digits.left(pointAt);
    fracPart = digits.mid(pointAt, decimals);
    // Leading zeros are dropped so that the placeholders alone decide whether a zero is shown
    // before the point.
    while (intPart.startsWith(u'0'))
        intPart.remove(0, 1);
}

QString trimFraction(QString s)
{
    // Without a point the zeros belong to the integer, so 100 must stay as it is.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString pad(qint64 v, int width)
{
    // Pads only; a longer number is not cut, which is why two-digit years are reduced modulo 100
    // before the call.
    return QString::number(v).rightJustified(width, u'0');
}

QString formatDateSection(const Section &sec, double value, bool date1904)
{
    int subDigits = 0;
    for (const Token &t : sec.tokens)
        if (t.kind == Tok::SubSecond)
            subDigits = std::max(subDigits, int(t.text.size()));
    // Round the time to what the format shows, as the seconds display does.
    const double unit = 86400.0 * std::pow(10.0, subDigits);
    // Rounding comes before the split into date and time so that a carry reaches every field:
    // 23:59:59.6 under h:mm:ss becomes 0:00:00 and the date moves on a day.
    const double rounded = std::round(value * unit) / unit;
    const SerialDate d = SerialToDate(rounded, date1904);
    if (!d.valid)
        return FormatGeneral(value);
    bool twelve = false;
    for (const Token &t : sec.tokens)
        if (t.kind == Tok::AmPm)
            twelve = true;
    // Rounded to milliseconds because the multiplication can land just under a whole second, and
    // the floor taken for elapsed times would then lose that second.
    const double totalSeconds = std::round(rounded * 86400.0 * 1000.0) / 1000.0;
    QString out;
    for (const Token &t : sec.tokens) {
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Date: {
            const QChar c = t.text[0];
            const int n = int(t.text.size());
            if (c == u'y') {
                // One or two y show the last two digits of the year, and longer runs show the year
                // with at least four digits.
                out += n <= 2 ? pad(d.year % 100, 2) : pad(d.year, 4);
            } else if (c == u'm' && t.minutes) {
                out += n == 1 ? QString::number(d.minute) : pad(d.minute, 2);
            } else if (c == u'm') {
                if (n == 1)
                    out += QString::number(d.month);
                else if (n == 2)
                    out += pad(d.month, 2);
                else if (n == 3)
                    out += QString::fromLatin1(kMonths[d.month - 1]).left(3);
                else if (n == 5)
                    out += QString::fromLatin1(kMonths[d.month - 1]).left(1);
                else
                    out += QString::fromLatin1(kMonths[d.month - 1]);
            } else if (c == u'd') {
                if (n == 1)
                    out += QString::number(d.day);
                else if (n == 2)
                    out += pad(d.day, 2);
                else if (n == 3)
                    out += QString::fromLatin1(kDays[d.dayOfWeek - 1]).left(3);
                else
                    out += QString::fromLatin1(kDays[d.dayOfWeek - 1]);
            } else if (c == u'h') {
                int h = d.hour;
                // Hours follow the twelve-hour clock when a marker occurs anywhere in the section,
                // even after the hour. Both midnight and noon give 0 after the modulo and are
                // shown as 12.
                if (twelve) {
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
                out += n == 1 ? QString::number(h) : pad(h, 2);
            } else if (c == u's') {
                out += n == 1 ? QString::number(d.second) : pad(d.second, 2);
            }
            break;
        }
        case Tok::Elapsed: {
            // Taken from the whole serial and not from the clock time: 1.5 days are 129600
            // seconds, so [h] shows 36. The number of letters is only a minimum width.
            const qint64 whole = qint64(std::floor(totalSeconds));
            qint64 v = t.text[0] == u'h' ? whole / 3600 : t.text[0] == u'm' ? whole / 60 : whole;
            out += pad(v, int(t.text.size()));
            break;
        }
        case Tok::AmPm: {
            const bool pm = d.hour >= 12;
            if (t.text.size() == 3) // A/P keeps the letter case written
                out += pm ? t.text.mid(2, 1) : t.text.left(1);
            else
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            break;
        }
        case Tok::SubSecond: {
            const int n = int(t.text.size());
            const qint64 frac = qint64(std::llround((totalSeconds - std::floor(totalSeconds)) * std::pow(10.0, n)));
            out += u'.' + pad(frac, n);
            break;
        }
        case Tok::Digit:
            // There is no number to lay into placeholders in a date section, so each shows what it
            // would show without a digit.
            out += t.text == u"?" ? QStringLiteral(" ") : t.text == u"0" ? QStringLiteral("0") : QString();
            break;
        case Tok::Point:
            out += u'.';
            break;
        case Tok::Comma:
            out += u',';
            break;
        case Tok::Percent:
            out += u'%';
            break;
        case Tok::General:
            out += FormatGeneral(value);
            break;
        default:
            break;
        }
    }
    return out;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Commas are placed by the digits remaining on the right: 1234567 gets one with six left
        // and one with three left, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// `digits` laid into placeholders from the right: 0 shows a zero, ? a space,
// # nothing; digits beyond the placeholders go on the left.
QString fillRight(const QString &digits, const QString &pattern)
{
    QString out;
    qsizetype d = digits.size() - 1;
    for (qsizetype p = pattern.size() - 1; p >= 0; --p) {
        if (d >= 0)
            out.prepend(digits[d--]);
        else if (pattern[p] == u'0')
            out.prepend(u'0');
        else if (pattern[p] == u'?')
            out.prepend(u' ');
    }
    if (d >= 0)
        out.prepend(digits.left(d + 1));
    return out;
}

QString formatNumberSection(const Section &sec, double value, bool showSign)
{
    const QList<Token> &tk = sec.tokens;
    // Locate the parts of the number pattern.
    qsizetype firstDigit = -1, pointAt = -1, expAt = -1;
    for (qsizetype k = 0; k < tk.size(); ++k) {
        if (tk[k].kind == Tok::Digit && firstDigit < 0)
            firstDigit = k;
        if (tk[k].kind == Tok::Point && pointAt < 0 && expAt < 0)
            pointAt = k;
        if (tk[k].kind == Tok::Exponent && expAt < 0)
            expAt = k;
    }
    QString intPattern, fracPattern, expPattern;
    bool thousands = false;
    int scale = 0, percents = 0;
    qsizetype lastIntDigit = -1;
    for (qsizetype k = 0; k < tk.size(); ++k) {
        // A digit belongs to the integer part only before both the point and the exponent; digits
        // after the exponent set its width.
        const bool inInt = (pointAt < 0 || k < pointAt) && (expAt < 0 || k < expAt);
        if (tk[k].kind == Tok::Digit) {
            if (expAt >= 0 && k > expAt)
                expPattern += tk[k].text;
            else if (inInt)
                intPattern += tk[k].text, lastIntDigit = k;
            else
                fracPattern += tk[k].text;
        } else if (tk[k].kind == Tok::Percent) {
            ++percents;
        }
    }
    for (qsizetype k = 0; k < tk.size(); ++k) {
        if (tk[k].kind != Tok::Comma || firstDigit < 0 || k < firstDigit)
            continue;
        // The place of a comma decides its meaning. In #,##0, the first stands among the integer
        // digits and asks for grouping, while the last follows them and divides by a thousand, so
        // 1234567 shows as 1,235.
        if (k < lastIntDigit)
            thousands = true;
        else if (k > lastIntDigit && (pointAt < 0 || k < pointAt) && (expAt < 0 || k < expAt)) {
            // commas right after the integer digits scale by thousands
            bool trailing = true;
            for (qsizetype j = lastIntDigit + 1; j < k; ++j)
                if (tk[j].kind != Tok::Comma)
                    trailing = false;
            if (trailing)
                ++scale;
        }
    }

    double v = std::fabs(value);
    for (int p = 0; p < percents; ++p)
        v *= 100;
    for (int s = 0; s < scale; ++s)
        v /= 1000;

    const int decimals = int(fracPattern.size());
    int exponent = 0;
    if (expAt >= 0 && v != 0) {
        // With # among several integer placeholders the exponent moves in steps of their count:
        // ##0.0E+0 shows 12345 as 12.3E+3. Otherwise the step is one, and 0.00E+00 shows 1.23E+04.
        const int step = std::max<int>(1, int(intPattern.size()) > 1 && intPattern.contains(u'#') ? int(intPattern.size()) : 1);
        exponent = int(std::floor(std::log10(v)));
        // Divided as doubles and floored because integer division would round negative exponents
        // towards zero: with a step of 3, an exponent of -4 must become -6, so that 0.00012 shows
        // as 120.0E-6.
        exponent = int(std::floor(double(exponent) / step)) * step;
        v /= std::pow(10.0, exponent);
        // rounding may carry the mantissa to the next power
        QString ip, fp;
        roundedDigits(v, decimals, ip, fp);
        // 9.999 under 0.00E+00 rounds to 10.00, one digit too many, so the exponent rises to 1 and
        // the value is rounded again below to give 1.00E+01.
        if (ip.size() > std::max<qsizetype>(1, step)) {
            exponent += step;
            v /= std::pow(10.0, step);
        }
    }
    QString intDigits, fracDigits;
    roundedDigits(v, decimals, intDigits, fracDigits);
    // Judged after rounding, so that -0.001 under 0.00 shows 0.00 without a minus sign.
    const bool isZero = intDigits.isEmpty() && fracDigits.count(u'0') == fracDigits.size();

    // Integer part: placeholders from the right; extra digits go left.
    QString intText = fillRight(intDigits, intPattern);
    {
        if (thousands) {
            // Grouping has to skip the blanks that ? placeholders leave on the left; they are cut
            // off here and put back unchanged.
            const QString trimmed = intText.trimmed();
            const qsizetype lead = intText.indexOf(trimmed.isEmpty() ? QString() : trimmed.left(1));
            if (!trimmed.isEmpty())
                intText = intText.left(lead) + groupThousands(trimmed);
        }
    }
    // Fraction: trailing zeros vanish under # and become blanks under ?.
    QString fracText = fracDigits;
    // Stops at the first digit that is not zero or at a 0 placeholder. For 1.5 under 0.0# the
    // digits 50 lose their last zero and the result is 1.5.
    for (qsizetype p = fracPattern.size() - 1; p >= 0; --p) {
        if (fracText[p] != u'0' || fracPattern[p] == u'0')
            break;
        if (fracPattern[p] == u'#')
            fracText.truncate(p);
        else
            fracText[p] = u' ';
    }

    QString number = intText;
    // The point is shown even if no digit is left after it: 1 under #.## gives "1." with the
    // point.
    if (pointAt >= 0)
        number += u'.' + fracText;
    QString expText;
    if (expAt >= 0) {
        // E+ shows the sign of either direction, E- only a minus.
        const QString sign = exponent < 0 ? QStringLiteral("-") : tk[expAt].text == u"+" ? QStringLiteral("+") : QString();
        expText = QStringLiteral("E") + sign
            + QString::number(std::abs(exponent)).rightJustified(std::max<qsizetype>(1, expPattern.size()), u'0');
    }

    QString out;
    bool numberPlaced = false;
    for (qsizetype k = 0; k < tk.size(); ++k) {
        const Token &t = tk[k];
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Digit:
        case Tok::Point:
        case Tok::Comma:
            if (expAt >= 0 && k > expAt)
                break;
            if (!numberPlaced && (t.kind != Tok::Comma || k >= firstDigit)) {
                out += number;
                numberPlaced = true;
            }
            break;
        case Tok::Percent:
            out += u'%';
            break;
        case Tok::Exponent:
            if (!numberPlaced) {
                out += number;
                numberPlaced = true;
            }
            out += expText;
            break;
        case Tok::General:
            out += FormatGeneral(v);
            numberPlaced = true;
            break;
        case Tok::Text:
            break;
        default:
            break;
        }
    }
    // The minus goes before everything, prefix included: -5 under $0 shows -$5.
    if (showSign && value < 0 && !isZero)
        out.prepend(u'-');
    return out;
}

// The nearest fraction to `x` (not negative) whose denominator is at most
// `maxDen`, from its continued fraction.
void nearestFraction(double x, qint64 maxDen, qint64 &num, qint64 &den)
{
    // p1/q1 is the latest convergent and p0/q0 the one before it; the starting values 1/0 and 0/1
    // let the first term use the same recurrence as the others.
    qint64 p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = x;
    for (int step = 0; step < 64; ++step) {
        const double a = std::floor(rest);
        if (a > 1e15)
            break;
        const qint64 ai = qint64(a);
        const qint64 q2 = q0 + ai * q1;
        if (q2 > maxDen) {
            // the best between the last convergent and the largest
            // semiconvergent that fits
            const qint64 m = q1 == 0 ? 0 : (maxDen - q0) / q1;
            // The next convergent would exceed the limit, so a smaller multiple of the last term
            // is tried. For 0.3 with denominators up to 9 the last convergent is 1/3 and the next
            // would be 3/10; 2/7 fits and lies closer than 1/3.
            const qint64 ps = p0 + m * p1, qs = q0 + m * q1;
            if (q1 == 0 || (qs > 0 && std::fabs(x - double(ps) / double(qs)) < std::fabs(x - double(p1) / double(q1)))) {
                p1 = ps;
                q1 = qs;
            }
            break;
        }
        const qint64 p2 = p0 + ai * p1;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const double frac = rest - a;
        // Besides ending exact fractions, the first test keeps the next term at about 1e10 or
        // less, so its product with a seven-digit denominator stays inside 64 bits.
        if (frac < 1e-10 || std::fabs(x - double(p1) / double(q1)) < 1e-12 * std::max(1.0, x))
            break;
        rest = 1.0 / frac;
    }
    num = p1;
    den = q1 == 0 ? 1 : q1;
}

QString formatFraction(const Fraction &f, double value, bool showSign)
{
    const double v = std::fabs(value);
    // The upper limit also keeps the conversions to 64-bit integers below within range.
    if (!f.showable || v >= 1e15)
        return FormatGeneral(value);
    const bool hasWhole = !f.intPattern.isEmpty();
    double whole = hasWhole ? std::floor(v) : 0;
    const double part = v - whole;
    qint64 num = 0, den = 1;
    if (f.fixedDen > 0) {
        den = f.fixedDen;
        // A fixed denominator is not reduced: 0.25 under # ?/8 shows 2/8.
        num = std::llround(part * double(den));
    } else {
        qint64 maxDen = 1;
        for (qsizetype i = 0; i < f.denPattern.size(); ++i)
            maxDen *= 10;
        // One placeholder allows denominators up to 9, two up to 99, and so on.
        nearestFraction(part, maxDen - 1, num, den);
    }
    // 0.99 under # ?/? is nearest to 1/1, which has to be shown as the whole number 1 and not as a
    // fraction.
    if (hasWhole && num >= den) { // rounds up to the next whole
        whole += 1;
        num = 0;
    }
    QString out;
    if (showSign && value < 0 && (whole != 0 || num != 0))
        out += u'-';
    out += f.prefix;
    const QString denText = QString::number(den);
    // the denominator's digits from the left, its placeholders padding on the right
    QString denShown = denText;
    for (qsizetype p = denText.size(); p < f.denPattern.size(); ++p)
        denShown += f.denPattern[p] == u'?' ? QStringLiteral(" ") : f.denPattern[p] == u'0' ? QStringLiteral("0") : QString();
    if (hasWhole) {
        // A zero whole part is written only when there is no fraction either: 0 keeps its 0, while
        // 0.5 under # ?/? shows just 1/2 behind the separator.
        if (whole != 0)
            out += fillRight(QString::number(qint64(whole)), f.intPattern);
        else
            out += num == 0 ? QStringLiteral("0") : fillRight(QString(), f.intPattern);
        out += f.separator;
        // 5 under # ?/? is followed by four blanks, the separator included, and so takes the same
        // width as 5 1/2.
        if (num == 0) {
            // a whole number: the fraction's room stays blank
            out += QString(fillRight(QStringLiteral("0"), f.numPattern).size() + f.slash.size() + denShown.size(), u' ');
            return out + f.suffix;
        }
    }
    out += fillRight(QString::number(num), f.numPattern) + f.slash + denShown + f.suffix;
    return out;
}

} // namespace

QString BuiltInFormatCode(int id)
{
    for (const BuiltIn &b : kBuiltIns)
        if (b.id == id)
            return QString::fromLatin1(b.code);
    return QStringLiteral("General");
}

bool IsDateFormat(const QString &code)
{
    const QList<Section> &secs = parseCode(code);
    // Only the first section decides; later sections with date letters do not make the format a
    // date.
    return !secs.isEmpty() && secs[0].isDate;
}

SerialDate SerialToDate(double serial, bool date1904)
{
    SerialDate d;
    // The comparisons come before the conversion to an integer, so values that are not finite or
    // far too large do not reach it. The caller must look at valid before it uses the fields.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return d;
    qint64 days = qint64(std::floor(serial));
    qint64 ms = qint64(std::llround((serial - double(days)) * 86400000.0));
    // A time within half a millisecond of midnight rounds to a full day, so it is carried into the
    // date and the hour stays below 24.
    if (ms >= 86400000) {
        ++days;
        ms -= 86400000;
    }
    d.hour = int(ms / 3600000);
    d.minute = int(ms / 60000 % 60);
    d.second = int(ms / 1000 % 60);
    d.millisecond = int(ms % 1000);
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days == 60) {
        // The 1900 system counts a 29 February 1900 that never was.
        d.year = 1900, d.month = 2, d.day = 29, d.dayOfWeek = 3, d.valid = true;
        return d;
    } else if (days < 60) {
        if (days == 0) { // serial 0 shows as 0 January 1900
            d.year = 1900, d.month = 1, d.day = 0, d.dayOfWeek = 6, d.valid = true;
            return d;
        }
        // Two bases surround the phantom day: serial 59 counts from 31 December 1899 and gives 28
        // February 1900, while serial 61 counts from 30 December and gives 1 March.
        date = QDate(1899, 12, 31).addDays(days);
    } else {
        date = QDate(1899, 12, 30).addDays(days);
    }
    // The 1904 base lies four years later, so a serial below the upper limit can still pass the
    // year 9999 there.
    if (!date.isValid() || date.year() > 9999)
        return d;
    d.year = date.year();
    d.month = date.month();
    d.day = date.day();
    d.dayOfWeek = date.dayOfWeek();
    d.valid = true;
    return d;
}

QDateTime SerialToDateTime(double serial, bool date1904)
{
    const SerialDate d = SerialToDate(serial, date1904);
    // Day 0 of January 1900 and 29 February 1900 are valid as a SerialDate but not as a QDate. In
    // the 1900 system a bare time such as 0.5 therefore gives an empty QDateTime here, although it
    // can be formatted.
    const QDate date(d.year, d.month, d.day);
    if (!d.valid || !date.isValid())
        return {};
    return QDateTime(date, QTime(d.hour, d.minute, d.second, d.millisecond));
}

double DateTimeToSerial(const QDateTime &dateTime, bool date1904)
{
    const QDate date = dateTime.date();
    double days;
    if (date1904) {
        days = double(QDate(1904, 1, 1).daysTo(date));
    } else {
        days = double(QDate(1899, 12, 30).daysTo(date));
        // This mirrors SerialToDate: 1 March 1900 is 61 days from the base and stays 61, while 28
        // February is 60 and becomes 59. Serial 60 is not produced for any real date.
        if (days < 61) // before the phantom day the count starts a day later
            days -= 1;
    }
    // Date and time are taken as the QDateTime states them, with no conversion between time zones.
    const QTime t = dateTime.time();
    return days + double(t.msecsSinceStartOfDay()) / 86400000.0;
}

QString FormatGeneral(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0");
    const double a = std::fabs(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // Very large and very small values switch to five decimals and an exponent. Only the part
    // before the E is trimmed, so 1e12 becomes 1E+12 and the zeros of an exponent stay.
    if (a >= 1e11 || a < 1e-9) {
        QString s = QString::number(a, 'E', 5);
        const qsizetype e = s.indexOf(u'E');
        s = trimFraction(s.left(e)) + s.mid(e);
        return sign + s;
    }
    const int intDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    // Ten digits in all are shown, which with the point makes eleven characters: 3.14159265358979
    // has one integer digit and gets nine decimals, giving 3.141592654. An integer of eleven
    // digits is shown whole.
    const int decimals = std::max(0, 10 - intDigits);
    QString ip, fp;
    roundedDigits(a, decimals, ip, fp);
    if (ip.isEmpty())
        ip = QStringLiteral("0");
    QString s = decimals > 0 ? trimFraction(ip + u'.' + fp) : ip;
    if (s == u"0")
        return s;
    return sign + s;
}

QString FormatNumber(double value, const QString &code, bool date1904)
{
    if (code.isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0)
        return FormatGeneral(value);
    const QList<Section> &secs = parseCode(code);
    const auto [index, showSign] = chooseSection(secs, value);
    const Section &sec = secs[index];
    // There is no calendar date before serial 0, so a negative value is shown as a plain number.
    if (sec.isDate)
        return value < 0 ? FormatGeneral(value) : formatDateSection(sec, value, date1904);
    bool hasNumber = false;
    for (const Token &t : sec.tokens)
        if (t.kind == Tok::Digit || t.kind == Tok::General)
            hasNumber = true;
    if (!hasNumber) {
        // A section of literals only ("-" for zero) shows them; one with no
        // tokens at all shows nothing; a text-only section shows General.
        if (sec.hasText)
            return FormatGeneral(value);
        // Zero under built-in format 41 arrives here: its third section holds no placeholder, and
        // the dash is shown with the blanks around it.
        QString out;
        for (const Token &t : sec.tokens)
            if (t.kind == Tok::Literal)
                out += t.text;
            else if (t.kind == Tok::Percent)
                out += u'%';
        if (showSign && value < 0 && !out.isEmpty())
            out.prepend(u'-');
        return out;
    }
    if (sec.fraction)
        return formatFraction(*sec.fraction, value, showSign);
    return formatNumberSection(sec, value, showSign);
}

QString FormatText(const QString &text, const QString &code)
{
    const QList<Section> &secs = parseCode(code);
    const Section *sec = nullptr;
    // A fourth section is the text section even without @, so ;;; hides texts altogether. With
    // fewer sections only a last one holding @ applies, and 0.00 leaves the text unchanged.
    if (secs.size() >= 4)
        sec = &secs[3];
    else if (!secs.isEmpty() && secs.last().hasText)
        sec = &secs.last();
    if (!sec)
        return text;
    QString out;
    for (const Token &t : sec->tokens) {
        if (t.kind == Tok::Literal)
            out += t.text;
        else if (t.kind == Tok::Text)
            out += text;
    }
    return out;
}

} // namespace zarn::sheets
