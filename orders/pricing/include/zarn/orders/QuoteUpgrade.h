#pragma once
// One upgrade offered in a quote letter: an item of the quote, the item that
// could replace it and what the change costs (negative when it saves).

#include "zarn/db/Money.h"

#include <QString>

namespace zarn::orders {

struct TQuoteUpgradeRec {
    QString ItemReplaced;     // description of the quoted item
    QString ReplacementItem;  // description of the item offered instead
    db::Money PriceDifference;
    QString Notes;
};

} // namespace zarn::orders
