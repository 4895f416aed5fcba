#pragma once
// The "Quick Calc" window over the quick calculator's data: prices from a
// price level or a customer, the lines grid, the totals, and costs for the
// users allowed to see them.

#include "zarn/cm/QuickCalc.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zarn::ui {
class DBEdit;
class DBGrid;
}

namespace zarn::cm {

class TfrmQuickCalc : public QWidget {
    Q_OBJECT
public:
    TfrmQuickCalc(TdmSys &sys, const QString &userName, bool trueCosts, QWidget *parent = nullptr);
    ~TfrmQuickCalc() override;

    TQuickCalcData &data() const { return *data_; }
    QRadioButton *usePriceLevel() const { return usePriceLevel_; }
    QRadioButton *useCustomer() const { return useCustomer_; }
    QComboBox *priceLevel() const { return priceLevel_; }
    QCheckBox *gstInc() const { return gstInc_; }
    QCheckBox *showCosts() const { return showCosts_; }
    ui::DBEdit *customer() const { return customer_; }
    ui::DBGrid *grid() const { return grid_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *clearButton() const { return clear_; }
    QPushButton *printButton() const { return print_; }
    QLabel *totalShown() const { return total_; }

    // Re-decides what may be used: the choice lock and the commands.
    void updateState();

private:
    void useChanged();
    void showTotals();
    void deleteLine();

    std::unique_ptr<TQuickCalcData> data_;
    QRadioButton *usePriceLevel_, *useCustomer_;
    QGroupBox *useBox_, *levelBox_, *customerBox_;
    QComboBox *priceLevel_;
    QCheckBox *gstInc_, *showCosts_;
    ui::DBEdit *customer_;
    QLabel *company_;
    ui::DBGrid *grid_;
    QLabel *subTotalCaption_, *subTotal_, *gstCaption_, *gst_, *total_, *margin_, *marginP_;
    QPushButton *ok_, *delete_, *clear_, *print_, *pick_, *help_;
};

} // namespace zarn::cm
