// The purchase order listings on the demonstration shop, read back from the
// PDF they make and from the report's own rows.
#include "ProgramPrint.h"
#include "ReportUnitTest.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/PurchaseOrderReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

#include <optional>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Both ends belong to the range: orders and receipts dated exactly on the first and on the last of
// March are expected in the listings. The rows of the tests are dated relative to these two
// constants, so moving one of them moves the data as well as the dialogs' dates.
const QDate kStart(2026, 3, 1), kEnd(2026, 3, 31);

// Common ground of the listing tests. It empties the purchase order tables, adds two vendors, two
// customers and a user with an extra right, and collects what the dialogs refuse. The fixtures
// derived from it call its SetUp first and then add orders of their own, since anything put into
// IP or IPDET earlier would be deleted here.
class PurchaseOrderListings : public ReportUnitTest {
protected:
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        // A refusal is recorded here in place of the handler that was set before, so a test can
        // compare its number and arguments. The lambda holds `this`, which is why the former
        // handler is kept for TearDown.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        for (const char *table : {"IP", "IPDET"})
            con->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Ids are stored padded with blanks on the left to six characters. The listings print them
        // trimmed, so '  V901' is looked for as "V901" in the texts.
        con->execute(QStringLiteral("INSERT INTO Vend (ID, Company) VALUES ('  V901', 'Kiwi Carpets Ltd'), "
                                    "('  V902', 'Abel Looms')"));
        // One customer of each kind: with BusRes FALSE the purchase order report puts the first
        // name before Company, with BusRes TRUE it prints Company alone although a first name and
        // a title are stored.
        con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, BusRes, FirstName, Title) VALUES "
                                    "('  B901', 'Ruru', FALSE, 'Ana', ''), ('  B902', 'Tui Interiors', TRUE, 'Sam', 'Mr')"));
        // Menu right 3 of the common rights for one user only.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 941)"));
        // The right reaches the user through the group: LEVELS puts COSTS into 941 and LISTS gives
        // 941 the menu number. NOCOSTS, the other user of the tests, gets no row here, and the
        // purchase order report leaves out its cost columns for that name.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (941, 'QX', 3)"));
    }
    // Puts the former handler back, because the one set in SetUp refers to this fixture and must
    // not be called once the fixture is gone.
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // Makes the dialog for a user with the range already filled in. The dates go both into the
    // user's record and into the two edits, so that the two agree when OK is pressed. An invalid
    // QDate turns into an empty text, which is how a test leaves a date out. The caller owns the
    // form and has to keep it alive while reading its Writer().
    template <typename Form>
    std::unique_ptr<Form> dialogFor(const char *user, QDate start = kStart, QDate end = kEnd)
    {
        auto form = TZarnReportBase::Create<Form>(con, nullptr, QLatin1String(user));
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        form->rptDateRange->edStart->setText(start.toString(form->rptDateRange->EditFormat()));
        form->rptDateRange->edEnd->setText(end.toString(form->rptDateRange->EditFormat()));
        return form;
    }

    // The cells of the report's row whose cells hold `cell`.
    static QStringList rowWith(TKvoReport &r, const QString &cell)
    {
        // The cell has to match as a whole, not as a part: "PR00000001" finds the row with exactly
        // that cell. Lines without column widths are passed over, and the first match in report
        // order wins. Without a match the list is empty, so callers check the size before indexing
        // or read with value().
        for (int i = 0; i < r.LineCount(); ++i)
            if (r.Line(i).texts.contains(cell) && r.Line(i).widths)
                return r.Line(i).texts;
        return {};
    }
    // The lines of `text` after the first holding `needle`, trimmed.
    static QStringList linesAfter(const QString &text, const QString &needle, int count)
    {
        // Works on the text read back from the PDF. The line with the needle is not part of the
        // result, and blank lines count towards `count` as empty strings. Only the first match is
        // used; near the end of the text the result may be shorter than asked for, and it is empty
        // when nothing matches.
        const QStringList all = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].contains(needle)) {
                QStringList out;
                for (qsizetype j = i + 1; j < all.size() && out.size() < count; ++j)
                    out << all[j].trimmed();
                return out;
            }
        return {};
    }

    // OK with an end before the start (`order`, arguments 4 and 4), without a
    // start (6042, 32) or without an end (6042, 33): refused, the dialog stays
    // open; `then` sees each dialog afterwards.
    template <typename Form>
    void expectDateRefusals(int order, const std::function<void(Form &)> &then = {})
    {
        // With 10 March as the day, the first case asks for 10 March to 9 March, one day too
        // short. The other two leave out one date each, and there the argument tells which: 32 for
        // the start, 33 for the end. The message for the wrong order differs between reports and
        // is therefore a parameter.
        const QDate day(2026, 3, 10);
        for (const auto &[start, end, message, inserted] :
             {std::tuple{day, day.addDays(-1), order, QList<int>{4, 4}}, std::tuple{QDate(), day, 6042, QList<int>{32}},
              std::tuple{day, QDate(), 6042, QList<int>{33}}}) {
            SCOPED_TRACE(message);
            // The list lives as long as the fixture, so it is emptied for each case; otherwise the
            // count of exactly one below would fail from the second case on.
            refusals.clear();
            auto form = dialogFor<Form>("COSTS", start, end);
            EXPECT_FALSE(form->PressOK());
            // Guards the two index accesses that follow. A failed ASSERT leaves this helper only,
            // not the test that called it.
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].number(), message);
            EXPECT_EQ(refusals[0].inserted(), inserted);
            // Checks that the number yields some text with these arguments, not how it is worded.
            EXPECT_FALSE(LoadZarnResString(message, inserted).isEmpty());
            // The default is an empty std::function, which would throw when called. The callback
            // gets the dialog still open and with the refused dates in it, so it can change a
            // choice and press OK again.
            if (then)
                then(*form);
        }
    }

    // Filled by the handler set in SetUp, in the order in which the refusals come.
    std::vector<EZarnException> refusals;
    ZarnExceptionHandler kept;
};

// ---- the purchase order report ------------------------------------------------------

enum Status { sAll, sUnposted, sPosted, sReceipted, sBackOrder, sClosed, sCancelled };

