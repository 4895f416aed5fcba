// The Ruvo customer file: who is selected, how each kind of customer is
// written, the file name rule and what is written when nothing is found.
#include "ToolsFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/sd/ExportToRuvo.h"
#include "zarn/test/Artifacts.h"

#include <QFile>
#include "zarn/reportcontrols/KvoRptDate.h"
#include <QLineEdit>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::sd;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

// Fixture for the export tests. SetUp turns the booking fixture's two customers into one business
// and one household, and the tests then add bookings inside or around the range from..to, which
// covers seven days with both ends counted.
class RuvoExport : public sd::test::ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        from = QDate::currentDate().addDays(40);
        to = from.addDays(6);
        // A business with a first name and title it must not write.
        con->execute(QStringLiteral("UPDATE CUST SET FIRSTNAME = 'Ann', TITLE = 'Ms', EMAIL = 'a&b@jones.example' "
                                    "WHERE ID = :I"),
                     {{QStringLiteral("I"), customer}});
        // A household: surname in COMPANY, no first name, no title.
        con->execute(QStringLiteral("UPDATE CUST SET BUSRES = FALSE, FIRSTNAME = NULL, TITLE = NULL, CITY = 'Nelson' "
                                    "WHERE ID = :I"),
                     {{QStringLiteral("I"), otherCustomer}});
    }
    // Makes a 09:00 to 10:00 booking through the fixture and then points it at `who` through the
    // named column, CUSTID or PROSPECTID. The column name is put into the SQL text because a name
    // cannot be bound as a parameter, so pass only literals here. Returns the booking's ID.
    QString bookFor(const QString &column, const QString &who, const QDate &day, const QString &vendor = vend)
    {
        const QString id = book(vendor, day, 540, 600, false);
        // Cleared first, so that a booking given a PROSPECTID keeps no customer key beside it. For
        // CUSTID the next statement simply fills the column again.
        con->execute(QStringLiteral("UPDATE Booking SET CUSTID = NULL WHERE ID = :I"), {{QStringLiteral("I"), id}});
        con->execute(QStringLiteral("UPDATE Booking SET %1 = :W WHERE ID = :I").arg(column),
                     {{QStringLiteral("W"), who}, {QStringLiteral("I"), id}});
        return id;
    }
    // A file that cannot be opened reads as an empty string, so a missing export shows up as a
    // failed comparison in the test that asked for it.
    QString read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QDate from, to;
    // Removed with its contents when the fixture object goes. Each test has its own object, so no
    // test sees another's files.
    QTemporaryDir dir;
};

TEST_F(RuvoExport, EachKindOfCustomerIsWrittenOnceWithItsOwnElementsInOrder)
{
    // Three bookings for one customer on three days must still give a single customer element.
    for (int i = 0; i < 3; ++i)
        bookFor(QStringLiteral("CUSTID"), customer, from.addDays(i));
    bookFor(QStringLiteral("CUSTID"), otherCustomer, to);
    bookFor(QStringLiteral("PROSPECTID"), prospect, from.addDays(2), vend2);
    // With this booking outside the range its customer must not appear, so the count stays at 3.
    bookFor(QStringLiteral("CUSTID"), inactiveCustomer, from.addDays(-1)); // begins the day before
    const QString path = dir.filePath(QStringLiteral("ruvo.xml"));
    // The result counts customers and not bookings: five bookings lie in the range (three, one and
    // one), but they belong to three customers.
    EXPECT_EQ(ExportCustomersToRuvo(con, {from, to, {}, {}}, path), 3);
    // The text is compared whole, so it fixes the order of the elements as well as their content.
    // A field without a value gets no element (only JONES has an email), the ampersand is escaped,
    // the IDs keep their leading blanks, and a business is named in companyname where a household
    // has lastname.
    const QString expected =
        QStringLiteral("<?xml version=\"1.0\"?><customerdatabase>"
                       // A prospect's booking has no customer key: it sorts first.
                       "<customer id=\"  2001\"><companyname>SMITH</companyname><homephone>555 1234</homephone>"
                       "<persontype>typecustomer</persontype></customer>"
                       "<customer id=\"  1001\"><companyname>JONES</companyname><email>a&amp;b@jones.example</email>"
                       "<street>12 Main Road</street><homephone>555 0001</homephone><persontype>typecustomer</persontype>"
                       "</customer>"
                       "<customer id=\"  1002\"><lastname>O'BRIEN</lastname><street>12 Main Road</street><city>Nelson</city>"
                       "<homephone>555 0001</homephone><persontype>typecustomer</persontype></customer>"
                       "</customerdatabase>");
    const QString written = read(path);
    // The prospect row's BUSRES decides its kind too; compare the rest exactly.
    const bool prospectBusiness = scalar(QStringLiteral("SELECT BUSRES FROM PROSPECT WHERE ID = :I"),
                                         {{QStringLiteral("I"), prospect}})
                                      .toBool();
    QString want = expected;
    if (!prospectBusiness)
        want.replace(QStringLiteral("<companyname>SMITH</companyname>"), QStringLiteral("<lastname>SMITH</lastname>"));
    EXPECT_EQ(written, want);
    // Ann and Ms are on the business's row from SetUp, while the household's fields were set to
    // NULL, so neither tag may appear for anyone.
    EXPECT_FALSE(written.contains(QStringLiteral("<firstname>"))) << "the business's first name stays out";
    EXPECT_FALSE(written.contains(QStringLiteral("<title>")));
}

