// The confirmed-work and document-detail reports on the demonstration
// shop, read back from the PDF they make, under each set of cost rights.
#include "ReportUnitTest.h"
#include "SmtpSink.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/MarginReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Fixture shared by the report tests. A test writes documents through doc() and detail(), opens a
// dialog as a named user, and compares the text read back from the PDF. The exception handler and
// the MultiAcct flag live outside the fixture, so TearDown has to put both back.
class MarginReports : public ReportUnitTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, before the steps below make use of con.
        ReportUnitTest::SetUp();
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // test; the handler it replaces is kept for TearDown to restore. Refusals land in a list
        // that a test can count.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        // The tests compare exact counts such as "Grand Total (5)", so a document left by another
        // test would break them.
        clearDocuments();
        // COSTS holds rights 3 and 4, BUFFER right 3 only, PLAIN neither.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 971), ('BUFFER', 972)"));
        // What the rights change, on a total of 200 with COST 120 and SALESCOST 150: COSTS sees
        // cost 120.00 and margin 80.00, BUFFER sees 150.00 and 50.00, and PLAIN sees no cost
        // column but still the margin of 50.00. PLAIN has no row in LEVELS at all.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (971, 'QX', 3), (971, 'QX', 4), "
                                    "(972, 'QX', 3)"));
        // The two leading blanks are part of the key; doc() writes the same padded string, and the
        // two have to match for the customer's name to be printed.
        customer(QStringLiteral("  W901"), QStringLiteral("Kauri Flooring"));
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, because the installed lambda writes to its
        // refusals.
        SetShowZarnExceptionHandler(kept);
        // Undoes twoEntities(). With the flag left on, a later test that expects no entity heading
        // or a hidden entity choice would fail.
        con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
    }

    // Opens a report dialog as the given user, with no parent, so the returned pointer is its one
    // owner. The user is fixed at creation, which is why the tests that compare rights build a new
    // dialog for each case.
    template <typename Form>
    std::unique_ptr<Form> dialog(const char *user = "COSTS")
    {
        return TZarnReportBase::Create<Form>(con, nullptr, QLatin1String(user));
    }

    // A document of today for the one customer.
    void doc(const QString &type, const QString &number, double subTotal, double cost, double buffered,
             const QVariantMap &more = {})
    {
        // Defaults for a document. COST and SALESCOST are totals for the whole document, unlike
        // the costs in detail(), which are per unit.
        QVariantMap m{{QStringLiteral("COST"), money(cost)},
                      {QStringLiteral("SALESCOST"), money(buffered)},
                      {QStringLiteral("SALESMAN"), QStringLiteral("Ana Rewi")}};
        // Inserting under an existing key replaces its value, so the extra fields win over the
        // defaults: a SALESMAN given here takes the place of Ana Rewi, while POSTED or JOBNO is
        // simply added.
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        document(type, number, QStringLiteral("  W901"), subTotal, m);
    }

    // Adds one line to a document. The extend is the price of the whole line, but cost and
    // buffered are per unit: a line of 2 shipped at cost 60 and extend 200 is reported with cost
    // 120.00 and profit 80.00.
    void detail(const QString &type, const QString &number, int record, const QString &item, double ship, double order,
                double extend, double cost, double buffered)
    {
        // The description is built from the item code, so a search for the code alone finds the
        // line whether the report prints the code, the description or both.
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyShip, QtyOrder, Extend, "
                                    "Cost, SalesCost) VALUES (:T, :N, :R, :I, :D, :S, :O, :E, :C, :B)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("R"), record},
                      {QStringLiteral("I"), item},
                      {QStringLiteral("D"), QStringLiteral("Line of ") + item},
                      {QStringLiteral("S"), ship},
                      {QStringLiteral("O"), order},
                      {QStringLiteral("E"), money(extend)},
                      {QStringLiteral("C"), money(cost)},
                      {QStringLiteral("B"), money(buffered)}});
    }

    // Makes North Shop and South Shop the only entities and switches the reports to several
    // entities. Documents that should fall under one of them must carry its key in ENTITY.
    void twoEntities()
    {
        con->execute(QStringLiteral("DELETE FROM Entity"));
        con->execute(QStringLiteral("INSERT INTO Entity (Entity, [Desc]) VALUES ('NTH', 'North Shop'), "
                                    "('STH', 'South Shop')"));
        con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = TRUE"));
    }

    // Position of a text in the report, used to compare the order in which two headings or totals
    // are printed; -1 when it is absent.
    static int indexOf(const QString &text, const QString &needle) { return int(text.indexOf(needle)); }

    // Filled by the handler installed in SetUp, in the order the exceptions arrive. A test that
    // provokes several must clear it between them.
    std::vector<EZarnException> refusals;
    // The handler that was active before the test, held from SetUp to TearDown.
    ZarnExceptionHandler kept;
};

