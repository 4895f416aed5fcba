/*
 * Keeps a GL batch and its lines in memory, checks them against the database and turns them into
 * the SQL statements that post them. Each line reports its changes to its batch, so the debit,
 * credit and tax code totals stay current without a rescan. Load fills a batch from its stored
 * rows, DoVerify throws at the first rule broken, and Post appends statements to the list it is
 * given. Post may still give tax codes to uncoded lines, so it changes the batch as well as
 * reading it. Batches of other kinds get an inner GL batch, built on first use.
 */
#include "zarn/posting/GLPostingObjs.h"
#include "zarn/posting/RunMemo.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/AccountSums.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/SQLLines.h"

namespace zarn::posting {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

namespace {

// Does not return, so code after a failed check can rely on that check having passed.
[[noreturn]] void fail(int number, const QList<int> &inserted = {})
{
    throw EPostingVerifyFail(number, inserted);
}

// Goes through double, which is for the %m status texts only; amounts bound for SQL are passed as
// Money.
QVariant money(Money m)
{
    return QVariant::fromValue(m.toDouble());
}

// The side of the tax summary a line's amount counts on: AR lines on the
// credit side, AP lines on the debit side, any other by its own side.
bool TaxOnCreditSide(const TGLBatchLine &line)
{
    if (line.Source() == QLatin1String("AR"))
        return true;
    if (line.Source() == QLatin1String("AP"))
        return false;
    // A line with no debit counts as credit, even when both sides are zero; codeUncodedGSTLines
    // drops such lines before asking.
    return line.Debit().isZero();
}

// What a line of `source` adds to its code's debit and credit sides: an AR
// line nets on the credit side, an AP line on the debit side, any other
// keeps its own sides.
std::pair<Money, Money> TaxSides(const QString &source, Money debit, Money credit)
{
    // An AR line with a debit of 5.00 and no credit gives 0.00 and -5.00: it lowers the credit
    // side and leaves the debit side alone.
    if (source == QLatin1String("AR"))
        return {Money(), credit - debit};
    if (source == QLatin1String("AP"))
        return {debit - credit, Money()};
    return {debit, credit};
}

} // namespace

// ---- lines ----------------------------------------------------------------------

TGLBatchLine::TGLBatchLine(TCustomGLBatch *batch)
    : TBatchDetLine(batch), account_(std::make_unique<TAccount>(batch ? batch->AccountInfo() : nullptr))
{
}

// Takes the line's amounts back out of the batch, so the batch and its tax lines must still be
// alive when a line is destroyed.
TGLBatchLine::~TGLBatchLine()
{
    if (TCustomGLBatch *b = glBatch()) {
        b->addTotals(-debit_, -credit_);
        taxContribution(-1);
    }
}

// The cast holds because the constructor accepts only a TCustomGLBatch; a line made without a
// batch gets null, which callers test for.
TCustomGLBatch *TGLBatchLine::glBatch() const
{
    return static_cast<TCustomGLBatch *>(Batch());
}

// Adds (sign 1) or withdraws (sign -1) what the line gives its tax code, worked out from the
// current source, code and amounts. A setter that changes one of these must withdraw before the
// change and add after it, or the old share stays in the summary. Lines with no batch or no code
// give nothing.
void TGLBatchLine::taxContribution(int sign)
{
    TCustomGLBatch *b = glBatch();
    if (!b || taxCode_.isEmpty())
        return;
    TTaxLine *tax = b->TaxLines().FindOrAdd(taxCode_);
    const auto [debit, credit] = TaxSides(source_, debit_, credit_);
    tax->SetDebit(tax->Debit() + (sign > 0 ? debit : -debit));
    tax->SetCredit(tax->Credit() + (sign > 0 ? credit : -credit));
}

void TGLBatchLine::SetDebit(Money v)
{
    // The old amount leaves the totals while debit_ still holds it: going from 10.00 to 12.50
    // moves the batch's debit total by -10.00, then by +12.50. Without a batch the value is just
    // stored.
    TCustomGLBatch *b = glBatch();
    taxContribution(-1);
    if (b)
        b->addTotals(-debit_, Money());
    debit_ = v;
    if (b)
        b->addTotals(debit_, Money());
    taxContribution(1);
    Changed();
}

void TGLBatchLine::SetCredit(Money v)
{
    // Same order as SetDebit, on the credit side: withdraw, store, add.
    TCustomGLBatch *b = glBatch();
    taxContribution(-1);
    if (b)
        b->addTotals(Money(), -credit_);
    credit_ = v;
    if (b)
        b->addTotals(Money(), credit_);
    taxContribution(1);
    Changed();
}

void TGLBatchLine::SetSource(const QString &v)
{
    // The source decides the tax side, so a coded line with a debit of 5.00 that goes from GL to
    // AR takes 5.00 off the debit side and puts -5.00 on the credit side.
    taxContribution(-1);
    source_ = v;
    taxContribution(1);
    Changed();
}

void TGLBatchLine::SetTaxCode(const QString &v)
{
    // Withdraws from the old code's entry and adds to the new one's; an empty code skips its half
    // of the move.
    taxContribution(-1);
    taxCode_ = v;
    taxContribution(1);
    Changed();
}

void TGLBatchLine::SetAccount(std::unique_ptr<TAccount> account)
{
    // A null argument keeps the present account, so account_ is not emptied here and Account()
    // stays usable.
    if (account)
        account_ = std::move(account);
    Changed();
}

// A reversing line posts to its own period, any other to the batch's. The GL row and the account
// sums use this one, while the detail history row keeps the line's own Period().
QString TGLBatchLine::PostingPeriod() const
{
    return reversing_ || !Batch() ? period_ : Batch()->Period();
}

// ---- the GL batch ----------------------------------------------------------------

TCustomGLBatch::~TCustomGLBatch()
{
    // The lines give their totals back to this batch as they go.
    TCustomBatchWList::Clear();
}

TTaxLines &TCustomGLBatch::TaxLines()
{
    // Made on first use, so a null taxLines_ means that no line has touched a tax code, and Post
    // then writes no tax summary.
    if (!taxLines_)
        taxLines_ = std::make_unique<TTaxLines>();
    return *taxLines_;
}

// When the sides balance, the mean equals either one: 100.00 and 100.00 give 100.00. While lines
// are still being added it can lie between them, as 100.00 and 50.00 give 75.00.
void TCustomGLBatch::addTotals(Money debit, Money credit)
{
    debitTotal_ += debit;
    creditTotal_ += credit;
    // The mean of the two, rounded (not cut) to the money precision.
    SetTotal((creditTotal_ + debitTotal_).dividedBy(2));
}

TGLBatchLine *TCustomGLBatch::AddGLLine()
{
    // This cast, like the one in GLLine, counts on LineClass making TGLBatchLine objects; an
    // override has to keep to that type.
    auto *line = static_cast<TGLBatchLine *>(AddLine());
    line->SetListOrder(nextListOrder_++);
    return line;
}

TGLBatchLine *TCustomGLBatch::GLLine(int index) const
{
    return static_cast<TGLBatchLine *>(Line(index));
}

void TCustomGLBatch::Clear()
{
    // The lines go first because each withdraws its tax share as it is destroyed. With the tax
    // lines reset earlier, those withdrawals would build a new summary holding negative amounts.
    TCustomBatchWList::Clear();
    nextListOrder_ = 1;
    taxLines_.reset();
}

std::unique_ptr<TBatchDetLine> TCustomGLBatch::LineClass()
{
    return std::make_unique<TGLBatchLine>(this);
}

bool TCustomGLBatch::CompareLines(const TBatchDetLine &a, const TBatchDetLine &b) const
{
    // True when a has the higher ListOrder: 2 against 1 gives true, and equal orders give false.
    return static_cast<const TGLBatchLine &>(b).ListOrder() < static_cast<const TGLBatchLine &>(a).ListOrder();
}

// Throws through fail at the first broken rule and returns true otherwise. The batch as a whole is
// checked before its lines.
bool TCustomGLBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    Heading(ZarnFormat(QStringLiteral("Verifying GL Batch # %s."), {Batch().trimmed()}));
    TdmCustomDataAccess &da = GetDataAccess();
    // The override right is asked for only when the batch was loaded and is not marked PrnJrnl.
    if (Loaded() && !PrnJrnl() && !UserHasRight(kPostOverrideRight))
        fail(6145, {215});

