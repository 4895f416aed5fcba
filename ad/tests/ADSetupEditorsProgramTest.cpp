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
    // A template "Bathroom notes" with its line "Floor" typed, left open on
    // the line's page.
    static QStringList templateWithOpenLine()
    {
        return {
            QStringLiteral("do mniGenEditSetText"), QStringLiteral("do bbnAdd"),  QStringLiteral("focus edTemplate"),
            QStringLiteral("type Bathroom notes"),  QStringLiteral("do bbnAdd"),  QStringLiteral("focus edLine"),
            QStringLiteral("type Floor"),           QStringLiteral("focus mmText"), QStringLiteral("type Tiles laid on <Option>"),
        };
    }
};

TEST_F(ADSetupEditorsProgram, ATemplateLineIsStoredAndQuitEndsWithTheSalesPeopleAndTemplatesWindowsOpen)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      templateWithOpenLine() + QStringList{QStringLiteral("do mnuGenSalesStaff"), QStringLiteral("quit")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const qint64 t = con->scalar(QStringLiteral("SELECT ID FROM SetTextTemplates WHERE Descript = 'Bathroom notes'")).toLongLong();
    ASSERT_GT(t, 0) << qPrintable(r.log.join(QLatin1Char('\n')));
    // Quitting stored the line still open on its page.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SetTextTemplatesLines WHERE TemplateID = :T AND \"Order\" = 1"),
                          {{QStringLiteral("T"), t}})
                  .toInt(),
              1);
}

TEST_F(ADSetupEditorsProgram, ASalesPersonAddedForTheClerkInItsDetailsDialogIsStoredWithHerEntity)
{
    // The clerk works for the demo's entity; her sales person takes it.
    con->execute(QStringLiteral("UPDATE NAMES SET ENTITY = (SELECT MIN(ENTITY) FROM ENTITY) WHERE USERNAME = 'AROHA'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuGenSalesStaff"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus edSALESMAN"),
                          QStringLiteral("type Tama Ngata"),
                          QStringLiteral("focus edTITLE"),
                          QStringLiteral("type Showroom Clerk"),
                          QStringLiteral("focus cmbUserName"),
                          QStringLiteral("type AROHA"),
                          QStringLiteral("ok"),
                          QStringLiteral("quit"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QVariantList row = con->row(QStringLiteral("SELECT S.ENTITY, N.ENTITY, S.DISCONTD, S.COSTCENTER FROM SALESMEN S "
                                                     "JOIN NAMES N ON N.USERNAME = S.UserName WHERE S.SALESMAN = 'Tama Ngata'"));
    ASSERT_EQ(row.size(), 4) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(row[0].toString(), row[1].toString());
    EXPECT_FALSE(row[0].toString().trimmed().isEmpty());
    EXPECT_FALSE(row[2].toBool());
    EXPECT_FALSE(row[3].toString().trimmed().isEmpty());
}

TEST_F(ADSetupEditorsProgram, TheSalesWindowsAddIsTheOneInFrontWhileTheTemplatesWindowHoldsAPendingLine)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      templateWithOpenLine() + QStringList{
                          QStringLiteral("do mnuGenSalesStaff"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus edSALESMAN"),
                          QStringLiteral("type Tama Ngata"),
                          QStringLiteral("focus cmbUserName"),
                          QStringLiteral("type AROHA"),
                          QStringLiteral("ok"),
                          QStringLiteral("quit"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    // Add of the window in front: the sales person, not an option of the line.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SALESMEN WHERE SALESMAN = 'Tama Ngata'")).toInt(), 1)
        << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SetTextTemplatesLines L JOIN SetTextTemplates T ON T.ID = L.TemplateID "
                                         "WHERE T.Descript = 'Bathroom notes' AND L.Descript = 'Floor'"))
                  .toInt(),
              1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SetTextTemplatesOps")).toInt(),
              con->scalar(QStringLiteral("SELECT COUNT(*) FROM SetTextTemplatesOps O JOIN SetTextTemplates T ON T.ID = O.TemplateID "
                                         "WHERE T.Descript <> 'Bathroom notes'"))
                  .toInt());
}

TEST_F(ADSetupEditorsProgram, PreviewInTheRealProgramShowsTheDemoTemplateInTheSetTextViewer)
{
    // The viewer is a form of its own: without it the script's "ok" would
    // find the program idle, and a Preview left off could not be pressed.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniGenEditSetText"), QStringLiteral("do bbnPreview"), QStringLiteral("ok"),
                       QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
}

} // namespace
