// The two-level and customer sales reports on the demonstration shop, read
// back from the PDF they make.
#include "ReportUnitTest.h"
#include "SmtpSink.h"

#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QRadioButton>
#include <QRegularExpression>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Runs the two-level and customer sales reports on documents made here and checks the printed
// text, page by page where entities matter. SetUp seeds one class, three categories, a
// salesperson, a cost centre and a customer type, and sale adds documents line by line. The three
// users differ in rights, which decide whether a cost column is printed and which of two stored
// costs is used. Exact figures are read back through oneLine, linesAre, count and lastRule.
class SalesGroups : public ReportUnitTest {
protected:
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        // Refusals are collected instead of shown, so a test can look at their number and inserted
        // values. The lambda captures this fixture, which is why TearDown restores the former
        // handler.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        clearDocuments();
        // COSTS holds rights 3 and 4, BUFFER right 3 only, PLAIN neither.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 951), ('BUFFER', 952)"));
        // The three users cover three outcomes: COSTS sees the cost column with the true cost,
        // BUFFER sees it with the buffered cost, and PLAIN has no cost column and a profit worked
        // out from the buffered cost.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (951, 'QX', 3), (951, 'QX', 4), "
                                    "(952, 'QX', 3)"));
        con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc) VALUES ('ZC', 'Zed Carpets')"));
        // ZR and ZS share one description on purpose: a report that grouped on the text instead of
        // the code would merge them.
        con->execute(QStringLiteral("INSERT INTO ItemCat (CatID, Descript) VALUES ('ZR', 'Zed Rugs'), ('ZS', 'Zed Rugs'), "
                                    "('ZT', 'Zed Tiles')"));
        // The department hangs on the salesperson's row, so a document reaches Zretail only
        // through its SALESMAN value.
        con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT) VALUES ('Ana Zed', 'Zretail')"));
        con->execute(QStringLiteral("INSERT INTO CstCtr (CstCtr, [Desc]) VALUES ('ZCC', 'Zed Centre')"));
        con->execute(QStringLiteral("INSERT INTO CUSTTYPE (TYPECODE, FULLDESC) VALUES ('Z', 'Zed Trade')"));
        customer(QStringLiteral("  Z901"), QStringLiteral("Rimu Homes"));
        con->execute(QStringLiteral("UPDATE Cust SET CustType = 'Z' WHERE ID = '  Z901'"));
        item(QStringLiteral("ZA1"), 0, QStringLiteral("ZR"), QStringLiteral("Zed Rug One"));
        // Type 6 marks a kit. The reports under test leave out lines of such an item, and several
        // tests add one with a price like 999 that must not appear.
        item(QStringLiteral("ZK1"), 6, QStringLiteral("ZR"), QStringLiteral("Zed Kit"));
    }
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // The class is fixed to ZC, so items made here differ in category but fall into a single class
    // group.
    void item(const QString &code, int type, const QString &category, const QString &desc)
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, Class, Category, [Desc]) VALUES (:I, :T, 'ZC', :C, :D)"),
                     {{QStringLiteral("I"), code},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("C"), category},
                      {QStringLiteral("D"), desc}});
    }

    // A document of today (made on its first line) and one line of it.
    void sale(const QString &type, const QString &number, const QString &code, double ship, double order, double price,
              double cost, double buffered, const QVariantMap &header = {})
    {
        // The header is written only when the number and type are not there yet. Further calls for
        // the same document add a line and leave the header's total and costs as the first call
        // set them. The customer summary test relies on this: a second line of 10 does not change
        // a header of 100.
        if (!con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                         {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
                 .toInt()) {
            // COST and SALESCOST of the header are the amounts passed in, not multiplied by the
            // quantity. Two pieces at cost 15 give a header cost of 15, while the line reports
            // work out 30.
            QVariantMap h{{QStringLiteral("SALESMAN"), QStringLiteral("Ana Zed")},
                          {QStringLiteral("POSTED"), false},
                          {QStringLiteral("COMPLETE"), false},
                          {QStringLiteral("CostCenter"), QStringLiteral("ZCC")},
                          {QStringLiteral("COST"), money(cost)},
                          {QStringLiteral("SALESCOST"), money(buffered)}};
            // Values of the caller replace the defaults above, since insert overwrites an existing
            // key. An empty QVariant stores an empty field, which is how a document without a
            // posted flag is made.
            for (auto it = header.begin(); it != header.end(); ++it)
                h.insert(it.key(), it.value());
            // The total uses the shipped quantity, so a quote made with 0 shipped has a header
            // total of 0 whatever was ordered.
            document(type, number, QStringLiteral("  Z901"), price * ship, h);
        }
        // RecordNo comes from a counter that runs on across documents, so no two lines made in one
        // test share a number. Shipped and ordered quantity are stored separately, because
        // invoices are valued on the first and quotes on the second.
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyShip, QtyOrder, Price, Cost, "
                                    "SalesCost) VALUES (:T, :N, :R, :I, :D, :S, :O, :P, :C, :B)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("R"), ++record},
                      {QStringLiteral("I"), code},
                      {QStringLiteral("D"), code + QStringLiteral(" line")},
                      {QStringLiteral("S"), money(ship)},
                      {QStringLiteral("O"), money(order)},
                      {QStringLiteral("P"), money(price)},
                      {QStringLiteral("C"), money(cost)},
                      {QStringLiteral("B"), money(buffered)}});
    }

    // Finds the single line holding the needle, with padding collapsed. No match or several give a
    // text such as <0 lines>, which can equal no expected line and tells the count in the failure
    // message.
    static QString oneLine(const QString &text, const QString &needle)
    {
        const QStringList found = linesWith(text, needle);
        return found.size() == 1 ? found[0].simplified() : QStringLiteral("<%1 lines>").arg(found.size());
    }
    // Counts the lines that equal the expected text as a whole. It is needed where the text also
    // occurs inside other lines: "Item Category : Zed Rugs" is a heading, but it is also part of
    // the group's total line.
    static int linesAre(const QString &text, const QString &expected)
    {
        int n = 0;
        for (const QString &l : text.split(QLatin1Char('\n')))
            n += l.simplified() == expected;
        return n;
    }
    // Counts occurrences anywhere in the text, also several on one line, so it can be used on text
    // whose line breaks were collapsed.
    static int count(const QString &text, const QString &needle) { return int(text.count(needle)); }
    // The columns the last rule of the made report lies under, and its
    // character.
    static std::pair<int, QChar> lastRule(TZarnReportBase &form)
    {
        // The lines exist only once the report was made, so this is called after reportText on the
        // same form. The search runs backwards and stops at the first separator line, which is the
        // rule under the grand total.
        const TKvoReport_Package &r = form.Writer();
        for (int i = r.LineCount() - 1; i >= 0; --i)
            if (r.Line(i).kind == TLineType::liSeparators) {
                // A column with a rule contributes one character and a column without one only
                // blanks. With the blanks removed, the length is the number of ruled columns: 4
                // with the cost column, 3 without.
                const QString chars = r.Line(i).texts.join(QString()).remove(QLatin1Char(' '));
                return {int(chars.size()), chars.isEmpty() ? QChar() : chars[0]};
            }
        // A report without a rule gives 0 and a null character, which fails the comparison instead
        // of reading past the text.
        return {0, QChar()};
    }

    std::vector<EZarnException> refusals;
    ZarnExceptionHandler kept;
    // Last record number given out; sale raises it before use, so the first line gets 1.
    int record = 0;
};

