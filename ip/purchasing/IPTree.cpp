/*
 * Shows purchase orders in a tree of four levels: state, vendor, order kind and order. A level is
 * read only when the node above it is first opened: expanding() has the lazy tree call load(),
 * which looks at the kind in the node's data and runs the loader for the level below. Those
 * loaders share one IP table and one vendor query in the data module, so each of them sets its
 * source up again before reading. Find runs a query of its own, and locate() turns that query's
 * current row into a path through the same nodes, opening unread branches on the way. FindNext
 * depends on the cursor that Find leaves open.
 */
#include "zarn/ip/IPTree.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/SqlTranslator.h"

#include <QTreeWidget>

namespace zarn::ip {

using sqlstatements::IPOrderState;
using sqlstatements::IPStateCondition;
using sqlstatements::IPStateIndex;
using sqlstatements::TIPFlags;
using sqlstatements::TIPState;
using sqlstatements::ipsBackOrder;
using sqlstatements::ipsCancelled;
using sqlstatements::ipsClosed;
using sqlstatements::ipsPosted;
using sqlstatements::ipsReceipted;
using sqlstatements::ipsUnposted;

namespace {

// One top-level node. The image number is meant for the orders below the root; Build gives the
// root itself no image, so its data keeps 0.
struct StateRoot {
    TIPState state;
    const char *caption;
    int orderImage;
};

// The roots in the order of their captions.
constexpr StateRoot kRoots[] = {
    {ipsBackOrder, "Back Orders.", 5},     {ipsCancelled, "Cancelled Orders.", 3}, {ipsClosed, "Closed Orders.", 4},
    {ipsPosted, "Posted Orders.", 2},      {ipsReceipted, "Receipted Orders.", 6}, {ipsUnposted, "Unposted Orders.", 1},
};

// Finds an order's image from the state number in its node data: a posted order gets 2, an
// unposted one 1. A state without a root gives 0.
int orderImage(quint8 state)
{
    for (const StateRoot &r : kRoots)
        if (r.state == state)
            return r.orderImage;
    return 0;
}

// Builds the data that a new node takes over. Key means something different on each level: empty
// for a state, the vendor's ID, the kind's letter, or the order's number. Overlay is left alone
// here; loadOrders sets it afterwards.
std::unique_ptr<TIPTreeNodeData> nodeData(quint8 kind, quint8 state, const QString &key = {}, int image = 0)
{
    auto d = std::make_unique<TIPTreeNodeData>();
    d->Kind = kind;
    d->State = state;
    d->Key = key;
    d->Image = image;
    return d;
}

// The connection for a tree that was given none. The result is null when there is no system data
// module or it has no main connection.
db::ConnectionPtr programConnection()
{
    TdmSys *dm = dmSys();
    return dm && dm->MainCon() ? dm->MainCon()->shared_from_this() : db::ConnectionPtr();
}

} // namespace

// Prepares the table and both queries on one connection without reading anything. A column that
// loadKinds or loadOrders starts to read from tblIP_ must be added to this subset too.
TDMIPTree::TDMIPTree(db::ConnectionPtr con, QObject *parent)
    : QObject(parent), tblIP_(con, QStringLiteral("IP")), qryFind_(con), qryLoadVend_(con)
{
    // What the levels show: a kind's letter, an order's caption.
    tblIP_.setFieldSubset({QStringLiteral("ID"), QStringLiteral("TYPE"), QStringLiteral("NUMBER"),
                           QStringLiteral("PONUMBER"), QStringLiteral("POTYPE"), QStringLiteral("RMA")});
    // Opened by the level that reads it, on its state and vendor.
}

TDMIPTree::~TDMIPTree()
{
    tblIP_.close();
}

// Leaves the query open on the state's vendors; the caller reads it and closes it. The join gives
// a row for each order, so DISTINCT is what makes a vendor with three such orders appear once.
void TDMIPTree::LoadVendors(TIPState state)
{
    qryLoadVend_.close();
    qryLoadVend_.setSql(QStringList{QStringLiteral("SELECT DISTINCT V.Company, V.ID"),
                                    // Only vendors with orders: a vendor without any would
                                    // meet the unposted state's rule with every flag empty.
                                    QStringLiteral("FROM Vend V INNER JOIN IP I ON V.ID=I.ID"),
                                    QStringLiteral("WHERE ") + IPStateCondition(state, QStringLiteral("I")),
                                    QStringLiteral("ORDER BY V.Company")});
    qryLoadVend_.open();
}

// Asks about all the states in a single SELECT with one CASE column for each, so column i answers
// for states[i]. The list must not be empty, or the SELECT would have no columns.
std::vector<bool> TDMIPTree::HaveOrders(const std::vector<TIPState> &states)
{
    QStringList probes;
    for (const TIPState state : states)
        probes << QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM IP I WHERE %1) THEN 1 ELSE 0 END")
                      .arg(IPStateCondition(state, QStringLiteral("I")));
    const QVariantList found = tblIP_.connection().row(QStringLiteral("SELECT ") + probes.join(QStringLiteral(", ")));
    std::vector<bool> have;
    for (qsizetype i = 0; i < qsizetype(states.size()); ++i)
        have.push_back(found.value(i).toInt() != 0);
    return have;
}

