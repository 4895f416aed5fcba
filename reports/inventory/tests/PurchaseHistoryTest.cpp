// The reports that follow customer orders through their purchase orders, on
// the demonstration shop, read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/InventoryReports.h"
#include "zarn/reports/PurchaseHistoryReports.h"
#include "zarn/reports/SchedulerReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QRegularExpression>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Shared ground for the three purchase reports below. SetUp empties the order and receipt tables
// and seeds one vendor and two customers. The helpers then insert orders, open a dialog on a date
// range and check its refusals or its registration. The derived fixtures call this SetUp first and
// add their own rows on top.
class PurchaseHistory : public ReportUnitTest {
protected:
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        // Refusals go into a vector here, so that a test can count them and read their numbers.
        // The call hands back the handler that was installed before, which TearDown needs.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        // The demonstration shop has rows in these tables. With them gone, the counts and totals
        // in the tests depend only on what a test inserts itself.
        for (const char *table : {"IP", "IPDET", "OE", "OEDET", "Receipted", "ItemCuts", "OEDTNote"})
            con->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // IDs are six characters wide, padded with blanks on the left. The two blanks belong to
        // the key, so orders and documents must name the vendor and the customers in the same
        // padded form to join.
        con->execute(QStringLiteral("INSERT INTO Vend (ID, Company) VALUES ('  V901', 'Kiwi Carpets Ltd')"));
        // The two customers differ where the reports do. One has BusRes false and prints with
        // first and last name, the other has a company name. The second has an empty Addr2, on
        // which the address check of the required orders relies. Neither has a customer type yet.
        con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, BusRes, FirstName, Title, Addr1, Addr2, City, CustType) VALUES "
                                    "('  H901', 'Ruru', FALSE, 'Ana', '', '4 Kea Rd', 'Hillcrest', 'Tarrow', NULL), "
                                    "('  B902', 'Tui Interiors', TRUE, 'Sam', 'Mr', '9 Mill St', '', 'Dale', NULL)"));
    }
    // The installed handler captures this fixture, so it has to be replaced before the fixture is
    // destroyed. Otherwise a later refusal would write into a dead object.
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // Opens a report dialog on a given range without showing it. The dates go both into the user
    // table's START and END fields and into the two editors, so the two places agree. An invalid
    // QDate leaves the editor empty, which is how the refusal tests produce a missing date.
    template <typename Form>
    std::unique_ptr<Form> dialogFor(QDate start, QDate end, const char *user = "ADMIN")
    {
        auto form = TZarnReportBase::Create<Form>(con, nullptr, QLatin1String(user));
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        // The text is written in the editor's own EditFormat, not in a fixed pattern, so it stays
        // in step if a dialog uses another format.
        form->rptDateRange->edStart->setText(start.isValid() ? start.toString(form->rptDateRange->EditFormat()) : QString());
        form->rptDateRange->edEnd->setText(end.isValid() ? end.toString(form->rptDateRange->EditFormat()) : QString());
        return form;
    }

    // Inserts one purchase order into IP. The type is a QVariant because a null type is
    // meaningful: it makes a stock order, one that belongs to no customer. Further columns come in
    // through the map, such as CANCELED, or PONUMBER and POTYPE, which point back to the
    // customer's document.
    void order(const char *number, const QVariant &type, const char *vendor, QDate date, double cost = 0,
               double tax = 0, const QVariantMap &more = {})
    {
        // DATE is a reserved word in SQL, so the column name stands in brackets. The brackets may
        // not appear in a parameter name, so they are stripped again when the placeholders are
        // built.
        QStringList cols{QStringLiteral("NUMBER"), QStringLiteral("ID"), QStringLiteral("TYPE"), QStringLiteral("[DATE]"),
                         QStringLiteral("COST"), QStringLiteral("FEDTAX")};
        db::Params p{{QStringLiteral("NUMBER"), QLatin1String(number)}, {QStringLiteral("ID"), QLatin1String(vendor)},
                     {QStringLiteral("TYPE"), type},                     {QStringLiteral("DATE"), date},
                     {QStringLiteral("COST"), money(cost)},              {QStringLiteral("FEDTAX"), money(tax)}};
        // A key of the map serves as column name and as parameter name at once. It must therefore
        // be written without brackets, because the placeholder loses them while the key in the
        // parameters would not. It must also not repeat one of the six columns above.
        for (auto it = more.begin(); it != more.end(); ++it) {
            cols << it.key();
            p.insert(it.key(), it.value());
        }
        // The placeholders are made from the finished column list, so names and values stay in the
        // same order: NUMBER, [DATE] becomes :NUMBER, :DATE.
        QStringList names;
        for (const QString &c : cols)
            names << QLatin1Char(':') + QString(c).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        con->execute(QStringLiteral("INSERT INTO IP (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")),
                                                                           names.join(QStringLiteral(", "))),
                     p);
    }

    // Formats a date as the database layer formats a Date field, so the expected texts follow the
    // reports' date format without spelling it out.
    static QString FieldDateText(QDate d) { return db::formatValue(db::FieldType::Date, d, {}); }

    // The report lines after the one holding `needle`, trimmed.
    static QString after(const QString &text, const QString &needle, int n)
    {
        const QStringList all = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].contains(needle))
                return all.value(i + n).trimmed();
        return QStringLiteral("<none>");
    }

    // Runs a dialog through its three invalid ranges. The caller passes a factory because the
    // dialog type differs, and the number of the message for an end before the start because that
    // differs too: 6007 for two of the reports and 6043 for the required orders. A missing date
    // gives 6042 in all three.
    void expectRefusals(const std::function<std::unique_ptr<TZarnReportUnit>(QDate, QDate)> &make, int reversed)
    {
        const QDate day(2026, 3, 10);
        // The cases are March 10 to March 9, no start, and no end. The last element lists the
        // numbers the exception must carry for insertion into its message. It tells the two
        // missing dates apart, since both share the message number.
        for (const auto &[start, end, message, inserted] :
             {std::tuple{day, day.addDays(-1), reversed, QList<int>{4, 4}}, std::tuple{QDate(), day, 6042, QList<int>{32}},
              std::tuple{day, QDate(), 6042, QList<int>{33}}}) {
            SCOPED_TRACE(message);
            // The vector collects over the whole test, so it is emptied before each case.
            // Otherwise the count of one below would fail from the second case on.
            refusals.clear();
            auto form = make(start, end);
            EXPECT_FALSE(form->PressOK()) << "the dialog stays open";
            // One refusal exactly: a dialog that reported twice would fail here. The assertion
            // also protects the access to the first element in the next lines.
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].number(), message);
            EXPECT_EQ(refusals[0].inserted(), inserted);
            // The number must resolve to a text together with its insertions, so that the user
            // sees a message and not an empty box.
            EXPECT_FALSE(LoadZarnResString(message, inserted).isEmpty());
        }
    }

    // Checks how a report is entered in the catalogue: found by its form class, listed under its
    // name in category rcIP, with a data form that can state its default controls.
    static void expectRegistered(const char *className, const char *name, const QStringList &defaults)
    {
        InstallReportUnits();
        const auto entry = FindReportEntry(QLatin1String(className));
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->Name, QLatin1String(name));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
        // The entry itself fills the list of its defaults. The names are compared as a list, so
        // their order counts as well as their presence.
        TDefaultList list;
        entry->DataForm->GetReportDefaults(list);
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.List(i).Name;
        EXPECT_EQ(names, defaults);
        // The registrations outlive the fixture, so they are taken out again and the next test
        // starts with an empty catalogue.
        ClearReportRegistrations();
    }

    // The refusals raised since the last clear, in the order they came.
    std::vector<EZarnException> refusals;
    // The handler that was active before SetUp, held only to be put back.
    ZarnExceptionHandler kept;
};

