/*
 * Runs the entry of a batch of documents and, where the ledger keeps them, of the lines that
 * distribute each document's amount. openDataSets() ties the line query to the document query by
 * REFERENCE and attaches handlers to both; the methods move these queries between browse, edit and
 * insert, and the handlers keep the totals and the journal mark in step. A document is stored
 * before its lines, and CheckCanLeaveInvoice() holds the user on it until they add up. Saved
 * batches are copies under new references, and a recall enters them again through the same steps.
 */
#include "DocBatchText.h"
#include "zarn/ledgers/DocBatchRules.h"

#include "zarn/ledgers/RecurringObj.h"
#include "zarn/ledgers/BatchHeader.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>
#include <utility>

namespace zarn::ledgers {

using docbatchtext::cents;
using docbatchtext::rs;
using docbatchtext::kBatchLabel;
using docbatchtext::kInvoiceLabel;
using docbatchtext::kAccountLabel;

TDocBatchRules::TDocBatchRules(TdmSys &sys, TDocBatchNames names, QObject *parent)
    : TBatchEntryRules(sys, parent), names_(std::move(names))
{
}

// Each ledger's rules close in their own destructor, while their hooks stand.
TDocBatchRules::~TDocBatchRules() = default;

// Brings its own leading AND, so it can be put straight behind a WHERE condition; with no filter
// set it adds nothing.
QString TDocBatchRules::liveLines() const
{
    return names_.liveLines.isEmpty() ? QString() : rs(" AND ") + names_.liveLines;
}

void TDocBatchRules::Close()
{
    // The lines are listed ahead of the documents, because their query takes its reference from
    // the document query.
    CloseEntrySets({lines_.get(), invoices_.get()}, header_.get());
}

// ---- system accounts ---------------------------------------------------------------

bool TDocBatchRules::entityPlaceholder(const QString &acct) const
{
    // With multiAcct_ on, an entity part that begins with E, in either case, marks a pattern into
    // which a real entity is put.
    return multiAcct_ && EntityOfAccount(AccountLayout::Of(sys_), acct).trimmed().toUpper().startsWith(QLatin1Char('E'));
}

// Swaps the placeholder for the given entity and keeps the cost centre and account parts; an
// ordinary account comes back unchanged.
QString TDocBatchRules::entityAccount(const QString &acct, const QString &entity) const
{
    if (!entityPlaceholder(acct))
        return acct;
    const AccountLayout layout = AccountLayout::Of(sys_);
    return BuildFullAccount(layout, entity, CostCentreOfAccount(layout, acct), AccountOfAccount(layout, acct));
}

// An ordinary account takes one lookup. A placeholder is filled in for each row of ENTITY, and the
// first entity whose account is missing, or is a header where headers are refused, is named in the
// error.
void TDocBatchRules::checkSystemAccount(const char *field, int label, bool refuseHeader) const
{
    const AccountLayout layout = AccountLayout::Of(sys_);
    const QString acct = sys_.Sys()[QLatin1String(field)].asString();
    if (AccountOfAccount(layout, acct).trimmed().isEmpty())
        throw EZarnException(6105, {label});
    // An empty list means that the account does not exist; otherwise value 1 is its HEADER flag.
    const auto row = [this](const QString &a) {
        return Con().row(rs("SELECT ACCT, HEADER FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), a.toUpper()}});
    };
    if (!entityPlaceholder(acct)) {
        const QVariantList r = row(acct);
        if (r.isEmpty())
            throw EZarnException(6006, {label});
        if (refuseHeader && r.value(1).toBool())
            throw EZarnException(6062, {label});
        return;
    }
    db::Query e(sys_.MainCon(), rs("SELECT ENTITY, [DESC] FROM ENTITY ORDER BY ENTITY"));
    e.open();
    for (; !e.eof(); e.next()) {
        const QVariantList r = row(entityAccount(acct, e[rs("ENTITY")].asString()));
        if (r.isEmpty())
            throw EZarnException(6108, {label}, {e[rs("DESC")].asString().trimmed()});
        if (refuseHeader && r.value(1).toBool())
            throw EZarnException(6109, {label}, {e[rs("DESC")].asString().trimmed()});
    }
}

// Null is refused as 6105 and a value outside 0 to 100 as 6085; 0 and 100 themselves pass.
void TDocBatchRules::checkRate(const char *field, int label) const
{
    const db::Field &rate = sys_.Sys()[QLatin1String(field)];
    if (rate.isNull())
        throw EZarnException(6105, {label});
    if (rate.asFloat() < 0 || rate.asFloat() > 100)
        throw EZarnException(6085, {label});
}

void TDocBatchRules::checkTaxTables() const
{
    if (Con().scalar(rs("SELECT COUNT(*) FROM GSTRATES")).toInt() == 0)
        throw EZarnException(6055, {260});
    if (Con().scalar(rs("SELECT COUNT(*) FROM ACCT")).toInt() == 0)
        throw EZarnException(6055, {261});
}

// ---- the data sets -----------------------------------------------------------------

void TDocBatchRules::openDataSets()
{
    // Fields and handlers go on before the open, because afterOpen, which sets up the document
    // fields, would otherwise be missed. The documents also have to be open before the lines,
    // which depend on the current document.
    invoices_ = std::make_unique<db::Query>(
        sys_.MainCon(), QStringLiteral("SELECT * FROM %1 WHERE Batch = :Batch ORDER BY ListOrder").arg(names_.documents));
    invoices_->setRequestLive(true);
    invoices_->setParam(rs("Batch"), batch_);
    addDocumentFields(*invoices_);
    attachInvoiceEvents();
    openOrRefuse(*invoices_, names_.documentsLabel);
    if (keepsLines()) {
        lines_ = std::make_unique<db::Query>(sys_.MainCon(),
                                             QStringLiteral("SELECT * FROM %1 WHERE Reference = :REFERENCE%2 ORDER BY ListOrder")
                                                 .arg(names_.lines, liveLines()));
        lines_->setRequestLive(true);
        // The line query's :REFERENCE parameter is fed from the document field of the same name.
        lines_->setMasterSource(invoices_.get(), rs("REFERENCE"));
        addLineFields(*lines_);
        attachLineEvents();
        openOrRefuse(*lines_, names_.linesLabel);
    }
    sumInvoices();
    sumLines();
}

void TDocBatchRules::sumInvoices()
{
    invoicesTotal_ = batchSum(names_.documents, rs("AMT"));
    // The stored sum still holds the old amount of a document being edited, so it comes off again,
    // just as beforeEdit took it off the running total.
    if (invoices_ && invoices_->state() == db::DataSetState::Edit)
        invoicesTotal_ -= editedAmount_;
    emit totalsChanged();
}

// Sums the stored lines of the current document anew. A document still being inserted has no
// stored lines, so its total stays zero.
void TDocBatchRules::sumLines()
{
    linesTotal_ = {};
    firstEntity_.clear();
    if (keepsLines() && invoices_ && invoices_->isActive() && !invoices_->isEmpty() &&
        invoices_->state() != db::DataSetState::Insert) {
        const QString ref = (*invoices_)[rs("REFERENCE")].asString();
        // A line being edited is left out of the sum by its record number, in step with takeOut().
        // With no edit open the number is 0, which has to match no record so that all lines count.
        const qint64 own = lines_ && lines_->state() == db::DataSetState::Edit ? lines_->recordNumber() : 0;
        linesTotal_ = MoneyOf(Con().scalar(QStringLiteral("SELECT SUM(AMOUNT) FROM %1 WHERE REFERENCE = :R%2 AND %3 <> :N")
                                               .arg(names_.lines, liveLines(), QLatin1String(db::RecNoColumn)),
                                           {{rs("R"), ref}, {rs("N"), own}}));
        // The first stored line in list order fixes the entity that checkFirstEntity() compares
        // other lines with.
        if (!multiAcct_) {
            const QString first =
                Con()
                    .scalar(QStringLiteral("SELECT TOP 1 ACCT FROM %1 WHERE REFERENCE = :R%2 ORDER BY ListOrder")
                                .arg(names_.lines, liveLines()),
                            {{rs("R"), ref}})
                    .toString();
            if (!first.trimmed().isEmpty())
                firstEntity_ = EntityOfAccount(AccountLayout::Of(sys_), first).trimmed();
        }
    }
    emit totalsChanged();
}

// What is still to be distributed: 100.00 with lines of 60.00 leaves 40.00, and lines beyond the
// amount make it negative. While a line is edited its old amount counts as not distributed,
// because takeOut() has removed it.
db::Money TDocBatchRules::Remaining() const
{
    if (!invoices_ || !invoices_->isActive() || invoices_->isEmpty())
        return {};
    return cents((*invoices_)[names_.distributed].asMoney() - linesTotal_);
}

// Asks the table and not the loaded rows, so a line that is still being inserted does not count.
bool TDocBatchRules::InvoiceHasLines() const
{
    if (!keepsLines() || !invoices_ || !invoices_->isActive() || invoices_->isEmpty() ||
        invoices_->state() == db::DataSetState::Insert)
        return false;
    return Con()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE REFERENCE = :R%2").arg(names_.lines, liveLines()),
                       {{rs("R"), (*invoices_)[rs("REFERENCE")].asString()}})
               .toInt() > 0;
}

// True where there is nothing to check: no lines kept, no document, or one still being inserted.
// An open line answers false whatever the amounts are, since it is not stored yet.
bool TDocBatchRules::linesAddUp() const
{
    if (!keepsLines() || !invoices_ || !invoices_->isActive() || invoices_->isEmpty() ||
        invoices_->state() == db::DataSetState::Insert)
        return true;
    if (lines_->state() != db::DataSetState::Browse)
        return false;
    return Remaining().isZero();
}

QString TDocBatchRules::invoiceEntity() const
{
    return (*invoices_)[rs("ENTITY")].asString();
}

// ---- documents ---------------------------------------------------------------------

void TDocBatchRules::attachInvoiceEvents()
{
    db::Query &p = *invoices_;
    p.onNewRecord = [this](db::DataSet &ds) { invoiceNew(ds); };
    // The ledger's own check comes first: if it throws, the total has not been touched yet.
    p.beforeEdit = [this](db::DataSet &ds) {
        invoiceEditing(ds);
        takeOut(invoicesTotal_, editedAmount_, editingInvoice_, ds[rs("AMT")].asMoney());
    };
    p.beforePost = [this](db::DataSet &ds) { invoiceBeforePost(ds); };
    // After an edit this completes what takeOut() began; after an insert nothing had been taken
    // out, and the amount is simply added.
    p.afterPost = [this](db::DataSet &ds) {
        invoicesTotal_ += ds[rs("AMT")].asMoney();
        editingInvoice_ = false;
        insertPending_ = false;
        markUnprinted();
        emit totalsChanged();
    };
    p.afterCancel = [this](db::DataSet &) {
        insertPending_ = false;
        putBack(invoicesTotal_, editedAmount_, editingInvoice_);
    };
    // An exception from the check is what refuses the move. The three flags mark moves made by the
    // code itself, which must not be held up by it.
    p.beforeScroll = [this](db::DataSet &) {
        if (!killing_ && !deleting_ && !loading_)
            CheckCanLeaveInvoice();
    };
    // linesTotal_ belongs to the current document, so it is worked out anew after each move.
    p.afterScroll = [this](db::DataSet &) {
        invoiceScrolled();
        sumLines();
    };
    p.afterOpen = [this](db::DataSet &ds) { attachDocumentFields(ds); };
}

// An edited document keeps its ListOrder; only an inserted one is given a place.
void TDocBatchRules::placeNewInvoice(db::DataSet &ds, int next)
{
    if (ds.state() != db::DataSetState::Insert)
        return;
    placeNewRow(ds, names_.documents, next);
    lastDescription_ = ds[rs("DESC")].asString();
}

// The update goes by REFERENCE without the liveLines() filter, so lines that the entry leaves out
// are dated again as well.
void TDocBatchRules::carryDate(const QDate &date)
{
    // Every line keeps its document's date: all of them or none.
    try {
        db::Transaction tx(Con());
        Con().execute(QStringLiteral("UPDATE %1 SET [DATE] = :D WHERE REFERENCE = :R").arg(names_.lines),
                      {{rs("D"), date}, {rs("R"), (*invoices_)[rs("REFERENCE")].asString()}});
        commit(tx);
    } catch (const std::exception &) {
        throw EZarnException(6236, {4}, {}, std::current_exception());
    }
}

// Blank text and values set as defaults pass unchecked. Lines are moved only for a document in
// edit, since a new one has none stored.
void TDocBatchRules::validateEntity(db::Field &f)
{
    const QString entity = f.asString();
    if (entity.trimmed().isEmpty() || settingDefaults_)
        return;
    CheckInvoiceEntity(Con(), AccountLayout::Of(sys_), entity);
    if (!keepsLines() || invoices_->state() != db::DataSetState::Edit)
        return;
    // The lines move with the document, all of them or none.
    try {
        db::Transaction tx(Con());
        db::Query q(sys_.MainCon(), QStringLiteral("SELECT %1 RN, ACCT, [DESC]%2 FROM %3 WHERE REFERENCE = :R")
                                        .arg(QLatin1String(db::RecNoColumn), movedLineColumns(), names_.lines));
        q.setParam(rs("R"), (*invoices_)[rs("REFERENCE")].asString());
        q.open();
        // All new accounts are worked out before the first update, so the query is not being read
        // while its rows change. movedLineColumns() is put right behind [DESC], so any columns it
        // names need a leading comma.
        QList<std::pair<qint64, TMovedLine>> moved;
        for (; !q.eof(); q.next())
            moved.append({q[rs("RN")].asLargeInt(), moveLine(q, entity)});
        // The lines of a document share its REFERENCE, so each is addressed by its record number.
        for (const auto &[recNo, line] : std::as_const(moved))
            Con().execute(QStringLiteral("UPDATE %1 SET ACCT = :A, [DESC] = :D WHERE %2 = :N")
                              .arg(names_.lines, QLatin1String(db::RecNoColumn)),
                          {{rs("A"), line.acct}, {rs("D"), line.desc.left(40)}, {rs("N"), recNo}});
        commit(tx);
    } catch (const std::exception &) {
        throw EZarnException(6236, {90}, {}, std::current_exception());
    }
}

// Settles open edits first, the line before its document, and then requires that the current
// document may be left. With atCurrent, the current ListOrder is remembered, and the new document
// takes that place when it is posted; otherwise it goes to the end.
void TDocBatchRules::AddInvoice(bool atCurrent)
{
    if (lines_)
        lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    // A recall that sets loading_ adds documents whose predecessor need not add up.
    if (!loading_)
        CheckCanLeaveInvoice();
    insertPending_ = false;
    insertPosition_ = 0;
    if (atCurrent && !invoices_->isEmpty()) {
        insertPending_ = true;
        insertPosition_ = (*invoices_)[rs("ListOrder")].asInteger();
    }
    deleting_ = true; // the check above was the leaving's
    const auto done = qScopeGuard([this] { deleting_ = false; });
    invoices_->append();
    sumLines();
}

void TDocBatchRules::PostInvoice()
{
    if (invoices_->state() == db::DataSetState::Browse)
        return;
    // Kept from before the post, because the refresh needs it to find the document again.
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    // Only an insert in the middle renumbers other documents, so only then is the set read again.
    if (storeRow(*invoices_))
        refreshInvoices(ref);
    sumLines();
    // A document without stored lines is marked as still waiting for them.
    linesPending_ = keepsLines() && !InvoiceHasLines();
}

void TDocBatchRules::CancelInvoice()
{
    if (invoices_->state() != db::DataSetState::Browse) {
        // Cancelling an insert can move to another document, and the leaving check must not stop
        // that.
        deleting_ = true;
        const auto done = qScopeGuard([this] { deleting_ = false; });
        invoices_->cancel();
    }
    sumLines();
}

// A document still being inserted is cancelled without a question. A stored one goes with its
// lines and the ledger's own rows in one transaction, which also closes up the list and clears the
// journal mark.
bool TDocBatchRules::DeleteInvoice(bool ask)
{
    if (invoices_->state() == db::DataSetState::Insert) {
        CancelInvoice();
        return true;
    }
    if (invoices_->isEmpty())
        return false;
    if (ask && !killing_ && !ui::confirm(5002, LoadZarnResString(5002, {deleteInvoiceLabel()})))
        return false;
    if (lines_ && lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
    // The cancel puts the old amount back into the total through afterCancel, so taking off the
    // stored amount further down removes it exactly once.
    if (invoices_->state() == db::DataSetState::Edit)
        invoices_->cancel();
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    // Reference, order and amount are read now, because after the delete the current row is no
    // longer this document.
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    const int order = (*invoices_)[rs("ListOrder")].asInteger();
    const db::Money amount = (*invoices_)[rs("AMT")].asMoney();
    {
        db::Transaction tx(Con());
        Con().execute(QStringLiteral("DELETE FROM %1 WHERE REFERENCE = :R").arg(names_.lines), {{rs("R"), ref}});
        deleteInvoiceRows(ref);
        invoices_->deleteRecord();
        closeUpList(names_.documents, order);
        markUnprinted(false);
        commit(tx);
    }
    // The running total changes only after the commit, so a failed delete leaves it as it was.
    invoiceDeleted(ref);
    invoicesTotal_ -= amount;
    linesPending_ = false;
    refreshInvoices(QString());
    return true;
}

// Refuses by throwing: 5185 for a document without any stored line, 6266 for one whose lines do
// not distribute its amount. With no document, or one being inserted, there is nothing to hold.
void TDocBatchRules::CheckCanLeaveInvoice() const
{
    if (!keepsLines() || !invoices_ || !invoices_->isActive() || invoices_->isEmpty() ||
        invoices_->state() == db::DataSetState::Insert)
        return;
    if (!InvoiceHasLines())
        throw EZarnException(5185);
    const bool lineOpen = lines_->state() != db::DataSetState::Browse;
    // While a line is open the remaining amount is not final, so the ledger's setting decides
    // alone; with none open, the remainder has to be zero.
    if (lineOpen ? names_.openLineKeepsDocument : !Remaining().isZero())
        throw EZarnException(6266, {kInvoiceLabel});
}

// The refresh and the search for the reference both move through the rows, so deleting_ covers
// them. With no reference given, the position is left as the refresh puts it.
void TDocBatchRules::refreshInvoices(const QString &reference)
{
    deleting_ = true;
    const auto done = qScopeGuard([this] { deleting_ = false; });
    invoices_->refresh();
    if (!reference.isEmpty())
        invoices_->locate(rs("REFERENCE"), {reference});
    sumLines();
    emit totalsChanged();
}

// The amount is only tested against zero here; set() does the storing. After the post the first
// line is opened for editing, so that the new amount can be distributed. On failure restore() runs
// if the document is still open, and rethrow decides between passing the error on and answering
// false.
bool TDocBatchRules::changeAmount(db::Money amount, const std::function<void()> &set,
                                  const std::function<void()> &restore, bool rethrow)
{
    if (cents(amount).isZero())
        throw EZarnException(6238, {kInvoiceLabel});
    if (lines_)
        lines_->checkBrowseMode();
    // Raised for the whole change and cleared on every way out, so hooks can tell this post from
    // an ordinary one.
    changingAmount_ = true;
    const auto done = qScopeGuard([this] { changingAmount_ = false; });
    if (invoices_->state() == db::DataSetState::Browse)
        invoices_->edit();
    try {
        set();
        PostInvoice();
    } catch (const std::exception &) {
        if (invoices_->state() != db::DataSetState::Browse)
            restore();
        if (rethrow)
            throw;
        return false;
    }
    linesPending_ = false;
    if (lines_) {
        lines_->refresh();
        lines_->first();
        if (!lines_->isEmpty())
            lines_->edit();
    }
    sumLines();
    return true;
}

void TDocBatchRules::Reorder(Move m)
{
    invoices_->checkBrowseMode();
    if (invoices_->isEmpty())
        return;
    CheckCanLeaveInvoice();
    // Both are read before the move: the order tells where the document stands, and the reference
    // finds it again after the refresh.
    const int l = (*invoices_)[rs("ListOrder")].asInteger();
    const QString r = (*invoices_)[rs("REFERENCE")].asString();
    if (!canMove(m, l))
        return;
    {
        db::Transaction tx(Con());
        // When there is nothing to change places with, the method leaves before the commit and the
        // journal mark stays as it is.
        if (!MoveInList(Con(), names_.documents, rs("BATCH"), batch_, rs("REFERENCE"), r, l, m, neighbour()))
            return;
        markUnprinted(false);
        commit(tx);
    }
    refreshInvoices(r);
}

bool TDocBatchRules::findInvoice(bool again, const std::function<bool(db::DataSet &)> &matches)
{
    // Checked once here, because findRow() switches the check off for the rows it passes over.
    CheckCanLeaveInvoice();
    const bool found = findRow(*invoices_, again, matches);
    sumLines();
    return found;
}

void TDocBatchRules::KillBatch()
{
    // deleteBatchRows() runs inside the transaction of killRows(), ahead of the shared deletion,
    // so the ledger's own rows go together with the documents. The total is set to zero only if
    // that succeeded.
    killRows(*invoices_, lines_.get(), names_.documents, names_.lines, rs("REFERENCE"), [this] { deleteBatchRows(); });
    invoicesTotal_ = {};
    batchKilled();
}

bool TDocBatchRules::ConfirmTotals() const
{
    return confirmTotals(invoicesTotal_, 5187, {kInvoiceLabel});
}

// ---- lines -------------------------------------------------------------------------

void TDocBatchRules::attachLineEvents()
{
    db::Query &l = *lines_;
    // A line needs a stored document to belong to, so an insert is refused while the document is
    // open or absent. The abort carries no message; AddLine() turns it into false.
    l.beforeInsert = [this](db::DataSet &) {
        if (invoices_->isEmpty() || invoices_->state() != db::DataSetState::Browse || !mayAddLine())
            throw db::SilentAbort();
    };
    l.onNewRecord = [this](db::DataSet &ds) { lineNew(ds); };
    l.beforeEdit = [this](db::DataSet &ds) {
        lineEditing(ds);
        takeOut(linesTotal_, keptLineAmount_, editingLine_, ds[rs("AMOUNT")].asMoney());
    };
    l.beforePost = [this](db::DataSet &ds) { lineBeforePost(ds); };
    l.afterPost = [this](db::DataSet &ds) { lineAfterPost(ds); };
    // Puts the old amount back after a cancelled edit; a cancelled insert leaves the total alone.
    l.afterCancel = [this](db::DataSet &) { putBack(linesTotal_, keptLineAmount_, editingLine_); };
    l.afterOpen = [this](db::DataSet &ds) {
        ds[rs("ACCT")].editMask = sys_.GetEditMask();
        attachLineFields(ds);
    };
}

// REFERENCE ties the line to its document, and the date is the document's own, an agreement that
// carryDate() keeps up when the document's date changes later.
void TDocBatchRules::lineNew(db::DataSet &ds)
{
    const db::DataSet &inv = *invoices_;
    ds[rs("DATE")].setAsDate(inv[rs("DATE")].asDate());
    ds[rs("REFERENCE")].setAsString(inv[rs("REFERENCE")].asString());
    ds[rs("BATCH")].setAsString(batch_);
    ds[rs("SOURCE")].setAsString(names_.prefix);
    ds[rs("TAXCODE")].setAsString(sys_.DefaultGSTCode());
    ds[rs("USERNAME")].setAsString(userName_);
}

// The account counts as blank when its account part is empty, even if entity or cost centre are
// filled in. The amount is blank only when null, so a zero passes this check.
void TDocBatchRules::refuseBlankLine(const db::DataSet &ds, bool askDescription) const
{
    QList<int> missing;
    if (AccountOfAccount(AccountLayout::Of(sys_), ds[rs("ACCT")].asString()).trimmed().isEmpty())
        missing << kAccountLabel;
    if (askDescription && ds[rs("DESC")].asString().trimmed().isEmpty())
        missing << 162;
    if (ds[rs("AMOUNT")].isNull())
        missing << 6;
    if (ds[rs("TAXCODE")].asString().trimmed().isEmpty())
        missing << 219;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {MissingList(missing)});
}

// A new line goes behind the others of its document, as numbering runs within one REFERENCE; an
// edited line keeps its number.
void TDocBatchRules::placeNewLine(db::DataSet &ds)
{
    if (ds.state() == db::DataSetState::Insert)
        ds[rs("ListOrder")].setAsInteger(
            NextListOrder(Con(), names_.lines, rs("REFERENCE"), (*invoices_)[rs("REFERENCE")].asString()));
}

// Adds the new amount, the old one having gone out when the edit began. It does not announce the
// line total itself; lineAfterPost() does so.
void TDocBatchRules::lineStored(db::DataSet &ds)
{
    linesTotal_ += ds[rs("AMOUNT")].asMoney();
    editingLine_ = false;
    markUnprinted();
}

void TDocBatchRules::lineAfterPost(db::DataSet &ds)
{
    lineStored(ds);
    emit totalsChanged();
}

// A blank code passes here, because refuseBlankLine() is the check that reports it.
void TDocBatchRules::checkTaxCode(const db::Field &f) const
{
    const QString code = f.asString().trimmed();
    if (!code.isEmpty() && Con().scalar(rs("SELECT COUNT(*) FROM GSTRATES WHERE ID = :I"), {{rs("I"), code}}).toInt() == 0)
        throw EZarnException(6006, {219});
}

// Both sides are compared in capitals, so the case typed does not matter. A header account is
// refused as 6062, a missing one as 6006.
void TDocBatchRules::checkAccountPosts(const QString &acct) const
{
    const QVariantList row = Con().row(rs("SELECT ACCT, HEADER FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), acct.toUpper()}});
    if (row.isEmpty())
        throw EZarnException(6006, {kAccountLabel});
    if (row.value(1).toBool())
        throw EZarnException(6062, {kAccountLabel});
}

// While no entity is fixed any is accepted, and with remember set it becomes the one that later
// lines must match.
void TDocBatchRules::checkFirstEntity(const QString &own, bool remember)
{
    if (!firstEntity_.isEmpty()) {
        if (own != firstEntity_)
            throw EZarnException(6203, {kAccountLabel, 264});
    } else if (remember) {
        firstEntity_ = own;
    }
}

bool TDocBatchRules::AddLine()
{
    lines_->checkBrowseMode();
    // The document has to be back in browse state, or beforeInsert would refuse the new line.
    invoices_->checkBrowseMode();
    try {
        lines_->append();
    } catch (const db::SilentAbort &) {
        return false;
    }
    // A new line took nothing out of the total, so a later cancel must find nothing to put back.
    keptLineAmount_ = {};
    editingLine_ = false;
    return true;
}

void TDocBatchRules::PostLine()
{
    if (lines_->state() == db::DataSetState::Browse)
        return;
    // The line's handlers run inside this transaction, so the line and the cleared journal mark
    // are stored together.
    db::Transaction tx(Con());
    lines_->post();
    commit(tx);
}

void TDocBatchRules::CancelLine()
{
    if (lines_ && lines_->state() != db::DataSetState::Browse)
        lines_->cancel();
}

bool TDocBatchRules::DeleteLine(bool ask)
{
    if (lines_->state() == db::DataSetState::Insert) {
        lines_->cancel();
        return true;
    }
    if (lines_->isEmpty())
        return false;
    deletingLine();
    if (ask && !deleting_ && !ui::confirm(5002, LoadZarnResString(5002, {263})))
        return false;
    // Cancelled first, so that the delete starts from the stored row.
    if (lines_->state() == db::DataSetState::Edit)
        lines_->cancel();
    // Counted before the delete, so 2 here means that one line will remain.
    const qint64 before = lines_->recordCount();
    {
        db::Transaction tx(Con());
        lines_->deleteRecord();
        deleteLineRows((*invoices_)[rs("REFERENCE")].asString());
        markUnprinted(false);
        commit(tx);
    }
    // The total is read from the table again, so no amount has to be taken off by hand.
    sumLines();
    // Down to one line: the entity it fixed is forgotten.
    if (before == 2)
        firstEntity_.clear();
    return true;
}

// ---- saved batches -----------------------------------------------------------------

QString TDocBatchRules::NextSavedCode() const
{
    // The padded digits make the highest text also the highest number. The number is read from the
    // third character on, so the prefix has to be two characters long: after 00000041 comes
    // 00000042, and with no saved code yet the numbering starts at 00000000.
    const QString last = Con()
                             .scalar(rs("SELECT MAX(BATCH) FROM RBTCHHD WHERE UPPER(BATCH) LIKE :P"),
                                     {{rs("P"), db::LikePattern::StartsWith(names_.prefix)}})
                             .toString();
    const int number = last.size() > 2 ? last.mid(2, 8).toInt() + 1 : 0;
    return names_.prefix + rs("%1").arg(number, 8, 10, QLatin1Char('0'));
}

// Counts stored documents, which is why the callers settle an open one first.
void TDocBatchRules::CheckCanSave() const
{
    if (Con().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BATCH = :B").arg(names_.documents), {{rs("B"), batch_}})
            .toInt() == 0)
        throw EZarnException(6239, {246});
}

// Opens no transaction of its own: the callers hold one, so that the header, documents and lines
// of a saved batch are stored together.
void TDocBatchRules::copyToSaved(const QString &code)
{
    db::Connection &con = Con();
    db::Query inv(sys_.MainCon(),
                  QStringLiteral("SELECT REFERENCE FROM %1 WHERE BATCH = :B ORDER BY ListOrder").arg(names_.documents));
    inv.setParam(rs("B"), batch_);
    inv.open();
    QStringList refsFrom;
    for (; !inv.eof(); inv.next())
        refsFrom.append(inv[rs("REFERENCE")].asString());
    // The references are taken as one block before the rows are written.
    const std::vector<double> refs = TSysNumbers(sys_.MainCon()).TakeSysNumbers(
        QLatin1String(counters::Reference.field), counters::Reference.limit, int(refsFrom.size()));
    // The saved columns are named on both sides, so they must exist under the same names in both
    // tables. The fixed columns and fixed values have to agree in number and order, and each needs
    // its own leading comma.
    const QString documents = QStringLiteral("INSERT INTO RBATCH (BATCH, REFERENCE, %1%2) SELECT :B, :R, %1%3 FROM %4 "
                                             "WHERE REFERENCE = :O AND BATCH = :S")
                                  .arg(names_.savedColumns, names_.savedFixedColumns, names_.savedFixedValues,
                                       names_.documents);
    // The liveLines() filter applies here too, so lines left out of the entry are not saved.
    const QString lines = QStringLiteral("INSERT INTO %1 (BATCH, REFERENCE, %2) SELECT :B, :R, %2 FROM %3 "
                                         "WHERE REFERENCE = :O%4")
                              .arg(names_.savedLines, names_.savedLineColumns, names_.lines, liveLines());
    // Reference i of the block goes to document i and to its lines, which keeps the two tied
    // together in the copy.
    for (int i = 0; i < refsFrom.size(); ++i) {
        const QString ref = NumberText(refs[size_t(i)], 6);
        con.execute(documents, {{rs("B"), code}, {rs("R"), ref}, {rs("O"), refsFrom[i]}, {rs("S"), batch_}});
        // The code is cut to the width of the line table's column. The deletes below reach saved
        // lines by REFERENCE and do not depend on it.
        if (keepsLines())
            con.execute(lines, {{rs("B"), code.left(names_.savedLineCodeWidth)}, {rs("R"), ref}, {rs("O"), refsFrom[i]}});
    }
}

// The code is chosen in the same transaction that stores the header and the copies, so a failure
// leaves no header without its documents.
QString TDocBatchRules::SaveAsNew(const TSaved &saved)
{
    invoices_->checkBrowseMode();
    CheckCanSave();
    db::Transaction tx(Con());
    const QString code = NextSavedCode();
    // Without a reminder its four columns are stored as null, whatever the caller filled in.
    const bool reminder = saved.useReminder;
    Con().execute(rs("INSERT INTO RBTCHHD (BATCH, [DESC], UseReminder, Who, NextLoad, RecuringInfo, Before) "
                     "VALUES (:B, :D, :U, :W, :N, :I, :F)"),
                  {{rs("B"), code},
                   {rs("D"), saved.description.left(40)},
                   {rs("U"), reminder},
                   {rs("W"), reminder ? QVariant(saved.who) : QVariant()},
                   {rs("N"), reminder ? QVariant(TRecurring::Create(saved.word).NextDate(QDate::currentDate())) : QVariant()},
                   {rs("I"), reminder ? QVariant(qint64(saved.word)) : QVariant()},
                   {rs("F"), reminder ? QVariant(saved.before) : QVariant()}});
    copyToSaved(code);
    commit(tx);
    return code;
}

// The header row stays, with its description and reminder; only documents and lines are replaced.
// A code that does not exist or has another prefix answers false before anything is deleted.
bool TDocBatchRules::ReplaceSaved(const QString &code)
{
    invoices_->checkBrowseMode();
    CheckCanSave();
    db::Transaction tx(Con());
    const db::Params b{{rs("B"), code}};
    if (Con().scalar(rs("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = :B AND UPPER(BATCH) LIKE :P"),
                     {{rs("B"), code}, {rs("P"), db::LikePattern::StartsWith(names_.prefix)}})
            .toInt() == 0)
        return false;
    // The lines go first, because they are found through the references in RBATCH that the next
    // statement removes.
    Con().execute(
        QStringLiteral("DELETE FROM %1 WHERE REFERENCE IN (SELECT REFERENCE FROM RBATCH WHERE BATCH = :B)").arg(names_.savedLines),
        b);
    Con().execute(rs("DELETE FROM RBATCH WHERE BATCH = :B"), b);
    copyToSaved(code);
    commit(tx);
    return true;
}

void TDocBatchRules::DeleteSaved(const QString &code)
{
    db::Transaction tx(Con());
    const db::Params b{{rs("B"), code}};
    // Its documents and lines go with it: a code used again later must not
    // recall them.
    Con().execute(
        QStringLiteral("DELETE FROM %1 WHERE REFERENCE IN (SELECT REFERENCE FROM RBATCH WHERE BATCH = :B)").arg(names_.savedLines),
        b);
    Con().execute(rs("DELETE FROM RBATCH WHERE BATCH = :B"), b);
    // The prefix keeps a ledger to its own saved batches. If no header row matches, the error
    // comes before the commit, so the two deletes above do not take hold either.
    if (Con().execute(rs("DELETE FROM RBTCHHD WHERE BATCH = :B AND UPPER(BATCH) LIKE :P"),
                      {{rs("B"), code}, {rs("P"), db::LikePattern::StartsWith(names_.prefix)}}) == 0)
        throw EZarnException(6006, {kBatchLabel});
    commit(tx);
}

// Adds the saved documents behind those already in the batch. Each one is committed by itself, so
// an error halfway leaves the earlier documents in place.
void TDocBatchRules::RecallSaved(const QString &code)
{
    if (lines_)
        lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    if (Con().scalar(rs("SELECT COUNT(*) FROM RBTCHHD WHERE BATCH = :B"), {{rs("B"), code}}).toInt() == 0)
        throw EZarnException(6006, {kBatchLabel});
    const QList<TSavedInvoice> saved = ReadSavedInvoices(sys_.MainCon(), code, keepsLines() ? names_.savedLines : QString());
    // Where the ledger asks for it, the leaving checks are off for the whole recall; the guard
    // turns them on again on every way out.
    loading_ = names_.recallUnchecked;
    const auto done = qScopeGuard([this] { loading_ = false; });
    for (const TSavedInvoice &s : std::as_const(saved)) {
        AddInvoice();
        db::DataSet &inv = *invoices_;
        // The date comes from the current batch header, not from the saved batch.
        inv[rs("DATE")].setAsDate((*header_)[rs("DATE")].asDate());
        recallStarting(inv);
        inv[rs("ID")].setAsString(s.id);
        inv[rs("INVNO")].setAsString(s.invNo);
        inv[rs("DESC")].setAsString(s.desc);
        inv[rs("AMT")].setAsMoney(s.amount);
        if (multiAcct_)
            inv[rs("ENTITY")].setAsString(s.entity);
        // The document is stored before its lines, because the line set refuses an insert while
        // the document is open.
        PostInvoice();
        recallPosted();
        for (const TSavedLine &l : s.lines) {
            // A refused line ends the lines of this document, and the recall goes on with the next
            // one.
            if (!appendRecalledLine())
                break;
            (*lines_)[rs("ACCT")].setAsString(typedAccount(l.acct));
            (*lines_)[rs("DESC")].setAsString(l.desc);
            (*lines_)[rs("AMOUNT")].setAsMoney(l.amount);
            (*lines_)[rs("TAXCODE")].setAsString(l.taxCode);
            recalledLine(l);
            PostLine();
        }
        // PostInvoice() marked the document as waiting for lines; the recall has dealt with them
        // by now.
        linesPending_ = false;
    }
    recalled();
}

} // namespace zarn::ledgers
