// A document stays whole: a refused or failed completion, a cancelled or
// failed kit edit and a failed reprice leave what is stored as it was, and a
// completed line moved to another location returns its stock where it came
// from.

#include "EngineFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/orders/OrderDialogs.h"

#include <stdexcept>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// Insert counts as edit because a header or line that is new and not yet stored is in that state,
// and it too must be cancelled or posted before the data set moves on.
bool inEdit(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

class DocumentWhole : public EngineTest {
protected:
    // The base set-up comes first because it supplies the data set's path and rows that the two
    // changes below write to. The data modules do not exist yet, so they start with these settings
    // already in place. The fixture inserts TBUS with AUTOCOMP true, and the update turns it off
    // for every customer.
    void SetUp() override
    {
        EngineTest::SetUp();
        setSys(QStringLiteral("INVVALUE"), 0);
        exec(QStringLiteral("UPDATE CUST SET AUTOCOMP = FALSE"));
    }
    // Every stored column of the rows a query gives, as text.
    QString rows(const QString &sql, const db::Params &p = {})
    {
        // Runs on the module's connection, so makeModules() or newDocument() must have come first.
        // Only fields of kind Data go into the text; any other kind of field is skipped. Results
        // are compared as whole strings, so a query that can give several rows needs an ORDER BY,
        // or equal contents could compare as different.
        db::Query q(sys->MainCon(), sql);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.setParam(it.key(), it.value());
        QString out;
        for (q.open(); !q.eof(); q.next()) {
            for (const auto &f : q.fields())
                if (f->kind() == db::FieldKind::Data)
                    out += f->name() + QLatin1Char('=') + f->asString() + QLatin1Char(';');
            out += QLatin1Char('\n');
        }
        return out;
    }
    // Header, lines, stock, issue rows, notes and the customer's balance.
    QString snapshot()
    {
        // Everything is read back from the tables and not from the data module's buffers, so
        // unsaved header edits do not show here and tests check those with headerMoney() and
        // state(). For a new, unsaved invoice the OE part finds no row, which means a header
        // stored by a completion that then failed would show up as a difference. Stock is followed
        // for TSTK only, balances for every customer.
        const db::Params key = doc();
        const db::Params stock{{QStringLiteral("I"), item("TSTK")}};
        return rows(QStringLiteral("SELECT * FROM OE WHERE NUMBER = :N AND TYPE = :T"), key)
            + rows(QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = :T ORDER BY RecordNo"), key)
            + rows(QStringLiteral("SELECT * FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), key)
            + rows(QStringLiteral("SELECT * FROM ItemDet WHERE Item = :I ORDER BY ItemLoc"), stock)
            + rows(QStringLiteral("SELECT * FROM ItemCost WHERE Item = :I ORDER BY [Key]"), stock)
            + rows(QStringLiteral("SELECT * FROM IssuedStock WHERE ITEM = :I ORDER BY RECORDNO"), stock)
            + rows(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), stock)
            + rows(QStringLiteral("SELECT * FROM CustBal ORDER BY CUSTID"));
    }
    // An invoice with a line on a special that has ended and a stock line;
    // its header is new and unsaved.
    void invoiceWithExpiredSpecial(double stockQty, const QVariant &stockLoc)
    {
        // The false leaves the header in Insert, the state the refusal tests check before and
        // after the completion.
        newDocument(dtInvoice, cust("TBUS"), false);
        // Both lines are written by SQL, past the data module, so no line logic reprices them or
        // asks about the special at this point. This one was on sale at 70 until 30 days ago: 2 at
        // 70 extend to 140.
        exec(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, [Desc], QtyShip, Price, Cost, SalesCost, "
                            "Extend, OnSale, SaleDate, QGConfirm) VALUES (:N, :T, 1, 1, :I, 'Sale line', 2, 70, 50, 80, 140, "
                            ":Y, :D, :F)"),
             doc({{QStringLiteral("I"), item("TSALE")}, {QStringLiteral("Y"), true},
                  {QStringLiteral("D"), QDate::currentDate().addDays(-30)}, {QStringLiteral("F"), false}}));
        // The extension follows the quantity asked for: 2 gives 40 and 11 gives 220. A null
        // stockLoc stores the line without a location.
        exec(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, [Desc], QtyShip, Price, Cost, SalesCost, "
                            "Extend, ItemLoc, OnSale, QGConfirm) VALUES (:N, :T, 2, 2, :I, 'Stock item', :Q, 20, 10, 10, "
                            "ROUND(20 * :Q, 2), :L, :F, :F)"),
             doc({{QStringLiteral("I"), item("TSTK")}, {QStringLiteral("Q"), stockQty}, {QStringLiteral("L"), stockLoc},
                  {QStringLiteral("F"), false}}));
        // The rows were inserted behind the data set's back, so it shows them only after this
        // refresh.
        dm->qryOEDet_.refresh();
        // Answers the expired-special question with a price of 99, which differs from the line's
        // 70 and so can be recognised once stored. The handler captures this test object, and
        // TearDown clears the answers before the object goes.
        OrderDialogAnswers().expiredSale = [this](TExpiredSale &sale) {
            ++asked;
            sale.Price = Money(99);
        };
    }
    // Two locations holding the stock item: the newer layer at the first,
    // the older at the second, five each.
    QPair<int, int> twoLocations()
    {
        // The modules are made before the setting is changed so that setSys() also refreshes the
        // loaded Sys; a later newDocument() keeps these modules.
        makeModules();
        setSys(QStringLiteral("MULTILOC"), true);
        db::Query q(sys->MainCon(), QStringLiteral("SELECT ID FROM ItemLocations ORDER BY ID"));
        QList<int> ids;
        for (q.open(); !q.eof(); q.next())
            ids << q[QStringLiteral("ID")].asInteger();
        EXPECT_GE(ids.size(), 2);
        const int a = ids.value(0), b = ids.value(1);
        // The item's location rows are replaced so that the two fives make up the 10 on hand that
        // ITEM carries in the fixture.
        exec(QStringLiteral("DELETE FROM ItemDet WHERE Item = :I"), {{QStringLiteral("I"), item("TSTK")}});
        for (int loc : {a, b})
            exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, 5)"),
                 {{QStringLiteral("I"), item("TSTK")}, {QStringLiteral("L"), loc}});
        // The unit cost tells the fixture's two layers apart: the 10 one is dated yesterday and
        // goes to a, the 12 one is dated ten days ago and goes to b. Changing those costs in the
        // fixture would leave the layers without a location here.
        for (const auto &[cost, loc] : {std::pair{10, a}, std::pair{12, b}})
            exec(QStringLiteral("UPDATE ItemCost SET ItemLoc = :L WHERE Item = :I AND UnitCost = :C"),
                 {{QStringLiteral("L"), loc}, {QStringLiteral("I"), item("TSTK")}, {QStringLiteral("C"), cost}});
        return {a, b};
    }
    double onHandAt(int loc)
    {
        return scalar(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                      {{QStringLiteral("I"), item("TSTK")}, {QStringLiteral("L"), loc}})
            .toDouble();
    }
    // The item's total over its locations; the fixture starts it at 10.
    double itemOnHand()
    {
        return scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TSTK")}}).toDouble();
    }
    // The stored component lines of the current order, as "item/installer" with the quantity. A
    // component without an installer ends in the bare slash, as in "TCOMP/". The type is fixed to
    // O, so other kinds of document give an empty map, and two components with the same item and
    // installer would show as one entry.
    QMap<QString, double> components()
    {
        QMap<QString, double> out;
        db::Query q(sys->MainCon(), QStringLiteral("SELECT Item, QtyShip, ParentVend FROM OEDet WHERE Number = :N AND Type = :T "
                                                   "AND ParentRec IS NOT NULL"));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), QStringLiteral("O"));
        for (q.open(); !q.eof(); q.next())
            out.insert(q[QStringLiteral("Item")].asString().trimmed() + QLatin1Char('/')
                           + q[QStringLiteral("ParentVend")].asString().trimmed(),
                       q[QStringLiteral("QtyShip")].asFloat());
        return out;
    }
    // Counts how often the expired-special question came up.
    int asked = 0;
};

