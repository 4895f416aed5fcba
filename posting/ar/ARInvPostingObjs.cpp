/*
 * Holds receivable invoice batches in memory, verifies them and builds the statements that post
 * them. Load fills documents and their detail lines from the tables, DoVerify refuses a batch that
 * breaks a rule, and Post adds its work to a TSQLLines that is run afterwards. Documents report
 * every change of amount or entity to the batch, whose totals later become the ledger's control
 * lines. Post also links earlier payments and closes unapplied ones against new invoices. Lookup
 * answers and preloaded payments are kept for one run only and dropped when it ends.
 */
#include "zarn/posting/ARInvPostingObjs.h"
#include "zarn/posting/RunMemo.h"

#include "ARPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/ARBuckets.h"
#include "zarn/posting/SQLHelpers.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace arpost;

// ---- lines ------------------------------------------------------------------------

TARBatchDetLine::TARBatchDetLine(TARBatchLine *line)
    : TBatchDetSubLine(line), account_(line ? line->AccountInfo() : nullptr),
      gstAccount_(line ? line->AccountInfo() : nullptr)
{
    // Without a document or data access the GST account stays blank, and OnGSTAccount then answers
    // false.
    TCustomBatch *batch = line ? line->Batch() : nullptr;
    if (batch && batch->DataAccess()) {
        QString gst;
        batch->DataAccess()->GetFedTxAcct(gst);
        gstAccount_.SetCode(gst);
    }
    // The reference is copied once, when the line is made. A document needs its own reference
    // before lines are added, because verification demands that the two be equal.
    if (line)
        reference_ = line->Reference();
}

bool TARBatchDetLine::OnGSTAccount() const
{
    // Only the account part is compared, so a GST account with another entity still counts. The
    // blank test keeps a line without an account from matching a GST account that isn't set up.
    return !gstAccount_.AcctPart().trimmed().isEmpty() && account_.AcctPart() == gstAccount_.AcctPart();
}

TARBatchLine::TARBatchLine(TCustomARBatch *batch) : TBatchDetLineWList(batch) {}

TARBatchLine::~TARBatchLine()
{
    // The amount is taken out of the batch's totals while the batch can still be reached, so a
    // removed document leaves no trace in them.
    if (TCustomARBatch *b = arBatch())
        b->amountMoved(entity_, -amt_);
    ClearSubLines();
}

TCustomARBatch *TARBatchLine::arBatch() const
{
    // The cast relies on the constructor, which accepts no other kind of batch.
    return static_cast<TCustomARBatch *>(Batch());
}

void TARBatchLine::SetAmt(Money v)
{
    // Only the difference is reported, so the old amount must still be in amt_ at this point: a
    // change from 100 to 130 moves the totals by 30.
    if (TCustomARBatch *b = arBatch())
        b->amountMoved(entity_, v - amt_);
    amt_ = v;
    Changed();
}

void TARBatchLine::SetEntity(const QString &v)
{
    if (TCustomARBatch *b = arBatch()) {
        // The full amount leaves the old entity and joins the new one, so the batch total ends
        // unchanged. This lets amount and entity be set in either order.
        b->amountMoved(entity_, -amt_);
        b->amountMoved(v, amt_);
    }
    entity_ = v;
    Changed();
}

bool TARBatchLine::CompareSubLines(const TBatchDetSubLine &a, const TBatchDetSubLine &b) const
{
    // True when a has the higher ListOrder; lines of equal order give false both ways.
    return static_cast<const TARBatchDetLine &>(b).ListOrder() < static_cast<const TARBatchDetLine &>(a).ListOrder();
}

std::unique_ptr<TBatchDetSubLine> TARBatchLine::SubLineClass()
{
    return std::make_unique<TARBatchDetLine>(this);
}

// Groups the detail lines by tax code. Amount sums all lines of the code, including those on the
// GST account, and TaxAmount only the latter: a sale of 100 and a GST line of 10 give 110 and 10,
// the gross and tax that VerifyTaxLines expects.
TTaxLines TARBatchLine::TaxLines() const
{
    TTaxLines out;
    for (int i = 0; i < SubLineCount(); ++i) {
        const TARBatchDetLine &line = *DetLine(i);
        TTaxLine *tax = out.FindOrAdd(line.TaxCode());
        tax->SetAmount(tax->Amount() + line.Amount());
        if (line.OnGSTAccount())
            tax->SetTaxAmount(tax->TaxAmount() + line.Amount());
    }
    return out;
}

