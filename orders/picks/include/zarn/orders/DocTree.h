#pragma once
// The tree of one customer's documents beside the document editor: a branch
// per document kind (credit notes, invoices, orders, quotes, quote groups),
// two status groups under each, then years, then the documents, with the
// member quotes of a quote group under the group. Branches are read when
// they first open, a kind by one statement: opening a kind reads its
// documents of both status groups and every year at once (and, for quote
// groups, one more for the groups' member quotes); its status groups and
// years then open without reading.
// Find, find next and locate select the document's node, which fires the
// view's click event.

#include "zarn/db/Query.h"
#include "zarn/orders/LazyTree.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <utility>

class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::orders {

enum TDocNodeKind : quint8 { dnkPlaceholder = 0, dnkDocType = 2, dnkGroup = 3, dnkYear = 4, dnkDocument = 6 };

// A document of a status group or year branch, read with its whole kind.
struct TDocTreeEntry {
    QString Number;
    QString Caption;
    QDate Date;
    bool Posted = false;
    qint64 RecNo = 0; // tells documents of one day apart in the order they were written
    QList<std::pair<QString, QString>> Members; // a quote group's quotes: number, caption
};

struct TDocTreeNodeData : TLazyNodeData {
    QString Text;  // group letter, or document number
    QChar DocType; // kind letter of the branch; 'M' for a member quote
    qint16 Year = 0;
    QList<TDocTreeEntry> Documents; // a status group's or a year's until it opens, newest first
};

// The data of the tree: the customer, the user's entity, and the
// statements every level starts from.
class TDMOEDocs : public QObject {
    Q_OBJECT
public:
    enum TPrepared { qryCount, qryOE };

    TDMOEDocs(db::ConnectionPtr con, QObject *parent = nullptr);
    // The entity of the logged-on user (ENTITY of NAMES).
    void SetUserEntity(const QString &entity) { entity_ = entity.trimmed(); }
    const QString &UserEntity() const { return entity_; }
    void SetCustomerID(const QString &id) { customerID_ = id; }
    const QString &CustomerID() const { return customerID_; }
    bool MultiAcct() const { return multiAcct_; }

    // The start of a level statement; callers append further lines.
    QStringList PrepareQuery(TPrepared which, db::Params &params) const;

    const db::ConnectionPtr &Connection() const { return con_; }
    db::Query qryFind;

private:
    db::ConnectionPtr con_;
    QString customerID_;
    QString entity_;
    bool multiAcct_ = false;
};

class TOEDocTree : public QObject {
    Q_OBJECT
public:
    TOEDocTree(db::ConnectionPtr con, QTreeWidget *treeView, QObject *parent = nullptr);
    ~TOEDocTree() override;

    void ShowCustomer(const QString &customerID);
    void ReloadCustomer(const QString &customerID);
    // Key: 0 number, 1 job description, 2 job number, 3 date, 4 salesperson,
    // 5 total, 6 exact number. EZarnException 6023 for a date and 6097 for a
    // total that do not read, before any query; 6142 when it fails.
    bool Find(const QString &text, int key);
    bool FindNext();
    bool Locate(const QString &number, const QString &type);
    void Clear();

    TDMOEDocs &Docs() { return *docs_; }
    QTreeWidget *TreeView() const { return tree_->View(); }
    static const TDocTreeNodeData *NodeData(const QTreeWidgetItem *node);
    // Runs when Find, FindNext or Locate select a document (the view's
    // click event as the editor sees it).
    std::function<void(QTreeWidgetItem *)> OnClick;

    // The status group of a document: W/P, C/O or N/V.
    static QChar GroupOf(QChar type, bool posted, const QDate &date, const QString &typeTo);

private:
    void Build();
    void TreeExpanding(QTreeWidgetItem *node);
    void LoadNode(QTreeWidgetItem *node);
    void ExpandTypeNode(QTreeWidgetItem *node);
    // Adds their member quotes to the quote groups read by the kind's
    // statement (`where` its conditions).
    void ReadMembers(const QStringList &where, const db::Params &params, QList<TDocTreeEntry> (&groups)[2]);
    void ExpandGroupNode(QTreeWidgetItem *node);
    void ExpandYearNode(QTreeWidgetItem *node);
    bool SelectFoundDocument(db::DataSet &row);

    TDMOEDocs *docs_;
    TLazyTree *tree_;
};

} // namespace zarn::orders
