#include "zarn/posting/ARMemoPostingObjs.h"

#include "ARPostingText.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/posting/ARBuckets.h"
#include "zarn/posting/SQLHelpers.h"

#include <QLocale>

namespace zarn::posting {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace arpost;

namespace {

// Common right that lets a user post memos whose journal is not printed.
constexpr int kARMemoOverrideRight = 33;

QString money(Money m)
{
    return ZarnFormat(QStringLiteral("%m"), {M(m)});
}

void verifyCustomer(TdmCustomDataAccess &da, const QString &id)
{
    bool inactive = false;
    if (!da.GetCustomerInactive(id, inactive))
        Fail(6006, {27});
    if (inactive)
        Fail(6545);
}

bool isDocType(const QString &type)
{
    return type == QLatin1String("IN") || type == QLatin1String("LC") || type == QLatin1String("UN");
}

} // namespace

// ---- memos ---------------------------------------------------------------------------------

TARMemoLine::TARMemoLine(TCustomARDRCRBatch *batch)
    : TMemoLineBase(batch, batch ? &batch->totals_ : nullptr), Account(batch ? batch->AccountInfo() : nullptr)
{
}

QString TARMemoLine::DocName() const
{
    if (Type == QLatin1String("IN"))
        return QStringLiteral("Invoice");
    if (Type == QLatin1String("LC"))
        return QStringLiteral("Late Charge");
    if (Type == QLatin1String("UN"))
        return QStringLiteral("Unapplied Payment");
    return {};
}

void TARMemoLine::Verify()
{
    TBatchDetLine::Verify();
    TdmCustomDataAccess &da = *DataAccess();
    const int checking = DRCR() == QLatin1String("D") ? 10010 : DRCR() == QLatin1String("C") ? 10012 : 10011;
    if (Batch()->OnStatus)
        Batch()->OnStatus(ZarnFormat(LoadZarnResString(checking), {money(Amount()), InvNo.trimmed(), ID.trimmed()}));
    if (ID.trimmed().isEmpty())
        Fail(6105, {92});
    verifyCustomer(da, ID);
    if (Amount().isZero())
        Fail(6200, {6});
    if (!Date.isValid())
        Fail(6105, {4});
    if (Desc.trimmed().isEmpty())
        Fail(6105, {162});
    if (DRCR().trimmed().isEmpty())
        Fail(6105, {229});
    if (DRCR() != QLatin1String("C") && DRCR() != QLatin1String("D"))
        Fail(6201, {229});
    if (Reference.trimmed().isEmpty())
        Fail(6105, {230});
    if (Type.trimmed().isEmpty())
        Fail(6105, {278});
    if (!isDocType(Type))
        Fail(6201, {278});
    if (!da.CustBalExists(ID))
        Fail(6006, {271});
    int documents = 0;
    da.CountARDocuments(Reference, Type, documents);
    if (documents != 1)
        Fail(6006, {266});
    VerifyMemoAccount(da, Account, {caCSHAcct, caARDiscAcct}, *AccountInfo());
    if (AccountInfo() && AccountInfo()->MultiAcct && Account.GetEntity() != Entity())
        Fail(6203, {82, 7});
}

TCustomARDRCRBatch::TCustomARDRCRBatch()
{
    SetBatch(QStringLiteral("BATCH"));
}

TCustomARDRCRBatch::~TCustomARDRCRBatch()
{
    TCustomBatchWList::Clear();
}

void TCustomARDRCRBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    totals_.Clear();
}

std::unique_ptr<TBatchDetLine> TCustomARDRCRBatch::LineClass()
{
    return std::make_unique<TARMemoLine>(this);
}

bool TCustomARDRCRBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Accounts Receivable Debit / Credit Batch"));
    if (!da.CheckRights(UserName(), kARMemoOverrideRight) && !da.GetARMemoPrn())
        Fail(6145, {10009});
    if (LineCount() == 0)
        Fail(6199, {10009});
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetARAcct, 252, true);
    VerifyOpenPeriod(da, Period());
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        Memo(i)->Verify();
    }
    return true;
}

void TCustomARDRCRBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Accounts Receivable Debit / Credit Batch"));
    // First in the unit: each memo as it was loaded. Another program posting
    // the same memos waits here for this unit and then finds them gone.
    const QString taken = EZarnException(16037, {10009}).message();
    for (int i = 0; i < LineCount(); ++i) {
        const TARMemoLine &memo = *Memo(i);
        lines.AddClaim(QStringLiteral("UPDATE ARMemo SET DRCR = DRCR WHERE %1 = :RecNo AND Reference = :Reference "
                                      "AND DRCR = :DRCR AND Amt = :Amt")
                           .arg(QLatin1String(db::RecNoColumn)),
                       {{QStringLiteral("RecNo"), memo.RecNo},
                        {QStringLiteral("Reference"), memo.Reference},
                        {QStringLiteral("DRCR"), memo.DRCR()},
                        {QStringLiteral("Amt"), QVariant::fromValue(memo.Amount())}},
                       taken);
    }
    QString number;
    da.NextBatchNumber(number);
    SetBatch(number);
    SetDescription(QStringLiteral("AR Debit / Credit Memos"));
    TCustomGLBatch &gl = GLBatch();
    da.AddPostedGLBatchSQL(lines, Batch(), Description(), QStringLiteral("AR"), Period(), Total());
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        postMemo(lines, *Memo(i));
    }
    QString ar;
    da.GetARAcct(ar);
    totals_.AddControlLines(gl, AccountInfo(),
                            {ar, Period(), UserName(), QStringLiteral("AR"),
                             QStringLiteral("A/R DR/CR Memos Posted ") +
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                             Date().date(), false});
    lines.AddStatus(QStringLiteral("Removing AR Memo Lines."));
    QList<qint64> loaded;
    for (int i = 0; i < LineCount(); ++i)
        loaded << Memo(i)->RecNo;
    AddMemoRemovalSQL(lines, QStringLiteral("ARMemo"), loaded);
    gl.SetSkipPstdGLBatch(true);
    gl.Post(lines);
}

void TCustomARDRCRBatch::postMemo(TSQLLines &lines, const TARMemoLine &memo)
{
    TdmCustomDataAccess &da = GetDataAccess();
    const bool debit = memo.DRCR() == QLatin1String("D"), credit = memo.DRCR() == QLatin1String("C");
    const bool payment = memo.Type == QLatin1String("UN");
    const QString id = memo.ID.trimmed(), invNo = memo.InvNo.trimmed();
    Status(ZarnFormat(debit ? QStringLiteral("Processing Debit of %m on %s : %s for Customer : %s.")
                            : QStringLiteral("Processing Credit of %m on %s : %s for Customer : %s."),
                      {M(memo.Amount()), memo.DocName(), invNo, id}));
    // A debit raises what an invoice owes and lowers what a payment holds.
    const Money signedAmount = (payment ? credit : debit) ? memo.Amount() : -memo.Amount();
    lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for %s : %s for Customer : %s by : %m."),
                       {memo.DocName(), invNo, id, M(signedAmount)});
    lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = ROUND(IFNULL(Bal, 0) + :Amount, 2) WHERE Reference = :Reference "
                                "AND [Type] = :Type"),
                 {{QStringLiteral("Amount"), QVariant::fromValue(signedAmount)},
                  {QStringLiteral("Reference"), memo.Reference},
                  {QStringLiteral("Type"), memo.Type}});
    lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for Customer : %s."),
                       {debit ? QStringLiteral("Debit") : QStringLiteral("Credit"), M(memo.Amount()), id});
    TSQLStatement st;
    ARInsertSQL({Batch(), memo.Entity(), memo.ID, memo.InvNo, memo.Reference, memo.DRCR() + QLatin1Char('R'), memo.Desc,
                 memo.Date, memo.Amount(), Money(), memo.OEDT, QDate()},
                st);
    lines.AddSQL(st);
    TGLBatchLine *line = GLBatch().AddGLLine();
    auto account = std::make_unique<TAccount>(AccountInfo());
    account->Assign(memo.Account);
    line->SetAccount(std::move(account));
    if (credit)
        line->SetDebit(memo.Amount());
    else
        line->SetCredit(memo.Amount());
    line->SetID(memo.ID);
    line->SetInvC(memo.InvNo);
    line->SetDate(memo.Date);
    line->SetPeriod(Period());
    line->SetDesc(memo.Desc);
    line->SetSource(QStringLiteral("AR"));
    line->SetUserName(UserName());
    // The customer's balance: a payment's credit, else the document's
    // bucket, aged by the document as the balance recompute ages it.
    const Money q = debit ? memo.Amount() : -memo.Amount();
    if (payment)
        AddCustCreditSQL(lines, memo.ID, -q);
    else
        AddCustBalBucketSQL(lines, da, memo.ID, memo.Amount(), memo.DocDate.isValid() ? memo.DocDate : memo.Date, credit,
                            false, memo.Date);
}

