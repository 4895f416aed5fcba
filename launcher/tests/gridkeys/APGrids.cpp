// Accounts Payable's grids: the memo window (AP and AR), the manual cheque
// and the invoice batch's invoices and lines, on the demo shop.

#include "../GridKeys.h"

namespace zarn::test::apgrids {

QString q(const char *text)
{
    return QString::fromLatin1(text);
}

// ---- the memo window: vendor 2001's items (TRV001, TRV002 ...) ----------------------------

const QStringList kMemos{q("do mnuChkCRDREnter"), q("focus dbgItems")};
// Vendor 2002's paid invoice of last year (SC-19022) dated at the dataset's
// first period, so it lists first whatever day the demo was made for: on a
// January day the demo's last December is younger than its other items.
const QString kHistoryFirst =
    q("UPDATE AP SET \"DATE\" = (SELECT MIN([START]) FROM PERIODS) WHERE REFERENCE = 'DAP103'");

const GridKeysRow kMemoRows[] = {
    {"EnterWalksTheItemsToTheNextCell", "kvoap", kMemos, q("1 Date"), {q("key Return")},
     q("Underlay, booked to the wrong supplier"), {}, {}, {}},
    {"F5InTheMemosAmountPutsTheCalculatorsResultWhichIsStored", "kvoap", kMemos, q("1 Invoice #"),
     {q("do bbnAdd"), q("focus dbeAmount"), q("type 100"), q("key F5"), q("do btnMinus"), q("do btn4"), q("do btn0"),
      q("do btnEquals"), q("do btnPut"), q("focus dbeAmount")},
     q("60"), {q("focus dbeDesc"), q("type Short delivery"), q("focus dbeAcct"), q("type 01015000"), q("do bbnOK")},
     q("SELECT AMT, DRCR, \"DESC\", ACCT FROM APMemo WHERE REFERENCE = 'TRV001'"),
     q("60 | C | Short delivery | 01-01-5000")},
    {"PickInTheIDBoxChoosesTheVendorWhoseItemsAreListed", "kvoap", kMemos, q("1 Invoice #"),
     {q("focus edID"), q("do bbnPick"), q("pick   2002"), q("focus dbgItems")}, q("SC-19022"), {}, {}, {},
     kHistoryFirst},
    {"EscInTheMemoDialogStoresNoMemo", "kvoap", kMemos, q("1 Invoice #"),
     {q("do bbnAdd"), q("focus dbeAmount"), q("type 40"), q("esc")}, {}, {}, q("SELECT COUNT(*) FROM APMemo"), q("0")},
};
INSTANTIATE_TEST_SUITE_P(APMemoWindow, GridKeys, ::testing::ValuesIn(kMemoRows), gridKeysRowName);

// The receivables program's memo window: customer 1001's items (DAR101 ...).
const QStringList kARMemos{q("do mnuPayCRDRMemos"), q("focus dbgItems")};
// DAR101's invoice dated at the dataset's first period, so it lists before
// the customer's payments whatever day the demo was made for: on the first
// of a month the demo dates both on that day.
const QString kInvoiceFirst =
    q("UPDATE AR SET \"DATE\" = (SELECT MIN([START]) FROM PERIODS) WHERE REFERENCE = 'DAR101' AND \"TYPE\" = 'IN'");

const GridKeysRow kARMemoRows[] = {
    {"EnterWalksTheItemsToTheNextCell", "kvoar", kARMemos, q("1 Date"), {q("key Return")},
     q("Carpet supplied and laid, lounge"), {}, {}, {}, kInvoiceFirst},
    // DAR101 has the demo's credit memo of 15.00.
    {"F5InTheMemosAmountPutsTheCalculatorsResultWhichIsStored", "kvoar", kARMemos, q("1 Invoice #"),
     {q("do bbnEdit"), q("focus dbeAmount"), q("key F5"), q("do btnTimes"), q("do btn4"), q("do btnEquals"),
      q("do btnPut"), q("focus dbeAmount")},
     q("60"), {q("do bbnOK")}, q("SELECT AMT, DRCR, \"TYPE\" FROM ARMemo WHERE REFERENCE = 'DAR101'"), q("60 | C | IN"),
     kInvoiceFirst},
    {"PickInTheIDBoxChoosesTheCustomerWhoseItemsAreListed", "kvoar", kARMemos, q("1 Invoice #"),
     {q("focus edID"), q("do bbnPick"), q("pick   1002"), q("focus dbgItems")}, q("AR0901"), {}, {}, {}},
    {"EscInTheMemoDialogLeavesTheStoredMemo", "kvoar", kARMemos, q("1 Invoice #"),
     {q("do bbnEdit"), q("focus dbeAmount"), q("key F5"), q("do btnTimes"), q("do btn4"), q("do btnEquals"),
      q("do btnPut"), q("esc")},
     {}, {}, q("SELECT AMT FROM ARMemo WHERE REFERENCE = 'DAR101'"), q("15"), kInvoiceFirst},
};
INSTANTIATE_TEST_SUITE_P(ARMemoWindow, GridKeys, ::testing::ValuesIn(kARMemoRows), gridKeysRowName);

// ---- the manual cheque: the first open invoice is DCQ003 (897.00) -------------------------

const QStringList kManual{q("do mnuChkManual"), q("focus dbgInvoices")};
const char *const kManualEntry = "SELECT \"Check\", MPDToday, (SELECT COUNT(*) FROM CHECKS WHERE \"MANUAL\" = TRUE) "
                                 "FROM AP WHERE REFERENCE = 'DCQ003' AND \"Type\" = 'IN'";

const GridKeysRow kManualRows[] = {
    {"F5OnPaidTodayMakesTheCalculatorsResultTheEntry", "kvoap", kManual, q("1 Paid Today"),
     {q("key F5"), q("do btn2"), q("do btn0"), q("do btn0"), q("do btnPut")}, q("200.00"),
     {q("do bbnOK")}, q(kManualEntry), q(" | 200 | 1")},
    {"TheEntryIsTypedAndItsDatePicked", "kvoap", kManual, q("1 Paid Today"),
     {q("focus dbeCheck"), q("type 501"), q("focus dbeCKDate"), q("do bbnPick"), q("date 2026-12-20"), q("focus dbeCKDate")},
     q("20/12/2026"), {q("focus dbeMPDToday"), q("type 15"), q("do bbnOK")}, q(kManualEntry), q("501 | 15 | 1")},
    {"EscInTheCalculatorLeavesTheInvoiceAsItWas", "kvoap", kManual, q("1 Paid Today"),
     {q("key F5"), q("do btn9"), q("esc")}, q(""), {q("do bbnOK")}, q(kManualEntry), q(" |  | 0")},
};
INSTANTIATE_TEST_SUITE_P(APManualCheque, GridKeys, ::testing::ValuesIn(kManualRows), gridKeysRowName);

// ---- the invoice batch: batch 5, invoice DAP001 (230.00) on two lines ---------------------

const QStringList kLines{q("do mnuInvEnterBatch"), q("pick 5"), q("focus dbgDetail")};
const QStringList kInvoices{q("do mnuInvEnterBatch"), q("pick 5"), q("focus dbgBatch")};
const QStringList kOK{q("do btnOK")};
// A line being edited is stored by Enter on its last column, which then opens
// a next invoice (the invoice is whole); Delete takes that back; OK.
const QStringList kStoreAndOK{q("cell 1 Amount"), q("key Return"), q("do btnDelete"), q("do btnOK")};
QString line(int n, const char *fields)
{
    return QStringLiteral("SELECT %1 FROM APBtchDT WHERE REFERENCE = 'DAP001' AND ListOrder = %2").arg(QLatin1String(fields)).arg(n);
}

const GridKeysRow kBatchRows[] = {
    {"TypingADescriptionStoresItAndEnterMovesToTheAmount", "kvoap", kLines, q("1 Description"),
     {q("type Carpet, wool"), q("key Return")}, q("200.00"), kStoreAndOK, line(1, "\"DESC\""), q("Carpet, wool")},
    {"F5PutsTheCalculatorsResultInTheAmount", "kvoap", kLines, q("1 Amount"),
     {q("key F5"), q("do btnMinus"), q("do btn5"), q("do btn0"), q("do btnEquals"), q("do btnPut")},
     q("150.00"),
     // Stored by Enter, which opens a line for the 50.00 left; Esc takes
     // that back, and the second line is given the 50.00.
     {q("key Return"), q("key Escape"), q("cell 2 Amount"), q("key F5"), q("do btnPlus"), q("do btn5"), q("do btn0"),
      q("do btnEquals"), q("do btnPut"), q("focus dbgDetail"), q("key Return"), q("do btnDelete"), q("do btnOK")},
     q("SELECT L1.AMOUNT, L2.AMOUNT FROM APBtchDT L1, APBtchDT L2 WHERE L1.REFERENCE = 'DAP001' AND L1.ListOrder = 1 "
       "AND L2.REFERENCE = 'DAP001' AND L2.ListOrder = 2"),
     q("150 | 80")},
    {"PickOnTheAccountStoresTheChosenAccount", "kvoap", kLines, q("1 Account #"),
     {q("do btnPick"), q("pick 01-01-5100")}, q("01-01-5100"), kStoreAndOK, line(1, "ACCT"),
     q("01-01-5100")},
    {"ADoubleClickOnTheAccountOpensItsPickAndTheChoiceLands", "kvoap", kLines, q("1 Account #"),
     {q("dblclick"), q("pick 01-01-5100")}, q("01-01-5100"), kStoreAndOK, line(1, "ACCT"),
     q("01-01-5100")},
    {"EscLeavesTheStoredLineAsItWas", "kvoap", kLines, q("1 Description"),
     {q("type Wrong"), q("key Return"), q("key Escape"), q("cell 1 Description")}, q("Carpet, broadloom roll"), kOK,
     line(1, "\"DESC\", AMOUNT"), q("Carpet, broadloom roll | 200")},
    {"EnterOnAWholeInvoicesLastLineGoesToANewInvoice", "kvoap", kLines, q("2 Amount"), {q("key Return")}, q(""),
     {q("key Escape"), q("do btnOK")}, q("SELECT COUNT(*) FROM APBatch WHERE BATCH = '       5'"), q("2")},
    {"EnterOnTheDiscountStoresTheInvoiceAndGoesToItsLinesAccount", "kvoap", kInvoices, q("1 Discount"),
     {q("key Return")}, q("01-01-5000"), kOK, {}, {}},
};
INSTANTIATE_TEST_SUITE_P(APInvoiceBatch, GridKeys, ::testing::ValuesIn(kBatchRows), gridKeysRowName);

} // namespace zarn::test::apgrids
