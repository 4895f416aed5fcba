// The Accounts Receivable main window: its menus and buttons, enabling by
// rights and batches, the posting commands and the period update.

#include "ARFixture.h"

#include "zarn/ar/Refunds.h"

#include "zarn/base/MenuMap.h"
#include "zarn/base/Posting.h"
#include "zarn/base/Settings.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>

using namespace zarn;
using artest::ARMainFixture;

namespace {

using ARMain = ARMainFixture;

// Customer 1001 with 45.00 paid on account (reference R00001) on the first
// day of the AR period, which it answers.
QDate addUnappliedPayment(db::Connection &con)
{
    // The date comes from the dataset's own period row rather than the calendar, so a refund
    // entered or dated with it falls at the start of the current AR period whenever the test runs.
    const QDate day = con.scalar(QStringLiteral("SELECT START FROM PERIODS WHERE PERIOD = (SELECT ARPERIOD FROM Sys)")).toDate();
    // Keys are stored padded on the left with spaces, here to six characters. The tests below type
    // the bare "1001" and rely on the code under test to find this row.
    con.execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, BUSRES, InActive) VALUES ('  1001', 'Kauri Floors', TRUE, FALSE)"));
    // AMT and BAL are equal, so nothing of the 45.00 has been used yet and the whole of it is
    // still open to a refund.
    con.execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\") VALUES "
                               "('  1001', 'R00001', '', 'UN', 45, 45, :D)"),
                {{QStringLiteral("D"), day}});
    return day;
}

TEST_F(ARMain, TheWindowHasSevenButtonsAHiddenOutputMenuAndJobDescriptionsChecked)
{
    // With AR rights 1 to 41 given, an item found off in this test is off for some reason other
    // than a missing module right.
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), artest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Accounts Receivable"));
    QStringList buttons;
    for (QAction *a : w->toolbar()->actions())
        buttons << a->objectName();
    // Comparing the lists checks the order of the buttons as well as their names, so moving a
    // button fails here too.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("sbBatch"), QStringLiteral("sbPrintB"), QStringLiteral("sbPostB"),
                                    QStringLiteral("sbCheck"), QStringLiteral("sbPrintP"), QStringLiteral("sbPostP"),
                                    QStringLiteral("sbView")}));
    EXPECT_FALSE(w->action(QStringLiteral("mnuOutPut"))->isVisible());
    EXPECT_TRUE(w->action(QStringLiteral("mniPrinter"))->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("mnuJobDescs"))->isChecked());
    // Triggering a checkable action flips it, so one trigger takes it from the checked state just
    // seen to unchecked.
    w->action(QStringLiteral("mnuJobDescs"))->trigger();
    EXPECT_FALSE(w->action(QStringLiteral("mnuJobDescs"))->isChecked());
    // Items of no report of ours stay off.
    EXPECT_FALSE(on(*w, "mniCustBalNormal"));
    EXPECT_FALSE(on(*w, "mnuRptOutstandingBalancesReport"));
    EXPECT_TRUE(on(*w, "mniUpdateBalances"));
    EXPECT_TRUE(on(*w, "mnuGenARPeriod"));
    // The refund window, the open-payment reports and the journals that
    // need no batch of a kind are the program's own.
    for (const char *item : {"mnuIssueRefunds", "PrintRefundBatchJournal1", "mnuPayCRDRJournal", "mnuRptOpenPaymentsAll",
                             "mnuRptOpenPaymentsBank"})
        EXPECT_TRUE(on(*w, item)) << item;
}