// ---- the batch -----------------------------------------------------------------------

TCustomARBatch::TCustomARBatch()
{
    SetBatchType(QStringLiteral("AR"));
}

TCustomARBatch::~TCustomARBatch()
{
    // The lines give their amounts back to the totals as they go.
    TCustomBatchWList::Clear();
}

TEntityList &TCustomARBatch::EntityTotals()
{
    if (!entityTotals_)
        entityTotals_ = std::make_unique<TEntityList>();
    return *entityTotals_;
}

// With a single entity all amounts share one blank key, so there is one total and later one
// control line.
QString TCustomARBatch::totalEntity(const QString &entity) const
{
    return AccountInfo() && AccountInfo()->MultiAcct ? entity : QString();
}

// Every change to the totals passes through here. The batch total always moves, but in a
// multi-entity setup an amount without an entity gets no entity total until SetEntity supplies
// one. MultiAcct is read on each call, so changing it while the batch holds lines would split
// their amounts over different keys.
void TCustomARBatch::amountMoved(const QString &entity, Money delta)
{
    AddToTotal(delta);
    const QString key = totalEntity(entity);
    if (AccountInfo() && AccountInfo()->MultiAcct && key.isEmpty())
        return;
    TEntityTotal *t = EntityTotals().FindOrAdd(key);
    t->SetAmount(t->Amount() + delta);
}

void TCustomARBatch::Clear()
{
    // The base goes first because lines it destroys still report to the totals; dropping the
    // totals earlier would let EntityTotals() create them afresh.
    TCustomBatchWithGL::Clear();
    entityTotals_.reset();
    unBatch_.clear();
    SetBatchType(QStringLiteral("AR"));
}

bool TCustomARBatch::CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const
{
    return static_cast<const TARBatchLine &>(b).ListOrder() < static_cast<const TARBatchLine &>(a).ListOrder();
}

std::unique_ptr<TBatchDetLine> TCustomARBatch::LineClass()
{
    return std::make_unique<TARBatchLine>(this);
}

bool TCustomARBatch::UserMayPostUnprinted()
{
    return GetDataAccess().CheckRights(UserName(), 31);
}

// ---- verification ---------------------------------------------------------------------

bool TCustomARBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(ZarnFormat(QStringLiteral("Verifying AR Invoice Batch # %s."), {Batch().trimmed()}));
    if (LineCount() == 0)
        Fail(6226);
    if (!PrnJrnl() && !UserMayPostUnprinted())
        Fail(6145, {215});

    // Three figures must agree: the sum of the documents, the running total and, for a loaded
    // batch, the total stored in the database. The stored one counts only if it can be read.
    Money sum;
    for (int i = 0; i < LineCount(); ++i)
        sum += ARLine(i)->Amt();
    Money stored;
    if (sum != Total() || (Loaded() && da.GetBatchTotal(Batch(), stored) && stored != Total()))
        throw EPostingVerifyFail(6153, {}, {Batch().trimmed()});

    VerifyBatchPeriod(*this);

    // The remembered lookups are emptied on both sides of the loop. Clearing afterwards keeps
    // stale answers out of later work, and clearing first covers an earlier run that a failing
    // document ended before its own cleanup.
    asked_ = {};
    for (int i = 0; i < LineCount(); ++i)
        verifyDocument(*ARLine(i), i + 1);
    asked_ = {};

    VerifySystemAccount(*this, &TdmCustomDataAccess::GetARAcct, 252);
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetSuspAcct, 245);
    return true;
}

