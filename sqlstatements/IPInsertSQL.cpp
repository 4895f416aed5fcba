/*
 * Builds the INSERTs for a purchase order's header, its lines and its extra charges without
 * touching the database. Each of the three public functions fills its own TSQLInsert, then assigns
 * the text and bound values to the caller's Statement. The order of the Add calls sets both the
 * column order and the place names. Two local helpers hold the tests for blank texts and unset
 * dates.
 */
#include "zarn/sqlstatements/IPInsertSQL.h"

#include "BuilderValues.h"

namespace zarn::sqlstatements {

namespace {

using builders::blank;
using builders::money;

void addIfText(TSQLInsert &ins, const char *column, const QString &value)
{
    // Only the test trims: a value of " A1" is bound with its leading blank, while "  " adds no
    // column.
    if (!blank(value))
        ins.Add(QLatin1String(column), value);
}

void addIfDate(TSQLInsert &ins, const char *column, const QDate &value)
{
    if (value.isValid())
        ins.Add(QLatin1String(column), value);
}

} // namespace

void IPInsertSQL(const TIPInsertValues &v, TSQLStatement &Statement)
{
    TSQLInsert ins(QStringLiteral("IP"));
    ins.Add(QStringLiteral("[ID]"), v.ID);
    // Tested for empty, not blank, so a Type of one space is written. When it is left out the
    // later places move up: Number is bound as :p1 instead of :p2.
    if (!v.Type.isEmpty())
        ins.Add(QStringLiteral("[Type]"), v.Type);
    ins.Add(QStringLiteral("[Number]"), v.Number);
    addIfText(ins, "[PONumber]", v.PONumber);
    addIfText(ins, "[POType]", v.POType);
    addIfText(ins, "[CustID]", v.CustID);
    ins.Add(QStringLiteral("[Date]"), v.Date);
    addIfDate(ins, "[RequiredDate]", v.RequiredDate);
    ins.Add(QStringLiteral("[Cost]"), money(v.Cost));
    ins.Add(QStringLiteral("[FedTax]"), money(v.FedTax));
    // False is written as well as true, so the row holds a definite value for each. IPOrderState
    // ranks five of these: Posted and POReceipt set with Closed, APDocket and Canceled off reads
    // as ipsBackOrder.
    const std::pair<const char *, bool> flags[] = {
        {"[Posted]", v.Posted},   {"[Closed]", v.Closed},     {"[POReceipt]", v.POReceipt}, {"[Printed]", v.Printed},
        {"[ShowDoc]", v.ShowDoc}, {"[Canceled]", v.Canceled}, {"[APDocket]", v.APDocket},   {"[GrpCuts]", v.GrpCuts},
    };
    for (const auto &[name, value] : flags)
        ins.Add(QLatin1String(name), value);
    ins.Add(QStringLiteral("[RaisedBy]"), v.RaisedBy);
    addIfDate(ins, "[DispatchDate]", v.DispatchDate);
    ins.Add(QStringLiteral("[ExactDispatchDate]"), v.ExactDispatchDate);
    if (v.DispatchMethod != 0)
        ins.Add(QStringLiteral("[DispatchMethod]"), v.DispatchMethod);
    // Written even when 0, and it decides about the next column: ShipMode 0 with WarehouseID 5
    // binds the 0 and drops the 5.
    ins.Add(QStringLiteral("[ShipMode]"), v.ShipMode);
    // The warehouse means something only when the goods go to one.
    if (v.ShipMode == 1)
        ins.Add(QStringLiteral("[WarehouseID]"), v.WarehouseID);
    ins.Add(QStringLiteral("[RMA]"), v.RMA);
    addIfText(ins, "[RMAPONo]", v.RMAPONo);
    Statement = ins.Statement();
}

void IPDetInsertSQL(const TIPDetInsertValues &v, TSQLStatement &Statement)
{
    TSQLInsert ins(QStringLiteral("IPDet"));
    addIfText(ins, "[Type]", v.Type);
    ins.Add(QStringLiteral("[Number]"), v.Number);
    ins.Add(QStringLiteral("[Item]"), v.Item);
    ins.Add(QStringLiteral("[Desc]"), v.Desc);
    ins.Add(QStringLiteral("[Qty]"), v.Qty);
    ins.Add(QStringLiteral("[Extend]"), money(v.Extend));
    ins.Add(QStringLiteral("[Cost]"), money(v.Cost));
    ins.Add(QStringLiteral("[FedTax]"), money(v.FedTax));
    ins.Add(QStringLiteral("[Cancelled]"), v.Cancelled);
    ins.Add(QStringLiteral("[Dispatched]"), v.Dispatched);
    ins.Add(QStringLiteral("[UofM]"), v.UofM);
    ins.Add(QStringLiteral("[Factor]"), v.Factor);
    ins.Add(QStringLiteral("[BuffCost]"), money(v.BuffCost));
    // Bound in capitals, so "y" goes in as "Y"; IPDetExtraInsertSQL binds its Taxable as given.
    ins.Add(QStringLiteral("[Taxable]"), v.Taxable.toUpper());
    if (v.TrackID != 0)
        ins.Add(QStringLiteral("[TrackID]"), v.TrackID);
    if (v.CutID != 0)
        ins.Add(QStringLiteral("[CutID]"), v.CutID);
    addIfText(ins, "[PONumber]", v.PONumber);
    addIfText(ins, "[POType]", v.POType);
    if (v.PORecordNo != 0)
        ins.Add(QStringLiteral("[PORecordNo]"), v.PORecordNo);
    if (!v.RMARoll.isEmpty())
        ins.Add(QStringLiteral("[RMARoll]"), v.RMARoll);
    Statement = ins.Statement();
}

void IPDetExtraInsertSQL(const TIPDetExtraInsertValues &v, TSQLStatement &Statement)
{
    // No column here is optional, so the text is the same for each call, with Cost at :p4.
    TSQLInsert ins(QStringLiteral("IPDetExtra"));
    ins.Add(QStringLiteral("Number"), v.Number);
    ins.Add(QStringLiteral("Descript"), v.Descript);
    ins.Add(QStringLiteral("Taxable"), v.Taxable);
    ins.Add(QStringLiteral("Acct"), v.Acct);
    ins.Add(QStringLiteral("Cost"), money(v.Cost));
    Statement = ins.Statement();
}

} // namespace zarn::sqlstatements
