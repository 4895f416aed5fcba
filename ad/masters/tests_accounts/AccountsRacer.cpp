// One change to the chart of accounts made in a program of its own, for a
// race with another program doing the same. Arguments:
//   add PATH HEADER COSTCENTRE ACCOUNT  adds ACCOUNT under HEADER;
//   copy PATH HEADER COSTCENTRE         copies HEADER's subtree to COSTCENTRE,
//                                       keeping existing accounts;
//   rename PATH OLD NEW                 renames cost centre OLD to NEW.
// It says "ready", waits for a line on its input, makes the change and says
// "saved ACCOUNT", "copied" or "refused NUMBER MESSAGE".

#include "zarn/ad/CodeEditors.h"
#include "zarn/ad/EditAcct.h"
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
    const QString mode = args.value(1);
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(2));
    if (!sys)
        return 1;
    if (mode == QLatin1String("rename")) {
        ad::TfrmEditCodes codes(ad::CodeKind::CostCentre, sys->MainCon());
        if (!codes.data().locate(QStringLiteral("CSTCTR"), {args.value(3)})) {
            say(QStringLiteral("failed no cost centre ") + args.value(3));
            return 1;
        }
        zarn::test::readyThenWaitForGo();
        try {
            codes.data().edit();
            codes.data()[QStringLiteral("CSTCTR")].setValue(args.value(4));
            codes.data().post();
            say(QStringLiteral("renamed"));
            return 0;
        } catch (const std::exception &e) {
            say(QStringLiteral("refused ") + describe(e));
            return 1;
        }
    }
    ad::TfrmEditAcct w(sys->MainCon());
    if (!w.dm().LocateAccount(args.value(3))) {
        say(QStringLiteral("failed no header ") + args.value(3));
        return 1;
    }
    if (mode == QLatin1String("add")) {
        w.actAdd();
        w.setCostCentre(args.value(4));
        w.setAccountText(args.value(5));
        w.setDescription(QStringLiteral("Racing Rent"));
    }
    zarn::test::readyThenWaitForGo();
    try {
        if (mode == QLatin1String("add")) {
            w.actOK();
            say(QStringLiteral("saved ") + args.value(5));
        } else {
            w.actReplicate(true, args.value(4), false);
            say(QStringLiteral("copied"));
        }
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
