// The working tables of order document printing: due dates, the product
// sentence and line values as plain rules, then header, line, cut, kit and
// payment rows built from a real invoice on the dataset.
#include "../../picks/tests/OutputFixture.h"

#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/OEDocData.h"
#include "zarn/orders/OEDocLayouts.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/RaveEmail.h"
#include "zarn/orders/PickingSlipDetails.h"
#include <QKeyEvent>
#include <QCoreApplication>
#include <QTreeWidget>
#include "zarn/base/VemailSetup.h"
#include "ConfigHome.h"
#include "SmtpSink.h"
#include "zarn/base/Print.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <map>
#include <memory>
#include <QFileInfo>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QJsonArray>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::orders;
using db::Money;

namespace {

// Turns a literal into an amount. The parse result is dereferenced without a check, so the text
// must be a valid amount.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }


} // namespace

// Mode 1 means a given day in the month after laying, cut back to that month's last day: day 31
// for a January date gives 28 February, or 29 in 2028, and a December date moves into the next
// year. Mode 0 adds days: 15 January plus 30 is 14 February. A null laying date, day 0 in mode 1
// or another mode gives a null date.
TEST(OEDocRules, DueDateFromTerms)
{
    struct Case {
        int mode, day;
        QDate lay, due;
    } cases[] = {
        {1, 31, QDate(2026, 1, 15), QDate(2026, 2, 28)},
        {1, 31, QDate(2028, 1, 2), QDate(2028, 2, 29)},
        {1, 20, QDate(2026, 12, 5), QDate(2027, 1, 20)},
        {0, 30, QDate(2026, 1, 15), QDate(2026, 2, 14)},
        {0, 30, QDate(), QDate()},
        {1, 0, QDate(2026, 1, 15), QDate()}, // no day of the month named
        {2, 10, QDate(2026, 1, 15), QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DueDateFromTerms(c.mode, c.day, c.lay), c.due) << c.mode << ' ' << c.day;
}

// The first list is joined with commas and an "and" before its last name, even when there are only
// two. The second list follows the word "on", but takes the place of the first, without "on", when
// the first is empty. Two empty lists give an empty string, not a sentence without products.
TEST(OEDocRules, ProductSentence)
{
    const QStringList three{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(ProductSentence(three, {QStringLiteral("D")}), QStringLiteral("To supply and install A, B, and C on D."));
    EXPECT_EQ(ProductSentence({QStringLiteral("A"), QStringLiteral("B")}, {}),
              QStringLiteral("To supply and install A, and B."));
    EXPECT_EQ(ProductSentence({}, {QStringLiteral("D")}), QStringLiteral("To supply and install D."));
    EXPECT_EQ(ProductSentence({}, {}), QString());
}

TEST(OEDocRules, LineAndKitValues)
{
    // The inputs are price, cost, sales cost, rounding, quantity and tax rate. 100 plus 10 % is
    // 110, less the rounding of 0.01 gives 109.99; times 3 is 329.97, and the tax is the
    // difference to the extend of 300, 29.97.
    const TLineValues plain = ComputeLineValues({m("100"), {}, {}, m("0.01"), 3, 10.0}, m("300"));
    EXPECT_EQ(plain.priceInc, m("109.99"));
    EXPECT_EQ(plain.extendInc, m("329.97"));
    EXPECT_EQ(plain.extendGST, m("29.97"));
    // No rate at all means untaxed: the inclusive values equal the plain ones, here 12.50 each and
    // 25 for two.
    const TLineValues untaxed = ComputeLineValues({m("12.5"), {}, {}, {}, 2, std::nullopt}, m("25"));
    EXPECT_EQ(untaxed.priceInc, m("12.5"));
    EXPECT_EQ(untaxed.extendInc, m("25"));

    // The children's quantities are totals for both kits, so sums are divided by the kit quantity
    // of 2: price (4 x 10 + 2 x 5) / 2 = 25, cost (4 x 6 + 2 x 2) / 2 = 14, sales cost (4 x 7 + 2
    // x 3) / 2 = 17. With tax only on the first child, (4 x 11 + 2 x 5) / 2 = 27.
    const std::vector<TLineInput> children{{m("10"), m("6"), m("7"), {}, 4, 10.0}, {m("5"), m("2"), m("3"), {}, 2, std::nullopt}};
    const TLineValues kit = ComputeKitValues(2, children);
    EXPECT_EQ(kit.price, m("25"));
    EXPECT_EQ(kit.extend, m("50"));
    EXPECT_EQ(kit.cost, m("14"));
    EXPECT_EQ(kit.salesCost, m("17"));
    EXPECT_EQ(kit.priceInc, m("27")); // the untaxed child adds its plain price, as a plain line shows it
    EXPECT_EQ(kit.extendInc, m("54"));
    // A kit quantity of 0 must not lead to a division; price and extend come back as zero amounts
    // even though the children have values.
    const TLineValues empty = ComputeKitValues(0, children);
    EXPECT_EQ(empty.price, Money());
    EXPECT_EQ(empty.extend, Money());
}

// Base for the tests that read real rows. Its invoice 123 has a carpet line in two cuts, a kit
// line with two children, a foam line without a price and one unapplied payment. The expected
// names, sums and row counts in the tests below depend on these rows, so a change here reaches
// most of them.
class OEDocDataTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        insert(QStringLiteral("GSTRates"), {{"ID", QStringLiteral("T10")}, {"TAXDESC", QStringLiteral("Ten")}, {"RATE", 10.0}});
        // Mode 1 with day 31 contradicts the description on purpose of the check: the due date
        // expected later, 28 February for a laying date of 10 January, can only come from Mode and
        // Day, not from the name.
        insert(QStringLiteral("Terms"), {{"DESC", QStringLiteral("20th of next month")}, {"Mode", 1}, {"Day", 31}});
        // The two flags split the product sentence: main products are named before the word "on",
        // secondary ones such as the underlay after it.
        insert(QStringLiteral("ItemClass"), {{"CLASS", QStringLiteral("CPT")}, {"MAINPROD", true}, {"SECPROD", false}});
        insert(QStringLiteral("ItemClass"), {{"CLASS", QStringLiteral("UND")}, {"MAINPROD", false}, {"SECPROD", true}});
        // Name and address put together equal the SHIPTO lines of the invoice below: "Jo Smith",
        // "1 Long Rd" and, from city, zip and state, "Hill North NSW". Changing one side alone
        // would break the billing and shipping checks.
        insert(QStringLiteral("Cust"), {{"ID", QStringLiteral("C1")}, {"COMPANY", QStringLiteral("Smith")},
                                        {"FIRSTNAME", QStringLiteral("Jo")}, {"ADDR1", QStringLiteral("1 Long Rd")},
                                        {"CITY", QStringLiteral("Hill")}, {"ZIP", QStringLiteral("North")},
                                        {"STATE", QStringLiteral("NSW")}, {"BUSRES", false}, {"LATE", true}});
        carpet = item(QStringLiteral("CARPET"), 0, 0);
        underlay = item(QStringLiteral("UNDERLAY"), 0, 0, {{"CLASS", QStringLiteral("UND")}});
        // The 6 is the item type that the picking slip leaves out; carpet and underlay have type
        // 0.
        kit = item(QStringLiteral("KIT"), 6, 0, {{"CLASS", QStringLiteral("KIT")}});
        // The subtotal of 350 is the carpet's 300 plus the kit's 50, and with the tax of 35 the
        // document totals 385. The number is stored padded to eight characters and has to be
        // written that way in each lookup.
        insert(QStringLiteral("OE"), {{"ID", QStringLiteral("C1")}, {"TYPE", QStringLiteral("I")},
                                      {"NUMBER", QStringLiteral("     123")}, {"TERMS", QStringLiteral("20th of next month")},
                                      {"LAYDATE", QDate(2026, 1, 10)}, {"SUBTOTAL", 350.0}, {"FEDTAX", 35.0},
                                      {"SHIPTO1", QStringLiteral("Jo Smith")}, {"SHIPTO2", QStringLiteral("1 Long Rd")},
                                      {"SHIPTO3", QStringLiteral("Hill North NSW")}, {"POSTED", false}, {"PRINTED", false}});
        // The arguments are record, parent record, item, description, quantity, price, extend,
        // rounding and tax code.
        line(1, 0, carpet, QStringLiteral("Wool carpet"), 3, 100, 300, 0.01, QStringLiteral("T10"));
        // The kit line is stored with no price and no extend; whatever a document shows for it has
        // to be worked out from its children.
        line(2, 0, kit, QStringLiteral("Stair kit"), 2, 0, 0, 0, QString());
        // Parent 2 is the RecordNo of the kit line, which makes this line and the next its
        // children; parent 0 marks a line of its own.
        line(3, 2, carpet, QStringLiteral("Kit carpet"), 4, 10, 40, 0, QStringLiteral("T10"));
        line(4, 2, underlay, QStringLiteral("Kit underlay"), 2, 5, 10, 0, QString());
        line(5, 0, underlay, QStringLiteral("Foam underlay"), 1, 0, 0, 0, QString());
        // ParentRec ties a cut to the carpet line by its RecordNo. The two cuts, 1 and 2, add up
        // to the line's quantity of 3.
        insert(QStringLiteral("ItemCuts"), {{"Type", QStringLiteral("I")}, {"Number", QStringLiteral("     123")},
                                            {"Item", carpet}, {"Quantity", 1.0}, {"ParentRec", 1.0},
                                            {"LocnDesc", QStringLiteral("Lounge")}, {"CutID", 1.0}});
        insert(QStringLiteral("ItemCuts"), {{"Type", QStringLiteral("I")}, {"Number", QStringLiteral("     123")},
                                            {"Item", carpet}, {"Quantity", 2.0}, {"ParentRec", 1.0},
                                            {"LocnDesc", QStringLiteral("Hall")}, {"CutID", 2.0}});
        // An unapplied payment (type UN) carrying the invoice's own number; it is what an unposted
        // document counts as paid.
        insert(QStringLiteral("AR"), {{"ID", QStringLiteral("C1")}, {"INVNO", QStringLiteral("     123")},
                                      {"OEDT", QStringLiteral("I")}, {"TYPE", QStringLiteral("UN")},
                                      {"DATE", QDate(2026, 1, 5)}, {"DESC", QStringLiteral("Deposit")}, {"AMT", 100.0},
                                      {"BAL", 100.0}, {"REFERENCE", QStringLiteral("R1")}});
    }

    void line(int rec, int parent, const QString &it, const QString &desc, double qty, double price, double extend,
              double rounding, const QString &tax)
    {
        // Writes one line of invoice 123. The record number also serves as list order, ordered and
        // shipped quantity are equal, and both costs are half the price, so a test that needs them
        // to differ has to update the row afterwards.
        insert(QStringLiteral("OEDet"), {{"Type", QStringLiteral("I")}, {"Number", QStringLiteral("     123")},
                                         {"RecordNo", double(rec)}, {"ParentRec", double(parent)}, {"ListOrder", rec},
                                         {"Item", it}, {"Desc", desc}, {"QtyShip", qty}, {"QtyOrder", qty},
                                         {"Price", price}, {"Extend", extend}, {"Rounding", rounding},
                                         {"Taxable", tax}, {"Cost", price / 2}, {"SalesCost", price / 2}});
    }

    // Invoice 124 of one bedroom carpet line.
    void secondInvoice(bool posted)
    {
        // Same customer and same carpet item as invoice 123, so only the document number can keep
        // the rows of the two apart. The line's record number 1 also exists in 123.
        insert(QStringLiteral("OE"), {{"ID", QStringLiteral("C1")}, {"TYPE", QStringLiteral("I")},
                                      {"NUMBER", QStringLiteral("     124")}, {"LAYDATE", QDate(2026, 1, 12)},
                                      {"SUBTOTAL", 50.0}, {"FEDTAX", 5.0}, {"POSTED", posted}, {"PRINTED", false}});
        insert(QStringLiteral("OEDet"), {{"Type", QStringLiteral("I")}, {"Number", QStringLiteral("     124")},
                                         {"RecordNo", 1.0}, {"ParentRec", 0.0}, {"ListOrder", 1}, {"Item", carpet},
                                         {"Desc", QStringLiteral("Bedroom carpet")}, {"QtyShip", 1.0}, {"QtyOrder", 1.0},
                                         {"Price", 50.0}, {"Extend", 50.0}, {"Rounding", 0.0},
                                         {"Taxable", QStringLiteral("T10")}, {"Cost", 20.0}, {"SalesCost", 20.0}});
    }

    // A copy of the values of one line row, which stays usable after the table's cursor has moved
    // on.
    struct Row {
        QString desc;
        Money price, extend, priceInc, extendInc, extendGST;
        bool isCut, cutSum;
    };
    // Walks the whole table and leaves its cursor at the end, so a caller that reads the table
    // again must call first(). The tax and cut columns are read only with withCuts; without it
    // those fields are zero and false.
    static std::vector<Row> rows(db::Table &t, bool withCuts)
    {
        std::vector<Row> r;
        for (t.first(); !t.eof(); t.next())
            r.push_back({t[QStringLiteral("DESC")].asString(), t[QStringLiteral("PRICE")].asMoney(),
                         t[QStringLiteral("EXTEND")].asMoney(), t[QStringLiteral("PRICEINC")].asMoney(),
                         t[QStringLiteral("EXTENDINC")].asMoney(),
                         withCuts ? t[QStringLiteral("ExtendGST")].asMoney() : Money(),
                         withCuts && t[QStringLiteral("ISCUT")].asBoolean(),
                         withCuts && t[QStringLiteral("CUTSUM")].asBoolean()});
        return r;
    }

    QString carpet, underlay, kit;
};

