#pragma once
// What the letters about expiring quotes and specials find on the demo shop:
// a quote made 20 days ago, and a quote line sold on a special of the
// venetian blind that ends within the week.

#include "zarn/db/Connection.h"

#include <QDate>

namespace zarn::tools {

inline constexpr const char *kDemoFollowUpQuote = "    7181";
inline constexpr const char *kDemoSpecialQuote = "    7182";

void AddDemoWordLetters(db::Connection &con, const QDate &today);

} // namespace zarn::tools
