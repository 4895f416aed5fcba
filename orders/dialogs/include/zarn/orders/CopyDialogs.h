#pragma once
// Dialogs a document copy opens. Until each is built it answers as Cancel
// would, showing nothing; tests and later code install other answers
// through CopyDialogAnswers().

#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zarn::orders {

// "Confirm Quote Options": ticks the member-quote lines of the group that go
// over (QGConfirm). Cancel leaves the ticks as they are.
void ExecuteQuoteGroupOptions(const QString &GroupNumber);

// "Expired Sale / Special": the line's price and costs after its special
// ended. Cancel keeps the values given.
struct TExpiredSale {
    QString CustomerID;
    QDate SaleDate;
    QString Item;
    db::Money TrueCost, BuffCost, Price;
    bool UseCostPlus = false;
    double CostPlusPer = 0;
    int CostPlusType = 0;
};
void ExecuteExpiredSale(TExpiredSale &Sale);

struct TCopyDialogAnswers {
    std::function<void(const QString &groupNumber)> quoteGroupOptions;
    std::function<void(TExpiredSale &sale)> expiredSale;
};
TCopyDialogAnswers &CopyDialogAnswers();

} // namespace zarn::orders
