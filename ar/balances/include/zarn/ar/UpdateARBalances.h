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
#include <functional>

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