// ---- purchases by department ------------------------------------------------------

class PurchasesByDepartment : public PurchaseHistory {
protected:
    // Two salespeople in each of two departments. "bob" and "BOB" differ in case only and share a
    // department, which makes a grouping that ignores case visible.
    void SetUp() override
    {
        PurchaseHistory::SetUp();
        // The shop's own salespeople go first, so only these four names can lead to a department.
        con->execute(QStringLiteral("DELETE FROM SALESMEN"));
        con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT) VALUES ('bob', 'Retail'), "
                                    "('BOB', 'Retail'), ('Kim', 'Trade'), ('Lee', 'Trade')"));
    }
    // A customer document of `salesman` with one line per purchase order.
    void document(const char *number, const char *salesman, const char *customer,
                  const QList<std::pair<const char *, const char *>> &lines)
    {
        // The document type is always O and the job number always J77. The caller varies the
        // number, the customer and the salesperson, and these lead the report from an order to its
        // group.
        con->execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, SALESMAN, JOBNO) VALUES ('O', :N, :C, :S, 'J77')"),
                     {{QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("C"), QLatin1String(customer)},
                      {QStringLiteral("S"), QLatin1String(salesman)}});
        // Incremented before it is bound, so the lines are numbered from 1 within their document.
        // The number may be shared between documents because NUMBER is stored with it.
        double record = 0;
        // A pair is the purchase order and the status of that line. The same order may appear on
        // several lines of one document, which is the case the first document of the test below
        // uses.
        for (const auto &[po, status] : lines)
            con->execute(QStringLiteral("INSERT INTO OEDET (TYPE, NUMBER, RECORDNO, ITEM, PONUMBER, POSTATUS) "
                                        "VALUES ('O', :N, :R, 'CARPET', :P, :S)"),
                         {{QStringLiteral("N"), QLatin1String(number)},
                          {QStringLiteral("R"), ++record},
                          {QStringLiteral("P"), QLatin1String(po)},
                          {QStringLiteral("S"), QLatin1String(status)}});
    }
};

TEST_F(PurchasesByDepartment, IsRegisteredUnderItsCatalogueNameWithItsDatesAndDepartments)
{
    expectRegistered("TfrmPurchasesByDepartment", "Customer Purchases By Department",
                     {QStringLiteral("rptDates"), QStringLiteral("rptDepartments")});
}

