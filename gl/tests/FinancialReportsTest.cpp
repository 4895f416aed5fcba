// The financial report preparation dialog, the trial balance in both
// layouts, the budget and the two ledger enquiries, on a copy of the demo
// shop.

#include "GLFixture.h"

#include "zarn/db/Query.h"
#include "zarn/gl/Budgets.h"
#include "zarn/gl/FinPrep.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/LedgerEnquiries.h"
#include "zarn/gl/TrialBalance.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>

using namespace zarn;

namespace {

using gl::rs;

using gltest::lineTexts;

// The line whose first non-empty cell starts with `start`, cells trimmed.
QStringList lineOf(const QStringList &all, const QString &start)
{
    // Takes the report lines as text with cells parted by a bar. The first match wins, so a caller
    // that wants a line from a later page has to cut the list down before calling.
    for (const QString &l : all) {
        QStringList cells = l.split(QLatin1Char('|'));
        for (QString &c : cells)
            c = c.trimmed();
        // Blank cells are dropped, so positions in the result count only the filled cells and do
        // not match the printed columns. A zero printed as 0.00 keeps its place.
        cells.removeAll(QString());
        // A line of blanks has no cells left by now, and first() must not be called on an empty
        // list.
        if (!cells.isEmpty() && cells.first().startsWith(start))
            return cells;
    }
    // No match gives an empty list rather than a failure. Tests rely on this to show that an
    // account is not printed: mid(2) of an empty list is empty as well.
    return {};
}

// Sets a known reporting state before each test and offers helpers to swap in a small chart and
// run the trial balance on it. Tests that call chart() know every account there is and can check
// totals exactly; the others work on the shop's own accounts.
class FinancialReports : public gltest::GLFixture {
protected:
    void SetUp() override
    {
        // The period before the current one: a range of two.
        first = scalar(rs("SELECT MAX(PERIOD) FROM PERIODS WHERE PERIOD < :P"), {{rs("P"), glPeriod()}}).toString();
        // MAX over no rows gives NULL, which reads as an empty string. A fatal failure in SetUp
        // keeps the test body from running without an earlier period.
        ASSERT_FALSE(first.isEmpty());
        // Both ends of the range start at the current period, with one entity and no suppression.
        // Tests that need several entities or suppression switch these on themselves.
        con().execute(rs("UPDATE Sys SET RPTPDSTART = :P, RPTPDEND = :P, MULTIACCT = FALSE, GLSUPPRESS = FALSE"),
                      {{rs("P"), glPeriod()}});
    }
    // A chart of the test's own accounts in place of the shop's.
    void chart()
    {
        // Emptying ACCT alone would leave budget rows for accounts that are gone, and the budget
        // tests count the rows of BUDGET from zero.
        con().execute(rs("DELETE FROM ACCT"));
        con().execute(rs("DELETE FROM BUDGET"));
    }
    // The sums go in as pairs, debit before credit: opening, before the range, within the range.
    // So {100, 0, 0, 0, 20, 50} is an opening debit of 100 with 20 debit and 50 credit in the
    // range. Sums left out are zero.
    void acct(const char *code, const char *desc, bool header = false, const char *parent = "", std::array<double, 6> sums = {},
              const char *budget = "")
    {
        con().execute(rs("INSERT INTO ACCT (ACCT, \"DESC\", HEADER, PARENT, BEGDR, BEGCR, OLDDR, OLDCR, CURDR, CURCR, BDGTCAT) "
                         "VALUES (:A, :D, :H, :P, :BD, :BC, :OD, :OC, :CD, :CC, :B)"),
                      {{rs("A"), rs(code)},
                       {rs("D"), rs(desc)},
                       {rs("H"), header},
                       {rs("P"), rs(parent)},
                       {rs("BD"), sums[0]},
                       {rs("BC"), sums[1]},
                       {rs("OD"), sums[2]},
                       {rs("OC"), sums[3]},
                       {rs("CD"), sums[4]},
                       {rs("CC"), sums[5]},
                       {rs("B"), rs(budget)}});
    }
    // The amounts under test are the sums stored on ACCT by acct(); no ledger rows are posted for
    // them. A failed DoReport is recorded, but the lines are still returned, so the caller's own
    // checks run too.
    QStringList trialBalance(gl::TTrialBalanceParams p = {})
    {
        gl::trialbal::TRpt r(dm->MainCon(), p, QDate(2026, 1, 1), QDate(2026, 1, 31));
        EXPECT_TRUE(r.DoReport(60, 200));
        return lineTexts(r);
    }
    QString first;
};

// ---- the preparation -------------------------------------------------------

TEST_F(FinancialReports, ThePreparationAsksForARangeRefusesAnInvertedOneAndLeavesOtherRunsRows)
{
    // A progress row under another ID stands for a different run. It must outlast every case
    // below, whether the preparation runs, is declined or is refused.
    const QDateTime other(QDate(2020, 5, 5), QTime(10, 0));
    con().execute(rs("INSERT INTO Progress (ID, [Current], [Max]) VALUES (:ID, 3, 9)"), {{rs("ID"), other}});
    // An inverted range is refused with 6007, a range of two periods asks 13049 first, and a
    // single period runs with no question. The answers listed are the ones the prompts of that
    // case use up.
    struct Case {
        QString start, end;
        QStringList answers;
        QList<int> shown;
        bool ran;
    } cases[] = {
        {glPeriod(), first, {rs("ok")}, {6007}, false},
        {first, glPeriod(), {rs("no")}, {13049}, false},
        {first, glPeriod(), {rs("yes")}, {13049}, true},
        {glPeriod(), glPeriod(), {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.start + rs("-") + c.end).toStdString());
        // A completed run stores its range in Sys. Without this reset the next dialog would open
        // with the periods filled in, and the checks for empty fields and a disabled OK would
        // fail.
        con().execute(rs("UPDATE Sys SET RPTPDSTART = NULL, RPTPDEND = NULL"));
        ui::ScopedScriptedPrompter p(c.answers);
        gl::TfrmFinPrepDlg2 form(dm->MainCon());
        EXPECT_TRUE(form.dbeStart->text().isEmpty());
        EXPECT_FALSE(form.bbnOK->isEnabled());
        form.dbeStart->setText(c.start);
        form.dbeEnd->setText(c.end);
        EXPECT_TRUE(form.bbnOK->isEnabled());
        form.bbnOKClick();
        EXPECT_EQ(shown(p), c.shown);
        // A dialog that was never finished has the result 0, so a refusal and a "no" both show up
        // here as 0.
        EXPECT_EQ(form.result(), c.ran ? QDialog::Accepted : 0);
        // The range is stored only when the run goes ahead; otherwise the column is still NULL and
        // reads as an empty string.
        EXPECT_EQ(scalar(rs("SELECT RPTPDSTART FROM Sys")).toString(), c.ran ? c.start : QString());
        // The run's own row is gone; the other run's row is as it was.
        EXPECT_EQ(con().row(rs("SELECT ID, [Current], [Max] FROM Progress")).mid(1), (QVariantList{3, 9}));
        // Checked in the cases that do not run as well: neither a refusal nor a "no" may leave a
        // second row behind.
        EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM Progress")).toInt(), 1);
        if (c.ran) {
            EXPECT_EQ(form.LastPercent(), 100);
        }
    }
}

// Looks at the dialog from inside its own run: a queued callback notes the state, tries both ways
// of closing and notes whether the window is still there.
TEST_F(FinancialReports, WhileThePreparationRunsTheDialogDoesNotClose)
{
    // No answers are scripted, because a range of one period asks nothing.
    ui::ScopedScriptedPrompter p;
    gl::TfrmFinPrepDlg2 form(dm->MainCon());
    form.dbeStart->setText(glPeriod());
    form.dbeEnd->setText(glPeriod());
    // The click handler is called directly rather than through exec(), so the form must be shown
    // here for isVisible() to mean anything later.
    form.show();
    // Fired while the progress box is painted during the run.
    bool running = false, visible = false;
    QVariantList during;
    // A zero timer fires only once events are processed, which happens inside bbnOKClick(). If the
    // run processed no events, running and visible would keep their initial false and the checks
    // below would fail.
    QTimer::singleShot(0, &form, [&] {
        running = form.Running();
        // The run's own Progress row, as the procedure keeps it.
        during = con().row(rs("SELECT COUNT(*), MAX([Max]) FROM Progress"));
        // Escape arrives as reject() and the title bar as close(); both are tried because they are
        // separate ways out of a dialog.
        form.reject();
        form.close();
        visible = form.isVisible();
    });
    form.bbnOKClick();
    EXPECT_TRUE(running);
    EXPECT_TRUE(visible);
    // Fatal on purpose: if the callback never ran, the list is empty and indexing it below would
    // be out of range.
    ASSERT_EQ(during.size(), 2);
    EXPECT_EQ(during[0].toInt(), 1);
    EXPECT_GE(during[1].toInt(), 8); // eight steps at least, and the passes announced
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM Progress")).toInt(), 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.LastPercent(), 100);
}

// Provokes an error in the procedure by making an account its own parent, then mends it and runs
// the same form again, so a failure must leave the form usable.
TEST_F(FinancialReports, AFailedPreparationShowsTheProceduresMessageAndTheDialogStays)
{
    const QString acct = scalar(rs("SELECT MIN(ACCT) FROM ACCT")).toString();
    con().execute(rs("UPDATE ACCT SET PARENT = ACCT WHERE ACCT = :A"), {{rs("A"), acct}});
    ui::ScopedScriptedPrompter p({rs("ok")});
    gl::TfrmFinPrepDlg2 form(dm->MainCon());
    form.dbeStart->setText(glPeriod());
    form.dbeEnd->setText(glPeriod());
    form.bbnOKClick();
    // Exactly one message is expected, and the check is fatal because first() is read next. The
    // single "ok" answers it; the second try needs none, as one period asks no question.
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().first().number, 13090);
    EXPECT_TRUE(p->records().first().text.contains(
        rs("Error in account table. Parent Account on Account %1 is set to itself.").arg(acct)))
        << qPrintable(p->records().first().text);
    EXPECT_EQ(form.result(), 0);
    EXPECT_FALSE(form.Running());
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // The failed run has to remove its progress row just as a successful one does.
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM Progress")).toInt(), 0);
    // Still open: mended, the next try runs and closes it.
    con().execute(rs("UPDATE ACCT SET PARENT = NULL WHERE ACCT = :A"), {{rs("A"), acct}});
    form.bbnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(rs("SELECT RPTPDSTART FROM Sys")).toString(), glPeriod());
}

