// The company name and output folders a report takes from the system row.
#include "zarn/base/KvoRept.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Schema.h"
#include "zarn/test/TestDataset.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class BareReport : public TKvoReport {
protected:
    bool MakeReport() override { return true; }
};

} // namespace

TEST(KvoReportSys, CompanyAndFoldersComeFromTheSystemRow)
{
    test::TestDataset ds;
    auto con = ds.connect();
    db::SchemaRegistry::instance().createAll(*con);
    con->execute(QStringLiteral("INSERT INTO Sys (QTYDEC, PRCDEC, COMPANY, PDFPath, MailTemp, SprdSheet) "
                                "VALUES (2, 2, :C, :P, :M, :S)"),
                 {{QStringLiteral("C"), QStringLiteral("Halvorn Floors")},
                  {QStringLiteral("P"), QStringLiteral("/srv/pdf")},
                  {QStringLiteral("M"), QStringLiteral("/srv/mail")},
                  {QStringLiteral("S"), QStringLiteral("/srv/sheets")}});
    {
        auto dm = TdmSys::Create(ds.path());
        BareReport report;
        EXPECT_EQ(report.Company, QStringLiteral("Halvorn Floors"));
        EXPECT_EQ(report.PDFFolder, QStringLiteral("/srv/pdf"));
        EXPECT_EQ(report.MailTempFolder, QStringLiteral("/srv/mail"));
        EXPECT_EQ(report.SpreadsheetFolder, QStringLiteral("/srv/sheets"));
        EXPECT_EQ(report.HelpContext, 10003);
    }
    BareReport withoutSys;
    EXPECT_TRUE(withoutSys.Company.isEmpty());
}
