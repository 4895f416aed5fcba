// The inventory and purchasing report units on the demonstration shop,
// their reports read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/InventoryReports.h"
#include "zarn/reports/SchedulerReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QCheckBox>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Fixture on which the report tests here build: an empty purchase order table, one vendor and one
// user, COSTS, holding the right that shows costs. NOCOSTS is given no rows at all, so running a
// report under both names compares the two layouts on the same data.
class InventoryReports : public ReportUnitTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the statements below run on con, which this
        // class uses but does not create.
        ReportUnitTest::SetUp();
        // Orders already in the shop would add lines and change totals, and the tests compare
        // exact counts and sums.
        con->execute(QStringLiteral("DELETE FROM IP"));
        // The id begins with two blanks, and the orders inserted later must spell it the same way,
        // or the vendor's name is not found for them.
        con->execute(QStringLiteral("INSERT INTO Vend (ID, Company) VALUES ('  V901', 'Kiwi Carpets Ltd')"));
        // Menu right 3 of the common rights for one user only.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 941)"));
        // The group number 941 is what joins this right to the user row above; changing it in one
        // statement alone would take the right away from COSTS.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (941, 'QX', 3)"));
    }
};

// Runs the report twice over the same six orders. Which orders appear must not depend on the user;
// the width, the cost column and the total must.
TEST_F(InventoryReports, OpenPurchaseOrdersListClosedUndocketedOrdersWithCostsOnlyForTheCostRight)
{
    // One order and its expected outcome: age is the number of days before today, so a larger age
    // means an older order, and listed says whether it belongs in the report.
    struct Case {
        const char *number, *vendor;
        QVariant closed, docketed, cancelled;
        double cost;
        int age;
        bool listed;
    };
    // A null variant is stored as a database null. The second order has null in both the docketed
    // and the cancelled flag and must still be listed, so a condition comparing these columns with
    // false alone would lose it.
    const QVariant none;
    // The three unlisted orders each break a single condition, so a failure points at the rule
    // concerned. The order of the unknown vendor V999 is expected too, which means the vendor may
    // not be a requirement for being listed.
    const Case cases[] = {
        {"OP00000001", "  V901", true, false, false, 100, 9, true},
        {"OP00000002", "  V901", true, none, none, 250.5, 5, true},
        {"OP00000003", "  V999", true, false, false, 10, 2, true}, // no such vendor
        {"OP00000004", "  V901", true, false, true, 40, 8, false},  // cancelled
        {"OP00000005", "  V901", false, false, false, 50, 7, false}, // still open
        {"OP00000006", "  V901", true, true, false, 60, 6, false},  // docketed in payables
    };
    const QDate today = QDate::currentDate();
    for (const Case &c : cases)
        con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, [DATE], COST, CLOSED, APDOCKET, CANCELED) "
                                    "VALUES (:N, :V, :D, :C, :CL, :AP, :CA)"),
                     {{QStringLiteral("N"), QLatin1String(c.number)},
                      {QStringLiteral("V"), QLatin1String(c.vendor)},
                      {QStringLiteral("D"), today.addDays(-c.age)},
                      {QStringLiteral("C"), money(c.cost)},
                      {QStringLiteral("CL"), c.closed},
                      {QStringLiteral("AP"), c.docketed},
                      {QStringLiteral("CA"), c.cancelled}});
    for (bool costs : {true, false}) {
        SCOPED_TRACE(costs ? "with the cost right" : "without it");
        auto form = TZarnReportBase::Create<TfrmOpenPORpt>(con, nullptr, costs ? QStringLiteral("COSTS")
                                                                              : QStringLiteral("NOCOSTS"));
        EXPECT_EQ(form->ShowModal(), QDialog::Accepted) << "no dialog is shown";
        const QString text = reportText(*form);
        // Leaving out the cost column makes the report 13 characters narrower, 77 against 64.
        EXPECT_EQ(form->Writer().ReportWidth, costs ? 77 : 64);
        EXPECT_TRUE(text.contains(QStringLiteral("Open Purchase Order Report")));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.number);
            EXPECT_EQ(linesWith(text, QLatin1String(c.number)).size(), c.listed ? 1 : 0) << text.toStdString();
        }
        EXPECT_TRUE(linesWith(text, QStringLiteral("OP00000001")).value(0).contains(QStringLiteral("Kiwi Carpets Ltd")));
        // Comparing with the flag checks both directions: the amount must be there for COSTS and
        // must be absent for NOCOSTS.
        EXPECT_EQ(linesWith(text, QStringLiteral("OP00000002")).value(0).contains(QStringLiteral("250.50")), costs);
        EXPECT_EQ(linesWith(text, QStringLiteral("Cost")).size(), costs ? 1 : 0);
        const QStringList total = linesWith(text, QStringLiteral("Total"));
        // An assertion rather than an expectation, since total[0] is read next and would be out of
        // range on an empty list.
        ASSERT_EQ(total.size(), costs ? 1 : 0);
        if (costs) {
            // The listed orders add up to 100 + 250.50 + 10 = 360.50. The unlisted ones would
            // bring 40, 50 and 60 more, so one of them slipping into the sum shows here even if
            // its line is not printed.
            EXPECT_TRUE(total[0].contains(QStringLiteral("360.50"))) << total[0].toStdString();
        }
        // Oldest first.
        EXPECT_LT(text.indexOf(QStringLiteral("OP00000001")), text.indexOf(QStringLiteral("OP00000002")));
        // indexOf gives -1 for text that is not found, which would count as coming first; the line
        // counts checked above are what establish that these numbers are present.
        EXPECT_LT(text.indexOf(QStringLiteral("OP00000002")), text.indexOf(QStringLiteral("OP00000003")));
    }
}

