// One program of a race between Inventory/Purchasing programs posting one
// purchase order or one adjustment batch through the posting library, as the
// program's commands call it, for the user of the log-on ticket in
// ZARN_LOGON_TICKET:
//   IPPostingRacer PATH po|ad KEY USER [hold|go]
// It says "ready" and waits for a line on its input, so that every program
// starts at once. With "hold" it says "asked" at the confirmation and waits
// for another line before it answers Yes, so that every program has loaded
// what it posts before any posts it. It ends with "posted", or with
// "refused" and every message the user was shown, or "failed" and the error
// that escaped the call.

#include "zarn/base/Posting.h"
#include "PostingRacerPrompter.h"
#include "zarn/test/RacerProgram.h"

#include <QApplication>

using namespace zarn;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = args.value(1), kind = args.value(2), key = args.value(3), user = args.value(4);
    // The questions of the two postings: 5164 purchase orders, 5098 batches.
    auto owned = std::make_unique<test::PostingRacerPrompter>(args.value(5) == QLatin1String("hold"), QSet<int>{5164, 5098});
    test::PostingRacerPrompter &prompter = *owned;
    ui::setPrompter(std::move(owned));
    const std::unique_ptr<TdmSys> sys = test::openRacerDataset(path);
    if (!sys)
        return 1;
    // As in a program that has run units of work before: the posting's own
    // connections are clones kept from them.
    {
        const db::ConnectionPtr first = sys->MainCon()->clone(), second = sys->MainCon()->clone();
    }
    test::readyThenWaitForGo();
    bool posted = false;
    try {
        posted = kind == QLatin1String("po") ? PostPurchaseOrder(key, user, path, false)
                                             : CallPostingBatch(QStringLiteral("IPAdjustmentPosting"), key, user, path);
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    test::say(posted ? QStringLiteral("posted") : QStringLiteral("refused ") + prompter.shown.join(QStringLiteral(" | ")));
    return 0;
}
