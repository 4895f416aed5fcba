// Contact Management deleting a customer while Order Entry saves the
// customer's first order, in programs of their own on one dataset: one of the
// two is refused with its message, never both done, and nothing is left
// behind for a customer that is gone. ZARN_RACE_ROUNDS sets how many rounds
// the free race runs.

#include "../../../orders/engine/tests/EngineFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/test/Racers.h"

#include <QProcess>

namespace zarn::orders::test {
namespace {

const QString kDeleter = QStringLiteral("zarn_cm_customer_racer");
const QString kDocumentMaker = QStringLiteral("zarn_orders_document_racer");

class CustomerDeleteRace : public EngineTest {
protected:
    // A customer with its balance row and nothing else, as Contact
    // Management makes one.
    QString newCustomer(int n)
    {
        const QString id = RightJustify(QStringLiteral("D%1").arg(n), 6);
        const db::ConnectionPtr con = sys ? sys->MainCon() : db::Connection::open(path);
        InsertRow(*con, QStringLiteral("CUST"),
                  {{"ID", id}, {"COMPANY", QStringLiteral("Short Lived %1").arg(n)}, {"BUSRES", true},
                   {"PRICE_CODE", QStringLiteral("b")}, {"TERMS", QStringLiteral("20th")}, {"ONACCOUNT", true},
                   {"TAXINC", false}, {"AUTOCOMP", false}, {"TAXAUTH", QStringLiteral("NZ")}, {"InActive", false}});
        con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES (:C)"), {{QStringLiteral("C"), id}});
        return id;
    }
    int rowsOf(const QString &sql, const QString &id)
    {
        return scalar(sql, {{QStringLiteral("C"), id}}).toInt();
    }
    // Document lines whose document is not there.
    int strayLines()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet D WHERE NOT EXISTS "
                                     "(SELECT 1 FROM OE O WHERE O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE)"))
            .toInt();
    }
    // Either the customer is there, or nothing of it is: no document, no
    // balance row, no line left without its document.
    void expectWholeOrGone(const QString &id, bool gone)
    {
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :C"), id), gone ? 0 : 1);
        EXPECT_EQ(strayLines(), strayBefore);
        if (!gone)
            return;
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = :C"), id), 0);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :C"), id), 0);
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        strayBefore = strayLines();
    }
    int strayBefore = 0;
};

// The make racer's refusals when the customer is gone: before its new
// header was begun (6006, "Customer not found.") or at its save (16052).
bool refusedForAMissingCustomer(const QString &said)
{
    return said.startsWith(QLatin1String("failed 16052")) || said.startsWith(QLatin1String("failed 6006"));
}

TEST_F(CustomerDeleteRace, DeletedWhileItsFirstOrderIsSavedTheCustomerIsNeverBothDeletedAndGivenTheOrder)
{
    int deleted = 0;
    const int rounds = zarn::test::raceRounds(6);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QString id = newCustomer(round);
        dm.reset();
        sys.reset();
        const QStringList said = zarn::test::race(
            {{kDeleter, {path, id}}, {kDocumentMaker, {QStringLiteral("make"), path, QStringLiteral("O"), id, item("TLAB")}}});
        const QString all = said.join(QLatin1Char('|'));
        const bool gone = said.value(0) == QLatin1String("deleted");
        const bool saved = said.value(1).startsWith(QLatin1String("saved "));
        EXPECT_NE(gone, saved) << all.toStdString();
        // The other is refused: the customer is gone, or it has a document now.
        EXPECT_TRUE(gone ? refusedForAMissingCustomer(said.value(1)) : said.value(0).startsWith(QLatin1String("refused 6047")))
            << all.toStdString();
        expectWholeOrGone(id, gone);
        deleted += gone ? 1 : 0;
    }
    RecordProperty("deleted", deleted);
    RecordProperty("saved", rounds - deleted);
}

// The two orders in which the units can meet, made on purpose: this program's
// unit holds the customer while the other program is let go, and the other
// waits for it and is refused after it.
TEST_F(CustomerDeleteRace, WhicheverUnitHoldsTheCustomerFirstTheOtherWaitsAndIsRefused)
{
    const struct {
        bool deleteHere; // else the order is saved here
    } cases[] = {{false}, {true}};
    int n = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deleteHere ? "deleted here" : "saved here");
        const QString id = newCustomer(++n);
        makeModules();
        if (!c.deleteHere)
            newDocument(dtOrder, id, false); // begun (numbers taken) before the unit
        db::Connection &con = *sys->MainCon();
        // Connected and ready first: on SQLite a program cannot connect while
        // a unit holds the write lock.
        QProcess other;
        if (c.deleteHere)
            zarn::test::startRacer(other, kDocumentMaker, {QStringLiteral("make"), path, QStringLiteral("O"), id, item("TLAB")});
        else
            zarn::test::startRacer(other, kDeleter, {path, id});
        ASSERT_FALSE(HasFailure());
        {
            db::Transaction unit(con);
            if (c.deleteHere) {
                cm::TdmContEdit customers(sys->MainCon(), true);
                ui::ScopedScriptedPrompter yes({QStringLiteral("yes")});
                ASSERT_TRUE(customers.DeleteCustomer(id));
            } else {
                dm->SaveHeader();
            }
            other.write("go\n");
            zarn::test::expectWaitingFor(other, con);
            ASSERT_FALSE(HasFatalFailure());
            unit.commit();
        }
        const QString told = zarn::test::lastWord(other);
        EXPECT_TRUE(c.deleteHere ? refusedForAMissingCustomer(told) : told.startsWith(QLatin1String("refused 6047")))
            << told.toStdString();
        expectWholeOrGone(id, c.deleteHere);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM OE WHERE ID = :C"), id), c.deleteHere ? 0 : 1);
        dm.reset();
        sys.reset();
    }
}

// Two programs linking the same two customers at once, from either side:
// one links them, the other is told they are linked already, and the link
// is its two rows, never more.
TEST_F(CustomerDeleteRace, TwoProgramsLinkingTheSamePairAtOnceMakeOneLink)
{
    const int rounds = zarn::test::raceRounds(4);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QString a = newCustomer(200 + 2 * round), b = newCustomer(201 + 2 * round);
        dm.reset();
        sys.reset();
        const QStringList said = zarn::test::race({{kDeleter, {QStringLiteral("link"), path, a, b}},
                                                   {kDeleter, {QStringLiteral("link"), path, b, a}}});
        const QString all = said.join(QLatin1Char('|'));
        EXPECT_EQ(said.count(QStringLiteral("linked")), 1) << all.toStdString();
        EXPECT_EQ(said.filter(QStringLiteral("refused 6433")).size(), 1) << all.toStdString();
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM CustRelate WHERE CUSTID = :C OR RELATED = :C"), a), 2);
    }
}

} // namespace
} // namespace zarn::orders::test
