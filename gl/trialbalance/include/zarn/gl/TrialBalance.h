#pragma once
// The trial balance: every account's debits and credits of the reporting
// range (Sys RPTPDSTART to RPTPDEND, left by the financial report
// preparation) and its year-to-date balance, entity by entity, either flat
// or rolled up into the tree of header accounts. It reads the sums in ACCT
// and changes nothing.

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;

namespace zarn::gl {

// Current debit and credit, year-to-date debit and credit.
struct TAmountSet {
    db::Money curDR, curCR, ytdDR, ytdCR;
};
void ClearAmountSet(TAmountSet &set);
void AddAmountSet(TAmountSet &into, const TAmountSet &add);
// Of a debit and a credit, the larger less the smaller; the other 0.
void NetPair(db::Money &debit, db::Money &credit);

// One cost-centre and account-segment pair across entities.
struct TCombinedLine {
    QString costCentre, account, desc;
    TAmountSet amounts;
};
// The lines in the order they were made, found by their two segments.
struct TCombinedList {
    std::vector<TCombinedLine> lines;
    QHash<QString, size_t> byKey;
    bool empty() const { return lines.empty(); }
};
void AddCombinedLine(TCombinedList &list, const AccountLayout &layout, const QString &acct, const QString &desc,
                     const TAmountSet &amounts);
TCombinedLine *FindCombinedLine(TCombinedList &list, const QString &costCentre, const QString &account);

class TRollUpAcct;

class TAcctNode {
public:
    TAcctNode(TRollUpAcct *owner, TAcctNode *parent, QString acct, QString desc, bool header);
    TAcctNode *AddChild(const QString &acct, const QString &parent, bool header, const QString &desc);
    TAcctNode *FindNode(const QString &acct);
    // Into this node, each ancestor and the tree's own sums.
    void AddAmounts(db::Money curDR, db::Money curCR, db::Money ytdDR, db::Money ytdCR);
    void PrintChildren(TKvoReport &report, const QString &indent) const;
    void AddToCombined(TCombinedList &list, const AccountLayout &layout) const;

    TRollUpAcct *Owner;
    TAcctNode *Parent;
    std::vector<std::unique_ptr<TAcctNode>> Children;
    QString Acct, Desc;
    bool Header;
    TAmountSet Amounts{};
};

// The chart of one entity as a tree; each account once.
class TRollUpAcct {
public:
    // `lookUp` reads an account of the chart by key: its parent, header flag
    // and description; false when there is none.
    using LookUp = std::function<bool(const QString &acct, QString &parent, bool &header, QString &desc)>;
    TRollUpAcct(QString entity, LookUp lookUp, bool multiAcct);
    // Adds the account below its parent, bringing in missing ancestors top
    // first; an account whose parent is not in the chart goes in at the top.
    void AddAccount(const QString &acct, const QString &parent, bool header, const QString &desc);
    TAcctNode *FindNode(const QString &acct) const;
    void AddAmounts(db::Money curDR, db::Money curCR, db::Money ytdDR, db::Money ytdCR);
    void Print(TKvoReport &report) const;
    void AddToCombined(TCombinedList &list, const AccountLayout &layout) const;

    QString Entity;
    std::vector<std::unique_ptr<TAcctNode>> Nodes;
    TAmountSet Amounts{};

private:
    friend class TAcctNode;
    TAcctNode *Add(const QString &acct, const QString &parent, bool header, const QString &desc, QStringList &chain);
    LookUp lookUp_;
    bool multiAcct_;
    QHash<QString, TAcctNode *> byAcct_;
};

struct TTrialBalanceParams {
    bool allEntities = true;
    QString entity;
    bool showHeaders = false;
};

namespace trialbal {

// The report of the trial balance's unit.
class TRpt : public TKvoReport {
public:
    TRpt(db::ConnectionPtr con, TTrialBalanceParams params, QDate startDate, QDate endDate);

    void Header() override;
    bool MakeReport() override;
    // What the report reads of the system row and the entities.
    struct Sys;

private:
    bool PrintFlatBalance(const Sys &sys, TCombinedList &combined);
    bool PrintRolledUpBalance(const Sys &sys, TCombinedList &combined);
    void PrintCombinedEntities(const Sys &sys, TCombinedList &combined);
    void PrintOptions(const Sys &sys);
    db::ConnectionPtr con_;
    TTrialBalanceParams p_;
    QDate start_, end_;
    int length_ = 0;
};

} // namespace trialbal

// "Trial Balance Report": the entity (with several entities) and whether
// header accounts are shown. Made only when both reporting periods are in
// PERIODS: else 6006 with 298 (start) or 294 (end).
class TfrmTrialBalanceRpt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTrialBalanceRpt(db::ConnectionPtr con, QWidget *parent = nullptr);
    TTrialBalanceParams Params() const;
    QDate StartDate() const { return start_; }
    QDate EndDate() const { return end_; }

    QCheckBox *chkAll, *chkShowHeaders;
    QComboBox *rptcmbEntity;

private:
    QDate start_, end_;
};

void RunTrialBalance();

} // namespace zarn::gl
