#pragma once
// Helpers shared by the pricing, lines, track and conversion units: the
// program's connection and the small text and money conversions their dialogs
// use (kept here once, in the lowest folder all of them link, so each folder's
// files can be compiled together).

#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QString>

namespace zarn::orders {

// The program's connection (TdmSys::MainCon); an EZarnException when the
// program has none.
db::ConnectionPtr programConnection();

// A Latin-1 literal as text (SQL, names, captions).
inline QString s(const char *text) { return QString::fromLatin1(text); }

// An amount in the program's price display format (plain without a program).
QString priceText(db::Money value);
// An amount to two decimals, C locale ("12.50").
QString twoPlaces(db::Money value);
// A field's value as money.
db::Money fieldMoney(const db::DataSet &ds, const char *field);
// A field's value as money, 0 for a null.
db::Money fieldMoneyOrZero(const db::Field &f);

} // namespace zarn::orders
