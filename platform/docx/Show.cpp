// A finished letter handed to the desktop, or, in unattended runs, only
// recorded; a letter no desktop program took is passed to the program's
// handler, which tells the user where it lies.

#include <zarn/docx/Document.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QUrl>

namespace zarn::docx {

namespace {

std::function<void(const QString &)> &showHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

QStringList &shown()
{
    static QStringList list;
    return list;
}

std::function<void(const QString &)> &notOpenedHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

std::function<bool(const QString &)> &opener()
{
    static std::function<bool(const QString &)> open;
    return open;
}

} // namespace

void SetShowDocumentHook(std::function<void(const QString &path)> hook)
{
    showHook() = std::move(hook);
}

QStringList ShownDocuments()
{
    return shown();
}

void SetDocumentNotOpenedHandler(std::function<void(const QString &path)> handler)
{
    notOpenedHandler() = std::move(handler);
}

void SetDesktopOpener(std::function<bool(const QString &path)> open)
{
    opener() = std::move(open);
}

bool OpenOnDesktop(const QString &path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ShowDocument(const QString &path)
{
    if (showHook()) {
        showHook()(path);
        return;
    }
    if (!qEnvironmentVariableIsEmpty("ZARN_PROMPT_SCRIPT")) {
        // Unattended: nothing is launched; the run's log says what would have opened.
        shown() << path;
        const QString log = qEnvironmentVariable("ZARN_PROMPT_LOG");
        if (!log.isEmpty()) {
            QFile f(log);
            if (f.open(QIODevice::Append | QIODevice::Text))
                QTextStream(&f) << "document shown: " << QDir::toNativeSeparators(path) << '\n';
        }
        return;
    }
    shown() << path;
    if (!OpenOnDesktop(path) && notOpenedHandler())
        notOpenedHandler()(path);
}

} // namespace zarn::docx
