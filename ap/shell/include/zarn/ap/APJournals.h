#pragma once
// The payables program's printed journals, each a text report run through
// the engine's print dialog: the invoice batch verification journal, the
// debit/credit memo journal and the cheque journals of prepared and of
// manual cheques.
//
// Contract: a journal's mark is set only after an output finished (a
// preview closed or a Cancel leaves it as it was): the invoice batch's
// PRNJRNL (6183 (265) shown when it cannot be set), Sys.APMEMOPRN (6183
// (223) raised), the prepared cheque batch's PRNJRNL, every manual cheque's
// JOURNALED. A cheque journal of a batch whose cheques are not printed is
// refused with 6185, one without cheques of its kind with 6184.

#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zarn::ap {

bool PrintAPBatchJournal();
bool PrintAPMemoJournal();
bool PrintChequeJournalPrepared();
bool PrintChequeJournalManual();
// The cash requirements of a "CK" batch: what its prepared cheques pay,
// invoice by invoice.
bool PrintCashRequirements();
// Refuses a cheque journal that cannot be made: of prepared cheques of
// `batch` (not printed: 6185; none: 6184), or of manual cheques when `batch`
// is empty (none: 6184).
void CheckChequeJournal(const QString &batch);

// The invoice batch journal of one "AP" batch (6006 (215) when it is
// missing, 6247 (265) when of another type).
class TAPBatchJournal : public TKvoReport {
public:
    explicit TAPBatchJournal(const QString &batch);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QString batch_, period_;
    bool summary_ = false;
};

class TAPMemoJournal : public TKvoReport {
public:
    TAPMemoJournal();

protected:
    void Header() override;
    bool MakeReport() override;
};

// The cheque journal of the prepared cheques of `batch`, or of every manual
// cheque when `batch` is empty.
class TChequeJournal : public TKvoReport {
public:
    explicit TChequeJournal(const QString &batch);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QString batch_;
};

class TCashRequirements : public TKvoReport {
public:
    explicit TCashRequirements(const QString &batch);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QString batch_;
};

} // namespace zarn::ap
