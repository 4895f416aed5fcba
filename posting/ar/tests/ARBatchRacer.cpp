// One program of a race between programs posting one stored batch through
// the posting library, as the ledger programs call it (ARInvoicePosting
// unless EXPORT names another batch export; a BATCH of "-" calls EXPORT with
// the user and the connect path alone, as the memo postings are called),
// for the user of the log-on ticket in ZARN_LOGON_TICKET:
//   ARBatchRacer PATH BATCH USER [hold|go] [EXPORT]
// It says "ready" and waits for a line on its input, so that every program
// starts at once. With "hold" it says "asked" at the confirmation and waits
// for another line before it answers Yes, so that every program has loaded
// the batch before any posts it. It ends with "posted", or with "refused"
// and every message the user was shown (a message box by its number and
// text, the posting window by its last log line), or "failed" and the error
// that escaped the call.
//   ARBatchRacer PATH BATCH USER script EXPORT
// runs as the ledger program does unattended instead: the answers come from
// ZARN_PROMPT_SCRIPT (what was shown goes to ZARN_PROMPT_LOG), every form
// shown is named on a line "form TITLE", and it posts at once, ending with
// "posted" or "refused". With ZARN_RACER_FILE_LIMIT set, no file may grow
// past that many bytes from the posting on, as on a disk that is full.

#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "PostingRacerPrompter.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <iostream>
#include <optional>
#include <string>

using namespace zarn;

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

void waitForGo()
{
    std::string go;
    std::getline(std::cin, go);
}

// Names each form as it is shown, so that a script run says which forms the
// user would have seen.
class FormNamer : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *form = qobject_cast<QDialog *>(watched); form && form->isWindow())
                say(QStringLiteral("form ") + form->windowTitle());
        return false;
    }
};

} // namespace

// Posts through `call`; nothing when an error escaped it (said as
// "failed" and the error).
std::optional<bool> post(const QString &call, const QString &batch, const QString &user, const QString &path)
{
    db::Connection::setBusyWait({120000, {}});
    try {
        // "-" posts what the user's run loads rather than one batch.
        return batch == QLatin1String("-") ? CallPostingUser(call, user, path) : CallPostingBatch(call, batch, user, path);
    } catch (const EZarnException &e) {
        say(QStringLiteral("failed ") + e.message());
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = args.value(1), batch = args.value(2), user = args.value(3);
    const QString call = args.value(5, QStringLiteral("ARInvoicePosting"));
    const bool scripted = args.value(4) == QLatin1String("script");
    test::PostingRacerPrompter *prompter = nullptr;
    FormNamer namer;
    if (scripted) {
        ui::installPrompterFromEnvironment();
        app.installEventFilter(&namer);
    } else {
        auto owned = std::make_unique<test::PostingRacerPrompter>(args.value(4) == QLatin1String("hold"),
                                                                  QSet<int>{5097, 5164, 5188, 5161});
        prompter = owned.get();
        ui::setPrompter(std::move(owned));
    }
    std::unique_ptr<TdmSys> sys;
    try {
        sys = TdmSys::Create(path);
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + QString::fromUtf8(e.what()));
        return 1;
    }
    if (!scripted) {
        say(QStringLiteral("ready"));
        waitForGo();
    }
    if (const qint64 limit = qEnvironmentVariableIntValue("ZARN_RACER_FILE_LIMIT"); limit > 0) {
        // A write past the limit fails as on a full disk, not by a signal.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit files{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &files);
    }
    const std::optional<bool> posted = post(call, batch, user, path);
    if (!posted)
        return 1;
    say(*posted ? QStringLiteral("posted")
                : QStringLiteral("refused ") + (prompter ? prompter->shown.join(QStringLiteral(" | ")) : QString()));
    return 0;
}
