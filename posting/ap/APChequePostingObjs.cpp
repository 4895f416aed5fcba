/*
 * Verifies a batch of accounts payable cheques and turns it into the SQL statements and ledger
 * lines that post it. A batch holds cheques and a cheque holds the invoices it pays; their setters
 * and destructors report each change upward, so the batch total and the totals per entity follow
 * without a recount. DoVerify checks the batch and then each cheque with its invoices. Post goes
 * through the cheques once, gathering bank transfers and bank credits as it adds statements, then
 * writes out what was gathered, the history and the ledger batch. Load fills the same objects from
 * CHECKS and AP, through the same setters.
 */
#include "zarn/posting/APChequePostingObjs.h"

#include "APPostingText.h"
#include "zarn/base/BankAcctValidate.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/RunMemo.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/APInsertSQL.h"

#include <algorithm>
#include <set>

namespace zarn::posting {

using sqlstatements::APInsertSQL;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace arpost;
using namespace appost;

// ---- objects -------------------------------------------------------------------------

TInvoice::TInvoice(TChequeLine *line) : TBatchDetSubLine(line) {}

// Takes the invoice's paid amount back out of its entity's total, so the batch must still be whole
// when an invoice goes; the cheque's and the batch's destructors see to that order.
TInvoice::~TInvoice()
{
    if (TCustomAPChequeBatch *b = chequeBatch())
        b->paidMoved(entity_, -Paid());
}

TCustomAPChequeBatch *TInvoice::chequeBatch() const
{
    return Line() ? static_cast<TCustomAPChequeBatch *>(Line()->Batch()) : nullptr;
}

// The batch is told the difference, not the new amount, so this must come before pdToday_ is
// overwritten: going from 100.00 to 130.00 moves the entity's total by 30.00.
void TInvoice::SetPDToday(Money v)
{
    if (TCustomAPChequeBatch *b = chequeBatch())
        b->paidMoved(entity_, v - pdToday_);
    pdToday_ = v;
    Changed();
}

void TInvoice::SetMPDToday(Money v)
{
    if (TCustomAPChequeBatch *b = chequeBatch())
        b->paidMoved(entity_, v - mpdToday_);
    mpdToday_ = v;
    Changed();
}

// Moves what is paid from the old entity's total to the new one's, so the amounts and the entity
// may be set in either order. A blank entity on either side is passed over by paidMoved.
void TInvoice::SetEntity(const QString &v)
{
    if (TCustomAPChequeBatch *b = chequeBatch()) {
        b->paidMoved(entity_, -Paid());
        b->paidMoved(v, Paid());
    }
    entity_ = v;
    Changed();
}

void TInvoice::Verify()
{
    TBatchDetSubLine::Verify();
    TdmCustomDataAccess &da = *DataAccess();
    if (!da.APInvSeqExists(InvSeq))
        throw EPostingVerifyFail(6228, {}, {InvSeq.trimmed()});
    // Paying the whole balance is allowed: with Bal 100.00, a payment of 100.00 passes and 100.01
    // fails. Bal is the balance as it was loaded; the UPDATE in postCheque tests the stored one
    // again.
    if (Bal < Paid())
        throw EPostingVerifyFail(6229, {}, {InvSeq.trimmed()});
    // With several entities postControl writes its lines from the entity totals, and an invoice
    // without an entity is in none of them, so it has to be refused here.
    if (AccountInfo() && AccountInfo()->MultiAcct) {
        if (entity_.trimmed().isEmpty())
            throw EPostingVerifyFail(6230, {}, {InvSeq.trimmed()});
        if (!da.EntityExists(entity_))
            throw EPostingVerifyFail(6231, {}, {InvSeq.trimmed()});
    }
}

TChequeLine::TChequeLine(TCustomAPChequeBatch *batch) : TBatchDetLineWList(batch) {}

// The invoices are cleared here, while the line is still a cheque line, because their destructors
// go through Line() and Batch() to correct the entity totals.
TChequeLine::~TChequeLine()
{
    if (Batch())
        static_cast<TCustomAPChequeBatch *>(Batch())->addTotal(-amount_);
    ClearSubLines();
}

// Keeps the batch's total in step by adding the difference, which needs the old amount_ and so
// comes before the assignment.
void TChequeLine::SetAmount(Money v)
{
    if (Batch())
        static_cast<TCustomAPChequeBatch *>(Batch())->addTotal(v - amount_);
    amount_ = v;
    Changed();
}

std::unique_ptr<TBatchDetSubLine> TChequeLine::SubLineClass()
{
    return std::make_unique<TInvoice>(this);
}

void TChequeLine::Verify()
{
    TBatchDetLine::Verify();
    TdmCustomDataAccess &da = *DataAccess();
    if (!Date.isValid())
        Fail(6105, {4});
    if (!da.IsDateInPeriod(Batch()->Period(), Date))
        Fail(6123);
    // A customer number decides the case: when CustID is filled the customer is checked and the
    // vendor checks are passed over, and ID is needed when CustID is blank.
    if (!CustID.trimmed().isEmpty()) {
        bool inactive = false;
        if (!da.GetCustomerInactive(CustID, inactive))
            Fail(6006, {27});
        if (inactive)
            Fail(6545);
    } else {
        if (ID.trimmed().isEmpty())
            FailText(QStringLiteral("Vendor or Customer have to be set."));
        // The tests below read through vendor right after the empty case, so they depend on Fail
        // not returning.
        const std::optional<TVendorInfo> &vendor = static_cast<TCustomAPChequeBatch *>(Batch())->vendorOf(ID);
        if (!vendor)
            Fail(6006, {29});
        if (vendor->Inactive)
            Fail(6564);
        // A blank account means the vendor is not paid by transfer, and postCheque goes by the
        // same test. A bad account can show in two ways, as an exception with its own message or
        // as a plain false, and both end the verification.
        if (!vendor->EFTAcct.trimmed().isEmpty()) {
            bool valid = false;
            try {
                valid = TBankAcctValidator::ValidateText(vendor->EFTAcct.trimmed(), QLatin1Char('-'));
            } catch (const EBankAcctValidate &e) {
                FailText(e.message());
            }
            if (!valid)
                FailText(ZarnFormat(QStringLiteral("EFT Bank Account number for Vendor # %s is not valid."),
                                    {ID.trimmed()}));
        }
    }
    if (Check.trimmed().isEmpty())
        Fail(6105, {226});
    // Zero is reported as a missing amount and a negative one has its own message, so the order of
    // the two tests decides nothing but which text is shown.
    if (amount_.isZero())
        Fail(6105, {6});
    if (amount_ < Money())
        Fail(6085, {6});
    if (Void)
        Fail(6227);
    if (SubLineCount() == 0)
        Fail(6105, {246});
    // Each invoice is verified before it is added, so a bad invoice is named before a mismatch of
    // the sum. The sum must be exact: invoices of 60.00 and 40.00 need a cheque of 100.00. The
    // ledger batch balances because of it, as the bank is credited from the invoices and the
    // control account may be debited from the cheque total.
    Money paid;
    for (int i = 0; i < SubLineCount(); ++i) {
        Invoice(i)->Verify();
        paid += Invoice(i)->Paid();
    }
    if (paid != amount_)
        FailText(QStringLiteral("Amount to be paid doesn't match Cheque amount."));
}

TCustomAPChequeBatch::TCustomAPChequeBatch() = default;

// The lines go while this class's members still exist: a dying invoice calls paidMoved, which uses
// entityTotals_. Left to the base destructor, that call would reach a part of the object already
// destroyed.
TCustomAPChequeBatch::~TCustomAPChequeBatch()
{
    TCustomBatchWList::Clear();
}

void TCustomAPChequeBatch::SetChequeAccount(const QString &code)
{
    chequeAccount_.SetCode(code);
    ResetVerify();
}

// The cheque account is built anew on the new account information, so its code is saved first and
// put back afterwards.
void TCustomAPChequeBatch::SetAccountInfo(const TAccountInfo *info)
{
    TCustomBatchWithGL::SetAccountInfo(info);
    const QString code = chequeAccount_.Code();
    chequeAccount_ = TAccount(info);
    chequeAccount_.SetCode(code);
}

// Made at first use, so entityTotals_ stays null until an amount with an entity is reported;
// postControl reads the member directly and tests for that.
TEntityList &TCustomAPChequeBatch::EntityTotals()
{
    if (!entityTotals_)
        entityTotals_ = std::make_unique<TEntityList>();
    return *entityTotals_;
}

void TCustomAPChequeBatch::paidMoved(const QString &entity, Money delta)
{
    if (entity.trimmed().isEmpty())
        return;
    TEntityTotal *t = EntityTotals().FindOrAdd(entity);
    t->SetAmount(t->Amount() + delta);
}

// The base goes first because the invoices it removes still call paidMoved, and that would make a
// new entityTotals_ if the old one had already been dropped.
void TCustomAPChequeBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    chequeAccount_.Clear();
    entityTotals_.reset();
    vendors_.clear();
}

