// One program of a race between financial statement preparations on one
// dataset: it says "ready", waits for a line on its input (so that every
// program starts at once), runs "EXECUTE PROCEDURE GLFinPrep(START, END, 0)"
// ROUNDS times on its own connection and says "done" or "failed MESSAGE".
//   zarn_serverprocs_finprep_racer PATH START END ROUNDS

#include "zarn/test/RacerProgram.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        zarn::test::say(QStringLiteral("failed usage: PATH START END ROUNDS"));
        return 2;
    }
    try {
        auto con = zarn::db::Connection::open(args[1]);
        zarn::test::readyThenWaitForGo();
        for (int i = 0; i < args[4].toInt(); ++i)
            con->execute(QStringLiteral("EXECUTE PROCEDURE GLFinPrep(:S, :E, 0)"),
                         {{QStringLiteral("S"), args[2]}, {QStringLiteral("E"), args[3]}});
        zarn::test::say(QStringLiteral("done"));
    } catch (const std::exception &e) {
        zarn::test::say(QStringLiteral("failed ") + zarn::test::describe(e));
    }
    return 0;
}
