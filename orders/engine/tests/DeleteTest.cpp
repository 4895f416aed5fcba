/*
 * Checks what deleting lines or a whole order does to the records tied to them: bookings, stock,
 * purchase orders, receipts and delays. The fixture lets the delete override through and can
 * attach a booking to a line; the tests plant further dialog and prompt answers, run the deletion
 * on dm and count rows through SQL. Rows written by SQL behind the open dataset call for a refresh
 * before dm works on the lines. Both outcomes are covered: deletions that go through, and refusals
 * or a "no" that must leave the data as it was.
 */
#include "EngineFixture.h"

#include "zarn/orders/OrderDialogs.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

class DeleteTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so nothing it does can replace the override answer planted
        // after it.
        EngineTest::SetUp();
        OrderDialogAnswers().deleteOverride = [](const QString &) { return true; };
    }
    // Binds the open document's number and type, so the SQL passed in has to use :N and :T.
    int count(const QString &sql) { return scalar(sql, doc()).toInt(); }
    int lineCount() { return count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T")); }
    // Gives a line a laying slot and adds a matching booking. The Booking row names the document
    // but no line, so the same day and start time, 480, are written to both. The 'A' activity row
    // gives the booking a past that a later deletion has to carry along.
    void book(const QString &id, const QString &item)
    {
        const QDate day(2026, 3, 2);
        exec(QStringLiteral("UPDATE OEDet SET LayDate = :D, LayTime = 480 WHERE Number = :N AND Type = :T AND Item = :I"),
             doc({{QStringLiteral("D"), day}, {QStringLiteral("I"), item}}));
        exec(QStringLiteral("INSERT INTO Booking (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, OEINV, OEDT, Confirmed, PaidFor) "
                            "VALUES (:B, :V, :D, :D, 480, 540, :N, :T, FALSE, FALSE)"),
             doc({{QStringLiteral("B"), id}, {QStringLiteral("V"), vend("TINST")}, {QStringLiteral("D"), day}}));
        exec(QStringLiteral("INSERT INTO BookingAct (BKID, TransCode, [Desc], UserName) VALUES (:B, 'A', 'Added', 'ADMIN')"),
             {{QStringLiteral("B"), id}});
        dm->qryOEDet_.refresh();
    }
};

struct LineDeleteCase {
    const char *name;
    bool internal;
    // Written to the line's POStatus before the deletion; an empty string stands for a plain line.
    const char *status;
    QStringList answers;
    int refusal;     // message raised
    int lastAsked;   // the last question asked
    bool deleted;
};

class LineDelete : public DeleteTest, public ::testing::WithParamInterface<LineDeleteCase> {};

