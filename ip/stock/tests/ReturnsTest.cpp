// "Request RMA" on the demo shop's received orders: the lines each kind of
// order offers, the choosing rules, the unit change, and the run that makes
// the RMA order, the customer's invoice and credit and the adjustment batch
// in one unit of work.
#include "StockFixture.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include "DemoStockReturns.h"
#include "zarn/ip/EditPORules.h"
#include "zarn/ip/Returns.h"
#include "zarn/ui/DataControls.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/common/ItemTypes.h"

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QSet>

namespace zarn::iptest {
namespace {

// Item keys are right-aligned in 15 characters, for example four spaces before the 11 of
// R-TASMAN-01. SQL comparisons and locate calls need this padded form, while lines() returns
// trimmed names.
const QString kTasmanRoll = QStringLiteral("    R-TASMAN-01");
const QString kTasman = QStringLiteral("   TASMAN-SLATE");
const QString kLaminate = QStringLiteral("       LAM-OAK8");

// The helpers here cover the usual path of a return: build the rules for an order, tick lines with
// a quantity, take an RMA number, then call Run and check the tables it wrote.
class Returns : public StockFixture {
protected:
    Returns() : keys(tools::FindDemoStockReturns(*dm)) {}

    std::unique_ptr<ip::TReturnsRules> rules(const QString &po)
    {
        // The constructor reads the order and throws if it is missing. The caller owns the object
        // and can drop it early, as the tests that roll back a transaction do.
        return std::make_unique<ip::TReturnsRules>(*dm, po, QStringLiteral("ADMIN"));
    }
    // The lines as (item, quantity or "-" when empty, layer key).
    static QList<std::tuple<QString, QString, int>> lines(ip::TReturnsRules &r)
    {
        // An empty quantity becomes "-" so that it can't be mistaken for zero, and a line without
        // a layer gets key 0.
        QList<std::tuple<QString, QString, int>> out;
        db::Table &l = r.Lines();
        for (l.first(); !l.eof(); l.next())
            out.push_back({l[QStringLiteral("Item")].asString().trimmed(),
                           l[QStringLiteral("Qty")].isNull() ? QStringLiteral("-") : l[QStringLiteral("Qty")].asMoney().toString(),
                           l[QStringLiteral("StockID")].isNull() ? 0 : l[QStringLiteral("StockID")].asInteger()});
        // The walk leaves the table at its end, so it is put back on the first line for the
        // caller.
        l.first();
        return out;
    }
    // The current line ticked with `q` to return, and saved.
    void tick(ip::TReturnsRules &r, const QString &item, double q)
    {
        // The item must be given in its padded form. A failed ASSERT leaves only this helper and
        // not the calling test, which then goes on to its own checks.
        ASSERT_TRUE(r.Lines().locate(QStringLiteral("Item"), {item}));
        // The order matters: the tick comes first, then the quantity, and post last, because post
        // refuses a ticked line whose quantity is empty.
        r.ToggleTick();
        r.Lines()[QStringLiteral("ReturnQty")].setAsMoney(qty(q));
        r.Lines().post();
    }
    // A null result converts to 0 here and in count().
    double value(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toDouble(); }
    int count(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toInt(); }
    ip::TReturnDispatch dispatch() const
    {
        ip::TReturnDispatch d;
        d.RequiredDate = QDate::currentDate().addDays(7);
        return d;
    }
    // Run takes the number returned here as its second argument, so it has to be fetched before
    // the run.
    QString rma(ip::TReturnsRules &r) { return r.TakeRMANumber(QString()); }
    // Invoice numbers typed by hand in the shop: every one taken by Autogen.
    void autoInvoiceNumbers()
    {
        // The flag is changed by plain SQL behind the data module's open Sys table, so the table
        // must be refreshed before the new value is seen.
        con().execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = TRUE"));
        dm->Sys().refresh();
    }

