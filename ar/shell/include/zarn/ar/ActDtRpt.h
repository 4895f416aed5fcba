#pragma once
// The "Account Detail Report.": customer by customer, every invoice, late
// charge and unapplied payment with the rows recorded against it (same
// reference) and the customer's total; with a date range, the items of the
// range and those carried into it, each balanced as at the range end (later
// movements added back and not listed).
//
// Contract: customers in upper-cased company order; a customer with nothing
// to print gets no heading and no total; no matching ledger row prints no
// grand total. Dates are bound. Errors while building raise 6005 with the
// cause; an empty or reversed range is refused at OK (6042, 6007).

#include "zarn/base/KvoRept.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QDate>

class QDateEdit;
class QGroupBox;

namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
}

namespace zarn::ar {

class TActDtRptDlg : public reportcontrols::TKvoRptForm {
    Q_OBJECT
public:
    explicit TActDtRptDlg(QWidget *parent = nullptr);
    bool DateRange() const;
    void SetDateRange(bool range);
    QDate Start() const;
    QDate End() const;
    void SetDates(const QDate &start, const QDate &end);
    // Raises the date messages; accept() calls it.
    void CheckDates() const;

    void accept() override;

private:
    reportcontrols::TKvoRptRadioGroup *rptDatesType;
    QGroupBox *rptDates;
    QDateEdit *edStart, *edEnd;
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
