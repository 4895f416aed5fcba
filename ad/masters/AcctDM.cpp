/*
 * Keeps a tree widget of the chart of accounts in step with the Acct and ENTITY tables, and
 * answers whether an account is used, what its ledger totals are, and how accounts are copied to
 * another entity or cost centre. The tree fills lazily: entities and their top accounts are read
 * at once, while a header with children gets a placeholder that is swapped for the real rows when
 * it opens. Tree items and node records point at each other, with the records owned by a list
 * beside the tree, so the two must be removed together. The database is written first and the tree
 * is then patched from re-read rows. Totals run in a thread with a connection of its own.
 */
#include "zarn/ad/AcctDM.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Transaction.h"
#include "zarn/schema/AccountUsageColumns.h"

#include <QFont>
#include <QTreeWidget>
#include <algorithm>

namespace zarn::ad {

namespace {

QString s(const char *t) { return QLatin1String(t); }

bool declared(const char *table)
{
    return db::SchemaRegistry::instance().find(QLatin1String(table)) != nullptr;
}

} // namespace

// Reads the whole result into memory and closes the query before returning. Callers depend on
// this: they run further statements, or call themselves, on the same connection while walking the
// rows.
std::vector<QVariantList> QueryRows(db::Connection &con, const QString &sql, const db::Params &params)
{
    // The query wants a shared pointer but the caller keeps ownership, so the deleter does
    // nothing. The connection has to outlive this call.
    db::Query q(db::ConnectionPtr(&con, [](db::Connection *) {}), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    std::vector<QVariantList> out;
    for (; !q.eof(); q.next()) {
        QVariantList r;
        for (const auto &f : q.fields())
            r << f->value();
        out.push_back(r);
    }
    q.close();
    return out;
}

// In LIKE an underscore stands for exactly one character, so a segment of length 3 becomes "___"
// and matches three characters, no more and no fewer. A negative length gives an empty string.
QString SegmentWildcard(int length)
{
    return QString(std::max(length, 0), QLatin1Char('_'));
}

// Builds a LIKE pattern laid out like a full account. Just the separator is escaped here, because
// the segments may be wildcards on purpose; a caller passing real segment text must escape it
// first.
QString AccountPattern(const AccountLayout &layout, const QString &entity, const QString &costCentre,
                       const QString &account)
{
    AccountLayout l = layout;
    l.separator = db::likeEscape(layout.separator);
    return BuildFullAccount(l, entity, costCentre, account);
}

// Table and column names go straight into the SQL text, so they must come from a fixed list such
// as AccountUsageColumns and not from typed input. The account itself is bound as a parameter.
bool ColumnUsesAccount(db::Connection &con, const AccountLayout &layout, const QString &table, const QString &column,
                       const QString &acct)
{
    // For SYS the entity part is left open: a value with the same cost centre and account counts
    // as use whichever entity it names. The other tables must hold the exact account.
    if (table.compare(s("SYS"), Qt::CaseInsensitive) == 0) {
        const QString p = AccountPattern(layout, SegmentWildcard(layout.entLen),
                                         db::likeEscape(CostCentreOfAccount(layout, acct)),
                                         db::likeEscape(AccountOfAccount(layout, acct)));
        return !QueryRows(con, s("SELECT [%1] FROM SYS WHERE [%1] LIKE :P").arg(column), {{s("P"), p}}).empty();
    }
    return con.scalar(s("SELECT COUNT([%1]) Qty FROM %2 WHERE [%1] = :A").arg(column, table), {{s("A"), acct}})
               .toInt() > 0;
}

// Fills `usage` with one label per column that holds the account, each after a carriage return.
// Two hits give "\rFirst,\rSecond." because the last comma is turned into a full stop. With no hit
// it returns false and leaves `usage` empty.
bool AccountUsage(db::Connection &con, const AccountLayout &layout, const QString &acct, QString &usage)
{
    usage.clear();
    for (const schema::AccountUsageColumn &c : schema::AccountUsageColumns()) {
        // A table no subsystem of this system declares holds nothing.
        if (!declared(c.table))
            continue;
        if (ColumnUsesAccount(con, layout, QLatin1String(c.table), QLatin1String(c.column), acct))
            usage += QLatin1Char('\r') + LoadZarnResString(c.label) + QLatin1Char(',');
    }
    if (usage.isEmpty())
        return false;
    usage[usage.size() - 1] = QLatin1Char('.');
    return true;
}

// Gives the type to everything below `parent`, but not to `parent` itself, and clears Class on the
// same rows. The update covers one level, then the headers among those children are followed down.
// It opens no transaction, so a caller wanting all or nothing must hold one.
void UpdateChildTypes(db::Connection &con, const QString &parent, const QString &type)
{
    con.execute(s("UPDATE Acct SET [Type] = :T, Class = NULL WHERE Parent = :P"), {{s("T"), type}, {s("P"), parent}});
    for (const QVariantList &r : QueryRows(con, s("SELECT Acct FROM Acct WHERE Parent = :P AND Header = TRUE"),
                                         {{s("P"), parent}}))
        UpdateChildTypes(con, r.value(0).toString(), type);
}

// ---- totals thread

TAcctThread::TAcctThread(const QString &connectPath, const QString &acct) : path_(connectPath), acct_(acct)
{
    // The thread object deletes itself once it has finished, so it has to be created with new, and
    // a pointer kept to it must not be used after that.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// May be called from another thread while run is working. The flag is set before the connection is
// looked at: if run has not published its connection yet there is nothing to interrupt, and run
// meets the flag afterwards. The mutex keeps run from withdrawing the connection during the
// interrupt.
void TAcctThread::requestStop()
{
    stop_.store(true);
    requestInterruption();
    QMutexLocker lock(&conMutex_);
    if (con_)
        con_->interrupt();
}

void TAcctThread::run()
{
    db::ConnectionPtr con;
    try {
        con = db::Connection::open(path_);
        con->setUserName(s("PROGRAM"));
        {
            // Published under the lock so that requestStop can break off a long query; the local
            // pointer remains the one used for the work.
            QMutexLocker lock(&conMutex_);
            con_ = con;
        }
        debits_ = credits_ = db::Money();
        if (!stopRequested())
            sumAcctTree(*con, acct_, header_);
    } catch (...) {
        // A failed or broken-off run reports nothing; the window keeps what
        // it showed.
    }
    // Withdrawn under the lock before it is closed, so requestStop finds either an open connection
    // or none. This stands after the catch and therefore also runs when the summing failed.
    QMutexLocker lock(&conMutex_);
    con_.reset();
    lock.unlock();
    if (con)
        con->close();
}

// With `byParent` it walks the children of `acct`, otherwise just the row of `acct`; a header
// found either way is entered by its children. The sums are members and keep growing through the
// recursion.
void TAcctThread::sumAcctTree(db::Connection &con, const QString &acct, bool byParent)
{
    const QString sql = byParent ? s("SELECT Acct, Header FROM Acct WHERE Parent = :A ORDER BY Acct")
                                 : s("SELECT Acct, Header FROM Acct WHERE Acct = :A");
    for (const QVariantList &r : QueryRows(con, sql, {{s("A"), acct}})) {
        if (stopRequested())
            return;
        if (r.value(1).toBool()) {
            sumAcctTree(con, r.value(0).toString(), true);
            continue;
        }
        // An account without ledger rows gives null sums, which read as 0 and leave the totals
        // unchanged.
        const QVariantList sums =
            con.row(s("SELECT SUM(Credit) Credits, SUM(Debit) Debits FROM GL WHERE Acct = :Acct"),
                    {{s("Acct"), r.value(0)}});
        credits_ += db::Money::fromDouble(sums.value(0).toDouble());
        debits_ += db::Money::fromDouble(sums.value(1).toDouble());
    }
    // Emitted at the end of each level with the running totals, so the window sees them grow. With
    // a first account of 100 debit and then a sub-header holding 50, the sub-header reports 150
    // and the outer level reports 150 again. The last signal of an unstopped run carries the full
    // sums.
    if (!stopRequested())
        emit Totals(this, debits_.toDouble(), credits_.toDouble());
}

// ---- data module

TdmAcct::TdmAcct(QObject *owner, QTreeWidget *tree, db::ConnectionPtr con)
    : QObject(owner), tree_(tree), con_(std::move(con)), layout_(AccountLayout::Of(*dmSys()))
{
    // This signal is what loads children on demand. Code below that calls setExpanded relies on it
    // having run by the time the call returns.
    connect(tree_, &QTreeWidget::itemExpanded, this, &TdmAcct::expanding);
}

TdmAcct::~TdmAcct() = default;

// Entities and headers stand out in bold from the accounts posted to.
static void showKind(QTreeWidgetItem *item, const TNode *node)
{
    const auto *a = dynamic_cast<const TAccountNode *>(node);
    QFont font = item->font(0);
    font.setBold(dynamic_cast<const TEntityNode *>(node) || (a && a->Header));
    item->setFont(0, font);
}

// Links item and node both ways but does not take the node over: the caller must put it into
// nodes_, or the item is left with a dangling pointer. The item itself belongs to the tree.
QTreeWidgetItem *TdmAcct::addItem(QTreeWidgetItem *under, TNode *node, const QString &text)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(node)));
    node->TreeNode = item;
    showKind(item, node);
    if (under)
        under->addChild(item);
    else
        tree_->addTopLevelItem(item);
    return item;
}

