#pragma once
// The Details page of the document editor.

#include "zarn/orders/NewInvFrame.h"

namespace zarn::orders {

class TNewInvDetailsPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvDetailsPage(INewInvFrame &frame, QWidget *parent = nullptr);

    // Puts the lines grid's current column on a field.
    void FocusLineColumn(const QString &field);
};

} // namespace zarn::orders