// ---- the back orders report ---------------------------------------------------

class BackOrders : public InventoryReports {
protected:
    // Extends the inventory fixture with order lines and customers, and catches the refusals a
    // dialog raises so that tests can examine them. The handler captures this fixture, so the
    // previous one is kept and put back in TearDown before the fixture goes away.
    void SetUp() override
    {
        InventoryReports::SetUp();
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        con->execute(QStringLiteral("DELETE FROM IPDET"));
        // The two customers differ in BusRes because it decides the printed name: B901 with FALSE
        // appears as "Ana Ruru", first name and company, while B902 with TRUE appears as "Tui
        // Interiors" without its contact Sam.
        con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, BusRes, FirstName, Title) VALUES "
                                    "('  B901', 'Ruru', FALSE, 'Ana', ''), ('  B902', 'Tui Interiors', TRUE, 'Sam', 'Mr')"));
    }
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // Adds an order of vendor V901 costing 123.45. The defaults, posted, receipting begun and not
    // closed, are those of an order the report lists, so a test changes just the flag it is about.
    // An empty customer text is stored as null, as the stock orders need.
    void order(const char *number, const QVariant &type, const char *customer, QDate date, QVariant posted = true,
               QVariant received = true, QVariant closed = false)
    {
        con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, TYPE, PONUMBER, CUSTID, [DATE], COST, POSTED, PORECEIPT, "
                                    "CLOSED) VALUES (:N, '  V901', :T, 'INV7', :C, :D, :K, :P, :R, :CL)"),
                     {{QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("C"), *customer ? QVariant(QLatin1String(customer)) : QVariant()},
                      {QStringLiteral("D"), date},
                      {QStringLiteral("K"), money(123.45)},
                      {QStringLiteral("P"), posted},
                      {QStringLiteral("R"), received},
                      {QStringLiteral("CL"), closed}});
    }
    // A null received quantity stands for a line of which nothing has arrived, which is different
    // from passing a number.
    void poLine(const char *number, const char *item, double qty, const QVariant &received)
    {
        con->execute(QStringLiteral("INSERT INTO IPDET (NUMBER, ITEM, [DESC], QTY, QTYREC) VALUES (:N, :I, :D, :Q, :R)"),
                     {{QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("I"), QLatin1String(item)},
                      {QStringLiteral("D"), QStringLiteral("Berber loop pile")},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("R"), received}});
    }
    // Creates the back orders dialog with its range filled in, ready for PressOK. The dates go
    // both into the user table's fields and into the edits, so the two agree. The edit text uses
    // the control's own format, and an invalid QDate becomes an empty text, which is how the tests
    // leave a date out.
    std::unique_ptr<TfrmBackOrders> dialogFor(const char *user, QDate start, QDate end)
    {
        auto form = TZarnReportBase::Create<TfrmBackOrders>(con, nullptr, QLatin1String(user));
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        form->rptDateRange->edStart->setText(start.toString(form->rptDateRange->EditFormat()));
        form->rptDateRange->edEnd->setText(end.toString(form->rptDateRange->EditFormat()));
        return form;
    }
    // The widths of the report's first line whose texts hold `caption`.
    static QList<int> widthsOf(TKvoReport &r, const QString &caption)
    {
        // Lines without widths are passed over before the pointer is followed. If nothing matches,
        // the result is an empty list, and value(0) on it gives 0 instead of failing.
        for (int i = 0; i < r.LineCount(); ++i)
            if (r.Line(i).texts.contains(caption) && r.Line(i).widths) {
                QList<int> w;
                for (quint8 v : *r.Line(i).widths)
                    w << v;
                return w;
            }
        return {};
    }

    std::vector<EZarnException> refusals;
    ZarnExceptionHandler kept;
};

