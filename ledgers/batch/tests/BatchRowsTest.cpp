// List positions moved by the shared batch-row helper on a real batch table,
// on a copy of the demo shop.

#include "BatchFixture.h"

#include "zarn/ledgers/BatchRows.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QStringList>

namespace zarn::ledgers::batchtest {
namespace {

// Moves rows of one batch through a numbered table and compares the resulting positions as text
// such as "A1 C2 B4". A fresh set of rows goes in by SQL, MoveInList runs in a transaction that is
// committed, and the order is then read back by a separate query, so what is checked is what the
// table holds. The second test covers names that are not declared, which must raise instead of
// reaching a statement.
QString s(const char *t) { return QString::fromLatin1(t); }

class BatchRowsOrder : public BatchShop {
protected:
    // Rows A, B and C of one batch at positions 1, 2 and 4 (a gap at 3).
    void rows()
    {
        // Old rows of this batch go first because the test calls this once per case; without it
        // each case would start from the positions the one before left.
        con->execute(s("DELETE FROM APBatch WHERE BATCH = :B"), {{s("B"), kBatch}});
        for (const auto &[ref, order] : {std::pair{"ZA0001", 1}, std::pair{"ZB0001", 2}, std::pair{"ZC0001", 4}})
            con->execute(s("INSERT INTO APBatch (BATCH, REFERENCE, ListOrder) VALUES (:B, :R, :L)"),
                         {{s("B"), kBatch}, {s("R"), s(ref)}, {s("L"), order}});
    }
    // The batch's rows in order, each as its letter and position.
    QString order() const
    {
        db::Query q(con, s("SELECT REFERENCE, ListOrder FROM APBatch WHERE BATCH = :B ORDER BY ListOrder"));
        q.setParam(s("B"), kBatch);
        q.open();
        QStringList out;
        // The second character of the reference is the row's letter, so ZC0001 at position 4 reads
        // "C4".
        for (; !q.eof(); q.next())
            out << q[s("REFERENCE")].asString().mid(1, 1) + QString::number(q[s("ListOrder")].asInteger());
        return out.join(QLatin1Char(' '));
    }
    const QString kBatch = s("ZROWS001");
};

TEST_F(BatchRowsOrder, ARowMovesToItsNearestOrItsAdjacentPlaceAndTheOthersCloseUp)
{
    // The gap at 3 tells the two neighbours apart: from 4, Nearest goes to the closest occupied
    // place and swaps with B (C2 B4), while Adjacent takes the free 3 and leaves B at 2. A move
    // past either end answers false and changes nothing.
    struct Case {
        const char *row;
        int at;
        ListMove move;
        ListNeighbour neighbour;
        bool moved;
        const char *after;
    } cases[] = {
        {"ZC0001", 4, ListMove::Prior, ListNeighbour::Nearest, true, "A1 C2 B4"},
        {"ZC0001", 4, ListMove::Prior, ListNeighbour::Adjacent, true, "A1 B2 C3"},
        {"ZA0001", 1, ListMove::Next, ListNeighbour::Nearest, true, "B1 A2 C4"},
        {"ZA0001", 1, ListMove::Next, ListNeighbour::Adjacent, true, "B1 A2 C4"},
        {"ZC0001", 4, ListMove::First, ListNeighbour::Adjacent, true, "C1 A2 B3"},
        {"ZA0001", 1, ListMove::Last, ListNeighbour::Nearest, true, "B1 C3 A4"},
        {"ZA0001", 1, ListMove::First, ListNeighbour::Nearest, false, "A1 B2 C4"},
        {"ZC0001", 4, ListMove::Last, ListNeighbour::Adjacent, false, "A1 B2 C4"},
        {"ZA0001", 1, ListMove::Prior, ListNeighbour::Nearest, false, "A1 B2 C4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.after);
        rows();
        db::Transaction tx(*con);
        EXPECT_EQ(MoveInList(*con, s("APBatch"), s("BATCH"), kBatch, s("REFERENCE"), s(c.row), c.at, c.move, c.neighbour),
                  c.moved);
        tx.commit();
        EXPECT_EQ(order(), s(c.after));
    }
    // The last case moved nothing, so the highest position is still 4 and the next is 5; the gap
    // at 3 is not filled. A batch without rows starts at 1.
    EXPECT_EQ(NextListOrder(*con, s("APBatch"), s("BATCH"), kBatch), 5);
    EXPECT_EQ(NextListOrder(*con, s("APBatch"), s("BATCH"), s("ZNONE001")), 1);
}

TEST_F(BatchRowsOrder, AStatementNamesOnlyADeclaredNumberedTable)
{
    EXPECT_ANY_THROW(NextListOrder(*con, s("NOSUCHTABLE"), s("BATCH"), kBatch));
    EXPECT_ANY_THROW(MoveInList(*con, s("APBatch"), s("NOSUCHFIELD"), kBatch, s("REFERENCE"), s("ZA0001"), 1,
                                ListMove::Last));
}

} // namespace
} // namespace zarn::ledgers::batchtest
