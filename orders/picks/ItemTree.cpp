/*
 * Shows items as a tree of category, class, subclass, letter, family, colour and item, and finds
 * items in it. Categories and classes are read at once, while deeper levels are read when a branch
 * is opened, using the keys of its ancestors as the SQL path. The view filters are added to the
 * queries for the levels and the searches, so both cover much the same items. A search keeps its
 * result set open and walks the tree to each hit, opening branches on the way; a rebuild closes it
 * and drops the remembered nodes.
 */
#include "zarn/orders/ItemTree.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/orders/OutputSettings.h"

#include <QDate>
#include <QTreeWidget>

namespace zarn::orders {

namespace {

// Path columns compare with a missing value as blank, so that every node,
// blank keys included, can be opened again and walked to.
QString blankable(const char *column)
{
    // The stored keys turn null into blank too, so a node made from a null column matches the same
    // rows when its path is queried.
    return QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(column));
}

QString keyOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The letter of a family: its first character, or "NS" for a blank family.
QString letterOf(const QString &sortKey)
{
    // "NS" has two characters and a real letter has one, so the two cannot be mistaken for each
    // other.
    const QString first = sortKey.left(1);
    return first.trimmed().isEmpty() ? NoSortKeyLetter : first;
}

} // namespace

// SetItemTypes gets the set already stored, so here it only works out singleType_ and builds
// nothing. The tree is then built once by Rebuild, after the loader and the quantity format are in
// place, as item texts need that format.
TdmItemTree::TdmItemTree(db::ConnectionPtr con, QTreeWidget *treeView, const TItemTypes &types, bool noOrderingOnly,
                         const QString &vendor, QObject *parent)
    : QObject(parent), con_(con), types_(types), noOrderingOnly_(noOrderingOnly), vendor_(vendor.trimmed()),
      qrySeacrh_(con), qrySale_(con), qryReserved_(con)
{
    tree_ = new TLazyTree(treeView, [this](QTreeWidgetItem *node) { TreeExpanding(node); });
    tree_->SetLoader([this](QTreeWidgetItem *node) { LoadNode(node); });
    tree_->TakeOverKeys();
    tree_->OnClick = [this] { FindCategoryNode(); };
    connect(treeView, &QTreeWidget::itemClicked, this, [this] { FindCategoryNode(); });
    qtyFormat_ = TOutputSettings::Read(*con_).QtyFormat;
    treeView->setIconSize(QSize(16, 16));
    treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView->setToolTip(QString());
    qrySale_.setSql(QStringLiteral("SELECT COUNT(*) Qty FROM SALE WHERE ITEM = :Item AND STARTDT <= :Today AND ENDDT >= :Today"));
    qryReserved_.setSql(QStringLiteral("SELECT COUNT(*) Qty FROM IPReserve WHERE ITEM = :Item"));
    SetItemTypes(types);
    Rebuild();
}

TdmItemTree::~TdmItemTree()
{
    CloseSearch();
    // The view outlives the module only as an empty tree.
    if (tree_ && tree_->View())
        tree_->Clear();
}

QIcon TdmItemTree::ItemIcon(int typeCode, int overlay)
{
    return QIcon(ItemPicture(typeCode, overlay, 16));
}

const TItemNodeData *TdmItemTree::NodeData(const QTreeWidgetItem *node)
{
    return TLazyTree::DataAs<TItemNodeData>(node);
}

const TItemNodeData *TdmItemTree::Selected() const
{
    return NodeData(TreeView()->currentItem());
}

void TdmItemTree::SetItemTypes(const TItemTypes &types)
{
    const bool changed = !(types == types_);
    types_ = types;
    // 255 stands for "not exactly one type". With a single type, FilterLines can write a plain
    // comparison instead of an IN list.
    singleType_ = 255;
    if (types_.count() == 1)
        types_.forEach([this](int code) { singleType_ = code; });
    if (changed && root_)
        Rebuild();
}

void TdmItemTree::SetShowZeroStock(bool show)
{
    // Bit 1 of switches_ is zero stock and bit 2 is discontinued. The tree is rebuilt only when
    // the bit changes, since a rebuild closes all branches and ends the search.
    const int s = show ? (switches_ | 1) : (switches_ & ~1);
    if (s != switches_) {
        switches_ = s;
        Rebuild();
    }
}