// One completion that must be refused: whether locations are in use, the stock line's quantity,
// whether the invoice is being ticked or unticked, and the number the exception must carry.
struct Refusal {
    const char *name;
    bool multiLoc;
    double qty;
    bool ticked;
    int message;
};

class CompletionRefusedWhole : public DocumentWhole, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CompletionRefusedWhole, LeavesEverythingStoredAsItWas)
{
    const Refusal &c = GetParam();
    // Set before the invoice is made, since that is what creates the modules, which then start
    // with this value.
    setSys(QStringLiteral("MULTILOC"), c.multiLoc);
    invoiceWithExpiredSpecial(c.qty, QVariant());
    ASSERT_EQ(dm->tblOE_.state(), db::DataSetState::Insert);
    const QString before = snapshot();
    const Money subTotal = headerMoney("SUBTOTAL");
    // raised() gives 0 when nothing is thrown, so a completion that wrongly goes through fails
    // here too.
    EXPECT_EQ(raised([&] { dm->CompleteDocument(c.ticked); }), c.message);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(asked, 0); // refused before any question
    // The header must stay a new, unsaved one, with its totals and tick as they were, besides the
    // tables being unchanged.
    EXPECT_EQ(dm->tblOE_.state(), db::DataSetState::Insert);
    EXPECT_EQ(headerMoney("SUBTOTAL"), subTotal);
    EXPECT_FALSE(dm->tblOE_[QStringLiteral("COMPLETE")].asBoolean());
}

