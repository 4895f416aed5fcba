/*
 * Chooses completed, unposted order-entry documents and posts them as one batch.
 * TdmOEPostPick::Run gathers the documents and hands them to PostOEDocuments, which opens a
 * TdmOEPost, executes it and gives its locks back. While loading, the controller takes a record
 * lock on each document and passes over those it cannot have; Confirm then asks for period and
 * date, and Post does its database work in one transaction. The posted and complete flags are read
 * again once the locks are held, and tested once more inside that transaction. The record locks
 * outlast the separate transactions, so they must be released explicitly.
 */
#include "zarn/posting/OEPost3.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/posting/SysObj.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/UserDeptSalesPicks.h"
#include "zarn/posting/DatePeriod.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>
#include <optional>
#include <vector>

namespace zarn::posting {

namespace {

// The alias O is part of the contract: Run appends a condition on O.CmplUser, and fillDocList
// sorts by O."Type" and O.Number.
const QString kOEUnposted = QStringLiteral("SELECT O.Number, O.\"Type\" FROM OE O WHERE O.\"Type\" IN ('C', 'I') "
                                           "AND O.Posted = FALSE AND O.Complete = TRUE");

// An invalid date becomes an empty text. In the confirm dialog that keeps OK disabled until a date
// is entered.
QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(db::shortDateFormat()) : QString();
}

// Locking, asking for the owner and unlocking must all name the same table, or a lock would be
// taken under one name and looked for under another.
const QString kOETable = QStringLiteral("OE");

// Order-entry postings take their documents, and run their units, one at a
// time: inside the caller's unit, held to its end. Two units posting at once
// would each wait for the other's balance and item rows. On SQLite the
// unit's write lock does this already.
void oneOEPostingAtATime(db::Connection &con)
{
    // PostgreSQL releases this lock by itself when the transaction ends, so there is no matching
    // unlock, and calling it outside a transaction would hold nothing. Runs wait for each other
    // only when they ask for the same number, so it must not differ between programs posting to
    // one database.
    if (con.backend() == db::Backend::PostgreSQL)
        con.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(7419062)"));
}

// Who holds a record lock, as the user knows him: the program's user, else
// the login; empty when the holder cannot be told.
QString lockHolder(const db::LockOwner &owner)
{
    if (!owner.found())
        return {};
    // A user name of blanks counts as none, so the login is used instead.
    const QString user = owner.userName.trimmed();
    return user.isEmpty() ? owner.osLogin.trimmed() : user;
}

} // namespace

// ---- controller ---------------------------------------------------------------------------