// ---- the trial balance -----------------------------------------------------

TEST_F(FinancialReports, TheFlatTrialBalanceNetsEachPairAndSuppressesOnlyEmptyAccounts)
{
    // Netting is done separately for the range and for the closing balance. Account 1000 has 20
    // debit and 50 credit in the range, so 30.00 credit; its closing balance is 100 + 20 - 50, so
    // 70.00 debit.
    chart();
    // Opening, before and within the range: debit then credit of each.
    acct("01-01-1000", "Netted", false, "", {100, 0, 0, 0, 20, 50});
    // Closes at zero (40 opening debit less 40 credit) but has movement in the range, so
    // suppression must not drop it.
    acct("01-01-1100", "Even", false, "", {40, 0, 0, 0, 0, 40});
    acct("01-01-1200", "Empty");
    acct("01-01-9000", "Heading", true);
    struct Case {
        bool suppress;
        const char *acct;
        QStringList shown; // empty: not printed
    } cases[] = {
        {false, "01-01-1000", {rs("0.00"), rs("30.00"), rs("70.00"), rs("0.00")}},
        {false, "01-01-1100", {rs("0.00"), rs("40.00"), rs("0.00"), rs("0.00")}},
        {false, "01-01-1200", {rs("0.00"), rs("0.00"), rs("0.00"), rs("0.00")}},
        {true, "01-01-1100", {rs("0.00"), rs("40.00"), rs("0.00"), rs("0.00")}},
        {true, "01-01-1200", {}},
        {false, "01-01-9000", {}}, // header accounts are never in the flat layout
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.acct) + (c.suppress ? " suppressed" : ""));
        con().execute(rs("UPDATE Sys SET GLSUPPRESS = :S"), {{rs("S"), c.suppress}});
        const QStringList line = lineOf(trialBalance(), rs(c.acct));
        // The first two cells are the code and the description; the four amounts follow as debit
        // and credit of the range, then debit and credit of the closing balance.
        EXPECT_EQ(line.mid(2), c.shown);
    }
    const QStringList all = trialBalance();
    // Credits of the range are 30 + 40 = 70; the closing debit is the 70 of account 1000 alone.
    // The two sides need not agree, since this small chart is not a balanced ledger. The last case
    // left suppression off.
    EXPECT_EQ(lineOf(all, rs("Grand Total")), (QStringList{rs("Grand Total"), rs("0.00"), rs("70.00"), rs("70.00"), rs("0.00")}));
    EXPECT_FALSE(all.join(rs("\n")).contains(rs("Details for : ")));
    EXPECT_FALSE(all.join(rs("\n")).contains(rs("Combined Entities")));
}