    // Order numbers looked up in the demo data: stockPO, customerPO and multiPO are the purchase
    // orders returned from, and order is the customer order behind customerPO.
    tools::DemoStockReturnsKeys keys;
};

TEST_F(Returns, EachKindOfOrderOffersItsReturnableStockAsTheRulesSay)
{
    ASSERT_FALSE(keys.stockPO.isEmpty());
    // The laminate's two layers and what each still holds: the demo's sales
    // of its month may have taken from the newer one, as the costing order
    // says, depending on the day the demo was made for.
    QList<int> layers;
    QStringList held;
    {
        // Sorting by key fixes which layer is layers[0] and which is layers[1], and the expected
        // lines below depend on that. Cost rows without an IPDetID are left out.
        db::Query q(dm->MainCon(), QStringLiteral("SELECT [Key], Qty FROM ItemCost WHERE Item = :I AND IPDetID IS NOT NULL ORDER BY [Key]"));
        q.setParam(QStringLiteral("I"), kLaminate);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            layers << q[QStringLiteral("Key")].asInteger();
            held << qty(q[QStringLiteral("Qty")].asFloat()).toString();
        }
    }
    // Both lists are indexed with 0 and 1 from here on, so any other count must stop the test.
    ASSERT_EQ(layers.size(), 2);
    // Bought as 5 and 7.
    EXPECT_EQ(held[0], QStringLiteral("5.00"));
    EXPECT_GT(held[1].toDouble(), 0);
    EXPECT_LE(held[1].toDouble(), 7);
    using Lines = QList<std::tuple<QString, QString, int>>;
    {
        // Two layers, each with its key; the Aspen roll at what came in (10
        // of 30 on hand); the Tasman roll sold down to 25.5 of the 40.
        auto r = rules(keys.stockPO);
        // Comparing whole lists also checks the order of the lines and that there are no extra
        // ones.
        EXPECT_EQ(lines(*r), (Lines{{QStringLiteral("LAM-OAK8"), held[0], layers[0]},
                                    {QStringLiteral("LAM-OAK8"), held[1], layers[1]},
                                    {QStringLiteral("R-ASPEN-01"), QStringLiteral("10.00"), 0},
                                    {QStringLiteral("R-TASMAN-01"), QStringLiteral("25.50"), 0}}));
    }
    // The change is SQL run before the rules read the order, with :P bound to the order number. An
    // empty change tests the order as the demo made it.
    struct Case {
        const char *what;
        QString po;
        QString change;
        Lines expected;
    } cases[] = {
        {"a customer order's roll", keys.customerPO, {}, {{QStringLiteral("R-TASMAN-01"), QStringLiteral("3.00"), 0}}},
        {"a multi order's two rolls", keys.multiPO, {},
         {{QStringLiteral("R-ASPEN-01"), QStringLiteral("8.00"), 0}, {QStringLiteral("R-VINOAK-01"), QStringLiteral("8.00"), 0}}},
        {"a received roll whose stock row is gone", keys.stockPO,
         QStringLiteral("UPDATE Receipted SET Item = '   R-GONE-01' WHERE Item = '     R-ASPEN-01' AND PONumber = :P"),
         {{QStringLiteral("LAM-OAK8"), held[0], layers[0]},
          {QStringLiteral("LAM-OAK8"), held[1], layers[1]},
          {QStringLiteral("R-GONE-01"), QStringLiteral("-"), 0},
          {QStringLiteral("R-TASMAN-01"), QStringLiteral("25.50"), 0}}},
        {"a customer line still on the ordered product", keys.customerPO,
         QStringLiteral("UPDATE OEDet SET Item = '   TASMAN-SLATE' WHERE Number = (SELECT PONUMBER FROM IP WHERE NUMBER = :P)"), {}},
        {"an order of another type", keys.customerPO, QStringLiteral("UPDATE IP SET \"TYPE\" = 'X' WHERE NUMBER = :P"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own transaction, so a renamed item or a changed order type is undone
        // before the next case reads the same orders.
        db::Transaction tx(con());
        if (!c.change.isEmpty())
            con().execute(c.change, {{QStringLiteral("P"), c.po}});
        // The rules are built after the change so that they read the altered rows. A roll without
        // a stock row keeps its line but has no quantity, hence the "-" expected for R-GONE-01.
        auto r = rules(c.po);
        EXPECT_EQ(lines(*r), c.expected);
        // The rules object is released before the rollback takes back the rows it was built on.
        r.reset();
        tx.rollback();
    }
    // A missing order is refused before any line.
    try {
        // Building the object is enough to raise the error; no method has to be called on it.
        rules(QStringLiteral("  NOSUCHPO"));
        ADD_FAILURE() << "opened";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.message(), QStringLiteral("Purchase Order not found."));
    }
}

TEST_F(Returns, TickingCountsTheLineUntickingClearsItAndAQuantityIsNeeded)
{
    // The form owns its rules, so the two references below are valid only as long as the form
    // lives.
    ip::TfrmReturns form(keys.stockPO);
    ip::TReturnsRules &r = form.Rules();
    db::Table &l = r.Lines();
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "nothing ticked";
    ASSERT_TRUE(l.locate(QStringLiteral("Item"), {QStringLiteral("     R-ASPEN-01")}));
    r.ToggleTick();
    // The tick went straight to the rules and not through the form, so the form is told to bring
    // its OK button up to date.
    form.RefreshCommands();
    EXPECT_EQ(r.TickCount(), 1);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // Leaving a ticked line without a quantity is refused, the line kept.
    try {
        l.post();
        ADD_FAILURE() << "posted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6009);
        EXPECT_EQ(e.message(), QStringLiteral("The following must be filled in:\rReturn Quantity."));
    }
    // The refused post leaves the line in edit, which is why the quantities below can be typed
    // into it without finding it again.
    EXPECT_EQ(l.state(), db::DataSetState::Edit);
    // A refusal of 0 means the value is accepted. The line offers 10, so -1 is refused with 6503,
    // 10.5 is over the limit and refused with 6016, and 4 passes.
    struct Typed {
        double q;
        int refusal;
    } typed[] = {{-1, 6503}, {10.5, 6016}, {4, 0}};
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.q);
        try {
            // The refusal comes from the assignment itself, before any post. If an expected
            // refusal doesn't come, the next line fails.
            l[QStringLiteral("ReturnQty")].setAsMoney(qty(t.q));
            EXPECT_EQ(t.refusal, 0);
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), t.refusal);
        }
    }
    l.post();
    EXPECT_EQ(l[QStringLiteral("ReturnQty")].asMoney(), qty(4));
    // Unticking clears the quantity and turns OK off again.
    r.ToggleTick();
    form.RefreshCommands();
    EXPECT_EQ(r.TickCount(), 0);
    EXPECT_TRUE(l[QStringLiteral("ReturnQty")].isNull());
    // The test didn't post after unticking, so the toggle itself must not leave the line in edit.
    EXPECT_EQ(l.state(), db::DataSetState::Browse);
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // No line is added or deleted by the user.
    const qint64 n = l.recordCount();
    // Both attempts end in a SilentAbort, and the count taken above shows that the table is
    // unchanged.
    EXPECT_THROW(l.append(), db::SilentAbort);
    EXPECT_THROW(l.deleteRecord(), db::SilentAbort);
    EXPECT_EQ(l.recordCount(), n);
}

