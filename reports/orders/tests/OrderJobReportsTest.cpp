// The killed documents and lost jobs report units on the demonstration
// shop, their reports read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reports/OrderJobReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Fixture for the tests that build report dialogs in this process. Its helpers each insert one row
// for the killed or lost jobs reports. Documents, customers, date ranges and the text of the
// printed PDF come from the base class. A test fills tables through con, opens a form, sets its
// range and then reads lines back with reportText and linesWith.
class OrderJobReports : public ReportUnitTest {
protected:
    // Stores the user exactly as given, without checking it against NAMES. A test can therefore
    // record the same person as "bob" and "BOB", or a user who has no NAMES row at all.
    void killed(const QString &number, const QString &type, const QString &user, const QDate &day,
                const QString &reason)
    {
        con->execute(QStringLiteral("INSERT INTO DelInvoices (NUMBER, TYPE, [USER], [DATE], REASON) "
                                    "VALUES (:N, :T, :U, :D, :R)"),
                     {{QStringLiteral("N"), number},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("U"), user},
                      {QStringLiteral("D"), day},
                      {QStringLiteral("R"), reason}});
    }

    // Gives a user name the display name that the killed report prints after "User : ". A killed
    // document whose user has no such row gets the label alone.
    void user(const QString &name, const QString &display)
    {
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM) VALUES (:U, :D)"),
                     {{QStringLiteral("U"), name}, {QStringLiteral("D"), display}});
    }

    // LSTATUS is the day that decides whether the job falls in this month, in the chosen range or
    // in neither. The competitor is stored with its case kept, and the report groups on that.
    void lost(const QString &job, const QDate &day, const QString &competitor, double value)
    {
        con->execute(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, LSTATUS, COMPETITOR, JVALUE) VALUES (:J, :L, :C, :V)"),
                     {{QStringLiteral("J"), job},
                      {QStringLiteral("L"), day},
                      {QStringLiteral("C"), competitor},
                      {QStringLiteral("V"), money(value)}});
    }

};

// Looks each report up by its dialog class and compares the menu name and category, then looks one
// up by its name to read its defaults. FindReportEntry has to answer to both kinds of key.
TEST_F(OrderJobReports, InstallingTheUnitsRegistersEachOrderAndJobReportInOrderEntry)
{
    // Starts from an empty registry, so every entry found below was put there by this
    // InstallReportUnits call.
    ClearReportRegistrations();
    InstallReportUnits();
    // Pairs of report name and dialog class. The report name need not be the window title: the lay
    // dialog registers under the long name here, while its window says only "Lay Report".
    const std::pair<const char *, const char *> cases[] = {
        {"Installation Report", "TfrmInstallRpt"},
        {"Killed Invoices and Orders", "TfrmKilledInvReport"},
        {"Lay Report - Jobs with Lay Dates", "TfrmLayRpt"},
        {"Lost Jobs Report", "TfrmLostJobs"},
        {"Unconfirmed Quotes Report", "TfrmQuoteSummary"},
        {"Status Report", "TfrmStatusRpt"},
    };
    for (const auto &[name, dialogClass] : cases) {
        SCOPED_TRACE(name);
        const auto entry = FindReportEntry(QLatin1String(dialogClass));
        // Must be an ASSERT, because the next lines dereference the entry.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->Name, QLatin1String(name));
        // The names are wrapped in std::string because comparing two const char pointers would
        // compare addresses, not text. Only the quote summary and the status report are shared;
        // the other four belong to order entry.
        EXPECT_EQ(entry->ReportCat, std::string(dialogClass) == "TfrmQuoteSummary" || std::string(dialogClass) == "TfrmStatusRpt"
                                      ? TZarnReportCat::rcShared
                                                                                    : TZarnReportCat::rcOE);
    }
    TDefaultList defaults;
    FindReportEntry(QStringLiteral("Killed Invoices and Orders"))->DataForm->GetReportDefaults(defaults);
    // The count is asserted first so that List(0) and List(1) exist. The order matters too: users
    // come before dates.
    ASSERT_EQ(defaults.Count(), 2);
    EXPECT_EQ(defaults.List(0).Name, QStringLiteral("rptUsers"));
    EXPECT_EQ(defaults.List(1).Name, QStringLiteral("rptDates"));
    // Leaves the registry empty again, since it outlives this test and later ones in the same
    // process would see its entries.
    ClearReportRegistrations();
}

// Separates two sets of starting values: what the dialog shows when it opens, and what
// GetReportDefaults offers for saving. The date type opens on index 2 and the posted status on
// index 1, yet both saved defaults hold 0.
TEST_F(OrderJobReports, InstallationOpensOnTheRequiredDateAndPostedWhileItsSavedDefaultsTakeTheFirstItems)
{
    auto form = dialog<TfrmInstallRpt>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Installation Report"));
    EXPECT_EQ(form->rptDateType->ItemIndex(), 2);
    // value(2) gives an empty string if the list is too short, so a missing item fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(form->rptDateType->Items().value(2), QStringLiteral("Posted"));
    EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 1);
    EXPECT_EQ(form->rptPostedStatus->Items().value(1), QStringLiteral("Posted"));
    EXPECT_TRUE(form->rptOptions->isHidden()) << "Completed only for unposted invoices";
    form->rptPostedStatus->SetItemIndex(2);
    // The handler is called by hand after the index is set, so the check does not depend on
    // SetItemIndex raising the click itself.
    form->rptPostedStatus->OnClick(form->rptPostedStatus);
    EXPECT_FALSE(form->rptOptions->isHidden());
    form->rptContractors->SetAllChecked(false);
    // With "All" cleared and no contractor added, the selection is empty. The dialog blocks OK
    // rather than printing a report of nothing.
    EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled()) << "All cleared and no contractor picked";
    TDefaultList defaults;
    // Called on the class, not on the open form, so the changes made to the form above cannot
    // influence the result.
    TfrmInstallRpt::GetReportDefaults(defaults);
    QStringList names;
    for (int i = 0; i < defaults.Count(); ++i)
        names << defaults.List(i).Name;
    EXPECT_TRUE(names.contains(QStringLiteral("rptContractors"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("rptEntity")));
    for (const char *radio : {"rptDateType", "rptPostedStatus"}) {
        SCOPED_TRACE(radio);
        // indexOf gives -1 for a missing name. The ASSERT below keeps that from being used as an
        // index.
        const int at = int(names.indexOf(QLatin1String(radio)));
        ASSERT_GE(at, 0);
        // The cast is unchecked: it relies on the entries with these two names being radio group
        // items, the only kind here that is read for an ItemIndex.
        EXPECT_EQ(static_cast<TDefaultItemRadioGroup &>(defaults.List(at)).ItemIndex, 0);
    }
}