TEST_F(FinancialReports, WithSeveralEntitiesEachHasItsSectionAndOneChosenEntityOnlyItsGrandTotal)
{
    // The entity is the leading part of the account code, so 01-01-4000 and 02-01-4000 are the
    // same account in two entities and share the key 01-4000 on the combined page.
    chart();
    con().execute(rs("INSERT INTO Entity (ENTITY, \"DESC\") VALUES ('02', 'Second Shop')"));
    con().execute(rs("UPDATE Sys SET MULTIACCT = TRUE"));
    const QString shop = scalar(rs("SELECT \"DESC\" FROM Entity WHERE ENTITY = '01'")).toString();
    acct("01-01-4000", "Sales here", false, "", {0, 0, 0, 0, 0, 25});
    acct("02-01-4000", "Sales there", false, "", {0, 0, 0, 0, 0, 15});
    const QString all = trialBalance().join(rs("\n"));
    for (const QString &shown : {rs("Details for : ") + shop, rs("Details for : Second Shop"), rs("Total for : Second Shop"),
                                 rs("Grand Total"), rs("Combined Entities")})
        EXPECT_TRUE(all.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(all);
    // Both entities' 4000 in one combined line, the first one's description.
    const QStringList combined = lineOf(all.mid(all.indexOf(rs("Combined Entities"))).split(rs("\n")), rs("01-4000"));
    // 25 + 15 = 40.00 credit. It stands in both pairs because neither account has an opening
    // balance.
    EXPECT_EQ(combined, (QStringList{rs("01-4000"), rs("Sales here"), rs("0.00"), rs("40.00"), rs("0.00"), rs("40.00")}));

    gl::TTrialBalanceParams one;
    one.allEntities = false;
    one.entity = rs("02");
    const QStringList only = trialBalance(one);
    const QString text = only.join(rs("\n"));
    EXPECT_FALSE(text.contains(rs("Details for : ")));
    EXPECT_FALSE(text.contains(rs("Sales here")));
    EXPECT_EQ(lineOf(only, rs("Grand Total")), (QStringList{rs("Grand Total"), rs("0.00"), rs("15.00"), rs("0.00"), rs("15.00")}));
}

TEST_F(FinancialReports, TheRolledUpTrialBalanceHangsAccountsUnderHeadersOfLaterCodesHoweverDeep)
{
    // Headers are given codes above those of their children, so a single pass in code order would
    // meet a child before its parent. The orphan names a parent that is not in the chart and must
    // still be printed, at the top level.
    chart();
    acct("01-01-1000", "Posting deep", false, "01-01-9100", {0, 0, 0, 0, 30, 0});
    acct("01-01-1100", "Posting shallow", false, "01-01-9000", {0, 0, 0, 0, 5, 0});
    acct("01-01-2000", "Orphan", false, "01-01-7777", {0, 0, 0, 0, 8, 0});
    acct("01-01-9000", "Top heading", true);
    acct("01-01-9100", "Middle heading", true, "01-01-9000");
    gl::TTrialBalanceParams p;
    p.showHeaders = true;
    const QStringList all = trialBalance(p);
    // Each account line as its indent, its code and its current debit.
    QStringList tree;
    // Captures the leading spaces together with the code, because the indent is the only sign of
    // depth in the printed line. This is why the cells are not trimmed first, as lineOf would do.
    const QRegularExpression accountLine(rs("^( *)(01-01-\\d{4}) "));
    for (const QString &l : all) {
        const QRegularExpressionMatch m = accountLine.match(l.section(QLatin1Char('|'), 0, 0));
        if (m.hasMatch())
            tree << m.captured(1) + m.captured(2) + QLatin1Char(' ') + l.section(QLatin1Char('|'), 1, 1).trimmed();
    }
    // Each level indents by five spaces. The middle heading holds 30, and the top heading holds
    // that 30 plus the 5 posted directly under it, so 35.
    EXPECT_EQ(tree, (QStringList{rs("01-01-9000 35.00"), rs("     01-01-9100 30.00"), rs("          01-01-1000 30.00"),
                                 rs("     01-01-1100 5.00"), rs("01-01-2000 8.00")}));
    // Only the roots count: 35 + 8 = 43. Adding every printed line would count the rolled-up
    // amounts again and give 108.
    EXPECT_EQ(lineOf(all, rs("Grand Total")), (QStringList{rs("Grand Total"), rs("43.00"), rs("0.00"), rs("43.00"), rs("0.00")}));
}

TEST_F(FinancialReports, RolledUpWithSeveralEntitiesEachTreeHasItsTotalAndTheEntitiesCombine)
{
    chart();
    con().execute(rs("INSERT INTO Entity (ENTITY, \"DESC\") VALUES ('02', 'Second Shop')"));
    con().execute(rs("UPDATE Sys SET MULTIACCT = TRUE"));
    acct("01-01-4000", "Sales here", false, "01-01-8000", {0, 0, 0, 0, 0, 25});
    acct("01-01-8000", "Income here", true);
    acct("02-01-4000", "Sales there", false, "", {0, 0, 0, 0, 0, 15});
    gl::TTrialBalanceParams p;
    p.showHeaders = true;
    const QStringList all = trialBalance(p);
    const QString text = all.join(rs("\n"));
    EXPECT_TRUE(text.contains(rs("Entity : Second Shop"))) << qPrintable(text);
    QStringList totals;
    // Collects the credit of the range from each total line in printed order. The first entity
    // shows 25.00 and not 50.00, so the header's rolled-up amount is not added to that of its
    // child.
    for (const QString &l : all)
        if (l.section(QLatin1Char('|'), 0, 0).trimmed() == rs("Total") || l.startsWith(rs("Grand Total")))
            totals << l.section(QLatin1Char('|'), 0, 0).trimmed() + rs(" ") + l.section(QLatin1Char('|'), 2, 2).trimmed();
    EXPECT_EQ(totals, (QStringList{rs("Total 25.00"), rs("Total 15.00"), rs("Grand Total 40.00")}));
    // The combined page: both 4000s on one line, the header on its own.
    const QString combined = text.mid(text.indexOf(rs("Combined Entities")));
    EXPECT_TRUE(lineOf(combined.split(rs("\n")), rs("01-4000 Sales here")).contains(rs("40.00"))) << qPrintable(combined);
    EXPECT_TRUE(lineOf(combined.split(rs("\n")), rs("01-8000 Income here")).contains(rs("25.00"))) << qPrintable(combined);
}

TEST_F(FinancialReports, TheTrialBalanceNeedsBothReportingPeriods)
{
    struct Case {
        const char *column;
        QString message;
    } cases[] = {{"RPTPDSTART", rs("Start Period not found.")}, {"RPTPDEND", rs("End Period not found.")}};
    for (const Case &c : cases) {
        // Both periods are made valid again for each case, so that only the column under test is
        // wrong and the message can be tied to it.
        con().execute(rs("UPDATE Sys SET RPTPDSTART = :P, RPTPDEND = :P"), {{rs("P"), glPeriod()}});
        // The column name is put into the text because a bound parameter can stand only for a
        // value, not for an identifier.
        con().execute(rs("UPDATE Sys SET %1 = '9999'").arg(rs(c.column)));
        QString message;
        EXPECT_EQ(refused([&] { gl::TfrmTrialBalanceRpt form(dm->MainCon()); }, &message), 6006);
        EXPECT_EQ(message, c.message);
    }
}

// ---- budgets ---------------------------------------------------------------

TEST_F(FinancialReports, TheBudgetIsEditedOnlyOnceInitialisedAndInitialisingWipesEveryAmount)
{
    // Only the accounts with IN or EX get a budget row here, so initialising yields two rows for
    // three accounts.
    chart();
    acct("01-01-4000", "Sales", false, "", {}, "IN");
    acct("01-01-6000", "Freight", false, "", {}, "EX");
    acct("01-01-1000", "Bank");
    QString message;
    EXPECT_EQ(refused([&] { gl::TfrmEditBudget form(dm->MainCon()); }, &message), 6055);
    EXPECT_EQ(message, rs("There are no Budget set up."));

    // No: nothing.
    {
        ui::ScopedScriptedPrompter p({rs("no")});
        gl::TfrmInitialiseBudget(dm->MainCon()).InitialiseBudgetFile();
        EXPECT_EQ(shown(p), QList<int>{13050});
    }
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BUDGET")).toInt(), 0);
    // The second pass is the one that proves the wipe: it starts from the 50 and 7 written at the
    // end of the first and must find them NULL again. The amounts written after it are those the
    // editor shows below.
    for (int run = 0; run < 2; ++run) {
        ui::ScopedScriptedPrompter p({rs("yes"), rs("ok")});
        gl::TfrmInitialiseBudget(dm->MainCon()).InitialiseBudgetFile();
        EXPECT_EQ(shown(p), (QList<int>{13050, 5045}));
        EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BUDGET WHERE PD1 IS NULL AND PD12 IS NULL")).toInt(), 2);
        con().execute(rs("UPDATE BUDGET SET PD1 = 50, PD12 = 7"));
    }
    // 12 periods: the total leaves out PD13, which is hidden.
    con().execute(rs("UPDATE BUDGET SET PD13 = 1000 WHERE ACCT = '01-01-4000'"));
    gl::TfrmEditBudget form(dm->MainCon());
    EXPECT_EQ(form.CurrentAccount(), rs("01-01-4000"));
    EXPECT_EQ(form.lblCat->text(), rs("Income"));
    // 50 + 7 = 57.00. The 1000 in PD13 would make it 1057.00 if the hidden period were counted.
    EXPECT_EQ(form.lblTotal->text(), rs("57.00"));
    EXPECT_EQ(form.edPeriods[0]->text(), rs("50.00"));
    // An account without IN or EX, one unknown and one without a row.
    struct Case {
        const char *acct;
        int refused;
    } cases[] = {{"01-01-1000", 6295}, {"01-01-5555", 6006}, {"01-01-6000", 0}};
    // Typed into the field only. Nothing is saved here; the edit has to survive two refused
    // accounts and reach the table when the third is shown.
    form.edPeriods[1]->setText(rs("12.5"));
    for (const Case &c : cases) {
        form.edAcct->setText(rs(c.acct));
        EXPECT_EQ(refused([&] { form.edAcctExit(); }), c.refused) << c.acct;
    }
    // The amount typed for the first account was stored when the next one was shown.
    EXPECT_EQ(scalar(rs("SELECT PD2 FROM BUDGET WHERE ACCT = '01-01-4000'")).toDouble(), 12.5);
    EXPECT_EQ(form.lblCat->text(), rs("Expense"));
}

TEST_F(FinancialReports, AFirstBudgetRowWithoutACategoryKeepsTheEditorShut)
{
    // The odd category is given to the lowest code on purpose. The editor opens on the first row
    // and refuses there with 6295, even though the later Freight row is valid.
    chart();
    acct("01-01-0100", "Odd category", false, "", {}, "XX");
    acct("01-01-6000", "Freight", false, "", {}, "EX");
    ui::ScopedScriptedPrompter p({rs("yes"), rs("ok")});
    gl::TfrmInitialiseBudget(dm->MainCon()).InitialiseBudgetFile();
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BUDGET")).toInt(), 2);
    EXPECT_EQ(refused([&] { gl::TfrmEditBudget form(dm->MainCon()); }), 6295);
}

// ---- enquiries -------------------------------------------------------------

TEST_F(FinancialReports, TheSubLedgerReportListsOneSourcesRowsWithTotalsAndAnEmptyRangeNothing)
{
    // The start may equal the end, but not follow it (6007), and neither date may be missing
    // (6042).
    struct Range {
        QDate start, end;
        int refused;
    } ranges[] = {{QDate(2026, 2, 1), QDate(2026, 1, 1), 6007}, {QDate(), QDate(2026, 1, 1), 6042},
                  {QDate(2026, 1, 1), QDate(), 6042}, {QDate(2026, 1, 1), QDate(2026, 1, 1), 0}};
    for (const Range &r : ranges)
        EXPECT_EQ(refused([&] { gl::CheckSubLedgerParams({rs("GL"), r.start, r.end}); }), r.refused);

    const QString acct = scalar(rs("SELECT MIN(ACCT) FROM ACCT WHERE HEADER = FALSE")).toString();
    for (const auto &[source, debit] : {std::pair{"FA", 12.0}, std::pair{"FA", 30.0}, std::pair{"PR", 99.0}})
        con().execute(rs("INSERT INTO GL (ACCT, \"DATE\", DEBIT, CREDIT, SOURCE, BATCH, \"DESC\") VALUES (:A, :D, :M, 0, :S, "
                         "'    77', 'Sub row')"),
                      {{rs("A"), acct}, {rs("D"), QDate(2030, 3, 3)}, {rs("M"), debit}, {rs("S"), rs(source)}});
    // Of the three rows inserted, the source FA selects the 12 and the 30; the 99 under PR has the
    // same date and account and must be left out by its source alone.
    gl::subrpt::TRpt rows(dm->MainCon(), {rs("FA"), QDate(2030, 3, 1), QDate(2030, 3, 31)});
    ASSERT_TRUE(rows.DoReport(60, 200));
    const QStringList all = lineTexts(rows);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const QString &l) { return l.contains(rs("Sub row")); }), 2);
    // The total line carries no label, so it is found by its first amount, 12 + 30 = 42.00.
    EXPECT_EQ(lineOf(all, rs("42.00")), (QStringList{rs("42.00"), rs("0.00")}));
    gl::subrpt::TRpt none(dm->MainCon(), {rs("OE"), QDate(2030, 3, 1), QDate(2030, 3, 31)});
    EXPECT_FALSE(none.DoReport(60, 200));
    EXPECT_TRUE(lineOf(lineTexts(none), rs("0.00")).isEmpty());
    EXPECT_FALSE(lineTexts(none).join(rs("\n")).contains(rs("Sub row")));
}

