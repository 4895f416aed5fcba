#pragma once
// Runs one long statement for a report (typically EXECUTE PROCEDURE of a
// procedure that fills work tables) while the dialog stays responsive,
// optionally with a progress window, and reports its end and any failure.
//
// A statement that needs the caller's temporary tables runs on the caller's
// connection, so it runs in the caller's (main) thread: it starts on the next
// turn of the event loop, and the progress callback a procedure calls keeps
// the event loop turning. Only the main thread touches windows.

#include "zarn/base/SmallDialogs.h"
#include "zarn/db/Connection.h"

#include <QDialog>
#include <QHash>
#include <QMutex>
#include <functional>

namespace zarn::reports {

// The base kit's progress window (SmallDialogs.h).
using zarn::TfrmProgress_Package;

// A new progress window, shown; the caller frees it.
TfrmProgress_Package *ShowProgress(const QString &caption);

// One progress window per running statement, found by its identifier.
class TProgressManager {
public:
    // A window for `id`, unless it has one.
    void NewForm(int id);
    void RemoveForm(int id);
    TfrmProgress_Package *ProgRec(int id);
    void UpdateProgress(int id, int pos);

private:
    QMutex lock_;
    QHash<int, TfrmProgress_Package *> forms_;
};

TProgressManager &ProgressManager();

// What a procedure calls with its progress: moves the window of `callbackId`
// and lets the event loop turn. Answers 0 (go on).
int CallBackUpdateProgress(int percent, int callbackId);

class TProgressThread : public QObject {
    Q_OBJECT
public:
    // Made idle; the caller sets OnError and OnTerminate and calls Resume.
    TProgressThread(const QString &sql, db::ConnectionPtr connection, bool showProgress);
    // The same with the statement's values bound.
    TProgressThread(const QString &sql, const db::Params &params, db::ConnectionPtr connection, bool showProgress);
    ~TProgressThread() override;

    // Starts the statement on the next turn of the event loop. The object
    // frees itself after OnTerminate.
    void Resume();
    // Runs the statement now: a failure never raises but is handed to
    // OnError (the database's code, 0 for other failures, and the message).
    void Execute();

    int ID() const { return id_; }
    const QString &ErrorText() const { return errorText_; }
    int ErrorCode() const { return errorCode_; }

    std::function<void(TProgressThread &)> OnError;
    std::function<void(TProgressThread &)> OnTerminate;

private:
    QString sql_;
    db::Params params_;
    db::ConnectionPtr connection_;
    bool showProgress_;
    int id_;
    QString errorText_;
    int errorCode_ = 0;
};

} // namespace zarn::reports