// Nine orders go in and five must come out: 1, 2, 3, 4 and 9. The others each break one condition:
// cancelled, without a customer, out of the range, or with a line still open. They cost 999
// apiece, so if one slipped through, the totals would show it as well as the listing.
TEST_F(PurchasesByDepartment, GroupsEachExactSalespersonOnceWithCountedTotalsPerSalespersonDepartmentAndOverall)
{
    const QDate start(2026, 3, 1), end(2026, 3, 31);
    const QString P = QStringLiteral("P");
    // Orders 1 and 2 are dated on the first and the last day of the range, and both must be
    // listed. The range includes its two ends.
    order("PD00000001", P, "  V901", start, 100, 15);
    order("PD00000002", P, "  V901", end, 200, 30);
    order("PD00000003", P, "  V901", start.addDays(3), 50, 7.5);
    order("PD00000004", P, "  V901", start.addDays(4), 10, 1.5);
    order("PD00000005", P, "  V901", start.addDays(5), 999, 0, {{QStringLiteral("CANCELED"), true}});
    order("PD00000006", QVariant(), "  V901", start.addDays(5), 999); // a stock order
    order("PD00000007", P, "  V901", end.addDays(1), 999);             // after the range
    order("PD00000008", P, "  V901", start.addDays(6), 999);           // its line still open
    // Here CANCELED is stored as false, while the other listed orders do not set it at all. Both
    // must count as not cancelled.
    order("PD00000009", P, "  V901", start.addDays(7), 20, 3, {{QStringLiteral("CANCELED"), false}});
    // "bob", "BOB", "bob": the two "bob" documents one group, "BOB" its own.
    document("DB000001", "bob", "  H901", {{"PD00000001", "Z"}, {"PD00000001", "R"}}); // two lines, one order
    document("DB000002", "BOB", "  B902", {{"PD00000002", "R"}});
    document("DB000003", "bob", "  X999", {{"PD00000003", "Z"}}); // its customer is missing
    // Of the three orders on this document only number 4 qualifies, so Kim's group still appears,
    // with one order.
    document("DB000004", "Kim", "  B902", {{"PD00000004", "Z"}, {"PD00000005", "Z"}, {"PD00000006", "Z"}});
    // A line with status O keeps order 8 out, whereas orders on lines with status Z or R are
    // listed. Order 7 falls one day after the range, which leaves order 9 for this salesperson.
    document("DB000005", "Lee", "  B902", {{"PD00000007", "Z"}, {"PD00000008", "O"}, {"PD00000009", "R"}});

    auto form = dialogFor<TfrmPurchasesByDepartment>(start, end);
    ASSERT_TRUE(form->PressOK());
    const QString text = reportText(*form);
    EXPECT_EQ(form->Writer().ReportWidth, 109);
    EXPECT_TRUE(text.contains(QStringLiteral("Customer Purchases By Department.")));
    for (const char *listed : {"PD00000001", "PD00000002", "PD00000003", "PD00000004", "PD00000009"})
        EXPECT_EQ(linesWith(text, QLatin1String(listed)).size(), 1) << listed << text.toStdString();
    for (const char *left : {"PD00000005", "PD00000006", "PD00000007", "PD00000008"})
        EXPECT_TRUE(linesWith(text, QLatin1String(left)).isEmpty()) << left;
    // The expected amounts are built with the form's own PriceFormat, so the test does not depend
    // on the number of decimals the shop is set to.
    const QString fmt = form->PriceFormat;
    const auto m = [&](double v) { return MoneyText(db::Money::fromDouble(v), fmt); };
    // Simplifying the line reduces the column padding to single blanks. The last three cells are
    // cost, tax and their sum: 100, 15 and 115.
    const QString first = linesWith(text, QStringLiteral("PD00000001")).value(0).simplified();
    EXPECT_EQ(first, QStringList({QStringLiteral("PD00000001 DB000001 J77 O Ana Ruru"), FieldDateText(start), m(100),
                                  m(15), m(115)})
                         .join(QLatin1Char(' ')));
    // Document DB000003 names a customer that does not exist. The order must stay in the report
    // and in the totals, so after the type O the date follows at once, where the first line has
    // the customer's name.
    EXPECT_EQ(linesWith(text, QStringLiteral("PD00000003")).value(0).simplified(),
              QStringList({QStringLiteral("PD00000003 DB000003 J77 O"), FieldDateText(start.addDays(3)), m(50), m(7.5),
                           m(57.5)})
                  .join(QLatin1Char(' ')))
        << "a missing customer leaves the cell empty";
    // The group headings, after the options block.
    QStringList heads;
    // The search starts at the column captions. Only lines that begin with a group caption are
    // taken, so the total lines, which begin with "Totals for", are not counted as headings.
    for (const QString &l : text.mid(text.indexOf(QStringLiteral("P.O. #"))).split(QLatin1Char('\n')))
        if (l.trimmed().startsWith(QStringLiteral("Department :")) || l.trimmed().startsWith(QStringLiteral("Sales Person :")))
            heads << l.trimmed();
    // Two departments and four salespeople, bob, BOB, Kim and Lee, make six. The two "bob"
    // documents would give a seventh if groups were made per document.
    EXPECT_EQ(heads.size(), 6) << heads.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(heads.count(QStringLiteral("Department : Retail")), 1);
    EXPECT_EQ(heads.count(QStringLiteral("Department : Trade")), 1);
    EXPECT_EQ(heads.count(QStringLiteral("Sales Person : bob")), 1);
    EXPECT_EQ(heads.count(QStringLiteral("Sales Person : BOB")), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("Department : Retail")), text.indexOf(QStringLiteral("Department : Trade")));
    const auto total = [&](const QString &caption) { return linesWith(text, caption).value(0).simplified(); };
    // The number in brackets counts orders, not lines. Order 1 stands on two lines but counts
    // once: 100 + 50 = 150 and 15 + 7.5 = 22.5, together 172.5 for two orders. Counted per line it
    // would be three orders and 250.
    EXPECT_EQ(total(QStringLiteral("Totals for Sales Person : bob ")),
              QStringLiteral("Totals for Sales Person : bob (2) ") + QStringList({m(150), m(22.5), m(172.5)}).join(QLatin1Char(' ')));
    EXPECT_EQ(total(QStringLiteral("Totals for Sales Person : BOB ")),
              QStringLiteral("Totals for Sales Person : BOB (1) ") + QStringList({m(200), m(30), m(230)}).join(QLatin1Char(' ')));
    // The department adds its two salespeople: 150 + 200 = 350 and 22.5 + 30 = 52.5, for 2 + 1
    // orders.
    EXPECT_EQ(total(QStringLiteral("Totals for Department : Retail")),
              QStringLiteral("Totals for Department : Retail (3) ") + QStringList({m(350), m(52.5), m(402.5)}).join(QLatin1Char(' ')));
    EXPECT_EQ(total(QStringLiteral("Totals for Department : Trade")),
              QStringLiteral("Totals for Department : Trade (2) ") + QStringList({m(30), m(4.5), m(34.5)}).join(QLatin1Char(' ')));
    // Retail and Trade together: 350 + 30 = 380, 52.5 + 4.5 = 57 and 437 in all, for 3 + 2 orders.
    EXPECT_EQ(total(QStringLiteral("Grand Totals")),
              QStringLiteral("Grand Totals (5) ") + QStringList({m(380), m(57), m(437)}).join(QLatin1Char(' ')));
    EXPECT_LT(text.indexOf(QStringLiteral("Totals for Department : Trade")), text.indexOf(QStringLiteral("Grand Totals")));

    // One department picked: only its groups.
    form->rptDepartments->SetAllChecked(false);
    // The OK button follows the selection, so a report over no department at all cannot be
    // started. Picking one below enables it again.
    EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled()) << "All cleared and nothing picked";
    form->rptDepartments->AddItem(QStringLiteral("Trade"), QStringLiteral("Trade"));
    EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled());
    // The same form is printed a second time without another PressOK, and the new text must
    // already follow the changed choice.
    const QString trade = reportText(*form);
    EXPECT_FALSE(trade.contains(QStringLiteral("Retail")));
    EXPECT_EQ(linesWith(trade, QStringLiteral("Grand Totals (2)")).size(), 1) << trade.toStdString();

    // Nothing in the range: no group and no total.
    auto empty = dialogFor<TfrmPurchasesByDepartment>(end.addYears(1), end.addYears(1));
    // A range without orders is no error. The dialog accepts it and the report comes out without
    // groups, and without a grand total of zero.
    ASSERT_TRUE(empty->PressOK());
    const QString none = reportText(*empty);
    EXPECT_FALSE(none.contains(QStringLiteral("Department :")));
    EXPECT_FALSE(none.contains(QStringLiteral("Grand Totals")));
}

TEST_F(PurchasesByDepartment, OKRefusesAnEmptyDateOrAnEndBeforeTheStartAndStaysOpen)
{
    expectRefusals([&](QDate s, QDate e) { return dialogFor<TfrmPurchasesByDepartment>(s, e); }, 6007);
}

// ---- receipted item history ----------------------------------------------------------

