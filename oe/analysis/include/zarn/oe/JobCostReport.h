#pragma once
// The job cost report of the Order Entry program: the job-costing entries
// of a range of jobs in full with a total per job (detail), or one line per
// job with its income, expense and their difference (summary).

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::reportcontrols {
class TKvoRptNVC;
}

namespace zarn::oe {

class TfrmOEJCSD : public TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmOEJCSD(bool detail, QWidget *parent = nullptr);

    // The range as stored: right-justified to six characters.
    QString Start() const { return start_; }
    QString End() const { return end_; }
    // As typing and leaving the edit stores it: trimmed, right-justified,
    // refused with 6006 when no job has that number.
    void SetStart(const QString &typed);
    void SetEnd(const QString &typed);
    void bbnOKClick();

    QLineEdit *dbeStart, *dbeEnd;
    QLabel *lbStartDesc, *lbEndDesc;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnPick;
    reportcontrols::TKvoRptNVC *rptNVCStart, *rptNVCend;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString stored(const QString &typed, const QString &previous) const;
    void showRange();
    void pick();
    void setOK();
    QString start_, end_;
};

class TJobCostReport : public TKvoReport {
public:
    explicit TJobCostReport(bool detail);
    TfrmOEJCSD *Dialog() const { return dialog_; }
    bool Detail() const { return detail_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    bool detail_;
    TfrmOEJCSD *dialog_ = nullptr;
};

// True only when the dialog ended with OK and an output then finished.
bool ShowJobCostReport(bool detail);

} // namespace zarn::oe
