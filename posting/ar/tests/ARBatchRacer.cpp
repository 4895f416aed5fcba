// One program of a race between programs posting one stored batch through
// the posting library, as the ledger programs call it (ARInvoicePosting
// unless EXPORT names another batch export), for the user of the log-on
// ticket in ZARN_LOGON_TICKET:
//   ARBatchRacer PATH BATCH USER [hold|go] [EXPORT]
// It says "ready" and waits for a line on its input, so that every program
// starts at once. With "hold" it says "asked" at the confirmation and waits
// for another line before it answers Yes, so that every program has loaded
// the batch before any posts it. It ends with "posted", or with "refused"
// and every message the user was shown (a message box by its number and
// text, the posting window by its last log line), or "failed" and the error
// that escaped the call.

#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "PostingRacerPrompter.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <cstdio>
#include <iostream>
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = args.value(1), batch = args.value(2), user = args.value(3);
    auto owned = std::make_unique<test::PostingRacerPrompter>(args.value(4) == QLatin1String("hold"), QSet<int>{5097, 5164});
    test::PostingRacerPrompter &prompter = *owned;
    ui::setPrompter(std::move(owned));
    std::unique_ptr<TdmSys> sys;
    try {
        sys = TdmSys::Create(path);
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + QString::fromUtf8(e.what()));
        return 1;
    }
    say(QStringLiteral("ready"));
    waitForGo();
    db::Connection::setBusyWait({120000, {}});
    bool posted = false;
    try {
        const QString call = args.value(5, QStringLiteral("ARInvoicePosting"));
        posted = CallPostingBatch(call, batch, user, path);
    } catch (const EZarnException &e) {
        say(QStringLiteral("failed ") + e.message());
        return 1;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + QString::fromUtf8(e.what()));
        return 1;
    }
    say(posted ? QStringLiteral("posted") : QStringLiteral("refused ") + prompter.shown.join(QStringLiteral(" | ")));
    return 0;
}
