#include "zarn/schema/ItemNumberColumns.h"

namespace zarn::schema {

namespace {

const ItemNumberColumn kColumns[] = {
    {"ITEM", "ITEM"},
    // The item file: a roll's, sample's or short end's product.
    {"ITEM", "PARENTITEM"},
    // Stock, factors, costs and reservations of the item.
    {"ItemDet", "Item"},
    {"ItemFactors", "Item"},
    {"ItemCost", "Item"},
    {"IPReserve", "ITEM"},
    {"SALE", "ITEM"},
    // Kits and presets.
    {"KITS", "KITNO"},
    {"KITS", "ITEM"},
    {"KitDetails", "Item"},
    {"PresetDetails", "Item"},
    {"PresetOptions", "Item"},
    // Invoice templates' default items.
    {"InvTempD", "DEFAULT"},
    // Order documents and their satellites.
    {"OEDet", "Item"},
    {"OEDTNote", "Item"},
    {"ItemCuts", "Item"},
    {"IssuedStock", "ITEM"},
    {"DelStock", "ITEM"},
    // Purchase orders, receipts, adjustments and stock history.
    {"IPDet", "ITEM"},
    {"IPDet", "RMARoll"},
    {"Receipted", "Item"},
    {"IPAdjust", "ITEM"},
    {"IPAdjustV", "Item"},
    {"IPAdjustV", "NewItem"},
    {"ItemAct", "ITEM"},
    {"IPHistParents", "ParentItem"},
    // Payables lines linked to order lines and extras.
    {"APBtchDtOEDet", "Item"},
    {"APBtchDtExtra", "Item"},
    // Samples lent and complaints about a product.
    {"SAMPLEIO", "Item"},
    {"COMP", "Reason_Product"},
    {"PRINTEDSAMPLES", "ITEM"},
    // Opening stock waiting to be posted under its product.
    {"LoadOpenStock", "Item"},
    // A floor-plan item's remembered mapping onto ours.
    {"SkivraMapping", "Item"},
};

} // namespace

std::span<const ItemNumberColumn> ItemNumberColumns()
{
    return kColumns;
}

} // namespace zarn::schema
