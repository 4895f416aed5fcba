#pragma once
// The credit-hold password (Sys.MGROVRRIDE): set in the system defaults,
// asked by the credit-hold gate; only its hash is ever stored.

#include <QString>

namespace zarn {

// The value as saved: a hash of the value exactly as given (so a lower-case
// value never matches the upper-cased entry); empty stays empty.
QString EncodeOverridePassword(const QString &value);

} // namespace zarn
