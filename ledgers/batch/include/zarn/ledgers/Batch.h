#pragma once
// Batch headers (BATCHTTL) as the ledger programs use them: choosing a batch
// of one type ("Select Batch"), marking its journal or its documents
// printed, telling whether batches of a type exist, and the rules of the
// header row that the batch entry forms keep.
//
// Contract: every routine works on the program's connection (dmSys()). The
// marks answer false, and change nothing, when the batch is missing or the
// row cannot be saved; the failure is logged. CheckBatchesOfType lets
// database errors through. Values reach SQL only as bound parameters.

#include "zarn/db/DataSet.h"
#include "zarn/ledgers/BatchState.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace zarn {
class TdmSys;
}

namespace zarn::ledgers {

// The batch chosen with OK (or a double click), else "" (also for an empty
// list). Without a New button.
QString SelectBatch(const QString &batchType, bool journalPrintedOnly, bool printedOnly);
// As SelectBatch without filters, with the New button when `allowNew`:
// "NEW" when New was pressed.
QString SelectBatchOrNew(const QString &batchType, bool allowNew, int helpContext);

// PRNJRNL (the batch journal) or PRINTED (the documents) set on `batch`;
// true when the batch was found and saved.
bool MarkBatchJournalPrinted(const QString &batch);
bool MarkBatchPrinted(const QString &batch);


// The holder of BATCHTTL for one marking call (index PK_BATCH).
class TfrmSetBchPrtd {
public:
    explicit TfrmSetBchPrtd(db::ConnectionPtr con);
    bool SetJournalPrinted(const QString &batch);
    bool SetPrinted(const QString &batch);

private:
    bool setMark(const QString &batch, const char *field);
    db::ConnectionPtr con_;
};

// The rules of a batch header dataset (a table or live query over BATCHTTL)
// of an AP or AR entry form: a new header takes, in this order, DATE today,
// PERIOD the module's current period, BATCH the next batch code, BATCHTYPE,
// CLOSING false and PRNJRNL false; DATE outside its period is refused (6123
// raised); the calculated texts DateCheck (6123 when DATE lies outside
// PERIOD) and PerCheck (6177 naming the module's current period when PERIOD
// differs from it) are empty when all is well. Attach before the dataset
// opens (the texts are calculated fields).
class TBatchHeaderRules : public QObject {
    Q_OBJECT
public:
    // `module` "AP" or "AR".
    TBatchHeaderRules(db::DataSet &header, TdmSys &sys, const QString &module, const QString &batchType);

    // The module's current period (APPERIOD or ARPERIOD of Sys).
    QString CurrentPeriod() const;
    QString DateCheck(const QString &period, const QDate &date) const;
    QString PerCheck(const QString &period) const;

private:
    void newRecord(db::DataSet &ds);
    void calcFields(db::DataSet &ds);
    void bindValidation(db::DataSet &ds);

    QPointer<db::DataSet> ds_;
    TdmSys &sys_;
    QString module_, batchType_;
    bool settingDefaults_ = false;
};

} // namespace zarn::ledgers
