// The floor-plan quote built in a program of its own, for a race with
// another program making a new customer with the same typed ID. Arguments:
// PATH ID. It says "ready", waits for a line on its input, builds the quote
// and says "made NUMBER" or "refused NUMBER MESSAGE".

#include "zarn/base/TblSys.h"
#include "zarn/cm/SkivraQuote.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    ui::ScopedScriptedPrompter prompts;
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    cm::SkivraQuoteInput in;
    in.makeNew = true;
    in.three.ID = args.value(2);
    in.three.Company = QStringLiteral("Racing Floors");
    in.three.BusRes = true;
    in.three.Terms = QStringLiteral("Net 30 days");
    in.five.SalesPerson = QStringLiteral("Karen Whitfield");
    in.five.JobNo = QStringLiteral("  1001");
    in.five.Status = QStringLiteral("P");
    cm::TStageFourItem &line = in.four.AddItem();
    line.ZarnItem = QStringLiteral("ASPEN-OAT");
    line.ZarnDesc = QStringLiteral("Carpet");
    line.ZarnFactor = db::Money(1);
    line.Quantity = db::Money(2);
    zarn::test::readyThenWaitForGo();
    try {
        say(QStringLiteral("made ") + cm::BuildSkivraQuote(*sys, in).quoteNumber.trimmed());
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
