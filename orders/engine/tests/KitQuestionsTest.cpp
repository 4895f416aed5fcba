// What a kit line's new components need of the user (the dynamic kit's
// options, each stock component's location) is asked before the line's unit
// of work: no write is held while the clerk thinks, and a cancelled
// configuration stores nothing.

#include "EngineFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/OrderDialogs.h"
#include "../../../platform/db/tests/BusyWaitScope.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

class KitQuestionsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A kit whose first part's quantity is chosen when it is used, and a
        // stock item as its third part.
        exec(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, KITNO, PRICE_A, PRICE, TAXABLE) "
                            "VALUES (:I, 'Chosen kit', 6, 'TDYN', 0, 0, 'T10')"),
             {{QStringLiteral("I"), item("TDYN")}});
        const QString kits = QStringLiteral("INSERT INTO KITS (KITNO, ITEM, Qty, Descript, PickItem, PickQty) "
                                            "VALUES (:K, :I, :Q, :D, :F, :P)");
        exec(kits, {{QStringLiteral("K"), item("TDYN")}, {QStringLiteral("I"), item("TCOMP")}, {QStringLiteral("Q"), 2.0},
                    {QStringLiteral("D"), QStringLiteral("Kit part")}, {QStringLiteral("F"), false}, {QStringLiteral("P"), true}});
        exec(kits, {{QStringLiteral("K"), item("TDYN")}, {QStringLiteral("I"), item("TCOMP2")}, {QStringLiteral("Q"), 0.5},
                    {QStringLiteral("D"), QStringLiteral("Second part")}, {QStringLiteral("F"), false}, {QStringLiteral("P"), false}});
        exec(kits, {{QStringLiteral("K"), item("TDYN")}, {QStringLiteral("I"), item("TSTK")}, {QStringLiteral("Q"), 1.0},
                    {QStringLiteral("D"), QStringLiteral("Stock part")}, {QStringLiteral("F"), false}, {QStringLiteral("P"), false}});
        setSys(QStringLiteral("MULTILOC"), true);
        exec(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 2, 10)"), {{QStringLiteral("I"), item("TSTK")}});
        other = db::Connection::open(path);
    }
    void TearDown() override
    {
        NewInvPickers().pickLocation = {};
        EngineTest::TearDown();
    }
    // Called from a question: nothing of this program's is in a unit of
    // work, and another program writes the document's own header row at
    // once, which it could not while this one held a write.
    void nothingHeld(const char *question)
    {
        SCOPED_TRACE(question);
        EXPECT_FALSE(sys->MainCon()->inTransaction());
        if (ds.isPostgres())
            other->execDirect(QStringLiteral("SET lock_timeout = 2000"), {});
        const db::BusyWaitScope brief({2000, {}});
        EXPECT_NO_THROW(other->execute(QStringLiteral("UPDATE OE SET PRINTED = PRINTED WHERE NUMBER = :N AND TYPE = :T"), doc()));
        ++asked;
    }
    int componentCount()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec IS NOT NULL"), doc())
            .toInt();
    }
    QMap<QString, QPair<double, int>> components()
    {
        QMap<QString, QPair<double, int>> out;
        db::Query q(other, QStringLiteral("SELECT Item, QtyShip, ItemLoc FROM OEDet WHERE Number = :N AND Type = :T "
                                          "AND ParentRec IS NOT NULL"));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), QStringLiteral("O"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out.insert(q[QStringLiteral("Item")].asString().trimmed(),
                       {q[QStringLiteral("QtyShip")].asFloat(), q[QStringLiteral("ItemLoc")].asInteger()});
        return out;
    }

    db::ConnectionPtr other;
    int asked = 0;
};

TEST_F(KitQuestionsTest, TheKitsOptionsAndItsStockPartsLocationAreAskedBeforeTheLinesUnit)
{
    OrderDialogAnswers().dynamicKit = [&](const QString &kit, QList<TConfigRow> &rows) {
        nothingHeld("kit options");
        EXPECT_EQ(kit, item("TDYN"));
        rows = {{item("TCOMP"), QStringLiteral("Kit part"), 3, true},
                {item("TCOMP2"), QStringLiteral("Second part"), 0.5, true},
                {item("TSTK"), QStringLiteral("Stock part"), 1, true}};
        return true;
    };
    NewInvPickers().pickLocation = [&](const QString &picked, int &loc) {
        nothingHeld("stock part's location");
        EXPECT_EQ(picked, item("TSTK"));
        loc = 2;
        return true;
    };
    newDocument(dtOrder, cust("TBUS"));
    bool linesUnitAfterQuestions = false;
    dm->onLineAsked = [&] { linesUnitAfterQuestions = asked == 2; };
    addLine(QStringLiteral("TDYN"), 2);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(linesUnitAfterQuestions);
    using C = QMap<QString, QPair<double, int>>;
    EXPECT_EQ(components(), (C{{"TCOMP", {6, 0}}, {"TCOMP2", {1, 0}}, {"TSTK", {2, 2}}}));
}

TEST_F(KitQuestionsTest, ACancelledKitConfigurationWritesNothing)
{
    OrderDialogAnswers().dynamicKit = [&](const QString &, QList<TConfigRow> &) {
        nothingHeld("kit options");
        return false;
    };
    newDocument(dtOrder, cust("TBUS"));
    const QString header = scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toString();
    const QString wip = scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}})
                            .toString();
    const double onHand = scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TSTK")}})
                              .toDouble();
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TDYN"));
    dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
    try {
        dm->PostLine();
        ADD_FAILURE() << "the line was saved";
    } catch (const db::SilentAbort &) {
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toString(), header);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}}).toString(),
              wip);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TSTK")}})
                         .toDouble(),
                     onHand);
    // The line stays in the editor, to be changed or let go.
    EXPECT_EQ(dm->qryOEDet_.state(), db::DataSetState::Insert);
    dm->qryOEDet_.cancel();
}

// A cancelled location leaves that part out, as the pick always did; the
// rest of the kit is stored with the line.
TEST_F(KitQuestionsTest, ACancelledLocationLeavesOnlyThatPartOut)
{
    OrderDialogAnswers().dynamicKit = [&](const QString &, QList<TConfigRow> &rows) {
        rows = {{item("TCOMP"), QStringLiteral("Kit part"), 2, true}, {item("TSTK"), QStringLiteral("Stock part"), 1, true}};
        return true;
    };
    NewInvPickers().pickLocation = [&](const QString &, int &) {
        nothingHeld("stock part's location");
        return false;
    };
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TDYN"), 1);
    using C = QMap<QString, QPair<double, int>>;
    EXPECT_EQ(components(), (C{{"TCOMP", {2, 0}}}));
}

// Asked from inside a unit of work, the kit is refused with a message rather
// than holding the unit while a dialog waits.
TEST_F(KitQuestionsTest, AKitLineSavedInsideAnotherUnitWithoutItsAnswersIsRefused)
{
    OrderDialogAnswers().dynamicKit = [&](const QString &, QList<TConfigRow> &) {
        ADD_FAILURE() << "asked inside a unit of work";
        return false;
    };
    newDocument(dtOrder, cust("TBUS"));
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TDYN"));
    dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(1);
    {
        db::Transaction tx(*sys->MainCon());
        EXPECT_EQ(raised([&] { dm->qryOEDet_.post(); }), 16042);
    }
    EXPECT_EQ(componentCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toInt(), 0);
}

} // namespace
