// The Inventory/Purchasing main window: its menus and buttons, enabling by
// rights, routines and open windows, and the posting library's calls.

#include "IPFixture.h"

#include "zarn/base/MenuMap.h"
#include "zarn/base/Posting.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/ip/IPPosting.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/test/PostingTraceFile.h"
#include "zarn/test/ScopedRoutines.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>

using namespace zarn;

namespace {

using IPMain = iptest::IPFixture;

using test::ScopedRoutines;

// CLERK holds rights 1 to 67, the whole of allMenus(), so nothing checked here is off for want of
// a right. What is off must be off for another reason, such as a routine that nobody registered.
TEST_F(IPMain, TheWindowHasItsButtonsHiddenItemsAndEveryReport)
{
    addUser(QStringLiteral("CLERK"), iptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inventory Purchasing"));
    QStringList buttons;
    for (QAction *a : w->toolbar()->actions())
        buttons << a->objectName();
    // The lists must match in order as well as in content. An action added, dropped or moved on
    // the toolbar fails here, and so would a separator, which would come up as an empty name.
    EXPECT_EQ(buttons, (QStringList{"sbProcessRequests", "sbCreatPurchase", "sbPrintPO", "SpPostPO", "sbAdjustPO",
                                    "spPostAdjust", "btnVemail", "btnWizard", "sbStockWastage", "sbReceiptedItemHist",
                                    "sbStockLabels", "sbAdjustValue", "sbPostValueAdjustments"}));
    // These items exist and are merely invisible, so action() finds them. The names in the next
    // loop are not built at all, and for those action() gives null.
    for (const char *hidden : {"mnuInvEnterEditReceipts", "PostReceipts", "mnuOutput"})
        EXPECT_FALSE(w->action(QLatin1String(hidden))->isVisible()) << hidden;
    for (const char *unbuilt : {"sbInventoryReceipt", "spPostRecpts"})
        EXPECT_EQ(w->action(QLatin1String(unbuilt)), nullptr) << unbuilt;
    EXPECT_TRUE(w->action(QStringLiteral("mniPrinter"))->isChecked());
    // Nothing unchecks the printer by hand: triggering the PDF item has to do it, which shows that
    // the two exclude each other.
    w->action(QStringLiteral("mniPDF"))->trigger();
    EXPECT_TRUE(w->action(QStringLiteral("mniPDF"))->isChecked());
    EXPECT_FALSE(w->action(QStringLiteral("mniPrinter"))->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("mnuWinByNumber"))->isChecked());
    // Twenty-eight reports, each by its entry of the catalogue's purchasing
    // reports; the two the catalogue lacks name routines of their own. The
    // items' numbers are the rights'.
    std::vector<std::unique_ptr<reports::TZarnReportInfo>> catalogue;
    reports::GetReportList(catalogue);
    QStringList purchasing;
    for (const auto &entry : catalogue)
        if (entry->ReportCat == reports::TZarnReportCat::rcIP)
            purchasing << entry->Name;
    const ModuleMenuMap &map = w->menuMap();
    QStringList reported;
    for (const MenuItemDef &item : map.items)
        if (item.kind == MenuKind::Report) {
            reported << QLatin1String(item.target);
            EXPECT_TRUE(purchasing.contains(QLatin1String(item.target))) << item.name;
        }
    // The count alone proves little. With one report listed twice and another left out there would
    // still be 28 and each contains() would pass; only the comparison of the sorted lists below
    // catches that.
    EXPECT_EQ(reported.size(), 28);
    reported.sort();
    purchasing.sort();
    EXPECT_EQ(reported, purchasing) << "every purchasing report once";
    for (const auto &[name, routine] : {std::pair{"mniRptInvForcastReport", "RunInventoryForecastReport"},
                                        std::pair{"mniRptStockAging", "RunStockAgingReport"}}) {
        EXPECT_EQ(map.item(QLatin1String(name))->kind, MenuKind::Command) << name;
        // The target is a plain C string, so the characters are compared and not the pointers.
        EXPECT_STREQ(map.item(QLatin1String(name))->target, routine);
        EXPECT_FALSE(on(*w, name)) << name << ": off until its routine is registered";
    }
    // Item numbers double as right numbers: the 13 here is the 13 that lets BUYER post purchase
    // orders in the next test. Renumbering an item changes who may use it.
    EXPECT_EQ(map.item(QStringLiteral("PostPurchaseOrder"))->number, 13);
    EXPECT_EQ(map.item(QStringLiteral("mnuSysTrueCost"))->number, 43);
    EXPECT_TRUE(on(*w, "Exit1"));
}

TEST_F(IPMain, ACommandIsOnWithItsRightsAndItsRoutineAndOffWhileItsWindowIsOpen)
{
    // A posting library that offers the inventory exports.
    const test::ScopedPostingTrace library(QStringLiteral("libZarnPostingStandIn.so"));
    // Only three rights are given, so the cases below can tell a missing right from a missing
    // routine.
    addUser(QStringLiteral("BUYER"), {1, 2, 13});
    {
        // This window lives in a block of its own and is gone before the routines are registered.
        // BUYER's rights are the same both times, so the change from off to on comes from the
        // registration alone.
        const auto w = start(QStringLiteral("BUYER"));
        EXPECT_FALSE(on(*w, "mnuInvEnterEditPurchaseOrder")) << "no routine registered";
        EXPECT_FALSE(on(*w, "sbCreatPurchase"));
    }
    const ScopedRoutines routines({QStringLiteral("ShowPurchaseOrderEditor"), QStringLiteral("ShowAdjustmentBatch"),
                                   QStringLiteral("RunReceiptWizard")});
    // start() applies the rights as it makes the window, so the routines have to be registered
    // before it. RunReceiptWizard is registered too, yet mniWizard is expected off: a routine
    // without the right is not enough.
    const auto w = start(QStringLiteral("BUYER"));
    const struct {
        const char *name;
        bool on;
    } cases[] = {
        {"mnuInvEnterEditPurchaseOrder", true}, {"sbCreatPurchase", true}, {"PostPurchaseOrder", true},
        {"SpPostPO", true},                     {"PostAdjustments", false}, {"spPostAdjust", false},
        {"mnuInvEnterEditAdjustments", false},  {"mniWizard", false},
    };
    for (const auto &c : cases) {
        QAction *a = w->action(QLatin1String(c.name));
        // This stops the test before a null action is used in the next line. The helper on() has
        // no such check, so a wrong name given to it would crash.
        ASSERT_TRUE(a) << c.name;
        EXPECT_EQ(a->isEnabled(), c.on) << c.name;
    }

    // A purchase-order editor is open: its item and button are off until it goes.
    auto *editor = new QWidget;
    // The window is tied to its commands by the kind "EditPO", not by its class, so a bare QWidget
    // can stand for the editor. The checks up to the delete are EXPECTs, which carry on after a
    // failure and so still reach it.
    w->trackWindow(QStringLiteral("EditPO"), editor);
    EXPECT_FALSE(on(*w, "mnuInvEnterEditPurchaseOrder"));
    EXPECT_FALSE(on(*w, "sbCreatPurchase"));
    EXPECT_TRUE(on(*w, "PostPurchaseOrder"));
    // No RefreshCommands() follows: the main window must notice by itself that the tracked widget
    // was destroyed and turn both commands on again.
    delete editor;
    EXPECT_TRUE(on(*w, "mnuInvEnterEditPurchaseOrder"));
    EXPECT_TRUE(on(*w, "sbCreatPurchase"));
}

TEST_F(IPMain, AWindowOfAButtonsKindTurnsOnlyThatButtonOff)
{
    addUser(QStringLiteral("STORE"), iptest::allMenus());
    const ScopedRoutines routines({QStringLiteral("RunReceiptWizard"), QStringLiteral("ShowStockLabels")});
    const auto w = start(QStringLiteral("STORE"));
    // A receipt wizard, a stock-labels form: the button goes off, its item stays on.
    const struct {
        const char *kind, *button, *item;
    } cases[] = {{"Wizard", "btnWizard", "mniWizard"}, {"StockLabels", "sbStockLabels", "mniInventoryStockLabels"}};
    for (const auto &c : cases) {
        // The button has to be on first, or its being off after trackWindow() would prove nothing.
        ASSERT_TRUE(on(*w, c.button)) << c.button;
        auto *holder = new QWidget;
        w->trackWindow(QLatin1String(c.kind), holder);
        EXPECT_FALSE(on(*w, c.button)) << c.kind;
        EXPECT_TRUE(on(*w, c.item)) << c.kind;
        // The two are compared with each other and not with true, because this test does not
        // register ShowPurchaseOrderEditor. What counts is that item and button still agree.
        EXPECT_TRUE(on(*w, "mnuInvEnterEditPurchaseOrder") == on(*w, "sbCreatPurchase")) << "others as they were";
        delete holder;
        EXPECT_TRUE(on(*w, c.button)) << c.kind << " closed";
    }

    auto *wizard = new QObject;
    auto *holder = new QWidget;
    // The holder owns the wizard through Qt's parent link, so the single delete of the holder
    // below frees both.
    wizard->setParent(holder);
    w->trackWindow(QStringLiteral("Wizard"), holder);
    // The button does nothing meanwhile, even when triggered by a script.
    int runs = 0;
    // This replaces the routine registered above under the same name, so that its runs can be
    // counted. It keeps a reference to the local counter.
    RegisterShellRoutine(QStringLiteral("RunReceiptWizard"), std::function<void()>([&runs] { ++runs; }));
    w->action(QStringLiteral("btnWizard"))->trigger();
    EXPECT_EQ(runs, 0);
    // Item and button lead to the same routine, but only the button is blocked while the wizard is
    // open. The count therefore stays 0 after the button and becomes 1 after the item.
    w->action(QStringLiteral("mniWizard"))->trigger();
    EXPECT_EQ(runs, 1);
    delete holder;
    EXPECT_TRUE(on(*w, "btnWizard"));
    // The counting routine refers to a local variable, so it is replaced by an empty one before
    // that variable goes out of scope. Otherwise a later call would write through a dangling
    // reference.
    RegisterShellRoutine(QStringLiteral("RunReceiptWizard"), std::function<void()>([] {}));
}

TEST_F(IPMain, TrueCostsAreCheckedByTheCommonRightFour)
{
    // Both users hold the same IP right and differ only in the common one, 4 against 5, so the
    // tick can come only from the common right.
    addUser(QStringLiteral("COSTER"), {1}, {4});
    addUser(QStringLiteral("OTHER"), {1}, {5});
    // Each window is a temporary that is destroyed at the end of its statement. The first is gone
    // before start() changes the current user for the second.
    EXPECT_TRUE(start(QStringLiteral("COSTER"))->action(QStringLiteral("mnuSysTrueCost"))->isChecked());
    EXPECT_FALSE(start(QStringLiteral("OTHER"))->action(QStringLiteral("mnuSysTrueCost"))->isChecked());
}

// Rebuilding the location totals means something only where stock is kept
// per location: the command follows the setting, read afresh.
TEST_F(IPMain, ResyncItemFilesIsOnOnlyWhereStockIsKeptPerLocation)
{
    addUser(QStringLiteral("STOCK"), {37, 41});
    con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = FALSE"));
    // The setting was changed by SQL behind the data module's back, so its Sys data is reloaded
    // before the window is made.
    dm->Sys().refresh();
    const auto w = start(QStringLiteral("STOCK"));
    EXPECT_FALSE(on(*w, "ResyncItemFiles"));
    con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = TRUE"));
    dm->Sys().refresh();
    // The same window is asked again, with unchanged rights. Only the new value of MULTILOC can
    // turn the command on.
    w->RefreshCommands();
    EXPECT_TRUE(on(*w, "ResyncItemFiles"));
}

// Gives each test a posting library that writes one line per call: the export's name and then its
// arguments, parted by tabs. The member is built after the base fixture and before the test body,
// so the library is in place before any start().
class IPPosting : public iptest::IPFixture {
protected:
    QStringList lines() const { return trace.lines(); }
    test::ScopedPostingTrace trace{QStringLiteral("libZarnPostingStandIn.so")};
};

TEST_F(IPPosting, EachCallReachesItsExportWithItsArgumentsInOrder)
{
    // The apostrophe in the name shows that the user reaches the library as it stands, neither
    // doubled nor cut.
    addUser(QStringLiteral("O'NEIL"), iptest::allMenus());
    const auto w = start(QStringLiteral("O'NEIL"));
    const QString path = con().path();
    // The commands: the user and the dataset; adjustments with an empty batch.
    const std::pair<const char *, QString> commands[] = {
        {"PostPurchaseOrder", QStringLiteral("IPPurchaseOrderPostingSelective\t\tO'NEIL\t%1\t0\t%2")},
        {"SpPostPO", QStringLiteral("IPPurchaseOrderPostingSelective\t\tO'NEIL\t%1\t0\t%2")},
        {"PostAdjustments", QStringLiteral("IPAdjustmentPosting\t\tO'NEIL\t%1\t%2")},
        {"spPostAdjust", QStringLiteral("IPAdjustmentPosting\t\tO'NEIL\t%1\t%2")},
        {"mniInvPostValueAdjustments", QStringLiteral("IPPostValueAdjustment\tO'NEIL\t%1\t%2")},
    };
    // For PostPurchaseOrder the fields are the export, an empty one, O'NEIL, the dataset path, 0
    // and the window flag. Both values go into one arg() call, which fills the places in a single
    // pass, so a percent sign in the path cannot be taken for a place.
    for (const auto &[command, traced] : commands) {
        // Without this the lines of earlier commands would pile up and the check for exactly one
        // line would fail from the second command on.
        trace.clear();
        ASSERT_TRUE(on(*w, command)) << command;
        w->action(QLatin1String(command))->trigger();
        const QStringList got = lines();
        ASSERT_EQ(got.size(), 1) << command;
        // Whether a window was handed over is the last field.
        EXPECT_TRUE(got.first() == traced.arg(path, QStringLiteral("0")) || got.first() == traced.arg(path, QStringLiteral("1")))
            << command << ": " << got.first().toStdString();
        // A posting that has returned must not keep the window from closing.
        EXPECT_TRUE(w->CanClose());
    }
    // The routines the other units call: the number keeps its blanks.
    trace.clear();
    const QString number = QStringLiteral("      1234");
    // False is the library's own answer here, not a sign that the call failed to arrive: the three
    // traced lines below show that each export was reached.
    EXPECT_FALSE(PostPurchaseOrder(number, QStringLiteral("O'NEIL"), path, true));
    EXPECT_FALSE(ip::CallIPStockWastage(QStringLiteral("O'NEIL"), path, number, QStringLiteral("I")));
    EXPECT_FALSE(ip::CallIPAdjustmentPosting(QStringLiteral("RET1"), QStringLiteral("O'NEIL"), path));
    const QStringList got = lines();
    ASSERT_EQ(got.size(), 3);
    // The true passed above arrives as 1. Only the start of the line is compared, which leaves the
    // last field, the window flag, open.
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("IPPurchaseOrderPosting\t      1234\tO'NEIL\t%1\t1\t").arg(path))) << got[0].toStdString();
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("IPStockWastage\tO'NEIL\t%1\t      1234\tI\t").arg(path))) << got[1].toStdString();
    EXPECT_TRUE(got[2].startsWith(QStringLiteral("IPAdjustmentPosting\tRET1\tO'NEIL\t%1\t").arg(path))) << got[2].toStdString();
}

