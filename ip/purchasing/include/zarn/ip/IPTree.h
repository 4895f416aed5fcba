#pragma once
// The purchase-order tree of the purchase-order editor: six state roots,
// under each the vendors with orders in that state, under each vendor the
// kinds of order (customer, multi, stock), under each kind the orders. It is
// read one level at a time as nodes open (a state's vendors by one query, a
// vendor's kinds and orders by one range of the state's index), and it can
// find an order by several keys and open just the branch that holds it. The
// tree only reads.
//
// The state of an order is the one rule of the statement layer
// (IPStates.h): the roots, the vendor lists and the search all place an
// order by it, so a search reaches every order it finds.

#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/orders/LazyTree.h"
#include "zarn/sqlstatements/IPStates.h"

#include <QObject>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::ip {

enum TIPNodeKind : quint8 { inkPlaceholder = 0, inkState = 2, inkVendor = 3, inkOrderKind = 4, inkOrder = 5 };

struct TIPTreeNodeData : orders::TLazyNodeData {
    quint8 State = 0;
    // The vendor number, the kind letter ("P", "M", one blank for stock) or
    // the order number; empty for roots.
    QString Key;
    // The editor's pictures: the node's image and, for orders, the overlay
    // (0 customer, 1 stock, 2 multi).
    int Image = 0;
    int Overlay = -1;
};

// The data the tree reads, on the program's connection.
class TDMIPTree : public QObject {
    Q_OBJECT
public:
    explicit TDMIPTree(db::ConnectionPtr con, QObject *parent = nullptr);
    ~TDMIPTree() override;

    // The vendors (Company, ID) with orders of the state, by company.
    void LoadVendors(sqlstatements::TIPState state);
    // Whether each of `states` has an order, in one statement.
    std::vector<bool> HaveOrders(const std::vector<sqlstatements::TIPState> &states);
    // Opens the orders of one vendor in the state's index, on the first:
    // from (vendor, "Z", the last day) to (vendor).
    void OpenVendorOrders(sqlstatements::TIPState state, const QString &vendor);

    db::Table tblIP_;
    db::Query qryFind_;
    db::Query qryLoadVend_;
};

class TIPTree : public QObject {
    Q_OBJECT
public:
    // Drives `treeView`, which the caller owns; not built yet.
    explicit TIPTree(QTreeWidget *treeView, db::ConnectionPtr con = {}, QObject *parent = nullptr);
    ~TIPTree() override;

    void Build();
    void Rebuild();
    void Clear();
    bool Built() const { return built_; }
    // Search kinds: 0 vendor number contains, 1 order number contains, 2
    // document number contains, 3 customer number contains, 4 date equals,
    // 5 order number equals, 6 vendor name contains. True when an order node
    // was selected. EZarnException 6023 for a date that does not read
    // (nothing is run), 6142 when the search cannot be run.
    bool Find(const QString &text, int by);
    // The next hit of the last search; on the last hit that hit once more,
    // then false.
    bool FindNext();

    QTreeWidget *TreeView() const { return tree_->View(); }
    static const TIPTreeNodeData *NodeData(const QTreeWidgetItem *node);
    // The root of a state; null before Build.
    QTreeWidgetItem *Root(sqlstatements::TIPState state) const;
    // Runs when a search selects an order (the view's click as the editor sees it).
    std::function<void(QTreeWidgetItem *)> OnClick;

    TDMIPTree &Data() { return *dm_; }

private:
    void expanding(QTreeWidgetItem *node);
    void load(QTreeWidgetItem *node);
    void loadVendors(QTreeWidgetItem *node);
    void loadKinds(QTreeWidgetItem *node);
    void loadOrders(QTreeWidgetItem *node);
    bool locate();
    QTreeWidgetItem *child(QTreeWidgetItem *node, const std::function<bool(const TIPTreeNodeData &)> &match);

    TDMIPTree *dm_;
    orders::TLazyTree *tree_;
    bool built_ = false;
    bool findAtEnd_ = false;
};

} // namespace zarn::ip
