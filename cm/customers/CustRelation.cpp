/*
 * Shows the customers linked to a given one and lets the user browse their documents in a tree.
 * Links are pairs of mirrored CustRelate rows, written and removed together. TDMCustRelation loads
 * the tree lazily: a node with something below it gets a placeholder child, and expanding swaps
 * that for real nodes, from customer to document type to subgroup to document. Nodes carry their
 * kind and keys as item data, from which the next query is made. TfrmCustomerRelations adds the
 * detail panel and buttons and rebuilds the tree after a link changes.
 */
#include "zarn/cm/CustRelation.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/ui/Prompt.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Item data kept on column 0. add() writes these roles and the static readers take the first four
// back, so nothing has to be parsed out of a node's text. They start above Qt::UserRole to keep
// clear of Qt's own roles.
enum Role { KindRole = Qt::UserRole + 1, CustomerRole, TypeRole, CodeRole, PostedRole };

// The tree's pictures: 2 invoice, 3 quote and quote group, 4 credit note,
// 5 order, 6 customer; the posted mark is drawn over a document's picture.
QIcon picture(int index, bool posted)
{
    // Both tables are indexed by the same picture number and need seven entries; qBound() turns an
    // index outside 0 to 6 into the nearest end.
    static const QColor colours[] = {Qt::gray, Qt::darkGreen, QColor(0x2e, 0x7d, 0x32), QColor(0x6a, 0x1b, 0x9a),
                                     QColor(0xc6, 0x28, 0x28), QColor(0x15, 0x65, 0xc0), QColor(0x8d, 0x6e, 0x63)};
    static const char *const letters[] = {"", "", "I", "Q", "C", "O", "@"};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[qBound(0, index, 6)]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QLatin1String(letters[qBound(0, index, 6)]));
    if (posted) {
        p.setPen(QPen(Qt::yellow, 2));
        p.drawLine(QPointF(8, 13), QPointF(10.5, 15));
        p.drawLine(QPointF(10.5, 15), QPointF(15, 9));
    }
    return QIcon(pm);
}

struct TypeRow {
    const char *letter;
    int name;
    int picture;
};
// The order here is the order of the type nodes under a customer. Type M, a quote within a group,
// has no entry because it is shown below its group; pictureOfType() falls back to the quote
// picture for such letters.
constexpr TypeRow kTypes[] = {{"C", 247, 4}, {"I", 246, 2}, {"O", 353, 5}, {"Q", 355, 3}, {"G", 356, 3}};

int pictureOfType(const QString &type)
{
    for (const TypeRow &t : kTypes)
        if (type == QLatin1String(t.letter))
            return t.picture;
    return 3;
}

bool multiAccount(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT MULTIACCT FROM Sys")).toBool();
}

// For a person the COMPANY column holds the last name, so first name Ann and company Lee give "Ann
// Lee". The outer trim removes the joining blank when one part is empty: without a first name the
// result is "Lee".
QString customerName(bool business, const QString &company, const QString &first)
{
    return business ? company.trimmed() : (first.trimmed() + QLatin1Char(' ') + company.trimmed()).trimmed();
}

} // namespace

// A link is stored as two rows, one from each side, so that either customer's tree finds it by
// CUSTID alone. The lock, the test and both inserts share one transaction, and an existing link
// throws 6433 before anything is inserted.
void LinkCustomers(db::Connection &con, const QString &customer, const QString &other)
{
    const db::Params p{{QStringLiteral("C"), customer}, {QStringLiteral("R"), other}};
    db::Transaction tx(con);
    // The lower number's customer is held first: two links of the same pair
    // made at once meet there, and the second, let through once the first
    // has committed, finds the first one's rows below.
    con.execute(QStringLiteral("UPDATE CUST SET ID = ID WHERE ID = :F"), {{QStringLiteral("F"), qMin(customer, other)}});
    // Looking in one direction is enough because the two rows are written and deleted together.
    if (con.scalar(QStringLiteral("SELECT 1 FROM CustRelate WHERE CUSTID = :C AND RELATED = :R"), p).isValid())
        throw EZarnException(6433, {}, {other.trimmed()});
    con.execute(QStringLiteral("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:C, :R)"), p);
    con.execute(QStringLiteral("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:R, :C)"), p);
    tx.commit();
}

