#pragma once
// The "Account Detail Report.": customer by customer, every invoice, late
// charge and unapplied payment with the rows recorded against it (same
// reference) and the customer's total; with a date range, the items of the
// range and those carried into it, each balanced as at the range end (later
// movements added back and not listed).
//
// Contract: customers in upper-cased company order, all of them or the ones
// ticked in the dialog's customer list; a customer with nothing to print gets
// no heading and no total; no matching ledger row prints no grand total.
// Dates and customer keys are bound. Errors while building raise 6005 with
// the cause. The range lives in a one-row parameter table whose fields refuse
// a missing or reversed date (6042, 6007 from the start, 6043 from the end);
// OK checks both again.

#include "zarn/base/KvoRept.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QDate>
#include <QStringList>
#include <memory>

class QPushButton;

namespace zarn::db {
class Table;
}
namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
class TKvoRptDateRng;
class TKvoRptRadioGroup;
}

namespace zarn::ar {

class TActDtRptDlg : public reportcontrols::TKvoRptForm {
    Q_OBJECT
public:
    explicit TActDtRptDlg(QWidget *parent = nullptr);
    ~TActDtRptDlg() override;
    bool DateRange() const;
    void SetDateRange(bool range);
    QDate Start() const;
    QDate End() const;
    // Writes both fields as typed ones are written (the checks apply).
    void SetDates(const QDate &start, const QDate &end);
    // Stores what the edits hold and raises the date messages when a date
    // range is chosen; accept() calls it.
    void CheckDates() const;
    // The customer keys the report is limited to; empty for all customers.
    QStringList CustomerKeys() const;

    void accept() override;

    reportcontrols::TKvoRptRadioGroup *rptDatesType;
    reportcontrols::TKvoRptDateRng *rptDates;
    reportcontrols::TKvoADSRptAllListBox *rptCustomers;
    QPushButton *bbnPick, *bbnOK;

private:
    void enableOK();

    std::unique_ptr<db::Table> mtblUser_;
};

class TActDtReport : public TKvoReport {
public:
    TActDtReport();
    TActDtRptDlg *Dialog() const { return dialog_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TActDtRptDlg *dialog_ = nullptr;
};

// The menu command and tool button: the dialog, then the print dialog on
// OK; false when the dialog was cancelled.
bool ShowAccountDetailReport();

} // namespace zarn::ar
