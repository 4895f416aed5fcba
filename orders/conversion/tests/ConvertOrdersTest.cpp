// The orders-to-invoice run: an order taken whole (and kept when the user
// says No), two of three cuts taken with their purchase order made shared,
// two orders numbered across, and a failure in the second order that leaves
// both untouched.

#include "ConvertFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ConvertOrders.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/DocumentDependants.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// Binds the given number to :N, the parameter name used by the queries on the new invoice.
const db::Params inv(const QString &n) { return {{QStringLiteral("N"), n}}; }

// Every line of the orders, and every cut, picked.
void pickAll(TdmConvertOrdertoInvocies &dm, db::Connection &con)
{
    // Stands in for the user's choice of lines. The callback keeps a reference to the connection,
    // which must outlive `dm`'s use of it.
    dm.pickOrderLines = [&con](const QStringList &numbers, TOEOrders &picked) {
        for (const QString &n : numbers) {
            TOEOrder *o = picked.Add();
            o->Number = n;
            o->Whole = true;
            // The count serves as the highest record number, so the order's lines must be numbered
            // from 1 without gaps. Kit components would be counted and picked as lines of their
            // own, which is why the kit test brings its own picker.
            const QVariant recs = con.scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE NUMBER = :N AND TYPE = 'O'"),
                                             {{QStringLiteral("N"), n}});
            for (int r = 1; r <= recs.toInt(); ++r) {
                TOEDetailLine *l = o->Add();
                l->RecordNo = r;
                // No cut is added to the line: Whole stands for all of its cuts.
                l->Whole = true;
            }
        }
        // True means that the choice was confirmed; the test that picks nothing returns false
        // here.
        return true;
    };
}

} // namespace

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class ConvertOrdersTest : public ConvertTest {};