// Checks the catalogue entry and the names and order of the stored defaults. The count is asserted
// first because the list is then read by index.
TEST_F(BackOrders, IsRegisteredUnderItsCatalogueNameInInventoryPurchasing)
{
    InstallReportUnits();
    const auto entry = FindReportEntry(QStringLiteral("TfrmBackOrders"));
    ASSERT_TRUE(entry && entry->DataForm);
    EXPECT_EQ(entry->Name, QStringLiteral("Purchase Orders : Back Orders"));
    EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    TDefaultList defaults;
    entry->DataForm->GetReportDefaults(defaults);
    ASSERT_EQ(defaults.Count(), 3);
    EXPECT_EQ(defaults.List(0).Name, QStringLiteral("DateRng"));
    EXPECT_EQ(defaults.List(1).Name, QStringLiteral("rgType"));
    EXPECT_EQ(defaults.List(2).Name, QStringLiteral("ckbOptions"));
    // The registrations outlive the form objects, so they are removed again for whatever runs
    // next.
    ClearReportRegistrations();
}

// Lists the three sections in one run. Orders 1 and 2 lie on the first and last day, so both ends
// of the range count as inside; orders 3 to 7 each miss one condition. The same data is printed
// with costs and details, without costs, and without details.
TEST_F(BackOrders, AllListsStockCustomerAndMultiSectionsWithReceivedOrdersOnceAndTheirOutstandingLines)
{
    const QDate start(2026, 3, 1), end(2026, 3, 31);
    // Stock orders are those with a null TYPE, customer orders those with "P".
    const QVariant stock;
    order("BO00000001", stock, "", start);                 // first day, three lines
    order("BO00000002", stock, "", end);                   // last day
    order("BO00000003", stock, "", end.addDays(1));        // after the range
    order("BO00000004", stock, "", end, true, true, true); // closed
    order("BO00000005", stock, "", end, false);            // not posted
    order("BO00000006", stock, "", end, true, false);      // receipting not begun
    order("BO00000007", stock, "", end);                   // no line received
    order("BO00000011", QStringLiteral("P"), "  B901", start.addDays(5));
    order("BO00000012", QStringLiteral("P"), "  B902", start.addDays(6));
    poLine("BO00000001", "ITEM-PART", 10, 4.0);
    poLine("BO00000001", "ITEM-FULL", 5, 5.0);
    poLine("BO00000001", "ITEM-NONE", 7, QVariant());
    // The orders to be left out, 3 to 6, get a received line as well. Their date or flag is
    // therefore the sole reason for their absence, while order 7 further down has everything
    // except a received line.
    for (const char *n : {"BO00000002", "BO00000003", "BO00000004", "BO00000005", "BO00000006", "BO00000011",
                          "BO00000012"})
        poLine(n, "ITEM-ONE", 2, 1.0);
    poLine("BO00000007", "ITEM-WAIT", 3, QVariant());

    struct Case {
        const char *user;
        bool details;
        int width, firstDetail;
    };
    // Without the cost right the report is 12 characters narrower, 122 against 110, and the first
    // detail column shrinks by the same 12, from 52 to 40. The 0 of the last case is never
    // compared, as the loop moves on before that check.
    for (const Case &c : {Case{"COSTS", true, 122, 52}, Case{"NOCOSTS", true, 110, 40}, Case{"COSTS", false, 122, 0}}) {
        SCOPED_TRACE(std::string(c.user) + (c.details ? " with details" : " without"));
        auto form = dialogFor(c.user, start, end);
        form->ckbOptions->CheckBox(0)->setChecked(c.details);
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        EXPECT_TRUE(text.contains(QStringLiteral("Purchase Orders : Back Orders.")));
        const qsizetype stockAt = text.indexOf(QStringLiteral("Stock Orders.")),
                        customerAt = text.indexOf(QStringLiteral("Customer Orders.")),
                        multiAt = text.indexOf(QStringLiteral("Multi Orders."));
        // Asserting the first position is enough for all three: a title not found gives -1, which
        // then fails the comparison with the one before it.
        ASSERT_GE(stockAt, 0);
        EXPECT_LT(stockAt, customerAt);
        EXPECT_LT(customerAt, multiAt);
        // Newest first within its section.
        EXPECT_LT(stockAt, text.indexOf(QStringLiteral("BO00000002")));
        // Order 2 is dated 31 March and order 1 the 1st, so the later number comes first. Among
        // the customer orders, 12 of 7 March likewise precedes 11 of 6 March.
        EXPECT_LT(text.indexOf(QStringLiteral("BO00000002")), text.indexOf(QStringLiteral("BO00000001")));
        EXPECT_LT(text.indexOf(QStringLiteral("BO00000001")), customerAt);
        EXPECT_LT(customerAt, text.indexOf(QStringLiteral("BO00000012")));
        EXPECT_LT(text.indexOf(QStringLiteral("BO00000012")), text.indexOf(QStringLiteral("BO00000011")));
        EXPECT_LT(text.indexOf(QStringLiteral("BO00000011")), multiAt);
        // Nothing listed after the empty multi section's title.
        EXPECT_FALSE(text.mid(multiAt).contains(QStringLiteral("BO000000")));
        // Order 1 has two received lines out of three, so a plain join of orders and lines would
        // print it twice.
        for (const char *n : {"BO00000001", "BO00000002", "BO00000011", "BO00000012"})
            EXPECT_EQ(linesWith(text, QLatin1String(n)).size(), 1) << n << text.toStdString();
        for (const char *n : {"BO00000003", "BO00000004", "BO00000005", "BO00000006", "BO00000007"})
            EXPECT_TRUE(linesWith(text, QLatin1String(n)).isEmpty()) << n;
        EXPECT_TRUE(linesWith(text, QStringLiteral("BO00000011")).value(0).contains(QStringLiteral("Ana Ruru")));
        EXPECT_TRUE(linesWith(text, QStringLiteral("BO00000012")).value(0).contains(QStringLiteral("Tui Interiors")));
        EXPECT_TRUE(linesWith(text, QStringLiteral("BO00000001")).value(0).contains(QStringLiteral("Kiwi Carpets Ltd")));
        // The cost belongs to the order line itself, so COSTS sees it with details switched off
        // too; a width of 122 marks exactly the runs of that user.
        EXPECT_EQ(linesWith(text, QStringLiteral("BO00000001")).value(0).contains(QStringLiteral("123.45")),
                  c.width == 122);
        EXPECT_EQ(!linesWith(text, QStringLiteral("Item #")).isEmpty(), c.details);
        const QStringList part = linesWith(text, QStringLiteral("ITEM-PART"));
        const QStringList full = linesWith(text, QStringLiteral("ITEM-FULL"));
        // ITEM-NONE belongs to a listed order but has nothing received, so it stays out even with
        // details, whereas ITEM-WAIT is absent along with its whole order.
        EXPECT_TRUE(linesWith(text, QStringLiteral("ITEM-NONE")).isEmpty());
        EXPECT_TRUE(linesWith(text, QStringLiteral("ITEM-WAIT")).isEmpty());
        ASSERT_EQ(part.size(), c.details ? 1 : 0);
        ASSERT_EQ(full.size(), c.details ? 1 : 0);
        if (!c.details)
            continue;
        const QString fmt = form->QtyFormat;
        // The line ends with the ordered and the outstanding quantity: 10 ordered less 4 received
        // leaves 6. simplified() reduces the column padding to single blanks, and the form's own
        // format keeps the check independent of the number of decimals.
        EXPECT_TRUE(part[0].simplified().endsWith(MoneyText(db::Money::fromDouble(10), fmt) + QLatin1Char(' ') +
                                                  MoneyText(db::Money::fromDouble(6), fmt)))
            << part[0].toStdString();
        // A fully received line is still printed, with 5 ordered and 0 outstanding.
        EXPECT_TRUE(full[0].simplified().endsWith(MoneyText(db::Money::fromDouble(5), fmt) + QLatin1Char(' ') +
                                                  MoneyText(db::Money::fromDouble(0), fmt)))
            << full[0].toStdString();
        EXPECT_EQ(widthsOf(form->Writer(), QStringLiteral("Item #")).value(0), c.firstDetail);
    }
}

