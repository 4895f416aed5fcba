// Item-picker speed: the list and the tree picker opened over 10,000 and
// 100,000 items in a fresh SQLite dataset (first screen painted), and a find
// on each; then the ratio of the larger to the smaller. Prints the count of
// runs each figure is the best of, then "name: seconds" per line, the
// ratios, and every figure again as "name floor: ours floor ratio" beside a
// floor on sqlite3 (CInterface.h), the two measured by turns.
//
// The floors read what the pickers read and show it as a plain program
// would:
// - list open: the settings, the first page of items in the pick's order
//   with the first item's details, shown in a plain QTableWidget of a new
//   window as large as the pick's grid, painted;
// - list find: the page found as the pick finds it (by description, as the
//   settings ask), the first found item's details when there is one, shown
//   in place of the last rows, painted;
// - tree open: the settings and the catalogue's top two levels, as a plain
//   QTreeWidget of categories and their classes (each class ready to open)
//   in a new window as large as the picker's tree, painted;
// - tree find: the items found as the picker searches, the first one's
//   branch walked open (each level read as the picker reads it the first
//   time it opens), the item selected and its details read, painted.
// The picker reads its settings twice as it opens; its floor once.
#include "BestOf.h"
#include "CInterface.h"
#include "PickFloors.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/ItemTree.h"
#include "zarn/orders/ListItemPick.h"
#include "zarn/orders/TreeItemPick.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Fills the dataset; not measured. Items spread over 4 categories, 10
// classes, 10 subclasses and a family per 20 items.
void fill(db::Connection &con, int rows)
{
    db::SchemaRegistry::instance().createAll(con);
    con.execute(QStringLiteral("INSERT INTO Sys (PrcDec, QtyDec, DEFFINDTYP, DEFFINDIN) VALUES (2, 2, 0, 1)"));
    db::Transaction tx(con);
    db::Query insert(con.shared_from_this(),
                     QStringLiteral("INSERT INTO Item (Item, [Desc], Type, OnHand, Category, Class, SubClass, SortKey, SortColour, "
                                    "Discontd, NoOrdering, Factor) VALUES (:Item, :Desc, :Type, :OnHand, :Cat, :Class, :Sub, "
                                    ":Family, :Colour, FALSE, FALSE, 1)"));
    for (int i = 0; i < rows; ++i) {
        insert.setParam(QStringLiteral("Item"), QStringLiteral("IT%1").arg(i, 7, 10, QLatin1Char('0')).rightJustified(15));
        insert.setParam(QStringLiteral("Desc"), QStringLiteral("ITEM %1 DESCRIPTION").arg(qint64(i) * 7919 % rows));
        insert.setParam(QStringLiteral("Type"), i % 5 == 0 ? 1 : 0);
        insert.setParam(QStringLiteral("OnHand"), double(i % 7));
        insert.setParam(QStringLiteral("Cat"), QStringLiteral("C%1").arg(i % 4));
        insert.setParam(QStringLiteral("Class"), QStringLiteral("K%1").arg(i % 10));
        insert.setParam(QStringLiteral("Sub"), QStringLiteral("S%1").arg((i / 10) % 10));
        insert.setParam(QStringLiteral("Family"), QStringLiteral("%1FAMILY %2").arg(QChar(u'A' + (i / 20) % 26)).arg(i / 20));
        insert.setParam(QStringLiteral("Colour"), QStringLiteral("COLOUR %1").arg(i % 3));
        insert.execSql();
    }
    tx.commit();
}

// The pickers' filters of every item type, shown or not in stock.
constexpr const char *kListFilter =
    "WHERE 0 = 0 AND ((i.type IN (1,8) AND (i.onhand <> 0)) OR (NOT i.type IN (1,8))) "
    "AND (((i.discontd IS NULL) OR (i.discontd = FALSE)) OR ((i.discontd = TRUE) AND (i.onhand <> 0))) ";
constexpr const char *kTreeFilter = "i.type IN (0,1,2,3,4,5,6,7,8) AND ((i.discontd IS NULL) OR (i.discontd = FALSE) "
                                    "OR (i.onhand <> 0)) AND ((NOT i.type IN (1,8)) OR (i.onhand > 0)) ";

