/*
 * Keeps a batch from being posted unchecked: Post runs Verify unless an earlier pass still stands,
 * and Verify turns exceptions into an OnError call when that handler is set. Lines and sublines
 * are held in owning lists of raw pointers, and a change in one travels up through Changed to the
 * batch's ResetVerify. The free functions deal with a batch stored in BATCHTTL that may be gone by
 * the time it is posted: one adds a claiming statement, the others tell a posted batch from an
 * unknown one.
 */
#include "zarn/posting/CustomBatch.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/sqlstatements/SQLLines.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;

// The two exception types with a message() of their own are tried first; what() is the last
// resort, since its bytes have to be decoded with the local 8-bit encoding.
QString PostingMessageOf(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const EZarnException *>(&e))
        return z->message();
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromLocal8Bit(e.what());
}

void AddStoredBatchClaimSQL(TSQLLines &lines, const QString &batch)
{
    // Setting PRNJRNL to itself writes the row without changing it, and matches no row once the
    // batch has left BATCHTTL. The exception is built only for its text, in which "       2"
    // appears as "2".
    lines.AddClaim(QStringLiteral("UPDATE BATCHTTL SET PRNJRNL = PRNJRNL WHERE BATCH = :Batch"),
                   {{QStringLiteral("Batch"), batch}}, EZarnException(16030, {}, {batch.trimmed()}).message());
}

// For a batch found missing from BATCHTTL: a row in PstdGLBatch means it was posted, otherwise it
// is unknown. Both paths throw, so this does not return.
void RaiseStoredBatchGone(db::Connection &con, const QString &batch)
{
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch WHERE BATCH = :Batch"),
                   {{QStringLiteral("Batch"), batch}})
            .toInt()
        > 0)
        throw EZarnException(16030, {}, {batch.trimmed()});
    throw EZarnException(QStringLiteral("Batch not found."));
}

void ConfirmBatchStillStored(db::Connection &con, const QString &batch)
{
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :Batch"), {{QStringLiteral("Batch"), batch}})
            .toInt()
        == 0)
        RaiseStoredBatchGone(con, batch);
}

namespace {

[[noreturn]] void batchNotSet()
{
    throw EPostingVerifyFail(QStringLiteral("Internal Error - Batch not set."));
}

} // namespace

// ---- TCustomBatch -------------------------------------------------------------

void TCustomBatch::Clear()
{
    // batch_, stored_, the account info and the data access are left as they were, so the object
    // can be filled again without being wired anew.
    period_.clear();
    batchType_.clear();
    description_.clear();
    prnJrnl_ = false;
    date_ = {};
    closing_ = false;
    loaded_ = false;
    verified_ = false;
}

void TCustomBatch::Load()
{
    loaded_ = true;
}

void TCustomBatch::Post(TSQLLines &)
{
    // A failure that Verify has already told to OnError must not be reported a second time, hence
    // the silent abort.
    if (!verified_ && !Verify())
        throw db::SilentAbort();
}

void TCustomBatch::AddClaimSQL(TSQLLines &lines)
{
    if (loaded_ && stored_)
        AddStoredBatchClaimSQL(lines, batch_);
}

void TCustomBatch::SetAccountInfo(const TAccountInfo *info)
{
    accountInfo_ = info;
    // SetDataAccess does the same from its side, so the two may be set in either order.
    if (accountInfo_ && dataAccess_)
        dataAccess_->SetAccountInfo(accountInfo_);
}

void TCustomBatch::SetDataAccess(TdmCustomDataAccess *v)
{
    dataAccess_ = v;
    if (accountInfo_ && dataAccess_)
        dataAccess_->SetAccountInfo(accountInfo_);
}

bool TCustomBatch::Verify()
{
    // Cleared first, so that an exception leaving from here cannot keep an earlier pass alive.
    verified_ = false;
    bool ok = false;
    try {
        ok = DoVerify();
    } catch (const db::SilentAbort &) {
        // Not passed to OnError; with a handler set, Verify simply returns false.
        if (!OnError)
            throw;
    } catch (const std::exception &e) {
        if (!OnError)
            throw;
        OnError(PostingMessageOf(e));
    }
    verified_ = ok;
    return ok;
}

TdmCustomDataAccess &TCustomBatch::GetDataAccess() const
{
    if (!dataAccess_)
        throw EZarnException(QStringLiteral("Data Access object not set"));
    return *dataAccess_;
}

void TCustomBatch::Heading(const QString &text) const
{
    if (OnHeading)
        OnHeading(text);
}

void TCustomBatch::Status(const QString &text) const
{
    if (OnStatus)
        OnStatus(text);
}

