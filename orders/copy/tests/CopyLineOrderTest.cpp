// The order of lines on copied documents: a demo quote copied into an order
// and the order into an invoice keep the quote's order, with every line and
// component numbered, and the moves of the Details page work on the copy.

#include "zarn/orders/NewInvCopyDoc.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvLineRules.h"
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>

namespace zarn::orders {
namespace {

// Every test gets a fresh ShopDataset, makes its documents through the classes under test and
// reads the rows back with SQL, so the stored order is checked and not what an editor holds in
// memory.
class CopyLineOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        // Invoice numbers are taken without asking.
        db::Connection::open(ds.path())->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = TRUE"));
        // TdmSys is created after AUTOGINVNO is written, so the setting holds whether it is read
        // at creation or later.
        sys = TdmSys::Create(ds.path());
    }
    void TearDown() override
    {
        // Without these resets the members would go in reverse order of declaration, prompts
        // first. Here sys goes while the scripted prompter is still in place.
        sys.reset();
        prompts.reset();
    }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return sys->MainCon()->scalar(sql, p); }
    // Top-level items of a document as the grid lists them.
    QStringList itemsInOrder(const QString &number, const QString &type)
    {
        // ParentRec IS NULL leaves kit components out. RecordNo settles the order of lines that
        // share a ListOrder.
        db::Query q(sys->MainCon(), QStringLiteral("SELECT Item FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec IS NULL "
                                                   "ORDER BY ListOrder, RecordNo"));
        q.setParam(QStringLiteral("N"), number);
        q.setParam(QStringLiteral("T"), type);
        QStringList out;
        // Items are stored padded to 15 characters; trimming lets the lists be compared with plain
        // codes such as GRIPPER-LM.
        for (q.open(); !q.eof(); q.next())
            out << q[QStringLiteral("Item")].asString().trimmed();
        return out;
    }
    // Counts components as well as top-level lines, so 0 means that the whole document is
    // numbered.
    int unordered(const QString &number, const QString &type)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T AND ListOrder IS NULL"),
                      {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
            .toInt();
    }
    // Kit components not at their kit line's place.
    int misplaced(const QString &number, const QString &type)
    {
        // Joins each component to its kit line within the same document. With the kit at place 2,
        // a component at 2 is not counted and one at 3 is. NULL needs its own test because NULL <>
        // 2 is not true in SQL. A component without a kit line drops out of the join and is not
        // counted.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet C JOIN OEDet K ON K.Number = C.Number AND K.Type = C.Type "
                                     "AND K.RecordNo = C.ParentRec WHERE C.Number = :N AND C.Type = :T "
                                     "AND (C.ListOrder IS NULL OR C.ListOrder <> K.ListOrder)"),
                      {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
            .toInt();
    }
    QString copy(const QString &source, TDocType from, TDocType to)
    {
        TdmNewInvCopyDoc dm(*sys, {}, source, from, to);
        EXPECT_TRUE(dm.Execute());
        return dm.NewNumber();
    }

    test::ShopDataset ds;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

// One step of a move table: the function acts on the current line of the dataset, and expected is
// the whole top-level order after it. The steps build on each other, so their sequence matters.
struct Move {
    const char *name;
    // Left empty by the kit test, which locates its own kit item instead.
    const char *item; // the line moved
    void (*move)(TdmNewInv &);
    QStringList expected;
};