// Runs one set of invoices for two users. The one with right 3 sees cost, tax and total based on
// Cost; the other sees tax and total based on SalesCost. Each contractor gets only the sum of its
// own lines on an invoice, so N0000001 appears twice with different amounts.
TEST_F(OrderJobReports, InstallationListsEachInvoiceUnderEachContractorWithThatContractorsPartAndItsTax)
{
    clearDocuments();
    // COSTS holds rights 3 and 4, PLAIN neither.
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 961)"));
    // The rights reach the user through the group: LEVELS puts COSTS in group 961 and these rows
    // give that group menus 3 and 4. PLAIN gets no LEVELS row here.
    con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (961, 'QX', 3), (961, 'QX', 4)"));
    con->execute(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('TQ5', 'Fifteen', 15)"));
    con->execute(QStringLiteral("INSERT INTO Vend (ID, Company, Contractor, Inactive) VALUES ('  W01', 'Ana''s Laying', TRUE, FALSE), "
                                "('  W02', 'Best Fit Floors', TRUE, FALSE)"));
    // The item type decides whether a line counts. INS-LAY has type 3 and is reported; INS-ROLL
    // has type 1, so its 999 must not show up in any sum.
    con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('INS-LAY', 3, 'Laying'), ('INS-ROLL', 1, 'Roll')"));
    customer(QStringLiteral("  W901"), QStringLiteral("Totara Homes"));
    customer(QStringLiteral("  W902"), QStringLiteral("Rata Flats"));
    // Only W901 gets a ship-to row. W902 has none, so its invoice has to fall back on the
    // customer's own address.
    con->execute(QStringLiteral("INSERT INTO SHIPTO (ID, ADDR1, ADDR2, CITY) VALUES ('  W901', '9 Site Road', 'Halswell', 'Chch')"));
    const QDate day(2026, 5, 12);
    // The document's own subtotal is 0 on purpose: the amounts in the report must come from the
    // detail lines.
    const auto invoice = [&](const char *type, const char *number, const char *cust, bool posted) {
        document(QLatin1String(type), QLatin1String(number), QLatin1String(cust), 0,
                 {{QStringLiteral("REQDDATE"), day}, {QStringLiteral("POSTED"), posted}, {QStringLiteral("COMPLETE"), true}});
    };
    // Cost and salesCost are per unit and are multiplied by qty. Two units at 50 for W02 print as
    // 100.00, or 90.00 from the sales cost of 45.
    const auto install = [&](const char *type, const char *number, const char *item, const char *vendor, double qty,
                             double cost, double salesCost, const char *tax) {
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, ParentVend, QtyShip, Cost, SalesCost, Taxable) "
                                    "VALUES (:T, :N, :I, :V, :Q, :C, :S, :X)"),
                     {{QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("I"), QLatin1String(item)},
                      {QStringLiteral("V"), QLatin1String(vendor)},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("C"), money(cost)},
                      {QStringLiteral("S"), money(salesCost)},
                      {QStringLiteral("X"), QLatin1String(tax)}});
    };
    invoice("I", "N0000001", "  W901", true);
    // This line and the next share contractor and invoice, so they print as one line. Cost is 100
    // + 10 = 110.00, tax is 15% of the 100 only = 15.00, total 125.00. From the sales costs it is
    // 90 + 9 = 99, tax 13.50, total 112.50.
    install("I", "N0000001", "INS-LAY", "  W01", 1, 100, 90, "TQ5");
    install("I", "N0000001", "INS-LAY", "  W01", 1, 10, 9, "ZZZ"); // unknown code: no tax
    install("I", "N0000001", "INS-LAY", "  W02", 2, 50, 45, "");   // empty code: no tax
    install("I", "N0000001", "INS-ROLL", "  W01", 1, 999, 999, "TQ5"); // not an installation line
    invoice("I", "N0000002", "  W902", true);
    // Adds 20.00 and 3.00 tax for the same contractor on another invoice, which makes the
    // contractor's total 130.00, 18.00 and 148.00.
    install("I", "N0000002", "INS-LAY", "  W01", 1, 20, 18, "TQ5");
    invoice("I", "N0000003", "  W902", false); // unposted: not under "Posted"
    install("I", "N0000003", "INS-LAY", "  W01", 1, 70, 70, "TQ5");
    // A quote with the same date and contractor as the invoices, so only its type, or its unposted
    // state, can keep it out.
    invoice("Q", "N0000004", "  W902", false);
    install("Q", "N0000004", "INS-LAY", "  W01", 1, 80, 80, "TQ5");

    // Expected amounts for one user. All five lists in a case have the same length, three with
    // right 3 and two without, and that length tells how many trailing words to compare.
    struct Case {
        const char *user;
        int width;
        QStringList first, second, w1Total, w2First, grand; // the amounts of each line
    };
    // The grand totals follow from the parts: 130.00 + 100.00 = 230.00 cost and 18.00 tax give
    // 248.00. Without the right, 117 + 90 = 207 of sales cost and 16.20 tax give 223.20.
    const Case cases[] = {
        {"COSTS", 136, {"110.00", "15.00", "125.00"}, {"20.00", "3.00", "23.00"}, {"130.00", "18.00", "148.00"},
         {"100.00", "0.00", "100.00"}, {"230.00", "18.00", "248.00"}},
        // Without right 3: tax and total only, the total still with the (sales) cost.
        {"PLAIN", 123, {"13.50", "112.50"}, {"2.70", "20.70"}, {"16.20", "133.20"}, {"0.00", "90.00"}, {"16.20", "223.20"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        // The form is created for a named user because the rights are taken from that user. The
        // report width differs accordingly, 136 against 123, before anything is printed.
        auto form = TZarnReportBase::Create<TfrmInstallRpt>(con, nullptr, QLatin1String(c.user));
        range(*form, day.addDays(-1), day.addDays(1));
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        ASSERT_TRUE(text.contains(QStringLiteral("Installation Report"))) << text.toStdString();
        // Takes the amounts from the right end of the line. The number of words before them varies
        // with names and addresses, so counting from the left would not work.
        const auto amounts = [&](const QString &line) {
            QStringList w = words(line);
            return w.mid(w.size() - c.first.size());
        };
        // The two lines come in contractor order, Ana's Laying and then Best Fit Floors, so the
        // indexes below stand for the contractors.
        const QStringList first = linesWith(text, QStringLiteral("N0000001"));
        ASSERT_EQ(first.size(), 2) << "once under each contractor\n" << text.toStdString();
        EXPECT_EQ(amounts(first[0]), c.first) << first[0].toStdString();
        // simplified() folds the column padding and the gaps between address parts into single
        // blanks, so the address can be compared as one string.
        EXPECT_TRUE(first[0].simplified().contains(QStringLiteral("9 Site Road Halswell Chch"))) << "the ship-to address";
        EXPECT_EQ(amounts(first[1]), c.w2First) << first[1].toStdString();
        const QStringList second = linesWith(text, QStringLiteral("N0000002"));
        ASSERT_EQ(second.size(), 1);
        EXPECT_EQ(amounts(second[0]), c.second);
        EXPECT_TRUE(second[0].simplified().contains(QStringLiteral("1 High St Tarrow"))) << "the customer's own address";
        // The dialog opens with "Posted" chosen and the test leaves it so. That is why this
        // invoice is missing although its date and contractor fit.
        EXPECT_TRUE(linesWith(text, QStringLiteral("N0000003")).isEmpty()) << "unposted";
        EXPECT_TRUE(linesWith(text, QStringLiteral("N0000004")).isEmpty()) << "a quote";
        const QStringList w1 = linesWith(text, QStringLiteral("Total for : Ana's Laying"));
        ASSERT_EQ(w1.size(), 1);
        EXPECT_EQ(amounts(w1[0]), c.w1Total);
        // The heading appears once for the contractor, however many invoices stand below it.
        EXPECT_EQ(linesWith(text, QStringLiteral("Contractor : Best Fit Floors")).size(), 1);
        const QStringList grand = linesWith(text, QStringLiteral("Grand Total"));
        ASSERT_EQ(grand.size(), 1);
        EXPECT_EQ(amounts(grand[0]), c.grand);
        EXPECT_TRUE(linesWith(text, QStringLiteral("Entity :")).isEmpty()) << "one entity";
        // Made a second time from the same dialog: the same report, tax and
        // all (the heading's printing time may have moved on a second).
        const auto undated = [](QString t) {
            // Removes only hh:mm:ss groups. Amounts such as 15.00 contain no colons and stay in
            // the comparison.
            return t.replace(QRegularExpression(QStringLiteral("\\b\\d{2}:\\d{2}:\\d{2}\\b")), QString());
        };
        // Printing twice from one form shows that sums are reset between runs. Totals carried over
        // would double the second report's figures.
        EXPECT_EQ(undated(reportText(*form)), undated(text));
    }
}

// Checks grouping by lay date and then contractor, and the two amounts that end each line: the
// invoice total with tax and what is still owed. Only invoices with a contractor on a line are
// listed.
TEST_F(OrderJobReports, LayListsInvoicesPerLayDateAndContractorWithWhatIsStillOwed)
{
    clearDocuments();
    con->execute(QStringLiteral("INSERT INTO Vend (ID, Company, Contractor, Inactive) VALUES ('  W11', 'Ana''s Laying', TRUE, FALSE), "
                                "('  W12', 'Best Fit Floors', TRUE, FALSE)"));
    customer(QStringLiteral("  W911"), QStringLiteral("Totara Homes"));
    customer(QStringLiteral("  W912"), QStringLiteral("Rata Flats"));
    con->execute(QStringLiteral("INSERT INTO SHIPTO (ID, ADDR1, ADDR2, CITY) VALUES ('  W911', '9 Site Road', 'Halswell', 'Chch')"));
    const QDate first(2026, 5, 12), second(2026, 5, 14);
    // The total the report prints is the subtotal plus FEDTAX, for example 100 + 15 = 115.00.
    const auto doc = [&](const char *type, const char *number, const char *cust, const QDate &lay, double sub, double tax) {
        document(QLatin1String(type), QLatin1String(number), QLatin1String(cust), sub,
                 {{QStringLiteral("LAYDATE"), lay}, {QStringLiteral("FEDTAX"), money(tax)}});
    };
    // A null vendor becomes a null ParentVend, which makes a line without a contractor. Passing
    // the null pointer on to QLatin1String would give an empty string instead.
    const auto layLine = [&](const char *type, const char *number, const char *vendor) {
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, ParentVend) VALUES (:T, :N, 'X', :V)"),
                     {{QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("V"), vendor ? QVariant(QLatin1String(vendor)) : QVariant()}});
    };
    // Payments are entered as positive amounts. The type decides whether an entry reduces what is
    // owed.
    const auto ar = [&](const char *cust, const char *invoice, const char *type, double amount) {
        con->execute(QStringLiteral("INSERT INTO AR (ID, INVNO, TYPE, AMT) VALUES (:C, :I, :T, :A)"),
                     {{QStringLiteral("C"), QLatin1String(cust)},
                      {QStringLiteral("I"), QLatin1String(invoice)},
                      {QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("A"), money(amount)}});
    };
    doc("I", "Y0000001", "  W911", first, 100, 15);
    layLine("I", "Y0000001", "  W11");
    // A second line for the same contractor on the same invoice. It must not print the invoice
    // twice under that contractor.
    layLine("I", "Y0000001", "  W11");
    layLine("I", "Y0000001", "  W12");
    // UN 100 and PA 15 together pay the 115.00 in full, so the line ends in 0.00. Had the IN entry
    // of 500 been counted, the amount owed would differ.
    ar("  W911", "Y0000001", "UN", 100);
    ar("  W911", "Y0000001", "PA", 15);
    ar("  W911", "Y0000001", "IN", 500); // another kind of entry: not a payment
    doc("I", "Y0000002", "  W912", second, 200, 30);
    layLine("I", "Y0000002", "  W11");
    doc("I", "Y0000003", "  W912", second, 50, 0); // no contractor line
    layLine("I", "Y0000003", nullptr);
    // These documents share a number, a lay date inside the range and a contractor, so their type
    // alone keeps them off the report.
    for (const char *type : {"Q", "O", "C"}) {
        doc(type, "Y0000009", "  W912", first, 10, 0);
        layLine(type, "Y0000009", "  W11");
    }
    auto form = dialog<TfrmLayRpt>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lay Report"));
    // The range ends on the two lay dates themselves, so both bounds have to be inclusive.
    range(*form, first, second);
    const QString text = reportText(*form);
    ASSERT_TRUE(text.contains(QStringLiteral("Lay Report - Jobs with Lay Dates"))) << text.toStdString();
    const QStringList one = linesWith(text, QStringLiteral("Y0000001"));
    // Three detail lines but two contractors give two report lines. The ASSERT also protects
    // one[0] and one[1] below.
    ASSERT_EQ(one.size(), 2) << "once per contractor\n" << text.toStdString();
    EXPECT_TRUE(one[0].startsWith(QStringLiteral("Ana's Laying")) || one[0].simplified().startsWith(QStringLiteral("Ana's Laying")))
        << one[0].toStdString();
    EXPECT_TRUE(one[1].simplified().startsWith(QStringLiteral("Best Fit Floors")));
    for (const QString &l : one) {
        // The phone number follows the address on the same line. Both contractors' lines must
        // carry the full address and the same paid state.
        EXPECT_TRUE(l.simplified().contains(QStringLiteral("9 Site Road Halswell Chch Ph: 03 555 0101"))) << l.toStdString();
        EXPECT_TRUE(l.simplified().endsWith(QStringLiteral("115.00 0.00"))) << "paid in full\n" << l.toStdString();
    }
    const QStringList two = linesWith(text, QStringLiteral("Y0000002"));
    ASSERT_EQ(two.size(), 1);
    EXPECT_TRUE(two[0].simplified().contains(QStringLiteral("1 High St Tarrow Ph: 03 555 0101"))) << two[0].toStdString();
    // No AR rows exist for this invoice, so the whole 200 + 30 = 230.00 is owed and the two
    // amounts are equal.
    EXPECT_TRUE(two[0].simplified().endsWith(QStringLiteral("230.00 230.00"))) << "nothing paid: the total owed";
    EXPECT_TRUE(linesWith(text, QStringLiteral("Y0000003")).isEmpty()) << "no contractor";
    EXPECT_TRUE(linesWith(text, QStringLiteral("Y0000009")).isEmpty()) << "quotes, orders and credits never";
    // One heading per lay date, earliest first. The dates are formatted through the default
    // locale, so the test does not assume a day and month order.
    const QStringList days = linesWith(text, QStringLiteral("Installations for : "));
    ASSERT_EQ(days.size(), 2) << text.toStdString();
    EXPECT_TRUE(days[0].contains(QLocale().toString(first, QLocale::ShortFormat)));
    EXPECT_TRUE(days[1].contains(QLocale().toString(second, QLocale::ShortFormat)));
    // One contractor picked: only its lines.
    form->rptContractors->SetAllChecked(false);
    // The first argument is the text shown, the second the vendor ID used to filter. The ID needs
    // its leading blanks to match ParentVend.
    form->rptContractors->AddItem(QStringLiteral("Best Fit Floors"), QStringLiteral("  W12"));
    const QString picked = reportText(*form);
    EXPECT_EQ(linesWith(picked, QStringLiteral("Y0000001")).size(), 1) << picked.toStdString();
    // Y0000002 has a line for the other contractor only, so the filter removes it altogether.
    EXPECT_TRUE(linesWith(picked, QStringLiteral("Y0000002")).isEmpty());
}

