#pragma once
// The critical-path job reports of the Order Entry program. Four list
// reports ("Jobs On", "Delayed Jobs", "Jobs Overdue", "Jobs in Progress")
// come from one query builder and differ only in title, state and date
// conditions, ordering and last columns; every value a user chose (task,
// department, dates) is bound, never spliced. Each writer owns its dialog.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QDate>
#include <functional>
#include <memory>

class QPushButton;

namespace zarn::reportcontrols {
class TKvoRptAllCmb;
class TKvoRptDateRng;
class TKvoRptRadioGroup;
} // namespace zarn::reportcontrols

namespace zarn::oe {

class TCPDateParams;

enum class TCPListKind { JobsOn, Delayed, Overdue, InProgress };

// The parameter dialog of the list reports: the date range ("Jobs On" and
// "Delayed Jobs" only), the task and department choices and "Tasks Reported On".
class TfrmCPRptJobs : public reportcontrols::TKvoRptForm {
    Q_OBJECT
public:
    TfrmCPRptJobs(TCPListKind kind, const db::ConnectionPtr &con, QWidget *parent = nullptr);
    ~TfrmCPRptJobs() override;

    TCPListKind Kind() const { return kind_; }
    const db::ConnectionPtr &Connection() const { return con_; }
    // The date range; null for the overdue dialog.
    TCPDateParams *Dates() const { return dates_.get(); }

    // The data query's text and bound values.
    QString DataSql(db::Params &params, const QDate &today = QDate::currentDate()) const;

    reportcontrols::TKvoRptDateRng *rptDates = nullptr;
    reportcontrols::TKvoRptAllCmb *rptTasks, *rptDepartments;
    reportcontrols::TKvoRptRadioGroup *rptOptions;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;

    void accept() override;

private:
    void optionsChanged();

    TCPListKind kind_;
    db::ConnectionPtr con_;
    std::unique_ptr<TCPDateParams> dates_;
};

class TfrmCPRptJobsOn : public TfrmCPRptJobs {
public:
    explicit TfrmCPRptJobsOn(const db::ConnectionPtr &con, QWidget *parent = nullptr)
        : TfrmCPRptJobs(TCPListKind::JobsOn, con, parent) {}
};
class TfrmCPRptJobsDelayed : public TfrmCPRptJobs {
public:
    explicit TfrmCPRptJobsDelayed(const db::ConnectionPtr &con, QWidget *parent = nullptr)
        : TfrmCPRptJobs(TCPListKind::Delayed, con, parent) {}
};
class TfrmCPRptJobsOverdue : public TfrmCPRptJobs {
public:
    TfrmCPRptJobsOverdue(bool overdue, const db::ConnectionPtr &con, QWidget *parent = nullptr)
        : TfrmCPRptJobs(overdue ? TCPListKind::Overdue : TCPListKind::InProgress, con, parent) {}
};

// The writer of the list reports.
class TCPJobsReport : public TKvoReport {
public:
    TCPJobsReport(TCPListKind kind, const db::ConnectionPtr &con);
    TfrmCPRptJobs &Dialog() const { return *dialog_; }
    static QString TitleOf(TCPListKind kind);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TCPListKind kind_;
    TfrmCPRptJobs *dialog_;
};

// A report body between the please-wait box's messages: `rows` adds the
// body lines (showing message 5001 once its data is read) and answers
// whether there were any; then the legend "A", "P", "S" and `lastLegend`,
// and the last page padded. A failure becomes 6005 with its text.
void MakeCPBody(TKvoReport &report, const std::function<bool()> &rows, const QString &lastLegend);

// Runs `report`'s dialog modally and, on OK, the output dialog.
void RunCPReport(TKvoReport &report);

void RunJobsOnReport();
void RunJobsDelayedReport();
void RunJobsOverdueReport();
void RunJobsInProgressReport();

} // namespace zarn::oe