// The stored pointer was a TNode pointer when it became void, so it must be cast back to TNode
// first and narrowed with dynamic_cast afterwards. A null item gives null.
TNode *TdmAcct::NodeOf(QTreeWidgetItem *item) const
{
    return item ? static_cast<TNode *>(item->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

// Frees the record alone. Its tree item must already be gone or be about to go, as it still
// carries the raw pointer.
void TdmAcct::freeNode(TNode *node)
{
    std::erase_if(nodes_, [node](const std::unique_ptr<TNode> &n) { return n.get() == node; });
}

void TdmAcct::LoadTree()
{
    tree_->setUpdatesEnabled(false);
    // The items are cleared before the records because they hold raw pointers into them.
    tree_->clear();
    nodes_.clear();
    rowsRead_ = 0;
    for (const QVariantList &r : QueryRows(*con_, s("SELECT ENTITY, \"DESC\" FROM ENTITY ORDER BY ENTITY"))) {
        auto node = std::make_unique<TEntityNode>();
        node->Entity = r.value(0).toString();
        node->Desc = r.value(1).toString();
        addItem(nullptr, node.get(), node->Desc);
        // The plain pointer is taken before the move, since `node` is empty afterwards.
        TEntityNode *e = node.get();
        nodes_.push_back(std::move(node));
        LoadAccountNodes(nullptr, e);
    }
    tree_->setUpdatesEnabled(true);
}

// Adds one level: the children of `parentNode`, or without one the accounts that have no parent,
// narrowed to the entity when it is given. It does not look for nodes already there, so the caller
// must have emptied that level first or the accounts would appear twice.
void TdmAcct::LoadAccountNodes(TAccountNode *parentNode, TEntityNode *entityNode)
{
    // Used is the number of children, counted just for headers. It decides whether the row gets a
    // placeholder.
    QStringList sql{s("SELECT Acct, [Desc], Header,"), s("CASE WHEN Header = TRUE THEN (SELECT COUNT(y.Acct) FROM Acct y "
                                                          "WHERE y.Parent = x.Acct) ELSE 0 END AS Used"),
                    s("FROM Acct x"), s("WHERE 0=0")};
    db::Params p;
    if (parentNode) {
        sql << s("AND Parent = :Parent");
        p.insert(s("Parent"), parentNode->Acct);
    } else {
        sql << s("AND Parent IS NULL");
    }
    if (entityNode) {
        sql << s("AND Acct LIKE :Pattern");
        p.insert(s("Pattern"), AccountPattern(layout_, db::likeEscape(entityNode->Entity),
                                              SegmentWildcard(layout_.cstCtrLen), SegmentWildcard(layout_.acctLen)));
    }
    sql << s("ORDER BY Acct");
    QTreeWidgetItem *under = parentNode ? parentNode->TreeNode : entityNode ? entityNode->TreeNode : nullptr;
    // The earlier state is put back at the end instead of plain true, so that a call from
    // LoadTree, which has switched updates off, does not switch them on between two entities.
    const bool wasEnabled = tree_->updatesEnabled();
    tree_->setUpdatesEnabled(false);
    for (const QVariantList &r : QueryRows(*con_, sql.join(QLatin1Char('\n')), p)) {
        // Counts the account rows read since the last LoadTree, including those read later as
        // headers are opened.
        ++rowsRead_;
        auto node = std::make_unique<TAccountNode>();
        node->Acct = r.value(0).toString();
        node->Desc = r.value(1).toString();
        node->Header = r.value(2).toBool();
        QTreeWidgetItem *item = addItem(under, node.get(), node->Acct + s(" - ") + node->Desc);
        nodes_.push_back(std::move(node));
        // The empty child makes the header expandable without reading its children. A header with
        // no children gets none and shows nothing to open.
        if (r.value(2).toBool() && r.value(3).toInt() != 0) {
            auto fake = std::make_unique<TFakeNode>();
            addItem(item, fake.get(), QString());
            nodes_.push_back(std::move(fake));
        }
    }
    tree_->setUpdatesEnabled(wasEnabled);
}

// Acts just on the first opening. Once the placeholder is replaced by real accounts, the first
// child is no longer a TFakeNode and later openings return early.
void TdmAcct::expanding(QTreeWidgetItem *item)
{
    if (!item || item->childCount() == 0)
        return;
    TNode *first = NodeOf(item->child(0));
    if (!dynamic_cast<TFakeNode *>(first))
        return;
    // The item goes first and its record second; `first` is the record, so it is still valid here.
    delete item->takeChild(0);
    freeNode(first);
    if (auto *acct = dynamic_cast<TAccountNode *>(NodeOf(item)))
        LoadAccountNodes(acct, nullptr);
}

// Searches the nodes loaded so far. Null can therefore mean that the account sits below a header
// not opened yet, not that it does not exist.
TAccountNode *TdmAcct::FindAccountNode(const QString &acct) const
{
    for (const auto &n : nodes_)
        if (auto *a = dynamic_cast<TAccountNode *>(n.get()); a && a->Acct == acct)
            return a;
    return nullptr;
}

TEntityNode *TdmAcct::FindEntityNode(const QString &entity) const
{
    for (const auto &n : nodes_)
        if (auto *e = dynamic_cast<TEntityNode *>(n.get()); e && e->Entity == entity)
            return e;
    return nullptr;
}

// Callers read the columns by position: 0 account, 1 parent, 2 description, 3 header, 4 type. The
// list is empty when there is no such account.
QVariantList TdmAcct::accountRow(const QString &acct)
{
    return con_->row(s("SELECT Acct, Parent, [Desc], Header, [Type] FROM Acct WHERE Acct = :A"), {{s("A"), acct}});
}

// Returns the headers above the account, topmost first and normally without the account itself:
// for C under B under A it gives A, B. A parent that is named but has no row of its own still ends
// up in the list.
QStringList TdmAcct::ancestorsOf(const QString &acct)
{
    QStringList chain;
    QVariantList r = accountRow(acct);
    while (!r.isEmpty() && !r.value(1).isNull() && !r.value(1).toString().isEmpty()) {
        const QString parent = r.value(1).toString();
        if (chain.contains(parent))
            break; // a loop in stored data must not hang the window
        chain.prepend(parent);
        r = accountRow(parent);
    }
    return chain;
}

// Selects the account, loading the branches on the way when it is not in the tree yet. False means
// it is not in the table, or that its branch could not be reached from the shown items.
bool TdmAcct::LocateAccount(const QString &acct)
{
    if (accountRow(acct).isEmpty())
        return false;
    if (TAccountNode *n = FindAccountNode(acct)) {
        tree_->setCurrentItem(n->TreeNode);
        return true;
    }
    if (con_->scalar(s("SELECT COUNT(*) FROM ENTITY")).toInt() > 1)
        if (TEntityNode *e = FindEntityNode(EntityOfAccount(layout_, acct)))
            e->TreeNode->setExpanded(true);
    // The order from the top down matters: opening one header loads the next one, which
    // FindAccountNode can then find.
    for (const QString &a : ancestorsOf(acct))
        if (TAccountNode *n = FindAccountNode(a))
            n->TreeNode->setExpanded(true);
    if (TAccountNode *n = FindAccountNode(acct)) {
        for (QTreeWidgetItem *up = n->TreeNode->parent(); up; up = up->parent())
            up->setExpanded(true);
        tree_->setCurrentItem(n->TreeNode);
        return true;
    }
    return false;
}

// Mode 0 searches the account number and other modes the description, ignoring case. Blank text
// returns before CloseFind, so the hits of the previous search stay usable.
bool TdmAcct::FindAccount(const QString &text, int mode)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return false;
    CloseFind();
    const QString column = mode == 0 ? s("Acct") : s("[Desc]");
    for (const QVariantList &r :
         QueryRows(*con_, s("SELECT Acct FROM Acct WHERE UPPER(%1) LIKE :T ORDER BY Acct").arg(column),
                {{s("T"), db::likeContains(t)}}))
        findHits_ << r.value(0).toString();
    if (findHits_.isEmpty())
        return false;
    // findPos_ is the index of the hit to show next, so it moves on even when this one cannot be
    // located. An account deleted since the search costs one false result and does not block the
    // following ones.
    return LocateAccount(findHits_.value(findPos_++));
}

bool TdmAcct::FindNextAccount()
{
    if (!CanFindNext())
        return false;
    return LocateAccount(findHits_.value(findPos_++));
}

void TdmAcct::CloseFind()
{
    findHits_.clear();
    findPos_ = 0;
}

// The item an account belongs under: its parent account, or its entity when it has no parent. Null
// when that item is not loaded.
QTreeWidgetItem *TdmAcct::hangingItem(const QString &acct, const QVariant &parent) const
{
    if (parent.isNull() || parent.toString().isEmpty()) {
        TEntityNode *e = FindEntityNode(EntityOfAccount(layout_, acct));
        return e ? e->TreeNode : nullptr;
    }
    TAccountNode *p = FindAccountNode(parent.toString());
    return p ? p->TreeNode : nullptr;
}

// Call it after the row has been written, as the text and header flag are re-read from the table.
// A known node is refreshed where it stands; a change of parent is the work of MoveAccountNode.
// When the place it belongs is not loaded, nothing is added.
void TdmAcct::UpdateAccountNode(const QString &acct, bool select)
{
    const QVariantList r = accountRow(acct);
    if (r.isEmpty())
        return;
    TAccountNode *n = FindAccountNode(acct);
    if (n) {
        n->Desc = r.value(2).toString();
        n->Header = r.value(3).toBool();
        n->TreeNode->setText(0, n->Acct + s(" - ") + n->Desc);
        showKind(n->TreeNode, n);
    } else if (QTreeWidgetItem *under = hangingItem(acct, r.value(1))) {
        // A parent still showing its placeholder reads its children on opening.
        if (under->childCount() == 1 && dynamic_cast<TFakeNode *>(NodeOf(under->child(0)))) {
            // Opening the parent reads its whole level, the new account included, so adding a node
            // by hand as well would show it twice.
            under->setExpanded(true);
            n = FindAccountNode(acct);
        } else {
            auto node = std::make_unique<TAccountNode>();
            node->Acct = acct;
            node->Desc = r.value(2).toString();
            node->Header = r.value(3).toBool();
            addItem(under, node.get(), node->Acct + s(" - ") + node->Desc);
            n = node.get();
            nodes_.push_back(std::move(node));
            under->sortChildren(0, Qt::AscendingOrder);
        }
    }
    if (select && n)
        tree_->setCurrentItem(n->TreeNode);
}

// Places the item by the parent now stored in the table, so the row has to be updated beforehand.
// If the new parent is not loaded, the item stays where it is.
void TdmAcct::MoveAccountNode(const QString &acct, bool select)
{
    const QVariantList r = accountRow(acct);
    TAccountNode *n = FindAccountNode(acct);
    if (r.isEmpty() || !n)
        return;
    QTreeWidgetItem *under = hangingItem(acct, r.value(1));
    if (!under)
        return;
    QTreeWidgetItem *item = n->TreeNode;
    // Taking an item out of the tree does not delete it, so its children and the node's TreeNode
    // pointer stay valid through the move.
    if (QTreeWidgetItem *old = item->parent())
        old->takeChild(old->indexOfChild(item));
    else
        tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(item));
    under->addChild(item);
    under->sortChildren(0, Qt::AscendingOrder);
    if (select)
        tree_->setCurrentItem(item);
}

