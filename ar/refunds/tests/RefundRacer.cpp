// One program of a race between refund windows paying back the same credit:
//   zarn_refund_racer PATH BATCH CUSTOMER REFERENCE AMOUNT
// It opens the refund batch, types a refund of AMOUNT on the customer's
// ledger row REFERENCE, says "ready" and waits for a line on its input; then
// it stores the refund and ends with "saved", or "refused" and the number
// and text of the refusal.

#include "zarn/ar/RefundRules.h"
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
    ar::TRefundBatchRules rules(*sys);
    try {
        rules.Open(args.value(2));
        rules.AddRefund();
        rules.Refunds()[QStringLiteral("ID")].setText(args.value(3));
        rules.SetReference(args.value(4));
        rules.Refunds()[QStringLiteral("AMT")].setText(args.value(5));
        rules.Refunds()[QStringLiteral("DESC")].setAsString(QStringLiteral("Raced"));
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    test::readyThenWaitForGo();
    try {
        rules.PostRefund();
    } catch (const std::exception &e) {
        test::say(QStringLiteral("refused ") + test::describe(e));
        return 0;
    }
    test::say(QStringLiteral("saved"));
    return 0;
}
