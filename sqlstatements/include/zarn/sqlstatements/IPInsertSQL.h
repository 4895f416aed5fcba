#pragma once
// Statements that add one row of a purchase order: its header (IP), a line
// (IPDet) and an extra charge (IPDetExtra). Every program that raises
// purchase orders writes them through these builders. Each takes the row's
// values and answers the INSERT with every value bound; a column marked
// optional below is left out, name and value, when its value is blank, zero
// or an invalid (zero) date, so that it stays empty.

#include "zarn/db/Money.h"
#include "zarn/sqlstatements/IPStates.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>

namespace zarn::sqlstatements {

using db::Money;

struct TIPInsertValues {
    QString ID, Type, Number;
    QString PONumber, POType, CustID; // only when not blank
    QString RaisedBy;
    QString RMAPONo;                  // only when not blank
    QDate Date;
    QDate RequiredDate, DispatchDate; // only when valid
    Money Cost, FedTax;
    bool Posted = false, Closed = false, POReceipt = false, Printed = false, ShowDoc = false, Canceled = false,
         APDocket = false, GrpCuts = false, ExactDispatchDate = false, RMA = false;
    qint32 DispatchMethod = 0; // only when not 0
    qint32 ShipMode = 0;
    qint32 WarehouseID = 0;    // only with ship mode 1 (to a warehouse)
};
void IPInsertSQL(const TIPInsertValues &v, TSQLStatement &Statement);

struct TIPDetInsertValues {
    QString Type;                        // only when not blank
    QString Number, Item, Desc, UofM, Taxable;
    QString PONumber, POType;            // only when not blank
    QString RMARoll;                     // only when not empty
    double Qty = 0, Factor = 0;
    Money Extend, Cost, FedTax, BuffCost;
    bool Cancelled = false, Dispatched = false;
    qint32 TrackID = 0;                  // only when not 0
    double CutID = 0, PORecordNo = 0;    // only when not 0
};
void IPDetInsertSQL(const TIPDetInsertValues &v, TSQLStatement &Statement);

struct TIPDetExtraInsertValues {
    QString Number, Descript, Taxable, Acct;
    Money Cost;
};
void IPDetExtraInsertSQL(const TIPDetExtraInsertValues &v, TSQLStatement &Statement);

} // namespace zarn::sqlstatements