// Follows ten documents through three runs of one form (all, one sales person, by status) and a
// fourth for a user without right 3. The points at stake are which quotes count as carried on,
// where a group's cost comes from, and how margins are worked out on lines and in totals.
TEST_F(OrderJobReports, UnconfirmedQuotesLeaveOutThoseCarriedIntoAnotherCustomersQuoteAndCostGroupsByTheirMembers)
{
    clearDocuments();
    // Clears the existing group links, so the only group with members is the one made below.
    con->execute(QStringLiteral("DELETE FROM OEQuoteGrps"));
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 971)"));
    con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (971, 'QX', 3), (971, 'QX', 4)"));
    // Replaces these two status codes, because the report prints FULLDESC and the checks below
    // look for the texts inserted here.
    con->execute(QStringLiteral("DELETE FROM OESTATUS WHERE STATUSCODE IN ('1', '2')"));
    con->execute(QStringLiteral("INSERT INTO OESTATUS (STATUSCODE, FULLDESC) VALUES ('1', 'First call'), ('2', 'Second call')"));
    customer(QStringLiteral("  W921"), QStringLiteral("Kauri Ltd"));
    customer(QStringLiteral("  W922"), QStringLiteral("Matai Ltd"));
    const QDate day(2026, 4, 8);
    // The sales cost is set to half the cost, so the margin shown tells which of the two was used.
    // For U0000001 that is 40% from the cost of 60 and 70% from the sales cost of 30.
    const auto quote = [&](const char *type, const char *number, const char *cust, double price, double cost,
                           const char *to, const char *salesman = "Hone O'Brien", const char *status = "1") {
        document(QLatin1String(type), QLatin1String(number), QLatin1String(cust), price,
                 {{QStringLiteral("COST"), money(cost)},
                  {QStringLiteral("SALESCOST"), money(cost / 2)},
                  {QStringLiteral("NUMBERTO"), QLatin1String(to)},
                  {QStringLiteral("SALESMAN"), QLatin1String(salesman)},
                  {QStringLiteral("STATUS"), QLatin1String(status)}});
    };
    quote("Q", "U0000001", "  W921", 100, 60, "");          // never carried on: listed
    // The target number is in lower case while the quote itself is U0000005. The lookup must
    // ignore case to find that both belong to the same customer.
    quote("Q", "U0000002", "  W921", 100, 80, "u0000005");  // into its own customer's quote: listed
    quote("Q", "U0000003", "  W921", 100, 80, "U0000006");  // into another customer's: not listed
    quote("Q", "U0000005", "  W921", 100, 50, "", "Ana Rewi", "2");
    quote("Q", "U0000006", "  W922", 100, 50, "", "Ana Rewi", "2");
    // The 999 is a marker: if the report read the group's own cost, it would show in the amounts.
    // The members below cost 30 + 20 = 50.
    quote("G", "U0000007", "  W921", 200, 999, "");         // its members' costs, not its own
    quote("M", "U0000071", "  W921", 10, 30, "");
    quote("M", "U0000072", "  W921", 10, 20, "");
    quote("G", "U0000008", "  W921", 150, 999, "", "Ana Rewi", "2"); // no members
    quote("Q", "U0000009", "  W922", 90, 0, "", "Ana Rewi", "1");   // no cost
    // Dates all the documents at once. They must share one day because the range used below is
    // exactly that day.
    con->execute(QStringLiteral("UPDATE OE SET [DATE] = :D WHERE NUMBER LIKE 'U%'"), {{QStringLiteral("D"), day}});
    // Links the two members to the group. U0000008 gets no links, and so its cost comes out as
    // 0.00.
    for (const char *member : {"U0000071", "U0000072"})
        con->execute(QStringLiteral("INSERT INTO OEQuoteGrps (PARENT, QUOTE, ParentType, QuoteType) VALUES ('U0000007', :Q, 'G', 'M')"),
                     {{QStringLiteral("Q"), QLatin1String(member)}});
    // Joins the last n words of a line. The percent sign stands apart and counts as a word, so a
    // quote line needs 4 words with cost and 3 without. A total line needs 5, as the number of
    // quotes in brackets comes first.
    const auto amounts = [](const QString &line, int n) {
        const QStringList w = line.simplified().split(QLatin1Char(' '));
        return w.mid(w.size() - n).join(QLatin1Char(' '));
    };

    auto form = TZarnReportBase::Create<TfrmQuoteSummary>(con, nullptr, QStringLiteral("COSTS"));
    EXPECT_EQ(form->Writer().ReportWidth, 104);
    range(*form, day, day);
    QString text = reportText(*form);
    ASSERT_TRUE(text.contains(QStringLiteral("Unconfirmed Quotes Report"))) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("U0000001")).size(), 1) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("U0000002")).size(), 1) << "carried into its own customer's quote";
    EXPECT_TRUE(linesWith(text, QStringLiteral("U0000003")).isEmpty()) << "carried into another customer's quote";
    EXPECT_TRUE(linesWith(text, QStringLiteral("U0000071")).isEmpty()) << "members are not quotes";
    EXPECT_TRUE(linesWith(text, QStringLiteral("U0000072")).isEmpty());
    const QStringList group = linesWith(text, QStringLiteral("U0000007"));
    ASSERT_EQ(group.size(), 1);
    // The group's cost is the sum of its members, 50.00, so the margin is (200 - 50) / 200 =
    // 75.00%.
    EXPECT_EQ(amounts(group[0], 4), QStringLiteral("200.00 50.00 75.00 %")) << group[0].toStdString();
    const QStringList empty = linesWith(text, QStringLiteral("U0000008"));
    ASSERT_EQ(empty.size(), 1);
    // With a cost of zero the margin prints as 0.00 and not as 100. The same holds for U0000009,
    // an ordinary quote without a cost.
    EXPECT_EQ(amounts(empty[0], 4), QStringLiteral("150.00 0.00 0.00 %")) << empty[0].toStdString();
    const QStringList free = linesWith(text, QStringLiteral("U0000009"));
    ASSERT_EQ(free.size(), 1);
    EXPECT_EQ(amounts(free[0], 4), QStringLiteral("90.00 0.00 0.00 %"));
    // Three quotes: 100 + 100 + 200 = 400.00, costs 60 + 80 + 50 = 190.00, margin 210 / 400 =
    // 52.50%. A total's margin is worked out from the sums, not averaged from the lines. value(0)
    // gives an empty string when the line is missing, so the check fails cleanly.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Total for Sales Person : Hone O'Brien")).value(0), 5),
              QStringLiteral("(3) 400.00 190.00 52.50 %"))
        << text.toStdString();
    // Seven quotes. The two without a cost still add their 150 and 90 to the price, and so raise
    // the margin here although their own lines show 0.00: (840 - 290) / 840 = 65.48%.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Grand Total")).value(0), 5), QStringLiteral("(7) 840.00 290.00 65.48 %"));

    // "O'Brien" picked: only his quotes.
    form->rptSalesPerson->SetAllChecked(false);
    // Caption and value are the same, since a quote holds the sales person by name. The apostrophe
    // has to survive the trip into the query.
    form->rptSalesPerson->AddItem(QStringLiteral("Hone O'Brien"), QStringLiteral("Hone O'Brien"));
    text = reportText(*form);
    // The heading and the total (the options block's line is indented).
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Matches from the very start of the raw line, without trimming. That is what tells the
    // heading and the total from the indented options line, which names the sales person too.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const QString &l) {
                                return l.startsWith(QStringLiteral("Sales Person : ")) ||
                                       l.startsWith(QStringLiteral("Total for Sales Person : "));
                            }),
              2)
        << text.toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("U0000005")).isEmpty());
    // With one sales person picked, the grand total has to equal that person's own total.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Grand Total")).value(0), 5), QStringLiteral("(3) 400.00 190.00 52.50 %"));
    // Puts the selection back to everyone, because the same form prints the next report and both
    // sales persons are needed for the status totals.
    form->rptSalesPerson->SetAllChecked(true);

    // By status with the option ticked: a page per status.
    form->rgOrderBy->SetItemIndex(1);
    // The click handler renames the check box from "One Sales Person per page" to "One Status per
    // page", so it has to run before the caption is checked.
    form->rgOrderBy->OnClick(form->rgOrderBy);
    ASSERT_TRUE(form->rptCkbOptions->CheckBox(0));
    EXPECT_EQ(form->rptCkbOptions->CheckBox(0)->text(), QStringLiteral("One Status per page"));
    form->rptCkbOptions->CheckBox(0)->setChecked(true);
    text = reportText(*form);
    // Pages are separated by form feeds in the text, so splitting on them gives one entry per
    // page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Collects the page number of each status heading. Two headings on different pages show that
    // the break took place.
    QList<int> statusPages;
    for (int i = 0; i < pages.size(); ++i)
        for (const QString &l : pages[i].split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(QStringLiteral("Quote Status : ")))
                statusPages << i;
    ASSERT_EQ(statusPages.size(), 2) << text.toStdString();
    EXPECT_NE(statusPages[0], statusPages[1]) << "each status on a page of its own";
    // First call covers U0000001, U0000002, U0000007 and U0000009: 100 + 100 + 200 + 90 = 490.00,
    // costs 60 + 80 + 50 + 0 = 190.00, margin 300 / 490 = 61.22%. The group crosses sales persons,
    // as U0000009 belongs to the other one.
    EXPECT_EQ(amounts(linesWith(text, QStringLiteral("Total for Quote Status : First call")).value(0), 5),
              QStringLiteral("(4) 490.00 190.00 61.22 %"))
        << text.toStdString();

    // Without right 3: no cost column, 88 wide.
    auto plain = TZarnReportBase::Create<TfrmQuoteSummary>(con, nullptr, QStringLiteral("PLAIN"));
    EXPECT_EQ(plain->Writer().ReportWidth, 88);
    range(*plain, day, day);
    text = reportText(*plain);
    EXPECT_FALSE(text.contains(QStringLiteral("Cost (excl)")));
    const QStringList one = linesWith(text, QStringLiteral("U0000001"));
    ASSERT_EQ(one.size(), 1);
    // Only price, margin and percent sign are left at the end of the line. The margin uses the
    // sales cost: (100 - 30) / 100 = 70.00%.
    EXPECT_EQ(amounts(one[0], 3), QStringLiteral("100.00 70.00 %")) << "the sales cost's margin\n" << one[0].toStdString();
}

