// Accounts Receivable's invoice batch (Invoices > Enter/Edit Invoice Batch)
// on the demo's batch 2: invoice DAB001 of 230.00 over two lines (200.00 on
// 01-01-4000 and 30.00 of GST) and a late charge.

#include "../GridKeys.h"

// A namespace of its own: the unity build joins the table's files.
namespace zarn::test::arinvoicelines {

QStringList reach(const char *grid)
{
    return {QStringLiteral("do mnuInvEditBatch"), QStringLiteral("pick 2"), QStringLiteral("focus ") + QLatin1String(grid)};
}
const QStringList kOK{QStringLiteral("do btnOK")};
// Enter through to the tax code stores the line; the balanced invoice goes on
// to a new one, which Esc drops; OK.
const QStringList kStoreLine{QStringLiteral("key Return"), QStringLiteral("key Return"), QStringLiteral("key Return"),
                             QStringLiteral("key Return"), QStringLiteral("key Escape"), QStringLiteral("do btnOK")};
const QStringList kStoreFromTaxCode{QStringLiteral("key Return"), QStringLiteral("key Escape"), QStringLiteral("do btnOK")};
QString line(int n, const char *fields)
{
    return QStringLiteral("SELECT %1 FROM ARBTCHDT WHERE REFERENCE = 'DAB001' AND ListOrder = %2").arg(QLatin1String(fields)).arg(n);
}

const GridKeysRow kRows[] = {
    {"TypingADescriptionStoresItAndEnterMovesToTheAmount", "kvoar", reach("dbgBatch"), QStringLiteral("1 Description"),
     {QStringLiteral("type Sample boards"), QStringLiteral("key Return")}, QStringLiteral("230.00"),
     // Enter on the amount stores the invoice and goes to its lines.
     {QStringLiteral("key Return"), QStringLiteral("do btnOK")},
     QStringLiteral("SELECT [DESC] FROM ARBATCH WHERE REFERENCE = 'DAB001'"), QStringLiteral("Sample boards")},
    {"F5PutsTheCalculatorsResultInALinesAmount", "kvoar", reach("dbgDetail"), QStringLiteral("2 Amount"),
     {QStringLiteral("key F5"), QStringLiteral("do btnMinus"), QStringLiteral("do btn1"), QStringLiteral("do btn0"),
      QStringLiteral("do btnEquals"), QStringLiteral("do btnPut")},
     QStringLiteral("20.00"),
     // The first line takes the 10.00, so the lines add up again.
     {QStringLiteral("cell 1 Amount"), QStringLiteral("type 210"), QStringLiteral("key Return"), QStringLiteral("key Return"),
      QStringLiteral("key Escape"), QStringLiteral("do btnOK")},
     line(2, "AMOUNT"), QStringLiteral("20")},
    {"PickOnTheAccountStoresTheChosenAccount", "kvoar", reach("dbgDetail"), QStringLiteral("1 Account #"),
     {QStringLiteral("do btnPick"), QStringLiteral("pick 01-01-4100")}, QStringLiteral("01-01-4100"), kStoreLine,
     line(1, "ACCT"), QStringLiteral("01-01-4100")},
    {"ADoubleClickOnTheTaxCodeOpensItsPickAndTheChoiceLands", "kvoar", reach("dbgDetail"), QStringLiteral("1 Tax Code"),
     {QStringLiteral("dblclick"), QStringLiteral("pick E")}, QStringLiteral("E"), kStoreFromTaxCode, line(1, "TAXCODE"),
     QStringLiteral("E")},
    {"EscLeavesTheStoredInvoiceAsItWas", "kvoar", reach("dbgBatch"), QStringLiteral("1 Description"),
     {QStringLiteral("type Wrong"), QStringLiteral("key Return"), QStringLiteral("key Escape")}, QStringLiteral("230.00"), kOK,
     QStringLiteral("SELECT [DESC], AMT FROM ARBATCH WHERE REFERENCE = 'DAB001'"),
     QStringLiteral("Sample boards and measure fee | 230")},
};

INSTANTIATE_TEST_SUITE_P(ARInvoiceBatchLines, GridKeys, ::testing::ValuesIn(kRows), gridKeysRowName);

} // namespace zarn::test::arinvoicelines
