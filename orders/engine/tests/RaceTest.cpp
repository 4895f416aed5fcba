// Programs racing on one dataset through the document data module: making
// documents at the same moment, and completing two invoices against stock
// enough for one. Real processes, so that the database's own locking is what
// is tested. ZARN_RACE_ROUNDS sets how many rounds run (a few by default, 10
// and 20 for the full counts).

#include "EngineFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/OrderEntryDialogs.h"
#include "zarn/test/Racers.h"
#include "zarn/test/TestDataset.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <memory>
#include <string>
#include <vector>

namespace zarn::orders::test {
namespace {

int rounds(int fallback)
{
    return zarn::test::raceRounds(fallback);
}

using zarn::test::nextLine;

// Document racers with these arguments, let go at once: each one's last line.
QStringList race(const std::vector<QStringList> &argsOfEach)
{
    std::vector<std::pair<QString, QStringList>> racers;
    for (const QStringList &args : argsOfEach)
        racers.emplace_back(QStringLiteral("zarn_orders_document_racer"), args);
    return zarn::test::race(racers);
}

class RaceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exec(QStringLiteral("UPDATE CUST SET AUTOCOMP = FALSE"));
    }
    // The stock item's layers as (quantity, unit cost), oldest first.
    QList<QPair<double, double>> layers()
    {
        db::Query q(sys->MainCon(), QStringLiteral("SELECT Qty, UnitCost FROM ItemCost WHERE Item = :I ORDER BY [Date], UnitCost"));
        q.setParam(QStringLiteral("I"), item("TSTK"));
        q.open();
        QList<QPair<double, double>> out;
        for (q.first(); !q.eof(); q.next())
            out << qMakePair(q[QStringLiteral("Qty")].asFloat(), q[QStringLiteral("UnitCost")].asMoney().toDouble());
        return out;
    }
    double sumOf(const QString &sql) { return scalar(sql, {{QStringLiteral("I"), item("TSTK")}}).toDouble(); }
    double onHand() { return sumOf(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I")); }
    double layered() { return sumOf(QStringLiteral("SELECT SUM(Qty) FROM ItemCost WHERE Item = :I")); }
    double issued() { return sumOf(QStringLiteral("SELECT SUM(QTY) FROM IssuedStock WHERE ITEM = :I")); }
    int documentsOf(const QString &kind)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = :T AND ID = :C"),
                      {{QStringLiteral("T"), kind}, {QStringLiteral("C"), cust("TBUS")}})
            .toInt();
    }
    static qint64 cents(const QVariant &v) { return qRound64(v.toString().toDouble() * 100); }
};

TEST_F(RaceTest, OfTwoInvoicesCompletedAtOnceAgainstStockForOneExactlyOneCompletes)
{
    // Two invoices of 8 against the 10 on hand in two layers of 5.
    QStringList invoices;
    for (int i = 0; i < 2; ++i) {
        makeModules();
        newDocument(dtInvoice);
        addLine(QStringLiteral("TSTK"), 8);
        dm->SaveHeader();
        invoices << number().trimmed();
    }
    const auto startLayers = layers();
    ASSERT_EQ(onHand(), 10.0);
    ASSERT_EQ(layered(), 10.0);
    dm.reset();
    sys.reset();
    for (int round = 0; round < rounds(4); ++round) {
        SCOPED_TRACE(round);
        const QStringList results = race({{QStringLiteral("complete"), path, invoices[0]},
                                          {QStringLiteral("complete"), path, invoices[1]}});
        const int completed = int(results.count(QStringLiteral("completed")));
        EXPECT_EQ(completed, 1) << results.join(QLatin1Char('|')).toStdString();
        for (const QString &r : results)
            EXPECT_TRUE(r == QLatin1String("completed") || r.startsWith(QLatin1String("refused 6500"))) << r.toStdString();
        makeModules();
        EXPECT_EQ(onHand(), 10.0 - 8 * completed);
        EXPECT_EQ(layered(), 10.0 - 8 * completed);
        EXPECT_EQ(issued(), 8.0 * completed);
        // Undone, both the stock and its layers are as they were.
        for (int i = 0; i < 2; ++i) {
            if (results.value(i) != QLatin1String("completed"))
                continue;
            editor.docType = dtInvoice;
            ASSERT_TRUE(dm->OpenDocument(invoices[i], dtInvoice));
            dm->CompleteDocument(false);
            dm->SaveHeader();
        }
        EXPECT_EQ(onHand(), 10.0);
        EXPECT_EQ(layers(), startLayers);
        EXPECT_EQ(issued(), 0.0);
        dm.reset();
        sys.reset();
    }
}

