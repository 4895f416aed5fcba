#pragma once
// Item types of `ITEM`.`TYPE`: the stored 16-bit code equals the ordinal.

#include "zarn/common/TypeSet.h"

#include <QString>

namespace zarn {

enum TItemType : unsigned char {
    itProduct = 0,       // sellable product, stock held in child rolls
    itRollStock = 1,     // a roll (stock lot) of a product
    itSample = 2,
    itLabour = 3,
    itNonInventory = 4,  // sold, not stocked
    itStockItem = 5,     // stock carried on the item itself
    itKit = 6,
    itExpenseItem = 7,   // bought, not sold
    itShortEnd = 8,      // remnant of a roll
    itNone = 255,        // any other stored value
};

using TItemTypes = TypeSet<TItemType, 256>;

// All nine types, and the types held in stock (0, 1, 5, 8).
extern const TItemTypes ITAll;
extern const TItemTypes ITInv;

// The type of a stored code; itNone for any code outside 0 to 8.
TItemType GetItemType(int code);

bool IsInvProduct(int code);     // 0
bool IsStock(int code);          // 1 roll stock
bool IsSample(int code);         // 2
bool IsLabour(int code);         // 3
bool IsNonInvProduct(int code);  // 4
bool IsStockItem(int code);      // 5
bool IsKit(int code);            // 6
bool IsExpenseItem(int code);    // 7
bool IsShortEnd(int code);       // 8
bool IsInventory(int code);      // held in stock: 0, 1, 5, 8
bool IsNonInventory(int code);   // a valid type not held in stock

// The stored code as SQL text: "6".
QString ITToString(int type);
// The codes of a set, ascending, for an SQL IN list: "0,5".
QString ITsToString(const TItemTypes &types);
// Number of types in the set.
int ItemTypesInSet(const TItemTypes &types);

// Display name of a type or stored code ("Roll Stock"); empty for no type.
QString GetItemTypeName(int codeOrType);
// The type of a display name, ignoring case and surrounding blanks; itNone
// when no name matches.
TItemType GetItemTypeFromName(const QString &name);

} // namespace zarn