using TwoLevelMaker = std::function<std::unique_ptr<TTwoLevelDialog>(db::ConnectionPtr, const char *, bool)>;
// Wraps the creation of one form class in a function that returns the shared dialog base, so that
// five unrelated constructors fit into one table. The last argument chooses details (true) or
// summary (false).
template <typename Form>
TwoLevelMaker twoLevel()
{
    return [](db::ConnectionPtr c, const char *user, bool details) -> std::unique_ptr<TTwoLevelDialog> {
        return TZarnReportBase::Create<Form>(std::move(c), nullptr, QLatin1String(user), details);
    };
}

// The expected texts of one member. The totals of the details carry a count such as (1), while
// those of the summary do not, so the two modes need separate strings.
struct TwoLevelMember {
    const char *name;
    TwoLevelMaker make;
    const char *outerHeading, *innerHeading, *innerTotal, *outerTotal;
    const char *summaryHeading, *summaryLine, *summaryTotal;
};

// The order matters: a later test pairs its own table with this one by index. Salesperson by
// category words its outer level differently per mode, "Item Category" in the details and
// "Category" in the summary.
const TwoLevelMember members[] = {
    {"category by salesperson", twoLevel<TfrmSalesByCategoryBySalesPerson>(), "Sales Person : Ana Zed",
     "Item Category : Zed Rugs", "Total for Item Category : Zed Rugs (1)", "Total for Sales Person : Ana Zed (1)",
     "Sales Person : Ana Zed", "Zed Rugs", "Total for Sales Person : Ana Zed"},
    {"class by department", twoLevel<TfrmSalesByClassByDept>(), "Department : Zretail", "Item Class : Zed Carpets",
     "Total for Item Class : Zed Carpets (1)", "Total for Department : Zretail (1)", "Department : Zretail", "Zed Carpets",
     "Total for Department : Zretail"},
    {"class by salesperson", twoLevel<TfrmSalesByClassBySalesPerson>(), "Sales Person : Ana Zed", "Item Class : Zed Carpets",
     "Total for Item Class : Zed Carpets (1)", "Total for Sales Person : Ana Zed (1)", "Sales Person : Ana Zed",
     "Zed Carpets", "Total for Sales Person : Ana Zed"},
    {"salesperson by category", twoLevel<TfrmSalesBySalesPersonByCategory>(), "Item Category : Zed Rugs",
     "Sales Person : Ana Zed", "Total for Sales Person : Ana Zed (1)", "Total for Item Category : Zed Rugs (1)",
     "Category : Zed Rugs", "Ana Zed", "Total for Category : Zed Rugs"},
    {"cost centre by class", twoLevel<TfrmSalesByCostCentreByClass>(), "Cost Centre : Zed Centre", "Item Class : Zed Carpets",
     "Total for Item Class : Zed Carpets (1)", "Total for Cost Centre : Zed Centre (1)", "Cost Centre : Zed Centre",
     "Zed Carpets", "Total for Cost Centre : Zed Centre"},
};