// Right 32 replaces the printed journal but not the batch. An unprinted PA batch gives journal on
// and posting off. The same batch with right 32 gives both on. Right 32 with no batch gives both
// off. AR and PA batches are judged apart, so a batch of one type leaves the other type's commands
// off.
TEST_F(ARMain, JournalAndPostingFollowTheBatchesAndTheRights)
{
    struct Case {
        const char *what;
        // Menu numbers granted under the common module QX; the AR rights are the same for every
        // row of the table.
        QList<int> common;
        const char *arBatch; // "" none, "new", "printed"
        const char *paBatch;
        bool invJournal, invPost, payJournal, payPost;
    };
    const Case cases[] = {
        {"no batches", {}, "", "", false, false, false, false},
        {"no PA batch though right 32", {32}, "", "", false, false, false, false},
        {"unprinted PA", {}, "", "new", false, false, true, false},
        {"unprinted PA, right 32", {32}, "", "new", false, false, true, true},
        {"printed PA", {}, "", "printed", false, false, true, true},
        {"unprinted AR, right 32", {32}, "new", "", true, false, false, false},
        {"printed AR", {}, "printed", "", true, true, false, false},
    };
    // Numbers the batch and the user of one row alike, since it is raised only where the user's
    // name is built: the third row makes batch P2 and user U2. User names must differ because the
    // rights rows of earlier users stay in the tables.
    int n = 0;
    for (const Case &c : cases) {
        // Without this the batches of earlier rows would count as well: the printed PA batch of
        // the fifth row would keep payment posting on in the sixth, which expects it off.
        con().execute(QStringLiteral("DELETE FROM BATCHTTL"));
        // An empty text has the terminating zero as its first character, so this is false and no
        // batch of that type is added.
        if (*c.arBatch)
            addBatch(QStringLiteral("A%1").arg(n), QStringLiteral("AR"), QLatin1String(c.arBatch) == QLatin1String("printed"));
        if (*c.paBatch)
            addBatch(QStringLiteral("P%1").arg(n), QStringLiteral("PA"), QLatin1String(c.paBatch) == QLatin1String("printed"));
        const QString user = QStringLiteral("U%1").arg(n++);
        addUser(user, QLatin1Char('5'), {1, 3, 4, 6, 8, 9}, c.common);
        // The window is made only after the batches and rights are stored, because start() applies
        // the rights once and the checks read the result of that.
        const auto w = start(user);
        // Each decision is checked on the menu item and on its toolbar button, which must agree.
        EXPECT_EQ(on(*w, "mnuInvPostBatches"), c.invPost) << c.what;
        EXPECT_EQ(on(*w, "sbPostB"), c.invPost) << c.what;
        EXPECT_EQ(on(*w, "mnuPayPostPayments"), c.payPost) << c.what;
        EXPECT_EQ(on(*w, "sbPostP"), c.payPost) << c.what;
        EXPECT_EQ(on(*w, "mnuInvPrintBatchJournal"), c.invJournal) << c.what;
        EXPECT_EQ(on(*w, "sbPrintB"), c.invJournal) << c.what;
        EXPECT_EQ(on(*w, "mnuPayPrtBatchJournal"), c.payJournal) << c.what;
        EXPECT_EQ(on(*w, "sbPrintP"), c.payJournal) << c.what;
    }
}

TEST_F(ARMain, ABatchPrintedMeanwhileIsSeenWhenTheMenuOpens)
{
    // No common right is given, so only a printed batch can turn posting on for this clerk.
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), {1, 4, 6, 9});
    const auto w = start(QStringLiteral("CLERK"));
    EXPECT_FALSE(on(*w, "mnuPayPostPayments"));
    addBatch(QStringLiteral("P1"), QStringLiteral("PA"), true);
    addBatch(QStringLiteral("A1"), QStringLiteral("AR"), true);
    // The signal is emitted by hand, so the menu need not really pop up. Only the payments menu is
    // opened, yet the invoice posting item is expected on as well: opening one menu must refresh
    // the state of both kinds of batch.
    emit w->menu(QStringLiteral("mnuPay"))->aboutToShow();
    EXPECT_TRUE(on(*w, "mnuPayPostPayments"));
    EXPECT_TRUE(on(*w, "mnuInvPostBatches"));
}

