// One workstation saving an adjustment line, raced against another:
//   zarn_ipstock_racer PATH BATCH ITEM QTY
// It opens the batch's lines, says "ready", waits for a line on its input,
// saves one line of QTY for ITEM and ends with "saved", or "refused" and the
// message number, or "failed" and what escaped.

#include "zarn/ip/AdjustRules.h"
#include "zarn/db/Table.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = args.value(1), batch = args.value(2), item = args.value(3);
    const std::unique_ptr<TdmSys> sys = test::openRacerDataset(path);
    if (!sys)
        return 1;
    ui::ScopedScriptedPrompter prompts;
    db::Table lines(sys->MainCon(), QStringLiteral("IPAdjust"));
    lines.setIndexName(QStringLiteral("FK_BATCH"));
    lines.open();
    lines.setRange({batch}, {batch});
    ip::TAdjustmentRules rules(lines, *sys, batch, QStringLiteral("ADMIN"));
    test::readyThenWaitForGo();
    try {
        lines.append();
        lines[QStringLiteral("ITEM")].setAsString(ip::ItemKey(item));
        lines[QStringLiteral("QTY")].setAsMoney(db::Money::parse(args.value(4)).value_or(db::Money()));
        lines[QStringLiteral("DESC")].setAsString(QStringLiteral("Racing"));
        rules.PostLine();
    } catch (const EZarnException &e) {
        test::say(QStringLiteral("refused %1").arg(e.number()));
        return 0;
    } catch (const std::exception &e) {
        test::say(QStringLiteral("failed ") + test::describe(e));
        return 1;
    }
    test::say(QStringLiteral("saved"));
    return 0;
}
