/*
 * Carries a posting run from choosing a batch to running its SQL, with the batch-specific steps
 * left to overridable methods such as LoadBatch, Verify and Post. Open loads the batch and shows
 * its details, then Execute asks for confirmation and lets PostAll verify and post. Post can
 * collect statements in lines_ and hand them to RunLines, which runs them on the posting's
 * connection and logs to the form. Errors on the way become log lines and a false result, except
 * PromptScriptError, which is passed on to the caller.
 */
#include "zarn/posting/PostingBase.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/StatementList.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/posting/CustomBatch.h"
#include "zarn/posting/PostingObjs.h"
#include "zarn/posting/SysObj.h"
#include "zarn/ui/Prompt.h"

#include <QFileInfo>

namespace zarn::posting {

using sqlstatements::RunSQLLines;
using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;

namespace {

// Cancel noticed between two lines: the run stops without an error line.
struct RunAborted {};

// A dataset path as it names its dataset: a file by its canonical path.
QString datasetKey(const QString &path)
{
    if (db::isServerPath(path))
        return path.trimmed();
    QString file = path.trimmed();
    if (file.startsWith(QLatin1String("sqlite:")))
        file = file.mid(7);
    const QFileInfo info(file);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

} // namespace

// Returns true only when the whole list ran. The callback logs status and heading lines, moves the
// bar one step per line and checks for a cancel, so a cancel takes effect between lines and not
// inside a statement.
bool RunPostingSQL(const TSQLLines &lines, db::Connection &con, TfrmPostingCommon &form)
{
    form.AddHeading(QStringLiteral("Running Updates..."));
    // Set back before the new maximum, so that the position left by an earlier step cannot lie
    // outside the new range.
    form.SetProgress(0);
    form.SetProgressMax(lines.Count());
    try {
        RunSQLLines(lines, con, [&](int index) {
            const TSQLLine &line = lines.Line(index);
            if (line.Kind() == TSQLLine::Status)
                form.AddStatus(line.Text());
            else if (line.Kind() == TSQLLine::Heading)
                form.AddHeading(line.Text());
            form.StepProgress();
            if (form.Aborted())
                throw RunAborted{};
        });
        form.AddStatus(QStringLiteral("Committing changes..."));
        return true;
    } catch (const RunAborted &) {
        form.AddStatus(QStringLiteral("Rolling back changes..."));
        return false;
    } catch (const db::StatementListError &e) {
        form.AddStatus(QStringLiteral("Rolling back changes..."));
        // A statement that changed no row shows the runner's own text, or
        // the refusal of a claim; one the server refused, the server's.
        const TSQLLine &line = lines.Line(e.index());
        // The case is recognised by the wording of the message, so this text must stay in step
        // with the runner's. A match shows the line's refusal, or "SQL Failed." if it has none; a
        // line marked NoCheck shows the message itself.
        const bool noRow = !line.NoCheck() && e.message().contains(QLatin1String(" changed no row: "));
        form.AddError(!noRow                       ? e.message()
                      : line.Refusal().isEmpty() ? QStringLiteral("SQL Failed.")
                                                 : line.Refusal());
        return false;
    } catch (const db::DbError &e) {
        form.AddStatus(QStringLiteral("Rolling back changes..."));
        form.AddError(e.message());
        return false;
    } catch (const EZarnException &e) {
        form.AddStatus(QStringLiteral("Rolling back changes..."));
        form.AddError(e.message());
        return false;
    }
}

db::ConnectionPtr ProgramConnection()
{
    zarn::TdmSys *program = zarn::dmSys();
    db::ConnectionPtr own = program ? program->MainCon() : nullptr;
    if (!own)
        throw EZarnException(QStringLiteral("The program has no connection to post on."));
    return own;
}

// Accepts only the dataset the program already has open, and returns a clone, so the posting does
// not work on the program's own connection. The user name is set on the clone explicitly.
db::ConnectionPtr PostingConnection(const QString &connectPath)
{
    const db::ConnectionPtr own = ProgramConnection();
    if (datasetKey(connectPath) != datasetKey(own->path()))
        throw EZarnException(QStringLiteral("The posting call names another dataset: %1").arg(db::displayPath(connectPath)));
    db::ConnectionPtr con = own->clone();
    con->setUserName(own->userName());
    return con;
}

TPostingBase::TPostingBase(const QString &batch, const QString &userName, const QString &connectPath, bool silent,
                           TfrmPostingCommon *form, db::ConnectionPtr connection, TdmSys *sys)
    : userName_(userName), batch_(batch), connectPath_(connectPath), silent_(silent), form_(form)
{
    setUp(std::move(connection), sys);
}

// Starts without a batch; NextBatch supplies them one after another in PostAll, and Open skips the
// selection.
TPostingBase::TPostingBase(Multi, const QString &userName, const QString &connectPath, bool silent,
                           TfrmPostingCommon *form, db::ConnectionPtr connection, TdmSys *sys)
    : userName_(userName), connectPath_(connectPath), silent_(silent), multiBatch_(true), form_(form)
{
    setUp(std::move(connection), sys);
}

TPostingBase::~TPostingBase() = default;

// A connection passed in is used without comparing it to connectPath_; otherwise PostingConnection
// may throw, and the constructor with it. A TdmSys passed in stays the caller's and must outlive
// this object, while one made here is kept in ownSys_.
void TPostingBase::setUp(db::ConnectionPtr connection, TdmSys *sys)
{
    connection_ = connection ? std::move(connection) : PostingConnection(connectPath_);
    if (sys) {
        sys_ = sys;
    } else {
        ownSys_ = std::make_unique<TdmSys>(connection_);
        sys_ = ownSys_.get();
    }
    dataAccess_ = std::make_unique<TdmADSDataAccess>(connection_);
    accountInfo_ = std::make_unique<TAccountInfo>();
    accountInfo_->AcctPos = qint16(sys_->GetAcctPos());
    accountInfo_->AcctLen = qint16(sys_->GetAcctLen());
    accountInfo_->CstCtrPos = qint16(sys_->GetCstCtrPos());
    accountInfo_->CstCtrLen = qint16(sys_->CstCtrLen());
    accountInfo_->EntPos = qint16(sys_->EntPos());
    accountInfo_->EntLen = qint16(sys_->EntLen());
    accountInfo_->MaskChar = sys_->AcctSeparator();
    accountInfo_->MultiAcct = sys_->MultiAcct();
    accountInfo_->Entity1st = sys_->GetEntity1st();
}

// A form given by the caller is kept and ownsForm_ is not set, so Execute neither shows nor
// finishes it.
void TPostingBase::makeForm()
{
    if (form_)
        return;
    ownForm_ = std::make_unique<TfrmPostingCommon>(ui::dialogOwner());
    form_ = ownForm_.get();
    ownsForm_ = true;
}

void TPostingBase::Open()
{
    if (!multiBatch_) {
        if (batch_.trimmed().isEmpty())
            SelectBatch(batch_);
        // Still blank means nothing was selected, so it ends before a form is made or a batch
        // loaded.
        if (batch_.trimmed().isEmpty())
            return;
    }
    makeForm();
    try {
        loaded_ = LoadBatch();
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const EZarnException &e) {
        ShowZarnException(e);
        loaded_ = false;
    } catch (const std::exception &e) {
        ui::prompter().message(ui::MessageKind::Error, -1, QString::fromUtf8(e.what()), ui::Button::Ok);
        loaded_ = false;
    }
    if (loaded_)
        ShowBatchInfo();
}

bool TPostingBase::SomethingToPost(int lines) const
{
    if (lines > 0)
        return true;
    ui::prompter().message(ui::MessageKind::Info, 6226, LoadZarnResString(6226), ui::Button::Ok);
    return false;
}

// Finish runs after a failed run too, and with errors or warnings it shows the form modally, so
// this returns only once the user has closed it.
bool TPostingBase::Execute()
{
    if (!Confirm())
        return false;
    if (ownsForm_)
        form_->show();
    const bool result = PostAll();
    if (ownsForm_)
        form_->Finish();
    return result;
}

// Turns an exception from Verify into an error line and false, so that one bad batch does not end
// the loop in PostAll.
bool TPostingBase::VerifySafe()
{
    try {
        return Verify();
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const std::exception &e) {
        DoError(PostingMessageOf(e));
    }
    return false;
}

// A single batch is posted only if it verifies. With several, a failed Post stops further posting
// but not verifying: if the second of three fails, the third is still verified, and the result is
// false. A batch that fails Verify is passed over and leaves the result as it was.
bool TPostingBase::PostAll()
{
    const auto safePost = [this] {
        try {
            return Post();
        } catch (const ui::PromptScriptError &) {
            throw;
        } catch (const db::SilentAbort &) {
            return false;
        } catch (const std::exception &e) {
            DoError(PostingMessageOf(e));
            return false;
        }
    };
    if (!multiBatch_)
        return VerifySafe() && safePost();
    bool result = true;
    while (NextBatch()) {
        // Without this, a batch would run the statements of the one before it again.
        lines_.Clear();
        if (VerifySafe() && result)
            result = safePost();
        AfterBatch();
    }
    return result;
}

// The heading goes in as the last line, so it is logged only when the run gets that far. A form
// must exist by now, either passed in or made by Open.
bool TPostingBase::RunLines()
{
    lines_.AddHeading(QStringLiteral("Posting Completed."));
    return RunPostingSQL(lines_, *connection_, *form_);
}

void TPostingBase::DoError(const QString &text)
{
    if (form_)
        form_->AddError(text);
}

// Puts the bar back to zero, as a heading starts a new stage with its own count.
void TPostingBase::DoHeading(const QString &text)
{
    if (!form_)
        return;
    form_->ResetProgress();
    form_->AddHeading(text);
}

void TPostingBase::DoStatus(const QString &text)
{
    if (form_)
        form_->AddStatus(text);
}

void TPostingBase::DoProgress(int position, int count)
{
    if (!form_)
        return;
    // The maximum goes first because the form ignores a position above it: with the bar at 100,
    // position 120 of 300 would otherwise be dropped.
    form_->SetProgressMax(count);
    form_->SetProgress(position);
}

// The batch gets plain pointers and handlers that capture this object, so it must not use them
// after this object is gone. The batch number is set last, when data access and handlers are
// already in place.
void TPostingBase::Wire(TCustomBatch &batch)
{
    batch.SetDataAccess(dataAccess_.get());
    batch.SetAccountInfo(accountInfo_.get());
    batch.SetUserName(userName_);
    batch.OnStatus = [this](const QString &t) { DoStatus(t); };
    batch.OnError = [this](const QString &t) { DoError(t); };
    batch.OnHeading = [this](const QString &t) { DoHeading(t); };
    batch.OnProgress = [this](int p, int c) { DoProgress(p, c); };
    batch.SetBatch(batch_);
}

} // namespace zarn::posting