void floorSettings(bench::CFloor &c)
{
    c.run("SELECT qtydec, multiloc, multiacct, deffindtyp, deffindin FROM sys");
}

// The list pick's first page, every item or those whose description
// starts with `find`, and the first one's details.
void floorListRows(bench::CFloor &c, const QString &find, std::vector<QStringList> &rows)
{
    static const QByteArray pick =
        QByteArray("SELECT i.item, i.\"desc\", v.company, c.classdesc, i.supplylot, i.onhand, i.discontd, i.kitno, i.type, "
                    "UPPER(i.\"desc\") sortdesc, UPPER(i.supplylot) sortdye, "
                    "(SELECT COUNT(*) FROM sale s WHERE s.item = i.item AND s.startdt <= ? AND s.enddt >= ?) onsale "
                    "FROM (item i LEFT OUTER JOIN vend v ON i.vendor = v.id) LEFT OUTER JOIN itemclass c ON i.class = c.class ")
        + kListFilter;
    static const QByteArray page = " LIMIT " + QByteArray::number(ui::DataSetModel::PageSize);
    static const QByteArray all = pick + "ORDER BY i.item NULLS FIRST" + page;
    static const QByteArray found = pick + "AND UPPER(TRIM(i.\"desc\")) LIKE ? ESCAPE '\\' ORDER BY i.item NULLS FIRST" + page;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    if (find.isEmpty())
        c.run(all.constData(), {today, today}, &rows);
    else
        c.run(found.constData(), {today, today, find.trimmed().toUpper() + QLatin1Char('%')}, &rows);
    if (!rows.empty())
        bench::floorItemDetails(c, rows.front().value(0));
}

// The floor's tree: each node's kind and key beside its text.
constexpr int KindRole = Qt::UserRole, KeyRole = Qt::UserRole + 1;

QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, int kind, const QString &key, bool more)
{
    auto *node = new QTreeWidgetItem(parent, {text});
    node->setData(0, KindRole, kind);
    node->setData(0, KeyRole, key);
    if (more)
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

// The floor of opening the tree: the settings and the top two levels read,
// built into a new tree as large as the picker's, painted.
void floorTreeShown(bench::CFloor &c, std::unique_ptr<QTreeWidget> &view, const QSize &size)
{
    floorSettings(c);
    static const QByteArray top = QByteArray("SELECT DISTINCT i.category, i.class, k.descript, c.classdesc FROM (item i "
                                               "LEFT OUTER JOIN itemcat k ON k.catid = i.category) LEFT OUTER JOIN "
                                               "itemclass c ON c.class = i.class WHERE 0=0 AND ")
        + kTreeFilter + "ORDER BY i.category, i.class";
    std::vector<QStringList> rows;
    c.run(top.constData(), {}, &rows);
    view.reset();
    view = std::make_unique<QTreeWidget>();
    view->setHeaderHidden(true);
    QTreeWidgetItem *root = view->invisibleRootItem(), *category = nullptr;
    for (const QStringList &r : rows) {
        if (!category || category->data(0, KeyRole).toString() != r[0]) {
            const QString text = r[2].trimmed();
            category = addNode(root, text.isEmpty() ? r[0].trimmed() : text, 1, r[0], true);
        }
        const QString text = r[3].trimmed();
        addNode(category, text.isEmpty() ? r[1].trimmed() : text, 2, r[1], true);
    }
    view->resize(size);
    view->show();
    QCoreApplication::processEvents();
}

// The child of `node` of `key`; nothing when it has none.
QTreeWidgetItem *childOf(QTreeWidgetItem *node, const QString &key)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->data(0, KeyRole).toString() == key)
            return node->child(i);
    return nullptr;
}

// The children of `node` read as the picker reads a level the first time
// it opens: the rows of `sql` given `values`, the key of each in column
// `key` and its text in `text` (the key when empty).
void loadLevel(bench::CFloor &c, QTreeWidgetItem *node, int kind, const QByteArray &sql, const QStringList &values,
               int key, int text)
{
    if (node->childCount() > 0)
        return;
    std::vector<QStringList> rows;
    c.run(sql.constData(), values, &rows);
    for (const QStringList &r : rows) {
        const QString shown = r.value(text).trimmed();
        addNode(node, shown.isEmpty() ? r[key].trimmed() : shown, kind, r[key], kind < 7);
    }
}

