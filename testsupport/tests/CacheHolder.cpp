// Another test process using the made datasets:
//   zarn_dataset_cache_holder PLACE KEY NAME
// holds KEY in PLACE, makes its dataset NAME when missing (sweeping as a
// program started by hand), says "held PATH" and holds it until a line is
// read or it is killed.
#include "CacheMarker.h"
#include "zarn/test/DatasetCache.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: zarn_dataset_cache_holder PLACE KEY NAME\n");
        return 2;
    }
    zarn::test::DatasetCache cache(args[1], args[2]);
    const QString path = cache.dataset(args[3], zarn::test::DatasetCache::Sweep::SameName, zarn::test::makeMarker);
    std::printf("held %s\n", qPrintable(path));
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