// The type column shows each line's kind as its 15-pixel picture, with no
// name and no title, as the clerk sees it drawn in the grid.
TEST_F(Returns, EachLinesItemTypeShowsAsItsPictureNotItsName)
{
    ip::TfrmReturns form(keys.stockPO);
    form.show();
    ui::DataSetModel *m = form.dbgLines->dataSetModel();
    int column = -1;
    // The column is found by its field name, so the test doesn't depend on where the grid places
    // it.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->fieldAt(c)->name().compare(QStringLiteral("ItemType"), Qt::CaseInsensitive) == 0)
            column = c;
    ASSERT_GE(column, 0);
    EXPECT_EQ(m->headerData(column, Qt::Horizontal).toString().trimmed(), QString());
    EXPECT_LT(form.dbgLines->columnWidth(column), 40) << "a picture's width, not a name's";
    QSet<int> kinds;
    ASSERT_GT(m->rowCount(), 0);
    for (int row = 0; row < m->rowCount(); ++row) {
        const QModelIndex cell = m->index(row, column);
        SCOPED_TRACE(row);
        EXPECT_EQ(m->data(cell, Qt::DisplayRole).toString(), QString()) << "no type name";
        // The raw type number is still in the model although the display text is empty. It selects
        // the picture to compare with.
        const int type = m->valueAt(row, column).toInt();
        kinds << type;
        const QIcon icon = m->data(cell, Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.isNull());
        // QImage treats pictures of different formats as unequal, so both are converted to the
        // same one first.
        EXPECT_EQ(icon.pixmap(15, 15).toImage().convertToFormat(QImage::Format_ARGB32),
                  orders::ItemPicture(type, orders::ovNone, 15).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // With a single kind on the order, one fixed picture for every row would pass the loop above.
    EXPECT_GE(kinds.size(), 2) << "a product's rolls and a stock item";
    // Drawn: the last line's type cell (not the current, highlighted one)
    // holds the picture's colours.
    const int last = m->rowCount() - 1;
    ASSERT_NE(form.dbgLines->currentIndex().row(), last);
    const QRect r = form.dbgLines->visualRect(m->index(last, column));
    const QImage shot = form.dbgLines->viewport()->grab(r).toImage();
    const QImage picture = orders::ItemPicture(m->valueAt(last, column).toInt(), orders::ovNone, 15).toImage();
    // Only fully opaque pixels are collected, because translucent ones mix with the cell's
    // background and have no fixed colour on screen.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                colours << picture.pixel(x, y);
    int found = 0;
    // The alpha bits are forced to full before the lookup, since the collected colours are all
    // opaque and would otherwise not match a screen pixel with another alpha value.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            found += colours.contains(shot.pixel(x, y) | 0xff000000u) ? 1 : 0;
    EXPECT_GT(found, 10) << "the picture is drawn in its cell";
}

TEST_F(Returns, AUnitChangeFromOneToThreeReturnsAThirdAtThreeTimesTheCost)
{
    // One PACK3 stands for 3 boxes. The row is added outside the loop's transactions, so both
    // passes find it.
    con().execute(QStringLiteral("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor) VALUES (9901, :I, 'PACK3', 3)"),
                  {{QStringLiteral("I"), kLaminate}});
    // A factor of 0 on the line counts as 1.
    for (const double lineFactor : {1.0, 0.0}) {
        SCOPED_TRACE(lineFactor);
        // The rollback restores the line's factor, so the pass with 0 starts from the same order
        // as the pass with 1.
        db::Transaction tx(con());
        con().execute(QStringLiteral("UPDATE IPDet SET Factor = :F WHERE NUMBER = :P AND ITEM = :I"),
                      {{QStringLiteral("F"), lineFactor}, {QStringLiteral("P"), keys.stockPO}, {QStringLiteral("I"), kLaminate}});
        auto r = rules(keys.stockPO);
        db::Table &l = r->Lines();
        ASSERT_TRUE(l.locate(QStringLiteral("Item"), {kLaminate}));
        EXPECT_TRUE(r->CanChangeUofM());
        r->ToggleTick();
        l[QStringLiteral("ReturnQty")].setAsMoney(qty(3));
        // The unit is changed while the line is still in edit with 3 boxes typed. The quantity is
        // divided and the cost multiplied by 3: 3 boxes become 1 pack, and 42 a box becomes 126 a
        // pack.
        r->ChangeUofM(9901);
        l.post();
        EXPECT_EQ(l[QStringLiteral("ReturnQty")].asMoney(), qty(1));
        EXPECT_EQ(l[QStringLiteral("Cost")].asMoney(), qty(126));
        EXPECT_EQ(l[QStringLiteral("UofM")].asString(), QStringLiteral("PACK3"));
        EXPECT_EQ(l[QStringLiteral("Qty")].asMoney(), qty(1.67)) << "5 boxes are 1.67 packs";
        // The text works from the rounded quantity: 5 / 3 is rounded to 1.67, and 1.67 x 3 gives
        // 5.01 boxes, not 5.
        EXPECT_EQ(l[QStringLiteral("Factor_DSP")].asString(), QStringLiteral("1 PACK3 = 3.00 BOX. 1.67 PACK3 = 5.01 BOX."));
        // A roll line keeps its unit.
        ASSERT_TRUE(l.locate(QStringLiteral("Item"), {QStringLiteral("     R-ASPEN-01")}));
        EXPECT_FALSE(r->CanChangeUofM());
        try {
            r->ChangeUofM(123456);
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6006);
        }
        r.reset();
        tx.rollback();
    }
}

TEST_F(Returns, ACustomerOrderReturnWritesItsDocumentsStockAndOneCommissionRow)
{
    autoInvoiceNumbers();
    // Two items are involved: the product the customer ordered and the roll that came in for it.
    // Their stock moves in opposite directions, so each starting figure is kept.
    const double product = value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasman}});
    const double roll = value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasmanRoll}});
    // ONORDER may be null before the run, and COALESCE makes that a 0 to add to.
    const double onOrder =
        value(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasman}});
    // The commission checks at the end need an item that pays commission.
    con().execute(QStringLiteral("UPDATE ITEM SET PayComm = TRUE WHERE ITEM = :I"), {{QStringLiteral("I"), kTasmanRoll}});
    auto r = rules(keys.customerPO);
    // The return quantity is in the purchase order's unit. The customer's documents and the stock
    // use another unit, in which 3 is 30.
    tick(*r, kTasmanRoll, 3);
    const QString number = rma(*r);
    const ip::TReturnResult made = r->Run(dispatch(), number);
    ASSERT_EQ(made.Invoices.size(), 1);
    ASSERT_EQ(made.Credits.size(), 1);
    const QString inv = made.Invoices.first(), cr = made.Credits.first();
    // A column name can't be bound as a parameter, so it is put into the text, while type and
    // number are bound.
    const auto line = [&](const QString &type, const QString &n, const char *column) {
        return value(QStringLiteral("SELECT %1 FROM OEDet WHERE \"TYPE\" = :T AND NUMBER = :N").arg(QLatin1String(column)),
                     {{QStringLiteral("T"), type}, {QStringLiteral("N"), n}});
    };
    // The invoice and the credit mirror each other at +30 and -30, each at a cost of 15.00, which
    // makes 30 x 15.00 = 450.00, the same as the RMA line's amount.
    EXPECT_DOUBLE_EQ(line(QStringLiteral("I"), inv, "QTYSHIP"), 30);
    EXPECT_DOUBLE_EQ(line(QStringLiteral("I"), inv, "COST"), 15.00);
    EXPECT_DOUBLE_EQ(line(QStringLiteral("C"), cr, "QTYSHIP"), -30);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT POSTATUS FROM OEDet WHERE \"TYPE\" = 'I' AND NUMBER = :N"), {{QStringLiteral("N"), inv}})
                  .toString(),
              QStringLiteral("P"));
    // The invoice takes 30 from the ordered product, and the credit brings 30 back as the roll.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasman}}), product - 30);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasmanRoll}}), roll + 30);
    // The RMA order asks for the product again, so its quantity on order rises by the same 30.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ONORDER FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasman}}), onOrder + 30);
    // The batch holds -30 for the roll, yet the roll's on-hand above rose by the full 30, so the
    // run makes the adjustment without taking it off the stock.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT QTY FROM IPAdjust WHERE BATCH = :B"), {{QStringLiteral("B"), made.Batch}}), -30);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT \"DESC\" FROM BATCHTTL WHERE BATCH = :B AND BATCHTYPE = 'IP'"),
                           {{QStringLiteral("B"), made.Batch}})
                  .toString(),
              QStringLiteral("RMA Returned Stock"));
    // The RMA line is in purchase units again, hence 3 and not 30. It names the ordered product as
    // its item and keeps the returned roll in RMARoll.
    const QVariantList det = con().row(QStringLiteral("SELECT QTY, EXTEND, ITEM, RMARoll, \"TYPE\" FROM IPDet WHERE NUMBER = :N"),
                                       {{QStringLiteral("N"), number}});
    ASSERT_EQ(det.size(), 5);
    EXPECT_DOUBLE_EQ(det.value(0).toDouble(), 3);
    EXPECT_DOUBLE_EQ(VariantToMoney(det.value(1)).toDouble(), 450.00);
    EXPECT_EQ(det.value(2).toString(), kTasman);
    EXPECT_EQ(det.value(3).toString().trimmed(), QStringLiteral("R-TASMAN-01"));
    // The header links the documents: RMAPONo points back to the order returned from, and PONUMBER
    // holds the new invoice. The tax of 67.50 is 15% of 450.00.
    const QVariantList ip = con().row(QStringLiteral("SELECT RMA, RMAPONo, POSTED, COST, FEDTAX, PONUMBER FROM IP WHERE NUMBER = :N"),
                                      {{QStringLiteral("N"), number}});
    EXPECT_TRUE(ip.value(0).toBool());
    EXPECT_EQ(ip.value(1).toString(), keys.customerPO);
    EXPECT_TRUE(ip.value(2).toBool());
    EXPECT_DOUBLE_EQ(VariantToMoney(ip.value(3)).toDouble(), 450.00);
    EXPECT_DOUBLE_EQ(VariantToMoney(ip.value(4)).toDouble(), 67.50);
    EXPECT_EQ(ip.value(5).toString(), inv);
    // One commission row for the credit, its cost the credit's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Commissn WHERE NUMBER = :N AND DocType = 'C'"), {{QStringLiteral("N"), cr}}), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COST FROM Commissn WHERE NUMBER = :N AND DocType = 'C'"), {{QStringLiteral("N"), cr}}),
                     value(QStringLiteral("SELECT COMM_BC FROM OE WHERE NUMBER = :N AND \"TYPE\" = 'C'"), {{QStringLiteral("N"), cr}}));
    // The commission cost is negative because it belongs to a credit, and at 472.50 it differs
    // from the 450.00 on the RMA.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COMM_BC FROM OE WHERE NUMBER = :N AND \"TYPE\" = 'C'"), {{QStringLiteral("N"), cr}}),
                     -472.50);
    // The invoice is closed and on account but not complete, while the credit is complete.
    const QVariantList docs = con().row(QStringLiteral("SELECT COMPLETE, ONACCOUNT, CLOSED FROM OE WHERE NUMBER = :N AND \"TYPE\" = 'I'"),
                                        {{QStringLiteral("N"), inv}});
    EXPECT_EQ(docs, (QVariantList{false, true, true}));
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT COMPLETE FROM OE WHERE NUMBER = :N AND \"TYPE\" = 'C'"), {{QStringLiteral("N"), cr}})
                    .toBool());
    // Numbers are stored with padding and shown trimmed, and "\r" separates the lines of the
    // message.
    EXPECT_EQ(made.Confirmation, QStringLiteral("RMA # : %1\rInvoice # : %2\rCredit # : %3\rIP Adjustment batch # : %4\rHave been "
                                                "made.\r\rDo you wish to print the RMA?")
                                     .arg(number.trimmed(), inv.trimmed(), cr.trimmed(), made.Batch.trimmed()));
}

