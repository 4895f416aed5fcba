// The staged opening stock posted by a program of its own, racing another
// doing the same. Arguments: PATH. It says "ready", waits for a line on its
// input, posts and says "posted N" (the lines it posted) or "refused
// NUMBER MESSAGE".

#include "zarn/ad/OpeningStock.h"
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
    zarn::test::readyThenWaitForGo();
    try {
        const ad::OpeningStockPost post = ad::PostOpeningStock(*sys, QStringLiteral("RACER"));
        say(QStringLiteral("posted %1").arg(post.items.size()));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
