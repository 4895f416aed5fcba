#include "EngineFixture.h"

#include <QProcess>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

class WorkInProgress : public EngineTest {
protected:
    Money wip()
    {
        return Money::fromDouble(
            scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}}).toDouble());
    }
    // An order of one product line (100.00 and 10 % tax), saved.
    void savedOrder(TDocType kind = dtOrder)
    {
        newDocument(kind, cust("TBUS"));
        addLine(QStringLiteral("TPROD"), 1);
        dm->SaveHeader();
        ASSERT_EQ(headerMoney("TOTAL"), Money(110));
    }
};

TEST_F(WorkInProgress, SavingAnUnpostedOrderMovesItByNewMinusOld)
{
    const Money before = wip();
    savedOrder();
    EXPECT_EQ(wip(), before + Money(110));
    // Editing starts without touching it; the save adds the difference.
    dm->EditHeader();
    EXPECT_EQ(wip(), before + Money(110));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10"));
    dm->SaveHeader();
    EXPECT_EQ(wip(), before + Money(121));
}

TEST_F(WorkInProgress, CancellingAnEditKeepsTheTotalsOfTheLinesItStored)
{
    savedOrder();
    const Money saved = wip();
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10"));
    dm->CancelHeader();
    // The posted line stays, and the stored header and work in progress with it.
    EXPECT_EQ(wip(), saved + Money(11));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toDouble(), 110.0);
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money(110));
}

TEST_F(WorkInProgress, APostedInvoiceLeavesItAsItWas)
{
    savedOrder(dtInvoice);
    exec(QStringLiteral("UPDATE OE SET POSTED = :T WHERE NUMBER = :N AND TYPE = 'I'"),
         {{QStringLiteral("T"), true}, {QStringLiteral("N"), number()}});
    dm->tblOE_.refresh();
    const Money saved = wip();
    // A posted invoice is read-only: the line is refused, the header saves.
    EXPECT_EQ(raised([&] { addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10")); }), 16040);
    dm->qryOEDet_.cancel();
    dm->SaveHeader();
    EXPECT_EQ(wip(), saved);
}

TEST_F(WorkInProgress, AProgramKilledMidEditKeepsTheTotalsOfTheLinesItStored)
{
    savedOrder();
    const Money saved = wip();
    const QString order = number();
    dm.reset();
    sys.reset();

    QProcess editorProcess;
    editorProcess.start(zarn::test::binDir() + QStringLiteral("/zarn_orders_wip_editor"),
                        {path, order, QStringLiteral("TLAB")});
    ASSERT_TRUE(editorProcess.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && editorProcess.waitForReadyRead(30000))
        out += editorProcess.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("ready")) << out.toStdString() << editorProcess.readAllStandardError().toStdString();
    EXPECT_EQ(out.trimmed(), QByteArray("ready 150.00")); // the edit had its new totals
    editorProcess.kill(); // SIGKILL
    editorProcess.waitForFinished();

    // The line it posted was stored with the header's totals and the work in
    // progress that follows them; the edit it never saved is lost.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), order}}).toDouble(), 150.0);
    EXPECT_EQ(wip(), saved + Money(55));
}

} // namespace