TEST_F(Returns, AMultiOrderReturnOverTwoOrdersMakesTwoInvoicesAndTwoCredits)
{
    autoInvoiceNumbers();
    auto r = rules(keys.multiPO);
    // The two rolls were bought for different customer orders, so one run has to make an invoice
    // and a credit for each.
    tick(*r, QStringLiteral("     R-ASPEN-01"), 2);
    tick(*r, QStringLiteral("    R-VINOAK-01"), 1.5);
    const QString number = rma(*r);
    const ip::TReturnResult made = r->Run(dispatch(), number);
    ASSERT_EQ(made.Invoices.size(), 2);
    ASSERT_EQ(made.Credits.size(), 2);
    // With more than one document the label turns plural and the numbers are joined by a comma;
    // the single case above reads "Invoice #".
    EXPECT_TRUE(made.Confirmation.contains(
        QStringLiteral("\rInvoices # : %1, %2\r").arg(made.Invoices[0].trimmed(), made.Invoices[1].trimmed())))
        << qPrintable(made.Confirmation);
    EXPECT_TRUE(made.Confirmation.contains(
        QStringLiteral("\rCredits # : %1, %2\r").arg(made.Credits[0].trimmed(), made.Credits[1].trimmed())));
    // Each pair is the customer's of its order.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND \"TYPE\" = 'I'"),
                               {{QStringLiteral("N"), made.Invoices[i]}})
                      .toString(),
                  i == 0 ? QStringLiteral("  1003") : QStringLiteral("  1004"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :N AND \"TYPE\" = 'M' AND POTYPE = 'I'"),
                    {{QStringLiteral("N"), number}}),
              2);
    // Each credit gets its own commission row, so two credits give two rows and no more.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Commissn WHERE DocType = 'C' AND NUMBER IN (:A, :B)"),
                    {{QStringLiteral("A"), made.Credits[0]}, {QStringLiteral("B"), made.Credits[1]}}),
              2);
}

