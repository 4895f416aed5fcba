#pragma once
// The "AR Sales Aging Report": the open receivables of order documents aged
// by the document's salesperson (current, over 30, 60 and 90 and the
// balance), each salesperson's unapplied payments set against the oldest
// amounts, one "Un-Assigned" line for documents without a salesperson and
// the grand total. The period starts are dates the user may change, preset
// from the AR periods.
//
// Contract: a current AR period missing from PERIODS raises EZarnException
// 6006 (157) when the dialog is made. A salesperson that is NULL and one
// that is blank are the same "Un-Assigned" group. Ledger rows dated after
// the end date are left out. Errors while building raise 6005 with the cause.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Money.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QDate>
#include <utility>
#include <vector>

class QDateEdit;
class QPushButton;

namespace zarn::ar {

struct SalesAgingDates {
    QDate currentStart, currentEnd, over30Start, over60Start;
};

struct SalesAgingRecord {
    db::Money current, over30, over60, over90, total, unapplied;
};

struct SalesAgingRow {
    QString salesman;
    QDate date;
    db::Money balance;
    QString type;
};

struct SalesAging {
    std::vector<std::pair<QString, SalesAgingRecord>> people; // in the order names first appear
    SalesAgingRecord unassigned;
};

// The aging of the rows (any order), unapplied amounts set off.
SalesAging AgeSalesRows(const std::vector<SalesAgingRow> &rows, const SalesAgingDates &dates);

class TfrmSalesAgingRpt : public reportcontrols::TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmSalesAgingRpt(QWidget *parent = nullptr);
    SalesAgingDates Dates() const;
    void SetDates(const SalesAgingDates &dates);

private:
    void bbnPickClick();
    QDateEdit *dbeCurrStart, *dbeCurrEnd, *dbePlus30, *dbePlus60;
    QPushButton *bbnPick;
};

class TSalesAgingReport : public TKvoReport {
public:
    TSalesAgingReport();
    TfrmSalesAgingRpt *Dialog() const { return dialog_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmSalesAgingRpt *dialog_ = nullptr;
};

// The main menu's command: the dialog, then the output dialog on OK.
void ShowSalesAgingReport();

} // namespace zarn::ar