// The interleaving made on purpose: the second completion reads the stock
// while the first has taken it but not yet committed, and then waits for it.
TEST_F(RaceTest, ACompletionThatReadTheStockBeforeAnotherCommittedIsRefusedAfterIt)
{
    QStringList invoices;
    for (int i = 0; i < 2; ++i) {
        makeModules();
        newDocument(dtInvoice);
        addLine(QStringLiteral("TSTK"), 8);
        dm->SaveHeader();
        invoices << number().trimmed();
    }
    makeModules();
    editor.docType = dtInvoice;
    ASSERT_TRUE(dm->OpenDocument(invoices[0], dtInvoice));
    // Started, connected and its invoice put in edit first: on SQLite a
    // program can neither connect nor lock a record while a unit holds the
    // write lock.
    QProcess second;
    second.start(zarn::test::binDir() + QStringLiteral("/zarn_orders_document_racer"),
                 {QStringLiteral("complete"), path, invoices[1]});
    QByteArray out;
    while (!out.contains('\n') && second.waitForReadyRead(60000))
        out += second.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("ready")) << out.toStdString();
    bool interleaved = false;
    dm->onCompletionWrites = [&] {
        second.write("go\n");
        // The second program reads the stock this unit has taken but not yet
        // committed...
        ASSERT_EQ(nextLine(second), "checked") << second.readAllStandardError().toStdString();
        // ...and then waits for this unit: for its rows, or on SQLite for its
        // write lock.
        zarn::test::expectWaitingFor(second, *sys->MainCon());
        if (HasFatalFailure())
            return;
        interleaved = true;
    };
    dm->CompleteDocument(true);
    dm->onCompletionWrites = nullptr;
    EXPECT_TRUE(interleaved);
    const QString told = zarn::test::lastWord(second);
    EXPECT_TRUE(told.startsWith(QLatin1String("refused 6500"))) << told.toStdString();
    EXPECT_EQ(onHand(), 2.0);
    EXPECT_EQ(layered(), 2.0);
    EXPECT_EQ(issued(), 8.0);
}

// A deposit given to an invoice while another program kills it: whichever
// unit holds the invoice first, the deposit ends free or the giving is
// refused, and no deposit points at the invoice that is gone.
class DepositRace : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        makeModules();
        newDocument(dtInvoice);
        addLine(QStringLiteral("TLAB"), 1);
        dm->SaveHeader();
        invoice = number();
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, TYPE, AMT, BAL, [DATE], [DESC]) "
                            "VALUES (:C, 'ZDEP01', 'UN', 250, 250, :D, 'Deposit')"),
             {{QStringLiteral("C"), cust("TBUS")}, {QStringLiteral("D"), QDate(2026, 12, 1)}});
        // Modules afresh, holding nothing of the invoice.
        makeModules();
    }
    void expectDepositFreeAndInvoiceGone()
    {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'I'"),
                         {{QStringLiteral("N"), invoice}})
                      .toInt(),
                  0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AR WHERE REFERENCE = 'ZDEP01' AND INVNO IS NULL "
                                        "AND OEDT IS NULL")).toInt(),
                  1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AR A WHERE A.INVNO IS NOT NULL AND A.OEDT = 'I' "
                                        "AND A.TYPE = 'UN' AND NOT EXISTS (SELECT 1 FROM OE O WHERE O.NUMBER = A.INVNO "
                                        "AND O.TYPE = A.OEDT)")).toInt(),
                  0);
    }
    // A racer started and set on the invoice before any unit here begins: on
    // SQLite a program can neither connect nor read while a unit holds the
    // write lock.
    void start(QProcess &racer, const QStringList &args)
    {
        racer.start(zarn::test::binDir() + QStringLiteral("/zarn_orders_document_racer"), args);
        zarn::test::expectReady(racer);
    }
    QString invoice;
};