// One invoice line runs through five members, two users and two modes. For COSTS it is 2 x 50 =
// 100.00 sales, 2 x 15 = 30.00 cost, 70.00 profit and 70.00 percent. PLAIN gets 100.00, then 100 -
// 2 x 20 = 60.00 profit and 60.00 percent. With a single line, group totals and grand total must
// repeat the same amounts.
TEST_F(SalesGroups, EveryTwoLevelMemberPrintsOneLineUnderItsHeadingsWithItsTotalsInBothModes)
{
    // The ordered quantity of 9 differs from the 2 shipped, so valuing an invoice on the wrong one
    // would give 450.00 instead of 100.00.
    sale(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZA1"), 2, 9, 50, 15, 20);
    // The kit's own line never prints.
    sale(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZK1"), 1, 1, 999, 1, 1);
    for (const TwoLevelMember &m : members) {
        for (const auto &[user, costs] : {std::pair{"COSTS", true}, std::pair{"PLAIN", false}}) {
            SCOPED_TRACE(std::string(m.name) + " " + user);
            auto details = m.make(con, user, true);
            EXPECT_FALSE(details->rptOrder->isHidden());
            // Leaving out the cost column narrows both modes by 13 characters: 115 to 102 here and
            // 92 to 79 in the summary.
            EXPECT_EQ(details->Writer().ReportWidth, costs ? 115 : 102);
            const QString text = reportText(*details);
            EXPECT_TRUE(text.contains(QStringLiteral(" (Details)"))) << text.toStdString();
            // Headings are searched in the collapsed text, as padding between the label and the
            // name would otherwise break the match. The positions found then show that the outer
            // heading comes before the inner one.
            const QString simple = text.simplified();
            const qsizetype outer = simple.indexOf(QLatin1String(m.outerHeading));
            const qsizetype inner = simple.indexOf(QLatin1String(m.innerHeading));
            EXPECT_GE(outer, 0) << text.toStdString();
            EXPECT_GT(inner, outer);
            EXPECT_EQ(oneLine(text, QStringLiteral("ZI000001")),
                      costs ? QStringLiteral("ZI000001 ZA1 ZA1 line 2.00 100.00 30.00 70.00 70.00")
                            : QStringLiteral("ZI000001 ZA1 ZA1 line 2.00 100.00 60.00 60.00"));
            // Without right 4 the buffered cost (20) counts.
            const QString amounts = costs ? QStringLiteral(" 100.00 30.00 70.00 70.00") : QStringLiteral(" 100.00 60.00 60.00");
            // The expected total text ends in its count, and the kit line is not part of it: the
            // document has two lines but the count is (1).
            EXPECT_EQ(oneLine(text, QLatin1String(m.innerTotal)), QLatin1String(m.innerTotal) + amounts);
            EXPECT_EQ(oneLine(text, QLatin1String(m.outerTotal)), QLatin1String(m.outerTotal) + amounts);
            EXPECT_EQ(oneLine(text, QStringLiteral("Grand Total (1)")), QStringLiteral("Grand Total (1)") + amounts);
            // The inner group has to be closed before the outer one, so its total stands earlier
            // in the text.
            EXPECT_GT(simple.indexOf(QLatin1String(m.outerTotal)), simple.indexOf(QLatin1String(m.innerTotal)));
            // Under Sell, [Cost], Profit and Margin only.
            EXPECT_EQ(lastRule(*details), std::pair(costs ? 4 : 3, QChar(QLatin1Char('='))));
            EXPECT_FALSE(text.contains(QStringLiteral("999")));
            EXPECT_FALSE(text.contains(QStringLiteral("Zed Kit")));

            auto summary = m.make(con, user, false);
            // A summary prints no documents, so the choice of their order is hidden.
            EXPECT_TRUE(summary->rptOrder->isHidden());
            EXPECT_EQ(summary->Writer().ReportWidth, costs ? 92 : 79);
            const QString sum = reportText(*summary);
            EXPECT_TRUE(sum.contains(QStringLiteral(" (Summary)"))) << sum.toStdString();
            EXPECT_TRUE(sum.simplified().contains(QLatin1String(m.summaryHeading))) << sum.toStdString();
            EXPECT_FALSE(sum.contains(QStringLiteral("ZI000001")));
            EXPECT_EQ(oneLine(sum, QLatin1String(m.summaryTotal)), QLatin1String(m.summaryTotal) + amounts);
            // The whole line is compared because the bare name, for example Ana Zed, may also
            // stand in a heading or a total line.
            EXPECT_EQ(linesAre(sum, QLatin1String(m.summaryLine) + amounts), 1) << sum.toStdString();
            EXPECT_FALSE(sum.contains(QStringLiteral("(1)")));
            EXPECT_EQ(oneLine(sum, QStringLiteral("Grand Total")), QStringLiteral("Grand Total") + amounts);
        }
    }
}

// Checks three rules of the grouping: a group is identified by its code, a change of the outer key
// also ends the inner group, and a quote is valued on what was ordered.
TEST_F(SalesGroups, TwoLevelGroupsBreakOnCodesCloseInnermostFirstAndValueQuotesOnTheOrderedQuantity)
{
    item(QStringLiteral("ZS1"), 0, QStringLiteral("ZS"), QStringLiteral("Zed Rug Two"));
    item(QStringLiteral("ZT1"), 0, QStringLiteral("ZT"), QStringLiteral("Zed Tile"));
    // Two categories of one description form two groups.
    sale(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZA1"), 1, 0, 10, 0, 0);
    // ZS1 belongs to category ZS, whose description equals that of ZR. Two headings and two totals
    // with (1) are expected; grouping by description would give a single heading with (2).
    sale(QStringLiteral("I"), QStringLiteral("ZI000002"), QStringLiteral("ZS1"), 1, 0, 20, 0, 0);
    sale(QStringLiteral("I"), QStringLiteral("ZI000003"), QStringLiteral("ZT1"), 1, 0, 30, 0, 0);
    auto details = TZarnReportBase::Create<TfrmSalesByCategoryBySalesPerson>(con, nullptr, QStringLiteral("COSTS"), true);
    const QString text = reportText(*details);
    EXPECT_EQ(linesAre(text, QStringLiteral("Item Category : Zed Rugs")), 2) << text.toStdString();
    EXPECT_EQ(count(text.simplified(), QStringLiteral("Total for Item Category : Zed Rugs (1)")), 2);
    // The salesperson and grand totals count across the categories, 1 + 1 + 1 = 3.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Total for Sales Person : Ana Zed (3)")));
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Grand Total (3)")));
    // Salesperson by category: a category change under one salesperson
    // closes the salesperson's group before the category's.
    auto byCat = TZarnReportBase::Create<TfrmSalesBySalesPersonByCategory>(con, nullptr, QStringLiteral("COSTS"), true);
    // Here the category is the outer level and the same salesperson occurs under three of them.
    // Ana Zed does not change between the rows, so her total appears only if the category change
    // closes her group too.
    const QString cat = reportText(*byCat).simplified();
    const qsizetype spTotal = cat.indexOf(QStringLiteral("Total for Sales Person : Ana Zed (1)"));
    const qsizetype catTotal = cat.indexOf(QStringLiteral("Total for Item Category : Zed Rugs (1)"));
    const qsizetype tiles = cat.indexOf(QStringLiteral("Item Category : Zed Tiles"));
    EXPECT_GE(spTotal, 0) << cat.toStdString();
    EXPECT_GT(catTotal, spTotal);
    // The next heading has to follow the totals of the category before it. The first match of this
    // text is the heading, since the total of the tiles is printed later.
    EXPECT_GT(tiles, catTotal);
    // One salesperson total for each of the three categories, although it is the same person
    // throughout.
    EXPECT_EQ(count(cat, QStringLiteral("Total for Sales Person : Ana Zed (1)")), 3);

    clearDocuments();
    // Nothing is shipped and 3 are ordered at 10 with a cost of 2, giving 30.00, 6.00, 24.00 and
    // 24 / 30 = 80.00. With the shipped quantity the amounts would be zero.
    sale(QStringLiteral("Q"), QStringLiteral("ZQ000001"), QStringLiteral("ZA1"), 0, 3, 10, 2, 2);
    auto quotes = TZarnReportBase::Create<TfrmSalesByClassBySalesPerson>(con, nullptr, QStringLiteral("COSTS"), true);
    quotes->rptDocType->Button(1)->click();
    EXPECT_EQ(oneLine(reportText(*quotes), QStringLiteral("ZQ000001")), QStringLiteral("ZQ000001 ZA1 ZA1 line 3.00 30.00 6.00 24.00 80.00"));
}

// Three documents each have one odd value and their own price, and the table says which members
// print them. The differences come from what a member has to look up: a report by department loses
// a document whose salesperson has no row, and a report by cost centre one whose centre is
// unknown.
TEST_F(SalesGroups, TheMembersDifferOnlyWhereTheirStatementsDo)
{
    // An unposted document with an empty posted flag.
    sale(QStringLiteral("I"), QStringLiteral("ZI000011"), QStringLiteral("ZA1"), 1, 0, 11, 1, 1,
         {{QStringLiteral("POSTED"), QVariant()}});
    // A salesperson without a row of their own.
    sale(QStringLiteral("I"), QStringLiteral("ZI000012"), QStringLiteral("ZA1"), 1, 0, 12, 1, 1,
         {{QStringLiteral("SALESMAN"), QStringLiteral("Ghost Zed")}});
    // A cost centre nobody knows.
    sale(QStringLiteral("I"), QStringLiteral("ZI000013"), QStringLiteral("ZA1"), 1, 0, 13, 1, 1,
         {{QStringLiteral("CostCenter"), QStringLiteral("NOPE")}});
    // The flags say whether an empty posted flag counts as unposted, whether an unknown
    // salesperson's document is printed, and whether one with an unknown cost centre is.
    struct Case {
        const char *member;
        bool emptyPostedUnposted, ghost, unknownCentre;
    };
    const Case cases[] = {
        {"category by salesperson", false, true, true}, {"class by department", true, false, true},
        {"class by salesperson", false, true, true},    {"salesperson by category", false, true, true},
        {"cost centre by class", true, true, false},
    };
    // Entry i here describes members[i], so the two tables must stay in the same order. The trace
    // prints the name from this table only, and a swapped row would report under the wrong member.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.member);
        auto all = members[i].make(con, "COSTS", true);
        const QString text = reportText(*all);
        // With the posted status left as it starts, the document with the empty flag is printed by
        // all five members; they part only once unposted documents are asked for.
        EXPECT_TRUE(text.contains(QStringLiteral("ZI000011"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("ZI000012")), c.ghost);
        EXPECT_EQ(text.contains(QStringLiteral("ZI000013")), c.unknownCentre);
        auto unposted = members[i].make(con, "COSTS", true);
        // The third button asks for unposted documents. Class by department and cost centre by
        // class take the empty flag as unposted, the other three leave the document out.
        unposted->rptPostedStatus->Button(2)->click();
        EXPECT_EQ(reportText(*unposted).contains(QStringLiteral("ZI000011")), c.emptyPostedUnposted);
        // Right 4 takes the true cost (1.00), else the buffered one (3.00).
        for (const auto &[user, cost, footer] : {std::tuple{"COSTS", "1.00", 5072}, std::tuple{"BUFFER", "3.00", 5073}}) {
            // Until here true and buffered cost were both 1, so the users could not be told apart.
            // The update sets the buffered cost of the stored lines to 3 and stays in force for
            // the later members, which is why it is run for the first one only.
            if (i == 0)
                con->execute(QStringLiteral("UPDATE OEDet SET SalesCost = :B"), {{QStringLiteral("B"), money(3)}});
            auto f = members[i].make(con, user, true);
            // The sales amount is part of the text searched for, so that the 1.00 of the quantity
            // column cannot be taken for the cost.
            EXPECT_TRUE(oneLine(reportText(*f), QStringLiteral("ZI000011")).contains(QStringLiteral("11.00 ") + QLatin1String(cost)));
            // The footer names a different resource text depending on which cost was used, so the
            // reader of the print can tell the two apart.
            EXPECT_TRUE(f->KvoRptNVC1->GetFooterStr().endsWith(LoadZarnResString(footer)));
        }
    }
}

// Runs the reports without a dialog and goes through the three results in turn: nothing to print,
// a mail sent, and a statement that fails.
TEST_F(SalesGroups, TheDetailsTwinMailsItsPdfAnswersNoDataOrTheErrorOfItsStatement)
{
    SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty());
    const TDirectEmailInfo mail = mailTo(sink.host());
    QString error;
    {
        // The script records prompts, and its empty record at the end of the block shows that
        // neither run asked or told the user anything.
        ui::ScopedScriptedPrompter script; // nothing may be shown
        // The documents were cleared in SetUp, so this run finds no rows and has to say so in its
        // result.
        EXPECT_EQ(TfrmSalesByClassByDept::RunDetailsReport(con, nullptr, QStringLiteral("COSTS"), {}, mail, error),
                  TReportResults::rrNoData);
        sale(QStringLiteral("I"), QStringLiteral("ZI000021"), QStringLiteral("ZA1"), 1, 0, 21, 1, 1);
        EXPECT_EQ(TfrmSalesByCategoryBySalesPerson::RunDetailsReport(con, nullptr, QStringLiteral("COSTS"), {}, mail, error),
                  TReportResults::rrOK)
            << error.toStdString();
        EXPECT_TRUE(script->records().isEmpty());
    }
    // The numeric values are fixed as well as the names, so reordering the enumeration makes this
    // test fail.
    EXPECT_EQ(int(TReportResults::rrOK), 1);
    EXPECT_EQ(int(TReportResults::rrNoData), 2);
    EXPECT_EQ(int(TReportResults::rrErrorMaking), 3);
    const QJsonObject m = sink.message(1);
    ASSERT_FALSE(m.isEmpty());
    // The text is read from the PDF that arrived as an attachment, so the check covers the mailed
    // report and not only the one in memory.
    const QString text = pdfText(m[QStringLiteral("attachments")].toArray().at(0)[QStringLiteral("path")].toString());
    EXPECT_TRUE(text.contains(QStringLiteral("Sales By Category By Sales Person (Details)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ZI000021")));
    // Removing the table makes the next statement fail. The report run afterwards has to be one
    // that reads categories, and the error text must name the missing table in any case of
    // letters.
    con->execute(QStringLiteral("DROP TABLE ItemCat"));
    EXPECT_EQ(TfrmSalesBySalesPersonByCategory::RunDetailsReport(con, nullptr, QStringLiteral("COSTS"), {}, mail, error),
              TReportResults::rrErrorMaking);
    EXPECT_TRUE(error.contains(QStringLiteral("itemcat"), Qt::CaseInsensitive)) << error.toStdString();
}

// Checks the registry entries by name and the full list of saved defaults of one member, including
// its order.
TEST_F(SalesGroups, EachReportIsRegisteredUnderItsEntriesWithItsRunsAndDefaults)
{
    // Starting from an empty registry makes sure the entries found were put there by
    // InstallReportUnits.
    ClearReportRegistrations();
    InstallReportUnits();
    const char *const twoLevels[] = {"Sales By Category By Sales Person", "Sales By Class By Department",
                                     "Sales By Class By Sales Person", "Sales By Sales Person By Category",
                                     "Sales By Class By Cost Centre"};
    for (const char *name : twoLevels) {
        SCOPED_TRACE(name);
        // The entry ends in (Detail), whereas the printed title ends in (Details). The two are
        // separate texts, so the lookup has to use the form given here.
        for (const char *mode : {" (Summary)", " (Detail)"}) {
            const QString entry = QLatin1String(name) + QLatin1String(mode);
            EXPECT_TRUE(ReportAvailable(entry)) << entry.toStdString();
            const auto info = FindReportEntry(entry);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->ReportCat, TZarnReportCat::rcOE);
        }
    }
    for (const char *name : {"Customer Detail Report", "Customer Summary Report", "Customer Type Detail Report"})
        EXPECT_TRUE(ReportAvailable(QLatin1String(name))) << name;
    TDefaultList defaults;
    TfrmSalesByCostCentreByClass::GetReportDefaults(defaults);
    QStringList names;
    for (int i = 0; i < defaults.Count(); ++i)
        names << defaults.List(i).Name;
    // The list is compared as a whole, so an added, dropped or moved default fails. This member
    // saves no rptOrder.
    EXPECT_EQ(names, (QStringList{QStringLiteral("rptDateRange"), QStringLiteral("rptDateType"), QStringLiteral("rptDocType"),
                                  QStringLiteral("rptPostedStatus"), QStringLiteral("rptOptions"), QStringLiteral("rptItemClass"),
                                  QStringLiteral("rptCostCentre"), QStringLiteral("rptEntity")}));
    // The registry is shared beyond this fixture's objects, so it is emptied again before the next
    // test.
    ClearReportRegistrations();
}

// One document with two item lines and a kit line is followed through its subtotal, the customer's
// total and the grand total. For COSTS the sums are 100 + 10 = 110.00 sales, 30 + 4 = 34.00 cost,
// 76.00 profit and 76 / 110 = 69.09. For PLAIN the buffered cost is 40 + 4 = 44, leaving 66.00 and
// 60.00.
TEST_F(SalesGroups, CustomerDetailPrintsEachDocumentsLinesWithItsSubtotalAndTheCustomerTotal)
{
    sale(QStringLiteral("I"), QStringLiteral("ZI000031"), QStringLiteral("ZA1"), 2, 0, 50, 15, 20);
    // ZGONE has no row in ITEM. Its line must still print, which would not happen if the report
    // insisted on finding the item.
    sale(QStringLiteral("I"), QStringLiteral("ZI000031"), QStringLiteral("ZGONE"), 1, 0, 10, 4, 4);
    sale(QStringLiteral("I"), QStringLiteral("ZI000031"), QStringLiteral("ZK1"), 1, 0, 999, 1, 1);
    // A document of kit lines only prints nothing.
    sale(QStringLiteral("I"), QStringLiteral("ZI000032"), QStringLiteral("ZK1"), 1, 0, 777, 1, 1);
    for (const auto &[user, width] : {std::pair{"COSTS", 139}, std::pair{"PLAIN", 126}}) {
        SCOPED_TRACE(user);
        auto form = TZarnReportBase::Create<TfrmSalesByCustomerDetail>(con, nullptr, QLatin1String(user));
        EXPECT_EQ(form->Writer().ReportWidth, width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Customer Detail Report"))) << text.toStdString();
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("Customer : Z901 - Rimu Homes")));
        const bool costs = width == 139;
        // Start and end of the line are checked apart because the date of the document stands
        // between them and changes from day to day.
        EXPECT_TRUE(oneLine(text, QStringLiteral("ZI000031")).startsWith(QStringLiteral("ZI000031 I ")));
        EXPECT_TRUE(oneLine(text, QStringLiteral("ZI000031")).endsWith(costs ? QStringLiteral("ZA1 ZA1 line 2.00 100.00 30.00 70.00 70.00")
                                                                         : QStringLiteral("ZA1 ZA1 line 2.00 100.00 60.00 60.00")))
            << text.toStdString();
        // The second line without number, type and date; its item is gone.
        EXPECT_EQ(oneLine(text, QStringLiteral("ZGONE line")),
                  costs ? QStringLiteral("ZGONE ZGONE line 1.00 10.00 4.00 6.00 60.00") : QStringLiteral("ZGONE ZGONE line 1.00 10.00 6.00 60.00"));
        EXPECT_FALSE(text.contains(QStringLiteral("999")));
        EXPECT_FALSE(text.contains(QStringLiteral("ZI000032")));
        // Without right 4 the buffered costs (20 and 4) count.
        const QString amounts = costs ? QStringLiteral("110.00 34.00 76.00 69.09") : QStringLiteral("110.00 66.00 60.00");
        // The document's subtotal is the only line made up of the amounts alone; the customer and
        // grand totals carry a label, so they do not match.
        EXPECT_EQ(linesAre(text, amounts), 1) << text.toStdString();
        // The (2) counts printed item lines, not documents: there is one printed document with two
        // lines, and kit lines are left out.
        EXPECT_EQ(oneLine(text, QStringLiteral("Total for : Rimu Homes")), QStringLiteral("Total for : Rimu Homes (2) ") + amounts);
        EXPECT_EQ(oneLine(text, QStringLiteral("Grand Total")), QStringLiteral("Grand Total (2) ") + amounts);
    }
    // A customer with only kit documents: heading and (0).
    clearDocuments();
    // The customer is still found through the header, so the heading and a total of (0) appear
    // although no line is printed. The margin of the zero sums is 0.00 and not a mask.
    sale(QStringLiteral("I"), QStringLiteral("ZI000033"), QStringLiteral("ZK1"), 1, 0, 777, 1, 1);
    auto kits = TZarnReportBase::Create<TfrmSalesByCustomerDetail>(con, nullptr, QStringLiteral("COSTS"));
    const QString text = reportText(*kits);
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Customer : Z901 - Rimu Homes"))) << text.toStdString();
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Total for : Rimu Homes (0) 0.00 0.00 0.00 0.00")));
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Grand Total (0)")));
}

