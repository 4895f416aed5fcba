// The demo shop's ledger as a shop's ledger: every row in it written by a
// posting, never by a demo writer of its own.

#include "DemoJournal.h"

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
