#include "zarn/orders/NewInvCutsPage.h"

namespace zarn::orders {

TNewInvCutsPage::TNewInvCutsPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

} // namespace zarn::orders