TEST_F(Returns, AStockItemLineCarriesItsLayerKeyAndALineWithoutATaxCodeAddsNoTax)
{
    // With TaxableBuy null the line has no tax code, and both the line and the order total must
    // then show a tax of 0.
    con().execute(QStringLiteral("UPDATE ITEM SET TaxableBuy = NULL WHERE ITEM = :I"), {{QStringLiteral("I"), kLaminate}});
    auto r = rules(keys.stockPO);
    db::Table &l = r->Lines();
    ASSERT_TRUE(l.locate(QStringLiteral("Item"), {kLaminate}));
    l.next(); // the second layer
    // The layer's key is read before the run, to be compared with the one the adjustment carries.
    const int layer = l[QStringLiteral("StockID")].asInteger();
    r->ToggleTick();
    l[QStringLiteral("ReturnQty")].setAsMoney(qty(2));
    l.post();
    const QString number = rma(*r);
    const ip::TReturnResult made = r->Run(dispatch(), number);
    // Nothing on this order was bought for a customer, so there are no invoices or credits, and
    // the confirmation leaves out both of those lines.
    EXPECT_TRUE(made.Invoices.isEmpty());
    EXPECT_EQ(made.Confirmation, QStringLiteral("RMA # : %1\rIP Adjustment batch # : %2\rHave been made.\r\rDo you wish to print the RMA?")
                                     .arg(number.trimmed(), made.Batch.trimmed()));
    const QVariantList adj = con().row(QStringLiteral("SELECT ITEM, QTY, StockKey FROM IPAdjust WHERE BATCH = :B"),
                                       {{QStringLiteral("B"), made.Batch}});
    EXPECT_EQ(adj.value(0).toString(), kLaminate);
    EXPECT_DOUBLE_EQ(adj.value(1).toDouble(), -2);
    // The laminate has two cost layers under one item number, and only this key tells which one
    // the 2 boxes come out of.
    EXPECT_EQ(adj.value(2).toInt(), layer);
    const QVariantList det = con().row(QStringLiteral("SELECT ITEM, RMARoll, QTY, EXTEND, FEDTAX FROM IPDet WHERE NUMBER = :N"),
                                       {{QStringLiteral("N"), number}});
    EXPECT_EQ(det.value(0).toString(), kLaminate);
    // RMARoll stays empty because the returned item is the ordered one.
    EXPECT_TRUE(det.value(1).toString().isEmpty());
    // 2 boxes at 42.00 make 84.00, and with no tax the order's cost is the same.
    EXPECT_DOUBLE_EQ(VariantToMoney(det.value(3)).toDouble(), 84.00);
    EXPECT_DOUBLE_EQ(VariantToMoney(det.value(4)).toDouble(), 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT FEDTAX FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), number}}), 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COST FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), number}}), 84.00);
}