TEST_F(OEDocDataTest, StandardDocumentRows)
{
    TOEDocData data(*dm);
    // The headers are built first because the payments and lines take no selection of their own:
    // they follow the documents chosen here. Both also write back to the header, which is
    // therefore checked only after them.
    data.BuildHeaders(TDocSelection::One(dtInvoice, QStringLiteral("     123")));
    data.BuildPayments();
    data.BuildLines(pkStandard);

    db::Table &h = data.Header();
    ASSERT_EQ(h.recordCount(), 1);
    h.first();
    // The display number is the stored one without its padding.
    EXPECT_EQ(h[QStringLiteral("DSP_NUMBER")].asString(), QStringLiteral("123"));
    EXPECT_EQ(h[QStringLiteral("Due")].asDate(), QDate(2026, 2, 28));
    // The total is the header's subtotal plus tax, 350 + 35. It is not a sum of the lines, whose
    // inclusive values come to 329.97 + 54 = 383.97.
    EXPECT_EQ(h[QStringLiteral("TOTAL")].asMoney(), m("385"));
    EXPECT_EQ(h[QStringLiteral("DSP_NAME")].asString(), QStringLiteral("Jo Smith"));
    EXPECT_EQ(h[QStringLiteral("BILL_3")].asString(), QStringLiteral("Hill North NSW"));
    EXPECT_TRUE(h[QStringLiteral("BILLSHIP")].asBoolean());
    EXPECT_TRUE(h[QStringLiteral("HasLate")].asBoolean());
    // The sentence names the kit's children and not the kit, although the kit is what the lines
    // show.
    EXPECT_EQ(h[QStringLiteral("Products")].asString(),
              QStringLiteral("To supply and install Wool carpet, and Kit carpet on Kit underlay, and Foam underlay."));
    // BuildPayments has put the sum of the payment rows on the header.
    EXPECT_EQ(h[QStringLiteral("TotalPayments")].asMoney(), m("100"));
    EXPECT_EQ(data.Payments().recordCount(), 1);

    // A kit is one line; the carpet line is followed by its cuts.
    const auto lines = rows(data.Lines(), true);
    // Five rows from five stored lines, but not the same five: carpet, its two cuts, kit and foam;
    // the two kit children are left out.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].desc, QStringLiteral("Wool carpet"));
    // cutSum marks the carpet line as the one whose cuts follow, while isCut marks the cut rows
    // themselves.
    EXPECT_TRUE(lines[0].cutSum);
    EXPECT_EQ(lines[0].priceInc, m("109.99"));
    EXPECT_EQ(lines[0].extendInc, m("329.97"));
    EXPECT_EQ(lines[0].extendGST, lines[0].extendInc - lines[0].extend);
    EXPECT_EQ(lines[1].desc, QStringLiteral("Lounge"));
    EXPECT_TRUE(lines[1].isCut);
    // A cut takes its share of the line by quantity: the hall has 2 of the 3, so 2 x 100 = 200 and
    // 2 x 109.99 = 219.98, with the line's rounding already in the price.
    EXPECT_EQ(lines[2].extend, m("200"));
    EXPECT_EQ(lines[2].extendInc, m("219.98"));
    EXPECT_EQ(lines[3].desc, QStringLiteral("Stair kit"));
    // Worked out from the children, since the stored kit line holds 0: (4 x 10 + 2 x 5) / 2 = 25
    // each and 50 for both.
    EXPECT_EQ(lines[3].price, m("25"));
    EXPECT_EQ(lines[3].extend, m("50"));
    EXPECT_EQ(lines[4].desc, QStringLiteral("Foam underlay"));
    // The same lines without the two cut rows: carpet, kit and foam.
    EXPECT_EQ(data.LinesNoCuts().recordCount(), 3);
}