void TdmItemTree::SetShowDiscontinued(bool show)
{
    const int s = show ? (switches_ | 2) : (switches_ & ~2);
    if (s != switches_) {
        switches_ = s;
        Rebuild();
    }
}

// Reads the top levels again under the present filters. The search result and the node pointers
// are dropped before the view is cleared, because clearing deletes the nodes they refer to. The
// root becomes current before FindCategoryNode runs, so no category is selected afterwards and
// OnClick listeners are told.
void TdmItemTree::Rebuild()
{
    CloseSearch();
    remembered_.fill(nullptr);
    currentCategory_ = nullptr;
    root_ = nullptr;
    tree_->Clear();
    root_ = tree_->AddNode(nullptr, LoadZarnResString(5080), nullptr, false);
    root_->setIcon(0, QIcon(FolderPicture(16)));
    BuildTop();
    TreeView()->setCurrentItem(root_);
    FindCategoryNode();
    root_->setExpanded(true);
}

QStringList TdmItemTree::FilterLines(db::Params &params, bool typeAndZero) const
{
    QStringList lines;
    if (!vendor_.isEmpty()) {
        // Vendor keys are stored right-justified; the one asked for is trimmed.
        lines << QStringLiteral("AND TRIM(I.Vendor) = :Vendor");
        params.insert(QStringLiteral("Vendor"), vendor_);
    }
    // An empty set selects every type.
    if (typeAndZero && !types_.isEmpty())
        lines << (singleType_ != 255 ? QStringLiteral("AND I.Type = ") + ITToString(singleType_)
                                     : QStringLiteral("AND I.Type IN (") + ITsToString(types_) + QLatin1Char(')'));
    // A Discontd that is null counts as not discontinued.
    if (!ShowDiscontinued())
        lines << QStringLiteral("AND ((I.Discontd IS NULL) OR (I.Discontd = FALSE) OR (I.OnHand <> 0))");
    // Only types 1 and 8 are dropped for having no stock; a product with none on hand stays
    // listed.
    if (typeAndZero && !ShowZeroStock())
        lines << QStringLiteral("AND ((NOT I.Type IN (1,8)) OR (I.OnHand > 0))");
    if (noOrderingOnly_)
        lines << QStringLiteral("AND ((I.NoOrdering IS NULL) OR (I.NoOrdering = FALSE))");
    return lines;
}

// Limits a query to one branch, with depth as the number of levels compared. Depth 3 gives the
// category, class and subclass lines; depth 6 gives the full path down to the colour. Each builder
// passes the depth of the node it fills.
QStringList TdmItemTree::PathLines(const Path &p, int depth, db::Params &params)
{
    QStringList lines;
    const auto add = [&](const char *column, const char *name, const QString &value) {
        lines << QStringLiteral("AND %1 = :%2").arg(blankable(column), QLatin1String(name));
        params.insert(QLatin1String(name), value);
    };
    if (depth >= 1)
        add("I.Category", "Cat", p.Category);
    if (depth >= 2)
        add("I.Class", "Class", p.Class);
    if (depth >= 3)
        add("I.SubClass", "SubClass", p.SubClass);
    if (depth >= 4) {
        // The "NS" node covers families that are null, empty or start with a space, so it is
        // matched by a blank first character and not by its own key.
        if (p.Letter == NoSortKeyLetter) {
            lines << QStringLiteral("AND TRIM(COALESCE(LEFT(I.SortKey, 1), '')) = ''");
        } else {
            lines << QStringLiteral("AND LEFT(I.SortKey, 1) = :Ltr");
            params.insert(QStringLiteral("Ltr"), p.Letter);
        }
    }
    if (depth >= 5)
        add("I.SortKey", "Family", p.Family);
    if (depth >= 6)
        add("I.SortColour", "Colour", p.Colour);
    return lines;
}