// Opens five of the dialogs, saves a picture of each and checks the title and the controls they
// share. The quote dialog is then opened once more for the controls that only it is tested for
// here.
TEST_F(OrderJobReports, EachDialogShowsItsControlsAndIsRenderedOffscreen)
{
    // The dialogs have different types, so each case carries a function that makes one and hands
    // it back as the common base type.
    struct Case {
        const char *file, *title;
        std::function<std::unique_ptr<TZarnReportUnit>()> make;
    };
    // The functions capture by reference because dialog belongs to the fixture. They are valid
    // only while this test runs.
    const Case cases[] = {
        {"install-dialog.png", "Installation Report",
         [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmInstallRpt>()); }},
        {"killed-dialog.png", "Killed Invoices and Orders",
         [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmKilledInvReport>()); }},
        {"lay-dialog.png", "Lay Report", [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmLayRpt>()); }},
        {"lostjobs-dialog.png", "Lost Jobs Report", [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmLostJobs>()); }},
        {"quotes-dialog.png", "Unconfirmed Quotes Report",
         [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmQuoteSummary>()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Each dialog is created inside the loop and destroyed at the end of its turn, so only one
        // exists at a time.
        auto form = c.make();
        EXPECT_TRUE(shownAndSaved(*form, QLatin1String(c.file)));
        EXPECT_EQ(form->windowTitle(), QLatin1String(c.title));
        EXPECT_TRUE(form->rptDateRange->isVisible());
        EXPECT_TRUE(form->pnlButtons->bbnOK->isVisible());
        // A freshly opened dialog must be ready to print: its default selections are never empty.
        EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled());
        form->close();
    }
    auto quotes = dialog<TfrmQuoteSummary>();
    quotes->show();
    // Lets Qt handle the pending show and layout events before the controls are examined.
    QCoreApplication::processEvents();
    for (QWidget *w : std::initializer_list<QWidget *>{quotes->rgOrderBy, quotes->cmbStatus, quotes->rptCkbOptions,
                                                      quotes->rptSalesPerson})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The caption matches the opening order, by sales person. It changes when the order is
    // switched to status.
    EXPECT_EQ(quotes->rptCkbOptions->CheckBox(0)->text(), QStringLiteral("One Sales Person per page"));
    // The item order matters, since other code sets the grouping by index: 1 is Status.
    EXPECT_EQ(quotes->rgOrderBy->Items(), (QStringList{QStringLiteral("Sales Person"), QStringLiteral("Status")}));
    quotes->close();
}

