// Kits and item templates in the real Administration program, driven by a
// script as a new user would: a kit of a labour line and a stock-item line
// numbered from the kit counter, a description template, and the program
// ended by Exit and by quit with both windows open; then Order Entry's item
// pick offers a kit made the same way.

#include "AdminProgramFixture.h"

#include "zarn/ad/KitRules.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The first two tests share one script and differ in its ending alone, so a failure in just one of
// them points at the way the program was ended.
class KitProgram : public test::AdminProgramBesideOE {
protected:
    // The steps depend on each other: each acts on the window and field the steps before it left.
    // The kit window is closed by bbnOK before the template window is used and reopened in the
    // last step before `ending`, so the program is ended with both windows open. A step added
    // after that one must leave both open, or the Exit test no longer tests what its name says.
    static QStringList kitAndTemplate(const QString &ending)
    {
        return {
            QStringLiteral("do mnuGenItemKits"),
            QStringLiteral("do bbnAdd"),
            QStringLiteral("focus edDesc"),
            QStringLiteral("type Stair kit"),
            QStringLiteral("focus edVendor"),
            QStringLiteral("type 2001"),
            QStringLiteral("focus edUOFMSales"),
            QStringLiteral("type EA"),
            QStringLiteral("focus cbCategory"),
            QStringLiteral("key Down"),
            QStringLiteral("focus cbClass"),
            QStringLiteral("key Down"),
            QStringLiteral("focus cbSubClass"),
            QStringLiteral("key Down"),
            QStringLiteral("focus edFamily"),
            QStringLiteral("type stair"),
            QStringLiteral("focus edColour"),
            QStringLiteral("type any"),
            QStringLiteral("do tsDetails"),
            // Each line typed into the new row Add opens at the grid's end.
            QStringLiteral("do bbnAdd"),
            QStringLiteral("type lab-carpet"),
            QStringLiteral("key Return"),
            QStringLiteral("do bbnAdd"),
            QStringLiteral("type GRIPPER-LM"),
            QStringLiteral("key Tab"),
            QStringLiteral("do bbnOK"), // closed, so that the template window's buttons are the only ones
            QStringLiteral("do mniItemEditTemplates"),
            QStringLiteral("do bbnAdd"),
            QStringLiteral("focus edName"),
            QStringLiteral("type Range first"),
            QStringLiteral("focus edDesc"),
            QStringLiteral("type <%FAMILY%> <%COLOUR%>"),
            QStringLiteral("focus edName"),
            QStringLiteral("do tsList"),
            QStringLiteral("do mnuGenItemKits"), // both open at the end
            ending,
        };
    }
};

// The expected number is worked out before the run, because the run itself uses it up. With
// NEXTKIT at 700 and an item 700 already there, the loop stops at 701. Numbers are compared
// right-justified to 15 places, the form item keys are stored in; a bare "700" would match
// nothing.
TEST_F(KitProgram, AKitOfALabourAndAStockItemLineIsNumberedFromTheCounterAndATemplateIsAddedThenQuit)
{
    // The counter's value, passing over numbers items have already.
    qint64 next = con->scalar(QStringLiteral("SELECT NEXTKIT FROM Sys")).toLongLong();
    while (con->scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"),
                       {{QStringLiteral("I"), RightJustify(QString::number(next), 15)}})
               .toInt() > 0)
        ++next;
    const Run r = runBesideOE(kitAndTemplate(QStringLiteral("quit")));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')))
                             << qPrintable(r.trace.join(QLatin1Char('\n')));
    // The kit is looked up by description and type rather than by the expected number, so a
    // wrongly numbered kit shows up as a difference in the next check and not as a missing row.
    // Type 6 is the kit type.
    const QString kit = con->scalar(QStringLiteral("SELECT ITEM FROM ITEM WHERE [DESC] = 'Stair kit' AND TYPE = 6")).toString();
    EXPECT_EQ(kit, RightJustify(QString::number(next), 15));
    // Ordering by ID puts the line typed first at the front. The size of 3 is the number of
    // columns selected, not of kit lines, and it is asserted because the checks below index into
    // the list.
    const QVariantList l1 = con->row(QStringLiteral("SELECT ITEM, Qty, Descript FROM KITS WHERE KITNO = :K ORDER BY ID"),
                                     {{QStringLiteral("K"), kit}});
    ASSERT_EQ(l1.size(), 3);
    // The script types the item in lower case and gives neither quantity nor description: the
    // upper-case key, the quantity of 1 and the text must all be filled in by the grid.
    EXPECT_EQ(l1[0].toString().trimmed(), QStringLiteral("LAB-CARPET"));
    EXPECT_EQ(l1[1].toDouble(), 1.0);
    EXPECT_EQ(l1[2].toString(), QStringLiteral("Carpet laying per m2"));
    // The second line was finished with Tab where the first was finished with Return, so this also
    // shows that either key gets a line stored.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM KITS WHERE KITNO = :K AND ITEM = :I"),
                          {{QStringLiteral("K"), kit}, {QStringLiteral("I"), RightJustify(QStringLiteral("GRIPPER-LM"), 15)}})
                  .toInt(),
              1);
    // The family typed as "stair" is held in the SORTKEY column, in upper case.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT SORTKEY FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), kit}}).toString(),
              QStringLiteral("STAIR"));
    // The placeholders are stored as typed; nothing is put in their place when the template is
    // saved.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT \"DESC\" FROM ItemTmpl WHERE TEMPLATE = 'Range first'")).toString(),
              QStringLiteral("<%FAMILY%> <%COLOUR%>"));
}