// Gathers the keys by climbing from the node to the root, which has no data and is passed over.
// Levels below the node stay empty, so the result must be used with a depth no greater than the
// node's own.
TdmItemTree::Path TdmItemTree::PathOf(QTreeWidgetItem *node) const
{
    Path p;
    for (QTreeWidgetItem *n = node; n; n = n->parent()) {
        const TItemNodeData *d = NodeData(n);
        if (!d)
            continue;
        switch (d->Kind) {
        case inkCategory: p.Category = d->Key; break;
        case inkClass: p.Class = d->Key; break;
        case inkSubClass: p.SubClass = d->Key; break;
        case inkLetter: p.Letter = d->Key; break;
        case inkFamily: p.Family = d->Key; break;
        case inkColour: p.Colour = d->Key; break;
        default: break;
        }
    }
    return p;
}

namespace {

std::unique_ptr<TItemNodeData> nodeData(quint8 kind, const QString &key)
{
    auto d = std::make_unique<TItemNodeData>();
    d->Kind = kind;
    d->Key = key;
    return d;
}

void openQuery(db::Query &q, const QStringList &sql, const db::Params &params)
{
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

} // namespace

// Builds categories and classes from one query. The rows must come sorted by category, as a new
// category node is made whenever the key differs from the row before.
void TdmItemTree::BuildTop()
{
    db::Params params;
    QStringList sql{QStringLiteral("SELECT DISTINCT I.Category, I.Class, K.Descript, C.CLASSDESC"),
                    QStringLiteral("FROM (Item I LEFT OUTER JOIN ItemCat K ON K.CatID = I.Category) LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.Class"),
                    QStringLiteral("WHERE 0=0")};
    sql << FilterLines(params) << QStringLiteral("ORDER BY I.Category, I.Class");
    db::Query q(con_);
    openQuery(q, sql, params);
    QTreeWidgetItem *category = nullptr;
    QString lastCategory;
    const QIcon folder(FolderPicture(16));
    for (; !q.eof(); q.next()) {
        const QString cat = keyOf(q[QStringLiteral("Category")].value());
        // The test for a null category matters when the first key is blank: it equals the empty
        // lastCategory, and without the test the class would get no parent category.
        if (!category || cat != lastCategory) {
            const QString text = q[QStringLiteral("Descript")].asString().trimmed();
            category = tree_->AddNode(root_, text.isEmpty() ? cat.trimmed() : text, nodeData(inkCategory, cat), false);
            category->setIcon(0, folder);
            lastCategory = cat;
        }
        const QString cls = keyOf(q[QStringLiteral("Class")].value());
        const QString text = q[QStringLiteral("CLASSDESC")].asString().trimmed();
        tree_->AddNode(category, text.isEmpty() ? cls.trimmed() : text, nodeData(inkClass, cls), true)->setIcon(0, folder);
    }
}

// Runs when a node is about to open. From category to family, the branch remembered for the same
// level is collapsed first, which keeps the tree short. Categories already have their classes, so
// they are only remembered; the other levels are read on first opening.
void TdmItemTree::TreeExpanding(QTreeWidgetItem *node)
{
    const TItemNodeData *d = NodeData(node);
    if (!d || d->Kind == inkItem || node->childCount() == 0)
        return;
    const int kind = d->Kind;
    try {
        if (kind >= inkCategory && kind <= inkFamily) {
            QTreeWidgetItem *previous = remembered_[kind];
            if (previous && previous != node)
                TLazyTree::CollapseAll(previous);
            if (kind == inkCategory) {
                remembered_[kind] = node;
            } else if (TLazyTree::IsUnloaded(node)) {
                remembered_[kind] = node;
                tree_->Load(node);
            }
        } else if (kind == inkColour) {
            if (TLazyTree::IsUnloaded(node)) {
                tree_->Load(node);
            } else {
                // A colour that was read before opens with everything beneath its items as well,
                // so the lots under each product show at once.
                for (int i = 0; i < node->childCount(); ++i)
                    TLazyTree::ExpandAll(node->child(i));
            }
        }
    } catch (const std::exception &) {
        // A branch that cannot be read keeps what it has; it is read again
        // only after a rebuild.
    }
}

// Fills a node with the level below it, chosen by the node's kind. Categories and the root fall to
// the default because BuildTop has filled them already.
void TdmItemTree::LoadNode(QTreeWidgetItem *node)
{
    const TItemNodeData *d = NodeData(node);
    const Path p = PathOf(node);
    switch (d ? d->Kind : 0) {
    case inkClass: BuildSubClasses(node, p); break;
    case inkSubClass: BuildLetters(node, p); break;
    case inkLetter: BuildFamilies(node, p); break;
    case inkFamily: BuildColours(node, p); break;
    case inkColour: BuildItems(node, p); break;
    default: break;
    }
}

void TdmItemTree::BuildSubClasses(QTreeWidgetItem *node, const Path &p)
{
    db::Params params;
    QStringList sql{QStringLiteral("SELECT COUNT(I.SubClass) Qty, I.SubClass, S.CLASSDESC"),
                    QStringLiteral("FROM Item I LEFT OUTER JOIN SUBCLASS S ON S.SUBCLASS = I.SubClass"), QStringLiteral("WHERE 0=0")};
    sql << PathLines(p, 2, params) << FilterLines(params) << QStringLiteral("GROUP BY I.SubClass, S.CLASSDESC")
        << QStringLiteral("ORDER BY I.SubClass");
    db::Query q(con_);
    openQuery(q, sql, params);
    const QIcon folder(FolderPicture(16));
    for (; !q.eof(); q.next()) {
        const QString key = keyOf(q[QStringLiteral("SubClass")].value());
        const QString text = q[QStringLiteral("CLASSDESC")].asString().trimmed();
        tree_->AddNode(node, text.isEmpty() ? key.trimmed() : text, nodeData(inkSubClass, key), true)->setIcon(0, folder);
    }
}

void TdmItemTree::BuildLetters(QTreeWidgetItem *node, const Path &p)
{
    db::Params params;
    QStringList sql{QStringLiteral("SELECT DISTINCT LEFT(I.SortKey, 1) Ltr"), QStringLiteral("FROM Item I"), QStringLiteral("WHERE 0=0")};
    sql << PathLines(p, 3, params) << FilterLines(params) << QStringLiteral("ORDER BY 1");
    db::Query q(con_);
    openQuery(q, sql, params);
    QStringList letters;
    for (; !q.eof(); q.next()) {
        // Null, empty and space all become "NS", so the distinct rows of the query can still yield
        // the same letter twice. The check keeps one node for it, at the place where it first came
        // up.
        const QString l = letterOf(keyOf(q[QStringLiteral("Ltr")].value()));
        if (!letters.contains(l))
            letters << l;
    }
    const QIcon folder(FolderPicture(16));
    for (const QString &l : letters)
        tree_->AddNode(node, l, nodeData(inkLetter, l), true)->setIcon(0, folder);
}

void TdmItemTree::BuildFamilies(QTreeWidgetItem *node, const Path &p)
{
    db::Params params;
    QStringList sql{QStringLiteral("SELECT DISTINCT COALESCE(I.SortKey, '') SortKey"), QStringLiteral("FROM Item I"),
                    QStringLiteral("WHERE 0=0")};
    sql << PathLines(p, 4, params) << FilterLines(params) << QStringLiteral("ORDER BY 1");
    db::Query q(con_);
    openQuery(q, sql, params);
    for (; !q.eof(); q.next()) {
        const QString key = keyOf(q[QStringLiteral("SortKey")].value());
        tree_->AddNode(node, key, nodeData(inkFamily, key), true);
    }
}

void TdmItemTree::BuildColours(QTreeWidgetItem *node, const Path &p)
{
    db::Params params;
    QStringList sql{QStringLiteral("SELECT DISTINCT COALESCE(I.SortColour, '') SortColour"), QStringLiteral("FROM Item I"),
                    QStringLiteral("WHERE 0=0")};
    sql << PathLines(p, 5, params) << FilterLines(params) << QStringLiteral("ORDER BY 1");
    db::Query q(con_);
    openQuery(q, sql, params);
    for (; !q.eof(); q.next()) {
        const QString key = keyOf(q[QStringLiteral("SortColour")].value());
        tree_->AddNode(node, key.trimmed(), nodeData(inkColour, key), true);
    }
}

// Both end days count: a sale from day 3 to day 5 still holds on day 5. The query is kept as a
// member and only gets new parameters, as it runs for each item listed directly under a colour.
bool TdmItemTree::OnSpecial(const QString &item)
{
    qrySale_.close();
    qrySale_.setParam(QStringLiteral("Item"), item);
    qrySale_.setParam(QStringLiteral("Today"), QDate::currentDate());
    qrySale_.open();
    return qrySale_[QStringLiteral("Qty")].asInteger() > 0;
}

bool TdmItemTree::HasReservation(const QString &item)
{
    qryReserved_.close();
    qryReserved_.setParam(QStringLiteral("Item"), item);
    qryReserved_.open();
    return qryReserved_[QStringLiteral("Qty")].asInteger() > 0;
}

// Adds one item or lot with its text, icon and colour. The caller decides onSpecial, so a lot
// takes the answer found for its product. A stock item shows quantity, dye and roll; any other
// type shows its description and quantity.
QTreeWidgetItem *TdmItemTree::AddItemNode(QTreeWidgetItem *parent, db::DataSet &row, bool onSpecial)
{
    const QString item = row[QStringLiteral("Item")].asString();
    const int type = row[QStringLiteral("Type")].asInteger();
    const double onHand = row[QStringLiteral("OnHand")].asFloat();
    const bool discontinued = row[QStringLiteral("Discontd")].asBoolean();
    QString text;
    if (IsStock(type)) {
        text = item.trimmed() + QStringLiteral(" - Qty : ") + FormatQty(onHand, qtyFormat_);
        const QString lot = row[QStringLiteral("SupplyLot")].asString().trimmed();
        const QString roll = row[QStringLiteral("LocalRefNo")].asString().trimmed();
        if (!lot.isEmpty())
            text += QStringLiteral(" Dye # ") + lot;
        if (!roll.isEmpty())
            text += QStringLiteral(" Roll # : ") + roll;
    } else {
        text = item.trimmed() + QStringLiteral(" - ") + row[QStringLiteral("Desc")].asString().trimmed() +
               QStringLiteral(" Qty : ") + FormatQty(onHand, qtyFormat_);
    }
    auto d = nodeData(inkItem, item);
    d->Reserved = IsStock(type) && HasReservation(item);
    // Read before the data is moved into the node, since d is empty after that.
    const bool reserved = d->Reserved;
    QTreeWidgetItem *node = tree_->AddNode(parent, text, std::move(d), false);
    // A special comes before discontinued. The zero mark then replaces a special for roll stock,
    // samples and short ends with nothing on hand, but never touches a discontinued item.
    int overlay = onSpecial ? ovOnSpecial : discontinued ? ovDiscontinued : ovNone;
    const TItemType t = GetItemType(type);
    if ((t == itRollStock || t == itSample || t == itShortEnd) && onHand <= 0 && !discontinued)
        overlay = ovZeroOnHand;
    node->setIcon(0, ItemIcon(type, overlay));
    if (reserved)
        node->setForeground(0, Qt::red);
    return node;
}

// Fills a colour with its items and puts rolls under their product. Three queries work together:
// the items of the path, a check whether a stock item's parent is on the same path, and the rolls
// of each inventory product.
void TdmItemTree::BuildItems(QTreeWidgetItem *node, const Path &p)
{
    QTreeWidget *view = TreeView();
    // The node at the top of the view is noted here and scrolled back to at the end, so that
    // adding and expanding nodes does not move what the user sees.
    QTreeWidgetItem *top = view->itemAt(0, 0);
    db::Params params;
    QStringList sql{QStringLiteral("SELECT I.Item, I.Type, I.ParentItem, I.OnHand, I.SupplyLot, I.[Desc], I.LocalRefNo, I.Discontd"),
                    QStringLiteral("FROM Item I"), QStringLiteral("WHERE 0=0")};
    sql << PathLines(p, 6, params) << FilterLines(params) << QStringLiteral("ORDER BY I.Item");
    db::Query items(con_);
    openQuery(items, sql, params);

    // The parent of a lot, when it is listed in the same colour.
    db::Params parentParams;
    QStringList parentSql{QStringLiteral("SELECT I.Item"), QStringLiteral("FROM Item I"), QStringLiteral("WHERE I.Item = :ParentItem")};
    // The type and stock limits are left out, so a product counts as the parent whatever its own
    // quantity. Whether products are shown at all is tested separately in the loop.
    parentSql << PathLines(p, 6, parentParams) << FilterLines(parentParams, false);
    db::Query parent(con_);

    // Rolls are found by their parent alone, without the path or vendor lines. The discontinued
    // and zero stock switches are repeated here because FilterLines is not used.
    QStringList lotSql{QStringLiteral("SELECT I.Item, I.Type, I.ParentItem, I.OnHand, I.SupplyLot, I.[Desc], I.LocalRefNo, I.Discontd"),
                       QStringLiteral("FROM Item I"), QStringLiteral("WHERE I.ParentItem = :Item"), QStringLiteral("AND I.Type = 1")};
    if (!ShowDiscontinued())
        lotSql << QStringLiteral("AND ((I.Discontd IS NULL) OR (I.Discontd = FALSE) OR (I.OnHand <> 0))");
    if (!ShowZeroStock())
        lotSql << QStringLiteral("AND I.OnHand > 0");
    lotSql << QStringLiteral("ORDER BY I.SupplyLot, I.OnHand");
    db::Query lots(con_);

    const bool products = types_.isEmpty() || types_.contains(itProduct);
    const bool rolls = types_.isEmpty() || types_.contains(itRollStock);
    for (; !items.eof(); items.next()) {
        const int type = items[QStringLiteral("Type")].asInteger();
        const QString item = items[QStringLiteral("Item")].asString();
        if (IsStock(type) && products && !items[QStringLiteral("ParentItem")].asString().trimmed().isEmpty()) {
            // A copy for each row keeps the shared path parameters unchanged while ParentItem
            // varies.
            db::Params pp = parentParams;
            pp.insert(QStringLiteral("ParentItem"), items[QStringLiteral("ParentItem")].value());
            openQuery(parent, parentSql, pp);
            const bool underProduct = !parent.isEmpty();
            parent.close();
            // Not listed at this level, since the product's own node is where its rolls are shown.
            if (underProduct)
                continue;
        }
        const bool special = OnSpecial(item);
        QTreeWidgetItem *added = AddItemNode(node, items, special);
        if (IsInvProduct(type) && rolls) {
            openQuery(lots, lotSql, {{QStringLiteral("Item"), item}});
            for (; !lots.eof(); lots.next())
                AddItemNode(added, lots, special);
            lots.close();
            if (added->childCount() > 0)
                added->setExpanded(true);
        }
    }
    // The rectangle is invalid when the noted node is no longer laid out, for instance inside a
    // collapsed branch; the view then stays where it is.
    if (top && view->visualItemRect(top).isValid())
        view->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

// Climbs from the current node to its category, which Search uses when it is limited to one. On
// the root there is no category, and such a search is refused with 6141. OnClick is called in
// either case.
void TdmItemTree::FindCategoryNode()
{
    currentCategory_ = nullptr;
    for (QTreeWidgetItem *n = TreeView()->currentItem(); n; n = n->parent()) {
        const TItemNodeData *d = NodeData(n);
        if (d && d->Kind == inkCategory) {
            currentCategory_ = n;
            break;
        }
    }
    if (OnClick)
        OnClick();
}

void TdmItemTree::CloseSearch()
{
    qrySeacrh_.close();
}

void TdmItemTree::OpenSearch(const QStringList &sql, const db::Params &params)
{
    CloseSearch();
    // An earlier search may have set a category or vendor that the new SQL does not name, so old
    // parameters must not stay.
    qrySeacrh_.clearParams();
    try {
        openQuery(qrySeacrh_, sql, params);
    } catch (const std::exception &) {
        throw EZarnException(6142, {}, {}, std::current_exception());
    }
}

// Opens a new search and goes to the first hit. The text is trimmed and put in upper case to match
// the column side. Returns false when nothing matches, with the search closed; otherwise the
// result stays open for FindNext and FindNextFamily.
bool TdmItemTree::Search(const QString &text, int field, int kind, bool allCategories)
{
    static const char *const columns[] = {"I.ITEM", "I.[DESC]", "I.LOCALREFNO", "I.SUPPLYLOT", "I.SUPPLYRFNO", "I.ITEMMSTR", "I.Comments"};
    // An index out of range is moved to the nearest end: 9 searches the comments, -1 the item
    // number.
    const QString column = QLatin1String(columns[qBound(0, field, 6)]);
    const QString t = text.trimmed().toUpper();
    const db::LikePattern pattern = kind == 0   ? db::LikePattern::StartsWith(t)
                                    : kind == 2 ? db::LikePattern::EndsWith(t)
                                                : db::LikePattern::Contains(t);
    db::Params params{{QStringLiteral("Pat"), pattern}};
    QStringList sql{QStringLiteral("SELECT I.ITEM, COALESCE(I.Category, '') Category, COALESCE(I.CLASS, '') CLASS, COALESCE(I.SUBCLASS, '') SUBCLASS,"),
                    QStringLiteral("COALESCE(I.SORTKEY, '') SORTKEY, COALESCE(I.SORTCOLOUR, '') SORTCOLOUR, I.Type FROM ITEM I"),
                    QStringLiteral("WHERE UPPER(TRIM(%1)) LIKE :Pat").arg(column)};
    if (!allCategories) {
        const TItemNodeData *cat = NodeData(currentCategory_);
        if (!cat)
            throw EZarnException(6141);
        sql << QStringLiteral("AND COALESCE(I.Category, '') = :Cat");
        params.insert(QStringLiteral("Cat"), cat->Key);
    }
    // The numbers are positions in the select list: category, class, family, colour.
    // FindNextFamily relies on this order, since it skips a family by passing over neighbouring
    // rows.
    sql << FilterLines(params) << QStringLiteral("ORDER BY 2, 3, 5, 6, I.Type, I.ITEM");
    OpenSearch(sql, params);
    if (qrySeacrh_.isEmpty()) {
        CloseSearch();
        return false;
    }
    return GotoFound();
}

// Finds one item by its whole number, ignoring case and outer spaces. The view filters still
// apply, so an item they exclude is not found. It replaces any search in progress.
bool TdmItemTree::LocateItem(const QString &item)
{
    db::Params params{{QStringLiteral("Item"), item.trimmed().toUpper()}};
    QStringList sql{QStringLiteral("SELECT I.ITEM, COALESCE(I.Category, '') Category, COALESCE(I.CLASS, '') CLASS, COALESCE(I.SUBCLASS, '') SUBCLASS,"),
                    QStringLiteral("COALESCE(I.SORTKEY, '') SORTKEY, COALESCE(I.SORTCOLOUR, '') SORTCOLOUR, I.Type FROM ITEM I"),
                    QStringLiteral("WHERE UPPER(TRIM(I.ITEM)) = :Item")};
    sql << FilterLines(params) << QStringLiteral("ORDER BY 2, 3, 5, 6, I.ITEM");
    OpenSearch(sql, params);
    if (qrySeacrh_.isEmpty()) {
        CloseSearch();
        return false;
    }
    return GotoFound();
}

// Needs an open search, else 6143. Past the last hit the search is closed and 6144 thrown, so
// another call gives 6143 until a new search is made.
bool TdmItemTree::FindNext()
{
    if (!qrySeacrh_.isActive())
        throw EZarnException(6143);
    qrySeacrh_.next();
    if (qrySeacrh_.eof()) {
        CloseSearch();
        throw EZarnException(6144);
    }
    return GotoFound();
}

bool TdmItemTree::FindNextFamily()
{
    if (!qrySeacrh_.isActive())
        throw EZarnException(6143);
    const QString cls = qrySeacrh_[QStringLiteral("CLASS")].asString();
    const QString family = qrySeacrh_[QStringLiteral("SORTKEY")].asString();
    // Steps at least once, then on while class and family stay the same. With hits in families A,
    // A, B and the first A current, it stops at B.
    do
        qrySeacrh_.next();
    while (!qrySeacrh_.eof() && qrySeacrh_[QStringLiteral("CLASS")].asString() == cls &&
           qrySeacrh_[QStringLiteral("SORTKEY")].asString() == family);
    if (qrySeacrh_.eof()) {
        CloseSearch();
        throw EZarnException(6144);
    }
    return GotoFound();
}

// Walks from the root to the colour of the current hit, then selects the item. The keys come from
// columns with null turned to blank, as the node keys do. A level without a matching node throws
// 6142; false means the path was opened but the item has no node there.
bool TdmItemTree::GotoFound()
{
    const QString family = qrySeacrh_[QStringLiteral("SORTKEY")].asString();
    const struct {
        quint8 kind;
        QString key;
    } steps[] = {
        {inkCategory, qrySeacrh_[QStringLiteral("Category")].asString()},
        {inkClass, qrySeacrh_[QStringLiteral("CLASS")].asString()},
        {inkSubClass, qrySeacrh_[QStringLiteral("SUBCLASS")].asString()},
        {inkLetter, letterOf(family)},
        {inkFamily, family},
        {inkColour, qrySeacrh_[QStringLiteral("SORTCOLOUR")].asString()},
    };
    QTreeWidgetItem *node = root_;
    for (const auto &step : steps) {
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < node->childCount() && !found; ++i) {
            const TItemNodeData *d = NodeData(node->child(i));
            if (d && d->Key == step.key)
                found = node->child(i);
        }
        const TItemNodeData *d = NodeData(found);
        if (!d || d->Kind != step.kind)
            throw EZarnException(6142);
        // Must come before the next step, because levels below class have no real nodes until
        // their branch is opened.
        tree_->Expand(found);
        node = found;
    }
    const QString item = qrySeacrh_[QStringLiteral("ITEM")].asString();
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < node->childCount(); ++i)
        pending << node->child(i);
    // Searches level by level, so items directly under the colour come before rolls under a
    // product. Only open nodes are entered; BuildItems leaves a product open when it has rolls.
    while (!pending.isEmpty()) {
        QTreeWidgetItem *n = pending.takeFirst();
        const TItemNodeData *d = NodeData(n);
        if (d && d->Kind == inkItem && d->Key == item) {
            tree_->SelectNode(n);
            return true;
        }
        if (n->isExpanded())
            for (int i = 0; i < n->childCount(); ++i)
                pending << n->child(i);
    }
    return false;
}

