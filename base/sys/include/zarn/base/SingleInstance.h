#pragma once
// One running copy per program title and operating-system user. The first
// copy holds a lock file for its whole life (freed by the system when the
// process ends, however it ends) and listens on a local socket; a later copy
// asks it to come forward and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace zarn {

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString &title, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when another copy with this title runs; it has been asked to come
    // forward (the answer stays true whether or not it could be reached).
    // False makes this process the running copy.
    bool IsAlreadyRunning();

    // The window a request brings forward.
    void setWindow(QWidget *window);

signals:
    void raiseRequested();

private:
    void readRequest();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QPointer<QWidget> window_;
};

// The name of the lock and socket of a title, unique per operating-system
// user and safe for any title ("Inventory/Purchasing").
QString InstanceName(const QString &title);

// Asks the running copy with this title to come forward; false when none
// answered.
bool RequestRaise(const QString &title);

// Restores a minimised window, else brings it to the front.
void BringWindowForward(QWidget *window);

} // namespace zarn
