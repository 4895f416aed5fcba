// The cash account reconciliation: its figures to the cent, the ticks
// written at once, Post and Cancel of exactly the rows up to the statement
// date, and the window's lists.

#include "GLFixture.h"

#include "zarn/gl/ChkRec.h"
#include "zarn/gl/ChkRecWindow.h"
#include "zarn/gl/GLMain.h"
#include "zarn/gl/GLText.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/common/Messages.h"

#include <QDate>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QAction>
#include <QShortcut>
#include <QTest>

using namespace zarn;
using gltest::GLFixture;
using db::Money;

namespace {

using gl::rs;
using gltest::m;

const QDate kStatement(2026, 3, 31);

class ChkRec : public GLFixture {
protected:
    void SetUp() override
    {
        con().execute(rs("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\", BEGDR, BEGCR) VALUES ('T-CASH', 'Test bank', 'BA', "
                         "1000, 0)"));
        row(1, "100.00", "0", -5);
        row(2, "250.50", "0", -3);
        row(3, "-20.00", "0", -2); // a reversed deposit
        row(4, "75.00", "0", 5);   // after the statement
        row(5, "0", "40.25", -4);
        row(6, "0", "300.00", -1);
        row(7, "60.00", "0", -10, "X"); // reconciled before
    }

    void row(int ref, const char *debit, const char *credit, int days, const char *rec = nullptr)
    {
        posting::TGLInsertValues v;
        v.Acct = rs("T-CASH");
        v.Batch = QStringLiteral("%1").arg(700 + ref, 8);
        v.Desc = QStringLiteral("Row %1").arg(ref);
        v.Source = rs("GL");
        v.Period = rs("2603");
        v.UserName = rs("ADMIN");
        v.Date = kStatement.addDays(days);
        v.Debit = m(debit);
        v.Credit = m(credit);
        v.Ref = Money(ref);
        sqlstatements::TSQLStatement s;
        posting::GLInsertSQL(v, s);
        con().execute(s.Text, s.Params);
        if (rec)
            con().execute(rs("UPDATE GL SET REC = :R WHERE REF = :F AND ACCT = 'T-CASH'"), {{rs("R"), rs(rec)}, {rs("F"), ref}});
    }

    QString curRec(int ref) { return scalar(rs("SELECT CURREC FROM GL WHERE REF = :F AND ACCT = 'T-CASH'"), {{rs("F"), ref}}).toString(); }
    QString rec(int ref) { return scalar(rs("SELECT REC FROM GL WHERE REF = :F AND ACCT = 'T-CASH'"), {{rs("F"), ref}}).toString(); }