// Seven documents are written and five may be listed: three invoices, one credit and one order.
// Their totals give 200 + 100 + 0 - 50 + 300 = 550.00, so a quote or an old invoice slipping in
// would also show in the grand total.
TEST_F(MarginReports, ConfirmedWorkListsEachDocumentUnderItsTypeWithCostsByTheUsersRights)
{
    // subtotal, cost, buffered cost
    doc(QStringLiteral("I"), QStringLiteral("W0000001"), 200, 120, 150, {{QStringLiteral("FEDTAX"), money(30)}});
    // The one posted document here; its line must carry the star mark. Its zero cost also puts it
    // among the lines without a percent.
    doc(QStringLiteral("I"), QStringLiteral("W0000002"), 100, 0, 0, {{QStringLiteral("POSTED"), true}});
    // A total of zero with a cost: a percent would need a division by zero, so stars are expected
    // instead.
    doc(QStringLiteral("I"), QStringLiteral("W0000003"), 0, 40, 40);
    doc(QStringLiteral("C"), QStringLiteral("W0000004"), -50, 0, 0);
    doc(QStringLiteral("O"), QStringLiteral("W0000005"), 300, 100, 200);
    doc(QStringLiteral("Q"), QStringLiteral("W0000006"), 999, 1, 1);
    doc(QStringLiteral("I"), QStringLiteral("W0000007"), 500, 1, 1);
    // doc() dates everything today, so this invoice is moved two months back afterwards, out of
    // the range that starts today.
    con->execute(QStringLiteral("UPDATE OE SET [DATE] = :D WHERE NUMBER = 'W0000007'"),
                 {{QStringLiteral("D"), QDate::currentDate().addMonths(-2)}});
    // One user and what the report should show that user. A null firstCost means that no cost is
    // printed, so that check is skipped.
    struct Case {
        const char *user;
        int width;
        bool costColumn;
        int costsText;
        const char *firstCost, *firstMargin, *firstPercent, *invoiceTotal;
    };
    // Figures for W0000001: 200 - 120 = 80.00, and 80 / 200 = 40.00 percent; with the buffered
    // cost, 200 - 150 = 50.00 and 25.00 percent. Dropping the cost column narrows the report from
    // 140 to 127. BUFFER and PLAIN share text 5073, since both get margins from the buffered cost.
    const Case cases[] = {
        {"COSTS", 140, true, 5072, "120.00", "80.00", "40.00", "300.00"},
        {"BUFFER", 140, true, 5073, "150.00", "50.00", "25.00", "300.00"},
        {"PLAIN", 127, false, 5073, nullptr, "50.00", "25.00", "300.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        auto form = dialog<TfrmConfirmedWork>(c.user);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Confirmed Work"));
        // An end equal to the start is accepted.
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(QDate::currentDate());
        // The test sets START alone; END keeps the value the dialog opened with. PressOK answers
        // false when the dates are refused, so nothing after this line makes sense if it fails.
        ASSERT_TRUE(form->PressOK());
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("Confirmed Work."))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Cost (Ex)")), c.costColumn);
        EXPECT_TRUE(text.contains(QStringLiteral("Costs : ") + LoadZarnResString(c.costsText))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("W0000006"))) << "quotes are not confirmed work";
        EXPECT_FALSE(text.contains(QStringLiteral("W0000007"))) << "outside the dates";
        // value(0) gives an empty string when no line matches, so a missing document fails the
        // checks below instead of reading past the end of the list.
        const QString first = linesWith(text, QStringLiteral("W0000001")).value(0);
        for (const char *s : {"Kauri Flooring", "200.00", "30.00", c.firstMargin, c.firstPercent})
            EXPECT_TRUE(first.contains(QLatin1String(s))) << s << " in " << first.toStdString();
        // For PLAIN there is no figure to look for, and a null pointer must not reach the search.
        if (c.firstCost) {
            EXPECT_TRUE(first.contains(QLatin1String(c.firstCost))) << first.toStdString();
        }
        EXPECT_TRUE(linesWith(text, QStringLiteral("W0000002")).value(0).contains(QStringLiteral(" * ")));
        // A zero cost or a zero total has no margin percent.
        for (const char *number : {"W0000002", "W0000003", "W0000004"})
            EXPECT_TRUE(linesWith(text, QLatin1String(number)).value(0).contains(QStringLiteral("*****"))) << number;
        // The number in brackets counts the documents of the type, and the zero invoice counts
        // too: 200 + 100 + 0 = 300.00 over three.
        const QStringList invoices = linesWith(text, QStringLiteral("Total for : Invoice (3)"));
        ASSERT_EQ(invoices.size(), 1) << text.toStdString();
        EXPECT_TRUE(invoices[0].contains(QLatin1String(c.invoiceTotal))) << invoices[0].toStdString();
        // The credit's total has no cost: no percent either.
        EXPECT_TRUE(linesWith(text, QStringLiteral("Total for : Credit (1)")).value(0).contains(QStringLiteral("*****")));
        // Credits, then invoices, then orders; the last type's total before
        // the grand total.
        EXPECT_LT(indexOf(text, QStringLiteral("Document Type : Credit")), indexOf(text, QStringLiteral("Document Type : Invoice")));
        EXPECT_LT(indexOf(text, QStringLiteral("Document Type : Invoice")), indexOf(text, QStringLiteral("Document Type : Order")));
        // The order's total is still pending when the data runs out, so it has to be written
        // before the grand total line.
        EXPECT_LT(indexOf(text, QStringLiteral("Total for : Order (1)")), indexOf(text, QStringLiteral("Grand Total (5)")));
        EXPECT_TRUE(linesWith(text, QStringLiteral("Grand Total (5)")).value(0).contains(QStringLiteral("550.00")));
        // Six amount columns with costs, five without: count the amounts.
        const QStringList amounts = linesWith(text, QStringLiteral("Grand Total (5)")).value(0).split(QLatin1Char(' '),
                                                                                                     Qt::SkipEmptyParts);
        // The 3 stands for the words "Grand", "Total" and "(5)". Splitting at blanks gives 9 parts
        // with the cost column and 8 without.
        EXPECT_EQ(amounts.size(), c.costColumn ? 3 + 6 : 3 + 5) << amounts.join(QLatin1Char('|')).toStdString();
        // With MultiAcct off the report prints no entity heading.
        EXPECT_FALSE(text.contains(QStringLiteral("Entity : ")));
    }
}

