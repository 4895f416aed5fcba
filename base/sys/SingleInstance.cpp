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
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// The address of a local socket's path; false when the path does not fit.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// Sends all of `bytes`, the peer's end never raising a signal here.
bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Asks the copy listening at `path` to come forward: the connected socket,
// or -1 when none could be called. A copy that holds the lock may not
// listen yet: it is called again for up to `patienceMs`.
int callForward(const QString &path, int patienceMs)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return -1;
    const QDeadlineTimer patience(patienceMs);
    while (true) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            if (sendAll(fd, QByteArrayLiteral("raise\n")))
                return fd;
            ::close(fd);
            return -1;
        }
        ::close(fd);
        if (patience.hasExpired())
            return -1;
        QThread::msleep(50);
    }
}

// The called copy's answer, or none when it gives none in time. An event
// loop rather than a blocking wait: the running copy may be served by this
// very thread (tests hold both ends in one process).
RunningCopy awaitAnswer(int fd)
{
    QByteArray got;
    bool ended = false;
    const auto readSome = [&] {
        char buffer[512];
        while (true) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                got.append(buffer, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            return;
        }
    };
    readSome();
    if (!got.contains('\n') && !ended) {
        QEventLoop loop;
        QSocketNotifier readable(qintptr(fd), QSocketNotifier::Read);
        QTimer::singleShot(kAnswerWaitMs, &loop, &QEventLoop::quit);
        QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
            readSome();
            if (got.contains('\n') || ended)
                loop.quit();
        });
        loop.exec();
    }
    const qsizetype end = got.indexOf('\n');
    return end < 0 ? RunningCopy{} : readAnswer(got.left(end + 1));
}

} // namespace

// The running copy's end of the local socket, over the system's own calls
// rather than Qt's network module, which would load at every program's start
// for this one socket (with the Kerberos and proxy libraries it brings).
// Each call is answered once its "raise" has come, then hung up.
class LocalListener {
public:
    explicit LocalListener(std::function<QByteArray()> answer) : answer_(std::move(answer)) {}

    ~LocalListener()
    {
        for (auto &[fd, call] : calls_) {
            call.readable->setEnabled(false);
            ::close(fd);
        }
        if (fd_ >= 0) {
            listening_->setEnabled(false);
            ::close(fd_);
            ::unlink(QFile::encodeName(path_).constData());
        }
    }

    // Listens at `path`, reachable by this user only; false when it cannot.
    bool listen(const QString &path)
    {
        sockaddr_un address;
        if (!socketAddress(path, address))
            return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        // A socket left by a copy that died is in the way; the lock says no
        // copy uses it. Nobody can call before listen(), so the mode is set
        // before the first call could come.
        ::unlink(address.sun_path);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        path_ = path;
        listening_ = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
        QObject::connect(listening_.get(), &QSocketNotifier::activated, listening_.get(), [this] { acceptCalls(); });
        return true;
    }

private:
    struct Call {
        std::unique_ptr<QSocketNotifier> readable;
        QByteArray got;
    };

    void acceptCalls()
    {
        while (true) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            Call &call = calls_[fd];
            call.readable = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
            QObject::connect(call.readable.get(), &QSocketNotifier::activated, call.readable.get(),
                             [this, fd] { readCall(fd); });
            readCall(fd);
        }
    }

    void readCall(int fd)
    {
        const auto it = calls_.find(fd);
        if (it == calls_.end())
            return;
        Call &call = it->second;
        bool ended = false;
        char buffer[512];
        while (true) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                call.got.append(buffer, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        const bool asked = call.got.contains("raise");
        if (asked) {
            // Bringing a window forward may run the event loop: this call
            // is not read again meanwhile.
            call.readable->setEnabled(false);
            sendAll(fd, answer_());
        }
        if (asked || ended)
            hangUp(it);
    }

    // Hung up from its own notifier's signal: the notifier goes once the
    // signal has returned.
    void hangUp(std::map<int, Call>::iterator it)
    {
        QSocketNotifier *readable = it->second.readable.release();
        readable->setEnabled(false);
        readable->deleteLater();
        ::close(it->first);
        calls_.erase(it);
    }

    std::function<QByteArray()> answer_;
    int fd_ = -1;
    QString path_;
    std::unique_ptr<QSocketNotifier> listening_;
    std::map<int, Call> calls_;
};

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
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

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
    if (listener_)
        return false;
    const QString path = InstancePath(name_);
    lock_ = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // held for the program's life; only a dead holder frees it
    if (lock_->tryLock(0)) {
        listener_ = std::make_unique<LocalListener>([this] { return answer(); });
        // Without it the copy still runs; it just cannot be called forward.
        listener_->listen(socketPath(path));
        return false;
    }
    const bool heldElsewhere = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    if (!heldElsewhere)
        return false; // the lock cannot be made at all: do not stop the user
    const int socket = callForward(socketPath(path), 1000);
    runningCopy_ = socket >= 0 ? awaitAnswer(socket) : RunningCopy{};
    if (socket >= 0)
        ::close(socket);
    return true;
}

QByteArray SingleInstanceGuard::answer()
{
    const bool raised = raiseWindows(window_);
    emit raiseRequested();
    return answerLine(raised, dataSet_.isEmpty() ? DataSetPlace(ReadIniDataSet()) : dataSet_);
}

bool RequestRaise(const QString &title)
{
    const int socket = callForward(socketPath(InstancePath(title)), 0);
    if (socket < 0)
        return false;
    ::close(socket);
    return true;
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
