/*
 * Pins the stored item codes and document letters to their enumerators, and the predicates, names
 * and SQL lists built on them. The tables run each value through the lookup first and then through
 * the functions that depend on it. Unknown codes and letters must end at itNone or dtNone rather
 * than at some real type. The sets passed to the list functions come out in enumerator order,
 * however they were written.
 */
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"

#include <gtest/gtest.h>

using namespace zarn;

TEST(ItemTypes, PredicatesByStoredCode)
{
    // The rows fill these fields by position. A new predicate needs a field, a column in every row
    // and an EXPECT below; a column left off the end of a row would silently read as false.
    struct Case {
        int code;
        TItemType type;
        bool invProduct, stock, sample, labour, nonInvProduct, stockItem, kit, expense, shortEnd, inventory,
            nonInventory;
    };
    // code  type            P  St Sa La NP SI Ki Ex SE Inv NonInv
    const std::vector<Case> cases = {
        {0, itProduct,      1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
        {1, itRollStock,    0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
        {2, itSample,       0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1},
        {3, itLabour,       0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
        {4, itNonInventory, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1},
        {5, itStockItem,    0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
        {6, itKit,          0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},
        {7, itExpenseItem,  0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1},
        {8, itShortEnd,     0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
        {9, itNone,         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {-1, itNone,        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {255, itNone,       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // The codes 9, -1 and 255 answer no to every predicate, so IsNonInventory is not simply the
    // opposite of IsInventory: an unknown code is neither.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetItemType(c.code), c.type);
        EXPECT_EQ(IsInvProduct(c.code), c.invProduct);
        EXPECT_EQ(IsStock(c.code), c.stock);
        EXPECT_EQ(IsSample(c.code), c.sample);
        EXPECT_EQ(IsLabour(c.code), c.labour);
        EXPECT_EQ(IsNonInvProduct(c.code), c.nonInvProduct);
        EXPECT_EQ(IsStockItem(c.code), c.stockItem);
        EXPECT_EQ(IsKit(c.code), c.kit);
        EXPECT_EQ(IsExpenseItem(c.code), c.expense);
        EXPECT_EQ(IsShortEnd(c.code), c.shortEnd);
        EXPECT_EQ(IsInventory(c.code), c.inventory);
        EXPECT_EQ(IsNonInventory(c.code), c.nonInventory);
    }
}

TEST(ItemTypes, SqlTextsAndNames)
{
    EXPECT_EQ(ITToString(itKit), QStringLiteral("6"));
    // Written as 5 then 0, listed as 0 then 5.
    EXPECT_EQ(ITsToString({itStockItem, itProduct}), QStringLiteral("0,5"));
    EXPECT_EQ(ITsToString({itRollStock, itShortEnd}), QStringLiteral("1,8"));
    EXPECT_EQ(ITsToString({}), QString());
    // Nine types, codes 0 to 8; itNone is not among them.
    EXPECT_EQ(ItemTypesInSet(ITAll), 9);
    EXPECT_EQ(ITsToString(ITInv), QStringLiteral("0,1,5,8"));
    EXPECT_EQ(ITsToString(ITAll - TItemTypes{itSample, itExpenseItem}), QStringLiteral("0,1,3,4,5,6,8"));
    for (int code = 0; code <= 8; ++code) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(GetItemTypeName(code).isEmpty());
        // The lower-cased name must lead back to the same code, so the lookup ignores case and no
        // two types can share a name.
        EXPECT_EQ(GetItemTypeFromName(GetItemTypeName(code).toLower()), TItemType(code));
    }
    EXPECT_TRUE(GetItemTypeName(12).isEmpty());
    EXPECT_EQ(GetItemTypeFromName(QStringLiteral("Widget")), itNone);
}

TEST(DocTypes, LettersAndPredicates)
{
    struct Case {
        QString letter;
        TDocType type;
        bool countsShipped;
    };
    // The row " i " shows that blanks and case do not matter, and "IN" that a longer text is not
    // read by its first letter.
    const std::vector<Case> cases = {
        {"I", dtInvoice, true},     {"O", dtOrder, true},       {"B", dtBackOrder, false},
        {"Q", dtQuote, false},      {"C", dtCreditNote, true},  {"G", dtQuoteGroup, false},
        {"M", dtGroupQuote, false}, {" i ", dtInvoice, true},   {"X", dtNone, false},
        {"", dtNone, false},        {"IN", dtNone, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.letter.toStdString());
        EXPECT_EQ(GetDocType(c.letter), c.type);
        EXPECT_EQ(CountsQtyShip(GetDocType(c.letter)), c.countsShipped);
        // dtNone has no letter to compare with; its empty text is checked after the loop.
        if (c.type != dtNone) {
            EXPECT_EQ(sDocType(c.type), c.letter.trimmed().toUpper());
        }
    }
    EXPECT_EQ(GetDocType(QChar('Q')), dtQuote);
    EXPECT_EQ(sDocType(dtNone), QString());
    EXPECT_EQ(sDocType(dtUnused6), QString());
}

TEST(DocTypes, NamesAndSqlList)
{
    EXPECT_EQ(GetDocName(dtInvoice), LoadZarnResString(7));
    EXPECT_EQ(GetDocName(QStringLiteral("C")), LoadZarnResString(17));
    // An unknown letter takes the name of dtNone instead of an empty text.
    EXPECT_EQ(GetDocName(QStringLiteral("Z")), GetDocName(dtNone));
    for (int t = 0; t <= 8; ++t) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(GetDocName(TDocType(t)).isEmpty());
        EXPECT_FALSE(GetDocNames(TDocType(t)).isEmpty());
    }
    EXPECT_EQ(GetDocTypeList({dtInvoice, dtOrder, dtCreditNote}), QStringLiteral("'I','O','C'"));
    // dtNone has no letter and is dropped without leaving a stray comma; Q comes before M although
    // it was written last.
    EXPECT_EQ(GetDocTypeList({dtGroupQuote, dtNone, dtQuote}), QStringLiteral("'Q','M'"));
}