void TDMIPTree::OpenVendorOrders(TIPState state, const QString &vendor)
{
    // Index and range are set while closed, so the orders are read once and
    // not again at each step.
    tblIP_.close();
    tblIP_.setIndexName(IPStateIndex(state));
    // The range starts at kind Z and the last possible date and ends at the vendor alone, so the
    // walk goes from high kind letters and late dates downwards. loadKinds needs this grouping by
    // kind.
    tblIP_.setRange({vendor, QStringLiteral("Z"), QDate(9999, 12, 31)}, {vendor});
    tblIP_.open();
}

// Joins the two halves of lazy loading: expanding() hears that a node is being opened, and load()
// supplies its children. The data module is a child of this object and goes with it, while tree_
// has to be deleted in the destructor.
TIPTree::TIPTree(QTreeWidget *treeView, db::ConnectionPtr con, QObject *parent)
    : QObject(parent), dm_(new TDMIPTree(con ? con : programConnection(), this)),
      tree_(new orders::TLazyTree(treeView, [this](QTreeWidgetItem *node) { expanding(node); }))
{
    tree_->SetLoader([this](QTreeWidgetItem *node) { load(node); });
}

TIPTree::~TIPTree()
{
    // The view stays the caller's, without the nodes and without this
    // tree's hold on its expanding.
    tree_->Clear();
    delete tree_;
}

const TIPTreeNodeData *TIPTree::NodeData(const QTreeWidgetItem *node)
{
    return orders::TLazyTree::DataAs<TIPTreeNodeData>(node);
}

// Gives null when the state has no root, as before Build or after Clear; child() accepts that
// null, so locate() need not test for it.
QTreeWidgetItem *TIPTree::Root(TIPState state) const
{
    QTreeWidget *view = tree_->View();
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (const TIPTreeNodeData *d = NodeData(view->topLevelItem(i)); d && d->Kind == inkState && d->State == state)
            return view->topLevelItem(i);
    return nullptr;
}

void TIPTree::Clear()
{
    QTreeWidget *view = tree_->View();
    view->setUpdatesEnabled(false);
    tree_->Clear();
    view->setUpdatesEnabled(true);
}

void TIPTree::Build()
{
    built_ = true;
    Clear();
    QTreeWidget *view = tree_->View();
    view->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> roots;
    std::vector<TIPState> states;
    for (const StateRoot &r : kRoots)
        states.push_back(r.state);
    // Only a state that has orders can be opened.
    const std::vector<bool> have = dm_->HaveOrders(states);
    // kRoots, states and have run in parallel, so index i must mean the same state in all three.
    for (size_t i = 0; i < states.size(); ++i)
        roots << orders::TLazyTree::NewNode(QLatin1String(kRoots[i].caption), nodeData(inkState, states[i]), have[i]);
    tree_->AddNodes(nullptr, roots);
    view->setUpdatesEnabled(true);
}

void TIPTree::Rebuild()
{
    Clear();
    Build();
}

// Reads a branch the first time it is opened. A branch that is already loaded returns at once, so
// closing and reopening it costs no query.
void TIPTree::expanding(QTreeWidgetItem *node)
{
    if (!orders::TLazyTree::IsUnloaded(node))
        return;
    QTreeWidget *view = tree_->View();
    view->setUpdatesEnabled(false);
    // Turns the view's updates back on when the scope ends, also when loading throws. Without it a
    // failed query would leave the view frozen.
    struct Restore {
        QTreeWidget *view;
        ~Restore() { view->setUpdatesEnabled(true); }
    } restore{view};
    tree_->Load(node);
}

// Chooses the loader for the level below the node. Orders are leaves and placeholders hold
// nothing, so both fall through to the default.
void TIPTree::load(QTreeWidgetItem *node)
{
    const TIPTreeNodeData *d = NodeData(node);
    if (!d)
        return;
    switch (d->Kind) {
    case inkState:
        loadVendors(node);
        break;
    case inkVendor:
        loadKinds(node);
        break;
    case inkOrderKind:
        loadOrders(node);
        break;
    default:
        break;
    }
}

