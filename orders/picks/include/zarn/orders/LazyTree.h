#pragma once
// A tree view filled level by level: a node whose children have not been read
// yet carries one placeholder child; the first expansion removes it and has
// the owner read the children from the database. Every node carries a small
// record of the owner's kind, freed with the node. The item tree and the
// customer document tree both stand on it.

#include <QIcon>
#include <QObject>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>

class QTreeWidget;

namespace zarn::orders {

// The record of a node; Kind 0 is the placeholder.
struct TLazyNodeData {
    virtual ~TLazyNodeData() = default;
    quint8 Kind = 0;
};

class TLazyTree : public QObject {
    Q_OBJECT
public:
    // `expanding` runs whenever the user or the code expands a node (the
    // owner decides there whether to Load it).
    TLazyTree(QTreeWidget *view, std::function<void(QTreeWidgetItem *)> expanding);
    ~TLazyTree() override;

    QTreeWidget *View() const { return view_; }
    // The loader reads the children of a node whose placeholder was removed.
    void SetLoader(std::function<void(QTreeWidgetItem *)> loader) { loader_ = std::move(loader); }

    // Adds a node under `parent` (null: at the top); `lazy` gives it the
    // placeholder child.
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &text, std::unique_ptr<TLazyNodeData> data,
                             bool lazy);
    // A node not in the tree yet, for AddNodes.
    static QTreeWidgetItem *NewNode(const QString &text, std::unique_ptr<TLazyNodeData> data, bool lazy);
    // The same with its picture, which the node shows until another is set:
    // a branch of thousands shares a few pictures without storing each.
    static QTreeWidgetItem *NewNode(const QString &text, std::unique_ptr<TLazyNodeData> data, bool lazy, const QIcon &icon);
    // Adds nodes made by NewNode under `parent` (null: at the top) in one
    // change to the view: a branch of thousands is not laid out per node.
    void AddNodes(QTreeWidgetItem *parent, const QList<QTreeWidgetItem *> &nodes);
    static TLazyNodeData *Data(const QTreeWidgetItem *node);
    template <typename T>
    static T *DataAs(const QTreeWidgetItem *node)
    {
        return dynamic_cast<T *>(Data(node));
    }
    // The node's only child is still the placeholder.
    static bool IsUnloaded(const QTreeWidgetItem *node);
    // Removes the placeholder and runs the loader; its errors are passed on
    // (the node keeps what was read and is not read again).
    void Load(QTreeWidgetItem *node);
    // Expands the node, which loads it through `expanding`.
    void Expand(QTreeWidgetItem *node);
    // Collapses the node with all its open descendants.
    static void CollapseAll(QTreeWidgetItem *node);
    static void ExpandAll(QTreeWidgetItem *node);
    // Selects the node, scrolls it into view and runs the click handler.
    void SelectNode(QTreeWidgetItem *node);
    // Frees every node and its record.
    void Clear();
    // The arrow keys move as clicks do (Left collapses and goes up, Right
    // opens and goes to the first child) and '*' opens nothing.
    void TakeOverKeys();
    // Runs after each selection made through the tree's own keys or SelectNode.
    std::function<void()> OnClick;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTreeWidget *view_;
    std::function<void(QTreeWidgetItem *)> expanding_;
    std::function<void(QTreeWidgetItem *)> loader_;
    int busy_ = 0;
};

} // namespace zarn::orders
