#pragma once
// "Pick Stock Item to Assign" and "View Available Stock": the rolls of one
// product (one row per roll, or per roll and location with multi-location
// stock) with a find box and order choices, and the product's availability:
// stock, purchase orders still to arrive, and reserving document lines.

#include "zarn/db/Query.h"
#include "zarn/orders/OutputSettings.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zarn::picklists {
class TPickRadioGroup;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::orders {

// Clears StockItem; false at once for an empty product. Shows the pick mode
// and, on OK, answers true with the chosen roll (empty when the list is
// empty) and its location (0 without multi-location stock).
bool PickStockItemToAssign(const QString &Item, QString &StockItem, int &ItemLoc);
// Connects the order engine's stock assignment to the pick above.
void InstallNewInvStockPick();
// Shows the view mode when the product is not empty.
void ShowAvailableStock(const QString &Item);

class TfrmAvailStock : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    // EZarnException 6006 (139) for a missing product, 6332 (139, 142) for
    // one that is not an inventory product.
    static std::unique_ptr<TfrmAvailStock> CreateForPick(db::ConnectionPtr con, const QString &item);
    static std::unique_ptr<TfrmAvailStock> CreateForView(db::ConnectionPtr con, const QString &item);
    ~TfrmAvailStock() override;

    void RefreshList();
    QString GetSelectedItem() const;
    int GetSelectedItemLoc() const;
    // The roll whose number is the key; "<roll>@<location ID>" picks one
    // location of a roll held in several.
    bool selectKey(const QString &key) override;

    db::Query *qryList_;
    db::Query *qryStock_;
    db::Query *qryOnOrder_;
    db::Query *qryReserved_;
    QTabWidget *pcMain;
    ui::DBGrid *dbgList;
    QLineEdit *edFind;
    QPushButton *bbnFind;
    picklists::TPickRadioGroup *rgFindBy;
    picklists::TPickRadioGroup *rgOrderBy;
    QCheckBox *ckbDesc;
    QCheckBox *ckbZero;
    QLabel *lblItem, *lblStock, *lblOnOrder, *lblReserved, *lblAvailable;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnHelp;
    double StockTotal = 0, OnOrderTotal = 0, ReservedTotal = 0;

private:
    TfrmAvailStock(db::ConnectionPtr con, const QString &item, bool pick);
    void OpenAvailability();
    void UpdateOK();

    db::ConnectionPtr con_;
    TOutputSettings settings_;
    QString item_;
    bool pick_;
    double factor_ = 1;
    QString uofmSales_, uofmOrders_;
};

} // namespace zarn::orders
