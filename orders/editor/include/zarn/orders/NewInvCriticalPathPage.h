#pragma once
// The Critical Path page of the document editor.

#include "zarn/orders/NewInvFrame.h"

namespace zarn::orders {

class TNewInvCriticalPathPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvCriticalPathPage(INewInvFrame &frame, QWidget *parent = nullptr);
};

} // namespace zarn::orders
