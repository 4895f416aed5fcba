// kvocm on the demonstration shop, worked as a new user would: "Import
// Skivra Quote", the demo's plan file, the customer found by phone, the third
// item mapped, the shop's own pricing, and the editor on the new quote.
#include "zarn/test/ModuleProgramTest.h"

#include "DemoData.h"
#include "DemoFloorPlan.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Where the dataset command left the demo's plan file: beside the made
// dataset file, or, for a server's dataset, in the user's folder.
QString demoPlanFile()
{
    const QString name = QLatin1String(tools::kDemoFloorPlanFile);
    QString newest;
    QDateTime when;
    QDirIterator it(QDir(test::binDir()).filePath(QStringLiteral("test-datasets")), {name}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Programs of one run share a made shop, so any shop's will do.
        if (f.absolutePath().endsWith(QLatin1String("-shop")) && f.lastModified() > when) {
            when = f.lastModified();
            newest = f.absoluteFilePath();
        }
    }
    return newest.isEmpty() ? QDir(tools::demoUserFolder(QStringLiteral("Floor plans"))).filePath(name) : newest;
}

} // namespace

class SkivraProgram : public test::ModuleProgramTest {
protected:
    SkivraProgram() : ModuleProgramTest(QStringLiteral("kvocm"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(SkivraProgram, TheDemoPlanBecomesAQuoteOfThreeLinesForTheCustomerFoundByPhone)
{
    const QString file = demoPlanFile();
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
    const int quotes = con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt();
    // The editor opened on the new quote shows the found customer's name
    // as its first delivery line.
    const QString name = con->scalar(QStringLiteral("SELECT CASE WHEN BUSRES = TRUE THEN COMPANY ELSE FIRSTNAME || ' ' || "
                                                    "COMPANY END FROM CUST WHERE PHONE = '09 555 0142' AND "
                                                    "(INACTIVE IS NULL OR INACTIVE = FALSE)"))
                             .toString()
                             .trimmed();
    ASSERT_FALSE(name.isEmpty());
    const QStringList script{
        QStringLiteral("do mniGenImportSkivra"),
        QStringLiteral("focus edFile"),
        QStringLiteral("type ") + file,
        QStringLiteral("do bbnNext"), // the customer, found by the file's home phone
        QStringLiteral("do bbnNext"), // the items: two remembered, the third mapped here
        QStringLiteral("focus dbgItems"),
        QStringLiteral("key Down"),
        QStringLiteral("key Down"),
        QStringLiteral("type GRIPPER-LM"),
        QStringLiteral("key Return"),
        QStringLiteral("do bbnNext"),
        QStringLiteral("focus edSalesPerson"),
        QStringLiteral("type Karen Whitfield"),
        QStringLiteral("focus edJobNo"),
        QStringLiteral("type 1001"),
        QStringLiteral("focus cmbStatus"),
        QStringLiteral("key Down"), // Pending
        QStringLiteral("do bbnNext"), // the summary
        QStringLiteral("do bbnNext"), // the quote, and the editor on it
        QStringLiteral("do tsHeader"),
        QStringLiteral("focus dbeShipTo1"),
        QStringLiteral("shows ") + name,
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    ASSERT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt(), quotes + 1)
        << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString number = con->scalar(QStringLiteral("SELECT MAX(NUMBER) FROM OE WHERE TYPE = 'Q'")).toString();
    const QString customer =
        con->scalar(QStringLiteral("SELECT ID FROM OE WHERE TYPE = 'Q' AND NUMBER = :N"), {{QStringLiteral("N"), number}}).toString();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT PHONE FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), customer}}).toString(),
              QStringLiteral("09 555 0142"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDET WHERE TYPE = 'Q' AND NUMBER = :N"),
                          {{QStringLiteral("N"), number}})
                  .toInt(),
              3);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ITEM FROM OEDET WHERE TYPE = 'Q' AND NUMBER = :N AND RECORDNO = 3"),
                          {{QStringLiteral("N"), number}})
                  .toString()
                  .trimmed(),
              QStringLiteral("GRIPPER-LM"));
}

TEST_F(SkivraProgram, QuittingWithTheWizardOpenEndsCleanly)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniGenImportSkivra"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
}
