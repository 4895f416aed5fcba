#include "zarn/posting/APMemoPostingObjs.h"

#include "APPostingText.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/APInsertSQL.h"

#include <QLocale>

namespace zarn::posting {

using sqlstatements::APInsertSQL;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

using namespace arpost;
using namespace appost;

namespace {

// "Customer" and the customer, else "Vendor" and the vendor.
std::pair<QString, QString> payee(const QString &custID, const QString &id)
{
    return custID.trimmed().isEmpty() ? std::pair{QStringLiteral("Vendor"), id.trimmed()}
                                      : std::pair{QStringLiteral("Customer"), custID.trimmed()};
}

// A customer payee must exist and be active; otherwise a vendor must be
// named, exist and be active.
void verifyPayee(TdmCustomDataAccess &da, const QString &custID, const QString &id)
{
    if (!custID.trimmed().isEmpty()) {
        bool inactive = false;
        if (!da.GetCustomerInactive(custID, inactive))
            Fail(6006, {27});
        if (inactive)
            Fail(6545);
        return;
    }
    if (id.trimmed().isEmpty())
        FailText(QStringLiteral("Customer or Vendor not set."));
    bool inactive = false, service = false, contractor = false;
    if (!da.GetVendorFlags(id, inactive, service, contractor))
        Fail(6006, {29});
    if (inactive)
        Fail(6564);
}

} // namespace

// ---- memos ---------------------------------------------------------------------------

TAPMemoLine::TAPMemoLine(TCustomAPDRCRBatch *batch)
    : TMemoLineBase(batch, batch ? &batch->totals_ : nullptr), Account(batch ? batch->AccountInfo() : nullptr)
{
}

void TAPMemoLine::Verify()
{
    TBatchDetLine::Verify();
    TdmCustomDataAccess &da = *DataAccess();
    const QString pattern = DRCR() == QLatin1String("D")   ? QStringLiteral("Checking Debit of %m on Invoice : %s for Vendor : %s.")
                            : DRCR() == QLatin1String("C") ? QStringLiteral("Checking Credit of %m on Invoice : %s for Vendor : %s.")
                                                          : QStringLiteral("Checking Adjustment of %m on Invoice : %s for Vendor : %s.");
    if (Batch()->OnStatus)
        Batch()->OnStatus(ZarnFormat(pattern, {M(Amount()), InvNo.trimmed(), ID.trimmed()}));
    verifyPayee(da, CustID, ID);
    if (Amount().isZero())
        Fail(6105, {6});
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
    int invoices = 0;
    da.CountAPInvoices(Reference, invoices);
    if (invoices != 1)
        Fail(6006, {7});
    VerifyMemoAccount(da, Account, {caCSHAcct}, *AccountInfo());
    if (AccountInfo() && AccountInfo()->MultiAcct && Entity() != Account.GetEntity())
        Fail(6203, {82, 7});
}

TCustomAPDRCRBatch::TCustomAPDRCRBatch()
{
    SetBatch(QStringLiteral("BATCH"));
}

TCustomAPDRCRBatch::~TCustomAPDRCRBatch()
{
    TCustomBatchWList::Clear();
}

void TCustomAPDRCRBatch::Clear()
{
    TCustomBatchWithGL::Clear();
    totals_.Clear();
}

std::unique_ptr<TBatchDetLine> TCustomAPDRCRBatch::LineClass()
{
    return std::make_unique<TAPMemoLine>(this);
}

bool TCustomAPDRCRBatch::DoVerify()
{
    TCustomBatchWList::DoVerify();
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Accounts Payable Debit / Credit Batch"));
    if (LineCount() == 0)
        Fail(6226);
    if (!da.CheckRights(UserName(), kAPMemoOverrideRight) && !da.GetAPMemoPrn())
        Fail(6145, {9008});
    VerifyOpenPeriod(da, Period());
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetAPAcct, 228, true);
    for (int i = 0; i < LineCount(); ++i) {
        Progress(i + 1, LineCount());
        Memo(i)->Verify();
    }
    return true;
}