// The first case uses locations but its stock line has none; the second ships 11 of an item with
// 10 on hand; the third unticks an invoice that was never completed, so there are no issue rows to
// take back.
INSTANTIATE_TEST_SUITE_P(Cases, CompletionRefusedWhole,
                         ::testing::Values(Refusal{"NoLocation6393", true, 2, true, 6393},
                                           Refusal{"OverOnHand6500", false, 11, true, 6500},
                                           Refusal{"NothingIssued6501", false, 2, false, 6501}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentWhole, ACompletionThatFailsWritingLeavesEverythingAsItWasAndThenCompletes)
{
    invoiceWithExpiredSpecial(2, QVariant());
    const QString before = snapshot();
    // Throws from inside the completion's writes, after its checks have passed, so whatever was
    // written up to then has to be rolled back.
    dm->onCompletionWrites = [] { throw std::runtime_error("injected failure"); };
    EXPECT_THROW(dm->CompleteDocument(true), std::runtime_error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(dm->tblOE_.state(), db::DataSetState::Insert);
    EXPECT_FALSE(dm->tblOE_[QStringLiteral("COMPLETE")].asBoolean());

    // The second attempt uses the same module and the same unsaved header, which shows that the
    // failure left nothing behind that blocks a completion.
    dm->onCompletionWrites = nullptr;
    dm->CompleteDocument(true);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT COMPLETE FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toBool());
    // The line was stored at 70; 99 is the answer to the expired-special question, now saved with
    // the completion.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = 1"), doc()).toDouble(),
              99.0);
    // Ten on hand less the two shipped.
    EXPECT_DOUBLE_EQ(itemOnHand(), 8);
    EXPECT_TRUE(inEdit(dm->tblOE_));
}

TEST_F(DocumentWhole, AKitLinesItemChangedThenCancelledKeepsItsComponentsAndTotals)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 3);
    using Q = QMap<QString, double>;
    // Three kits at 2 of TCOMP and 0.5 of TCOMP2 each give 6 and 1.5; neither has an installer.
    const Q kit{{"TCOMP/", 6}, {"TCOMP2/", 1.5}};
    ASSERT_EQ(components(), kit);
    const Money subTotal = headerMoney("SUBTOTAL");

    dm->qryOEDet_.edit();
    dm->SetLineItem(QStringLiteral("TLAB"));
    EXPECT_EQ(components(), kit); // nothing written while the line is in edit
    dm->qryOEDet_.cancel();
    EXPECT_EQ(components(), kit);
    // The totals are worked out again from the lines, so a line or component changed by the
    // cancelled edit would move the subtotal.
    dm->RecalcTotals();
    EXPECT_EQ(headerMoney("SUBTOTAL"), subTotal);

    // The save fails after the old components went: they come back with it.
    dm->qryOEDet_.edit();
    dm->SetLineItem(QStringLiteral("TLAB"));
    // The hook fires while the totals are worked out during the line's save, late enough for the
    // component changes to need undoing.
    dm->onTotalsLine = [](db::DataSet &) { throw std::runtime_error("injected failure"); };
    EXPECT_THROW(dm->PostLine(), std::runtime_error);
    dm->onTotalsLine = nullptr;
    // The data set may or may not still be in edit after the failed save; it is cancelled only if
    // it is, so the reads and edits below start from a settled line.
    if (inEdit(dm->qryOEDet_))
        dm->qryOEDet_.cancel();
    EXPECT_EQ(components(), kit);
    // A null ParentRec picks the kit line itself and leaves out its components.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Item FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec IS NULL"), doc())
                  .toString()
                  .trimmed(),
              QStringLiteral("TKIT"));

    // Saved: the new item, without components.
    ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("Item"), {item("TKIT")}));
    dm->qryOEDet_.edit();
    dm->SetLineItem(QStringLiteral("TLAB"));
    dm->PostLine();
    EXPECT_TRUE(components().isEmpty());
}

