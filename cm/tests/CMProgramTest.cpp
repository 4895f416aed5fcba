// kvocm as a process: its start-up gates and a start by the launcher's rules,
// on a dataset made by the dataset command.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/test/TestDataset.h"

#include "zarn/test/Artifacts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class CMProgram : public test::ModuleProgramTest {
protected:
    explicit CMProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvocm"), kind)
    {
    }
};

TEST_F(CMProgram, StartedByHandItSaysItBelongsToTheMainMenu)
{
    const Run r = run({QStringLiteral("A")}, QString(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tContact Manager must be started from the Main Menu."));
}

TEST_F(CMProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET UpdateNo = UpdateNo + 1 WHERE Module = 'CM'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

TEST_F(CMProgram, StartedWithTheTicketItRunsUntilQuit)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do smnuCustomers"), QStringLiteral("do smnuProspects"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
}

// The demonstration shop worked through the program as a new user would:
// Customers, New, a customer saved; Find Doc opens a document.
class CMProgramOnShop : public CMProgram {
protected:
    CMProgramOnShop() : CMProgram(test::ShopDataset::Kind::Shop) {}
};

TEST_F(CMProgramOnShop, ACustomerIsAddedFromTheCard)
{
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM CUST")).toInt();
    const QStringList script{
        QStringLiteral("do smnuCustomers"),
        QStringLiteral("do btnNew"),
        QStringLiteral("yes"),                    // 5040: a new customer
        QStringLiteral("text Harbour Flooring"),  // the company, then OK
        QStringLiteral("quit"),
    };
    // The shop's terms, cash by default; a counter clerk with Contact
    // Management's menus and of the common rights only the launcher's button.
    con->execute(QStringLiteral("UPDATE TERMS SET \"DEFAULT\" = FALSE"));
    ASSERT_EQ(con->execute(QStringLiteral("UPDATE TERMS SET \"DEFAULT\" = TRUE WHERE \"DESC\" = 'Cash on Completion'")), 1);
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('CLERK', '3', 'Counter')"));
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('CLERK', 301)"));
    for (int menu : {1, 2})
        con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('CM', :M, 301)"), {{QStringLiteral("M"), menu}});
    con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', :M, 301)"),
                 {{QStringLiteral("M"), ModuleTableEntry(ModuleIndex(QStringLiteral("CM"))).right}}); // the launcher's button
    const QString ticket = IssueLogonTicket(*con, QStringLiteral("CLERK"), QStringLiteral("3"), std::chrono::hours(1));
    const Run r = run({QStringLiteral("3"), QStringLiteral("CLERK")}, ticket, script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CUST")).toInt(), before + 1);
    const QString id = con->scalar(QStringLiteral("SELECT ID FROM CUST WHERE COMPANY = 'Harbour Flooring'")).toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :I"), {{QStringLiteral("I"), id}}).toInt(), 1);
}

// A seller with Contact Management's menus and only the launcher's common right (so no
// post code is required of a new customer).
class CMProgramSeller : public CMProgramOnShop {
protected:
    CMProgramSeller()
    {
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('SELLER', '3', 'Seller')"));
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('SELLER', 302)"));
        for (int menu : {1, 2})
            con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('CM', :M, 302)"),
                         {{QStringLiteral("M"), menu}});
        con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', :M, 302)"),
                     {{QStringLiteral("M"), ModuleTableEntry(ModuleIndex(QStringLiteral("CM"))).right}}); // the launcher's button
    }

    Run runAsSeller(const QStringList &script)
    {
        const QString ticket = IssueLogonTicket(*con, QStringLiteral("SELLER"), QStringLiteral("3"), std::chrono::hours(1));
        return run({QStringLiteral("3"), QStringLiteral("SELLER")}, ticket, script);
    }
};

