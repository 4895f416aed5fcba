#pragma once
// Customers linked to other customers. A link has no kind and no direction:
// it is kept as two rows of CustRelate, one each way, written and removed
// together. The "Customer Relations" dialog shows one customer's related
// customers as a tree that opens level by level onto each one's documents by
// type, then by posted state (credit notes, invoices) or age (orders,
// quotes, quote groups), and shows the header of a chosen document.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <QObject>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::cm {

// Links `customer` and `other` (both rows in one unit of work); 6433 with
// the trimmed number when they are linked already, nothing written.
void LinkCustomers(db::Connection &con, const QString &customer, const QString &other);
// Removes both rows of the link, whichever exist.
void UnlinkCustomers(db::Connection &con, const QString &customer, const QString &other);

// The document query of a node: which documents of one customer it reads.
enum class RelationDocs { OneType, Posted, Unposted, Any };
struct RelationDocQuery {
    RelationDocs mode = RelationDocs::Any;
    QString customer, type;
    QDate from{1899, 12, 30}, to{9999, 12, 31};
    QString entity; // only when the system keeps several and the user has one
};
// The rows (NUMBER, TYPE, JOBNO, POSTED) newest first.
struct RelationDoc {
    QString number, type, jobNo;
    bool posted = false;
};
QList<RelationDoc> RelationDocuments(db::Connection &con, const RelationDocQuery &q);

// Tree node kinds.
enum class RelationNode { Placeholder = 0, Customer = 1, DocType = 2, Subgroup = 3, Document = 4 };

class TDMCustRelation : public QObject {
    Q_OBJECT
public:
    TDMCustRelation(QTreeWidget *tree, db::ConnectionPtr con, const QString &entity, QObject *owner = nullptr);
    ~TDMCustRelation() override;

    // Ignores a blank number; otherwise builds the tree for the customer.
    void ShowRelations(const QString &customerID);
    void RefreshRelations();

    // What a node stands for.
    static RelationNode kind(const QTreeWidgetItem *item);
    static QString customerOf(const QTreeWidgetItem *item);
    static QString typeOf(const QTreeWidgetItem *item);
    static QString codeOf(const QTreeWidgetItem *item);

private:
    void build();
    void expand(QTreeWidgetItem *item);
    QTreeWidgetItem *add(QTreeWidgetItem *parent, const QString &text, int picture, RelationNode kind,
                         const QString &customer, const QString &type = {}, const QString &code = {}, bool posted = false);
    void addPlaceholder(QTreeWidgetItem *item);
    RelationDocQuery queryOf(RelationDocs mode, const QString &customer, const QString &type) const;

    QTreeWidget *tree_;
    db::ConnectionPtr con_;
    QString entity_;
    QString customer_;
    bool shown_ = false;
};

class TfrmCustomerRelations : public QDialog {
    Q_OBJECT
public:
    // 6006 (27) when the customer is not in CUST.
    TfrmCustomerRelations(const QString &customerID, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return tree_; }
    TDMCustRelation &dm() { return *dm_; }
    QGroupBox *infoPanel() const { return info_; }
    QLabel *companyLabel() const { return company_; }
    QPushButton *bbnNew, *bbnDelete, *bbnSales, *bbnOK;
    // The customer number of the selected node.
    QString SelectedCustomer() const;

    void NewRelation();
    void DeleteRelation();
    // Selects `item` and updates the panel and the buttons.
    void Select(QTreeWidgetItem *item);

    static constexpr int SalesResult = 2;

private:
    void updatePanel();
    QString customer_;
    QString entity_;
    QTreeWidget *tree_;
    TDMCustRelation *dm_;
    QGroupBox *info_;
    QLabel *company_;
    QHash<QString, QLabel *> values_;
};

// Shows the dialog modally; closed with Sales it opens the invoice editor
// for a new invoice of the selected related customer.
void ShowCustomerRelations(const QString &customerID);

} // namespace zarn::cm
