#include "zarn/orders/NewInvHeaderPage.h"

namespace zarn::orders {

TNewInvHeaderPage::TNewInvHeaderPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

} // namespace zarn::orders