TEST_F(Returns, AFailingLastStatementLeavesNothingWrittenAndTheTicksStand)
{
    autoInvoiceNumbers();
    auto r = rules(keys.customerPO);
    tick(*r, kTasmanRoll, 3);
    // One count for each kind of table the run writes to, taken before it, so that any row left
    // behind shows up.
    const int ips = count(QStringLiteral("SELECT COUNT(*) FROM IP")), docs = count(QStringLiteral("SELECT COUNT(*) FROM OE"));
    const int batches = count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")), cuts = count(QStringLiteral("SELECT COUNT(*) FROM ItemCuts"));
    const double roll = value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasmanRoll}});
    // The hook gets the finished list of statements and adds one at the end. Its UPDATE matches no
    // row, which the run counts as a failure, after the real statements have already gone through.
    r->onListBuilt = [](sqlstatements::TSQLLines &lines) {
        lines.AddSQL(QStringLiteral("UPDATE IP SET POSTED = TRUE WHERE NUMBER = :N"), {{QStringLiteral("N"), QStringLiteral("NO SUCH")}});
    };
    try {
        r->Run(dispatch(), rma(*r));
        ADD_FAILURE() << "ran";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("SQL Failed"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IP")), ips);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE")), docs);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")), batches);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCuts")), cuts);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kTasmanRoll}}), roll);
    // The failed run must leave the ticked lines as they were, with their quantity, so the return
    // can be tried again without entering it anew.
    EXPECT_EQ(r->TickCount(), 1);
    ASSERT_TRUE(r->Lines().locate(QStringLiteral("Item"), {kTasmanRoll}));
    EXPECT_TRUE(r->Lines()[QStringLiteral("Tick")].asBoolean());
    EXPECT_EQ(r->Lines()[QStringLiteral("ReturnQty")].asMoney(), qty(3));
}