void TCustomAPDRCRBatch::Post(TSQLLines &lines)
{
    TCustomBatchWithGL::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Accounts Payable Debit / Credit Batch"));
    TCustomGLBatch &gl = GLBatch();
    gl.SetDescription(QStringLiteral("AP Debit / Credit Memos"));
    da.AddPostedGLBatchSQL(lines, gl.Batch(), gl.Description(), QStringLiteral("AP"), gl.Period(), Total());
    for (int i = 0; i < LineCount(); ++i) {
        const TAPMemoLine &memo = *Memo(i);
        const bool debit = memo.DRCR() == QLatin1String("D"), credit = memo.DRCR() == QLatin1String("C");
        Progress(i + 1, LineCount());
        Status(ZarnFormat(debit ? QStringLiteral("Processing Debit of %m on Invoice : %s for Vendor : %s.")
                                : QStringLiteral("Processing Credit of %m on Invoice : %s for Vendor : %s."),
                          {M(memo.Amount()), memo.InvNo.trimmed(), memo.ID.trimmed()}));
        const Money signedAmount = credit ? memo.Amount() : -memo.Amount();
        const auto [kind, party] = payee(memo.CustID, memo.ID);
        lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for %s : %s by : %m."), {kind, party, M(signedAmount)});
        lines.AddSQL(QStringLiteral("UPDATE AP SET Bal = ROUND(IFNULL(Bal, 0) - :Amount, 2) WHERE Reference = :Reference "
                                    "AND \"Type\" = 'IN'"),
                     {{QStringLiteral("Amount"), QVariant::fromValue(signedAmount)}, {QStringLiteral("Reference"), memo.Reference}});
        lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for %s : %s."),
                           {debit ? QStringLiteral("Debit") : QStringLiteral("Credit"), M(memo.Amount()), kind, party});
        TSQLStatement st;
        APInsertSQL({memo.ID, memo.InvNo, memo.Reference, {}, memo.Desc, memo.DRCR() + QLatin1Char('R'), gl.Batch(),
                     memo.Entity(), {}, memo.Date, {}, {}, {}, Money(), memo.Amount(), Money(), Money(), memo.CustID},
                    st);
        lines.AddSQL(st);
        TGLBatchLine *line = gl.AddGLLine();
        auto account = std::make_unique<TAccount>(AccountInfo());
        account->Assign(memo.Account);
        line->SetAccount(std::move(account));
        if (credit)
            line->SetCredit(memo.Amount());
        else
            line->SetDebit(memo.Amount());
        line->SetID(memo.ID);
        line->SetInvC(memo.InvNo);
        line->SetDate(memo.Date);
        line->SetPeriod(Period());
        line->SetDesc(memo.Desc);
        line->SetSource(QStringLiteral("AP"));
        line->SetUserName(UserName());
    }
    QString ap;
    da.GetAPAcct(ap);
    totals_.AddControlLines(gl, AccountInfo(),
                            {ap, Period(), UserName(), QStringLiteral("AP"),
                             QStringLiteral("A/P DR/CR Memos Posted ") +
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                             Date().date(), true});
    lines.AddStatus(QStringLiteral("Removing AP Memo Lines."));
    QList<qint64> loaded;
    for (int i = 0; i < LineCount(); ++i)
        loaded << Memo(i)->RecNo;
    AddMemoRemovalSQL(lines, QStringLiteral("APMemo"), loaded);
    gl.SetSkipPstdGLBatch(true);
    gl.Post(lines);
}

void TAdsAPDRCRBatch::Load()
{
    TCustomBatch::Load();
    db::Query memos(con_, QStringLiteral("SELECT %1 AS RecNo, Reference, DRCR, Amt, \"Desc\", ID, \"Date\", Acct, CustID "
                                         "FROM APMemo ORDER BY %1")
                              .arg(QLatin1String(db::RecNoColumn)));
    memos.open();
    db::Query inv(con_);
    inv.setSql(QStringLiteral("SELECT InvNo, Entity FROM AP WHERE Reference = :Reference AND \"Type\" = 'IN'"));
    for (; !memos.eof(); memos.next()) {
        const auto f = [&memos](const char *name) -> db::Field & { return memos[QLatin1String(name)]; };
        TAPMemoLine *m = AddMemo();
        m->RecNo = f("RecNo").asLargeInt();
        m->Reference = f("Reference").asString();
        m->SetDRCR(f("DRCR").asString());
        m->SetAmount(f("Amt").asMoney());
        m->Desc = f("Desc").asString();
        m->ID = f("ID").asString();
        if (!f("Date").isNull())
            m->Date = f("Date").asDate();
        m->Account.SetCode(f("Acct").asString());
        m->CustID = f("CustID").asString();
        inv.close();
        inv.setParam(QStringLiteral("Reference"), m->Reference);
        inv.open();
        if (!inv.eof()) {
            m->InvNo = inv[QStringLiteral("InvNo")].asString();
            m->SetEntity(inv[QStringLiteral("Entity")].asString());
        }
    }
}