// Index 0 is "All", so 1 to 3 pick a single section. Both orders meet the date and flag conditions
// in each run, and the type alone keeps the other one out. No multi order exists, yet its title
// must appear.
TEST_F(BackOrders, AChosenTypeListsOnlyItsSectionAndAnEmptyOneStillPrintsItsTitle)
{
    const QDate start(2026, 3, 1), end(2026, 3, 31);
    order("BO00000021", QVariant(), "", start);
    order("BO00000022", QStringLiteral("P"), "  B902", start);
    poLine("BO00000021", "ITEM-ONE", 2, 1.0);
    poLine("BO00000022", "ITEM-ONE", 2, 1.0);
    struct Case {
        int index;
        const char *title, *listed;
    };
    for (const Case &c : {Case{1, "Stock Orders.", "BO00000021"}, Case{2, "Customer Orders.", "BO00000022"},
                          Case{3, "Multi Orders.", nullptr}}) {
        SCOPED_TRACE(c.title);
        auto form = dialogFor("COSTS", start, end);
        form->rgType->SetItemIndex(c.index);
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        QStringList titles;
        // The report's own heading, "Purchase Orders : Back Orders.", ends like a section title;
        // its colon is what keeps it out of the list.
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (l.trimmed().endsWith(QStringLiteral(" Orders.")) && !l.contains(QStringLiteral(":")))
                titles << l.trimmed();
        EXPECT_EQ(titles, QStringList{QLatin1String(c.title)}) << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("BO000000")).size(), c.listed ? 1 : 0);
        if (c.listed) {
            EXPECT_EQ(linesWith(text, QLatin1String(c.listed)).size(), 1);
        }
    }
}

