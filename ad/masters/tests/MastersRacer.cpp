// A customer added with a blank number in a program of its own, for a race
// with another program doing the same. Arguments: PATH. It says "ready",
// waits for a line on its input, saves the customer and says "saved ID" or
// "refused NUMBER MESSAGE". With PATH special ITEM it makes a special of
// ITEM for tomorrow instead and says "made N" or "refused NUMBER MESSAGE".

#include "zarn/ad/BulkItemRules.h"
#include "zarn/ad/MasterRules.h"
#include "zarn/base/StrUtil.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

namespace {

int makeSpecial(TdmSys &sys, const QString &code)
{
    ad::SpecialItem item;
    item.item = RightJustify(code, 15);
    std::array<ad::SpecialGroupEntry, 3> groups{};
    groups[0].ticked[0] = true;
    groups[0].percent[0] = db::Money(10);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    zarn::test::readyThenWaitForGo();
    try {
        const int made = ad::MakeSpecial(*sys.MainCon(), {item}, {tomorrow, tomorrow, QStringLiteral("Racing")}, groups);
        say(QStringLiteral("made ") + QString::number(made));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    ui::ScopedScriptedPrompter prompts;
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    if (args.value(2) == QLatin1String("special"))
        return makeSpecial(*sys, args.value(3));
    zarn::test::readyThenWaitForGo();
    try {
        const QString id = ad::SaveCustomer(sys->MainCon(),
                                            {{QStringLiteral("COMPANY"), QStringLiteral("Racing Rugs")},
                                             {QStringLiteral("TERMS"), QStringLiteral("Cash on Completion")}},
                                            true, false);
        say(QStringLiteral("saved ") + id);
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