    // Sums the lines afresh and holds the result against the running totals, so a change that
    // bypassed addTotals is caught. The balance is tested first; after that, debits of 100.00 also
    // need a Total() of 100.00.
    Money debits, credits;
    for (int i = 0; i < LineCount(); ++i) {
        debits += GLLine(i)->Debit();
        credits += GLLine(i)->Credit();
    }
    debits = RoundTo2DP(debits);
    credits = RoundTo2DP(credits);
    if (credits != debits)
        fail(6146);
    if (debits != Total())
        fail(6147);
    if (debits != debitTotal_)
        fail(6148);
    if (credits != creditTotal_)
        fail(6149);

    if (Period().trimmed().isEmpty())
        fail(6105, {216});
    bool closed = false;
    // The return value and the flag answer separate questions: false fails with 6006, while a
    // period that is there but closed fails with 6120.
    if (!da.GetPeriodClosed(Period(), closed))
        fail(6006, {216});
    if (closed)
        fail(6120);
    if (!Date().isValid())
        fail(6105, {4});
    if (!da.IsDateInPeriod(Period(), Date().date()))
        fail(6123);
    // Needs its own test, since with no lines both sums are zero and the balance check above
    // passes.
    if (LineCount() == 0)
        fail(6226);

    static const QStringList sources = {QStringLiteral("AR"), QStringLiteral("AP"), QStringLiteral("IP"),
                                        QStringLiteral("GL"), QStringLiteral("OE")};
    // What the lines ask of dates, customers, vendors, accounts and tax
    // codes is asked once for the run: a batch repeats a few of each.
    std::map<QDate, bool> dateInPeriod;
    std::map<QString, std::pair<bool, bool>> customers; // found, inactive
    std::map<QString, std::pair<bool, bool>> vendors;   // found, inactive
    std::map<QString, std::pair<bool, bool>> accounts;  // found, header
    std::map<QString, bool> taxCodes;
    for (int i = 0; i < LineCount(); ++i) {
        const TGLBatchLine &line = *GLLine(i);
        Progress(i + 1, LineCount());
        if (!line.Date().isValid())
            fail(6105, {4});
        // The line's date is tested against the batch's period, even for a reversing line that
        // posts to a period of its own.
        if (!RememberedAnswer(dateInPeriod, line.Date(), [&] { return da.IsDateInPeriod(Period(), line.Date()); }))
            fail(6123);
        if (!line.Debit().isZero())
            Status(FormatZarnMessage(13002, {line.Source(), line.ID().trimmed(), line.Debit().toDouble()}));
        else
            Status(FormatZarnMessage(13003, {line.Source(), line.ID().trimmed(), line.Credit().toDouble()}));
        // The match is exact, so "ar" or a padded "AR " is refused.
        if (!sources.contains(line.Source()))
            fail(6159);
        // A blank ID is accepted. AR and OE lines look theirs up among customers and AP lines
        // among vendors; the ID of an IP or GL line is not looked up.
        if (!line.ID().trimmed().isEmpty()) {
            if (line.Source() == QLatin1String("AR") || line.Source() == QLatin1String("OE")) {
                const auto &[found, inactive] = RememberedAnswer(customers, line.ID(), [&] {
                    bool off = false;
                    const bool ok = da.GetCustomerInactive(line.ID(), off);
                    return std::pair{ok, off};
                });
                if (!found)
                    fail(6006, {27});
                if (inactive)
                    fail(6545);
            } else if (line.Source() == QLatin1String("AP")) {
                const auto &[found, inactive] = RememberedAnswer(vendors, line.ID(), [&] {
                    bool off = false, isService = false, isContractor = false;
                    const bool ok = da.GetVendorFlags(line.ID(), off, isService, isContractor);
                    return std::pair{ok, off};
                });
                if (!found)
                    fail(6006, {29});
                if (inactive)
                    fail(6564);
            }
        }
        // Tested before the full code is built, so a line with no account fails as missing (6105)
        // and not as unknown (6006).
        if (line.Account().AcctSegment().trimmed().isEmpty())
            fail(6105, {82});
        const QString acct = line.Account().GetFullCode();
        const auto &[found, header] = RememberedAnswer(accounts, acct, [&] {
            bool isHeader = false;
            const bool ok = da.AccountExists(acct, isHeader);
            return std::pair{ok, isHeader};
        });
        if (!found)
            fail(6006, {82});
        // An account that exists is still refused when it is a header.
        if (header)
            fail(6062, {82});
        if (!line.TaxCode().isEmpty() && !RememberedAnswer(taxCodes, line.TaxCode(), [&] { return da.GSTCodeExists(line.TaxCode()); }))
            fail(6006, {219});
    }
    return true;
}

