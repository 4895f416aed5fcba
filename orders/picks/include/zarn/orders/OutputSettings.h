#pragma once
// The system settings the item pickers, the stock dialogs and the document
// tree read, taken from the one Sys row of a connection, and the quantity
// display of the suite.

#include "zarn/db/Connection.h"

#include <QString>

namespace zarn::orders {

struct TOutputSettings {
    QString QtyFormat = QStringLiteral(",0"); // quantity display format, from QTYDEC
    bool MultiLoc = false;                    // stock held per location (ItemDet)
    bool MultiAcct = false;                   // documents kept per entity
    int DefFindType = 0;                      // 0 starting, 1 containing, 2 ending
    int DefFindIn = 0;                        // 0 this category, 1 all categories

    // A missing Sys row gives the defaults.
    static TOutputSettings Read(db::Connection &con);
};

// A quantity in the quantity display format.
QString FormatQty(double value, const QString &format);

} // namespace zarn::orders
