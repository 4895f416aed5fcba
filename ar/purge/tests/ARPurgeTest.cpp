// The receivables purge on a demo shop: which references go, an invoice
// paid through the payment posting among them, the report that lists and
// counts each once, and the refusal while another session holds a ledger row.

#include "zarn/ar/ARPurge.h"

#include "DemoJournal.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/test/LibraryPosting.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/YearPeriods.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }

const QDate kCut(2026, 1, 1);
const QDate old = kCut.addDays(-40);

class ARPurge : public ::testing::Test {
protected:
    ARPurge() : dm(TdmSys::Create(made.path()))
    {
        con().execute(s("DELETE FROM AR"));
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ENTITY, InActive) "
                        "VALUES ('  9901', 'Kowhai Interiors', 'Mere', 'Ms', FALSE, 'E001', FALSE)"));
        const struct {
            const char *ref, *type, *amt, *bal;
            QDate date;
        } rows[] = {
            // Settled: invoice, payment and a credit, all before the cut-off.
            {"PG0001", "IN", "300", "0", old}, {"PG0001", "PA", "200", "0", old.addDays(5)},
            {"PG0001", "CR", "100", "0", old.addDays(6)},
            // Paid on the cut-off day: kept.
            {"PG0002", "IN", "80", "0", old}, {"PG0002", "PA", "80", "0", kCut},
            // A row still open on the reference: kept.
            {"PG0003", "IN", "50", "0", old}, {"PG0003", "DR", "5", "5", old},
            // A settled late charge: purged but not listed.
            {"PG0004", "LC", "4.50", "0", old},
            // An unapplied payment used up.
            {"PG0005", "UN", "-60", "0", old}, {"PG0005", "DR", "60", "0", old},
            // Two main rows on one reference.
            {"PG0006", "IN", "25", "0", old}, {"PG0006", "UN", "-25", "0", old},
            // After the cut-off.
            {"PG0007", "IN", "10", "0", kCut.addDays(1)},
        };
        for (const auto &r : rows)
            con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [TYPE], AMT, BAL, [DATE], [DESC], ENTITY) "
                            "VALUES ('  9901', :R, :N, :T, :A, :B, :D, :X, 'E001')"),
                          {{s("R"), QLatin1String(r.ref)},
                           {s("N"), s(r.ref).right(4).rightJustified(8)},
                           {s("T"), QLatin1String(r.type)},
                           {s("A"), s(r.amt).toDouble()},
                           {s("B"), s(r.bal).toDouble()},
                           {s("D"), r.date},
                           {s("X"), s("Row %1 %2").arg(QLatin1String(r.ref), QLatin1String(r.type))}});
    }

    db::Connection &con() { return *dm->MainCon(); }
    // The lines of the purge report that name the shop's references, a
    // customer of theirs or the total.
    QStringList reportBody(const QStringList &refs)
    {
        TARPurgeRpt report(refs, kCut);
        if (!report.DoReport(400, 140)) {
            ADD_FAILURE() << "the purge report was not made";
            return {};
        }
        QStringList body;
        for (int i = 0; i < report.LineCount(); ++i) {
            const TRptLine &l = report.Line(i);
            if (l.kind == TLineType::liSeparators)
                continue;
            const QString text = l.texts.join(QLatin1Char('|'));
            if (text.contains(s("PG")) || text.contains(s("9901")) || text.contains(s("1005")) ||
                text.contains(s("Total for")))
                body << text;
        }
        return body;
    }
    QStringList left()
    {
        QStringList out;
        db::Query q(dm->MainCon(), s("SELECT DISTINCT REFERENCE FROM AR ORDER BY REFERENCE"));
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("REFERENCE")].asString();
        return out;
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
};

TEST_F(ARPurge, OnlyReferencesWhollySettledBeforeTheCutOffAreFoundEachOnce)
{
    EXPECT_EQ(ARPurgeCandidates(con(), kCut),
              (QStringList{s("PG0001"), s("PG0004"), s("PG0005"), s("PG0006")}));
    EXPECT_EQ(PurgeReferences(con(), ARPurgeCandidates(con(), kCut), kCut), 4);
    EXPECT_EQ(left(), (QStringList{s("PG0002"), s("PG0003"), s("PG0007")}));
}