// The floor of a search in the tree: the items found, the first one's
// branch opened (each level read the first time), the item selected, its
// details read, painted. Answers whether it reached the item.
bool floorTreeFind(bench::CFloor &c, QTreeWidget &view, const QString &text)
{
    static const QByteArray search =
        QByteArray("SELECT i.item, COALESCE(i.category, '') category, COALESCE(i.class, '') class, COALESCE(i.subclass, '') "
                    "subclass, COALESCE(i.sortkey, '') sortkey, COALESCE(i.sortcolour, '') sortcolour, i.type FROM item i "
                    "WHERE UPPER(TRIM(i.item)) LIKE ? ESCAPE '\\' AND ")
        + kTreeFilter + "ORDER BY 2, 3, 5, 6, i.type, i.item";
    const QByteArray level = QByteArray(" AND ") + kTreeFilter;
    const QByteArray cat = "COALESCE(i.category, '') = ? AND COALESCE(i.class, '') = ?";
    const QByteArray sub = cat + " AND COALESCE(i.subclass, '') = ?";
    static const QByteArray subclasses = "SELECT COUNT(i.subclass) qty, i.subclass, s.classdesc FROM item i LEFT OUTER "
                                          "JOIN subclass s ON s.subclass = i.subclass WHERE 0=0 AND " + cat + level
        + "GROUP BY i.subclass, s.classdesc ORDER BY i.subclass";
    static const QByteArray letters =
        "SELECT DISTINCT SUBSTR(i.sortkey, 1, 1) ltr FROM item i WHERE 0=0 AND " + sub + level + "ORDER BY 1";
    static const QByteArray families = "SELECT DISTINCT COALESCE(i.sortkey, '') sortkey FROM item i WHERE 0=0 AND " + sub
        + " AND SUBSTR(i.sortkey, 1, 1) = ?" + level + "ORDER BY 1";
    static const QByteArray colours = "SELECT DISTINCT COALESCE(i.sortcolour, '') sortcolour FROM item i WHERE 0=0 AND "
        + sub + " AND SUBSTR(i.sortkey, 1, 1) = ? AND COALESCE(i.sortkey, '') = ?" + level + "ORDER BY 1";
    static const QByteArray items = "SELECT i.item, i.type, i.parentitem, i.onhand, i.supplylot, i.\"desc\", i.localrefno, "
                                     "i.discontd FROM item i WHERE 0=0 AND " + sub
        + " AND SUBSTR(i.sortkey, 1, 1) = ? AND COALESCE(i.sortkey, '') = ? AND COALESCE(i.sortcolour, '') = ?" + level
        + "ORDER BY i.item";
    std::vector<QStringList> found;
    c.run(search.constData(), {text.trimmed().toUpper() + QLatin1Char('%')}, &found);
    if (found.empty())
        return false;
    const QStringList &hit = found.front();
    const QString letter = hit[4].left(1);
    QTreeWidgetItem *node = childOf(view.invisibleRootItem(), hit[1]);
    if (node)
        node = childOf(node, hit[2]);
    if (node) {
        loadLevel(c, node, 3, subclasses, {hit[1], hit[2]}, 1, 2);
        node = childOf(node, hit[3]);
    }
    if (node) {
        loadLevel(c, node, 4, letters, {hit[1], hit[2], hit[3]}, 0, 0);
        node = childOf(node, letter);
    }
    if (node) {
        loadLevel(c, node, 5, families, {hit[1], hit[2], hit[3], letter}, 0, 0);
        node = childOf(node, hit[4]);
    }
    if (node) {
        loadLevel(c, node, 6, colours, {hit[1], hit[2], hit[3], letter, hit[4]}, 0, 0);
        node = childOf(node, hit[5]);
    }
    if (node) {
        loadLevel(c, node, 7, items, {hit[1], hit[2], hit[3], letter, hit[4], hit[5]}, 0, 5);
        node = childOf(node, hit[0]);
    }
    if (!node)
        return false;
    for (QTreeWidgetItem *n = node->parent(); n; n = n->parent())
        n->setExpanded(true);
    view.setCurrentItem(node);
    view.scrollToItem(node);
    bench::floorItemDetails(c, hit[0]);
    QCoreApplication::processEvents();
    return true;
}

