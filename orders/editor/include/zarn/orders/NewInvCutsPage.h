#pragma once
// The P.O.'s / Cuts page of the document editor: the cuts of the current
// line (pieces cut from rolls, each with its location) and, on invoices and
// orders, the purchase-order details of the line and the options to buy it
// from another vendor, under another description or at another cost.

#include "zarn/orders/NewInvFrame.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zarn::db {
class DataSet;
}

namespace zarn::ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
} // namespace zarn::ui

namespace zarn::orders {

class TNewInvCutsPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvCutsPage(INewInvFrame &frame, QWidget *parent = nullptr);

    // The cut-total label (lblTotCutQuantity), written by the data module.
    void SetCutTotalText(const QString &text);
    QString CutTotalText() const;
    // Puts the cut grid's current column on the field.
    void FocusCutColumn(const QString &field);

    void PageEntered() override;
    // A new cut of quantity 0 is dropped, any other edit posted; cuts that
    // do not add up to the line's quantity raise 6415.
    void PageLeaving() override;
    void PostPending() override;
    bool FormKey(QKeyEvent *event) override;
    bool CanPick() const override;
    void Pick() override;
    bool CanDelete() const override;
    void DeleteCurrent() override;

    // The grid's current column (0 quantity, 1 location, 2 track).
    int CurrentColumn() const;
    void SetCurrentColumn(int column);
    // Whether the cuts may be changed here.
    bool CutsWritable() const;

    ui::DBGrid *dbgItemCuts;
    QLabel *lblTotCutQuantity, *lblLineQty, *lblVendor, *lblCost, *lblUOM, *lblNewVenName;
    QLabel *lblCostCaption; // "Cost :", shown with the cost
    ui::DBEdit *dbePONumber, *dbePODate;
    ui::DBMemo *dbmPODesc;
    QGroupBox *gbPODetails, *gbPONotes, *gbPOOptions;
    QCheckBox *cbVendor, *cbDesc, *cbCost;
    QLineEdit *edPONewVen, *edPONewDesc, *edPONewCost;
    ui::DBLookupCombo *dblcTaxableBuy;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool poDocument() const;
    bool lineOnOrder() const;
    double lineQty() const;
    void showVendorAndCost();
    void enterKey();
    void leaveColumn();
    void doubleClick();
    void cbVendorClick();
    void cbDescClick();
    void cbCostClick();
    void edPONewVenExit();
    void edPONewDescExit();
    void edPONewCostExit();
    // Changes the current line and posts it through the data module.
    void postLineChange(const std::function<void(db::DataSet &)> &change);
    void postPONote();
    QString vendorCompany(const QString &vendor) const;
    QString lineVendor() const;

    bool writable_ = false;
    bool movingColumn_ = false;
};

} // namespace zarn::orders