std::unique_ptr<TCustomGLBatch> TAdsAPDRCRBatch::CreateGLBatch()
{
    return MakeInnerGLBatch(con_, *this);
}

// ---- applications ------------------------------------------------------------------------

TCustomAPUNBatch::~TCustomAPUNBatch() = default;

void TCustomAPUNBatch::SetVendorID(const QString &v)
{
    vendorID_ = v;
    if (!v.isEmpty()) {
        customerID_.clear();
        label_ = LoadZarnResString(29);
    }
}

void TCustomAPUNBatch::SetCustomerID(const QString &v)
{
    customerID_ = v;
    if (!v.isEmpty()) {
        vendorID_.clear();
        label_ = LoadZarnResString(27);
    }
}

TAPLine *TCustomAPUNBatch::AddCredit()
{
    credits_.push_back(std::make_unique<TAPLine>(this));
    ResetVerify();
    return credits_.back().get();
}

TAPLine *TCustomAPUNBatch::AddInvoice()
{
    invoices_.push_back(std::make_unique<TAPLine>(this));
    ResetVerify();
    return invoices_.back().get();
}

void TCustomAPUNBatch::Clear()
{
    TCustomBatch::Clear();
    credits_.clear();
    invoices_.clear();
}

void TCustomAPUNBatch::checkParty(const TAPLine &line)
{
    verifyPayee(GetDataAccess(), line.CustID, line.ID);
}

bool TCustomAPUNBatch::DoVerify()
{
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Verifying Accounts Payable Unapplied Credits"));
    if (credits_.empty() && invoices_.empty())
        Fail(6226);
    QString period;
    da.GetAPPeriod(period);
    VerifyOpenPeriod(da, period);
    Money credits, invoices;
    for (const auto &c : credits_) {
        Status(ZarnFormat(QStringLiteral("Verifying %s for %m"), {QStringLiteral("Credit"), M(c->ToApply)}));
        checkParty(*c);
        credits += c->ToApply;
        if (c->ToApply < c->Bal)
            throw EPostingVerifyFail(6220, {17}, {c->Desc.trimmed()});
        if (c->ToApply > Money())
            throw EPostingVerifyFail(6221, {17}, {c->Desc.trimmed()});
    }
    for (const auto &i : invoices_) {
        Status(ZarnFormat(QStringLiteral("Verifying %s for %m"), {QStringLiteral("Invoice"), M(i->ToApply)}));
        checkParty(*i);
        invoices += i->ToApply;
        if (i->ToApply > i->Bal)
            throw EPostingVerifyFail(6220, {7}, {i->Desc.trimmed()});
        if (i->ToApply < Money())
            throw EPostingVerifyFail(6221, {7}, {i->Desc.trimmed()});
    }
    if (invoices != -credits)
        Fail(6222, {17, 7});
    if (credits.isZero())
        Fail(6223);
    return true;
}

