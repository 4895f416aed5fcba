// The purchase-order tree: roots by state, vendors, kinds and orders read as
// they open, and the search that opens just the branch of its hit.

#include "IPFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/ip/IPTree.h"
#include "zarn/sqlstatements/IPInsertSQL.h"

#include <QTreeWidget>

using namespace zarn;
using zarn::sqlstatements::IPInsertSQL;
using zarn::sqlstatements::IPLineStatus;
using zarn::sqlstatements::IPOrderState;
using zarn::sqlstatements::RunSQLLines;
using zarn::sqlstatements::TIPFlags;
using zarn::sqlstatements::TIPInsertValues;
using zarn::sqlstatements::TIPState;
using zarn::sqlstatements::TSQLLines;
using zarn::sqlstatements::TSQLStatement;
using zarn::sqlstatements::ipsBackOrder;
using zarn::sqlstatements::ipsCancelled;
using zarn::sqlstatements::ipsClosed;
using zarn::sqlstatements::ipsPosted;
using zarn::sqlstatements::ipsReceipted;
using zarn::sqlstatements::ipsUnposted;

namespace {

// Starts with three vendors and no orders of its own; each test adds the orders it needs before it
// builds a tree.
class IPTreeTest : public iptest::IPFixture {
protected:
    IPTreeTest()
    {
        // Only the first element names std::pair; the type of the whole list is deduced from it,
        // and the other two convert to it.
        for (const auto &[id, company] : {std::pair{"V1", "Acme Carpets"}, {"V2", "Blinds R Us"}, {"V3", "Curtain Co"}})
            con().execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES (:I, :C)"),
                          {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(company)}});
    }
    // An order through the builder every order raiser uses.
    void order(const char *number, const char *vendor, const char *type, TIPFlags f, int day, const char *docType = "",
               bool rma = false)
    {
        TIPInsertValues v;
        // Right-aligns the number in ten characters: "2" becomes nine blanks and a 2, the form the
        // node keys are compared with.
        v.Number = QStringLiteral("%1").arg(QLatin1String(number), 10);
        v.ID = QLatin1String(vendor);
        v.Type = QLatin1String(type);
        v.POType = QLatin1String(docType);
        // Only type P gets a document number, so order 4 carries D4. An empty type is still a
        // valid string, and its first character is the terminating zero.
        v.PONumber = *type == 'P' ? QStringLiteral("D%1").arg(QLatin1String(number)) : QString();
        // Every order falls in February 2026, so day must be from 1 to 28; the tests use it to fix
        // the sort order.
        v.Date = QDate(2026, 2, day);
        v.Posted = f.Posted;
        v.POReceipt = f.POReceipt;
        v.Closed = f.Closed;
        v.APDocket = f.APDocket;
        v.Canceled = f.Canceled;
        v.RMA = rma;
        TSQLStatement s;
        IPInsertSQL(v, s);
        TSQLLines lines;
        lines.AddSQL(s);
        RunSQLLines(lines, con());
    }
    // Captions of the direct children in display order. It does not open the node, so the caller
    // expands it first; a null node gives an empty list.
    static QStringList texts(QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; node && i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
    // The first direct child with exactly this caption, or null when there is none or the node
    // itself is null.
    static QTreeWidgetItem *named(QTreeWidgetItem *node, const QString &text)
    {
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text)
                return node->child(i);
        return nullptr;
    }
    // A fixture member, so it outlives the TIPTree each test declares locally and points at it.
    QTreeWidget view;
};

// The flags are given in the order Posted, POReceipt, Closed, APDocket, Canceled. A back order is
// therefore posted with a receipt and not closed, and a cancelled one has only the fifth flag set.
const TIPFlags kUnposted{}, kPosted{true}, kBack{true, true}, kCancelled{false, false, false, false, true};

