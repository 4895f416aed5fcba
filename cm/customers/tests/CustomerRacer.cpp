// Contact Management's delete of one customer in a program of its own, for a
// race with a document saved for the customer by another program. Arguments:
// PATH ID. It says "ready", waits for a line on its input (so that every
// program starts at once), answers Yes to the question and says what became
// of the delete: "deleted", "kept" or "refused NUMBER MESSAGE"; "waiting" on
// SQLite once it waits for another program's write. With the arguments
// link PATH ID OTHER it links the two customers instead: "linked" or
// "refused NUMBER MESSAGE". With sample PATH ID ITEM it lends the item to
// the customer: "issued" or "refused NUMBER MESSAGE".

#include "zarn/cm/CardSamples.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/cm/CustRelation.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool link = args.value(1) == QLatin1String("link");
    const bool sample = args.value(1) == QLatin1String("sample");
    if (link || sample)
        args.removeAt(1);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    cm::TdmContEdit customers(sys->MainCon(), true);
    zarn::test::readyThenWaitForGo();
    try {
        if (sample) {
            const cm::TSampleRules rules(*sys->MainCon(), cm::SampleSettings::Read(*sys->MainCon(), {}));
            cm::IssueSample(*sys->MainCon(), rules, args.value(2), args.value(3), QStringLiteral("Racer"));
            say(QStringLiteral("issued"));
            return 0;
        }
        if (link) {
            cm::LinkCustomers(*sys->MainCon(), args.value(2), args.value(3));
            say(QStringLiteral("linked"));
            return 0;
        }
        say(customers.DeleteCustomer(args.value(2)) ? QStringLiteral("deleted") : QStringLiteral("kept"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
