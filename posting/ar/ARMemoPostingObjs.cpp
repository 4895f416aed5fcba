#include "zarn/posting/ARMemoPostingObjs.h"

#include "ARPostingText.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/posting/ARBuckets.h"
#include "zarn/posting/SQLHelpers.h"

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

TARMemoLine::TARMemoLine(TCustomDRCRBatch *batch) : TMemoLineBase(batch) {}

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

// A receivables memo names the kind of document it adjusts.
QString TARMemoLine::Described() const
{
    return QStringLiteral("%1 : %2 for Customer : %3").arg(DocName(), InvNo.trimmed(), ID.trimmed());
}

// Receivables word the check by the language library's memo texts.
QString TARMemoLine::CheckingText() const
{
    const int checking = DRCR() == QLatin1String("D") ? 10010 : DRCR() == QLatin1String("C") ? 10012 : 10011;
    return ZarnFormat(LoadZarnResString(checking), {money(Amount()), InvNo.trimmed(), ID.trimmed()});
}

// Only a customer takes a receivables memo.
void TARMemoLine::VerifyParty()
{
    if (ID.trimmed().isEmpty())
        Fail(6105, {92});
    verifyCustomer(*DataAccess(), ID);
}

// An invoice, late charge or unapplied payment of a customer with a
// balance record, exactly one of its reference and type.
void TARMemoLine::VerifyDocument()
{
    TdmCustomDataAccess &da = *DataAccess();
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
}

const TCustomDRCRBatch::TMemoLedger &TCustomARDRCRBatch::Ledger() const
{
    // Receivables debit a credit memo to its account and credit the control
    // account with it; a memo may post to the discount account too.
    static const TMemoLedger ledger{QStringLiteral("AR"),
                                    QStringLiteral("Accounts Receivable"),
                                    QStringLiteral("A/R DR/CR Memos Posted"),
                                    kARMemoOverrideRight,
                                    10009,
                                    &TdmCustomDataAccess::GetARMemoPrn,
                                    &TdmCustomDataAccess::GetARAcct,
                                    6200,
                                    {caCSHAcct, caARDiscAcct},
                                    false};
    return ledger;
}

// Receivables ask for rights before refusing an empty run, and check the
// control account before the period.
void TCustomARDRCRBatch::VerifyRun(TdmCustomDataAccess &da)
{
    VerifyJournalPrinted();
    if (LineCount() == 0)
        Fail(6199, {10009});
    VerifySystemAccount(*this, &TdmCustomDataAccess::GetARAcct, 252, true);
    VerifyOpenPeriod(da, Period());
}

// A debit raises what an invoice owes and lowers what a payment holds.
void TCustomARDRCRBatch::AddBalanceMoveSQL(TSQLLines &lines, const TMemoLineBase &line)
{
    const auto &memo = static_cast<const TARMemoLine &>(line);
    const bool payment = memo.Type == QLatin1String("UN");
    const Money signedAmount = (memo.DRCR() == QLatin1String(payment ? "C" : "D")) ? memo.Amount() : -memo.Amount();
    lines.AddStatusFmt(QStringLiteral("Adjusting the Balance for %s : %s for Customer : %s by : %m."),
                       {memo.DocName(), memo.InvNo.trimmed(), memo.ID.trimmed(), M(signedAmount)});
    lines.AddSQL(QStringLiteral("UPDATE AR SET Bal = ROUND(IFNULL(Bal, 0) + :Amount, 2) WHERE Reference = :Reference "
                                "AND [Type] = :Type"),
                 {{QStringLiteral("Amount"), QVariant::fromValue(signedAmount)},
                  {QStringLiteral("Reference"), memo.Reference},
                  {QStringLiteral("Type"), memo.Type}});
}

// The receivables row keeps the document's order link.
void TCustomARDRCRBatch::AddLedgerRowSQL(TSQLLines &lines, const TMemoLineBase &line)
{
    const auto &memo = static_cast<const TARMemoLine &>(line);
    lines.AddStatusFmt(QStringLiteral("Added %s record for : %m for Customer : %s."),
                       {memo.DRCR() == QLatin1String("D") ? QStringLiteral("Debit") : QStringLiteral("Credit"),
                        M(memo.Amount()), memo.ID.trimmed()});
    TSQLStatement st;
    ARInsertSQL({Batch(), memo.Entity(), memo.ID, memo.InvNo, memo.Reference, memo.DRCR() + QLatin1Char('R'), memo.Desc,
                 memo.Date, memo.Amount(), Money(), memo.OEDT, QDate()},
                st);
    lines.AddSQL(st);
}

// Receivables keep the customer's balance: a payment's credit, else the
// document's bucket, aged by the document as the balance recompute ages it.
void TCustomARDRCRBatch::AddAfterMemoSQL(TSQLLines &lines, const TMemoLineBase &line)
{
    const auto &memo = static_cast<const TARMemoLine &>(line);
    const bool debit = memo.DRCR() == QLatin1String("D");
    if (memo.Type == QLatin1String("UN"))
        AddCustCreditSQL(lines, memo.ID, debit ? -memo.Amount() : memo.Amount());
    else
        AddCustBalBucketSQL(lines, GetDataAccess(), memo.ID, memo.Amount(), memo.DocDate.isValid() ? memo.DocDate : memo.Date,
                            memo.DRCR() == QLatin1String("C"), false, memo.Date);
}

