// A finished letter handed to the desktop, or, in unattended runs, only
// recorded.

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

} // namespace

void SetShowDocumentHook(std::function<void(const QString &path)> hook)
{
    showHook() = std::move(hook);
}

QStringList ShownDocuments()
{
    return shown();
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
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zarn::docx