// Each reference's main row once with its rows below it; the late charge
// is counted but not listed.
TEST_F(ARPurge, TheReportListsEachReferenceOnceAndCountsTheLateCharge)
{
    const QStringList body = reportBody(ARPurgeCandidates(con(), kCut));
    const QStringList main = body.filter(s("Kowhai Interiors"));
    EXPECT_EQ(main.size(), 3) << qPrintable(body.join(QLatin1Char('\n')));
    EXPECT_EQ(body.filter(s("Row PG0001")).size(), 3);
    EXPECT_EQ(body.filter(s("Row PG0006")).size(), 2);
    EXPECT_TRUE(body.filter(s("PG0004")).isEmpty());
    ASSERT_FALSE(body.isEmpty());
    EXPECT_EQ(body.last(), s("Total for (4) Invoices|265.00")) << qPrintable(body.join(QLatin1Char('\n')));
}

// An invoice posted by the invoice posting and paid in two payments by the
// payment posting, all before the cut-off: listed, reported with both
// payments, and purged with every row of its reference, the others kept.
TEST_F(ARPurge, AnInvoicePaidThroughThePaymentPostingIsPurgedWithEveryRowOfItsReference)
{
    const QString customer = s("  1005"), ref = s("PG0008"), invNo = s("    8808"), batch = s("   PGINV");
    const QDate day = old.addDays(1);
    test::AddMissingPeriodsOf(con(), day.year());
    const QString period = day.toString(s("yyMM"));
    con().execute(s("UPDATE PERIODS SET CLOSED = NULL WHERE PERIOD = :P"), {{s("P"), period}});
    con().execute(s("UPDATE Sys SET ARPERIOD = :P"), {{s("P"), period}});
    dm->Sys().refresh();
    con().execute(s("INSERT INTO CustBal (CUSTID) SELECT :I WHERE NOT EXISTS (SELECT 1 FROM CustBal WHERE CUSTID = :I)"),
                  {{s("I"), customer}});
    const db::Params invoice{{s("B"), batch}, {s("I"), customer}, {s("R"), ref}, {s("N"), invNo}, {s("D"), day},
                             {s("A"), QVariant::fromValue(db::Money(100))}, {s("P"), period}};
    con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                    "VALUES (:B, 'AR', :P, :D, 'Purged sale', :A, FALSE, TRUE)"),
                  invoice);
    con().execute(s("INSERT INTO ARBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], AMT, BAL, [TYPE], ListOrder) "
                    "VALUES (:B, :I, :R, :N, 'PG0008 sale', :D, :A, :A, 'IN', 1)"),
                  invoice);
    con().execute(s("INSERT INTO ARBtchDT (REFERENCE, BATCH, [DATE], ACCT, [DESC], AMOUNT, TAXCODE, SOURCE, USERNAME, "
                    "ListOrder) VALUES (:R, :B, :D, '01-01-4000', 'Sale', :A, 'E', 'AR', 'ADMIN', 1)"),
                  invoice);
    QStringList said;
    ASSERT_TRUE(test::PostBatchThroughLibrary(con(), s("ARInvoicePosting"), batch, made.path(), said))
        << said.join(QLatin1Char('|')).toStdString();
    const auto paid = [&](const char *payRef, const char *receipt, qint64 dollars, int days) {
        return tools::DemoPayment{customer, s("C"), QLatin1String(receipt), QLatin1String(payRef), ref, invNo,
                                  db::Money(dollars), day.addDays(days)};
    };
    tools::PostDemoPayments(*dm, s("The purged sale's payments"), s("   PGPAY"), s("Purged sale paid"), day.addDays(3),
                            false, {paid("PGP001", "PG CHQ 1", 60, 1), paid("PGP002", "PG CHQ 2", 40, 3)});
    const db::Params r{{s("R"), ref}};
    ASSERT_EQ(con().scalar(s("SELECT COUNT(*) FROM AR WHERE REFERENCE = :R AND [TYPE] = 'PA'"), r).toInt(), 2);

    EXPECT_EQ(ARPurgeCandidates(con(), kCut),
              (QStringList{s("PG0001"), s("PG0004"), s("PG0005"), s("PG0006"), ref}));
    const QStringList body = reportBody({ref});
    EXPECT_EQ(body.filter(s("8808")).size(), 1) << qPrintable(body.join(QLatin1Char('\n')));
    EXPECT_EQ(body.filter(s("|IN|")).size(), 1) << qPrintable(body.join(QLatin1Char('\n')));
    EXPECT_EQ(body.filter(s("|PA|")).size(), 2);
    EXPECT_EQ(PurgeReferences(con(), ARPurgeCandidates(con(), kCut), kCut), 5);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM AR WHERE REFERENCE = :R"), r).toInt(), 0);
    EXPECT_EQ(left(), (QStringList{s("PG0002"), s("PG0003"), s("PG0007")}));
}

