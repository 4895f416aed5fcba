// Holds a record lock for the cross-process lock test: opens the dataset,
// puts the customer row into edit, says LOCKED and waits to be killed.
#include "TestTables.h"
#include "zarn/db/Table.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarn_lock_holder DATASET ID\n");
        return 2;
    }
    zarn::db::testtables::registerTestTables();
    auto con = zarn::db::Connection::open(QString::fromLocal8Bit(argv[1]));
    con->setUserName(QStringLiteral("holder"));
    zarn::db::Table t(con, QStringLiteral("TCust"));
    t.setIndexName(QStringLiteral("PK_ID"));
    t.open();
    if (!t.findKey({QString::fromLocal8Bit(argv[2])}))
        return 3;
    t.edit();
    std::printf("LOCKED %lld\n", static_cast<long long>(getpid()));
    std::fflush(stdout);
    for (;;)
        pause();
}