// A single dialog goes through all the refusals and is then used for a real report, which also
// shows that a refusal leaves it usable.
TEST_F(MarginReports, ConfirmedWorkRefusesMissingOrReversedDatesAndBindsItsPicks)
{
    auto form = dialog<TfrmConfirmedWork>();
    struct Case {
        QDate start, end;
        int message;
    };
    const QDate today = QDate::currentDate();
    // A null QDate stands for an empty field. Either date missing gives message 6042; an end one
    // day before the start gives 6007.
    const Case cases[] = {{QDate(), today, 6042}, {today, QDate(), 6042}, {today, today.addDays(-1), 6007}};
    for (const Case &c : cases) {
        // Cleared for each case, so that the count of one below belongs to this case alone.
        refusals.clear();
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(c.start);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(c.end);
        // A refusal has two signs: PressOK answers false, and the handler receives exactly one
        // exception with the message number.
        EXPECT_FALSE(form->PressOK());
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].number(), c.message);
    }
    // A salesperson whose name holds a quote reaches the statement bound.
    doc(QStringLiteral("I"), QStringLiteral("W0000011"), 10, 5, 5, {{QStringLiteral("SALESMAN"), QStringLiteral("Pat O'Neil")}});
    // The counterpart: the same type, date and amounts under Ana Rewi, so that its absence from
    // the report can be put down to the salesperson pick.
    doc(QStringLiteral("I"), QStringLiteral("W0000012"), 10, 5, 5);
    // The last case left the end before the start; both dates must be put right or the report
    // would have no valid range.
    form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(today.addDays(-1));
    form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(today);
    // Everything is unticked before the name is added, which leaves Pat O'Neil as the one pick in
    // force.
    form->rptSalesPerson->SetAllChecked(false);
    form->rptSalesPerson->AddItem(QStringLiteral("Pat O'Neil"), QStringLiteral("Pat O'Neil"));
    // The name must not appear in the statement's text. Finding W0000011 below then shows that the
    // bound value arrived whole, quote included.
    EXPECT_FALSE(form->Statement().Text().contains(QStringLiteral("O'Neil")));
    const QString text = reportText(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("W0000011"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("W0000012")));
}

// North has one document of 100, South has two of 40 and 60. Both entities total 100.00, so it is
// the name and the count in brackets that tell the two lines apart. The grand total is 200.00 over
// three.
TEST_F(MarginReports, ConfirmedWorkWithTwoEntitiesTotalsEachOnItsOwnPage)
{
    twoEntities();
    doc(QStringLiteral("I"), QStringLiteral("W0000021"), 100, 50, 50, {{QStringLiteral("ENTITY"), QStringLiteral("NTH")}});
    doc(QStringLiteral("I"), QStringLiteral("W0000022"), 40, 10, 10, {{QStringLiteral("ENTITY"), QStringLiteral("STH")}});
    doc(QStringLiteral("O"), QStringLiteral("W0000023"), 60, 30, 30, {{QStringLiteral("ENTITY"), QStringLiteral("STH")}});
    // No dates are set: today's documents fall within the range the dialog opens with.
    auto form = dialog<TfrmConfirmedWork>();
    const QString text = reportText(*form);
    EXPECT_TRUE(linesWith(text, QStringLiteral("Total for : North Shop (1)")).value(0).contains(QStringLiteral("100.00")))
        << text.toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("Total for : South Shop (2)")).value(0).contains(QStringLiteral("100.00")));
    EXPECT_TRUE(linesWith(text, QStringLiteral("Grand Total (3)")).value(0).contains(QStringLiteral("200.00")));
    // The second entity starts a new page.
    const QStringList pages = text.split(QLatin1Char('\f'));
    // The text has a form feed between pages. The page count is asserted before the first page is
    // taken by index.
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Entity : North Shop")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Entity : South Shop")));
    // Only the chosen entity, its key bound.
    form->rptEntity->SetAllChecked(false);
    // Index 1 is South Shop, the second of the two rows written by twoEntities(). The same dialog
    // then makes its second report, so the new choice has to replace the earlier one.
    form->rptEntity->SetItemIndex(1);
    const QString south = reportText(*form);
    EXPECT_FALSE(south.contains(QStringLiteral("W0000021"))) << south.toStdString();
    EXPECT_TRUE(south.contains(QStringLiteral("W0000022")));
}