TdmOEPost::TdmOEPost(const QString &userName, bool postableOnly, bool silent, const TOEDocList &docs,
                     const QString &connectPath, TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TPostingFrame(QString(), userName, connectPath, silent, form, std::move(connection)), docs_(docs),
      postableOnly_(postableOnly)
{
}

// Covers the ways out that skip the explicit release, such as a failed load or an exception. After
// an explicit release the list is empty and nothing more happens.
TdmOEPost::~TdmOEPost()
{
    ReleaseDocuments();
}

namespace {

// The defaults matter to callers: a document not found reads as neither posted nor complete.
struct OERowState {
    qint64 recNo = 0;
    bool posted = false, complete = false;
};

// The record number and the posted and complete flags of every document
// of the list still on file, by DocumentKey, a block at a time.
QHash<QString, OERowState> readOERowStates(const db::ConnectionPtr &con, const TOEDocList &docs)
{
    QHash<QString, OERowState> states;
    // Each block brings its own condition and parameters. The condition leaves a place for the
    // name of the type column, which is filled in here before the statement is prepared.
    ForOEDocumentBlocks(docs, [&](const QString &where, const db::Params &p) {
        db::Query q(con, QStringLiteral("SELECT %1 AS RECNO, Number, \"Type\", Posted, Complete FROM OE WHERE Number ")
                             .arg(QLatin1String(db::RecNoColumn)) +
                             where.arg(QStringLiteral("\"Type\"")));
        for (auto it = p.begin(); it != p.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        // Type and number together make the key, so two documents that share a number but differ
        // in type keep separate entries.
        for (; !q.eof(); q.next())
            states.insert(TCustomOEInvBatch::DocumentKey(q[QStringLiteral("Type")].asString(),
                                                         q[QStringLiteral("Number")].asString()),
                          {q[QStringLiteral("RECNO")].asLargeInt(), q[QStringLiteral("Posted")].asBoolean(),
                           q[QStringLiteral("Complete")].asBoolean()});
        q.close();
    });
    return states;
}

} // namespace

// Works in two passes. The first finds each document and locks its record; the second reads the
// flags again and drops what is posted or not complete. What survives goes into taken_, with the
// record numbers in held_ and heldKeys_ for the later release; the reasons for the rest go to
// passedOver_ and, if there is a form, onto it.
void TdmOEPost::takeDocuments()
{
    db::Connection &con = Connection();
    // Every lock in one unit: on SQLite one write, not one per document;
    // and no other run takes documents in the middle of it.
    db::Transaction unit(con);
    oneOEPostingAtATime(con);
    // What each document was passed over for, named in the order chosen.
    std::vector<QString> refused(size_t(docs_.Count()));
    std::vector<int> locked; // the documents whose lock this run took
    const QHash<QString, OERowState> found = readOERowStates(ConnectionPtr(), docs_);
    for (int i = 0; i < docs_.Count(); ++i) {
        const TOEDocList::TOEDoc &doc = docs_.Doc(i);
        const QVariantList named{GetDocName(doc.Type), doc.Number.trimmed()};
        const auto row = found.constFind(TCustomOEInvBatch::DocumentKey(doc.Type, doc.Number));
        // No row means there is nothing to lock, so the document is refused here and never reaches
        // the second pass.
        if (row == found.constEnd()) {
            refused[size_t(i)] = FormatZarnMessage(16023, named);
            continue;
        }
        const qint64 recNo = row->recNo;
        // A second entry for the same record must not be locked or added again: stillTaken
        // compares row counts with list lengths, and a repeated number would make the two differ.
        if (heldKeys_.contains(recNo))
            continue; // chosen twice, taken once
        try {
            // One document held elsewhere does not stop the run. The exception is turned into a
            // message for that document and the loop goes on with the next.
            con.lockRecord(kOETable, recNo);
        } catch (const db::RecordLockedError &) {
            // The owner is asked for only after the refusal and may not be known by then, so there
            // is one message with a name and one without.
            const QString holder = lockHolder(con.lockOwner(kOETable, recNo));
            refused[size_t(i)] = holder.isEmpty() ? FormatZarnMessage(16022, named)
                                                  : FormatZarnMessage(16021, named + QVariantList{holder});
            continue;
        }
        held_ << recNo;
        heldKeys_.insert(recNo);
        locked.push_back(i);
    }
    // Read again under the locks: a run that posted a document let go of
    // it only after its unit was committed.
    const QHash<QString, OERowState> underLock = locked.empty() ? QHash<QString, OERowState>()
                                                                : readOERowStates(ConnectionPtr(), docs_);
    // Say A, B and C were chosen, B is locked by someone else and A turns out to be posted. B is
    // refused in the first pass and A only here, but since refusals are stored by position the
    // user reads A, then B, and only C is taken.
    for (const int i : locked) {
        const TOEDocList::TOEDoc &doc = docs_.Doc(i);
        const auto row = underLock.constFind(TCustomOEInvBatch::DocumentKey(doc.Type, doc.Number));
        // A row that has vanished since the first read gives false for both flags. It then fails
        // the test for complete and gets the same message as a document that was not found.
        const bool posted = row != underLock.constEnd() && row->posted;
        const bool complete = row != underLock.constEnd() && row->complete;
        if (posted || !complete) {
            // The record number comes from the first read, because the second may no longer have
            // the row. The lock was taken under that number and has to be given back under it.
            const qint64 recNo = found.value(TCustomOEInvBatch::DocumentKey(doc.Type, doc.Number)).recNo;
            con.unlockRecord(kOETable, recNo);
            held_.removeOne(recNo);
            heldKeys_.remove(recNo);
            refused[size_t(i)] = FormatZarnMessage(posted ? 16020 : 16023, {GetDocName(doc.Type), doc.Number.trimmed()});
            continue;
        }
        taken_.Add(doc.Type, doc.Number);
    }
    // The commit ends the unit and, on PostgreSQL, the turn taken above, but not the record locks;
    // those stay until ReleaseDocuments.
    unit.commit();
    for (const QString &text : refused)
        if (!text.isEmpty())
            passedOver_ << text;
    if (passedOver_.isEmpty() || !PostingForm())
        return;
    PostingForm()->AddHeading(LoadZarnResString(16024));
    for (const QString &text : std::as_const(passedOver_))
        PostingForm()->AddWarning(text);
}

// May be called more than once, since the lists are emptied at the end. A failure to unlock is
// swallowed because the destructor comes through here too, and an exception leaving a destructor
// would end the program. The lists are cleared even then, so the unlock is not tried again.
void TdmOEPost::ReleaseDocuments()
{
    if (held_.isEmpty())
        return;
    try {
        db::Connection &con = Connection();
        db::Transaction unit(con);
        for (const qint64 recNo : std::as_const(held_))
            con.unlockRecord(kOETable, recNo);
        unit.commit();
    } catch (const std::exception &) {
        // The connection may be gone; its locks go with it.
    }
    held_.clear();
    heldKeys_.clear();
}

// Speaks up only when every chosen document was refused. If at least one was taken, the warnings
// already added by takeDocuments are enough. A form supplied by the caller gets the text but is
// not shown or finished here.
void TdmOEPost::ShowPassedOver()
{
    if (taken_.Count() > 0 || passedOver_.isEmpty() || !PostingForm())
        return;
    TfrmPostingCommon &form = *PostingForm();
    form.setWindowTitle(QStringLiteral("Posting of Order Entry Invoices..."));
    form.AddError(LoadZarnResString(16027));
    if (OwnsForm()) {
        form.show();
        form.Finish();
    }
}

// The locks come first, so that the documents are read only once this run holds them. When all
// were refused the base class is not called and the load fails; an empty choice with no refusals
// still goes on to the base class.
bool TdmOEPost::LoadBatch()
{
    takeDocuments();
    if (taken_.Count() == 0 && !passedOver_.isEmpty())
        return false;
    return TPostingFrame::LoadBatch();
}

void TdmOEPost::Prepare(TADSOEInvBatch &batch)
{
    batch.SetBatch(QString());
}

void TdmOEPost::LoadPosting(TADSOEInvBatch &batch)
{
    {
        // The run holds a record lock of every document it took. On
        // PostgreSQL each statement outside a transaction is one, and the end
        // of every transaction walks all the locks the session holds: the
        // documents are read in one transaction, not one per statement.
        std::optional<db::Transaction> reading;
        if (Connection().backend() == db::Backend::PostgreSQL)
            reading.emplace(Connection());
        batch.LoadDocuments(taken_);
        if (reading)
            reading->commit();
    }
    // Runs after the reading transaction has been committed, so the check is not part of it. The
    // wait message is taken down on both paths, and an exception goes on to the caller.
    if (postableOnly_) {
        PleaseWait(QStringLiteral("Checking for Postable Invoices..."));
        try {
            batch.RemoveUnpostable();
        } catch (...) {
            PleaseWaitEnd();
            throw;
        }
        PleaseWaitEnd();
    }
}

// Nothing is set on the batch unless the user accepts. Period and date must be in place before
// posting, and the date is stored as midnight because the dialog yields a day without a time.
bool TdmOEPost::Confirm()
{
    TADSOEInvBatch &batch = *Posting();
    QString period;
    QDate date;
    if (!ConfirmOEPosting(ConnectionPtr(), Sys(), batch.LineCount(), RoundTo2DP(batch.Total()), period, date))
        return false;
    if (PostingForm())
        PostingForm()->SetPeriodText(period);
    batch.SetPeriod(period);
    batch.SetDate(QDateTime(date, QTime(0, 0)));
    return true;
}

// The update sets Posted to its own value, so no data changes; what counts is how many rows
// matched. If a block names 3 documents and another run has posted one, the count is 2, the quick
// check fails, and the loop below looks for the document to name in the error.
bool TdmOEPost::stillTaken()
{
    // Guarded as the mark is; on PostgreSQL the rows stay locked to the end
    // of the unit. A block of one type at a time, so the statement chooses
    // exactly the run's documents and its count says whether all are
    // still unposted and complete.
    const QString claim = QStringLiteral("UPDATE OE SET Posted = Posted WHERE \"Type\" = :T AND Number IN (%1) AND "
                                         "(Posted = FALSE OR Posted IS NULL) AND Complete = TRUE");
    // Grouping by type loses the order of the batch, which is why the search for the offending
    // document walks the batch itself and not this map.
    std::map<QString, QStringList> byType;
    for (int i = 0; i < Posting()->LineCount(); ++i)
        byType[Posting()->Invoice(i)->Type] << Posting()->Invoice(i)->Number;
    bool all = true;
    for (const auto &[type, numbers] : byType)
        for (qsizetype first = 0; all && first < numbers.size(); first += OEDocumentBlock) {
            const QStringList part = numbers.mid(first, OEDocumentBlock);
            db::Params p{{QStringLiteral("T"), type}};
            const QString sql = claim.arg(db::boundList(part, QStringLiteral("n"), p));
            all = Connection().execute(sql, p) == part.size();
        }
    if (all)
        return true;
    // Which one: the first, in the batch's order, that is no longer so.
    for (int i = 0; i < Posting()->LineCount(); ++i) {
        const TOEInvoice &doc = *Posting()->Invoice(i);
        const db::Params p{{QStringLiteral("T"), doc.Type}, {QStringLiteral("n0"), doc.Number}};
        if (Connection().execute(claim.arg(QStringLiteral(":n0")), p) != 1) {
            DoError(FormatZarnMessage(16026, {GetDocName(doc.Type), doc.Number.trimmed()}));
            return false;
        }
    }
    return true; // each one is, under its own guard
}

bool TdmOEPost::Post()
{
    // Built first: the numbers it takes are taken outside the unit.
    BuildLines();
    db::Transaction unit(Connection());
    oneOEPostingAtATime(Connection());
    // The order matters: first the turn, then the claim on the documents, then the lines. If
    // either step fails the function leaves before the commit, so it is reached only when both
    // have succeeded.
    if (!stillTaken() || !RunLines())
        return false;
    unit.commit();
    return true;
}

int TdmOEPost::InfoItems() const
{
    return TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod | TfrmPostingCommon::iiCustom;
}

QString TdmOEPost::CustomText() const
{
    return QString::number(Posting()->LineCount());
}

// Returns true only when the batch was loaded and executed. A failed load leaves early, and the
// controller's destructor then returns any locks.
bool PostOEDocuments(const QString &userName, const QString &connectPath, const TOEDocList &docs, bool silent,
                     bool postableOnly, TfrmPostingCommon *form, db::ConnectionPtr connection)
{
    TdmOEPost controller(userName, postableOnly, silent, docs, connectPath, form, std::move(connection));
    controller.Open();
    if (!controller.Loaded()) {
        controller.ShowPassedOver();
        return false;
    }
    const bool result = controller.Execute();
    // Released before the message, so that other users do not find the documents locked while this
    // one leaves the box open.
    controller.ReleaseDocuments();
    if (result && !silent)
        ui::prompter().message(ui::MessageKind::Info, 5092, FormatZarnMessage(5092, {LoadZarnResString(43)}));
    return result;
}

// ---- selection ----------------------------------------------------------------------------

TdmOEPostPick::TdmOEPostPick(const QString &connectPath, db::ConnectionPtr connection)
    : connectPath_(connectPath), con_(connection ? std::move(connection) : PostingConnection(connectPath))
{
}

// The statement passed in must name the table O and end in its WHERE clause, because the sort
// order is appended to it. Found documents are added to docs_ without clearing it first.
void TdmOEPostPick::fillDocList(const QString &sql, const db::Params &params)
{
    // By type and number, whatever order the rows are stored in: the
    // receivables references follow this order on every backend.
    db::Query q(con_, sql + QStringLiteral(" ORDER BY O.\"Type\", O.Number"));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (; !q.eof(); q.next())
        docs_.Add(q[QStringLiteral("Type")].asString(), q[QStringLiteral("Number")].asString());
    q.close();
}

void TdmOEPostPick::FillByDepartments(const QStringList &departments)
{
    // The department belongs to the salesman, hence the join. Being an inner join, it leaves out
    // documents whose salesman has no row in SalesMen.
    QString sql = QStringLiteral("SELECT O.Number, O.\"Type\" FROM OE O INNER JOIN SalesMen S ON O.SalesMan = "
                                 "S.SalesMan WHERE O.\"Type\" IN ('C', 'I') AND O.Posted = FALSE AND O.Complete = TRUE");
    db::Params params;
    // An empty list means no restriction by department, not no documents. The names are bound as
    // parameters and not written into the statement.
    if (!departments.isEmpty())
        sql += QStringLiteral(" AND S.Department IN (%1)").arg(db::boundList(departments, QStringLiteral("d"), params));
    fillDocList(sql, params);
}

// Returns true only if something was posted. Cancelling a picker and finding nothing both give
// false, but only the second shows the message, since a user who cancelled knows why nothing
// happened.
bool TdmOEPostPick::Run(int mode)
{
    // Needed when the object is used again: documents of an earlier run would be posted with the
    // new ones, and GetTickedDocs adds nothing to a list that already has entries.
    docs_.Clear();
    bool cancelled = false;
    switch (mode) {
    case Selective:
        cancelled = !PickOEDocuments(con_, TfrmPickOEDocs::fComplete, TfrmPickOEDocs::fPosted, docs_);
        break;
    case ByDepartment: {
        QStringList departments;
        if (picklists::CallMultiDepartmentsPick(&departments, con_)) {
            FillByDepartments(departments);
        } else {
            cancelled = true;
        }
        break;
    }
    case ByUser: {
        QStringList users;
        if (picklists::CallMultiUsersPick(users, con_)) {
            QString sql = kOEUnposted;
            db::Params params;
            if (!users.isEmpty())
                sql += QStringLiteral(" AND O.CmplUser IN (%1)").arg(db::boundList(users, QStringLiteral("u"), params));
            fillDocList(sql, params);
        } else {
            cancelled = true;
        }
        break;
    }
    case All:
    // Both modes start from the same documents. They part only in the call below, where
    // AllPostable asks the controller to remove the unpostable ones after loading.
    case AllPostable:
        fillDocList(kOEUnposted);
        break;
    default:
        break;
    }
    if (docs_.Count() > 0)
        return PostOEDocuments(userName_, connectPath_, docs_, silent_, mode == AllPostable, form_, con_);
    if (!cancelled)
        ui::prompter().message(ui::MessageKind::Info, 6226, LoadZarnResString(6226));
    return false;
}

// ---- "Confirm" ----------------------------------------------------------------------------

TfrmOEPostConfirm::TfrmOEPostConfirm(db::ConnectionPtr con, TdmSys &sys) : con_(std::move(con)), sys_(sys)
{
    setObjectName(QStringLiteral("frmOEPostConfirm"));
    setWindowTitle(QStringLiteral("Confirm"));
    auto *top = new QLabel(QStringLiteral("About to Post to Order Entry..."), this);
    top->setAlignment(Qt::AlignCenter);
    lbInvDSP = new QLabel(this);
    lbInvDSP->setObjectName(QStringLiteral("lbInvDSP"));
    lbTotalDSP = new QLabel(this);
    lbTotalDSP->setObjectName(QStringLiteral("lbTotalDSP"));
    dbedPeriod = new QLineEdit(this);
    dbedPeriod->setObjectName(QStringLiteral("dbedPeriod"));
    dbedPeriod->setMaxLength(4);
    dbedDate = new QLineEdit(this);
    dbedDate->setObjectName(QStringLiteral("dbedDate"));
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    bbnPick->setEnabled(false);
    // The button must not take the focus when clicked. Leaving an edit disables it, and
    // bbnPickClick looks at which edit has the focus to know what to pick.
    bbnPick->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Invoices :"), this), 0, 0);
    grid->addWidget(lbInvDSP, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Totalling :"), this), 1, 0);
    grid->addWidget(lbTotalDSP, 1, 1);
    // The edits are named by their labels, for a screen reader.
    grid->addWidget(ui::buddyLabel(QStringLiteral("Period :"), dbedPeriod, this), 2, 0);
    grid->addWidget(dbedPeriod, 2, 1);
    grid->addWidget(ui::buddyLabel(QStringLiteral("Date :"), dbedDate, this), 3, 0);
    grid->addWidget(dbedDate, 3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnPick);
    buttons->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(grid);
    body->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(top);
    outer->addLayout(body);

    connect(bbnOK, &QPushButton::clicked, this, &TfrmOEPostConfirm::bbnOKClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmOEPostConfirm::bbnPickClick);
    connect(dbedPeriod, &QLineEdit::textChanged, this, &TfrmOEPostConfirm::dbedPeriodChange);
    connect(dbedDate, &QLineEdit::textChanged, this, &TfrmOEPostConfirm::dbedPeriodChange);
    dbedPeriod->installEventFilter(this);
    dbedDate->installEventFilter(this);

    // arPeriod_ stays as read, for the question about using another period. period_ is the last
    // accepted one, which a refused entry falls back to.
    arPeriod_ = sys_.Sys()[QStringLiteral("ARPERIOD")].asString();
    period_ = arPeriod_;
    dbedPeriod->setText(period_);
    if (!period_.trimmed().isEmpty()) {
        QDate start, end;
        db::Query q(con_, QStringLiteral("SELECT \"Start\", \"End\" FROM Periods WHERE Period = :P"));
        q.setParam(QStringLiteral("P"), period_);
        q.open();
        if (!q.eof()) {
            start = q[QStringLiteral("Start")].asDate();
            end = q[QStringLiteral("End")].asDate();
            const QDate today = QDate::currentDate();
            // Today is used if it lies in the period, else the nearer end. For a period from 1 to
            // 30 June, 15 July gives 30 June and 20 May gives 1 June. With no such period on file
            // the date stays invalid and the edit empty.
            date_ = today >= start && today <= end ? today : (today > end ? end : start);
        }
    }
    dbedDate->setText(dateText(date_));
    // Setting an edit to the text it already has sends no change signal. With both texts empty,
    // this call is what disables OK.
    dbedPeriodChange();
}

void TfrmOEPostConfirm::SetCount(int count)
{
    lbInvDSP->setText(QString::number(count));
}

void TfrmOEPostConfirm::SetTotal(Money total)
{
    lbTotalDSP->setText(ZarnFormat(QStringLiteral("%.2n"), {total.toDouble()}));
}

// Tests only that both edits hold something; whether the period and date are valid is left to
// bbnOKClick.
void TfrmOEPostConfirm::dbedPeriodChange()
{
    bbnOK->setEnabled(!dbedPeriod->text().trimmed().isEmpty() && !dbedDate->text().trimmed().isEmpty());
}

// Accepts or refuses a period from typing, the picker or the OK button. On true, period_ and the
// edit agree; on false, the edit shows the last accepted period again and period_ and date_ are
// unchanged.
bool TfrmOEPostConfirm::SetPeriodText(const QString &typed)
{
    const QString period = typed.trimmed();
    // Number 0 refuses without a message, for the case where the user has just answered the
    // question himself.
    const auto refuse = [this](int number, const QList<int> &inserted = {}) {
        if (number)
            ui::prompter().message(ui::MessageKind::Error, number, LoadZarnResString(number, inserted));
        dbedPeriod->setText(period_);
        return false;
    };
    // The period already in force is accepted without touching the date. Otherwise the call from
    // bbnOKClick would overwrite a date the user had typed with the proposed one.
    if (period == period_.trimmed()) {
        dbedPeriod->setText(period_);
        return true;
    }
    db::Query q(con_, QStringLiteral("SELECT Closed, \"Start\", \"End\" FROM Periods WHERE Period = :P"));
    q.setParam(QStringLiteral("P"), period);
    q.open();
    if (q.eof())
        return refuse(6006, {153});
    if (q[QStringLiteral("Closed")].asString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return refuse(6120);
    if (period != arPeriod_.trimmed() &&
        ui::prompter().message(ui::MessageKind::Warning, -1,
                               QStringLiteral("This is not the current AR Period.\rAre you sure you wish to use it?"),
                               ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return refuse(0);
    const QDate start = q[QStringLiteral("Start")].asDate(), end = q[QStringLiteral("End")].asDate();
    const QDate today = QDate::currentDate();
    // Reached only after every check has passed. Accepting a different period also replaces the
    // date, since the old one may lie outside it.
    period_ = period;
    dbedPeriod->setText(period_);
    date_ = today >= start && today <= end ? today : (today >= end ? end : start);
    dbedDate->setText(dateText(date_));
    return true;
}

// Ties the pick button to the focus of the two edits and checks the period when its edit is left.
// The date is not checked until OK. Events are passed on to the base class, so the edits still
// work as usual.
bool TfrmOEPostConfirm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbedPeriod || watched == dbedDate) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut) {
            bbnPick->setEnabled(false);
            if (watched == dbedPeriod)
                SetPeriodText(dbedPeriod->text());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            bbnPickClick();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmOEPostConfirm::bbnPickClick()
{
    if (dbedDate->hasFocus()) {
        // A picked date goes only into the edit; date_ changes when OK accepts it.
        if (const auto d = ui::prompter().pickDate(QStringLiteral("Date"), date_))
            dbedDate->setText(dateText(*d));
        return;
    }
    QString period;
    // An empty result leaves everything as it was. A picked period goes through the same checks as
    // a typed one.
    PickPeriod(con_, period);
    if (!period.isEmpty())
        SetPeriodText(period);
}

void TfrmOEPostConfirm::bbnOKClick()
{
    // Checked again here because Enter can press the default button while the period edit still
    // has the focus, so no focus change has tested it. The date is read afterwards, as accepting a
    // new period rewrites that edit.
    if (!SetPeriodText(dbedPeriod->text()))
        return;
    const std::optional<QDate> d = db::readShortDate(dbedDate->text());
    db::Query q(con_, QStringLiteral("SELECT \"Start\", \"End\" FROM Periods WHERE Period = :P"));
    q.setParam(QStringLiteral("P"), period_);
    q.open();
    // Both ends belong to the period: with 1 to 30 June, 30 June is accepted and 1 July is
    // refused. The test for a missing row comes before its fields are read.
    if (!d || !d->isValid() || q.eof() || *d < q[QStringLiteral("Start")].asDate() || *d > q[QStringLiteral("End")].asDate()) {
        ui::prompter().message(ui::MessageKind::Error, 6123, LoadZarnResString(6123));
        dbedDate->setFocus();
        return;
    }
    date_ = *d;
    accept();
}

// On cancel, period and date keep the values the caller gave them.
bool ConfirmOEPosting(const db::ConnectionPtr &con, TdmSys &sys, int count, Money total, QString &period, QDate &date)
{
    TfrmOEPostConfirm dlg(con, sys);
    dlg.SetCount(count);
    dlg.SetTotal(total);
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    period = dlg.GetPeriod();
    date = dlg.GetDate();
    return true;
}

// ---- "Select Order Entry Documents" ---------------------------------------------------------

TfrmPickOEDocs::TfrmPickOEDocs(db::ConnectionPtr con, int mustBeTrue, int mustBeFalse, const QString &docTypeList)
    : TDocPickMultiBase(std::move(con)), mustBeTrue_(mustBeTrue), mustBeFalse_(mustBeFalse), docTypes_(docTypeList)
{
    setObjectName(QStringLiteral("frmPickOEDocs"));
}

// The column names must match those SetSQL selects, including the computed Total. The search
// expressions use its aliases O and C, so a change of alias there has to be made here as well.
void TfrmPickOEDocs::SetUpColumns()
{
    using picklists::FindKind;
    const auto msg = [](int n) { return LoadZarnResString(n); };
    ApplyDesign({QStringLiteral("Order Entry Documents"), QStringLiteral("Order Entry Documents"),
                 QStringLiteral("Number"),
                 {{QStringLiteral("ID")},
                  {QStringLiteral("Company"), 150},
                  {QStringLiteral("Type")},
                  {QStringLiteral("Number")},
                  {QStringLiteral("Date")},
                  {QStringLiteral("Total")},
                  {QStringLiteral("Ticked"), 16, Qt::AlignCenter, Qt::AlignCenter}},
                 {{QStringLiteral("ID"), msg(3026)},
                  {QStringLiteral("Company"), msg(3027)},
                  {QStringLiteral("Type"), msg(3147)},
                  {QStringLiteral("Number"), msg(3021)},
                  {QStringLiteral("Date"), msg(3002)},
                  {QStringLiteral("Total"), msg(3023)}},
                 {{msg(3026), QStringLiteral("O.ID"), FindKind::Text, QStringLiteral("UPPER(O.ID)")},
                  {msg(3027), QStringLiteral("C.Company"), FindKind::Text, QStringLiteral("UPPER(C.Company)")},
                  {msg(3021), QStringLiteral("O.Number"), FindKind::Text, QStringLiteral("UPPER(O.Number)")},
                  {msg(3002), QStringLiteral("O.\"Date\""), FindKind::Date, QStringLiteral("O.\"Date\"")}},
                 2});
    SetPickCaption(QStringLiteral("Order Entry Documents"));
    setWindowTitle(QStringLiteral("Select Order Entry Documents"));
    SetFieldFormat(QStringLiteral("Total"), QStringLiteral(",0.00"));
}

// The condition 0=0 lets each later one start with AND, whichever flags are set. Run's selective
// mode asks for fComplete true and fPosted false, which yields Complete = TRUE and Posted = FALSE.
// A flag set in both masks would match no row. docTypes_ goes into the text as it is, so it must
// already be a valid SQL list.
void TfrmPickOEDocs::SetSQL()
{
    QStringList from{QStringLiteral("FROM OE O INNER JOIN Cust C ON O.ID = C.ID"), QStringLiteral("WHERE 0=0"),
                     QStringLiteral("AND O.\"Type\" IN (%1)").arg(docTypes_)};
    if (mustBeTrue_ & fPosted)
        from << QStringLiteral("AND O.Posted = TRUE");
    if (mustBeTrue_ & fComplete)
        from << QStringLiteral("AND O.Complete = TRUE");
    if (mustBeFalse_ & fPosted)
        from << QStringLiteral("AND O.Posted = FALSE");
    if (mustBeFalse_ & fComplete)
        from << QStringLiteral("AND O.Complete = FALSE");
    OpenStatement({QStringLiteral("SELECT O.ID, C.Company, O.\"Type\", O.Number, O.\"Date\", O.SubTotal + O.FedTax AS Total, "),
                   from, true});
}

// The two lists run in parallel: entry i of each belongs to the same ticked row. The shorter
// length bounds the loop, so an unequal pair cannot be read past its end.
void TfrmPickOEDocs::GetTickedDocs(TOEDocList &docs)
{
    if (docs.Count() > 0)
        return;
    QStringList types, numbers;
    AddTickedKeys(QStringLiteral("Type"), types);
    AddTickedKeys(QStringLiteral("Number"), numbers);
    for (int i = 0; i < qMin(types.size(), numbers.size()); ++i)
        docs.Add(types.at(i), numbers.at(i));
}

// False means the user cancelled, and docs is left alone. True does not promise a document:
// nothing may have been ticked, and Run then reports that there was nothing to post.
bool PickOEDocuments(const db::ConnectionPtr &con, int mustBeTrue, int mustBeFalse, TOEDocList &docs)
{
    auto form = picklists::TDocPickBase::Create<TfrmPickOEDocs>(
        con, mustBeTrue, mustBeFalse, GetDocTypeList(TDocTypes{dtInvoice, dtCreditNote}));
    if (!form->ShowPick())
        return false;
    form->GetTickedDocs(docs);
    return true;
}

} // namespace zarn::posting
