// kvooe as a process: its start-up gates and a start by the launcher's rules,
// on a dataset made by the dataset command.

#include "zarn/test/ModuleProgramTest.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OrderEntryDialogs.h"
#include "zarn/test/TestDataset.h"
#include "zarn/base/StrUtil.h"
#include "DemoOEDocuments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class OEProgram : public test::ModuleProgramTest {
protected:
    explicit OEProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvooe"), kind)
    {
    }
};

TEST_F(OEProgram, StartedByHandItSaysItBelongsToTheMainMenu)
{
    const Run r = run({}, QString(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tOrder Entry must be started from the Main Menu."));
}

TEST_F(OEProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET UpdateNo = UpdateNo + 1 WHERE Module = 'OE'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

TEST_F(OEProgram, StartedWithTheTicketItReachesThePostingLibrary)
{
    // The words claim another user; the ticket's user is the one served.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN"), QStringLiteral("Someone"), QStringLiteral("Else")},
                      issueTicket(),
                      {QStringLiteral("do All1"), QStringLiteral("ok"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0);
    // The real library runs for the ticket's user: a new dataset has nothing
    // to post, which the library says once; the program adds nothing.
    EXPECT_EQ(r.log, (QStringList{QStringLiteral("info\t6226\tThere is nothing to post.")})) << qPrintable(r.errors);
    EXPECT_TRUE(r.trace.isEmpty());
}

// The demonstration shop, worked in through the program's own menus.
class OEProgramOnShop : public OEProgram {
protected:
    OEProgramOnShop() : OEProgram(test::ShopDataset::Kind::Shop) {}

    // Sales entry for the customer, the document found by its number and
    // opened.
    static QStringList OpenDocument(const QString &customer, const QString &number)
    {
        return {QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type ") + customer,
                QStringLiteral("key Return"),  QStringLiteral("focus edFind"),     QStringLiteral("type ") + number,
                QStringLiteral("key Return")};
    }
    // The first row's columns (as text) by upper-case name; empty when there
    // is none.
    QVariantMap row(const QString &sql, const QVariantMap &params = {})
    {
        db::Query q(con, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QVariantMap out;
        if (!q.eof())
            for (const auto &f : q.fields())
                out.insert(f->name().toUpper(), f->asString());
        return out;
    }
};

// A quote made unattended, as a user would: the customer typed, New, the
// salesperson and an existing job picked, a line added and picked with its
// quantity typed into the grid, then OK.
TEST_F(OEProgramOnShop, AScriptMakesAWholeQuote)
{
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt();
    const QStringList script = QStringList{QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"),
                                           QStringLiteral("type 1006"), QStringLiteral("key Return")}
                               + test::WholeQuoteScript() + QStringList{QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt(), before + 1);
    const QVariantMap quote = row(QStringLiteral("SELECT ID, SALESMAN, JOBNO, NUMBER, SUBTOTAL FROM OE "
                                                 "WHERE TYPE = 'Q' ORDER BY zrecno DESC"));
    ASSERT_FALSE(quote.isEmpty());
    EXPECT_EQ(quote["ID"].toString().trimmed(), QStringLiteral("1006"));
    EXPECT_EQ(quote["SALESMAN"].toString().trimmed(), QStringLiteral("Hemi Walker"));
    EXPECT_EQ(quote["JOBNO"].toString().trimmed(), QStringLiteral("1003"));
    const QVariantMap line = row(QStringLiteral("SELECT Item, QtyOrder, Price, Extend FROM OEDet "
                                                "WHERE Number = :N AND Type = 'Q'"),
                                 {{QStringLiteral("N"), quote["NUMBER"]}});
    ASSERT_FALSE(line.isEmpty()) << "no line on quote " << qPrintable(quote["NUMBER"].toString());
    EXPECT_EQ(line["ITEM"].toString().trimmed(), QStringLiteral("GRIPPER-LM"));
    EXPECT_DOUBLE_EQ(line["QTYORDER"].toDouble(), 12.0);
    EXPECT_NEAR(line["EXTEND"].toDouble(), 12 * line["PRICE"].toDouble(), 0.005);
    EXPECT_GT(line["EXTEND"].toDouble(), 0.0);
    EXPECT_NEAR(quote["SUBTOTAL"].toDouble(), line["EXTEND"].toDouble(), 0.005);
    // What the program asked on the way: the new-document question and
    // the job question, nothing else.
    QStringList asked;
    for (const QString &l : r.log)
        asked << l.section(QLatin1Char('\t'), 0, 1);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("confirm\t5250"), QStringLiteral("confirm\t5381")}))
        << qPrintable(r.log.join(QLatin1Char('\n')));
}

// Ending the program with the editor open on a demo order, Ship To 1 typed:
// the editor is asked to close through its own protocol first, so what was
// typed is stored and the program ends cleanly, by its Exit command or by a
// quit of the application.
class OEProgramEnds : public OEProgramOnShop, public ::testing::WithParamInterface<const char *> {};

TEST_P(OEProgramEnds, WithTheEditorOpenWhatWasTypedIsStored)
{
    const QVariantMap order = row(QStringLiteral("SELECT ID, NUMBER FROM OE WHERE TYPE = 'O' AND POSTED = FALSE "
                                                 "ORDER BY NUMBER"));
    ASSERT_FALSE(order.isEmpty());
    const QString number = order["NUMBER"].toString().trimmed();
    const QStringList script{
        QStringLiteral("do mnuSalEnt"),
        QStringLiteral("focus dbedCustID"),
        QStringLiteral("type ") + order["ID"].toString().trimmed(),
        QStringLiteral("key Return"),
        QStringLiteral("focus edFind"),
        QStringLiteral("type ") + number,
        QStringLiteral("do actFind"),
        QStringLiteral("do tsHeader"),
        QStringLiteral("focus dbeShipTo1"),
        QStringLiteral("key Ctrl+A"),
        QStringLiteral("type AUDITEDIT"),
        QLatin1String(GetParam()),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QVariantMap stored = row(QStringLiteral("SELECT SHIPTO1 FROM OE WHERE TYPE = 'O' AND NUMBER = :N"),
                                   {{QStringLiteral("N"), order["NUMBER"]}});
    EXPECT_EQ(stored["SHIPTO1"].toString().trimmed(), QStringLiteral("AUDITEDIT"));
}

INSTANTIATE_TEST_SUITE_P(ByExitAndByQuit, OEProgramEnds, ::testing::Values("do Exit1", "quit"));

// The demo order's second cut laid out as a user would: the track column
// opens the designer, an L of the cut's length with its interior mark is
// stored by OK and marks the cut, and opening it again shows it.
TEST_F(OEProgramOnShop, ATrackLayoutIsDrawnOnACutAndShownAgain)
{
    const QVariantMap cut = row(QStringLiteral("SELECT Number, CutID FROM ItemCuts WHERE Item LIKE '%TRACK-BAY' "
                                               "AND CutID = (SELECT MAX(CutID) FROM ItemCuts WHERE Item LIKE '%TRACK-BAY')"));
    ASSERT_FALSE(cut.isEmpty()) << "the demo shop has no track order";
    const QStringList script = OpenDocument(QStringLiteral("1002"), cut["NUMBER"].toString().trimmed()) + QStringList{
        QStringLiteral("do tsDetails"),
        QStringLiteral("do tsCuts"),
        QStringLiteral("focus dbgItemCuts"),
        QStringLiteral("key Down"),
        QStringLiteral("do actTrackLayout"),
        // "New ": 2400 mm at 20 mm a pixel.
        QStringLiteral("text 2400"),
        QStringLiteral("do rbScale1"),
        QStringLiteral("ok"),
        // The designer: the start point, 1600 mm, a right turn and 800 mm.
        QStringLiteral("do actTrackClick"),
        QStringLiteral("do bbnNew"),
        QStringLiteral("text 1600 0"),
        QStringLiteral("do bbnAccept"),
        QStringLiteral("do bbnNew"),
        QStringLiteral("text 800 90"),
        QStringLiteral("do bbnAccept"),
        QStringLiteral("do bbnSetInter"),
        QStringLiteral("do actTrackClick"),
        QStringLiteral("ok"),
        // Opened again: the stored layout, closed with OK.
        QStringLiteral("do actTrackLayout"),
        QStringLiteral("ok"),
        QStringLiteral("do actOK"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QVariantMap stored = row(QStringLiteral("SELECT OENUMBER, OEDT, SIZES, LENGTH FROM tracks WHERE CutID = :C"),
                                   {{QStringLiteral("C"), cut["CUTID"]}});
    ASSERT_FALSE(stored.isEmpty()) << qPrintable(r.errors);
    EXPECT_EQ(stored["OENUMBER"].toString(), cut["NUMBER"].toString());
    EXPECT_EQ(stored["OEDT"].toString(), QStringLiteral("O"));
    EXPECT_EQ(stored["SIZES"].toString(), QStringLiteral("A : 1600 mm\na : 90 \u00B0\nB : 800 mm"));
    EXPECT_DOUBLE_EQ(stored["LENGTH"].toDouble(), 2400.0);
    // No message on the way. Opened again, the designer shows the stored
    // layout and its OK closes it; a new layout would have asked "New " for
    // a length again and the rest of the script would not have fitted.
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT TrackID FROM ItemCuts WHERE CutID = :C"), {{QStringLiteral("C"), cut["CUTID"]}})
                  .toInt(),
              cut["CUTID"].toInt());
}

// Two orders of the demo customer made one invoice unattended: New, Invoice
// from several orders, all orders and all their lines, a salesperson and an
// existing job, Yes to removing the orders, the counter's invoice number, the
// deposit of 500 ticked; then the invoice killed with a reason, which gives
// the deposit back.
TEST_F(OEProgramOnShop, TwoOrdersBecomeOneInvoiceWithTheDepositAndTheInvoiceIsKilledWithAReason)
{
    const QVariantMap before = row(QStringLiteral("SELECT COUNT(*) AS N FROM OE WHERE TYPE = 'O' AND ID = '  1007'"));
    ASSERT_EQ(before["N"].toInt(), 2);
    const QStringList script{
        QStringLiteral("do mnuSalEnt"),  QStringLiteral("focus dbedCustID"), QStringLiteral("type 1007"),
        QStringLiteral("key Return"),    QStringLiteral("do actNew"),        QStringLiteral("do rbCreate7"),
        QStringLiteral("do rbCreateFrom353"), QStringLiteral("ok"), QStringLiteral("yes"), // 5250
        QStringLiteral("do mniAll"),     QStringLiteral("do bbnOK"), // the orders
        QStringLiteral("ok"),            // every line
        QStringLiteral("pick Hemi Walker"), QStringLiteral("no"), QStringLiteral("pick 1004"),
        QStringLiteral("yes"),           // 5303: the orders go
        QStringLiteral("cancel"),        // no typed invoice number: the counter's
        QStringLiteral("do actTick"),    QStringLiteral("do bbnOK"), // the deposit
        QStringLiteral("do actKill"),    QStringLiteral("yes"), QStringLiteral("yes"),
        QStringLiteral("text Made by mistake"),
        // The lines' purchase orders are cancelled with a reason of their own.
        QStringLiteral("focus mmReason"), QStringLiteral("type Invoice killed"), QStringLiteral("do bbnOK"),
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QVariantMap old = row(QStringLiteral("SELECT COUNT(*) AS N, MAX(NUMBERTO) AS TOINV FROM OEOldOrders"));
    EXPECT_EQ(old["N"].toInt(), 2) << qPrintable(r.log.join(QLatin1Char('\n')));
    // The demo's own killed invoice left aside.
    const QVariantMap killed = row(QStringLiteral("SELECT NUMBER, TYPE, REASON FROM DelInvoices WHERE NUMBER <> '    7190'"));
    EXPECT_EQ(killed["NUMBER"], old["TOINV"]);
    EXPECT_EQ(killed["TYPE"].toString(), QStringLiteral("I"));
    EXPECT_EQ(killed["REASON"].toString(), QStringLiteral("Made by mistake"));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) AS N FROM OE WHERE ID = '  1007'"))["N"].toInt(), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT MAX(REASON) AS R FROM OEIPCancel WHERE ID = '  1007'"))["R"].toString(),
              QStringLiteral("Invoice killed"));
    // The deposit went with the invoice and came back free with its kill:
    // the deposit dialog of the customer's next invoice offers it again, and
    // no deposit points at a document that is gone.
    const QVariantMap deposit = row(QStringLiteral("SELECT REFERENCE, INVNO, OEDT FROM AR WHERE ID = '  1007' AND TYPE = 'UN'"));
    ASSERT_FALSE(deposit.isEmpty());
    EXPECT_EQ(deposit["INVNO"].toString().trimmed(), QString());
    EXPECT_EQ(deposit["OEDT"].toString().trimmed(), QString());
    orders::TfrmPayTransfer offered(con, QStringLiteral("  1007"), QStringLiteral("I"), old["TOINV"].toString());
    EXPECT_TRUE(offered.References().contains(deposit["REFERENCE"].toString())) << qPrintable(offered.References().join(u' '));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) AS N FROM AR A WHERE A.ID = '  1007' AND A.TYPE = 'UN' "
                                 "AND A.OEDT IS NOT NULL AND NOT EXISTS (SELECT 1 FROM OE O WHERE O.NUMBER = A.INVNO AND O.TYPE = A.OEDT)"))["N"]
                  .toInt(),
              0);
}