// A failed lookup and an empty answer both come back as nullopt, so callers have one case to test.
// The answers are kept in vendors_ and serve both verification and posting.
const std::optional<TVendorInfo> &TCustomAPChequeBatch::vendorOf(const QString &id)
{
    return RememberedAnswer(vendors_, id, [&]() -> std::optional<TVendorInfo> {
        std::unique_ptr<TVendorInfo> info;
        if (!GetDataAccess().GetVendorInfo(id, info) || !info)
            return std::nullopt;
        return *info;
    });
}

std::unique_ptr<TBatchDetLine> TCustomAPChequeBatch::LineClass()
{
    return std::make_unique<TChequeLine>(this);
}

// ---- verification ---------------------------------------------------------------------

bool TCustomAPChequeBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    // Answers kept from an earlier verification are dropped, so a vendor made inactive or given
    // another account since then is seen.
    vendors_.clear();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(prepared_ ? QStringLiteral("Verifying Accounts Payable Prepared Cheque Batch")
                      : QStringLiteral("Verifying Accounts Payable Manual Cheques"));
    if (LineCount() == 0)
        Fail(6226);
    if (Period().trimmed().isEmpty())
        Fail(6105, {216});
    bool closed = false;
    if (!da.GetPeriodClosed(Period(), closed))
        Fail(6006, {216});
    if (closed)
        Fail(6120);
    if (!Date().isValid())
        Fail(6105, {4});
    if (!da.IsDateInPeriod(Period(), Date().date()))
        Fail(6123);
    if (chequeAccount_.AcctPart().trimmed().isEmpty())
        Fail(6105, {251});
    // The check runs on a copy, which leaves chequeAccount_ as it was set.
    TAccount cheque(AccountInfo());
    cheque.Assign(chequeAccount_);
    da.VerifyAccount(cheque, 251);
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetAPAcct, 228, true);
    // Prepared cheques must have been printed. Their journal must have been printed too, unless
    // the user holds the override right; manual cheques need neither.
    if (prepared_) {
        if (!printed_)
            Fail(6225, {249});
        if (!PrnJrnl() && !da.CheckRights(UserName(), kAPChequeOverrideRight))
            Fail(6145, {250});
    }
    for (int i = 0; i < LineCount(); ++i) {
        TChequeLine &c = *Cheque(i);
        Status(FormatZarnMessage(9036, {c.Check.trimmed(), M(c.Amount())}));
        Progress(i + 1, LineCount());
        c.Verify();
    }
    return true;
}