TEST_F(RuvoExport, TheContractorAndDisciplineChoicesNarrowTheSelection)
{
    // Gives the two contractors different disciplines, so that each filter picks out one of the
    // two bookings.
    con->execute(QStringLiteral("UPDATE Vend SET DISCIPLINE = 'Measurer' WHERE ID = :V"), {{QStringLiteral("V"), vend2}});
    bookFor(QStringLiteral("CUSTID"), customer, from, vend);
    bookFor(QStringLiteral("CUSTID"), otherCustomer, from, vend2);
    // An empty list sets no limit. When both lists are filled a booking has to meet both, which is
    // why vend together with Measurer, vend2's discipline, selects nobody.
    const struct {
        QStringList contractors, disciplines;
        QStringList ids;
    } cases[] = {
        {{}, {}, {QStringLiteral("  1001"), QStringLiteral("  1002")}},
        {{vend2}, {}, {QStringLiteral("  1002")}},
        {{}, {QStringLiteral("Carpet Layer")}, {QStringLiteral("  1001")}},
        {{vend}, {QStringLiteral("Measurer")}, {}},
    };
    for (const auto &c : cases) {
        // Starts at -1 so that a call which never sets the count also fails in the case that
        // expects 0.
        int pairs = -1;
        // An empty selection comes back from here as a document with no customers. The refusal
        // with 6002 is seen in ExportCustomersToRuvo, in the next test.
        const auto doc = BuildRuvoCustomers(con, {from, to, c.contractors, c.disciplines}, &pairs);
        QStringList ids;
        for (int i = 0; i < doc->Count(); ++i)
            ids << doc->Customer(i).GetId();
        EXPECT_EQ(ids, c.ids) << qPrintable(c.contractors.join(',') + QLatin1Char('/') + c.disciplines.join(','));
        EXPECT_EQ(pairs, int(c.ids.size()));
    }
}

TEST_F(RuvoExport, NothingInTheRangeSays6002AndWritesNoFile)
{
    // One day past the end. A booking on `to` itself is still selected, as the first test shows.
    bookFor(QStringLiteral("CUSTID"), customer, to.addDays(1));
    const QString path = dir.filePath(QStringLiteral("none.xml"));
    try {
        ExportCustomersToRuvo(con, {from, to, {}, {}}, path);
        ADD_FAILURE() << "no refusal";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6002);
    }
    // The refusal has to come before the file is created, or an empty one would be left behind.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RuvoExport, AFileNameGetsXmlWhenItHasNoExtensionAndAnyOtherIsRefused)
{
    // A null name marks an entry that must be refused. The dot in "a.b/ruvo" belongs to the
    // folder, so .xml is still added, and "out.XML" passes in capitals and keeps its spelling.
    const struct {
        const char *typed, *name;
    } cases[] = {{"customers", "customers.xml"}, {"out.XML", "out.XML"}, {"a.b/ruvo", "a.b/ruvo.xml"}, {"list.txt", nullptr}};
    for (const auto &c : cases) {
        if (c.name) {
            EXPECT_EQ(RuvoFileName(QLatin1String(c.typed)), QLatin1String(c.name)) << c.typed;
            continue;
        }
        try {
            // The result is dropped because only the exception matters here.
            RuvoFileName(QLatin1String(c.typed));
            ADD_FAILURE() << c.typed;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("File is not a XML file"));
        }
    }
}

TEST_F(RuvoExport, TheDialogRefusesATextFileAndWritesTheFileAfterTheRangeIsChecked)
{
    // Booked for today, so that the range at the end of the test, from the first of the month to
    // today, holds it on whatever day the test runs.
    bookFor(QStringLiteral("CUSTID"), customer, QDate::currentDate());
    TfrmExportToRuvo dialog;
    EXPECT_FALSE(dialog.CanExport()) << "no file name yet";
    {
        // Stands in for the user and answers "ok"; its records hold the text of each message that
        // was shown.
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        dialog.edFileName->setText(dir.filePath(QStringLiteral("list.txt")));
        EXPECT_FALSE(dialog.edFileNameExit());
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records().first().text, QStringLiteral("File is not a XML file"));
    }
    // Typed without an extension on purpose: the checks further down look for month.xml.
    dialog.edFileName->setText(dir.filePath(QStringLiteral("month")));
    EXPECT_TRUE(dialog.CanExport());
    // Dates that cannot make a range keep the dialog open with the reason.
    const QString today = QDate::currentDate().toString(QStringLiteral("d/MM/yyyy"));
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("d/MM/yyyy"));
    // A blank start or a blank end gives 6042, and an end before the start gives 6007.
    const struct {
        QString start, end;
        int number;
    } refused[] = {{QString(), today, 6042}, {today, QString(), 6042}, {today, yesterday, 6007}};
    for (const auto &r : refused) {
        dialog.rptDates->edStart->setText(r.start);
        dialog.rptDates->edEnd->setText(r.end);
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        ui::runGuarded([&] { dialog.ExportCustomers(); });
        EXPECT_EQ(promptNumbers(prompts), QList<int>{r.number}) << qPrintable(r.start + QLatin1Char('-') + r.end);
        // The result stays 0 as long as nothing accepts the dialog.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("month.xml"))));
    }
    // On the first day of a month both dates are equal, which makes a range of one day that still
    // holds the booking.
    dialog.rptDates->edStart->setText(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)
                                          .toString(QStringLiteral("d/MM/yyyy")));
    dialog.rptDates->edEnd->setText(today);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    dialog.ExportCustomers();
    EXPECT_EQ(promptNumbers(prompts), QList<int>{5045});
    // The field itself now shows the completed name, not just the file on disk.
    EXPECT_EQ(dialog.edFileName->text(), dir.filePath(QStringLiteral("month.xml")));
    EXPECT_TRUE(read(dir.filePath(QStringLiteral("month.xml"))).contains(QStringLiteral("<customer id=\"  1001\">")));
    dialog.grab().save(zarn::test::artifactDir() + QStringLiteral("/export-to-ruvo.png"));
}

} // namespace