// End to end, as a new user would: a quote for the builder made; then, in
// a second session, New > Invoice from that quote with its number typed,
// the invoice completed on its header page and OK, then Post
// Invoices/Credits > Posting > All in the current AR period, the library's
// confirmation answered and its message logged from the same script: a
// balanced GL batch, the receivables row of the invoice's total, the
// customer's balance up and work in progress down by what was posted (the
// demo's completed invoice of the same customer goes with it, and the
// demo's other customers' documents in the same batch).
TEST_F(OEProgramOnShop, AnInvoiceMadeCompletedAndPostedByScriptReachesTheLedgers)
{
    // The Order Entry tools' demo invoice is left to the tools' tests: this
    // run posts the others.
    con->execute(QStringLiteral("UPDATE OE SET COMPLETE = FALSE WHERE TYPE = 'I' AND NUMBER = :N"),
                 {{QStringLiteral("N"), RightJustify(QLatin1String(tools::kDemoToolsInvoice), 8)}});
    const auto scalar = [this](const QString &sql) { return con->scalar(sql); };
    const QStringList open{QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"),
                           QStringLiteral("key Return")};
    const Run quoted = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                           open + test::WholeQuoteScript() + QStringList{QStringLiteral("quit")});
    ASSERT_EQ(quoted.exitCode, 0) << qPrintable(quoted.log.join(QLatin1Char('\n'))) << qPrintable(quoted.errors);
    const QString quote = scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' AND ID = '  1006' "
                                                "ORDER BY zrecno DESC")).toString().trimmed();
    ASSERT_FALSE(quote.isEmpty());
    const QStringList script = open + QStringList{
        QStringLiteral("do actNew"),
        QStringLiteral("do rbCreate7"),       // an invoice
        QStringLiteral("do rbCreateFrom11"),  // from a quote
        QStringLiteral("text ") + quote,      // its number, then OK
        QStringLiteral("yes"),                // 5250: make it
        QStringLiteral("cancel"),             // no typed invoice number: the counter's
        QStringLiteral("do tsHeader"),
        QStringLiteral("do dbcComplete"),
        QStringLiteral("do actOK"),
        QStringLiteral("do All1"),
        QStringLiteral("ok"),                 // the confirmation, in the AR period
        QStringLiteral("ok"),                 // 5092
        QStringLiteral("quit"),
    };
    const double balance = scalar(QStringLiteral("SELECT COALESCE(Balance, 0) FROM CustBal WHERE CustID = '  1006'")).toDouble();
    const double wip = scalar(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = '  1006'")).toDouble();
    const int invoicesBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'I'")).toInt();
    const QString postedOf1006 = QStringLiteral("SELECT COALESCE(SUM(SUBTOTAL + FEDTAX), 0) FROM OE WHERE TYPE = 'I' AND "
                                                "ID = '  1006' AND POSTED = TRUE AND REQDDATE = CURRENT_DATE");
    const double postedBefore = scalar(postedOf1006).toDouble();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'I'")).toInt(), invoicesBefore + 1);
    // The library's confirmation was answered from the program's script and
    // its success message is in the program's one log.
    EXPECT_EQ(r.log.constLast(), QStringLiteral("info\t5092\tOrder Entry posting completed."));
    const QVariantMap made = row(QStringLiteral("SELECT NUMBER, POSTED, SUBTOTAL + FEDTAX AS TOTAL FROM OE WHERE TYPE = 'I' "
                                                "AND ID = '  1006' ORDER BY zrecno DESC"));
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(made["POSTED"].toBool()) << qPrintable(made["POSTED"].toString());
    const double total = made["TOTAL"].toDouble();
    EXPECT_GT(total, 0.0);
    EXPECT_NEAR(row(QStringLiteral("SELECT Bal FROM AR WHERE InvNo = :N AND OEDT = 'I'"), {{QStringLiteral("N"), made["NUMBER"]}})
                    ["BAL"].toDouble(),
                total, 0.005);
    // The quote's line came over.
    const QVariantMap line = row(QStringLiteral("SELECT Item, QtyShip FROM OEDet WHERE Number = :N AND Type = 'I'"),
                                 {{QStringLiteral("N"), made["NUMBER"]}});
    EXPECT_EQ(line["ITEM"].toString().trimmed(), QStringLiteral("GRIPPER-LM"));
    EXPECT_DOUBLE_EQ(line["QTYSHIP"].toDouble(), 12.0);
    // Of the builder's documents the run posted the demo invoice and ours.
    const double posted = scalar(postedOf1006).toDouble() - postedBefore;
    EXPECT_GE(posted, total);
    EXPECT_NEAR(scalar(QStringLiteral("SELECT COALESCE(Balance, 0) FROM CustBal WHERE CustID = '  1006'")).toDouble(),
                balance + posted, 0.005);
    // The new invoice came into the work in progress when it was made.
    EXPECT_NEAR(scalar(QStringLiteral("SELECT COALESCE(WIP, 0) FROM CustBal WHERE CustID = '  1006'")).toDouble(),
                wip + total - posted, 0.005);
    const QString batch = scalar(QStringLiteral("SELECT MAX(Batch) FROM GL WHERE Source = 'OE'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    const QVariantMap sums = row(QStringLiteral("SELECT SUM(Debit) AS DR, SUM(Credit) AS CR FROM GL WHERE Batch = :B"),
                                 {{QStringLiteral("B"), batch}});
    EXPECT_NEAR(sums["DR"].toDouble(), sums["CR"].toDouble(), 0.005);
    EXPECT_GT(sums["DR"].toDouble(), 0.0);
}

// Aging on a posted demo invoice opens the customer's aging: the demo's own
// aging run made its row, so the view is not refused.
TEST_F(OEProgramOnShop, AgingOnAPostedDemoInvoiceOpensTheCustomersAgingWithoutRefusal)
{
    const QVariantMap invoice = row(QStringLiteral("SELECT O.ID, O.NUMBER FROM OE O WHERE O.TYPE = 'I' AND O.POSTED = TRUE "
                                                   "AND EXISTS (SELECT 1 FROM ARAGING A WHERE A.ID = O.ID) "
                                                   "AND EXISTS (SELECT 1 FROM AR R WHERE R.ID = O.ID AND R.INVNO = O.NUMBER) ORDER BY O.NUMBER"));
    ASSERT_FALSE(invoice.isEmpty()) << "the demo holds an aged, posted invoice";
    const QStringList script{
        QStringLiteral("do mnuSalEnt"),
        QStringLiteral("focus dbedCustID"),
        QStringLiteral("type ") + invoice["ID"].toString().trimmed(),
        QStringLiteral("key Return"),
        QStringLiteral("focus edFind"),
        QStringLiteral("type ") + invoice["NUMBER"].toString().trimmed(),
        QStringLiteral("do actFind"),
        QStringLiteral("do tsHeader"),
        QStringLiteral("do actAging"), // the open document's aging, off the lines page
        QStringLiteral("do btnOK"),     // the aging shown, not refused (6006 would be logged)
        QStringLiteral("quit"),
    };
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(r.log.join(QLatin1Char('\n')));
}


// The demo order's vinyl line has no installer yet: its installer pick opens
// "Edit Schedule" (the demo's NewInvLayers 2), where the layer's booking of
// the order next week is chosen with Enter; the line then holds the layer,
// the booking's day and its start.
TEST_F(OEProgramOnShop, TheDemoOrdersInstallerPickChoosesTheLayersBookingInTheSchedule)
{
    const QVariantMap booking = row(QStringLiteral("SELECT VENDID, BEGDATE, STARTTIME FROM Booking WHERE ID = 'LB0001'"));
    ASSERT_FALSE(booking.isEmpty()) << "the demo's layer booking of the order";
    const QString customer =
        con->scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  1002'")).toString().trimmed();
    // The booking's week counted from the Sunday of this one.
    const std::optional<QDate> read = db::readShortDate(booking["BEGDATE"].toString());
    ASSERT_TRUE(read) << booking["BEGDATE"].toString().toStdString();
    const QDate day = *read;
    const auto sunday = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
    const int weeks = int(sunday(QDate::currentDate()).daysTo(sunday(day)) / 7);
    const QStringList script = OpenDocument(QStringLiteral("1002"), QStringLiteral("7101"))
                               + test::DemoOrderInstallerPickScript(customer, weeks, day.dayOfWeek() % 7)
                               + QStringList{QStringLiteral("quit")};
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    const QVariantMap line = row(QStringLiteral("SELECT ParentVend, LayDate, LayTime FROM OEDet WHERE NUMBER = '    7101' "
                                                "AND TYPE = 'O' AND RECORDNO = 3"));
    EXPECT_EQ(line["PARENTVEND"].toString(), booking["VENDID"].toString());
    EXPECT_EQ(line["LAYDATE"].toString(), booking["BEGDATE"].toString());
    EXPECT_EQ(line["LAYTIME"].toString(), booking["STARTTIME"].toString());
    QStringList asked;
    for (const QString &l : r.log)
        asked << l.section(QLatin1Char('\t'), 1, 1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("5383")}) << qPrintable(r.log.join(QLatin1Char('\n')));
}

} // namespace
