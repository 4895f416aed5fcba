/*
 * Spells an amount in words for a cheque, taking the words from numbered message texts.
 * ChequeAmountText rounds the amount and splits off the cents; the whole part goes to
 * AmountToWords, which hands each scale to ScaleToWords. Those two call each other until less than
 * 1000 is left for NumberToWords.
 */
#include "zarn/ap/ChequeWords.h"

#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Money.h"

#include <cmath>

namespace zarn::ap {

namespace {

// Words are found by adding to these numbers, so the texts from kZero must run from 0 to 19, and
// those from kTwenty from 20 to 90 in tens, without gaps.
constexpr int kZero = 5109, kTwenty = 5129, kHundred = 5137, kNegative = 5138, kBetween = 5145, kNoCents = 5146,
              kClosing = 5147;

QString wordText(int number, int kept) { return LoadZarnResString(number).left(kept); }

struct TWordScale {
    int text;
    double value;
};
// Must stay largest first, because AmountToWords takes the first scale that fits.
constexpr TWordScale kScales[] = {{5139, 1e18}, {5140, 1e15}, {5141, 1e12}, {5142, 1e9}, {5143, 1e6}, {5144, 1e3}};

} // namespace

QString NumberToWords(int n)
{
    if (n < 20)
        return wordText(kZero + qMax(0, n), 9);
    if (n >= 100) {
        QString s = NumberToWords(n / 100) + QLatin1Char(' ') + LoadZarnResString(kHundred);
        if (n % 100 > 0)
            s += QLatin1Char(' ') + NumberToWords(n % 100);
        return s;
    }
    // For 42 this picks kTwenty + 4 - 2, the third of the tens, and the next step adds a hyphen
    // and the word for 2.
    QString s = wordText(kTwenty + n / 10 - 2, 7);
    if (n % 10 > 0)
        s += QLatin1Char('-') + wordText(kZero + n % 10, 9);
    return s;
}

// 1234567 gives 1 at scale 1e6; the rest, 234567, goes back to AmountToWords and gives 234 at
// scale 1e3, then 567. A rest below 1 is dropped.
QString ScaleToWords(const QString &scaleWord, double scale, double amount)
{
    const double count = std::trunc(amount / scale);
    QString s = NumberToWords(int(count)) + QLatin1Char(' ') + scaleWord;
    const double rest = amount - scale * count;
    if (rest >= 1)
        s += QLatin1Char(' ') + AmountToWords(rest);
    return s;
}

QString AmountToWords(double amount)
{
    if (amount < 0)
        return LoadZarnResString(kNegative) + QLatin1Char(' ') + AmountToWords(-amount);
    if (amount >= 1e21)
        return ZarnFormat(QStringLiteral("%m"), {amount});
    for (const TWordScale &s : kScales)
        if (amount >= s.value)
            return ScaleToWords(LoadZarnResString(s.text), s.value, amount);
    return NumberToWords(int(std::trunc(amount)));
}

QString ChequeAmountText(double amount)
{
    // To the cent first, exactly where money holds the amount; a negative
    // amount below a dollar still says so.
    double whole = 0;
    int cents = 0;
    bool negative = amount < 0;
    if (std::fabs(amount) < 1e14) {
        const db::Money m = db::Money::fromDouble(amount).rounded(2);
        // The sign is read after rounding, so -0.001 becomes zero and gets no negative word.
        negative = m.raw() < 0;
        const std::int64_t raw = negative ? -m.raw() : m.raw();
        // With a Scale of 10000, 12.34 is raw 123400: the remainder 3400 over 100 gives 34 cents,
        // and the quotient gives 12.
        cents = int((raw % db::Money::Scale) / 100);
        whole = double(raw / db::Money::Scale);
    } else {
        whole = std::trunc(std::fabs(db::roundHalfAway(amount, 2)));
    }
    QString s = negative ? LoadZarnResString(kNegative) + QLatin1Char(' ') : QString();
    s += AmountToWords(whole) + QLatin1Char(' ') + LoadZarnResString(kBetween) + QLatin1Char(' ');
    s += cents > 0 ? QString::number(cents) : LoadZarnResString(kNoCents);
    return s + LoadZarnResString(kClosing);
}

} // namespace zarn::ap