class ReceiptedHistory : public PurchaseHistory {
protected:
    // Adds what a receipt line shows beyond the order itself: two item classes with one item each,
    // two salespeople and a customer document for each of them. The roll has a long description
    // and all three reference numbers, the vinyl has a short one and none.
    void SetUp() override
    {
        PurchaseHistory::SetUp();
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('RH1', 'Receipt rolls'), "
                                    "('RH2', 'Receipt vinyls')"));
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], CLASS, UOFMSALES, SUPPLYRFNO, LOCALREFNO, SUPPLYLOT) VALUES "
                                    "('RH-ROLL', 'Twist pile broadloom autumn wheat', 'RH1', 'M2', 'DK-4471', "
                                    "'R-0099', 'DYE-7'), ('RH-VINYL', 'Cushion vinyl', 'RH2', 'LM', '', '', '')"));
        // Rows of the same names are removed first, so that each name has a single row after the
        // insert and a receipt cannot be doubled by the join.
        con->execute(QStringLiteral("DELETE FROM SALESMEN WHERE SALESMAN IN ('Mere', 'aroha')"));
        con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT) VALUES ('Mere', 'Retail'), ('aroha', 'Retail')"));
        con->execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, SALESMAN) VALUES ('O', 'RH000001', '  H901', 'Mere'), "
                                    "('I', 'RH000002', '  B902', 'aroha')"));
    }
    // Books a quantity of an item as received on a purchase order. The location stays null unless
    // given. Neither the order nor the item has to exist, which the test uses for its orphaned
    // receipts.
    void receipt(const char *po, const char *item, double qty, QDate day, const QVariant &loc = {})
    {
        con->execute(QStringLiteral("INSERT INTO Receipted (ITEM, PONUMBER, QTY, RECEIPTED, ITEMLOC) VALUES (:I, :P, :Q, :D, :L)"),
                     {{QStringLiteral("I"), QLatin1String(item)},
                      {QStringLiteral("P"), QLatin1String(po)},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("D"), day},
                      {QStringLiteral("L"), loc}});
    }
};

TEST_F(ReceiptedHistory, IsRegisteredUnderItsCatalogueNameWithItsDatesClassesAndOrder)
{
    expectRegistered("TfrmReceiptedRpt", "Receipted Item History",
                     {QStringLiteral("rptDates"), QStringLiteral("rptClasses"), QStringLiteral("rgRptOrder")});
    // A dialog opened without setting anything proposes today for both dates and the first sort
    // order. These are the values a user sees before touching the controls.
    auto form = TZarnReportBase::Create<TfrmReceiptedRpt>(con, nullptr, QStringLiteral("ADMIN"));
    EXPECT_EQ(form->StartDate(), QDate::currentDate());
    EXPECT_EQ(form->EndDate(), QDate::currentDate());
    EXPECT_EQ(form->rgRptOrder->ItemIndex(), 0);
}

TEST_F(ReceiptedHistory, ListsEachReceiptInTheRangeWithItsItemOrderAndDocumentByTheChosenOrder)
{
    const QDate start(2026, 4, 1), end(2026, 4, 30);
    const QString P = QStringLiteral("P");
    // PONUMBER and POTYPE on the purchase order name the customer's document. Through them the
    // report reaches the type, the document number and the salesperson.
    order("RH00000001", P, "  V901", start, 0, 0, {{QStringLiteral("PONUMBER"), QStringLiteral("RH000001")},
                                                   {QStringLiteral("POTYPE"), QStringLiteral("O")}});
    order("RH00000002", P, "  V901", start, 0, 0, {{QStringLiteral("PONUMBER"), QStringLiteral("RH000002")},
                                                   {QStringLiteral("POTYPE"), QStringLiteral("I")}});
    order("RH00000003", QVariant(), "  V901", start); // a stock order
    // Three decimals on purpose: the quantity must come out in the money format, as the comparison
    // with MoneyText below shows.
    receipt("RH00000001", "RH-ROLL", 12.345, start);
    receipt("RH00000002", "RH-VINYL", 3, end);
    receipt("RH00000003", "RH-ROLL", 7.5, start.addDays(9));
    receipt("RH00000003", "RH-GONE", 1, start.addDays(9)); // the item no longer exists
    receipt("RH00000099", "RH-ROLL", 1, start.addDays(9)); // no such order
    receipt("RH00000001", "RH-ROLL", 99, end.addDays(1));  // after the range

    struct Case {
        int order;
        QStringList sequence;
    };
    // With 0 the stock order without a salesperson comes first, then aroha's, then Mere's, an
    // order that ignores case, since a capital M sorts before a small a in ASCII. With 1 the
    // receipt days lead: April 1, 10 and 30. With 2 the order without a document comes first, then
    // RH000001 and RH000002.
    for (const Case &c : {Case{0, {"RH00000003", "RH00000002", "RH00000001"}},
                          Case{1, {"RH00000001", "RH00000003", "RH00000002"}},
                          Case{2, {"RH00000003", "RH00000001", "RH00000002"}}}) {
        SCOPED_TRACE(c.order);
        auto form = dialogFor<TfrmReceiptedRpt>(start, end);
        form->rgRptOrder->SetItemIndex(c.order);
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        EXPECT_EQ(form->Writer().ReportWidth, 197);
        EXPECT_TRUE(text.contains(QStringLiteral("Receipted Item History")));
        EXPECT_EQ(linesWith(text, QStringLiteral("Vend. #")).size(), 1) << "the caption stands whole in its column";
        EXPECT_TRUE(linesWith(text, QStringLiteral("S Loc")).isEmpty()) << "one location only";
        EXPECT_EQ(linesWith(text, QStringLiteral("Quantiry")).size(), 1);
        // The needle fits the purchase orders RH00000001 to RH00000099 but not the documents
        // RH000001 and RH000002, so it counts receipt lines. Three remain of six receipts: the one
        // without an item, the one without an order and the one after the range drop out.
        EXPECT_EQ(linesWith(text, QStringLiteral("RH000000")).size(), 3) << text.toStdString();
        EXPECT_TRUE(linesWith(text, QStringLiteral("RH00000099")).isEmpty());
        EXPECT_TRUE(linesWith(text, QStringLiteral("RH-GONE")).isEmpty());
        qsizetype at = 0;
        // Each number is searched from the place of the one before and must lie further on. A
        // missing number gives -1 and fails the comparison too.
        for (const QString &po : c.sequence) {
            const qsizetype next = text.indexOf(po, at);
            EXPECT_GT(next, at) << po.toStdString();
            at = next;
        }
        const QString fmt = form->PriceFormat;
        const QString roll = linesWith(text, QStringLiteral("RH00000001")).value(0).simplified();
        // Compared without blanks: a full column touches its neighbour in
        // the PDF's text.
        EXPECT_EQ(QString(roll).remove(QLatin1Char(' ')),
                  QStringList({QStringLiteral("RH00000001 V901 Kiwi Carpets Ltd"), FieldDateText(start),
                               QStringLiteral("RH-ROLL Twist pile broadloom"), MoneyText(db::Money::fromDouble(12.345), fmt),
                               QStringLiteral("M2 DK-4471 R-0099 DYE-7 O RH000001 Mere")})
                      .join(QString())
                      .remove(QLatin1Char(' ')))
            << "the description wrapped at 25, the quantity with the money decimals: " << roll.toStdString();
        // The description's end on the row's next line, where its column starts.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // A list searched with a regular expression wants the whole line to match, hence the
        // wildcards on both sides of the number.
        const qsizetype row = lines.indexOf(QRegularExpression(QStringLiteral(".*RH00000001.*")));
        // Checked before the next row is read, because a number that was not found would lead to
        // an access outside the list.
        ASSERT_TRUE(row >= 0 && row + 1 < lines.size()) << text.toStdString();
        EXPECT_EQ(lines[row + 1].trimmed(), QStringLiteral("autumn wheat")) << text.toStdString();
        // The PDF's text places proportional glyphs to a character or so.
        EXPECT_LE(std::abs(lines[row + 1].indexOf(QStringLiteral("autumn")) - lines[row].indexOf(QStringLiteral("Twist pile"))), 1);
        // A stock order has no document, so its row has to end with the item's reference numbers.
        const QString stock = linesWith(text, QStringLiteral("RH00000003")).value(0).simplified();
        EXPECT_TRUE(stock.endsWith(QStringLiteral("M2 DK-4471 R-0099 DYE-7"))) << "no type, document or salesperson: "
                                                                                << stock.toStdString();
    }

    // One class picked: its receipts only.
    auto form = dialogFor<TfrmReceiptedRpt>(start, end);
    form->rptClasses->SetAllChecked(false);
    EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled());
    form->rptClasses->AddItem(QStringLiteral("Receipt vinyls"), QStringLiteral("RH2"));
    ASSERT_TRUE(form->PressOK());
    const QString vinyl = reportText(*form);
    // Only the vinyl's receipt is left. Both roll receipts belong to the other class.
    EXPECT_EQ(linesWith(vinyl, QStringLiteral("RH000000")).size(), 1);
    EXPECT_EQ(linesWith(vinyl, QStringLiteral("RH00000002")).size(), 1);

    // Nothing received in the range: no line.
    auto empty = dialogFor<TfrmReceiptedRpt>(end.addYears(1), end.addYears(1));
    ASSERT_TRUE(empty->PressOK());
    EXPECT_TRUE(linesWith(reportText(*empty), QStringLiteral("RH000000")).isEmpty());
}