// Contrasts reports built from lines with the summary built from headers. The type detail counts 3
// lines, while the summary counts the 2 documents they belong to.
TEST_F(SalesGroups, CustomerTypeAndSummaryReportsGroupByTheirKeyAndSummariseFromTheHeaders)
{
    sale(QStringLiteral("I"), QStringLiteral("ZI000041"), QStringLiteral("ZA1"), 2, 0, 50, 15, 20);
    // This second line of ZI000041 adds 10 to the line reports but leaves the header at 100, which
    // makes the source of the summary's figures visible.
    sale(QStringLiteral("I"), QStringLiteral("ZI000041"), QStringLiteral("ZA1"), 1, 0, 10, 4, 4);
    sale(QStringLiteral("I"), QStringLiteral("ZI000042"), QStringLiteral("ZA1"), 1, 0, 40, 10, 10);
    auto types = TZarnReportBase::Create<TfrmSalesByCustomerTypeDetail>(con, nullptr, QStringLiteral("COSTS"));
    QString text = reportText(*types);
    EXPECT_TRUE(text.contains(QStringLiteral("Profit (excl)"))) << text.toStdString();
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Customer Type : Zed Trade")));
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Total for : Zed Trade (3)")));
    // A type without its row: an empty description.
    con->execute(QStringLiteral("UPDATE Cust SET CustType = 'Q' WHERE ID = '  Z901'"));
    // Type Q has no row in CUSTTYPE. The lines are still printed under a heading that consists of
    // the label alone.
    auto unknown = TZarnReportBase::Create<TfrmSalesByCustomerTypeDetail>(con, nullptr, QStringLiteral("COSTS"));
    text = reportText(*unknown);
    EXPECT_TRUE(linesWith(text, QStringLiteral("Customer Type :")).size() == 1 &&
                linesWith(text, QStringLiteral("Customer Type :"))[0].trimmed() == QStringLiteral("Customer Type :"))
        << text.toStdString();

    // The summary: one line per document from its header.
    for (const auto &[user, width] : {std::pair{"COSTS", 64}, std::pair{"PLAIN", 51}}) {
        SCOPED_TRACE(user);
        auto summary = TZarnReportBase::Create<TfrmSalesByCustomerSummary>(con, nullptr, QLatin1String(user));
        EXPECT_EQ(summary->Writer().ReportWidth, width);
        const QString sum = reportText(*summary);
        EXPECT_TRUE(sum.contains(QStringLiteral("Customer Summary Report"))) << sum.toStdString();
        EXPECT_EQ(linesWith(sum, QStringLiteral("ZI0000")).size(), 2);
        // The header holds 100.00 with a cost of 15 and a buffered cost of 20. COSTS therefore
        // gets 85.00 profit and PLAIN 80.00, and the summary has no margin column.
        EXPECT_TRUE(oneLine(sum, QStringLiteral("ZI000041")).endsWith(width == 64 ? QStringLiteral("100.00 15.00 85.00")
                                                                              : QStringLiteral("100.00 80.00")))
            << sum.toStdString();
        EXPECT_TRUE(sum.simplified().contains(QStringLiteral("Total for : Rimu Homes (2)")));
        EXPECT_TRUE(sum.simplified().contains(QStringLiteral("Grand Total (2)")));
    }
    // A credit note counts with the signs it is stored with.
    clearDocuments();
    // The quantity is -1, so the header total is -40 while the header cost stays at the 10 passed
    // in. The summary prints both as they are. The detail multiplies by the quantity instead: cost
    // -10.00 and profit -40 - (-10) = -30.00.
    sale(QStringLiteral("C"), QStringLiteral("ZC000041"), QStringLiteral("ZA1"), -1, 0, 40, 10, 10);
    auto credits = TZarnReportBase::Create<TfrmSalesByCustomerSummary>(con, nullptr, QStringLiteral("COSTS"));
    EXPECT_TRUE(oneLine(reportText(*credits), QStringLiteral("ZC000041")).contains(QStringLiteral("-40.00 10.00"))) << "the header's totals as stored";
    auto creditLines = TZarnReportBase::Create<TfrmSalesByCustomerDetail>(con, nullptr, QStringLiteral("COSTS"));
    EXPECT_TRUE(oneLine(reportText(*creditLines), QStringLiteral("ZC000041")).contains(QStringLiteral("-1.00 -40.00 -10.00 -30.00")));
}

