#pragma once
// A cheque's amount in words. The words are numbered texts of the language
// catalogue (5109-5128 the numbers 0 to 19, 5129-5136 the tens, 5137 the
// hundred, 5138 the negative word, 5139-5144 the scales from 10^18 down to
// 1000, 5145 between the whole amount and the cents, 5146 for no cents,
// 5147 closing the text), fetched on every call, so one algorithm serves
// every language. No "and" between hundreds and tens, no word for an empty
// group: 1,000,005 is "One Million Five".

#include <QString>

namespace zarn::ap {

// 0..999.
QString NumberToWords(int n);
// The count of `scale` in `amount` in words and the scale word, then the
// rest of the amount when at least 1 is left.
QString ScaleToWords(const QString &word, double scale, double amount);
// The whole part of `amount` in words; 10^21 and more in the currency format.
QString AmountToWords(double amount);
// What a cheque prints: the amount rounded to the cent first (12.995 is
// thirteen dollars, never 99 + 1 cents), the words, 5145 and the cents as
// digits (or 5146 when none), then 5147.
QString ChequeAmountText(double amount);

} // namespace zarn::ap
