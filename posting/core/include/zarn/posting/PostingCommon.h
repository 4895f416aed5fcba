#pragma once
// The posting window: what a posting run is posting (the information box),
// how far it is (the progress box) and what it did (the log), with the one
// button that cancels the run and, once the run is over, closes the window.
//
// Contract: the window never runs anything itself. The controller and the
// statement runner add log lines and set the shown values. Log lines, the
// line being done and the progress are shown in batches: every 15th log line
// and every setter let pending window events through (which is when a click
// on Cancel is noticed, Aborted) and show what came since, but no more often
// than a few times a second after the first time, however many lines a run
// logs. Reading the log list or the line being done shows what is pending
// first. Finish ends a run: without an
// error logged the window closes; with one the first error is said as a
// message (17326) and the window stays open, modal through the prompt
// service, so that the log can be read. A warning (something the run
// passed over) does not fail the run, but it too keeps the window open at
// Finish, with its log shown.

#include "zarn/db/Money.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zarn::posting {

using db::Money;

// One entry of the log.
struct TLine {
    enum : quint8 { Heading = 0, Error = 1, Status = 2, Warning = 3 };
    quint8 Kind = Status;
    QString Text;
};

class TfrmPostingCommon : public QDialog {
    Q_OBJECT
public:
    // Which label pairs the information box shows.
    enum InfoItem { iiBatch = 1, iiTotal = 2, iiPeriod = 4, iiDRCR = 8, iiCustom = 16 };

    explicit TfrmPostingCommon(QWidget *owner = nullptr);
    ~TfrmPostingCommon() override;

    void AddHeading(const QString &text);
    void AddStatus(const QString &text);
    void AddError(const QString &text);
    void AddWarning(const QString &text);

    void SetInfoItems(int bits);
    int InfoItems() const { return infoItems_; }
    void SetBatchText(const QString &text);
    void SetPeriodText(const QString &text);
    void SetCustomText(const QString &text);
    void SetCustomCaption(const QString &text);
    void SetTotal(Money amount);
    void SetDebits(Money amount);
    void SetCredits(Money amount);

    void SetProgressMax(int n);
    // Ignored when `n` exceeds the maximum.
    void SetProgress(int n);
    void StepProgress();
    void ResetProgress();
    int Progress() const;
    int ProgressMax() const;

    // The end of a run (see the contract above).
    void Finish();

    bool HadError() const { return hadError_; }
    bool HadWarning() const { return hadWarning_; }
    bool Aborted() const { return aborted_; }
    const QList<TLine> &Log() const { return log_; }

    // The controls, by their names, for tests and pictures (what is pending
    // shown first).
    QLabel *Doing() const
    {
        showPending();
        return lbDoing_;
    }
    // Why a failed run failed: its first error, shown without the details.
    QLabel *Reason() const { return lbReason_; }
    QPushButton *AbortButton() const { return bbnAbort_; }
    // The log's rows are read through its model (one row per log line).
    QListView *LogList() const
    {
        showPending();
        return lbLog_;
    }

private:
    void addLine(quint8 kind, const QString &text);
    // Lets window events through and shows what is pending, unless that was
    // done a moment ago (the first time always).
    void processEvents();
    // The log lines, the line being done and the progress not shown yet put
    // into the controls in one go; painted when events are let through.
    void showPending() const;
    void showDetails();
    void buttonClicked();
    void showDRCR();

    QGroupBox *gbInfo_, *gbProgress_, *gbLog_;
    QLabel *lbBatch_, *lbBatchDisp_, *lbCust_, *lbCustomDisp_, *lbTotal_, *lbTotalDisp_;
    QLabel *lbDRCR_, *lbDRCRDisp_, *lbPeriod_, *lbPeriodDisp_;
    QCheckBox *ckbShowDetails_;
    QLabel *lbDoing_;
    QLabel *lbReason_;
    QProgressBar *guProgress_;
    QListView *lbLog_;
    // Shows `log_` up to `shownLines_` as the log's rows: no object per line.
    class LogModel;
    LogModel *logModel_;
    QWidget *pnlButtons_;
    QPushButton *bbnAbort_;

    QList<TLine> log_;
    // What the controls do not show yet: log_ from `shownLines_` on, the
    // line being done, and the progress (the bar's own value once shown).
    mutable qsizetype shownLines_ = 0;
    mutable QString pendingDoing_;
    mutable bool doingPending_ = false;
    int progress_ = 0;
    int logCounter_ = 0;
    bool hadError_ = false;
    QString firstError_;
    bool hadWarning_ = false;
    bool aborted_ = false;
    bool finished_ = false;
    int infoItems_ = 0;
    Money debits_, credits_;
    QElapsedTimer pumpClock_;
};

} // namespace zarn::posting