// ---- statements -------------------------------------------------------------------------

namespace {

QString payeeText(const TChequeLine &c)
{
    return c.CustID.trimmed().isEmpty() ? LoadZarnResString(29) + QStringLiteral(" : ") + c.ID.trimmed()
                                        : LoadZarnResString(27) + QStringLiteral(" : ") + c.CustID.trimmed();
}

} // namespace

// Adds the statements in the order they are to run. The batch number must be settled before the
// rest is built, since the payments, transfers, history and ledger entries all carry Batch().
void TCustomAPChequeBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    if (prepared_) {
        Heading(QStringLiteral("Processing Accounts Payable Prepared Cheques"));
        Heading(QStringLiteral("Processing Accounts Payable Prepared Cheque Batch"));
    } else {
        Heading(QStringLiteral("Processing Accounts Payable Manual Cheques"));
        Heading(QStringLiteral("Processing Accounts Payable Manual Cheques"));
        QString fresh;
        da.NextBatchNumber(fresh);
        // Manual cheques take a fresh number when posted, while prepared ones keep theirs. Batch()
        // still gives the old number here, so SetBatch has to follow this statement.
        lines.AddSQL(QStringLiteral("UPDATE BATCHTTL SET Batch = :New WHERE Batch = :Old"),
                     {{QStringLiteral("New"), fresh}, {QStringLiteral("Old"), Batch()}});
        SetBatch(fresh);
    }
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("AP"), Period(), Total());
    // The lists and their indexes are emptied together, as each index holds positions in its list.
    // Without this a second Post on the same object would add its amounts to those of the first.
    eft_.clear();
    credits_.clear();
    eftIndex_.clear();
    creditIndex_.clear();
    for (int i = 0; i < LineCount(); ++i)
        postCheque(lines, *Cheque(i), i + 1);
    postEFT(lines);
    postBankCredits();
    postControl();
    postHistory(lines);
    lines.AddStatus(QStringLiteral("Removing Posted Cheque lines."));
    // The cheques posted go with their batch, so that paid cheques leave the
    // journal and the cheque menus; a cheque entered meanwhile stays.
    for (int i = 0; i < LineCount(); ++i)
        if (Cheque(i)->RecNo != 0)
            lines.AddSQL(QStringLiteral("DELETE FROM CHECKS WHERE %1 = :RecNo").arg(QLatin1String(db::RecNoColumn)),
                         {{QStringLiteral("RecNo"), Cheque(i)->RecNo}});
    lines.AddSQL(QStringLiteral("DELETE FROM BATCHTTL WHERE Batch = :Batch"), {{QStringLiteral("Batch"), Batch()}});
    // postBankCredits and postControl put their lines into the ledger batch and not into the
    // statement list, so its Post comes after both. The batch's own posted entry was already added
    // by AddPostedGLBatchSQL above.
    if (HasGLBatch()) {
        GLBatch().SetSkipPstdGLBatch(true);
        GLBatch().Post(lines);
    }
}

