// Another program on the dataset while the set-up tools run. Arguments:
//   hold PATH TABLE   edits the table's first row (holding it) and says
//                     "ready"; lets go and says "released" at the word
//   sys PATH          says "ready"; at the word moves the AR period to 2602
//                     and the next quote to 250; says "changed"
//   run PATH SQL      says "ready"; at the word runs the statement; says
//                     "changed"
//   addline PATH TEMPLATE TEXT
//                     says "ready"; at the word adds a set-text line to the
//                     template; says "added ORDER"
//   update PATH SQL   says "ready"; at the word runs the statement, saying
//                     "waiting" when it waits for another program's write;
//                     says "updated ROWS"
//   moveline PATH LINE HOW
//                     says "ready"; at the word moves the line (0 first,
//                     3 last); says "moved"
//   samples PATH FROM TO RECORDID
//                     says "ready"; at the word moves the issued sample;
//                     says "moved N"
//   copy PATH FROM TO NUMBER
//                     says "ready"; at the word copies the quote (or group);
//                     says "copied" and the new numbers
//   po PATH NUMBER VENDOR
//                     says "ready"; at the word gives the purchase order to
//                     the vendor; says "moved"
// A failure says "refused NUMBER MESSAGE".

#include "zarn/ad/MaintTransfers.h"
#include "zarn/ad/SetupAccounts.h"
#include "zarn/db/Table.h"
#include "zarn/test/RacerProgram.h"

#include <QCoreApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(2));
    if (!sys)
        return 1;
    try {
        if (args.value(1) == QLatin1String("hold")) {
            db::Table table(sys->MainCon(), args.value(3));
            table.open();
            table.first();
            table.edit();
            zarn::test::readyThenWaitForGo();
            table.cancel();
            say(QStringLiteral("released"));
            return 0;
        }
        if (args.value(1) == QLatin1String("sys")) {
            zarn::test::readyThenWaitForGo();
            sys->MainCon()->execute(QStringLiteral("UPDATE Sys SET ARPERIOD = '2602', OEQUOTE = 250"));
            say(QStringLiteral("changed"));
            return 0;
        }
        if (args.value(1) == QLatin1String("run")) {
            zarn::test::readyThenWaitForGo();
            sys->MainCon()->execute(args.value(3));
            say(QStringLiteral("changed"));
            return 0;
        }
        if (args.value(1) == QLatin1String("addline")) {
            zarn::test::readyThenWaitForGo();
            const qint64 id = ad::TSetTextLines(*sys->MainCon()).AddLine(args.value(3).toLongLong(), args.value(4), args.value(4));
            say(QStringLiteral("added ") +
                sys->MainCon()
                    ->scalar(QStringLiteral("SELECT \"Order\" FROM SetTextTemplatesLines WHERE ID = :L"), {{QStringLiteral("L"), id}})
                    .toString());
            return 0;
        }
        if (args.value(1) == QLatin1String("update")) {
            zarn::test::sayWhenWaiting();
            zarn::test::readyThenWaitForGo();
            say(QStringLiteral("updated ") + QString::number(sys->MainCon()->execute(args.value(3))));
            return 0;
        }
        if (args.value(1) == QLatin1String("samples")) {
            zarn::test::sayWhenWaiting();
            zarn::test::readyThenWaitForGo();
            const int n = ad::MoveSamples(sys->MainCon(), args.value(3), args.value(4), {args.value(5).toLongLong()});
            say(QStringLiteral("moved ") + QString::number(n));
            return 0;
        }
        if (args.value(1) == QLatin1String("copy")) {
            zarn::test::sayWhenWaiting();
            zarn::test::readyThenWaitForGo();
            const QStringList made = ad::CopyQuoteGroup(sys->MainCon(), args.value(3), args.value(4), args.value(5));
            QStringList numbers;
            for (const QString &n : made)
                numbers << n.trimmed();
            say(QStringLiteral("copied ") + numbers.join(QLatin1Char(',')));
            return 0;
        }
        if (args.value(1) == QLatin1String("po")) {
            zarn::test::sayWhenWaiting();
            zarn::test::readyThenWaitForGo();
            ad::TransferPurchaseOrder(sys->MainCon(), args.value(3), args.value(4));
            say(QStringLiteral("moved"));
            return 0;
        }
        if (args.value(1) == QLatin1String("moveline")) {
            zarn::test::readyThenWaitForGo();
            ad::TSetTextLines(*sys->MainCon()).MoveLine(args.value(3).toLongLong(), ad::TLineMove(args.value(4).toInt()));
            say(QStringLiteral("moved"));
            return 0;
        }
        say(QStringLiteral("failed unknown words"));
        return 1;
    } catch (const std::exception &e) {
        say(QStringLiteral("refused ") + describe(e));
        return 1;
    }
}