// A refused OK returns false and raises exactly one exception, whose number and inserted values
// are compared. An end before the start gives 6007; an empty date gives 6042, with 32 when the
// start is empty and 33 when the end is.
TEST_F(BackOrders, OKRefusesAnEmptyDateOrAnEndBeforeTheStartAndStaysOpen)
{
    const QDate day(2026, 3, 10);
    // The tuples must have one common type to form the list, and a bare brace list cannot be
    // deduced, so QList<int> is written out in each.
    for (const auto &[start, end, message, inserted] :
         {std::tuple{day, day.addDays(-1), 6007, QList<int>{4, 4}}, std::tuple{QDate(), day, 6042, QList<int>{32}},
          std::tuple{day, QDate(), 6042, QList<int>{33}}}) {
        SCOPED_TRACE(message);
        // The handler keeps appending to the same vector, so it is emptied each round for the
        // count of one to hold.
        refusals.clear();
        auto form = dialogFor("COSTS", start, end);
        EXPECT_FALSE(form->PressOK());
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].number(), message);
        EXPECT_EQ(refusals[0].inserted(), inserted);
        EXPECT_FALSE(LoadZarnResString(message, inserted).isEmpty());
    }
}

// ---- the cancelled orders report -----------------------------------------------

TEST_F(BackOrders, CancelledListsCancellationsOfCancelledOrdersWithTheReasonWrappedAt121)
{
    InstallReportUnits();
    const auto entry = FindReportEntry(QStringLiteral("TfrmCancelledRpt"));
    ASSERT_TRUE(entry && entry->DataForm);
    EXPECT_EQ(entry->Name, QStringLiteral("Cancelled PO Report"));
    EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    ClearReportRegistrations();
    con->execute(QStringLiteral("DELETE FROM OEIPCancel"));
    const QDate start(2026, 3, 1), end(2026, 3, 31);
    QString reason;
    // Each word with its blank takes 7 characters, so the loop stops after 29 words at 203, or 202
    // once trimmed. Seventeen words fill 118 characters and an eighteenth would make 125, so
    // wrapping at 121 gives two pieces.
    for (int i = 0; reason.size() < 200; ++i)
        reason += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    reason = reason.trimmed();
    struct Case {
        const char *po;
        bool cancelled;
        QDateTime when;
        QVariant reason;
        bool listed;
    };
    // The range covers whole days: midnight on the first day and 17:30 on the last are inside,
    // midnight of the day after is outside. The fourth order has a cancellation row dated within
    // the range but is not marked cancelled itself, so the row alone does not list it.
    const Case cases[] = {
        {"CX00000001", true, QDateTime(start, QTime(0, 0)), reason, true},
        {"CX00000002", true, QDateTime(end, QTime(17, 30)), QStringLiteral(""), true}, // empty, not null
        {"CX00000003", true, QDateTime(start.addDays(3), QTime(9, 0)), QVariant(), true},
        {"CX00000004", false, QDateTime(start.addDays(4), QTime(9, 0)), QStringLiteral("not marked"), false},
        {"CX00000005", true, QDateTime(end.addDays(1), QTime(0, 0)), QStringLiteral("too late"), false},
    };
    for (const Case &c : cases) {
        order(c.po, QStringLiteral("P"), "  B901", start);
        // The order helper leaves the cancelled flag unset, so it is written separately.
        con->execute(QStringLiteral("UPDATE IP SET CANCELED = :C WHERE NUMBER = :N"),
                     {{QStringLiteral("C"), c.cancelled}, {QStringLiteral("N"), QLatin1String(c.po)}});
        con->execute(QStringLiteral("INSERT INTO OEIPCancel (ID, INV, PO, [DATE], [USER], REASON) "
                                    "VALUES ('  B901', 'IN000077', :P, :D, 'PAT', :R)"),
                     {{QStringLiteral("P"), QLatin1String(c.po)}, {QStringLiteral("D"), c.when}, {QStringLiteral("R"), c.reason}});
    }
    // Fills in the range the same way as dialogFor, which creates just the back orders form.
    auto form = TZarnReportBase::Create<TfrmCancelledRpt>(con, nullptr, QStringLiteral("COSTS"));
    form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
    form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
    form->rptDateRange->edStart->setText(start.toString(form->rptDateRange->EditFormat()));
    form->rptDateRange->edEnd->setText(end.toString(form->rptDateRange->EditFormat()));
    ASSERT_TRUE(form->PressOK());
    const QString text = reportText(*form);
    EXPECT_EQ(form->Writer().ReportWidth, 139);
    for (const Case &c : cases)
        EXPECT_EQ(linesWith(text, QLatin1String(c.po)).size(), c.listed ? 1 : 0) << c.po << text.toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("CX00000001")).value(0).contains(QStringLiteral("Ana Ruru")));
    EXPECT_TRUE(linesWith(text, QStringLiteral("CX00000001")).value(0).contains(QStringLiteral("Kiwi Carpets Ltd")));
    const QStringList all = text.split(QLatin1Char('\n'));
    const auto after = [&](const char *po, int n) {
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].contains(QLatin1String(po)))
                return all.value(i + n).trimmed();
        return QStringLiteral("<none>");
    };
    // The long reason: its first piece after "Reason: ", the rest in pieces of at most 121, then a blank line.
    const QStringList wrapped = WrapWords(reason, 121);
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_EQ(after("CX00000001", 1), QStringLiteral("Reason: ") + wrapped[0]);
    EXPECT_EQ(after("CX00000001", 2), wrapped[1]);
    EXPECT_LE(wrapped[0].size(), 121);
    EXPECT_EQ(after("CX00000001", 3), QString());
    // An empty reason: "Reason:" and a blank line; a null one: the next row at once.
    EXPECT_TRUE(after("CX00000003", 1).contains(QStringLiteral("CX00000002")));
    // Trimming takes off the blank that follows the colon, hence the expected text without it.
    EXPECT_EQ(after("CX00000002", 1), QStringLiteral("Reason:"));
    EXPECT_EQ(after("CX00000002", 2), QString());
    // Oldest first.
    EXPECT_LT(text.indexOf(QStringLiteral("CX00000001")), text.indexOf(QStringLiteral("CX00000003")));
    // The dates run 1, 4 and 31 March, so the third case is printed between the first and the
    // second; the check for the null reason above relies on this too.
    EXPECT_LT(text.indexOf(QStringLiteral("CX00000003")), text.indexOf(QStringLiteral("CX00000002")));
}