// The status picks the path. An internal order's 'Z' line is refused with 6530 before any answer
// is needed, an 'R' line asks 5239, and a line with no status asks 5002. A "no" to 5239 keeps the
// line.
TEST_P(LineDelete, TheLineStatusDecidesTheQuestion)
{
    const LineDeleteCase &c = GetParam();
    newDocument(dtOrder, cust("TBUS"), false);
    // INTERNAL is set and saved on the header before the line is added, so the line belongs to an
    // order already marked.
    dm->tblOE_[QStringLiteral("INTERNAL")].setAsBoolean(c.internal);
    dm->SaveHeader();
    addLine(QStringLiteral("TLAB"), 1);
    exec(QStringLiteral("UPDATE OEDet SET POStatus = :S WHERE Number = :N AND Type = :T"),
         doc({{QStringLiteral("S"), QLatin1String(c.status)}}));
    dm->qryOEDet_.refresh();
    (*prompts)->addAnswers(c.answers);
    EXPECT_EQ(raised([&] { dm->DeleteLine(); }), c.refusal);
    EXPECT_EQ(lineCount(), c.deleted ? 0 : 1);
    // A zero means the case expects no question, and last() must not be called on an empty list.
    if (c.lastAsked) {
        EXPECT_EQ((*prompts)->records().last().number, c.lastAsked);
    }
    // No planted answer may be left over, which would mean that fewer questions were asked than
    // the case expects.
    EXPECT_EQ((*prompts)->remaining(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineDelete,
    ::testing::Values(LineDeleteCase{"InternalReceivedIsRefused", true, "Z", {}, 6530, 0, false},
                      LineDeleteCase{"ReceivedAsksOnce", false, "R", {QStringLiteral("yes")}, 0, 5239, true},
                      LineDeleteCase{"ReceivedKeptOnNo", false, "R", {QStringLiteral("no")}, 0, 5239, false},
                      LineDeleteCase{"PlainLineAsksToDelete", false, "", {QStringLiteral("yes")}, 0, 5002, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeleteTest, SeveralLinesGoWithoutQuestionsYetTheirBookingsAndStockAreRecorded)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1);
    addLine(QStringLiteral("TROLL"), 2);
    book(QStringLiteral("B1"), item("TLAB"));
    // The record numbers are gathered in a full pass first, so the deletion does not disturb the
    // cursor that this loop is walking.
    QList<double> chosen;
    for (dm->qryOEDet_.first(); !dm->qryOEDet_.eof(); dm->qryOEDet_.next())
        chosen << dm->qryOEDet_[QStringLiteral("RecordNo")].asFloat();
    dm->DeleteChosenLines(chosen);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE((*prompts)->records().isEmpty());
    // The document's own bookings: the demo books other customers' orders.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE ProspectID IS NULL AND OEINV = :N AND OEDT = :T")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE ID = 'B1' AND Deleted = TRUE")).toInt(), 1);
    // Two activity rows are expected: the 'A' row from book() and the 'D' row added by the
    // deletion. Both now hang on the history record through BKHistID, with BKID cleared.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKHistID = 'B1' AND BKID IS NULL")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Desc] FROM BookingAct WHERE BKHistID = 'B1' AND TransCode = 'D'")).toString(),
              QStringLiteral("Booking deleted"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DelStock WHERE OEDOC = :N AND OEDT = :T AND [KEY] = 1")), 1);
    // The roll's stock came back.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TROLL")}})
                         .toDouble(),
                     20);
}

// The line status decides what happens to the linked purchase order. PO1, on the 'U' line, is
// cancelled and its reason recorded; PO2, on the 'R' line, stays uncancelled and merely loses its
// link to the order.
TEST_F(DeleteTest, AnOrdersPurchaseOrdersAreCancelledOrUnlinked)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1);
    addLine(QStringLiteral("TZERO"), 1);
    exec(QStringLiteral("UPDATE OEDet SET POStatus = 'U', PONumber = 'PO1' WHERE Number = :N AND Type = :T AND Item = :I"),
         doc({{QStringLiteral("I"), item("TLAB")}}));
    exec(QStringLiteral("UPDATE OEDet SET POStatus = 'R', PONumber = 'PO2' WHERE Number = :N AND Type = :T AND Item = :I"),
         doc({{QStringLiteral("I"), item("TZERO")}}));
    // Each purchase order points back at the sales order twice, from its header and from its
    // detail row, so both links have to be cleared.
    for (const char *po : {"PO1", "PO2"}) {
        exec(QStringLiteral("INSERT INTO IP (NUMBER, TYPE, PONUMBER, POTYPE, CUSTID, CANCELED) VALUES (:P, 'P', :N, :T, :C, FALSE)"),
             doc({{QStringLiteral("P"), QLatin1String(po)}, {QStringLiteral("C"), cust("TBUS")}}));
        exec(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, QTY, PONumber, POType, PORecordNo) VALUES (:P, 'X', 1, :N, :T, 1)"),
             doc({{QStringLiteral("P"), QLatin1String(po)}}));
    }
    exec(QStringLiteral("INSERT INTO Receipted (Item, PONumber, Qty, OENumber, OEType, OERecordNo) VALUES ('X', 'PO2', 1, :N, :T, 2)"),
         doc());
    OrderDialogAnswers().deleteDocument = [](const QString &, const QString &, const QString &) { return true; };
    OrderDialogAnswers().poCancelReason = [] { return QStringLiteral("Customer changed mind"); };
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("ok")});
    // A delay recorded earlier already has its history row; deleting keeps it once.
    exec(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Delayed) VALUES (:N, :T, 1, TRUE)"), doc());
    exec(QStringLiteral("INSERT INTO cpDelays (OENumber, OEDT, CPID, REASON) VALUES (:N, :T, 1, 'Late')"), doc());
    exec(QStringLiteral("INSERT INTO cpDelaysHist (REASON, AEDATE) VALUES ('Late', :D)"), {{QStringLiteral("D"), QDate::currentDate()}});
    // Taken while the order is still open, because the checks after the deletion must go on naming
    // the deleted document.
    const db::Params key = doc();
    // Counted after the 'Late' row was added, so an unchanged total proves that the deletion did
    // not copy the delay into history again.
    const int history = scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt();
    // The demo shop keeps cancellations of its own: only this deletion's count.
    const int cancellations = scalar(QStringLiteral("SELECT COUNT(*) FROM OEIPCancel")).toInt();
    // An ASSERT, since the checks below mean nothing if the deletion was turned down.
    ASSERT_TRUE(dm->DeleteDocument());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt(), history);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelays WHERE OENumber = :N AND OEDT = :T"), key).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"), key).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"), key).toInt(), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CANCELED FROM IP WHERE NUMBER = 'PO1'")).toBool());
    EXPECT_FALSE(scalar(QStringLiteral("SELECT CANCELED FROM IP WHERE NUMBER = 'PO2'")).toBool());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PONUMBER FROM IP WHERE NUMBER = 'PO2'")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT REASON FROM OEIPCancel WHERE PO = 'PO1'")).toString(), QStringLiteral("Customer changed mind"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEIPCancel")).toInt(), cancellations + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEIPCancel WHERE PO = 'PO2'")).toInt(), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT OENumber FROM Receipted WHERE PONumber = 'PO2'")).isNull());
    // Covers both purchase orders: even the cancelled PO1 no longer refers to the order in its
    // detail row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE PONumber IS NOT NULL AND NUMBER IN ('PO1', 'PO2')")).toInt(), 0);
    EXPECT_EQ((*prompts)->records().last().number, 5243);
}

// The delete dialog and the first question are accepted, and the second answer, "no", stops the
// deletion. Line, booking and header must all survive, so a late refusal may not leave the order
// half deleted.
TEST_F(DeleteTest, NoToTheBookingQuestionChangesNothing)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1);
    book(QStringLiteral("B1"), item("TLAB"));
    OrderDialogAnswers().deleteDocument = [](const QString &, const QString &, const QString &) { return true; };
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("no")});
    EXPECT_FALSE(dm->DeleteDocument());
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE ProspectID IS NULL AND OEINV = :N AND OEDT = :T")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T")), 1);
}

} // namespace
