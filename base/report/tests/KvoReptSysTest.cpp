// The company name and output folders a report takes from the system row.
#include "zarn/base/KvoRept.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The test only constructs this report and reads its fields, so MakeReport never runs and the
// values checked are those set by construction.
class BareReport : public TKvoReport {
protected:
    bool MakeReport() override { return true; }
};

} // namespace

TEST(KvoReportSys, CompanyAndFoldersComeFromTheSystemRow)
{
    test::ShopDataset ds(test::ShopDataset::Kind::FirstStart);
    auto con = ds.connect();
    // Four different values, so a folder read from the wrong column fails its check.
    con->execute(QStringLiteral("UPDATE Sys SET COMPANY = :C, PDFPath = :P, MailTemp = :M, SprdSheet = :S"),
                 {{QStringLiteral("C"), QStringLiteral("Halvorn Floors")},
                  {QStringLiteral("P"), QStringLiteral("/srv/pdf")},
                  {QStringLiteral("M"), QStringLiteral("/srv/mail")},
                  {QStringLiteral("S"), QStringLiteral("/srv/sheets")}});
    {
        // The report is not handed dm; it finds the system row by itself while dm lives, so dm
        // must come first.
        auto dm = TdmSys::Create(ds.path());
        BareReport report;
        EXPECT_EQ(report.Company, QStringLiteral("Halvorn Floors"));
        EXPECT_EQ(report.PDFFolder, QStringLiteral("/srv/pdf"));
        EXPECT_EQ(report.MailTempFolder, QStringLiteral("/srv/mail"));
        EXPECT_EQ(report.SpreadsheetFolder, QStringLiteral("/srv/sheets"));
        EXPECT_EQ(report.HelpContext, 10003);
    }
    // The block above has destroyed dm, so a report made now must not keep the earlier company
    // name.
    BareReport withoutSys;
    EXPECT_TRUE(withoutSys.Company.isEmpty());
}