// Gives the account parts of the two federal tax accounts, parsed with the batch's AccountInfo so
// that they compare with the lines' own AcctPart. The list has at most two entries and may be
// empty.
QStringList TCustomGLBatch::gstAccountParts()
{
    TdmCustomDataAccess &da = GetDataAccess();
    const auto accountPart = [this](const QString &code) {
        TAccount a(AccountInfo());
        a.SetCode(code);
        return a.AcctPart().trimmed();
    };
    QString collected, paid;
    da.GetFedTxAcct(collected);
    da.GetFedTxAcctI(paid);
    QStringList gstAccounts;
    for (const QString &acct : {collected, paid})
        if (!accountPart(acct).isEmpty())
            gstAccounts << accountPart(acct);
    return gstAccounts;
}

// Sums, for each tax code, what the coded lines on the GST accounts carry, as debit first and
// credit second. An AP line with a debit of 7.00 adds 7.00 to first and nothing to second. Codes
// without such a line are absent from the map.
std::map<QString, std::pair<Money, Money>> TCustomGLBatch::postedTaxByCode(const QStringList &gstAccounts) const
{
    std::map<QString, std::pair<Money, Money>> out;
    for (int i = 0; i < LineCount(); ++i) {
        const TGLBatchLine &line = *GLLine(i);
        if (line.TaxCode().isEmpty() || !gstAccounts.contains(line.Account().AcctPart().trimmed()))
            continue;
        const auto [debit, credit] = TaxSides(line.Source(), line.Debit(), line.Credit());
        auto &sides = out[line.TaxCode()];
        sides.first += debit;
        sides.second += credit;
    }
    return out;
}

