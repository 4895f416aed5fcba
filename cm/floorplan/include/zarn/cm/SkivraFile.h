#pragma once
// The floor-plan design program's export: one XML file with a header, the
// retailer, the end customer, the rooms and an estimate of the items. It is
// read into plain values once per use; nothing here keeps the document.
//
// The file comes from outside the shop, so it is read under caps: a document
// type declaration is refused (no entity is ever expanded), and the file size,
// the depth its elements nest to and the number of estimate items are
// limited.

#include "zarn/db/Money.h"

#include <QList>
#include <QString>

namespace zarn::cm {

// The end customer of the file; a field the file lacks reads as empty.
struct SkivraCustomer {
    QString CompanyName, StoreName, StoreNumber, AccountNumber, ContactFirstName, ContactLastName, ContactTitle,
        Address, Address2, City, State;
    int Zipcode = 0; // 0 when empty or missing
    QString Country, HomePhone, CellPhone, BusPhone, FaxNumber, Email, MemoNotes;
};

// One estimate item, in document order. Amounts are kept to four decimals;
// the quantity passes the one rule of a line's quantity, or the file is
// refused naming the item.
struct SkivraItem {
    QString ItemCategory, ItemName, ItemNumber, ColorName, ColorNumber, ItemType, SKU, UOM;
    db::Money Quantity, UnitCost, UnitPrice;
};

struct SkivraFile {
    SkivraCustomer Customer;
    QList<SkivraItem> Items;
};

// The caps of a file read.
inline constexpr qint64 kSkivraMaxFileBytes = 8 * 1024 * 1024;
inline constexpr int kSkivraMaxItems = 2000;
// Levels of elements, the root being 1; the format's deepest is 4.
inline constexpr int kSkivraMaxDepth = 256;

// Refuses item `index` (1-based) of the file, named by its number or else
// its name, with the reason the quantity rule gave (19336).
[[noreturn]] void RefuseItemQuantity(int index, const QString &itemNumber, const QString &itemName, const QString &why);

// Reads the file. Any failure (missing, too large, a document type
// declaration, not well formed, another root element, nested too deep, too
// many items, a number that is none, a quantity no line takes) raises EZarnException naming why.
SkivraFile LoadSkivraFile(const QString &fileName);

// The checks made whenever the file name is left on the first stage: the
// file must exist ("File not found.") and end in ".xml" in any letter case
// ("File is not a Skivra xml file."). An empty name passes.
void CheckSkivraFileName(const QString &fileName);

// The name the file was read from is checked, then read; a failure of the
// read becomes "Unable to open file.\rPlease make sure that it is a Skivra
// xml file." with the cause as its inner exception.
void ValidateSkivraFile(const QString &fileName);

} // namespace zarn::cm