TEST_F(FinancialReports, AccountDetailsRefusesHeaderAndUnknownAccountsAndListsTheRange)
{
    const QString posting = scalar(rs("SELECT MIN(ACCT) FROM ACCT WHERE HEADER = FALSE")).toString();
    con().execute(rs("INSERT INTO ACCT (ACCT, \"DESC\", HEADER) VALUES ('01-01-8999', 'Heading', TRUE)"));
    con().execute(rs("INSERT INTO GL (ACCT, PERIOD, \"DATE\", DEBIT, CREDIT, SOURCE, BATCH, \"DESC\") VALUES (:A, :P, :D, 5, 0, "
                     "'GL', '    78', 'Detail row')"),
                  {{rs("A"), posting}, {rs("P"), glPeriod()}, {rs("D"), QDate::currentDate()}});
    // A new form lists nothing until an account is set.
    gl::TfrmAcctDetails form(dm->MainCon());
    EXPECT_EQ(form.RowCount(), 0);
    // The posting account comes last so that its rows are the ones on show when the loop ends; the
    // two refused accounts come before it.
    struct Case {
        QString acct;
        int refused;
        QString message;
    } cases[] = {{rs("01-01-8999"), 6062, rs("The Account is a header account.")},
                 {rs("01-01-0001"), 6006, rs("Account not found.")},
                 {posting, 0, QString()}};
    for (const Case &c : cases) {
        QString message;
        EXPECT_EQ(refused([&] { form.SetAccount(c.acct); }, &message), c.refused) << qPrintable(c.acct);
        EXPECT_EQ(message, c.message);
    }
    // The expected number is counted from the ledger, since the demo may already hold rows for
    // this account and period. The row inserted above guarantees at least one.
    const int rows = scalar(rs("SELECT COUNT(*) FROM GL WHERE ACCT = :A AND PERIOD = :P"), {{rs("A"), posting}, {rs("P"), glPeriod()}}).toInt();
    EXPECT_GE(rows, 1);
    EXPECT_EQ(form.RowCount(), rows);
    EXPECT_EQ(refused([&] { form.SetStartPeriod(rs("9999")); }), 6006);
    // A cleared account leaves the rows shown.
    form.SetAccount(QString());
    // Neither the refused start period nor the cleared account may have changed the list by now.
    EXPECT_EQ(form.RowCount(), rows);
}

} // namespace