TEST_F(IPTreeTest, RootsByStateAndLevelsReadAsTheyOpen)
{
    // Orders 1 to 6 are posted, 7 is a back order and O'8 is cancelled, which leaves the unposted,
    // receipted and closed states empty. The quote in O'8 also passes through the insert builder.
    order("1", "V1", "", kPosted, 3);
    order("2", "V1", "", kPosted, 9);
    order("3", "V2", "P", kPosted, 5, "Q");
    order("4", "V2", "P", kPosted, 6, "I", true);
    order("5", "V2", "M", kPosted, 7);
    order("6", "V2", "", kPosted, 8);
    order("7", "V3", "P", kBack, 1, "O");
    order("O'8", "V3", "", kCancelled, 2);
    ip::TIPTree tree(&view, conPtr());
    // Taken after the constructor, so the difference counts the statements of Build alone.
    const quint64 before = conPtr()->statementCount();
    tree.Build();
    EXPECT_EQ(conPtr()->statementCount() - before, 1u) << "every state's orders probed in one statement";
    // All six states have a root, empty or not, and the roots stand in order of their captions.
    ASSERT_EQ(view.topLevelItemCount(), 6);
    QStringList roots;
    for (int i = 0; i < 6; ++i)
        roots << view.topLevelItem(i)->text(0);
    EXPECT_EQ(roots, (QStringList{"Back Orders.", "Cancelled Orders.", "Closed Orders.", "Posted Orders.",
                                  "Receipted Orders.", "Unposted Orders."}));
    // A state without orders shows no expand button.
    for (TIPState s : {ipsUnposted, ipsReceipted, ipsClosed})
        EXPECT_EQ(tree.Root(s)->childCount(), 0) << int(s);
    // Orders exist in these three states, but their vendors are not read until the root is opened.
    for (TIPState s : {ipsPosted, ipsBackOrder, ipsCancelled})
        EXPECT_TRUE(orders::TLazyTree::IsUnloaded(tree.Root(s))) << int(s);

    QTreeWidgetItem *posted = tree.Root(ipsPosted);
    // Expanding the item makes the tree read its next level; the children are there when the call
    // returns, so they can be checked on the next line.
    posted->setExpanded(true);
    // V3 is missing because its two orders are a back order and a cancelled one.
    EXPECT_EQ(texts(posted), (QStringList{"Acme Carpets", "Blinds R Us"}));
    QTreeWidgetItem *acme = named(posted, QStringLiteral("Acme Carpets"));
    const quint64 beforeVendor = conPtr()->statementCount();
    acme->setExpanded(true);
    EXPECT_EQ(conPtr()->statementCount() - beforeVendor, 1u) << "a vendor's orders read once for its kinds";
    EXPECT_EQ(texts(acme), QStringList{"Stock Orders."}) << "stock orders only";
    QTreeWidgetItem *stock = acme->child(0);
    stock->setExpanded(true);
    // Order 2 is dated the 9th and order 1 the 3rd.
    EXPECT_EQ(texts(stock), (QStringList{"PO. # : 2", "PO. # : 1"})) << "newest first";
    // The key keeps the padding of the stored number, while the caption shows it trimmed.
    EXPECT_EQ(ip::TIPTree::NodeData(stock->child(0))->Key, QStringLiteral("         2"));
    EXPECT_EQ(ip::TIPTree::NodeData(stock->child(0))->Image, 2);
    EXPECT_EQ(ip::TIPTree::NodeData(stock->child(0))->Overlay, 1);

    QTreeWidgetItem *blinds = named(posted, QStringLiteral("Blinds R Us"));
    blinds->setExpanded(true);
    // Type P gives customer orders, M multi orders and an empty type stock orders. Orders 3 and 4
    // share one kind node, so four orders make three kinds.
    EXPECT_EQ(texts(blinds), (QStringList{"Customer Orders.", "Multi. Orders.", "Stock Orders."}));
    QTreeWidgetItem *customer = blinds->child(0);
    customer->setExpanded(true);
    EXPECT_EQ(texts(customer), (QStringList{"RMA. # : 4 Inv. # D4", "PO. # : 3 Doc  # D3"}));
    // The overlay sets the RMA apart: 0 here, against 1 for stock order 2 above, while the image
    // is 2 for both.
    EXPECT_EQ(ip::TIPTree::NodeData(customer->child(0))->Overlay, 0);
    EXPECT_EQ(ip::TIPTree::NodeData(customer->child(0))->Image, 2) << "an RMA keeps its state's image";
}

