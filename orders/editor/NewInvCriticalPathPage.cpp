#include "zarn/orders/NewInvCriticalPathPage.h"

namespace zarn::orders {

TNewInvCriticalPathPage::TNewInvCriticalPathPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

} // namespace zarn::orders
