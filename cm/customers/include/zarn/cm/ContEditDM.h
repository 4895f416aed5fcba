#pragma once
// The data rules behind one customer card or one prospect card: the display
// name of a row, the defaults of a new row, the checks of typed suburb, state
// and area, group membership, the delete of a customer or prospect (refused
// while other data still uses it; otherwise the row goes with its balance,
// contact, ship-to, lead and group rows in one unit of work) and the
// conversion of a prospect into a customer (on a second connection, in one
// transaction). Every statement binds its values.

#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"

#include <QString>
#include <functional>
#include <QVariantMap>

namespace zarn::cm {

// The vendor's reference checks, kept beside the customer's: the first of
// its twelve tables that still names vendor `id` raises EZarnException 6047
// (29, the count, the table's word).
void CheckVendorReferences(db::Connection &con, const QString &id);

class TdmContEdit {
public:
    // `isCustomer` chooses CUST (true) or PROSPECT (false).
    TdmContEdit(db::ConnectionPtr con, bool isCustomer);

    bool IsCustomer() const { return isCustomer_; }
    db::Connection &con() const { return *con_; }
    // "CUST" or "PROSPECT".
    QString NamesTable() const;
    // The owner column of a detail table for this kind ("ID" or
    // "ProspectID"; CustGrps: "CUST" or "ProspectID").
    QString OwnerColumn(const QString &detailTable) const;
    // Text 27 (customer) or 28 (prospect).
    int KindWord() const { return isCustomer_ ? 27 : 28; }

    // BUSRES: company then first name, else first name then company; one
    // blank between, none left over.
    static QString DisplayName(bool busRes, const QString &company, const QString &firstName);

    // The fields a new row starts with (upper-case names); `entity` is the
    // main window's. The settings come from `sys`, a row of Sys (the system
    // data module's, which the program keeps open), or are read from the
    // dataset's settings row.
    QVariantMap NewRowDefaults(const QString &entity, const db::DataSet &sys) const;
    QVariantMap NewRowDefaults(const QString &entity) const;

    // Typed values that must exist in their lookup table; EZarnException 6006
    // (96 suburb, 448 state, 97 area) when not. Blank passes.
    void CheckCity(const QString &city) const;
    void CheckState(const QString &state) const;
    void CheckZip(const QString &zip) const;

    // Adds or removes the membership of `id` in `group`.
    void ToggleGroup(const QString &id, qint64 group);
    bool InGroup(const QString &id, qint64 group) const;

    // Asks 5002 first (false on anything but Yes); runs the reference checks
    // (EZarnException 6047: kind, count, the using table's word) and deletes
    // the row with everything hanging under it in one unit of work, which
    // holds the row before the checks so that no document saved for it at the
    // same moment slips past them; 6006 (the kind) when it is gone already.
    // A customer's links to other customers go both ways with it.
    // `afterYes`, when given, runs once the user said Yes, before the checks
    // (a caller's please-wait box starts there).
    bool DeleteCustomer(const QString &id, const std::function<void()> &afterYes = {});
    // The checks alone (no question, nothing deleted).
    void CheckReferences(const QString &id) const;

    // Asks 5002 with 103 (contact), 100 (ship-to) or 343 (lead); deletes the
    // detail row of `table` with record number `recNo` on Yes.
    bool DeleteDetail(const QString &table, qint64 recNo, int kindWord);

    // Turns prospect `id` into a customer of the same number with its
    // contacts, ship-to, leads, groups, samples, bookings (and history) and
    // messages, an empty balance row and CONVERTED today, on a clone of the
    // connection in one transaction. Nothing on a customer module; 6006 (28)
    // when the prospect is not there; "Failed to convert Prospect." (the cause
    // inside) when any statement fails, nothing changed.
    void ConvertProspect(const QString &id);

private:
    db::ConnectionPtr con_;
    bool isCustomer_;
};

} // namespace zarn::cm
