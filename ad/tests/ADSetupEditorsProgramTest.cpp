// The sales people and set-text template editors as a new user meets them,
// in the real Administration program driven by a script: a template with
// one line made while the sales people window is open, and the program
// told to quit with both windows still open.

#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ADSetupEditorsProgram : public test::ModuleProgramTest {
protected:
    ADSetupEditorsProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(ADSetupEditorsProgram, ATemplateLineIsStoredAndQuitEndsWithTheSalesPeopleAndTemplatesWindowsOpen)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mniGenEditSetText"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus edTemplate"),
                          QStringLiteral("type Bathroom notes"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus edLine"),
                          QStringLiteral("type Floor"),
                          QStringLiteral("focus mmText"),
                          QStringLiteral("type Tiles laid on <Option>"),
                          QStringLiteral("do mnuGenSalesStaff"),
                          QStringLiteral("quit"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const qint64 t = con->scalar(QStringLiteral("SELECT ID FROM SetTextTemplates WHERE Descript = 'Bathroom notes'")).toLongLong();
    ASSERT_GT(t, 0) << qPrintable(r.log.join(QLatin1Char('\n')));
    // Quitting stored the line still open on its page.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SetTextTemplatesLines WHERE TemplateID = :T AND \"Order\" = 1"),
                          {{QStringLiteral("T"), t}})
                  .toInt(),
              1);
}

} // namespace