// Checks the day counts between the four status dates and how a comment flows under Notes. Dates
// are set relative to today because a step that is still open is counted up to the current day.
TEST_F(OrderJobReports, JobStatusCountsTheDaysBetweenStepsAndWrapsCommentsWithoutCuttingThem)
{
    clearDocuments();
    customer(QStringLiteral("  W931"), QStringLiteral("Kahikatea Homes"));
    const QDate today = QDate::currentDate();
    QString longComment;
    for (int i = 0; longComment.size() < 100; ++i)
        longComment += QStringLiteral("note%1 ").arg(i);
    // The words note0 to note14 with their blanks take 95 characters, so the cut at 100 leaves
    // "note1" as the last word. The text ends in no blank and stays 100 long.
    longComment = longComment.left(100).trimmed();
    // The expected result of one quote. An empty days list means that the quote must not be listed
    // at all.
    struct Case {
        const char *number, *job;
        QDate w, m, h, o;
        QString comment, to;
        QStringList days; // AM-M, M-Q, Q-F, Total
    };
    // In the first case only the first step is dated, 5 days ago, so 5 days run up to today. The
    // third has all four dates: 9 to 7 days ago is 2, 7 to 4 is 3, 4 to 1 is 3, in total 8. With
    // no dates, every count is 0.
    const Case cases[] = {
        {"S0000001", "  9101", today.addDays(-5), {}, {}, {}, QStringLiteral("Call back"), {}, {"5", "0", "0", "5"}},
        {"S0000002", "  9102", {}, {}, {}, {}, longComment, {}, {"0", "0", "0", "0"}},
        {"S0000003", "  9103", today.addDays(-9), today.addDays(-7), today.addDays(-4), today.addDays(-1), QString(), {},
         {"2", "3", "3", "8"}},
        {"S0000004", "  9104", today, {}, {}, {}, QString(), QStringLiteral("S0000001"), {}},
    };
    for (const Case &c : cases) {
        // S0000004 points to S0000001, which belongs to the same customer, and is still left out.
        // This differs from the unconfirmed quotes report, which keeps a quote carried into its
        // own customer's quote.
        document(QStringLiteral("Q"), QLatin1String(c.number), QStringLiteral("  W931"), 100,
                 {{QStringLiteral("JOBNO"), QLatin1String(c.job)},
                  {QStringLiteral("SALESMAN"), QStringLiteral("Hone O'Brien")},
                  {QStringLiteral("STATUS"), QStringLiteral("W")},
                  {QStringLiteral("NUMBERTO"), c.to.isEmpty() ? QVariant() : QVariant(c.to)}});
        // Turns an unset date into a null value, so the column stays empty instead of receiving an
        // invalid date.
        const auto date = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
        con->execute(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, WSTATUS, MSTATUS, HSTATUS, OSTATUS) VALUES (:J, :W, :M, :H, :O)"),
                     {{QStringLiteral("J"), QLatin1String(c.job)},
                      {QStringLiteral("W"), date(c.w)},
                      {QStringLiteral("M"), date(c.m)},
                      {QStringLiteral("H"), date(c.h)},
                      {QStringLiteral("O"), date(c.o)}});
        // Quotes without a comment get no note row, so the report must also cope with a missing
        // one.
        if (!c.comment.isEmpty())
            con->execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, COMMENTS) VALUES ('Q', :N, :C)"),
                         {{QStringLiteral("N"), QLatin1String(c.number)}, {QStringLiteral("C"), c.comment}});
    }
    // No range is set here: the report is printed with what the dialog opens with.
    auto form = dialog<TfrmStatusRpt>();
    EXPECT_EQ(form->rgStatus->ItemIndex(), 7);
    const QString text = reportText(*form);
    ASSERT_TRUE(text.contains(QStringLiteral("Status Report"))) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("Salesperson : Hone O'Brien")).size(), 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const QStringList found = linesWith(text, QLatin1String(c.number));
        if (c.days.isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << "carried into another quote";
            continue;
        }
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QString row = found[0].simplified();
        // The phone number is 11 characters long, so adding 11 to its position leaves what follows
        // it: the day counts and then any comment. Only the start is compared for that reason.
        const QString tail = row.mid(row.indexOf(QStringLiteral("03 555 0101")) + 11).simplified();
        EXPECT_TRUE(tail.startsWith(c.days.join(QLatin1Char(' ')))) << row.toStdString();
    }
    // The one-line comment: the next quote follows at once.
    const qsizetype first = lines.indexOf(linesWith(text, QStringLiteral("S0000001")).value(0));
    ASSERT_GE(first, 0);
    // A comment that fits on one line adds no blank line, so the next quote has to be on the very
    // next line.
    EXPECT_TRUE(lines.value(first + 1).contains(QStringLiteral("S0000002"))) << lines.value(first + 1).toStdString();
    // The 100 characters: lines of at most 30 under Notes, all of it, then one empty line.
    const qsizetype second = lines.indexOf(linesWith(text, QStringLiteral("S0000002")).value(0));
    QString rebuilt;
    qsizetype at = second;
    // Walks down from the quote's row until a line holds no "note". Afterwards, at stands on the
    // line just behind the comment, which the last check uses.
    for (; at < lines.size(); ++at) {
        const QString t = lines[at].trimmed();
        const qsizetype from = t.indexOf(QStringLiteral("note"));
        if (from < 0)
            break;
        // Measured from the first "note", because the first line also holds the quote's other
        // columns to the left.
        EXPECT_LE(t.mid(from).size(), 30) << t.toStdString();
        rebuilt += t.mid(from) + QLatin1Char(' ');
    }
    // A blank is added after every piece, so a word cut in the middle would come back as two words
    // and fail here. Lost or reordered text fails as well.
    EXPECT_EQ(rebuilt.simplified(), longComment);
    // 100 characters at 30 or fewer per line need at least 4 lines.
    EXPECT_GE(at - second, 4);
    EXPECT_TRUE(lines.value(at).trimmed().isEmpty()) << "one empty line after a longer comment";
}

