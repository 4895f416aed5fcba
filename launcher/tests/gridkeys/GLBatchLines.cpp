// General Ledger's batch lines (Entry > Enter/Edit Batch), on the demo's
// freight batch 4: three lines, balanced at 115.00.

#include "../GridKeys.h"

namespace zarn::test::glbatchlines {
namespace {

// Every row starts from these steps, and its cell name, such as "1 Description", is looked up in
// the grid focused last, so the focus step has to stay at the end.
const QStringList kReach{QStringLiteral("do mnuEntEdit"), QStringLiteral("pick 4"), QStringLiteral("focus dbgbatch")};
// Enough where no typing is pending, either because Escape has dropped it or because the row typed
// nothing; the rows that leave an edit open go through kLeaveLine instead.
const QStringList kOK{QStringLiteral("do bbnOK")};
// Off the line, which stores it, then OK.
const QStringList kLeaveLine{QStringLiteral("key Down"), QStringLiteral("do bbnOK")};
// `fields` goes into the SELECT as written, so it may be a list; several columns come back joined
// by " | ", as line(1, "[DESC], DEBIT") gives "Freight inwards | 100". DESC needs its brackets
// because it is an SQL keyword.
QString line(int n, const char *fields)
{
    // TRIM lets the batch number match whatever blanks pad it. The first arg() fills %1 and the
    // second %2, so `fields` must not hold a %n marker of its own.
    return QStringLiteral("SELECT %1 FROM BatchDet WHERE TRIM(Batch) = '4' AND ListOrder = %2").arg(QLatin1String(fields)).arg(n);
}

const GridKeysRow kRows[] = {
    {"TypingADescriptionStoresItAndEnterMovesToTheTaxCode", "kvogl", kReach, QStringLiteral("1 Description"),
     {QStringLiteral("type Freight in"), QStringLiteral("key Return")}, QStringLiteral("S"), kLeaveLine, line(1, "[DESC]"),
     QStringLiteral("Freight in")},
    {"EnterOnTheTaxCodeStoresTheLineAndAppendsOneOnItsAccount", "kvogl", kReach, QStringLiteral("1 T"),
     {QStringLiteral("type Z"), QStringLiteral("key Return"), QStringLiteral("type 01016000")},
     QStringLiteral("01-01-6000"),
     {QStringLiteral("key Escape"), QStringLiteral("key Escape"), QStringLiteral("do bbnOK")},
     QStringLiteral("SELECT TAXCODE, (SELECT COUNT(*) FROM BatchDet WHERE TRIM(Batch) = '4') FROM BatchDet "
                    "WHERE TRIM(Batch) = '4' AND ListOrder = 1"),
     QStringLiteral("Z | 3")},
    {"F5PutsTheCalculatorsResultInTheDebit", "kvogl", kReach, QStringLiteral("1 Debit"),
     {QStringLiteral("key F5"), QStringLiteral("do btnTimes"), QStringLiteral("do btn2"), QStringLiteral("do btnEquals"),
      QStringLiteral("do btnPut")},
     QStringLiteral("200.00"),
     // The bank line takes the difference, so the batch balances.
     {QStringLiteral("cell 3 Credit"), QStringLiteral("key F5"), QStringLiteral("do btnPlus"), QStringLiteral("do btn1"),
      QStringLiteral("do btn0"), QStringLiteral("do btn0"), QStringLiteral("do btnEquals"), QStringLiteral("do btnPut"),
      QStringLiteral("key Up"), QStringLiteral("do bbnOK")},
     line(1, "DEBIT"), QStringLiteral("200")},
    {"PickListOnTheAccountStoresTheChosenAccount", "kvogl", kReach, QStringLiteral("1 Account #"),
     {QStringLiteral("do bbnPick"), QStringLiteral("pick 01-02-6000")}, QStringLiteral("01-02-6000"),
     kLeaveLine, line(1, "ACCT"), QStringLiteral("01-02-6000")},
    {"ADoubleClickOnTheTaxCodeOpensItsPickAndTheChoiceLands", "kvogl", kReach, QStringLiteral("2 T"),
     {QStringLiteral("dblclick"), QStringLiteral("pick E")}, QStringLiteral("E"),
     kLeaveLine, line(2, "TAXCODE"), QStringLiteral("E")},
    {"EscLeavesTheStoredLineAsItWas", "kvogl", kReach, QStringLiteral("1 Description"),
     {QStringLiteral("type Wrong"), QStringLiteral("key Return"), QStringLiteral("key Escape")},
     QStringLiteral("S"), kOK, line(1, "[DESC], DEBIT"), QStringLiteral("Freight inwards | 100")},
    // A row may change the demo first: the line's description, set before
    // the program starts, is the one the grid shows.
    {"ALineChangedBeforeTheRunIsShownAsStored", "kvogl", kReach, QStringLiteral("2 Description"), {},
     QStringLiteral("GST on cartage"), kOK, line(2, "[DESC]"), QStringLiteral("GST on cartage"),
     QStringLiteral("UPDATE BatchDet SET [DESC] = 'GST on cartage' WHERE TRIM(Batch) = '4' AND ListOrder = 2")},
};

// The prefix keeps these rows apart from the other tables run through the same GridKeys tests.
// GoogleTest wants each generated name unique within the suite, so no two rows here may share one.
INSTANTIATE_TEST_SUITE_P(GLBatchLines, GridKeys, ::testing::ValuesIn(kRows), gridKeysRowName);

} // namespace
} // namespace zarn::test::glbatchlines