// Gives an uncoded line on a GST account its tax code, but only when a single rated code has an
// amount on that line's side. Post calls it before the line loop, so the GL rows, the history rows
// and the tax summary all carry the code.
void TCustomGLBatch::codeUncodedGSTLines(const QStringList &gstAccounts)
{
    if (!HasTaxLines() || gstAccounts.isEmpty())
        return;
    std::vector<TGLBatchLine *> uncoded;
    for (int i = 0; i < LineCount(); ++i)
        if (GLLine(i)->TaxCode().isEmpty() && (!GLLine(i)->Debit().isZero() || !GLLine(i)->Credit().isZero()))
            uncoded.push_back(GLLine(i));
    if (uncoded.empty())
        return;
    TdmCustomDataAccess &da = GetDataAccess();
    // The codes that carry GST, with what they hold on each side.
    struct Rated {
        QString code;
        bool credit, debit;
    };
    // Taken as a copy before any line is coded, because SetTaxCode alters the tax lines; reading
    // them live would let one coded line sway the choice for the next.
    std::vector<Rated> rated;
    for (int i = 0; i < taxLines_->Count(); ++i) {
        const TTaxLine &tax = *taxLines_->Item(i);
        Money rate;
        // A code with no rate found, or a rate of zero, is no candidate.
        if (da.GetGSTRate(tax.TaxCode(), rate) && !rate.isZero())
            rated.push_back({tax.TaxCode(), !tax.Credit().isZero(), !tax.Debit().isZero()});
    }
    for (TGLBatchLine *line : uncoded) {
        if (!gstAccounts.contains(line->Account().AcctPart().trimmed()))
            continue;
        const bool credit = TaxOnCreditSide(*line);
        QStringList codes;
        for (const Rated &r : rated)
            if (credit ? r.credit : r.debit)
                codes << r.code;
        // With A holding credit only and B holding both sides, a credit line finds two codes and
        // stays uncoded, while a debit line finds only B and takes it.
        if (codes.size() == 1)
            line->SetTaxCode(codes.first());
    }
}

