// Adding a preset line or a kit line's option in a program of its own, for
// races of two workstations on one dataset. Arguments: PATH line PRESET ITEM
// (a new line of the preset), PATH option KITLINE ITEM (a new option of the
// kit line) or PATH template KEY CLASS (a new invoice-template line, the item
// picked at the sale). Says "ready", and at the word stores through the rules. Says
// "stored", or "refused TEXT" with the refusal.

#include "zarn/ad/KitRules.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/RacerProgram.h"

#include <QApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    try {
        db::Connection &con = *sys->MainCon();
        const bool line = args.value(2) == QLatin1String("line");
        const qint64 owner = args.value(3).toLongLong();
        const QString item = args.value(4);
        zarn::test::readyThenWaitForGo();
        try {
            if (args.value(2) == QLatin1String("template")) {
                ad::TInvTemplateLine l;
                l.key = args.value(3).toDouble();
                l.desc = QStringLiteral("Raced");
                l.usePick = true;
                l.cls = args.value(4);
                ad::StoreInvTemplateLine(con, l);
                say(QStringLiteral("stored %1").arg(l.dk));
                return 0;
            }
            if (line) {
                ad::TPresetLine l;
                l.presetId = owner;
                l.item = item;
                l.descript = QStringLiteral("Raced");
                l.qty = 1.0;
                ad::StoreItemPresetLine(con, l);
            } else {
                ad::StoreOption(con, ad::TOptionList::Kit, owner, {}, item);
            }
        } catch (const EZarnException &e) {
            say(QStringLiteral("refused ") + e.message());
            return 0;
        }
        say(QStringLiteral("stored"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