TEST_F(CMProgramSeller, ANewCustomersQuoteIsMadeFromSalesAndFoundAgainByDocument)
{
    const QStringList makeIt = QStringList{
                                   QStringLiteral("do smnuCustomers"),
                                   QStringLiteral("do btnNew"),
                                   QStringLiteral("yes"),                  // 5040: a new customer
                                   QStringLiteral("text Tidewater Tiles"), // the company, then OK
                                   QStringLiteral("do btnSales"),          // the editor on the new customer
                               }
                               + test::WholeQuoteScript() + QStringList{QStringLiteral("quit")};
    const Run made = runAsSeller(makeIt);
    EXPECT_EQ(made.exitCode, 0) << qPrintable(made.log.join(QLatin1Char('\n'))) << qPrintable(made.errors);
    const QString id = con->scalar(QStringLiteral("SELECT ID FROM CUST WHERE COMPANY = 'Tidewater Tiles'")).toString();
    ASSERT_FALSE(id.isEmpty());
    const QString number = con->scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' AND ID = :I"),
                                       {{QStringLiteral("I"), id}})
                               .toString()
                               .trimmed();
    ASSERT_FALSE(number.isEmpty()) << "no quote for the new customer";
    EXPECT_GT(con->scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE TYPE = 'Q' AND ID = :I"), {{QStringLiteral("I"), id}})
                  .toDouble(),
              0.0);

    // Customer by document lists every document at first: the quote is
    // there and opens in the editor.
    const QStringList findIt{
        QStringLiteral("do smnuCustomers"),
        QStringLiteral("do bbnCustByDoc"),
        QStringLiteral("pick Q;") + number,
        QStringLiteral("do actOK"),
        QStringLiteral("quit"),
    };
    const Run found = runAsSeller(findIt);
    EXPECT_EQ(found.exitCode, 0) << qPrintable(found.log.join(QLatin1Char('\n'))) << qPrintable(found.errors);
    EXPECT_TRUE(found.log.isEmpty()) << qPrintable(found.log.join(QLatin1Char('\n')));
}

