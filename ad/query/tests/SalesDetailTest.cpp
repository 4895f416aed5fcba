// The sales detail report of one item, read from the lines the engine lays
// out and from its PDF.
#include "QueryFixture.h"

#include "zarn/ad/SalesDetail.h"
#include "zarn/base/Print.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"

#include <QSet>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::ad;
using zarn::querytest::s;

namespace {

class SalesDetail : public querytest::QueryFixture {
protected:
    // Each test adds its own item and documents; only the vendor and the customer they refer to
    // are made here. Both keys are padded to six characters, and the documents below must use the
    // same padding.
    SalesDetail() : QueryFixture(test::ShopDataset::Kind::FirstStart)
    {
        exec(s("INSERT INTO Vend (ID, COMPANY) VALUES ('  2001', 'Aotea Blinds')"));
        exec(s("INSERT INTO CUST (ID, COMPANY) VALUES ('  1001', 'Tile House')"));
    }
    void item(const char *no, double mtdIssue = 0)
    {
        // FACTOR 2 makes the sales quantity twice the ordered one, so a mix-up of the two units
        // shows. INQTY and INDATE feed the last receipt line, while the zeros in MTD_ADJ and
        // YTD_RCPTS are there to be left out of the print.
        exec(s("INSERT INTO ITEM (ITEM, [DESC], FACTOR, UOFMORDERS, UOFMSALES, ONHAND, ONORDER, INQTY, INDATE, "
               "MTD_RCPTS, MTD_ISSUE, MTD_ADJ, YTD_RCPTS) VALUES (:I, 'Sales Detail Rug', 2, 'ROLL', 'M2', 10, 5, 3, "
               ":D, 3, :M, 0, 0)"),
             {{s("I"), s(no)}, {s("D"), QDate(2026, 12, 1)}, {s("M"), mtdIssue}});
    }
    // The three flags decide in which purchase group the line is expected. An invalid QVariant for
    // received stores a null. The line is always for SD-1, so a test has to make that item itself.
    void po(const char *number, bool posted, bool receipt, bool closed, const char *type, double qty,
            const QVariant &received)
    {
        exec(s("INSERT INTO IP (NUMBER, ID, PONUMBER, CUSTID, [DATE], POSTED, PORECEIPT, CLOSED, CANCELED, APDOCKET) "
               "VALUES (:N, '  2001', '    5002', '  1001', :D, :P, :R, :C, :F, :F)"),
             {{s("N"), s(number)}, {s("D"), QDate(2026, 12, 2)}, {s("P"), posted}, {s("R"), receipt},
              {s("C"), closed}, {s("F"), false}});
        // COST is 5 but EXTEND is stored as 0, so an amount such as 20 for 4 received can only
        // come from the report's own multiplication.
        exec(s("INSERT INTO IPDet (NUMBER, TYPE, ITEM, QTY, QtyRec, COST, EXTEND) VALUES (:N, :T, 'SD-1', :Q, :R, 5, 0)"),
             {{s("N"), s(number)}, {s("T"), s(type)}, {s("Q"), qty}, {s("R"), received}});
    }
    void line(const char *item, const char *number, const char *type, double ordered, double shipped, int rec)
    {
        exec(s("INSERT INTO OE (NUMBER, TYPE, ID, [DATE], POSTED) VALUES (:N, :T, '  1001', :D, :P)"),
             {{s("N"), s(number)}, {s("T"), s(type)}, {s("D"), QDate(2026, 12, 3)}, {s("P"), s(type) == s("I")}});
        exec(s("INSERT INTO OEDet (Number, Type, Item, QtyOrder, QtyShip, Price, Extend, RecordNo) "
               "VALUES (:N, :T, :I, :O, :S, 10, :E, :R)"),
             {{s("N"), s(number)}, {s("T"), s(type)}, {s("I"), s(item)}, {s("O"), ordered}, {s("S"), shipped},
              {s("E"), 10 * (s(type) == s("Q") ? ordered : shipped)}, {s("R"), rec}});
    }
    // Uses the format of the data module, so the expected texts follow its settings and hold no
    // fixed number of decimals.
    QString qty(double v) { return db::formatValue(db::FieldType::Double, v, dm->GetQtyDisplayFormat()); }

