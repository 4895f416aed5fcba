// zarn-reportlist LIST LIBRARY: writes the report list of the report library
// LIBRARY to LIST, from the library's own answers (zarn/base/ReportLibrary.h).
// The build runs it each time the library links.
#include "zarn/base/ReportLibrary.h"
#include "zarn/reports/ZarnReports.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zarn-reportlist LIST LIBRARY\n");
        return 2;
    }
    zarnReportsInstall();
    std::vector<std::unique_ptr<zarn::reports::TZarnReportInfo>> catalogue;
    zarn::reports::GetReportList(catalogue);
    QList<zarn::TReportList::Entry> entries;
    for (const auto &info : catalogue)
        entries.append({info->Name, zarnReportsAvailable(info->Name),
                        info->DataForm ? info->DataForm->ClassName : QString()});
    QString error;
    if (!zarn::TReportList::Write(args[0], args[1], entries, error)) {
        std::fprintf(stderr, "zarn-reportlist: %s: %s\n", qPrintable(args[0]), qPrintable(error));
        return 1;
    }
    return 0;
}
