/*
 * Shows one customer's documents in a tree widget, as kind, status group, year, document and,
 * below group quotes, the member quotes. Build adds only the kinds that have documents; lower
 * levels are filled when a node is expanded. Opening a kind reads its documents in one statement,
 * and the entries are then moved down from group to year to document nodes with no further query.
 * Find and Locate query for a document and walk the same levels by node data, so the rule that
 * assigns a status group must be the same for loading and searching. The customer must be set
 * before the tree is built or searched.
 */
#include "zarn/orders/DocTree.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/orders/OutputSettings.h"
#include "zarn/picklists/DocPickBase.h"

#include "zarn/db/Schema.h"

#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSqlQuery>
#include <QStringBuilder>
#include <QTreeWidget>
#include <algorithm>
#include <map>

namespace zarn::orders {

namespace {

// One top-level branch. The position in groups is also the index of the document list and count in
// ExpandTypeNode, and the caption at the same position belongs to it. Captions are message
// numbers, resolved by LoadZarnResString when nodes are made.
struct KindInfo {
    QChar letter;
    int caption;
    QChar groups[2];
    int groupCaptions[2];
};

// In the order the branches are shown.
const KindInfo Kinds[] = {
    {u'C', 247, {u'W', u'P'}, {357, 358}},
    {u'I', 246, {u'W', u'P'}, {357, 358}},
    {u'O', 353, {u'C', u'O'}, {359, 360}},
    {u'Q', 355, {u'N', u'V'}, {528, 527}},
    {u'G', 356, {u'N', u'V'}, {528, 527}},
};

// Gives a pointer into the static table, so nobody frees it. A letter without a branch of its own,
// such as M, gives null.
const KindInfo *docKindOf(QChar letter)
{
    for (const KindInfo &k : Kinds)
        if (k.letter == letter)
            return &k;
    return nullptr;
}

// Orders dated within the last 30 days are current.
QDate currentOrdersFrom()
{
    return QDate::currentDate().addDays(-30);
}

// The status group of a document, orders current from `ordersFrom` on.
QChar groupAsOf(QChar type, bool posted, const QDate &date, const QString &typeTo, const QDate &ordersFrom)
{
    // The letters returned for a kind must be the two in its Kinds row: ExpandTypeNode puts
    // whatever isn't the first letter in the second group, and the search compares the letter with
    // the group node's text.
    if (type == u'I' || type == u'C')
        return posted ? u'P' : u'W';
    // The cutoff day itself is still current. With today 31 March the cutoff is 1 March: an order
    // of 1 March gives C, one of 28 February gives O.
    if (type == u'O')
        return date < ordersFrom ? u'O' : u'C';
    // A quote counts as converted only when its target is something other than a quote type. Blank
    // or "Q" gives N, "I" gives V. The blank test is needed since contains() is true for an empty
    // string.
    const QString to = typeTo.trimmed();
    return !to.isEmpty() && !QStringLiteral("QGM").contains(to) ? u'V' : u'N';
}

// Draws a 16 by 16 page with a coloured band near its top; letters without a colour get a gray
// band. Q, G and M share one colour, so a member looks like its group.
QPixmap paintDocPicture(QChar letter, bool posted)
{
    static const std::map<QChar, QColor> colours{{u'I', QColor(0x2e, 0x7d, 0x32)}, {u'C', QColor(0xc6, 0x28, 0x28)},
                                                 {u'O', QColor(0x15, 0x65, 0xc0)}, {u'Q', QColor(0x8e, 0x24, 0xaa)},
                                                 {u'G', QColor(0x8e, 0x24, 0xaa)}, {u'M', QColor(0x8e, 0x24, 0xaa)}};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const auto it = colours.find(letter);
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 13);
    p.fillRect(4, 3, 8, 3, it == colours.end() ? Qt::gray : it->second);
    if (posted)
        p.drawPixmap(0, 0, ItemOverlayPicture(ovDiscontinued + 2, 16));
    // Painting has to end before the pixmap is handed out, as a painter must not be active on a
    // pixmap that is being copied or returned.
    p.end();
    return pm;
}

// One picture a kind and posted state, painted once: a branch of thousands
// of documents shares a handful.
QIcon docIcon(QChar letter, bool posted)
{
    // The pixmap cache is shared by the whole application, hence the prefix. A posted invoice gets
    // "zarn-doctree-I-1".
    const QString key = QStringLiteral("zarn-doctree-%1-%2").arg(letter).arg(posted ? 1 : 0);
    QPixmap pm;
    // The cache may drop entries when it is full, so a miss can happen at any time and simply
    // paints the picture again.
    if (!QPixmapCache::find(key, &pm)) {
        pm = paintDocPicture(letter, posted);
        QPixmapCache::insert(key, pm);
    }
    return QIcon(pm);
}

// Builds the data a node carries. What text means depends on the level: the group letter for group
// and year nodes, the untrimmed document number for document nodes. Year is set for year nodes
// only.
std::unique_ptr<TDocTreeNodeData> docNodeData(quint8 kind, QChar docType, const QString &text = {}, qint16 year = 0)
{
    auto d = std::make_unique<TDocTreeNodeData>();
    d->Kind = kind;
    d->DocType = docType;
    d->Text = text;
    d->Year = year;
    return d;
}

// A column of a branch's statement, taken as the data layer takes a field
// of its declared type.
struct DeclaredColumn {
    // These defaults remain when the schema has no such table or field, so the value is then
    // coerced as a string of size 0.
    db::FieldType type = db::FieldType::String;
    int size = 0;
    DeclaredColumn(const char *table, const char *field)
    {
        const db::TableDef *t = db::SchemaRegistry::instance().find(QLatin1String(table));
        if (const db::FieldDef *f = t ? t->field(QLatin1String(field)) : nullptr) {
            type = f->type;
            size = f->size;
        }
    }
    QVariant of(QVariant &&v) const { return db::coerceToField(type, size, std::move(v)); }
};

// The columns of a branch's statement, in its order.
struct BranchColumns {
    // Static instances of these look the schema up once, on first use, so the schema must be
    // registered before the first branch is read.
    DeclaredColumn number{"OE", "Number"}, date{"OE", "Date"}, posted{"OE", "Posted"}, jobDesc{"JOBS", "DESC"},
        typeTo{"OE", "TypeTo"};
};

// Runs a statement of the tree forward through the connection's prepared
// statement for its text, handing each row to `row`: the tree keeps what it
// shows and needs no dataset's row cache.
template <typename RowFn>
void readRows(db::Connection &con, const QStringList &sql, const db::Params &params, RowFn &&row)
{
    // The translated text serves both as the key of the prepared statement and as what is
    // executed, so both calls must get the same string.
    const QString native = con.translate(sql.join(QLatin1Char(' ')));
    QSqlQuery q = con.prepareCached(native, params);
    con.execNative(q, native);
    quint64 rows = 0;
    for (; q.next(); ++rows)
        row(std::as_const(q));
    // Releases the result set while keeping the statement prepared, so the next branch with the
    // same text can execute it again.
    q.finish();
    con.noteRowsRead(rows);
}

// Old parameters are cleared because qryFind is reused with different sets: a text search binds
// Text, a date search Date, an amount search Amount. The new values are bound after the SQL is set
// and before the query opens.
void openDocQuery(db::Query &q, const QStringList &sql, const db::Params &params)
{
    q.close();
    q.clearParams();
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here. That
// order has to be qryFind, con_, multiAcct_: qryFind copies the pointer before it is moved away,
// and the settings are read through con_.
TDMOEDocs::TDMOEDocs(db::ConnectionPtr con, QObject *parent)
    : QObject(parent), qryFind(con), con_(std::move(con)), multiAcct_(TOutputSettings::Read(*con_).MultiAcct)
{
}

// Callers rely on the list's layout: entry 0 is SELECT, entry 1 is FROM, and conditions start at
// entry 2. Build replaces entry 0, ExpandTypeNode extends it and reuses everything from entry 2
// on. Conditions may be appended, but nothing may be put in front. The values to bind are added to
// params.
QStringList TDMOEDocs::PrepareQuery(TPrepared which, db::Params &params) const
{
    QStringList sql;
    switch (which) {
    case qryCount: sql << QStringLiteral("SELECT COUNT(*) Qty"); break;
    // What a document's node shows and is grouped by: number, date, job
    // description, posted; quotes add their conversion.
    case qryOE: sql << QStringLiteral("SELECT O.Number, O.[Date], O.Posted, J.[DESC] JOBDESC"); break;
    }
    sql << (which == qryOE ? QStringLiteral("FROM OE O LEFT OUTER JOIN JOBS J ON J.JOBNO = O.JobNo") : QStringLiteral("FROM OE O"))
        << QStringLiteral("WHERE O.ID = :Customer");
    params.insert(QStringLiteral("Customer"), customerID_);
    // The entity restricts the documents only with multiple accounts on and an entity set;
    // otherwise those of all entities are read. Find and Locate repeat this test, so a search sees
    // the same entities as the tree.
    if (multiAcct_ && !entity_.isEmpty()) {
        sql << QStringLiteral("AND O.Entity = :Entity");
        params.insert(QStringLiteral("Entity"), entity_);
    }
    return sql;
}

TOEDocTree::TOEDocTree(db::ConnectionPtr con, QTreeWidget *treeView, QObject *parent)
    : QObject(parent), docs_(new TDMOEDocs(std::move(con), this))
{
    // Expanding a node leads to TreeExpanding, which asks tree_ to load it, and the loader set
    // below fills it through LoadNode. Both callbacks capture this object.
    tree_ = new TLazyTree(treeView, [this](QTreeWidgetItem *node) { TreeExpanding(node); });
    tree_->SetLoader([this](QTreeWidgetItem *node) { LoadNode(node); });
}

TOEDocTree::~TOEDocTree()
{
    // Runs while docs_ still exists: as a child object it is deleted only later, by the QObject
    // base destructor.
    Clear();
}

const TDocTreeNodeData *TOEDocTree::NodeData(const QTreeWidgetItem *node)
{
    return TLazyTree::DataAs<TDocTreeNodeData>(node);
}

void TOEDocTree::Clear()
{
    // Closing the search set also ends a running search, so FindNext can't step on through hits of
    // the customer shown before.
    docs_->qryFind.close();
    tree_->Clear();
}

void TOEDocTree::ShowCustomer(const QString &customerID)
{
    docs_->SetCustomerID(customerID);
    Build();
}

void TOEDocTree::ReloadCustomer(const QString &customerID)
{
    ShowCustomer(customerID);
}

void TOEDocTree::Build()
{
    Clear();
    db::Params params;
    QStringList sql = docs_->PrepareQuery(TDMOEDocs::qryCount, params);
    // Only the column list changes; the customer and entity conditions stay, so a kind is counted
    // over the same documents that its branch will read.
    sql[0] = QStringLiteral("SELECT O.Type, COUNT(O.Type) Qty");
    // Member quotes get no branch of their own. They appear below their group quote, where
    // ExpandYearNode puts them.
    sql << QStringLiteral("AND O.Type <> 'M'") << QStringLiteral("GROUP BY O.Type");
    static const DeclaredColumn type{"OE", "Type"};
    QMap<QChar, int> counts;
    readRows(*docs_->Connection(), sql, params, [&](const QSqlQuery &q) {
        const QString t = type.of(q.value(0)).toString().trimmed();
        // Padding is trimmed first, so "I " counts as I. Blank or longer types are ignored, and a
        // letter missing from Kinds is counted but never shown.
        if (t.size() == 1)
            counts[t.at(0)] = q.value(1).toInt();
    });
    for (const KindInfo &k : Kinds)
        if (counts.value(k.letter) != 0)
            tree_->AddNode(nullptr, LoadZarnResString(k.caption), docNodeData(dnkDocType, k.letter), true)
                ->setIcon(0, docIcon(k.letter, false));
}

void TOEDocTree::TreeExpanding(QTreeWidgetItem *node)
{
    // A node is filled once; collapsing and opening it again must not add its children a second
    // time.
    if (TLazyTree::IsUnloaded(node))
        tree_->Load(node);
}

void TOEDocTree::LoadNode(QTreeWidgetItem *node)
{
    // Document nodes and nodes without data fall through to the default and stay as they are.
    const TDocTreeNodeData *d = NodeData(node);
    switch (d ? d->Kind : 0) {
    case dnkDocType: ExpandTypeNode(node); break;
    case dnkGroup: ExpandGroupNode(node); break;
    case dnkYear: ExpandYearNode(node); break;
    default: break;
    }
}

// Reads all documents of a kind, assigns each to one of its two groups, sorts both lists and hangs
// them on two group nodes. The year level is made from these lists later, without touching the
// database.
void TOEDocTree::ExpandTypeNode(QTreeWidgetItem *node)
{
    const TDocTreeNodeData *d = NodeData(node);
    const KindInfo *k = docKindOf(d->DocType);
    if (!k)
        return;
    // The kind's documents of both status groups and every year, in one
    // statement; each falls in the group Locate looks for it in.
    db::Params params;
    QStringList sql = docs_->PrepareQuery(TDMOEDocs::qryOE, params);
    // The row callback reads columns by position: 0 number, 1 date, 2 posted, 3 job description, 4
    // record number, 5 conversion. Column 5 exists only for kinds grouped by N and V, so it must
    // be appended last and read only for them.
    const bool byConversion = k->groups[0] == u'N';
    // Documents of one day are shown in the order they were written.
    sql[0] += QStringLiteral(", O.") + QLatin1String(db::RecNoColumn);
    if (byConversion)
        sql[0] += QStringLiteral(", O.TypeTo");
    sql << QStringLiteral("AND O.Type = :Type");
    params.insert(QStringLiteral("Type"), QString(k->letter));
    // Taken after the type condition was added, so ReadMembers selects exactly the group quotes
    // read here, with the same params.
    const QStringList where = sql.mid(2); // after SELECT and FROM
    // Each value taken as the data layer takes a field of its type.
    static const BranchColumns columns;
    QList<TDocTreeEntry> docs[2];
    int counted[2] = {0, 0}; // undated documents too: the group opens, showing none
    // Fetched once, so that every order of this load is judged against the same day.
    const QDate ordersFrom = currentOrdersFrom();
    readRows(*docs_->Connection(), sql, params, [&](const QSqlQuery &q) {
        const QDate dated = columns.date.of(q.value(1)).toDate();
        // An order's group is told by its date: without one it is in neither.
        if (!dated.isValid() && k->letter == u'O')
            return;
        const bool isPosted = columns.posted.of(q.value(2)).toBool();
        const QChar group = groupAsOf(k->letter, isPosted, dated, byConversion ? columns.typeTo.of(q.value(5)).toString() : QString(),
                                      ordersFrom);
        const int g = group == k->groups[0] ? 0 : 1;
        // Counted before the date test. A posted invoice without a date raises counted[1] to 1 but
        // adds no entry, since it has no year to stand under.
        ++counted[g];
        if (!dated.isValid())
            return;
        TDocTreeEntry e;
        e.Number = columns.number.of(q.value(0)).toString();
        const QString desc = columns.jobDesc.of(q.value(3)).toString();
        // The number "  1042" with description "Kitchen" becomes "1042 Kitchen", and without a
        // description "1042". The outer trim removes the gap left by a blank part.
        e.Caption = desc.isEmpty() ? e.Number.trimmed() : QString(e.Number.trimmed() % QLatin1Char(' ') % desc).trimmed();
        e.Date = dated;
        e.Posted = isPosted;
        e.RecNo = q.value(4).toLongLong();
        docs[g].append(std::move(e));
    });
    // Newest first, documents of one day as they were written. Sorted here:
    // the statement reads the index, in no order the tree shows.
    for (QList<TDocTreeEntry> &list : docs)
        std::sort(list.begin(), list.end(), [](const TDocTreeEntry &a, const TDocTreeEntry &b) {
            // Records 12 and 9 of 5 May and record 20 of 6 May come out as 20, 9, 12.
            return a.Date != b.Date ? a.Date > b.Date : a.RecNo < b.RecNo;
        });
    // Members are written into the entries, so this has to happen before the loop below moves the
    // lists into the nodes.
    if (k->letter == u'G')
        ReadMembers(where, params, docs);
    QList<QTreeWidgetItem *> groups;
    for (int g = 0; g < 2; ++g) {
        auto data = docNodeData(dnkGroup, k->letter, QString(k->groups[g]));
        data->Documents = std::move(docs[g]);
        // A group with no documents is still shown, but as a node that can't be opened.
        groups.append(TLazyTree::NewNode(LoadZarnResString(k->groupCaptions[g]), std::move(data), counted[g] != 0));
        groups.last()->setIcon(0, docIcon(k->letter, k->groups[g] == u'P'));
    }
    tree_->AddNodes(node, groups);
}

// Attaches the member quotes to the entries of their group quotes. The hash points straight into
// the two lists, so neither may grow or be reordered while it is in use.
void TOEDocTree::ReadMembers(const QStringList &where, const db::Params &params, QList<TDocTreeEntry> (&groups)[2])
{
    // The member quotes of every group of the kind, in one statement.
    QHash<QString, TDocTreeEntry *> byNumber;
    for (QList<TDocTreeEntry> &docs : groups)
        for (TDocTreeEntry &e : docs)
            byNumber.insert(e.Number, &e);
    // The conditions passed in use the alias O, which must therefore stand for the group quote
    // here. The left joins keep a member whose own document or area is missing; its area
    // description is then empty.
    QStringList members{QStringLiteral("SELECT G.PARENT, G.QUOTE, A.[DESC] AREADESC"),
                        QStringLiteral("FROM ((OEQuoteGrps G INNER JOIN OE O ON O.NUMBER = G.PARENT AND O.TYPE = 'G')"),
                        QStringLiteral("LEFT OUTER JOIN OE M ON M.NUMBER = G.QUOTE AND M.TYPE = G.QuoteType)"),
                        QStringLiteral("LEFT OUTER JOIN OEArea A ON A.CODE = M.AREA")};
    members << where << QStringLiteral("ORDER BY G.PARENT, G.QUOTE");
    db::Query q(docs_->Connection());
    openDocQuery(q, members, params);
    const db::Field &parent = q[QStringLiteral("PARENT")], &quote = q[QStringLiteral("QUOTE")],
                    &areaDesc = q[QStringLiteral("AREADESC")];
    // A parent without an entry, such as an undated group quote, yields null and its members are
    // skipped.
    for (; !q.eof(); q.next())
        if (TDocTreeEntry *group = byNumber.value(parent.asString())) {
            const QString member = quote.asString();
            // The number is kept as read, and only the caption is trimmed and cut. Member "  1043"
            // in area "Kitchen" shows "1043 Kitchen", and without an area "1043".
            group->Members.append({member, (member.trimmed() + QLatin1Char(' ') + areaDesc.asString().left(25)).trimmed()});
        }
}

void TOEDocTree::ExpandGroupNode(QTreeWidgetItem *node)
{
    // The group's documents were read with its kind; newest year first.
    auto *d = TLazyTree::DataAs<TDocTreeNodeData>(node);
    // Iterates from the highest year down. Entries are appended in their sorted order, so each
    // year stays newest first: March 2024, January 2024 and November 2023 give 2024 with two
    // entries and 2023 with one.
    std::map<int, QList<TDocTreeEntry>, std::greater<int>> years;
    for (TDocTreeEntry &e : d->Documents)
        years[e.Date.year()].append(std::move(e));
    // The entries were moved from, so what remains here no longer holds usable documents.
    d->Documents.clear();
    const QIcon icon = docIcon(d->DocType, false);
    QList<QTreeWidgetItem *> nodes;
    for (auto &[year, docs] : years) {
        auto data = docNodeData(dnkYear, d->DocType, d->Text, qint16(year));
        data->Documents = std::move(docs);
        nodes.append(TLazyTree::NewNode(QString::number(year), std::move(data), true));
        nodes.last()->setIcon(0, icon);
    }
    tree_->AddNodes(node, nodes);
}

void TOEDocTree::ExpandYearNode(QTreeWidgetItem *node)
{
    auto *d = TLazyTree::DataAs<TDocTreeNodeData>(node);
    const QIcon icons[2] = {docIcon(d->DocType, false), docIcon(d->DocType, true)};
    const QIcon memberIcon = docIcon(u'M', false);
    QList<QTreeWidgetItem *> docs;
    docs.reserve(d->Documents.size());
    for (const TDocTreeEntry &e : std::as_const(d->Documents)) {
        // The text stored is the number, not the caption, because the search matches nodes by
        // number.
        QTreeWidgetItem *doc = TLazyTree::NewNode(e.Caption, docNodeData(dnkDocument, d->DocType, e.Number), false, icons[e.Posted ? 1 : 0]);
        // Members are added at once instead of on expansion, so the search finds them without
        // another load step.
        for (const auto &[member, caption] : e.Members) {
            QTreeWidgetItem *m = TLazyTree::NewNode(caption, docNodeData(dnkDocument, u'M', member), false, memberIcon);
            doc->addChild(m);
        }
        docs.append(doc);
    }
    d->Documents.clear(); // the nodes hold what the user sees now
    tree_->AddNodes(node, docs);
}

QChar TOEDocTree::GroupOf(QChar type, bool posted, const QDate &date, const QString &typeTo)
{
    // Gives the same answer as the loading code because both go through groupAsOf; a change to the
    // rule belongs there.
    return groupAsOf(type, posted, date, typeTo, currentOrdersFrom());
}

// Looks among the customer's documents and selects the first hit. The key picks the field: 0
// number, 1 job description, 2 job number, 3 date, 4 salesman, 5 amount; any other value wants the
// exact number. Hits are ordered newest first and stay open in qryFind for FindNext.
bool TOEDocTree::Find(const QString &text, int key)
{
    // Upper case to match the UPPER() applied to the columns below.
    const QString t = text.trimmed().toUpper();
    db::Params params;
    // Checked before any query is built, since the result of ReadDate is dereferenced below
    // without a test.
    if (key == 3)
        picklists::TDocPickBase::CheckDate(text.trimmed());
    bool isNumber = false;
    // Parsed by C locale rules whatever the user's settings: "12.50" is a number, "12,50" isn't
    // and raises the message below.
    const double amount = t.toDouble(&isNumber);
    if (key == 5 && !isNumber)
        throw EZarnException(6097);
    QStringList sql{QStringLiteral("SELECT O.Type, O.Number, O.[Date], O.Posted, O.TypeTo FROM OE O INNER JOIN JOBS J ON O.JobNo = J.JobNo"),
                    QStringLiteral("WHERE 0=0"), QStringLiteral("AND O.ID = :Customer")};
    params.insert(QStringLiteral("Customer"), docs_->CustomerID());
    if (docs_->MultiAcct() && !docs_->UserEntity().isEmpty()) {
        sql << QStringLiteral("AND O.ENTITY = :Entity");
        params.insert(QStringLiteral("Entity"), docs_->UserEntity());
    }
    const db::LikePattern contains = db::LikePattern::Contains(t);
    switch (key) {
    case 0: sql << QStringLiteral("AND UPPER(O.Number) LIKE :Text"); params.insert(QStringLiteral("Text"), contains); break;
    case 1: sql << QStringLiteral("AND UPPER(J.[Desc]) LIKE :Text"); params.insert(QStringLiteral("Text"), contains); break;
    case 2: sql << QStringLiteral("AND UPPER(O.JobNo) LIKE :Text"); params.insert(QStringLiteral("Text"), contains); break;
    case 3:
        sql << QStringLiteral("AND O.[Date] = :Date");
        params.insert(QStringLiteral("Date"), *picklists::TDocPickBase::ReadDate(text.trimmed()));
        break;
    case 4: sql << QStringLiteral("AND UPPER(O.SalesMan) LIKE :Text"); params.insert(QStringLiteral("Text"), contains); break;
    case 5:
        // A tolerance, because sums of floating-point columns are seldom exact. A total stored as
        // 106.99999999 matches 107, while 107.01 is 0.01 away and doesn't.
        sql << QStringLiteral("AND ABS((O.SubTotal + O.FedTax) - :Amount) < 0.00005");
        params.insert(QStringLiteral("Amount"), amount);
        break;
    default: sql << QStringLiteral("AND UPPER(TRIM(O.Number)) = :Text"); params.insert(QStringLiteral("Text"), t); break;
    }
    sql << QStringLiteral("ORDER BY O.[Date] DESC, O.Number");
    try {
        openDocQuery(docs_->qryFind, sql, params);
    } catch (const std::exception &) {
        // The caller sees a single message for any failure to open; the original exception travels
        // along as its cause.
        throw EZarnException(6142, {}, {}, std::current_exception());
    }
    if (docs_->qryFind.isEmpty())
        return false;
    return SelectFoundDocument(docs_->qryFind);
}

// Steps on from the last hit. After the last one the set stays at its end, so further calls return
// false until Find runs again.
bool TOEDocTree::FindNext()
{
    if (!docs_->qryFind.isActive() || docs_->qryFind.eof())
        return false;
    docs_->qryFind.next();
    if (docs_->qryFind.eof())
        return false;
    return SelectFoundDocument(docs_->qryFind);
}

// Selects a document by exact number and type, ignoring case and padding. JOBS isn't joined, so
// the document needs no job to be found.
bool TOEDocTree::Locate(const QString &number, const QString &type)
{
    db::Params params{{QStringLiteral("Customer"), docs_->CustomerID()},
                      {QStringLiteral("Number"), number.trimmed().toUpper()},
                      {QStringLiteral("Type"), type.trimmed().toUpper()}};
    QStringList sql{QStringLiteral("SELECT O.Type, O.Number, O.[Date], O.Posted, O.TypeTo FROM OE O"), QStringLiteral("WHERE 0=0"),
                    QStringLiteral("AND O.ID = :Customer"), QStringLiteral("AND UPPER(TRIM(O.Number)) = :Number"),
                    QStringLiteral("AND UPPER(TRIM(O.Type)) = :Type")};
    if (docs_->MultiAcct() && !docs_->UserEntity().isEmpty()) {
        sql << QStringLiteral("AND O.Entity = :Entity");
        params.insert(QStringLiteral("Entity"), docs_->UserEntity());
    }
    // A query of its own, so that a search open in qryFind keeps its position.
    db::Query q(docs_->Connection());
    try {
        openDocQuery(q, sql, params);
    } catch (const std::exception &) {
        throw EZarnException(6142, {}, {}, std::current_exception());
    }
    if (q.isEmpty())
        return false;
    return SelectFoundDocument(q);
}

// Takes the current row of either search and walks the tree to its node, loading levels on the
// way. Posted invoice 1042 of May 2024 is reached through I, P, 2024 and 1042. False means that
// some level has no matching node.
bool TOEDocTree::SelectFoundDocument(db::DataSet &row)
{
    const QString type = row[QStringLiteral("Type")].asString().trimmed().toUpper();
    if (type.isEmpty())
        return false;
    QString number = row[QStringLiteral("Number")].asString();
    QString member;
    QChar kind = type.at(0);
    QDate date = row[QStringLiteral("Date")].asDate();
    bool posted = row[QStringLiteral("Posted")].asBoolean();
    QString typeTo = row[QStringLiteral("TypeTo")].asString();
    // A member quote stands below its group quote, so the path is that of the parent: number,
    // date, posted and conversion are replaced by the parent's, and the member's number is kept
    // for the last step. A member that is in no group can't be shown.
    if (kind == u'M') {
        db::Query g(docs_->Connection());
        openDocQuery(g,
                  {QStringLiteral("SELECT G.PARENT, O.[Date], O.Posted, O.TypeTo FROM OEQuoteGrps G"),
                   QStringLiteral("LEFT OUTER JOIN OE O ON O.NUMBER = G.PARENT AND O.TYPE = 'G'"), QStringLiteral("WHERE G.QUOTE = :Quote")},
                  {{QStringLiteral("Quote"), number}});
        if (g.isEmpty())
            return false;
        member = number;
        number = g[QStringLiteral("PARENT")].asString();
        kind = u'G';
        date = g[QStringLiteral("Date")].asDate();
        posted = g[QStringLiteral("Posted")].asBoolean();
        typeTo = g[QStringLiteral("TypeTo")].asString();
    }
    const QChar group = GroupOf(kind, posted, date, typeTo);
    // Searches one level only, taking the view's top-level items when parent is null. The first
    // match wins, and nodes without data are passed over.
    const auto find = [](QTreeWidgetItem *parent, int count, const std::function<bool(const TDocTreeNodeData &)> &match,
                         QTreeWidget *view) -> QTreeWidgetItem * {
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem *n = parent ? parent->child(i) : view->topLevelItem(i);
            const TDocTreeNodeData *d = NodeData(n);
            if (d && match(*d))
                return n;
        }
        return nullptr;
    };
    QTreeWidget *view = TreeView();
    QTreeWidgetItem *node = find(nullptr, view->topLevelItemCount(),
                                 [&](const TDocTreeNodeData &d) { return d.Kind == dnkDocType && d.DocType == kind; }, view);
    // One test a level below the kind: group, year, document, member. An undated document ends at
    // the year step, as an invalid date has year 0 and no year node carries that.
    const std::function<bool(const TDocTreeNodeData &)> steps[] = {
        [&](const TDocTreeNodeData &d) { return d.Kind == dnkGroup && d.Text == QString(group); },
        [&](const TDocTreeNodeData &d) { return d.Kind == dnkYear && d.Year == date.year(); },
        [&](const TDocTreeNodeData &d) { return d.Kind == dnkDocument && d.Text.trimmed() == number.trimmed(); },
        [&](const TDocTreeNodeData &d) { return d.Kind == dnkDocument && d.Text.trimmed() == member.trimmed(); },
    };
    for (int s = 0; s < 4 && node; ++s) {
        // Without a member the walk is complete, and node is the document found in the step
        // before.
        if (s == 3 && member.isEmpty())
            break;
        // Expanding an unloaded node makes TreeExpanding fill it, so its children exist by the
        // time they are counted.
        if (TLazyTree::IsUnloaded(node))
            node->setExpanded(true);
        if (node->childCount() == 0)
            return false;
        // Also opens nodes that were loaded earlier and have been collapsed since.
        node->setExpanded(true);
        node = find(node, node->childCount(), steps[s], view);
    }
    if (!node)
        return false;
    view->setCurrentItem(node);
    view->scrollToItem(node);
    // Making an item current in code raises no click in Qt, so the handler is called here to have
    // the same effect as a user's choice.
    if (OnClick)
        OnClick(node);
    return true;
}

} // namespace zarn::orders
