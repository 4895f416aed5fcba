// A second program for the payment-batch test:
//   zarn_batch_holder DATASET BATCH   puts the BATCHTTL row of BATCH into
//                                     edit, as another user's batch entry
//                                     would, says LOCKED and waits to be
//                                     killed.
#include "zarn/db/Table.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarn_batch_holder DATASET BATCH\n");
        return 2;
    }
    auto con = zarn::db::Connection::open(QString::fromLocal8Bit(argv[1]));
    con->setUserName(QStringLiteral("BOB"));
    zarn::db::Table t(con, QStringLiteral("BATCHTTL"));
    t.setIndexName(QStringLiteral("PK_BATCH"));
    t.open();
    if (!t.findKey({QString::fromLocal8Bit(argv[2])}))
        return 3;
    t.edit();
    std::printf("LOCKED\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