TEST_F(ARPurge, ALedgerRowHeldByAnotherSessionRefusesThePurgeAndNothingGoes)
{
    const QStringList refs = ARPurgeCandidates(con(), kCut);
    auto other = db::Connection::open(made.path());
    const qint64 rec = con().scalar(s("SELECT MIN(%1) FROM AR").arg(QLatin1String(db::RecNoColumn))).toLongLong();
    other->lockRecord(s("AR"), rec);
    int number = 0;
    QList<int> named;
    try {
        PurgeReferences(con(), refs, kCut);
    } catch (const EZarnException &e) {
        number = e.number();
        named = e.inserted();
    }
    EXPECT_EQ(number, 6115);
    EXPECT_EQ(named, QList<int>{1028});
    EXPECT_EQ(left().size(), 7);
    other->unlockRecord(s("AR"), rec);
    EXPECT_EQ(PurgeReferences(con(), refs, kCut), 4);
}

// A reference that took a new open row after it was listed stays.
TEST_F(ARPurge, AReferenceChangedAfterItWasListedIsKept)
{
    const QStringList refs = ARPurgeCandidates(con(), kCut);
    con().execute(s("UPDATE AR SET BAL = 1 WHERE REFERENCE = 'PG0005' AND [TYPE] = 'DR'"));
    EXPECT_EQ(PurgeReferences(con(), refs, kCut), 3);
    EXPECT_TRUE(left().contains(s("PG0005")));
}

// The dialog: report unticked, the question still asked, No deletes nothing.
TEST_F(ARPurge, TheDialogAsksBeforePurgingAndNoKeepsEverything)
{
    {
        TfrmARPurge dlg;
        dlg.edDate->setText(kCut.toString(db::shortDateFormat()));
        dlg.ckbShowReport->setChecked(false);
        ui::ScopedScriptedPrompter p({s("no")});
        dlg.bbnOKClick();
        ASSERT_EQ(p->records().size(), 1);
        EXPECT_EQ(p->records()[0].number, 5176);
    }
    EXPECT_EQ(left().size(), 7);
    {
        TfrmARPurge dlg;
        dlg.edDate->setText(kCut.toString(db::shortDateFormat()));
        dlg.ckbShowReport->setChecked(false);
        ui::ScopedScriptedPrompter p({s("yes")});
        dlg.bbnOKClick();
    }
    EXPECT_EQ(left().size(), 3);
    {
        TfrmARPurge dlg;
        dlg.edDate->setText(kCut.toString(db::shortDateFormat()));
        ui::ScopedScriptedPrompter p({s("ok")});
        dlg.bbnOKClick();
        EXPECT_EQ(p->records()[0].number, 5175);
    }
}

// Two programs purging the same references at once: each reference goes
// once, the second program finding it gone inside its own unit.
TEST_F(ARPurge, TwoProgramsPurgingAtOnceDeleteEachReferenceOnce)
{
    const QStringList said = test::race({{s("zarn_arcleanup_racer"), {made.path(), s("purge"), kCut.toString(Qt::ISODate)}},
                                         {s("zarn_arcleanup_racer"), {made.path(), s("purge"), kCut.toString(Qt::ISODate)}}});
    ASSERT_EQ(said.size(), 2);
    int purged = 0;
    for (const QString &w : said) {
        ASSERT_TRUE(w.startsWith(QLatin1String("done "))) << w.toStdString();
        purged += w.mid(5).toInt();
    }
    EXPECT_EQ(purged, 4) << qPrintable(said.join(QLatin1Char('|')));
    EXPECT_EQ(left(), (QStringList{s("PG0002"), s("PG0003"), s("PG0007")}));
}

} // namespace
} // namespace zarn::ar
