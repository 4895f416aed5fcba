#pragma once
// What the customer card shows of a customer's account, documents, purchase
// orders, messages and complaints: the statements behind those pages (every
// value bound), the columns derived from each row, and the floor plan kept
// with a document (stored as PNG or PDF, converted in memory).

#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zarn::cm {

// The "Show" choice of the account page.
enum class AccountShow { All, Outstanding, ZeroBalance };

// Ledger rows of the customer (bound as :ID) and, except for "Zero Balance",
// its unposted invoices, credit notes and orders, by date.
QString CardAccountsSql(AccountShow show);

// The shown columns of one account row, by its TYPE (trailing blanks
// ignored) and signed TOTAL.
struct AccountColumns {
    std::optional<db::Money> debit, credit;
    QString dsp;
};
AccountColumns AccountRowColumns(const QString &type, db::Money total, const QString &descript);
// Adds DSP, DEBIT and CREDIT to an accounts query before it opens.
void AddAccountFields(db::DataSet &accounts);

// What a customer owes by its CustBal row (BALANCE and CREDIT fields of
// `balances`): the balance less its credit, null fields as none.
db::Money OwedOf(const db::DataSet &balances);
// Adds OWED and TOTAL to a query of CustBal rows before it opens: what the
// customer owes now, and what it owes once its work in progress is invoiced
// (C.I.V.), the balance, future and work in progress less its credit.
void AddBalanceFields(db::DataSet &balances);

// The customer's documents (:ID), with :Entity when `byEntity`.
QString CardDocumentsSql(bool byEntity);
// Adds INVTOTAL, MESSAGES, COMPLAINTS, DT_DSP and HASIMAGE to a documents
// query before it opens; `lookups` says whether the lookups are open (the
// page's tab was clicked), else the three derived marks stay empty.
void AddDocumentFields(db::DataSet &documents, const bool *lookups);

// The purchase orders raised for the customer's documents (:ID), with
// :Entity when `byEntity`.
QString CardPurchaseOrdersSql(bool byEntity);
// Adds POCost and DT_DSP.
void AddPurchaseOrderFields(db::DataSet &orders);

// Messages about the customer (:ID) by status, and, when `oneUser`, only
// those addressed to :User (compared upper-cased).
QString CardMessagesSql(bool completed, bool oneUser);
// Complaints of the customer (:ID) by status, and, when `oneUser`, only
// those to be actioned by :User.
QString CardComplaintsSql(bool completed, bool oneUser);

// A document's plan.
struct PlanState {
    bool exists = false; // the document has a note row
    bool hasImage = false;
    bool isPdf = false;
};
PlanState PlanOf(db::Connection &con, const QString &docType, const QString &docNumber);

// The bytes a chosen plan file is stored as, by its extension: PNG and PDF
// as they are, JPEG and BMP turned into PNG in memory; nothing for any
// other extension or a picture that cannot be read.
struct PlanFile {
    QByteArray bytes;
    bool isPdf = false;
};
std::optional<PlanFile> ReadPlanFile(const QString &path);

// Stores the plan in the document's note row (made when missing) in one
// unit of work; removes it (picture cleared, not a PDF). Blank type: nothing.
void StorePlan(db::Connection &con, const QString &docType, const QString &docNumber, const PlanFile &plan);
void RemovePlan(db::Connection &con, const QString &docType, const QString &docNumber);

// The open-file filter of the plan button.
QString PlanFileFilter();

} // namespace zarn::cm
