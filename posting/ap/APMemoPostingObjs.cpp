#include "zarn/posting/APMemoPostingObjs.h"

#include "APPostingText.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/APInsertSQL.h"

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

TAPMemoLine::TAPMemoLine(TCustomDRCRBatch *batch) : TMemoLineBase(batch) {}

// The vendor is named even when a customer is paid: the invoice is the
// vendor's.
QString TAPMemoLine::Described() const
{
    return QStringLiteral("Invoice : %1 for Vendor : %2").arg(InvNo.trimmed(), ID.trimmed());
}

// A payables memo is for a customer payee or else a vendor.
void TAPMemoLine::VerifyParty()
{
    verifyPayee(*DataAccess(), CustID, ID);
}

// It adjusts one posted invoice of its reference.
void TAPMemoLine::VerifyDocument()
{
    int invoices = 0;
    DataAccess()->CountAPInvoices(Reference, invoices);
    if (invoices != 1)
        Fail(6006, {7});
}

const TCustomDRCRBatch::TMemoLedger &TCustomAPDRCRBatch::Ledger() const
{
    // Payables credit a credit memo to its account and debit the control
    // account with it; 9008 is what the payables call these memos.
    static const TMemoLedger ledger{QStringLiteral("AP"),
                                    QStringLiteral("Accounts Payable"),
                                    QStringLiteral("A/P DR/CR Memos Posted"),
                                    kAPMemoOverrideRight,
                                    9008,
                                    &TdmCustomDataAccess::GetAPMemoPrn,
                                    &TdmCustomDataAccess::GetAPAcct,
                                    6105,
                                    {caCSHAcct},
                                    true};
    return ledger;
}

// Payables refuse an empty run before asking for rights, and check the
// period before the control account.
void TCustomAPDRCRBatch::VerifyRun(TdmCustomDataAccess &da)
{
    if (LineCount() == 0)
        Fail(6226);
    VerifyJournalPrinted();
    VerifyOpenPeriod(da, Period());
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetAPAcct, 228, true);
}

// A credit lowers what the invoice owes the vendor; only invoices take memos.
void TCustomAPDRCRBatch::AddBalanceMoveSQL(TSQLLines &lines, const TMemoLineBase &line)
{
    const auto &memo = static_cast<const TAPMemoLine &>(line);
    const Money signedAmount = memo.DRCR() == QLatin1String("C") ? memo.Amount() : -memo.Amount();
    const auto [kind, party] = payee(memo.CustID, memo.ID);
    lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for %s : %s by : %m."), {kind, party, M(signedAmount)});
    lines.AddSQL(QStringLiteral("UPDATE AP SET Bal = ROUND(IFNULL(Bal, 0) - :Amount, 2) WHERE Reference = :Reference "
                                "AND \"Type\" = 'IN'"),
                 {{QStringLiteral("Amount"), QVariant::fromValue(signedAmount)}, {QStringLiteral("Reference"), memo.Reference}});
}

// The payables row keeps the customer payee.
void TCustomAPDRCRBatch::AddLedgerRowSQL(TSQLLines &lines, const TMemoLineBase &line)
{
    const auto &memo = static_cast<const TAPMemoLine &>(line);
    const auto [kind, party] = payee(memo.CustID, memo.ID);
    lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for %s : %s."),
                       {memo.DRCR() == QLatin1String("D") ? QStringLiteral("Debit") : QStringLiteral("Credit"),
                        M(memo.Amount()), kind, party});
    TSQLStatement st;
    APInsertSQL({memo.ID, memo.InvNo, memo.Reference, {}, memo.Desc, memo.DRCR() + QLatin1Char('R'), Batch(), memo.Entity(),
                 {}, memo.Date, {}, {}, {}, Money(), memo.Amount(), Money(), Money(), memo.CustID},
                st);
    lines.AddSQL(st);
}

void TAdsAPDRCRBatch::Load()
{
    TCustomBatch::Load();
    db::Query inv(Connection());
    inv.setSql(QStringLiteral("SELECT InvNo, Entity FROM AP WHERE Reference = :Reference AND \"Type\" = 'IN'"));
    LoadMemos(QStringLiteral("CustID"), [&inv](TMemoLineBase &line, db::Query &row) {
        auto &m = static_cast<TAPMemoLine &>(line);
        m.CustID = row[QStringLiteral("CustID")].asString();
        inv.close();
        inv.setParam(QStringLiteral("Reference"), m.Reference);
        inv.open();
        if (!inv.eof()) {
            m.InvNo = inv[QStringLiteral("InvNo")].asString();
            m.SetEntity(inv[QStringLiteral("Entity")].asString());
        }
    });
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

const TCustomApplyBatch::TApplyLedger &TCustomAPUNBatch::Ledger() const
{
    // Payables apply credits, under the AP period.
    static const TApplyLedger ledger{QStringLiteral("AP"), QStringLiteral("Accounts Payable Unapplied Credits"),
                                     QStringLiteral("AP Apply Unapplied Credits"), 17, &TdmCustomDataAccess::GetAPPeriod};
    return ledger;
}

// Payables name an item by its list, not its type.
QString TCustomAPUNBatch::Word(const TApplyLine &, bool credit) const
{
    return credit ? QStringLiteral("Credit") : QStringLiteral("Invoice");
}

// A credit's mark is below 0 and not past its balance; an invoice's above
// 0 and not past its own. A party of either kind pays.
Money TCustomAPUNBatch::VerifyItem(const TApplyLine &item, bool credit)
{
    const auto &line = static_cast<const TAPLine &>(item);
    verifyPayee(GetDataAccess(), line.CustID, line.ID);
    if (credit ? line.ToApply < line.Bal : line.ToApply > line.Bal)
        throw EPostingVerifyFail(6220, {credit ? 17 : 7}, {line.Desc.trimmed()});
    if (credit ? line.ToApply > Money() : line.ToApply < Money())
        throw EPostingVerifyFail(6221, {credit ? 17 : 7}, {line.Desc.trimmed()});
    return credit ? -line.ToApply : line.ToApply;
}

// Payables date the rows today and match the invoice by number too.
void TCustomAPUNBatch::AddApplicationSQL(TSQLLines &lines, const TApplyLine &item, bool credit, const QDate &today)
{
    const auto &line = static_cast<const TAPLine &>(item);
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
    LoadItems(
        [customer](bool credits) {
            return QStringLiteral("SELECT A.ID, A.Reference, A.InvNo, A.[Date], A.[Desc], A.Bal, A.Amt, A.Entity, A.InvSeq, "
                                  "A.ToApply, A.CustID FROM AP A WHERE A.Bal <> 0 AND A.Amt %1 0 AND A.ToApply <> 0 AND %2 = "
                                  ":Party ORDER BY %3")
                .arg(credits ? QStringLiteral("<") : QStringLiteral(">"),
                     customer ? QStringLiteral("A.CustID") : QStringLiteral("A.ID"), QLatin1String(db::RecNoColumn));
        },
        customer ? CustomerID() : VendorID(),
        [](TApplyLine &item, db::Query &q) {
            auto &l = static_cast<TAPLine &>(item);
            l.InvSeq = q[QStringLiteral("InvSeq")].asString();
            l.ToApply = q[QStringLiteral("ToApply")].asMoney();
            l.CustID = q[QStringLiteral("CustID")].asString();
        });
}

} // namespace zarn::posting
