/*
 * Fills the test database with a fixed set of linked rows, then lets a test work a pick form from
 * outside. SetUp writes the rows after the base fixture's own set-up; some refer to others by key
 * or by number, so values and insert order have to stay in step. find drives the form through its
 * find box, while shown and rows read the resulting list at two levels: the grid's model and the
 * query behind it.
 */
#include "MasterData.h"

#include "zarn/picklists/PickListsUtils.h"
#include "zarn/ui/DataControls.h"

#include <QLineEdit>
#include <QTest>

using zarn::picklists::TDocPickBase;

void MasterData::SetUp()
{
    PickTest::SetUp();
    const QDate jan(2024, 1, 10);

    insert("Vend", {{"ID", "V1"}, {"COMPANY", "LAYERS"}, {"CONTRACTOR", true}, {"EMAIL", "fit@layers.test"}});
    insert("Vend", {{"ID", "V2"}, {"COMPANY", "CARPETCO"}, {"CONTRACTOR", false}, {"EMAIL", "sales@carpetco.test"}});
    insert("Cust", {{"ID", "C1"}, {"COMPANY", "SMITH"}, {"ADDR1", "1 HIGH ST"}, {"ZIP", "NORTH"}, {"PHONE", "555 1000"},
                    {"EMAIL", "smith@home.test"}, {"CONTACT", "ANN SMITH"}});
    // C2 has no EMAIL, ADDR1 or CONTACT and gets no CustBal row, so it stands for a customer with
    // gaps beside the fuller C1.
    insert("Cust", {{"ID", "C2"}, {"COMPANY", "JONES"}, {"ZIP", "SOUTH"}, {"PHONE", "555 2000"}});
    insert("CustBal", {{"CUSTID", "C1"}, {"BALANCE", 1200.50}, {"CREDIT", 50.25}});
    insert("Prospect", {{"ID", "P1"}, {"COMPANY", "BROWN"}, {"EMAIL", "brown@home.test"}});
    insert("Contact", {{"ID", "C1"}, {"CONTACT", "BOB SMITH"}, {"Email", "bob@smith.test"}});
    insert("Contact", {{"ProspectID", "P1"}, {"CONTACT", "AMY BROWN"}, {"Email", "amy@brown.test"}});

    // J1 gets documents O1 and I1, J2 gets I2, G1 and M1 across two customers, and J3 stays
    // without a document.
    for (const char *j : {"J1", "J2", "J3"})
        insert("Jobs", {{"JOBNO", j}, {"DESC", QStringLiteral("JOB %1").arg(j)}});
    // Where FEDTAX is given, here and in IP, it is 15% of the amount: 100 gives 15, 50 gives 7.5,
    // and a COST of 80 gives 12.
    insert("OE", {{"ID", "C1"}, {"TYPE", "O"}, {"NUMBER", "O1"}, {"JOBNO", "J1"}, {"DATE", jan}, {"SUBTOTAL", 100},
                  {"FEDTAX", 15}, {"POSTED", true}, {"SALESMAN", "SUE"}});
    insert("OE", {{"ID", "C1"}, {"TYPE", "I"}, {"NUMBER", "I1"}, {"JOBNO", "J1"}, {"DATE", jan.addDays(1)},
                  {"SUBTOTAL", 50}, {"FEDTAX", 7.5}, {"POSTED", false}});
    insert("OE", {{"ID", "C2"}, {"TYPE", "I"}, {"NUMBER", "I2"}, {"JOBNO", "J2"}, {"DATE", jan}, {"SUBTOTAL", 10},
                  {"POSTED", true}});
    insert("OE", {{"ID", "C1"}, {"TYPE", "G"}, {"NUMBER", "G1"}, {"JOBNO", "J2"}, {"DATE", jan}});
    insert("OE", {{"ID", "C1"}, {"TYPE", "M"}, {"NUMBER", "M1"}, {"JOBNO", "J2"}, {"DATE", jan}});
    // Ties M1 to its parent G1; both numbers, their types and the customer must match the two OE
    // rows above.
    insert("OEQuoteGrps", {{"PARENT", "G1"}, {"QUOTE", "M1"}, {"CUSTOMER", "C1"}, {"ParentType", "G"}, {"QuoteType", "M"}});

    // A stock order, a customer order for document O1 and a multi-order one.
    insert("IP", {{"NUMBER", "PO1"}, {"ID", "V2"}, {"DATE", jan}, {"COST", 80}, {"FEDTAX", 12}});
    insert("IP", {{"NUMBER", "PO2"}, {"ID", "V2"}, {"TYPE", "P"}, {"PONUMBER", "O1"}, {"POTYPE", "O"}, {"CUSTID", "C1"},
                  {"DATE", jan}, {"COST", 40}, {"FEDTAX", 6}, {"POSTED", true}, {"RMA", true}});
    insert("IP", {{"NUMBER", "PO3"}, {"ID", "V1"}, {"TYPE", "M"}, {"DATE", jan.addDays(2)}, {"COST", 30}, {"FEDTAX", 4.5},
                  {"POSTED", true}, {"PORECEIPT", true}});
    // FREIGHT names no vendor while the next two name one each, so a list limited to V2 can be
    // told from an unlimited one.
    insert("IPDetExtraMaster", {{"Descript", "FREIGHT"}, {"Cost", 25}});
    insert("IPDetExtraMaster", {{"Descript", "CUTTING"}, {"Cost", 10}, {"VendID", "V2"}});
    insert("IPDetExtraMaster", {{"Descript", "PALLET"}, {"Cost", 5}, {"VendID", "V1"}});

    // Locations 1 and 2; the parent CARPET has three rolls.
    insert("ItemLocations", {{"ShortName", "MAIN"}, {"FullName", "MAIN STORE"}});
    // Neither row states its number, yet ItemDet and ItemCost use 1 and 2, so MAIN has to be
    // inserted before MAIN2.
    insert("ItemLocations", {{"ShortName", "MAIN2"}, {"FullName", "BACK YARD"}});
    insert("Item", {{"ITEM", "CARPET"}, {"DESC", "WOOL CARPET"}, {"TYPE", 0}});
    // The three codes contain "123", but only 1234 starts with it, which separates a prefix match
    // from a contains match. Insert order also differs from text order, which is 0123, 1234, A123.
    for (const char *roll : {"0123", "A123", "1234"}) {
        insert("Item", {{"ITEM", roll}, {"DESC", QStringLiteral("ROLL %1").arg(roll)}, {"TYPE", 1}, {"PARENTITEM", "CARPET"},
                        {"SUPPLYLOT", "LOT1"}});
        insert("ItemDet", {{"Item", roll}, {"ItemLoc", 1}, {"Onhand", 30}, {"BinLocation", "B1"}});
    }
    // Only 0123 has a row at location 2, with nothing on hand: a zero stock row, unlike the other
    // rolls, which have no row there.
    insert("ItemDet", {{"Item", "0123"}, {"ItemLoc", 2}, {"Onhand", 0}, {"BinLocation", "Y9"}});
    insert("Item", {{"ITEM", "FIT"}, {"DESC", "FITTING"}, {"TYPE", 3}});
    insert("ItemCat", {{"CatID", "RUG"}, {"Descript", "RUGS"}});
    insert("ItemCat", {{"CatID", "VNL"}, {"Descript", "VINYL"}});
    insert("ItemClass", {{"CLASS", "CPT"}, {"CLASSDESC", "CARPETS"}});
    insert("ItemClass", {{"CLASS", "BLD"}, {"CLASSDESC", "BLINDS"}});
    // The two cost rows differ in location, date, quantity and cost: 3 at 2 and 4 at 3 make 7
    // units costing 18.
    insert("ItemCost", {{"Item", "FIT"}, {"ItemLoc", 1}, {"Date", jan}, {"Qty", 3}, {"UnitCost", 2}, {"UnitBuff", 2.5}});
    insert("ItemCost", {{"Item", "FIT"}, {"ItemLoc", 2}, {"Date", jan.addDays(5)}, {"Qty", 4}, {"UnitCost", 3}, {"UnitBuff", 3.5}});
    insert("Periods", {{"PERIOD", "2401"}, {"START", QDate(2024, 1, 1)}, {"END", QDate(2024, 1, 31)}, {"REALPERIOD", "202401"}});
    insert("Periods", {{"PERIOD", "2402"}, {"START", QDate(2024, 2, 1)}, {"END", QDate(2024, 2, 29)}, {"REALPERIOD", "202402"}});
    // The same parent appears in two periods, so a list that ignores the period meets CARPET
    // twice.
    insert("IPHistParents", {{"Period", "2401"}, {"ParentItem", "CARPET"}});
    insert("IPHistParents", {{"Period", "2402"}, {"ParentItem", "CARPET"}});
    insert("ItemFactorPresets", {{"Description", "BOXES"}});
    insert("ItemFactorPresets", {{"Description", "METRES"}});
    insert("Location", {{"DESC", "RACK A"}});
    insert("Location", {{"DESC", "FLOOR"}});

    // Preset 1 has line 1, whose options are the rolls; kit line 1 likewise.
    insert("Presets", {{"Descript", "LOUNGE"}});
    insert("PresetDetails", {{"PresetID", 1}, {"Item", "0123"}, {"Descript", "UNDERLAY"}, {"PickItem", true}});
    insert("Kits", {{"KITNO", "KIT"}, {"ITEM", "0123"}, {"Descript", "CARPET ROLL"}, {"PickItem", true}});
    // The default is A123, neither the first option inserted nor the 0123 held by the preset and
    // kit lines. The first element spells out std::pair so that the list's type can be deduced;
    // the other braces convert to it.
    for (const auto &[roll, isDefault] : {std::pair{"0123", false}, {"A123", true}, {"1234", false}}) {
        insert("PresetOptions", {{"LineID", 1}, {"Item", roll}, {"Default", isDefault}});
        insert("KitDetails", {{"KitID", 1}, {"Item", roll}, {"Default", isDefault}});
    }
}

QStringList shown(const TDocPickBase &form, const QString &field)
{
    const zarn::ui::DataSetModel *m = form.dbgAvail->dataSetModel();
    // The model is addressed by column number, so the field is first found in the query and then
    // matched to its grid column.
    const int column = zarn::picklists::GridColIndex(form.dbgAvail, form.qryList_->findField(field));
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, column)).toString();
    return out;
}

// Walks the query itself, so it moves the form's current row despite the const reference and
// leaves the query at its end. An empty list gives an empty result, and duplicates are kept.
QStringList rows(const TDocPickBase &form, const QString &field)
{
    QStringList out;
    for (form.qryList_->first(); !form.qryList_->eof(); form.qryList_->next())
        out << form.qryList_->fieldByName(field).asString();
    return out;
}

void find(TDocPickBase &form, const QString &text)
{
    // setText replaces whatever an earlier search left in the box, so searches do not add up.
    form.edFind->setText(text);
    QTest::keyClick(form.edFind, Qt::Key_Return);
}
