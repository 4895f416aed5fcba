#pragma once
// Payments in the holding account: the unreconciled debit lines of the
// receivables holding account (Sys.ARHOLDACCT, rebuilt for the entity),
// ticked as they reach the bank and confirmed by the posting library as
// deposits, grouped by payment method where asked; a scratch "query" list
// adds amounts up before ticking; a report lists all open lines by method.
//
// Contract: ticks are stored on the ledger lines (CURREC 'X') as they are
// made. The find text reaches the statement only bound, a LIKE pattern
// escaped so that its quote, % and _ match literally; a DATE find must be a
// date (6023), a DEBIT find a number (6097). Post is on only while a line is
// ticked and a date given. Both the receivables and the ledger program open
// the dialog.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Money.h"
#include "zarn/ledgers/OpenItemDialog.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

struct THoldingLine {
    qint64 recNo = 0;
    QString id, company, invc, period, batch, desc;
    QDate date;
    db::Money debit;
    qint64 ref = 0;
    bool ticked = false;
};

enum class TFindBy { Id, Batch, Date, Desc, Debit };

// The five group flags, in the order the posting takes them.
struct THoldingGroups {
    bool cashAndCheques = false, eftpos = false, creditCards = false, debitCards = false, finance = false;
};

class THoldingRules {
public:
    THoldingRules(TdmSys &sys, const QString &entity);

    QString Account() const { return account_; }
    QString Entity() const { return entity_; }
    // Reads the lines again with the find condition (empty: none); the
    // query list is emptied.
    void Refresh(TFindBy by = TFindBy::Id, const QString &find = {});
    const std::vector<THoldingLine> &Lines() const { return lines_; }
    int TickedCount() const;

    void Toggle(int row);
    void SetAll(bool ticked);
    // Space on a line: into the query list or out of it.
    void Query(int row);
    bool Queried(int row) const;
    db::Money QueryTotal() const { return queryTotal_; }
    // Ticks every queried line and empties the query list.
    void MoveFlagged();
    void ClearFlags();
    bool CanPost(const QString &dateText) const;
    // The posting library confirms the ticked lines; the lines are read
    // again when it did.
    bool Post(const QDate &date, const THoldingGroups &groups, const QString &period);

    // What the posting is called with; tests replace it.
    using PostCall = std::function<bool(const QDate &, const THoldingGroups &, const QString &entity, const QString &period)>;
    void SetPostCall(PostCall call) { post_ = std::move(call); }

private:
    void tick(THoldingLine &line, bool ticked);

    TdmSys &sys_;
    QString entity_, account_;
    TFindBy by_ = TFindBy::Id;
    QString find_;
    std::vector<THoldingLine> lines_;
    QSet<qint64> queried_;
    db::Money queryTotal_;
    PostCall post_;
};

// "Payments in Holding Account": every open line of the account by payment
// method, each group with its total, and a grand total.
class TPaymentsInHoldingRpt : public TKvoReport {
public:
    TPaymentsInHoldingRpt(TdmSys &sys, const QString &account);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TdmSys &sys_;
    QString account_;
};

class TfrmPaymentConfirm : public ledgers::TOpenItemDialog {
    Q_OBJECT
public:
    TfrmPaymentConfirm(TdmSys &sys, const QString &entity, QWidget *parent = nullptr);

    THoldingRules &Rules() { return rules_; }
    void bbnPostClick();
    void bbnFindClick();
    void bbnPrintClick();
    void Fill();

private:
    void enablePost();

    TdmSys &sys_;
    THoldingRules rules_;
    QLineEdit *edDate_ = nullptr, *edPeriod_ = nullptr, *edFind_ = nullptr;
    QCheckBox *ckbCash_ = nullptr, *ckbEFTPos_ = nullptr, *ckbCreditCard_ = nullptr, *ckbDebitCard_ = nullptr,
              *ckbFinance_ = nullptr;
    std::vector<QRadioButton *> findBy_;
    QTableWidget *dbgGL_ = nullptr;
    QLabel *lbQuery_ = nullptr;
    QPushButton *bbnPost_ = nullptr, *bbnFind_ = nullptr;
};

// The entity chosen as the menus do, then the dialog.
void ShowPaymentsInHoldingAccount();

} // namespace zarn::ar
