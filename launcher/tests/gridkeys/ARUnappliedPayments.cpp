// Accounts Receivable's "Unapplied Payments" (Payments > Apply Unapplied
// Payments) on the demo's first customer, 1001: its credit invoice AR1020 of
// 40.00 (shown positive, stored negative) first on the payment side.

#include "../GridKeys.h"

// A namespace of its own: the unity build joins the table's files.
namespace zarn::test::arunapplied {

const QStringList kReach{QStringLiteral("do mnuPayApply"), QStringLiteral("focus dbgUnapplied")};
// A mark of 40.00 typed on the credit; the grid again.
const QStringList kMarked{QStringLiteral("type 40"), QStringLiteral("key Return"), QStringLiteral("focus dbgUnapplied"),
                          QStringLiteral("shows 40.00")};
// OK with marks that do not balance asks to reset them: No keeps them.
const QStringList kKeepMarks{QStringLiteral("do bbnOK"), QStringLiteral("no")};
const QString kCreditMark = QStringLiteral("SELECT UNAPPLAMT FROM AR WHERE INVNO = '  AR1020' AND [TYPE] = 'IN'");

const GridKeysRow kRows[] = {
    // The next control is the invoices' grid: what is typed next is the mark
    // of its first invoice, DAR101.
    {"TypingAMarkStoresItAndEnterMovesToTheNextControl", "kvoar", kReach, QStringLiteral("1 Amt To Apply"),
     {QStringLiteral("type 40"), QStringLiteral("key Return"), QStringLiteral("type 30"), QStringLiteral("key Return")},
     QString(), kKeepMarks,
     QStringLiteral("SELECT UNAPPLAMT, (SELECT UNAPPLAMT FROM AR WHERE REFERENCE = 'DAR101' AND [TYPE] = 'IN') "
                    "FROM AR WHERE INVNO = '  AR1020' AND [TYPE] = 'IN'"),
     QStringLiteral("-40 | 30")},
    {"F5PutsTheCalculatorsResultInTheMark", "kvoar", kReach, QStringLiteral("1 Amt To Apply"),
     kMarked + QStringList{QStringLiteral("key F5"), QStringLiteral("do btnDivide"), QStringLiteral("do btn2"),
                           QStringLiteral("do btnEquals"), QStringLiteral("do btnPut")},
     QStringLiteral("20.00"), kKeepMarks, kCreditMark, QStringLiteral("-20")},
    {"EscLeavesTheStoredMarkAsItWas", "kvoar", kReach, QStringLiteral("1 Amt To Apply"),
     kMarked + QStringList{QStringLiteral("type 9"), QStringLiteral("key Escape")}, QStringLiteral("40.00"), kKeepMarks,
     kCreditMark, QStringLiteral("-40")},
};

INSTANTIATE_TEST_SUITE_P(ARUnappliedPayments, GridKeys, ::testing::ValuesIn(kRows), gridKeysRowName);

} // namespace zarn::test::arunapplied
