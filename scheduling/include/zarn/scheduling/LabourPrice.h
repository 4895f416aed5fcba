#pragma once
// The price letter of a labour line laid by a contractor, and the lay plan
// of a document line: one rule for the booking dialog, the booking move and
// the week view.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>

namespace zarn::scheduling {

// The first character of the customer's PRICE_CODE when it is A to E;
// otherwise (no such customer, a blank code) "A".
QString CustomerPriceCode(db::Connection &con, const QString &customerID);

// For a labour item and a contractor that exists: the contractor's cost
// code when its first character, upper-cased, is A to E (used as stored),
// else "A". Any other case takes the customer's price code.
QString LabourPriceCode(db::Connection &con, const QString &item, const QString &contractorID,
                        const QString &customerID);

// Whether a line of the item laid by the contractor is re-priced: true,
// with the letter of its COST_ and BUFFCOST_ columns, when the item is
// labour and neither a pop-up nor a price-list item; false (the line keeps
// its costs) else.
bool LaidLabourLetter(db::Connection &con, const QString &item, const QString &contractorID, const QString &customerID,
                      QString &letter);

// Re-prices one laid line by the rule above; true when its costs were set.
bool PriceLaidLine(db::Connection &con, const QString &number, const QString &type, double recordNo,
                   const QString &item, const QString &contractorID, const QString &customerID);

// Lays the top-level line and its kit components on the contractor, day
// and start, re-pricing them as above. Answers whether a cost was set.
bool LayDocumentLine(db::Connection &con, const QString &number, const QString &type, double recordNo,
                     const QString &contractorID, const QDate &layDate, int layTime, const QString &customerID);
// Clears the line's and its components' lay plan.
void ReleaseDocumentLine(db::Connection &con, const QString &number, const QString &type, double recordNo);

} // namespace zarn::scheduling