// Checks grouping by user without regard to case, a user missing from NAMES, the wrapping of a
// long reason, and filtering by one picked user. The form is used three times, and its range and
// selection are changed between runs.
TEST_F(OrderJobReports, KilledDocumentsGroupByUserWhateverTheCaseWithTheReasonInPiecesOfSeventy)
{
    // Empties the table, so the three user headings counted below can only come from the rows
    // inserted here.
    con->execute(QStringLiteral("DELETE FROM DelInvoices"));
    user(QStringLiteral("BOB"), QStringLiteral("Bob Tane"));
    user(QStringLiteral("O'NEIL"), QStringLiteral("Mere O'Neil"));
    const QDate day(2026, 3, 10);
    QString longReason;
    for (int i = 0; longReason.size() < 150; ++i)
        longReason += QStringLiteral("word%1 ").arg(i);
    // word0 to word22 with single blanks make exactly 150 characters, so the cut removes just the
    // blank at the end and every word stays whole.
    longReason = longReason.left(150);
    // "bob" here and "BOB" on the next document must end up under one heading, that of Bob Tane.
    killed(QStringLiteral("K0000001"), QStringLiteral("I"), QStringLiteral("bob"), day, longReason);
    killed(QStringLiteral("K0000002"), QStringLiteral("O"), QStringLiteral("BOB"), day, QString());
    killed(QStringLiteral("K0000003"), QStringLiteral("I"), QStringLiteral("GONE"), day, QStringLiteral("left"));
    killed(QStringLiteral("K0000004"), QStringLiteral("O"), QStringLiteral("O'NEIL"), day.addDays(1),
           QStringLiteral("dup"));
    // One day before the range starts, for a user who is listed anyway, so only the date can
    // exclude it.
    killed(QStringLiteral("K0000005"), QStringLiteral("I"), QStringLiteral("BOB"), day.addDays(-1),
           QStringLiteral("before the range"));

    auto form = dialog<TfrmKilledInvReport>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Killed Invoices and Orders"));
    range(*form, day, day.addDays(1));
    const QString text = reportText(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Killed Invoices and Orders."))) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("User : Bob Tane")).size(), 1) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("User : Mere O'Neil")).size(), 1);
    // The user no longer among the names: the label alone.
    const QStringList userLines = linesWith(text, QStringLiteral("User :"));
    // Bob Tane once for both spellings, Mere O'Neil once, and one bare label for GONE.
    ASSERT_EQ(userLines.size(), 3) << text.toStdString();
    EXPECT_EQ(std::count_if(userLines.begin(), userLines.end(),
                            [](const QString &l) { return l.trimmed() == QStringLiteral("User :"); }),
              1)
        << userLines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("K0000005")).isEmpty()) << "killed before the range";

    // The 150 characters: every piece under Reason, none wider than 70, all of it printed.
    QString rebuilt;
    int pieces = 0;
    // Collects the pieces by looking for "word", which occurs in none of the other reasons. The
    // first piece shares its line with the document's other columns, so the text is cut from
    // there.
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        const qsizetype at = t.indexOf(QStringLiteral("word"));
        if (at < 0)
            continue;
        const QString piece = t.mid(at);
        EXPECT_LE(piece.size(), 70) << piece.toStdString();
        rebuilt += piece + QLatin1Char(' ');
        ++pieces;
    }
    // Filled up to 70 without cutting words, the pieces are word0 to word10 (66 characters),
    // word11 to word20 (69) and the last two words (13).
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(rebuilt.simplified(), longReason.simplified());
    ASSERT_EQ(linesWith(text, QStringLiteral("K0000001")).size(), 1);
    EXPECT_TRUE(linesWith(text, QStringLiteral("K0000001"))[0].contains(QStringLiteral("word0")));
    // The empty reason: one line only.
    const QStringList second = linesWith(text, QStringLiteral("K0000002"));
    ASSERT_EQ(second.size(), 1);
    // Three words and no more: nothing is printed under Reason, not even a placeholder.
    EXPECT_EQ(words(second[0]).size(), 3) << second[0].toStdString();

    // A picked user with a quote in the name filters, bound.
    form->rptUsers->SetAllChecked(false);
    EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled()) << "All cleared and nobody picked";
    // The caption is the display name, while the second argument is the user name stored with the
    // killed document.
    form->rptUsers->AddItem(QStringLiteral("Mere O'Neil"), QStringLiteral("O'NEIL"));
    EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled());
    const QString picked = reportText(*form);
    const QStringList pickedUsers = linesWith(picked, QStringLiteral("User :"));
    ASSERT_EQ(pickedUsers.size(), 1) << picked.toStdString();
    EXPECT_EQ(pickedUsers[0].trimmed(), QStringLiteral("User : Mere O'Neil"));
    EXPECT_EQ(linesWith(picked, QStringLiteral("K0000004")).size(), 1);

    // Nothing killed in the range: no line.
    range(*form, day.addYears(1), day.addYears(1));
    form->rptUsers->SetAllChecked(true);
    // With no rows in the range there is no output at all, not even a report heading.
    EXPECT_TRUE(reportText(*form).isEmpty());
}

