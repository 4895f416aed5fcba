#pragma once
// "View Kit Details": the component lines of one kit line of a document,
// whose prices may be changed (not on a posted or internal document). On a
// tax-inclusive document a taxed line shows and takes gross prices: the net
// Price is kept to cents and Rounding holds the difference, so the gross
// price shown is the one typed. Each change is written at once. Each line
// shows its item-type picture and, where stock is held at several
// locations, its location.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidget;

namespace zarn::orders {

// The gross unit price: Price x (1 + rate / 100) at four decimals, less Rounding.
db::Money KitGrossPrice(db::Money price, db::Money rounding, double rate);
// The net price to cents and the rounding that make the gross price `typed`.
void KitPriceFromGross(db::Money typed, double rate, db::Money &price, db::Money &rounding);

class TfrmViewKitDetails : public QDialog {
public:
    // Raises EZarnException 6006 (26) when the document is missing.
    TfrmViewKitDetails(const db::ConnectionPtr &con, const QString &docNumber, const QString &docType, double recordNo,
                       QWidget *parent = nullptr);
    // The price typed into a row, as the Price column takes it: 6097 not a
    // number, 6013 below 0, 6414 below the item's minimum sell on an invoice
    // that keeps margins. Writes the line.
    void SetPrice(int row, const QString &typed);
    bool Changed() const { return changed_; }
    bool Editable() const { return editable_; }
    // The grid's columns, in order; KitLocation only with several locations.
    enum KitColumn { KitItem, KitPicture, KitLocation, KitDesc, KitQty, KitPrice, KitExtend };
    // The grid column of a kind, -1 when the grid lacks it.
    int column(KitColumn kind) const { return int(columns_.indexOf(kind)); }
    QTableWidget *grid() const { return grid_; }

private:
    struct Line {
        double recordNo = 0;
        QString item, taxable;
        double qty = 0;
        db::Money price, rounding, rrp, minSell;
        double rate = 0;
        bool taxed = false, priceOnRequest = false;
        int itemType = -1;
        QString location;
    };
    void load();
    void fill();
    db::ConnectionPtr con_;
    QString number_, type_;
    double recordNo_;
    QList<KitColumn> columns_;
    bool multiLoc_ = false;
    bool taxIncl_ = false, editable_ = true, keepMargin_ = false, loading_ = false, changed_ = false;
    QList<Line> lines_;
    QStringList descs_;
    QTableWidget *grid_ = nullptr;
};

// Installed behind ExecuteViewKitDetails: True when a price changed.
bool ExecuteViewKitDetailsDialog(const QString &docNumber, const QString &docType, double recordNo);

} // namespace zarn::orders
