#pragma once
// Picks of a customer, a vendor, and an e-mail address of a customer,
// prospect or vendor (or of one of their contacts).

#include "zarn/picklists/DocPickBase.h"

class QCheckBox;

namespace zarn::db {
class Table;
}

namespace zarn::picklists {

class TSwitchedColumn;

// A customer. Inactive customers are offered only when the caller allows it
// and the user ticks Inactive; Balances shows what each customer owes in
// place of the phone number.
class TfrmPickCustomer : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickCustomer(db::ConnectionPtr conn, bool byEntity, const QString &entity, bool showInactive,
                     bool showBalances);
    QString GetCustID() const;

    QCheckBox *ckbBalance;
    QCheckBox *ckbInactive;
    db::Table *tblCustBal_;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    void ckbBalanceClick();

    bool ByEntity;
    QString Entity;
    bool ShowInactive;
    bool ShowBalances;
    TSwitchedColumn *phoneColumn_;
};

// The e-mail addresses of customers (or of prospects) and of their contacts.
class TfrmDocPickCustEmails : public TDocPickBase {
    Q_OBJECT
public:
    TfrmDocPickCustEmails(db::ConnectionPtr conn, bool isCustomer);
    QString GetEmailAddress() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    bool IsCustomer;
};

// Which vendors the vendor pick offers.
enum class TVendorWhat {
    vwAll,          // every vendor
    vwVend,         // suppliers, no contractors
    vwContractor,   // contractors
    vwVendNoSerice, // suppliers that are no service providers
};

class TfrmPickVendors : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickVendors(db::ConnectionPtr conn, TVendorWhat what);
    QString GetVendID() const;

    QCheckBox *ckbInactive;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    TVendorWhat VendorWhat;
};

// Vendors that have an e-mail address.
class TfrmPickVendorsEmail : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickVendorsEmail(db::ConnectionPtr conn);
    QString GetEmailAddress() const;

    QCheckBox *ckbInactive;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// CustID is kept as it was unless a customer is picked. With ByEntity and an
// entity, only that entity's customers are offered.
bool CallCustomerPick(const db::ConnectionPtr &conn, QString &custID, bool byEntity, const QString &entity,
                      bool showInactive, bool showBalances);
// Email is emptied first.
bool CallPickCustomerEmailAddress(const db::ConnectionPtr &conn, QString &email);
bool CallPickProspectEmailAddress(const db::ConnectionPtr &conn, QString &email);
// VendID is kept as it was unless a vendor is picked.
bool CallVendorPick(const db::ConnectionPtr &conn, QString &vendID, TVendorWhat what);
// Email is kept as it was unless an address is picked.
bool CallVendorEmailsPick(const db::ConnectionPtr &conn, QString &email);

} // namespace zarn::picklists