void TCustomBatch::Progress(int position, int count) const
{
    if (OnProgress)
        OnProgress(position, count);
}

// ---- TCustomBatchWList --------------------------------------------------------

TCustomBatchWList::~TCustomBatchWList()
{
    freeLines();
}

void TCustomBatchWList::freeLines()
{
    qDeleteAll(lines_);
    lines_.clear();
}

TBatchDetLine *TCustomBatchWList::Line(int index) const
{
    return index >= 0 && index < lines_.size() ? lines_.at(index) : nullptr;
}

TBatchDetLine *TCustomBatchWList::AddLine()
{
    // The unique_ptr frees the line if append throws; after release the list is the owner, and the
    // returned pointer dies with DeleteLine or Clear.
    std::unique_ptr<TBatchDetLine> line = LineClass();
    lines_.append(line.get());
    ResetVerify();
    return line.release();
}

void TCustomBatchWList::DeleteLine(int index)
{
    if (index < 0 || index >= lines_.size())
        return;
    delete lines_.takeAt(index);
    ResetVerify();
}

bool TCustomBatchWList::CompareLines(const TBatchDetLine &, const TBatchDetLine &) const
{
    return false;
}

void TCustomBatchWList::SortLines()
{
    BubbleSort(lines_, [this](const TBatchDetLine *a, const TBatchDetLine *b) { return CompareLines(*a, *b); });
    for (TBatchDetLine *line : std::as_const(lines_))
        if (auto *withSubs = dynamic_cast<TBatchDetLineWList *>(line))
            withSubs->SortSubLines();
    sorted_ = true;
}

void TCustomBatchWList::Clear()
{
    TCustomBatch::Clear();
    freeLines();
    sorted_ = false;
}

void TCustomBatchWList::Post(TSQLLines &lines)
{
    // Verification comes first because it may sort the lines itself; the sort below covers a
    // DoVerify that did not.
    TCustomBatch::Post(lines);
    if (!sorted_)
        SortLines();
}

void TCustomBatchWList::ResetVerify()
{
    TCustomBatch::ResetVerify();
    sorted_ = false;
}

bool TCustomBatchWList::DoVerify()
{
    if (!sorted_)
        SortLines();
    // This base check does not pass a batch by itself: a derived class can call it for the sort,
    // but has to give its own verdict.
    return false;
}

// ---- lines --------------------------------------------------------------------

void TBatchDetLine::Verify()
{
    if (!batch_)
        batchNotSet();
}

void TBatchDetLine::Changed()
{
    if (batch_)
        batch_->ResetVerify();
}

const TAccountInfo *TBatchDetLine::AccountInfo() const
{
    return batch_ ? batch_->AccountInfo() : nullptr;
}

TdmCustomDataAccess *TBatchDetLine::DataAccess() const
{
    // A line without a batch gets null, but a batch without a data layer makes GetDataAccess
    // throw.
    return batch_ ? &batch_->GetDataAccess() : nullptr;
}

TBatchDetLineWList::~TBatchDetLineWList()
{
    qDeleteAll(subLines_);
}

TBatchDetSubLine *TBatchDetLineWList::SubLine(int index) const
{
    return index >= 0 && index < subLines_.size() ? subLines_.at(index) : nullptr;
}

bool TBatchDetLineWList::CompareSubLines(const TBatchDetSubLine &, const TBatchDetSubLine &) const
{
    return false;
}

void TBatchDetLineWList::SortSubLines()
{
    BubbleSort(subLines_,
               [this](const TBatchDetSubLine *a, const TBatchDetSubLine *b) { return CompareSubLines(*a, *b); });
}

void TBatchDetLineWList::ClearSubLines()
{
    qDeleteAll(subLines_);
    subLines_.clear();
    Changed();
}

TBatchDetSubLine *TBatchDetLineWList::AddSubLine()
{
    std::unique_ptr<TBatchDetSubLine> sub = SubLineClass();
    subLines_.append(sub.get());
    Changed();
    return sub.release();
}

void TBatchDetSubLine::Verify()
{
    // The line is tested before the batch, because the batch is reached through it.
    if (!line_)
        throw EPostingVerifyFail(QStringLiteral("Internal Error - Line not set."));
    if (!line_->Batch())
        batchNotSet();
}

void TBatchDetSubLine::Changed()
{
    if (line_)
        line_->Changed();
}

const TAccountInfo *TBatchDetSubLine::AccountInfo() const
{
    return line_ ? line_->AccountInfo() : nullptr;
}

TdmCustomDataAccess *TBatchDetSubLine::DataAccess() const
{
    return line_ ? line_->DataAccess() : nullptr;
}

} // namespace zarn::posting