void TCustomAPChequeBatch::postCheque(TSQLLines &lines, const TChequeLine &c, int position)
{
    Status(ZarnFormat(QStringLiteral("Processing Cheque : %s for : %m."), {c.Check.trimmed(), M(c.Amount())}));
    Progress(position, LineCount());
    for (int i = 0; i < c.SubLineCount(); ++i) {
        const TInvoice &inv = *c.Invoice(i);
        const Money paid = inv.Paid();
        // An invoice paying nothing gets no payment row, but the UPDATE below still runs for it
        // and clears its cheque fields.
        if (!paid.isZero()) {
            lines.AddStatusFmt(QStringLiteral("Adding a Payment of : %m for Invoice : %s for %s."),
                               {M(paid), inv.InvNo.trimmed(), payeeText(c)});
            TSQLStatement st;
            APInsertSQL({c.ID, inv.InvNo, inv.Reference, {}, QStringLiteral("Cheque #") + c.Check.trimmed(),
                         QStringLiteral("PA"), Batch(), inv.Entity(), c.Check, c.Date, {}, c.Date, c.Date, Money(), paid,
                         Money(), Money(), c.CustID},
                        st);
            lines.AddSQL(st);
        }
        lines.AddStatusFmt(QStringLiteral("Adjusting Balance for Invoice : %s for %s by : %m."),
                           {inv.InvNo.trimmed(), payeeText(c), M(paid)});
        // The WHERE clause tests the balance at the time of posting: 100.00 less 40.00 leaves
        // 60.00, but a balance that has since dropped to 30.00 would give -10.00, so no row
        // matches. A null balance counts as zero, and the type 'IN' keeps payment rows out.
        lines.AddSQL(QStringLiteral("UPDATE AP SET Bal = ROUND(IFNULL(Bal, 0) - :Paid, 2), DatePD = :DatePD, \"Check\" = NULL, "
                                    "CKDate = NULL, MPDToday = NULL, PDToday = NULL, CKBatch = NULL "
                                    "WHERE InvSeq = :InvSeq AND \"Type\" = 'IN' AND ROUND(IFNULL(Bal, 0) - :Paid, 2) >= 0"),
                     {{QStringLiteral("Paid"), QVariant::fromValue(paid)}, {QStringLiteral("DatePD"), c.Date},
                      {QStringLiteral("InvSeq"), inv.InvSeq}});
        addCredit(c, inv);
    }
    if (c.ID.trimmed().isEmpty())
        return;
    const std::optional<TVendorInfo> &vendor = vendorOf(c.ID);
    if (!vendor)
        throw EZarnException(6006, {29});
    if (vendor->EFTAcct.trimmed().isEmpty())
        return;
    // One transfer per vendor, however many cheques: 100.00 and 50.00 to the same ID become one
    // entry of 150.00. The index holds the entry's place in eft_, taken from the size before the
    // push.
    const auto [it, added] = eftIndex_.try_emplace(c.ID, eft_.size());
    if (added)
        eft_.push_back({c.ID, c.Amount()});
    else
        eft_[it->second].Amount += c.Amount();
}