TEST_F(MarginReports, DocumentDetailListsLinesWithoutKitsAPagePerSalespersonAndTheMarginsByRights)
{
    // Type 6 marks a kit. DD-GONE, used below, gets no ITEM row on purpose: a line whose item is
    // not on file must still be listed.
    con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('DD-KIT', 6, 'Kit'), ('DD-ROLL', 1, 'Roll')"));
    // An invoice with a kit header and two lines; one with a zero cost line
    // and a line whose price rounds to nothing; one with only a kit line.
    doc(QStringLiteral("I"), QStringLiteral("D0000001"), 300, 180, 200, {{QStringLiteral("JOBNO"), QStringLiteral("DJ01")}});
    // The kit header's 999 must stay out of the lines and the totals alike.
    detail(QStringLiteral("I"), QStringLiteral("D0000001"), 1, QStringLiteral("DD-KIT"), 1, 1, 999, 1, 1);
    // Two shipped of five ordered. An invoice prints the shipped quantity, 2.00, and multiplies
    // the unit cost by it: 2 x 60 = 120.00, or 2 x 70 = 140.00 buffered.
    detail(QStringLiteral("I"), QStringLiteral("D0000001"), 2, QStringLiteral("DD-ROLL"), 2, 5, 200, 60, 70);
    // Brings the lines up to the document's own figures: 200 + 100 = 300, cost 120 + 60 = 180,
    // buffered 140 + 60 = 200. The salesperson's profit is therefore 120.00 or 100.00.
    detail(QStringLiteral("I"), QStringLiteral("D0000001"), 3, QStringLiteral("DD-GONE"), 1, 1, 100, 60, 60);
    doc(QStringLiteral("C"), QStringLiteral("D0000002"), -40, 0, 0, {{QStringLiteral("SALESMAN"), QStringLiteral("Bo Tane")}});
    detail(QStringLiteral("C"), QStringLiteral("D0000002"), 1, QStringLiteral("DD-ROLL"), -1, -1, -40, 0, 0);
    // Not zero as stored, but 0.00 once rounded to cents. The margin has to be judged on the
    // rounded price, or this line would print a huge negative percent.
    detail(QStringLiteral("C"), QStringLiteral("D0000002"), 2, QStringLiteral("DD-ROLL"), 1, 1, 0.004, 5, 5);
    doc(QStringLiteral("I"), QStringLiteral("D0000003"), 50, 20, 20);
    // With its one line a kit line, this invoice drops out together with its 50: the grand total
    // is 300 - 40 = 260.00 over two documents.
    detail(QStringLiteral("I"), QStringLiteral("D0000003"), 1, QStringLiteral("DD-KIT"), 1, 1, 50, 20, 20);
    struct Case {
        const char *user;
        int width;
        const char *rollCost, *rollProfit, *rollMargin, *docProfit;
    };
    // The roll line as each user sees it: 200 - 120 = 80.00, which is 40.00 percent, against 200 -
    // 140 = 60.00, which is 30.00 percent with the buffered cost.
    const Case cases[] = {
        {"COSTS", 146, "120.00", "80.00", "40.00", "120.00"},
        {"BUFFER", 146, "140.00", "60.00", "30.00", "100.00"},
        {"PLAIN", 133, nullptr, "60.00", "30.00", "100.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        auto form = dialog<TfrmDocDetail>(c.user);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Document Detail Report"));
        ASSERT_TRUE(form->PressOK());
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        // A null rollCost doubles as the sign that this user gets no cost column.
        EXPECT_EQ(text.contains(QStringLiteral("Cost (Ex)")), c.rollCost != nullptr) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("DD-KIT"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("D0000003"))) << "a document of kit lines only is left out";
        // The first line carries the document, the further lines do not.
        const QString roll = linesWith(text, QStringLiteral("DD-ROLL")).value(0);
        for (const char *s : {"D0000001", "DJ01", "Line of DD-ROLL", "2.00", "200.00", c.rollProfit, c.rollMargin})
            EXPECT_TRUE(roll.contains(QLatin1String(s))) << s << " in " << roll.toStdString();
        if (c.rollCost) {
            EXPECT_TRUE(roll.contains(QLatin1String(c.rollCost))) << roll.toStdString();
        }
        // DD-GONE is the second listed line of D0000001, so the number must not be repeated on it.
        EXPECT_FALSE(linesWith(text, QStringLiteral("DD-GONE")).value(0).contains(QStringLiteral("D0000001")));
        // A zero cost, and a price that rounds to nothing, have no margin.
        const QStringList credit = linesWith(text, QStringLiteral("Line of DD-ROLL"));
        // Three lines share this description. Ana Rewi's page comes first, so index 0 is the
        // invoice's roll, index 1 the credit's line with zero cost and index 2 the line of 0.004.
        ASSERT_EQ(credit.size(), 3);
        EXPECT_TRUE(credit[1].contains(QStringLiteral("*****"))) << credit[1].toStdString();
        EXPECT_TRUE(credit[2].contains(QStringLiteral("*****"))) << credit[2].toStdString();
        // Profit of the salesperson's one listed document, the sum of its two lines; for COSTS
        // that is 80 + 40 = 120.00.
        EXPECT_TRUE(linesWith(text, QStringLiteral("Total for : Ana Rewi (1)")).value(0).contains(QLatin1String(c.docProfit)))
            << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("Total for : Bo Tane (1)")).size(), 1);
        EXPECT_TRUE(linesWith(text, QStringLiteral("Grand Total : (2)")).value(0).contains(QStringLiteral("260.00")));
        // A page per salesperson.
        const QStringList pages = text.split(QLatin1Char('\f'));
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Sales Person : Ana Rewi")));
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Sales Person : Bo Tane")));
    }
}

// Three quote types are written, Q, M and G, with nothing shipped. The detail report lists Q and M
// but not G, whereas the document summary further down lists Q and G but not M.
TEST_F(MarginReports, DocumentDetailShowsAQuotesOrderedQuantityAndTurnsOffPostedStatusForQuotes)
{
    doc(QStringLiteral("Q"), QStringLiteral("D0000011"), 90, 45, 45);
    // Shipped 0, ordered 7: if the report used the shipped quantity, both quantity and cost would
    // come out as zero.
    detail(QStringLiteral("Q"), QStringLiteral("D0000011"), 1, QStringLiteral("DD-Q"), 0, 7, 90, 5, 5);
    doc(QStringLiteral("M"), QStringLiteral("D0000012"), 30, 15, 15);
    detail(QStringLiteral("M"), QStringLiteral("D0000012"), 1, QStringLiteral("DD-M"), 0, 3, 30, 5, 5);
    doc(QStringLiteral("G"), QStringLiteral("D0000013"), 30, 15, 15);
    detail(QStringLiteral("G"), QStringLiteral("D0000013"), 1, QStringLiteral("DD-G"), 0, 3, 30, 5, 5);
    auto form = dialog<TfrmDocDetail>();
    // A click, not a set value, so that the dialog reacts as it does for a user.
    form->rptDocType->Button(1)->click();
    EXPECT_FALSE(form->rptPostedStatus->isEnabled());
    // Besides being disabled, the posted status falls back to its first choice, so an earlier pick
    // cannot go on filtering the quotes.
    EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 0);
    EXPECT_TRUE(form->rptDateType->Button(2)->isHidden());
    const QString text = reportText(*form);
    const QString quote = linesWith(text, QStringLiteral("DD-Q")).value(0);
    EXPECT_TRUE(quote.contains(QStringLiteral("7.00"))) << text.toStdString();
    // The cost follows the ordered quantity as well: 7 x 5 = 35.00.
    EXPECT_TRUE(quote.contains(QStringLiteral("35.00"))) << quote.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("D0000012")));
    EXPECT_FALSE(text.contains(QStringLiteral("D0000013"))) << "group quotes are not listed here";
}

