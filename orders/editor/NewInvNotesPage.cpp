#include "zarn/orders/NewInvNotesPage.h"

namespace zarn::orders {

TNewInvNotesPage::TNewInvNotesPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

} // namespace zarn::orders
