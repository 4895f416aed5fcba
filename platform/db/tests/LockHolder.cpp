// A second program for the cross-process tests:
//   zarn_lock_holder DATASET ID      puts the customer row into edit, says
//                                    LOCKED and waits to be killed;
//   zarn_lock_holder DATASET --write holds a write transaction, says HOLDING,
//                                    and commits when a line is read;
//   zarn_lock_holder DATASET --count says COUNT and the rows of Marks, and
//                                    ends;
//   zarn_lock_holder DATASET --many N takes the locks of TCust's records 1
//                                    to N, holding one as the server's lock
//                                    and the rest as rows alone, says LOCKED
//                                    and waits to be killed.
#include "TestTables.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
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
    if (std::string(argv[2]) == "--count") {
        std::printf("COUNT %d\n", con->scalar(QStringLiteral("SELECT COUNT(*) FROM Marks")).toInt());
        return 0;
    }
    if (std::string(argv[2]) == "--write") {
        zarn::db::Transaction tx(*con);
        con->execute(QStringLiteral("INSERT INTO TCust (ID, Name) VALUES ('HOLD', 'Holder')"));
        std::printf("HOLDING\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        tx.commit();
        return 0;
    }
    if (std::string(argv[2]) == "--many" && argc > 3) {
        zarn::db::Connection::setServerRecordLocks(1);
        for (int r = 1; r <= std::stoi(argv[3]); ++r)
            con->lockRecord(QStringLiteral("TCust"), r);
        std::printf("LOCKED %lld\n", static_cast<long long>(getpid()));
        std::fflush(stdout);
        for (;;)
            pause();
    }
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
