// The demo shop's ledger as a shop's ledger: every row in it written by a
// posting, never by a demo writer of its own.

#include "DemoARCleanup.h"
#include "DemoBookingJournal.h"
#include "DemoJournal.h"
#include "DemoPostedSales.h"
#include "SupplierInvoiceBatch.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/test/ShopDataset.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace zarn;

namespace {

QString dl(const char *s) { return QString::fromLatin1(s); }

// Per batch and account, the debits and credits (as text, exact to the
// cent) a query gives.
std::map<std::pair<QString, QString>, QString> sides(const db::ConnectionPtr &con, const char *table)
{
    db::Query q(con, dl("SELECT BATCH, ACCT, 1.0 * COALESCE(SUM(DEBIT), 0), 1.0 * COALESCE(SUM(CREDIT), 0) FROM %1 "
                        "GROUP BY BATCH, ACCT")
                         .arg(QLatin1String(table)));
    std::map<std::pair<QString, QString>, QString> out;
    for (q.open(); !q.eof(); q.next())
        out[{q.fields().at(0)->asString().trimmed(), q.fields().at(1)->asString().trimmed()}] =
            QString::number(q.fields().at(2)->asFloat(), 'f', 2) + dl(" / ") +
            QString::number(q.fields().at(3)->asFloat(), 'f', 2);
    return out;
}

} // namespace

// A posting writes, in the unit that writes a batch's ledger rows, the
// posted batch's header and each of its lines into the batch history; a
// writer that inserts ledger rows itself leaves neither. So every ledger
// row of the demo has its batch's header, and each batch's accounts hold in
// the ledger exactly what its history's lines say.
TEST(DemoLedger, EveryLedgerRowOfTheDemoIsAPostingsWithItsBatchInTheHistory)
{
    test::ShopDataset ds;
    const db::ConnectionPtr con = ds.connect();
    ASSERT_GT(con->scalar(dl("SELECT COUNT(*) FROM GL")).toInt(), 0) << "the demo's ledger is empty";

    QStringList headless;
    {
        db::Query q(con, dl("SELECT DISTINCT BATCH FROM GL G WHERE NOT EXISTS "
                            "(SELECT 1 FROM BatchTTLHIst H WHERE H.BATCH = G.BATCH) ORDER BY BATCH"));
        for (q.open(); !q.eof(); q.next())
            headless << q.fields().at(0)->asString().trimmed();
    }
    EXPECT_TRUE(headless.isEmpty()) << "ledger batches no posting wrote: " << headless.join(dl(", ")).toStdString();

    const auto ledger = sides(con, "GL");
    const auto history = sides(con, "BatchDetHist");
    QStringList differ;
    for (const auto &[key, amounts] : ledger) {
        const auto it = history.find(key);
        const QString posted = it == history.end() ? dl("none") : it->second;
        if (posted != amounts)
            differ << dl("batch %1 account %2: ledger %3, history %4").arg(key.first, key.second, amounts, posted);
    }
    EXPECT_TRUE(differ.isEmpty()) << differ.join(dl("\n")).toStdString();
}

