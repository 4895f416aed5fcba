#pragma once
// An order's critical path in memory: a tree of stages loaded from its
// CPOEDetails rows. Setters record which columns changed and carry date
// changes along the tree (completing a stage starts the next one, a new
// planned start moves every later plan over working days), so that the
// changes can be written back as one UPDATE per changed stage.
//
// While the root is loading, setters only store. The root owns the tree; a
// branch owns its children.

#include "zarn/db/Connection.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace zarn::orders {

class TCPBranch;
class TCPRoot;

class TCPNode {
public:
    enum Column { cADays, cAEDate, cASDate, cComplete, cDelayed, cPEDate, cPSDate, cSDays, cSEDate, cSSDate, ColumnCount };

    explicit TCPNode(TCPRoot *root);
    virtual ~TCPNode() = default;
    TCPNode(const TCPNode &) = delete;
    TCPNode &operator=(const TCPNode &) = delete;

    TCPRoot *Root() const { return root_; }
    TCPBranch *Parent() const { return parent_; }
    virtual bool IsBranch() const { return false; }

    int ID() const { return id_; }
    int Position() const { return position_; }
    int SDays() const { return sDays_; }
    int ADays() const { return aDays_; }
    bool Complete() const { return complete_; }
    bool Delayed() const { return delayed_; }
    QDate PSDate() const { return psDate_; }
    QDate PEDate() const { return peDate_; }
    QDate SSDate() const { return ssDate_; }
    QDate SEDate() const { return seDate_; }
    QDate ASDate() const { return asDate_; }
    QDate AEDate() const { return aeDate_; }
    int SysEvent() const { return sysEvent_; }
    bool Changed() const { return changed_; }
    bool ColumnChanged(Column c) const { return flags_[c]; }

    virtual void SetADays(int value);
    virtual void SetAEDate(const QDate &value);
    virtual void SetASDate(const QDate &value);
    virtual void SetComplete(bool value);
    virtual void SetDelayed(bool value);
    virtual void SetID(int value) { id_ = value; }
    virtual void SetPosition(int value) { position_ = value; }
    virtual void SetPEDate(const QDate &value);
    virtual void SetPSDate(const QDate &value);
    virtual void SetSDays(int value);
    virtual void SetSEDate(const QDate &value);
    virtual void SetSSDate(const QDate &value);
    virtual void SetParent(TCPBranch *parent) { parent_ = parent; }
    void SetSysEvent(int value) { sysEvent_ = value; }
    virtual void ClearChanges();

    // Every stage value, the parent and the change flags of `other`.
    void Assign(const TCPNode &other);

protected:
    bool Loading() const;
    // Stores `value`, recording the change unless loading; answers whether
    // the cascades of the setter run.
    template <class T>
    bool store(Column c, T &field, const T &value);
    bool cascades() const;
    bool storePSDate(const QDate &value);

private:
    TCPRoot *root_;
    TCPBranch *parent_ = nullptr;
    int id_ = 0, position_ = 0, sDays_ = 0, aDays_ = 0, sysEvent_ = 0;
    bool complete_ = false, delayed_ = false;
    QDate psDate_, peDate_, ssDate_, seDate_, asDate_, aeDate_;
    bool changed_ = false;
    std::array<bool, ColumnCount> flags_{};
};

class TCPLeaf : public TCPNode {
public:
    using TCPNode::TCPNode;
};

class TCPBranch : public TCPNode {
public:
    explicit TCPBranch(TCPRoot *root) : TCPNode(root) {}
    bool IsBranch() const override { return true; }

    void SetASDate(const QDate &value) override;
    void SetPSDate(const QDate &value) override;
    void SetSDays(int value) override;
    void ClearChanges() override;

    void BeginLoad();
    // A new leaf under the node `parentID`, before the first child whose
    // position is greater; a leaf parent becomes a branch with its values.
    // EZarnException "Parent Not Found." when no node has that ID.
    TCPLeaf *AddLeaf(int parentID, int position);
    TCPNode *FindNode(int id);
    bool ContainsID(int id) const;
    // The next sibling; after the last child, the parent's next node.
    TCPNode *NextNode(const TCPNode *child) const;
    TCPNode *GetChild(int index) const { return children_.at(size_t(index)).get(); }
    int GetChildCount() const { return int(children_.size()); }
    void DeleteChild(int index);
    void Clear();
    // Delayed when any child is.
    void UpdateDelayed();

protected:
    bool insertLeaf(int parentID, int position, TCPLeaf *&leaf);
    int indexOf(const TCPNode *child) const;
    std::vector<std::unique_ptr<TCPNode>> children_;
    friend class TCPRoot;
};

class TCPRoot : public TCPBranch {
public:
    explicit TCPRoot(db::ConnectionPtr con);

    const db::ConnectionPtr &Connection() const { return con_; }
    void EndLoad() { loading_ = false; }
    bool IsLoading() const { return loading_; }
    void SetOENumber(const QString &number) { number_ = number; }
    void SetOEType(const QString &type) { type_ = type; }
    const QString &OENumber() const { return number_; }
    const QString &OEType() const { return type_; }

    // Nodes below the root in pre-order (a branch before its children).
    int GetCount() const;
    TCPNode *GetNode(int index) const;
    int IndexOf(const TCPNode *node) const;

    // Loads the document's stages (ordered by parent and position). A row
    // whose parent is not loaded yet raises "Parent Not Found.".
    void Load(const QString &number, const QString &type);
    // One UPDATE of CPOEDetails per changed stage, in pre-order; the root
    // writes none.
    std::vector<sqlstatements::TSQLStatement> ChangeStatements() const;

private:
    friend class TCPBranch;
    void collect(const TCPBranch &branch, std::vector<TCPNode *> &out) const;
    db::ConnectionPtr con_;
    QString number_, type_;
    bool loading_ = false;
};

} // namespace zarn::orders