TEST_F(Returns, ARequiredDateOnAWeekendMovesToTheMonday)
{
    const QDate friday(2026, 12, 18);
    // The expected dates below hold only if the start is a Friday.
    ASSERT_EQ(friday.dayOfWeek(), Qt::Friday);
    // From a Friday, 1 day lands on Saturday and 2 on Sunday, and both move to Monday, which is 3
    // days on. From 3 days on the date is already a weekday and stays.
    const struct {
        int days;
        QDate expected;
    } cases[] = {{0, friday}, {1, friday.addDays(3)}, {2, friday.addDays(3)}, {3, friday.addDays(3)}, {4, friday.addDays(4)}};
    for (const auto &c : cases)
        EXPECT_EQ(ip::NewPORequiredDate(friday, c.days), c.expected) << c.days;
}

TEST_F(Returns, ATakenRMANumberIsRefusedAndAskedAgain)
{
    auto r = rules(keys.customerPO);
    {
        // The refusal is a message box, and the scripted "ok" closes it.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        // The number is given without its padding and must still be found as taken. An empty
        // result tells the caller that no number was accepted.
        EXPECT_TRUE(r->TakeRMANumber(keys.stockPO.trimmed()).isEmpty());
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 6004);
        EXPECT_EQ(script->records()[0].text, QStringLiteral("This Purchase Order/RMA Number already exists."));
    }
    // A free number is put into upper case and right-aligned in 10 characters: five spaces and
    // RMA77.
    EXPECT_EQ(r->TakeRMANumber(QStringLiteral("rma77")), QStringLiteral("     RMA77"));
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

// OK as the user meets it: the dispatch dates, the counter's RMA and
// invoice numbers, then a statement that fails: "SQL Failed" is shown,
// nothing is posted and the form stays open with its tick.
TEST_F(Returns, AFailedRunOnOKShowsSQLFailedPostsNothingAndKeepsTheFormOpen)
{
    // The form is given only the order number, so the user is set beforehand as the module's
    // current one.
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    const int batches = count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL"));
    const int rmas = count(QStringLiteral("SELECT COUNT(*) FROM IP WHERE RMA = TRUE"));
    ip::TfrmReturns form(keys.customerPO);
    form.show();
    tick(form.Rules(), kTasmanRoll, 3);
    form.RefreshCommands();
    ASSERT_TRUE(form.bbnOK->isEnabled());
    // The same failing statement as in the test of Run, here placed behind the form's own OK
    // button.
    form.Rules().onListBuilt = [](sqlstatements::TSQLLines &lines) {
        lines.AddSQL(QStringLiteral("UPDATE IP SET POSTED = TRUE WHERE NUMBER = :N"), {{QStringLiteral("N"), QStringLiteral("NO SUCH")}});
    };
    // The steps follow the order of the dialogs: choose a method and confirm, take the RMA number,
    // take the invoice number, close the error. Autogen of invoice numbers is not switched on
    // here, so the form asks for one. The two button names differ only in case and are separate
    // steps.
    ui::ScopedScriptedPrompter script({QStringLiteral("focus cmbMethod"), QStringLiteral("key Down"), QStringLiteral("do bbnOK"),
                                       QStringLiteral("do bbnAutogen"), QStringLiteral("do bbnAutoGen"), QStringLiteral("ok")});
    form.bbnOK->click();
    // Nothing left in the script shows that every dialog came up, so the failure happened in the
    // run and not earlier.
    EXPECT_EQ(script->remaining(), 0);
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().constLast().kind, ui::MessageKind::Error);
    EXPECT_TRUE(script->records().constLast().text.startsWith(QStringLiteral("SQL Failed"))) << qPrintable(script->records().constLast().text);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Rules().TickCount(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL")), batches);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IP WHERE RMA = TRUE")), rmas);
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