// Checks one document from its header to its lines and then its tax. Lookups go through asked_, so
// a customer with fifty invoices in the batch needs one query, not fifty.
void TCustomARBatch::verifyDocument(TARBatchLine &doc, int position)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    Progress(position, LineCount());
    if (doc.Type() == QLatin1String("LC"))
        Status(FormatZarnMessage(10036, {doc.InvNo().trimmed(), doc.ID().trimmed()}));
    else
        Status(FormatZarnMessage(10037, {doc.InvNo().trimmed(), doc.ID().trimmed(), doc.Desc()}));

    if (doc.ID().trimmed().isEmpty())
        Fail(6105, {27});
    const auto &[found, inactive] = RememberedAnswer(asked_.customers, doc.ID(), [&] {
        bool off = false;
        const bool known = da.GetCustomerInactive(doc.ID(), off);
        return std::pair{known, off};
    });
    if (!found)
        Fail(6006, {27});
    if (inactive)
        Fail(6545);
    if (!RememberedAnswer(asked_.balances, doc.ID(), [&] { return da.CustBalExists(doc.ID()); }))
        Fail(6006, {271});
    if (doc.Reference().trimmed().isEmpty())
        Fail(6105, {230});
    if (doc.InvNo().trimmed().isEmpty())
        Fail(6105, {8});
    if (!doc.Date().isValid())
        Fail(6105, {4});
    const auto inPeriod = [&](const QDate &date) {
        return RememberedAnswer(asked_.inPeriod, date, [&] { return da.IsDateInPeriod(Period(), date); });
    };
    if (!inPeriod(doc.Date()))
        Fail(6123);
    if (doc.Bal().isZero())
        Fail(6105, {238});
    if (doc.Amt().isZero())
        Fail(6105, {6});
    // A document about to be posted must be wholly open, so its balance has to equal its amount.
    // The lines are summed against the balance below, which ties them to the amount as well.
    if (doc.Bal() != doc.Amt())
        Fail(6217, {238, 6});
    if (doc.Type().trimmed().isEmpty())
        Fail(6105, {278});
    if (doc.Type() != QLatin1String("IN") && doc.Type() != QLatin1String("LC"))
        Fail(6211, {278});
    if (multi) {
        if (doc.Entity().trimmed().isEmpty())
            Fail(6105, {90});
        if (!da.EntityExists(doc.Entity()))
            Fail(6006, {90});
    }

    // With a single entity there is no document entity to compare with, so the first line's entity
    // becomes the measure for the rest. A document without lines gives a blank text and is refused
    // by the sum check, as its balance is not zero.
    const QString firstEntity = doc.SubLineCount() > 0 ? doc.DetLine(0)->Account().GetEntity() : QString();
    Money lineSum;
    for (int i = 0; i < doc.SubLineCount(); ++i) {
        TARBatchDetLine &line = *doc.DetLine(i);
        Status(FormatZarnMessage(5168, {line.Desc().trimmed()}));
        if (!line.Date().isValid())
            Fail(6105, {4});
        if (!inPeriod(line.Date()))
            Fail(6123);
        if (line.Amount().isZero())
            Fail(6105, {6});
        if (line.Reference().trimmed().isEmpty())
            Fail(6105, {230});
        // Detail lines are stored, loaded and deleted by reference, so one that differs from its
        // document would be lost to it.
        if (line.Reference() != doc.Reference())
            Fail(6212, {230, 230});
        if (line.TaxCode().trimmed().isEmpty())
            Fail(6105, {219});
        if (!RememberedAnswer(asked_.taxCodes, line.TaxCode(), [&] { return da.GSTCodeExists(line.TaxCode()); }))
            Fail(6006, {219});
        if (line.Account().AcctPart().trimmed().isEmpty())
            Fail(6105, {82});
        const QString code = line.Account().GetFullCode();
        const auto &[exists, header] = RememberedAnswer(asked_.accounts, code, [&] {
            bool isHeader = false;
            const bool known = da.AccountExists(code, isHeader);
            return std::pair{known, isHeader};
        });
        if (!exists)
            Fail(6006, {82});
        if (header)
            Fail(6062, {82});
        // The control account check runs for every line, whereas the inventory answer below is
        // remembered per full account code.
        da.CheckControlAccounts(line.Account(), 82, {caCSHAcct, caFedTxAcct, caLateAcct}, *AccountInfo());
        if (RememberedAnswer(asked_.inventory, code, [&] { return da.IsInventoryAccount(line.Account()); }))
            FailText(QStringLiteral("Account is set to an Item Inventory Account."));
        verifyLineEntity(doc, line, firstEntity);
        lineSum += line.Amount();
    }
    if (lineSum != doc.Bal())
        Fail(6217, {243, 244});

    // Comes after the loop, when each line's tax code is known to exist.
    VerifyTaxLines(da, doc.TaxLines(), &asked_.gstRates);
}

