#pragma once
// The budget: one amount per period of the year for every account with a
// budget category. "Initialize Budget File" rebuilds BUDGET from the chart
// with empty amounts, in one transaction on a second connection, so other
// users see the old budget or the new one; "Edit Budget" edits one
// account's amounts at a time.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::gl {

class TfrmEditBudget : public QDialog {
    Q_OBJECT
public:
    // 6055 (295) when the budget is empty; the first budget row's account
    // refused as on leaving the edit: the dialog is not made.
    explicit TfrmEditBudget(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmEditBudget() override;
    // Leaving the account edit: 6006 (82) for an account not in ACCT, 6295
    // for a category other than "IN" or "EX", 6006 (296) for an account
    // without a budget row; the current row is stored before another is
    // shown. Raises.
    void edAcctExit();
    void bbnPickClick();
    // Stores the amounts shown for the current account.
    void Post();
    // "Income", "Expense" or "Unknown"; the total of the periods the year has.
    QString DSP_CAT() const;
    db::Money DSP_TOTAL() const;
    QString CurrentAccount() const { return current_; }

    QLineEdit *edAcct;
    QLabel *lblDesc, *lblCat, *lblTotal;
    QList<QLineEdit *> edPeriods; // PD1 .. PD13
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Load(const QString &acct);
    void ShowTotal();

    db::ConnectionPtr con_;
    QString current_, category_;
    int periods_ = 12;
    bool discard_ = false;
};

class TfrmInitialiseBudget {
public:
    // 6115 (1003) when the chart cannot be read.
    explicit TfrmInitialiseBudget(db::ConnectionPtr con);
    // Asks 13050; rebuilds the budget on a clone of the connection; 5045
    // after a rebuild that committed. A failure rolls the whole rebuild
    // back and raises "Error Initialising budget.".
    void InitialiseBudgetFile();

private:
    db::ConnectionPtr con_;
    int accounts_ = 0;
};

void RunEditBudget();
void RunInitialiseBudget();

} // namespace zarn::gl