void TAdsARDRCRBatch::Load()
{
    TCustomBatch::Load();
    db::Query memos(con_, QStringLiteral("SELECT %1 AS RecNo, Reference, DRCR, Amt, \"Desc\", ID, \"Date\", Acct, "
                                         "[Type] FROM ARMemo ORDER BY %1")
                              .arg(QLatin1String(db::RecNoColumn)));
    memos.open();
    db::Query doc(con_);
    doc.setSql(QStringLiteral("SELECT InvNo, Entity, [Type], OEDT, [Date] FROM AR WHERE Reference = :Reference "
                              "AND [Type] = :Type"));
    for (; !memos.eof(); memos.next()) {
        const auto f = [&memos](const char *name) -> db::Field & { return memos[QLatin1String(name)]; };
        TARMemoLine *m = AddMemo();
        m->RecNo = f("RecNo").asLargeInt();
        m->Reference = f("Reference").asString();
        m->SetDRCR(f("DRCR").asString());
        m->SetAmount(f("Amt").asMoney());
        m->Desc = f("Desc").asString();
        m->ID = f("ID").asString();
        if (!f("Date").isNull())
            m->Date = f("Date").asDate();
        m->Account.SetCode(f("Acct").asString());
        m->MemoType = f("Type").asString();
        doc.close();
        doc.setParam(QStringLiteral("Reference"), m->Reference);
        doc.setParam(QStringLiteral("Type"), m->MemoType);
        doc.open();
        if (!doc.eof()) {
            m->InvNo = doc[QStringLiteral("InvNo")].asString();
            m->SetEntity(doc[QStringLiteral("Entity")].asString());
            m->Type = doc[QStringLiteral("Type")].asString();
            m->OEDT = doc[QStringLiteral("OEDT")].asString();
            if (!doc[QStringLiteral("Date")].isNull())
                m->DocDate = doc[QStringLiteral("Date")].asDate();
        }
    }
}

std::unique_ptr<TCustomGLBatch> TAdsARDRCRBatch::CreateGLBatch()
{
    return MakeInnerGLBatch(con_, *this);
}

// ---- applications ------------------------------------------------------------------------

TCustomARUNBatch::~TCustomARUNBatch() = default;

TARLine *TCustomARUNBatch::AddPayment()
{
    payments_.push_back(std::make_unique<TARLine>(this));
    ResetVerify();
    return payments_.back().get();
}

TARLine *TCustomARUNBatch::AddInvoice()
{
    invoices_.push_back(std::make_unique<TARLine>(this));
    ResetVerify();
    return invoices_.back().get();
}

void TCustomARUNBatch::Clear()
{
    TCustomBatch::Clear();
    payments_.clear();
    invoices_.clear();
    customerID_.clear();
    date_ = {};
}

void TCustomARUNBatch::checkCustomer(const TARLine &line)
{
    verifyCustomer(GetDataAccess(), line.ID);
}

bool TCustomARUNBatch::DoVerify()
{
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Accounts Receivable Unapplied Payments"));
    if (payments_.empty() && invoices_.empty())
        Fail(6226);
    QString period;
    da.GetARPeriod(period);
    VerifyOpenPeriod(da, period);
    if (!da.IsDateInPeriod(period, date_))
        Fail(6123);
    Money payments, invoices;
    for (const auto &p : payments_) {
        Status(ZarnFormat(QStringLiteral("Verifying %s for %m"), {p->Type, M(p->UnApplAmt)}));
        checkCustomer(*p);
        if (p->Date > date_)
            FailText(QStringLiteral("Date is earlier than the Payment."));
        // A credit invoice's balance and mark are below zero: turned, they
        // count as a payment's.
        const bool creditInvoice = p->Type == QLatin1String("IN");
        const Money amount = creditInvoice ? -p->UnApplAmt : p->UnApplAmt;
        const Money balance = creditInvoice ? -p->Bal : p->Bal;
        payments += amount;
        if (amount > balance)
            throw EPostingVerifyFail(6291, {}, {money(amount), money(balance)});
        if (amount < Money())
            throw EPostingVerifyFail(6221, {283}, {p->Desc.trimmed()});
    }
    for (const auto &i : invoices_) {
        Status(ZarnFormat(QStringLiteral("Verifying %s for %m"), {i->Type, M(i->UnApplAmt)}));
        checkCustomer(*i);
        if (i->Date > date_)
            FailText(QStringLiteral("Date is earlier than the Invoice."));
        invoices += i->UnApplAmt;
        if (i->UnApplAmt > i->Bal)
            throw EPostingVerifyFail(6292, {}, {money(i->UnApplAmt), money(i->Bal)});
        if (i->UnApplAmt < Money())
            throw EPostingVerifyFail(6221, {7}, {i->Desc.trimmed()});
    }
    if (invoices != payments)
        Fail(6222, {283, 7});
    if (payments.isZero())
        Fail(6223);
    return true;
}