// The journal's mark decides who may post: the state is read again as soon
// as the journal was output, without waiting for a menu to open.
TEST_F(ARMain, PrintingThePaymentJournalTurnsPostingOnForAUserWithoutRight32)
{
    QTemporaryDir pdfFolder;
    con().execute(QStringLiteral("UPDATE Sys SET PDFPath = :P"), {{QStringLiteral("P"), pdfFolder.path()}});
    // The row was changed by SQL and not through this dataset, so it is read again before the
    // journal needs the folder.
    dm->Sys().refresh();
    addBatch(QStringLiteral("      P1"), QStringLiteral("PA"), false);
    // Neither right 32 nor a printed batch is there at first, so the change seen later can only
    // come from the journal's mark.
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), {6, 8, 9});
    const auto w = start(QStringLiteral("CLERK"));
    EXPECT_TRUE(on(*w, "mnuPayPrtBatchJournal"));
    EXPECT_FALSE(on(*w, "mnuPayPostPayments"));
    {
        // Closed without output: still off.
        ui::ScopedScriptedPrompter p({QStringLiteral("pick P1"), QStringLiteral("cancel")});
        // The cancelled run starts from the toolbar button and the printed one from the menu item,
        // so both ways to the journal are exercised.
        w->action(QStringLiteral("sbPrintP"))->trigger();
    }
    EXPECT_FALSE(on(*w, "mnuPayPostPayments"));
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("pick P1"), QStringLiteral("do rbPDF"), QStringLiteral("do bbnPrint"),
                                      QStringLiteral("ok"), QStringLiteral("no")});
        w->action(QStringLiteral("mnuPayPrtBatchJournal"))->trigger();
    }
    EXPECT_TRUE(on(*w, "mnuPayPostPayments"));
    EXPECT_TRUE(on(*w, "sbPostP"));
    // The count covers both runs: the printed journal wrote one file and the cancelled one must
    // have left none.
    EXPECT_EQ(QDir(pdfFolder.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
}

// In the refund window Pick serves the customer, invoice and date columns,
// and a refund goes from the keyboard (Ctrl+Del) only once the user agreed,
// the batch's journal due again.
TEST_F(ARMain, TheRefundWindowPicksInItsThreeColumnsAndDeletesFromTheKeyboardOnlyWhenAgreed)
{
    const QDate day = addUnappliedPayment(con());
    // The journal starts as printed so that deleting the refund has a mark to clear, which the
    // last check of the test looks for.
    addBatch(QStringLiteral("      61"), QStringLiteral("RE"), true);
    con().execute(QStringLiteral("INSERT INTO REFUNDS (BATCH, ID, REFERENCE, INVNO, AMT, \"DATE\", \"DESC\") "
                                 "VALUES ('      61', '  1001', 'R00001', 'R00001', 20, :D, 'Paid back')"),
                  {{QStringLiteral("D"), day}});
    // Counts the stored rows rather than those in the grid, so a row that vanished only from view
    // would still be counted.
    const auto refunds = [this] { return con().scalar(QStringLiteral("SELECT COUNT(*) FROM REFUNDS")).toInt(); };
    ar::TfrmRefunds form(*dm, QStringLiteral("61"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *grid = form.findChild<QTableView *>(QStringLiteral("dbgRefunds"));
    // Pick serves the customer, invoice and date columns only.
    form.activateWindow();
    // Keyboard focus works only in the active window, so the test waits for activation before it
    // gives the grid the focus and later sends it keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    auto *pick = form.findChild<QPushButton *>(QStringLiteral("btnPick"));
    for (const auto &[column, on] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}, std::pair{3, true}, std::pair{4, false}}) {
        // Moving the current cell is enough to change the button's state; no click or edit is
        // needed.
        grid->setCurrentIndex(grid->model()->index(0, column));
        EXPECT_EQ(pick->isEnabled(), on) << column;
    }
    // "no" has to come first: it must leave the single refund in place for "yes" to delete. The
    // count is therefore 1 after the first round and 0 after the second.
    for (const char *answer : {"no", "yes"}) {
        ui::ScopedScriptedPrompter p({QLatin1String(answer)});
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(refunds(), QLatin1String(answer) == QLatin1String("yes") ? 0 : 1) << answer;
    }
    EXPECT_FALSE(con().scalar(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = '      61'")).toBool());
}

// The refund window is left by OK, which stores a refund still typed (and
// stays, saying why, when it cannot), or by Kill Batch after both questions.
TEST_F(ARMain, TheRefundWindowIsLeftByOkOrKillBatchWithWhatIsStored)
{
    // The customer and the open payment are shared by all four cases; only the batch header and
    // the refunds are made anew for each.
    addUnappliedPayment(con());
    // The table's name is put into the text because a bound parameter can stand for a value but
    // not for a table.
    const auto count = [this](const char *table) {
        return con().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BATCH = '      62'").arg(QLatin1String(table))).toInt();
    };
    // The flags say which way out is taken, whether a description is typed and whether the window
    // should close. Then come the rows left in REFUNDS and BATCHTTL and the message numbers in the
    // order shown. Kill Batch answered Yes twice leaves 0 and 0; with No on the second question
    // the header stays, giving 0 and 1.
    const struct {
        const char *what;
        QStringList answers;
        bool kill, describe, closed;
        int refunds, headers;
        QList<int> shown;
    } cases[] = {
        {"OK without a description", {QStringLiteral("ok")}, false, false, false, 0, 1, {6009}},
        {"OK", {}, false, true, true, 1, 1, {}},
        {"Kill Batch, the warning answered No", {QStringLiteral("yes"), QStringLiteral("no")}, true, true, false, 0, 1, {5183, 5184}},
        {"Kill Batch", {QStringLiteral("yes"), QStringLiteral("yes")}, true, true, true, 0, 0, {5183, 5184}},
    };
    for (const auto &c : cases) {
        con().execute(QStringLiteral("DELETE FROM REFUNDS"));
        con().execute(QStringLiteral("DELETE FROM BATCHTTL"));
        addBatch(QStringLiteral("      62"), QStringLiteral("RE"), false);
        ar::TfrmRefunds form(*dm, QStringLiteral("62"));
        // The refund is only begun and filled here; no call stores it. In the plain OK case the
        // one row found afterwards must therefore have been stored by Ok() itself.
        form.Add();
        form.Rules().Refunds()[QStringLiteral("ID")].setText(QStringLiteral("1001"));
        form.Rules().SetReference(QStringLiteral("R00001"));
        if (c.describe)
            form.Rules().Refunds()[QStringLiteral("DESC")].setAsString(QStringLiteral("Paid back"));
        QList<int> shown;
        {
            ui::ScopedScriptedPrompter p(c.answers);
            if (c.kill)
                form.KillBatch();
            else
                form.Ok();
            // The numbers are copied out while the prompter still exists, as it ends with this
            // block.
            for (const ui::PromptRecord &r : p->records())
                shown << r.number;
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        // A dialog's result is Rejected until it is accepted, so a window that stayed open
        // compares as not closed.
        EXPECT_EQ(form.result() == QDialog::Accepted, c.closed) << c.what;
        // A window that stayed still holds the typed refund. It is cancelled before the rows are
        // counted, which is why those cases expect no refund but still one header.
        if (!c.closed)
            form.Rules().CancelRefund();
        EXPECT_EQ(count("REFUNDS"), c.refunds) << c.what;
        EXPECT_EQ(count("BATCHTTL"), c.headers) << c.what;
    }
}

// The four combinations are users M00, M01, M10 and M11, and only M00, with neither the mark nor
// the right, finds posting off.
TEST_F(ARMain, MemoPostingNeedsTheJournalPrintedOrRight33)
{
    for (const bool printed : {false, true})
        for (const bool right : {false, true}) {
            // For memos the printed mark is one field in Sys for them all, unlike the PRNJRNL mark
            // that each batch header carries.
            con().execute(QStringLiteral("UPDATE Sys SET ARMEMOPRN = :P"), {{QStringLiteral("P"), printed}});
            const QString user = QStringLiteral("M%1%2").arg(int(printed)).arg(int(right));
            addUser(user, QLatin1Char('5'), {6, 12}, right ? QList<int>{33} : QList<int>{});
            const auto w = start(user);
            EXPECT_EQ(on(*w, "mnuPayCRDRPost"), printed || right) << qPrintable(user);
        }
}

TEST_F(ARMain, TheUserContextComesFromTheNamesRowAndLevelZeroWithoutOne)
{
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), {1});
    // Only the NAMES row is left out; the group and its rights are still written, so this user has
    // rights but no level, entity or display name.
    addUser(QStringLiteral("NOBODY"), QLatin1Char('5'), {1}, {}, false);
    {
        // The first window is gone before the second user starts, because start() changes the
        // current user for the whole process.
        const auto w = start(QStringLiteral("CLERK"));
        EXPECT_EQ(w->FUserName, QStringLiteral("CLERK"));
        EXPECT_EQ(w->AccessLevel, QLatin1Char('5'));
        EXPECT_EQ(w->UserEntity, QStringLiteral("E1"));
        EXPECT_EQ(w->UserDisplayName, QStringLiteral("CLERK Shown"));
    }
    const auto w = start(QStringLiteral("NOBODY"));
    // The fixture passes a null level for a user without a NAMES row, and the window is expected
    // to turn it into '0'.
    EXPECT_EQ(w->AccessLevel, QLatin1Char('0'));
    EXPECT_TRUE(w->UserEntity.isEmpty());
    // Rights come through the user's group, so the missing NAMES row does not take the menu away.
    EXPECT_TRUE(on(*w, "mnuInv"));
}

// Has postings go to a tracing library in place of the usual one, so a test can read which export
// was called and with what arguments. The library file and the environment variable are settings
// of the whole process, so the destructor takes both back before another test runs. A test may
// replace the library file again, even after its window is made.
class ARPosting : public ARMainFixture {
protected:
    ARPosting()
    {
        qputenv("ZARN_POSTING_TRACE", dir.filePath(QStringLiteral("trace.txt")).toUtf8());
        SetPostingLibraryFile(QDir(test::binDir()).filePath(QStringLiteral("libZarnPostingBatchTrace.so")));
    }
    ~ARPosting() override
    {
        SetPostingLibraryFile({});
        qunsetenv("ZARN_POSTING_TRACE");
    }
    // Returns one entry for each line traced so far. With no trace file the list is empty, so a
    // command that never reached the library fails the comparison instead of stopping the test.
    // Skipping empty parts drops the piece after the final line break.
    QStringList lines() const
    {
        QFile f(dir.filePath(QStringLiteral("trace.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Members are constructed before the constructor's body and destroyed after the destructor's,
    // so the folder exists the whole time the variable points into it.
    QTemporaryDir dir;
};

// The printed batches, the memo mark and the full AR rights are there to turn every listed command
// on. The apostrophe in the user's name shows that it reaches the export unchanged.
TEST_F(ARPosting, EachPostingCommandReachesItsExportForTheUser)
{
    addBatch(QStringLiteral("A1"), QStringLiteral("AR"), true);
    addBatch(QStringLiteral("P1"), QStringLiteral("PA"), true);
    con().execute(QStringLiteral("UPDATE Sys SET ARMEMOPRN = :P"), {{QStringLiteral("P"), true}});
    addUser(QStringLiteral("O'BRIEN"), QLatin1Char('5'), artest::allMenus());
    const auto w = start(QStringLiteral("O'BRIEN"));
    const QString path = con().path();
    // The fields of a traced line are parted by tabs, and two tabs together mean an empty field.
    // Selective invoice, payment and refund posting have such a field before the user; posting all
    // invoices and posting memos do not. %1 is filled with the connection's path.
    const std::pair<const char *, QString> cases[] = {
        {"mnuPostSelective", QStringLiteral("ARInvoicePosting\t\tO'BRIEN\t%1\t0")},
        {"sbPostB", QStringLiteral("ARInvoicePosting\t\tO'BRIEN\t%1\t0")},
        {"mnuPostAll", QStringLiteral("ARInvoiceAllPosting\tO'BRIEN\t%1\t0")},
        {"mnuPayPostPayments", QStringLiteral("ARPaymentPosting\t\tO'BRIEN\t%1\t0")},
        {"mnuPayCRDRPost", QStringLiteral("ARDRCRPosting\tO'BRIEN\t%1\t0")},
        {"PostRefunds1", QStringLiteral("ARRefundPosting\t\tO'BRIEN\t%1\t0")},
    };
    for (const auto &[command, traced] : cases) {
        // The trace is removed before each command, so the list compared below holds that
        // command's call alone and a second call would show.
        QFile::remove(dir.filePath(QStringLiteral("trace.txt")));
        ASSERT_TRUE(on(*w, command)) << command;
        w->action(QLatin1String(command))->trigger();
        EXPECT_EQ(lines(), QStringList{traced.arg(path)}) << command;
        // The window must be free to close again after each posting, or a posting state left
        // behind would block the user from leaving.
        EXPECT_TRUE(w->CanCloseMain()) << command;
    }
}

TEST_F(ARPosting, TheWindowRefusesToCloseWhileAPostingGuardIsHeld)
{
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), artest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    w->show();
    {
        // The guard marks a posting as running for as long as it lives. Inside this block close()
        // must be refused, and once the block ends the same call must succeed.
        const TModuleMainWindow::PostingGuard guard(*w);
        EXPECT_FALSE(w->CanCloseMain());
        EXPECT_FALSE(w->close());
    }
    EXPECT_TRUE(w->CanCloseMain());
    EXPECT_TRUE(w->close());
}

TEST_F(ARPosting, ALibraryThatCannotLoadIsToldAndTheWindowMayCloseAfterwards)
{
    addBatch(QStringLiteral("A1"), QStringLiteral("AR"), true);
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), artest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    // The file is changed after the window was made, so the failure has to arise when the command
    // runs, not at the start.
    SetPostingLibraryFile(dir.filePath(QStringLiteral("missing.so")));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    w->action(QStringLiteral("mnuPostSelective"))->trigger();
    // This stops the test when nothing was shown, since taking the first record of an empty list
    // is not allowed.
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().kind, ui::MessageKind::Error);
    // The failed load must also end the posting state, or the window could not be closed after the
    // error.
    EXPECT_TRUE(w->CanCloseMain());
}

class ARPeriod : public ARMainFixture {
protected:
    // Reads the period from the table itself, so the checks see what was stored and not what a
    // dataset still holds.
    QString period() { return con().scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString(); }
    // The message numbers in the order shown; texts() does the same for the wording.
    static QList<int> numbers(const ui::ScopedScriptedPrompter &script)
    {
        QList<int> out;
        for (const auto &r : script->records())
            out << r.number;
        return out;
    }
    static QStringList texts(const ui::ScopedScriptedPrompter &script)
    {
        QStringList out;
        for (const auto &r : script->records())
            out << r.text;
        return out;
    }
};

TEST_F(ARPeriod, UnpostedBatchesWarnTwiceInOrderAndNoOnTheFirstEndsIt)
{
    // Both batches are there so that both warnings are due; the payment warning must come first.
    addBatch(QStringLiteral("P1"), QStringLiteral("PA"), false);
    addBatch(QStringLiteral("A1"), QStringLiteral("AR"), false);
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), artest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    const QString before = period();
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("no")});
        w->action(QStringLiteral("mnuGenARPeriod"))->trigger();
        ASSERT_EQ(texts(script).size(), 1);
        EXPECT_TRUE(texts(script).first().startsWith(QStringLiteral("There are still one or more unposted Payment Batches.")));
    }
    {
        // Yes, Yes, then the period dialog cancelled: no balance question.
        ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("cancel")});
        w->action(QStringLiteral("mnuGenARPeriod"))->trigger();
        const QStringList shown = texts(script);
        // Three answers were scripted but only two messages are recorded: the last answer goes to
        // the period dialog, which adds no record of its own.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith(QStringLiteral("There are still one or more unposted Batches.")));
        EXPECT_FALSE(numbers(script).contains(10000));
    }
    EXPECT_EQ(period(), before);
}