// The customer order the purchase order served is gone: refused before
// anything is written.
TEST_F(Returns, AMissingCustomerOrderIsRefusedBeforeAnythingIsWritten)
{
    autoInvoiceNumbers();
    auto r = rules(keys.customerPO);
    tick(*r, kTasmanRoll, 1);
    // The order is renamed only after the line has been ticked, so the rules load normally and Run
    // is the first to miss it. A rename adds and removes no row, so the counts below are not
    // affected by it.
    con().execute(QStringLiteral("UPDATE OE SET NUMBER = 'GONE0001' WHERE NUMBER = :N AND \"TYPE\" = 'O'"), {{QStringLiteral("N"), keys.order}});
    const int docs = count(QStringLiteral("SELECT COUNT(*) FROM OE")), ips = count(QStringLiteral("SELECT COUNT(*) FROM IP"));
    try {
        r->Run(dispatch(), rma(*r));
        ADD_FAILURE() << "ran";
    } catch (const EZarnException &e) {
        // The number is the same 6006 as for a missing purchase order, so only the message tells
        // the two apart.
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.message(), QStringLiteral("Original Invoice not found."));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE")), docs);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IP")), ips);
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

// With stock kept per location: a received roll offers what its location
// holds, the location shows, and a customer's roll comes back into its
// location's row as well as the item's.
TEST_F(Returns, WithSeveralLocationsTheLinesAndTheStockFollowTheLocation)
{
    autoInvoiceNumbers();
    multiLoc();
    con().execute(QStringLiteral("UPDATE Receipted SET ItemLoc = 1 WHERE PONumber = :P"), {{QStringLiteral("P"), keys.stockPO}});
    // The roll came in as 10, but its location holds only 6, and the smaller figure is the one
    // offered.
    con().execute(QStringLiteral("UPDATE ItemDet SET Onhand = 6 WHERE Item = '     R-ASPEN-01' AND ItemLoc = 1"));
    {
        auto r = rules(keys.stockPO);
        ASSERT_TRUE(r->Lines().locate(QStringLiteral("Item"), {QStringLiteral("     R-ASPEN-01")}));
        EXPECT_EQ(r->Lines()[QStringLiteral("Qty")].asMoney(), qty(6)) << "the location holds 6 of the 10 received";
        EXPECT_EQ(r->Lines()[QStringLiteral("ShortName")].asString(), QStringLiteral("SHOW"));
    }
    // The customer order's lines get the location that the credit and the adjustment are expected
    // to carry.
    con().execute(QStringLiteral("UPDATE OEDet SET ItemLoc = 1 WHERE NUMBER = :N AND \"TYPE\" = 'O'"), {{QStringLiteral("N"), keys.order}});
    // A lambda, so that the location's stock is read afresh before and after the run.
    const auto detail = [&] {
        return value(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = 1"), {{QStringLiteral("I"), kTasmanRoll}});
    };
    const double before = detail();
    auto r = rules(keys.customerPO);
    tick(*r, kTasmanRoll, 1);
    const ip::TReturnResult made = r->Run(dispatch(), rma(*r));
    // 1 in the purchase order's unit is 10 in stock units, the same ratio as 3 to 30 in the test
    // of the customer order.
    EXPECT_DOUBLE_EQ(detail(), before + 10);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT ItemLoc FROM IPAdjust WHERE BATCH = :B"), {{QStringLiteral("B"), made.Batch}}).toInt(), 1);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT ItemLoc FROM OEDet WHERE NUMBER = :N AND \"TYPE\" = 'C'"),
                           {{QStringLiteral("N"), made.Credits.first()}})
                  .toInt(),
              1);
}

} // namespace
} // namespace zarn::iptest
