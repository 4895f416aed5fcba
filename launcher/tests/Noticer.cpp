// Writes the automatic notices of the dataset named on the command line, as
// a launcher brought to that dataset does; prints "DONE" when it got through.
#include "zarn/base/TblSys.h"
#include "zarn/launcher/Notices.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        auto dm = zarn::TdmSys::Create(app.arguments().value(1));
        zarn::launcher::WriteAutomaticNotices(*dm);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("DONE\n");
    return 0;
}