// One purchase order together with what the report should make of it. The flags are QVariants
// because a column can be true, false or empty, and the tests need all three. `letter` is the
// state printed beside the number; `listed` names the status choices that should show the order,
// and "All" is left out since the status test adds it itself.
struct Order {
    const char *number, *vendor;
    QVariant type;
    const char *customer;
    QDate raised, required;
    QVariant posted, received, closed, docketed, cancelled;
    const char *letter;
    QList<Status> listed; // besides "All"
};

// An invalid QVariant, bound wherever a column is to stay empty. It has to stand above the order
// table, which copies it: objects of one source file are initialised in the order of their
// definition.
const QVariant kNone;

// The orders of the report's tests: each flag combination of the legend,
// empty flags, an order without lines and two outside one date type.
const Order kOrders[] = {
    {"PR00000001", "  V901", kNone, "", kStart, kStart.addDays(7), true, false, false, false, false, "P", {sPosted}},
    {"PR00000002", "  V901", QStringLiteral("P"), "  B902", kStart.addDays(1), kStart.addDays(8), true, true, false,
     false, false, "B", {sBackOrder}},
    {"PR00000003", "  V901", QStringLiteral("M"), "", kStart.addDays(2), kStart.addDays(9), true, true, false, false, true,
     "X", {sCancelled}},
    {"PR00000004", "  V901", kNone, "", kEnd, kEnd, kNone, kNone, kNone, kNone, kNone, "U", {sUnposted}},
    {"PR00000005", "  V902", kNone, "", kStart.addDays(3), kStart.addDays(10), true, true, true, false, false, "R",
     {sReceipted}},
    {"PR00000006", "  V902", kNone, "", kStart.addDays(4), kStart.addDays(11), true, true, true, true, false, "C",
     {sClosed}},
    {"PR00000009", "  V902", kNone, "", kStart.addDays(5), kStart.addDays(12), true, kNone, kNone, kNone, kNone, "P",
     {sPosted}},
    // Docketed before it was closed: "Closed" lists it by its docket alone.
    {"PR00000010", "  V902", kNone, "", kStart.addDays(6), kStart.addDays(13), true, true, false, true, false, "B",
     {sBackOrder, sClosed}},
    // Raised before the range, required in it; raised in it, required after.
    {"PR00000007", "  V902", kNone, "", kStart.addDays(-1), kStart.addDays(14), true, false, false, false, false, "P", {sPosted}},
    {"PR00000008", "  V902", kNone, "", kStart.addDays(7), kEnd.addDays(1), true, false, false, false, false, "P", {sPosted}},
};

// Stores the orders of the table with their lines. The vendors' totals, the customers and the
// letters checked in the tests all follow from these rows, so a new line or order inside the range
// changes the expected amounts too.
class POReport : public PurchaseOrderListings {
protected:
    void SetUp() override
    {
        // Has to come first, as it clears IP and IPDET and adds the vendors and customers the
        // orders refer to.
        PurchaseOrderListings::SetUp();
        // An empty customer text is stored as no value rather than as an empty string, and the
        // flags go in as they stand in the table, empty ones included.
        for (const Order &o : kOrders)
            con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, TYPE, CUSTID, [DATE], REQUIREDDATE, POSTED, PORECEIPT, "
                                        "CLOSED, APDOCKET, CANCELED) VALUES (:N, :V, :T, :C, :D, :R, :P, :PR, :CL, :AP, :CA)"),
                         {{QStringLiteral("N"), QLatin1String(o.number)},
                          {QStringLiteral("V"), QLatin1String(o.vendor)},
                          {QStringLiteral("T"), o.type},
                          {QStringLiteral("C"), *o.customer ? QVariant(QLatin1String(o.customer)) : QVariant()},
                          {QStringLiteral("D"), o.raised},
                          {QStringLiteral("R"), o.required},
                          {QStringLiteral("P"), o.posted},
                          {QStringLiteral("PR"), o.received},
                          {QStringLiteral("CL"), o.closed},
                          {QStringLiteral("AP"), o.docketed},
                          {QStringLiteral("CA"), o.cancelled}});
        // Only items A and C get a record in ITEM. The lines of B, D and E are looked up in the
        // report all the same, so a line whose item is unknown must still be listed.
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, REALNO, [DESC]) VALUES ('PRT-ITEM-A', 'Harbour Blue', 'Loop'), "
                                    "('PRT-ITEM-C', 'Sand', 'Twist')"));
        // One document number of two types, each its own customer.
        document(QStringLiteral("O"), QStringLiteral("PRD00001"), QStringLiteral("  B901"), 10);
        document(QStringLiteral("I"), QStringLiteral("PRD00001"), QStringLiteral("  B902"), 10);
        // A line's value is the quantity still to come times the cost: here 10 x 2.50 = 25.00, as
        // nothing has been received.
        poLine("PR00000001", "PRT-ITEM-A", 10, kNone, 2.5);
        // 4 ordered less 4 received leaves 0. The cost of 7 is there so that the expected 0.00 can
        // only come from the quantity.
        poLine("PR00000001", "PRT-ITEM-B", 4, 4.0, 7); // received in full
        // 6 - 2 = 4 still to come, at 3.333 each: 13.332, printed and summed as 13.33.
        poLine("PR00000002", "PRT-ITEM-C", 6, 2.0, 3.333);
        poLine("PR00000003", "PRT-ITEM-D", 1, kNone, 1, "PRD00001", "O");
        poLine("PR00000003", "PRT-ITEM-E", 1, kNone, 1, "PRD00001", "I");
        poLine("PR00000005", "PRT-ITEM-F", 2, kNone, 5);
        poLine("PR00000006", "PRT-ITEM-G", 1, kNone, 100);
        poLine("PR00000009", "PRT-ITEM-H", 1, kNone, 1);
        poLine("PR00000010", "PRT-ITEM-I", 1, kNone, 1);
        // This order was raised on 28 February, so its line adds nothing to the second vendor's
        // total while the range goes by the raise date. The next one, raised on 8 March, does add
        // its 1.00.
        poLine("PR00000007", "PRT-ITEM-J", 1, kNone, 1);
        poLine("PR00000008", "PRT-ITEM-K", 1, kNone, 1);
    }

    // Adds one order line. `received` may be kNone for a line without any receipt, and the whole
    // quantity is then expected as outstanding. `document` and `type` matter for an order of type
    // M, whose lines each name their own document; left empty they are stored as no value. Both
    // are read at their first character and must not be null pointers.
    void poLine(const char *number, const char *item, double qty, const QVariant &received, double cost,
                const char *document = "", const char *type = "")
    {
        con->execute(QStringLiteral("INSERT INTO IPDET (NUMBER, ITEM, [DESC], QTY, QTYREC, COST, UOFM, PONUMBER, POTYPE) "
                                    "VALUES (:N, :I, 'Berber loop pile', :Q, :R, :C, 'SQM', :PN, :PT)"),
                     {{QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("I"), QLatin1String(item)},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("R"), received},
                      {QStringLiteral("C"), money(cost)},
                      {QStringLiteral("PN"), *document ? QVariant(QLatin1String(document)) : QVariant()},
                      {QStringLiteral("PT"), *type ? QVariant(QLatin1String(type)) : QVariant()}});
    }
};