TEST_F(MarginReports, DocumentDetailWithTwoEntitiesCountsEachEntitysOwnDocuments)
{
    twoEntities();
    int n = 20;
    // The entities alternate in number order, so the report has to group them before it totals:
    // two documents of 10 for North, three for South.
    for (const char *entity : {"NTH", "STH", "NTH", "STH", "STH"}) {
        // The counter is raised before use, so the numbers run from D0000021 to D0000025, keeping
        // the length of eight.
        const QString number = QStringLiteral("D00000%1").arg(++n);
        doc(QStringLiteral("I"), number, 10, 4, 4, {{QStringLiteral("ENTITY"), QLatin1String(entity)}});
        detail(QStringLiteral("I"), number, 1, QStringLiteral("DD-E"), 1, 1, 10, 4, 4);
    }
    auto form = dialog<TfrmDocDetail>();
    const QString text = reportText(*form);
    EXPECT_TRUE(linesWith(text, QStringLiteral("Total for : North Shop (2)")).value(0).contains(QStringLiteral("20.00")))
        << text.toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("Total for : South Shop (3)")).value(0).contains(QStringLiteral("30.00")));
    // One total line for North even though its documents are not next to each other in number
    // order.
    EXPECT_EQ(linesWith(text, QStringLiteral("Total for : North Shop")).size(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Document Details for : South Shop")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total : (5)")));
}

} // namespace