// Takes out both directions whichever customer is named first. If there is no such link, the
// delete touches no rows and nothing is reported.
void UnlinkCustomers(db::Connection &con, const QString &customer, const QString &other)
{
    const db::Params p{{QStringLiteral("C"), customer}, {QStringLiteral("R"), other}};
    db::Transaction tx(con);
    con.execute(QStringLiteral("DELETE FROM CustRelate WHERE (CUSTID = :C AND RELATED = :R) OR (CUSTID = :R AND RELATED = :C)"), p);
    tx.commit();
}

// Any asks by customer alone and ignores type, dates and entity. The other modes add the type and
// a date range, so a caller that sets just one end depends on the default of RelationDocQuery for
// the other. An empty entity means no entity filter. Values come back as stored, untrimmed, since
// the number serves as a key later.
QList<RelationDoc> RelationDocuments(db::Connection &con, const RelationDocQuery &q)
{
    QStringList sql{QStringLiteral("SELECT O.ID, O.Type, O.Number, O.\"Date\", O.Entity, O.JobNo, O.Posted"), QStringLiteral("FROM OE O")};
    db::Params p{{QStringLiteral("ID"), q.customer}};
    if (q.mode == RelationDocs::Any) {
        sql << QStringLiteral("WHERE O.ID = :ID");
    } else {
        // A null Posted counts as unposted, so a document without the mark still turns up in one
        // of the two modes.
        if (q.mode == RelationDocs::Posted)
            sql << QStringLiteral("WHERE O.Posted = True") << QStringLiteral("AND O.ID = :ID");
        else if (q.mode == RelationDocs::Unposted)
            sql << QStringLiteral("WHERE ((O.Posted = False) OR (O.Posted IS NULL))") << QStringLiteral("AND O.ID = :ID");
        else
            sql << QStringLiteral("WHERE O.ID = :ID");
        sql << QStringLiteral("AND O.Type = :Type") << QStringLiteral("AND O.\"Date\" BETWEEN :StartDT AND :EndDT");
        p.insert(QStringLiteral("Type"), q.type);
        p.insert(QStringLiteral("StartDT"), q.from);
        p.insert(QStringLiteral("EndDT"), q.to);
        if (!q.entity.isEmpty()) {
            sql << QStringLiteral("AND O.Entity = :Entity");
            p.insert(QStringLiteral("Entity"), q.entity);
        }
    }
    // Customer and type are fixed in the typed modes, which leaves the newest document on top.
    sql << QStringLiteral("ORDER BY O.ID, O.Type, O.\"Date\" DESC, O.Entity");
    db::Query query(con.shared_from_this(), sql.join(QLatin1Char('\n')));
    for (auto it = p.begin(); it != p.end(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    QList<RelationDoc> out;
    for (; !query.eof(); query.next())
        out.append({query[QStringLiteral("Number")].asString(), query[QStringLiteral("Type")].asString(),
                    query[QStringLiteral("JobNo")].asString(), query[QStringLiteral("Posted")].asBoolean()});
    return out;
}

TDMCustRelation::TDMCustRelation(QTreeWidget *tree, db::ConnectionPtr con, const QString &entity, QObject *owner)
    : QObject(owner), tree_(tree), con_(std::move(con)), entity_(entity)
{
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { ui::runGuarded([&] { expand(item); }); });
}

// The tree's connection goes with whichever of the two goes first.
TDMCustRelation::~TDMCustRelation() = default;

// The four readers accept a null item, as the tree has no current item when it is empty. Null
// reads as a placeholder here and as empty text in the other three.
RelationNode TDMCustRelation::kind(const QTreeWidgetItem *item)
{
    return item ? RelationNode(item->data(0, KindRole).toInt()) : RelationNode::Placeholder;
}

QString TDMCustRelation::customerOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, CustomerRole).toString() : QString();
}

QString TDMCustRelation::typeOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, TypeRole).toString() : QString();
}

QString TDMCustRelation::codeOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, CodeRole).toString() : QString();
}