// Decides which entity a line's account may carry. With one entity it must match the first line;
// with several it must match the document, except for some GST lines.
void TCustomARBatch::verifyLineEntity(const TARBatchLine &doc, const TARBatchDetLine &line,
                                      const QString &firstEntity)
{
    if (!AccountInfo() || !AccountInfo()->MultiAcct) {
        if (line.Account().GetEntity() != firstEntity)
            Fail(6203, {82, 7});
        return;
    }
    const TAccount &gst = line.GSTAccount();
    if (!line.OnGSTAccount()) {
        if (line.Account().GetEntity() != doc.Entity())
            Fail(6203, {82, 7});
        return;
    }
    // The GST account's own entity segment decides. If it begins with E in either case, the tax
    // line follows the document's entity; if it is blank or anything else, the line must use
    // exactly the GST account that is set up.
    const QString gstEntity = gst.EntitySegment().trimmed();
    if (!gstEntity.isEmpty() && gstEntity.startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) {
        if (line.Account().GetEntity() != doc.Entity())
            Fail(6203, {82, 7});
        return;
    }
    if (line.Account().GetFullCode() != gst.GetFullCode())
        Fail(6245, {82, 256});
}

// ---- statements -------------------------------------------------------------------------

void TCustomARBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(ZarnFormat(QStringLiteral("Processing AR Invoice Batch # %s."), {Batch().trimmed()}));
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("AR"), Period(), Total());
    // Drops moves left behind by an earlier Post that was interrupted before Write.
    custBalMoves_.Clear();
    // Read while the statements are built, as each document's own read was;
    // the statements are run afterwards in one unit.
    std::vector<TARDocumentKey> documents;
    documents.reserve(size_t(LineCount()));
    for (int i = 0; i < LineCount(); ++i)
        documents.push_back({ARLine(i)->InvNo(), ARLine(i)->OEDT(), ARLine(i)->ID()});
    // One read covers the waiting payments of all documents and one their payment periods, instead
    // of two queries per document. While these are set, postDocument's helpers look nowhere else.
    waiting_ = da.GetUnappliedPaymentsOf(documents);
    paymentPeriods_ = da.GetPaymentPeriodsOf(documents);
    for (int i = 0; i < LineCount(); ++i)
        postDocument(lines, *ARLine(i), i + 1);
    // Once reset, applyUnapplied and relinkPayments would query the database again, so results
    // from this run can't serve a later one.
    waiting_.reset();
    paymentPeriods_.reset();
    // Must follow the loop, because applied payments also add moves: a customer's invoices and
    // applications end up in one UPDATE.
    custBalMoves_.Write(lines);
    addControlGL();
    if (HasGLBatch()) {
        // The posted batch record was already added at the top of this method, so the inner batch
        // is told to leave its own out.
        GLBatch().SetSkipPstdGLBatch(true);
        GLBatch().Post(lines);
    }
    if (Loaded()) {
        lines.AddStatus(QStringLiteral("Cleaning up Batch"));
        lines.AddSQL(QStringLiteral("EXECUTE PROCEDURE DeleteBatch (:Batch)"), {{QStringLiteral("Batch"), Batch()}});
    }
    // The next posting then opens its own batch for applied payments instead of reusing this
    // number.
    unBatch_.clear();
}