// A new user's round of the tools on the demo shop: Quick Calc at level B
// with two items typed into the grid and printed to the PDF printer, a
// department added in Edit Groups, and the program quit with both windows
// still open.
TEST_F(CMProgramOnShop, QuickCalcPrintsTwoItemsAtLevelBAndQuitWithItAndEditGroupsOpenEndsCleanly)
{
    QTemporaryDir printer;
    const QString pdf = printer.filePath(QStringLiteral("printer.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const QStringList script{
        QStringLiteral("do mniGenQuickCalc"),
        QStringLiteral("focus cbPriceLevel"),
        QStringLiteral("key Down"), // level B
        QStringLiteral("focus dbgItems"),
        QStringLiteral("key Return"), // the first line
        QStringLiteral("type lab-tiling"),
        QStringLiteral("key Return"),
        QStringLiteral("type 20"),
        QStringLiteral("key Return"),
        QStringLiteral("key Return"), // the level's price kept: posted, the next line started
        QStringLiteral("type und-rubber11"),
        QStringLiteral("key Return"),
        QStringLiteral("type 22"),
        QStringLiteral("key Return"),
        QStringLiteral("key Return"),
        QStringLiteral("do btnPrint"),
        QStringLiteral("do bbnPrint"), // from the preview
        QStringLiteral("do mnuEdtGrps"),
        QStringLiteral("do btnAdd"),
        QStringLiteral("focus edDESCRIPT"),
        QStringLiteral("type Tilers"),
        QStringLiteral("do btnOK"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QString text = test::pdfText(pdf).simplified();
    // Level B is 95 per cent of retail: 42.75 a square metre of tiling, 15.68 of underlay.
    EXPECT_TRUE(text.contains(QStringLiteral("LAB-TILING Tile laying per m2 20.00 42.75 855.00"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("UND-RUBBER11 Rubber Waffle Underlay 11mm 22.00 15.68 344.96"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Price Level : B")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sub Total : 1,199.96"))) << qPrintable(text);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GROUPS WHERE DESCRIPT = 'Tilers'")).toInt(), 1);
}

// The card's Advanced Find as a new user works it: a company found by part of
// its name, and the card's list standing on it (its current row the customer's).
TEST_F(CMProgramOnShop, AdvancedFindOnTheCardFindsACustomerAndTheListStandsOnIt)
{
    const QVariantMap found = [&] {
        // The results come in company order: the first company holding the text.
        db::Query q(con, QStringLiteral("SELECT ID, COMPANY FROM CUST WHERE UPPER(COMPANY) LIKE '%BUILDERS%' "
                                        "ORDER BY UPPER(COMPANY)"));
        q.open();
        QVariantMap m;
        if (!q.eof())
            for (const auto &f : q.fields())
                m.insert(f->name().toUpper(), f->value());
        return m;
    }();
    ASSERT_FALSE(found.isEmpty());
    const QStringList script{
        QStringLiteral("do smnuCustomers"),
        QStringLiteral("do btnProcess"),
        QStringLiteral("focus edFind1"),
        QStringLiteral("type builders"),
        QStringLiteral("focus cbIn1"),
        QStringLiteral("type Customer"), // the company field
        QStringLiteral("do btnFind"),
        QStringLiteral("do btnOK"),
        QStringLiteral("focus edtFind"),
        QStringLiteral("shows ") + found["ID"].toString().trimmed(), // found again by its number
        QStringLiteral("focus grdList"),
        QStringLiteral("key Right"), // the name beside the number
        QStringLiteral("shows ") + found["COMPANY"].toString().trimmed(),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
}

// The demo's property manager worked through its card as a new user would:
// its account, the plan of its first order, a second customer linked to it,
// its notes printed, and the program quit while more notes are being typed.
TEST_F(CMProgramOnShop, TheDemoCustomersCardShowsItsAccountAndPlanLinksACustomerAndPrintsAndKeepsItsNotes)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("notes.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toUtf8());
    const QStringList script{
        QStringLiteral("do smnuCustomers"),
        QStringLiteral("focus edtFind"),
        QStringLiteral("type waitemata"),
        QStringLiteral("key Return"),
        QStringLiteral("do tsAR"),
        QStringLiteral("focus grdAR"),
        QStringLiteral("shows AH7001"), // the oldest ledger row first
        QStringLiteral("do tsOE"),
        QStringLiteral("focus grdOE"),
        QStringLiteral("do mniViewPlan"),
        QStringLiteral("do btnOK"), // the plan viewer
        QStringLiteral("do tsList"),
        QStringLiteral("do btnRelated"),
        QStringLiteral("do bbnNew"),
        QStringLiteral("pick 1001"),
        QStringLiteral("do bbnOK"), // the relations
        QStringLiteral("do tsNotes"),
        QStringLiteral("focus dbmNotes"),
        QStringLiteral("type Ring before the install."),
        QStringLiteral("do btnProcess"),
        QStringLiteral("do bbnPrint"),
        QStringLiteral("focus dbmNotes"),
        QStringLiteral("type Keys at reception."),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustRelate WHERE (CUSTID = '  1007' AND RELATED = '  1001') "
                                         "OR (CUSTID = '  1001' AND RELATED = '  1007')"))
                  .toInt(),
              2);
    const QString notes = con->scalar(QStringLiteral("SELECT NOTES FROM CUST WHERE ID = '  1007'")).toString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Ring before the install."))) << qPrintable(notes);
    EXPECT_TRUE(notes.contains(QStringLiteral("Keys at reception."))) << qPrintable(notes);
    EXPECT_TRUE(notes.contains(QStringLiteral(" - ADMIN"))) << qPrintable(notes);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Customer Notes"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Ring before the install."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("1007 - Waitemata Property Management Ltd"))) << qPrintable(text);
}

// A sample lent to the demo's property manager as a new user would: the
// salesperson chosen, Issue, an item typed, Done; then a second one typed
// and the program quit before it is stored: the card stores it as it closes.
TEST_F(CMProgramOnShop, ASampleIssuedFromTheDemoCustomersCardTakesItsUnitAndOneTypedAsTheProgramQuitsIsKept)
{
    const auto laminate = [this] {
        return con->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE TRIM(ITEM) = 'LAM-OAK8'")).toDouble();
    };
    const double before = laminate();
    const QStringList script{
        QStringLiteral("do smnuCustomers"),
        QStringLiteral("focus edtFind"),
        QStringLiteral("type waitemata"),
        QStringLiteral("key Return"),
        QStringLiteral("do tsSamples"),
        QStringLiteral("focus cbSalesperson"),
        QStringLiteral("key Down"),
        QStringLiteral("do btnIssue"),
        QStringLiteral("key F2"), // the item cell opens
        QStringLiteral("type LAM-OAK8"),
        QStringLiteral("key Return"),
        QStringLiteral("do btnIssue"), // Done
        QStringLiteral("do btnIssue"),
        QStringLiteral("key F2"),
        QStringLiteral("type z-aspen-oat"),
        QStringLiteral("key Return"), // typed, not yet stored
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1007' AND TRIM(Item) = 'LAM-OAK8' "
                                         "AND DateReturn IS NULL"))
                  .toInt(),
              2)
        << "the demo's and the new one";
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1007' AND TRIM(Item) = 'Z-ASPEN-OAT'")).toInt(),
              2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Salesman FROM SAMPLEIO WHERE ID = '  1007' ORDER BY RecordID DESC")).toString(),
              QStringLiteral("Hemi Walker"));
    EXPECT_EQ(laminate(), before - 1);
}

