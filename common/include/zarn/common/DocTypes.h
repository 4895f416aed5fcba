#pragma once
// Document types of an order document (`OE`.`TYPE`): the ordinal the programs
// carry and the letter the header stores.

#include "zarn/common/TypeSet.h"

#include <QChar>
#include <QString>

namespace zarn {

enum TDocType : unsigned char {
    dtNone = 0,
    dtInvoice = 1,     // "I"
    dtOrder = 2,       // "O"
    dtBackOrder = 3,   // "B"
    dtQuote = 4,       // "Q"
    dtCreditNote = 5,  // "C"
    dtUnused6 = 6,     // no letter; kept so the ordinals stay as stored
    dtQuoteGroup = 7,  // "G"
    dtGroupQuote = 8,  // "M", a member quote of a quote group
};

using TDocTypes = TypeSet<TDocType, 9>;

// The letter of a type (empty for dtNone and dtUnused6).
QString sDocType(TDocType type);

// The type of a letter; blanks around it are ignored and case does not
// matter. Anything that is not one known letter gives dtNone.
TDocType GetDocType(const QString &letter);
TDocType GetDocType(QChar letter);

// Singular display name ("Invoice"); a letter that names no type gives the
// text for an unknown type.
QString GetDocName(TDocType type);
QString GetDocName(const QString &letter);
QString GetDocName(QChar letter);

// Plural display name, for texts such as "There are no %s Selected.".
QString GetDocNames(TDocType type);

// The quoted letters of the set for an SQL IN list: 'I','O'. Types without a
// letter are left out.
QString GetDocTypeList(const TDocTypes &types);

// Invoices, orders and credit notes count a line's shipped quantity
// (`QtyShip`); every other kind counts the ordered quantity.
bool CountsQtyShip(TDocType type);

} // namespace zarn
