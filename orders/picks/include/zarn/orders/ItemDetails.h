#pragma once
// The details panel of the item pickers: one item's number, description,
// vendor, grouping, tax, unit, quantities, lot, roll, bin and price kind, in
// two columns, read with one statement.

#include "zarn/db/Connection.h"
#include "zarn/orders/OutputSettings.h"

#include <QGroupBox>
#include <QMap>

class QLabel;

namespace zarn::orders {

class TItemDetails : public QGroupBox {
    Q_OBJECT
public:
    enum Row { Item, Desc, Vendor, Class, SubClass, Family, Colour, Tax, Unit, OnHand, OnOrder, Reserved,
               DyeBatch, Roll, Bin, PriceType, PriceList };

    TItemDetails(const QList<Row> &rows, QWidget *parent = nullptr);

    // Reads and shows the item; false (and nothing shown) when it is missing.
    bool ShowItem(db::Connection &con, const QString &item, const TOutputSettings &settings);
    void HideRow(Row row);
    void SetRowVisible(Row row, bool visible);
    // Shows no item.
    void Clear();
    QLabel *Value(Row row) const { return values_.value(row); }
    // The item's type, as read; -1 before a read.
    int ItemType() const { return type_; }
    // The item as stored.
    const QString &ItemNo() const { return item_; }

private:
    QMap<Row, QLabel *> values_;
    QMap<Row, QLabel *> captions_;
    int type_ = -1;
    QString item_;
};

} // namespace zarn::orders