// Adds one document's statements. Its AR row has to come before applyUnapplied, which updates that
// row, and the history rows are written before the working rows are deleted.
void TCustomARBatch::postDocument(TSQLLines &lines, TARBatchLine &doc, int position)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const QString invNo = doc.InvNo().trimmed(), id = doc.ID().trimmed();
    Progress(position, LineCount());
    Status(ZarnFormat(doc.Type() == QLatin1String("LC") ? QStringLiteral("Processing Late Charge : %s for Customer # : %s.")
                                                         : QStringLiteral("Processing Invoice : %s for Customer # : %s."),
                      {invNo, id}));
    if (!doc.Amt().isZero()) {
        lines.AddStatusFmt(QStringLiteral("Adding Invoice : %s for Customer # : %s Description : %s."),
                           {invNo, id, doc.Desc()});
        TSQLStatement st;
        ARInsertSQL({Batch(), doc.Entity(), doc.ID(), doc.InvNo(), doc.Reference(), doc.Type(), doc.Desc(), doc.Date(),
                     doc.Amt(), doc.Amt(), doc.OEDT(), doc.Due()},
                    st);
        lines.AddSQL(st);
    }
    // Gathered, not written: the UPDATE comes from Write at the end of Post. Here the period is
    // checked, so an AR period that can't be located stops the posting.
    custBalMoves_.Add(lines, da, doc.ID(), doc.Bal(), doc.Date(), false, true);
    lines.AddStatusFmt(QStringLiteral("Saving Invoice : %s for Customer # : %s Description : %s."),
                       {invNo, id, doc.Desc()});
    TSQLStatement hist;
    ARBatchHistInsertSQL({Batch(), doc.ID(), doc.Reference(), doc.InvNo(), doc.OEDT(), doc.Type(), doc.Entity(),
                          doc.Desc(), doc.Date(), doc.Bal(), doc.Amt(), doc.Due()},
                         hist);
    lines.AddSQL(hist);
    for (int i = 0; i < doc.SubLineCount(); ++i) {
        const TARBatchDetLine &line = *doc.DetLine(i);
        addLineGL(doc, line);
        addPromptPay(lines, doc, line);
        lines.AddStatusFmt(QStringLiteral("Saving Detail line : %s."), {line.Desc().trimmed()});
        TSQLStatement dt;
        ARBtchDtHistInsertSQL({line.Desc(), line.Reference(), Batch(), line.Account().GetFullCode(), line.Source(),
                               line.TaxCode(), line.UserName(), line.Date(), line.Amount()},
                              dt);
        lines.AddSQL(dt);
    }
    // Only a loaded batch has working rows to remove. Details go before their document, both found
    // by its reference.
    if (Loaded()) {
        lines.AddStatus(QStringLiteral("Removing Invoice Batch lines."));
        const db::Params ref{{QStringLiteral("Reference"), doc.Reference()}};
        lines.AddSQL(QStringLiteral("DELETE FROM ARBtchDT WHERE Reference = :Reference"), ref, true);
        lines.AddSQL(QStringLiteral("DELETE FROM ARBatch WHERE Reference = :Reference"), ref);
    }
    relinkPayments(lines, doc);
    applyUnapplied(lines, doc);
}

// Posts the line's own side of the entry: a positive amount is a credit, a negative one a debit
// with the sign dropped. An invoice of 110 may credit 100 to sales and 10 to GST, and addControlGL
// debits the 110.
void TCustomARBatch::addLineGL(const TARBatchLine &doc, const TARBatchDetLine &line)
{
    TGLBatchLine *gl = GLBatch().AddGLLine();
    gl->SetID(doc.ID());
    gl->SetInvC(doc.InvNo());
    // The ledger entry takes the batch's date, not the line's.
    gl->SetDate(Date().date());
    if (line.Amount() >= Money())
        gl->SetCredit(line.Amount());
    else
        gl->SetDebit(-line.Amount());
    gl->SetPeriod(Period());
    gl->SetDesc(line.Desc());
    // The ledger line takes ownership of its account, so it gets a copy and the detail line keeps
    // its own.
    auto account = std::make_unique<TAccount>(AccountInfo());
    account->Assign(line.Account());
    gl->SetAccount(std::move(account));
    gl->SetSource(line.Source().trimmed().isEmpty() ? QStringLiteral("AR") : line.Source());
    gl->SetTaxCode(line.TaxCode().trimmed());
    gl->SetUserName(line.UserName());
}

void TCustomARBatch::addPromptPay(TSQLLines &lines, const TARBatchLine &doc, const TARBatchDetLine &line)
{
    if (!doc.PromptPay() || promptPayRate_.isZero())
        return;
    Money amount = line.Amount() < Money() ? -line.Amount() : line.Amount();
    // Worked out on the amount without its sign: 150 at a rate of 2 gives 3.00. Results below the
    // smallest amount allowed are dropped, so tiny lines add no row.
    const Money d = RoundTo2DP(amount.multipliedBy(promptPayRate_.toDouble()).dividedBy(100));
    if (d < Money::fromRaw(100))
        return;
    const QString acct = line.Account().GetFullCode();
    // The discount goes on the side opposite to the line's ledger entry: a debit for a positive
    // line, which addLineGL credits.
    const bool debit = line.Amount() >= Money();
    lines.AddStatusFmt(debit ? QStringLiteral("Saving Prompt Payment Debit to Account : %s of : %m.")
                             : QStringLiteral("Saving Prompt Payment Credit to Account : %s of : %m."),
                       {acct, M(d)});
    TSQLStatement st;
    ARPromptPayInsertSQL({line.Desc(), doc.Reference(), acct, line.TaxCode(), debit ? d : Money(), debit ? Money() : d},
                         st);
    lines.AddSQL(st);
}

