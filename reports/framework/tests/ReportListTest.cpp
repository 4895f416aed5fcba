// The report list the build wrote beside the report library answers as the
// library does for every catalogue entry and every built entry's dialog
// class: a list left from another build of the library fails here. It stays
// the library's when the library is stripped, as packages strip it.
#include "zarn/base/ReportLibrary.h"
#include "zarn/reports/ZarnReports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::reports;

TEST(ReportList, TheBuildsListAnswersAsTheLibraryForEveryEntryAndDialogClass)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    const std::optional<TReportList> list =
        TReportList::Read(bin.filePath(TReportList::FileName()), bin.filePath(QStringLiteral("libZarnReports.so")));
    ASSERT_TRUE(list) << "no report list of this build of the library beside it";
    ClearReportRegistrations();
    InstallReportUnits();
    const auto cleared = qScopeGuard([] { ClearReportRegistrations(); });
    std::vector<std::unique_ptr<TZarnReportInfo>> catalogue;
    GetReportList(catalogue);
    int built = 0;
    for (const auto &info : catalogue) {
        QStringList names{info->Name};
        if (info->DataForm)
            names << info->DataForm->ClassName;
        for (const QString &name : names)
            EXPECT_EQ(list->Available(name), ReportAvailable(name)) << name.toStdString();
        built += ReportAvailable(info->Name) ? 1 : 0;
    }
    // Some built, some not: the comparison saw both answers.
    EXPECT_GT(built, 0);
    EXPECT_LT(built, int(catalogue.size()));
}

TEST(ReportList, TheListStaysTheLibrarysWhenTheLibraryIsStrippedNotWhenAnotherIsBuilt)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString library = bin.filePath(QStringLiteral("libZarnReports.so"));
    const QString list = bin.filePath(TReportList::FileName());
    QTemporaryDir dir;
    const QString stripped = dir.filePath(QStringLiteral("libZarnReports.so"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("objcopy"), {QStringLiteral("--strip-all"), library, stripped}), 0);
    ASSERT_LT(QFileInfo(stripped).size(), QFileInfo(library).size());
    EXPECT_TRUE(TReportList::Read(list, stripped));
    EXPECT_FALSE(TReportList::Read(list, bin.filePath(QStringLiteral("libKvoRptComStd100.so"))));
}