// Removes the first child until none is left. Accounts go through RemoveAccountNode, which comes
// back here for their own children, so the records of the whole branch are freed too.
void TdmAcct::clearChildren(QTreeWidgetItem *item)
{
    while (item->childCount() > 0) {
        QTreeWidgetItem *child = item->child(0);
        TNode *node = NodeOf(child);
        if (auto *a = dynamic_cast<TAccountNode *>(node)) {
            RemoveAccountNode(a->Acct);
        } else {
            delete item->takeChild(0);
            freeNode(node);
        }
    }
}

void TdmAcct::RemoveAccountNode(const QString &acct)
{
    TAccountNode *n = FindAccountNode(acct);
    if (!n)
        return;
    // Must come before the delete: deleting an item takes its child items with it, but their
    // records would stay in nodes_ with dangling TreeNode pointers.
    clearChildren(n->TreeNode);
    delete n->TreeNode;
    // Kept last because `acct` may be a reference to this node's own Acct, as it is when
    // clearChildren calls.
    freeNode(n);
}

bool TdmAcct::AccountUsage(const QString &acct, QString &usage)
{
    return ad::AccountUsage(*con_, layout_, acct, usage);
}

// ---- copying accounts

void TdmAcct::ReplicateAccounts(TNode *node, const QString &target, bool toEntity, bool keepExisting)
{
    auto *acctNode = dynamic_cast<TAccountNode *>(node);
    auto *entityNode = dynamic_cast<TEntityNode *>(node);
    if (!acctNode && !entityNode)
        return;
    const AccountLayout &L = layout_;
    // Swaps one segment and keeps the other two. Entity 01, cost centre 100, account 5000 with
    // target 02 becomes 02, 100, 5000 when copying to an entity; with target 200 as a cost centre
    // it becomes 01, 200, 5000.
    const auto mapped = [&](const QString &a) {
        return toEntity ? BuildFullAccount(L, target, CostCentreOfAccount(L, a), AccountOfAccount(L, a))
                        : BuildFullAccount(L, EntityOfAccount(L, a), target, AccountOfAccount(L, a));
    };
    // The copy runs on a cloned connection, so its transaction stays apart from con_. The tree is
    // refreshed through con_ and therefore has to wait for the commit.
    db::ConnectionPtr trans = con_->clone();
    db::Connection &t = *trans;
    QString sourceAcct;
    // A copy hangs under the copy of its parent, except when copying between cost centres and the
    // parent lies in a different cost centre from the source. Such a header is shared: an account
    // of 200 under a header of 000, copied to 300, still hangs under 000.
    const auto newParentOf = [&](const QString &source, const QVariant &parent) -> QVariant {
        if (parent.isNull() || parent.toString().isEmpty())
            return QVariant(QMetaType::fromType<QString>());
        const QString p = parent.toString();
        if (!toEntity && CostCentreOfAccount(L, p) != CostCentreOfAccount(L, source))
            return p;
        return mapped(p);
    };
    // Inserts the account before its children, so a parent exists by the time they name it.
    // `given` overrides the mapped number for the account itself; children are passed an empty one
    // and are mapped.
    std::function<void(const QString &, bool, const QString &)> copyAccount = [&](const QString &src, bool deep,
                                                                                 const QString &given) {
        const QVariantList r =
            t.row(s("SELECT Acct, [Type], Class, BdgtCat, Header, InvAcct, [Desc], Parent FROM Acct WHERE Acct = :A"),
                  {{s("A"), src}});
        if (r.isEmpty())
            return;
        const QString dest = given.isEmpty() ? mapped(src) : given;
        // An account that exists, or that another program makes meanwhile, is
        // kept: the insert itself waits for that program and skips it.
        t.execute(s("INSERT INTO Acct (Acct, [Type], Class, BdgtCat, Header, InvAcct, [Desc], Parent) "
                    "VALUES (:A, :T, :C, :B, :H, :I, :D, :P) ON CONFLICT (Acct) DO NOTHING"),
                  {{s("A"), dest},
                   {s("T"), r.value(1)},
                   {s("C"), r.value(2)},
                   {s("B"), r.value(3)},
                   {s("H"), r.value(4).toBool()},
                   {s("I"), r.value(5).toBool()},
                   {s("D"), r.value(6)},
                   {s("P"), newParentOf(src, r.value(7))}});
        if (deep && r.value(4).toBool())
            for (const QVariantList &c : QueryRows(t, s("SELECT Acct FROM Acct WHERE Parent = :P ORDER BY Acct"),
                                                {{s("P"), src}}))
                copyAccount(c.value(0).toString(), true, QString());
    };
    // A header child is checked by the recursive call, which ends with the header's own number, so
    // headers count as well as the accounts below them. The usage text is not needed here.
    std::function<bool(const QString &)> subtreeInUse = [&](const QString &a) {
        QString usage;
        for (const QVariantList &c :
             QueryRows(t, s("SELECT Acct, Header FROM Acct WHERE Parent = :P"), {{s("P"), a}})) {
            const QString child = c.value(0).toString();
            if (c.value(1).toBool() ? subtreeInUse(child) : ad::AccountUsage(t, L, child, usage))
                return true;
        }
        return ad::AccountUsage(t, L, a, usage);
    };
    std::function<void(const QString &)> deleteSubtree = [&](const QString &a) {
        for (const QVariantList &c :
             QueryRows(t, s("SELECT Acct, Header FROM Acct WHERE Parent = :P"), {{s("P"), a}})) {
            const QString child = c.value(0).toString();
            if (c.value(1).toBool())
                deleteSubtree(child);
            else
                t.execute(s("DELETE FROM Acct WHERE Acct = :A"), {{s("A"), child}});
        }
        t.execute(s("DELETE FROM Acct WHERE Acct = :A"), {{s("A"), a}});
    };
    const auto topLevelOf = [&](const QString &entity) {
        QStringList out;
        for (const QVariantList &r :
             QueryRows(t, s("SELECT Acct FROM Acct WHERE Acct LIKE :P AND Parent IS NULL ORDER BY Acct"),
                    {{s("P"), AccountPattern(L, db::likeEscape(entity), SegmentWildcard(L.cstCtrLen),
                                             SegmentWildcard(L.acctLen))}}))
            out << r.value(0).toString();
        return out;
    };
    const auto refuseUsed = [] { throw EZarnException(s("Unable to remove old accounts as one or more are used.")); };

    QString newTop;
    QStringList removed;
    {
        db::Transaction tx(t);
        if (acctNode) {
            sourceAcct = acctNode->Acct;
            if (t.row(s("SELECT Acct FROM Acct WHERE Acct = :A"), {{s("A"), sourceAcct}}).isEmpty())
                return;
            // The chain of headers above the copy exists in the target first.
            for (const QString &a : ancestorsOf(sourceAcct)) {
                // A header from another cost centre is passed as its own destination. It already
                // exists, so the insert skips it and the shared header stays as it is.
                const bool keep = !toEntity && CostCentreOfAccount(L, a) != CostCentreOfAccount(L, sourceAcct);
                copyAccount(a, false, keep ? a : mapped(a));
            }
            newTop = mapped(sourceAcct);
            if (!keepExisting) {
                // Usage is checked over the whole branch before the first delete, and the
                // exception leaves the block ahead of the commit.
                if (subtreeInUse(newTop))
                    refuseUsed();
                deleteSubtree(newTop);
                removed << newTop;
            }
            copyAccount(sourceAcct, true, QString());
        } else {
            if (!keepExisting) {
                const QStringList old = topLevelOf(target);
                // The check goes through the entity's complete top level before the loop below
                // deletes from it, so a used account in the last branch refuses the copy before
                // the first branch is touched.
                for (const QString &a : old)
                    if (subtreeInUse(a))
                        refuseUsed();
                for (const QString &a : old) {
                    deleteSubtree(a);
                    removed << a;
                }
            }
            for (const QString &a : topLevelOf(entityNode->Entity))
                copyAccount(a, true, QString());
        }
        tx.commit();
    }
    trans->close();
    // The tree loses the old nodes just after the commit, so a refused or failed copy leaves the
    // window as it was.
    for (const QString &a : removed)
        RemoveAccountNode(a);
    refreshAfterReplicate(newTop, toEntity ? target : QString());
}

