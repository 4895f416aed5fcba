#pragma once
// Customer statements: the header selection, the three preparations (open
// item, balance brought forward, transaction) and their printing through the
// registered layouts, and the "Statements" dialog.
//
// Contract: the header selection binds every typed value (customer and type
// keys, the minimum balance). What a customer owes, and so who is chosen by
// the balance rules, is aged from the ledger at print time by the balance
// update's own rules, so that a statement never prints what an update long
// ago (or none) stored; the balance brought forward takes its figures from
// the aging run it makes first (Stmt), WIP always from CUSTBAL. "Balance
// Due" is the balance less the unapplied credit. The transaction preparation reads the selected
// customers' ledger in one statement and matches each invoice with its
// payments and adjustments in memory: a matched row counts for the first
// invoice only; what is left makes one "Unallocated." row per customer when
// it counts anything. Items dated after the current AR period's end are the
// future ones; an item on the end stays current.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include <QDialog>

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QLineEdit;
class QCheckBox;
class QPushButton;

namespace zarn {
class TdmSys;
}
namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
class TKvoRptCheckGroup;
class TKvoRptRadioGroup;
}

namespace zarn::ar {

enum class TStatementKind { OpenItem = 0, BoughtForward = 1, Transaction = 2 };

inline const QString kLayoutOpenItem = QStringLiteral("AR_StatementOpenItem");
inline const QString kLayoutBalanceForward = QStringLiteral("AR_StatementBalanceForward");
inline const QString kLayoutTransaction = QStringLiteral("AR_StatementTransaction");
inline const QString kLayoutBanking = QStringLiteral("AR_Banking");
inline const QString kLayoutReprintReceipt = QStringLiteral("AR_ReprintReceipt");

// Declares the five layouts (once).
void EnsureStatementLayouts();

struct TStatementOptions {
    TStatementKind kind = TStatementKind::OpenItem;
    bool byCustType = false;
    bool allCustomers = true;
    QStringList customers; // keys when not all
    bool allTypes = true;
    QStringList custTypes;
    bool orderById = false; // else by company name
    bool includeCredits = false;
    bool allBalances = true;
    db::Money minBalance;
    QDate date = QDate::currentDate();
};

// The header statement of `o` with its bound values, one ID per customer in
// statement order; the balance rules are applied after it, to the figures
// aged from the ledger.
QString StatementHeaderSql(const TStatementOptions &o, db::Params &params);
QStringList SelectStatementCustomers(db::Connection &con, const TStatementOptions &o);

// One detail row of any of the item tables.
struct TStatementItem {
    QString id, reference, invno, desc, type, oedt, jobno, jobdesc;
    QDate date;
    db::Money bal, amount, pstpay, payments, adjust;
    bool hasBal = true; // WIP rows leave BAL, PAYMENTS and ADJUST empty
};
using TStatementItems = std::vector<TStatementItem>;

// One ledger row as the matching reads it.
struct TLedgerRow {
    QString reference, invno, type, desc, oedt;
    QDate date;
    db::Money amount, bal;
};

// The transaction rows of one customer from the whole ledger of the
// customer in date order: each invoice (IN, LC with an amount) with its
// payments and adjustments, then the "Unallocated." row when the leftovers
// count anything. Settled invoices are dropped; BAL is computed.
TStatementItems MatchCustomerTransactions(const QString &id, const std::vector<TLedgerRow> &ledger);

struct TOpenItemData {
    TStatementItems current, future, payments;
};
struct TTransactionData {
    TStatementItems current, future, wip;
};

// The current AR period's end; raises 6006 (157) without the period.
QDate CurrentARPeriodEnd(db::Connection &con);

TOpenItemData PrepareOpenItems(db::Connection &con, const TStatementOptions &o, const QDate &periodEnd);
TTransactionData PrepareTransactions(db::Connection &con, const TStatementOptions &o, const QStringList &headerIds,
                                     const QDate &periodEnd);

// The aging run for the current AR period whose results the balance
// brought forward prints.
void RunStatementAging(db::Connection &con);

// Prepares and prints the statements of `o`: to the PDF file `pdfPath`
// when given, else through the output dialog. False when nothing printed.
bool PrintStatements(TdmSys &sys, const TStatementOptions &o, const QString &pdfPath = {});

class TfrmStatementsRave : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatementsRave(bool byCustType, QWidget *parent = nullptr);
    ~TfrmStatementsRave() override;

    TStatementOptions Options() const;
    // The kind's radio was clicked: re-ticks "All Balances", new pick SQL.
    void rgStatementTypeClick();
    void checkOKChange();
    // The minimum as typed: 6097 when no number, 6198 when negative.
    void SetMinBalText(const QString &text);
    void bbnOKClick();

    reportcontrols::TKvoRptRadioGroup *rgStatementType;
    reportcontrols::TKvoADSRptAllListBox *rptCustomers;
    reportcontrols::TKvoADSRptAllListBox *rptCustType;
    reportcontrols::TKvoRptRadioGroup *rgOrder;
    reportcontrols::TKvoRptCheckGroup *rptOps;
    QLineEdit *dbeDate;
    QCheckBox *ckbMinBal;
    QLineEdit *dbedMinBal;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;

private:
    bool byCustType_;
    db::Money minBal_;
    bool minBalSet_ = true;
};

// The menu's "Normal" (false) and "By Customer Type" (true).
void ShowStatements(bool byCustType);

} // namespace zarn::ar
