// One program of a race between balance removers on the same dataset:
//   zarn_balanceremover_racer PATH STAGE
// It opens the dataset, says "ready", waits for a line on its input, runs
// the stage and ends with "done N" (documents finished) or "refused" and the
// number and text of the refusal.

#include "zarn/ar/BalanceRemover.h"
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
    ar::TBalanceRemover remover(*sys);
    test::readyThenWaitForGo();
    try {
        const int done = remover.RunStage(ar::TRemoverStage(args.value(2).toInt()));
        test::say(QStringLiteral("done %1").arg(done));
    } catch (const std::exception &e) {
        test::say(QStringLiteral("refused ") + test::describe(e));
    }
    return 0;
}