namespace {

// The registrations are shared state outside the fixture. They are cleared first, so that what is
// found comes from InstallReportUnits, and again at the end, so that later tests start without
// them.
TEST_F(MarginReports, InstallingTheUnitsRegistersConfirmedWorkAndDocumentDetailUnderTheirEntries)
{
    ClearReportRegistrations();
    InstallReportUnits();
    for (const auto &[name, dialog] : {std::pair{"Confirmed Work", "TfrmConfirmedWork"},
                                       std::pair{"Document Detail Report", "TfrmDocDetail"}}) {
        SCOPED_TRACE(name);
        // The entry is found by its dialog's class name here and by its report name further down;
        // both lookups have to work.
        const auto entry = FindReportEntry(QLatin1String(dialog));
        // Asserted, because the checks that follow read through the entry.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->Name, QLatin1String(name));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcOE);
        EXPECT_TRUE(ReportAvailable(QLatin1String(name)));
    }
    TDefaultList defaults;
    // The dialog's defaults are collected from the entry's data form, without the test opening a
    // dialog itself.
    FindReportEntry(QStringLiteral("Document Detail Report"))->DataForm->GetReportDefaults(defaults);
    QStringList names;
    for (int i = 0; i < defaults.Count(); ++i)
        names << defaults.List(i).Name;
    // Names of the dialog's controls that must be among the defaults. Others may be present too,
    // since only these are looked for.
    for (const char *n : {"rptDateRange", "rptDocType", "rptSalesPerson", "rptOrder", "rptEntity"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n << " in " << names.join(QLatin1Char(',')).toStdString();
    ClearReportRegistrations();
}

} // namespace

namespace {

// One dialog class gives two reports, summary and detail, told apart by a flag at creation. Both
// must total 170.00: the invoice of 200 less the credit of 30. The kit line's 999 and the order's
// 80 would show at once if they were counted.
TEST_F(MarginReports, InvoiceCreationSummaryAndDetailShowEachDocumentsMarginAndTheCostsByRights)
{
    con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('IC-KIT', 6, 'Kit'), ('IC-ROLL', 1, 'Roll')"));
    // The document's cost of 150 differs from its listed line's 4 x 25 = 100, so the test can tell
    // which one a margin uses: 25.00 percent from the document, 50.00 from the line. Buffered, it
    // is 160 against 4 x 30 = 120, giving 20.00 and 40.00.
    doc(QStringLiteral("I"), QStringLiteral("V0000001"), 200, 150, 160);
    detail(QStringLiteral("I"), QStringLiteral("V0000001"), 1, QStringLiteral("IC-KIT"), 1, 1, 999, 1, 1);
    detail(QStringLiteral("I"), QStringLiteral("V0000001"), 2, QStringLiteral("IC-ROLL"), 4, 4, 200, 25, 30);
    doc(QStringLiteral("C"), QStringLiteral("V0000002"), -30, 0, 0);
    detail(QStringLiteral("C"), QStringLiteral("V0000002"), 1, QStringLiteral("IC-ROLL"), -1, -1, -30, 0, 0);
    // This invoice has no lines, so it appears in the summary but gets no margin line in the
    // detail.
    doc(QStringLiteral("I"), QStringLiteral("V0000003"), 0, 25, 25);
    doc(QStringLiteral("O"), QStringLiteral("V0000004"), 80, 10, 10);
    struct Case {
        const char *user;
        bool detail;
        int width, captions;
        const char *firstMargin;
    };
    // Without the right to costs the report loses one caption and 16 characters of width in either
    // mode.
    const Case cases[] = {
        {"COSTS", false, 113, 8, "25.00"}, {"PLAIN", false, 97, 7, "20.00"},
        {"COSTS", true, 128, 9, "50.00"},  {"PLAIN", true, 112, 8, "40.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.detail ? " detail" : " summary"));
        // Created directly, as dialog() has no way to pass the detail flag.
        auto form = TZarnReportBase::Create<TfrmInvDtlSum>(con, nullptr, QLatin1String(c.user), c.detail);
        EXPECT_EQ(form->windowTitle(), c.detail ? QStringLiteral("Invoice Creation Details")
                                                : QStringLiteral("Invoice Creation Summary"));
        ASSERT_TRUE(form->PressOK());
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(c.detail ? QStringLiteral("Invoice Detail Report.") : QStringLiteral("Invoice Summary Report.")))
            << text.toStdString();
        // The heading line is found by this caption, which has to match the printed text letter
        // for letter.
        const QString header = linesWith(text, QStringLiteral("Sales Perosn")).value(0);
        // The split counts words, not captions; captions of more than one word add the extra 2.
        EXPECT_EQ(header.split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), c.captions + 2) << header.toStdString();
        // Widths 113 and 128 are those of the COSTS cases, the ones with a cost column.
        EXPECT_EQ(header.contains(QStringLiteral("Cost")), c.width == 113 || c.width == 128);
        EXPECT_FALSE(text.contains(QStringLiteral("V0000004"))) << "orders are not invoices";
        // A zero cost, and zero sales with a cost, have no margin.
        const QString credit = linesWith(text, QStringLiteral("V0000002")).value(0);
        EXPECT_TRUE(credit.contains(QStringLiteral("*****"))) << credit.toStdString();
        if (c.detail) {
            EXPECT_FALSE(text.contains(QStringLiteral("Line of IC-KIT")));
            const QString roll = linesWith(text, QStringLiteral("V0000001")).value(0);
            for (const char *s : {"Line of IC-ROLL", "4.00", "200.00", c.firstMargin})
                EXPECT_TRUE(roll.contains(QLatin1String(s))) << s << " in " << roll.toStdString();
            const QStringList margins = linesWith(text, QStringLiteral("Invoice Margin"));
            // Two margin lines, for V0000001 and V0000002, in that order. The credit has no cost,
            // hence the stars in the second.
            ASSERT_EQ(margins.size(), 2) << text.toStdString();
            // The margin of the whole invoice, from the document's own cost: (200 - 150) / 200 is
            // 25.00 percent, (200 - 160) / 200 is 20.00.
            EXPECT_TRUE(margins[0].contains(QLatin1String(c.width == 128 ? "25.00" : "20.00"))) << margins[0].toStdString();
            EXPECT_TRUE(margins[1].contains(QStringLiteral("*****")));
            // The margin closes an invoice, so it has to follow that invoice's lines.
            EXPECT_LT(text.indexOf(QStringLiteral("Line of IC-ROLL")), text.indexOf(QStringLiteral("Invoice Margin")));
        } else {
            const QString first = linesWith(text, QStringLiteral("V0000001")).value(0);
            for (const char *s : {"Ana Rewi", "Kauri Flooring", "200.00", c.firstMargin})
                EXPECT_TRUE(first.contains(QLatin1String(s))) << s << " in " << first.toStdString();
            EXPECT_TRUE(linesWith(text, QStringLiteral("V0000003")).value(0).contains(QStringLiteral("*****")));
        }
        // The one total: the sales of all three documents.
        EXPECT_TRUE(text.contains(QStringLiteral("170.00"))) << text.toStdString();
    }
}

TEST_F(MarginReports, TheUnattendedInvoiceDetailAnswersOneWithLinesMailedAndTwoWithoutAndNothingSent)
{
    // Receives the mail within the test. It must be running before mailTo() asks for its host and
    // stay alive until the attachment has been read.
    SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty());
    const TDirectEmailInfo mail = mailTo(sink.host());
    con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('TW-ROLL', 1, 'Roll')"));
    // The result is checked both as an enumerator and as a number, so that reordering the
    // enumeration would be noticed.
    struct Case {
        const char *name;
        bool document;
        TReportResults result;
        int answer;
        int messages;
    };
    // The order matters: the case without data must run first, because the invoice written by the
    // second stays in the shop.
    const Case cases[] = {
        {"no invoice this month", false, TReportResults::rrNoData, 2, 0},
        {"an invoice of today", true, TReportResults::rrOK, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.document) {
            doc(QStringLiteral("I"), QStringLiteral("T0000001"), 200, 120, 120);
            detail(QStringLiteral("I"), QStringLiteral("T0000001"), 1, QStringLiteral("TW-ROLL"), 4, 4, 200, 30, 30);
        }
        QString error;
        TReportResults result = TReportResults::rrNone;
        {
            // Catches any prompt for the length of this block. An unattended run has nobody to
            // answer, so its record must be empty; error and result are declared outside to
            // outlive the block.
            ui::ScopedScriptedPrompter script; // nothing may be shown
            result = TfrmInvDtlSum::RunReport(con, nullptr, QStringLiteral("COSTS"), {}, mail, error);
            EXPECT_TRUE(script->records().isEmpty());
        }
        EXPECT_EQ(result, c.result) << error.toStdString();
        EXPECT_EQ(int(result), c.answer);
        // An empty object for message 1 means that nothing arrived, which is what the run without
        // data must give.
        EXPECT_EQ(sink.message(1).isEmpty(), c.messages == 0);
    }
    // The mail from the second case, still held by the sink after the loop.
    const QJsonObject m = sink.message(1);
    ASSERT_FALSE(m.isEmpty());
    const QString text = pdfText(m[QStringLiteral("attachments")].toArray().at(0)[QStringLiteral("path")].toString());
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice Detail Report."))) << text.toStdString();
    // RunReport is given no detail flag, so the printed line shows which mode it picks by itself.
    EXPECT_EQ(linesWith(text, QStringLiteral("Line of TW-ROLL")).size(), 1) << "the detail mode: the document's lines";
    EXPECT_EQ(linesWith(text, QStringLiteral("Invoice Margin")).size(), 1) << text.toStdString();
}

// Summary and detail are two entries with the same dialog class, so they are looked up by report
// name; the class name could not tell them apart.
TEST_F(MarginReports, InvoiceCreationsSummaryEntryPrintsTheSummaryAndTheDetailEntryTheDetail)
{
    ClearReportRegistrations();
    InstallReportUnits();
    const auto summary = FindReportEntry(QStringLiteral("Invoice Summary Report"));
    const auto detailEntry = FindReportEntry(QStringLiteral("Invoice Detail Report"));
    ASSERT_TRUE(summary && summary->DataForm && detailEntry && detailEntry->DataForm);
    EXPECT_EQ(summary->DataForm->ClassName, QStringLiteral("TfrmInvDtlSum"));
    EXPECT_EQ(detailEntry->DataForm->ClassName, QStringLiteral("TfrmInvDtlSum"));
    EXPECT_TRUE(detailEntry->Report && detailEntry->EmailReport);
    // The summary entry has no Report function, unlike the detail entry, which has one for
    // printing and one for mail.
    EXPECT_FALSE(summary->Report);
    EXPECT_EQ(detailEntry->ReportNumber, 2);
    EXPECT_EQ(detailEntry->ReportCat, TZarnReportCat::rcOE);
    ClearReportRegistrations();
}

} // namespace

