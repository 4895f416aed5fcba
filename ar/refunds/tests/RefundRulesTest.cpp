// The rules of a refund batch, driven through its datasets with no widget:
// what a ledger row proposes, the checks of customer and amount against what
// every refund batch already refunds, and the journal mark a save clears.

#include "zarn/ar/RefundRules.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// The number a call raised; 0 when it raised nothing.
int raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

class RefundBatch : public ::testing::Test {
protected:
    RefundBatch() : dm(TdmSys::Create(made.path()))
    {
        period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
        inPeriod = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate().addDays(1);
        for (const auto &[id, active] : {std::pair{"  9901", true}, std::pair{"  9902", true}, std::pair{"  9903", false}})
            con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ENTITY, InActive) "
                            "VALUES (:I, 'Kowhai Interiors', 'Mere', 'Ms', FALSE, 'E001', :A)"),
                          {{s("I"), QLatin1String(id)}, {s("A"), !active}});
        // The customer's ledger: an unapplied payment, invoices paid in full
        // and in part, a credit, one without a number, and the payment that
        // shares the first invoice's reference.
        const struct {
            const char *ref, *invNo, *type, *amt, *bal;
        } rows[] = {{"RU0001", "      U1", "UN", "-50", "50"},     {"RI0001", "   AR201", "IN", "200", "0"},
                    {"RI0001", "   AR201", "PA", "200", "0"},      {"RI0002", "   AR202", "IN", "200", "120"},
                    {"RC0001", "   CR301", "IN", "-100", "-100"}, {"RN0001", "", "IN", "75", "0"}};
        for (const auto &r : rows)
            con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [TYPE], AMT, BAL, [DATE], [DESC], ENTITY) "
                            "VALUES ('  9901', :R, :N, :T, :A, :B, :D, 'Ledger row', 'E001')"),
                          {{s("R"), QLatin1String(r.ref)},
                           {s("N"), QLatin1String(r.invNo)},
                           {s("T"), QLatin1String(r.type)},
                           {s("A"), QVariant::fromValue(m(r.amt))},
                           {s("B"), QVariant::fromValue(m(r.bal))},
                           {s("D"), inPeriod}});
    }

    db::Connection &con() { return *dm->MainCon(); }

    QString addBatch(const char *code, bool printed = true)
    {
        con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL, CLOSING) "
                        "VALUES (:B, 'RE', :P, :D, :J, FALSE)"),
                      {{s("B"), s(code).rightJustified(8)}, {s("P"), period}, {s("D"), inPeriod}, {s("J"), printed}});
        return s(code).rightJustified(8);
    }

    // A refund stored in another batch, as another session left it.
    void refundedElsewhere(const char *batch, const char *ref, const char *invNo, const char *amount)
    {
        con().execute(s("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, [DATE], [DESC], ENTITY) "
                        "VALUES (:B, '  9901', :R, :N, :A, :D, 'Elsewhere', 'E001')"),
                      {{s("B"), addBatch(batch)},
                       {s("R"), QLatin1String(ref)},
                       {s("N"), QLatin1String(invNo)},
                       {s("A"), QVariant::fromValue(m(amount))},
                       {s("D"), inPeriod}});
    }

    TRefundBatchRules &open(const char *code)
    {
        rules = std::make_unique<TRefundBatchRules>(*dm);
        rules->Open(addBatch(code));
        return *rules;
    }

    // A new refund of customer 9901 on `ref`; answers the amount proposed.
    db::Money start(const char *ref)
    {
        rules->AddRefund();
        rules->Refunds()[s("ID")].setText(s("9901"));
        rules->SetReference(QLatin1String(ref));
        return rules->Refunds()[s("AMT")].asMoney();
    }
    // Types `amount` and stores the refund; the number refused with, or 0.
    int store(const char *amount)
    {
        return raised([&] {
            rules->Refunds()[s("AMT")].setText(QLatin1String(amount));
            rules->Refunds()[s("DESC")].setAsString(s("Paid back"));
            rules->PostRefund();
        });
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    std::unique_ptr<TRefundBatchRules> rules;
    QString period;
    QDate inPeriod;
};

