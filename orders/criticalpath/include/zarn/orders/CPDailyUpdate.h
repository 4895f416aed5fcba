#pragma once
// Once a day the first Order Entry or Contact Management program started
// moves the planned start of the stage after every overdue current stage to
// today, so that every later planned date follows. The day is claimed with
// one conditional update of Sys.LASTCPUD, so two programs starting together
// give one run. The run works on a thread with a connection of its own;
// closing the program stops it between documents and waits for it.

#include "zarn/db/Connection.h"
#include "zarn/orders/CPDayClaim.h"
#include "zarn/orders/CPModel.h"

#include <QDate>
#include <QThread>
#include <atomic>
#include <memory>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

// The demo shop's delay lists, and a critical path on order `number` whose
// current stage was due to end the day before `today`.
void AddDemoCriticalPath(db::Connection &con, const QString &number, const QDate &today);
// What the critical-path reports show of the demo shop: departments, a task
// that is not reported, paths on the other orders (one in progress, one about
// to overrun its days), a finished path on an invoice, a running path on a
// quote, and a dozen recorded delays over the three months before `today`.
void AddDemoCriticalPathReports(db::Connection &con, const QDate &today);

// The run over one connection, usable on any thread that owns it.
class TdmUpdateCPDays {
public:
    explicit TdmUpdateCPDays(db::ConnectionPtr trans, QDate today = QDate::currentDate());

    // Every document whose current stage was planned to end before today.
    // `stop` is looked at between documents. Answers the documents moved;
    // `overdue`, when given, is set to the overdue documents found, moved or
    // not (a last stage, a failed write).
    int UpdateOverdueJobs(const std::atomic<bool> *stop = nullptr, int *overdue = nullptr);
    // Moves one document; false when its path cannot be loaded or written
    // (logged, nothing of it changed).
    bool ShiftOverdueJob(const QString &number, const QString &type, int currentStage);
    // A path that cannot be loaded ends the whole run with its error, instead
    // of being skipped (a failed write is still skipped).
    void RaiseLoadFailures(bool raise) { raiseLoadFailures_ = raise; }

private:
    db::ConnectionPtr trans_;
    QDate today_;
    TCPRoot root_;
    bool raiseLoadFailures_ = false;
};


class TCPUpdateThread : public QThread {
    Q_OBJECT
public:
    // The thread opens its own connection to `connectPath` (no login of its
    // own: the path's user) when it starts.
    explicit TCPUpdateThread(const QString &connectPath, QObject *parent = nullptr);
    void RequestStop() { stop_ = true; }
    int Moved() const { return moved_; }

protected:
    void run() override;

private:
    QString path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> moved_{0};
};

// Claims today for this program (true when no program has yet) and starts
// the run on the program's connection path. Called by a main window when it
// is shown; the window goes on at once.
bool StartCPDailyUpdate(TdmSys &sys);
// Starts the run of a day this program has claimed (ClaimCPDayFor).
bool StartClaimedCPDailyUpdate(TdmSys &sys);
// Stops a running update between documents and waits for it (called when
// the program closes; also safe when none runs).
void StopCPDailyUpdate();
// Waits for a running update to finish by itself; answers the documents it moved.
int WaitCPDailyUpdate();

} // namespace zarn::orders