// Builds the statements in posting order: batch records, one pass over the lines, account sums,
// tax summary, then clean-up.
void TCustomGLBatch::Post(TSQLLines &lines)
{
    TCustomBatchWList::Post(lines);
    const QStringList gstAccounts = HasTaxLines() ? gstAccountParts() : QStringList();
    codeUncodedGSTLines(gstAccounts);
    TdmCustomDataAccess &da = GetDataAccess();
    const QString batch = Batch().trimmed();
    Heading(ZarnFormat(QStringLiteral("Processing GL Batch # %s."), {batch}));
    // The flag leaves out only this insert; the UPDATE of the total below is added either way.
    if (!skipPstdGLBatch_)
        da.AddPostedGLBatchSQL(lines, Batch(), Description(), BatchType(), Period(), Total());
    // The total and the batch bound: one statement text for every run, and
    // the amount reaches the row as the exact cents, never as written text.
    lines.AddSQL(QStringLiteral("UPDATE PstdGLBatch SET Total = :Total WHERE Batch = :Batch"),
                 {{QStringLiteral("Total"), QVariant::fromValue(debitTotal_)}, {QStringLiteral("Batch"), Batch()}});
    lines.AddStatus(LoadZarnResString(5101));
    TSQLStatement st;
    BatchTTLHistInsertSQL({Batch(), BatchType(), Period(), Description(), Date().date(), Total(), debitTotal_,
                           creditTotal_, Closing(), PrnJrnl()},
                          st);
    lines.AddSQL(st);

    QString rptPdStart;
    da.GetRptPdStart(rptPdStart);
    TAccountSums sums(
        rptPdStart, [this](const QString &acct, const QString &period) { return GLHistExists(acct, period); },
        [this](const QString &text) { Status(text); });
    // The references of every line that writes a GL row, taken as one block.
    int withRef = 0;
    // This test must stay the same as the one that guards the GL insert below. If it counted fewer
    // lines, refs.at would throw part way through the loop; if more, references would be taken and
    // not used.
    for (int i = 0; i < LineCount(); ++i)
        withRef += !GLLine(i)->Debit().isZero() || !GLLine(i)->Credit().isZero() ? 1 : 0;
    const std::vector<Money> refs = da.NextGLReferences(withRef);
    size_t nextRef = 0;
    for (int i = 0; i < LineCount(); ++i) {
        const TGLBatchLine &line = *GLLine(i);
        Progress(i + 1, LineCount());
        const QString id = line.ID().trimmed();
        // Chooses the side and amount for the status texts only. A line with both sides shows as
        // its debit, but its rows carry both amounts.
        const bool isDebit = !line.Debit().isZero();
        const QString side = isDebit ? QStringLiteral("Debit") : QStringLiteral("Credit");
        const Money amount = isDebit ? line.Debit() : line.Credit();
        Status(ZarnFormat(QStringLiteral("Processing %s %s line for ID : %s of : %m."),
                          {line.Source(), side, id, money(amount)}));
        const QString acct = line.Account().GetFullCode();
        if (isDebit)
            Status(ZarnFormat(QStringLiteral("Adding a Debit to Account : %s of : %m."), {acct, money(line.Debit())}));
        if (!line.Credit().isZero())
            Status(
                ZarnFormat(QStringLiteral("Adding a Credit to Account : %s of : %m."), {acct, money(line.Credit())}));
        if (isDebit || !line.Credit().isZero()) {
            // Only lines with an amount take a reference: for amounts of 10.00, 0.00 and 10.00 two
            // are requested, and the third line gets the second.
            const Money ref = refs.at(nextRef++);
            TSQLStatement gl;
            GLInsertSQL({line.ID(), acct, line.InvC(), Batch(), line.Desc(), line.Source(), line.PostingPeriod(),
                         line.TaxCode(), line.UserName(), line.Date(), line.Debit(), line.Credit(), ref, Closing(),
                         line.IntID1()},
                        gl);
            lines.AddSQL(gl);
            // Keyed by the same account and period as the GL row just added, so the sums agree
            // with the rows.
            sums.Add(acct, line.PostingPeriod(), line.Debit(), line.Credit());
        }
        Status(ZarnFormat(QStringLiteral("Saving %s %s line for ID : %s of : %m."),
                          {line.Source(), side, id, money(amount)}));
        TSQLStatement hist;
        // Added for zero lines too, so the history keeps each line of the batch even where no GL
        // row was written.
        BatchDetHistInsertSQL({line.ID(), line.InvC(), line.Period(), Batch(), line.Desc(), acct, line.Source(),
                               line.TaxCode(), line.UserName(), line.Date(), line.Debit(), line.Credit(),
                               line.Reversing(), line.MiscCash(), line.IntID1()},
                              hist);
        lines.AddSQL(hist);
    }
    // Has to follow the loop, since the sums are complete only once the last line is in.
    sums.AddSQL(lines);

    if (taxLines_) {
        // Worked out after codeUncodedGSTLines has run, so lines that got their code there are
        // counted.
        const auto posted = postedTaxByCode(gstAccounts);
        for (int i = 0; i < taxLines_->Count(); ++i) {
            const TTaxLine &tax = *taxLines_->Item(i);
            if (!tax.Debit().isZero())
                Status(ZarnFormat(QStringLiteral("Adding a Debit to Tax Code : %s of : %m."),
                                  {tax.TaxCode(), money(tax.Debit())}));
            if (!tax.Credit().isZero())
                Status(ZarnFormat(QStringLiteral("Adding a Credit to Tax Code : %s of : %m."),
                                  {tax.TaxCode(), money(tax.Credit())}));
            TSQLStatement ts;
            const auto it = posted.find(tax.TaxCode());
            // A code with no line on a GST account gets zero for both posted amounts, and its
            // summary row is still added.
            const std::pair<Money, Money> taxed = it == posted.end() ? std::pair<Money, Money>{} : it->second;
            TaxSummaryInsertSQL({tax.TaxCode(), Batch(), Period(), tax.Debit(), tax.Credit(), taxed.first, taxed.second},
                                ts);
            lines.AddSQL(ts);
        }
    }
    // A batch that was not loaded skips the delete. For one that was, the delete comes after the
    // inserts in the list.
    if (Loaded()) {
        Status(QStringLiteral("Cleaning up Batch"));
        lines.AddSQL(QStringLiteral("EXECUTE PROCEDURE DeleteBatch (:Batch)"), {{QStringLiteral("Batch"), Batch()}});
    }
    if (Closing()) {
        Status(LoadZarnResString(13022));
        lines.AddSQL(QStringLiteral("UPDATE Sys SET ReInit = True"));
    }
}

