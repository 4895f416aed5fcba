#pragma once
// Small routines of the report library that the base kit does not have
// (the others are the base kit's own: RightJustify, sFill, RoundToXDP,
// DivideOK, CalcMargin, BubbleSort, CenterFormOnScreen, CheckRights ...).

#include "zarn/db/Money.h"

#include <QString>
#include <QTime>
#include <QVariant>

namespace zarn {
// The base kit's (KvoUtil.h), named here without the rest of that header.
QString Y2K(const QString &s);
QString MixedCase(const QString &s);
QString ItemMixedCase(const QString &s);
void NormalizeCurrDRCR(db::Money &dr, db::Money &cr);
} // namespace zarn

namespace zarn::reports {

// S trimmed and centred in `len` characters (the odd blank goes after it),
// cut to `len`.
QString Center(const QString &s, int len);
// Empty for 0 or when the value cannot be formatted; else `value` in the
// number format `fmt`.
QString BlankOnZero(const QString &fmt, double value);
using zarn::ItemMixedCase;
using zarn::MixedCase;
using zarn::Y2K;
// "1st", "2nd", "3rd", "4th" ... "11th", "21st", "22nd".
QString DayWithSuffix(int day);
// Each of . / : \ becomes a blank, for file names made from report titles.
QString RemoveSysChars(const QString &s);
QString NvlS(const QVariant &v);
using zarn::NormalizeCurrDRCR;
// (sell / cost - 1) x 100; 0 for no cost.
db::Money CalcMarkUp(db::Money sell, db::Money cost);
// The time of day `minutes` after midnight (within one day).
QTime MinutesToTime(int minutes);
// A folder name of `len` random characters under `base` that does not
// exist yet (not created); "Enter a length greater then 5" for 5 or less.
QString MakeRandDir(const QString &base, int len);
// "#RPT_" and ten random letters and digits: a connection's temporary table.
QString NextTempTableName();

} // namespace zarn::reports
