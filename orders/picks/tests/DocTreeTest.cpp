// The customer document tree: kinds, status groups, years, documents and
// member quotes, read as branches open; find and locate.

#include "OutputFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/DocTree.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/WatchedStatements.h"

#include <QSqlQuery>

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

// The documents shown under a node, at any depth.
static int documentsUnder(const QTreeWidgetItem *node)
{
    int n = 0;
    for (int i = 0; i < node->childCount(); ++i) {
        const TDocTreeNodeData *d = TOEDocTree::NodeData(node->child(i));
        n += (d && d->Kind == dnkDocument && d->DocType != u'M' ? 1 : 0) + documentsUnder(node->child(i));
    }
    return n;
}

// Every branch is read by one statement at the moment it opens, bound to its
// kind, however many documents it holds; a branch opened after a document
// was written shows it.
TEST_F(DocTreeTest, EachBranchOpenedRunsOneBoundStatementWhateverItsDocuments)
{
    struct Case {
        const char *name;
        int moreInvoices;
        int invoicesShown;
    };
    // More than a result's first page of invoices too.
    const Case cases[] = {{"as set up", 0, 1}, {"with two hundred more invoices", 200, 201}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.moreInvoices; ++i)
            doc("I", QByteArray::number(2000 + i).constData(), -3 - i % 400, "J1", true);
        tree->ShowCustomer("C1");
        const test::WatchedStatements reads(QRegularExpression(QStringLiteral("^\\s*SELECT\\b.*\\bOE\\b"),
                                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
                                            {con.get()});
        int expected = 0;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QTreeWidgetItem *kind = view->topLevelItem(i);
            const int before = reads.count();
            TLazyTree::ExpandAll(kind);
            // A quote group's member quotes are read beside it.
            const int branch = TOEDocTree::NodeData(kind)->DocType == u'G' ? 2 : 1;
            EXPECT_EQ(reads.count() - before, branch) << qPrintable(kind->text(0));
            expected += branch;
            if (kind->text(0) == QLatin1String("Invoices")) {
                EXPECT_EQ(documentsUnder(kind), c.invoicesShown);
            }
            // Written once this branch has opened, before the next opens.
            if (i == 0)
                doc("Q", "499", -5, "J1");
        }
        EXPECT_EQ(reads.count(), expected);
        // The kinds share two texts (with and without the conversion), the
        // member quotes a third: values are bound, not written in.
        EXPECT_EQ(reads.texts().size(), 3u);
        QTreeWidgetItem *quotes = view->topLevelItem(2);
        ASSERT_EQ(quotes->text(0), "Quotes");
        EXPECT_EQ(documentsUnder(quotes), 3);
        con->execute(QStringLiteral("DELETE FROM OE WHERE NUMBER = '499'"));
    }
}

// A customer's documents of a kind, and their count by kind, are read from
// an index on both that carries what a branch shows, never from the rows;
// a dataset made before it gets it by upgrade.
TEST_F(DocTreeTest, BranchesAndTheirCountAreReadFromTheCustomerAndKindIndexAlone)
{
    con->execDirect(QStringLiteral("DROP INDEX %1").arg(con->quoteIdent(QStringLiteral("OE_ID_TYPE"))), QStringLiteral("OE"));
    {
        db::Transaction tx(*con);
        EXPECT_TRUE(db::SchemaRegistry::instance().upgrade(*con).contains(QStringLiteral("index OE_ID_TYPE created")));
        tx.commit();
    }
    const test::WatchedStatements reads(QRegularExpression(QStringLiteral("^\\s*SELECT\\b.*\\bFROM\\s+\\W?OE\\W?\\s+\\W?O\\W?\\s+(?!INNER)"),
                                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
                                        {con.get()});
    tree->ShowCustomer("C1");
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        TLazyTree::ExpandAll(view->topLevelItem(i));
    ASSERT_EQ(reads.texts().size(), 3u); // the count, and the kinds with and without the conversion
    if (con->backend() != db::Backend::SQLite)
        return; // PostgreSQL's plan follows the statistics it has gathered; SQLite's is read
    for (const QString &text : reads.texts()) {
        QSqlQuery plan = con->prepareNative(QStringLiteral("EXPLAIN QUERY PLAN ") + text);
        con->execNative(plan, QStringLiteral("plan"));
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        const QStringList searches = steps.filter(QRegularExpression(QStringLiteral("^(SCAN|SEARCH) O\\b")));
        ASSERT_EQ(searches.size(), 1) << qPrintable(steps.join(QLatin1Char('\n')));
        EXPECT_TRUE(searches.first().contains(QRegularExpression(QStringLiteral("^SEARCH O USING COVERING INDEX OE_ID_TYPE \\(ID=\\?"))))
            << qPrintable(searches.first());
    }
}

// Each document shows the picture of its kind and posted state, shared by
// the documents alike; a picture set on a node afterwards is shown instead.
TEST_F(DocTreeTest, EachDocumentShowsThePictureOfItsKindAndPostedState)
{
    doc("I", "201", -3, "J1", true);
    doc("I", "202", -3, "J1");
    tree->ShowCustomer("C1");
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        TLazyTree::ExpandAll(view->topLevelItem(i));
    QMap<QString, QTreeWidgetItem *> byNumber;
    const std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *n) {
        if (const TDocTreeNodeData *d = TOEDocTree::NodeData(n); d && d->Kind == dnkDocument)
            byNumber.insert(d->Text.trimmed(), n);
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i));
    };
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        walk(view->topLevelItem(i));
    const auto picture = [&](const char *number) {
        QTreeWidgetItem *n = byNumber.value(QLatin1String(number));
        return n ? n->icon(0).pixmap(16).toImage() : QImage();
    };
    for (const char *n : {"200", "201", "202", "100", "300", "301"})
        EXPECT_FALSE(picture(n).isNull()) << n;
    EXPECT_EQ(picture("200"), picture("201")); // posted invoices alike
    EXPECT_NE(picture("200"), picture("202")); // posted and waiting differ
    EXPECT_NE(picture("202"), picture("100")); // invoice and order differ
    QPixmap other(16, 16);
    other.fill(Qt::black);
    byNumber.value(QStringLiteral("200"))->setIcon(0, QIcon(other));
    EXPECT_EQ(picture("200"), other.toImage());
}
