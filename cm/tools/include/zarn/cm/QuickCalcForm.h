#pragma once
// The "Quick Calc" window over the quick calculator's data: prices from a
// price level or a customer, the lines grid, the totals, and costs for the
// users allowed to see them. The grid's keys: Enter walks item, quantity
// and price and then posts the line and starts the next; Insert marks the
// place of the next line; F4 adds a preset's components. Lines on special
// are drawn red.

#include "zarn/cm/QuickCalc.h"
#include "zarn/ui/DataControls.h"

#include <QPixmap>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zarn::cm {

class TfrmQuickCalc;

// The lines grid's cells: the item code right-aligned, a line on special in
// red, and the picture column drawn from the window's own pictures.
class TQuickCalcCells : public ui::DataGridDelegate {
    Q_OBJECT
public:
    TQuickCalcCells(ui::DBGrid *grid, TfrmQuickCalc *form);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The cost column is never typed into.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // How the cell is drawn (colours, alignment).
    QStyleOptionViewItem cellOption(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    TfrmQuickCalc *form_;
};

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
    QPushButton *pickButton() const { return pick_; }
    QLabel *totalShown() const { return total_; }
    QLabel *subTotalShown() const { return subTotal_; }
    QLabel *gstShown() const { return gst_; }
    TQuickCalcCells *cells() const { return cells_; }
    // The user's entity, for the customer pick.
    void setEntity(const QString &entity) { entity_ = entity; }

    // Re-decides what may be used: the choice lock and the commands.
    void updateState();
    // The field of a grid column (upper case), and the column of a field
    // (any case; -1: none).
    QString columnField(int column) const;
    int columnOf(const QString &field) const;
    // The grid's keys as the user presses them; true when taken.
    bool gridKey(int key);
    // Pick List: the customer pick in the customer edit, the item pick in
    // the grid's item column.
    void pickList();
    void print();
    // The picture of an item-type picture number (0 to 7).
    const QPixmap &picture(int index) const { return pictures_.at(size_t(index)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void useChanged();
    void showTotals();
    void deleteLine();
    void bindGrid();
    void focusColumn(const QString &field);
    void nextLine();
    void addPreset();
    bool pickAllowed() const;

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
    TQuickCalcCells *cells_ = nullptr;
    TdmSys &sys_;
    QString entity_;
    std::vector<QPixmap> pictures_;
};

} // namespace zarn::cm
