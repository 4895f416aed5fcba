#pragma once
// What the receivables and payables debit/credit memo postings share: the
// "D" and "C" sums of a run (in all and per entity), the control-account GL
// lines that balance them, the checks of a memo's own GL account and the
// removal of exactly the memo rows a run loaded.

#include "zarn/db/Money.h"
#include "zarn/posting/CustomBatch.h"
#include "zarn/posting/DataAccess.h"
#include "zarn/posting/PostingObjs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace zarn::sqlstatements {
class TSQLLines;
}

namespace zarn::posting {

class TCustomGLBatch;

class TMemoTotals {
public:
    // Moves `delta` into the sum of `drcr` ("D" or "C"; anything else counts
    // nowhere) and, when `entity` is set, into that entity's sum.
    void Move(const QString &drcr, const QString &entity, db::Money delta);
    db::Money Debit() const { return debit_; }
    db::Money Credit() const { return credit_; }
    void Clear();

    // The control account's lines: per entity total with multiple entities,
    // else once for the run; each sum only when not 0. `creditsDebited`: the
    // "C" sum is debited and the "D" sum credited (payables), else the
    // other way round (receivables).
    struct TControl {
        QString code, period, userName, source, desc;
        QDate date;
        bool creditsDebited = true;
    };
    void AddControlLines(TCustomGLBatch &gl, const TAccountInfo *info, const TControl &control) const;

private:
    db::Money debit_, credit_;
    std::unique_ptr<TEntityList> entities_; // Debit: the "D" sum, Credit: the "C" sum
};

// One memo: its "D" or "C", amount and entity, each change counted in the
// run's totals (and the memo's own amount taken out when it goes).
class TMemoLineBase : public TBatchDetLine {
public:
    TMemoLineBase(TCustomBatch *batch, TMemoTotals *totals) : TBatchDetLine(batch), totals_(totals) {}
    ~TMemoLineBase() override;
    const QString &DRCR() const { return drcr_; }
    db::Money Amount() const { return amount_; }
    const QString &Entity() const { return entity_; }
    void SetDRCR(const QString &v);
    void SetAmount(db::Money v);
    void SetEntity(const QString &v);

private:
    void count(int sign);
    TMemoTotals *totals_;
    QString drcr_;
    db::Money amount_;
    QString entity_;
};

// A memo's GL account: set (6105[82]), on file (6006[82]), no header
// (6062[82]), a control account only of `allowed`, no item inventory
// account.
void VerifyMemoAccount(TdmCustomDataAccess &da, const TAccount &account, TControlAccounts allowed,
                       const TAccountInfo &info);

// Deletes the memo rows of `table` a run loaded, by record number, each
// checked: a memo added while the run was made ready stays for the next.
void AddMemoRemovalSQL(sqlstatements::TSQLLines &lines, const QString &table, const QList<qint64> &recNos);

} // namespace zarn::posting
