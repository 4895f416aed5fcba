/*
 * Turns stored item codes into types, display names and SQL text, with GetItemType as the gate
 * that maps a code outside 0 to 8 to itNone.
 */
#include "zarn/common/ItemTypes.h"

#include <QStringList>

namespace zarn {

namespace {

// The names the New Item dialog shows, by code.
const char *const kNames[] = {"Product",   "Roll Stock", "Sample",       "Labour",   "Non Inventory",
                              "Stock Item", "Kit",       "Expense Item", "Short End"};
// Must equal the number of entries in kNames, whose positions are the codes; it bounds both the
// code check and the name search.
constexpr int kItemTypeCount = 9;

} // namespace

const TItemTypes ITAll = TItemTypes::range(itProduct, itShortEnd);
const TItemTypes ITInv{itProduct, itRollStock, itStockItem, itShortEnd};

TItemType GetItemType(int code)
{
    // The range is checked before the cast because TItemType is one unsigned byte: 256 would
    // otherwise wrap to 0 and pass for itProduct.
    return code >= 0 && code < kItemTypeCount ? TItemType(code) : itNone;
}

bool IsInvProduct(int code) { return code == itProduct; }
bool IsStock(int code) { return code == itRollStock; }
bool IsSample(int code) { return code == itSample; }
bool IsLabour(int code) { return code == itLabour; }
bool IsNonInvProduct(int code) { return code == itNonInventory; }
bool IsStockItem(int code) { return code == itStockItem; }
bool IsKit(int code) { return code == itKit; }
bool IsExpenseItem(int code) { return code == itExpenseItem; }
bool IsShortEnd(int code) { return code == itShortEnd; }

bool IsInventory(int code)
{
    return ITInv.containsCode(code);
}

bool IsNonInventory(int code)
{
    // An unknown code such as 9 is not in ITInv either, so it must be ruled out first; 2, 3, 4, 6
    // and 7 give true.
    return GetItemType(code) != itNone && !IsInventory(code);
}

QString ITToString(int type)
{
    return QString::number(type);
}

QString ITsToString(const TItemTypes &types)
{
    QStringList codes;
    types.forEach([&](int code) { codes.append(QString::number(code)); });
    return codes.join(QLatin1Char(','));
}

int ItemTypesInSet(const TItemTypes &types)
{
    return types.count();
}

QString GetItemTypeName(int codeOrType)
{
    const TItemType t = GetItemType(codeOrType);
    // itNone is 255, far past the end of kNames, so it must be caught before indexing.
    return t == itNone ? QString() : QString::fromLatin1(kNames[t]);
}

TItemType GetItemTypeFromName(const QString &name)
{
    const QString n = name.trimmed();
    for (int i = 0; i < kItemTypeCount; ++i)
        if (n.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
            return TItemType(i);
    return itNone;
}

} // namespace zarn
