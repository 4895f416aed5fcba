// A second program for the tests of another user holding a row:
//   zarn_row_holder DATASET TABLE INDEX KEY...   finds the row of TABLE whose
//                                               INDEX has the values KEY...,
//                                               puts it into edit as another
//                                               user's window would, says
//                                               LOCKED and waits to be killed.
#include "zarn/db/Table.h"

#include <QCoreApplication>
#include <QVariantList>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: zarn_row_holder DATASET TABLE INDEX KEY...\n");
        return 2;
    }
    auto con = zarn::db::Connection::open(args.at(1));
    con->setUserName(QStringLiteral("BOB"));
    zarn::db::Table t(con, args.at(2));
    t.setIndexName(args.at(3));
    t.open();
    QVariantList key;
    for (const QString &value : args.mid(4))
        key << value;
    if (!t.findKey(key))
        return 3;
    t.edit();
    std::printf("LOCKED\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
