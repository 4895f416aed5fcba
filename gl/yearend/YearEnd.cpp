// The year-end commands, each one unit of work on the program's connection.
// Ledger writes: takes back a close's closing rows and purges a closed year's
// rows once their sums are carried into the accounts (GL); corrections of the
// close, not postings.
#include "zarn/gl/YearEnd.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/gl/GLMain.h"
#include "zarn/gl/GLText.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/ui/Prompt.h"

#include <map>

namespace zarn::gl {

using db::Money;

namespace {

constexpr int kInUse = 6115;
constexpr int kAccountsText = 1003;
constexpr int kOperationFailed = 6049;

// Closes the please-wait box however the work ends.
struct PleaseWaitScope {
    // A local of this type must sit in its own braces: the box closes when the block ends, also
    // when an exception passes through, and so before any message shown after the block.
    explicit PleaseWaitScope(const QString &text) { PleaseWait(text); }
    ~PleaseWaitScope() { PleaseWaitEnd(); }
};

QString joinLines(const QStringList &lines) { return lines.join(QLatin1Char('\n')); }

void run(db::Connection &con, const sqlstatements::TSQLStatement &s) { con.execute(s.Text, s.Params); }

} // namespace

// Takes the first two digits of the period as the current year and steps back one. Period "2405"
// gives yy "23", year "2023" and closing period "2312", or "2313" when acctPds is exactly 13. An
// empty period reads as year 00 and so takes the branch for 99.
TClosingYear ComputeClosingYear(const QString &glPeriod, int acctPds)
{
    TClosingYear y;
    const int current = glPeriod.left(2).toInt();
    // Year 00 closes 99: "%02d" of -1 sorts before "0".
    if (current - 1 < 0) {
        y.yy = rs("99");
        y.year = rs("1999");
    } else {
        // The zero padding keeps yy two characters long, which the period strings and the text
        // comparison on the next line depend on. For current year 06 this gives "05", hence 2005,
        // while "80" and above fall in the 1900s.
        y.yy = QStringLiteral("%1").arg(current - 1, 2, 10, QLatin1Char('0'));
        y.year = (y.yy < rs("80") ? rs("20") : rs("19")) + y.yy;
    }
    y.closingPeriod = y.yy + (acctPds == 13 ? rs("13") : rs("12"));
    return y;
}

TfrmEOYClose::TfrmEOYClose(db::ConnectionPtr con, QString userName)
    : con_(std::move(con)), userName_(std::move(userName))
{
}

// Read afresh from Sys at each call, never cached. The work methods call it after their first
// update of Sys, so the year they act on cannot be moved by another program before they commit.
TClosingYear TfrmEOYClose::ClosingYear()
{
    const QVariantList row = con_->row(rs("SELECT GLPERIOD, ACCTPDS FROM Sys"));
    return ComputeClosingYear(row.value(0).toString(), row.value(1).toInt());
}

bool TfrmEOYClose::ClosingBatchExists()
{
    const TClosingYear y = ClosingYear();
    return con_->scalar(rs("SELECT COUNT(*) FROM BATCHTTL WHERE CLOSING = :T AND PERIOD = :P AND BATCHTYPE = 'GL'"),
                        {{rs("T"), true}, {rs("P"), y.closingPeriod}})
               .toInt() > 0;
}

// Steps on the Sys row first: a second program closing the same year waits
// here until the first has committed, and then sees what it wrote.
void TfrmEOYClose::claimSys() { con_->execute(rs("UPDATE Sys SET GLPERIOD = GLPERIOD")); }

// A delete that fails stops the unit, which then leaves the ledger as it
// was: a year closed or purged with its old rows still in place would be
// wrong without a word.
void TfrmEOYClose::deleteLines(const QStringList &lines, const db::Params &params)
{
    // ExecSQLLines reports a failure by its result, not by throwing, so the result has to be
    // turned into an exception here; otherwise the caller would run on to its commit.
    QString failure;
    if (!ExecSQLLines(*con_, lines, params, &failure))
        throw EZarnException(kOperationFailed, {}, {failure});
}

// Shared by create and undo, and to be called inside their transaction. Clearing REINIT makes a
// purge answer 6298 until it is set again, which is right because the closing rows that justified
// it are deleted here. BATCHTTL is not touched.
int TfrmEOYClose::removeClosingEntries(const TClosingYear &y)
{
    con_->execute(rs("UPDATE Sys SET REINIT = :F"), {{rs("F"), false}});
    deleteLines({rs("DELETE FROM GL"), rs("WHERE PERIOD BETWEEN :S AND :E AND CLOSING = :T")},
                {{rs("S"), y.first()}, {rs("E"), y.last()}, {rs("T"), true}});
    // Counted after the delete, so only the year's ordinary rows are in the result. Zero tells the
    // create command that there is nothing to close.
    return con_->scalar(rs("SELECT COUNT(*) FROM GL G WHERE G.PERIOD >= :S AND G.PERIOD <= :E"),
                        {{rs("S"), y.first()}, {rs("E"), y.last()}})
        .toInt();
}

// A credit line for `a`, then a debit line for `b`, each only when not 0.
void TfrmEOYClose::appendClosingLines(const QString &acct, const QString &desc, Money a, Money b)
{
    auto line = [&](Money debit, Money credit) {
        posting::TBatchDetInsertValues v;
        v.Acct = acct;
        v.Date = date_;
        v.Period = period_;
        v.Batch = batch_;
        v.Desc = rs("Closing ") + desc;
        v.Source = rs("GL");
        v.UserName = userName_;
        v.Debit = debit;
        v.Credit = credit;
        sqlstatements::TSQLStatement s;
        posting::BatchDetInsertSQL(v, s);
        run(*con_, s);
    };
    if (!a.isZero())
        line(Money(), a);
    if (!b.isZero())
        line(b, Money());
}

// Works in a fixed order: claim the Sys row, refuse a second batch, drop earlier closing rows, sum
// the year by account, write the reversing lines, write the retained earnings side, then the batch
// header with the totals. Any throw on the way leaves before the commit.
QString TfrmEOYClose::CreateClosingBatchWork()
{
    db::Transaction tx(*con_);
    claimSys();
    const TClosingYear y = ClosingYear();
    // Asked again although CreateClosingBatch has asked already: another program may have made the
    // batch while the question stood on the screen. Only the answer obtained after claimSys
    // counts.
    if (ClosingBatchExists())
        throw EZarnException(6296, {}, {y.year});
    date_ = con_->scalar(rs("SELECT \"END\" FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), y.closingPeriod}}).toDate();
    // Earlier closing rows must be gone before the sums are taken, since they would offset the
    // very balances that are to be closed.
    if (removeClosingEntries(y) == 0)
        throw EZarnException(6297, {}, {y.year});

    period_ = y.closingPeriod;
    batch_ = TSysNumbers(con_).NextBatchNumber(8);

    struct Sums {
        QString acct, desc;
        Money debit, credit;
    };
    // The sums are held in memory because they are needed twice, for the reversing lines and for
    // retained earnings by entity, and so that the query is finished before the inserts begin.
    std::vector<Sums> sums;
    {
        // Picks only income, expense and cost-of-sales accounts. The join drops ledger rows whose
        // account is not in ACCT. Debits and credits stay separate sums, as both sides are
        // reversed.
        db::Query q(con_, joinLines({rs("SELECT A.ACCT, B.\"DESC\", SUM(A.CREDIT) AS CREDIT, SUM(A.DEBIT) AS DEBIT"),
                                      rs("FROM GL A, ACCT B"),
                                      rs("WHERE A.ACCT = B.ACCT AND A.PERIOD BETWEEN :S AND :E AND"),
                                      rs("  B.\"TYPE\" IN ('EX', 'IN', 'CS')"), rs("GROUP BY A.ACCT, B.\"DESC\""),
                                      rs("ORDER BY A.ACCT")}));
        q.setParam(rs("S"), y.first());
        q.setParam(rs("E"), y.last());
        q.open();
        for (; !q.eof(); q.next())
            sums.push_back({q[rs("ACCT")].asString(), q[rs("DESC")].asString(), q[rs("DEBIT")].asMoney().rounded(2),
                            q[rs("CREDIT")].asMoney().rounded(2)});
    }

    // Each side is reversed in full: the debits are credited back and the
    // credits debited back.
    Money batchDebit, batchCredit;
    // An account with debits of 50 and credits of 1000 gets a credit line of 50 and a debit line
    // of 1000. The batch totals therefore grow crosswise: batchCredit by the debits, batchDebit by
    // the credits.
    for (const Sums &s : sums) {
        appendClosingLines(s.acct, s.desc, s.debit, s.credit);
        batchCredit += s.debit;
        batchDebit += s.credit;
    }

    const QVariantList sysRow = con_->row(rs("SELECT REACCT, MULTIACCT FROM Sys"));
    const QString reAcct = sysRow.value(0).toString();
    if (!sysRow.value(1).toBool()) {
        // Works on copies because the netting changes its arguments, while the gross totals are
        // still needed for the header. With 1000 debited back and 600 credited back, a net debit
        // of 400 remains and is passed as the credit amount.
        Money netDebit = batchDebit, netCredit = batchCredit;
        NormalizeCurrDRCR(netDebit, netCredit);
        // A profit (more debited back than credited) credits retained earnings.
        appendClosingLines(reAcct, QString(), netDebit, netCredit);
        // Continues the crosswise rule: the 400 written as a credit lifts batchCredit from 600 to
        // 1000, level with batchDebit.
        batchCredit += netDebit;
        batchDebit += netCredit;
    } else {
        // With several entities, an entity segment starting with E in the retained earnings
        // account stands for the entity of each closed account; its cost centre and account
        // segments are kept. Otherwise every line goes to that one account as it is.
        const bool placeholder = EntityOfAccount(reAcct).toUpper().startsWith(QLatin1Char('E'));
        for (const Sums &s : sums) {
            Money d = s.debit, c = s.credit;
            // Here the account's own balance is netted, so the arguments are swapped when passed
            // on. Debits of 50 and credits of 1000 leave c at 950, which credits retained
            // earnings; with the 50 credited above, that matches the 1000 debited.
            NormalizeCurrDRCR(d, c);
            const QString re = placeholder
                                   ? BuildFullAccount(EntityOfAccount(s.acct), CostCentreOfAccount(reAcct),
                                                      AccountOfAccount(reAcct))
                                   : reAcct;
            appendClosingLines(re, s.desc, c, d);
            batchCredit += c;
            batchDebit += d;
        }
    }

    posting::TBatchTTLInsertValues h;
    h.Batch = batch_;
    h.BatchType = rs("GL");
    h.Period = period_;
    h.Date = date_;
    h.Debits = batchDebit;
    h.Credits = batchCredit;
    h.Total = batchDebit;
    // This flag, together with type GL and the closing period, is what ClosingBatchExists looks
    // for. Without it a second batch could be made for the same year.
    h.Closing = true;
    h.PrnJrnl = false;
    sqlstatements::TSQLStatement s;
    posting::BatchTTLInsertSQL(h, s);
    run(*con_, s);
    tx.commit();
    return batch_.trimmed();
}

int TfrmEOYClose::UndoYearEndWork()
{
    db::Transaction tx(*con_);
    claimSys();
    const int left = removeClosingEntries(ClosingYear());
    tx.commit();
    return left;
}

// Carries balance-sheet movements into the opening balances, deletes the year's rows, zeroes the
// income-type accounts and nets the openings of the rest. The sums must be read and added before
// the delete, because afterwards the movements exist nowhere else.
void TfrmEOYClose::PurgeYearWork()
{
    // Asked of the lock service: nobody may be editing an account meanwhile.
    if (con_->otherSessionLocksIn(rs("ACCT")))
        throw EZarnException(kInUse, {kAccountsText});
    db::Transaction tx(*con_);
    // The claim of the posted close: a second purge finds REINIT cleared.
    if (con_->execute(rs("UPDATE Sys SET REINIT = :F WHERE REINIT = :T"), {{rs("F"), false}, {rs("T"), true}}) == 0)
        throw EZarnException(6298);
    // Read after the update of REINIT, which already holds the Sys row, so claimSys is not needed
    // in this unit.
    const TClosingYear y = ClosingYear();
    const db::Params range{{rs("S"), y.first()}, {rs("E"), y.last()}};

    struct Move {
        QString acct;
        Money debit, credit;
    };
    std::vector<Move> moves;
    {
        db::Query q(con_, joinLines({rs("SELECT G.ACCT, SUM(G.DEBIT) AS DEBIT, SUM(G.CREDIT) AS CREDIT"),
                                      rs("FROM GL G, ACCT A"), rs("WHERE G.ACCT = A.ACCT AND G.PERIOD BETWEEN :S AND :E"),
                                      rs("  AND A.\"TYPE\" NOT IN ('EX', 'IN', 'CS')"), rs("GROUP BY G.ACCT")}));
        q.setParam(rs("S"), y.first());
        q.setParam(rs("E"), y.last());
        q.open();
        for (; !q.eof(); q.next())
            moves.push_back({q[rs("ACCT")].asString(), q[rs("DEBIT")].asMoney(), q[rs("CREDIT")].asMoney()});
    }
    // Adds to the opening balances instead of replacing them, so what earlier years left stays in.
    // COALESCE matters because adding to a null would give null and lose the amount.
    for (const Move &m : moves)
        con_->execute(rs("UPDATE ACCT SET BEGDR = COALESCE(BEGDR, 0) + :D, BEGCR = COALESCE(BEGCR, 0) + :C "
                         "WHERE ACCT = :A"),
                      {{rs("D"), QVariant::fromValue(m.debit)}, {rs("C"), QVariant::fromValue(m.credit)},
                       {rs("A"), m.acct}});
    // Covers periods 01 to 13 and removes closing and ordinary rows alike.
    deleteLines({rs("DELETE FROM GL WHERE PERIOD BETWEEN :S AND :E")}, range);
    con_->execute(rs("UPDATE ACCT SET BEGDR = 0, BEGCR = 0, CURDR = 0, CURCR = 0, OLDDR = 0, OLDCR = 0 "
                     "WHERE \"TYPE\" IN ('IN', 'CS', 'EX')"));
    // Leaves each opening balance on one side only: 500 debit and 200 credit become 300 and 0,
    // equal sides become 0 and 0. Both CASE expressions see the values from before the update, as
    // standard SQL does, so the new BEGDR does not disturb the computing of BEGCR.
    con_->execute(rs("UPDATE ACCT SET "
                     "BEGDR = CASE WHEN COALESCE(BEGDR, 0) >= COALESCE(BEGCR, 0) "
                     "THEN COALESCE(BEGDR, 0) - COALESCE(BEGCR, 0) ELSE 0 END, "
                     "BEGCR = CASE WHEN COALESCE(BEGCR, 0) > COALESCE(BEGDR, 0) "
                     "THEN COALESCE(BEGCR, 0) - COALESCE(BEGDR, 0) ELSE 0 END, "
                     "CURDR = 0, CURCR = 0, OLDDR = 0, OLDCR = 0 "
                     "WHERE \"TYPE\" IS NULL OR \"TYPE\" NOT IN ('EX', 'IN', 'CS')"));
    tx.commit();
}

void TfrmEOYClose::CreateClosingBatch()
{
    const TClosingYear y = ClosingYear();
    bool exists = false;
    {
        // The inner braces take the wait box down before the refusal or the question appears.
        PleaseWaitScope wait(LoadZarnResString(13037));
        exists = ClosingBatchExists();
    }
    if (exists)
        throw EZarnException(6296, {}, {y.year});
    if (!ui::confirm(13040, ZarnFormat(LoadZarnResString(13040), {y.year})))
        return;
    QString batch;
    {
        PleaseWaitScope wait(ZarnFormat(LoadZarnResString(13035), {y.year}));
        batch = CreateClosingBatchWork();
    }
    ui::showMessage(ui::MessageKind::Info, 13041, ZarnFormat(LoadZarnResString(13041), {batch}));
}

void TfrmEOYClose::UndoYearEnd()
{
    if (!ui::confirm(13036, LoadZarnResString(13036)))
        return;
    {
        PleaseWaitScope wait(ZarnFormat(LoadZarnResString(13035), {ClosingYear().year}));
        UndoYearEndWork();
    }
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

// The lock and REINIT are tested here so that the user is not asked in vain, and once more in
// PurgeYearWork, because both can change while the question is open.
void TfrmEOYClose::PurgeYear()
{
    if (con_->otherSessionLocksIn(rs("ACCT")))
        throw EZarnException(kInUse, {kAccountsText});
    if (!con_->scalar(rs("SELECT REINIT FROM Sys")).toBool())
        throw EZarnException(6298);
    if (!ui::confirm(13042, LoadZarnResString(13042)))
        return;
    {
        PleaseWaitScope wait(LoadZarnResString(5177));
        PurgeYearWork();
    }
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

// Any mode other than 0 or 1 purges, so a new mode needs its own case. The errors thrown by the
// commands, and 6017 when there is no data module, are raised inside runGuarded.
void RunYearEnd(int mode)
{
    ui::runGuarded([mode] {
        TdmSys *dm = dmSys();
        if (!dm)
            throw EZarnException(6017);
        TfrmGLMain *main = TfrmGLMain::Instance();
        TfrmEOYClose form(dm->MainCon(), main ? main->FUserName : CurrentModuleUser().userName);
        switch (mode) {
        case 0:
            form.CreateClosingBatch();
            break;
        case 1:
            form.UndoYearEnd();
            break;
        default:
            form.PurgeYear();
            break;
        }
    });
}

void RunYearEndClose() { RunYearEnd(0); }
void RunYearEndUndo() { RunYearEnd(1); }

void RunYearEndPurge()
{
    auto warn = [](int n) {
        return ui::showMessage(ui::MessageKind::Warning, n, LoadZarnResString(n), ui::Button::Yes | ui::Button::No) ==
               ui::Button::Yes;
    };
    // A No to the first warning skips the second, and either No ends the command. PurgeYear then
    // puts its own question, so the purge takes three answers of Yes.
    if (warn(13043) && warn(13044))
        RunYearEnd(2);
}

} // namespace zarn::gl