void TCustomARUNBatch::Post(TSQLLines &lines)
{
    TCustomBatch::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Accounts Receivable Unapplied Payments"));
    QString period;
    da.GetARPeriod(period);
    SetBatch(RightJustify(QStringLiteral("AR") + period.trimmed(), 8));
    da.AddPostedGLBatchSQL(lines, Batch(), QStringLiteral("AR Apply Unapplied Payments"), QStringLiteral("AR"), period,
                           Money());
    const int count = int(payments_.size() + invoices_.size());
    int position = 0;
    for (const bool payment : {true, false})
        for (const auto &l : payment ? payments_ : invoices_) {
            Progress(++position, count);
            Status(ZarnFormat(QStringLiteral("Processing %s for %m"), {l->Type, M(l->UnApplAmt)}));
            apply(lines, *l, payment);
        }
}

void TCustomARUNBatch::apply(TSQLLines &lines, const TARLine &line, bool payment)
{
    const QString id = line.ID.trimmed();
    const bool unapplied = line.Type == QLatin1String("UN");
    const bool creditInvoice = payment && !unapplied;
    if (unapplied)
        lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Unapplied Payment : %s for Customer : %s by : %m."),
                           {line.Reference.trimmed(), id, M(line.UnApplAmt)});
    else
        lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Invoice : %s for Customer : %s by : %m."),
                           {line.InvNo.trimmed(), id, M(line.UnApplAmt)});
    // Checked again inside the unit: the mark as it was loaded, and no
    // balance taken past 0 (a credit invoice's stays at or below it).
    const QString rest = QStringLiteral("ROUND(IFNULL(Bal, 0) - :Applied, 2)");
    lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = %1, UnApplAmt = NULL WHERE \"Type\" = :Type AND Reference = :Reference "
                                "AND UnApplAmt = :Applied AND %1 %2 0")
                     .arg(rest, creditInvoice ? QStringLiteral("<=") : QStringLiteral(">=")),
                 {{QStringLiteral("Applied"), QVariant::fromValue(line.UnApplAmt)},
                  {QStringLiteral("Type"), line.Type},
                  {QStringLiteral("Reference"), line.Reference}});
    const Money amount = creditInvoice ? -line.UnApplAmt : line.UnApplAmt;
    const QString type = payment ? QStringLiteral("DR") : QStringLiteral("CR");
    lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for Customer : %s."), {type, M(amount), id});
    TSQLStatement st;
    ARInsertSQL({Batch(), line.Entity, line.ID, line.InvNo, line.Reference, type,
                 QStringLiteral("Unapplied Payment Applied"), date_, amount, Money(), line.OEDT, QDate()},
                st);
    lines.AddSQL(st);
    if (unapplied)
        AddCustCreditSQL(lines, line.ID, -line.UnApplAmt);
    else
        AddCustBalBucketSQL(lines, GetDataAccess(), line.ID, line.UnApplAmt, line.Date, true, false, date_);
}

void TAdsARUNBatch::Load()
{
    TCustomBatch::Load();
    for (const bool payments : {true, false}) {
        db::Query q(con_);
        q.setSql(QStringLiteral("SELECT A.ID, A.Reference, A.InvNo, A.[Date], A.[Desc], A.Bal, A.Amt, A.[Type], "
                                "A.UnApplAmt, A.Entity, A.OEDT FROM AR A WHERE %1 AND UnApplAmt <> 0 AND ID = :ID "
                                "ORDER BY %2")
                     .arg(payments ? QStringLiteral("((\"Type\" = 'UN') OR ((\"Type\" = 'IN') AND (Bal < 0))) AND Bal <> 0")
                                   : QStringLiteral("\"Type\" IN ('IN', 'LC') AND Bal > 0"),
                          QLatin1String(db::RecNoColumn)));
        q.setParam(QStringLiteral("ID"), CustomerID());
        q.open();
        for (; !q.eof(); q.next()) {
            const auto f = [&q](const char *name) -> db::Field & { return q[QLatin1String(name)]; };
            TARLine *l = payments ? AddPayment() : AddInvoice();
            l->ID = f("ID").asString();
            l->Reference = f("Reference").asString();
            l->InvNo = f("InvNo").asString();
            if (!f("Date").isNull())
                l->Date = f("Date").asDate();
            l->Desc = f("Desc").asString();
            l->Bal = f("Bal").asMoney();
            l->Amt = f("Amt").asMoney();
            l->Type = f("Type").asString();
            l->UnApplAmt = f("UnApplAmt").asMoney();
            l->Entity = f("Entity").asString();
            l->OEDT = f("OEDT").asString();
        }
    }
}

} // namespace zarn::posting