// Ours and its floor by turns: the best of each.
template <class Ours, class Floor>
std::pair<double, double> turns(Ours &&ours, Floor &&floor)
{
    return bench::bestOfTurns(std::forward<Ours>(ours), std::forward<Floor>(floor), bench::kRepetitions, 1.0);
}

using Figures = std::map<QString, std::pair<double, double>>;

Figures run(int rows, const QString &tag)
{
    QTemporaryDir dir;
    auto con = db::Connection::open(dir.filePath(QStringLiteral("bench.db")), true);
    fill(*con, rows);
    bench::CFloor cfloor(dir.filePath(QStringLiteral("bench.db")));
    Figures out;
    const TItemTypes types = ITAll;

    std::unique_ptr<TfrmListItemPick> list;
    const auto openList = [&] {
        list.reset();
        list = std::make_unique<TfrmListItemPick>(con, QString(), QString(), QString(), types, false, false, QString());
        list->show();
        QCoreApplication::processEvents();
    };
    // The floor's table as large as the pick's grid: as many rows on screen.
    openList();
    const QSize grid = list->dbgData->size();
    std::unique_ptr<QTableWidget> table;
    out[QStringLiteral("open_list_") + tag] = turns(openList, [&] {
        std::vector<QStringList> found;
        floorSettings(cfloor);
        floorListRows(cfloor, QString(), found);
        table.reset();
        table = std::make_unique<QTableWidget>(0, 9);
        bench::showRows(*table, found);
        table->resize(grid);
        table->show();
        QCoreApplication::processEvents();
    });
    const QString typedList = QStringLiteral("IT00012");
    out[QStringLiteral("find_list_") + tag] = turns(
        [&] {
            list->edFind->setText(typedList);
            list->CallSetSQL();
            QCoreApplication::processEvents();
        },
        [&] {
            std::vector<QStringList> found;
            floorListRows(cfloor, typedList, found);
            bench::showRows(*table, found);
            QCoreApplication::processEvents();
        });
    list.reset();
    table.reset();

    std::unique_ptr<TfrmTreeItemPick> tree;
    const auto openTree = [&] {
        tree.reset();
        tree = std::make_unique<TfrmTreeItemPick>(con, QString(), QString(), types, false, false, QString());
        tree->show();
        QCoreApplication::processEvents();
    };
    openTree();
    const QSize treeSize = tree->tvItems->size();
    std::unique_ptr<QTreeWidget> view;
    out[QStringLiteral("open_tree_") + tag] = turns(openTree, [&] { floorTreeShown(cfloor, view, treeSize); });
    const QString typedTree = QStringLiteral("IT0001234");
    bool reached = false;
    out[QStringLiteral("find_tree_") + tag] = turns(
        [&] {
            tree->Tree().Search(typedTree, 0, 0, true);
            QCoreApplication::processEvents();
        },
        [&] { reached = floorTreeFind(cfloor, *view, typedTree); });
    if (!reached)
        std::fprintf(stderr, "the floor's tree search did not reach %s\n", qPrintable(typedTree));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        // Qt's one-time start-up (fonts, styles) is not the picker's cost.
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }
    bench::printRepetitions();
    const auto small = run(10000, QStringLiteral("10k"));
    const auto large = run(100000, QStringLiteral("100k"));
    for (const auto &m : {small, large})
        for (const auto &[name, s] : m)
            std::printf("%s: %.4f\n", qPrintable(name), s.first);
    for (const char *what : {"open_list", "find_list", "open_tree", "find_tree"}) {
        const double a = small.at(QLatin1String(what) + QStringLiteral("_10k")).first;
        const double b = large.at(QLatin1String(what) + QStringLiteral("_100k")).first;
        std::printf("%s_ratio: %.2f\n", what, a > 0 ? b / a : 0.0);
    }
    for (const auto &m : {small, large})
        for (const auto &[name, s] : m)
            bench::printAgainst(qPrintable(name + QStringLiteral(" floor")), s.first, s.second);
    return 0;
}
