// The Accounts Payable main window: its menus and buttons, enabling by
// rights, batches, cheques and open windows, the posting commands and the
// period update.

#include "APFixture.h"

#include "../../base/sys/tests/SysTestData.h"
#include "zarn/ap/ChkChk.h"
#include "zarn/base/IniFile.h"
#include "zarn/base/MenuMap.h"
#include "zarn/base/Posting.h"
#include "zarn/base/Settings.h"
#include "zarn/test/PostingTraceFile.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace zarn;
using aptest::APMainFixture;
using aptest::ScopedRoutines;

namespace {

using APMain = APMainFixture;

// The routines every command of another unit names.
QStringList routineNames(const ModuleMenuMap &map)
{
    QStringList names;
    // The names keep the order of the map, and a later test compares them as an ordered list, so
    // moving a command in the map changes what it expects. An item whose target is an empty string
    // is left out; the target is read through its pointer, so it must not be null.
    for (const MenuItemDef &item : map.items)
        if (item.kind == MenuKind::Command && *item.target)
            names << QLatin1String(item.target);
    return names;
}

TEST_F(APMain, TheWindowHasFiveButtonsAHiddenOutputMenuAndTheDataSetInItsCaption)
{
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Accounts Payable"));
    QStringList buttons, hints;
    // A toolbar's actions include its separators, so the exact comparisons below also fail when a
    // separator is added between the buttons.
    for (QAction *a : w->toolbar()->actions()) {
        buttons << a->objectName();
        hints << a->toolTip();
    }
    EXPECT_EQ(buttons, (QStringList{"sbBatch", "sbJournal", "sbPost", "sbCheck", "sbView"}));
    EXPECT_EQ(hints, (QStringList{"Enter/Edit Invoice Batches", "Invoice Batch Journal", "Post Invoices",
                                  "Cheque Preparation", "View Invoice Detail"}));
    // An unknown name gives a null action. The fixture's on() uses the action without looking, so
    // it may be called only with names the window has.
    EXPECT_EQ(w->action(QStringLiteral("sbSuperQry")), nullptr);
    EXPECT_FALSE(w->action(QStringLiteral("mnuOutput"))->isVisible());
    EXPECT_TRUE(w->action(QStringLiteral("mniPrinter"))->isChecked());
    // The output choices can be triggered although their menu is hidden, and they exclude each
    // other: choosing Excel must take the mark off Printer.
    w->action(QStringLiteral("mniExcel"))->trigger();
    EXPECT_TRUE(w->action(QStringLiteral("mniExcel"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("mniPrinter"))->isChecked());
    EXPECT_TRUE(on(*w, "Exit1"));
    EXPECT_TRUE(on(*w, "mnuGenAPPerUpd"));
    // The menu numbers are the rights'; the posting library's callers keep theirs.
    const ModuleMenuMap &map = w->menuMap();
    // These numbers are matched with the rights stored for a user's group, so a changed number
    // would silently give a command to other users. The -1 can never be among the rights granted
    // by allMenus, which run from 1 to 37.
    const std::pair<const char *, int> numbers[] = {
        {"mnuInvPostBatch", 4},    {"mnuChkPostEntries", 13}, {"mnuChkCRDRPost", 17},      {"mniChkApplyCredits", 30},
        {"mniChequeMakeEFT", 33},  {"mniChkRemittFromHIst", 37}, {"mnuGenAPPerUpd", 27}, {"mniRptAPHoldingAcct", -1},
    };
    for (const auto &[name, number] : numbers)
        EXPECT_EQ(map.item(QLatin1String(name))->number, number) << name;
    EXPECT_EQ(map.path(*map.item(QStringLiteral("mniChequePostManual"))),
              QStringLiteral("Cheques/Memos > Post Cheque Entries > Manual Cheques"));

    // The caption the start-up gives it names the dataset.
    QTemporaryDir config;
    // The configuration directory is redirected before the ini file's name is asked for, so that
    // the setup written here stays out of the settings of whoever runs the tests. The temporary
    // directory is declared first and therefore outlives the redirection.
    const systest::ScopedEnv env("XDG_CONFIG_HOME", config.path());
    IniFile ini(GetZarnIniFile());
    ini.writeString(kIniSetup, kIniDataSet, made.path());
    ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Demo shop"));
    EXPECT_EQ(OpenIniDataSet(StandardModule(QStringLiteral("AP")).title),
              QStringLiteral("Accounts Payable  (DataSet : Demo shop)"));
}

// The test runs in two halves on the same data: first with the routines the program installs
// itself, then with each routine the map names registered for the test. As the data and the rights
// meet the other conditions, registration alone decides whether a command is on.
TEST_F(APMain, EveryCommandOfAnotherUnitIsOffUntilItsRoutineIsRegisteredAndReportsStayOff)
{
    // Every condition holds: a printed AP batch, printed and journaled
    // cheques of both kinds, the memo journal printed.
    addBatch(QStringLiteral("A1"), QStringLiteral("AP"), true, true);
    addBatch(QStringLiteral("C1"), QStringLiteral("CK"), true, true);
    // The cheque numbers are right-justified to six characters. This cheque counts as prepared and
    // takes its printed and journaled state from batch C1; the manual one below carries the
    // journaled flag in its own row.
    addCheque(QStringLiteral("C1"), QStringLiteral("    11"), false);
    addCheque(QStringLiteral("APMAN"), QStringLiteral("    12"), true, false, true);
    con().execute(QStringLiteral("UPDATE Sys SET APMEMOPRN = :P"), {{QStringLiteral("P"), true}});
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const QStringList routines = routineNames(*FindMenuMap(QStringLiteral("AP")));
    // The count stops the test at once when the map gains or loses a command, before the loops
    // below report it item by item.
    ASSERT_EQ(routines.size(), 22);
    {
        // The window has to be started before the registrations are read, because start() is what
        // installs the program's routines. The block destroys this window before the second one is
        // made.
        const auto w = start(QStringLiteral("CLERK"));
        // The program's own units answer these; the rest are stand-ins.
        QStringList built;
        for (const QString &r : routines)
            if (ShellRoutineRegistered(r))
                built << r;
        EXPECT_EQ(built, (QStringList{"OpenInvoiceBatch", "PrintAPBatchJournal", "ChequePreparation", "PrintCashRequirements",
                                      "PrintChequeBatch", "ReprintCheques", "ShowManualCheques", "VoidCheques",
                                      "PrintChequeJournalPrepared", "PrintChequeJournalManual", "ExportEFTDirectLink",
                                      "ExportEFTPCBanking", "ReprintRemittancesFromHistory", "ShowInstantCheque",
                                      "OpenDrCrMemos", "PrintAPMemoJournal", "PrintChequeRegister", "ShowApplyCredits",
                                      "ShowAPInvoices", "EFTBatchReport", "ShowHeldHistory", "OpenAPPurge"}));
        for (const MenuItemDef &item : w->menuMap().items)
            if (item.kind == MenuKind::Command && *item.target) {
                // Both directions are checked: a command with a registered routine must be on, and
                // one without must be off.
                EXPECT_EQ(w->action(QLatin1String(item.name))->isEnabled(), built.contains(QLatin1String(item.target)))
                    << item.name;
            }
        EXPECT_TRUE(on(*w, "sbBatch")) << "the invoice batch window is built";
        EXPECT_TRUE(on(*w, "sbCheck")) << "cheque preparation is built";
    }
    const ScopedRoutines registered(routines);
    const auto w = start(QStringLiteral("CLERK"));
    int reports = 0;
    for (const MenuItemDef &item : w->menuMap().items) {
        if (item.kind == MenuKind::Command && *item.target) {
            EXPECT_TRUE(w->action(QLatin1String(item.name))->isEnabled()) << item.name;
        }
        if (item.kind == MenuKind::Report) {
            ++reports;
            EXPECT_FALSE(w->action(QLatin1String(item.name))->isEnabled()) << item.name;
        }
    }
    // The count keeps the loop honest: had the map no report items, the checks inside it would
    // pass without testing anything.
    EXPECT_EQ(reports, 15);
    for (const char *name : {"sbBatch", "sbJournal", "sbPost", "sbCheck", "mnuInvPostBatch", "mniChequePostPrep",
                             "mniChequePostManual", "mnuChkCRDRPost"})
        EXPECT_TRUE(on(*w, name)) << name;
    // This button stays off even though the user has menus 1 to 37 and ShowAPInvoices is
    // registered, so neither of these is what it waits for.
    EXPECT_FALSE(on(*w, "sbView")) << "the invoice detail report is not built";
}

// Each case starts from an empty BATCHTTL and a new user with the same rights, 1, 3 and 4, so the
// type of the one batch is the only thing that differs.
TEST_F(APMain, InvoiceJournalAndPostingNeedAnAPBatchEvenForAGrantedUser)
{
    const ScopedRoutines registered({QStringLiteral("PrintAPBatchJournal")});
    struct Case {
        const char *what;
        const char *batchType; // "" none
        bool on;
    };
    // The last case leaves the journal unprinted and still expects posting to be on: an AP batch
    // is enough, and printing its journal is no condition.
    const Case cases[] = {
        {"no batch", "", false},
        {"only an AR batch", "AR", false},
        {"only a cheque batch", "CK", false},
        {"an AP batch, its journal not printed", "AP", true},
    };
    int n = 0;
    for (const Case &c : cases) {
        con().execute(QStringLiteral("DELETE FROM BATCHTTL"));
        if (*c.batchType)
            addBatch(QStringLiteral("B%1").arg(n), QLatin1String(c.batchType));
        // The number steps on here, after the batch has used it, so the batch and user of a case
        // share it: the last case has B3 and U3. A new name each time also keeps addUser from
        // inserting the same user twice.
        const QString user = QStringLiteral("U%1").arg(n++);
        addUser(user, {1, 3, 4});
        const auto w = start(user);
        for (const char *name : {"mnuInvBatchJournal", "mnuInvPostBatch", "sbJournal", "sbPost"})
            EXPECT_EQ(on(*w, name), c.on) << c.what << ": " << name;
    }
}

TEST_F(APMain, ABatchMadeMeanwhileIsSeenWhenTheInvoicesMenuOpens)
{
    addUser(QStringLiteral("CLERK"), {1, 4});
    // The window must exist before the batch is added. Its commands were set when the rights were
    // applied, and the test is about bringing that stale state up to date.
    const auto w = start(QStringLiteral("CLERK"));
    EXPECT_FALSE(on(*w, "mnuInvPostBatch"));
    addBatch(QStringLiteral("A1"), QStringLiteral("AP"));
    // The signal is emitted by hand, so no menu has to pop up. The same refresh must reach sbPost,
    // which is on the toolbar and not in the menu that opens.
    emit w->menu(QStringLiteral("mnuInv"))->aboutToShow();
    EXPECT_TRUE(on(*w, "mnuInvPostBatch"));
    EXPECT_TRUE(on(*w, "sbPost"));
}

TEST_F(APMain, TheChequeStatusReadsItsSixFlagsFromTheChequesAndTheirBatches)
{
    struct Cheque {
        const char *batch;
        bool manual, voided, journaled;
    };
    struct Case {
        const char *what;
        std::vector<Cheque> cheques;
        // The table fills this by position: voided, manual, prepared, manualJournaled,
        // preparedPrinted, preparedJournal. Reordering the members of ChequeStatus would shift the
        // meaning of each row below.
        ap::ChequeStatus want;
    };
    // A void cheque sets its own flag and no other, even when it is also manual and journaled. In
    // the last row the void cheque gives the first flag, the APMAN cheque the manual pair, and the
    // cheque of C3 the three flags for prepared cheques.
    const Case cases[] = {
        {"no cheques", {}, {}},
        {"a void cheque only", {{"C1", false, true, false}}, {true, false, false, false, false, false}},
        {"a void manual cheque counts as void only", {{"APMAN", true, true, true}}, {true, false, false, false, false, false}},
        {"a manual cheque not journaled", {{"APMAN", true, false, false}}, {false, true, false, false, false, false}},
        {"a manual cheque journaled", {{"APMAN", true, false, true}}, {false, true, false, true, false, false}},
        {"a prepared cheque of a new batch", {{"C1", false, false, false}}, {false, false, true, false, false, false}},
        {"a prepared cheque of a printed batch", {{"C2", false, false, false}}, {false, false, true, false, true, false}},
        {"a prepared cheque of a journaled batch", {{"C3", false, false, false}}, {false, false, true, false, true, true}},
        {"one of each",
         {{"C1", false, true, false}, {"APMAN", true, false, true}, {"C3", false, false, false}},
         {true, true, true, true, true, true}},
    };
    // The three batches stay for the whole table, and each case picks its state by naming one: C1
    // new, C2 printed, C3 printed and journaled. APMAN gets no batch row here, since a manual
    // cheque is judged by its own journaled flag.
    addBatch(QStringLiteral("C1"), QStringLiteral("CK"));
    addBatch(QStringLiteral("C2"), QStringLiteral("CK"), false, true);
    addBatch(QStringLiteral("C3"), QStringLiteral("CK"), true, true);
    for (const Case &c : cases) {
        con().execute(QStringLiteral("DELETE FROM CHECKS"));
        int number = 0;
        for (const Cheque &q : c.cheques)
            addCheque(QLatin1String(q.batch), QStringLiteral("%1").arg(++number, 6), q.manual, q.voided, q.journaled);
        const ap::ChequeStatus got = ap::GetChequeStatus(con());
        // The flags are compared one by one so that a failure names the flag as well as the case;
        // a flag added to ChequeStatus needs its own line here.
        EXPECT_EQ(got.voided, c.want.voided) << c.what;
        EXPECT_EQ(got.manual, c.want.manual) << c.what;
        EXPECT_EQ(got.prepared, c.want.prepared) << c.what;
        EXPECT_EQ(got.manualJournaled, c.want.manualJournaled) << c.what;
        EXPECT_EQ(got.preparedPrinted, c.want.preparedPrinted) << c.what;
        EXPECT_EQ(got.preparedJournal, c.want.preparedJournal) << c.what;
    }
}

// Common right 30 stands in for the cheque journal when posting, and for nothing else. A prepared
// cheque of C1 with the right still cannot be posted because its batch is not printed; one of C2
// can be, although its journal is not.
TEST_F(APMain, ChequeCommandsFollowTheChequesAndTheCommonRight30)
{
    const ScopedRoutines registered({QStringLiteral("PrintCashRequirements"), QStringLiteral("PrintChequeBatch"),
                                     QStringLiteral("ReprintCheques"), QStringLiteral("VoidCheques"),
                                     QStringLiteral("PrintChequeJournalPrepared"), QStringLiteral("PrintChequeJournalManual")});
    addBatch(QStringLiteral("C1"), QStringLiteral("CK"));
    addBatch(QStringLiteral("C2"), QStringLiteral("CK"), false, true);
    addBatch(QStringLiteral("C3"), QStringLiteral("CK"), true, true);
    struct Case {
        const char *what;
        const char *batch; // of the one cheque; "" none
        // The values stand in the order of the items array below, and the loop pairs them by
        // index. The array's length sets the loop's end, so an item added there needs a larger
        // array here, or the loop reads past its end.
        bool manual, journaled, right30;
        // cash requirements, print, reprint, void, journal prepared, journal manual, post prepared, post manual
        std::array<bool, 8> want;
    };
    const Case cases[] = {
        {"no cheques", "", false, false, true, {false, false, false, false, false, false, false, false}},
        {"a manual cheque not journaled", "APMAN", true, false, false, {false, false, false, false, false, true, false, false}},
        {"a manual cheque not journaled, right 30", "APMAN", true, false, true, {false, false, false, false, false, true, false, true}},
        {"a manual cheque journaled", "APMAN", true, true, false, {false, false, false, false, false, true, false, true}},
        {"a prepared cheque not printed", "C1", false, false, true, {true, true, false, false, false, false, false, false}},
        {"a prepared cheque printed", "C2", false, false, false, {true, true, true, true, true, false, false, false}},
        {"a prepared cheque printed, right 30", "C2", false, false, true, {true, true, true, true, true, false, true, false}},
        {"a prepared cheque journaled", "C3", false, false, false, {true, true, true, true, true, false, true, false}},
    };
    const char *const items[] = {"mnuChkCashReq",          "mnuChkChkPrt",           "mnuChkChkReprt",    "mnuChkVoid",
                                 "mniChequeJournalPrep",   "mniChequeJournalManual", "mniChequePostPrep", "mniChequePostManual"};
    int n = 0;
    for (const Case &c : cases) {
        con().execute(QStringLiteral("DELETE FROM CHECKS"));
        if (*c.batch)
            addCheque(QLatin1String(c.batch), QStringLiteral("    12"), c.manual, false, c.journaled);
        const QString user = QStringLiteral("K%1").arg(n++);
        // A user without right 30 gets 31 instead of nothing, which shows that it is this right
        // that counts and not just holding some common right.
        addUser(user, {5, 7, 8, 9, 11, 12, 13}, c.right30 ? QList<int>{30} : QList<int>{31});
        const auto w = start(user);
        for (size_t i = 0; i < std::size(items); ++i)
            EXPECT_EQ(on(*w, items[i]), c.want[i]) << c.what << ": " << items[i];
    }
}

TEST_F(APMain, MemoPostingNeedsTheMemoJournalPrintedOrTheCommonRight29)
{
    // The four passes make users M00, M01, M10 and M11, and only M00, with neither the printed
    // journal nor right 29, is refused. The flag is written before the window starts, because the
    // commands are set then.
    for (const bool printed : {false, true})
        for (const bool right : {false, true}) {
            con().execute(QStringLiteral("UPDATE Sys SET APMEMOPRN = :P"), {{QStringLiteral("P"), printed}});
            const QString user = QStringLiteral("M%1%2").arg(int(printed)).arg(int(right));
            addUser(user, {5, 17}, right ? QList<int>{29} : QList<int>{30});
            const auto w = start(user);
            EXPECT_EQ(on(*w, "mnuChkCRDRPost"), printed || right) << qPrintable(user);
        }
    // Without the menu's own number the right does not help.
    addUser(QStringLiteral("NOMENU"), {5}, {29});
    // The last pass of the loop left APMEMOPRN true, so this user has the printed journal as well
    // as right 29 and lacks only menu 17. The window is a temporary that lives until the whole
    // expression is evaluated.
    EXPECT_FALSE(on(*start(QStringLiteral("NOMENU")), "mnuChkCRDRPost"));
}

TEST_F(APMain, AnOpenMemoOrInvoiceBatchWindowTurnsItsCommandOffUntilItCloses)
{
    const ScopedRoutines registered({QStringLiteral("OpenDrCrMemos"), QStringLiteral("OpenInvoiceBatch"),
                                     QStringLiteral("ShowManualCheques")});
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    // The kind is the key under which a window is tracked, so each must be spelt as the main
    // window expects it. An open invoice batch window has to turn off both the menu command and
    // its toolbar button.
    const struct {
        const char *kind;
        std::vector<const char *> off;
    } cases[] = {
        {"Memo", {"mnuChkCRDREnter"}},
        {"InvoiceBatch", {"mnuInvEnterBatch", "sbBatch"}},
        {"ManualCheque", {"mnuChkManual"}},
    };
    for (const auto &c : cases) {
        for (const char *name : c.off)
            ASSERT_TRUE(on(*w, name)) << name;
        // A bare widget is enough, as only its existence counts. It has no parent and the test
        // deletes it below; that deletion, without any close, must turn the commands on again.
        auto *form = new QWidget;
        w->trackWindow(QLatin1String(c.kind), form);
        for (const char *name : c.off)
            EXPECT_FALSE(on(*w, name)) << c.kind << ": " << name;
        // An open window must leave other commands alone. Cheque preparation serves as the sample
        // and is excused only if its routine is not registered.
        EXPECT_TRUE(on(*w, "mnuChkPrep") || !ShellRoutineRegistered(QStringLiteral("ChequePreparation")));
        delete form;
        for (const char *name : c.off)
            EXPECT_TRUE(on(*w, name)) << c.kind << " closed: " << name;
    }
}

TEST_F(APMain, TheUserContextComesFromTheNamesRowAndLevelZeroWithoutOne)
{
    addUser(QStringLiteral("CLERK"), {1});
    addUser(QStringLiteral("NOBODY"), {1}, {}, false);
    {
        const auto w = start(QStringLiteral("CLERK"));
        EXPECT_EQ(w->FUserName, QStringLiteral("CLERK"));
        EXPECT_EQ(w->AccessLevel, QLatin1Char('5'));
        EXPECT_EQ(w->UserEntity, QStringLiteral("E1"));
        EXPECT_EQ(w->UserDisplayName, QStringLiteral("CLERK Shown"));
        EXPECT_EQ(ap::TfrmAPMain::Instance(), w.get());
    }
    const auto w = start(QStringLiteral("NOBODY"));
    EXPECT_EQ(w->AccessLevel, QLatin1Char('0'));
    EXPECT_TRUE(w->UserEntity.isEmpty());
    // Menu rights do not depend on the NAMES row: addUser writes the LEVELS and LISTS rows in
    // either case, so a user of level zero still gets the menu granted to his group.
    EXPECT_TRUE(on(*w, "mnuInv"));
}

// Posting calls go to a tracing library, which notes each call as a line of tab-separated text, so
// a test can see what was called and with which values.
class APPosting : public APMainFixture {
protected:
    QStringList lines() const { return trace.lines(); }
    test::ScopedPostingTrace trace{QStringLiteral("libZarnPostingBatchTrace.so")};
};

// The apostrophe in the user's name is deliberate: it must arrive unchanged in each call. The menu
// command and the button sbPost must lead to the same call.
TEST_F(APPosting, EachPostingCommandReachesItsExportForTheUser)
{
    addBatch(QStringLiteral("A1"), QStringLiteral("AP"));
    addBatch(QStringLiteral("C1"), QStringLiteral("CK"), true, true);
    addCheque(QStringLiteral("C1"), QStringLiteral("    11"), false);
    addCheque(QStringLiteral("APMAN"), QStringLiteral("    12"), true, false, true);
    con().execute(QStringLiteral("UPDATE Sys SET APMEMOPRN = :P"), {{QStringLiteral("P"), true}});
    addUser(QStringLiteral("O'NEIL"), aptest::allMenus());
    const auto w = start(QStringLiteral("O'NEIL"));
    const QString path = con().path();
    // The invoice and prepared cheque calls have an empty field before the user, the other two do
    // not. The %1 is replaced by the path of the dataset's connection.
    const std::pair<const char *, QString> cases[] = {
        {"mnuInvPostBatch", QStringLiteral("APInvoicePosting\t\tO'NEIL\t%1\t0")},
        {"sbPost", QStringLiteral("APInvoicePosting\t\tO'NEIL\t%1\t0")},
        {"mniChequePostPrep", QStringLiteral("APPreparedChequesPosting\t\tO'NEIL\t%1\t0")},
        {"mniChequePostManual", QStringLiteral("APManualChequesPosting\tO'NEIL\t%1\t0")},
        {"mnuChkCRDRPost", QStringLiteral("APDRCRPosting\tO'NEIL\t%1\t0")},
    };
    for (const auto &[command, traced] : cases) {
        // The trace is emptied on each pass, so the comparison below proves that the command made
        // exactly one call. The batches must survive the traced calls, because sbPost needs A1
        // again after mnuInvPostBatch.
        trace.clear();
        ASSERT_TRUE(on(*w, command)) << command;
        w->action(QLatin1String(command))->trigger();
        EXPECT_EQ(lines(), QStringList{traced.arg(path)}) << command;
        EXPECT_TRUE(w->CanClose()) << command;
    }
}

TEST_F(APPosting, TheWindowRefusesToCloseWhileAPostingCallRuns)
{
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    // The window is shown so that its still being visible after the refused close means something.
    w->show();
    {
        // The guard marks a posting as running for as long as it lives. The inner block ends it,
        // after which the same window must accept the close.
        const TModuleMainWindow::PostingGuard guard(*w);
        EXPECT_FALSE(w->CanClose());
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(w->close());
}

TEST_F(APPosting, ALibraryThatCannotLoadIsToldAndTheWindowMayCloseAfterwards)
{
    addBatch(QStringLiteral("A1"), QStringLiteral("AP"));
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    // The window is already open when the library's name is changed, so the failure appears when
    // the command is triggered and not at the start.
    SetPostingLibraryFile(trace.path(QStringLiteral("missing.so")));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    w->action(QStringLiteral("mnuInvPostBatch"))->trigger();
    // This has to stop the test when it fails, because the lines below take the first record,
    // which an empty list does not have.
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().kind, ui::MessageKind::Error);
    EXPECT_TRUE(script->records().first().text.contains(QStringLiteral("Zarn Posting DLL not found.")));
    // The failed call must also release the mark of a running posting; otherwise the window could
    // never be closed.
    EXPECT_TRUE(w->CanClose());
}

class APPeriod : public APMainFixture {
protected:
    // The period is read from the table itself, so the tests see what was really written and not a
    // value held in memory.
    QString period() { return con().scalar(QStringLiteral("SELECT APPERIOD FROM Sys")).toString(); }
    static QStringList texts(const ui::ScopedScriptedPrompter &script)
    {
        QStringList out;
        for (const auto &r : script->records())
            out << r.text;
        return out;
    }
};

TEST_F(APPeriod, AnUnpostedBatchOfAnyPayablesKindWarnsAndNoChangesNothing)
{
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const QString before = period();
    for (const char *type : {"CK", "AP", "MC"}) {
        con().execute(QStringLiteral("DELETE FROM BATCHTTL"));
        addBatch(QStringLiteral("B1"), QLatin1String(type));
        const auto w = start(QStringLiteral("CLERK"));
        ui::ScopedScriptedPrompter script({QStringLiteral("no")});
        w->action(QStringLiteral("mnuGenAPPerUpd"))->trigger();
        // A single record means that the answer "no" ended the command: no further question
        // followed the warning.
        ASSERT_EQ(script->records().size(), 1) << type;
        EXPECT_EQ(script->records().first().kind, ui::MessageKind::Warning);
        EXPECT_EQ(texts(script).first(),
                  QStringLiteral("There are still one or more unposted Batches.\rAre you sure you want to change Periods?"));
        EXPECT_EQ(period(), before) << type;
    }
}

TEST_F(APPeriod, WithoutPayablesBatchesTheNewPeriodIsAskedAtOnceAndShown)
{
    addBatch(QStringLiteral("R1"), QStringLiteral("AR")); // not the payables' business
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    const QString before = period();
    // Any open period other than the current one will do, even an earlier one, as long as it
    // differs. CLOSED is tested for null separately because a comparison with null is never true
    // in SQL and would drop those periods.
    const QString next = con().scalar(QStringLiteral("SELECT MIN(PERIOD) FROM PERIODS WHERE PERIOD <> :P AND "
                                                     "(CLOSED IS NULL OR CLOSED <> 'Y')"),
                                      {{QStringLiteral("P"), before}})
                             .toString();
    ASSERT_FALSE(next.isEmpty());
    // The trigger below does not return until the period dialog is finished, so the typing must
    // come from a timer that fires inside the dialog's own event loop. With an interval of zero it
    // looks again on each round until the dialog is visible, types the period once and stops.
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmUpdatePd") && top->isVisible())
                if (auto *edit = top->findChild<QLineEdit *>(QStringLiteral("edPeriod"))) {
                    edit->setText(next);
                    typist.stop();
                }
    });
    typist.start(0);
    // The answers are used in order, one for each prompt, so a prompt added to or taken out of the
    // period update shifts them. They and the timer must be ready before the command is triggered.
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnOK"), QStringLiteral("yes"), QStringLiteral("ok")});
    w->action(QStringLiteral("mnuGenAPPerUpd"))->trigger();
    for (const QString &t : texts(script))
        EXPECT_FALSE(t.startsWith(QStringLiteral("There are still"))) << qPrintable(t);
    EXPECT_EQ(period(), next);
    EXPECT_EQ(w->statusText(0), QStringLiteral(" AP : ") + next);
}

} // namespace

namespace {

TEST_F(APMain, EnterMemosOpensTheMemoWindowAndIsOffUntilItCloses)
{
    addUser(QStringLiteral("CLERK"), aptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    ASSERT_TRUE(on(*w, "mnuChkCRDREnter"));
    w->action(QStringLiteral("mnuChkCRDREnter"))->trigger();
    QWidget *memo = w->trackedWindow(QStringLiteral("Memo"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->windowTitle(), QStringLiteral("DR/CR Memos"));
    EXPECT_FALSE(on(*w, "mnuChkCRDREnter"));
    memo->close();
    // Closing only queues the window's deletion, and no event loop runs here to carry it out.
    // Without this call the window would still be tracked and the command still off. The memo
    // pointer must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(on(*w, "mnuChkCRDREnter"));
}

} // namespace
