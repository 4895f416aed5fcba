#pragma once
// A contractor's load on one day: the invoice and order lines the contractor
// lays that day and the sum of their shipped quantities, for comparing with
// the units of work the contractor can lay a day.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace zarn::scheduling {

// One counted line.
struct TWorkItem {
    QString DocType;
    QString DocNumber;  // trimmed
    QString ItemNumber; // trimmed
    QString Description;
    db::Money Quantity; // the line's shipped quantity
    void Assign(const TWorkItem &source) { *this = source; }
};

class TVendorWorkLoad {
public:
    // Reads the contractor (on the program's connection unless one is given):
    // EZarnException 6006 (29) when no vendor has the ID, 6332 (29, 45) when
    // the vendor is not a contractor.
    explicit TVendorWorkLoad(const QString &contractorID, db::ConnectionPtr con = {});

    // Replaces what was gathered by the lines laid on `day`.
    void Load(const QDate &day);
    void Clear();
    int Count() const { return int(WorkItems.size()); }
    // 0-based; an error "Index out of Bounds" outside the items.
    const TWorkItem &GetItem(int index) const;

    QString ContractorID;
    db::Money LoadTotal;
    QList<TWorkItem> WorkItems;
    int UnitPerDay = 0;
    QString ContractorCompany;

private:
    db::ConnectionPtr con_;
};

} // namespace zarn::scheduling
