#pragma once
// The selection of an orders-to-invoice conversion: the orders, lines and
// cuts the user picked, as a small tree of typed lists that own their items.
// An order or line marked Whole is taken entire; a line that is not whole
// lists only its picked cuts, and a picked line without cut items stands
// for the whole line.

#include "zarn/db/Money.h"
#include "zarn/picklists/Lists.h"

#include <QString>

namespace zarn::orders {

class TOECutLine : public picklists::TSimpleObj {
public:
    qint32 CutID = 0;     // the ItemCuts key
    db::Money Quantity;   // the cut's quantity
};

class TOEDetailLine : public picklists::TSimpleObjList {
public:
    TOEDetailLine() { SetItemClass<TOECutLine>(); }
    TOECutLine *Add() override { return static_cast<TOECutLine *>(TSimpleObjList::Add()); }
    TOECutLine *Cut(int index) const { return static_cast<TOECutLine *>(GetList(index)); }

    qint32 RecordNo = 0;  // the line's OEDet RecordNo
    bool Whole = false;
};

class TOEOrder : public picklists::TSimpleObjList {
public:
    TOEOrder() { SetItemClass<TOEDetailLine>(); }
    TOEDetailLine *Add() override { return static_cast<TOEDetailLine *>(TSimpleObjList::Add()); }
    TOEDetailLine *Line(int index) const { return static_cast<TOEDetailLine *>(GetList(index)); }

    QString Number;       // the order's OE number
    bool Whole = false;   // every line of the order picked
};

class TOEOrders : public picklists::TSimpleObjList {
public:
    TOEOrders() { SetItemClass<TOEOrder>(); }
    TOEOrder *Add() override { return static_cast<TOEOrder *>(TSimpleObjList::Add()); }
    TOEOrder *Order(int index) const { return static_cast<TOEOrder *>(GetList(index)); }

    // True when a cut item of any picked line of any order has that CutID.
    bool IsCutPicked(qint32 cutId) const;
};

} // namespace zarn::orders