// Presses OK on eight dialogs with four ranges each. A refused range must raise exactly one
// message with the right number and arguments and leave the dialog open; a valid one must close it
// without any message.
TEST_F(OrderJobReports, EachDialogRefusesAnEmptyOrReversedRangeAndStaysOpen)
{
    std::vector<EZarnException> refusals;
    // Collects the messages instead of showing them. The handler refers to the local vector, so
    // the former handler has to be put back before this test returns.
    const ZarnExceptionHandler kept = SetShowZarnExceptionHandler([&](const EZarnException &e) { refusals.push_back(e); });
    const QDate day(2026, 6, 16);
    // A message of 0 means that the range is accepted.
    struct Case {
        const char *what;
        QDate start, end;
        int message;
        QList<int> args;
    };
    // A missing start and a missing end share message 6042 and differ only in the argument, so the
    // arguments have to be compared too. The last case, with equal dates, shows that a range of
    // one day is not taken for a reversed one.
    const Case cases[] = {
        {"no start", {}, day, 6042, {32}},
        {"no end", day, {}, 6042, {33}},
        {"end before start", day, day.addDays(-1), 6007, {4, 4}},
        {"one day", day, day, 0, {}},
    };
    struct Unit {
        const char *name;
        bool orderOnly; // refuses only the end before the start
        std::function<std::unique_ptr<TZarnReportUnit>()> make;
    };
    // The survey is the one unit marked orderOnly: it accepts a missing start or end and refuses
    // just the reversed range.
    const Unit units[] = {
        {"installation", false, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmInstallRpt>()); }},
        {"killed", false, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmKilledInvReport>()); }},
        {"lay", false, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmLayRpt>()); }},
        {"lost jobs", false, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmLostJobs>()); }},
        {"unconfirmed quotes", false, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmQuoteSummary>()); }},
        {"document list", false, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmOEList>()); }},
        {"uninvoiced orders", false, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmUnINvoicedOrders>()); }},
        {"survey", true, [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmSurveyRpt>()); }},
    };
    for (const auto &[unit, orderOnly, make] : units) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(unit) + " " + c.what);
            // Empty dates pass where only the order is checked.
            const int message = orderOnly && c.message == 6042 ? 0 : c.message;
            // A new dialog for every combination, so neither a closed state nor earlier dates
            // carry over into the next case.
            std::unique_ptr<TZarnReportUnit> form = make();
            refusals.clear();
            // Clears the dialog's result, so no earlier value can be mistaken for the outcome of
            // PressOK.
            form->setResult(0);
            range(*form, c.start, c.end);
            const QString fmt = form->rptDateRange->EditFormat();
            // The text of the edits is set as well, in the control's own format. An unset date
            // becomes an empty edit, as if the user had cleared the field.
            form->rptDateRange->edStart->setText(c.start.isValid() ? c.start.toString(fmt) : QString());
            form->rptDateRange->edEnd->setText(c.end.isValid() ? c.end.toString(fmt) : QString());
            const bool closed = form->PressOK();
            if (message == 0) {
                EXPECT_TRUE(closed);
                EXPECT_TRUE(refusals.empty());
            } else {
                EXPECT_FALSE(closed) << "the dialog stays open";
                // Has to be an ASSERT: refusals[0] is read next. It also catches a dialog that
                // reports the same fault twice.
                ASSERT_EQ(refusals.size(), 1u);
                EXPECT_EQ(refusals[0].number(), message);
                EXPECT_EQ(refusals[0].inserted(), c.args);
            }
        }
    }
    // Restores the former handler while the vector it would write to still exists.
    SetShowZarnExceptionHandler(kept);
}

// Each competitor has two sets of count, value and share: this month, and the whole range. The
// shares are shares of the number of jobs, not of their value: tile has 100.00 of 150.00 this
// month but 1 job of 2, so it shows 50.00.
TEST_F(OrderJobReports, LostJobsCountAndValueEachCompetitorRunThisMonthAndOverTheRange)
{
    con->execute(QStringLiteral("DELETE FROM JOBQSTATUS"));
    const QDate today = QDate::currentDate();
    // The first of the month lies in the current month and not after today, whatever day the test
    // runs on. That keeps the rows below valid all month.
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate lastMonth = thisMonth.addMonths(-1);
    lost(QStringLiteral("L00001"), thisMonth, QStringLiteral("tile"), 100);
    // Differs from the row before only in the first letter's case. Unlike killed documents by
    // user, the competitors are kept apart by case.
    lost(QStringLiteral("L00002"), lastMonth, QStringLiteral("Tile"), 300);
    lost(QStringLiteral("L00003"), thisMonth, QString(), 50);
    lost(QStringLiteral("L00004"), lastMonth, QStringLiteral("Acme O'Floors"), 50);
    // Two years old, so it must stay out of both sets of columns. Its 999 would be easy to see in
    // the totals.
    lost(QStringLiteral("L00005"), thisMonth.addYears(-2), QStringLiteral("Acme O'Floors"), 999);

    auto form = dialog<TfrmLostJobs>();
    EXPECT_EQ(form->Writer().ReportWidth, TKvoReport::CalcWidth({30, 10, 15, 8, 10, 15, 8}));
    struct Case {
        // The two cases start on the same day and differ in where the range ends, which the loop
        // derives from this text. The second keeps its lists empty because its figures are checked
        // on the spot.
        const char *what;
        QDate start;
        QStringList acme, tileLower, tileUpper, empty, grand; // the words after the name
    };
    const Case cases[] = {
        {"this month and last",
         lastMonth,
         {"0", "0.00", "0.00", "1", "50.00", "25.00"},
         {"1", "100.00", "50.00", "1", "100.00", "25.00"},
         {"0", "0.00", "0.00", "1", "300.00", "25.00"},
         {"1", "50.00", "50.00", "1", "50.00", "25.00"},
         {"2", "150.00", "100.00", "4", "500.00", "100.00"}},
        {"last month only",
         lastMonth,
         {},
         {},
         {},
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool lastOnly = std::string(c.what) == "last month only";
        // Ending on the day before the first of this month leaves no job for the month columns.
        // Their shares must then be 0.00, although the month's total to divide by is zero.
        range(*form, c.start, lastOnly ? thisMonth.addDays(-1) : today);
        const QString text = reportText(*form);
        ASSERT_TRUE(text.contains(QStringLiteral("Lost Jobs Report"))) << text.toStdString();
        if (lastOnly) {
            // Without this month: the MTD columns all zero, their shares 0.00.
            const QStringList acme = linesWith(text, QStringLiteral("Acme O'Floors"));
            ASSERT_EQ(acme.size(), 1) << text.toStdString();
            // mid(2) skips the two words of the competitor's name; "Tile" below needs mid(1). Two
            // jobs are left in this range, so each has a share of 50.00.
            EXPECT_EQ(words(acme[0]).mid(2), (QStringList{"0", "0.00", "0.00", "1", "50.00", "50.00"}));
            EXPECT_TRUE(linesWith(text, QStringLiteral("tile")).isEmpty());
            const QStringList tile = linesWith(text, QStringLiteral("Tile"));
            ASSERT_EQ(tile.size(), 1);
            EXPECT_EQ(words(tile[0]).mid(1), (QStringList{"0", "0.00", "0.00", "1", "300.00", "50.00"}));
            continue;
        }
        const QStringList acme = linesWith(text, QStringLiteral("Acme O'Floors"));
        ASSERT_EQ(acme.size(), 1) << text.toStdString();
        EXPECT_EQ(words(acme[0]).mid(2), c.acme);
        // "tile" and "Tile" follow one another: two groups.
        const QStringList lower = linesWith(text, QStringLiteral("tile "));
        // The blank after the name and the exact case keep this line apart from the one for
        // "tile".
        const QStringList upper = linesWith(text, QStringLiteral("Tile "));
        ASSERT_EQ(lower.size(), 1) << text.toStdString();
        ASSERT_EQ(upper.size(), 1);
        EXPECT_EQ(words(lower[0]).mid(1), c.tileLower);
        EXPECT_EQ(words(upper[0]).mid(1), c.tileUpper);
        // The empty competitor and the grand total: lines of numbers only.
        QList<QStringList> numeric;
        for (const QString &l : text.split(QLatin1Char('\n'))) {
            const QStringList w = words(l);
            // The size is tested first, which makes it safe to index w. A line with a name has at
            // least seven words, so exactly six with a leading count and a decimal amount marks a
            // line without a name.
            if (w.size() == 6 && w[0].at(0).isDigit() && w[1].contains(QLatin1Char('.')))
                numeric << w;
        }
        // Neither line has a label to search for, so they are told apart by position: the unnamed
        // competitor comes before the grand total.
        ASSERT_EQ(numeric.size(), 2) << text.toStdString();
        EXPECT_EQ(numeric[0], c.empty) << "the empty competitor's own group";
        EXPECT_EQ(numeric[1], c.grand) << "the grand shares";
    }
    // Far enough ahead that no job can fall in it. An empty result prints nothing, headings
    // included.
    range(*form, thisMonth.addYears(5), thisMonth.addYears(5));
    EXPECT_TRUE(reportText(*form).isEmpty());
}

} // namespace

#include "DemoOrderJobReports.h"
#include "DemoReportLib.h"
#include "ProgramPrint.h"
#include "zarn/base/StrUtil.h"

namespace {

// Counts lines, not occurrences: a line that holds the text twice counts once. Case matters.
int linesWithText(const QStringList &lines, const QString &text)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(text); }));
}