TEST_F(IPTreeTest, StockOrdersWithAnEmptyOrABlankKindAreOneKind)
{
    order("20", "V3", "", kPosted, 3);
    // A single blank as the type, where order 20 has an empty one. Both must land in the same kind
    // node.
    order("21", "V3", " ", kPosted, 5);
    order("22", "V3", "M", kPosted, 4);
    ip::TIPTree tree(&view, conPtr());
    tree.Build();
    QTreeWidgetItem *posted = tree.Root(ipsPosted);
    posted->setExpanded(true);
    QTreeWidgetItem *curtains = named(posted, QStringLiteral("Curtain Co"));
    ASSERT_TRUE(curtains);
    curtains->setExpanded(true);
    ASSERT_EQ(texts(curtains), (QStringList{"Multi. Orders.", "Stock Orders."}));
    QTreeWidgetItem *stock = curtains->child(1);
    stock->setExpanded(true);
    // Sorted by caption, because this test is about which orders share the node and not about
    // their order in it.
    QStringList numbers = texts(stock);
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"PO. # : 20", "PO. # : 21"}));
    ASSERT_TRUE(tree.Find(QStringLiteral("21"), 5));
    // The search must arrive at the stock node already opened by hand, not at a second one for the
    // blank type.
    EXPECT_EQ(view.currentItem()->parent(), stock);
}

TEST_F(IPTreeTest, ASearchOpensOnlyThePathToItsHitsAndGoesThroughThem)
{
    order("10", "V1", "", kPosted, 3);
    order("11", "V1", "P", kPosted, 4, "I");
    order("12", "V2", "", kPosted, 5);
    order("13", "V2", "", kBack, 6);
    order("14", "V1", "", kUnposted, 7);
    // Posted and closed without a receipt: by the one rule a posted order, so
    // the search reaches it where the posted vendors are listed.
    order("15", "V3", "", {true, false, true, false, false}, 8);
    ip::TIPTree tree(&view, conPtr());
    tree.Build();
    QList<QString> clicked;
    // Records the trimmed key each time a search selects a node, so the list shows both the
    // sequence of hits and how often one was selected.
    tree.OnClick = [&](QTreeWidgetItem *node) { clicked << ip::TIPTree::NodeData(node)->Key.trimmed(); };

    ASSERT_TRUE(tree.Find(QStringLiteral("12"), 1));
    EXPECT_EQ(view.currentItem()->text(0), QStringLiteral("PO. # : 12"));
    QTreeWidgetItem *posted = tree.Root(ipsPosted);
    // Finding order 12 has to load the posted root and Blinds R Us below it. The other vendors are
    // listed by that load but stay unread.
    EXPECT_FALSE(orders::TLazyTree::IsUnloaded(posted));
    EXPECT_TRUE(orders::TLazyTree::IsUnloaded(named(posted, QStringLiteral("Acme Carpets")))) << "not on the path";
    EXPECT_TRUE(orders::TLazyTree::IsUnloaded(named(posted, QStringLiteral("Curtain Co"))));
    for (TIPState s : {ipsBackOrder, ipsUnposted})
        EXPECT_TRUE(orders::TLazyTree::IsUnloaded(tree.Root(s))) << int(s);

    ASSERT_TRUE(tree.Find(QStringLiteral("15"), 5));
    EXPECT_EQ(view.currentItem()->text(0), QStringLiteral("PO. # : 15"));
    // Three steps up from an order: its kind, its vendor, then its state.
    EXPECT_EQ(view.currentItem()->parent()->parent()->parent(), posted);

    // By vendor number: V1's three orders, company then kind down then date down.
    clicked.clear();
    // The blanks around the text and its lower case do not matter: it still finds vendor V1.
    ASSERT_TRUE(tree.Find(QStringLiteral(" v1 "), 0));
    EXPECT_TRUE(tree.FindNext());
    EXPECT_TRUE(tree.FindNext());
    // Order 11 is of type P and comes before the two with an empty type. Of those, 14 is dated the
    // 7th and 10 the 3rd. The hits cross states, as 14 is unposted and the others are posted.
    EXPECT_EQ(clicked, (QList<QString>{"11", "14", "10"}));
    // On the last hit: selected once more, then no more.
    EXPECT_TRUE(tree.FindNext());
    EXPECT_EQ(clicked.last(), QStringLiteral("10"));
    // The keys recorded are 11, 14, 10 and 10 again; only the call after that returns false.
    EXPECT_EQ(clicked.size(), 4);
    EXPECT_FALSE(tree.FindNext());

    // By date, by vendor name; nothing found.
    ASSERT_TRUE(tree.Find(QDate(2026, 2, 6).toString(db::shortDateFormat()), 4));
    EXPECT_EQ(clicked.last(), QStringLiteral("13"));
    // Part of the company name is enough, in any case. Curtain Co has one order, 15.
    ASSERT_TRUE(tree.Find(QStringLiteral("curtain"), 6));
    EXPECT_EQ(clicked.last(), QStringLiteral("15"));
    EXPECT_FALSE(tree.Find(QStringLiteral("NOSUCH"), 1));

    // A state lists only the vendors with orders in it, not every vendor
    // whose orders' flags it would read as empty.
    con().execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES ('V4', 'Drapes Ltd')"));
    tree.Rebuild();
    // The root is asked for after Rebuild; the posted pointer from before it is not used again.
    QTreeWidgetItem *unposted = tree.Root(ipsUnposted);
    unposted->setExpanded(true);
    // Order 14 is the only unposted one, so V1 stands alone and the new V4, which has no orders,
    // must not appear.
    EXPECT_EQ(texts(unposted), QStringList{"Acme Carpets"});
}

