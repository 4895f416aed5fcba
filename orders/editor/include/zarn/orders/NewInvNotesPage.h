#pragma once
// The Notes page of the document editor.

#include "zarn/orders/NewInvFrame.h"

namespace zarn::orders {

class TNewInvNotesPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvNotesPage(INewInvFrame &frame, QWidget *parent = nullptr);
};

} // namespace zarn::orders