    gl::TChkRecData data() { return gl::TChkRecData(dm->MainCon(), rs("T-CASH"), kStatement); }
};

TEST_F(ChkRec, TheFiguresFollowEveryTickToTheCent)
{
    gl::TChkRecData d = data();
    d.SetBankBalance(m("1000.00"));
    d.Recalc();
    struct Step {
        int tick; // 0: none
        const char *acctBal, *debits, *credits, *variance;
    } steps[] = {
        {0, "1050.25", "330.50", "340.25", "60.00"},
        {1, "1050.25", "230.50", "340.25", "160.00"},
        {6, "1050.25", "230.50", "40.25", "-140.00"},
        {3, "1050.25", "250.50", "40.25", "-160.00"}, // a negative deposit counts
        {1, "1050.25", "350.50", "40.25", "-260.00"}, // ticked twice: open again
    };
    for (const Step &s : steps) {
        if (s.tick)
            d.ToggleTick(s.tick);
        EXPECT_EQ(d.Summary().acctBal, m(s.acctBal)) << s.tick;
        EXPECT_EQ(d.Summary().debits, m(s.debits)) << s.tick;
        EXPECT_EQ(d.Summary().credits, m(s.credits)) << s.tick;
        EXPECT_EQ(d.Summary().variance, m(s.variance)) << s.tick;
    }
}

TEST_F(ChkRec, ATickIsWrittenAtOnceAndASecondConnectionSeesIt)
{
    gl::TChkRecData d = data();
    EXPECT_TRUE(d.ToggleTick(2));
    auto other = dm->MainCon()->clone();
    EXPECT_EQ(other->scalar(rs("SELECT CURREC FROM GL WHERE REF = 2 AND ACCT = 'T-CASH'")).toString(), rs("X"));
    gl::TChkRecData second(other, rs("T-CASH"), kStatement);
    second.Recalc();
    EXPECT_EQ(second.Summary().debits, m("80.00"));
    EXPECT_FALSE(d.ToggleTick(2));
    EXPECT_EQ(curRec(2).trimmed(), QString());
}

TEST_F(ChkRec, PostMarksExactlyTheTickedRowsUpToTheStatementDate)
{
    gl::TChkRecData d = data();
    d.SetBankBalance(m("5.00")); // a variance does not stop the post
    d.ToggleTick(1);
    d.ToggleTick(6);
    con().execute(rs("UPDATE GL SET CURREC = 'X' WHERE REF = 4 AND ACCT = 'T-CASH'"));
    EXPECT_EQ(d.Post(), 2);
    EXPECT_EQ(rec(1), rs("X"));
    EXPECT_EQ(rec(6), rs("X"));
    EXPECT_EQ(rec(2), QString());
    EXPECT_EQ(rec(4), QString());
    EXPECT_EQ(curRec(4), rs("X"));
    // The posted rows are no longer open.
    EXPECT_EQ(d.Summary().debits, m("230.50"));
    EXPECT_EQ(d.Summary().credits, m("40.25"));
    EXPECT_EQ(d.Summary().acctBal, m("1050.25"));
}

TEST_F(ChkRec, CancelClearsOnlyTheTicksUpToTheStatementDate)
{
    gl::TChkRecData d = data();
    d.ToggleTick(1);
    con().execute(rs("UPDATE GL SET CURREC = 'X' WHERE REF IN (4, 7) AND ACCT = 'T-CASH'"));
    d.CancelTicks();
    EXPECT_EQ(curRec(1), QString());
    EXPECT_EQ(curRec(4), rs("X"));
    EXPECT_EQ(curRec(7), rs("X")); // reconciled rows are left alone
}

TEST_F(ChkRec, ACashAccountMissingFromTheChartIsRefused)
{
    QString text;
    EXPECT_EQ(refused([&] { gl::TChkRecData(dm->MainCon(), rs("T-NONE"), kStatement); }, &text), 6006);
    EXPECT_FALSE(text.isEmpty());
}

TEST_F(ChkRec, TheWindowListsOpenRowsAndAFindLeavesTheTotals)
{
    gl::TfrmChkRec w(dm->MainCon(), rs("T-CASH"));
    w.dbeDate->setDate(kStatement);
    EXPECT_EQ(w.RowCount(true), 3);
    EXPECT_EQ(w.RowCount(false), 2);
    EXPECT_EQ(w.lbDebits->text(), rs("330.50"));
    EXPECT_EQ(w.lbCredits->text(), rs("340.25"));
    QStringList amounts;
    for (int r = 0; r < w.RowCount(true); ++r)
        amounts << w.Cell(true, r, 3);
    EXPECT_EQ(amounts, (QStringList{rs("100.00"), rs("250.50"), QString()}));

    w.FindEdit(true)->setText(rs("250.50"));
    w.FindButton(true)->click();
    EXPECT_EQ(w.RowCount(true), 1);
    EXPECT_EQ(w.lbDebits->text(), rs("330.50"));

    // A double-click ticks the shown row.
    emit w.Grid(true)->doubleClicked(w.Grid(true)->model()->index(0, 0));
    EXPECT_EQ(curRec(2), rs("X"));
    EXPECT_EQ(w.lbDebits->text(), rs("80.00"));
    EXPECT_FALSE(w.Cell(true, 0, 5).isEmpty());

    w.FindEdit(true)->clear();
    EXPECT_EQ(w.RowCount(true), 3);
}

// Pick serves the statement date only while it has the focus; the picked
// date is the statement date and the lists and figures follow it.
TEST_F(ChkRec, PickOpensTheCalendarForTheStatementDateAndTheListsFollowIt)
{
    gl::TfrmChkRec w(dm->MainCon(), rs("T-CASH"));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.dbeDate->setDate(kStatement);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_NE(w.bbnPick, nullptr);
    EXPECT_EQ(w.bbnPick->text(), LoadZarnResString(2002));
    w.dbeBalance->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.bbnPick->isEnabled());
    w.dbeDate->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.bbnPick->isEnabled());
    ASSERT_EQ(w.RowCount(true), 3);
    const struct {
        const char *answer;
        QDate date;
        int deposits;
        const char *open;
    } cases[] = {
        // Back before the second deposit: only the first stays open.
        {"date 2026-03-27", kStatement.addDays(-4), 1, "100.00"},
        // Cancelled: the date stays.
        {"cancel", kStatement.addDays(-4), 1, "100.00"},
        // Past the later deposit: it is listed and counted too.
        {"date 2026-04-10", kStatement.addDays(10), 4, "405.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        ui::ScopedScriptedPrompter p({rs(c.answer)});
        w.bbnPick->click();
        EXPECT_EQ(p->remaining(), 0);
        EXPECT_EQ(w.dbeDate->date(), c.date);
        EXPECT_EQ(w.Data().StatementDate(), c.date);
        EXPECT_EQ(w.RowCount(true), c.deposits);
        EXPECT_EQ(w.lbDebits->text(), rs(c.open));
        EXPECT_TRUE(w.dbeDate->hasFocus());
    }
}

