#pragma once
// The item-pick entry routines: every screen that lets the user choose an
// item for a line comes here. PickItem shows the tree picker to a user who
// holds common right 5 and the list picker to anyone else; Item receives the
// chosen ITEM exactly as stored, or an empty text on Cancel. The routines run
// on the program's connection (TdmSys) for the logged-on user.

#include "zarn/common/ItemTypes.h"

#include <QString>

namespace zarn::orders {

// Without a logged-on user nothing is shown and Item stays as passed.
void PickItem(const QString &Start, const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock,
              const QString &Vendor, QString &Item);
// Every type, less the roll stock (code 1) when ExcludeType1.
void PickItemOfAllTypes(const QString &Start, bool ExcludeType1, QString &Item);
// Roll stock only.
void PickStockItem(const QString &Start, const QString &Vendor, QString &Item);
void PickItemFromList(const QString &Start, const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock,
                      const QString &Vendor, QString &Item);
// The list picker in partial mode: only items whose old number or
// description contains PartialText; always the list, whatever the rights.
void PickItemFromListPartial(const QString &Start, const QString &PartialText, const TItemTypes &Types,
                             const QString &Vendor, QString &Item);
// The list picker at an item number typed in part: the find box holds
// Start and the list the items whose number begins with it.
void PickItemFromListAt(const QString &Start, const TItemTypes &Types, QString &Item);
void PickItemFromTree(const QString &Start, const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock,
                      const QString &Vendor, QString &Item);

// The Find By choice of the user's rights 18, 19, 20, 21 and 78 (Item,
// Description, Dye Batch, Old #, Full Desc.): the index of the first held,
// or -1 when none is.
int DefaultFindBy(const QString &userName);

} // namespace zarn::orders