// Puts one row in each table that refers to the order, converts, and then looks for the row under
// the invoice's number and type 'I'. A table that gains a reference to documents needs both an
// insert and a check here.
TEST_F(ConvertOrdersTest, AnOrderTakenWholeGoesAndEverythingPointsToTheInvoice)
{
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    // One line with a cut and one without, so both kinds are moved in the same run. Only the first
    // can supply the ItemCuts and tracks rows checked below.
    addLine(num("ZO1"), 1, 2, 50, {2});
    addLine(num("ZO1"), 2, 1, 30);
    const db::Params o{{QStringLiteral("N"), num("ZO1")}};
    con->execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, OEDT, TYPE, AMT, BAL) VALUES (:C, 'ZR1', :N, 'O', 'UN', 100, 100)"),
                 {{QStringLiteral("C"), Customer}, {QStringLiteral("N"), num("ZO1")}});
    con->execute(QStringLiteral("INSERT INTO PAYDET (PAYREF, INVNO, OEDT) VALUES ('ZP1', :N, 'O')"), o);
    con->execute(QStringLiteral("INSERT INTO Booking (ID, OEINV, OEDT) VALUES ('ZB1', :N, 'O')"), o);
    con->execute(QStringLiteral("INSERT INTO BookingHist (ID, OEINV, OEDT) VALUES ('ZB0', :N, 'O')"), o);
    con->execute(QStringLiteral("INSERT INTO APBtchDtOE (Number, NumberFrom, TypeFrom) VALUES ('ZAP', :N, 'O')"), o);
    con->execute(QStringLiteral("INSERT INTO IP (NUMBER, PONUMBER, POTYPE) VALUES ('ZIP1', :N, 'O')"), o);
    con->execute(QStringLiteral("INSERT INTO COMP (DOCNO, DT) VALUES (:N, 'O')"), o);
    // Unlike the rows before it, this one is expected to be deleted and not handed to the invoice.
    con->execute(QStringLiteral("INSERT INTO cpDelays (OENUMBER, OEDT, CPID) VALUES (:N, 'O', 1)"), o);

    (*prompts)->addAnswers({QStringLiteral("yes")}); // 5303
    // The number is passed without padding although the rows hold it padded. The NUMBERFROM check
    // further down expects the padded form on the invoice.
    TdmConvertOrdertoInvocies dm(*sys, QStringLiteral("ZO1"), Customer, dtOrder, dtInvoice);
    pickAll(dm, *con);
    ASSERT_TRUE(dm.Convert());
    // The invoice number is assigned during the run, so it is read only after Convert() has
    // succeeded.
    const QString n = dm.NewNumber();
    const db::Params i = inv(n);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), o), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OENOTE WHERE NUMBER = :N AND TYPE = 'O'"), o), 0);
    // The order itself is gone, so this row is the record of which invoice it went to.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEOldOrders WHERE Number = :N AND NumberTo = :I AND TypeTo = 'I'"),
                    {{QStringLiteral("N"), num("ZO1")}, {QStringLiteral("I"), n}}),
              1);
    // Each query binds the invoice number to :N. At least one row is asked for, since some tables
    // hold more than one: OEDet has two lines here. The streamed text names the table when a check
    // fails.
    for (const char *sql : {"SELECT COUNT(*) FROM AR WHERE INVNO = :N AND OEDT = 'I'",
                            "SELECT COUNT(*) FROM PAYDET WHERE INVNO = :N AND OEDT = 'I'",
                            "SELECT COUNT(*) FROM Booking WHERE OEINV = :N AND OEDT = 'I'",
                            "SELECT COUNT(*) FROM BookingHist WHERE OEINV = :N AND OEDT = 'I'",
                            "SELECT COUNT(*) FROM APBtchDtOE WHERE NumberFrom = :N AND TypeFrom = 'I'",
                            "SELECT COUNT(*) FROM IP WHERE PONUMBER = :N AND POTYPE = 'I'",
                            "SELECT COUNT(*) FROM COMP WHERE DOCNO = :N AND DT = 'I'",
                            "SELECT COUNT(*) FROM OEDet WHERE NUMBER = :N AND TYPE = 'I'",
                            "SELECT COUNT(*) FROM OEDTNote WHERE NUMBER = :N AND TYPE = 'I' AND PARENTREC = 1",
                            "SELECT COUNT(*) FROM ItemCuts WHERE NUMBER = :N AND TYPE = 'I' AND PARENTREC = 1",
                            "SELECT COUNT(*) FROM tracks WHERE OENUMBER = :N AND OEDT = 'I'"})
        EXPECT_GE(count(QLatin1String(sql), i), 1) << sql;
    // No type is given in these two queries, so a row left under the old number is found whatever
    // its type.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM cpDelays WHERE OENUMBER = :N"), o), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDTNote WHERE NUMBER = :N"), o), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT SALESMAN FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString().trimmed(),
              QStringLiteral("Zed Seller"));
    EXPECT_EQ(value(QStringLiteral("SELECT JOBNO FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString().trimmed(),
              QStringLiteral("ZJ1"));
    EXPECT_EQ(value(QStringLiteral("SELECT SHIPTO1 FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString(),
              QStringLiteral("Site ZO1"));
    EXPECT_EQ(value(QStringLiteral("SELECT TERMS FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString().trimmed(),
              QStringLiteral("ZTERMS"));
    // The invoice keeps a link back to the order, in addition to the OEOldOrders row.
    EXPECT_EQ(value(QStringLiteral("SELECT NUMBERFROM FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString(), num("ZO1"));
    // 2 x 50 + 1 x 30 on the invoice.
    EXPECT_EQ(value(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toDouble(), 130.0);
    // The order's text is not copied bare: a heading with the trimmed order number and an empty
    // line come first, and the terms text gets the same heading.
    const QString notes = value(QStringLiteral("SELECT COMMENTS FROM OENOTE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString();
    EXPECT_EQ(notes, QStringLiteral("Notes from Order # : ZO1\r\n\r\nCall before ZO1"));
    EXPECT_EQ(value(QStringLiteral("SELECT TERMS FROM OENOTE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString(),
              QStringLiteral("Notes from Order # : ZO1\r\n\r\nOrder terms"));
}

// Answering No to 5303 keeps the order's header, while its lines still move. The kept order has a
// subtotal of 0 and gets no OEOldOrders row, as it was not removed.
TEST_F(ConvertOrdersTest, NoToRemovalKeepsTheEmptiedOrder)
{
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addLine(num("ZO1"), 1, 2, 50);
    (*prompts)->addAnswers({QStringLiteral("no")});
    TdmConvertOrdertoInvocies dm(*sys, QStringLiteral("ZO1"), Customer, dtOrder, dtInvoice);
    pickAll(dm, *con);
    ASSERT_TRUE(dm.Convert());
    // value(0) gives a default record when nothing was asked, so a missing question fails this
    // check and does not read past the end of the list.
    EXPECT_EQ((*prompts)->records().value(0).number, 5303);
    const db::Params o{{QStringLiteral("N"), num("ZO1")}};
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), o), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE NUMBER = :N AND TYPE = 'O'"), o), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), o).toDouble(), 0.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEOldOrders WHERE Number = :N"), o), 0);
}

// Splits a line of 9 at 10 by its cuts. Cuts 2 and 3 make an invoice line of 5, extended 50; cut 4
// leaves the order a line of 4, extended 40. The purchase order then serves both documents.
TEST_F(ConvertOrdersTest, TwoOfThreeCutsMakeANewLineAndTheirPurchaseOrderShared)
{
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addLine(num("ZO1"), 1, 9, 10, {2, 3, 4}, QStringLiteral("ZPO1"));
    const db::Params o{{QStringLiteral("N"), num("ZO1")}};
    // These are the ids that addLine() hands out from the fixture's counter. They hold as long as
    // no line with cuts is added before this one.
    const QList<int> cuts = {900001, 900002, 900003};
    TdmConvertOrdertoInvocies dm(*sys, QStringLiteral("ZO1"), Customer, dtOrder, dtInvoice);
    // Names single cuts and sets Whole on neither the order nor the line, which is what leads to a
    // split and not a move.
    dm.pickOrderLines = [&](const QStringList &numbers, TOEOrders &picked) {
        TOEOrder *order = picked.Add();
        order->Number = numbers.value(0);
        TOEDetailLine *line = order->Add();
        line->RecordNo = 1;
        for (int k = 0; k < 2; ++k) {
            TOECutLine *c = line->Add();
            c->CutID = cuts[k];
            // The quantities repeat those given to addLine(), so each cut is taken in full and no
            // cut is divided.
            c->Quantity = db::Money(k == 0 ? 2 : 3);
        }
        return true;
    };
    ASSERT_TRUE(dm.Convert());
    EXPECT_TRUE((*prompts)->records().isEmpty()); // nothing taken whole, nothing asked
    const db::Params i = inv(dm.NewNumber());
    // 2 + 3 = 5, the sum of the picked cuts and not the 9 of the source line.
    EXPECT_EQ(value(QStringLiteral("SELECT QTYSHIP FROM OEDet WHERE NUMBER = :N AND TYPE = 'I' AND RECORDNO = 1"), i).toDouble(), 5.0);
    EXPECT_EQ(value(QStringLiteral("SELECT EXTEND FROM OEDet WHERE NUMBER = :N AND TYPE = 'I' AND RECORDNO = 1"), i).toDouble(), 50.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE NUMBER = :N AND TYPE = 'I' AND PARENTREC = 1"), i), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tracks WHERE OENUMBER = :N AND OEDT = 'I'"), i), 2);
    // 9 - 5 = 4 stays on the order, and the order's subtotal must follow the reduced line.
    EXPECT_EQ(value(QStringLiteral("SELECT QTYSHIP FROM OEDet WHERE NUMBER = :N AND TYPE = 'O'"), o).toDouble(), 4.0);
    EXPECT_EQ(value(QStringLiteral("SELECT EXTEND FROM OEDet WHERE NUMBER = :N AND TYPE = 'O'"), o).toDouble(), 40.0);
    EXPECT_EQ(value(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), o).toDouble(), 40.0);
    // addLine() stores this purchase order as 'P'; 'M' marks it as shared once the invoice draws
    // on it too.
    EXPECT_EQ(value(QStringLiteral("SELECT TYPE FROM IP WHERE NUMBER = 'ZPO1'")).toString().trimmed(), QStringLiteral("M"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = 'ZPO1' AND PONUMBER = :N AND POTYPE = 'I' "
                                   "AND PORECORDNO = 1"),
                    i),
              2);
    // The third cut's row stays with the order but has its type changed as well. addLine() leaves
    // that column unset, so the 'M' must come from the conversion.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = 'ZPO1' AND PONUMBER = :N AND POTYPE = 'O' "
                                   "AND TYPE = 'M'"),
                    o),
              1);
    // An order with something left on it stays, and nobody is asked about removing it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), o), 1);
}

// Two orders of one customer with different jobs and ship-to texts, so the invoice cannot simply
// take those values from "the" order. Both tests start from the same prepared run and differ in
// whether it is made to fail.
class TwoOrdersTest : public ConvertTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the connection that addOrder() and addLine() write through.
        ConvertTest::SetUp();
        addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
        addLine(num("ZO1"), 1, 1, 10);
        addLine(num("ZO1"), 2, 1, 20);
        addOrder(num("ZO2"), QStringLiteral("   ZJ2"));
        addLine(num("ZO2"), 1, 1, 30);
    }
    // Despite its name this only prepares the run. The tests call Convert() themselves, which
    // leaves them room to set further hooks such as afterOrder before it starts.
    std::unique_ptr<TdmConvertOrdertoInvocies> convert()
    {
        // The order number is left empty, so the orders come from pickOrders below.
        auto dm = std::make_unique<TdmConvertOrdertoInvocies>(*sys, QString(), Customer, dtOrder, dtInvoice);
        dm->pickOrders = [](QStringList &numbers) {
            // The order of this list matters: ZO1's lines come first on the invoice, and the
            // failure test relies on ZO2 being second.
            numbers = {num("ZO1"), num("ZO2")};
            return true;
        };
        pickAll(*dm, *con);
        // Salesperson, 5233 No: an existing job, then 5303.
        (*prompts)->addAnswers({QStringLiteral("pick Zed Seller"), QStringLiteral("no"), QStringLiteral("pick ZJ2"),
                                QStringLiteral("yes")});
        return dm;
    }
};

