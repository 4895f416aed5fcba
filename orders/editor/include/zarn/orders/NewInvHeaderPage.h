#pragma once
// The Header page of the document editor.

#include "zarn/orders/NewInvFrame.h"

namespace zarn::orders {

class TNewInvHeaderPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvHeaderPage(INewInvFrame &frame, QWidget *parent = nullptr);
};

} // namespace zarn::orders