// The customer card's documents edit their installers in the schedule too:
// the demo order found by document opens in the editor, and its vinyl line's
// installer pick chooses the layer's booking in "Edit Schedule".
TEST_F(CMProgramOnShop, TheDemoOrderOpenedFromTheCardPicksItsInstallerInTheSchedule)
{
    const QString customer =
        con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1002'")).toString().trimmed();
    const QDate day = con->scalar(QStringLiteral("SELECT BEGDATE FROM Booking WHERE ID = 'LB0001'")).toDate();
    ASSERT_TRUE(day.isValid()) << "the demo's layer booking of the order";
    const auto sunday = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
    const int weeks = int(sunday(QDate::currentDate()).daysTo(sunday(day)) / 7);
    const QStringList script = QStringList{QStringLiteral("do smnuCustomers"), QStringLiteral("do bbnCustByDoc"),
                                           QStringLiteral("pick O;7101")}
                               + test::DemoOrderInstallerPickScript(customer, weeks, day.dayOfWeek() % 7)
                               + QStringList{QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QVariantList line = con->row(QStringLiteral("SELECT ParentVend, LayDate, LayTime FROM OEDet WHERE NUMBER = '    7101' "
                                                      "AND TYPE = 'O' AND RECORDNO = 3"));
    ASSERT_EQ(line.size(), 3);
    EXPECT_EQ(line.at(0).toString(), QStringLiteral("  2006"));
    EXPECT_EQ(line.at(1).toDate(), day);
    EXPECT_EQ(line.at(2).toInt(), 480);
}


// The demo customer's samples worked as a new user would: Process makes a
// quote of both oatmeal boards and opens it; Bulk Sample Return books one
// board back by its number; quitting with the return dialog open ends cleanly.
TEST_F(CMProgramOnShop, TheDemoCustomersSamplesAreQuotedAndOneIsBookedBackInBulk)
{
    con->execute(QStringLiteral("UPDATE Sys SET GENJOBNO = TRUE"));
    const QString company = con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1003'")).toString().trimmed();
    ASSERT_FALSE(company.isEmpty());
    const int quotes = con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt();
    const auto boardsBack = [this] {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE TRIM(Item) = 'Z-ASPEN-OAT' AND DateReturn IS NOT NULL"))
            .toInt();
    };
    const int back = boardsBack();
    const QStringList script{
        QStringLiteral("do smnuCustomers"),
        QStringLiteral("focus edtFind"),
        QStringLiteral("type ") + company.section(QLatin1Char(' '), 0, 0).toLower(),
        QStringLiteral("key Return"),
        QStringLiteral("do tsSamples"),
        QStringLiteral("focus cbSalesperson"),
        QStringLiteral("key Down"),
        QStringLiteral("do btnProcess"),
        QStringLiteral("focus dbgSamples"),
        QStringLiteral("key Space"),
        QStringLiteral("key Down"),
        QStringLiteral("key Space"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("yes"),              // 11005: make the quote
        QStringLiteral("yes"),              // 5381: a new job
        QStringLiteral("text Hall carpet"), // its description
        QStringLiteral("do mniBulkSampleReturn"),
        QStringLiteral("focus edSample"),
        QStringLiteral("type z-aspen-oat"),
        QStringLiteral("key Return"), // the board's loans of every borrower: the list narrows to them
        QStringLiteral("focus dbgReturns"),
        QStringLiteral("key Space"),
        QStringLiteral("do bbnReturn"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("do mniBulkSampleReturn"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt(), quotes + 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet D INNER JOIN OE O ON O.NUMBER = D.Number AND O.TYPE = D.Type "
                                         "WHERE O.TYPE = 'Q' AND O.ID = '  1003' AND TRIM(D.Item) = 'ASPEN-OAT'"))
                  .toInt(),
              2);
    EXPECT_EQ(boardsBack(), back + 1) << "the first of the boards listed came back";
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE \"Return\" = TRUE")).toInt(), 0);
}