void TCustomAPUNBatch::Post(TSQLLines &lines)
{
    TCustomBatch::Post(lines);
    TdmCustomDataAccess &da = GetDataAccess();
    Heading(QStringLiteral("Processing Accounts Payable Unapplied Credits"));
    QString period;
    da.GetAPPeriod(period);
    SetBatch(RightJustify(QStringLiteral("AP") + period.trimmed(), 8));
    da.AddPostedGLBatchSQL(lines, Batch(), QStringLiteral("AP Apply Unapplied Credits"), QStringLiteral("AP"), period,
                           Money());
    const QDate today = QDate::currentDate();
    const int count = int(credits_.size() + invoices_.size());
    int position = 0;
    for (const auto &c : credits_) {
        Progress(++position, count);
        Status(ZarnFormat(QStringLiteral("Processing %s for %m"), {QStringLiteral("Credit"), M(c->ToApply)}));
        apply(lines, *c, true, today);
    }
    for (const auto &i : invoices_) {
        Progress(++position, count);
        Status(ZarnFormat(QStringLiteral("Processing %s for %m"), {QStringLiteral("Invoice"), M(i->ToApply)}));
        apply(lines, *i, false, today);
    }
}

void TCustomAPUNBatch::apply(TSQLLines &lines, const TAPLine &line, bool credit, QDate today)
{
    const QString party = PartyID().trimmed();
    lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for Invoice : %s for %s : %s by : %m."),
                       {line.InvNo.trimmed(), label_, party, M(line.ToApply)});
    // Applied only while the row still holds what was read: its amount to
    // apply, and a balance that does not change sign.
    lines.AddSQL(QStringLiteral("UPDATE AP SET Bal = ROUND(IFNULL(Bal, 0) - :ToApply, 2), ToApply = NULL WHERE InvNo = :InvNo "
                                "AND Reference = :Reference AND \"Type\" = 'IN' AND ROUND(IFNULL(Bal, 0) - :ToApply, 2) %1 0 "
                                "AND ToApply = :ToApply")
                     .arg(credit ? QStringLiteral("<=") : QStringLiteral(">=")),
                 {{QStringLiteral("ToApply"), QVariant::fromValue(line.ToApply)}, {QStringLiteral("InvNo"), line.InvNo},
                  {QStringLiteral("Reference"), line.Reference}});
    const Money amount = credit ? -line.ToApply : line.ToApply;
    const QString type = credit ? QStringLiteral("DR") : QStringLiteral("CR");
    lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for %s : %s."), {type, M(amount), label_, party});
    TSQLStatement st;
    APInsertSQL({vendorID_, line.InvNo, line.Reference, {}, QStringLiteral("Unapplied Credit Applied"), type, Batch(),
                 line.Entity, {}, today, {}, {}, {}, Money(), amount, Money(), Money(), customerID_},
                st);
    lines.AddSQL(st);
}

void TAdsAPUNBatch::Load()
{
    TCustomBatch::Load();
    if (VendorID().isEmpty() && CustomerID().isEmpty())
        throw EZarnException(QStringLiteral("Either the Vendor or Customer have to be set."));
    const bool customer = !CustomerID().isEmpty();
    for (const bool credits : {true, false}) {
        db::Query q(con_);
        q.setSql(QStringLiteral("SELECT A.ID, A.Reference, A.InvNo, A.[Date], A.[Desc], A.Bal, A.Amt, A.Entity, A.InvSeq, "
                                "A.ToApply, A.CustID FROM AP A WHERE A.Bal <> 0 AND A.Amt %1 0 AND A.ToApply <> 0 AND %2 = :Party "
                                "ORDER BY %3")
                     .arg(credits ? QStringLiteral("<") : QStringLiteral(">"),
                          customer ? QStringLiteral("A.CustID") : QStringLiteral("A.ID"),
                          QLatin1String(db::RecNoColumn)));
        q.setParam(QStringLiteral("Party"), customer ? CustomerID() : VendorID());
        q.open();
        for (; !q.eof(); q.next()) {
            const auto f = [&q](const char *name) -> db::Field & { return q[QLatin1String(name)]; };
            TAPLine *l = credits ? AddCredit() : AddInvoice();
            l->ID = f("ID").asString();
            l->Reference = f("Reference").asString();
            l->InvNo = f("InvNo").asString();
            if (!f("Date").isNull())
                l->Date = f("Date").asDate();
            l->Desc = f("Desc").asString();
            l->Bal = f("Bal").asMoney();
            l->Amt = f("Amt").asMoney();
            l->Entity = f("Entity").asString();
            l->InvSeq = f("InvSeq").asString();
            l->ToApply = f("ToApply").asMoney();
            l->CustID = f("CustID").asString();
        }
    }
}

} // namespace zarn::posting