TEST_F(IPTreeTest, AnUnreadableDateIsRefusedAndAQuoteIsJustText)
{
    order("O'1", "V1", "", kPosted, 3);
    ip::TIPTree tree(&view, conPtr());
    tree.Build();
    // Stays 0 if Find does not throw, and the comparison with 6023 then fails.
    int number = 0;
    try {
        tree.Find(QStringLiteral("xx"), 4);
    } catch (const EZarnException &e) {
        number = e.number();
        // The message tells the user the expected date format, in capitals.
        EXPECT_TRUE(e.message().contains(db::shortDateFormat().toUpper())) << e.message().toStdString();
    }
    EXPECT_EQ(number, 6023);
    EXPECT_TRUE(orders::TLazyTree::IsUnloaded(tree.Root(ipsPosted))) << "the tree is left as it was";
    // The same tree still searches after the refused date. The lower-case o finds O'1, and the
    // quote is matched as part of the number.
    ASSERT_TRUE(tree.Find(QStringLiteral("o'1"), 1));
    EXPECT_EQ(view.currentItem()->text(0), QStringLiteral("PO. # : O'1"));
    EXPECT_FALSE(tree.Find(QStringLiteral("'; DELETE FROM IP; --"), 1));
    // The one order is still there, so the search text was taken as a value and not run as part of
    // the statement.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM IP")).toInt(), 1);
}

} // namespace

namespace {

// The demo shop made by the dataset command, as the program meets it.
class IPTreeOnDemo : public iptest::IPFixture {
protected:
    IPTreeOnDemo() : IPFixture(test::ShopDataset::Kind::Shop) {}
    // Opens every node below `node`; the captions of the order nodes met.
    static void openAll(QTreeWidgetItem *node, QStringList &found, QStringList &vendors, QStringList &kinds)
    {
        // Has to come before the loop, because the children are read only when the node opens.
        node->setExpanded(true);
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *c = node->child(i);
            const ip::TIPTreeNodeData *d = ip::TIPTree::NodeData(c);
            // Orders and kinds are added each time they are met, but a vendor only once, since the
            // same vendor can be listed under several states. The node passed in is not recorded
            // itself, only what lies below it.
            if (d->Kind == ip::inkOrder)
                found << c->text(0);
            else if (d->Kind == ip::inkVendor && !vendors.contains(d->Key))
                vendors << d->Key;
            else if (d->Kind == ip::inkOrderKind)
                kinds << c->text(0);
            openAll(c, found, vendors, kinds);
            // Checked after the recursive call, which has opened the vendor and so read its kinds.
            if (d->Kind == ip::inkVendor) {
                EXPECT_GT(c->childCount(), 0) << c->text(0).toStdString() << ": a vendor is listed for its orders";
            }
        }
    }
    QTreeWidget treeView;
};