// A run of documents reads each kind of row once, whatever the number of
// documents, and still gives each document its own lines, cuts and payments:
// an unposted one its unapplied payments, a posted one what was paid against
// its invoice's reference.
TEST_F(OEDocDataTest, ARunReadsEachKindOfRowOnceAndGivesEachDocumentItsOwn)
{
    // Posted, so that this document takes the other way of finding payments than invoice 123.
    secondInvoice(true);
    insert(QStringLiteral("ItemCuts"), {{"Type", QStringLiteral("I")}, {"Number", QStringLiteral("     124")}, {"Item", carpet},
                                        {"Quantity", 1.0}, {"ParentRec", 1.0}, {"LocnDesc", QStringLiteral("Bedroom")},
                                        {"CutID", 3.0}});
    // Both rows carry the reference R9. The IN row is the invoice itself and leads to the
    // reference; only the PA row of 30 is a payment, so a sum of 85 would mean the invoice had
    // been counted too.
    for (const auto &[type, amount] : {std::pair{"IN", 55.0}, {"PA", 30.0}})
        insert(QStringLiteral("AR"), {{"ID", QStringLiteral("C1")}, {"INVNO", QStringLiteral("     124")},
                                      {"OEDT", QStringLiteral("I")}, {"TYPE", QLatin1String(type)},
                                      {"DATE", QDate(2026, 1, 20)}, {"DESC", QStringLiteral("Posted")}, {"AMT", amount},
                                      {"BAL", 0.0}, {"REFERENCE", QStringLiteral("R9")}});

    // The statements of a run that read the document rows, by table.
    const auto reads = [&](const QStringList &numbers) {
        // Counts by searching the statement text, so a statement that names two of these tables
        // counts for both. " AR " has its spaces so that the two letters are not found inside
        // other words.
        std::map<QString, int> n;
        dm->MainCon()->watchStatements([&](const QString &sql) {
            for (const char *table : {"OEDET", "ITEMCUTS", " AR ", "CUST", "BANKING"})
                if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
                    sql.toUpper().contains(QLatin1String(table)))
                    ++n[QLatin1String(table)];
        });
        // Held by pointer so that the built tables can be handed out of the lambda together with
        // the counts.
        auto data = std::make_unique<TOEDocData>(*dm);
        data->BuildHeaders(TDocSelection::Picked(dtInvoice, numbers));
        data->BuildPayments();
        data->BuildLines(pkStandard);
        // The watcher refers to the local map n and has to be removed before the lambda returns.
        dm->MainCon()->watchStatements({});
        return std::pair{n, std::move(data)};
    };
    // Only the counts are kept; the tables of this first build are destroyed here, before the
    // second build.
    const auto one = reads({QStringLiteral("     123")}).first;
    auto [two, data] = reads({QStringLiteral("     123"), QStringLiteral("     124")});
    EXPECT_EQ(two, one);
    // Two runs that read nothing would also compare equal; this makes sure that statements were
    // really counted.
    EXPECT_GT(two[QStringLiteral("OEDET")], 0);

    // Both maps are keyed by the stored number, padding included.
    std::map<QString, Money> paid;
    std::map<QString, QStringList> linesOf;
    for (data->Header().first(); !data->Header().eof(); data->Header().next())
        paid[data->Header()[QStringLiteral("NUMBER")].asString()] = data->Header()[QStringLiteral("TotalPayments")].asMoney();
    for (data->Lines().first(); !data->Lines().eof(); data->Lines().next())
        linesOf[data->Lines()[QStringLiteral("NUMBER")].asString()] << data->Lines()[QStringLiteral("DESC")].asString();
    EXPECT_EQ(paid[QStringLiteral("     123")], m("100"));
    EXPECT_EQ(paid[QStringLiteral("     124")], m("30"));
    EXPECT_EQ(linesOf[QStringLiteral("     124")], (QStringList{QStringLiteral("Bedroom carpet"), QStringLiteral("Bedroom")}));
    // The same five rows as when invoice 123 is built alone, so the second document neither added
    // to its lines nor took any away.
    EXPECT_EQ(linesOf[QStringLiteral("     123")].size(), 5);
}

// For a cost sheet the kit row gives way to its children: five stored lines less the kit leaves
// four, in list order.
TEST_F(OEDocDataTest, CostSheetListsKitChildrenNotTheKit)
{
    TOEDocData data(*dm, {false, true, false});
    data.BuildHeaders(TDocSelection::One(dtInvoice, QStringLiteral("     123")));
    data.BuildLines(pkCostSheet);
    QStringList descs;
    for (const auto &r : rows(data.LinesNoCuts(), false))
        descs << r.desc;
    EXPECT_EQ(descs, (QStringList{QStringLiteral("Wool carpet"), QStringLiteral("Kit carpet"),
                                  QStringLiteral("Kit underlay"), QStringLiteral("Foam underlay")}));
    EXPECT_EQ(data.Lines().recordCount(), 4); // no cut rows on a cost sheet
}

TEST_F(OEDocDataTest, MissingCustomerKeepsTheDocumentValues)
{
    con->execute(QStringLiteral("DELETE FROM Cust"));
    TOEDocData data(*dm);
    // No invoice 999 exists. It must give no header row instead of an empty one, so one row is
    // expected for the two numbers asked for.
    data.BuildHeaders(TDocSelection::Picked(dtInvoice, {QStringLiteral("     123"), QStringLiteral("     999")}));
    ASSERT_EQ(data.Header().recordCount(), 1);
    data.Header().first();
    // The customer is only an addition to the document: without it the billing values are missing,
    // but the amounts still come from the OE row.
    EXPECT_FALSE(data.Header()[QStringLiteral("BILLSHIP")].asBoolean());
    EXPECT_EQ(data.Header()[QStringLiteral("SUBTOTAL")].asMoney(), m("350"));
}

TEST_F(OEDocDataTest, SetTextDiscountCountsEveryLineKitsIncludedWhereLinesCountNoKit)
{
    // 2 % for prompt payment: the tax (35.00) gives 0.70; each line's own
    // discount is rounded on its own.
    setSys(QStringLiteral("ARPromptPayDiscount"), 2.0);
    dm->Sys().close();
    dm->Sys().open();
    // Neither the rate alone nor this flag alone gives a discount; both have to be set.
    con->execute(QStringLiteral("UPDATE Cust SET PromptPay = TRUE WHERE ID = 'C1'"));
    // The kit line gets an extend of its own, worth 1.00 at 2 %, which is exactly the difference
    // between the two cases.
    con->execute(QStringLiteral("UPDATE OEDet SET Extend = 50 WHERE RecordNo = 2")); // the kit line
    struct Case {
        const char *what;
        bool setText;
        const char *promptPay;
    };
    // Lines: carpet 300 (6.00), kit 50, kit carpet 40 (0.80), kit underlay
    // 10 (0.20), foam 0.
    for (const Case &c : {Case{"standard document: no kit line", false, "7.70"},
                          Case{"set-text document: every line", true, "8.70"}}) {
        // Each case builds its own data because the discount grows on the header as lines are
        // added.
        TOEDocData data(*dm);
        data.BuildHeaders(TDocSelection::One(dtInvoice, QStringLiteral("     123")));
        data.Header().first();
        // Before any line is read the header holds only the discount on the tax, 2 % of 35.
        EXPECT_EQ(data.Header()[QStringLiteral("PromptPay")].asMoney(), m("0.70")) << c.what;
        // AddSetText takes the place of BuildLines here and adds the discount of all lines: 0.70 +
        // 6.00 + 1.00 + 0.80 + 0.20 = 8.70. Without the kit's 1.00 it is 7.70.
        if (c.setText)
            data.AddSetText(QStringLiteral("     123"), {QStringLiteral("Carpet laid")}, {});
        else
            data.BuildLines(pkStandard);
        // Puts the cursor on the header row again before the changed value is read.
        data.Header().first();
        EXPECT_EQ(data.Header()[QStringLiteral("PromptPay")].asMoney(), m(c.promptPay)) << c.what;
    }
}

