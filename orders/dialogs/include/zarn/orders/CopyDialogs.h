#pragma once
// Dialogs a document copy opens (the expired special it shares with the
// document editor: OrderDialogs.h). Until each is built it answers as Cancel
// would, showing nothing; tests and later code install other answers
// through CopyDialogAnswers().

#include "zarn/orders/OrderDialogs.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zarn::orders {

// "Confirm Quote Options": ticks the member-quote lines of the group that go
// over (QGConfirm). Cancel leaves the ticks as they are.
void ExecuteQuoteGroupOptions(const QString &GroupNumber);

struct TCopyDialogAnswers {
    std::function<void(const QString &groupNumber)> quoteGroupOptions;
};
TCopyDialogAnswers &CopyDialogAnswers();

} // namespace zarn::orders