// A demo journal the posting refuses is not written into the ledger: the
// demo's making stops with the posting's own reason, and the clerk's batch
// stays stored, unposted; one it accepts is in the ledger as posted.
TEST(DemoLedger, AJournalThePostingRefusesStopsTheDemoWithItsReasonAndLeavesTheLedgerAsItWas)
{
    test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    db::Connection &con = *sys->MainCon();
    const QString period = con.scalar(dl("SELECT GLPERIOD FROM Sys")).toString();
    const QDate day = con.scalar(dl("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{dl("P"), period}}).toDate();
    const int rows = con.scalar(dl("SELECT COUNT(*) FROM GL")).toInt();
    const db::Money ten = db::Money::fromRaw(10 * db::Money::Scale), nine = db::Money::fromRaw(9 * db::Money::Scale);

    struct Case {
        const char *what;
        db::Money credit;
        QString reason; // empty: posted
    } cases[] = {{"unbalanced", nine, dl("The batch does not balance: credits differ from debits.")},
                 {"balanced", ten, QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tools::DemoJournal journal{dl("TJ%1").arg(c.reason.isEmpty() ? 2 : 1).rightJustified(8), dl("Test journal"), period,
                                   day, {{dl("01-01-6000"), dl("Freight"), ten, {}}, {dl("01-01-1000"), dl("Bank"), {}, c.credit}}};
        const auto inLedger = [&] {
            return con.scalar(dl("SELECT COUNT(*) FROM GL WHERE BATCH = :B"), {{dl("B"), journal.batch}}).toInt();
        };
        const auto stored = [&] {
            return con.scalar(dl("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{dl("B"), journal.batch}}).toInt();
        };
        if (c.reason.isEmpty()) {
            EXPECT_EQ(tools::PostDemoJournal(*sys, journal), journal.batch);
            EXPECT_EQ(inLedger(), 2);
            EXPECT_EQ(stored(), 0);
            EXPECT_EQ(con.scalar(dl("SELECT COUNT(*) FROM BatchTTLHIst WHERE BATCH = :B"), {{dl("B"), journal.batch}}).toInt(), 1);
            continue;
        }
        try {
            tools::PostDemoJournal(*sys, journal);
            ADD_FAILURE() << "posted";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.reason)) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(dl("Test journal"))) << e.what();
        }
        EXPECT_EQ(inLedger(), 0);
        EXPECT_EQ(con.scalar(dl("SELECT COUNT(*) FROM GL")).toInt(), rows);
        EXPECT_EQ(stored(), 1);
    }
}

// The contractors' invoices of the paid bookings and the installer's credit
// note are supplier invoices the payables posted: each stands in the
// payables with its balance, its cost line in the ledger names the
// contractor and the invoice, and the batch's control line holds what the
// payables owe for it.
TEST(DemoLedger, TheContractorsInvoicesAreThePayablesOwnPostedByTheAPInvoicePosting)
{
    test::ShopDataset ds;
    const db::ConnectionPtr con = ds.connect();
    const QString batch = QLatin1String(tools::kDemoJournalBatch);
    const auto vendorOf = [&](const char *booking) {
        return con->scalar(dl("SELECT VENDID FROM Booking WHERE ID = :I"), {{dl("I"), QLatin1String(booking)}})
            .toString()
            .trimmed();
    };
    const QString installer = vendorOf(tools::kDemoPaidLaying), measurer = vendorOf(tools::kDemoPaidMeasure);
    ASSERT_FALSE(installer.isEmpty());
    const QStringList expected{installer + dl(" BJ0001 250.00"), measurer + dl(" BJ0002 100.00"),
                               installer + dl(" CN0118 -40.00")};
    const auto rows = [&](const char *sql) {
        QStringList out;
        db::Query q(con, dl(sql));
        q.setParam(dl("B"), batch);
        for (q.open(); !q.eof(); q.next())
            out << q.fields().at(0)->asString().trimmed() + dl(" ") + q.fields().at(1)->asString().trimmed() + dl(" ") +
                       QString::number(q.fields().at(2)->asFloat(), 'f', 2);
        return out;
    };
    EXPECT_EQ(rows("SELECT ID, INVNO, 1.0 * BAL FROM AP WHERE BATCH = :B ORDER BY INVSEQ"), expected);
    EXPECT_EQ(rows("SELECT ID, INVC, 1.0 * (COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) FROM GL WHERE BATCH = :B "
                   "AND ACCT = '01-01-5200' AND SOURCE = 'AP' ORDER BY REF"),
              expected);
    const QVariantList control = con->row(
        dl("SELECT 1.0 * SUM(COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)) FROM GL G INNER JOIN Sys S ON S.APACCT = G.ACCT "
           "WHERE G.BATCH = :B"),
        {{dl("B"), batch}});
    EXPECT_EQ(QString::number(control.value(0).toDouble(), 'f', 2), dl("310.00"));
    // The invoice batch's own history, as its posting leaves it.
    EXPECT_EQ(rows("SELECT ID, INVNO, 1.0 * AMT FROM APBatchHist WHERE BATCH = :B ORDER BY INVNO"), expected);
}

// The payments waiting in the holding account are the receivables' own,
// posted by the payment posting from a held batch: each pays part of the
// first customer's open invoice, its holding-account debit names the
// customer and the method, the control is credited with their total, and
// the batch is gone from those waiting to post.
TEST(DemoLedger, TheHeldPaymentsAreTheReceivablesOwnPostedByThePaymentPosting)
{
    test::ShopDataset ds;
    const db::ConnectionPtr con = ds.connect();
    const db::Params b{{dl("B"), QLatin1String(tools::kDemoHeldPaymentBatch)}};
    // Each row's texts, then its figures to the cent, from column `figures` on.
    const auto rows = [&](const char *sql, int figures) {
        QStringList out;
        db::Query q(con, dl(sql));
        q.setParam(dl("B"), b.value(dl("B")));
        for (q.open(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < int(q.fields().size()); ++i)
                row << (i < figures ? q.fields().at(i)->asString().trimmed()
                                    : QString::number(q.fields().at(i)->asFloat(), 'f', 2));
            out << row.join(dl(" "));
        }
        return out;
    };
    EXPECT_EQ(rows("SELECT ID, REFERENCE, [TYPE], 1.0 * AMT FROM AR WHERE BATCH = :B ORDER BY AMT", 3),
              (QStringList{dl("1001 DAR101 PA 10.00"), dl("1001 DAR101 PA 12.50"), dl("1001 DAR101 PA 20.00"),
                           dl("1001 DAR101 PA 30.00")}));
    // The invoice owes what it was made for less what is posted against it.
    EXPECT_EQ(rows("SELECT 1.0 * I.AMT - (SELECT 1.0 * SUM(P.AMT) FROM AR P WHERE P.REFERENCE = I.REFERENCE AND "
                   "P.[TYPE] IN ('PA', 'CR')) - 1.0 * I.BAL FROM AR I WHERE I.REFERENCE = 'DAR101' AND I.[TYPE] = 'IN'",
                   0),
              QStringList{dl("0.00")});
    EXPECT_EQ(rows("SELECT G.ID, G.INVC, 1.0 * G.DEBIT FROM GL G INNER JOIN Sys S ON S.ARHOLDACCT = G.ACCT "
                   "WHERE G.BATCH = :B ORDER BY G.REF", 2),
              (QStringList{dl("1001 A 10.00"), dl("1001 C 20.00"), dl("1001 R 30.00"), dl("1001 E 12.50")}));
    EXPECT_EQ(rows("SELECT 1.0 * SUM(COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)) FROM GL G INNER JOIN Sys S "
                   "ON S.ARACCT = G.ACCT WHERE G.BATCH = :B", 0),
              QStringList{dl("72.50")});
    EXPECT_EQ(con->scalar(dl("SELECT COUNT(*) FROM Banking WHERE BATCH = :B"), b).toInt(), 4);
    EXPECT_EQ(con->scalar(dl("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), b).toInt(), 0);
    EXPECT_EQ(con->scalar(dl("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), b).toInt(), 0);
}

// The month's roll sales are a shop's: each invoice completed by the order
// engine with its job and salesperson and posted by the order posting, its
// income, GST and stock in the ledger as its lines give them, the builder's
// receivable less the two payments the payment posting posted, and each
// roll's stock row where the engine's issue left the roll.
TEST(DemoLedger, TheMonthsRollSalesAreTheEnginesAndThePostingsOwn)
{
    test::ShopDataset ds;
    const db::ConnectionPtr con = ds.connect();
    const auto figure = [&](const char *sql, const QString &number) {
        return QString::number(con->scalar(dl(sql), {{dl("N"), number}}).toDouble(), 'f', 2);
    };
    const struct {
        int number;
        const char *customer, *job, *salesman;
        bool onAccount;
    } invoices[] = {{tools::kDemoPostedSalesDocument, "9372", "581", "Hemi Walker", true},
                    {tools::kDemoPostedSalesDocument + 1, "9373", "582", "Mei Lin Chen", true},
                    {tools::kDemoVendorSalesDocument, "1009", "580", "Hemi Walker", false},
                    {tools::kDemoVendorSalesDocument + 1, "1004", "580", "Mei Lin Chen", true}};
    for (const auto &inv : invoices) {
        const QString number = QString::number(inv.number).rightJustified(8);
        SCOPED_TRACE(inv.number);
        const QVariantList header =
            con->row(dl("SELECT ID, JOBNO, SALESMAN, COMPLETE, POSTED FROM OE WHERE NUMBER = :N AND [TYPE] = 'I'"),
                     {{dl("N"), number}});
        ASSERT_EQ(header.size(), 5);
        EXPECT_EQ(header.at(0).toString().trimmed(), QLatin1String(inv.customer));
        EXPECT_EQ(header.at(1).toString().trimmed(), QLatin1String(inv.job));
        EXPECT_EQ(header.at(2).toString(), QLatin1String(inv.salesman));
        EXPECT_TRUE(header.at(3).toBool());
        EXPECT_TRUE(header.at(4).toBool());
        // Income as the lines add up, GST on it, the stock at the lines' cost.
        EXPECT_EQ(figure("SELECT COALESCE(SUM(COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)), 0) FROM GL G WHERE "
                         "G.SOURCE = 'OE' AND G.INVC = :N AND G.ACCT IN (SELECT ACCT FROM ACCT WHERE [TYPE] = 'IN')",
                         number),
                  figure("SELECT SUM(EXTEND) FROM OEDet WHERE NUMBER = :N AND [TYPE] = 'I'", number));
        EXPECT_EQ(figure("SELECT COALESCE(SUM(G.CREDIT), 0) FROM GL G, Sys S WHERE G.SOURCE = 'OE' AND G.INVC = :N "
                         "AND G.ACCT = S.FEDTXACCT",
                         number),
                  figure("SELECT FEDTAX FROM OE WHERE NUMBER = :N AND [TYPE] = 'I'", number));
        EXPECT_EQ(figure("SELECT COALESCE(SUM(G.CREDIT), 0) FROM GL G WHERE G.SOURCE = 'OE' AND G.INVC = :N AND G.ACCT IN "
                         "(SELECT INVACCT FROM ITEM)",
                         number),
                  figure("SELECT SUM(QTYSHIP * COST) FROM OEDet WHERE NUMBER = :N AND [TYPE] = 'I'", number));
        // On account a receivable of the whole; else taken in cash.
        const char *whole = inv.onAccount ? "SELECT COALESCE(SUM(AMT), 0) FROM AR WHERE INVNO = :N AND [TYPE] = 'IN'"
                                          : "SELECT COALESCE(SUM(G.DEBIT), 0) FROM GL G, Sys S WHERE G.SOURCE = 'OE' "
                                            "AND G.INVC = :N AND G.ACCT = S.CSHACCT";
        EXPECT_EQ(figure(whole, number), figure("SELECT SUBTOTAL + FEDTAX FROM OE WHERE NUMBER = :N AND [TYPE] = 'I'", number));
    }
    // The builder's two payments, posted: the receivable owes the rest.
    const QString paid = QString::number(tools::kDemoPostedSalesDocument).rightJustified(8);
    const db::Params b{{dl("B"), QLatin1String(tools::kDemoRollSalesPaymentBatch)}, {dl("N"), paid}};
    QStringList payments;
    db::Query q(con, dl("SELECT 1.0 * AMT FROM AR WHERE BATCH = :B AND INVNO = :N AND [TYPE] = 'PA' ORDER BY AMT"));
    q.setParam(dl("B"), b.value(dl("B")));
    q.setParam(dl("N"), paid);
    for (q.open(); !q.eof(); q.next())
        payments << QString::number(q.fields().at(0)->asFloat(), 'f', 2);
    EXPECT_EQ(payments, (QStringList{dl("500.00"), dl("1000.00")}));
    EXPECT_EQ(figure("SELECT BAL FROM AR WHERE INVNO = :N AND [TYPE] = 'IN'", paid), dl("237.42"));
    EXPECT_EQ(QString::number(con->scalar(dl("SELECT SUM(G.CREDIT) FROM GL G, Sys S WHERE G.BATCH = :B AND G.ACCT = S.ARACCT"),
                                          b)
                                  .toDouble(),
                              'f', 2),
              dl("1500.00"));
    EXPECT_EQ(con->scalar(dl("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), b).toInt(), 0);
    // Each roll's stock row holds what the item holds after the issue.
    for (const char *roll : {"R-ASPEN-01", "R-TASMAN-01", "R-VINOAK-01", "S-HARBOUR-01"}) {
        const db::Params item{{dl("I"), QString::fromLatin1(roll).rightJustified(15)}};
        EXPECT_DOUBLE_EQ(con->scalar(dl("SELECT SUM(Onhand) FROM ItemDet WHERE Item = :I"), item).toDouble(),
                         con->scalar(dl("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), item).toDouble())
            << roll;
    }
}

// A supplier invoice the posting refuses stops the demo with the posting's
// reason; its batch stays stored, unposted, nothing of it in the payables.
TEST(DemoLedger, ASupplierInvoiceThePostingRefusesStopsTheDemoAndLeavesThePayablesAsTheyWere)
{
    test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    db::Connection &con = *sys->MainCon();
    const QString period = con.scalar(dl("SELECT APPERIOD FROM Sys")).toString();
    const QDate day = con.scalar(dl("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{dl("P"), period}}).toDate();
    const int payables = con.scalar(dl("SELECT COUNT(*) FROM AP")).toInt();
    const tools::SupplierInvoiceBatch unknown{dl("TS1").rightJustified(8), dl("Test supplier invoices"), period, day,
                                              {{dl("  9999"), dl("X-1"), dl("Nobody's invoice"), day, day.addDays(20),
                                                {{dl("01-01-6000"), dl("Freight"), dl("E"),
                                                  db::Money::fromRaw(10 * db::Money::Scale)}}}}};
    try {
        tools::PostDemoSupplierInvoices(*sys, unknown);
        ADD_FAILURE() << "posted";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(dl("Test supplier invoices"))) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).endsWith(dl(": "))) << e.what();
    }
    EXPECT_EQ(con.scalar(dl("SELECT COUNT(*) FROM AP")).toInt(), payables);
    EXPECT_EQ(con.scalar(dl("SELECT COUNT(*) FROM GL WHERE BATCH = :B"), {{dl("B"), unknown.batch}}).toInt(), 0);
    EXPECT_EQ(con.scalar(dl("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{dl("B"), unknown.batch}}).toInt(), 1);
}