// ---- on the database --------------------------------------------------------------

void TADSGLBatch::Load()
{
    // Starts from an empty batch, so loading twice does not double the lines or their totals.
    Clear();
    db::Query header(con_);
    header.setSql(QStringLiteral("SELECT Period, \"Desc\", \"Date\", BatchType, Closing, PrnJrnl FROM BATCHTTL "
                                 "WHERE Batch = :Batch"));
    header.setParam(QStringLiteral("Batch"), Batch());
    header.open();
    if (header.eof())
        RaiseStoredBatchGone(*con_, Batch());
    SetPeriod(header[QStringLiteral("Period")].asString());
    SetDescription(header[QStringLiteral("Desc")].asString());
    SetDate(QDateTime(header[QStringLiteral("Date")].asDate(), QTime(0, 0)));
    SetBatchType(header[QStringLiteral("BatchType")].asString());
    SetClosing(header[QStringLiteral("Closing")].asBoolean());
    SetPrnJrnl(header[QStringLiteral("PrnJrnl")].asBoolean());
    header.close();

    db::Query q(con_);
    q.setSql(QStringLiteral("SELECT D.ID, D.Invc, D.[Date], D.Debit, D.Credit, D.Period, D.[Desc], D.Reversing, "
                            "D.Acct, D.Source, D.MiscCash, D.Taxcode, D.Username, D.DetailID, D.ListOrder, D.IntID1 "
                            "FROM BatchDet D WHERE D.Batch = :Batch ORDER BY D.ListOrder"));
    q.setParam(QStringLiteral("Batch"), Batch());
    q.open();
    for (; !q.eof(); q.next()) {
        const auto f = [&q](const char *name) -> db::Field & { return q[QLatin1String(name)]; };
        // The line belongs to the batch before its fields are set, so the setters below build up
        // the totals and the tax lines as the rows are read.
        TGLBatchLine *line = AddGLLine();
        line->SetID(f("ID").asString());
        line->SetInvC(f("Invc").asString());
        line->SetDate(f("Date").asDate());
        line->SetPeriod(f("Period").asString());
        line->SetDesc(f("Desc").asString());
        line->SetReversing(f("Reversing").asBoolean());
        line->Account().SetCode(f("Acct").asString());
        line->SetMiscCash(f("MiscCash").asBoolean());
        line->SetUserName(f("Username").asString());
        line->SetDetailID(f("DetailID").asInteger());
        // Replaces the running number AddGLLine gave with the stored one.
        line->SetListOrder(f("ListOrder").asInteger());
        line->SetIntID1(f("IntID1").asInteger());
        line->SetSource(f("Source").asString());
        // Trimmed so that a code of blanks counts as none; the tax code tests elsewhere use
        // isEmpty without trimming.
        line->SetTaxCode(f("Taxcode").asString().trimmed());
        // The amounts come after source and code, so each lands on its final tax side at once.
        // Another order would end with the same totals, since every setter withdraws the old share
        // first.
        line->SetDebit(f("Debit").asMoney());
        line->SetCredit(f("Credit").asMoney());
    }
    // Header and lines come from two separate queries, so the batch is checked again once the
    // lines are read.
    ConfirmBatchStillStored(*con_, Batch());
    TCustomGLBatch::Load();
}

