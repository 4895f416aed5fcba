#pragma once
// Statements that add one row of an order document: its header (OE), a line
// (OEDet) and a cut (ItemCuts). Each builder takes the row's values and
// answers the INSERT with every value bound; a column marked optional below
// is left out, name and value, when its value is empty or zero.

#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>

namespace zarn::sqlstatements {

using db::Money;

struct TOEInsertValues {
    QString Number, Type, ID, JobNo, SalesMan, CostCenter;
    // Written only when not blank.
    QString NumberFrom, TypeFrom, TaxAuth, ShipTo1, ShipTo2, ShipTo3, ShipTo4, ShipTo5, ShipTo6, Comments;
    QString Terms;
    QString Entity, ReferdBy, Status, CmplUser; // only when not blank
    qint32 DefPOAddr = 0;
    QDate Date;
    // Written only when not zero.
    Money SubTotal, Cost, FedTax, Margin, Install_TC, Install_BC, Install_P, Comm_TC, Comm_BC, Comm_P, CostFedTax,
        BuffedTax, SalesCost;
    bool Internal = false, Complete = false, Posted = false, Printed = false, Closed = false, StockTrans = false,
         OnAccount = false, TaxIncl = false, UseCostPlus = false;
    double CostPlusPer = 0; // written (even 0) only with UseCostPlus
    qint32 CostPlusType = 0;
};
void OEInsertSQL(const TOEInsertValues &v, TSQLStatement &Statement);

struct TOEDetInsertValues {
    QString Number, Type, Item, Desc, Taxable;
    qint32 ItemLoc = 0;                              // only when not 0
    QString TaxableBuy, ParentVend, POStatus, PONumber; // only when not blank
    double QtyShip = 0, QtyOrder = 0;                // only when not 0
    Money Price, Extend, Cost, SalesCost;            // only when not 0
    double RecordNo = 0;
    Money RRP;
    double DspFactor = 0;
    QString DspUnitOfM;
    bool OnSale = false;
    QDate SaleDate;                                  // only when set
    double Discount = 0;                             // only when not 0
    double Rounding = 0;                             // only when not 0
    double ParentRec = 0;                            // only when not 0
    qint32 ListOrder = 0;                            // the line's place; only when not 0
};
void OEDetInsertSQL(const TOEDetInsertValues &v, TSQLStatement &Statement);

struct TItemCutInsertValues {
    QString Type, Number, Item;
    QString CutLocn, LocnDesc, Vendor; // only when not empty (blanks count)
    double Quantity = 0, CutID = 0, ParentRec = 0;
    qint32 TrackID = 0;                 // only when not 0
};
void AddItemCutsInsertSQL(const TItemCutInsertValues &v, TSQLStatement &Statement);

} // namespace zarn::sqlstatements
