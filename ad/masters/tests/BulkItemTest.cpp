// The bulk item tools on the demo shop: the new value of a price change and
// its entry, the price run by family (samples following their product,
// what is never offered, a row held by another program), the computed
// values, checks and making of specials, bulk discontinue, bin locations
// and reminders, each run whole or not at all.

#include "../../tests/ADFixture.h"

#include "zarn/ad/BulkInactive.h"
#include "zarn/ad/BulkItemForms.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/test/RowHolder.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace bulkitemtest {

// Shorthand for the literals below, read as Latin-1. Text holding other characters goes through
// QString::fromUtf8 instead.
QString s(const char *t) { return QLatin1String(t); }
// Item numbers are keyed right-justified to 15, so "TWX-1" is stored with ten blanks in front.
// Queries need this form, while the grids show the number without the blanks.
QString code(const char *c) { return RightJustify(QLatin1String(c), 15); }
// The parsed result is dereferenced without a test, so `t` must be a literal that is valid as
// money.
Money m(const char *t) { return *Money::parse(QString::fromLatin1(t)); }

// The number an entry is refused with; 0 when taken.
template <class F>
int refusal(F f)
{
    // Only EZarnException is turned into a number. Another exception, such as a database error,
    // passes through and fails the test, so 0 means that `f` ran to its end.
    try {
        f();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

// The tests fill this by position, as in {"TWX-1A", 2, "TWIXT", "TWX-1", "5.00"}, so the order of
// the fields is part of its use; add new ones at the end. The pointers are not owned and need to
// stay valid until item() has run.
struct TestItem {
    const char *code;
    // The tests give type 2 together with a parent to samples and type 1 to rolls. The type is the
    // main thing that decides which tool offers an item.
    int type = 0;
    const char *family = "TWIXT";
    // Unpadded number of the product this item belongs to; item() pads it, and stores NULL when
    // there is none.
    const char *parent = nullptr;
    const char *priceA = "19.99";
    bool discontinued = false, useXL = false, popUp = false;
    const char *bin = nullptr;
    const char *vendor = "  2001";
};

// Builds small item families of its own beside the demo stock, all in class TWX, so that the
// expected lists can be written out in full. The Specials tests derive from it for the same
// helpers.
class BulkItems : public adtest::ADFixture {
protected:
    BulkItems() : ADFixture(test::ShopDataset::Kind::Shop) {}
    // Inserts one item directly. PRICE_A and PRICE_B both take the given price, so a test that
    // changes A can use B to show that an unticked level was left alone. A missing parent or bin
    // is bound as a null of string type, which stores NULL and not an empty text.
    void item(const TestItem &t)
    {
        con().execute(s("INSERT INTO ITEM (ITEM, [DESC], TYPE, SORTKEY, CLASS, CATEGORY, SUBCLASS, VENDOR, PARENTITEM, "
                        "DISCONTD, USEXL, POPUP, PRICE_A, PRICE_B, COST_A, BINLOCATION, TAXABLE, TaxableBuy, ONHAND) "
                        "VALUES (:I, :D, :T, :F, 'TWX', 'FLR', 'TWS', :V, :P, :X, :U, :Q, :A, :A, 10, :B, 'S', 'S', 5)"),
                      {{s("I"), code(t.code)},
                       {s("D"), s("Twixt ") + QLatin1String(t.code)},
                       {s("T"), t.type},
                       {s("F"), QLatin1String(t.family)},
                       {s("V"), QLatin1String(t.vendor)},
                       {s("P"), t.parent ? QVariant(code(t.parent)) : QVariant(QMetaType(QMetaType::QString))},
                       {s("X"), t.discontinued},
                       {s("U"), t.useXL},
                       {s("Q"), t.popUp},
                       {s("A"), QVariant::fromValue(m(t.priceA))},
                       {s("B"), t.bin ? QVariant(QLatin1String(t.bin)) : QVariant(QMetaType(QMetaType::QString))}});
    }
    // One item for each reason to be listed or left out: a product with two samples, one flagged
    // USEXL, one flagged POPUP, one discontinued, and four of other types. The price tool offers
    // just TWX-1 and TWX-LAB of these; the reminder tool also takes TWX-POP, TWX-ROLL and TWX-XL.
    void twixtFamily()
    {
        // The class choice and its caption "Twixt" come from this row, so tests that pick the
        // class by name depend on it.
        con().execute(s("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('TWX', 'Twixt')"));
        for (const TestItem &t : {TestItem{"TWX-1"}, TestItem{"TWX-1A", 2, "TWIXT", "TWX-1", "5.00"},
                                  TestItem{"TWX-1B", 2, "TWIXT", "TWX-1", "6.00"}, TestItem{"TWX-XL", 0, "TWIXT", nullptr,
                                                                                           "19.99", false, true},
                                  TestItem{"TWX-POP", 0, "TWIXT", nullptr, "19.99", false, false, true},
                                  TestItem{"TWX-DIS", 0, "TWIXT", nullptr, "19.99", true}, TestItem{"TWX-ROLL", 1},
                                  TestItem{"TWX-KIT", 6}, TestItem{"TWX-END", 8}, TestItem{"TWX-LAB", 3, "TWIXT", nullptr, "0.05"}})
            item(t);
    }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    // The first value `sql` reads for item `c` (its :I).
    QVariant of(const QString &sql, const char *c) { return value(sql, {{s("I"), code(c)}}); }
    // The column name goes into the text because a name cannot be bound; it comes from the tests,
    // not from input.
    Money price(const char *c, const char *column = "PRICE_A")
    {
        return VariantToMoney(of(s("SELECT %1 FROM ITEM WHERE ITEM = :I").arg(QLatin1String(column)), c));
    }
    // The database refuses every `operation` of `table` whose row meets `when`.
    void refuse(const QString &table, const QString &operation, const QString &when)
    {
        // The name is made from the table alone, so a test can set up one refusal per table; a
        // second would clash with the existing trigger. `when` speaks of NEW, so `operation` has
        // to be INSERT or UPDATE.
        const QString name = s("refuse_") + table.toLower();
        if (con().backend() == db::Backend::SQLite) {
            // RAISE(ABORT) undoes the failing statement but leaves the transaction and its earlier
            // changes standing. Rows written before it disappear only if the tool itself rolls
            // back, and that is what the callers check.
            con().execDirect(s("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(name, operation, table, when),
                             table);
        } else {
            // PostgreSQL wants a function behind the trigger. RETURN NEW lets rows that do not
            // meet the condition through unchanged; a null there would drop them silently.
            con().execDirect(s("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION 'refused'; "
                               "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                                 .arg(name, when),
                             table);
            con().execDirect(s("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                                 .arg(name, operation, table.toLower()),
                             table);
        }
    }
    // The window as drawn, left for a person to look at.
    static void render(QWidget &w, const char *name)
    {
        // Grown to at least 900 by 520, never shrunk, so that a window that was not shown still
        // gives a readable picture.
        w.resize(w.size().expandedTo(QSize(900, 520)));
        const QImage shot = w.grab().toImage();
        EXPECT_FALSE(shot.isNull()) << name;
        EXPECT_TRUE(shot.save(test::artifactDir() + s("/") + QLatin1String(name) + s(".png"))) << name;
    }
    // Each cell of the column must hold an item, as the pointer is used without a test.
    static QStringList column(const QTableWidget *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    // A by-family window on the twixt family with every item ticked.
    std::unique_ptr<TfrmBulkItemUpdate> familyWindow()
    {
        auto w = std::make_unique<TfrmBulkItemUpdate>(dm->MainCon());
        // The order counts: the find reads the typed text, and FamiliesAll can tick only what the
        // find has listed. "TWIXT" is the stored family of the test items.
        w->edLike->setText(s("TWIXT"));
        w->actGetItems->trigger();
        w->FamiliesAll();
        return w;
    }
};

// ---- bulk price update -----------------------------------------------------

TEST(BulkNewPrice, TheNewValueFollowsTheChangeKindRoundedHalfAwayFromZeroAndNeverBelowZero)
{
    // Worked cases: 19.99 plus 10% is 21.989, stored as 21.99; 0.05 plus 10% is 0.055, and the
    // half goes up to 0.06; 7.255 set outright becomes 7.26. A result below zero, such as 2.00
    // less 5, is held at 0.00.
    const struct {
        ChangeKind kind;
        const char *change, *old, *result;
    } cases[] = {
        {ChangeKind::Percentage, "10", "19.99", "21.99"},  {ChangeKind::Percentage, "10", "0.05", "0.06"},
        {ChangeKind::Percentage, "-99.99", "100.00", "0.01"}, {ChangeKind::DollarAmount, "1.50", "2.00", "3.50"},
        {ChangeKind::DollarAmount, "-5", "2.00", "0.00"},  {ChangeKind::SetAmount, "7.255", "2.00", "7.26"},
        {ChangeKind::SetAmount, "-1", "2.00", "0.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NewPrice(c.kind, m(c.change), m(c.old)), m(c.result)) << c.change << " on " << c.old;
}

TEST(BulkNewPrice, EnteredValuesAreBoundedByTheKindCarriedDownTheLevelsAndEmptiedByAChangeOfKind)
{
    // The bounds are exclusive: a percentage has to be above -100, so -99.99 passes, and an amount
    // above 0. Text that is no number gives 6097 instead of 6013. An empty `shown` means that the
    // message text is not compared.
    const struct {
        ChangeKind kind;
        const char *text;
        int refused;
        QString shown;
    } cases[] = {
        {ChangeKind::Percentage, "-100", 6013, FormatZarnMessage(6013, {s("-100")})},
        {ChangeKind::Percentage, "-99.99", 0, {}},
        {ChangeKind::DollarAmount, "0", 6013, FormatZarnMessage(6013, {s("0")})},
        {ChangeKind::DollarAmount, "-2", 6013, {}},
        {ChangeKind::SetAmount, "0", 6013, FormatZarnMessage(6013, {s("0")})},
        {ChangeKind::SetAmount, "abc", 6097, LoadZarnResString(6097)},
    };
    for (const auto &c : cases) {
        // A new object for each case, so no value carried down from an earlier entry can hide a
        // refusal.
        BulkNewValues v;
        v.SetKind(c.kind);
        try {
            v.SetAmountText(5, QLatin1String(c.text));
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.refused) << c.text;
            if (!c.shown.isEmpty()) {
                EXPECT_EQ(e.message(), c.shown) << c.text;
            }
            // A refused entry leaves nothing behind, so a run cannot pick up a half-accepted
            // value.
            EXPECT_FALSE(v.amount(5)) << c.text;
            continue;
        }
        // Reached only when nothing was thrown, so a case that expected a refusal fails here.
        EXPECT_EQ(c.refused, 0) << c.text;
    }
    BulkNewValues v;
    // An entry fills the levels below it that are still empty: 5 in column 5 reaches columns 6 to
    // 9. The later 6 in column 7 changes that column alone, since column 8 already holds 5, and
    // the minimum column is never filled this way.
    v.SetAmountText(5, s("5"));
    for (int c = 5; c < 10; ++c)
        EXPECT_EQ(v.amount(c), Money(5)) << c;
    v.SetAmountText(7, s("6"));
    EXPECT_EQ(v.amount(6), Money(5));
    EXPECT_EQ(v.amount(7), Money(6));
    EXPECT_EQ(v.amount(8), Money(5));
    EXPECT_FALSE(v.amount(kBulkMinimum));
    v.SetDescription(0, s("O'Brien's Twist"));
    EXPECT_EQ(v.description(4), s("O'Brien's Twist"));
    // An amount means something else under another kind of change, so all are dropped; a
    // description does not depend on the kind and stays.
    v.SetKind(ChangeKind::DollarAmount);
    EXPECT_FALSE(v.amount(5));
    EXPECT_EQ(v.description(0), s("O'Brien's Twist"));
}

TEST_F(BulkItems, APercentRunGivesTheProductAndItsSamplesItsNewPriceAndStoresATypedApostrophe)
{
    twixtFamily();
    const auto w = familyWindow();
    // Only what may be offered is listed.
    EXPECT_EQ(column(w->dbgFamilies, 0), QStringList{s("Twixt")});
    // Sorted, so that the check is about which items are offered and not about the order of the
    // grid.
    QStringList listed = column(w->dbgItems, 0);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{s("TWX-1"), s("TWX-LAB")}));
    EXPECT_EQ(w->dbgItems->item(0, 2)->checkState(), Qt::Checked);
    w->rbChange[0]->setChecked(true);
    // Column 0 is the first description and column 5 is Price A, as the DESC_A and PRICE_A checks
    // below show.
    w->SetColumnTicked(0, true);
    w->SetColumnTicked(5, true);
    EXPECT_TRUE(w->edValues[5]->isVisible() || !w->isVisible());
    w->edValues[0]->setText(s("O'Brien's Twist"));
    // Setting the text does not hand the value over; EnterValue does what leaving the box would
    // do. The same pair of steps recurs for each box.
    w->EnterValue(0);
    // Run stays off while a ticked column's box is empty, and on "Prices".
    EXPECT_FALSE(w->actRun->isEnabled());
    w->edValues[5]->setText(s("10"));
    w->EnterValue(5);
    // Both ticked columns now have a value, yet Run waits for the Items tab, so a run starts with
    // the list of affected items in view.
    EXPECT_FALSE(w->actRun->isEnabled());
    w->pgcMain->setCurrentWidget(w->tsItems);
    EXPECT_TRUE(w->actRun->isEnabled());
    w->SetColumnTicked(6, true);
    // The 10 entered for column 5 is carried down to the levels after it, so box 6 has to be
    // emptied to get a ticked column without a value.
    w->edValues[6]->clear();
    w->EnterValue(6);
    EXPECT_FALSE(w->bbnRun->isEnabled());
    w->SetColumnTicked(6, false);
    render(*w, "bulk-price-items");
    w->pgcMain->setCurrentWidget(w->tsPrices);
    render(*w, "bulk-price-prices");
    // Back to the Items tab after the pictures, as Run is off on the Prices tab and the click
    // would do nothing.
    w->pgcMain->setCurrentWidget(w->tsItems);
    ScopedScriptedPrompter answers({s("ok")});
    w->bbnRun->click();
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_EQ(answers->records()[0].number, 5045);
    EXPECT_EQ(price("TWX-1"), m("21.99"));
    // A sample takes the new price of its product, not its own price plus 10%: TWX-1A goes from
    // 5.00 to 21.99, where its own increase would give 5.50.
    EXPECT_EQ(price("TWX-1A"), m("21.99"));
    EXPECT_EQ(price("TWX-1B"), m("21.99"));
    EXPECT_EQ(price("TWX-LAB"), m("0.06"));
    EXPECT_EQ(price("TWX-1", "PRICE_B"), m("19.99")); // not ticked
    // TWX-XL is of the same family but was never offered, so a run over the whole family must pass
    // it by.
    EXPECT_EQ(price("TWX-XL"), m("19.99"));
    for (const char *c : {"TWX-1", "TWX-1B"})
        EXPECT_EQ(of(s("SELECT DESC_A FROM ITEM WHERE ITEM = :I"), c).toString(), s("O'Brien's Twist"));
    // Changing the item type empties the selection.
    w->rbWhat[2]->setChecked(true);
    EXPECT_TRUE(w->selection().isEmpty());
}

TEST_F(BulkItems, GetItemsNeedsFourLettersTheVendorMustBeOnFileAndActiveAndDetailsNameWhereAnItemBelongs)
{
    TfrmBulkItemUpdate w(dm->MainCon());
    w.edLike->setText(s("AB"));
    EXPECT_FALSE(w.bbnGetItems->isEnabled());
    w.edLike->setText(s("ABCD"));
    EXPECT_TRUE(w.bbnGetItems->isEnabled());
    // Four characters with the quote counted, so the find is allowed to run and the quote reaches
    // the statement.
    w.edLike->setText(s("O'BR"));
    w.actGetItems->trigger(); // a quote still makes a valid statement
    EXPECT_EQ(w.dbgFamilies->rowCount(), 0);
    con().execute(s("UPDATE VEND SET InActive = TRUE WHERE ID = '  2002'"));
    TfrmBulkItemUpdateByVendor v(dm->MainCon());
    // Two different refusals: a number not on file gives 6006, a vendor on file but inactive gives
    // 6564. After either, no vendor may be left chosen, or the lists would be built for it.
    const struct {
        const char *id;
        int number;
        QString text;
    } cases[] = {{"9999", 6006, FormatZarnMessage(6006, {29}, {})}, {"2002", 6564, LoadZarnResString(6564)}};
    for (const auto &c : cases) {
        ScopedScriptedPrompter answers({s("ok")});
        v.dbedID->setText(QLatin1String(c.id));
        v.EnterVendor();
        ASSERT_EQ(answers->records().size(), 1) << c.id;
        EXPECT_EQ(answers->records()[0].number, c.number) << c.id;
        EXPECT_EQ(answers->records()[0].text, c.text) << c.id;
        EXPECT_TRUE(v.vendorId().isEmpty());
    }
    v.dbedID->setText(s("2001"));
    v.EnterVendor();
    // "2001" as typed is right-justified to six before it is looked up and kept.
    EXPECT_EQ(v.vendorId(), s("  2001"));
    EXPECT_GT(v.dbgFamilies->rowCount(), 0);
    // Where a listed item belongs; an item not on file is refused.
    TfrmPriceUpdateDetails details(con(), code("BERBER-SAND"));
    EXPECT_EQ(details.values[0]->text(), s("BERBER-SAND"));
    EXPECT_EQ(details.values[2]->text(), value(s("SELECT COMPANY FROM VEND WHERE ID = '  2001'")).toString());
    EXPECT_EQ(details.values[5]->text(), s("BERBER"));
    render(v, "bulk-price-by-vendor");
    TfrmBulkItemUpdateByClass byClass(dm->MainCon());
    // findData looks for the stored class code; the text shown in the choice is the description.
    byClass.cmbClass->setCurrentIndex(byClass.cmbClass->findData(s("LOP")));
    EXPECT_EQ(column(byClass.dbgFamilies, 0), (QStringList{s("Berber"), s("Berber Twist")}));
    // The window has not been shown, so isVisible() would be false for every control.
    // isVisibleTo() asks whether the control would appear with its window, and the third kind of
    // change must not when working by class.
    EXPECT_FALSE(byClass.rbChange[2]->isVisibleTo(&byClass));
    render(byClass, "bulk-price-by-class");
    EXPECT_EQ(refusal([&] { TfrmPriceUpdateDetails(con(), code("NO-SUCH-ITEM")); }), 6006);
}

// The family find takes four letters or more, so each row is typed whole:
// its '_', '%', '\\' or quote matches itself and its twin is not listed.
TEST_F(BulkItems, TheFamilyFindListsOnlyTheFamilyTypedWildcardsAndQuotesAlike)
{
    const QStringList rows = zarn::test::LikeFindRows();
    QList<QByteArray> families;
    for (const QString &r : rows)
        families << r.toUtf8();
    for (int i = 0; i < families.size(); ++i) {
        // TestItem keeps bare pointers, so the bytes live in named variables until item() has
        // stored them.
        const QByteArray c = QStringLiteral("LK-%1").arg(i).toLatin1();
        item({c.constData(), 0, families[i].constData()});
    }
    TfrmBulkItemUpdate w(dm->MainCon());
    for (const auto &c : zarn::test::kLikeFindCases) {
        const QString listed = QString::fromUtf8(c.listed);
        // Typed in lower case, so the find must ignore case as well as take wildcard characters
        // literally.
        w.edLike->setText(listed.toLower());
        w.actGetItems->trigger();
        EXPECT_EQ(column(w.dbgFamilies, 0), QStringList{MixedCase(listed)}) << c.listed;
    }
}

TEST_F(BulkItems, AnotherProgramHoldingASelectedItemFailsTheRunAndNoItemChanges)
{
    twixtFamily();
    const auto w = familyWindow();
    w->rbChange[0]->setChecked(true);
    w->SetColumnTicked(5, true);
    w->edValues[5]->setText(s("10"));
    w->EnterValue(5);
    w->pgcMain->setCurrentWidget(w->tsItems);
    QProcess holder;
    // The lock is taken by a separate process and has to be in place before the run is triggered.
    // Only one of the selected items, TWX-LAB, is held.
    test::holdRow(holder, made.path(), s("ITEM"), s("PK_ITEM"), {code("TWX-LAB")});
    ScopedScriptedPrompter answers({s("ok")});
    w->actRun->trigger();
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_EQ(answers->records()[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(answers->records()[0].text.startsWith(s("Update Failed"))) << answers->records()[0].text.toStdString();
    EXPECT_TRUE(answers->records()[0].text.contains(s("locked"), Qt::CaseInsensitive)) << answers->records()[0].text.toStdString();
    // The sixth character is 'A' for TWX-1A, which started at 5.00; for TWX-1 it is the end of the
    // text, so 19.99 applies. Neither was locked, so their old prices show that the run was undone
    // as a whole.
    for (const char *c : {"TWX-1", "TWX-1A"})
        EXPECT_EQ(price(c), m(c[5] == 'A' ? "5.00" : "19.99")) << c;
    EXPECT_EQ(price("TWX-LAB"), m("0.05"));
    // The holder keeps its lock as long as it lives, so it is ended and waited for before the
    // fixture is taken down.
    holder.kill();
    holder.waitForFinished();
}

// ---- specials --------------------------------------------------------------

TEST(SpecialValues, LevelsAreTakenOffTheirBaseAndEntriesAndDatesAreChecked)
{
    // Takes 10% off 12.34: 11.106, rounded to 11.11. Level 2 is ticked without a value and level 4
    // has a value without a tick; both keep 12.34, because a level changes only when it has the
    // two together.
    SpecialGroupEntry e;
    e.ticked[0] = true;
    e.percent[0] = Money(10);
    e.ticked[2] = true; // ticked, no value: the base stays
    e.percent[4] = Money(50); // a value in an unticked level does nothing
    EXPECT_EQ(SpecialValue(m("12.34"), e, 0), m("11.11"));
    EXPECT_EQ(SpecialValue(m("12.34"), e, 2), m("12.34"));
    EXPECT_EQ(SpecialValue(m("12.34"), e, 4), m("12.34"));
    // The full 100% is a valid price entry and gives exactly zero.
    e.percent[0] = Money(100);
    EXPECT_EQ(SpecialValue(m("12.34"), e, 0), Money());
    // Outside percent mode the amount is the new value itself, not something taken off: 9.5 gives
    // 9.50, and the percent still stored is ignored.
    e.percentMode = false;
    e.amount[0] = m("9.5");
    EXPECT_EQ(SpecialValue(m("12.34"), e, 0), m("9.50"));
    // The limits differ by group. A price may be cut by 100% or set to 0, a giveaway; a cost must
    // stay below 100% off and above 0. A discount of 0% is refused with 6013, and a negative price
    // has its own number, 6481.
    const struct {
        SpecialGroup group;
        bool percent;
        const char *text;
        int refused;
    } entries[] = {
        {SpecialGroup::Prices, true, "100", 0},   {SpecialGroup::Prices, true, "100.01", 6482},
        {SpecialGroup::Costs, true, "100", 6014}, {SpecialGroup::Buffered, true, "99.99", 0},
        {SpecialGroup::Prices, true, "0", 6013},  {SpecialGroup::Prices, false, "0", 0},
        {SpecialGroup::Prices, false, "-1", 6481}, {SpecialGroup::Costs, false, "0", 6013},
        {SpecialGroup::Costs, true, "x1", 6097},
    };
    for (const auto &c : entries)
        EXPECT_EQ(refusal([&] { SpecialEntryValue(c.group, c.percent, QLatin1String(c.text)); }), c.refused) << c.text;
    // The checks are given the current day as an argument, so a fixed one can be used here.
    const QDate today(2026, 3, 10);
    // An empty date stands for the other end not being entered yet; then only the comparison with
    // today is made. With both present, 6007 is given from whichever box puts the end before the
    // start.
    EXPECT_EQ(refusal([&] { CheckSpecialStart(today.addDays(-1), {}, today); }), 6128);
    EXPECT_EQ(refusal([&] { CheckSpecialEnd({}, today, today); }), 6129);
    EXPECT_EQ(refusal([&] { CheckSpecialEnd(today.addDays(3), today.addDays(2), today); }), 6007);
    EXPECT_EQ(refusal([&] { CheckSpecialStart(today.addDays(3), today.addDays(2), today); }), 6007);
    // Start and end on the same day are in order, since both days belong to the special.
    EXPECT_EQ(refusal([&] {
                  CheckSpecialStart(today.addDays(1), today.addDays(1), today);
                  CheckSpecialEnd(today.addDays(1), today.addDays(1), today);
              }),
              0);
    EXPECT_EQ(EZarnException(6007, {4, 4}).message(), FormatZarnMessage(6007, {4, 4}, {}));
}

class Specials : public BulkItems {
protected:
    // Goes through the boxes as a user would, each text followed by its Enter call. The start
    // comes before the end because the end is checked against it, and the list of available items
    // depends on both dates.
    std::unique_ptr<TfrmSpecials> dialog(const QDate &from, const QDate &to)
    {
        auto d = std::make_unique<TfrmSpecials>(dm->MainCon());
        d->edFirst->setText(s("Twixt"));
        d->EnterFirst();
        d->edStart->setText(from.toString(Qt::ISODate));
        d->EnterStart();
        d->edEnd->setText(to.toString(Qt::ISODate));
        d->EnterEnd();
        d->edDesc->setText(s("Spring Twixt"));
        return d;
    }
    // A special that exists before the dialog acts. The description 'Old' keeps it apart from the
    // rows a test makes and counts.
    void sale(const char *c, const QDate &from, const QDate &to)
    {
        con().execute(s("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_A) VALUES (:I, :S, :E, 'Old', 1)"),
                      {{s("I"), code(c)}, {s("S"), from}, {s("E"), to}});
    }
    // By default counts the rows of the delete and failure test; other callers pass their own
    // condition.
    int sales(const QString &where = s("SALEDESC IN ('Sold', 'Failing')")) { return value(s("SELECT COUNT(*) FROM SALE WHERE ") + where).toInt(); }
};

TEST_F(Specials, AnItemWhoseSpecialSharesADayIsLeftOutAndMakeStoresTheComputedValuesWithoutGst)
{
    // The dialog compares with the real current day, so these dates are reckoned from it and not
    // fixed.
    const QDate today = QDate::currentDate();
    for (const char *c : {"TWX-A", "TWX-B", "TWX-C", "TWX-D"})
        item({c, 0, "TWIXT", nullptr, "100.00"});
    // The new special runs from day 1 to day 5. B lies inside it, C begins on day 5 and so shares
    // that one day, and D begins on day 6. Only C and B clash, which leaves A and D to be offered.
    sale("TWX-B", today.addDays(3), today.addDays(4)); // inside
    sale("TWX-C", today.addDays(5), today.addDays(9)); // touches the last day
    sale("TWX-D", today.addDays(6), today.addDays(9)); // after
    con().execute(s("DELETE FROM GSTRATES WHERE ID = 'S'"));
    // The rate is replaced by a known 15, so the figure with tax can be written out: 100.00
    // becomes 115.00. The items refer to it through TAXABLE 'S'.
    con().execute(s("INSERT INTO GSTRATES (ID, TAXDESC, RATE) VALUES ('S', 'Standard', 15)"));
    const auto d = dialog(today.addDays(1), today.addDays(5));
    EXPECT_EQ(column(d->dbgAvailable, 0), (QStringList{s("Twixt TWX-A"), s("Twixt TWX-D")}));
    // Group 0 is the prices and level 0 is Price A. The first value column falls to 90.00 while
    // the second, Price B, is not ticked and stays at 100.00.
    d->SetLevelTicked(0, 0, true);
    d->edLevel[0][0]->setText(s("10"));
    d->EnterLevel(0, 0);
    EXPECT_EQ(d->dbgAvailable->item(0, 1)->text(), s("90.00"));
    EXPECT_EQ(d->dbgAvailable->item(0, 2)->text(), s("100.00"));
    d->ckIncGst->setChecked(true);
    EXPECT_EQ(d->dbgAvailable->item(0, 2)->text(), s("115.00"));
    // A ticked level with a value is not enough; Make also needs at least one picked item.
    EXPECT_FALSE(d->bbnMake->isEnabled());
    d->TogglePicked(0);
    ASSERT_TRUE(d->bbnMake->isEnabled());
    ScopedScriptedPrompter answers({s("ok")});
    d->bbnMake->click();
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_EQ(answers->records()[0].number, 8129);
    EXPECT_EQ(answers->records()[0].text, FormatZarnMessage(8129, {1, d->edStart->text(), d->edEnd->text()}));
    const QVariantList row = con().row(s("SELECT PRICE_A, PRICE_B, PER_A, PER_B, PricesAsValue, SALEDESC FROM SALE "
                                         "WHERE ITEM = :I"),
                                       {{s("I"), code("TWX-A")}});
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(VariantToMoney(row[0]), m("90.00"));
    EXPECT_EQ(VariantToMoney(row[1]), m("100.00")); // stored without GST
    // The percentage is kept beside the computed price. Level B was not ticked, so its percentage
    // is NULL although its price is stored, and PricesAsValue is false because the entry was a
    // percentage.
    EXPECT_EQ(VariantToMoney(row[2]), Money(10));
    EXPECT_TRUE(row[3].isNull());
    EXPECT_FALSE(row[4].toBool());
    EXPECT_EQ(row[5].toString(), s("Spring Twixt"));
    // The item just given the special drops out.
    EXPECT_EQ(column(d->dbgAvailable, 0), QStringList{s("Twixt TWX-D")});
    render(*d, "specials-new");
    d->pgcMain->setCurrentIndex(1);
    EXPECT_GT(d->dbgSales->rowCount(), 0);
    render(*d, "specials-details");
}

// The description find: '_', '%', '\\' and a quote match themselves, so
// only the item holding what was typed is offered.
TEST_F(Specials, TheDescriptionFindOffersOnlyTheItemsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    const QDate today = QDate::currentDate();
    const QStringList rows = zarn::test::LikeFindRows();
    for (int i = 0; i < rows.size(); ++i) {
        const QByteArray c = QStringLiteral("LK-%1").arg(i).toLatin1();
        item({c.constData(), 0, "TWIXT", nullptr, "100.00"});
        // item() writes "Twixt" and the code as description, so the text to be searched is put in
        // afterwards.
        con().execute(s("UPDATE ITEM SET [DESC] = :D WHERE ITEM = :I"), {{s("D"), rows[i]}, {s("I"), code(c.constData())}});
    }
    // The dates are entered once here and stay; each case below changes only the description and
    // runs the find again.
    const auto d = dialog(today.addDays(1), today.addDays(5));
    for (const auto &c : zarn::test::kLikeFindCases) {
        d->edFirst->setText(QString::fromUtf8(c.typed));
        d->EnterFirst();
        EXPECT_EQ(column(d->dbgAvailable, 0), QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

TEST_F(Specials, ASpecialMadeMeanwhileForAListedItemRefusesTheWholeMake)
{
    const QDate today = QDate::currentDate();
    for (const char *c : {"TWX-A", "TWX-B"})
        item({c, 0, "TWIXT", nullptr, "100.00"});
    const auto d = dialog(today.addDays(1), today.addDays(5));
    ASSERT_EQ(d->dbgAvailable->rowCount(), 2);
    d->SetLevelTicked(0, 0, true);
    d->edLevel[0][0]->setText(s("10"));
    d->EnterLevel(0, 0);
    d->SetAllPicked(true);
    // This special shares just day 5 with the new one, and the dialog still lists the item as
    // free. Make has to look again in the database and apply the same shared-day rule as the list.
    sale("TWX-B", today.addDays(5), today.addDays(6)); // by another user, after the list was built
    ScopedScriptedPrompter answers({s("ok")});
    d->bbnMake->click();
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_EQ(answers->records()[0].number, 8133);
    EXPECT_EQ(answers->records()[0].text, FormatZarnMessage(8133, {s("TWX-B")}));
    // TWX-A had no clash, yet it gets no row either: one refused item stops the whole special.
    EXPECT_EQ(sales(s("SALEDESC = 'Spring Twixt'")), 0);
}

TEST_F(Specials, TheDialogRefusesDatesOutOfOrderAndAcceptsAOneDaySpecialFromTomorrow)
{
    const QDate today = QDate::currentDate();
    TfrmSpecials d(dm->MainCon());
    // The cases run on one dialog and build on each other. The start of day 2 is accepted and
    // kept, which is why an end of day 1 then gives 6007; moving the start to day 1 makes the same
    // end valid.
    const struct {
        QLineEdit *TfrmSpecials::*box;
        QDate date;
        int number;
    } cases[] = {{&TfrmSpecials::edStart, today.addDays(-1), 6128},
                 {&TfrmSpecials::edEnd, today, 6129},
                 {&TfrmSpecials::edStart, today.addDays(2), 0},
                 {&TfrmSpecials::edEnd, today.addDays(1), 6007},
                 {&TfrmSpecials::edStart, today.addDays(1), 0},
                 {&TfrmSpecials::edEnd, today.addDays(1), 0}};
    for (const auto &c : cases) {
        // An answer is queued only where a message is expected.
        ScopedScriptedPrompter answers(c.number ? QStringList{s("ok")} : QStringList{});
        (d.*c.box)->setText(c.date.toString(Qt::ISODate));
        c.box == &TfrmSpecials::edStart ? d.EnterStart() : d.EnterEnd();
        EXPECT_EQ(answers->records().isEmpty() ? 0 : answers->records()[0].number, c.number) << c.date.toString().toStdString();
    }
    EXPECT_EQ(d.startDate(), today.addDays(1));
    EXPECT_EQ(d.endDate(), today.addDays(1));
}

TEST_F(Specials, ADeleteIsRefusedWhenARollWasSoldOnTheSpecialAndAFailedMakeLeavesNoRow)
{
    const QDate today = QDate::currentDate();
    item({"TWX-A", 0});
    // A roll whose parent is TWX-A. The special is stored on the product, but the sale below is on
    // the roll, so the delete check has to look at the product's rolls too.
    item({"TWX-AR", 1, "TWIXT", "TWX-A"});
    item({"TWX-B", 0});
    const SpecialHeader h{today.addDays(-2), today.addDays(5), s("Sold")};
    con().execute(s("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC) VALUES (:I, :S, :E, 'Sold')"),
                  {{s("I"), code("TWX-A")}, {s("S"), h.start}, {s("E"), h.end}});
    con().execute(s("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC) VALUES (:I, :S, :E, 'Sold')"),
                  {{s("I"), code("TWX-B")}, {s("S"), h.start}, {s("E"), h.end}});
    // The order line is marked as sold on special, with a sale date of today, inside the special's
    // range from two days ago to five days ahead.
    con().execute(s("INSERT INTO OEDET (TYPE, NUMBER, RECORDNO, ITEM, ONSALE, SALEDATE) VALUES ('O', '  TW0001', 1, :I, "
                    "TRUE, :D)"),
                  {{s("I"), code("TWX-AR")}, {s("D"), today}});
    EXPECT_EQ(refusal([&] { DeleteSpecialRow(con(), code("TWX-A"), h); }), 6374);
    EXPECT_EQ(refusal([&] { DeleteSpecialRow(con(), code("TWX-B"), h); }), 0);
    // Two 'Sold' rows were stored: that of TWX-A was refused and stays, and that of TWX-B is gone.
    EXPECT_EQ(sales(), 1);
    // The database refuses the third row: no row of the special is kept.
    con().execute(s("DELETE FROM SALE WHERE SALEDESC = 'Sold'"));
    QList<SpecialItem> items;
    for (const char *c : {"TWX-1", "TWX-2", "TWX-3", "TWX-4"})
        items << SpecialItem{code(c), s("x"), {}, {}, {}, {}, {}};
    refuse(s("SALE"), s("INSERT"), s("NEW.ITEM = '") + code("TWX-3") + s("'"));
    // One ticked level with 5% is enough for a valid special, so the failure comes from the
    // trigger and not from a check on the entries.
    std::array<SpecialGroupEntry, 3> groups{};
    groups[0].ticked[0] = true;
    groups[0].percent[0] = Money(5);
    // The refusal comes from the database, so the type expected is the general std::exception.
    // TWX-1 and TWX-2 stand before the refused item in the list, and neither may remain.
    EXPECT_THROW(MakeSpecial(con(), items, {today.addDays(1), today.addDays(2), s("Failing")}, groups), std::exception);
    EXPECT_EQ(sales(), 0);
}

// ---- discontinue, bins, reminders ------------------------------------------

TEST_F(BulkItems, DiscontinueTicksHoldInOneFamilyAndSamplesFollowOnlyWhenAsked)
{
    twixtFamily();
    item({"TWY-1", 0, "TWIXY"});
    item({"TWY-1A", 2, "TWIXY", "TWY-1"});
    TfrmBulkItemDiscontinue d(dm->MainCon());
    // Category, class and subclass are chosen by their stored codes. Together they narrow the
    // families to the two built here.
    d.cmbCategory->setCurrentIndex(d.cmbCategory->findData(s("FLR")));
    d.cmbClass->setCurrentIndex(d.cmbClass->findData(s("TWX")));
    d.cmbSubClass->setCurrentIndex(d.cmbSubClass->findData(s("TWS")));
    ASSERT_EQ(column(d.dbgFamilies, 0), (QStringList{s("Twixt"), s("Twixy")}));
    d.ToggleItem(0);
    EXPECT_TRUE(d.bbnDiscontinue->isEnabled());
    // Moving to another family drops the ticks, so items ticked in a family that is no longer in
    // view cannot be discontinued by mistake.
    d.dbgFamilies->setCurrentCell(1, 0);
    EXPECT_TRUE(d.ticked().isEmpty());
    EXPECT_FALSE(d.bbnDiscontinue->isEnabled());
    const int row = int(column(d.dbgItems, 0).indexOf(s("TWY-1")));
    d.ToggleItem(row);
    {
        // Two questions: "yes" discontinues the item, "no" leaves its samples alone. TWY-1A
        // therefore stays active.
        ScopedScriptedPrompter answers({s("yes"), s("no")});
        d.bbnDiscontinue->click();
        EXPECT_EQ(answers->records().size(), 2);
    }
    EXPECT_TRUE(of(s("SELECT DISCONTD FROM ITEM WHERE ITEM = :I"), "TWY-1").toBool());
    EXPECT_FALSE(of(s("SELECT DISCONTD FROM ITEM WHERE ITEM = :I"), "TWY-1A").toBool());
    EXPECT_FALSE(column(d.dbgItems, 0).contains(s("TWY-1")));
    render(d, "bulk-discontinue");
    d.dbgFamilies->setCurrentCell(0, 0);
    d.ToggleItem(int(column(d.dbgItems, 0).indexOf(s("TWX-1"))));
    {
        ScopedScriptedPrompter answers({s("yes"), s("yes")});
        d.bbnDiscontinue->click();
    }
    // The second answer was "yes" this time, so both samples, TWX-1A and TWX-1B, follow their
    // product.
    EXPECT_EQ(of(s("SELECT COUNT(*) FROM ITEM WHERE PARENTITEM = :I AND DISCONTD = TRUE"), "TWX-1").toInt(), 2);
    // A failure part way leaves every item as it was.
    refuse(s("ITEM"), s("UPDATE"), s("NEW.ITEM = '") + code("TWX-LAB") + s("' AND NEW.DISCONTD = TRUE"));
    // TWX-ROLL comes first in the list and is not refused itself, so finding it still active shows
    // that the earlier change was rolled back.
    EXPECT_THROW(DiscontinueItems(con(), {code("TWX-ROLL"), code("TWX-LAB")}, false), std::exception);
    EXPECT_FALSE(of(s("SELECT DISCONTD FROM ITEM WHERE ITEM = :I"), "TWX-ROLL").toBool());
}

TEST_F(BulkItems, BinsAreFoundInAnyCaseAndOnlyChangedRowsAreWrittenUpperCased)
{
    con().execute(s("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('TWX', 'Twixt')"));
    // The first two types keep a bin for each location in ItemDet, TWX-END keeps its bin on the
    // ITEM row, and TWX-PRD has the same bin but is of a type the find must leave out.
    item({"TWX-ROLL", 1});
    item({"TWX-STK", 5});
    item({"TWX-END", 8, "TWIXT", nullptr, "1", false, false, false, "Q7"});
    item({"TWX-PRD", 0, "TWIXT", nullptr, "1", false, false, false, "Q7"});
    con().execute(s("INSERT INTO ItemLocations (ID, FullName, ShortName) VALUES (901, 'Yard', 'YRD')"));
    con().execute(s("INSERT INTO ItemLocations (ID, FullName, ShortName) VALUES (902, 'Shed', 'SHD')"));
    // The second roll row is stored with a small "q7", so the find has to ignore the case of the
    // stored bin as well as of the typed one.
    for (const auto &[c, loc, bin] : {std::tuple{"TWX-ROLL", 901, "Q7"}, {"TWX-ROLL", 902, "q7"}, {"TWX-STK", 901, "Q7"}})
        con().execute(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand, BinLocation) VALUES (:I, :L, 3, :B)"),
                      {{s("I"), code(c)}, {s("L"), loc}, {s("B"), QLatin1String(bin)}});
    TfrmItemBinShuffler d(dm->MainCon(), true);
    // Lower case with a trailing blank, and it must still find bin Q7.
    d.edBin->setText(s("q7 "));
    d.bbnFind->click();
    QStringList listed = column(&*d.dbgItems, 0);
    // The roll appears once for each location, since each has its own bin.
    EXPECT_EQ(listed.count(s("TWX-ROLL")), 2);
    EXPECT_EQ(listed.count(s("TWX-STK")), 1);
    EXPECT_EQ(listed.count(s("TWX-END")), 1);
    EXPECT_EQ(listed.count(s("TWX-PRD")), 0);
    render(d, "bin-locations");
    // The roll has two rows, so the row is picked by the short name of its location and not by
    // item number.
    const int shed = int(column(&*d.dbgItems, 1).indexOf(s("SHD")));
    ASSERT_GE(shed, 0);
    d.dbgItems->item(shed, d.newBinColumn())->setText(s("b7"));
    d.dbgItems->item(int(listed.indexOf(s("TWX-END"))), d.newBinColumn())->setText(s("c2"));
    const quint64 before = con().statementCount();
    {
        ScopedScriptedPrompter answers({s("yes")});
        d.bbnUpdate->click();
    }
    // Two of the four rows changed. The limit guards against the update, and the new find after
    // it, growing to many statements for each row.
    EXPECT_LT(con().statementCount() - before, 40u);
    EXPECT_EQ(of(s("SELECT BinLocation FROM ItemDet WHERE Item = :I AND ItemLoc = 902"), "TWX-ROLL").toString(),
              s("B7"));
    EXPECT_EQ(of(s("SELECT BinLocation FROM ItemDet WHERE Item = :I AND ItemLoc = 901"), "TWX-ROLL").toString(),
              s("Q7"));
    EXPECT_EQ(of(s("SELECT BinLocation FROM ITEM WHERE ITEM = :I"), "TWX-END").toString(), s("C2"));
    // The moved rows have left bin Q7; the roll and TWX-STK at location 901 remain.
    EXPECT_EQ(d.dbgItems->rowCount(), 2);
    // A row moved by another user since Find keeps where it went.
    QList<BinRow> found = FindBin(con(), true, s("Q7"));
    con().execute(s("UPDATE ItemDet SET BinLocation = 'K4' WHERE Item = :I AND ItemLoc = 901"), {{s("I"), code("TWX-STK")}});
    for (BinRow &r : found)
        r.newBin = s("M1");
    // Two rows were found but one is written: the update touches a row only while it is still in
    // the bin that was searched. TWX-STK has gone to K4 and stays there.
    EXPECT_EQ(UpdateBins(con(), true, s("q7"), found), 1);
    EXPECT_EQ(of(s("SELECT BinLocation FROM ItemDet WHERE Item = :I AND ItemLoc = 901"), "TWX-STK").toString(), s("K4"));
    EXPECT_EQ(of(s("SELECT BinLocation FROM ItemDet WHERE Item = :I AND ItemLoc = 901"), "TWX-ROLL").toString(), s("M1"));
    // Both rows go back to Q7, so the last part again starts with two.
    con().execute(s("UPDATE ItemDet SET BinLocation = 'Q7' WHERE BinLocation IN ('K4', 'M1')"));
    // Unchanged rows are not written; a failure part way writes nothing.
    refuse(s("ItemDet"), s("UPDATE"), s("1 = 1"));
    QList<BinRow> rows = FindBin(con(), true, s("Q7"));
    // The trigger now refuses every update of ItemDet, so a result of 0 without an exception
    // proves that unchanged rows are not sent at all.
    EXPECT_EQ(UpdateBins(con(), true, s("q7"), rows), 0);
    ASSERT_EQ(rows.size(), 2);
    rows[0].newBin = s("Z9");
    rows[1].newBin = s("Z9");
    EXPECT_THROW(UpdateBins(con(), true, s("Q7"), rows), std::exception);
    // Both rows are still found in Q7, so the failed update moved neither.
    EXPECT_EQ(FindBin(con(), true, s("Q7")).size(), 2);
}

TEST_F(BulkItems, AReminderIsStoredAsTypedOnTheTickedItemsOnlyAndSamplesKitsAndDiscontinuedAreNeverListed)
{
    twixtFamily();
    TfrmBulkItemReminder w(dm->MainCon());
    {
        ScopedScriptedPrompter answers({s("ok")});
        w.edVend->setText(s("9999"));
        w.edVendExit();
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].number, 6006);
    }
    w.edVend->setText(s("2001"));
    w.edVendExit();
    // Chosen by its caption here, so a wrong or missing class shows at once as -1.
    const int cls = w.cmbClass->findText(s("Twixt"));
    ASSERT_GE(cls, 0);
    w.cmbClass->setCurrentIndex(cls);
    ASSERT_EQ(column(w.dbgFamilies, 0), QStringList{s("Twixt")});
    QStringList listed = column(w.dbgItems, 0);
    listed.sort();
    // Left out are the two samples, the kit, the discontinued item and TWX-END. Items flagged
    // USEXL or POPUP, which the price tool does not offer, are listed here.
    EXPECT_EQ(listed, (QStringList{s("TWX-1"), s("TWX-LAB"), s("TWX-POP"), s("TWX-ROLL"), s("TWX-XL")}));
    w.ToggleItem(int(column(w.dbgItems, 0).indexOf(s("TWX-1"))));
    w.memReminder->setPlainText(s("Check O'Neill's dye lot"));
    ASSERT_TRUE(w.bbnUpdate->isEnabled());
    render(w, "bulk-reminder");
    {
        ScopedScriptedPrompter answers({s("yes")});
        w.bbnUpdate->click();
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].text, FormatZarnMessage(8475, {1}));
    }
    // Two columns change together: REMINDER_T holds the text and REMINDER is the flag. TWX-LAB was
    // listed but not ticked, so its flag stays off.
    EXPECT_EQ(of(s("SELECT REMINDER_T FROM ITEM WHERE ITEM = :I"), "TWX-1").toString(), s("Check O'Neill's dye lot"));
    EXPECT_TRUE(of(s("SELECT REMINDER FROM ITEM WHERE ITEM = :I"), "TWX-1").toBool());
    EXPECT_FALSE(of(s("SELECT REMINDER FROM ITEM WHERE ITEM = :I"), "TWX-LAB").toBool());
    // The ticks are cleared after a successful update, so the next reminder does not go to the
    // same items unnoticed.
    EXPECT_TRUE(w.ticked().isEmpty());
    refuse(s("ITEM"), s("UPDATE"), s("NEW.ITEM = '") + code("TWX-LAB") + s("'"));
    // TWX-XL is before the refused item in the list; its flag must be off again after the failure.
    EXPECT_THROW(SetReminders(con(), {code("TWX-XL"), code("TWX-LAB")}, s("x")), std::exception);
    EXPECT_FALSE(of(s("SELECT REMINDER FROM ITEM WHERE ITEM = :I"), "TWX-XL").toBool());
}

// A screen reader names every list, grid and choice of the bulk windows,
// each by the caption it stands under.
TEST_F(BulkItems, EveryBulkWindowNamesItsListsGridsAndChoices)
{
    // Functions instead of finished windows, so each is built when its turn comes and destroyed
    // before the next.
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"by family", [&] { return new TfrmBulkItemUpdate(dm->MainCon()); }},
        {"by class", [&] { return new TfrmBulkItemUpdateByClass(dm->MainCon()); }},
        {"by vendor", [&] { return new TfrmBulkItemUpdateByVendor(dm->MainCon()); }},
        {"discontinue", [&] { return new TfrmBulkItemDiscontinue(dm->MainCon()); }},
        {"reminder", [&] { return new TfrmBulkItemReminder(dm->MainCon()); }},
        {"bins", [&] { return new TfrmItemBinShuffler(dm->MainCon(), true); }},
        {"specials", [&] { return new TfrmSpecials(dm->MainCon()); }},
        {"customers inactive", [&] { return new TfrmBulkCustInactive(dm->MainCon()); }},
        {"vendors inactive", [&] { return new TfrmBulkVendInactive(dm->MainCon()); }},
    };
    for (const auto &[name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        w->show();
        // The fit check reports several kinds of fault; this test looks just at controls without a
        // name.
        for (const ui::FitFault &f : ui::fitFaults(*w))
            EXPECT_NE(f.kind, s("unnamed")) << name << ": " << qPrintable(f.line());
    }
    TfrmBulkItemDiscontinue d(dm->MainCon());
    // The loop proves that some name exists; these check that it is the caption the control stands
    // under.
    EXPECT_EQ(d.dbgItems->accessibleName(), s("Items"));
    EXPECT_EQ(d.cmbSubClass->accessibleName(), s("Sub Class :"));
    TfrmBulkItemUpdate u(dm->MainCon());
    EXPECT_EQ(u.findChild<QListWidget *>(s("clbPrices"))->accessibleName(), s("Update Only These"));
}

// The reminder's items show an item number and a description of their full
// stored widths whole, and every title too, in a window that holds them.
TEST_F(BulkItems, TheRemindersItemsShowAStoredWidthItemNumberAndDescriptionWhole)
{
    twixtFamily();
    // The number is exactly 15 characters and so needs no padding; the description has 35. TWX-XL
    // is used because the reminder lists it.
    con().execute(s("UPDATE ITEM SET ITEM = :L, [DESC] = :D WHERE ITEM = :I"),
                  {{s("L"), s("TWX-WOOL-LOOP-9")},
                   {s("D"), s("Twixt Wool Loop Pile Charcoal Greys")},
                   {s("I"), code("TWX-XL")}});
    TfrmBulkItemReminder w(dm->MainCon());
    w.edVend->setText(s("2001"));
    w.edVendExit();
    w.cmbClass->setCurrentIndex(w.cmbClass->findText(s("Twixt")));
    w.show();
    const int row = int(column(w.dbgItems, 0).indexOf(s("TWX-WOOL-LOOP-9")));
    ASSERT_GE(row, 0) << qPrintable(column(w.dbgItems, 0).join(s(", ")));
    // Measured in the grid's own font, as the width of a text depends on it.
    const QFontMetrics fm(w.dbgItems->font());
    // Columns 0 and 2 hold the number and the description. The column must be strictly wider than
    // the text, because the cell also needs a margin.
    for (int c : {0, 2})
        EXPECT_GT(w.dbgItems->columnWidth(c), fm.horizontalAdvance(w.dbgItems->item(row, c)->text())) << c;
    // Only texts that are cut off count here, which takes in the column titles.
    for (const ui::FitFault &f : ui::fitFaults(w))
        EXPECT_NE(f.kind, s("cut")) << qPrintable(f.line());
}

} // namespace bulkitemtest