void TIPTree::loadVendors(QTreeWidgetItem *node)
{
    const auto state = TIPState(NodeData(node)->State);
    dm_->LoadVendors(state);
    QList<QTreeWidgetItem *> vendors;
    db::Query &q = dm_->qryLoadVend_;
    // The ID goes into the node exactly as read, because it later serves as the range key in
    // OpenVendorOrders and is compared untrimmed in locate().
    for (q.first(); !q.eof(); q.next())
        vendors << orders::TLazyTree::NewNode(q[QStringLiteral("Company")].asString(),
                                              nodeData(inkVendor, state, q[QStringLiteral("ID")].asString()), true);
    q.close();
    tree_->AddNodes(node, vendors);
}

// Makes one node for each run of equal kind letters, which works only because the rows arrive
// grouped by kind. Rows P, P, M and blank give three nodes: customer, multi and stock.
void TIPTree::loadKinds(QTreeWidgetItem *node)
{
    const TIPTreeNodeData *d = NodeData(node);
    dm_->OpenVendorOrders(TIPState(d->State), d->Key);
    db::Table &t = dm_->tblIP_;
    QList<QTreeWidgetItem *> kinds;
    // The start value cannot be the empty string, because empty is itself a kind: a vendor with
    // nothing but blank-kind orders would then get no node at all.
    QString previous = QStringLiteral("Z");
    for (; !t.eof(); t.next()) {
        // A stock order's kind may be empty, NULL or a blank: one kind, as
        // its orders are found by the trimmed letter.
        const QString type = t[QStringLiteral("TYPE")].asString().trimmed();
        if (type == previous)
            continue;
        previous = type;
        const bool customer = type == QLatin1String("P"), multi = type == QLatin1String("M");
        const QString caption = customer ? QStringLiteral("Customer Orders.")
                                : multi  ? QStringLiteral("Multi. Orders.")
                                         : QStringLiteral("Stock Orders.");
        // The stock key is a blank that trims to the empty letter, which is what loadOrders and
        // locate() compare with.
        const QString key = customer || multi ? type : QStringLiteral(" ");
        kinds << orders::TLazyTree::NewNode(caption, nodeData(inkOrderKind, d->State, key), true);
    }
    tree_->AddNodes(node, kinds);
}

// Lists the orders of one kind. The node knows its state and kind, and the vendor comes from its
// parent; the range covers all the vendor's orders in that state, so other kinds are skipped row
// by row.
void TIPTree::loadOrders(QTreeWidgetItem *node)
{
    const TIPTreeNodeData *d = NodeData(node);
    const QString wanted = d->Key.trimmed();
    dm_->OpenVendorOrders(TIPState(d->State), NodeData(node->parent())->Key);
    db::Table &t = dm_->tblIP_;
    QList<QTreeWidgetItem *> nodes;
    for (; !t.eof(); t.next()) {
        const QString type = t[QStringLiteral("TYPE")].asString().trimmed();
        if (type != wanted)
            continue;
        const QString number = t[QStringLiteral("NUMBER")].asString();
        QString caption = (t[QStringLiteral("RMA")].asBoolean() ? QStringLiteral("RMA. # : ") : QStringLiteral("PO. # : ")) +
                          number.trimmed();
        if (type == QLatin1String("P")) {
            const QString docType = t[QStringLiteral("POTYPE")].asString();
            caption += docType == QLatin1String("I")   ? QStringLiteral(" Inv. # ")
                       : docType == QLatin1String("O") ? QStringLiteral(" Ord. # ")
                                                       : QStringLiteral(" Doc  # ");
            caption += t[QStringLiteral("PONUMBER")].asString().trimmed();
        }
        // The number is kept as stored, since locate() compares it without trimming; only the
        // caption is trimmed.
        auto data = nodeData(inkOrder, d->State, number, orderImage(d->State));
        data->Overlay = type == QLatin1String("P") ? 0 : type == QLatin1String("M") ? 2 : 1;
        nodes << orders::TLazyTree::NewNode(caption, std::move(data), false);
    }
    tree_->AddNodes(node, nodes);
}

