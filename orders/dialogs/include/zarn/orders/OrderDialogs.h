#pragma once
// Dialogs of order entry that the document data module opens while lines are
// priced and documents saved. Each is one call; until its dialog is built it
// answers as Cancel would, showing nothing. Tests and later code install
// other answers through OrderDialogAnswers().

#include "zarn/db/Money.h"

#include <QString>
#include <functional>

namespace zarn::orders {

// Manager override for a sales margin below the minimum; `approvedMargin` is
// -1 when none was approved before. True, with the approving manager's name
// in `approvedBy`, when a manager approves.
bool ExecuteMarginOverride(QString &approvedBy, db::Money approvedMargin, db::Money minMargin);

// "Select Job Lost Reason": the chosen reason, empty when cancelled.
void AskLostReason(QString &reason);

// The price picked from a spreadsheet price list for the item; 0 when nothing
// is picked or the file does not exist.
db::Money PickExcelPrice(const QString &fileName, const QString &item, const QString &description);

// "How Many Cuts": the number of cuts of that size to make, -1 when cancelled.
int AskDuplicateCuts(db::Money qty, db::Money maxQty);

// The answers the calls above give; an empty function keeps the Cancel answer.
struct TOrderDialogAnswers {
    std::function<bool(QString &approvedBy, db::Money approvedMargin, db::Money minMargin)> marginOverride;
    std::function<QString()> lostReason;
    std::function<db::Money(const QString &fileName, const QString &item, const QString &description)> excelPrice;
    std::function<int(db::Money qty, db::Money maxQty)> duplicateCuts;
};
TOrderDialogAnswers &OrderDialogAnswers();

} // namespace zarn::orders
