#pragma once
// The Header page of the document editor.

#include "zarn/orders/NewInvFrame.h"

namespace zarn::orders {

class TNewInvHeaderPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvHeaderPage(INewInvFrame &frame, QWidget *parent = nullptr);

    // The ship-to choice list (cbShipToDesc): 0 blank, 1 "*** Same As Bill To ***",
    // then the customer's delivery addresses.
    int ShipToChoiceIndex() const { return shipToIndex_; }
    QString ShipToChoiceText() const { return shipToText_; }
    // Refills the bill-to label and the ship-to choices from the header's
    // customer; the choice is set to "*** Same As Bill To ***" when asked.
    void RefillCustomerAddresses(bool sameAsBillTo);

private:
    int shipToIndex_ = 0;
    QString shipToText_;
};

} // namespace zarn::orders