// Collects the bank side of the ledger by invoice, since one cheque may pay invoices of several
// entities and each needs its own credit.
void TCustomAPChequeBatch::addCredit(const TChequeLine &c, const TInvoice &inv)
{
    // Found by entity and cheque, or by entity and payee.
    const QStringList key = byPayee_ ? QStringList{inv.Entity(), c.ID, c.CustID} : QStringList{inv.Entity(), c.Check};
    // The separator keeps neighbouring parts apart; without it, \"A\" with \"BC\" and \"AB\" with
    // \"C\" would share one key.
    const auto [at, added] = creditIndex_.try_emplace(key.join(QChar(0x1f)), credits_.size());
    if (added) {
        TGLCredit g;
        g.VendID = c.ID;
        g.CustID = c.CustID;
        g.Entity = inv.Entity();
        // When grouping by payee, the first cheque met gives its number to the whole credit:
        // cheques 101 and 102 to one vendor and entity end up as one line naming 101.
        g.Check = c.Check;
        if (!c.CustID.trimmed().isEmpty())
            GetDataAccess().GetCustomerCompany(c.CustID, g.Company);
        else if (const std::optional<TVendorInfo> &vendor = vendorOf(c.ID))
            g.Company = vendor->Company;
        credits_.push_back(g);
    }
    credits_[at->second].Amount += inv.Paid();
}

void TCustomAPChequeBatch::postEFT(TSQLLines &lines)
{
    for (const TEFTTotal &t : eft_) {
        if (t.Amount.isZero())
            continue;
        const std::optional<TVendorInfo> &vendor = vendorOf(t.VendID);
        if (!vendor)
            throw EZarnException(6006, {29});
        lines.AddStatusFmt(QStringLiteral("Recording a payment of : %m for Vendor : %s."), {M(t.Amount), t.VendID.trimmed()});
        // Dated as the run was, as its ledger lines are: a run posted late
        // still paid on its own day.
        TSQLStatement st;
        EFTDetailsInsertSQL({Batch(), t.VendID, vendor->Company, vendor->EFTCode, vendor->EFTSmtPrt, vendor->EFTSmtRef,
                             vendor->EFTAcct, Date().date(), t.Amount},
                            st);
        lines.AddSQL(st);
    }
}

void TCustomAPChequeBatch::postBankCredits()
{
    // Each line is posted to the cheque account under the entity of the invoices paid. A negative
    // sum changes sides instead of being written as a negative credit: -25.00 becomes a debit of
    // 25.00.
    for (const TGLCredit &g : credits_) {
        if (g.Amount.isZero())
            continue;
        TGLBatchLine *gl = GLBatch().AddGLLine();
        auto account = std::make_unique<TAccount>(AccountInfo());
        account->Assign(chequeAccount_);
        account->SetKeepCodeEntity(true);
        account->SetEntity(g.Entity);
        gl->SetAccount(std::move(account));
        if (g.Amount < Money())
            gl->SetDebit(-g.Amount);
        else
            gl->SetCredit(g.Amount);
        gl->SetPeriod(Period());
        gl->SetDate(Date().date());
        gl->SetUserName(UserName());
        gl->SetSource(QStringLiteral("AP"));
        QString desc = QStringLiteral("## Cheque # ") + g.Check.trimmed();
        if (byPayee_)
            desc += (g.CustID.trimmed().isEmpty() ? QStringLiteral(" for V : ") : QStringLiteral(" for C : ")) +
                    g.Company.trimmed();
        gl->SetDesc(desc);
    }
}

