#include "zarn/orders/NewInvDetailsPage.h"

namespace zarn::orders {

TNewInvDetailsPage::TNewInvDetailsPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

} // namespace zarn::orders
