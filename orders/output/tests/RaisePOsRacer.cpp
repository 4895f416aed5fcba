// One program of a race between two users ordering the ticked lines of the
// same document, each a real process:
//   zarn_raise_pos_racer PATH DOCNUMBER DOCTYPE CUSTOMER
// Every vendor's options are confirmed as they come. It says "ready", waits
// for the test's line, raises the orders and ends with "raised", or with
// "refused" and the numbers and texts of the messages it was shown.

#include "zarn/base/ModuleStart.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto owned = std::make_unique<ui::ScriptedPrompter>(QStringList(8, QStringLiteral("ok")));
    ui::ScriptedPrompter &prompter = *owned;
    ui::setPrompter(std::move(owned));
    const std::unique_ptr<TdmSys> sys = test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    SetCurrentModuleUser({QStringLiteral("ANN"), QStringLiteral("Ann"), QString(), QLatin1Char('5')});
    orders::InstallPurchaseOrderDialogs();
    orders::OrderDialogAnswers().poOptions = [](orders::TPOOptions &o, const QString &) {
        o.Flags = orders::poGroupCuts;
        o.RequiredDate = QDate::currentDate().addDays(3);
        return 1;
    };
    test::readyThenWaitForGo();
    bool raised = false;
    try {
        raised = orders::RaisePOsFromLines(args.value(2), args.value(4), args.value(3));
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    QStringList shown;
    for (const ui::PromptRecord &r : prompter.records())
        if (r.kind == ui::MessageKind::Error)
            shown << QString::number(r.number) + QLatin1Char(' ') + r.text;
    test::say(raised ? QStringLiteral("raised") : QStringLiteral("refused ") + shown.join(QStringLiteral(" | ")));
    return 0;
}