bool TADSGLBatch::UserHasRight(int menu)
{
    return CheckRights(UserName(), menu, *con_);
}

bool TADSGLBatch::GLHistExists(const QString &acct, const QString &period)
{
    return con_
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM GLHist WHERE Acct = :Acct AND Period = :Period"),
                 {{QStringLiteral("Acct"), acct}, {QStringLiteral("Period"), period}})
        .toInt() > 0;
}

// ---- the inner GL batch ------------------------------------------------------------

TCustomBatchWithGL::~TCustomBatchWithGL() = default;

// Builds the inner batch on the first call and returns the same one until Clear. Period, date,
// description and handlers are copied at that moment, so set them on the outer batch beforehand;
// later changes do not reach the inner one.
TCustomGLBatch &TCustomBatchWithGL::GLBatch()
{
    if (glBatch_)
        return *glBatch_;
    glBatch_ = CreateGLBatch();
    TCustomGLBatch &gl = *glBatch_;
    QString number = Batch();
    // A blank number or the word BATCH stands for no number yet, so the next one is taken. It goes
    // into a local copy for the inner batch, and Batch() of the outer one is not changed here.
    if (number.trimmed().isEmpty() || number.trimmed() == QLatin1String("BATCH"))
        GetDataAccess().NextBatchNumber(number);
    gl.SetBatch(number);
    gl.SetPeriod(Period());
    gl.SetDate(Date());
    gl.SetDescription(Description());
    gl.SetSQLDateFormat(SQLDateFormat());
    gl.SetAccountInfo(AccountInfo());
    gl.OnStatus = OnStatus;
    gl.OnError = OnError;
    gl.OnHeading = OnHeading;
    gl.OnProgress = OnProgress;
    gl.SetBatchType(QStringLiteral("GL"));
    return gl;
}

void TCustomBatchWithGL::Clear()
{
    TCustomBatchWList::Clear();
    // Dropping the inner batch makes the next GLBatch() call build a new one from the values set
    // by then.
    glBatch_.reset();
}

} // namespace zarn::posting
