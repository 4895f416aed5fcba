// The pickers over the demo shop the dataset command writes.

#include "OutputFixture.h"

#include "DemoData.h"
#include "zarn/orders/DocTree.h"
#include "zarn/orders/ItemAvailability.h"
#include "zarn/orders/ItemTree.h"
#include "zarn/orders/ListItemPick.h"

#include "zarn/test/WatchedStatements.h"

#include <QTreeWidget>

using namespace zarn;
using namespace zarn::orders;

class DemoShopTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // Made for the day the pickers take as today: the special runs now.
        tools::fillDemoData(*con, QDate::currentDate());
    }
};

TEST_F(DemoShopTest, TheTreeGroupsTheCatalogueAndMarksTheReservedRoll)
{
    QTreeWidget view;
    TdmItemTree tree(con, &view, ITAll, false, QString());
    QStringList categories;
    for (int i = 0; i < tree.Root()->childCount(); ++i)
        categories << tree.Root()->child(i)->text(0);
    EXPECT_EQ(categories, (QStringList{"Flooring", "Overheads", "Services", "Window Furnishings"}));
    ASSERT_TRUE(tree.LocateItem("R-ASPEN-01"));
    EXPECT_TRUE(tree.Selected()->Reserved);
    EXPECT_TRUE(tree.Search("tasman", 1, 0, true));
}

TEST_F(DemoShopTest, TheListShowsTheRunningSpecialAndTheProductItsPurchaseOrder)
{
    TfrmListItemPick list(con, "ADMIN", "TASMAN-SLATE", QString(), ITAll, false, false, QString());
    EXPECT_EQ(list.qryList_->fieldByName("OV").asInteger(), 3);
    TAvailItem a;
    ASSERT_TRUE(a.Read(*con, code("ASPEN-OAT")));
    TItemAvailability avail(con, TOutputSettings::Read(*con));
    avail.Open(a);
    EXPECT_DOUBLE_EQ(avail.OnOrderTotal(), 30.0);
    // The demo's rows alone: the roll before the month's roll sales and the
    // stock-posting job, which the dataset command makes through the order
    // engine, cut 10 m and 8 m from it.
    EXPECT_DOUBLE_EQ(avail.StockTotal(), 48.0);
}

// A pick limited to a supplier (the purchase order's item pick) offers that
// supplier's items and no other's, whether the supplier is named as stored
// or trimmed.
TEST_F(DemoShopTest, APickLimitedToASupplierOffersThatSuppliersItemsOnly)
{
    const QString stored = con->scalar("SELECT VENDOR FROM ITEM WHERE ITEM = :I", {{"I", code("VIN-NATOAK")}}).toString();
    const QString other = con->scalar("SELECT MIN(ITEM) FROM ITEM WHERE VENDOR <> :V AND TYPE = 0", {{"V", stored}})
                              .toString()
                              .trimmed();
    ASSERT_FALSE(other.isEmpty());
    for (const QString &vendor : {stored, stored.trimmed()}) {
        SCOPED_TRACE(vendor.toStdString());
        TfrmListItemPick list(con, "ADMIN", QString(), QString(), ITAll, false, true, vendor);
        QStringList offered;
        for (list.qryList_->first(); !list.qryList_->eof(); list.qryList_->next())
            offered << list.qryList_->fieldByName("ITEM").asString().trimmed();
        EXPECT_TRUE(offered.contains(QStringLiteral("VIN-NATOAK"))) << offered.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(offered.contains(other));
        QTreeWidget view;
        TdmItemTree tree(con, &view, ITAll, false, vendor);
        EXPECT_TRUE(tree.LocateItem("VIN-NATOAK"));
        EXPECT_FALSE(tree.LocateItem(other));
    }
}

