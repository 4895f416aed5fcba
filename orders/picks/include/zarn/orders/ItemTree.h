#pragma once
// The item catalogue as a tree in seven levels: category, class, subclass,
// first letter of the family, family (SORTKEY), colour (SORTCOLOUR) and the
// items, with the stock lots of a product under the product. Only the top two
// levels are read when the tree is built; every deeper level the first time
// its parent opens. Every level honours the same filters: a vendor, a set of
// item types, the no-ordering flag, show zero stock and show discontinued.
// It also searches items, walks the tree open to a hit and selects it.
//
// An empty type set selects every type, in the levels, the search and
// locate alike. Items with a blank family sit under the letter "NS", in a
// family with an empty key, so that a search reaches them as any other.

#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"
#include "zarn/orders/LazyTree.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::orders {

enum TItemNodeKind : quint8 {
    inkPlaceholder = 0,
    inkCategory = 1,
    inkClass = 2,
    inkSubClass = 3,
    inkLetter = 4,
    inkFamily = 5,
    inkColour = 6,
    inkItem = 7,
};

struct TItemNodeData : TLazyNodeData {
    QString Key;
    bool Reserved = false; // an item with an IPReserve row
};

// The keys of a node's levels; empty where the node lies above that level.
struct TItemTreePath {
    QString Category, Class, SubClass, Letter, Family, Colour;
};

// The name of a node kind in messages ("Category", "Sub Class", ...); any
// other kind leaves `name` as it was.
void ItemTreeKindName(int kind, QString &name);

// The letter node of items whose family is blank.
inline const QString NoSortKeyLetter = QStringLiteral("NS");

class TdmItemTree : public QObject {
    Q_OBJECT
public:
    TdmItemTree(db::ConnectionPtr con, QTreeWidget *treeView, const TItemTypes &types, bool noOrderingOnly,
                const QString &vendor, QObject *parent = nullptr);
    ~TdmItemTree() override;

    void Rebuild();
    void SetShowZeroStock(bool show);
    void SetShowDiscontinued(bool show);
    void SetItemTypes(const TItemTypes &types);
    const TItemTypes &ItemTypes() const { return types_; }
    bool ShowZeroStock() const { return switches_ & 1; }
    bool ShowDiscontinued() const { return switches_ & 2; }

    // Field: 0 item, 1 description, 2 roll, 3 dye batch, 4 supplier's
    // reference, 5 old number, 6 full description. Kind: 0 starting,
    // 1 containing, 2 ending. EZarnException 6141 without a current category
    // (unless AllCategories), 6142 when the search cannot be opened or a hit's
    // path is not in the tree.
    bool Search(const QString &text, int field, int kind, bool allCategories);
    // EZarnException 6143 without a search, 6144 past the last hit (the
    // search is then closed).
    bool FindNext();
    bool FindNextFamily();
    bool LocateItem(const QString &item);
    bool SearchOpen() const { return qrySeacrh_.isActive(); }
    // Find Again and Next Family are off until the next Search.
    void CloseSearch();
    bool HasSearchHit() const { return qrySeacrh_.isActive() && !qrySeacrh_.isEmpty(); }
    // Opens the tree down to the node of these keys, stopping at the level
    // above the first empty one; EZarnException 6142 when a level is not
    // there (filtered out, or gone).
    void LocatePath(const QString &category, const QString &cls, const QString &subClass, const QString &letter,
                    const QString &family, const QString &colour);
    // The keys from the root down to `node`.
    TItemTreePath PathOf(QTreeWidgetItem *node) const;
    // The "AND ..." lines (alias I) matching the items under a node of that
    // path `depth` levels deep (1 category ... 6 colour), values bound.
    static QStringList PathLines(const TItemTreePath &p, int depth, db::Params &params);

    // The click step: finds the current category, then runs OnClick.
    void FindCategoryNode();
    std::function<void()> OnClick;

    QTreeWidget *TreeView() const { return tree_->View(); }
    QTreeWidgetItem *Root() const { return root_; }
    QTreeWidgetItem *CurrentCategory() const { return currentCategory_; }
    QTreeWidgetItem *Remembered(int kind) const { return remembered_[kind]; }
    // The record of the selected node; null for the root or nothing.
    const TItemNodeData *Selected() const;
    static const TItemNodeData *NodeData(const QTreeWidgetItem *node);

    // Pictures of the tree (index as in the item pictures) with an overlay.
    static QIcon ItemIcon(int typeCode, int overlay);

private:
    using Path = TItemTreePath;
    void BuildTop();
    void TreeExpanding(QTreeWidgetItem *node);
    void LoadNode(QTreeWidgetItem *node);
    QStringList FilterLines(db::Params &params, bool typeAndZero = true) const;
    void BuildSubClasses(QTreeWidgetItem *node, const Path &p);
    void BuildLetters(QTreeWidgetItem *node, const Path &p);
    void BuildFamilies(QTreeWidgetItem *node, const Path &p);
    void BuildColours(QTreeWidgetItem *node, const Path &p);
    void BuildItems(QTreeWidgetItem *node, const Path &p);
    QTreeWidgetItem *AddItemNode(QTreeWidgetItem *parent, db::DataSet &row, bool onSpecial);
    bool OnSpecial(const QString &item);
    bool HasReservation(const QString &item);
    void OpenSearch(const QStringList &sql, const db::Params &params);
    bool GotoFound();

    db::ConnectionPtr con_;
    // Owned by the view: gone when the view goes first (a pick form failing as it opens).
    QPointer<TLazyTree> tree_;
    QTreeWidgetItem *root_ = nullptr;
    QTreeWidgetItem *currentCategory_ = nullptr;
    std::array<QTreeWidgetItem *, 6> remembered_{};
    TItemTypes types_;
    int singleType_ = 255;
    bool noOrderingOnly_;
    QString vendor_;
    int switches_ = 0;
    QString qtyFormat_;
    db::Query qrySeacrh_;
    db::Query qrySale_;
    db::Query qryReserved_;
};

} // namespace zarn::orders