TEST_F(CopyLineOrder, AQuoteThroughOrderToInvoiceKeepsItsOrderAndANewLineGoesWhereItIsMoved)
{
    // The lowest-numbered quote that has both lines and a header; the join skips lines without an
    // OE row.
    const QString quote =
        scalar(QStringLiteral("SELECT MIN(D.Number) FROM OEDet D JOIN OE O ON O.NUMBER = D.Number AND O.TYPE = D.Type "
                              "WHERE D.Type = 'Q'"))
            .toString();
    ASSERT_FALSE(quote.isEmpty());
    const QStringList quoteOrder = itemsInOrder(quote, QStringLiteral("Q"));
    // With a single line any copy would keep the order, so the comparison needs at least two.
    ASSERT_GE(quoteOrder.size(), 2);
    const QString order = copy(quote, dtQuote, dtOrder);
    EXPECT_EQ(itemsInOrder(order, QStringLiteral("O")), quoteOrder);
    EXPECT_EQ(unordered(order, QStringLiteral("O")), 0);
    const QString invoice = copy(order, dtOrder, dtInvoice);
    EXPECT_EQ(itemsInOrder(invoice, QStringLiteral("I")), quoteOrder);
    EXPECT_EQ(unordered(invoice, QStringLiteral("I")), 0);

    THeadlessEditor editor;
    editor.docType = dtInvoice;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(*sys, editor, mainWindow);
    ASSERT_TRUE(dm.OpenDocument(invoice, dtInvoice));
    // The new line is looked for in the table only after PostLine; without an insert position it
    // must come last.
    dm.AppendLine();
    dm.SetLineItem(QStringLiteral("GRIPPER-LM"));
    dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(5);
    dm.PostLine();
    QStringList lines = quoteOrder;
    lines << QStringLiteral("GRIPPER-LM");
    EXPECT_EQ(itemsInOrder(invoice, QStringLiteral("I")), lines);

    // Builds an expected order from the quote's lines with one item put in at an index: for A, B,
    // C, index 0 gives the new item, A, B, C.
    const auto without = [&](int at, const QString &put) {
        QStringList l = quoteOrder;
        l.insert(at, put);
        return l;
    };
    const int n = int(quoteOrder.size());
    // Each expectation assumes the step before it. With three quote lines the new line starts at
    // index 3 and goes to 2, 0, 1, 3 and back to 2.
    const Move moves[] = {
        {"Up", "GRIPPER-LM", MoveLineUp, without(n - 1, QStringLiteral("GRIPPER-LM"))},
        {"Top", "GRIPPER-LM", MoveLineToTop, without(0, QStringLiteral("GRIPPER-LM"))},
        {"Down", "GRIPPER-LM", MoveLineDown, without(1, QStringLiteral("GRIPPER-LM"))},
        {"Bottom", "GRIPPER-LM", MoveLineToBottom, without(n, QStringLiteral("GRIPPER-LM"))},
        {"Up again", "GRIPPER-LM", MoveLineUp, without(n - 1, QStringLiteral("GRIPPER-LM"))},
    };
    for (const Move &m : moves) {
        // A move function receives only dm, so the line has to be made current first. The key is
        // padded to 15 characters to match the stored item.
        ASSERT_TRUE(dm.qryOEDet_.locate(QStringLiteral("Item"), {RightJustify(QLatin1String(m.item), 15)})) << m.name;
        m.move(dm);
        EXPECT_EQ(itemsInOrder(invoice, QStringLiteral("I")), m.expected) << m.name;
        EXPECT_EQ(misplaced(invoice, QStringLiteral("I")), 0) << m.name;
    }
    EXPECT_EQ(unordered(invoice, QStringLiteral("I")), 0);
}