// The three customer dialogs share the check on an empty pick list but differ on a zero start
// date, which the summary accepts and the two detail reports refuse.
TEST_F(SalesGroups, TheCustomerDialogsCheckTheirDatesAndListsTheSummaryLettingAZeroStartThrough)
{
    struct Case {
        const char *unit;
        // The lambdas convert to the shared base, so that one loop can handle three form classes.
        std::function<std::unique_ptr<TCustomerSalesDialog>()> make;
        bool zeroRefused;
    };
    const Case cases[] = {
        {"detail", [this] { return std::unique_ptr<TCustomerSalesDialog>(TZarnReportBase::Create<TfrmSalesByCustomerDetail>(con, nullptr, QStringLiteral("COSTS"))); }, true},
        {"type detail", [this] { return std::unique_ptr<TCustomerSalesDialog>(TZarnReportBase::Create<TfrmSalesByCustomerTypeDetail>(con, nullptr, QStringLiteral("COSTS"))); }, true},
        {"summary", [this] { return std::unique_ptr<TCustomerSalesDialog>(TZarnReportBase::Create<TfrmSalesByCustomerSummary>(con, nullptr, QStringLiteral("COSTS"))); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        // The list is emptied for each dialog, because exactly one refusal is expected below and
        // earlier ones would add to it.
        refusals.clear();
        auto form = c.make();
        const QDate zero(1899, 12, 30);
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(zero);
        // The start is written to the stored field and to the edit box, in the box's own format,
        // so both hold the same zero date when OK is pressed.
        form->rptDateRange->edStart->setText(zero.toString(form->rptDateRange->EditFormat()));
        EXPECT_EQ(form->PressOK(), !c.zeroRefused);
        if (c.zeroRefused) {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].number(), 6042);
            EXPECT_EQ(refusals[0].inserted(), QList<int>{32});
        } else {
            EXPECT_TRUE(refusals.empty());
        }
        // "All" cleared with nothing picked: OK off, in the customer detail too.
        auto again = c.make();
        EXPECT_TRUE(again->pnlButtons->OKEnabled());
        again->GroupList->SetAllChecked(false);
        again->GroupList->Clear();
        // The change handler is called directly after the list was emptied, so that the state of
        // the OK button is worked out for the empty pick.
        again->GroupList->OnChange(again->GroupList);
        EXPECT_FALSE(again->pnlButtons->OKEnabled());
    }
}

