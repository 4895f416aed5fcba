/*
 * Trims, pads, splits and joins text. Two ideas of a blank are in use: the justifying helpers,
 * LTrim and RTrim strip the space character alone, while SplitAtLength and ConcatWithSeperator
 * strip whatever sorts at or below the space, tabs and line ends included. SplitAtLength eats its
 * argument from the front, so a caller repeats it until the text is empty.
 */
#include "zarn/base/StrUtil.h"

namespace zarn {

namespace {

const QChar kBlank = QLatin1Char(' ');

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == kBlank)
        ++b;
    while (e > b && s[e - 1] == kBlank)
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString LTrim(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] == kBlank)
        ++b;
    // Its callers build short key and column texts; the result never grew
    // past a short string's 255 characters.
    return s.mid(b, 255);
}

QString RTrim(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == kBlank)
        --e;
    return s.left(e);
}

QString RightJustify(const QString &s, int len)
{
    // A key already stored at its width (as nearly every one read back is)
    // is its own padded form: no copy.
    if (len > 0 && s.size() == len && s.back() != kBlank)
        return s;
    // Blanks on both sides go before the padding, so " 42 " at width 5 becomes "   42". A text
    // that is too long keeps its leftmost characters: "12345" at 3 gives "123".
    const QString t = trimBlanks(s);
    if (len <= 0)
        return {};
    if (t.size() >= len)
        return t.left(len);
    return QString(len - t.size(), kBlank) + t;
}

QString LeftJustify(const QString &s, int len)
{
    const QString t = trimBlanks(s);
    if (len <= 0)
        return {};
    if (t.size() >= len)
        return t.left(len);
    return t + QString(len - t.size(), kBlank);
}

QString sFill(int count, QChar ch)
{
    return count > 0 ? QString(count, ch) : QString();
}

int PosR(const QString &s, QChar ch)
{
    const qsizetype i = s.lastIndexOf(ch);
    // The position counts from one: the last "." in "a.b.c" gives 4. Not found is -1, not 0.
    return i < 0 ? -1 : int(i) + 1;
}

QString AddQuotes(const QString &s)
{
    QString r = s;
    // Doubles the quote as an SQL string literal needs it, "it's" to "it''s"; the enclosing quotes
    // are left to the caller.
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

QString TrimControls(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

QString SplitAtLength(QString &s, int len, bool stopAtCR)
{
    // A width below one would hand back nothing forever to a caller that
    // wraps until the text is used up.
    if (len < 1)
        len = 1;
    const QChar cr = QLatin1Char('\r');

    if (s.size() < len) {
        QString part;
        const qsizetype c = stopAtCR ? s.indexOf(cr) : -1;
        if (c >= 0) {
            part = s.left(c);
            s = s.mid(c + 1);
        } else {
            part = s;
            s.clear();
        }
        s = TrimControls(s);
        return TrimControls(part);
    }

    QString part;
    bool first = true;
    bool endedByCR = false;
    do {
        const qsizetype b = s.indexOf(kBlank);
        const qsizetype c = stopAtCR ? s.indexOf(cr) : -1;
        QString word;
        QString rest;
        if (c >= 0 && (b < 0 || c < b)) {
            word = s.left(c);
            rest = s.mid(c + 1);
            // The CR comes before the next blank, so it ends this word and the loop stops after
            // it.
            endedByCR = true;
        } else if (b >= 0) {
            word = s.left(b);
            rest = s.mid(b + 1);
        } else {
            word = s;
        }
        word = TrimControls(word);
        s = TrimControls(rest);
        if (first) {
            part = word;
            first = false;
        } else if (part.size() + 1 + word.size() < len) {
            // The sum must stay strictly below len: at 5, "ab cd" gives "ab" first, because 2 + 1
            // + 2 is not less than 5.
            part += kBlank + word;
        } else {
            // The word that did not fit goes back in front of the rest, for the next call.
            s = s.isEmpty() ? word : word + kBlank + s;
            break;
        }
    } while (!s.isEmpty() && part.size() < len && !endedByCR);

    if (part.size() > len) {
        // Only a first word can be longer than len. It is cut hard: "abcdefg" at 3 returns "abc"
        // and leaves "defg".
        const QString restOfWord = part.mid(len);
        part.truncate(len);
        s = s.isEmpty() ? restOfWord : restOfWord + kBlank + s;
    }
    s = TrimControls(s);
    return TrimControls(part);
}

QString ConcatWithSeperator(const QString &a, const QString &b, const QString &sep)
{
    const QString ta = TrimControls(a);
    const QString tb = TrimControls(b);
    if (ta.isEmpty())
        return tb;
    if (tb.isEmpty())
        return ta;
    return ta + sep + tb;
}

QString ConcatWithSeperator(const QStringList &parts, const QString &sep)
{
    QString result;
    // Folding from an empty result skips empty parts, so "A", "" and "C" with "-" give "A-C".
    for (const QString &p : parts)
        result = ConcatWithSeperator(result, p, sep);
    return result;
}

QString CustomerReportName(const QString &company, const QString &title, const QString &first, bool business)
{
    if (business)
        return company.trimmed();
    return ConcatWithSeperator(QStringList{title.trimmed(), first.trimmed(), company.trimmed()}, QStringLiteral(" "));
}

QString StripThousandSeparators(const QString &s, const QLocale &locale)
{
    QString r = s;
    const QString sep = locale.groupSeparator();
    if (!sep.isEmpty())
        r.remove(sep);
    return r;
}

} // namespace zarn
