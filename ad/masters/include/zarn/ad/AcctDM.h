#pragma once
// The chart of accounts behind its editor: the lazily loaded account tree
// (entities at the top, headers opening onto the accounts below them), find
// and locate, whether an account is used anywhere, copying accounts to
// another entity or cost centre, and the thread that adds up an account's
// ledger lines on a connection of its own.

#include "zarn/base/AcctSegments.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::ad {

class TNode {
public:
    virtual ~TNode() = default;
    QTreeWidgetItem *TreeNode = nullptr;
};
// The placeholder child that gives a header not read yet its expand button.
class TFakeNode : public TNode {};
class TEntityNode : public TNode {
public:
    QString Desc, Entity;
};
class TAccountNode : public TNode {
public:
    QString Acct, Desc;
    bool Header = false;
};

// A LIKE pattern of account numbers whose segments are the given pattern
// parts; the separator is matched as itself.
QString AccountPattern(const AccountLayout &layout, const QString &entity, const QString &costCentre,
                       const QString &account);
// Every row of a statement, each as its values in column order.
std::vector<QVariantList> QueryRows(db::Connection &con, const QString &sql, const db::Params &params = {});
// Wildcards of one segment: a run of "_" as long as it.
QString SegmentWildcard(int length);

// Whether any table names the account; `usage` gets one line per use, each
// ended by ",", the last by ".". Sys accounts count for every entity sharing
// their cost centre and main account.
bool AccountUsage(db::Connection &con, const AccountLayout &layout, const QString &acct, QString &usage);
// Whether a column holds the account (Sys: on cost centre and main account).
bool ColumnUsesAccount(db::Connection &con, const AccountLayout &layout, const QString &table, const QString &column,
                       const QString &acct);
// Every account below the header, at any depth, takes `type`; classes go.
void UpdateChildTypes(db::Connection &con, const QString &parent, const QString &type);

// Adds up the ledger lines of one account, or of every posting account below
// a header, on a connection of its own logged on as "PROGRAM". Totals reach
// the owner by the queued signal Totals, once per header level; a stop
// request (atomic) ends it without another report. It frees itself.
class TAcctThread : public QThread {
    Q_OBJECT
public:
    TAcctThread(const QString &connectPath, const QString &acct);
    void setHeader(bool header) { header_ = header; }
    // Stops the thread soon: between accounts, in a wait for another
    // program's lock, or by breaking off the statement it is running.
    void requestStop();
    bool stopRequested() const { return stop_.load(); }
    const QString &acct() const { return acct_; }

signals:
    void Totals(zarn::ad::TAcctThread *sender, double debits, double credits);

protected:
    void run() override;

private:
    void sumAcctTree(db::Connection &con, const QString &acct, bool byParent);

    QString path_, acct_;
    bool header_ = false;
    std::atomic<bool> stop_{false};
    QMutex conMutex_;
    db::ConnectionPtr con_; // while open, for requestStop to break off its read
    db::Money debits_, credits_;
};

// One per chart-of-accounts window.
class TdmAcct : public QObject {
    Q_OBJECT
public:
    TdmAcct(QObject *owner, QTreeWidget *tree, db::ConnectionPtr con);
    ~TdmAcct() override;

    const AccountLayout &layout() const { return layout_; }
    db::Connection &con() { return *con_; }

    void LoadTree();
    void LoadAccountNodes(TAccountNode *parentNode, TEntityNode *entityNode);
    TAccountNode *FindAccountNode(const QString &acct) const;
    TEntityNode *FindEntityNode(const QString &entity) const;
    TNode *NodeOf(QTreeWidgetItem *item) const;
    bool LocateAccount(const QString &acct);
    // Mode 0: account numbers; 1: descriptions.
    bool FindAccount(const QString &text, int mode);
    bool FindNextAccount();
    bool CanFindNext() const { return findPos_ < findHits_.size(); }
    void CloseFind();
    void UpdateAccountNode(const QString &acct, bool select);
    void MoveAccountNode(const QString &acct, bool select);
    void RemoveAccountNode(const QString &acct);
    bool AccountUsage(const QString &acct, QString &usage);
    // Copies an entity's chart or a header and its subtree. `keepExisting`
    // is the answer to "Do you wish to keep any existing Accounts?". Runs in
    // one transaction on a clone of the program's connection.
    void ReplicateAccounts(TNode *node, const QString &target, bool toEntity, bool keepExisting);
    // Rows read to fill the tree so far (the top level alone on opening).
    int RowsRead() const { return rowsRead_; }

private:
    void expanding(QTreeWidgetItem *item);
    QTreeWidgetItem *addItem(QTreeWidgetItem *under, TNode *node, const QString &text);
    void freeNode(TNode *node);
    void clearChildren(QTreeWidgetItem *item);
    QTreeWidgetItem *hangingItem(const QString &acct, const QVariant &parent) const;
    QStringList ancestorsOf(const QString &acct);
    QVariantList accountRow(const QString &acct);
    void refreshAfterReplicate(const QString &newTop, const QString &targetEntity);

    QTreeWidget *tree_;
    db::ConnectionPtr con_;
    AccountLayout layout_;
    std::vector<std::unique_ptr<TNode>> nodes_;
    QStringList findHits_;
    qsizetype findPos_ = 0;
    int rowsRead_ = 0;
};

} // namespace zarn::ad