// Writes the other side of the bank credits, a debit to the payables account. With several
// entities there is one line for each entity total; otherwise a single line carries the batch
// total and the account code keeps its own entity, which is what the null pointer stands for.
void TCustomAPChequeBatch::postControl()
{
    QString ap;
    GetDataAccess().GetAPAcct(ap);
    const auto add = [&](const QString *entity, Money total) {
        TGLBatchLine *gl = GLBatch().AddGLLine();
        auto account = std::make_unique<TAccount>(AccountInfo());
        account->SetCode(ap);
        account->SetKeepCodeEntity(true);
        if (entity)
            account->SetEntity(*entity);
        gl->SetAccount(std::move(account));
        if (total < Money())
            gl->SetCredit(-total);
        else
            gl->SetDebit(total);
        gl->SetDesc(QStringLiteral("To Record Cheques for : ") + Date().date().toString(QStringLiteral("yyyy-MM-dd")));
        gl->SetSource(QStringLiteral("AP"));
        gl->SetPeriod(Period());
        gl->SetDate(Date().date());
        gl->SetUserName(UserName());
    };
    if (AccountInfo() && AccountInfo()->MultiAcct) {
        for (int i = 0; entityTotals_ && i < entityTotals_->Count(); ++i)
            add(&entityTotals_->Item(i)->Entity(), entityTotals_->Item(i)->Amount());
    } else {
        add(nullptr, Total());
    }
}

void TCustomAPChequeBatch::postHistory(TSQLLines &lines)
{
    lines.AddStatus(QStringLiteral("Saving cheque details to history"));
    for (int i = 0; i < LineCount(); ++i) {
        const TChequeLine &c = *Cheque(i);
        // The invoice numbers are run together without a separator, the form in which Load reads
        // them from CHECKS.
        QString seqs;
        for (int j = 0; j < c.SubLineCount(); ++j)
            seqs += c.Invoice(j)->InvSeq;
        TSQLStatement st;
        ChecksHistInsertSQL({c.ID, c.Check, Batch(), c.CustID, seqs, c.Date, c.Amount().toDouble(), c.Manual}, st);
        lines.AddSQL(st);
        for (int j = 0; j < c.SubLineCount(); ++j) {
            TSQLStatement inv;
            ChecksHistInvsInsertSQL({Batch(), c.Invoice(j)->InvSeq, c.Invoice(j)->PDToday().toDouble()}, inv);
            lines.AddSQL(inv);
        }
    }
}

// ---- on the database ------------------------------------------------------------------