    // Trimmed texts of each line, joined by "|"; separators left out.
    static QStringList lines(const TKvoReport &r, int from = 0, int to = -1)
    {
        QStringList out;
        // The end is exclusive, and a negative one means the whole report. As separators are
        // dropped, positions in the result are not line numbers of the report; use find for those.
        for (int i = from; i < (to < 0 ? r.LineCount() : to); ++i) {
            QStringList texts;
            for (const QString &t : r.Line(i).texts)
                texts << t.trimmed();
            if (r.Line(i).kind != TLineType::liSeparators)
                out << texts.join(QLatin1Char('|'));
        }
        return out;
    }
    // Searches the untrimmed texts, so a padded document number can be given as stored. The result
    // is the number of the first matching line and can be compared with PageStart and PageEnd; -1
    // means no match, so callers check it before use.
    static int find(const TKvoReport &r, const QString &part)
    {
        for (int i = 0; i < r.LineCount(); ++i)
            if (r.Line(i).texts.join(QLatin1Char('|')).contains(part))
                return i;
        return -1;
    }
};

TEST_F(SalesDetail, AnUnknownItemIsRefusedWith6006NamingTheItem)
{
    // The refusal comes from the constructor, so no report object exists afterwards. ADD_FAILURE
    // is reached only if nothing was thrown.
    try {
        salesdetail::TRpt r(dm->MainCon(), s("NO-SUCH"));
        ADD_FAILURE() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.inserted(), QList<int>{139});
    }
}

TEST_F(SalesDetail, PurchaseGroupsOrderLinesAndStockFiguresEachStandInTheirPart)
{
    // A negative issue is the one value here that tells "left out when zero" from "left out when
    // not positive".
    item("SD-1", -2);
    po("PO-1", true, true, true, "P", 10, 4.0);       // group 0, received 4: R
    po("PO-2", true, true, false, "P", 6, QVariant()); // group 1, waiting: B
    po("PO-3", false, false, false, "S", 2, QVariant()); // group 2, unposted: U
    line("SD-1", "    5001", "Q", 3, 0, 1);
    // Ordered and shipped differ, 9 against 4, so the total of 7 further down comes out only if
    // the invoice counts its shipped quantity and the quote its ordered 3.
    line("SD-1", "    5002", "I", 9, 4, 1);
    salesdetail::TRpt r(dm->MainCon(), s("SD-1"));
    EXPECT_EQ(r.Title, s("Sales Detail Report."));
    EXPECT_EQ(r.ReportWidth, 127);
    EXPECT_EQ(r.Orientation(), TKvoReportOrientation::roPortrait);
    ASSERT_TRUE(r.DoReport(60, 127));
    const QStringList all = lines(r);
    const QString text = all.join(QLatin1Char('\n'));
    const QString day = QDate(2026, 12, 2).toString(db::shortDateFormat());
    const QString money = dm->GetPriceDisplayFormat();
    const auto price = [&money](int v) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money(v)), money);
    };
    struct Row {
        const char *status, *po;
        double quantity;
    };
    // The closed purchase shows the 4 received of its 10 ordered, the other two what was ordered.
    // For PO-1 that makes 4, then 8 by FACTOR 2, then 5 as cost and 20 as amount; 5002 and 1001
    // are the order and customer that po writes.
    for (const Row &row : {Row{"R", "PO-1", 4}, Row{"B", "PO-2", 6}, Row{"U", "PO-3", 2}}) {
        SCOPED_TRACE(row.po);
        const QString want = QStringList{s(row.status), day, s(row.po), s("Aotea Blinds"), qty(row.quantity),
                                         qty(row.quantity * 2), price(5), price(int(row.quantity) * 5), s("5002"),
                                         s("1001")}
                                 .join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(want)) << qPrintable(want) << "\n" << qPrintable(text);
    }
    for (int heading : {5053, 5054, 5055})
        EXPECT_TRUE(all.contains(LoadZarnResString(heading))) << heading;
    // None of the three purchases belongs to the fourth group, and a group without lines must not
    // print its heading.
    EXPECT_FALSE(all.contains(LoadZarnResString(5056)));
    EXPECT_TRUE(all.contains(s("B : ") + LoadZarnResString(5057)));
    EXPECT_TRUE(all.contains(s("X : ") + LoadZarnResString(5062)));
    // The totals of the PO-1 group: 4 received, 8 in sales units, 20 in money. The empty text is
    // the unit cost, which is not added up.
    EXPECT_TRUE(all.contains(s("Totals|") + qty(4) + s("|") + qty(8) + s("||") + price(20)));

    // The titles cut to their six-character columns.
    const int purchaseTitles = find(r, s("Qty (Order)"));
    ASSERT_GE(purchaseTitles, 0);
    // value returns an empty string when the column is missing, so a shorter line fails the
    // comparison and does not stop the run.
    EXPECT_EQ(r.Line(purchaseTitles).texts.value(9), s(" Custo"));
    const int orderTitles = find(r, s("Price"));
    ASSERT_GE(orderTitles, 0);
    EXPECT_EQ(r.Line(orderTitles).texts.value(1), s("Custom"));

    // The order part starts a page of its own, its options again.
    const int quote = find(r, s("    5001"));
    ASSERT_GE(quote, 0);
    // Pages count from 1. The count is asserted first because PageStart(2) is used right after it.
    ASSERT_GE(r.PageCount(), 2);
    EXPECT_GE(quote, r.PageStart(2));
    EXPECT_TRUE(lines(r, r.PageStart(2), quote).contains(s("Item : SD-1 - Sales Detail Rug")))
        << qPrintable(lines(r, r.PageStart(2), quote).join(QLatin1Char('\n')));
    // A quote counts what was ordered, an invoice what was shipped.
    EXPECT_TRUE(all.contains(s("Q|1001|Tile House|5001|") + qty(3) + s("|") + price(10) + s("|") + price(30) + s("|")))
        << qPrintable(text);
    // The invoice is the only document stored as posted and the only one expected with a star in
    // its last column.
    EXPECT_TRUE(all.contains(s("I|1001|Tile House|5002|") + qty(4) + s("|") + price(10) + s("|") + price(40) + s("|*")))
        << qPrintable(text);
    // Quantity 3 plus 4 and money 30 plus 40; the price column stays empty.
    EXPECT_TRUE(all.contains(s("Totals|") + qty(7) + s("||") + price(70)));

    // The stock figures on a page after, negatives printed, zeros left out.
    const int onhand = find(r, s("Onhand : "));
    ASSERT_GE(onhand, 0);
    EXPECT_GE(onhand, r.PageStart(3));
    EXPECT_TRUE(all.contains(s("Onhand : ") + qty(10)));
    EXPECT_TRUE(all.contains(s("Last Receipt : ") + qty(3) + s(" on ") + QDate(2026, 12, 1).toString(db::shortDateFormat())));
    EXPECT_TRUE(all.contains(s("MTD Receipts : ") + qty(3)));
    EXPECT_TRUE(all.contains(s("MTD Issued : ") + qty(-2)));
    // MTD_ADJ and YTD_RCPTS were stored as zero, and item gives no date or quantity for a last
    // issue, so none of these lines may appear.
    EXPECT_FALSE(text.contains(s("MTD Adjustments")));
    EXPECT_FALSE(text.contains(s("YTD")));
    EXPECT_FALSE(text.contains(s("Last Issue")));
}