TEST_F(POReport, IsRegisteredUnderItsCatalogueNameWithItsDefaultsInOrder)
{
    // Fills the registry from which the entry is then looked up by the name of the form's class.
    InstallReportUnits();
    const auto entry = FindReportEntry(QStringLiteral("TfrmPOReport"));
    ASSERT_TRUE(entry && entry->DataForm);
    EXPECT_EQ(entry->Name, QStringLiteral("Purchase Order Report"));
    EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    TDefaultList defaults;
    entry->DataForm->GetReportDefaults(defaults);
    // The registry is emptied again once all that is needed from the entry has been read. The
    // dialog further down is created directly and does not need it.
    ClearReportRegistrations();
    QStringList names;
    for (int i = 0; i < defaults.Count(); ++i)
        names << defaults.List(i).Name;
    // Compares the last three defaults and their order; what comes before them is left open.
    EXPECT_EQ(names.mid(names.size() - 3),
              (QStringList{QStringLiteral("rptDates"), QStringLiteral("rptDateType"), QStringLiteral("rptStatues")}));
    auto form = dialogFor<TfrmPOReport>("COSTS");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Purchase Order Report"));
    EXPECT_EQ(form->rptDateType->Items(), (QStringList{QStringLiteral("Create"), QStringLiteral("Required")}));
    // The order of these captions is also the order of the Status values, which the status test
    // passes to the group as item indexes. A choice added or moved here needs the same change in
    // the enum.
    EXPECT_EQ(form->rptStatues->Items(),
              (QStringList{QStringLiteral("All"), QStringLiteral("Unposted"), QStringLiteral("Posted"),
                           QStringLiteral("Receipted"), QStringLiteral("On Back Order"), QStringLiteral("Closed"),
                           QStringLiteral("Cancelled")}));
    // Untouched, the dialog selects by the create date and lists all states.
    EXPECT_EQ(form->rptDateType->ItemIndex(), 0);
    EXPECT_EQ(form->rptStatues->ItemIndex(), 0);
}

