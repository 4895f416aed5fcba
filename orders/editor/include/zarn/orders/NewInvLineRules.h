#pragma once
// What the Details page does to the document's lines beyond the data
// module's own rules: the four order moves, the purchase-order mark, the
// move of one installer's lines to another and the bounds of a new document
// total. Each writing step runs as one unit of work with bound values, so a
// failure leaves the lines as they were; the line query is read again after.

#include "zarn/db/Money.h"

#include <QDate>
#include <QString>

namespace zarn::orders {

class TdmNewInv;

// The order buttons: whether the current line may go up (top, up) or down
// (down, bottom): an unposted document with lines, not being edited, and
// the line not already first (ListOrder 1) or last (MaxListOrder).
bool CanMoveLineUp(TdmNewInv &dm);
bool CanMoveLineDown(TdmNewInv &dm);
// The line becomes first; the lines before it move down by one.
void MoveLineToTop(TdmNewInv &dm);
// The line changes places with the one before it.
void MoveLineUp(TdmNewInv &dm);
// The line changes places with the one after it.
void MoveLineDown(TdmNewInv &dm);
// The line becomes last; the lines after it move up by one.
void MoveLineToBottom(TdmNewInv &dm);

// The purchase-order mark of the current line: T is cleared; an empty mark
// becomes T unless the line may not be ordered (6519 completed invoice,
// 6105 no item, 6310 a roll, kit or short end, 6579 not for ordering), with
// 5246 when the item is on special today and the line is not. Other marks
// stay. The line is left in edit.
void TogglePOMark(TdmNewInv &dm);

// Gives the new installer, lay date and time to every top-level line of
// `oldInstaller` (of no installer when it is empty) and to all components
// of such a kit line; labour lines not priced by pop-up or spreadsheet take
// the cost of the new installer's cost level.
void ReassignInstallerLines(TdmNewInv &dm, const QString &oldInstaller, const QString &newInstaller,
                            const QDate &layDate, int layTime);

// Whether a document total of `current` may be repriced to `proposed`: the
// ratio between 0.1 and 10, both included; a zero total counts as 1.
bool NewTotalAccepted(db::Money current, db::Money proposed);

} // namespace zarn::orders
