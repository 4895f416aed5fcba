#include "zarn/orders/NewInvCutsPage.h"

namespace zarn::orders {

TNewInvCutsPage::TNewInvCutsPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent) {}

void TNewInvCutsPage::FocusCutColumn(const QString &) {}

} // namespace zarn::orders