TEST_F(KitProgram, ExitEndsTheProgramWithTheKitAndTemplateWindowsOpen)
{
    // Exit is chosen while both windows are still open. A window that held the program back would
    // show in the exit code, and a count of one shows that the kit was saved once and not again on
    // closing.
    const Run r = runBesideOE(kitAndTemplate(QStringLiteral("do Exit1")));
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE [DESC] = 'Stair kit' AND TYPE = 6")).toInt(), 1);
}

TEST_F(KitProgram, APresetAndAnInvoiceTemplateAreAddedThroughTheirMenus)
{
    // Both records are read from the database after the program has ended, so what is checked is
    // what was stored and not what a window displayed.
    const Run r = runBesideOE({
        QStringLiteral("do mnuTemplates"),
        QStringLiteral("do bbnAdd"),
        QStringLiteral("focus edDescription"),
        QStringLiteral("type Landing"),
        QStringLiteral("ok"),
        QStringLiteral("do mniItemPresets"),
        QStringLiteral("do bbnAdd"),
        QStringLiteral("focus edDescription"),
        QStringLiteral("type Landing set"),
        QStringLiteral("do tsList"),
        QStringLiteral("quit"),
    });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM InvTempM WHERE [DESC] = 'Landing'")).toInt(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Presets WHERE Descript = 'Landing set'")).toInt(), 1);
}

class KitPickProgram : public test::ModuleProgramTest {
protected:
    KitPickProgram() : ModuleProgramTest(QStringLiteral("kvooe"), test::ShopDataset::Kind::Shop) {}
};

// The kit is made through the rules and not through the Administration program, which leaves Order
// Entry as the one program run here. `kit` is declared outside the inner block because the script
// and the last query need its number.
TEST_F(KitPickProgram, OrderEntrysItemPickOffersAKitMadeAsTheKitEditorMakesIt)
{
    QString kit;
    {
        // The block ends the life of this TdmSys before the program is started, so the set-up does
        // not hold its own data module open during the run.
        std::unique_ptr<TdmSys> sys = TdmSys::Create(made.path());
        ad::TKit k;
        k.desc = QStringLiteral("Stair kit");
        k.vendor = RightJustify(QStringLiteral("2001"), 6);
        k.uofmSales = QStringLiteral("EA");
        k.category = QStringLiteral("FLR");
        k.cls = QStringLiteral("CPT");
        k.subClass = QStringLiteral("WOL");
        k.family = QStringLiteral("STAIR");
        k.colour = QStringLiteral("ANY");
        // k.item is left empty, so the number comes from the kit counter and is known from the
        // return value alone. The flags say that the kit is new and that its discontinued mark is
        // not passed on to components.
        kit = ad::StoreKit(*sys, k, true, false);
        for (const char *item : {"LAB-CARPET", "GRIPPER-LM"}) {
            ad::TKitLine l;
            l.kitNo = kit;
            l.item = RightJustify(QLatin1String(item), 15);
            l.qty = 1.0;
            l.descript = QLatin1String(item);
            ad::StoreKitLine(*sys->MainCon(), l);
        }
    }
    QStringList script{QStringLiteral("do mnuSalEnt"), QStringLiteral("focus dbedCustID"), QStringLiteral("type 1006"),
                       QStringLiteral("key Return")};
    // One line of the shared quote script is swapped for a pick of the kit. If that script stops
    // containing exactly "pick GRIPPER-LM", nothing is swapped and the count at the end of the
    // test fails.
    for (const QString &line : test::WholeQuoteScript())
        script << (line == QLatin1String("pick GRIPPER-LM") ? QStringLiteral("pick ") + kit.trimmed() : line);
    script << QStringLiteral("quit");
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.log.join(QLatin1Char('\n'))) << qPrintable(r.errors);
    // The highest zrecno comes first, so the scalar is the number of the quote recorded last, even
    // where the shop already holds quotes.
    const QString number = con->scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' ORDER BY zrecno DESC")).toString();
    EXPECT_GE(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'Q' AND Item = :K"),
                          {{QStringLiteral("N"), number}, {QStringLiteral("K"), kit}})
                  .toInt(),
              1);
}

} // namespace