TEST_F(RefundBatch, EachLedgerRowProposesWhatIsLeftToRefundOfIt)
{
    const struct {
        const char *ref, *proposed, *invNo;
    } cases[] = {
        {"RU0001", "50", "U1"},     // unapplied payment: its balance
        {"RI0001", "200", "AR201"}, // paid in full (its payment row shares the reference)
        {"RI0002", "80", "AR202"},  // partly paid: what was paid
        {"RC0001", "100", "CR301"}, // a credit: minus its balance
        {"RN0001", "75", "RN0001"}, // no invoice number: its reference stands in
    };
    open("R1");
    for (const auto &c : cases) {
        EXPECT_EQ(start(c.ref), m(c.proposed)) << c.ref;
        EXPECT_EQ(rules->Refunds()[s("INVNO")].asString().trimmed(), QLatin1String(c.invNo)) << c.ref;
        EXPECT_EQ(rules->Refunds()[s("ENTITY")].asString(), s("E001")) << c.ref;
        rules->CancelRefund();
    }
}

TEST_F(RefundBatch, AnUnappliedPaymentOf50IsRefundedAcrossBatchesNeverBeyondIt)
{
    open("R1");
    EXPECT_EQ(start("RU0001"), m("50"));
    EXPECT_EQ(store("60"), 6189);
    EXPECT_EQ(store("30"), 0);
    // 20 more in another batch, then a cent more here.
    refundedElsewhere("R2", "RU0001", "      U1", "20");
    EXPECT_TRUE(start("RU0001").isZero());
    rules->Refunds()[s("DATE")].setAsDate(inPeriod);
    EXPECT_EQ(store("0.01"), 6189);
    rules->CancelRefund();
    EXPECT_EQ(con().scalar(s("SELECT SUM(AMT) FROM REFUNDS WHERE REFERENCE = 'RU0001'")).toDouble(), 50.0);
}

TEST_F(RefundBatch, EditingARefundCountsOnlyWhatItAdds)
{
    open("R1");
    start("RU0001");
    ASSERT_EQ(store("30"), 0);
    refundedElsewhere("R2", "RU0001", "      U1", "10");
    rules->Refunds().edit();
    EXPECT_EQ(store("41"), 6189); // 30 + 11 would pass the 50
    EXPECT_EQ(store("40"), 0);    // only 10 more
    EXPECT_EQ(con().scalar(s("SELECT AMT FROM REFUNDS WHERE BATCH = :B"), {{s("B"), rules->Batch()}}).toDouble(), 40.0);
}

TEST_F(RefundBatch, TheCustomerIsCheckedBeforeAnyInvoiceIsChosen)
{
    const struct {
        const char *id;
        int number;
    } cases[] = {{"9902", 6191}, {"9903", 6545}, {"9999", 6006}, {"9901", 0}};
    open("R1");
    for (const auto &c : cases) {
        rules->AddRefund();
        EXPECT_EQ(raised([&] { rules->Refunds()[s("ID")].setText(QLatin1String(c.id)); }), c.number) << c.id;
        rules->CancelRefund();
    }
}

TEST_F(RefundBatch, AnAmountNeedsAnInvoiceAndIsNeverZeroOrNegative)
{
    open("R1");
    rules->AddRefund();
    rules->Refunds()[s("ID")].setText(s("9901"));
    EXPECT_EQ(raised([&] { rules->Refunds()[s("AMT")].setText(s("5")); }), 6249);
    // Typed into the invoice number column: ignored.
    rules->Refunds()[s("INVNO")].setText(s("TYPED"));
    EXPECT_TRUE(rules->Refunds()[s("INVNO")].asString().trimmed().isEmpty());
    rules->SetReference(s("RI0002"));
    const struct {
        const char *typed;
        int number;
    } cases[] = {{"0", 6013}, {"-5", 6198}, {"abc", 6087}, {"80.01", 6189}};
    for (const auto &c : cases)
        EXPECT_EQ(raised([&] { rules->Refunds()[s("AMT")].setText(QLatin1String(c.typed)); }), c.number) << c.typed;
    // Without a description it cannot be stored.
    EXPECT_EQ(raised([&] { rules->PostRefund(); }), 6009);
}

TEST_F(RefundBatch, SavingARefundClearsTheJournalMarkAndKeepsAFourCharacterEntity)
{
    TRefundBatchRules &r = open("R1");
    ASSERT_TRUE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), r.Batch()}}).toBool());
    start("RI0002");
    ASSERT_EQ(store("80"), 0);
    // Cleared in the stored header at once, not only when the window closes.
    EXPECT_FALSE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), r.Batch()}}).toBool());
    EXPECT_FALSE(r.Header()[s("PRNJRNL")].asBoolean());
    EXPECT_EQ(con().scalar(s("SELECT ENTITY FROM REFUNDS WHERE BATCH = :B"), {{s("B"), r.Batch()}}).toString(), s("E001"));
    EXPECT_EQ(r.LastRefundDate(), inPeriod);
    r.Close();
    EXPECT_FALSE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), r.Batch()}}).toBool());
}