TEST_F(DocumentWhole, AKitsNewInstallerReachesItsComponentsOnlyWithTheLinesSave)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TKIT"), 2);
    using Q = QMap<QString, double>;
    dm->qryOEDet_.edit();
    // Typed in lower case and without padding; the saved components are expected to carry TINST.
    // Two kits give 4 and 1.
    dm->SetLineInstaller(QStringLiteral("tinst"));
    EXPECT_EQ(components(), (Q{{"TCOMP/", 4}, {"TCOMP2/", 1}}));
    dm->qryOEDet_.cancel();
    EXPECT_EQ(components(), (Q{{"TCOMP/", 4}, {"TCOMP2/", 1}}));
    dm->qryOEDet_.edit();
    dm->SetLineInstaller(QStringLiteral("tinst"));
    dm->PostLine();
    EXPECT_EQ(components(), (Q{{"TCOMP/TINST", 4}, {"TCOMP2/TINST", 1}}));
}

TEST_F(DocumentWhole, ARepriceThatFailsLeavesLinesAndTotalsAsTheyWere)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 2);
    addLine(QStringLiteral("TCOMP"), 3);
    dm->EditHeader();
    const QString lines = rows(QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = :T ORDER BY RecordNo"), doc());
    const Money subTotal = headerMoney("SUBTOTAL"), tax = headerMoney("FEDTAX");
    // TBUS has prices without tax, so what the customer pays is the subtotal plus the tax.
    const Money total = subTotal + tax;
    dm->onRepriceWrites = [] { throw std::runtime_error("injected failure"); };
    EXPECT_THROW(dm->RepriceToTotal(total, total.multipliedBy(2)), std::runtime_error);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = :T ORDER BY RecordNo"), doc()), lines);
    // The header was in edit, so its figures live in the module's buffer, and they must go back
    // along with the stored lines.
    EXPECT_EQ(headerMoney("SUBTOTAL"), subTotal);
    EXPECT_EQ(headerMoney("FEDTAX"), tax);

    dm->onRepriceWrites = nullptr;
    // Same arguments as the failed call, so only the hook makes the difference.
    dm->RepriceToTotal(total, total.multipliedBy(2));
    EXPECT_NE(rows(QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = :T ORDER BY RecordNo"), doc()), lines);
    EXPECT_GT(headerMoney("SUBTOTAL"), subTotal);
}

TEST_F(DocumentWhole, ACompletedLineMovedToAnotherLocationReturnsItsStockWhereItCameFrom)
{
    const auto [a, b] = twoLocations();
    newDocument(dtInvoice, cust("TBUS"));
    exec(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, [Desc], QtyShip, Price, Cost, SalesCost, "
                        "Extend, ItemLoc, OnSale, QGConfirm) VALUES (:N, :T, 1, 1, :I, 'Stock item', 2, 20, 10, 10, 40, :L, :F, :F)"),
         doc({{QStringLiteral("I"), item("TSTK")}, {QStringLiteral("L"), a}, {QStringLiteral("F"), false}}));
    dm->qryOEDet_.refresh();
    dm->EditHeader();
    dm->CompleteDocument(true);
    // Only the line's own location gives stock: 5 - 2 = 3 at a, while b keeps its 5.
    EXPECT_DOUBLE_EQ(onHandAt(a), 3);
    EXPECT_DOUBLE_EQ(onHandAt(b), 5);
    EXPECT_DOUBLE_EQ(itemOnHand(), 8);

    ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("RecordNo"), {1.0}));
    dm->qryOEDet_.edit();
    dm->qryOEDet_[QStringLiteral("ItemLoc")].setAsInteger(b);
    // The invoice is already complete, so saving the line also moves stock: the 2 go back to a (3
    // + 2 = 5) and are issued again from b (5 - 2 = 3). The item's total stays at 8.
    dm->PostLine();
    EXPECT_DOUBLE_EQ(onHandAt(a), 5);
    EXPECT_DOUBLE_EQ(onHandAt(b), 3);
    EXPECT_DOUBLE_EQ(itemOnHand(), 8);
    // The cost layer at a must be whole again as well, or the layers and the location's stock
    // would disagree.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Qty) FROM ItemCost WHERE Item = :I AND ItemLoc = :L"),
                     {{QStringLiteral("I"), item("TSTK")}, {QStringLiteral("L"), a}})
                  .toDouble(),
              5.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ItemLoc FROM IssuedStock WHERE ITEM = :I"), {{QStringLiteral("I"), item("TSTK")}}).toInt(),
              b);
}

} // namespace
