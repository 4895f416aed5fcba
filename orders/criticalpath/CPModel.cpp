/*
 * Keeps one document's stages as a tree in memory and carries each change on to the stages it
 * touches. Load fills the tree from CPOEDetails while the root's loading flag is set, so the
 * setters just store values. Afterwards a setter marks its column and may push dates, days,
 * completion or delay to the following stage, up to the parent or down to the first child.
 * ChangeStatements turns the marked columns into UPDATE statements for the caller to run.
 */
#include "zarn/orders/CPModel.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"

namespace zarn::orders {

// ---- TCPNode -------------------------------------------------------------------

TCPNode::TCPNode(TCPRoot *root) : root_(root) {}

bool TCPNode::Loading() const
{
    return root_ && root_->IsLoading();
}

// True once the node has any change, not just in the column last set. After SetADays altered a
// node, giving it the planned start it already has still passes that date on.
bool TCPNode::cascades() const
{
    return !Loading() && changed_;
}

template <class T>
bool TCPNode::store(Column c, T &field, const T &value)
{
    // A flag stays up even if a later call puts the old value back. While loading nothing is
    // flagged, so a freshly loaded path yields no UPDATE.
    if (!Loading()) {
        flags_[c] = flags_[c] || field != value;
        changed_ = changed_ || flags_[c];
    }
    field = value;
    return cascades();
}

void TCPNode::SetADays(int value) { store(cADays, aDays_, value); }
void TCPNode::SetAEDate(const QDate &value) { store(cAEDate, aeDate_, value); }
void TCPNode::SetASDate(const QDate &value) { store(cASDate, asDate_, value); }
void TCPNode::SetPEDate(const QDate &value) { store(cPEDate, peDate_, value); }
void TCPNode::SetSDays(int value) { store(cSDays, sDays_, value); }
void TCPNode::SetSEDate(const QDate &value) { store(cSEDate, seDate_, value); }
void TCPNode::SetSSDate(const QDate &value) { store(cSSDate, ssDate_, value); }

void TCPNode::SetComplete(bool value)
{
    // A load stops here, so a stored Complete does not stamp today's date or touch the neighbours.
    if (!store(cComplete, complete_, value))
        return;
    // The end date goes first: the day count reads it, and the delay test and the parent's total
    // below read the day count.
    SetAEDate(QDate::currentDate());
    // A stage never started (the root) has no actual days to count.
    SetADays(asDate_.isValid() ? WorkingDaysBetween(root_->Connection(), asDate_, aeDate_) : 0);
    // A branch takes its delay from its children, through UpdateDelayed.
    if (!IsBranch())
        SetDelayed(sDays_ < aDays_);
    if (!parent_)
        return;
    // The parent's scheduled days absorb the difference: a stage of 3 days that took 5 lifts a
    // parent of 10 to 12, and TCPBranch::SetSDays hands the same 2 up to its own parent.
    parent_->SetSDays(parent_->SDays() + aDays_ - sDays_);
    if (TCPNode *next = parent_->NextNode(this)) {
        next->SetASDate(aeDate_);
        next->SetPSDate(aeDate_);
    }
    // Completing the last child completes the branch, and so on up to the root, where the missing
    // parent ends the climb.
    if (parent_->GetChildCount() > 0 && parent_->GetChild(parent_->GetChildCount() - 1) == this)
        parent_->SetComplete(value);
}

void TCPNode::SetDelayed(bool value)
{
    if (store(cDelayed, delayed_, value) && parent_)
        parent_->UpdateDelayed();
}

// Kept apart from SetPSDate so that a branch can store its start without working out an end from
// its own days.
bool TCPNode::storePSDate(const QDate &value)
{
    return store(cPSDate, psDate_, value);
}

void TCPNode::SetPSDate(const QDate &value)
{
    if (!storePSDate(value))
        return;
    // The end is derived from the start, and the next stage starts where this one ends, so one
    // moved start runs down the rest of the path.
    SetPEDate(AddWorkingDays(sDays_, root_->Connection(), psDate_));
    if (!parent_)
        return;
    if (TCPNode *next = parent_->NextNode(this))
        next->SetPSDate(peDate_);
    if (parent_->GetChild(parent_->GetChildCount() - 1) == this)
        parent_->SetPEDate(peDate_);
}

void TCPNode::ClearChanges()
{
    changed_ = false;
    flags_.fill(false);
}

// root_ is left out, as the target got it in its constructor. The change flags come along, so a
// leaf turned into a branch keeps its unsaved changes.
void TCPNode::Assign(const TCPNode &o)
{
    parent_ = o.parent_;
    id_ = o.id_;
    position_ = o.position_;
    sDays_ = o.sDays_;
    aDays_ = o.aDays_;
    sysEvent_ = o.sysEvent_;
    complete_ = o.complete_;
    delayed_ = o.delayed_;
    psDate_ = o.psDate_;
    peDate_ = o.peDate_;
    ssDate_ = o.ssDate_;
    seDate_ = o.seDate_;
    asDate_ = o.asDate_;
    aeDate_ = o.aeDate_;
    changed_ = o.changed_;
    flags_ = o.flags_;
}

// ---- TCPBranch -----------------------------------------------------------------

void TCPBranch::SetASDate(const QDate &value)
{
    TCPNode::SetASDate(value);
    if (cascades() && !children_.empty())
        children_.front()->SetASDate(value);
}

void TCPBranch::SetPSDate(const QDate &value)
{
    // The branch's own planned end comes from its last child.
    if (storePSDate(value) && !children_.empty())
        children_.front()->SetPSDate(value);
}

void TCPBranch::SetSDays(int value)
{
    // Read before the store, or the difference passed up would be zero.
    const int old = SDays();
    TCPNode::SetSDays(value);
    if (cascades() && Parent())
        Parent()->SetSDays(Parent()->SDays() + value - old);
}

void TCPBranch::ClearChanges()
{
    TCPNode::ClearChanges();
    for (auto &c : children_)
        c->ClearChanges();
}

// The flag sits on the root, so one call silences the whole tree, whichever branch it is made on.
void TCPBranch::BeginLoad()
{
    if (Root())
        Root()->loading_ = true;
}

int TCPBranch::indexOf(const TCPNode *child) const
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return int(i);
    return -1;
}