TEST_F(ReceiptedHistory, SeveralLocationsAddTheStockLocationColumn)
{
    // The switch has to be set before the dialog is created. The form carries it as MultiLoc, and
    // the test checks that before it prints.
    con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = TRUE"));
    con->execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES ('NTH', 'North store', FALSE)"));
    // The location's ID is assigned by the database, so the row just inserted is looked up by the
    // highest one.
    const int loc = con->scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations")).toInt();
    const QDate day(2026, 4, 8);
    order("RH00000011", QVariant(), "  V901", day);
    receipt("RH00000011", "RH-ROLL", 2, day, loc);
    auto form = dialogFor<TfrmReceiptedRpt>(day, day);
    ASSERT_TRUE(form->MultiLoc);
    ASSERT_TRUE(form->PressOK());
    const QString text = reportText(*form);
    // Six characters more than the 197 of the report with one location.
    EXPECT_EQ(form->Writer().ReportWidth, 203); // the vendor column as wide as its caption
    EXPECT_EQ(linesWith(text, QStringLiteral("S Loc")).size(), 1);
    // The location's short name stands between the item and its description, not at the end of the
    // row.
    EXPECT_TRUE(linesWith(text, QStringLiteral("RH00000011")).value(0).simplified().contains(QStringLiteral("RH-ROLL NTH Twist")))
        << text.toStdString();
}

TEST_F(ReceiptedHistory, OKRefusesAnEmptyDateOrAnEndBeforeTheStartAndStaysOpen)
{
    expectRefusals([&](QDate s, QDate e) { return dialogFor<TfrmReceiptedRpt>(s, e); }, 6007);
}

// ---- required orders detail ------------------------------------------------------------

class RequiredOrders : public PurchaseHistory {
protected:
    // Gives one of the two customers a type with a description. The other stays without, so the
    // job type line is tried both filled and empty.
    void SetUp() override
    {
        PurchaseHistory::SetUp();
        con->execute(QStringLiteral("DELETE FROM CUSTTYPE WHERE TYPECODE = 'Z'"));
        con->execute(QStringLiteral("INSERT INTO CUSTTYPE (TYPECODE, FULLDESC) VALUES ('Z', 'Residential')"));
        con->execute(QStringLiteral("UPDATE Cust SET CustType = 'Z' WHERE ID = '  H901'"));
    }
    // Inserts a document of any type with up to four lines of lay address. Lines the caller leaves
    // out are read with value(), which gives an empty string and not an access past the end.
    void doc(const char *type, const char *number, const char *customer, const QStringList &shipTo = {})
    {
        con->execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4) "
                                    "VALUES (:T, :N, :C, :S1, :S2, :S3, :S4)"),
                     {{QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("C"), QLatin1String(customer)},
                      {QStringLiteral("S1"), shipTo.value(0)},
                      {QStringLiteral("S2"), shipTo.value(1)},
                      {QStringLiteral("S3"), shipTo.value(2)},
                      {QStringLiteral("S4"), shipTo.value(3)}});
    }
    // A purchase order that the report should list by default: posted, not yet receipted, and
    // required on the given day. The tests switch one of the two flags to get an order that must
    // be left out.
    void awaiting(const char *po, QDate required, bool posted = true, bool receipted = false)
    {
        order(po, QStringLiteral("P"), "  V901", required, 0, 0,
              {{QStringLiteral("REQUIREDDATE"), required},
               {QStringLiteral("POSTED"), posted},
               {QStringLiteral("PORECEIPT"), receipted}});
    }
    // A document line that waits for a purchase order. Its record number matters because cuts and
    // instructions refer to it as PARENTREC, together with type, number and item.
    void docLine(const char *type, const char *number, double record, const char *item, const char *po, double qty)
    {
        con->execute(QStringLiteral("INSERT INTO OEDET (TYPE, NUMBER, RECORDNO, ITEM, [DESC], QTYSHIP, PONUMBER) "
                                    "VALUES (:T, :N, :R, :I, 'Loop pile carpet', :Q, :P)"),
                     {{QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("R"), record},
                      {QStringLiteral("I"), QLatin1String(item)},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("P"), QLatin1String(po)}});
    }
};

TEST_F(RequiredOrders, IsRegisteredUnderItsCatalogueNameWithItsDates)
{
    expectRegistered("TfrmReqdOrders", "Required Orders Detail Report", {QStringLiteral("rptDates")});
}