TEST_F(ARPeriod, ANewPeriodAgreedRecomputesTheBalancesWithoutAsking)
{
    con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY) VALUES ('  1001', 'Kauri Floors')"));
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), artest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    const QString before = period();
    // Takes the smallest period that is not closed and not the current one, so no period is fixed
    // in the test. CLOSED is tested for NULL separately because a comparison of NULL with 'Y' is
    // never true and would drop those rows.
    const QString next = con().scalar(QStringLiteral("SELECT MIN(PERIOD) FROM PERIODS WHERE PERIOD <> :P AND "
                                                     "(CLOSED IS NULL OR CLOSED <> 'Y')"),
                                      {{QStringLiteral("P"), before}})
                             .toString();
    // MIN over no rows gives NULL, which becomes an empty text; without this check an empty period
    // would be typed.
    ASSERT_FALSE(next.isEmpty());
    // The period typed into the dialog as soon as it shows.
    QTimer typist;
    // While the dialog is not yet visible the search finds nothing and the timer simply fires
    // again. Once the period is typed the timer stops, so the text is set only once.
    QObject::connect(&typist, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmUpdatePd") && top->isVisible())
                if (auto *edit = top->findChild<QLineEdit *>(QStringLiteral("edPeriod"))) {
                    edit->setText(next);
                    typist.stop();
                }
    });
    // It must run before the command is triggered, because the trigger returns only after the
    // dialog is done. An interval of 0 fires whenever the event loop is idle, the dialog's own
    // loop included.
    typist.start(0);
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnOK"), QStringLiteral("yes"), QStringLiteral("ok")});
    w->action(QStringLiteral("mnuGenARPeriod"))->trigger();
    EXPECT_EQ(period(), next);
    EXPECT_TRUE(numbers(script).contains(10000));
    EXPECT_TRUE(numbers(script).contains(5045));
    EXPECT_FALSE(numbers(script).contains(5091));
    // One customer was added, so the recomputed balances must hold exactly one row for it.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '  1001'")).toInt(), 1);
    // The new period must show in the window already open, without a restart.
    EXPECT_EQ(w->statusText(1), QStringLiteral(" AR : ") + next);
}

TEST_F(ARMain, EnterMemosOpensTheMemoWindowAndIsOffUntilItCloses)
{
    addUser(QStringLiteral("CLERK"), QLatin1Char('5'), artest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    ASSERT_TRUE(on(*w, "mnuPayCRDRMemos"));
    w->action(QStringLiteral("mnuPayCRDRMemos"))->trigger();
    QWidget *memo = w->trackedWindow(QStringLiteral("Memo"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->windowTitle(), QStringLiteral("DR/CR Memos"));
    EXPECT_FALSE(on(*w, "mnuPayCRDRMemos"));
    memo->close();
    // Closing the window only schedules its deletion, and no event loop is running here to carry
    // it out. Delivering the deferred deletions by hand destroys it, and the menu item is expected
    // on again after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(on(*w, "mnuPayCRDRMemos"));
}

} // namespace