TEST_F(RefundBatch, AnotherPeriodPlacesTheDateFromTodayAndOnlyWhileTheBatchHoldsNoRefunds)
{
    TRefundBatchRules &r = open("R1");
    db::Query earlier(dm->MainCon(), s("SELECT PERIOD, [END] FROM PERIODS WHERE [END] < :T AND (CLOSED IS NULL OR CLOSED <> 'Y') "
                                       "ORDER BY PERIOD"));
    earlier.setParam(s("T"), QDate::currentDate());
    earlier.open();
    ASSERT_FALSE(earlier.isEmpty()) << "the demo keeps open periods before today";
    // Today lies after the period: its end, whatever date the batch had.
    r.Header()[s("PERIOD")].setText(earlier[s("PERIOD")].asString());
    EXPECT_EQ(r.Header()[s("DATE")].asDate(), earlier[s("END")].asDate());
    r.Header()[s("PERIOD")].setText(period);
    EXPECT_EQ(r.Header()[s("DATE")].asDate(), QDate::currentDate()) << "today lies in the current period";
    start("RU0001");
    ASSERT_EQ(store("5"), 0);
    EXPECT_EQ(raised([&] { r.Header()[s("PERIOD")].setText(earlier[s("PERIOD")].asString()); }), 6235);
}

TEST_F(RefundBatch, KillBatchRemovesTheRefundsAndTheHeaderInOneUnit)
{
    TRefundBatchRules &r = open("R1");
    start("RU0001");
    ASSERT_EQ(store("10"), 0);
    const QString batch = r.Batch();
    r.KillBatch();
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM REFUNDS WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 0);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 0);
}

// Two windows refunding the unapplied payment of 50 at once, each from its
// own batch: the one that stores second waits for the first and finds what
// is left again, so the credit is never paid back twice.
TEST_F(RefundBatch, ARefundStoredMeanwhileInAnotherProcessIsCountedBeforeTheSecondIsStored)
{
    const struct {
        const char *first, *outcome;
        double total;
    } cases[] = {{"30", "refused 6189", 30}, {"10", "saved", 40}};
    int round = 0;
    for (const auto &c : cases) {
        con().execute(s("DELETE FROM REFUNDS"));
        const QString racerBatch = addBatch(qPrintable(s("RA%1").arg(++round)));
        QProcess racer;
        test::startRacer(racer, s("zarn_refund_racer"), {made.path(), racerBatch, s("9901"), s("RU0001"), s("30")});
        {
            // The first window's unit: the ledger row taken, its refund
            // stored, then the other window let go while it is open.
            db::Transaction tx(con());
            con().execute(s("UPDATE AR SET BAL = BAL WHERE ID = '  9901' AND REFERENCE = 'RU0001'"));
            con().execute(s("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, [DATE], [DESC], ENTITY) "
                            "VALUES (:B, '  9901', 'RU0001', '      U1', :A, :D, 'First', 'E001')"),
                          {{s("B"), addBatch(qPrintable(s("RB%1").arg(round)))}, {s("A"), s(c.first).toDouble()}, {s("D"), inPeriod}});
            racer.write("go\n");
            racer.waitForBytesWritten(10000);
            test::expectWaitingFor(racer, con());
            tx.commit();
        }
        EXPECT_TRUE(test::lastWord(racer).startsWith(QLatin1String(c.outcome))) << c.first;
        EXPECT_DOUBLE_EQ(con().scalar(s("SELECT SUM(AMT) FROM REFUNDS WHERE REFERENCE = 'RU0001'")).toDouble(), c.total) << c.first;
    }
}

TEST(RefundCredit, TheRefundableAmountOfEachKindOfRow)
{
    const struct {
        const char *type, *amt, *bal, *available;
    } cases[] = {{"UN", "-50", "50", "50"},  {"IN", "200", "0", "200"}, {"IN", "200", "120", "80"},
                 {"LC", "12", "2", "10"},    {"IN", "-100", "-100", "100"}, {"PA", "200", "0", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(AvailableCredit(QLatin1String(c.type), m(c.amt), m(c.bal)), m(c.available)) << c.type << c.amt;
}

} // namespace
} // namespace zarn::ar
