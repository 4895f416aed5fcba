#pragma once
// The rows that hang off an order document by its number and type letter and
// go when the document goes: lines, notes, line notes, cuts, track layouts,
// critical-path stages and delays. One list, used by every removal of a
// document (the editor's delete, the copy that removes its quote, the
// conversion that removes orders taken whole), so none leaves rows behind.

#include "zarn/db/Connection.h"

#include <QList>
#include <QString>

namespace zarn::orders {

struct TDocumentDependant {
    const char *table;
    const char *numberField;
    const char *typeField;
};

// Every dependant table with the fields that hold the document's key.
const QList<TDocumentDependant> &DocumentDependants();

// "DELETE FROM <table> WHERE <number> = :N AND <type> = :T" for one entry.
QString DocumentDependantDelete(const TDocumentDependant &d);

// Deletes the document's dependant rows on `con`, inside the caller's
// transaction; the OE row itself stays for the caller.
void DeleteDocumentDependants(db::Connection &con, const QString &number, const QString &type);

// Moves the booking `id` to BookingHist marked deleted, its activity rows
// re-pointed to BKHistID and one "D" "Booking deleted" row added by
// `userName`, on `con` inside the caller's transaction. False, writing
// nothing, when no such booking is live. The document's delete and the
// scheduler's delete of a booking both go through it.
bool MoveBookingToHistory(db::Connection &con, const QString &id, const QString &userName);

// The row moves of a booking into BookingHist (marked deleted or not) with
// its activity rows re-pointed, on `con` inside the caller's transaction and
// without an activity row of its own. False, writing nothing, when no such
// booking is live.
bool MoveBookingRowToHistory(db::Connection &con, const QString &id, bool deleted);

} // namespace zarn::orders