// Links payment details entered against this invoice before it was posted. They are found by
// invoice number and OEDT; if either is blank, or no payment period is found, nothing is added.
void TCustomARBatch::relinkPayments(TSQLLines &lines, const TARBatchLine &doc)
{
    if (doc.InvNo().trimmed().isEmpty() || doc.OEDT().trimmed().isEmpty())
        return;
    TdmCustomDataAccess &da = GetDataAccess();
    QString paymentPeriod;
    if (paymentPeriods_) {
        const auto it = paymentPeriods_->find({doc.InvNo(), doc.OEDT()});
        if (it == paymentPeriods_->end())
            return;
        paymentPeriod = it->second;
    } else if (!da.GetPaymentPeriod(doc.InvNo(), doc.OEDT(), paymentPeriod)) {
        return;
    }
    lines.AddStatus(QStringLiteral("Updating Payment lines"));
    QString arPeriod;
    da.GetARPeriod(arPeriod);
    db::Params p{{QStringLiteral("InvNo"), doc.InvNo()}, {QStringLiteral("OEDT"), doc.OEDT()}};
    // Both branches mark the rows with OEDT 'P'. Only a payment in the current AR period also gets
    // the invoice's reference and FromPosted set to TRUE, which is why ARRef is bound in that
    // branch alone.
    if (arPeriod != paymentPeriod) {
        lines.AddSQL(QStringLiteral("UPDATE PayDet SET FromPosted = FALSE, OEDT = 'P' WHERE InvNo = :InvNo AND OEDT = :OEDT"),
                     p);
    } else {
        p.insert(QStringLiteral("ARRef"), doc.Reference());
        lines.AddSQL(QStringLiteral("UPDATE PayDet SET FromPosted = TRUE, ARREF = :ARRef, OEDT = 'P' "
                                    "WHERE InvNo = :InvNo AND OEDT = :OEDT"),
                     p);
    }
}

// Uses the customer's waiting payments to reduce the new document. CloseUnapplied handles the
// payments' side and returns the sum; this method then lowers the document's balance, adds the CR
// row and takes the sum out of the customer's bucket.
void TCustomARBatch::applyUnapplied(TSQLLines &lines, const TARBatchLine &doc)
{
    TdmCustomDataAccess &da = GetDataAccess();
    std::vector<TARInvUNLine> waiting;
    const TARDocumentKey key{doc.InvNo(), doc.OEDT(), doc.ID()};
    // Without preloaded payments they are read for this document alone. Otherwise the key must be
    // one that can match at all, as FindsNothing() overrides even an entry in the map.
    if (!waiting_)
        da.GetUnappliedPayments(key.InvNo, key.OEDT, key.ID, &waiting);
    else if (const auto it = waiting_->find(key); !key.FindsNothing() && it != waiting_->end())
        waiting = it->second;
    const Money sum = CloseUnapplied(lines, key, waiting, doc.Bal());
    if (sum.isZero())
        return;
    const QString id = doc.ID().trimmed();
    const QDate today = Date().date();
    lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Invoice : %s for Customer : %s by : %m."),
                       {doc.InvNo().trimmed(), id, M(sum)});
    // The document's own row, of its own type: a late charge is an "LC" row.
    lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = ROUND(IFNULL(Bal, 0) - :Applied, 2), UnApplAmt = NULL "
                                "WHERE Reference = :Reference AND \"Type\" = :Type"),
                 {{QStringLiteral("Applied"), QVariant::fromValue(sum)},
                  {QStringLiteral("Reference"), doc.Reference()},
                  {QStringLiteral("Type"), doc.Type()}});
    lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for Customer : %s."), {QStringLiteral("CR"), M(sum), id});
    TSQLStatement cr;
    ARInsertSQL({unBatch_, doc.Entity(), doc.ID(), doc.InvNo(), doc.Reference(), QStringLiteral("CR"),
                 QStringLiteral("Unapplied Payment Applied"), today, sum, Money(), QString(), QDate()},
                cr);
    lines.AddSQL(cr);
    // Uses the document's date, as its own move did, so the two normally net in one bucket. The
    // batch date is passed as movedOn, which sends the move to FUTURE if that day is past the AR
    // period.
    custBalMoves_.Add(lines, da, doc.ID(), sum, doc.Date(), true, false, today);
}

