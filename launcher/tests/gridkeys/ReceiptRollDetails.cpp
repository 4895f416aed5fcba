// The receipt's stage two (Inventory > Receipt in Stock): the roll grid of
// the demo's stock order 5001 (30 m of Aspen at 78.50, one roll) and the
// cost columns of the demo's customer order 4901; the roll's location and
// entity columns with the settings that show them. Each row goes on to the
// end of the receipt, and the new roll item shows what was stored.

#include "../GridKeys.h"

namespace zarn::test::receiptrolldetails {
namespace {

const QStringList kStockRolls{QStringLiteral("do mniWizard"), QStringLiteral("do rgType1"), QStringLiteral("focus dbePONO"),
                              QStringLiteral("type 5001"), QStringLiteral("do bbnNext"), QStringLiteral("focus grdRolls")};
// A roll needs its buffer cost, which the demo's line has not; then Next,
// the warnings answered Yes, the review and Done.
const QStringList kBufferedAndReceive{QStringLiteral("cell 1 Buffered Cost"), QStringLiteral("type 80"),
                                      QStringLiteral("key Return"),           QStringLiteral("do bbnNext"),
                                      QStringLiteral("yes"),                  QStringLiteral("do bbnNext"),
                                      QStringLiteral("do bbnDone")};
const QStringList kReceive{QStringLiteral("do bbnNext"), QStringLiteral("yes"), QStringLiteral("do bbnNext"),
                           QStringLiteral("do bbnDone")};
// The customer order 4901's two cut lines, all arrived; after the receipt
// each received line's related items are left with OK.
const QStringList kCustomerLines{QStringLiteral("do mniWizard"), QStringLiteral("do rgType3"),
                                 QStringLiteral("focus dbePONO"), QStringLiteral("type 4901"),
                                 QStringLiteral("do bbnNext"),    QStringLiteral("focus grdLines")};
const QStringList kReceiveCustomer{QStringLiteral("do bbnNext"), QStringLiteral("yes"),     QStringLiteral("do bbnNext"),
                                   QStringLiteral("do bbnOK"),   QStringLiteral("do bbnOK"), QStringLiteral("do bbnDone")};
QString newRoll(const char *fields)
{
    return QStringLiteral("SELECT %1 FROM ITEM WHERE PONUMBER = '      5001' AND TYPE = 1").arg(QLatin1String(fields));
}

const GridKeysRow kRows[] = {
    {"TypingARollNumberDyeBatchAndBinEachEnterMovingToTheNext", "kvoip", kStockRolls, QStringLiteral("1 Roll #"),
     {QStringLiteral("type R-77"), QStringLiteral("key Return"), QStringLiteral("type DB-1"), QStringLiteral("key Return"),
      QStringLiteral("type BIN-3"), QStringLiteral("key Return")},
     QStringLiteral("78.50"), kBufferedAndReceive, newRoll("LOCALREFNO, SUPPLYLOT, BINLOCATION"),
     QStringLiteral("R-77 | DB-1 | BIN-3")},
    {"F5PutsTheCalculatorsResultInTheUnitCost", "kvoip", kStockRolls, QStringLiteral("1 Unit Cost"),
     {QStringLiteral("key F5"), QStringLiteral("do btnTimes"), QStringLiteral("do btn2"), QStringLiteral("do btnEquals"),
      QStringLiteral("do btnPut")},
     QStringLiteral("157.00"), kBufferedAndReceive, newRoll("COST, BUFFCOST"), QStringLiteral("157 | 80")},
    {"EscLeavesTheStoredRollAsItWas", "kvoip", kStockRolls, QStringLiteral("1 Roll #"),
     {QStringLiteral("type WRONG"), QStringLiteral("key Return"), QStringLiteral("key Escape"), QStringLiteral("cell 1 Roll #")},
     QStringLiteral(""), kReceive, newRoll("LOCALREFNO, ONHAND"), QStringLiteral(" | 30")},
    {"F5PutsTheCalculatorsResultInACustomerLinesCost", "kvoip", kCustomerLines, QStringLiteral("1 Unit Cost"),
     {QStringLiteral("key F5"), QStringLiteral("do btnTimes"), QStringLiteral("do btn2"), QStringLiteral("do btnEquals"),
      QStringLiteral("do btnPut")},
     QStringLiteral("96.00"), kReceiveCustomer,
     // The lines' 48.00 doubled, on the roll the receipt made.
     QStringLiteral("SELECT MAX(COST) FROM ITEM WHERE PONUMBER = '      4901' AND TYPE = 1"), QStringLiteral("96")},
    // With stock kept per location the roll grid shows and picks its location.
    {"PickOnTheLocationStoresTheChosenStockLocation", "kvoip", kStockRolls, QStringLiteral("1 Location"),
     {QStringLiteral("do bbnPick"), QStringLiteral("pick 2")}, QStringLiteral("WHSE"), kBufferedAndReceive,
     QStringLiteral("SELECT ITEMLOC, ONHAND FROM ItemDet WHERE ITEM = (SELECT ITEM FROM ITEM WHERE PONUMBER = '      5001' "
                    "AND TYPE = 1)"),
     QStringLiteral("2 | 30"), QStringLiteral("UPDATE Sys SET MULTILOC = TRUE")},
    // With several ledger entities the roll's entity is picked by a double click.
    {"ADoubleClickOnTheEntityOpensItsPickAndTheChoiceLands", "kvoip", kStockRolls, QStringLiteral("1 Entity Description"),
     {QStringLiteral("dblclick"), QStringLiteral("pick 01")}, QStringLiteral("01"), kBufferedAndReceive,
     newRoll("ENTITY"), QStringLiteral("01"), QStringLiteral("UPDATE Sys SET MULTIACCT = TRUE")},
};

INSTANTIATE_TEST_SUITE_P(ReceiptRollDetails, GridKeys, ::testing::ValuesIn(kRows), gridKeysRowName);

} // namespace
} // namespace zarn::test::receiptrolldetails
