// Item-picker speed: the list and the tree picker opened over 10,000 and
// 100,000 items in a fresh SQLite dataset (first screen painted), and a find
// on each; then the ratio of the larger to the smaller. Prints the count of
// runs each figure is the best of, then "name: seconds" per line.
#include "BestOf.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/ItemTree.h"
#include "zarn/orders/ListItemPick.h"
#include "zarn/orders/TreeItemPick.h"

#include <QApplication>
#include <QLineEdit>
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

using bench::bestOf;

std::map<QString, double> run(int rows, const QString &tag)
{
    QTemporaryDir dir;
    auto con = db::Connection::open(dir.filePath(QStringLiteral("bench.db")), true);
    fill(*con, rows);
    std::map<QString, double> out;
    const TItemTypes types = ITAll;

    std::unique_ptr<TfrmListItemPick> list;
    out[QStringLiteral("open_list_") + tag] = bestOf([&] {
        list.reset();
        list = std::make_unique<TfrmListItemPick>(con, QString(), QString(), QString(), types, false, false, QString());
        list->show();
        QCoreApplication::processEvents();
    });
    out[QStringLiteral("find_list_") + tag] = bestOf([&] {
        list->edFind->setText(QStringLiteral("IT00012"));
        list->CallSetSQL();
        QCoreApplication::processEvents();
    });
    list.reset();

    std::unique_ptr<TfrmTreeItemPick> tree;
    out[QStringLiteral("open_tree_") + tag] = bestOf([&] {
        tree.reset();
        tree = std::make_unique<TfrmTreeItemPick>(con, QString(), QString(), types, false, false, QString());
        tree->show();
        QCoreApplication::processEvents();
    });
    out[QStringLiteral("find_tree_") + tag] = bestOf([&] {
        tree->Tree().Search(QStringLiteral("IT0001234"), 0, 0, true);
        QCoreApplication::processEvents();
    });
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
            std::printf("%s: %.4f\n", qPrintable(name), s);
    for (const char *what : {"open_list", "find_list", "open_tree", "find_tree"}) {
        const double a = small.at(QLatin1String(what) + QStringLiteral("_10k"));
        const double b = large.at(QLatin1String(what) + QStringLiteral("_100k"));
        std::printf("%s_ratio: %.2f\n", what, a > 0 ? b / a : 0.0);
    }
    return 0;
}