TEST_F(IPTreeOnDemo, TheDemoHasOrdersInEveryStateOverTwoVendorsWithTheirSetUp)
{
    ip::TIPTree tree(&treeView, conPtr());
    tree.Build();
    QStringList vendors, kinds;
    QMap<int, QStringList> byState;
    // Walks the states by their numeric values, from ipsUnposted to ipsCancelled.
    for (int s = ipsUnposted; s <= ipsCancelled; ++s) {
        QTreeWidgetItem *root = tree.Root(TIPState(s));
        ASSERT_TRUE(root);
        // Must be checked before openAll, which loads the root. A state without orders would have
        // no children and not count as unloaded.
        EXPECT_TRUE(orders::TLazyTree::IsUnloaded(root)) << s << ": it can be opened";
        // Each state gets its own list of orders, while vendors and kinds are gathered over all
        // states for the checks after the loop.
        openAll(root, byState[s], vendors, kinds);
        EXPECT_FALSE(byState[s].isEmpty()) << s;
    }
    EXPECT_GE(vendors.size(), 2) << vendors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(kinds.contains(QStringLiteral("Multi. Orders.")));
    EXPECT_TRUE(kinds.contains(QStringLiteral("Stock Orders.")));
    bool rma = false;
    // The RMA is looked for among the posted orders only.
    for (const QString &caption : byState[ipsPosted])
        rma = rma || caption.startsWith(QStringLiteral("RMA. # : "));
    EXPECT_TRUE(rma) << byState[ipsPosted].join(QLatin1Char('|')).toStdString();

    // The back order's line still has goods to come.
    db::Query line(conPtr());
    // Only lines with a received quantity are picked, and the checks below read the first row
    // returned.
    line.setSql(QStringLiteral("SELECT I.POSTED, I.PORECEIPT, I.CLOSED, I.APDOCKET, I.CANCELED, D.CANCELLED, D.QTYREC, D.PAIDFOR "
                               "FROM IP I INNER JOIN IPDET D ON D.NUMBER = I.NUMBER WHERE D.QTYREC IS NOT NULL"));
    line.open();
    ASSERT_FALSE(line.eof());
    // The columns follow the field order of TIPFlags, so a change to one must be matched in the
    // other.
    const TIPFlags flags{line[QStringLiteral("POSTED")].asBoolean(), line[QStringLiteral("PORECEIPT")].asBoolean(),
                         line[QStringLiteral("CLOSED")].asBoolean(), line[QStringLiteral("APDOCKET")].asBoolean(),
                         line[QStringLiteral("CANCELED")].asBoolean()};
    EXPECT_EQ(IPOrderState(flags), ipsBackOrder);
    // The constant true stands where the other arguments come from the row; the WHERE clause has
    // already settled that QTYREC is not null.
    EXPECT_EQ(IPLineStatus(flags, line[QStringLiteral("CANCELLED")].asBoolean(), true, line[QStringLiteral("PAIDFOR")].asBoolean()),
              QLatin1Char('B'));

    // What the dispatch dialog offers, and the settings it and the order raisers read.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPDispatchMethods")).toInt(), 2);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM Warehouse")).toInt(), 1);
    EXPECT_TRUE(dm->Sys()[QStringLiteral("UseIPDispatches")].asBoolean());
    EXPECT_EQ(dm->Sys()[QStringLiteral("PODAYS")].asInteger(), 7);
}

} // namespace