TEST_F(DepositRace, AKillThatWaitsForADepositBeingGivenGivesItBack)
{
    QProcess killer;
    start(killer, {QStringLiteral("delete"), path, invoice.trimmed()});
    TfrmPayTransfer form(sys->MainCon(), cust("TBUS"), QStringLiteral("I"), invoice);
    form.Toggle(QStringLiteral("ZDEP01"));
    bool interleaved = false;
    form.beforeCommit = [&] {
        killer.write("go\n");
        killer.waitForBytesWritten(10000);
        zarn::test::expectWaitingFor(killer, *sys->MainCon());
        interleaved = !HasFatalFailure();
    };
    form.Transfer();
    EXPECT_TRUE(interleaved);
    EXPECT_EQ(zarn::test::lastWord(killer), QStringLiteral("deleted"));
    expectDepositFreeAndInvoiceGone();
}

TEST_F(DepositRace, ADepositGivenWhileAKillHoldsTheInvoiceIsRefused)
{
    QProcess giver;
    start(giver, {QStringLiteral("deposit"), path, cust("TBUS"), invoice.trimmed(), QStringLiteral("ZDEP01")});
    OrderDialogAnswers().deleteOverride = [](const QString &) { return true; };
    OrderDialogAnswers().deleteDocument = [](const QString &, const QString &, const QString &) { return true; };
    (*prompts)->addAnswers({QStringLiteral("yes")});
    editor.docType = dtInvoice;
    ASSERT_TRUE(dm->OpenDocument(invoice, dtInvoice));
    bool interleaved = false;
    dm->onDeleteWrites = [&] {
        giver.write("go\n");
        giver.waitForBytesWritten(10000);
        zarn::test::expectWaitingFor(giver, *sys->MainCon());
        interleaved = !HasFatalFailure();
    };
    EXPECT_TRUE(dm->DeleteDocument());
    dm->onDeleteWrites = nullptr;
    EXPECT_TRUE(interleaved);
    const QString told = zarn::test::lastWord(giver);
    EXPECT_TRUE(told.startsWith(QLatin1String("refused 16080"))) << told.toStdString();
    expectDepositFreeAndInvoiceGone();
}

// Programs started afresh on an invoice posted by another: each change they
// ask of the engine is refused with the message, and nothing stored moves.
TEST_F(RaceTest, ProgramsAskedToChangeAPostedInvoiceAreRefusedAndNothingMoves)
{
    makeModules();
    newDocument(dtInvoice);
    addLine(QStringLiteral("TSTK"), 3);
    addLine(QStringLiteral("TLAB"), 2);
    dm->CompleteDocument(true);
    dm->SaveHeader();
    const QString invoice = number().trimmed();
    exec(QStringLiteral("UPDATE OE SET POSTED = TRUE WHERE NUMBER = :N AND TYPE = :T"), doc());
    const auto stored = [&] {
        QStringList s;
        db::Query q(sys->MainCon(), QStringLiteral("SELECT Item, QtyShip, Price, Extend, Cost FROM OEDet WHERE Number = :N "
                                                   "AND Type = :T ORDER BY RecordNo"));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), QStringLiteral("I"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            for (const auto &f : q.fields())
                s << f->asString().trimmed();
        for (const QVariant &v : sys->MainCon()->row(QStringLiteral("SELECT COMPLETE, POSTED, SUBTOTAL, COST FROM OE "
                                                                    "WHERE NUMBER = :N AND TYPE = :T"),
                                                     doc()))
            s << v.toString();
        s << scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}}).toString();
        s << QString::number(onHand()) << QString::number(layered()) << QString::number(issued());
        return s;
    };
    const QStringList before = stored();
    ASSERT_EQ(issued(), 3.0);
    dm.reset();
    sys.reset();
    const QStringList results = race({{QStringLiteral("change"), path, invoice, QStringLiteral("uncomplete")},
                                      {QStringLiteral("change"), path, invoice, QStringLiteral("reprice")},
                                      {QStringLiteral("change"), path, invoice, QStringLiteral("addline")},
                                      {QStringLiteral("change"), path, invoice, QStringLiteral("editline")}});
    for (const QString &r : results)
        EXPECT_EQ(r, QStringLiteral("refused 16040 This Invoice has been posted: its lines, prices and completion can no longer "
                                    "be changed."));
    makeModules();
    editor.docType = dtInvoice;
    ASSERT_TRUE(dm->OpenDocument(invoice, dtInvoice));
    EXPECT_EQ(stored(), before);
}