namespace {

// Four of six documents qualify: the posted invoice and the quote are left out. Ana Rewi has
// three, Bo Tane one.
TEST_F(MarginReports, WorkInProgressListsUnpostedDocumentsAPagePerSalespersonWithTheirTypeTotals)
{
    // POSTED left null on most: null counts as unposted.
    doc(QStringLiteral("I"), QStringLiteral("P0000001"), 200, 150, 160);
    // Here POSTED is stored as false, so both ways of being unposted are covered. The total of
    // zero also serves the margin check below.
    doc(QStringLiteral("I"), QStringLiteral("P0000002"), 0, 20, 20, {{QStringLiteral("POSTED"), false}});
    doc(QStringLiteral("O"), QStringLiteral("P0000003"), 80, 0, 0);
    // A credit with a negative cost, under a second salesperson, to force a second page.
    doc(QStringLiteral("C"), QStringLiteral("P0000004"), -30, -10, -10, {{QStringLiteral("SALESMAN"), QStringLiteral("Bo Tane")}});
    doc(QStringLiteral("I"), QStringLiteral("P0000005"), 999, 1, 1, {{QStringLiteral("POSTED"), true}});
    doc(QStringLiteral("Q"), QStringLiteral("P0000006"), 999, 1, 1);
    struct Case {
        const char *user;
        int width;
        const char *firstMargin;
    };
    // Margin of P0000001: 50 / 200 = 25.00 percent on the real cost, 40 / 200 = 20.00 on the
    // buffered one that BUFFER and PLAIN share.
    const Case cases[] = {{"COSTS", 138, "25.00"}, {"BUFFER", 138, "20.00"}, {"PLAIN", 125, "20.00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        auto form = dialog<TfrmWorkInProgress>(c.user);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Work In Progress"));
        ASSERT_TRUE(form->PressOK());
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Work In Progress."))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Cost (Ex)")), c.width == 138);
        for (const char *never : {"P0000005", "P0000006"})
            EXPECT_FALSE(text.contains(QLatin1String(never))) << never;
        EXPECT_TRUE(linesWith(text, QStringLiteral("P0000001")).value(0).contains(QLatin1String(c.firstMargin)))
            << text.toStdString();
        // Zero total: 0.00; a positive total without cost: 100.00.
        EXPECT_TRUE(linesWith(text, QStringLiteral("P0000002")).value(0).contains(QStringLiteral("0.00")));
        // Unlike the confirmed-work report, this one prints a percent even for a zero total, so
        // the stars must not appear.
        EXPECT_FALSE(linesWith(text, QStringLiteral("P0000002")).value(0).contains(QStringLiteral("*****")));
        // With no cost the whole 80 is margin: 80 / 80 = 100.00 percent, again where the other
        // reports print stars.
        EXPECT_TRUE(linesWith(text, QStringLiteral("P0000003")).value(0).contains(QStringLiteral("100.00")));
        EXPECT_EQ(linesWith(text, QStringLiteral("Total for : Invoice (2)")).size(), 1);
        EXPECT_EQ(linesWith(text, QStringLiteral("Total for : Ana Rewi (3)")).size(), 1);
        // The last type's and salesperson's totals before the grand total.
        EXPECT_LT(text.indexOf(QStringLiteral("Total for : Bo Tane (1)")), text.indexOf(QStringLiteral("Grand Total (4)")));
        // A text that is not there has position -1, which would satisfy the comparison above, so
        // its presence is checked separately.
        EXPECT_GE(text.indexOf(QStringLiteral("Total for : Bo Tane (1)")), 0);
        const QStringList pages = text.split(QLatin1Char('\f'));
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Salesperson : Ana Rewi")));
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Salesperson : Bo Tane")));
        // The user is turned into a std::string because comparing two char pointers would compare
        // addresses, not letters.
        EXPECT_TRUE(text.contains(QStringLiteral("Costs : ") + LoadZarnResString(std::string(c.user) == "COSTS" ? 5072 : 5073)));
    }
}

} // namespace