// The prompt-payment discount the standard document carries: the tax's and
// each line's (no kit line) amount times the rate, each rounded half away
// from zero to the cent; nothing at a rate of 0 or for a customer without
// the discount or not on file.
TEST_F(OEDocDataTest, PromptPaymentDiscountTableOfCases)
{
    // The kit's extend is never changed by the cases; if it were counted, the 2 percent case would
    // give 8.70 instead of 7.70.
    con->execute(QStringLiteral("UPDATE OEDet SET Extend = 50 WHERE RecordNo = 2")); // the kit line
    struct Case {
        const char *name;
        double rate;
        const char *customer; // its PromptPay flag set unless null
        double tax, carpet, kitCarpet, kitUnderlay, foam;
        const char *promptPay;
    };
    // At 2.5 % the second case gives 0.005, 0.015 and -0.005, rounded to 0.01, 0.02 and -0.01,
    // together 0.02; rounding only the sum of 0.015 would agree by chance, which the third case
    // prevents: 0.01 + 0.02 + 0.01 = 0.04, while its sum of 0.025 would give 0.03. The credit note
    // gives -0.35 - 3.00 - 0.01 = -3.36.
    const Case cases[] = {
        {"2 percent", 2, "C1", 35, 300, 40, 10, 0, "7.70"},
        {"halves away from zero, a negative line down", 2.5, "C1", 0.20, 0.60, -0.20, 0, 0, "0.02"},
        {"halves of positive lines", 2.5, "C1", 0.20, 0.60, 0.20, 0, 0, "0.04"},
        {"below a half cent", 2.5, "C1", 0.19, 0.19, -0.19, 0, 0, "0.00"},
        {"a credit note's negative lines", 10, "C1", -3.5, -30, -0.05, 0, 0, "-3.36"},
        {"a rate of 0", 0, "C1", 35, 300, 40, 10, 0, "0.00"},
        {"a customer without the discount", 2, nullptr, 35, 300, 40, 10, 0, "0.00"},
        {"a customer not on file", 2, "C2", 35, 300, 40, 10, 0, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rate changes with each case, so the system row is written and read again inside the
        // loop.
        setSys(QStringLiteral("ARPromptPayDiscount"), c.rate);
        dm->Sys().close();
        dm->Sys().open();
        // A null customer only switches the flag off; the document still belongs to C1. For C2 the
        // flag is on but the document names a customer that has no row, so the two cases reach
        // zero in different ways.
        con->execute(QStringLiteral("UPDATE Cust SET PromptPay = :P"), {{QStringLiteral("P"), c.customer != nullptr}});
        con->execute(QStringLiteral("UPDATE OE SET ID = :C, FEDTAX = :T"),
                     {{QStringLiteral("C"), QLatin1String(c.customer ? c.customer : "C1")}, {QStringLiteral("T"), c.tax}});
        // Record numbers with their new extends; record 2, the kit, is missing here on purpose of
        // the check above.
        const std::pair<int, double> extends[] = {{1, c.carpet}, {3, c.kitCarpet}, {4, c.kitUnderlay}, {5, c.foam}};
        for (const auto &[record, extend] : extends)
            con->execute(QStringLiteral("UPDATE OEDet SET Extend = :E WHERE RecordNo = :R"),
                         {{QStringLiteral("E"), extend}, {QStringLiteral("R"), double(record)}});
        TOEDocData data(*dm);
        data.BuildHeaders(TDocSelection::One(dtInvoice, QStringLiteral("     123")));
        data.BuildLines(pkStandard);
        data.Header().first();
        EXPECT_EQ(data.Header()[QStringLiteral("PromptPay")].asMoney(), m(c.promptPay));
    }
}

TEST_F(OEDocDataTest, FileInformationListsOrderedItemsAndRollReferences)
{
    insert(QStringLiteral("VEND"), {{"ID", QStringLiteral("V1")}, {"COMPANY", QStringLiteral("Woolmill Ltd")}});
    insert(QStringLiteral("IP"), {{"NUMBER", QStringLiteral("PO77")}, {"ID", QStringLiteral("V1")},
                                  {"DATE", QDate(2026, 1, 2)}, {"RequiredDate", QDate(2026, 1, 9)}});
    // The only item with supply references, so it alone is expected among the roll references,
    // while its vendor also puts it among the ordered items.
    const QString roll = item(QStringLiteral("R-WOOL-1"), 1, 30,
                              {{"VENDOR", QStringLiteral("V1")}, {"SUPPLYRFNO", QStringLiteral("DK-4411")},
                               {"SUPPLYLOT", QStringLiteral("DYE-88")}});
    // The vendor belongs to the item, so both carpet lines, 1 and 3, become ordered items. The
    // underlay keeps none and stays off the list.
    con->execute(QStringLiteral("UPDATE ITEM SET VENDOR = 'V1' WHERE ITEM = :I"), {{QStringLiteral("I"), carpet}});
    con->execute(QStringLiteral("UPDATE OEDet SET PONumber = 'PO77' WHERE RecordNo = 1"));
    line(6, 0, roll, QStringLiteral("Wool roll"), 4, 50, 200, 0, QStringLiteral("T10"));

    TOEDocData data(*dm);
    data.BuildHeaders(TDocSelection::One(dtInvoice, QStringLiteral("     123")));
    data.BuildFileInfo();
    // The two file information tables are reached through pointers and are used only after
    // BuildFileInfo has run.
    db::Table &items = *data.FileInfoItems();
    QStringList ordered;
    // Each row is folded into one string so that a single comparison covers order, count and
    // values; a missing date turns into an empty last part.
    for (items.first(); !items.eof(); items.next())
        ordered << items[QStringLiteral("Desc")].asString() + QLatin1Char('|') + items[QStringLiteral("Company")].asString() +
                       QLatin1Char('|') + items[QStringLiteral("PONumber")].asString().trimmed() + QLatin1Char('|') +
                       items[QStringLiteral("RequiredDate")].asDate().toString(Qt::ISODate);
    // Only items with a vendor are ordered: the carpet (twice, the kit's own
    // carpet too) and the roll; the carpet line names its purchase order.
    EXPECT_EQ(ordered, (QStringList{QStringLiteral("Wool carpet|Woolmill Ltd|PO77|2026-01-09"),
                                    QStringLiteral("Kit carpet|Woolmill Ltd||"),
                                    QStringLiteral("Wool roll|Woolmill Ltd||")}));
    db::Table &rolls = *data.FileInfoRolls();
    ASSERT_EQ(rolls.recordCount(), 1);
    rolls.first();
    EXPECT_EQ(rolls[QStringLiteral("SupplyRfNo")].asString(), QStringLiteral("DK-4411"));
    EXPECT_EQ(rolls[QStringLiteral("SupplyLot")].asString(), QStringLiteral("DYE-88"));

    // Declared before the run so that the folder is still there for as long as the run exists.
    QTemporaryDir dir;
    layout::TLayoutRun run(dm.get());
    // The run gets its tables from the data object, which therefore has to live until Execute is
    // done.
    data.Bind(run);
    run.SetDestination(layout::TLayoutDestination::File);
    run.SetOutputFile(dir.filePath(QStringLiteral("f.pdf")));
    EnsureOEDocLayouts();
    // Stops here if the run fails, because there would be no file to read the text from.
    ASSERT_TRUE(run.Execute(kReportFileInfo));
    const QString text = PdfText(dir.filePath(QStringLiteral("f.pdf")));
    for (const char *s : {"File Information", "Woolmill Ltd", "PO77", "Roll references", "DK-4411", "DYE-88"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
}

TEST_F(OEDocDataTest, StandardDocumentReadsBackFromItsPdf)
{
    setSys(QStringLiteral("COMPANY"), QStringLiteral("Floorworks Pty Ltd"));
    dm->Sys().close();
    dm->Sys().open();
    insert(QStringLiteral("OENOTE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", QStringLiteral("     123")},
                                      {"DOCDESC", QStringLiteral("Fitters arrive at eight.")}});
    // ParentRec 5 ties this note to the foam line, in the same way as a cut is tied to its line.
    insert(QStringLiteral("OEDTNote"), {{"Type", QStringLiteral("I")}, {"Number", QStringLiteral("     123")},
                                        {"ParentRec", 5.0}, {"Notes", QStringLiteral("Under the hall runner only.")}});
    EnsureOEDocLayouts();
    TOEDocData data(*dm);
    data.BuildHeaders(TDocSelection::One(dtInvoice, QStringLiteral("     123")));
    data.BuildPayments();
    // The notes are opened before the run: both the document note and the line note are looked for
    // in the printed text.
    data.OpenNotes();
    data.BuildLines(pkStandard);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Invoice 123.pdf"));
    layout::TLayoutRun run(dm.get());
    data.Bind(run);
    run.SetDestination(layout::TLayoutDestination::File);
    run.SetOutputFile(pdf);
    EXPECT_TRUE(run.Execute(kReportStandard));
    EXPECT_TRUE(run.Printed());
    const QString text = PdfText(pdf);
    // $285.00 is stored nowhere: it is the total of 385 less the payment of 100. $329.97 is the
    // carpet line with tax, after rounding.
    for (const char *expected : {"Floorworks Pty Ltd", "Invoice", "Jo Smith", "1 Long Rd", "Wool carpet", "Lounge",
                                 "Hall", "Stair kit", "$329.97", "$385.00", "$100.00", "$285.00",
                                 "Fitters arrive at eight.", "To supply and install Wool carpet",
                                 "Under the hall runner only."})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // The expected date goes through the program's own formatter, so the check does not depend on
    // how dates are written on this machine.
    const QString due = db::formatValue(db::FieldType::Date, QDate(2026, 2, 28), {});
    EXPECT_TRUE(text.contains(QStringLiteral("Due   ") + due)) << due.toStdString();
    // The line break matters: "Kit carpet" also stands in the product sentence, where more words
    // follow it, so only a row ending with the name would be a kit child's line.
    EXPECT_FALSE(text.contains(QStringLiteral("Kit carpet\n"))) << "kit children stay off the document";
    // The PDF is kept for viewing only when the environment names a folder; otherwise it goes with
    // the temporary one.
    if (!qEnvironmentVariableIsEmpty("ZARN_ARTEFACTS"))
        QFile::copy(pdf, qEnvironmentVariable("ZARN_ARTEFACTS") + QStringLiteral("/standard-document.pdf"));
}

// Print after print on one connection, each shows its own documents alone:
// one printed while another is being built, one built in a unit of work
// that was rolled back, one that builds no payment rows after runs that
// had some, and set texts given after others.
TEST_F(OEDocDataTest, EachPrintOnAConnectionShowsItsOwnDocumentsAlone)
{
    // Unposted, so its own unapplied payment of type UN counts, as for invoice 123.
    secondInvoice(false);
    insert(QStringLiteral("AR"), {{"ID", QStringLiteral("C1")}, {"INVNO", QStringLiteral("     124")},
                                  {"OEDT", QStringLiteral("I")}, {"TYPE", QStringLiteral("UN")},
                                  {"DATE", QDate(2026, 1, 11)}, {"DESC", QStringLiteral("Second payment")}, {"AMT", 20.0},
                                  {"BAL", 20.0}, {"REFERENCE", QStringLiteral("R2")}});
    EnsureOEDocLayouts();
    QTemporaryDir dir;
    // Builds a complete document set and hands it over unprinted, so that a test can hold one set
    // while another is built. The set text, when given, goes to the first number only.
    const auto build = [&](const QStringList &numbers, bool payments, const QString &setText = {}) {
        auto data = std::make_unique<TOEDocData>(*dm);
        data->BuildHeaders(TDocSelection::Picked(dtInvoice, numbers));
        if (payments)
            data->BuildPayments();
        data->OpenNotes();
        data->BuildLines(pkStandard);
        // Added after the lines, so the same data can serve both the standard and the set-text
        // report.
        if (!setText.isEmpty())
            data->AddSetText(numbers.first(), {QStringLiteral("Supply and lay")}, {setText});
        return data;
    };
    int printed = 0;
    // Each print gets a file name of its own, so the text read back cannot come from an earlier
    // print.
    const auto print = [&](TOEDocData &data, const QString &report = kReportStandard) {
        const QString pdf = dir.filePath(QStringLiteral("run%1.pdf").arg(++printed));
        layout::TLayoutRun run(dm.get());
        data.Bind(run);
        run.SetDestination(layout::TLayoutDestination::File);
        run.SetOutputFile(pdf);
        EXPECT_TRUE(run.Execute(report));
        return PdfText(pdf);
    };
    // In both lists the first entry is a line and the second a payment; the case without payments
    // further down relies on this order.
    const QStringList first{QStringLiteral("Wool carpet"), QStringLiteral("Deposit")};
    const QStringList second{QStringLiteral("Bedroom carpet"), QStringLiteral("Second payment")};
    const QString one = QStringLiteral("     123"), two = QStringLiteral("     124");
    struct Shown {
        const char *what;
        QString text;
        QStringList shows, hides;
    };
    std::vector<Shown> shown;
    {
        // Both sets are alive at the same time on one connection. The second is printed first and
        // then the first, so each would show the other's rows if they shared any.
        const auto held = build({one}, true);
        const auto built = build({two}, true);
        shown.push_back({"the second while the first is held", print(*built), second, first});
        shown.push_back({"the first while the second is held", print(*held), first, second});
    }
    {
        // Never committed, so it is rolled back as the block ends. Declared first, it is destroyed
        // last, after the three data sets built inside it.
        db::Transaction unit(*dm->MainCon());
        const auto held = build({one}, true);
        // The same invoice is built twice in the unit, which must not leave its rows in what the
        // second invoice prints.
        const auto again = build({one}, true);
        const auto built = build({two}, true);
        shown.push_back({"inside a unit of work", print(*built), second, first});
    }
    // Anything the build had set up inside the unit went with the rollback; a new build must not
    // rely on it still being there.
    shown.push_back({"after the unit was rolled back", print(*build({one}, true)), first, second});
    shown.push_back({"both with payments", print(*build({one, two}, true)), first + second, {}});
    // The lines must show and the payments must not, even though earlier runs on this connection
    // had payment rows for the same two documents.
    shown.push_back({"both without payments after runs with them", print(*build({one, two}, false)),
                     {first[0], second[0]}, {first[1], second[1]}});
    const QString earlier = QStringLiteral("Laid over the old boards"), later = QStringLiteral("Laid on new ply");
    // Each set text must show only its own note, so the second print would fail if it still found
    // the text of the first.
    shown.push_back({"a set text", print(*build({one}, false, earlier), kReportSetText), {earlier}, {later}});
    shown.push_back({"another set text after it", print(*build({one}, false, later), kReportSetText), {later}, {earlier}});
    for (const Shown &s : shown) {
        for (const QString &t : s.shows)
            EXPECT_TRUE(s.text.contains(t)) << s.what << ": " << t.toStdString() << "\n" << s.text.toStdString();
        for (const QString &t : s.hides)
            EXPECT_FALSE(s.text.contains(t)) << s.what << ": " << t.toStdString() << "\n" << s.text.toStdString();
    }
}

// ---- print runs and the print type dialog ------------------------------------------

namespace {

// Declares a printer that writes to a PDF in a folder of its own for as long as the object lives.
// The folder comes before the path because the path is made from it, and the destructor takes the
// printer back before the folder is deleted.
struct PdfPrinter {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("printer.pdf"));
    PdfPrinter() { DeclarePdfPrinter(path); }
    ~PdfPrinter() { DeclarePdfPrinter({}); }
};

} // namespace

// Adds the print runs to the invoice data of the base: these tests go through the calls that
// choose, print and mark documents instead of building the tables themselves.
class OEPrintRunTest : public OEDocDataTest {
protected:
    bool printedFlag()
    {
        // Reads the stored flag with a query of its own, so it shows what a run wrote to the
        // database.
        return con->scalar(QStringLiteral("SELECT PRINTED FROM OE WHERE NUMBER = '     123' AND TYPE = 'I'")).toBool();
    }
};

TEST_F(OEPrintRunTest, StandardDocumentCountsAsPrintedOnlyOnPaperOrFile)
{
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")}); // the preview closed
        EXPECT_FALSE(PrintDocumentsFromType(pkStandard, poPreview, QStringLiteral("     123"), dtInvoice));
    }
    EXPECT_FALSE(printedFlag()); // one document is marked by its caller
    // Declared only after the preview, which has to work without it; the following print to
    // poPrinter needs it.
    PdfPrinter printer;
    ui::ScopedScriptedPrompter script;
    EXPECT_TRUE(PrintDocumentsFromType(pkStandard, poPrinter, QStringLiteral("     123"), dtInvoice));
    EXPECT_TRUE(QFileInfo(printer.path).size() > 0);
    // A remittance advice counts whenever it ran, even only previewed.
    script->addAnswers({QStringLiteral("cancel")});
    // Closed in the same way as the standard preview above, which returned false; here the result
    // is true, so the kind of document decides and not the answer.
    EXPECT_TRUE(PrintDocumentsFromType(pkRemittance, poPreview, QStringLiteral("     123"), dtInvoice));
    // File information counts whenever it ran.
    EXPECT_TRUE(PrintDocumentsFromType(pkFileInfo, poPrinter, QStringLiteral("     123"), dtInvoice));
}

