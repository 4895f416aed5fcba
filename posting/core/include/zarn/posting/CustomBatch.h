#pragma once
// The posting objects every kind of posting derives from: a batch header
// (TCustomBatch), a batch with lines (TCustomBatchWList), lines
// (TBatchDetLine, TBatchDetLineWList with sub lines) and sub lines
// (TBatchDetSubLine).
//
// Contract: a posting object writes nothing. A loader fills it (Load), the
// kind's rules check it (Verify, which runs DoVerify), and Post appends the
// statements it needs, in execution order, to one TSQLLines list, after the
// claim AddClaimSQL appends (the controller asks for it first). Post
// verifies first when the object is not verified; a failing verification
// appends nothing and ends Post with db::SilentAbort. Any change to a line
// or sub line after a verification makes the next Post verify again.
// Verify hands an exception raised by the rules to OnError when that is set
// (and answers false), else lets it reach the caller.
//
// The object borrows its account layout, its data access and its callbacks;
// it owns its lines, which own their sub lines. Lines are sorted before the
// statements are built with a stable exchange sort: lines whose keys compare
// equal keep their loading order.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/posting/DataAccess.h"
#include "zarn/posting/PostingObjs.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace zarn::sqlstatements {
class TSQLLines;
}

namespace zarn::posting {

class TBatchDetLine;

// The text of an exception for the posting log: the system's or the data
// layer's message, else what the exception says.
QString PostingMessageOf(const std::exception &e);
class TBatchDetSubLine;

// A batch stored in BATCHTTL is posted by one program only. Its posting
// claims the batch's header first thing in the unit of work, so that another
// program posting the same batch waits for that unit and then finds the
// header gone: its run is refused with message 16030 and writes nothing.
void AddStoredBatchClaimSQL(sqlstatements::TSQLLines &lines, const QString &batch);
// A stored batch that is no longer there: EZarnException 16030 when the
// posted-batch register holds it, else "Batch not found.".
[[noreturn]] void RaiseStoredBatchGone(db::Connection &con, const QString &batch);
// Called after the last read of a batch's rows. The rows are read in several
// statements, so a batch another program posted between them reads torn;
// its header still stored after the last read means every read came before
// that program's commit. Raises as RaiseStoredBatchGone otherwise.
void ConfirmBatchStillStored(db::Connection &con, const QString &batch);

class TCustomBatch {
public:
    using TTextEvent = std::function<void(const QString &)>;
    using TProgressEvent = std::function<void(int position, int count)>;

    TCustomBatch() = default;
    virtual ~TCustomBatch() = default;
    TCustomBatch(const TCustomBatch &) = delete;
    TCustomBatch &operator=(const TCustomBatch &) = delete;

    const TAccountInfo *AccountInfo() const { return accountInfo_; }
    const QString &Batch() const { return batch_; }
    const QDateTime &Date() const { return date_; }
    const QString &BatchType() const { return batchType_; }
    bool Closing() const { return closing_; }
    TdmCustomDataAccess *DataAccess() const { return dataAccess_; }
    const QString &Description() const { return description_; }
    bool Loaded() const { return loaded_; }
    bool PrnJrnl() const { return prnJrnl_; }
    const QString &Period() const { return period_; }
    const QString &SQLDateFormat() const { return sqlDateFormat_; }
    const QString &UserName() const { return userName_; }
    bool Verified() const { return verified_; }
    Money Total() const { return total_; }

    void SetBatch(const QString &v) { batch_ = v; }
    void SetDate(const QDateTime &v) { date_ = v; }
    void SetBatchType(const QString &v) { batchType_ = v; }
    void SetClosing(bool v) { closing_ = v; }
    // Hands the account layout to the data access as well, when both are set.
    void SetDataAccess(TdmCustomDataAccess *v);
    void SetDescription(const QString &v) { description_ = v; }
    void SetPrnJrnl(bool v) { prnJrnl_ = v; }
    void SetPeriod(const QString &v) { period_ = v; }
    void SetSQLDateFormat(const QString &v) { sqlDateFormat_ = v; }
    void SetUserName(const QString &v) { userName_ = v; }

    // Callbacks to the posting window; each is called only when set.
    TTextEvent OnStatus, OnHeading, OnError;
    TProgressEvent OnProgress;

    // Empties period, batch type and description; clears the print and
    // closing flags, the date, Loaded and Verified. Batch number, user,
    // borrowed objects, callbacks, date pattern and total stay.
    virtual void Clear();
    // Marks the object loaded; a loader clears, reads, then calls this.
    virtual void Load();
    // Verifies when needed (a failure ends with db::SilentAbort and appends
    // nothing); kinds call this first, then append their statements.
    virtual void Post(sqlstatements::TSQLLines &lines);
    virtual void SetAccountInfo(const TAccountInfo *info);
    virtual void ResetVerify() { verified_ = false; }