// Puts a new leaf under the node with parentID, at any depth below this branch. The leaf has yet
// to get its ID and position, so the caller must set both before adding the next one, as Load
// does.
bool TCPBranch::insertLeaf(int parentID, int position, TCPLeaf *&leaf)
{
    if (parentID == ID()) {
        auto it = children_.begin();
        // Equal positions keep the order of arrival: with 1, 2, 2 present, a new 2 goes fourth.
        while (it != children_.end() && (*it)->Position() <= position)
            ++it;
        auto node = std::make_unique<TCPLeaf>(Root());
        node->SetParent(this);
        leaf = node.get();
        children_.insert(it, std::move(node));
        return true;
    }
    for (auto &child : children_) {
        if (child->IsBranch()) {
            auto *branch = static_cast<TCPBranch *>(child.get());
            if (branch->ContainsID(parentID))
                return branch->insertLeaf(parentID, position, leaf);
        } else if (child->ID() == parentID) {
            // A leaf becomes a branch when its first child arrives. Pointers to the old leaf are
            // dead afterwards, so hold none across AddLeaf.
            auto branch = std::make_unique<TCPBranch>(Root());
            branch->Assign(*child);
            TCPBranch *b = branch.get();
            child = std::move(branch); // the leaf is freed
            return b->insertLeaf(parentID, position, leaf);
        }
    }
    return false;
}

TCPLeaf *TCPBranch::AddLeaf(int parentID, int position)
{
    TCPLeaf *leaf = nullptr;
    // The parent must already be in the tree when its child is added.
    if (!insertLeaf(parentID, position, leaf))
        throw EZarnException(QStringLiteral("Parent Not Found."));
    return leaf;
}

TCPNode *TCPBranch::FindNode(int id)
{
    if (ID() == id)
        return this;
    for (auto &child : children_) {
        if (child->IsBranch()) {
            if (TCPNode *n = static_cast<TCPBranch *>(child.get())->FindNode(id))
                return n;
        } else if (child->ID() == id) {
            return child.get();
        }
    }
    return nullptr;
}

bool TCPBranch::ContainsID(int id) const
{
    return const_cast<TCPBranch *>(this)->FindNode(id) != nullptr;
}

// After the last child the search goes on with the branch's own successor: in 2 (3, 4), 5 (6, 7)
// the node after 4 is 5. Null means the path ends here.
TCPNode *TCPBranch::NextNode(const TCPNode *child) const
{
    const int i = indexOf(child);
    if (i >= 0 && i + 1 < int(children_.size()))
        return children_[size_t(i + 1)].get();
    return Parent() ? Parent()->NextNode(this) : nullptr;
}

// index must lie within the children. The node is freed with everything below it.
void TCPBranch::DeleteChild(int index)
{
    children_.erase(children_.begin() + index);
}

void TCPBranch::Clear()
{
    children_.clear();
}

// Looks at the direct children; SetDelayed then has the parent do the same, so the state climbs
// level by level.
void TCPBranch::UpdateDelayed()
{
    bool any = false;
    for (auto &c : children_)
        any = any || c->Delayed();
    SetDelayed(any);
}

// ---- TCPRoot -------------------------------------------------------------------

TCPRoot::TCPRoot(db::ConnectionPtr con) : TCPBranch(this), con_(std::move(con)) {}