TEST_F(OEPrintRunTest, EmailOutputWritesThePdfOpensTheDialogThenRemovesIt)
{
    QTemporaryDir mail;
    // The mail folder is a system setting; it is pointed at an empty temporary folder so that
    // whatever is left behind can be seen.
    setSys(QStringLiteral("MailTemp"), mail.path());
    dm->Sys().close();
    dm->Sys().open();
    QString seenFile, seenSubject, seenId;
    bool existed = false;
    // Stands in for the e-mail dialog. Whether the file exists must be noted inside the call,
    // because the run removes it as soon as the call has returned.
    SetShowEmailDocument([&](const QString &file, const QString &subject, const QString &id, int kind) {
        seenFile = file;
        seenSubject = subject;
        seenId = id;
        existed = QFile::exists(file) && kind == 1;
        return true;
    });
    ui::ScopedScriptedPrompter script;
    EXPECT_TRUE(PrintDocumentsFromType(pkStandard, poEmail, QStringLiteral("     123"), dtInvoice));
    // The hook refers to variables of this test and must not stay set after them.
    SetShowEmailDocument({});
    EXPECT_EQ(QFileInfo(seenFile).fileName(), QStringLiteral("Invoice 123.pdf"));
    EXPECT_TRUE(seenFile.startsWith(mail.path() + QLatin1Char('/')));
    EXPECT_EQ(seenSubject, QStringLiteral("Invoice 123"));
    EXPECT_EQ(seenId, QStringLiteral("C1"));
    EXPECT_TRUE(existed);
    EXPECT_FALSE(QFile::exists(seenFile));
    // Lists folders as well as files, so a working folder left behind would fail too, not just the
    // PDF.
    EXPECT_TRUE(QDir(mail.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // A path below the temporary folder that was never created.
    setSys(QStringLiteral("MailTemp"), mail.filePath(QStringLiteral("missing")));
    dm->Sys().close();
    dm->Sys().open();
    try {
        PrintDocumentsFromType(pkStandard, poEmail, QStringLiteral("     123"), dtInvoice);
        // Reached only when nothing was thrown; without it a run that quietly did nothing would
        // pass.
        ADD_FAILURE() << "a missing mail folder must raise 6578";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6578);
    }
}

TEST_F(OEPrintRunTest, PrinterOutputsNeedAnInstalledPrinter)
{
    // The result depends on the machine, so the test is skipped where a real printer would take
    // the job.
    if (PrinterInstalled())
        GTEST_SKIP() << "this machine has a printer";
    // The first answer is for the message about the printer, the second closes the preview.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("cancel")});
    EXPECT_FALSE(PrintDocumentsFromType(pkStandard, poPrinter, QStringLiteral("     123"), dtInvoice));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().at(0).number, 6547);
    // The preview asks for none.
    EXPECT_FALSE(PrintDocumentsFromType(pkStandard, poPreview, QStringLiteral("     123"), dtInvoice));
    // The count is unchanged, so the preview came up without a second message.
    EXPECT_EQ(script->records().size(), 1);
}