// Flags are the user's own marks: Space sets and clears them and sums them
// under the list; Move Flagged ticks the flagged rows not yet ticked (a
// ticked one is only unflagged); All and None tick and untick the rows the
// list shows, in the ledger, while the figures stay those of the account.
TEST_F(ChkRec, FlagsSumUnderTheListAndMoveFlaggedAllAndNoneTickTheListedRows)
{
    gl::TfrmChkRec w(dm->MainCon(), rs("T-CASH"));
    w.dbeDate->setDate(kStatement);
    ASSERT_EQ(w.RowCount(true), 3); // refs 1, 2, 3 by date
    auto space = [&](int row) {
        w.SetCurrentRow(true, row);
        for (QShortcut *sc : w.Grid(true)->findChildren<QShortcut *>())
            if (sc->key() == QKeySequence(Qt::Key_Space))
                emit sc->activated();
    };
    auto menu = [&](const char *text) {
        QAction *a = w.PopupItem(true, rs(text));
        ASSERT_NE(a, nullptr) << text;
        a->trigger();
    };
    auto column = [&](int col) {
        QString marks;
        for (int r = 0; r < w.RowCount(true); ++r)
            marks += w.Cell(true, r, col).isEmpty() ? QLatin1Char('-') : QLatin1Char('x');
        return marks;
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        const char *flags, *ticks, *flagged, *openDeposits, *curRecs;
    } steps[] = {
        {"space on 100.00", [&] { space(0); }, "x--", "---", "100.00", "330.50", "   "},
        {"space on -20.00", [&] { space(2); }, "x-x", "---", "80.00", "330.50", "   "},
        {"tick 100.00", [&] { emit w.Grid(true)->doubleClicked(w.Grid(true)->model()->index(0, 0)); }, "x-x", "x--",
         "80.00", "230.50", "X  "},
        {"move flagged", [&] { menu("Move Flagged"); }, "---", "x-x", "0.00", "250.50", "X X"},
        {"space on 250.50", [&] { space(1); }, "-x-", "x-x", "250.50", "250.50", "X X"},
        {"clear flags", [&] { menu("Clear Flags"); }, "---", "x-x", "0.00", "250.50", "X X"},
        {"all", [&] { menu("All"); }, "---", "xxx", "0.00", "0.00", "XXX"},
        {"none", [&] { menu("None"); }, "---", "---", "0.00", "330.50", "   "},
        {"find 250.50, all", [&] {
             w.FindEdit(true)->setText(rs("250.50"));
             w.FindButton(true)->click();
             menu("All");
         }, "-", "x", "0.00", "80.00", " X "},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(column(4), rs(s.flags)) << s.what;
        EXPECT_EQ(column(5), rs(s.ticks)) << s.what;
        EXPECT_EQ(w.FlaggedText(true), rs(s.flagged)) << s.what;
        EXPECT_EQ(w.lbDebits->text(), rs(s.openDeposits)) << s.what;
        QString stored;
        for (int ref : {1, 2, 3})
            stored += curRec(ref) == rs("X") ? QLatin1Char('X') : QLatin1Char(' ');
        EXPECT_EQ(stored, rs(s.curRecs)) << s.what;
    }
    // The withdrawals keep flags of their own.
    EXPECT_EQ(w.FlaggedText(false), rs("0.00"));
}