// A blank ID is ignored and leaves the tree as it was. shown_ records that there is a customer to
// reload; without it RefreshRelations() does nothing.
void TDMCustRelation::ShowRelations(const QString &customerID)
{
    if (customerID.trimmed().isEmpty())
        return;
    customer_ = customerID;
    shown_ = true;
    build();
}

void TDMCustRelation::RefreshRelations()
{
    if (shown_)
        build();
}

// Without a parent the item goes to the top level. The customer is stored on nodes of each level,
// so a document node still knows whose it is.
QTreeWidgetItem *TDMCustRelation::add(QTreeWidgetItem *parent, const QString &text, int pic, RelationNode k,
                                      const QString &customer, const QString &type, const QString &code, bool posted)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, text);
    item->setIcon(0, picture(pic, posted));
    item->setData(0, KindRole, int(k));
    item->setData(0, CustomerRole, customer);
    item->setData(0, TypeRole, type);
    item->setData(0, CodeRole, code);
    item->setData(0, PostedRole, posted);
    return item;
}

// The child makes Qt draw the expander before any documents are loaded. expand() recognises it by
// its kind, not by its text.
void TDMCustRelation::addPlaceholder(QTreeWidgetItem *item)
{
    auto *fake = new QTreeWidgetItem(item);
    fake->setText(0, QStringLiteral("FAKE"));
    fake->setData(0, KindRole, int(RelationNode::Placeholder));
}

// The entity is filled in only when MULTIACCT is set in Sys, so one passed to the constructor has
// no effect otherwise.
RelationDocQuery TDMCustRelation::queryOf(RelationDocs mode, const QString &customer, const QString &type) const
{
    RelationDocQuery q;
    q.mode = mode;
    q.customer = customer;
    q.type = type;
    if (multiAccount(*con_))
        q.entity = entity_;
    return q;
}

// Clearing deletes the items, so item pointers from before are no longer valid and the opened
// branches are gone; the form selects a node afresh after a refresh.
void TDMCustRelation::build()
{
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    // The inner join leaves out a link whose customer has no CUST row.
    db::Query rows(con_, QStringLiteral("SELECT R.RELATED, C.COMPANY, C.FIRSTNAME, C.BUSRES FROM CustRelate R "
                                        "INNER JOIN CUST C ON C.ID = R.RELATED WHERE R.CUSTID = :ID ORDER BY R.CUSTID, R.RELATED"));
    rows.setParam(QStringLiteral("ID"), customer_);
    rows.open();
    for (; !rows.eof(); rows.next()) {
        const QString related = rows[QStringLiteral("RELATED")].asString();
        const QString dsp = related.trimmed() + QStringLiteral(" - ") +
                            customerName(rows[QStringLiteral("BUSRES")].asBoolean(), rows[QStringLiteral("COMPANY")].asString(),
                                         rows[QStringLiteral("FIRSTNAME")].asString());
        QTreeWidgetItem *node = add(nullptr, dsp, 6, RelationNode::Customer, related);
        RelationDocQuery any;
        any.customer = related;
        if (!RelationDocuments(*con_, any).isEmpty())
            addPlaceholder(node);
    }
    tree_->setUpdatesEnabled(true);
}