// With `newTop` it repairs the tree around that one account; with an empty `newTop` it reloads the
// top level of `targetEntity`, whose accounts were all candidates for change.
void TdmAcct::refreshAfterReplicate(const QString &newTop, const QString &targetEntity)
{
    tree_->setUpdatesEnabled(false);
    if (!newTop.isEmpty()) {
        if (TAccountNode *n = FindAccountNode(newTop)) {
            clearChildren(n->TreeNode);
            LoadAccountNodes(n, nullptr);
        } else {
            // Hang the nearest missing ancestor under the nearest shown item.
            QString reached = newTop;
            // Climbs from the new account until a shown item is found to hang something under. If
            // just T is shown and N was copied under H under T, N finds no H, so H is added under
            // T with a placeholder, and N appears when H is opened. `reached` is not in the tree
            // at any step, or it would have been found as the parent one step earlier.
            for (;;) {
                const QVariantList r = accountRow(reached);
                if (r.isEmpty())
                    break;
                if (QTreeWidgetItem *under = hangingItem(reached, r.value(1))) {
                    // A parent that still has its placeholder needs nothing added: it will read
                    // the new account along with the others when it is opened.
                    if (!(under->childCount() == 1 && dynamic_cast<TFakeNode *>(NodeOf(under->child(0))))) {
                        auto node = std::make_unique<TAccountNode>();
                        node->Acct = reached;
                        node->Desc = r.value(2).toString();
                        node->Header = r.value(3).toBool();
                        QTreeWidgetItem *item = addItem(under, node.get(), node->Acct + s(" - ") + node->Desc);
                        nodes_.push_back(std::move(node));
                        under->sortChildren(0, Qt::AscendingOrder);
                        if (r.value(3).toBool() &&
                            con_->scalar(s("SELECT COUNT(Acct) Used FROM Acct WHERE Parent = :A"), {{s("A"), reached}})
                                    .toInt() != 0) {
                            auto fake = std::make_unique<TFakeNode>();
                            addItem(item, fake.get(), QString());
                            nodes_.push_back(std::move(fake));
                        }
                    }
                    break;
                }
                if (r.value(1).isNull() || r.value(1).toString().isEmpty())
                    break;
                reached = r.value(1).toString();
            }
        }
    } else if (TEntityNode *e = FindEntityNode(targetEntity)) {
        clearChildren(e->TreeNode);
        LoadAccountNodes(nullptr, e);
    }
    tree_->setUpdatesEnabled(true);
}

} // namespace zarn::ad