TEST_F(SalesDetail, AnItemNothingMovedPrintsOnlyItsStockOnPageOneWithoutLegend)
{
    item("SD-1");
    salesdetail::TRpt r(dm->MainCon(), s("SD-1"));
    ASSERT_TRUE(r.DoReport(60, 127));
    EXPECT_EQ(r.PageCount(), 1);
    const QString text = lines(r).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(s("Onhand : "))) << qPrintable(text);
    EXPECT_FALSE(text.contains(LoadZarnResString(5063))) << qPrintable(text);
    EXPECT_FALSE(text.contains(s("Totals"))) << qPrintable(text);
}

TEST_F(SalesDetail, OrderLinesWithoutPurchasesStayOnPageOne)
{
    item("SD-1");
    // An order counts what was shipped, as an invoice does: 2 of the 3 ordered, at 10 each, makes
    // 20.
    line("SD-1", "    5001", "O", 3, 2, 1);
    salesdetail::TRpt r(dm->MainCon(), s("SD-1"));
    ASSERT_TRUE(r.DoReport(60, 127));
    const int order = find(r, s("    5001"));
    ASSERT_GE(order, 0);
    // With no purchase part before it the order part needs no new page, yet the stock figures
    // still start on a page after it.
    EXPECT_LT(order, r.PageEnd(1));
    EXPECT_TRUE(lines(r).contains(s("O|1001|Tile House|5001|") + qty(2) + s("|") +
                                  db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money(10)),
                                                  dm->GetPriceDisplayFormat()) +
                                  s("|") +
                                  db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money(20)),
                                                  dm->GetPriceDisplayFormat()) +
                                  s("|")));
    EXPECT_GE(find(r, s("Onhand : ")), r.PageStart(2));
}

TEST_F(SalesDetail, ThePrintedReportNamesTheItemAndItsVendor)
{
    item("SD-1");
    po("PO-1", true, true, true, "P", 10, 4.0);
    QTemporaryDir out;
    const QString pdf = out.filePath(s("detail.pdf"));
    DeclarePdfPrinter(pdf);
    {
        ui::ScopedScriptedPrompter p({"do bbnPrint"});
        RunSalesDetailReportOn(dm->MainCon(), s("SD-1"));
        // Nothing left in the script shows that the print form really opened and took its answer.
        EXPECT_EQ(p->remaining(), 0);
    }
    DeclarePdfPrinter(QString());
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Sales Detail Report."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("SD-1 - Sales Detail Rug"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("Aotea Blinds"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s(" Custo"))) << qPrintable(text);
}

} // namespace

