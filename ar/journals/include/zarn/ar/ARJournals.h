#pragma once
// The receivables batch journals ("verification reports"), each a text
// report run through the engine's output dialog: an invoice batch ("AR"), a
// payment batch ("PA"), every pending debit/credit memo, a refund batch
// ("RE").
//
// Contract: a journal's mark decides who may post, so it is set only after
// an output finished (closing the dialog, Cancel or a preview leave it as it
// was): the batch's PRNJRNL, or Sys.ARMEMOPRN for the memos. The mark is set
// in one unit that first takes the header (or the system row), then reads
// the batch again and sets the mark only when the batch still holds what
// the journal printed; otherwise, or when the header is held by a batch
// window, nothing is marked and 6183 naming the batch's kind (266 invoices,
// 283 payments, 269 refunds, 223 the memos) is shown. A batch that is
// missing (6006 (215)) or, for the invoice and payment journals, of another
// type (6247 with 266 or 284) is refused before the dialog. An error while
// the lines are built is 6005 with its cause.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Money.h"

#include <QString>

namespace zarn::ar {

// Runs of the AR main window: the batch asked for with "Select Batch"; true
// when an output finished. No batch chosen ends with false.
bool PrintARInvoiceBatchJournal();
bool PrintARPaymentBatchJournal();
bool PrintARMemoJournal();
bool PrintRefundBatchJournal();

// What a journal of `kind` ("AR", "PA", "RE", or "MEMO" for the pending
// memos) reads of `batch`, as one text: equal texts, equal journals.
QString JournalContent(const QString &kind, const QString &batch);
// Marks the journal printed when the batch still reads as `content`; false
// (nothing changed) otherwise or when the header cannot be taken.
bool MarkJournalPrinted(const QString &kind, const QString &batch, const QString &content);

// The family's common part: the batch, what it held when the lines were
// last built, and the page header's column titles.
class TARJournal : public TKvoReport {
public:
    // What the batch held when the lines were last built.
    QString Content() const { return content_; }
    // Runs the output dialog and, when an output finished, sets the mark.
    bool RunAndMark(int markLabel);

protected:
    TARJournal(const QString &kind, const QString &batch);
    // Finds the batch (6006 (215)); `type` not empty: refuses another type
    // (6247 with `typeLabel`). Answers the batch's period.
    QString checkBatch(const QString &type, int typeLabel) const;
    // Reads the content, builds the lines with the please-wait box and
    // turns an error into 6005.
    bool build(const std::function<void()> &lines);

    QString kind_, batch_, content_;
};

class TARInvoiceBatchJournal : public TARJournal {
public:
    explicit TARInvoiceBatchJournal(const QString &batch);
    // The lines and the account summary print only with the general-ledger
    // program installed (set from it at creation).
    bool GLInstalled = false;

protected:
    void Header() override;
    bool MakeReport() override;

private:
    bool summary_ = false;
};

class TARPaymentBatchJournal : public TARJournal {
public:
    explicit TARPaymentBatchJournal(const QString &batch);

protected:
    void Header() override;
    bool MakeReport() override;
};

class TARMemoJournal : public TARJournal {
public:
    TARMemoJournal();

protected:
    void Header() override;
    bool MakeReport() override;
};

class TRefundBatchJournal : public TARJournal {
public:
    explicit TRefundBatchJournal(const QString &batch);

protected:
    void Header() override;
    bool MakeReport() override;
};

} // namespace zarn::ar