// ---- the changed costs report ---------------------------------------------------

TEST_F(BackOrders, ChangedCostsListLinesKeepingAnOldCostByTheChosenDateAndVendorNameRegardlessOfCase)
{
    InstallReportUnits();
    const auto entry = FindReportEntry(QStringLiteral("TfrmCostChangedRpt"));
    ASSERT_TRUE(entry && entry->DataForm);
    EXPECT_EQ(entry->Name, QStringLiteral("Purchase Order Changed Costs Report"));
    EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    ClearReportRegistrations();
    // The small "a" is deliberate data: compared by character code, "apex Rugs" would sort behind
    // both "Kiwi Carpets Ltd" and "Zeta Floors".
    con->execute(QStringLiteral("INSERT INTO Vend (ID, Company) VALUES ('  V902', 'apex Rugs'), ('  V903', 'Zeta Floors')"));
    const QDate start(2026, 3, 1), end(2026, 3, 31);
    struct Case {
        const char *number, *vendor, *item;
        QDate ordered;
        QVariant changed;
        double cost;
        QVariant old;
        bool byOrderDate, byChangeDate;
    };
    // What lists a line is a kept old cost, not a difference: IT-BACK is at 10 again and still
    // counts, while IT-SAME has no old cost and never appears. IT-OLDPO was ordered 40 days before
    // the range but changed within it, and IT-NODATE has no change date, so each shows under one
    // date type.
    const Case cases[] = {
        {"CC00000001", "  V901", "IT-RAISED", start, QDate(2026, 3, 5), 12.5, 10.0, true, true},
        {"CC00000002", "  V902", "IT-BACK", start.addDays(1), QDate(2026, 3, 6), 10, 10.0, true, true},
        {"CC00000003", "  V903", "IT-OLDPO", start.addDays(-40), QDate(2026, 3, 7), 9, 8.0, false, true},
        {"CC00000004", "  V903", "IT-NODATE", start.addDays(2), QVariant(), 9, 8.0, true, false},
        {"CC00000005", "  V901", "IT-SAME", start.addDays(3), QVariant(), 9, QVariant(), false, false},
    };
    for (const Case &c : cases) {
        con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, POTYPE, PONUMBER, [DATE]) VALUES (:N, :V, 'I', 'DOC1', :D)"),
                     {{QStringLiteral("N"), QLatin1String(c.number)}, {QStringLiteral("V"), QLatin1String(c.vendor)},
                      {QStringLiteral("D"), c.ordered}});
        // The extension is stored with the line, so cost * 4 has to stay in step with the quantity
        // of 4 written in the statement.
        con->execute(QStringLiteral("INSERT INTO IPDET (NUMBER, ITEM, [DESC], QTY, COST, EXTEND, OLDCOST, COSTCHANGE) "
                                    "VALUES (:N, :I, 'Loop pile', 4, :C, :E, :O, :W)"),
                     {{QStringLiteral("N"), QLatin1String(c.number)}, {QStringLiteral("I"), QLatin1String(c.item)},
                      {QStringLiteral("C"), money(c.cost)}, {QStringLiteral("E"), money(c.cost * 4)},
                      {QStringLiteral("O"), c.old.isNull() ? QVariant() : money(c.old.toDouble())},
                      {QStringLiteral("W"), c.changed}});
    }
    for (int dateType : {0, 1}) {
        SCOPED_TRACE(dateType == 0 ? "by order date" : "by change date");
        auto form = TZarnReportBase::Create<TfrmCostChangedRpt>(con, nullptr, QStringLiteral("COSTS"));
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        form->rptDateRange->edStart->setText(start.toString(form->rptDateRange->EditFormat()));
        form->rptDateRange->edEnd->setText(end.toString(form->rptDateRange->EditFormat()));
        form->rptrgDateType->SetItemIndex(dateType);
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        EXPECT_EQ(form->Writer().ReportWidth, 200);
        for (const Case &c : cases)
            EXPECT_EQ(linesWith(text, QLatin1String(c.item)).size(), (dateType == 0 ? c.byOrderDate : c.byChangeDate) ? 1 : 0)
                << c.item << text.toStdString();
        const QString fmt = form->PriceFormat;
        const QString raised = linesWith(text, QStringLiteral("IT-RAISED")).value(0).simplified();
        // The last six columns are cost and extension now, then old, then the variance. Four at
        // 12.50 make 50, four at the old 10 make 40, which leaves 2.50 per unit and 10 for the
        // line.
        EXPECT_TRUE(raised.endsWith(QStringList{MoneyText(db::Money::fromDouble(12.5), fmt), MoneyText(db::Money(50), fmt),
                                                MoneyText(db::Money(10), fmt), MoneyText(db::Money(40), fmt),
                                                MoneyText(db::Money::fromDouble(2.5), fmt), MoneyText(db::Money(10), fmt)}
                                        .join(QLatin1Char(' '))))
            << raised.toStdString();
        const QString back = linesWith(text, QStringLiteral("IT-BACK")).value(0).simplified();
        // With the cost back at its old value, both variance columns hold a formatted zero.
        EXPECT_TRUE(back.endsWith(MoneyText(db::Money(), fmt) + QLatin1Char(' ') + MoneyText(db::Money(), fmt)))
            << back.toStdString();
        // "apex Rugs" before "Kiwi Carpets Ltd": the name without regard to case.
        EXPECT_LT(text.indexOf(QStringLiteral("IT-BACK")), text.indexOf(QStringLiteral("IT-RAISED")));
        EXPECT_EQ(linesWith(text, QStringLiteral("Variance")).size(), 1);
    }
}

} // namespace