TEST_F(POReport, ListsEveryLineByVendorWithItsStateLetterTotalsForTheCostRightAndTheLegendAlways)
{
    // The same orders are printed for both users. What does not depend on the cost right is
    // checked in both passes, the amounts only in the first.
    for (bool costs : {true, false}) {
        SCOPED_TRACE(costs ? "with the cost right" : "without it");
        auto form = dialogFor<TfrmPOReport>(costs ? "COSTS" : "NOCOSTS");
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        TKvoReport &r = form->Writer();
        // Without the right the last two columns, unit cost and total cost, are gone: 13 columns
        // become 11, the width shrinks by 26, and "Units" becomes the last caption.
        EXPECT_EQ(r.ReportWidth, costs ? 191 : 165);
        EXPECT_TRUE(text.contains(QStringLiteral("Purchase Order Report.")));
        const qsizetype columns = costs ? 13 : 11;
        const QStringList captions = rowWith(r, QStringLiteral("P.O. #"));
        ASSERT_EQ(captions.size(), columns);
        EXPECT_EQ(captions.last(), costs ? QStringLiteral("Total Cost") : QStringLiteral("Units"));

        // Each order once, its letter beside it; the range by the raise date.
        for (const Order &o : kOrders) {
            SCOPED_TRACE(o.number);
            // PR00000001 has two lines but is expected once, since its number prints on the first
            // of them only. PR00000007 was raised a day before the range and must not appear at
            // all.
            const QStringList found = linesWith(text, QLatin1String(o.number));
            const bool inRange = o.raised >= kStart && o.raised <= kEnd;
            ASSERT_EQ(found.size(), inRange ? 1 : 0) << text.toStdString();
            if (!inRange)
                continue;
            // After simplified() the words are one blank apart, so section 1 is the word right
            // behind the number. The check after it asks the same of the report's own row, where
            // the letter is the second cell.
            EXPECT_EQ(found[0].simplified().section(QLatin1Char(' '), 1, 1), QLatin1String(o.letter)) << found[0].toStdString();
            EXPECT_EQ(rowWith(r, QLatin1String(o.number)).value(1), QLatin1String(o.letter));
        }
        // Vendors in their key's order, each heading its own orders.
        const qsizetype v1 = text.indexOf(QStringLiteral("Vendor : V901 - Kiwi Carpets Ltd")),
                        v2 = text.indexOf(QStringLiteral("Vendor : V902 - Abel Looms"));
        // indexOf gives -1 for a missing heading, so the first heading is checked to exist before
        // the comparisons that build on it.
        ASSERT_GE(v1, 0);
        ASSERT_GT(v2, v1);
        // The first vendor's last order has to stand above the second heading and the second
        // vendor's first order below it.
        EXPECT_LT(text.indexOf(QStringLiteral("PR00000004")), v2);
        EXPECT_GT(text.indexOf(QStringLiteral("PR00000005")), v2);

        // The second line of an order leaves the order's cells empty.
        const QStringList full = rowWith(r, QStringLiteral("PRT-ITEM-B"));
        // Makes the index accesses below valid; cell 12 exists only in the wide form with 13
        // columns.
        ASSERT_EQ(full.size(), columns);
        EXPECT_EQ(full.mid(0, 4), QStringList(4, QString()));
        // Received in full: still listed, nothing to come and no value.
        EXPECT_EQ(full[9], db::formatValue(db::FieldType::Double, 0.0, form->QtyFormat));
        if (costs) {
            EXPECT_EQ(full[12], MoneyText(db::Money(), form->PriceFormat));
        }
        // A stock order has no customer; a customer order its own; a multi
        // order's line the customer of its own document, by number and type.
        struct Customer {
            const char *item, *id, *name;
        };
        // The four items cover the kinds of order: A on one without a type, C on type P with the
        // customer in the order itself, D and E on type M with the customer found through the
        // line's document. Cells 4 and 5 hold the trimmed id and the name.
        for (const Customer &c : {Customer{"PRT-ITEM-A", "", ""}, Customer{"PRT-ITEM-C", "B902", "Tui Interiors"},
                                  Customer{"PRT-ITEM-D", "B901", "Ana Ruru"}, Customer{"PRT-ITEM-E", "B902", "Tui Interiors"}}) {
            SCOPED_TRACE(c.item);
            const QStringList row = rowWith(r, QLatin1String(c.item));
            ASSERT_EQ(row.size(), columns);
            EXPECT_EQ(row[4], QLatin1String(c.id));
            EXPECT_EQ(row[5], QLatin1String(c.name));
        }
        const QStringList part = rowWith(r, QStringLiteral("PRT-ITEM-A"));
        // This cell comes from REALNO of the item's record, not from the description stored with
        // the order line.
        EXPECT_EQ(part[8], QStringLiteral("Harbour Blue"));
        EXPECT_EQ(part[9], db::formatValue(db::FieldType::Double, 10.0, form->QtyFormat));
        EXPECT_EQ(part[10], QStringLiteral("SQM"));
        // An order without lines: its order cells, nothing else.
        const QStringList bare = rowWith(r, QStringLiteral("PR00000004"));
        ASSERT_EQ(bare.size(), columns);
        // PR00000004 has no row in IPDET but still gets a line of its own. From the fifth cell on
        // everything is empty: nine cells with the costs, seven without.
        EXPECT_EQ(bare.mid(4), QStringList(columns - 4, QString()));

        const QString fmt = form->PriceFormat;
        const QStringList vendorTotals = linesWith(text, QStringLiteral("Total For Vendor : "));
        const QStringList grand = linesWith(text, QStringLiteral("Grand Total"));
        if (costs) {
            // Cell 12 is the rounded value of the line, 4 x 3.333.
            EXPECT_EQ(rowWith(r, QStringLiteral("PRT-ITEM-C")).value(12), MoneyText(db::Money::fromDouble(13.33), fmt));
            ASSERT_EQ(vendorTotals.size(), 2);
            // 25.00 + 0.00 + 13.33 (4 x 3.333) + 1.00 + 1.00; then 10.00 + 100.00 + 1.00 + 1.00 + 1.00.
            EXPECT_TRUE(vendorTotals[0].contains(QStringLiteral("V901 - Kiwi Carpets Ltd")));
            EXPECT_TRUE(vendorTotals[0].trimmed().endsWith(MoneyText(db::Money::fromDouble(40.33), fmt)))
                << vendorTotals[0].toStdString();
            // PR00000007 is missing from this sum because it was raised before the range; the line
            // of PR00000008 is one of the three amounts of 1.00.
            EXPECT_TRUE(vendorTotals[1].trimmed().endsWith(MoneyText(db::Money(113), fmt))) << vendorTotals[1].toStdString();
            ASSERT_EQ(grand.size(), 1);
            // The two vendors' totals together: 40.33 + 113.00 = 153.33.
            EXPECT_TRUE(grand[0].trimmed().endsWith(MoneyText(db::Money::fromDouble(153.33), fmt))) << grand[0].toStdString();
            // The row consists of the caption and the amount, not of the thirteen columns of an
            // order line.
            EXPECT_EQ(rowWith(r, QStringLiteral("Grand Total")).size(), 2);
            // The total belongs between its vendor's last order and the next vendor's heading.
            EXPECT_LT(text.indexOf(QStringLiteral("PR00000004")), text.indexOf(vendorTotals[0].trimmed()));
            EXPECT_LT(text.indexOf(vendorTotals[0].trimmed()), v2);
        } else {
            // Without the right the total lines are dropped altogether, captions included, not
            // just their amounts.
            EXPECT_TRUE(vendorTotals.isEmpty());
            EXPECT_TRUE(grand.isEmpty());
            EXPECT_FALSE(text.contains(QStringLiteral("Unit Cost")));
        }
        // The legend closes the report in every case.
        EXPECT_EQ(linesAfter(text, QStringLiteral("PR00000010"), 12).filter(LoadZarnResString(5063)).size(), 1);
        const QStringList legend = linesAfter(text, LoadZarnResString(5063), 7);
        EXPECT_EQ(legend.mid(1),
                  (QStringList{QStringLiteral("B : Back Order"), QStringLiteral("C : Closed"), QStringLiteral("P : Posted"),
                               QStringLiteral("R : Received"), QStringLiteral("U : Unposted"),
                               QStringLiteral("X : Cancelled")}))
            << text.toStdString();
    }
}

TEST_F(POReport, AStatusListsTheOrdersItsFlagsSelectEmptyFlagsCountingAsClearAndTheDateTypeChoosesTheDate)
{
    // Runs all 14 combinations of the seven states and the two date types. The enum's value serves
    // as the index of the button, so both must keep the same order.
    for (int status = sAll; status <= sCancelled; ++status)
        for (int dateType : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("status %1, date type %2").arg(status).arg(dateType).toStdString());
            auto form = dialogFor<TfrmPOReport>("COSTS");
            form->rptStatues->SetItemIndex(status);
            form->rptDateType->SetItemIndex(dateType);
            ASSERT_TRUE(form->PressOK());
            const QString text = reportText(*form);
            QStringList expected, listed;
            for (const Order &o : kOrders) {
                // PR00000007, raised on 28 February and required on 15 March, is expected for the
                // required date only. PR00000008, raised on 8 March and required on 1 April, is
                // expected for the create date only.
                const QDate day = dateType == 0 ? o.raised : o.required;
                // For example, status Posted by create date gives 1, 9 and 8, by required date 1,
                // 9 and 7. Unposted gives PR00000004 alone, whose flags are all empty.
                if (day >= kStart && day <= kEnd && (status == sAll || o.listed.contains(Status(status))))
                    expected << QLatin1String(o.number);
                if (!linesWith(text, QLatin1String(o.number)).isEmpty())
                    listed << QLatin1String(o.number);
            }
            expected.sort();
            listed.sort();
            // Both lists are gathered in the order of the table, so this compares which orders are
            // printed, not where they stand.
            EXPECT_EQ(listed, expected) << text.toStdString();
        }
}

