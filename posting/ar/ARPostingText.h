#pragma once
// Small shared pieces of the receivables postings: verification failures,
// amounts as statement values, quoted texts and status formats. Internal to
// posting/ar.

#include "zarn/common/Format.h"
#include "zarn/db/Money.h"
#include "zarn/posting/PostingObjs.h"
#include "zarn/sqlstatements/SQLLines.h"

#include "zarn/db/Connection.h"

#include <QVariant>
#include <map>
#include <memory>

namespace zarn::posting {
class TCustomBatch;
class TCustomGLBatch;
class TdmCustomDataAccess;
}

namespace zarn::posting::arpost {

[[noreturn]] inline void Fail(int number, const QList<int> &inserted = {})
{
    throw EPostingVerifyFail(number, inserted);
}
[[noreturn]] inline void FailText(const QString &text)
{
    throw EPostingVerifyFail(text);
}
// A money value for a "%m" place.
inline QVariant M(db::Money m)
{
    return QVariant::fromValue(m.toDouble());
}

// The period must be set, known and open (6105[153], 6006[216], 6120).
void VerifyOpenPeriod(TdmCustomDataAccess &da, const QString &period);
// The batch's period must be set, known and open, its date set and inside
// it (6105[153], 6006[216], 6120, 6105[4], 6123).
void VerifyBatchPeriod(TCustomBatch &batch);
// Period, description, date and journal-printed flag of the stored batch;
// "Batch not found." when its BATCHTTL row is missing.
void LoadBatchHeader(const db::ConnectionPtr &con, TCustomBatch &batch);
// Per tax code with a rate, the part posted as tax may stray at most 0.10
// from the tax worked out from the rate (6218 with both amounts). With
// `rates`, each code's rate is read once for all the documents checked
// against the same memo.
void VerifyTaxLines(TdmCustomDataAccess &da, const TTaxLines &taxes, std::map<QString, db::Money> *rates = nullptr);
// The system account `get` answers must be set (6105[caption]) and pass
// VerifyAccount with that caption (keeping the code's own entity when
// asked).
void VerifySystemAccount(TCustomBatch &batch, void (TdmCustomDataAccess::*get)(QString &), int caption,
                         bool keepCodeEntity = false);
// The inner GL batch of a receivables batch, on its connection and data
// access.
std::unique_ptr<TCustomGLBatch> MakeInnerGLBatch(const db::ConnectionPtr &con, const TCustomBatch &batch);

} // namespace zarn::posting::arpost
