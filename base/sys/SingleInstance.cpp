#include "zarn/base/SingleInstance.h"

#include "zarn/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

namespace zarn {

namespace {

// The user's own runtime folder, where others cannot squat on the names.
QString instancePath(const QString &title)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + InstanceName(title);
}

} // namespace

QString InstanceName(const QString &title)
{
    const QByteArray key = (title + QLatin1Char('\n') + db::currentOsLogin()).toUtf8();
    return QStringLiteral("zarn-") + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstanceGuard::SingleInstanceGuard(const QString &title, QObject *parent)
    : QObject(parent), name_(title)
{
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::readRequest);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    server_.close();
}

void SingleInstanceGuard::setWindow(QWidget *window)
{
    window_ = window;
}

bool SingleInstanceGuard::IsAlreadyRunning()
{
    if (server_.isListening())
        return false;
    const QString path = instancePath(name_);
    lock_ = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // held for the program's life; only a dead holder frees it
    if (lock_->tryLock(0)) {
        QLocalServer::removeServer(path);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        server_.listen(path); // without it the copy still runs; it just cannot be called forward
        return false;
    }
    const bool heldElsewhere = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    if (!heldElsewhere)
        return false; // the lock cannot be made at all: do not stop the user
    RequestRaise(name_);
    return true;
}

void SingleInstanceGuard::readRequest()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto handle = [this, socket] {
            if (socket->readAll().contains("raise")) {
                BringWindowForward(window_);
                emit raiseRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        if (socket->bytesAvailable() > 0)
            handle();
    }
}

bool RequestRaise(const QString &title)
{
    QLocalSocket socket;
    socket.connectToServer(instancePath(title));
    if (!socket.waitForConnected(2000))
        return false;
    socket.write("raise\n");
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return sent;
}

void BringWindowForward(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace zarn