TEST_F(POReport, NoOrdersGiveThePageHeaderOnlyAndOKRefusesAnEmptyDateOrAnEndBeforeTheStart)
{
    // No order falls into January 2025. An empty result is not a failure: OK is accepted and the
    // report ends with rrOK.
    auto empty = dialogFor<TfrmPOReport>("COSTS", QDate(2025, 1, 1), QDate(2025, 1, 31));
    ASSERT_TRUE(empty->PressOK());
    const QString text = reportText(*empty);
    EXPECT_EQ(empty->Writer().Result, TReportResults::rrOK);
    EXPECT_TRUE(text.contains(QStringLiteral("Purchase Order Report.")));
    // The caption appears once, so the column header is printed even though no row follows.
    EXPECT_EQ(linesWith(text, QStringLiteral("Date Reqd")).size(), 1);
    for (const char *absent : {"Vendor : ", "Total For", "Grand Total", "PR000000"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
    // The legend belongs to a report with orders; with none it is left out like the totals.
    EXPECT_FALSE(text.contains(LoadZarnResString(5063)));

    expectDateRefusals<TfrmPOReport>(6043);
}

// ---- the customer receipted stock report ------------------------------------------

struct Receipt {
    const char *item, *po;
    QVariant day;
    bool posted, unposted; // listed under each choice
};

// Builds the chain a receipt is followed along: the receipt names a purchase order, the order
// names a sales document, and the document supplies the posted flag and the salesperson. The
// receipts further down each break or bend one link of that chain.
class CustRecptStock : public PurchaseOrderListings {
protected:
    void SetUp() override
    {
        PurchaseOrderListings::SetUp();
        // Clears the receipts already in the shop, so that the ones added below are all there is
        // to list.
        con->execute(QStringLiteral("DELETE FROM RECEIPTED"));
        // Quantities print with the price decimals, not the quantity ones.
        con->execute(QStringLiteral("UPDATE Sys SET PRCDEC = 2, QTYDEC = 3"));
        struct Doc {
            const char *type, *number, *customer;
            QVariant posted, salesman;
        };
        // The documents differ in what decides between the two choices: invoices with the posted
        // flag set, orders and an invoice where it is false or empty, and a quote, which neither
        // choice lists. CRI00004 has no salesperson either, which gives the heading without a
        // name.
        for (const Doc &d : {Doc{"I", "CRI00001", "  B901", true, QStringLiteral("ANNE")},
                             Doc{"I", "CRI00002", "  B902", true, QStringLiteral("BRUCE")},
                             Doc{"O", "CRO00003", "  B901", false, QStringLiteral("ANNE")},
                             Doc{"I", "CRI00004", "  B902", kNone, kNone},
                             Doc{"O", "CRO00005", "  B902", kNone, QStringLiteral("BRUCE")},
                             Doc{"Q", "CRQ00006", "  B902", false, QStringLiteral("ANNE")}})
            document(QLatin1String(d.type), QLatin1String(d.number), QLatin1String(d.customer), 10,
                     {{QStringLiteral("POSTED"), d.posted}, {QStringLiteral("SALESMAN"), d.salesman}});
        struct PO {
            const char *number;
            QVariant type;
            const char *docType, *doc, *customer;
        };
        // Each order leads to one situation, and all of them are raised on the same day, so the
        // day of the receipt is what puts a row inside or outside the range.
        for (const PO &p : {PO{"CP00000001", QStringLiteral("P"), "I", "CRI00001", "  B901"},
                            PO{"CP00000002", QStringLiteral("P"), "I", "CRI00002", "  B902"},
                            PO{"CP00000003", QStringLiteral("P"), "O", "CRO00003", "  B901"},
                            PO{"CP00000004", QStringLiteral("P"), "I", "CRI00004", "  B902"},
                            PO{"CP00000005", QStringLiteral("P"), "O", "CRO00005", "  B902"},
                            PO{"CP00000006", QStringLiteral("P"), "Q", "CRQ00006", "  B902"},
                            PO{"CP00000007", QStringLiteral("P"), "I", "CRI00099", "  B902"}, // no such document
                            PO{"CP00000008", kNone, "I", "CRI00001", "  B901"}})               // a stock order
            con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, TYPE, POTYPE, PONUMBER, CUSTID, [DATE]) "
                                        "VALUES (:N, '  V901', :T, :DT, :D, :C, :DAY)"),
                         {{QStringLiteral("N"), QLatin1String(p.number)},
                          {QStringLiteral("T"), p.type},
                          {QStringLiteral("DT"), QLatin1String(p.docType)},
                          {QStringLiteral("D"), QLatin1String(p.doc)},
                          {QStringLiteral("C"), QLatin1String(p.customer)},
                          {QStringLiteral("DAY"), kStart}});
        for (const Receipt &r : receipts) {
            // CRS-GONE gets its receipt but no item record, and it is expected under neither
            // choice.
            if (QLatin1String(r.item) != QLatin1String("CRS-GONE"))
                con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], COST) VALUES (:I, 'Tufted twist', :C)"),
                             {{QStringLiteral("I"), QLatin1String(r.item)}, {QStringLiteral("C"), money(4.25)}});
            // Each receipt is for 2.5 units and each item costs 4.25, so one row's amounts hold
            // for all: 2.5 x 4.25 = 10.625.
            con->execute(QStringLiteral("INSERT INTO RECEIPTED (ITEM, PONUMBER, QTY, RECEIPTED) VALUES (:I, :P, 2.5, :D)"),
                         {{QStringLiteral("I"), QLatin1String(r.item)},
                          {QStringLiteral("P"), QLatin1String(r.po)},
                          {QStringLiteral("D"), r.day}});
        }
    }

    // The posted choice wants 01, 02 and 04: posted invoices, received within the range, both end
    // days included. The unposted choice wants 05, 06 and 07 whatever their day, be it 2020, 2030
    // or none. The item codes are distinct because the test recognises the rows by them.
    const std::vector<Receipt> receipts{
        {"CRS-01", "CP00000001", kStart, true, false},
        {"CRS-02", "CP00000001", kEnd, true, false},
        {"CRS-03", "CP00000001", kEnd.addDays(1), false, false}, // after the range
        {"CRS-04", "CP00000002", kStart.addDays(2), true, false},
        {"CRS-05", "CP00000003", QDate(2020, 1, 1), false, true},
        {"CRS-06", "CP00000004", QDate(2030, 1, 1), false, true}, // empty posted flag, no salesperson
        {"CRS-07", "CP00000005", kNone, false, true},
        {"CRS-08", "CP00000006", kStart, false, false},  // a quote
        {"CRS-09", "CP00000007", kStart, false, false},  // its document is gone
        {"CRS-GONE", "CP00000001", kStart, false, false}, // its item is gone
        {"CRS-11", "CP00000008", kStart, false, false},  // not a customer order
    };
};