void TAdsAPChequeBatch::Load()
{
    TCustomBatch::Load();
    LoadBatchHeader(con_, *this);
    SetPrinted(con_->scalar(QStringLiteral("SELECT Printed FROM BATCHTTL WHERE Batch = :Batch"),
                            {{QStringLiteral("Batch"), Batch()}})
                   .toBool());
    db::Query cheques(con_);
    cheques.setSql(QStringLiteral("SELECT %1 AS RecNo, ID, \"Check\", Amount, \"Date\", Manual, Void, RePrint, Journaled, "
                                  "CustID, InvNumbers FROM CHECKS WHERE Batch = :Batch ORDER BY %1")
                       .arg(QLatin1String(db::RecNoColumn)));
    cheques.setParam(QStringLiteral("Batch"), Batch());
    cheques.open();
    std::vector<std::pair<TChequeLine *, QString>> paying; // each cheque and the run of invoices it pays
    for (; !cheques.eof(); cheques.next()) {
        const auto f = [&cheques](const char *name) -> db::Field & { return cheques[QLatin1String(name)]; };
        TChequeLine *c = AddCheque();
        c->RecNo = f("RecNo").asLargeInt();
        c->ID = f("ID").asString();
        c->Check = f("Check").asString();
        c->SetAmount(f("Amount").asMoney());
        // A cheque without a date keeps the value Date was constructed with; Verify refuses it if
        // that is not a valid date.
        if (!f("Date").isNull())
            c->Date = f("Date").asDate();
        c->Manual = f("Manual").asBoolean();
        c->Void = f("Void").asBoolean();
        c->RePrint = f("RePrint").asBoolean();
        c->Journaled = f("Journaled").asBoolean();
        c->CustID = f("CustID").asString();
        paying.emplace_back(c, f("InvNumbers").asString());
    }
    // The invoices are read a block at a time, not one statement each: a run
    // pays thousands. An invoice's first row stands for it, as it did when
    // each was read on its own; one not found is left out.
    std::vector<QString> seqs;
    std::set<QString> listed;
    // Each run is cut into numbers of six characters: \"000012000034\" names 000012 and 000034. A
    // number that several cheques list is asked for once.
    for (const auto &[c, run] : paying)
        for (qsizetype at = 0; at < run.size(); at += 6)
            if (listed.insert(run.mid(at, 6)).second)
                seqs.push_back(run.mid(at, 6));
    struct Paid {
        QString invNo, invSeq, reference, entity;
        Money pdToday, mpdToday, bal;
    };
    std::map<QString, Paid> found;
    constexpr size_t kBlock = 200;
    QStringList marks;
    for (size_t k = 0; k < kBlock; ++k)
        marks << QStringLiteral(":S%1").arg(k);
    db::Query inv(con_);
    inv.setSql(QStringLiteral("SELECT InvNo, InvSeq, Reference, PDToday, MPDToday, Bal, Entity FROM AP WHERE InvSeq IN (%1) "
                              "ORDER BY InvSeq, %2")
                   .arg(marks.join(QStringLiteral(", ")), QLatin1String(db::RecNoColumn)));
    // 450 numbers take three rounds; in the last, places 0 to 49 hold the remaining 50 and places
    // 50 to 199 repeat the final one, which adds no rows to an IN list. With no numbers the loop
    // does not run, so size() - 1 is never taken of an empty list.
    for (size_t from = 0; from < seqs.size(); from += kBlock) {
        inv.close();
        // A short last block repeats its last number: one statement text.
        for (size_t k = 0; k < kBlock; ++k)
            inv.setParam(QStringLiteral("S%1").arg(k), seqs[std::min(from + k, seqs.size() - 1)]);
        inv.open();
        for (; !inv.eof(); inv.next()) {
            const auto g = [&inv](const char *name) -> db::Field & { return inv[QLatin1String(name)]; };
            const QString seq = g("InvSeq").asString();
            // Rows of one InvSeq arrive in record number order, so keeping the first one met keeps
            // the lowest.
            if (found.count(seq) == 0)
                found.emplace(seq, Paid{g("InvNo").asString(), seq, g("Reference").asString(), g("Entity").asString(),
                                        g("PDToday").asMoney(), g("MPDToday").asMoney(), g("Bal").asMoney()});
        }
    }
    // A second pass over the runs gives each cheque its invoices in the order listed, whatever
    // order the blocks returned them in. The amount of an invoice left out is missing from the sum
    // that Verify compares with the cheque.
    for (const auto &[c, run] : paying)
        for (qsizetype at = 0; at < run.size(); at += 6) {
            const auto it = found.find(run.mid(at, 6));
            if (it == found.end())
                continue;
            const Paid &row = it->second;
            TInvoice *i = c->AddInvoice();
            i->InvNo = row.invNo;
            i->InvSeq = row.invSeq;
            i->Reference = row.reference;
            // The setters are used here, not plain fields, because they build up the entity totals
            // that postControl needs.
            i->SetEntity(row.entity);
            i->SetPDToday(row.pdToday);
            i->SetMPDToday(row.mpdToday);
            i->Bal = row.bal;
        }
    // Called after the last read, so that it covers the whole time the cheques and invoices were
    // being read.
    ConfirmBatchStillStored(*con_, Batch());
}

std::unique_ptr<TCustomGLBatch> TAdsAPChequeBatch::CreateGLBatch()
{
    // The ledger batch is made on the same connection as this batch.
    return MakeInnerGLBatch(con_, *this);
}

} // namespace zarn::posting