    // Whether the object is a batch stored in BATCHTTL, said by whoever
    // loads it (a posting controller of a stored kind). Clear keeps it.
    void SetStored(bool v) { stored_ = v; }
    // The claim that opens the posting's unit of work, appended before Post
    // appends anything: a stored batch, once loaded, claims its header
    // (AddStoredBatchClaimSQL); any other object claims nothing here. Only
    // the memo run overrides it (its memos are not a stored batch). Kinds
    // that claim rows of their own (the purchase order, wastage, value
    // adjustment, roll change and payment confirmation runs) append those
    // claims inside their own Post, and the order posting's controller
    // claims its documents in its own Post.
    virtual void AddClaimSQL(sqlstatements::TSQLLines &lines);

    // Runs the rules and keeps their answer as Verified.
    bool Verify();
    // The data access, or the "Data Access object not set" error.
    TdmCustomDataAccess &GetDataAccess() const;

protected:
    // The kind's rules: true when the object may be posted. Raises
    // EPostingVerifyFail at the first rule that fails.
    virtual bool DoVerify() = 0;
    void SetTotal(Money v) { total_ = v; }
    void AddToTotal(Money v) { total_ += v; }

    void Heading(const QString &text) const;
    void Status(const QString &text) const;
    void Progress(int position, int count) const;

private:
    const TAccountInfo *accountInfo_ = nullptr;
    QString batch_;
    QDateTime date_;
    QString batchType_;
    bool closing_ = false;
    TdmCustomDataAccess *dataAccess_ = nullptr;
    QString description_;
    bool loaded_ = false;
    bool stored_ = false;
    bool prnJrnl_ = false;
    QString period_;
    QString sqlDateFormat_;
    QString userName_;
    bool verified_ = false;
    Money total_;
};

class TCustomBatchWList : public TCustomBatch {
public:
    TCustomBatchWList() = default;
    ~TCustomBatchWList() override;

    // None for an index outside the lines (or before the first line).
    virtual TBatchDetLine *Line(int index) const;
    virtual TBatchDetLine *AddLine();
    virtual void DeleteLine(int index);
    // True when line `a`, standing just before `b`, must change places
    // with it. Base: never, so the loading order stays.
    virtual bool CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const;
    // Sorts the lines, then the sub lines of every line that has them.
    virtual void SortLines();

    int LineCount() const { return int(lines_.size()); }
    bool Sorted() const { return sorted_; }

    void Clear() override;
    void Post(sqlstatements::TSQLLines &lines) override;
    void ResetVerify() override;

protected:
    // A new line of the kind's class, owned by this batch.
    virtual std::unique_ptr<TBatchDetLine> LineClass() = 0;
    // Sorts when not sorted and answers false: kinds call it first and then
    // answer their own result.
    bool DoVerify() override;

private:
    void freeLines();
    QList<TBatchDetLine *> lines_; // owned
    bool sorted_ = false;
};

class TBatchDetLine {
public:
    explicit TBatchDetLine(TCustomBatch *batch) : batch_(batch) {}
    virtual ~TBatchDetLine() = default;
    TBatchDetLine(const TBatchDetLine &) = delete;
    TBatchDetLine &operator=(const TBatchDetLine &) = delete;

    TCustomBatch *Batch() const { return batch_; }
    // Raises "Internal Error - Batch not set." without a batch; kinds call
    // it first.
    virtual void Verify();
    // Every setter of a line calls this: the batch must verify again.
    void Changed();
    const TAccountInfo *AccountInfo() const;
    // None without a batch; the batch's error when the batch has none.
    TdmCustomDataAccess *DataAccess() const;

private:
    TCustomBatch *batch_;
};

class TBatchDetLineWList : public TBatchDetLine {
public:
    using TBatchDetLine::TBatchDetLine;
    ~TBatchDetLineWList() override;

    virtual TBatchDetSubLine *SubLine(int index) const;
    virtual bool CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const;
    virtual void SortSubLines();
    virtual void ClearSubLines();
    virtual TBatchDetSubLine *AddSubLine();
    int SubLineCount() const { return int(subLines_.size()); }

protected:
    // A new sub line of the kind's class, owned by this line.
    virtual std::unique_ptr<TBatchDetSubLine> SubLineClass() = 0;

private:
    QList<TBatchDetSubLine *> subLines_; // owned
};

class TBatchDetSubLine {
public:
    explicit TBatchDetSubLine(TBatchDetLine *line) : line_(line) {}
    virtual ~TBatchDetSubLine() = default;
    TBatchDetSubLine(const TBatchDetSubLine &) = delete;
    TBatchDetSubLine &operator=(const TBatchDetSubLine &) = delete;

    TBatchDetLine *Line() const { return line_; }
    // "Internal Error - Line not set." without a line, "Internal Error -
    // Batch not set." when the line has no batch.
    virtual void Verify();
    void Changed();
    const TAccountInfo *AccountInfo() const;
    TdmCustomDataAccess *DataAccess() const;

private:
    TBatchDetLine *line_;
};

} // namespace zarn::posting