TEST_F(OEPrintRunTest, PrintAllMarksTheUnprintedDocumentsItPrinted)
{
    // A second unprinted invoice, and one printed before.
    for (const auto &[number, printed, desc] : {std::tuple{"     124", false, "Vinyl plank"}, {"     125", true, "Cork tile"}}) {
        // One invoice that the run has to take and one that it has to leave. Their line texts
        // differ from each other and from invoice 123, so each can be told apart in the PDF.
        insert(QStringLiteral("OE"), {{"ID", QStringLiteral("C1")}, {"TYPE", QStringLiteral("I")}, {"NUMBER", QLatin1String(number)},
                                      {"LAYDATE", QDate(2026, 1, 12)}, {"SUBTOTAL", 200.0}, {"FEDTAX", 20.0},
                                      {"POSTED", false}, {"PRINTED", printed}});
        insert(QStringLiteral("OEDet"), {{"Type", QStringLiteral("I")}, {"Number", QLatin1String(number)}, {"RecordNo", 1.0},
                                         {"ParentRec", 0.0}, {"ListOrder", 1}, {"Item", carpet}, {"Desc", QLatin1String(desc)},
                                         {"QtyShip", 2.0}, {"QtyOrder", 2.0}, {"Price", 100.0}, {"Extend", 200.0},
                                         {"Taxable", QStringLiteral("T10")}});
    }
    PdfPrinter printer;
    ui::ScopedScriptedPrompter script;
    // Group 0 takes the documents that are neither printed nor posted, here 123 and 124.
    EXPECT_TRUE(PrintAllDocumentsFromType(pkStandard, poPrinter, 0, dtInvoice));
    // The run over several documents sets the flag itself, unlike the call for a single document,
    // which leaves it to the caller.
    EXPECT_TRUE(printedFlag());
    EXPECT_TRUE(con->scalar(QStringLiteral("SELECT PRINTED FROM OE WHERE NUMBER = '     124' AND TYPE = 'I'")).toBool());
    // The two unprinted invoices, each on its own page with its line and
    // total; the printed one is left out.
    const QString text = PdfText(printer.path);
    // The PDF text has a form feed between pages, so splitting on it gives the text of each page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    const struct {
        const char *number, *line, *total;
    } documents[] = {{"123", "Wool carpet", "$385.00"}, {"124", "Vinyl plank", "$220.00"}};
    for (int i = 0; i < 2; ++i) {
        const auto &d = documents[i];
        // The labels and values are set apart by a varying number of spaces, hence patterns. Line
        // and total are escaped because characters such as the dollar sign and the point have a
        // meaning there. For 124 the total is 200 + 20.
        for (const QString &pattern : {QStringLiteral("Number +%1\n").arg(QLatin1String(d.number)), QRegularExpression::escape(QLatin1String(d.line)),
                                       QStringLiteral("Total +") + QRegularExpression::escape(QLatin1String(d.total))})
            EXPECT_TRUE(pages[i].contains(QRegularExpression(pattern))) << pattern.toStdString() << "\n" << pages[i].toStdString();
    }
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Number +125\n")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Cork tile"))) << text.toStdString();
    // Now nothing is unprinted: nothing prints, nothing counts, and the clerk
    // is told so.
    ui::ScopedScriptedPrompter told({QStringLiteral("ok")});
    EXPECT_FALSE(PrintAllDocumentsFromType(pkStandard, poPrinter, 0, dtInvoice));
    // Stops here if no message came, since the next line reads the first one.
    ASSERT_EQ(told->records().size(), 1);
    EXPECT_EQ(told->records().first().text, QStringLiteral("No records found."));
}

TEST_F(OEPrintRunTest, PrintTypeDialogOffersTheKindsOfDocumentAndRights)
{
    ui::ScopedScriptedPrompter script;
    // A quote offers none of the kinds that belong to an invoice, such as the picking slip or the
    // remittance advice.
    TfrmInvType quote(dtQuote, 0, QStringLiteral("       1"));
    EXPECT_EQ(quote.Offered(), (QStringList{QStringLiteral("Standard Document"), QStringLiteral("Custom Invoice"),
                                            QStringLiteral("Set Text Document")}));
    // Nothing is ticked yet, and printing stays disabled until a kind is chosen.
    EXPECT_FALSE(quote.bbnPrint->isEnabled());
    // The quote form was built before this grant and the invoice form comes after it, so the two
    // lists differ in the document type and in the rights held.
    grant(QStringLiteral("ANN"), 3);
    TfrmInvType invoice(dtInvoice, 0, QStringLiteral("     123"));
    EXPECT_EQ(invoice.Offered(),
              (QStringList{QStringLiteral("Cost Sheet"), QStringLiteral("Standard Document"),
                           QStringLiteral("Custom Invoice"), QStringLiteral("Remittance Advice"),
                           QStringLiteral("Set Text Document"), QStringLiteral("Picking Slip"),
                           QStringLiteral("Layers Work Order"), QStringLiteral("File Information")}));
    TfrmInvType all(dtInvoice, 1, {});
    // The forms are never shown here, so isVisible would be false for every control; isVisibleTo
    // asks whether a control would show together with its form.
    EXPECT_TRUE(all.rgAll->isVisibleTo(&all));
    EXPECT_FALSE(all.bbnPreview->isVisibleTo(&all));
    TfrmInvType some(dtQuote, 2, {});
    // With 2 as the second argument the group choice is hidden, while 1 shows it and hides the
    // preview button.
    EXPECT_FALSE(some.rgAll->isVisibleTo(&some));
    if (!qEnvironmentVariableIsEmpty("ZARN_ARTEFACTS")) {
        invoice.show();
        invoice.grab().save(qEnvironmentVariable("ZARN_ARTEFACTS") + QStringLiteral("/print-type.png"));
    }
}

TEST_F(OEPrintRunTest, EditorPrintThroughTheDialogClosesWithOkOnlyWhenPrinted)
{
    InstallPrintTypeChoice();
    PdfPrinter printer;
    ui::ScopedScriptedPrompter script;
    TfrmInvType form(dtInvoice, 0, QStringLiteral("     123"));
    // The check boxes have the order of Offered(), so the position of a name in that list also
    // finds its box.
    form.rptTypes->CheckBox(form.Offered().indexOf(QStringLiteral("Standard Document")))->click();
    EXPECT_TRUE(form.bbnPrint->isEnabled());
    form.bbnPrint->click();
    // The dialog closes with Accepted because the standard document went to the printer.
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TfrmInvType picking(dtInvoice, 0, QStringLiteral("     123"));
    picking.rptTypes->CheckBox(picking.Offered().indexOf(QStringLiteral("Picking Slip")))->click();
    script->addAnswers({QStringLiteral("ok")}); // every pickable line
    picking.bbnPrint->click();
    // The answer has been used, so the line choice of the picking slip really came up.
    EXPECT_EQ(script->remaining(), 0);
    // A picking slip is not the document itself: the dialog ends with Rejected even though the
    // line choice was confirmed, and so its caller does not take the invoice as printed.
    EXPECT_EQ(picking.result(), QDialog::Rejected);
    // The installed choice is shared by the whole program and must not reach later tests.
    EditorDialogAnswers().documentTypeToPrint = {};
}

