#pragma once
// "Select Stock Locations": when a document with multi-location stock is
// copied into a new one, the copy fills a work table with its stock lines
// (Type, Number, RecordNo, Item, ItemLoc, Desc, Qty) and the user chooses the
// stock location of each. OK is refused while a row has no location; Cancel
// closes, and the copy stops without writing.

#include "zarn/db/DataSet.h"

#include <QDialog>
#include <QMap>

class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::orders {

class TfrmNewInvSetItemLocs : public QDialog {
    Q_OBJECT
public:
    // Rows whose item has stock at the default location start there.
    TfrmNewInvSetItemLocs(db::ConnectionPtr con, db::DataSet &workTable, QWidget *parent = nullptr);

    // Picks the location of the current row (Pick button).
    void PickLocation();
    // Sets the current row's location.
    void SetLocation(int itemLoc);
    // Whether every row has a location.
    bool AllLocated();

    ui::DBGrid *dbgItems;
    QPushButton *bbnOK;
    QPushButton *bbnPick;
    QPushButton *bbnCancel;

protected:
    void done(int result) override;

private:
    db::ConnectionPtr con_;
    db::DataSet &work_;
    QMap<int, QString> shortNames_;
};

// Shows the dialog over the work table; false when the user cancels.
bool SelectStockLocations(db::DataSet &workTable);

} // namespace zarn::orders
