// Accounts Receivable's payment batch (Payments > Enter/Edit Payment
// Batches) on the demo's counter payments, batch 3: DPA001 (cash, 100.00 on
// AR1001), DPA002 (a cheque of 140.00 on AR1002 with 10.00 discount) and
// DPA003 (cash, 50.00 of customer 1003 left unapplied).

#include "../GridKeys.h"

// A namespace of its own: the unity build joins the table's files.
namespace zarn::test::arpaymentlines {

QStringList payments(int batch)
{
    return {QStringLiteral("do mnuPayPayBatch"), QStringLiteral("pick %1").arg(batch), QStringLiteral("focus dbgPayments")};
}
const QStringList kPayments = payments(3);
// The allocations of batch `batch`'s `n`-th payment.
QStringList allocationsOf(int batch, int n)
{
    return payments(batch) + QStringList{QStringLiteral("cell %1 1").arg(n), QStringLiteral("focus dbgDetails")};
}
const QStringList kOK{QStringLiteral("do btnOK")};

const GridKeysRow kRows[] = {
    {"TypingAReceiptNumberStoresItAndEnterMovesToTheAmount", "kvoar", kPayments, QStringLiteral("1 Receipt #"),
     {QStringLiteral("type R-1009"), QStringLiteral("key Return")}, QStringLiteral("100.00"),
     // On to the hold flag, whose Enter stores the payment; OK.
     {QStringLiteral("key Return"), QStringLiteral("key Return"), QStringLiteral("do btnOK")},
     QStringLiteral("SELECT [CHECK] FROM PAYMENTS WHERE REFERENCE = 'DPA001'"), QStringLiteral("R-1009")},
    // Batch 24's cheque: its first allocation, on posted invoice 5; Enter on
    // the discount goes to the next allocation, which stores this one.
    {"F5PutsTheCalculatorsResultInTheDiscount", "kvoar", allocationsOf(24, 1), QStringLiteral("1 Discount"),
     {QStringLiteral("key F5"), QStringLiteral("do btnPlus"), QStringLiteral("do btn2"), QStringLiteral("do btnEquals"),
      QStringLiteral("do btnPut")},
     QStringLiteral("2.00"), {QStringLiteral("key Return"), QStringLiteral("do btnOK")},
     QStringLiteral("SELECT DISCOUNT FROM PAYDET WHERE TRIM(PAYREF) = '11' AND ListOrder = 1"), QStringLiteral("2")},
    // Enter on to the amount and on it stores the allocation; the next
    // payment it starts goes with Esc; OK.
    {"ADoubleClickOnTheDocumentOpensItsPickAndTheChosenInvoiceLands", "kvoar", allocationsOf(3, 3),
     QStringLiteral("1 Invoice #"), {QStringLiteral("dblclick"), QStringLiteral("pick 4")}, QString(),
     {QStringLiteral("key Return"), QStringLiteral("key Return"), QStringLiteral("key Escape"), QStringLiteral("do btnOK")},
     QStringLiteral("SELECT INVNO, OEDT, PDTODAY FROM PAYDET WHERE PAYREF = 'DPA003'"), QStringLiteral("4 | P | 50")},
    {"EscLeavesTheStoredPaymentAsItWas", "kvoar", kPayments, QStringLiteral("1 Receipt #"),
     {QStringLiteral("type WRONG"), QStringLiteral("key Return"), QStringLiteral("key Escape")}, QStringLiteral("100.00"), kOK,
     QStringLiteral("SELECT [CHECK], AMOUNT FROM PAYMENTS WHERE REFERENCE = 'DPA001'"), QStringLiteral("R-1001 | 100")},
};

INSTANTIATE_TEST_SUITE_P(ARPaymentBatchLines, GridKeys, ::testing::ValuesIn(kRows), gridKeysRowName);

} // namespace zarn::test::arpaymentlines