TEST_F(OEPrintRunTest, OrderEntryPrintAllRunsThroughTheShellRoutines)
{
    InstallPrintTypeChoice();
    PdfPrinter printer;
    {
        // An answer starting with "do" presses the named button of the dialog that is open.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")}); // the output dialog
        // The routine is found by its name, so the types given here have to match those it was
        // registered with. The extra parentheses keep the commas of the template arguments from
        // splitting the macro's arguments.
        EXPECT_EQ((CallShellRoutine<int, QWidget *, int, int, int, int>(QStringLiteral("PrintSeveralDocumentsFromType"),
                                                                         nullptr, pkStandard, poDialog, 0, dtInvoice)),
                  1);
    }
    EXPECT_TRUE(printedFlag());
    EXPECT_GT(QFileInfo(printer.path).size(), 0);
    {
        // Cancelling the choice of documents has to come back as false, with nothing printed.
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_FALSE((CallShellRoutine<bool, int>(QStringLiteral("PrintSelectiveDocuments"), int(dtQuote))));
    }
    // The routines are registered by name for the whole program; they are taken out so that later
    // tests start without them.
    for (const char *name : {"PrintSeveralDocumentsFromType", "PrintAllDocuments", "PrintSelectiveDocuments"})
        UnregisterShellRoutine(QString::fromLatin1(name));
    EditorDialogAnswers().documentTypeToPrint = {};
}

namespace {

// Answers from a script and remembers the addressee of each e-mail dialog.
class MailPrompter : public ui::ScriptedPrompter {
public:
    using ui::ScriptedPrompter::ScriptedPrompter;
    // One address and the attachments for each e-mail dialog that came up, in that order.
    QStringList to, attachments;

protected:
    int doRunModal(QDialog &dialog) override
    {
        // The fields are read before the scripted answer is given, because the dialog is finished
        // once the base call returns. Other dialogs go straight to the script.
        if (auto *mail = qobject_cast<TfrmRaveEmail *>(&dialog)) {
            to << mail->edTo->text();
            attachments << mail->CurrentAttachments();
        }
        return ui::ScriptedPrompter::doRunModal(dialog);
    }
};

} // namespace

TEST_F(OEPrintRunTest, EmailedDocumentIsAddressedToTheCustomerAndNotSentOnCancel)
{
    con->execute(QStringLiteral("UPDATE Cust SET EMAIL = 'jo@example.com' WHERE ID = 'C1'"));
    QTemporaryDir mail;
    setSys(QStringLiteral("MailTemp"), mail.path());
    dm->Sys().close();
    dm->Sys().open();
    InstallPrintTypeChoice();
    auto owned = std::make_unique<MailPrompter>(QStringList{QStringLiteral("cancel")});
    // Ownership goes to setPrompter, so this plain pointer is kept for reading the results. It is
    // valid only until another prompter is set.
    MailPrompter *prompter = owned.get();
    // The previous prompter is handed back here and has to be kept, as it is put back at the end.
    auto previous = ui::setPrompter(std::move(owned));
    // The PDF went to a file, so the invoice counts as printed even when the
    // e-mail is not sent; the file is gone afterwards.
    EXPECT_TRUE(PrintDocumentsFromType(pkStandard, poEmail, QStringLiteral("     123"), dtInvoice));
    EXPECT_EQ(prompter->to, QStringList{QStringLiteral("jo@example.com")});
    // Stops here if there is no attachment, since the next lines read the first one.
    ASSERT_EQ(prompter->attachments.size(), 1);
    EXPECT_EQ(QFileInfo(prompter->attachments.first()).fileName(), QStringLiteral("Invoice 123.pdf"));
    EXPECT_FALSE(QFile::exists(prompter->attachments.first()));
    // Put back only after the last look at the recorded values, because the recording prompter is
    // given up with this call.
    ui::setPrompter(std::move(previous));
    SetShowEmailDocument({});
    for (const char *name : {"PrintSeveralDocumentsFromType", "PrintAllDocuments", "PrintSelectiveDocuments"})
        UnregisterShellRoutine(QString::fromLatin1(name));
    EditorDialogAnswers().documentTypeToPrint = {};
}

