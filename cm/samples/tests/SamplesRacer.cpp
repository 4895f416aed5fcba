// A loan booked back in a program of its own, for a race with another
// program booking back the same loan. Arguments: PATH RECORDID. It says
// "ready", waits for a line on its input (so that every program starts at
// once), and says "returned", "passed" (the loan was no longer out) or
// "refused NUMBER MESSAGE"; "waiting" on SQLite once it waits for another
// program's write. With the arguments lost PATH CUSTID RECORDID it invoices
// the loan as lost instead (Yes, an existing job "   900"): "made" or
// "refused NUMBER MESSAGE".

#include "zarn/cm/CardSamples.h"
#include "zarn/cm/Samples.h"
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
    const bool lost = args.value(1) == QLatin1String("lost");
    if (lost)
        args.removeAt(1);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("pick    900")});
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    const cm::TSampleRules rules(*sys->MainCon(), cm::SampleSettings::Read(*sys->MainCon(), {}));
    zarn::test::readyThenWaitForGo();
    try {
        if (lost) {
            cm::samples::TSampleProcessor processor(sys->MainCon(), args.value(2), QStringLiteral("Racer"), {});
            const QString number = processor.Process(cm::samples::TSampleMake::InvoiceLost, {args.value(3).toLongLong()});
            say(number.isEmpty() ? QStringLiteral("stopped") : QStringLiteral("made"));
            return 0;
        }
        // The loan as the user ticked it: out, not lost.
        say(cm::samples::ReturnLoan(*sys->MainCon(), rules, args.value(2).toLongLong(), false) ? QStringLiteral("returned")
                                                                                              : QStringLiteral("passed"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
