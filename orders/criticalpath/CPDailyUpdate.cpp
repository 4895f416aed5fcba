/*
 * Moves overdue critical paths on a low-priority background thread. StartCPDailyUpdate claims the
 * day and hands over to StartClaimedCPDailyUpdate, whose thread opens its own connection and runs
 * UpdateOverdueJobs. That reads the jobs, picks those whose current stage ended before today and
 * has ShiftOverdueJob start the next stage today. Start, stop and wait share one process-wide
 * thread pointer without a lock, so they belong on one thread.
 */
#include "zarn/orders/CPDailyUpdate.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QCoreApplication>
#include <QDebug>

namespace zarn::orders {

namespace {

// A load failure on its way out of the run, past the handler that skips
// failed documents.
struct LoadFailure {
    std::exception_ptr error;
};

} // namespace

TdmUpdateCPDays::TdmUpdateCPDays(db::ConnectionPtr trans, QDate today)
    : trans_(std::move(trans)), today_(today), root_(trans_)
{
}

int TdmUpdateCPDays::UpdateOverdueJobs(const std::atomic<bool> *stop, int *overdue)
{
    if (overdue)
        *overdue = 0;
    struct Job {
        QString number, type;
        int stage;
    };
    std::vector<Job> jobs;
    {
        // The list is read in full and its query ended before any path is moved, because the moves
        // write through the same connection.
        db::Query list(trans_, QStringLiteral("SELECT O.Number, O.Type, O.CP_Stage FROM OE O WHERE CP_Stage <> -1 "
                                              "ORDER BY O.Number, O.Type"));
        for (list.open(); !list.eof(); list.next())
            jobs.push_back({list[QStringLiteral("Number")].asString(), list[QStringLiteral("Type")].asString(),
                            list[QStringLiteral("CP_Stage")].asInteger()});
    }
    db::Query stage(trans_, QStringLiteral("SELECT PEDate FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND ID = :I"));
    int moved = 0;
    for (const Job &job : jobs) {
        // Tested between jobs, so a move already begun is completed before the loop ends.
        if (stop && *stop)
            break;
        stage.close();
        stage.setParam(QStringLiteral("N"), job.number);
        stage.setParam(QStringLiteral("T"), job.type);
        stage.setParam(QStringLiteral("I"), job.stage);
        stage.open();
        if (stage.eof())
            continue; // no current-stage row
        const QDate end = stage[QStringLiteral("PEDate")].asDate();
        // A stage that ends today is not overdue yet: if today is the 10th, only an end on the 9th
        // or earlier goes on.
        if (!end.isValid() || end >= today_)
            continue;
        // Counted before the move is tried, so this total can exceed the returned one, for
        // instance when the job is already in its last stage.
        if (overdue)
            ++*overdue;
        if (ShiftOverdueJob(job.number, job.type, job.stage))
            ++moved;
    }
    return moved;
}

bool TdmUpdateCPDays::ShiftOverdueJob(const QString &number, const QString &type, int currentStage)
{
    try {
        try {
            root_.Load(number, type);
        } catch (const std::exception &) {
            // Without raiseLoadFailures_ the error goes to the outer std::exception handler, which
            // logs it and lets the run continue. With it, the wrapped error reaches the caller and
            // ends the run.
            if (!raiseLoadFailures_)
                throw;
            root_.Clear();
            throw LoadFailure{std::current_exception()};
        }
        const int at = root_.IndexOf(root_.FindNode(currentStage));
        // A negative index means the stage is not in the loaded path, and the last stage has no
        // successor to start. With four stages, index 3 stops here, while index 1 gives node 2
        // today's start.
        if (at < 0 || at == root_.GetCount() - 1)
            return false;
        root_.GetNode(at + 1)->SetPSDate(today_);
        sqlstatements::TSQLLines lines;
        for (const sqlstatements::TSQLStatement &s : root_.ChangeStatements())
            lines.AddSQL(s);
        sqlstatements::RunSQLLines(lines, *trans_);
        return lines.Count() > 0;
    } catch (const LoadFailure &f) {
        std::rethrow_exception(f.error);
    } catch (const std::exception &e) {
        // One broken path must not hold up the others.
        qWarning().noquote() << QStringLiteral("Critical path of %1 %2 not moved: %3")
                                    .arg(type, number.trimmed(), QString::fromUtf8(e.what()));
        root_.Clear();
        return false;
    }
}

TCPUpdateThread::TCPUpdateThread(const QString &connectPath, QObject *parent) : QThread(parent), path_(connectPath) {}

void TCPUpdateThread::run()
{
    // An exception that left run() would terminate the whole program.
    try {
        db::ConnectionPtr trans = db::Connection::open(path_);
        TdmUpdateCPDays dm(trans);
        moved_ = dm.UpdateOverdueJobs(&stop_);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("The daily critical-path update stopped: %1").arg(QString::fromUtf8(e.what()));
    }
}

namespace {

std::unique_ptr<TCPUpdateThread> &runningUpdate()
{
    static std::unique_ptr<TCPUpdateThread> thread;
    return thread;
}

} // namespace

bool StartCPDailyUpdate(TdmSys &sys)
{
    return ClaimCPDayFor(sys) && StartClaimedCPDailyUpdate(sys);
}

bool StartClaimedCPDailyUpdate(TdmSys &sys)
{
    StopCPDailyUpdate();
    auto &thread = runningUpdate();
    thread = std::make_unique<TCPUpdateThread>(sys.MainCon()->path());
    // Keeps later starts from adding a second connection. If no application object exists yet, the
    // flag stays false and the next start tries again.
    static bool stopsOnQuit = false;
    if (QCoreApplication *app = QCoreApplication::instance(); app && !stopsOnQuit) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { StopCPDailyUpdate(); });
        stopsOnQuit = true;
    }
    thread->start(QThread::LowPriority);
    return true;
}

void StopCPDailyUpdate()
{
    auto &thread = runningUpdate();
    if (!thread)
        return;
    thread->RequestStop();
    // Destroying a QThread that is still running is fatal, so the wait has to come before the
    // reset.
    thread->wait();
    thread.reset();
}

int WaitCPDailyUpdate()
{
    auto &thread = runningUpdate();
    if (!thread)
        return 0;
    thread->wait();
    // Read after wait(), when the thread can no longer change it, and before reset() destroys it.
    // A second call finds no thread and returns 0.
    const int moved = thread->Moved();
    thread.reset();
    return moved;
}

} // namespace zarn::orders