TEST_F(CustRecptStock, IsRegisteredWithTheDateRangeShownOnlyForPosted)
{
    InstallReportUnits();
    const auto entry = FindReportEntry(QStringLiteral("TfrmCustRecptStock"));
    ASSERT_TRUE(entry && entry->DataForm);
    EXPECT_EQ(entry->Name, QStringLiteral("Customer Receipted Stock"));
    EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcIP);
    TDefaultList defaults;
    entry->DataForm->GetReportDefaults(defaults);
    ClearReportRegistrations();
    ASSERT_GE(defaults.Count(), 2);
    EXPECT_EQ(defaults.List(defaults.Count() - 2).Name, QStringLiteral("rptShow"));
    EXPECT_EQ(defaults.List(defaults.Count() - 1).Name, QStringLiteral("rptDates"));
    // A cast to a reference throws std::bad_cast if the default is of another kind, so a changed
    // type shows up as a failed test.
    auto &show = dynamic_cast<TDefaultItemRadioGroup &>(defaults.List(defaults.Count() - 2));
    for (int choice : {0, 1}) {
        // Each choice carries an optional that sets the visibility of the date range: shown for
        // index 0, hidden for index 1. The clicks below then check that the dialog itself follows.
        const TRGOption *option = show.Options.OptionByItemIndex(choice);
        ASSERT_TRUE(option);
        const auto &visible = option->Optionals.List(0).DataAs<TOptionalDataVisible>();
        EXPECT_EQ(visible.Name, QStringLiteral("rptDates"));
        EXPECT_EQ(visible.Visible, choice == 0);
    }
    auto form = dialogFor<TfrmCustRecptStock>("COSTS");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer Receipted Stock"));
    // isHidden() is asked rather than isVisible(), because the form is never shown here and
    // isVisible() would be false for all its children.
    EXPECT_FALSE(form->rptDateRange->isHidden());
    // click() goes through the button's signals as a user's click does, so whatever is connected
    // to the choice runs.
    form->rptShow->Button(1)->click();
    EXPECT_TRUE(form->rptDateRange->isHidden());
    form->rptShow->Button(0)->click();
    EXPECT_FALSE(form->rptDateRange->isHidden());
}

TEST_F(CustRecptStock, PostedListsARangesReceiptsOfPostedInvoicesAndUnpostedEveryWaitingOneBySalesperson)
{
    struct Case {
        int show;
        QStringList order; // items, as printed
        QStringList headings;
    };
    // Under "Unposted" the receipt without a salesperson comes first, which is why 06 stands
    // before 05. Within the posted case 01 and 02 share a salesperson and print in the order of
    // their days.
    for (const Case &c : {Case{0, {QStringLiteral("CRS-01"), QStringLiteral("CRS-02"), QStringLiteral("CRS-04")},
                               {QStringLiteral("Sales Person : ANNE"), QStringLiteral("Sales Person : BRUCE")}},
                          Case{1, {QStringLiteral("CRS-06"), QStringLiteral("CRS-05"), QStringLiteral("CRS-07")},
                               {QStringLiteral("Sales Person :"), QStringLiteral("Sales Person : ANNE"),
                                QStringLiteral("Sales Person : BRUCE")}}}) {
        SCOPED_TRACE(c.show == 0 ? "posted" : "unposted");
        // This user lacks the cost right, yet the cost and the value of a receipt are expected in
        // full below: this report does not drop them.
        auto form = dialogFor<TfrmCustRecptStock>("NOCOSTS");
        form->rptShow->Button(c.show)->click();
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        TKvoReport &r = form->Writer();
        EXPECT_EQ(r.ReportWidth, 179);
        EXPECT_TRUE(text.contains(QStringLiteral("Customer Receipted Stock.")));
        QStringList printed, headings;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // Trimming also makes the heading without a name comparable, as no blank is left
            // behind its colon.
            if (line.trimmed().startsWith(QStringLiteral("Sales Person :")))
                headings << line.trimmed();
            for (const Receipt &rc : receipts)
                if (line.contains(QLatin1String(rc.item) + QLatin1Char(' ')))
                    printed << QLatin1String(rc.item);
        }
        EXPECT_EQ(printed, c.order) << text.toStdString();
        EXPECT_EQ(headings, c.headings);
        // Goes through all receipts once more, so each that must not be listed is named on
        // failure, and the flags in the table are held against the expected order above.
        for (const Receipt &rc : receipts)
            EXPECT_EQ(printed.contains(QLatin1String(rc.item)), c.show == 0 ? rc.posted : rc.unposted) << rc.item;
        // The salesperson's heading, a blank line, their receipts; a blank line before the next.
        const QStringList after = linesAfter(text, c.headings.last(), 2);
        EXPECT_EQ(after.value(0), QString());
        EXPECT_TRUE(after.value(1).contains(c.order.last())) << after.join(QLatin1Char('|')).toStdString();
        const QStringList row = rowWith(r, c.order.first());
        ASSERT_EQ(row.size(), 13);
        const QString fmt = form->PriceFormat;
        EXPECT_EQ(row[1], QStringLiteral("V901"));
        EXPECT_EQ(row[2], QStringLiteral("Kiwi Carpets Ltd"));
        EXPECT_EQ(row[5], QStringLiteral("Tufted twist"));
        EXPECT_EQ(row[6], MoneyText(db::Money::fromDouble(2.5), fmt));
        // Fixes the text itself: with the three quantity decimals set in SetUp it would read
        // 2.500.
        EXPECT_EQ(row[6], QStringLiteral("2.50"));
        EXPECT_EQ(row[7], MoneyText(db::Money::fromDouble(4.25), fmt));
        EXPECT_EQ(row[8], MoneyText(db::Money::fromDouble(10.625), fmt));
        if (c.show == 0) {
            EXPECT_EQ(row[0], QStringLiteral("CP00000001"));
            EXPECT_EQ(row[3], QDate(kStart).toString(db::shortDateFormat()));
            // The last four cells are the document's type and number and the customer's id and
            // name. For the private customer this report prints Company alone, without the first
            // name that the purchase order report adds.
            EXPECT_EQ(row.mid(9), (QStringList{QStringLiteral("I"), QStringLiteral("CRI00001"), QStringLiteral("B901"),
                                               QStringLiteral("Ruru")}));
        } else {
            EXPECT_EQ(row.mid(9), (QStringList{QStringLiteral("I"), QStringLiteral("CRI00004"), QStringLiteral("B902"),
                                               QStringLiteral("Tui Interiors")}));
        }
    }
}