// Orders 1 to 3 must be printed on two days, and orders 4 to 6 each fail one condition. The item
// names say which case a line stands for, so a wrong line in the text can be recognised by its
// name.
TEST_F(RequiredOrders, PrintsAPagePerRequiredDayEachDocumentsLinesCutsInstructionsAndAddresses)
{
    const QDate start(2026, 5, 1), end(2026, 5, 31), first(2026, 5, 4), second(2026, 5, 20);
    awaiting("RO00000001", first);
    awaiting("RO00000002", first);
    awaiting("RO00000003", second);
    awaiting("RO00000004", first, true, true); // receipted already
    awaiting("RO00000005", first, false);      // not posted
    awaiting("RO00000006", end.addDays(1));    // after the range
    doc("O", "DR000001", "  H901", {QStringLiteral("12 Lay Lane"), QStringLiteral("Riverside"), QStringLiteral("Tarrow"),
                                    QStringLiteral("Gate code 4411")});
    doc("Q", "DR000001", "  B902"); // the same number, another type: a document of its own
    doc("O", "DR000002", "  B902");
    docLine("O", "DR000001", 1, "RQ-CUTS", "RO00000001", 40);
    docLine("O", "DR000001", 2, "RQ-PLAIN", "RO00000001", 5);
    // This line has the same document number and record number as the first one, but type Q. Cuts
    // or instructions joined without the type would turn up here as well.
    docLine("Q", "DR000001", 1, "RQ-QUOTE", "RO00000002", 2);
    docLine("O", "DR000002", 1, "RQ-LATER", "RO00000003", 3);
    docLine("O", "DR000002", 2, "RQ-DONE", "RO00000004", 1);
    docLine("O", "DR000002", 3, "RQ-UNPOSTED", "RO00000005", 1);
    docLine("O", "DR000002", 4, "RQ-NEXTMONTH", "RO00000006", 1);
    // Eight cuts from 3.5 to 10.5, all on the first line of the order. They are more than the
    // column can hold in one row, which forces the list to wrap.
    for (int i = 0; i < 8; ++i)
        con->execute(QStringLiteral("INSERT INTO ItemCuts (TYPE, NUMBER, ITEM, QUANTITY, PARENTREC, CUTID) "
                                    "VALUES ('O', 'DR000001', 'RQ-CUTS', :Q, 1, :C)"),
                     {{QStringLiteral("Q"), 3.5 + i}, {QStringLiteral("C"), 9100 + i}});
    QString paragraph;
    // A word with its blank takes seven characters, so the loop stops after 26 words at 182, or
    // 181 when trimmed. Wrapped by word at 131, eighteen words take 125 characters, and the other
    // eight go to a second line.
    for (int i = 0; paragraph.size() < 180; ++i)
        paragraph += QStringLiteral("seam%1 ").arg(i, 2, 10, QLatin1Char('0'));
    paragraph = paragraph.trimmed();
    // Two short lines with their own breaks stand before the long paragraph, so the stored breaks
    // and the report's own wrapping are tried in one note.
    con->execute(QStringLiteral("INSERT INTO OEDTNote (TYPE, NUMBER, ITEM, PARENTREC, PODESC) "
                                "VALUES ('O', 'DR000001', 'RQ-CUTS', 1, :D)"),
                 {{QStringLiteral("D"), QStringLiteral("Pile towards the window\nNo joins in the doorway\n") + paragraph}});

    auto form = dialogFor<TfrmReqdOrders>(start, end);
    ASSERT_TRUE(form->PressOK());
    const QString text = reportText(*form);
    EXPECT_EQ(form->Writer().ReportWidth, 131);
    EXPECT_TRUE(text.contains(QStringLiteral("Required Orders Detail Report")));
    for (const char *listed : {"RQ-CUTS", "RQ-PLAIN", "RQ-QUOTE", "RQ-LATER"})
        EXPECT_EQ(linesWith(text, QLatin1String(listed)).size(), 1) << listed << text.toStdString();
    for (const char *left : {"RQ-DONE", "RQ-UNPOSTED", "RQ-NEXTMONTH"})
        EXPECT_TRUE(linesWith(text, QLatin1String(left)).isEmpty()) << left;

    // A page per required day.
    const qsizetype firstAt = text.indexOf(QStringLiteral("Date required : ") + FieldDateText(first));
    const qsizetype secondAt = text.indexOf(QStringLiteral("Date required : ") + FieldDateText(second));
    // Both positions are asserted before they are used to cut out the text between the two days.
    ASSERT_GE(firstAt, 0);
    ASSERT_GT(secondAt, firstAt);
    // The text of the PDF has a form feed between pages, so one must lie between the two date
    // headings.
    EXPECT_TRUE(text.mid(firstAt, secondAt - firstAt).contains(QLatin1Char('\f'))) << "the second day on a new page";
    EXPECT_GT(text.indexOf(QStringLiteral("RQ-LATER")), secondAt);

    // One number, two types: two documents, each headed once.
    QStringList headings;
    // The footer repeats the document number at the end of its customer line. Lines with
    // "Customer" are skipped, so that only the headings are collected.
    for (const QString &l : text.split(QLatin1Char('\n')))
        if (l.trimmed().endsWith(QStringLiteral(" # : DR000001")) && !l.contains(QStringLiteral("Customer")))
            headings << l.trimmed();
    EXPECT_EQ(headings, QStringList({GetDocName(QStringLiteral("O")) + QStringLiteral(" # : DR000001"),
                                     GetDocName(QStringLiteral("Q")) + QStringLiteral(" # : DR000001")}))
        << text.toStdString();

    // The cut lengths joined, the first line holding what its 30 characters
    // take; a line without cuts has none.
    const QString fmt = form->PriceFormat;
    QStringList cuts;
    // With two decimals the first five cuts take six characters each with comma and blank, "3.50,
    // " to "7.50, ", which fills the 30 characters exactly. The remaining three, 8.50, 9.50 and
    // 10.50, have to move to the next row.
    for (int i = 0; i < 8; ++i)
        cuts << MoneyText(db::Money::fromDouble(3.5 + i), fmt);
    const QString cutLine = linesWith(text, QStringLiteral("RQ-CUTS")).value(0);
    EXPECT_TRUE(cutLine.trimmed().endsWith(cuts.join(QStringLiteral(", ")).left(30).trimmed())) << cutLine.toStdString();
    EXPECT_FALSE(cutLine.contains(cuts.join(QStringLiteral(", "))));
    // Without cuts the quantity is the last thing on the line.
    EXPECT_TRUE(linesWith(text, QStringLiteral("RQ-PLAIN")).value(0).trimmed().endsWith(MoneyText(db::Money(5), fmt)));

    // The instructions: their own breaks kept, the paragraph wrapped at the report's width.
    EXPECT_EQ(linesWith(text, QStringLiteral("Special order instructions :")).size(), 1);
    EXPECT_EQ(after(text, QStringLiteral("Special order instructions :"), 1), QStringLiteral("Pile towards the window"));
    EXPECT_EQ(after(text, QStringLiteral("Special order instructions :"), 2), QStringLiteral("No joins in the doorway"));
    // The same wrapping function as for the reports, at the report's width of 131. The assertion
    // on two parts guards the accesses below and shows that the paragraph was long enough to wrap.
    const QStringList wrapped = WrapWords(paragraph, 131);
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_EQ(after(text, QStringLiteral("Special order instructions :"), 3), wrapped[0].trimmed());
    EXPECT_EQ(after(text, QStringLiteral("Special order instructions :"), 4), wrapped[1].trimmed());
    // An empty line closes the instructions, so the paragraph has neither a third part nor a
    // repetition.
    EXPECT_EQ(after(text, QStringLiteral("Special order instructions :"), 5), QString());
    // The cut lengths' end on the line's second row, within their column.
    EXPECT_EQ(after(text, QStringLiteral("RQ-CUTS"), 1), cuts.mid(5).join(QStringLiteral(", "))) << text.toStdString();
    EXPECT_TRUE(after(text, QStringLiteral("RQ-CUTS"), 2).isEmpty());
    EXPECT_TRUE(after(text, QStringLiteral("RQ-PLAIN"), 1).isEmpty()) << "no note, no instructions";
    // The footer follows after one blank line, here on a line without cuts or instructions.
    EXPECT_EQ(after(text, QStringLiteral("RQ-PLAIN"), 2), QStringLiteral("Job Type : Residential"));

    // The footers: customer beside the heading, the addresses side by side.
    const auto simple = [&](const QString &needle, int n) { return after(text, needle, n).simplified(); };
    EXPECT_EQ(simple(QStringLiteral("Customer : Ruru"), 0),
              QStringLiteral("Customer : Ruru ") + GetDocName(QStringLiteral("O")) + QStringLiteral(" # : DR000001"));
    EXPECT_EQ(simple(QStringLiteral("Customer : Ruru"), 1), QStringLiteral("Address Lay Address"));
    EXPECT_EQ(simple(QStringLiteral("Customer : Ruru"), 2), QStringLiteral("4 Kea Rd 12 Lay Lane"));
    EXPECT_EQ(simple(QStringLiteral("Customer : Ruru"), 3), QStringLiteral("Hillcrest Riverside"));
    EXPECT_EQ(simple(QStringLiteral("Customer : Ruru"), 4), QStringLiteral("Tarrow Tarrow"));
    // The lay address has four lines and the customer's own address three, so the last row holds
    // the lay address alone.
    EXPECT_EQ(simple(QStringLiteral("Customer : Ruru"), 5), QStringLiteral("Gate code 4411"));
    EXPECT_EQ(simple(QStringLiteral("Customer : Ruru"), 6), QString());
    // No lay address: the customer's lines only (an empty second line left out).
    // The first of the two documents of this customer is the quote.
    const QString quote = QStringLiteral("Customer : Tui Interiors");
    EXPECT_EQ(simple(quote, 0), quote + QLatin1Char(' ') + GetDocName(QStringLiteral("Q")) + QStringLiteral(" # : DR000001"));
    EXPECT_EQ(simple(quote, 1), QStringLiteral("Address Lay Address"));
    EXPECT_EQ(simple(quote, 2), QStringLiteral("9 Mill St"));
    // Addr2 of this customer is empty. The city moves up to the second row and leaves no gap.
    EXPECT_EQ(simple(quote, 3), QStringLiteral("Dale"));
    // Three documents are printed: the order and the quote under DR000001, and the order DR000002.
    // The captions of the footer appear for all of them, even where there is no lay address or job
    // type to show.
    EXPECT_EQ(linesWith(text, QStringLiteral("Lay Address")).size(), 3);
    EXPECT_EQ(linesWith(text, QStringLiteral("Job Type :")).size(), 3);

    // Nothing required in the range: no line.
    auto empty = dialogFor<TfrmReqdOrders>(end.addYears(1), end.addYears(1));
    ASSERT_TRUE(empty->PressOK());
    EXPECT_TRUE(linesWith(reportText(*empty), QStringLiteral("Date required")).isEmpty());
}

