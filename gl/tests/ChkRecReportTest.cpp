// The reconciliation window's print: its sections and closing lines.

#include "GLFixture.h"

#include "zarn/gl/ChkRec.h"
#include "zarn/gl/ChkRecReport.h"
#include "zarn/base/Print.h"
#include "zarn/base/ReportFit.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/GLWidgets.h"
#include "zarn/test/Artifacts.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zarn;
using db::Money;

namespace {

using gl::rs;

using ChkRecPrint = gltest::GLFixture;
using gltest::lineTexts;

// The amount of the closing line `label`, as printed.
QString closing(const QStringList &lines, const QString &label)
{
    // The first line that contains the label wins. Where the same words also occur in the options
    // block, the caller has to add the bar that follows the label in the closing line.
    for (const QString &l : lines)
        if (l.contains(label)) {
            const QStringList cols = l.split(QLatin1Char('|'));
            return cols.last().trimmed();
        }
    // Not an amount, so a comparison with an expected figure fails and shows the reason.
    return rs("(missing)");
}

// Prints the same reconciliation twice from one summary, first in full and then with the
// reconciled rows alone, so that differences between the two reports come from that choice.
TEST_F(ChkRecPrint, TheClosingLinesLeadFromTheStatementToTheLedgerAndReconciledOnlyLeavesOutTheOpenRows)
{
    const QString cash = scalar(rs("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01'")).toString();
    gl::TChkRecData d(dm->MainCon(), cash, QDate::currentDate());
    // The amount comes back below as the Statement Balance, in the options block and in the
    // closing lines.
    d.SetBankBalance(Money(1000));
    d.Recalc();
    // Tick the first cheque of the demo's AP batch.
    const double ref = scalar(rs("SELECT MIN(REF) FROM GL WHERE ACCT = :A AND BATCH = '    9802'"), {{rs("A"), cash}}).toDouble();
    // The ticked cheque gives the report a cleared withdrawal, a section that is expected under
    // both choices.
    d.ToggleTick(ref);

    struct Case {
        bool reconciledOnly;
        bool openSections;
    } cases[] = {{false, true}, {true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reconciledOnly);
        gl::TChkRecReport r(dm->MainCon(), cash, QDate::currentDate(), d.Summary(), c.reconciledOnly);
        ASSERT_TRUE(r.DoReport(60, 132));
        const QStringList lines = lineTexts(r);
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(all.contains(rs("Cleared Withdrawals")), true) << all.toStdString();
        // Looks for a whole line equal to "Open Deposits", the section's heading. The words also
        // stand inside longer lines, such as the options block and the "Deduct Open Deposits"
        // line, which are there in both reports.
        EXPECT_EQ(lines.contains(rs("Open Deposits")), c.openSections) << lines.filter(rs("Open Deposits")).join(rs("/")).toStdString();
        EXPECT_EQ(all.contains(rs("Reconciled Ony")), c.reconciledOnly);
        // The statement's figures are page 1's options block, above the
        // column titles and closed by a rule.
        const qsizetype at = lines.indexOf(rs("Options"));
        ASSERT_GE(at, 0) << all.toStdString();
        // The eight labels take the lines at + 1 to at + 8 in this order, so the rule is expected
        // at at + 9. A label added to the report moves the fixed positions checked below.
        const QStringList labels{rs("Statement Date"), rs("Account"), rs("Statement Balance"), rs("Account Balance"),
                                 rs("Open Deposits"), rs("Open Withdrawals"), rs("Variance"), rs("Showing")};
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_TRUE(lines.value(at + 1 + i).startsWith(rs("    ") + labels.at(i) + rs(" : "))) << lines.value(at + 1 + i).toStdString();
        // 21 is the length of the text before the date: four blanks, the 14 letters and blank of
        // "Statement Date", and " : ".
        EXPECT_EQ(lines.value(at + 1).mid(21), QLocale().toString(QDate::currentDate(), rs("dddd dd 'of' MMMM yyyy")));
        EXPECT_EQ(lines.value(at + 3), rs("    Statement Balance : $ 1,000.00"));
        EXPECT_EQ(lines.value(at + 8), c.reconciledOnly ? rs("    Showing : Reconciled Ony") : rs("    Showing : All"));
        EXPECT_EQ(lines.value(at + 9), rs("-")); // the rule across the report
        EXPECT_GT(lines.indexOf(rs("Date|Description|Deposits|Withdrawals")), at + 9)
            << all.toStdString();
        // The bar in the label passes over the options line, where a colon follows the same words.
        EXPECT_EQ(closing(lines, rs("Statement Balance|")), rs("1,000.00"));
        // Each row's date prints whole, in the shop's date format.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(rs("rec.pdf"));
        // The dates are checked in the printed PDF and not in the report's lines, since a column
        // too narrow for them would show there.
        WriteReportPdf(r, pdf, 1, r.PageCount(), true);
        const QString printed = test::pdfText(pdf);
        // Captures the first word of a line that ends in an amount with two decimals. That takes
        // in total lines as well, which the test on the first word then drops: "1,000.00" has a
        // comma and a point, and a label does not start with a digit.
        static const QRegularExpression rowDate(rs("^\\s*(\\S+)\\s+\\S.*\\d\\.\\d\\d\\s*$"), QRegularExpression::MultilineOption);
        int rows = 0;
        for (auto m = rowDate.globalMatch(printed); m.hasNext();) {
            const QString first = m.next().captured(1);
            // Rows start with their date; total lines with an amount.
            if (!first.front().isDigit() || first.contains(QLatin1Char('.')) || first.contains(QLatin1Char(',')))
                continue;
            ++rows;
            EXPECT_TRUE(QDate::fromString(first, db::shortDateFormat()).isValid()) << first.toStdString();
        }
        // Without this, a print in which no row was recognised would pass, as the loop would have
        // checked nothing.
        EXPECT_GT(rows, 0) << printed.toStdString();
        const QString deduct = closing(lines, rs("Deduct Open Deposits")), add = closing(lines, rs("Add Open WithDrawals"));
        // Going from the statement's balance to the ledger's, open deposits are printed without a
        // minus sign and open withdrawals with one. When the open rows are left out, both lines
        // still print, with 0.00.
        if (c.openSections) {
            EXPECT_FALSE(deduct.startsWith(QLatin1Char('-'))) << deduct.toStdString();
            EXPECT_NE(deduct, rs("0.00"));
            EXPECT_TRUE(add.startsWith(QLatin1Char('-'))) << add.toStdString();
        } else {
            EXPECT_EQ(deduct, rs("0.00"));
            EXPECT_EQ(add, rs("0.00"));
        }
    }
}

// A description longer than its column (the demo's payment batches and cash
// sales) prints whole, going on over the lines below within its column, and
// its amount stands on its first line.
TEST_F(ChkRecPrint, ALongDescriptionPrintsWholeWithinItsColumn)
{
    const QString cash = scalar(rs("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01'")).toString();
    gl::TChkRecData d(dm->MainCon(), cash, QDate::currentDate());
    d.Recalc();
    // Takes the longest description among the rows the report can list: unreconciled, on this
    // account and dated up to today. REF settles a tie in length.
    db::Query q(dm->MainCon(), rs("SELECT G.\"DESC\", G.DEBIT, G.CREDIT FROM GL G WHERE G.REC IS NULL AND G.ACCT = :A "
                                  "AND G.\"DATE\" <= :D ORDER BY LENGTH(G.\"DESC\") DESC, G.REF"));
    q.setParam(rs("A"), cash);
    q.setParam(rs("D"), QDate::currentDate());
    q.open();
    ASSERT_FALSE(q.eof());
    const QString desc = q[rs("DESC")].asString().trimmed();
    // Makes sure the data can test the wrapping at all; a short description would fit on one line
    // and prove nothing.
    ASSERT_GT(desc.size(), 35) << desc.toStdString();
    const Money debit = q[rs("DEBIT")].asMoney(), credit = q[rs("CREDIT")].asMoney();
    q.close();

    gl::TChkRecReport r(dm->MainCon(), cash, QDate::currentDate(), d.Summary(), false);
    ASSERT_TRUE(r.DoReport(60, 132));
    EXPECT_TRUE(ReportColumnFaults(r).isEmpty()) << ReportColumnFaults(r).join(QLatin1Char('\n')).toStdString();
    // The row whose description starts the longest one, and the description
    // column of the lines it goes on over.
    const QStringList lines = lineTexts(r);
    // The first three words, expected to stay together on the description's first line.
    const QString first = desc.section(QLatin1Char(' '), 0, 2);
    bool found = false;
    for (qsizetype i = 0; i < lines.size() && !found; ++i) {
        // A row has four cells: date, description, deposit and withdrawal. Other rows may begin
        // with the same words, so a match here is just a candidate until its whole text is
        // compared.
        QStringList cols = lines.at(i).split(QLatin1Char('|'));
        if (cols.size() != 4 || !cols.at(1).trimmed().startsWith(first))
            continue;
        QStringList parts{cols.at(1).trimmed()};
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QStringList next = lines.at(j).split(QLatin1Char('|'));
            // A line that carries on a description has an empty date cell and a filled description
            // cell. The first line of another shape ends the description.
            if (next.size() != 4 || !next.at(0).trimmed().isEmpty() || next.at(1).trimmed().isEmpty())
                break;
            parts << next.at(1).trimmed();
        }
        // The pieces joined by single blanks must give back the full text. If words are lost, or
        // the row is another one with the same beginning, the search goes on.
        if (parts.join(QLatin1Char(' ')) != desc)
            continue;
        found = true;
        EXPECT_GT(parts.size(), 1);
        // The amounts are read from the row's first line, a debit under deposits and a credit
        // under withdrawals. A zero amount leaves its cell empty instead of printing 0.00.
        EXPECT_EQ(cols.at(2).trimmed(), debit.isZero() ? QString() : gl::GLMoneyText(debit));
        EXPECT_EQ(cols.at(3).trimmed(), credit.isZero() ? QString() : gl::GLMoneyText(credit));
    }
    // The checks inside the loop run just for a full match, so a description that was cut off is
    // reported here.
    EXPECT_TRUE(found) << desc.toStdString() << "\n" << lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
