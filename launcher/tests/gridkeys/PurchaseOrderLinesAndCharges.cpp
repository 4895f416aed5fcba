// Inventory's purchase-order editor (Purchase Orders > Enter/Edit), on the
// demo's unposted stock order 5002: its one line (20 MTR of cushion vinyl at
// 31.00, tax code S) and, on the Extras page, a new charge.

#include "../GridKeys.h"

namespace zarn::test::purchaseorderlines {
namespace {

// Both pages belong to the same order window, so the steps that open it and find order 5002 are
// shared and the caller adds only what differs.
QStringList reach(std::initializer_list<QString> page)
{
    QStringList lines{QStringLiteral("do mnuInvEnterEditPurchaseOrder"), QStringLiteral("do rbFind1"),
                      QStringLiteral("focus edFind"), QStringLiteral("type 5002"), QStringLiteral("do bbnFind")};
    // The initializer list becomes a temporary QStringList that is appended whole, in order, after
    // the find steps; the page can be shown only once the order is open.
    lines << page;
    return lines;
}
// These steps land on the line the order already has, while kCharge begins a new record. Rows
// built on kLines therefore check a change, and those built on kCharge an insertion.
const QStringList kLines = reach({QStringLiteral("do tsItems"), QStringLiteral("focus dbgItems")});
// A new charge, the cursor on its description.
const QStringList kCharge = reach({QStringLiteral("do tsExtras"), QStringLiteral("do actAdd")});
// OK saves what is pending and closes the window.
const QStringList kOK{QStringLiteral("do actOK")};
// Past the new charge's tax code (it is saved, another begun), that one dropped.
const QStringList kChargeSaved{QStringLiteral("key Return"), QStringLiteral("key Escape"), QStringLiteral("do actOK")};
// The number is stored right-justified in 10 places, so the six blanks before 5002 are part of the
// value compared. The text begins at FROM, which lets a row put its own column list in front or
// use it inside a subquery. No line number is given because the order has a single line; a second
// one left behind would add a row to the result.
const QString kLine = QStringLiteral("FROM IPDet WHERE NUMBER = '      5002'");
// The demo order has no charges of its own, so what this finds is what the row stored, and a count
// of 0 proves that nothing was.
const QString kCharges = QStringLiteral("FROM IPDetExtra WHERE Number = '      5002'");

// Typing 12 at a cost of 31.00 must also bring the extension to 12 x 31 = 372. The calculator
// turns 20 into 20 x 3 = 60. Enter on the cost saves the line and begins another, so an Escape
// follows before OK and the count stays 1. In the last row Enter has already moved to the cost,
// which shows 31.00, yet Escape still takes back the 99 typed in the quantity: the line is stored
// only when the cursor leaves it, not cell by cell.
const GridKeysRow kLineRows[] = {
    {"TypingAQuantityStoresItAndEnterMovesToTheCost", "kvoip", kLines, QStringLiteral("1 Quantity"),
     {QStringLiteral("type 12"), QStringLiteral("key Return")}, QStringLiteral("31.00"), kOK,
     QStringLiteral("SELECT QTY, EXTEND ") + kLine, QStringLiteral("12 | 372")},
    {"EnterAfterTheCostStoresTheLineAndBeginsANewOneThatEscDrops", "kvoip", kLines, QStringLiteral("1 Cost"),
     {QStringLiteral("type 32"), QStringLiteral("key Return"), QStringLiteral("key Escape")}, QString(), kOK,
     QStringLiteral("SELECT COST, (SELECT COUNT(*) ") + kLine + QStringLiteral(") ") + kLine, QStringLiteral("32 | 1")},
    {"F5PutsTheCalculatorsResultInTheQuantity", "kvoip", kLines, QStringLiteral("1 Quantity"),
     {QStringLiteral("key F5"), QStringLiteral("do btnTimes"), QStringLiteral("do btn3"), QStringLiteral("do btnEquals"),
      QStringLiteral("do btnPut")},
     QStringLiteral("60.00"), kOK, QStringLiteral("SELECT QTY ") + kLine, QStringLiteral("60")},
    {"PickOnTheTaxCodeStoresTheChosenCodeAndMovesRight", "kvoip", kLines, QStringLiteral("1 Tax Code"),
     {QStringLiteral("do bbnPick"), QStringLiteral("pick Z")}, QStringLiteral("U"), kOK,
     QStringLiteral("SELECT Taxable ") + kLine, QStringLiteral("Z")},
    // The supplier's freight item is costed at nothing: a cost is typed
    // before the line can be saved.
    {"ADoubleClickOnTheItemOpensThePickOfTheSuppliersItemsAndGoesToTheQuantity", "kvoip", kLines,
     QStringLiteral("1 Item #"), {QStringLiteral("dblclick"), QStringLiteral("pick EXP-FREIGHT")}, QStringLiteral("20.00"),
     {QStringLiteral("cell 1 Cost"), QStringLiteral("type 9"), QStringLiteral("key Return"), QStringLiteral("key Escape"),
      QStringLiteral("do actOK")},
     QStringLiteral("SELECT ITEM, COST ") + kLine, QStringLiteral("EXP-FREIGHT | 9")},
    {"EscLeavesTheStoredLineAsItWas", "kvoip", kLines, QStringLiteral("1 Quantity"),
     {QStringLiteral("type 99"), QStringLiteral("key Return"), QStringLiteral("key Escape")}, QStringLiteral("31.00"), kOK,
     QStringLiteral("SELECT QTY, COST ") + kLine, QStringLiteral("20 | 31")},
};

// Enter walks from description to account, cost and tax code, and one more Enter saves the charge
// and begins the next. So the F5 row, whose cursor is on the cost with 12 x 2 = 24, needs two
// Enters and then an Escape for the new charge. The account is typed as digits, 01016000, and
// stored as 01-01-6000. Rows that start on a later cell go back to fill in the description before
// OK. In the last row the first Escape follows typing in a cell, and a second is sent before the
// empty count is checked.
const GridKeysRow kChargeRows[] = {
    {"TypingEachCellAndEnterWalkTheChargeAndStoreIt", "kvoip", kCharge, QStringLiteral("1 Description"),
     {QStringLiteral("type Freight"), QStringLiteral("key Return"), QStringLiteral("type 01016000"),
      QStringLiteral("key Return"), QStringLiteral("type 25"), QStringLiteral("key Return")},
     QStringLiteral("S"), kChargeSaved, QStringLiteral("SELECT Descript, Acct, Cost, Taxable ") + kCharges,
     QStringLiteral("Freight | 01-01-6000 | 25 | S")},
    {"F5PutsTheCalculatorsResultInTheCost", "kvoip", kCharge, QStringLiteral("1 Description"),
     {QStringLiteral("type Freight"), QStringLiteral("key Return"), QStringLiteral("type 01016000"),
      QStringLiteral("key Return"), QStringLiteral("type 12"), QStringLiteral("key F5"), QStringLiteral("do btnTimes"),
      QStringLiteral("do btn2"), QStringLiteral("do btnEquals"), QStringLiteral("do btnPut")},
     QStringLiteral("24.00"), {QStringLiteral("key Return"), QStringLiteral("key Return"), QStringLiteral("key Escape"), QStringLiteral("do actOK")},
     QStringLiteral("SELECT Cost ") + kCharges, QStringLiteral("24")},
    {"PickOnTheAccountStoresANonInventoryAccountAndGoesToTheCost", "kvoip", kCharge, QStringLiteral("1 Account #"),
     {QStringLiteral("do bbnPick"), QStringLiteral("pick 01-01-6000")}, QString(),
     {QStringLiteral("type 8"), QStringLiteral("key Return"), QStringLiteral("cell 1 Description"), QStringLiteral("type Freight"),
      QStringLiteral("key Return"), QStringLiteral("do actOK")},
     QStringLiteral("SELECT Acct, Cost ") + kCharges, QStringLiteral("01-01-6000 | 8")},
    {"ADoubleClickOnTheTaxCodeOpensItsPickAndTheChoiceLands", "kvoip", kCharge, QStringLiteral("1 Tax Code"),
     {QStringLiteral("dblclick"), QStringLiteral("pick Z")}, QString(),
     {QStringLiteral("cell 1 Description"), QStringLiteral("type Freight"), QStringLiteral("key Return"),
      QStringLiteral("type 01016000"), QStringLiteral("key Return"), QStringLiteral("type 5"), QStringLiteral("key Return"),
      QStringLiteral("do actOK")},
     QStringLiteral("SELECT Taxable, Cost ") + kCharges, QStringLiteral("Z | 5")},
    {"EscDropsTheNewChargeAndNothingIsStored", "kvoip", kCharge, QStringLiteral("1 Description"),
     {QStringLiteral("type Freight"), QStringLiteral("key Escape"), QStringLiteral("key Escape")}, QString(), kOK,
     QStringLiteral("SELECT COUNT(*) ") + kCharges, QStringLiteral("0")},
};

// The purchase order's lines and its extra charges.
INSTANTIATE_TEST_SUITE_P(PurchaseOrderLines, GridKeys, ::testing::ValuesIn(kLineRows), gridKeysRowName);
// Both tables have a row named for the same F5 or Esc behaviour, so the two prefixes are needed to
// tell the results apart.
INSTANTIATE_TEST_SUITE_P(PurchaseOrderCharges, GridKeys, ::testing::ValuesIn(kChargeRows), gridKeysRowName);

} // namespace
} // namespace zarn::test::purchaseorderlines