void TAdsARDRCRBatch::Load()
{
    TCustomBatch::Load();
    db::Query doc(Connection());
    doc.setSql(QStringLiteral("SELECT InvNo, Entity, [Type], OEDT, [Date] FROM AR WHERE Reference = :Reference "
                              "AND [Type] = :Type"));
    LoadMemos(QStringLiteral("[Type]"), [&doc](TMemoLineBase &line, db::Query &row) {
        auto &m = static_cast<TARMemoLine &>(line);
        m.MemoType = row[QStringLiteral("Type")].asString();
        doc.close();
        doc.setParam(QStringLiteral("Reference"), m.Reference);
        doc.setParam(QStringLiteral("Type"), m.MemoType);
        doc.open();
        if (!doc.eof()) {
            m.InvNo = doc[QStringLiteral("InvNo")].asString();
            m.SetEntity(doc[QStringLiteral("Entity")].asString());
            m.Type = doc[QStringLiteral("Type")].asString();
            m.OEDT = doc[QStringLiteral("OEDT")].asString();
            if (!doc[QStringLiteral("Date")].isNull())
                m.DocDate = doc[QStringLiteral("Date")].asDate();
        }
    });
}

// ---- applications ------------------------------------------------------------------------

TCustomARUNBatch::~TCustomARUNBatch() = default;

void TCustomARUNBatch::Clear()
{
    TCustomApplyBatch::Clear();
    customerID_.clear();
    date_ = {};
}

const TCustomApplyBatch::TApplyLedger &TCustomARUNBatch::Ledger() const
{
    // Receivables apply payments (and credit invoices), under the AR period.
    static const TApplyLedger ledger{QStringLiteral("AR"), QStringLiteral("Accounts Receivable Unapplied Payments"),
                                     QStringLiteral("AR Apply Unapplied Payments"), 283, &TdmCustomDataAccess::GetARPeriod};
    return ledger;
}

// Receivables date their applications, inside the period.
void TCustomARUNBatch::VerifyApplicationDate(TdmCustomDataAccess &da, const QString &period)
{
    if (!da.IsDateInPeriod(period, date_))
        Fail(6123);
}

// Receivables name an item by its type.
QString TCustomARUNBatch::Word(const TApplyLine &item, bool) const
{
    return static_cast<const TARLine &>(item).Type;
}

// Nothing dated after the application; a credit invoice's balance and
// mark are below zero: turned, they count as a payment's.
Money TCustomARUNBatch::VerifyItem(const TApplyLine &item, bool payment)
{
    const auto &line = static_cast<const TARLine &>(item);
    verifyCustomer(GetDataAccess(), line.ID);
    if (line.Date > date_)
        FailText(payment ? QStringLiteral("Date is earlier than the Payment.") : QStringLiteral("Date is earlier than the Invoice."));
    const bool turned = payment && line.Type == QLatin1String("IN");
    const Money amount = turned ? -line.UnApplAmt : line.UnApplAmt;
    const Money balance = turned ? -line.Bal : line.Bal;
    if (amount > balance)
        throw EPostingVerifyFail(payment ? 6291 : 6292, {}, {money(amount), money(balance)});
    if (amount < Money())
        throw EPostingVerifyFail(6221, {payment ? 283 : 7}, {line.Desc.trimmed()});
    return amount;
}

// Receivables date the rows by the application and move the customer's
// buckets or credit with them.
void TCustomARUNBatch::AddApplicationSQL(TSQLLines &lines, const TApplyLine &item, bool payment, const QDate &)
{
    const auto &line = static_cast<const TARLine &>(item);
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
    LoadItems(
        [](bool payments) {
            return QStringLiteral("SELECT A.ID, A.Reference, A.InvNo, A.[Date], A.[Desc], A.Bal, A.Amt, A.[Type], "
                                  "A.UnApplAmt, A.Entity, A.OEDT FROM AR A WHERE %1 AND UnApplAmt <> 0 AND ID = :Party "
                                  "ORDER BY %2")
                .arg(payments ? QStringLiteral("((\"Type\" = 'UN') OR ((\"Type\" = 'IN') AND (Bal < 0))) AND Bal <> 0")
                              : QStringLiteral("\"Type\" IN ('IN', 'LC') AND Bal > 0"),
                     QLatin1String(db::RecNoColumn));
        },
        CustomerID(),
        [](TApplyLine &item, db::Query &q) {
            auto &l = static_cast<TARLine &>(item);
            l.Type = q[QStringLiteral("Type")].asString();
            l.UnApplAmt = q[QStringLiteral("UnApplAmt")].asMoney();
            l.OEDT = q[QStringLiteral("OEDT")].asString();
        });
}

} // namespace zarn::posting