TEST_F(TwoOrdersTest, LinesAreNumberedAcrossBothOrders)
{
    auto dm = convert();
    ASSERT_TRUE(dm->Convert());
    const db::Params i = inv(dm->NewNumber());
    db::Query q(con, QStringLiteral("SELECT RECORDNO, PRICE FROM OEDet WHERE NUMBER = :N AND TYPE = 'I' ORDER BY RECORDNO"));
    q.setParam(QStringLiteral("N"), dm->NewNumber());
    q.open();
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << QStringLiteral("%1:%2").arg(q[QStringLiteral("RECORDNO")].asInteger()).arg(q[QStringLiteral("PRICE")].asFloat());
    EXPECT_EQ(seen, QStringList({"1:10", "2:20", "3:30"}));
    // The job is the one picked in the prompt, not the first order's ZJ1.
    EXPECT_EQ(value(QStringLiteral("SELECT JOBNO FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString().trimmed(),
              QStringLiteral("ZJ2"));
    // The cost centre belongs to the salesperson picked in the prompt; addOrder() sets none on the
    // orders.
    EXPECT_EQ(value(QStringLiteral("SELECT COSTCENTER FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString().trimmed(),
              QStringLiteral("CC1"));
    // A single order passes on its own "Site ZO1". Here the orders' sites differ, and the
    // customer's company name is used.
    EXPECT_EQ(value(QStringLiteral("SELECT SHIPTO1 FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString(),
              QStringLiteral("Convert Ltd"));
    // The customer's terms text, not the orders' own.
    EXPECT_EQ(value(QStringLiteral("SELECT TERMS FROM OENOTE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString(),
              QStringLiteral("Pay in 7 days"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'O' AND NUMBER IN (:A, :B)"),
                    {{QStringLiteral("A"), num("ZO1")}, {QStringLiteral("B"), num("ZO2")}}),
              0);
}

// The run must be all or nothing: an error while the second order is handled also has to undo what
// was done for the first.
TEST_F(TwoOrdersTest, AFailureInTheSecondOrderLeavesBothUntouched)
{
    auto dm = convert();
    // Throws for ZO2 only, so the run gets past ZO1 first. Failing on ZO1 would not show that a
    // finished order is rolled back.
    dm->afterOrder = [](const QString &number) {
        if (number == num("ZO2"))
            throw std::runtime_error("disk full");
    };
    const int oeBefore = count(QStringLiteral("SELECT COUNT(*) FROM OE"));
    try {
        dm->Convert();
        // FAIL() returns from the test at once, so the checks below are not run after a conversion
        // that wrongly succeeded.
        FAIL() << "no failure raised";
    } catch (const EZarnException &e) {
        // The std::runtime_error from the hook arrives as an EZarnException: the message is a
        // fixed text for the user, and the cause is kept in innerMessage().
        EXPECT_EQ(e.message(), QStringLiteral("Unable to convert Order(s) to an Invoice."));
        EXPECT_TRUE(e.innerMessage().contains(QStringLiteral("disk full"))) << e.innerMessage().toStdString();
    }
    // Counts documents of both types, so a leftover invoice header would show up as well as a
    // missing order.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE")), oeBefore);
    // The line counts are those made in SetUp(): two for ZO1 and one for ZO2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE TYPE = 'O' AND NUMBER = :N"), {{QStringLiteral("N"), num("ZO1")}}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE TYPE = 'O' AND NUMBER = :N"), {{QStringLiteral("N"), num("ZO2")}}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OENOTE WHERE TYPE = 'O' AND NUMBER IN (:A, :B)"),
                    {{QStringLiteral("A"), num("ZO1")}, {QStringLiteral("B"), num("ZO2")}}),
              2);
}

// Covers two ways of stopping early. Returning false from the line picker makes Convert() return
// false with no document added or removed, while an unknown customer is refused by an exception.
TEST_F(ConvertOrdersTest, NothingPickedChangesNothingAndAnUnknownCustomerIsRefused)
{
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    TdmConvertOrdertoInvocies dm(*sys, QStringLiteral("ZO1"), Customer, dtOrder, dtInvoice);
    dm.pickOrderLines = [](const QStringList &, TOEOrders &) { return false; };
    const int oe = count(QStringLiteral("SELECT COUNT(*) FROM OE"));
    EXPECT_FALSE(dm.Convert());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE")), oe);
    try {
        // The exception comes from the constructor, so no picker is set and Convert() is not
        // reached.
        TdmConvertOrdertoInvocies none(*sys, QString(), QStringLiteral("NOBODY"), dtOrder, dtInvoice);
        FAIL();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
    }
}

// The one list of a document's dependants: every row of the document goes,
// another document's rows stay.
TEST_F(ConvertOrdersTest, TheDependantsOfADocumentGoWithItAndNoOtherRows)
{
    // Two orders built alike: ZO1 is deleted, and ZO2 shows whether the deletion reached too far.
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addLine(num("ZO1"), 1, 2, 5, {2});
    addOrder(num("ZO2"), QStringLiteral("   ZJ1"));
    addLine(num("ZO2"), 1, 2, 5, {2});
    // Fills tables that addOrder() and addLine() do not write to. When a table joins the list of
    // dependants, a row for each order is needed here, or the check on ZO2 below fails for it.
    for (const char *n : {"ZO1", "ZO2"}) {
        const db::Params p{{QStringLiteral("N"), num(n)}};
        con->execute(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID) VALUES (:N, 'O', 1)"), p);
        con->execute(QStringLiteral("INSERT INTO cpDelays (OENUMBER, OEDT, CPID) VALUES (:N, 'O', 1)"), p);
    }
    // Called directly, without a conversion, so the list is tested by itself.
    DeleteDocumentDependants(*con, num("ZO1"), QStringLiteral("O"));
    for (const TDocumentDependant &d : DocumentDependants()) {
        // Table and column names differ from one dependant to the next and cannot be bound as
        // parameters, so they are put into the text. The number is still bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N AND %3 = 'O'")
                                .arg(QLatin1String(d.table), QLatin1String(d.numberField), QLatin1String(d.typeField));
        EXPECT_EQ(count(sql, {{QStringLiteral("N"), num("ZO1")}}), 0) << d.table;
        // This guards the check above it too: a table that was never filled would pass the zero
        // count for ZO1 but fail here.
        EXPECT_GE(count(sql, {{QStringLiteral("N"), num("ZO2")}}), 1) << d.table;
    }
}

// A kit line moved whole: a new kit line with its components re-keyed under
// it, the old kit line gone; a kit of quantity 0 moves without a division.
TEST_F(ConvertOrdersTest, AKitLineMovesWithItsComponentsUnderANewKitLine)
{
    // Type 6 makes this item a kit, where the fixture's carpet has type 0.
    InsertRow(*con, QStringLiteral("ITEM"), {{"ITEM", RightJustify(QStringLiteral("ZKIT"), 15)}, {"DESC", QStringLiteral("Kit")}, {"TYPE", 6},
                                             {"TAXABLE", QStringLiteral("ZG")}});
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addLine(num("ZO1"), 1, 1, 10);
    for (const double kitQty : {2.0, 0.0}) {
        const int kitRec = kitQty > 0 ? 2 : 5;
        // The kit line has no price of its own; the prices are on its parts, which name it in
        // PARENTREC.
        InsertRow(*con, QStringLiteral("OEDet"), {{"TYPE", QStringLiteral("O")}, {"NUMBER", num("ZO1")}, {"RECORDNO", kitRec},
                                                  {"LISTORDER", kitRec}, {"ITEM", RightJustify(QStringLiteral("ZKIT"), 15)},
                                                  {"DESC", QStringLiteral("Kit")}, {"QTYSHIP", kitQty},
                                                  {"TAXABLE", QStringLiteral("ZG")}});
        for (int c = 1; c <= 2; ++c)
            InsertRow(*con, QStringLiteral("OEDet"),
                      {{"TYPE", QStringLiteral("O")}, {"NUMBER", num("ZO1")}, {"RECORDNO", kitRec + c}, {"PARENTREC", kitRec},
                       {"ITEM", RightJustify(QStringLiteral("ZCARPET"), 15)}, {"DESC", QStringLiteral("Part")}, {"QTYSHIP", kitQty * c},
                       {"PRICE", QVariant::fromValue(db::Money(5))}, {"TAXABLE", QStringLiteral("ZG")}});
    }
    (*prompts)->addAnswers({QStringLiteral("yes")});
    TdmConvertOrdertoInvocies dm(*sys, QStringLiteral("ZO1"), Customer, dtOrder, dtInvoice);
    // Picks the carpet and the two kit lines but no parts. The parts are expected to follow their
    // kit.
    dm.pickOrderLines = [](const QStringList &numbers, TOEOrders &picked) {
        TOEOrder *o = picked.Add();
        o->Number = numbers.value(0);
        o->Whole = true;
        for (int r : {1, 2, 5}) {
            TOEDetailLine *l = o->Add();
            l->RecordNo = r;
            l->Whole = true;
        }
        return true;
    };
    ASSERT_TRUE(dm.Convert());
    db::Query q(con, QStringLiteral("SELECT RECORDNO, PARENTREC, ITEM, QTYSHIP FROM OEDet WHERE NUMBER = :N AND TYPE = 'I' "
                                    "ORDER BY RECORDNO"));
    q.setParam(QStringLiteral("N"), dm.NewNumber());
    q.open();
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << QStringLiteral("%1/%2/%3/%4")
                    .arg(q[QStringLiteral("RECORDNO")].asInteger())
                    .arg(q[QStringLiteral("PARENTREC")].asInteger())
                    .arg(q[QStringLiteral("ITEM")].asString().trimmed())
                    .arg(q[QStringLiteral("QTYSHIP")].asFloat());
    // Parents must name the kit's record on the invoice. A line without a parent reads as 0, and
    // the parts of the empty kit keep quantity 0.
    EXPECT_EQ(seen, QStringList({"1/0/ZCARPET/1", "2/0/ZKIT/2", "3/2/ZCARPET/2", "4/2/ZCARPET/4", "5/0/ZKIT/0",
                                 "6/5/ZCARPET/0", "7/5/ZCARPET/0"}));
    // Parts left behind would be counted here too, although they were not picked by name.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), num("ZO1")}}), 0);
    // 10 + 2 x 5 + 4 x 5.
    EXPECT_EQ(value(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), inv(dm.NewNumber())).toDouble(), 40.0);
}

namespace {

// With several entities the new document takes the order's entity (one
// order) or the user's (several); with one entity none. Either way the lines,
// cuts and deposits move.
struct EntityCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    bool multiAcct;
    bool severalOrders;
    const char *entity; // the new invoice's
    // Expected counts on the invoice. `deposits` is the AR row set up on ZO1; `payments` is the
    // PAYDET row set up on ZO2, so it is 0 when ZO1 is converted alone.
    int lines, cuts, deposits, payments;
};

// ZO1 brings 2 lines and 2 cuts; ZO2 adds 1 line without cuts, giving 3 and 2. An empty entity
// means that the invoice has none.
const EntityCase entityCases[] = {
    {"OneOrderOneEntity", false, false, "", 2, 2, 1, 0},
    {"OneOrderSeveralEntities", true, false, "03", 2, 2, 1, 0},
    {"TwoOrdersOneEntity", false, true, "", 3, 2, 1, 1},
    {"TwoOrdersSeveralEntities", true, true, "02", 3, 2, 1, 1},
};

class ConversionByEntity : public ConvertTest, public ::testing::WithParamInterface<EntityCase> {};

// Runs once per row of entityCases. Both orders are created in every case, even when only ZO1 is
// converted, so the data is the same and just the settings and the choice of orders differ.
TEST_P(ConversionByEntity, TheInvoiceIsMadeWithItsLinesCutsAndDeposits)
{
    const EntityCase &c = GetParam();
    for (const char *e : {"02", "03"})
        InsertRow(*con, QStringLiteral("ENTITY"), {{"ENTITY", QLatin1String(e)}, {"DESC", QStringLiteral("Branch")}});
    // The clerk works for entity 02; the orders belong to 03.
    InsertRow(*con, QStringLiteral("NAMES"), {{"USERNAME", QStringLiteral("ZCLERK")}, {"ENTITY", QStringLiteral("02")},
                                              {"ACLEVEL", QStringLiteral("9")}});
    // Given in lower case while the NAMES row is in upper case. The 02 expected for two orders
    // depends on the two being matched all the same.
    con->setUserName(QStringLiteral("zclerk"));
    // Unlike the settings in SetUp(), this one changes after the system module exists, so the
    // cases depend on the conversion working with the current value.
    con->execute(QStringLiteral("UPDATE Sys SET MULTIACCT = :M"), {{QStringLiteral("M"), c.multiAcct}});
    addOrder(num("ZO1"), QStringLiteral("   ZJ1"));
    addLine(num("ZO1"), 1, 5, 10, {2, 3});
    addLine(num("ZO1"), 2, 1, 20);
    addOrder(num("ZO2"), QStringLiteral("   ZJ2"));
    addLine(num("ZO2"), 1, 1, 30);
    // Has no condition on the number, so the demo shop's own orders get entity 03 as well. Entity
    // 02 on the invoice can then come only from the clerk.
    con->execute(QStringLiteral("UPDATE OE SET ENTITY = '03' WHERE TYPE = 'O'"));
    // The deposit goes on ZO1 and the payment detail below on ZO2, so with two orders each order
    // has something of its own to hand over.
    con->execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, OEDT, TYPE, AMT, BAL) VALUES (:C, 'ZR1', :N, 'O', 'UN', 100, 100)"),
                 {{QStringLiteral("C"), Customer}, {QStringLiteral("N"), num("ZO1")}});
    con->execute(QStringLiteral("INSERT INTO PAYDET (PAYREF, INVNO, OEDT, PDTODAY) VALUES ('ZP2', :N, 'O', 15)"),
                 {{QStringLiteral("N"), num("ZO2")}});

    // Held by pointer because the two branches construct it differently: with no number and an
    // order picker, or with ZO1 fixed. Their scripted answers differ too, as one order needs only
    // the removal question.
    std::unique_ptr<TdmConvertOrdertoInvocies> dm;
    if (c.severalOrders) {
        dm = std::make_unique<TdmConvertOrdertoInvocies>(*sys, QString(), Customer, dtOrder, dtInvoice);
        dm->pickOrders = [](QStringList &numbers) {
            numbers = {num("ZO1"), num("ZO2")};
            return true;
        };
        (*prompts)->addAnswers({QStringLiteral("pick Zed Seller"), QStringLiteral("no"), QStringLiteral("pick ZJ2"),
                                QStringLiteral("yes")});
    } else {
        dm = std::make_unique<TdmConvertOrdertoInvocies>(*sys, QStringLiteral("ZO1"), Customer, dtOrder, dtInvoice);
        (*prompts)->addAnswers({QStringLiteral("yes")});
    }
    pickAll(*dm, *con);
    // Deposits on the shop's other orders are not the conversion's to move.
    const db::Params converted{{QStringLiteral("A"), num("ZO1")}, {QStringLiteral("B"), num("ZO2")}};
    const QString othersDeposits = QStringLiteral("SELECT COUNT(*) FROM AR WHERE OEDT = 'O' AND INVNO NOT IN (:A, :B)");
    // Taken before the run, since the demo data may hold deposits of its own; the check at the end
    // compares with this count and not with a fixed number.
    const int othersBefore = count(othersDeposits, converted);
    ASSERT_TRUE(dm->Convert()) << c.name;
    const db::Params i = inv(dm->NewNumber());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ENTITY FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), i).toString().trimmed(),
              QLatin1String(c.entity));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE NUMBER = :N AND TYPE = 'I'"), i), c.lines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE NUMBER = :N AND TYPE = 'I'"), i), c.cuts);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = :N AND OEDT = 'I' AND REFERENCE = 'ZR1'"), i),
              c.deposits);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYDET WHERE INVNO = :N AND OEDT = 'I' AND PAYREF = 'ZP2'"), i),
              c.payments);
    // Holds in the single-order cases as well, because ZO2 was given a PAYDET row but no AR row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE OEDT = 'O' AND INVNO IN (:A, :B)"), converted), 0);
    EXPECT_EQ(count(othersDeposits, converted), othersBefore);
    // Question 5303, about removing the emptied orders, is the last numbered message in all four
    // cases, so nothing numbered was shown after it.
    EXPECT_EQ(lastMessage(), 5303);
}

// Names each test after its case, so a failure shows "TwoOrdersOneEntity" and not an index.
INSTANTIATE_TEST_SUITE_P(Cases, ConversionByEntity, ::testing::ValuesIn(entityCases),
                         [](const ::testing::TestParamInfo<EntityCase> &info) { return std::string(info.param.name); });

} // namespace