// The two reports as a new user meets them in Order Entry's Reports menu.
TEST(OrderJobReportPrograms, KilledInvoicesPrintsTheDemoReasonOverThreeLines)
{
    // Runs the real program with a list of commands: open the report from the menu, press OK,
    // print, quit. No dates are entered, so the dialog's own default range has to contain the demo
    // document.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvooe"),
        {QStringLiteral("do mniRepKilled"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Killed Invoices and Orders."))) << p.text.toStdString() << p.log.toStdString();
    // The reason in its three pieces, each at the end of a line of its own.
    QString rest = QString::fromLatin1(tools::kDemoKillReason);
    QStringList pieces;
    // SplitAtLength takes each piece off the front of rest, which is what ends the loop. Splitting
    // with the same width of 70 gives the pieces the report is expected to print.
    while (!rest.isEmpty())
        pieces << SplitAtLength(rest, 70, false);
    ASSERT_EQ(pieces.size(), 3);
    const QStringList lines = p.text.split(QLatin1Char('\n'));
    for (const QString &piece : pieces) {
        EXPECT_LE(piece.size(), 70);
        // Compared at the end of the line, since the first piece follows the document's other
        // columns. Both sides are simplified, so padding and a blank left at the break make no
        // difference.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const QString &l) { return l.simplified().endsWith(piece.simplified()); }),
                  1)
            << piece.toStdString() << "\n" << p.text.toStdString();
    }
    // The number must appear on one line only, so the second and third pieces do not repeat the
    // document's columns.
    ASSERT_EQ(linesWithText(lines, QLatin1String(tools::kDemoKilledInvoice).trimmed()), 1) << p.text.toStdString();
}

// Prints with the default range, which covers this month only, and then opens each of two dialogs
// and quits without pressing OK.
TEST(OrderJobReportPrograms, LostJobsPrintsThisMonthsDemoCompetitorAndQuittingWithADialogOpenEndsCleanly)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvooe"),
        {QStringLiteral("do mniRepLostJobs"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Lost Jobs Report"))) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QLatin1String(tools::kDemoLostThisMonth))) << p.text.toStdString();
    EXPECT_FALSE(p.text.contains(QLatin1String(tools::kDemoLostLastMonth))) << "outside this month's default range";
    for (const char *menu : {"mniRepKilled", "mniRepLostJobs"}) {
        SCOPED_TRACE(menu);
        // Quit arrives while the dialog is still open. The program must end with exit code 0 and
        // print nothing.
        const test::Printed open =
            test::printFromProgram(QStringLiteral("kvooe"), {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("quit")});
        EXPECT_EQ(open.exitCode, 0) << open.log.toStdString();
        EXPECT_TRUE(open.text.isEmpty());
    }
}

TEST(OrderJobReportPrograms, TheQuoteStatusReportListsTheDemoQuotesBySalespersonAndStatus)
{
    // The same report hangs under a different menu item in each of the two programs, and both must
    // print the same things.
    for (const auto &[program, menu] : {std::pair{"kvocm", "mnuRptQStatus"}, std::pair{"kvooe", "mniRepUnconfirmedQuotes"}}) {
        SCOPED_TRACE(program);
        const test::Printed p = test::printFromProgram(
            QLatin1String(program),
            {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral("Unconfirmed Quotes Report"))) << p.text.toStdString() << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral("Sales Person : "))) << p.text.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral("Quote Status : ")));
        // The number is trimmed because the printed line need not keep the padding of the stored
        // one.
        EXPECT_TRUE(p.text.contains(QLatin1String(tools::kDemoOpenQuote).trimmed())) << p.text.toStdString();
        EXPECT_FALSE(p.text.contains(QLatin1String(tools::kDemoCarriedQuote).trimmed())) << "carried into another customer's quote";
        EXPECT_TRUE(p.text.contains(QStringLiteral("Grand Total")));
    }
}

// Two lines contain the invoice number, one for each contractor, and they share a single date
// heading.
TEST(OrderJobReportPrograms, TheLayReportListsTheDemoInvoiceOnceUnderEachOfItsTwoContractors)
{
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvooe"),
        {QStringLiteral("do mniRepLayDate"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Lay Report - Jobs with Lay Dates"))) << p.text.toStdString() << p.log.toStdString();
    const QStringList lines = p.text.split(QLatin1Char('\n'));
    EXPECT_EQ(linesWithText(lines, QLatin1String(tools::kDemoLaidInvoice).trimmed()), 2) << p.text.toStdString();
    // The heading is built from the current date, as the demo invoice is laid today, and in the
    // same short locale format the report uses.
    EXPECT_EQ(linesWithText(lines, QStringLiteral("Installations for : ") +
                                       QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)),
              1);
}

// The survey's call list printed from the custom reports program: the demo
// invoice's ship-to address stands whole, every word of it, over as many
// lines of its column as it needs.
TEST(OrderJobReportPrograms, TheSurveyPrintsTheDemoInvoicesShipToAddressWhole)
{
    // The expected address as single words, with empty parts dropped, because the report may break
    // it at any blank.
    QStringList address;
    {
        // The block ends the dataset and its connection before the program is started.
        test::ShopDataset shop;
        const QVariantList row = shop.connect()->row(
            QStringLiteral("SELECT SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6 FROM OE WHERE TYPE = 'I' AND NUMBER = :N"),
            {{QStringLiteral("N"), QLatin1String(tools::kDemoSurveyInvoice)}});
        for (const QVariant &part : row)
            address += part.toString().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // An address that is too short would fit on one line and would not exercise the wrapping. This
    // also guards address.first() below, should the row come back empty.
    ASSERT_GE(address.size(), 4) << "a ship-to longer than its column";
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvorp"),
        {QStringLiteral("do mniSurveyReport"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    ASSERT_TRUE(p.text.contains(QStringLiteral("Survey Report"))) << p.text.toStdString() << p.log.toStdString();
    // The invoice's row and the lines it goes on over, to the blank line after it.
    const QStringList lines = p.text.split(QLatin1Char('\n'));
    const QString number = QLatin1String(tools::kDemoSurveyInvoice).trimmed();
    qsizetype at = -1;
    // Finds the first line that holds the number as a whole word and also the address's first
    // word. The number alone could match some other line.
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
        if (lines[i].simplified().split(QLatin1Char(' ')).contains(number) && lines[i].contains(address.first()))
            at = i;
    ASSERT_GE(at, 0) << p.text.toStdString();
    QStringList words;
    // The invoice's own line is always taken; the lines after it are added until a blank one ends
    // the entry.
    for (qsizetype i = at; i < lines.size() && (i == at || !lines[i].trimmed().isEmpty()); ++i)
        words += lines[i].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype from = 0;
    // Each word is searched for after the one found before it. Words of other columns may lie in
    // between, as the wrapped lines run across the page, but the order has to hold.
    for (const QString &word : address) {
        const qsizetype found = words.indexOf(word, from);
        EXPECT_GE(found, 0) << "whole and in order: " << word.toStdString() << "\n" << p.text.toStdString();
        // A missing word leaves the position where it was, so one failure does not make all the
        // following words fail too.
        if (found >= 0)
            from = found + 1;
    }
}

// Prints the status report from both programs that offer it, with the dialog's defaults. The demo
// quote must stand on exactly one line, so neither grouping nor a wrapped note may repeat its
// number.
TEST(OrderJobReportPrograms, TheStatusReportListsTheDemoQuoteAwaitingMeasureInBothPrograms)
{
    for (const auto &[program, menu] : {std::pair{"kvocm", "mnuRptStatus"}, std::pair{"kvooe", "mniRepStatus"}}) {
        SCOPED_TRACE(program);
        const test::Printed p = test::printFromProgram(
            QLatin1String(program),
            {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral("Status Report"))) << p.text.toStdString() << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral("Salesperson : Hemi Walker"))) << p.text.toStdString();
        EXPECT_EQ(linesWithText(p.text.split(QLatin1Char('\n')), QLatin1String(tools::kDemoMeasureQuote).trimmed()), 1)
            << p.text.toStdString();
    }
}

} // namespace