// A posting claims the invoice (only while it is unposted and complete)
// while another program, which opened it before, unticks Complete: never
// both. A posted invoice keeps its completion and its issued stock; an
// uncompleted one is left for a later posting. The claim comes at several
// moments, before and during the uncompletion's unit.
TEST_F(RaceTest, APostingAndAnUncompletionAtOnceNeverBothTakeTheInvoice)
{
    makeModules();
    newDocument(dtInvoice);
    addLine(QStringLiteral("TSTK"), 3);
    dm->CompleteDocument(true);
    dm->SaveHeader();
    const QString invoice = number().trimmed();
    const db::Params key = doc();
    dm.reset();
    sys.reset();
    // Milliseconds the uncompletion and the claim wait after "go".
    const QPair<int, int> delays[] = {{150, 0}, {0, 0}, {0, 40}, {0, 80}, {60, 0}, {0, 120}};
    for (int round = 0; round < rounds(6); ++round) {
        SCOPED_TRACE(round);
        const auto [unticking, claiming] = delays[round % 6];
        const QStringList results = race({{QStringLiteral("uncomplete"), path, invoice, QString::number(unticking)},
                                          {QStringLiteral("claim"), path, invoice, QString::number(claiming)}});
        const QString uncompletion = results.value(0), claim = results.value(1);
        makeModules();
        const bool posted = scalar(QStringLiteral("SELECT POSTED FROM OE WHERE NUMBER = :N AND TYPE = :T"), key).toBool();
        const bool complete = scalar(QStringLiteral("SELECT COMPLETE FROM OE WHERE NUMBER = :N AND TYPE = :T"), key).toBool();
        if (claim == QLatin1String("posted")) {
            EXPECT_TRUE(uncompletion.startsWith(QLatin1String("refused 16040 "))) << uncompletion.toStdString();
            EXPECT_TRUE(posted && complete);
            EXPECT_EQ(issued(), 3.0);
            EXPECT_EQ(onHand(), 7.0);
        } else {
            EXPECT_EQ(claim, QStringLiteral("passed"));
            EXPECT_EQ(uncompletion, QStringLiteral("uncompleted"));
            EXPECT_FALSE(posted || complete);
            EXPECT_EQ(issued(), 0.0);
            EXPECT_EQ(onHand(), 10.0);
        }
        // As it was for the next round.
        exec(QStringLiteral("UPDATE OE SET POSTED = FALSE WHERE NUMBER = :N AND TYPE = :T"), key);
        if (!complete) {
            editor.docType = dtInvoice;
            ASSERT_TRUE(dm->OpenDocument(invoice, dtInvoice));
            dm->CompleteDocument(true);
            dm->SaveHeader();
        }
        dm.reset();
        sys.reset();
    }
}

