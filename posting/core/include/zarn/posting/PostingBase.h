#pragma once
// The posting controller and its statement runner. One controller drives one
// posting run of one kind (a descendant per kind): it selects and loads the
// batch into the kind's posting object, asks for confirmation, verifies,
// lets the object append its statements to Lines and hands the list to
// RunPostingSQL, which runs it in one transaction on the controller's
// connection while the posting window shows progress and a log. The kinds
// are made on TPostingFrame (PostingFrame.h), which gives each step a
// default and opens the unit with the batch's claim.
//
// Contract: a controller lives for one call; Open (after construction)
// selects and loads, Execute runs once when Loaded. The controller's
// connection is a clone of the program's own connection to the dataset the
// call names: a connect path naming another dataset is refused, and there is
// no built-in database login. Exceptions of LoadBatch are shown and leave
// the controller not loaded; those of SelectBatch, ShowBatchInfo and Confirm
// reach the caller.

#include "zarn/db/Connection.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QString>
#include <memory>

namespace zarn::posting {

class TAccountInfo;
class TCustomBatch;
class TdmCustomDataAccess;
class TdmSys;

// Runs `lines` in one transaction on `con`, logging to `form`: the heading
// "Running Updates...", each status and heading line of the list, the gauge
// stepped after every line; then "Committing changes..." and true. A
// statement that fails or changes no row (unless NoCheck) rolls everything
// back ("Rolling back changes...", then the failure in red) and answers
// false. A Cancel noticed after a line stops the run there and rolls back
// without a red line. Errors that are not the data layer's or the system's
// own pass on unchanged.
bool RunPostingSQL(const sqlstatements::TSQLLines &lines, db::Connection &con, TfrmPostingCommon &form);

class TPostingBase {
public:
    // One batch (empty: the user selects one when opened). `form`,
    // `connection` and `sys` are borrowed when given; what is not given the
    // controller makes and owns.
    TPostingBase(const QString &batch, const QString &userName, const QString &connectPath, bool silent,
                 TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {}, TdmSys *sys = nullptr);
    // Several batches, loaded one after another by NextBatch.
    struct Multi {};
    TPostingBase(Multi, const QString &userName, const QString &connectPath, bool silent,
                 TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {}, TdmSys *sys = nullptr);
    virtual ~TPostingBase();
    TPostingBase(const TPostingBase &) = delete;
    TPostingBase &operator=(const TPostingBase &) = delete;

    // The steps of construction that call the kind: selection (single batch
    // without a number), the window, LoadBatch, ShowBatchInfo.
    void Open();

    bool Execute();
    bool PostAll();
    bool VerifySafe();

    const QString &UserName() const { return userName_; }
    const QString &Batch() const { return batch_; }
    bool Silent() const { return silent_; }
    bool MultiBatch() const { return multiBatch_; }
    bool Loaded() const { return loaded_; }
    db::Connection &Connection() const { return *connection_; }
    const db::ConnectionPtr &ConnectionPtr() const { return connection_; }
    TdmSys &Sys() const { return *sys_; }
    TdmCustomDataAccess &DataAccess() const { return *dataAccess_; }
    const TAccountInfo &AccountInfo() const { return *accountInfo_; }
    sqlstatements::TSQLLines &Lines() { return lines_; }
    TfrmPostingCommon *PostingForm() const { return form_; }
    bool OwnsForm() const { return ownsForm_; }

    // The callbacks a kind hands to its posting object.
    void DoError(const QString &text);
    void DoHeading(const QString &text);
    void DoStatus(const QString &text);
    void DoProgress(int position, int count);
    // Wires `batch` as every kind does: data access, account layout, user,
    // callbacks and the batch number.
    void Wire(TCustomBatch &batch);

protected:
    // Leaves `batch` empty when nothing was chosen.
    virtual void SelectBatch(QString &batch) = 0;
    virtual bool LoadBatch() = 0;
    virtual bool Confirm() { return true; }
    // With nothing waiting (`lines` is 0) the user is told so (6226) instead
    // of being asked to post nothing; answers whether there is something.
    bool SomethingToPost(int lines) const;
    // Appends the kind's statements to Lines, then "Posting Completed.", and
    // runs them (RunLines).
    virtual bool Post() = 0;
    virtual bool Verify() = 0;
    virtual bool NextBatch() { return false; }
    virtual void AfterBatch() {}
    virtual void ShowBatchInfo() {}

    // The end of every kind's Post: the closing heading, then the runner.
    bool RunLines();
    void SetBatch(const QString &batch) { batch_ = batch; }

private:
    void setUp(db::ConnectionPtr connection, TdmSys *sys);
    void makeForm();

    QString userName_, batch_, connectPath_;
    bool silent_ = false;
    bool multiBatch_ = false;
    bool loaded_ = false;
    db::ConnectionPtr connection_;
    TdmSys *sys_ = nullptr;
    std::unique_ptr<TdmSys> ownSys_;
    std::unique_ptr<TdmCustomDataAccess> dataAccess_;
    std::unique_ptr<TAccountInfo> accountInfo_;
    sqlstatements::TSQLLines lines_;
    TfrmPostingCommon *form_ = nullptr;
    std::unique_ptr<TfrmPostingCommon> ownForm_;
    bool ownsForm_ = false;
};

// The calling program's own connection; EZarnException when it has none.
db::ConnectionPtr ProgramConnection();
// The program's connection for a posting call on `connectPath`: a clone of
// the program's own connection (its dataset and credentials) when the path
// names that dataset; EZarnException otherwise.
db::ConnectionPtr PostingConnection(const QString &connectPath);

} // namespace zarn::posting