// Pay Conf opens the payments in the holding account (a stand-in here that
// confirms a payment onto the bank) and reads the lists again; where the
// program has no such routine the button is off.
TEST_F(ChkRec, PayConfOpensThePaymentsInTheHoldingAccountAndReadsTheListsAgain)
{
    const QString name = rs("ShowPaymentsInHoldingAccount");
    int opened = 0;
    RegisterShellRoutine(name, std::function<void()>([&] {
        ++opened;
        row(8, "45.00", "0", -1);
    }));
    struct Unregister {
        QString n;
        ~Unregister() { UnregisterShellRoutine(n); }
    } unregister{name};
    {
        gl::TfrmChkRec w(dm->MainCon(), rs("T-CASH"));
        w.dbeDate->setDate(kStatement);
        ASSERT_NE(w.bbnPayConf, nullptr);
        EXPECT_EQ(w.bbnPayConf->text(), LoadZarnResString(2142));
        EXPECT_TRUE(w.bbnPayConf->isEnabled());
        EXPECT_EQ(w.RowCount(true), 3);
        w.bbnPayConf->click();
        EXPECT_EQ(opened, 1);
        ASSERT_EQ(w.RowCount(true), 4);
        EXPECT_EQ(w.Cell(true, 3, 3), rs("45.00"));
        EXPECT_EQ(w.lbDebits->text(), rs("375.50"));
    }
    UnregisterShellRoutine(name);
    {
        gl::TfrmChkRec w(dm->MainCon(), rs("T-CASH"));
        EXPECT_FALSE(w.bbnPayConf->isEnabled());
    }
    // The GL program registers the receivables' own dialog.
    gl::InstallGLRoutines();
    gl::TfrmChkRec w(dm->MainCon(), rs("T-CASH"));
    EXPECT_TRUE(w.bbnPayConf->isEnabled());
}

// A bulk tick is one unit guarded row by row: a row another window ticked
// meanwhile is not counted twice, and the figures stay right.
TEST_F(ChkRec, AllSkipsARowAnotherWindowTickedMeanwhile)
{
    gl::TChkRecData d = data();
    auto other = dm->MainCon()->clone();
    other->execute(rs("UPDATE GL SET CURREC = 'X' WHERE REF = 2 AND ACCT = 'T-CASH'"));
    EXPECT_EQ(d.SetTicks({1, 2, 3}, true), 2);
    EXPECT_EQ(d.Summary().debits, m("0.00"));
    EXPECT_EQ(d.SetTicks({1, 2, 3}, false), 3);
    EXPECT_EQ(d.Summary().debits, m("330.50"));
}

} // namespace

namespace {

// The window on the demo's main cheque account, rendered to PNG for a
// person to look at ($ZARN_SCREENSHOT_DIR, else zarn-gl-screens in the
// temporary folder); its lists hold the demo's open deposits and cheques.
using ChkRecDemo = GLFixture;

TEST_F(ChkRecDemo, TheReconciliationWindowOnTheDemoBankShowsItsOpenDepositsAndCheques)
{
    const QString cash = scalar(rs("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01'")).toString();
    ASSERT_FALSE(cash.isEmpty());
    gl::TfrmChkRec w(dm->MainCon(), cash);
    w.resize(1100, 760);
    w.show();
    QStringList descs;
    for (int r = 0; r < w.RowCount(true); ++r)
        descs << w.Cell(true, r, 2);
    EXPECT_TRUE(descs.contains(rs("Banked deposits - counter"))) << descs.join(rs("|")).toStdString();
    QStringList cheques;
    for (int r = 0; r < w.RowCount(false); ++r)
        cheques << w.Cell(false, r, 2);
    EXPECT_TRUE(cheques.contains(rs("Cheque 000452 Installer"))) << cheques.join(rs("|")).toStdString();
    // Cheque Details follows an AP row; Details a deposit whose batch was banked.
    w.SetCurrentRow(false, int(cheques.indexOf(rs("Cheque 000452 Installer"))));
    EXPECT_TRUE(w.bbnChequeDetails->isEnabled());
    w.SetCurrentRow(false, int(cheques.indexOf(rs("Freight paid from bank"))));
    EXPECT_FALSE(w.bbnChequeDetails->isEnabled());
    w.SetCurrentRow(true, int(descs.indexOf(rs("Banked deposits - counter"))));
    EXPECT_FALSE(w.bbnDetails->isEnabled());
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-gl-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(rs("gl-cash-reconciliation.png"))));
}

} // namespace

namespace {

TEST_F(ChkRecDemo, NoBankChosenSays6299AndOpensNoWindow)
{
    ui::ScopedScriptedPrompter p({rs("cancel"), rs("ok")});
    gl::ShowChkRec();
    EXPECT_TRUE(shown(p).contains(6299)) << shown(p).size();
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<gl::TfrmChkRec *>(w), nullptr);
}

} // namespace
