#pragma once
// Customer balances (CustBal) rebuilt from the receivables ledger (AR) as at
// the end of the current AR period: open amounts aged by period (current,
// over 30, 60 and 90), future movements, unapplied credit and the balance
// brought forward into the period.
//
// Contract: the current AR period must be in PERIODS, else EZarnException
// 6102 (157) and nothing is written. Each customer's row is written in its
// own unit of work and only its eight aged fields change (WIP and anything
// else saved meanwhile stays); a customer without a row gets one. The ledger
// is read in two passes ordered by customer, not one query per document.
// A run that fails part way leaves the customers done so far updated.

#include "zarn/ar/ARAgingBounds.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zarn::db {
class Connection;
}

namespace zarn::ar {

struct CustomerARBalance {
    db::Money balance, future, current, over30, over60, over90, credit, bForward;
    // What the customer owes: the aged balance less its unapplied credit.
    db::Money Due() const { return balance - credit; }
};

// One ledger row of a customer: a document (IN, LC, UN) with its movements
// (PA, CR, DR) by Reference.
struct ARMovement {
    QString type;
    db::Money amount;
    QDate date;
};
struct ARDocument {
    QString type;
    db::Money amount;
    QDate date;
    std::vector<ARMovement> movements;
};

// The aged position of one customer's documents.
CustomerARBalance AgeCustomerDocuments(const std::vector<ARDocument> &docs, const ARAgingBounds &bounds);

// The aged position of every customer (of `only` when it names any) from
// the ledger as it stands, in the database's order of ID: `each` hears the
// customer, its company name, its balance, the count done and the total.
// Nothing is written. EZarnException 6102 (157) when the current AR period
// is missing.
using CustomerARBalanceVisitor =
    std::function<void(const QString &id, const QString &company, const CustomerARBalance &balance, int done, int total)>;
void ForEachCustomerARBalance(db::Connection &con, const CustomerARBalanceVisitor &each, const QStringList &only = {});
// The same for the customers `ids`, by ID (empty when `ids` is).
std::map<QString, CustomerARBalance> CustomerARBalancesNow(db::Connection &con, const QStringList &ids);

// The whole run over every customer; `progress` (may be empty) hears each
// customer done with its company name, the count done and the total.
// Answers the number of customers written.
int RecomputeCustomerARBalances(db::Connection &con,
                                const std::function<void(const QString &company, int done, int total)> &progress = {});

// The dialog: "&Update" asks 5091 and runs; in automatic mode the run starts
// without the question and the dialog closes itself; silent mode shows
// nothing at all.
class TfrmUpdateARBalances : public QDialog {
    Q_OBJECT
public:
    TfrmUpdateARBalances(bool silent, bool automatic, QWidget *parent = nullptr);

    void bbnUpdateClick();
    bool Running() const { return running_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool silent_, automatic_;
    bool running_ = false;
    QPushButton *bbnOK_, *bbnUpdate_, *bbnHelp_;
    QLabel *lblExplain_;
    QGroupBox *grpProgress_;
    QLabel *lblCustomer_;
    QProgressBar *gauge_;
};

// The three ways in: from the menu (asks first), after a period change
// (starts by itself) and unattended (nothing shown).
void UpdateCustomerARBalances();
void UpdateCustomerARBalancesAuto();
void UpdateCustomerARBalancesSilent();

} // namespace zarn::ar
