// The reconciliation window's own print: the cleared and open deposits and
// withdrawals up to the statement date, and the lines that lead from the
// statement balance to the GL balance.
#include "zarn/gl/ChkRecReport.h"

#include "zarn/base/TblSys.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/GLWidgets.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

#include <QLocale>
#include <algorithm>

namespace zarn::gl {

using db::Money;
using enum TAlignment;

namespace {

// The widths and alignments are matched by position: date, description, deposits, withdrawals. A
// new column needs an entry in both lists and in each row and title list below.
const TWidths kWidths{10, 35, 14, 14};
const TAligns kAligns{taCenter, taLeftJustify, taRightJustify, taRightJustify};

} // namespace

// The summary comes in by value, so the printed figures are those of the moment the report was
// asked for; only the ledger rows are read later, in MakeReport.
TChkRecReport::TChkRecReport(db::ConnectionPtr con, QString cashAcct, QDate statementDate, TRecSummary summary,
                             bool reconciledOnly)
    : con_(std::move(con)), cashAcct_(std::move(cashAcct)), stmtDate_(statementDate), sum_(summary),
      reconciledOnly_(reconciledOnly)
{
    Title = rs("Reconciliation Report");
    ReportWidth = CalcWidth(kWidths);
    // The statement's figures are page 1's options block, under the title.
    const QString dollars = rs("$ ");
    AdoptForm(reportcontrols::OptionLinesForm(
        {{rs("Statement Date"), QLocale().toString(stmtDate_, rs("dddd dd 'of' MMMM yyyy"))},
         {rs("Account"), cashAcct_},
         {rs("Statement Balance"), dollars + GLMoneyText(sum_.bankBal)},
         {rs("Account Balance"), dollars + GLMoneyText(sum_.acctBal)},
         {rs("Open Deposits"), dollars + GLMoneyText(sum_.debits)},
         {rs("Open Withdrawals"), dollars + GLMoneyText(sum_.credits)},
         {rs("Variance"), dollars + GLMoneyText(sum_.variance)},
         {rs("Showing"), reconciledOnly_ ? rs("Reconciled Ony") : rs("All")}},
        nullptr));
}

// The base header goes first, so the column titles and their double rule stand beneath it.
void TChkRecReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kWidths, kAligns, {rs("Date"), rs("Description"), rs("Deposits"), rs("Withdrawals")}, true);
    AddSeparators(kWidths, rs("===="));
}

// Prints one titled block with its totals and returns debits less credits: deposits of 200 give
// 200, withdrawals of 100 give -100. An empty list prints nothing, returns zero and leaves printed
// as it was.
Money TChkRecReport::PrintSection(const QString &title, const std::vector<Item> &items, bool &printed)
{
    if (items.empty())
        return Money();
    // The blank line parts a section from an earlier one, so the first section that has rows
    // starts without it.
    if (printed)
        AddLine(QString());
    printed = true;
    AddLine(title);
    Money debit, credit;
    for (const Item &i : items) {
        // A ledger description holds more than its column: it goes on over
        // the lines below instead of losing its end.
        AddColsWrapped(kWidths, kAligns,
                       {db::formatValue(db::FieldType::Date, i.date, {}), i.desc,
                        i.debit.isZero() ? QString() : GLMoneyText(i.debit),
                        i.credit.isZero() ? QString() : GLMoneyText(i.credit)});
        debit += i.debit;
        credit += i.credit;
    }
    AddSeparators(kWidths, rs("  --"));
    AddColsFixedWidths(kWidths, kAligns, {QString(), QString(), GLMoneyText(debit), GLMoneyText(credit)});
    return debit - credit;
}

// Reads the ledger once, deals the rows into four lists, then prints them and the closing lines.
// Success is the only return value; a failure leaves as an exception.
bool TChkRecReport::MakeReport()
{
    try {
        std::vector<Item> clearedDeposits, clearedWithdrawals, openDeposits, openWithdrawals;
        // Rows that already have a REC are left out, and the statement date itself is included.
        // CURREC holds the tick of the reconciliation in progress.
        db::Query q(con_, rs("SELECT G.\"DATE\", G.\"DESC\", G.DEBIT, G.CREDIT, G.CURREC FROM GL G "
                             "WHERE G.REC IS NULL AND G.ACCT = :A AND G.\"DATE\" <= :D ORDER BY G.REF"));
        q.setParam(rs("A"), cashAcct_);
        q.setParam(rs("D"), stmtDate_);
        q.open();
        for (; !q.eof(); q.next()) {
            const Item i{q[rs("DATE")].asDate(), q[rs("DESC")].asString(), q[rs("DEBIT")].asMoney(),
                         q[rs("CREDIT")].asMoney()};
            const bool ticked = q[rs("CURREC")].asString() == rs("X");
            // A debit other than zero makes a deposit, even a negative one; the rest, including a
            // row with both sides zero, go with the withdrawals.
            const bool deposit = !i.debit.isZero();
            (ticked ? (deposit ? clearedDeposits : clearedWithdrawals) : (deposit ? openDeposits : openWithdrawals))
                .push_back(i);
        }
        // The rows arrive in REF order and the sort is stable, so entries of the same date stay in
        // REF order.
        for (auto *list : {&clearedDeposits, &clearedWithdrawals, &openDeposits, &openWithdrawals})
            std::stable_sort(list->begin(), list->end(), [](const Item &a, const Item &b) { return a.date < b.date; });

        bool printed = false;
        PrintSection(rs("Cleared Deposits"), clearedDeposits, printed);
        PrintSection(rs("Cleared Withdrawals"), clearedWithdrawals, printed);
        Money openDep, openWd;
        if (!reconciledOnly_) {
            openDep = PrintSection(rs("Open Deposits"), openDeposits, printed);
            openWd = PrintSection(rs("Open Withdrawals"), openWithdrawals, printed);
        }
        if (printed) {
            AddLine(QString());
            // A width is held in a quint8, which ends at 255. Without the limit a report 300 wide
            // would wrap round to a rule of 44.
            AddSeparators({quint8(std::min(ReportWidth, 255))}, rs("-"));
            AddLine(QString());
        }
        auto closing = [&](const char *text, Money m) {
            AddColsFixedWidths(kWidths, kAligns, {QString(), rs(text), QString(), GLMoneyText(m)});
        };
        closing("Statement Balance", sum_.bankBal);
        closing("Deduct Open Deposits", openDep);
        closing("Add Open WithDrawals", openWd);
        closing("GL Balance", sum_.acctBal);
        return true;
    } catch (const EZarnException &) {
        // The program's own exceptions pass unchanged, so their number and text are not buried in
        // the general 6005 below.
        throw;
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
}

} // namespace zarn::gl