// The demo customer's appro docket and the outstanding complaints printed
// to the PDF printer through the output dialog, as a new user would.
TEST_F(CMProgramOnShop, TheDemoCustomersDocketAndTheOutstandingComplaintsPrint)
{
    const QString company = con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1003'")).toString().trimmed();
    const QString docket = made.tempDir() + QStringLiteral("/docket.pdf");
    qputenv("ZARN_PDF_PRINTER", docket.toUtf8());
    const Run first = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                          {QStringLiteral("do smnuCustomers"), QStringLiteral("focus edtFind"),
                           QStringLiteral("type ") + company.section(QLatin1Char(' '), 0, 0).toLower(), QStringLiteral("key Return"),
                           QStringLiteral("do tsSamples"), QStringLiteral("do btnAppro"), QStringLiteral("do bbnPrint"),
                           QStringLiteral("quit")});
    EXPECT_EQ(first.exitCode, 0) << qPrintable(first.log.join(QLatin1Char('\n'))) << qPrintable(first.errors);
    const QString docketText = test::pdfText(docket);
    EXPECT_TRUE(docketText.contains(QStringLiteral("Aspen Wool Loop Oatmeal sample"))) << qPrintable(docketText);
    EXPECT_TRUE(docketText.contains(QStringLiteral("102")));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1003' AND TRIM(ApproDockt) = '102'")).toInt(), 3)
        << "every loan still out, the lost one too, is on the new docket";

    const QString complaints = made.tempDir() + QStringLiteral("/complaints.pdf");
    qputenv("ZARN_PDF_PRINTER", complaints.toUtf8());
    const Run second = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                           {QStringLiteral("do mniComplaintsOutstanding"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"),
                            QStringLiteral("quit")});
    qunsetenv("ZARN_PDF_PRINTER");
    EXPECT_EQ(second.exitCode, 0) << qPrintable(second.log.join(QLatin1Char('\n'))) << qPrintable(second.errors);
    const QString complaintText = test::pdfText(complaints);
    EXPECT_TRUE(complaintText.contains(QStringLiteral("Complaints Report"))) << qPrintable(complaintText);
    EXPECT_TRUE(complaintText.contains(QStringLiteral("Wrong colour")));
    EXPECT_FALSE(complaintText.contains(QStringLiteral("Late delivery"))) << "a completed complaint is not outstanding";
}

} // namespace
