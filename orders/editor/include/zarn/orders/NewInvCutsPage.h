#pragma once
// The P.O.'s / Cuts page of the document editor.

#include "zarn/orders/NewInvFrame.h"

namespace zarn::orders {

class TNewInvCutsPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvCutsPage(INewInvFrame &frame, QWidget *parent = nullptr);
};

} // namespace zarn::orders
