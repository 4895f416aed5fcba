// A second workstation receiving a purchase order, raced against the first:
//   zarn_ipreceipt_racer PATH NUMBER
// It says "ready", waits for a line on its input, then runs the receipt
// wizard with stage one choosing the order and pressing Next. It ends with
// "held 1" when its stage two came up (the order was its own), "refused"
// and the message shown when stage one came back instead, or "failed" and
// what escaped.
//   zarn_ipreceipt_racer PATH NUMBER receive
// loads the stock order's stage two as received in full (without holding
// the order, as a workstation that got past the hold would), says "ready",
// waits, writes the receipt and ends with "received" or "refused" and why.
//   zarn_ipreceipt_racer PATH NUMBER late
// the same, with only stage one (the order's kind) done before "ready": the
// stage two is loaded after the test's word.

#include "zarn/common/ZarnException.h"
#include "zarn/ip/ReceiptStage4.h"
#include "zarn/ip/ReceiptWizard.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;
using namespace zarn::ip;

namespace {

class Stage : public TWizardStage {
public:
    explicit Stage(std::function<TWizardResult()> answer) : answer_(std::move(answer)) {}
    TWizardResult Execute() override { return answer_(); }

private:
    std::function<TWizardResult()> answer_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    TWizardDM wiz(*sys);
    if (args.value(3) == QLatin1String("receive") || args.value(3) == QLatin1String("late")) {
        const bool late = args.value(3) == QLatin1String("late");
        sys->MainCon()->setUserName(QStringLiteral("RACER"));
        wiz.StageOne.PONumber = args.value(2);
        wiz.GetPOKind(wiz.StageOne.PONumber, wiz.StageOne.POKind, wiz.StageOne.BackOrder);
        if (!late)
            wiz.LoadStockLines();
        test::readyThenWaitForGo();
        if (late)
            wiz.LoadStockLines();
        TReceiptRun run(wiz);
        if (run.Run([](const QString &) {}))
            test::say(QStringLiteral("received"));
        else
            test::say(QStringLiteral("refused ") + run.Error());
        return 0;
    }
    int shown = 0;
    wiz.SetStageMaker(wsSelect, [&](TWizardDM &dm, TWizardData &) {
        return std::make_unique<Stage>([&]() {
            if (++shown == 1) {
                dm.StageOne.PONumber = args.value(2);
                dm.GetPOKind(dm.StageOne.PONumber, dm.StageOne.POKind, dm.StageOne.BackOrder);
                return wrNext;
            }
            const auto &shownMessages = prompts->records();
            test::say(QStringLiteral("refused ")
                      + (shownMessages.isEmpty() ? QStringLiteral("(no message)") : shownMessages.last().text));
            return wrCancel;
        });
    });
    for (int stage : {wsStock, wsCustomer, wsMulti})
        wiz.SetStageMaker(stage, [](TWizardDM &, TWizardData &) {
            return std::make_unique<Stage>([] {
                test::say(QStringLiteral("held 1"));
                return wrCancel;
            });
        });
    test::readyThenWaitForGo();
    try {
        wiz.Run();
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    return 0;
}
