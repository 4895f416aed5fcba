/*
 * Fills a tree view branch by branch as the user opens it. A lazy node starts with one placeholder
 * child, so the view offers to open it; opening it calls the expanding_ callback through
 * itemExpanded. Load takes the placeholder away and lets loader_ add the real children, after
 * which IsUnloaded no longer holds for the node. Once TakeOverKeys has run, the arrow keys go
 * through the event filter here and end in SelectNode, which also runs OnClick.
 */
#include "zarn/orders/LazyTree.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace zarn::orders {

namespace {

// A tree node owning its record.
class TLazyItem : public QTreeWidgetItem {
public:
    TLazyItem(const QString &text, std::unique_ptr<TLazyNodeData> data, const QIcon &icon = {})
        : data_(std::move(data)), icon_(icon)
    {
        setText(0, text);
    }
    TLazyNodeData *data() const { return data_.get(); }
    QVariant data(int column, int role) const override
    {
        // An icon set on the item later wins; the one from the constructor is the fallback for
        // column 0.
        if (column == 0 && role == Qt::DecorationRole && !icon_.isNull()) {
            QVariant set = QTreeWidgetItem::data(column, role);
            return set.isValid() ? set : QVariant(icon_);
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    std::unique_ptr<TLazyNodeData> data_;
    QIcon icon_; // shown while no other is set
};

const QString PlaceholderText = QStringLiteral("FAKE");

// The hourglass while a branch is read.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TLazyTree::TLazyTree(QTreeWidget *view, std::function<void(QTreeWidgetItem *)> expanding)
    : QObject(view), view_(view), expanding_(std::move(expanding))
{
    view_->setHeaderHidden(true);
    view_->setColumnCount(1);
    // A node's whole text (an item's code, description and quantity): a
    // longer one than the view scrolls it sideways instead of being cut.
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(view_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        if (expanding_)
            expanding_(node);
    });
}

// Kept apart from the constructor, so a view keeps its own key handling until this is called.
void TLazyTree::TakeOverKeys()
{
    view_->installEventFilter(this);
}

TLazyTree::~TLazyTree()
{
    view_->removeEventFilter(this);
}

QTreeWidgetItem *TLazyTree::AddNode(QTreeWidgetItem *parent, const QString &text, std::unique_ptr<TLazyNodeData> data,
                                    bool lazy)
{
    QTreeWidgetItem *node = NewNode(text, std::move(data), lazy);
    AddNodes(parent, {node});
    return node;
}

QTreeWidgetItem *TLazyTree::NewNode(const QString &text, std::unique_ptr<TLazyNodeData> data, bool lazy)
{
    return NewNode(text, std::move(data), lazy, QIcon());
}

// The node belongs to nobody until AddNodes hands it to a parent or to the view. The placeholder
// is known by its data's Kind of 0, not by its text.
QTreeWidgetItem *TLazyTree::NewNode(const QString &text, std::unique_ptr<TLazyNodeData> data, bool lazy, const QIcon &icon)
{
    auto *node = new TLazyItem(text, std::move(data), icon);
    if (lazy)
        node->addChild(new TLazyItem(PlaceholderText, std::make_unique<TLazyNodeData>()));
    return node;
}

void TLazyTree::AddNodes(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &nodes)
{
    if (parent)
        parent->addChildren(nodes);
    else
        view_->addTopLevelItems(nodes);
}

// Null for a null node and for an item that was not made by NewNode.
TLazyNodeData *TLazyTree::Data(const QTreeWidgetItem *node)
{
    auto *item = dynamic_cast<const TLazyItem *>(node);
    return item ? item->data() : nullptr;
}

// Real children need a Kind other than 0: a branch whose sole child had Kind 0 would be taken for
// unread and read again.
bool TLazyTree::IsUnloaded(const QTreeWidgetItem *node)
{
    if (!node || node->childCount() != 1)
        return false;
    const TLazyNodeData *d = Data(node->child(0));
    return d && d->Kind == 0;
}

void TLazyTree::Load(QTreeWidgetItem *node)
{
    if (!IsUnloaded(node))
        return;
    WaitCursor wait;
    // Goes before the loader runs, so the new children stand alone. A branch that turns out empty
    // is left with no child and is not read a second time.
    delete node->takeChild(0);
    if (loader_)
        loader_(node);
}

void TLazyTree::Expand(QTreeWidgetItem *node)
{
    if (node->isExpanded()) {
        // Expanding an open node still reads it when it was never read.
        if (expanding_)
            expanding_(node);
    } else {
        // The itemExpanded signal calls expanding_ here; an open node sends no such signal, hence
        // the direct call above.
        node->setExpanded(true);
    }
}

void TLazyTree::CollapseAll(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        CollapseAll(node->child(i));
    node->setExpanded(false);
}

void TLazyTree::ExpandAll(QTreeWidgetItem *node)
{
    // A leaf has nothing to open; marking it open costs the view per node.
    if (node->childCount() == 0)
        return;
    // Opened before the loop, because the callback may replace the placeholder; the loop then
    // counts the children that are there by now.
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        ExpandAll(node->child(i));
}

void TLazyTree::SelectNode(QTreeWidgetItem *node)
{
    view_->setCurrentItem(node);
    view_->scrollToItem(node);
    if (OnClick)
        OnClick();
}

void TLazyTree::Clear()
{
    view_->clear();
}

bool TLazyTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QTreeWidgetItem *node = view_->currentItem();
    switch (key->key()) {
    case Qt::Key_Left:
        if (node && node->parent()) {
            CollapseAll(node);
            SelectNode(node->parent());
        }
        // The key is swallowed even when there is nowhere to go, or the view would make its own
        // move without OnClick.
        return true;
    case Qt::Key_Up:
        if (QTreeWidgetItem *above = node ? view_->itemAbove(node) : nullptr)
            SelectNode(above);
        return true;
    case Qt::Key_Down:
        if (QTreeWidgetItem *below = node ? view_->itemBelow(node) : nullptr)
            SelectNode(below);
        return true;
    case Qt::Key_Right:
        if (node && node->childCount() > 0) {
            if (!node->isExpanded())
                node->setExpanded(true);
            // Counted again, since opening may have taken the placeholder away and found nothing
            // to put there.
            if (node->childCount() > 0)
                SelectNode(node->child(0));
        }
        return true;
    case Qt::Key_Asterisk:
        // No expansion of a whole branch.
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace zarn::orders
