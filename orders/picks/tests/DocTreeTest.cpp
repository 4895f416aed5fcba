// The customer document tree: kinds, status groups, years, documents and
// member quotes, read as branches open; find and locate.

#include "OutputFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/DocTree.h"

#include <QTreeWidget>

using namespace zarn;
using namespace zarn::orders;

class DocTreeTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        insert("JOBS", {{"JOBNO", "J1"}, {"DESC", "Kitchen"}});
        doc("O", "100", -30, "J1");
        doc("O", "101", -31, "J1");
        doc("I", "200", -3, "J1", true);
        doc("G", "300", -2, "J1");
        doc("M", "301", -2, "J1");
        doc("Q", "400", -5, "NOJOB");
        doc("Q", "401", -5, "J1", false, "I");
        doc("O", "500", -1, "J1", false, "", "E2");
        insert("OEQuoteGrps", {{"PARENT", "300"}, {"QUOTE", "301"}, {"ParentType", "G"}, {"QuoteType", "M"}});
        view = std::make_unique<QTreeWidget>();
        tree = std::make_unique<TOEDocTree>(con, view.get());
    }
    void doc(const char *type, const char *number, int days, const char *job, bool posted = false, const char *typeTo = "",
             const char *entity = "E1")
    {
        insert("OE", {{"TYPE", type}, {"NUMBER", number}, {"ID", "C1"}, {"DATE", QDate::currentDate().addDays(days)},
                      {"JOBNO", job}, {"POSTED", posted}, {"TypeTo", typeTo}, {"ENTITY", entity}, {"SALESMAN", "SAM"}});
    }
    // The path of the selected node, top first.
    QStringList selectedPath()
    {
        QStringList out;
        for (QTreeWidgetItem *n = view->currentItem(); n; n = n->parent())
            out.prepend(n->text(0));
        return out;
    }
    // Every node's text, indented by its depth, in the order shown.
    QStringList shown()
    {
        QStringList out;
        const std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *n, int depth) {
            out << QString(depth * 2, QLatin1Char(' ')) + n->text(0);
            for (int i = 0; i < n->childCount(); ++i)
                walk(n->child(i), depth + 1);
        };
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            walk(view->topLevelItem(i), 0);
        return out;
    }
    // Year nodes and their documents (days back, caption; newest first) as
    // shown at `depth`.
    static QStringList years(std::initializer_list<std::pair<int, const char *>> docs, int depth)
    {
        QStringList out;
        int year = 0;
        for (const auto &[days, caption] : docs) {
            const int y = QDate::currentDate().addDays(days).year();
            if (y != year)
                out << QString(depth * 2, QLatin1Char(' ')) + QString::number(year = y);
            out << QString(depth * 2 + 2, QLatin1Char(' ')) + QLatin1String(caption);
        }
        return out;
    }
    static QString group(int caption) { return QStringLiteral("  ") + LoadZarnResString(caption); }
    std::unique_ptr<QTreeWidget> view;
    std::unique_ptr<TOEDocTree> tree;
};

TEST_F(DocTreeTest, KindsComeInTheirOrderAndMembersOnlyUnderTheirGroup)
{
    tree->ShowCustomer("C1");
    QStringList top;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        top << view->topLevelItem(i)->text(0);
    EXPECT_EQ(top, (QStringList{"Invoices", "Orders", "Quotes", "Quote Groups"}));
    ASSERT_TRUE(tree->Locate("301", "M"));
    EXPECT_EQ(selectedPath().last(), "301");
    EXPECT_EQ(selectedPath().at(3), "300 Kitchen");
}

TEST_F(DocTreeTest, AnOrderThirtyDaysOldIsCurrentAndThirtyOneOld)
{
    tree->ShowCustomer("C1");
    ASSERT_TRUE(tree->Locate("100", "O"));
    EXPECT_EQ(selectedPath().at(1), "Current");
    ASSERT_TRUE(tree->Locate("101", "o"));
    EXPECT_EQ(selectedPath().at(1), "Old");
    ASSERT_TRUE(tree->Locate("401", "Q"));
    EXPECT_EQ(selectedPath().at(1), "Converted");
}

TEST_F(DocTreeTest, ADocumentWithoutAKnownJobIsLocatedButNotFound)
{
    tree->ShowCustomer("C1");
    EXPECT_FALSE(tree->Find("400", 0));
    EXPECT_TRUE(tree->Locate("400", "Q"));
    EXPECT_TRUE(tree->Find("kitch", 1));
    EXPECT_TRUE(tree->FindNext());
}