// Depth first, a branch before its children and the root left out: 1, 2 (3, 4), 5 get the indexes
// 0 to 4.
void TCPRoot::collect(const TCPBranch &branch, std::vector<TCPNode *> &out) const
{
    for (auto &c : branch.children_) {
        out.push_back(c.get());
        if (c->IsBranch())
            collect(static_cast<const TCPBranch &>(*c), out);
    }
}

int TCPRoot::GetCount() const
{
    std::vector<TCPNode *> all;
    collect(*this, all);
    return int(all.size());
}

TCPNode *TCPRoot::GetNode(int index) const
{
    std::vector<TCPNode *> all;
    collect(*this, all);
    return index >= 0 && index < int(all.size()) ? all[size_t(index)] : nullptr;
}

// Null and the root itself both give -1, as neither is in the list.
int TCPRoot::IndexOf(const TCPNode *node) const
{
    std::vector<TCPNode *> all;
    collect(*this, all);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == node)
            return int(i);
    return -1;
}

void TCPRoot::Load(const QString &number, const QString &type)
{
    BeginLoad();
    Clear();
    SetOENumber(number);
    SetOEType(type);
    // Ends the loading state on the way out even when the query or AddLeaf throws.
    struct EndLoading {
        TCPRoot *r;
        ~EndLoading() { r->EndLoad(); }
    } end{this};
    db::Query q(con_, QStringLiteral("SELECT * FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T "
                                     "ORDER BY Parent, Position, ID"));
    q.setParam(QStringLiteral("N"), number);
    q.setParam(QStringLiteral("T"), type);
    q.open();
    for (; !q.eof(); q.next()) {
        TCPLeaf *n = AddLeaf(q[QStringLiteral("Parent")].asInteger(), q[QStringLiteral("Position")].asInteger());
        n->SetID(q[QStringLiteral("ID")].asInteger());
        n->SetPosition(q[QStringLiteral("Position")].asInteger());
        n->SetSDays(q[QStringLiteral("SDays")].asInteger());
        n->SetADays(q[QStringLiteral("ADays")].asInteger());
        n->SetPSDate(q[QStringLiteral("PSDate")].asDate());
        n->SetPEDate(q[QStringLiteral("PEDate")].asDate());
        n->SetSSDate(q[QStringLiteral("SSDate")].asDate());
        n->SetSEDate(q[QStringLiteral("SEDate")].asDate());
        n->SetASDate(q[QStringLiteral("ASDate")].asDate());
        n->SetAEDate(q[QStringLiteral("AEDate")].asDate());
        n->SetComplete(q[QStringLiteral("Complete")].asBoolean());
        n->SetDelayed(q[QStringLiteral("Delayed")].asBoolean());
        n->SetSysEvent(q[QStringLiteral("SysEvent")].asInteger());
    }
}

std::vector<sqlstatements::TSQLStatement> TCPRoot::ChangeStatements() const
{
    std::vector<sqlstatements::TSQLStatement> out;
    std::vector<TCPNode *> all;
    collect(*this, all);
    static const std::pair<TCPNode::Column, const char *> order[] = {
        {cADays, "ADays"},   {cAEDate, "AEDate"}, {cASDate, "ASDate"}, {cComplete, "Complete"}, {cDelayed, "Delayed"},
        {cPEDate, "PEDate"}, {cPSDate, "PSDate"}, {cSEDate, "SEDate"}, {cSSDate, "SSDate"},     {cSDays, "SDays"},
    };
    // Marks are not cleared here, so a second call gives the same statements until ClearChanges.
    for (const TCPNode *n : all) {
        if (!n->Changed())
            continue;
        sqlstatements::TSQLStatement s;
        QString set;
        for (const auto &[col, name] : order) {
            if (!n->ColumnChanged(col))
                continue;
            QVariant v;
            switch (col) {
            case cADays: v = n->ADays(); break;
            case cAEDate: v = n->AEDate(); break;
            case cASDate: v = n->ASDate(); break;
            case cComplete: v = n->Complete(); break;
            case cDelayed: v = n->Delayed(); break;
            case cPEDate: v = n->PEDate(); break;
            case cPSDate: v = n->PSDate(); break;
            case cSEDate: v = n->SEDate(); break;
            case cSSDate: v = n->SSDate(); break;
            case cSDays: v = n->SDays(); break;
            default: break;
            }
            sqlstatements::AddSQLValue(set, QStringLiteral("%1 = :%1").arg(QLatin1String(name)), false);
            s.Params.insert(QLatin1String(name), v);
        }
        if (set.isEmpty())
            continue;
        // The key parameters have names of their own, so they cannot clash with the column
        // parameters.
        s.Text = QStringLiteral("UPDATE CPOEDetails SET %1 WHERE OENumber = :kNumber AND OEDT = :kType AND ID = :kID").arg(set);
        s.Params.insert(QStringLiteral("kNumber"), number_);
        s.Params.insert(QStringLiteral("kType"), type_);
        s.Params.insert(QStringLiteral("kID"), n->ID());
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace zarn::orders
