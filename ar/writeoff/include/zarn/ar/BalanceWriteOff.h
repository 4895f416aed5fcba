#pragma once
// Writing off small balances: the open invoices, late charges and unapplied
// payments whose balance lies within a limit (inclusive, both signs) and
// have no memo waiting, each written off by one debit or credit memo
// against an account of the user's choice.
//
// Contract: Make Batch is one unit of work. Inside it each item is taken
// again (guarded update on its ledger row: the balance listed must still be
// there) and must still have no memo waiting; an item another session wrote
// off or changed meanwhile refuses the whole batch with 6253 and nothing is
// written. The memo journal is printed, and the memos posted only when it
// was.

#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

struct TWriteOffItem {
    qint64 recNo = 0;
    QString id, company, reference, invNo, desc, type, entity, batch;
    QDate date;
    db::Money bal, amt;
    bool doIt = true;
};

// The memo that writes an item off: "C" or "D" and the amount.
struct TWriteOffMemo {
    QString drcr;
    db::Money amount;
};
TWriteOffMemo WriteOffMemoOf(const QString &type, db::Money balance);

class TBalanceWriteOff {
public:
    explicit TBalanceWriteOff(TdmSys &sys);

    // The account as stored, or raises why it cannot be posted to: unknown
    // (6006 / 6108 for an entity), header (6062 / 6109), the receivables
    // control account's natural account (6202) or an inventory account.
    QString CheckAccount(const QString &typed) const;
    std::vector<TWriteOffItem> Candidates(db::Money limit) const;
    // Writes one memo per ticked item; answers how many.
    int MakeBatch(const std::vector<TWriteOffItem> &items, const QString &acct, const QString &desc,
                  const QDate &date) const;

private:
    TdmSys &sys_;
};

// "AR Balance Write Off".
class TfrmBalWriteOff : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBalWriteOff(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmBalWriteOff() override;

    void bbnRunClick();
    void bbnMakeClick();
    void bbnPickClick();
    void Toggle(int row);
    void SetAll(bool ticked);
    const std::vector<TWriteOffItem> &Items() const { return items_; }

private:
    void setRun();
    void setMake();
    void fill();
    bool checkAccount();

    TdmSys &sys_;
    TBalanceWriteOff rules_;
    std::vector<TWriteOffItem> items_;
    QString acct_;
    QLineEdit *dbedAccount_ = nullptr, *dbedAmount_ = nullptr, *edDEsc_ = nullptr, *dbedDate_ = nullptr;
    QPushButton *bbnRun_ = nullptr, *bbnMake_ = nullptr, *bbnPick_ = nullptr;
    QTableWidget *dbgRecords_ = nullptr;
};

void ShowBalanceWriteOff();

} // namespace zarn::ar
