#pragma once
// The purchase-order dispatch report's writer: orders with a dispatch date,
// by date and vendor, each line's quantity still to come; with the cost
// right also the line values with vendor, date and grand totals and the
// status legend. Dates and method keys reach the statement bound.

#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zarn::db {
class Table;
}
namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
class TKvoRptDateRng;
class TKvoRptRadioGroup;
} // namespace zarn::reportcontrols

namespace zarn::ip {

enum TDispatchStatus { dsAll = 0, dsUnposted, dsPosted, dsReceipted, dsBackOrder, dsClosed, dsCancelled };

struct TDispatchChoice {
    QDate start, end;        // exact: the days; approximate: the first days of the months
    bool approximate = false;
    int status = dsAll;
    QList<int> methods;      // empty: all
    bool datePerPage = false;
    bool showCosts = false;  // common right 3
};

class TDispatchReport : public TKvoReport {
public:
    explicit TDispatchReport(TDispatchChoice choice);

    // The selection statement and its bound values.
    static QString SelectSql(const TDispatchChoice &choice, QMap<QString, QVariant> &params);
    // The order's status letter; closed orders print "C", as the legend names them.
    static QString StatusLetter(bool posted, bool received, bool closed, bool apDocket, bool cancelled);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TDispatchChoice choice_;
    TWidths widths_;
    TAligns aligns_;
    QStringList titles_;
};

// The report's choices ("Dispatch Report"): exact dates (a range of the
// dialog's own parameter row, with the calendar pick) or approximate months
// (month lists and year edits), the status, the dispatch methods (All or
// those picked) and one date per page. Refusals (6042, 6043, 6097) keep it
// open.
class TfrmDispatchReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDispatchReport(QWidget *parent = nullptr);
    ~TfrmDispatchReport() override;
    // OK: true and closes when the choices hold.
    bool Accept();
    TDispatchChoice Choice() const;
    bool Approximate() const;
    // "Exact" shows the date range, "Approximate " the month group.
    void rptDateTypeClick();
    // OK while All is ticked or a method is picked and, for approximate
    // months, both years are filled in.
    void SetOK();
    // Leaving a year edit: a non-blank year must be a whole number (6097).
    bool YearExit(QLineEdit *edit);
    // Pick: the calendar for the focused date, or the method pick list.
    void bbnPickClick();
    void SetDates(const QDate &start, const QDate &end);

    reportcontrols::TKvoRptRadioGroup *rptDateType = nullptr, *rptStatues = nullptr;
    reportcontrols::TKvoRptDateRng *rptDates = nullptr;
    reportcontrols::TKvoADSRptAllListBox *rptDispatchMethod = nullptr;
    QGroupBox *gbApproximate = nullptr;
    QComboBox *cmbMonthStart = nullptr, *cmbMonthEnd = nullptr;
    QLineEdit *edYearStart = nullptr, *edYearEnd = nullptr;
    QCheckBox *ckbDatePerPage = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate Start() const;
    QDate End() const;
    QDate MonthStart(const QComboBox *month, const QLineEdit *year) const;

    std::unique_ptr<db::Table> tblUser_;
    QString tableName_;
    bool checkingYear_ = false;
};

// The command: the dialog, then the report through the print dialog.
void RunDispatchReport();
void InstallDispatchReport();

} // namespace zarn::ip