void ItemTreeKindName(int kind, QString &name)
{
    static const char *const names[] = {"Fake", "Category", "Class", "Sub Class", "Letter", "Family", "Colour", "Item"};
    // An unknown kind leaves the caller's name as it was.
    if (kind >= 0 && kind <= 7)
        name = QLatin1String(names[kind]);
}

// Opens the tree along the given keys and selects the last node reached. The category must always
// match; after it the first empty key ends the walk, so a category and class with the rest empty
// select the class. A refused step throws 6142 and leaves the branches opened so far.
void TdmItemTree::LocatePath(const QString &category, const QString &cls, const QString &subClass,
                             const QString &letter, const QString &family, const QString &colour)
{
    // Scans a node's children for the key; ends on the last child scanned
    // (the node itself when it has none), which the checks then refuse.
    const auto scan = [](QTreeWidgetItem *node, const QString &key) {
        QTreeWidgetItem *last = node;
        for (int i = 0; i < node->childCount(); ++i) {
            last = node->child(i);
            const TItemNodeData *d = NodeData(last);
            if (d && d->Key == key)
                return last;
        }
        return last;
    };
    // A null key means that only the kind of node is checked. This is used for the letter, where
    // scan may end on the last letter node without a match; the family after it is compared in
    // full.
    const auto check = [](QTreeWidgetItem *node, quint8 kind, const QString *key) {
        const TItemNodeData *d = NodeData(node);
        if (!d || d->Kind != kind || (key && d->Key != *key))
            throw EZarnException(6142);
    };
    QTreeWidgetItem *node = scan(root_, category);
    check(node, inkCategory, &category);
    tree_->Expand(node);
    const struct {
        const QString &key;
        quint8 kind;
        bool compared;
    } steps[] = {{cls, inkClass, true},       {subClass, inkSubClass, true}, {letter, inkLetter, false},
                 {family, inkFamily, true},   {colour, inkColour, true}};
    for (const auto &step : steps) {
        if (step.key.isEmpty())
            break;
        node = scan(node, step.key);
        check(node, step.kind, step.compared ? &step.key : nullptr);
        tree_->Expand(node);
    }
    tree_->SelectNode(node);
}

} // namespace zarn::orders
