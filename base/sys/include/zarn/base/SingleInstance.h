#pragma once
// One running copy per program title, operating-system user, installation
// folder and settings file. The first copy holds a lock file for its whole
// life (freed by the system when the process ends, however it ends) and
// listens on a local socket; a later copy asks it to come forward, learns
// whether a window came forward and on which dataset the first copy works,
// says so and ends. A copy from another installation folder, or one with
// another settings file (another home folder, hence other datasets), is
// another program and starts beside it.

#include "zarn/base/Settings.h"

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace zarn {

class LocalListener;

// What the running copy answered to a later copy's call.
struct RunningCopy {
    bool answered = false; // it answered at all
    bool raised = false;   // it brought one of its windows forward
    QString dataSet;       // where it works (SingleInstanceGuard::setDataSet)
};

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString &title, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when another copy with this title runs; it has been asked to come
    // forward and its answer is in runningCopy() (the answer stays true
    // whether or not it could be reached). False makes this process the
    // running copy.
    bool IsAlreadyRunning();
    const RunningCopy &runningCopy() const { return runningCopy_; }

    // The window a request brings forward; until one is set, the active
    // dialog or any visible window of the program.
    void setWindow(QWidget *window);
    // Where this copy works, told to a later copy; until set, the dataset
    // the settings file names.
    void setDataSet(const QString &where);

signals:
    void raiseRequested();

private:
    // Answers one later copy's call: "raise" brings a window forward.
    QByteArray answer();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<LocalListener> listener_;
    QPointer<QWidget> window_;
    QString dataSet_;
    RunningCopy runningCopy_;
};

// The path of the lock and socket of a title: in the user's runtime folder,
// named by a hash of the title, the user, the installation folder and the
// settings file, so it is safe for any title ("Inventory/Purchasing").
QString InstancePath(const QString &title);

// Asks the running copy with this title to come forward, without waiting
// for its answer; false when none could be called.
bool RequestRaise(const QString &title);

// Tells the user of a start that found `guard`'s copy running, `program`
// being the program's name as the user knows it ("Tarrowdale"): one line on
// standard error, and message 16014 when no window of the running copy came
// forward. Answers the exit code: 0 when a window came forward, else 1.
int ReportAlreadyRunning(const SingleInstanceGuard &guard, const QString &program);

// A dataset as the user knows it: its display name and path ("Demo shop
// (/data/demo.db)"), without a password; text 16015 when there is none.
QString DataSetPlace(const IniDataSet &dataSet);

// Restores a minimised window, else brings it to the front.
void BringWindowForward(QWidget *window);

} // namespace zarn