// Works once per node: a filled node has a real first child and returns at the first test, so
// collapsing and opening it again runs no query. Documents added meanwhile appear there after a
// rebuild.
void TDMCustRelation::expand(QTreeWidgetItem *item)
{
    if (!item || item->childCount() == 0 || kind(item->child(0)) != RelationNode::Placeholder ||
        kind(item) == RelationNode::Placeholder)
        return;
    const QScopeGuard restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    tree_->setUpdatesEnabled(false);
    // takeChild() only detaches the item, so it has to be deleted here.
    delete item->takeChild(0);
    const QString customer = customerOf(item);
    const QDate today = QDate::currentDate();
    switch (kind(item)) {
    case RelationNode::Customer:
        // The five type nodes are added whether or not the customer has such documents; a type
        // without them merely lacks the placeholder and cannot be opened.
        for (const TypeRow &t : kTypes) {
            const QString type = QLatin1String(t.letter);
            QTreeWidgetItem *node = add(item, LoadZarnResString(t.name), t.picture, RelationNode::DocType, customer, type);
            if (!RelationDocuments(*con_, queryOf(RelationDocs::OneType, customer, type)).isEmpty())
                addPlaceholder(node);
        }
        break;
    case RelationNode::DocType: {
        const QString type = typeOf(item);
        const int pic = pictureOfType(type);
        if (type == QLatin1String("C") || type == QLatin1String("I")) {
            for (const auto &[code, text, mode] : {std::tuple{"W", 357, RelationDocs::Unposted}, std::tuple{"P", 358, RelationDocs::Posted}}) {
                QTreeWidgetItem *node = add(item, LoadZarnResString(text), pic, RelationNode::Subgroup, customer, type,
                                            QLatin1String(code), mode == RelationDocs::Posted);
                if (!RelationDocuments(*con_, queryOf(mode, customer, type)).isEmpty())
                    addPlaceholder(node);
            }
        } else {
            // Here C and O are subgroup codes, not document types: C takes the last 30 days and O
            // what is older. On 30 June, C starts at 31 May and O ends at 30 May, so the two
            // neither overlap nor leave a gap.
            for (const auto &[code, text] : {std::pair{"C", 359}, std::pair{"O", 360}}) {
                QTreeWidgetItem *node =
                    add(item, LoadZarnResString(text), pic, RelationNode::Subgroup, customer, type, QLatin1String(code));
                RelationDocQuery q = queryOf(RelationDocs::OneType, customer, type);
                if (QLatin1String(code) == QLatin1String("C"))
                    q.from = today.addDays(-30);
                else
                    q.to = today.addDays(-31);
                if (!RelationDocuments(*con_, q).isEmpty())
                    addPlaceholder(node);
            }
        }
        break;
    }
    case RelationNode::Subgroup: {
        const QString type = typeOf(item), code = codeOf(item);
        // Rebuilds from the stored code the same query that decided on the subgroup's placeholder.
        // The codes and the 30 and 31 days must agree in both places, or a subgroup could open
        // empty or hide documents.
        RelationDocQuery q = queryOf(code == QLatin1String("W")   ? RelationDocs::Unposted
                                     : code == QLatin1String("P") ? RelationDocs::Posted
                                                                  : RelationDocs::OneType,
                                     customer, type);
        if (code == QLatin1String("C"))
            q.from = today.addDays(-30);
        else if (code == QLatin1String("O"))
            q.to = today.addDays(-31);
        for (const RelationDoc &d : RelationDocuments(*con_, q)) {
            // A document without a matching job gives an empty description, and the trim around
            // the joined text below then leaves just the number.
            const QString job =
                con_->scalar(QStringLiteral("SELECT \"DESC\" FROM Jobs WHERE JOBNO = :J"), {{QStringLiteral("J"), d.jobNo}}).toString();
            // The text is trimmed for display, but the code keeps d.number as stored, because
            // updatePanel() and the query for group members look it up by that value.
            QTreeWidgetItem *doc = add(item, (d.number.trimmed() + QLatin1Char(' ') + job.trimmed()).trimmed(),
                                       pictureOfType(d.type.trimmed()), RelationNode::Document, customer, d.type.trimmed(),
                                       d.number, d.posted);
            // Members of a group are added straight away instead of through a placeholder, so
            // expand() finds a real first child on the group and leaves it alone. The left joins
            // keep a member whose OE row or area is missing, shown by its quote number.
            if (d.type.trimmed() != QLatin1String("G"))
                continue;
            // The quotes of a group, each named by its area.
            db::Query members(con_, QStringLiteral("SELECT G.QUOTE, A.\"DESC\" AREADESC FROM OEQuoteGrps G "
                                                   "LEFT JOIN OE O ON O.NUMBER = G.QUOTE AND O.TYPE = 'M' "
                                                   "LEFT JOIN OEArea A ON A.CODE = O.AREA WHERE G.PARENT = :P ORDER BY G.QUOTE"));
            members.setParam(QStringLiteral("P"), d.number);
            members.open();
            for (; !members.eof(); members.next())
                add(doc,
                    (members[QStringLiteral("QUOTE")].asString().trimmed() + QLatin1Char(' ') +
                     members[QStringLiteral("AREADESC")].asString().trimmed())
                        .trimmed(),
                    3, RelationNode::Document, customer, QStringLiteral("M"), members[QStringLiteral("QUOTE")].asString());
        }
        break;
    }
    default:
        break;
    }
    tree_->setUpdatesEnabled(true);
}