namespace {

// Runs on the fixture's default data and not on rows made by the test. The helpers of SalesDetail
// are not inherited, so the lines are gathered and formatted again below.
class SalesDetailOnShop : public querytest::QueryFixture {};

TEST_F(SalesDetailOnShop, TheDemoItemShowsThreePurchaseGroupsEveryKindOfDocumentAndThisMonthsMovements)
{
    salesdetail::TRpt r(dm->MainCon(), s("ASPEN-OAT"));
    ASSERT_TRUE(r.DoReport(60, 127));
    QStringList all;
    QSet<QString> types;
    bool orderPart = false;
    for (int i = 0; i < r.LineCount(); ++i) {
        const TRptLine &l = r.Line(i);
        QStringList texts;
        for (const QString &t : l.texts)
            texts << t.trimmed();
        all << texts.join(QLatin1Char('|'));
        // Order lines have eight texts, while a purchase line has ten and a totals line four. The
        // flag is tested before it is set, so the title line that switches it on is not counted as
        // a document.
        if (l.kind == TLineType::liColumns && l.texts.size() == 8 && orderPart)
            types << texts.first();
        if (texts.contains(s("Customer")))
            orderPart = true;
    }
    int groups = 0;
    // Each heading found adds one, so three of the four possible groups are enough.
    for (int heading = 5053; heading <= 5056; ++heading)
        groups += all.contains(LoadZarnResString(heading));
    EXPECT_GE(groups, 3) << qPrintable(all.join(QLatin1Char('\n')));
    for (const char *t : {"Q", "M", "O", "I"})
        EXPECT_TRUE(types.contains(s(t))) << t << qPrintable(all.join(QLatin1Char('\n')));
    const QString fmt = dm->GetQtyDisplayFormat();
    const auto qty = [&fmt](double v) { return db::formatValue(db::FieldType::Double, v, fmt); };
    EXPECT_TRUE(all.contains(s("MTD Receipts : ") + qty(30))) << qPrintable(all.join(QLatin1Char('\n')));
    EXPECT_TRUE(all.contains(s("MTD Issued : ") + qty(12.5)));
    EXPECT_TRUE(all.contains(s("MTD Adjustments : ") + qty(-0.5)));
    bool received = false;
    // Only the start of the line is compared, which leaves the date of the last receipt open.
    for (const QString &l : all)
        received = received || l.startsWith(s("Last Receipt : ") + qty(30) + s(" on "));
    EXPECT_TRUE(received);
}

} // namespace

namespace {

class SalesDetailRoutine : public querytest::QueryFixture {
protected:
    ~SalesDetailRoutine() override
    {
        UnregisterShellRoutine(s("RunSalesDetailReport"));
        UnregisterShellRoutine(s("ShowSuperQuery"));
    }
};

TEST_F(SalesDetailRoutine, TheItemWindowsPrintRunsTheRegisteredReportAndAnUnknownItemSays6006)
{
    // Holds only while every test that calls InstallADQuery unregisters the routines again, as the
    // destructor above does.
    EXPECT_FALSE(ShellRoutineRegistered(s("RunSalesDetailReport")));
    InstallADQuery();
    ASSERT_TRUE(ShellRoutineRegistered(s("RunSalesDetailReport")));
    EXPECT_TRUE(ShellRoutineRegistered(s("ShowSuperQuery")));
    QTemporaryDir out;
    const QString pdf = out.filePath(s("item.pdf"));
    DeclarePdfPrinter(pdf);
    {
        ui::ScopedScriptedPrompter p({"do bbnPrint"});
        CallShellRoutine<void>(s("RunSalesDetailReport"), s("ASPEN-OAT"));
        EXPECT_EQ(p->remaining(), 0);
    }
    {
        ui::ScopedScriptedPrompter p({"ok"});
        // Called through the registered routine, the unknown item ends in a message that the
        // script answers with ok; the exception does not reach the caller as it does from the
        // constructor.
        CallShellRoutine<void>(s("RunSalesDetailReport"), s("NO-SUCH-ITEM"));
        EXPECT_EQ(querytest::QueryFixture::numbers(*p), QList<int>{6006});
    }
    DeclarePdfPrinter(QString());
    // Read after the refused second call, so it also shows that the refusal left the first report
    // in place.
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Sales Detail Report."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("ASPEN-OAT - Aspen Wool Loop"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("Tasman Carpet Mills Ltd"))) << qPrintable(text);
}

} // namespace
