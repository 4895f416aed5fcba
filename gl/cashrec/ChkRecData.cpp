// The reconciliation's figures by sums and its writes by guarded updates.
// Ledger writes: the reconciliation's ticks on posted bank rows (GL CURREC,
// REC); they mark what the bank statement shows and post nothing.
#include "zarn/gl/ChkRec.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/gl/GLText.h"

namespace zarn::gl {

using db::Money;

namespace {

// Works out the figures of a cash account's reconciliation up to a statement date and changes the
// marks on its ledger rows. ToggleTick and SetTicks put a provisional X in CURREC, CancelTicks
// clears it, and Post copies it to REC, after which the row no longer counts as open. Each of
// these ends its write with Recalc, which reads the sums again and leaves the difference to
// CalcVariance.
constexpr int kChkRecNotFound = 6006;
constexpr int kAccountText = 82;

// Needs :A and :D bound by whoever uses it. The closing blank lets further conditions be appended.
const char *const kOpenRows = "FROM GL G WHERE G.REC IS NULL AND G.ACCT = :A AND G.\"DATE\" <= :D ";
// Unticked has several forms: CancelTicks leaves null, while ToggleTick and SetTicks leave a
// blank.
const char *const kUnticked = "AND (G.CURREC IS NULL OR G.CURREC = '' OR G.CURREC = ' ') ";

// A SUM over no rows is null and counts as zero here. Rounding to four decimals removes the noise
// of the way through double.
Money asMoney(const QVariant &v) { return v.isNull() ? Money() : Money::fromDouble(v.toDouble()).rounded(4); }

} // namespace

QString ChkRecListSql(bool deposits)
{
    return rs("SELECT G.REF, G.\"DATE\", G.BATCH, G.\"DESC\", G.DEBIT, G.CREDIT, G.CURREC, G.SOURCE ") + rs(kOpenRows) +
           (deposits ? rs("AND G.DEBIT <> 0 ") : rs("AND G.CREDIT <> 0 "));
}

// Checks the account but computes nothing; the figures come with the first Recalc or
// SetStatementDate.
TChkRecData::TChkRecData(db::ConnectionPtr con, QString cashAcct, QDate statementDate)
    : con_(std::move(con)), cashAcct_(std::move(cashAcct)), stmtDate_(statementDate)
{
    if (con_->scalar(rs("SELECT COUNT(*) FROM ACCT WHERE ACCT = :A"), {{rs("A"), cashAcct_}}).toInt() == 0)
        throw EZarnException(kChkRecNotFound, {kAccountText});
}

void TChkRecData::SetStatementDate(QDate date)
{
    stmtDate_ = date;
    Recalc();
}

void TChkRecData::SetBankBalance(Money balance)
{
    // No query is needed, since the bank balance enters only the variance.
    sum_.bankBal = balance;
    CalcVariance();
}

void TChkRecData::Recalc()
{
    const db::Params p{{rs("A"), cashAcct_}, {rs("D"), stmtDate_}};
    const QVariantList open = con_->row(
        rs("SELECT SUM(CASE WHEN G.DEBIT <> 0 THEN G.DEBIT ELSE 0 END), "
           "SUM(CASE WHEN G.CREDIT <> 0 THEN G.CREDIT ELSE 0 END) ") +
            rs(kOpenRows) + rs(kUnticked),
        p);
    sum_.debits = asMoney(open.value(0));
    sum_.credits = asMoney(open.value(1));
    const QVariantList moved =
        con_->row(rs("SELECT SUM(DEBIT), SUM(CREDIT) FROM GL WHERE ACCT = :A AND \"DATE\" <= :D"), p);
    const QVariantList begin = con_->row(rs("SELECT BEGDR, BEGCR FROM ACCT WHERE ACCT = :A"), {{rs("A"), cashAcct_}});
    sum_.acctBal = (asMoney(begin.value(0)) - asMoney(begin.value(1))) + (asMoney(moved.value(0)) - asMoney(moved.value(1)));
    CalcVariance();
}

// Unticked entries are in the ledger but not yet on the statement, so they are taken out again.
// With an account balance of 1000, open debits of 200, open credits of 50 and a bank balance of
// 850, the variance is 1000 - 200 + 50 - 850 = 0.
void TChkRecData::CalcVariance() { sum_.variance = sum_.acctBal - sum_.debits + sum_.credits - sum_.bankBal; }

bool TChkRecData::ToggleTick(double ref)
{
    const QVariantList row = con_->row(rs("SELECT CURREC, DEBIT, CREDIT, REC FROM GL WHERE REF = :R AND ACCT = :A"),
                                       {{rs("R"), ref}, {rs("A"), cashAcct_}});
    // An unknown entry, or one whose REC is already set, cannot be ticked.
    if (row.isEmpty() || !row.value(3).isNull())
        return false;
    const bool ticked = row.value(0).toString() == rs("X");
    // Guarded on the value read: a row another window changed meanwhile is
    // left as that window set it.
    const int changed = con_->execute(
        rs("UPDATE GL SET CURREC = :N WHERE REF = :R AND ACCT = :A AND REC IS NULL AND ") +
            (ticked ? rs("CURREC = 'X'") : rs("(CURREC IS NULL OR CURREC <> 'X')")),
        {{rs("N"), ticked ? rs(" ") : rs("X")}, {rs("R"), ref}, {rs("A"), cashAcct_}});
    Recalc();
    return changed > 0 ? !ticked : ticked;
}

int TChkRecData::SetTicks(const QList<double> &refs, bool tick)
{
    db::Transaction tx(*con_);
    // The guard skips rows already in the wanted state, so the result counts the rows changed, not
    // the refs passed in.
    const QString sql = rs("UPDATE GL SET CURREC = :N WHERE REF = :R AND ACCT = :A AND REC IS NULL AND ") +
                        (tick ? rs("(CURREC IS NULL OR CURREC <> 'X')") : rs("CURREC = 'X'"));
    int n = 0;
    for (double ref : refs)
        n += con_->execute(sql, {{rs("N"), tick ? rs("X") : rs(" ")}, {rs("R"), ref}, {rs("A"), cashAcct_}});
    tx.commit();
    Recalc();
    return n;
}

int TChkRecData::Post()
{
    db::Transaction tx(*con_);
    // Ticks on rows dated after the statement stay provisional.
    const int n = con_->execute(rs("UPDATE GL SET REC = CURREC WHERE REC IS NULL AND ACCT = :A AND \"DATE\" <= :D "
                                   "AND CURREC = 'X'"),
                                {{rs("A"), cashAcct_}, {rs("D"), stmtDate_}});
    tx.commit();
    Recalc();
    return n;
}

int TChkRecData::CancelTicks()
{
    db::Transaction tx(*con_);
    // Matches each open row up to the date, ticked or not, and the returned count includes them
    // all.
    const int n = con_->execute(rs("UPDATE GL SET CURREC = NULL WHERE REC IS NULL AND ACCT = :A AND \"DATE\" <= :D"),
                                {{rs("A"), cashAcct_}, {rs("D"), stmtDate_}});
    tx.commit();
    Recalc();
    return n;
}

} // namespace zarn::gl