TEST_F(RaceTest, DocumentsMadeAtOnceAllKeepTheirOwnNumberAndWorkInProgressIsTheirSum)
{
    makeModules();
    const int programs = 16;
    const char *kinds[] = {"I", "O", "Q"};
    QSet<QString> seen;
    for (int round = 0; round < rounds(2); ++round) {
        SCOPED_TRACE(round);
        const QString kind = QLatin1String(kinds[round % 3]);
        std::vector<QStringList> args(size_t(programs),
                                      {QStringLiteral("make"), path, kind, cust("TBUS"), QStringLiteral("TLAB")});
        makeModules();
        const int before = documentsOf(kind);
        dm.reset();
        sys.reset();
        const QStringList results = race(args);
        makeModules();
        for (const QString &r : results) {
            ASSERT_TRUE(r.startsWith(QLatin1String("saved "))) << r.toStdString();
            const QStringList parts = r.split(QLatin1Char(' '));
            const QString key = kind + parts.value(1);
            EXPECT_FALSE(seen.contains(key)) << key.toStdString();
            seen << key;
            // What the program said it saved is there, with its amount.
            EXPECT_EQ(cents(scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE TYPE = :T AND NUMBER = :N"),
                                   {{QStringLiteral("T"), kind}, {QStringLiteral("N"), RightJustify(parts.value(1), 8)}})),
                      cents(parts.value(2)))
                << key.toStdString();
        }
        EXPECT_EQ(documentsOf(kind), before + programs);
        const qint64 wip = cents(scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}}));
        const qint64 documents = cents(scalar(QStringLiteral("SELECT SUM(SUBTOTAL + FEDTAX) FROM OE WHERE ID = :C AND POSTED = FALSE "
                                                             "AND TYPE IN ('I', 'O', 'C')"),
                                              {{QStringLiteral("C"), cust("TBUS")}}));
        EXPECT_EQ(wip, documents);
        dm.reset();
        sys.reset();
    }
}

// The interleaving the race above may or may not hit, made on purpose:
// another program stores a header with the number this one shows, between
// the document being begun and saved.
TEST_F(RaceTest, ANumberStoredByAnotherProgramMeanwhileGivesWayToTheNextFreeOne)
{
    for (const TDocType kind : {dtOrder, dtQuote, dtInvoice}) {
        SCOPED_TRACE(int(kind));
        newDocument(kind, cust("TBUS"), false);
        const QString shown = number();
        const auto other = db::Connection::open(path);
        other->execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, JOBNO, SUBTOTAL, FEDTAX, POSTED) "
                                      "VALUES (:C, :T, :N, :J, 40, 0, FALSE)"),
                       {{QStringLiteral("C"), cust("TBUS")}, {QStringLiteral("T"), sDocType(kind)}, {QStringLiteral("N"), shown},
                        {QStringLiteral("J"), RightJustify(QStringLiteral("J1"), 6)}});
        dm->SaveHeader();
        EXPECT_NE(number(), shown);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = :T AND NUMBER IN (:A, :B)"),
                         {{QStringLiteral("T"), sDocType(kind)}, {QStringLiteral("A"), shown}, {QStringLiteral("B"), number()}})
                      .toInt(),
                  2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE TYPE = :T AND NUMBER = :N"),
                         {{QStringLiteral("T"), sDocType(kind)}, {QStringLiteral("N"), shown}})
                      .toDouble(),
                  40.0);
    }
}

TEST_F(RaceTest, TwoQuotesOfOneJobSavedAtOnceAreBothSaved)
{
    QStringList quotes;
    for (int i = 0; i < 2; ++i) {
        newDocument(dtQuote);
        quotes << number().trimmed();
    }
    dm.reset();
    sys.reset();
    const char *codes[] = {"H", "C"};
    for (int round = 0; round < rounds(4); ++round) {
        SCOPED_TRACE(round);
        const QString code = QLatin1String(codes[round % 2]);
        const QStringList results = race({{QStringLiteral("status"), path, quotes[0], code},
                                          {QStringLiteral("status"), path, quotes[1], code}});
        EXPECT_EQ(results, QStringList({QStringLiteral("saved ") + quotes[0], QStringLiteral("saved ") + quotes[1]}));
    }
}

} // namespace
} // namespace zarn::orders::test