// Starts a new search and selects its first hit. The value of by picks the column: 0 to 3 and the
// default look for the text anywhere in it, 4 wants a date and 5 the whole trimmed number. The
// result is false when no row matches or when the hit has no node in the tree. An unreadable date
// raises 6023, and a query that fails to open raises 6142 with the cause attached.
bool TIPTree::Find(const QString &text, int by)
{
    const QString wanted = by == 4 ? text : text.trimmed().toUpper();
    QString condition;
    QVariant value;
    switch (by) {
    case 0:
        condition = QStringLiteral("AND UPPER(I.ID) LIKE :FIND");
        break;
    case 1:
        condition = QStringLiteral("AND UPPER(I.NUMBER) LIKE :FIND");
        break;
    case 2:
        condition = QStringLiteral("AND UPPER(I.PONUMBER) LIKE :FIND");
        break;
    case 3:
        condition = QStringLiteral("AND UPPER(I.CUSTID) LIKE :FIND");
        break;
    case 4: {
        const std::optional<QDate> date = db::readShortDate(wanted.trimmed());
        if (!date)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        condition = QStringLiteral("AND I.\"DATE\" = :FIND");
        value = *date;
        break;
    }
    case 5:
        condition = QStringLiteral("AND TRIM(I.NUMBER) = :FIND");
        value = wanted;
        break;
    default:
        condition = QStringLiteral("AND UPPER(TRIM(V.COMPANY)) LIKE :FIND");
        break;
    }
    // Only the date and whole-number cases have set a value by now; the others compare with LIKE
    // and need a pattern.
    if (!value.isValid())
        value = db::likeContains(wanted);
    db::Query &q = dm_->qryFind_;
    q.close();
    q.clearParams();
    q.setSql(QStringList{QStringLiteral("SELECT I.ID, I.TYPE, I.NUMBER, I.POSTED, I.CLOSED, I.PORECEIPT, I.CANCELED, "
                                        "I.APDOCKET, V.COMPANY, I.\"DATE\" FROM IP I INNER JOIN VEND V ON I.ID = V.ID"),
                         QStringLiteral("WHERE 0=0"), condition,
                         // A stock order's empty kind sorts last on both backends, as in the tree.
                         QStringLiteral("ORDER BY V.COMPANY, I.ID, COALESCE(I.TYPE, '') DESC, I.\"DATE\" DESC")});
    q.setParam(QStringLiteral("FIND"), value);
    try {
        q.open();
    } catch (const std::exception &) {
        throw EZarnException(6142, {}, {}, std::current_exception());
    }
    q.first();
    if (q.eof())
        return false;
    return locate();
}

// Moves to the next hit of the last Find. It returns false without a search, or once the cursor
// has passed the last row.
bool TIPTree::FindNext()
{
    db::Query &q = dm_->qryFind_;
    if (!q.isActive() || q.eof())
        return false;
    // On the last hit the search stays there: it is selected once more.
    q.next();
    return locate();
}

// Finds the first child that matches, reading the branch if needed. Null in gives null out, so
// locate() can chain the levels and test only the last result.
QTreeWidgetItem *TIPTree::child(QTreeWidgetItem *node, const std::function<bool(const TIPTreeNodeData &)> &match)
{
    if (!node || node->childCount() == 0)
        return nullptr;
    // A branch not read yet is read now: only the path to the hit is.
    if (orders::TLazyTree::IsUnloaded(node))
        tree_->Expand(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (const TIPTreeNodeData *d = NodeData(node->child(i)); d && d->Kind != inkPlaceholder && match(*d))
            return node->child(i);
    return nullptr;
}

// Walks from the state's root through vendor and kind to the order of the query's current row. The
// state comes from the row's flags, so IPOrderState has to agree with IPStateCondition, which
// decides what each root lists. When any level is missing, the selection stays as it was and
// OnClick is not called.
bool TIPTree::locate()
{
    db::Query &q = dm_->qryFind_;
    TIPFlags flags;
    flags.Posted = q[QStringLiteral("POSTED")].asBoolean();
    flags.POReceipt = q[QStringLiteral("PORECEIPT")].asBoolean();
    flags.Closed = q[QStringLiteral("CLOSED")].asBoolean();
    flags.APDocket = q[QStringLiteral("APDOCKET")].asBoolean();
    flags.Canceled = q[QStringLiteral("CANCELED")].asBoolean();
    const QString vendor = q[QStringLiteral("ID")].asString();
    const QString type = q[QStringLiteral("TYPE")].asString().trimmed();
    const QString number = q[QStringLiteral("NUMBER")].asString();
    QTreeWidgetItem *node = Root(IPOrderState(flags));
    node = child(node, [&](const TIPTreeNodeData &d) { return d.Key == vendor; });
    node = child(node, [&](const TIPTreeNodeData &d) { return d.Key.trimmed() == type; });
    node = child(node, [&](const TIPTreeNodeData &d) { return d.Key == number; });
    if (!node)
        return false;
    tree_->SelectNode(node);
    if (OnClick)
        OnClick(node);
    return true;
}

} // namespace zarn::ip
