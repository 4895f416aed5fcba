/*
 * Builds the INSERTs for OE, OEDet and ItemCuts rows from plain value structs. Each public
 * function feeds a local TSQLInsert in a fixed column order and finally assigns its statement to
 * the caller's; addTexts and addAmounts take runs of optional columns and skip the empty ones. A
 * skipped column is absent from both the column list and the parameters. Keeping the order fixed
 * lets TSQLInsert reuse the text it has already made for the same sequence of columns.
 */
#include "zarn/sqlstatements/SQLBuilders.h"

#include "BuilderValues.h"

namespace zarn::sqlstatements {

namespace {

using builders::blank;
using builders::money;

using Texts = std::initializer_list<std::pair<const char *, const QString *>>;

// Texts written only when not blank (or, with `blanksCount`, not empty).
void addTexts(TSQLInsert &ins, Texts texts, bool blanksCount = false)
{
    // The pairs hold pointers into the caller's values, which must outlive the call. For "  " the
    // column is skipped by default and written with blanksCount on.
    for (const auto &[name, value] : texts)
        if (blanksCount ? !value->isEmpty() : !blank(*value))
            ins.Add(QLatin1String(name), *value);
}

void addAmounts(TSQLInsert &ins, std::initializer_list<std::pair<const char *, Money>> amounts)
{
    // A zero amount names no column, so a zero that has to be stored must be added outside this
    // helper.
    for (const auto &[name, value] : amounts)
        if (!value.isZero())
            ins.Add(QLatin1String(name), money(value));
}

} // namespace

void OEInsertSQL(const TOEInsertValues &v, TSQLStatement &Statement)
{
    TSQLInsert ins(QStringLiteral("OE"));
    ins.Add(QStringLiteral("Number"), v.Number);
    // The quotes are part of the name in the SQL; the lookup of the column's declared size strips
    // them.
    ins.Add(QStringLiteral("\"Type\""), v.Type);
    ins.Add(QStringLiteral("JobNo"), v.JobNo);
    ins.Add(QStringLiteral("ID"), v.ID);
    ins.Add(QStringLiteral("SalesMan"), v.SalesMan);
    ins.Add(QStringLiteral("CostCenter"), v.CostCenter);
    addTexts(ins, {{"NumberFrom", &v.NumberFrom}, {"TypeFrom", &v.TypeFrom}, {"TaxAuth", &v.TaxAuth}, {"ShipTo1", &v.ShipTo1},
                   {"ShipTo2", &v.ShipTo2}, {"ShipTo3", &v.ShipTo3}, {"ShipTo4", &v.ShipTo4}, {"ShipTo5", &v.ShipTo5},
                   {"ShipTo6", &v.ShipTo6}, {"Comments", &v.Comments}});
    // Bound even when blank, and placed between two addTexts calls to keep its spot in the column
    // order.
    ins.Add(QStringLiteral("Terms"), v.Terms);
    addTexts(ins, {{"Entity", &v.Entity}, {"ReferdBy", &v.ReferdBy}, {"Status", &v.Status}, {"CmplUser", &v.CmplUser}});
    ins.Add(QStringLiteral("DefPOAddr"), v.DefPOAddr);
    ins.Add(QStringLiteral("\"Date\""), v.Date);
    // The header's column for tax on the sales cost is BUFFFEDTAX.
    addAmounts(ins, {{"SubTotal", v.SubTotal}, {"Cost", v.Cost}, {"FedTax", v.FedTax}, {"Margin", v.Margin},
                     {"Install_TC", v.Install_TC}, {"Install_BC", v.Install_BC}, {"Install_P", v.Install_P},
                     {"Comm_TC", v.Comm_TC}, {"Comm_BC", v.Comm_BC}, {"Comm_P", v.Comm_P}, {"CostFedTax", v.CostFedTax},
                     {"BUFFFEDTAX", v.BuffedTax}, {"SalesCost", v.SalesCost}});
    const std::pair<const char *, bool> flags[] = {
        {"Internal", v.Internal}, {"Complete", v.Complete},     {"Posted", v.Posted},
        {"Printed", v.Printed},   {"Closed", v.Closed},         {"StockTrans", v.StockTrans},
        {"OnAccount", v.OnAccount}, {"TaxIncl", v.TaxIncl},     {"UseCostPlus", v.UseCostPlus},
    };
    for (const auto &[name, value] : flags)
        ins.Add(QLatin1String(name), value);
    // CostPlusPer is written only with the flag on, but then even when 0; CostPlusType below goes
    // into each row.
    if (v.UseCostPlus)
        ins.Add(QStringLiteral("CostPlusPer"), v.CostPlusPer);
    ins.Add(QStringLiteral("CostPlusType"), v.CostPlusType);
    Statement = ins.Statement();
}

void OEDetInsertSQL(const TOEDetInsertValues &v, TSQLStatement &Statement)
{
    TSQLInsert ins(QStringLiteral("OEDet"));
    ins.Add(QStringLiteral("Number"), v.Number);
    ins.Add(QStringLiteral("\"Type\""), v.Type);
    ins.Add(QStringLiteral("Item"), v.Item);
    ins.Add(QStringLiteral("\"Desc\""), v.Desc);
    if (v.ItemLoc != 0)
        ins.Add(QStringLiteral("ItemLoc"), v.ItemLoc);
    ins.Add(QStringLiteral("Taxable"), v.Taxable);
    addTexts(ins, {{"TaxableBuy", &v.TaxableBuy}, {"ParentVend", &v.ParentVend}, {"POStatus", &v.POStatus},
                   {"PONumber", &v.PONumber}});
    // Quantities of 0 are left out one by one: QtyOrder 5 with QtyShip 0 names QtyOrder alone.
    if (v.QtyShip != 0)
        ins.Add(QStringLiteral("QtyShip"), v.QtyShip);
    if (v.QtyOrder != 0)
        ins.Add(QStringLiteral("QtyOrder"), v.QtyOrder);
    addAmounts(ins, {{"Price", v.Price}, {"Extend", v.Extend}, {"Cost", v.Cost}, {"SalesCost", v.SalesCost}});
    ins.Add(QStringLiteral("RecordNo"), v.RecordNo);
    // RRP bypasses addAmounts, so a zero is bound too.
    ins.Add(QStringLiteral("RRP"), money(v.RRP));
    ins.Add(QStringLiteral("DspFactor"), v.DspFactor);
    ins.Add(QStringLiteral("DspUnitOfM"), v.DspUnitOfM);
    ins.Add(QStringLiteral("OnSale"), v.OnSale);
    // Depends on the date alone, not on OnSale: a valid SaleDate is written with the flag off too.
    if (v.SaleDate.isValid())
        ins.Add(QStringLiteral("SaleDate"), v.SaleDate);
    if (v.Discount != 0)
        ins.Add(QStringLiteral("Discount"), v.Discount);
    // The test is on the raw number; only a nonzero one is turned into an exact amount.
    if (v.Rounding != 0)
        ins.Add(QStringLiteral("Rounding"), money(Money::fromDouble(v.Rounding)));
    if (v.ParentRec != 0)
        ins.Add(QStringLiteral("ParentRec"), v.ParentRec);
    if (v.ListOrder != 0)
        ins.Add(QStringLiteral("ListOrder"), v.ListOrder);
    Statement = ins.Statement();
}

void AddItemCutsInsertSQL(const TItemCutInsertValues &v, TSQLStatement &Statement)
{
    TSQLInsert ins(QStringLiteral("ItemCuts"));
    ins.Add(QStringLiteral("[Type]"), v.Type);
    ins.Add(QStringLiteral("[Number]"), v.Number);
    ins.Add(QStringLiteral("[Item]"), v.Item);
    // The last argument turns blanksCount on, so a Vendor of one space is written.
    addTexts(ins, {{"[CutLocn]", &v.CutLocn}, {"[LocnDesc]", &v.LocnDesc}, {"[Vendor]", &v.Vendor}}, true);
    ins.Add(QStringLiteral("[Quantity]"), v.Quantity);
    // Written even when 0, unlike TrackID below and the CutID of IPDetInsertSQL.
    ins.Add(QStringLiteral("[CutID]"), v.CutID);
    ins.Add(QStringLiteral("[ParentRec]"), v.ParentRec);
    if (v.TrackID != 0)
        ins.Add(QStringLiteral("[TrackID]"), v.TrackID);
    Statement = ins.Statement();
}

} // namespace zarn::sqlstatements
