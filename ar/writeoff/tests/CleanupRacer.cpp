// One program of a race between two clean-ups on the same dataset:
//   zarn_arcleanup_racer PATH writeoff LIMIT ACCOUNT
//   zarn_arcleanup_racer PATH purge CUTOFF(YYYY-MM-DD)
//   zarn_arcleanup_racer PATH remover STAGE
// It lists what it would write off or purge, says "ready", waits for a line
// on its input, then writes the memos, purges or runs the balance remover's
// stage and ends with "done N" (memos written, references purged, documents
// finished) or "refused" and the number and text.

#include "zarn/ar/ARPurge.h"
#include "zarn/ar/BalanceRemover.h"
#include "zarn/ar/BalanceWriteOff.h"
#include "zarn/test/RacerProgram.h"

#include <QApplication>

using namespace zarn;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    const bool writeOff = args.value(2) == QLatin1String("writeoff");
    const bool remover = args.value(2) == QLatin1String("remover");
    ar::TBalanceWriteOff rules(*sys);
    std::vector<ar::TWriteOffItem> items;
    QStringList refs;
    const QDate cutOff = QDate::fromString(args.value(3), QStringLiteral("yyyy-MM-dd"));
    try {
        if (writeOff)
            items = rules.Candidates(*db::Money::parse(args.value(3)));
        else if (!remover)
            refs = ar::ARPurgeCandidates(*sys->MainCon(), cutOff);
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    test::readyThenWaitForGo(QString::number(writeOff ? int(items.size()) : int(refs.size())));
    try {
        const int done = remover    ? ar::TBalanceRemover(*sys).RunStage(ar::TRemoverStage(args.value(3).toInt()))
                         : writeOff ? rules.MakeBatch(items, args.value(4), QStringLiteral("Raced"), QDate::currentDate())
                                    : ar::PurgeReferences(*sys->MainCon(), refs, cutOff);
        test::say(QStringLiteral("done %1").arg(done));
    } catch (const std::exception &e) {
        test::say(QStringLiteral("refused ") + test::describe(e));
    }
    return 0;
}