// Throws 6006 for an unknown customer before the widgets are built. The panel, the buttons and the
// tree's connections must be in place before the tree is filled and Select() is called at the end.
TfrmCustomerRelations::TfrmCustomerRelations(const QString &customerID, QWidget *parent)
    : QDialog(parent), customer_(customerID), entity_(CurrentModuleUser().entity)
{
    setObjectName(QStringLiteral("frmCustomerRelations"));
    setWindowTitle(QStringLiteral("Customer Relations"));
    const db::ConnectionPtr con = dmSys()->MainCon();
    db::Query cust(con, QStringLiteral("SELECT ID, COMPANY, FIRSTNAME, BUSRES FROM CUST WHERE ID = :ID"));
    cust.setParam(QStringLiteral("ID"), customerID);
    cust.open();
    if (cust.isEmpty())
        throw EZarnException(6006, {27});

    auto *layout = new QVBoxLayout(this);
    auto *current = new QGroupBox(QStringLiteral("Current Company"), this);
    auto *cl = new QHBoxLayout(current);
    company_ = new QLabel(customerName(cust[QStringLiteral("BUSRES")].asBoolean(), cust[QStringLiteral("COMPANY")].asString(),
                                       cust[QStringLiteral("FIRSTNAME")].asString()),
                          current);
    company_->setObjectName(QStringLiteral("lbCompany"));
    company_->setAccessibleName(QStringLiteral("Current Company"));
    cl->addWidget(company_);
    layout->addWidget(current);

    auto *middle = new QHBoxLayout;
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvRelations"));
    // No caption stands over the tree: it is read by what it holds.
    tree_->setAccessibleName(QStringLiteral("Related Customers"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setToolTipDuration(0);
    tree_->setMinimumSize(260, 260);
    middle->addWidget(tree_, 1);
    info_ = new QGroupBox(QStringLiteral("Document"), this);
    info_->setObjectName(QStringLiteral("gbInfo"));
    auto *form = new QFormLayout(info_);
    const bool multi = multiAccount(*con);
    // Key and caption of each panel line. updatePanel() fills the labels by these keys through
    // values_, so a renamed key must change there as well.
    const std::pair<const char *, const char *> rows[] = {
        {"TYPEDSP", ""},        {"IDDSP", "Cust ID # :"}, {"CUSTDSP", "Customer :"}, {"SALESMAN", "Sales Person :"},
        {"DATE", "Date :"},     {"TOTAL", "Total :"},     {"JOBDSP", "Job # :"},     {"JOBDESC", "Job :"},
        {"SHIPTO", "Ship To :"}, {"ENTITYDSP", "Entity :"}};
    for (const auto &[key, caption] : rows) {
        // Without MULTIACCT there is no entity line; updatePanel() then finds no label for that
        // key and passes over it.
        if (QLatin1String(key) == QLatin1String("ENTITYDSP") && !multi)
            continue;
        auto *value = new QLabel(info_);
        value->setObjectName(QStringLiteral("lb") + QLatin1String(key));
        value->setAccessibleName(*caption ? QString::fromLatin1(caption).remove(QStringLiteral(" :")) : QStringLiteral("Document"));
        if (QLatin1String(key) == QLatin1String("TYPEDSP")) {
            // The type's name beside the document's number.
            auto *number = new QLabel(info_);
            number->setObjectName(QStringLiteral("lbNUMBERDSP"));
            number->setAccessibleName(QStringLiteral("Number"));
            values_.insert(QStringLiteral("NUMBERDSP"), number);
            form->addRow(value, number);
        } else {
            form->addRow(QLatin1String(caption), value);
        }
        values_.insert(QLatin1String(key), value);
    }
    info_->setMinimumWidth(260);
    middle->addWidget(info_);
    layout->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    bbnNew = button("bbnNew", 2048);
    bbnDelete = button("bbnDelete", 2044);
    bbnSales = button("bbnSales", 2093);
    buttons->addStretch();
    bbnOK = button("bbnOK", 2000);
    layout->addLayout(buttons);
    connect(bbnNew, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { NewRelation(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { DeleteRelation(); }); });
    connect(bbnSales, &QPushButton::clicked, this, [this] { done(SalesResult); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { Select(item); });
    // A double-click follows the Sales button's enabled state, so it closes the form for customer
    // nodes alone.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (bbnSales->isEnabled())
            done(SalesResult);
    });

    dm_ = new TDMCustRelation(tree_, con, entity_, this);
    dm_->ShowRelations(customer_);
    // With no relations this passes null, which turns the customer buttons off and hides the
    // panel.
    Select(tree_->topLevelItem(0));
    resize(600, 380);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Gives the owning customer for a type, subgroup or document node too. Empty when nothing is
// current.
QString TfrmCustomerRelations::SelectedCustomer() const
{
    return TDMCustRelation::customerOf(tree_->currentItem());
}

// Serves both as the handler of currentItemChanged and as a direct call. Setting the current item
// emits that signal and enters here again; by then the item is current, so it goes no deeper. The
// outer call afterwards repeats the same settings.
void TfrmCustomerRelations::Select(QTreeWidgetItem *item)
{
    if (item && tree_->currentItem() != item)
        tree_->setCurrentItem(item); // comes back here
    const bool customer = TDMCustRelation::kind(item) == RelationNode::Customer;
    bbnDelete->setEnabled(customer);
    bbnSales->setEnabled(customer);
    updatePanel();
}

// Reads the document afresh by number and type, the pair stored on its node. Other kinds of node,
// or a document deleted since the tree was loaded, hide the panel.
void TfrmCustomerRelations::updatePanel()
{
    QTreeWidgetItem *item = tree_->currentItem();
    if (TDMCustRelation::kind(item) != RelationNode::Document) {
        info_->hide();
        return;
    }
    const db::ConnectionPtr con = dmSys()->MainCon();
    db::Query oe(con, QStringLiteral("SELECT O.*, J.\"DESC\" JOBDESC, E.\"DESC\" ENTITYDESC FROM OE O "
                                     "LEFT JOIN Jobs J ON J.JOBNO = O.JOBNO LEFT JOIN ENTITY E ON E.ENTITY = O.ENTITY "
                                     "WHERE O.NUMBER = :N AND O.TYPE = :T"));
    oe.setParam(QStringLiteral("N"), TDMCustRelation::codeOf(item));
    oe.setParam(QStringLiteral("T"), TDMCustRelation::typeOf(item));
    oe.open();
    if (oe.isEmpty()) {
        info_->hide();
        return;
    }
    const auto text = [&](const char *f) { return oe[QLatin1String(f)].asString().trimmed(); };
    // Unlike kTypes this list has M as well, because quotes inside a group can be selected. A
    // letter not listed leaves the type caption blank.
    static const std::pair<const char *, int> typeNames[] = {{"I", 7}, {"O", 19}, {"Q", 11}, {"C", 17}, {"G", 371}, {"M", 370}};
    QString typeDsp;
    for (const auto &[letter, number] : typeNames)
        if (text("TYPE") == QLatin1String(letter))
            typeDsp = LoadZarnResString(number) + QStringLiteral(" :");
    const auto set = [&](const char *key, const QString &value) {
        if (QLabel *l = values_.value(QLatin1String(key)))
            l->setText(value);
    };
    set("TYPEDSP", typeDsp);
    set("NUMBERDSP", text("NUMBER"));
    set("IDDSP", text("ID"));
    // The name comes from the customer ID on the document itself; a customer no longer in CUST
    // leaves the name blank and the panel still shows.
    db::Query cust(con, QStringLiteral("SELECT COMPANY, FIRSTNAME, BUSRES FROM CUST WHERE ID = :ID"));
    cust.setParam(QStringLiteral("ID"), oe[QStringLiteral("ID")].asString());
    cust.open();
    set("CUSTDSP", cust.isEmpty() ? QString()
                                  : customerName(cust[QStringLiteral("BUSRES")].asBoolean(), cust[QStringLiteral("COMPANY")].asString(),
                                                 cust[QStringLiteral("FIRSTNAME")].asString()));
    set("SALESMAN", text("SALESMAN"));
    set("DATE", oe[QStringLiteral("DATE")].asDate().toString(db::shortDateFormat()));
    set("TOTAL", db::formatValue(db::FieldType::Money,
                                 QVariant::fromValue(oe[QStringLiteral("SUBTOTAL")].asMoney() + oe[QStringLiteral("FEDTAX")].asMoney()),
                                 dmSys()->GetPriceDisplayFormat()));
    set("JOBDSP", text("JOBNO"));
    set("JOBDESC", text("JOBDESC"));
    // Blank lines are dropped and the rest close up: with SHIPTO1, SHIPTO2 and SHIPTO4 filled, the
    // label has three lines.
    QStringList ship;
    for (int i = 1; i <= 6; ++i)
        if (const QString line = oe[QStringLiteral("SHIPTO%1").arg(i)].asString().trimmed(); !line.isEmpty())
            ship << line;
    set("SHIPTO", ship.join(QLatin1Char('\n')));
    set("ENTITYDSP", text("ENTITYDESC"));
    info_->show();
}

// Cancelling the pick or getting a blank ID changes nothing. LinkCustomers() throws for a pair
// already linked, which skips the refresh, so the tree keeps its state.
void TfrmCustomerRelations::NewRelation()
{
    const db::ConnectionPtr con = dmSys()->MainCon();
    // The customer itself is never offered; with several entities, only
    // customers of the user's entity or of none.
    DocPickSetup setup;
    setup.sql = QStringLiteral("SELECT C.ID, C.COMPANY, C.ADDR1 FROM CUST C WHERE (NOT TRIM(C.ID) = :Self)");
    setup.params.insert(QStringLiteral("Self"), customer_.trimmed());
    if (multiAccount(*con) && !entity_.isEmpty()) {
        setup.sql += QStringLiteral(" AND ((C.ENTITY = :Entity) OR ((C.ENTITY = '') OR (C.ENTITY IS NULL)))");
        setup.params.insert(QStringLiteral("Entity"), entity_);
    }
    setup.title = QStringLiteral("Customer");
    setup.keyFields = QStringLiteral("ID");
    setup.defaultIndex = 1;
    // Titles, find fields and the columns of the SELECT run in parallel: ID, company, address.
    // Change them together.
    setup.columnTitles = ResStrings({3026, 3027, 3043});
    setup.findFields = QStringList{QStringLiteral("C.ID"), QStringLiteral("C.COMPANY"), QStringLiteral("C.ADDR1")};
    setup.radioCaptions = setup.findCaptions = setup.columnTitles;
    QVariant picked;
    if (!RunDocPick(con, setup, picked))
        return;
    const QString other = picked.toString();
    if (other.trimmed().isEmpty())
        return;
    LinkCustomers(*con, customer_, other);
    dm_->RefreshRelations();
    Select(tree_->topLevelItem(0));
}

// The kind is tested after the question, on the item current at that moment; anything but a
// customer node ends without a change.
void TfrmCustomerRelations::DeleteRelation()
{
    if (!ui::confirm(11011, LoadZarnResString(11011)))
        return;
    QTreeWidgetItem *item = tree_->currentItem();
    if (TDMCustRelation::kind(item) != RelationNode::Customer)
        return;
    // item must not be used past the refresh, which deletes the tree's items; the first remaining
    // customer is selected instead.
    UnlinkCustomers(*dmSys()->MainCon(), customer_, TDMCustRelation::customerOf(item));
    dm_->RefreshRelations();
    Select(tree_->topLevelItem(0));
}

// The inner block destroys the dialog before the invoice editor opens, so the ID is copied out
// first. Leaving by OK or by closing the window keeps sale empty, and no editor opens.
void ShowCustomerRelations(const QString &customerID)
{
    QString sale;
    {
        TfrmCustomerRelations form(customerID, ui::dialogOwner());
        if (ui::prompter().runModal(form) == TfrmCustomerRelations::SalesResult)
            sale = form.SelectedCustomer();
    }
    if (!sale.isEmpty())
        orders::OpenInvoiceEditor(false, sale, QString());
}

} // namespace zarn::cm