// Shows two of the dialogs for real, checks caption and visible controls, and saves a picture of
// each among the test artifacts.
TEST_F(SalesGroups, TheDetailsAndCustomerDialogsShowTheirControlsWhenRendered)
{
    auto details = TZarnReportBase::Create<TfrmSalesByCategoryBySalesPerson>(con, nullptr, QStringLiteral("COSTS"), true);
    auto customer = TZarnReportBase::Create<TfrmSalesByCustomerDetail>(con, nullptr, QStringLiteral("COSTS"));
    struct Case {
        // A plain pointer: the dialogs are owned by the two variables above, which must stay alive
        // while the table is in use.
        QDialog *form;
        const char *file, *caption;
        QStringList controls;
    };
    const Case cases[] = {
        {details.get(), "sales-by-category-by-sales-person-details.png", "Sales By Category By Sales Person Report",
         {QStringLiteral("rptDateRange"), QStringLiteral("rptOrder"), QStringLiteral("rptItemCat"), QStringLiteral("rptSalesPerson")}},
        {customer.get(), "sales-by-customer-detail.png", "Sles By Customer Detail",
         {QStringLiteral("rptDateRange"), QStringLiteral("rptOrder"), QStringLiteral("rptCustomer")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        c.form->show();
        // Lets Qt handle the pending show and layout events before visibility is checked and the
        // picture is taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.form->windowTitle(), QLatin1String(c.caption));
        for (const QString &name : c.controls) {
            // Controls are looked up by object name, so renaming one in the dialog fails here. The
            // assertion on the pointer has to come before its use, as findChild gives null when
            // nothing matches.
            auto *w = c.form->findChild<QWidget *>(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
        }
        EXPECT_TRUE(c.form->grab().save(QDir(artifactDir()).filePath(QLatin1String(c.file))));
    }
}

// With two entities the report has to start a new page per entity and close the first one's total
// before the second begins. Each entity has one document, so the entity totals count 1 and the
// grand total 2.
TEST_F(SalesGroups, WithSeveralEntitiesEachEntityStartsAPageAndItsTotalPrecedesTheNextOnesHeading)
{
    // Entities are only told apart while this switch is on, so it is set before the dialogs are
    // made, and turned off again at the end of the test.
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = TRUE"));
    con->execute(QStringLiteral("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('ZE1', 'Zed North'), ('ZE2', 'Zed South')"));
    sale(QStringLiteral("I"), QStringLiteral("ZI000051"), QStringLiteral("ZA1"), 1, 0, 10, 1, 1,
         {{QStringLiteral("ENTITY"), QStringLiteral("ZE1")}});
    sale(QStringLiteral("I"), QStringLiteral("ZI000052"), QStringLiteral("ZA1"), 1, 0, 20, 1, 1,
         {{QStringLiteral("ENTITY"), QStringLiteral("ZE2")}});
    struct Case {
        const char *unit;
        std::function<std::unique_ptr<TZarnReportBase>()> make;
        // The total that has to stand on the first page. Details and customer detail carry a
        // count, the two-level summary does not, and the customer detail leaves out the word
        // Entity.
        const char *firstTotal;
        const char *grand;
    };
    const Case cases[] = {
        {"two-level details",
         [this] { return std::unique_ptr<TZarnReportBase>(TZarnReportBase::Create<TfrmSalesByClassBySalesPerson>(con, nullptr, QStringLiteral("COSTS"), true)); },
         "Total for Entity : Zed North (1)", "Grand Total (2)"},
        {"two-level summary",
         [this] { return std::unique_ptr<TZarnReportBase>(TZarnReportBase::Create<TfrmSalesByClassBySalesPerson>(con, nullptr, QStringLiteral("COSTS"), false)); },
         "Total for Entity : Zed North", "Grand Total"},
        {"customer detail",
         [this] { return std::unique_ptr<TZarnReportBase>(TZarnReportBase::Create<TfrmSalesByCustomerDetail>(con, nullptr, QStringLiteral("COSTS"))); },
         "Total for : Zed North (1)", "Grand Total (2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        auto form = c.make();
        // Pages are separated by a form feed. Empty parts are skipped, so a feed after the last
        // page does not count as a third one.
        const QStringList pages = reportText(*form).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 2) << pages.join(QStringLiteral("<page>")).toStdString();
        const QString first = pages[0].simplified(), second = pages[1].simplified();
        EXPECT_TRUE(first.contains(QStringLiteral("Entity : Zed North"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QLatin1String(c.firstTotal))) << first.toStdString();
        // Nothing of the second entity may reach the first page, neither its heading nor its
        // total.
        EXPECT_FALSE(first.contains(QStringLiteral("Zed South")));
        EXPECT_TRUE(second.contains(QStringLiteral("Entity : Zed South"))) << second.toStdString();
        EXPECT_TRUE(second.contains(QLatin1String(c.grand)));
        // The grand total closes the whole report, so it stands on the last page after the second
        // entity's heading.
        EXPECT_LT(second.indexOf(QStringLiteral("Entity : Zed South")), second.indexOf(QLatin1String(c.grand)));
    }
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
}

} // namespace