TEST_F(RequiredOrders, OKRefusesAnEmptyDateOrAnEndBeforeTheStartAndStaysOpen)
{
    // This report has its own message for an end before the start, so the number differs from the
    // other two.
    expectRefusals([&](QDate s, QDate e) { return dialogFor<TfrmReqdOrders>(s, e); }, 6043);
}

// ---- the demonstration shop's purchase orders ---------------------------------------

class DemoPurchaseOrders : public ReportUnitTest {
protected:
    // Prints a report on the shop's data as it stands. Nothing is seeded, and the dialog keeps its
    // default choices unless the caller passes a function, which runs before OK is pressed.
    template <typename Form>
    QString run(const std::function<void(Form &)> &set = {})
    {
        auto form = TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"));
        if (set)
            set(*form);
        EXPECT_TRUE(form->PressOK());
        return reportText(*form);
    }
    // Finds lines that contain all the given texts, in whatever order. The blanks are reduced
    // first, so one text with single blanks can reach over several columns, as in number,
    // document, type and customer.
    static QStringList linesWithAll(const QString &text, const QStringList &needles)
    {
        QStringList found;
        for (const QString &l : text.split(QLatin1Char('\n'))) {
            const QString s = l.simplified();
            if (std::all_of(needles.begin(), needles.end(), [&](const QString &n) { return s.contains(n); }))
                found << s;
        }
        return found;
    }
};