// A customer of the demo with invoices and orders: each
// kind is read by its own statement as it opens, and its status groups show
// the customer's documents of the kind, newest first, those of one day in
// the order they were written, as a plain read of the table lists them.
TEST_F(DemoShopTest, TheDocumentTreeShowsEachGroupAsAPlainReadListsIt)
{
    const QString customer = QStringLiteral("1001").rightJustified(6);
    QTreeWidget view;
    TOEDocTree tree(con, &view);
    tree.ShowCustomer(customer);
    ASSERT_GE(view.topLevelItemCount(), 2);
    const test::WatchedStatements reads(QRegularExpression(QStringLiteral("^\\s*SELECT\\b.*\\bOE\\b"),
                                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
                                        {con.get()});
    int branches = 0, branchReads = 0, documents = 0;
    for (int k = 0; k < view.topLevelItemCount(); ++k) {
        QTreeWidgetItem *kind = view.topLevelItem(k);
        const QChar type = TOEDocTree::NodeData(kind)->DocType;
        const int before = reads.count();
        TLazyTree::ExpandAll(kind);
        branchReads += reads.count() - before;
        branches += type == u'G' ? 2 : 1;
        if (type != u'I' && type != u'C')
            continue;
        // Waiting, then posted.
        for (int g = 0; g < kind->childCount(); ++g) {
            SCOPED_TRACE(qPrintable(kind->text(0) + QLatin1Char(' ') + kind->child(g)->text(0)));
            QStringList shown;
            for (int y = 0; y < kind->child(g)->childCount(); ++y)
                for (int d = 0; d < kind->child(g)->child(y)->childCount(); ++d)
                    shown << TOEDocTree::NodeData(kind->child(g)->child(y)->child(d))->Text.trimmed();
            QStringList plain;
            QSqlQuery q = con->prepareNative(con->translate(QStringLiteral("SELECT NUMBER FROM OE WHERE ID = :C AND TYPE = :T AND POSTED = :P "
                                                                           "ORDER BY \"DATE\" DESC, zrecno")),
                                             {{QStringLiteral("C"), customer}, {QStringLiteral("T"), QString(type)}, {QStringLiteral("P"), g == 1}});
            con->execNative(q, QStringLiteral("plain"));
            while (q.next())
                plain << q.value(0).toString().trimmed();
            EXPECT_EQ(shown, plain);
            documents += int(plain.size());
        }
    }
    EXPECT_EQ(branchReads, branches);
    EXPECT_GT(documents, 0);
}

// Over the demo, the item pick shown again after a find lists, marks and
// positions as a new one does, its Find By that of the user's rights.
TEST_F(DemoShopTest, TheItemPickShownAgainListsAndMarksAsANewOne)
{
    std::unique_ptr<TfrmListItemPick> own;
    TfrmListItemPick *f = &TfrmListItemPick::Kept(con, "ADMIN", QString(), QString(), ITAll, false, false, QString(), own);
    f->edFind->setText("TAS");
    f->CallSetSQL();
    ASSERT_FALSE(f->qryList_->isEmpty());
    const struct {
        const char *start;
        TItemTypes types;
    } cases[] = {{"ASPEN-OAT", ITAll}, {"TASMAN-SLATE", ITAll}, {"", TItemTypes{itRollStock}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        TfrmListItemPick *again = &TfrmListItemPick::Kept(con, "ADMIN", c.start, QString(), c.types, false, false, QString(), own);
        ASSERT_EQ(again, f);
        TfrmListItemPick fresh(con, "ADMIN", c.start, QString(), c.types, false, false, QString());
        const auto rows = [](TfrmListItemPick &p) {
            QString current;
            p.GetItem(current);
            QStringList out{current.trimmed(), p.edFind->text(), QString::number(p.rgFindBy->ItemIndex())};
            for (p.qryList_->first(); !p.qryList_->eof(); p.qryList_->next())
                out << p.qryList_->fieldByName("ITEM").asString().trimmed() + QLatin1Char('/')
                           + p.qryList_->fieldByName("IM").asString() + QLatin1Char('/') + p.qryList_->fieldByName("OV").asString();
            return out;
        };
        const QStringList expected = rows(fresh);
        EXPECT_EQ(rows(*again), expected);
        EXPECT_GT(expected.size(), 3);
        if (*c.start) {
            EXPECT_EQ(expected.first(), QLatin1String(c.start));
        }
    }
}
