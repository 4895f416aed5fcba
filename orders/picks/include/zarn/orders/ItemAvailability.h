#pragma once
// Availability of one item, as both item pickers show it on their
// Availability page: the document lines that reserve it, the purchase-order
// lines still to arrive, the stock rows (per lot and, with multi-location
// stock, per location), their totals in sales units and the five figure
// labels. Only items of types 0, 1, 5 and 8 have one.

#include "zarn/db/Query.h"
#include "zarn/orders/OutputSettings.h"

#include <QWidget>

class QGroupBox;
class QLabel;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::orders {

// The item row the figures are computed for.
struct TAvailItem {
    QString Item; // as stored
    int Type = 0;
    double OnHand = 0;
    double Factor = 1;
    QString UofMSales;
    QString UofMOrders;

    // Reads the row from ITEM; false when there is none.
    bool Read(db::Connection &con, const QString &item);
};

// The five figures as their labels read.
struct TAvailLabels {
    QString Reserved, Physical, OnOrder, Forecast, Available;
};

class TItemAvailability {
public:
    TItemAvailability(db::ConnectionPtr con, TOutputSettings settings);

    // Whether an item type has an Availability page: 0, 1, 5 and 8.
    static bool HasAvailability(int type);

    // The stock rows of an item: its lots (a product's), or its own row,
    // per location with multi-location stock, nothing on hand left out.
    struct TStatement {
        QStringList sql;
        db::Params params;
    };
    static TStatement StockStatement(const TAvailItem &item, bool multiLoc);

    // Builds, opens and totals the on-order, stock and reserved lists, in
    // that order.
    void Open(const TAvailItem &item);
    void Close();
    bool IsOpen() const { return qryStock_.isActive(); }

    // Totals in sales units.
    double StockTotal() const { return FStockTotal; }
    double ReservedTotal() const { return FReservedTotal; }
    double ReservedStockTotal() const { return FReservedStockTotal; }
    double OnOrderTotal() const { return FOnOrderTotal; }
    double Physical() const;
    double Forecast() const;
    double Available() const;
    TAvailLabels Labels() const;

    const TAvailItem &Item() const { return item_; }
    const TOutputSettings &Settings() const { return settings_; }

    db::Query qryReserved_;
    db::Query qryOnOrder_;
    db::Query qryStock_;

private:
    void OpenOnOrder();
    void OpenStock();
    void LoadReserved();
    QString Label(const char *caption, double figure) const;

    TOutputSettings settings_;
    TAvailItem item_;
    double FStockTotal = 0;
    double FReservedTotal = 0;
    double FReservedStockTotal = 0;
    double FOnOrderTotal = 0;
};

// The Availability page of the pickers: Reserved, On Order and Stock grids
// over one TItemAvailability and its five figure labels.
class TAvailabilityPage : public QWidget {
    Q_OBJECT
public:
    TAvailabilityPage(db::ConnectionPtr con, const TOutputSettings &settings, QWidget *parent = nullptr);
    ~TAvailabilityPage() override;

    void ShowItem(const TAvailItem &item);
    void Clear();
    TItemAvailability &Availability() { return avail_; }

    QGroupBox *gbReserved;
    QGroupBox *gbOnOrder;
    QGroupBox *gbStock;
    ui::DBGrid *dbgReserved;
    ui::DBGrid *dbgOnOrder;
    ui::DBGrid *dbgStock;
    QLabel *lblReserved;
    QLabel *lblPhysical;
    QLabel *lblOnOrder;
    QLabel *lblForecast;
    QLabel *lblAvailable;

private:
    TItemAvailability avail_;
};

} // namespace zarn::orders