// Here the expected figures come from the demonstration data itself. A change to that data, or to
// the dialogs' default ranges, can therefore fail this test without any change to a report.
TEST_F(DemoPurchaseOrders, TheReportsListTheDemoOrdersWithTheirDefaultChoices)
{
    const QString fmt = TZarnReportBase::Create<TfrmReqdOrders>(con, nullptr, QStringLiteral("ADMIN"))->PriceFormat;
    const auto m = [&](double v) { return MoneyText(db::Money::fromDouble(v), fmt); };

    const QString depts = run<TfrmPurchasesByDepartment>();
    EXPECT_EQ(linesWithAll(depts, {QStringLiteral("4932 8931 O Mrs Sarah McAllister")}).size(), 1) << depts.toStdString();
    EXPECT_EQ(linesWithAll(depts, {QStringLiteral("4936 8933 O Mr Tane Parata")}).size(), 1);
    EXPECT_TRUE(linesWith(depts, QStringLiteral("4934")).isEmpty()) << "the cancelled order";
    // One order makes up the department's total: 1320 + 198 = 1518.
    EXPECT_EQ(linesWithAll(depts, {QStringLiteral("Totals for Department : Flooring (1)"), m(1320), m(198), m(1518)}).size(), 1);
    EXPECT_EQ(linesWithAll(depts, {QStringLiteral("Totals for Sales Person : Mei Lin Chen (1)")}).size(), 1);
    EXPECT_EQ(linesWithAll(depts, {QStringLiteral("Grand Totals (2)")}).size(), 1);

    const QString receipts = run<TfrmReceiptedRpt>();
    // The four of these orders, and the demo's own receipt run on order 5017, made today.
    EXPECT_EQ(linesWithAll(receipts, {QStringLiteral("R-TASMAN-01")}).size(), 5) << receipts.toStdString();
    EXPECT_EQ(linesWithAll(receipts, {QStringLiteral("5017"), QStringLiteral("R-TASMAN-01")}).size(), 1);
    EXPECT_EQ(linesWithAll(receipts, {QStringLiteral("4932"), m(8), QStringLiteral("Hemi Walker")}).size(), 1);
    EXPECT_EQ(linesWithAll(receipts, {QStringLiteral("4931"), QStringLiteral("Tasman Carpet Mills"), m(12)}).size(), 1);

    const QString required = run<TfrmReqdOrders>();
    // The three cuts add up to the quantity on the line: 4.2 + 6.1 + 8.2 = 18.5. Their list is
    // short enough to stay whole on one row, unlike the eight cuts of the test above.
    EXPECT_EQ(linesWithAll(required, {QStringLiteral("TASMAN-SLATE"), m(18.5),
                                      m(4.2) + QStringLiteral(", ") + m(6.1) + QStringLiteral(", ") + m(8.2)})
                  .size(),
              1)
        << required.toStdString();
    EXPECT_EQ(linesWith(required, QStringLiteral("Pile towards the lounge window.")).size(), 1);
    EXPECT_EQ(linesWith(required, QStringLiteral("Deliver before 10am, side gate.")).size(), 1);
    EXPECT_EQ(linesWithAll(required, {QStringLiteral("Customer : Parata")}).size(), 1);
    EXPECT_EQ(linesWithAll(required, {QStringLiteral("Tane"), QStringLiteral("Parata Holiday Home")}).size(), 0);
    EXPECT_EQ(linesWith(required, QStringLiteral("Key under the mat")).size(), 1);

    // The first option is the only choice that departs from the defaults here.
    const QString back = run<TfrmBackOrders>([](TfrmBackOrders &f) { f.ckbOptions->CheckBox(0)->setChecked(true); });
    const QStringList backLines = back.split(QLatin1Char('\n'));
    // The blank after the number keeps a longer number from matching. Only lines that start with
    // it count, so the same digits further along a line do no harm.
    for (const char *po : {"4931 ", "4932 ", "4933 "})
        EXPECT_EQ(std::count_if(backLines.begin(), backLines.end(),
                                [&](const QString &l) { return l.simplified().startsWith(QLatin1String(po)); }),
                  1)
            << po << back.toStdString();
    EXPECT_TRUE(linesWith(back, QStringLiteral("4935")).isEmpty()) << "closed";
    EXPECT_FALSE(linesWithAll(back, {QStringLiteral("R-TASMAN-01"), m(30), m(18)}).isEmpty()) << "the stock order's 18 m outstanding";

    const QString cancelled = run<TfrmCancelledRpt>();
    EXPECT_EQ(linesWithAll(cancelled, {QStringLiteral("4934"), QStringLiteral("Raman")}).size(), 1) << cancelled.toStdString();
    EXPECT_EQ(linesWith(cancelled, QStringLiteral("Reason: The customer chose a wool berber")).size(), 1);

    const QString costs = run<TfrmCostChangedRpt>();
    // The two costs and their difference stand on one line: 66 - 64 = 2.
    EXPECT_EQ(linesWithAll(costs, {QStringLiteral("4932"), m(66), m(64), m(2)}).size(), 1) << costs.toStdString();
}

// Besides the checks, this test leaves a picture of each of the four dialogs in the artifact
// directory, for a person to look at.
TEST_F(DemoPurchaseOrders, EachDialogShowsItsCaptionAndControlsAndIsRenderedForALook)
{
    // The dialogs are owned here for the length of the test. The table of cases below holds plain
    // pointers to them.
    auto depts = TZarnReportBase::Create<TfrmPurchasesByDepartment>(con, nullptr, QStringLiteral("ADMIN"));
    auto receipts = TZarnReportBase::Create<TfrmReceiptedRpt>(con, nullptr, QStringLiteral("ADMIN"));
    auto required = TZarnReportBase::Create<TfrmReqdOrders>(con, nullptr, QStringLiteral("ADMIN"));
    auto back = TZarnReportBase::Create<TfrmBackOrders>(con, nullptr, QStringLiteral("ADMIN"));
    struct Case {
        QWidget *form;
        const char *file, *caption;
        QStringList controls;
    };
    // The captions are those of the windows and need not equal the catalogue names: the receipts
    // dialog adds "Report" to the name it is registered under.
    const Case cases[] = {
        {depts.get(), "purchases-by-department-dialog.png", "Customer Purchases By Department",
         {QStringLiteral("rptDates"), QStringLiteral("rptDepartments")}},
        {receipts.get(), "receipted-item-history-dialog.png", "Receipted Item History Report",
         {QStringLiteral("rptDates"), QStringLiteral("rptClasses"), QStringLiteral("rgRptOrder")}},
        {required.get(), "required-orders-detail-dialog.png", "Required Orders Detail Report", {QStringLiteral("rptDates")}},
        {back.get(), "back-orders-dialog.png", "PO Back Orders",
         {QStringLiteral("DateRng"), QStringLiteral("rgType"), QStringLiteral("ckbOptions")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        c.form->show();
        // The pending events are handled before anything is read, so that the layout is done when
        // the controls are checked and the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.form->windowTitle(), QLatin1String(c.caption));
        for (const QString &name : c.controls) {
            // The controls are looked up by their object names. Those of the first three dialogs
            // are the same names the catalogue lists as their defaults, so a renamed control shows
            // up here.
            auto *w = c.form->findChild<QWidget *>(name);
            ASSERT_TRUE(w) << name.toStdString();
            // A widget is visible only if its parents are shown as well, which is why the form has
            // to be shown first.
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
        }
        EXPECT_TRUE(c.form->grab().save(QDir(artifactDir()).filePath(QLatin1String(c.file))));
    }
    // The two formats differ in the leading zero of the day: 04 May 2026 for the receipts, 4 May
    // 2026 for the required orders.
    EXPECT_EQ(receipts->rptDateRange->DisplayFormat, QStringLiteral("dd MMMM yyyy"));
    EXPECT_EQ(required->rptDateRange->DisplayFormat, QStringLiteral("d MMMM yyyy"));
    EXPECT_EQ(receipts->rgRptOrder->title(), QStringLiteral("Order"));
    EXPECT_EQ(receipts->rptClasses->title(), QStringLiteral("Item Classes"));
    EXPECT_EQ(depts->rptDepartments->title(), LoadZarnResString(58));
}

} // namespace