// Two cases are told apart. A library that loads but lacks the exports turns its commands off and
// answers false in silence; one that cannot be loaded leaves them on and reports an error when
// used.
TEST_F(IPPosting, ALibraryWithoutTheExportsAnswersFalseAndShowsNothing)
{
    // Replaces the tracing library set by the fixture. It has to come before start(), since the
    // exports found decide which commands are on.
    SetPostingLibraryFile(QDir(test::binDir()).filePath(QStringLiteral("libZarnPostingNoExport.so")));
    // Its commands stay off: they would end in silence.
    addUser(QStringLiteral("CLERK"), iptest::allMenus());
    const auto w = start(QStringLiteral("CLERK"));
    for (const char *posting : {"PostPurchaseOrder", "SpPostPO", "PostAdjustments", "spPostAdjust",
                                "mniInvPostValueAdjustments", "sbPostValueAdjustments"})
        EXPECT_FALSE(on(*w, posting)) << posting;
    // The control: the window does have working commands, so the ones above are off because of the
    // library.
    EXPECT_TRUE(on(*w, "Exit1"));
    ui::ScopedScriptedPrompter script;
    const QString path = con().path();
    EXPECT_FALSE(ip::PostPurchaseOrdersSelective(QStringLiteral("ADMIN"), path));
    EXPECT_FALSE(ip::CallIPAdjustmentPosting(QString(), QStringLiteral("ADMIN"), path));
    EXPECT_FALSE(ip::PostValueAdjustments(QStringLiteral("ADMIN"), path));
    EXPECT_FALSE(ip::CallIPStockWastage(QStringLiteral("ADMIN"), path, QStringLiteral("1"), QStringLiteral("I")));
    EXPECT_FALSE(PostPurchaseOrder(QStringLiteral("1"), QStringLiteral("ADMIN"), path, true));
    EXPECT_TRUE(script->records().isEmpty());
    // The trace is empty as well, so none of the five calls slipped through to the tracing
    // library.
    EXPECT_TRUE(lines().isEmpty());

    // A library that cannot be loaded leaves the commands usable: the call
    // tells it, and nothing else happens.
    SetPostingLibraryFile(trace.path(QStringLiteral("missing.so")));
    // The window was made with the other library in place, so its commands are worked out again
    // before they are checked.
    w->RefreshCommands();
    ASSERT_TRUE(on(*w, "PostAdjustments"));
    // One answer is scripted for the one message expected. The check of the count comes first,
    // because first() on an empty list is not allowed.
    ui::ScopedScriptedPrompter told({QStringLiteral("ok")});
    w->action(QStringLiteral("PostAdjustments"))->trigger();
    ASSERT_EQ(told->records().size(), 1);
    EXPECT_EQ(told->records().first().kind, ui::MessageKind::Error);
    EXPECT_TRUE(told->records().first().text.contains(QStringLiteral("Zarn Posting DLL not found."))) << told->records().first().text.toStdString();
    EXPECT_TRUE(w->CanClose());
}

} // namespace
