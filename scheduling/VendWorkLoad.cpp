/*
 * Reads one contractor's daily capacity and company from Vend, then gathers the order and invoice
 * lines laid by that contractor on a given date. Construction fetches the master data only; Load
 * fills the items and their total together, and Clear or another Load discards both.
 */
#include "zarn/scheduling/VendWorkLoad.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/scheduling/SchUtil.h"

namespace zarn::scheduling {

TVendorWorkLoad::TVendorWorkLoad(const QString &contractorID, db::ConnectionPtr con)
    : ContractorID(contractorID), con_(ProgramConnection(con))
{
    const QVariantList row = con_->row(QStringLiteral("SELECT CONTRACTOR, UNITPERDAY, COMPANY FROM Vend WHERE ID = :I"),
                                       {{QStringLiteral("I"), contractorID}});
    // A missing row, or one whose CONTRACTOR is false, throws here, so a finished object refers to
    // a real contractor.
    if (row.isEmpty())
        throw EZarnException(6006, {29});
    if (!row.at(0).toBool())
        throw EZarnException(6332, {29, 45});
    UnitPerDay = row.at(1).toInt();
    ContractorCompany = row.at(2).toString();
}

void TVendorWorkLoad::Clear()
{
    LoadTotal = db::Money();
    WorkItems.clear();
}

// The reference points into WorkItems, so it must not be kept across Clear or Load.
const TWorkItem &TVendorWorkLoad::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw EZarnException(QStringLiteral("Index out of Bounds"));
    return WorkItems.at(index);
}

void TVendorWorkLoad::Load(const QDate &day)
{
    // Without this, loading a second day would add to the first day's total.
    Clear();
    // Lines whose item is gone drop out with the join.
    db::Query q(con_, QStringLiteral("SELECT d.Type, d.Number, d.Item, d.[Desc], d.QtyShip, i.TYPE AS ItemType "
                                     "FROM OEDet d JOIN ITEM i ON i.ITEM = d.Item "
                                     "WHERE d.ParentVend = :V AND d.LayDate = :D ORDER BY d.zrecno"));
    q.setParam(QStringLiteral("V"), ContractorID);
    q.setParam(QStringLiteral("D"), day);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const TDocType doc = GetDocType(q.fieldByName(QStringLiteral("Type")).asString());
        const TItemType kind = GetItemType(q.fieldByName(QStringLiteral("ItemType")).asInteger());
        // A line counts only if both its document and its item qualify. Skipped lines reach
        // neither WorkItems nor LoadTotal, which keeps the total equal to the sum of the listed
        // quantities.
        if ((doc != dtInvoice && doc != dtOrder) || (kind != itProduct && kind != itRollStock))
            continue;
        TWorkItem item;
        item.DocType = q.fieldByName(QStringLiteral("Type")).asString();
        item.DocNumber = q.fieldByName(QStringLiteral("Number")).asString().trimmed();
        item.ItemNumber = q.fieldByName(QStringLiteral("Item")).asString().trimmed();
        item.Description = q.fieldByName(QStringLiteral("Desc")).asString();
        item.Quantity = db::Money::fromDouble(q.fieldByName(QStringLiteral("QtyShip")).asFloat());
        LoadTotal += item.Quantity;
        WorkItems.append(item);
    }
}

} // namespace zarn::scheduling
