#include "zarn/base/SingleInstance.h"

#include "zarn/common/Messages.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/db/PrivateFiles.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace zarn {

namespace {

// How long a later copy waits for the running copy's answer. The running
// copy answers from its event loop, which runs in every dialog too; one busy
// longer than this counts as not answering.
constexpr int kAnswerWaitMs = 5000;

// Brings forward the window the program named, else any window it shows,
// and on top of it the dialog the program waits in (the log-on, say).
// Answers whether a window came forward.
bool raiseWindows(QWidget *named)
{
    QWidget *window = named;
    if (!window) {
        const QWidgetList all = QApplication::topLevelWidgets();
        const auto shown = std::find_if(all.begin(), all.end(), [](QWidget *w) { return w->isVisible(); });
        window = shown != all.end() ? *shown : nullptr;
    }
    BringWindowForward(window);
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window)
        BringWindowForward(modal);
    return (window && window->isVisible()) || modal != nullptr;
}

// "raised\t<dataset>\n" or "unseen\t<dataset>\n".
QByteArray answerLine(bool raised, const QString &dataSet)
{
    return (raised ? QByteArrayLiteral("raised\t") : QByteArrayLiteral("unseen\t")) + dataSet.toUtf8() + '\n';
}

RunningCopy readAnswer(const QByteArray &line)
{
    RunningCopy copy;
    const int tab = line.indexOf('\t');
    if (tab < 0)
        return copy;
    const QByteArray state = line.left(tab);
    copy.answered = state == "raised" || state == "unseen";
    copy.raised = state == "raised";
    copy.dataSet = QString::fromUtf8(line.mid(tab + 1).trimmed());
    return copy;
}

// Asks the copy listening at `path` to come forward. A copy that holds the
// lock may not listen yet: it is called again for up to `patienceMs`.
// A local socket's path holds at most 107 bytes: past that the first copy
// could not listen and no second could call it forward, so the socket of a
// deeper instance path lies in a private folder of this user under /tmp
// (its lock stays where the path says).
QString socketPath(const QString &instancePath)
{
    if (QFile::encodeName(instancePath).size() <= 107)
        return instancePath;
    const QString shortDir = QStringLiteral("/tmp/zarn-%1").arg(db::currentOsLogin());
    try {
        db::MakePrivateFolder(shortDir);
    } catch (const db::DbError &) {
        return instancePath; // another user's or a link: run uncalled rather than trust it
    }
    return shortDir + QStringLiteral("/zarn-")
           + QString::fromLatin1(QCryptographicHash::hash(instancePath.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

bool callForward(QLocalSocket &socket, const QString &path, int patienceMs)
{
    const QDeadlineTimer patience(patienceMs);
    while (true) {
        socket.connectToServer(path);
        if (socket.waitForConnected(2000))
            break;
        if (patience.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write("raise\n");
    return socket.waitForBytesWritten(2000);
}

// The called copy's answer, or none when it gives none in time. An event
// loop rather than a blocking wait: the running copy may be served by this
// very thread (tests hold both ends in one process).
RunningCopy awaitAnswer(QLocalSocket &socket)
{
    QEventLoop loop;
    QTimer::singleShot(kAnswerWaitMs, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine())
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    if (!socket.canReadLine())
        loop.exec();
    return socket.canReadLine() ? readAnswer(socket.readLine()) : RunningCopy{};
}

void hangUp(QLocalSocket &socket)
{
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}

} // namespace

QString InstancePath(const QString &title)
{
    // The user's own runtime folder, where others cannot squat on the names
    // (every program makes one when the session has none).
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // Two installations, or two settings files with their own datasets, are
    // two programs to the user: each keeps its own one copy.
    const QString installation = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    const QString settings = ZarnIniFolder();
    const QByteArray key =
        QStringList{title, db::currentOsLogin(), installation, settings}.join(QLatin1Char('\n')).toUtf8();
    return dir + QStringLiteral("/zarn-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

QString DataSetPlace(const IniDataSet &dataSet)
{
    if (dataSet.path.isEmpty())
        return LoadZarnResString(16015);
    const QString path = db::displayPath(dataSet.path);
    return dataSet.display.isEmpty() ? path : QStringLiteral("%1 (%2)").arg(dataSet.display, path);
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

void SingleInstanceGuard::setDataSet(const QString &where)
{
    dataSet_ = where;
}

bool SingleInstanceGuard::IsAlreadyRunning()
{
    if (server_.isListening())
        return false;
    const QString path = InstancePath(name_);
    lock_ = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // held for the program's life; only a dead holder frees it
    if (lock_->tryLock(0)) {
        const QString socket = socketPath(path);
        QLocalServer::removeServer(socket);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        server_.listen(socket); // without it the copy still runs; it just cannot be called forward
        return false;
    }
    const bool heldElsewhere = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    if (!heldElsewhere)
        return false; // the lock cannot be made at all: do not stop the user
    QLocalSocket socket;
    runningCopy_ = callForward(socket, socketPath(path), 1000) ? awaitAnswer(socket) : RunningCopy{};
    hangUp(socket);
    return true;
}

void SingleInstanceGuard::readRequest()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto handle = [this, socket] {
            if (!socket->readAll().contains("raise"))
                return;
            const bool raised = raiseWindows(window_);
            emit raiseRequested();
            socket->write(answerLine(raised, dataSet_.isEmpty() ? DataSetPlace(ReadIniDataSet()) : dataSet_));
            socket->flush();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        if (socket->bytesAvailable() > 0)
            handle();
    }
}

bool RequestRaise(const QString &title)
{
    QLocalSocket socket;
    const bool sent = callForward(socket, socketPath(InstancePath(title)), 0);
    hangUp(socket);
    return sent;
}

int ReportAlreadyRunning(const SingleInstanceGuard &guard, const QString &program)
{
    const RunningCopy &copy = guard.runningCopy();
    // A copy that did not answer works with this copy's settings file (the
    // lock's name says so), hence on the dataset it names.
    const QString where = copy.answered ? copy.dataSet : DataSetPlace(ReadIniDataSet());
    const int number = copy.raised ? 16013 : 16014;
    const QString text = FormatZarnMessage(number, {program, where});
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                 qPrintable(text));
    std::fflush(stderr);
    if (copy.raised)
        return 0;
    ui::showMessage(ui::MessageKind::Warning, number, text);
    return 1;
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