TEST_F(CustRecptStock, OnlyPostedChecksTheDatesOnOK)
{
    // With "Unposted" the same dates pass.
    expectDateRefusals<TfrmCustRecptStock>(6007, [this](TfrmCustRecptStock &form) {
        // The dialog is still open with the dates it has just refused. After the switch OK goes
        // through, and the count staying at one shows that no second refusal was raised.
        form.rptShow->Button(1)->click();
        EXPECT_TRUE(form.PressOK());
        EXPECT_EQ(refusals.size(), 1u);
    });
}

// A stock order is one of blank type, stored empty or not at all.
TEST_F(PurchaseOrderListings, BackOrdersListAStockOrderOfEmptyOrMissingTypeAmongTheStockOrders)
{
    // The first two orders differ only in how the missing type is stored and have to be treated
    // alike; the third, of type P, is a customer order.
    for (const auto &[number, type] : {std::pair{"BE00000001", QVariant()}, std::pair{"BE00000002", QVariant(QString())},
                                       std::pair{"BE00000003", QVariant(QStringLiteral("P"))}}) {
        // Posted, receipted and not closed, with 25 of 40 units received: 15 are outstanding,
        // which makes each of the three a back order.
        con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, TYPE, [DATE], POSTED, PORECEIPT, CLOSED) "
                                    "VALUES (:N, '  V901', :T, :D, TRUE, TRUE, FALSE)"),
                     {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("T"), type}, {QStringLiteral("D"), kStart}});
        con->execute(QStringLiteral("INSERT INTO IPDET (NUMBER, ITEM, QTY, QTYREC) VALUES (:N, 'BE-ITEM', 40, 25)"),
                     {{QStringLiteral("N"), QLatin1String(number)}});
    }
    // Index 1 lists stock orders and index 2 customer orders. Each order is expected under exactly
    // one of them, so a wrong assignment fails in both passes.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind == 1 ? "stock" : "customer");
        auto form = dialogFor<TfrmBackOrders>("COSTS");
        form->rgType->SetItemIndex(kind);
        ASSERT_TRUE(form->PressOK());
        const QString text = reportText(*form);
        EXPECT_EQ(linesWith(text, QStringLiteral("BE00000001")).size(), kind == 1 ? 1 : 0) << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("BE00000002")).size(), kind == 1 ? 1 : 0);
        EXPECT_EQ(linesWith(text, QStringLiteral("BE00000003")).size(), kind == 2 ? 1 : 0);
    }
}

// The dialogs as drawn: every choice inside the window, the buttons beside them.
TEST_F(PurchaseOrderListings, TheDialogsShowEveryChoiceInsideTheWindow)
{
    // Shows the form, lets Qt handle the pending layout and paint events, and only then takes the
    // picture and measures. The picture is saved among the test's artifacts for looking at; the
    // checks themselves rest on the widgets' geometry.
    const auto shoot = [](TZarnReportUnit &form, const char *file, const QList<QWidget *> &controls) {
        form.show();
        QApplication::processEvents();
        const QImage image = form.grab().toImage();
        image.save(QDir(artifactDir()).filePath(QLatin1String(file)));
        EXPECT_FALSE(image.isNull());
        for (QWidget *w : controls) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(w->isVisible());
            // The controls may sit inside other panels, so their corner is mapped into the form's
            // coordinates first. The rectangle has to lie inside the form entirely, so a control
            // cut off at an edge fails.
            const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(form.rect().contains(r)) << r.right() << " x " << r.bottom();
        }
        form.close();
    };
    auto po = dialogFor<TfrmPOReport>("COSTS");
    shoot(*po, "po-report-dialog.png", {po->rptDateRange, po->rptDateType, po->rptStatues, po->pnlButtons});
    // Index 6 is the last status, so this also shows that the group has made a button for each of
    // them.
    EXPECT_EQ(po->rptStatues->Button(6)->text(), QStringLiteral("Cancelled"));
    auto stock = dialogFor<TfrmCustRecptStock>("COSTS");
    shoot(*stock, "customer-receipted-stock-dialog.png", {stock->rptShow, stock->rptDateRange, stock->pnlButtons});
    // Created without the helper, so this dialog is drawn with the dates it starts with.
    auto back = TZarnReportBase::Create<TfrmBackOrders>(con, nullptr, QStringLiteral("COSTS"));
    shoot(*back, "back-orders-dialog.png", {back->rptDateRange, back->rgType, back->ckbOptions, back->pnlButtons});
}

} // namespace