TEST_F(DocTreeTest, WithMultipleEntitiesOtherEntitiesDocumentsAreAbsent)
{
    setSys("MULTIACCT", true);
    tree.reset();
    view = std::make_unique<QTreeWidget>();
    tree = std::make_unique<TOEDocTree>(con, view.get());
    tree->Docs().SetUserEntity("E1");
    tree->ShowCustomer("C1");
    EXPECT_FALSE(tree->Locate("500", "O"));
    EXPECT_FALSE(tree->Find("500", 0));
    tree->Docs().SetUserEntity("E2");
    tree->ShowCustomer("C1");
    EXPECT_EQ(view->topLevelItemCount(), 1);
    EXPECT_TRUE(tree->Locate("500", "O"));
}

TEST_F(DocTreeTest, ADateFindThatIsNoDateIsRefused)
{
    tree->ShowCustomer("C1");
    try {
        tree->Find("31/02", 3);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6023);
    }
    try {
        tree->Find("abc", 5);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6097);
    }
}

// The whole tree opened: kinds, status groups, years newest first, each
// year's documents newest first (a member quote under its group), and a
// group without documents left empty.
TEST_F(DocTreeTest, EveryBranchOpenShowsEachDocumentUnderItsKindGroupAndYear)
{
    doc("O", "102", -1, "J1");
    tree->ShowCustomer("C1");
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        TLazyTree::ExpandAll(view->topLevelItem(i));
    QStringList expected{"Invoices", group(357), group(358)};
    expected << years({{-3, "200 Kitchen"}}, 2) << "Orders" << group(359)
             << years({{-1, "500 Kitchen"}, {-1, "102 Kitchen"}, {-30, "100 Kitchen"}}, 2) << group(360)
             << years({{-31, "101 Kitchen"}}, 2) << "Quotes" << group(528) << years({{-5, "400"}}, 2) << group(527)
             << years({{-5, "401 Kitchen"}}, 2) << "Quote Groups" << group(528) << years({{-2, "300 Kitchen"}}, 2)
             << "        301" << group(527);
    EXPECT_EQ(shown(), expected);
}

// A kind is read by one statement when it opens (quote groups by one more
// for their members); its status groups and years open without reading.
TEST_F(DocTreeTest, AKindIsReadWhenItOpensAndItsGroupsAndYearsReadNothing)
{
    tree->ShowCustomer("C1");
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem *kind = view->topLevelItem(i);
        quint64 before = con->statementCount();
        kind->setExpanded(true);
        EXPECT_EQ(con->statementCount() - before, TOEDocTree::NodeData(kind)->DocType == u'G' ? 2u : 1u) << qPrintable(kind->text(0));
        before = con->statementCount();
        TLazyTree::ExpandAll(kind);
        EXPECT_EQ(con->statementCount(), before) << qPrintable(kind->text(0));
    }
}

// Opening every branch costs a statement a branch, not one a document: more
// documents and more quote groups in the same branches cost no more.
TEST_F(DocTreeTest, EveryBranchOpenCostsTheSameStatementsForMoreDocuments)
{
    const auto openAll = [&] {
        const quint64 before = con->statementCount();
        tree->ShowCustomer("C1");
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            TLazyTree::ExpandAll(view->topLevelItem(i));
        return con->statementCount() - before;
    };
    const quint64 few = openAll();
    // The invoices' groups as counted: none waiting, one posted.
    QTreeWidgetItem *invoices = view->topLevelItem(0);
    ASSERT_EQ(invoices->text(0), "Invoices");
    ASSERT_EQ(invoices->childCount(), 2);
    EXPECT_EQ(invoices->child(0)->childCount(), 0);
    EXPECT_EQ(invoices->child(1)->childCount(), 1);
    for (const char *n : {"310", "320", "330"}) {
        doc("G", n, -2, "J1");
        const QString member = QString::number(QString::fromLatin1(n).toInt() + 1);
        doc("M", member.toLatin1().constData(), -2, "J1");
        insert("OEQuoteGrps", {{"PARENT", n}, {"QUOTE", member}, {"ParentType", "G"}, {"QuoteType", "M"}});
    }
    doc("I", "210", -3, "J1", true);
    doc("Q", "410", -5, "J1");
    EXPECT_EQ(openAll(), few);
    // Each group still holds its own member, under its own number.
    for (const char *n : {"310", "320", "330"}) {
        ASSERT_TRUE(tree->Locate(QString::number(QString::fromLatin1(n).toInt() + 1), "M")) << n;
        EXPECT_EQ(selectedPath().at(3), QStringLiteral("%1 Kitchen").arg(QLatin1String(n)));
    }
}