// Closes all waiting payments or none. With a limit of 100, payments of 60 and 30 are both closed
// and 90 is returned; 60 and 50 exceed it, so nothing is added and the result is zero. A caller
// that gets a sum must lower its document's balance by it.
Money TCustomARBatch::CloseUnapplied(TSQLLines &lines, const TARDocumentKey &key,
                                     const std::vector<TARInvUNLine> &waiting, Money limit)
{
    TdmCustomDataAccess &da = GetDataAccess();
    Money sum;
    for (const TARInvUNLine &un : waiting)
        sum += un.Bal;
    if (waiting.empty() || sum.isZero() || limit < sum)
        return Money();
    // The batch for applied payments is opened by the first document that needs it and shared by
    // the rest of the run. Its number is AR plus the period, right-justified to 8 characters.
    if (unBatch_.isEmpty()) {
        QString period;
        da.GetARPeriod(period);
        unBatch_ = RightJustify(QStringLiteral("AR") + period.trimmed(), 8);
        da.AddPostedGLBatchSQL(lines, unBatch_, QStringLiteral("AR Apply Unapplied Payments"), QString(), QString(),
                               Money());
    }
    const QString &customer = key.ID;
    const QString id = customer.trimmed();
    const QDate today = Date().date();
    for (const TARInvUNLine &un : waiting) {
        lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Unapplied Payment : %s for Customer : %s by : %m."),
                           {un.Reference.trimmed(), id, M(un.Bal)});
        // Only the payment still open by what was read: one applied or
        // refunded meanwhile changes no row and refuses the whole unit.
        lines.AddClaim(QStringLiteral("UPDATE AR SET Bal = ROUND(IFNULL(Bal, 0) - :Applied, 2), UnApplAmt = NULL "
                                      "WHERE Reference = :Reference AND \"Type\" = 'UN' AND ROUND(Bal - :Applied, 2) = 0"),
                       {{QStringLiteral("Applied"), QVariant::fromValue(un.Bal)}, {QStringLiteral("Reference"), un.Reference}},
                       ZarnFormat(QStringLiteral("Unapplied payment %s of customer %s was changed by another user since "
                                                 "it was read: nothing was posted."),
                                  {un.Reference.trimmed(), id}));
        lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for Customer : %s."),
                           {QStringLiteral("DR"), M(un.Bal), id});
        TSQLStatement dr;
        // The DR row records the payment's side under the payment's own entity and reference but
        // with the document's invoice number, and carries no open balance.
        ARInsertSQL({unBatch_, un.Entity, customer, key.InvNo, un.Reference, QStringLiteral("DR"),
                     QStringLiteral("Unapplied Payment Applied"), today, un.Bal, Money(), QString(), QDate()},
                    dr);
        lines.AddSQL(dr);
        // What was credit waiting on the account is now used, so it leaves CREDIT through a
        // negative amount.
        AddCustCreditSQL(lines, customer, -un.Bal);
    }
    return sum;
}

// Adds the receivable side of the entry, one line per entity total: a debit when positive, a
// credit when negative. It balances the detail lines from addLineGL, because verification made
// them equal to the document amounts these totals are built from.
void TCustomARBatch::addControlGL()
{
    if (!entityTotals_)
        return;
    QString ar;
    GetDataAccess().GetARAcct(ar);
    for (int i = 0; i < entityTotals_->Count(); ++i) {
        const TEntityTotal &t = *entityTotals_->Item(i);
        TGLBatchLine *gl = GLBatch().AddGLLine();
        auto account = std::make_unique<TAccount>(AccountInfo());
        // The code is set first and the entity after it, so that each total's entity replaces the
        // one in the receivable account's code.
        account->SetCode(ar);
        if (AccountInfo() && AccountInfo()->MultiAcct)
            account->SetEntity(t.Entity());
        gl->SetAccount(std::move(account));
        if (t.Amount() >= Money())
            gl->SetDebit(t.Amount());
        else
            gl->SetCredit(-t.Amount());
        gl->SetPeriod(Period());
        gl->SetDate(Date().date());
        gl->SetSource(QStringLiteral("AR"));
        gl->SetDesc(QStringLiteral("Record Invoice Batch Entries"));
        gl->SetUserName(UserName());
    }
}

// ---- on the database ------------------------------------------------------------------