// ---- as a new user meets them in the purchasing program ---------------------------

namespace {

// The first line of a printed text holding `needle`; none: empty.
std::optional<QString> lineHolding(const QString &text, const QString &needle)
{
    // Returns the line untrimmed. The optional lets the callers tell a missing line from an empty
    // one and stop with an ASSERT before they use it.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(needle))
            return line;
    return std::nullopt;
}

TEST(PurchaseOrderListingPrograms, ThePurchaseOrderReportPrintsTheDemoOrdersByVendorWithTheirLettersAndTheLegend)
{
    // Drives the program through a script, in the order a user would work. Ctrl+A selects the date
    // already in the field so that the typed one replaces it, and the focus moves on to the end
    // date before OK is pressed. The end date stays as the dialog offers it.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvoip"),
        {QStringLiteral("do mniReportPOReport"), QStringLiteral("focus edStart"), QStringLiteral("key Ctrl+A"),
         // A month back: the demo's orders of the last days, whatever day of the month it is.
         QStringLiteral("type ") + QDate::currentDate().addDays(-31).toString(QStringLiteral("d/MM/yyyy")),
         QStringLiteral("focus edEnd"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Purchase Order Report."))) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QDate::currentDate().addDays(-31).toString(QStringLiteral("d MMMM yyyy"))))
        << "the typed start among the options";
    EXPECT_TRUE(p.text.contains(QStringLiteral("Vendor : 2001 - Tasman Carpet Mills Ltd"))) << p.text.toStdString();
    // The demo's orders of this month with their letters: unposted, posted and partly received ones.
    QSet<QString> letters;
    // Matches the start of an order's row: the number in digits, one blank, the state letter,
    // another blank. Headings and totals begin with words and do not match. The pattern accepts
    // all six letters, though only three are required below.
    static const QRegularExpression order(QStringLiteral("^\\s*\\d+ ([XUPBRC]) "));
    for (const QString &line : p.text.split(QLatin1Char('\n')))
        if (const auto m = order.match(line); m.hasMatch())
            letters.insert(m.captured(1));
    for (const char *letter : {"U", "P", "B"})
        EXPECT_TRUE(letters.contains(QLatin1String(letter))) << letter << p.text.toStdString();
    // The whole width is on the page: the administrator sees the costs and the totals' amounts.
    EXPECT_TRUE(p.text.contains(QStringLiteral("Total Cost")));
    // The demo's amounts are not fixed here, just their shape: digits with optional thousands
    // commas and two decimals after the caption.
    static const QRegularExpression grand(QStringLiteral("Grand Total\\s+[\\d,]+\\.\\d\\d"));
    EXPECT_TRUE(grand.match(p.text).hasMatch()) << p.text.toStdString();
    const qsizetype legend = p.text.indexOf(QStringLiteral("Legend"));
    ASSERT_GE(legend, 0);
    // Both searches begin at the legend, so the same words earlier in the text play no part.
    EXPECT_LT(p.text.indexOf(QStringLiteral("B : Back Order"), legend), p.text.indexOf(QStringLiteral("X : Cancelled"), legend));
}

TEST(PurchaseOrderListingPrograms, CustomerReceiptedStockUnpostedListsTheDemoReceiptWaitingForItsCustomer)
{
    // No dates are typed: the unposted choice does not go by the range.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvoip"), {QStringLiteral("do mniRptCustRecpt"), QStringLiteral("do rptShowUnposted"),
                                  QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Customer Receipted Stock."))) << p.log.toStdString();
    const auto at = lineHolding(p.text, QStringLiteral("TASMAN-SLATE"));
    ASSERT_TRUE(at) << p.text.toStdString();
    // The contact reports' order 7603, which has no salesperson; its purchase order names no customer.
    EXPECT_TRUE(at->simplified().endsWith(QStringLiteral("O 7603"))) << at->toStdString();
    EXPECT_TRUE(at->contains(QStringLiteral("Tasman Carpet Mills Ltd")));
    EXPECT_TRUE(p.text.contains(QStringLiteral("Sales Person :")));
}

TEST(PurchaseOrderListingPrograms, BackOrdersWithDetailsShowWhatTheDemosPartlyReceivedOrderStillOwes)
{
    // The details have to be switched on before OK, as the check below needs the order's item line
    // with its quantities.
    const test::Printed p = test::printFromProgram(
        QStringLiteral("kvoip"),
        {QStringLiteral("do Backorders1"), QStringLiteral("focus edStart"), QStringLiteral("key Ctrl+A"),
         // Two months back: the demo's partly received stock order is a few weeks old.
         QStringLiteral("type ") + QDate::currentDate().addDays(-62).toString(QStringLiteral("dd/MM/yyyy")),
         QStringLiteral("focus edEnd"), QStringLiteral("do ckbShowDetails"), QStringLiteral("do bbnOK"),
         QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("Purchase Orders : Back Orders."))) << p.log.toStdString();
    const auto at = lineHolding(p.text, QStringLiteral("TASMAN-SLATE"));
    ASSERT_TRUE(at) << p.text.toStdString();
    // 40 ordered, 25 received: 15 still owed.
    EXPECT_TRUE(at->simplified().endsWith(QStringLiteral("40.00 15.00"))) << at->toStdString();
    // The line has to come after the heading of the stock orders, which is the group this order
    // belongs to.
    EXPECT_LT(p.text.indexOf(QStringLiteral("Stock Orders.")), p.text.indexOf(*at));
}

TEST(PurchaseOrderListingPrograms, QuittingWithAPurchaseOrderListingDialogOpenEndsCleanly)
{
    // A fresh run of the program for each menu item. The dialog is opened and neither confirmed
    // nor closed, so quitting has to deal with it: the exit code must be 0 and nothing may have
    // been printed.
    for (const char *menu : {"mniReportPOReport", "mniRptCustRecpt", "Backorders1"}) {
        SCOPED_TRACE(menu);
        const test::Printed p = test::printFromProgram(
            QStringLiteral("kvoip"), {QStringLiteral("do ") + QLatin1String(menu), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.isEmpty());
    }
}

} // namespace
