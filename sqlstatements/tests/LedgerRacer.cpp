// One ledger write in a program of its own, for races of two workstations
// on one dataset:
//   sqlstatements_racer PATH register BATCH DESC
//     records the batch in the posted-batch register (the if-absent insert);
//   sqlstatements_racer PATH move RECNO DELTA WHENBAL
//     moves the AR row's balance by DELTA while it is still WHENBAL.
// Says "ready", and at the word runs its write as its own unit of work.
// Says "written", "refused" when its statement changed no row, or
// "failed TEXT"; "waiting" on SQLite once it waits for the other program's
// write.

#include "zarn/db/StatementList.h"
#include "zarn/sqlstatements/LedgerSQL.h"
#include "zarn/test/RacerProgram.h"

#include <QCoreApplication>

using namespace zarn;
using namespace zarn::sqlstatements;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        const db::ConnectionPtr con = db::Connection::open(args.value(1));
        TSQLLines lines;
        if (args.value(2) == QLatin1String("register")) {
            PstdGLBatchInsertIfAbsentSQL(lines, {args.value(3), args.value(4), QStringLiteral("IP"), QStringLiteral("2603"),
                                                 db::Money()});
        } else {
            TSQLStatement s;
            LedgerBalanceMoveSQL({TOpenItemLedger::AR, args.value(3).toLongLong(), {}, {}, {},
                                  db::Money::fromDouble(args.value(4).toDouble()),
                                  db::Money::fromDouble(args.value(5).toDouble())},
                                 s);
            lines.AddSQL(s);
        }
        zarn::test::readyThenWaitForGo();
        try {
            RunSQLLines(lines, *con);
        } catch (const db::StatementListError &) {
            say(QStringLiteral("refused"));
            return 0;
        }
        say(QStringLiteral("written"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