void TADSARBatch::Load()
{
    Clear();
    LoadBatchHeader(con_, *this);

    const bool multi = AccountInfo() && AccountInfo()->MultiAcct;
    db::Query docs(con_);
    // The inner join leaves out a document whose customer has no Cust row; its amount is then
    // missing from the running total that DoVerify compares with the stored one.
    docs.setSql(QStringLiteral("SELECT A.ID, A.Reference, A.InvNo, A.[Desc], A.[Date], A.Bal, A.Amt, A.\"Type\", "
                               "A.Entity, A.OEDT, A.ListOrder, A.Due, C.PromptPay FROM ARBatch A "
                               "INNER JOIN Cust C ON A.ID = C.ID WHERE A.Batch = :Batch ORDER BY A.ListOrder"));
    docs.setParam(QStringLiteral("Batch"), Batch());
    docs.open();
    // Maps a reference to its documents so that the details, read in one pass below, find their
    // owners. A list is held because two documents may share a reference, and each then gets the
    // lines. The pointers refer to lines the batch owns.
    std::map<QString, std::vector<TARBatchLine *>> byReference;
    for (; !docs.eof(); docs.next()) {
        const auto f = [&docs](const char *name) -> db::Field & { return docs[QLatin1String(name)]; };
        TARBatchLine *doc = AddARLine();
        doc->SetID(f("ID").asString());
        // Set before any detail line is added, since a new line copies it from its document.
        doc->SetReference(f("Reference").asString());
        doc->SetInvNo(f("InvNo").asString());
        doc->SetDesc(f("Desc").asString());
        doc->SetDate(f("Date").asDate());
        doc->SetBal(f("Bal").asMoney());
        doc->SetAmt(f("Amt").asMoney());
        doc->SetType(f("Type").asString());
        if (multi)
            doc->SetEntity(f("Entity").asString());
        doc->SetOEDT(f("OEDT").asString());
        doc->SetListOrder(f("ListOrder").asInteger());
        if (!f("Due").isNull())
            doc->SetDue(f("Due").asDate());
        doc->SetPromptPay(f("PromptPay").asBoolean());

        // A reference of NULL matched no line before and matches none now.
        if (!doc->Reference().isNull())
            byReference[doc->Reference()].push_back(doc);
    }
    // The detail lines of all the batch's documents in one statement, not
    // one per document: a batch holds thousands of them. A document's lines
    // are those under its reference, in their own order, as before.
    db::Query dets(con_);
    dets.setSql(QStringLiteral("SELECT D.Reference, D.[Date], D.Amount, D.[Desc], D.Acct, D.TaxCode, D.UserName, "
                               "D.DetailID, D.ListOrder, D.Source FROM ARBtchDT D WHERE D.Reference IN "
                               "(SELECT B.Reference FROM ARBatch B WHERE B.Batch = :Batch) "
                               "ORDER BY D.Reference, D.ListOrder, D.DetailID"));
    dets.setParam(QStringLiteral("Batch"), Batch());
    dets.open();
    for (; !dets.eof(); dets.next()) {
        const auto d = [&dets](const char *name) -> db::Field & { return dets[QLatin1String(name)]; };
        // The details come sorted by reference, then ListOrder and DetailID, so appending them
        // keeps each document's lines in order.
        const auto it = byReference.find(d("Reference").asString());
        if (it == byReference.end())
            continue;
        for (TARBatchLine *doc : it->second) {
            TARBatchDetLine *line = doc->AddDetLine();
            line->SetDate(d("Date").asDate());
            line->SetAmount(d("Amount").asMoney());
            line->SetDesc(d("Desc").asString());
            line->SetAcct(d("Acct").asString());
            line->SetTaxCode(d("TaxCode").asString().trimmed());
            line->SetUserName(d("UserName").asString());
            line->SetDetailID(d("DetailID").asInteger());
            line->SetListOrder(d("ListOrder").asInteger());
            line->SetSource(d("Source").asString());
        }
    }
    // Header, documents and details come from separate reads, so the batch is looked up once more
    // at the end in case it was removed in between.
    ConfirmBatchStillStored(*con_, Batch());
    TCustomARBatch::Load();
}

// The inner ledger batch shares this batch's connection, which keeps its reads and statements in
// the same session.
std::unique_ptr<TCustomGLBatch> TADSARBatch::CreateGLBatch()
{
    return MakeInnerGLBatch(con_, *this);
}

} // namespace zarn::posting
