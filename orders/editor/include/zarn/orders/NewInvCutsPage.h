#pragma once
// The P.O.'s / Cuts page of the document editor.

#include "zarn/orders/NewInvFrame.h"

namespace zarn::orders {

class TNewInvCutsPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvCutsPage(INewInvFrame &frame, QWidget *parent = nullptr);

    // The cut-total label (lblTotCutQuantity), written by the data module.
    void SetCutTotalText(const QString &text) { cutTotalText_ = text; }
    QString CutTotalText() const { return cutTotalText_; }
    void FocusCutColumn(const QString &field);

private:
    QString cutTotalText_;
};

} // namespace zarn::orders
