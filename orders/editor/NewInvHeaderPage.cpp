#include "zarn/orders/NewInvHeaderPage.h"

namespace zarn::orders {

TNewInvHeaderPage::TNewInvHeaderPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

void TNewInvHeaderPage::RefillCustomerAddresses(bool sameAsBillTo)
{
    shipToIndex_ = sameAsBillTo ? 1 : 0;
}

} // namespace zarn::orders
