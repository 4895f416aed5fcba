#pragma once
// Picks of purchase orders (any, customer, stock, multi-order, several at
// once), of the customers and order documents that have customer purchase
// orders, and of the preset extra charges of a purchase order.
//
// Every state-filtered pick takes the states an order must be in and the
// states it must not be in; a state in both sets lists nothing.

#include "zarn/picklists/DocPickMultiBase.h"
#include "zarn/picklists/Lists.h"

#include <QStringList>

class QCheckBox;

namespace zarn::picklists {

class TSwitchedColumn;

// An order document: its type letter and its number.
struct TOEDoc {
    QString DocType;
    QString Number;
};

// Any purchase order, optionally of one vendor, with its state and kind
// pictures; "GST Inc." shows the cost with its tax.
class TfrmPickPO : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates, const QString &vendID);
    QString GetPurchaseOrder() const;

    QCheckBox *ckbIncGST;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    void ckbIncGSTClick();

    TPOStates must_;
    TPOStates not_;
    QString vendID_;
    TSwitchedColumn *costColumn_;
};

// A customer purchase order (one raised for an order document), optionally
// of one customer or of one document.
class TfrmPickCustPO : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickCustPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates, const QString &custID,
                   const QString &poNumber, const QString &poType);
    QString GetPurchaseOrder() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    TPOStates must_;
    TPOStates not_;
    QString custID_;
    QString poNumber_;
    QString poType_;
};

// Stock purchase orders (no kind) and multi-order purchase orders (kind M)
// differ only in their kind.
class TfrmPickPOOfKind : public TDocPickBase {
    Q_OBJECT
public:
    QString GetPurchaseOrder() const;

protected:
    TfrmPickPOOfKind(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates, bool multiOrder);
    void SetUpColumns() override;
    void SetSQL() override;

private:
    TPOStates must_;
    TPOStates not_;
    bool multiOrder_;
};

class TfrmPickStockPO : public TfrmPickPOOfKind {
    Q_OBJECT
public:
    TfrmPickStockPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates);
};

class TfrmPickMultiPO : public TfrmPickPOOfKind {
    Q_OBJECT
public:
    TfrmPickMultiPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates);
};

// Several purchase orders of any kind, ticked.
class TfrmPickMultiPOs : public TDocPickMultiBase {
    Q_OBJECT
public:
    TfrmPickMultiPOs(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates);
    // Empties the list, then adds the number of every ticked row in the
    // list's order; the current row stays.
    void GetSelected(QStringList &list);

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    TPOStates must_;
    TPOStates not_;
};

// Customers that have a customer purchase order in the states, each once.
class TfrmPickCustWithPO : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickCustWithPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates);
    QString GetCustomerNo() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    TPOStates must_;
    TPOStates not_;
};

// Invoices and orders that have a customer purchase order in the states,
// each once; with a customer, only that customer's, without its columns.
class TfrmPickOEDocWithPO : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickOEDocWithPO(db::ConnectionPtr conn, TPOStates mustStates, TPOStates notStates, const QString &custID);
    TOEDoc GetOEDoc() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    bool ByCustomer() const { return !custID_.trimmed().isEmpty(); }
    TPOStates must_;
    TPOStates not_;
    QString custID_;
};

// The extra charges of no vendor and of the given vendor, ticked. When none
// applies the call answers false without showing anything.
class TfrmPickPOExtras : public TDocPickMultiBase {
    Q_OBJECT
public:
    TfrmPickPOExtras(db::ConnectionPtr conn, const QString &vendID);
    // Empties the list, then adds the ID of every ticked row.
    void GetIDs(TIntegerList &ids);

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString vendID_;
};

// Number is emptied first, then set to the picked order's number.
bool CallPickPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates, QString &number,
                const QString &vendID);
// The picked number, or an empty string. A blank customer, document number
// or document type leaves that filter out.
QString CallPickCustPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates,
                       const QString &custID, const QString &poNumber, const QString &poType);
QString CallPickStockPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates);
QString CallPickMultiPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates);
// On OK the list is emptied and holds the ticked numbers; a null list is
// left alone, and so is the list after a cancel.
bool CallPickMutliPO(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates, QStringList *list);
// The picked customer's ID, or an empty string.
QString CallPickCust(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates);
// The picked document; after a cancel its number is empty.
TOEDoc CallOEDocWithPOPick(const db::ConnectionPtr &conn, TPOStates mustStates, TPOStates notStates,
                           const QString &custID);
// On OK the list is emptied and holds the ticked IDs; a null list is left alone.
bool CallPickPOExtras(const db::ConnectionPtr &conn, const QString &vendID, TIntegerList *ids);

} // namespace zarn::picklists
