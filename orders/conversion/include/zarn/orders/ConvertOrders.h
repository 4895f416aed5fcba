#pragma once
// Orders into a new document: the picked orders, lines and cuts of one
// customer are moved (not copied) into a new invoice or order in one unit of
// work. Lines move by their key with their cuts, line notes and track
// layouts; a line of which only some cuts are picked is split; purchase
// orders follow their cuts or become shared ("M"); each source order is
// recalculated, its notes merged into the new document and its deposits
// moved; orders taken whole go, with their dependants, after the user agreed.
//
// Every question (picks, salesperson, job, numbers, removal of whole orders)
// is asked before the unit of work opens; any failure inside it rolls back
// everything and is raised as "Unable to convert ...".

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/OEOrders.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

class TdmConvertOrdertoInvocies {
public:
    // Raises message 6006 (text 27) when the customer does not exist.
    TdmConvertOrdertoInvocies(TdmSys &sys, const QString &orderNumber, const QString &customerID, TDocType fromKind,
                              TDocType newKind);

    // True after a committed run, False when nothing was picked.
    bool Convert();
    const QString &NewNumber() const { return newNumber_; }
    TOEOrders &Orders() { return orders_; }

    // The choices; by default the order and line dialogs.
    std::function<bool(QStringList &numbers)> pickOrders;
    std::function<bool(const QStringList &numbers, TOEOrders &picked)> pickOrderLines;
    // Called inside the unit of work after each order was moved.
    std::function<void(const QString &orderNumber)> afterOrder;

    // Inside the run's unit of work on its connection.
    void MoveOrderLines(int &recordNo, int &listOrder, const TOEOrder &order);
    bool RelinkPurchaseOrder(const QString &poNumber);

private:
    struct THeaderChoice {
        QString salesMan, jobNo, newJobDesc;
    };
    bool askSeveralOrdersHeader(THeaderChoice &choice);
    QString takeNewNumber();
    void createHeader(const THeaderChoice &choice);
    void mergeOrderNotes(const QString &number);
    void writeNotes();
    void moveDeposits(const QString &number);
    void removeWholeOrders();
    bool sysFlag(const char *field) const;
    QString fromLetter() const;
    QString newLetter() const;

    TdmSys &sys_;
    db::ConnectionPtr con_;
    QString orderNumber_, customerID_, newNumber_, userEntity_;
    TDocType fromKind_, newKind_;
    TOEOrders orders_;
    QStringList noteTexts_;
    bool notesTouched_ = false;
    QList<double> movedCuts_;
    QList<double> kitLinesToDelete_;
};

// The stand-in answer: runs one conversion and gives its new number.
bool ExecuteConvertOrders(const QString &orderNumber, const QString &customerID, TDocType fromKind, TDocType newKind,
                          QString &newNumber);

// The choosers (own dialogs): the customer's orders with a total, ticked by
// the user and checked; then the lines and cuts of those orders.
bool ExecutePickOrders(const QString &customerID, QStringList &numbers, TDocType fromKind, TDocType newKind);
bool ExecutePickOrderLines(const QStringList &numbers, TOEOrders &picked, TDocType fromKind, TDocType newKind);

// The demo shop's customer with two orders to invoice and a deposit.
void AddDemoConversionOrders(TdmSys &sys, const QDate &today);

} // namespace zarn::orders