// A kit line moved on the Details page, or a kit inserted before a line,
// takes its components along: they keep standing at its place.
TEST_F(CopyLineOrder, AKitMovedOrInsertedTakesItsComponentsAlong)
{
    const QString order = scalar(QStringLiteral("SELECT MIN(D.Number) FROM OEDet D WHERE D.Type = 'O' AND D.ParentRec IS NOT NULL"))
                              .toString();
    ASSERT_FALSE(order.isEmpty());
    // Takes an item whose line really has components pointing at it; MIN picks one if the order
    // holds several kits.
    const QString kit = scalar(QStringLiteral("SELECT MIN(K.Item) FROM OEDet K WHERE K.Number = :N AND K.Type = 'O' AND "
                                              "EXISTS (SELECT 1 FROM OEDet C WHERE C.Number = K.Number AND C.Type = K.Type "
                                              "AND C.ParentRec = K.RecordNo)"),
                               {{QStringLiteral("N"), order}})
                            .toString()
                            .trimmed();
    ASSERT_FALSE(kit.isEmpty());
    THeadlessEditor editor;
    editor.docType = dtOrder;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(*sys, editor, mainWindow);
    ASSERT_TRUE(dm.OpenDocument(order, dtOrder));
    // Two more lines give the kit something to pass on its way down, even if it was the order's
    // last line. They are the same item, so their order between themselves does not show in the
    // lists.
    for (const char *item : {"GRIPPER-LM", "GRIPPER-LM"}) {
        dm.AppendLine();
        dm.SetLineItem(QLatin1String(item));
        dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(5);
        dm.PostLine();
    }
    const QStringList before = itemsInOrder(order, QStringLiteral("O"));
    const int at = int(before.indexOf(kit));
    ASSERT_GE(at, 0);
    // Each list starts from the previous one, as the moves do. With K, A, G, G before: bottom is
    // A, G, G, K, top is K, A, G, G, and second is A, K, G, G. The final Up leads back to top.
    QStringList bottom = before;
    bottom.move(at, bottom.size() - 1);
    QStringList top = bottom;
    top.move(top.size() - 1, 0);
    QStringList second = top;
    second.move(0, 1);
    const Move moves[] = {
        {"Bottom", "", MoveLineToBottom, bottom},
        {"Top", "", MoveLineToTop, top},
        {"Down", "", MoveLineDown, second},
        {"Up", "", MoveLineUp, top},
    };
    for (const Move &m : moves) {
        ASSERT_TRUE(dm.qryOEDet_.locate(QStringLiteral("Item"), {RightJustify(kit, 15)})) << m.name;
        m.move(dm);
        EXPECT_EQ(itemsInOrder(order, QStringLiteral("O")), m.expected) << m.name;
        EXPECT_EQ(misplaced(order, QStringLiteral("O")), 0) << m.name;
    }
    // A new kit inserted before the second line stands there with its components.
    dm.qryOEDet_.first();
    // After the last move the kit is first, so this stands on the line behind it, whose place the
    // new kit is to take.
    dm.qryOEDet_.next();
    // The flag and the place are set before AppendLine, so they are there when the new line is
    // made.
    dm.FInsertBefore = true;
    dm.FInsertBeforeOrder = dm.qryOEDet_[QStringLiteral("ListOrder")].asInteger();
    dm.AppendLine();
    dm.SetLineItem(kit);
    dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
    dm.PostLine();
    QStringList inserted = top;
    // K, A, G, G becomes K, K, A, G, G.
    inserted.insert(1, kit);
    EXPECT_EQ(itemsInOrder(order, QStringLiteral("O")), inserted);
    // Covers the components of both kits, including the new kit's.
    EXPECT_EQ(misplaced(order, QStringLiteral("O")), 0);
    EXPECT_EQ(unordered(order, QStringLiteral("O")), 0);
}

TEST_F(CopyLineOrder, KitComponentsOfACopyTakeTheirKitsPlace)
{
    const QString order = scalar(QStringLiteral("SELECT MIN(D.Number) FROM OEDet D WHERE D.Type = 'O' AND D.ParentRec IS NOT NULL"))
                              .toString();
    ASSERT_FALSE(order.isEmpty());
    // The demo shop's own order, its kit exploded by the editor, already has them in place.
    EXPECT_EQ(misplaced(order, QStringLiteral("O")), 0);
    const QString invoice = copy(order, dtOrder, dtInvoice);
    const db::Params key{{QStringLiteral("N"), invoice}};
    // Proves that components were copied at all; without them the zero expected next would say
    // nothing.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'I' AND ParentRec IS NOT NULL"), key)
                  .toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet C JOIN OEDet K ON K.Number = C.Number AND K.Type = C.Type "
                                    "AND K.RecordNo = C.ParentRec WHERE C.Number = :N AND C.Type = 'I' "
                                    "AND (C.ListOrder IS NULL OR C.ListOrder <> K.ListOrder)"),
                     key)
                  .toInt(),
              0);
    EXPECT_EQ(itemsInOrder(invoice, QStringLiteral("I")), itemsInOrder(order, QStringLiteral("O")));
}

// Needs no fixture, since it looks only at the statement text and runs nothing.
TEST(CopyLineOrderSQL, TheLineInsertWritesItsPlaceOnlyWhenGiven)
{
    sqlstatements::TOEDetInsertValues v;
    v.Number = QStringLiteral("       1");
    v.Type = QStringLiteral("O");
    sqlstatements::TSQLStatement s;
    sqlstatements::OEDetInsertSQL(v, s);
    EXPECT_FALSE(s.Text.contains(QStringLiteral("ListOrder")));
    // The same values are built again with only the place added, so the difference in the text
    // comes from ListOrder alone.
    v.ListOrder = 3;
    sqlstatements::OEDetInsertSQL(v, s);
    EXPECT_TRUE(s.Text.contains(QStringLiteral("ListOrder")));
}

} // namespace
} // namespace zarn::orders