TEST_F(OEPrintRunTest, EmailRunOfPrintAllMarksOnlyTheDocumentsWhoseEmailsWentOut)
{
    // Declared before the mail settings are written, so that they go to a configuration folder of
    // this test.
    ScopedConfigHome home;
    // A small mail server inside the test; it records the messages it accepts and the test reads
    // them back by number, starting at 1.
    zarn::test::SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty()) << sink.error().toStdString();
    ASSERT_TRUE(base::WriteSmtpSettings({sink.host(), QStringLiteral("shop@shop.example")}));
    con->execute(QStringLiteral("UPDATE Cust SET EMAIL = 'jo@example.com' WHERE ID = 'C1'"));
    // The server refuses this address, which makes invoice 124 fail while 123 goes out in the same
    // run.
    insert(QStringLiteral("Cust"), {{"ID", QStringLiteral("C2")}, {"COMPANY", QStringLiteral("Refusing")},
                                    {"BUSRES", true}, {"EMAIL", QStringLiteral("reject@example.com")}});
    // A second unprinted invoice (refused by the server), a printed one and a
    // posted one (neither in group 0).
    const std::pair<const char *, const char *> others[] = {
        {"     124", "C2"}, {"     125", "C1"}, {"     126", "C1"}};
    // Only 124 joins 123 in the run: 125 is already printed and 126 is posted. None of the three
    // has lines, which the run has to cope with.
    for (const auto &[number, id] : others)
        insert(QStringLiteral("OE"), {{"ID", QString::fromLatin1(id)}, {"TYPE", QStringLiteral("I")},
                                      {"NUMBER", QString::fromLatin1(number)}, {"LAYDATE", QDate(2026, 1, 12)},
                                      {"POSTED", QLatin1String(number) == QLatin1String("     126")},
                                      {"PRINTED", QLatin1String(number) == QLatin1String("     125")}});
    QTemporaryDir mail;
    setSys(QStringLiteral("MailTemp"), mail.path());
    dm->Sys().close();
    dm->Sys().open();
    // Send All: 123 goes out, 124 is refused (told); the dialog stays open
    // with 124 listed and is closed with Cancel.
    QStringList listed;
    {
        // The answers in order: press Send All, say yes to the question 5156, confirm the message
        // 6026 about the refused one, then close the dialog.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnSendAll"), QStringLiteral("yes"), QStringLiteral("ok"),
                                           QStringLiteral("cancel")});
        // False because the dialog ended with Cancel, even though one e-mail was sent; the flags
        // below, not this result, tell which documents went out.
        EXPECT_FALSE(PrintAllDocumentsFromType(pkStandard, poEmail, 0, dtInvoice));
        QStringList numbers;
        for (const auto &r : script->records())
            numbers << QString::number(r.number);
        EXPECT_EQ(numbers, (QStringList{"5156", "6026"})) << numbers.join(',').toStdString();
    }
    const QJsonObject first = sink.message(1);
    EXPECT_EQ(first[QStringLiteral("subject")].toString(), QStringLiteral("Invoice 123"));
    EXPECT_EQ(first[QStringLiteral("attachments")].toArray().size(), 1);
    EXPECT_TRUE(sink.message(2).isEmpty()); // one e-mail per unprinted, unposted invoice: 124 refused
    // Marked by its own e-mail, so the refusal of the next document does not undo it.
    EXPECT_TRUE(printedFlag());
    EXPECT_FALSE(con->scalar(QStringLiteral("SELECT PRINTED FROM OE WHERE NUMBER = '     124'")).toBool());
    // Nothing of the run is left in the mail folder.
    EXPECT_TRUE(QDir(mail.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// ---- the other print kinds ----------------------------------------------------------

namespace {

// The option dialogs answered by the test; reset as the test ends.
struct OptionAnswers {
    // Done in a destructor so that the hooks are emptied even when a failed ASSERT leaves the test
    // early.
    ~OptionAnswers() { OEDocOptionDialogs() = {}; }
};

} // namespace

TEST_F(OEPrintRunTest, CustomInvoicePrintsTheColumnsAndTextItsOptionsChose)
{
    OptionAnswers reset;
    struct Case {
        TCustomInvoiceChoice choice;
        QStringList present, absent;
    };
    // The two choices are the extremes: every column with a text, and just description and
    // extended amount without one.
    TCustomInvoiceChoice all;
    all.text = {QStringLiteral("Thank you for your business.")};
    all.itemNo = all.description = all.unitOfMeasure = all.itemPrice = all.ordered = all.shipped = all.extended = true;
    TCustomInvoiceChoice some;
    some.description = some.extended = true;
    const Case cases[] = {
        {all,
         {"CARPET", "Wool carpet", "Unit Price", "Ordered", "Shipped", "MTR", "$109.99", "$329.97",
          "Thank you for your business.", "$385.00"},
         {}},
        {some, {"Wool carpet", "Amount", "$329.97", "$385.00"}, {"CARPET", "Unit Price", "Ordered", "Thank you"}},
    };
    for (const Case &c : cases) {
        // A new printer and folder for each case, so the text of one case cannot be read again in
        // the next.
        PdfPrinter printer;
        // Takes the place of the options dialog: it fills in the case's choice and returns true,
        // as OK would.
        OEDocOptionDialogs().customInvoice = [&](TCustomInvoiceChoice &out) {
            out = c.choice;
            return true;
        };
        ui::ScopedScriptedPrompter script;
        EXPECT_TRUE(PrintDocumentsFromType(pkCustomInvoice, poPrinter, QStringLiteral("     123"), dtInvoice));
        const QString text = PdfText(printer.path);
        // The search is case sensitive: "CARPET" is the item number and is not found in "Wool
        // carpet". The total of $385.00 is expected in both cases, so it does not depend on the
        // columns.
        for (const QString &s : c.present)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
    // Cancelled options print nothing.
    PdfPrinter printer;
    // False stands for Cancel: the run ends before any output.
    OEDocOptionDialogs().customInvoice = [](TCustomInvoiceChoice &) { return false; };
    ui::ScopedScriptedPrompter script;
    EXPECT_FALSE(PrintDocumentsFromType(pkCustomInvoice, poPrinter, QStringLiteral("     123"), dtInvoice));
    // The path is new and was never written to, so a missing file shows that nothing was printed,
    // not even an empty document.
    EXPECT_FALSE(QFile::exists(printer.path));
}

TEST_F(OEPrintRunTest, SetTextDocumentAndPickingSlipPrintWhatTheirDialogsGave)
{
    OptionAnswers reset;
    // Takes the place of the text dialog and also checks that the run passes the stored number
    // with its padding.
    OEDocOptionDialogs().textInvoice = [](TDocType, const QString &number, QStringList &description, QStringList &notes) {
        EXPECT_EQ(number, QStringLiteral("     123"));
        description = {QStringLiteral("Supply and lay wool carpet"), QStringLiteral("to lounge and hall.")};
        notes = {QStringLiteral("Furniture moved by the owner.")};
        return true;
    };
    {
        // The block gives the printer back at its end, before the picking slip declares its own.
        PdfPrinter printer;
        ui::ScopedScriptedPrompter script;
        EXPECT_TRUE(PrintDocumentsFromType(pkSetText, poPrinter, QStringLiteral("     123"), dtInvoice));
        const QString text = PdfText(printer.path);
        if (!qEnvironmentVariableIsEmpty("ZARN_ARTEFACTS"))
            QFile::copy(printer.path, qEnvironmentVariable("ZARN_ARTEFACTS") + QStringLiteral("/set-text.pdf"));
        // The amounts are those of the whole document: subtotal 350, total 385 and, after the
        // payment of 100, 285.
        for (const char *s : {"Supply and lay wool carpet", "to lounge and hall.", "Furniture moved by the owner.",
                              "$350.00", "$385.00", "$285.00"})
            EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("$329.97"))) << "no lines on a set-text document";
    }
    {
        // All pickable lines as the dialog offers them: the carpet as its two
        // cuts, the underlay lines; never the kit itself, and no prices.
        PdfPrinter printer;
        // The dialog opens with all lines ticked, so a plain OK takes them all.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_TRUE(PrintDocumentsFromType(pkPickingSlip, poPrinter, QStringLiteral("     123"), dtInvoice));
        const QString text = PdfText(printer.path);
        for (const char *s : {"Picking Slip", "Wool carpet", "Lounge", "Hall", "Kit underlay", "Foam underlay",
                              "Unassigned"})
            EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
        // Looking for the bare dollar sign rules out any formatted amount, whatever its value.
        for (const char *s : {"Stair kit", "$"})
            EXPECT_FALSE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    }
    // Cancelled line choice: nothing prints.
    ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
    EXPECT_FALSE(PrintDocumentsFromType(pkPickingSlip, poPreview, QStringLiteral("     123"), dtInvoice));
}

TEST_F(OEPrintRunTest, PickingSlipListsOnlyStockTypeLinesAllTicked)
{
    ui::ScopedScriptedPrompter script;
    TfrmPickingSlipDetails form(QStringLiteral("     123"), QStringLiteral("I"));
    // Carpet, kit carpet, kit underlay, foam underlay (types 0); the kit (6) never.
    ASSERT_EQ(form.dbgItems->topLevelItemCount(), 4);
    // The selection holds record numbers, not positions in the list: the kit is record 2, so the
    // numbers jump from 1 to 3.
    EXPECT_EQ(form.GetSelection(), (QList<int>{1, 3, 4, 5}));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.mniNoneClick();
    // OK follows the ticks: a slip without lines cannot be confirmed.
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // Positions start at 0, so row 3 is the fourth one, the foam underlay with record number 5.
    form.dbgItems->setCurrentItem(form.dbgItems->topLevelItem(3));
    // Space ticks the current row; the event is sent straight to the list because the form is not
    // shown.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(form.dbgItems, &space);
    EXPECT_EQ(form.GetSelection(), QList<int>{5});
    EXPECT_TRUE(form.bbnOK->isEnabled());
    EXPECT_TRUE(form.IsTicked(3));
    EXPECT_FALSE(form.IsTicked(0));

    // A value that no line has, so it would be noticed if Cancel cleared or replaced the list.
    QList<int> kept{42};
    script->addAnswers({QStringLiteral("cancel")});
    EXPECT_FALSE(ExecutePickingSlipDetails(QStringLiteral("     123"), QStringLiteral("I"), &kept));
    EXPECT_EQ(kept, QList<int>{42});
    script->addAnswers({QStringLiteral("ok")});
    EXPECT_TRUE(ExecutePickingSlipDetails(QStringLiteral("     123"), QStringLiteral("I"), &kept));
    // The old 42 is gone: OK replaces the list instead of adding to it.
    EXPECT_EQ(kept, (QList<int>{1, 3, 4, 5}));
    // A document without pickable lines: nothing listed, OK disabled.
    TfrmPickingSlipDetails none(QStringLiteral("     999"), QStringLiteral("I"));
    EXPECT_EQ(none.dbgItems->topLevelItemCount(), 0);
    EXPECT_FALSE(none.bbnOK->isEnabled());
}

TEST_F(OEPrintRunTest, EmailRunOfCustomInvoicesSkipsADocumentWhoseOptionsWereCancelled)
{
    OptionAnswers reset;
    ScopedConfigHome home;
    zarn::test::SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty()) << sink.error().toStdString();
    ASSERT_TRUE(base::WriteSmtpSettings({sink.host(), QStringLiteral("shop@shop.example")}));
    con->execute(QStringLiteral("UPDATE Cust SET EMAIL = 'jo@example.com' WHERE ID = 'C1'"));
    insert(QStringLiteral("OE"), {{"ID", QStringLiteral("C1")}, {"TYPE", QStringLiteral("I")},
                                  {"NUMBER", QStringLiteral("     124")}, {"LAYDATE", QDate(2026, 1, 12)},
                                  {"POSTED", false}, {"PRINTED", false}});
    QTemporaryDir mail;
    setSys(QStringLiteral("MailTemp"), mail.path());
    dm->Sys().close();
    dm->Sys().open();
    int asked = 0;
    OEDocOptionDialogs().customInvoice = [&](TCustomInvoiceChoice &c) {
        // The choice is filled in for both documents, so the second is skipped because of the
        // returned false and not for want of columns.
        c.description = c.extended = true;
        return ++asked == 1; // the second document's options are cancelled
    };
    {
        // Two answers are enough, with none for closing the dialog: only the e-mail of the first
        // invoice was there to send, and it was accepted.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnSendAll"), QStringLiteral("yes")});
        // False although the sending went well, because one document of the run was left out.
        EXPECT_FALSE(PrintAllDocumentsFromType(pkCustomInvoice, poEmail, 0, dtInvoice));
        EXPECT_EQ(script->remaining(), 0);
    }
    // The options are asked for once per document, and cancelling one does not keep the other from
    // being sent.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sink.message(1)[QStringLiteral("subject")].toString(), QStringLiteral("Invoice 123"));
    EXPECT_TRUE(sink.message(2).isEmpty());
    EXPECT_TRUE(printedFlag());
    // The skipped invoice keeps its flag, so the next run over the unprinted documents picks it up
    // again.
    EXPECT_FALSE(con->scalar(QStringLiteral("SELECT PRINTED FROM OE WHERE NUMBER = '     124'")).toBool());
}