namespace {

// With the dialog's opening choices, invoices and credits are listed and the order is not: 200 + 0
// - 30 = 170.00 over three documents.
TEST_F(MarginReports, DocumentSummaryListsEachDocumentWithItsMarginAndTotalsEachSalespersonAndEntity)
{
    doc(QStringLiteral("I"), QStringLiteral("S0000001"), 200, 150, 160, {{QStringLiteral("JOBNO"), QStringLiteral("SJ01")}});
    doc(QStringLiteral("I"), QStringLiteral("S0000002"), 0, 20, 20);
    doc(QStringLiteral("C"), QStringLiteral("S0000003"), -30, 0, 0);
    doc(QStringLiteral("O"), QStringLiteral("S0000004"), 80, 10, 10);
    // The column count serves here as a flag: 10 stands for a report with the cost column, 9 for
    // one without.
    struct Case {
        const char *user;
        int columns;
        const char *margin;
    };
    const Case cases[] = {{"COSTS", 10, "25.00"}, {"BUFFER", 10, "20.00"}, {"PLAIN", 9, "20.00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        auto form = dialog<TfrmDocSummary>(c.user);
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        EXPECT_EQ(text.contains(QStringLiteral("Cost (excl)")), c.columns == 10) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Sales Person : Ana Rewi")));
        const QString first = linesWith(text, QStringLiteral("S0000001")).value(0);
        for (const char *s : {"SJ01", "W901", "Kauri Flooring", "200.00", c.margin})
            EXPECT_TRUE(first.contains(QLatin1String(s))) << s << " in " << first.toStdString();
        for (const char *n : {"S0000002", "S0000003"})
            EXPECT_TRUE(linesWith(text, QLatin1String(n)).value(0).contains(QStringLiteral("*****"))) << n;
        EXPECT_FALSE(text.contains(QStringLiteral("S0000004")));
        // One salesperson: the grand total repeats the subtotal after a
        // full-width rule.
        const QString sub = linesWith(text, QStringLiteral("Total for : Ana Rewi (3)")).value(0);
        const QString grand = linesWith(text, QStringLiteral("Grand Total : (3)")).value(0);
        ASSERT_FALSE(sub.isEmpty());
        // The captions differ, so the two lines are compared from the first 170.00 onwards, which
        // covers the remaining amounts as well.
        EXPECT_EQ(sub.mid(sub.indexOf(QStringLiteral("170.00"))), grand.mid(grand.indexOf(QStringLiteral("170.00"))));
        // The first run of 40 dashes must come after the subtotal, so a rule that long may not
        // occur earlier in the text either.
        EXPECT_TRUE(text.indexOf(QString(40, QLatin1Char('-'))) > text.indexOf(sub));
    }
    // The order choice reads "Number"; quotes list Q and G and turn the
    // posted status off.
    auto form = dialog<TfrmDocSummary>();
    EXPECT_EQ(form->rptOrder->Button(1)->text(), QStringLiteral("Number"));
    doc(QStringLiteral("Q"), QStringLiteral("S0000011"), 10, 5, 5);
    doc(QStringLiteral("G"), QStringLiteral("S0000012"), 10, 5, 5);
    doc(QStringLiteral("M"), QStringLiteral("S0000013"), 10, 5, 5);
    // Choosing quotes swaps the document types: Q and G are listed and M is not, while the earlier
    // invoices no longer matter.
    form->rptDocType->Button(1)->click();
    EXPECT_FALSE(form->rptPostedStatus->isEnabled());
    const QString quotes = reportText(*form);
    EXPECT_TRUE(quotes.contains(QStringLiteral("S0000011"))) << quotes.toStdString();
    EXPECT_TRUE(quotes.contains(QStringLiteral("S0000012")));
    EXPECT_FALSE(quotes.contains(QStringLiteral("S0000013")));
}

// Both documents belong to Ana Rewi, one in each entity. The change of entity must close her
// subtotal even though the name stays the same; otherwise there would be one line with (2) instead
// of two with (1).
TEST_F(MarginReports, DocumentSummaryGivesASalespersonInTwoEntitiesTwoSubtotals)
{
    twoEntities();
    doc(QStringLiteral("I"), QStringLiteral("S0000021"), 100, 50, 50, {{QStringLiteral("ENTITY"), QStringLiteral("NTH")}});
    doc(QStringLiteral("I"), QStringLiteral("S0000022"), 40, 10, 10, {{QStringLiteral("ENTITY"), QStringLiteral("STH")}});
    auto form = dialog<TfrmDocSummary>();
    const QString text = reportText(*form);
    EXPECT_EQ(linesWith(text, QStringLiteral("Total for : Ana Rewi (1)")).size(), 2) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("Total for : North Shop (1)")).size(), 1);
    EXPECT_EQ(linesWith(text, QStringLiteral("Total for : South Shop (1)")).size(), 1);
    EXPECT_TRUE(linesWith(text, QStringLiteral("Grand Total : (2)")).value(0).contains(QStringLiteral("140.00")));
}

} // namespace

namespace {

TEST_F(MarginReports, DocumentDetailDialogOffersItsChoicesAndShowsCompletedOnlyForUnposted)
{
    auto form = dialog<TfrmDocDetail>();
    // isVisible() is true only for a widget whose window is shown, so the checks on rptOptions
    // need this. isHidden() does not depend on it.
    form->show();
    EXPECT_EQ(form->rptDocType->Button(0)->text(), LoadZarnResString(5282));
    EXPECT_EQ(form->rptOrder->Button(0)->text(), QStringLiteral("Date"));
    EXPECT_EQ(form->rptOrder->Button(1)->text(), QStringLiteral("Number"));
    // MultiAcct is off here, so the dialog hides the choice itself.
    EXPECT_TRUE(form->rptEntity->isHidden()) << "one entity: no entity choice";
    EXPECT_TRUE(form->pnlButtons->OKEnabled());
    // "Completed" only while Unposted is chosen.
    form->rptPostedStatus->Button(2)->click();
    EXPECT_TRUE(form->rptOptions->isVisible());
    form->rptPostedStatus->Button(0)->click();
    EXPECT_FALSE(form->rptOptions->isVisible());
    const QString png = QDir(artifactDir()).filePath(QStringLiteral("document-detail-dialog.png"));
    // Leaves a picture of the dialog among the test artifacts; the test fails if it cannot be
    // written.
    EXPECT_TRUE(form->grab().save(png));
    form->close();
}

} // namespace
