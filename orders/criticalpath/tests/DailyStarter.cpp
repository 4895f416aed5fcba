// A program start: connects to the dataset, says it is ready, waits for the go file, starts
// the daily critical-path update and prints 1 when it ran here, else 0.

#include "zarn/base/TblSys.h"
#include "zarn/orders/CPDailyUpdate.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    auto sys = zarn::TdmSys::Create(QString::fromLocal8Bit(argv[1]));
    const QString go = QString::fromLocal8Bit(argv[2]);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFile::exists(go))
        QThread::msleep(5);
    const bool ran = zarn::orders::StartCPDailyUpdate(*sys);
    zarn::orders::WaitCPDailyUpdate();
    std::printf("%d\n", ran ? 1 : 0);
    return 0;
}
