#include "zarn/orders/NewInvPickerLink.h"

#include "zarn/orders/ItemPick.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInv.h"
#include "zarn/picklists/LocationPresetKitPicks.h"

namespace zarn::orders {

void InstallNewInvPickers()
{
    // An item number typed into a line that no item has: the list picker
    // starting at the typed text, without the types the document refuses.
    NewInvPickers().pickItem = [](const QString &start, const QList<int> &excludedTypes) {
        TItemTypes types = ITAll;
        for (int t : excludedTypes)
            types.remove(GetItemType(t));
        QString item;
        PickItemFromListAt(start, types, item);
        return item;
    };
    // A line's stock location: the item's locations that hold stock, on the
    // program's connection.
    NewInvPickers().pickLocation = [](const QString &item, int &itemLoc) {
        TdmSys *sys = dmSys();
        return sys && picklists::CallPickLocation(item, sys->MainCon(), itemLoc, false);
    };
}

} // namespace zarn::orders
