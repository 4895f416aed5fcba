#include "zarn/orders/NewInvDetailsPage.h"

namespace zarn::orders {

TNewInvDetailsPage::TNewInvDetailsPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

void TNewInvDetailsPage::FocusLineColumn(const QString &) {}

} // namespace zarn::orders
